#pragma once

#include "data/window/DataWindow.h"

#include <QString>
#include <QStringList>

// Cells written and read as short texts: "" empty, "2.5" a value, "2.5m" a
// masked value, "m" a masked empty cell; in a text column the text itself.
namespace ContentCells
{
inline void write(DataWindow &w, int column, int firstRow, const QStringList &cells)
{
    DataWindowNoUndo off(&w);
    const DataColumnPtr c = w.getColumn(column);
    for (int i = 0; i < cells.size(); ++i) {
        const int row = firstRow + i;
        QString cell = cells[i];
        const bool masked = cell.endsWith('m');
        if (masked)
            cell.chop(1);
        c->setFillValue(row, 0);
        if (!cell.isEmpty()) {
            if (c->getDataType() == MP::TextType)
                SetValueAndMask(c, row, cell);
            else
                SetValueAndMask(c, row, cell.toDouble());
        }
        if (masked)
            c->setMaskBit(row);
    }
}

inline QString cell(const DataWindow &w, int row, int column)
{
    const DataColumnPtr c = w.getColumn(column);
    QString text;
    if (c->isFilled(row))
        text = c->getDataType() == MP::TextType ? c->getStringValue(row) : QString::number(c->getDataValue(row), 'g', 15);
    if (c->isMasked(row))
        text += 'm';
    return text;
}

inline QStringList read(const DataWindow &w, int column, int firstRow, int count)
{
    QStringList cells;
    for (int r = firstRow; r < firstRow + count; ++r)
        cells.append(cell(w, r, column));
    return cells;
}
} // namespace ContentCells
