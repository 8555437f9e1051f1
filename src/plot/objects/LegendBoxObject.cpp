#include "plot/objects/LegendBoxObject.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/DoubleLines.h"
#include "core/FillPatterns.h"
#include "core/StreamHelpers.h"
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

// A dashed outline of a box larger than what the device shows: its four
// sides cut to the shown part with the dash phase carried round, since Qt
// would cut the whole perimeter into dashes first.
void drawDashedOutline(QPainter *painter, const QRectF &r, const QPen &pen)
{
    const QPaintDevice *device = painter->device();
    QRectF shown = painter->combinedTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    const double unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    shown.adjust(-2 * unit, -2 * unit, 2 * unit, 2 * unit);
    if (shown.contains(r)) {
        painter->drawRect(r);
        return;
    }
    double period = 0;
    for (double d : pen.dashPattern())
        period += d;
    const QPointF corners[5] = {r.topLeft(), QPointF(r.left() + r.width(), r.top()),
                                QPointF(r.left() + r.width(), r.top() + r.height()),
                                QPointF(r.left(), r.top() + r.height()), r.topLeft()};
    double along = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = corners[i];
        const QPointF b = corners[i + 1];
        const bool horizontal = a.y() == b.y();
        const double length = horizontal ? std::fabs(b.x() - a.x()) : std::fabs(b.y() - a.y());
        const double across = horizontal ? a.y() : a.x();
        const double low = horizontal ? shown.left() : shown.top();
        const double high = horizontal ? shown.right() : shown.bottom();
        const bool inside = horizontal ? across >= shown.top() && across <= shown.bottom()
                                       : across >= shown.left() && across <= shown.right();
        const double from = horizontal ? a.x() : a.y();
        const double sign = (horizontal ? b.x() - a.x() : b.y() - a.y()) < 0 ? -1.0 : 1.0;
        // Distances along the side from a where it enters and leaves the shown part.
        double t0 = sign > 0 ? low - from : from - high;
        double t1 = sign > 0 ? high - from : from - low;
        t0 = std::max(0.0, t0);
        t1 = std::min(length, t1);
        if (inside && t0 < t1 && std::isfinite(t0) && std::isfinite(t1)) {
            QPen piece(pen);
            piece.setDashOffset(period > 0 ? std::fmod((along + t0) / unit, period) : 0);
            painter->setPen(piece);
            const QPointF d = horizontal ? QPointF(sign, 0) : QPointF(0, sign);
            painter->drawLine(a + d * t0, a + d * t1);
        }
        along += length;
    }
    painter->setPen(pen);
}

} // namespace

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
    painter->setBackground(QBrush(back));
    QVector<double> dashes;
    if (a.lineStyle != SolidLineStyle)
        dashes = getLinePattern(a.lineStyle, resolution, w);
    if (a.fillPattern != 0)
        painter->fillRect(r, fillBrush);
    if (content) {
        painter->save();
        content();
        painter->restore();
    }
    if (a.penPattern != 0 && a.lineStyle != NoLineStyle) {
        QPen pen(penBrush, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        QPainterPath outline;
        outline.addRect(r);
        const auto strokeFilled = [&]() {
            QPainterPathStroker stroker(pen);
            painter->fillPath(stroker.createStroke(outline), penBrush);
        };
        if (a.lineThickness == DoubleThickness) {
            QPen inner;
            inner.setColor(back);
            inner.setWidthF(getScaledPenWidth(1, resolution));
            if (a.lineStyle != SolidLineStyle)
                drawDashedOutline(painter, r, pen);
            else
                strokeFilled();
            painter->setPen(inner);
            painter->drawRect(r);
        } else if (a.lineThickness == ShadowThickness) {
            painter->fillPath(buildShadowFrame(r, w), penBrush);
        } else if (a.lineStyle != SolidLineStyle) {
            drawDashedOutline(painter, r, pen);
        } else {
            strokeFilled();
        }
    }
    painter->restore();
}

void LegendBoxObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &target,
                           int selectionLevel, bool onScreen, int, bool)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    drawAttributedBox(painter, plot->MapRectRefToLocal(frame, target), attributes, plot->getColorTable(), resolution);
    if (selectionLevel != 0 && onScreen)
        drawBoundingCorners(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
}

QRectF LegendBoxObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return QRectF(0, 0, 0, 0);
    const QRectF r = plot->MapRectRefToLow(frame);
    const double t = getScaledLineThickness(attributes.lineThickness, 72);
    const double u = 72.0 / plot->getResolution();
    switch (kind) {
    case 0: {
        const double grow = t + std::fmod(std::trunc(t), 2.0) * u;
        return QRectF(r.x() - t / 2, r.y() - t / 2, r.width() + grow, r.height() + grow);
    }
    case 1: return r.adjusted(-t, -t, t, t);
    case 2: return r.adjusted(-(t + 20), -(t + 20), t + 20, t + 20);
    case 3: return r.adjusted(-(t + 6 * u), -(t + 6 * u), t + 6 * u, t + 6 * u);
    default: return r;
    }
}

bool LegendBoxObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

int LegendBoxObject::ptInCorner(const PlotHost *plot, const QPointF &point, int)
{
    return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
}

void LegendBoxObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    const QPointF topLeft =
        relative ? plot->MapPtLowToRef(plot->MapPtRefToLow(frame.topLeft()) + point) : plot->MapPtLowToRef(point);
    frame.moveTopLeft(topLeft);
}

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
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QRectF read;
    stream >> read;
    checkReadStatus(stream);
    frame = read;
    readTypeAndAttributes(stream);
    return stream;
}

void LegendBoxObject::setBox(const QPointF &topLeft, const QPointF &bottomRight)
{
    frame = QRectF(topLeft, QSizeF(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void LegendBoxObject::setBox(double x, double y, double width, double height)
{
    frame = QRectF(x, y, width, height);
}

void LegendBoxObject::setCoords(double x1, double y1, double x2, double y2)
{
    frame = QRectF(x1, y1, x2 - x1, y2 - y1);
}
