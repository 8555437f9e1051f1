#pragma once

#include "plot/settings/Axis.h"

#include <QVector>

// The values at which an axis has its ticks, grid lines and labels, shared by
// the tick, grid and label builders so that all three stay in step. Every
// walk is bounded, whatever a damaged or hand-edited record asks for.
namespace AxisWalk
{
enum {
    MaxMajorSteps = 2000,
    MaxMinorIntervals = 1000,
    // Single calendar units walked back from the first tick.
    MaxWalkBack = 100000
};

// Orientations 1 (left) and 3 (right) stand upright.
inline bool isVertical(int orientation)
{
    return orientation == 1 || orientation == 3;
}

// Minor intervals per major one, kept within 1 .. 1000.
int minorDivisions(const ATics &tics);
bool isDateUnit(short unit);

// The base of a logarithmic scale code; 0 for any other code.
double logBase(short scale);

// The first major value at or below the minimum: the anchor moved into the
// range and walked back. False when the step is 0 or the limits are not
// finite numbers.
bool firstValue(const ALimits &lim, bool allowDates, double &first);
// The next major value after first + (k - 1) steps; false on a date overflow.
bool stepValue(const ALimits &lim, bool allowDates, double first, int k, double &value);

struct Values {
    QVector<double> major;
    QVector<double> minor;
    bool refused = false; // a major step of 0
};

// The linear and date walk of ticks and grids.
Values linearValues(const ALimits &lim, bool withMajor, bool withMinor, int divisions);

// The logarithmic walk. strict: the grid's bounds (values strictly below the
// maximum). The start decade is the fixed adjusted minimum or the minimum,
// divided by the base until it is not above the minimum.
struct LogScale {
    bool valid = false;
    double base = 10;
    double decades = 1;
    double start = 1;
    double min = 1;
    double max = 10;
    double position(double v, double along) const;
};
LogScale logScale(const Axis &axis);
// The decades d = start x b^k with d <= max, bounded.
QVector<double> decades(const LogScale &s);
Values logValues(const LogScale &s, bool withMajor, bool withMinor, bool strict);

// The normal quantiles of the probability axis, 17 or the middle 15, each
// with the id of its percentage text.
struct ProbabilityTick {
    int textId;
    double z;
};
QVector<ProbabilityTick> probabilityValues(const Axis &axis);

// The two parts of a broken axis as the walks see them.
Axis beforeBreak(const Axis &axis);
Axis afterBreak(const Axis &axis);

// Positions within 8 units of an axis end sit exactly on the end.
double snap(double position, double along);
} // namespace AxisWalk
