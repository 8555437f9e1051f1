/*
 * Holds a table as one row-major vector of cells plus frame, options, flags and colours, and moves
 * that value between edits, style records and streams. Sizing sets the row count, the column count
 * and the vector length together, and the row * columns + column addressing elsewhere relies on
 * that match. Styles arrive by position through the table defaults, or as one attribute for the
 * whole grid through the text setters. Writing and reading share one field order, and the reader
 * swaps the grid in last.
 */
#include "richtext/MPTable.h"

#include "shell/MPApplication.h"
#include "core/DefaultColors.h"
#include "core/MPException.h"
#include "richtext/MPStyleRun.h"

#include <algorithm>

namespace {
QVector<QColor> applicationColors()
{
    // The cast also gives null when there is no application object at all; the built-in colour
    // values then fill the table.
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        return app->getDefaultColors();
    QVector<QColor> colors;
    SetDefaultColorValues(colors);
    return colors;
}

void checkRead(const QDataStream &stream) { checkLabelRecordRead(stream); }
} // namespace

MPTable::MPTable()
    : colorTable(applicationColors())
{
}

MPTable::MPTable(const MPTable &other) = default;

// Leaves out cellMetrics and laidOut, which go on describing this object's own last layout.
MPTable &MPTable::operator=(const MPTable &other)
{
    if (this != &other) {
        frameRect = other.frameRect;
        rows = other.rows;
        columns = other.columns;
        frameStyle = other.frameStyle;
        options = other.options;
        flags = other.flags;
        colorTable = other.colorTable;
        cells = other.cells;
    }
    return *this;
}

void MPTable::setTableSize(int rowCount, int columnCount, bool clearCells)
{
    rows = std::clamp(rowCount, 0, int(MaxRows));
    columns = std::clamp(columnCount, 0, int(MaxColumns));
    if (clearCells)
        cells.clear();
    // Without clearing, cells keep their place in the vector, not their row and column: going from
    // 2 to 3 columns, the cell at (1, 0), element 2, becomes (0, 2).
    cells.resize(rows * columns);
    frameRect = QRectF();
}

// Empties the grid, frame rectangle and flags; frame style, options and colour table stay.
void MPTable::clearTable()
{
    cells.clear();
    rows = 0;
    columns = 0;
    frameRect = QRectF();
    flags = 0;
}

void MPTable::setCell(int row, int column, const MPTableCellStyle &style, const QString &text)
{
    cells[row * columns + column] = MPTableCell(style, text);
}

// In a grid of 3 rows and 2 columns, (5, 7) becomes row 2, column 1 and gives 2 * 2 + 1 = 5.
// Without cells the result is 0, which is no valid element, so callers test for an empty vector
// first.
int MPTable::getCheckedIndex(int row, int column) const
{
    int c = std::min(column, int(columns) - 1);
    if (c < 0)
        c = 0;
    const int r = std::min(row, int(rows) - 1);
    int index = c + (r < 0 ? 0 : r * columns);
    index = std::min(index, cells.size() - 1);
    return index < 0 ? 0 : index;
}

MPTableCell MPTable::getCheckedCell(int row, int column) const
{
    if (cells.isEmpty())
        return MPTableCell();
    return cells.at(getCheckedIndex(row, column));
}

// An address outside the grid writes to the nearest edge cell instead of being ignored.
void MPTable::setCellText(int row, int column, const QString &text)
{
    if (!cells.isEmpty())
        cells[getCheckedIndex(row, column)].text = text;
}

// Replaces each cell's whole style but keeps its text. The frame style is taken even when the grid
// is not full and no cell can be styled.
void MPTable::applyTableDefaults(const MPTableDefaults &defaults)
{
    frameStyle = defaults.frameStyle;
    if (!hasFullGrid())
        return;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            MPTableCellStyle &style = cells[r * columns + c].style;
            if (r == 0)
                style = c == 0 ? defaults.topLeftCellStyle : defaults.firstRowStyle;
            else
                style = c == 0 ? defaults.firstColumnStyle : defaults.bodyCellStyle;
        }
    }
}

// Samples the four cells at the top left, so styles set on other cells are not represented. The
// clamped lookup covers small grids: with a single row, (1, 0) falls back to (0, 0), and a 1 by 1
// table gives the same style four times.
MPTableDefaults MPTable::getTableDefaults() const
{
    MPTableDefaults defaults;
    defaults.frameStyle = frameStyle;
    if (!cells.isEmpty()) {
        defaults.topLeftCellStyle = getCheckedCell(0, 0).style;
        defaults.firstRowStyle = getCheckedCell(0, 1).style;
        defaults.firstColumnStyle = getCheckedCell(1, 0).style;
        defaults.bodyCellStyle = getCheckedCell(1, 1).style;
    }
    return defaults;
}

void MPTable::applyTableStyleRecord(const MPTableStyleRec &record)
{
    options = record.options;
    applyTableDefaults(record.defaults);
}

MPTableStyleRec MPTable::getTableStyleRecord() const
{
    return MPTableStyleRec(getTableDefaults(), options);
}

namespace {
template <class Set>
void forEachGridCell(QVector<MPTableCell> &cells, int count, Set set)
{
    // The smaller count keeps the loop inside the vector if grid and cells disagree. Writing
    // through cells[i] detaches shared data, so copies of the table keep their old styles.
    const int n = std::min(count, cells.size());
    for (int i = 0; i < n; ++i)
        set(cells[i].style);
}
} // namespace

void MPTable::setTextFont(const QString &family)
{
    forEachGridCell(cells, rows * columns, [&](MPTableCellStyle &s) { s.textFont = family; });
}

void MPTable::setTextSize(int size)
{
    forEachGridCell(cells, rows * columns, [&](MPTableCellStyle &s) { s.textSize = size; });
}

void MPTable::setTextStyle(int style)
{
    forEachGridCell(cells, rows * columns, [&](MPTableCellStyle &s) { s.textStyle = style; });
}

void MPTable::setTextColor(int color)
{
    forEachGridCell(cells, rows * columns, [&](MPTableCellStyle &s) { s.textColor = color; });
}

void MPTable::setTextAlignment(int alignment)
{
    forEachGridCell(cells, rows * columns, [&](MPTableCellStyle &s) { s.textAlignment = alignment; });
}

// Families come in order of first appearance, each once; names differing only in case count as
// different.
QStringList MPTable::getFontList() const
{
    QStringList fonts;
    for (const MPTableCell &cell : cells) {
        if (!fonts.contains(cell.style.textFont))
            fonts.append(cell.style.textFont);
    }
    return fonts;
}

int MPTable::getFrameThickness() const
{
    switch (frameStyle.frameStyle) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
    case 6:
        return 3;
    default:
        return 0;
    }
}

// Zeroes the stored sizes only; texts and styles stay.
void MPTable::clearAllCellDimensions()
{
    const int n = std::min(int(rows * columns), cells.size());
    for (int i = 0; i < n; ++i) {
        cells[i].cellWidth = 0;
        cells[i].cellHeight = 0;
    }
}

bool MPTable::hasFullGrid() const
{
    return rows > 0 && columns > 0 && cells.size() == rows * columns;
}

// The order of fields here must match readFromStream. The colour table is not written, and the
// cell count must equal rows * columns for the reader to accept the record.
QDataStream &MPTable::writeToStream(QDataStream &stream, int version) const
{
    stream << StreamTag << StreamVersion << frameRect.x() << frameRect.y() << frameRect.width()
           << frameRect.height() << rows << columns;
    frameStyle.writeToStream(stream, version);
    options.writeToStream(stream, version);
    stream << qint16(flags) << qint32(cells.size());
    for (const MPTableCell &cell : cells)
        cell.writeToStream(stream, version);
    return stream;
}

QDataStream &MPTable::readFromStream(QDataStream &stream)
{
    const qint16 version = readLabelRecordHeader(stream, StreamTag, 1, StreamVersion);
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    stream >> x >> y >> width >> height;
    // Checked before use, since a failed read leaves zeros that would pass for a real rectangle.
    checkRead(stream);
    frameRect = QRectF(x, y, width, height);
    qint32 storedRows = 0, storedColumns = 0;
    stream >> storedRows >> storedColumns;
    checkRead(stream);
    // The layout and drawing address exactly rows * columns cells, so a grid
    // no table can have is damage, refused before anything is allocated.
    if (storedRows < 0 || storedRows > MaxRows || storedColumns < 0 || storedColumns > MaxColumns)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    // These two are read straight into the members, as the frame rectangle was, so a later throw
    // leaves them changed while the grid is still the old one.
    frameStyle.readFromStream(stream);
    options.readFromStream(stream);
    // Version 1 records carry no flags word; the table then keeps the flags it had.
    if (version >= 2) {
        qint16 storedFlags = 0;
        stream >> storedFlags;
        checkRead(stream);
        flags = quint16(storedFlags);
    }
    // Colours are not part of the record, so the table returns to the application's.
    colorTable = applicationColors();
    qint32 count = 0;
    stream >> count;
    checkRead(stream);
    // The limits above keep the product at 64 * 16 = 1024 or less, so it cannot overflow and
    // bounds the allocation below.
    if (count != storedRows * storedColumns)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    QVector<MPTableCell> read(count);
    for (MPTableCell &cell : read)
        cell.readFromStream(stream);
    // The grid is replaced whole, so its counts always match its cells.
    rows = storedRows;
    columns = storedColumns;
    cells = read;
    return stream;
}
