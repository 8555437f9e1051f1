/*
 * Draws floating columns or bars: in each category the values present are sorted, and a box is
 * drawn between every two neighbours. buildFloatingColumn chooses between one pass over the whole
 * axis area and a pass per section when an axis is broken, and both ways end in floatingcolumn1.
 * The result tells whether a value label failed, while the boxes are drawn regardless.
 */
#include "core/SortRecords.h"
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
// Bounds the variables drawn; the count handed back is not cut to it.
constexpr int MaxVariables = 99;
} // namespace

bool Plot::buildFloatingColumn(PlotPic &pic, PlotSettings &s, Limits &lim, int &count)
{
    AxisOptions &a = s.axisOptions;
    const QRectF whole = s.getHiResAxis();
    const bool bx = a.x.breakInfo.enabled, by = a.y.breakInfo.enabled;
    count = 0;
    // Without a break the whole area serves as the single section, with a copy as clip because
    // floatingcolumn1 takes a changeable rectangle.
    if (!bx && !by) {
        s.SetAxisLengthAndOffset(whole);
        QRectF clip = whole;
        return floatingcolumn1(pic, s, count, lim, clip);
    }
    QRectF xPre, xPost, yPre, yPost;
    brokenFrames(s, bx, xPre, xPost, a.y, by, 1, yPre, yPost);
    const bool result =
        DrawBrokenFloatingSections(pic, s, lim, count, a.x, lim.x, bx, xPre, xPost, a.y, lim.y, by, yPre, yPost);
    // The sections work with their own lengths and offsets, so those of the whole axes are put
    // back before returning.
    s.SetAxisLengthAndOffset(whole);
    return result;
}

// buildFloatingColumn passes lim.x and lim.y as xLimits and yLimits, so they are parts of the same
// lim that the callback hands on. Copies would separate the limits of the section from those used
// for drawing.
bool Plot::DrawBrokenFloatingSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                                      ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &yAxis,
                                      ALimits &yLimits, bool yBroken, QRectF &yPre, QRectF &yPost)
{
    return runSections(s, lim, count, xAxis, xLimits, xBroken, xPre, xPost, yAxis, yLimits, yBroken, yPre, yPost,
                       [&](int &local, QRectF &clip, const Section &) {
                           return floatingcolumn1(pic, s, local, lim, clip);
                       });
}

bool Plot::floatingcolumn1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, QRectF &clip)
{
    const CatInfo &info = s.catInfo;
    const GeneralPlotOptions &go = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    const int variables = std::min(int(info.variableCount), MaxVariables);
    BuildSections::clearUndrawnStyles(s, true, false, variables);
    count = info.variableCount;
    const bool swap = s.plotType == FloatingBar;
    const ColumnStrokes strokes(pic, s, lim, clip, swap, true);
    const bool yRev = strokes.yReversed();
    const auto offset = [&](double v) { return strokes.offset(v); };
    const auto place = [&](double x, double y, double &px, double &py) { strokes.place(x, y, px, py); };
    double px = 0, py = 0, qx = 0, qy = 0;
    const double W = d.xAxisLength / (lim.x.max - lim.x.min);
    // columnOffset is the percentage of a category left free, half on each side: an axis of 1000
    // over limits 0 to 4 gives W 250, and an offset of 40 gives g 50, so the first column runs
    // from 50 to 200.
    const double g = go.columnOffset * W / 200;
    const auto lineColour = [&](int v) { return v < s.variables.size() ? s.variables.at(v).main.lineColor : short(0); };
    bool labelFailed = false;
    QVector<LDPair> pairs;
    pairs.reserve(variables);
    // A category that starts before the lower limit is left out: limits 1.5 to 4 draw categories 2
    // and 3.
    for (int i = std::max(0, int(std::ceil(lim.x.min))); i < info.groupCount && i < lim.x.max; ++i) {
        // Only the values present bound the column: an empty cell is no
        // boundary at 0.
        pairs.clear();
        double smallest = 1.79e308, largest = -1.79e308;
        for (int v = 0; v < variables; ++v) {
            double x = 0, y = 0;
            // A true result means the cell has no value.
            if (getGValue(v, i, x, y))
                continue;
            // The variable's number travels with its value, so colours and fills still match after
            // sorting.
            pairs.append(LDPair(v, y));
            smallest = std::min(smallest, y);
            largest = std::max(largest, y);
        }
        if (pairs.isEmpty())
            continue;
        SortLDPairsOnValue(pairs.begin(), pairs.end());
        const double left = roundPlotCoordinate((i - lim.x.min) * W + g);
        const double right = roundPlotCoordinate((i + 1 - lim.x.min) * W - g);
        pic.PicBeginGroup();
        // A column reaching past the axis end is cut there, and its labels are centred on the part
        // that remains.
        const double R = std::min(d.xAxisLength, right);
        const double centre = roundPlotCoordinate(left + (R - left) / 2);
        // The values must differ by more than about 1e-12 of the smaller magnitude. Equal values
        // give a range of 0, fail the test and draw no box.
        const bool distinct = std::fmin(std::fabs(smallest), std::fabs(largest)) < 1e12 * (largest - smallest);
        if (distinct && smallest <= lim.y.max && largest >= lim.y.min && pairs.size() >= 2) {
            for (int k = 1; k < pairs.size(); ++k) {
                const LDPair &low = pairs.at(k - 1), &high = pairs.at(k);
                // Each value is labelled once: for 2, 5 and 9 the first box labels 5 and 2, the
                // second only 9. After one failure no more labels are tried.
                if (s.addValues && !labelFailed) {
                    place(centre, offset(high.value), px, py);
                    if (clip.contains(px, py) &&
                        add_value(s, high.value, centre, offset(high.value), swap, true, yRev, lineColour(high.index),
                                  0) == -1)
                        labelFailed = true;
                    if (k == 1 && !labelFailed) {
                        place(centre, offset(low.value), px, py);
                        if (clip.contains(px, py) &&
                            add_value(s, low.value, centre, offset(low.value), swap, false, yRev,
                                      lineColour(low.index), 0) == -1)
                            labelFailed = true;
                    }
                }
                place(left, offset(low.value), px, py);
                place(R, offset(high.value), qx, qy);
                // A swapped or reversed axis can turn the corners round, so the rectangle is put
                // in order first.
                const QRectF r = QRectF(QPointF(px, py), QPointF(qx, qy)).normalized();
                // A box takes its fill and frame from the variable of its lower value, so n values
                // make n - 1 boxes.
                pic.Picf_rect(r, short(low.index));
                frameColumn(pic, go, r, lineColour(low.index));
            }
        }
        pic.PicEndGroup();
    }
    pic.PicPenSize(1);
    return labelFailed;
}
