#pragma once

#include "LabelTestFonts.h"
#include "richtext/MPTable.h"

// Tables for the layout, drawing and form tests, in a font loaded by path.
namespace TableTestSupport {

inline QString family()
{
    static QString sans;
    if (sans.isEmpty()) {
        QString mono;
        LabelTestFonts::load(sans, mono);
    }
    return sans;
}

inline MPTableCellStyle style(int hLine = 3, int vLine = 3, int pattern = 2, int color = 7)
{
    MPTableCellStyle s;
    s.textFont = family();
    s.hLineStyle = hLine;
    s.vLineStyle = vLine;
    s.backgroundPattern = pattern;
    s.backgroundColor = color;
    return s;
}

// rows x columns cells of one style, texts row by row (missing ones empty).
inline MPTable table(int rows, int columns, const QStringList &texts, const MPTableCellStyle &cellStyle = style())
{
    MPTable t;
    t.setTableSize(rows, columns, true);
    for (int i = 0; i < rows * columns; ++i)
        t.setCell(i / columns, i % columns, cellStyle, texts.value(i));
    return t;
}

inline TableLabelOptions labelOptions() { return TableLabelOptions(0.44, 0.44, 0.7, QString()); }

} // namespace TableTestSupport
