#pragma once

#include "core/NumberSettings.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCell.h"
#include "import/LineReader.h"
#include "import/UnreadFields.h"

#include <QVector>

#include <climits>
#include <functional>

class DataWindow;
class QTextStream;
class TextFileBytes;
class TextFormatRecord;

// The frame that the delimited and the format-string importers share: the
// window made ready, the skipped lines kept in its posted note, the window
// grown for the file, the staging columns, and their merge into the window.
class TextImportSteps
{
public:
    // Positions past this are read but never kept: a window has no more columns.
    enum { MaxPositions = 1000, MaxCellText = UnreadFields::KeptTextLength, NoteLimit = 899999999 };

    TextImportSteps(QTextStream &stream, DataWindow *window, const DataTableCell &start, bool insert,
                    const TextFormatRecord &record, bool &reportFailure);

    // Clears the current cell and selection as undoable steps.
    void prepareWindow();
    // Skips the record's leading lines; the first pass keeps them in the
    // posted note. False when the file ended while skipping.
    bool skipLines(bool keepInNote);
    // The same with the lines that next gives (false at the file's end).
    bool skipLines(bool keepInNote, const std::function<bool(QString &line)> &next);
    // The first pass is over: back to the start of the file.
    void rewind();
    // Adds rows and columns for the counted file, shifts existing rows down
    // and makes the staging columns, whose type and format the callback
    // sets. False when the import cannot go on (reportFailure then tells).
    using StagingSetup = std::function<MP::DataTypes(int position, NumberFormat &format)>;
    bool growWindow(int dataRows, int columnCount, const StagingSetup &setup);
    // Moves the staging columns into the window and sets the current cell.
    void merge();

    // A new, empty window without undo can take the file into its own
    // columns, so that the values are never held twice.
    bool canFillInPlace() const;
    // growWindow for that case: the staging columns are the window's own.
    // With laterRows the window's rows are added by addRowsInPlace, which
    // may then run while the columns, already at their size, are written.
    bool growWindowInPlace(int dataRows, int columnCount, bool laterRows = false);
    // The rows growWindowInPlace left for later; false when the window
    // could not take them (reportFailure then tells).
    bool addRowsInPlace();
    // The end of an import in place: the window's notices and current cell.
    void finishInPlace() { announce(); }

    // A cell of a staging column, as the importers store it. A field that is
    // not wholly a number in a column of numbers, or a date or time that the
    // column's format does not read whole, is no value: the cell stays
    // unfilled and is counted in unread, as is a text cut to MaxCellText.
    void storeText(int position, int row, const QString &text);
    // A column title from the file, cut to MaxCellText and counted when longer.
    void storeTitle(int position, const QString &text);
    void storeValue(int position, int row, const QString &text);
    // Gives the position the type of its first field that is not empty: the
    // field's own type, text where the window's column there holds text; a
    // date or time column takes the field's format. True when the column
    // could not take the type (the position then stays undecided).
    bool decidePosition(int position, const QString &field);
    // The window's row of a row of the file's data, as messages number rows.
    qint64 windowRow(int row) const { return qint64(start.row) + row + 1; }

    QTextStream &stream;
    DataWindow *window;
    DataTableCell start;
    bool insert;
    const TextFormatRecord &record;
    bool &reportFailure;
    NumberSettings numbers;
    TextLineReader reader;
    QVector<DataColumnPtr> staging; // the positions that can land in the window
    bool failed = false;
    // The window could not take the rows: nothing was merged.
    bool rowLimitHit = false;
    // A quoted field ran to the end of the file; it was read line by line.
    bool unclosedQuote = false;
    UnreadFields unread;
    // The file gave no line with anything on it.
    bool readNothing = false;
    // The staging columns are the window's own (growWindowInPlace).
    bool inPlace = false;
    // The stream's file read or mapped once, when the caller has it.
    const TextFileBytes *fileBytes = nullptr;
    // Set while the stream reads as UTF-8 bytes not yet all checked: it
    // checks the whole file and, where it is not UTF-8, sets the stream to
    // the encoding that reads it, answering true then. A reader that has
    // walked every byte as whole UTF-8 clears it.
    std::function<bool()> settleEncoding;

    // The abort check of the reading, asked at a cheap rate on the GUI
    // thread with the progress: done of total, which is twice the file's
    // bytes (a pass that counts, a pass that stores). Empty for none.
    std::function<bool(qint64 done, qint64 total)> abortCheck;
    qint64 fileSize = 0;
    // Set once the check answered: nothing the reading made is kept.
    bool cancelled = false;
    // The check with the bytes pass has read (0 the counting pass); true
    // once cancelled. Progress never goes back.
    bool pollAbort(int pass, qint64 bytes);

private:
    bool grow(int dataRows, int columnCount, bool laterRows = false);
    bool addRows(int windowRows);
    bool placeInWindowRows(AbstractDataColumn &column) const;
    void announce();
    bool noteAppending = false;
    qint64 progressDone = 0;
    int rowsNeeded = 0;
    // The window's rows when growWindowInPlace left its rows for later; -1
    // when none are left.
    int rowsBeforeLater = -1;
    int lastColumn = 0;
    // The first column the import added to the window.
    int firstAdded = INT_MAX;
};

// Tab replaced by space and cut to the longest text a cell keeps.
QString cellText(QString text);

// The cells as both delimited readers store them, the row of the window
// (windowRow) named when a field is counted in unread: a text cut to the
// longest a cell keeps, a field that is no whole value of the column's type.
// The place (window, its column index) goes to unread's recorder.
struct CellPlace {
    const DataWindow *window = nullptr;
    int column = -1;
    qint64 row = 0;
};
void storeTextCell(AbstractDataColumn &column, int row, const QString &text, UnreadFields &unread,
                   const CellPlace &place);
void storeValueCell(AbstractDataColumn &column, int row, const QString &text, const NumberSettings &numbers,
                    UnreadFields &unread, const CellPlace &place);
