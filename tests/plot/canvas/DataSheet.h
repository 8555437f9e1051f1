/*
 * Turns in-memory columns into a hidden data window and points a plot selection at it, with
 * helpers for the limits pass that follows. A Sheet owns its window from constructor to
 * destructor, while addGroup stores only the window's id in the selection, so the Sheet has to
 * outlive the use of that selection. emptyLimits gives the starting ranges and modeOf picks the
 * mode number that goes with a plot type.
 */
#pragma once

// Hidden data windows of double columns and the selection groups that plot
// them, for the tests of the plot canvas.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/PlotTypes.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

const double Empty = std::numeric_limits<double>::quiet_NaN();

// A hidden data window of double columns; NaN leaves a cell empty.
struct Sheet {
    DataWindow *window = nullptr;
    int id = 0;
    Sheet(const QVector<QVector<double>> &columns, int rows = 0)
    {
        // The longest column sets the row count unless rows asks for more: columns of 3 and 5
        // values with rows 0 give 5 rows, the last two of the first column unfilled.
        int size = rows;
        for (const auto &c : columns)
            size = std::max(size, int(c.size()));
        window = MPApplication::instance()->createNewDataWindow(std::max(1, int(columns.size())), std::max(1, size), false, false);
        id = GetIdFromDataWindow(window);
        for (int c = 0; c < columns.size(); ++c) {
            window->changeDataType(c, MP::DoubleType, false);
            for (int r = 0; r < columns[c].size(); ++r)
                if (!std::isnan(columns[c][r])) {
                    window->getColumn(c)->setDataValue(r, columns[c][r]);
                    window->getColumn(c)->setFillBit(r);
                }
        }
    }
    ~Sheet()
    {
        // Looked up by id first, because a test may have closed the window already and the pointer
        // would then dangle.
        if (GetDataWindowFromId(id))
            window->closeWindow(MP::DiscardChanges);
    }
    // A copy would share the window, and whichever was destroyed first would close it under the
    // other.
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;
    void mask(int column, int row) { window->getColumn(column)->setMaskBit(row); }
    // A text column of rows filled cells.
    void makeText(int column, int rows)
    {
        window->changeDataType(column, MP::TextType, false);
        for (int r = 0; r < rows; ++r) {
            window->getColumn(column)->setStringValue(r, QStringLiteral("c%1").arg(r));
            window->getColumn(column)->setFillBit(r);
        }
    }
};

inline void addGroup(PlotSelection &sel, const Sheet &sheet, const QVector<int> &columns, const QVector<int> &roleSlots = {},
              bool x2 = false, int first = 0, int last = -1)
{
    const int g = sel.m_numGroups++;
    sel.m_dataWindowId[g] = sel.m_winRef[g] = sheet.id;
    sel.m_numColumns[g] = qint16(columns.size());
    for (int k = 0; k < columns.size(); ++k)
        sel.m_columns[g][k] = qint16(columns[k]);
    // These are positions within columns, not column numbers: with columns {4, 7}, slot 1 flags
    // column 7. Slots not listed keep what the selection already held.
    for (int k : roleSlots)
        sel.m_roleFlags[g][k] = 1;
    sel.m_startRow[g] = first;
    // Rows count from zero and the end row is inclusive, so a negative last on a 5-row sheet
    // becomes 4.
    sel.m_endRow[g] = last < 0 ? sheet.window->getColumn(0)->getColumnSize() - 1 : last;
    if (x2)
        sel.m_groupFlags[g] = qint32(0x80000000u);
}

// Limits that any data widen.
inline Limits emptyLimits()
{
    Limits lim;
    // With min above max, the first finite value compared against them replaces both.
    for (ALimits *l : {&lim.x, &lim.y, &lim.x2, &lim.y2}) {
        l->min = 1.79e308;
        l->max = -1.79e308;
    }
    return lim;
}

// The GetLimits mode of a plot type.
inline int modeOf(int type)
{
    switch (type) {
    case PlotTypes::DoubleY:
    case PlotTypes::Bubble: return 3;
    case PlotTypes::DoubleX: return 4;
    case PlotTypes::DoubleXY: return 5;
    case PlotTypes::Histogram:
    case PlotTypes::Box:
    case PlotTypes::Probability:
    case PlotTypes::Percentile:
    case PlotTypes::Dot:
    case PlotTypes::SummaryColumn: return 1;
    default: return 2;
    }
}

} // namespace
