#include "data/window/DataWindowRowColumnCommands.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowFormatCommands.h"
#include "data/window/DataWindowServices.h"

#include <QUndoStack>

#include <functional>

namespace {

// The selection and current cell as the command found them; the clear steps
// record them so that undoing the command gives them back.
struct CommandStart
{
    explicit CommandStart(DataWindow *window)
        : range(window->getSelectionRange()), cell(window->getCurrentCell())
    {
    }
    void clear(DataWindow *window) const
    {
        window->buildClearCurrentCell(cell, false, true);
        window->buildClearSelection(range);
    }
    DataTableCellRange range;
    DataTableCell cell;
};

MiscSettings &settings()
{
    return GetMiscSettings();
}

} // namespace

void doDWInsertRow(DataWindow *window)
{
    if (!window)
        return;
    const CommandStart start(window);
    const DataTableCellRange r = start.range.ordered();
    window->beginUndoMacro(MiscStrings::Misc104);
    window->buildCallAutoRefreshUndo();
    start.clear(window);
    window->InsertRowsAt(r.startRow, 1, r.startColumn, r.endColumn);
    window->buildSetCurrentCell(start.cell, true, true);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

void doDWDeleteRow(DataWindow *window)
{
    if (!window)
        return;
    const CommandStart start(window);
    const DataTableCellRange r = start.range.ordered();
    window->beginUndoMacro(MiscStrings::Misc107);
    window->buildCallAutoRefreshUndo();
    start.clear(window);
    window->DeleteRowRange(r.startRow, r.endRow, 0, window->getColumnCount() - 1, true, true);
    window->buildSetCurrentCell(start.cell, true, true);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

void doDWInsertColumn(DataWindow *window)
{
    if (!window)
        return;
    const CommandStart start(window);
    window->beginUndoMacro(MiscStrings::Misc108);
    window->buildCallAutoRefreshUndo();
    start.clear(window);
    window->InsertColumnsAt(start.cell.column, 1);
    window->buildSetCurrentCell(DataTableCell(0, start.cell.column), true, true);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

void doDWDeleteColumn(DataWindow *window)
{
    if (!window)
        return;
    const CommandStart start(window);
    const DataTableCellRange r = start.range.ordered();
    window->beginUndoMacro(MiscStrings::Misc110);
    window->buildCallAutoRefreshUndo();
    start.clear(window);
    window->DeleteColumnRange(r.startColumn, r.endColumn, true);
    DataTableCell cell(0, r.startColumn);
    window->boundRowColumnIndex(cell);
    window->buildSetCurrentCell(cell, true, true);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

void doDWCompressRows(DataWindow *window)
{
    if (!window)
        return;
    const CommandStart start(window);
    window->beginUndoMacro(MiscStrings::Misc96);
    start.clear(window);
    window->CompressExcessRows();
    DataTableCell cell = start.cell;
    window->boundRowColumnIndex(cell);
    window->buildSetCurrentCell(cell, true, true);
    window->endUndoMacro();
}

namespace {

// Adds the number of rows or columns its dialog stored, in one undo step; the
// current cell moves onto the first one added.
void addFromDialog(DataWindow *window, const std::function<bool(DataWindow *)> &ask,
                   MiscStrings::MiscStringId step, int MiscSettings::*amount,
                   int (DataWindow::*count)() const, int (DataWindow::*add)(int), int DataTableCell::*axis)
{
    if (!window)
        return;
    if (!ask || !ask(window))
        return;
    const CommandStart start(window);
    window->beginUndoMacro(step);
    start.clear(window);
    const int oldCount = (window->*count)();
    const int result = (window->*add)(settings().*amount);
    DataTableCell cell = start.cell;
    if ((window->*count)() != oldCount)
        cell.*axis = oldCount;
    window->buildSetCurrentCell(cell, true, true);
    window->endUndoMacro();
    // A full window gained nothing: give back the cell and selection at once,
    // and leave no step to redo that would only select.
    if (result == 3 && !window->isNoUndo())
        dropLastUndoStep(window->undoStack());
}

} // namespace

void doDWAddRows(DataWindow *window)
{
    addFromDialog(window, dataWindowServices().askAddRows, MiscStrings::Misc94, &MiscSettings::addRowsCount,
                  &DataWindow::getRowCount, &DataWindow::AddRows, &DataTableCell::row);
}

void doDWAppendColumns(DataWindow *window)
{
    addFromDialog(window, dataWindowServices().askAddColumns, MiscStrings::Misc102, &MiscSettings::addColumnsCount,
                  &DataWindow::getColumnCount, &DataWindow::AddColumns, &DataTableCell::column);
}

void doDWGoToCell(DataWindow *window)
{
    if (!window)
        return;
    const auto &ask = dataWindowServices().askGoToCell;
    if (!ask || !ask(window))
        return;
    DataTableCell cell(settings().goToRow, settings().goToColumn);
    window->boundRowColumnIndex(cell);
    if (cell != window->getCurrentCell())
        window->setCurrentCellCmd(cell, true, true);
}

void doDWSetInsertOverwrite(bool overwrite)
{
    MPApplication::instance()->setInsertOverwriteMode(overwrite);
}
