/*
 * Maps points and rectangles between coordinate rectangles, scales sizes, converts lengths between
 * units and answers small questions about angles and circles. The two map functions forward to the
 * inline forms, so callers of either get the same arithmetic. Scaling takes one factor per axis
 * and ignores the origins of both rectangles. Nothing here keeps state; r_to_p alone writes its
 * results over its arguments.
 */
#include "core/Geometry.h"

#include "core/GeometryInline.h"

#include <QLineF>

#include <cmath>

namespace {
using GeometryInline::isDegenerate;

// From 200 to 50 gives 0.25; extents of opposite sign give a negative factor, which turns a scaled
// rectangle's width or height negative.
double scaleFactor(double fromExtent, double toExtent)
{
    return isDegenerate(fromExtent) ? 1.0 : toExtent / fromExtent;
}
} // namespace

QPointF MapPoint(const QPointF &p, const QRectF &from, const QRectF &to)
{
    return GeometryInline::mapPoint(p, from, to);
}

QRectF MapRect(const QRectF &r, const QRectF &from, const QRectF &to)
{
    return GeometryInline::mapRect(r, from, to);
}

QPointF ScalePoint(const QPointF &v, const QRectF &from, const QRectF &to, bool atLeastOne)
{
    double x = v.x() * scaleFactor(from.width(), to.width());
    double y = v.y() * scaleFactor(from.height(), to.height());
    if (atLeastOne) {
        x = qMax(x, 1.0);
        y = qMax(y, 1.0);
    }
    return QPointF(x, y);
}

QRectF ScaleRect(const QRectF &r, const QRectF &from, const QRectF &to)
{
    const double sx = scaleFactor(from.width(), to.width());
    const double sy = scaleFactor(from.height(), to.height());
    return QRectF(QPointF(r.x() * sx, r.y() * sy), QPointF((r.x() + r.width()) * sx, (r.y() + r.height()) * sy));
}

QPointF ScalePoint(const QPointF &p, double s)
{
    return QPointF(p.x() * s, p.y() * s);
}

QRectF ScaleRect(const QRectF &r, double s)
{
    const double left = r.x() * s;
    const double top = r.y() * s;
    return QRectF(left, top, (r.x() + r.width()) * s - left, (r.y() + r.height()) * s - top);
}

double inTocm(double v)
{
    return v * 2.54;
}

double cmToin(double v)
{
    return v / 2.54;
}

// 72 points make an inch, which is 2540 hundredths of a millimetre, so 36 points give 1270.
double dpiToHiMeter(double v)
{
    return v * 2540.0 / 72.0;
}

QSizeF getFrameUnits(const QSizeF &size, double resolution, bool centimetres)
{
    QSizeF inches(size.width() / resolution, size.height() / resolution);
    return centimetres ? QSizeF(inTocm(inches.width()), inTocm(inches.height())) : inches;
}

// With a = 100 and b = 72, 72 by 36 becomes 100 by 50, and convertScaledSize with the same a and b
// turns it back.
QSizeF getScaledSize(double w, double h, double a, double b)
{
    return QSizeF(w * a / b, h * a / b);
}

QSizeF convertScaledSize(const QSizeF &size, double a, double b)
{
    return QSizeF(b * size.width() / a, b * size.height() / a);
}

void r_to_p(double &x, double &y)
{
    // Both inputs are copied first, since y receives the radius before the angle is worked out
    // from the old pair.
    const double inX = x;
    const double inY = y;
    y = std::sqrt(inX * inX + inY * inY);
    // On the vertical axis the angle is set directly; the origin gets 90 here, where atan2 would
    // give 0.
    if (inX == 0)
        x = inY < 0 ? -90.0 : 90.0;
    else
        x = std::atan2(inY, inX) / 3.141592653589793 * 180.0;
}

double PtToAngle(const QRectF &rect, const QPointF &p)
{
    // 90 degrees (straight up in Qt's counter-clockwise angles) minus the angle
    // of p. Worked out here rather than by QLineF::angleTo, which answers 0 for
    // a point at the centre and for a rectangle without height.
    const QPointF c(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
    // QLineF::angle counts counter-clockwise from three o'clock: a point below the centre has 270,
    // so 90 - 270 = -180, which becomes 180.
    double angle = 90.0 - QLineF(c, p).angle();
    if (angle < 0)
        angle += 360.0;
    // A tiny negative angle plus 360 can round to 360 itself, which has to come out as 0 to stay
    // in range.
    return qFuzzyCompare(angle, 360.0) ? 0.0 : angle;
}

bool PtInCircle(const QPointF &p, const QRectF &rect)
{
    if (!rect.contains(p))
        return false;
    const double radius = rect.width() / 2;
    const double dx = p.x() - (rect.x() + radius);
    const double dy = p.y() - (rect.y() + radius);
    // Comparing squares avoids a square root and counts points on the circle as inside.
    return dx * dx + dy * dy <= radius * radius;
}

double ipower(double x, int n)
{
    double result = 1.0;
    for (int i = 0; i < n; ++i)
        result *= x;
    return result;
}
