// The build operations of a data window: one undo command each, or the same
// change made directly while the window's no-undo flag is set.
#include "data/window/DataWindow.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableSizeCommands.h"
#include "data/window/DataWindowCommands.h"

#include <QUndoStack>

#include <new>

// A command whose snapshot cannot be taken is never pushed; the window is
// left as it was and the shortage is reported once.
template <typename Make> void DataWindow::pushBuilt(Make make)
{
    // Stays null unless make returns. If a constructor throws while taking its snapshot, C++ frees
    // the half-built object, so there is nothing to delete on the way out.
    QUndoCommand *command = nullptr;
    try {
        // The lambdas passed in capture by reference. That holds because make runs here, before
        // the build method's arguments go out of scope; keeping make for later would leave it with
        // dangling references.
        command = make();
    } catch (const std::bad_alloc &) {
        // Only a failed allocation while building ends here. The change has not been applied yet,
        // as that happens in the push below.
        emit DWinMemoryError();
        return;
    }
    // QUndoStack takes ownership and calls redo() at once, so this push is what carries out the
    // change. A build method must not also make the change itself in its undo branch, or it would
    // happen twice.
    stack->push(command);
}

void DataWindow::buildClearCurrentCell(const DataTableCell &cell, bool selectCell, bool scrollTo)
{
    // There is no test of noUndo here: the command object is made in either mode and pushCommand
    // receives it.
    pushCommand(new DWin_ClearCurrentCell(this, cell, selectCell, scrollTo));
}

void DataWindow::buildClearSelection(const DataTableCellRange &range)
{
    // Without an explicit cell, the range's top left corner stands in for it.
    buildClearSelection(range, range.topLeft());
}

void DataWindow::buildClearSelection(const DataTableCellRange &range, const DataTableCell &cell)
{
    pushCommand(new DWin_ClearSelection(this, range, cell));
}

void DataWindow::buildSetCurrentCell(const DataTableCell &cell, bool selectCell, bool scrollTo)
{
    pushCommand(new DWin_SetCurrentCell(this, cell, selectCell, scrollTo));
}

void DataWindow::buildSetSelectionRange(const DataTableCellRange &range)
{
    // The short form passes true for notify; a caller that wants false has to use the longer
    // overload and name the cell itself.
    buildSetSelectionRange(range, range.topLeft(), true);
}

void DataWindow::buildSetSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify)
{
    pushCommand(new DWin_SetSelectionRange(this, range, cell, notify));
}

void DataWindow::buildSaveSelectionRange(const DataTableCellRange &range, const DataTableCell &cell)
{
    // This only records state for a later undo, so with noUndo set there is no direct counterpart
    // and the call does nothing.
    if (!noUndo)
        pushBuilt([&] { return new DWin_SaveSelectionRange(this, range, cell); });
}

void DataWindow::buildSetMaxRows(int newCount, int oldCount)
{
    // oldCount serves only the command, which needs it to go back. The caller has to read it
    // before anything changes the row count.
    if (noUndo)
        setMaxRows(newCount);
    else
        pushBuilt([&] { return new DWin_SetMaxRows(this, newCount, oldCount); });
}

void DataWindow::buildSetMaxColumns(int newCount, int oldCount)
{
    if (noUndo)
        SetMaxColumns(newCount);
    else
        pushBuilt([&] { return new DWin_SetMaxColumns(this, newCount, oldCount); });
}

void DataWindow::buildShiftRowsDown(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                    bool emitModified)
{
    // Both branches take the same arguments in the same order; a parameter added to one has to
    // reach the other, or the two modes would give different results.
    if (noUndo)
        ShiftRowsDownCmd(firstRow, lastRow, count, firstColumn, lastColumn, emitModified);
    else
        pushBuilt([&] { return new DWin_ShiftRowsDown(this, firstRow, lastRow, count, firstColumn, lastColumn, emitModified); });
}

void DataWindow::buildDeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                     bool emitModified)
{
    if (noUndo)
        DeleteRowRangeCmd(firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitModified);
    else
        pushBuilt([&] { return new DWin_DeleteRowRange(this, firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitModified); });
}

void DataWindow::buildInsertColumnsAt(int column, int count)
{
    if (noUndo)
        InsertColumnsAtCmd(column, count);
    else
        pushBuilt([&] { return new DWin_InsertColumnsAt(this, column, count); });
}

void DataWindow::buildDeleteColumnRange(int first, int last, bool saveData)
{
    // saveData matters only to the command. The direct branch ignores it, since nothing will ask
    // for the deleted columns back.
    if (noUndo)
        DeleteColumnRangeCmd(first, last);
    else
        pushBuilt([&] { return new DWin_DeleteColumnRange(this, first, last, true, saveData); });
}

void DataWindow::buildSaveRowColumnRange(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                         bool emitModified, bool restoreType)
{
    if (!noUndo)
        pushBuilt([&] {
            return new DWin_SaveRowColumnRange(this, firstRow, lastRow, firstColumn, lastColumn, emitModified,
                                               restoreType);
        });
}

void DataWindow::buildSaveRowColumnRange(const DataTableCellRange &range, bool emitModified, bool restoreType)
{
    // The target takes both rows first, then both columns: a range over rows 2 to 5 and columns 0
    // to 1 becomes 2, 5, 0, 1. All four are ints, so the compiler would not notice a swap.
    buildSaveRowColumnRange(range.startRow, range.endRow, range.startColumn, range.endColumn, emitModified,
                            restoreType);
}

void DataWindow::buildChangeDataType(int column, MP::DataTypes type, bool emitModified)
{
    if (noUndo)
        changeDataTypeCmd(column, type, emitModified);
    else
        pushBuilt([&] { return new DWin_ChangeColumnDataType(this, column, type, emitModified); });
}

void DataWindow::buildSetColumnInfo(int column, const ColumnInfo &info)
{
    // Both branches index columns directly, so a bad column has to be turned away before either is
    // chosen.
    if (!checkColumnIndex(column))
        return;
    if (noUndo) {
        columns[column]->setColumnInfo(info);
        setWindowChanged(true);
    } else {
        // The old info is fetched inside the lambda, so running out of memory while copying it is
        // reported by pushBuilt instead of escaping to the caller.
        pushBuilt([&] { return new DWin_SetColumnInfo(this, column, info, columns[column]->getColumnInfo()); });
    }
}

void DataWindow::buildSetColumnName(int column, const QString &name)
{
    if (!checkColumnIndex(column))
        return;
    if (noUndo)
        columns[column]->getColumnInfo().setColumnName(name);
    else
        pushBuilt([&] { return new DWin_SetColumnName(this, column, name, getColumnName(column)); });
}

void DataWindow::buildSetColumnNumberFormat(int column, const NumberFormat &format)
{
    if (!checkColumnIndex(column))
        return;
    if (noUndo)
        columns[column]->getColumnInfo().setNumberFormat(format);
    else
        pushBuilt([&] { return new DWin_SetColumnNumberFormat(this, column, format, getColumnNumberFormat(column)); });
}

void DataWindow::buildReplaceColumnData(int column, int firstRow, const DataColumnPtr &source)
{
    if (noUndo) {
        // The check sits in this branch because only here is the column dereferenced; the command
        // is handed the bare index.
        if (checkColumnIndex(column))
            replaceColumnData(columns[column], firstRow, source);
    } else {
        pushBuilt([&] { return new DWin_ReplaceColumnData(this, column, firstRow, source); });
    }
}

void DataWindow::buildPutColumns(const QVector<int> &list, const ColumnSnapshot &replacements)
{
    // The two lists run in parallel. With list {2, 5} and replacements {A, B}, column 2 takes A
    // and column 5 takes B. Empty lists or unequal lengths change nothing, not even the pairs that
    // would match.
    if (list.isEmpty() || list.size() != replacements.size())
        return;
    if (noUndo) {
        for (int i = 0; i < list.size(); ++i)
            replaceColumnPointer(list.at(i), replacements.at(i));
    } else {
        pushBuilt([&] { return new DWin_PutColumns(this, list, replacements); });
    }
}

void DataWindow::buildDataModified(int startRow, int startColumn, int endRow, int endColumn)
{
    // Corners come as row, column, row, column here, unlike the row, row, column, column order of
    // buildSaveRowColumnRange.
    pushCommand(new DWin_DataModified(this, startRow, startColumn, endRow, endColumn, false));
}

void DataWindow::buildDataRestored(int startRow, int startColumn, int endRow, int endColumn)
{
    // Uses the same command class as buildDataModified, told apart by the final true. QUndoStack
    // undoes a macro's children last to first, so where this is pushed among the other steps
    // decides when its undo runs.
    if (!noUndo)
        pushBuilt([&] { return new DWin_DataModified(this, startRow, startColumn, endRow, endColumn, true); });
}

void DataWindow::buildHeaderModified(int first, int last)
{
    pushCommand(new DWin_HeaderModified(this, first, last, false));
}

void DataWindow::buildHeaderRestored(int first, int last)
{
    // The counterpart of buildHeaderModified with the flag set to true; it is recorded only while
    // undo is on.
    if (!noUndo)
        pushBuilt([&] { return new DWin_HeaderModified(this, first, last, true); });
}

void DataWindow::buildCellDataChange(int row, int column, double value, bool filled)
{
    // Bounding comes before the check, so the check judges the pair it leaves behind. The program
    // writes further down skip this step and test the indexes exactly as given.
    boundRowColumnIndex(row, column);
    if (checkRowColumnIndex(row, column))
        pushCommand(new DWin_CellDataChange(this, row, column, value, filled));
}

void DataWindow::buildCellStringChange(int row, int column, const QString &text, bool filled)
{
    boundRowColumnIndex(row, column);
    if (checkRowColumnIndex(row, column))
        pushCommand(new DWin_CellStringChange(this, row, column, text, filled));
}

void DataWindow::buildColumnNameChange(int column, const QString &name)
{
    if (checkColumnIndex(column))
        pushCommand(new DWin_ColumnNameChange(this, column, name));
}

// The program writes trust their cell, as the calculator checks it; a cell
// outside the window is still refused here rather than read out of bounds.
DWin_PgmCells *DataWindow::openPgmStep(int kind) const
{
    // Outside a macro there is no run to extend, and null sends the caller to the ordinary push.
    if (openMacros <= 0)
        return nullptr;
    // The open macro is the stack's last command, an inner one the last child of its outer one.
    const QUndoCommand *macro = stack->command(stack->count() - 1);
    // Walks from the outermost macro to the innermost. With openMacros at 3 it starts at depth 1
    // and steps down twice; with 1 it does not step at all. A level without children yields null,
    // which ends the loop.
    for (int depth = 1; macro && depth < openMacros; ++depth)
        macro = macro->childCount() > 0 ? macro->child(macro->childCount() - 1) : nullptr;
    // A null macro counts as having no children, so both cases leave through the same return.
    const int children = macro ? macro->childCount() : 0;
    if (children == 0)
        return nullptr;
    // The stack hands out its commands read-only; this one is ours to extend.
    return DWin_PgmCells::ofKind(const_cast<QUndoCommand *>(macro->child(children - 1)), kind);
}

// A write that the stack would merge into the run the open macro ends with is
// appended to that run at once: one record, no command made and dropped.
template <typename Make>
void DataWindow::pushPgmWrite(int kind, int row, int column, double value, const QString &text, bool masked,
                              Make make)
{
    DWin_PgmCells *step = openPgmStep(kind);
    // Null means the write cannot join an existing run, so make is called and the new command
    // pushed. Later writes of that kind may then extend it.
    if (!step) {
        pushBuilt(make);
        return;
    }
    try {
        // Nothing is pushed on this path, so no redo() runs and appendWrite has to cover both the
        // cell and the record. The column is not checked here; each caller has done so already.
        step->appendWrite(*columns.at(column), row, column, value, text, masked);
    } catch (const std::bad_alloc &) {
        emit DWinMemoryError();
    }
}

void DataWindow::buildPgmClearCell(int row, int column)
{
    if (!checkRowColumnIndex(row, column))
        return;
    if (noUndo) {
        columns[column]->clearFillAndMask(row);
        columns[column]->clearValue(row);
    } else {
        // The kind must belong to the command the lambda makes, since it decides which run the
        // write may join. The 0.0, empty text and false only fill parameters that a clear has no
        // use for.
        pushPgmWrite(DWin_PgmCommand::ClearCellId, row, column, 0.0, QString(), false,
                     [&] { return new DWin_PgmClearCell(this, row, column); });
    }
}

void DataWindow::buildPgmSetDataValue(int row, int column, double value)
{
    if (!checkRowColumnIndex(row, column))
        return;
    if (noUndo) {
        columns[column]->setFilledNotMasked(row);
        columns[column]->setDataValue(row, value);
    } else {
        // Only the last child of the open macro is considered. Two number writes in a row can
        // share one record, but a text write between them becomes the last child, so the second
        // number starts a new command.
        pushPgmWrite(DWin_PgmCommand::SetDataValueId, row, column, value, QString(), false,
                     [&] { return new DWin_PgmSetDataValue(this, row, column, value); });
    }
}

void DataWindow::buildPgmSetStringValue(int row, int column, const QString &text)
{
    if (!checkRowColumnIndex(row, column))
        return;
    if (noUndo) {
        columns[column]->setFilledNotMasked(row);
        columns[column]->setStringValue(row, text);
    } else {
        pushPgmWrite(DWin_PgmCommand::SetStringValueId, row, column, 0.0, text, false,
                     [&] { return new DWin_PgmSetStringValue(this, row, column, text); });
    }
}

void DataWindow::buildPgmSetMaskBit(int row, int column, bool masked)
{
    if (!checkRowColumnIndex(row, column))
        return;
    // Touches the mask bit alone, whereas the value writes above also mark the cell as filled and
    // not masked.
    if (noUndo)
        masked ? columns[column]->setMaskBit(row) : columns[column]->clearMaskBit(row);
    else
        pushPgmWrite(DWin_PgmCommand::SetMaskBitId, row, column, 0.0, QString(), masked,
                     [&] { return new DWin_PgmSetMaskBit(this, row, column, masked); });
}

void DataWindow::buildCallAutoRefresh()
{
    // Recorded as a step of its own, so a redo repeats the refresh at the same place in the
    // sequence.
    if (noUndo)
        callAutoRefresh();
    else
        pushBuilt([&] { return new DWin_AutoRefresh(this); });
}

void DataWindow::buildNoteChangedFrom(const QString &before)
{
    // postedNote must already hold the new text when this is called, with before carrying the
    // earlier one. Equal texts add no step to the stack.
    if (!noUndo && before != postedNote)
        pushBuilt([&] { return new DWin_NoteChange(this, before, postedNote); });
}

void DataWindow::buildCallAutoRefreshUndo()
{
    // Undo runs a macro's children in reverse, so a step that should act after others have been
    // undone has to be pushed before them.
    if (!noUndo)
        pushBuilt([&] { return new DWin_AutoRefreshUndo(this); });
}

// ---------------------------------------------------------------- grid sizes

void DataWindow::buildSingleColumnWidthChange(int column, int oldWidth, int newWidth, const DataTableCellRange &range,
                                              const DataTableCell &cell)
{
    // oldWidth, range and cell reach only the command; the direct branch needs just the column and
    // its new width.
    if (noUndo) {
        grid()->setColumnWidth(column, newWidth);
        setWindowChanged(true);
    } else {
        pushBuilt([&] { return new DWin_SingleColumnWidthChange(this, column, oldWidth, newWidth, range, cell); });
    }
}

void DataWindow::buildSelectionColumnWidthChange(int width, const QVector<int> &oldWidths,
                                                 const DataTableCellRange &range, const DataTableCell &cell)
{
    if (noUndo) {
        // One width goes to the whole range, while the previous widths may differ from column to
        // column, hence a vector of old values in the undo branch.
        grid()->setColumnWidth(range, width, true);
        setWindowChanged(true);
    } else {
        pushBuilt([&] { return new DWin_SelectionColumnWidthChange(this, width, oldWidths, range, cell); });
    }
}

void DataWindow::buildSingleRowHeightChange(int row, int oldHeight, int newHeight, const DataTableCellRange &range,
                                            const DataTableCell &cell)
{
    // Setting the grid's height is followed by an explicit setWindowChanged, which the direct
    // branch has to call itself as no command does it.
    if (noUndo) {
        grid()->setRowHeight(row, newHeight);
        setWindowChanged(true);
    } else {
        pushBuilt([&] { return new DWin_SingleRowHeightChange(this, row, oldHeight, newHeight, range, cell); });
    }
}

void DataWindow::buildSelectionRowHeightChange(int height, const QVector<int> &oldHeights,
                                               const DataTableCellRange &range, const DataTableCell &cell)
{
    if (noUndo) {
        grid()->setRowHeight(range, height, true);
        setWindowChanged(true);
    } else {
        // oldHeights has to be gathered by the caller before any row is resized, as nothing here
        // reads the heights from the grid.
        pushBuilt([&] { return new DWin_SelectionRowHeightChange(this, height, oldHeights, range, cell); });
    }
}
