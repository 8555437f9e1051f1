#pragma once

#include "core/CarbonTypes.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>

// Reading helpers of the old plot records. A field is overwritten only by a
// value read whole from a stream that is still good, so that a record read
// from a cut stream keeps its defaults for everything past the cut.
namespace OldRecordIO {

inline bool good(const QDataStream &stream) { return stream.status() == QDataStream::Ok; }

template <typename T> inline void get(QDataStream &stream, T &field)
{
    if (!good(stream))
        return;
    T value{};
    stream >> value;
    if (good(stream))
        field = value;
}

// 16 or 8 bits from the stream into a wider field, sign-extended.
template <typename Stored, typename T> inline void getAs(QDataStream &stream, T &field)
{
    Stored value = Stored(field);
    get(stream, value);
    if (good(stream))
        field = T(value);
}

inline void getDouble(QDataStream &stream, double &field)
{
    if (!good(stream))
        return;
    const double value = readDouble(stream);
    if (good(stream))
        field = value;
}

inline void getFloat(QDataStream &stream, float &field)
{
    if (!good(stream))
        return;
    const float value = readFloat(stream);
    if (good(stream))
        field = value;
}

inline void get(QDataStream &stream, Carbon_Rect &field)
{
    if (!good(stream))
        return;
    Carbon_Rect value(0, 0, 0, 0);
    stream >> value;
    if (good(stream))
        field = value;
}

inline void get(QDataStream &stream, Carbon_Point &field)
{
    if (!good(stream))
        return;
    Carbon_Point value;
    stream >> value;
    if (good(stream))
        field = value;
}

template <typename T> inline void getArray(QDataStream &stream, T *fields, int count)
{
    for (int i = 0; i < count && good(stream); ++i)
        get(stream, fields[i]);
}

inline void getBytes(QDataStream &stream, char *buffer, int count)
{
    if (!good(stream) || count <= 0)
        return;
    QByteArray bytes(count, '\0');
    if (stream.readRawData(bytes.data(), count) != count) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    std::copy(bytes.constBegin(), bytes.constEnd(), buffer);
}

inline void skip(QDataStream &stream, int count)
{
    if (good(stream) && count > 0 && stream.skipRawData(count) != count)
        stream.setStatus(QDataStream::ReadPastEnd);
}

// A length or count read from a file sizes nothing until it is known to fit
// in the bytes left: each item takes itemBytes. A negative or larger count
// fails the stream and gives false.
inline bool countFits(QDataStream &stream, qint64 count, qint64 itemBytes)
{
    if (!good(stream))
        return false;
    const QIODevice *device = stream.device();
    const qint64 left = device ? device->bytesAvailable() : 0;
    if (count < 0 || (itemBytes > 0 && count > left / itemBytes)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// A byte block of a length read before it: the length is checked first.
inline bool getSizedBlock(QDataStream &stream, qint32 length, QByteArray &bytes)
{
    if (!countFits(stream, length, 1))
        return false;
    QByteArray block(length, '\0');
    if (length > 0 && stream.readRawData(block.data(), length) != length) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    bytes = block;
    return true;
}

// The nearest integer, halves upwards: -2.5 gives -2 and -2.6 gives -3.
inline qint32 roundHalfUp(double value)
{
    if (!(value == value))
        return 0;
    const double r = std::floor(value + 0.5);
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return qint32(-2147483647 - 1);
    return qint32(r);
}

// Truncation towards zero into 16 bits, keeping the low bits as the old
// writers did; out-of-range values give their low 16 bits of the 32-bit cut.
inline qint16 truncTo16(double value)
{
    // One test that a NaN fails too: without branches a list of a million
    // coordinates is cut in a loop the compiler can keep straight.
    const bool inRange = value > -2147483648.0 && value < 2147483647.0;
    return inRange ? qint16(qint32(value)) : qint16(0);
}

} // namespace OldRecordIO

// The free stream operators of a record, with the default layout variant.
#define MP_OLD_RECORD_OPERATORS(Type)                                                                                  \
    QDataStream &operator<<(QDataStream &stream, const Type &record) { return record.writeToStream(stream); }          \
    QDataStream &operator>>(QDataStream &stream, Type &record) { return record.readFromStream(stream); }
#define MP_OLD_RECORD_OPERATORS_0(Type)                                                                                \
    QDataStream &operator<<(QDataStream &stream, const Type &record) { return record.writeToStream(stream, 0); }       \
    QDataStream &operator>>(QDataStream &stream, Type &record) { return record.readFromStream(stream, 0); }

