#pragma once

#include "data/columns/TypedDataColumn.h"

struct FloatColumnTraits : NumericColumnTraits<float, MP::FloatType, 0xF0000003u> {
    static float fromDouble(double x)
    {
        const float value = float(x);
        // As the double column's test: 0 exactly for a finite value.
        return value - value == 0.0f ? value : AbstractDataColumn::FloatSentinel;
    }
    static float rawFromDouble(double x) { return float(x); }
};

// A column of 32-bit floats: 4 bytes a value beside its 2-byte fill word.
class FloatDataColumn final : public TypedDataColumn<FloatDataColumn, FloatColumnTraits>
{
public:
    using TypedDataColumn::TypedDataColumn;
};

extern template class TypedDataColumn<FloatDataColumn, FloatColumnTraits>;
