#pragma once

// Typed access to a column's value array for the block loops of the content
// commands: one switch per column, none per cell.
#include "data/columns/DoubleDataColumn.h"
#include "data/columns/FloatDataColumn.h"
#include "data/columns/LongDataColumn.h"
#include "data/columns/TextDataColumn.h"
#include "data/columns/TimeDataColumn.h"

namespace ContentTypes
{
// Calls f(values, store) with the column's writable numbers and the conversion
// setDataValue applies (the type's sentinel for what is not a finite number).
// A text column calls nothing and answers false.
template <typename F> bool withNumbers(AbstractDataColumn &column, F &&f)
{
    switch (column.getDataType()) {
    case MP::FloatType:
        f(static_cast<float *>(column.getDataPtr()), &FloatColumnTraits::fromDouble);
        return true;
    case MP::IntegerType:
        f(static_cast<int *>(column.getDataPtr()), &LongColumnTraits::fromDouble);
        return true;
    case MP::DoubleType:
        f(static_cast<double *>(column.getDataPtr()), &DoubleColumnTraits::fromDouble);
        return true;
    case MP::DateTimeType:
        f(static_cast<double *>(column.getDataPtr()), &TimeColumnTraits::fromDouble);
        return true;
    default:
        return false;
    }
}

// Calls f(values) with the column's read-only numbers; false for text.
template <typename F> bool withConstNumbers(const AbstractDataColumn &column, F &&f)
{
    switch (column.getDataType()) {
    case MP::FloatType:
        f(static_cast<const float *>(column.getDataPtr()));
        return true;
    case MP::IntegerType:
        f(static_cast<const int *>(column.getDataPtr()));
        return true;
    case MP::DoubleType:
    case MP::DateTimeType:
        f(static_cast<const double *>(column.getDataPtr()));
        return true;
    default:
        return false;
    }
}

// Calls f(target, source) with the writable values of target and the values
// of source, which must hold the same type, texts included.
template <typename F> void withSameValues(AbstractDataColumn &target, const AbstractDataColumn &source, F &&f)
{
    switch (target.getDataType()) {
    case MP::FloatType:
        f(static_cast<float *>(target.getDataPtr()), static_cast<const float *>(source.getDataPtr()));
        break;
    case MP::IntegerType:
        f(static_cast<int *>(target.getDataPtr()), static_cast<const int *>(source.getDataPtr()));
        break;
    case MP::TextType:
        f(static_cast<QString *>(target.getDataPtr()), static_cast<const QString *>(source.getDataPtr()));
        break;
    default:
        f(static_cast<double *>(target.getDataPtr()), static_cast<const double *>(source.getDataPtr()));
        break;
    }
}
} // namespace ContentTypes
