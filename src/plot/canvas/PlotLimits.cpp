/*
 * Finds the range of each plot axis from the selected data columns and settles its ticks, axis
 * breaks and links to other axes. Row counts are built per group and window column, and the scan
 * reads them to widen a set of limits. Fixed bounds are then laid over those limits, and
 * CheckLimits1 rounds them and writes the result into both the axis and the limits. For an axis
 * with a break, CheckSpecificAxisLimits runs that same step on the whole range and then on the
 * part before and the part after the break. In the checking methods a true result means that the
 * range could not be used as asked.
 */
#include "resources/ErrorStrings.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/DateAxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>
#include <QVector>

namespace
{

// The column of a selection slot in an open window; null when the slot or the
// column number is outside the selection or the window (a deleted column).
const AbstractDataColumn *slotColumn(const PlotSelection &sel, const DataWindow *window, int group, int slot)
{
    if (!window || slot < 0 || slot >= sel.columnCount(group))
        return nullptr;
    const int column = sel.m_columns[group][slot];
    if (!window->checkColumnIndex(column))
        return nullptr;
    return window->getColumn(column).data();
}

// The second index is a column number of the data window, not a slot of the selection. A group or
// column outside the table, or a negative count, gives 0 rows, which covers groups whose window
// was closed.
int rowCountOf(const QVector<QVector<int>> &rows, int group, int column)
{
    if (group < 0 || group >= rows.size() || column < 0 || column >= rows.at(group).size())
        return 0;
    return std::max(0, rows.at(group).at(column));
}

// Limits can grow here but not shrink, so what the caller puts in lim before the first column
// decides the outcome. Starting from 5 to 10, a column running from 2 to 8 leaves 2 to 10.
void widen(ALimits &lim, const AbstractDataColumn &column, int first, int count, bool absolute)
{
    double lo = 0, hi = 0;
    column.getDataLimits(first, count, lo, hi, absolute);
    lim.min = std::min(lim.min, lo);
    lim.max = std::max(lim.max, hi);
}

// The logarithmic form is a power law, which is a straight line once both axes are logarithmic.
// With linearA 32 and linearB 1.8, a value of 100 gives 212; with powerA 2 and powerB 1, a value
// of 10 gives 20.
double linkFormula(const ALink &link, bool logarithmic, double v)
{
    return logarithmic ? link.powerA * std::pow(v, link.powerB) : link.linearA + link.linearB * v;
}

} // namespace

QVector<QVector<int>> Plot::makeRowCounts(const PlotSelection &sel)
{
    QVector<QVector<int>> rows(sel.groupCount());
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        // Both row numbers are inclusive, so rows 0 to 9 make 10. An end row before the start row
        // gives 0 instead of a negative count.
        const int count = std::max(0, sel.m_endRow[g] - sel.m_startRow[g] + 1);
        rows[g] = QVector<int>(window->getColumnCount(), count);
    }
    return rows;
}

// The mode decides where a column counts. Mode 1 puts every column on y. In the other modes the
// first column of a group is x, or x2 in modes 4 and 5 when the group asks for it; the later ones
// go to y in modes 2 and 4, and to y or y2 in modes 3 and 5. In any further mode the later columns
// are ignored.
void Plot::GetLimits(PlotSelection &sel, QVector<QVector<int>> &rows, int mode, Limits &lim, bool absolute)
{
    // Limits that the axes' own bounds replace are not scanned for.
    const auto scan = [&](const ALimits *target) { return !axisBoundsReplaceData(lim, target); };
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        const int first = sel.m_startRow[g];
        // Outside mode 1 the row count of the first column holds for the whole group, so x and y
        // columns are scanned over the same rows. Mode 1 looks up the count of each column
        // instead.
        const int groupRows = sel.columnCount(g) > 0 ? rowCountOf(rows, g, sel.m_columns[g][0]) : 0;
        for (int k = 0; k < sel.columnCount(g); ++k) {
            const AbstractDataColumn *column = slotColumn(sel, window, g, k);
            if (!column)
                continue;
            if (mode == 1) {
                if (scan(&lim.y))
                    widen(lim.y, *column, first, rowCountOf(rows, g, sel.m_columns[g][k]), absolute);
                continue;
            }
            ALimits *target = nullptr;
            if (k == 0)
                target = (mode == 4 || mode == 5) && sel.isX2(g) ? &lim.x2 : &lim.x;
            else if (mode == 3 || mode == 5)
                target = sel.isY2(g, k) ? &lim.y2 : &lim.y;
            else if (mode == 2 || mode == 4)
                target = &lim.y;
            if (target && scan(target))
                widen(*target, *column, first, groupRows, absolute);
        }
    }
}

// Lays the axis's fixed bounds and anchor over the limits found in the data. True means the range
// is upside down: data from 3 to 20 with a fixed minimum of 50 gives 50 to 20. Equal ends are not
// reported here.
bool Plot::CheckLimitsSetup(Axis &axis, ALimits &lim)
{
    if (axis.limits.isFixMin())
        lim.min = axis.limits.min;
    if (axis.limits.isFixMax())
        lim.max = axis.limits.max;
    if (!axis.limits.autoAnchor)
        lim.anchor = axis.limits.anchor;
    return lim.min > lim.max;
}

// Rounds the range and works out the ticks for the scale of the axis. Both axis and lim are
// rewritten even when the result is true, so a caller that wants to try again must keep copies of
// its own.
bool Plot::CheckLimits1(Axis &axis, ALimits &lim, bool text, bool time, bool elapsed, short options)
{
    // Adjusted ends from an earlier run go first, because the logarithmic branch sets them just
    // for fixed ends and an old one would otherwise stay behind.
    axis.limits.clearAdjustedBoth();
    short status = 0;
    if (axis.isScaleLogType()) {
        lim.stepUnit = 0;
        lim.majorStep = 1.0;
        lim.anchor = 1.0;
        double lo = lim.min, hi = lim.max;
        short count = 0;
        if (axis.scale == Axis::Log10)
            ndec(lo, hi, count);
        else if (axis.scale == Axis::NaturalLog)
            lndec(lo, hi, count);
        else
            l2ndec(lo, hi, count);
        lim.majorIntervals = count;
        // A fixed end stays in lim as the user gave it, and the rounded value is kept beside it as
        // the adjusted end. An automatic end takes the rounded value itself.
        if (axis.limits.isFixMin())
            axis.limits.setAdjustedMin(lo);
        else
            lim.min = lo;
        if (axis.limits.isFixMax())
            axis.limits.setAdjustedMax(hi);
        else
            lim.max = hi;
    } else {
        lim.majorStep = 1.0;
        lim.majorIntervals = 0;
        const short method = axis.majorTics.spacingMethod;
        if (method == ATics::FixedStep) {
            lim.majorStep = axis.majorTics.step;
            lim.stepUnit = axis.limits.stepUnit;
        } else if (method == ATics::FixedCount) {
            lim.majorIntervals = AxisScaling::truncShort(axis.majorTics.intervalCount);
        }
        const bool autoAnchor = axis.limits.autoAnchor;
        if (text) {
            status = AdjustAxisCat(lim, axis.limits.options, method, autoAnchor);
        } else if (time && !elapsed) {
            status = AdjustDateAxis(lim, short(options | axis.limits.options), method, autoAnchor);
        } else {
            // Clears the unit that the fixed step may have set above, since this branch is for
            // plain numbers and elapsed times, not calendar dates.
            lim.stepUnit = 0;
            status = AdjustAxis(lim, short(options | axis.limits.options), method, autoAnchor);
        }
    }
    if (status == AxisScaling::NoRangeStatus) {
        // A range that widening cannot open would draw no ticks: told as a
        // tick interval of zero on that axis.
        const AxisOptions &a = m_plotSettings.axisOptions;
        // The axis is recognised by its address within m_plotSettings. The part axes that
        // CheckSpecificAxisLimits works on are local copies, so a failure there shows no message.
        if (&axis == &a.x)
            ShowErrorMessage(ErrorStrings::Err104);
        else if (&axis == &a.y)
            ShowErrorMessage(ErrorStrings::Err105);
        else if (&axis == &a.x2)
            ShowErrorMessage(ErrorStrings::Err106);
        else if (&axis == &a.y2)
            ShowErrorMessage(ErrorStrings::Err107);
    }
    axis.limits.min = lim.min;
    axis.limits.max = lim.max;
    axis.limits.majorStep = lim.majorStep;
    axis.limits.anchor = lim.anchor;
    axis.limits.stepUnit = lim.stepUnit;
    // The interval count that was reached replaces the one that was asked for, so running the
    // method again on the same axis starts from this number.
    axis.majorTics.intervalCount = lim.majorIntervals;
    return status != 0;
}

// Without a break this is a single run of CheckLimits1. With one, the whole range is settled
// first, then the parts before and after the gap, and their results are merged into axis, lim and
// the break record. False means success.
bool Plot::CheckSpecificAxisLimits(Axis &axis, ALimits &lim, bool text, bool time, bool elapsed, short options,
                                   bool allowLogAfterBreak)
{
    if (!axis.breakInfo.enabled)
        return CheckLimits1(axis, lim, text, time, elapsed, options);
    // CheckLimits1 overwrites what it is given, so the untouched input is kept: both parts must
    // start from the raw range and not from the rounded one.
    const Axis a0 = axis;
    const ALimits l0 = lim;
    const bool whole = CheckLimits1(axis, lim, text, time, elapsed, options);
    const ABreakInfo &br = axis.breakInfo;
    // The gap has to lie strictly inside the rounded range. With 0 to 100, a gap from 40 to 120
    // reaches past the end, so the break is switched off and the whole-range result stands.
    if (lim.min >= br.omitFrom || br.omitTo >= lim.max) {
        axis.breakInfo.enabled = false;
        return whole;
    }
    if (whole)
        return whole;
    const Axis b = axis;
    const ALimits lb = lim;
    // If either part fails, the axis goes back to the whole-range result with its break off. The
    // true result tells the caller that the break was given up.
    const auto fallBack = [&]() {
        axis = b;
        lim = lb;
        axis.breakInfo.enabled = false;
        return true;
    };

    Axis before = a0;
    ALimits beforeLim = l0;
    before.limits.max = beforeLim.max = a0.breakInfo.omitFrom;
    before.limits.setFixMax();
    // The data may start inside the gap although the rounded range starts before it. With data
    // from 45, a gap from 40 and a rounded minimum of 0, the raw minimum would turn this part
    // upside down, so 0 to 40 is used.
    if (l0.min >= a0.breakInfo.omitFrom) {
        before.limits.min = beforeLim.min = b.limits.min;
        before.limits.setFixMin();
    }
    if (CheckLimits1(before, beforeLim, text, time, elapsed, options))
        return fallBack();
    // Back to the input, then just the wanted fields are copied over. Copying the part as a whole
    // would also bring in its maximum, which was fixed at the start of the gap.
    axis = a0;
    lim = l0;
    axis.limits.min = before.limits.min;
    axis.limits.majorStep = before.limits.majorStep;
    axis.limits.anchor = before.limits.anchor;
    axis.limits.stepUnit = before.limits.stepUnit;
    axis.majorTics.intervalCount = before.majorTics.intervalCount;
    lim.min = beforeLim.min;
    lim.majorStep = beforeLim.majorStep;
    lim.anchor = beforeLim.anchor;
    lim.majorIntervals = beforeLim.majorIntervals;
    lim.stepUnit = beforeLim.stepUnit;

    Axis after = a0;
    ALimits afterLim = l0;
    ABreakInfo &post = axis.breakInfo;
    after.limits.min = afterLim.min = a0.breakInfo.omitTo;
    after.limits.setFixMin();
    // Ticks after the gap use the anchor settled for the part before it, so the anchor must not be
    // chosen afresh.
    after.limits.autoAnchor = false;
    after.limits.anchor = afterLim.anchor = axis.limits.anchor;
    after.limits.stepUnit = a0.breakInfo.postStepUnit;
    // The mirror case at the upper end: data up to 85, a gap up to 90 and a rounded maximum of 100
    // give a part from 90 to 100.
    if (a0.breakInfo.omitTo >= l0.max) {
        after.limits.max = afterLim.max = b.limits.max;
        after.limits.setFixMax();
    }
    switch (a0.breakInfo.postScale) {
    case 0: after.scale = a0.isScaleLogType() ? a0.scale : short(Axis::Linear); break;
    case 2: after.scale = Axis::Log10; break;
    case 3: after.scale = Axis::NaturalLog; break;
    case 4: after.scale = Axis::Log2; break;
    default: after.scale = Axis::Linear; break;
    }
    const double partMax = after.limits.isFixMax() ? after.limits.max : a0.limits.max;
    // A logarithmic part needs both ends above zero, numbers instead of categories, and the
    // caller's consent. Otherwise it turns linear, and the 1 stored in postScale makes the switch
    // above choose linear in later runs too.
    if (after.isScaleLogType() && (a0.breakInfo.omitTo <= 0 || text || partMax <= 0 || !allowLogAfterBreak)) {
        after.scale = Axis::Linear;
        post.postScale = 1;
    }
    if (!after.isScaleLogType()) {
        switch (a0.breakInfo.postMajorMethod) {
        case ATics::FixedStep:
            after.majorTics.spacingMethod = ATics::FixedStep;
            after.majorTics.step = a0.breakInfo.postMajorStep;
            break;
        case ATics::FixedCount:
            after.majorTics.spacingMethod = ATics::FixedCount;
            after.majorTics.intervalCount = AxisScaling::truncInt(a0.breakInfo.postMajorIntervals);
            break;
        default: after.majorTics.spacingMethod = ATics::Automatic; break;
        }
        if (a0.breakInfo.postMinorMethod == 0)
            after.minorTics.intervalCount = AxisScaling::truncInt(a0.breakInfo.postMinorIntervals);
    }
    if (CheckLimits1(after, afterLim, text, time, elapsed, options))
        return fallBack();
    axis.limits.max = lim.max = afterLim.max;
    post.postMajorIntervals = after.majorTics.intervalCount;
    post.postMinorIntervals = after.minorTics.intervalCount;
    post.postMajorStep = after.limits.majorStep;
    post.postScaleCode = after.scale;
    post.postStepUnit = after.limits.stepUnit;
    // The part starts at a fixed minimum, the end of the gap, so CheckLimits1 put the rounded
    // start into adjustedMin. It is kept here because the local copy is about to go.
    if (after.isScaleLogType())
        post.postAdjustedMin = after.limits.adjustedMin;
    return false;
}

// Whatever the link type, the second axis keeps its own position, flags, label format and step
// unit; they are saved first because the copying cases overwrite the whole axis. An unknown type
// leaves the axis as it was.
void Plot::SetUpAxisLink(const ALink &link, const Axis &first, Axis &second)
{
    const AxisPosition position = second.position;
    const short flags = second.flags;
    const LabelFormat labelFormat = second.labelFormat;
    const short stepUnit = second.limits.stepUnit;
    switch (link.type) {
    case ALink::NoTicks:
    case ALink::TicksAndLabels: second = first; break;
    case ALink::TicksOnly:
        second = first;
        second.labelPlacement = Axis::NoLabels;
        break;
    case ALink::Custom: {
        const bool logarithmic = first.isScaleLogType();
        const double a = linkFormula(link, logarithmic, first.limits.min);
        const double b = linkFormula(link, logarithmic, first.limits.max);
        second.scale = first.scale;
        second.limits.min = std::min(a, b);
        second.limits.max = std::max(a, b);
        second.limits.setFixBoth();
        // A falling formula swaps the ends, so the direction flips as well. With linearA 0 and
        // linearB -1, a first axis from 0 to 10 gives a = 0 and b = -10: the range becomes -10 to
        // 0 and reversed is the opposite of the first axis's.
        second.reversed = first.reversed != (a > b);
        const double from = linkFormula(link, logarithmic, second.breakInfo.omitFrom);
        const double to = linkFormula(link, logarithmic, second.breakInfo.omitTo);
        second.breakInfo.omitFrom = std::min(from, to);
        second.breakInfo.omitTo = std::max(from, to);
        break;
    }
    default: break;
    }
    second.position = position;
    second.flags = flags;
    second.labelFormat = labelFormat;
    second.limits.stepUnit = stepUnit;
}

double Plot::DoLinkScale(const ALink &link, bool logarithmic, double &value)
{
    value = linkFormula(link, logarithmic, value);
    return value;
}

// Axis 0 is x, 3 is x2, 1 is y and 2 is y2. Both outputs are reset at the start, so they hold 0
// and false when the answer is no; when it is yes, dateFormat holds a time format for relative
// times and a date format otherwise.
bool Plot::isAxisDataTimeType(int axis, int &dateFormat, bool &relative) const
{
    dateFormat = 0;
    relative = false;
    const PlotSelection &sel = m_plotSelection;
    if (sel.groupCount() == 0 || !m_plotSettings.PlotTypeAllowsTimeAxis(axis))
        return false;
    const auto found = [&](const AbstractDataColumn *column) {
        if (!column || column->getDataType() != MP::DateTimeType)
            return false;
        const NumberFormat format = column->getColumnInfo().getNumberFormat();
        relative = format.isRelativeTime();
        dateFormat = relative ? format.getTimeFormat() : format.getDateFormat();
        return true;
    };
    if (axis == 0 || axis == 3) {
        for (int g = 0; g < sel.groupCount(); ++g) {
            if (sel.isX2(g) != (axis == 3))
                continue;
            // The first group on the wanted x axis decides alone. If its x column is missing or
            // holds no dates, later groups are not asked, unlike the y axes below, where one date
            // column among several is enough.
            return found(slotColumn(sel, GetDataWindowFromId(sel.m_dataWindowId[g]), g, 0));
        }
        return false;
    }
    if (axis != 1 && axis != 2)
        return false;
    // Slot 0 normally holds the x column and is skipped. In the plot types listed here the first
    // column counts as y data too.
    int firstSlot = 1;
    switch (m_plotSettings.plotType) {
    case PlotTypes::Box:
    case PlotTypes::Probability:
    case PlotTypes::Percentile:
    case PlotTypes::Dot:
    case PlotTypes::SummaryColumn: firstSlot = 0; break;
    default: break;
    }
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        for (int k = firstSlot; k < sel.columnCount(g); ++k) {
            if (sel.isY2(g, k) != (axis == 2))
                continue;
            if (found(slotColumn(sel, window, g, k)))
                return true;
        }
    }
    return false;
}
