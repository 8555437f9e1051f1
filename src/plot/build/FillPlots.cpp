/*
 * Draws a fill plot, in which every curve after the first is stacked on the sums of those below
 * it. For each frame of the plot, fillplot1 makes two passes over the curves: the first records
 * the filled areas, the second the drop lines, lines and markers, so that no area covers a line.
 * Both passes build the running sums afresh in curve order, because a curve's height depends on
 * the curves before it. Points go through stackedHeight and mapCurve in either pass, which keeps a
 * line exactly on the edge of its area.
 */
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// Points of one side of an area per polygon: a polygon holds both sides and
// its closing point, well within the picture's polygon buffer.
constexpr int SidePoints = 100000;
// A run covers SidePoints steps and so SidePoints + 1 points: two sides of 100001 points and the
// closing point make 200003, which is 2 * SidePoints + 3.
static_assert(2 * SidePoints + 3 < PlotPic::MaxPolyPoints, "an area polygon must fit the buffer");

// The height that point j of curve k is drawn at: the first curve at its own
// value (the missing height when it has none), later curves on the sums
// below, where a missing or negative value adds nothing.
double stackedHeight(const FillDataPair &p, const FillDataPair &sum, int k, double missingY)
{
    // The first curve keeps a negative value, while a later one is floored at the sum: -3 is drawn
    // at -3 on the first curve, but at 10 on a later curve whose sum is 10.
    if (k == 0)
        return p.flag ? missingY : p.y;
    return sum.y + (p.flag || p.y < 0 ? 0 : p.y);
}

// Adds curve k to the running sums after it has been drawn, so that the sums hold what lies below
// the next curve. A shorter curve leaves the sums past its end as they were.
void addToSums(QVector<FillDataPair> &sums, const QVector<FillDataPair> &curve, int k)
{
    const int n = std::min(sums.size(), curve.size());
    for (int j = 0; j < n; ++j) {
        const FillDataPair &p = curve.at(j);
        FillDataPair &sum = sums[j];
        // The x values of the stack come from the first curve alone. A missing point of that curve
        // adds 0 here although it is drawn at the missing height, and a negative one lowers the
        // stack.
        if (k == 0) {
            sum.x = p.x;
            sum.y += p.flag ? 0 : p.y;
        } else {
            sum.y += p.flag || p.y < 0 ? 0 : p.y;
        }
        sum.flag = p.flag;
    }
}

} // namespace

int Plot::buildFillPlot(PlotPic &pic, PlotSettings &s, FillData &fill, Limits &lim)
{
    // fillplot1 works out its factors from s and lim on each call, so every section is drawn to
    // its own scale. It has no failure to report, hence the constant 0.
    BuildSections::forEachXYSection(s, lim, [&](const QRectF &frame, int) {
        fillplot1(pic, s, fill, lim, frame);
        return false;
    });
    return 0;
}

namespace
{

// Records the filled area of one curve from its mapped top points: down to
// the mapped points of the curve below (base), or for the first curve down to
// the axis bottom (bottom(j), asked for the two ends only).
template <typename Bottom>
void recordArea(PlotPic &pic, const VSettings &m, const QRectF &clip, const QVector<QPointF> &top,
                const QVector<QPointF> *base, int first, int last, const Bottom &bottom)
{
    pic.PicPenPat(-2);
    pic.PicPenSize(1);
    pic.PicPenPat(m.fillPattern);
    pic.PicBeginGroup();
    pic.PicSaveClip();
    pic.PicClipRect(clip);
    pic.PicAColor(m.fillColor);
    // Patterns 22 and 23 leave the inside unpainted, but the outline is still drawn.
    const bool painted = m.fillPattern != 22 && m.fillPattern != 23;
    // True exactly when one run is not enough: a distance of 100000 still fits one polygon, 100001
    // needs two.
    const bool split = last - first > SidePoints;
    // One polygon per run of points; neighbouring runs share their edge
    // point, so that the pieces join without a gap.
    for (int from = first; from <= last; from += SidePoints) {
        // With first 0 and last 250000 the runs are 0 to 100000, 100000 to 200000 and 200000 to
        // 250000.
        const int to = std::min(last, from + SidePoints);
        const QPointF start = top.at(from);
        pic.PicInitPoly(start.x(), start.y());
        for (int j = from + 1; j <= to; ++j)
            pic.PicAddPolyPt(top.at(j).x(), top.at(j).y());
        // The lower side is walked backwards, from to down to from, so that the polygon runs round
        // its border instead of crossing itself.
        if (base) {
            for (int j = to; j >= from; --j)
                pic.PicAddPolyPt(base->at(j).x(), base->at(j).y());
        } else {
            // The bottom of the first curve lies at one height, so its two ends describe the whole
            // edge.
            const QPointF right = bottom(to), left = bottom(from);
            pic.PicAddPolyPt(right.x(), right.y());
            pic.PicAddPolyPt(left.x(), left.y());
        }
        pic.PicAddPolyPt(start.x(), start.y());
        if (painted)
            pic.PicPolyCmd(PlotPic::PaintPoly);
        if (!split)
            pic.PicPolyCmd(PlotPic::FramePoly);
        // The next run starts a new polygon, so the points of this one must be gone by then.
        pic.PicClearPoly();
        // Needed when last falls on a run boundary: with last 200000 the loop would otherwise go
        // round again for a polygon of the single point 200000.
        if (to == last)
            break;
    }
    if (split) {
        // The outline of the whole area as lines: framing each piece would
        // draw the seams between them.
        pic.PicLinePat(0);
        pic.PicM_off(top.at(first).x(), top.at(first).y());
        for (int j = first + 1; j <= last; ++j)
            pic.PicClipL_off(top.at(j).x(), top.at(j).y());
        if (base) {
            for (int j = last; j >= first; --j)
                pic.PicClipL_off(base->at(j).x(), base->at(j).y());
        } else {
            const QPointF right = bottom(last), left = bottom(first);
            pic.PicClipL_off(right.x(), right.y());
            pic.PicClipL_off(left.x(), left.y());
        }
        pic.PicClipL_off(top.at(first).x(), top.at(first).y());
    }
    pic.PicRestoreClip();
    pic.PicEndGroup();
}

// Points first .. last of curve k mapped at their stacked heights into top,
// and for a curve above the first the sums below it into base.
template <typename Place>
void mapCurve(const QVector<FillDataPair> &curve, const QVector<FillDataPair> &sums, int k, int first, int last,
              double missingY, const Place &place, QVector<QPointF> &top, QVector<QPointF> *base)
{
    // The buffers are indexed by the point's own number, not from first, so a part of a curve uses
    // the same indices as the whole. Entries before first are not set here.
    top.resize(last + 1);
    if (base)
        base->resize(last + 1);
    double px = 0, py = 0;
    for (int j = first; j <= last; ++j) {
        // sums is not touched for the first curve, which lets fillplot1 pass an empty vector when
        // there is one curve. For later curves it must reach at least to last.
        place(curve.at(j).x, k == 0 ? stackedHeight(curve.at(j), FillDataPair(), 0, missingY)
                                    : stackedHeight(curve.at(j), sums.at(j), k, missingY),
              px, py);
        top[j] = QPointF(px, py);
        if (base) {
            place(sums.at(j).x, sums.at(j).y, px, py);
            (*base)[j] = QPointF(px, py);
        }
    }
}

} // namespace

// Draws the area of one curve between two of its points, with its own buffers but the same mapping
// and recording as fillplot1. The sums must hold the curves below curveIndex and not the curve
// itself, and first to last must lie inside both vectors.
void Plot::DrawFillPlotElement(PlotPic &pic, const PlotSettings &s, const QVector<FillDataPair> &curve,
                               const QVector<FillDataPair> &sums, int first, int last, int curveIndex,
                               double missingY, double xFactor, double yFactor, double xBase, double yBase,
                               const QRectF &clip)
{
    const VSettings m = curveIndex < s.variables.size() ? s.variables.at(curveIndex).main : VSettings();
    const auto place = [&](double x, double y, double &px, double &py) {
        lin_xy(s, px, py, x, y, xBase, xFactor, yBase, yFactor, 0);
    };
    QVector<QPointF> top, base;
    mapCurve(curve, sums, curveIndex, first, last, missingY, place, top, curveIndex > 0 ? &base : nullptr);
    const auto bottom = [&](int j) {
        double px = 0, py = 0;
        place(curve.at(j).x, missingY, px, py);
        return QPointF(px, py);
    };
    recordArea(pic, m, clip, top, curveIndex > 0 ? &base : nullptr, first, last, bottom);
}

int Plot::fillplot1(PlotPic &pic, PlotSettings &s, FillData &fill, Limits &lim, const QRectF &frame)
{
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const double xBase = lim.x.min, yBase = lim.y.min;
    const double xFactor = BuildSections::factor(d.xAxisLength, lim.x.min, lim.x.max, a.x.scale);
    const double yFactor = BuildSections::factor(d.yAxisLength, lim.y.min, lim.y.max, a.y.scale);
    const int curves = fill.pairs.size();
    const int count = fill.count;
    if (curves == 0 || count == 0)
        return 0;
    pic.PicLineClip(frame);
    // The areas and the marker test get one unit more than the frame on each side, so that a
    // marker lying exactly on the frame is not lost to rounding. The lines are clipped to the
    // frame itself.
    const QRectF area = frame.adjusted(-1, -1, 1, 1);
    const BuildSections::MarkerArea inArea(area);
    // A missing point of the first curve drops to the lower y limit, so its area closes down to
    // the axis there.
    const double missingY = yBase;
    // Room for every area's two polygons and every line at once.
    pic.growPlotPic(int(std::min<qint64>(qint64(curves) * count * (2 * 2 * 16 + 17) + 1024, INT_MAX)));
    const auto place = [&](double x, double y, double &ox, double &oy) {
        lin_xy(s, ox, oy, x, y, xBase, xFactor, yBase, yFactor, 0);
    };
    // Each curve is mapped once for its area and once for its lines and
    // markers, into buffers that every curve reuses.
    QVector<QPointF> top, base;
    // The sums below a curve: none below the first, so a single curve needs none.
    QVector<FillDataPair> sums(curves > 1 ? count : 0, FillDataPair(0, 0, false));
    // All areas come first: drawn together with its line, a later curve's area could hide the line
    // and markers of the one before.
    for (int k = 0; k < curves; ++k) {
        const QVector<FillDataPair> &curve = fill.pairs.at(k);
        // A curve without points gives -1 and records no area.
        const int last = std::min(count, int(curve.size())) - 1;
        if (last >= 0) {
            const VSettings m = k < s.variables.size() ? s.variables.at(k).main : VSettings();
            mapCurve(curve, sums, k, 0, last, missingY, place, top, k > 0 ? &base : nullptr);
            const auto bottom = [&](int j) {
                double bx = 0, by = 0;
                place(curve.at(j).x, missingY, bx, by);
                return QPointF(bx, by);
            };
            recordArea(pic, m, area, top, k > 0 ? &base : nullptr, 0, last, bottom);
        }
        // The sums above the last curve are never read, and with one curve the vector is empty
        // anyway.
        if (k + 1 < curves)
            addToSums(sums, curve, k);
    }
    // The second pass maps no lower sides, so this buffer can be released before it starts.
    base = QVector<QPointF>();
    // A single curve's points are still in top.
    const bool mapped = curves == 1;

    // The second pass stacks from zero again; left as they are, the totals of the first pass would
    // lift every later curve.
    sums.fill(FillDataPair(0, 0, false));
    const short thickness = go.lineThickness;
    double px = 0, py = 0, qx = 0, qy = 0;
    for (int k = 0; k < curves; ++k) {
        const QVector<FillDataPair> &curve = fill.pairs.at(k);
        const int n = std::min(count, int(curve.size()));
        // With several curves, top holds the last curve mapped, so each is mapped again before its
        // lines are drawn.
        if (n > 0 && !mapped)
            mapCurve(curve, sums, k, 0, n - 1, missingY, place, top, nullptr);
        const VariableSettings vs = k < s.variables.size() ? s.variables.at(k) : VariableSettings();
        const VSettings &m = vs.main;
        // Draws a line from each present point to the lower y limit (vertical) or to the lower x
        // limit at the point's stacked height. That height is worked out again because top holds
        // mapped positions, not data values.
        const auto dropLines = [&](const DropSettings &drop, bool vertical) {
            pic.PicBeginGroup();
            pic.PicPenPat(-2);
            pic.PicAColor(drop.color);
            pic.PicPenSet(thickness, drop.width);
            pic.PicLinePat(drop.style);
            pic.PicSetSolidLineEndCap(2);
            for (int j = 0; j < n; ++j) {
                const FillDataPair &p = curve.at(j);
                if (p.flag)
                    continue;
                const double h = k == 0 ? stackedHeight(p, FillDataPair(), 0, missingY)
                                        : stackedHeight(p, sums.at(j), k, missingY);
                pic.PicM_off(top.at(j).x(), top.at(j).y());
                if (vertical)
                    place(p.x, yBase, qx, qy);
                else
                    place(xBase, h, qx, qy);
                pic.PicClipL_off(qx, qy);
            }
            pic.PicSetSolidLineEndCap(0);
            pic.PicLinePat(0);
            pic.PicPenSize(1);
            pic.PicEndGroup();
        };
        // Style 8 means no drop lines, just as lineStyle 8 below means no curve line.
        if (vs.xDrop.style != 8)
            dropLines(vs.xDrop, true);
        if (vs.yDrop.style != 8)
            dropLines(vs.yDrop, false);
        pic.PicAColor(m.lineColor);
        pic.PicPenSet(thickness, m.lineWidth);
        pic.PicPenPat(-2);
        const bool line = m.lineStyle != 8;
        // At least 1, since it is a divisor below.
        const int every = std::max(1, int(m.markerCount));
        // Starting half an interval in centres the markers: with every 5 the counter starts at 3,
        // so the third point counted gets a marker, then the eighth.
        int counter = m.markerShow == 4 ? (every + 1) / 2 : 0;
        const bool markers = m.marker != 21;
        if (line || m.markerShow != 0) {
            if (line) {
                pic.PicBeginGroup();
                pic.PicSetSolidLineEndCap(1);
            }
            // Markers of every point go straight into room made for them.
            const int marked = m_markerPts.size();
            // next stays valid through the loop because nothing is appended to m_markerPts while
            // it is set.
            MarkerPt *next = nullptr;
            if (markers && m.markerShow == 2) {
                m_markerPts.resize(marked + n);
                next = m_markerPts.data() + marked;
            }
            for (int j = 0; j < n; ++j) {
                const FillDataPair &p = curve.at(j);
                px = top.at(j).x();
                py = top.at(j).y();
                // The line does not break at a missing point. It follows the height substituted
                // for it, as the edge of the area does.
                if (line) {
                    if (j == 0) {
                        pic.PicM_off(px, py);
                        pic.PicLinePat(m.lineStyle);
                    } else {
                        pic.PicClipL_off(px, py);
                    }
                }
                if (!p.flag && (m.markerShow == 2 || m.markerShow == 4) && inArea.contains(px, py)) {
                    if (next)
                        *next++ = MarkerPt(px, py, short(k));
                    else if (markers && m.markerShow == 4 && counter % every == 0)
                        m_markerPts.append(MarkerPt(px, py, short(k)));
                    ++counter;
                }
            }
            // Missing points and points outside the area used no slot, so the unused end is cut
            // off.
            if (next)
                m_markerPts.resize(int(next - m_markerPts.constData()));
            if (line) {
                pic.PicSetSolidLineEndCap(0);
                pic.PicEndGroup();
            }
        }
        pic.PicPenSize(1);
        pic.PicLinePat(0);
        pic.PicPenPat(-2);
        if ((m.markerShow == 1 || m.markerShow == 3) && markers) {
            int present = 0;
            for (int j = 0; j < n; ++j)
                present += curve.at(j).flag ? 0 : 1;
            if (present > 0) {
                int spacing;
                if (m.markerShow == 1) {
                    // Spacing is in hundredths of a point: 50 present points and a markerCount of
                    // 10 give 500, a marker on every fifth point.
                    spacing = std::max(1, (100 * present + every / 2) / every);
                } else {
                    const int per = std::max(1, (every * present + 500) / 1000);
                    spacing = std::max(1, (1000 * present + per / 2) / per);
                }
                // The start lies half a spacing back: with 500 the points count -150, -50, 50 and
                // so on, so the third is marked, then the eighth at 550. The threshold moves by
                // the exact spacing rather than from the marked point, so rounding does not build
                // up.
                long long position = 100 - (spacing + 1) / 2, threshold = 0;
                for (int j = 0; j < n; ++j) {
                    const FillDataPair &p = curve.at(j);
                    if (p.flag)
                        continue;
                    px = top.at(j).x();
                    py = top.at(j).y();
                    if (!inArea.contains(px, py))
                        continue;
                    if (position >= threshold) {
                        m_markerPts.append(MarkerPt(px, py, short(k)));
                        threshold += spacing;
                    }
                    position += 100;
                }
            }
        }
        if (k + 1 < curves)
            addToSums(sums, curve, k);
    }
    return 0;
}
