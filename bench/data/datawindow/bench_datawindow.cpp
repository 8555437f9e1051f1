// Row insertion and deletion at the top of a million-row window, and a
// million-row type change, each with its undo, beside a memmove of the same
// bytes.
#include "support/MPBenchMain.h"
#include "data/window/DataWindow.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 10;
// Rows left empty at the end, so that ten rows can open at the top.
constexpr int Filled = Rows - 100;
// Bytes of one row of one double column: the value and its fill word.
constexpr size_t RowBytes = sizeof(double) + sizeof(short);

std::unique_ptr<DataWindow> makeWindow(int columns, MP::DataTypes type)
{
    std::unique_ptr<DataWindow> w(new DataWindow(columns, Rows, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < columns; ++c) {
        w->changeDataTypeCmd(c, type, false);
        for (int r = 0; r < Filled; ++r)
            w->setDataValueFM(r, c, r + c * 0.5);
    }
    w->clearUndoStack();
    return w;
}

void BM_InsertTenRowsAtTopAndUndo(benchmark::State &state)
{
    auto w = makeWindow(Columns, MP::DoubleType);
    for (auto _ : state) {
        w->InsertRowsAt(0, 10, 0, Columns - 1);
        w->doUndo();
    }
    benchmark::DoNotOptimize(w->getColumn(0)->getDataValue(10));
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * Columns * Filled * int64_t(RowBytes));
}
BENCHMARK(BM_InsertTenRowsAtTopAndUndo)->Unit(benchmark::kMillisecond);

void BM_DeleteTenRowsAtTopAndUndo(benchmark::State &state)
{
    auto w = makeWindow(Columns, MP::DoubleType);
    for (auto _ : state) {
        w->buildDeleteRowRange(0, 9, 0, Columns - 1, true, true);
        w->doUndo();
    }
    benchmark::DoNotOptimize(w->getColumn(0)->getDataValue(10));
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * Columns * Rows * int64_t(RowBytes));
}
BENCHMARK(BM_DeleteTenRowsAtTopAndUndo)->Unit(benchmark::kMillisecond);

// The same bytes moved by hand: ten columns of values and fill words, down
// and back up by ten rows.
void BM_MemmoveTenColumnsBothWays(benchmark::State &state)
{
    std::vector<std::vector<double>> values(Columns, std::vector<double>(Rows, 1.0));
    std::vector<std::vector<short>> fills(Columns, std::vector<short>(Rows, 1));
    for (auto _ : state) {
        for (int c = 0; c < Columns; ++c) {
            std::memmove(values[c].data() + 10, values[c].data(), (Rows - 10) * sizeof(double));
            std::memmove(fills[c].data() + 10, fills[c].data(), (Rows - 10) * sizeof(short));
            std::memmove(values[c].data(), values[c].data() + 10, (Rows - 10) * sizeof(double));
            std::memmove(fills[c].data(), fills[c].data() + 10, (Rows - 10) * sizeof(short));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * Columns * Rows * int64_t(RowBytes));
}
BENCHMARK(BM_MemmoveTenColumnsBothWays)->Unit(benchmark::kMillisecond);

void BM_ChangeTypeAndUndo(benchmark::State &state)
{
    auto w = makeWindow(1, MP::DoubleType);
    const auto target = MP::DataTypes(state.range(0));
    for (auto _ : state) {
        w->buildChangeDataType(0, target, true);
        w->doUndo();
    }
    benchmark::DoNotOptimize(w->getColumn(0)->getDataValue(10));
    state.SetBytesProcessed(int64_t(state.iterations()) * Rows * int64_t(RowBytes));
}
BENCHMARK(BM_ChangeTypeAndUndo)->Arg(MP::FloatType)->Arg(MP::IntegerType)->Arg(MP::DateTimeType)
    ->Unit(benchmark::kMillisecond);

// One column's values and fill words copied once, as the type change reads
// and writes them.
void BM_MemmoveOneColumn(benchmark::State &state)
{
    std::vector<double> values(Rows, 1.0), valuesOut(Rows);
    std::vector<short> fills(Rows, 1), fillsOut(Rows);
    for (auto _ : state) {
        std::memmove(valuesOut.data(), values.data(), Rows * sizeof(double));
        std::memmove(fillsOut.data(), fills.data(), Rows * sizeof(short));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * Rows * int64_t(RowBytes));
}
BENCHMARK(BM_MemmoveOneColumn)->Unit(benchmark::kMillisecond);
// A million rows added to a shown-size window of one column, as an import's
// growth adds them: the columns' growth and the grid's new row count. The
// window goes back to its rows outside the timer.
void BM_AddMillionRows(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w(new DataWindow(1, 100, nullptr));
    DataWindowNoUndo off(w.get());
    w->resize(600, 400);
    for (auto _ : state) {
        w->AddRows(Rows - 100);
        state.PauseTiming();
        w->setMaxRows(100);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(w->getRowCount());
}
BENCHMARK(BM_AddMillionRows)->Unit(benchmark::kMillisecond);

// Heap bytes per merged program write: the bytes the allocator holds for the
// program after a run of a million writes, less those it held before, once
// the column itself exists. The time covers the writes alone.
size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_MillionMergedWrites(benchmark::State &state)
{
    auto w = makeWindow(1, MP::DoubleType);
    double perCell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapBytesInUse();
        state.ResumeTiming();
        w->beginUndoMacro(MiscStrings::Misc146);
        for (int r = 0; r < Rows; ++r)
            w->buildPgmSetDataValue(r, 0, -r);
        w->endUndoMacro();
        state.PauseTiming();
        perCell = (double(heapBytesInUse()) - double(before)) / Rows;
        w->doUndo();
        w->clearUndoStack();
        state.ResumeTiming();
    }
    state.counters["bytes_per_cell"] = perCell;
}
BENCHMARK(BM_MillionMergedWrites)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
