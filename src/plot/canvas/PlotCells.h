#pragma once

#include "data/columns/AbstractDataColumn.h"

#include <cmath>

namespace PlotCells
{

// A value that stands for an infinite or undefined number: columns store
// those as their type's sentinel.
inline bool isNonFinite(const AbstractDataColumn &column, double value)
{
    const double sentinel = column.getDataType() == MP::FloatType ? double(AbstractDataColumn::FloatSentinel)
                                                                   : AbstractDataColumn::DoubleSentinel;
    return !std::isfinite(value) || std::fabs(value) >= sentinel;
}

// A cell that plots draw: filled, not masked and a finite number. Infinite
// and undefined values count as empty cells.
inline bool usable(const AbstractDataColumn &column, int row)
{
    return column.isFilledNotMasked(row) && !isNonFinite(column, column.getDataValue(row));
}

// Reads the cells that plots draw (as usable() tells them) with one read of
// each value and no virtual call. Valid while the column is neither resized
// nor written.
class CellReader
{
public:
    explicit CellReader(const AbstractDataColumn &column)
        : cells(column),
          sentinel(column.getDataType() == MP::FloatType ? double(AbstractDataColumn::FloatSentinel)
                                                         : AbstractDataColumn::DoubleSentinel)
    {
    }
    // False for an empty, masked or non-finite cell.
    bool read(int row, double &value) const
    {
        if (!cells.isFilledNotMasked(row))
            return false;
        value = cells.getDataValue(row);
        return std::isfinite(value) && std::fabs(value) < sentinel;
    }

private:
    DataColumnRowReader cells;
    double sentinel;
};

} // namespace PlotCells
