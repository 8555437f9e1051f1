/*
 * Keeps a picture as its PICT bytes with a source rectangle, and renders those bytes into the
 * object's box whenever it is drawn. FramedObject supplies the box and the drawing around the
 * content; this class adds the text scale, a bounding rectangle in the picture's own proportions
 * and the stream form.
 */
#include "plot/objects/MacPictObject.h"

#include "core/StreamHelpers.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>
#include <QPainter>

MacPictObject::MacPictObject(const Attributes &attrs) : FramedObject(MacPictObjectType, attrs), sourceFrame(0, 0, 0, 0)
{
}

MacPictObject::MacPictObject(const QRectF &r, const QByteArray &bytes, const QRectF &source, const Attributes &attrs)
    : FramedObject(MacPictObjectType, attrs, r), sourceFrame(source), pictData(bytes)
{
}

AbstractPObject *MacPictObject::clone() const
{
    return new MacPictObject(*this);
}

void MacPictObject::setPicture(const QByteArray &bytes, const QRectF &source)
{
    pictData = bytes;
    sourceFrame = source;
}

// A printer at 600 gets 72 / 600 = 0.12, and a device of 96 dpi gets 0.75. Output kind 2 without a
// positive resolution falls back to the device's value.
double MacPictObject::getTextScale(int outputKind, double resolution, int deviceDpi)
{
    if (outputKind == 2 && resolution > 0)
        return 72.0 / resolution;
    return deviceDpi > 0 ? 72.0 / deviceDpi : 1.0;
}

QRectF MacPictObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    // Kind 5 alone asks for the box reshaped to the ratio of sourceFrame; an empty box goes to the
    // base class for every kind.
    if (kind != 5 || !hasArea())
        return FramedObject::getBoundingRect(plot, kind);
    return reshapedToRatio(plot->MapRectRefToLow(box), PictureObject::roundedRatio(sourceFrame));
}

void MacPictObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                         int selectionLevel, bool onScreen, int outputKind, bool)
{
    drawBoxedContent(painter, plot, resolution, frame, selectionLevel, onScreen, Qt::TransparentMode,
                     [&](const QRectF &r) {
                         Carbon_MacPicture renderer(pictData);
                         // Without a device the dpi is passed as 0, which getTextScale turns into
                         // a factor of 1 unless the printer case applies.
                         const QPaintDevice *device = painter->device();
                         renderer.drawPicture(painter, r,
                                              getTextScale(outputKind, resolution, device ? device->logicalDpiY() : 0));
                     });
}

QDataStream &MacPictObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << box << sourceFrame << pictData;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &MacPictObject::readFromStream(QDataStream &stream)
{
    // The order must match writeToStream: box, source rectangle, picture bytes, then type and
    // attributes.
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readBox(stream);
    QRectF source;
    stream >> source;
    checkReadStatus(stream);
    sourceFrame = source;
    QByteArray bytes = readLengthAndBytes(stream);
    pictData.swap(bytes);
    readTypeAndAttributes(stream);
    return stream;
}
