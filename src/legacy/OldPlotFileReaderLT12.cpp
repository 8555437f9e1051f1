/*
 * Loads a plot from the binary stream layouts that come before FirstFlagLayoutVersion, turning
 * stored records into current plot settings, labels, objects and data windows. readVersionLT12
 * drives the read and calls the helpers in the order in which the parts lie in the stream, so no
 * step can be moved without misplacing the next ones. One Working value passes through the helpers
 * and carries counts, flag bytes and presence flags from the early headers to the parts that
 * depend on them. Functions that return bool give true for failure. Once the stream has been
 * consumed, finalConversion adjusts the settings that need the complete plot.
 */
#include "legacy/OldPlotFile.h"
#include "legacy/OldPlotFileParts.h"

#include "shell/MPApplication.h"
#include "core/CarbonTypes.h"
#include "core/DateTimeValues.h"
#include "core/OldMPFontList.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/OldTableRecords.h"
#include "legacy/plot42/Old10Records.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/TableObject.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "richtext/TableStyles.h"

#include <QDataStream>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace OldPlotFile {

namespace {

enum { GroupType = 10, TableType = 8 };

// Gives 0 when the stream has run out, so a caller that needs to tell a stored zero from a failed
// read must look at the stream status.
qint8 int8(QDataStream &stream)
{
    qint8 v = 0;
    stream >> v;
    return v;
}

// Bits count from 0 at the low end: for the byte 0x88, bit 3 and bit 7 are set and the others are
// clear.
bool bit(int byte, int n) { return (byte >> n) & 1; }

// The value -1 passes through unconverted because later steps test for it, as readOptionHeader
// does with the axis colour.
short convertColour(short code) { return code == -1 ? short(-1) : Carbon_ConvertIndexColor(code); }

// Plot types whose legend labels count down from -98.
bool countsDown(int type)
{
    switch (type) {
    case 3: case 6: case 9: case 10: case 14: case 15: case 22: case 23: case 26: case 27:
        return true;
    default:
        return false;
    }
}

// The same list as countsDown without types 3 and 6. finalConversion leaves the date and time
// limits of these types unconverted.
bool columnLike(int type)
{
    switch (type) {
    case 9: case 10: case 14: case 15: case 22: case 23: case 26: case 27:
        return true;
    default:
        return false;
    }
}

// State of a single read. It starts at zero, is filled mainly by the two header readers, and is
// consulted by the steps after them, so a field means nothing until its header has been read.
struct Working {
    int version = 0;
    // Flag bytes from the option header, tested with bit(). Their bits tell which optional parts
    // follow in the stream and how some stored values are to be taken.
    quint8 b1 = 0, b2 = 0, b3 = 0;
    short keepColours = 0, fitLine = 0;
    short markerCount = 0, labelCount = 0, boxCount = 0, arrowCount = 0;
    short axisColorA = 0, axisColorB = 0;
    bool y2Present = false, extrasPresent = false, labelOffsets = false, dataPresent = false;
    qint8 probabilityFill = 0;
    bool x2LinkSourceZero = false;
    qint32 picture1 = 0, picture2 = 0;
    // Used for version 7 only: leads from a marker value modulo 10 to the index of the variable
    // that has this marker. Entries that no variable claims stay 0.
    int map[10] = {};
    // Label attributes of the application's master settings, used for their font families. The
    // list stays empty when there is no application object.
    QVector<LAttributes> defaults;
    OldMPFontList fonts;
    bool failed = false;
    // A curve fit whose result table comes later in the stream. The table member holds the number
    // of that table in stored order, and the window pointer is borrowed, not owned.
    struct Remembered {
        int table = 0, column = 0, kind = 0;
        DataWindow *window = nullptr;
    };
    QVector<Remembered> fits;
};

// Falls back to an empty family name when the master settings have no entry n, so the list may be
// shorter than the set of text records.
QString defaultFamily(const Working &w, int n)
{
    return n < w.defaults.size() ? w.defaults.at(n).family : QString();
}

// Reads the fixed first header. Values that are read and dropped still have to be consumed, since
// each read takes up where the previous one stopped.
void readGeometry(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    GeneralPlotOptions &g = s.generalOptions;
    AxisOptions &a = s.axisOptions;
    // Only the byte length is stored here. The picture itself follows the option header and is
    // read by readVersionLT12.
    stream >> w.picture1;
    Carbon_Rect r1(0, 0, 0, 0), r2(0, 0, 0, 0), r3(0, 0, 0, 0);
    stream >> r1 >> r2 >> r3;
    // The window is moved to the origin and the plot rectangle moves with it: with a window whose
    // left edge is 40, a plot rectangle starting at 100 ends up at 60. The reference rectangle
    // keeps its stored position.
    const QRectF window = r1.getRectF();
    s.dimensions.windowFrame = s.dimensions.portRect = QRectF(0, 0, window.width(), window.height());
    s.dimensions.plotRect = r2.getRectF().translated(-window.left(), -window.top());
    s.dimensions.refRect = r3.getRectF();
    readInt16(stream);
    w.keepColours = readInt16(stream);
    w.fitLine = readInt16(stream);
    g.defaultMarkerSize = readInt16(stream);
    // Fill patterns, markers and colours for ten variables. The options record lies between the
    // second and third array, so the three cannot be read in one go.
    short first[10] = {}, second[10] = {}, third[10] = {};
    readInt16Array(stream, first, 10);
    readInt16Array(stream, second, 10);
    Carbon_MPOldPlotOptions options;
    stream >> options;
    options.convertOldPlotOptions(s);
    readInt16Array(stream, third, 10);
    for (int i = 0; i < 10 && i < s.variables.size(); ++i) {
        s.variables[i].main.fillPattern = first[i];
        s.variables[i].main.marker = second[i];
        // One stored colour serves both line and fill and is reduced modulo 8, so 11 becomes 3.
        s.variables[i].main.lineColor = short(third[i] % 8);
        s.variables[i].main.fillColor = short(third[i] % 8);
    }
    readInt16(stream);
    w.markerCount = readInt16(stream);
    w.labelCount = readInt16(stream);
    skipBytes(stream, 24);
    // Replaces the type that the plot had on entry. The special cases for type 8 further down, and
    // those in the later helpers, rely on this value.
    s.plotType = readInt16(stream);
    for (Axis *axis : {&a.x, &a.y}) {
        const short v1 = readInt16(stream);
        const short v4 = readInt16(stream);
        const short zeros = readInt16(stream);
        axis->labelFormat.notation = v1;
        axis->labelFormat.digits = v4;
        axis->labelFormat.setShowTrailingZeros(zeros != 0);
    }
    // Seven text records are read whatever the size of the attribute list. Leaving the loop early
    // for a short list would put every later read at the wrong place.
    for (int n = 0; n < 7; ++n) {
        Carbon_MPv42LDEF text;
        stream >> text;
        if (n < s.labelAttributes.size())
            s.labelAttributes[n] = text.getLAttributesLTV12(defaultFamily(w, n));
    }
    // Entries 7 and 10 start as copies of 1 and 3. Entry 7 may be replaced later, by
    // readFurtherParts or by the data block.
    if (s.labelAttributes.size() >= 11) {
        s.labelAttributes[7] = s.labelAttributes[1];
        s.labelAttributes[10] = s.labelAttributes[3];
    }
    skipBytes(stream, 24);
    w.axisColorA = convertColour(readInt16(stream));
    w.axisColorB = convertColour(readInt16(stream));
    g.backgroundColor = convertColour(readInt16(stream));
    w.boxCount = readInt16(stream);
    w.arrowCount = readInt16(stream);
    a.x.reversed = readInt16(stream) != 0;
    a.y.reversed = readInt16(stream) != 0;
    readInt16(stream);
    g.interiorColor = convertColour(readInt16(stream));
    a.x.majorTics.inside = readInt16(stream) != 0;
    a.y.majorTics.inside = readInt16(stream) != 0;
    a.x.minorTics.inside = readInt16(stream) != 0;
    a.y.minorTics.inside = readInt16(stream) != 0;
    a.x.minorTics.gridKind = readInt16(stream) != 0 ? 1 : 0;
    a.y.minorTics.gridKind = readInt16(stream) != 0 ? 1 : 0;
    // The stored value is turned round: 0 gives placement 1 and 1 gives placement 0. Type 8
    // ignores it for the x axis and uses 2, but the value is still read.
    const short v = readInt16(stream);
    a.x.labelPlacement = s.plotType == 8 ? short(2) : short((v + 1) % 2);
    a.x.labelEveryN = readInt16(stream);
    const short wv = readInt16(stream);
    a.y.labelPlacement = short((wv + 1) % 2);
    a.y.labelEveryN = readInt16(stream);
    // For type 8 the x major tics come from the y minor tics. The copy must precede the clearing
    // of the y minor grid, or the x major tics would lose their grid setting.
    if (s.plotType == 8) {
        a.x.majorTics = a.y.minorTics;
        a.x.minorTics.gridKind = 0;
        a.x.majorTics.spacingMethod = 1;
        a.y.minorTics.gridKind = 0;
        a.y.scale = 0;
        g.polarClockwise = 0;
        g.polarReferenceAngle = 0;
    }
    for (Axis *axis : {&a.x, &a.y}) {
        axis->limits.autoAnchor = axis->limits.options == 0;
        axis->limits.anchor = axis->limits.min;
        axis->flags = 0;
    }
}

// Reads the second header, which has the flag bytes. It needs the plot type and the axis colour
// from readGeometry and must run before anything that looks at b1, b2 or b3.
void readOptionHeader(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    GeneralPlotOptions &g = s.generalOptions;
    AxisOptions &a = s.axisOptions;
    if (readInt16(stream) != 0) {
        a.x2.SetNoAxis();
        a.y2.SetNoAxis();
        if (s.plotType == 8 && g.polarCircleGrid == 1) {
            a.x.SetNoAxis();
            a.y.SetNoAxis();
        }
    } else {
        a.x2.ClearAllFlags();
        a.y2.ClearAllFlags();
    }
    // An axis colour of -1 hides all four axes. The colour then becomes 7, except for type 6,
    // which keeps -1 until finalConversion replaces it.
    if (w.axisColorA == -1) {
        for (Axis *axis : {&a.x, &a.y, &a.x2, &a.y2})
            axis->SetNoAxis();
        if (s.plotType != 6)
            w.axisColorA = 7;
    }
    w.y2Present = readInt16(stream) != 0;
    a.swapAxes = a.lastSwap = readInt16(stream) != 0;
    w.extrasPresent = readInt16(stream) != 0;
    w.probabilityFill = int8(stream);
    g.columnOffset = readInt16(stream);
    skipBytes(stream, 1);
    g.drawColumnFrame = int8(stream) == 0;
    g.blackColumnFrame = true;
    g.showPieValues = false;
    w.labelOffsets = int8(stream) != 0;
    // The stored sense is inverted: a zero byte gives link type 1. The flag is kept because the y2
    // link below falls back on it.
    w.x2LinkSourceZero = int8(stream) == 0;
    a.x2Link.type = w.x2LinkSourceZero ? 1 : 0;
    w.dataPresent = int8(stream) != 0;
    w.b1 = quint8(int8(stream));
    // The first match wins: type 8 gives 0, then bit 3 of b1 gives 2, and otherwise y2 takes the
    // same link type as x2.
    a.y2Link.type = s.plotType == 8 ? 0 : bit(w.b1, 3) ? 2 : w.x2LinkSourceZero ? 1 : 0;
    s.displayTitle = bit(w.b1, 4);
    g.missingDataBreaks = bit(w.b1, 7);
    s.importFlag = false;
    w.b2 = quint8(int8(stream));
    s.addValues = bit(w.b2, 6);
    if (bit(w.b2, 3))
        stream >> w.picture2;
    w.b3 = quint8(int8(stream));
    g.adjustLogBaseline = true;
    // The length of the second picture takes four bytes out of the filler, so the header ends at
    // the same place either way: 4 + 119 is 123.
    skipBytes(stream, bit(w.b2, 3) ? 119 : 123);
}

// Reads the stored labels and puts each under the group that its kind calls for, making missing
// groups on the way. For version 7 it also rewrites label ids, which needs the marker map to be
// filled already.
bool addLabels(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    const int plotGroup = plot.initPlotGroup();
    if (plotGroup < 0)
        return true;
    // The record size must follow the same version split as the loop: versions up to 8 store the
    // first form, 9 and later the second.
    if (!countFits(stream, w.labelCount, w.version <= 8 ? qint64(Carbon_OLDMPLabel1::Size) : qint64(Carbon_OLDMPLabel2::Size),
                   Plot::LabelStoreMax))
        return true;
    // Labels are placed at their stored index, so the store must have room for all of them
    // beforehand. With 100 places and 120 labels, 21 more are requested, one beyond the need.
    if (w.labelCount >= plot.getLabels().size() && plot.morePlotLabels(w.labelCount - plot.getLabels().size() + 1))
        return true;
    // The labels join their groups in one run, as the groups they need are
    // made between them: adding one by one searched the stores and walked
    // each group's chain from the start for every label.
    Plot::AppendRun run;
    // The group of a kind under a parent, made on first use. A search's
    // answer holds until a group is made, as labels are no groups.
    std::map<std::pair<int, int>, int> found;
    auto groupOf = [&](int parent, int kind, bool legend) {
        const auto known = found.find({parent, kind});
        if (known != found.end())
            return known->second;
        int group = plot.findNthObjectOfType(parent, GroupType, kind, 1);
        if (group < 0) {
            group = plot.AddGroup(parent, -1, kind, -1, &run);
            if (group >= 0 && legend)
                plot.addLegendFrame(group);
            found.clear();
        }
        // A failure is not remembered. The negative result goes back to the caller, which ends the
        // read.
        if (group >= 0)
            found.emplace(std::make_pair(parent, kind), group);
        return group;
    };
    int legendNumber = 0;
    for (int j = 0; j < w.labelCount; ++j) {
        const int attributeCount = s.labelAttributes.size();
        PlotLabel label;
        if (w.version >= 9) {
            Carbon_OLDMPLabel2 record;
            stream >> record;
            // The font number comes from the stream and is clamped into the attribute list. With
            // an empty list it becomes 0 and is not used, as the family is then an empty string.
            const int k = std::clamp<int>(record.fontNumber, 0, std::max(0, attributeCount - 1));
            label = record.getPlotLabelLTV12(attributeCount ? s.labelAttributes.at(k).family : QString());
        } else {
            Carbon_OLDMPLabel1 record;
            stream >> record;
            // The first form keeps the index where the second keeps its font number.
            const int k = std::clamp<int>(record.unused1, 0, std::max(0, attributeCount - 1));
            label = record.getPlotLabel(attributeCount ? s.labelAttributes.at(k).family : QString());
        }
        if (stream.status() != QDataStream::Ok)
            return true;
        // A free record is passed over, but j still advances, so the labels after it keep their
        // stored index.
        if (label.isFree())
            continue;
        if (w.version == 7) {
            // Negative ids take no map entry: the map has entries 0 to 9 only.
            if (label.kind == 4 && label.labelId >= 0)
                label.labelId = short(w.map[label.labelId % 10]);
            // Version 7 legend labels are numbered in the order met. The first two get -98 and -97
            // for the types in countsDown, and 1 and 2 for the others.
            if (label.kind == 1) {
                label.labelId = short(countsDown(s.plotType) ? legendNumber - 98 : legendNumber + 1);
                ++legendNumber;
            }
        }
        // Object 1 is the parent of each label whose kind asks for no group of its own.
        int parent = 1;
        switch (label.kind) {
        case 0:
            // In version 9 with bit 7 of b2 clear, id 127 marks a special label: it gets id 50 and
            // moves into group 50, nested inside group 11.
            if (w.version == 9 && label.labelId == 127 && !bit(w.b2, 7)) {
                label.labelId = 50;
                const int outer = groupOf(plotGroup, 11, false);
                parent = outer < 0 ? -1 : groupOf(outer, 50, false);
            }
            break;
        case 1: parent = groupOf(plotGroup, 7, true); break;
        case 2: parent = groupOf(plotGroup, 5, false); break;
        case 3: parent = groupOf(plotGroup, 4, false); break;
        case 4: parent = groupOf(1, 9, false); break;
        case 5: parent = groupOf(plotGroup, 6, false); break;
        case 6: parent = groupOf(1, 2, false); break;
        case 7: parent = groupOf(plotGroup, 8, true); break;
        case 8: parent = plotGroup; break;
        // These labels sit two levels deep, in a group of their own kind inside group 11. Ids
        // below 50 are shifted by 80, so id 3 uses group 83, while id 60 uses group 60.
        case 9: {
            const int outer = groupOf(plotGroup, 11, false);
            parent = outer < 0 ? -1 : groupOf(outer, label.labelId < 50 ? label.labelId + 80 : label.labelId, false);
            break;
        }
        default: break;
        }
        if (parent < 0 || plot.doAddLabelAtLblIndex(label, j, parent, -1, -1, false, &run) < 0)
            return true;
    }
    return false;
}

// Reads boxes, arrows, pie settings and then two optional parts, the y2 axis and the extras. It
// looks up the plot group that addLabels has set up, so it must run after it.
void readObjects(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    const int plotGroup = plot.findPlotGroupIndex();
    const bool thin = bit(w.b2, 7);
    if (!countFits(stream, w.boxCount, 14, Plot::ObjectStoreMax) ||
        !countFits(stream, w.arrowCount, 14, Plot::ObjectStoreMax))
        return;
    // Up to a thousand boxes and arrows join the plot group in one run.
    QVector<PlotObject> objects;
    objects.reserve(int(w.boxCount + w.arrowCount));
    for (int i = 0; i < w.boxCount && stream.status() == QDataStream::Ok; ++i) {
        Carbon_OldBoxItem box;
        stream >> box;
        objects.append(box.getPlotObject(thin, s.generalOptions.backgroundColor));
    }
    for (int i = 0; i < w.arrowCount && stream.status() == QDataStream::Ok; ++i) {
        Carbon_OldArrowItem arrow;
        stream >> arrow;
        objects.append(arrow.getPlotObject(thin, s.arrowHeads));
    }
    plot.appendObjects(objects, plotGroup);
    Carbon_MPv42PieInfo pie;
    // Version 7 stores the pie record in a different form from the later versions, chosen by the
    // second argument.
    pie.readFromStream(stream, w.version == 7 ? 2 : 1);
    s.pieInfo = pie.getCurrentPieInfo();
    if (w.y2Present) {
        Carbon_MPv10Axis axis;
        stream >> axis;
        Axis &y2 = s.axisOptions.y2;
        y2.limits = axis.getALimits();
        y2.majorTics = axis.getMajorATics();
        y2.minorTics = axis.getMinorATics();
        y2.labelFormat = axis.getLabelFormat();
        y2.scale = axis.value20 != 0 ? 1 : 0;
        y2.labelPlacement = axis.value15;
        y2.labelEveryN = axis.value16;
        y2.reversed = axis.value21 != 0;
        y2.flags = 0;
    }
    if (w.extrasPresent) {
        Carbon_MPv42Extras extras;
        stream >> extras;
        extras.getTicLengths(s.axisOptions);
        // The two limits differ: an axis thickness of 60 is raised to 100, but a line thickness of
        // 60 is kept and only zero or a negative value becomes 100.
        s.axisOptions.axisThickness = extras.options[1] > 100 ? extras.options[1] : short(100);
        s.generalOptions.lineThickness = extras.options[2] > 0 ? extras.options[2] : short(100);
        s.generalOptions.errorBarLength = extras.options[0];
    }
}

// Sets the main and fit style of the variables. Version 7 has no style tables in the stream, so
// its styles are worked out from header values and nothing is read. Later versions store tables of
// 20 columns, one column for each variable.
void readVariableStyles(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    GeneralPlotOptions &g = s.generalOptions;
    const bool probabilityFill = w.probabilityFill != 0 && (s.plotType == 5 || s.plotType == 13);
    if (w.version == 7) {
        for (int i = 0; i < 10 && i < s.variables.size(); ++i) {
            VariableSettings &v = s.variables[i];
            // The probability fill takes precedence over the fit line flag: 2 with the fill, 1
            // with only the fit line, 0 with neither.
            v.main.markerShow = probabilityFill ? 2 : w.fitLine != 0 ? 1 : 0;
            v.main.markerSize = g.defaultMarkerSize;
            v.main.markerCount = v.fit.markerCount = 5;
            v.main.lineWidth = v.fit.lineStyle = 0;
            if (probabilityFill)
                v.main.lineStyle = 8;
            if (w.keepColours == 0)
                v.main.lineColor = v.main.fillColor = v.fit.lineColor = v.fit.fillColor = 7;
        }
        return;
    }
    // S holds the main styles and T the fit styles. The rows are marker, colour, fill pattern,
    // line style, line width, marker display and marker size, in that order.
    short S[7][20] = {}, T[7][20] = {};
    for (auto &row : S)
        readInt16Array(stream, row, 20);
    // Stored as hundredths, so 33 becomes 0.33. These values lie between the two tables and have
    // to be read before T.
    if (w.labelOffsets) {
        s.labelOptions.superscriptOffset = readInt16(stream) / 100.0;
        s.labelOptions.subSuperSize = readInt16(stream) / 100.0;
        skipBytes(stream, 2);
    }
    if (bit(w.b1, 1)) {
        for (auto &row : T)
            readInt16Array(stream, row, 20);
    } else {
        // Without a table of their own, the fits take over the main styles, with marker display
        // set to 0. The copy is made before the conversion below, so that colours and widths in
        // both tables are converted exactly once.
        std::copy(&S[0][0], &S[0][0] + 7 * 20, &T[0][0]);
        std::fill(T[5], T[5] + 20, short(0));
    }
    for (int i = 0; i < 20; ++i) {
        S[1][i] = Carbon_ConvertOldMPIndexColor(S[1][i]);
        T[1][i] = Carbon_ConvertOldMPIndexColor(T[1][i]);
        S[4][i] = Carbon_ConvertOldPThick(S[4][i]);
        T[4][i] = Carbon_ConvertOldPThick(T[4][i]);
    }
    for (int i = 0; i < 20 && i < s.variables.size(); ++i) {
        VSettings &m = s.variables[i].main;
        VSettings &f = s.variables[i].fit;
        m.fillPattern = S[2][i];
        m.marker = S[0][i];
        m.lineColor = m.fillColor = S[1][i];
        m.lineStyle = S[3][i];
        m.lineWidth = S[4][i];
        m.markerShow = S[5][i];
        m.markerSize = S[6][i];
        m.markerCount = 5;
        f.fillPattern = T[2][i];
        f.marker = T[0][i];
        f.lineColor = f.fillColor = T[1][i];
        f.lineStyle = T[3][i];
        f.lineWidth = T[4][i];
        f.markerShow = T[5][i];
        f.markerSize = T[6][i];
        f.markerCount = 5;
    }
}

// Reads the optional parts announced by b1 and b2, each taken from the stream only when its bit is
// set. Testing a wrong bit would shift everything that follows.
void readFurtherParts(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    if (bit(w.b1, 2)) {
        for (int n = 7; n <= 8; ++n) {
            Carbon_MPv42LDEF text;
            stream >> text;
            if (n < s.labelAttributes.size())
                s.labelAttributes[n] = text.getLAttributesLTV12(defaultFamily(w, n));
        }
    }
    if (bit(w.b1, 5))
        s.axisOptions.tickThickness = readInt16(stream);
    if (bit(w.b1, 6)) {
        Carbon_OldBoxItem box;
        stream >> box;
        const PlotObject object = box.getPlotObject(bit(w.b2, 7), s.generalOptions.backgroundColor);
        // The stored box serves only as a carrier for the frame attributes and is not added to the
        // plot.
        if (object.getObject())
            s.frameAttributes = object.getObject()->getAttributes();
    }
    if (bit(w.b2, 1))
        readOldGenFitSingle(stream, plot);
    if (bit(w.b2, 2)) {
        for (Axis *axis : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.y2}) {
            Carbon_MPv10SupPRECinfo format;
            stream >> format;
            format.getLabelSupFormat(axis->labelFormat);
        }
    }
    // The stream holds no format for x2. The copy comes last so that it includes the optional
    // changes just made to x.
    s.axisOptions.x2.labelFormat = s.axisOptions.x.labelFormat;
}

// Reads fit and legend options, error bars, axis limits and the embedded data windows with their
// curve fits. It returns true as soon as a count, a window or the stream fails, and then nothing
// has been committed to the plot's windows.
bool readDataBlock(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    readInt16(stream);
    s.displayFitEquation = readInt16(stream) != 0;
    // An optional block of n bytes is stepped over; a length of zero or less skips nothing.
    if (readInt16(stream) != 0) {
        qint32 n = 0;
        stream >> n;
        if (n > 0)
            skipBytes(stream, n);
    }
    Carbon_MPv42VSelect stored;
    stored.readFromStream(stream, 2);
    const PlotSelection selection = stored.getPlotSelection();
    skipBytes(stream, 10);
    readInt16(stream);
    s.generalOptions.probabilityScale = readInt16(stream) != 0 ? 1 : 0;
    skipBytes(stream, 20 * 4);
    QVector<EBar> bars;
    bars.reserve(s.errorBars.size());
    // The stream has exactly 20 records, whatever the size of the list. With 12 entries, records
    // 12 to 19 are read and dropped; with 24, entries 20 to 23 keep their present values.
    for (int j = 0; j < 20 || j < s.errorBars.size(); ++j) {
        if (j >= 20) {
            bars.append(s.errorBars.at(j));
            continue;
        }
        Carbon_MPv10ErrInfo bar;
        stream >> bar;
        if (j < s.errorBars.size())
            bars.append(bar.getEBar(s.plotType == 10 || s.plotType == 14, j));
    }
    s.errorBars = bars;
    Carbon_MPv42LDEF text;
    stream >> text;
    if (s.labelAttributes.size() > 7)
        s.labelAttributes[7] = text.getLAttributesLTV12(defaultFamily(w, 7));
    for (ALimits *limits : {&s.axisOptions.x.limits, &s.axisOptions.y.limits, &s.axisOptions.y2.limits}) {
        Carbon_MPv10LAxis axis;
        stream >> axis;
        limits->adjustedMin = axis.minimum;
        limits->adjustedMax = axis.maximum;
    }
    s.axisOptions.x2.limits.adjustedMin = s.axisOptions.x.limits.adjustedMin;
    s.axisOptions.x2.limits.adjustedMax = s.axisOptions.x.limits.adjustedMax;
    s.dimensions.xAxisLength = readInt16(stream);
    s.dimensions.yAxisLength = readInt16(stream);
    s.fitOptions.numPoints = readInt16(stream);
    s.displayLegend = readInt16(stream) != 0;
    readInt16(stream);
    s.fitOptions.polynomialOrder = readInt16(stream);
    s.fitOptions.smoothing = readInt16(stream);
    const short count = readInt16(stream);
    if (!countFits(stream, count, 256 + 63 + 10, MaxReadWindows))
        return true;
    // Windows are gathered here along with their stored ids and handed over by commit after the
    // last one, together with the selection read earlier.
    RestoredWindows restored;
    for (int n = 0; n < count; ++n) {
        EmbeddedEntry entry;
        readEntryNames(stream, entry);
        entry.title = archiveTitleFromStored(entry.title, entry.name);
        entry.storedId = readInt16(stream);
        entry.startRow = readInt16(stream);
        entry.endRow = readInt16(stream);
        entry.startColumn = readInt16(stream);
        entry.endColumn = readInt16(stream);
        // Without the stored flag, the range is inferred: equal start and end in both directions
        // means none, while rows 2 to 5 count as a range.
        entry.hasRange = bit(w.b2, 0) ? readInt16(stream) != 0
                                      : (entry.startColumn != entry.endColumn || entry.startRow != entry.endRow);
        if (stream.status() != QDataStream::Ok)
            return true;
        DataWindow *window = restoreEmbeddedWindow(stream, entry);
        if (!window)
            return true;
        restored.add(window, entry.storedId);
        const short fits = readInt16(stream);
        if (!countFits(stream, fits, 4, std::numeric_limits<short>::max()))
            return true;
        for (int f = 0; f < fits; ++f) {
            int column = readInt16(stream);
            Carbon_RegInfo record;
            record.readFromStreamLT306(stream, bit(w.b3, 1));
            if (stream.status() != QDataStream::Ok)
                return true;
            // The column comes from the stream, so this call must precede its use as an index and
            // its being remembered.
            window->boundColumnIndex(column);
            const RegInfo fit = record.getRegInfo();
            window->getCurveFitList(column).append(fit);
            // Bit 4 of b2 also announces the tables in readLateParts. At this point displayId
            // still holds a stored table number, which is exchanged there for an object index.
            if (bit(w.b2, 4) && (fit.type == 1 || fit.isGenFitType()))
                w.fits.append({int(fit.displayId), column, int(fit.type), window});
        }
    }
    restored.commit(plot, selection);
    return false;
}

// Reads the parts behind the data block: result tables, one more text style, the value label
// format and the zoom state. It needs the fits remembered by readDataBlock and the default font
// set in w.fonts.
void readLateParts(QDataStream &stream, Plot &plot, Working &w)
{
    PlotSettings &s = plot.getPlotSettings();
    if (bit(w.b2, 4)) {
        const short tables = readInt16(stream);
        if (!countFits(stream, tables, 4, Plot::ObjectStoreMax))
            return;
        for (int j = 0; j < tables && stream.status() == QDataStream::Ok; ++j) {
            qint32 length = 0;
            stream >> length;
            const QByteArray bytes = readRawBlock(stream, length);
            if (stream.status() != QDataStream::Ok)
                return;
            const Carbon_MPTable old(bytes, true);
            const MPTable table = old.getMPTable(w.fonts);
            // An empty table is not added, but it still counts in j, so the table numbers held by
            // the fits keep matching.
            if (table.isEmpty())
                continue;
            auto *object = new TableObject(old.origin.getPointF(), table, Attributes());
            object->calcTableFrame(TableLabelOptions(s.labelOptions), 72.0, 1.0);
            const int entry = plot.doAddObject(PlotObject(object), 1, -1, -1);
            const PListObject *item = plot.getOrderListEntry(entry);
            if (!item || !(old.tableFlags & 1))
                continue;
            // Links fits to the table just added. A fit with stored number 1 belongs to the second
            // table, and its displayId becomes the index of that table object. The fit is looked
            // up again by column and type, as only those were remembered.
            for (const Working::Remembered &fit : w.fits) {
                if (fit.table != j)
                    continue;
                const int at = fit.window->findCurveFitOfType(fit.column, fit.kind, false);
                if (at >= 0)
                    fit.window->getCurveFitList(fit.column)[at].displayId = item->index;
            }
        }
    }
    if (bit(w.b2, 5)) {
        Carbon_MPv42LDEF text;
        stream >> text;
        if (s.labelAttributes.size() > 9)
            s.labelAttributes[9] = text.getLAttributesLTV12(defaultFamily(w, 9));
    }
    if (bit(w.b3, 0)) {
        Carbon_MPv10PRECinfo format;
        Carbon_MPv10SupPRECinfo sup;
        stream >> format >> sup;
        s.valueLabelFormat = format.getLabelFormat();
        // Works on the format assigned just before; in the reverse order the assignment would
        // overwrite its result.
        sup.getLabelSupFormat(s.valueLabelFormat);
    }
    if (bit(w.b3, 2)) {
        s.zoomed = readInt16(stream) != 0;
        Carbon_MPv10LAxisInfo zoom;
        stream >> zoom;
        ALimits *targets[3] = {&s.zoomLimits.x, &s.zoomLimits.y, &s.zoomLimits.y2};
        for (int i = 0; i < 3; ++i) {
            targets[i]->min = targets[i]->adjustedMin = zoom.axes[i].minimum;
            targets[i]->max = targets[i]->adjustedMax = zoom.axes[i].maximum;
            const short flags = zoom.axes[i].options;
            // With bit 6 of b2 set, the stored options are kept as they are. Otherwise they count
            // only as on or off, so 1 becomes 3 and 0 stays 0.
            targets[i]->options = bit(w.b2, 6) ? flags : flags != 0 ? short(3) : short(0);
        }
        s.zoomLimits.x2 = s.zoomLimits.x;
    } else {
        s.zoomed = false;
    }
}

// Makes the adjustments that need labels, windows and zoom state in place. It reads nothing from
// the stream and runs only when no earlier step has failed.
void finalConversion(Plot &plot, Working &w, const QVector<QPointF> &)
{
    PlotSettings &s = plot.getPlotSettings();
    AxisOptions &a = s.axisOptions;
    s.labelOptions.linkTextToVariableColor = true;
    if (!bit(w.b2, 7)) {
        plot.setOldPictures(plot.getOldPlotPicture(), plot.getOldFPicture(), true);
        const QRectF frame = s.getHiResAxis();
        // Marker points survive only inside the axis frame drawn in by one unit on each side, so a
        // frame 200 wide accepts a span of 198.
        const QRectF inside(frame.left() + 1, frame.top() + 1, frame.width() - 2, frame.height() - 2);
        QVector<MarkerPt> kept;
        for (const MarkerPt &point : plot.getMarkerPts())
            if (inside.contains(plot.MapPtRefToHi(point.pt)))
                kept.append(point);
        plot.getMarkerPts() = kept;
    } else if (s.plotType == 6) {
        plot.setOldPictures(plot.getOldPlotPicture(), QByteArray(), plot.isOldPictureInPlotRect());
    }
    plot.setTitleVisibleState(!s.displayTitle);
    plot.setLegendVisibleState(!s.displayLegend);
    plot.findAndResetLegend(7, true);
    plot.findAndResetLegend(8, true);
    const int plotGroup = plot.findPlotGroupIndex();
    // addLabels makes groups 4, 5 and 6 for label kinds 3, 2 and 5. An axis whose group does not
    // exist gets label placement 2; y2 is looked at for type 7 only.
    if (plot.findNthObjectOfType(plotGroup, GroupType, 4, 1) < 0)
        a.x.labelPlacement = 2;
    if (plot.findNthObjectOfType(plotGroup, GroupType, 5, 1) < 0)
        a.y.labelPlacement = 2;
    if (s.plotType == 7 && plot.findNthObjectOfType(plotGroup, GroupType, 6, 1) < 0)
        a.y2.labelPlacement = 2;
    plot.recalcAllGroups(1);
    Axis *axes[3] = {&a.x, &a.y, &a.y2};
    ALimits *zooms[3] = {&s.zoomLimits.x, &s.zoomLimits.y, &s.zoomLimits.y2};
    for (int n = 0; n < (s.plotType == 7 ? 3 : 2); ++n) {
        int format = 0;
        bool isDate = false;
        if (!plot.isAxisDataTimeType(n, format, isDate))
            continue;
        if (!columnLike(s.plotType)) {
            // The code depends on the kind of value and its format: dates use 5 for format 1 and 6
            // otherwise, times use 3 for format 1 and 4 otherwise.
            const short code = short(isDate ? 6 - (format == 1) : 4 - (format == 1));
            ALimits &l = axes[n]->limits;
            for (double *value : {&l.min, &l.adjustedMin, &l.max, &l.adjustedMax, &l.anchor})
                ConvOldMPTimeFormat1to2(*value, code);
            if (s.zoomed) {
                ALimits &z = *zooms[n];
                for (double *value : {&z.min, &z.adjustedMin, &z.max, &z.adjustedMax})
                    ConvOldMPTimeFormat1to2(*value, code);
                // readLateParts copied the x zoom to x2 before this conversion, so the copy has to
                // be renewed.
                if (n == 0)
                    s.zoomLimits.x2 = s.zoomLimits.x;
            }
        }
        if (isDate)
            axes[n]->labelFormat.dateFormat = short(format);
        else
            axes[n]->labelFormat.timeFormat = short(format);
    }
    s.generalOptions.drawPieFrame = true;
    s.generalOptions.markerThickness = 100;
    // The -1 that marks hidden axes must not reach the settings as a colour, so 7 takes its place
    // in both cases.
    const short colorA = w.axisColorA == -1 ? short(7) : w.axisColorA;
    const short colorB = w.axisColorB == -1 ? short(7) : w.axisColorB;
    for (Axis *axis : {&a.x, &a.y, &a.y2, &a.x2}) {
        axis->axisColor = axis->majorTickColor = axis->minorTickColor = colorA;
        axis->majorGridColor = axis->minorGridColor = colorB;
        axis->linkTickColors = axis->linkGridColors = true;
    }
}

} // namespace

// Entry point for these versions. It returns true for a version outside the range or for a failed
// read, and false on success. The plot is cleared before reading starts, so a failure does not
// bring back its former content.
bool readVersionLT12(QDataStream &stream, Plot &plot, int version)
{
    if (version < FirstVersion || version >= FirstFlagLayoutVersion)
        return true;
    plot.clearThisPlot();
    PlotSettings &s = plot.getPlotSettings();
    // The defaults would overwrite the plot type, so it is saved around the call. readGeometry
    // then replaces it with the stored one.
    const int type = s.plotType;
    SetDefaultPlotSettings(s);
    s.plotType = type;
    Working w;
    w.version = version;
    if (MPApplication *app = MPApplication::instance())
        w.defaults = app->getMasterPlotSettings().labelAttributes;
    readGeometry(stream, plot, w);
    readOptionHeader(stream, plot, w);
    // Both lengths are checked before either block is read. The second counts as 0 when its flag
    // is clear, as no length was stored then.
    if (!countFits(stream, w.picture1, 1, std::numeric_limits<int>::max()) ||
        !countFits(stream, bit(w.b2, 3) ? w.picture2 : 0, 1, std::numeric_limits<int>::max()))
        return true;
    const QByteArray picture1 = readRawBlock(stream, w.picture1);
    const QByteArray picture2 = bit(w.b2, 3) ? readRawBlock(stream, w.picture2) : QByteArray();
    plot.setOldPictures(picture1, picture2, false);
    if (w.markerCount != 0) {
        if (!countFits(stream, w.markerCount, 6, std::numeric_limits<short>::max()))
            return true;
        readMarkerLists(stream, plot.getMarkerPts(), w.markerCount);
    }
    // Must be done before addLabels, which uses the map for version 7 label ids. A marker 13 on
    // variable 2 sets entry 3 to 2; if two variables share a remainder, the later one wins.
    if (version == 7) {
        for (int i = 0; i < 10 && i < s.variables.size(); ++i) {
            const int value = s.variables[i].main.marker;
            // The remainder keeps the sign: negative values take no entry.
            if (value >= 0)
                w.map[value % 10] = i;
        }
    }
    if (stream.status() != QDataStream::Ok || addLabels(stream, plot, w))
        return true;
    // Failure is assumed until shown otherwise: only a data block read to its end, or a header
    // saying that there is none, clears the flag.
    w.failed = true;
    readObjects(stream, plot, w);
    readVariableStyles(stream, plot, w);
    readFurtherParts(stream, plot, w);
    if (w.dataPresent && stream.status() == QDataStream::Ok) {
        if (!readDataBlock(stream, plot, w))
            w.failed = false;
        else
            plot.getPlotSelection().clear();
    } else if (!w.dataPresent) {
        plot.getPlotSelection().clear();
        plot.clearArchivedData();
        w.failed = false;
    }
    // With bit 0 of b1 clear, the justification of these entries is set here instead of taken from
    // the stream. This comes after the text records are read, which would otherwise replace it.
    // The size check covers index 10, the highest used.
    if (s.labelAttributes.size() >= 11 && !bit(w.b1, 0)) {
        for (int n : {2, 7})
            s.labelAttributes[n].justification = 1;
        for (int n : {3, 4, 8, 10})
            s.labelAttributes[n].justification = 2;
    }
    // Must precede readLateParts, which hands w.fonts to the conversion of the tables.
    if (!s.labelAttributes.isEmpty())
        w.fonts.setDefaultFont(s.labelAttributes.at(0).family);
    if (!w.failed) {
        readLateParts(stream, plot, w);
        finalConversion(plot, w, {});
    } else {
        s.zoomed = false;
    }
    // The window is brought up to date after a failed read too. A plot without a PlotWindow skips
    // this, as the cast then gives null.
    if (auto *window = qobject_cast<PlotWindow *>(plot.getPlotWindow())) {
        window->setPlotScaleControlDPI(72.0);
        if (MPApplication *app = MPApplication::instance())
            window->setArrowHeadStyle(app->getDefaultToolArrowStyle());
        if (PlotToolWidget *tools = window->getToolPanel())
            tools->updateToolValues();
    }
    // The stream status is tested once more because the helpers that return void cannot report an
    // early end of data. Fonts are added to the recent list only after a complete read.
    if (w.failed || stream.status() != QDataStream::Ok)
        return true;
    addRecentFonts(w.fonts.getFontFamilyList());
    return false;
}

} // namespace OldPlotFile
