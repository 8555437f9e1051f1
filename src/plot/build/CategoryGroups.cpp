/*
 * Builds the list of categories for column and bar plots from a worksheet range, reads one value
 * for a category and variable, and derives the axis limits from those values. catLimits drives the
 * work: glistSetup hands the selection to buildGroupList, catValueLimits then scans the result
 * through getGValue, and the axes are set last. The list lives in the plot settings' catInfo, so
 * it must be built before values are read. buildGroupList, getGValue and catLimits return true for
 * failure or a missing value, and false when all went well.
 */
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/SortRecords.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace PlotTypes;
using ES = ErrorStrings;

namespace
{

// A category axis's whole tick step, at least one category, from a stored
// step that a typed value or a damaged file may make anything.
int wholeStep(double value)
{
    const double whole = MPtrunc(value);
    // The negated test sends NaN to 1 as well, along with zero and negative steps. Callers divide
    // by the result, so it must not be 0.
    if (!(whole >= 1))
        return 1;
    // Converting a double beyond the range of int is undefined, so larger steps stop at the
    // maximum.
    return whole < double(std::numeric_limits<int>::max()) ? int(whole) : std::numeric_limits<int>::max();
}

constexpr int MaxVariables = 99;

const AbstractDataColumn *columnOf(const DataWindow *window, int index)
{
    // Callers test the pointer for null instead of checking the index themselves.
    if (!window || index < 0 || index >= window->getColumnCount())
        return nullptr;
    return window->getColumn(index).data();
}

// A cell that holds a number: filled, not masked and finite. An infinite
// cell would make every sum and fraction of the category plots non-finite.
bool numberAt(const AbstractDataColumn *column, int row, double &value)
{
    if (!column || row < 0 || row >= column->getColumnSize() || !column->isFilledNotMasked(row))
        return false;
    // A non-finite cell has already overwritten value when it is refused, so go by the result and
    // not by value.
    value = column->getDataValue(row);
    return std::isfinite(value);
}

bool isStacked(int type)
{
    return type == StackColumn || type == StackBar;
}

bool isDoubleY(int type)
{
    return type == DoubleYColumn || type == DoubleYBar;
}

void widen(ALimits &l, double v)
{
    l.min = std::min(l.min, v);
    l.max = std::max(l.max, v);
}

bool empty(const ALimits &l)
{
    // Limits that took in no value still have min above max. A single value, such as 5 to 5, does
    // not count as empty.
    return l.min > l.max;
}

// A linear value axis shows the columns' base.
void withZero(ALimits &l, bool linear)
{
    if (!linear || empty(l))
        return;
    // At most one end moves: 5 to 20 becomes 0 to 20, -8 to -3 becomes -8 to 0, and -2 to 7 stays.
    if (l.min > 0)
        l.min = 0;
    else if (l.max < 0)
        l.max = 0;
}

} // namespace

// The first selected column supplies the categories and the others are the variables. Only the
// first group of the selection is used.
bool Plot::glistSetup(PlotSelection &sel, int rowCount, int ask, bool doubleY)
{
    if (sel.groupCount() < 1)
        return true;
    const int count = sel.columnCount(0);
    const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[0]);
    QVector<int> columns;
    QVector<bool> flags;
    for (int k = 1; k < count; ++k) {
        // Only a text column is refused here. One that cannot be found stays in the list, and
        // getGValue later reports its values as missing.
        const AbstractDataColumn *column = columnOf(window, sel.m_columns[0][k]);
        if (column && column->getDataType() == MP::TextType) {
            QApplication::beep();
            return true;
        }
        columns.append(sel.m_columns[0][k]);
        flags.append(doubleY && (sel.m_roleFlags[0][k] & 1));
    }
    // The last row is inclusive: start 3 with 5 rows ends at 7. A count of 0 ends before the start
    // and gives no categories.
    return buildGroupList(sel.m_dataWindowId[0], sel.m_startRow[0], sel.m_startRow[0] + rowCount - 1,
                          columns.size(), sel.m_columns[0][0], sel.isXText(0), columns, flags, ask);
}

bool Plot::completeGList(PlotSelection &sel, bool doubleY)
{
    if (sel.groupCount() < 1)
        return true;
    const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[0]);
    const AbstractDataColumn *column = columnOf(window, sel.m_columns[0][0]);
    int rowCount = 0;
    if (column) {
        const int start = std::max(0, int(sel.m_startRow[0]));
        // Trailing empty or masked category cells are cut off, while gaps further up stay within
        // the range. With rows 2 to 9 and the last filled cell at 6, rowCount is 5.
        int last = std::min(int(sel.m_endRow[0]), column->getColumnSize() - 1);
        while (last >= start && !column->isFilledNotMasked(last))
            --last;
        rowCount = last >= start ? last - start + 1 : 0;
    }
    return glistSetup(sel, rowCount, false, doubleY);
}

// Fills catInfo in one of two shapes. For EachOccurrence, rows holds one entry per category in row
// order and groups plays no part. For the other modes, rows is ordered by category with a mark of
// 0 ending each run, and groups holds the first row of a category with the position in rows where
// its run begins.
bool Plot::buildGroupList(int windowId, int firstRow, int lastRow, int variableCount, int categoryColumn,
                          bool categoryIsText, QVector<int> &columns, QVector<bool> &doubleY, int ask)
{
    CatInfo &info = m_plotSettings.catInfo;
    info.clear();
    info.dataWindowId = windowId;
    info.categoryColumn = categoryColumn;
    info.variableCount = variableCount;
    if (variableCount >= 100 || variableCount > MaxVariables) {
        // With a count of 0, getGValue reports every value as missing and the limits scan visits
        // no variable.
        info.variableCount = 0;
        QApplication::beep();
        return true;
    }
    DataWindow *window = GetDataWindowFromId(windowId);
    if (!window)
        return true;
    info.dataWindow = window;
    // All slots are written, so none keeps a column from an earlier selection. Unused ones get
    // column 0, which is also a real index, so variableCount must decide which slots count.
    for (int v = 0; v < MaxVariables; ++v) {
        info.variableColumns[v] = v < columns.size() ? columns.at(v) : 0;
        info.doubleYMode[v] = v < doubleY.size() && doubleY.at(v);
    }

    const AbstractDataColumn *column = columnOf(window, categoryColumn);
    QVector<CategorySet> sets;
    // Without a category column the sets stay empty, and the call still succeeds with no
    // categories.
    if (column) {
        const int first = std::max(0, firstRow);
        const int last = std::min(lastRow, column->getColumnSize() - 1);
        sets.reserve(std::max(0, last - first + 1));
        for (int row = first; row <= last; ++row) {
            if (!column->isFilledNotMasked(row))
                continue;
            if (categoryIsText) {
                sets.append(CategorySet(row, column->getStringValue(row)));
            } else {
                const double value = column->getDataValue(row);
                if (std::isfinite(value))
                    sets.append(CategorySet(row, value));
            }
        }
    }
    // Taken only after the last append, since growth could move the array and leave these pointers
    // dangling.
    CategorySet *begin = sets.data();
    CategorySet *end = begin + sets.size();
    // Equal categories must lie side by side from here on: the code below reads a nonzero
    // duplicate mark as "the next record is the same category" and 0 as the end of the run.
    if (categoryIsText)
        SortCategorySetsOnText(begin, end, Qt::CaseSensitive, true);
    else
        SortCategorySetsOnValue(begin, end);
    const bool duplicates = std::any_of(begin, end, [](const CategorySet &c) { return c.duplicate != 0; });

    if (ask || info.duplicateMode != info.duplicateAnswer) {
        if (!duplicates) {
            // Nothing needs asking without duplicates. The stored answer is left as it was.
            info.duplicateMode = CatInfo::EachOccurrence;
        } else {
            PlotOptionDialogs::Request request;
            request.kind = PlotOptionDialogs::Kind::DuplicateCategories;
            // The code goes in as the previous answer and comes back as the new one.
            request.code = info.duplicateAnswer;
            request.parent = getPlotWindow();
            if (!PlotOptionDialogs::run(request)) {
                info.clear();
                return true;
            }
            info.duplicateMode = info.duplicateAnswer = std::clamp(request.code, 0, 6);
        }
    }

    if (info.duplicateMode != CatInfo::EachOccurrence) {
        info.rows.reserve(sets.size());
        for (const CategorySet &c : sets)
            info.rows.append(qMakePair(qint32(c.index), qint32(c.duplicate)));
        // The first member of every run stands for the category.
        bool runStart = true;
        // Sorted rows 4, 9, 2 with marks 1, 0, 0 give the groups (4, 0) and (2, 2): rows 4 and 9
        // are one category, row 2 another.
        for (int i = 0; i < info.rows.size(); ++i) {
            if (runStart)
                info.groups.append(qMakePair(info.rows.at(i).first, qint32(i)));
            runStart = info.rows.at(i).second == 0;
        }
        // Puts the categories in worksheet order by their first member, so the example becomes (2,
        // 2), (4, 0). Only groups may be reordered, because its second numbers are positions in
        // rows.
        std::sort(info.groups.begin(), info.groups.end(),
                  [](const QPair<qint32, qint32> &a, const QPair<qint32, qint32> &b) { return a.first < b.first; });
        info.groupCount = info.groups.size();
    } else {
        // Undoes the sort by category, so that each filled row is a category of its own in
        // worksheet order.
        std::sort(begin, end, CategorySetIndexSorter());
        info.rows.reserve(sets.size());
        for (const CategorySet &c : sets)
            info.rows.append(qMakePair(qint32(c.index), qint32(0)));
        info.groupCount = info.rows.size();
    }
    return false;
}

bool Plot::getPGRow(int n, int &row) const
{
    double x = 0, y = 0;
    const bool missing = getGValue(0, n, x, y);
    // The row is looked up even when the value of the first variable is missing.
    getGRow(n, row);
    return missing;
}

bool Plot::getGValue(int variable, int n, double &x, double &y) const
{
    const CatInfo &info = m_plotSettings.catInfo;
    // Set before any check, so x holds even for a missing value; categories count from 0 but are
    // placed from 1. y is meaningful only when the result is false.
    x = n + 1;
    if (!info.dataWindow || variable < 0 || variable >= MaxVariables || variable >= info.variableCount || n < 0)
        return true;
    const AbstractDataColumn *column = columnOf(info.dataWindow, info.variableColumns[variable]);
    if (!column)
        return true;
    const int mode = info.duplicateMode;
    if (mode == CatInfo::EachOccurrence)
        return n >= info.rows.size() || !numberAt(column, info.rows.at(n).first, y);
    if (n >= info.groups.size())
        return true;
    // Only the first row of the category is read. If that cell holds no number the value is
    // missing, even when a later duplicate has one.
    if (mode == CatInfo::FirstOnly)
        return !numberAt(column, info.groups.at(n).first, y);
    if (mode < CatInfo::Sum || mode > CatInfo::Count)
        return true;
    double sum = 0, best = 0;
    int cells = 0;
    for (int i = info.groups.at(n).second; i < info.rows.size(); ++i) {
        double v = 0;
        if (numberAt(column, info.rows.at(i).first, v)) {
            // The first number seeds best; starting from 0 would give a wrong largest value for
            // cells that are all negative.
            if (cells == 0)
                best = v;
            else if (mode == CatInfo::Largest)
                best = std::max(best, v);
            else if (mode == CatInfo::Lowest)
                best = std::min(best, v);
            sum += v;
            ++cells;
        }
        // Tested for skipped cells too, or a run ending in an empty cell would carry on into the
        // next category.
        if (info.rows.at(i).second == 0)
            break;
    }
    // This holds for Count as well: a category without numbers is missing, not 0.
    if (cells == 0)
        return true;
    // Cells of 2, blank and 7 give a sum of 9, an average of 4.5 and a count of 2.
    switch (mode) {
    case CatInfo::Sum: y = sum; break;
    case CatInfo::Average: y = cells > 1 ? sum / cells : sum; break;
    case CatInfo::Count: y = cells; break;
    default: y = best; break;
    }
    return false;
}

bool Plot::getGDoubleYMode(int variable) const
{
    // A variable out of range counts as drawn against the first Y axis.
    return variable >= 0 && variable < MaxVariables && m_plotSettings.catInfo.doubleYMode[variable];
}

bool Plot::getXY(int columnA, int row, int columnB, double &a, double &b) const
{
    const DataWindow *window = m_plotSettings.catInfo.dataWindow;
    if (!window)
        return true;
    // Reads the worksheet row directly, past the category list. Both cells must hold numbers; a
    // may already be set when b turns out missing.
    return !numberAt(columnOf(window, columnA), row, a) || !numberAt(columnOf(window, columnB), row, b);
}

void Plot::catValueLimits(Limits &lim) const
{
    const PlotSettings &s = m_plotSettings;
    const CatInfo &info = s.catInfo;
    const int type = s.plotType;
    const int n = info.groupCount;
    const int variables = std::min(int(info.variableCount), MaxVariables);
    double x = 0, y = 0;
    if (isStacked(type)) {
        for (int k = 0; k < n; ++k) {
            // Positive and negative values pile up separately from zero: 3, -2 and 4 reach up to 7
            // and down to -2.
            double positive = 0, negative = 0;
            for (int v = 0; v < variables; ++v)
                if (!getGValue(v, k, x, y))
                    (y > 0 ? positive : negative) += y;
            lim.y.max = std::max(lim.y.max, positive);
            lim.y.min = std::min(lim.y.min, negative);
        }
        widen(lim.y, 0);
        return;
    }
    const AxisOptions &a = s.axisOptions;
    const bool twoAxes = isDoubleY(type);
    // An axis fixed at both ends is not scanned, and its limits stay as the caller passed them.
    // Stacked types above are scanned regardless.
    const bool yOpen = !a.y.limits.isFixBoth();
    const bool y2Open = twoAxes && !a.y2.limits.isFixBoth();
    for (int k = 0; k < n; ++k)
        for (int v = 0; v < variables; ++v) {
            const bool onY2 = twoAxes && getGDoubleYMode(v);
            if ((onY2 ? y2Open : yOpen) && !getGValue(v, k, x, y))
                widen(onY2 ? lim.y2 : lim.y, y);
        }
    if (yOpen)
        withZero(lim.y, a.y.isScaleLinearType());
    if (y2Open)
        withZero(lim.y2, a.y2.isScaleLinearType());
}

// Builds the category list, then sets the limits and steps of all four axes in both lim and the
// plot settings. The settings may already be changed when it returns true.
bool Plot::catLimits(PlotSelection &sel, QVector<QVector<int>> &counts, Limits &lim, int mode)
{
    PlotSettings &s = m_plotSettings;
    AxisOptions &a = s.axisOptions;
    const int type = s.plotType;
    if (sel.groupCount() < 1)
        return true;
    const int xColumn = sel.m_columns[0][0];
    // A group or column without a count is taken as having no rows.
    const int rowCount =
        !counts.isEmpty() && xColumn >= 0 && xColumn < counts.at(0).size() ? counts.at(0).at(xColumn) : 0;
    int format = 0;
    bool yRelative = false, y2Relative = false;
    bool yTime = isAxisDataTimeType(1, format, yRelative);
    bool y2Time = yTime;
    y2Relative = yRelative;
    if (isDoubleY(type))
        y2Time = isAxisDataTimeType(2, format, y2Relative);
    // Modes 1 and 3 ask how to treat duplicates.
    if (glistSetup(sel, rowCount, mode == 1 || mode == 3, isDoubleY(type)))
        return true;
    // Counts are plain numbers, even when the cells counted hold dates or times.
    if (s.catInfo.duplicateMode == CatInfo::Count)
        yTime = y2Time = yRelative = y2Relative = false;

    catValueLimits(lim);
    // A value axis that no variable is drawn against follows the other one,
    // rather than failing as a range from +1.79e308 to -1.79e308.
    if (isDoubleY(type)) {
        // Copies of both, so that filling one axis cannot feed the test of the other. If neither
        // has values, both stay empty and the limits check below has to deal with them.
        const ALimits y = lim.y, y2 = lim.y2;
        if (empty(lim.y) && !a.y.limits.isFixBoth()) {
            lim.y.min = y2.min;
            lim.y.max = y2.max;
        }
        if (empty(lim.y2) && !a.y2.limits.isFixBoth()) {
            lim.y2.min = y.min;
            lim.y2.max = y.max;
        }
    }

    // The category axis: one unit a category.
    const int n = s.catInfo.groupCount;
    a.x.scale = Axis::Linear;
    if (isStacked(type))
        a.y.scale = Axis::Linear;
    lim.x.min = 0;
    lim.x.max = n;
    int step = 1;
    const ATics &major = a.x.majorTics;
    switch (major.spacingMethod) {
    case ATics::FixedStep: step = wholeStep(major.step); break;
    // Up to 39 categories step by 1, 40 by 2, and 100 by 3, which gives 33 intervals.
    case ATics::Automatic: step = n / 40 + 1; break;
    // 20 categories in 6 intervals step by 3. With more intervals than categories the division
    // gives 0, which the maximum raises to 1 because step is a divisor below.
    default: step = std::max(1, major.intervalCount > 0 ? n / int(major.intervalCount) : 1); break;
    }
    const int intervals = n / step;
    lim.x.majorStep = step;
    // Clamped to what a short holds; intervalCount below takes the unclamped number.
    lim.x.majorIntervals = short(std::clamp(intervals, 0, 32767));
    lim.x.anchor = 0;
    a.x.limits.min = 0;
    a.x.limits.max = n;
    a.x.limits.setFixBoth();
    a.x.limits.majorStep = step;
    a.x.limits.majorIntervals = lim.x.majorIntervals;
    a.x.majorTics.intervalCount = intervals;

    ABreakInfo &b = a.x.breakInfo;
    if (b.enabled) {
        // The break shrinks to whole categories: 3.2 to 7.8 becomes 4 to 7. One lying inside a
        // single category, 3.2 to 3.8, turns into 4 to 3, and the swap makes it 3 to 4.
        b.omitFrom = std::ceil(b.omitFrom);
        b.omitTo = std::floor(b.omitTo);
        b.postStepUnit = 0;
        if (b.omitFrom > b.omitTo)
            std::swap(b.omitFrom, b.omitTo);
        // Something must remain on both sides of the break. The negated tests also switch off a
        // break with a NaN end.
        if (!(b.omitFrom > 0) || !(b.omitTo < n)) {
            b.enabled = false;
        } else {
            b.postScaleCode = a.x.scale;
            b.postMajorIntervals = std::fabs(b.postMajorIntervals);
            int postStep = 1;
            switch (b.postMajorMethod) {
            case ATics::FixedStep: postStep = wholeStep(b.postMajorStep); break;
            case ATics::Automatic: postStep = step; break;
            default:
                // Spreads the categories after the break: 50 in all, omitted up to 20, in 6
                // intervals gives steps of 5.
                postStep = b.postMajorIntervals > 0 ? wholeStep((n - b.omitTo) / b.postMajorIntervals) : 1;
                break;
            }
            b.postMajorStep = postStep;
            b.postMajorIntervals = MPtrunc((n - b.omitTo) / postStep);
        }
    }

    // The second category axis cannot have a range of its own, since its limits are copied from
    // the first.
    if (a.x2Link.type == ALink::Custom)
        a.x2Link.type = ALink::TicksAndLabels;
    SetUpAxisLink(a.x2Link, a.x, a.x2);
    lim.x2 = lim.x;

    bool failed = false;
    if (CheckLimitsSetup(a.y, lim.y)) {
        ShowErrorMessage(ES::Err102);
        return true;
    }
    // A logarithmic axis that reaches zero or below is reported and drawn linear; this alone does
    // not make the call fail.
    if (!isStacked(type) && a.y.isScaleLogType() && lim.y.min <= 0) {
        ShowErrorMessage(ES::Err109);
        a.y.scale = Axis::Linear;
    }
    // Failures are gathered and not returned at once, so the second Y axis is still set up.
    failed |= CheckSpecificAxisLimits(a.y, lim.y, false, yTime, yRelative, ALimits::KeepNonNegative, true);

    if (!isDoubleY(type)) {
        SetUpAxisLink(a.y2Link, a.y, a.y2);
        if (a.y2Link.type == ALink::Custom) {
            lim.y2.min = a.y2.limits.min;
            lim.y2.max = a.y2.limits.max;
            if (isStacked(type)) {
                a.y2.scale = Axis::Linear;
            } else if (a.y2.isScaleLogType() && lim.y2.min <= 0) {
                ShowErrorMessage(ES::Err111);
                a.y2.scale = Axis::Linear;
            }
            failed |= CheckSpecificAxisLimits(a.y2, lim.y2, false, yTime, yRelative, ALimits::KeepNonNegative, true);
        } else {
            // Without a custom range, the second Y axis takes over the checked limits and steps of
            // the first, so this must follow the check of Y above.
            lim.y2 = lim.y;
            a.y2.limits.min = lim.y.min;
            a.y2.limits.max = lim.y.max;
            a.y2.limits.majorStep = lim.y.majorStep;
            a.y2.limits.majorIntervals = lim.y.majorIntervals;
            a.y2.limits.anchor = lim.y.anchor;
            a.y2.majorTics.intervalCount = lim.y.majorIntervals;
        }
    } else {
        // Here the second Y axis has data of its own and goes through the same checks as the
        // first, with its own time settings.
        if (CheckLimitsSetup(a.y2, lim.y2)) {
            ShowErrorMessage(ES::Err103);
            return true;
        }
        if (a.y2.isScaleLogType() && lim.y2.min <= 0) {
            ShowErrorMessage(ES::Err111);
            a.y2.scale = Axis::Linear;
        }
        failed |= CheckSpecificAxisLimits(a.y2, lim.y2, false, y2Time, y2Relative, ALimits::KeepNonNegative, true);
    }
    return failed;
}
