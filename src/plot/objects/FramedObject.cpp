/*
 * Keeps a rectangle in reference coordinates and converts it whenever the plot asks in
 * low-resolution, local or screen ones. Moves and resizes arrive in low-resolution coordinates and
 * are mapped back before they are stored. Hit tests and handles both rest on the kind-0 bounding
 * rectangle, which is memoised.
 */
#include "plot/objects/FramedObject.h"

#include "core/DashPatterns.h"
#include "core/GeometryInline.h"
#include "core/StreamHelpers.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>

#include <cmath>

FramedObject::FramedObject(short objectType, const Attributes &attrs, const QRectF &r)
    : AbstractPObject(objectType, attrs), box(r)
{
}

QRectF FramedObject::widenedRect(const QRectF &r, int kind, double t, double resolution)
{
    const double s = resolution / 72.0;
    switch (kind) {
    // With t 3 at resolution 72, s is 1 and grow is 4: a rectangle at x 0, 10 wide, becomes x
    // -1.5, 14 wide. At 144 the extra pixel is only 0.5 units.
    case 0: {
        // An odd whole line width adds one screen pixel on the right and at the bottom.
        const double grow = t + GeometryInline::wholeOddness(t) / s;
        return QRectF(r.x() - t / 2, r.y() - t / 2, r.width() + grow, r.height() + grow);
    }
    case 1: return r.adjusted(-t, -t, t, t);
    case 2: return r.adjusted(-(t + 20), -(t + 20), t + 20, t + 20);
    // Dividing by s makes the margin beyond the line six screen pixels at any resolution.
    case 3: {
        const double m = t + 6 / s;
        return r.adjusted(-m, -m, m, m);
    }
    default: return r;
    }
}

QRectF FramedObject::reshapedToRatio(const QRectF &r, double ratio)
{
    // For 100 by 50, ratio 4 gives 100 by 25 and ratio 0.5 gives 25 by 50, so neither side grows
    // past the larger one.
    if (ratio > 1)
        return QRectF(r.x(), r.y(), r.width(), r.width() / ratio);
    return QRectF(r.x(), r.y(), ratio * r.height(), r.height());
}

QRectF FramedObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (!hasArea())
        return QRectF(0, 0, 0, 0);
    const auto compute = [&] {
        return widenedRect(plot->MapRectRefToLow(box), kind,
                           getScaledLineThickness(attributes.lineThickness, 72), plot->getResolution());
    };
    // The memo holds a single frame and its key has no kind, so other kinds must bypass it.
    if (kind != 0)
        return compute();
    // The resolution is read in compute but isn't part of the key, so the mapping stamp has to
    // change along with it.
    return boundsMemo.get(plot->getMappingStamp(), box, attributes.lineThickness, compute);
}

bool FramedObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    // Without an area the rectangle is four zeros, and QRectF then contains no point, not even the
    // origin.
    return getBoundingRect(plot, 0).contains(point);
}

int FramedObject::ptInCorner(const PlotHost *plot, const QPointF &point, int)
{
    return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
}

void FramedObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    // A relative point is an offset in low-resolution units, so it is added there and the sum
    // mapped back. The stored width and height stay as they were.
    box.moveTopLeft(relative ? plot->MapPtLowToRef(plot->MapPtRefToLow(box.topLeft()) + point)
                             : plot->MapPtLowToRef(point));
}

void FramedObject::resize(PlotHost *plot, const QRectF &rect)
{
    box = plot->MapRectLowToRef(rect);
}

void FramedObject::setBox(const QPointF &topLeft, const QPointF &bottomRight)
{
    // Corners are not sorted: (5, 0) and (2, 9) give width -3, and hasArea then reports no area.
    box = QRectF(topLeft, QSizeF(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void FramedObject::setBox(double x, double y, double width, double height)
{
    box = QRectF(x, y, width, height);
}

void FramedObject::setCoords(double x1, double y1, double x2, double y2)
{
    box = QRectF(x1, y1, x2 - x1, y2 - y1);
}

void FramedObject::readBox(QDataStream &stream)
{
    // Read into a local, so the member is assigned only after the status check.
    QRectF read;
    stream >> read;
    checkReadStatus(stream);
    box = read;
}

void FramedObject::drawBoxedContent(QPainter *painter, PlotHost *plot, double resolution, const QRectF &frame,
                                    int selectionLevel, bool onScreen, Qt::BGMode backgroundMode,
                                    const std::function<void(const QRectF &)> &content)
{
    if (!hasArea())
        return;
    const QRectF r = plot->MapRectRefToLocal(box, frame);
    // Content runs inside this call, between the parts of the box; the selection follows and so
    // lies on top.
    drawAttributedBox(painter, r, attributes, plot->getColorTable(), resolution, [&] { content(r); },
                      backgroundMode);
    if (selectionLevel != 0 && onScreen)
        drawBoundingSelection(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}
