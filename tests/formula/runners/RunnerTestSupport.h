#pragma once

#include "../calculator/CalcTestSupport.h"

#include "shell/MPApplication.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"

#include <QStringList>

// A data window registered with the application, so that the runners find
// it by id, filled column by column from texts such as "1 2 _ 4" ("_" an
// empty cell). The selection block (rows 0 to selectedRows - 1 of every
// column) is what the formulas run over.
inline DataWindow *makeWindow(const QStringList &columns, int columnCount = 4, int selectedRows = 4)
{
    DataWindow *window = MPApplication::instance()->createNewDataWindow(columnCount, 10, false, false);
    for (int c = 0; c < columns.size(); ++c) {
        window->changeDataType(c, MP::DoubleType, false);
        const QStringList cells = columns.at(c).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int r = 0; r < cells.size(); ++r) {
            if (cells.at(r) == QLatin1String("_"))
                continue;
            window->getColumn(c)->setDataValue(r, cells.at(r).toDouble());
            window->getColumn(c)->setFillBit(r);
        }
    }
    window->setSelectionRangeCmd(DataTableCellRange(0, 0, selectedRows - 1, columnCount - 1), DataTableCell(0, 0),
                                 false);
    return window;
}

// The first rows of a column as text: values to 7 significant digits, "_"
// for an empty cell, "M" after a masked value.
inline QString columnText(const DataWindow *window, int column, int rows)
{
    QStringList out;
    if (column >= window->getColumnCount())
        return QStringLiteral("no column");
    const auto data = window->getColumn(column);
    for (int r = 0; r < rows; ++r) {
        if (!data->isFilled(r)) {
            out << QStringLiteral("_");
            continue;
        }
        QString value = QString::number(data->getDataValue(r), 'g', 7);
        if (data->isMasked(r))
            value += QLatin1Char('M');
        out << value;
    }
    return out.join(QLatin1Char(' '));
}

inline void closeWindow(DataWindow *window)
{
    if (window)
        window->closeWindow(MP::DiscardChanges);
}
