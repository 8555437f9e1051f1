/*
 * Fills a new style, or one part of it, with its starting values. SetDefaultPlotSettings runs the
 * whole chain, from general options through labels, error bars and arrowheads to variables and
 * axes, and writes straight into the object it is given. Variable n takes its colour, marker, fill
 * and line style from short repeating cycles, and its error bars use the same colour cycle. Font
 * families, the currency symbol and the percent sign come from the running application; without
 * one those texts are empty and the numeric defaults are unchanged.
 */
#include "plot/settings/DefaultPlotSettings.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "plot/settings/PlotSettings.h"

#include <QtGlobal>

namespace
{

QString defaultFontFamily(DefaultFonts::Entry entry)
{
    const MPApplication *app = MPApplication::instance();
    // The instance is tested before GetDefaultFonts is called, so defaults can be built without an
    // application too.
    return app ? GetDefaultFonts().font(entry).family() : QString();
}

// The currency character and the percent sign that number formats put
// around a value.
QString defaultPrefix()
{
    MPApplication *app = MPApplication::instance();
    return app ? QString(GetNumberSettings().currencySymbol) : QString();
}

QString defaultSuffix()
{
    const MPApplication *app = MPApplication::instance();
    return app ? GetMiscString(MiscStrings::Misc43) : QString();
}

// Callers vary only the digits and options: axes pass 4 and 0, value labels 3 and 0, fit labels 5
// and LowerE.
void setLabelFormat(LabelFormat &f, short digits, short options)
{
    f.notation = 2;
    f.dateFormat = 0;
    f.timeFormat = 0;
    f.digits = digits;
    f.flags = 0;
    f.options = options;
    f.prefix = defaultPrefix();
    f.suffix = defaultSuffix();
}

// Both sides start as linked 5 percent errors with no data column (-1). The fixed value and the
// deviation count are filled too, so they hold usable numbers when the kind is switched.
void setErrOptions(ErrOptions &o, short color)
{
    o.percent = 5.0;
    o.fixedValue = 1.0;
    o.stdDevCount = 1.0;
    o.upperType = o.lowerType = ErrOptions::Percent;
    o.upperColumn = o.lowerColumn = -1;
    o.flags = ErrOptions::Linked;
    o.color = color;
    o.lineWidth = 0;
}

void setGeneralOptions(GeneralPlotOptions &g)
{
    // A fresh object first, so that fields not listed below return to their initial values even
    // when an existing style is being reset.
    g = GeneralPlotOptions();
    g.backgroundColor = -1;
    g.interiorColor = -1;
    g.defaultMarkerSize = 12;
    g.lineThickness = 100;
    g.markerThickness = 100;
    g.errorBarLength = 2;
    g.missingDataBreaks = false;
    g.columnOffset = 20;
    g.summaryStatistic = 0;
    g.drawColumnFrame = true;
    g.adjustLogBaseline = false;
    g.blackColumnFrame = true;
    g.histogramOptions.bits = HistogramOptions::ByNumber | HistogramOptions::ReferenceIsEdge;
    g.fixedBinCount = 20;
    g.binCount = 20;
    g.binSize = 1.0;
    g.binReference = 0;
    g.binsAddedToMax = 0;
    g.binsSubtractedFromMin = 0;
    g.drawPieFrame = true;
    g.showPieValues = false;
    g.polarClockwise = 0;
    g.polarCircleGrid = 1;
    g.polarThetaR = 1;
    g.polarReferenceAngle = 0;
    g.probabilityScale = 1;
    g.stepStyle = 0;
    g.dotOffset = 10;
    g.dotScatterOverlapping = true;
    g.dotScatterDuplicates = true;
    g.dotDuplicatesAsLine = false;
    g.dotShowMean = true;
    g.dotShowMedian = false;
    g.maxBubbleSize = 80;
    g.bubbleSizeByArea = 0;
    g.function.xMin = 1;
    g.function.xMax = 10;
    g.function.points = 200;
    g.function.reserved = 0;
    g.function.degrees = 0;
    g.function.function = QString();
}

} // namespace

// For n from 0 up the fills run 0 to 21 and start again, so 22 gives 0.
int getDefaultFill(int n)
{
    return n % 22;
}

int getDefaultLinePattern(int n)
{
    // Dash style 8 draws no line, so the cycle steps over it.
    const int r = n % 10;
    // Remainders 8 and 9 move up by one: n = 18 gives style 9, n = 19 gives 10, and n = 20 is back
    // at 0.
    return (r == 8 || r == 9) ? r + 1 : r;
}

int getDefaultColor(int n)
{
    static const int cycle[20] = {55, 15, 64, 71, 39, 11, 48, 53, 13, 69, 37, 51, 67, 32, 56, 35, 31, 9, 57, 63};
    const int r = n % 20;
    // A negative n can leave a remainder of -19 to -1, which would index before the table, so
    // those get 71. n = -20 leaves 0 and gives 55.
    return r < 0 ? 71 : cycle[r];
}

int getDefaultMarker(int n)
{
    // Menu positions 12 and 15 are never defaults.
    int k = n % 33;
    // The order of the two steps matters, because the second tests a value the first may have
    // raised: 12 becomes 13, 13 becomes 14, and 14 becomes 15 and then 16. The highest remainder,
    // 32, ends at position 34.
    if (k > 11)
        ++k;
    if (k > 14)
        ++k;
    // Negative remainders all fall back to the first menu position.
    if (k < 0)
        k = 0;
    // The cycle counts menu positions, not ids: n = 10 is position 10, which holds marker 22.
    return mapPositionToMarker(k);
}

// The menu follows the id order except for markers 20 to 23, which sit at positions 22, 59, 10 and
// 21; the ids between them shift by one to make room. mapMarkerToPosition reverses this for 0 to
// 59, so a change in one table needs the matching change in the other.
int mapPositionToMarker(int p)
{
    p = qBound(0, p, 60);
    if (p <= 9)
        return p;
    if (p == 10)
        return 22;
    if (p <= 20)
        return p - 1;
    if (p == 21)
        return 23;
    if (p == 22)
        return 20;
    if (p <= 58)
        return p + 1;
    if (p == 59)
        return 21;
    // Only position 60 arrives here, which is also where larger inputs are clamped; it shares
    // marker 0 with position 0.
    return 0;
}

int mapMarkerToPosition(int m)
{
    m = qBound(0, m, 60);
    if (m < 10)
        return m;
    if (m <= 19)
        return m + 1;
    switch (m) {
    case 20: return 22;
    case 21: return 59;
    case 22: return 10;
    case 23: return 21;
    // Ids from 24 up, the reverse of p + 1 above: 24 gives 23 and 59 gives 58.
    default: return m - 1;
    }
}

void SetVariableSettingsDefaults(QVector<VariableSettings> &variables, int markerSize)
{
    variables.resize(PlotSettings::VariableSlots);
    // A plain cast would wrap a large size, turning 40000 into -25536; clamping keeps it at 32767.
    const short size = short(qBound(-32768, markerSize, 32767));
    for (int n = 0; n < variables.size(); ++n) {
        VariableSettings &v = variables[n];
        const short color = short(getDefaultColor(n));
        VSettings &m = v.main;
        m.fillPattern = short(getDefaultFill(n));
        m.marker = short(getDefaultMarker(n));
        m.lineColor = m.fillColor = color;
        m.lineStyle = short(getDefaultLinePattern(n));
        m.lineWidth = 0;
        m.markerShow = 2;
        m.markerSize = size;
        m.markerCount = 5;
        // The fit settings start as a copy of the main ones, so main must be complete by this
        // point. Only the marker display and count differ afterwards.
        v.fit = m;
        v.fit.markerShow = 1;
        v.fit.markerCount = 0;
        for (DropSettings *drop : {&v.xDrop, &v.yDrop}) {
            // Style 8 draws no line, so drop lines stay hidden until another style is set, but
            // they already carry the variable's colour.
            drop->style = 8;
            drop->width = 0;
            drop->color = color;
        }
    }
}

// The index affects nothing but the major grid; all four axes otherwise start alike.
void SetAxisDefaultValues(Axis &axis, int axisIndex)
{
    axis.scale = Axis::Linear;
    axis.labelPlacement = Axis::AutomaticLabels;
    axis.labelEveryN = 1;
    axis.flags = 0;
    axis.reversed = false;
    axis.axisColor = axis.majorTickColor = axis.minorTickColor = axis.majorGridColor = axis.minorGridColor = 1;
    axis.linkTickColors = axis.linkGridColors = true;
    axis.position.reset();

    ATics &major = axis.majorTics;
    major.inside = true;
    major.outside = false;
    // The second axes draw no grid of their own.
    major.gridKind = (axisIndex == 2 || axisIndex == 3) ? ATics::NoGrid : ATics::GrayGrid;
    major.spacingMethod = ATics::Automatic;
    major.intervalCount = 6;
    major.step = 1.0;
    ATics &minor = axis.minorTics;
    minor.inside = minor.outside = false;
    minor.gridKind = ATics::NoGrid;
    minor.spacingMethod = ATics::Automatic;
    minor.intervalCount = 6;
    minor.step = 1.0;

    // The limits, adjusted limits and step agree with each other: one major interval of 1.0 spans
    // 0 to 1 from the anchor 0.
    ALimits &l = axis.limits;
    l.min = 0;
    l.max = 1;
    l.adjustedMin = 0;
    l.adjustedMax = 1;
    l.majorStep = 1.0;
    l.anchor = 0;
    l.majorIntervals = 1;
    l.stepUnit = 0;
    l.options = 0;
    l.autoAnchor = true;

    ABreakInfo &b = axis.breakInfo;
    b = ABreakInfo();
    b.postMajorMethod = 1;
    b.postMinorMethod = 1;
    b.gapWidth = 20;
    b.capLength = 10;
    b.postMajorStep = 1;
    b.postMajorIntervals = 1;
    b.postMinorIntervals = 1;
    b.postAdjustedMin = 1;

    setLabelFormat(axis.labelFormat, 4, 0);
}

void SetAxisOptionsDefaultValues(AxisOptions &o)
{
    SetAxisDefaultValues(o.x, 0);
    SetAxisDefaultValues(o.y, 1);
    // X2 has index 3 and Y2 has index 2, the reverse of the order in which they are filled here.
    SetAxisDefaultValues(o.x2, 3);
    SetAxisDefaultValues(o.y2, 2);
    for (ALink *link : {&o.x2Link, &o.y2Link}) {
        link->type = ALink::TicksOnly;
        link->linearA = 0;
        link->powerA = 1;
        link->linearB = 1;
        link->powerB = 1;
    }
    o.majorTickInside = o.majorTickOutside = 6;
    o.minorTickInside = o.minorTickOutside = 3;
    o.axisThickness = o.gridThickness = o.tickThickness = 100;
    o.swapAxes = o.lastSwap = false;
}

LAttributes getDefaultLAttributes(int kind)
{
    LAttributes a;
    a.family = defaultFontFamily(DefaultFonts::General);
    a.rotation = 0;
    a.color = 7;
    // Only the stored copy is clamped to the range of a short; the switch below tests the full
    // value.
    a.kind = short(qBound(-32768, kind, 32767));
    a.size = 9;
    a.justification = LAttributes::Left;
    a.style = 0;
    a.opaque = false;
    // Cases change just what differs from the common values above. A kind without a case keeps
    // plain, left-justified text of size 9.
    switch (kind) {
    case PlotSettings::YTickLabel:
    case PlotSettings::Y2LegendLabel: a.justification = LAttributes::Right; break;
    case PlotSettings::XTickLabel:
    case PlotSettings::FitEquationLabel: a.justification = LAttributes::Centred; break;
    case PlotSettings::TitleLabel:
        a.size = 12;
        a.justification = LAttributes::Centred;
        a.style = LAttributes::Bold;
        break;
    case PlotSettings::ValueLabel: a.opaque = true; break;
    default: break;
    }
    return a;
}

LabelOptions getDefaultLabelOptions()
{
    LabelOptions options;
    options.linkTextToVariableColor = true;
    options.superscriptOffset = 0.44;
    options.subscriptOffset = 0.44;
    options.subSuperSize = 0.7;
    // Plot text switches to the alternate font of the default fonts.
    options.alternateFont = defaultFontFamily(DefaultFonts::Alternate);
    return options;
}

// The bars are off in both directions but take the variable's own default colour, so they match
// its markers and lines once switched on.
EBar getDefaultEBar(int variable)
{
    EBar bar;
    bar.xOn = bar.yOn = false;
    bar.dataWindowId = -1;
    const short color = short(getDefaultColor(variable));
    setErrOptions(bar.x, color);
    setErrOptions(bar.y, color);
    return bar;
}

void SetDefaultPlotSettings(PlotSettings &s)
{
    setGeneralOptions(s.generalOptions);
    setLabelFormat(s.valueLabelFormat, 3, 0);
    setLabelFormat(s.fitLabelFormat, 5, LabelFormat::LowerE);
    s.labelOptions = getDefaultLabelOptions();
    // The position in this list is the label kind, so the loop index doubles as the argument.
    s.labelAttributes.resize(PlotSettings::LabelKinds);
    for (int k = 0; k < PlotSettings::LabelKinds; ++k)
        s.labelAttributes[k] = getDefaultLAttributes(k);
    QVector<EBar> bars;
    bars.reserve(PlotSettings::VariableSlots);
    for (int n = 0; n < PlotSettings::VariableSlots; ++n)
        bars.append(getDefaultEBar(n));
    s.errorBars = bars;
    s.pieInfo.clear();
    s.zoomed = false;
    s.zoomLimits = Limits();
    s.fitOptions = CFitOptions(100, 0, 666, 2);
    s.frameAttributes.fillPattern = 8;
    s.frameAttributes.penPattern = 1;
    s.frameAttributes.foreColor = 7;
    s.frameAttributes.backColor = 0;
    s.frameAttributes.lineThickness = 0;
    s.frameAttributes.lineStyle = 0;
    s.arrowHeads.resize(ArrowHead::StyleCount);
    for (int k = 0; k < ArrowHead::StyleCount; ++k)
        s.arrowHeads[k].init(short(k));
    // Reads the marker size that setGeneralOptions stored, 12, so that call has to come first.
    SetVariableSettingsDefaults(s.variables, s.generalOptions.defaultMarkerSize);
    SetAxisOptionsDefaultValues(s.axisOptions);
    s.plotType = 0;
    s.spareValue = 25;
    s.buildFlagA = s.linkFitColor = s.linkDropColor = s.importFlag = false;
    s.displayLegend = s.displayTitle = false;
    s.displayFitEquation = true;
    s.addValues = false;
    s.overlayMarkers = false;
    s.catInfo.duplicateMode = CatInfo::EachOccurrence;
}
