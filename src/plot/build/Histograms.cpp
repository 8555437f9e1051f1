/*
 * Draws a histogram of binned counts as stacked bars, one stack per bin and one layer per
 * variable, and labels the bars with their counts on request. buildHistogram clips to the frame,
 * scales each count against the largest Y value and records every bar as its own group. For each
 * labelled bar it calls add_histValue, which finds or creates the label groups and places the text
 * just beyond the bar's end. A negative result from there stops further labels, while the bars go
 * on.
 */
#include "core/PointMetrics.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/AxisLabelText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace
{

// Upper bound on the variables drawn, so the highest variable index used is 98.
constexpr int CountedVariables = 99;

} // namespace

bool Plot::buildHistogram(PlotPic &pic, const PlotSelection &sel, PlotSettings &s, QVector<QVector<int>> counts,
                          int &variableCount, Limits &lim)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    // At least one bin: a count below one would divide by zero.
    const int bins = std::max(1, int(go.binCount));
    const double width = d.xAxisLength / bins;
    const QRectF frame = s.getHiResAxis();
    pic.PicLineClip(frame);
    pic.PicPenNormal();
    pic.PicPenSet(go.lineThickness, 0);
    pic.PicLinePat(0);
    BuildSections::clearUndrawnStyles(s, true, false, sel.groupCount() > 0 ? sel.columnCount(0) : 0);
    const int variables = std::min({variableCount, CountedVariables, int(counts.size())});
    // A largest count of 0 has no bar height to scale to.
    const double yMax = lim.y.max;
    bool labelsFailed = false;
    if (yMax > 0 && std::isfinite(yMax)) {
        for (int b = 0; b < bins; ++b) {
            // Both edges come from b * width rather than a running sum, so one bin's right edge
            // equals the next bin's left edge and rounding opens no gaps.
            const double left = roundPlotCoordinate(b * width);
            const double right = roundPlotCoordinate((b + 1) * width);
            const double centre = left + (right - left) / 2;
            double height = 0;
            // The last variable lies at the bottom of the stack. With yMax 10, an axis length of
            // 5000 and counts of 2 and 3 for variables 0 and 1, variable 1 spans 0 to 1500 and
            // variable 0 spans 1500 to 2500.
            for (int v = variables - 1; v >= 0; --v) {
                // A row shorter than the bin count reads as zero, and a zero count leaves height
                // unchanged.
                const int count = b < counts[v].size() ? counts[v][b] : 0;
                if (count == 0)
                    continue;
                const VSettings &m = v < s.variables.size() ? s.variables.at(v).main : VSettings();
                pic.PicBeginGroup();
                const double top = roundPlotCoordinate(limitValueRange(count / yMax * d.yAxisLength + height));
                double x1 = left, y1 = top, x2 = right, y2 = height;
                swap_xy(s, x1, y1);
                swap_xy(s, x2, y2);
                // Swapped or descending corners could give a negative width or height, so the
                // rectangle is normalized before its edges are used.
                const QRectF bar = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
                pic.Picf_rect(bar, short(v));
                if (go.drawColumnFrame) {
                    if (!go.blackColumnFrame)
                        pic.PicAColor(m.lineColor);
                    pic.PicM_off(bar.left(), bar.bottom());
                    pic.PicClipL_off(bar.left(), bar.top());
                    pic.PicClipL_off(bar.right(), bar.top());
                    pic.PicClipL_off(bar.right(), bar.bottom());
                    pic.PicClipL_off(bar.left(), bar.bottom());
                    if (!go.blackColumnFrame)
                        pic.PicAColor(7);
                }
                pic.PicEndGroup();
                height = top;
                if (s.addValues && !labelsFailed) {
                    double mx = centre, my = top;
                    swap_xy(s, mx, my);
                    if (frame.contains(mx, my) && add_histValue(s, m.lineColor, v, count, centre, top) < 0)
                        labelsFailed = true;
                }
            }
        }
    }
    pic.PicPenSize(1);
    return false;
}

int Plot::add_histValue(const PlotSettings &s, int colour, int variable, double count, double centre, double top)
{
    // Labels hang two levels deep: one value label group under the plot group, then a group
    // numbered 80 plus the variable. Each is created on first need, and -1 is returned if that
    // fails.
    int valueGroup = findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    if (valueGroup < 0) {
        const int plotGroup = findPlotGroupIndex();
        if (plotGroup < 0)
            return -1;
        valueGroup = AddGroup(plotGroup, -1, GroupObject::ValueLabelGroup, -1);
        if (valueGroup < 0)
            return -1;
    }
    int group = findNthObjectOfType(valueGroup, GroupObjectType, 80 + variable, 1);
    if (group < 0)
        group = AddGroup(valueGroup, -1, 80 + variable, -1);
    if (group < 0)
        return -1;
    LAttributes reused;
    const int reuseMode = takeReusedLabelAttributes(group, reused);
    QString text = mpf2a(count, s.valueLabelFormat, 3, true, false, false);
    ParseLbl(text, s.valueLabelFormat, 3, false);

    const bool swapped = s.axisOptions.swapAxes;
    const LAttributes attributes = s.buildLabelAttributes.size() > PlotSettings::ValueLabel
                                       ? s.buildLabelAttributes.at(PlotSettings::ValueLabel)
                                       : LAttributes();
    QFont font(attributes.family);
    font.setPointSize(std::max<int>(1, attributes.size));
    const QFontMetricsF metrics = pointMetrics(font);
    // Half the text's height across the bar, in plot units: the label is
    // centred on the bar's middle.
    const double scale = s.dimensions.PScale(10, swapped);
    const double height = metrics.ascent() + metrics.descent();
    // The two added constants each amount to one half and cancel. With scale 100, height 12 and
    // leading 1, this is 60.5 - 10.5 = 50.
    const double dd = roundPlotCoordinate((height * scale + 10) / 20 - (metrics.leading() * scale + 5) / 10);
    // An upright label's text lies on the far side of its anchor: the shift
    // towards larger X centres it on the bar.
    double x = s.axisOptions.x.reversed ? centre - dd : centre + dd;
    if (swapped)
        x = s.axisOptions.x.reversed ? centre + dd : centre - dd;
    double y = top + s.dimensions.PScale(7, !swapped);
    swap_xy(s, x, y);
    const int entry = hAddLbl(s, text, group, x, y, swapped ? 0 : 1, PlotSettings::ValueLabel, PlotLabel::ValueKind);
    if (entry < 0)
        return -1;
    // The entry is a position in m_orderList, whose index field leads to the label itself.
    PlotLabel &label = m_labels[m_orderList.at(entry).index];
    label.justification = s.axisOptions.y.reversed ? 0 : 1;
    label.labelId = short(variable);
    if (reuseMode)
        label.setLabelAttributes(reused, reuseMode);
    // Applied after the reused attributes, so the linked colour wins over a reused one.
    if (s.labelOptions.linkTextToVariableColor)
        label.setFontColor(colour);
    return entry;
}
