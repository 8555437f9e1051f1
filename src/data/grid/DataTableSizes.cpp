// The grid's row heights and column widths, the recording of a boundary drag
// as one undo step, pane anchors and focus.
#include "data/grid/DataTable.h"

#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QHeaderView>
#include <QScrollBar>

// ---------------------------------------------------------------- sizes

int DataTable::getColumnWidth(int column) const
{
    // The width comes from the pane with the focus, or the main pane when none has it. Without a
    // pane, or for a column the model does not have, the answer is a fixed 10 and not an error.
    DataTableView *pane = getCurrentFocusView();
    if (!pane || !model->checkColumnIndex(column))
        return 10;
    return pane->columnWidth(column);
}

int DataTable::getRowHeight(int row) const
{
    DataTableView *pane = getCurrentFocusView();
    if (!pane || !model->checkRowIndex(row))
        return 5;
    return pane->rowHeight(row);
}

void DataTable::setColumnWidth(int column, int width)
{
    DataTableView *pane = getCurrentFocusView();
    if (!pane || !model->checkColumnIndex(column))
        return;
    // While busy is up, noteSectionResize ignores reports, so a width set by the program never
    // starts a drag record.
    busy = true;
    pane->setColumnWidth(column, width);
    busy = false;
}

void DataTable::setRowHeight(int row, int height)
{
    DataTableView *pane = getCurrentFocusView();
    if (!pane || !model->checkRowIndex(row))
        return;
    busy = true;
    pane->setRowHeight(row, height);
    busy = false;
}

// Common frame of the bulk size changes: note the scroll positions, run the change with drag
// recording off, then put the positions back. Columns involve the horizontal bars of the main and
// upper right panes, rows the vertical bars of the main and lower left panes.
template <typename Change> void DataTable::applySizes(bool columns, bool noUpdates, Change change)
{
    // Read before the change, because resizing sections can alter the range of a scroll bar and
    // with it the value.
    int main = 0, other = 0;
    if (columns)
        getViewColumnValues(main, other);
    else
        getViewRowValues(main, other);
    if (noUpdates)
        setUpdatesEnabled(false);
    busy = true;
    change();
    busy = false;
    if (noUpdates)
        setUpdatesEnabled(true);
    // Runs after busy is lowered and painting is back on. The bars are forced to signal even if
    // their values did not move, so panes coupled to them line up again.
    if (columns)
        resyncColumnViews(main, other);
    else
        resyncRowViews(main, other);
}

void DataTable::setColumnWidth(const DataTableCellRange &range, int width, bool noUpdates)
{
    // A range with either end outside the model is refused as a whole, not clamped; a caller that
    // wants part of it must clamp first.
    if (!model->checkColumnIndex(range.startColumn) || !model->checkColumnIndex(range.endColumn))
        return;
    // Bulk changes are written to the main pane, unlike the single-column overload, which writes
    // to the pane with the focus.
    applySizes(true, noUpdates, [&] {
        for (int c = range.startColumn; c <= range.endColumn; ++c)
            panes[MainView]->setColumnWidth(c, width);
    });
}

void DataTable::setRowHeight(const DataTableCellRange &range, int height, bool noUpdates)
{
    if (!model->checkRowIndex(range.startRow) || !model->checkRowIndex(range.endRow))
        return;
    applySizes(false, noUpdates, [&] {
        for (int r = range.startRow; r <= range.endRow; ++r)
            panes[MainView]->setRowHeight(r, height);
    });
}

QVector<int> DataTable::getColumnSizes() const
{
    return panes[MainView]->getColumnSizes();
}

QVector<int> DataTable::getColumnSizes(int first, int last) const
{
    // An invalid range gives an empty list, so callers compare the size of the result before
    // indexing it.
    return panes[MainView]->getColumnSizes(first, last);
}

QVector<int> DataTable::getRowSizes() const
{
    return panes[MainView]->getRowSizes();
}

QVector<int> DataTable::getRowSizes(int first, int last) const
{
    return panes[MainView]->getRowSizes(first, last);
}

void DataTable::setColumnSizes(const QVector<int> &sizes, int first, bool noUpdates)
{
    // Sizes are laid from column first onward; those that would fall past the last column are
    // dropped.
    applySizes(true, noUpdates, [&] { panes[MainView]->setColumnSizes(sizes, first); });
}

void DataTable::setRowSizes(const QVector<int> &sizes, int first, bool noUpdates)
{
    applySizes(false, noUpdates, [&] { panes[MainView]->setRowSizes(sizes, first); });
}

namespace {

// Lists only the sections that differ from the default, as points of section number and size. With
// a default of 60 and sizes 60, 85, 60, 40 the result is (1, 85) and (3, 40).
QVector<QPoint> changedSizes(const DataTableView *pane, Qt::Orientation orientation)
{
    QVector<QPoint> changed;
    // With no size ever varied the answer is known to be empty, which spares a loop over a very
    // long table.
    if (!pane->mayHaveChangedSizes(orientation))
        return changed;
    const QHeaderView *header = orientation == Qt::Horizontal ? pane->horizontalHeader() : pane->verticalHeader();
    const int standard = header->defaultSectionSize();
    const int count = header->count();
    for (int i = 0; i < count; ++i) {
        const int size = header->sectionSize(i);
        if (size != standard)
            changed.append(QPoint(i, size));
    }
    return changed;
}

// Setting a default resets every section to it, a visit of each one; it is
// skipped when every section already has that size.
bool sameDefault(const DataTableView *pane, Qt::Orientation orientation, int size)
{
    const QHeaderView *header = orientation == Qt::Horizontal ? pane->horizontalHeader() : pane->verticalHeader();
    return header->defaultSectionSize() == size && !pane->mayHaveChangedSizes(orientation);
}

} // namespace

QVector<QPoint> DataTable::getChangedColumnSizes() const
{
    return changedSizes(panes[MainView], Qt::Horizontal);
}

QVector<QPoint> DataTable::getChangedRowSizes() const
{
    return changedSizes(panes[MainView], Qt::Vertical);
}

void DataTable::setChangedColumnSizes(const QVector<QPoint> &sizes)
{
    // Columns not in the list keep the size they have. A new default therefore has to be set
    // before this call: set afterwards, it would reset the sizes applied here.
    applySizes(true, true, [&] {
        for (const QPoint &s : sizes) {
            // An entry for a column the model lacks is skipped on its own, and the remaining
            // entries still apply.
            if (model->checkColumnIndex(s.x()))
                panes[MainView]->setColumnWidth(s.x(), s.y());
        }
    });
}

void DataTable::setChangedRowSizes(const QVector<QPoint> &sizes)
{
    applySizes(false, true, [&] {
        for (const QPoint &s : sizes) {
            if (model->checkRowIndex(s.x()))
                panes[MainView]->setRowHeight(s.x(), s.y());
        }
    });
}

void DataTable::setDefaultColumnWidth(int width)
{
    // Each pane has headers of its own, so the default is set on every existing pane. The busy
    // flag covers the whole loop, since one default can cause a resize report for many sections.
    busy = true;
    for (DataTableView *pane : panes) {
        if (pane && !sameDefault(pane, Qt::Horizontal, width))
            pane->horizontalHeader()->setDefaultSectionSize(width);
    }
    busy = false;
}

void DataTable::setDefaultRowHeight(int height)
{
    busy = true;
    for (DataTableView *pane : panes) {
        if (pane && !sameDefault(pane, Qt::Vertical, height))
            pane->verticalHeader()->setDefaultSectionSize(height);
    }
    busy = false;
}

void DataTable::updateTableGeometries()
{
    for (DataTableView *pane : panes) {
        if (pane)
            pane->doUpdateGeometries();
    }
}

// ---------------------------------------------------------------- re-sync

void DataTable::forceScrollBarReSync(QScrollBar *bar, int value)
{
    if (!bar)
        return;
    // valueChanged must fire even when the bar already shows the value, so
    // that the coupled panes follow.
    if (bar->value() == value)
        bar->setValue(value <= 0 ? value + 1 : value - 1);
    // With the bar at 5 and value 5 the steps are 5, 4, 5; at 0 they are 0, 1, 0. When the value
    // differs from the start, this one call is enough. The bar clamps what it is given to its own
    // range.
    bar->setValue(value);
}

void DataTable::getViewRowValues(int &main, int &lowerLeft) const
{
    // A pane that does not exist counts as position 0. The lower right pane is not read here.
    main = panes[MainView] ? panes[MainView]->verticalScrollBar()->value() : 0;
    lowerLeft = panes[LowerLeftView] ? panes[LowerLeftView]->verticalScrollBar()->value() : 0;
}

void DataTable::getViewColumnValues(int &main, int &upperRight) const
{
    main = panes[MainView] ? panes[MainView]->horizontalScrollBar()->value() : 0;
    upperRight = panes[UpperRightView] ? panes[UpperRightView]->horizontalScrollBar()->value() : 0;
}

void DataTable::resyncRowViews(int main, int lowerLeft)
{
    // The main pane must exist at this point; only the lower left one is optional.
    forceScrollBarReSync(panes[MainView]->verticalScrollBar(), main);
    if (panes[LowerLeftView])
        forceScrollBarReSync(panes[LowerLeftView]->verticalScrollBar(), lowerLeft);
}

void DataTable::resyncColumnViews(int main, int upperRight)
{
    forceScrollBarReSync(panes[MainView]->horizontalScrollBar(), main);
    if (panes[UpperRightView])
        forceScrollBarReSync(panes[UpperRightView]->horizontalScrollBar(), upperRight);
}

bool DataTable::checkColumnSelectionResize(int column) const
{
    // One selected cell in the column is enough; the column need not be selected from top to
    // bottom. The answer decides whether a drag resizes the selected range or just the dragged
    // column.
    return selectionModel->columnIntersectsSelection(column, QModelIndex());
}

bool DataTable::checkRowSelectionResize(int row) const
{
    return selectionModel->rowIntersectsSelection(row, QModelIndex());
}

// ---------------------------------------------------------------- user resizing

void DataTable::noteSectionResize(bool &resizing, int section, int oldValue, int newValue)
{
    // Sizes set by the program arrive here as well, and busy tells them from the user's drag.
    if (busy)
        return;
    // The first report of a drag names the section and its size before it.
    if (!resizing) {
        // A drag from 60 over 63 and 70 to 85 reports three times: the first stores the section
        // and 60, and each one overwrites newSize, which ends at 85. Section and sizes are shared
        // by rows and columns; only the resizing flags are separate.
        resizing = true;
        resizeSection = section;
        oldSize = oldValue;
    }
    newSize = newValue;
}

void DataTable::receiveColumnResize(int column, int oldWidth, int newWidth)
{
    noteSectionResize(columnResizing, column, oldWidth, newWidth);
}

void DataTable::receiveRowResize(int row, int oldHeight, int newHeight)
{
    noteSectionResize(rowResizing, row, oldHeight, newHeight);
}

void DataTable::receiveSectionResizeFinished()
{
    const bool columns = columnResizing;
    // A release without a preceding resize report has nothing to record.
    if (!columns && !rowResizing)
        return;
    (columns ? columnResizing : rowResizing) = false;
    // The drag state is cleared before the checks below, so a drag that records nothing leaves no
    // section behind for the next one.
    const int section = resizeSection;
    resizeSection = -1;
    // A drag that ends where it started records nothing.
    if (section == -1 || newSize == oldSize)
        return;
    // Resize reports that arrive while busy is up do not open a new drag.
    busy = true;
    DataTableCellRange range = getSelectionRange();
    const DataTableCell cell = getCurrentCell();
    if (columns ? checkColumnSelectionResize(section) : checkRowSelectionResize(section)) {
        // The range is clamped before the sizes are read, because a range reaching past the header
        // would give an empty list.
        window->boundCellRange(range);
        const int first = columns ? range.startColumn : range.startRow;
        const int last = columns ? range.endColumn : range.endRow;
        QVector<int> sizes = columns ? getColumnSizes(first, last) : getRowSizes(first, last);
        // The header already shows the dragged section at its final size, so its old size is put
        // into the list by hand. With columns 2 to 4 at 60 and column 3 dragged to 85, the list
        // reads 60, 85, 60 and entry 1 goes back to 60. The test also covers an empty list.
        if (section >= first && section - first < sizes.size())
            sizes[section - first] = oldSize;
        if (columns)
            window->buildSelectionColumnWidthChange(newSize, sizes, range, cell);
        else
            window->buildSelectionRowHeightChange(newSize, sizes, range, cell);
    } else if (columns) {
        // The dragged column lies outside the selection, so it alone changes; range and cell only
        // tell the command what to show as selected.
        window->buildSingleColumnWidthChange(section, oldSize, newSize, range, cell);
    } else {
        window->buildSingleRowHeightChange(section, oldSize, newSize, range, cell);
    }
    busy = false;
}

// ---------------------------------------------------------------- anchors

QVector<QPoint> DataTable::getViewAnchorList() const
{
    // One entry per view id, with the column position in x and the row position in y. Entries of
    // missing panes stay (0, 0), so an index is still a view id.
    QVector<QPoint> anchors(ViewCount);
    for (int id = 0; id < ViewCount; ++id) {
        if (DataTableView *pane = panes[id])
            anchors[id] = QPoint(pane->horizontalScrollBar()->value(), pane->verticalScrollBar()->value());
    }
    return anchors;
}

void DataTable::setViewAnchors(const QVector<QPoint> &anchors, bool delayed)
{
    // A list that is too short is ignored entirely and no pane moves.
    if (anchors.size() < ViewCount)
        return;
    for (int id = 0; id < ViewCount; ++id) {
        // The point holds the column first while setViewAnchor takes the row first, hence y before
        // x.
        if (DataTableView *pane = panes[id])
            pane->setViewAnchor(anchors[id].y(), anchors[id].x(), delayed);
    }
}

void DataTable::getViewAnchor(int id, int &row, int &column) const
{
    // Both outputs are set before the pane is looked up, so an unknown id or a missing pane yields
    // 0, 0.
    row = column = 0;
    if (DataTableView *pane = getView(id)) {
        row = pane->verticalScrollBar()->value();
        column = pane->horizontalScrollBar()->value();
    }
}

void DataTable::setViewAnchor(int id, int row, int column, bool delayed)
{
    if (DataTableView *pane = getView(id))
        pane->setViewAnchor(row, column, delayed);
}

DataTableView *DataTable::getView(int id) const
{
    // An id out of range, -1 included, gives null just as a missing pane does. setFocusView relies
    // on this when validateFocusView answers -1.
    return id >= 0 && id < ViewCount ? panes[id] : nullptr;
}

// ---------------------------------------------------------------- focus

int DataTable::getCurrentFocusViewId() const
{
    // The main pane is not tested, as it is the answer when none of the others has the focus flag.
    for (int id : {LowerLeftView, UpperRightView, LowerRightView}) {
        if (panes[id] && panes[id]->hasFocusFlag())
            return id;
    }
    return MainView;
}

DataTableView *DataTable::getCurrentFocusView() const
{
    return panes[getCurrentFocusViewId()];
}

int DataTable::validateFocusView(int id) const
{
    // Maps a wanted pane to one that can take the focus. Asking for the lower right pane when it
    // is missing gives the upper right one under a horizontal split, the lower left one under a
    // vertical split alone, and otherwise the main pane. An unknown id gives -1.
    switch (id) {
    case MainView:
        return MainView;
    case LowerLeftView:
    case UpperRightView:
        return panes[id] ? id : MainView;
    case LowerRightView:
        if (panes[LowerRightView])
            return LowerRightView;
        if (horizontalSplit)
            return panes[UpperRightView] ? UpperRightView : -1;
        return verticalSplit ? LowerLeftView : MainView;
    default:
        return -1;
    }
}

void DataTable::setFocusView(int id)
{
    if (DataTableView *pane = getView(validateFocusView(id)))
        pane->setFocus(Qt::OtherFocusReason);
}

bool DataTable::dataViewHasFocus() const
{
    // Tells whether the focus is in the grid's panes at all, which getCurrentFocusViewId cannot,
    // since it answers the main pane in both cases.
    for (DataTableView *pane : panes) {
        if (pane && pane->hasFocusFlag())
            return true;
    }
    return false;
}

void DataTable::setDelayedSetFocus(int id)
{
    // Only marks the pane; the focus moves at the end of its next paint. The id is not replaced by
    // a fallback pane as in setFocusView.
    if (DataTableView *pane = getView(id))
        pane->setFocusPending(true);
}

bool DataTable::getAutoScroll() const
{
    DataTableView *pane = getCurrentFocusView();
    return pane && pane->hasAutoScroll();
}

void DataTable::setAutoScroll(bool on)
{
    if (DataTableView *pane = getCurrentFocusView())
        pane->setAutoScroll(on);
}
