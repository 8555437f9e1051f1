#pragma once

#include "data/window/DataWindow.h"

class SeriesSettings;
class SortKey;

// The Data-menu commands that fill series, mask, sort and transpose the cells
// of a data window, with the workers their undo commands run on redo. The
// menu commands take the front data window and do nothing when it is null;
// each is one undo macro.

// A range with its start at the top left, clamped into the window.
DataTableCellRange boundedBlock(const DataWindow &window, const DataTableCellRange &range);

// What a block command starts from: the selection and current cell as they
// were, and the selection as a block clamped into the window.
struct BlockSelection {
    DataTableCellRange selection;
    DataTableCell cell;
    DataTableCellRange range;
};
// False, leaving the rest unread, when the window is null or has no cells, or
// the selection is a single cell.
bool readBlockSelection(const DataWindow *window, BlockSelection &out);

// Series. The next value after x: x + increment with a multiplier of exactly
// 1, else x * multiplier + increment.
double nextSeriesValue(double value, const SeriesSettings &settings);
// True when a value lies within half its step (value - previous) of the final
// value on the side the series travels.
bool seriesValueReachesFinal(double value, double previous, double finalValue);
// How many values a series with a final value has, counted from its start
// value, but never more than limit (at least 1). A series that would pass the
// limit (one that never reaches its final value, or swings about it for ever)
// sets *capped.
int countSeriesValues(const SeriesSettings &settings, int limit, bool *capped = nullptr);

void doDWCreateSeries(DataWindow *window);
void CreateSeriesCmd(DataWindow *window, const SeriesSettings &settings, DataTableCellRange range,
                     const DataTableCell &cell);
void FillSeriesCmd(DataWindow *window, const SeriesSettings &settings, DataTableCellRange range);

// Masks: only the mask bit of the cells changes, filled or not.
void doDWMask(DataWindow *window);
void doDWUnmask(DataWindow *window);
void doDWInvertMask(DataWindow *window);
void doDWMaskCmd(DataWindow *window, DataTableCellRange range);
void doDWUnmaskCmd(DataWindow *window, DataTableCellRange range);
void doDWInvertMaskCmd(DataWindow *window, DataTableCellRange range);

// Edit > Clear Data: the window's undoable clear of the selected cells.
void doDWClearData(DataWindow *window);

// Sort: the selected rows of the chosen columns by up to three keys.
void doDWSort(DataWindow *window, bool ascending);
// Bounds each key's column into the window and points the key at that
// column's type, fill words and values.
void attachKeyColumns(const DataWindow &window, QVector<SortKey> &keys);
// Row firstRow + j takes the cells of row firstRow + order[j] in every listed
// column. An order that is not a permutation of 0 .. size - 1, or rows outside
// the window, change nothing.
void ReorderRowsCmd(DataWindow *window, const QVector<int> &order, int firstRow, const QVector<int> &columns);

// Transpose: the selected block's rows become columns.
void doDWTRanspose(DataWindow *window);
// The type every transposed column takes: one that holds each selected value.
MP::DataTypes transposeTargetType(const DataWindow &window, int firstColumn, int lastColumn);
// Writes the saved block (columnCount sections of rowCount rows) turned about
// its top-left cell after emptying the source block; changes nothing when the
// saved block or the target does not fit.
void TransposeRangeCmd(DataWindow *window, const DataTableCell &topLeft, int rowCount, int columnCount,
                       const ColumnSnapshot &saved);

// Slice: the values of the selection's left column split into one column per
// combination of the levels of up to three factor columns, written right of
// the window's last non-empty column.
void doDWSlice(DataWindow *window);
// Puts the columns into the window from topLeft on, each taking its header and
// its values from topLeft's row on; a column too long for the window is
// skipped. Answers true, changing nothing, when the columns would reach past
// the window's last column.
bool SliceCmd(DataWindow *window, const DataTableCell &topLeft, const QVector<DataColumnPtr> &columns);
// The text of a cell as the grid shows it; empty for a row outside the column.
QString GetSplitValueAsText(const DataColumnPtr &column, int row);
