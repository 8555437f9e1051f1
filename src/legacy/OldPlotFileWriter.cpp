/*
 * Streams a whole plot in old layout 17 or 19: a header of sizes, counts and flags, then a body
 * whose records follow in a fixed order, then, on request, the selection with its data windows.
 * The header announces what the body holds, so the two halves of writeVersion42 have to change
 * together. One font list is built first, written at the head of the body and used for the font
 * ids in later records. embeddedWindows decides which windows go along, and writeSelection
 * renumbers the groups to match that list. Lists of fixed length are padded with defaults or cut
 * to fit.
 */
#include "legacy/OldPlotFile.h"

#include "legacy/OldPlotFileParts.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/OldMPFontList.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldRecordIO.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/PlotWindow.h"
#include "richtext/TableStyles.h"

#include <QDataStream>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>

namespace OldPlotFile {

namespace {

enum { HeaderTailBytes = 347 };

// The families the plot uses, in the order the old layouts number them.
OldMPFontList buildOldMPFontList(const Plot &plot)
{
    OldMPFontList list;
    const PlotSettings &s = plot.getPlotSettings();
    list.addFontListItem(s.labelOptions.alternateFont);
    for (const LAttributes &a : s.labelAttributes)
        list.addFontListItem(a.family);
    for (const PlotLabel &label : plot.getLabels()) {
        // Free labels add no families to the list.
        if (label.isFree())
            continue;
        for (const QString &family : label.label.getFontList())
            list.addFontListItem(family);
    }
    for (const PlotObject &holder : plot.getObjects()) {
        // Only objects of type 8 are tried as tables, and the cast skips one that turns out to
        // hold something else.
        if (holder.isEmpty() || holder.getType() != 8)
            continue;
        if (const auto *table = dynamic_cast<const TableObject *>(holder.getObject()))
            for (const QString &family : table->getTable().getFontList())
                list.addFontListItem(family);
    }
    return list;
}

// Type 29 becomes 2 in both layouts, while 26, 27 and 28 are replaced only for version 17. So 27
// is written as 14 in version 17 and stays 27 in version 19.
short oldPlotType(int type, int version)
{
    if (type == 29)
        return 2;
    if (version == 17) {
        if (type == 26)
            return 10;
        if (type == 27)
            return 14;
        if (type == 28)
            return 1;
    }
    return short(type);
}

qint16 truncated(double value) { return OldRecordIO::truncTo16(value); }

// The three 16-bit lists of the marker points (x, y, variable) from one
// pass over the points: a million points are too many for the cache, and
// each pass over them costs as much as the cut itself. The x list goes out
// in blocks on the stack as it is taken; y and variable wait in one buffer.
void writeMarkerLists(QDataStream &stream, const QVector<MarkerPt> &markers)
{
    enum { Block = 2048 };
    const int count = markers.size();
    // One allocation serves both waiting lists: the first count entries are y, the next count are
    // variables. With no points the loop does not run and three empty lists are written.
    std::unique_ptr<short[]> later(new short[size_t(count) * 2]);
    short *ys = later.get();
    short *variables = ys + count;
    short xs[Block];
    const MarkerPt *points = markers.constData();
    for (int done = 0; done < count;) {
        // The last block may be short: 5000 points go out as 2048, 2048 and 904 x values.
        const int n = std::min(int(Block), count - done);
        for (int i = 0; i < n; ++i) {
            const MarkerPt &m = points[done + i];
            xs[i] = truncated(m.pt.x());
            ys[done + i] = truncated(m.pt.y());
            variables[done + i] = m.varIndex;
        }
        writeInt16Array(stream, xs, n);
        done += n;
    }
    writeInt16Array(stream, ys, count);
    writeInt16Array(stream, variables, count);
}

// Writes the renumbered selection, the axis limits and then each window with its title, range,
// data and fits. A window that cannot be saved ends the work at once, and its code reaches the
// caller through result.
void writeSelection(QDataStream &stream, const Plot &plot, int version, const QVector<EmbeddedWindow> &windows,
                    int &result)
{
    const PlotSettings &s = plot.getPlotSettings();
    const PlotSelection &selection = plot.getPlotSelection();
    // The file pairs groups with the windows it holds by numbers of its own,
    // 1 on: the program's window numbers change with every read.
    QHash<int, int> numbers;
    for (int i = 0; i < windows.size(); ++i)
        numbers.insert(windows[i].id, i + 1);
    PlotSelection numbered = selection;
    for (int g = 0; g < numbered.groupCount(); ++g) {
        // A group whose window is not in the list gets 0, which no stored window uses. For windows
        // listed as 12 and 7, groups on 12, 7 and 12 are written as 1, 2 and 1.
        numbered.m_dataWindowId[g] = numbers.value(selection.m_dataWindowId[g], 0);
        // The reader takes the reference to be the window's number.
        numbered.m_winRef[g] = numbered.m_dataWindowId[g];
    }
    Carbon_MPv42VSelect stored(numbered);
    if (version == 19)
        stream << stored;
    else
        stored.writeToStream(stream, 1);
    writeEmptyBytes(stream, 10);
    const Limits limits = s.axisOptions.getAxisLimits();
    stream << Carbon_LAxisInfo(limits);
    stream << qint16(s.zoomed ? 1 : 0);
    // The reader takes this block as the zoom limits.
    stream << Carbon_LAxisInfo(s.zoomLimits);
    stream << truncated(s.dimensions.xAxisLength) << truncated(s.dimensions.yAxisLength);
    stream << qint16(windows.size());
    for (const EmbeddedWindow &entry : windows) {
        DataWindow *window = entry.window;
        QString title;
        qint32 startRow = 0, endRow = 0;
        qint16 startColumn = 0, endColumn = 0, hasRange = 0;
        // Group -1 marks a window from the plot's archive list: its own name and current selection
        // are stored. Otherwise the archive title and the range kept with the group are used, and
        // without a range the five fields stay 0.
        if (entry.group < 0) {
            title = window->getWindowName();
            if (window->hasSelection()) {
                const DataTableCellRange range = window->getSelectionRange();
                startRow = range.startRow;
                endRow = range.endRow;
                startColumn = qint16(range.startColumn);
                endColumn = qint16(range.endColumn);
                hasRange = 1;
            }
        } else {
            title = window->getArchiveTitle();
            // This is the first group on the window; ranges of later groups on the same window are
            // not written in this entry.
            const int g = entry.group;
            if (selection.m_hasCellSelection[g]) {
                startRow = selection.m_startRow[g];
                endRow = selection.m_endRow[g];
                startColumn = selection.m_selStartColumn[g];
                endColumn = selection.m_selEndColumn[g];
                hasRange = 1;
            }
        }
        writeEntryNames(stream, title, window->getWindowName());
        stream << qint16(numbers.value(entry.id)) << startRow << endRow << startColumn << endColumn << hasRange;
        result = saveAsOldVersion(stream, window, 13);
        if (result != 0)
            return;
        // The total goes out before the records, so the loop below has to write exactly that many,
        // each led by its column number.
        stream << qint16(window->countTotalNumberOfFits());
        for (int column = 0; column < window->getColumnCount(); ++column) {
            if (!window->columnHasCurveFit(column))
                continue;
            for (const RegInfo &fit : window->getCurveFitList(column)) {
                stream << qint16(column);
                stream << Carbon_RegInfo(fit);
            }
        }
    }
}

} // namespace

// Lists the windows to store, each id once and in the order first met. The archive list takes
// precedence; the selection's groups are looked at only when the plot has no archived data.
// Without an application object the list is empty.
QVector<EmbeddedWindow> embeddedWindows(const Plot &plot)
{
    QVector<EmbeddedWindow> list;
    MPApplication *app = MPApplication::instance();
    if (!app)
        return list;
    QVector<int> seen;
    auto add = [&](int id, int group) {
        // The id is remembered before the lookup, so an id without a window is tried once and then
        // left out; its groups are written with number 0.
        if (seen.contains(id))
            return;
        seen.append(id);
        if (DataWindow *window = GetDataWindowFromId(id))
            list.append({window, id, group});
    };
    if (plot.hasArchivedData()) {
        for (const int id : plot.getArchiveDataList())
            add(id, -1);
    } else {
        const PlotSelection &selection = plot.getPlotSelection();
        for (int g = 0; g < selection.groupCount(); ++g)
            add(selection.m_dataWindowId[g], g);
    }
    return list;
}

// Returns 0 on success, or a code. The version and window limit are tested before the first byte
// is written, so those two failures leave the stream as it was; a failure in writeSelection comes
// after nearly everything has gone out.
int writeVersion42(QDataStream &stream, const Plot &plot, int version, bool withData, bool withWindowSettings)
{
    if (version != 17 && version != 19)
        return UnsupportedVersion;
    const PlotSettings &s = plot.getPlotSettings();
    const GeneralPlotOptions &g = s.generalOptions;
    const AxisOptions &a = s.axisOptions;
    // The header flag and the block at the very end both depend on this one value; a request for
    // data on a plot without groups counts as no request.
    const bool storeData = withData && plot.getPlotSelection().groupCount() != 0;
    QVector<EmbeddedWindow> windows;
    if (storeData) {
        windows = embeddedWindows(plot);
        // Groups on later windows would read back without their data.
        if (windows.size() > MaxWrittenWindows)
            return TooManyWindows;
    }
    // Label, object and attribute records refer to fonts through this list, so it must be the same
    // one that is written at the start of the body.
    const OldMPFontList fonts = buildOldMPFontList(plot);
    const QByteArray picture = plot.getPlotPic().convertToOldMPPict();
    const QByteArray &picture1 = plot.getOldPlotPicture();
    const QByteArray &picture2 = plot.getOldFPicture();

    // The three picture sizes have to match the raw bytes written after the font list, which carry
    // no length of their own for the first two.
    stream << qint16(version);
    // Header.
    stream << qint32(picture1.size()) << qint32(picture2.size()) << qint32(picture.size());
    stream << Carbon_Rect(s.dimensions.portRect) << Carbon_Rect(s.dimensions.plotRect)
           << Carbon_Rect(s.dimensions.windowFrame) << Carbon_Rect(s.dimensions.refRect);
    stream << qint16(0) << qint16(g.defaultMarkerSize) << qint16(0);
    // The order list is announced in bytes, 8 for each entry: three entries give 24. The body
    // keeps to this by writing 8 empty bytes in place of the first entry.
    stream << qint32(plot.getMarkerPts().size()) << qint32(plot.getLabels().size())
           << qint32(plot.getOrderList().size() * 8) << qint16(plot.getObjects().size());
    stream << oldPlotType(s.plotType, version);
    stream << qint16(a.x.axisColor) << qint16(a.x.majorGridColor);
    stream << qint16(g.backgroundColor) << qint16(g.interiorColor) << qint8(0) << qint8(1);
    stream << qint16(g.columnOffset) << qint8(g.drawColumnFrame ? 1 : 0) << qint8(0) << qint8(storeData ? 1 : 0);
    stream << qint32(s.fitOptions.numPoints) << qint16(s.fitOptions.options) << qint16(a.tickThickness);
    // Bits 0x04 and 0x80 are set whatever the settings. With only the legend and title shown the
    // byte is 0x01 + 0x02 + 0x04 + 0x80 = 0x87.
    const quint8 display = quint8((s.displayLegend ? 0x01 : 0) | (s.displayTitle ? 0x02 : 0) | 0x04 |
                                  (s.displayFitEquation ? 0x08 : 0) | (s.addValues ? 0x10 : 0) |
                                  (g.missingDataBreaks ? 0x40 : 0) | 0x80);
    // The bit 0x20 in the third byte is the only effect withWindowSettings has in this function.
    stream << display << quint8(0x7F) << quint8(0x5D | (withWindowSettings ? 0x20 : 0));
    // The window keeps no attribute record of its own: the default one.
    stream << Carbon_MPAttributes();
    // Layout windows keep no fixed-aspect switch yet: the flag's default.
    stream << qint8(1);
    const Carbon_MPV42HistInfo hist(g);
    writeDouble(stream, hist.binSize);
    writeDouble(stream, hist.binReference);
    // These two bits are inverted: each is set when its option is off. With both options on the
    // byte is 0xAE, with both off 0xFE.
    stream << quint8(0xAE | (g.adjustLogBaseline ? 0 : 0x10) | (g.blackColumnFrame ? 0 : 0x40));
    writeEmptyBytes(stream, 34);
    stream << qint16(s.catInfo.duplicateMode) << qint16(s.catInfo.duplicateAnswer);
    stream << qint16(g.stepStyle) << hist.binsAddedToMax << hist.binsSubtractedFromMin;
    // Rounding matters because 0.29 * 100.0 falls just below 29 in floating point, and truncation
    // would store 28.
    stream << qint16(OldRecordIO::roundHalfUp(s.labelOptions.subscriptOffset * 100.0));
    stream << quint8((version == 17 ? 0x1E : 0xFE) | (g.showPieValues ? 1 : 0));
    // Both branches fill the same 347 bytes, so the body starts at the same offset in either
    // version; version 19 merely sets the first of them to 1.
    if (version == 19) {
        stream << quint8(1);
        writeEmptyBytes(stream, HeaderTailBytes - 1);
    } else {
        writeEmptyBytes(stream, HeaderTailBytes);
    }

    // Body.
    stream << fonts;
    stream.writeRawData(picture1.constData(), picture1.size());
    stream.writeRawData(picture2.constData(), picture2.size());
    stream << qint32(picture.size());
    stream.writeRawData(picture.constData(), picture.size());
    const QVector<MarkerPt> &markers = plot.getMarkerPts();
    writeMarkerLists(stream, markers);
    const Carbon_MPv42PieInfo pie(s.pieInfo);
    if (version == 19)
        stream << pie;
    else
        pie.writeToStream(stream, 1);
    // The axes go out as x, y, y2, x2, but the links after them as x2, y2. Version 17 selects form
    // 1 of the axis and variable records, version 19 form 0.
    for (const Axis *axis : {&a.x, &a.y, &a.y2, &a.x2})
        Carbon_MPv42Axis(*axis).writeToStream(stream, version == 17 ? 1 : 0);
    stream << Carbon_MPv42ALink(a.x2Link) << Carbon_MPv42ALink(a.y2Link);
    stream << hist;
    stream << Carbon_MPv42PlotGen(g, a.swapAxes, a.lastSwap, 0);
    Carbon_MPv42AxisScale().writeToStream(stream, 0);
    stream << Carbon_MPv42Extras(a, g.errorBarLength, a.axisThickness, g.lineThickness);
    Carbon_MPv42VariableSettings(s.variables).writeToStream(stream, version == 17 ? 1 : 0);
    stream << truncated(s.labelOptions.superscriptOffset * 100.0) << truncated(s.labelOptions.subSuperSize * 100.0);
    stream << fonts.findFontId(s.labelOptions.alternateFont);
    stream << qint16(s.fitOptions.polynomialOrder) << qint16(s.fitOptions.smoothing);
    writeOldGenFitTable(stream, plot);
    stream << qint16(s.isLinearProbScale() ? 1 : 0) << qint16(s.isNormalProbScale() ? 1 : 0);
    // Version 19 has room for 99 pie values and error bars, version 17 for 20.
    const int stored = version == 19 ? 99 : 20;
    QVector<double> values = s.pieInfo.values;
    // Resizing a copy to 99 pads a short list with zeros, so the write below cannot run past its
    // end.
    values.resize(99);
    writeDoubleArrayAsFloat(stream, values.constData(), stored);
    // The count is fixed by the version, not by the plot: missing error bars are written as
    // default records and surplus ones are dropped.
    for (int i = 0; i < stored; ++i)
        stream << (i < s.errorBars.size() ? Carbon_MPv42ErrInfo(s.errorBars[i]) : Carbon_MPv42ErrInfo());
    stream << Carbon_MPv42PRECinfo(s.valueLabelFormat) << Carbon_MPv42PRECinfo(s.fitLabelFormat);
    for (int i = 0; i < 11; ++i)
        stream << (i < s.arrowHeads.size() ? Carbon_MPv42ArrowHead(s.arrowHeads[i]) : Carbon_MPv42ArrowHead());
    stream << Carbon_MPAttributes(s.frameAttributes);
    stream << truncated(plot.getResolution()) << qint8(plot.getLineToolArrowStyle());
    stream << Carbon_MPAttributes(const_cast<Plot &>(plot).getToolAttributes()) << Carbon_Point();
    const QVector<QColor> &palette = plot.getColorTable();
    // The file holds exactly 72 colours; a shorter palette is filled up with black.
    for (int i = 0; i < 72; ++i)
        stream << Carbon_RGBColor(i < palette.size() ? palette[i] : QColor(Qt::black));
    for (int i = 0; i < 11; ++i)
        stream << (i < s.labelAttributes.size() ? Carbon_MPv42LDEF(s.labelAttributes[i], fonts) : Carbon_MPv42LDEF());
    for (const PlotLabel &label : plot.getLabels())
        stream << Carbon_OLDMPLabel3(&plot, label, fonts);
    const QVector<PListObject> &list = plot.getOrderList();
    // The header counted 8 bytes for each entry, so the first one still takes its place, as
    // blanks.
    for (int i = 0; i < list.size(); ++i) {
        if (i == 0)
            writeEmptyBytes(stream, 8);
        else
            stream << Carbon_OBList(list[i]);
    }
    const TableLabelOptions tableOptions(s.labelOptions);
    for (const PlotObject &holder : plot.getObjects())
        writeOldPlotObject(stream, holder, fonts, tableOptions);
    stream << qint16(0) << qint16(1) << qint16(0) << qint32(0);
    stream << qint16(a.gridThickness) << qint16(0) << qint16(s.labelOptions.linkTextToVariableColor ? 1 : 0);
    stream << Carbon_FunctionPlotOptions(g.function);
    stream << Carbon_MPv42AxisPosition(a) << Carbon_MPv42AxisBreaks(a);
    stream << qint16(g.drawPieFrame ? 1 : 0) << qint16(g.markerThickness);
    stream << Carbon_DotPlotOptions(g) << qint16(g.summaryStatistic) << qint16(s.linkFitColor ? 1 : 0);
    // Only version 19 has this block. The two lists of 99 colours start as zeros, so with three
    // variables entries 0 to 2 are filled and 3 to 98 stay 0; variables past 99 are left out.
    if (version == 19) {
        stream << Carbon_MPv42AxisColorInfo(a) << Carbon_MPv42VDropSettings(s.variables);
        stream << qint16(s.linkDropColor ? 1 : 0);
        stream << qint16(g.dotShowMedian ? 1 : 0);
        short first[99] = {};
        short second[99] = {};
        for (int i = 0; i < std::min(99, int(s.variables.size())); ++i) {
            first[i] = s.variables[i].main.fillColor;
            second[i] = s.variables[i].fit.fillColor;
        }
        writeInt16Array(stream, first, 99);
        writeInt16Array(stream, second, 99);
    }
    stream << qint16(1);
    // Only writeSelection can change this; without stored data the function ends with 0.
    int result = 0;
    if (storeData)
        writeSelection(stream, plot, version, windows, result);
    return result;
}

} // namespace OldPlotFile
