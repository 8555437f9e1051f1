#pragma once

class QModelIndex;

// A zero-based cell address of a worksheet. Bounds against a window are the
// caller's to check.
class DataTableCell
{
public:
    DataTableCell() : DataTableCell(0, 0) {}
    DataTableCell(int row, int column) : row(row), column(column) {}
    // (0, 0) unless the index is valid.
    explicit DataTableCell(const QModelIndex &index);
    DataTableCell(const DataTableCell &) = default;
    DataTableCell &operator=(const DataTableCell &) = default;
    virtual ~DataTableCell() = default;

    void setRowColumn(int newRow, int newColumn)
    {
        row = newRow;
        column = newColumn;
    }
    // An invalid index leaves the cell as it was.
    void setRowColumn(const QModelIndex &index);

    bool operator==(const DataTableCell &o) const { return row == o.row && column == o.column; }
    bool operator!=(const DataTableCell &o) const { return !(*this == o); }

    int row;
    int column;
};
