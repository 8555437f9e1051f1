#pragma once

// Byte forms of records for the tests: what a record writes, hex written out
// in a test turned into bytes, and reading a record from bytes.

#include "core/MPException.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

namespace RecordBytes
{

template <typename Record> QByteArray written(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.writeToStream(out, 0);
    return bytes;
}

// Hex digits with any spaces between them.
inline QByteArray hex(const char *text)
{
    QByteArray digits(text);
    digits.replace(' ', QByteArray());
    return QByteArray::fromHex(digits);
}

// The error id a read of bytes into record threw, 0 when it did not throw.
template <typename Record> int readError(const QByteArray &bytes, Record &record)
{
    QDataStream in(bytes);
    try {
        record.readFromStream(in);
    } catch (const MPException &e) {
        return e.errorId;
    }
    return 0;
}

// The message id of the exception, -1 when nothing was thrown.
template <typename Record> int readMessage(const QByteArray &bytes, Record &record)
{
    QDataStream in(bytes);
    try {
        record.readFromStream(in);
    } catch (const MPException &e) {
        return e.errorStringId;
    }
    return -1;
}

} // namespace RecordBytes
