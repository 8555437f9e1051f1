/*
 * Draws, copies and streams three shapes that share one frame rectangle. Each draw maps the box
 * from reference coordinates into the output frame, resolves the attributes into an ObjectPaint
 * for that rectangle and resolution, paints, and adds corner handles on screen when selected. The
 * plain box goes through drawAttributedBox, while the rounded box and the oval build a path for
 * drawFilledShape. Reading and writing are written once in BoxObject; the virtual streamTag tells
 * the records apart.
 */
#include "plot/objects/BoxObject.h"

#include "core/FillPatterns.h"
#include "core/DashPatterns.h"
#include "core/StreamHelpers.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>
#include <QPainter>

BoxObject::BoxObject(const Attributes &attrs) : FramedObject(BoxObjectType, attrs) {}

BoxObject::BoxObject(const QRectF &r, const Attributes &attrs) : FramedObject(BoxObjectType, attrs, r) {}

BoxObject::BoxObject(short objectType, const QRectF &r, const Attributes &attrs) : FramedObject(objectType, attrs, r)
{
}

AbstractPObject *BoxObject::clone() const
{
    return new BoxObject(*this);
}

void BoxObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                     int selectionLevel, bool onScreen, int, bool creating)
{
    // A box whose width or height is zero or negative draws nothing, not even its handles.
    if (!hasArea())
        return;
    const QRectF r = plot->MapRectRefToLocal(box, frame);
    // The drawing below takes the attributes from paint, not from the member, so what ObjectPaint
    // settled for this call, creating included, is what gets drawn.
    const ObjectPaint paint(attributes, plot->getColorTable(), resolution, r, creating);
    drawAttributedBox(painter, r, paint.attributes, plot->getColorTable(), resolution);
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

QDataStream &BoxObject::writeToStream(QDataStream &stream, int option) const
{
    // readFromStream takes the parts back in this same order: header, box, type and attributes. A
    // change to one needs the same change to the other.
    writeRecordHeader(stream, streamTag(), StreamVersion);
    stream << box;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &BoxObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, streamTag(), StreamVersion, StreamVersion);
    readBox(stream);
    readTypeAndAttributes(stream);
    return stream;
}

namespace
{

// The rounded box and the oval: the shadow, moved by twice the line width,
// only under a fill; thickness 10 otherwise strokes like any other. A curved
// shape's outline (the oval's) is placed on the screen's pixels as a curve.
void drawFilledShape(QPainter *painter, const QPainterPath &shape, const ObjectPaint &paint, bool curved)
{
    const Attributes &a = paint.attributes;
    painter->save();
    // In opaque mode Qt fills the gaps of a pattern brush with the background colour set below;
    // otherwise whatever lies underneath would show through.
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBackground(QBrush(paint.back));
    if (a.fillPattern != 0) {
        // The shadow is painted before the fill, which then covers all but a strip at the right
        // and bottom. With paint.width 3 it lies 6 units right and 6 down.
        if (a.penPattern != 0 && a.lineStyle != NoLineStyle && a.lineThickness == ShadowThickness)
            fillPatterned(*painter, shape.translated(2 * paint.width, 2 * paint.width), paint.penBrush);
        fillPatterned(*painter, shape, paint.fillBrush);
    }
    // Stroked last so that the fill can't cover the outline's inner half; a shape without a fill
    // still gets here.
    strokeObjectOutline(painter, shape, paint, curved);
    painter->restore();
}

} // namespace

// The zero rectangle fails hasArea, so the object stays undrawn until a box is set or read.
RBoxObject::RBoxObject(const Attributes &attrs) : BoxObject(RBoxObjectType, QRectF(0, 0, 0, 0), attrs) {}

RBoxObject::RBoxObject(const QRectF &r, const Attributes &attrs) : BoxObject(RBoxObjectType, r, attrs) {}

AbstractPObject *RBoxObject::clone() const
{
    return new RBoxObject(*this);
}

void RBoxObject::getCornerRadius(double &rx, double &ry, double resolution)
{
    // Scaling by the resolution keeps the corners the same size on paper whatever the output.
    rx = ry = getScaledPenWidth(10, resolution);
}

void RBoxObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                      int selectionLevel, bool onScreen, int, bool creating)
{
    if (!hasArea())
        return;
    const QRectF r = plot->MapRectRefToLocal(box, frame);
    double rx = 0;
    double ry = 0;
    getCornerRadius(rx, ry, resolution);
    QPainterPath shape;
    // Qt limits absolute radii to half of each side, so a box 12 wide with a radius of 10 gets 6
    // across and its corners never overlap.
    shape.addRoundedRect(r, rx, ry, Qt::AbsoluteSize);
    drawFilledShape(painter, shape, ObjectPaint(attributes, plot->getColorTable(), resolution, r, creating), false);
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

OvalObject::OvalObject(const Attributes &attrs) : BoxObject(OvalObjectType, QRectF(0, 0, 0, 0), attrs) {}

OvalObject::OvalObject(const QRectF &r, const Attributes &attrs) : BoxObject(OvalObjectType, r, attrs) {}

AbstractPObject *OvalObject::clone() const
{
    return new OvalObject(*this);
}

void OvalObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                      int selectionLevel, bool onScreen, int, bool creating)
{
    if (!hasArea())
        return;
    const QRectF r = plot->MapRectRefToLocal(box, frame);
    QPainterPath shape;
    shape.addEllipse(r);
    drawFilledShape(painter, shape, ObjectPaint(attributes, plot->getColorTable(), resolution, r, creating), true);
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}
