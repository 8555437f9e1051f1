#pragma once

#include "data/DataWindowCommands.h"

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

private:
    int width;
    QVector<int> oldWidths;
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
