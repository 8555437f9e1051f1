#pragma once

#include "data/grid/DataTableCell.h"

class QItemSelection;

// An inclusive rectangle of cells, kept as its start and end corners exactly
// as given: nothing orders or clamps them. A range of one cell counts as
// empty, the absence of a block selection.
class DataTableCellRange
{
public:
    DataTableCellRange() = default;
    DataTableCellRange(int startRow, int startColumn, int endRow, int endColumn)
        : startRow(startRow), startColumn(startColumn), endRow(endRow), endColumn(endColumn)
    {
    }
    explicit DataTableCellRange(const DataTableCell &cell) : DataTableCellRange(cell, cell) {}
    DataTableCellRange(const DataTableCell &start, const DataTableCell &end)
        : DataTableCellRange(start.row, start.column, end.row, end.column)
    {
    }
    // The first rectangle of the selection; (0, 0, 0, 0) for an empty one.
    explicit DataTableCellRange(const QItemSelection &selection);
    DataTableCellRange(const DataTableCellRange &) = default;
    DataTableCellRange &operator=(const DataTableCellRange &) = default;
    virtual ~DataTableCellRange() = default;

    bool isEmpty() const { return startRow == endRow && startColumn == endColumn; }
    // The same cells with the corners top-left first, whatever order they came in.
    DataTableCellRange ordered() const
    {
        const bool rowsDown = startRow <= endRow;
        const bool columnsRight = startColumn <= endColumn;
        return DataTableCellRange(rowsDown ? startRow : endRow, columnsRight ? startColumn : endColumn,
                                  rowsDown ? endRow : startRow, columnsRight ? endColumn : startColumn);
    }
    DataTableCell topLeft() const { return DataTableCell(startRow, startColumn); }
    DataTableCell bottomRight() const { return DataTableCell(endRow, endColumn); }

    void setStartRow(int row) { startRow = row; }
    void setStartColumn(int column) { startColumn = column; }
    void setEndRow(int row) { endRow = row; }
    void setEndColumn(int column) { endColumn = column; }
    void setTopLeft(const DataTableCell &cell)
    {
        startRow = cell.row;
        startColumn = cell.column;
    }
    void setBottomRight(const DataTableCell &cell)
    {
        endRow = cell.row;
        endColumn = cell.column;
    }
    void setRange(int newStartRow, int newStartColumn, int newEndRow, int newEndColumn)
    {
        *this = DataTableCellRange(newStartRow, newStartColumn, newEndRow, newEndColumn);
    }

    // The end becomes the given row or column, but never moves before the start.
    void truncateRowRange(int lastRow) { endRow = lastRow < startRow ? startRow : lastRow; }
    void truncateColumnRange(int lastColumn) { endColumn = lastColumn < startColumn ? startColumn : lastColumn; }

    bool operator==(const DataTableCellRange &o) const
    {
        return startRow == o.startRow && startColumn == o.startColumn && endRow == o.endRow &&
               endColumn == o.endColumn;
    }
    bool operator!=(const DataTableCellRange &o) const { return !(*this == o); }

    int startRow = 0;
    int startColumn = 0;
    int endRow = 0;
    int endColumn = 0;
};
