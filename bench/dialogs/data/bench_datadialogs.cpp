// Binning a million values, a wide table of a thousand columns, and a
// column's type change with its undo, each beside a plain loop over the same
// arrays.
#include "support/MPBenchMain.h"
#include "shell/MiscSettings.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "dialogs/data/BinData.h"
#include "data/window/CFData.h"

#include <QLineEdit>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each benchmark builds its window outside the timed loop with makeWindow, so a dialog run and its
// Reference run read equal arrays. The binning runs hand it either to a BinData dialog, through
// calculateMinMax and then recalculate, or to plainBinning. The type changes go through
// typeChangeApply, which applies a CFData and undoes it in every round but times one of the two; a
// text round trip and a memcpy of one column stand beside them.
std::unique_ptr<DataWindow> makeWindow(int columns, int rows)
{
    // A request for one column still makes two. The loop below leaves the spare one unfilled, and
    // typeChangeApply counts on it being there as column 1.
    std::unique_ptr<DataWindow> w(new DataWindow(std::max(columns, 2), rows, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < columns; ++c) {
        w->changeDataTypeCmd(c, MP::DoubleType, false);
        // Taken after the type change, since the cast to double * holds only for a column of
        // DoubleType.
        auto *values = static_cast<double *>(w->GetColumnDataPtr(c));
        short *fill = w->getColumn(c)->getFillPtr();
        for (int r = 0; r < rows; ++r) {
            // The last term is a slow drift: about 100 at row 999,999, but under 0.1 in a table of
            // 1,000 rows.
            values[r] = std::sin(r * 0.001 + c) * 100.0 + r * 1e-4;
            // Assigns the whole word, so no mask bit is left and every row passes the test in
            // plainBinning.
            fill[r] = AbstractDataColumn::FillBit;
        }
    }
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, rows - 1, columns - 1), DataTableCell(0, 0), false);
    w->clearUndoStack();
    return w;
}

// What the dialog's work comes down to: the fill-word test, the limits, the
// bin index and the counts, straight over the arrays.
void plainBinning(const DataWindow &w, int columns, int rows, int bins, std::vector<int> &counts)
{
    // The limits start inverted so that the first usable value replaces both. With no usable row
    // nothing is counted and the counts stay zero.
    double low = 1.79e308, high = -1.79e308;
    for (int c = 0; c < columns; ++c) {
        const auto *values = static_cast<const double *>(w.columnRef(c).getDataPtr());
        const short *fill = w.columnRef(c).getFillPtr();
        for (int r = 0; r < rows; ++r) {
            // Keeps a row only if its fill bit is set and its mask bits are clear. The counting
            // pass repeats the test, so both passes see the same rows.
            if ((fill[r] & AbstractDataColumn::FillAndMaskBits) != AbstractDataColumn::FillBit)
                continue;
            low = std::min(low, values[r]);
            high = std::max(high, values[r]);
        }
    }
    // Lifts the top limit a little so that the largest value passes v < high below: with limits 0
    // and 100 it becomes 100.0000001.
    high += (high - low) * 1e-9;
    const double width = (high - low) / bins;
    // One flat block, column after column: with 400 bins, column 2 starts at index 800. The assign
    // also clears the counts of the round before.
    counts.assign(size_t(columns) * bins, 0);
    for (int c = 0; c < columns; ++c) {
        const auto *values = static_cast<const double *>(w.columnRef(c).getDataPtr());
        const short *fill = w.columnRef(c).getFillPtr();
        int *column = counts.data() + size_t(c) * bins;
        for (int r = 0; r < rows; ++r) {
            if ((fill[r] & AbstractDataColumn::FillAndMaskBits) != AbstractDataColumn::FillBit)
                continue;
            const double v = values[r];
            // With low 0 and a width of 0.25, a value of 30.1 gives 120.4 and lands in bin 120.
            // The min keeps a quotient rounded up to bins inside this column's counts.
            if (v >= low && v < high)
                ++column[std::min(int((v - low) / width), bins - 1)];
        }
    }
}

void BM_BinDataOpening(benchmark::State &state)
{
    const int columns = int(state.range(0));
    auto w = makeWindow(columns, 1000000);
    BinDataSettings settings;
    BinData dialog(w.get(), settings, nullptr);
    dialog.MinValueEdit->setText("auto");
    dialog.MaxValueEdit->setText("auto");
    dialog.BinCountEdit->setText("auto");
    for (auto _ : state) {
        dialog.calculateMinMax();
        dialog.recalculate();
        benchmark::DoNotOptimize(dialog.binnedCount(0));
    }
    // Reports the bin count that "auto" led to, to be read against the fixed 400 of the reference.
    state.counters["bins"] = dialog.binCount();
}
BENCHMARK(BM_BinDataOpening)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_BinDataOpeningReference(benchmark::State &state)
{
    const int columns = int(state.range(0));
    auto w = makeWindow(columns, 1000000);
    std::vector<int> counts;
    for (auto _ : state) {
        plainBinning(*w, columns, 1000000, 400, counts);
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_BinDataOpeningReference)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_BinDataWideTable(benchmark::State &state)
{
    auto w = makeWindow(1000, 1000);
    BinDataSettings settings;
    BinData dialog(w.get(), settings, nullptr);
    dialog.resize(800, 600);
    dialog.show();
    // These limits hold every value, as 1,000 rows stay within 100.1 of zero; 400 bins make each
    // 0.505 wide.
    dialog.MinValueEdit->setText("-101");
    dialog.MaxValueEdit->setText("101");
    dialog.BinCountEdit->setText("400");
    for (auto _ : state) {
        dialog.calculateMinMax();
        dialog.recalculate();
        benchmark::DoNotOptimize(dialog.binnedCount(999));
    }
    state.counters["bins"] = dialog.binCount();
    state.counters["columns"] = dialog.columnCount();
}
BENCHMARK(BM_BinDataWideTable)->Unit(benchmark::kMillisecond);

void BM_BinDataWideTableReference(benchmark::State &state)
{
    auto w = makeWindow(1000, 1000);
    std::vector<int> counts;
    for (auto _ : state) {
        plainBinning(*w, 1000, 1000, 400, counts);
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_BinDataWideTableReference)->Unit(benchmark::kMillisecond);

constexpr int TypeRows = 1000000;

CFData typeChange(int numberType)
{
    CFData change;
    change.numberType = numberType;
    change.changeFlags = CFData::NumberGroup | CFData::NumberType;
    return change;
}

// Apply of a type to a double column; Undo is timed apart and gives the
// column back for the next round.
void typeChangeApply(benchmark::State &state, int numberType, bool timeUndo)
{
    auto w = makeWindow(1, TypeRows);
    w->changeDataTypeCmd(1, MP::DoubleType, false);
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, TypeRows - 1, 0), DataTableCell(0, 0), false);
    for (auto _ : state) {
        CFData change = typeChange(numberType);
        // The timer runs at the start of each round. With timeUndo it stops for the Apply and runs
        // for the undo, otherwise the other way round, and it is running again when the round
        // ends.
        if (timeUndo)
            state.PauseTiming();
        w->applyColumnFormatSettings(change);
        if (timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        // Needed in both modes: without it the next Apply would start from a column already
        // converted.
        w->undoStack()->undo();
        if (!timeUndo)
            state.ResumeTiming();
    }
    // The undo step keeps the column from before the change itself, its
    // values and fill words, and makes no copy of it.
    state.counters["undoKeptBytes"] = double(TypeRows) * (sizeof(double) + sizeof(short));
}

void BM_ApplyDoubleToText(benchmark::State &state) { typeChangeApply(state, CFData::CFText, false); }
void BM_ApplyDoubleToFloat(benchmark::State &state) { typeChangeApply(state, CFData::CFFloat, false); }
void BM_UndoDoubleToText(benchmark::State &state) { typeChangeApply(state, CFData::CFText, true); }
void BM_UndoDoubleToFloat(benchmark::State &state) { typeChangeApply(state, CFData::CFFloat, true); }
BENCHMARK(BM_ApplyDoubleToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyDoubleToFloat)->Unit(benchmark::kMillisecond);
// An undo takes far less time than the paused Apply before it, so a count
// grown to fill the minimum time would run the Applies for hours.
BENCHMARK(BM_UndoDoubleToText)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UndoDoubleToFloat)->Unit(benchmark::kMillisecond)->Iterations(20);

// The values through their text and back, as the conversion does at most.
void BM_ApplyReferenceTextLoop(benchmark::State &state)
{
    auto w = makeWindow(1, TypeRows);
    const auto *values = static_cast<const double *>(w->columnRef(0).getDataPtr());
    const NumberFormat format = w->getColumnNumberFormat(0);
    std::vector<QString> texts(TypeRows);
    for (auto _ : state) {
        double sum = 0;
        for (int r = 0; r < TypeRows; ++r) {
            texts[size_t(r)] = MPDoubleToString(values[r], format, MP::DoubleType);
            // The sum uses each parsed value, so the parsing can't be dropped as unused work.
            sum += MPStringToDouble(texts[size_t(r)], format, MP::FloatType);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ApplyReferenceTextLoop)->Unit(benchmark::kMillisecond);

void BM_UndoReferenceMemcpy(benchmark::State &state)
{
    auto w = makeWindow(1, TypeRows);
    // Allocated and zeroed before the loop, so a round times the copying alone.
    std::vector<double> values(TypeRows);
    std::vector<short> fill(TypeRows);
    for (auto _ : state) {
        std::memcpy(values.data(), w->columnRef(0).getDataPtr(), sizeof(double) * TypeRows);
        std::memcpy(fill.data(), w->columnRef(0).getFillPtr(), sizeof(short) * TypeRows);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(fill.data());
    }
}
BENCHMARK(BM_UndoReferenceMemcpy)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
