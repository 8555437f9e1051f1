/*
 * Draws the plots that map data rows straight to X and Y: lines, steps, scatter points and their
 * double axis and probability forms. buildLinePlot splits the plot area where axes are broken, and
 * DrawBrokenLinearSections runs drawLinear1 once per section with the axes narrowed to it.
 * drawLinear1 takes the curves in selection order and records error bars, drop lines, the line
 * with its markers, bar symbols and fit curves, in that order. The sections share the settings and
 * limits, which are changed in place and must be put back afterwards. A curve's number indexes its
 * settings, so it has to come out the same in every pass.
 */
#include "shell/WindowLookup.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/LinearPlacement.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace PlotTypes;

namespace
{

// Highest variable index that is drawn; columns after it are passed over.
constexpr int LastVariable = 98;

// Plot units per scale unit of one axis side.
double axisFactor(double length, const ALimits &l, int scale, bool linearSpan)
{
    double span = l.max - l.min;
    // A log span needs both limits above zero; otherwise the plain difference stands. With length
    // 6000 and Log10 limits 10 to 1000 the span is 2 and the factor 3000. A zero or non-finite
    // span gives 1, so the caller never divides by it.
    if (!linearSpan && l.min > 0 && l.max > 0) {
        switch (scale) {
        case Axis::Log10: span = std::log10(l.max / l.min); break;
        case Axis::NaturalLog: span = std::log(l.max / l.min); break;
        case Axis::Log2: span = std::log2(l.max / l.min); break;
        default: break;
        }
    }
    return span != 0 && std::isfinite(span) ? length / span : 1;
}

// Step and Scatter are left out on purpose of the result: steps are drawn by their own branch in
// walkPoints, and scatter plots have markers only.
bool drawsConnectingLine(int type)
{
    switch (type) {
    case Line: case DoubleY: case XYProbability: case DoubleX: case DoubleXY: case Function: return true;
    default: return false;
    }
}

bool drawsDropLines(int type)
{
    return drawsConnectingLine(type) || type == Scatter;
}

// Returns null for an index outside the window, which callers must test. The raw pointer carries
// no ownership.
const AbstractDataColumn *columnAt(const DataWindow &window, int index)
{
    if (index < 0 || index >= window.getColumnCount())
        return nullptr;
    return window.getColumn(index).data();
}

using BuildSections::Moments;

// Which part of a broken axis a section draws: the whole, before or after the break.
enum class Part { Whole, Before, After };

// Changes both the axis and the separate limits, which must agree. An axis from 0 to 100 with a
// break from 40 to 60 becomes 0 to 40 before it and 60 to 100 after it, the latter with its own
// scale code. Whole changes nothing. The caller has to restore the old values.
void narrowToPart(Axis &axis, ALimits &limits, Part part)
{
    if (part == Part::Before) {
        axis.limits.max = limits.max = axis.breakInfo.omitFrom;
    } else if (part == Part::After) {
        axis.limits.min = limits.min = axis.breakInfo.omitTo;
        axis.scale = axis.breakInfo.postScaleCode;
    }
}

// What the loop over every point of a variable draws and where.
struct PointWalk {
    // The references are borrowed, so everything they name must outlive the walk.
    PlotPic &pic;
    const QRectF &frame;
    const BuildSections::MarkerArea &markerArea;
    QVector<MarkerPt> &markers;
    QVector<QPointF> &bars;
    bool barMarker;
    short variable;
    bool line, step, missingDataBreaks;
    int stepStyle;
    short lineStyle;
    bool markersShown;
    // On entry j is the starting phase for show 4, or 0 otherwise; on return it has grown by one
    // for each point inside the marker area.
    int show, n, j;

    void addMarker(double x, double y)
    {
        // Bar markers are gathered apart because they are drawn later, together and from a common
        // base line.
        if (barMarker)
            bars.append(QPointF(x, y));
        else
            markers.append(MarkerPt(x, y, variable));
    }
};

// The line, steps and markers of one variable: the loop that visits every
// row, apart from the rest of the builder so that its state stays in
// registers. j counts the markers inside the frame, as the spacing of
// markers needs it.
template <class Place>
void walkPoints(PointWalk &w, const DataColumnRowReader &xColumn, const DataColumnRowReader &yColumn, int first,
                int end, const Place &placeIn)
{
    // Local copies: every recorded command writes bytes that, for all the
    // compiler knows, might be any of these, so it would read them again
    // for every point.
    const DataColumnRowReader xCells = xColumn, yCells = yColumn;
    const Place place = placeIn;
    const BuildSections::MarkerArea markerArea = w.markerArea;
    const bool line = w.line, step = w.step, breaks = w.missingDataBreaks, markersShown = w.markersShown;
    const int show = w.show, n = w.n, stepStyle = w.stepStyle;
    const short lineStyle = w.lineStyle;
    PlotPic &pic = w.pic;
    bool runStart = true;
    int prevX = 0, prevY = 0;
    int j = w.j;
    double px = 0, py = 0;
    BuildSections::ClippedPolyline polyline(pic, w.frame);
    for (int row = first; row < end; ++row) {
        // A row counts only if both cells are filled and unmasked. With breaks on, the next good
        // row starts a new run; with breaks off, the line joins the points on either side of the
        // gap.
        if (!xCells.isFilledNotMasked(row) || !yCells.isFilledNotMasked(row)) {
            if (breaks)
                runStart = true;
            continue;
        }
        place(xCells.getDataValue(row), yCells.getDataValue(row), px, py);
        if (line) {
            if (runStart) {
                polyline.moveTo(px, py);
                pic.PicLinePat(lineStyle);
            } else {
                polyline.lineTo(px, py);
            }
        } else if (step) {
            if (runStart) {
                pic.PicM_off(px, py);
                pic.PicLinePat(lineStyle);
            } else {
                // Steps run on whole plot units, measured from the previous point as truncated
                // below. From (100, 100) to (200, 300), style 0 turns at (200, 100), style 1 at
                // (100, 300), style 2 at (100, 200) and (200, 200), and style 3 at (150, 100) and
                // (150, 300).
                const int dx = int(px - prevX), dy = int(py - prevY);
                switch (stepStyle) {
                case 0:
                    pic.PicClipL_off(prevX + dx, prevY);
                    pic.PicClipL_off(prevX + dx, prevY + dy);
                    break;
                case 1:
                    pic.PicClipL_off(prevX, prevY + dy);
                    pic.PicClipL_off(prevX + dx, prevY + dy);
                    break;
                case 2:
                    pic.PicClipL_off(prevX, prevY + dy / 2);
                    pic.PicClipL_off(prevX + dx, prevY + dy / 2);
                    // The last corner uses the full dy, so the unit lost when halving an odd
                    // distance doesn't carry into the next step.
                    pic.PicClipL_off(prevX + dx, prevY + dy);
                    break;
                case 3:
                    pic.PicClipL_off(prevX + dx / 2, prevY);
                    pic.PicClipL_off(prevX + dx / 2, prevY + dy);
                    pic.PicClipL_off(prevX + dx, prevY + dy);
                    break;
                default: break;
                }
            }
            prevX = int(px);
            prevY = int(py);
        }
        runStart = false;
        if (markersShown && markerArea.contains(px, py)) {
            // Show 2 marks every point in the area and show 4 every nth. With n = 4, j starts at
            // 2, so the third, seventh and eleventh points are marked. Shows 1 and 3 only count
            // here, since their spacing depends on the final total.
            if (show == 2 || (show == 4 && j % n == 0))
                w.addMarker(px, py);
            ++j;
        }
    }
    polyline.finish();
    // Handed back because the loop worked on a local copy.
    w.j = j;
}

} // namespace

bool Plot::buildLinePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &counts,
                         Limits &lim, int &variableCount)
{
    const int type = s.plotType;
    AxisOptions &a = s.axisOptions;
    const QRectF whole = s.getHiResAxis();
    const bool bx = a.x.breakInfo.enabled;
    const bool by = a.y.breakInfo.enabled;
    const bool bx2 = (type == DoubleX || type == DoubleXY) && a.x2.breakInfo.enabled;
    const bool by2 = (type == DoubleY || type == DoubleXY) && a.y2.breakInfo.enabled;
    variableCount = 0;
    // Without a break one pass serves all curves. In the mask, 0x01 and 0x02 admit curves on the
    // first and second X axis, 0x10 and 0x20 those on the first and second Y axis, so 0x33 admits
    // every pairing.
    if (!bx && !by && !bx2 && !by2) {
        s.SetAxisLengthAndOffset(whole);
        return drawLinear1(pic, s, sel, counts, lim, variableCount, 0x33, whole);
    }
    const int swap = s.CheckAxisSwap() ? 1 : 0;
    QRectF xBefore = whole, xAfter = whole, yBefore = whole, yAfter = whole;
    QRectF x2Before = whole, x2After = whole, y2Before = whole, y2After = whole;
    // The code passed here tells the axes apart: bit 0 flips between X and Y and with swapped
    // axes, and bit 1 marks a second axis. Unswapped, X, Y, X2 and Y2 get 0, 1, 2 and 3; swapped,
    // they get 1, 0, 3 and 2.
    if (bx)
        s.CalculateBrokenAxisFrames(whole, xBefore, xAfter, a.x, swap, false);
    if (by)
        s.CalculateBrokenAxisFrames(whole, yBefore, yAfter, a.y, swap ^ 1, false);
    if (bx2)
        s.CalculateBrokenAxisFrames(whole, x2Before, x2After, a.x2, swap | 2, false);
    if (by2)
        s.CalculateBrokenAxisFrames(whole, y2Before, y2After, a.y2, swap ^ 3, false);
    // Each axis pair has breaks of its own, so it gets its own set of sections. The mask limits
    // this call to curves on the first X and first Y axis.
    bool result = DrawBrokenLinearSections(pic, s, sel, counts, lim, variableCount, a.x, lim.x, bx, xBefore, xAfter,
                                           a.y, lim.y, by, yBefore, yAfter, 0x11);
    if (type == DoubleY)
        result = DrawBrokenLinearSections(pic, s, sel, counts, lim, variableCount, a.x, lim.x, bx, xBefore, xAfter,
                                          a.y2, lim.y2, by2, y2Before, y2After, 0x21);
    else if (type == DoubleX)
        result = DrawBrokenLinearSections(pic, s, sel, counts, lim, variableCount, a.x2, lim.x2, bx2, x2Before,
                                          x2After, a.y, lim.y, by, yBefore, yAfter, 0x12);
    else if (type == DoubleXY)
        result = DrawBrokenLinearSections(pic, s, sel, counts, lim, variableCount, a.x2, lim.x2, bx2, x2Before,
                                          x2After, a.y2, lim.y2, by2, y2Before, y2After, 0x22);
    // The last section left its own frame in the settings, so the whole area is set again for
    // whatever uses them next.
    s.SetAxisLengthAndOffset(whole);
    return result;
}

bool Plot::DrawBrokenLinearSections(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                                    QVector<QVector<int>> &counts, Limits &lim, int &variableCount, Axis &axisA,
                                    ALimits &limitsA, bool brokenA, QRectF &beforeA, QRectF &afterA, Axis &axisB,
                                    ALimits &limitsB, bool brokenB, QRectF beforeB, QRectF &afterB,
                                    int axisPairMask)
{
    struct Section {
        QRectF frame;
        Part a, b;
    };
    QVector<Section> sections;
    if (brokenA && brokenB) {
        // Two broken axes cut the plot into four frames, each the overlap of one part of A with
        // one part of B.
        sections = {{beforeA & beforeB, Part::Before, Part::Before},
                    {beforeA & afterB, Part::Before, Part::After},
                    {afterA & beforeB, Part::After, Part::Before},
                    {afterA & afterB, Part::After, Part::After}};
    } else if (brokenA) {
        sections = {{beforeA, Part::Before, Part::Whole}, {afterA, Part::After, Part::Whole}};
    } else if (brokenB) {
        sections = {{beforeB, Part::Whole, Part::Before}, {afterB, Part::Whole, Part::After}};
    } else {
        sections = {{s.getHiResAxis(), Part::Whole, Part::Whole}};
    }
    // axisA and axisB must refer to axes inside s, and limitsA and limitsB to members of lim. That
    // is how drawLinear1 sees the narrowing, and why restoring lim also restores both limits.
    const Axis savedA = axisA;
    const Axis savedB = axisB;
    const Limits savedLimits = lim;
    bool result = false;
    for (int i = 0; i < sections.size(); ++i) {
        // Every section starts from the saved state. With a break from 40 to 60, the first part
        // leaves the maximum at 40; without this reset the second part would run from 60 to 40.
        axisA = savedA;
        axisB = savedB;
        lim = savedLimits;
        narrowToPart(axisA, limitsA, sections[i].a);
        narrowToPart(axisB, limitsB, sections[i].b);
        // Has to precede drawLinear1, which works out its factors from the axis lengths in s.
        s.SetAxisLengthAndOffset(sections[i].frame);
        int local = 0;
        result = drawLinear1(pic, s, sel, counts, lim, local, axisPairMask, sections[i].frame);
        // All sections walk the same curves from number 0, so only one section's count is kept
        // instead of a sum.
        if (i == 0)
            variableCount = local;
        if (result)
            break;
    }
    // Reached after a failure too, because the loop is left with break and not with return.
    lim = savedLimits;
    axisA = savedA;
    axisB = savedB;
    return result;
}

bool Plot::drawLinear1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &counts,
                       Limits &lim, int &v, int axisPairMask, const QRectF &frame)
{
    const int type = s.plotType;
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const bool probability = type == XYProbability;
    const bool probabilityAxis = probability && !s.isLinearProbScale();
    const bool twoY = type == DoubleY || type == DoubleXY;
    const bool twoX = type == DoubleX || type == DoubleXY;
    // Probability plots take the plain difference of their X limits, whatever the scale code.
    // Their Y factor still follows the scale.
    const double xFactor = axisFactor(d.xAxisLength, lim.x, a.x.scale, probability);
    const double yFactor = axisFactor(d.yAxisLength, lim.y, a.y.scale, false);
    const double y2Factor = twoY ? axisFactor(d.yAxisLength, lim.y2, a.y2.scale, false) : 1;
    const double x2Factor = twoX ? axisFactor(d.xAxisLength, lim.x2, a.x2.scale, probability) : 1;
    const int barScale = int(std::lround(d.getHiResScale() * 100));
    const short thickness = go.lineThickness;
    if (sel.groupCount() == 0)
        return false;
    bool failed = false;
    QVector<QPointF> bars;
    // On a probability axis the limits are kept in another form than the data, so a limit must
    // pass through here before it is given to place as an X value.
    const auto toPercent = [probabilityAxis](double value) { return probabilityAxis ? inorm(value) * 100 : value; };

    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        // Column 0 of a group holds X, so at least one more column is needed to have a curve.
        if (!window || sel.columnCount(g) < 2)
            continue;
        const int xIndex = sel.m_columns[g][0];
        const AbstractDataColumn *xColumn = columnAt(*window, xIndex);
        const int first = std::max(0, int(sel.m_startRow[g]));
        // The X column's count sets the row range for every curve of the group, and a missing
        // count gives an empty range. Starting at row 10 with 50 rows in a window of 40, the end
        // is min(60, 40) = 40.
        const int count = xColumn && g < counts.size() && xIndex < counts[g].size() ? counts[g][xIndex] : 0;
        const int end = std::min(first + count, window->getMaxRows());
        for (int k = 1; k < sel.columnCount(g); ++k) {
            if (v > LastVariable)
                continue;
            const bool onY2 = twoY && sel.isY2(g, k);
            const bool onX2 = twoX && sel.isX2(g);
            const int yIndex = sel.m_columns[g][k];
            const AbstractDataColumn *yColumn = columnAt(*window, yIndex);
            // Both of the curve's axes must be in the mask. Under 0x21 a curve on the first Y axis
            // needs 0x10, which is absent, so it is skipped. Its number is still used up, which
            // keeps later curves matched to their own settings.
            if (!(axisPairMask & (onX2 ? 0x02 : 0x01)) || !(axisPairMask & (onY2 ? 0x20 : 0x10)) || !xColumn ||
                !yColumn) {
                ++v;
                continue;
            }
            // Settings lists may be shorter than the selection; defaults stand in for the rest.
            const VariableSettings vs = v < s.variables.size() ? s.variables.at(v) : VariableSettings();
            const VSettings &m = vs.main;
            const EBar bar = v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
            int show = m.markerShow;
            if (type == Scatter)
                show = 2;
            if (type == Step)
                show = 0;
            const int n = std::max(1, int(m.markerCount));
            // Starting half an interval in, rather than at 0, keeps show 4 from always marking the
            // first point.
            int j = show == 4 ? (n + 1) / 2 : 0;
            const bool line = m.lineStyle != 8 && drawsConnectingLine(type);
            const bool xDrop = vs.xDrop.style != 8 && drawsDropLines(type);
            const bool yDrop = vs.yDrop.style != 8 && drawsDropLines(type);
            const int selector = (onX2 ? 0x100 : 0) | (onY2 ? 1 : 0);
            const ALimits &xl = onX2 ? lim.x2 : lim.x;
            const ALimits &yl = onY2 ? lim.y2 : lim.y;
            const double xBase = xl.min, xFac = onX2 ? x2Factor : xFactor;
            const double yBase = yl.min, yFac = onY2 ? y2Factor : yFactor;
            const DataColumnRowReader xCells(*xColumn), yCells(*yColumn);
            const auto plotted = [&](int row) { return xCells.isFilledNotMasked(row) && yCells.isFilledNotMasked(row); };
            const LinearPlacement::Mapper linear(s, xBase, xFac, yBase, yFac, selector);
            // Both routes give plot coordinates in px and py. The mapper is used when it can
            // handle these axes, and lin_xy otherwise.
            const auto place = [&](double xv, double yv, double &px, double &py) {
                return linear.usable() ? linear.placeScaled(xv, yv, px, py)
                                       : lin_xy(s, px, py, xv, yv, xBase, xFac, yBase, yFac, selector);
            };

            Moments xm, ym;
            const bool xMoments = s.testForErrorType(v, false, ErrOptions::StandardError) ||
                                  s.testForErrorType(v, false, ErrOptions::StdDev);
            const bool yMoments = s.testForErrorType(v, true, ErrOptions::StandardError) ||
                                  s.testForErrorType(v, true, ErrOptions::StdDev);
            // Error bars of these types need the mean and spread of the whole curve before the
            // first bar is drawn, hence a separate pass, made only when one of them is in use.
            if (xMoments || yMoments)
                for (int row = first; row < end; ++row)
                    if (plotted(row)) {
                        if (xMoments)
                            xm.add(xCells.getDataValue(row));
                        if (yMoments)
                            ym.add(yCells.getDataValue(row));
                    }

            pic.PicLineClip(frame);
            // One unit wider than the frame on each side, so a point lying on the edge still gets
            // its marker.
            const BuildSections::MarkerArea markerArea(frame.adjusted(-1, -1, 1, 1));
            double px = 0, py = 0, qx = 0, qy = 0;

            if (bar.xOn || bar.yOn) {
                pic.PicBeginGroup();
                pic.PicPenSize(1);
                pic.PicALinePat(0);
                // Standard deviation bars come with a line at the mean, drawn from one axis limit
                // to the other.
                if (s.testForErrorType(v, true, ErrOptions::StdDev)) {
                    pic.PicAColor(bar.y.color);
                    pic.PicPenSet(thickness, bar.y.lineWidth);
                    place(toPercent(lim.x.min), ym.mean(), px, py);
                    place(toPercent(lim.x.max), ym.mean(), qx, qy);
                    pic.PicM_off(px, py);
                    pic.PicClipL_off(qx, qy);
                }
                if (s.testForErrorType(v, false, ErrOptions::StdDev)) {
                    pic.PicAColor(bar.x.color);
                    pic.PicPenSet(thickness, bar.x.lineWidth);
                    place(xm.mean(), lim.y.min, px, py);
                    place(xm.mean(), lim.y.max, qx, qy);
                    pic.PicM_off(px, py);
                    pic.PicClipL_off(qx, qy);
                }
                for (int row = first; row < end; ++row) {
                    if (!plotted(row))
                        continue;
                    // draw_err receives the raw values, the mapped point and the bases and
                    // factors, so that it can map the ends of a bar the same way as the data.
                    EScale e;
                    e.xBase = xBase;
                    e.yBase = yBase;
                    e.xFactor = xFac;
                    e.yFactor = yFac;
                    e.dataX = xCells.getDataValue(row);
                    e.dataY = yCells.getDataValue(row);
                    e.selector = short(selector);
                    place(e.dataX, e.dataY, e.x, e.y);
                    if (draw_err(window, pic, s, bar, v, row, e, xm.error(), xm.deviation(), xm.mean(), ym.error(),
                                 ym.deviation(), ym.mean(), frame)) {
                        // The flag is not cleared again in this call: this curve and the ones
                        // after it lose their markers, but their lines are still drawn. Using
                        // break lets the group opened above be closed.
                        failed = true;
                        break;
                    }
                }
                pic.PicPenSize(1);
                pic.PicEndGroup();
            }

            const auto dropLines = [&](const DropSettings &drop, bool vertical) {
                pic.PicBeginGroup();
                pic.PicPenPat(-2);
                pic.PicAColor(drop.color);
                pic.PicPenSet(thickness, drop.width);
                pic.PicLinePat(drop.style);
                pic.PicSetSolidLineEndCap(2);
                // A drop line ends at the axis its curve belongs to. For Y limits 0 to 10, the
                // point (3, 7) drops to (3, 0), or to (3, 10) when the curve uses the second X
                // axis. The X end follows the second Y axis in the same way.
                const double yEnd = onX2 ? yl.max : yl.min;
                const double xEnd = toPercent(onY2 ? xl.max : xl.min);
                for (int row = first; row < end; ++row) {
                    if (!plotted(row))
                        continue;
                    const double xv = xCells.getDataValue(row), yv = yCells.getDataValue(row);
                    place(xv, yv, px, py);
                    pic.PicM_off(px, py);
                    if (vertical)
                        place(xv, yEnd, qx, qy);
                    else
                        place(xEnd, yv, qx, qy);
                    pic.PicClipL_off(qx, qy);
                }
                pic.PicSetSolidLineEndCap(0);
                pic.PicPenSize(1);
                pic.PicLinePat(0);
                pic.PicEndGroup();
            };
            if (xDrop)
                dropLines(vs.xDrop, true);
            if (yDrop)
                dropLines(vs.yDrop, false);

            // Set again here because error bars and drop lines leave their own colour behind.
            pic.PicAColor(m.lineColor);
            pic.PicPenSet(thickness, m.lineWidth);
            pic.PicPenPat(-2);
            const bool step = type == Step;
            PointWalk walk{pic,          frame,       markerArea,          m_markerPts, bars, m.marker == 21,
                           short(v),     line,        step,                go.missingDataBreaks,
                           go.stepStyle, m.lineStyle, show != 0 && !failed, show,       n,    j};
            // A curve without a line is walked as well when it shows markers, since the walk
            // places or counts them.
            if (line || step || show != 0) {
                const bool grouped = line || step;
                if (grouped) {
                    pic.PicBeginGroup();
                    pic.PicSetSolidLineEndCap(1);
                }
                // Linear and log axes inline: this loop maps every point.
                if (linear.linearAxes())
                    walkPoints(walk, xCells, yCells, first, end, [linear](double xv, double yv, double &x, double &y) {
                        // Passing the mapping as a template argument gives each kind of axis its
                        // own copy of the loop, with no choice to make per point.
                        linear.place(xv, yv, x, y);
                    });
                else if (linear.usable())
                    walkPoints(walk, xCells, yCells, first, end, [linear](double xv, double yv, double &x, double &y) {
                        linear.placeScaled(xv, yv, x, y);
                    });
                else
                    walkPoints(walk, xCells, yCells, first, end, place);
                j = walk.j;
                if (grouped) {
                    pic.PicSetSolidLineEndCap(0);
                    pic.PicEndGroup();
                }
                pic.PicPenSize(1);
                pic.PicLinePat(0);
            }

            // Shows 1 and 3 need the number of points in the area, so they run after the walk and
            // must apply the same row and area tests.
            if ((show == 1 || show == 3) && !failed && j > 0) {
                int spacing;
                if (show == 1) {
                    // Spacing is in hundredths of a point, rounded. For 50 points and n = 5 it is
                    // 1000, or one marker every ten points.
                    spacing = std::max(1, (100 * j + n / 2) / n);
                } else {
                    const int per = std::max(1, (n * j + 500) / 1000);
                    spacing = std::max(1, (1000 * j + per / 2) / per);
                }
                // Starting half a spacing back centres the markers along the curve. With spacing
                // 1000, p begins at -400 and reaches 0 at the fifth point; the next markers fall
                // on points 15, 25, 35 and 45.
                long long p = 100 - (spacing + 1) / 2, t = 0;
                for (int row = first; row < end; ++row) {
                    if (!plotted(row))
                        continue;
                    place(xCells.getDataValue(row), yCells.getDataValue(row), px, py);
                    if (!markerArea.contains(px, py))
                        continue;
                    if (p >= t) {
                        walk.addMarker(px, py);
                        t += spacing;
                    }
                    p += 100;
                }
            }

            if (!bars.isEmpty()) {
                // Bars stand on zero when the axis shows it, otherwise on the limit nearest to
                // zero: limits 5 to 20 give 5, -10 to 10 give 0, and -10 to -2 give -2.
                const double y0 = yl.min > 0 ? yl.min : std::min(yl.max, 0.0);
                double bx = 0, by = 0;
                place(lim.x.min, y0, bx, by);
                draw_Bsymbols(pic, s, bars, m, barScale, QPointF(bx, by));
            }

            if (window->columnHasCurveFit(yIndex)) {
                const bool linearAxes = Axis::isScaleLinearType(onX2 ? a.x2.scale : a.x.scale) &&
                                        Axis::isScaleLinearType(onY2 ? a.y2.scale : a.y.scale);
                // The same bases, factors and selector as for the data, so the fit lies over its
                // points.
                drawFitCurves(pic, s, window->getCurveFitList(yIndex), v, vs, thickness, linearAxes,
                              {xBase, xFac, yBase, yFac, selector});
            }
            pic.PicPenSize(1);
            pic.PicLinePat(0);
            pic.PicPenPat(-2);
            ++v;
        }
    }
    return failed;
}

void Plot::drawFitCurves(PlotPic &pic, const PlotSettings &s, const QVector<RegInfo> &fits, int variable,
                         const VariableSettings &vs, short thickness, bool linearAxes, const FitMapping &map)
{
    // Kept apart from the mapper in drawLinear1; its result tells whether the point had to be
    // clamped.
    const auto place = [&](double xv, double yv, double &px, double &py) {
        return lin_xy(s, px, py, xv, yv, map.xBase, map.xFactor, map.yBase, map.yFactor, map.selector);
    };
    pic.PicBeginGroup();
    pic.PicAColor(vs.fit.lineColor);
    pic.PicPenSet(thickness, vs.fit.lineWidth);
    pic.PicSetSolidLineEndCap(1);
    double px = 0, py = 0, qx = 0, qy = 0;
    for (const RegInfo &fit : fits) {
        // Only the remaining fit types recolour the variable's equation label, and only when text
        // follows the variable's colour.
        if (fit.type != RegInfo::Polynomial && !fit.isGenFitType() && s.labelOptions.linkTextToVariableColor) {
            const int label = findLblById(PlotLabel::EquationKind, short(variable));
            if (label >= 0)
                m_labels[label].setFontColor(vs.fit.lineColor);
        }
        // Both lists are read with one index, so the shorter sets the limit. An empty fit is
        // skipped, and a single point only moves the pen.
        const int points = std::min(fit.xPoints.size(), fit.yPoints.size());
        if (points < 1)
            continue;
        BuildSections::roomForLine(pic, points);
        const bool firstClamped = place(fit.xPoints.at(0), fit.yPoints.at(0), px, py);
        pic.PicM_off(px, py);
        pic.PicLinePat(vs.fit.lineStyle);
        // A straight fit on linear axes is one segment, unless an end had to
        // be clamped into the plot.
        bool drawn = false;
        // The last point is mapped only if all earlier tests pass, and that call fills qx and qy
        // for the segment. Clamping moves an end and would tilt a single segment, so such a fit
        // goes through the loop point by point.
        if (fit.type == RegInfo::Linear && points >= 2 && linearAxes && !firstClamped &&
            !place(fit.xPoints.at(points - 1), fit.yPoints.at(points - 1), qx, qy)) {
            pic.PicClipL_off(qx, qy);
            drawn = true;
        }
        for (int i = 1; i < points && !drawn; ++i) {
            place(fit.xPoints.at(i), fit.yPoints.at(i), qx, qy);
            pic.PicClipL_off(qx, qy);
        }
        // Resets the pattern for each fit, so the next one moves to its first point before taking
        // up its own style.
        pic.PicLinePat(0);
    }
    pic.PicSetSolidLineEndCap(0);
    pic.PicEndGroup();
}
