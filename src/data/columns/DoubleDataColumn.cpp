/*
 * Compiles the double column's template body here once, which the header's extern template
 * declaration relies on.
 */
#include "data/columns/DoubleDataColumn.h"

template class TypedDataColumn<DoubleDataColumn, DoubleColumnTraits>;
