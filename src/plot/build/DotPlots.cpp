/*
 * Plots the single values of data columns as markers around a centre line for each column, after
 * sorting them and merging equal ones into distinct values with a count. buildDotPlot runs
 * dot_plot1 section by section along the value axis, setting the axis length for each section
 * first and resetting it at the end. Lines, mean, median and error bars go straight into the
 * picture, while marker positions are only gathered in m_markerPts. A true result from dot_plot1
 * ends the run over the sections.
 */
#include "shell/WindowLookup.h"
#include "core/SortRecords.h"
#include "data/window/DataWindow.h"
#include "formula/CalcStatistics.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using BuildSections::usable;

namespace
{

bool hasMarkerVariable(const PlotSelection &sel)
{
    for (int g = 0; g < sel.groupCount(); ++g)
        for (int k = 0; k < sel.columnCount(g); ++k)
            if (sel.isY2(g, k))
                return true;
    return false;
}

// Neighbouring sorted values are one value when the smaller magnitude is at
// least 10^12 times their difference.
bool sameValue(double a, double b)
{
    // With 1 and 1 + 1e-13 the scaled difference is about 0.1, below 1, so they merge; with 1 +
    // 1e-11 it is about 10, so they stay apart. Zero has no magnitude to compare and therefore
    // merges only with zero.
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(b - a);
}

// A reported failure, a non-finite result or one at the edge of the double range becomes 0, so the
// error bar code can use the number without further tests.
double statistic(QVector<double> &values, int code)
{
    double out = 0;
    if (CalcStats::singleStatistic(values.data(), values.size(), out, code) || !std::isfinite(out) ||
        std::fabs(out) >= 1.79e308)
        return 0;
    return out;
}

} // namespace

// The size steps up in whole units because the division is on integers: size 4 gives 350 / 300 = 1
// and so 5 units, size 8 gives 750 / 300 = 2 and so 7 units. The max keeps the step from falling
// to 0.
double Plot::GetMarkerSize(const PlotSettings &s, int marker, int markerSize, bool vertical)
{
    int units;
    if (marker == 11 || markerSize < 2)
        units = 2;
    else if (markerSize <= 3)
        units = 4;
    else
        units = 2 * std::max(1, (100 * markerSize - 50) / 300) + 3;
    return s.dimensions.PScale(units, vertical);
}

bool Plot::buildDotPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                        int columns, double minimum, double maximum, int scaleCode, bool overlay)
{
    // Box and percentile plots with marker variables show those instead.
    if (overlay && (s.plotType == PlotTypes::Box || s.plotType == PlotTypes::Percentile) && hasMarkerVariable(sel))
        return false;
    bool result = false;
    for (const BuildSections::ValueSection &part : BuildSections::valueSections(s, minimum, maximum, scaleCode)) {
        // dot_plot1 takes its scale from the axis length in the settings, so the section's frame
        // must be in place before the call.
        s.SetAxisLengthAndOffset(part.frame);
        result = dot_plot1(pic, s, sel, rowCounts, columns, part.min, part.max, part.scale, part.frame, overlay);
        if (result)
            break;
    }
    // Runs after an early break too, so the settings do not keep the length of the last section.
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    return result;
}

bool Plot::dot_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                     int columns, double minimum, double maximum, int scaleCode, const QRectF &clip, bool overlay)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const bool swap = s.axisOptions.swapAxes;
    const bool reversed = s.axisOptions.y.reversed;
    const double F = BuildSections::factor(std::trunc(d.yAxisLength), minimum, maximum, scaleCode);
    pic.PicLineClip(clip);
    BuildSections::clearUndrawnStyles(s, true, true);
    pic.PicPenNormal();
    if (columns <= 0)
        return true;
    const double length = std::trunc(d.xAxisLength);
    // With two or more columns the slot width is a whole number, as in 1000 / 3 = 333, and the
    // remainder stays free at the far end.
    const double S = columns >= 2 ? double(int(length) / columns) : length;
    // The option is a percentage of the slot, halved for its two sides. A slot of 300 and an
    // offset of 20 give a gap of 30, which leaves H = 120 from the centre to either edge.
    const double g = (overlay ? go.columnOffset : go.dotOffset) * S / 200;
    const double H = S / 2 - g;
    const bool scatterDuplicates = go.dotScatterDuplicates, asLine = go.dotDuplicatesAsLine;
    // When set, a distinct value gets one marker however often it occurs.
    const bool collapsed = asLine || !scatterDuplicates;
    int capVertical = 0, capHorizontal = 0;
    if (go.errorBarLength != 0) {
        capVertical = int(d.PScale(go.errorBarLength, true));
        capHorizontal = int(d.PScale(go.errorBarLength, false));
    }
    const auto offset = [&](double v) { return col_scale(v, minimum, F, scaleCode); };
    // The value must already be scaled by offset; only the position along the other axis is
    // rounded here, before the axes are exchanged.
    const auto place = [&](double along, double value, double &x, double &y) {
        x = roundPlotCoordinate(along);
        y = value;
        swap_xy(s, x, y);
    };
    QVector<double> values;
    QVector<LDPair> distinct;
    int k = 0;
    for (int grp = 0; grp < sel.groupCount() && k < columns; ++grp) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[grp]);
        if (!window)
            continue;
        // k runs on across the groups and selects the variable and error bar settings. It also
        // advances past a column without usable values, so later columns keep their own slot and
        // style.
        for (int slot = 0; slot < sel.columnCount(grp) && k < columns; ++slot, ++k) {
            const VSettings m = k < s.variables.size() ? s.variables.at(k).main : VSettings();
            pic.PicAColor(m.lineColor);
            pic.PicPenPat(-2);
            pic.PicPenSet(go.lineThickness, m.lineWidth);
            pic.PicLinePat(m.lineStyle);
            pic.PicBeginGroup();
            const double left = roundPlotCoordinate(columns == 1 ? g : k * S + g);
            const double right = roundPlotCoordinate(columns == 1 ? S - g : (k + 1) * S - g);
            const double centre = roundPlotCoordinate(left + (right - left) / 2);
            values.clear();
            int firstRow = -1;
            const int index = sel.m_columns[grp][slot];
            if (window->checkColumnIndex(index)) {
                const AbstractDataColumn &column = *window->getColumn(index);
                const int count = grp < rowCounts.size() && index < rowCounts[grp].size() ? rowCounts[grp][index] : 0;
                const int begin = std::clamp(int(sel.m_startRow[grp]), 0, column.getColumnSize());
                // The sum is formed in 64 bits because a large row count added to begin could
                // overflow an int.
                const int end = int(std::min<qint64>(column.getColumnSize(), qint64(begin) + std::max(0, count)));
                for (int row = begin; row < end; ++row)
                    if (usable(column, row)) {
                        // The first usable row is kept for error bars that read their length from
                        // a data column.
                        if (firstRow < 0)
                            firstRow = row;
                        values.append(column.getDataValue(row));
                    }
            }
            if (values.isEmpty()) {
                // The group opened above has to be closed on this path as well.
                pic.PicEndGroup();
                continue;
            }
            // The median and the merging of equal values below both rely on ascending order.
            std::sort(values.begin(), values.end());
            double sum = 0;
            for (double v : qAsConst(values))
                sum += v;
            const int n = values.size();
            const double median = n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
            distinct.clear();
            int largest = 0;
            for (double v : qAsConst(values)) {
                // Here index counts occurrences. The pair keeps the first value of its run, so
                // later values are compared with that one and a chain of tiny steps cannot drift
                // away from it.
                if (!distinct.isEmpty() && sameValue(distinct.last().value, v))
                    ++distinct.last().index;
                else
                    distinct.append(LDPair(1, v));
                largest = std::max(largest, distinct.last().index);
            }
            const double w = GetMarkerSize(s, m.marker, m.markerSize, swap);
            const double h = GetMarkerSize(s, m.marker, m.markerSize, !swap);
            const double perRow = w > 0 ? H / w : 0;
            // P is the number of markers that fit side by side, with a half width or more left
            // over allowing one extra. H = 120 and w = 32 give 3.75, hence 2 * 3 + 1 = 7.
            const int P = 2 * int(std::floor(perRow)) + (perRow - std::floor(perRow) >= 0.5 ? 1 : 0);
            const double near = roundPlotCoordinate(1.25 * h);
            // The distinct values, from start, that share one row of markers.
            const auto groupSize = [&](int start) {
                if (!go.dotScatterOverlapping)
                    return 1;
                // A value with more duplicates than fit takes a row of its own, where its markers
                // are squeezed together.
                if (scatterDuplicates && !asLine && distinct.at(start).index > P)
                    return 1;
                const double first = offset(distinct.at(start).value);
                int running = 0, taken = 0;
                for (int j = start; j < distinct.size(); ++j) {
                    const int add = scatterDuplicates && !asLine ? distinct.at(j).index : 1;
                    // Distance is measured from the first value of the row, not from the previous
                    // one, so a row cannot creep along the axis. With P = 7 and counts 3, 2 and 4,
                    // the first two share a row, since 9 markers would not fit.
                    if (taken > 0 && (running + add > P || offset(distinct.at(j).value) - first > near))
                        break;
                    running += add;
                    ++taken;
                }
                // At least one value must be taken, or the loop that steps by this count would not
                // end.
                return std::max(1, taken);
            };
            m_markerPts.reserve(m_markerPts.size() + (collapsed ? distinct.size() : n));
            // This lives outside the rows, so the side for the next marker carries over from one
            // row to the next, while the distances start again.
            bool nextLeft = true;
            for (int start = 0; start < distinct.size();) {
                const int count = groupSize(start);
                int onLeft = 0, onRight = 0;
                bool firstMarker = true;
                for (int j = start; j < start + count; ++j) {
                    const int multiplicity = distinct.at(j).index;
                    const double y = offset(distinct.at(j).value);
                    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    if (asLine && multiplicity > 1) {
                        // The line's half length is relative to the most frequent value: 3
                        // occurrences against a largest of 6 with H = 120 reach 60 to each side.
                        const double o = roundPlotCoordinate(multiplicity * H / largest);
                        place(centre - o, y, x1, y1);
                        place(centre + o, y, x2, y2);
                        pic.PicM_off(x1, y1);
                        pic.PicClipL_off(x2, y2);
                    }
                    const int markers = collapsed ? 1 : multiplicity;
                    // Too many markers are drawn closer together to stay inside the column: 14
                    // markers with P = 7 and w = 32 are spaced by 16, so the outermost lies 7 * 16
                    // = 112 from the centre.
                    const double spacing = markers > P && markers > 0 ? P * w / markers : w;
                    for (int i = 0; i < markers; ++i) {
                        double along = centre;
                        if (!firstMarker) {
                            // The first marker of a row sits on the centre; the others alternate,
                            // each side counting its own steps, as in -w, +w, -2w.
                            along = nextLeft ? centre - ++onLeft * spacing : centre + ++onRight * spacing;
                            nextLeft = !nextLeft;
                        }
                        firstMarker = false;
                        place(along, y, x1, y1);
                        // The test uses the exchanged coordinates, as the clip is in picture
                        // space. Markers outside this section are left out.
                        if (clip.contains(x1, y1))
                            m_markerPts.append(MarkerPt(x1, y1, short(k)));
                    }
                }
                start += count;
            }
            if (!overlay) {
                const auto across = [&](double value) {
                    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    place(left, offset(value), x1, y1);
                    place(right, offset(value), x2, y2);
                    pic.PicM_off(x1, y1);
                    pic.PicClipL_off(x2, y2);
                };
                const double mean = sum / n;
                if (go.dotShowMean)
                    across(mean);
                if (go.dotShowMedian)
                    across(median);
                const EBar bar = k < s.errorBars.size() ? s.errorBars.at(k) : EBar();
                if (bar.yOn) {
                    const double stdError = statistic(values, 9), stdDev = statistic(values, 7);
                    pic.PicPenPat(-2);
                    pic.PicPenSet(go.lineThickness, bar.y.lineWidth);
                    pic.PicLinePat(0);
                    // The bar starts at the mean, on the column's centre. dataX already holds a
                    // plot position rather than a data value, and e.x and e.y are exchanged in
                    // place for drawing.
                    EScale e;
                    e.yBase = minimum;
                    e.yFactor = F;
                    e.dataX = centre;
                    e.dataY = mean;
                    e.x = centre;
                    e.y = offset(mean);
                    Cswap_xy(s, e.x, e.y, swap, s.axisOptions.x.reversed, reversed);
                    pic.PicAColor(bar.y.color);
                    for (int side = 0; side < 2; ++side) {
                        const int kind = side == 0 ? bar.y.upperType : bar.y.lowerType;
                        if (kind == ErrOptions::NoError)
                            continue;
                        const int direction = side == 0 ? 1 : 3;
                        double amount = 0;
                        QString text;
                        const int found = GetErrData(window, amount, text, mean, bar.y, stdError, stdDev, kind,
                                                     side == 0 ? bar.y.upperColumn : bar.y.lowerColumn, firstRow);
                        if (found == 0 && std::isfinite(amount)) {
                            if (bar.y.flags & ErrOptions::ErrorArc) {
                                pic.PicSaveClip();
                                pic.PicClipRect(clip);
                                // A negative amount mirrors the quadrant on both axes, turning 3
                                // into 1 and 1 into 3, so the arc moves to the other side of the
                                // mean.
                                DrawCErrCircle(pic, s, amount, short(MapQuad(amount, amount, direction == 1 ? 3 : 1)),
                                               e, swap, reversed, right - left, scaleCode, clip);
                                pic.PicRestoreClip();
                            } else {
                                DrawCErrData(pic, s, amount, e, capVertical, capHorizontal, direction, swap, reversed,
                                             bar.y.flags & ErrOptions::CapOnly, scaleCode);
                            }
                        } else if (found == 1) {
                            // Labels are placed in picture directions, so a reversed value axis
                            // exchanges 1 and 3.
                            const int position = reversed ? (direction + 2) % 4 : direction;
                            if (DrawErrText(s, text, k, int(e.x), int(e.y), position, 7,
                                            bar.y.flags & ErrOptions::CentreText, swap, clip, bar.y.color))
                                break;
                        }
                    }
                }
            }
            pic.PicEndGroup();
        }
    }
    pic.PicPenSize(1);
    return false;
}
