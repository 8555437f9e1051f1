/*
 * Keeps a window's cells in a list of shared column objects and changes them on two levels. Calls
 * such as AddRows or DeleteColumnRange check their arguments and hand on to build functions, while
 * functions ending in Cmd carry out the change itself. Changes are told through signals: begin and
 * end pairs around a new row or column count, DWinDataModified for cell contents. The grid can be
 * made later than the window; until then cursor moves may wait in pendingMoves, which
 * makeDeferredGrid replays. While noUndo is set, pushCommand runs a command at once and keeps
 * nothing on the undo stack.
 */
#include "data/window/DataWindow.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/ProgramClock.h"
#include "data/columns/CellText.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindowCommands.h"
#include "data/window/DataWindowServices.h"
#include "resources/ErrorStrings.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QStatusBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

// Windows counted as open: setUpWindow adds one and leaveOpenCount takes it off again, once per
// window.
int DataWindow::m_dataWinCount = 0;
// Raised before it is used, so the first window gets id 1 and the id of a closed window is not
// handed out again here.
int DataWindow::m_nextRefNum = 0;
QPoint DataWindow::m_lastWindowPosition;
bool DataWindow::m_initWindowPosition = true;

DataWindow::DataWindow(int columns, int rows, QWidget *parent, bool deferGrid)
    : WindowBase(parent, DataWindowType), windowId(++m_nextRefNum)
{
    setUpWindow();
    setWindowTitle(GetMiscString(MiscStrings::Misc1).arg(windowId));
    // Set before the columns are made, because new columns are created with rowCount rows.
    rowCount = std::clamp(rows, 0, int(MaxRows));
    if (columns > 0) {
        // The request is cut to MaxColumns first and the error shown afterwards, so the user still
        // gets a window with as many columns as are allowed.
        buildSetMaxColumns(std::min(columns, int(MaxColumns)), 0);
        if (columns > MaxColumns)
            showError(ErrorStrings::Err0);
    }
    // Only a window with a first cell waits: an empty grid starts without a
    // current cell and keeps none as rows come, which a later grid would not.
    if (deferGrid && rowCount > 0 && columnCount > 0) {
        gridDeferred = true;
        firstCellPending = true;
        // Stands in for the grid's model, which would ask for a plot refresh when cells change.
        // The connection is kept in a member so that makeDeferredGrid can end it once the model
        // exists.
        deferredPlotRefresh = connect(this, &DataWindow::DWinDataModified, this, [this] {
            if (rowCount > 0 && columnCount > 0)
                if (MPApplication *app = MPApplication::instance())
                    app->setPlotNeedsRefresh(true);
        });
    } else {
        setUpGrid();
        startAtFirstCell();
    }
    if (MPApplication *app = MPApplication::instance())
        app->undoGroup()->addStack(stack);
    // Making the first columns marks the window as changed, so the mark is taken back here. Edits
    // become undoable from the next line on.
    setWindowChanged(false);
    noUndo = false;
}

// Makes an independent copy: the columns are cloned, the undo stack is a new empty one, and the
// title gets an archive stamp. With deferGrid the layout of the source's grid is stored in
// copiedGrid until a grid exists to take it.
DataWindow::DataWindow(const DataWindow &source, QWidget *parent, bool deferGrid)
    : WindowBase(parent, DataWindowType), windowId(++m_nextRefNum), archived(source.archived)
{
    // A deferred source answers from a grid of its own.
    source.ensureGrid();
    setUpWindow();
    setWindowTitle(source.getArchiveTitle());
    rowCount = source.rowCount;
    columnCount = source.columnCount;
    columns.reserve(columnCount);
    // Cloned rather than shared, since a shared pointer would let an edit in one window show up in
    // the other.
    for (const DataColumnPtr &column : source.columns)
        columns.append(DataColumnPtr(column->clone()));
    postedNote = source.currentNoteText();
    // Only the sizes the source changed are kept, so a million-row copy
    // costs what its changes cost.
    if (source.dataTable) {
        const QTableView *sourceView = source.getTableView();
        // Marks the stored layout as usable; setUpCopiedGrid does nothing without it.
        copiedGrid.valid = true;
        copiedGrid.columnWidth = sourceView->horizontalHeader()->defaultSectionSize();
        copiedGrid.rowHeight = sourceView->verticalHeader()->defaultSectionSize();
        copiedGrid.columnSizes = source.dataTable->getChangedColumnSizes();
        copiedGrid.rowSizes = source.dataTable->getChangedRowSizes();
        copiedGrid.expanded = source.tableModel->getHeaderIsExpanded();
        copiedGrid.currentCell = source.getCurrentCell();
        copiedGrid.selection = source.getSelectionRange();
    }
    if (MPApplication *app = MPApplication::instance())
        app->undoGroup()->addStack(stack);
    if (deferGrid) {
        gridDeferred = true;
        // What the grid's model would have said of the new cells.
        if (rowCount > 0 && columnCount > 0)
            if (MPApplication *app = MPApplication::instance())
                app->setPlotNeedsRefresh(true);
    } else {
        // The cells were filled without any signals, so once the grid exists the whole table and
        // its headers are announced. The stored layout goes on last, when there are rows and
        // columns to apply it to.
        setUpGrid();
        if (rowCount > 0 && columnCount > 0)
            emit DWinDataModified(0, 0, rowCount - 1, columnCount - 1);
        if (columnCount > 0)
            emit DWinColumnHeaderModified(0, columnCount - 1);
        setUpCopiedGrid();
    }
    copyViewStateOf(source);
    if (!postedNote.isEmpty())
        emit DWPostedNoteChanged(true);
    setWindowChanged(false);
    noUndo = false;
}

// Applies the layout taken from the source window to this window's grid. It works once: the stored
// state is reset at the end, which also makes it invalid for a second call.
void DataWindow::setUpCopiedGrid()
{
    if (!copiedGrid.valid)
        return;
    // The default sizes go in before the individually changed ones, so that the changed sizes are
    // laid over the defaults.
    dataTable->setDefaultColumnWidth(copiedGrid.columnWidth);
    dataTable->setDefaultRowHeight(copiedGrid.rowHeight);
    dataTable->setChangedColumnSizes(copiedGrid.columnSizes);
    dataTable->setChangedRowSizes(copiedGrid.rowSizes);
    if (copiedGrid.expanded != tableModel->getHeaderIsExpanded())
        dataTable->headerStateChanged(copiedGrid.expanded);
    // Done before the range is restored, because setting the current cell with its second argument
    // true selects that one cell. In the other order a copied range would give way to a single
    // cell.
    dataTable->setCurrentCell(copiedGrid.currentCell, true, false);
    if (!copiedGrid.selection.isEmpty())
        dataTable->setSelectionRange(copiedGrid.selection, copiedGrid.selection.topLeft(), true);
    copiedGrid = CopiedGridState();
}

// Puts the grid's cursor on the first cell. The same start is assumed for a deferred grid, so
// applyPendingMoves calls this before it replays anything.
void DataWindow::startAtFirstCell()
{
    dataTable->clearCurrentCell();
    dataTable->setCurrentCell(DataTableCell(0, 0), true, false);
}

// Works out where the cursor would be by running through the queued moves without a grid. For
// example, a selecting SetCurrent to cell (4, 1) followed by ClearSelection gives a current cell
// of (4, 1) and no selected cell. It has to follow the rules of applyPendingMoves, or the answers
// would change when the grid is made.
DataWindow::PendingCursor DataWindow::pendingCursor() const
{
    PendingCursor cursor;
    for (const CursorMove &move : pendingMoves) {
        switch (move.kind) {
        case CursorMove::ClearCurrent:
            // The grid's one selected cell goes with its current cell.
            cursor.current = cursor.selected = false;
            break;
        case CursorMove::ClearSelection:
            cursor.selected = false;
            break;
        case CursorMove::SetCurrent:
            cursor.current = true;
            cursor.currentCell = move.cell;
            // A move that does not select leaves the earlier selected cell as it was, so the
            // current and the selected cell are tracked apart.
            if (move.select) {
                cursor.selected = true;
                cursor.selectedCell = move.cell;
            }
            break;
        }
    }
    return cursor;
}

// Replays the queued cursor moves on the new grid in the order they came, starting from the first
// cell.
void DataWindow::applyPendingMoves()
{
    // The queue is emptied before the first move runs, so the moves are not found waiting while
    // they are applied. The clear is needed because a container that was moved from is valid but
    // has no promised content.
    const QVector<CursorMove> moves = std::move(pendingMoves);
    pendingMoves.clear();
    startAtFirstCell();
    for (const CursorMove &move : moves) {
        if (move.kind == CursorMove::ClearCurrent)
            dataTable->clearCurrentCell();
        else if (move.kind == CursorMove::ClearSelection)
            dataTable->clearSelection();
        else
            dataTable->setCurrentCell(move.cell, move.select, move.scrollTo);
    }
}

// Builds the grid a constructor put off and brings it to the state the window has reached
// meanwhile. The queued moves belong to a new window and the copied layout to a copied one; the
// constructors here set up one or the other, not both.
void DataWindow::makeDeferredGrid()
{
    // Cleared before the building starts, so that calls made during it do not find the grid still
    // marked as deferred.
    gridDeferred = false;
    disconnect(deferredPlotRefresh);
    // Making the grid is no edit of the window.
    const bool changed = isWindowChanged();
    // Undo is off while the grid is set up, so a command pushed on the way runs without leaving a
    // step the user could undo. The earlier value is put back, not simply false, since the caller
    // may have had undo off already.
    const bool undoOff = noUndo;
    noUndo = true;
    setUpGrid();
    if (firstCellPending) {
        firstCellPending = false;
        applyPendingMoves();
    }
    setUpCopiedGrid();
    setPostedNoteState();
    noUndo = undoOff;
    // Touches the flag only when the building altered it, which keeps an unsaved window marked as
    // changed and an unchanged one unmarked.
    if (isWindowChanged() != changed)
        setWindowChanged(changed);
}

void DataWindow::setVisible(bool visible)
{
    // A window about to be shown needs its grid, so this is the latest point to which the making
    // can be put off. Hiding needs none.
    if (visible)
        ensureGrid();
    WindowBase::setVisible(visible);
}

// The part of the set-up both constructors share and which does not depend on the grid. It has to
// come before any column is made, since the undo stack and the error connections are created here.
void DataWindow::setUpWindow()
{
    ++m_dataWinCount;
    countedOpen = true;
    stack = new QUndoStack(this);
    // Qt deletes the window once a close has been accepted, so it must live on the heap and
    // pointers to it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &DataWindow::DWinMemoryError, this, &DataWindow::memoryErrorMsg);
    connect(this, &DataWindow::DWinUndoError, this, &DataWindow::undoErrorMsg);
    resize(542, 325);
    setUpNoteEditor();
}

// Builds the tool strip, the table and the status bar in one container widget. Adding them to the
// container's layout makes them its children, so the destructor can remove the whole grid part by
// deleting the container.
void DataWindow::setUpGrid()
{
    gridContainer = new QWidget(this);
    dataTable = new DataTable(this);
    dataTable->setObjectName(QStringLiteral("dataTable"));
    tableModel = dataTable->getModel();
    setUpToolStrip();
    statusBar = new QStatusBar(gridContainer);
    statusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    statusBar->showMessage(tr("Nothing here yet..."));
    auto *inner = new QVBoxLayout(gridContainer);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(toolScrollArea);
    inner->addWidget(dataTable);
    inner->addWidget(statusBar);
    // No frame around the grid part: the grid's panes take the window's full width.
    // A grid made after the window got its menu bar joins the layout that holds it.
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    if (!outer)
        outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(gridContainer);
    connect(dataTable, &DataTable::currentCellChanged, this, &DataWindow::changeAnchorCell);
    // The column-format palette shows the selected columns of the front window.
    connect(dataTable->getSelectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes can arrive with no application object, with no palette service
        // installed, or in a window that is not in front. The palette is updated in none of these
        // cases, since it shows the selection of the front window.
        MPApplication *app = MPApplication::instance();
        const auto &update = dataWindowServices().updateColumnFormatPalette;
        if (app && update && FindFrontWindowOfType(DataWindowType, true, false) == this)
            update();
    });
}

QTableView *DataWindow::getTableView() const
{
    return grid() ? grid()->getView(DataTable::MainView) : nullptr;
}

void DataWindow::finishEditInProgress()
{
    if (grid())
        grid()->finishEditInProgress();
}

// Takes the window apart in a fixed order: first the grid, which reads the window, then the undo
// commands, which point to it, then the note editor's connections and the open count.
DataWindow::~DataWindow()
{
    destroying = true;
    // Keeps anything called during the teardown from taking the grid for one that is still to be
    // made.
    gridDeferred = false;
    // The grid's model reads the window while the grid goes (its headers
    // hide), so the grid goes first, while the window is still whole.
    if (dataTable)
        disconnect(dataTable, nullptr, this, nullptr);
    // Let go of before it is deleted: a view that had the focus hands it on
    // as it goes, and the menus then updated for this window must find no
    // grid rather than one half deleted.
    QWidget *grid = gridContainer;
    // The pointers are cleared before the delete, so code reached while the widgets go finds null
    // and skips its grid work.
    gridContainer = nullptr;
    dataTable = nullptr;
    tableModel = nullptr;
    delete grid;
    // Commands hold a plain pointer to the window: they go next.
    delete stack;
    stack = nullptr;
    disconnectEditArea();
    leaveOpenCount();
}

// Called both when a close is accepted and from the destructor, because a window can be deleted
// without a close event. The countedOpen flag makes the second call do nothing, so one window
// lowers the count by one and not by two.
void DataWindow::leaveOpenCount()
{
    if (!countedOpen)
        return;
    countedOpen = false;
    --m_dataWinCount;
}

bool DataWindow::closeWindow(MP::SaveOptions save)
{
    return closeWithSaveOption(save);
}

// With the modifier the window closes and discards its changes; without it the user is asked about
// saving.
bool DataWindow::doClose(bool modifier)
{
    restoreNormalState();
    return closeWindow(modifier ? MP::DiscardChanges : MP::AskSave);
}

void DataWindow::closeEvent(QCloseEvent *event)
{
    // A refused close leaves the window open and counted, so nothing below may run before this
    // test.
    if (!AcceptCloseEvent()) {
        event->ignore();
        return;
    }
    event->accept();
    // Done now and not left to the destructor: Qt deletes a closed window later, from the event
    // loop, and until then the count would still include it.
    leaveOpenCount();
    MPApplication::instance()->removeDataWindowFromAllLists(windowId);
}

void DataWindow::showError(int id) const
{
    // Without an application object, as when the window class is used on its own, the error is
    // passed over without a message.
    if (MPApplication::instance())
        ShowErrorMessage(ErrorStrings::ErrorStringId(id));
}

void DataWindow::memoryErrorMsg()
{
    showError(ErrorStrings::Err4);
}

void DataWindow::undoErrorMsg()
{
    showError(ErrorStrings::Err5);
}

// Builds the title of a copy from this window's title, the archive mark and the present time.
QString DataWindow::getArchiveTitle() const
{
    const NumberSettings &settings = GetNumberSettings();
    // A mark or time separator that is not set falls back to '@' or ':', because a null character
    // could not be searched for below.
    const QChar mark = settings.archiveMark.isNull() ? QChar('@') : settings.archiveMark;
    const QChar time = settings.archiveTimeSeparator.isNull() ? QChar(':') : settings.archiveTimeSeparator;
    const QChar separator(' ');
    // Takes out Qt's placeholder for the modified sign, which would otherwise end up in the middle
    // of the new title.
    QString title = windowTitle().remove(QStringLiteral("[*]"));
    // A title that holds both the mark and the time separator is taken as stamped already and cut
    // at its last mark. Copying a copy then replaces the stamp and does not add a second one.
    if (title.contains(mark) && title.contains(time))
        title.truncate(title.lastIndexOf(mark));
    return title + separator + mark +
           QLocale::system().toString(programNow(), QStringLiteral("h:mm:ss AP MM/dd/yyyy"));
}

// ---------------------------------------------------------------- counts

QString DataWindow::BuildDefaultColumnName(int i)
{
    if (i < 0)
        i = 0;
    if (i < 26)
        return QString(QChar('A' + i));
    // Two letters, counted without a zero digit, which is why one is taken off the first. Index 26
    // gives 26 / 26 - 1 = 0 and 26 % 26 = 0, so AA; index 701 gives 25 and 25, so ZZ, the last
    // name of two letters.
    if (i < 702)
        return QString(QChar('A' + i / 26 - 1)) + QChar('A' + i % 26);
    return QString(QChar('A' + i / 702 - 1)) + QChar('A' + (i - 702) / 26 % 26) + QChar('A' + (i - 702) % 26);
}

namespace {

// The header every new column starts with, from the window defaults.
ColumnInfo defaultColumnInfo()
{
    const DataWindowSettings &defaults = MPApplication::instance()->dataWindowDefaults();
    ColumnInfo info(defaults.numberFormat, QString());
    info.setAlignment(defaults.alignment);
    info.setTextColor(defaults.textColor);
    info.setBackgroundColor(defaults.backgroundColor);
    info.setFont(defaults.dataFont);
    return info;
}

// Makes one column of the default type, or returns a null pointer when memory runs out. A column
// shorter than asked for counts as a failure too, so a caller needs just the null test and can
// rely on the row count otherwise.
DataColumnPtr createEmptyColumn(const ColumnInfo &info, int rows)
{
    try {
        DataColumnPtr column(createDataColumn(MPApplication::instance()->dataWindowDefaults().columnType, info, rows));
        if (column.isNull() || column->getColumnSize() != rows)
            return DataColumnPtr();
        return column;
    } catch (const std::bad_alloc &) {
        return DataColumnPtr();
    }
}

} // namespace

DataColumnPtr DataWindow::CreateAColumn() const
{
    return createEmptyColumn(defaultColumnInfo(), rowCount);
}

// Rounds a row count up to whole blocks. If RowBlock were 100, then 1 and 100 would both give 100,
// and 101 would give 200. The n - 1 keeps an exact multiple from growing by another block.
int DataWindow::GetAdjustedNumRows(int n)
{
    return ((n - 1) / RowBlock) * RowBlock + RowBlock;
}

// Grows or shrinks the window at its right edge. Growth that runs out of memory keeps the columns
// made so far and reports the error; shrinking stops at MinColumns, whatever is asked for.
void DataWindow::SetMaxColumns(int n)
{
    if (n == columnCount)
        return;
    setWindowChanged(true);
    const int c = std::min(n, int(MaxColumns));
    if (c > columnCount) {
        try {
            // Space is reserved before any column is made, so that a failure here leaves the table
            // as it was.
            columns.reserve(c);
        } catch (const std::bad_alloc &) {
            emit DWinMemoryError();
            return;
        }
        ColumnSnapshot made;
        made.reserve(c - columnCount);
        // One header shared by every new column: its brushes and font are
        // then made once, not once per column of a wide window.
        const ColumnInfo info = defaultColumnInfo();
        for (int i = columnCount; i < c; ++i) {
            DataColumnPtr column = createEmptyColumn(info, rowCount);
            if (column.isNull())
                break;
            column->getColumnInfo().setColumnName(BuildDefaultColumnName(i));
            made.append(column);
        }
        if (!made.isEmpty()) {
            // The columns are made beforehand, so the signals carry the number that really goes
            // in. The list and the count change between the begin and the end signal, the order in
            // which Qt's item models expect such changes.
            emit DWinBeginInsertColumns(columnCount, columnCount + made.size() - 1);
            columns += made;
            columnCount = columns.size();
            emit DWinEndIsertColumns();
        }
        if (columnCount < c)
            emit DWinMemoryError();
        return;
    }
    const int keep = std::max(c, int(MinColumns));
    if (columnCount > keep) {
        // A deferred grid is made while the columns are still there, so that it takes part in the
        // removal from its begin signal on.
        ensureGrid();
        emit DWinBeginDeleteColumns(keep, columnCount - 1);
        columns.resize(keep);
        columnCount = keep;
        emit DWinEndDeleteColumns();
    }
}

// Resizes the columns first and changes rowCount after that, so a failed resize leaves the count
// as it was. The signals for the grid go out when the columns have their new size.
void DataWindow::setMaxRows(int n)
{
    const int old = rowCount;
    const int target = std::clamp(n, 0, int(MaxRows));
    // A count that clamps to the current one changes nothing.
    if (target == old)
        return;
    // Before any column is cut, so that a grid made now reads whole columns.
    if (target < old)
        ensureGrid();
    setWindowChanged(true);
    // Every column ends at one row count: a failure part-way puts the
    // columns already resized back to the old count.
    int done = 0;
    bool failed = false;
    for (; done < columns.size(); ++done) {
        // setColumnSize answers true when it fails. Columns before the index done have the new
        // size at that point, and those are the ones the loop below puts back.
        if (columns[done]->setColumnSize(target)) {
            failed = true;
            break;
        }
    }
    if (failed) {
        for (int i = 0; i < done; ++i)
            columns[i]->setColumnSize(old);
        emit DWinMemoryError();
        return;
    }
    if (target > old) {
        emit DWinBeginInsertRows(old, target - 1);
        rowCount = target;
        emit DWinEndInsertRows();
    } else {
        emit DWinBeginDeleteRows(target, old - 1);
        rowCount = target;
        emit DWinEndDeleteRows();
    }
}

// Adds at least n rows, rounded up to whole blocks. Returns 0 when they fit, 2 when MaxRows cut
// the growth short, and 3 when the table was full and nothing was added.
int DataWindow::AddRows(int n)
{
    if (n <= 0)
        return 0;
    if (rowCount >= MaxRows) {
        showError(ErrorStrings::Err1);
        return 3;
    }
    // Added up in 64 bits, since the sum may pass the range of int before it is cut to MaxRows.
    const qint64 wanted = qint64(rowCount) + GetAdjustedNumRows(n);
    buildSetMaxRows(int(std::min<qint64>(wanted, MaxRows)), rowCount);
    if (wanted > MaxRows) {
        showError(ErrorStrings::Err1);
        return 2;
    }
    return 0;
}

// Adds n columns at the right. Returns 0 when they fit, 3 when the table was already full and 4
// when only some of them found room; the last two also show the error.
int DataWindow::AddColumns(int n)
{
    if (n < 1)
        return 0;
    const int old = columnCount;
    if (old >= MaxColumns) {
        showError(ErrorStrings::Err0);
        return 3;
    }
    buildSetMaxColumns(old + std::min(n, MaxColumns - old), old);
    if (qint64(old) + n > MaxColumns) {
        showError(ErrorStrings::Err0);
        return 4;
    }
    return 0;
}

// Cuts the empty rows at the bottom, in whole blocks. Masked cells count as filled, so they are
// kept.
void DataWindow::CompressExcessRows()
{
    int last = 0;
    for (const DataColumnPtr &column : columns)
        last = std::max(last, FindLastFilledRowInColumn(column, 0, rowCount - 1, false));
    // Turns a row index into a row count. With a block of 100, last row 99 gives 100 and last row
    // 100 gives 200. An empty table has last 0 and so keeps one block.
    const int e = (last / RowBlock) * RowBlock + RowBlock;
    if (e < rowCount)
        buildSetMaxRows(e, rowCount);
}

// ---------------------------------------------------------------- selection

DataTableCellRange DataWindow::getSelectionRange() const
{
    // As the grid answers: the selected cell, else the current one.
    if (cursorPending()) {
        const PendingCursor cursor = pendingCursor();
        return DataTableCellRange(cursor.selected ? cursor.selectedCell : getCurrentCell());
    }
    return grid() ? grid()->getSelectionRange() : DataTableCellRange();
}

DataTableCell DataWindow::getCurrentCell() const
{
    if (cursorPending()) {
        const PendingCursor cursor = pendingCursor();
        // After the current cell was cleared there is none to report, and the first cell is given
        // as the answer, as it is when there is no grid.
        return cursor.current ? cursor.currentCell : DataTableCell(0, 0);
    }
    return grid() ? grid()->getCurrentCell() : DataTableCell(0, 0);
}

bool DataWindow::hasSelection() const
{
    return grid() && grid()->hasSelection();
}

void DataWindow::setSelectionRangeCmd(const DataTableCellRange &range, const DataTableCell &cell, bool notify)
{
    if (grid()) {
        grid()->dropEditing();
        grid()->setSelectionRange(range, cell, notify);
    }
    if (notify)
        emit DWinSelectionNotified();
}

void DataWindow::clearSelectionCmd()
{
    // Queued, so that clearing a selection does not force the grid to be made.
    if (cursorPending()) {
        pendingMoves.append({CursorMove::ClearSelection, DataTableCell(0, 0), false, false});
        return;
    }
    if (grid())
        grid()->clearSelection();
}

// The cursor moved inside a step (often an undo or redo under way) drops a
// cell edit still open: entered as the cell is left, it would be written in
// the middle of that step, a change no step holds. The commands enter it
// before they start, the undo roads drop it (enterOpenEdit, dropOpenEdit).
void DataWindow::setCurrentCellCmd(const DataTableCell &cell, bool selectCell, bool scrollTo)
{
    // A cell the grid would bound, or a selection left on another cell,
    // is the grid's own to work out.
    if (cursorPending() && checkRowColumnIndex(cell)) {
        const PendingCursor cursor = pendingCursor();
        // A move can wait if it leaves one cell at most to remember as selected: it selects its
        // own cell, nothing is selected, or the selection is on this very cell. With cell (0, 0)
        // selected, a move to (5, 0) that does not select fails all three and goes on to the grid.
        if (selectCell || !cursor.selected || cursor.selectedCell == cell) {
            pendingMoves.append({CursorMove::SetCurrent, cell, selectCell, scrollTo});
            return;
        }
    }
    if (grid()) {
        grid()->dropEditing();
        grid()->setCurrentCell(cell, selectCell, scrollTo);
    }
}

void DataWindow::clearCurrentCellCmd()
{
    if (cursorPending()) {
        pendingMoves.append({CursorMove::ClearCurrent, DataTableCell(0, 0), false, false});
        return;
    }
    if (grid()) {
        grid()->dropEditing();
        grid()->clearCurrentCell();
    }
}

void DataWindow::enterOpenEdit()
{
    if (grid())
        grid()->enterEditing();
}

void DataWindow::dropOpenEdit()
{
    if (grid())
        grid()->dropEditing();
}

// ---------------------------------------------------------------- undo stack

bool DataWindow::isUndoAvailable() const
{
    return !noUndo && stack->canUndo();
}

bool DataWindow::isRedoAvailable() const
{
    return !noUndo && stack->canRedo();
}

void DataWindow::clearUndoStack()
{
    stack->clear();
    // Clearing a QUndoStack also abandons macros that are still being composed, so the count of
    // open ones starts again at zero.
    openMacros = 0;
}

void DataWindow::setActiveUndoStack()
{
    stack->setActive(true);
}

void DataWindow::doUndo()
{
    // While the note editor has the focus, undo belongs to its text and the table's steps stay
    // untouched. The same split is made in doRedo.
    if (noteEditorHasFocus()) {
        doEditorAreaUndo();
    } else if (!noUndo) {
        // An edit still open in a cell is dropped before the stack moves, or it could be entered
        // in the middle of the step being undone.
        dropOpenEdit();
        stack->undo();
    }
}

void DataWindow::doRedo()
{
    if (noteEditorHasFocus()) {
        doEditorAreaRedo();
    } else if (!noUndo) {
        dropOpenEdit();
        stack->redo();
    }
}

// Groups the commands pushed up to endUndoMacro into one undo step. Both calls test noUndo, so it
// must have the same value at both ends, or the stack would be left with a macro that was opened
// and not closed, or the reverse.
void DataWindow::beginUndoMacro(MiscStrings::MiscStringId id)
{
    if (!noUndo) {
        stack->beginMacro(GetMiscString(id));
        ++openMacros;
    }
}

void DataWindow::endUndoMacro()
{
    if (!noUndo) {
        stack->endMacro();
        openMacros = std::max(openMacros - 1, 0);
    }
}

// Takes over the command in either case, so the caller must not use or delete it afterwards.
// Without undo it is run once and deleted; otherwise QUndoStack::push runs its redo and owns it,
// and may delete it at once if it merges with the step before.
void DataWindow::pushCommand(QUndoCommand *command)
{
    if (noUndo) {
        command->redo();
        delete command;
    } else {
        stack->push(command);
    }
}

// ---------------------------------------------------------------- columns

int DataWindow::InsertColumnsAt(int column, int count)
{
    // Returns 0 when the count fitted and 4 when the table was full or took just a part of it.
    // What does fit is still inserted.
    const int old = columnCount;
    if (old >= MaxColumns) {
        showError(ErrorStrings::Err0);
        return 4;
    }
    const int n = std::min(count, MaxColumns - old);
    if (n < 1)
        return 0;
    // An index that names no existing column, such as columnCount itself, adds the new columns at
    // the end.
    if (checkColumnIndex(column))
        buildInsertColumnsAt(std::max(column, 0), n);
    else
        buildSetMaxColumns(old + n, old);
    if (qint64(count) + old > MaxColumns) {
        showError(ErrorStrings::Err0);
        return 4;
    }
    return 0;
}

void DataWindow::InsertColumnsAtCmd(int column, int count)
{
    if (count < 1)
        return;
    // columnCount is allowed here as a position and means after the last column.
    column = std::clamp(column, 0, columnCount);
    count = std::min(count, MaxColumns - columnCount);
    if (count < 1)
        return;
    setWindowChanged(true);
    ColumnSnapshot made;
    try {
        // Both lists get their space before anything is inserted, so that running out of memory at
        // this point leaves the table unchanged.
        columns.reserve(columnCount + count);
        made.reserve(count);
    } catch (const std::bad_alloc &) {
        emit DWinMemoryError();
        return;
    }
    // Named after the indexes at the end of the window, so names stay unique.
    for (int i = 0; i < count; ++i) {
        DataColumnPtr fresh = CreateAColumn();
        if (fresh.isNull())
            break;
        fresh->getColumnInfo().setColumnName(BuildDefaultColumnName(columnCount + i));
        made.append(fresh);
    }
    // If memory ends part-way, the columns made so far still go in and the error is signalled
    // after that.
    if (!made.isEmpty())
        putBackColumns(column, made);
    if (made.size() < count)
        emit DWinMemoryError();
}

// Copies the pointers and not the cells, so this is cheap but shares the column objects with the
// window. A caller that needs the cells as they are now must not let these columns be edited in
// place later. A bad or reversed range gives an empty snapshot.
ColumnSnapshot DataWindow::takeColumnRange(int first, int last) const
{
    if (!checkColumnIndex(first) || !checkColumnIndex(last) || last < first)
        return ColumnSnapshot();
    return columns.mid(first, last - first + 1);
}

// Inserts ready columns in front of column first, or after the last one when first equals
// columnCount. The same objects go in, not clones, so the saved list and the window share them
// from here on. They are expected to have rowCount rows.
void DataWindow::putBackColumns(int first, const ColumnSnapshot &saved)
{
    if (saved.isEmpty() || first < 0 || first > columnCount)
        return;
    setWindowChanged(true);
    if (first < columnCount)
        ensureGrid();
    emit DWinBeginInsertColumns(first, first + saved.size() - 1);
    // One block move of the pointers, however many columns go in.
    columns.insert(first, saved.size(), DataColumnPtr());
    std::copy(saved.constBegin(), saved.constEnd(), columns.begin() + first);
    columnCount = columns.size();
    emit DWinEndIsertColumns();
}

// Returns true when nothing was done because the range is bad or the table has fewer than three
// columns. If the range would leave fewer than MinColumns, its first columns are emptied and
// renamed instead of removed.
bool DataWindow::DeleteColumnRange(int first, int last, bool saveData)
{
    if (!checkColumnIndex(first) || !checkColumnIndex(last) || columnCount < 3 || last < first)
        return true;
    const int k = last - first + 1;
    const int remaining = columnCount - k;
    if (remaining >= MinColumns || k == 1) {
        buildDeleteColumnRange(first, last, saveData);
        return false;
    }
    // With a MinColumns of 2, deleting all of 5 columns leaves remaining at 0, so m is min(2, 4) =
    // 2: the first two are emptied and the other three removed.
    const int m = std::min(MinColumns - remaining, k - 1);
    // The columns kept are emptied as recorded steps whatever the save flag
    // says, so that an undo brings their cells back.
    for (int c = first; c < first + m; ++c) {
        // The cells are cleared without shifting, and the loop runs over columns that stay where
        // they are, so c remains valid throughout.
        if (rowCount > 0)
            buildDeleteRowRange(0, rowCount - 1, c, c, false, true);
        buildSetColumnName(c, BuildDefaultColumnName(c));
    }
    if (first + m <= last)
        buildDeleteColumnRange(first + m, last, saveData);
    return false;
}

// Removes the columns without keeping them, so an undo needs a snapshot from takeColumnRange made
// beforehand. The minimum is tested on the count before the cut; it is DeleteColumnRange that
// chooses a range which leaves enough columns.
void DataWindow::DeleteColumnRangeCmd(int first, int last)
{
    if (!checkColumnIndex(first) || !checkColumnIndex(last) || columnCount <= MinColumns || last < first)
        return;
    setWindowChanged(true);
    ensureGrid();
    emit DWinBeginDeleteColumns(first, last);
    columns.remove(first, last - first + 1);
    columnCount = columns.size();
    emit DWinEndDeleteColumns();
}

// Swaps in another column object. No signal is emitted and the length is not compared with
// rowCount, so the caller has to pass a column of the right size and announce the change.
void DataWindow::replaceColumnPointer(int column, const DataColumnPtr &replacement)
{
    if (!checkColumnIndex(column) || replacement.isNull())
        return;
    columns[column] = replacement;
    setWindowChanged(true);
}

// ---------------------------------------------------------------- rows

bool DataWindow::clampColumns(int &firstColumn, int &lastColumn) const
{
    // Cuts the range to existing columns and returns false when nothing is left, as in a table
    // without columns, where the last index becomes -1.
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columnCount - 1);
    return firstColumn <= lastColumn;
}

bool DataWindow::DeleteRowRange(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                bool emitModified)
{
    if (!checkRowColumnIndex(firstRow, firstColumn) || !checkRowColumnIndex(lastRow, lastColumn))
        return true;
    buildDeleteRowRange(firstRow, lastRow, firstColumn, lastColumn, shiftUp, emitModified);
    return false;
}

bool DataWindow::DeleteRowRange(const DataTableCellRange &range, bool shiftUp, bool emitModified)
{
    return DeleteRowRange(range.startRow, range.endRow, range.startColumn, range.endColumn, shiftUp, emitModified);
}

// Empties the rows and, with shiftUp, closes the gap. In a column of 10 rows, deleting 2 to 4
// moves rows 5 to 9 up to 2 to 6 and then erases 7 to 9. The column keeps its length.
void DataWindow::DeleteColumnRowRange(const DataColumnPtr &column, int firstRow, int lastRow, bool shiftUp)
{
    if (column.isNull())
        return;
    column->eraseColumnRange(firstRow, lastRow);
    const int last = column->getColumnSize() - 1;
    if (shiftUp && lastRow < last) {
        const int n = lastRow - firstRow + 1;
        column->shiftColumnRange(lastRow + 1, last, n, true);
        // The rows freed at the bottom are erased, or they would still hold the cells that have
        // just moved up.
        column->eraseColumnRange(last - n + 1, last);
    }
}

void DataWindow::DeleteRowRangeCmd(int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                                   bool emitModified)
{
    if (!checkRowColumnIndex(firstRow, firstColumn) || !checkRowColumnIndex(lastRow, lastColumn) ||
        lastRow < firstRow || lastColumn < firstColumn)
        return;
    setWindowChanged(true);
    for (int c = firstColumn; c <= lastColumn; ++c)
        DeleteColumnRowRange(columns[c], firstRow, lastRow, shiftUp);
    if (emitModified) {
        // Once cells have moved up, the rows below the deleted ones differ as well, so the signal
        // has to reach down to the last row. Without a shift the deleted rows are enough.
        const bool shifted = shiftUp && lastRow < rowCount - 1;
        if (shifted)
            emit DWinDataModified(firstRow, firstColumn, rowCount - 1, columnCount - 1);
        else
            emit DWinDataModified(firstRow, firstColumn, lastRow, lastColumn);
    }
}

// Opens count empty rows at row in the given columns by moving the filled cells below it down, and
// grows the table when they need the room. Returns 2 when the room could not be had, and 0
// otherwise.
int DataWindow::InsertRowsAt(int row, int count, int firstColumn, int lastColumn)
{
    if (count < 1)
        return 0;
    boundRowIndex(row);
    // The result is -1 when nothing is filled from row on. Then no cells need to move, and the
    // growth below is reckoned from row itself.
    const int f = FindLastFilledRow(row, rowCount - 1, firstColumn, lastColumn, false);
    // The index the lowest filled cell will have after the move. With a block of 100 and 100 rows,
    // inserting 5 rows at row 10 with row 97 filled gives 102, so 200 rows are needed; with row 94
    // the lowest filled one it gives 99 and the table stays as it is.
    const qint64 last = qint64(count) + std::max(f, row);
    const qint64 needed = (last / RowBlock) * RowBlock + RowBlock;
    if (needed > rowCount) {
        if (rowCount >= MaxRows) {
            showError(ErrorStrings::Err1);
        } else {
            const qint64 grown = rowCount + ((needed - rowCount - 1) / RowBlock) * RowBlock + RowBlock;
            buildSetMaxRows(int(std::min<qint64>(grown, MaxRows)), rowCount);
            if (grown > MaxRows)
                showError(ErrorStrings::Err1);
        }
        // Tested against the row count as it is after the growth, so a growth that was cut short
        // or failed stops the insertion before any cell is moved.
        if (last + 1 > rowCount)
            return 2;
    }
    if (f < row)
        return 0;
    buildShiftRowsDown(row, f, count, firstColumn, lastColumn, true);
    return 0;
}

// Moves the rows down by count and empties the rows they leave. The row numbers are first cut to
// the column's size, and if the last row moved would then pass the end, nothing happens at all and
// no cells are lost.
void DataWindow::ShiftColumnDown(const DataColumnPtr &column, int firstRow, int lastRow, int count)
{
    if (column.isNull() || count <= 0)
        return;
    const int last = column->getColumnSize() - 1;
    const int a = std::max(std::min(firstRow, last), 0);
    const int b = std::max(std::min(lastRow, last), 0);
    if (qint64(b) + count > last)
        return;
    column->shiftColumnRange(a, b, count, false);
    column->eraseColumnRange(a, a + count - 1);
}

void DataWindow::ShiftRowsDownCmd(int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                                  bool emitModified)
{
    setWindowChanged(true);
    if (count > 0 && lastRow >= firstRow && clampColumns(firstColumn, lastColumn)) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const DataColumnPtr &column = columns[c];
            const int last = column->getColumnSize() - 1;
            // A shift that would push cells past the last row does not happen,
            // here or in the columns to the right.
            if (qint64(std::max(std::min(lastRow, last), 0)) + count > last)
                break;
            ShiftColumnDown(column, firstRow, lastRow, count);
        }
    }
    if (emitModified)
        emit DWinDataModified(firstRow, firstColumn, lastRow + count, lastColumn);
}

// ---------------------------------------------------------------- finding

int DataWindow::FindLastFilledRowInColumn(const DataColumnPtr &column, int firstRow, int lastRow, bool validOnly)
{
    if (column.isNull())
        return -1;
    const int rows = column->getColumnSize();
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows - 1);
    const short *fill = column->getFillPtr();
    // With validOnly the mask bit is looked at too, so a cell that is filled but masked fails the
    // comparison with FillBit. Without it the mask plays no part.
    const short mask = validOnly ? AbstractDataColumn::FillAndMaskBits : AbstractDataColumn::FillBit;
    // Searched from the bottom, so the first hit is the answer. A column with no rows gives
    // lastRow -1 and skips the loop.
    for (int r = lastRow; r >= firstRow; --r) {
        if ((fill[r] & mask) == AbstractDataColumn::FillBit)
            return r;
    }
    return -1;
}

int DataWindow::FindLastFilledRow(int firstRow, int lastRow, int firstColumn, int lastColumn, bool validOnly) const
{
    if (lastRow < firstRow || lastColumn < firstColumn || !clampColumns(firstColumn, lastColumn))
        return -1;
    int found = -1;
    // A later column matters only if it is filled below the best row so far. Its search therefore
    // starts at found + 1: with row 500 found, the next column is read down to row 501 and no
    // further.
    for (int c = firstColumn; c <= lastColumn; ++c)
        found = std::max(found, FindLastFilledRowInColumn(columns[c], std::max(firstRow, found + 1), lastRow,
                                                          validOnly));
    return found;
}

int DataWindow::FindLastFilledRow(const DataTableCellRange &range, bool validOnly) const
{
    return FindLastFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn, validOnly);
}

int DataWindow::FindFirstFilledRowInColumn(const DataColumnPtr &column, int firstRow, int lastRow) const
{
    // MaxRows means that nothing was found. No valid row index reaches it, and it works as the
    // starting value for the minimum taken over several columns.
    if (column.isNull())
        return MaxRows;
    const int rows = column->getColumnSize();
    // A lastRow of -1 stands for the end of the column. Masked cells count as filled in this
    // search.
    if (lastRow == -1 || lastRow >= rows)
        lastRow = rows - 1;
    const short *fill = column->getFillPtr();
    for (int r = std::max(firstRow, 0); r <= lastRow; ++r) {
        if (fill[r] & AbstractDataColumn::FillBit)
            return r;
    }
    return MaxRows;
}

int DataWindow::FindFirstFilledRow(int firstRow, int lastRow, int firstColumn, int lastColumn) const
{
    if (!clampColumns(firstColumn, lastColumn))
        return MaxRows;
    if (lastRow == -1)
        lastRow = rowCount - 1;
    int found = MaxRows;
    // Later columns are read only as far as could improve the result. Once row 0 is found the
    // limit becomes -1, which means the whole column, but the minimum keeps 0.
    for (int c = firstColumn; c <= lastColumn; ++c)
        found = std::min(found, FindFirstFilledRowInColumn(columns[c], firstRow, std::min(lastRow, found - 1)));
    return found;
}

int DataWindow::FindFirstFilledRow(const DataTableCellRange &range) const
{
    return FindFirstFilledRow(range.startRow, range.endRow, range.startColumn, range.endColumn);
}

bool DataWindow::IsColumnEmpty(const DataColumnPtr &column)
{
    // A null column is not reported as empty. A column whose filled cells are all masked is not
    // empty either, while one without rows is.
    return !column.isNull() && FindLastFilledRowInColumn(column, 0, column->getColumnSize() - 1, false) < 0;
}

bool DataWindow::IsColumnEmpty(int column) const
{
    return checkColumnIndex(column) && IsColumnEmpty(columns[column]);
}

// ---------------------------------------------------------------- types

MP::DataTypes DataWindow::CheckDataTypePriority(MP::DataTypes a, MP::DataTypes b)
{
    // The order of this list decides: the first type that either argument has is the result.
    // DoubleType with TextType gives TextType, and FloatType comes out only when neither argument
    // is one of the four listed.
    for (MP::DataTypes t : {MP::TextType, MP::DateTimeType, MP::DoubleType, MP::IntegerType}) {
        if (a == t || b == t)
            return t;
    }
    return MP::FloatType;
}

bool DataWindow::changeDataType(int column, MP::DataTypes type, bool emitModified)
{
    if (!checkColumnIndex(column))
        return true;
    if (getColumnDataType(column) != type)
        buildChangeDataType(column, type, emitModified);
    return false;
}

// Returns 0 when the column has the wanted type at the end, also when it had it before, and 1 for
// a bad index or too little memory. After a failure the column still has its old type and cells.
int DataWindow::changeDataTypeCmd(int column, MP::DataTypes type, bool emitModified)
{
    if (!checkColumnIndex(column))
        return 1;
    if (getColumnDataType(column) == type)
        return 0;
    setWindowChanged(true);
    if (changeDataColumnType(columns[column], type)) {
        emit DWinMemoryError();
        return 1;
    }
    if (emitModified && rowCount > 0)
        emit DWinDataModified(0, column, rowCount - 1, column);
    return 0;
}

namespace {

// Number-to-number conversion over the raw arrays: one pass over the filled
// rows, without a call per row.
template <typename Source, typename Target, typename Convert>
void convertFilledRows(const void *from, void *to, const short *fill, int rows, Convert convert)
{
    const auto *source = static_cast<const Source *>(from);
    auto *target = static_cast<Target *>(to);
    for (int r = 0; r < rows; ++r) {
        // Cells that are not filled are skipped, so their value in the target stays what it was
        // when the column was made.
        if (fill[r] & AbstractDataColumn::FillBit)
            target[r] = convert(double(source[r]));
    }
}

// Picks the target's storage type, so that the type is tested once per column and not once per
// row. The default case covers both double and date-time columns, which keep their values as
// double.
template <typename Source>
void convertNumbersTo(MP::DataTypes type, const void *from, void *to, const short *fill, int rows)
{
    switch (type) {
    case MP::FloatType:
        convertFilledRows<Source, float>(from, to, fill, rows, FloatColumnTraits::rawFromDouble);
        break;
    case MP::IntegerType:
        convertFilledRows<Source, int>(from, to, fill, rows, LongColumnTraits::rawFromDouble);
        break;
    default:
        convertFilledRows<Source, double>(from, to, fill, rows, [](double x) { return x; });
        break;
    }
}

void convertNumbers(MP::DataTypes from, MP::DataTypes to, const void *source, void *target, const short *fill,
                    int rows)
{
    // Text has no raw number array and must not get here; changeDataColumnType deals with it on
    // its own.
    if (rows <= 0)
        return;
    if (from == MP::FloatType)
        convertNumbersTo<float>(to, source, target, fill, rows);
    else if (from == MP::IntegerType)
        convertNumbersTo<int>(to, source, target, fill, rows);
    else
        convertNumbersTo<double>(to, source, target, fill, rows);
}

} // namespace

// Converts by building a second column and swapping it in at the very end. It returns true on
// failure, and the old column is then untouched. On success the pointer refers to a new object, so
// a snapshot holding the old pointer keeps the old type and values.
bool DataWindow::changeDataColumnType(DataColumnPtr &column, MP::DataTypes type)
{
    if (column.isNull() || column->getDataType() == type)
        return false;
    const int rows = column->getColumnSize();
    DataColumnPtr fresh;
    try {
        // Sized apart from its making, so that running out of memory is an answer, not a throw.
        fresh.reset(createDataColumn(type, column->getColumnInfo(), 0));
        if (fresh.isNull() || (rows > 0 && fresh->setColumnSize(rows)) || fresh->getColumnSize() != rows)
            return true;
        const AbstractDataColumn &old = *column;
        const MP::DataTypes oldType = old.getDataType();
        const NumberFormat format = old.getColumnInfo().getNumberFormat();
        const short *fill = old.getFillPtr();
        // The flags are copied whole, so masked cells stay masked in the new type.
        if (rows > 0)
            std::copy(fill, fill + rows, fresh->getFillPtr());
        if (type == MP::TextType) {
            for (int r = 0; r < rows; ++r) {
                // Cells without a value are left out, or they would turn into text made from
                // whatever number is stored there.
                if (fill[r] & AbstractDataColumn::FillBit)
                    fresh->setStringValue(r, MPDoubleToString(old.getDataValue(r), format, oldType));
            }
        } else if (oldType == MP::TextType) {
            for (int r = 0; r < rows; ++r) {
                if (fill[r] & AbstractDataColumn::FillBit)
                    fresh->setRawDataValue(r, MPStringToDouble(old.getStringValue(r), format, type));
            }
        } else {
            convertNumbers(oldType, type, old.getDataPtr(), fresh->getDataPtr(), fill, rows);
        }
    } catch (const std::bad_alloc &) {
        return true;
    }
    column = fresh;
    return false;
}

// Writes the source's cells over the target's from firstRow on and keeps the target's type.
// Columns of one type copy directly; otherwise the flags go first and the values are converted one
// by one. Returns true when either column is missing.
bool DataWindow::replaceColumnData(const DataColumnPtr &target, int firstRow, const DataColumnPtr &source)
{
    if (target.isNull() || source.isNull())
        return true;
    if (target->getDataType() == source->getDataType())
        return target->replaceColumnData(source, firstRow);
    const int rows = source->getColumnSize();
    target->replaceColumnFillData(source->getFillSection(0, rows), firstRow);
    const MP::DataTypes sourceType = source->getDataType();
    const MP::DataTypes targetType = target->getDataType();
    // Rows that do not fit are dropped. A target of 100 rows written from row 90 has room for 10,
    // so of 20 source rows the first 10 are used.
    const int room = target->getColumnSize() - firstRow;
    for (int i = 0; i < rows && i < room; ++i) {
        const int r = firstRow + i;
        if (targetType == MP::TextType)
            target->setStringValue(r, MPDoubleToString(source->getDataValue(i),
                                                       source->getColumnInfo().getNumberFormat(), sourceType));
        else if (sourceType == MP::TextType)
            target->setDataValue(r, MPStringToDouble(source->getStringValue(i),
                                                     target->getColumnInfo().getNumberFormat(), targetType));
        else
            target->setDataValue(r, source->getDataValue(i));
    }
    return false;
}

// ---------------------------------------------------------------- values

namespace {

// The filled, unmasked values of rows first .. last, appended to out. The
// type is tested once, not per row, and out grows once: the statistics
// gather whole million-row columns with this.
template<typename T>
void appendFilledValues(QVector<double> &out, const short *fill, const T *values, int first, int last)
{
    const int old = out.size();
    // Room for the case that no row is dropped; the last line cuts off what was not used. The
    // range must not be reversed, which the caller has checked.
    out.resize(old + (last - first + 1));
    double *to = out.data() + old;
    for (int r = first; r <= last; ++r) {
        *to = double(values[r]);
        // The value is written in any case and the position moves on by 1 or 0. For 5, a masked 7
        // and 9, the 9 overwrites the 7 and two values remain. This avoids a branch per row and
        // stays inside the space reserved, as there is one write per row.
        to += (fill[r] & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit;
    }
    out.resize(int(to - out.data()));
}

template<typename T>
void appendFilledPairs(QVector<double> &x, QVector<double> &y, const short *fillX, const short *fillY,
                       const T *valuesX, const DataColumnRowReader &cy, int first, int last)
{
    const int oldX = x.size(), oldY = y.size();
    x.resize(oldX + (last - first + 1));
    y.resize(oldY + (last - first + 1));
    double *toX = x.data() + oldX;
    double *toY = y.data() + oldY;
    for (int r = first; r <= last; ++r) {
        *toX = double(valuesX[r]);
        *toY = cy.getDataValue(r);
        // A row counts only if both cells are filled and unmasked. Both positions then move
        // together, so the values at the same place in the two appended parts come from one row.
        const bool both = (fillX[r] & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit
                          && (fillY[r] & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit;
        toX += both;
        toY += both;
    }
    x.resize(int(toX - x.data()));
    y.resize(int(toY - y.data()));
}

} // namespace

// Appends to out without clearing it, so values from several columns can be collected by repeated
// calls. Indexes outside the table are bounded to it and not refused.
void DataWindow::gatherDataValues(QVector<double> &out, int firstRow, int lastRow, int column) const
{
    if (columnCount == 0 || rowCount == 0)
        return;
    boundColumnIndex(column);
    boundRowIndex(firstRow);
    boundRowIndex(lastRow);
    const AbstractDataColumn &c = *columns[column];
    // Rows past the column's own size read as empty.
    lastRow = std::min(lastRow, c.getColumnSize() - 1);
    if (firstRow > lastRow)
        return;
    const short *fill = c.getFillPtr();
    switch (c.getDataType()) {
    case MP::FloatType:
        appendFilledValues(out, fill, static_cast<const float *>(c.getDataPtr()), firstRow, lastRow);
        break;
    case MP::IntegerType:
        appendFilledValues(out, fill, static_cast<const int *>(c.getDataPtr()), firstRow, lastRow);
        break;
    case MP::DoubleType:
    case MP::DateTimeType:
        appendFilledValues(out, fill, static_cast<const double *>(c.getDataPtr()), firstRow, lastRow);
        break;
    case MP::TextType:
        // Text has no number array to run over, so each usable cell is turned into a number by its
        // own call.
        for (int r = firstRow; r <= lastRow; ++r) {
            if (c.isFilledNotMasked(r))
                out.append(c.getDataValue(r));
        }
        break;
    }
}

void DataWindow::gatherPairedValues(QVector<double> &x, QVector<double> &y, int firstRow, int lastRow, int columnX,
                                    int columnY) const
{
    if (columnCount == 0 || rowCount == 0)
        return;
    boundColumnIndex(columnX);
    boundColumnIndex(columnY);
    boundRowIndex(firstRow);
    boundRowIndex(lastRow);
    const AbstractDataColumn &cx = *columns[columnX];
    const AbstractDataColumn &cy = *columns[columnY];
    // Cut to the shorter of the two columns, since the flags and values of both are read by the
    // same row number.
    lastRow = std::min({lastRow, cx.getColumnSize() - 1, cy.getColumnSize() - 1});
    if (firstRow > lastRow)
        return;
    const DataColumnRowReader readY(cy);
    const short *fillX = cx.getFillPtr();
    const short *fillY = cy.getFillPtr();
    switch (cx.getDataType()) {
    case MP::FloatType:
        appendFilledPairs(x, y, fillX, fillY, static_cast<const float *>(cx.getDataPtr()), readY, firstRow, lastRow);
        return;
    case MP::IntegerType:
        appendFilledPairs(x, y, fillX, fillY, static_cast<const int *>(cx.getDataPtr()), readY, firstRow, lastRow);
        return;
    case MP::DoubleType:
    case MP::DateTimeType:
        appendFilledPairs(x, y, fillX, fillY, static_cast<const double *>(cx.getDataPtr()), readY, firstRow,
                          lastRow);
        return;
    // The raw array path depends on the type of x alone, because y is read through a reader that
    // gives a double. A text x therefore takes the slower loop below.
    case MP::TextType:
        break;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        if (cx.isFilledNotMasked(r) && cy.isFilledNotMasked(r)) {
            x.append(cx.getDataValue(r));
            y.append(cy.getDataValue(r));
        }
    }
}

// Cells outside the table are ignored. The body makes no undo step and emits no DWinDataModified,
// so the caller has to see to both; the same holds for the string version below.
void DataWindow::setDataValueFM(int row, int column, double value)
{
    if (checkRowColumnIndex(row, column))
        SetValueAndMask(columns[column], row, value);
}

void DataWindow::setStringValueFM(int row, int column, const QString &text)
{
    if (checkRowColumnIndex(row, column))
        SetValueAndMask(columns[column], row, text);
}

void DataWindow::clearDataInSelection()
{
    // Read before the steps below, since they clear the very selection it comes from.
    const DataTableCellRange range = getSelectionRange();
    beginUndoMacro(MiscStrings::Misc129);
    // Has to be the first step of the macro: undo runs the steps backwards, so this one comes
    // last, after the cells are back. The call at the end does the same for redo.
    buildCallAutoRefreshUndo();
    buildClearCurrentCell(getCurrentCell(), false, true);
    buildClearSelection(range);
    // The cells are emptied where they are, with no shift, so the rows below keep their places.
    if (checkCellRange(range))
        buildDeleteRowRange(range.startRow, range.endRow, range.startColumn, range.endColumn, false, true);
    buildSetCurrentCell(range.topLeft(), true, true);
    buildCallAutoRefresh();
    endUndoMacro();
}

// ---------------------------------------------------------------- restoring

void DataWindow::restoreColumnRange(const ColumnSnapshot &snapshot, int firstRow, int firstColumn, int lastColumn,
                                    bool notify, bool restoreType)
{
    // Writes the range out as a list, so that restoring a block and restoring scattered columns
    // share one routine.
    QVector<int> list;
    for (int c = firstColumn; c <= lastColumn; ++c)
        list.append(c);
    restoreColumnList(snapshot, firstRow, list, notify, restoreType);
}

void DataWindow::restoreColumnList(const ColumnSnapshot &snapshot, int firstRow, const QVector<int> &columnList,
                                   bool notify, bool restoreType)
{
    // Entry i of the snapshot belongs to column columnList[i], so lists of different length cannot
    // be matched and no cell is restored. Single columns that no longer exist are skipped.
    if (!snapshot.isEmpty() && snapshot.size() == columnList.size()) {
        for (int i = 0; i < snapshot.size(); ++i) {
            const int c = columnList[i];
            if (!checkColumnIndex(c) || snapshot[i].isNull())
                continue;
            if (restoreType) {
                // The type comes first, so that the data is then copied between columns of one
                // type without a conversion. No signal is sent here, because one at the end covers
                // all the columns.
                changeDataTypeCmd(c, snapshot[i]->getDataType(), false);
                columns[c]->setColumnInfo(snapshot[i]->getColumnInfo());
            }
            replaceColumnData(columns[c], firstRow, snapshot[i]);
        }
    }
    if (notify && !columnList.isEmpty() && rowCount > 0) {
        // The list may be in any order and have gaps, so the signal spans from its lowest to its
        // highest column: a list of 6 and 2 announces columns 2 to 6.
        int lo = *std::min_element(columnList.begin(), columnList.end());
        int hi = *std::max_element(columnList.begin(), columnList.end());
        boundColumnIndex(lo);
        boundColumnIndex(hi);
        emit DWinDataModified(firstRow, lo, rowCount - 1, hi);
    }
}

// Puts back the flags alone and leaves the stored values as they are. It suits changes that
// altered which cells are filled or masked and not what they hold.
void DataWindow::restoreColumnFillRange(const FillSnapshot &snapshot, int firstRow, int firstColumn, int lastColumn,
                                        bool notify)
{
    if (!snapshot.isEmpty() && snapshot.size() == lastColumn - firstColumn + 1) {
        for (int i = 0; i < snapshot.size(); ++i) {
            if (checkColumnIndex(firstColumn + i))
                columns[firstColumn + i]->replaceColumnFillData(snapshot[i], firstRow);
        }
    }
    if (notify && rowCount > 0)
        emit DWinDataModified(firstRow, firstColumn, rowCount - 1, lastColumn);
}

// ---------------------------------------------------------------- refresh

void DataWindow::sendQuedAutoRefresh()
{
    // Goes through the application's signal, whereas callAutoRefresh below calls the refresh
    // service directly.
    if (MPApplication *app = MPApplication::instance())
        emit app->sendAutoRefresh(windowId);
}

void DataWindow::callAutoRefresh()
{
    // The service may not have been installed, in which case no refresh takes place.
    const auto &refresh = dataWindowServices().autoRefresh;
    if (MPApplication::instance() && refresh)
        refresh(windowId, false, false);
}
