/*
 * Writes and checks the fixed-size header around a document's body; the caller handles the version
 * word before writeStart or readStart, and its own bytes before writeFill or skipFill. Both sides
 * must pass the same kindBytes, since the fill is what kind and own bytes leave of 498: a 12-byte
 * kind with 6 own bytes gets 480.
 */
#include "docfiles/NativeHeader.h"

#include "core/StreamHelpers.h"

#include <QIODevice>

namespace NativeHeader
{
namespace {
constexpr quint32 Signature = 0xAB00EF00u;
constexpr int FillRoom = Size - FixedBytes; // 498 bytes for the kind, its own bytes and the fill

// The bytes up to the first zero byte, or all of them.
QByteArray untilNul(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}
} // namespace

void writeStart(QDataStream &stream, const QByteArray &kind, int streamVersion)
{
    stream.setVersion(streamVersion);
    stream << Signature << qint32(kind.size());
    writeByteArray(stream, kind.constData(), kind.size());
    stream << qint32(streamVersion);
}

void writeFill(QDataStream &stream, int kindLength, int kindBytes)
{
    writeEmptyBytes(stream, FillRoom - kindLength - kindBytes);
}

bool readStart(QDataStream &stream, const QByteArray &kind, int kindBytes, int maxStreamVersion, int &kindLength)
{
    quint32 signature = 0;
    qint32 length = 0;
    stream >> signature >> length;
    if (stream.status() != QDataStream::Ok || signature != Signature || length < 0
        || length > FillRoom - kindBytes)
        return false;
    QByteArray stored(length, '\0');
    readByteArray(stream, stored.data(), length);
    qint32 streamVersion = 0;
    stream >> streamVersion;
    // Both strings are cut at their first zero byte, so a kind stored with a closing zero equals
    // one given without it.
    if (stream.status() != QDataStream::Ok || untilNul(stored) != untilNul(kind) || streamVersion <= 0)
        return false;
    if (streamVersion != stream.version() && streamVersion <= maxStreamVersion)
        stream.setVersion(streamVersion);
    kindLength = length;
    return true;
}

void skipFill(QDataStream &stream, int kindLength, int kindBytes)
{
    const int count = FillRoom - kindLength - kindBytes;
    // skipRawData reports a short skip by its result and leaves the status alone, so the status is
    // set here for callers that test the stream.
    if (count > 0 && stream.skipRawData(count) != count)
        stream.setStatus(QDataStream::ReadPastEnd);
}

} // namespace NativeHeader
