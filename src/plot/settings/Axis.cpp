/*
 * Resets, compares and streams the settings of one axis, along with its position and link records.
 * An axis record is its own header, six nested records that write and read themselves, and then
 * the plain colours, flags and codes. Position and link are read into a temporary and replaced as
 * a whole, whereas an axis is read in place, one nested record after another.
 */
#include "plot/settings/Axis.h"

#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>

void AxisPosition::reset()
{
    // The numbers are zeroed along with the mode, so that no old percent, value or offset comes
    // back when the mode is changed later.
    mode = OnFrame;
    percent = 0;
    value = 0;
    offset = QPointF();
}

void AxisPosition::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << mode;
    writeDouble(stream, percent);
    writeDouble(stream, value);
    writePointF(stream, offset);
}

void AxisPosition::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    AxisPosition r;
    stream >> r.mode;
    r.percent = readDouble(stream);
    r.value = readDouble(stream);
    r.offset = readPointF(stream);
    checkReadStatus(stream);
    *this = r;
}

void ALink::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << type;
    // The reader lists its pointers in this same order; swapping two entries in one list alone
    // would exchange coefficients without any read error.
    for (const double v : {linearA, powerA, linearB, powerB})
        writeDouble(stream, v);
}

void ALink::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    ALink r;
    stream >> r.type;
    for (double *v : {&r.linearA, &r.powerA, &r.linearB, &r.powerB})
        *v = readDouble(stream);
    checkReadStatus(stream);
    *this = r;
}

void Axis::clearAutoSettings()
{
    // Drops the four bits that isAutoScale tests but leaves the keep-sign bits: options 0x33
    // becomes 0x10. min and max keep their values, and the adjusted bounds become copies of them.
    // Steps, interval counts and the anchor value also stay.
    limits.clearFixBoth();
    limits.clearAdjustedBoth();
    limits.autoAnchor = true;
    limits.stepUnit = 0;
    majorTics.spacingMethod = ATics::Automatic;
    minorTics.spacingMethod = ATics::Automatic;
    labelPlacement = AutomaticLabels;
}

bool Axis::operator==(const Axis &o) const
{
    return majorTics == o.majorTics && minorTics == o.minorTics && limits == o.limits &&
           breakInfo == o.breakInfo && labelFormat == o.labelFormat && position == o.position &&
           axisColor == o.axisColor && majorTickColor == o.majorTickColor && minorTickColor == o.minorTickColor &&
           majorGridColor == o.majorGridColor && minorGridColor == o.minorGridColor &&
           linkTickColors == o.linkTickColors && linkGridColors == o.linkGridColors && scale == o.scale &&
           labelPlacement == o.labelPlacement && labelEveryN == o.labelEveryN && flags == o.flags &&
           reversed == o.reversed;
}

void Axis::writeToStream(QDataStream &stream, int version) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // The nested records come first, each with its own header, and the plain values follow in one
    // block. The reader depends on this order.
    majorTics.writeToStream(stream, version);
    minorTics.writeToStream(stream, version);
    limits.writeToStream(stream, version);
    breakInfo.writeToStream(stream, version);
    labelFormat.writeToStream(stream, version);
    position.writeToStream(stream, version);
    stream << axisColor << majorTickColor << minorTickColor << majorGridColor << minorGridColor;
    stream << linkTickColors << linkGridColors;
    stream << scale << labelPlacement << labelEveryN << flags;
    stream << reversed;
}

void Axis::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // These go straight into the live members. If limits fails, for example, both tick levels
    // already hold the new values, so a caller must not count on the old axis after a throw.
    majorTics.readFromStream(stream);
    minorTics.readFromStream(stream);
    limits.readFromStream(stream);
    breakInfo.readFromStream(stream);
    labelFormat.readFromStream(stream);
    position.readFromStream(stream);
    // The plain values wait in locals until the status check, so a record cut within this block
    // changes none of them.
    short colors[5];
    bool links[2];
    short tail[4];
    bool isReversed = false;
    stream >> colors[0] >> colors[1] >> colors[2] >> colors[3] >> colors[4] >> links[0] >> links[1] >> tail[0] >>
        tail[1] >> tail[2] >> tail[3] >> isReversed;
    checkReadStatus(stream);
    axisColor = colors[0];
    majorTickColor = colors[1];
    minorTickColor = colors[2];
    majorGridColor = colors[3];
    minorGridColor = colors[4];
    linkTickColors = links[0];
    linkGridColors = links[1];
    // tail holds the four shorts in stream order, so these indexes must follow any change to the
    // writer's line.
    scale = tail[0];
    labelPlacement = tail[1];
    labelEveryN = tail[2];
    flags = tail[3];
    reversed = isReversed;
}
