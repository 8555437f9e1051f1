/*
 * Turns one column of group values into a pie and paints it. pieLimits reduces the values to a
 * start angle, a sweep and a variable index per segment, and leaves the values and their shares in
 * the PieInfo of the settings. buidPieChart takes those angles, places the segments on the page
 * and, when values are shown, has pie_value create a label from the stored values or shares.
 * Painting reads what these two left in PieInfo, so the limits must be worked out before the chart
 * is built, and both before it is drawn. Angles run clockwise in degrees from twelve o'clock
 * throughout.
 */
#include "shell/MPApplication.h"
#include "core/PointMetrics.h"
#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "core/FillPatterns.h"
#include "core/Geometry.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PieSegmentAngles.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotObject.h"
#include "plot/settings/AxisLabelText.h"
#include "resources/MiscStrings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using PieSegmentAngles::DegToRad;
using PieSegmentAngles::middleAngle;

namespace
{

constexpr int MaxSegments = PieInfo::SegmentSlots;
// These four belong together: the centre is 1210 + 3980 / 2 = 3200 and the radius 3980 / 2 = 1990.
// Changing one alone would part the rim handles from the drawn arc.
constexpr double PieLeft = 1210, PieSide = 3980, PieCentre = 3200, Radius = 1990;

// Halves go up for negative numbers too, so -2.5 becomes -2 where std::round would give -3.
double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

template <typename T>
void ensureSlots(QVector<T> &list)
{
    if (list.size() < MaxSegments)
        list.resize(MaxSegments);
}

// Grows each list to the fixed slot count, so that code below can index any slot under MaxSegments
// without a check. Lists are never shortened, and new slots hold zeros or empty values.
void ensureAllSlots(PieInfo &pie)
{
    ensureSlots(pie.segmentRects);
    ensureSlots(pie.startAngles);
    ensureSlots(pie.sweepAngles);
    ensureSlots(pie.segmentVariables);
    ensureSlots(pie.handles1);
    ensureSlots(pie.handles2);
    ensureSlots(pie.handles3);
    ensureSlots(pie.values);
    ensureSlots(pie.fractions);
}

// The point on the rim at a pie angle. 90 - angle turns the clockwise angle from the top into the
// mathematical one, and the sine is subtracted because y grows down the page. Angle 0 gives (x, y
// - 1990) and angle 90 gives (x + 1990, y).
QPointF rim(const QPointF &centre, double angle)
{
    const double a = (90 - angle) * DegToRad;
    return QPointF(roundHalfUp(centre.x() + Radius * std::cos(a)), roundHalfUp(centre.y() - Radius * std::sin(a)));
}

} // namespace

// Returns true when no pie can be made: no group, a failed setup, a cancelled warning or a total
// that is zero or not finite. In those cases count stays 0, but both axes have already been set to
// linear.
bool Plot::pieLimits(PlotSelection &sel, QVector<QVector<int>> &counts, QVector<QVector<double>> &angles, int &count,
                     int mode)
{
    PlotSettings &s = m_plotSettings;
    s.axisOptions.x.scale = Axis::Linear;
    s.axisOptions.y.scale = Axis::Linear;
    count = 0;
    if (sel.groupCount() < 1)
        return true;
    const int xColumn = sel.m_columns[0][0];
    // A missing counts table or a column outside it gives zero rows instead of an invalid read.
    const int rowCount =
        !counts.isEmpty() && xColumn >= 0 && xColumn < counts.at(0).size() ? counts.at(0).at(xColumn) : 0;
    if (glistSetup(sel, rowCount, mode == 1 || mode == 3, false))
        return true;
    // Modes 0 and 2 take negative values without asking; other modes put the question once, at the
    // first negative value, and Cancel ends the build.
    const bool mayAsk = mode != 0 && mode != 2;
    bool asked = false;
    QVector<double> values;
    double total = 0;
    for (int i = 0; i < s.catInfo.groupCount && values.size() < MaxSegments; ++i) {
        double x = 0, y = 0;
        // A row without a usable value takes no slot. The index k further down therefore counts
        // the values kept, not the rows: with row 1 skipped, row 2 becomes segment 1.
        if (getGValue(0, i, x, y))
            continue;
        if (y < 0 && mayAsk && !asked) {
            asked = true;
            MPApplication *app = MPApplication::instance();
            if (!app || !app->showOkCancelMsg(GetMiscString(MiscStrings::Misc708), getPlotWindow()))
                return true;
        }
        // A negative value counts by its size, so -3 and 3 get equal segments, and the absolute
        // value is also what the labels later show.
        values.append(std::fabs(y));
        total += std::fabs(y);
    }
    // Written as a negated comparison so that a NaN total is refused as well as zero; the
    // divisions by total below depend on it.
    if (!(total > 0) || !std::isfinite(total))
        return true;
    count = values.size();
    PieInfo &pie = s.pieInfo;
    ensureAllSlots(pie);
    if (angles.size() < count)
        angles.resize(count);
    double cumulative = 0, start = 0;
    for (int k = 0; k < count; ++k) {
        cumulative += values.at(k);
        // Values near the largest double overflow 360 times their sum; their
        // share of the total does not.
        const double degrees = std::isfinite(360 * cumulative) ? 360 * cumulative / total : 360 * (cumulative / total);
        // The running boundary is rounded, not each sweep, so rounding errors do not add up, and
        // the last segment takes what is left of 360. Seven equal values give boundaries 51, 103,
        // 154, 206, 257 and 309, hence sweeps of 51 and 52 that close the circle exactly.
        const double sweep = k + 1 < count ? roundHalfUp(degrees) - start : 360 - start;
        QVector<double> &entry = angles[k];
        if (entry.size() < 3)
            entry.resize(3);
        entry[0] = start;
        entry[1] = sweep;
        entry[2] = k;
        pie.values[k] = values.at(k);
        // The exact share is kept beside the rounded sweep, so a percentage label is not limited
        // to whole degrees.
        pie.fractions[k] = values.at(k) / total;
        start += sweep;
    }
    return false;
}

int Plot::buidPieChart(PlotSettings &s, int mode, QVector<QVector<double>> &angles, int count)
{
    PieInfo &pie = s.pieInfo;
    ensureAllSlots(pie);
    // The count is cut to the slots and to the angle entries that exist; a negative count builds
    // an empty pie.
    count = std::clamp(count, 0, std::min(MaxSegments, int(angles.size())));
    for (int k = 0; k < count; ++k) {
        // value() yields 0 for a missing element, so an entry with fewer than three numbers refers
        // to variable 0 instead of reading past its end.
        const int v = int(roundHalfUp(angles.at(k).value(2)));
        if (v >= 0 && v < s.variables.size() && s.variables[v].main.fillPattern == 23)
            s.variables[v].main.fillPattern = 0;
    }
    // In modes 0 and 2 a segment that stands apart from the pie keeps its distance; in other modes
    // the offsets stay zero and the pie is closed up.
    const bool keep = mode == 0 || mode == 2;
    QVector<QPointF> offsets(MaxSegments);
    // The offsets must be taken before pieRect is overwritten below, since they are measured
    // against the old rectangle. A segment at x 1310 in a pie at x 1210 has an offset of 100 and
    // is put back at 1310.
    if (keep)
        for (int k = 0; k < MaxSegments; ++k)
            offsets[k] = pie.segmentRects.at(k).topLeft() - pie.pieRect.topLeft();
    pie.pieRect = QRectF(PieLeft, PieLeft, PieSide, PieSide);
    pie.segmentCount = short(count);
    for (int k = 0; k < count; ++k) {
        const QPointF off = offsets.at(k);
        pie.segmentRects[k] = QRectF(PieLeft + off.x(), PieLeft + off.y(), PieSide, PieSide);
        const double start = angles.at(k).value(0), sweep = angles.at(k).value(1);
        pie.startAngles[k] = start;
        pie.sweepAngles[k] = sweep;
        pie.segmentVariables[k] = short(roundHalfUp(angles.at(k).value(2)));
        // The centre moves with the segment's offset, so all three handles stay on the displaced
        // segment: its tip and the two ends of its arc.
        const QPointF centre = off + QPointF(PieCentre, PieCentre);
        pie.handles3[k] = centre;
        pie.handles1[k] = rim(centre, start);
        pie.handles2[k] = rim(centre, start + sweep);
    }
    if (s.addValues) {
        for (int k = 0; k < count; ++k) {
            // Shares under 15 percent are too narrow for text, so their label goes outside the rim
            // at 1.2 times the radius (2388); larger ones get it inside at two thirds (1326.67).
            const double r = pie.fractions.at(k) < 0.15 ? 2388 : 1326.6666666666667;
            const double a = (90 - middleAngle(pie, k)) * DegToRad;
            const bool values = s.generalOptions.showPieValues;
            pie_value(s, values ? pie.values.at(k) : pie.fractions.at(k) * 100, PieCentre + r * std::cos(a),
                      PieCentre - r * std::sin(a), 0, !values);
        }
    }
    return 0;
}

// Adds one value label and returns its order list entry, or -1 if a group, the label or the entry
// cannot be made. The label goes into a subgroup of the value label group; both groups are created
// on first use and found again for the next segments.
int Plot::pie_value(const PlotSettings &s, double value, double x, double y, int id, bool percent)
{
    int valueGroup = findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
    if (valueGroup < 0) {
        const int plotGroup = findPlotGroupIndex();
        if (plotGroup < 0)
            return -1;
        valueGroup = AddGroup(plotGroup, -1, GroupObject::ValueLabelGroup, -1);
        if (valueGroup < 0)
            return -1;
    }
    int group = findNthObjectOfType(valueGroup, GroupObjectType, 50, 1);
    if (group < 0)
        group = AddGroup(valueGroup, -1, 50, -1);
    if (group < 0)
        return -1;
    // The attribute list may be shorter than the label kinds, in which case the label starts from
    // default attributes.
    LAttributes carried = s.buildLabelAttributes.size() > PlotSettings::ValueLabel
                              ? s.buildLabelAttributes.at(PlotSettings::ValueLabel)
                              : LAttributes();
    const bool reuse = takeReusedLabelAttributes(group, carried) != 0;
    QString text = mpf2a(value, s.valueLabelFormat, 3, true, false, false);
    LabelFormat format = s.valueLabelFormat;
    format.setShowSuffix(false);
    ParseLbl(text, format, 3, false);
    if (percent)
        text += GetMiscString(MiscStrings::Misc43);

    // The text is centred vertically on the point.
    QFont font(carried.family);
    // QFont accepts point sizes above zero only, so a zero size is raised to 1.
    font.setPointSize(std::max<int>(1, carried.size));
    const QFontMetricsF metrics = pointMetrics(font);
    const PlotDimensions &d = s.dimensions;
    // unit is the page length of 10 points. Dividing by 20 below therefore gives half the text
    // height: with ascent 9 and descent 3 the baseline drops by 6 / 2 = 3 points.
    const double unit = ScalePoint(QPointF(10, 10), d.portRect, d.getHiResPort(), false).y();
    const QPointF at(x, y + unit * (metrics.ascent() - metrics.descent()) / 20);

    const int index = addLbl(s, text, at, -1, PlotSettings::ValueLabel, PlotLabel::ValueKind);
    if (index < 0)
        return -1;
    const int entry = InsertObjectToOrderList(group, -1, index, PListObject::LabelKind, -1);
    if (entry < 0) {
        // Without an entry no group refers to the label, so its slot is emptied again.
        m_labels[index].clearLabel();
        return -1;
    }
    PlotLabel &label = m_labels[index];
    label.justification = 2;
    label.labelId = short(id);
    if (reuse)
        label.setLabelAttributes(carried, 0);
    // Set last, so that the computed point holds whatever the calls above left in the label.
    label.position = at;
    return entry;
}

void Plot::drawPieArc(QPainter *painter, const PlotSettings &s, const QRectF &frame, double start, double sweep,
                      short variable, double scale) const
{
    // A damaged file may hold any angles; the painter takes whole
    // sixteenths of a degree.
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return;
    // QPainter counts from three o'clock and anticlockwise, hence the quarter turn here and the
    // factor -16 below. Start 0 becomes -90 and then 1440 sixteenths, which is twelve o'clock;
    // sweep 90 becomes -1440, a clockwise quarter. fmod also keeps a huge start within the range
    // of int.
    start = std::fmod(start - 90, 360.0);
    sweep = std::clamp(sweep, -360.0, 360.0);
    // A variable index outside the list draws with default settings.
    const VSettings v = variable >= 0 && variable < s.variables.size() ? s.variables.at(variable).main : VSettings();
    const QColor line = getColor(m_colorTable, v.lineColor, MP::BlackColor);
    const QColor fill = getColor(m_colorTable, v.fillColor, MP::BlackColor);
    const QColor back = getBackColor();
    const QBrush brush = getVarFillPattern(v.fillPattern, fill, back, scale, frame);
    QPen pen;
    pen.setWidthF(std::max(0.0, getScaledPenSet(s.generalOptions.lineThickness, 0, scale)));
    if (s.generalOptions.drawPieFrame)
        pen.setColor(line);
    else
        pen.setBrush(brush);
    painter->save();
    // In opaque mode the gaps of a pattern brush are filled with the background colour instead of
    // letting what lies beneath show through.
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setBackground(QBrush(back));
    drawPatterned(*painter, piePath(frame, int(start * -16), int(sweep * -16)), pen, brush);
    painter->restore();
}

void Plot::drawPieChart(QPainter *painter, const QRectF &target, double resolution)
{
    const PlotSettings &s = m_plotSettings;
    const PieInfo &pie = s.pieInfo;
    // segmentCount is stored apart from the lists and may disagree with them, so the shortest list
    // sets the limit; a negative count draws nothing.
    const int count = std::min({int(pie.segmentCount), int(pie.segmentRects.size()), int(pie.startAngles.size()),
                                int(pie.sweepAngles.size()), int(pie.segmentVariables.size())});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < count; ++k)
        drawPieArc(painter, s, MapRectRefToLocal(pie.segmentRects.at(k), target), pie.startAngles.at(k),
                   pie.sweepAngles.at(k), pie.segmentVariables.at(k), resolution);
    painter->restore();
}
