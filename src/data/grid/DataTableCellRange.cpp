/*
 * Reduces a Qt selection to its first rectangle; any further rectangles are left out.
 */
#include "data/grid/DataTableCellRange.h"

#include <QItemSelection>

DataTableCellRange::DataTableCellRange(const QItemSelection &selection)
{
    if (selection.isEmpty())
        return;
    const QItemSelectionRange &first = selection.first();
    setRange(first.top(), first.left(), first.bottom(), first.right());
}
