/*
 * Converts axis settings to fixed-layout records and back: ticks, scales, limits, colours, links,
 * positions and breaks. For saving, a constructor copies the settings into a record and
 * writeToStream puts the fields out; for loading, readFromStream fills the record and a getter
 * copies it into the settings. The two stream methods of a record must keep the same field order
 * and widths, since nothing in the stream names a field. The records that cover four axes rely on
 * array order alone: colours go X, X2, Y, Y2, while positions and breaks go X, Y, X2, Y2.
 */
#include "legacy/plot42/OldAxisRecords.h"

#include "legacy/plot42/OldRecordIO.h"
#include "plot/settings/AxisOptions.h"

using namespace OldRecordIO;

// Tick counts are stored as doubles but used as whole numbers. The axis limits pass the same
// stored count through truncTo16 instead, so the two results can differ for a fractional count.
qint32 oldTickCountToCurrent(double stored) { return roundHalfUp(stored); }

// ---- tick block ----

Carbon_MPv42Tics::Carbon_MPv42Tics(const ATics &tics)
    : inside(tics.inside ? 1 : 0), outside(tics.outside ? 1 : 0), gridKind(tics.gridKind),
      spacingMethod(tics.spacingMethod), intervalCount(double(tics.intervalCount))
{
}

ATics Carbon_MPv42Tics::getATics() const
{
    ATics tics;
    tics.inside = inside != 0;
    tics.outside = outside != 0;
    // The grid kind is passed on unchanged here, not reduced to 0 or 1.
    tics.gridKind = gridKind;
    tics.spacingMethod = spacingMethod;
    tics.intervalCount = oldTickCountToCurrent(intervalCount);
    // Only a placeholder: the axis record replaces it with its own major step in getATics.
    tics.step = 1.0;
    return tics;
}

QDataStream &Carbon_MPv42Tics::writeToStream(QDataStream &stream) const
{
    stream << inside << outside << gridKind << spacingMethod;
    writeDouble(stream, intervalCount);
    // Fills the place of the two spare fields. Zeros are written even if the record was read with
    // other values there.
    stream << qint16(0) << qint16(0);
    return stream;
}

QDataStream &Carbon_MPv42Tics::readFromStream(QDataStream &stream)
{
    get(stream, inside);
    get(stream, outside);
    get(stream, gridKind);
    get(stream, spacingMethod);
    getDouble(stream, intervalCount);
    get(stream, spare1);
    get(stream, spare2);
    return stream;
}

// ---- axis block ----

Carbon_MPv42Axis::Carbon_MPv42Axis(const Axis &axis)
    : major(axis.majorTics), minor(axis.minorTics), scale(axis.scale), finalFlag(axis.reversed ? 1 : 0),
      limitOptions(axis.limits.options), minimum(axis.limits.min), maximum(axis.limits.max),
      secondStep(axis.limits.anchor), firstStep(axis.limits.majorStep), option2(axis.labelPlacement),
      option3(axis.labelEveryN), format(axis.labelFormat), autoStep(axis.limits.autoAnchor ? 1 : 0),
      option4(qint8(axis.flags & 0xFF)), limitOption2(axis.limits.stepUnit)
{
}

ATics Carbon_MPv42Axis::getATics(const Carbon_MPv42Tics &tics) const
{
    ATics result = tics.getATics();
    // A tick block stores no step of its own, so the step comes from the axis that owns it.
    result.step = firstStep;
    return result;
}

ALimits Carbon_MPv42Axis::getALimits() const
{
    ALimits limits;
    // The file keeps one minimum and one maximum, and the constructor takes them from the plain
    // limits. Adjusted limits are therefore not stored: a minimum of 0.5 adjusted to 0 comes back
    // as 0.5 in both fields.
    limits.min = minimum;
    limits.adjustedMin = minimum;
    limits.max = maximum;
    limits.adjustedMax = maximum;
    // firstStep is the major step and secondStep the anchor, although the anchor comes first in
    // the stream.
    limits.majorStep = firstStep;
    limits.anchor = secondStep;
    // The limits have no count of their own in the file; it is taken from the major tick block.
    limits.majorIntervals = truncTo16(major.intervalCount);
    limits.stepUnit = limitOption2;
    limits.options = limitOptions;
    limits.autoAnchor = autoStep != 0;
    return limits;
}

Axis Carbon_MPv42Axis::getAxis(const Axis &base) const
{
    // Colours, position and break are stored in other records, so they must come through from the
    // base unchanged.
    Axis axis = base;
    axis.majorTics = getMajorATics();
    axis.minorTics = getMinorATics();
    axis.limits = getALimits();
    axis.labelFormat = getLabelFormat();
    axis.scale = scale;
    axis.reversed = finalFlag != 0;
    axis.labelPlacement = option2;
    axis.labelEveryN = option3;
    // The constructor kept only the low eight bits of the flags, so 0x0103 comes back as 3.
    axis.flags = short(option4);
    return axis;
}

QDataStream &Carbon_MPv42Axis::writeToStream(QDataStream &stream, int selector) const
{
    // With selector 1, scale codes 2 and 3 are both written as 1, and reading that back cannot
    // tell them apart. Any other selector writes the code as it is. The record itself is not
    // changed.
    const short code = (selector == 1 && (scale == 2 || scale == 3)) ? short(1) : scale;
    stream << major << minor << code << finalFlag << limitOptions;
    writeDouble(stream, minimum);
    writeDouble(stream, maximum);
    // The anchor goes out before the major step; swapping these two lines would exchange them on
    // reading.
    writeDouble(stream, secondStep);
    writeDouble(stream, firstStep);
    stream << option2 << option3 << format << autoStep << option4 << limitOption2 << qint16(0) << qint16(0);
    return stream;
}

QDataStream &Carbon_MPv42Axis::readFromStream(QDataStream &stream)
{
    // Both tick blocks come before the scale code, as in writeToStream.
    major.readFromStream(stream);
    minor.readFromStream(stream);
    get(stream, scale);
    get(stream, finalFlag);
    get(stream, limitOptions);
    getDouble(stream, minimum);
    getDouble(stream, maximum);
    getDouble(stream, secondStep);
    getDouble(stream, firstStep);
    get(stream, option2);
    get(stream, option3);
    // The label format sits in the middle of the record, so its size decides where the fields
    // after it are found.
    format.readFromStream(stream);
    get(stream, autoStep);
    get(stream, option4);
    get(stream, limitOption2);
    get(stream, spare1);
    get(stream, spare2);
    return stream;
}

// ---- colours ----

Carbon_MPv42AxisColor::Carbon_MPv42AxisColor(const Axis &axis)
    : values{axis.axisColor,      axis.majorTickColor, axis.minorTickColor,
             short(axis.linkTickColors ? 1 : 0), axis.majorGridColor, axis.minorGridColor,
             short(axis.linkGridColors ? 1 : 0)}
{
}

void Carbon_MPv42AxisColor::getAxisColorInfo(Axis &axis) const
{
    // The indexes repeat the order of the constructor's list. Entries 3 and 6 are the link flags,
    // stored as shorts among the colours; any nonzero value counts as set.
    axis.axisColor = values[0];
    axis.majorTickColor = values[1];
    axis.minorTickColor = values[2];
    axis.linkTickColors = values[3] != 0;
    axis.majorGridColor = values[4];
    axis.minorGridColor = values[5];
    axis.linkGridColors = values[6] != 0;
}

QDataStream &Carbon_MPv42AxisColor::writeToStream(QDataStream &stream) const
{
    // All seven values go out as one run of 16-bit numbers, flags included.
    writeInt16Array(stream, values, 7);
    return stream;
}

QDataStream &Carbon_MPv42AxisColor::readFromStream(QDataStream &stream)
{
    getArray(stream, values, 7);
    return stream;
}

Carbon_MPv42AxisColorInfo::Carbon_MPv42AxisColorInfo(const AxisOptions &axes)
    : groups{Carbon_MPv42AxisColor(axes.x), Carbon_MPv42AxisColor(axes.x2), Carbon_MPv42AxisColor(axes.y),
             Carbon_MPv42AxisColor(axes.y2)}
{
}

void Carbon_MPv42AxisColorInfo::getAxisColors(AxisOptions &axes) const
{
    // The indexes must match the constructor. Using the order of the position record here would
    // give Y the colours of X2.
    groups[0].getAxisColorInfo(axes.x);
    groups[1].getAxisColorInfo(axes.x2);
    groups[2].getAxisColorInfo(axes.y);
    groups[3].getAxisColorInfo(axes.y2);
}

QDataStream &Carbon_MPv42AxisColorInfo::writeToStream(QDataStream &stream) const
{
    // Four groups of seven values make 28 numbers, with no count or marker between the groups.
    for (const Carbon_MPv42AxisColor &group : groups)
        group.writeToStream(stream);
    return stream;
}

QDataStream &Carbon_MPv42AxisColorInfo::readFromStream(QDataStream &stream)
{
    for (Carbon_MPv42AxisColor &group : groups)
        group.readFromStream(stream);
    return stream;
}

// ---- link ----

Carbon_MPv42ALink::Carbon_MPv42ALink(const ALink &link)
    : type(link.type), values{link.linearA, link.powerA, link.linearB, link.powerB}
{
}

ALink Carbon_MPv42ALink::getALink() const
{
    ALink link;
    link.type = type;
    // The values alternate between linear and power: both terms of A come first, then both of B.
    link.linearA = values[0];
    link.powerA = values[1];
    link.linearB = values[2];
    link.powerB = values[3];
    return link;
}

QDataStream &Carbon_MPv42ALink::writeToStream(QDataStream &stream) const
{
    // The zero takes the place of the spare field that readFromStream reads between the type and
    // the four doubles.
    stream << type << qint16(0);
    writeDoubleArray(stream, values, 4);
    return stream;
}

QDataStream &Carbon_MPv42ALink::readFromStream(QDataStream &stream)
{
    get(stream, type);
    get(stream, spare);
    for (double &v : values)
        getDouble(stream, v);
    return stream;
}

// ---- positions ----

Carbon_MPv42AxisPos::Carbon_MPv42AxisPos(const AxisPosition &position)
    : mode(position.mode), percent(position.percent), value(position.value), offset(position.offset)
{
}

AxisPosition Carbon_MPv42AxisPos::getAxisPosition() const
{
    // The mode is copied without a check, and percent, value and offset are all filled in whatever
    // it is.
    AxisPosition position;
    position.mode = mode;
    position.percent = percent;
    position.value = value;
    position.offset = offset.getPointF();
    return position;
}

QDataStream &Carbon_MPv42AxisPos::writeToStream(QDataStream &stream) const
{
    // Percent and value are both written for every mode, so the record length does not depend on
    // the mode.
    stream << mode;
    writeDouble(stream, percent);
    writeDouble(stream, value);
    stream << offset;
    return stream;
}

QDataStream &Carbon_MPv42AxisPos::readFromStream(QDataStream &stream)
{
    get(stream, mode);
    getDouble(stream, percent);
    getDouble(stream, value);
    get(stream, offset);
    return stream;
}

Carbon_MPv42AxisPosition::Carbon_MPv42AxisPosition(const AxisOptions &axes)
    : positions{Carbon_MPv42AxisPos(axes.x.position), Carbon_MPv42AxisPos(axes.y.position),
                Carbon_MPv42AxisPos(axes.x2.position), Carbon_MPv42AxisPos(axes.y2.position)}
{
}

void Carbon_MPv42AxisPosition::getAxisPositions(AxisOptions &axes) const
{
    // Only the position of each axis is replaced. The indexes must follow the constructor, where Y
    // comes before X2.
    axes.x.position = positions[0].getAxisPosition();
    axes.y.position = positions[1].getAxisPosition();
    axes.x2.position = positions[2].getAxisPosition();
    axes.y2.position = positions[3].getAxisPosition();
}

QDataStream &Carbon_MPv42AxisPosition::writeToStream(QDataStream &stream) const
{
    for (const Carbon_MPv42AxisPos &position : positions)
        position.writeToStream(stream);
    return stream;
}

QDataStream &Carbon_MPv42AxisPosition::readFromStream(QDataStream &stream)
{
    // Each position is read in full before the next one, in the same order as they were written.
    for (Carbon_MPv42AxisPos &position : positions)
        position.readFromStream(stream);
    return stream;
}

// ---- breaks ----

Carbon_MPv42AxisBreakInfo::Carbon_MPv42AxisBreakInfo(const ABreakInfo &info)
    : enabled(info.enabled ? 1 : 0),
      values{info.postScale, info.postScaleCode, info.gapStyle, info.postMajorMethod, info.postMinorMethod,
             info.postStepUnit},
      doubles{info.omitFrom,      info.omitTo,         info.position,
              info.gapWidth,      info.capLength,      info.postMajorStep,
              info.postMajorIntervals, info.postMinorIntervals, info.postAdjustedMin}
{
}

ABreakInfo Carbon_MPv42AxisBreakInfo::getABreakInfo() const
{
    ABreakInfo info;
    // The flag is stored as a number, and any nonzero value turns the break on. The other fields
    // are filled in even when it is off, so the settings of a disabled break survive a save and
    // load.
    info.enabled = enabled != 0;
    info.postScale = values[0];
    info.postScaleCode = values[1];
    info.gapStyle = values[2];
    info.postMajorMethod = values[3];
    info.postMinorMethod = values[4];
    info.postStepUnit = values[5];
    // The nine pointers must stand in the order of the constructor's list. For example, doubles[5]
    // is the major step after the break, and doubles[6] and doubles[7] are the interval counts,
    // which are copied without the rounding used for tick blocks.
    double *targets[9] = {&info.omitFrom,      &info.omitTo,         &info.position,
                          &info.gapWidth,      &info.capLength,      &info.postMajorStep,
                          &info.postMajorIntervals, &info.postMinorIntervals, &info.postAdjustedMin};
    for (int i = 0; i < 9; ++i)
        *targets[i] = doubles[i];
    return info;
}

QDataStream &Carbon_MPv42AxisBreakInfo::writeToStream(QDataStream &stream) const
{
    // The flag is followed by six 16-bit values and nine doubles. A new field must be added to the
    // constructor, the getter and both stream methods alike.
    stream << enabled;
    writeInt16Array(stream, values, 6);
    writeDoubleArray(stream, doubles, 9);
    return stream;
}

QDataStream &Carbon_MPv42AxisBreakInfo::readFromStream(QDataStream &stream)
{
    get(stream, enabled);
    getArray(stream, values, 6);
    // The doubles are read one by one with getDouble, in the order in which writeDoubleArray put
    // them out.
    for (double &v : doubles)
        getDouble(stream, v);
    return stream;
}

Carbon_MPv42AxisBreaks::Carbon_MPv42AxisBreaks(const AxisOptions &axes)
    : breaks{Carbon_MPv42AxisBreakInfo(axes.x.breakInfo), Carbon_MPv42AxisBreakInfo(axes.y.breakInfo),
             Carbon_MPv42AxisBreakInfo(axes.x2.breakInfo), Carbon_MPv42AxisBreakInfo(axes.y2.breakInfo)}
{
}

void Carbon_MPv42AxisBreaks::getAxisBreaks(AxisOptions &axes) const
{
    // Replaces the whole break of each axis, so nothing of the earlier break settings remains.
    axes.x.breakInfo = breaks[0].getABreakInfo();
    axes.y.breakInfo = breaks[1].getABreakInfo();
    axes.x2.breakInfo = breaks[2].getABreakInfo();
    axes.y2.breakInfo = breaks[3].getABreakInfo();
}

QDataStream &Carbon_MPv42AxisBreaks::writeToStream(QDataStream &stream) const
{
    for (const Carbon_MPv42AxisBreakInfo &info : breaks)
        info.writeToStream(stream);
    return stream;
}

QDataStream &Carbon_MPv42AxisBreaks::readFromStream(QDataStream &stream)
{
    // The stream is not checked between the breaks; the state that the caller gets back tells
    // whether the reading succeeded.
    for (Carbon_MPv42AxisBreakInfo &info : breaks)
        info.readFromStream(stream);
    return stream;
}

MP_OLD_RECORD_OPERATORS(Carbon_MPv42Tics)
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42Axis &record) { return record.writeToStream(stream, 0); }
// The axis operators are written out because writeToStream takes a selector here. The output
// operator passes 0, which keeps scale codes 2 and 3; a caller that needs them written as 1 must
// call writeToStream with selector 1.
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42Axis &record) { return record.readFromStream(stream); }
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisColor)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisColorInfo)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42ALink)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisPos)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisPosition)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisBreakInfo)
MP_OLD_RECORD_OPERATORS(Carbon_MPv42AxisBreaks)
