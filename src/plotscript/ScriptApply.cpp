/*
 * Carries the parsed script's records over into a plot's settings, titles and curve fits. The
 * records hold bit words that tell which values the script stated; a clear bit mostly leaves the
 * template's value alone, and where two bits contradict each other the order of the tests decides.
 * checkScriptCmdSettings drives the work: defaults first, then the plot-wide options, the four
 * axes, the zoom, the variables and last the fits. It reads the shared ScriptParserData, which
 * must be filled beforehand. Fits land in the data windows' column lists, not in the plot's
 * settings.
 */
#include "plotscript/ScriptApply.h"

#include "shell/WindowLookup.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/ScriptParserData.h"

#include <algorithm>
#include <cmath>
#include <QVector>

namespace {

// n has to be 0 to 31, since shifting a 32-bit value any further is undefined.
bool bit(quint32 word, int n)
{
    return word & (1u << n);
}

// Counts as the axis dialog takes them: rounded half away from zero and
// held to 1 .. 1e9; a number that is not finite counts as 1.
qint32 tickCount(double value)
{
    // Tested first because std::clamp lets a NaN through, and converting that to an integer is
    // undefined. Past this test 2.5 gives 3, 0.2 gives 1 and 5e12 gives 1000000000.
    if (!std::isfinite(value))
        return 1;
    return qint32(std::clamp(std::round(value), 1.0, 1e9));
}

// The label digits a date format's precision 1 .. 4 stands for.
short dateDigits(int precision, short current)
{
    // Precision 3 gives 5, for example. A precision outside 1 to 4 returns current, so the
    // caller's digits do not change.
    switch (precision) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 5;
    case 4: return 6;
    default: return current;
    }
}

void applyLimits(const SCPAXIS &r, ALimits &limits, bool &zoomChanged)
{
    // Applied to a copy: a script whose fixed limits cross, or are not
    // numbers, leaves the axis's own limits as they were.
    ALimits l = limits;
    // Clearing comes before fixing, so a record with both axis bits 0 and 1 ends up fixed. The
    // same holds for tick bits 5 then 6 and 7 then 8. An end fixed by axis bit 0 can still be
    // freed by tick bit 5 or 7.
    if (bit(r.axisBits, 1))
        l.clearOptions();
    if (bit(r.axisBits, 0) && std::isfinite(r.minimum) && std::isfinite(r.maximum)) {
        l.setFixBoth();
        l.min = r.minimum;
        l.max = r.maximum;
    }
    if (bit(r.tickBits, 5))
        l.clearFixMax();
    if (bit(r.tickBits, 6) && std::isfinite(r.maximum)) {
        l.setFixMax();
        l.max = r.maximum;
    }
    if (bit(r.tickBits, 7))
        l.clearFixMin();
    if (bit(r.tickBits, 8) && std::isfinite(r.minimum)) {
        l.setFixMin();
        l.min = r.minimum;
    }
    if (bit(r.tickBits, 9))
        l.autoAnchor = true;
    if (bit(r.tickBits, 10) && std::isfinite(r.anchor)) {
        l.autoAnchor = false;
        l.anchor = r.anchor;
    }
    // Tests the merged result, since a script may fix one end against the template's other one.
    // With 0 to 100 fixed in the template, a script minimum of 200 asks whether 200 < 100, and the
    // whole copy is dropped, its anchor included. Equal limits are dropped too.
    if (l.isFixBoth() && !(l.min < l.max))
        return;
    // The flag is raised but never lowered here, so a caller can pass the same one through several
    // axes.
    if (bit(r.axisBits, 0) && l.isFixBoth())
        zoomChanged = true;
    limits = l;
}

void applyTickMarks(quint32 bits, int first, ATics &tics)
{
    // The low bit stands for inside and 256 for outside, so the choices in bit order are inside,
    // outside, both and neither. With first = 17, bit 19 is i = 2, whose mark 257 turns both on.
    // No set bit leaves the template's marks.
    static const int marks[] = {1, 256, 257, 0};
    for (int i = 0; i < 4; ++i) {
        if (bit(bits, first + i)) {
            tics.inside = marks[i] & 1;
            tics.outside = marks[i] & 256;
        }
    }
}

void applyGrid(quint32 bits, int first, ATics &tics)
{
    // The loop does not stop at a match, so the highest set bit wins. With first = 25, bit 26
    // picks SolidGrid.
    static const short grids[] = {ATics::GrayGrid, ATics::SolidGrid, ATics::NoGrid};
    for (int i = 0; i < 3; ++i)
        if (bit(bits, first + i))
            tics.gridKind = grids[i];
}

void applyTicks(const SCPAXIS &r, Axis &axis)
{
    if (bit(r.tickBits, 0))
        axis.majorTics.spacingMethod = ATics::Automatic;
    // majorValue has two uses: a count here and a step under bit 2. A value of 5.6 gives 6
    // intervals here but a step of 5.6 there. If both bits are set, the step wins because it is
    // tested later.
    if (bit(r.tickBits, 1)) {
        axis.majorTics.spacingMethod = ATics::FixedCount;
        axis.majorTics.intervalCount = tickCount(r.majorValue);
    }
    // An interval of zero or less would never reach the end of the axis.
    if (bit(r.tickBits, 2) && std::isfinite(r.majorValue) && r.majorValue > 0) {
        axis.majorTics.spacingMethod = ATics::FixedStep;
        axis.majorTics.step = r.majorValue;
    }
    if (bit(r.tickBits, 3))
        axis.minorTics.spacingMethod = ATics::Automatic;
    if (bit(r.tickBits, 4)) {
        axis.minorTics.spacingMethod = ATics::FixedCount;
        axis.minorTics.intervalCount = tickCount(r.minorCount);
    }
    if (bit(r.tickBits, 11))
        axis.majorTickColor = r.majorTickColor;
    if (bit(r.tickBits, 13))
        axis.majorGridColor = r.majorGridColor;
    if (bit(r.tickBits, 12))
        axis.minorTickColor = r.minorTickColor;
    if (bit(r.tickBits, 14))
        axis.minorGridColor = r.minorGridColor;
    // The bit that turns the link on is tested first and wins over the one that turns it off. Only
    // the flag is stored here; checkScriptAxis copies the colours once they are all in place.
    if (bit(r.tickBits, 15))
        axis.linkTickColors = true;
    else if (bit(r.tickBits, 16))
        axis.linkTickColors = false;
    if (bit(r.tickBits, 17))
        axis.linkGridColors = true;
    else if (bit(r.tickBits, 18))
        axis.linkGridColors = false;
    if (bit(r.tickBits, 19))
        axis.axisColor = r.axisColor;
}

void applyLabels(const SCPAXIS &r, Axis &axis)
{
    // The order is automatic, none, every nth, and the last set bit wins. An nth of zero or less
    // is held to 1.
    if (bit(r.tickBits, 20))
        axis.labelPlacement = Axis::AutomaticLabels;
    if (bit(r.tickBits, 22))
        axis.labelPlacement = Axis::NoLabels;
    if (bit(r.tickBits, 21)) {
        axis.labelPlacement = Axis::EveryNth;
        axis.labelEveryN = std::max<short>(1, r.labelEveryNth);
    }
    LabelFormat &f = axis.labelFormat;
    // Maps bits 23 to 26 to the notation codes 2, 1, 0 and 3. The digits are copied only together
    // with a notation, so labelDigits alone does not alter the template's number format.
    static const short notations[] = {2, 1, 0, 3};
    for (int i = 0; i < 4; ++i) {
        if (bit(r.tickBits, 23 + i)) {
            f.notation = notations[i];
            f.digits = r.labelDigits;
        }
    }
    // The four flags under 0xF0 exclude each other, so all are cleared before one is set:
    // labelNotation 3 gives 0x10 << 2, which is 0x40. A value outside 1 to 4 leaves all four
    // clear.
    if (bit(r.tickBits, 27)) {
        f.clearOptionsBit(0xF0);
        if (r.labelNotation >= 1 && r.labelNotation <= 4)
            f.setOptionsBit(short(0x10 << (r.labelNotation - 1)));
    }
    if (bit(r.tickBits, 28))
        f.setShowTrailingZeros(true);
    if (bit(r.tickBits, 29))
        f.setShowTrailingZeros(false);
    if (bit(r.tickBits, 30))
        f.setShowThousnads(true);
    if (bit(r.tickBits, 31))
        f.setShowThousnads(false);
    if (bit(r.labelBits, 0))
        f.setShowPrefix(true);
    if (bit(r.labelBits, 1))
        f.setShowPrefix(false);
    // The text and its visibility have separate bits, so a script can replace the prefix without
    // showing it. The suffix works the same way.
    if (bit(r.labelBits, 6))
        f.prefix = r.labelPrefix;
    if (bit(r.labelBits, 2))
        f.setShowSuffix(true);
    if (bit(r.labelBits, 3))
        f.setShowSuffix(false);
    if (bit(r.labelBits, 7))
        f.suffix = r.labelSuffix;
    if (bit(r.labelBits, 4))
        f.setUseShortYear(true);
    if (bit(r.labelBits, 5))
        f.setUseShortYear(false);
    // For a date, labelDigits is a precision code that dateDigits translates, so 2 becomes 3; the
    // time format below takes it as it is. A record with both bits set ends as relative time.
    if (bit(r.labelBits, 8)) {
        f.dateFormat = r.dateFormat;
        f.digits = dateDigits(r.labelDigits, f.digits);
        f.setIsRelativeTime(false);
    }
    if (bit(r.labelBits, 9)) {
        f.timeFormat = r.timeFormat;
        f.digits = r.labelDigits;
        f.setIsRelativeTime(true);
    }
}

void applyBreak(const SCPAXIS &r, Axis &axis)
{
    // A template's breaks stay only where the script states one.
    if (!bit(r.labelBits, 10)) {
        axis.breakInfo.enabled = false;
        return;
    }
    const double from = r.breakInfo.omitFrom;
    const double to = r.breakInfo.omitTo;
    const bool ends = std::isfinite(from) && std::isfinite(to);
    // The gap is measured against the size of the ends, because two nearly equal numbers leave
    // nothing to omit. From 5 to 5 the test is 0 > 5 and the break is switched off; from 0 to 10
    // it is 1e13 > 0 and the break is taken. Two zeros fail as well.
    if (ends && std::fabs(from - to) * 1e12 > std::min(std::fabs(from), std::fabs(to)))
        axis.breakInfo = r.breakInfo;
    else
        axis.breakInfo.enabled = false;
}

void applyLink(const SCPAXIS &r, const Axis &axis, ALink &link, bool allowCustom)
{
    // The first kind whose bit is set decides and ends the search. With none set, the template's
    // link stays.
    for (int kind = 0; kind < 4; ++kind) {
        if (!bit(r.labelBits, 21 + kind))
            continue;
        // Leaves before link.type is written, so a refused custom link keeps the template's link
        // whole.
        if (kind == ALink::Custom && !allowCustom)
            return;
        link.type = short(kind);
        if (kind != ALink::Custom)
            return;
        const double a = std::isfinite(r.linkFrom) ? r.linkFrom : 0;
        const double b = std::isfinite(r.linkTo) ? r.linkTo : 0;
        // One pair of numbers fills both the linear and the power coefficients, and then only the
        // set that suits the axis's scale has its zeros replaced. On a linear axis 3 and 0 give
        // linearA 3 and linearB 1, while powerB stays 0. A zero linearA is kept, but on other
        // scales a zero powerA becomes 1.
        link.linearA = a;
        link.powerA = a;
        link.linearB = b;
        link.powerB = b;
        if (axis.isScaleLinearType()) {
            if (b == 0)
                link.linearB = 1;
        } else {
            if (a == 0)
                link.powerA = 1;
            if (b == 0)
                link.powerB = 1;
        }
        return;
    }
}

void applyHistogram(const ScriptParserData &d, GeneralPlotOptions &go)
{
    const quint32 f = d.histogramFlags;
    HistogramOptions &h = go.histogramOptions;
    // With neither bit 1 nor bit 2 the template's histogram options stay. With both, the by-size
    // part runs later and wins, since it clears ByNumber.
    if (bit(f, 1)) {
        h.clearBit(HistogramOptions::ByNumber | HistogramOptions::BySize);
        h.setBit(HistogramOptions::ByNumber);
        if (bit(f, 0)) {
            h.setBit(HistogramOptions::FixedBinCount);
            // The plot options dialog's range of bin counts.
            go.fixedBinCount = std::clamp<short>(d.binCount, 1, 200);
        } else {
            h.clearBit(HistogramOptions::FixedBinCount | HistogramOptions::BySize);
        }
    }
    if (!bit(f, 2))
        return;
    h.clearBit(HistogramOptions::ByNumber | HistogramOptions::BySize);
    h.setBit(HistogramOptions::BySize);
    // A bin size of zero or less has no bins; the build then picks its own.
    if (bit(f, 9) && std::isfinite(d.binSize) && d.binSize > 0) {
        go.binSize = d.binSize;
        h.setBit(HistogramOptions::ScriptBinSize);
    }
    if (bit(f, 6) && std::isfinite(d.binRefValue))
        go.binReference = d.binRefValue;
    // Edge is tested before middle and wins if both are asked for. The two flags are cleared
    // together so that they are never both set here; with neither bit the template's reference
    // stays.
    if (bit(f, 4)) {
        h.clearBit(HistogramOptions::ReferenceIsMiddle | HistogramOptions::ReferenceIsEdge);
        h.setBit(HistogramOptions::ReferenceIsEdge);
    } else if (bit(f, 3)) {
        h.clearBit(HistogramOptions::ReferenceIsMiddle | HistogramOptions::ReferenceIsEdge);
        h.setBit(HistogramOptions::ReferenceIsMiddle);
    }
    // A by-size record without bit 5 turns the expansion off, where other clear bits keep the
    // template's choice. The stored bin counts are left as they are.
    if (bit(f, 5)) {
        h.setBit(HistogramOptions::ExpandAxis);
        // A negative count is none, as in the axis dialog.
        if (bit(f, 7))
            go.binsAddedToMax = std::max<short>(0, d.binsAdded);
        if (bit(f, 8))
            go.binsSubtractedFromMin = std::max<short>(0, d.binsSubtracted);
    } else {
        h.clearBit(HistogramOptions::ExpandAxis);
    }
}

// These settings belong to the whole plot but are carried in an axis record;
// checkScriptCmdSettings passes the first one.
void applyPlotWide(const SCPAXIS &x, PlotSettings &s)
{
    AxisOptions &a = s.axisOptions;
    if (bit(x.axisBits, 12))
        a.swapAxes = true;
    if (bit(x.axisBits, 13))
        a.swapAxes = false;
    if (bit(x.labelBits, 12))
        s.generalOptions.interiorColor = x.interiorColor;
    if (bit(x.labelBits, 13))
        s.generalOptions.backgroundColor = x.backgroundColor;
    // Tick lengths are held to at least 1, so 0 becomes 1. The thicknesses below are taken as
    // stated.
    const auto length = [](qint16 value) { return std::max<short>(1, value); };
    if (bit(x.labelBits, 14))
        a.majorTickInside = length(x.majorInsideLength);
    if (bit(x.labelBits, 15))
        a.majorTickOutside = length(x.majorOutsideLength);
    if (bit(x.labelBits, 16))
        a.minorTickInside = length(x.minorInsideLength);
    if (bit(x.labelBits, 17))
        a.minorTickOutside = length(x.minorOutsideLength);
    if (bit(x.labelBits, 18))
        a.tickThickness = x.tickThickness;
    if (bit(x.labelBits, 19))
        a.gridThickness = x.gridThickness;
    if (bit(x.labelBits, 20))
        a.axisThickness = x.axisThickness;
}

// For the types refused here, checkScriptCmdSettings passes a null link and the record's link bits
// have no effect.
bool hasY2Link(int type)
{
    using namespace PlotTypes;
    return type != DoubleY && type != DoubleXY && type != DoubleYColumn && type != DoubleYBar && type != Bubble;
}

bool hasX2Link(int type)
{
    return type != PlotTypes::DoubleX && type != PlotTypes::DoubleXY;
}

bool allowsCustomX2Link(const PlotSettings &s)
{
    using namespace PlotTypes;
    const int type = s.plotType;
    switch (type) {
    case Box:
    case Polar:
    case StackColumn:
    case Column:
    case Percentile:
    case HorizontalBar:
    case StackBar:
        return false;
    case Probability:
    case XYProbability:
        return !s.isNormalProbScale();
    default:
        // Rests on the numeric order of the type constants: those from DoubleYColumn to
        // FloatingBar, both included, refuse a custom link. A type given a number in that range is
        // refused as well.
        return type < DoubleYColumn || type > FloatingBar;
    }
}

// Null when the plot is not held by a PlotWindow; checkScriptCurveFits then skips the general
// fits.
const GeneralFitTable *plotFitLibrary(const Plot *plot)
{
    const auto *window = qobject_cast<const PlotWindow *>(plot->getPlotWindow());
    return window ? &window->getGeneralFitTable() : nullptr;
}

} // namespace

void checkScriptAxis(const SCPAXIS &r, Axis &axis, ALink *link, bool allowCustomLink, bool &zoomChanged)
{
    applyLimits(r, axis.limits, zoomChanged);
    // The scale has to be settled before the link and the break: applyLink chooses coefficients by
    // it, and the break test at the end compares with it. A type outside Linear to Log2 leaves the
    // scale alone.
    if (bit(r.axisBits, 2) && r.axisType >= Axis::Linear && r.axisType <= Axis::Log2)
        axis.scale = r.axisType;
    if (bit(r.axisBits, 8))
        axis.reversed = true;
    if (bit(r.axisBits, 9))
        axis.reversed = false;
    if (bit(r.axisBits, 10))
        axis.ClearNoAxis();
    if (bit(r.axisBits, 11))
        axis.SetNoAxis();
    if (bit(r.axisBits, 14))
        axis.position.mode = AxisPosition::OnFrame;
    // The same position number is a percentage under bit 15 and an axis value under bit 16. As a
    // percentage 250 is held to 200. Bit 16 is tested last and wins.
    if (bit(r.axisBits, 15) && std::isfinite(r.position)) {
        axis.position.mode = AxisPosition::ByPercent;
        axis.position.percent = std::clamp(r.position, -200.0, 200.0);
    }
    if (bit(r.axisBits, 16) && std::isfinite(r.position)) {
        axis.position.mode = AxisPosition::AtValue;
        axis.position.value = r.position;
    }
    // Each call names the first bit of its own run: 17 to 20 and 21 to 24 for the marks, 25 to 27
    // and 28 to 30 for the grids. The runs must not overlap.
    applyTickMarks(r.axisBits, 17, axis.majorTics);
    applyTickMarks(r.axisBits, 21, axis.minorTics);
    applyGrid(r.axisBits, 25, axis.majorTics);
    applyGrid(r.axisBits, 28, axis.minorTics);
    applyTicks(r, axis);
    applyLabels(r, axis);
    applyBreak(r, axis);
    if (bit(r.labelBits, 11))
        axis.limits.stepUnit = r.intervalUnit;
    if (link)
        applyLink(r, axis, *link, allowCustomLink);

    // Runs after the colours are written, so on a linked axis the major colour replaces a minor
    // colour the script stated. This holds also when the link comes from the template.
    if (axis.linkTickColors)
        axis.minorTickColor = axis.majorTickColor;
    if (axis.linkGridColors)
        axis.minorGridColor = axis.majorGridColor;
    const ABreakInfo &b = axis.breakInfo;
    // postScale is one higher than the matching axis.scale. With postScale 2 and scale 0 the test
    // is 1 != 0, so both post-break tick methods return to automatic, because a spacing chosen for
    // one scale does not carry over to another. Values outside 1 to 4 leave the methods alone.
    if (b.enabled && b.postScale >= 1 && b.postScale <= 4 && b.postScale - 1 != axis.scale) {
        axis.breakInfo.postMajorMethod = ATics::Automatic;
        axis.breakInfo.postMinorMethod = ATics::Automatic;
    }
}

void checkScriptVariables(VariableSettings &v, const SCPVAR &r, bool fitLinkColour, bool dropLinkColour)
{
    const quint32 s = r.setBits;
    // Leaves before the colour links below, so a variable the script does not mention keeps its
    // own fit and drop-line colours even in a linked plot.
    if (s == 0)
        return;
    if (bit(s, 0))
        v.main.fillPattern = r.fillPattern;
    if (bit(s, 1))
        v.main.marker = r.marker;
    if (bit(s, 2))
        v.main.markerCount = r.markerCount;
    if (bit(s, 3))
        v.main.lineColor = r.color;
    if (bit(s, 17))
        v.main.fillColor = r.fillColor;
    if (bit(s, 4))
        v.main.lineStyle = r.lineStyle;
    if (bit(s, 5))
        v.main.lineWidth = r.lineWidth;
    if (bit(s, 6))
        v.main.markerShow = r.markerMode;
    if (bit(s, 7))
        v.main.markerSize = r.markerSize;
    if (bit(s, 8))
        v.fit.lineStyle = r.fitLineStyle;
    if (bit(s, 9))
        v.fit.lineWidth = r.fitLineWidth;
    if (bit(s, 10))
        v.fit.lineColor = r.fitColor;
    if (bit(s, 11))
        v.xDrop.style = r.dropXLineStyle;
    if (bit(s, 12))
        v.xDrop.width = r.dropXLineWidth;
    if (bit(s, 13))
        v.xDrop.color = r.dropXColor;
    if (bit(s, 14))
        v.yDrop.style = r.dropYLineStyle;
    if (bit(s, 15))
        v.yDrop.width = r.dropYLineWidth;
    if (bit(s, 16))
        v.yDrop.color = r.dropYColor;
    // The links come last, so they follow a line colour just set by bit 3 and replace colours set
    // by bits 10, 13 and 16.
    if (dropLinkColour) {
        v.xDrop.color = v.main.lineColor;
        v.yDrop.color = v.main.lineColor;
    }
    if (fitLinkColour)
        v.fit.lineColor = v.main.lineColor;
}

void addScriptCurveFit(Plot *plot, int variable, int kind, double value)
{
    if (!plot)
        return;
    PlotSettings &s = plot->getPlotSettings();
    const double rounded = std::isfinite(value) ? std::round(value) : 0;
    // The script's number is an order only for a polynomial, where 2.6 becomes 3. The other kinds
    // carry the plot's own polynomial order.
    const int order = kind == RegInfo::Polynomial ? int(std::clamp(rounded, -1e9, 1e9)) : s.fitOptions.polynomialOrder;
    RListInfo info(kind, order, 0);
    // The number is divided by 100, so 50 is stored as 0.5; one that is not finite counts as 0.
    if (kind == RegInfo::Weighted)
        info.weightInfo = WeightInfo(std::isfinite(value) ? value / 100.0 : 0, 0.01, 2);

    const PlotSelection &sel = plot->getPlotSelection();
    const bool skipX = plot->hasXVariable();
    const bool bubble = s.plotType == PlotTypes::Bubble;
    // Numbers the plotted variables across all groups, passing over each group's first column when
    // the plot has an X variable and, in a bubble plot, the Y2 columns. With two groups of one X
    // and two Y columns, variable 2 is the third one counted: group 1, column 1.
    int count = 0;
    for (int g = 0; g < sel.groupCount() && count < SCPCurveFits::Count; ++g) {
        for (int k = 0; k < sel.columnCount(g) && count < SCPCurveFits::Count; ++k) {
            if ((k == 0 && skipX) || (bubble && sel.isY2(g, k)))
                continue;
            if (count++ != variable)
                continue;
            DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
            const int column = sel.m_columns[g][k];
            // A window that is gone or a column outside it ends the call with nothing stored.
            if (!window || column < 0 || column >= window->getColumnCount())
                return;
            // For a general fit the number is a column index, cut to a whole number and held to
            // the window's columns: in a window of five, 7.9 becomes 7 and then 4. The check above
            // has proved at least one column, so the clamp's bounds are in order.
            if (RegInfo::isGenFitType(kind)) {
                const double c = std::isfinite(value) ? std::trunc(value) : 0;
                info.weightColumn = int(std::clamp(c, 0.0, double(window->getColumnCount() - 1)));
            }
            // A reference, so the append and the update below change the data window's own list.
            // Replacing a fit of the same kind keeps repeated runs from piling up duplicates.
            QVector<RegInfo> &fits = window->getCurveFitList(column);
            const int index = window->findCurveFitOfType(column, kind, false);
            if (index < 0) {
                RegInfo fit(kind);
                fit.setRListInfo(info);
                fits.append(fit);
            } else {
                fits[index].setRListInfo(info);
            }
            // The fits travel with the window's file.
            window->setWindowChanged(true);
            return;
        }
    }
}

void checkScriptCurveFits(Plot *plot, int variable, const SCPFIT &r, int &fitOption)
{
    if (r.fitBits == 0 && r.generalFits == 0)
        return;
    // Turns the 1 set by checkScriptCmdSettings into 3. This happens as soon as a fit is asked
    // for, even if none can be stored.
    fitOption |= 2;
    struct Requested {
        int bit;
        int kind;
        double value;
    };
    // Pairs each request bit with its fit kind. The row order, not the bit order, is the order in
    // which new fits are appended, so bits 6 and 7 come before 5.
    const Requested kinds[] = {{0, RegInfo::Linear, 0},      {1, RegInfo::Polynomial, double(r.polynomialOrder)},
                               {2, RegInfo::Exponential, 0}, {3, RegInfo::Logarithmic, 0},
                               {4, RegInfo::Power, 0},       {6, RegInfo::Weighted, r.weight},
                               {7, RegInfo::CubicSpline, 0}, {5, RegInfo::Smooth, 0},
                               {8, RegInfo::Interpolate, 0}};
    for (const Requested &k : kinds)
        if (bit(r.fitBits, k.bit))
            addScriptCurveFit(plot, variable, k.kind, k.value);
    const GeneralFitTable *library = plotFitLibrary(plot);
    // Entries that are not valid in the plot window's table are skipped. All the requested general
    // fits share the one generalParam.
    for (int i = 0; i < GeneralFitTable::MaxFits; ++i)
        if ((r.generalFits & IS_FITLIST_GENERAL_N(i)) && library && library->isValidIndex(i))
            addScriptCurveFit(plot, variable, RegInfo::FirstGeneralFit + i, r.generalParam);
}

void checkScriptCmdSettings(Plot *plot, int &fitOption)
{
    // Set before the null check, so the caller gets a defined value even without a plot.
    fitOption = 1;
    if (!plot)
        return;
    PlotSettings &s = plot->getPlotSettings();
    ScriptParserData &d = getScriptParserData();
    // Drops a zoom taken over from the template; it comes back below only if an axis record raises
    // the zoom flag.
    s.zoomed = false;
    const SCPAXIS &x = d.axes.at(0);
    // The defaults have to go in before anything else, or they would wipe out what the script
    // states.
    if (bit(x.labelBits, 25))
        SetAxisOptionsDefaultValues(s.axisOptions);
    if (bit(d.variables.flags, 5))
        SetVariableSettingsDefaults(s.variables, s.generalOptions.defaultMarkerSize);
    if (d.bubbleFlags & 1)
        s.generalOptions.bubbleSizeByArea = short(std::clamp(d.bubbleScaleType, 0, 1));
    // Held to 3 to 300, so 400 becomes 300 and 1 becomes 3.
    if (d.bubbleFlags & 2)
        s.generalOptions.maxBubbleSize = short(std::clamp(d.maxBubbleSize, 3, 300));
    applyHistogram(d, s.generalOptions);
    applyPlotWide(x, s);

    AxisOptions &a = s.axisOptions;
    const int type = s.plotType;
    bool zoom = false;
    checkScriptAxis(d.axes.at(0), a.x, nullptr, false, zoom);
    checkScriptAxis(d.axes.at(1), a.y, nullptr, false, zoom);
    checkScriptAxis(d.axes.at(2), a.y2, hasY2Link(type) ? &a.y2Link : nullptr, type != PlotTypes::Polar, zoom);
    checkScriptAxis(d.axes.at(3), a.x2, hasX2Link(type) ? &a.x2Link : nullptr, allowsCustomX2Link(s), zoom);
    // Waits for all four axes, so that the stored zoom holds their final limits.
    if (zoom) {
        s.zoomed = true;
        s.zoomLimits = a.getAxisLimits();
    }

    const quint32 flags = d.variables.flags;
    // Both links are settled before the variables, which receive them as arguments. The bit that
    // turns a link off is tested last and wins.
    if (bit(flags, 0))
        s.linkFitColor = true;
    if (bit(flags, 1))
        s.linkFitColor = false;
    if (bit(flags, 2))
        s.linkDropColor = true;
    if (bit(flags, 3))
        s.linkDropColor = false;
    // Stops at the shorter of the two lists, so records beyond the plot's variables are ignored.
    const int variables = std::min<int>(SCPVariables::Count, s.variables.size());
    for (int i = 0; i < variables; ++i)
        checkScriptVariables(s.variables[i], d.variables.vars.at(i), s.linkFitColor, s.linkDropColor);
    for (int i = 0; i < SCPCurveFits::Count && i < d.curveFits.fits.size(); ++i)
        checkScriptCurveFits(plot, i, d.curveFits.fits.at(i), fitOption);
}

void checkScriptTitles(Plot *plot)
{
    if (!plot)
        return;
    const ScriptParserData &d = getScriptParserData();
    // Title label ids of X, Y, Y2 and X2.
    static const short ids[] = {125, 126, 127, 124};
    for (int i = 0; i < 4; ++i) {
        const SCPAXIS &r = d.axes.at(i);
        if (!bit(r.axisBits, 6))
            continue;
        // A plot without this title label gives a negative index and is passed over. An axis whose
        // bit 6 is clear keeps the title it has.
        const int label = plot->findLblById(0, ids[i]);
        if (label >= 0)
            plot->replaceLabel(label, r.title);
    }
}
