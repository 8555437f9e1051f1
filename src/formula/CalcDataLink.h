#pragma once

#include "core/MPDefs.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"

#include <QPointer>
#include <QString>

#include <memory>

class AbortCheck;
class DataWindow;
class QWidget;

// A block of cells: rows top..bottom and columns left..right, inclusive and
// ordered.
struct CalcCellBlock {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The calculator's one way into a data window.
//
// Contract:
// - Every operation first asks whether the window still exists; once it is
//   gone (closed mid-run) each answers as for an empty window and touches
//   nothing. The pointer is guarded, so a deleted window is never reached.
// - Cell operations trust their indexes: the calculator passes only rows and
//   columns inside the counts it has just read.
// - Writes go through the window's undoable program cell operations; they
//   merge into the open change bracket, or change the window directly while
//   undo is off.
// - Growth answers true when the window refused (the window reports why).
// - Fit values come from the curve fits stored with the columns.
class CalcDataLink
{
public:
    enum { MaxColumns = 1000, MaxRows = 1000000 };
    // Answers of curveFitValue.
    enum { FitValue = 0, FitNoValue = 1, FitRefused = -1 };

    explicit CalcDataLink(DataWindow *window = nullptr);
    virtual ~CalcDataLink();
    CalcDataLink(const CalcDataLink &) = delete;
    CalcDataLink &operator=(const CalcDataLink &) = delete;

    DataWindow *window() const;

    // The window exists.
    virtual bool isAvailable() const;
    // Keeps the window from being deleted by commands run inside the check.
    virtual void protect(AbortCheck &check);
    // The parent of the program dialogs.
    virtual QWidget *dialogParent() const;

    virtual int columnCount() const;
    virtual int rowCount() const;

    // Keeps the selection and current cell for selectionBlock and
    // restoreSelection.
    virtual void rememberSelection();
    // The remembered selection as an ordered block; false when it is a
    // single cell (no selection).
    virtual bool selectionBlock(CalcCellBlock &block) const;
    virtual void restoreSelection();

    virtual bool isTextColumn(int column) const;
    // Bit 0 filled, bit 1 masked.
    virtual int fillBits(int row, int column) const;
    // The column's value of the row (a text column answers row + 1).
    virtual double value(int row, int column) const;
    virtual QString text(int row, int column) const;
    // Rows first .. first + count - 1 of a numeric column at once, as value
    // and fillBits answer them one by one; the rows lie inside the column.
    virtual void readRows(int column, int first, int count, double *values, unsigned char *bits) const;
    // The same bits alone.
    virtual void readFillBits(int column, int first, int count, unsigned char *bits) const;
    // The values of a double column where they lie, for reads until the
    // next write to that column or the next event; null for other columns.
    virtual const double *doubleRows(int column) const;

    virtual void setValue(int row, int column, double value);
    // Rows first .. first + count - 1 of a column at once, as setValue one by
    // one in row order; stops where the window goes.
    virtual void setValues(int column, int first, int count, const double *values);
    // Readies rows first .. first + count - 1 of the numeric columns for
    // value writes (setValue): the columns' arrays are taken once and each
    // write keeps the cell's old state for the run's undo step, in place of
    // a per-cell command of the window. The caller ends it (endRowWrites)
    // before it writes again after events may have run. A no-op where the
    // window has no such columns, or when undo is on outside the change
    // bracket of openChanges.
    virtual void beginRowWrites(const int *columns, int columnCount, int first, int count);
    virtual void endRowWrites();
    virtual void setText(int row, int column, const QString &text);
    virtual void clearCell(int row, int column);
    virtual void setMasked(int row, int column, bool masked);
    virtual void setColumnName(int column, const QString &name);

    virtual bool addColumns(int count);
    virtual bool addRows(int count);

    // The value at x of the column's fit of a kind (-1 general, by name when
    // given): FitValue with y set, FitNoValue, or FitRefused after the
    // window's message.
    virtual int curveFitValue(int column, int fitKind, double x, double &y, const QString &fitName);

    // Undo: the no-undo flag, and the change bracket of a run that writes.
    virtual bool isNoUndo() const;
    virtual void setNoUndo(bool on);
    // Opens the "Formula" macro with the steps that restore the selection,
    // the headers and the data when it is undone.
    virtual void openChanges();
    // Marks the window changed.
    virtual void markChanged();
    // Announce that every header, or every cell, may have changed.
    virtual void announceHeaders();
    virtual void announceData();
    // Requests the plot refresh and closes the macro.
    virtual void closeChanges();

private:
    struct RowWrites;
    QPointer<DataWindow> dataWindow;
    DataTableCellRange keptRange;
    DataTableCell keptCell;
    // The change bracket this link opened is open: writes may join it.
    bool changesOpen = false;
    std::unique_ptr<RowWrites> rowWrites;
};
