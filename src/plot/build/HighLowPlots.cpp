/*
 * Draws high-low plots: in each group the first column gives x and the others the values of a row.
 * With two or more value columns a row becomes a line from its lowest to its highest value with
 * ticks at those between; with one, the points are joined along the rows. Error bars follow, then
 * fitted curves, both per variable, while lines and markers use the style of the group's first
 * variable. The running number f links the groups to their settings and ends as the variable
 * count.
 */
#include "shell/WindowLookup.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <climits>
#include <cmath>

using BuildSections::usable;

namespace
{

// Variables are numbered from 0, so 99 of them can have error bars and fitted curves.
constexpr int LastVariable = 98;

using BuildSections::Moments;

} // namespace

bool Plot::buildHiLoPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                         QVector<QVector<int>> &columnCounts, int &variableCount, Limits &lim)
{
    bool first = true;
    BuildSections::forEachXYSection(s, lim, [&](const QRectF &frame, int) {
        int local = 0;
        hilo1(pic, s, sel, columnCounts, local, lim, frame);
        // Each section goes through the same groups, so the count of the first one is enough.
        if (first)
            variableCount = local;
        first = false;
        return false;
    });
    return false;
}

bool Plot::hilo1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                 int &variableCount, Limits &lim, const QRectF &frame)
{
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const short thickness = go.lineThickness;
    const double xFactor = BuildSections::factor(d.xAxisLength, lim.x.min, lim.x.max, a.x.scale);
    const double yFactor = BuildSections::factor(d.yAxisLength, lim.y.min, lim.y.max, a.y.scale);
    const double xBase = lim.x.min, yBase = lim.y.min;
    pic.PicLineClip(frame);
    const QRectF markerRect = frame.adjusted(-1, -1, 1, 1);
    const auto place = [&](double xv, double yv, double &px, double &py) {
        return lin_xy(s, px, py, xv, yv, xBase, xFactor, yBase, yFactor, 0);
    };
    // The number of the current group's first variable. A group of c columns takes c - 1 numbers,
    // as its x column has none.
    int f = 0;
    QVector<double> values;
    QVector<const AbstractDataColumn *> columns;
    for (int g = 0; g < sel.groupCount(); ++g) {
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        const int c = sel.columnCount(g);
        if (c < 2) {
            f += std::max(0, c - 1);
            continue;
        }
        // The first variable's style draws the whole group.
        if (f < s.variables.size()) {
            // The style is changed in s itself, before m is copied from it, so the change outlasts
            // this call.
            VSettings &style = s.variables[f].main;
            if (style.markerShow == 1)
                style.markerShow = 0;
            if (style.marker == 21)
                style.marker = 0;
        }
        const VSettings m = f < s.variables.size() ? s.variables.at(f).main : VSettings();
        const bool markers = m.markerShow == 2;
        const bool line = m.lineStyle != 8;
        // The length of the ticks for middle values, in proportion to the marker size.
        const double tick = d.PScale(100, s.CheckAxisSwap()) * m.markerSize / 300;
        columns.clear();
        for (int k = 0; k < c; ++k) {
            const int index = sel.m_columns[g][k];
            // An invalid column keeps its place as a null pointer, so that k means the same column
            // here and in the selection.
            columns.append(window->checkColumnIndex(index) ? window->getColumn(index).data() : nullptr);
        }
        const AbstractDataColumn *xColumn = columns.at(0);
        const int xIndex = sel.m_columns[g][0];
        // Indices outside the table give a count of 0, and the group then draws no rows.
        const int xCount = g < columnCounts.size() && xIndex >= 0 && xIndex < columnCounts[g].size()
                               ? columnCounts[g][xIndex]
                               : 0;
        const int begin = std::max(0, int(sel.m_startRow[g]));
        // Rows end at the column's size or after xCount rows, whichever comes first: start 10,
        // count 50 and size 40 end at 40. The sum is made in 64 bits so that it cannot overflow.
        const int end = xColumn ? int(std::min<qint64>(xColumn->getColumnSize(), qint64(begin) + xCount)) : begin;
        const auto plotted = [&](int k, int row) { return columns.at(k) && usable(*columns.at(k), row); };

        // One entry per column, with entry 0 left unused, so that k indexes these like columns.
        QVector<Moments> xm(c), ym(c);
        for (int k = 1; k < c; ++k) {
            const int v = f + k - 1;
            if (v > LastVariable)
                break;
            // The extra pass over the rows is made only for a variable whose error bars need a
            // mean or deviation. It takes rows where both x and y are usable, the same ones that
            // get error bars below.
            const bool need = s.testForErrorType(v, false, ErrOptions::StandardError) ||
                              s.testForErrorType(v, false, ErrOptions::StdDev) ||
                              s.testForErrorType(v, true, ErrOptions::StandardError) ||
                              s.testForErrorType(v, true, ErrOptions::StdDev);
            if (need)
                for (int row = begin; row < end; ++row)
                    if (plotted(0, row) && plotted(k, row)) {
                        xm[k].add(xColumn->getDataValue(row));
                        ym[k].add(columns.at(k)->getDataValue(row));
                    }
        }

        // Room is made once per group: three columns need 17 * 4 + 6 = 74 per row, so 100 rows ask
        // for 7464. The 64-bit product is capped before it becomes an int.
        pic.growPlotPic(int(std::min<qint64>(qint64(end - begin) * (c < 3 ? 17 : 17 * (2 * c - 2) + 6) + 64, INT_MAX)));
        // A row adds at most two markers, one at each end of its line.
        if (markers)
            m_markerPts.reserve(m_markerPts.size() + 2 * (end - begin));
        pic.PicBeginGroup();
        // Every row draws with the group's one pen: it is set once.
        pic.PicAColor(m.lineColor);
        pic.PicPenSet(thickness, m.lineWidth);
        pic.PicPenPat(-2);
        double px = 0, py = 0, qx = 0, qy = 0;
        const auto marker = [&](double x, double y) {
            if (markers && markerRect.contains(x, y))
                m_markerPts.append(MarkerPt(x, y, short(f)));
        };
        // With a single value column there is no range to span, so the rows are joined into one
        // line.
        if (c < 3) {
            bool runStart = true;
            for (int row = begin; row < end; ++row) {
                if (!plotted(0, row) || !plotted(1, row)) {
                    // With missingDataBreaks on, the next usable point starts a new line;
                    // otherwise the line runs straight across the gap.
                    if (go.missingDataBreaks)
                        runStart = true;
                    continue;
                }
                place(xColumn->getDataValue(row), columns.at(1)->getDataValue(row), px, py);
                if (line) {
                    if (runStart) {
                        pic.PicM_off(px, py);
                        pic.PicLinePat(m.lineStyle);
                    } else {
                        pic.PicClipL_off(px, py);
                    }
                }
                runStart = false;
                marker(px, py);
            }
        } else {
            for (int row = begin; row < end; ++row) {
                if (!plotted(0, row))
                    continue;
                values.clear();
                // Reading stops at the first unusable value, and the size test then drops the
                // whole row: a range is never drawn from part of its values.
                for (int k = 1; k < c && plotted(k, row); ++k)
                    values.append(columns.at(k)->getDataValue(row));
                if (values.size() != c - 1)
                    continue;
                // The columns may come in any order: 7, 3 and 5 give a line from 3 to 7 and a tick
                // at 5.
                std::sort(values.begin(), values.end());
                const double x = xColumn->getDataValue(row);
                place(x, values.first(), px, py);
                if (line) {
                    pic.PicM_off(px, py);
                    pic.PicLinePat(m.lineStyle);
                }
                marker(px, py);
                place(x, values.last(), qx, qy);
                if (line)
                    pic.PicClipL_off(qx, qy);
                marker(qx, qy);
                // The ticks must not take the pattern of the range line; the next row sets that
                // again.
                pic.PicLinePat(0);
                for (int i = 1; i + 1 < values.size(); ++i) {
                    place(x, values.at(i), px, py);
                    pic.PicM_off(px, py);
                    double ox = px, oy = py;
                    // The tick is added between mapFrom and swap_xy, on copies, so px and py keep
                    // the position of the value.
                    mapFrom(s, ox, oy, false, false);
                    ox += tick;
                    swap_xy(s, ox, oy);
                    pic.PicClipL_off(ox, oy);
                }
            }
        }
        pic.PicEndGroup();

        // Error bars come after the rows of the whole group, so they lie over its lines.
        for (int k = 1; k < c; ++k) {
            const int v = f + k - 1;
            if (v > LastVariable || !columns.at(k) || !xColumn)
                break;
            const EBar bar = v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
            pic.PicPenPat(-2);
            pic.PicLinePat(0);
            if (bar.xOn || bar.yOn) {
                pic.PicBeginGroup();
                pic.PicPenSet(thickness, 0);
                // The y deviation also gets a line at the mean across the full x range; the x
                // deviation below gets the matching one across the y range.
                if (s.testForErrorType(v, true, ErrOptions::StdDev)) {
                    place(lim.x.min, ym[k].mean(), px, py);
                    place(lim.x.max, ym[k].mean(), qx, qy);
                    pic.PicM_off(px, py);
                    pic.PicClipL_off(qx, qy);
                }
                if (s.testForErrorType(v, false, ErrOptions::StdDev)) {
                    place(xm[k].mean(), lim.y.min, px, py);
                    place(xm[k].mean(), lim.y.max, qx, qy);
                    pic.PicM_off(px, py);
                    pic.PicClipL_off(qx, qy);
                }
                for (int row = begin; row < end; ++row) {
                    if (!plotted(0, row) || !plotted(k, row))
                        continue;
                    // Carries the point both as data and as mapped position, with the factors
                    // needed to map the ends of its bars in the same way.
                    EScale e;
                    e.xBase = xBase;
                    e.yBase = yBase;
                    e.xFactor = xFactor;
                    e.yFactor = yFactor;
                    e.dataX = xColumn->getDataValue(row);
                    e.dataY = columns.at(k)->getDataValue(row);
                    place(e.dataX, e.dataY, e.x, e.y);
                    // A true result ends the bars of this variable, not those of the next.
                    if (draw_err(window, pic, s, bar, v, row, e, xm[k].error(), xm[k].deviation(), xm[k].mean(),
                                 ym[k].error(), ym[k].deviation(), ym[k].mean(), frame))
                        break;
                }
                pic.PicPenSize(1);
                pic.PicEndGroup();
            }
            pic.PicPenSize(1);
        }

        for (int k = 1; k < c; ++k) {
            const int v = f + k - 1;
            const int yIndex = sel.m_columns[g][k];
            if (v > LastVariable || !columns.at(k) || !window->columnHasCurveFit(yIndex))
                continue;
            // A fitted curve is styled by its own variable v, unlike the lines and markers, which
            // follow f.
            const VariableSettings vs = v < s.variables.size() ? s.variables.at(v) : VariableSettings();
            pic.PicPenPat(-2);
            const bool linearAxes = Axis::isScaleLinearType(a.x.scale) && Axis::isScaleLinearType(a.y.scale);
            drawFitCurves(pic, s, window->getCurveFitList(yIndex), v, vs, thickness, linearAxes,
                          {xBase, xFactor, yBase, yFactor, 0});
            pic.PicPenSize(1);
            pic.PicLinePat(0);
        }
        // Groups of 3 and 4 columns take variables 0 to 1 and 2 to 4, which leaves f at 5.
        f += c - 1;
    }
    variableCount = f;
    return false;
}
