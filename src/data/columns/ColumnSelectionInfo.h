#pragma once

#include "data/columns/AbstractDataColumn.h"

#include <QString>

// One column as column-picker dialogs list it: name, index and whether it is chosen.
class ColumnSelectionInfo
{
public:
    ColumnSelectionInfo() = default;
    ColumnSelectionInfo(const DataColumnPtr &column, int index, bool selected);
    ColumnSelectionInfo(const ColumnSelectionInfo &) = default;
    ColumnSelectionInfo &operator=(const ColumnSelectionInfo &) = default;
    virtual ~ColumnSelectionInfo() = default;

    // A null column gives an empty name.
    void fillInfo(const DataColumnPtr &column, int index, bool selected);

    const QString &getName() const { return name; }
    int getIndex() const { return index; }
    bool isSelected() const { return selected; }
    void setName(const QString &text) { name = text; }
    void setIndex(int value) { index = value; }
    void setSelected(bool on) { selected = on; }

private:
    QString name;
    int index = 0;
    bool selected = false;
};
