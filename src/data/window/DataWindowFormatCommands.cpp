#include "data/window/DataWindowFormatCommands.h"

#include "data/grid/DataTable.h"

DWin_FormatChange::DWin_FormatChange(DataWindow *w, const CFData &settings, const DataTableCellRange &range,
                                     const DataTableCell &cell)
    : DWin_Command(w, MiscStrings::Misc140, nullptr), settings(settings), range(range), cell(cell)
{
    w->boundCellRange(this->range);
    for (int c = this->range.startColumn; c <= this->range.endColumn; ++c) {
        SavedColumn record;
        record.settings = w->getColumnSettings(c);
        record.settings.changeFlags = settings.changeFlags;
        if (w->checkDataColumnTypeChange(settings, c)) {
            record.copy = DataColumnPtr(w->getColumn(c)->clone());
            record.typeChanged = true;
            typeChange = true;
        }
        saved.append(record);
    }
}

void DWin_FormatChange::finish()
{
    window->getDataTable()->setSelectionRange(range, cell, true);
    emit window->DWinColumnHeaderModified(range.startColumn, range.endColumn);
    if (window->getRowCount() > 0)
        emit window->DWinDataModified(0, range.startColumn, window->getRowCount() - 1, range.endColumn);
    // New values for the plots only when a type changed; looks and widths are no data.
    if (typeChange)
        window->sendQuedAutoRefresh();
}

void DWin_FormatChange::redo()
{
    failed = window->applyColumnFormatSettingsCmd(settings, range);
    finish();
}

void DWin_FormatChange::undo()
{
    if (saved.size() == range.endColumn - range.startColumn + 1) {
        for (int i = 0; i < saved.size(); ++i) {
            const int column = range.startColumn + i;
            const SavedColumn &record = saved.at(i);
            if (record.typeChanged) {
                window->changeDataTypeCmd(column, record.copy->getDataType(), false);
                window->getColumnInfo(column) = record.copy->getColumnInfo();
                DataWindow::replaceColumnData(window->getColumn(column), 0, record.copy);
            } else {
                window->setColumnStyle(record.settings, column);
            }
        }
    }
    finish();
}

bool DWin_FormatChange::mergeWith(const QUndoCommand *other)
{
    if (other->id() != id())
        return false;
    const auto *next = static_cast<const DWin_FormatChange *>(other);
    if (next->settings.changeFlags != settings.changeFlags || typeChange || next->typeChange ||
        !(next->range == range) || settings.changeFlags != CFData::PointSize)
        return false;
    settings = next->settings;
    return true;
}
