/*
 * Works out the corner points of an arrowhead from the line's direction, the pen width and the
 * resolution, and paints it at one or both ends of a line. paintArrow gets the points from
 * headPoints, lets drawHead paint the shape, and then pulls the line's ends back so that the shaft
 * stops inside the head. CalcArrowPoints gives out the same points without painting. The presets
 * of init supply the dimensions that all of this scales.
 */
#include "plot/settings/ArrowHead.h"

#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// The wings lie on opposite sides of the line, level with the back of the head. length is the
// scaled distance from the tip to that back; the pie shape takes it as its radius.
struct HeadPoints {
    QPointF tip, wing1, inset, wing2;
    double length = 0;
};

// The head at tip pointing away from toward; false for a line of no length,
// whose direction is undefined: such a line gets no head and keeps its ends.
bool headPoints(const ArrowHead &head, const QPointF &tip, const QPointF &toward, double penWidth, double resolution,
                HeadPoints &out)
{
    const QPointF d = toward - tip;
    const double len = std::hypot(d.x(), d.y());
    if (!(len > 0) || !std::isfinite(len))
        return false;
    const QPointF u = d / len;
    // A pen up to width 1 adds nothing; a wider one pushes each wing out by the excess, and
    // perUnit stretches length and inset in the same ratio. At resolution 288 with height 12 and
    // pen width 5, halfWidth is 12 + 4 = 16 and perUnit 16 / 12, so a length of 40 becomes about
    // 53.3.
    const double extra = std::max(0.0, penWidth - 1.0);
    const double halfWidth = head.height * resolution / 288.0 + extra;
    // A stored height of 0 would divide by zero: the head then takes the
    // nominal scale.
    const double perUnit = head.height != 0 ? halfWidth / head.height : resolution / 288.0;
    out.length = head.length * perUnit;
    const double insetLength = head.inset * perUnit;
    const QPointF back = tip + out.length * u;
    const QPointF v = halfWidth * QPointF(u.y(), -u.x());
    out.tip = tip;
    out.wing1 = back + v;
    out.wing2 = back - v;
    out.inset = tip + insetLength * u;
    return true;
}

// QPainter takes pie angles in sixteenths of a degree. The fraction is cut off, and values outside
// the range of int are clamped before the cast, which would otherwise be undefined. The negated
// test also catches NaN.
int sixteenths(double degrees)
{
    const double v = std::trunc(degrees * 16.0);
    if (!(v > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}

// Draws one head of shape 1 to 5; true when the shaft must end at the inset.
bool drawHead(QPainter *painter, int shape, const HeadPoints &h, const QPointF &other, bool atEnd)
{
    switch (shape) {
    case 1:
        painter->drawPolygon(QPolygonF({h.tip, h.wing1, h.inset, h.wing2}), Qt::OddEvenFill);
        return true;
    case 2:
        painter->drawPolyline(QPolygonF({h.tip, h.wing1, h.inset, h.wing2, h.tip}));
        return true;
    case 3:
        painter->drawPolyline(QPolygonF({h.wing1, h.tip, h.wing2}));
        // An open head covers nothing of the shaft, so the line has to run on to the tip.
        return false;
    case 4:
        painter->drawPolygon(QPolygonF({h.tip, h.wing1, h.wing2}), Qt::OddEvenFill);
        return true;
    case 5: {
        // The square is centred on the tip, so the sector has its point there and its arc towards
        // the shaft.
        const QRectF rect(h.tip.x() - h.length, h.tip.y() - h.length, 2 * h.length, 2 * h.length);
        const QLineF line(h.tip, other);
        const double alpha = line.angleTo(QLineF(h.tip, h.wing1));
        if (!atEnd) {
            const double beta = QLineF(h.tip, QPointF(h.tip.x() + line.length(), h.tip.y())).angleTo(line);
            // alpha is half the opening and beta the direction of the line, both
            // counter-clockwise. For a line to the right with alpha 16, the sweep starts at 16 and
            // runs -32 degrees, from wing1 across the line to wing2.
            painter->drawPie(rect, sixteenths(alpha + beta), sixteenths(-2 * alpha));
        } else {
            // The end sector keeps the start head's orientation angle, turned round.
            const QLineF forward(other, h.tip);
            const double beta = QLineF(other, QPointF(other.x() + forward.length(), other.y())).angleTo(forward);
            // Adding 180 turns the line's direction back towards the shaft. With beta 0 and alpha
            // 16, the sector runs from 164 to 196 degrees.
            painter->drawPie(rect, sixteenths(beta + 180 - alpha), sixteenths(2 * alpha));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void ArrowHead::init(short style)
{
    static const short lengths[] = {44, 40, 40, 44, 44};
    static const short heights[] = {16, 12, 12, 16, 13};
    static const short insets[] = {28, 32, 32, 28, 40};
    type = style;
    if (style >= 1 && style <= 10) {
        // One-headed and two-headed styles share the five presets: style 7 gives (7 - 1) % 5 = 1,
        // the same dimensions as style 2.
        const int shape = (style - 1) % 5;
        length = lengths[shape];
        height = heights[shape];
        inset = insets[shape];
    } else {
        length = 40;
        height = 12;
        inset = 32;
    }
}

void ArrowHead::CalcArrowPoints(const QPointF &start, const QPointF &end, QPointF &wing1, QPointF &insetPoint,
                                QPointF &wing2, double penWidth, double resolution) const
{
    HeadPoints h;
    if (!headPoints(*this, start, end, penWidth, resolution, h)) {
        // Without a direction the three points collapse onto start, so the caller still gets
        // defined values.
        wing1 = insetPoint = wing2 = start;
        return;
    }
    wing1 = h.wing1;
    insetPoint = h.inset;
    wing2 = h.wing2;
}

void ArrowHead::paintArrow(QPainter *painter, QPointF &start, QPointF &end, const QPen &pen, double resolution) const
{
    if (type < 1 || type > 10 || !painter)
        return;
    const double width = pen.widthF();
    HeadPoints first;
    if (!headPoints(*this, start, end, width, resolution, first))
        return;
    const int shape = type <= 5 ? type : type - 5;
    const bool moveStart = drawHead(painter, shape, first, end, false);
    if (type <= 5) {
        if (moveStart)
            start = first.inset;
        return;
    }
    HeadPoints second;
    // Measured from the ends as they came in, which is why start has not been moved yet. The
    // result needs no test: the distance is the same as for the first head, which succeeded.
    headPoints(*this, end, start, width, resolution, second);
    const bool moveEnd = drawHead(painter, shape, second, start, true);
    if (moveStart)
        start = first.inset;
    if (moveEnd)
        end = second.inset;
}

void ArrowHead::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << length << height << inset << type;
}

void ArrowHead::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    ArrowHead read;
    stream >> read.length >> read.height >> read.inset >> read.type;
    checkReadStatus(stream);
    *this = read;
}
