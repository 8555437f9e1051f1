#include "core/DoubleLines.h"

#include <cmath>

namespace {
const double Sqrt2Minus1 = 0.414213562;
const double HalfSqrt2 = 0.707106781;
const double OneMinusHalfSqrt2 = 0.292893219;

// Perpendicular offset of a segment, pointing to the left of its direction on
// the screen, lengthened towards 45 degrees so that the two lines stay the
// separation apart horizontally and vertically. False for a segment without a
// direction.
bool segmentOffset(const QPointF &s, const QPointF &e, double separation, QPointF &offset)
{
    const QPointF d = e - s;
    const double length = std::hypot(d.x(), d.y());
    const double ux = d.x() / length;
    const double uy = d.y() / length;
    if (!std::isfinite(ux) || !std::isfinite(uy))
        return false;
    const double a = std::fabs(uy);
    const double k = a <= HalfSqrt2 ? 1 + Sqrt2Minus1 * (a / HalfSqrt2) : 1 + Sqrt2Minus1 * ((1 - a) / OneMinusHalfSqrt2);
    offset = QPointF(uy * separation * k, -ux * separation * k);
    return true;
}
} // namespace

QPainterPath buildDoubleLinePath(const QVector<QPointF> &points, double separation)
{
    QPainterPath path;
    const int segments = points.size() - 1;
    if (segments < 1)
        return path;

    // A repeated point has no direction: it borrows the offset of the segment
    // before it, or of the first one after it at the start of the line.
    QVector<QPointF> offsets(segments);
    QVector<bool> known(segments, false);
    int firstKnown = -1;
    for (int i = 0; i < segments; ++i) {
        known[i] = segmentOffset(points[i], points[i + 1], separation, offsets[i]);
        if (known[i] && firstKnown < 0)
            firstKnown = i;
    }
    if (firstKnown < 0)
        return path;
    for (int i = 0; i < segments; ++i)
        if (!known[i])
            offsets[i] = i < firstKnown ? offsets[firstKnown] : offsets[i - 1];

    for (int sign : {1, -1}) {
        path.moveTo(points[0] + sign * offsets[0]);
        for (int i = 0; i < segments; ++i)
            path.lineTo(points[i + 1] + sign * offsets[i]);
    }
    return path;
}

QLineF buildDoubleLineSection(const QPointF &start, const QPointF &end, double separation, bool side)
{
    QPointF offset;
    if (!segmentOffset(start, end, separation, offset))
        return QLineF(start, end);
    if (!side)
        offset = -offset;
    return QLineF(start + offset, end + offset);
}

QPainterPath buildShadowFrame(const QRectF &rect, double b)
{
    const double e = b > 1 ? b - 1 : 0;
    const double X = rect.x() + b;
    const double Y = rect.y() + b;
    const double W = rect.width() - 2 * b + e;
    const double H = rect.height() - 2 * b + e;

    QPainterPath path;
    path.moveTo(X, Y);
    path.lineTo(X - b, Y - b);
    path.lineTo(X - b, Y + H + 1);
    path.lineTo(X + b, Y + H + 2 * b + 1);
    path.lineTo(X + W + 2 * b + 1, Y + H + 2 * b + 1);
    path.lineTo(X + W + 2 * b + 1, Y + b);
    path.lineTo(X + W + 1, Y - b);
    path.lineTo(X - b, Y - b);
    path.lineTo(X, Y);
    path.lineTo(X, Y + H);
    path.lineTo(X + W, Y + H);
    path.lineTo(X + W, Y);
    path.lineTo(X, Y);
    return path;
}
