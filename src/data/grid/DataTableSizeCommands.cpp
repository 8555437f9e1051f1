/*
 * Undo commands that carry section sizes between the undo stack and the grid: redo writes the new
 * size or sizes, undo writes the saved ones back. The grid is looked up through the window at each
 * call, so a command keeps only section numbers, sizes and the selection to show. Commands built
 * on DWin_SizeChange finish both directions in select(), after the sizes are written. Where a list
 * of old sizes depends on a range, its length is checked against that range before it is used.
 */
#include "data/grid/DataTableSizeCommands.h"

#include "data/grid/DataTable.h"

DWin_SizeChange::DWin_SizeChange(DataWindow *w, int textId, const DataTableCellRange &range,
                                 const DataTableCell &cell)
    : DWin_Command(w, textId, nullptr), range(range), cell(cell)
{
}

void DWin_SizeChange::select()
{
    window->getDataTable()->setSelectionRange(range, cell, true);
}

DWin_SingleColumnWidthChange::DWin_SingleColumnWidthChange(DataWindow *w, int column, int oldWidth, int newWidth,
                                                           const DataTableCellRange &range,
                                                           const DataTableCell &cell)
    : DWin_SizeChange(w, MiscStrings::Misc142, range, cell), column(column), oldWidth(oldWidth), newWidth(newWidth)
{
}

void DWin_SingleColumnWidthChange::redo()
{
    // The grid raises its busy flag during this write, so the resulting resize report is not taken
    // for a new drag and recorded again.
    window->getDataTable()->setColumnWidth(column, newWidth);
    select();
    window->setWindowChanged(true);
}

void DWin_SingleColumnWidthChange::undo()
{
    window->getDataTable()->setColumnWidth(column, oldWidth);
    select();
}

DWin_SelectionColumnWidthChange::DWin_SelectionColumnWidthChange(DataWindow *w, int width,
                                                                 const QVector<int> &oldWidths,
                                                                 const DataTableCellRange &range,
                                                                 const DataTableCell &cell)
    : DWin_SizeChange(w, MiscStrings::Misc142, range, cell), width(width), oldWidths(oldWidths)
{
}

void DWin_SelectionColumnWidthChange::redo()
{
    // One width goes to the whole range: with columns 2 to 4 and width 90, three columns become
    // 90, whatever mix of widths oldWidths holds for them.
    window->getDataTable()->setColumnWidth(range, width, true);
    select();
    window->setWindowChanged(true);
}

void DWin_SelectionColumnWidthChange::undo()
{
    // Needs one old width per column, so 3 for columns 2 to 4. With another count, such as the
    // empty list the grid returns for a range outside the header, the widths stay and only the
    // selection is shown.
    if (oldWidths.size() == range.endColumn - range.startColumn + 1)
        window->getDataTable()->setColumnSizes(oldWidths, range.startColumn, true);
    select();
}

DWin_SingleRowHeightChange::DWin_SingleRowHeightChange(DataWindow *w, int row, int oldHeight, int newHeight,
                                                       const DataTableCellRange &range, const DataTableCell &cell)
    : DWin_SizeChange(w, MiscStrings::Misc144, range, cell), row(row), oldHeight(oldHeight), newHeight(newHeight)
{
}

void DWin_SingleRowHeightChange::redo()
{
    window->getDataTable()->setRowHeight(row, newHeight);
    select();
    window->setWindowChanged(true);
}

void DWin_SingleRowHeightChange::undo()
{
    window->getDataTable()->setRowHeight(row, oldHeight);
    select();
}

DWin_SelectionRowHeightChange::DWin_SelectionRowHeightChange(DataWindow *w, int height,
                                                             const QVector<int> &oldHeights,
                                                             const DataTableCellRange &range,
                                                             const DataTableCell &cell)
    : DWin_SizeChange(w, MiscStrings::Misc144, range, cell), height(height), oldHeights(oldHeights)
{
}

void DWin_SelectionRowHeightChange::redo()
{
    window->getDataTable()->setRowHeight(range, height, true);
    select();
    window->setWindowChanged(true);
}

void DWin_SelectionRowHeightChange::undo()
{
    // Same rule as for columns: a list that does not match the rows of the range is not applied,
    // since its entries could land on the wrong rows.
    if (oldHeights.size() == range.endRow - range.startRow + 1)
        window->getDataTable()->setRowSizes(oldHeights, range.startRow, true);
    select();
}

namespace {

// Takes the range by value and returns the clamped copy, so it can be called in the constructor's
// initializer list, before the base class stores the range.
DataTableCellRange boundedRange(const DataWindow *w, DataTableCellRange range)
{
    w->boundCellRange(range);
    return range;
}

} // namespace

DWin_ColumnWidthChange::DWin_ColumnWidthChange(DataWindow *w, int width, const DataTableCellRange &range,
                                               const DataTableCell &cell)
    : DWin_SelectionColumnWidthChange(w, width, QVector<int>(), boundedRange(w, range), cell)
{
    // this->range is the clamped member; the parameter of the same name is still the caller's
    // range. Reading the widths with the parameter could give an empty list, and undo would then
    // restore nothing.
    oldWidths = w->getDataTable()->getColumnSizes(this->range.startColumn, this->range.endColumn);
}

bool DWin_ColumnWidthChange::mergeWith(const QUndoCommand *other)
{
    // The id check is what makes the cast below valid.
    if (other->id() != id())
        return false;
    const auto *next = static_cast<const DWin_ColumnWidthChange *>(other);
    if (!(next->range == range))
        return false;
    // Only the new width is taken over and oldWidths stays. Going 60 to 80 and then 80 to 100 on
    // one range leaves a step with old width 60 and width 100. QUndoStack has already run redo of
    // the newer command, so the grid needs no change here.
    width = next->width;
    return true;
}

DWin_AdjustColumnWidth::DWin_AdjustColumnWidth(DataWindow *w, const QVector<int> &oldWidths,
                                               const QVector<int> &newWidths, int first)
    : DWin_Command(w, -1, nullptr), oldWidths(oldWidths), newWidths(newWidths), first(first)
{
}

void DWin_AdjustColumnWidth::redo()
{
    // Entry 0 belongs to column first, entry 1 to the next one. This command keeps no selection,
    // so none is shown again.
    window->getDataTable()->setColumnSizes(newWidths, first, true);
    window->setWindowChanged(true);
}

void DWin_AdjustColumnWidth::undo()
{
    window->getDataTable()->setColumnSizes(oldWidths, first, true);
}

DWin_VectorRowHeightChange::DWin_VectorRowHeightChange(DataWindow *w, int firstRow, int count,
                                                       const QVector<int> &oldHeights,
                                                       const QVector<int> &newHeights,
                                                       const DataTableCellRange &range, const DataTableCell &cell)
    : DWin_SizeChange(w, MiscStrings::Misc144, range, cell), firstRow(firstRow), count(count),
      oldHeights(oldHeights), newHeights(newHeights)
{
}

void DWin_VectorRowHeightChange::apply(const QVector<int> &heights)
{
    // Both directions pass through here: a list without exactly count heights leaves the rows
    // alone, but the selection is shown either way.
    if (heights.size() == count)
        window->getDataTable()->setRowSizes(heights, firstRow, true);
    select();
}

void DWin_VectorRowHeightChange::redo()
{
    apply(newHeights);
}

void DWin_VectorRowHeightChange::undo()
{
    apply(oldHeights);
}
