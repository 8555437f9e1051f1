#pragma once

#include "plot/settings/ALimits.h"

#include <QtGlobal>

// Nice bounds, steps and interval counts for one axis, worked on an ALimits
// record in place. Option bits are those of ALimits::Options; methods are
// those of ATics::SpacingMethod. Status 0 is success, 1 failure.
namespace AxisScaling
{

constexpr double LargestValue = 1.79e308;

// Not finite becomes the largest value.
double finiteOrLargest(double v);
// Agree to about twelve significant digits; two zeros are equal.
bool nearlyEqual(double a, double b);
// Truncation toward zero that saturates; NaN gives the type's largest value.
qint64 truncSaturated(double v);
short truncShort(double v);
int truncInt(double v);

} // namespace AxisScaling

double rule125(double x);
double rule12458(double x);
void ndec(double &min, double &max, short &count);
void lndec(double &min, double &max, short &count);
void l2ndec(double &min, double &max, short &count);
void MinorTics(double step, short majorCount, short &minorCount);
void SanityCheckLim(ALimits &lim);
short AdjustAxis(ALimits &lim, short options, short method, bool autoAnchor);
short AdjustAxisCat(ALimits &lim, short options, short method, bool autoAnchor);
