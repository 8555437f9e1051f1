#include "docfiles/DataFile.h"

#include "shell/MPApplication.h"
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
#include <QHeaderView>
#include <QUndoStack>
#include <algorithm>
#include <new>
#include <optional>

namespace {
constexpr int NoteLimit = 900000000;
// Sizes read from a file are brought into this range before the grid takes them.
constexpr int LargestSection = 10000;
// Every native stream of this program is written in this version.
constexpr int BodyStreamVersion = 18;

QByteArray dataFileKind()
{
    MPApplication *app = MPApplication::instance();
    return app ? app->dataStreams().dataFileKind.toLatin1() : QByteArrayLiteral("marigoldPlot/data-file-binary");
}

int maxStreamVersion()
{
    MPApplication *app = MPApplication::instance();
    return app ? app->dataStreams().maxStreamVersion : 19;
}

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

// The section sizes of a view, brought to sizes the grid can show.
void clampSizes(QVector<int> &sizes)
{
    for (int &size : sizes)
        size = std::clamp(size, 1, LargestSection);
}

// Rows with a height other than the grid's default, as (row, height); only
// those are given to the grid, so that a million rows of the default height
// cost nothing.
QVector<QPoint> heightsToApply(const QVector<int> &heights, int firstRow, int rows, int standard)
{
    QVector<QPoint> changed;
    for (int i = 0; i < heights.size() && firstRow + i < rows; ++i) {
        if (heights.at(i) != standard)
            changed.append(QPoint(firstRow + i, heights.at(i)));
    }
    return changed;
}

} // namespace

void dropFailedMerge(DataWindow *window, int countBefore)
{
    QUndoStack *stack = window->undoStack();
    if (stack->count() <= countBefore || stack->index() != stack->count())
        return;
    auto *macro = const_cast<QUndoCommand *>(stack->command(stack->count() - 1));
    macro->undo();
    macro->setObsolete(true);
    // An obsolete command is removed from the stack by the undo.
    stack->undo();
}

namespace {
// The view state taken from a file, clamped to what this window and screen allow.
void clampView(DWinView &view, const DataWindow *window)
{
    clampSizes(view.columnWidths);
    clampSizes(view.rowHeights);
    view.horizontalSplitSize = std::max(view.horizontalSplitSize, 0);
    view.verticalSplitSize = std::max(view.verticalSplitSize, 0);
    for (QPoint &anchor : view.viewAnchors)
        anchor = QPoint(std::max(anchor.x(), 0), std::max(anchor.y(), 0));
    // A pane the split does not make has no anchor, as a shown window's grid
    // gives none; the older layout repeats another pane's anchor in its place.
    if (view.viewAnchors.size() >= 4) {
        if (!view.verticalSplit)
            view.viewAnchors[1] = QPoint();
        if (!view.horizontalSplit)
            view.viewAnchors[2] = QPoint();
        if (!view.verticalSplit || !view.horizontalSplit)
            view.viewAnchors[3] = QPoint();
    }
    // The current cell is bound once the window has the file's columns and rows.
    Q_UNUSED(window)
}

QSize clampedWindowSize(const QSize &stored)
{
    MPApplication *app = MPApplication::instance();
    const QSize screen = app ? app->defaultScreenFrame().size() : QSize(1024, 768);
    return QSize(std::clamp(stored.width(), 100, std::max(100, screen.width())),
                 std::clamp(stored.height(), 100, std::max(100, screen.height())));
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
    state.anchors.resize(4);
    return state;
}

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
    int result = 14;
    if (window) {
        AtomicSave target(path);
        if (target.open()) {
            QDataStream stream(target.device());
            result = version > 13 ? saveAsBinaryVersion(stream, window, version)
                                  : saveAsOldVersion(stream, window, version);
            const bool written = result == 0 && ok(stream);
            if (!target.commit(written) && result == 0)
                result = 13;
        }
        if (result == 0 && version == DataFile::CurrentVersion) {
            window->setWindowChanged(false);
            window->clearUndoStack();
        }
    }
    if (result != 0 && report)
        MPApplication::instance()->showErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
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

    stream << qint16(version);
    if (!ok(stream))
        return 13;
    const QByteArray kind = dataFileKind();
    NativeHeader::writeStart(stream, kind, BodyStreamVersion);
    stream << qint8(isWinOS() ? 3 : 1) << qint32(note.size()) << qint8(0);
    NativeHeader::writeFill(stream, kind.size(), DataFile::KindBytes);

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
    writeInt32Array(stream, widths.constData(), std::min(n, widths.size()));
    writeEmptyBytes(stream, 4 * (n - std::min(n, widths.size())));
    if (stored.largest > 0) {
        const QVector<int> heights = grid->getRowSizes(0, stored.largest - 1);
        writeInt32Array(stream, heights.constData(), std::min(stored.largest, heights.size()));
        writeEmptyBytes(stream, 4 * (stored.largest - std::min(stored.largest, heights.size())));
    }
    const DataTableCell cell = window->getCurrentCell();
    stream << qint32(cell.row) << qint32(cell.column);
    stream << qint8(window->isToolWidgetShown()) << qint8(window->getTableModel()->getHeaderIsExpanded());
    if (!note.isEmpty())
        stream << note;
    return ok(stream) ? 0 : 13;
}

// ---------------------------------------------------------------- decoding

bool doReadBinaryDataFormat(short version, QDataStream &stream, QVector<DataColumnPtr> &columns, DWinView &view)
{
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
    qint64 claimed = 8 + 2 + 8 + 32 + 4 * qint64(n) + 8 + 2;
    for (int i = 0; i < n; ++i) {
        if (types.at(i) < MP::FloatType || types.at(i) > MP::IntegerType || rows.at(i) < 0
            || rows.at(i) > DataFile::MaxRows)
            return true;
        largest = std::max(largest, int(rows.at(i)));
        claimed += minimumColumnBytes(version) + qint64(rows.at(i)) * minimumRowBytes(types.at(i), version);
    }
    claimed += 4 * qint64(largest);
    if (noteLength > 0)
        claimed += 4 + 2 * qint64(noteLength);
    if (claimed > NativeHeader::bytesLeft(stream))
        return true;

    columns.reserve(n);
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
    view.rowHeights.resize(largest);
    readInt32Array(stream, view.rowHeights.data(), largest);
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

namespace {
// Where a decoded file goes in the window; true when it cannot fit, which
// changes nothing.
bool placeDecoded(const DataWindow *window, const DataTableCell &position, bool merge, bool &report,
                  DecodedDataFile &d)
{
    clampView(d.view, window);
    d.h = 0;
    for (const DataColumnPtr &column : qAsConst(d.columns))
        d.h = std::max(d.h, column->getColumnSize());
    d.r0 = position.row;
    d.c0 = position.column;
    d.c1 = d.c0 + d.columns.size() - 1;
    d.w = -1;
    if (merge && window->getRowCount() > 0 && d.c0 < window->getColumnCount())
        d.w = window->FindLastFilledRow(d.r0, window->getRowCount() - 1, d.c0,
                                        std::min(d.c1, window->getColumnCount() - 1), false);
    d.insert = merge && d.w >= d.r0;
    d.needed = d.insert ? qint64(d.h) + d.w + 1 : qint64(d.h) + d.r0;
    if (d.needed > DataWindow::MaxRows) {
        MPApplication::instance()->showErrorMessage(ErrorStrings::Err1);
        report = false;
        return true;
    }
    return false;
}

// The decoded file into the window, through its build operations.
bool applyDecoded(DataWindow *window, DecodedDataFile &d, short version, bool merge, bool &report)
{
    const QVector<DataColumnPtr> &read = d.columns;
    const DWinView &view = d.view;
    const int r0 = d.r0;
    const int c0 = d.c0;
    int c1 = d.c1;
    const int w = d.w;
    const int h = d.h;
    const bool insert = d.insert;
    const qint64 needed = d.needed;
    const bool currentLayout = version >= 13;

    DataTableCellRange range = window->getSelectionRange();
    window->boundCellRange(range);
    const DataTableCell cell = window->getCurrentCell();
    window->buildClearCurrentCell(cell, false, true);
    window->buildClearSelection(range, cell);
    if (window->getRowCount() > 0)
        window->buildDataRestored(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    window->buildHeaderRestored(0, window->getColumnCount() - 1);

    if (c1 >= window->getColumnCount()) {
        window->AddColumns(c1 - window->getColumnCount() + 1);
        c1 = std::min(c1, window->getColumnCount() - 1);
    }
    DataTable *grid = window->getDataTable();
    if (!merge) {
        // A new window takes the decoded columns themselves, without a copy;
        // its rows grow around them.
        const int rows = window->getRowCount();
        const int finalRows =
            needed > rows ? std::min(rows + DataWindow::GetAdjustedNumRows(int(needed) - rows), int(DataWindow::MaxRows))
                          : rows;
        for (int j = 0; c0 + j <= c1; ++j) {
            const DataColumnPtr &column = read.at(j);
            if (column->getColumnSize() != finalRows && column->setColumnSize(finalRows))
                return true;
            window->replaceColumnPointer(c0 + j, column);
        }
        if (finalRows > rows && window->AddRows(finalRows - rows) != 0) {
            report = false;
            return true;
        }
        if (currentLayout) {
            for (int j = 0; c0 + j <= c1 && j < view.columnWidths.size(); ++j)
                grid->setColumnWidth(c0 + j, view.columnWidths.at(j));
            grid->setChangedRowSizes(heightsToApply(view.rowHeights, r0, window->getRowCount(),
                                                    grid->getView(0)->verticalHeader()->defaultSectionSize()));
        }
    } else {
        if (needed > window->getRowCount() && window->AddRows(int(needed) - window->getRowCount()) != 0) {
            report = false;
            return true;
        }
        if (insert)
            window->buildShiftRowsDown(r0, w, h, c0, c1, true);
        for (int j = 0; c0 + j <= c1; ++j) {
            const int c = c0 + j;
            const DataColumnPtr &source = read.at(j);
            const MP::DataTypes fileType = source->getDataType();
            const MP::DataTypes type = DataWindow::CheckDataTypePriority(fileType, window->getColumnDataType(c));
            if (window->changeDataType(c, type, false) || window->getColumnDataType(c) != type)
                return true;
            const ColumnInfo &header = source->getColumnInfo();
            if (type == fileType) {
                if (currentLayout) {
                    window->buildSetColumnInfo(c, header);
                } else {
                    window->buildSetColumnName(c, header.getColumnName());
                    window->buildSetColumnNumberFormat(c, header.getNumberFormat());
                }
            } else {
                window->buildSetColumnName(c, header.getColumnName());
            }
            if (source->getColumnSize() > 0)
                window->buildReplaceColumnData(c, r0, source);
            if (currentLayout && j < view.columnWidths.size()) {
                const int old = grid->getColumnWidth(c);
                if (old != view.columnWidths.at(j))
                    window->buildSingleColumnWidthChange(c, old, view.columnWidths.at(j), range, cell);
            }
        }
        if (currentLayout) {
            const int count = std::min(int(view.rowHeights.size()), window->getRowCount() - r0);
            if (count > 0) {
                const QVector<int> old = grid->getRowSizes(r0, r0 + count - 1);
                const QVector<int> heights = view.rowHeights.mid(0, count);
                if (old != heights)
                    window->buildVectorRowHeightChange(r0, count, old, heights, range, cell);
            }
        }
    }
    if (needed > 0)
        window->buildDataModified(0, c0, int(needed) - 1, c1);
    window->buildHeaderModified(c0, c1);

    DataTableCell current(r0, c0);
    if (!merge && currentLayout) {
        if (view.windowRect.width() > 0 && view.windowRect.height() > 0)
            window->setBaseWindowSize(clampedWindowSize(view.windowRect.size()));
        if (view.expandedHeaders != window->getTableModel()->getHeaderIsExpanded())
            grid->headerStateChanged(view.expandedHeaders);
        if (view.toolStripShown != window->isToolWidgetShown())
            window->showToolWidget(view.toolStripShown);
        current = view.currentCell;
        window->boundRowColumnIndex(current);
        // The sizes are in the grid already; the first show applies the rest.
        DWinView pending = view;
        pending.columnWidths.clear();
        pending.rowHeights.clear();
        pending.note.clear();
        window->setDFileView(pending);
    }

    QString &note = window->getPostedNoteText();
    if (!view.note.isEmpty() && (note.isEmpty() || merge) && note.size() < NoteLimit) {
        if (!note.isEmpty())
            note.append(GetConstNumberSettings().lfChar);
        note.append(view.note);
        if (note.size() > NoteLimit)
            note.truncate(NoteLimit);
    }
    window->buildSetCurrentCell(current, true, merge || !currentLayout);
    return false;
}
} // namespace

bool readBinaryDataFile(QDataStream &stream, DataWindow *window, const DataTableCell &position, short version,
                        bool merge, bool &report)
{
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
    QDataStream stream(&file);
    stream.setVersion(BodyStreamVersion);
    qint16 version = 0;
    stream >> version;
    if (!ok(stream))
        return 12;
    decoded.version = version;
    if (version < DataFile::FirstVersion || version > DataFile::CurrentVersion)
        return 16;
    decoded.view = DWinView(firstColumn);
    if (doReadBinaryDataFormat(version, stream, decoded.columns, decoded.view) || decoded.columns.isEmpty())
        return 12;
    return 0;
}

int loadDecodedDataFile(DataWindow *window, DecodedDataFile &decoded, bool &report, bool merge)
{
    if (!window || decoded.columns.isEmpty())
        return 12;
    DataTableCell position(0, 0);
    std::optional<DataWindowNoUndo> noUndo;
    if (merge) {
        window->getEditAreaText();
        position = window->getCurrentCell();
    } else {
        noUndo.emplace(window, true);
    }
    // Placed before the window changes: a file that cannot fit leaves the
    // window, its undo and redo history included, untouched.
    if (placeDecoded(window, position, merge, report, decoded))
        return 12;
    const bool wasChanged = window->isWindowChanged();
    const int historyBefore = window->undoStack()->count();
    const QString noteBefore = window->getPostedNoteText();
    window->setUpdatesEnabled(false);
    window->beginUndoMacro(MiscStrings::Misc145);
    window->buildCallAutoRefreshUndo();
    bool failed = true;
    try {
        failed = applyDecoded(window, decoded, decoded.version, merge, report);
    } catch (...) {
        failed = true;
    }
    if (!failed)
        emit window->DWPostedNoteChanged(!window->getPostedNoteText().isEmpty());
    window->buildCallAutoRefresh();
    window->endUndoMacro();
    window->setUpdatesEnabled(true);
    if (failed && merge) {
        dropFailedMerge(window, historyBefore);
        window->getPostedNoteText() = noteBefore;
        window->setWindowChanged(wasChanged);
    } else {
        window->setWindowChanged(merge);
    }
    return failed ? 12 : 0;
}

int readBinaryData(QIODevice &file, DataWindow *window, bool &report, int &versionRead, bool merge)
{
    if (!window)
        return 12;
    // Decoded whole first: a damaged file never touches the window.
    DecodedDataFile decoded;
    const int result = decodeDataFile(file, merge ? window->getCurrentCell().column : 0, decoded);
    versionRead = decoded.version;
    if (result != 0)
        return result;
    return loadDecodedDataFile(window, decoded, report, merge);
}
