/*
 * Handles the four axes together with their links, tick and line settings and swap flags: copies
 * limits and offsets out and back, resets groups of settings, and compares and streams the whole.
 * The stream order is x, y, x2, y2, the two links, seven numbers and two flags, and both
 * directions must agree on it.
 */
#include "plot/settings/AxisOptions.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

Limits AxisOptions::getAxisLimits() const
{
    Limits l;
    l.x = x.limits;
    l.y = y.limits;
    l.x2 = x2.limits;
    l.y2 = y2.limits;
    return l;
}

void AxisOptions::setAxisLimits(const Limits &l)
{
    x.limits = l.x;
    y.limits = l.y;
    x2.limits = l.x2;
    y2.limits = l.y2;
}

void AxisOptions::clearAuto()
{
    for (Axis *axis : {&x, &y, &x2, &y2})
        axis->clearAutoSettings();
}

// Only the switch is turned off; the omitted range, position and gap style stay for when the break
// is enabled again.
void AxisOptions::clearAxisBreaks()
{
    for (Axis *axis : {&x, &y, &x2, &y2})
        axis->breakInfo.enabled = false;
}

// Saves just the calculated displacements, not the mode, percentage or value behind them. After
// setAxisRefPts puts them back, the next offset calculation may replace them.
AxisRefPts AxisOptions::saveAxisRefPts() const
{
    AxisRefPts p;
    p.x = x.position.offset;
    p.y = y.position.offset;
    p.x2 = x2.position.offset;
    p.y2 = y2.position.offset;
    return p;
}

void AxisOptions::setAxisRefPts(const AxisRefPts &p)
{
    x.position.offset = p.x;
    y.position.offset = p.y;
    x2.position.offset = p.x2;
    y2.position.offset = p.y2;
}

bool AxisOptions::operator==(const AxisOptions &o) const
{
    return x == o.x && y == o.y && x2 == o.x2 && y2 == o.y2 && x2Link == o.x2Link && y2Link == o.y2Link &&
           majorTickInside == o.majorTickInside && majorTickOutside == o.majorTickOutside &&
           minorTickInside == o.minorTickInside && minorTickOutside == o.minorTickOutside &&
           axisThickness == o.axisThickness && gridThickness == o.gridThickness &&
           tickThickness == o.tickThickness && swapAxes == o.swapAxes && lastSwap == o.lastSwap;
}

void AxisOptions::writeToStream(QDataStream &stream, int version) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    for (const Axis *axis : {&x, &y, &x2, &y2})
        axis->writeToStream(stream, version);
    x2Link.writeToStream(stream, version);
    y2Link.writeToStream(stream, version);
    stream << majorTickInside << majorTickOutside << minorTickInside << minorTickOutside << axisThickness
           << gridThickness << tickThickness;
    stream << swapAxes << lastSwap;
}

// The axes and links are read in place, so a failure part way leaves those already read with new
// values.
void AxisOptions::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    for (Axis *axis : {&x, &y, &x2, &y2})
        axis->readFromStream(stream);
    x2Link.readFromStream(stream);
    y2Link.readFromStream(stream);
    // The plain numbers and flags wait in locals until the status check has passed, so they change
    // together or not at all.
    short v[7];
    bool swaps[2];
    stream >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> swaps[0] >> swaps[1];
    checkReadStatus(stream);
    majorTickInside = v[0];
    majorTickOutside = v[1];
    minorTickInside = v[2];
    minorTickOutside = v[3];
    axisThickness = v[4];
    gridThickness = v[5];
    tickThickness = v[6];
    swapAxes = swaps[0];
    lastSwap = swaps[1];
}
