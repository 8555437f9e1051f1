/*
 * Lays a grid of strings out either as a Qt text table inside a document or as plain delimited
 * text. Both outputs go through the same shape and cell lookups, so row-major and column-major
 * grids are treated alike and the rest of the code thinks only in table rows and columns. The
 * table is inserted at the caller's cursor first and then filled cell by cell, with empty texts
 * skipped. The functions that change a single cell check its position first and do nothing for a
 * null table or a cell outside it.
 */
#include "core/TextTables.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"

#include <QBrush>
#include <QTextCursor>
#include <QTextTable>

namespace
{

// Rows and columns of a grid as a table sees them; 0 x 0 for an empty grid.
struct GridShape {
    int rows = 0;
    int columns = 0;
};

GridShape shapeOf(const TextGrid &grid, bool rowMajor)
{
    // Only the first inner vector is measured, so a grid whose first entry is empty counts as
    // empty even if later ones hold text.
    if (grid.isEmpty() || grid.constFirst().isEmpty())
        return {};
    const int outer = grid.size();
    const int inner = grid.constFirst().size();
    // Three inner vectors of two strings give 3 x 2 when row-major and 2 x 3 otherwise.
    return rowMajor ? GridShape{outer, inner} : GridShape{inner, outer};
}

// Cell (row, column) of the grid; empty where a ragged grid has no entry.
QString cellText(const TextGrid &grid, bool rowMajor, int row, int column)
{
    const int outer = rowMajor ? row : column;
    const int inner = rowMajor ? column : row;
    if (outer >= grid.size() || inner >= grid.at(outer).size())
        return QString();
    return grid.at(outer).at(inner);
}

bool isCellInside(const QTextTable *table, int row, int column)
{
    return table != nullptr && row >= 0 && column >= 0 && row < table->rows() && column < table->columns();
}

// The first block of a cell, selected from its start to its end; a
// block-under-cursor selection would reach into the previous cell.
QTextCursor selectFirstBlock(QTextTable *table, int row, int column)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

QTextTable *generateTextTable(QTextCursor &cursor, const TextGrid &grid, bool rowMajor,
                              QVector<Qt::Alignment> columnAlignments, Qt::Alignment tableAlignment,
                              double border, double cellPadding, QVector<bool> htmlColumns)
{
    const GridShape shape = shapeOf(grid, rowMajor);
    if (shape.rows == 0)
        return nullptr;
    // Taken before the insertion, which moves the cursor into the new table, so the cells get the
    // format of the text around it.
    QTextCharFormat charFormat = cursor.charFormat();

    QTextTableFormat tableFormat;
    tableFormat.setBorder(border);
    tableFormat.setAlignment(tableAlignment);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    tableFormat.setCellPadding(cellPadding);
    QTextTable *table = cursor.insertTable(shape.rows, shape.columns, tableFormat);

    for (int r = 0; r < shape.rows; ++r) {
        // Reset for each row, then carried from column to column: with two alignments and four
        // columns, the third and fourth reuse the second.
        Qt::Alignment alignment = Qt::AlignHCenter;
        for (int c = 0; c < shape.columns; ++c) {
            if (c < columnAlignments.size())
                alignment = columnAlignments.at(c);
            const bool html = c < htmlColumns.size() && htmlColumns.at(c);
            const QString text = cellText(grid, rowMajor, r, c);
            if (!text.isEmpty())
                insertAlignedText(table, charFormat, r, c, text, alignment, html);
        }
    }
    return table;
}

void insertAlignedText(QTextTable *table, QTextCharFormat &format, int row, int column, QString text,
                       Qt::Alignment alignment, bool html)
{
    if (!isCellInside(table, row, column))
        return;
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat blockFormat = cursor.blockFormat();
    // Vertical flags passed by the caller are dropped in favour of the baseline.
    blockFormat.setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignBaseline);
    cursor.setBlockFormat(blockFormat);
    cursor.setCharFormat(format);
    if (html)
        cursor.insertHtml(text);
    else
        cursor.insertText(text, format);
}

void modifyTextAlignment(QTextTable *table, int row, int column, Qt::Alignment alignment)
{
    if (!isCellInside(table, row, column))
        return;
    QTextCursor cursor = selectFirstBlock(table, row, column);
    QTextBlockFormat blockFormat = cursor.blockFormat();
    blockFormat.setAlignment((alignment & Qt::AlignHorizontal_Mask) |
                             (blockFormat.alignment() & Qt::AlignVertical_Mask));
    cursor.setBlockFormat(blockFormat);
}

// Replaces the character format of the cell's first block rather than merging into it; later
// blocks keep theirs.
void modifyTextFormat(QTextTable *table, QTextCharFormat &format, int row, int column)
{
    if (!isCellInside(table, row, column))
        return;
    QTextCursor cursor = selectFirstBlock(table, row, column);
    cursor.setCharFormat(format);
}

QString outputTableAsText(const TextGrid &grid, bool rowMajor)
{
    const GridShape shape = shapeOf(grid, rowMajor);
    const NumberSettings &settings = GetConstNumberSettings();
    QString text;
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            text += cellText(grid, rowMajor, r, c);
            // The separator goes between cells, not after the last one. An empty cell still takes
            // its place, so columns stay lined up.
            if (c + 1 < shape.columns)
                text += settings.tabChar;
        }
        text += settings.lfChar;
    }
    return text;
}
