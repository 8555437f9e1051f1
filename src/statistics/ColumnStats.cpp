/*
 * Resolves a block of window cells and computes one statistic over it, or the correlation of two
 * columns. Both functions follow the same path: defaults for rows and columns come from the
 * selection, the indices are bounded, the last filled row shortens the block, and the gathered
 * values go to the numeric routines. The correlation also demands that both columns have their
 * usable cells on the same rows before it gathers any pair.
 */
#include "statistics/ColumnStats.h"

#include "data/window/DataWindow.h"
#include "formula/numerics/BasicStats.h"

namespace {

// Tells whether there is a selection to take defaults from. On false the range holds the empty
// selection and its rows and columns must not be used.
bool selectionBlock(const DataWindow &window, DataTableCellRange &range)
{
    range = window.getSelectionRange();
    if (range.isEmpty())
        return false;
    range = range.ordered();
    return true;
}

} // namespace

bool GetColumnRangeStats(double &out, int stat, DataWindow *window, int firstColumn, int lastColumn, int firstRow,
                         int lastRow, bool parseOnly)
{
    out = 0.0;
    if (!window)
        return !parseOnly;
    DataTableCellRange selection;
    const bool hasSelection = selectionBlock(*window, selection);
    // The last row passed in is ignored in this case. Without a selection the block spans all rows
    // up to getMaxRows.
    if (firstRow == -1) {
        firstRow = hasSelection ? selection.startRow : 0;
        lastRow = hasSelection ? selection.endRow : window->getMaxRows() - 1;
    }
    if (firstColumn == -1) {
        firstColumn = (hasSelection ? selection.startColumn : 0) + lastColumn;
        lastColumn = firstColumn;
    }
    window->boundRowColumnIndex(firstRow, firstColumn);
    window->boundRowColumnIndex(lastRow, lastColumn);
    const int last = window->FindLastFilledRow(firstRow, lastRow, firstColumn, lastColumn, true);
    // No filled row is a valid answer only for the number of points, which stays at the 0 set
    // above.
    if (last < 0)
        return stat != MPStats::bsPoints;
    // Room for the values there are, not for the whole block.
    int usable = 0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // The count covers the same rows and columns as the gathering below, so a sparse block
        // does not reserve memory for its gaps.
        const AbstractDataColumn &cells = window->columnRef(column);
        for (int row = firstRow; row <= last; ++row)
            usable += cells.isFilledNotMasked(row) ? 1 : 0;
    }
    QVector<double> values;
    values.reserve(usable);
    for (int column = firstColumn; column <= lastColumn; ++column)
        window->gatherDataValues(values, firstRow, last, column);
    if (values.isEmpty())
        return true;
    return CalcSingleStatistic(values.data(), values.size(), out, MPStats::basicStats(stat));
}

bool GetCorrelationCoeff(double &r, DataWindow *window, int columnX, int columnY, int firstRow, int lastRow)
{
    r = 0.0;
    if (!window)
        return true;
    // Without a selection the rows run to the end of the window. A given first row with a last row
    // of -1 keeps its start and also runs to the end.
    if (firstRow == -1) {
        DataTableCellRange selection;
        if (selectionBlock(*window, selection)) {
            firstRow = selection.startRow;
            lastRow = selection.endRow;
        } else {
            firstRow = 0;
            lastRow = window->getRowCount() - 1;
        }
    } else if (lastRow == -1) {
        lastRow = window->getRowCount() - 1;
    }
    window->boundRowIndex(firstRow);
    window->boundRowIndex(lastRow);
    if (!window->checkColumnIndex(columnX) || !window->checkColumnIndex(columnY) ||
        window->isColumnTextType(columnX) || window->isColumnTextType(columnY))
        return true;
    const int lastX = window->FindLastFilledRow(firstRow, lastRow, columnX, columnX, false);
    const int lastY = window->FindLastFilledRow(firstRow, lastRow, columnY, columnY, false);
    if (lastX < 0 || lastY < 0)
        return true;
    // Values pair by row: a value without a partner on its row would pair the
    // rest with the wrong rows, so such columns are not correlated at all.
    const AbstractDataColumn &cellsX = window->columnRef(columnX);
    const AbstractDataColumn &cellsY = window->columnRef(columnY);
    // The larger of the two ends is used so that extra values at the bottom of the longer column
    // are seen as unpaired. With ends at rows 9 and 11, row 11 is filled in one column only and
    // the call fails.
    const int last = qMax(lastX, lastY);
    for (int row = firstRow; row <= last; ++row)
        if (cellsX.isFilledNotMasked(row) != cellsY.isFilledNotMasked(row))
            return true;
    QVector<double> x, y;
    window->gatherPairedValues(x, y, firstRow, last, columnX, columnY);
    // A single pair has no spread, so no correlation can be formed.
    if (x.size() < 2)
        return true;
    return ComputePearson(x, y, r);
}
