#pragma once

#include <QPointF>
#include <QRectF>

#include <cmath>

// Inline forms of the rectangle maps of core/Geometry.h, with the same
// arithmetic, for the code that maps every item it meets (hit tests and
// frame queries).
namespace GeometryInline
{

inline bool isDegenerate(double extent)
{
    return std::fabs(extent) <= 1e-12;
}

inline double mapCoordinate(double v, double fromStart, double fromExtent, double toStart, double toExtent)
{
    return isDegenerate(fromExtent) ? 0.0 : (v - fromStart) * toExtent / fromExtent + toStart;
}

inline QPointF mapPoint(const QPointF &p, const QRectF &from, const QRectF &to)
{
    return QPointF(mapCoordinate(p.x(), from.x(), from.width(), to.x(), to.width()),
                   mapCoordinate(p.y(), from.y(), from.height(), to.y(), to.height()));
}

// QRectF::normalized's arithmetic, without the call into Qt.
inline QRectF normalizedRect(double x, double y, double w, double h)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return QRectF(x, y, w, h);
}

inline QRectF mapRect(const QRectF &r, const QRectF &from, const QRectF &to)
{
    const QPointF topLeft = mapPoint(r.topLeft(), from, to);
    const QPointF bottomRight = mapPoint(QPointF(r.x() + r.width(), r.y() + r.height()), from, to);
    return normalizedRect(topLeft.x(), topLeft.y(), bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
}

// std::fmod(std::trunc(v), 2.0) without the library call: the odd unit of
// a whole width (1, 0 or -1), exact for every width a double holds whole.
inline double wholeOddness(double v)
{
    const double whole = std::trunc(v);
    return whole - 2.0 * std::trunc(whole / 2.0);
}

} // namespace GeometryInline
