/*
 * Plots the sorted values of columns against their cumulative probability, with optional error
 * bars, drop lines, markers and fitted curves. buildProbPlot runs linprob for the sections of the
 * axes; linprob collects and sorts a column's usable values, gives each its probability and passes
 * the pair to dr_prob, which maps it and extends the line. Error bars and drop lines are drawn
 * between two line segments, so they must put pen, pattern offset and position back before the
 * next point. Ordinary markers are gathered in m_markerPts, while bar markers wait until the
 * column's line is complete. Fitted curves come last and use the same mapping.
 */
#include "shell/WindowLookup.h"
#include "core/SortRecords.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <climits>
#include <cmath>

using BuildSections::usable;

namespace
{

constexpr int LastVariable = 98;

// Distance of a value from the lower axis limit, which itself maps to 0. On a Log10 axis with
// minimum 1 and factor 50, the value 100 gives 2 * 50 = 100. A value of zero or below has no
// finite logarithm, so the callers limit the result before they draw with it.
double scaledOffset(double value, double minimum, double factor, int scale)
{
    switch (scale) {
    case Axis::Log10: return std::log10(value / minimum) * factor;
    case Axis::NaturalLog: return std::log(value / minimum) * factor;
    case Axis::Log2: return std::log2(value / minimum) * factor;
    default: return (value - minimum) * factor;
    }
}

// The marker spacing of the fixed-count and percentage show types.
int markerSpacing(int show, int count, int points)
{
    const int n = std::max(1, count);
    // The spacing is in hundredths of a point, rounded to nearest: 20 points with 10 markers give
    // 200, one marker for every two points. The floor of 1 keeps the threshold in linprob moving.
    if (show == 1)
        return std::max(1, (100 * points + n / 2) / n);
    const int per = std::max(1, (n * points + 500) / 1000);
    return std::max(1, (1000 * points + per / 2) / per);
}

// Maps one point of a probability plot; true when it had to be clamped.
bool placeProb(double &x, double &y, double xValue, double yValue, double xMin,
               double xFactor, double yMin, double yFactor, int yScale)
{
    x = (xValue - xMin) * xFactor;
    y = scaledOffset(yValue, yMin, yFactor, yScale);
    // Clamping comes before rounding, and its verdict is handed back because linprob may draw a
    // fit from its end points alone only when neither was moved.
    const bool clamped = Plot::limitXYRange(x, y);
    x = Plot::roundPlotCoordinate(x);
    y = Plot::roundPlotCoordinate(y);
    return clamped;
}

} // namespace

bool Plot::buildProbPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                         QVector<QVector<int>> &columnCounts, int &variableCount, Limits &lim)
{
    // The limits and the scale are read inside the callback, so a section is drawn with the values
    // they hold at that moment. linprob restarts variableCount at 0, so the sections number the
    // same columns alike.
    BuildSections::forEachXYSection(s, lim, [&](const QRectF &frame, int) {
        linprob(pic, s, sel, columnCounts, variableCount, lim.x.min, lim.x.max, lim.y.min, lim.y.max,
                s.axisOptions.y.scale, frame);
        return false;
    });
    return false;
}

// Maps one point and, if connect is set, draws to it from the pen's position. started belongs to
// the caller: it must be false before the first point of a line, which then only moves the pen and
// sets the pattern. Returns whether the point was clamped.
bool Plot::dr_prob(PlotPic &pic, const PlotSettings &s, double &x, double &y, double xValue, double yValue,
                   double xMin, double xFactor, double yMin, double yFactor, short lineStyle, bool connect,
                   bool &started, double &xOffset, int yScale)
{
    const bool clamped = placeProb(x, y, xValue, yValue, xMin, xFactor, yMin, yFactor, yScale);
    // Kept from before the axis swap, because DrawPErrData starts from this offset and applies
    // swap_xy itself.
    xOffset = x;
    swap_xy(s, x, y);
    if (connect) {
        if (!started) {
            pic.PicM_off(x, y);
            pic.PicLinePat(lineStyle);
            started = true;
        } else {
            pic.PicClipL_off(x, y);
        }
    }
    return clamped;
}

// Draws one side of an error bar from the anchor in from. Direction 1 adds the length to the data
// value and 3 subtracts it; both are meant in data terms, before any swapping of the axes.
void Plot::DrawPErrData(PlotPic &pic, const PlotSettings &s, double length, const EScale &from,
                        double capForHorizontalBar, double capForVerticalBar, int direction, bool swapOption,
                        bool capsOnly, int yScale)
{
    // A negative length points the other way: -2 in direction 1 from value 10 becomes 2 in
    // direction 3 and ends at 8.
    if (length < 0) {
        length = -length;
        direction = (direction + 2) % 4;
    }
    // Has to be worked out before swapOption turns the direction, since the comparison with 1
    // would then no longer mean upward. The length is added in data units, so on a logarithmic
    // axis equal lengths up and down are drawn unequal.
    const double end = direction == 1 ? from.dataY + length : from.dataY - length;
    double ex = from.dataX;
    double ey = limitValueRange(scaledOffset(end, from.yBase, from.yFactor, yScale));
    ey = roundPlotCoordinate(ey);
    swap_xy(s, ex, ey);
    // Turns 1 into 2 and 3 into 0, which sends the bar to the horizontal branch below.
    if (swapOption)
        direction = (direction + 1) % 4;
    pic.PicM_off(from.x, from.y);
    if (direction == 1 || direction == 3) {
        if (!capsOnly) {
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(from.x, ey);
            pic.PicSetSolidLineEndCap(0);
        }
        // The cap is centred on the bar's end and drawn even when the bar itself is left out. A
        // size of 0 means no cap.
        if (capForVerticalBar != 0) {
            pic.PicM_off(from.x - capForVerticalBar, ey);
            pic.PicClipL_off(from.x + capForVerticalBar, ey);
        }
    } else {
        if (!capsOnly) {
            pic.PicSetSolidLineEndCap(2);
            pic.PicClipL_off(ex, from.y);
            pic.PicSetSolidLineEndCap(0);
        }
        if (capForHorizontalBar != 0) {
            pic.PicM_off(ex, from.y - capForHorizontalBar);
            pic.PicClipL_off(ex, from.y + capForHorizontalBar);
        }
    }
}

bool Plot::linprob(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                   int &variableCount, double xMin, double xMax, double yMin, double yMax, int yScale,
                   const QRectF &frame)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const short thickness = go.lineThickness;
    pic.PicLineClip(frame);
    const QRectF markerRect = frame.adjusted(-1, -1, 1, 1);
    // Equal limits would divide by zero; a factor of 1 keeps the coordinates finite.
    const double xFactor = xMax != xMin ? d.xAxisLength / (xMax - xMin) : 1;
    const double yFactor = BuildSections::factor(d.yAxisLength, yMin, yMax, yScale);
    const double L = go.errorBarLength;
    const double capH = L == 0 ? 0 : d.PScale(L, true), capV = L == 0 ? 0 : d.PScale(L, false);
    // Base of the bar markers: zero where the axis includes it, otherwise the limit nearest to it.
    // Limits 2 to 10 give 2, -5 to 5 give 0, and -10 to -3 give -3.
    const double y0 = yMin > 0 ? yMin : std::min(yMax, 0.0);
    const int barScale = int(std::lround(d.getHiResScale() * 100));
    const bool linearScale = s.isLinearProbScale();
    const bool swapOption = s.axisOptions.swapAxes;
    variableCount = 0;
    QVector<LDPair> points;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window || sel.columnCount(g) < 1)
            continue;
        for (int k = 0; k < sel.columnCount(g) && variableCount <= LastVariable; ++k) {
            // Taken before the checks below, so a skipped or empty column still uses up its number
            // and the following columns keep their settings.
            const int v = variableCount++;
            const int index = sel.m_columns[g][k];
            if (!window->checkColumnIndex(index))
                continue;
            const AbstractDataColumn &column = *window->getColumn(index);
            const int count = g < columnCounts.size() && index < columnCounts[g].size() ? columnCounts[g][index] : 0;
            // A start row beyond the column is pulled back to its size, which leaves an empty
            // range instead of a negative one.
            const int begin = std::clamp(int(sel.m_startRow[g]), 0, column.getColumnSize());
            const int end = int(std::min<qint64>(column.getColumnSize(), qint64(begin) + std::max(0, count)));
            points.clear();
            // The row is kept beside the value because sorting loses the order, and the error
            // columns are later read by the original row.
            for (int row = begin; row < end; ++row)
                if (usable(column, row))
                    points.append(LDPair(row, column.getDataValue(row)));
            const int n = points.size();
            if (n == 0)
                continue;
            std::sort(points.begin(), points.end(), [](const LDPair &a, const LDPair &b) { return a.value < b.value; });
            const VariableSettings vs = v < s.variables.size() ? s.variables.at(v) : VariableSettings();
            const VSettings &m = vs.main;
            const EBar bar = v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
            double mean = 0, deviation = 0, error = 0;
            // Mean and deviation cost a pass over the data, so they are worked out only for the
            // error types that use them; otherwise they stay 0.
            const bool moments = bar.yOn && (s.testForErrorType(v, true, ErrOptions::StandardError) ||
                                             s.testForErrorType(v, true, ErrOptions::StdDev));
            if (moments) {
                double sum = 0, squares = 0;
                for (const LDPair &p : qAsConst(points)) {
                    sum += p.value;
                    squares += p.value * p.value;
                }
                mean = n <= 1 ? sum : sum / n;
                // Sample variance from the two sums. The values 1, 2, 3 give sum 6 and squares 14,
                // so (14 * 3 - 36) / (2 * 3) = 1. Rounding can leave a tiny negative result for
                // nearly equal values, which the next line treats as 0 before the root.
                const double var = n <= 1 ? 0 : (squares * n - sum * sum) / (double(n - 1) * n);
                deviation = var > 0 ? std::sqrt(var) : 0;
                error = n <= 1 ? 0 : deviation / std::sqrt(double(n));
            }
            const int show = m.markerShow;
            const int every = std::max(1, int(m.markerCount));
            const int spacing = show == 1 || show == 3 ? markerSpacing(show, m.markerCount, n) : 1;
            // Starts half a spacing back so that the markers sit centred in their stretches. With
            // a spacing of 200 it begins at 0, and the second, fourth and sixth points are marked.
            long long position = 100 - (spacing + 1) / 2, threshold = 0;
            // For a marker at every fourth point this begins at 2, so the third point inside is
            // marked first, then the seventh.
            int counter = show == 4 ? std::max(1, (every + 1) / 2) : 0;
            const bool connect = m.lineStyle != 8;
            bool started = false, failed = false;
            QVector<QPointF> bars;

            pic.PicBeginGroup();
            pic.PicAColor(m.lineColor);
            pic.PicPenPat(-2);
            // Room for the line and the markers at once, not by repeated growth.
            if (connect)
                BuildSections::roomForLine(pic, n);
            if (show == 2)
                m_markerPts.reserve(m_markerPts.size() + n);
            pic.PicBeginGroup();
            // Without error bars and drop lines nothing between two points
            // changes the pen: it is set once for the whole line.
            const bool plainLine = !bar.yOn && vs.xDrop.style == 8 && vs.yDrop.style == 8;
            if (plainLine) {
                pic.PicPenSet(thickness, m.lineWidth);
                pic.PicSetSolidLineEndCap(1);
            }
            for (int i = 0; i < n && !failed; ++i) {
                // Each value sits in the middle of its share of the range: four values get 0.125,
                // 0.375, 0.625 and 0.875. p thus stays strictly between 0 and 1, and norm is not
                // asked for either end.
                const double p = (i + 0.5) / n;
                const double xValue = linearScale ? 100 * p : norm(p);
                const double value = points.at(i).value;
                if (!plainLine) {
                    pic.PicPenSet(thickness, m.lineWidth);
                    pic.PicSetSolidLineEndCap(1);
                }
                double x = 0, y = 0, xOffset = 0;
                dr_prob(pic, s, x, y, xValue, value, xMin, xFactor, yMin, yFactor, m.lineStyle, connect, started,
                        xOffset, yScale);
                if (!plainLine)
                    pic.PicSetSolidLineEndCap(0);
                const bool inside = markerRect.contains(x, y);
                if (show != 0 && inside) {
                    bool mark = false;
                    if (show == 2) {
                        mark = true;
                    } else if (show == 1 || show == 3) {
                        // Only points inside the frame advance the position, so markers are not
                        // spent on hidden points.
                        mark = position > threshold;
                        if (mark)
                            threshold += spacing;
                        position += 100;
                    } else if (show == 4) {
                        mark = counter % every == 0;
                        ++counter;
                    }
                    if (mark) {
                        if (m.marker == 21)
                            bars.append(QPointF(x, y));
                        else
                            m_markerPts.append(MarkerPt(x, y, short(v)));
                    }
                }
                // Puts back what an error bar or drop line changed. The pattern offset must have
                // been saved beforehand, and the final move returns the pen to the point, because
                // the next segment starts wherever the pen stands.
                const auto restoreLine = [&]() {
                    pic.PicPenSize(1);
                    pic.PicLinePat(m.lineStyle);
                    pic.PicRestorePatOffset();
                    pic.PicAColor(m.lineColor);
                    pic.PicPenSet(thickness, m.lineWidth);
                    pic.PicM_off(x, y);
                };
                if (bar.yOn) {
                    pic.PicSavePatOffset();
                    pic.PicLinePat(0);
                    pic.PicPenSet(thickness, bar.y.lineWidth);
                    pic.PicAColor(bar.y.color);
                    pic.PicPenPat(-2);
                    EScale at;
                    at.yBase = yMin;
                    at.yFactor = yFactor;
                    at.dataX = xOffset;
                    at.dataY = value;
                    at.x = x;
                    at.y = y;
                    // The end of a StdDev bar is reckoned from the column's mean, that of the
                    // other kinds from the point's own value.
                    EScale centred = at;
                    if (bar.y.upperType == ErrOptions::StdDev || bar.y.lowerType == ErrOptions::StdDev) {
                        double cx = 0, cy = 0;
                        placeProb(cx, cy, xValue, mean, xMin, xFactor, yMin, yFactor, yScale);
                        swap_xy(s, cx, cy);
                        centred.dataY = mean;
                        centred.y = cy;
                        centred.x = x;
                    }
                    const bool reversed = s.axisOptions.y.reversed;
                    const bool capsOnly = bar.y.flags & ErrOptions::CapOnly;
                    for (int side = 0; side < 2 && !failed; ++side) {
                        const int kind = side == 0 ? bar.y.upperType : bar.y.lowerType;
                        if (kind == ErrOptions::NoError)
                            continue;
                        double length = 0;
                        QString text;
                        // Result 0 delivers a length to draw and 1 a text to write instead;
                        // anything else leaves this side empty.
                        const int result =
                            GetErrData(window, length, text, value, bar.y, error, deviation, kind,
                                       side == 0 ? bar.y.upperColumn : bar.y.lowerColumn, points.at(i).index);
                        if (result == 0) {
                            DrawPErrData(pic, s, length, kind == ErrOptions::StdDev ? centred : at, capH, capV,
                                         side == 0 ? 1 : 3, swapOption, capsOnly, yScale);
                        } else if (result == 1) {
                            // Text is given the side on which it appears, so a reversed axis
                            // exchanges 1 and 3. The bar above gets the data direction instead.
                            const int where = side == 0 ? (reversed ? 3 : 1) : (reversed ? 1 : 3);
                            // A true return ends this column's remaining sides and points. The pen
                            // is still restored and this point's drop lines are still drawn; the
                            // next column starts afresh.
                            if (DrawErrText(s, text, v, int(x), int(y), where, 7, bar.y.flags & ErrOptions::CentreText,
                                            swapOption, frame, bar.y.color))
                                failed = true;
                        }
                    }
                    restoreLine();
                }
                // Draws from the current point to a target given in axis values, which takes the
                // same mapping and swap as the point and so stays aligned with it.
                const auto drop = [&](const DropSettings &ds, double toX, double toY) {
                    pic.PicBeginGroup();
                    pic.PicSavePatOffset();
                    pic.PicPenPat(-2);
                    pic.PicAColor(ds.color);
                    pic.PicPenSet(thickness, ds.width);
                    pic.PicLinePat(ds.style);
                    pic.PicSetSolidLineEndCap(2);
                    pic.PicM_off(x, y);
                    double qx = 0, qy = 0;
                    placeProb(qx, qy, toX, toY, xMin, xFactor, yMin, yFactor, yScale);
                    swap_xy(s, qx, qy);
                    pic.PicClipL_off(qx, qy);
                    pic.PicSetSolidLineEndCap(0);
                    restoreLine();
                    pic.PicEndGroup();
                };
                // The x drop keeps the probability and runs to the lower y limit; the y drop keeps
                // the value and runs to the lower x limit.
                if (vs.xDrop.style != 8)
                    drop(vs.xDrop, xValue, yMin);
                if (vs.yDrop.style != 8)
                    drop(vs.yDrop, xMin, value);
            }
            if (plainLine)
                pic.PicSetSolidLineEndCap(0);
            // Draws the mean as a line across the full width of the axis. on starts out false, so
            // the first call only moves to the left end and the second draws.
            if (bar.yOn && s.testForErrorType(v, true, ErrOptions::StdDev)) {
                pic.PicALinePat(0);
                pic.PicPenSet(thickness, bar.y.lineWidth);
                pic.PicAColor(bar.y.color);
                pic.PicPenPat(-2);
                double x = 0, y = 0, unused = 0;
                bool on = false;
                dr_prob(pic, s, x, y, xMin, mean, xMin, xFactor, yMin, yFactor, 0, true, on, unused, yScale);
                dr_prob(pic, s, x, y, xMax, mean, xMin, xFactor, yMin, yFactor, 0, true, on, unused, yScale);
                pic.PicAColor(m.lineColor);
                pic.PicPenSize(1);
            }
            pic.PicEndGroup();
            if (!bars.isEmpty()) {
                // The base goes through the same scaling and swap as the points, so bars also
                // start correctly from the value axis when the axes are exchanged.
                double bx = 0, by = roundPlotCoordinate(limitValueRange(scaledOffset(y0, yMin, yFactor, yScale)));
                swap_xy(s, bx, by);
                draw_Bsymbols(pic, s, bars, m, barScale, QPointF(bx, by));
            }
            pic.PicEndGroup();
            if (window->columnHasCurveFit(index)) {
                pic.PicBeginGroup();
                pic.PicSetSolidLineEndCap(1);
                for (const RegInfo &fit : window->getCurveFitList(index)) {
                    if (fit.type != RegInfo::Polynomial && !fit.isGenFitType() &&
                        s.labelOptions.linkTextToVariableColor) {
                        const int label = findLblById(PlotLabel::EquationKind, short(v));
                        if (label >= 0)
                            m_labels[label].setFontColor(vs.fit.lineColor);
                    }
                    pic.PicAColor(vs.fit.lineColor);
                    pic.PicPenSet(thickness, vs.fit.lineWidth);
                    // The shorter list decides, so neither is read past its end.
                    const int count = std::min(fit.xPoints.size(), fit.yPoints.size());
                    const bool fitLine = vs.fit.lineStyle != 8;
                    bool on = false;
                    double x = 0, y = 0, unused = 0;
                    if (count < 1)
                        continue;
                    BuildSections::roomForLine(pic, count);
                    const bool firstClamped = dr_prob(pic, s, x, y, fit.xPoints.at(0), fit.yPoints.at(0), xMin, xFactor,
                                                      yMin, yFactor, vs.fit.lineStyle, fitLine, on, unused, yScale);
                    // A linear fit is straight on a linear axis, so its two end points are enough.
                    // If either was clamped, the line between them would have a different slope,
                    // and the curve is drawn point by point instead.
                    if (fit.type == RegInfo::Linear && yScale == Axis::Linear && count >= 2 && !firstClamped) {
                        double px = 0, py = 0;
                        if (!placeProb(px, py, fit.xPoints.at(count - 1), fit.yPoints.at(count - 1), xMin,
                                       xFactor, yMin, yFactor, yScale)) {
                            swap_xy(s, px, py);
                            if (fitLine)
                                pic.PicClipL_off(px, py);
                            continue;
                        }
                    }
                    // Starts at 1 because point 0 has already placed the pen.
                    for (int i = 1; i < count; ++i)
                        dr_prob(pic, s, x, y, fit.xPoints.at(i), fit.yPoints.at(i), xMin, xFactor, yMin, yFactor,
                                vs.fit.lineStyle, fitLine, on, unused, yScale);
                }
                pic.PicSetSolidLineEndCap(0);
                pic.PicEndGroup();
            }
            pic.PicPenSize(1);
            pic.PicALinePat(0);
        }
    }
    return false;
}
