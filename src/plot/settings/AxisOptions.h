#pragma once

#include "plot/settings/Axis.h"

#include <QPointF>

class QDataStream;

// The position offsets of X, Y, X2 and Y2, saved while a dialog previews.
class AxisRefPts
{
public:
    QPointF x;
    QPointF y;
    QPointF x2;
    QPointF y2;
};

// The four axes of a plot, their links and the settings all axes share.
class AxisOptions
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000032u) };
    enum : qint16 { StreamVersion = 1 };

    AxisOptions() = default;
    AxisOptions(const AxisOptions &) = default;
    AxisOptions &operator=(const AxisOptions &) = default;
    virtual ~AxisOptions() = default;

    Limits getAxisLimits() const;
    void setAxisLimits(const Limits &limits);
    bool doesLastSwapMatch() const { return swapAxes == lastSwap; }
    void updateLastSwap() { lastSwap = swapAxes; }
    void clearAuto();
    // Only the on switch: turning a break on again restores it.
    void clearAxisBreaks();
    AxisRefPts saveAxisRefPts() const;
    void setAxisRefPts(const AxisRefPts &points);

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Nested records are read in place: those read before a failure keep
    // their new values.
    void readFromStream(QDataStream &stream);

    bool operator==(const AxisOptions &o) const;
    bool operator!=(const AxisOptions &o) const { return !(*this == o); }

    Axis x;
    Axis y;
    Axis x2;
    Axis y2;
    ALink x2Link;
    ALink y2Link;
    short majorTickInside = 6; // points
    short majorTickOutside = 6;
    short minorTickInside = 3;
    short minorTickOutside = 3;
    short axisThickness = 100; // percent of the normal width
    short gridThickness = 100;
    short tickThickness = 100;
    bool swapAxes = false;
    bool lastSwap = false;
};
