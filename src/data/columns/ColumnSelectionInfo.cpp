/*
 * Fills a column-picker entry from a column, the constructor going through fillInfo so that both
 * accept a null column.
 */
#include "data/columns/ColumnSelectionInfo.h"

ColumnSelectionInfo::ColumnSelectionInfo(const DataColumnPtr &column, int index, bool selected)
{
    fillInfo(column, index, selected);
}

void ColumnSelectionInfo::fillInfo(const DataColumnPtr &column, int index, bool selected)
{
    name = column.isNull() ? QString() : column->getColumnName();
    this->index = index;
    this->selected = selected;
}
