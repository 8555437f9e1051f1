#include "data/window/DWinView.h"

#include "shell/DataWindowSettings.h"
#include "shell/MPApplication.h"

#include <algorithm>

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
    // Assigned empty: clearing a list shared with a copy would copy it first.
    viewAnchors = QVector<QPoint>();
    columnWidths = QVector<int>();
    clearRowHeights();
    fontList.clear();
    currentCell = DataTableCell(0, 0);
}

void DWinView::setSplitState(signed char state)
{
    horizontalSplit = state == 1 || state == 3;
    verticalSplit = state == 2 || state == 3;
}

void DWinView::clearRowHeights()
{
    rowHeights = QVector<int>();
    sameRowHeight = 0;
    sameHeightRows = 0;
}

QVector<int> DWinView::rowHeightsFrom(int first, int count) const
{
    first = std::max(first, 0);
    count = std::clamp(count, 0, std::max(rowHeightCount() - first, 0));
    QVector<int> heights(count, sameRowHeight);
    const int listed = std::clamp(rowHeights.size() - first, 0, count);
    std::copy_n(rowHeights.constData() + std::min(first, rowHeights.size()), listed, heights.data());
    return heights;
}
