/*
 * Draws one stack of rectangles per category, positive values piling up from zero and negative
 * ones piling down. An unbroken plot takes a single pass over the whole axis; a broken one goes
 * through runSections, whose callback makes the same pass with the clip it is handed. A pass reads
 * the axis lengths from the settings, so these must be set before it starts. The labels and
 * running totals are local to a pass.
 */
#include "plot/build/CategorySections.h"
#include "plot/build/ColumnStrokes.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace PlotTypes;

using namespace CategorySections;

namespace
{
constexpr int MaxVariables = 99;
} // namespace

int Plot::buildStackedBar(PlotPic &pic, PlotSettings &s, Limits &lim, int &count)
{
    AxisOptions &a = s.axisOptions;
    const QRectF whole = s.getHiResAxis();
    const bool bx = a.x.breakInfo.enabled, by = a.y.breakInfo.enabled;
    count = 0;
    if (!bx && !by) {
        s.SetAxisLengthAndOffset(whole);
        QRectF clip = whole;
        stacked_bar1(pic, s, count, lim, clip);
        return 0;
    }
    QRectF xPre, xPost, yPre, yPost;
    brokenFrames(s, bx, xPre, xPost, a.y, by, 1, yPre, yPost);
    DrawBrokenBarSections(pic, s, lim, count, a.x, lim.x, bx, xPre, xPost, a.y, lim.y, by, yPre, yPost);
    // Puts the full axis back after the sections, so both branches leave the settings describing
    // the whole frame.
    s.SetAxisLengthAndOffset(whole);
    return 0;
}

void Plot::DrawBrokenBarSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                                 ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &yAxis,
                                 ALimits &yLimits, bool yBroken, QRectF &yPre, QRectF &yPost)
{
    // xLimits and yLimits refer to lim.x and lim.y, so a change made through either is what
    // stacked_bar1 sees in lim.
    runSections(s, lim, count, xAxis, xLimits, xBroken, xPre, xPost, yAxis, yLimits, yBroken, yPre, yPost,
                [&](int &local, QRectF &clip, const Section &) {
                    stacked_bar1(pic, s, local, lim, clip);
                    return false;
                });
}

void Plot::stacked_bar1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, QRectF &clip)
{
    const CatInfo &info = s.catInfo;
    const GeneralPlotOptions &go = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    // Stacked plots have no line variables.
    const int variables = std::min(int(info.variableCount), MaxVariables);
    BuildSections::clearUndrawnStyles(s, true, false, variables);
    // The uncapped number is reported: with 120 variables, 99 are drawn and count is 120.
    count = info.variableCount;
    const bool swap = s.plotType == StackBar;
    const ColumnStrokes strokes(pic, s, lim, clip, swap, false);
    const bool yRev = strokes.yReversed();
    const auto offset = [&](double v) { return strokes.offset(v); };
    const auto place = [&](double x, double y, double &px, double &py) { strokes.place(x, y, px, py); };
    double px = 0, py = 0, qx = 0, qy = 0;
    const double W = d.xAxisLength / (lim.x.max - lim.x.min);
    // Limits 0 to 5 on a length of 1000 give W = 200; a columnOffset of 20 then makes g = 20 on
    // both sides and a column 160 wide.
    const double g = go.columnOffset * W / 200;
    bool labelsStopped = false;
    QVector<double> values(variables);
    // A category that begins before the minimum is left out (2.5 starts at 3), while one running
    // past the maximum is cut at the axis end.
    for (int i = std::max(0, int(std::ceil(lim.x.min))); i < info.groupCount && i < lim.x.max && variables > 0;
         ++i) {
        for (int v = 0; v < variables; ++v) {
            double x = 0, y = 0;
            values[v] = getGValue(v, i, x, y) ? 0 : y;
        }
        const double left = (i - lim.x.min) * W + g;
        const double right = std::min(d.xAxisLength, (i + 1 - lim.x.min) * W - g);
        const double centre = left + (right - left) / 2;
        double P = 0, N = 0;
        // The last variable lies nearest zero. Values 3, -2, 4 give 0 to 4, then 0 to -2, then 4
        // to 7.
        for (int k = variables - 1; k >= 0; --k) {
            const double v = values[k];
            // A group is opened even for a value of 0, so the group count per category does not
            // depend on the data.
            pic.PicBeginGroup();
            if (v != 0) {
                double nearEnd = 0, farEnd = 0;
                bool visible = false;
                if (v > 0) {
                    nearEnd = offset(P);
                    farEnd = offset(P + v);
                    // Tests for overlap with the limits, so a piece from 4 to 7 shows on 5 to 10.
                    // It has to come before P moves on.
                    visible = lim.y.max > 0 && P <= lim.y.max && P + v >= lim.y.min;
                    P += v;
                } else {
                    nearEnd = offset(N);
                    farEnd = offset(N + v);
                    visible = lim.y.min < 0 && lim.y.min <= N && N + v <= lim.y.max;
                    N += v;
                }
                const VSettings m = k < s.variables.size() ? s.variables.at(k).main : VSettings();
                if (s.addValues && !labelsStopped) {
                    place(centre, farEnd, px, py);
                    // A result of -1 ends labelling for the rest of this pass, but the columns go
                    // on.
                    if (clip.contains(px, py) && add_value(s, v, centre, farEnd, swap, v < 0, yRev, m.lineColor, k) == -1)
                        labelsStopped = true;
                }
                if (visible) {
                    place(left, nearEnd, px, py);
                    place(right, farEnd, qx, qy);
                    const QRectF r = QRectF(QPointF(px, py), QPointF(qx, qy)).normalized();
                    pic.Picf_rect(r, short(k));
                    frameColumn(pic, go, r, m.lineColor);
                }
            }
            pic.PicEndGroup();
        }
    }
    pic.PicPenSize(1);
}
