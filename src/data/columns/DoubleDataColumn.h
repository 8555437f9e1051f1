/*
 * Binds the shared column body to doubles, whose traits put a sentinel in place of non-finite
 * values on ordinary writes.
 */
#pragma once

#include "data/columns/TypedDataColumn.h"

struct DoubleColumnTraits : DoubleValueTraits<MP::DoubleType, 0xF0000004u> {
};

// A column of 64-bit doubles.
class DoubleDataColumn final : public TypedDataColumn<DoubleDataColumn, DoubleColumnTraits>
{
public:
    using TypedDataColumn::TypedDataColumn;
};

extern template class TypedDataColumn<DoubleDataColumn, DoubleColumnTraits>;
