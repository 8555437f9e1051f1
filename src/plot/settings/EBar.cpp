#include "plot/settings/EBar.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

namespace
{

void writeOptions(QDataStream &stream, const ErrOptions &o)
{
    writeDouble(stream, o.percent);
    writeDouble(stream, o.fixedValue);
    writeDouble(stream, o.stdDevCount);
    stream << o.upperType << o.lowerType << o.upperColumn << o.lowerColumn << o.flags << o.color << o.lineWidth;
}

void readOptions(QDataStream &stream, ErrOptions &o)
{
    o.percent = readDouble(stream);
    o.fixedValue = readDouble(stream);
    o.stdDevCount = readDouble(stream);
    stream >> o.upperType >> o.lowerType >> o.upperColumn >> o.lowerColumn >> o.flags >> o.color >> o.lineWidth;
}

} // namespace

void EBar::clear()
{
    xOn = yOn = false;
    dataWindowId = -1;
    x.upperColumn = x.lowerColumn = -1;
    y.upperColumn = y.lowerColumn = -1;
}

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
    EBar r;
    stream >> r.xOn >> r.yOn;
    readOptions(stream, r.x);
    readOptions(stream, r.y);
    stream >> r.dataWindowId;
    checkReadStatus(stream);
    *this = r;
}
