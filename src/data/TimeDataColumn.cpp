/*
 * Compiles the shared column template's members for the time column here.
 */
#include "data/TimeDataColumn.h"

template class TypedDataColumn<TimeDataColumn, TimeColumnTraits>;
