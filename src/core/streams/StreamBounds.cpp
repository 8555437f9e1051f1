#include "core/streams/StreamBounds.h"

#include <QIODevice>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <limits>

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
    // The oldest stream form holds Latin-1 bytes; a sequential device cannot
    // tell what is yet to come. Both are left to `>>`, which reads a long
    // string in chunks.
    const QIODevice *device = stream.device();
    if (stream.version() == 1 || stream.status() != QDataStream::Ok || !device || device->isSequential()) {
        stream >> text;
        return;
    }
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok) {
        text.clear();
        return;
    }
    if (bytes == 0xffffffffu) {
        text = QString();
        return;
    }
    if (bytes == 0) {
        text = QString(QLatin1String(""));
        return;
    }
    if (bytes & 1) {
        text.clear();
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    if (qint64(bytes) > bytesLeft(stream) || bytes > quint32(std::numeric_limits<int>::max())) {
        text.clear();
        stream.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    const int length = int(bytes / 2);
    text.resize(length);
    if (stream.readRawData(reinterpret_cast<char *>(text.data()), int(bytes)) != int(bytes)) {
        text.clear();
        stream.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    if ((stream.byteOrder() == QDataStream::BigEndian) != (QSysInfo::ByteOrder == QSysInfo::BigEndian)) {
        ushort *data = reinterpret_cast<ushort *>(text.data());
        qbswap<sizeof(ushort)>(data, length, data);
    }
}
