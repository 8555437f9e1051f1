#include "plot/settings/SettingsStream.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QIODevice>

void writePointF(QDataStream &stream, const QPointF &point)
{
    writeDouble(stream, point.x());
    writeDouble(stream, point.y());
}

QPointF readPointF(QDataStream &stream)
{
    const double x = readDouble(stream);
    const double y = readDouble(stream);
    return QPointF(x, y);
}

void writeRectF(QDataStream &stream, const QRectF &rect)
{
    writeDouble(stream, rect.x());
    writeDouble(stream, rect.y());
    writeDouble(stream, rect.width());
    writeDouble(stream, rect.height());
}

QRectF readRectF(QDataStream &stream)
{
    const double x = readDouble(stream);
    const double y = readDouble(stream);
    const double w = readDouble(stream);
    const double h = readDouble(stream);
    return QRectF(x, y, w, h);
}

qint32 readListCount(QDataStream &stream, qint64 elementBytes)
{
    qint32 count = 0;
    stream >> count;
    checkReadStatus(stream);
    if (count < 0)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    const QIODevice *device = stream.device();
    // Only a device that knows its end can tell; a sequential one fails at
    // the first element that is missing instead.
    if (device && !device->isSequential() && qint64(count) * elementBytes > device->bytesAvailable())
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    return count;
}
