#pragma once

#include "TableTestSupport.h"
#include "shell/MPApplication.h"
#include "richtext/TableCellView.h"
#include "richtext/TableEditor.h"

#include <QMessageBox>
#include <QStringList>
#include <QTableWidget>
#include <QtTest>

// Editors on fixture tables, opened without blocking, with every message
// box answered and its text kept.
namespace TableEditorSupport {

// Answers message boxes with the given button and keeps their texts.
struct Messages {
    QStringList texts;
    explicit Messages(int answer = QMessageBox::Ok)
    {
        MPApplication::setMessageBoxHook([this, answer](QMessageBox &box) {
            texts.append(box.text());
            return answer;
        });
    }
    ~Messages() { MPApplication::setMessageBoxHook(nullptr); }
    Messages(const Messages &) = delete;
    Messages &operator=(const Messages &) = delete;
};

// Distinct colours, with the basic ones where the program has them.
inline QVector<QColor> colors()
{
    QVector<QColor> table;
    for (int i = 0; i < 72; ++i)
        table.append(QColor::fromHsv((i * 37) % 360, 90 + i, 120 + i));
    table[0] = Qt::white;
    table[1] = Qt::blue;
    table[2] = Qt::red;
    table[4] = Qt::green;
    table[7] = Qt::black;
    return table;
}

inline MPTableCellStyle styleWith(int alignment, int hLine, int vLine, int pattern, int background, int textStyle = 0,
                                  int size = 12, int color = 7)
{
    MPTableCellStyle s = TableTestSupport::style(hLine, vLine, pattern, background);
    s.textAlignment = alignment;
    s.textStyle = textStyle;
    s.textSize = size;
    s.textColor = color;
    return s;
}

// A 3 x 5 table whose cells differ in text and every style field.
inline MPTable styledTable()
{
    MPTable t;
    t.setTableSize(3, 5, true);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            MPTableCellStyle s = styleWith(1 + (r + c) % 3, 2 + (r + c) % 7, 2 + (r * 2 + c) % 7, 1 + (r + c) % 7,
                                           8 + r * 5 + c, (r * 5 + c) % 32, 9 + r + c, 8 + (r * 5 + c) % 60);
            s.hLineColor = 10 + c;
            s.vLineColor = 20 + r;
            t.setCell(r, c, s, r == 1 && c == 2 ? QString() : QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    t.setFrameStyle(MPTableFrameStyle(5, 2));
    MPTableOptions options;
    options.minRowSize = 15;
    options.minColumnSize = 40;
    options.packColumns = true;
    options.fixedRowSize = true;
    t.setTableOptions(options);
    t.setFlags(1);
    return t;
}

inline QTableWidgetItem *item(TableEditor &editor, int row, int column)
{
    return editor.grid()->item(row, column);
}

inline QString text(TableEditor &editor, int row, int column)
{
    QTableWidgetItem *i = item(editor, row, column);
    return i ? i->text() : QStringLiteral("<no item>");
}

inline void select(TableEditor &editor, int top, int left, int bottom, int right)
{
    QTableWidget *grid = editor.grid();
    grid->clearSelection();
    grid->setCurrentCell(top, left, QItemSelectionModel::NoUpdate);
    grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

// A table of rows x columns cells holding "r,c" in the default cell style.
inline MPTable numbered(int rows, int columns)
{
    MPTable t;
    t.setTableSize(rows, columns, true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t.setCell(r, c, MPTableCellStyle(), QStringLiteral("%1,%2").arg(r).arg(c));
    return t;
}

} // namespace TableEditorSupport
