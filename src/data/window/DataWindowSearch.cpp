/*
 * Finds text in the data window's cells, matching what a cell shows and not its stored value. The
 * Find command fills in its settings, then passes through two thinner searchData overloads to the
 * row and column one, which scans cell by cell. That scan leaves the test and the move of the
 * current cell to searchDataCell. Settings are shared through the application's misc settings, so
 * a repeated find can run without asking.
 */
#include "data/window/DataWindow.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindowContent.h"
#include "shell/editor_area.h"


bool DataWindow::searchData(const QString &text, bool caseSensitive, bool wholeCell, bool backward, bool wrap,
                            bool inSelection)
{
    // An empty range stands for the whole window, so a search in the selection widens to all cells
    // when nothing is selected.
    const DataTableCellRange range = inSelection && hasSelection() ? getSelectionRange() : DataTableCellRange();
    return searchData(text, getCurrentCell(), range, caseSensitive, wholeCell, backward, wrap);
}

bool DataWindow::searchData(const QString &text, const DataTableCell &start, const DataTableCellRange &range,
                            bool caseSensitive, bool wholeCell, bool backward, bool wrap)
{
    DataTableCellRange bounds = range;
    // The -1 ends are replaced by the last row and column in the scanning overload, which knows
    // the window's size.
    if (range.isEmpty())
        bounds = DataTableCellRange(0, 0, -1, -1);
    if (searchData(text, start.row, start.column, caseSensitive, wholeCell, backward, wrap, bounds.startRow,
                   bounds.startColumn, bounds.endRow, bounds.endColumn, true))
        return true;
    MPBeep();
    return false;
}

bool DataWindow::searchData(const QString &text, int row, int column, bool caseSensitive, bool wholeCell,
                            bool backward, bool wrap, int r0, int c0, int r1, int c1, bool skipStart)
{
    if (rowCount <= 0 || columnCount <= 0)
        return false;
    if (r1 == -1)
        r1 = rowCount - 1;
    if (c1 == -1)
        c1 = columnCount - 1;
    boundRowColumnIndex(r0, c0);
    boundRowColumnIndex(r1, c1);
    if (r0 > r1)
        std::swap(r0, r1);
    if (c0 > c1)
        std::swap(c0, c1);
    // The start is pulled into the bounds, so the loops below begin at a cell that belongs to
    // them.
    row = std::min(std::max(row, r0), r1);
    column = std::min(std::max(column, c0), c1);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!backward) {
        // Stepping past c1 is harmless: the first row's loop then runs zero times and the scan
        // goes on at c0 of the next row.
        if (skipStart)
            ++column;
        for (int r = row; r <= r1; ++r) {
            for (int c = r == row ? column : c0; c <= c1; ++c) {
                if (searchDataCell(r, c, text, cs, wholeCell))
                    return true;
            }
        }
    } else {
        if (skipStart)
            --column;
        for (int r = row; r >= r0; --r) {
            for (int c = r == row ? column : c1; c >= c0; --c) {
                if (searchDataCell(r, c, text, cs, wholeCell))
                    return true;
            }
        }
    }
    if (!wrap)
        return false;
    // The second pass covers the whole block, start cell included, so a sole match under the
    // cursor is still found. It passes wrap as false, which ends the recursion after one turn.
    return backward ? searchData(text, r1, c1, caseSensitive, wholeCell, true, false, r0, c0, r1, c1, false)
                    : searchData(text, r0, c0, caseSensitive, wholeCell, false, false, r0, c0, r1, c1, false);
}

bool DataWindow::searchDataCell(int row, int column, const QString &text, Qt::CaseSensitivity cs, bool wholeCell)
{
    if (!checkRowColumnIndex(row, column))
        return false;
    const DataColumnPtr &data = columns.at(column);
    if (!data->isFilled(row))
        return false;
    const QString shown = GetSplitValueAsText(data, row);
    const bool match = wholeCell ? shown.compare(text, cs) == 0 : shown.contains(text, cs);
    if (!match)
        return false;
    const DataTableCell cell(row, column);
    // A match in the current cell counts as found without moving anything.
    if (!(getCurrentCell() == cell))
        grid()->setCurrentCell(cell, !hasSelection(), true);
    return true;
}

void DataWindow::findInCells(bool again)
{
    MPApplication *app = MPApplication::instance();
    static FindDialogSettings fallback;
    FindDialogSettings &stored = app ? GetMiscSettings().find : fallback;
    // The dialog edits a copy, so cancelling leaves the stored settings as they were.
    FindDialogSettings copy = stored;
    if (!again || copy.findText.isEmpty()) {
        // Cancel searches nothing.
        // The same Find dialog as the text panels'.
        const editor_area::FindDialogRunner ask = editor_area::getFindDialogRunner();
        if (!ask || !ask(copy, this))
            return;
        stored = copy;
    }
    if (copy.findText.isEmpty())
        return;
    // A failed search has beeped once already.
    searchData(copy.findText, copy.matchCase, copy.wholeWord, copy.searchBack, copy.wrapSearch, true);
}
