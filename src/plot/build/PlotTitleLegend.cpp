// The plot title, the legend entries and the layout of a legend group.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "core/Geometry.h"
#include "data/columns/CellText.h"
#include "core/NumberFormat.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/LegendBox.h"
#include "plot/canvas/LegendFitFlag.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/PlotTypes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace PlotTypes;
using LegendBox::grownBox;

namespace
{

// MarkedBit is cleared on each entry a build touches, so that the later clearMarkedText call
// spares it. EntryHeight is the height given to one entry in a legend that was not moved. MaxRows
// is the size of the row tables in setLegend.
enum { MarkedBit = 0x2, EntryHeight = 360, MaxRows = 100 };

// Legends of these types number their entries by variable; the others count
// from -99 so that column-like legends are told apart.
bool idIsVariable(int type)
{
    // The entry of variable 3 gets the id 3 in a line plot and -96 in a column plot.
    // sortLegendText adds the 99 back to negative ids, so both forms sort by variable.
    switch (type) {
    case Line: case Scatter: case Box: case Probability: case Polar: case Percentile: case XYProbability:
    case DoubleX: case Step: case Function: case Dot: case Fill: return true;
    default: return false;
    }
}

bool hasSecondLegend(int type)
{
    // For a bubble plot the second legend shows bubble sizes; for the other types it names the
    // variables on the second Y axis.
    return type == DoubleY || type == DoubleXY || type == DoubleYColumn || type == DoubleYBar || type == Bubble;
}

// The first column of a group that gets a legend entry: 1 for types whose first column is not a
// plotted variable, 0 for types where it is.
int firstLegendSlot(int type)
{
    switch (type) {
    case Line: case Scatter: case DoubleY: case Polar: case StackColumn: case Column: case XYProbability:
    case HorizontalBar: case StackBar: case DoubleX: case DoubleXY: case Step: case Function: case DoubleYColumn:
    case DoubleYBar: case FloatingColumn: case FloatingBar: case Fill: case Bubble: return 1;
    default: return 0;
    }
}

QString columnName(const DataWindow *window, int column)
{
    // A closed window or a column number out of range gives an empty name, so such an entry has no
    // text but still takes its number.
    return window && column >= 0 && column < window->getColumnCount() ? window->getColumnName(column) : QString();
}

// A category's name: the cell's text in a text column, else its number in the
// column's format without thousands separators.
QString categoryText(const AbstractDataColumn *column, int row)
{
    // An empty or masked cell gives an empty name, as does a row outside the column.
    if (!column || row < 0 || row >= column->getColumnSize() || !column->isFilledNotMasked(row))
        return QString();
    const MP::DataTypes type = column->getDataType();
    if (type == MP::TextType)
        return column->getStringValue(row);
    // The format is a local copy, so dropping the separators here does not change the column
    // itself.
    NumberFormat format = column->getColumnInfo().getNumberFormat();
    format.clearFlagBit(NumberFormat::ShowThousands);
    return MPDoubleToString(column->getDataValue(row), format, type);
}

// A new entry label at the end of a legend group; -1 when the label store or
// the order list is full.
int addEntryLabel(Plot &plot, const PlotSettings &s, const QString &text, const QPointF &at, short kind, int group)
{
    const int index = plot.addLbl(s, text, at, -1, kind, kind);
    if (index < 0)
        return -1;
    if (plot.InsertObjectToOrderList(group, -1, index, PListObject::LabelKind, -1) < 0) {
        // Without an order list entry nothing would lead to the label, so its slot is given back.
        plot.getLabels()[index].clearLabel();
        return -1;
    }
    return index;
}

} // namespace

// Mode 1 adds a new title label; the other modes only rewrite the text of an existing one. The
// text is the function for a function plot, a fixed text for a Text plot, and otherwise the name
// of the first group's data window, or empty when that window is not found.
void Plot::buildPlotTitle(const PlotSelection &sel, PlotSettings &s, int plotGroup, int mode)
{
    ++m_titleStepCalls;
    QString text;
    if (s.plotType == Function) {
        text = GetMiscString(MiscStrings::Misc710) + s.generalOptions.function.function;
    } else if (s.plotType == Text) {
        text = GetMiscString(MiscStrings::Misc709);
    } else if (sel.groupCount() > 0) {
        const MPApplication *app = MPApplication::instance();
        if (const DataWindow *window = app ? GetDataWindowFromId(sel.m_dataWindowId[0]) : nullptr)
            text = window->getWindowName();
    }
    if (mode != 1) {
        // When no title exists, a refresh does not bring it back.
        const int index = findLbl(PlotLabel::TitleKind, 0);
        if (index >= 0)
            m_labels[index].setText(text);
        return;
    }
    const int index = addLbl(s, text, m_plotDefaults.refs.titlePos, -1, PlotSettings::TitleLabel, PlotLabel::TitleKind);
    if (index < 0)
        return;
    const int entry = InsertObjectToOrderList(plotGroup, -1, index, PListObject::LabelKind, -1);
    if (entry < 0) {
        m_labels[index].clearLabel();
        return;
    }
    // The settings' display flags are stored as hide flags.
    m_orderList[entry].setVisible(!s.displayTitle);
    // displayTitle set means hidden here, so the title also loses its selection; otherwise an
    // invisible label could stay selected.
    if (s.displayTitle)
        m_orderList[entry].setSelected(false);
}

// Finds or makes the legend groups, walks the selection to make or touch one entry per variable,
// and then removes leftovers, sorts and lays out. Mode 1 adds new entries, mode 3 rewrites
// existing ones and adds those that are absent, and other modes leave texts and ids as they are.
// count limits the entries, and with 0 the selection is not walked.
void Plot::buildPlotLegend(const PlotSelection &sel, PlotSettings &s, Limits &lim, int count, int mode, int plotGroup)
{
    ++m_legendStepCalls;
    const int type = s.plotType;
    const bool second = hasSecondLegend(type);
    const auto legendGroup = [&](int groupClass) {
        int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        if (group < 0)
            group = AddGroup(plotGroup, -1, groupClass, -1);
        // addLegendFrame returns true on failure. A group that can't get its box is deleted at
        // once, so no legend without a frame stays in the order list.
        if (group >= 0 && findNthObjectOfType(group, LegendBoxObjectType, -1, 1) < 0 && addLegendFrame(group)) {
            DeleteOrderListItem(group);
            group = -1;
        }
        return group;
    };
    const int legend = legendGroup(GroupObject::LegendGroup);
    // Without the main legend there is nothing to fill. A second legend that fails is only left
    // out: its index stays -1 and makeEntry ignores entries for it.
    if (legend < 0)
        return;
    const int legend2 = second ? legendGroup(GroupObject::SecondLegendGroup) : -1;

    const PlotRefs &refs = m_plotDefaults.refs;
    const AxisLabelPositions &stored = s.labelPositions;
    // A legend the user has moved keeps its stored rectangle; otherwise the default position
    // applies, with the height of one entry to begin with.
    QRectF rect = stored.legendMoved ? stored.legendRect : QRectF(refs.legendPos, QSizeF(refs.legendWidth, EntryHeight));
    QRectF rect2 =
        stored.y2LegendMoved ? stored.y2LegendRect : QRectF(refs.y2LegendPos, QSizeF(refs.y2LegendWidth, EntryHeight));
    // True for modes 1 and 3: masking out bit 1 turns 3 into 1, while 0 and 2 both become 0.
    const bool renewText = (mode & ~2) == 1;
    const bool link = s.labelOptions.linkTextToVariableColor;
    const auto recolour = [&](int index, int v) {
        if (link && v >= 0 && v < s.variables.size())
            m_labels[index].setFontColor(s.variables.at(v).main.lineColor);
    };
    // One entry of variable v; text is asked only when the entry is renewed.
    const auto makeEntry = [&](int v, short id, short kind, int group, const QRectF &at, const auto &text) {
        if (group < 0)
            return;
        int index = findLblById(kind, short(v));
        if (renewText) {
            // Mode 1 adds an entry without regard to one already found; mode 3 adds only where the
            // lookup failed.
            if (mode == 1 || index < 0) {
                index = addEntryLabel(*this, s, text(), at.topLeft(), kind, group);
                if (index < 0)
                    return;
            } else {
                m_labels[index].setText(text());
            }
            // An entry whose variable has left the selection is not reached here, so a mark it
            // carries stays for clearMarkedText.
            m_labels[index].flags &= ~MarkedBit;
            m_labels[index].labelId = id;
        } else if (index < 0) {
            return;
        } else {
            // Touched without new text: still an entry of this build.
            m_labels[index].flags &= ~MarkedBit;
        }
        recolour(index, v);
    };

    const MPApplication *app = MPApplication::instance();
    // counter counts the entries of the main legend and is held against count; secondCounter
    // counts columns that belong elsewhere but still use up a variable number.
    int counter = 0;
    int secondCounter = 0;
    int bubbleVariable = -1;
    int primaryEntries = 0, secondaryEntries = 0;
    for (int g = 0; count > 0 && app && g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        const int columns = sel.columnCount(g);
        if (window) {
            // The inner function runs after nameOf has returned, so it holds copies. The name is
            // looked up only if makeEntry really renews the text.
            const auto nameOf = [&](int slot) { return [=] { return columnName(window, sel.m_columns[g][slot]); }; };
            switch (type) {
            case Pie: {
                // One entry per category that has a value, named after the category.
                const AbstractDataColumn *categories =
                    columns > 0 && window->checkColumnIndex(sel.m_columns[g][0])
                        ? window->getColumn(sel.m_columns[g][0]).data()
                        : nullptr;
                for (int n = 0; n < s.catInfo.groupCount && counter < count; ++n) {
                    int row = -1;
                    // A category without a row is skipped and uses no number: if the second of
                    // three has none, the others become entries 0 and 1.
                    if (getPGRow(n, row))
                        continue;
                    // Variable numbers repeat after 99, so entry 99 is numbered 0 again and takes
                    // the id -99.
                    const int v = counter % 99;
                    makeEntry(v, short(v - 99), PlotLabel::LegendKind, legend, rect,
                              [&] { return categoryText(categories, row); });
                    ++counter;
                }
                break;
            }
            case DoubleY: case DoubleXY: case DoubleYColumn: case DoubleYBar:
                for (int c = 1; c < columns; ++c) {
                    // Both legends share one numbering in column order. For columns on Y, Y2 and Y
                    // the numbers are 0, 1 and 2, with 0 and 2 in the first legend and 1 in the
                    // second.
                    const int v = (counter + secondCounter) % 99;
                    const short id = short(type == DoubleYColumn || type == DoubleYBar ? v - 99 : v);
                    if (sel.isY2(g, c)) {
                        makeEntry(v, id, PlotLabel::Y2LegendKind, legend2, rect2, nameOf(c));
                        ++secondCounter;
                        ++secondaryEntries;
                    } else {
                        makeEntry(v, id, PlotLabel::LegendKind, legend, rect, nameOf(c));
                        ++counter;
                        ++primaryEntries;
                    }
                }
                break;
            // One entry per group, named after its second column, while the counter moves on by
            // every value column. Two groups of X plus three columns give the variables 0 and 3.
            case HighLow: {
                const int v = counter % 99;
                if (columns > 1)
                    makeEntry(v, short(v - 99), PlotLabel::LegendKind, legend, rect, nameOf(1));
                counter += std::max(0, columns - 1);
                break;
            }
            case Bubble:
                for (int c = 1; c < columns; ++c) {
                    // Size columns get no entry of their own; their values appear in the size
                    // legend made after the loop.
                    if (sel.isY2(g, c)) {
                        ++secondCounter;
                        continue;
                    }
                    const int v = counter % 99;
                    if (bubbleVariable < 0)
                        bubbleVariable = v;
                    makeEntry(v, short(v - 99), PlotLabel::LegendKind, legend, rect, nameOf(c));
                    ++counter;
                }
                break;
            default: {
                const bool markersOnly = type == Box || type == Percentile;
                for (int c = firstLegendSlot(type); c < columns; ++c) {
                    // Columns without the Y2 flag get no entry but still count for the variable
                    // number. If only the third of three columns has the flag, its entry is
                    // variable 2.
                    if (markersOnly && !sel.isY2(g, c)) {
                        ++secondCounter;
                        continue;
                    }
                    const int v = (markersOnly ? counter + secondCounter : counter) % 99;
                    makeEntry(v, short(idIsVariable(type) ? v : v - 99), PlotLabel::LegendKind, legend, rect, nameOf(c));
                    ++counter;
                }
                break;
            }
            }
        }
        // The limit is tested between groups, so a group that was begun is finished first; only
        // the pie case also tests it inside.
        if (counter >= count)
            break;
    }
    if (type == DoubleY || type == DoubleXY || type == DoubleYColumn || type == DoubleYBar) {
        // An unmoved legend grows with its entries: three of them give a height of 1080. A moved
        // one keeps the height the user gave it.
        if (!stored.legendMoved)
            rect.setHeight(EntryHeight * primaryEntries);
        if (!stored.y2LegendMoved)
            rect2.setHeight(EntryHeight * secondaryEntries);
    }
    if (type == Bubble && legend2 >= 0)
        buildBubbleSizeLegend(s, lim.y2, legend2, bubbleVariable, mode, rect2);

    const auto showOrHide = [&](int groupClass) {
        const int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        if (group < 0)
            return;
        // displayLegend is a hide flag, as displayTitle is. Hiding also deselects the group and
        // its members, so that no invisible object stays selected.
        m_orderList[group].setVisible(!s.displayLegend);
        if (s.displayLegend) {
            unselectListItem(group, false, false);
            unselectOrderListItems(group, -1, false, false);
        }
    };
    if (renewText || type == Bubble) {
        // In mode 1 the entries were just added in variable order, so there is nothing to remove
        // or sort.
        if (mode == 3 || type == Bubble) {
            clearMarkedText(legend);
            sortLegendText(legend);
            if (legend2 >= 0) {
                clearMarkedText(legend2);
                // Size entries all carry the id of the same variable, so sorting by id has no
                // meaning for them; they keep the order of the scale values.
                if (type == Bubble)
                    unselectOrderListItems(legend2, -1, false, false);
                else
                    sortLegendText(legend2);
            }
        }
        setLegend(MapRectRefToLow(rect), legend);
        showOrHide(GroupObject::LegendGroup);
        if (legend2 >= 0) {
            QRectF low = MapRectRefToLow(rect2);
            // Shifts the left edge by the widest entry plus 13, the same 13 that setLegend takes
            // off the width. setLeft keeps the right edge in place, so the rectangle gets wider: a
            // widest entry of 60 adds 73.
            if (!stored.y2LegendMoved)
                low.setLeft(low.left() - (sizeLegendBox(getGroupIndex(legend2)) + 13));
            setLegend(low, legend2);
            showOrHide(GroupObject::SecondLegendGroup);
        }
    } else {
        // Without renewed texts the existing entries are only laid out again, so visibility and
        // order stay as they were.
        resetLegend(legend, true);
        if (legend2 >= 0)
            resetLegend(legend2, true);
    }
}

// The size legend of a bubble plot: one entry per bubble scale value, drawn
// with the bubble of that size and tied to the first bubble variable.
void Plot::buildBubbleSizeLegend(PlotSettings &s, const ALimits &sizeLimits, int group, int variable, int mode,
                                 QRectF &rect)
{
    const QVector<double> &values = m_bubblePts.scaleValues;
    if (values.isEmpty() || variable < 0)
        return;
    const Axis &axis = s.axisOptions.y2;
    // A copy, because a date or time axis changes the relative-time setting for these labels
    // alone.
    LabelFormat format = axis.labelFormat;
    int dataKind = 3;
    int dateFormat = 0;
    bool relative = false;
    if (isAxisDataTimeType(2, dateFormat, relative)) {
        dataKind = 2;
        format.setIsRelativeTime(true);
    }
    // Size entries are reused by position, as they share one id and can't be told apart by it. In
    // mode 1 the list stays empty and each value gets a new label.
    QVector<int> existing;
    for (int e = mode == 1 ? -1 : getGroupIndex(group); e > 0; e = m_orderList.at(e).next)
        if (const PlotLabel *label = getOrderListLabel(e); label && label->kind == PlotLabel::Y2LegendKind)
            existing.append(m_orderList.at(e).index);
    // With fewer values than entries the height goes back to one entry, so the layout doesn't keep
    // the room of the longer list.
    if (values.size() < existing.size())
        rect.setHeight(EntryHeight);
    const bool link = s.labelOptions.linkTextToVariableColor;
    for (int k = 0; k < values.size(); ++k) {
        // A reversed axis lists the values from the last to the first: with three values, entry 0
        // shows value 2.
        const double value = values.at(axis.reversed ? values.size() - 1 - k : k);
        QString text = mpf2a(value, format, dataKind, true, false, false);
        ParseLbl(text, format, dataKind, axis.isScaleLogType());
        int index = k < existing.size() ? existing.at(k) : -1;
        if (index < 0) {
            index = addEntryLabel(*this, s, text, rect.topLeft(), PlotLabel::Y2LegendKind, group);
            if (index < 0)
                return;
        } else {
            m_labels[index].setText(text);
        }
        PlotLabel &label = m_labels[index];
        label.flags &= ~MarkedBit;
        label.labelId = short(variable);
        if (link && variable < s.variables.size())
            label.setFontColor(s.variables.at(variable).main.lineColor);
        short size = 0;
        // The size comes from the limits this build found for the size axis, so the sample follows
        // the scale of the current data.
        calcBubbleSize(s, sizeLimits, value, size);
        label.bubbleSize = size;
    }
}

// Brings the label entries of a group into variable order by relinking them. Members that are not
// labels, such as the legend box, are not collected and keep their place.
void Plot::sortLegendText(int group)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return;
    QVector<QPair<int, int>> pairs; // (variable, entry)
    for (int e = g->firstMember; e > 0 && e < m_orderList.size(); e = m_orderList.at(e).next)
        if (const PlotLabel *label = getOrderListLabel(e))
            pairs.append({label->labelId < 0 ? label->labelId + 99 : label->labelId, e});
    const auto byVariable = [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; };
    // A list already in order is left alone, which spares the relinking and keeps the links as
    // they are.
    if (std::is_sorted(pairs.begin(), pairs.end(), byVariable))
        return;
    // All entries are unlinked before the first is linked again, so that appending them one by one
    // gives the sorted order.
    for (const auto &p : pairs)
        UnlinkOrderListItem(p.second);
    std::stable_sort(pairs.begin(), pairs.end(), byVariable);
    for (const auto &p : pairs)
        LinkOrderListItem(group, -1, p.second);
}

namespace
{

// The data window and column of plotted variable v: groups and columns in
// order, X columns and bubble sizes left out, at most 99 variables.
bool variableColumn(const PlotSelection &sel, int type, int variable, DataWindow *&window, int &column)
{
    MPApplication *app = MPApplication::instance();
    if (!app || variable < 0 || variable >= PlotSettings::VariableSlots)
        return false;
    const int first = Plot::hasXVariable(type) ? 1 : 0;
    // Counts as the plot numbers its variables: with two groups of X and two Y columns, variable 2
    // is the first Y column of the second group.
    int counter = 0;
    for (int g = 0; g < sel.groupCount(); ++g) {
        for (int c = first; c < sel.columnCount(g); ++c) {
            if (type == Bubble && sel.isY2(g, c))
                continue;
            if (counter == variable) {
                window = GetDataWindowFromId(sel.m_dataWindowId[g]);
                column = sel.m_columns[g][c];
                // window and column are set here even when the answer is false, so callers may use
                // them only after true.
                return window && column >= 0 && column < window->getColumnCount();
            }
            if (++counter >= PlotSettings::VariableSlots)
                return false;
        }
    }
    return false;
}

} // namespace

bool Plot::varCurveFitHere(short variable) const
{
    DataWindow *window = nullptr;
    int column = -1;
    // When the data can be reached it alone decides, even if the flag on the legend entry says
    // otherwise.
    if (variableColumn(m_plotSelection, m_plotSettings.plotType, variable, window, column))
        return window->columnHasCurveFit(column);
    // A plot opened without its data still shows the fits it was saved with:
    // its legend entry remembers whether the variable had one.
    for (const PlotLabel &label : m_labels)
        if (isLegendEntry(label) && legendEntryVariable(label) == variable)
            return (label.flags & LegendFitFlag) != 0;
    return false;
}

// Returns false and changes nothing when the variable's column can't be reached or has no fit.
bool Plot::varCurveFitDelete(short variable, bool removeLabels)
{
    DataWindow *window = nullptr;
    int column = -1;
    if (!variableColumn(m_plotSelection, m_plotSettings.plotType, variable, window, column) ||
        !window->columnHasCurveFit(column))
        return false;
    // The fits belong to the column and not to this plot, so the data window is the one marked as
    // changed.
    window->deleteColumnCurveFits(column, removeLabels);
    window->setWindowChanged(true);
    // The cast gives null when the plot has no window or one of another class, and the menus are
    // then left alone.
    if (auto *base = qobject_cast<WindowBase *>(getPlotWindow()))
        base->adjustMenuState();
    return true;
}

// ---- Legend layout

double Plot::sizeLegendBox(int first) const
{
    // first is an order list index, normally a group's first member. Members other than labels are
    // passed over, and a group without labels gives 0.
    double widest = 0;
    for (int e = first; e > 0 && e < m_orderList.size(); e = m_orderList.at(e).next)
        if (m_orderList.at(e).kind == PListObject::LabelKind)
            widest = std::max(widest, getLabelFrame(m_orderList.at(e).index, 0).width());
    return widest;
}

// Lays out the entries inside rect, in the coordinates of the label frames. It looks for the first
// row count whose columns fit the width, spreads spare width and height between the entries, moves
// the labels, fits the box around them and puts the group at the corner of rect.
void Plot::setLegend(const QRectF &rect, int group)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return;
    QVector<int> entries;
    QVector<QSizeF> sizes;
    for (int e = g->firstMember; e > 0 && e < m_orderList.size(); e = m_orderList.at(e).next) {
        if (m_orderList.at(e).kind != PListObject::LabelKind)
            continue;
        entries.append(e);
        sizes.append(getLabelFrame(m_orderList.at(e).index, 0).size());
    }
    // A legend whose last entry has gone is deleted as a whole, its box included.
    if (entries.isEmpty()) {
        DeleteOrderListItem(group);
        return;
    }
    const int n = entries.size();
    // The text starts 8 to the right of and 5 below the corner; the 13 and 8 taken off below leave
    // room for the margins on both sides.
    const QPointF start = rect.topLeft() + QPointF(8, 5);
    const double usableWidth = rect.width() - 13;
    const double usableHeight = rect.height() - 8;
    QVector<double> tallest(MaxRows, 0), steps(MaxRows, 0);
    // Places the entries in columns of R rows; steps, when given, are the row steps.
    const auto layout = [&](int rows, double gap, const QVector<double> *rowSteps, QVector<QPointF> *places) {
        // Called without places this only measures. Each call fills tallest and steps anew, so
        // afterwards they describe the row count tried last.
        QRectF all;
        QPointF at = start;
        int row = 0;
        std::fill(tallest.begin(), tallest.end(), 0);
        std::fill(steps.begin(), steps.end(), 0);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && i % rows == 0) {
                // A new column starts right of everything placed so far, so its position follows
                // from the widest entry before it.
                at = QPointF(all.right() + gap, start.y());
                row = 0;
            }
            // Rows beyond the table size share slots with the first ones, which keeps the index in
            // range for very long legends.
            const int r = row % MaxRows;
            const QSizeF size = sizes.at(i);
            QPointF place = at;
            double step = size.height() - 2;
            if (rowSteps) {
                step = rowSteps->at(r);
                // Centres an entry in a row that is higher than it needs: a step of 20 and a
                // height of 12 move it down by 4.5.
                if (step > size.height() + 1)
                    place.ry() += (step - size.height() + 1) / 2;
            }
            if (places)
                places->append(place);
            const QRectF frame(place, size);
            all = all.isNull() ? frame : all.united(frame);
            tallest[r] = std::max(tallest[r], size.height());
            steps[r] = std::max(steps[r], size.height() - 2);
            at.ry() += step;
            ++row;
        }
        return all;
    };
    // Rounds up, so 7 entries in 3 rows need 3 columns.
    const auto columnsOf = [n](int rows) { return (n + rows - 1) / rows; };
    int rows = 1;
    double gap = 5;
    // Starts with everything in one row and adds rows until the width fits. The loop ends at the
    // latest with a single column, which is accepted even if it is too wide.
    for (;;) {
        const QRectF all = layout(rows, 5, nullptr, nullptr);
        const int columns = columnsOf(rows);
        if (columns == 1 || all.width() <= usableWidth) {
            // The spare width is shared among the gaps: with 200 usable, 150 used and three
            // columns each gap becomes 30.
            if (columns >= 2)
                gap = (usableWidth - all.width()) / (columns - 1) + 5;
            break;
        }
        int next = rows + 1;
        // Row counts that leave the number of columns unchanged are passed over: with 10 entries,
        // 5 rows are followed directly by 10.
        while (next < n && columnsOf(next) == columns)
            ++next;
        rows = next;
    }
    // Has to be a copy, as the next layout call sets steps back to zero before it reads the row
    // steps.
    QVector<double> rowSteps = steps;
    if (rows >= 2) {
        const int used = std::min(rows, int(MaxRows));
        double sumB = 0, sumA = 0;
        for (int r = 0; r < used; ++r) {
            sumB += tallest.at(r);
            sumA += steps.at(r);
        }
        if (sumA < usableHeight) {
            // The height left over is divided among the spaces between rows. With 100 usable and
            // three rows of 20 the spread is 20, so each row step becomes 40.
            const double spread = (usableHeight - sumB) / (rows - 1);
            if (rows * spread + sumB > sumA)
                for (int r = 0; r < used; ++r)
                    rowSteps[r] = tallest.at(r) + spread;
        }
    }
    QVector<QPointF> places;
    const QVector<double> fixedSteps = rowSteps;
    layout(rows, gap, &fixedSteps, &places);
    QRectF placed;
    for (int i = 0; i < n; ++i) {
        const int slot = m_orderList.at(entries.at(i)).index;
        const QRectF before = getLabelFrame(slot, 0);
        // moveListItem takes an offset, hence the difference between the wanted place and the
        // label's present frame.
        moveListItem(entries.at(i), places.at(i) - before.topLeft(), true, false, false);
        const QRectF after = getLabelFrame(slot, 0);
        placed = placed.isNull() ? after : placed.united(after);
    }
    // Uses the frames measured after the moves, so the box encloses the labels where they really
    // ended up.
    const QRectF box = grownBox(placed);
    // The box is expected as the group's first member; a group that begins with something else is
    // laid out without resizing a box.
    if (getOrderListObjectType(g->firstMember) == LegendBoxObjectType)
        setLegendBox(g->firstMember, MapRectLowToRef(box));
    calcGroupFrame(group);
    // qFuzzyCompare doesn't work against 0, so 1 is added to both sides. The whole group moves,
    // which keeps the entries in place within their box.
    if (!qFuzzyCompare(box.top() + 1, rect.top() + 1))
        moveListItem(group, rect.topLeft() - box.topLeft(), true, false, false);
}

// Does nothing when the plot has no plot group or no legend of that class.
void Plot::findAndResetLegend(int legendClass, bool deleteIfEmpty)
{
    const int plotGroup = findPlotGroupIndex();
    if (plotGroup < 0)
        return;
    const int legend = findNthObjectOfType(plotGroup, GroupObjectType, legendClass, 1);
    if (legend >= 0)
        resetLegend(legend, deleteIfEmpty);
}

QRectF Plot::calcLegendBox(QPainter *painter, int entry, double resolution, double scale, const QRectF &frame)
{
    const GroupObject *g = getGroupObject(entry);
    const QRectF stored = getLegendBox(g ? g->firstMember : entry);
    // At a scale of 1, within about 1e-12, the stored box already fits. entry may also be the box
    // itself instead of its group, and then the stored box is returned as well.
    if (!g || std::min(std::fabs(scale), 1.0) >= std::fabs(scale - 1) * 1e12)
        return stored;
    QRectF all;
    for (int e = g->firstMember; e > 0 && e < m_orderList.size(); e = m_orderList.at(e).next) {
        const PListObject &item = m_orderList.at(e);
        if (item.kind != PListObject::LabelKind || item.index < 0 || item.index >= m_labels.size())
            continue;
        // At another scale the labels are measured again with the painter, so the box fits the
        // text as it is drawn there.
        const QRectF local = m_labels.at(item.index).getLocalFrame(painter, this, resolution, scale, frame, 0);
        all = all.isNull() ? local : all.united(local);
    }
    if (all.isNull())
        return stored;
    // The margin grows with the resolution: at 144 dots per inch it is taken twice. The result
    // goes from the painter's frame to the high-resolution port and from there to reference units,
    // the form the stored box has.
    const QRectF hi = MapRect(grownBox(all, resolution / 72.0), frame, hiResPort());
    return MapRect(hi, hiResPlot(), m_plotSettings.dimensions.getRefRect());
}

// Returns true on failure, in which case the group has no new box and the caller decides what
// becomes of it.
bool Plot::addLegendFrame(int group)
{
    const GroupObject *g = getGroupObject(group);
    if (!g)
        return true;
    const int slot = nextObject();
    if (slot < 0)
        return true;
    const int entry = InsertObjectToOrderList(group, g->firstMember, slot, PListObject::ObjectKind, -1);
    if (entry < 0) {
        // The slot was taken but has no entry in the order list, so it is emptied for later use.
        m_objects[slot].setEmpty();
        return true;
    }
    // The box object is created only when its entry is in place, so the failing paths above have
    // nothing to free.
    m_objects[slot].setObjectData(new LegendBoxObject(m_plotSettings.frameAttributes));
    return false;
}
