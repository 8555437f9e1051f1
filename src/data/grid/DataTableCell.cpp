/*
 * Turns Qt model indexes into cell addresses; an invalid index never stores its -1 values.
 */
#include "data/grid/DataTableCell.h"

#include <QModelIndex>

DataTableCell::DataTableCell(const QModelIndex &index) : row(0), column(0)
{
    setRowColumn(index);
}

void DataTableCell::setRowColumn(const QModelIndex &index)
{
    if (index.isValid())
        setRowColumn(index.row(), index.column());
}
