#include "formula/CalcDataLink.h"

#include "core/AbortCheck.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/columns/DataColumnRowWriter.h"
#include "data/window/DataWindow.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <new>
#include <vector>

namespace
{

// The cells of one numeric column a program wrote directly, with the state
// each had on the other side of its write: the old state while the writes
// are done, the new one while they are undone. Undo (from the last record)
// and redo (from the first) trade it with the cell's state, so that a cell
// written twice passes through each of its states.
struct WrittenCells {
    // Rows first .. first + count - 1, records in row order.
    struct Span {
        int first;
        int count;
    };
    int column = 0;
    std::vector<Span> spans;
    std::vector<short> fill;
    std::vector<double> values;

    // The cell's state before the write; on a shortage of memory nothing
    // is recorded.
    void record(int row, const DataColumnRowReader &reader)
    {
        if (spans.empty() || spans.back().first + spans.back().count != row)
            spans.push_back(Span{row, 0});
        fill.push_back(reader.getFillValue(row));
        values.push_back(reader.getDataValue(row));
        ++spans.back().count;
    }
    // The states of rows first .. first + count - 1, as record row by row;
    // doubles, when given, are the column's own array of values.
    void recordRows(int first, int count, const DataColumnRowReader &reader, const short *columnFill,
                    const double *doubles)
    {
        if (spans.empty() || spans.back().first + spans.back().count != first)
            spans.push_back(Span{first, 0});
        const size_t at = fill.size();
        // Both reserved first, growing by doubling: a shortage leaves the
        // records as they were, and a column written twice a row does not
        // move its records at every block.
        const size_t need = at + size_t(count);
        if (fill.capacity() < need)
            fill.reserve(std::max(need, 2 * fill.capacity()));
        if (values.capacity() < need)
            values.reserve(std::max(need, 2 * values.capacity()));
        fill.insert(fill.end(), columnFill + first, columnFill + first + count);
        if (doubles) {
            values.insert(values.end(), doubles + first, doubles + first + count);
        } else {
            for (int i = 0; i < count; ++i)
                values.push_back(reader.getDataValue(first + i));
        }
        spans.back().count += count;
    }
};

// One child of the run's undo step: the direct writes made while no event
// ran.
class RowWritesStep : public QUndoCommand
{
public:
    explicit RowWritesStep(DataWindow *window) : window(window) {}

    void redo() override
    {
        // The push: the writes are still to be made, by the run.
        if (pushed)
            exchange(false);
        pushed = true;
    }
    void undo() override { exchange(true); }

    std::vector<WrittenCells> cells;

private:
    void exchange(bool reverse)
    {
        for (WrittenCells &written : cells) {
            AbstractDataColumn &column = *window->getColumn(written.column);
            DataColumnRowWriter writer(column);
            const DataColumnRowReader reader(column);
            const size_t spanCount = written.spans.size();
            size_t i = reverse ? written.fill.size() : 0;
            for (size_t k = 0; k < spanCount; ++k) {
                const WrittenCells::Span span = written.spans[reverse ? spanCount - 1 - k : k];
                for (int n = 0; n < span.count; ++n) {
                    const int row = reverse ? span.first + span.count - 1 - n : span.first + n;
                    const size_t r = reverse ? --i : i++;
                    const short word = reader.getFillValue(row);
                    const double value = reader.getDataValue(row);
                    writer.setFillValue(row, written.fill[r]);
                    writer.setRawDataValue(row, written.values[r]);
                    written.fill[r] = word;
                    written.values[r] = value;
                }
            }
        }
    }

    DataWindow *window;
    bool pushed = false;
};

} // namespace

// The columns of a run of direct writes, each with its writer, its reader
// of the old states and, with undo on, its records in the pushed step.
struct CalcDataLink::RowWrites {
    struct Target {
        int column;
        DataColumnRowWriter writer;
        DataColumnRowReader reader;
        WrittenCells *record;
        // The column's arrays, the values only for a double column: a
        // stretch of rows is kept and written without a test a row.
        short *fill;
        double *doubles;
    };
    int first = 0;
    int count = 0;
    std::vector<Target> targets;
};

CalcDataLink::CalcDataLink(DataWindow *window) : dataWindow(window)
{
}

CalcDataLink::~CalcDataLink() = default;

DataWindow *CalcDataLink::window() const
{
    return dataWindow.data();
}

bool CalcDataLink::isAvailable() const
{
    return !dataWindow.isNull();
}

void CalcDataLink::protect(AbortCheck &check)
{
    if (isAvailable())
        check.protect(dataWindow.data());
}

QWidget *CalcDataLink::dialogParent() const
{
    return dataWindow.data();
}

int CalcDataLink::columnCount() const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->getMaxColumns() : 0;
}

int CalcDataLink::rowCount() const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->getMaxRows() : 0;
}

void CalcDataLink::rememberSelection()
{
    if (!isAvailable())
        return;
    keptRange = dataWindow->getSelectionRange();
    keptCell = dataWindow->getCurrentCell();
}

bool CalcDataLink::selectionBlock(CalcCellBlock &block) const
{
    if (keptRange.isEmpty())
        return false;
    const DataTableCellRange range = keptRange.ordered();
    block.top = range.startRow;
    block.bottom = range.endRow;
    block.left = range.startColumn;
    block.right = range.endColumn;
    return true;
}

void CalcDataLink::restoreSelection()
{
    if (!isAvailable())
        return;
    if (!keptRange.isEmpty())
        dataWindow->buildSetSelectionRange(keptRange, keptCell, true);
    else
        dataWindow->buildSetCurrentCell(keptCell, false, false);
}

// The per-cell reads ask the guarded pointer itself: they run for every cell
// of a run and need no second virtual call.
bool CalcDataLink::isTextColumn(int column) const
{
    const DataWindow *w = dataWindow.data();
    return w && w->isColumnTextType(column);
}

int CalcDataLink::fillBits(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getFillValue(row) & 3 : 0;
}

double CalcDataLink::value(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getDataValue(row) : 0.0;
}

void CalcDataLink::readFillBits(int column, int first, int count, unsigned char *bits) const
{
    const DataWindow *w = dataWindow.data();
    if (!w) {
        std::fill(bits, bits + count, 0);
        return;
    }
    const short *fill = w->columnRef(column).getFillPtr() + first;
    for (int i = 0; i < count; ++i)
        bits[i] = (unsigned char)(fill[i] & 3);
}

const double *CalcDataLink::doubleRows(int column) const
{
    const DataWindow *w = dataWindow.data();
    if (!w)
        return nullptr;
    const AbstractDataColumn &source = w->columnRef(column);
    return source.getDataType() == MP::DoubleType ? static_cast<const double *>(source.getDataPtr()) : nullptr;
}

void CalcDataLink::readRows(int column, int first, int count, double *values, unsigned char *bits) const
{
    const DataWindow *w = dataWindow.data();
    if (!w) {
        std::fill(values, values + count, 0.0);
        std::fill(bits, bits + count, 0);
        return;
    }
    readFillBits(column, first, count, bits);
    const AbstractDataColumn &source = w->columnRef(column);
    if (source.getDataType() == MP::DoubleType) {
        const double *from = static_cast<const double *>(source.getDataPtr()) + first;
        std::copy(from, from + count, values);
    } else {
        for (int i = 0; i < count; ++i)
            values[i] = source.getDataValue(first + i);
    }
}

QString CalcDataLink::text(int row, int column) const
{
    const DataWindow *w = dataWindow.data();
    return w ? w->columnRef(column).getStringValue(row) : QString();
}

void CalcDataLink::setValue(int row, int column, double value)
{
    if (RowWrites *writes = rowWrites.get(); writes && unsigned(row - writes->first) < unsigned(writes->count)) {
        for (RowWrites::Target &target : writes->targets) {
            if (target.column != column)
                continue;
            if (WrittenCells *record = target.record) {
                try {
                    record->record(row, target.reader);
                } catch (const std::bad_alloc &) {
                    emit dataWindow->DWinMemoryError();
                    return;
                }
            }
            target.writer.setValueAndMask(row, value);
            return;
        }
    }
    if (DataWindow *w = dataWindow.data())
        w->buildPgmSetDataValue(row, column, value);
}

void CalcDataLink::setValues(int column, int first, int count, const double *values)
{
    if (RowWrites *writes = rowWrites.get();
        writes && count > 0 && first >= writes->first && first + count <= writes->first + writes->count) {
        for (RowWrites::Target &target : writes->targets) {
            if (target.column != column)
                continue;
            if (WrittenCells *record = target.record) {
                try {
                    record->recordRows(first, count, target.reader, target.fill, target.doubles);
                } catch (const std::bad_alloc &) {
                    emit dataWindow->DWinMemoryError();
                    return;
                }
            }
            if (double *to = target.doubles) {
                // As setValueAndMask: filled and not masked, and a value
                // that is not finite stored as the column's sentinel.
                short *fill = target.fill;
                for (int row = first; row < first + count; ++row) {
                    fill[row] = short((fill[row] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
                    to[row] = DoubleColumnTraits::fromDouble(values[row - first]);
                }
            } else {
                for (int i = 0; i < count; ++i)
                    target.writer.setValueAndMask(first + i, values[i]);
            }
            return;
        }
    }
    for (int i = 0; i < count && isAvailable(); ++i)
        setValue(first + i, column, values[i]);
}

void CalcDataLink::beginRowWrites(const int *columns, int columnCount, int first, int count)
{
    rowWrites.reset();
    DataWindow *w = dataWindow.data();
    if (!w || count <= 0)
        return;
    const bool undo = !w->isNoUndo();
    // Writes outside the run's change bracket keep their own undo steps.
    if (undo && !changesOpen)
        return;
    std::unique_ptr<RowWrites> writes(new RowWrites);
    writes->first = first;
    writes->count = count;
    std::unique_ptr<RowWritesStep> step(undo ? new RowWritesStep(w) : nullptr);
    try {
        if (step)
            step->cells.reserve(size_t(columnCount));
        for (int k = 0; k < columnCount; ++k) {
            const int c = columns[k];
            const bool seen = std::any_of(writes->targets.begin(), writes->targets.end(),
                                          [c](const RowWrites::Target &t) { return t.column == c; });
            if (seen || c < 0 || c >= w->getMaxColumns())
                continue;
            AbstractDataColumn &column = *w->getColumn(c);
            if (column.getDataType() == MP::TextType || first < 0 || first + count > column.getColumnSize())
                continue;
            WrittenCells *record = nullptr;
            if (step) {
                step->cells.emplace_back();
                record = &step->cells.back();
                record->column = c;
                // Values and fill words for every row: no growth while the rows go by.
                record->spans.reserve(16);
                record->fill.reserve(size_t(count));
                record->values.reserve(size_t(count));
            }
            // The writer detaches the arrays that the reader then reads.
            DataColumnRowWriter writer(column);
            double *doubles =
                column.getDataType() == MP::DoubleType ? static_cast<double *>(column.getDataPtr()) : nullptr;
            writes->targets.push_back(
                RowWrites::Target{c, writer, DataColumnRowReader(column), record, column.getFillPtr(), doubles});
        }
    } catch (const std::bad_alloc &) {
        // The writes go cell by cell, through the window's own records.
        return;
    }
    if (writes->targets.empty())
        return;
    if (step)
        w->undoStack()->push(step.release());
    rowWrites = std::move(writes);
}

void CalcDataLink::endRowWrites()
{
    rowWrites.reset();
}

void CalcDataLink::setText(int row, int column, const QString &text)
{
    if (isAvailable())
        dataWindow->buildPgmSetStringValue(row, column, text);
}

void CalcDataLink::clearCell(int row, int column)
{
    if (isAvailable())
        dataWindow->buildPgmClearCell(row, column);
}

void CalcDataLink::setMasked(int row, int column, bool masked)
{
    if (isAvailable())
        dataWindow->buildPgmSetMaskBit(row, column, masked);
}

void CalcDataLink::setColumnName(int column, const QString &name)
{
    if (isAvailable())
        dataWindow->buildSetColumnName(column, name);
}

bool CalcDataLink::addColumns(int count)
{
    if (count <= 0)
        return false;
    return !isAvailable() || dataWindow->AddColumns(count) != 0;
}

bool CalcDataLink::addRows(int count)
{
    if (count <= 0)
        return false;
    return !isAvailable() || dataWindow->AddRows(count) != 0;
}

int CalcDataLink::curveFitValue(int column, int fitKind, double x, double &y, const QString &fitName)
{
    return isAvailable() ? dataWindow->getCurveFitValue(column, fitKind, x, y, fitName) : FitRefused;
}

bool CalcDataLink::isNoUndo() const
{
    return isAvailable() && dataWindow->isNoUndo();
}

void CalcDataLink::setNoUndo(bool on)
{
    if (isAvailable())
        dataWindow->setNoUndo(on);
}

void CalcDataLink::openChanges()
{
    if (!isAvailable())
        return;
    const int lastColumn = dataWindow->getMaxColumns() - 1;
    const int lastRow = dataWindow->getMaxRows() - 1;
    dataWindow->beginUndoMacro(MiscStrings::Misc146);
    changesOpen = true;
    dataWindow->buildCallAutoRefreshUndo();
    dataWindow->buildSaveSelectionRange(keptRange, keptCell);
    dataWindow->buildHeaderRestored(0, lastColumn);
    dataWindow->buildDataRestored(0, 0, lastRow, lastColumn);
}

void CalcDataLink::markChanged()
{
    if (isAvailable())
        dataWindow->setWindowChanged(true);
}

void CalcDataLink::announceHeaders()
{
    if (isAvailable())
        dataWindow->buildHeaderModified(0, dataWindow->getMaxColumns() - 1);
}

void CalcDataLink::announceData()
{
    if (isAvailable())
        dataWindow->buildDataModified(0, 0, dataWindow->getMaxRows() - 1, dataWindow->getMaxColumns() - 1);
}

void CalcDataLink::closeChanges()
{
    if (!isAvailable())
        return;
    rowWrites.reset();
    dataWindow->buildCallAutoRefresh();
    dataWindow->endUndoMacro();
    changesOpen = false;
}
