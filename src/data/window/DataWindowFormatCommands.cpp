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
            // The conversion makes a new column and leaves this one as it is,
            // so the column itself is kept instead of a copy.
            record.original = w->getColumn(c);
            record.info = record.original->getColumnInfo();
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
    // A column converted before comes back as it was made; its settings are
    // applied again below and its type already matches.
    for (int i = 0; i < saved.size(); ++i) {
        SavedColumn &record = saved[i];
        if (record.typeChanged && !record.converted.isNull()) {
            window->replaceColumnPointer(range.startColumn + i, record.converted);
            record.converted.clear();
        }
    }
    failed = window->applyColumnFormatSettingsCmd(settings, range);
    finish();
}

void DWin_FormatChange::undo()
{
    if (saved.size() == range.endColumn - range.startColumn + 1) {
        for (int i = 0; i < saved.size(); ++i) {
            const int column = range.startColumn + i;
            SavedColumn &record = saved[i];
            if (record.typeChanged) {
                // Columns change places: nothing is converted back or copied.
                const DataColumnPtr live = window->getColumn(column);
                if (live != record.original) {
                    record.converted = live;
                    window->replaceColumnPointer(column, record.original);
                }
                // A conversion that failed left the settings on the column itself.
                window->getColumnInfo(column) = record.info;
            } else {
                window->setColumnStyle(record.settings, column);
            }
        }
    }
    finish();
}

void DWin_FormatChange::releaseConverted()
{
    for (SavedColumn &record : saved)
        record.converted.clear();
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
