#pragma once

#include "plot/objects/FramedObject.h"

#include <QByteArray>

// A PICT picture kept as its bytes and drawn through the PICT renderer on
// every paint.
class MacPictObject : public FramedObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000045u) };
    enum : qint16 { StreamVersion = 1 };

    explicit MacPictObject(const Attributes &attributes);
    MacPictObject(const QRectF &box, const QByteArray &pictData, const QRectF &sourceFrame,
                  const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *plot, int kind) const override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    void setPicture(const QByteArray &bytes, const QRectF &source);
    const QByteArray &getPictData() const { return pictData; }
    const QRectF &getSourceFrame() const { return sourceFrame; }

    // The factor of the picture's text sizes, whose points are units of the
    // picture: printers get 72 over the resolution, every other output 72
    // over the logical resolution of the device drawn on (1 when unknown).
    static double getTextScale(int outputKind, double resolution, int deviceDpi = 0);

private:
    QRectF sourceFrame;
    QByteArray pictData;
};
