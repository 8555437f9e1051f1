#pragma once

#include "data/window/DataWindow.h"

#include <QUndoCommand>

#include <vector>

// Column snapshots: new columns holding only the saved rows.
ColumnSnapshot saveRowColumnRange(DataWindow *window, int firstRow, int lastRow, int firstColumn, int lastColumn);
ColumnSnapshot saveColumnList(DataWindow *window, int firstRow, int count, const QVector<int> &columns);
FillSnapshot saveFillRowColumnRange(DataWindow *window, const DataTableCellRange &range);

// The undo commands of data windows, made only by the window's build
// operations. The first redo (the push) makes the change.
class DWin_Command : public QUndoCommand
{
public:
    DWin_Command(DataWindow *window, int textId, QUndoCommand *parent);

protected:
    DataWindow *window;
};

class DWin_SetMaxRows : public DWin_Command
{
public:
    DWin_SetMaxRows(DataWindow *w, int newCount, int oldCount, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int newCount, oldCount;
    // The rows a shrink drops, so that undo brings them back with their data.
    ColumnSnapshot dropped;
};

class DWin_SetMaxColumns : public DWin_Command
{
public:
    DWin_SetMaxColumns(DataWindow *w, int newCount, int oldCount, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int newCount, oldCount;
    ColumnSnapshot dropped;
};

class DWin_ClearSelection : public DWin_Command
{
public:
    DWin_ClearSelection(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                        QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    DataTableCellRange range;
    DataTableCell cell;
};

// The current cell put in place or cleared: one command does what the other undoes.
class DWin_CurrentCellStep : public DWin_Command
{
protected:
    DWin_CurrentCellStep(DataWindow *w, int textId, const DataTableCell &cell, bool selectCell, bool scrollTo,
                         QUndoCommand *parent);
    void putCell();
    void clearCell();

private:
    DataTableCell cell;
    bool selectCell, scrollTo;
};

class DWin_ClearCurrentCell : public DWin_CurrentCellStep
{
public:
    DWin_ClearCurrentCell(DataWindow *w, const DataTableCell &cell, bool selectCell, bool scrollTo,
                          QUndoCommand *parent = nullptr);
    void redo() override { clearCell(); }
    void undo() override { putCell(); }
};

class DWin_SetCurrentCell : public DWin_CurrentCellStep
{
public:
    DWin_SetCurrentCell(DataWindow *w, const DataTableCell &cell, bool selectCell, bool scrollTo,
                        QUndoCommand *parent = nullptr);
    void redo() override { putCell(); }
    void undo() override { clearCell(); }
};

class DWin_SetSelectionRange : public DWin_Command
{
public:
    DWin_SetSelectionRange(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell, bool notify,
                           QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    DataTableCellRange range;
    DataTableCell cell;
    bool notify;
};

class DWin_SaveSelectionRange : public DWin_Command
{
public:
    DWin_SaveSelectionRange(DataWindow *w, const DataTableCellRange &range, const DataTableCell &cell,
                            QUndoCommand *parent = nullptr);
    void redo() override {}
    void undo() override;

private:
    DataTableCellRange range;
    DataTableCell cell;
};

class DWin_ShiftRowsDown : public DWin_Command
{
public:
    DWin_ShiftRowsDown(DataWindow *w, int firstRow, int lastRow, int count, int firstColumn, int lastColumn,
                       bool emitModified, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int firstRow, lastRow, count, firstColumn, lastColumn;
    bool emitModified;
    // The rows the moved block lands on, so that undo gives back the rows
    // below the block as they were, filled or not.
    ColumnSnapshot overwritten;
    int from = 0, to = -1;
};

class DWin_DeleteRowRange : public DWin_Command
{
public:
    DWin_DeleteRowRange(DataWindow *w, int firstRow, int lastRow, int firstColumn, int lastColumn, bool shiftUp,
                        bool emitModified, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int firstRow, lastRow, firstColumn, lastColumn;
    bool shiftUp, emitModified;
    int count;
    ColumnSnapshot snapshot;
};

class DWin_InsertColumnsAt : public DWin_Command
{
public:
    DWin_InsertColumnsAt(DataWindow *w, int column, int count, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int column, count, inserted = 0;
};

class DWin_DeleteColumnRange : public DWin_Command
{
public:
    DWin_DeleteColumnRange(DataWindow *w, int first, int last, bool emitModified, bool saveData,
                           QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int first, last;
    bool emitModified;
    // The deleted columns themselves: kept whatever the save flag says, so
    // that undo loses nothing; holding them costs no copy.
    ColumnSnapshot removed;
};

class DWin_SaveRowColumnRange : public DWin_Command
{
public:
    DWin_SaveRowColumnRange(DataWindow *w, int firstRow, int lastRow, int firstColumn, int lastColumn,
                            bool emitModified, bool restoreType, QUndoCommand *parent = nullptr);
    void redo() override {}
    void undo() override;

private:
    int firstRow, firstColumn, lastColumn;
    bool emitModified, restoreType;
    ColumnSnapshot snapshot;
};

class DWin_ChangeColumnDataType : public DWin_Command
{
public:
    DWin_ChangeColumnDataType(DataWindow *w, int column, MP::DataTypes type, bool emitModified,
                              QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int column;
    MP::DataTypes type;
    bool emitModified;
    DataColumnPtr original;
};

// Header changes: the new and the old header of one column.
class DWin_SetColumnInfo : public DWin_Command
{
public:
    DWin_SetColumnInfo(DataWindow *w, int column, const ColumnInfo &info, const ColumnInfo &old,
                       QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

protected:
    DWin_SetColumnInfo(DataWindow *w, int textId, int column, const ColumnInfo &info, const ColumnInfo &old);
    void apply(const ColumnInfo &header);
    int column;
    ColumnInfo info, old;
};

class DWin_SetColumnName : public DWin_SetColumnInfo
{
public:
    DWin_SetColumnName(DataWindow *w, int column, const QString &name, const QString &oldName,
                       QUndoCommand *parent = nullptr);
};

class DWin_SetColumnNumberFormat : public DWin_SetColumnInfo
{
public:
    DWin_SetColumnNumberFormat(DataWindow *w, int column, const NumberFormat &format, const NumberFormat &oldFormat,
                               QUndoCommand *parent = nullptr);
};

class DWin_ColumnNameChange : public DWin_SetColumnInfo
{
public:
    DWin_ColumnNameChange(DataWindow *w, int column, const QString &name, QUndoCommand *parent = nullptr);
};

class DWin_ReplaceColumnData : public DWin_Command
{
public:
    DWin_ReplaceColumnData(DataWindow *w, int column, int firstRow, const DataColumnPtr &source,
                           QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int column, firstRow;
    DataColumnPtr source;
    ColumnSnapshot saved;
};

// Whole columns put in place of the window's: the columns taken out are kept,
// not copied, and go back on undo.
class DWin_PutColumns : public DWin_Command
{
public:
    DWin_PutColumns(DataWindow *w, const QVector<int> &columns, const ColumnSnapshot &replacements,
                    QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void swap();
    QVector<int> columns;
    // The columns that go in on redo, then the ones they replaced.
    ColumnSnapshot held;
};

// One-direction bracket steps.
class DWin_DataModified : public DWin_Command
{
public:
    DWin_DataModified(DataWindow *w, int startRow, int startColumn, int endRow, int endColumn, bool undoSide,
                      QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void send();
    int startRow, startColumn, endRow, endColumn;
    bool undoSide;
};

class DWin_HeaderModified : public DWin_Command
{
public:
    DWin_HeaderModified(DataWindow *w, int first, int last, bool undoSide, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    int first, last;
    bool undoSide;
};

// A single cell edited in the grid: the old fill word, value and text come back.
class DWin_CellChange : public DWin_Command
{
public:
    DWin_CellChange(DataWindow *w, int textId, int row, int column, double value, const QString &text, bool isText,
                    bool filled);
    void redo() override;
    void undo() override;

private:
    int row, column;
    double value, oldValue;
    QString text, oldText;
    bool isText, filled;
    short oldFill;
};

class DWin_CellDataChange : public DWin_CellChange
{
public:
    DWin_CellDataChange(DataWindow *w, int row, int column, double value, bool filled,
                        QUndoCommand *parent = nullptr);
};

class DWin_CellStringChange : public DWin_CellChange
{
public:
    DWin_CellStringChange(DataWindow *w, int row, int column, const QString &text, bool filled,
                          QUndoCommand *parent = nullptr);
};

// Program cell writes; consecutive commands of one kind merge into one.
class DWin_PgmCommand : public DWin_Command
{
public:
    enum { ClearCellId = 3, SetDataValueId = 4, SetStringValueId = 5, SetMaskBitId = 6 };
    using DWin_Command::DWin_Command;
};

// A growing array of plain values kept in blocks: once the first block is
// full, every further block is allocated at its full size, so appending never
// copies what is already stored and a long run costs no reallocation.
template <typename T> class DWin_BlockArray
{
public:
    enum : size_t { BlockShift = 14, BlockSize = size_t(1) << BlockShift, BlockMask = BlockSize - 1 };

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void push_back(const T &value)
    {
        if (blocks.empty() || blocks.back().size() == BlockSize) {
            blocks.emplace_back();
            // A second block means a long run: later blocks start at full size.
            if (blocks.size() > 1)
                blocks.back().reserve(BlockSize);
        }
        blocks.back().push_back(value);
        ++count;
    }
    T &operator[](size_t i) { return blocks[i >> BlockShift][i & BlockMask]; }
    const T &operator[](size_t i) const { return blocks[i >> BlockShift][i & BlockMask]; }
    T &back() { return blocks.back().back(); }
    const T &back() const { return blocks.back().back(); }
    // Drops the elements from n on.
    void truncate(size_t n)
    {
        if (n >= count)
            return;
        count = n;
        blocks.resize((n + BlockMask) >> BlockShift);
        if (!blocks.empty())
            blocks.back().resize(n - ((blocks.size() - 1) << BlockShift));
    }
    void append(const DWin_BlockArray &other)
    {
        for (size_t i = 0; i < other.size(); ++i)
            push_back(other[i]);
    }
    size_t capacityBytes() const
    {
        size_t bytes = blocks.capacity() * sizeof(std::vector<T>);
        for (const std::vector<T> &block : blocks)
            bytes += block.capacity() * sizeof(T);
        return bytes;
    }

private:
    std::vector<std::vector<T>> blocks;
    size_t count = 0;
};

// One command holds every write of an unbroken run of one kind. The records
// are kept column-wise, so that a run of a million writes costs a few growing
// arrays and no allocation per cell; a field a kind does not need is not kept.
// The cells are kept as spans of consecutive rows of one column, which is how
// a program run writes them.
//
// A record holds the cell's state from the other side of its write: the old
// state while the write is done, the new one while it is undone. Undo (in
// reverse order) and redo (in order) both exchange it with the cell's state,
// so each write costs one value and not two. A mask write keeps only the
// mask bit; the others keep the filled and mask bits and the value, or the
// text in a text column.
class DWin_PgmCells : public DWin_PgmCommand
{
public:
    DWin_PgmCells(DataWindow *w, int mergeId, int row, int column, double value, const QString &text, bool masked);
    void redo() override;
    void undo() override;
    int id() const override { return mergeId; }
    bool mergeWith(const QUndoCommand *other) override;
    int recordCount() const { return int(flags.size()); }
    // Saves the cell's old state, records the write and makes it, as a merged
    // push would; for the window's writes into the run that is still open.
    // The column is the window's column of that index. On a shortage of
    // memory nothing is recorded or written.
    void appendWrite(AbstractDataColumn &target, int row, int column, double value, const QString &text,
                     bool masked);
    // Bytes held per written cell, growth slack included.
    double bytesPerRecord() const;
    // The command as a program cell command of that kind, or null. Cheaper
    // than a dynamic cast, as it is asked once per cell a program writes.
    static DWin_PgmCells *ofKind(QUndoCommand *command, int kind);

private:
    enum Flags : quint8 { Filled = 1, Masked = 2, TextColumn = 4 };
    // Rows firstRow .. firstRow + count - 1 of one column, records in row order.
    struct Span {
        qint32 firstRow;
        qint32 column;
        qint32 count;
    };
    void record(const AbstractDataColumn &target, int row, int column);
    void addCell(int row, int column);
    void write(AbstractDataColumn &target, int row, double value, const QString &text, bool masked) const;
    void exchange(bool reverse);
    void exchangeCell(AbstractDataColumn &target, int row, size_t i, QString *text);

    int mergeId;
    // The push's redo makes the first write; every later redo exchanges.
    bool firstWritePending = true;
    double firstValue;
    QString firstText;
    bool firstMasked;
    DWin_BlockArray<Span> spans;
    DWin_BlockArray<quint8> flags;
    DWin_BlockArray<double> values;  // all but mask writes
    std::vector<QString> texts;      // only the writes into text columns, in order
};

class DWin_PgmClearCell : public DWin_PgmCells
{
public:
    DWin_PgmClearCell(DataWindow *w, int row, int column, QUndoCommand *parent = nullptr);
};

class DWin_PgmSetDataValue : public DWin_PgmCells
{
public:
    DWin_PgmSetDataValue(DataWindow *w, int row, int column, double value, QUndoCommand *parent = nullptr);
};

class DWin_PgmSetStringValue : public DWin_PgmCells
{
public:
    DWin_PgmSetStringValue(DataWindow *w, int row, int column, const QString &text, QUndoCommand *parent = nullptr);
};

class DWin_PgmSetMaskBit : public DWin_PgmCells
{
public:
    DWin_PgmSetMaskBit(DataWindow *w, int row, int column, bool masked, QUndoCommand *parent = nullptr);
};

// A change made in place to the note, such as the lines an import keeps
// there: the text `removed`, `offset` characters from the start and `tail`
// from the end, became `inserted`. Undo and redo
// swap the two where the note still holds what they replace, so what the
// user typed elsewhere in the note since stays.
class DWin_NoteChange : public DWin_Command
{
public:
    DWin_NoteChange(DataWindow *w, const QString &before, const QString &after, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void swap(const QString &from, const QString &to);
    int offset = 0;
    int tail = 0;
    QString removed, inserted;
    bool pushed = false;
};

class DWin_AutoRefresh : public DWin_Command
{
public:
    explicit DWin_AutoRefresh(DataWindow *w, QUndoCommand *parent = nullptr) : DWin_Command(w, -1, parent) {}
    void redo() override { window->sendQuedAutoRefresh(); }
    void undo() override {}
};

class DWin_AutoRefreshUndo : public DWin_Command
{
public:
    explicit DWin_AutoRefreshUndo(DataWindow *w, QUndoCommand *parent = nullptr) : DWin_Command(w, -1, parent) {}
    void redo() override {}
    void undo() override { window->sendQuedAutoRefresh(); }
};
