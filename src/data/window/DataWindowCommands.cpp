/*
 * Carries out changes to a data window as undo steps and takes them back. A step copies what its
 * change will overwrite when it is built, or takes hold of the old columns when redo runs, and
 * undo puts them back. Positions are kept as row and column numbers, so a step fits the window in
 * the state that the steps before it left. QUndoStack runs redo when a step is pushed, so that
 * first run makes the change, except for the note step, whose change is already made. Program cell
 * writes gather in one command that trades states with the window.
 */
#include "data/window/DataWindowCommands.h"

#include "core/Accessors.h"

#include <algorithm>
#include <typeinfo>

// Both bounds are inclusive and entry 0 is firstColumn: rows 10 to 14 of columns 2 to 4 give three
// sections of 5 rows. A reversed column range gives an empty snapshot. The row range is not tested
// here, so callers check it.
ColumnSnapshot saveRowColumnRange(DataWindow *window, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    ColumnSnapshot snapshot;
    if (lastColumn < firstColumn)
        return snapshot;
    snapshot.reserve(lastColumn - firstColumn + 1);
    for (int c = firstColumn; c <= lastColumn; ++c)
        snapshot.append(DataColumnPtr(window->getColumn(c)->getSection(firstRow, lastRow - firstRow + 1)));
    return snapshot;
}

// Takes a row count where saveRowColumnRange takes a last row. Entries follow the order of the
// list, which need not be sorted or contiguous, so the same list is needed to put them back.
ColumnSnapshot saveColumnList(DataWindow *window, int firstRow, int count, const QVector<int> &columns)
{
    ColumnSnapshot snapshot;
    snapshot.reserve(columns.size());
    for (int c : columns)
        snapshot.append(DataColumnPtr(window->getColumn(c)->getSection(firstRow, count)));
    return snapshot;
}

// Keeps the fill words without the values, which is enough for a change that leaves the values
// alone.
FillSnapshot saveFillRowColumnRange(DataWindow *window, const DataTableCellRange &range)
{
    FillSnapshot snapshot;
    for (int c = range.startColumn; c <= range.endColumn; ++c)
        snapshot.append(window->getColumn(c)->getFillSection(range.startRow, range.endRow - range.startRow + 1));
    return snapshot;
}

DWin_Command::DWin_Command(DataWindow *window, int textId, QUndoCommand *parent)
    : QUndoCommand(parent), window(window)
{
    // A negative id leaves the text empty, as for the program cell and note steps.
    if (textId >= 0)
        setText(GetMiscString(MiscStrings::MiscStringId(textId)));
}

// ---------------------------------------------------------------- shape

DWin_SetMaxRows::DWin_SetMaxRows(DataWindow *w, int newCount, int oldCount, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc95, parent), newCount(newCount), oldCount(oldCount)
{
    // Rows from keep on are lost in a shrink: going from 100 rows to 60 saves rows 60 to 99.
    // Nothing is saved when the window grows, or when oldCount is not the window's real count and
    // the row numbers would not fit.
    const int keep = std::max(newCount, 0);
    if (keep < oldCount && oldCount == w->getRowCount())
        dropped = saveRowColumnRange(w, keep, oldCount - 1, 0, w->getColumnCount() - 1);
}

void DWin_SetMaxRows::redo()
{
    window->setMaxRows(newCount);
}

void DWin_SetMaxRows::undo()
{
    // The rows must exist again before their content can go back. If the window did not reach its
    // old size, the restore is left out.
    window->setMaxRows(oldCount);
    if (!dropped.isEmpty() && window->getRowCount() == oldCount)
        window->restoreColumnRange(dropped, std::max(newCount, 0), 0, window->getColumnCount() - 1, true, false);
}

DWin_SetMaxColumns::DWin_SetMaxColumns(DataWindow *w, int newCount, int oldCount, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc103, parent), newCount(newCount), oldCount(oldCount)
{
}

void DWin_SetMaxColumns::redo()
{
    // MinColumns is the floor, so a smaller request still takes columns from there on. They are
    // taken hold of before SetMaxColumns shrinks the window, and afresh on each redo.
    const int keep = std::max(newCount, int(DataWindow::MinColumns));
    dropped = keep < window->getColumnCount() ? window->takeColumnRange(keep, window->getColumnCount() - 1)
                                              : ColumnSnapshot();
    window->SetMaxColumns(newCount);
}

void DWin_SetMaxColumns::undo()
{
    // The columns a shrink took out come back as they were.
    if (!dropped.isEmpty())
        window->putBackColumns(window->getColumnCount(), dropped);
    else
        window->SetMaxColumns(oldCount);
    // The window has its columns again, and the next redo collects them anew.
    dropped.clear();
}

// ---------------------------------------------------------------- selection

DWin_ClearSelection::DWin_ClearSelection(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                                         QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc97, parent), range(range), cell(cell)
{
}

void DWin_ClearSelection::redo()
{
    window->clearSelectionCmd();
}

void DWin_ClearSelection::undo()
{
    // range and cell were passed in at construction and must date from before the clearing; the
    // step does not read them from the window itself.
    window->setSelectionRangeCmd(range, cell, true);
}

// Shared base of the steps that clear and set the current cell. putCell passes on the cell with
// both flags as they were given at construction, while clearCell needs none of them.
DWin_CurrentCellStep::DWin_CurrentCellStep(DataWindow *w, int textId, const DataTableCell &cell, bool selectCell,
                                           bool scrollTo, QUndoCommand *parent)
    : DWin_Command(w, textId, parent), cell(cell), selectCell(selectCell), scrollTo(scrollTo)
{
}

void DWin_CurrentCellStep::putCell()
{
    window->setCurrentCellCmd(cell, selectCell, scrollTo);
}

void DWin_CurrentCellStep::clearCell()
{
    window->clearCurrentCellCmd();
}

DWin_ClearCurrentCell::DWin_ClearCurrentCell(DataWindow *w, const DataTableCell &cell, bool selectCell,
                                             bool scrollTo, QUndoCommand *parent)
    : DWin_CurrentCellStep(w, MiscStrings::Misc98, cell, selectCell, scrollTo, parent)
{
}

DWin_SetCurrentCell::DWin_SetCurrentCell(DataWindow *w, const DataTableCell &cell, bool selectCell, bool scrollTo,
                                         QUndoCommand *parent)
    : DWin_CurrentCellStep(w, MiscStrings::Misc99, cell, selectCell, scrollTo, parent)
{
}

DWin_SetSelectionRange::DWin_SetSelectionRange(DataWindow *w, const DataTableCellRange &range,
                                               const DataTableCell &cell, bool notify, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc100, parent), range(range), cell(cell), notify(notify)
{
}

void DWin_SetSelectionRange::redo()
{
    // The caller's choice of notify holds for the first run; the flag is then turned on, so a
    // later redo reports the selection even if the first run did not.
    window->setSelectionRangeCmd(range, cell, notify);
    notify = true;
}

void DWin_SetSelectionRange::undo()
{
    // Clears instead of going back to an earlier selection. That one has to come from a step
    // placed before this, such as DWin_ClearSelection or DWin_SaveSelectionRange.
    window->clearSelectionCmd();
}

DWin_SaveSelectionRange::DWin_SaveSelectionRange(DataWindow *w, const DataTableCellRange &range,
                                                 const DataTableCell &cell, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc101, parent), range(range), cell(cell)
{
}

// Undone after the steps that were pushed behind it, so the window has its old rows and columns
// back by the time the range is selected.
void DWin_SaveSelectionRange::undo()
{
    window->setSelectionRangeCmd(range, cell, true);
}

// ---------------------------------------------------------------- rows

DWin_ShiftRowsDown::DWin_ShiftRowsDown(DataWindow *w, int firstRow, int lastRow, int count, int firstColumn,
                                       int lastColumn, bool emitModified, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc105, parent), firstRow(firstRow), lastRow(lastRow), count(count),
      firstColumn(firstColumn), lastColumn(lastColumn), emitModified(emitModified)
{
    // Finds the rows that the shift will overwrite. Rows 3 to 7 moved down by 2 in a window of 20
    // rows overwrite 8 and 9: b is 7, from is 8 and to is 9. With a count below 1, a reversed
    // range or too little room below, overwritten stays empty and undo does nothing.
    const int last = w->getRowCount() - 1;
    const int fc = std::max(firstColumn, 0);
    const int lc = std::min(lastColumn, w->getColumnCount() - 1);
    const int b = std::max(std::min(lastRow, last), 0);
    if (count > 0 && lastRow >= firstRow && fc <= lc && qint64(b) + count <= last) {
        from = b + 1;
        to = b + count;
        overwritten = saveRowColumnRange(w, from, to, fc, lc);
    }
}

void DWin_ShiftRowsDown::redo()
{
    window->ShiftRowsDownCmd(firstRow, lastRow, count, firstColumn, lastColumn, emitModified);
}

void DWin_ShiftRowsDown::undo()
{
    if (overwritten.isEmpty())
        return;
    const int fc = std::max(firstColumn, 0);
    const int a = std::max(std::min(firstRow, window->getRowCount() - 1), 0);
    // The moved rows go back up first and the overwritten ones are filled in afterwards. The other
    // order would destroy rows that still have to move: in the constructor's example rows 5 to 9
    // return to 3 to 7 before 8 and 9 are restored. The snapshot's size gives the number of
    // columns.
    for (int c = fc; c < fc + overwritten.size(); ++c)
        window->getColumn(c)->shiftColumnRange(a + count, to, count, true);
    window->restoreColumnRange(overwritten, from, fc, fc + overwritten.size() - 1, false, false);
    window->setWindowChanged(true);
    if (emitModified)
        emit window->DWinDataModified(firstRow, firstColumn, lastRow + count, lastColumn);
}

DWin_DeleteRowRange::DWin_DeleteRowRange(DataWindow *w, int firstRow, int lastRow, int firstColumn, int lastColumn,
                                         bool shiftUp, bool emitModified, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc106, parent), firstRow(firstRow), lastRow(lastRow), firstColumn(firstColumn),
      lastColumn(lastColumn), shiftUp(shiftUp), emitModified(emitModified), count(lastRow - firstRow + 1)
{
    // Both corners have to lie in the window for the copy to be made. Otherwise the snapshot stays
    // empty, and undo takes that as a sign that nothing was deleted.
    if (w->checkRowColumnIndex(firstRow, firstColumn) && w->checkRowColumnIndex(lastRow, lastColumn) &&
        lastRow >= firstRow)
        snapshot = saveRowColumnRange(w, firstRow, lastRow, firstColumn, lastColumn);
}

void DWin_DeleteRowRange::redo()
{
    window->DeleteRowRangeCmd(firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitModified);
}

void DWin_DeleteRowRange::undo()
{
    if (snapshot.isEmpty())
        return;
    // The deletion moves rows up but keeps the row count, so undo opens a gap first. With rows 2
    // to 4 of 10 deleted, count is 3 and the last row to move is 10 - 1 - 3 = 6: rows 2 to 6
    // return to 5 to 9. A deletion that reached the last row moved nothing up and needs no gap.
    const int rows = window->getRowCount();
    if (shiftUp && lastRow < rows - 1)
        window->ShiftRowsDownCmd(firstRow, rows - 1 - count, count, firstColumn, lastColumn, false);
    // The shift above was told not to report, so a set emitModified gives its report here, once
    // the rows are complete.
    window->restoreColumnRange(snapshot, firstRow, firstColumn, lastColumn, emitModified, false);
}

// ---------------------------------------------------------------- columns

DWin_InsertColumnsAt::DWin_InsertColumnsAt(DataWindow *w, int column, int count, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc109, parent), column(column), count(count)
{
}

void DWin_InsertColumnsAt::redo()
{
    const int before = window->getColumnCount();
    window->InsertColumnsAtCmd(column, count);
    // Only the columns that could be made are taken out again.
    inserted = window->getColumnCount() - before;
}

void DWin_InsertColumnsAt::undo()
{
    // If 5 columns were asked for and 3 could be made, inserted is 3 and columns column to column
    // + 2 are deleted.
    if (inserted > 0)
        window->DeleteColumnRangeCmd(column, column + inserted - 1);
}

DWin_DeleteColumnRange::DWin_DeleteColumnRange(DataWindow *w, int first, int last, bool emitModified,
                                               bool /*saveData*/, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc111, parent), first(first), last(last), emitModified(emitModified)
{
}

void DWin_DeleteColumnRange::redo()
{
    const int before = window->getColumnCount();
    // The columns are taken hold of before the deletion. If the column count is the same
    // afterwards, the window did not delete them, and removed is emptied so that undo does not
    // insert columns that are still there.
    removed = window->takeColumnRange(first, last);
    window->DeleteColumnRangeCmd(first, last);
    if (window->getColumnCount() == before)
        removed.clear();
}

void DWin_DeleteColumnRange::undo()
{
    if (removed.isEmpty())
        return;
    // The columns go back in at the place of the first one. removed is cleared next, since a later
    // redo takes them again.
    window->putBackColumns(first, removed);
    removed.clear();
    if (emitModified && window->getRowCount() > 0)
        emit window->DWinDataModified(0, first, window->getRowCount() - 1, last);
}

// The copy is made during construction, so the step has to be built before the change whose old
// values it is to keep.
DWin_SaveRowColumnRange::DWin_SaveRowColumnRange(DataWindow *w, int firstRow, int lastRow, int firstColumn,
                                                 int lastColumn, bool emitModified, bool restoreType,
                                                 QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc114, parent), firstRow(firstRow), firstColumn(firstColumn),
      lastColumn(lastColumn), emitModified(emitModified), restoreType(restoreType),
      snapshot(saveRowColumnRange(w, firstRow, lastRow, firstColumn, lastColumn))
{
}

void DWin_SaveRowColumnRange::undo()
{
    // restoreType decides whether the column types go back along with the values.
    window->restoreColumnRange(snapshot, firstRow, firstColumn, lastColumn, emitModified, restoreType);
}

DWin_ChangeColumnDataType::DWin_ChangeColumnDataType(DataWindow *w, int column, MP::DataTypes type,
                                                     bool emitModified, QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc93, parent), column(column), type(type), emitModified(emitModified)
{
}

void DWin_ChangeColumnDataType::redo()
{
    // original holds a column just while the change stands. After the command, a different column
    // object in the window shows that the type was changed; the same pointer means there was no
    // effect, and undo then has nothing to do.
    original.clear();
    if (!window->checkColumnIndex(column))
        return;
    // Holding this pointer keeps the old column alive after the window has let go of it.
    DataColumnPtr before = window->getColumn(column);
    window->changeDataTypeCmd(column, type, emitModified);
    if (window->getColumn(column) != before)
        original = before;
}

void DWin_ChangeColumnDataType::undo()
{
    // The column from before the change goes back as it was, values and all.
    if (original.isNull())
        return;
    window->replaceColumnPointer(column, original);
    original.clear();
    if (emitModified && window->getRowCount() > 0)
        emit window->DWinDataModified(0, column, window->getRowCount() - 1, column);
}

// ---------------------------------------------------------------- headers

DWin_SetColumnInfo::DWin_SetColumnInfo(DataWindow *w, int column, const ColumnInfo &info, const ColumnInfo &old,
                                       QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc130, parent), column(column), info(info), old(old)
{
}

// For the derived steps, which differ in their text and in how they make up the two headers.
DWin_SetColumnInfo::DWin_SetColumnInfo(DataWindow *w, int textId, int column, const ColumnInfo &info,
                                       const ColumnInfo &old)
    : DWin_Command(w, textId, nullptr), column(column), info(info), old(old)
{
}

// Serves both directions: redo passes the new header and undo the old one. The signal comes last,
// so receivers find the header already in place. A column outside the window makes the call a
// no-op.
void DWin_SetColumnInfo::apply(const ColumnInfo &header)
{
    if (!window->checkColumnIndex(column))
        return;
    window->getColumn(column)->setColumnInfo(header);
    window->setWindowChanged(true);
    emit window->DWinColumnHeaderModified(column, column);
}

void DWin_SetColumnInfo::redo()
{
    apply(info);
}

void DWin_SetColumnInfo::undo()
{
    apply(old);
}

// info is taken by value, so the name is set on a copy and the window's header stays untouched
// until redo.
static ColumnInfo withName(ColumnInfo info, const QString &name)
{
    info.setColumnName(name);
    return info;
}

static ColumnInfo withFormat(ColumnInfo info, const NumberFormat &format)
{
    info.setNumberFormat(format);
    return info;
}

// A column outside the window gives a default header instead of an invalid access; apply makes the
// same check before it writes one.
static ColumnInfo headerOf(DataWindow *w, int column)
{
    return w->checkColumnIndex(column) ? w->getColumn(column)->getColumnInfo() : ColumnInfo();
}

// Both headers start from the one the column has now, with just the name exchanged. The step
// therefore writes a full header in either direction, so a format change made earlier in the same
// macro is kept because it is already in the header when this step is built.
DWin_SetColumnName::DWin_SetColumnName(DataWindow *w, int column, const QString &name, const QString &oldName,
                                       QUndoCommand *parent)
    : DWin_SetColumnInfo(w, MiscStrings::Misc131, column, withName(headerOf(w, column), name),
                         withName(headerOf(w, column), oldName))
{
    Q_UNUSED(parent)
}

// The counterpart for the format: name and other fields are those the column has when the step is
// built.
DWin_SetColumnNumberFormat::DWin_SetColumnNumberFormat(DataWindow *w, int column, const NumberFormat &format,
                                                       const NumberFormat &oldFormat, QUndoCommand *parent)
    : DWin_SetColumnInfo(w, MiscStrings::Misc132, column, withFormat(headerOf(w, column), format),
                         withFormat(headerOf(w, column), oldFormat))
{
    Q_UNUSED(parent)
}

// Needs no old name, because the header as it stands is the one undo returns to. The step must be
// built before the name changes.
DWin_ColumnNameChange::DWin_ColumnNameChange(DataWindow *w, int column, const QString &name, QUndoCommand *parent)
    : DWin_SetColumnInfo(w, MiscStrings::Misc139, column, withName(headerOf(w, column), name), headerOf(w, column))
{
    Q_UNUSED(parent)
}

DWin_ReplaceColumnData::DWin_ReplaceColumnData(DataWindow *w, int column, int firstRow, const DataColumnPtr &source,
                                               QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc133, parent), column(column), firstRow(firstRow), source(source)
{
    // saved is both the undo data and the sign that the step is valid. For a null source or a
    // start cell outside the window it stays empty, and redo then does nothing.
    if (w->checkRowColumnIndex(firstRow, column) && !source.isNull()) {
        // A source longer than the space below firstRow is cut at the window's end: 8 rows put at
        // row 5 of 10 give min(9, 12) = 9, so rows 5 to 9 are saved.
        const int last = std::min(w->getRowCount() - 1, firstRow + source->getColumnSize() - 1);
        saved = saveRowColumnRange(w, firstRow, last, column, column);
    }
}

void DWin_ReplaceColumnData::redo()
{
    if (saved.isEmpty())
        return;
    // source is read again on a later redo, so its content must not change once the step is built.
    DataWindow::replaceColumnData(window->getColumn(column), firstRow, source);
    window->setWindowChanged(true);
    emit window->DWinDataModified(firstRow, column, window->getRowCount() - 1, column);
}

void DWin_ReplaceColumnData::undo()
{
    // The values go back while the column keeps its type; a type change has its own step,
    // DWin_ChangeColumnDataType.
    window->restoreColumnRange(saved, firstRow, column, column, true, false);
}

// The two lists run in parallel: replacement i belongs to column i, so they need the same length.
DWin_PutColumns::DWin_PutColumns(DataWindow *w, const QVector<int> &columns, const ColumnSnapshot &replacements,
                                 QUndoCommand *parent)
    : DWin_Command(w, MiscStrings::Misc133, parent), columns(columns), held(replacements)
{
}

// Redo and undo are the same exchange of what the window holds and what the
// step holds.
void DWin_PutColumns::swap()
{
    if (columns.isEmpty())
        return;
    // The window's column is fetched before it is replaced and then takes the other's place in
    // held, so running the loop once more reverses it. A missing column or a null entry is passed
    // over and stays as it was.
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        if (!window->checkColumnIndex(c) || held.at(i).isNull())
            continue;
        DataColumnPtr out = window->getColumn(c);
        window->replaceColumnPointer(c, held.at(i));
        held[i] = out;
    }
    // One signal spans the lowest to the highest column, those between included: columns 5, 2 and
    // 9 are reported as 2 to 9, cut at the window's last column.
    const auto [lo, hi] = std::minmax_element(columns.cbegin(), columns.cend());
    const int last = std::min(*hi, window->getColumnCount() - 1);
    if (window->getRowCount() > 0 && *lo <= last)
        emit window->DWinDataModified(0, *lo, window->getRowCount() - 1, last);
}

void DWin_PutColumns::redo()
{
    swap();
}

void DWin_PutColumns::undo()
{
    swap();
}

// ---------------------------------------------------------------- brackets

DWin_DataModified::DWin_DataModified(DataWindow *w, int startRow, int startColumn, int endRow, int endColumn,
                                     bool undoSide, QUndoCommand *parent)
    : DWin_Command(w, undoSide ? MiscStrings::Misc135 : MiscStrings::Misc134, parent), startRow(startRow), startColumn(startColumn), endRow(endRow),
      endColumn(endColumn), undoSide(undoSide)
{
}

void DWin_DataModified::send()
{
    emit window->DWinDataModified(startRow, startColumn, endRow, endColumn);
}

// Undo runs the steps of a macro backwards. A step with undoSide set at the start of the macro and
// one without it at the end therefore send their signal after the data is in place, whichever way
// the macro runs; either one is silent in the other direction.
void DWin_DataModified::redo()
{
    if (!undoSide)
        send();
}

void DWin_DataModified::undo()
{
    if (undoSide)
        send();
}

// Divides the two directions as DWin_DataModified does, for the column headers.
DWin_HeaderModified::DWin_HeaderModified(DataWindow *w, int first, int last, bool undoSide, QUndoCommand *parent)
    : DWin_Command(w, undoSide ? MiscStrings::Misc137 : MiscStrings::Misc136, parent), first(first), last(last),
      undoSide(undoSide)
{
}

void DWin_HeaderModified::redo()
{
    if (!undoSide)
        emit window->DWinColumnHeaderModified(first, last);
}

void DWin_HeaderModified::undo()
{
    if (undoSide)
        emit window->DWinColumnHeaderModified(first, last);
}

// ---------------------------------------------------------------- cells

DWin_CellChange::DWin_CellChange(DataWindow *w, int textId, int row, int column, double value, const QString &text,
                                 bool isText, bool filled)
    : DWin_Command(w, textId, nullptr), row(row), column(column), value(value), oldValue(0.0), text(text),
      isText(isText), filled(filled), oldFill(0)
{
    // Reads the state from before the change, so the step has to be built before the cell is
    // written. For a cell outside the window nothing is read, and redo and undo return early as
    // well.
    if (w->checkRowColumnIndex(row, column)) {
        const AbstractDataColumn &c = *w->getColumn(column);
        oldFill = c.getFillValue(row);
        oldValue = c.getDataValue(row);
        if (c.getDataType() == MP::TextType)
            oldText = c.getStringValue(row);
    }
}

void DWin_CellChange::redo()
{
    if (!window->checkRowColumnIndex(row, column))
        return;
    AbstractDataColumn &c = *window->getColumn(column);
    // A text is stored even when filled is false, and the fill bit alone then marks the cell as
    // empty. An unfilled number is set to 0.0 instead of the value passed in.
    if (isText) {
        c.setStringValue(row, text);
        filled ? c.setFillBit(row) : c.clearFillBit(row);
    } else if (filled) {
        c.setDataValue(row, value);
        c.setFillBit(row);
    } else {
        c.clearFillBit(row);
        c.setDataValue(row, 0.0);
    }
    window->setWindowChanged(true);
    emit window->DWinDataModified(row, column, row, column);
}

void DWin_CellChange::undo()
{
    if (!window->checkRowColumnIndex(row, column))
        return;
    AbstractDataColumn &c = *window->getColumn(column);
    if (c.getDataType() == MP::TextType)
        c.setStringValue(row, oldText);
    else
        c.setRawDataValue(row, oldValue);
    // The full fill word goes back last, so the old bits stand whatever the value setters above
    // did to them.
    c.setFillValue(row, oldFill);
    window->setWindowChanged(true);
    emit window->DWinDataModified(row, column, row, column);
}

// The half of the base's arguments that is not used gets an empty text here and 0.0 in the string
// step below; isText tells redo which half counts.
DWin_CellDataChange::DWin_CellDataChange(DataWindow *w, int row, int column, double value, bool filled,
                                         QUndoCommand *parent)
    : DWin_CellChange(w, MiscStrings::Misc138, row, column, value, QString(), false, filled)
{
    Q_UNUSED(parent)
}

DWin_CellStringChange::DWin_CellStringChange(DataWindow *w, int row, int column, const QString &text, bool filled,
                                             QUndoCommand *parent)
    : DWin_CellChange(w, MiscStrings::Misc138, row, column, 0.0, text, true, filled)
{
    Q_UNUSED(parent)
}

// ---------------------------------------------------------------- program cells

DWin_PgmCells::DWin_PgmCells(DataWindow *w, int mergeId, int row, int column, double value, const QString &text,
                             bool masked)
    : DWin_PgmCommand(w, -1, nullptr), mergeId(mergeId), firstValue(value), firstText(text), firstMasked(masked)
{
    // The old state is recorded now, while the write waits for the redo of the push; firstValue,
    // firstText and firstMasked keep its arguments until then. The cell must exist, as its column
    // is used at once.
    record(*window->getColumn(column), row, column);
}

// The next row of the last span's column extends it; any other cell starts a span.
void DWin_PgmCells::addCell(int row, int column)
{
    // Rows 4, 5 and 6 of column 2 become the one span {4, 2, 3}, and row 8 after them starts {8,
    // 2, 1}. Cells written upwards or across columns get a span each. Spans stay in the order of
    // writing, on which exchange depends.
    if (!spans.empty()) {
        Span &last = spans.back();
        if (last.column == column && row == last.firstRow + last.count) {
            ++last.count;
            return;
        }
    }
    spans.push_back(Span{row, column, 1});
}

void DWin_PgmCells::record(const AbstractDataColumn &target, int row, int column)
{
    const quint8 fill = quint8(target.getFillValue(row) & AbstractDataColumn::FillAndMaskBits);
    // The sizes are noted in case memory runs out between the additions below. The last span's
    // count is noted too, because addCell may lengthen that span instead of adding one.
    const size_t count = flags.size();
    const size_t textCount = texts.size();
    const size_t spanCount = spans.size();
    const qint32 lastSpanCount = spans.empty() ? 0 : spans.back().count;
    try {
        // A mask change needs a single bit, so for this kind values and texts stay empty.
        if (mergeId == SetMaskBitId) {
            flags.push_back(fill & Masked);
        } else {
            // The value is stored for a text column as well, so that values and flags share one
            // index. texts has no such index: the TextColumn flag marks the records that own an
            // entry, in order.
            values.push_back(target.getDataValue(row));
            const bool text = target.getDataType() == MP::TextType;
            if (text)
                texts.push_back(target.getStringValue(row));
            flags.push_back(text ? quint8(fill | TextColumn) : fill);
        }
        addCell(row, column);
    } catch (const std::bad_alloc &) {
        // Takes back a record that could be stored only in part.
        spans.truncate(spanCount);
        if (spanCount > 0)
            spans.back().count = lastSpanCount;
        flags.truncate(count);
        values.truncate(count);
        if (texts.size() > textCount)
            texts.resize(textCount);
        // Passed on so that appendWrite stops before its write; a cell is not changed without a
        // record of its old state.
        throw;
    }
}

// The write of this command's kind.
void DWin_PgmCells::write(AbstractDataColumn &target, int row, double value, const QString &text, bool masked) const
{
    // The default branch is the mask command, which alone uses masked and leaves the value and the
    // fill bit as they are.
    switch (mergeId) {
    case ClearCellId:
        target.clearFillAndMask(row);
        target.clearValue(row);
        break;
    case SetDataValueId:
        target.setFilledNotMasked(row);
        target.setDataValue(row, value);
        break;
    case SetStringValueId:
        target.setFilledNotMasked(row);
        target.setStringValue(row, text);
        break;
    default:
        masked ? target.setMaskBit(row) : target.clearMaskBit(row);
        break;
    }
}

void DWin_PgmCells::appendWrite(AbstractDataColumn &target, int row, int column, double value, const QString &text,
                                bool masked)
{
    // The record comes first because the write destroys the old state. Unlike the command's first
    // cell, an appended one is written at once and not in redo.
    record(target, row, column);
    write(target, row, value, text, masked);
}

double DWin_PgmCells::bytesPerRecord() const
{
    // Counts reserved capacity, not just the part in use, and for texts the QString objects
    // without their characters. With 16000 bytes reserved for 1000 records the result is 16.
    // Without records it is 0, which avoids a division by zero.
    const size_t bytes = spans.capacityBytes() + flags.capacityBytes() + values.capacityBytes() +
                         texts.capacity() * sizeof(QString);
    return flags.empty() ? 0.0 : double(bytes) / double(flags.size());
}

bool DWin_PgmCells::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    // The other command has made its writes, as this one has: its records
    // hold old states too.
    const DWin_PgmCells &o = *static_cast<const DWin_PgmCells *>(other);
    // Cells are added one by one instead of copying the spans, so that a run the other command
    // continues is joined: rows 0 to 9 here and 10 to 19 there become one span of 20.
    for (size_t s = 0; s < o.spans.size(); ++s) {
        const Span &span = o.spans[s];
        for (int k = 0; k < span.count; ++k)
            addCell(span.firstRow + k, span.column);
    }
    // The newer records go behind the older ones in all three lists. exchange walks them in step,
    // so a different order would match records with the wrong cells or texts.
    flags.append(o.flags);
    values.append(o.values);
    texts.insert(texts.end(), o.texts.begin(), o.texts.end());
    return true;
}

// Record i and the column's row trade their states.
void DWin_PgmCells::exchangeCell(AbstractDataColumn &target, int row, size_t i, QString *text)
{
    const quint8 f = flags[i];
    // The cell's bits are read before the first one is changed, because they become the record's
    // next content.
    const short fill = target.getFillValue(row);
    (f & Masked) ? target.setMaskBit(row) : target.clearMaskBit(row);
    if (mergeId == SetMaskBitId) {
        flags[i] = quint8(fill & Masked);
        return;
    }
    (f & Filled) ? target.setFillBit(row) : target.clearFillBit(row);
    // TextColumn says where the record's content is kept, not what state the cell is in, so it
    // stays with the record while the fill and mask bits change sides.
    flags[i] = quint8((f & TextColumn) | (fill & AbstractDataColumn::FillAndMaskBits));
    // A text column trades its text, whatever kind of write it was.
    if (text) {
        QString current = target.getStringValue(row);
        target.setStringValue(row, *text);
        text->swap(current);
    } else {
        const double current = target.getDataValue(row);
        target.setRawDataValue(row, values[i]);
        values[i] = current;
    }
}

// Undo walks the records from the last, redo from the first, so that a cell
// written twice passes through each of its states.
void DWin_PgmCells::exchange(bool reverse)
{
    // Take a cell written from 1 to 2 and then to 3, so that its records hold 1 and 2. Undo starts
    // with the second: the cell becomes 2 and that record 3, then the cell becomes 1 and the first
    // record 2. Redo from the front gives 2, then 3, and the records hold 1 and 2 again.
    const size_t spanCount = spans.size();
    // In reverse both counters start one past the end and are lowered before use; forwards they
    // are raised after use. Three records are visited as 2, 1, 0 or as 0, 1, 2.
    size_t i = reverse ? flags.size() : 0;
    size_t text = reverse ? texts.size() : 0;
    for (size_t k = 0; k < spanCount; ++k) {
        const Span span = spans[reverse ? spanCount - 1 - k : k];
        // Looked up by number on each run, since another step may have put a different column
        // object there in the meantime.
        const DataColumnPtr target = window->getColumn(span.column);
        for (int n = 0; n < span.count; ++n) {
            const int row = reverse ? span.firstRow + span.count - 1 - n : span.firstRow + n;
            const size_t r = reverse ? --i : i++;
            QString *slot = nullptr;
            // The text counter moves just on records that own a text. For a text, a number and a
            // text, the forward walk gives texts 0 and 1 to records 0 and 2.
            if (flags[r] & TextColumn)
                slot = &texts[reverse ? --text : text++];
            exchangeCell(*target, row, r, slot);
        }
    }
}

void DWin_PgmCells::redo()
{
    if (firstWritePending) {
        // The push: the one record's write is made as the window asked for it.
        firstWritePending = false;
        const Span &span = spans[0];
        write(*window->getColumn(span.column), span.firstRow, firstValue, firstText, firstMasked);
        // The text is needed once; after the first undo the records carry the new state, so the
        // string can be released here.
        firstText = QString();
        return;
    }
    // From the second redo on, the records hold the new states that the undo before left in them.
    exchange(false);
}

void DWin_PgmCells::undo()
{
    exchange(true);
}

// The id alone does not prove the class, so the exact type is compared before the cast; a class
// derived from one of the four does not match. Null and commands of another kind give null.
DWin_PgmCells *DWin_PgmCells::ofKind(QUndoCommand *command, int kind)
{
    if (command == nullptr || command->id() != kind)
        return nullptr;
    const std::type_info &type = typeid(*command);
    const bool match = (kind == ClearCellId && type == typeid(DWin_PgmClearCell)) ||
                       (kind == SetDataValueId && type == typeid(DWin_PgmSetDataValue)) ||
                       (kind == SetStringValueId && type == typeid(DWin_PgmSetStringValue)) ||
                       (kind == SetMaskBitId && type == typeid(DWin_PgmSetMaskBit));
    return match ? static_cast<DWin_PgmCells *>(command) : nullptr;
}

// write looks at neither value, text nor mask for this kind, so the base gets neutral ones.
DWin_PgmClearCell::DWin_PgmClearCell(DataWindow *w, int row, int column, QUndoCommand *parent)
    : DWin_PgmCells(w, ClearCellId, row, column, 0.0, QString(), false)
{
    Q_UNUSED(parent)
}

DWin_PgmSetDataValue::DWin_PgmSetDataValue(DataWindow *w, int row, int column, double value, QUndoCommand *parent)
    : DWin_PgmCells(w, SetDataValueId, row, column, value, QString(), false)
{
    Q_UNUSED(parent)
}

DWin_PgmSetStringValue::DWin_PgmSetStringValue(DataWindow *w, int row, int column, const QString &text,
                                               QUndoCommand *parent)
    : DWin_PgmCells(w, SetStringValueId, row, column, 0.0, text, false)
{
    Q_UNUSED(parent)
}

DWin_PgmSetMaskBit::DWin_PgmSetMaskBit(DataWindow *w, int row, int column, bool masked, QUndoCommand *parent)
    : DWin_PgmCells(w, SetMaskBitId, row, column, 0.0, QString(), masked)
{
    Q_UNUSED(parent)
}

// ---------------------------------------------------------------- note

DWin_NoteChange::DWin_NoteChange(DataWindow *w, const QString &before, const QString &after, QUndoCommand *parent)
    : DWin_Command(w, -1, parent)
{
    // Only the span that differs is kept: a long note gains a few lines.
    const int most = int(std::min(before.size(), after.size()));
    // The common start is measured first, then the common end in what is left. From abcd to abXcd
    // both are 2 long, so removed is empty and inserted is X.
    int head = 0;
    while (head < most && before[head] == after[head])
        ++head;
    int same = 0;
    // The limit most - head keeps start and end from overlapping. From aa to aaa the start is 2
    // long and nothing may be counted at the end; otherwise the length of removed would come out
    // as 2 - 2 - 2 = -2.
    while (same < most - head && before[before.size() - 1 - same] == after[after.size() - 1 - same])
        ++same;
    offset = head;
    tail = same;
    removed = before.mid(head, before.size() - head - same);
    inserted = after.mid(head, after.size() - head - same);
}

void DWin_NoteChange::swap(const QString &from, const QString &to)
{
    // The open editor holds the newest text, with what the user typed since;
    // a note whose changed text the user edited is left as the user made it.
    QString note = window->currentNoteText();
    // Placed from the nearer end of the note, as it stood: lines appended
    // stay at the end whatever is typed before them.
    int at = tail <= offset ? int(note.size()) - tail - int(from.size()) : offset;
    // Say 20 characters were appended at offset 100 with tail 0, and the user then typed 5 before
    // them. The note has 125 characters, and undo looks at 125 - 0 - 20 = 105 instead of 100. If
    // the text is not at the computed place, its last occurrence is taken; an empty text would
    // match anywhere, so it is not searched for.
    if (at < 0 || at > note.size() || note.midRef(at, from.size()) != from)
        at = from.isEmpty() ? -1 : note.lastIndexOf(from);
    if (at < 0)
        return;
    note.replace(at, from.size(), to);
    window->putPostedNote(note);
}

void DWin_NoteChange::redo()
{
    // The push records a change already made and shown by its maker.
    if (pushed)
        swap(removed, inserted);
    // A redo after this one follows an undo and has to put the text back in itself.
    pushed = true;
}

void DWin_NoteChange::undo()
{
    // The same search as in redo with the roles exchanged: the inserted text is looked for and the
    // removed one takes its place.
    swap(inserted, removed);
}
