// The saved view state of a data window: taken from a window being copied,
// or read from a file, and given to the grid when the window first shows.

#include "data/window/DataWindow.h"

#include "shell/MPApplication.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"

#include <QCoreApplication>
#include <QLayout>
#include <QShowEvent>

void DataWindow::setDFileView(const DWinView &view)
{
    dFileView = view;
    dFileViewPending = true;
}

void DataWindow::clearDFileView()
{
    dFileViewPending = false;
    dFileView.clear();
}

void DataWindow::copyViewStateOf(const DataWindow &source)
{
    // A source never shown still holds the state it was read with; its grid
    // has not taken it yet.
    DWinView view = source.dFileViewPending ? source.dFileView : DWinView(0);
    if (!source.dFileViewPending) {
        view.windowRect = QRect(QPoint(0, 0), source.size());
        view.currentCell = source.getCurrentCell();
        view.expandedHeaders = source.tableModel->getHeaderIsExpanded();
        if (const DataTable *grid = source.dataTable) {
            view.horizontalSplit = grid->hasHSplit();
            view.verticalSplit = grid->hasVSplit();
            view.horizontalSplitSize = grid->getHSplitSize();
            view.verticalSplitSize = grid->getVSplitSize();
            view.viewAnchors = grid->getViewAnchorList();
        }
        // The sizes were given to the new grid already, only those that
        // differ from the default; the lists stay empty so the first show
        // does not set a million rows one by one.
    }
    view.note = postedNote;
    setDFileView(view);
}

void DataWindow::applyPendingViewState()
{
    if (!dFileViewPending || !grid()) {
        if (grid())
            grid()->setFocusView(0);
        return;
    }
    // The panes take their final sizes first, so that a stored split keeps
    // its size rather than being stretched with a layout done afterwards.
    if (QLayout *outer = layout())
        outer->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const DWinView &view = dFileView;
    if (!view.columnWidths.isEmpty())
        grid()->setColumnSizes(view.columnWidths.mid(0, columnCount), 0, true);
    if (view.rowHeightCount() > 0)
        grid()->setRowSizes(view.rowHeightsFrom(0, rowCount), 0, true);
    grid()->setSplitState(view.horizontalSplit, view.horizontalSplitSize, view.verticalSplit,
                             view.verticalSplitSize);
    if (!view.viewAnchors.isEmpty())
        grid()->setViewAnchors(view.viewAnchors, true);
    grid()->setFocusView(0);
    if (view.horizontalSplit || view.verticalSplit)
        grid()->setDelayedSetFocus(0);
    clearDFileView();
}

void DataWindow::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (!firstShowPending || event->spontaneous())
        return;
    firstShowPending = false;
    if (getHasFilePath()) {
        // The native window exists only now: setting the path again gives it
        // the document's proxy icon. The title and save-in-place stay as they were.
        const QString path = getFilePath();
        const QString title = getWindowName();
        const bool inPlace = getSaveToFilePath();
        clearFilePath();
        setFilePath(path);
        setWindowTitle(title);
        setSaveToFilePath(inPlace);
    }
    applyPendingViewState();
    if (!isWindowStateLarge()) {
        if (MPApplication *app = MPApplication::instance())
            app->validateWindowSize(this);
        adjustWindowPosition(false);
    }
}
