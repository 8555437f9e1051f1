/*
 * Shows one table in one to four panes, with a DataTableModel and a selection model shared between
 * the panes, so a split adds views and not data. The flags horizontalSplit and verticalSplit say
 * which panes and splitters should exist; the add and remove methods set a flag first and then
 * bring the widgets into line with it. Each such change saves the selection, drops the listed
 * connections, moves or deletes widgets, and ends in finishSplitChange, which shows, reconnects,
 * scrolls and restores. Panes side by side scroll their rows together, panes one above the other
 * their columns, and row and column sizes are mirrored through the main pane.
 */
#include "data/grid/DataTable.h"

#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "data/grid/DataTableButtons.h"
#include "data/grid/DataTableColumnHeader.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTimer>

#include <algorithm>

DataTableSplitter::DataTableSplitter(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
}

// Follows a move of the partner splitter. The two vertical splitters are connected to each other
// and moveSplitter emits splitterMoved again, so a drag on the left one moves the right one, which
// calls back to the left one, which calls the right one once more. There the flag is still set and
// the chain ends.
void DataTableSplitter::splitterWasMoved(int pos, int index)
{
    if (moving)
        return;
    moving = true;
    moveSplitter(pos, index);
    moving = false;
}

// Builds the unsplit state. The model comes first because the selection model and the pane are
// made from it, and its header state is set before makePane, which copies that state into the
// pane's button.
DataTable::DataTable(DataWindow *window) : QWidget(window), window(window)
{
    model = new DataTableModel(window, this);
    selectionModel = new QItemSelectionModel(model, this);
    model->setHeaderIsExpanded(GetConstDataWindowDefaults().showColumnNumbers);
    model->setColumnWidthSource([this](int column) { return getColumnWidth(column); });
    // A model reset makes a QItemSelectionModel drop its current index and selection, so the model
    // is told that it may reset only while there is neither.
    model->setResetAllowed(
        [this] { return !selectionModel->currentIndex().isValid() && !selectionModel->hasSelection(); });

    panes[MainView] = makePane();
    panes[MainView]->setupHomeButton(this);
    setTableIconStates();
    setCurrentCell(DataTableCell(0, 0), true, false);
    layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panes[MainView]);
    setLayout(layout);

    // Connected after the first setCurrentCell, so that setting the starting cell is not forwarded
    // as a change.
    connect(selectionModel, &QItemSelectionModel::currentChanged, this, &DataTable::fwdCurentCellChanged);
    connect(this, &DataTable::adjustMenus, window, &WindowBase::adjustMenuState);
    model->connectWindow();
    connectSignals();
}

// The panes are child widgets and are deleted by the QWidget destructor, after the DataTable part
// is gone. Dropping the listed connections here keeps signals sent during that teardown from
// reaching its slots.
DataTable::~DataTable()
{
    disconnectSignals();
}

void DataTable::fwdCurentCellChanged(const QModelIndex &current, const QModelIndex &previous)
{
    emit currentCellChanged(current, previous);
}

DataTableView *DataTable::makePane()
{
    auto *pane = new DataTableView(model, selectionModel, this);
    pane->setHeaderExpansionButtionValue(model->getHeaderIsExpanded());
    return pane;
}

// Creates those of the given panes that do not exist yet and leaves the others untouched, so a
// second split keeps the panes of the first. In the size lists x is the row or column number and y
// its size.
void DataTable::addMissingPanes(std::initializer_list<int> ids)
{
    DataTableView *main = panes[MainView];
    // New panes continue the main one: same defaults and the same changed
    // sizes, found once and applied one by one only where they differ.
    QVector<QPoint> rows, columns;
    bool found = false;
    for (int id : ids) {
        if (panes[id])
            continue;
        if (!found) {
            rows = getChangedRowSizes();
            columns = getChangedColumnSizes();
            found = true;
        }
        DataTableView *pane = makePane();
        // The defaults must go in before the single sizes, because setDefaultSectionSize resizes
        // the visible sections and would overwrite them.
        pane->horizontalHeader()->setDefaultSectionSize(main->horizontalHeader()->defaultSectionSize());
        pane->verticalHeader()->setDefaultSectionSize(main->verticalHeader()->defaultSectionSize());
        for (const QPoint &size : rows)
            pane->setRowHeight(size.x(), size.y());
        for (const QPoint &size : columns)
            pane->setColumnWidth(size.x(), size.y());
        panes[id] = pane;
    }
}

void DataTable::markWindowChanged()
{
    if (!window->isWindowChanged())
        window->setWindowChanged(true);
}

void DataTable::receiveViewModified()
{
    markWindowChanged();
}

// Stores the state in the model as well as in the present panes, since makePane reads it from
// there for panes added later.
void DataTable::headerStateChanged(bool expanded)
{
    model->setHeaderIsExpanded(expanded);
    for (DataTableView *pane : panes) {
        if (pane)
            pane->setHeaderExpansionButtionValue(expanded);
    }
}

// ---------------------------------------------------------------- pane states

void DataTable::setTableIconStates()
{
    struct State {
        bool columnHeader, rowHeader, expand, hSplit, vSplit, hBar, vBar, corner;
    };
    // Which parts each pane shows, by split state; the outer panes keep the
    // scroll bars and the buttons that can still add a split.
    static const State none[1] = {{true, true, true, true, true, true, true, true}};
    static const State horizontal[ViewCount] = {{true, true, true, false, false, true, false, false},
                                                {},
                                                {true, false, true, false, true, true, true, true},
                                                {}};
    static const State vertical[ViewCount] = {{true, true, true, false, false, false, true, false},
                                              {false, true, false, true, false, true, true, true},
                                              {},
                                              {}};
    static const State both[ViewCount] = {{true, true, false, false, false, false, false, false},
                                          {false, true, false, false, false, true, false, false},
                                          {true, false, true, false, false, false, true, false},
                                          {false, false, false, false, false, true, true, true}};
    // With no split the table has a single entry, so the other pane pointers must be null by now;
    // the remove methods clear them before they call this. An empty entry stands for a pane that
    // the split state does not have. With only a vertical split, for example, the lower left pane
    // shows row headers and both scroll bars but no column header, which the main pane above it
    // already shows.
    const State *table = horizontalSplit ? (verticalSplit ? both : horizontal) : (verticalSplit ? vertical : none);
    for (int id = 0; id < ViewCount; ++id) {
        DataTableView *pane = panes[id];
        if (!pane)
            continue;
        const State &s = table[id];
        pane->showColumnHeader(s.columnHeader);
        pane->showRowHeader(s.rowHeader);
        pane->showHeaderButton(s.expand);
        pane->showHSplitButton(s.hSplit);
        pane->showVSplitButton(s.vSplit);
        pane->setHorizontalScrollBarPolicy(s.hBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(s.vBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pane->setCornerVisibility(s.corner);
    }
}

// ---------------------------------------------------------------- splits

void DataTable::addHSplit()
{
    markWindowChanged();
    addHSplitPos(-1, true);
}

void DataTable::addVSplit()
{
    markWindowChanged();
    addVSplitPos(-1, true);
}

DataTableSplitter *DataTable::makeSplitter(Qt::Orientation orientation)
{
    auto *splitter = new DataTableSplitter(orientation, this);
    // A drag can therefore not squeeze a pane down to nothing; a split is closed by a double click
    // on its handle.
    splitter->setChildrenCollapsible(false);
    return splitter;
}

namespace {

// The two parts of a split of the given extent at pos; halves for pos <= 0.
// The handle takes its share of the extent, so that the first pane gets
// exactly pos: a split read back from a file keeps its size.
QList<int> splitSizes(int extent, int pos, int handle)
{
    // With extent 500 and handle 5 the room is 495: pos 200 gives 200 and 295, pos 0 gives 247 and
    // 247, and pos 5 is raised to 20, leaving 475. For a pos near or beyond the extent the second
    // part stays at 20, so the sum can exceed the room; QSplitter then fits the sizes to the space
    // it has.
    const int room = extent - handle;
    if (pos <= 0)
        return {room / 2, room / 2};
    const int first = std::max(pos, 20);
    return {first, std::max(room - first, 20)};
}

void showAll(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets) {
        if (w)
            w->show();
    }
}

} // namespace

// Rebuilds the splitters around the panes for the flags, of which at least one must be set. A
// splitter deletes its child widgets, so the panes are moved back to this widget before the old
// splitters go. The caller must read any splitter sizes it wants to keep beforehand and set them
// again afterwards.
void DataTable::rebuildSplitPanes()
{
    disconnectSignals();
    reparentAllTables();
    deleteAllSplitters();
    clearLayout(layout);
    if (horizontalSplit && verticalSplit)
        addMissingPanes({LowerLeftView, UpperRightView, LowerRightView});
    else if (horizontalSplit)
        addMissingPanes({UpperRightView});
    else
        addMissingPanes({LowerLeftView});
    // The left column of panes, then the right one, side by side when both
    // splits are present.
    if (verticalSplit) {
        // The order of addWidget fixes the places: the first widget goes to the top or to the
        // left.
        leftVSplitter = makeSplitter(Qt::Vertical);
        leftVSplitter->addWidget(panes[MainView]);
        leftVSplitter->addWidget(panes[LowerLeftView]);
    }
    if (horizontalSplit) {
        hSplitter = makeSplitter(Qt::Horizontal);
        if (verticalSplit) {
            rightVSplitter = makeSplitter(Qt::Vertical);
            rightVSplitter->addWidget(panes[UpperRightView]);
            rightVSplitter->addWidget(panes[LowerRightView]);
            hSplitter->addWidget(leftVSplitter);
            hSplitter->addWidget(rightVSplitter);
        } else {
            hSplitter->addWidget(panes[MainView]);
            hSplitter->addWidget(panes[UpperRightView]);
        }
    }
    layout->addWidget(horizontalSplit ? hSplitter : leftVSplitter);
    setTableIconStates();
}

// Common end of the split changes. It expects the old connections to be gone already, because
// connectSignals only adds to the list.
void DataTable::finishSplitChange(const DataTableSelection &saved, bool syncRows, bool syncColumns, int focusView)
{
    // setParent hides a widget, so the moved panes and splitters have to be shown again
    // explicitly. Those that do not exist are null and are skipped.
    showAll({hSplitter, leftVSplitter, rightVSplitter, panes[0], panes[1], panes[2], panes[3]});
    updateGeometry();
    for (QWidget *w : {static_cast<QWidget *>(hSplitter), static_cast<QWidget *>(leftVSplitter),
                       static_cast<QWidget *>(rightVSplitter)}) {
        if (w)
            w->updateGeometry();
    }
    updateTableGeometries();
    installSplitterHandleFilters();
    connectSignals();
    if (syncRows || syncColumns)
        syncViews(syncRows, syncColumns);
    restoreSelection(saved);
    setFocusView(focusView);
}

// Splits into a left and a right part, where pos is the width of the left one and a value of 0 or
// less means halves. With sync the new right panes take over the scroll position. An existing
// vertical split is kept, which then gives four panes.
void DataTable::addHSplitPos(int pos, bool sync)
{
    if (horizontalSplit)
        return;
    // Set before the rebuild, which reads the flags to choose panes, splitters and icon states.
    horizontalSplit = true;
    const DataTableSelection saved = saveSelection();
    QList<int> verticalSizes;
    int width = panes[MainView]->width();
    if (verticalSplit) {
        // Read now because the rebuild deletes this splitter. The total width also comes from it,
        // as it spans the place that is about to be divided.
        verticalSizes = leftVSplitter->sizes();
        width = leftVSplitter->width();
    }
    rebuildSplitPanes();
    hSplitter->setSizes(splitSizes(width, pos, hSplitter->handleWidth()));
    if (verticalSplit) {
        // Both columns get the same heights, so that the two vertical handles form one line.
        leftVSplitter->setSizes(verticalSizes);
        rightVSplitter->setSizes(verticalSizes);
    }
    finishSplitChange(saved, sync, false, verticalSplit ? LowerLeftView : UpperRightView);
}

// Counterpart of addHSplitPos for an upper and a lower part, with pos as the height of the upper
// one. If the table is already split side by side, both columns are divided at the same height and
// the old widths are put back.
void DataTable::addVSplitPos(int pos, bool sync)
{
    if (verticalSplit)
        return;
    verticalSplit = true;
    const DataTableSelection saved = saveSelection();
    QList<int> horizontalSizes;
    int height = panes[MainView]->height();
    if (horizontalSplit) {
        horizontalSizes = hSplitter->sizes();
        height = hSplitter->height();
    }
    rebuildSplitPanes();
    const QList<int> sizes = splitSizes(height, pos, leftVSplitter->handleWidth());
    leftVSplitter->setSizes(sizes);
    if (horizontalSplit) {
        rightVSplitter->setSizes(sizes);
        hSplitter->setSizes(horizontalSizes);
    }
    finishSplitChange(saved, false, sync, horizontalSplit ? UpperRightView : MainView);
}

// Makes both splits in one rebuild, going straight from one pane to four. It does nothing if
// either split is present, so the caller has to remove them first, as setSplitState does.
void DataTable::addHVSplit(int hPos, int vPos, bool sync)
{
    if (horizontalSplit || verticalSplit)
        return;
    horizontalSplit = verticalSplit = true;
    const DataTableSelection saved = saveSelection();
    const int width = panes[MainView]->width();
    const int height = panes[MainView]->height();
    rebuildSplitPanes();
    hSplitter->setSizes(splitSizes(width, hPos, hSplitter->handleWidth()));
    const QList<int> vertical = splitSizes(height, vPos, leftVSplitter->handleWidth());
    leftVSplitter->setSizes(vertical);
    rightVSplitter->setSizes(vertical);
    finishSplitChange(saved, sync, sync, MainView);
}

// Removes the right column and keeps the left one. When called through hSplitClose it drops the
// very connection that invoked it, which Qt permits; connectSignals makes it again only while
// horizontalSplit is set.
void DataTable::removeHSplit()
{
    if (!horizontalSplit)
        return;
    horizontalSplit = false;
    const DataTableSelection saved = saveSelection();
    const int focusId = getCurrentFocusViewId();
    disconnectSignals();
    removeSplitterHandleFilters();
    clearLayout(layout);
    if (verticalSplit) {
        // Taken out of hSplitter first, or it would be deleted along with it. Deleting
        // rightVSplitter also deletes the two right panes inside it, so their pointers are cleared
        // rather than deleted.
        leftVSplitter->setParent(this);
        delete rightVSplitter;
        rightVSplitter = nullptr;
        panes[UpperRightView] = panes[LowerRightView] = nullptr;
    } else {
        panes[MainView]->setParent(this);
        delete panes[UpperRightView];
        panes[UpperRightView] = nullptr;
    }
    delete hSplitter;
    hSplitter = nullptr;
    layout->addWidget(verticalSplit ? static_cast<QWidget *>(leftVSplitter) : panes[MainView]);
    setTableIconStates();
    finishSplitChange(saved, false, false, focusId);
}

// Removes the lower panes. The upper ones sit inside the vertical splitters, so they are moved to
// this widget before those splitters are deleted together with the lower panes.
void DataTable::removeVSplit()
{
    if (!verticalSplit)
        return;
    verticalSplit = false;
    const DataTableSelection saved = saveSelection();
    const int focusId = getCurrentFocusViewId();
    disconnectSignals();
    removeSplitterHandleFilters();
    clearLayout(layout);
    QList<int> horizontalSizes;
    if (horizontalSplit) {
        // The widths must be read while the columns are still in place, since emptying hSplitter
        // and filling it again loses them.
        horizontalSizes = hSplitter->sizes();
        hSplitter->setParent(this);
        panes[UpperRightView]->setParent(this);
    }
    panes[MainView]->setParent(this);
    delete leftVSplitter;
    leftVSplitter = nullptr;
    panes[LowerLeftView] = nullptr;
    delete rightVSplitter;
    rightVSplitter = nullptr;
    panes[LowerRightView] = nullptr;
    if (horizontalSplit) {
        // hSplitter is empty by now, its two columns having been deleted, so the main pane has to
        // be added first to end up on the left.
        hSplitter->addWidget(panes[MainView]);
        hSplitter->addWidget(panes[UpperRightView]);
        hSplitter->setSizes(horizontalSizes);
        layout->addWidget(hSplitter);
    } else {
        layout->addWidget(panes[MainView]);
    }
    setTableIconStates();
    finishSplitChange(saved, false, false, focusId);
}

// Puts the table into a given split state. It goes back to a single pane first, so the guards in
// the add methods do not stop it and old positions have no effect. It does not mark the window as
// changed, and it passes no sync, so new panes are not scrolled to the main one.
void DataTable::setSplitState(bool hSplit, int hPos, bool vSplit, int vPos)
{
    removeHSplit();
    removeVSplit();
    if (hSplit && vSplit)
        addHVSplit(hPos, vPos, false);
    else if (hSplit)
        addHSplitPos(hPos, false);
    else if (vSplit)
        addVSplitPos(vPos, false);
}

// Width of the left part, or 0 without a split. It fits the hPos of setSplitState: a split of 200
// is read as 200 and, given enough room, comes back as 200.
int DataTable::getHSplitSize() const
{
    if (!horizontalSplit || !hSplitter)
        return 0;
    return hSplitter->sizes().value(0);
}

int DataTable::getVSplitSize() const
{
    if (!verticalSplit || !leftVSplitter)
        return 0;
    return leftVSplitter->sizes().value(0);
}

void DataTable::reparentAllTables()
{
    for (DataTableView *pane : panes) {
        if (pane)
            pane->setParent(this);
    }
}

// With both splits present hSplitter owns the two vertical splitters, and deleting it would delete
// them too. The add methods get here with at most one splitter alive, and this must stay so,
// because each pointer is deleted separately.
void DataTable::deleteAllSplitters()
{
    removeSplitterHandleFilters();
    delete hSplitter;
    delete leftVSplitter;
    delete rightVSplitter;
    hSplitter = leftVSplitter = rightVSplitter = nullptr;
}

// Deletes the layout items but not the widgets they hold, which belong to their parent widget and
// are placed again afterwards.
void DataTable::clearLayout(QLayout *target)
{
    while (QLayoutItem *item = target->takeAt(0)) {
        if (!item->widget())
            delete item->layout();
        delete item;
    }
}

void DataTable::installSplitterHandleFilters()
{
    for (QSplitter *splitter : {static_cast<QSplitter *>(hSplitter), static_cast<QSplitter *>(leftVSplitter),
                                static_cast<QSplitter *>(rightVSplitter)}) {
        // Handle 0 of a QSplitter is always hidden; the one between the first and the second
        // widget is handle 1.
        if (splitter && splitter->handle(1))
            splitter->handle(1)->installEventFilter(this);
    }
}

void DataTable::removeSplitterHandleFilters()
{
    for (QSplitter *splitter : {static_cast<QSplitter *>(hSplitter), static_cast<QSplitter *>(leftVSplitter),
                                static_cast<QSplitter *>(rightVSplitter)}) {
        if (splitter && splitter->handle(1))
            splitter->handle(1)->removeEventFilter(this);
    }
}

// Turns a double click on a splitter handle into closing that split. Either vertical handle closes
// the vertical split, as the two act as one line.
bool DataTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const bool horizontal = hSplitter && watched == hSplitter->handle(1);
        const bool vertical = (leftVSplitter && watched == leftVSplitter->handle(1)) ||
                              (rightVSplitter && watched == rightVSplitter->handle(1));
        if (horizontal || vertical) {
            markWindowChanged();
            // Closing deletes the splitter whose handle is being clicked, so
            // it waits until the click is over.
            QTimer::singleShot(0, this, [this, horizontal] {
                if (horizontal)
                    emit hSplitClose();
                else
                    emit vSplitClose();
            });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- connections

void DataTable::disconnectSignals()
{
    for (const QMetaObject::Connection &c : connections)
        disconnect(c);
    connections.clear();
}

void DataTable::connectRowResizeSignals(DataTableView *pane)
{
    if (!pane)
        return;
    QHeaderView *header = pane->verticalHeader();
    connections << connect(header, &QHeaderView::sectionResized, this, &DataTable::receiveRowResize)
                << connect(pane->rowHeader(), &DataTableHeader::clickInSectionHandleFinished, this,
                           &DataTable::receiveSectionResizeFinished);
}

void DataTable::connectColumnResizeSignals(DataTableView *pane)
{
    if (!pane)
        return;
    QHeaderView *header = pane->horizontalHeader();
    connections << connect(header, &QHeaderView::sectionResized, this, &DataTable::receiveColumnResize)
                << connect(pane->columnHeader(), &DataTableHeader::clickInSectionHandleFinished, this,
                           &DataTable::receiveSectionResizeFinished);
}

// Keeps row and column sizes equal in two panes, in both directions. QHeaderView emits
// sectionResized only when a size really changes, which lets such a mutual pair come to rest.
void DataTable::connectSizeMirrorSignals(DataTableView *a, DataTableView *b)
{
    if (!a || !b)
        return;
    connections << connect(a->verticalHeader(), &QHeaderView::sectionResized, b, &DataTableView::resizeRow)
                << connect(b->verticalHeader(), &QHeaderView::sectionResized, a, &DataTableView::resizeRow)
                << connect(a->horizontalHeader(), &QHeaderView::sectionResized, b, &DataTableView::resizeColumn)
                << connect(b->horizontalHeader(), &QHeaderView::sectionResized, a, &DataTableView::resizeColumn);
}

// Ties the vertical scrolling of two panes together. A scroll bar emits valueChanged only for a
// new value, so the exchange stops once both agree.
void DataTable::connectRowSyncSignals(DataTableView *a, DataTableView *b)
{
    if (!a || !b)
        return;
    connections << connect(a->verticalScrollBar(), &QScrollBar::valueChanged, b, &DataTableView::vertScrollChanged)
                << connect(b->verticalScrollBar(), &QScrollBar::valueChanged, a, &DataTableView::vertScrollChanged);
}

void DataTable::connectColumnSyncSignals(DataTableView *a, DataTableView *b)
{
    if (!a || !b)
        return;
    connections << connect(a->horizontalScrollBar(), &QScrollBar::valueChanged, b,
                           &DataTableView::horizScrollChanged)
                << connect(b->horizontalScrollBar(), &QScrollBar::valueChanged, a,
                           &DataTableView::horizScrollChanged);
}

void DataTable::connectAdjustMenuSignals(DataTableView *pane)
{
    if (!pane)
        return;
    connections << connect(pane, &DataTableView::adjustMenus, window, &WindowBase::adjustMenuState)
                << connect(pane->columnHeader(), &DataTableHeader::adjustMenus, window, &WindowBase::adjustMenuState)
                << connect(pane->rowHeader(), &DataTableHeader::adjustMenus, window, &WindowBase::adjustMenuState);
}

// Makes the connections for the present set of panes; the helpers skip null panes, so the same
// calls serve one, two or four. It must follow disconnectSignals, or slots would be connected
// twice and run twice.
void DataTable::connectSignals()
{
    DataTableView *main = panes[MainView];
    connectRowResizeSignals(main);
    connectColumnResizeSignals(main);
    // Size changes are reported by the panes that show the header in question: column headers in
    // the upper panes, row headers in the left ones.
    connectColumnResizeSignals(panes[UpperRightView]);
    connectRowResizeSignals(panes[LowerLeftView]);
    // The main pane is the hub. A row resized in the lower left pane reaches the lower right one
    // by way of the main pane, so the outer panes need no connections among themselves.
    for (int id : {UpperRightView, LowerLeftView, LowerRightView})
        connectSizeMirrorSignals(main, panes[id]);
    // Side by side panes share rows, panes one above the other share columns.
    connectRowSyncSignals(main, panes[UpperRightView]);
    connectRowSyncSignals(panes[LowerLeftView], panes[LowerRightView]);
    connectColumnSyncSignals(main, panes[LowerLeftView]);
    connectColumnSyncSignals(panes[UpperRightView], panes[LowerRightView]);
    if (verticalSplit) {
        if (leftVSplitter && rightVSplitter) {
            connections << connect(leftVSplitter, &QSplitter::splitterMoved, rightVSplitter,
                                   &DataTableSplitter::splitterWasMoved)
                        << connect(rightVSplitter, &QSplitter::splitterMoved, leftVSplitter,
                                   &DataTableSplitter::splitterWasMoved);
        }
        for (QSplitter *splitter : {static_cast<QSplitter *>(leftVSplitter), static_cast<QSplitter *>(rightVSplitter)}) {
            if (splitter)
                connections << connect(splitter, &QSplitter::splitterMoved, this, &DataTable::receiveViewModified);
        }
        connections << connect(this, &DataTable::vSplitClose, this, &DataTable::removeVSplit);
    }
    if (horizontalSplit) {
        if (hSplitter)
            connections << connect(hSplitter, &QSplitter::splitterMoved, this, &DataTable::receiveViewModified);
        connections << connect(this, &DataTable::hSplitClose, this, &DataTable::removeHSplit);
    }
    for (DataTableView *pane : panes)
        connectAdjustMenuSignals(pane);
}

// Gives newly added panes their scroll position: rows after a side by side split, columns after
// one above the other, both when the two were made at once.
void DataTable::syncViews(bool rows, bool columns)
{
    DataTableView *main = panes[MainView];
    const int v = main->verticalScrollBar()->value();
    const int h = main->horizontalScrollBar()->value();
    auto place = [](DataTableView *pane, int vertical, int horizontal) {
        if (pane) {
            pane->verticalScrollBar()->setValue(vertical);
            pane->horizontalScrollBar()->setValue(horizontal);
        }
    };
    if (rows && columns) {
        for (int id : {LowerLeftView, UpperRightView, LowerRightView})
            place(panes[id], v, h);
    } else if (rows) {
        place(panes[UpperRightView], v, h);
        // The lower right pane must line up with the pane to its left, not with the main one. If
        // the main pane stands at 10 and the lower left at 200, the new lower right pane starts at
        // 200.
        place(panes[LowerRightView], panes[LowerLeftView] ? panes[LowerLeftView]->verticalScrollBar()->value() : v, h);
    } else if (columns) {
        place(panes[LowerLeftView], v, h);
        // Here the vertical value comes from the main pane, but the horizontal one from the pane
        // directly above, with which this pane shares its columns.
        place(panes[LowerRightView], v,
              panes[UpperRightView] ? panes[UpperRightView]->horizontalScrollBar()->value() : h);
    }
}

DataTableSelection DataTable::saveSelection() const
{
    DataTableSelection s;
    s.hasSelection = selectionModel->hasSelection();
    s.currentIndex = selectionModel->currentIndex();
    s.selection = selectionModel->selection();
    return s;
}

void DataTable::restoreSelection(const DataTableSelection &saved)
{
    // Without Select in the flags, setCurrentIndex moves the current cell but does not add it to
    // the selection, so a current cell outside the saved selection stays unselected.
    QItemSelectionModel::SelectionFlags flag = QItemSelectionModel::Current;
    if (saved.hasSelection && !saved.selection.isEmpty()) {
        selectionModel->select(saved.selection, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel->clearSelection();
        // With nothing selected before, the current cell itself becomes the selection. If there
        // was no valid current cell either, the selection stays empty.
        flag = QItemSelectionModel::Select | QItemSelectionModel::Current;
    }
    if (saved.currentIndex.isValid())
        selectionModel->setCurrentIndex(saved.currentIndex, flag);
    model->setFormulaAnchor(selectionModel->selection());
}

void DataTable::finishEditInProgress()
{
    if (DataTableView *pane = getCurrentFocusView())
        pane->finishColumnHeaderEdit();
}
