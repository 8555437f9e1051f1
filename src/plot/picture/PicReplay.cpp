// The replay of a recorded picture onto a painter.

#include "plot/picture/PlotPic.h"
#include "plot/picture/PlotSymbols.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/DefaultColors.h"
#include "core/FillPatterns.h"
#include "core/PictureWriters.h"
#include "plot/settings/PlotSettings.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#include <emmintrin.h>
#define MP_PAIR_MAPPING 1
#endif

namespace
{

const double Negligible = 1e-12;

double loadDouble(const char *at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

short loadShort(const char *at)
{
    return qFromLittleEndian<qint16>(at);
}

double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// QRectF::contains, inline: it runs twice for every clipped line.
inline bool rectContains(const QRectF &r, const QPointF &p)
{
    double left = r.x(), right = r.x();
    if (r.width() < 0)
        left += r.width();
    else
        right += r.width();
    if (left == right || p.x() < left || p.x() > right)
        return false;
    double top = r.y(), bottom = r.y();
    if (r.height() < 0)
        top += r.height();
    else
        bottom += r.height();
    return top != bottom && !(p.y() < top || p.y() > bottom);
}

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

#ifdef MP_PAIR_MAPPING
// floor(h + 0.5) in both lanes, exactly as std::floor gives it; false when a
// lane lies outside the 32-bit range the conversion takes, or is not a number.
inline bool roundPairHalfUp(__m128d v, __m128d &out)
{
    const __m128d h = _mm_add_pd(v, _mm_set1_pd(0.5));
    const __m128d inRange =
        _mm_and_pd(_mm_cmplt_pd(h, _mm_set1_pd(2147483647.0)), _mm_cmpgt_pd(h, _mm_set1_pd(-2147483647.0)));
    const __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(h));
    // Truncation goes up for negatives; a whole number stays.
    out = _mm_sub_pd(t, _mm_and_pd(_mm_cmpgt_pd(t, h), _mm_set1_pd(1.0)));
    return _mm_movemask_pd(inRange) == 3;
}
#endif

// The save slot of GetPen and SetPen.
struct PenSlot {
    QPen pen;
    QBrush background;
    int pattern = -2;
    QColor fore = Qt::black;
    QColor back = Qt::white;
};

} // namespace

// One replay: the call's own state beside the picture's replay fields.
class PicReplay
{
public:
    PicReplay(PlotPic &pic, QPainter *painter, const PlotSettings &settings, const QRectF &target, double resolution)
        : pic(pic), painter(painter), settings(settings), target(target), resolution(resolution),
          pendingLines(pic.replayLines)
    {
        const double margin = 2 * std::max(std::fabs(target.width()), std::fabs(target.height())) + 4096;
        bounds = target.normalized().adjusted(-margin, -margin, margin, margin);
        shapeBounds = target.normalized().adjusted(-16 * margin, -16 * margin, 16 * margin, 16 * margin);
        boundsLeft = bounds.left();
        boundsRight = bounds.right();
        boundsTop = bounds.top();
        boundsBottom = bounds.bottom();
        area = paintedArea(painter);
    }

    bool run();

private:
    QColor paletteColor(int index, MP::ColorDefs fallback) const { return getColor(pic.palette, index, fallback); }
    // The frame's extents are tested once, at the frame command.
    double mapX(double x) const
    {
        return flatX ? 0 : roundHalfUp((x - frame.x()) * target.width() / frame.width() + target.x());
    }
    double mapY(double y) const
    {
        return flatY ? 0 : roundHalfUp((y - frame.y()) * target.height() / frame.height() + target.y());
    }
    void setFrame(const QRectF &r)
    {
        frame = r;
        flatX = std::fabs(frame.width()) <= Negligible;
        flatY = std::fabs(frame.height()) <= Negligible;
#ifdef MP_PAIR_MAPPING
        pairMapping = !flatX && !flatY;
        pairOrigin = _mm_set_pd(frame.y(), frame.x());
        pairScale = _mm_set_pd(target.height(), target.width());
        pairExtent = _mm_set_pd(frame.height(), frame.width());
        pairOffset = _mm_set_pd(target.y(), target.x());
#endif
    }
    bool inBounds(const QPointF &p) const
    {
        return p.x() >= boundsLeft && p.x() <= boundsRight && p.y() >= boundsTop && p.y() <= boundsBottom;
    }
    QPointF mapPoint(const QPointF &p) const { return QPointF(mapX(p.x()), mapY(p.y())); }
    // The stored point at `at` mapped; false when it is not finite. Both
    // coordinates go through the same steps in one pair of lanes.
    bool mapStoredPoint(const char *at, QPointF &q) const
    {
#ifdef MP_PAIR_MAPPING
        if (pairMapping) {
            __m128d r;
            const __m128d v = _mm_add_pd(
                _mm_div_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(reinterpret_cast<const double *>(at)), pairOrigin), pairScale),
                           pairExtent),
                pairOffset);
            if (roundPairHalfUp(v, r)) {
                _mm_storeu_pd(reinterpret_cast<double *>(&q), r);
                return true;
            }
        }
#endif
        q = QPointF(mapX(loadDouble(at)), mapY(loadDouble(at + 8)));
        return finite(q);
    }
    QRectF mapRect(const QRectF &r) const
    {
        const double l = mapX(r.x());
        const double t = mapY(r.y());
        const double rr = mapX(r.x() + r.width());
        const double b = mapY(r.y() + r.height());
        return QRectF(std::min(l, rr), std::min(t, b), std::fabs(rr - l), std::fabs(b - t));
    }

    void setPenColor(const QColor &color);
    void setPenNormal();
    void setAColor(short c);
    void setForeColor(const QColor &color);
    void setBackColor(const QColor &color);
    void backFromInterior();
    void backFromBackground();
    void setPenWidth(double w);
    QBrush eraseBrush(const QRectF &r) { return getVarFillPattern(3, pic.currentForeColor, pic.currentBackColor, resolution, r); }

    void flushLines();
    bool directLines(const QPen &pen) const;
    void drawPending();
    void solidLine(const QPointF &from, const QPointF &to);
    void dashLineTo(const QPointF &p);
    void clippedLineTo(const QPointF &p);
    void circleClippedLineTo(const QPointF &p);
    void fillRect(const QRectF &r, const QBrush &brush);
    void fillPolygon(QVector<QPointF> points, const QBrush &brush);
    bool readMappedPolygon(const char *at, QVector<QPointF> &points, bool &inside) const;
    void framePolygon(const QVector<QPointF> &points, bool inside);
    bool shapeFits(const QRectF &r) const { return shapeBounds.contains(r); }
    // Whether a shape with this bounding box, stroked with the painter's pen,
    // lies wholly outside the part a partial repaint may change.
    bool missesArea(const QRectF &box, double penWidth) const
    {
        if (area.isNull())
            return false;
        const double reach = std::max(1.0, penWidth) + 2;
        return box.right() + reach < area.left() || box.left() - reach > area.right() ||
               box.bottom() + reach < area.top() || box.top() - reach > area.bottom();
    }
    void leaveOutUnseenLines(double penWidth);
    bool skipChunk(const PlotPic::LineChunk &c);
    bool vectorRuns(const QPen &pen) const;
    void drawRuns();
    void clipToAxis(QRectF &r) const;
    void specialFillRect(QRectF r, short variable);

    PlotPic &pic;
    QPainter *painter;
    const PlotSettings &settings;
    QRectF target;
    double resolution;
    QRectF bounds;
    QRectF shapeBounds;
    QRectF area;

    QRectF frame;
    bool flatX = true;
    bool flatY = true;
#ifdef MP_PAIR_MAPPING
    bool pairMapping = false;
    __m128d pairOrigin = _mm_setzero_pd();
    __m128d pairScale = _mm_setzero_pd();
    __m128d pairExtent = _mm_setzero_pd();
    __m128d pairOffset = _mm_setzero_pd();
#endif
    double boundsLeft;
    double boundsRight;
    double boundsTop;
    double boundsBottom;
    QRectF clipState;
    QRectF savedClip;
    double savedPhase = 0;
    PenSlot slot;

    // Line commands are gathered and drawn together, each batch in one pen:
    // the painter's for solid lines, the dash state's for dashed ones. The
    // buffers belong to the picture and keep their room between replays.
    enum Batch { NoBatch, SolidBatch, DashBatch };
    Batch batch = NoBatch;
    QVector<QLineF> &pendingLines;
    QRectF dashBounds;
    bool dashBoundsSet = false;
};

// ---------------------------------------------------------------- pens and colours

void PicReplay::setPenColor(const QColor &color)
{
    QPen pen = painter->pen();
    QBrush brush = pen.brush();
    if (brush.style() == Qt::NoBrush)
        brush = QBrush(color);
    else
        brush.setColor(color);
    pen.setBrush(brush);
    painter->setPen(pen);
}

void PicReplay::setPenNormal()
{
    QPen pen = pic.normalPen;
    pen.setColor(painter->pen().color());
    painter->setPen(pen);
    pic.currentPenPattern = -2;
}

void PicReplay::setForeColor(const QColor &color)
{
    setPenColor(color);
    pic.currentForeColor = color;
}

void PicReplay::setAColor(short c)
{
    setForeColor(paletteColor(c, MP::BlackColor));
    setBackColor(Qt::white);
}

void PicReplay::setBackColor(const QColor &color)
{
    pic.currentBackColor = color;
    painter->setBackground(QBrush(color));
}

void PicReplay::backFromInterior()
{
    int index = settings.generalOptions.interiorColor;
    if (index == -1)
        index = settings.generalOptions.backgroundColor;
    if (index == -1)
        index = 0;
    setBackColor(paletteColor(index, MP::WhiteColor));
}

void PicReplay::backFromBackground()
{
    const int index = settings.generalOptions.backgroundColor;
    setBackColor(paletteColor(index == -1 ? 0 : index, MP::WhiteColor));
}

void PicReplay::setPenWidth(double w)
{
    // A pen wider than twice the target covers it whole; a wider one from a
    // damaged picture would only make every stroke crawl.
    const double widest = 2 * std::max(std::fabs(target.width()), std::fabs(target.height())) + 2;
    const double width = std::min(roundHalfUp(w), std::min(widest, 8192.0));
    QPen pen = painter->pen();
    pen.setWidthF(std::isfinite(width) ? width : 1.0);
    painter->setPen(pen);
}

// ---------------------------------------------------------------- lines

// Whether a batch in this pen may be drawn as one call without Qt's emulation
// of the opaque background. Qt strokes lines in that mode in paths of 16 lines
// each; on a raster device a thin solid pen with capped ends draws the same
// pixels line by line, except that a line of no length is a dot there and
// nothing in a path. Such lines are left out, so the pixels stay the same.
bool PicReplay::directLines(const QPen &pen) const
{
    const QPaintEngine *engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !painter->testRenderHint(QPainter::Antialiasing) &&
           pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.capStyle() != Qt::FlatCap &&
           pen.widthF() <= 1 && painter->transform().type() <= QTransform::TxTranslate;
}

// Each line of a batch is its own stroke, so lines that cannot reach the
// repainted part change nothing there.
void PicReplay::leaveOutUnseenLines(double penWidth)
{
    if (area.isNull())
        return;
    QLineF *lines = pendingLines.data();
    const int n = pendingLines.size();
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const QLineF &l = lines[i];
        const QRectF box(QPointF(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                         QPointF(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
        if (!missesArea(box, penWidth))
            lines[kept++] = l;
    }
    pendingLines.resize(kept);
}

// A run whose lines all miss the repainted part leaves only its last point
// and its batch behind, as its replay would.
bool PicReplay::skipChunk(const PlotPic::LineChunk &c)
{
    const int pattern = pic.linePat.pattern;
    // A dash pattern carries its phase from line to line.
    if (c.styled && pattern != 0 && pattern != 8)
        return false;
    const bool solid = c.lines || (c.styled && pattern == 0);
    const double l = mapX(c.left);
    const double r = mapX(c.right);
    const double t = mapY(c.top);
    const double b = mapY(c.bottom);
    QRectF box(QPointF(std::min({l, r, pic.penPos.x()}), std::min({t, b, pic.penPos.y()})),
               QPointF(std::max({l, r, pic.penPos.x()}), std::max({t, b, pic.penPos.y()})));
    if (!finite(box) || (solid && !missesArea(box, painter->pen().widthF())))
        return false;
    QPointF last;
    if (!mapStoredPoint(pic.picBytes.constData() + c.lastPoint + 1, last))
        return false;
    if (solid && batch != SolidBatch) {
        flushLines();
        batch = SolidBatch;
    }
    pic.penPos = last;
    return true;
}

void PicReplay::drawPending()
{
    if (pendingLines.isEmpty())
        return;
    QPen saved;
    if (batch == DashBatch) {
        saved = painter->pen();
        painter->setPen(pic.linePat.pen);
    }
    leaveOutUnseenLines(painter->pen().widthF());
    if (pendingLines.isEmpty()) {
        if (batch == DashBatch)
            painter->setPen(saved);
        return;
    }
    const QPen &pen = painter->pen();
    if (batch == DashBatch &&
        fillDashesAsScreenPixels(*painter, pen, pendingLines.constData(), pendingLines.size())) {
        painter->setPen(saved);
        pendingLines.clear();
        return;
    }
    placeLinesOnScreenPixels(*painter, pen, pendingLines.data(), pendingLines.size());
    if (strokesAsPatternFill(*painter, pen)) {
        strokePatterned(*painter, linesPath(pendingLines.constData(), pendingLines.size()), pen);
        if (batch == DashBatch)
            painter->setPen(saved);
        pendingLines.clear();
        return;
    }
    // Antialiased pieces are drawn one by one: where they overlap, one call
    // would blend them differently. So are thin flat-capped ones: within one
    // call Qt leaves out a pixel where one piece starts on the last one's end.
    if (vectorRuns(pen)) {
        drawRuns();
    } else if (painter->testRenderHint(QPainter::Antialiasing) ||
               (pen.capStyle() == Qt::FlatCap && pen.widthF() <= 1)) {
        for (const QLineF &l : qAsConst(pendingLines))
            painter->drawLines(&l, 1);
    } else if (directLines(pen)) {
        QLineF *lines = pendingLines.data();
        const int n = pendingLines.size();
        int kept = 0;
        bool nearlyPoints = false;
        for (int i = 0; i < n; ++i) {
            const QLineF &l = lines[i];
            if (l.x1() == l.x2() && l.y1() == l.y2())
                continue;
            // Qt's own test for a dot is fuzzy; such a line keeps the path.
            nearlyPoints |= l.p1() == l.p2();
            lines[kept++] = l;
        }
        const Qt::BGMode mode = painter->backgroundMode();
        if (!nearlyPoints)
            painter->setBackgroundMode(Qt::TransparentMode);
        painter->drawLines(lines, kept);
        painter->setBackgroundMode(mode);
    } else {
        painter->drawLines(pendingLines.constData(), pendingLines.size());
    }
    if (batch == DashBatch)
        painter->setPen(saved);
    pendingLines.clear();
}

// A printer or PDF file rasterises the lines itself. With a pen no wider
// than a device dot a join and two caps cover the same dot, so connected
// lines may go as one polyline: a much smaller file, written much faster.
// A recorded picture keeps one command for every line it is given, which
// makes recording, saving and playing it crawl; it gets the lines of a batch
// as one path instead. Played back on a raster device a path of separate
// lines, unlike a polyline, gives the pixels of the lines one by one. Played
// back antialiased, one stroke would blend its overlaps differently, and
// thin flat-capped lines in one path leave out pixels where they meet.
bool PicReplay::vectorRuns(const QPen &pen) const
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine)
        return false;
    const QPaintEngine::Type type = engine->type();
    const bool vector = type == QPaintEngine::Pdf || type == QPaintEngine::PostScript ||
                        type == QPaintEngine::Windows || type == QPaintEngine::CoreGraphics ||
                        (type == QPaintEngine::Picture && !painter->testRenderHint(QPainter::Antialiasing) &&
                         pen.capStyle() != Qt::FlatCap);
    return vector && pen.style() == Qt::SolidLine && pen.widthF() <= 1 &&
           painter->transform().type() <= QTransform::TxTranslate;
}

void PicReplay::drawRuns()
{
    if (painter->paintEngine()->type() == QPaintEngine::Picture) {
        QPainterPath path;
        path.reserve(2 * pendingLines.size());
        for (const QLineF &l : qAsConst(pendingLines)) {
            path.moveTo(l.p1());
            path.lineTo(l.p2());
        }
        // Lines fill nothing, whatever brush a filled shape left behind.
        const QBrush brush = painter->brush();
        if (brush.style() != Qt::NoBrush)
            painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        if (brush.style() != Qt::NoBrush)
            painter->setBrush(brush);
        return;
    }
    QVector<QPointF> &run = pic.replayPoints;
    const QLineF *lines = pendingLines.constData();
    const int n = pendingLines.size();
    for (int i = 0; i < n;) {
        run.clear();
        run.append(lines[i].p1());
        run.append(lines[i].p2());
        int j = i + 1;
        for (; j < n && lines[j].p1() == lines[j - 1].p2(); ++j) {
            if (lines[j].p2() != run.last())
                run.append(lines[j].p2());
        }
        painter->drawPolyline(run.constData(), run.size());
        i = j;
    }
}

void PicReplay::flushLines()
{
    drawPending();
    batch = NoBatch;
}

void PicReplay::solidLine(const QPointF &from, const QPointF &to)
{
    if (batch != SolidBatch) {
        flushLines();
        batch = SolidBatch;
    }
    if (inBounds(from) && inBounds(to)) {
        pendingLines.append(QLineF(from, to));
    } else {
        QPointF a;
        QPointF b;
        if (clipSegmentEnds(from, to, bounds, a, b))
            pendingLines.append(QLineF(a, b));
    }
    if (pendingLines.size() >= 8192)
        drawPending();
}

void PicReplay::dashLineTo(const QPointF &p)
{
    LinePatInfo &info = pic.linePat;
    if (info.pattern == 8) {
        pic.penPos = p;
        return;
    }
    if (info.pattern == 0) {
        solidLine(pic.penPos, p);
        pic.penPos = p;
        return;
    }
    if (batch != DashBatch) {
        flushLines();
        batch = DashBatch;
        dashBoundsSet = false;
    }
    if (info.dashes.isEmpty()) {
        QPen pen = painter->pen();
        const bool dotted = info.pattern == -1 || info.pattern == -2;
        pen.setCapStyle(dotted ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(dotted ? Qt::MiterJoin : Qt::BevelJoin);
        info.pen = pen;
        double unit = 1.0;
        info.dashes = getLinePatternAndPatUnit(info.pattern, unit, info.resolution, 1.0);
        info.patUnit = std::fabs(unit) <= Negligible ? 1.0 : unit;
        dashBoundsSet = false;
    }
    // The pen and period hold until the next style command, which ends the batch.
    if (!dashBoundsSet) {
        dashBounds = mpDashWalkBounds(painter, info.period(), info.pen.widthF());
        dashBoundsSet = true;
    }
    mpDashLineInto(info, pic.penPos, p, dashBounds, pendingLines);
    pic.penPos = p;
    if (pendingLines.size() >= 8192)
        drawPending();
}

void PicReplay::clippedLineTo(const QPointF &p)
{
    const QRectF l = pic.lineClipRect;
    const QPointF s = pic.penPos;
    if (rectContains(l, s) && rectContains(l, p)) {
        dashLineTo(p);
        return;
    }
    // The recorded rectangle itself: the stored one is a unit larger.
    const QRectF edges(l.x(), l.y(), l.width() - 1, l.height() - 1);
    // Both ends beyond one side: the clip below would keep nothing (its
    // parameter on that side rounds to at least 1, or to at most 0, so no
    // part is left with t1 > t0), at a fraction of the cost. A zoomed curve
    // has many such lines just outside its frame.
    if ((s.x() < edges.left() && p.x() < edges.left()) || (s.x() > edges.right() && p.x() > edges.right()) ||
        (s.y() < edges.top() && p.y() < edges.top()) || (s.y() > edges.bottom() && p.y() > edges.bottom())) {
        pic.penPos = p;
        return;
    }
    double t0 = 0;
    double t1 = 1;
    if (edges.width() >= 0 && edges.height() >= 0 && clipSegmentToRect(s, p, edges, t0, t1) && t1 > t0) {
        const QPointF d = p - s;
        pic.penPos = s + d * t0;
        dashLineTo(t1 < 1 ? s + d * t1 : p);
    }
    pic.penPos = p;
}

void PicReplay::circleClippedLineTo(const QPointF &p)
{
    const QRectF l = pic.lineClipRect;
    const QPointF s = pic.penPos;
    const double a = l.width() / 2;
    const double b = l.height() / 2;
    const bool circle = std::min(std::fabs(l.width()), std::fabs(l.height())) >= std::fabs(l.width() - l.height()) * 1e12;
    const QPointF centre = circle ? QPointF(l.x() + a, l.y() + a) : l.center();
    const double bb = circle ? a : b;
    auto inside = [&](const QPointF &q) {
        if (!l.contains(q) || a <= 0 || bb <= 0)
            return false;
        const double u = (q.x() - centre.x()) / a;
        const double v = (q.y() - centre.y()) / bb;
        return u * u + v * v <= 1;
    };
    const bool startIn = inside(s);
    const bool endIn = inside(p);
    if (startIn && endIn) {
        dashLineTo(p);
        return;
    }
    // Crossings of the segment with the ellipse as parameters along it.
    const QPointF d = p - s;
    const double ux = d.x() / a;
    const double uy = d.y() / bb;
    const double wx = (s.x() - centre.x()) / a;
    const double wy = (s.y() - centre.y()) / bb;
    const double qa = ux * ux + uy * uy;
    const double qb = 2 * (ux * wx + uy * wy);
    const double qc = wx * wx + wy * wy - 1;
    const double disc = qb * qb - 4 * qa * qc;
    if (a > 0 && bb > 0 && qa > 0 && disc > 0 && std::isfinite(disc)) {
        const double root = std::sqrt(disc);
        const double tIn = std::max(0.0, (-qb - root) / (2 * qa));
        const double tOut = std::min(1.0, (-qb + root) / (2 * qa));
        if (tIn < tOut) {
            pic.penPos = s + d * tIn;
            dashLineTo(tOut < 1 ? s + d * tOut : p);
        }
    }
    pic.penPos = p;
}

// ---------------------------------------------------------------- fills

void PicReplay::fillRect(const QRectF &r, const QBrush &brush)
{
    const QRectF shown = r.intersected(bounds);
    if (shown.width() > 0 && shown.height() > 0)
        fillPatterned(*painter, shown, brush);
}

// Sutherland-Hodgman against the replay bounds: what lies inside them is
// drawn as recorded, and no coordinate handed to the painter is out of range.
QVector<QPointF> clipPolygon(const QVector<QPointF> &in, const QRectF &r)
{
    QVector<QPointF> poly = in;
    for (int edge = 0; edge < 4 && !poly.isEmpty(); ++edge) {
        auto inside = [&](const QPointF &p) {
            switch (edge) {
            case 0: return p.x() >= r.left();
            case 1: return p.x() <= r.right();
            case 2: return p.y() >= r.top();
            default: return p.y() <= r.bottom();
            }
        };
        auto cross = [&](const QPointF &a, const QPointF &b) {
            const double v = edge == 0 ? r.left() : edge == 1 ? r.right() : edge == 2 ? r.top() : r.bottom();
            if (edge < 2) {
                const double t = (v - a.x()) / (b.x() - a.x());
                return QPointF(v, a.y() + (b.y() - a.y()) * t);
            }
            const double t = (v - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + (b.x() - a.x()) * t, v);
        };
        QVector<QPointF> out;
        out.reserve(poly.size() + 4);
        for (int i = 0; i < poly.size(); ++i) {
            const QPointF &cur = poly.at(i);
            const QPointF &prev = poly.at((i + poly.size() - 1) % poly.size());
            if (inside(cur)) {
                if (!inside(prev))
                    out.append(cross(prev, cur));
                out.append(cur);
            } else if (inside(prev)) {
                out.append(cross(prev, cur));
            }
        }
        poly.swap(out);
    }
    return poly;
}

void PicReplay::fillPolygon(QVector<QPointF> points, const QBrush &brushIn)
{
    Q_UNUSED(brushIn)
    if (points.isEmpty())
        return;
    QRectF box = QPolygonF(points).boundingRect();
    if (missesArea(box, 1))
        return;
    if (!bounds.contains(box)) {
        points = clipPolygon(points, bounds);
        if (points.isEmpty())
            return;
        box = QPolygonF(points).boundingRect();
    }
    Q_UNUSED(box)
    QPen pen;
    pen.setBrush(brushIn);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    // The pen's band round the fill lies on the pixels the screen covers, as
    // a frame does: between them the vector viewers shade the band's halves.
    fillPatterned(*painter, path, brushIn);
    strokeOnScreenPixels(*painter, pen, points.first(), [&] { drawPatterned(*painter, path, pen, QBrush()); });
}

// One pass over the recorded points: read, mapped, checked. False when a
// point is not finite; inside tells whether all lie within the bounds.
bool PicReplay::readMappedPolygon(const char *at, QVector<QPointF> &points, bool &inside) const
{
    const qint32 n = qFromLittleEndian<qint32>(at);
    points.resize(n > 0 ? n : 0);
    QPointF *out = points.data();
    const char *p = at + 4;
    bool ok = true;
    bool in = true;
    qint32 i = 0;
#ifdef MP_PAIR_MAPPING
    if (pairMapping) {
        const __m128d low = _mm_set_pd(boundsTop, boundsLeft);
        const __m128d high = _mm_set_pd(boundsBottom, boundsRight);
        __m128d allIn = _mm_cmpeq_pd(low, low);
        for (; i < n; ++i, p += 16) {
            __m128d r;
            const __m128d v = _mm_add_pd(
                _mm_div_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(reinterpret_cast<const double *>(p)), pairOrigin), pairScale),
                           pairExtent),
                pairOffset);
            // A point the lanes cannot round is left to the plain steps below.
            if (!roundPairHalfUp(v, r))
                break;
            _mm_storeu_pd(reinterpret_cast<double *>(out + i), r);
            allIn = _mm_and_pd(allIn, _mm_and_pd(_mm_cmpge_pd(r, low), _mm_cmple_pd(r, high)));
        }
        in = _mm_movemask_pd(allIn) == 3;
    }
#endif
    for (; i < n; ++i, p += 16) {
        const QPointF q(mapX(loadDouble(p)), mapY(loadDouble(p + 8)));
        out[i] = q;
        ok &= std::isfinite(q.x()) && std::isfinite(q.y());
        in &= inBounds(q);
    }
    inside = in;
    return ok;
}

void PicReplay::framePolygon(const QVector<QPointF> &points, bool inside)
{
    if (!area.isNull() && !points.isEmpty() &&
        missesArea(QPolygonF(points).boundingRect(), painter->pen().widthF()))
        return;
    if (points.size() < 2) {
        if (points.size() == 1 && inside)
            painter->drawPolyline(points.constData(), 1);
        return;
    }
    if (strokesAsPatternFill(*painter, painter->pen())) {
        QPainterPath path;
        if (inside) {
            path.addPolygon(QPolygonF(points));
        } else {
            for (int i = 1; i < points.size(); ++i) {
                QPointF a;
                QPointF b;
                if (clipSegmentEnds(points.at(i - 1), points.at(i), bounds, a, b)) {
                    path.moveTo(a);
                    path.lineTo(b);
                }
            }
        }
        // On the pixels the screen's line covers, as a frame rectangle is:
        // between them the vector viewers shade a column on each side.
        strokeOnScreenPixels(*painter, painter->pen(), points.first(),
                             [&] { strokePatterned(*painter, path, painter->pen()); });
        return;
    }
    if (inside) {
        painter->drawPolyline(points.constData(), points.size());
        return;
    }
    for (int i = 1; i < points.size(); ++i) {
        QPointF a;
        QPointF b;
        if (clipSegmentEnds(points.at(i - 1), points.at(i), bounds, a, b))
            painter->drawLine(a, b);
    }
}

// One axis of the clamp: position v and extent e against the clip's lv, le.
static void clampSpan(double &v, double &e, double lv, double le)
{
    if (v < lv) {
        e -= lv - v;
        v = lv;
    }
    if (v + e < lv)
        e = lv - v;
    if (v > lv + le) {
        e += v - (lv + le);
        v = lv + le;
    }
    if (v + e > lv + le)
        e = lv + le - v;
}

void PicReplay::clipToAxis(QRectF &r) const
{
    const QRectF l = pic.lineClipRect;
    double y = r.y();
    double h = r.height();
    clampSpan(y, h, l.y(), l.height());
    double x = r.x();
    double w = r.width();
    clampSpan(x, w, l.x(), l.width());
    r = QRectF(x, y, w, h);
}

void PicReplay::specialFillRect(QRectF r, short variable)
{
    const unsigned short v = (unsigned short)variable;
    if (v > 98 || v >= settings.variables.size())
        return;
    const VSettings &main = settings.variables.at(v).main;
    if (main.fillPattern > 21)
        return;
    const QColor fore = pic.currentForeColor;
    const QColor back = pic.currentBackColor;
    setForeColor(paletteColor(main.fillColor, MP::BlackColor));
    backFromInterior();
    if (r.width() > 0 && r.height() > 0)
        fillRect(r, pic.getFillPattern(main.fillPattern, resolution, r));
    pic.currentBackColor = back;
    setForeColor(fore);
    painter->setBackground(QBrush(back));
}

// ---------------------------------------------------------------- the command loop

bool PicReplay::run()
{
    pic.currentPenPattern = -2;
    pic.linePat.setValue(0, resolution);
    pic.currentForeColor = Qt::black;
    pic.currentBackColor = Qt::white;
    setPenNormal();
    setAColor(7);
    const Qt::BGMode mode = painter->backgroundMode();
    painter->setBackgroundMode(Qt::OpaqueMode);

    const char *bytes = pic.picBytes.constData();
    const qint64 length = pic.recordedLength();
    bool stopped = false;
    // The polygon buffer of the replay keeps its room from one replay to the next.
    QVector<QPointF> &points = pic.replayPoints;
    const QVector<PlotPic::LineChunk> *chunks = area.isNull() ? nullptr : &pic.lineChunks();
    int nextChunk = 0;
    for (qint64 pos = 0; pos < length;) {
        if (chunks && nextChunk < chunks->size() && chunks->at(nextChunk).start <= pos) {
            const PlotPic::LineChunk &c = chunks->at(nextChunk++);
            if (c.start == pos && skipChunk(c)) {
                pos = c.end;
                continue;
            }
        }
        const unsigned char opcode = (unsigned char)bytes[pos];
        if (opcode > PlotPic::LastOpcode) {
            stopped = true;
            break;
        }
        // The commands of a plotted curve, taken without the general decoding.
        if (opcode == PlotPic::L_off || opcode == PlotPic::LineTo || opcode == PlotPic::ClipL_off) {
            if (length - pos < 17) {
                stopped = true;
                break;
            }
            QPointF point;
            const bool drawn = mapStoredPoint(bytes + pos + 1, point);
            pos += 17;
            if (drawn && opcode == PlotPic::ClipL_off) {
                clippedLineTo(point);
            } else if (drawn && opcode == PlotPic::L_off) {
                dashLineTo(point);
            } else if (drawn) {
                solidLine(pic.penPos, point);
                pic.penPos = point;
            }
            continue;
        }
        const qint64 n = PlotPic::commandLength(bytes, length, pos);
        if (n < 0) {
            stopped = true; // operands cut short by the end of the picture
            break;
        }
        const char *at = bytes + pos + 1;
        pos += n;
        if (opcode != PlotPic::L_off && opcode != PlotPic::LineTo && opcode != PlotPic::MoveTo &&
            opcode != PlotPic::M_off && opcode != PlotPic::ClipL_off && opcode != PlotPic::CClipL_off)
            flushLines();

        const int fixed = PlotPic::operandBytes(opcode);
        QRectF rect;
        if (fixed >= 32) {
            PlotPic::ReadQRectF(at, rect);
            if (!finite(rect))
                continue;
            if (opcode != PlotPic::Frame)
                rect = mapRect(rect);
            if (opcode != PlotPic::Frame && !finite(rect))
                continue;
        }
        QPointF point;
        if (fixed == 16) {
            if (!mapStoredPoint(at, point))
                continue;
        }
        const short value = fixed >= 2 ? loadShort(at) : 0;
        switch (opcode) {
        case PlotPic::Frame:
            setFrame(rect);
            clipState = mapRect(frame);
            break;
        case PlotPic::MoveTo:
        case PlotPic::M_off: pic.penPos = point; break;
        case PlotPic::LineTo:
            solidLine(pic.penPos, point);
            pic.penPos = point;
            break;
        case PlotPic::PenSize: {
            const double sx = std::fabs(frame.width()) <= Negligible ? 1 : target.width() / frame.width();
            const double sy = std::fabs(frame.height()) <= Negligible ? 1 : target.height() / frame.height();
            const double w = std::max(1.0, loadShort(at) * sx);
            const double h = std::max(1.0, loadShort(at + 2) * sy);
            setPenWidth((w + h) / 2);
            break;
        }
        case PlotPic::PenPat: {
            QPen pen = painter->pen();
            pen.setBrush(pic.getFillPattern(value, resolution, QRectF()));
            painter->setPen(pen);
            pic.currentPenPattern = value;
            break;
        }
        case PlotPic::PenNormal: setPenNormal(); break;
        case PlotPic::ForeColor: setForeColor(paletteColor(value, MP::BlackColor)); break;
        case PlotPic::BackColor: setBackColor(paletteColor(value, MP::WhiteColor)); break;
        case PlotPic::FrameRect:
            if (shapeFits(rect)) {
                strokeOnScreenPixels(*painter, painter->pen(), rect.topLeft(), [&] {
                    if (strokesAsPatternFill(*painter, painter->pen())) {
                        QPainterPath path;
                        path.addRect(rect);
                        strokePatterned(*painter, path, painter->pen());
                    } else {
                        painter->drawRects(&rect, 1);
                    }
                });
            }
            break;
        case PlotPic::PaintRect: fillRect(rect, pic.getFillPattern(pic.currentPenPattern, resolution, rect)); break;
        case PlotPic::EraseRect: fillRect(rect, eraseBrush(rect)); break;
        case PlotPic::FillRect: fillRect(rect, pic.getFillPattern(loadShort(at + 32), resolution, rect)); break;
        case PlotPic::FramePoly:
        case PlotPic::PaintPoly:
        case PlotPic::ErasePoly:
        case PlotPic::FillPoly: {
            bool inside = true;
            if (!readMappedPolygon(at, points, inside))
                break;
            if (opcode == PlotPic::FramePoly) {
                framePolygon(points, inside);
                break;
            }
            const QRectF box = QPolygonF(points).boundingRect();
            const QBrush brush = opcode == PlotPic::PaintPoly ? pic.getFillPattern(pic.currentPenPattern, resolution, box)
                                 : opcode == PlotPic::ErasePoly
                                     ? eraseBrush(box)
                                     : pic.getFillPattern(loadShort(at + 4 + 16 * qint64(points.size())), resolution, box);
            fillPolygon(points, brush);
            break;
        }
        case PlotPic::L_off: dashLineTo(point); break;
        case PlotPic::ClipL_off: clippedLineTo(point); break;
        case PlotPic::CClipL_off: circleClippedLineTo(point); break;
        case PlotPic::LinePat:
        case PlotPic::ALinePat: pic.linePat.setValue(value, resolution); break;
        case PlotPic::GetPen:
            slot.pen = painter->pen();
            slot.background = painter->background();
            slot.pattern = pic.currentPenPattern;
            slot.fore = pic.currentForeColor;
            slot.back = pic.currentBackColor;
            break;
        case PlotPic::SetPen:
            painter->setPen(slot.pen);
            painter->setBackground(slot.background);
            pic.currentPenPattern = slot.pattern;
            pic.currentForeColor = slot.fore;
            pic.currentBackColor = slot.back;
            break;
        case PlotPic::PenSet: setPenWidth(getScaledPenSet(value > 0 ? value : 100, loadShort(at + 2), resolution)); break;
        case PlotPic::f_rect:
            clipToAxis(rect);
            specialFillRect(rect, loadShort(at + 32));
            break;
        case PlotPic::AColor: setAColor(value); break;
        case PlotPic::BColor: backFromInterior(); break;
        case PlotPic::BColor2: backFromBackground(); break;
        case PlotPic::SavePatOffset: savedPhase = pic.linePat.phase; break;
        case PlotPic::RestorePatOffset: pic.linePat.phase = savedPhase; break;
        case PlotPic::FrameOval:
            if (!shapeFits(rect))
                break;
            if (strokesAsPatternFill(*painter, painter->pen())) {
                QPainterPath path;
                path.addEllipse(rect);
                strokePatterned(*painter, path, painter->pen());
            } else {
                painter->drawEllipse(rect);
            }
            break;
        case PlotPic::PaintOval:
        case PlotPic::EraseOval:
        case PlotPic::FillOval: {
            if (!shapeFits(rect))
                break;
            QPainterPath path;
            path.addEllipse(rect);
            fillPatterned(*painter, path, opcode == PlotPic::PaintOval ? pic.getFillPattern(pic.currentPenPattern, resolution, rect)
                                    : opcode == PlotPic::EraseOval ? eraseBrush(rect)
                                                                   : pic.getFillPattern(loadShort(at + 32), resolution, rect));
            break;
        }
        case PlotPic::LineClip: pic.lineClipRect = rect.adjusted(0, 0, 1, 1); break;
        case PlotPic::e_rect: {
            clipToAxis(rect);
            const short color = loadShort(at + 32);
            if (rect.width() <= 0 || rect.height() <= 0)
                break;
            if (color != -1) {
                painter->save();
                fillRect(rect, QBrush(paletteColor(color, MP::BlackColor)));
                painter->restore();
            } else {
                fillRect(rect, eraseBrush(rect));
            }
            break;
        }
        case PlotPic::FrameArc:
        case PlotPic::PaintArc:
        case PlotPic::EraseArc: {
            if (!shapeFits(rect))
                break;
            const int start = 16 * (90 - loadShort(at + 32));
            const int span = -16 * loadShort(at + 34);
            if (opcode == PlotPic::FrameArc) {
                // The quarters of an error ellipse a few pixels wide run
                // close beside each other, which a reader would grey
                // between: a dense block of them showed thin and broken.
                QPainterPath path;
                path.arcMoveTo(rect, start / 16.0);
                path.arcTo(rect, start / 16.0, span / 16.0);
                const QPainterPath onPixels = curveOnScreenPixels(*painter, painter->pen(), path);
                if (strokesAsPatternFill(*painter, painter->pen()))
                    strokePatterned(*painter, onPixels, painter->pen());
                else if (onPixels == path)
                    painter->drawArc(rect, start, span);
                else
                    painter->strokePath(onPixels, painter->pen());
                break;
            }
            const QBrush brush =
                opcode == PlotPic::PaintArc ? pic.getFillPattern(pic.currentPenPattern, resolution, rect) : eraseBrush(rect);
            QPen pen;
            pen.setBrush(brush);
            drawPatterned(*painter, piePath(rect, start, span), pen, brush);
            break;
        }
        case PlotPic::SaveClip: savedClip = clipState; break;
        case PlotPic::RestoreClip:
            if (savedClip.width() > 0 && savedClip.height() > 0) {
                painter->setClipRect(savedClip, Qt::ReplaceClip);
                clipState = savedClip;
            }
            break;
        case PlotPic::ClipRect:
            painter->setClipRect(rect.intersected(bounds), Qt::ReplaceClip);
            clipState = rect;
            break;
        case PlotPic::SetSolidLineEndCap: {
            QPen pen = painter->pen();
            pen.setCapStyle(value == 2 ? Qt::FlatCap : value == 1 ? Qt::RoundCap : Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter->setPen(pen);
            break;
        }
        default: break; // Nop, Header, PenMode, groups, DataBlock
        }
    }
    flushLines();
    painter->setBackgroundMode(mode);
    return stopped;
}

const QVector<PlotPic::LineChunk> &PlotPic::lineChunks()
{
    if (chunksBuilt && chunksFor == modifications)
        return chunks;
    chunks.clear();
    const char *bytes = picBytes.constData();
    const qint64 length = recordedLength();
    LineChunk c;
    int commands = 0;
    bool open = false;
    bool usable = true;
    const auto close = [&](qint64 end) {
        if (open && usable && commands > 1) {
            c.end = qint32(end);
            chunks.append(c);
        }
        open = false;
    };
    for (qint64 pos = 0; pos < length;) {
        const unsigned char opcode = (unsigned char)bytes[pos];
        const qint64 n = opcode > LastOpcode ? -1 : commandLength(bytes, length, pos);
        if (n < 0)
            break;
        const bool pen = opcode == MoveTo || opcode == LineTo || opcode == M_off || opcode == L_off;
        if (!pen || commands == LineChunkCommands)
            close(pos);
        if (pen) {
            double x = 0;
            double y = 0;
            ReadXY(bytes + pos + 1, &x, &y);
            if (!open) {
                c = LineChunk();
                c.start = qint32(pos);
                c.left = c.right = x;
                c.top = c.bottom = y;
                commands = 0;
                usable = true;
                open = true;
            }
            // A point that is not finite is left out of the replay; its run
            // is replayed whole.
            usable = usable && std::isfinite(x) && std::isfinite(y);
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
            c.lastPoint = qint32(pos);
            c.lines = c.lines || opcode == LineTo;
            c.styled = c.styled || opcode == L_off;
            ++commands;
        }
        pos += n;
    }
    close(length);
    chunksFor = modifications;
    chunksBuilt = true;
    return chunks;
}

bool PlotPic::drawPPic(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &plotPalette,
                       const QRectF &target, double resolution)
{
    if (painter == nullptr)
        return false;
    if (plotPalette.size() >= DefaultColorCount && plotPalette.constData() != palette.constData())
        palette = plotPalette;
    PicReplay replay(*this, painter, settings, target, resolution);
    return replay.run();
}
