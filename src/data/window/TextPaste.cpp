/*
 * Turns tab-separated text into typed columns and puts them into the window from the selection's
 * first column on. Both window entry points lead to pasteText, which has ParseTextTable build a
 * PasteBlock and then hands that block to pasteBlockToWindow. Parsing first makes the line ends
 * uniform, then measures the table, then fills temporary columns. It only asks the window which
 * columns hold text, so a parse that fails leaves the window's data alone. The bool results are
 * true on failure.
 */
#include "data/window/TextPaste.h"

#include "core/Accessors.h"
#include "core/AutoType.h"
#include "core/NumberSettings.h"
#include "core/TextHelpers.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"

#include <algorithm>
#include <new>

namespace
{

// One temporary column and what has been decided about it.
struct ParsedColumn {
    DataColumnPtr column;
    // Set by the first non-empty cell, whose type and format then hold for the rest of the column.
    // A column without such a cell stays float.
    bool decided = false;
    MP::DataTypes type = MP::FloatType;
    NumberFormat format;
};

} // namespace

void PrepareTextTable(QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    // Pairs go first; a CR left after that stands alone and ends a line too.
    normalizeEOL(text).replace(ns.crChar, ns.lfChar);
    // Runs after the replacement, so a text that ended in a lone CR is already seen as ending its
    // last line.
    checkFinalEOL(text);
}

// Lines are counted at their end mark, so characters after the last mark count for nothing and the
// text must be prepared first. The widest line sets the columns: a line with one tab followed by a
// line with none gives 2 lines and 2 columns.
TextTableShape MeasureTextTable(const QString &text, QChar tab, QChar lineEnd)
{
    TextTableShape shape;
    int tabs = 0;
    for (const QChar c : text) {
        if (c == tab) {
            ++tabs;
        } else if (c == lineEnd) {
            ++shape.lines;
            shape.columns = std::max(shape.columns, tabs + 1);
            tabs = 0;
        }
    }
    return shape;
}

// The block receives its columns only when the result is Parsed; on other results it has a row
// count but no columns. Columns beyond the limit are dropped, and cells missing from short lines
// stay empty. isTextColumn is asked with the column number within the text and may be left unset.
TextTableResult ParseTextTable(QString text, bool titles, int maxColumns,
                               const std::function<bool(int)> &isTextColumn, PasteBlock &block)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QChar tab = ns.tabChar;
    const QChar lf = ns.lfChar;
    PrepareTextTable(text);
    const TextTableShape shape = MeasureTextTable(text, tab, lf);
    // The title line is no data row: 3 lines with titles make 2 rows. The lower bound of 0 covers
    // a text without lines.
    const int rows = std::max(shape.lines - (titles ? 1 : 0), 0);
    const int kept = std::clamp(std::min(shape.columns, maxColumns), 0, int(DataWindow::MaxColumns));

    block = PasteBlock();
    block.source = PasteBlock::FromText;
    block.titles = titles;
    block.rows = rows;
    if (rows > DataWindow::MaxRows)
        return TextTableResult::TooManyRows;

    QVector<ParsedColumn> parsed(kept);
    try {
        for (ParsedColumn &p : parsed) {
            p.column.reset(createDataColumn(MP::FloatType, rows));
            // A column shorter than asked for is treated as a lack of memory, since the rows below
            // are written without another check.
            if (p.column.isNull() || p.column->getColumnSize() != rows)
                return TextTableResult::OutOfMemory;
        }

        // Every line ends with lf, so the scans below stop inside the text.
        const QChar *p = text.constData();
        const QChar *const end = p + text.size();
        if (titles) {
            for (int k = 0;; ++k) {
                const QChar *start = p;
                while (*p != tab && *p != lf)
                    ++p;
                // Titles past the kept columns are still scanned, so that p ends up at the first
                // data line.
                if (k < kept)
                    parsed[k].column->getColumnInfo().setColumnName(QString(start, int(p - start)));
                if (*p++ == lf)
                    break;
            }
        }

        // One buffer for every token: only its characters are copied.
        QString token;
        int row = 0;
        int k = 0;
        while (p < end) {
            const QChar *start = p;
            while (*p != tab && *p != lf)
                ++p;
            if (row < rows && k < kept) {
                token.setUnicode(start, int(p - start));
                // An empty cell gets no fill bit and does not settle the column's type, so leading
                // blanks do not matter.
                if (!isEmptyCell(token, ns)) {
                    ParsedColumn &target = parsed[k];
                    if (!target.decided) {
                        int format = 0;
                        bool relative = false;
                        MP::DataTypes type = AutoTypeString(token, format, relative);
                        // A text column in the window overrides the guess, so a token such as 12
                        // is kept as characters.
                        if (isTextColumn && isTextColumn(k))
                            type = MP::TextType;
                        if (DataWindow::changeDataColumnType(target.column, type))
                            return TextTableResult::OutOfMemory;
                        ColumnInfo &info = target.column->getColumnInfo();
                        // The number from AutoTypeString is a time format when relative is set and
                        // a date format otherwise, so the flag must be set to match.
                        if (type == MP::DateTimeType && relative) {
                            info.setTimeFormat(short(format));
                            info.setFlagBit(NumberFormat::RelativeTime);
                        } else if (type == MP::DateTimeType) {
                            info.setDateFormat(short(format));
                            info.clearFlagBit(NumberFormat::RelativeTime);
                        }
                        target.decided = true;
                        target.type = type;
                        // Copied after the format and flag are set, because this copy is what
                        // later cells are read with.
                        target.format = info.getNumberFormat();
                    }
                    AbstractDataColumn &column = *target.column;
                    if (target.type == MP::TextType)
                        column.setStringValue(row, QString(start, int(p - start)));
                    else
                        column.setDataValue(row, MPStringToDouble(token, target.format, target.type));
                    column.setFillBit(row);
                }
            }
            // A tab moves one column right even past the kept ones; only a line end starts a new
            // row, so rows stay aligned whatever the width of a line.
            if (*p == tab) {
                ++k;
            } else {
                ++row;
                k = 0;
            }
            ++p;
        }
    } catch (const std::bad_alloc &) {
        return TextTableResult::OutOfMemory;
    }

    block.columns.reserve(kept);
    for (const ParsedColumn &p : parsed)
        block.columns.append(p.column);
    return TextTableResult::Parsed;
}

// ---------------------------------------------------------------- window

bool DataWindow::textPasteToWindow(QString text, bool titles, bool selectPasted)
{
    return pasteText(text, titles, selectPasted, -1);
}

bool DataWindow::doLoadTextData(const QString &text, bool titles)
{
    return textPasteToWindow(text, titles, false);
}

// Text column k belongs to window column first + k, so a selection starting at column 3 leaves
// MaxColumns - 3 columns of room. The index is checked before the type is asked, since the text
// may reach past the window's present last column.
bool DataWindow::pasteText(const QString &text, bool titles, bool selectPasted, int macroId)
{
    const int first = boundedSelection().startColumn;
    PasteBlock block;
    const TextTableResult result = ParseTextTable(
        text, titles, MaxColumns - first,
        [this, first](int k) { return checkColumnIndex(first + k) && isColumnTextType(first + k); }, block);
    if (result != TextTableResult::Parsed) {
        showError(result == TextTableResult::TooManyRows ? ErrorStrings::Err1 : ErrorStrings::Err4);
        return true;
    }
    return pasteBlockToWindow(block, titles, selectPasted, macroId);
}
