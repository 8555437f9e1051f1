#include "plot/objects/ImageObject.h"

#include "core/MPException.h"
#include "core/PicturePlayback.h"
#include "core/StreamHelpers.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace
{

[[noreturn]] void refuse()
{
    throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
}

// The number of device pixels whose centres lie in [from, to).
int pixelsBetween(double from, double to)
{
    return int(std::ceil(to - 0.5) - std::ceil(from - 0.5));
}

// The image on the painter's unit square of its pixels. Shrunk on a raster
// device, the painter takes the nearest pixel and a line one pixel wide
// comes and goes with where it falls; the readers of a PDF or SVG and a
// printer shrink an image by averaging, which keeps such a line as a
// fainter one. On a raster device a shrunk image is averaged down to the
// pixels it covers first, along the way it shrinks, so that the window
// shows its lines as they print. cache and cacheKey keep the last one made.
void drawImageAveraged(QPainter &painter, const QImage &image, QImage &cache, qint64 &cacheKey)
{
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform t = painter.deviceTransform();
    const QRectF source(0, 0, image.width(), image.height());
    const QRectF on = t.mapRect(source);
    const bool shrinks = engine && engine->type() == QPaintEngine::Raster && t.type() <= QTransform::TxScale &&
                         t.m11() > 0 && t.m22() > 0 && (on.width() < image.width() || on.height() < image.height());
    const int width = shrinks ? pixelsBetween(on.left(), on.right()) : 0;
    const int height = shrinks ? pixelsBetween(on.top(), on.bottom()) : 0;
    if (!shrinks || width <= 0 || height <= 0) {
        painter.drawImage(QPointF(0, 0), image);
        return;
    }
    const QSize size(std::min(width, image.width()), std::min(height, image.height()));
    if (cache.size() != size || cacheKey != image.cacheKey()) {
        cache = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cacheKey = image.cacheKey();
    }
    painter.drawImage(source, cache);
}

} // namespace

ImageObject::ImageObject(const Attributes &attrs) : FramedObject(ImageObjectType, attrs) {}

ImageObject::ImageObject(const QRectF &r, const QImage &i, const Attributes &attrs)
    : FramedObject(ImageObjectType, attrs, r), image(i)
{
}

AbstractPObject *ImageObject::clone() const
{
    return new ImageObject(*this);
}

QRectF ImageObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (kind != 5 || !hasArea())
        return FramedObject::getBoundingRect(plot, kind);
    const double ratio = image.height() == 0 ? 1.0 : double(image.width()) / image.height();
    return reshapedToRatio(plot->MapRectRefToLow(box), ratio);
}

void ImageObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                       int selectionLevel, bool onScreen, int, bool)
{
    drawBoxedContent(painter, plot, resolution, frame, selectionLevel, onScreen, Qt::OpaqueMode,
                     [&](const QRectF &r) {
                         if (image.isNull() || image.width() == 0 || image.height() == 0)
                             return;
                         painter->translate(r.topLeft());
                         painter->scale(r.width() / image.width(), r.height() / image.height());
                         drawImageAveraged(*painter, image, averaged, averagedFrom);
                     });
}

QDataStream &ImageObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << box << image;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QImage ImageObject::readImage(QDataStream &stream)
{
    qint32 marker = 0;
    stream >> marker;
    checkReadStatus(stream);
    if (marker == 0)
        return QImage();
    if (marker != 1)
        refuse();
    // The PNG is collected chunk by chunk up to its end chunk, so that the
    // record after it stays unread and the size is known before decoding.
    static const char signature[8] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    QByteArray png = readExactBytes(stream, 8);
    if (png != QByteArray::fromRawData(signature, 8))
        refuse();
    bool sized = false;
    for (;;) {
        const QByteArray head = readExactBytes(stream, 8);
        const quint32 length = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(head.constData()));
        if (length > 0x7FFFFFFFu)
            refuse();
        const QByteArray body = readExactBytes(stream, qint64(length) + 4);
        const QByteArray type = head.mid(4, 4);
        if (!sized) {
            if (type != "IHDR" || length < 8)
                refuse();
            const auto *p = reinterpret_cast<const uchar *>(body.constData());
            const quint32 width = qFromBigEndian<quint32>(p);
            const quint32 height = qFromBigEndian<quint32>(p + 4);
            if (width == 0 || height == 0 || width > MaxImageSide || height > MaxImageSide)
                refuse();
            sized = true;
        }
        png += head;
        png += body;
        if (type == "IEND")
            break;
    }
    QImage decoded;
    if (!decoded.loadFromData(png, "PNG"))
        refuse();
    return decoded;
}

QDataStream &ImageObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readBox(stream);
    QImage read = readImage(stream);
    image = read;
    readTypeAndAttributes(stream);
    return stream;
}

PictureObject::PictureObject(const Attributes &attrs)
    : FramedObject(PictureObjectType, attrs), sourceFrame(0, 0, 0, 0)
{
}

PictureObject::PictureObject(const QRectF &r, const QPicture &p, const QRectF &source, const Attributes &attrs)
    : FramedObject(PictureObjectType, attrs, r), sourceFrame(source), picture(p)
{
}

AbstractPObject *PictureObject::clone() const
{
    return new PictureObject(*this);
}

void PictureObject::setPicture(QPicture &value, const QRectF &source)
{
    picture.swap(value);
    sourceFrame = source;
}

double PictureObject::roundedRatio(const QRectF &s)
{
    // A damaged frame has no proportions of its own.
    if (!std::isfinite(s.x() + s.width()) || !std::isfinite(s.y() + s.height()) || !std::isfinite(s.x()) ||
        !std::isfinite(s.y()))
        return 1.0;
    const double left = roundedCoordinate(s.x());
    const double top = roundedCoordinate(s.y());
    const double right = roundedCoordinate(s.x() + s.width());
    const double bottom = roundedCoordinate(s.y() + s.height());
    if (top == bottom)
        return 1.0;
    return (right - left) / (bottom - top);
}

QRectF PictureObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (kind != 5 || !hasArea())
        return FramedObject::getBoundingRect(plot, kind);
    return reshapedToRatio(plot->MapRectRefToLow(box), roundedRatio(sourceFrame));
}

bool PictureObject::mapSourceOnto(QPainter *painter, const QRectF &r, const QRectF &s, const QPicture &picture)
{
    // A source without extent has nothing to scale from.
    if (!(std::fabs(s.width()) > 0) || !(std::fabs(s.height()) > 0) || !std::isfinite(s.width()) ||
        !std::isfinite(s.height()))
        return false;
    painter->translate(r.topLeft());
    // Qt replays a picture scaled by the device's dots per inch over the
    // picture's own; the mapping takes that part out again.
    double kx = 1;
    double ky = 1;
    const QPaintDevice *device = painter->device();
    if (device && picture.logicalDpiX() > 0 && picture.logicalDpiY() > 0) {
        kx = double(device->logicalDpiX()) / picture.logicalDpiX();
        ky = double(device->logicalDpiY()) / picture.logicalDpiY();
        if (!(kx > 0) || !(ky > 0))
            kx = ky = 1;
    }
    painter->scale((r.width() / s.width()) / kx, (r.height() / s.height()) / ky);
    painter->translate(-kx * s.x(), -ky * s.y());
    return true;
}

void PictureObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                         int selectionLevel, bool onScreen, int, bool)
{
    drawBoxedContent(painter, plot, resolution, frame, selectionLevel, onScreen, Qt::TransparentMode,
                     [&](const QRectF &r) {
                         const QTransform pixels = painter->transform();
                         if (!picture.isNull() && mapSourceOnto(painter, r, sourceFrame, picture))
                             playPicture(*painter, picture, pixels);
                     });
}

QDataStream &PictureObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << box << sourceFrame << picture;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &PictureObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readBox(stream);
    QRectF source;
    stream >> source;
    checkReadStatus(stream);
    sourceFrame = source;
    const QByteArray data = readLengthAndBytes(stream);
    QPicture read;
    if (!data.isEmpty())
        read.setData(data.constData(), uint(data.size()));
    picture = read;
    readTypeAndAttributes(stream);
    return stream;
}
