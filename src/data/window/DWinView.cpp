#include "data/window/DWinView.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"

DWinView::DWinView(int firstColumn)
{
    init(firstColumn);
}

void DWinView::init(int first)
{
    firstColumn = first;
    note.clear();
    windowRect = QRect();
    columnCount = 0;
    rowCount = 0;
    horizontalSplit = false;
    verticalSplit = false;
    // Read afresh each time, so that a state made after a change of the
    // preferences follows them. Without an application the settings'
    // own defaults hold.
    const DataWindowSettings fallback;
    MPApplication *app = MPApplication::instance();
    const DataWindowSettings &defaults = app != nullptr ? app->dataWindowDefaults() : fallback;
    toolStripShown = defaults.showToolBar;
    expandedHeaders = defaults.showColumnNumbers;
    horizontalSplitSize = 0;
    verticalSplitSize = 0;
}

void DWinView::clear()
{
    init(0);
    viewAnchors.clear();
    columnWidths.clear();
    rowHeights.clear();
    fontList.clear();
    currentCell = DataTableCell(0, 0);
}

void DWinView::setSplitState(signed char state)
{
    horizontalSplit = state == 1 || state == 3;
    verticalSplit = state == 2 || state == 3;
}
