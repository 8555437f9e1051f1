#pragma once

#include <QByteArray>
#include <QDataStream>

#include "core/streams/StreamBounds.h"

// The 512-byte header that every current native document starts with: the
// file version word (written and read by the caller), the signature, the
// kind string, the stream version of the body, a few kind-specific bytes
// (written and read by the caller between the two calls) and zero fill up to
// byte 512.
namespace NativeHeader
{
enum { Size = 512, FixedBytes = 14 };

// The signature, kind and stream version, after the version word. The stream
// is switched to the body's stream version first.
void writeStart(QDataStream &stream, const QByteArray &kind, int streamVersion);
// The zero fill after kindBytes kind-specific bytes.
void writeFill(QDataStream &stream, int kindLength, int kindBytes);

// Reads and checks the signature, the kind string and the stream version;
// false when the header is not of this kind or the stream ran short. A kind
// length that would leave no room for the kind-specific bytes is refused
// before anything is read for it. The stream takes the stored stream version
// when it is 1 .. maxStreamVersion and differs from its own; a version of 0
// or below is refused.
bool readStart(QDataStream &stream, const QByteArray &kind, int kindBytes, int maxStreamVersion,
               int &kindLength);
void skipFill(QDataStream &stream, int kindLength, int kindBytes);

// Bytes the stream can still give; 0 without a device.
using ::bytesLeft;
} // namespace NativeHeader
