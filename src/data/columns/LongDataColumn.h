#pragma once

#include "data/columns/TypedDataColumn.h"

struct LongColumnTraits : NumericColumnTraits<int, MP::IntegerType, 0xF0000005u> {
    // Truncated toward zero; what does not fit in 32 bits becomes the smallest integer.
    static int fromDouble(double x) { return x > -2147483649.0 && x < 2147483648.0 ? int(x) : INT_MIN; }
    static int rawFromDouble(double x) { return fromDouble(x); }
};

// A column of signed 32-bit integers.
class LongDataColumn final : public TypedDataColumn<LongDataColumn, LongColumnTraits>
{
public:
    using TypedDataColumn::TypedDataColumn;
};

extern template class TypedDataColumn<LongDataColumn, LongColumnTraits>;
