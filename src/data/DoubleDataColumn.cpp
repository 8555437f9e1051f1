/*
 * Compiles the shared column template's members for double values here.
 */
#include "data/DoubleDataColumn.h"

template class TypedDataColumn<DoubleDataColumn, DoubleColumnTraits>;
