#pragma once

#include <QItemSelection>
#include <QModelIndex>

// The grid's selection and current index, saved while its panes are rebuilt.
class DataTableSelection
{
public:
    DataTableSelection() = default;
    DataTableSelection(const DataTableSelection &) = default;
    DataTableSelection &operator=(const DataTableSelection &) = default;
    virtual ~DataTableSelection() = default;

    bool hasSelection = false;
    QModelIndex currentIndex;
    QItemSelection selection;
};
