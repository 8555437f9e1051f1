/*
 * Compiles the date and time column's template body here once, for the header's extern template
 * declaration.
 */
#include "data/columns/TimeDataColumn.h"

template class TypedDataColumn<TimeDataColumn, TimeColumnTraits>;
