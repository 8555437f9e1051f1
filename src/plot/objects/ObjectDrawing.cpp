#include "plot/objects/ObjectDrawing.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/FillPatterns.h"
#include "core/MPException.h"
#include "core/PictureWriters.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

ObjectPaint::ObjectPaint(const Attributes &a, const QVector<QColor> &palette, double res, const QRectF &anchor,
                         bool creating)
    : attributes(a), resolution(res)
{
    if (creating && (attributes.penPattern == 0 || attributes.lineStyle == NoLineStyle)) {
        attributes.penPattern = 1;
        attributes.lineStyle = 4;
    }
    width = getScaledLineThickness(attributes.lineThickness, resolution);
    fore = getColor(palette, attributes.foreColor, MP::BlackColor);
    back = getColor(palette, attributes.backColor, MP::WhiteColor);
    penBrush = getFillPattern(attributes.penPattern, fore, back, resolution, anchor);
    fillBrush = getFillPattern(attributes.fillPattern, fore, back, resolution, anchor);
    if (attributes.lineStyle != SolidLineStyle)
        dashes = getLinePattern(attributes.lineStyle, resolution, width);
}

QPen ObjectPaint::outlinePen() const
{
    QPen pen(penBrush, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    return pen;
}

QPen ObjectPaint::innerPen() const
{
    QPen pen;
    pen.setColor(back);
    pen.setWidthF(getScaledPenWidth(1, resolution));
    return pen;
}

namespace
{

// What of the painter's coordinates the device shows, with a margin.
QRectF shownArea(QPainter *painter, double margin)
{
    const QPaintDevice *device = painter->device();
    if (!device)
        return QRectF();
    bool invertible = false;
    const QTransform inverse = painter->combinedTransform().inverted(&invertible);
    if (!invertible)
        return QRectF();
    return inverse.mapRect(QRectF(0, 0, device->width(), device->height())).adjusted(-margin, -margin, margin, margin);
}

// The parameters 0 <= t0 <= t1 <= 1 of the part of a-b inside r; false
// when none of it is.
bool clipSegment(const QPointF &a, const QPointF &b, const QRectF &r, double &t0, double &t1)
{
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double low[2] = {r.left() - a.x(), r.top() - a.y()};
    const double high[2] = {r.right() - a.x(), r.bottom() - a.y()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (low[axis] > 0 || high[axis] < 0)
                return false;
            continue;
        }
        double enter = low[axis] / d[axis];
        double leave = high[axis] / d[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 < t1 && std::isfinite(t0) && std::isfinite(t1);
}

// A dashed polyline far larger than what the device shows: Qt's dash
// stroker would walk every dash of its whole length, so only the pieces
// inside are drawn, each with the dash phase it has along the line.
void drawDashedPieces(QPainter *painter, const QVector<QPointF> &points, bool closed, const QPen &pen,
                      const QRectF &shown)
{
    double period = 0;
    for (double dash : pen.dashPattern())
        period += dash;
    const double unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    double along = 0;
    const int count = points.size();
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const QPointF &a = points.at(i);
        const QPointF &b = points.at((i + 1) % count);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        double t0 = 0;
        double t1 = 1;
        if (shown.isEmpty() || clipSegment(a, b, shown, t0, t1)) {
            QPen piece(pen);
            const double phase = (along + t0 * length) / unit;
            piece.setDashOffset(period > 0 && std::isfinite(phase) ? std::fmod(phase, period) : 0);
            painter->setPen(piece);
            QLineF line(a + (b - a) * t0, a + (b - a) * t1);
            placeLinesOnScreenPixels(*painter, piece, &line, 1);
            if (strokesAsPatternFill(*painter, piece))
                strokePatterned(*painter, linesPath(&line, 1), piece);
            else
                painter->drawLine(line);
        }
        along += length;
    }
    painter->setPen(pen);
}

// The pen's dashes are drawn whole only when the device shows the whole
// outline; otherwise piece by piece, as they are when each side must be
// placed on the screen's pixels on its own (shown then empty: every piece).
bool drawsDashedWhole(QPainter *painter, const QRectF &bounds, const QPen &pen, QRectF &shown)
{
    if (pen.style() == Qt::SolidLine)
        return true;
    if (placesDashesOnScreenPixels(*painter, pen)) {
        shown = QRectF();
        return false;
    }
    shown = shownArea(painter, 2 * std::max(1.0, pen.widthF()));
    return shown.isEmpty() || shown.contains(bounds);
}

// onLine is a point of the outline, for the pixels its lines fall on; a
// curve, when given, is the outline itself, drawn for a one-pixel pen through
// the pixels the screen gives it (curveOnScreenPixels).
template <typename Draw>
void strokeWith(QPainter *painter, const ObjectPaint &paint, const QPointF &onLine, Draw draw,
                const QPainterPath *curve = nullptr)
{
    const Attributes &a = paint.attributes;
    if (a.penPattern == 0 || a.lineStyle == NoLineStyle)
        return;
    // A solid outline is stroked by the painter with the same pen: filling
    // the outline of its stroke covers the same pixels but costs tens of
    // times more on outlines of many points.
    const auto drawWith = [&](const QPen &pen) {
        painter->setPen(pen);
        if (!curve) {
            strokeOnScreenPixels(*painter, pen, onLine, draw);
            return;
        }
        // A wider curve is not moved: the screen fills the band about the
        // curve itself, as the reader does.
        const QPainterPath onPixels = curveOnScreenPixels(*painter, pen, *curve);
        if (onPixels != *curve)
            strokePatterned(*painter, onPixels, pen);
        else
            draw();
    };
    painter->setBrush(Qt::NoBrush);
    drawWith(paint.outlinePen());
    if (a.lineThickness == DoubleThickness)
        drawWith(paint.innerPen());
}

} // namespace

void strokeObjectOutline(QPainter *painter, const QPainterPath &outline, const ObjectPaint &paint, bool curved)
{
    const QPointF onLine = outline.isEmpty() ? QPointF() : QPointF(outline.elementAt(0));
    strokeWith(
        painter, paint, onLine,
        [&]() {
            QRectF shown;
            if (drawsDashedWhole(painter, outline.controlPointRect(), painter->pen(), shown)) {
                if (strokesAsPatternFill(*painter, painter->pen()))
                    strokePatterned(*painter, outline, painter->pen());
                else
                    painter->drawPath(outline);
                return;
            }
            const QPen pen = painter->pen();
            for (const QPolygonF &part : outline.toSubpathPolygons())
                drawDashedPieces(painter, part, false, pen, shown);
        },
        curved ? &outline : nullptr);
}

void drawPointListWithPen(QPainter *painter, const QVector<QPointF> &points, bool closed)
{
    if (points.isEmpty())
        return;
    QRectF shown;
    if (!drawsDashedWhole(painter, getPointListFrame(points), painter->pen(), shown)) {
        drawDashedPieces(painter, points, closed, painter->pen(), shown);
    } else if (strokesAsPatternFill(*painter, painter->pen())) {
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        if (closed)
            path.closeSubpath();
        strokePatterned(*painter, path, painter->pen());
    } else if (closed)
        painter->drawPolygon(points.constData(), points.size());
    else
        painter->drawPolyline(points.constData(), points.size());
}

void strokeObjectOutline(QPainter *painter, const QVector<QPointF> &points, bool closed, const ObjectPaint &paint)
{
    if (points.isEmpty())
        return;
    strokeWith(painter, paint, points.first(), [&]() { drawPointListWithPen(painter, points, closed); });
}

void drawFilledPointList(QPainter *painter, const QVector<QPointF> &points, bool closed, const Attributes &attributes,
                         const QVector<QColor> &palette, double resolution, const QRectF &frame)
{
    painter->save();
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const ObjectPaint paint(attributes, palette, resolution, frame, false);
    painter->setBackground(QBrush(paint.back));
    if (attributes.fillPattern != 0)
        fillPointList(painter, points, paint.fillBrush);
    strokeObjectOutline(painter, points, closed, paint);
    painter->restore();
}

void fillPointList(QPainter *painter, const QVector<QPointF> &points, const QBrush &brush)
{
    if (points.isEmpty())
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    fillPatterned(*painter, path, brush);
}

QRectF getPointListFrame(const QVector<QPointF> &points)
{
    if (points.isEmpty())
        return QRectF(0, 0, 0, 0);
    double left = points.first().x();
    double right = left;
    double top = points.first().y();
    double bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(left, top, right - left, bottom - top);
}

QVector<QPointF> readPointList(QDataStream &stream)
{
    qint32 count = 0;
    stream >> count;
    checkReadStatus(stream);
    // Qt's own reader reserves the stored count before it reads a point.
    const QIODevice *device = stream.device();
    const qint64 left = device ? device->bytesAvailable() : 0;
    const int pointBytes = stream.floatingPointPrecision() == QDataStream::DoublePrecision ? 16 : 8;
    if (count < 0 || qint64(count) > left / pointBytes)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    QVector<QPointF> points;
    points.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QPointF p;
        stream >> p;
        points.append(p);
    }
    checkReadStatus(stream);
    return points;
}

void writePointList(QDataStream &stream, const QVector<QPointF> &points)
{
    stream << points;
}

QByteArray readExactBytes(QDataStream &stream, qint64 count)
{
    const QIODevice *device = stream.device();
    if (count < 0 || !device || count > device->bytesAvailable())
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    QByteArray bytes(int(count), Qt::Uninitialized);
    if (count > 0 && stream.readRawData(bytes.data(), int(count)) != int(count))
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    return bytes;
}

QByteArray readLengthAndBytes(QDataStream &stream)
{
    quint32 length = 0;
    stream >> length;
    checkReadStatus(stream);
    if (length == 0xFFFFFFFFu)
        return QByteArray();
    // Qt's own readers size their buffer from the stored length first.
    QByteArray bytes = readExactBytes(stream, qint64(length));
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

double roundedCoordinate(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::floor(v + 0.5);
}
