// The grid's selection, current cell and keyboard cursor.
#include "data/grid/DataTable.h"

#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>

// With no valid current index this answers (0, 0), so callers have a cell to start from. In an
// empty table that cell does not exist, which is why the callers below bound it or check its
// index.
DataTableCell DataTable::getCurrentCell() const
{
    const QModelIndex current = selectionModel->currentIndex();
    return current.isValid() ? DataTableCell(current) : DataTableCell(0, 0);
}

DataTableCellRange DataTable::getSelectionRange() const
{
    // A selection that converts to an empty range falls through to the current cell, so the answer
    // is then a range built from that one cell.
    if (selectionModel->hasSelection()) {
        const DataTableCellRange range(selectionModel->selection());
        if (!range.isEmpty())
            return range;
    }
    return DataTableCellRange(getCurrentCell());
}

bool DataTable::hasSelection() const
{
    // This makes the same two tests as getSelectionRange, so whenever it is true, that function
    // answers with the selection and not with the current cell.
    return selectionModel->hasSelection() && !DataTableCellRange(selectionModel->selection()).isEmpty();
}

void DataTable::setIndex(const QModelIndex &index, bool clear, bool scrollToVisible)
{
    // A view with auto-scroll on scrolls by itself when the current index changes. It is switched
    // off around the change and put back as it was, so that scrollToVisible alone decides whether
    // the focus pane moves.
    DataTableView *pane = getCurrentFocusView();
    const bool scrolling = pane->hasAutoScroll();
    pane->setAutoScroll(false);
    // Current without Select or Clear moves the cursor and leaves the selection as it stands;
    // ClearAndSelect makes the new cell the whole selection.
    selectionModel->setCurrentIndex(index, clear ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Current);
    pane->setAutoScroll(scrolling);
    // The anchor is read from the selection, so this has to follow the change above.
    model->setFormulaAnchor(selectionModel->selection());
    if (scrollToVisible)
        pane->scrollTo(index, QAbstractItemView::EnsureVisible);
    if (clear)
        emit adjustMenus();
}

void DataTable::setCurrentCell(const DataTableCell &cell, bool clear, bool scrollToVisible)
{
    // The bounding works on a copy. In an empty table no index is valid even after it, and the
    // call then does nothing.
    DataTableCell bounded = cell;
    model->boundRowColumnIndex(bounded);
    const QModelIndex index = model->index(bounded.row, bounded.column);
    if (index.isValid())
        setIndex(index, clear, scrollToVisible);
}

void DataTable::setCurrentCell(int row, int column, bool clear, bool scrollToVisible)
{
    setCurrentCell(DataTableCell(row, column), clear, scrollToVisible);
}

void DataTable::receiveCurrentIndexChange(int row, int column, bool clear, bool scrollToVisible)
{
    setCurrentCell(DataTableCell(row, column), clear, scrollToVisible);
}

void DataTable::setSelectionRange(const DataTableCellRange &range, const DataTableCell &cell, bool notify)
{
    DataTableCellRange r = range;
    // An end of -1 means up to the last row or column: in a table of 100 rows, a start of 3 and an
    // end of -1 cover rows 3 to 99. It has to be resolved before the corners are taken and
    // bounded.
    if (r.endRow == -1)
        r.endRow = model->rowCount() - 1;
    if (r.endColumn == -1)
        r.endColumn = model->columnCount() - 1;
    DataTableCell start = r.topLeft();
    DataTableCell end = r.bottomRight();
    model->boundRowColumnIndex(start);
    model->boundRowColumnIndex(end);
    // Corners given the wrong way round still name the same rectangle.
    const int top = std::min(start.row, end.row), bottom = std::max(start.row, end.row);
    const int left = std::min(start.column, end.column), right = std::max(start.column, end.column);
    // The cursor is pulled into the rectangle. For rows 2 to 5 and a wanted row 9, min(5, 9) is 5
    // and max(2, 5) keeps it; a wanted row 0 becomes 2.
    const DataTableCell current(std::max(top, std::min(bottom, cell.row)),
                                std::max(left, std::min(right, cell.column)));
    const QModelIndex topLeft = model->index(top, left);
    const QModelIndex bottomRight = model->index(bottom, right);
    if (topLeft.isValid() && bottomRight.isValid()) {
        // The selection is set first and the cursor second, with a flag that leaves the selection
        // alone. If a corner has no valid index, both stay as they were, but the anchor update and
        // the signal below still take place.
        selectionModel->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
        const QModelIndex index = model->index(current.row, current.column);
        if (index.isValid())
            selectionModel->setCurrentIndex(index, QItemSelectionModel::Current);
    }
    model->setFormulaAnchor(selectionModel->selection());
    if (notify)
        emit adjustMenus();
}

void DataTable::setSelectionRange(const DataTableCellRange &range)
{
    setSelectionRange(range, range.topLeft(), true);
}

void DataTable::selectAll()
{
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    // Without rows or columns the ends would be -1, which setSelectionRange reads as "to the last
    // one". The present cursor is passed along so that selecting everything does not move it.
    if (rows > 0 && columns > 0)
        setSelectionRange(DataTableCellRange(0, 0, rows - 1, columns - 1), getCurrentCell(), true);
}

void DataTable::clearSelection()
{
    // This removes the selection but not the current index, so getCurrentCell goes on answering
    // the same cell.
    selectionModel->clearSelection();
    model->clearFormulaAnchor();
    emit adjustMenus();
}

void DataTable::clearCurrentCell()
{
    // The reverse of clearSelection: the selected cells stay, and getCurrentCell falls back to (0,
    // 0) until a new index is set.
    selectionModel->clearCurrentIndex();
    model->setFormulaAnchor(selectionModel->selection());
}

void DataTable::dropEditing()
{
    // Entries of panes can be null, so each one is tested before use, here and in enterEditing.
    for (DataTableView *pane : panes)
        if (pane)
            pane->dropEditing();
}

void DataTable::enterEditing()
{
    for (DataTableView *pane : panes)
        if (pane)
            pane->enterEditing();
}

void DataTable::goToHome()
{
    if (!model->index(0, 0).isValid())
        return;
    // The scroll asked for here concerns the pane with the focus. The main pane gets its anchor
    // separately, whichever pane has the focus, and syncViews runs last so that it works from the
    // final position.
    setCurrentCell(DataTableCell(0, 0), true, true);
    panes[MainView]->doSetViewAnchor(0, 0);
    syncViews(true, true);
}

void DataTable::scrollToViewCurrentCell()
{
    DataTableCell cell = getCurrentCell();
    model->boundRowColumnIndex(cell);
    const QModelIndex index = model->index(cell.row, cell.column);
    if (index.isValid())
        getCurrentFocusView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DataTable::receiveAboutToEdit(int column)
{
    DataTableView *pane = getCurrentFocusView();
    // The scroll bar's value is used as a row number, the row at the top of the pane. The scrollTo
    // below therefore aims at a row already in view and serves to bring the column in.
    int row = pane->verticalScrollBar()->value();
    model->boundRowColumnIndex(row, column);
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return;
    // The selection goes but the current index stays. An anchor of 0 makes the column ids count
    // from the leftmost column.
    selectionModel->clearSelection();
    model->setFormulaAnchor(0);
    emit adjustMenus();
    pane->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DataTable::receiveEditDone(int column)
{
    // The first cell of the edited column becomes both cursor and selection, without scrolling the
    // pane.
    setCurrentCell(DataTableCell(0, column), true, false);
}

// ---------------------------------------------------------------- cursor keys

DataTable::CelCursorDirection DataTable::getShiftedCursorDirection(int direction)
{
    // Entries stand at the value of the direction they reverse, less one: direction 1 reads
    // reverse[0], CursorUp, and 14 reads reverse[13], CursorNoMove. Renumbering CelCursorDirection
    // means reordering this table.
    static const CelCursorDirection reverse[14] = {CursorUp,          CursorRight,      CursorLeft,
                                                   CursorBottomRight, CursorTopLeft,    CursorLastRow,
                                                   CursorFirstRow,    CursorLastColumn, CursorFirstColumn,
                                                   CursorPageDown,    CursorPageUp,     CursorPrevious,
                                                   CursorNext,        CursorNoMove};
    if (direction < 1 || direction > 14)
        return CursorDown;
    return reverse[direction - 1];
}

void DataTable::handleKeyEvent(int key, bool shift)
{
    // Shift matters only for Return and Enter; the other keys ignore it.
    switch (key) {
    case Qt::Key_Tab:
        moveCellCursor(CursorNext);
        break;
    case Qt::Key_Backtab:
        moveCellCursor(CursorPrevious);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        window->clearDataInSelection();
        break;
    case Qt::Key_Return:
        moveCellCursor(shift ? CursorUp : CursorDown);
        break;
    case Qt::Key_Enter:
        // Return has a fixed direction, but Enter repeats the last single step, which
        // moveCellCursor keeps in lastCursorDirection. Jumps and page moves are not remembered
        // there.
        moveCellCursor(shift ? getShiftedCursorDirection(lastCursorDirection) : lastCursorDirection);
        break;
    case Qt::Key_Home:
        moveCellCursor(CursorTopLeft);
        break;
    case Qt::Key_End:
        moveCellCursor(CursorBottomRight);
        break;
    case Qt::Key_Left:
        moveCellCursor(CursorLeft);
        break;
    case Qt::Key_Up:
        moveCellCursor(CursorUp);
        break;
    case Qt::Key_Right:
        moveCellCursor(CursorRight);
        break;
    case Qt::Key_Down:
        moveCellCursor(CursorDown);
        break;
    case Qt::Key_PageUp:
        moveCellCursor(CursorPageUp);
        break;
    case Qt::Key_PageDown:
        moveCellCursor(CursorPageDown);
        break;
    default:
        break;
    }
}

void DataTable::growTable(bool rows, const DataTableCell &oldCell)
{
    QUndoStack *stack = window->undoStack();
    // Taken before the macro opens, so that the end of the function can tell whether this call
    // added a step to the stack.
    const int stepsBefore = stack->index();
    const int before = rows ? window->getRowCount() : window->getColumnCount();
    window->beginUndoMacro(rows ? MiscStrings::Misc94 : MiscStrings::Misc102);
    const int result = rows ? window->AddRows(DataWindow::RowBlock) : window->AddColumns(1);
    const int after = rows ? window->getRowCount() : window->getColumnCount();
    // The cursor moves only if the count really grew, since the target lies outside the table
    // until then. With 100 rows and the cursor on row 99, the new cell is in row 100, the first of
    // the added block. Both cursor changes are made before the macro closes.
    if (after > before) {
        window->buildClearCurrentCell(oldCell, true, true);
        const DataTableCell next = rows ? DataTableCell(oldCell.row + 1, oldCell.column)
                                        : DataTableCell(oldCell.row, oldCell.column + 1);
        window->buildSetCurrentCell(next, true, true);
    }
    window->endUndoMacro();
    // At the limit the step just closed is empty: take it back, but never a
    // step of someone else's when nothing was recorded.
    if (result == 3 && stack->index() > stepsBefore)
        stack->undo();
}

namespace {

// One step along a row or column of [firstAlong, lastAlong]. At its end, with
// wrap, the step goes round to the other end and one line on across, which
// wraps the same way; without wrap it stays and answers false.
bool stepWrapped(int &along, int &across, int firstAlong, int lastAlong, int firstAcross, int lastAcross,
                 bool forward, bool wrap)
{
    if (along != (forward ? lastAlong : firstAlong)) {
        along += forward ? 1 : -1;
        return true;
    }
    if (!wrap)
        return false;
    // In rows 2 to 4 and columns 1 to 3, a wrapped step down from (4, 1) gives (2, 2), and from
    // the last corner (4, 3) it returns to (2, 1).
    along = forward ? firstAlong : lastAlong;
    if (across == (forward ? lastAcross : firstAcross))
        across = forward ? firstAcross : lastAcross;
    else
        across += forward ? 1 : -1;
    return true;
}

} // namespace

void DataTable::moveCellCursor(CelCursorDirection direction)
{
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    if (rows <= 0 || columns <= 0)
        return;
    // With a selection the cursor walks inside it and wraps at its edges; without one the range is
    // the whole table and nothing wraps.
    const bool inSelection = hasSelection();
    const DataTableCellRange range =
        inSelection ? getSelectionRange() : DataTableCellRange(0, 0, rows - 1, columns - 1);
    const int sr = range.startRow, sk = range.startColumn, er = range.endRow, ek = range.endColumn;
    const DataTableCell old = getCurrentCell();
    int r = old.row, k = old.column;
    switch (direction) {
    case CursorUp:
        lastCursorDirection = CursorUp;
        // The answer is ignored: at the top without a selection r stays put, next equals old, and
        // nothing happens.
        stepWrapped(r, k, sr, er, sk, ek, false, inSelection);
        break;
    case CursorDown:
        lastCursorDirection = CursorDown;
        // A refused step means the last row with no selection, so the table grows. growTable
        // places the cursor itself, hence the return instead of the common ending.
        if (!stepWrapped(r, k, sr, er, sk, ek, true, inSelection)) {
            growTable(true, old);
            return;
        }
        break;
    case CursorLeft:
    case CursorPrevious:
        // Both take the same step, but each is remembered under its own name, so a later Enter
        // with Shift looks up the right reverse.
        lastCursorDirection = direction;
        stepWrapped(k, r, sk, ek, sr, er, false, inSelection);
        break;
    case CursorRight:
        lastCursorDirection = CursorRight;
        if (!stepWrapped(k, r, sk, ek, sr, er, true, inSelection)) {
            growTable(false, old);
            return;
        }
        break;
    case CursorNext:
        lastCursorDirection = CursorNext;
        // At the end of a row the cursor goes to the start of the next: with 5 columns, (2, 4)
        // leads to (3, 0). Below the last row r is one too large, and setCurrentCell bounds it;
        // unlike CursorRight, this never grows the table.
        if (!stepWrapped(k, r, sk, ek, sr, er, true, inSelection)) {
            ++r;
            k = 0;
        }
        break;
    case CursorTopLeft:
        r = sr;
        k = sk;
        break;
    case CursorBottomRight:
        r = er;
        k = ek;
        break;
    case CursorFirstRow:
        r = sr;
        break;
    case CursorLastRow:
        r = er;
        break;
    case CursorFirstColumn:
        k = sk;
        break;
    case CursorLastColumn:
        k = ek;
        break;
    case CursorPageUp:
    case CursorPageDown: {
        const DataTableCellRange visible = getCurrentFocusView()->computeVisibleCells();
        // Both ends are counted: rows 10 to 29 in view make a page of 20, so page down from row 35
        // leads to row 55, or to the last row of the range if that comes first.
        const int n = visible.endRow - visible.startRow + 1;
        r = direction == CursorPageUp ? std::max(r - n, sr) : std::min(r + n, er);
        break;
    }
    case CursorNoMove:
        break;
    }
    const DataTableCell next(r, k);
    // The selection survives a move inside it, and is replaced by the new cell otherwise.
    if (next != old)
        setCurrentCell(next, !inSelection, true);
}
