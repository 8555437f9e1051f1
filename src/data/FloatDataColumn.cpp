/*
 * Compiles the shared column template's members for float values here.
 */
#include "data/FloatDataColumn.h"

template class TypedDataColumn<FloatDataColumn, FloatColumnTraits>;
