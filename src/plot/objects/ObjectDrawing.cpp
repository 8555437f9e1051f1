#include "plot/objects/ObjectDrawing.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/FillPatterns.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QPainterPathStroker>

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

void strokeObjectOutline(QPainter *painter, const QPainterPath &outline, const ObjectPaint &paint)
{
    const Attributes &a = paint.attributes;
    if (a.penPattern == 0 || a.lineStyle == NoLineStyle)
        return;
    const QPen pen = paint.outlinePen();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (a.lineStyle != SolidLineStyle) {
        painter->drawPath(outline);
    } else {
        QPainterPathStroker stroker(pen);
        painter->fillPath(stroker.createStroke(outline), paint.penBrush);
    }
    if (a.lineThickness == DoubleThickness) {
        painter->setPen(paint.innerPen());
        painter->drawPath(outline);
    }
}

QPainterPath pathThrough(const QVector<QPointF> &points, bool closed)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.reserve(points.size() + 1);
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    if (closed)
        path.closeSubpath();
    return path;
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
