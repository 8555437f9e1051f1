#pragma once

#include "data/grid/DataTableCell.h"
#include "core/OldMPFontList.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// The saved view state of a data window: split and scroll state of its grid,
// column widths and row heights, current cell, the tool-strip and
// expanded-header flags, the window's size and its note. File readers fill
// one; a data window keeps it pending until its first show.
class DWinView
{
public:
    // The window column at which a file's first column is placed.
    explicit DWinView(int firstColumn = 0);

    // Back to the defaults except the three lists, the font list and the
    // current cell.
    void init(int firstColumn);
    // Every field back to its default, the first column to 0.
    void clear();
    // From an old layout's split code: 1 horizontal, 2 vertical, 3 both,
    // anything else neither.
    void setSplitState(signed char state);
    // How many rows have a height, and count of those heights from first on
    // as one list (fewer where the rows end).
    int rowHeightCount() const { return rowHeights.size() + sameHeightRows; }
    QVector<int> rowHeightsFrom(int first, int count) const;
    // No row has a height.
    void clearRowHeights();

    int firstColumn = 0;
    QString note;
    // Its width and height are the window's size.
    QRect windowRect;
    // The counts an old layout states.
    int columnCount = 0;
    int rowCount = 0;
    bool horizontalSplit = false;
    bool verticalSplit = false;
    bool toolStripShown = true;
    bool expandedHeaders = false;
    int horizontalSplitSize = 0;
    int verticalSplitSize = 0;
    // Per pane, its horizontal and vertical scroll positions.
    QVector<QPoint> viewAnchors;
    QVector<int> columnWidths;
    // The heights of the rows from the first on: those of the list, then
    // sameHeightRows rows of sameRowHeight, so that a file's million rows of
    // one height need no list.
    QVector<int> rowHeights;
    int sameRowHeight = 0;
    int sameHeightRows = 0;
    OldMPFontList fontList;
    DataTableCell currentCell;
};
