#include "plot/settings/SettingsStream.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QIODevice>

// Each in one run of doubles: a plot record holds hundreds of points and
// rectangles.
void writePointF(QDataStream &stream, const QPointF &point)
{
    const double values[2] = {point.x(), point.y()};
    writeDoubleArray(stream, values, 2);
}

QPointF readPointF(QDataStream &stream)
{
    double values[2];
    readDoubleArray(stream, values, 2);
    return QPointF(values[0], values[1]);
}

void writeRectF(QDataStream &stream, const QRectF &rect)
{
    const double values[4] = {rect.x(), rect.y(), rect.width(), rect.height()};
    writeDoubleArray(stream, values, 4);
}

QRectF readRectF(QDataStream &stream)
{
    double values[4];
    readDoubleArray(stream, values, 4);
    return QRectF(values[0], values[1], values[2], values[3]);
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
