/*
 * Turns the data ranges of a plot into finished axis limits. CheckLimits sorts the plot type into
 * a family, refuses axes without data, then settles scale, step and tick count per family, writing
 * the results both into lim and into the axes of m_plotSettings. Y and X are finished before a
 * linked Y2 or X2 copies them. Box, summary and histogram plots also run their counting here,
 * since their axes depend on it. axisBoundsReplaceData tells which data ranges need no scan and
 * has to agree with what CheckLimits reads.
 */
#include "core/Accessors.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

using namespace PlotTypes;
using ES = ErrorStrings;

namespace
{

enum Family { LineFamily, BoxFamily, SummaryFamily, ProbabilityFamily, HistogramFamily, PolarFamily, OtherFamily };

Family familyOf(int type)
{
    switch (type) {
    case Line:
    case Scatter:
    case DoubleY:
    case HighLow:
    case DoubleX:
    case DoubleXY:
    case Step:
    case Function:
    case Fill:
    case Bubble: return LineFamily;
    case Box:
    case Percentile:
    case Dot: return BoxFamily;
    case SummaryColumn: return SummaryFamily;
    case Probability:
    case XYProbability: return ProbabilityFamily;
    case Histogram: return HistogramFamily;
    case Polar: return PolarFamily;
    // Types not listed here, such as Column or Pie, leave CheckLimits at once with their limits
    // untouched and no error.
    default: return OtherFamily;
    }
}

// A histogram counts as having X data because CheckLimits first copies its Y range into lim.x.
bool hasXData(int type)
{
    return familyOf(type) == LineFamily || type == Histogram;
}

// Tests for the inverted start range, with the largest value as minimum, that remains when no
// value was taken in. The exact comparison works because both numbers are then unchanged.
bool noData(const ALimits &lim)
{
    return lim.min == AxisScaling::LargestValue && lim.max == -AxisScaling::LargestValue;
}

// A logarithmic axis cannot show values at or below zero: it is told and
// scaled linearly.
void checkLog(Axis &axis, const ALimits &lim, ES::ErrorStringId message)
{
    // A minimum of exactly 0 counts too. This has to run before the axis is scaled, since it may
    // change the scale type.
    if (axis.isScaleLogType() && lim.min <= 0) {
        ShowErrorMessage(message);
        axis.scale = Axis::Linear;
    }
}

void checkTextLog(Axis &axis, bool text)
{
    if (text && axis.isScaleLogType()) {
        ShowErrorMessage(ES::Err112);
        axis.scale = Axis::Linear;
    }
}

void linearWithoutBreak(Axis &axis)
{
    axis.scale = Axis::Linear;
    axis.breakInfo.enabled = false;
}

void copyFinished(Axis &axis, const ALimits &lim)
{
    axis.limits.min = lim.min;
    axis.limits.max = lim.max;
    axis.limits.majorStep = lim.majorStep;
    axis.limits.anchor = lim.anchor;
    axis.limits.stepUnit = lim.stepUnit;
    axis.majorTics.intervalCount = lim.majorIntervals;
}

// One unit per category: n = 5 gives an axis from 0 to 5 with five steps of 1. Overwrites whatever
// range and anchor both lim and the axis held.
void categoryAxis(Axis &axis, ALimits &lim, int n)
{
    lim.min = 0;
    lim.max = n;
    lim.majorIntervals = short(std::clamp(n, 0, 32767));
    lim.majorStep = 1;
    lim.anchor = 0;
    lim.autoAnchor = true;
    lim.stepUnit = 0;
    copyFinished(axis, lim);
    axis.limits.autoAnchor = true;
}

// Bin edges counted from the reference in whole bin widths, computed rather
// than walked so that a far reference or a fine width costs nothing: the
// first edge at or below the data minimum less 1 % of a bin, the last beyond
// the data maximum plus 1 % of a bin.
void layOutBins(PlotSettings &ps, ALimits &limX)
{
    GeneralPlotOptions &go = ps.generalOptions;
    Axis &x = ps.axisOptions.x;
    const double dataMin = limX.min, dataMax = limX.max;
    double w = std::fabs(go.binSize);
    // A width that is zero, infinite or not a number would break the divisions below, so 1 takes
    // its place; a negative width counts by its size.
    if (w == 0 || !std::isfinite(w))
        w = 1;
    const double o = std::isfinite(go.binReference) ? go.binReference : 0.0;
    const double magnitude = std::max({std::fabs(dataMin), std::fabs(dataMax), std::fabs(o)});
    // With values around 1e6, a width of 1e-6 or less is replaced by a 200th of the data span, or
    // by 1 when all values are equal.
    if (!(w > magnitude * 1e-12)) {
        // Below what the values can tell apart.
        const double span = dataMax - dataMin;
        w = span > 0 ? span / 200 : 1;
    }
    const int bits = go.histogramOptions.bits;
    double first = bits & HistogramOptions::ReferenceIsMiddle ? o - w / 2 : o;
    if (first >= dataMin) {
        first -= std::ceil((first - (dataMin - 0.01 * w)) / w) * w;
        if (first > dataMin - 0.01 * w)
            first -= w;
    } else if (first <= dataMin - 1.01 * w) {
        // Reference 0, width 10 and data from 23 to 57: the limit is 12.9, so first moves up by
        // two widths to 20. From a reference of 100 the branch above comes down by eight widths to
        // the same 20.
        first += (std::floor((dataMin - 1.01 * w - first) / w) + 1) * w;
        // Rounding can leave the edge one width off; a single step corrects it, as in the other
        // branch.
        if (first <= dataMin - 1.01 * w)
            first += w;
    }
    // In the example (57.1 - 20) / 10 holds 3 whole widths, and one more makes last 60.
    double last = first + std::max(0.0, std::floor((dataMax + 0.01 * w - first) / w) + 1) * w;
    if (last <= dataMax + 0.01 * w)
        last += w;
    // Centred bins get one spare bin at each end: the same data with 0 as a bin's middle run from
    // 15 to 65 and are widened to 5 to 75.
    if (bits & HistogramOptions::ReferenceIsMiddle) {
        first -= w;
        last += w;
    }
    if (bits & HistogramOptions::ExpandAxis) {
        first -= go.binsSubtractedFromMin * w;
        last += go.binsAddedToMax * w;
        if (last <= first)
            last = first + w;
    }
    // The small addend keeps a quotient such as 3.9999999 from being cut to 3.
    qint64 count = AxisScaling::truncSaturated(std::floor((last - first) / w + 1e-6));
    // More than 200 bins are merged into 200 wider ones over the same range: 0 to 1000 with width
    // 1 becomes 200 bins of width 5.
    if (count > 200) {
        count = 200;
        w = (last - first) / 200;
    }
    count = std::max<qint64>(count, 1);
    // The width and edges used are written back, so the options and the axis agree and a later
    // build can reuse the layout without calling this again.
    go.binSize = w;
    go.fixedBinCount = short(count);
    x.limits.clearFixBoth();
    x.limits.autoAnchor = false;
    x.limits.anchor = o;
    x.majorTics.spacingMethod = ATics::FixedStep;
    x.majorTics.step = w;
    limX.min = x.limits.min = first;
    limX.max = x.limits.max = first + double(count) * w;
}

} // namespace

// True when both bounds of the axis are fixed, so that its data range would go unused. target is
// compared by address: it must point into the lim that is passed, and any other pointer gives
// false.
bool Plot::axisBoundsReplaceData(const Limits &lim, const ALimits *target) const
{
    // As CheckLimits sets its axes up below: fill plots take their limits
    // from their sums first, a histogram's X from its Y data. The other
    // families read their data's limits before or besides the axes' bounds
    // (a polar radius, a probability axis's range, a summary's overlay) and
    // are always scanned.
    const int type = m_plotSettings.plotType;
    const AxisOptions &ax = m_plotSettings.axisOptions;
    const Family family = familyOf(type);
    if ((family != LineFamily && family != BoxFamily && type != Histogram) || type == Fill)
        return false;
    if (target == &lim.y)
        return type != Histogram && ax.y.limits.isFixBoth();
    if (target == &lim.x)
        return hasXData(type) && type != Histogram && ax.x.limits.isFixBoth();
    if (target == &lim.y2)
        return (type == DoubleY || type == DoubleXY || type == Bubble) && ax.y2.limits.isFixBoth();
    if (target == &lim.x2)
        return (type == DoubleX || type == DoubleXY) && ax.x2.limits.isFixBoth();
    return false;
}

// Expects the data ranges in lim on entry. Returns true when the plot cannot be drawn, and false
// on success as well as for types it does not handle. An early return can leave lim and the axes
// half finished.
bool Plot::CheckLimits(PlotSelection &sel, Limits &lim, QVector<QVector<int>> &rows, int &count,
                       QVector<QVector<int>> &groupValues, int &groupCount, QVector<QVector<double>> &statistics,
                       int buildMode, bool keepBins)
{
    PlotSettings &ps = m_plotSettings;
    AxisOptions &ax = ps.axisOptions;
    GeneralPlotOptions &go = ps.generalOptions;
    const int type = ps.plotType;
    const Family family = familyOf(type);
    if (family == OtherFamily)
        return false;
    // Fill plots scale Y to the stacked sums of their curves; each curve is
    // a fill area with its legend entry.
    if (type == Fill && GetFillLimits(sel, rows, lim, m_fillPlotData, count))
        return true;

    // An axis that received no data and has no bounds of its own cannot be
    // drawn: the selection holds nothing for it.
    const auto setup = [&](Axis &axis, ALimits &l, ES::ErrorStringId message) {
        if (noData(l) && !axis.limits.isFixBoth()) {
            ShowErrorMessage(ES::Err117);
            return true;
        }
        if (CheckLimitsSetup(axis, l)) {
            ShowErrorMessage(message);
            return true;
        }
        return false;
    };
    // The Y values of a histogram are what gets binned, so their range becomes X. Its own Y range,
    // the bin heights, is known only after hcount.
    if (type == Histogram) {
        lim.x.min = lim.y.min;
        lim.x.max = lim.y.max;
    } else if (setup(ax.y, lim.y, ES::Err102)) {
        return true;
    }
    if (hasXData(type) && setup(ax.x, lim.x, ES::Err100))
        return true;
    if ((type == DoubleY || type == DoubleXY || type == Bubble) && setup(ax.y2, lim.y2, ES::Err103))
        return true;
    if ((type == DoubleX || type == DoubleXY) && setup(ax.x2, lim.x2, ES::Err101))
        return true;

    struct Facts {
        bool text = false;
        bool time = false;
        bool elapsed = false;
    };
    // Code 0 is X, 1 is Y, 2 is Y2 and 3 is X2. Text is asked only for the two X axes.
    const auto factsOf = [&](int code) {
        Facts f;
        int format = 0;
        f.time = isAxisDataTimeType(code, format, f.elapsed);
        if (code == 0 || code == 3)
            f.text = sel.isXText(code == 0 ? 0 : 1);
        return f;
    };
    const Facts fx = factsOf(0), fy = factsOf(1);
    bool failed = false;
    const auto scale = [&](Axis &axis, ALimits &l, const Facts &f, short options, bool allowLogAfterBreak = true) {
        // A failure is remembered, not returned at once, so the remaining axes are still set up.
        if (CheckSpecificAxisLimits(axis, l, f.text, f.time, f.elapsed, options, allowLogAfterBreak))
            failed = true;
    };
    // Runs after Y is scaled, since a linked Y2 copies the finished lim.y. A custom Y2 is scaled
    // from its own stored bounds instead.
    const auto y2FromLink = [&](const Facts &timeFacts) {
        SetUpAxisLink(ax.y2Link, ax.y, ax.y2);
        if (ax.y2Link.type == ALink::Custom) {
            lim.y2.min = ax.y2.limits.min;
            lim.y2.max = ax.y2.limits.max;
            if (!ax.y2.limits.autoAnchor)
                lim.y2.anchor = ax.y2.limits.anchor;
            checkLog(ax.y2, lim.y2, ES::Err111);
            Facts f = timeFacts;
            f.text = false;
            scale(ax.y2, lim.y2, f, 0);
        } else {
            lim.y2 = lim.y;
            copyFinished(ax.y2, lim.y);
        }
    };
    const auto x2FromLink = [&](const Facts &timeFacts) {
        if (ax.x2Link.type == ALink::Custom && fx.text) {
            ShowErrorMessage(ES::Err114);
            ax.x2Link.type = ALink::TicksAndLabels;
        }
        SetUpAxisLink(ax.x2Link, ax.x, ax.x2);
        if (ax.x2Link.type == ALink::Custom) {
            lim.x2.min = ax.x2.limits.min;
            lim.x2.max = ax.x2.limits.max;
            if (!ax.x2.limits.autoAnchor)
                lim.x2.anchor = ax.x2.limits.anchor;
            checkLog(ax.x2, lim.x2, ES::Err110);
            Facts f = timeFacts;
            f.text = false;
            scale(ax.x2, lim.x2, f, 0);
        } else {
            lim.x2 = lim.x;
            copyFinished(ax.x2, lim.x);
        }
    };
    // Types whose X axis is set up here follow the X axis without scaling X2.
    const auto x2Follows = [&]() {
        // A custom X2 is turned back into a linked one. To be called once lim.x is final, because
        // lim.x2 becomes a copy of it.
        if (ax.x2Link.type == ALink::Custom)
            ax.x2Link.type = ALink::TicksAndLabels;
        SetUpAxisLink(ax.x2Link, ax.x, ax.x2);
        lim.x2 = lim.x;
    };

    switch (family) {
    case LineFamily: {
        checkLog(ax.x, lim.x, ES::Err108);
        checkTextLog(ax.x, fx.text);
        scale(ax.x, lim.x, fx, 0);
        checkLog(ax.y, lim.y, ES::Err109);
        scale(ax.y, lim.y, Facts{false, fy.time, fy.elapsed}, 0);
        if (type == DoubleY || type == DoubleXY) {
            const Facts fy2 = factsOf(2);
            checkLog(ax.y2, lim.y2, ES::Err111);
            scale(ax.y2, lim.y2, Facts{false, fy2.time, fy2.elapsed}, 0);
        } else if (type == Bubble) {
            // Y2 of a bubble plot has to be linear; a minimum below 0 stops the build, while
            // exactly 0 is accepted.
            linearWithoutBreak(ax.y2);
            if (lim.y2.min < 0) {
                ShowErrorMessage(ES::Err113);
                return true;
            }
            const Facts fy2 = factsOf(2);
            scale(ax.y2, lim.y2, Facts{false, fy2.time, fy2.elapsed}, ALimits::KeepPositive);
        } else {
            y2FromLink(fy);
        }
        if (type == DoubleX || type == DoubleXY) {
            const Facts fx2 = factsOf(3);
            checkLog(ax.x2, lim.x2, ES::Err110);
            checkTextLog(ax.x2, fx2.text);
            scale(ax.x2, lim.x2, fx2, 0);
        } else {
            x2FromLink(fx);
        }
        break;
    }
    case BoxFamily: {
        linearWithoutBreak(ax.x);
        int n = 0, markers = 0;
        if (type == Box)
            bcount(sel, rows, statistics, n, markers);
        else if (type == Percentile)
            pcount(sel, rows, statistics, n, markers);
        else
            dot_count(sel, n);
        count = n;
        // Only the marker columns of box and percentile plots have entries.
        groupCount = markers;
        categoryAxis(ax.x, lim.x, n);
        x2Follows();
        checkLog(ax.y, lim.y, ES::Err109);
        scale(ax.y, lim.y, Facts{false, fy.time, fy.elapsed}, 0);
        y2FromLink(fy);
        break;
    }
    case SummaryFamily: {
        linearWithoutBreak(ax.x);
        // The raw data range is put aside because lim.y is reset for summary_count to fill;
        // overlaid markers need it again below.
        const ALimits data = lim.y;
        int n = 0;
        lim.y.min = AxisScaling::LargestValue;
        lim.y.max = -AxisScaling::LargestValue;
        if (summary_count(sel, rows, statistics, n, lim.y))
            return true;
        count = n;
        if (noData(lim.y)) {
            ShowErrorMessage(ES::Err117);
            return true;
        }
        // Zero is brought into the range: 12 to 40 becomes 0 to 40, and -8 to -3 becomes -8 to 0.
        // A range across zero stays, and so does one on a log axis, where 0 has no place.
        if (ax.y.isScaleLinearType()) {
            if (lim.y.min > 0)
                lim.y.min = 0;
            else if (lim.y.max < 0)
                lim.y.max = 0;
        }
        if (ps.overlayMarkers) {
            lim.y.min = std::min(lim.y.min, data.min);
            lim.y.max = std::max(lim.y.max, data.max);
        }
        // The setup near the top saw the raw data, so it is repeated for the new range.
        if (CheckLimitsSetup(ax.y, lim.y)) {
            ShowErrorMessage(ES::Err117);
            return true;
        }
        categoryAxis(ax.x, lim.x, n);
        x2Follows();
        checkLog(ax.y, lim.y, ES::Err109);
        scale(ax.y, lim.y, Facts{false, fy.time, fy.elapsed}, ALimits::KeepNonNegative);
        y2FromLink(fy);
        break;
    }
    case ProbabilityFamily: {
        // Kept because lim.x is overwritten below, while the choice of the wide range still needs
        // the data.
        const double dataMin = lim.x.min, dataMax = lim.x.max;
        // The X values are percentages, and a normal probability scale has no position for 0 or
        // 100.
        if (type == XYProbability && (lim.x.min <= 0 || lim.x.max >= 100)) {
            ShowErrorMessage(ES::Err115);
            return true;
        }
        int largestRows = 0;
        for (int g = 0; g < sel.groupCount() && g < rows.size(); ++g)
            for (int k = 0; k < sel.columnCount(g); ++k) {
                const int column = sel.m_columns[g][k];
                if (column >= 0 && column < rows.at(g).size())
                    largestRows = std::max(largestRows, rows.at(g).at(column));
            }
        ax.x.scale = Axis::Linear;
        ax.x.limits.stepUnit = 0;
        lim.x.stepUnit = 0;
        if (ps.isLinearProbScale()) {
            if (!ax.x.limits.autoAnchor)
                lim.x.anchor = ax.x.limits.anchor;
            if (ax.x.limits.isFixMin())
                ax.x.limits.min = std::clamp(ax.x.limits.min, 0.0, 100.0);
            if (ax.x.limits.isFixMax())
                ax.x.limits.max = std::clamp(ax.x.limits.max, 0.0, 100.0);
            lim.x.min = ax.x.limits.isFixMin() ? ax.x.limits.min : 0;
            lim.x.max = ax.x.limits.isFixMax() ? ax.x.limits.max : 100;
            scale(ax.x, lim.x, Facts{}, ALimits::FixedMin | ALimits::FixedMax, false);
        } else {
            // 0.01 and 99.99 percent are the fractions 1e-4 and 0.9999 at which the narrower range
            // ends, so data beyond them need the wide one.
            const bool wide = (type == Probability && largestRows > 5500) ||
                              (type == XYProbability && (dataMin < 0.01 || dataMax > 99.99));
            const double lowest = norm(1e-6), highest = norm(0.999999);
            lim.x.majorStep = 1;
            lim.x.anchor = 0;
            lim.x.min = norm(wide ? 1e-5 : 1e-4);
            lim.x.max = norm(wide ? 0.99999 : 0.9999);
            // Clamped before use so that fixed bounds stay within the positions norm gives for
            // 1e-6 and 0.999999. A free bound is then replaced by the default.
            ax.x.limits.min = std::clamp(ax.x.limits.min, lowest, highest);
            ax.x.limits.max = std::clamp(ax.x.limits.max, lowest, highest);
            if (ax.x.limits.isFixMin())
                lim.x.min = ax.x.limits.min;
            else
                ax.x.limits.min = lim.x.min;
            if (ax.x.limits.isFixMax())
                lim.x.max = ax.x.limits.max;
            else
                ax.x.limits.max = lim.x.max;
            lim.x.majorIntervals = lim.x.min < norm(1e-4) || lim.x.max > norm(0.9999) ? 16 : 14;
            if (ax.x.limits.min > ax.x.limits.max) {
                ShowErrorMessage(ES::Err100);
                return true;
            }
            ax.x.majorTics.intervalCount = lim.x.majorIntervals;
            ax.x.limits.majorStep = lim.x.majorStep;
            ax.x.limits.anchor = lim.x.anchor;
            ABreakInfo &br = ax.x.breakInfo;
            // A break is kept only when it lies inside the range. Its second part gets one
            // interval per unit, rounded: a break ending at 1 on an axis up to 3.7 gets 3.
            if (br.enabled) {
                br.postStepUnit = 0;
                if (lim.x.min >= br.omitFrom || br.omitTo >= lim.x.max) {
                    br.enabled = false;
                } else {
                    br.postScaleCode = ax.x.scale;
                    br.postMajorStep = 1.0;
                    br.postMajorIntervals = std::round((lim.x.max - br.omitTo) / lim.x.majorStep);
                }
            }
        }
        if (ax.x2Link.type == ALink::Custom && ps.isLinearProbScale())
            ax.x2Link.type = ALink::TicksAndLabels;
        SetUpAxisLink(ax.x2Link, ax.x, ax.x2);
        ax.x2.limits.stepUnit = 0;
        if (ax.x2Link.type == ALink::Custom) {
            lim.x2.min = ax.x2.limits.min;
            lim.x2.max = ax.x2.limits.max;
            scale(ax.x2, lim.x2, Facts{}, 0);
        } else {
            lim.x2 = lim.x;
        }
        checkLog(ax.y, lim.y, ES::Err109);
        scale(ax.y, lim.y, Facts{false, fy.time, fy.elapsed}, 0);
        y2FromLink(fy);
        break;
    }
    case HistogramFamily: {
        linearWithoutBreak(ax.x);
        linearWithoutBreak(ax.y);
        HistogramOptions &hist = go.histogramOptions;
        if (hist.isSableStyle()) {
            // In these two modes the bins are chosen anew; in the others the stored layout is used
            // unless SizeChosen is already set.
            if (buildMode == 1 || buildMode == 3) {
                hist.setBit(HistogramOptions::SizeChosen);
                if (!keepBins) {
                    Axis probe = ax.x;
                    probe.limits.clearFixBoth();
                    probe.limits.autoAnchor = false;
                    probe.majorTics.spacingMethod = ATics::Automatic;
                    ALimits probeLim = lim.x;
                    CheckLimits1(probe, probeLim, false, false, false, 0);
                    if (buildMode == 1 && !(hist.bits & HistogramOptions::ScriptBinSize)) {
                        go.binSize = probeLim.majorStep;
                    } else {
                        // A given width stands when it makes 1 to 10000 bins over the automatic
                        // range. For 0 to 50 a width of 0.001 would make 50000 bins and 100 only
                        // half of one, so the automatic step replaces both.
                        const double width = go.binSize == 0 ? 1.0 : go.binSize;
                        const double bins = (probeLim.max - probeLim.min) / width;
                        if (bins > 10000 || bins < 1)
                            go.binSize = probeLim.majorStep;
                    }
                }
                hist.clearBit(HistogramOptions::ScriptBinSize);
            }
            // The flag is cleared after use: a build in another mode then reads these edges back
            // from the axis.
            if (hist.bits & HistogramOptions::SizeChosen) {
                hist.clearBit(HistogramOptions::SizeChosen);
                layOutBins(ps, lim.x);
            } else {
                lim.x.min = ax.x.limits.min;
                lim.x.max = ax.x.limits.max;
            }
            lim.x.anchor = ax.x.limits.anchor;
            // The bounds are bin edges; both are held so that scaling does not round them away.
            scale(ax.x, lim.x, Facts{}, ALimits::FixedMin | ALimits::FixedMax);
        } else {
            scale(ax.x, lim.x, Facts{}, 0);
        }
        double largest = 0;
        // Needs the scaled X, whose range and intervals are the bins being counted. The largest
        // count then sets the top of Y.
        hcount(sel, rows, lim.x.min, lim.x.max, lim.x.majorIntervals, groupValues, 0, largest, count);
        lim.y.max = largest;
        if (ax.x2Link.type == ALink::Custom) {
            x2FromLink(Facts{});
        } else {
            SetUpAxisLink(ax.x2Link, ax.x, ax.x2);
            lim.x2 = lim.x;
            lim.x2.stepUnit = 0;
            copyFinished(ax.x2, lim.x2);
        }
        lim.y.min = 0;
        // At least 1, so that a histogram with no counts still has a Y range.
        lim.y.max = ax.y.limits.isFixMax() ? ax.y.limits.max : std::max(1.0, largest);
        scale(ax.y, lim.y, Facts{}, ALimits::FixedMin | ALimits::KeepNonNegative);
        y2FromLink(Facts{});
        if (ax.y2Link.type != ALink::Custom) {
            lim.y2.stepUnit = 0;
            ax.y2.limits.stepUnit = 0;
        }
        break;
    }
    case PolarFamily: {
        for (Axis *a : {&ax.x, &ax.y, &ax.x2, &ax.y2})
            a->limits.stepUnit = 0;
        for (ALimits *l : {&lim.x, &lim.y, &lim.x2, &lim.y2})
            l->stepUnit = 0;
        ax.x.reversed = ax.y.reversed = false;
        ax.x.limits.clearFixMin();
        ax.x.limits.autoAnchor = true;
        ax.x.breakInfo.enabled = ax.y.breakInfo.enabled = false;
        if (go.polarThetaR == 0 && !ax.y2.limits.isFixMin() && !ax.y2.limits.isFixMax()) {
            // The radius limits are combined from X and Y: maxima of 3 and 4 give 5. An X without
            // data counts as 0.
            const double xHi = noData(lim.x) ? 0 : lim.x.max, xLo = noData(lim.x) ? 0 : lim.x.min;
            lim.y.max = std::sqrt(xHi * xHi + lim.y.max * lim.y.max);
            lim.y.min = std::sqrt(xLo * xLo + lim.y.min * lim.y.min);
            // A bound of the radius axis itself (the user's, a zoom's or a
            // pan's) stands over the radius of the data.
            if (ax.y.limits.isFixMin())
                lim.y.min = ax.y.limits.min;
            if (ax.y.limits.isFixMax())
                lim.y.max = ax.y.limits.max;
            if (lim.y.min == 0 && lim.y.max == 0) {
                ShowErrorMessage(ES::Err117);
                return true;
            }
        }
        checkLog(ax.y, lim.y, ES::Err109);
        scale(ax.y, lim.y, Facts{}, ALimits::KeepNonNegative);
        if (ax.y2Link.type == ALink::Custom)
            ax.y2Link.type = ALink::TicksAndLabels;
        SetUpAxisLink(ax.y2Link, ax.y, ax.y2);
        lim.y2 = lim.y;
        ax.x.scale = Axis::Linear;
        // With a circle grid X is the angle over a full turn; otherwise it takes the radius limits
        // of Y.
        if (go.polarCircleGrid != 0) {
            lim.x.min = 0;
            lim.x.max = 360;
            lim.x.anchor = 0;
            double step = 30;
            int intervals = 12;
            const ATics &tics = ax.x.majorTics;
            // A step or count that cannot divide the turn falls back to the automatic one.
            if (tics.spacingMethod == ATics::FixedStep && tics.step > 0 && std::isfinite(tics.step)) {
                step = tics.step;
                const double n = 360 / step;
                // A step of 45 gives 8 intervals and 100 gives 3, cut from 3.6. A step of 0.1
                // would give 3600, so it becomes 2000 steps of 0.18.
                intervals = n > 2000 ? 2000 : std::max(1, AxisScaling::truncInt(n));
                if (n > 2000)
                    step = 360.0 / 2000;
            } else if (tics.spacingMethod == ATics::FixedCount && tics.intervalCount > 0) {
                // The count is per quarter turn.
                intervals = std::min(tics.intervalCount, 500);
                // A count of 3 gives steps of 30. intervals keeps the count per quarter, because
                // it is written back to intervalCount and read again on the next build; a full
                // count would grow each time.
                step = 360.0 / (4.0 * intervals);
            }
            lim.x.majorStep = step;
            lim.x.majorIntervals = short(intervals);
        } else {
            lim.x = lim.y;
        }
        ax.x.limits.min = lim.x.min;
        ax.x.limits.max = lim.x.max;
        ax.x.limits.majorStep = lim.x.majorStep;
        ax.x.limits.anchor = lim.x.anchor;
        ax.x.majorTics.intervalCount = lim.x.majorIntervals;
        ax.x2Link.type = ax.y2Link.type;
        SetUpAxisLink(ax.x2Link, ax.x, ax.x2);
        lim.x2 = lim.x;
        break;
    }
    case OtherFamily: break;
    }
    return failed;
}
