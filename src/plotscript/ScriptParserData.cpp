/*
 * Collects what the statements of a script set, in one process-wide record, with a second record
 * for the parser's own progress. A typical setter clamps its value, stores it and raises a bit
 * saying it was given, which keeps a given value apart from a default. Yes/no options often use a
 * pair of bits, one for yes and one for no, with neither set while the option is unmentioned.
 * SetUpScript clears the plot settings first, since the setters only change what they are given.
 * Variable and fit setters act on one number or on the range left by SetScriptSetRangeValues.
 */
#include "plotscript/ScriptParserData.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "core/AutoType.h"
#include "core/DateTimeValues.h"
#include "core/ValueLists.h"
#include "shell/WindowLookup.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/LabelFormat.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "widgets/pickers/LinePickers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

ScriptParserData &globalData()
{
    // Built on the first call and kept until the program ends, so references handed out stay
    // valid.
    static ScriptParserData data;
    return data;
}

SCPAXIS &axisRecord(int axis)
{
    // An axis number out of range lands on the nearest record: -1 gives axis 0 and 7 gives axis 3.
    return globalData().axes[std::clamp(axis, 0, 3)];
}

int variableIndex(int n)
{
    // Scripts count variables from 1 and the arrays from 0; 0 or a negative number is taken as the
    // first.
    return std::clamp(n, 1, int(SCPVariables::Count)) - 1;
}

// Replaces the bits of mask by bit.
void replaceBits(quint32 &word, quint32 mask, quint32 bit)
{
    word = (word & ~mask) | bit;
}

quint32 bitOf(int n)
{
    return 1u << n;
}

// These tables are indexed by the script's choice number less 1, so marker size choice 5 gives 6.
const qint16 markerSizes[] = {0, 1, 2, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
const qint16 fixedMarkerCounts[] = {2, 3, 4, 5, 6, 10, 15, 20, 30, 50};
const qint16 markerPercentages[] = {5, 10, 20, 50, 100, 200, 300, 500, 1000, 2000, 3000, 5000};
const qint16 markerSteps[] = {2, 3, 4, 5, 10, 20, 30, 50, 100, 200, 500, 1000};

qint16 lineStyleOf(int value)
{
    return qint16(LineStyleCombo::mapIndexToStyle(std::clamp(value, 1, 11) - 1));
}

} // namespace

int scriptInt(double value)
{
    // NaN fails every comparison and would reach the cast, which is undefined for it and for
    // values beyond int; hence this test and the two limits.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

qint16 scriptShort(double value)
{
    if (std::isnan(value))
        return 0;
    // Drops the fraction towards zero and holds at the limits: -2.9 gives -2 and 40000 gives
    // 32767.
    return qint16(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

qint16 scriptColor(int color)
{
    // Shifts the range -7 to 64 to 0 to 71, so color 1 is stored as 8 and 100 as 71.
    return qint16(std::clamp(color, -7, 64) + 7);
}

qint16 scriptLineWidth(int width)
{
    // Widths 1 to 10 are stored as 0 to 9.
    return qint16(std::clamp(width, 1, 10) - 1);
}

ABreakInfo SCPAXIS::defaultBreak()
{
    // A script may set only some parts of a break; the others keep these values. The tick methods
    // and interval counts match what kind 1 of parts 7 and 8 sets in SetScriptAxisBreakPart.
    ABreakInfo info;
    info.postMajorMethod = 1;
    info.postMinorMethod = 1;
    info.gapWidth = 20;
    info.capLength = 10;
    info.postMajorStep = 1;
    info.postMajorIntervals = 1;
    info.postMinorIntervals = 1;
    info.postAdjustedMin = 1;
    return info;
}

void SCPVariables::resetToDefaults()
{
    flags = 0;
    fixedMarkerCount = 0;
    // Filling with a size also sets the length to Count, the upper bound variableIndex relies on.
    vars.fill(SCPVAR(), Count);
}

void SCPCurveFits::resetToDefaults()
{
    counter = 0;
    fits.fill(SCPFIT(), Count);
}

void ScriptParserData::resetPlotScript()
{
    scriptData.resetDefaults();
    // Set after the general reset, which would otherwise have the last word on the type.
    scriptData.templatePlotType = 1;
}

void ScriptParserData::resetAxisVarFits()
{
    for (SCPAXIS &axis : axes)
        axis.resetToDefaults();
    variables.resetToDefaults();
    curveFits.resetToDefaults();
    // With the flags at 0 the bin values below count as not given; they are only starting values.
    bubbleFlags = 0;
    histogramFlags = 0;
    binCount = 20;
    binSize = 1.0;
    binRefValue = 0;
    binsAdded = 0;
    binsSubtracted = 0;
}

ScriptParserData &getScriptParserData()
{
    return globalData();
}

void setScriptParserData(const ScriptParserData &data)
{
    // Assigns into the existing record, so references from getScriptParserData now see the new
    // content. The parser state is a separate object and is not touched.
    globalData() = data;
}

ScriptParserState &scriptParserState()
{
    static ScriptParserState state;
    return state;
}

void SetScriptAxisLimit(int axis, bool given, double minimum, double maximum)
{
    SCPAXIS &a = axisRecord(axis);
    if (given) {
        // The two lowest bits hold 1 for given limits and 2 for the other case; 0 means no
        // statement has come. In the other case the stored limits stay as they were.
        replaceBits(a.axisBits, 3, 1);
        a.minimum = minimum;
        a.maximum = maximum;
    } else {
        replaceBits(a.axisBits, 3, 2);
    }
}

void SetScriptAxisLimitPart(int axis, int part, bool automatic, double value)
{
    SCPAXIS &a = axisRecord(axis);
    // Each part has its automatic bit and, one above it, its value bit.
    int autoBit = 0;
    double *target = nullptr;
    switch (part) {
    case 0: autoBit = 5; target = &a.maximum; break;
    case 1: autoBit = 7; target = &a.minimum; break;
    case 2: autoBit = 9; target = &a.anchor; break;
    default: return;
    }
    // A value for part 1 clears bits 7 and 8 and then sets 8; an automatic one sets 7 and leaves
    // the old number in place. Unknown parts have returned before target is used.
    replaceBits(a.tickBits, bitOf(autoBit) | bitOf(autoBit + 1), automatic ? bitOf(autoBit) : bitOf(autoBit + 1));
    if (!automatic)
        *target = value;
}

void SetScriptAxisType(int axis, int type)
{
    SCPAXIS &a = axisRecord(axis);
    a.axisBits |= bitOf(2);
    a.axisType = qint16(type);
}

void SetScriptAxisReverse(int axis, int yes)
{
    // Bit 8 says yes and bit 9 says no, so an explicit no differs from no statement at all.
    replaceBits(axisRecord(axis).axisBits, bitOf(8) | bitOf(9), yes ? bitOf(8) : bitOf(9));
}

void SetScriptAxisDisplay(int axis, int yes)
{
    replaceBits(axisRecord(axis).axisBits, bitOf(10) | bitOf(11), yes ? bitOf(10) : bitOf(11));
}

void SetScriptAxisExchange(int yes)
{
    // The exchange concerns the axes together, so it is kept in record 0.
    replaceBits(axisRecord(0).axisBits, bitOf(12) | bitOf(13), yes ? bitOf(12) : bitOf(13));
}

void SetScriptAxisPosition(int axis, int kind, double value)
{
    // Kinds 0 to 2 raise bits 14 to 16 and share one position field; other kinds would touch bits
    // that belong to other options.
    if (kind < 0 || kind > 2)
        return;
    SCPAXIS &a = axisRecord(axis);
    a.axisBits |= bitOf(14 + kind);
    a.position = value;
}

void SetScriptAxisTickGrid(int axis, int minor, int part, int kind, double value, QString *text)
{
    SCPAXIS &a = axisRecord(axis);
    switch (part) {
    case 0:
        // Major kinds 1 to 4 raise bits 17 to 20 and minor ones 21 to 24, so minor kind 3 raises
        // bit 23.
        if (kind >= 1 && kind <= 4)
            a.axisBits |= bitOf((minor ? 21 : 17) + kind - 1);
        break;
    case 1:
        // Major kinds 1 to 3 raise bits 25 to 27 and minor ones 28 to 30.
        if (kind >= 1 && kind <= 3)
            a.axisBits |= bitOf((minor ? 28 : 25) + kind - 1);
        break;
    case 2:
        if (kind == 1) {
            a.tickBits |= bitOf(minor ? 3 : 0);
        } else if (kind == 2) {
            // Kind 2 is a whole number for both tick sorts, so 4.7 is stored as 4. The major one
            // shares its field with the interval of kind 3; the bit tells them apart.
            a.tickBits |= bitOf(minor ? 4 : 1);
            (minor ? a.minorCount : a.majorValue) = scriptShort(value);
        } else if (kind == 3 && !minor) {
            // An interval may come as text or as a number, and only major ticks have one.
            a.tickBits |= bitOf(2);
            if (text) {
                short unit = a.intervalUnit;
                double interval = 0;
                // True means the text was read as a count with a date unit, so the unit is stored
                // and bit 11 says so. On false the interval is a relative time; it is still used,
                // but without a unit.
                if (TimeIntervalStrToNum(*text, interval, unit)) {
                    a.labelBits |= bitOf(11);
                    a.intervalUnit = unit;
                }
                a.majorValue = interval;
            } else {
                a.majorValue = value;
            }
        }
        break;
    case 3:
        if (minor) {
            // A minor tick color of its own replaces the link to the major color: bit 16 goes on
            // and bit 15, set by SetScriptAxisTickColorLink, goes off.
            a.tickBits |= bitOf(12) | bitOf(16);
            a.tickBits &= ~bitOf(15);
            a.minorTickColor = scriptColor(scriptInt(value));
        } else {
            a.tickBits |= bitOf(11);
            a.majorTickColor = scriptColor(scriptInt(value));
        }
        break;
    case 4:
        if (minor) {
            // The same exchange for the grid, with bit 18 for an own color and bit 17 for the
            // link.
            a.tickBits |= bitOf(14) | bitOf(18);
            a.tickBits &= ~bitOf(17);
            a.minorGridColor = scriptColor(scriptInt(value));
        } else {
            a.tickBits |= bitOf(13);
            a.majorGridColor = scriptColor(scriptInt(value));
        }
        break;
    default: break;
    }
}

void SetScriptAxisTickColorLink(int axis)
{
    // Linking clears the own-color bit 16 but leaves the stored minor color as it is.
    replaceBits(axisRecord(axis).tickBits, bitOf(15) | bitOf(16), bitOf(15));
}

void SetScriptAxisGridColorLink(int axis)
{
    replaceBits(axisRecord(axis).tickBits, bitOf(17) | bitOf(18), bitOf(17));
}

void SetScriptAxisColor(int axis, int color)
{
    SCPAXIS &a = axisRecord(axis);
    a.tickBits |= bitOf(19);
    a.axisColor = scriptColor(color);
}

void SetScriptAxisTitle(int axis, const QString &title)
{
    SCPAXIS &a = axisRecord(axis);
    a.axisBits |= bitOf(6);
    a.title = title;
}

void SetScriptAxisLabelPart(int axis, int part, int kind, int value, QString *text)
{
    SCPAXIS &a = axisRecord(axis);
    // Any kind other than 0 means yes for the paired options in parts 4 to 8.
    const quint32 pairFirst = kind != 0 ? 1 : 0;
    switch (part) {
    case 0:
        if (kind == 1) {
            a.tickBits |= bitOf(20);
        } else if (kind == 2) {
            a.tickBits |= bitOf(21);
            // At least 1, as a step of 0 would name no label.
            a.labelEveryNth = qint16(std::clamp(value, 1, 32767));
        } else if (kind == 3) {
            a.tickBits |= bitOf(22);
        }
        break;
    case 1:
        if (kind < 1 || kind > 4)
            break;
        a.tickBits |= bitOf(23 + kind - 1);
        // Kinds 2 and 3 accept 0 digits while 1 and 4 need at least 1, so a value of 0 with kind 1
        // becomes 1. Parts 3 and 11 write the same field with their own ranges, so the last
        // statement wins.
        a.labelDigits = qint16(std::clamp(value, kind == 2 || kind == 3 ? 0 : 1, 16));
        break;
    case 2:
        a.tickBits |= bitOf(27);
        // Script choices count from 1 and the stored ones from 0; the date and time formats below
        // do the same.
        a.labelNotation = qint16(std::clamp(kind, 1, 5) - 1);
        break;
    case 3:
        a.labelBits |= bitOf(8);
        a.dateFormat = qint16(std::clamp(kind, 1, 14) - 1);
        a.labelDigits = qint16(std::clamp(value, 1, 4));
        break;
    case 4: replaceBits(a.tickBits, bitOf(28) | bitOf(29), pairFirst ? bitOf(28) : bitOf(29)); break;
    case 5: replaceBits(a.tickBits, bitOf(30) | bitOf(31), pairFirst ? bitOf(30) : bitOf(31)); break;
    case 6:
    case 7:
    case 8: {
        // Parts 6, 7 and 8 use the bit pairs starting at 0, 2 and 4: part 7 with yes sets bit 2
        // and clears bit 3.
        const int low = (part - 6) * 2;
        replaceBits(a.labelBits, bitOf(low) | bitOf(low + 1), pairFirst ? bitOf(low) : bitOf(low + 1));
        break;
    }
    case 9:
        // Giving a prefix also answers yes to the option of part 6, and bit 6 records that a text
        // came, even an empty one. The suffix does the same with part 7's pair and bit 7.
        replaceBits(a.labelBits, bitOf(0) | bitOf(1), bitOf(0));
        a.labelBits |= bitOf(6);
        a.labelPrefix = text ? *text : QString();
        break;
    case 10:
        replaceBits(a.labelBits, bitOf(2) | bitOf(3), bitOf(2));
        a.labelBits |= bitOf(7);
        a.labelSuffix = text ? *text : QString();
        break;
    case 11:
        a.labelBits |= bitOf(9);
        a.timeFormat = qint16(std::clamp(kind, 1, 10) - 1);
        a.labelDigits = qint16(std::clamp(value, 0, 16));
        break;
    default: break;
    }
}

void SetScriptAxisBreakPart(int axis, int part, double a, double b, QString *text)
{
    SCPAXIS &r = axisRecord(axis);
    ABreakInfo &info = r.breakInfo;
    switch (part) {
    case 0:
        // The value is cut to a whole number first, so 0.5 counts as off. Bit 10 mirrors the
        // switch in both directions.
        info.enabled = scriptShort(a) != 0;
        if (info.enabled)
            r.labelBits |= bitOf(10);
        else
            r.labelBits &= ~bitOf(10);
        break;
    case 1:
        info.omitFrom = a;
        info.omitTo = b;
        break;
    // std::clamp lets NaN through, so it is turned into 0 beforehand here and in the two lengths
    // below.
    case 2: info.position = std::isnan(a) ? 0 : std::clamp(a, 0.0, 100.0); break;
    case 3: info.gapWidth = std::trunc(std::isnan(a) ? 0 : std::clamp(a, 0.0, 400.0)); break;
    // The lowest short less 1 would be -32769 and wrap to a positive style when narrowed; the
    // maximum stops it at -32768.
    case 4: info.gapStyle = qint16(std::max(scriptShort(a) - 1, -32768)); break;
    case 5: info.capLength = std::trunc(std::isnan(a) ? 0 : std::clamp(a, 0.0, 400.0)); break;
    case 6: info.postScale = scriptShort(a); break;
    case 7: {
        const int kind = scriptInt(a);
        // The script's kinds and the stored methods are numbered differently: kind 3 is method 2
        // with a step, kind 2 is method 0 with an interval count, and kind 1 is method 1. Other
        // kinds change nothing.
        if (kind == 3) {
            info.postMajorMethod = 2;
            if (text) {
                short unit = info.postStepUnit;
                double interval = 0;
                // The unit is stored only for a date interval. A relative time leaves the earlier
                // unit in place but still sets the step.
                if (TimeIntervalStrToNum(*text, interval, unit))
                    info.postStepUnit = unit;
                info.postMajorStep = interval;
            } else {
                info.postMajorStep = b;
            }
        } else if (kind == 2) {
            info.postMajorMethod = 0;
            // Keeps a count of 0 or less from giving no interval at all.
            info.postMajorIntervals = std::max(b, 1.0);
        } else if (kind == 1) {
            info.postMajorMethod = 1;
            info.postMajorIntervals = 1;
        }
        break;
    }
    case 8:
        // Any kind other than 1 is taken as an interval count in b.
        if (scriptInt(a) == 1) {
            info.postMinorMethod = 1;
            info.postMinorIntervals = 1;
        } else {
            info.postMinorMethod = 0;
            info.postMinorIntervals = std::max(b, 1.0);
        }
        break;
    default: break;
    }
}

void SetScriptAllParts(int part, int value)
{
    // Must come before the bit at the end, which is raised for each part that gets through.
    if (part < 1 || part > 9)
        return;
    SCPAXIS &a = axisRecord(0);
    const qint16 length = qint16(std::clamp(value, -32768, 32767));
    switch (part) {
    // -1 is kept as a value of its own; scriptColor would turn it into 6, the same as an ordinary
    // color.
    case 1: a.interiorColor = value == -1 ? -1 : scriptColor(value); break;
    case 2: a.backgroundColor = value == -1 ? -1 : scriptColor(value); break;
    case 3: a.majorInsideLength = length; break;
    case 4: a.majorOutsideLength = length; break;
    case 5: a.minorInsideLength = length; break;
    case 6: a.minorOutsideLength = length; break;
    // The script's width is first brought to 0 to 9 and then mapped to the stored scale.
    case 7: a.tickThickness = qint16(mapLineWidthToScale(scriptLineWidth(value))); break;
    case 8: a.gridThickness = qint16(mapLineWidthToScale(scriptLineWidth(value))); break;
    case 9: a.axisThickness = qint16(mapLineWidthToScale(scriptLineWidth(value))); break;
    default: break;
    }
    // Parts 1 to 9 use bits 12 to 20, which ends just below the link bits of SetScriptAxisLink.
    a.labelBits |= bitOf(12 + part - 1);
}

void SetScriptAxisLink(int axis, int kind, double a, double b)
{
    // Only these two axes take a link; a call for another axis is ignored.
    if (axis != 2 && axis != 3)
        return;
    SCPAXIS &r = axisRecord(axis);
    const quint32 links = bitOf(21) | bitOf(22) | bitOf(23) | bitOf(24);
    // The old link goes first, so at most one of the four bits is set afterwards. A kind other
    // than 1 or 2 therefore just removes the link.
    r.labelBits &= ~links;
    if (kind == 2) {
        r.labelBits |= bitOf(24);
        r.linkFrom = a;
        r.linkTo = b;
    } else if (kind == 1) {
        const int which = scriptInt(a);
        // The choices 0, 1 and 2 raise bits 21, 22 and 23; anything else leaves the axis unlinked.
        if (which >= 0 && which <= 2)
            r.labelBits |= bitOf(21 + which);
    }
}

void SetScriptVariableUserFixedMarkerNum(int n)
{
    SCPVariables &v = globalData().variables;
    v.flags |= bitOf(4);
    v.fixedMarkerCount = qint16(std::clamp(n, 1, 32767));
}

void SetScriptLinkPlotVarColor(int yes)
{
    // Bits 0 and 1 are the yes and no of this option; the drop line option below uses bits 2 and
    // 3, hence its 4 and 8.
    replaceBits(globalData().variables.flags, 3, yes ? 1 : 2);
}

void SetScriptLinkDropLineVarColor(int yes)
{
    replaceBits(globalData().variables.flags, 12, yes ? 4 : 8);
}

namespace {

// Calls set for every variable of the active range when n is -1, else for n.
template <typename Set>
void forVariables(int n, Set set)
{
    // -1 is what SetScriptSetRangeValues returns for a real range, so its result can be passed
    // straight on as n.
    if (n != -1) {
        set(n);
        return;
    }
    const ScriptParserState &state = scriptParserState();
    // With no range stored there is nothing to act on, and the call has no effect.
    if (state.rangeFirst == -1 || state.rangeLast == -1 || state.rangeFirst > state.rangeLast)
        return;
    for (int i = state.rangeFirst; i <= state.rangeLast; ++i)
        set(i);
}

} // namespace

void SetScriptVariablePart(int n, int part, int value)
{
    forVariables(n, [&](int i) { SetScriptVariablePartLocal(i, part, value); });
}

void SetScriptVariablePartLocal(int n, int part, int value)
{
    if (part < 1 || part > 23)
        return;
    SCPVAR &v = globalData().variables.vars[variableIndex(n)];
    // Stays -1 for parts 8 to 13, whose bits are raised together after the switch.
    int bit = -1;
    switch (part) {
    case 1:
        // The marker list is short: any number beyond it is as good as its end.
        v.marker = qint16(mapPositionToMarker(std::clamp(value, -1000, 1000) - 1));
        bit = 1;
        break;
    // A choice from the size list; part 3 writes the same field and bit with the size itself.
    case 2: v.markerSize = markerSizes[std::clamp(value, 1, 13) - 1]; bit = 7; break;
    case 3: v.markerSize = qint16(std::clamp(value, 0, 32767)); bit = 7; break;
    case 4: v.fillPattern = qint16(std::clamp(value, 1, 24) - 1); bit = 0; break;
    case 5: v.lineStyle = lineStyleOf(value); bit = 4; break;
    case 6: v.lineWidth = scriptLineWidth(value); bit = 5; break;
    case 7: v.color = scriptColor(value); bit = 3; break;
    case 8: v.markerMode = 0; break;
    case 9: v.markerMode = 2; break;
    case 10:
        v.markerMode = 1;
        // Choice 6 gives 10 markers. Part 11 takes the count itself under the same mode.
        v.markerCount = fixedMarkerCounts[std::clamp(value, 1, 10) - 1];
        break;
    case 11:
        v.markerMode = 1;
        v.markerCount = qint16(std::clamp(value, 1, 32767));
        break;
    case 12:
        v.markerMode = 3;
        // markerCount holds a percentage here and a step in part 13, so it can be read only
        // together with markerMode.
        v.markerCount = markerPercentages[std::clamp(value, 1, 12) - 1];
        break;
    case 13:
        v.markerMode = 4;
        v.markerCount = markerSteps[std::clamp(value, 1, 12) - 1];
        break;
    case 14: v.fitLineStyle = lineStyleOf(value); bit = 8; break;
    case 15: v.fitLineWidth = scriptLineWidth(value); bit = 9; break;
    case 16: v.fitColor = scriptColor(value); bit = 10; break;
    case 17: v.dropXLineStyle = lineStyleOf(value); bit = 11; break;
    case 18: v.dropYLineStyle = lineStyleOf(value); bit = 14; break;
    case 19: v.dropXLineWidth = scriptLineWidth(value); bit = 12; break;
    case 20: v.dropYLineWidth = scriptLineWidth(value); bit = 15; break;
    case 21: v.dropXColor = scriptColor(value); bit = 13; break;
    case 22: v.dropYColor = scriptColor(value); bit = 16; break;
    case 23: v.fillColor = scriptColor(value); bit = 17; break;
    default: break;
    }
    // Each of these parts sets a marker mode, recorded by bit 6; those from 10 on also give a
    // count, recorded by bit 2. Parts 8 and 9 leave the earlier count in place.
    if (part >= 8 && part <= 13)
        v.setBits |= bitOf(6);
    if (part >= 10 && part <= 13)
        v.setBits |= bitOf(2);
    if (bit >= 0)
        v.setBits |= bitOf(bit);
}

void SetScriptCurveFitPart(int n, int part, double a, double b)
{
    forVariables(n, [&](int i) { SetScriptCurveFitPartLocal(i, part, a, b); });
}

void SetScriptCurveFitPartLocal(int n, int part, double a, double b)
{
    if (part < 1 || part > 11)
        return;
    SCPFIT &f = globalData().curveFits.fits[variableIndex(n)];
    // Parts 1 to 7 in the order of their bits.
    static const int simpleBits[] = {0, 3, 4, 2, 5, 7, 8};
    if (part <= 7) {
        // Part 2 raises bit 3, for example. The bits missing from the table, 1 and 6, belong to
        // parts 8 and 9, which carry a value.
        f.fitBits |= bitOf(simpleBits[part - 1]);
    } else if (part == 8) {
        f.fitBits |= bitOf(1);
        f.polynomialOrder = qint16(std::clamp(scriptInt(a), 1, 9));
    } else if (part == 9) {
        f.fitBits |= bitOf(6);
        f.weight = std::isnan(a) ? 0 : std::clamp(a, 0.0, 100.0);
    } else {
        // The mask is added to those already there, so one variable can have several general fits,
        // but they share a single parameter field.
        f.generalFits |= IS_FITLIST_GENERAL_N(std::clamp(scriptInt(a), 1, 30) - 1);
        f.generalParam = 0;
        if (part == 11) {
            f.generalParam = scriptShort(b);
            f.fitBits |= bitOf(9);
        }
    }
}

int SetScriptSetRangeValues(int first, int last)
{
    first = std::clamp(first, 1, 100);
    last = std::clamp(last, 1, 100);
    ScriptParserState &state = scriptParserState();
    // Compared after clamping, so 150 to 200 is also a single variable, 100. The stored range is
    // then removed and the number itself returned.
    if (first == last) {
        state.rangeFirst = state.rangeLast = -1;
        return first;
    }
    // The ends may come in either order: 8 to 3 is stored as 3 to 8, and the -1 returned sends the
    // setters to the stored range.
    state.rangeFirst = std::min(first, last);
    state.rangeLast = std::max(first, last);
    return -1;
}

void SetBubbleOptions(int part, int value)
{
    ScriptParserData &d = globalData();
    if (part == 0) {
        d.bubbleScaleType = value;
        d.bubbleFlags |= 1;
    } else if (part == 1) {
        d.maxBubbleSize = std::clamp(value, 3, 300);
        d.bubbleFlags |= 2;
    }
}

void SetHistogramOptions(int part, double value)
{
    ScriptParserData &d = globalData();
    quint32 &flags = d.histogramFlags;
    switch (part) {
    // Bit 1 stands for bins set by number and bit 2 for bins set by size. Bit 0 or bit 9 is added
    // when the statement also gave the value, as in parts 1 and 2.
    case 0: replaceBits(flags, 7, 2); break;
    case 1:
        replaceBits(flags, 7, 3);
        d.binCount = scriptShort(value);
        break;
    case 9: replaceBits(flags, bitOf(1) | bitOf(2) | bitOf(9), bitOf(2)); break;
    case 2:
        replaceBits(flags, bitOf(1) | bitOf(2) | bitOf(9), bitOf(2) | bitOf(9));
        d.binSize = value;
        break;
    case 3:
        flags |= bitOf(6);
        d.binRefValue = value;
        break;
    case 4: replaceBits(flags, bitOf(3) | bitOf(4), bitOf(3)); break;
    case 5: replaceBits(flags, bitOf(3) | bitOf(4), bitOf(4)); break;
    // A single bit, unlike the pairs: an explicit no looks the same as no statement.
    case 6: replaceBits(flags, bitOf(5), value != 0 ? bitOf(5) : 0); break;
    case 7:
        flags |= bitOf(7);
        d.binsAdded = scriptShort(value);
        break;
    case 8:
        flags |= bitOf(8);
        d.binsSubtracted = scriptShort(value);
        break;
    default: break;
    }
}

void SetScriptSetVariableDefaults()
{
    globalData().variables.flags |= bitOf(5);
}

void SetScriptSetAxisOptionsDefaults()
{
    axisRecord(0).labelBits |= bitOf(25);
}

void SetUpScriptPrefix(const QString &prefix)
{
    globalData().scriptData.filePrefix = prefix;
}

void SetUpSSave(int value)
{
    globalData().scriptData.autoSave = value != 0;
}

void SetUpSPrint(int value)
{
    globalData().scriptData.autoPrint = value != 0;
}

int SetScriptSaveType(int fileType)
{
    // Several script types share a result, such as 2, 3 and 7, and an unknown type is treated as
    // type 0.
    switch (fileType) {
    case 0: return 0;
    case 1: return 1;
    case 2:
    case 3:
    case 7: return 4;
    case 4: return 2;
    case 5: return 5;
    case 6: return 3;
    case 8: return 5;
    case 9: return 8;
    case 10:
    case 11: return 9;
    default: return 0;
    }
}

qint16 DPItoScale(double dpi)
{
    // Gives the resolution as a percentage of 72 dpi, rounded to the nearest: 144 gives 200 and
    // 300 gives 417.
    return scriptShort(std::floor(dpi / 72.0 * 100.0 + 0.5));
}

void SetUserDefSepChar(const QString &text)
{
    TextFormatRecord &format = globalData().textFormat;
    format.delimiter = TextFormatRecord::Other;
    // Only the first character counts, and an empty text stores the null character.
    format.otherDelimiter = text.isEmpty() ? QChar(0) : text.at(0);
}

void SetupExportMeta()
{
    ScriptParserData &d = globalData();
    d.exportScale = 100;
    d.exportFlags = 0;
    d.exportSizeMode = 0;
    d.exportWidth = 0;
    d.exportHeight = 0;
    d.exportPath.clear();
}

void SetupExportPict()
{
    // The shared export values are reset first, then the ones that only images have.
    SetupExportMeta();
    ScriptParserData &d = globalData();
    d.exportImageType = 0;
    d.jpegQuality = 0;
    d.tiffCompression = 3;
}

void SetupCloseWithOptions()
{
    ScriptParserData &d = globalData();
    d.windowNumber = 0;
    d.windowFlags = 0;
}

void SetupSaveWindow()
{
    SetupCloseWithOptions();
    globalData().filePath.clear();
}

void SetUpScript()
{
    ScriptParserData &d = globalData();
    d.resetPlotScript();
    d.resetAxisVarFits();
    ScriptParserState &state = scriptParserState();
    // A group without a window statement thus reads window position 1. The group's own progress
    // fields are not reset here, as NewScriptGroup sets them.
    state.windowPosition = 1;
    state.rangeFirst = state.rangeLast = -1;
}

bool CallLoadScript(const QString &path)
{
    // A script that cannot be loaded must not run on what earlier statements set.
    if (ExecuteLoadScript(path))
        return true;
    // Even after a successful load the window or its widget can be absent, and that counts as a
    // failure too.
    const PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window || !window->getScriptWidget())
        return true;
    // Replaces the whole script data, including titles, groups and template collected so far;
    // axis, variable and fit settings stay.
    globalData().scriptData = window->getScriptWidget()->getScriptData();
    return false;
}

bool CallSetRefDir(const QString &path)
{
    return SetRefDir(path);
}

double DateStrToNum(QString &text)
{
    int code = 0;
    bool relative = false;
    const MP::DataTypes type = AutoTypeString(text, code, relative);
    LabelFormat format;
    // The detected code numbers a time format when the text is a relative time and a date format
    // otherwise. Texts of another type are read with the default format.
    if (type == MP::DateTimeType) {
        if (relative) {
            format.timeFormat = qint16(code);
            format.setIsRelativeTime(true);
        } else {
            format.dateFormat = qint16(code);
        }
    }
    return mpa2f(text, format, type);
}

bool TimeIntervalStrToNum(QString &text, double &value, short &unit)
{
    int code = 0;
    bool relative = false;
    const MP::DataTypes type = AutoTypeString(text, code, relative);
    LabelFormat format;
    // A relative time is already a plain number: it is returned in value, unit is left alone, and
    // false tells the caller so.
    if (type == MP::DateTimeType && relative) {
        format.timeFormat = qint16(code);
        format.setIsRelativeTime(true);
        value = mpa2f(text, format, MP::DateTimeType);
        return false;
    }
    // Works on a copy, so the caller's text keeps its unit.
    QString rest = text;
    GetDateInterval(rest, unit);
    format.dateFormat = qint16(code);
    // The count is at least 1, so a text with 0 still gives a usable step. The order of the
    // arguments matters: with 1.0 first, a NaN result also gives 1.
    value = std::max(1.0, mpa2f(rest, format, MP::IntegerType));
    return true;
}
