/*
 * Saves a data window to a native binary stream and decodes such streams back into columns and a
 * view state. Saving goes from saveAsBinary through an AtomicSave target to the writer for the
 * chosen version. Loading first decodes the version word and the body into a DecodedDataFile and
 * only then hands that to the code that fills the window. Writer and reader share one fixed field
 * order, so a change to dosaveAsBinaryVersion needs the same change in doReadBinaryDataFormatV50.
 * The decoders return true for failure, while the outer functions return error numbers with 0 for
 * success.
 */
#include "docfiles/DataFile.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "docfiles/NativeHeader.h"

#include <QFileInfo>
#include <algorithm>
#include <new>

namespace {
// Every native stream of this program is written in this version.
constexpr int BodyStreamVersion = 18;

// Both the writer and the reader take the kind from here, so a file is matched against the same
// bytes it was written with. Without an application object the literal stands in.
QByteArray dataFileKind()
{
    MPApplication *app = MPApplication::instance();
    return app ? GetDataStreams().dataFileKind.toLatin1() : QByteArrayLiteral("marigoldPlot/data-file-binary");
}

// The fallback of 19 lies above BodyStreamVersion (18), so files written here stay readable
// without an application object.
int maxStreamVersion()
{
    MPApplication *app = MPApplication::instance();
    return app ? GetDataStreams().maxStreamVersion : 19;
}

// A QDataStream keeps its first error until it is reset, so one check after a group of reads or
// writes covers the whole group.
bool ok(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

// The fewest bytes a column record of the version takes besides its rows.
int minimumColumnBytes(short version)
{
    // A header record (tag, version, name, two colours, font, alignment,
    // number format) and the tagged value record (tag, version, count).
    return version >= 14 ? 10 + 10 : 0;
}

// The stored heights of count rows, read a block at a time: the last run of
// one height stays that height and its length, the rows before it a list.
void readRowHeights(QDataStream &stream, DWinView &view, int count)
{
    // Heights 20, 20, 30, 30, 30 end as the list 20, 20 with sameRowHeight 30 and sameHeightRows
    // 3. A count of 0 leaves an empty list and a run of 0.
    view.clearRowHeights();
    constexpr int Block = 4096;
    int block[Block];
    int height = 0;
    int run = 0;
    for (int done = 0; done < count;) {
        const int n = std::min(Block, count - done);
        readInt32Array(stream, block, n);
        for (int i = 0; i < n; ++i) {
            // The run > 0 test matters for the first row: height starts at 0, and a stored height
            // of 0 must still open a run instead of matching that start value.
            if (block[i] == height && run > 0) {
                ++run;
                continue;
            }
            // A change of height proves that the finished run was not the last one, so it moves to
            // the list. For the first row run is 0 and nothing is inserted. Height and run live
            // outside the block loop, so a run may cross a block border.
            view.rowHeights.insert(view.rowHeights.end(), run, height);
            height = block[i];
            run = 1;
        }
        done += n;
    }
    view.sameRowHeight = height;
    view.sameHeightRows = run;
}

} // namespace

StoredColumns storedColumnsOf(const DataWindow *window)
{
    StoredColumns stored;
    const int n = window->getColumnCount();
    const int rows = window->getRowCount();
    stored.types.resize(n);
    stored.rows.resize(n);
    for (int c = 0; c < n; ++c) {
        stored.types[c] = qint16(window->getColumnDataType(c));
        // The + 1 turns the index of the last filled row into a count. A window without rows is
        // handled apart, as its range would end at row -1.
        stored.rows[c] = rows > 0 ? DataWindow::FindLastFilledRowInColumn(window->getColumn(c), 0, rows - 1, false) + 1 : 0;
        stored.largest = std::max(stored.largest, int(stored.rows[c]));
    }
    return stored;
}

SavedSplitState savedSplitStateOf(const DataWindow *window)
{
    SavedSplitState state;
    // A window never shown still holds the state it was read with.
    if (window->isDFileViewPending()) {
        const DWinView &view = window->getDFileView();
        state.horizontal = view.horizontalSplit;
        state.vertical = view.verticalSplit;
        state.horizontalSize = view.horizontalSplitSize;
        state.verticalSize = view.verticalSplitSize;
        state.anchors = view.viewAnchors;
    } else if (const DataTable *grid = window->getDataTable()) {
        state.horizontal = grid->hasHSplit();
        state.vertical = grid->hasVSplit();
        state.horizontalSize = grid->getHSplitSize();
        state.verticalSize = grid->getVSplitSize();
        state.anchors = grid->getViewAnchorList();
    }
    // The file has room for exactly four anchors and no count of them. Missing ones become (0, 0),
    // which is also what a window with neither a pending view nor a grid gets.
    state.anchors.resize(4);
    return state;
}

// These are lower bounds for the size check made before decoding; a value above what a row really
// takes would refuse good files. A text row counts 27 bytes in version 9, 57 in version 12 and 6
// in version 14.
int minimumRowBytes(int type, short version)
{
    switch (type) {
    case MP::DoubleType:
    case MP::DateTimeType:
        return 10;
    case MP::TextType:
        // A stored text is at least its length word; old files keep fixed cells.
        return version >= 14 ? 6 : 6 + (version < 10 ? 21 : 51);
    default:
        return 6;
    }
}

// ---------------------------------------------------------------- writing

int saveAsBinary(DataWindow *window, const QString &path, int version, bool report)
{
    // Stays 14 when there is no window or the target cannot be opened; a writer that ran replaces
    // it with its own result.
    int result = 14;
    if (window) {
        AtomicSave target(path);
        if (target.open()) {
            QDataStream stream(target.device());
            result = version > 13 ? saveAsBinaryVersion(stream, window, version)
                                  : saveAsOldVersion(stream, window, version);
            // The commit call is made for a failed write too, with false, so the target learns
            // that its contents must not be used. A commit that fails after a good write turns the
            // result into 13.
            const bool written = result == 0 && ok(stream);
            if (!target.commit(written) && result == 0)
                result = 13;
        }
        // A save in version 13 leaves the changed mark and the undo history as they are.
        if (result == 0 && version == DataFile::CurrentVersion) {
            window->setWindowChanged(false);
            window->clearUndoStack();
        }
    }
    if (result != 0 && report)
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return result;
}

int saveAsBinaryVersion(QDataStream &stream, DataWindow *window, int version)
{
    try {
        return dosaveAsBinaryVersion(stream, window, version);
    } catch (...) {
        return 13;
    }
}

int dosaveAsBinaryVersion(QDataStream &stream, DataWindow *window, int version)
{
    if (!window || window->getColumnCount() <= 0)
        return 13;
    const int n = window->getColumnCount();
    const StoredColumns stored = storedColumnsOf(window);
    const QString &note = window->getPostedNoteText();

    // The version word stands before the native header because decodeDataFile reads it by itself
    // to choose the decoder.
    stream << qint16(version);
    if (!ok(stream))
        return 13;
    const QByteArray kind = dataFileKind();
    NativeHeader::writeStart(stream, kind, BodyStreamVersion);
    // The note's length goes here, far ahead of its text at the end of the file, so that the
    // reader can count the note in its size check. The length is in UTF-16 units, not bytes.
    stream << qint8(isWinOS() ? 3 : 1) << qint32(note.size()) << qint8(0);
    NativeHeader::writeFill(stream, kind.size(), DataFile::KindBytes);

    // Types and row counts of all columns precede the column data, which lets the reader check the
    // whole file's claims before it creates a column.
    stream << qint32(n);
    writeInt16Array(stream, stored.types.constData(), n);
    writeInt32Array(stream, stored.rows.constData(), n);
    for (int c = 0; c < n && ok(stream); ++c) {
        const AbstractDataColumn &column = window->columnRef(c);
        column.getColumnInfo().writeToStream(stream);
        column.writeRangeToStream(stream, 0, stored.rows.at(c), version);
    }

    const QSize size = window->size();
    stream << qint32(size.width()) << qint32(size.height());
    const DataTable *grid = window->getDataTable();
    const SavedSplitState split = savedSplitStateOf(window);
    stream << qint8(split.horizontal) << qint8(split.vertical) << qint32(split.horizontalSize)
           << qint32(split.verticalSize);
    for (const QPoint &anchor : split.anchors)
        stream << qint32(anchor.x()) << qint32(anchor.y());
    const QVector<int> widths = grid->getColumnSizes(0, n - 1);
    // Exactly n widths must follow, since the reader takes n without a count of its own. If the
    // grid gives fewer, zero bytes fill the rest, four for each missing width.
    writeInt32Array(stream, widths.constData(), std::min(n, widths.size()));
    writeEmptyBytes(stream, 4 * (n - std::min(n, widths.size())));
    // The number of heights is not stored: the reader finds it again as the largest row count of
    // the columns.
    if (stored.largest > 0) {
        const QVector<int> heights = grid->getRowSizes(0, stored.largest - 1);
        writeInt32Array(stream, heights.constData(), std::min(stored.largest, heights.size()));
        writeEmptyBytes(stream, 4 * (stored.largest - std::min(stored.largest, heights.size())));
    }
    const DataTableCell cell = window->getCurrentCell();
    stream << qint32(cell.row) << qint32(cell.column);
    stream << qint8(window->isToolWidgetShown()) << qint8(window->getTableModel()->getHeaderIsExpanded());
    // An empty note writes nothing, not even a length word; the reader goes by the length in the
    // header.
    if (!note.isEmpty())
        stream << note;
    return ok(stream) ? 0 : 13;
}

// ---------------------------------------------------------------- decoding

bool doReadBinaryDataFormat(short version, QDataStream &stream, QVector<DataColumnPtr> &columns, DWinView &view)
{
    // Starts as failed, and an exception such as a failed allocation ends as failed too. The
    // columns are then emptied, but the view may hold part of what was read, so callers must drop
    // it.
    bool failed = true;
    try {
        failed = version < 14 ? doReadBinaryDataFormatLEV40(version, stream, columns, view)
                              : doReadBinaryDataFormatV50(version, stream, columns, view);
    } catch (...) {
        failed = true;
    }
    if (failed)
        columns.clear();
    return failed;
}

bool doReadBinaryDataFormatV50(short version, QDataStream &stream, QVector<DataColumnPtr> &columns, DWinView &view)
{
    columns.clear();
    if (version < 14)
        return true;
    int kindLength = 0;
    if (!NativeHeader::readStart(stream, dataFileKind(), DataFile::KindBytes, maxStreamVersion(), kindLength))
        return true;
    qint8 platform = 0, reserved = 0;
    qint32 noteLength = 0;
    stream >> platform >> noteLength >> reserved;
    NativeHeader::skipFill(stream, kindLength, DataFile::KindBytes);
    if (!ok(stream) || noteLength < 0)
        return true;

    qint32 n = 0;
    stream >> n;
    if (!ok(stream) || n < 1 || n > DataFile::MaxColumns)
        return true;
    // Each column needs two bytes for its type and four for its row count, so 1000 columns need
    // 6000 bytes. Checked before the two arrays are allocated.
    if (NativeHeader::bytesLeft(stream) < qint64(n) * 6)
        return true;
    QVector<qint16> types(n);
    QVector<qint32> rows(n);
    readInt16Array(stream, types.data(), n);
    readInt32Array(stream, rows.data(), n);
    if (!ok(stream))
        return true;

    // Everything the counts claim must be in the file before anything is
    // made for it: the columns, the view block and the note.
    int largest = 0;
    // The fixed part is window size 8, split flags 2, split sizes 8, four anchors 32, widths 4 per
    // column, current cell 8 and two flags 2. One column of 10 six-byte rows claims 64 + 20 + 60,
    // then 40 for its heights: 184 bytes. The sum is 64 bits wide because 1000 columns of 1000000
    // ten-byte rows reach 10000000000.
    qint64 claimed = 8 + 2 + 8 + 32 + 4 * qint64(n) + 8 + 2;
    for (int i = 0; i < n; ++i) {
        if (types.at(i) < MP::FloatType || types.at(i) > MP::IntegerType || rows.at(i) < 0
            || rows.at(i) > DataFile::MaxRows)
            return true;
        largest = std::max(largest, int(rows.at(i)));
        claimed += minimumColumnBytes(version) + qint64(rows.at(i)) * minimumRowBytes(types.at(i), version);
    }
    claimed += 4 * qint64(largest);
    // A stored QString is a four-byte length and two bytes per UTF-16 unit, so a note of 5 units
    // adds 14 bytes.
    if (noteLength > 0)
        claimed += 4 + 2 * qint64(noteLength);
    if (claimed > NativeHeader::bytesLeft(stream))
        return true;

    columns.reserve(n);
    // Each column's info record comes directly before its values, in the order the writer uses.
    // The check inside the loop stops at the first bad column instead of building the rest from a
    // failed stream.
    for (int i = 0; i < n; ++i) {
        ColumnInfo info;
        info.readFromStream(stream);
        columns.append(ReadDataColumn(stream, types.at(i), info, rows.at(i)));
        if (!ok(stream))
            return true;
    }

    qint32 width = 0, height = 0;
    stream >> width >> height;
    // A negative size means no stored size; taken as is, its far corner
    // could lie outside int.
    view.windowRect = QRect(QPoint(0, 0), QSize(std::max(width, 0), std::max(height, 0)));
    qint8 hSplit = 0, vSplit = 0;
    qint32 hSize = 0, vSize = 0;
    stream >> hSplit >> vSplit >> hSize >> vSize;
    view.horizontalSplit = hSplit != 0;
    view.verticalSplit = vSplit != 0;
    view.horizontalSplitSize = hSize;
    view.verticalSplitSize = vSize;
    view.viewAnchors.resize(4);
    for (QPoint &anchor : view.viewAnchors) {
        qint32 x = 0, y = 0;
        stream >> x >> y;
        anchor = QPoint(x, y);
    }
    view.columnWidths.resize(n);
    readInt32Array(stream, view.columnWidths.data(), n);
    readRowHeights(stream, view, largest);
    qint32 row = 0, column = 0;
    stream >> row >> column;
    view.currentCell = DataTableCell(row, column);
    qint8 toolStrip = 0, expanded = 0;
    stream >> toolStrip >> expanded;
    view.toolStripShown = toolStrip != 0;
    view.expandedHeaders = expanded != 0;
    if (noteLength > 0) {
        QString note;
        stream >> note;
        view.note = note;
    }
    return !ok(stream);
}

// ---------------------------------------------------------------- loading

bool readBinaryDataFile(QDataStream &stream, DataWindow *window, const DataTableCell &position, short version,
                        bool merge, bool &report)
{
    // Decoding, placing and applying must run in this order: placement works on the decoded
    // columns, and the window is not passed to anything until decoding has succeeded.
    DecodedDataFile decoded;
    decoded.version = version;
    decoded.view = DWinView(position.column);
    if (doReadBinaryDataFormat(version, stream, decoded.columns, decoded.view) || decoded.columns.isEmpty())
        return true;
    if (placeDecoded(window, position, merge, report, decoded))
        return true;
    return applyDecoded(window, decoded, version, merge, report);
}

int decodeDataFile(QIODevice &file, int firstColumn, DecodedDataFile &decoded)
{
    // The stream version is set before the first read, and the version word is taken before any
    // header is looked at.
    QDataStream stream(&file);
    stream.setVersion(BodyStreamVersion);
    qint16 version = 0;
    stream >> version;
    if (!ok(stream))
        return 12;
    // Stored before the range test, so a refused version can still be reported. If the word itself
    // cannot be read, the version stays 0 and the result is 12, not 16.
    decoded.version = version;
    if (version < DataFile::FirstVersion || version > DataFile::CurrentVersion)
        return 16;
    decoded.view = DWinView(firstColumn);
    if (doReadBinaryDataFormat(version, stream, decoded.columns, decoded.view) || decoded.columns.isEmpty())
        return 12;
    return 0;
}

int readBinaryData(QIODevice &file, DataWindow *window, bool &report, int &versionRead, bool merge)
{
    if (!window)
        return 12;
    // Decoded whole first: a damaged file never touches the window.
    DecodedDataFile decoded;
    // In a merge the file's first column goes to the current cell's column; otherwise the file
    // starts at column 0.
    const int result = decodeDataFile(file, merge ? window->getCurrentCell().column : 0, decoded);
    versionRead = decoded.version;
    if (result != 0)
        return result;
    return loadDecodedDataFile(window, decoded, report, merge);
}
