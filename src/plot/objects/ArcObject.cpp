/*
 * Draws and stores a quarter ellipse. The frame box holds just the visible quarter: ellipseRect
 * doubles it around one corner, and draw paints the 90 degrees from startAngle, shadow first, then
 * fill, then outline. The quadrant is kept within 0 to 3, which the lookups depend on.
 */
#include "plot/objects/ArcObject.h"

#include "core/FillPatterns.h"
#include "core/DashPatterns.h"
#include "core/StreamHelpers.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>
#include <QPainter>

ArcObject::ArcObject(const Attributes &attrs) : FramedObject(ArcObjectType, attrs) {}

ArcObject::ArcObject(const QRectF &r, int quadrant, const Attributes &attrs) : FramedObject(ArcObjectType, attrs, r)
{
    setArcQuad(quadrant);
}

AbstractPObject *ArcObject::clone() const
{
    return new ArcObject(*this);
}

void ArcObject::setArcQuad(int quadrant)
{
    // The remainder keeps the sign of its operand, so 4 is added before the second one: -1 gives
    // -1 + 4 = 3.
    arcQuad = ((quadrant % 4) + 4) % 4;
}

// The centre is the bottom left corner for quadrant 0, top right for 1, bottom right for 2 and top
// left for 3. Box (10, 20, 30, 40) with quadrant 0 gives (-20, 20, 60, 80), centred on (10, 60).
// Pass 0 to 3, as there is no modulo here.
QRectF ArcObject::ellipseRect(const QRectF &r, int quadrant)
{
    const double w = r.width();
    const double h = r.height();
    switch (quadrant) {
    case 0: return QRectF(r.x() - w, r.y(), 2 * w, 2 * h);
    case 1: return QRectF(r.x(), r.y() - h, 2 * w, 2 * h);
    case 2: return QRectF(r.x(), r.y(), 2 * w, 2 * h);
    default: return QRectF(r.x() - w, r.y() - h, 2 * w, 2 * h);
    }
}

int ArcObject::startAngle(int quadrant)
{
    static const int angles[4] = {0, 180, 90, 270};
    return angles[((quadrant % 4) + 4) % 4];
}

// Points from the ellipse centre out towards the curve, with y growing downwards.
QPointF ArcObject::shadowDirection(int quadrant)
{
    static const QPointF directions[4] = {{1, -1}, {-1, 1}, {-1, -1}, {1, 1}};
    return directions[((quadrant % 4) + 4) % 4];
}

void ArcObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                     int selectionLevel, bool onScreen, int, bool creating)
{
    if (!hasArea())
        return;
    const QRectF r = plot->MapRectRefToLocal(box, frame);
    const QRectF e = ellipseRect(r, arcQuad);
    const double a = startAngle(arcQuad);
    painter->save();
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const ObjectPaint paint(attributes, plot->getColorTable(), resolution, r, creating);
    const Attributes &at = paint.attributes;
    painter->setBackground(QBrush(paint.back));
    // Starts at the centre, so closing the path gives a pie slice for filling.
    const auto sector = [a](const QRectF &ellipse) {
        QPainterPath path(ellipse.center());
        path.arcTo(ellipse, a, 90);
        path.closeSubpath();
        return path;
    };
    if (at.fillPattern != 0) {
        // A shadow is drawn only where a frame line would show, and before the fill, which covers
        // the overlap.
        if (at.lineStyle != NoLineStyle && at.penPattern != 0 && at.lineThickness == ShadowThickness)
            fillPatterned(*painter, sector(e.translated(shadowDirection(arcQuad) * 2 * paint.width)), paint.penBrush);
        fillPatterned(*painter, sector(e), paint.fillBrush);
    }
    QPainterPath arc;
    // Without this move, arcTo would draw a line from the origin to the start of the arc. The
    // outline leaves out both radii.
    arc.arcMoveTo(e, a);
    arc.arcTo(e, a, 90);
    strokeObjectOutline(painter, arc, paint);
    painter->restore();
    if (selectionLevel != 0 && onScreen)
        drawBoundingSelection(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

QDataStream &ArcObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // readFromStream takes the fields in this same order, so the two must change together.
    stream << box << arcQuad;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &ArcObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    readBox(stream);
    qint32 quadrant = 0;
    stream >> quadrant;
    // A failed read is caught before the quadrant is used.
    checkReadStatus(stream);
    setArcQuad(quadrant);
    readTypeAndAttributes(stream);
    return stream;
}
