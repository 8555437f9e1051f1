#pragma once

#include <QString>
#include <QVector>
#include <Qt>

class QTextCursor;
class QTextTable;
class QTextCharFormat;

// A grid of strings: with rowMajor set the outer index is the row, otherwise
// the column. Every inner vector has the length of the first.
using TextGrid = QVector<QVector<QString>>;

// Inserts the grid as a table at the cursor; null when the grid is empty.
// Columns past the end of columnAlignments take its last entry (centred when
// it is empty); a column whose htmlColumns entry is true holds HTML.
QTextTable *generateTextTable(QTextCursor &cursor, const TextGrid &grid, bool rowMajor,
                              QVector<Qt::Alignment> columnAlignments, Qt::Alignment tableAlignment,
                              double border, double cellPadding, QVector<bool> htmlColumns);
void insertAlignedText(QTextTable *table, QTextCharFormat &format, int row, int column, QString text,
                       Qt::Alignment alignment, bool html);
// Changes the horizontal alignment of a cell's first block, keeping its vertical one.
void modifyTextAlignment(QTextTable *table, int row, int column, Qt::Alignment alignment);
void modifyTextFormat(QTextTable *table, QTextCharFormat &format, int row, int column);
// Tab-separated lines, each ended by LF.
QString outputTableAsText(const TextGrid &grid, bool rowMajor);
