/*
 * Snapshots a data window as plain values, so a test can take one before an operation and one
 * after and compare them. of() reads the window, and differenceFrom() returns a short text naming
 * the first mismatch; comparing that text with an empty string makes a failing test say what
 * differed. FullState holds a WindowState and adds the grid's sizes, checking the window part
 * first.
 */
#pragma once

#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"

#include <QDebug>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstring>

// Everything a data window holds that an undo must give back: counts, and for
// every column its type, header, fill words and values (compared bit for bit),
// plus the selection and current cell.
struct WindowState {
    int rows = 0;
    int columns = 0;
    QVector<int> types;
    QVector<ColumnInfo> headers;
    QVector<QVector<short>> fills;
    // Doubles are kept as raw bits: a NaN then matches itself, and 0.0 differs from -0.0, which ==
    // would judge the other way round.
    QVector<QVector<quint64>> values;
    QVector<QStringList> texts;
    DataTableCellRange selection;
    DataTableCell current;

    static WindowState of(const DataWindow &w)
    {
        WindowState s;
        s.rows = w.getRowCount();
        s.columns = w.getColumnCount();
        s.selection = w.getSelectionRange();
        s.current = w.getCurrentCell();
        for (int c = 0; c < s.columns; ++c) {
            const DataColumnPtr column = w.getColumn(c);
            s.types.append(column->getDataType());
            s.headers.append(column->getColumnInfo());
            s.fills.append(column->getFillSection(0, column->getColumnSize()));
            QVector<quint64> v;
            QStringList t;
            // Reads to the column's own size, which can be shorter than the window's row count.
            for (int r = 0; r < column->getColumnSize(); ++r) {
                if (column->getDataType() == MP::TextType) {
                    t.append(column->getStringValue(r));
                } else {
                    const double d = column->getDataValue(r);
                    quint64 bits;
                    std::memcpy(&bits, &d, sizeof bits);
                    v.append(bits);
                }
            }
            // Both lists are appended for each column, at least one of them empty, so index c
            // means the same column in values and texts.
            s.values.append(v);
            s.texts.append(t);
        }
        return s;
    }

    // The first difference, or an empty text when the states agree.
    QString differenceFrom(const WindowState &o) const
    {
        // The shape must match before the loop, which indexes the other state's lists by this
        // one's column count.
        if (rows != o.rows || columns != o.columns)
            return QString("shape %1x%2 vs %3x%4").arg(rows).arg(columns).arg(o.rows).arg(o.columns);
        for (int c = 0; c < columns; ++c) {
            if (types[c] != o.types[c])
                return QString("type of column %1").arg(c);
            if (headers[c] != o.headers[c])
                return QString("header of column %1 (%2 vs %3)")
                    .arg(c)
                    .arg(headers[c].getColumnName(), o.headers[c].getColumnName());
            if (fills[c] != o.fills[c])
                return QString("fill words of column %1").arg(c);
            if (values[c] != o.values[c] || texts[c] != o.texts[c])
                return QString("values of column %1").arg(c);
        }
        if (selection != o.selection || current != o.current)
            return QString("selection or current cell");
        return QString();
    }
};

// The window state plus the grid's column widths and row heights.
struct FullState {
    WindowState window;
    QVector<int> widths, heights;
    static FullState of(const DataWindow &w)
    {
        // Filled by position: widths and heights have the same type, so swapping the two calls
        // would still compile.
        return {WindowState::of(w), w.getDataTable()->getColumnSizes(), w.getDataTable()->getRowSizes()};
    }
    QString differenceFrom(const FullState &o) const
    {
        const QString d = window.differenceFrom(o.window);
        if (!d.isEmpty())
            return d;
        if (widths != o.widths)
            return QStringLiteral("column widths");
        if (heights != o.heights)
            return QStringLiteral("row heights");
        return QString();
    }
};
