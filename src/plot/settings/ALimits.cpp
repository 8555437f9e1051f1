/*
 * Keeps the adjusted bounds of an axis together with their option bits, and streams the limits of
 * one axis or of all four. Setting an adjusted bound raises its bit; clearing it drops the bit and
 * falls back to the plain bound. Both stream readers mirror the field order of their writers.
 */
#include "plot/settings/ALimits.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

void ALimits::setAdjustedMin(double v)
{
    adjustedMin = v;
    setOptionsBit(AdjustedMin);
}

void ALimits::clearAdjustedMin()
{
    // This takes a copy: a later change of min does not reach adjustedMin until the next call.
    // With min 0, adjustedMin 0.5 and options 0x21, the call leaves adjustedMin 0 and options
    // 0x01, so a fixed minimum stays fixed.
    adjustedMin = min;
    clearOptionsBit(AdjustedMin);
}

void ALimits::setAdjustedMax(double v)
{
    adjustedMax = v;
    setOptionsBit(AdjustedMax);
}

void ALimits::clearAdjustedMax()
{
    adjustedMax = max;
    clearOptionsBit(AdjustedMax);
}

void ALimits::clearAdjustedBoth()
{
    clearAdjustedMin();
    clearAdjustedMax();
}

bool ALimits::operator==(const ALimits &o) const
{
    return min == o.min && max == o.max && adjustedMin == o.adjustedMin && adjustedMax == o.adjustedMax &&
           majorStep == o.majorStep && anchor == o.anchor && majorIntervals == o.majorIntervals &&
           stepUnit == o.stepUnit && options == o.options && autoAnchor == o.autoAnchor;
}

void ALimits::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    for (const double v : {min, max, adjustedMin, adjustedMax, majorStep, anchor})
        writeDouble(stream, v);
    stream << majorIntervals << stepUnit << options << autoAnchor;
}

void ALimits::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    ALimits read;
    for (double *v : {&read.min, &read.max, &read.adjustedMin, &read.adjustedMax, &read.majorStep, &read.anchor})
        *v = readDouble(stream);
    stream >> read.majorIntervals >> read.stepUnit >> read.options >> read.autoAnchor;
    checkReadStatus(stream);
    *this = read;
}

void Limits::writeToStream(QDataStream &stream, int version) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // Each axis is a full record with its own header. All four carry the same tag, so a reader
    // cannot notice swapped axes; only the order tells them apart.
    x.writeToStream(stream, version);
    y.writeToStream(stream, version);
    x2.writeToStream(stream, version);
    y2.writeToStream(stream, version);
}

void Limits::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    x.readFromStream(stream);
    y.readFromStream(stream);
    x2.readFromStream(stream);
    y2.readFromStream(stream);
}
