#pragma once

#include <QDataStream>
#include <QString>

// Bounds for lengths read from a file, checked before anything is sized by them.

// Bytes the stream can still give: the rest of a random-access device, what
// has arrived on a sequential one; 0 without a device.
qint64 bytesLeft(const QDataStream &stream);

// A QString as `>>` reads it, except that on a random-access device a
// length past the bytes left fails the stream with ReadPastEnd (the string
// cleared, the device at its end, as `>>` leaves them) before any room is
// made for it: a damaged length costs no allocation.
void readBoundedString(QDataStream &stream, QString &text);
