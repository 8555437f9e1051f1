#include "data/window/DecodedDataFile.h"

#include "shell/MPApplication.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QHeaderView>
#include <QUndoStack>
#include <algorithm>
#include <optional>

namespace {
constexpr int NoteLimit = 900000000;
// Sizes read from a file are brought into this range before the grid takes them.
constexpr int LargestSection = 10000;

// The section sizes of a view, brought to sizes the grid can show.
void clampSizes(QVector<int> &sizes)
{
    for (int &size : sizes)
        size = std::clamp(size, 1, LargestSection);
}

// Rows with a height other than the grid's default, as (row, height); only
// those are given to the grid, so that a million rows of the default height
// cost nothing.
QVector<QPoint> heightsToApply(const DWinView &view, int firstRow, int rows, int standard)
{
    QVector<QPoint> changed;
    const QVector<int> &heights = view.rowHeights;
    for (int i = 0; i < heights.size() && firstRow + i < rows; ++i) {
        if (heights.at(i) != standard)
            changed.append(QPoint(firstRow + i, heights.at(i)));
    }
    if (view.sameRowHeight != standard) {
        const int end = int(std::min<qint64>(qint64(firstRow) + view.rowHeightCount(), rows));
        for (int row = firstRow + heights.size(); row < end; ++row)
            changed.append(QPoint(row, view.sameRowHeight));
    }
    return changed;
}

// The view state taken from a file, clamped to what this window and screen allow.
void clampView(DWinView &view, const DataWindow *window)
{
    clampSizes(view.columnWidths);
    clampSizes(view.rowHeights);
    if (view.sameHeightRows > 0)
        view.sameRowHeight = std::clamp(view.sameRowHeight, 1, LargestSection);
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

} // namespace

QSize clampedWindowSize(const QSize &stored)
{
    MPApplication *app = MPApplication::instance();
    const QSize screen = app ? app->defaultScreenFrame().size() : QSize(1024, 768);
    return QSize(std::clamp(stored.width(), 100, std::max(100, screen.width())),
                 std::clamp(stored.height(), 100, std::max(100, screen.height())));
}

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
        ShowErrorMessage(ErrorStrings::Err1);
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
            // No list, no call: the grid's resync after a change of sizes
            // moves its scroll bars, which has the header place all its rows.
            const QVector<QPoint> heights = heightsToApply(view, r0, window->getRowCount(),
                                                           grid->getView(0)->verticalHeader()->defaultSectionSize());
            if (!heights.isEmpty())
                grid->setChangedRowSizes(heights);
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
            const int count = std::min(view.rowHeightCount(), window->getRowCount() - r0);
            if (count > 0) {
                const QVector<int> old = grid->getRowSizes(r0, r0 + count - 1);
                const QVector<int> heights = view.rowHeightsFrom(0, count);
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
        // Assigned empty, not cleared: a clear of the shared list would copy
        // a million heights first.
        DWinView pending = view;
        pending.columnWidths = QVector<int>();
        pending.clearRowHeights();
        pending.note = QString();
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
    // The file's note added to the window's is part of the merge's step.
    window->buildNoteChangedFrom(noteBefore);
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
