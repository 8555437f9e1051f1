#pragma once

#include "plot/objects/FramedObject.h"

#include <QImage>
#include <QPicture>

// A bitmap stretched to its frame rectangle, drawn between the box's fill
// and frame.
class ImageObject : public FramedObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF000001Eu) };
    enum : qint16 { StreamVersion = 1 };
    // The largest side of an image a record may hold, in pixels.
    enum { MaxImageSide = 16384 };

    explicit ImageObject(const Attributes &attributes);
    ImageObject(const QRectF &box, const QImage &image, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    // Kind 5 keeps the image's proportions.
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    // Exchanges the images: the caller receives the previous one.
    void setImage(QImage &value) { image.swap(value); }
    const QImage &getImage() const { return image; }

    // A QImage as Qt streams it, its PNG read chunk by chunk to its end and
    // refused when its size is beyond MaxImageSide, before it is decoded.
    static QImage readImage(QDataStream &stream);

private:
    QImage image;
    // The image averaged down to the pixels it last covered on a raster
    // device, and the key of the image it was made from: a repaint at the
    // same size reuses it.
    mutable QImage averaged;
    mutable qint64 averagedFrom = 0;
};

// A recorded vector picture: the part of its own coordinates given by the
// source frame is mapped onto the frame rectangle.
class PictureObject : public FramedObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF000001Du) };
    enum : qint16 { StreamVersion = 1 };

    explicit PictureObject(const Attributes &attributes);
    PictureObject(const QRectF &box, const QPicture &picture, const QRectF &sourceFrame,
                  const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    // Kind 5 keeps the proportions of the rounded source frame.
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    // Exchanges the pictures: the caller receives the previous one.
    void setPicture(QPicture &value, const QRectF &source);
    const QPicture &getPicture() const { return picture; }
    const QRectF &getSourceFrame() const { return sourceFrame; }

    // The ratio of a source frame with its corners rounded, 1 without height.
    static double roundedRatio(const QRectF &source);
    // The painter's mapping of the picture's source rectangle onto r, for
    // any device. False (nothing to map) when source has no width or height.
    static bool mapSourceOnto(QPainter *painter, const QRectF &r, const QRectF &source, const QPicture &picture);

private:
    QRectF sourceFrame;
    QPicture picture;
};
