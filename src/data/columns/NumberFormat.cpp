/*
 * Streams a number format as a tagged, versioned record of five 16-bit fields, with the stream
 * operators forwarding to the two methods.
 */
#include "core/NumberFormat.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

QDataStream &NumberFormat::writeToStream(QDataStream &stream, int formatVersion) const
{
    Q_UNUSED(formatVersion)
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // The record carries no field names, so readFromStream must take the fields in this order and
    // width.
    stream << qint16(decimalFormat) << qint16(dateFormat) << qint16(timeFormat) << qint16(digits)
           << quint16(flags);
    return stream;
}

QDataStream &NumberFormat::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Reading into a local keeps this format unchanged if checkReadStatus throws.
    NumberFormat read;
    read.decimalFormat = readInt16(stream);
    read.dateFormat = readInt16(stream);
    read.timeFormat = readInt16(stream);
    read.digits = readInt16(stream);
    read.flags = readUInt16(stream);
    checkReadStatus(stream);
    *this = read;
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const NumberFormat &format)
{
    return format.writeToStream(stream, 0);
}

QDataStream &operator>>(QDataStream &stream, NumberFormat &format)
{
    return format.readFromStream(stream);
}
