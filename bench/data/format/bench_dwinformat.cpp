// Fitting the width of a million-row column to its contents, and a search
// through a million rows that finds nothing.
#include "support/MPBenchMain.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each benchmark fills column 0 of a two-column window before its timed loop, then calls
// getColumnWidth or searchData on that same window in every iteration. The building is therefore
// not timed, and whatever the window keeps from one call is there for the next.
constexpr int Rows = 1000000;

// With distinct off the values cycle through ten: row 23 holds "row 3" or 3.0, against "row 23" or
// 8.51 with it on.
std::unique_ptr<DataWindow> makeWindow(MP::DataTypes type, bool distinct)
{
    std::unique_ptr<DataWindow> w(new DataWindow(2, Rows, nullptr));
    // The guard keeps a raw pointer, which stays good on return because the window itself does not
    // move when its unique_ptr is handed to the caller.
    DataWindowNoUndo off(w.get());
    w->changeDataTypeCmd(0, type, false);
    for (int r = 0; r < Rows; ++r) {
        if (type == MP::TextType)
            w->setStringValueFM(r, 0, QStringLiteral("row %1").arg(distinct ? r : r % 10));
        else
            w->setDataValueFM(r, 0, distinct ? r * 0.37 : double(r % 10));
    }
    w->clearUndoStack();
    return w;
}

void fitWidth(benchmark::State &state, MP::DataTypes type, bool distinct)
{
    auto w = makeWindow(type, distinct);
    for (auto _ : state) {
        bool empty = false;
        benchmark::DoNotOptimize(w->getColumnWidth(0, empty));
    }
}

void BM_FitWidthDistinctDoubles(benchmark::State &state) { fitWidth(state, MP::DoubleType, true); }
// Same type and row count as the distinct run, so the two times differ only by how often values
// repeat.
void BM_FitWidthRepeatedDoubles(benchmark::State &state) { fitWidth(state, MP::DoubleType, false); }
void BM_FitWidthTexts(benchmark::State &state) { fitWidth(state, MP::TextType, true); }
BENCHMARK(BM_FitWidthDistinctDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitWidthRepeatedDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitWidthTexts)->Unit(benchmark::kMillisecond);

// Texts outside Latin-1 are measured one by one (each distinct text once).
void BM_FitWidthNonLatinTexts(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w(new DataWindow(2, Rows, nullptr));
    {
        // The inner block ends the guard before timing starts, as returning from makeWindow does
        // for the other benchmarks.
        DataWindowNoUndo off(w.get());
        w->changeDataTypeCmd(0, MP::TextType, false);
        const QString prefix = QString::fromUtf8("\xe2\x82\xac ");
        // The remainder leaves 1000 distinct texts, each in 1000 rows: row 1234 repeats row 234.
        for (int r = 0; r < Rows; ++r)
            w->setStringValueFM(r, 0, prefix + QString::number(r % 1000));
        w->clearUndoStack();
    }
    for (auto _ : state) {
        bool empty = false;
        benchmark::DoNotOptimize(w->getColumnWidth(0, empty));
    }
}
BENCHMARK(BM_FitWidthNonLatinTexts)->Unit(benchmark::kMillisecond);

void BM_SearchMillionDoublesNoMatch(benchmark::State &state)
{
    // Finite doubles written as decimal numbers contain no "x", so no cell can end the search
    // early.
    auto w = makeWindow(MP::DoubleType, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            w->searchData(QStringLiteral("x"), 0, 0, true, false, false, false, 0, 0, -1, 0, false));
}
BENCHMARK(BM_SearchMillionDoublesNoMatch)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
