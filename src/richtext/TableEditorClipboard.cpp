// Cut, copy and paste of the table editor: cells as text and as the cells
// form, cell styles as the styles form, the whole table as a picture.

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/MPException.h"
#include "core/NumberSettings.h"
#include "core/PictureWriters.h"
#include "core/TextHelpers.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableCellView.h"
#include "richtext/TableEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTableWidget>
#include <algorithm>
#include <new>

namespace {
// A cell-style record holds at least its tag, version, an empty family and
// ten integers.
constexpr qint64 MinStyleRecordBytes = 4 + 2 + 4 + 10 * 4;

// Reports an error through the application object. When the running instance is not an
// MPApplication, or there is none, the cast gives null and the message is silently dropped, so
// callers must not count on the user having seen it.
void showError(ErrorStrings::ErrorStringId id)
{
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        app->showErrorMessage(id);
}

// Refusal for text above MaxPastedTextChars. It shows the same message as a failed allocation in
// pasteTableStyles.
void textTooLarge()
{
    showError(ErrorStrings::Err4);
}
} // namespace

// The clipboard takes ownership of data, so callers neither delete it nor touch it afterwards.
void TableEditor::putOnClipboard(QMimeData *data)
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data);
}

// Copies the first selected range in two forms at once: plain text for other programs, and the
// cells form that keeps styles. editPaste prefers the latter. It changes no cell and records no
// undo step.
void TableEditor::doCopySelection()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(range))
        return;
    const QString text = copySelectionAsText(range, false);
    const QByteArray data = copySelectionAsTable(range);
    // With nothing to offer, leave before putOnClipboard, which would wipe what the clipboard
    // holds now.
    if (text.isEmpty() && data.isEmpty())
        return;
    auto *mime = new QMimeData;
    if (!text.isEmpty())
        mime->setText(text);
    if (!data.isEmpty())
        mime->setData(GetConstDataStreams().tableCellsMime, data);
    putOnClipboard(mime);
}

void TableEditor::editCopy()
{
    doCopySelection();
}

// The copy must come first, since editClear empties the texts it reads. The undo step is the one
// editClear records.
void TableEditor::editCut()
{
    doCopySelection();
    editClear();
}

// Builds the text row by row, with separators only between cells and line feeds only between rows.
// A 2 by 2 block of a, b, c, d gives a, separator, b, line feed, c, separator, d, with nothing
// trailing. Cell text goes in unquoted.
QString TableEditor::copySelectionAsText(const QTableWidgetSelectionRange &range, bool useComma) const
{
    const NumberSettings &numbers = GetConstNumberSettings();
    const QChar separator = useComma ? numbers.groupSeparator : numbers.tabChar;
    QString text;
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
            // A position without an item adds no text but still gets its separator, which keeps
            // later columns in place.
            if (const QTableWidgetItem *item = tableWidget->item(r, c))
                text += item->text();
            if (c < range.rightColumn())
                text += separator;
        }
        if (r < range.bottomRow())
            text += numbers.lfChar;
    }
    return text;
}

// Packs the range as a table of its own that also carries the editor's current frame and options.
// Cell positions are rebased to the range: with topRow 3, grid row 4 becomes row 1.
QByteArray TableEditor::copySelectionAsTable(const QTableWidgetSelectionRange &range) const
{
    MPTable table;
    table.setTableSize(range.rowCount(), range.columnCount(), true);
    table.setFrameStyle(MPTableFrameStyle(frameStyle, frameColor));
    table.setTableOptions(tableOptions);
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            if (const QTableWidgetItem *item = tableWidget->item(r, c))
                if (r - range.topRow() < table.getRows() && c - range.leftColumn() < table.getColumns())
                    table.setCell(r - range.topRow(), c - range.leftColumn(), getCellValues(item), item->text());
    return writeTableToBuffer(table);
}

// Writes the styles form that pasteTableStyles and pasteTableStylesV1 read back. The order of the
// fields is the format: signature, kind, stream version, form version, row count, column count,
// then the records. A change here needs the same change in both readers.
QByteArray TableEditor::copySelectionStyles(const QTableWidgetSelectionRange &range) const
{
    const DataStreams &streams = GetConstDataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streams.streamVersion);
    out << qint32(streams.signature) << streams.tableStylesMime << qint32(streams.streamVersion)
        << qint16(getMPTable_BinaryClipboardFormatVersion()) << qint32(range.rowCount())
        << qint32(range.columnCount());
    // One record per position, row by row; the reader expects exactly rows times columns of them
    // in this order.
    for (int r = range.topRow(); r <= range.bottomRow(); ++r)
        for (int c = range.leftColumn(); c <= range.rightColumn(); ++c)
            getCellValues(tableWidget->item(r, c)).writeToStream(out, streams.streamVersion);
    return bytes;
}

void TableEditor::editCopyStyle()
{
    QTableWidgetSelectionRange range;
    if (!firstRange(range))
        return;
    const QByteArray data = copySelectionStyles(range);
    if (data.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(GetConstDataStreams().tableStylesMime, data);
    putOnClipboard(mime);
}

// Works on the whole grid, whatever is selected. The table is drawn once, and both the serialised
// picture and the image are made from that drawing, so either can be offered when the other comes
// out empty.
void TableEditor::editCopyTable()
{
    MPTable table = getTableData(tableWidget);
    if (table.isEmpty())
        return;
    const QPicture picture = writeTableToPicture(table, colorTable, labelOptions);
    const QByteArray serialised = writeQPictureToBuffer(picture);
    const QImage image = writePictureToQImage(picture, 72.0, 2);
    if (serialised.isEmpty() && image.isNull())
        return;
    auto *mime = new QMimeData;
    if (!serialised.isEmpty())
        mime->setData(GetConstDataStreams().pictureMime, serialised);
    if (!image.isNull())
        mime->setImageData(image);
    putOnClipboard(mime);
}

// Takes the richest form on offer: cells, then styles, then text. The order matters because
// doCopySelection puts text beside the cells, and testing text first would lose the styles. A form
// that is listed but empty ends the search; there is no fall back to the next one.
void TableEditor::editPaste()
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const DataStreams &streams = GetConstDataStreams();
    if (mime->formats().contains(streams.tableCellsMime)) {
        QByteArray data = mime->data(streams.tableCellsMime);
        if (!data.isEmpty())
            pasteTableData(data);
    } else if (mime->formats().contains(streams.tableStylesMime)) {
        QByteArray data = mime->data(streams.tableStylesMime);
        if (!data.isEmpty())
            pasteTableStyles(data);
    } else if (mime->hasText()) {
        QString text = mime->text();
        if (text.size() > MaxPastedTextChars) {
            textTooLarge();
            return;
        }
        if (!text.isEmpty()) {
            normalizeEOL(text);
            pasteTable(textToMPTable(text, false), 3);
        }
    }
    // The paste helpers record nothing themselves, so the whole paste, including rows and columns
    // it adds, becomes one step here.
    recordStep(54);
}

void TableEditor::pasteTableData(QByteArray &buffer)
{
    pasteTable(readTableFromBuffer(buffer), 1);
}

void TableEditor::pasteText(const QString &text)
{
    if (text.size() > MaxPastedTextChars) {
        textTooLarge();
        return;
    }
    pasteTable(textToMPTable(text, false), 3);
}

// Checks the header field by field before any record is read. A foreign signature, another kind or
// a different form version ends the paste without a message; errors thrown while reading the body
// are shown to the user.
void TableEditor::pasteTableStyles(QByteArray &buffer)
{
    const DataStreams &streams = GetConstDataStreams();
    QDataStream in(buffer);
    qint32 signature = 0;
    in >> signature;
    if (in.status() != QDataStream::Ok || quint32(signature) != streams.signature)
        return;
    QString kind;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != streams.tableStylesMime)
        return;
    qint32 version = 0;
    in >> version;
    // The records must be decoded with the stream version they were written in. A number outside
    // the supported range is not applied, and the stream keeps its own version.
    if (version != in.version() && version <= streams.maxStreamVersion && version >= QDataStream::Qt_4_0)
        in.setVersion(version);
    qint16 formatVersion = 0;
    in >> formatVersion;
    if (in.status() != QDataStream::Ok || formatVersion <= 0 ||
        formatVersion != getMPTable_BinaryClipboardFormatVersion())
        return;
    try {
        pasteTableStylesV1(in);
    } catch (const MPException &error) {
        showError(error.errorStringId);
    } catch (const std::bad_alloc &) {
        showError(ErrorStrings::Err4);
    }
}

// Reads all records into a separate table and touches the grid only in the last call, so an
// exception on the way leaves the cells as they were.
void TableEditor::pasteTableStylesV1(QDataStream &stream)
{
    qint32 rows = 0;
    qint32 columns = 0;
    stream >> rows >> columns;
    // The counts come from outside: they must name a block the grid can hold
    // and that the bytes left can fill before anything is read or allocated.
    const qint64 left = stream.device() ? stream.device()->bytesAvailable() : 0;
    // A 2 by 3 block needs at least 6 * 50 = 300 bytes. The limits on rows and columns are tested
    // before the product, which is computed in 64 bits.
    if (stream.status() != QDataStream::Ok || rows < 1 || rows > MPTable::MaxRows || columns < 1 ||
        columns > MPTable::MaxColumns || qint64(rows) * columns * MinStyleRecordBytes > left)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err14);
    MPTable table;
    table.setTableSize(rows, columns, true);
    QVector<MPTableCell> cells(rows * columns);
    for (MPTableCell &cell : cells)
        cell.style.readFromStream(stream);
    // Records lie row by row: with 3 columns, row 1, column 2 is record 5. The texts stay empty,
    // which mode 2 ignores.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table.setCell(r, c, cells.at(r * columns + c));
    pasteTable(table, 2);
}

// Writes the table into the grid with its top left cell at the current cell, growing the grid when
// needed and cutting off what passes the largest size. An empty table changes nothing.
void TableEditor::pasteTable(const MPTable &table, int mode)
{
    if (table.isEmpty())
        return;
    // Read the target now: appendRows and appendColumns below move the current cell. Without a
    // current cell the paste starts at 0.
    const int r0 = std::max(0, tableWidget->currentRow());
    const int c0 = std::max(0, tableWidget->currentColumn());
    int n = table.getRows();
    int m = table.getColumns();
    // With a limit of 64 rows, pasting 10 rows at row 60 keeps the first 4.
    if (r0 + n > MPTable::MaxRows)
        n = MPTable::MaxRows - r0;
    if (c0 + m > MPTable::MaxColumns)
        m = MPTable::MaxColumns - c0;
    // Only the shortfall is added: 4 rows pasted at row 3 of a 5-row grid need 7 rows, so 2 are
    // appended.
    if (tableWidget->rowCount() < r0 + n)
        appendRows(r0 + n - tableWidget->rowCount());
    if (tableWidget->columnCount() < c0 + m)
        appendColumns(c0 + m - tableWidget->columnCount());
    // A damaged form may state more cells than it holds: read only those it has.
    const bool fullGrid = table.getCellCount() == table.getRows() * table.getColumns();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            QTableWidgetItem *item = tableWidget->item(r0 + i, c0 + j);
            if (!item)
                continue;
            const MPTableCell cell = fullGrid ? table.getCell(i, j) : table.getCheckedCell(i, j);
            if (mode == 1)
                setCellValues(item, cell);
            else if (mode == 2)
                setCellValues(item, cell.style, TableCellRoles::WholeStyle);
            else if (mode == 3)
                item->setText(cell.text);
        }
    // Back to the paste position, which growing the grid may have left.
    tableWidget->clearSelection();
    tableWidget->setCurrentCell(r0, c0, QItemSelectionModel::NoUpdate);
    doCheckAutoResize();
}
