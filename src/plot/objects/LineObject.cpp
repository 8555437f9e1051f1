/*
 * Keeps a straight line and its arrowhead in the plot's Ref coordinates, and draws, hit-tests,
 * drags and streams them. Drawing maps both ends into the target, paints the arrow first and then
 * the shaft, which is left out, solid or dashed by line style. Hit tests work in Low coordinates,
 * and screen drags pass through Low on their way to Ref. A line whose ends coincide is neither
 * drawn nor hit by ptInObject, but ptInCorner still finds its ends.
 */
#include "plot/objects/LineObject.h"

#include "core/FillPatterns.h"
#include "core/DashPatterns.h"
#include "core/PictureWriters.h"
#include "core/StreamHelpers.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace
{

// The tolerance is relative to the smaller magnitude: 100 and 100 + 5e-11 count as the same, since
// 50 <= 100. When either value is 0, only exact equality passes.
bool sameCoordinate(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

// Both ends start at the origin, so nothing is drawn until a line is set or read.
LineObject::LineObject(const Attributes &attrs) : AbstractPObject(LineObjectType, attrs), line(0, 0, 0, 0) {}

LineObject::LineObject(const QLineF &l, const Attributes &attrs) : AbstractPObject(LineObjectType, attrs), line(l) {}

// The head is built from the style number alone, whereas setArrowType takes the head from the
// plot's settings.
LineObject::LineObject(int style, const QLineF &l, const Attributes &attrs)
    : AbstractPObject(LineObjectType, attrs), line(l), arrow(style)
{
}

LineObject::LineObject(const ArrowHead &head, const QLineF &l, const Attributes &attrs)
    : AbstractPObject(LineObjectType, attrs), line(l), arrow(head)
{
}

AbstractPObject *LineObject::clone() const
{
    return new LineObject(*this);
}

bool LineObject::hasNoLength() const
{
    return sameCoordinate(line.x1(), line.x2()) && sameCoordinate(line.y1(), line.y2());
}

void LineObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &frame,
                      int selectionLevel, bool onScreen, int, bool creating)
{
    if (hasNoLength())
        return;
    QPointF a = plot->MapPtRefToLocal(line.p1(), frame);
    QPointF b = plot->MapPtRefToLocal(line.p2(), frame);
    painter->save();
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF r = QRectF(a, b).normalized();
    const ObjectPaint paint(attributes, plot->getColorTable(), resolution, r, creating);
    const int d = paint.attributes.lineStyle;
    if (paint.attributes.penPattern != 0) {
        painter->setBackground(QBrush(paint.back));
        painter->setBrush(paint.penBrush);
        QPen pen(paint.penBrush, paint.width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        // Flat caps end the shaft exactly at a and b. A square cap would add half the pen's width
        // at each end, 2 for a pen 4 wide, and could show beyond an arrow tip.
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        arrow.paintArrow(painter, a, b, pen, resolution);
        QPainterPath shaft;
        shaft.moveTo(a);
        shaft.lineTo(b);
        const QPen inner = paint.innerPen();
        if (d == NoLineStyle) {
            // the heads alone
        } else if (d == SolidLineStyle) {
            // The heads are filled where they are; the shaft and its inner
            // line go onto the pixels the screen gives them.
            strokeOnScreenPixels(
                *painter, pen, a, [&] { fillPatterned(*painter, QPainterPathStroker(pen).createStroke(shaft), paint.penBrush); },
                b - a);
            // A thinner line over the middle of the solid shaft splits it into two.
            if (attributes.lineThickness == DoubleThickness) {
                painter->setPen(inner);
                strokeOnScreenPixels(*painter, inner, a, [&] { painter->drawLine(a, b); }, b - a);
            }
        } else {
            // Dashes take two passes. The first uses the back colour in opaque mode; the second
            // adds the dashes in the pen's own brush and is transparent, so that it leaves the
            // gaps as the first pass made them. A double line then gets a third, narrower pass in
            // the back colour.
            QPen under(paint.back, paint.width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
            painter->setPen(under);
            painter->setBackgroundMode(Qt::OpaqueMode);
            plot->drawDashedLine(painter, d, resolution, a, b);
            painter->setPen(pen);
            painter->setBackgroundMode(Qt::TransparentMode);
            plot->drawDashedLine(painter, d, resolution, a, b);
            if (attributes.lineThickness == DoubleThickness) {
                under.setWidthF(getScaledPenWidth(1, resolution));
                painter->setPen(under);
                painter->setBackgroundMode(Qt::OpaqueMode);
                plot->drawDashedLine(painter, d, resolution, a, b);
            }
        }
    }
    painter->restore();
    if (selectionLevel != 0 && onScreen) {
        const QPointF start = plot->MapPtRefToLocal(line.p1(), frame);
        const QPointF end = plot->MapPtRefToLocal(line.p2(), frame);
        // The rectangle is deliberately not normalized: from (50, 20) to (10, 60) its width is
        // -40, and drawBoundingSelection gets the end's x back as 50 - 40 = 10. Normalized, its
        // top left and bottom right would be (10, 20) and (50, 60), neither of them an end of the
        // line.
        drawBoundingSelection(painter, QRectF(start, QSizeF(end.x() - start.x(), end.y() - start.y())));
    }
}

void LineObject::drawBoundingSelection(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    setSelectionPen(painter);
    fillSelectionHandle(painter, rect.topLeft());
    fillSelectionHandle(painter, QPointF(rect.x() + rect.width(), rect.y() + rect.height()));
    painter->restore();
}

// The margin grows with the arrowhead but its base is at least 4. A head 30 long and 10 high gives
// b = 32 * 0.25 = 8; with a thickness of 1 the rectangle grows by 4.5 for kind 0, 9 for kind 1, 29
// for kind 2 and 15 for kind 3. Any other kind returns the bare rectangle of the two ends.
QRectF LineObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (hasNoLength())
        return QRectF(0, 0, 0, 0);
    const QRectF r = QRectF(plot->MapPtRefToLow(line.p1()), plot->MapPtRefToLow(line.p2())).normalized();
    const double t = getScaledLineThickness(attributes.lineThickness, 72);
    const double m = std::max(arrow.length, arrow.height);
    const double b = std::max(4.0, (m + 2) * 0.25);
    double grow = 0;
    switch (kind) {
    case 0: grow = b / 2 + t / 2; break;
    case 1: grow = b + t; break;
    case 2: grow = b + t + 20; break;
    case 3: grow = b + t + 6; break;
    default: return r;
    }
    return r.adjusted(-grow, -grow, grow, grow);
}

// The rectangle of a slanting line covers much more than the line, so a point inside it must also
// pass the test against the line itself. A line without length fails at the first test.
bool LineObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    if (!getBoundingRect(plot, 0).contains(point))
        return false;
    return ptInLine(point, plot->MapPtRefToLow(line.p1()), plot->MapPtRefToLow(line.p2()),
                    getScaledLineThickness(attributes.lineThickness, plot->getResolution()));
}

int LineObject::ptInCorner(const PlotHost *plot, const QPointF &point, int)
{
    // The handle is 8 pixels at the plot's resolution, expressed in Low units: at 96 that is 8 *
    // 72 / 96 = 6, so a point up to about 3 from an end hits it. The start is tried first and wins
    // where the two handles overlap.
    const double s = 8 * 72.0 / plot->getResolution();
    const auto hit = [&](const QPointF &c) {
        return QRectF(c.x() - s / 2, c.y() - s / 2, s, s).contains(point);
    };
    if (hit(plot->MapPtRefToLow(line.p1())))
        return LineStartHandle;
    if (hit(plot->MapPtRefToLow(line.p2())))
        return LineEndHandle;
    return NoHandle;
}

// Only the start is positioned; the end gets the same shift in Ref coordinates, which keeps length
// and direction.
void LineObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    const QPointF start = relative ? plot->MapPtLowToRef(plot->MapPtRefToLow(line.p1()) + point)
                                   : plot->MapPtLowToRef(point);
    line.translate(start - line.p1());
}

void LineObject::resize(PlotHost *plot, const QRectF &rect)
{
    // The start stays at index 0 and the end at index 1, so the arrow remains on its own end after
    // the mapping.
    QVector<QPointF> ends{line.p1(), line.p2()};
    mapPointsInto(ends, QRectF(line.p1(), line.p2()).normalized(), plot->MapRectLowToRef(rect));
    line = QLineF(ends.at(0), ends.at(1));
}

void LineObject::setArrowType(const PlotHost *plot, int style)
{
    // Turning round swaps the end points and leaves the arrow data alone, so a head at the start
    // appears at the opposite end.
    if (style == ReverseArrowStyle) {
        reverse();
        return;
    }
    const QVector<ArrowHead> &heads = plot->getPlotSettings().arrowHeads;
    if (style >= 0 && style < heads.size() && style < ArrowHead::StyleCount)
        arrow = heads.at(style);
}

// The end not being dragged is the fixed point for the constraint. A handle other than the two
// ends leaves the line unchanged, though a repaint is still requested.
void LineObject::rotateLine(PlotHost *plot, const QPointF &screenPoint, int handle, bool constrain)
{
    const QPointF p = plot->MapPtLowToRef(plot->MapPtScreenToLow(screenPoint));
    if (handle == LineStartHandle)
        line.setP1(constrain ? constrainLine(p, line.p2()) : p);
    else if (handle == LineEndHandle)
        line.setP2(constrain ? constrainLine(p, line.p1()) : p);
    plot->requestRepaint();
}

// Only the difference of the two mapped points counts, so the line can be grabbed anywhere along
// its length without jumping to the cursor.
void LineObject::moveLine(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen)
{
    const QPointF from = plot->MapPtLowToRef(plot->MapPtScreenToLow(fromScreen));
    const QPointF to = plot->MapPtLowToRef(plot->MapPtScreenToLow(toScreen));
    line.translate(to - from);
    plot->requestRepaint();
}

QDataStream &LineObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << line;
    arrow.writeToStream(stream, option);
    writeTypeAndAttributes(stream, option);
    return stream;
}

// Reads line, arrow, then type and attributes, the order in which writeToStream stores them. Line
// and head are each read into a local before they replace the member.
QDataStream &LineObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QLineF read;
    stream >> read;
    checkReadStatus(stream);
    line = read;
    ArrowHead head;
    head.readFromStream(stream);
    arrow = head;
    readTypeAndAttributes(stream);
    return stream;
}
