/*
 * Builds column plots with one or two value axes, broken or whole, and the value labels at the
 * column ends. buildColumnPlot finds the base of each value axis and runs column1 once per axis
 * and layer, directly or, with a break, through DrawBrokenColumnSections for each part of the
 * axes. column1 turns the current limits into widths and factors and draws from them, with bit
 * 0x20 of passSelector choosing the second value axis. Later calls paint over earlier ones, so the
 * call order decides what covers what. The sections change the axes, limits and axis frame in
 * place, so bases are computed beforehand.
 */
#include "data/window/DataWindow.h"
#include "core/PointMetrics.h"
#include "plot/build/CategorySections.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/PlotTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace PlotTypes;
using namespace CategorySections;

namespace
{

// Highest variable index drawn here; column1 cuts its loops off at 99 variables.
constexpr int LastVariable = 98;
constexpr double Huge = 1.79e308;

bool isDoubleY(int type)
{
    return type == DoubleYColumn || type == DoubleYBar;
}

// Plot units per scale unit of the value axis.
double valueFactor(double length, const ALimits &l, int scale)
{
    // Logarithmic spans are counted in powers of the base, and only when both limits are positive.
    // Limits 10 to 1000 over 400 units on a Log10 axis give a span of 2 and a factor of 200.
    double span = l.max - l.min;
    if (l.min > 0 && l.max > 0) {
        switch (scale) {
        case Axis::Log10: span = std::log10(l.max / l.min); break;
        case Axis::NaturalLog: span = std::log(l.max / l.min); break;
        case Axis::Log2: span = std::log2(l.max / l.min); break;
        default: break;
        }
    }
    // A zero or non-finite span falls back to 1, so equal limits do not cause a division by zero.
    return span != 0 && std::isfinite(span) ? length / span : 1;
}

VariableSettings variableOf(const PlotSettings &s, int v)
{
    return v >= 0 && v < s.variables.size() ? s.variables.at(v) : VariableSettings();
}

EBar barOf(const PlotSettings &s, int v)
{
    return v >= 0 && v < s.errorBars.size() ? s.errorBars.at(v) : EBar();
}

// Mean, deviation and standard error of a variable over its categories.
struct CategoryMoments {
    double mean = 0, deviation = 0, error = 0;
};

} // namespace

// Draws the whole plot and returns 0 on both paths. count takes the variable count from column1,
// in broken plots from the first section of the first run.
int Plot::buildColumnPlot(PlotPic &pic, PlotSettings &s, Limits &lim, int &count)
{
    const int type = s.plotType;
    AxisOptions &a = s.axisOptions;
    const GeneralPlotOptions &go = s.generalOptions;
    const QRectF whole = s.getHiResAxis();
    const bool twoAxes = isDoubleY(type);
    // Columns on a linear axis stand on 0. Zero has no logarithm, so other scales use 1 or the
    // lower limit, depending on adjustLogBaseline.
    const auto baseOf = [&](const Axis &axis, const ALimits &l) {
        if (axis.isScaleLinearType())
            return 0.0;
        return go.adjustLogBaseline ? 1.0 : l.min;
    };
    const double yBase = baseOf(a.y, lim.y);
    const double y2Base = twoAxes ? baseOf(a.y2, lim.y2) : yBase;
    const bool bx = a.x.breakInfo.enabled;
    const bool by = a.y.breakInfo.enabled;
    const bool by2 = twoAxes && a.y2.breakInfo.enabled;
    count = 0;
    if (!bx && !by && !by2) {
        s.SetAxisLengthAndOffset(whole);
        QRectF clip = whole;
        if (!twoAxes) {
            column1(pic, s, count, lim, yBase, 17, clip, 1, 1);
        } else {
            // The columns of both axes come first and the lines of both afterwards, so that no
            // column of the second axis covers a line of the first.
            column1(pic, s, count, lim, yBase, 17, clip, 0, 1);
            column1(pic, s, count, lim, y2Base, 33, clip, 0, 1);
            column1(pic, s, count, lim, yBase, 17, clip, 1, 0);
            column1(pic, s, count, lim, y2Base, 33, clip, 1, 0);
        }
        return 0;
    }
    QRectF xBefore, xAfter, yBefore, yAfter, y2Before, y2After, unusedBefore, unusedAfter;
    brokenFrames(s, bx, xBefore, xAfter, a.y, by, 1, yBefore, yAfter);
    // The category frames are already known from the call above, so this one leaves x unbroken and
    // throws those two results away.
    brokenFrames(s, false, unusedBefore, unusedAfter, a.y2, by2, 3, y2Before, y2After);
    // Gives the base for the part after a break, which may have a scale of its own. When a linear
    // axis turns logarithmic there, the base is put one power below the part's start: omitTo 1000
    // with Log10 gives 100. It then lies under the visible range, and columns fill the part from
    // its edge.
    const auto postBase = [&](const Axis &axis, const ALimits &l, bool broken, double base) {
        const ABreakInfo &b = axis.breakInfo;
        if (!broken || b.postScaleCode == axis.scale)
            return base;
        if (axis.isScaleLogType())
            return l.min;
        switch (b.postScaleCode) {
        case Axis::NaturalLog: return b.omitTo / 2.718281828459045;
        case Axis::Log2: return b.omitTo / 2;
        default: return b.omitTo / 10;
        }
    };
    // Computed while lim still holds the full range; inside a section the lower limit would
    // already be the end of the gap.
    const double yPost = postBase(a.y, lim.y, by, yBase);
    const double y2Post = postBase(a.y2, lim.y2, by2, y2Base);
    if (!twoAxes) {
        DrawBrokenColumnSections(pic, s, lim, count, a.x, lim.x, bx, xBefore, xAfter, a.y, lim.y, by, yBefore,
                                 yAfter, yBase, yPost, 17, true, true);
    } else {
        // Takes the counts of the later runs, so that count keeps the value from the first.
        int local = 0;
        DrawBrokenColumnSections(pic, s, lim, count, a.x, lim.x, bx, xBefore, xAfter, a.y, lim.y, by, yBefore,
                                 yAfter, yBase, yPost, 17, false, true);
        DrawBrokenColumnSections(pic, s, lim, local, a.x, lim.x, bx, xBefore, xAfter, a.y2, lim.y2, by2, y2Before,
                                 y2After, y2Base, y2Post, 33, false, true);
        DrawBrokenColumnSections(pic, s, lim, local, a.x, lim.x, bx, xBefore, xAfter, a.y, lim.y, by, yBefore,
                                 yAfter, yBase, yPost, 17, true, false);
        DrawBrokenColumnSections(pic, s, lim, local, a.x, lim.x, bx, xBefore, xAfter, a.y2, lim.y2, by2, y2Before,
                                 y2After, y2Base, y2Post, 33, true, false);
    }
    // runSections restores axes and limits but leaves the frame of the last section in place, so
    // the whole frame is set again here.
    s.SetAxisLengthAndOffset(whole);
    return 0;
}

// Runs column1 once for each section after runSections has narrowed axes and limits. The drawing
// function returns false, so no section ends the run early. section.y belongs to whichever value
// axis was passed in, the second one included.
void Plot::DrawBrokenColumnSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                                    ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &valueAxis,
                                    ALimits &valueLimits, bool valueBroken, QRectF &valuePre, QRectF &valuePost,
                                    double base, double postBreakBase, int passSelector, bool linesPass,
                                    bool columnsPass)
{
    runSections(s, lim, count, xAxis, xLimits, xBroken, xPre, xPost, valueAxis, valueLimits, valueBroken, valuePre,
                valuePost, [&](int &local, QRectF &clip, const Section &section) {
                    column1(pic, s, local, lim, section.y == Part::After ? postBreakBase : base, passSelector, clip,
                            linesPass, columnsPass);
                    return false;
                });
}

// Draws one layer of one value axis into clip. lim, the axes and the lengths in s must already fit
// the section, as the widths and factors come from them. With both pass flags set, the columns are
// drawn before the lines. Variables of the other value axis keep their place but are not drawn.
void Plot::column1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, double base, int passSelector,
                   QRectF &clip, int linesPass, int columnsPass)
{
    const CatInfo &info = s.catInfo;
    const GeneralPlotOptions &go = s.generalOptions;
    const PlotDimensions &d = s.dimensions;
    const short thickness = go.lineThickness;
    const bool y2Pass = passSelector & 0x20;
    const Axis &valueAxis = y2Pass ? s.axisOptions.y2 : s.axisOptions.y;
    const ALimits &vl = y2Pass ? lim.y2 : lim.y;
    const int scale = valueAxis.scale;
    const bool swap = s.CheckAxisSwap();
    const bool xRev = s.axisOptions.x.reversed;
    const bool vRev = valueAxis.reversed;
    const int variables = std::min(int(info.variableCount), LastVariable + 1);

    pic.PicLineClip(clip);
    pic.PicPenNormal();
    pic.PicAColor(7);
    pic.PicPenSet(thickness, 0);
    pic.PicLinePat(0);

    const double xSpan = lim.x.max - lim.x.min;
    const double W = d.xAxisLength / xSpan;
    const double F = valueFactor(d.yAxisLength, vl, scale);
    const auto offset = [&](double v) { return col_scale(v, vl.min, F, scale); };
    const auto place = [&](double x, double y, double &px, double &py) {
        px = x;
        py = y;
        Cswap_xy(s, px, py, swap, xRev, vRev);
    };
    const auto inPass = [&](int v) { return getGDoubleYMode(v) == y2Pass; };
    // Fill pattern 23 marks a variable shown as a line; it takes up no room among the columns.
    const auto isLine = [&](int v) { return variableOf(s, v).main.fillPattern == 23; };

    int columnVariables = 0;
    // Counts the columns of both value axes, not just those of this pass, so the two axes' columns
    // stand side by side instead of on top of each other.
    for (int v = 0; v < variables; ++v)
        columnVariables += isLine(v) ? 0 : 1;
    // The gap is a percentage of the category width, half on either side. With W 120, columnOffset
    // 25 and three columns, G is 30, h is 15 and C is 30, so the columns fill 15 to 105.
    const double G = go.columnOffset * W / 100;
    const double h = roundPlotCoordinate(G / 2);
    double C = columnVariables > 0 ? (W - G) / columnVariables : 1;
    if (!std::isfinite(C))
        C = Huge;

    double px = 0, py = 0, qx = 0, qy = 0;
    // The base line is drawn only when the base lies strictly between the limits.
    if (columnsPass && vl.min < base && base < vl.max) {
        place(0, offset(base), px, py);
        place(d.xAxisLength, offset(base), qx, qy);
        pic.PicM_off(px, py);
        pic.PicClipL_off(qx, qy);
    }

    QVector<CategoryMoments> moments(variables);
    // The moments cover every category with a value, not just the visible ones, so each section of
    // a broken plot shows the same mean and deviation. Variables without such error bars keep
    // zeros.
    for (int v = 0; v < variables; ++v) {
        if (!s.testForErrorType(v, true, ErrOptions::StandardError) && !s.testForErrorType(v, true, ErrOptions::StdDev))
            continue;
        double sum = 0, squares = 0, x = 0, y = 0;
        int m = 0;
        for (int k = 0; k < info.groupCount; ++k)
            if (!getGValue(v, k, x, y)) {
                sum += y;
                squares += y * y;
                ++m;
            }
        CategoryMoments &cm = moments[v];
        if (m > 1) {
            cm.mean = sum / m;
            // Sample variance from the running sums. The values 2, 4 and 6 give sum 12 and squares
            // 56, so (168 - 144) / 6 = 4, a deviation of 2 and an error of about 1.15. Rounding
            // can push nearly equal values slightly below zero, hence the test before the root.
            const double var = (squares * m - sum * sum) / (double(m - 1) * m);
            cm.deviation = var > 0 ? std::sqrt(var) : 0;
            cm.error = cm.deviation / std::sqrt(double(m));
        } else {
            // One value is its own mean; without values the sum is 0. Deviation and error stay 0.
            cm.mean = sum;
        }
    }

    const int firstCategory = std::max(0, int(std::ceil(lim.x.min)));
    // The upper limit is excluded: limits 0 to 5 show categories 0 to 4.
    const auto visibleCategory = [&](int k) { return lim.x.min <= k && k < lim.x.max; };
    int state = 0; // 1 value labels stopped, 2 error bars too
    if (columnsPass && columnVariables > 0) {
        for (int k = firstCategory; k < info.groupCount && visibleCategory(k); ++k) {
            int slot = -1;
            for (int v = 0; v < variables; ++v) {
                if (isLine(v))
                    continue;
                // The slot advances before the pass test, so a variable of the other axis still
                // keeps its place free.
                ++slot;
                double x = 0, y = 0;
                if (!inPass(v) || getGValue(v, k, x, y))
                    continue;
                const VariableSettings vs = variableOf(s, v);
                pic.PicBeginGroup();
                const double L = roundPlotCoordinate(slot * C + (k - lim.x.min) * W + h);
                // A column that reaches past the end of the category axis is cut there, and its
                // label and error bar are centred on what remains.
                const double R = std::min(roundPlotCoordinate(L + C), d.xAxisLength);
                const bool rises = base <= y;
                const bool visible = rises ? (y > vl.min && base < vl.max) : (y < vl.max && base > vl.min);
                const double far = offset(y), near = offset(base);
                const double anchorX = L + (R - L) / 2;
                if (s.addValues && state == 0) {
                    place(anchorX, far, px, py);
                    // Testing the column's end against the clip keeps a column that runs on into
                    // another section from being labelled where its end is not shown.
                    if (clip.contains(px, py) &&
                        add_value(s, y, anchorX, far, swap, rises, vRev, vs.main.lineColor, v) == -1)
                        state = 1;
                }
                if (y != base && visible) {
                    place(L, far, px, py);
                    // A reversed or swapped axis can turn the corners round, so the rectangle is
                    // normalized before it is filled and framed.
                    place(R, near, qx, qy);
                    const QRectF r = QRectF(QPointF(px, py), QPointF(qx, qy)).normalized();
                    pic.Picf_rect(r, short(v));
                    frameColumn(pic, go, r, vs.main.lineColor);
                }
                const EBar bar = barOf(s, v);
                if (bar.yOn && state != 2) {
                    pic.PicAColor(bar.y.color);
                    pic.PicPenSet(thickness, bar.y.lineWidth);
                    EScale e;
                    e.xBase = lim.x.min;
                    e.yBase = vl.min;
                    e.xFactor = 1;
                    e.yFactor = F;
                    e.dataX = anchorX;
                    e.dataY = y;
                    place(anchorX, far, e.x, e.y);
                    // Bit 0 tells draw_cerr that the column falls below its base, which turns the
                    // upper half downwards.
                    e.flags = rises ? 0 : 1;
                    if (draw_cerr(pic, s, v, k, e, moments[v].error, moments[v].deviation, moments[v].mean, info,
                                  swap, vRev, R - L, scale, clip))
                        state = 2;
                    // The colour must return to 7 here: for black frames frameColumn sets no
                    // colour and uses the current one for the next column.
                    pic.PicAColor(7);
                    pic.PicPenSet(thickness, 0);
                }
                pic.PicEndGroup();
            }
        }
        pic.PicALinePat(0);
        pic.PicPenPat(-2);
        pic.PicPenSet(thickness, 0);
        // Mean lines are drawn after the loop over the columns, so that no column hides them.
        for (int v = 0; v < variables; ++v) {
            if (!inPass(v) || !s.testForErrorType(v, true, ErrOptions::StdDev))
                continue;
            const EBar bar = barOf(s, v);
            pic.PicAColor(bar.y.color);
            pic.PicPenSet(thickness, bar.y.lineWidth);
            place(0, offset(moments[v].mean), px, py);
            place(d.xAxisLength, offset(moments[v].mean), qx, qy);
            pic.PicM_off(px, py);
            pic.PicClipL_off(qx, qy);
            pic.PicPenSet(thickness, 0);
        }
        bool anyDrop = false;
        for (int v = 0; v < variables; ++v)
            anyDrop |= variableOf(s, v).yDrop.style != 8;
        // Drop lines also wait until the columns are done. Missing values and variables without a
        // drop line are sorted out in DrawCDropLines.
        if (anyDrop)
            for (int k = firstCategory; k < info.groupCount && visibleCategory(k); ++k) {
                int slot = -1;
                for (int v = 0; v < variables; ++v) {
                    if (isLine(v))
                        continue;
                    ++slot;
                    if (!inPass(v))
                        continue;
                    pic.PicBeginGroup();
                    DrawCDropLines(pic, s, slot, k, W, C, int(h), v, swap, vRev, lim.x.min, vl.min, vl.max, F,
                                   scale, base, passSelector);
                    pic.PicEndGroup();
                }
            }
    }

    if (linesPass) {
        // state carries over from the columns of this call, so labels or error bars stopped there
        // stay stopped for the lines.
        for (int v = 0; v < variables; ++v)
            if (inPass(v) && isLine(v))
                DrawCLine(pic, s, info, W, v, swap, vRev, vl.min, F, scale, base, moments[v].error,
                          moments[v].deviation, moments[v].mean, passSelector, clip, state);
        int slot = -1;
        for (int v = 0; v < variables; ++v) {
            const bool line = isLine(v);
            if (!line)
                ++slot;
            if (!inPass(v))
                continue;
            // Centre of the variable's mark in the first category. With W 120, h 15 and C 30, slot
            // 1 gives 15 + 15 + 30 = 60, and a line variable gets W / 2, also 60.
            const double centre = line ? roundPlotCoordinate(W / 2) : roundPlotCoordinate(C / 2 + h + slot * C);
            DrawCReg(pic, s, v, W, centre, swap, vRev, vl.min, F, scale);
        }
    }
    count = info.variableCount;
}

// Adds the text of one value at the end of its column or at its point on a line. x and y are
// unswapped axis coordinates. Returns the new entry in m_orderList, or -1 when a group or the
// label cannot be had, on which the callers stop asking for labels.
int Plot::add_value(const PlotSettings &s, double value, double x, double y, bool horizontal, int pointsUp,
                    bool valueAxisReversed, int colour, int variable)
{
    const int plotGroup = findPlotGroupIndex();
    if (plotGroup < 0)
        return -1;
    // Labels sit in a group for each variable, numbered 80 + variable, inside one group for value
    // labels. Both are looked up first and created only when absent, so repeated calls share them.
    int valueGroup = findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    if (valueGroup < 0)
        valueGroup = AddGroup(plotGroup, -1, GroupObject::ValueLabelGroup, -1);
    if (valueGroup < 0)
        return -1;
    int group = findNthObjectOfType(valueGroup, GroupObjectType, 80 + variable, 1);
    if (group < 0)
        group = AddGroup(valueGroup, -1, 80 + variable, -1);
    if (group < 0)
        return -1;

    int format = 0;
    bool relative = false;
    const int dataKind = isAxisDataTimeType(1, format, relative) ? 2 : 3;
    QString text = mpf2a(value, s.valueLabelFormat, dataKind, true, false, false);
    ParseLbl(text, s.valueLabelFormat, dataKind, false);

    LAttributes carried = s.buildLabelAttributes.size() > PlotSettings::ValueLabel
                              ? s.buildLabelAttributes.at(PlotSettings::ValueLabel)
                              : LAttributes();
    // A nonzero selector means carried has to be applied to the new label further down.
    const int selector = takeReusedLabelAttributes(group, carried);

    // Centre the text across the column and set it beyond the column's end.
    QFont font(carried.family);
    // QFont does not accept a point size below 1.
    font.setPointSize(std::max<int>(1, carried.size));
    const QFontMetricsF metrics = pointMetrics(font);
    const double ascent = metrics.ascent(), descent = metrics.descent();
    const PlotDimensions &d = s.dimensions;
    const double unit = d.PScale(10, horizontal);
    // Works out to half of ascent less descent in plot units, which centres the text by its
    // visible height. Ascent 8, descent 2 and unit 10 give 5.5 - 2.5 = 3.
    const double shift = roundPlotCoordinate((ascent + descent) * unit / 20 + 0.5 - (descent * unit + 5) / 10);
    const bool xRev = s.axisOptions.x.reversed;
    // The offsets are added before Cswap_xy, which gets the reversal flags, so the sign is turned
    // beforehand on a reversed category axis to keep the shift on the same side of the text.
    if (!horizontal)
        x += xRev ? -shift : shift;
    else
        x += xRev ? shift : -shift;
    const double beyond = d.PScale(7, !horizontal);
    y += pointsUp ? beyond : -beyond;
    Cswap_xy(s, x, y, horizontal, xRev, valueAxisReversed);

    const int entry = hAddLbl(s, text, group, x, y, 1, PlotSettings::ValueLabel, PlotLabel::ValueKind);
    if (entry < 0)
        return -1;
    // The entry is a position in the order list, not in m_labels, so the label is reached through
    // its index.
    PlotLabel &label = m_labels[m_orderList.at(entry).index];
    if (horizontal)
        label.rotation = 0;
    // The text must grow away from the column: 0 for a rising column on a normal axis, 1 for a
    // falling one, and the other way round when the value axis is reversed.
    label.justification = short((valueAxisReversed ? 1 : 0) ^ 1 ^ (pointsUp ? 1 : 0));
    label.labelId = short(variable);
    if (selector != 0)
        label.setLabelAttributes(carried, selector);
    // Set last, so the variable's colour wins over one brought in with the carried attributes.
    if (s.labelOptions.linkTextToVariableColor)
        label.setFontColor(colour);
    return entry;
}
