// The style body of versions 4 to 6: the plot-wide records of the old plot
// layout with single fields and flag bytes between them. Flag bytes F1..F9
// decide which of the later parts are there.

#include "prefs/StyleFile.h"

#include "shell/MiscSettings.h"
#include "shell/ProgramSettings.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "core/DefaultColors.h"
#include "core/OldMPFontList.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/OldTableRecords.h"
#include "legacy/plot42/Old10Records.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldRecordIO.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/settings/DefaultPlotSettings.h"
#include <QVector>

using namespace OldRecordIO;

namespace {
// The colour loop fills entries 0 to 71 of style.colors by index, so the list must already have
// room for them.
constexpr int ColorCount = 72;
constexpr int LabelKinds = 11;
constexpr int ArrowHeads = 11;
// Length of the per-variable arrays in the file. Bit 2 of F9 picks 99 or 20, and a wrong choice
// would shift every field after the arrays.
constexpr int AllVariables = 99;
constexpr int FewVariables = 20;
// Old colour code 7 stands for an axis colour that follows the plot.
constexpr short DefaultAxisColor = 7;

// Bit 0 is the lowest, so n runs from 0 to 7. With flags 0x84, bits 2 and 7 are set: 0x84 >> 2 is
// 0x21, and its lowest bit is 1.
bool bit(quint8 flags, int n)
{
    return (flags >> n) & 1;
}

// Reads the next 16-bit field. A failed read shows only in the stream, so callers test
// good(stream) and not the result. Some calls drop the value just to move past a field.
qint16 int16(QDataStream &stream)
{
    qint16 value = 0;
    get(stream, value);
    return value;
}

quint8 byte(QDataStream &stream)
{
    quint8 value = 0;
    get(stream, value);
    return value;
}

// Replaces the layouts first to first + count - 1 with records from the stream and keeps the
// others. The record version sets how the bytes are read, the conversion version how the record is
// turned into a layout, and the two may differ. If the stream fails, the list stays as it was.
void readLayouts(QDataStream &stream, QVector<PlotDefaults> &layouts, int first, int count, int recordVersion,
                 int conversionVersion)
{
    // All records are read before the first is converted. The stream so moves past every one of
    // them, even those that have no entry in the layouts.
    QVector<Carbon_MPPlotDefaults> records(count);
    for (Carbon_MPPlotDefaults &record : records)
        record.readFromStream(stream, recordVersion);
    if (!good(stream))
        return;
    // The result is built aside because each conversion takes the present layout as its base.
    QVector<PlotDefaults> result;
    result.reserve(layouts.size());
    for (int i = 0; i < layouts.size(); ++i) {
        // With first 23 and count 5, entries 23 to 27 take records 0 to 4. Entry 22 is copied
        // unchanged.
        const bool read = i >= first && i < first + count;
        result.append(read ? records.at(i - first).getPlotDefaults(layouts.at(i), conversionVersion) : layouts.at(i));
    }
    layouts = result;
}

// Passes over records whose values are not wanted. Letting the record read itself keeps the stream
// in step without a byte count here. The loop ends at the first failed read.
template <typename Record> void readAndDrop(QDataStream &stream, int count = 1)
{
    for (int i = 0; i < count && good(stream); ++i) {
        Record record;
        record.readFromStream(stream);
    }
}
} // namespace

// Returns 0 when the whole body was read and 1 when the stream failed. After a 1, style.master is
// untouched, but the colours, layouts, arrow style and tool attributes in style may already have
// changed. The fields carry no tags, so the order and length of every read and skip must match the
// file exactly.
int readMPStyleCarbonOther(QDataStream &stream, PlotStyle &style)
{
    // Defaults come first because optional parts may be absent, and because axes and layouts are
    // converted on top of the values already there.
    PlotSettings settings(0);
    SetDefaultPlotSettings(settings);
    SetDefaultColorValues(style.colors);
    SetDefaultPlotLayoutValues(style.layouts);
    OldMPFontList fonts;
    // Stands unless bit 6 of F2 says that the file brings its own count.
    int markerCount = GetMiscSettings().fixedMarkerCount;

    // These are references into settings, so whatever is stored through them goes into
    // style.master with the final copy.
    GeneralPlotOptions &g = settings.generalOptions;
    CFitOptions &fit = settings.fitOptions;
    LabelOptions &labels = settings.labelOptions;
    AxisOptions &axes = settings.axisOptions;

    fit.polynomialOrder = int16(stream);
    fit.smoothing = int16(stream);
    settings.displayFitEquation = int16(stream) != 0;
    skip(stream, 2);
    int16(stream);
    // Any value but 0 counts as on and is stored as 1.
    g.probabilityScale = int16(stream) != 0 ? 1 : 0;
    skip(stream, 2);
    g.defaultMarkerSize = int16(stream);
    skip(stream, 2);
    // Both colours wait until the end: reading an axis replaces the whole axis, and they are
    // needed only if bit 7 of F8 is clear.
    short axisColor = int16(stream);
    short gridColor = int16(stream);
    g.backgroundColor = int16(stream);
    g.interiorColor = int16(stream);
    skip(stream, 3);
    g.columnOffset = int16(stream);
    settings.displayLegend = byte(stream) != 0;
    fit.numPoints = int16(stream);
    fit.options = int16(stream);
    // The flag bytes lie among the plain fields but steer parts that come much later, so they are
    // kept until the end of the method.
    const quint8 f1 = byte(stream);
    settings.displayTitle = bit(f1, 3);
    g.missingDataBreaks = bit(f1, 4);
    const quint8 f2 = byte(stream);
    g.drawColumnFrame = bit(f2, 1);
    const quint8 f3 = byte(stream);
    skip(stream, 2);
    const quint8 f4 = byte(stream);
    const quint8 f5 = byte(stream);
    // The bit is stored the other way round: F5 = 0x20 has bit 5 set and turns the adjustment off.
    g.adjustLogBaseline = !bit(f5, 5);
    const quint8 f6 = byte(stream);
    g.blackColumnFrame = !bit(f6, 6);
    // The field is there in both cases, but it counts only with bit 7 set. Otherwise the subscript
    // takes the superscript's offset further down. Offsets are stored in hundredths, so 25 becomes
    // 0.25.
    if (bit(f6, 7))
        labels.subscriptOffset = int16(stream) / 100.0;
    else
        skip(stream, 2);
    const quint8 f7 = byte(stream);
    g.showPieValues = bit(f7, 0);
    skip(stream, 5);
    const quint8 f8 = byte(stream);
    const quint8 f9 = byte(stream);
    const int variableCount = bit(f9, 2) ? AllVariables : FewVariables;
    skip(stream, 456);
    // Has to be read before the labels, which look up their fonts in this list. Without the bit
    // the list stays as constructed.
    if (bit(f2, 3))
        fonts.readFromStream(stream);
    skip(stream, 245);

    // The axes come as X, Y, Y2, X2.
    Axis *const axisOrder[4] = {&axes.x, &axes.y, &axes.y2, &axes.x2};
    for (Axis *axis : axisOrder) {
        Carbon_MPv42Axis record;
        record.readFromStream(stream);
        // With bit 7 of F2 clear, every value other than 0 means 3: a stored 1 becomes 3, while 0
        // stays 0.
        if (!bit(f2, 7) && record.limitOptions != 0)
            record.limitOptions = 3;
        if (good(stream))
            *axis = record.getAxis(*axis);
    }
    // The links come as X2, Y2, while the axes above have Y2 before X2.
    for (ALink *link : {&axes.x2Link, &axes.y2Link}) {
        Carbon_MPv42ALink record;
        record.readFromStream(stream);
        if (good(stream))
            *link = record.getALink();
    }
    skip(stream, 34);
    Carbon_MPv42PlotGen plotGen;
    plotGen.readFromStream(stream);
    // No stream test is needed for values that go into settings: it is a local object and reaches
    // style only after the check at the end.
    plotGen.getPolarOptions(g);
    // Both flags get the same value, so the last swap state agrees with the present one.
    axes.swapAxes = axes.lastSwap = plotGen.firstFlag != 0;
    skip(stream, 2);
    Carbon_MPv42Extras extras;
    extras.readFromStream(stream);
    // The three thickness and length values are not stored in the order of their use: entry 0 is
    // the error bar, 1 the axis and 2 the lines.
    if (good(stream)) {
        extras.getTicLengths(axes);
        axes.axisThickness = extras.options[1];
        g.lineThickness = extras.options[2];
        g.errorBarLength = extras.options[0];
    }
    skip(stream, 4);

    // The arrays of the variables first, then those of their fit lines;
    // the values as stored, without the record's pattern recoding.
    Carbon_MPv42VariableSettings variables;
    for (int line = 0; line < 2; ++line)
        for (int property = 0; property < Carbon_MPv42VariableSettings::Arrays / 2; ++property)
            getArray(stream, variables.values[2 * property + line], variableCount);
    if (good(stream)) {
        // Variables beyond the stored count, such as number 20 and up in a file with 20, keep
        // their defaults.
        for (int i = 0; i < variableCount && i < settings.variables.size(); ++i) {
            settings.variables[i].main = variables.getVarSettings(i);
            settings.variables[i].fit = variables.getFitSettings(i);
        }
    }
    // Kept in a variable because it also serves as the subscript offset when bit 7 of F6 is clear.
    const short superscript = int16(stream);
    labels.superscriptOffset = superscript / 100.0;
    if (!bit(f6, 7))
        labels.subscriptOffset = superscript / 100.0;
    labels.subSuperSize = int16(stream) / 100.0;
    // The file stores a number, which the font list read above turns into a name.
    labels.alternateFont = fonts.findFontName(int16(stream));
    // The list only grows here. If it is longer already, the further entries keep their values.
    if (settings.labelAttributes.size() < LabelKinds)
        settings.labelAttributes.resize(LabelKinds);
    for (int k = 0; k < LabelKinds; ++k) {
        Carbon_MPv42LDEF record;
        record.readFromStream(stream);
        if (good(stream))
            settings.labelAttributes[k] = record.getLAttributes(fonts);
    }
    // The Y2 legend always takes the attributes of the legend, whatever was read for it. This must
    // follow the loop that reads the labels.
    settings.labelAttributes[PlotSettings::Y2LegendLabel] = settings.labelAttributes.at(PlotSettings::LegendLabel);
    // Without bit 4 of F2 the X2 tick labels look like those of the X axis.
    if (!bit(f2, 4))
        settings.labelAttributes[PlotSettings::X2TickLabel] = settings.labelAttributes.at(PlotSettings::XTickLabel);
    // Either 21 layouts as version-2 records or 17 as version 1. In the shorter case layouts 17 to
    // 20 keep their defaults. Later parts may add 21 and 22, then 23 to 27.
    if (bit(f5, 2))
        readLayouts(stream, style.layouts, 0, 21, 2, 2);
    else
        readLayouts(stream, style.layouts, 0, 17, 1, 1);
    axes.tickThickness = int16(stream);
    skip(stream, 232);
    readAndDrop<Carbon_OLDMPLabel2>(stream, 4);
    skip(stream, 40);
    readAndDrop<Carbon_ETbFrame>(stream);
    readAndDrop<Carbon_ETbCell>(stream, 4);
    skip(stream, 14);
    Carbon_MPv42PRECinfo valueFormat;
    valueFormat.readFromStream(stream);
    settings.valueLabelFormat = valueFormat.getLabelFormat();
    Carbon_MPv42PRECinfo fitFormat;
    fitFormat.readFromStream(stream);
    // Without bit 7 of F7, bits 4 to 7 of this field are replaced by the value 4 and the others
    // stay: 0x123 becomes 0x143.
    if (!bit(f7, 7))
        fitFormat.fields[5] = short((fitFormat.fields[5] & ~0xF0) | 0x40);
    settings.fitLabelFormat = fitFormat.getLabelFormat();
    skip(stream, 4);
    if (settings.arrowHeads.size() < ArrowHeads)
        settings.arrowHeads.resize(ArrowHeads);
    for (int k = 0; k < ArrowHeads; ++k) {
        Carbon_MPv42ArrowHead record;
        record.readFromStream(stream);
        if (good(stream))
            settings.arrowHeads[k] = record.getArrowHead();
    }
    // The byte is taken as signed, so 0xFF gives -1 and not 255.
    style.arrowStyle = qint8(byte(stream));
    Carbon_MPAttributes tools;
    tools.readFromStream(stream);
    style.toolAttributes = tools.getAttributes();
    style.hasToolAttributes = true;
    skip(stream, 4);
    // Colours from the first failed read onwards keep their defaults.
    for (int i = 0; i < ColorCount && good(stream); ++i) {
        Carbon_RGBColor color(0, 0, 0);
        color.readFromStream(stream);
        if (good(stream))
            style.colors[i] = color.getColor();
    }
    // From here on most parts are optional. A part whose bit is clear takes no room in the file,
    // so each test also decides where the next part starts.
    if (bit(f2, 2))
        skip(stream, 4);
    Carbon_MPV42HistInfo histogram(g);
    histogram.readFromStream(stream);
    // A histogram needs one of the two ways to set its bins. If neither bit is stored, the size is
    // taken.
    if (!(histogram.bits & HistogramOptions::ByNumber) && !(histogram.bits & HistogramOptions::BySize))
        histogram.bits = short(histogram.bits | HistogramOptions::BySize);
    histogram.getHistogramOptions(g);
    // Bit 1 of F2 has two uses: it turned on the column frame above, and it says that a grid
    // thickness is stored. Without it nothing is read and the thickness is 100.
    axes.gridThickness = bit(f2, 1) ? int16(stream) : short(100);
    if (bit(f2, 5))
        skip(stream, 6);
    short labelColorLink = 1;
    // The two fields come together or not at all. Without them the count from the program's
    // settings stays and the label colour link is on.
    if (bit(f2, 6)) {
        markerCount = int16(stream);
        labelColorLink = int16(stream);
    }
    labels.linkTextToVariableColor = labelColorLink != 0;
    if (bit(f3, 1))
        skip(stream, 4);
    if (bit(f3, 4))
        skip(stream, 4);
    // A second font list, read only to get past it. Font numbers are still looked up in the first
    // one.
    if (bit(f3, 5))
        readAndDrop<OldMPFontList>(stream);
    if (bit(f3, 7))
        skip(stream, 10);
    if (bit(f4, 1))
        skip(stream, 256);
    if (bit(f4, 2))
        skip(stream, 4);
    if (bit(f4, 3))
        skip(stream, 12);
    if (bit(f4, 4))
        skip(stream, 12);
    if (bit(f5, 0))
        skip(stream, 2);
    // A 32-bit count that replaces the 16-bit one read near the start, which could not go beyond
    // 32767.
    if (bit(f5, 1)) {
        qint32 points = fit.numPoints;
        get(stream, points);
        fit.numPoints = points;
    }
    // A count, then that many blocks, each led by its own length. With count 2 and lengths 10 and
    // 4, the loop reads 10, skips 10, reads 4 and skips 4. A count of 0 or less skips nothing
    // more.
    if (bit(f5, 7)) {
        const qint16 count = int16(stream);
        for (int i = 0; i < count && good(stream); ++i)
            skip(stream, int16(stream));
    }
    if (bit(f6, 3))
        g.stepStyle = int16(stream);
    // The record is read whenever the bit is set, but it replaces the default only if it holds a
    // function.
    if (bit(f6, 4)) {
        Carbon_FunctionPlotOptions function;
        function.readFromStream(stream);
        if (good(stream) && function.hasFunction())
            g.function = function.getFunctionPlotOptions();
    }
    // Changes axes that were read earlier, so it cannot move ahead of the axis loop.
    if (bit(f7, 4)) {
        Carbon_MPv42AxisPosition positions;
        positions.readFromStream(stream);
        if (good(stream))
            positions.getAxisPositions(axes);
    }
    if (bit(f7, 5)) {
        g.drawPieFrame = int16(stream) != 0;
        g.markerThickness = int16(stream);
    }
    // Version-2 records whose conversion takes them as version 1, as the
    // old reader did: the top title position of these layouts is dropped.
    if (bit(f8, 0))
        readLayouts(stream, style.layouts, 21, 2, 2, 1);
    if (bit(f8, 1)) {
        skip(stream, 4);
        readAndDrop<OldMPFontList>(stream);
        skip(stream, 20);
    }
    if (bit(f8, 2))
        skip(stream, 2);
    if (bit(f8, 3)) {
        Carbon_DotPlotOptions dots;
        dots.readFromStream(stream);
        if (good(stream))
            dots.getDotPlotOptions(g);
    }
    if (bit(f8, 4))
        skip(stream, 4);
    if (bit(f8, 5))
        g.summaryStatistic = int16(stream);
    if (bit(f8, 6))
        settings.linkFitColor = int16(stream) != 0;
    // Either every axis has stored colours of its own, or all four share the axis and grid colour
    // from the start of the body.
    if (bit(f8, 7)) {
        Carbon_MPv42AxisColorInfo colors;
        colors.readFromStream(stream);
        if (good(stream))
            colors.getAxisColors(axes);
    } else {
        // A stored -1 means no colour of its own and becomes code 7. Other values are used as they
        // are.
        if (axisColor == -1)
            axisColor = DefaultAxisColor;
        if (gridColor == -1)
            gridColor = DefaultAxisColor;
        for (Axis *axis : axisOrder) {
            axis->axisColor = axis->majorTickColor = axis->minorTickColor = axisColor;
            axis->majorGridColor = axis->minorGridColor = gridColor;
            axis->linkTickColors = axis->linkGridColors = true;
        }
    }
    // The loop runs to 99 even if bit 2 of F9 limited the arrays above to 20.
    if (bit(f9, 0)) {
        Carbon_MPv42VDropSettings drops;
        drops.readFromStream(stream, 0);
        if (good(stream)) {
            for (int i = 0; i < AllVariables && i < settings.variables.size(); ++i) {
                settings.variables[i].xDrop = drops.getXDropSettings(i);
                settings.variables[i].yDrop = drops.getYDropSettings(i);
            }
        }
        // Belongs to the same flag as the record before it, so it must stay inside this block.
        settings.linkDropColor = int16(stream) != 0;
    }
    if (bit(f9, 1))
        readLayouts(stream, style.layouts, 23, 5, 2, 1);
    if (bit(f9, 3))
        g.dotShowMedian = int16(stream) != 0;
    // Two runs of 99 colours, first for the main lines, then for the fit lines. All are read even
    // if there are fewer variables, as the parts behind them would shift otherwise.
    if (bit(f9, 4)) {
        for (int line = 0; line < 2; ++line) {
            for (int i = 0; i < AllVariables; ++i) {
                const short colour = int16(stream);
                if (good(stream) && i < settings.variables.size())
                    (line == 0 ? settings.variables[i].main : settings.variables[i].fit).fillColor = colour;
            }
        }
    }
    if (bit(f9, 5))
        skip(stream, 15);
    // The one place where a failure ends the method. Earlier reads only hold back their own values
    // and let the code run on.
    if (!good(stream))
        return 1;

    // The master takes the plot-wide style but no plot type, axis breaks, error bars or build
    // settings, so these are reset before the copy.
    settings.plotType = 0;
    settings.clearAutoSettings();
    settings.clearAxisBreaks();
    settings.clearErrorBarSettings();
    settings.clearBuildSettings();
    style.master = settings;
    // Set even if the file had no marker count. The value is then the one from the program's
    // settings.
    style.hasFixedMarkerCount = true;
    style.fixedMarkerCount = markerCount;
    return 0;
}
