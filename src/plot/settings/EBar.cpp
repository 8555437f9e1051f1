/*
 * Resets an error-bar record and moves it to and from a data stream. One pair of helpers handles a
 * single direction and serves both x and y; writing and reading must keep the same field order.
 */
#include "plot/settings/EBar.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

namespace
{

// Three doubles, then seven shorts: each run read and written in one piece.
void writeOptions(QDataStream &stream, const ErrOptions &o)
{
    const double values[] = {o.percent, o.fixedValue, o.stdDevCount};
    const short kinds[] = {o.upperType, o.lowerType, o.upperColumn, o.lowerColumn, o.flags, o.color, o.lineWidth};
    writeDoubleArray(stream, values, 3);
    writeInt16Array(stream, kinds, 7);
}

void readOptions(QDataStream &stream, ErrOptions &o)
{
    double values[3];
    short kinds[7];
    readDoubleArray(stream, values, 3);
    readInt16Array(stream, kinds, 7);
    o.percent = values[0];
    o.fixedValue = values[1];
    o.stdDevCount = values[2];
    o.upperType = kinds[0];
    o.lowerType = kinds[1];
    o.upperColumn = kinds[2];
    o.lowerColumn = kinds[3];
    o.flags = kinds[4];
    o.color = kinds[5];
    o.lineWidth = kinds[6];
}

} // namespace

void EBar::clear()
{
    xOn = yOn = false;
    dataWindowId = -1;
    x.upperColumn = x.lowerColumn = -1;
    y.upperColumn = y.lowerColumn = -1;
}

// The version argument is ignored, as the layout is fixed at 88 bytes: 6 of header, 2 flags, 38
// for each direction and 4 for the window id.
void EBar::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << xOn << yOn;
    writeOptions(stream, x);
    writeOptions(stream, y);
    stream << dataWindowId;
}

void EBar::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Reading goes into a temporary that replaces this record only after checkReadStatus, so an
    // exception leaves the old values in place.
    EBar r;
    stream >> r.xOn >> r.yOn;
    readOptions(stream, r.x);
    readOptions(stream, r.y);
    stream >> r.dataWindowId;
    checkReadStatus(stream);
    *this = r;
}
