/*
 * Builds and runs one pane of the grid: a table view with its own headers, scroll bar buttons and
 * corner, on a model and selection model handed in by the grid. Navigation keys are caught before
 * the view sees them and sent to the grid as signals, and keys that end a cell editor take the
 * same route. A mouse press records a cell, and the release turns it into the current cell inside
 * the finished selection. Scroll positions and focus can be set at once or left pending until the
 * next paint. Section sizes are read and written through shared helpers, which skip the
 * per-section reads while no size has varied from the default.
 */
#include "data/grid/DataTableView.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"
#include "shell/MenuActionIds.h"
#include "core/Accessors.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableButtons.h"
#include "data/grid/DataTableColumnHeader.h"
#include "data/grid/DataTableCorner.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableViewDelegate.h"
#include "data/grid/MacroPopup.h"
#include "resources/MiscStrings.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

int DWProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // An overlap of 0 keeps the scroll bars beside the cells instead of on top of them.
    if (metric == PM_ScrollView_ScrollBarOverlap)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int DWProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    // Transient bars would fade out when idle; the split and expand buttons sit in line with the
    // bars, so these stay in place.
    if (hint == SH_ScrollBar_Transient)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {

void showCutCopyPaste(bool visible, bool withTitles)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    // The second form of each of the four commands has the id directly after the first. The id
    // list must keep these pairs adjacent, or another action would be shown or hidden.
    const int shift = withTitles ? 1 : 0;
    for (int id : {MenuActionIds::Cut, MenuActionIds::Copy, MenuActionIds::Paste, MenuActionIds::Clear}) {
        if (QAction *action = app->getMenuItemAction(MenuActionIds::IdList(id + shift)))
            action->setVisible(visible);
    }
}

} // namespace

namespace {

// mayVary false: no section was ever given a size other than the default,
// so a million rows need not be asked one by one.
QVector<int> sectionSizes(const QHeaderView *header, int first, int last, bool mayVary)
{
    QVector<int> sizes;
    const int count = header->count();
    // An invalid range gives an empty list, not a shortened one: with 5 sections, 3 to 5 yields
    // nothing. An empty header is covered too, since its last section is -1 and lies before first.
    if (first < 0 || last < first || last >= count)
        return sizes;
    if (!mayVary)
        return QVector<int>(last - first + 1, header->defaultSectionSize());
    sizes.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        sizes.append(header->sectionSize(i));
    return sizes;
}

void setSectionSizes(QHeaderView *header, const QVector<int> &sizes, int first)
{
    const int count = header->count();
    if (first < 0 || first >= count || sizes.isEmpty())
        return;
    // The sizes are cut off at the end of the header: with 10 sections, first 8 and four sizes,
    // end is 10, sections 8 and 9 are set and two sizes are dropped.
    const int end = std::min(count, first + sizes.size());
    for (int i = first; i < end; ++i) {
        // Sections that already have the size are passed over, so only real changes are reported.
        if (header->sectionSize(i) != sizes[i - first])
            header->resizeSection(i, sizes[i - first]);
    }
}

// The highest section from which the sections up to the last one together
// reach the extent; 0 when even all of them do not.
int lastFillingSection(const QHeaderView *header, int extent)
{
    // Adds up from the end. With sizes 30, 40, 50, 60 and extent 100 the sums are 60, then 110 at
    // section 2, so the answer is 2 and the first two sections are never asked.
    int total = 0;
    for (int i = header->count() - 1; i >= 0; --i) {
        total += header->sectionSize(i);
        if (total >= extent)
            return i;
    }
    return 0;
}

int rangeSize(const QHeaderView *header, int first, int last)
{
    const int count = header->count();
    // An invalid range has size 0; both ends count as part of a valid one.
    if (first < 0 || last >= count || first > last)
        return 0;
    int total = 0;
    for (int i = first; i <= last; ++i)
        total += header->sectionSize(i);
    return total;
}

} // namespace

void ExecDataContextMenu(QWidget *owner, const QPoint &globalPos, const QVector<int> &items)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    bool shift, control, meta, alt;
    // The keyboard is read once, before the menu is built, so the choice between the two sets
    // holds while the menu is open.
    GetKeyBoardModifiers(shift, control, meta, alt);
    // Only the set on offer stays visible while the menu is open.
    showCutCopyPaste(false, !shift);
    auto *menu = new QMenu(owner);
    for (int id : items) {
        // Negative entries in the list stand for separators, not commands.
        if (id < 0) {
            menu->addSeparator();
            continue;
        }
        // With Shift held the four edit commands are replaced by the action one id higher; other
        // items are the same either way.
        const bool shifted = shift && (id == MenuActionIds::Cut || id == MenuActionIds::Copy ||
                                       id == MenuActionIds::Paste || id == MenuActionIds::Clear);
        if (QAction *action = app->getMenuItemAction(MenuActionIds::IdList(shifted ? id + 1 : id)))
            menu->addAction(action);
    }
    // Blocks until the menu closes, so the visibility changed above is restored only after the
    // user has chosen.
    menu->exec(globalPos);
    // The menu only refers to the application's actions, so deleting it leaves them alive.
    delete menu;
    // Both sets are made visible again, whichever one was hidden, so no record of the choice is
    // needed.
    showCutCopyPaste(true, true);
    showCutCopyPaste(true, false);
}

DataTableView::DataTableView(DataTableModel *model, QItemSelectionModel *selectionModel, DataTable *grid)
    : QTableView(grid), grid(grid)
{
    // QWidget::setStyle does not take ownership, so this style belongs to the pane and its
    // destructor deletes it.
    scrollBarStyle = new DWProxyStyle;
    corner = new DataTableCorner(this);
    const DataWindowSettings &defaults = GetConstDataWindowDefaults();
    // The pane filters its own events: a filter runs before the widget's event handling, so the
    // grid's keys can be taken before the table view acts on them.
    installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DataTableView::doContextMenu);

    // QTableView offers no access to its corner button, so it is looked up among the direct
    // children. The view creates it in its own constructor, which puts it ahead of the children
    // added here.
    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons.isEmpty()) {
        cornerButton = buttons.first();
        cornerButton->setToolTip(GetMiscString(MiscStrings::Misc91));
    }

    colHeader = new DataTableColumnHeader(model, selectionModel, Qt::Horizontal, this);
    colHeader->setHighlightSections(true);
    colHeader->setSectionsClickable(true);
    colHeader->setMinimumSectionSize(10);
    colHeader->setMaximumSectionSize(2000);
    colHeader->setDefaultSectionSize(defaults.columnWidth);
    // Each header takes the grid's model before it joins the view: given none,
    // the view would first give it an empty model, with a selection of its
    // own, both thrown away a moment later.
    colHeader->setModel(model);
    setHorizontalHeader(colHeader);
    rowHeaderView = new DataTableRowHeader(model, selectionModel, Qt::Vertical, this);
    rowHeaderView->setHighlightSections(true);
    rowHeaderView->setSectionsClickable(true);
    rowHeaderView->setMinimumSectionSize(10);
    rowHeaderView->setMaximumSectionSize(500);
    rowHeaderView->setDefaultSectionSize(defaults.rowHeight);
    rowHeaderView->setModel(model);
    setVerticalHeader(rowHeaderView);
    // Every size change of a section is reported, a default's reset of all of
    // them included; only a size other than the default marks the header.
    connect(colHeader, &QHeaderView::sectionResized, this, [this](int, int, int size) {
        if (size != colHeader->defaultSectionSize())
            columnSizesVaried = true;
    });
    connect(rowHeaderView, &QHeaderView::sectionResized, this, [this](int, int, int size) {
        if (size != rowHeaderView->defaultSectionSize())
            rowSizesVaried = true;
    });

    hSplitBtn = new HSplitButton(this);
    vSplitBtn = new VSplitButton(this);
    expandBtn = new HeaderExpandButton(this);
    addScrollBarWidget(hSplitBtn, Qt::AlignLeft);
    addScrollBarWidget(vSplitBtn, Qt::AlignTop);
    addScrollBarWidget(expandBtn, Qt::AlignTop);
    horizontalScrollBar()->setStyle(scrollBarStyle);
    verticalScrollBar()->setStyle(scrollBarStyle);
    setCornerWidget(corner);

    connect(expandBtn, &HeaderExpandButton::headerExpandButtonToggled, grid, &DataTable::headerStateChanged);
    connect(hSplitBtn, &HSplitButton::horizSplitButtonClicked, grid, &DataTable::addHSplit);
    connect(vSplitBtn, &VSplitButton::vertSplitButtonClicked, grid, &DataTable::addVSplit);
    connect(this, &QAbstractItemView::pressed, this, &DataTableView::mousePressInTable);
    connect(colHeader, &DataTableHeader::changeCurrentIndex, grid, &DataTable::receiveCurrentIndexChange);
    connect(rowHeaderView, &DataTableHeader::changeCurrentIndex, grid, &DataTable::receiveCurrentIndexChange);
    connect(colHeader, &DataTableColumnHeader::aboutToEdit, grid, &DataTable::receiveAboutToEdit);
    connect(colHeader, &DataTableColumnHeader::editDone, grid, &DataTable::receiveEditDone);
    connect(colHeader, &DataTableColumnHeader::columnTitleModified, grid, &DataTable::receiveViewModified);
    connect(this, &DataTableView::dataTableKeyEvent, grid, &DataTable::handleKeyEvent);
    connect(this, &DataTableView::scrollToViewCurrentCell, grid, &DataTable::scrollToViewCurrentCell);
    connect(this, &DataTableView::doCntrlClick, this, &MacroPopup::show);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, colHeader,
            &DataTableColumnHeader::doSectionSliderChanged);

    // Comes after the headers and buttons, which the call uses. The order of the two calls matters
    // as well: setting a model on a view gives it a new selection model, so the grid's own has to
    // be put in afterwards.
    setDataTableViewModel(model);
    setDataTableViewSelModel(selectionModel);

    delegate = new DataTableViewDelegate(this);
    connect(delegate, &DataTableViewDelegate::editFinished, this, &DataTableView::receiveEditFinished);
    connect(delegate, &DataTableViewDelegate::cellModified, grid, &DataTable::receiveViewModified);
    setItemDelegate(delegate);

    // The selection stays one block, and mouseReleaseEvent depends on that when it looks only at
    // the first range.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab is among the keys that eventFilter passes to the grid, so the view must not use it
    // itself.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::WheelFocus);
    // Off until the pane gets the focus; focusInEvent and focusOutEvent switch it from then on.
    setAutoScroll(false);
}

DataTableView::~DataTableView()
{
    // The scroll bars are child widgets and outlive this destructor body, so they must let go of
    // the style before it is deleted.
    horizontalScrollBar()->setStyle(nullptr);
    verticalScrollBar()->setStyle(nullptr);
    delete scrollBarStyle;
}

void DataTableView::setDataTableViewModel(DataTableModel *m)
{
    if (!m)
        return;
    tableModel = m;
    // The buttons are brought in line with the model's header state before the header is resized
    // and the view takes the model. The home button exists only after setupHomeButton, hence the
    // test.
    if (expandBtn->getValue() != m->getHeaderIsExpanded()) {
        expandBtn->setHeaderButtonValue(m->getHeaderIsExpanded());
        if (homeBtn)
            homeBtn->setHeaderExpansionValue(m->getHeaderIsExpanded());
    }
    colHeader->resizeHeader();
    setModel(m);
}

void DataTableView::setDataTableViewSelModel(QItemSelectionModel *s)
{
    // A null selection model is ignored and the previous one stays in use.
    if (!s)
        return;
    tableSelectionModel = s;
    setSelectionModel(s);
}

void DataTableView::setupHomeButton(DataTable *owner)
{
    // Without a corner button there is nothing to attach to, and no home button is created.
    if (!cornerButton)
        return;
    if (!homeBtn) {
        homeBtn = new HomeButton(this);
        // The button may be created long after the header was expanded, so it starts from the
        // model's current state.
        homeBtn->setHeaderExpansionValue(tableModel && tableModel->getHeaderIsExpanded());
    }
    // The view's own select-all on the corner gives way to going home.
    disconnect(cornerButton, nullptr, this, nullptr);
    connect(cornerButton, &QAbstractButton::pressed, homeBtn, &HomeButton::setHomeButtonPressed);
    connect(cornerButton, &QAbstractButton::released, homeBtn, &HomeButton::setHomeButtonNormal);
    connect(homeBtn, &HomeButton::HomeButtonPressed, owner, &DataTable::goToHome);
    if (!homeBtn->imageLabel())
        homeBtn->installOn(cornerButton);
}

// ---------------------------------------------------------------- keys

bool DataTableView::isDataTableKey(int key)
{
    // These keys go to the grid and never reach the table view's own navigation, except while a
    // column title is being edited.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool DataTableView::isModifierKey(int key)
{
    // Pressing one of these alone does not move the view; keyPressEvent uses this to decide
    // whether to scroll.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

bool DataTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isDataTableKey(key->key())) {
            // A title editor in the header needs keys such as Backspace and the arrows itself, so
            // the event is let through.
            if (colHeader->isEditing())
                return false;
            emit dataTableKeyEvent(key->key(), key->modifiers() & Qt::ShiftModifier);
            // Returning true ends the event here; otherwise the view would move the current cell a
            // second time after the grid has.
            return true;
        }
        // Ctrl+A is swallowed without a signal, so the view's built-in select-all does not run.
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

void DataTableView::keyPressEvent(QKeyEvent *event)
{
    // Sent before the base class handles the key, since typing may open an editor and its cell
    // should be in view by then.
    if (!isModifierKey(event->key()))
        emit scrollToViewCurrentCell();
    QTableView::keyPressEvent(event);
}

void DataTableView::dropEditing()
{
    if (state() != EditingState)
        return;
    // Closing without commitData discards the typed text. NoHint keeps the view from moving on to
    // a neighbouring cell.
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataTableView::enterEditing()
{
    if (state() != EditingState)
        return;
    // A guarded pointer, because the commit below may destroy the editor; it then reads as null
    // and the close is skipped.
    QPointer<QWidget> editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // Hands the text to the model through the delegate before the editor closes; this is the
    // difference from dropEditing.
    commitData(editor);
    // The step the text made may have rebuilt the grid and its editor with it.
    if (editor && state() == EditingState)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataTableView::receiveEditFinished(int key, bool shift)
{
    // The key that ended the editor is sent on like one caught by eventFilter, so the grid handles
    // both in one place.
    emit dataTableKeyEvent(key, shift);
}

// ---------------------------------------------------------------- focus

void DataTableView::focusInEvent(QFocusEvent *event)
{
    // A view with auto scroll on scrolls to the current cell when it changes. Switching it with
    // the focus keeps a pane without focus where it is.
    setAutoScroll(true);
    hasFocusNow = true;
    QTableView::focusInEvent(event);
}

void DataTableView::focusOutEvent(QFocusEvent *event)
{
    setAutoScroll(false);
    hasFocusNow = false;
    QTableView::focusOutEvent(event);
}

// ---------------------------------------------------------------- mouse

void DataTableView::mousePressEvent(QMouseEvent *event)
{
    // Presses of other buttons, or of the left one while another is held, do not reach the base
    // class, so a right click leaves the selection alone.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->pos());
    Modifiers m;
    SplitKeyBoardModifiers(event->modifiers(), m);
    // A plain press outside the cells is dropped, which keeps the selection as it was.
    if (!m.shift && !m.control && !m.meta && !m.alt) {
        if (index.isValid())
            QTableView::mousePressEvent(event);
    } else if (m.shift && !m.control && !m.meta && !m.alt) {
        if (!index.isValid())
            return;
        const QModelIndex current = tableSelectionModel->currentIndex();
        // Shift extends from the current cell, or from the top left cell when there is none.
        // Recording it here also keeps mousePressInTable from replacing it with the clicked cell.
        pressCell = current.isValid() ? DataTableCell(current) : DataTableCell(0, 0);
        pressRecorded = true;
        selectionModeChanged = true;
        // The normal mode is saved for mouseReleaseEvent, which puts it back once the press is
        // over.
        savedSelectionMode = selectionMode();
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The block runs from the current cell, not from wherever the view's
        // own last press began.
        const QModelIndex anchor = tableModel->index(pressCell.row, pressCell.column);
        // With the current cell at row 2, column 1 and a click at row 5, column 3, the block is
        // rows 2 to 5 by columns 1 to 3, and it replaces the earlier selection.
        if (anchor.isValid())
            tableSelectionModel->select(QItemSelection(anchor, index), QItemSelectionModel::ClearAndSelect);
    } else if (m.control && !m.shift && !m.meta && !m.alt) {
        // Control alone opens the popup at the pointer; no press is recorded, so the release
        // changes nothing.
        emit doCntrlClick(event->globalPos());
    }
}

void DataTableView::mousePressInTable(const QModelIndex &index)
{
    // Handles the plain press. When a Shift press has already recorded its anchor, that cell is
    // kept.
    if (index.isValid() && !pressRecorded) {
        pressRecorded = true;
        pressCell = DataTableCell(index);
    }
}

void DataTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (!pressRecorded)
        return;
    // Cleared at once, so each recorded press is settled by one release.
    pressRecorded = false;
    DataTableCell cell = pressCell;
    tableModel->boundRowColumnIndex(cell);
    int anchorColumn = 0;
    const QItemSelection selection = tableSelectionModel->selection();
    // The product is taken in 64 bits: 1,000,000 rows by 5,000 columns is 5,000,000,000 cells,
    // more than an int holds. For a single cell the formula anchor stays 0.
    if (!selection.isEmpty() && qint64(selection.first().width()) * selection.first().height() > 1) {
        const QItemSelectionRange &first = selection.first();
        // The recorded cell is moved into the block if it lies outside: for rows 2 to 5, a
        // recorded row 7 becomes 5 and a row 0 becomes 2.
        cell.row = std::max(first.top(), std::min(first.bottom(), cell.row));
        cell.column = std::max(first.left(), std::min(first.right(), cell.column));
        anchorColumn = first.left();
    }
    if (selectionModeChanged) {
        selectionModeChanged = false;
        setSelectionMode(QAbstractItemView::SelectionMode(savedSelectionMode));
    }
    const bool scrolling = hasAutoScroll();
    // Auto scroll is off while the current cell is set, so releasing the mouse does not move the
    // pane; the earlier setting is put back right after.
    setAutoScroll(false);
    // NoUpdate moves the current cell without touching the selection just made.
    tableSelectionModel->setCurrentIndex(tableModel->index(cell.row, cell.column), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolling);
    tableModel->setFormulaAnchor(anchorColumn);
    emit adjustMenus();
}

void DataTableView::doContextMenu(QPoint pos)
{
    // The menu opens a little to the right of and below the requested point, so it does not cover
    // it. The -1 entries become separators.
    ExecDataContextMenu(this, mapToGlobal(pos) + QPoint(60, 35),
                        {MenuActionIds::Cut, MenuActionIds::Copy, MenuActionIds::Paste, MenuActionIds::Clear, -1,
                         MenuActionIds::ClearData, -1, MenuActionIds::InsertRow, MenuActionIds::DeleteRow,
                         MenuActionIds::AddRows, -1, MenuActionIds::PopupSummaryStats});
}

// ---------------------------------------------------------------- scrolling and anchors

void DataTableView::vertScrollChanged(int value)
{
    // A value already shown is left alone, which ends the exchange when two bars follow each
    // other.
    if (verticalScrollBar()->value() != value)
        verticalScrollBar()->setValue(value);
}

void DataTableView::horizScrollChanged(int value)
{
    if (horizontalScrollBar()->value() != value)
        horizontalScrollBar()->setValue(value);
}

void DataTableView::resizeRow(int row, int oldHeight, int newHeight)
{
    // The old height is there only to match the arguments of the header's resize signal. The
    // comparison with the new one ends the echo between panes that pass sizes to each other.
    Q_UNUSED(oldHeight)
    if (rowHeight(row) != newHeight)
        setRowHeight(row, newHeight);
}

void DataTableView::resizeColumn(int column, int oldWidth, int newWidth)
{
    Q_UNUSED(oldWidth)
    if (columnWidth(column) != newWidth)
        setColumnWidth(column, newWidth);
}

void DataTableView::setViewAnchor(int row, int column, bool delayed)
{
    if (delayed) {
        // The position waits for the next paintEvent. A second delayed call replaces it, and a
        // direct call cancels it, so the latest request wins.
        anchorPending = true;
        pendingAnchor = DataTableCell(row, column);
        return;
    }
    anchorPending = false;
    doSetViewAnchor(row, column);
}

void DataTableView::doSetViewAnchor(int row, int column)
{
    // Row and column numbers serve directly as scroll bar values, which holds as long as the view
    // scrolls by whole items. The bars clamp values outside their range.
    verticalScrollBar()->setValue(row);
    horizontalScrollBar()->setValue(column);
}

void DataTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Applied after the base class has painted. The flag is cleared first, because scrolling
    // causes another paint, which would otherwise apply the position again.
    if (anchorPending) {
        anchorPending = false;
        doSetViewAnchor(pendingAnchor.row, pendingAnchor.column);
    }
    if (focusPending) {
        // Cleared before the call for the same reason: a focus change repaints the pane.
        focusPending = false;
        setFocus(Qt::OtherFocusReason);
    }
}

void DataTableView::checkViewAnchor(int &row, int &column) const
{
    // Clamped into the table first, then limited so that no empty space shows at the end. With 100
    // rows of height 20 and a viewport of 200, rows 90 to 99 just fill it: an anchor of 95 becomes
    // 90, while 40 stays.
    tableModel->boundRowColumnIndex(row, column);
    // The anchor moves back to the last section from which the rest of the
    // table still fills the pane; found from the end, so a million-row table
    // costs only the rows that fit.
    row = std::min(row, lastFillingSection(verticalHeader(), viewport()->height()));
    column = std::min(column, lastFillingSection(horizontalHeader(), viewport()->width()));
}

DataTableCellRange DataTableView::computeVisibleCells() const
{
    // rowAt and columnAt give -1 where no section lies, so each of the four results needs a
    // fallback below.
    int firstRow = rowAt(0);
    int lastRow = rowAt(verticalHeader()->height() - 1);
    int firstColumn = columnAt(0);
    int lastColumn = columnAt(horizontalHeader()->width() - 1);
    if (firstRow < 0)
        firstRow = 0;
    // The table ends above the bottom of the pane, so the last row counts as visible: three rows
    // in a tall pane give 2. With no rows at all this is -1, below the first row.
    if (lastRow < 0)
        lastRow = tableModel->rowCount() - 1;
    if (firstColumn < 0)
        firstColumn = 0;
    if (lastColumn < 0)
        lastColumn = tableModel->columnCount() - 1;
    return DataTableCellRange(firstRow, firstColumn, lastRow, lastColumn);
}

// ---------------------------------------------------------------- sizes


QVector<int> DataTableView::getRowSizes() const
{
    // The whole header as one range; an empty header gives an empty list.
    return sectionSizes(verticalHeader(), 0, verticalHeader()->count() - 1, rowSizesVaried);
}

QVector<int> DataTableView::getRowSizes(int first, int last) const
{
    return sectionSizes(verticalHeader(), first, last, rowSizesVaried);
}

QVector<int> DataTableView::getColumnSizes() const
{
    return sectionSizes(horizontalHeader(), 0, horizontalHeader()->count() - 1, columnSizesVaried);
}

QVector<int> DataTableView::getColumnSizes(int first, int last) const
{
    return sectionSizes(horizontalHeader(), first, last, columnSizesVaried);
}

void DataTableView::setRowSizes(const QVector<int> &heights, int first)
{
    setSectionSizes(verticalHeader(), heights, first);
}

void DataTableView::setColumnSizes(const QVector<int> &widths, int first)
{
    setSectionSizes(horizontalHeader(), widths, first);
}

void DataTableView::setRowColumnSizes(const QVector<int> &heights, const QVector<int> &widths)
{
    // Painting is held back until both headers are done, so the pane is not drawn with new heights
    // and old widths.
    setUpdatesEnabled(false);
    setSectionSizes(verticalHeader(), heights, 0);
    setSectionSizes(horizontalHeader(), widths, 0);
    setUpdatesEnabled(true);
}

int DataTableView::getRowRangeHeight(int first, int last) const
{
    // The sum of the heights from first to last, both included, or 0 if the range does not fit the
    // header.
    return rangeSize(verticalHeader(), first, last);
}

int DataTableView::getColumnRangeWidth(int first, int last) const
{
    return rangeSize(horizontalHeader(), first, last);
}

bool DataTableView::mayHaveChangedSizes(Qt::Orientation orientation) const
{
    // True means a size other than the default was once reported, not that one still exists: a
    // section set back to the default leaves the flag up. False does prove that all sizes are the
    // default.
    return orientation == Qt::Horizontal ? columnSizesVaried : rowSizesVaried;
}

// ---------------------------------------------------------------- visibility

void DataTableView::showRowHeader(bool on)
{
    verticalHeader()->setVisible(on);
}

void DataTableView::showColumnHeader(bool on)
{
    horizontalHeader()->setVisible(on);
}

void DataTableView::showHeaderButton(bool on)
{
    expandBtn->setVisible(on);
}

void DataTableView::showHSplitButton(bool on)
{
    hSplitBtn->setVisible(on);
}

void DataTableView::showVSplitButton(bool on)
{
    vSplitBtn->setVisible(on);
}

void DataTableView::setCornerVisibility(bool on)
{
    // The view only hides a corner widget it gives up; the pane keeps its own.
    setCornerWidget(on ? corner : nullptr);
}

void DataTableView::setHeaderExpansionButtionValue(bool expanded)
{
    // Done before the early return below, since the home button may be out of step even when the
    // expand button already shows the state.
    if (homeBtn)
        homeBtn->setHeaderExpansionValue(expanded);
    if (expandBtn->getValue() == expanded)
        return;
    expandBtn->setHeaderButtonValue(expanded);
    // The header's height is worked out again only when the state really changed.
    colHeader->resizeHeader();
}

void DataTableView::finishColumnHeaderEdit()
{
    // -1 means no title is being edited, and there is then nothing to finish.
    if (colHeader->getEditingSection() != -1)
        colHeader->finishEditInProgress();
}
