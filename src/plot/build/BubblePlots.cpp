/*
 * Places bubbles, error bars and drop lines for groups made of an x column, y columns and one size
 * column. buildBubblePlot runs bubble1 for each axis section; bubble1 draws the lines into the
 * picture at once but collects the bubbles in m_bubblePts, with sizes from calcBubbleSize. A
 * running variable number links each y column to its style and error bar settings and goes on
 * across groups. CalcBubbleScaleValues works apart from this and lists the step values of a size
 * axis.
 */
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DateAxisScaling.h"

#include <algorithm>
#include <cmath>

using BuildSections::usable;

namespace
{

constexpr int LastVariable = 98;

using BuildSections::Moments;

// The size column of a group: the first slot whose role bit is set.
int sizeSlot(const PlotSelection &sel, int g)
{
    // Slot 0 holds the x column, so the search starts at 1. The result is -1 when the group has no
    // size column.
    for (int k = 1; k < sel.columnCount(g); ++k)
        if (sel.isY2(g, k))
            return k;
    return -1;
}

} // namespace

// A result of true means the point gets no bubble at all; false with size 0 still counts as a
// bubble.
bool Plot::calcBubbleSize(const PlotSettings &s, const ALimits &sizeLimits, double value, short &size)
{
    size = 0;
    // The negated form also turns away NaN, which would pass a test for being outside the limits.
    if (!(value >= sizeLimits.min && value <= sizeLimits.max))
        return true;
    const double largest = s.generalOptions.maxBubbleSize;
    // Keeps the divisions below from a zero maximum and the square root from a negative one.
    if (sizeLimits.max <= 0)
        return false;
    // A negative size value has no area: it gives size 0.
    if (value <= 0)
        return false;
    // By area the size follows the square root: with a largest size of 100 and a maximum of 400,
    // the value 100 gives 50, a quarter of the full area. The linear form gives 25.
    const double d = s.generalOptions.bubbleSizeByArea == 1 ? largest / std::sqrt(sizeLimits.max) * std::sqrt(value)
                                                            : largest / sizeLimits.max * value;
    size = short(std::clamp(std::trunc(d), -32768.0, 32767.0));
    return false;
}

void Plot::CalcBubbleScaleValues(const Axis &sizeAxis, QVector<double> &values)
{
    values.clear();
    const ALimits &l = sizeAxis.limits;
    // A step with a unit is converted to seconds; without one it is used as it stands.
    const double step = l.stepUnit != 0 ? IntervalToSeconds(l.majorStep, l.stepUnit) : l.majorStep;
    if (step == 0 || !std::isfinite(step)) {
        MPBeep();
        return;
    }
    const double minimum = l.min, maximum = l.max;
    const double a = std::fabs(step);
    // Whole steps bring the anchor near the range without leaving its grid. For limits 12 to 40
    // and step 5, an anchor of 0 moves up to 10 and one of 100 moves down to 10.
    double anchor = l.anchor;
    if (anchor < minimum)
        anchor += std::floor((minimum - anchor) / a) * a;
    else if (anchor > maximum)
        anchor -= std::ceil((anchor - minimum) / a) * a;
    // The first value at or below the minimum, in whole steps from the anchor.
    double f = anchor;
    // An anchor inside the range is stepped down as well: 20 becomes 10 for a minimum of 12, so
    // the listing starts at 15.
    if (f > minimum)
        f -= std::ceil((f - minimum) / a) * a;
    // A small tolerance, so that rounding in the sum does not lose a value that should fall on the
    // maximum.
    const double t = a * 1e-5;
    if (f > maximum + t)
        return;
    // A step too small to move the value still ends after the cap.
    for (int k = 0; values.size() < MaxBubbleScaleValues && k <= MaxBubbleScaleValues + 1; ++k) {
        // Multiplying by k instead of adding repeatedly keeps rounding errors from building up.
        const double v = f + k * a;
        if (v > maximum + t)
            break;
        if (v >= minimum)
            values.append(v);
    }
}

bool Plot::buildBubblePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                           QVector<QVector<int>> &columnCounts, Limits &lim, int &variableCount)
{
    return BuildSections::forEachXYSection(s, lim, [&](const QRectF &frame, int) {
        int local = 0;
        const bool failed = bubble1(pic, s, sel, columnCounts, lim, local, frame);
        // Each section counts the same variables afresh, so the count is replaced and not summed.
        variableCount = local;
        return failed;
    });
}

bool Plot::bubble1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                   Limits &lim, int &v, const QRectF &frame)
{
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    const short thickness = s.generalOptions.lineThickness;
    const double xFactor = BuildSections::factor(std::trunc(d.xAxisLength), lim.x.min, lim.x.max, a.x.scale);
    const double yFactor = BuildSections::factor(std::trunc(d.yAxisLength), lim.y.min, lim.y.max, a.y.scale);
    const double xBase = lim.x.min, yBase = lim.y.min;
    BuildSections::clearUndrawnStyles(s, true, true);
    // One mapping for data points, mean lines and drop lines keeps them aligned within the
    // section.
    const auto place = [&](double xv, double yv, double &px, double &py) {
        return lin_xy(s, px, py, xv, yv, xBase, xFactor, yBase, yFactor, 0);
    };
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        const int sizeK = sizeSlot(sel, g);
        // A group without a size column or with fewer than two columns ends the drawing without
        // reporting failure; later groups are not reached. A missing window above skips just its
        // own group.
        if (sel.columnCount(g) < 2 || sizeK < 0)
            return false;
        const int xIndex = sel.m_columns[g][0], sIndex = sel.m_columns[g][sizeK];
        if (!window->checkColumnIndex(xIndex) || !window->checkColumnIndex(sIndex))
            return false;
        const AbstractDataColumn &xColumn = *window->getColumn(xIndex);
        const AbstractDataColumn &sizeColumn = *window->getColumn(sIndex);
        // The x column's count sets the rows for the whole group; without a recorded count no rows
        // are drawn.
        const int xCount = g < columnCounts.size() && xIndex < columnCounts[g].size() ? columnCounts[g][xIndex] : 0;
        const int begin = std::max(0, int(sel.m_startRow[g]));
        const int end = int(std::min<qint64>(xColumn.getColumnSize(), qint64(begin) + xCount));
        for (int k = 1; k < sel.columnCount(g) && v <= LastVariable; ++k) {
            if (sel.isY2(g, k))
                continue;
            const int yIndex = sel.m_columns[g][k];
            if (!window->checkColumnIndex(yIndex)) {
                // The number is used up even for an invalid column, so the columns after it keep
                // their own styles.
                ++v;
                continue;
            }
            const AbstractDataColumn &yColumn = *window->getColumn(yIndex);
            // A row needs usable x, y and size values. The same test serves the statistics, error
            // bars, drop lines and bubbles, so they all cover the same rows.
            const auto used = [&](int row) {
                return usable(xColumn, row) && usable(yColumn, row) && usable(sizeColumn, row);
            };
            const VariableSettings vs = v < s.variables.size() ? s.variables.at(v) : VariableSettings();
            const EBar bar = v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
            // Means and deviations need a full pass before the first bar is drawn. Rows outside
            // the section's limits count too, so the sections agree on them.
            Moments xm, ym;
            if (bar.xOn || bar.yOn)
                for (int row = begin; row < end; ++row)
                    if (used(row)) {
                        xm.add(xColumn.getDataValue(row));
                        ym.add(yColumn.getDataValue(row));
                    }
            pic.PicLineClip(frame);
            const QRectF markerRect = frame.adjusted(-1, -1, 1, 1);
            bool failed = false;
            double px = 0, py = 0, qx = 0, qy = 0;
            if (bar.xOn || bar.yOn) {
                pic.PicBeginGroup();
                pic.PicPenSize(1);
                pic.PicALinePat(0);
                // Deviation bars in y get a horizontal line at the mean of y across the section;
                // those in x get a vertical one below.
                if (s.testForErrorType(v, true, ErrOptions::StdDev)) {
                    pic.PicAColor(bar.y.color);
                    pic.PicPenSet(thickness, bar.y.lineWidth);
                    place(lim.x.min, ym.mean(), px, py);
                    place(lim.x.max, ym.mean(), qx, qy);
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
                // A failed bar ends this loop but not the method, so the pen is reset and the
                // picture group closed before the failure is returned.
                for (int row = begin; row < end && !failed; ++row) {
                    if (!used(row))
                        continue;
                    EScale e;
                    e.xBase = xBase;
                    e.yBase = yBase;
                    e.xFactor = xFactor;
                    e.yFactor = yFactor;
                    e.dataX = xColumn.getDataValue(row);
                    e.dataY = yColumn.getDataValue(row);
                    place(e.dataX, e.dataY, e.x, e.y);
                    failed = draw_err(window, pic, s, bar, v, row, e, xm.error(), xm.deviation(), xm.mean(),
                                      ym.error(), ym.deviation(), ym.mean(), frame);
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
                for (int row = begin; row < end; ++row) {
                    if (!used(row))
                        continue;
                    const double xv = xColumn.getDataValue(row), yv = yColumn.getDataValue(row);
                    place(xv, yv, px, py);
                    pic.PicM_off(px, py);
                    // xDrop lines run down to the lower y limit and yDrop lines across to the
                    // lower x limit.
                    if (vertical)
                        place(xv, lim.y.min, qx, qy);
                    else
                        place(lim.x.min, yv, qx, qy);
                    pic.PicClipL_off(qx, qy);
                }
                // Line cap, pattern and pen size go back to their plain values, or the next
                // drawing would inherit them.
                pic.PicSetSolidLineEndCap(0);
                pic.PicLinePat(0);
                pic.PicPenSize(1);
                pic.PicEndGroup();
            };
            // Style 8 means no drop lines.
            if (vs.xDrop.style != 8)
                dropLines(vs.xDrop, true);
            if (vs.yDrop.style != 8)
                dropLines(vs.yDrop, false);
            pic.PicAColor(vs.main.lineColor);
            pic.PicPenSet(thickness, vs.main.lineWidth);
            pic.PicPenPat(-2);
            // Marker 21 draws no bubbles, though error bars and drop lines of the variable have
            // already been drawn.
            if (!failed && vs.main.marker != 21) {
                m_bubblePts.bubbles.reserve(m_bubblePts.bubbles.size() + (end - begin));
                for (int row = begin; row < end; ++row) {
                    if (!used(row))
                        continue;
                    place(xColumn.getDataValue(row), yColumn.getDataValue(row), px, py);
                    short size = 0;
                    // The position is tested first, so sizes are computed just for points within
                    // one unit of the frame. The size limits are those of the y2 axis.
                    if (markerRect.contains(px, py) &&
                        !calcBubbleSize(s, lim.y2, sizeColumn.getDataValue(row), size))
                        m_bubblePts.bubbles.append(BubblePt(MarkerPt(px, py, short(v)), size));
                }
            }
            pic.PicPenSize(1);
            pic.PicLinePat(0);
            pic.PicPenPat(-2);
            // Counted before the failure test, so the count passed back includes the variable that
            // failed.
            ++v;
            if (failed)
                return true;
        }
    }
    return false;
}
