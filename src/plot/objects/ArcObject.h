#pragma once

#include "plot/objects/FramedObject.h"

// A quarter of the ellipse whose centre lies on one corner of the frame
// rectangle; the quadrant picks the corner.
class ArcObject : public FramedObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF000000Fu) };
    enum : qint16 { StreamVersion = 1 };

    explicit ArcObject(const Attributes &attributes);
    ArcObject(const QRectF &box, int quadrant, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

    // Taken modulo 4, so any stored value names one of the four quadrants.
    void setArcQuad(int quadrant);
    int getArcQuad() const { return arcQuad; }

    // The ellipse rectangle, the start angle (degrees) and the shadow's
    // direction of a quadrant for a frame rectangle r.
    static QRectF ellipseRect(const QRectF &r, int quadrant);
    static int startAngle(int quadrant);
    static QPointF shadowDirection(int quadrant);

private:
    qint32 arcQuad = 0;
};
