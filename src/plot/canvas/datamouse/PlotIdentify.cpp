/*
 * Turns a mouse position on a plot into data values for the readout and, on release, can also put
 * them on the plot as a label or on the clipboard as text. Press, move and release all enter
 * through getPointValues, which brings the kept memo up to date and then has doIdentifyPt
 * transform the point and emit eight texts. A release with Alt or Shift goes on to newPointText,
 * which transforms the point again and joins the values with separators. The memo's frames must be
 * checked before doIdentifyPt runs, because they are read there without a test.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/LineObject.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/PlotTypes.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>

namespace
{

// LinkedType is compared with the type of an X2 or Y2 link, the other three with plotType. The 3
// here therefore has nothing to do with case 3 in the switches over plot types.
enum { LinkedType = 3, PieType = 6, PolarType = 8, TextType = 16 };

bool directX2(int t)
{
    return t == PlotTypes::DoubleX || t == PlotTypes::DoubleXY;
}

// Types 22 and 23 read Y2 on its own axis, as the double-Y types do. Other types can show Y2 only
// through a link, where the value is read on the Y axis and then converted.
bool directY2(int t)
{
    return t == PlotTypes::DoubleY || t == PlotTypes::DoubleXY || t == 22 || t == 23;
}

QString miscText(MiscStrings::MiscStringId id)
{
    return GetMiscString(id);
}

const NumberSettings &numbers()
{
    return GetNumberSettings();
}

// The defaults describe a plot that shows Y alone, which is what the default branch of shownValues
// returns. No case there clears y.
struct Shown {
    bool x = false, y = true, x2 = false, y2 = false;
};

// Which values a plot type shows.
Shown shownValues(const PlotSettings &s)
{
    const int t = s.plotType;
    const bool x2Linked = s.axisOptions.x2Link.type == LinkedType;
    const bool y2Linked = s.axisOptions.y2Link.type == LinkedType;
    Shown v;
    // A second axis is shown either because the type has one of its own or because it is linked.
    // Type 7 with no links gives X, Y and Y2; type 1 with no links gives X and Y, and gains X2
    // once the X2 link has type 3.
    switch (t) {
    case 1: case 2: case 3: case 17: case 20: case 21: case 28: case 29:
        v.x = true;
        v.x2 = x2Linked;
        v.y2 = y2Linked;
        break;
    case 5: case 8: case 13: v.x = true; break;
    case 7: v.x = true; v.x2 = x2Linked; v.y2 = true; break;
    case 18: v.x = true; v.x2 = true; v.y2 = y2Linked; break;
    case 19: v.x = v.x2 = v.y2 = true; break;
    case 4: case 10: case 12: case 14: case 24: case 25: case 26: case 27: v.y2 = y2Linked; break;
    case 22: case 23: v.y2 = true; break;
    default: break;
    }
    return v;
}

// The polar case of doTransform leaves angle and radius unconverted under this same condition, so
// the two tests must stay in step. Otherwise rectangular values would appear in the rows for
// radius and angle.
bool polarAngleRadius(const PlotSettings &s)
{
    return s.plotType == PolarType && s.generalOptions.polarThetaR != 0;
}

} // namespace

namespace
{

// Whether a value is read on a time axis, and whether in durations.
struct AxisTime {
    bool time = false;
    bool relative = false;
};

// A negative timeAxis means a plain number. isAxisDataTimeType fills in the relative flag itself;
// the date format it reports as well is not used.
AxisTime axisTime(const Plot &plot, int timeAxis)
{
    AxisTime t;
    int dateFormat = 0;
    if (timeAxis >= 0)
        t.time = plot.isAxisDataTimeType(timeAxis, dateFormat, t.relative);
    return t;
}

// A value in an axis's label format with the given digits.
QString formatValue(double value, const Axis &axis, const AxisTime &time, int digits, bool labelForm)
{
    // The format is a copy because the digits, time flag and trailing zeros are set for this one
    // text only and must not reach the axis.
    LabelFormat format = axis.labelFormat;
    format.digits = short(digits);
    int dataType = 3;
    if (time.time) {
        dataType = 2;
        format.setIsRelativeTime(time.relative);
    }
    format.setShowTrailingZeros(true);
    // The finishing below puts in the decimal comma; mpf2a must not too, or
    // the two exchanges cancel.
    QString text = mpf2a(value, format, dataType, true, false, false);
    if (labelForm)
        ParseLbl(text, format, dataType, false);
    else
        ParseLbl2(text, format);
    return text;
}

QString formatValue(const Plot &plot, double value, const Axis &axis, int timeAxis, int digits, bool labelForm)
{
    return formatValue(value, axis, axisTime(plot, timeAxis), digits, labelForm);
}

// The readout's digits.
constexpr int ReadoutDigits = 7;

// formatValue's readout text written over text, its storage reused: numbers
// of the fast formats take no allocation.
void assignReadoutValue(QString &text, double value, const Axis &axis, const AxisTime &time)
{
    if (time.time)
        text = formatValue(value, axis, time, ReadoutDigits, false);
    else
        AssignReadoutNumber(text, value, axis.labelFormat, ReadoutDigits);
}

// What decides a column's part in the readout: its type and the number
// format of a time column, in one word (no column: all ones).
using ColumnKey = quint64;
constexpr ColumnKey NoColumn = ~ColumnKey(0);

// Each fact has its own bits: time format in 0 to 15, date format in 16 to 31, the relative flag
// in 32, the data type from 33 up. Type 2, not relative, with date format 1 and time format 3
// gives 0x400010003. The quint16 casts keep a negative format from spreading its sign bits over
// the higher fields.
ColumnKey columnKey(const DataWindow &window, int column)
{
    if (!window.checkColumnIndex(column))
        return NoColumn;
    const AbstractDataColumn &c = window.columnRef(column);
    const NumberFormat &f = c.getColumnInfo();
    return quint64(quint32(c.getDataType())) << 33 | quint64(f.isRelativeTime()) << 32 |
           quint64(quint16(f.getDateFormat())) << 16 | quint16(f.getTimeFormat());
}

} // namespace

// The readout's rows, text-axis and time-axis facts and texts, kept between
// moves. They are made again whenever anything they are made from differs:
// the plot settings read below, the selection's groups and the types and
// number formats of the columns they name.
struct IdentifyMemo {
    struct Group {
        qint32 windowId = 0;
        qint16 columnCount = 0;
        qint32 flags = 0;
        qint16 columns[PlotSelection::MaxColumns] = {};
        qint16 roles[PlotSelection::MaxColumns] = {};
        // A QPointer turns null when the window is destroyed, so sameGroup can tell a closed
        // window from an open one without following a stale pointer.
        QPointer<DataWindow> window;
        int windowColumns = 0;
        // The column of each slot, and the first slot's kept within the window.
        ColumnKey slotKeys[PlotSelection::MaxColumns] = {};
        // Covers a first slot whose column number lies outside the window. With column 9 in a
        // window of 5 columns, slotKeys[0] is NoColumn while this holds the key of column 4, so a
        // change of that column's type is still noticed.
        ColumnKey first = NoColumn;
    };

    // False until the first make, so a new memo does not match any plot.
    bool made = false;
    int plotType = 0;
    int x2Link = 0;
    int y2Link = 0;
    bool pieValues = false;
    int thetaR = 0;
    int summaryStatistic = 0;
    std::vector<Group> groups;

    Shown shown;
    // Uses the row numbers of doIdentifyPt: X, Y, X2, Y2, R, theta, percent, pie value.
    QVector<bool> rows;
    bool xText = false;
    bool x2Text = false;
    // Indexed by the plot's axis numbers: 0 is X, 1 is Y, 2 is Y2 and 3 is X2. The readout rows
    // have X2 at 2 and Y2 at 3, so the last two change places between the arrays.
    AxisTime time[4];
    QString none;
    QStringList texts;

    // Has its own check, apart from matches, because the frames depend on the plot's rectangles: a
    // resize remakes them without remaking the rows and texts.
    std::optional<Plot::TransformFrames> transformFrames;

    bool matches(const Plot &plot) const;
    // The transform's frames, made again when what they are made from has
    // changed.
    const Plot::TransformFrames &checkFrames(const PlotSettings &s)
    {
        if (!transformFrames || !transformFrames->madeFrom(s))
            transformFrames.emplace(s);
        return *transformFrames;
    }
    // Needs an earlier checkFrames, since reading an empty optional is undefined. getPointValues
    // makes that call before doIdentifyPt.
    const Plot::TransformFrames &frames() const { return *transformFrames; }
    void make(const Plot &plot);

private:
    static void readGroup(const PlotSelection &sel, int g, Group &group);
    static bool sameGroup(const PlotSelection &sel, int g, const Group &group);
};

void IdentifyMemo::readGroup(const PlotSelection &sel, int g, Group &group)
{
    // The count n must not exceed MaxColumns, the size of the arrays copied into. Slots from n on
    // keep what an earlier make left there, which does no harm because sameGroup also compares
    // just the first n.
    const int n = sel.columnCount(g);
    group.windowId = sel.m_dataWindowId[g];
    group.columnCount = sel.m_numColumns[g];
    group.flags = sel.m_groupFlags[g];
    std::memcpy(group.columns, sel.m_columns[g], sizeof(qint16) * size_t(n));
    std::memcpy(group.roles, sel.m_roleFlags[g], sizeof(qint16) * size_t(n));
    DataWindow *window = GetDataWindowFromId(group.windowId);
    group.window = window;
    group.windowColumns = window ? window->getColumnCount() : 0;
    for (int k = 0; k < n; ++k)
        group.slotKeys[k] = window ? columnKey(*window, group.columns[k]) : NoColumn;
    // The column count is tested first because std::clamp is undefined when its upper bound, here
    // the count less one, falls below its lower bound.
    group.first = window && group.windowColumns > 0
                      ? columnKey(*window, std::clamp(int(group.columns[0]), 0, group.windowColumns - 1))
                      : NoColumn;
}

bool IdentifyMemo::sameGroup(const PlotSelection &sel, int g, const Group &group)
{
    const int n = sel.columnCount(g);
    // The ids, counts and flags come before the arrays and the column keys, so most real changes
    // are found without looking at a window. This runs on moves as well as presses.
    if (group.windowId != sel.m_dataWindowId[g] || group.columnCount != sel.m_numColumns[g] ||
        group.flags != sel.m_groupFlags[g] ||
        std::memcmp(group.columns, sel.m_columns[g], sizeof(qint16) * size_t(n)) != 0 ||
        std::memcmp(group.roles, sel.m_roleFlags[g], sizeof(qint16) * size_t(n)) != 0)
        return false;
    const DataWindow *window = group.window.data();
    // A group whose window is gone matches only if it was already recorded as gone. If a window of
    // 5 columns closes, windowColumns is still 5, so the memo is made again, records 0, and
    // matches from then on until the id finds a window.
    if (!window) // closed since, or never found: found now?
        return !GetDataWindowFromId(group.windowId) && group.windowColumns == 0;
    if (window->getColumnCount() != group.windowColumns)
        return false;
    for (int k = 0; k < n; ++k)
        if (columnKey(*window, group.columns[k]) != group.slotKeys[k])
            return false;
    return group.windowColumns <= 0 ||
           columnKey(*window, std::clamp(int(group.columns[0]), 0, group.windowColumns - 1)) == group.first;
}

bool IdentifyMemo::matches(const Plot &plot) const
{
    const PlotSettings &s = plot.getPlotSettings();
    const PlotSelection &sel = plot.getPlotSelection();
    // Every setting compared here is stored by make. A new setting that affects the rows or texts
    // has to be added in both places, or the readout stays out of date until the next press.
    if (!made || plotType != s.plotType || x2Link != s.axisOptions.x2Link.type ||
        y2Link != s.axisOptions.y2Link.type || pieValues != s.generalOptions.showPieValues ||
        thetaR != s.generalOptions.polarThetaR || summaryStatistic != s.generalOptions.summaryStatistic ||
        int(groups.size()) != sel.groupCount())
        return false;
    for (int g = 0; g < sel.groupCount(); ++g)
        if (!sameGroup(sel, g, groups[size_t(g)]))
            return false;
    return true;
}

void IdentifyMemo::make(const Plot &plot)
{
    const PlotSettings &s = plot.getPlotSettings();
    const PlotSelection &sel = plot.getPlotSelection();
    plotType = s.plotType;
    x2Link = s.axisOptions.x2Link.type;
    y2Link = s.axisOptions.y2Link.type;
    pieValues = s.generalOptions.showPieValues;
    thetaR = s.generalOptions.polarThetaR;
    summaryStatistic = s.generalOptions.summaryStatistic;
    groups.resize(size_t(sel.groupCount()));
    for (int g = 0; g < sel.groupCount(); ++g)
        readGroup(sel, g, groups[size_t(g)]);

    const int t = plotType;
    shown = shownValues(s);
    // Fills and sizes the vector in one call, so rows left on by an earlier plot type are cleared
    // before the current ones are set.
    rows.fill(false, 8);
    // Pie and angle-radius plots replace the first four rows rather than adding to them: a pie
    // shows row 6 or row 7, and a polar plot in angle and radius shows rows 4 and 5.
    if (t == PieType) {
        rows[pieValues ? 7 : 6] = true;
    } else if (polarAngleRadius(s)) {
        rows[4] = rows[5] = true;
    } else {
        rows[0] = shown.x;
        rows[1] = shown.y;
        rows[2] = shown.x2;
        rows[3] = shown.y2;
    }
    xText = sel.isXText(0);
    x2Text = directX2(t) && sel.isXText(1);
    for (int axis = 0; axis < 4; ++axis)
        time[axis] = axisTime(plot, axis);
    none = miscText(MiscStrings::Misc34);
    // Grows the list to eight entries on the first make and leaves it alone afterwards. The old
    // texts stay so that doIdentifyPt can reuse their storage.
    while (texts.size() < 8)
        texts.append(QString());
    made = true;
}

// Finds the text that labels a position on a text axis: side 1 searches the X2 groups, any other
// side the rest. The caller's text is left as it was when nothing is found, so callers pass in an
// empty string.
void Plot::getIdentText(double position, QString &text, int side) const
{
    const PlotSelection &sel = m_plotSelection;
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    for (int g = 0; g < sel.groupCount(); ++g) {
        if (sel.isX2(g) != (side == 1))
            continue;
        DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window || window->getMaxColumns() <= 0)
            continue;
        const int column = std::clamp(int(sel.m_columns[g][0]), 0, window->getMaxColumns() - 1);
        const DataColumnPtr data = window->getColumn(column);
        if (data->getDataType() != MP::TextType)
            continue;
        // Rows count from 0 while positions on the axis count from 1, and subtracting a half
        // before truncating picks the nearest one: 2.8 gives 2.3 and so row 2, the third text.
        const int row = int(position - 0.5);
        if (row >= 0 && row < window->getMaxRows() && row < data->getColumnSize() && data->isFilledNotMasked(row))
            text = data->getStringValue(row);
        // The first group on this side with a text column settles the matter, even if its row is
        // empty or masked. Later groups are not tried.
        return;
    }
}

// Reads the point once for X and Y and once more for each second axis in use, then writes all
// eight texts and emits them. The plot's own second axis wins over a link, so a linked value is
// read only for types without that axis.
void Plot::doIdentifyPt(PlotSettings &s, const QPointF &point, bool xText, bool x2Text, bool x2Linked, bool y2Linked,
                        bool showX, bool showX2, bool showY, bool showY2, bool inside)
{
    IdentifyMemo &memo = *m_identMemo;
    const int t = s.plotType;
    const AxisOptions &a = s.axisOptions;
    const TransformFrames &frames = memo.frames();
    double x = 0, y = 0, x2 = 0, y2 = 0, unused = 0;
    const int result = doPointTransform(s, frames, point, x, y, false, false, true, false, false);
    int y2Result = -1, x2Result = -1;
    if (directY2(t))
        y2Result = doPointTransform(s, frames, point, unused, y2, t == PlotTypes::DoubleXY, true, true, false, false);
    else if (y2Linked)
        y2Result = doPointTransform(s, frames, point, unused, y2, false, false, true, false, true);
    if (directX2(t))
        x2Result = doPointTransform(s, frames, point, x2, unused, true, t == PlotTypes::DoubleXY, true, false, false);
    else if (x2Linked)
        x2Result = doPointTransform(s, frames, point, x2, unused, false, false, true, true, false);
    const bool valid = result != -1 && inside;
    const bool pie = t == PieType;
    const bool ar = polarAngleRadius(s);
    // Rows: X, Y, X2, Y2, R, theta, percent, pie value. Each text is written
    // over the one the last move left, so that a move of the same kind
    // allocates nothing while no one else holds the texts.
    QStringList &texts = memo.texts;
    // The main value goes to the row that suits the plot: percent 6, pie value 7, radius 4,
    // otherwise Y at 1. For a pie xRow stays 0 and gets the "none" text, as showX is false there.
    const int yRow = pie && s.generalOptions.showPieValues ? 7 : pie ? 6 : ar ? 4 : 1;
    const int xRow = ar ? 5 : 0;
    const auto setNone = [&](int row) {
        // Skipping the write when the row already shares the "none" text avoids detaching the list
        // on each move.
        if (!texts.at(row).isSharedWith(memo.none))
            texts[row] = memo.none;
    };
    // Blanks rows left by another kind of plot, such as row 6 after a pie gives way to an XY plot.
    // The four rows skipped here are all written further down.
    for (int row = 0; row < 8; ++row)
        if (row != yRow && row != xRow && row != 2 && row != 3 && !texts.at(row).isNull())
            texts[row] = QString();
    if (showY && valid) {
        // Pie values take their number format from the X axis and are not read as times, which
        // newPointText repeats in its case 2.
        if (pie)
            assignReadoutValue(texts[yRow], y, a.x, AxisTime());
        else
            assignReadoutValue(texts[yRow], y, a.y, memo.time[1]);
    } else {
        setNone(yRow);
    }
    // Only result 0 carries an x. Results 1, 2 and 3 set y alone and leave x at its initial 0,
    // which must not be shown as a reading.
    if (showX && valid && (result == 0)) {
        if (xText) {
            // Starts empty so that a position with no text shows as blank and not as the text of
            // the last move.
            QString text;
            getIdentText(x, text, 0);
            texts[xRow] = text;
        } else {
            assignReadoutValue(texts[xRow], x, a.x, memo.time[0]);
        }
    } else {
        setNone(xRow);
    }
    if (showX2 && x2Result != -1 && inside) {
        if (directX2(t) && x2Text) {
            QString text;
            getIdentText(x2, text, 1);
            texts[2] = text;
        } else {
            // A linked X2 was read on the X axis, so it takes that axis's format and time facts; a
            // direct one uses a.x2 and axis number 3.
            assignReadoutValue(texts[2], x2, directX2(t) ? a.x2 : a.x, memo.time[directX2(t) ? 3 : 0]);
        }
    } else {
        setNone(2);
    }
    if (showY2 && y2Result != -1 && inside)
        assignReadoutValue(texts[3], y2, directY2(t) ? a.y2 : a.y, memo.time[directY2(t) ? 2 : 1]);
    else
        setNone(3);
    emit identValuesChanged(texts);
}

// Joins the values of a point in the order X, Y, X2, Y2, with one digit more than the axis labels
// show. labelForm picks the separator and finishing for a label, otherwise the values are parted
// by tabs. An empty result means the point could not be read.
QString Plot::newPointText(PlotSettings &s, const QPointF &point, bool labelForm, bool xText, bool x2Text, bool,
                           bool showX2, bool, bool showY2)
{
    const int t = s.plotType;
    const AxisOptions &a = s.axisOptions;
    const NumberSettings &ns = numbers();
    const QString sep = labelForm ? QString(ns.groupSeparator) + QString(ns.spaceChar) : QString(ns.tabChar);
    double x = 0, y = 0, unused = 0;
    const int result = doPointTransform(s, point, x, y, false, false, true, false, false);
    const auto number = [&](double v, const Axis &axis, int timeAxis) {
        return formatValue(*this, v, axis, timeAxis, axis.labelFormat.digits + 1, labelForm);
    };
    // The Y2 part: a failed transform empties the whole text.
    const auto appendY2 = [&](QString &text, bool direct) {
        if (!showY2)
            return true;
        double y2 = 0;
        const int r = direct ? doPointTransform(s, point, unused, y2, t == PlotTypes::DoubleXY, true, true, false, false)
                             : doPointTransform(s, point, unused, y2, false, false, true, false, true);
        if (r == -1)
            return false;
        text += sep + number(y2, direct ? a.y2 : a.y, direct ? 2 : 1);
        return true;
    };
    QString text;
    switch (result) {
    case 0: {
        if (xText) {
            getIdentText(x, text, 0);
            // An empty axis text takes its separator with it, so the result then starts with the Y
            // value.
            if (!text.isEmpty())
                text += sep;
        } else {
            text = number(x, a.x, 0) + sep;
        }
        text += number(y, a.y, 1);
        if (showX2) {
            double x2 = 0;
            const bool direct = directX2(t);
            const int r = direct ? doPointTransform(s, point, x2, unused, true, t == PlotTypes::DoubleXY, true, false,
                                                    false)
                                 : doPointTransform(s, point, x2, unused, false, false, true, true, false);
            // A failed second axis gives up the whole text, so that a row with a value missing is
            // not taken for a complete one.
            if (r == -1)
                return QString();
            QString part;
            if (direct && x2Text)
                getIdentText(x2, part, 1);
            else
                part = number(x2, direct ? a.x2 : a.x, direct ? 3 : 0);
            text += sep + part;
        }
        if (!appendY2(text, directY2(t)))
            return QString();
        return text;
    }
    case 1: return number(y, a.y, 1);
    case 2: {
        LabelFormat format = a.x.labelFormat;
        format.digits = short(format.digits + 1);
        format.setShowTrailingZeros(true);
        text = mpf2a(y, format, 3, true, false, false);
        if (labelForm)
            ParseLbl(text, format, 3, false);
        else
            ParseLbl2(text, format);
        // Only a percentage in a label gets this suffix; the clipboard form stays a bare number.
        if (labelForm && !s.generalOptions.showPieValues)
            text += miscText(MiscStrings::Misc716);
        return text;
    }
    case 3:
        text = number(y, a.y, 1);
        if (!appendY2(text, t == 22 || t == 23))
            return QString();
        return text;
    default: return QString();
    }
}

// Adds a line running 20 units to the right from the point, with the arrow style of the line tool.
// The style index is clamped to the list, and an empty list, which would leave clamp without a
// valid range, gives a default arrow.
void Plot::addIdentArrow(const QPointF &point, int group)
{
    if (!m_windowLink)
        return;
    const QVector<ArrowHead> &arrows = m_plotSettings.arrowHeads;
    const ArrowHead arrow =
        arrows.isEmpty() ? ArrowHead() : arrows.at(std::clamp(m_lineToolArrowStyle, 0, int(arrows.size()) - 1));
    const QLineF line(MapPtLowToRef(point), MapPtLowToRef(point + QPointF(20, 0)));
    m_windowLink->buildAddObject(PlotObject(new LineObject(arrow, line, m_toolAttributes)), group, -1, false, false);
}

void Plot::getPointValues(const QPointF &point, const Modifiers &modifiers, bool pressed, bool released)
{
    PlotSettings &s = m_plotSettings;
    const int t = s.plotType;
    if (!m_identMemo)
        m_identMemo = std::make_shared<IdentifyMemo>();
    IdentifyMemo &memo = *m_identMemo;
    // Checking the frames here serves two ends: the test whether the point lies within the axes,
    // and the frames that doIdentifyPt uses a few lines later.
    const bool inside = memo.checkFrames(s).loResAxis.contains(point);
    // A press makes the memo anew, so that what no key holds (the words of
    // the readout) is read once a drag.
    if (pressed || !memo.matches(*this))
        memo.make(*this);
    const Shown shown = memo.shown;
    const bool x2Linked = s.axisOptions.x2Link.type == LinkedType;
    const bool y2Linked = s.axisOptions.y2Link.type == LinkedType;
    const bool xText = memo.xText;
    const bool x2Text = memo.x2Text;
    if (pressed) {
        emit identReadoutVisible(false);
        emit identRowsChanged(memo.rows);
    }
    doIdentifyPt(s, point, xText, x2Text, x2Linked, y2Linked, shown.x, shown.x2, shown.y, shown.y2, inside);
    // Moves and presses end here. Labels and clipboard text are made only on release, inside the
    // axes of a built plot that is not of the text type.
    if (!released || t == TextType || m_plotNotBuilt || !inside)
        return;
    if (modifiers.alt) {
        const QString text = newPointText(s, point, true, xText, x2Text, false, shown.x2, false, shown.y2);
        if (!text.isEmpty() && m_windowLink) {
            // The macro makes arrow and label one undo step, so nothing between begin and end may
            // return early.
            m_windowLink->beginUndoMacro(MiscStrings::Misc555);
            if (t != PieType)
                addIdentArrow(point, 1);
            PlotLabel label;
            label.init();
            label.setText(text);
            if (!s.labelAttributes.isEmpty())
                label.setLabelAttributes(s.labelAttributes.at(0), 2);
            const int size = s.labelAttributes.isEmpty() ? 12 : s.labelAttributes.at(0).size;
            // The label starts 25 units to the right, 5 past the end of the arrow, and a third of
            // the text size lower: size 12 gives 4.
            label.position = MapPtLowToRef(QPointF(point.x() + 25, point.y() + size / 3));
            m_windowLink->buildAddLabel(label, 1, -1, false, false);
            m_windowLink->endUndoMacro();
        }
    }
    if (modifiers.shift) {
        MPApplication *app = MPApplication::instance();
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!app || !clipboard)
            return;
        const NumberSettings &ns = numbers();
        const QString tab(ns.tabChar);
        const QString eol(ns.lfChar);
        const QString kind = GetDataStreams().plotPointMime;
        const int windowId = m_windowLink ? m_windowLink->getLinkedWindowId() : -1;
        const QMimeData *held = clipboard->mimeData();
        QString text;
        bool append = false;
        if (held && held->hasFormat(kind)) {
            QDataStream in(held->data(kind));
            qint32 id = -1;
            in >> id;
            if (in.status() != QDataStream::Ok)
                id = -1;
            // The point joins the held text if it came from the same window, or from any window
            // with Control down, and no reset is pending. Otherwise a new table with a heading
            // line is begun.
            append = !app->getPlotResetIdent() && (id == windowId || modifiers.control);
            if (append) {
                text = held->text();
                // The pair is replaced before the single return, which would otherwise match
                // inside the pair and leave its line feed behind as a second line end.
                text.replace(QLatin1String("\r\n"), eol).replace(QChar('\r'), eol);
                // A point is written without a line end, so the next one has to supply it before
                // adding its own row.
                if (!text.isEmpty() && !text.endsWith(eol))
                    text += eol;
            }
        }
        if (!append) {
            // The headings follow the order of values in newPointText, so the columns line up.
            const bool pieValues = t == PieType && s.generalOptions.showPieValues;
            if (shown.x)
                text += miscText(polarAngleRadius(s) ? MiscStrings::Misc674 : MiscStrings::Misc666) + tab;
            text += miscText(pieValues                 ? MiscStrings::Misc678
                             : t == PieType            ? MiscStrings::Misc713
                             : polarAngleRadius(s)     ? MiscStrings::Misc673
                                                       : MiscStrings::Misc669);
            if (shown.x2)
                text += tab + miscText(MiscStrings::Misc668);
            if (shown.y2)
                text += tab + miscText(MiscStrings::Misc671);
            text += eol;
        }
        text += newPointText(s, point, false, xText, x2Text, false, shown.x2, false, shown.y2);
        if (text.isEmpty())
            return;
        // Cleared once a point is ready to copy, so that the next one from this window is
        // appended.
        app->setPlotResetIdent(false);
        QByteArray id;
        QDataStream out(&id, QIODevice::WriteOnly);
        // Written as qint32 because that is the type read back from the held data above.
        out << qint32(windowId);
        auto *mime = new QMimeData;
        mime->setText(text);
        mime->setData(kind, id);
        // The held data may become invalid here, so its text was copied out beforehand. The
        // clipboard takes ownership of mime, which must not be deleted.
        clipboard->clear();
        clipboard->setMimeData(mime);
    }
}
