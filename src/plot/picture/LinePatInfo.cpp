/*
 * Turns a line into separate dash segments and strokes them. mpDrawDashLine asks mpDashWalkBounds
 * for the visible area, has mpDashLineInto cut the line to it and walk the dashes, and hands the
 * collected segments to drawDashes. The phase in LinePatInfo and the from point are updated by
 * each call, so the segments of a path must be passed in order for the pattern to run on across
 * its corners. setValue has to come before calcPatUnit, which uses the resolution, and before the
 * dashes are filled in, since it clears them.
 */
#include "plot/picture/LinePatInfo.h"

#include "core/FillPatterns.h"

#include "core/DashPatterns.h"
#include "core/PictureWriters.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <cmath>

namespace
{

const double Negligible = 1e-12;

// A period this short would walk forever over a long line; it is drawn solid.
const double ShortestPeriod = 1e-3;

// A relative test: values of opposite sign differ, and 0 equals only 0.
bool sameCoordinate(double a, double b)
{
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// Differs from roundHalfUp on negative halves: -2.5 gives -3 here and -2 there, so lines running
// in opposite directions are rounded symmetrically.
double roundHalfAway(double v)
{
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

bool finitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Called with !majorY, it gives the coordinate on the minor axis.
double majorOf(const QPointF &p, bool majorY)
{
    return majorY ? p.y() : p.x();
}

// The phase after a further distance along the major axis; a line that ends
// on a period boundary leaves the whole period, as the walk does.
double advancePhase(double phase, double distance, double period)
{
    // A phase equal to the period counts as 0, which is how the whole period returned below is
    // taken up again. With a period of 10 and a phase of 8, a distance of 7 gives 5 and a distance
    // of 12 gives 10.
    const double start = phase >= 0 && phase < period ? phase : 0;
    if (!(distance > 0))
        return phase;
    const double r = std::fmod(start + distance, period);
    return r == 0 ? period : r;
}

// The dashes of one period section, appended to out; see mpDrawDashLineSection.
// total is the sum of the dash lengths.
bool dashSection(const QVector<double> &dashes, double total, QPointF &pen, const QPointF &end, double startOffset,
                 double endOffset, QVector<QLineF> &out)
{
    // An empty range stops the walk and leaves the pen where it is.
    if (startOffset > endOffset)
        return true;
    const int n = dashes.size();
    if (n == 0) {
        pen = end;
        return false;
    }
    int i = 0;
    double offset = startOffset;
    double elementEnd = 0;
    if (!(startOffset < total)) {
        offset = 0;
        elementEnd = dashes.at(0);
    } else {
        double sum = 0;
        // Finds the element that holds startOffset; an offset on a boundary belongs to the next
        // element. With dashes 6 and 2, a start of 6 gives element 1, which ends at 8.
        while (i < n - 1 && sum + dashes.at(i) <= startOffset) {
            sum += dashes.at(i);
            ++i;
        }
        elementEnd = sum + dashes.at(i);
    }
    elementEnd = std::min(elementEnd, endOffset);
    QPointF q = pen;
    for (;;) {
        const double u = std::min(elementEnd, endOffset);
        const double span = endOffset - offset;
        QPointF at = q;
        if (span > 0) {
            // The fraction is taken of what remains from q to end, so a rounded point does not
            // shift the later ones. Dashes 6 and 2 over a section from (0, 0) to (8, 0) give f = 6
            // / 8, a dash from 0 to 6 and a gap up to 8.
            const double f = (u - offset) / span;
            at = QPointF(roundHalfUp(q.x() + (end.x() - q.x()) * f), roundHalfUp(q.y() + (end.y() - q.y()) * f));
        }
        // Even elements are dashes and odd ones gaps; an element without length adds nothing.
        if (i % 2 == 0 && u > offset)
            out.append(QLineF(q, at));
        q = at;
        offset = u;
        if (offset >= endOffset || i + 1 >= n)
            break;
        ++i;
        elementEnd = std::min(u + dashes.at(i), endOffset);
    }
    // Rounding, or running out of elements, can leave q short of the end; after a dash the rest is
    // drawn, after a gap it stays open.
    if (q != end && i % 2 == 0)
        out.append(QLineF(q, end));
    pen = end;
    return false;
}

// The walk of one visible piece, period section by period section. Both ends
// lie inside the walk bounds, so the sections are bounded by their extent.
void walkDashes(LinePatInfo &info, QPointF &from, const QPointF &to, bool majorY, QVector<QLineF> &out)
{
    // Offsets are measured along the major axis, not along the line itself, so a diagonal line has
    // longer dashes than a level one. With a period of 8, a level line from 0 to 20 is walked as 0
    // to 8, 8 to 16 and 16 to 20, and leaves a phase of 4.
    const double period = info.period();
    double total = 0;
    for (double d : info.dashes)
        total += d;
    double offset = info.phase >= 0 && info.phase < period ? info.phase : 0;
    QPointF c = from;
    double endOffset = offset;
    // A bound on the sections, so no rounding can keep the walk from its end.
    const double sections = std::fabs(majorOf(to, majorY) - majorOf(from, majorY)) / period + 2;
    for (double k = 0; k < sections; ++k) {
        const double step = period - offset;
        const double cMajor = majorOf(c, majorY);
        const double remMajor = majorOf(to, majorY) - cMajor;
        const double remMinor = majorOf(to, !majorY) - majorOf(c, !majorY);
        const double absMajor = std::fabs(remMajor);
        QPointF e;
        bool reached = false;
        if (step >= absMajor) {
            e = to;
            endOffset = period - (step - absMajor);
            reached = true;
        } else {
            const double eMajor = cMajor + (remMajor < 0 ? -step : step);
            // absMajor is above step here, so it is not zero. Aiming at the line's end again from
            // each section start keeps the rounding of the minor coordinate from adding up.
            const double eMinor = majorOf(c, !majorY) + roundHalfAway(remMinor * step / absMajor);
            e = majorY ? QPointF(eMinor, eMajor) : QPointF(eMajor, eMinor);
            endOffset = period;
        }
        const bool stop = dashSection(info.dashes, total, from, e, offset, endOffset, out);
        if (stop || reached)
            break;
        c = e;
        offset = 0;
    }
    info.phase = endOffset;
    from = to;
}

} // namespace

void LinePatInfo::clear()
{
    pattern = 0;
    phase = 0;
    resolution = 72;
    patUnit = 1.0;
    dashes.clear();
    pen = QPen();
}

// Starts a new line style: the phase begins at 0 and the dashes are left empty for the caller to
// fill.
void LinePatInfo::setValue(int style, double res)
{
    phase = 0;
    pattern = style;
    resolution = res;
    patUnit = 1.0;
    dashes.clear();
    pen = QPen();
}

void LinePatInfo::setPatUnit(double unit)
{
    patUnit = std::fabs(unit) <= Negligible || !std::isfinite(unit) ? 1.0 : unit;
}

// A width that is zero or not finite counts as 1, so the division holds. A resolution of 144 and a
// width of 2 give 144 / 72 / 2 = 1.
void LinePatInfo::calcPatUnit(double width)
{
    const double w = std::fabs(width) <= Negligible || !std::isfinite(width) ? 1.0 : width;
    const double unit = (resolution / 72.0) / w;
    patUnit = std::fabs(unit) <= Negligible || !std::isfinite(unit) ? 1.0 : unit;
}

// Liang-Barsky clipping: t0 and t1 are the fractions of a to b where the line enters and leaves r.
// From (-10, 5) to (30, 5) against x from 0 to 20 and y from 0 to 10 they become 0.25 and 0.75.
// They have no meaning when the result is false.
bool clipSegmentToRect(const QPointF &a, const QPointF &b, const QRectF &r, double &t0, double &t1)
{
    if (!finitePoint(a) || !finitePoint(b))
        return false;
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the line is either wholly beyond it or not limited by it, and
        // dividing by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    return t0 <= t1;
}

bool clipSegmentEnds(const QPointF &a, const QPointF &b, const QRectF &r, QPointF &p0, QPointF &p1)
{
    double t0 = 0;
    double t1 = 1;
    if (!clipSegmentToRect(a, b, r, t0, t1))
        return false;
    auto held = [&r](const QPointF &p) {
        return QPointF(std::max(r.left(), std::min(r.right(), p.x())), std::max(r.top(), std::min(r.bottom(), p.y())));
    };
    // An end that needs no clipping is passed on exactly; a computed one is held on the rectangle
    // against rounding.
    p0 = t0 > 0 ? held(a + (b - a) * t0) : a;
    p1 = t1 < 1 ? held(a + (b - a) * t1) : b;
    return finitePoint(p0) && finitePoint(p1);
}

// The area, in the painter's logical coordinates, outside which dashes need not be generated.
// Without a painter, a device or an invertible transform there is no limit to derive, so a
// practically endless rectangle is returned.
QRectF mpDashWalkBounds(QPainter *painter, double period, double penWidth)
{
    const double huge = 1e300;
    QPaintDevice *device = painter ? painter->device() : nullptr;
    if (device == nullptr)
        return QRectF(-huge, -huge, 2 * huge, 2 * huge);
    // Lets in lines whose centre lies just off the device while their stroke still reaches it.
    const double margin = (std::isfinite(period) ? period : 0) + (std::isfinite(penWidth) ? penWidth : 0) + 4;
    if (device->devType() == QInternal::Picture) {
        // A recorded picture is as large as what it holds so far: its size
        // bounds nothing, only its clip does.
        if (!painter->hasClipping())
            return QRectF(-huge, -huge, 2 * huge, 2 * huge);
        return painter->clipBoundingRect().adjusted(-margin, -margin, margin, margin);
    }
    bool invertible = false;
    const QTransform inverse = painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return QRectF(-huge, -huge, 2 * huge, 2 * huge);
    const QRectF bounds = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    return bounds.adjusted(-margin, -margin, margin, margin);
}

void mpDashLineInto(LinePatInfo &info, QPointF &from, const QPointF &to, const QRectF &bounds, QVector<QLineF> &out)
{
    // A segment without length changes neither from nor the phase.
    if (sameCoordinate(from.x(), to.x()) && sameCoordinate(from.y(), to.y()))
        return;
    if (!finitePoint(from) || !finitePoint(to) || info.pattern == 8) {
        from = to;
        return;
    }
    const double period = info.period();
    // The negated comparison also sends a NaN period to the solid branch. That branch leaves the
    // phase alone, and a style other than 0 without dashes draws nothing.
    if (info.pattern == 0 || !(period >= ShortestPeriod) || !std::isfinite(period)) {
        if (info.pattern != 0 && info.dashes.isEmpty()) {
            from = to;
            return;
        }
        QPointF a;
        QPointF b;
        if (clipSegmentEnds(from, to, bounds, a, b))
            out.append(QLineF(a, b));
        from = to;
        return;
    }
    const QPointF start = from;
    const QPointF delta = to - start;
    // Ends near the largest doubles can be farther apart than a double holds.
    if (!finitePoint(delta)) {
        from = to;
        return;
    }
    const bool majorY = std::fabs(delta.x()) <= std::fabs(delta.y());
    // The common case, a segment near the device, needs no clipping.
    const bool startInside = bounds.contains(start);
    const bool endInside = bounds.contains(to);
    if (startInside && endInside) {
        walkDashes(info, from, to, majorY, out);
        return;
    }
    double t0 = 0;
    double t1 = 1;
    // Across spans far beyond the bounds the crossings lose their precision
    // (a parameter can round to an end that lies far outside); they are held
    // on the bounds, so the walk never leaves them.
    auto held = [&bounds](const QPointF &p) {
        return QPointF(std::max(bounds.left(), std::min(bounds.right(), p.x())),
                       std::max(bounds.top(), std::min(bounds.bottom(), p.y())));
    };
    if (!clipSegmentToRect(start, to, bounds, t0, t1)) {
        // A segment wholly outside still uses up pattern: with a period of 8, a length of 20 along
        // the major axis takes the phase from 0 to 4, so the next visible segment continues
        // correctly.
        info.phase = advancePhase(info.phase, std::fabs(majorOf(delta, majorY)), period);
        from = to;
        return;
    }
    if (!startInside) {
        const QPointF entry = held(start + delta * t0);
        // The hidden stretch before the entry is skipped in one step instead of being walked
        // period by period; the stretch after the exit is treated the same way below.
        info.phase = advancePhase(info.phase, std::fabs(majorOf(entry - start, majorY)), period);
        from = entry;
    }
    const QPointF exit = endInside ? to : held(start + delta * t1);
    walkDashes(info, from, exit, majorY, out);
    if (!endInside) {
        info.phase = advancePhase(info.phase, std::fabs(majorOf(to - exit, majorY)), period);
        from = to;
    }
}

namespace
{
// A solid line (style 0) is placed as any line is; dashes as dashes.
void drawDashes(QPainter *painter, QVector<QLineF> &lines, bool dashed)
{
    if (!painter || lines.isEmpty())
        return;
    // A true result means the dashes are already painted, so the ordinary stroke must not follow.
    if (dashed && fillDashesAsScreenPixels(*painter, painter->pen(), lines.constData(), lines.size()))
        return;
    // Moves the lines in place, so the stroke below uses the placed coordinates.
    placeLinesOnScreenPixels(*painter, painter->pen(), lines.data(), lines.size());
    if (strokesAsPatternFill(*painter, painter->pen()))
        strokePatterned(*painter, linesPath(lines.constData(), lines.size()), painter->pen());
    else
        painter->drawLines(lines.constData(), lines.size());
}
} // namespace

// Leaves from at to, ready for the next segment. Without a painter the phase and from still
// advance, but nothing is drawn.
void mpDrawDashLine(QPainter *painter, LinePatInfo &info, QPointF &from, const QPointF &to)
{
    QVector<QLineF> lines;
    const double width = painter ? painter->pen().widthF() : 0;
    mpDashLineInto(info, from, to, mpDashWalkBounds(painter, info.period(), width), lines);
    drawDashes(painter, lines, info.pattern != 0);
}

// For a single line: the pattern starts at phase 0, and the advanced phase and start point are
// dropped afterwards.
void mpDrawStyledLine(QPainter *painter, int style, double resolution, const QPointF &from, const QPointF &to)
{
    if (!painter)
        return;
    LinePatInfo info;
    info.setValue(style, resolution);
    info.pen = painter->pen();
    info.calcPatUnit(1.0);
    if (style != 0)
        info.dashes = getLinePattern(style, resolution, 1.0);
    QPointF start = from;
    mpDrawDashLine(painter, info, start, to);
}

// Draws one period section from pen to (endX, endY) and moves pen there. It returns true, with pen
// unmoved and nothing drawn, when startOffset lies beyond endOffset.
bool mpDrawDashLineSection(QPainter *painter, const QVector<double> &dashes, QPointF &pen, double startX,
                           double startY, double &endX, double &endY, double startOffset, double endOffset)
{
    Q_UNUSED(startX)
    Q_UNUSED(startY)
    double total = 0;
    for (double d : dashes)
        total += d;
    QVector<QLineF> lines;
    const bool stop = dashSection(dashes, total, pen, QPointF(endX, endY), startOffset, endOffset, lines);
    drawDashes(painter, lines, true);
    return stop;
}
