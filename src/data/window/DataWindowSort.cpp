// Ascending and descending sort of the selected rows by up to three keys.
#include "data/window/DataWindowContent.h"

#include "core/Accessors.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "core/SortKeys.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindowContentTypes.h"
#include "data/window/DataWindowServices.h"
#include "resources/ErrorStrings.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>
#include <QVector>

// Gives each key direct pointers to its column's fill flags and data, so the keys stay usable only
// while those columns keep their storage. The bounded index is written back, which keeps a key's
// index and its pointers on the same column.
void attachKeyColumns(const DataWindow &window, QVector<SortKey> &keys)
{
    for (SortKey &key : keys) {
        int index = key.getIndex();
        window.boundColumnIndex(index);
        key.setIndex(index);
        const AbstractDataColumn &column = *window.getColumn(index);
        key.setColumnData(column.getDataType(), reinterpret_cast<const quint16 *>(column.getFillPtr()),
                          column.getDataPtr());
    }
}

// Each early return comes before the undo macro opens, so a refused or cancelled sort leaves no
// entry in the history.
void doDWSort(DataWindow *window, bool ascending)
{
    BlockSelection block;
    if (!readBlockSelection(window, block))
        return;
    const DataTableCellRange &selection = block.selection;
    const DataTableCell &cell = block.cell;
    const DataTableCellRange range = block.range;

    // The list starts at column 0, so a window column number indexes it directly.
    QVector<ColumnSelectionInfo> columns = window->getInfoList(0, -1);
    for (int c = range.startColumn; c <= range.endColumn; ++c)
        columns[c].setSelected(true);
    // Only the first key is preset, to the block's leftmost column; the other two carry just the
    // direction. The ask call may change both the keys and the column marks, so both are checked
    // again after it.
    QVector<SortKey> keys{SortKey(false, ascending, range.startColumn, window->getColumnName(range.startColumn)),
                          SortKey(ascending), SortKey(ascending)};
    const auto &ask = dataWindowServices().askSort;
    if (!ask || !ask(columns, keys, window))
        return;
    if (keys.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err28);
        return;
    }
    QVector<int> columnList;
    for (const ColumnSelectionInfo &info : qAsConst(columns)) {
        if (info.isSelected() && window->checkColumnIndex(info.getIndex()))
            columnList.append(info.getIndex());
    }
    std::sort(columnList.begin(), columnList.end());
    if (columnList.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err29);
        return;
    }

    // The keys read the columns in place; nothing changes them until the
    // order is made.
    attachKeyColumns(*window, keys);
    // Rows are numbered as in the window while sorting, because the keys point at whole columns.
    // With startRow 5, a sorted order of 7, 5, 6 becomes 2, 0, 1 below, the offsets ReorderRowsCmd
    // expects.
    QVector<int> rows(range.endRow - range.startRow + 1);
    std::iota(rows.begin(), rows.end(), range.startRow);
    KeyListSorter(keys).sortRows(rows);
    for (int &row : rows)
        row -= range.startRow;

    window->beginUndoMacro(ascending ? MiscStrings::Misc118 : MiscStrings::Misc119);
    window->buildCallAutoRefreshUndo();
    window->buildSaveSelectionRange(selection, cell);
    window->buildSortRows(rows, range.startRow, columnList);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

namespace {
// With n entries, all in range and none repeated, every row from 0 to n - 1 must occur once. So 2,
// 0, 1 passes, while 0, 0, 1 stops at the second 0.
bool isPermutation(const QVector<int> &order)
{
    const int n = order.size();
    std::vector<bool> seen(size_t(n), false);
    for (int entry : order) {
        if (entry < 0 || entry >= n || seen[size_t(entry)])
            return false;
        seen[size_t(entry)] = true;
    }
    return true;
}
} // namespace

// Row firstRow + j receives what stood in row firstRow + order[j]. All arguments are checked
// before the first write, so a rejected call changes nothing. A column listed twice would be
// reordered twice.
void ReorderRowsCmd(DataWindow *window, const QVector<int> &order, int firstRow, const QVector<int> &columns)
{
    if (!window || columns.isEmpty() || order.isEmpty())
        return;
    const int count = order.size();
    if (!window->checkRowIndex(firstRow) || qint64(firstRow) + count > window->getRowCount() || !isPermutation(order))
        return;
    for (int c : columns) {
        if (!window->checkColumnIndex(c))
            return;
    }
    window->setWindowChanged(true);
    const int *from = order.constData();
    for (int c : columns) {
        AbstractDataColumn &column = *window->getColumn(c);
        // The rows are read from a copy, since moving them in place would overwrite rows still to
        // be read.
        const DataColumnPtr copy(column.getSection(firstRow, count));
        const short *copyFill = std::as_const(*copy).getFillPtr();
        short *fill = column.getFillPtr() + firstRow;
        for (int j = 0; j < count; ++j)
            fill[j] = copyFill[from[j]];
        ContentTypes::withSameValues(column, *copy, [&](auto *values, const auto *copied) {
            // Only the target pointer is shifted: the copied section already begins at firstRow.
            values += firstRow;
            for (int j = 0; j < count; ++j)
                values[j] = copied[from[j]];
        });
    }
    // The signal carries one rectangle, so columns 1 and 4 are reported as 1 to 4, including those
    // between that were not touched.
    int lowest = *std::min_element(columns.begin(), columns.end());
    int highest = *std::max_element(columns.begin(), columns.end());
    window->boundColumnIndex(lowest);
    window->boundColumnIndex(highest);
    emit window->DWinDataModified(firstRow, lowest, firstRow + count - 1, highest);
}
