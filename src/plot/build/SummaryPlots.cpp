/*
 * Draws a column per row of stats, with optional value label, frame and error bars, on a value
 * axis that may be broken. The builder gets the parts of the axis, sets the axis length for a part
 * and then draws all columns into it, because the scale factor is computed from that length. A row
 * holds the value first, then the upper and the lower error amount. Columns whose fill pattern is
 * 23 get no rectangle but add a point to m_markerPts.
 */
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <cmath>

namespace
{

// An index, not a count: columns 0 to 98 are drawn, though the width of a slot is still worked out
// from the full number of columns.
constexpr int LastColumn = 98;

// The base of the part after a break whose scale differs from the part before.
double postBreakBase(const Axis &axis, double minimum, double base)
{
    const ABreakInfo &b = axis.breakInfo;
    if (b.postScaleCode == axis.scale)
        return base;
    if (axis.isScaleLogType())
        return minimum;
    // Reached when the first part is not logarithmic. The base is one power below the start of the
    // new part: omitTo 100 gives 50 for Log2 and 10 by default.
    switch (b.postScaleCode) {
    case Axis::NaturalLog: return b.omitTo / 2.718281828459045;
    case Axis::Log2: return b.omitTo / 2;
    default: return b.omitTo / 10;
    }
}

} // namespace

bool Plot::buildSummaryColumn(PlotPic &pic, PlotSettings &s, QVector<QVector<double>> &stats, int columns,
                              double minimum, double maximum, int scaleCode)
{
    const Axis &y = s.axisOptions.y;
    // On a non-linear scale with adjustLogBaseline the base is 1, so a value of 0.5 hangs down
    // from 1; without it columns start at the minimum.
    const double base = Axis::isScaleLinearType(scaleCode) ? 0 : s.generalOptions.adjustLogBaseline ? 1 : minimum;
    const QVector<BuildSections::ValueSection> parts = BuildSections::valueSections(s, minimum, maximum, scaleCode);
    bool result = false;
    // A true result, which means there were no columns, ends the loop early; the full axis is
    // still restored below.
    for (int i = 0; i < parts.size() && !result; ++i) {
        s.SetAxisLengthAndOffset(parts[i].frame);
        result = summary_column1(pic, s, stats, columns, parts[i].min, parts[i].max, parts[i].scale,
                                 i == 0 ? base : postBreakBase(y, minimum, base), parts[i].frame);
    }
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    return result;
}

bool Plot::summary_column1(PlotPic &pic, PlotSettings &s, QVector<QVector<double>> &stats, int columns,
                           double minimum, double maximum, int scaleCode, double base, const QRectF &clip)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const bool swap = s.axisOptions.swapAxes;
    const bool reversed = s.axisOptions.y.reversed;
    int capVertical = 0, capHorizontal = 0;
    if (go.errorBarLength != 0) {
        capVertical = int(d.PScale(go.errorBarLength, true));
        capHorizontal = int(d.PScale(go.errorBarLength, false));
    }
    const double F = BuildSections::factor(d.yAxisLength, minimum, maximum, scaleCode);
    pic.PicLineClip(clip);
    pic.PicPenNormal();
    pic.PicAColor(7);
    pic.PicPenSet(go.lineThickness, 0);
    pic.PicLinePat(0);
    if (columns <= 0)
        return true;
    const double S = columns == 1 ? d.xAxisLength : d.xAxisLength / columns;
    const auto offset = [&](double v) { return col_scale(v, minimum, F, scaleCode); };
    const auto place = [&](double along, double value, double &x, double &y) {
        x = along;
        y = value;
        swap_xy(s, x, y);
    };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The base line is drawn only strictly inside the range: -5 to 5 gets a line at 0, 0 to 10
    // gets none.
    if (minimum < base && base < maximum) {
        place(0, offset(base), x1, y1);
        place(d.xAxisLength, offset(base), x2, y2);
        pic.PicM_off(x1, y1);
        pic.PicClipL_off(x2, y2);
    }
    const double g = go.columnOffset * S / 200;
    bool labelsFailed = false;
    for (int i = 0; i < columns && i <= LastColumn && i < stats.size(); ++i) {
        const VSettings m = i < s.variables.size() ? s.variables.at(i).main : VSettings();
        // Error bars leave their own pattern, colour and width on the pen, so it is set up again
        // for the next column.
        pic.PicPenNormal();
        pic.PicAColor(7);
        pic.PicPenSet(go.lineThickness, 0);
        pic.PicLinePat(0);
        pic.PicBeginGroup();
        const double left = roundPlotCoordinate(columns == 1 ? g : i * S + g);
        const double right = roundPlotCoordinate(columns == 1 ? S - g : (i + 1) * S - g);
        // Taken from the rounded edges, so that label, marker and error bar share the middle of
        // the column as drawn.
        const double centre = roundPlotCoordinate(left + (right - left) / 2);
        const double value = stats[i][0];
        const bool rising = base <= value;
        // A value equal to the base counts as rising. With base 0 and a part from 5 to 10, a value
        // of 7 is visible and 3 is not, as its column ends before the part begins.
        const bool visible = rising ? base < maximum && value > minimum : base > minimum && value < maximum;
        double ax = 0, ay = 0;
        place(centre, offset(value), ax, ay);
        // The first negative result stops further labels in this part; drawing continues.
        if (s.addValues && !labelsFailed && clip.contains(ax, ay) &&
            add_value(s, value, centre, offset(value), swap, rising ? 1 : 0, reversed, m.lineColor, i) < 0)
            labelsFailed = true;
        if (value != base && visible && m.fillPattern != 23) {
            place(left, offset(base), x1, y1);
            place(right, offset(value), x2, y2);
            const QRectF column = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
            pic.Picf_rect(column, short(i));
            if (go.drawColumnFrame) {
                if (!go.blackColumnFrame)
                    pic.PicAColor(m.lineColor);
                pic.PicM_off(column.left(), column.bottom());
                pic.PicClipL_off(column.left(), column.top());
                pic.PicClipL_off(column.right(), column.top());
                pic.PicClipL_off(column.right(), column.bottom());
                pic.PicClipL_off(column.left(), column.bottom());
                if (!go.blackColumnFrame)
                    pic.PicAColor(7);
            }
        }
        pic.PicEndGroup();
        // The clip test keeps a point out of a part of a broken axis that does not contain it.
        if (m.fillPattern == 23 && clip.contains(ax, ay))
            m_markerPts.append(MarkerPt(ax, ay, short(i)));
        const EBar bar = i < s.errorBars.size() ? s.errorBars.at(i) : EBar();
        if (!bar.yOn)
            continue;
        EScale e;
        e.yBase = minimum;
        e.yFactor = F;
        e.dataX = centre;
        e.dataY = value;
        e.x = ax;
        e.y = ay;
        e.flags = rising ? 0 : 1;
        pic.PicPenPat(-2);
        pic.PicAColor(bar.y.color);
        pic.PicPenSet(go.lineThickness, bar.y.lineWidth);
        const auto half = [&](double amount, bool upper) {
            // Direction 1 is the half pointing away from the base. For a value of 5 over base 0
            // that is the upper half; for -5 it is the lower one.
            const int direction = upper == rising ? 1 : 3;
            if (bar.y.flags & ErrOptions::ErrorArc) {
                // The arc is drawn under its own clip rectangle, so the previous clip is saved and
                // put back around it.
                pic.PicSaveClip();
                pic.PicClipRect(clip);
                DrawCErrCircle(pic, s, amount, short(MapQuad(amount, amount, direction == 1 ? 3 : 1)), e, swap,
                               reversed, right - left, scaleCode, clip);
                pic.PicRestoreClip();
            } else {
                DrawCErrData(pic, s, amount, e, capVertical, capHorizontal, direction, swap, reversed,
                             bar.y.flags & ErrOptions::CapOnly, scaleCode);
            }
        };
        // The amounts at index 1 and 2 are read only when that half is switched on, so a row must
        // be long enough for the halves in use.
        if (bar.y.upperType != ErrOptions::NoError)
            half(stats[i][1], true);
        if (bar.y.lowerType != ErrOptions::NoError)
            half(stats[i][2], false);
    }
    pic.PicPenSize(1);
    return false;
}
