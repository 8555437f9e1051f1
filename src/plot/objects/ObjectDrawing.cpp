#include "plot/objects/ObjectDrawing.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/FillPatterns.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

#include <algorithm>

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

template <typename Draw> void strokeWith(QPainter *painter, const ObjectPaint &paint, Draw draw)
{
    const Attributes &a = paint.attributes;
    if (a.penPattern == 0 || a.lineStyle == NoLineStyle)
        return;
    // A solid outline is stroked by the painter with the same pen: filling
    // the outline of its stroke covers the same pixels but costs tens of
    // times more on outlines of many points.
    painter->setPen(paint.outlinePen());
    painter->setBrush(Qt::NoBrush);
    draw();
    if (a.lineThickness == DoubleThickness) {
        painter->setPen(paint.innerPen());
        draw();
    }
}

} // namespace

void strokeObjectOutline(QPainter *painter, const QPainterPath &outline, const ObjectPaint &paint)
{
    strokeWith(painter, paint, [&]() { painter->drawPath(outline); });
}

void strokeObjectOutline(QPainter *painter, const QVector<QPointF> &points, bool closed, const ObjectPaint &paint)
{
    if (points.isEmpty())
        return;
    strokeWith(painter, paint, [&]() {
        if (closed)
            painter->drawPolygon(points.constData(), points.size());
        else
            painter->drawPolyline(points.constData(), points.size());
    });
}

void fillPointList(QPainter *painter, const QVector<QPointF> &points, const QBrush &brush)
{
    if (points.isEmpty())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPolygon(points.constData(), points.size(), Qt::OddEvenFill);
    painter->restore();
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
