#pragma once

#include "data/window/DataWindowCommands.h"

#include <QVector>

// Undo steps of the user's dragging of a column or row boundary in the grid:
// one step for the whole drag, for one section or for every selected one.
// Range and cell are the selection shown again after each undo and redo.
class DWin_SizeChange : public DWin_Command
{
public:
    DWin_SizeChange(DataWindow *w, int textId, const DataTableCellRange &range, const DataTableCell &cell);

protected:
    void select();
    DataTableCellRange range;
    DataTableCell cell;
};

class DWin_SingleColumnWidthChange : public DWin_SizeChange
{
public:
    DWin_SingleColumnWidthChange(DataWindow *w, int column, int oldWidth, int newWidth,
                                 const DataTableCellRange &range, const DataTableCell &cell);
    void redo() override;
    void undo() override;

private:
    int column, oldWidth, newWidth;
};

class DWin_SelectionColumnWidthChange : public DWin_SizeChange
{
public:
    DWin_SelectionColumnWidthChange(DataWindow *w, int width, const QVector<int> &oldWidths,
                                    const DataTableCellRange &range, const DataTableCell &cell);
    void redo() override;
    void undo() override;

protected:
    int width;
    QVector<int> oldWidths;
};

// The width of the selected columns set from the palette; a run of such
// changes of one range is one step going back to the widths before the first.
class DWin_ColumnWidthChange : public DWin_SelectionColumnWidthChange
{
public:
    enum { MergeId = 2 };
    // The range is clamped into the window before the old widths are read.
    DWin_ColumnWidthChange(DataWindow *w, int width, const DataTableCellRange &range, const DataTableCell &cell);
    int id() const override { return MergeId; }
    bool mergeWith(const QUndoCommand *other) override;
};

// Widths fitted to the columns' contents, for consecutive columns.
class DWin_AdjustColumnWidth : public DWin_Command
{
public:
    DWin_AdjustColumnWidth(DataWindow *w, const QVector<int> &oldWidths, const QVector<int> &newWidths, int first);
    void redo() override;
    void undo() override;

private:
    QVector<int> oldWidths, newWidths;
    int first;
};

class DWin_SingleRowHeightChange : public DWin_SizeChange
{
public:
    DWin_SingleRowHeightChange(DataWindow *w, int row, int oldHeight, int newHeight,
                               const DataTableCellRange &range, const DataTableCell &cell);
    void redo() override;
    void undo() override;

private:
    int row, oldHeight, newHeight;
};

class DWin_SelectionRowHeightChange : public DWin_SizeChange
{
public:
    DWin_SelectionRowHeightChange(DataWindow *w, int height, const QVector<int> &oldHeights,
                                  const DataTableCellRange &range, const DataTableCell &cell);
    void redo() override;
    void undo() override;

private:
    int height;
    QVector<int> oldHeights;
};

// Heights of consecutive rows, as a file read them; redo does not mark the
// window changed.
class DWin_VectorRowHeightChange : public DWin_SizeChange
{
public:
    DWin_VectorRowHeightChange(DataWindow *w, int firstRow, int count, const QVector<int> &oldHeights,
                               const QVector<int> &newHeights, const DataTableCellRange &range,
                               const DataTableCell &cell);
    void redo() override;
    void undo() override;

private:
    void apply(const QVector<int> &heights);
    int firstRow, count;
    QVector<int> oldHeights, newHeights;
};
