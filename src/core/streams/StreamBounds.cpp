#include "core/streams/StreamBounds.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

qint64 bytesLeft(const QDataStream &stream)
{
    const QIODevice *device = stream.device();
    if (!device)
        return 0;
    if (device->isSequential())
        return device->bytesAvailable();
    return std::max<qint64>(0, device->size() - device->pos());
}

void readBoundedString(QDataStream &stream, QString &text)
{
    // The length is looked at first; the read itself is Qt's, so every
    // string that fits reads exactly as `>>` reads it.
    QIODevice *device = stream.device();
    char raw[4];
    if (device && !device->isSequential() && stream.status() == QDataStream::Ok && stream.version() > 1 &&
        device->peek(raw, 4) == 4) {
        const quint32 bytes = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(raw)
                                                                           : qFromLittleEndian<quint32>(raw);
        // An odd length Qt refuses before it allocates anything.
        if (bytes != 0xffffffffu && bytes % 2 == 0 && qint64(bytes) > device->bytesAvailable() - 4) {
            // Where Qt's reader ends on such a length: cleared, at the end.
            text.clear();
            device->seek(device->size());
            stream.setStatus(QDataStream::ReadPastEnd);
            return;
        }
    }
    stream >> text;
}
