/*
 * Puts series fills, mask changes, row sorts, transposes and slices of a data window on its undo
 * stack. A build method makes a command, whose constructor saves the old cells or mask bits where
 * its undo needs them; the push then runs redo, which calls the matching worker function. With
 * noUndo set, the series, mask and sort builders call that worker directly and keep nothing.
 * Transpose and slice commands carry no restore of their own and depend on the macro around them.
 * Snapshots have to be taken before the worker runs, and undo must address the same block they
 * were taken from.
 */
#include "data/window/DataWindowContentCommands.h"

#include "resources/MiscStrings.h"
#include "shell/MiscSettings.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindowContent.h"

#include <QUndoStack>

#include <new>
#include <QVector>

// ---------------------------------------------------------------- series

DWin_FillSeries::DWin_FillSeries(DataWindow *w, const SeriesSettings &settings, const DataTableCellRange &range,
                                 QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc113, parent), settings(settings), range(boundedBlock(*w, range))
{
    // The range was clamped in the initialiser list, so the snapshot, redo and undo all work on
    // the same block.
    if (w->checkCellRange(this->range))
        snapshot = saveRowColumnRange(w, this->range.startRow, this->range.endRow, this->range.startColumn,
                                      this->range.endColumn);
}

void DWin_FillSeries::redo()
{
    FillSeriesCmd(window, settings, range);
}

void DWin_FillSeries::undo()
{
    window->restoreColumnRange(snapshot, range.startRow, range.startColumn, range.endColumn, true, false);
}

// ---------------------------------------------------------------- masks

DWin_MaskCommand::DWin_MaskCommand(DataWindow *w, Kind kind, const DataTableCellRange &range,
                                   const DataTableCell &cell, QUndoCommand *parent)
    : DWin_Command(w, kind == Mask ? MiscStrings::Misc115 : kind == Unmask ? MiscStrings::Misc116 : MiscStrings::Misc117,
                   parent),
      kind(kind), range(range), cell(cell)
{
    // The range is selected again as it was given; the fill words are those
    // of the block it covers.
    w->boundCellRange(this->range);
    // Here range is the parameter, which hides the member clamped just above.
    const DataTableCellRange block = boundedBlock(*w, range);
    // Inverting saves nothing, so fills stays empty for it and undo must not read it.
    if (kind != Invert && w->checkCellRange(block))
        fills = saveFillRowColumnRange(w, block);
}

void DWin_MaskCommand::apply()
{
    switch (kind) {
    case Mask: doDWMaskCmd(window, range); break;
    case Unmask: doDWUnmaskCmd(window, range); break;
    case Invert: doDWInvertMaskCmd(window, range); break;
    }
}

void DWin_MaskCommand::selectAndRefresh()
{
    // Runs after the mask bits have changed, so the refresh it sends already finds the new state.
    window->setSelectionRangeCmd(range, cell, true);
    window->sendQuedAutoRefresh();
}

void DWin_MaskCommand::redo()
{
    apply();
    selectAndRefresh();
}

void DWin_MaskCommand::undo()
{
    if (kind == Invert)
        apply();
    else {
        // Worked out afresh from the clamped member; it has to give the block the constructor
        // saved, which relies on the window having the size it had then.
        const DataTableCellRange block = boundedBlock(*window, range);
        window->restoreColumnFillRange(fills, block.startRow, block.startColumn, block.endColumn, true);
    }
    selectAndRefresh();
}

// ---------------------------------------------------------------- sort

DWin_Sort::DWin_Sort(DataWindow *w, const QVector<int> &rowOrder, int firstRow, const QVector<int> &columnList,
                     QUndoCommand *parent)
    : DWin_Command(w, -1, parent), rowOrder(rowOrder), firstRow(firstRow), columnList(columnList)
{
    // The sum is made in 64 bits so that a large firstRow cannot overflow int. With 100 rows,
    // firstRow 98 and three entries, 101 exceeds 100 and the sort is refused.
    bool inside = !rowOrder.isEmpty() && w->checkRowIndex(firstRow) &&
                  qint64(firstRow) + rowOrder.size() <= w->getRowCount();
    // One column outside the window refuses the whole sort, not just that column.
    for (int c : columnList)
        inside = inside && w->checkColumnIndex(c);
    if (inside)
        snapshot = saveColumnList(w, firstRow, rowOrder.size(), columnList);
}

void DWin_Sort::redo()
{
    // An empty snapshot marks a sort the constructor refused; without this test rows could be
    // moved that undo has no copy of.
    if (!snapshot.isEmpty())
        ReorderRowsCmd(window, rowOrder, firstRow, columnList);
}

void DWin_Sort::undo()
{
    window->restoreColumnList(snapshot, firstRow, columnList, true, false);
}

// ---------------------------------------------------------------- transpose

DWin_Transpose::DWin_Transpose(DataWindow *w, const DataTableCell &topLeft, int rows, int columns,
                               const ColumnSnapshot &saved, QUndoCommand *parent)
    : DWin_Command(w, -1, parent), topLeft(topLeft), rows(rows), columns(columns), saved(saved)
{
}

void DWin_Transpose::redo()
{
    // Reads from the saved copy, not from the live cells, because the block is emptied before it
    // is written turned.
    TransposeRangeCmd(window, topLeft, rows, columns, saved);
}

// ---------------------------------------------------------------- slice

DWin_ApplySlice::DWin_ApplySlice(DataWindow *w, const DataTableCell &topLeft, const QVector<DataColumnPtr> &columns,
                                 QUndoCommand *parent)
    : DWin_Command(w, -1, parent), topLeft(topLeft), columns(columns)
{
}

void DWin_ApplySlice::redo()
{
    SliceCmd(window, topLeft, columns);
}

// ---------------------------------------------------------------- build operations

namespace {
// Pushes a command whose snapshot could be taken; a shortage of memory while
// it is made leaves the window as it was and is reported once.
template <typename Make> void pushMade(DataWindow *window, QUndoStack *stack, Make make)
{
    QUndoCommand *command = nullptr;
    try {
        // If a constructor throws, the new expression frees the object itself, so nothing is left
        // to delete here.
        command = make();
    } catch (const std::bad_alloc &) {
        emit window->DWinMemoryError();
        return;
    }
    // The stack owns the command from here on, and push calls its redo at once.
    stack->push(command);
}
} // namespace

void DataWindow::buildFillSeries(const SeriesSettings &settings, const DataTableCellRange &range)
{
    // The lambda may capture by reference because pushMade runs it before returning; the command
    // keeps its own copies of the settings and range.
    if (noUndo)
        FillSeriesCmd(this, settings, range);
    else
        pushMade(this, stack, [&] { return new DWin_FillSeries(this, settings, range); });
}

void DataWindow::buildMaskCmd(const DataTableCellRange &range, const DataTableCell &cell)
{
    // Without undo, cell goes unused: only the mask bits change and the selection is not set again
    // here.
    if (noUndo)
        doDWMaskCmd(this, range);
    else
        pushMade(this, stack, [&] { return new DWin_MaskSelection(this, range, cell); });
}

void DataWindow::buildUnMaskCmd(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (noUndo)
        doDWUnmaskCmd(this, range);
    else
        pushMade(this, stack, [&] { return new DWin_UnMaskSelection(this, range, cell); });
}

void DataWindow::buildInvertMaskCmd(const DataTableCellRange &range, const DataTableCell &cell)
{
    if (noUndo)
        doDWInvertMaskCmd(this, range);
    else
        pushMade(this, stack, [&] { return new DWin_InvertMaskSelection(this, range, cell); });
}

void DataWindow::buildSortRows(const QVector<int> &rowOrder, int firstRow, const QVector<int> &columnList)
{
    if (noUndo)
        ReorderRowsCmd(this, rowOrder, firstRow, columnList);
    else
        pushMade(this, stack, [&] { return new DWin_Sort(this, rowOrder, firstRow, columnList); });
}

void DataWindow::buildTransposeRange(const DataTableCell &topLeft, int rows, int columns, const ColumnSnapshot &saved)
{
    // The saved block must be complete before this call, and the cells to be overwritten must
    // already be saved by the surrounding macro, since this command's undo does nothing.
    pushCommand(new DWin_Transpose(this, topLeft, rows, columns, saved));
}

void DataWindow::buildApplySliceData(const DataTableCell &topLeft, const QVector<DataColumnPtr> &sliced)
{
    pushCommand(new DWin_ApplySlice(this, topLeft, sliced));
}

// ---------------------------------------------------------------- lists

QVector<ColumnSelectionInfo> DataWindow::getInfoList(int first, int last) const
{
    QVector<ColumnSelectionInfo> list;
    if (columnCount == 0)
        return list;
    // Tested before the bounding, which would otherwise treat -1 as an ordinary index. With five
    // columns, a call with 2 and -1 lists columns 2, 3 and 4.
    if (last == -1)
        last = columnCount - 1;
    boundColumnIndex(first);
    boundColumnIndex(last);
    // A first column beyond the last gives an empty list; the two are not swapped.
    for (int c = first; c <= last; ++c)
        list.append(ColumnSelectionInfo(columns.at(c), c, false));
    return list;
}
