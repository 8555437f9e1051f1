/*
 * Compiles the integer column's template body here once, for the header's extern template
 * declaration.
 */
#include "data/columns/LongDataColumn.h"

template class TypedDataColumn<LongDataColumn, LongColumnTraits>;
