/*
 * Works out where the four axes stand around the plot frame: which side each one takes, how a
 * break splits it, how far it is displaced, and how a drag becomes a position percentage. axisSide
 * turns an axis code into a side with the swap taken into account, and the geometry is then chosen
 * by side. CalculateAllAxisPositionOffsets derives position.offset from the frame, limits, scales
 * and breaks, so it must run after any of these change and before the frame adjustments and the
 * tick label check read the offsets.
 */
#include "core/Geometry.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/PlotSettings.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace PlotTypes;

namespace
{

// The second axes are numbered Y2 before X2, while the loops over the axes go x, y, x2, y2, so a
// loop index can't stand in for a code.
enum AxisCode { XCode = 0, YCode = 1, Y2Code = 2, X2Code = 3 };

// Sides are 0 bottom, 1 left, 2 top and 3 right, so the odd ones hold vertical axes.
bool isVerticalSide(int side)
{
    return side == 1 || side == 3;
}

// The caller divides one of these logarithms by another of the same scale, so the base cancels out
// of the position. Codes other than NaturalLog and Log2 use base ten.
double logBase(int scale, double v)
{
    switch (scale) {
    case Axis::NaturalLog: return std::log(v);
    case Axis::Log2: return std::log2(v);
    default: return std::log10(v);
    }
}

QPointF mapToPort(const PlotDimensions &d, const QPointF &p)
{
    return MapPoint(p, d.getHiResPort(), d.portRect);
}

} // namespace

bool PlotSettings::AreAnyAxisBroken() const
{
    const AxisOptions &a = axisOptions;
    switch (plotType) {
    case Line:
    case Scatter:
    case Probability:
    case DoubleY:
    case StackColumn:
    case Column:
    case XYProbability:
    case HorizontalBar:
    case StackBar:
    case HighLow:
    case DoubleX:
    case DoubleXY:
    case Step:
    case Function:
    case DoubleYColumn:
    case DoubleYBar:
    case FloatingColumn:
    case FloatingBar:
    case Fill: {
        bool broken = a.x.breakInfo.enabled || a.y.breakInfo.enabled;
        // A second axis counts only in the plot types that draw it, so a break left enabled on an
        // unused axis has no effect here.
        if (plotType == DoubleY || plotType == DoubleXY || plotType == DoubleYColumn || plotType == DoubleYBar)
            broken = broken || a.y2.breakInfo.enabled;
        if (plotType == DoubleX || plotType == DoubleXY)
            broken = broken || a.x2.breakInfo.enabled;
        return broken;
    }
    case Box:
    case Percentile:
    case Dot:
    // In these types a break on X is ignored.
    case SummaryColumn: return a.y.breakInfo.enabled;
    default: return false;
    }
}

bool PlotSettings::PlotTypeAllowsLogAxis(int axis) const
{
    switch (plotType) {
    case None:
    case Line:
    case Scatter:
    case DoubleY:
    case HighLow:
    case DoubleX:
    case DoubleXY:
    case Step:
    case Function:
    case Fill:
    case Bubble: return true;
    case Box:
    case Probability:
    case Polar:
    case Column:
    case Percentile:
    case XYProbability:
    case HorizontalBar:
    case DoubleYColumn:
    case DoubleYBar:
    case Dot:
    case SummaryColumn:
    case FloatingColumn:
    // Here only the value axes may be logarithmic. CalculateAxisOffset relies on this answer and
    // places by the linear formula when the type refuses a log axis, even if the axis still
    // carries a log scale code.
    case FloatingBar: return axis == YCode || axis == Y2Code;
    default: return false;
    }
}

bool PlotSettings::PlotTypeAllowsTimeAxis(int axis) const
{
    if (axis == YCode || axis == Y2Code) {
        if (plotType == Histogram || plotType == Polar)
            return false;
        // For SummaryColumn the answer also depends on the statistic chosen, so it can change
        // without a change of plot type.
        return !(plotType == SummaryColumn && generalOptions.summaryStatistic == 7);
    }
    switch (plotType) {
    case Box:
    case Probability:
    case Pie:
    case Polar:
    case Percentile:
    case Dot:
    case SummaryColumn: return false;
    default: return true;
    }
}

// Each second axis lies opposite its first. After a swap X goes to the left (1) and Y to the
// bottom (0), which sends Y2 to the top (2) and X2 to the right (3). An unknown code gives -1.
int PlotSettings::axisSide(int axis) const
{
    const bool swapped = CheckAxisSwap();
    switch (axis) {
    case XCode: return swapped ? 1 : 0;
    case YCode: return swapped ? 0 : 1;
    case Y2Code: return swapped ? 2 : 3;
    case X2Code: return swapped ? 3 : 2;
    default: return -1;
    }
}

Axis *PlotSettings::axisFromCode(int axis)
{
    switch (axis) {
    case XCode: return &axisOptions.x;
    case YCode: return &axisOptions.y;
    case Y2Code: return &axisOptions.y2;
    case X2Code: return &axisOptions.x2;
    default: return nullptr;
    }
}

// The results are distances from the start of the axis, not frame coordinates; callers turn them
// round for reversed and vertical axes. With length 400, position 25, a scaled gap of 20 and a
// margin of 5, the centre is 100, the gap runs from 90 to 110 and 290 remains after it.
void PlotSettings::CalculateBrokenAxisParts(const ABreakInfo &info, double length, int side, double &gapStart,
                                            double &afterLength, double &gapEnd) const
{
    const bool v = isVerticalSide(side);
    // The gap is at least 2 units before scaling and at most 95 percent of the axis, so a short
    // axis isn't swallowed by a wide gap.
    const double gap = std::min(dimensions.PScale(std::max(2.0, info.gapWidth), v), 0.95 * length);
    // A position of zero means the middle of the axis, not its start; other values are percentages
    // of the length.
    const double centre = std::fabs(info.position) <= 1e-12 ? length / 2 : info.position * length / 100;
    const double margin = dimensions.PScale(5, v);
    gapStart = std::max(margin, centre - gap / 2);
    // Near the far end the gap is cut short rather than shifted: with length 400, gap 20 and
    // margin 5, a centre at 398 gives 388 to 395.
    gapEnd = std::min(gapStart + gap, length - margin);
    afterLength = length - gapEnd;
}

// The part named before holds the low end of the scale wherever that falls on screen, so reversing
// the axis exchanges the places of the two rectangles. Both keep the full extent of the frame
// across the axis.
void PlotSettings::CalculateBrokenAxisFrames(const QRectF &frame, QRectF &before, QRectF &after, const Axis &axis,
                                             int side, bool grow) const
{
    before = frame;
    after = frame;
    const bool vertical = isVerticalSide(side);
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const double length = vertical ? h : w;
    double gapStart = 0, afterLength = 0, gapEnd = 0;
    CalculateBrokenAxisParts(axis.breakInfo, length, side, gapStart, afterLength, gapEnd);
    if (!vertical) {
        if (!axis.reversed) {
            before = QRectF(x, y, gapStart, h);
            after = QRectF(x + gapEnd, y, length - gapEnd, h);
        } else {
            before = QRectF(x + length - gapStart, y, gapStart, h);
            after = QRectF(x, y, length - gapEnd, h);
        }
    } else {
        // Y grows downwards, so an axis that isn't reversed starts at the bottom edge and its
        // first part is measured up from there.
        if (!axis.reversed) {
            before = QRectF(x, y + length - gapStart, w, gapStart);
            after = QRectF(x, y, w, length - gapEnd);
        } else {
            before = QRectF(x, y, w, gapStart);
            after = QRectF(x, y + gapEnd, w, length - gapEnd);
        }
    }
    if (grow) {
        before.setSize(before.size() + QSizeF(1, 1));
        after.setSize(after.size() + QSizeF(1, 1));
    }
}

void PlotSettings::CalculateAllAxisPositionOffsets()
{
    AxisOptions &a = axisOptions;
    // Polar plots have no frame edge to move from, so offsets left from another plot type are
    // cleared.
    if (plotType == Polar) {
        for (Axis *axis : {&a.x, &a.y, &a.x2, &a.y2})
            axis->position.offset = QPointF(0, 0);
        return;
    }
    const QRectF frame = getHiResAxis();
    const double w = frame.width(), h = frame.height();
    // The Y axes are placed against X and the X axes against Y, each time the first axis and never
    // X2 or Y2. Only limits, scales and breaks of the crossing axis are read, not its offset, so
    // the order of the four calls doesn't matter.
    CalculateAxisOffset(a.y, axisSide(YCode), a.x, XCode, w, h);
    CalculateAxisOffset(a.y2, axisSide(Y2Code), a.x, XCode, w, h);
    CalculateAxisOffset(a.x, axisSide(XCode), a.y, YCode, w, h);
    CalculateAxisOffset(a.x2, axisSide(X2Code), a.y, YCode, w, h);
}

// Returns early when no position can be worked out, and the previous offset then stays in place.
// An axis that is hidden or on the frame gets a zero offset instead.
void PlotSettings::CalculateAxisOffset(Axis &axis, int side, const Axis &crossing, int crossingCode, double width,
                                       double height)
{
    AxisPosition &pos = axis.position;
    if (axis.noAxis() || pos.mode == AxisPosition::OnFrame) {
        pos.offset = QPointF(0, 0);
        return;
    }
    QPointF offset;
    if (pos.mode == AxisPosition::ByPercent) {
        const double p = pos.percent / 100;
        // Positive percentages move inwards from the axis's own side: 10 percent of a frame 500
        // high lifts the bottom axis by 50 and lowers the top one by 50.
        switch (side) {
        case 0: offset = QPointF(0, -p * height); break;
        case 1: offset = QPointF(p * width, 0); break;
        case 2: offset = QPointF(0, p * height); break;
        case 3: offset = QPointF(-p * width, 0); break;
        default: return;
        }
    } else if (pos.mode == AxisPosition::AtValue) {
        // A vertical axis is displaced sideways, so the distance available is the frame's width.
        const double length = isVerticalSide(side) ? width : height;
        if (!(length > 0) || !std::isfinite(length))
            return;
        double v = pos.value;
        double lo = crossing.limits.min, hi = crossing.limits.max;
        double start = 0, partLength = length;
        int scale = crossing.scale;
        const ABreakInfo &br = crossing.breakInfo;
        if (br.enabled) {
            // A value inside the omitted range has no place on the axis and goes to the nearer
            // end. With 20 to 60 omitted, 35 gives 0.375 and becomes 20, while 40 gives exactly
            // 0.5 and becomes 60.
            if (v > br.omitFrom && v < br.omitTo)
                v = (v - br.omitFrom) / (br.omitTo - br.omitFrom) < 0.5 ? br.omitFrom : br.omitTo;
            double gapStart = 0, afterLength = 0, gapEnd = 0;
            // The crossing axis runs across this one.
            CalculateBrokenAxisParts(br, length, isVerticalSide(side) ? 0 : 1, gapStart, afterLength, gapEnd);
            // From here on lo, hi, start, partLength and scale describe only the part that holds
            // the value. The part after the break has its own scale code.
            if (v <= br.omitFrom) {
                hi = br.omitFrom;
                partLength = gapStart;
            } else {
                lo = br.omitTo;
                start = gapEnd;
                partLength = length - gapEnd;
                scale = br.postScaleCode;
            }
        }
        if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi))
            return;
        double d = 0;
        const bool probabilityX = (crossingCode == XCode || crossingCode == X2Code) &&
                                  (plotType == Probability || plotType == XYProbability) &&
                                  generalOptions.probabilityScale != 0;
        if (probabilityX) {
            // The value is a percentage, while the limits are in the units norm returns, so it is
            // converted before it is clamped and interpolated linearly.
            const double c = std::clamp(norm(v / 100), lo, hi);
            d = start + (c - lo) * partLength / (hi - lo);
        } else if (crossing.limits.majorStep == 0) {
            // A zero major step places the axis at the start of the crossing axis, whatever the
            // value.
            d = 0;
        } else {
            const double c = std::clamp(v, lo, hi);
            if (Axis::isScaleLogType(scale) && PlotTypeAllowsLogAxis(crossingCode)) {
                if (!(lo > 0))
                    return;
                // On a log axis from 1 to 1000 and 300 long, the value 10 lies one decade of three
                // along, so d is 100.
                d = start + logBase(scale, c / lo) * partLength / logBase(scale, hi / lo);
            } else {
                d = start + (c - lo) * partLength / (hi - lo);
            }
        }
        const bool rev = crossing.reversed;
        // The variable d runs from the low end of the crossing axis, but the offset counts from
        // this axis's own side. With length 300 and d 100 the bottom axis moves up by 100, or by
        // 200 when the crossing axis is reversed and its low end is at the top.
        switch (side) {
        case 0: offset = rev ? QPointF(0, d - length) : QPointF(0, -d); break;
        case 2: offset = rev ? QPointF(0, d) : QPointF(0, length - d); break;
        case 1: offset = rev ? QPointF(length - d, 0) : QPointF(d, 0); break;
        case 3: offset = rev ? QPointF(-d, 0) : QPointF(d - length, 0); break;
        default: return;
        }
    } else {
        return;
    }
    if (std::isfinite(offset.x()) && std::isfinite(offset.y()))
        pos.offset = offset;
}

bool PlotSettings::GetAxisBreakEndCapAdjustment(QRectF &line, const Axis &axis, int side, bool inPort) const
{
    if (axis.noAxis() || !AreAnyAxisBroken() || !axis.breakInfo.enabled || axis.breakInfo.gapStyle == 0)
        return false;
    const bool vertical = isVerticalSide(side);
    double c = axis.breakInfo.capLength;
    // The caps stand across the axis, so their length is scaled in the direction opposite to the
    // axis's own.
    if (!inPort)
        c = dimensions.PScale(c, !vertical);
    if (vertical)
        line.adjust(-c, 0, c, 0);
    else
        line.adjust(0, -c, 0, c);
    return true;
}

bool PlotSettings::AdjustAxisFrameForOffset(QRectF &rect, const Axis &axis, bool inPort) const
{
    if (axis.position.mode == AxisPosition::OnFrame)
        return false;
    const QPointF offset = inPort ? mapToPort(dimensions, axis.position.offset) : axis.position.offset;
    rect.translate(offset);
    return true;
}

// Widens the frame to take in axes that were moved or have break caps. The lines are built from a
// copy of the incoming frame, since frame itself grows in the loop and would otherwise push later
// axes outwards.
void PlotSettings::CalcPlotFrameAxisAdjustment(QRectF &frame, bool inPort) const
{
    const QRectF f = frame;
    const Axis *axes[4] = {&axisOptions.x, &axisOptions.y, &axisOptions.x2, &axisOptions.y2};
    const int codes[4] = {XCode, YCode, X2Code, Y2Code};
    for (int i = 0; i < 4; ++i) {
        const int side = axisSide(codes[i]);
        QRectF line;
        switch (side) {
        case 0: line = QRectF(f.x(), f.y() + f.height(), f.width(), 0); break;
        case 1: line = QRectF(f.x(), f.y(), 0, f.height()); break;
        case 2: line = QRectF(f.x(), f.y(), f.width(), 0); break;
        default: line = QRectF(f.x() + f.width(), f.y(), 0, f.height()); break;
        }
        const bool moved = AdjustAxisFrameForOffset(line, *axes[i], inPort);
        // The caps are added after the move, so they surround the line where it now stands.
        const bool capped = GetAxisBreakEndCapAdjustment(line, *axes[i], side, inPort);
        if (moved || capped) {
            line.adjust(-1, -1, 1, 1);
            frame = frame.united(line);
        }
    }
}

// True means the axis moves left and right, which is the case for an axis standing vertically.
bool PlotSettings::HorizontalOrVerticalMovement(int axis) const
{
    const bool swapped = CheckAxisSwap();
    switch (axis) {
    case XCode:
    case X2Code: return swapped;
    case YCode:
    case Y2Code: return !swapped;
    default: return true;
    }
}

// The delta is in port coordinates and current in high resolution. The percentages reverse the
// ByPercent formulas of CalculateAxisOffset: on a frame 500 high, moving the bottom axis by -50
// gives 10 percent. The offset itself isn't written here and has to be recalculated afterwards.
bool PlotSettings::MoveSelectedAxis(int axis, const QPointF &delta, const QPointF &current)
{
    Axis *target = axisFromCode(axis);
    if (!target)
        return false;
    const QRectF frame = getHiResAxis();
    const double w = frame.width(), h = frame.height();
    const QPointF p = MapPoint(delta, dimensions.portRect, dimensions.getHiResPort()) + current;
    double percent = 0;
    switch (axisSide(axis)) {
    case 0: percent = -100 * p.y() / h; break;
    case 1: percent = 100 * p.x() / w; break;
    case 2: percent = 100 * p.y() / h; break;
    default: percent = -100 * p.x() / w; break;
    }
    // An empty frame makes the division infinite or undefined; the axis then keeps its old mode
    // and percentage.
    if (!std::isfinite(percent))
        return false;
    target->position.mode = AxisPosition::ByPercent;
    target->position.percent = percent;
    return !delta.isNull();
}

bool PlotSettings::NudgeSelectedAxis(int axis, const QPointF &delta)
{
    Axis *target = axisFromCode(axis);
    if (!target)
        return false;
    // An axis on the frame starts from zero, since only the other modes give it a displacement.
    const QPointF current =
        target->position.mode != AxisPosition::OnFrame ? target->position.offset : QPointF(0, 0);
    const QPointF remaining =
        HorizontalOrVerticalMovement(axis) ? QPointF(delta.x(), 0) : QPointF(0, delta.y());
    // A nudge purely along the axis ends here, before MoveSelectedAxis would switch an AtValue
    // axis to ByPercent.
    if (remaining.isNull())
        return false;
    return MoveSelectedAxis(axis, remaining, current);
}

bool PlotSettings::ValidateTicLabelOffset(const QPointF &point, const AxisPosition &position) const
{
    const QRectF area =
        dimensions.getHiResPlot().united(dimensions.getHiResPort()).adjusted(-20, -20, 20, 20);
    return area.contains(point + position.offset);
}
