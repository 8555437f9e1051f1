// Cut, copy, paste and clear of cell blocks: the binary clipboard record, the
// tab-separated text form and the paste that writes either into a window.
#include "data/window/DataWindowClipboard.h"
#include "core/streams/StreamBounds.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/NumberSettings.h"
#include "core/StreamHelpers.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "data/window/TextPaste.h"
#include "shell/editor_area.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <exception>
#include <new>

namespace
{

// Limits of what one cut or copy puts on the clipboard.
constexpr qint64 MaxRecordBytes = 1073741824;
// textCopyToBuffer tests this after adding a row, so the text can pass the limit by up to one row
// before the copy is refused.
constexpr int MaxTextLength = 0x17FFFFFF;
// Larger blocks go out as the record only; other programs cope badly with more.
constexpr qint64 MaxTextCells = 10000;
// Header, column record and the least a header record takes (empty name and
// font family): tag, version, name, two colours, family, size, three style
// bytes, alignment, then the nested number format.
constexpr qint64 LeastHeaderBytes = 4 + 2 + 4 + 11 + 11 + 4 + 2 + 3 + 2 + (4 + 2 + 10);
constexpr qint64 ColumnRecordHeaderBytes = 4 + 2 + 4;

const DataStreams &streams()
{
    return GetDataStreams();
}

// The row count is widened to 64 bits before the multiplication, so the product of a large block
// fits. Rows 0 to 4999 in columns 0 and 1 give 5000 * 2 = 10000 cells, which the callers' <= test
// against MaxTextCells still lets out as text.
qint64 cellCount(const DataTableCellRange &range)
{
    return qint64(range.endRow - range.startRow + 1) * (range.endColumn - range.startColumn + 1);
}

// A cell's own tabs and line ends would split it in the text form.
void appendCellText(QString &out, const QString &cell, const NumberSettings &ns)
{
    // The scan starts at the old end of out, so the tabs and line ends the caller has already put
    // in as separators survive. Characters are exchanged one for one and the length stays the
    // same.
    const int from = out.size();
    out.append(cell);
    QChar *c = out.data() + from;
    for (QChar *end = out.data() + out.size(); c != end; ++c) {
        if (*c == ns.tabChar || *c == ns.lfChar || *c == ns.crChar)
            *c = ns.spaceChar.isNull() ? QChar(' ') : ns.spaceChar;
    }
}

void putOnClipboard(const QByteArray &record, const QString &text)
{
    // With neither form to offer, the clipboard keeps what it had.
    if (record.isEmpty() && text.isEmpty())
        return;
    // Both forms go into one QMimeData because setMimeData replaces the whole clipboard content; a
    // second call would throw the first form away. The clipboard takes ownership of the object, so
    // it is not deleted here.
    auto *mime = new QMimeData;
    if (!text.isEmpty())
        mime->setText(text);
    if (!record.isEmpty())
        mime->setData(streams().dataWindowKind, record);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void putTextOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// The last filled row (masked counted) from the range's top row down, in the
// columns from its left one to lastColumn, as it will be once the range's
// cells are removed with the rows below moving up (when removed is set).
int lastFilledRowAfterRemoval(const DataWindow &w, const DataTableCellRange &range, bool removed,
                              int lastColumn)
{
    const int lastRow = w.getRowCount() - 1;
    const int height = range.endRow - range.startRow + 1;
    int found = -1;
    // lastColumn may lie past the right edge, as a paste can be wider than the window; columns
    // that do not exist yet have nothing to count.
    for (int c = range.startColumn; c <= std::min(lastColumn, w.getColumnCount() - 1); ++c) {
        const DataColumnPtr column = w.getColumn(c);
        int f;
        if (removed && c <= range.endColumn) {
            // The range's own cells are going away, so the search starts below it and the row
            // found is given its number after the move. With rows 2 to 4 removed (height 3) and a
            // last filled row of 9, the result is 6.
            f = DataWindow::FindLastFilledRowInColumn(column, range.endRow + 1, lastRow, false);
            if (f >= 0)
                f -= height;
        } else {
            // Without a removal, or right of the range, the rows keep their numbers.
            f = DataWindow::FindLastFilledRowInColumn(column, range.startRow, lastRow, false);
        }
        found = std::max(found, f);
    }
    return found;
}

} // namespace

// ---------------------------------------------------------------- record

void ClipboardRecord::writeHeader(QDataStream &stream, int columns, int rows, bool titles)
{
    const DataStreams &d = streams();
    // Field order and widths are the format itself: readHeader takes the first four fields back
    // and readBody the other three, so a change here has to be made there too. The casts fix the
    // widths whatever types the members have.
    stream << qint32(d.signature) << d.dataWindowKind << qint32(d.streamVersion) << qint16(FormatVersion)
           << qint32(columns) << qint32(rows) << qint8(titles ? 1 : 0);
}

// The caller sets the stream to the program's own version first, since the kind string is read
// before the record's version is known. The format number is handed back as it stands, so callers
// compare it with FormatVersion themselves: a record of format 2 gives 2 here and is then passed
// over.
int ClipboardRecord::readHeader(QDataStream &stream)
{
    const DataStreams &d = streams();
    qint32 signature = 0;
    stream >> signature;
    // Tested before the string is read, so foreign data is turned away after four bytes and its
    // content is not taken for a string length.
    if (stream.status() != QDataStream::Ok || quint32(signature) != d.signature)
        return -1;
    QString kind;
    stream >> kind;
    if (stream.status() != QDataStream::Ok || kind != d.dataWindowKind)
        return -1;
    qint32 version = 0;
    qint16 format = 0;
    stream >> version;
    // Records of a later program keep this one's reading.
    if (version != stream.version() && version >= 1 && version <= d.maxStreamVersion)
        stream.setVersion(version);
    stream >> format;
    return stream.status() == QDataStream::Ok ? format : -1;
}

// For 100 rows a double column takes at least 59 + 10 + 100 * (8 + 2) = 1069 bytes and a text
// column 59 + 10 + 100 * (4 + 2) = 669. readBody adds this up over the columns and compares the
// sum with what is left in the stream.
qint64 ClipboardRecord::leastColumnBytes(int type, qint64 rows)
{
    // Every row has its fill word; a text row at least its length field.
    const qint64 valueBytes = (type == MP::DoubleType || type == MP::DateTimeType) ? 8 : 4;
    return LeastHeaderBytes + ColumnRecordHeaderBytes + rows * (valueBytes + 2);
}

// Expects the stream just past readHeader. Counts, then types, then columns are read, with a size
// test ahead of the allocations that depend on numbers from the record.
PasteBlock ClipboardRecord::readBody(QDataStream &stream)
{
    PasteBlock block;
    block.source = PasteBlock::FromRecord;
    qint32 columns = 0;
    qint32 rows = 0;
    qint8 titles = 0;
    stream >> columns >> rows >> titles;
    checkReadStatus(stream);
    if (columns < 0 || columns > DataWindow::MaxColumns || rows < 0 || rows > DataWindow::MaxRows)
        throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
    // The type list takes four bytes per column, so 1000 columns need 4000 bytes still in the
    // stream before the vector is made.
    if (qint64(columns) * 4 > bytesLeft(stream))
        throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
    QVector<qint32> types(columns);
    qint64 least = 0;
    for (qint32 &type : types) {
        stream >> type;
        // The test leans on the accepted types lying between FloatType and IntegerType; a type
        // added outside that span would be refused here.
        if (type < MP::FloatType || type > MP::IntegerType)
            throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
        least += leastColumnBytes(type, rows);
    }
    checkReadStatus(stream);
    // Nothing is allocated for rows whose bytes are not there.
    if (least > bytesLeft(stream))
        throw MPException(MP::SizeMismatch, ErrorStrings::Err16);
    block.columns.reserve(columns);
    // Header and data alternate column by column, in the order binaryCopyToBuffer wrote them. An
    // exception on the way discards the half-filled block.
    for (int j = 0; j < columns; ++j) {
        ColumnInfo header;
        header.readFromStream(stream);
        block.columns.append(ReadDataColumn(stream, types[j], header, rows));
    }
    block.rows = rows;
    block.titles = titles != 0;
    // Leftover bytes do not stop the read; binaryPasteToWindowV1 still pastes the columns and then
    // answers true because of this flag.
    block.trailingBytes = !stream.atEnd();
    return block;
}

// An early return leaves rows and columns as the caller had them. Past the header they are set
// even if the stream ran short, so they count only when the result is false.
bool getClipboardRowColumnNum(QByteArray &record, int &rows, int &columns)
{
    QDataStream stream(record);
    stream.setVersion(streams().streamVersion);
    if (ClipboardRecord::readHeader(stream) != ClipboardRecord::FormatVersion)
        return true;
    qint32 c = 0;
    qint32 r = 0;
    stream >> c >> r;
    columns = c;
    rows = r;
    return stream.status() != QDataStream::Ok;
}

// ---------------------------------------------------------------- blocks

bool DataWindow::blockInWindow(int topRow, int leftColumn, int bottomRow, int rightColumn,
                               DataTableCellRange &block) const
{
    // The corners are bounded one by one before they are put in order. The result is false for a
    // window without rows or columns, and block is filled in even then.
    boundRowColumnIndex(topRow, leftColumn);
    boundRowColumnIndex(bottomRow, rightColumn);
    block = DataTableCellRange(topRow, leftColumn, bottomRow, rightColumn).ordered();
    return rowCount > 0 && columnCount > 0;
}

// The answer of blockInWindow is dropped, so in a window without cells the block describes no real
// ones; the copy functions run the test again for themselves.
DataTableCellRange DataWindow::boundedSelection() const
{
    DataTableCellRange block;
    const DataTableCellRange s = getSelectionRange();
    blockInWindow(s.startRow, s.startColumn, s.endRow, s.endColumn, block);
    return block;
}

// Rows below the last filled one are cut off, so a selection of whole columns does not carry its
// empty tail: rows 0 to 999 with values down to row 11 go out as rows 0 to 11.
DataTableCellRange DataWindow::copiedBlock() const
{
    DataTableCellRange block = boundedSelection();
    block.truncateRowRange(FindLastFilledRow(block, false));
    return block;
}

// An empty array stands for a window without cells, a block over the limit or a failed allocation;
// the last two have shown their message already.
QByteArray DataWindow::binaryCopyToBuffer(int topRow, int leftColumn, int bottomRow, int rightColumn,
                                          bool titles)
{
    DataTableCellRange block;
    if (!blockInWindow(topRow, leftColumn, bottomRow, rightColumn, block))
        return QByteArray();
    const int rows = block.endRow - block.startRow + 1;
    // The size is added up in 64 bits and tested before anything is written. The limit is 2^30,
    // which fits an int, so the cast in reserve below loses nothing.
    qint64 bytes = 0;
    for (int c = block.startColumn; c <= block.endColumn; ++c)
        bytes += GetColumnRangeMemorySize(columns[c], block.startRow, block.endRow);
    if (bytes > MaxRecordBytes) {
        showError(ErrorStrings::Err17);
        return QByteArray();
    }
    QByteArray record;
    try {
        record.reserve(int(bytes));
        QDataStream stream(&record, QIODevice::WriteOnly);
        stream.setVersion(streams().streamVersion);
        ClipboardRecord::writeHeader(stream, block.endColumn - block.startColumn + 1, rows, titles);
        // The types of the whole block stand ahead of the first column, so that readBody can work
        // out the least size of the record before it allocates a column.
        for (int c = block.startColumn; c <= block.endColumn; ++c)
            stream << qint32(columns[c]->getDataType());
        for (int c = block.startColumn; c <= block.endColumn; ++c) {
            columns[c]->getColumnInfo().writeToStream(stream, ClipboardRecord::FormatVersion);
            columns[c]->writeRangeToStream(stream, block.startRow, rows, ClipboardRecord::FormatVersion);
        }
    } catch (const std::bad_alloc &) {
        showError(ErrorStrings::Err4);
        return QByteArray();
    }
    return record;
}

QByteArray DataWindow::binaryCopyToBuffer(const DataTableCellRange &range, bool titles)
{
    return binaryCopyToBuffer(range.startRow, range.startColumn, range.endRow, range.endColumn, titles);
}

QByteArray DataWindow::binaryCopyToBuffer(const DataTableCell &topLeft, const DataTableCell &bottomRight,
                                          bool titles)
{
    return binaryCopyToBuffer(topLeft.row, topLeft.column, bottomRight.row, bottomRight.column, titles);
}

// An empty result means no cells, an error already shown, or a block without any text, such as one
// unfilled cell without titles. The callers treat these alike, as nothing to put out.
QString DataWindow::textCopyToBuffer(int topRow, int leftColumn, int bottomRow, int rightColumn, bool titles)
{
    DataTableCellRange block;
    if (!blockInWindow(topRow, leftColumn, bottomRow, rightColumn, block))
        return QString();
    const NumberSettings &ns = GetConstNumberSettings();
    QString text;
    try {
        if (titles) {
            for (int c = block.startColumn; c <= block.endColumn; ++c) {
                if (c > block.startColumn)
                    text.append(ns.tabChar);
                // Names get the same replacement as text cells, since a tab in a title would push
                // the titles after it one column to the right.
                appendCellText(text, columns[c]->getColumnName(), ns);
            }
            text.append(ns.localLineEnd);
        }
        for (int r = block.startRow; r <= block.endRow; ++r) {
            for (int c = block.startColumn; c <= block.endColumn; ++c) {
                if (c > block.startColumn)
                    text.append(ns.tabChar);
                const AbstractDataColumn &column = *columns[c];
                // The tab has been written by now, so an unfilled cell leaves an empty field and
                // the columns stay in line: 1, unfilled, 3 gives 1, two tabs, 3.
                if (!column.isFilled(r))
                    continue;
                if (column.getDataType() == MP::TextType)
                    appendCellText(text, column.getStringValue(r), ns);
                else
                    text.append(MPDoubleToString(column.getDataValue(r), column.getColumnInfo(),
                                                 column.getDataType()));
            }
            // No line end follows the last row, so copying one cell gives just its value.
            if (r < block.endRow)
                text.append(ns.localLineEnd);
            if (text.size() > MaxTextLength) {
                showError(ErrorStrings::Err17);
                return QString();
            }
        }
    } catch (const std::bad_alloc &) {
        showError(ErrorStrings::Err4);
        return QString();
    }
    return text;
}

QString DataWindow::textCopyToBuffer(const DataTableCellRange &range, bool titles)
{
    return textCopyToBuffer(range.startRow, range.startColumn, range.endRow, range.endColumn, titles);
}

QString DataWindow::textCopyToBuffer(const DataTableCell &topLeft, const DataTableCell &bottomRight,
                                     bool titles)
{
    return textCopyToBuffer(topLeft.row, topLeft.column, bottomRight.row, bottomRight.column, titles);
}

// ---------------------------------------------------------------- cut, copy, clear

void DataWindow::doCut(bool modifier)
{
    // The note gets the first chance: noteTakes is given the editor's own operation, and a true
    // answer means the cells are left alone. Copy, paste and clear follow the same pattern, and
    // the modifier becomes the titles argument of the cell version.
    if (!noteTakes(&editor_area::cut))
        doDWinCut(modifier);
}

void DataWindow::doCopy(bool modifier)
{
    if (!noteTakes(&editor_area::copy))
        doDWinCopy(modifier);
}

void DataWindow::doPaste(bool modifier)
{
    if (!noteTakes(&editor_area::paste))
        doDWinPaste(modifier);
}

void DataWindow::doClear(bool modifier)
{
    if (!noteTakes(&editor_area::clear))
        doDWinClear(modifier);
}

void DataWindow::doDWinCut(bool titles)
{
    cutBlock(MPApplication::instance()->isBinaryClipboard(), titles);
}

void DataWindow::doDWinCopy(bool titles)
{
    if (MPApplication::instance()->isBinaryClipboard())
        doBinaryCopyToClipboard(titles);
    else
        doTextCopyToClipboard(titles);
}

void DataWindow::doBinaryCopyToClipboard(bool titles)
{
    const DataTableCellRange block = copiedBlock();
    // The titles flag of the record stays off even when titles were asked for; the request acts on
    // the text form. The column headers with their names are in the record all the same, so a
    // paste with titles can still set them.
    const QByteArray record = binaryCopyToBuffer(block, false);
    const QString text = cellCount(block) <= MaxTextCells ? textCopyToBuffer(block, titles) : QString();
    putOnClipboard(record, text);
}

void DataWindow::doTextCopyToClipboard(bool titles)
{
    const QString text = textCopyToBuffer(copiedBlock(), titles);
    // putTextOnClipboard clears first, so an empty text would wipe the clipboard for nothing.
    if (!text.isEmpty())
        putTextOnClipboard(text);
}

void DataWindow::doBinaryCutToClipboard(bool titles)
{
    cutBlock(true, titles);
}

void DataWindow::doTextCutToClipobard(bool titles)
{
    cutBlock(false, titles);
}

// Returns true when nothing was cut. The clipboard forms are built before the first change, the
// removal then runs as one undo macro, and the clipboard is set last.
bool DataWindow::cutBlock(bool binary, bool titles)
{
    const DataTableCell cell = getCurrentCell();
    const DataTableCellRange range = boundedSelection();
    // A range over all rows removes the columns themselves and their names with them, so titles
    // are forced on for the text and the record is marked as carrying them.
    const bool wholeColumns = range.startRow == 0 && range.endRow == rowCount - 1;
    titles = titles || wholeColumns;
    // block, without the empty rows at the bottom, is what is copied; range, the full selection,
    // is what is removed.
    DataTableCellRange block = range;
    block.truncateRowRange(FindLastFilledRow(range, false));
    QByteArray record;
    QString text;
    // A block refused for its size is not cut, and leaves no undo step.
    if (binary) {
        record = binaryCopyToBuffer(block, wholeColumns);
        if (record.isEmpty())
            return true;
        if (cellCount(block) <= MaxTextCells)
            text = textCopyToBuffer(block, titles);
    } else {
        text = textCopyToBuffer(block, titles);
        if (text.isEmpty())
            return true;
    }
    beginUndoMacro(MiscStrings::Misc123);
    buildCallAutoRefreshUndo();
    // Current cell and selection are cleared while their numbers still fit the window; both calls
    // get the values from before the cut.
    buildClearCurrentCell(cell, false, true);
    buildClearSelection(range, cell);
    DataTableCell next = cell;
    // A window keeps its last two columns; their cells are emptied instead.
    if (wholeColumns && !DeleteColumnRange(range.startColumn, range.endColumn, true)) {
        // The first removed column's number may now lie past the right edge: with columns 3 and 4
        // of 5 gone there is no column 3, so the cell is bounded before it is made current.
        next = DataTableCell(0, range.startColumn);
        boundRowColumnIndex(next);
    } else {
        // Reached for a partial range, and also for whole columns when DeleteColumnRange answered
        // true.
        DeleteRowRange(range, true, true);
    }
    buildSetCurrentCell(next, true, true);
    buildCallAutoRefresh();
    endUndoMacro();
    if (binary)
        putOnClipboard(record, text);
    else
        putTextOnClipboard(text);
    return false;
}

// True means the window has no cells or DeleteRowRange reported a failure; in the first case the
// || skips the deletion.
bool DataWindow::clearCellRange(int topRow, int leftColumn, int bottomRow, int rightColumn)
{
    DataTableCellRange block;
    return !blockInWindow(topRow, leftColumn, bottomRow, rightColumn, block) ||
           DeleteRowRange(block, true, true);
}

bool DataWindow::clearCellRange(const DataTableCellRange &range)
{
    return clearCellRange(range.startRow, range.startColumn, range.endRow, range.endColumn);
}

bool DataWindow::clearCellRange(const DataTableCell &topLeft, const DataTableCell &bottomRight)
{
    return clearCellRange(topLeft.row, topLeft.column, bottomRight.row, bottomRight.column);
}

// The selection is read once, before it is cleared, and serves both the undo record and the
// clearing. With titles set, the selected columns also get their default names inside the same
// macro, so one undo returns names and cells together.
void DataWindow::doDWinClear(bool titles)
{
    const DataTableCell cell = getCurrentCell();
    const DataTableCellRange range = boundedSelection();
    beginUndoMacro(titles ? MiscStrings::Misc128 : MiscStrings::Misc127);
    buildCallAutoRefreshUndo();
    if (titles) {
        for (int c = range.startColumn; c <= range.endColumn; ++c)
            buildSetColumnName(c, BuildDefaultColumnName(c));
    }
    buildClearCurrentCell(cell, false, true);
    buildClearSelection(range, cell);
    clearCellRange(range);
    buildSetCurrentCell(cell, true, true);
    buildCallAutoRefresh();
    endUndoMacro();
}

// ---------------------------------------------------------------- paste

void DataWindow::doDWinPaste(bool titles)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr)
        return;
    const DataStreams &d = streams();
    const QStringList formats = mime->formats();
    // A copy can offer both the record and text, so the order of the tests decides. The record
    // comes first because it carries types and headers that plain text does not.
    if (formats.contains(d.dataWindowKind, Qt::CaseSensitive)) {
        QByteArray record = mime->data(d.dataWindowKind);
        // The text form is not tried after this, even if the record is turned down.
        binaryPasteToWindow(record, titles, false);
        return;
    }
    // Nothing on the clipboard to paste leaves the window as it was.
    if (!mime->hasText() || mime->text().isEmpty())
        return;
    // Text marked as a table is pasted with titles whatever the caller asked for.
    if (formats.contains(d.textTableKind, Qt::CaseSensitive))
        pasteText(mime->text(), true, false, MiscStrings::Misc126);
    else
        pasteText(mime->text(), titles, false, titles ? MiscStrings::Misc125 : MiscStrings::Misc124);
}

// Returns true without a message when the header does not fit. readHeader may change the stream's
// version, and the same stream goes on to the body, so the body is read in the version the record
// names.
bool DataWindow::binaryPasteToWindow(QByteArray &record, bool titles, bool selectPasted)
{
    QDataStream stream(record);
    stream.setVersion(streams().streamVersion);
    // A foreign or later record is ignored.
    if (ClipboardRecord::readHeader(stream) != ClipboardRecord::FormatVersion)
        return true;
    return binaryPasteToWindowV1(stream, titles, selectPasted);
}

bool DataWindow::binaryPasteToWindowV1(QDataStream &stream, bool titles, bool selectPasted)
{
    // The whole record is read before the window changes, so a damaged one
    // leaves it as it was.
    PasteBlock block;
    // An MPException brings its own message number; other standard exceptions, such as a failed
    // allocation, are shown as Err4.
    try {
        block = ClipboardRecord::readBody(stream);
    } catch (const MPException &e) {
        showError(e.errorStringId);
        return true;
    } catch (const std::exception &) {
        showError(ErrorStrings::Err4);
        return true;
    }
    const bool failed =
        pasteBlockToWindow(block, titles, selectPasted, titles ? MiscStrings::Misc125 : MiscStrings::Misc124);
    return failed || block.trailingBytes;
}

// Works in two halves: up to the test of needed the paste can be refused with the window
// untouched, and from the macro on it changes the window. The order then is to remove the
// selection, make room, move old rows down and fill column by column. True means the paste was
// refused or stopped part way.
bool DataWindow::pasteBlockToWindow(const PasteBlock &block, bool titles, bool selectPasted, int macroId)
{
    const int c = block.columnCount();
    const int r = block.rows;
    const bool names = block.titles || titles;
    // A block without rows can still be pasted for its titles. With no names wanted either there
    // is nothing to do, which does not count as a failure.
    if (c == 0 || (r == 0 && !names) || columnCount == 0)
        return false;

    const DataTableCellRange range = boundedSelection();
    const DataTableCell cell = getCurrentCell();
    // In overwrite mode the range is removed even when isEmpty() holds for it.
    const bool removeSelection =
        (!range.isEmpty() || MPApplication::instance()->isOverwriteMode()) && checkCellRange(range);
    const int R = range.startRow;
    const int C = range.startColumn;
    int L = C + c - 1;
    // F is worked out as if the removal had been made, so that the row limit can be tested first.
    // It must therefore match what DeleteRowRange does below.
    const int F = lastFilledRowAfterRemoval(*this, range, removeSelection, L);
    // Filled rows from R to F have to move down by r; with none, the pasted rows just follow the R
    // rows above them. For r = 5 and R = 10, F = 20 gives 5 + 21 = 26 rows, and no filled row
    // gives 5 + 10 = 15.
    const qint64 needed = qint64(r) + (F < R ? R : F + 1);
    // Refused before anything changes: no partial paste to take back.
    if (needed > MaxRows) {
        showError(ErrorStrings::Err1);
        return true;
    }
    const int N = int(needed);

    // A negative macroId opens no macro. The closing part at the end makes the same test, so the
    // two stay paired.
    if (macroId >= 0) {
        beginUndoMacro(MiscStrings::MiscStringId(macroId));
        buildCallAutoRefreshUndo();
    }
    buildClearCurrentCell(cell, false, true);
    buildClearSelection(range, cell);
    if (rowCount > 0)
        buildDataRestored(0, 0, rowCount - 1, columnCount - 1);
    buildHeaderRestored(0, columnCount - 1);
    if (removeSelection)
        DeleteRowRange(range, true, true);

    bool failed = false;
    if (N > rowCount) {
        AddRows(N - rowCount);
        // If the rows could not be added, the steps that write data are skipped, but the code
        // still runs to the end so that the macro is closed.
        failed = rowCount < N;
    }
    if (!failed && L >= columnCount) {
        AddColumns(L - columnCount + 1);
        // When fewer columns could be added than needed, L is drawn in and the surplus source
        // columns are dropped: 5 columns put at column 8 of a window that ends up with 10 fill
        // columns 8 and 9.
        L = std::min(L, columnCount - 1);
    }
    // Columns C to L move; cells beside them stay on their rows. Row F lands on F + r = N - 1, for
    // which the rows added above have made room.
    if (!failed && F >= R && r > 0)
        buildShiftRowsDown(R, F, r, C, L, true);

    for (int j = 0; !failed && C + j <= L; ++j) {
        const int D = C + j;
        const DataColumnPtr &source = block.columns.at(j);
        const MP::DataTypes pasted = source->getDataType();
        // The type is chosen from the pasted one and the column's own, since rows outside the
        // paste keep their values. It is read back after the change to see whether the change was
        // made.
        const MP::DataTypes type = CheckDataTypePriority(pasted, getColumnDataType(D));
        changeDataType(D, type, false);
        if (getColumnDataType(D) != type) {
            failed = true;
            break;
        }
        const ColumnInfo &header = source->getColumnInfo();
        if (block.source == PasteBlock::FromRecord) {
            // The full header replaces the window's when the record carries titles and the column
            // has the pasted type. Otherwise the name, if wanted, and the number format, if the
            // type matches, are taken over one by one.
            if (type == pasted && block.titles) {
                buildSetColumnInfo(D, header);
            } else {
                if (names)
                    buildSetColumnName(D, header.getColumnName());
                if (type == pasted)
                    buildSetColumnNumberFormat(D, header.getNumberFormat());
            }
        } else {
            if (titles)
                buildSetColumnName(D, header.getColumnName());
            // The window column's own format is the base, and pasted text changes it just for
            // dates and times.
            NumberFormat format = getColumnNumberFormat(D);
            if (pasted == MP::DateTimeType) {
                if (header.isRelativeTime())
                    format.setTimeFormat(header.getTimeFormat());
                else
                    format.setDateFormat(header.getDateFormat());
                // The relative-time flag is touched when the column itself ends up as date and
                // time; in a column of another type just the stored date or time format changes.
                if (type == MP::DateTimeType && header.isRelativeTime())
                    format.setFlagBit(NumberFormat::RelativeTime);
                else if (type == MP::DateTimeType)
                    format.clearFlagBit(NumberFormat::RelativeTime);
            }
            buildSetColumnNumberFormat(D, format);
        }
        if (r > 0)
            buildReplaceColumnData(D, R, source);
    }

    // The last row is N - 1 rather than R + r - 1, so that old rows moved down by the paste are
    // covered too.
    if (N > 0)
        buildDataModified(0, C, N - 1, L);
    if (names)
        buildHeaderModified(C, L);
    const DataTableCell start(R, C);
    // With the pasted block selected, the start cell is made current without being selected, which
    // keeps the range selection.
    if (selectPasted && r > 0) {
        buildSetSelectionRange(DataTableCellRange(R, C, R + r - 1, L), start, true);
        buildSetCurrentCell(start, false, true);
    } else {
        buildSetCurrentCell(start, true, true);
    }
    if (macroId >= 0) {
        buildCallAutoRefresh();
        endUndoMacro();
    }
    // With undo off not every direct change marks the window.
    setWindowChanged(true);
    return failed;
}
