/*
 * Compiles the shared column template's members for the long column here.
 */
#include "data/LongDataColumn.h"

template class TypedDataColumn<LongDataColumn, LongColumnTraits>;
