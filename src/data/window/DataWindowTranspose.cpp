// Transpose: the selected block turns about its top-left cell.
#include "data/window/DataWindowContent.h"

#include "core/Accessors.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "core/AutoType.h"
#include "data/window/DataWindowCommands.h"
#include "data/window/DataWindowContentTypes.h"
#include "resources/ErrorStrings.h"

#include <algorithm>
#include <utility>
#include <vector>

// Folds the types of the source columns into the one type that all target columns will share.
// Neither float nor integer would do for a mix: an integer loses the fraction of 2.5, and a float
// cannot hold 16777217 exactly.
MP::DataTypes transposeTargetType(const DataWindow &window, int firstColumn, int lastColumn)
{
    MP::DataTypes type = MP::FloatType;
    bool floats = false;
    bool integers = false;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const MP::DataTypes columnType = window.getColumnDataType(c);
        floats = floats || columnType == MP::FloatType;
        integers = integers || columnType == MP::IntegerType;
        type = CheckDataPriority(columnType, type);
    }
    // Every transposed column mixes values of all the selected columns: floats
    // and integers together fit only in doubles.
    if (type == MP::IntegerType && floats && integers)
        type = MP::DoubleType;
    return type;
}

// Limits and text columns are checked before the macro opens. From then on failures only set a
// flag, so that every path still reaches endUndoMacro.
void doDWTRanspose(DataWindow *window)
{
    BlockSelection block;
    if (!readBlockSelection(window, block))
        return;
    const DataTableCellRange &selection = block.selection;
    const DataTableCell &cell = block.cell;
    const DataTableCellRange range = block.range;
    const int top = range.startRow;
    const int left = range.startColumn;
    const int rows = range.endRow - top + 1;
    const int columns = range.endColumn - left + 1;
    // Text has no place here because TransposeRangeCmd carries every value through a double.
    for (int c = left; c <= range.endColumn; ++c) {
        if (window->isColumnTextType(c)) {
            ShowErrorMessage(ErrorStrings::Err7);
            return;
        }
    }
    // The turned block has as many rows as the source has columns, and the other way round. The
    // 64-bit sums cannot overflow, and once they pass, the plain int sums further down are within
    // the limits too.
    if (qint64(top) + columns > DataWindow::MaxRows) {
        ShowErrorMessage(ErrorStrings::Err9);
        return;
    }
    if (qint64(left) + rows > DataWindow::MaxColumns) {
        ShowErrorMessage(ErrorStrings::Err8);
        return;
    }

    window->beginUndoMacro(MiscStrings::Misc120);
    window->buildCallAutoRefreshUndo();
    window->buildSaveSelectionRange(selection, cell);
    window->buildDataRestored(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    // A block of 2 rows and 3 columns at row 4, column 1 turns into rows 4 to 6 and columns 1 to
    // 2.
    const DataTableCellRange target(top, left, top + columns - 1, left + rows - 1);
    // Both blocks are saved before anything changes. The target is cut to the window, as its outer
    // cells may not exist until the window has grown.
    window->buildSaveRowColumnRange(range, true, false);
    window->buildSaveRowColumnRange(boundedBlock(*window, target), true, false);
    bool failed = false;
    if (left + rows > window->getColumnCount())
        failed = window->AddColumns(left + rows - window->getColumnCount()) != 0;
    if (!failed && top + columns > window->getRowCount())
        failed = window->AddRows(top + columns - window->getRowCount()) != 0;
    // A shortage of memory while growing leaves the window short of the target.
    failed = failed || !window->checkCellRange(target);
    if (!failed) {
        // The snapshot and the common type must be taken before the loop below, which converts
        // some of the very columns they are read from.
        const ColumnSnapshot saved = saveRowColumnRange(window, top, range.endRow, left, range.endColumn);
        const MP::DataTypes type = transposeTargetType(*window, left, range.endColumn);
        // Only the target columns are converted. With 2 rows and 3 columns, the third source
        // column keeps its type and merely loses its cells.
        for (int c = left; c < left + rows && !failed; ++c)
            failed = window->changeDataType(c, type, true);
        if (!failed) {
            window->buildTransposeRange(range.topLeft(), rows, columns, saved);
            window->buildSetSelectionRange(target);
            window->buildDataModified(0, left, window->getRowCount() - 1, window->getColumnCount() - 1);
        }
    }
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

// The counts are those of the source block, and saved holds its columns from left to right. The
// value in source row k, column j goes to row top + j, column left + k. Column types are not
// changed here, so the caller has to set them first.
void TransposeRangeCmd(DataWindow *window, const DataTableCell &topLeft, int rowCount, int columnCount,
                       const ColumnSnapshot &saved)
{
    if (!window || rowCount < 1 || columnCount < 1 || saved.size() != columnCount)
        return;
    for (const DataColumnPtr &column : saved) {
        if (column.isNull() || column->getColumnSize() != rowCount || column->getDataType() == MP::TextType)
            return;
    }
    const int top = topLeft.row;
    const int left = topLeft.column;
    // Both the source block and the turned block must lie inside the window.
    if (!window->checkRowColumnIndex(top, left) || qint64(top) + std::max(rowCount, columnCount) > window->getRowCount() ||
        qint64(left) + std::max(rowCount, columnCount) > window->getColumnCount())
        return;

    // The saved values side by side, saved column j at j * rowCount: one
    // buffer whatever the size of the block.
    std::vector<double> cells(size_t(rowCount) * size_t(columnCount));
    // All values are in the buffer before anything is erased, so a failed allocation leaves the
    // cells as they were.
    for (int j = 0; j < columnCount; ++j) {
        double *out = cells.data() + size_t(j) * size_t(rowCount);
        ContentTypes::withConstNumbers(*saved[j], [&](const auto *values) {
            for (int k = 0; k < rowCount; ++k)
                out[k] = double(values[k]);
        });
    }

    // Clears source cells that the turned block does not cover, such as the second and third of a
    // single row. It has to precede the writing, or it would wipe new values where the blocks
    // overlap.
    for (int c = left; c < left + columnCount; ++c)
        window->getColumn(c)->eraseColumnRange(top, top + rowCount - 1);
    for (int k = 0; k < rowCount; ++k) {
        AbstractDataColumn &column = *window->getColumn(left + k);
        short *fill = column.getFillPtr() + top;
        ContentTypes::withNumbers(column, [&](auto *values, auto store) {
            values += top;
            for (int j = 0; j < columnCount; ++j) {
                // With rowCount 2, the value of saved column 2, row 1 is at 2 * 2 + 1 = 5 and
                // lands in row top + 2, column left + 1.
                values[j] = store(cells[size_t(j) * size_t(rowCount) + size_t(k)]);
                // The fill flag travels with the value, so an empty cell stays empty whatever
                // number is stored in it.
                fill[j] = std::as_const(*saved[j]).getFillPtr()[k];
            }
        });
    }
    window->setWindowChanged(true);
}
