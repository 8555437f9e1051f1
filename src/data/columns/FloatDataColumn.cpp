/*
 * Compiles the float column's template body here once, for the header's extern template
 * declaration.
 */
#include "data/columns/FloatDataColumn.h"

template class TypedDataColumn<FloatDataColumn, FloatColumnTraits>;
