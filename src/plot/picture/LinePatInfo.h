#pragma once

#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

// The dash state of a dashed line. The pattern runs in periods of 32 pattern
// units along the line's major axis, and the position within the period
// carries from one segment to the next, so a polyline drawn as many short
// segments shows one continuous pattern.
class LinePatInfo
{
public:
    LinePatInfo() { clear(); }

    void clear();
    // A new style at a resolution: phase 0, unit 1, no dashes yet.
    void setValue(int style, double resolution);
    void setPatUnit(double unit);
    void calcPatUnit(double width);
    // The period in device units.
    double period() const { return 32.0 * patUnit; }

    QPen pen;
    qint32 pattern = 0;
    double phase = 0;
    double resolution = 72;
    double patUnit = 1.0;
    // Device lengths: even indexes drawn, odd indexes skipped.
    QVector<double> dashes;
};

// Draws from `from` to `to` in info's style with the painter's pen, carries
// the phase on and moves `from` to `to`; a segment of no length leaves both.
// Only the part of the segment near the painter's device is walked; the phase
// is advanced arithmetically over the rest.
void mpDrawDashLine(QPainter *painter, LinePatInfo &info, QPointF &from, const QPointF &to);
// One line of a line style from its first dash, with the painter's pen, as
// legend samples and style pickers show it.
void mpDrawStyledLine(QPainter *painter, int style, double resolution, const QPointF &from, const QPointF &to);

// The same walk with the pieces appended to out instead of drawn, for a
// caller that draws many segments in one call. bounds is where the walk may
// go (mpDashWalkBounds); beyond it the phase advances arithmetically.
void mpDashLineInto(LinePatInfo &info, QPointF &from, const QPointF &to, const QRectF &bounds, QVector<QLineF> &out);
// The painter's device in its coordinates, widened by a period and a pen
// width so that no piece cut off there could show.
QRectF mpDashWalkBounds(QPainter *painter, double period, double penWidth);

// The dashes of one period section from startOffset to endOffset; true (and
// nothing drawn) when startOffset exceeds endOffset.
bool mpDrawDashLineSection(QPainter *painter, const QVector<double> &dashes, QPointF &pen, double startX,
                           double startY, double &endX, double &endY, double startOffset, double endOffset);

// The part of the segment a-b inside r as parameters 0 <= t0 <= t1 <= 1;
// false when the segment misses r or a coordinate is not finite.
bool clipSegmentToRect(const QPointF &a, const QPointF &b, const QRectF &r, double &t0, double &t1);
// The ends of that part, held inside r: across spans far beyond r the
// crossings lose their precision.
bool clipSegmentEnds(const QPointF &a, const QPointF &b, const QRectF &r, QPointF &p0, QPointF &p1);
