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
static_assert(2 * SidePoints + 3 < PlotPic::MaxPolyPoints, "an area polygon must fit the buffer");

// The height that point j of curve k is drawn at: the first curve at its own
// value (the missing height when it has none), later curves on the sums
// below, where a missing or negative value adds nothing.
double stackedHeight(const FillDataPair &p, const FillDataPair &sum, int k, double missingY)
{
    if (k == 0)
        return p.flag ? missingY : p.y;
    return sum.y + (p.flag || p.y < 0 ? 0 : p.y);
}

void addToSums(QVector<FillDataPair> &sums, const QVector<FillDataPair> &curve, int k)
{
    const int n = std::min(sums.size(), curve.size());
    for (int j = 0; j < n; ++j) {
        const FillDataPair &p = curve.at(j);
        FillDataPair &sum = sums[j];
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
    BuildSections::forEachXYSection(s, lim, [&](const QRectF &frame, int) {
        fillplot1(pic, s, fill, lim, frame);
        return false;
    });
    return 0;
}

void Plot::DrawFillPlotElement(PlotPic &pic, const PlotSettings &s, const QVector<FillDataPair> &curve,
                               const QVector<FillDataPair> &sums, int first, int last, int curveIndex,
                               double missingY, double xFactor, double yFactor, double xBase, double yBase,
                               const QRectF &clip)
{
    const VSettings m = curveIndex < s.variables.size() ? s.variables.at(curveIndex).main : VSettings();
    const auto place = [&](double x, double y, double &px, double &py) {
        lin_xy(s, px, py, x, y, xBase, xFactor, yBase, yFactor, 0);
    };
    pic.PicPenPat(-2);
    pic.PicPenSize(1);
    pic.PicPenPat(m.fillPattern);
    pic.PicBeginGroup();
    pic.PicSaveClip();
    pic.PicClipRect(clip);
    pic.PicAColor(m.fillColor);
    const bool painted = m.fillPattern != 22 && m.fillPattern != 23;
    const bool split = last - first > SidePoints;
    double px = 0, py = 0;
    // One polygon per run of points; neighbouring runs share their edge
    // point, so that the pieces join without a gap.
    for (int from = first; from <= last; from += SidePoints) {
        const int to = std::min(last, from + SidePoints);
        place(curve.at(from).x, stackedHeight(curve.at(from), sums.at(from), curveIndex, missingY), px, py);
        pic.PicInitPoly(px, py);
        const double startX = px, startY = py;
        for (int j = from + 1; j <= to; ++j) {
            place(curve.at(j).x, stackedHeight(curve.at(j), sums.at(j), curveIndex, missingY), px, py);
            pic.PicAddPolyPt(px, py);
        }
        if (curveIndex > 0) {
            for (int j = to; j >= from; --j) {
                place(sums.at(j).x, sums.at(j).y, px, py);
                pic.PicAddPolyPt(px, py);
            }
        } else {
            place(curve.at(to).x, missingY, px, py);
            pic.PicAddPolyPt(px, py);
            place(curve.at(from).x, missingY, px, py);
            pic.PicAddPolyPt(px, py);
        }
        pic.PicAddPolyPt(startX, startY);
        if (painted)
            pic.PicPolyCmd(PlotPic::PaintPoly);
        if (!split)
            pic.PicPolyCmd(PlotPic::FramePoly);
        pic.PicClearPoly();
        if (to == last)
            break;
    }
    if (split) {
        // The outline of the whole area as lines: framing each piece would
        // draw the seams between them.
        pic.PicLinePat(0);
        const auto lineTo = [&](double x, double y, bool move) {
            place(x, y, px, py);
            if (move)
                pic.PicM_off(px, py);
            else
                pic.PicClipL_off(px, py);
        };
        for (int j = first; j <= last; ++j)
            lineTo(curve.at(j).x, stackedHeight(curve.at(j), sums.at(j), curveIndex, missingY), j == first);
        if (curveIndex > 0) {
            for (int j = last; j >= first; --j)
                lineTo(sums.at(j).x, sums.at(j).y, false);
        } else {
            lineTo(curve.at(last).x, missingY, false);
            lineTo(curve.at(first).x, missingY, false);
        }
        lineTo(curve.at(first).x, stackedHeight(curve.at(first), sums.at(first), curveIndex, missingY), false);
    }
    pic.PicRestoreClip();
    pic.PicEndGroup();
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
    const QRectF area = frame.adjusted(-1, -1, 1, 1);
    const double missingY = yBase;
    // Room for every area's two polygons and every line at once.
    pic.growPlotPic(int(std::min<qint64>(qint64(curves) * count * (2 * 2 * 16 + 17) + 1024, INT_MAX)));
    QVector<FillDataPair> sums(count, FillDataPair(0, 0, false));
    for (int k = 0; k < curves; ++k) {
        const QVector<FillDataPair> &curve = fill.pairs.at(k);
        const int last = std::min(count, int(curve.size())) - 1;
        if (last >= 0)
            DrawFillPlotElement(pic, s, curve, sums, 0, last, k, missingY, xFactor, yFactor, xBase, yBase, area);
        addToSums(sums, curve, k);
    }

    sums.fill(FillDataPair(0, 0, false));
    const short thickness = go.lineThickness;
    double px = 0, py = 0, qx = 0, qy = 0;
    const auto place = [&](double x, double y, double &ox, double &oy) {
        lin_xy(s, ox, oy, x, y, xBase, xFactor, yBase, yFactor, 0);
    };
    for (int k = 0; k < curves; ++k) {
        const QVector<FillDataPair> &curve = fill.pairs.at(k);
        const int n = std::min(count, int(curve.size()));
        const VariableSettings vs = k < s.variables.size() ? s.variables.at(k) : VariableSettings();
        const VSettings &m = vs.main;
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
                const double h = stackedHeight(p, sums.at(j), k, missingY);
                place(p.x, h, px, py);
                pic.PicM_off(px, py);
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
        if (vs.xDrop.style != 8)
            dropLines(vs.xDrop, true);
        if (vs.yDrop.style != 8)
            dropLines(vs.yDrop, false);
        pic.PicAColor(m.lineColor);
        pic.PicPenSet(thickness, m.lineWidth);
        pic.PicPenPat(-2);
        const bool line = m.lineStyle != 8;
        const int every = std::max(1, int(m.markerCount));
        int counter = m.markerShow == 4 ? (every + 1) / 2 : 0;
        const bool markers = m.marker != 21;
        if (line || m.markerShow != 0) {
            if (line) {
                pic.PicBeginGroup();
                pic.PicSetSolidLineEndCap(1);
            }
            for (int j = 0; j < n; ++j) {
                const FillDataPair &p = curve.at(j);
                place(p.x, stackedHeight(p, sums.at(j), k, missingY), px, py);
                if (line) {
                    if (j == 0) {
                        pic.PicM_off(px, py);
                        pic.PicLinePat(m.lineStyle);
                    } else {
                        pic.PicClipL_off(px, py);
                    }
                }
                if (!p.flag && (m.markerShow == 2 || m.markerShow == 4) && area.contains(px, py)) {
                    if (markers && (m.markerShow == 2 || counter % every == 0))
                        m_markerPts.append(MarkerPt(px, py, short(k)));
                    ++counter;
                }
            }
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
                    spacing = std::max(1, (100 * present + every / 2) / every);
                } else {
                    const int per = std::max(1, (every * present + 500) / 1000);
                    spacing = std::max(1, (1000 * present + per / 2) / per);
                }
                long long position = 100 - (spacing + 1) / 2, threshold = 0;
                for (int j = 0; j < n; ++j) {
                    const FillDataPair &p = curve.at(j);
                    if (p.flag)
                        continue;
                    place(p.x, stackedHeight(p, sums.at(j), k, missingY), px, py);
                    if (!area.contains(px, py))
                        continue;
                    if (position >= threshold) {
                        m_markerPts.append(MarkerPt(px, py, short(k)));
                        threshold += spacing;
                    }
                    position += 100;
                }
            }
        }
        addToSums(sums, curve, k);
    }
    return 0;
}
