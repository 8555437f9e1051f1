/*
 * Keeps a box in the plot's Ref coordinates and paints it with a fill and a frame. Painting maps
 * the box into the target rectangle and hands it to drawAttributedBox, a free function that works
 * on any rectangle and set of attributes. Bounding rectangle and hit tests work in Low
 * coordinates, so positions given to move and resize are mapped back to Ref before they are
 * stored. A box without a positive width and height is neither drawn nor hit by ptInObject.
 */
#include "plot/objects/LegendBoxObject.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/DoubleLines.h"
#include "core/FillPatterns.h"
#include "core/PictureWriters.h"
#include "core/StreamHelpers.h"
#include "plot/objects/FramedObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"

#include <QDataStream>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

LegendBoxObject::LegendBoxObject(const Attributes &attrs) : AbstractPObject(LegendBoxObjectType, attrs) {}

LegendBoxObject::LegendBoxObject(const QRectF &r, const Attributes &attrs)
    : AbstractPObject(LegendBoxObjectType, attrs), frame(r)
{
}

LegendBoxObject::~LegendBoxObject() = default;

AbstractPObject *LegendBoxObject::clone() const
{
    return new LegendBoxObject(*this);
}

namespace
{

// A dashed outline of a box: its four sides, cut to the shown part when the
// box is larger than what the device shows.
void drawDashedOutline(QPainter *painter, const QRectF &r, const QPen &pen)
{
    painter->setPen(pen);
    const double right = r.left() + r.width();
    const double bottom = r.top() + r.height();
    drawPointListWithPen(painter, {r.topLeft(), QPointF(right, r.top()), QPointF(right, bottom), QPointF(r.left(), bottom)},
                         true);
}

// The box whose solid frame of pen, drawn now, has each of its four sides
// on the pixels the screen gives it. Moved as a whole by its top left
// corner, a frame of no whole number of pixels across had its right and
// bottom sides up to a pixel off the screen's, which a reader greyed over
// the two pixels they fell between. The box itself where nothing is moved.
QRectF sidesOnScreenPixels(const QPainter &painter, const QPen &pen, const QRectF &r)
{
    if (!movesStrokesOnScreenPixels(painter))
        return r;
    const double right = r.left() + r.width();
    const double bottom = r.top() + r.height();
    // The order left, right, top, bottom matters: the result takes its x values from sides 0 and 1
    // and its y values from sides 2 and 3.
    QLineF sides[] = {QLineF(r.left(), r.top(), r.left(), bottom), QLineF(right, r.top(), right, bottom),
                      QLineF(r.left(), r.top(), right, r.top()), QLineF(r.left(), bottom, right, bottom)};
    placeLinesOnScreenPixels(painter, pen, sides, 4);
    // Width and height follow from the placed sides, so they can differ slightly from those of r.
    return QRectF(QPointF(sides[0].x1(), sides[2].y1()), QPointF(sides[1].x1(), sides[3].y1()));
}

} // namespace

// A fillPattern of 0 leaves out the fill, and a penPattern of 0 or NoLineStyle leaves out the
// frame; content is drawn in either case. As the frame comes last, it covers whatever content
// paints beneath it.
void drawAttributedBox(QPainter *painter, const QRectF &r, const Attributes &a, const QVector<QColor> &palette,
                       double resolution, const std::function<void()> &content, Qt::BGMode backgroundMode)
{
    painter->save();
    painter->setBackgroundMode(backgroundMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const double w = getScaledLineThickness(a.lineThickness, resolution);
    const QColor fore = getColor(palette, a.foreColor, MP::BlackColor);
    const QColor back = getColor(palette, a.backColor, MP::WhiteColor);
    const QBrush penBrush = getFillPattern(a.penPattern, fore, back, resolution, r);
    const QBrush fillBrush = getFillPattern(a.fillPattern, fore, back, resolution, r);
    // In opaque mode Qt paints the gaps of dashed lines with this brush, so a caller who wants
    // them left alone passes Qt::TransparentMode.
    painter->setBackground(QBrush(back));
    QVector<double> dashes;
    if (a.lineStyle != SolidLineStyle)
        dashes = getLinePattern(a.lineStyle, resolution, w);
    if (a.fillPattern != 0)
        fillPatterned(*painter, r, fillBrush);
    if (content) {
        // Content may change the pen, clip or transform; this inner pair keeps such changes from
        // reaching the frame drawn next.
        painter->save();
        content();
        painter->restore();
    }
    if (a.penPattern != 0 && a.lineStyle != NoLineStyle) {
        // Qt centres the stroke on the outline, so a pen 4 wide reaches 2 outside r and 2 over the
        // fill. The miter join keeps the corners square.
        QPen pen(penBrush, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Only a plain solid frame has its sides placed one by one. Dashed and double frames keep
        // r and are handled as a whole from its top left corner.
        const bool single = a.lineStyle == SolidLineStyle && a.lineThickness != DoubleThickness &&
                            a.lineThickness != ShadowThickness;
        const QRectF sides = single ? sidesOnScreenPixels(*painter, pen, r) : r;
        QPainterPath outline;
        outline.addRect(sides);
        // The stroke is turned into an area and filled, so that a patterned pen goes through the
        // same routine as a patterned fill.
        const auto strokeFilled = [&]() {
            QPainterPathStroker stroker(pen);
            fillPatterned(*painter, stroker.createStroke(outline), penBrush);
        };
        // The fill stays where it is; a frame's lines move onto the pixels
        // the screen gives them. A shadow frame is a fill.
        const auto stroke = [&]() {
            if (a.lineStyle != SolidLineStyle)
                drawDashedOutline(painter, r, pen);
            else
                strokeFilled();
        };
        if (a.lineThickness == DoubleThickness) {
            QPen inner;
            inner.setColor(back);
            inner.setWidthF(getScaledPenWidth(1, resolution));
            strokeOnScreenPixels(*painter, pen, r.topLeft(), stroke);
            painter->setPen(inner);
            strokeOnScreenPixels(*painter, inner, r.topLeft(), [&] { painter->drawRect(r); });
        } else if (a.lineThickness == ShadowThickness) {
            fillPatterned(*painter, buildShadowFrame(r, w), penBrush);
        } else {
            strokeOnScreenPixels(*painter, pen, sides.topLeft(), stroke);
        }
    }
    painter->restore();
}

void LegendBoxObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &target,
                           int selectionLevel, bool onScreen, int, bool)
{
    // This also skips the selection marks, so an empty box shows nothing at all.
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    drawAttributedBox(painter, plot->MapRectRefToLocal(frame, target), attributes, plot->getColorTable(), resolution);
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

QRectF LegendBoxObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    // The null rectangle contains no point, which is what makes ptInObject fail for an empty box.
    if (frame.width() <= 0 || frame.height() <= 0)
        return QRectF(0, 0, 0, 0);
    const QRectF r = plot->MapRectRefToLow(frame);
    const double t = getScaledLineThickness(attributes.lineThickness, 72);
    return FramedObject::widenedRect(r, kind, t, plot->getResolution());
}

// The whole interior counts as a hit, even when the box has no fill.
bool LegendBoxObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

int LegendBoxObject::ptInCorner(const PlotHost *plot, const QPointF &point, int)
{
    return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
}

// A relative point is an offset in Low units, so it is added there and the sum mapped back: a
// corner at (10, 20) moved by (5, -3) goes to (15, 17). Otherwise point is the new top left corner
// itself. The size stays as it is.
void LegendBoxObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    const QPointF topLeft =
        relative ? plot->MapPtLowToRef(plot->MapPtRefToLow(frame.topLeft()) + point) : plot->MapPtLowToRef(point);
    frame.moveTopLeft(topLeft);
}

// Takes rect as the bare frame in Low coordinates, not as the widened rectangle getBoundingRect
// returns.
void LegendBoxObject::resize(PlotHost *plot, const QRectF &rect)
{
    frame = plot->MapRectLowToRef(rect);
}

QDataStream &LegendBoxObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << frame;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &LegendBoxObject::readFromStream(QDataStream &stream)
{
    // The fields must be read in the order writeToStream puts them: header, frame, then type and
    // attributes. The frame goes through a local, so the status is checked before the member
    // changes.
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QRectF read;
    stream >> read;
    checkReadStatus(stream);
    frame = read;
    readTypeAndAttributes(stream);
    return stream;
}

// The corners are not put in order: (10, 10) and (4, 20) give a width of -6, and such a box is not
// drawn.
void LegendBoxObject::setBox(const QPointF &topLeft, const QPointF &bottomRight)
{
    frame = QRectF(topLeft, QSizeF(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void LegendBoxObject::setBox(double x, double y, double width, double height)
{
    frame = QRectF(x, y, width, height);
}

// The last two values are the opposite corner, not a size: 2, 3, 10, 8 stores a box 8 wide and 5
// high, where setBox with the same numbers stores one 10 wide and 8 high.
void LegendBoxObject::setCoords(double x1, double y1, double x2, double y2)
{
    frame = QRectF(x1, y1, x2 - x1, y2 - y1);
}
