#pragma once

#include "shell/MiscSettings.h"
#include "data/window/DataWindowCommands.h"

// The undo commands of the series, mask, sort and transpose commands. Like the
// rest of the family they are made only by the window's build operations, and
// their first redo (the push) makes the change.

class DWin_FillSeries : public DWin_Command
{
public:
    DWin_FillSeries(DataWindow *w, const SeriesSettings &settings, const DataTableCellRange &range,
                    QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    SeriesSettings settings;
    DataTableCellRange range;
    ColumnSnapshot snapshot;
};

// The three mask commands: the range is kept clamped into the window, and
// undo and redo select it again.
class DWin_MaskCommand : public DWin_Command
{
public:
    enum Kind { Mask, Unmask, Invert };
    DWin_MaskCommand(DataWindow *w, Kind kind, const DataTableCellRange &range, const DataTableCell &cell,
                     QUndoCommand *parent);
    void redo() override;
    void undo() override;

private:
    void apply();
    void selectAndRefresh();
    Kind kind;
    DataTableCellRange range;
    DataTableCell cell;
    // The mask bits before the change; inverting needs none, as it undoes itself.
    FillSnapshot fills;
};

class DWin_MaskSelection : public DWin_MaskCommand
{
public:
    DWin_MaskSelection(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                       QUndoCommand *parent = nullptr)
        : DWin_MaskCommand(w, Mask, range, cell, parent)
    {
    }
};

class DWin_UnMaskSelection : public DWin_MaskCommand
{
public:
    DWin_UnMaskSelection(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                         QUndoCommand *parent = nullptr)
        : DWin_MaskCommand(w, Unmask, range, cell, parent)
    {
    }
};

class DWin_InvertMaskSelection : public DWin_MaskCommand
{
public:
    DWin_InvertMaskSelection(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                             QUndoCommand *parent = nullptr)
        : DWin_MaskCommand(w, Invert, range, cell, parent)
    {
    }
};

class DWin_Sort : public DWin_Command
{
public:
    DWin_Sort(DataWindow *w, const QVector<int> &rowOrder, int firstRow, const QVector<int> &columnList,
              QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    QVector<int> rowOrder;
    int firstRow;
    QVector<int> columnList;
    ColumnSnapshot snapshot;
};

// Redo only: the macro that holds it saved the cells it overwrites.
class DWin_Transpose : public DWin_Command
{
public:
    DWin_Transpose(DataWindow *w, const DataTableCell &topLeft, int rows, int columns, const ColumnSnapshot &saved,
                   QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override {}

private:
    DataTableCell topLeft;
    int rows, columns;
    ColumnSnapshot saved;
};

// Redo only: the macro that holds it saved the cells the sliced columns cover.
class DWin_ApplySlice : public DWin_Command
{
public:
    DWin_ApplySlice(DataWindow *w, const DataTableCell &topLeft, const QVector<DataColumnPtr> &columns,
                    QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override {}

private:
    DataTableCell topLeft;
    QVector<DataColumnPtr> columns;
};
