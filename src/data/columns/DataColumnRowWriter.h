#pragma once

#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"

// Per-row writes for loops over a column of any type, taken from the shared
// interface as DataColumnRowReader reads: the arrays are detached and the
// type is read once, so a row costs a bounds check, a type test the loop
// predicts and the value's conversion, and no virtual call. The writes do
// what the column's own operations do, a row outside the column is dropped,
// and a text column takes no values (its fill words are still written).
// Valid while the column is neither resized nor copied: a copy made
// meanwhile would share the arrays being written.
class DataColumnRowWriter
{
public:
    explicit DataColumnRowWriter(AbstractDataColumn &column)
        : fill(column.getFillPtr()), values(column.getDataType() == MP::TextType ? nullptr : column.getDataPtr()),
          rows(column.getColumnSize()), kind(ColumnRows::kindOf(column.getDataType()))
    {
    }

    int getColumnSize() const { return rows; }
    bool isRow(int row) const { return row >= 0 && row < rows; }
    void setFillValue(int row, short word)
    {
        if (isRow(row))
            fill[row] = word;
    }
    // As SetValueAndMask: filled and not masked, then the value.
    void setValueAndMask(int row, double value)
    {
        if (!isRow(row))
            return;
        fill[row] = short((fill[row] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
        store<false>(row, value);
    }
    // As the column's setRawDataValue: no sentinel in place of a value that
    // is not finite.
    void setRawDataValue(int row, double value)
    {
        if (isRow(row))
            store<true>(row, value);
    }

private:
    // Date columns hold doubles converted as a double column's.
    template <bool Raw> void store(int row, double value)
    {
        if (Q_LIKELY(kind == ColumnRows::DoubleValues))
            static_cast<double *>(values)[row] =
                Raw ? DoubleColumnTraits::rawFromDouble(value) : DoubleColumnTraits::fromDouble(value);
        else if (kind == ColumnRows::FloatValues)
            static_cast<float *>(values)[row] =
                Raw ? FloatColumnTraits::rawFromDouble(value) : FloatColumnTraits::fromDouble(value);
        else if (kind == ColumnRows::IntegerValues)
            static_cast<int *>(values)[row] =
                Raw ? LongColumnTraits::rawFromDouble(value) : LongColumnTraits::fromDouble(value);
    }

    short *fill;
    void *values;
    int rows;
    ColumnRows::Kind kind;
};
