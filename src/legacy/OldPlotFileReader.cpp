/*
 * Fills a plot from a stored stream of layout versions 12 to 20, and picks the reader for versions
 * 7 to 20. The stream has to be consumed strictly in stored order, so a value with no use here is
 * still read or skipped to keep the next one in place. The header comes first, and its flag bytes,
 * kept until the end, decide together with the version which later blocks exist and in which form.
 * Settings go straight into the plot as they are read, so a failed read leaves it partly filled.
 * Embedded data windows are held apart and join the plot only when the whole selection block has
 * been read.
 */
#include "legacy/OldPlotFile.h"
#include "legacy/OldPlotFileParts.h"

#include "core/ImageSettings.h"
#include "core/OldMPFontList.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/PlotLabel.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"

#include <QDataStream>

#include <algorithm>
#include <vector>

namespace OldPlotFile {

namespace {

// A read past the end gives 0 here and shows only in the stream status, so callers test the status
// before they rely on a run of values.
qint8 readInt8(QDataStream &stream)
{
    qint8 v = 0;
    stream >> v;
    return v;
}

qint32 readInt32(QDataStream &stream)
{
    qint32 v = 0;
    stream >> v;
    return v;
}

// Bit 0 is the lowest: for the byte 0x48, bits 3 and 6 are set and the others are clear.
bool bit(int byte, int n) { return (byte >> n) & 1; }

// The header of versions 12 to 20, as stored.
struct Header {
    // The picture fields are byte lengths of raw blocks that follow the font list.
    qint32 picture1 = 0, picture2 = 0, plotPicture = 0;
    // The units differ: markers is a count of points, orderBytes a length in bytes, and labels a
    // length in bytes in version 12 but a count from version 13 on.
    qint32 markers = 0, labels = 0, orderBytes = 0;
    short objects = 0;
    short axisColorA = 0, axisColorB = 0;
    bool hasSelection = false;
    // The flag bytes are kept raw because their bits are needed long after the header, to tell
    // which blocks are present and which form they have.
    quint8 display = 0, option1 = 0, option2 = 0, option3 = 0, option4 = 0, option5 = 0;
    double binWidth = 0, binReference = 0;
    short binsAdded = 0, binsSubtracted = 0;
    ImageSettings image;
};

// Nothing here tests the stream status, so the lengths and counts in the header are unchecked when
// it returns. Each must pass countFits before anything is sized by it.
void readHeader(QDataStream &stream, int version, PlotSettings &s, Header &h)
{
    GeneralPlotOptions &g = s.generalOptions;
    stream >> h.picture1 >> h.picture2 >> h.plotPicture;
    Carbon_Rect rects[4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (Carbon_Rect &r : rects)
        stream >> r;
    s.dimensions.portRect = rects[0].getRectF();
    s.dimensions.plotRect = rects[1].getRectF();
    s.dimensions.windowFrame = rects[2].getRectF();
    s.dimensions.refRect = rects[3].getRectF();
    // Reads whose result is dropped, here and below, only move the stream past a stored field;
    // without them the later fields would be taken from the wrong bytes.
    readInt16(stream);
    g.defaultMarkerSize = readInt16(stream);
    readInt16(stream);
    h.markers = readInt32(stream);
    h.labels = readInt32(stream);
    h.orderBytes = readInt32(stream);
    h.objects = readInt16(stream);
    s.plotType = readInt16(stream);
    h.axisColorA = readInt16(stream);
    h.axisColorB = readInt16(stream);
    g.backgroundColor = readInt16(stream);
    g.interiorColor = readInt16(stream);
    readInt8(stream);
    readInt8(stream);
    g.columnOffset = readInt16(stream);
    g.drawColumnFrame = readInt8(stream) != 0;
    readInt8(stream);
    h.hasSelection = readInt8(stream) != 0;
    // The field grew from two bytes to four with version 14, which makes the header two bytes
    // longer; the padding skipped after the header is two bytes shorter to match.
    s.fitOptions.numPoints = version <= 13 ? qint32(readInt16(stream)) : readInt32(stream);
    s.fitOptions.options = readInt16(stream);
    s.axisOptions.tickThickness = readInt16(stream);
    h.display = readUByte(stream);
    s.displayLegend = bit(h.display, 0);
    s.displayTitle = bit(h.display, 1);
    s.displayFitEquation = bit(h.display, 3);
    s.addValues = bit(h.display, 4);
    g.missingDataBreaks = bit(h.display, 6);
    s.importFlag = false;
    h.option1 = readUByte(stream);
    h.option2 = readUByte(stream);
    skipBytes(stream, Carbon_MPAttributes::Size); // window attributes: the window keeps none
    readInt8(stream);                              // fixed aspect, applied at the end
    h.binWidth = readDouble(stream);
    h.binReference = readDouble(stream);
    h.option3 = readUByte(stream);
    Carbon_MPOlePictData image;
    // The picture record has its place in the stream either way. With the flag clear its bytes are
    // skipped and default export settings are used.
    if (bit(h.option3, 0)) {
        stream >> image;
        h.image = image.getImageSettings();
    } else {
        skipBytes(stream, image.getSizeOf());
        SetDefaultImageExportSettings(h.image, 0);
    }
    // These two words are in the stream only when the flag is set. The padding skipped after the
    // header shrinks by the same 4 bytes.
    if (bit(h.option3, 2)) {
        s.catInfo.duplicateMode = readInt16(stream);
        s.catInfo.duplicateAnswer = readInt16(stream);
    } else {
        s.catInfo.duplicateMode = 0;
        s.catInfo.duplicateAnswer = 0;
    }
    g.stepStyle = readInt16(stream);
    h.binsAdded = readInt16(stream);
    h.binsSubtracted = readInt16(stream);
    // Stored in hundredths, so 25 becomes 0.25. The value stands only if bit 7 of option3 is set;
    // otherwise the superscript offset replaces it later.
    s.labelOptions.subscriptOffset = readInt16(stream) / 100.0;
    h.option4 = readUByte(stream);
    h.option5 = readUByte(stream);
    // Both flags are stored inverted: a clear bit turns the option on.
    g.adjustLogBaseline = !bit(h.option3, 4);
    g.blackColumnFrame = !bit(h.option3, 6);
    g.showPieValues = bit(h.option4, 0);
}

// The 16-bit limit flags of old axis and limit records: any non-zero value
// means both ends fixed unless the file keeps them as they are.
short limitFlags(short stored, const Header &h) { return (!bit(h.option1, 6) && stored != 0) ? short(3) : stored; }

// Reads the four axis records in the order x, y, y2, x2. The x record is also handed back, since
// readHistogram may need its range to work out a bin width.
void readAxes(QDataStream &stream, PlotSettings &s, const Header &h, Carbon_MPv42Axis &xRecord)
{
    Axis *targets[4] = {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.y2, &s.axisOptions.x2};
    for (int i = 0; i < 4; ++i) {
        Carbon_MPv42Axis record;
        stream >> record;
        record.limitOptions = limitFlags(record.limitOptions, h);
        *targets[i] = record.getAxis(*targets[i]);
        if (i == 0)
            xRecord = record;
    }
}

void readHistogram(QDataStream &stream, PlotSettings &s, const Header &h, const Carbon_MPv42Axis &x)
{
    Carbon_MPV42HistInfo hist;
    stream >> hist;
    // Without bit 5 the file gives a number of bins, not a width, so the width comes from the x
    // range: 0 to 50 with 10 bins gives 5. A count of 0 is taken as 1 first, so the division has a
    // non-zero divisor.
    if (!bit(h.option3, 5)) {
        if (hist.binCount == 0)
            hist.binCount = 1;
        hist.binSize = (x.maximum - x.minimum) / hist.binCount;
        hist.bits = short(hist.bits | 0x120);
    } else {
        hist.binSize = h.binWidth == 0.0 ? 1.0 : h.binWidth;
    }
    // At least one of bits 4 and 5 must be set. The branch for derived widths has already set bit
    // 5 through 0x120, so this matters only for a width taken from the header.
    if (!(hist.bits & 0x30))
        hist.bits = short(hist.bits | 0x20);
    hist.binReference = h.binReference;
    hist.binsAddedToMax = h.binsAdded;
    hist.binsSubtractedFromMin = h.binsSubtracted;
    hist.getHistogramOptions(s.generalOptions);
}

// The number of stored records depends on the file, not on the plot. All of them are read to keep
// the stream in step, and those beyond the plot's variables are dropped.
void readErrorBars(QDataStream &stream, PlotSettings &s, const Header &h, int version)
{
    const bool full = bit(h.option3, 3);
    const int count = (full && version >= 19) ? 99 : 20;
    // Built anew: later variables keep theirs.
    QVector<EBar> bars;
    bars.reserve(s.errorBars.size());
    // Runs to the larger of the two sizes. With 99 records and 120 variables, 0 to 98 come from
    // the file and 99 to 119 are copied over; with 50 variables, records 50 to 98 are read and
    // dropped.
    for (int i = 0; i < s.errorBars.size() || i < count; ++i) {
        if (i >= count) {
            bars.append(s.errorBars.at(i));
            continue;
        }
        Carbon_MPv42ErrInfo record;
        if (full) {
            stream >> record;
        } else {
            // The short form lacks some of the values, so the rest are filled in by the variable's
            // index.
            record.readFromStream(stream, 1);
            record.setShortFormDefaults(i);
        }
        if (i < s.errorBars.size())
            bars.append(record.getEBar());
    }
    s.errorBars = bars;
}

// The label, order-list and object stores, bounded before anything is sized.
bool readStores(QDataStream &stream, Plot &plot, const Header &h, int version, const OldMPFontList &fonts,
                bool &unbuilt)
{
    // The stores are gathered in local lists and handed to the plot together, once the stream has
    // proved good to the end of the objects.
    QVector<PlotLabel> labels;
    // Version 12 stores a byte length here, which is divided by the record size to get the count;
    // later versions store the count itself.
    const qint64 labelCount = version == 12 ? h.labels / Carbon_OLDMPLabel2::Size : h.labels;
    const qint64 labelBytes = version == 12   ? qint64(Carbon_OLDMPLabel2::Size)
                              : version == 20 ? qint64(Carbon_OLDMPLabel::FixedSize)
                                              : qint64(Carbon_OLDMPLabel3::FixedSize);
    if (h.labels > 0) {
        if (!countFits(stream, labelCount, labelBytes, Plot::LabelStoreMax))
            return true;
        labels.reserve(int(labelCount));
        for (qint64 i = 0; i < labelCount && stream.status() == QDataStream::Ok; ++i) {
            if (version == 12) {
                Carbon_OLDMPLabel2 record;
                stream >> record;
                labels.append(record.getPlotLabel(fonts));
            } else if (version == 20) {
                Carbon_OLDMPLabel record;
                stream >> record;
                labels.append(record.getPlotLabel(fonts));
            } else {
                Carbon_OLDMPLabel3 record;
                stream >> record;
                labels.append(record.getPlotLabel(fonts));
            }
        }
    }
    // A stored length below 8 bytes holds no entry, and the plot then keeps the list it has.
    // Otherwise each entry takes 8 bytes, so 24 bytes make three entries.
    QVector<PListObject> list = plot.getOrderList();
    if (h.orderBytes >= 8) {
        const qint64 entries = h.orderBytes / 8;
        if (!countFits(stream, entries, 8, Plot::OrderListMax))
            return true;
        list.clear();
        list.reserve(int(entries));
        for (qint64 i = 0; i < entries; ++i) {
            Carbon_OBList entry;
            stream >> entry;
            list.append(entry.getListObject());
        }
    }
    QVector<PlotObject> objects;
    if (h.objects > 0) {
        if (!countFits(stream, h.objects, Carbon_Object::HeaderBytes + Carbon_Object::BodyBytes,
                       Plot::ObjectStoreMax))
            return true;
        objects.reserve(h.objects);
        for (int i = 0; i < h.objects && stream.status() == QDataStream::Ok; ++i) {
            // The object reader needs the font list to turn stored font references into names,
            // which is why the fonts are read long before the stores.
            objects.append(readOldPlotObject(stream, fonts));
            // A layout frame asks for an unbuilt plot unless the file says otherwise.
            if (!objects.last().isEmpty() && objects.last().getType() == 15 && !bit(h.option2, 2))
                unbuilt = true;
        }
    } else {
        objects = plot.getObjects();
    }
    if (stream.status() != QDataStream::Ok)
        return true;
    // The lists go in before the checks below because those work on the plot's own stores. A
    // refusal therefore leaves them in the plot, and the caller has to discard it.
    plot.getOrderList() = list;
    plot.getObjects() = objects;
    if (h.labels > 0)
        plot.getLabels() = labels;
    plot.checkOrderListForEmpties();
    // Links out of range, cycles, shared members and references past the
    // stores refuse the file before anything walks the list.
    return !plot.checkOrderList().isEmpty();
}

// Rows B35 to B44.
void readOptionalBlocks(QDataStream &stream, PlotSettings &s, const Header &h, int version)
{
    GeneralPlotOptions &g = s.generalOptions;
    AxisOptions &a = s.axisOptions;
    // Three words and a length come first. The second length is in the stream only when the first
    // is above 0, so it must not be read for an empty block.
    if (bit(h.display, 7)) {
        readInt16(stream);
        readInt16(stream);
        readInt16(stream);
        const qint32 n = readInt32(stream);
        if (n > 0) {
            skipBytes(stream, n);
            const qint32 m = readInt32(stream);
            if (m > 0)
                skipBytes(stream, m);
        }
    }
    // A clear flag means that no word is stored, and the fallback value is used without touching
    // the stream. The same holds for the flagged words below.
    a.gridThickness = bit(h.option1, 1) ? readInt16(stream) : short(100);
    if (bit(h.option1, 4))
        readInt16(stream); // the program keeps no fixed marker count of its own
    s.labelOptions.linkTextToVariableColor = bit(h.option1, 5) ? readInt16(stream) != 0 : true;
    if (version >= 15) {
        Carbon_FunctionPlotOptions function;
        stream >> function;
        if (function.hasFunction())
            g.function = function.getFunctionPlotOptions();
    }
    if (version >= 16) {
        Carbon_MPv42AxisPosition positions;
        Carbon_MPv42AxisBreaks breaks;
        stream >> positions >> breaks;
        positions.getAxisPositions(a);
        breaks.getAxisBreaks(a);
        g.drawPieFrame = readInt16(stream) != 0;
        g.markerThickness = readInt16(stream);
    }
    if (version >= 17) {
        Carbon_DotPlotOptions dot;
        stream >> dot;
        // The median flag is not taken from this block: its value is saved across the call and put
        // back. From version 19 on it may arrive as a word of its own further down.
        const bool lastFlag = g.dotShowMedian;
        dot.getDotPlotOptions(g);
        g.dotShowMedian = lastFlag;
        if (bit(h.option4, 3))
            g.summaryStatistic = readInt16(stream);
        if (bit(h.option4, 4))
            s.linkFitColor = readInt16(stream) != 0;
    }
    // Old-version defaults.
    if (version <= 15) {
        for (Axis *axis : {&a.x, &a.y, &a.x2, &a.y2}) {
            axis->position.setToBase();
            axis->breakInfo.enabled = false;
        }
        g.drawPieFrame = true;
        g.markerThickness = 100;
    }
    // Up to version 17 there are no colours per axis, only the two in the header: A for the axis
    // and its ticks, B for the grid. A stored -1 becomes colour 7. The x axis is set first, and
    // the other three copy from it.
    if (version <= 17) {
        const short colorA = h.axisColorA == -1 ? short(7) : h.axisColorA;
        const short colorB = h.axisColorB == -1 ? short(7) : h.axisColorB;
        a.x.axisColor = a.x.majorTickColor = a.x.minorTickColor = colorA;
        a.x.majorGridColor = a.x.minorGridColor = colorB;
        a.x.linkTickColors = a.x.linkGridColors = true;
        for (Axis *axis : {&a.y, &a.x2, &a.y2}) {
            axis->axisColor = a.x.axisColor;
            axis->majorTickColor = a.x.majorTickColor;
            axis->minorTickColor = a.x.minorTickColor;
            axis->majorGridColor = a.x.majorGridColor;
            axis->minorGridColor = a.x.minorGridColor;
            axis->linkTickColors = a.x.linkTickColors;
            axis->linkGridColors = a.x.linkGridColors;
        }
        // These versions store no drop-line settings or separate fill colours here, so the drop
        // styles are set to 8 and both fills follow the main line colour.
        for (VariableSettings &v : s.variables) {
            v.xDrop.style = 8;
            v.yDrop.style = 8;
            v.main.fillColor = v.main.lineColor;
            v.fit.fillColor = v.main.lineColor;
        }
    } else {
        if (bit(h.option4, 5)) {
            Carbon_MPv42AxisColorInfo colors;
            stream >> colors;
            colors.getAxisColors(a);
        }
        if (bit(h.option4, 6)) {
            Carbon_MPv42VDropSettings drops;
            // Version 18 stores these settings for 20 variables in form 1, later versions for 99
            // in form 0. The count below is also held to the variables the plot has, so a shorter
            // list is not overrun.
            drops.readFromStream(stream, version == 18 ? 1 : 0);
            const int count = std::min<int>(version == 18 ? 20 : 99, s.variables.size());
            for (int i = 0; i < count; ++i) {
                s.variables[i].xDrop = drops.getXDropSettings(i);
                s.variables[i].yDrop = drops.getYDropSettings(i);
            }
            s.linkDropColor = readInt16(stream) != 0;
        }
        if (version >= 19) {
            if (bit(h.option4, 7))
                g.dotShowMedian = readInt16(stream) != 0;
            if (bit(h.option5, 0)) {
                // Both arrays are stored at their full 99 entries, first the main fills and then
                // the fit fills, so both are read whole even when the plot has fewer variables.
                short first[99] = {};
                short second[99] = {};
                readInt16Array(stream, first, 99);
                readInt16Array(stream, second, 99);
                for (int i = 0; i < std::min(99, int(s.variables.size())); ++i) {
                    s.variables[i].main.fillColor = first[i];
                    s.variables[i].fit.fillColor = second[i];
                }
            }
        }
    }
}

// With an older version or a clear flag nothing is read, and the stream stays at the word that
// closes the optional blocks.
void readBubbles(QDataStream &stream, Plot &plot, const Header &h, int version)
{
    if (version < 20 || !bit(h.option5, 1))
        return;
    Carbon_BubblePlotData bubbles;
    stream >> bubbles;
    bubbles.getBubbleOptions(plot.getPlotSettings().generalOptions);
    plot.getBubblePts() = bubbles.getBubblePts();
}

// Has to run after readOptionalBlocks, which may still change the link flags, the fill colours and
// the drop settings. A linked colour overrides whatever the file stored for the fit or drop line.
void applyLinkedColours(PlotSettings &s)
{
    for (VariableSettings &v : s.variables) {
        if (s.linkFitColor) {
            v.fit.lineColor = v.main.lineColor;
            v.fit.fillColor = v.main.fillColor;
        }
        if (s.linkDropColor) {
            v.xDrop.color = v.main.lineColor;
            v.yDrop.color = v.main.lineColor;
        }
    }
}

// B46 to B52. True on failure; the windows restored so far are closed then.
bool readSelection(QDataStream &stream, Plot &plot, const Header &h, int version)
{
    PlotSettings &s = plot.getPlotSettings();
    Carbon_MPv42VSelect stored;
    // The stored form follows the version: 2 up to version 13, 1 for 14 to 18, and the full form
    // from 19 on.
    if (version <= 13)
        stored.readFromStream(stream, 2);
    else if (version <= 18)
        stored.readFromStream(stream, 1);
    else
        stream >> stored;
    // The groups still carry the window ids of the saving session. They mean nothing here until
    // commit replaces them with the ids of the restored windows.
    const PlotSelection selection = stored.getPlotSelection();
    skipBytes(stream, 10);
    Carbon_LAxisInfo limits;
    stream >> limits;
    // The order x, y, y2, x2 is that of the stored records, as in readAxes. Only the adjusted ends
    // are set here; the zoom limits further down get both the plain and the adjusted ends.
    ALimits *axes[4] = {&s.axisOptions.x.limits, &s.axisOptions.y.limits, &s.axisOptions.y2.limits,
                        &s.axisOptions.x2.limits};
    for (int i = 0; i < 4; ++i) {
        axes[i]->adjustedMin = limits.axes[i].minimum;
        axes[i]->adjustedMax = limits.axes[i].maximum;
    }
    s.zoomed = readInt16(stream) != 0;
    Carbon_LAxisInfo zoom;
    stream >> zoom;
    ALimits *zooms[4] = {&s.zoomLimits.x, &s.zoomLimits.y, &s.zoomLimits.y2, &s.zoomLimits.x2};
    for (int i = 0; i < 4; ++i) {
        zooms[i]->min = zooms[i]->adjustedMin = zoom.axes[i].minimum;
        zooms[i]->max = zooms[i]->adjustedMax = zoom.axes[i].maximum;
        zooms[i]->options = limitFlags(zoom.axes[i].options, h);
    }
    s.dimensions.xAxisLength = readInt16(stream);
    s.dimensions.yAxisLength = readInt16(stream);

    const short count = readInt16(stream);
    // The smallest entry is 256 title bytes, 63 name bytes and 14 bytes of words: id, two rows,
    // two columns, range flag and fit count, at two bytes each. That makes 333 bytes, so 40
    // windows need at least 13320 bytes left. A negative count fails as well.
    if (!countFits(stream, count, 256 + 63 + 14, MaxReadWindows))
        return true;
    // Owns the windows until commit: every return before that, and any exception, closes those
    // restored so far.
    RestoredWindows restored;
    for (int w = 0; w < count; ++w) {
        EmbeddedEntry entry;
        readEntryNames(stream, entry);
        entry.title = archiveTitleFromStored(entry.title, entry.name);
        entry.storedId = readInt16(stream);
        // Row numbers take two bytes each up to version 13 and four from version 14 on.
        if (version <= 13) {
            entry.startRow = readInt16(stream);
            entry.endRow = readInt16(stream);
        } else {
            entry.startRow = readInt32(stream);
            entry.endRow = readInt32(stream);
        }
        entry.startColumn = readInt16(stream);
        entry.endColumn = readInt16(stream);
        entry.hasRange = readInt16(stream) != 0;
        // Tested before a window is created, so that a truncated entry does not open one.
        if (stream.status() != QDataStream::Ok)
            return true;
        DataWindow *window = restoreEmbeddedWindow(stream, entry);
        if (!window)
            return true;
        // Added before its fits are read, so that a bad fit record closes this window along with
        // the earlier ones.
        restored.add(window, entry.storedId);
        const short fits = readInt16(stream);
        if (!countFits(stream, fits, 4, std::numeric_limits<short>::max()))
            return true;
        for (int f = 0; f < fits; ++f) {
            int column = readInt16(stream);
            Carbon_RegInfo fit;
            fit.readFromStream(stream, version <= 13 ? 2 : 0);
            if (stream.status() != QDataStream::Ok)
                return true;
            // The stored column goes through boundColumnIndex before it picks the fit list. Each
            // fit is appended only after the status check above, so a half-read one never gets in.
            window->boundColumnIndex(column);
            window->getCurveFitList(column).append(fit.getRegInfo());
        }
    }
    if (stream.status() != QDataStream::Ok)
        return true;
    // Runs also for a count of 0. A group whose stored id was 3 gets the new id of the window
    // restored for 3; a group with no matching entry gets 0.
    restored.commit(plot, selection);
    return false;
}

// Called even when the trailer or the selection has failed, but not after the earlier failures,
// which return at once. It does nothing if the plot has no PlotWindow.
void finishWindow(Plot &plot, const Header &h, int resolution)
{
    auto *window = qobject_cast<PlotWindow *>(plot.getPlotWindow());
    if (!window)
        return;
    // A stored resolution of 0 or below falls back to 72.
    window->setPlotScaleControlDPI(resolution > 0 ? double(resolution) : 72.0);
    window->setArrowHeadStyle(plot.getLineToolArrowStyle());
    window->setImageSettings(h.image);
    if (PlotToolWidget *tools = window->getToolPanel())
        tools->updateToolValues();
}

} // namespace

// Reads one block after another with no way to find its place again, so a wrong size in any step
// shifts everything after it. The status is tested before results are used for heavier work, not
// after each value.
bool readVersionGTE12(QDataStream &stream, Plot &plot, int version)
{
    if (version < FirstFlagLayoutVersion || version > LastVersion)
        return true;
    // Must come first: wherever the file stores no value, the code below keeps what the plot holds
    // at that moment.
    plot.clearThisPlot();
    PlotSettings &s = plot.getPlotSettings();
    Header h;
    readHeader(stream, version, s, h);
    // These two flags announce blocks that readOptionalBlocks takes only from version 19 on. In
    // version 18 they would stay unread and the stream would be out of step, so the file is
    // refused.
    if (version == 18 && (bit(h.option4, 7) || bit(h.option5, 0)))
        return true;
    // Skips to the end of the fixed-size header. This gives 352 bytes up to version 13 and 350
    // from 14 on, where the fit point count is two bytes wider; the two duplicate words, if
    // present, take off 4 more, leaving 346 for version 14.
    skipBytes(stream, (version <= 13 ? 396 : 394) - 34 - (bit(h.option3, 2) ? 4 : 0) - 10);

    OldMPFontList fonts;
    stream >> fonts;
    // Picture and marker lengths fit the bytes left before anything is sized.
    if (!countFits(stream, h.picture1, 1, std::numeric_limits<int>::max()) ||
        !countFits(stream, h.picture2, 1, std::numeric_limits<int>::max()) ||
        !countFits(stream, h.plotPicture, 1, std::numeric_limits<int>::max()))
        return true;
    const QByteArray picture1 = readRawBlock(stream, h.picture1);
    const QByteArray picture2 = readRawBlock(stream, h.picture2);
    // The last argument passes the plot's current setting back in, so it stays as it is.
    plot.setOldPictures(picture1, picture2, plot.isOldPictureInPlotRect());
    readInt32(stream);
    const QByteArray recorded = readRawBlock(stream, h.plotPicture);
    if (stream.status() != QDataStream::Ok)
        return true;
    plot.getPlotPic().convertFromOldMPPict(recorded);
    if (h.markers > 0) {
        // Each marker takes six bytes, two each for x, y and variable, so 1000 markers need 6000
        // bytes left. readMarkerLists relies on this check and makes none of its own.
        if (!countFits(stream, h.markers, 6, std::numeric_limits<int>::max()))
            return true;
        readMarkerLists(stream, plot.getMarkerPts(), h.markers);
    }
    Carbon_MPv42PieInfo pie;
    if (version <= 18)
        pie.readFromStream(stream, 1);
    else
        stream >> pie;
    s.pieInfo = pie.getCurrentPieInfo();

    Carbon_MPv42Axis xRecord;
    readAxes(stream, s, h, xRecord);
    Carbon_MPv42ALink x2Link, y2Link;
    stream >> x2Link >> y2Link;
    s.axisOptions.x2Link = x2Link.getALink();
    s.axisOptions.y2Link = y2Link.getALink();
    readHistogram(stream, s, h, xRecord);
    Carbon_MPv42PlotGen general;
    stream >> general;
    // The second flag is overwritten by the first before the options are taken, so its stored
    // value has no effect.
    general.secondFlag = general.firstFlag;
    general.getPolarOptions(s.generalOptions);
    s.axisOptions.swapAxes = s.axisOptions.lastSwap = general.firstFlag != 0;
    Carbon_MPv42AxisScale scale;
    // The record is read only to move past it, but its form still has to match the flag or the
    // extras would start at the wrong byte.
    scale.readFromStream(stream, bit(h.option3, 1) ? 0 : 1);
    Carbon_MPv42Extras extras;
    stream >> extras;
    extras.getTicLengths(s.axisOptions);
    s.axisOptions.axisThickness = extras.options[1];
    s.generalOptions.lineThickness = extras.options[2];
    s.generalOptions.errorBarLength = extras.options[0];
    Carbon_MPv42VariableSettings variables;
    variables.readFromStream(stream, version <= 18 ? 1 : 0);
    variables.getVariables(s.variables, version <= 18 ? 1 : 0);
    const short superscript = readInt16(stream);
    s.labelOptions.superscriptOffset = superscript / 100.0;
    // With the flag clear, the subscript offset read in the header gives way to the superscript
    // offset, which is known only now.
    if (!bit(h.option3, 7))
        s.labelOptions.subscriptOffset = s.labelOptions.superscriptOffset;
    s.labelOptions.subSuperSize = readInt16(stream) / 100.0;
    const QString alternate = fonts.findFontName(readInt16(stream));
    if (!alternate.isEmpty())
        s.labelOptions.alternateFont = alternate;
    s.fitOptions.polynomialOrder = readInt16(stream);
    s.fitOptions.smoothing = readInt16(stream);
    if (readOldGenFitBlock(stream, plot, bit(h.option1, 2)))
        return true;
    readInt16(stream);
    s.generalOptions.probabilityScale = readInt16(stream) != 0 ? 1 : 0;
    const int pieValues = version <= 18 ? 20 : 99;
    // The array read below writes up to 99 values into this storage, so it has to be that long
    // first.
    if (s.pieInfo.values.size() < 99)
        s.pieInfo.values.resize(99);
    readDoubleArrayAsFloat(stream, s.pieInfo.values.data(), pieValues);
    readErrorBars(stream, s, h, version);

    Carbon_MPv42PRECinfo first, second;
    stream >> first >> second;
    s.valueLabelFormat = first.getLabelFormat();
    // Puts 4 into bits 4 to 7 of the field and leaves the others alone: 0x0123 becomes 0x0143.
    if (!bit(h.option4, 1))
        second.fields[5] = short((second.fields[5] & 0xFF0F) | 0x40);
    s.fitLabelFormat = second.getLabelFormat();
    // Eleven records are stored whatever the plot holds. Each is read, and those without a slot
    // are dropped; the label attributes below work the same way.
    for (int i = 0; i < 11; ++i) {
        Carbon_MPv42ArrowHead head;
        stream >> head;
        if (i < s.arrowHeads.size())
            s.arrowHeads[i] = head.getArrowHead();
    }
    Carbon_MPAttributes frame;
    stream >> frame;
    s.frameAttributes = frame.getAttributes();
    const short resolution = readInt16(stream);
    plot.setLineToolArrowStyle(readInt8(stream));
    Carbon_MPAttributes tools;
    stream >> tools;
    plot.getToolAttributes() = tools.getAttributes();
    Carbon_Point unused;
    stream >> unused;
    // Starts from the plot's own table so that entries past the 72 stored ones survive.
    QVector<QColor> palette = plot.getColorTable();
    if (palette.size() < 72)
        palette.resize(72);
    for (int i = 0; i < 72; ++i) {
        Carbon_RGBColor colour(0, 0, 0);
        stream >> colour;
        palette[i] = colour.getColor();
    }
    plot.setColorTable(palette);
    for (int i = 0; i < 11; ++i) {
        Carbon_MPv42LDEF text;
        stream >> text;
        if (i < s.labelAttributes.size())
            s.labelAttributes[i] = text.getLAttributes(fonts);
    }
    if (s.labelAttributes.size() >= 11) {
        // Entry 7 always repeats entry 1. Entry 10 repeats entry 3 unless the flag says that the
        // file has its own.
        s.labelAttributes[7] = s.labelAttributes[1];
        if (!bit(h.option1, 3))
            s.labelAttributes[10] = s.labelAttributes[3];
    }
    if (stream.status() != QDataStream::Ok)
        return true;

    bool unbuilt = false;
    if (readStores(stream, plot, h, version, fonts, unbuilt))
        return true;
    readOptionalBlocks(stream, s, h, version);
    readBubbles(stream, plot, h, version);
    applyLinkedColours(s);

    // The word after the optional blocks must be 1. Any other value means that the stream is not
    // where it should be, and the selection is then not read at all.
    bool failed = readInt16(stream) != 1;
    if (!failed) {
        if (!h.hasSelection) {
            plot.getPlotSelection().clear();
            plot.clearArchivedData();
        } else {
            failed = readSelection(stream, plot, h, version);
        }
    }
    finishWindow(plot, h, resolution);
    // Done last, when the stores, settings and window values are in place; the request comes from
    // a type 15 object found in readStores.
    if (unbuilt)
        plot.abortGTE12();
    if (failed || stream.status() != QDataStream::Ok)
        return true;
    // Reached only by a complete read, so a refused file adds nothing to the recent fonts.
    addRecentFonts(fonts.getFontFamilyList());
    return false;
}

bool readOldPlotStream(QDataStream &stream, Plot &plot, int fileVersion)
{
    // Starts as a failure, so a version outside 7 to 20 is refused without reading a byte.
    bool failed = true;
    // An exception, such as a failed allocation, counts as a failed read. Unwinding still destroys
    // the RestoredWindows of readSelection, which closes its windows.
    try {
        if (fileVersion >= FirstVersion && fileVersion < FirstFlagLayoutVersion)
            failed = readVersionLT12(stream, plot, fileVersion);
        else if (fileVersion >= FirstFlagLayoutVersion && fileVersion <= LastVersion)
            failed = readVersionGTE12(stream, plot, fileVersion);
    } catch (...) {
        failed = true;
    }
    return failed || stream.status() != QDataStream::Ok;
}

} // namespace OldPlotFile
