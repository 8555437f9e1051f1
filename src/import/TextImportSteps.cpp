/*
 * Carries the state and the shared steps of one text import, from clearing the selection to
 * merging the result. A reader skips the leading lines, grows the window, lets the first filled
 * field of a position decide its column type, and stores cells by position and row. The values
 * land either in staging columns, which merge then lays into the window, or directly in the
 * window's own columns when it is filled in place. Growing sets the row and column limits that
 * merging and announcing rely on, so it must come first.
 */
#include "import/TextImportSteps.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/AutoType.h"
#include "core/DateTimeText.h"
#include "core/NumberText.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "import/TextFormatRecord.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>

TextImportSteps::TextImportSteps(QTextStream &stream, DataWindow *window, const DataTableCell &start, bool insert,
                                 const TextFormatRecord &record, bool &reportFailure)
    : stream(stream), window(window), start(start), insert(insert), record(record), reportFailure(reportFailure),
      numbers(GetNumberSettings())
{
    // The callback holds this object's address, so the object must stay where it is while the
    // reader can poll.
    reader.poll = [this](int pass, qint64 position) { return pollAbort(pass, position); };
}

bool TextImportSteps::pollAbort(int pass, qint64 bytes)
{
    // A cancel is final: once set, the check is not called again. Without a check the import
    // cannot be cancelled here.
    if (cancelled || !abortCheck)
        return cancelled;
    const qint64 size = std::max<qint64>(fileSize, 0);
    // Each of the two passes counts for the whole file size, so with 1000 bytes, pass 1 at byte
    // 250 reports 1250 of 2000. The maximum keeps the progress from going back when the reader
    // rewinds.
    progressDone = std::max(progressDone, std::min(pass, 1) * size + std::clamp<qint64>(bytes, 0, size));
    cancelled = abortCheck(progressDone, 2 * size);
    return cancelled;
}

void TextImportSteps::prepareWindow()
{
    // The selection is read and bounded first, because the build calls need it and the commands at
    // the end clear it.
    DataTableCellRange range = window->getSelectionRange();
    window->boundCellRange(range);
    window->buildClearCurrentCell(start, false, true);
    window->buildClearSelection(range);
    const int rows = window->getRowCount();
    const int columns = window->getColumnCount();
    window->buildDataRestored(0, 0, rows - 1, columns - 1);
    window->buildHeaderRestored(0, columns - 1);
    window->clearCurrentCellCmd();
    window->clearSelectionCmd();
}

bool TextImportSteps::skipLines(bool keepInNote)
{
    return skipLines(keepInNote, [this](QString &line) {
        if (!nextLine(reader, stream))
            return false;
        // Swapping hands the line over without a copy; the reader's own line then holds the
        // previous buffer until the next read.
        line.swap(reader.line);
        return true;
    });
}

bool TextImportSteps::skipLines(bool keepInNote, const std::function<bool(QString &line)> &next)
{
    QString &note = window->getPostedNoteText();
    if (keepInNote) {
        // A note that already has text is extended only on an insert. The choice is kept in a
        // member, since the limit can end the appending later.
        noteAppending = (note.isEmpty() || insert) && note.size() <= NoteLimit;
        if (noteAppending && !note.isEmpty() && record.linesSkipped > 0)
            note.append(QLatin1Char('\n'));
    }
    QString line;
    for (int i = 0; i < record.linesSkipped; ++i) {
        // The input ended within the skipped lines, so no data follows; lines already put in the
        // note stay there.
        if (!next(line))
            return false;
        if (keepInNote && noteAppending) {
            if (qint64(line.size()) + note.size() > NoteLimit) {
                // The first line that does not fit ends the appending for good, so a shorter line
                // after it cannot leave a gap in the note.
                noteAppending = false;
            } else {
                note.append(line);
                note.append(QLatin1Char('\n'));
            }
        }
    }
    return true;
}

void TextImportSteps::rewind()
{
    reader.rewind(stream);
}

bool TextImportSteps::canFillInPlace() const
{
    // Filling in place bypasses staging and merge, so it is allowed only where there is no undo to
    // record, nothing to shift and no filled cell to overwrite.
    if (!window->isNoUndo() || insert || start.row != 0 || start.column != 0)
        return false;
    for (int c = 0; c < window->getColumnCount(); ++c)
        if (!window->IsColumnEmpty(c))
            return false;
    return true;
}

bool TextImportSteps::growWindowInPlace(int dataRows, int columnCount, bool laterRows)
{
    if (!grow(dataRows, columnCount, laterRows))
        return false;
    // The window's real column count is one of the limits because grow also succeeds when not all
    // columns could be added.
    const int positions = std::min({columnCount, int(MaxPositions), std::max(0, lastColumn - start.column + 1),
                                    window->getColumnCount() - start.column});
    staging.clear();
    inPlace = true;
    for (int k = 0; k < positions; ++k) {
        // Staging points at the window's columns here, so the store methods write straight into
        // the window.
        staging.append(window->getColumn(start.column + k));
        staging.last()->getColumnInfo().setColumnName(DataWindow::BuildDefaultColumnName(start.column + k));
    }
    return true;
}

bool TextImportSteps::growWindow(int dataRows, int columnCount, const StagingSetup &setup)
{
    if (!grow(dataRows, columnCount))
        return false;
    const int positions = std::min({std::max(columnCount, 0), int(MaxPositions),
                                    std::max(0, lastColumn - start.column + 1)});
    staging.clear();
    staging.reserve(positions);
    bool made = true;
    for (int k = 0; k < positions; ++k) {
        NumberFormat format;
        const MP::DataTypes type = setup ? setup(k, format) : MP::FloatType;
        AbstractDataColumn *column = createDataColumn(type, format, dataRows);
        if (!column) {
            // The loop runs on with a null pointer in this position, so the later ones keep their
            // index. The false below tells the caller not to use the staging.
            made = false;
            staging.append(DataColumnPtr());
            continue;
        }
        column->getColumnInfo().setColumnName(DataWindow::BuildDefaultColumnName(start.column + k));
        staging.append(DataColumnPtr(column));
    }
    if (!made) {
        failed = true;
        return false;
    }
    return true;
}

bool TextImportSteps::addRowsInPlace()
{
    // A value of -1 means that no rows are owed. Resetting it makes a second call succeed without
    // adding rows again.
    const int windowRows = rowsBeforeLater;
    rowsBeforeLater = -1;
    return windowRows < 0 || addRows(windowRows);
}

bool TextImportSteps::addRows(int windowRows)
{
    if (rowsNeeded > windowRows && window->AddRows(rowsNeeded - windowRows) != 0) {
        // A refused row request clears the caller's report flag and sets rowLimitHit, by which
        // readTextData knows to restore the window after a failed insert.
        reportFailure = false;
        rowLimitHit = true;
        failed = true;
        return false;
    }
    return true;
}

bool TextImportSteps::grow(int dataRows, int columnCount, bool laterRows)
{
    if (columnCount <= 0)
        columnCount = 0;
    // The sum is made in 64 bits so that it cannot overflow. With no columns lastColumn is
    // start.column - 1, which makes the column ranges below empty.
    lastColumn = int(std::min<qint64>(qint64(start.column) + columnCount - 1, INT_MAX / 2));
    const int windowRows = window->getRowCount();
    const int probeLast = std::min(lastColumn, window->getColumnCount() - 1);
    int lastFilled = -1;
    if (probeLast >= start.column && windowRows > 0)
        lastFilled = window->FindLastFilledRow(start.row, windowRows - 1, start.column, probeLast, false);
    // Rows move down only on an insert that has filled cells at or below its start row, looked for
    // in the import's columns alone.
    const bool shifting = insert && lastFilled >= 0 && start.row <= lastFilled;
    // Inserting 3 rows at row 5 with row 9 the last filled needs 9 + 1 + 3 = 13 rows: old rows 5
    // to 9 end at 8 to 12. Without shifting, 5 + 3 = 8 are enough.
    const qint64 needed = shifting ? qint64(lastFilled) + 1 + dataRows : qint64(start.row) + dataRows;
    // Capping at one past the maximum keeps the value within int and still lets an oversized file
    // ask for more than MaxRows.
    rowsNeeded = int(std::min<qint64>(needed, qint64(DataWindow::MaxRows) + 1));
    if (laterRows)
        rowsBeforeLater = windowRows;
    else if (!addRows(windowRows))
        return false;
    // Taken before the columns are added, so merge can tell the import's new columns from those
    // the window had.
    firstAdded = window->getColumnCount();
    if (columnCount > 0 && lastColumn >= window->getColumnCount()) {
        // A failure here does not fail the import; it goes on with the columns the window has.
        if (window->AddColumns(lastColumn - window->getColumnCount() + 1) != 0)
            window->boundColumnIndex(lastColumn);
    }
    // The shift needs the new rows to exist already, so laterRows must not be combined with an
    // insert that shifts.
    if (shifting && dataRows > 0)
        window->buildShiftRowsDown(start.row, lastFilled, dataRows, start.column, lastColumn, true);
    return true;
}

// Lays a staging column into the window's rows at the import's first row,
// as a merge would copy it there. False when the column cannot be resized.
bool TextImportSteps::placeInWindowRows(AbstractDataColumn &column) const
{
    const int rows = window->getRowCount();
    const int staged = column.getColumnSize();
    // With 10 staged rows, 12 window rows and start row 4, kept is 8: staged rows 0 to 7 move to 4
    // to 11, and rows 0 to 3 are then erased.
    const int kept = std::min(staged, rows - start.row);
    if (kept <= 0 || column.setColumnSize(rows))
        return false;
    if (start.row > 0) {
        column.shiftColumnRange(0, kept - 1, start.row, false);
        column.eraseColumnRange(0, start.row - 1);
    }
    return true;
}

void TextImportSteps::merge()
{
    const int columns = window->getColumnCount();
    QVector<int> putAt;
    ColumnSnapshot putting;
    for (int k = 0; k < staging.size() && start.column + k < columns; ++k) {
        const DataColumnPtr &source = staging.at(k);
        const int column = start.column + k;
        // The merged type depends on both columns, so it may differ from the staged one; such a
        // column is converted below instead of moved.
        const MP::DataTypes merged = CheckDataPriority(source->getDataType(), window->getColumnDataType(column));
        const ColumnInfo &header = window->getColumn(column)->getColumnInfo();
        NumberFormat format = header.getNumberFormat();
        if (source->getDataType() == MP::DateTimeType) {
            // The staged date or time format is carried over in either case, but the relative flag
            // changes only when the merged column really holds dates or times.
            const NumberFormat &staged = source->getColumnInfo();
            if (staged.isRelativeTime()) {
                format.setTimeFormat(staged.getTimeFormat());
                if (merged == MP::DateTimeType)
                    format.setFlagBit(NumberFormat::RelativeTime);
            } else {
                format.setDateFormat(staged.getDateFormat());
                if (merged == MP::DateTimeType)
                    format.clearFlagBit(NumberFormat::RelativeTime);
            }
        }
        // The staging column itself goes into an empty column of a window
        // without undo, or into one this import added, whose undo only
        // takes it away again: the file's values are then never held twice,
        // and the column it replaces is neither converted nor copied.
        const bool moves = merged == source->getDataType() &&
                           (window->isNoUndo() || column >= firstAdded) &&
                           DataWindow::IsColumnEmpty(window->getColumn(column)) && placeInWindowRows(*source);
        // placeInWindowRows resizes and shifts the source, so it stands last in the condition and
        // runs only when every other test allows the move.
        if (moves) {
            // Starting from a copy of the window column's header keeps its other settings; only
            // the name and the number format are replaced.
            ColumnInfo info = header;
            if (record.readTitles)
                info.setColumnName(source->getColumnName());
            info.setNumberFormat(format);
            source->setColumnInfo(info);
            // Moved columns are collected and put into the window by one call after the loop,
            // which also runs when a later column fails.
            putAt.append(column);
            putting.append(source);
            continue;
        }
        // True means that the conversion failed. The loop stops, but columns already handled are
        // still put in and announced.
        if (window->changeDataType(column, merged, true)) {
            failed = true;
            break;
        }
        // A name or format the column already has makes no step: a wide
        // file would otherwise push thousands of steps that change nothing.
        const ColumnInfo &now = window->getColumn(column)->getColumnInfo();
        if (record.readTitles && source->getColumnName() != now.getColumnName())
            window->buildSetColumnName(column, source->getColumnName());
        if (format != window->getColumn(column)->getColumnInfo().getNumberFormat())
            window->buildSetColumnNumberFormat(column, format);
        window->buildReplaceColumnData(column, start.row, source);
    }
    window->buildPutColumns(putAt, putting);
    announce();
}

void TextImportSteps::announce()
{
    const int columns = window->getColumnCount();
    const int last = std::min(lastColumn, columns - 1);
    // The range starts at row 0 and ends at the last needed row, so it also covers rows that an
    // insert pushed down.
    if (last >= start.column && rowsNeeded > 0)
        window->buildDataModified(0, start.column, rowsNeeded - 1, last);
    if (record.readTitles && last >= start.column)
        window->buildHeaderModified(start.column, last);
    window->buildSetCurrentCell(start, true, true);
}

void TextImportSteps::storeText(int position, int row, const QString &text)
{
    // The row counts from the import's first row; the window row is worked out only to name the
    // place in the unread report.
    storeTextCell(*staging.at(position), row, text, unread, {window, start.column + position, windowRow(row)});
}

void storeTextCell(AbstractDataColumn &column, int row, const QString &text, UnreadFields &unread,
                   const CellPlace &place)
{
    // The uncut text is measured here because cellText shortens it without a word.
    if (text.size() > TextImportSteps::MaxCellText)
        unread.add(UnreadFields::Cut, column.getColumnName(), place.row, place.window, place.column);
    column.setStringValue(row, cellText(text));
    // The fill bit is what makes the cell count as filled; the value alone does not, and the
    // export would write nothing for it.
    column.setFillBit(row);
}

void TextImportSteps::storeTitle(int position, const QString &text)
{
    const QString title = cellText(text);
    // An empty title leaves the default name that the column got when the window was grown.
    if (title.isEmpty())
        return;
    if (text.size() > MaxCellText)
        unread.add(UnreadFields::TitleCut, DataWindow::BuildDefaultColumnName(start.column + position), 0);
    staging.at(position)->getColumnInfo().setColumnName(title);
}

// Fixes a position's column type from one field, which the delimited reader picks as the first
// that is not empty. Answers true on failure. Later fields do not change the type; those that do
// not fit it are reported as unread.
bool TextImportSteps::decidePosition(int position, const QString &field)
{
    int format = 0;
    bool relative = false;
    MP::DataTypes type = AutoTypeString(field, format, relative);
    const int target = start.column + position;
    // A column that is already text in the window stays text, even if the field looks like a
    // number or a date.
    if (window->checkColumnIndex(target) && window->isColumnTextType(target))
        type = MP::TextType;
    DataColumnPtr &column = staging[position];
    if (inPlace) {
        if (window->changeDataType(target, type, false))
            return true;
        // The type change may give the window another column object, so the staging pointer is
        // fetched again.
        column = window->getColumn(target);
    } else if (DataWindow::changeDataColumnType(column, type)) {
        return true;
    }
    if (type == MP::DateTimeType) {
        NumberFormat staged = column->getColumnInfo().getNumberFormat();
        // AutoTypeString's one format code is a time format when relative is set and a date format
        // otherwise, so the flag must be set or cleared along with it.
        if (relative) {
            staged.setTimeFormat(short(format));
            staged.setFlagBit(NumberFormat::RelativeTime);
        } else {
            staged.setDateFormat(short(format));
            staged.clearFlagBit(NumberFormat::RelativeTime);
        }
        column->getColumnInfo().setNumberFormat(staged);
    }
    return false;
}

namespace {

bool isBlank(const QString &text)
{
    // An empty text counts as blank too, as all_of is true for an empty range.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The value of a field in the column's type, when all of the field is one:
// a number in a column of numbers, a date in the field order of a date
// column's format, a time in a column of durations.
bool readWhole(const QString &text, const NumberFormat &format, MP::DataTypes type, const NumberSettings &numbers,
               double &value)
{
    if (type != MP::DateTimeType) {
        if (!ReadWholeNumberText(text, numbers, NumberTextForms::CellText, value))
            return false;
        // An integer column keeps the whole part, as the cell text reads it.
        value = FiniteOrStandIn(type == MP::IntegerType ? std::trunc(value) : value);
        return true;
    }
    int code = 0;
    bool relative = false;
    // A duration in a date column, or a date in a duration column, is refused rather than
    // converted.
    if (AutoTypeString(text, code, relative) != MP::DateTimeType || relative != format.isRelativeTime())
        return false;
    if (relative) {
        value = MPStringToDouble(text, format, type);
        return true;
    }
    // A date recognised in another field order is refused, since reading it by the column's format
    // could swap day and month.
    return SameDateFieldOrder(code, format.getDateFormat()) &&
           TimeDateToDouble(text.trimmed(), format.getDateFormat(), value);
}

} // namespace

void TextImportSteps::storeValue(int position, int row, const QString &text)
{
    storeValueCell(*staging.at(position), row, text, numbers, unread, {window, start.column + position, windowRow(row)});
}

void storeValueCell(AbstractDataColumn &column, int row, const QString &text, const NumberSettings &numbers,
                    UnreadFields &unread, const CellPlace &place)
{
    double value = 0;
    if (!readWhole(text, column.getColumnInfo(), column.getDataType(), numbers, value)) {
        // A blank field just leaves the cell empty, while any other unreadable text is also noted
        // for the report. In both cases the fill bit stays unset.
        if (!isBlank(text))
            unread.add(UnreadFields::Unread, column.getColumnName(), place.row, place.window, place.column);
        return;
    }
    column.setDataValue(row, value);
    column.setFillBit(row);
}

QString cellText(QString text)
{
    if (text.size() > TextImportSteps::MaxCellText)
        text.truncate(TextImportSteps::MaxCellText);
    // Each tab becomes one space, so the length stays within the limit. A tab left in a cell would
    // split it in a tab-delimited export, which writes texts without quotes.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}
