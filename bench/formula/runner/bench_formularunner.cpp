#include "shell/ProgramSettings.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formula/FormulaRunners.h"

#include "support/FormulaInputWindow.h"
#include "support/MPBenchMain.h"
#include "support/PlainFormulaLoop.h"

#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// c2 = c0*2 + sin(c1) over a million rows of a data window: compiled and
// run by the formula runner, with its undo step, beside the same column
// computed by a plain loop.

namespace {

constexpr int Rows = 1000000;

// The window's inputs as plain arrays.
void plainInputs(std::vector<double> &c0, std::vector<double> &c1)
{
    c0.resize(Rows);
    c1.resize(Rows);
    for (int i = 0; i < Rows; ++i) {
        c0[size_t(i)] = inputC0(i);
        c1[size_t(i)] = inputC1(i);
    }
}

void BM_FormulaRunner(benchmark::State &state)
{
    GetCalculator()->setDegRadMode(false);
    DataWindow *window = makeInputWindow(Rows);
    const QString formula = QStringLiteral("c2 = c0*2 + sin(c1)");
    for (auto _ : state) {
        if (doRunFormulaBuffer(window->getWindowId(), formula, 0, true, false)) {
            state.SkipWithError("the formula failed");
            break;
        }
        state.PauseTiming();
        // Keeps the undo history from growing across iterations.
        window->undoStack()->clear();
        state.ResumeTiming();
    }
    if (!lastRowIsRight(window, Rows))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * Rows);
    window->closeWindow(MP::DiscardChanges);
}
BENCHMARK(BM_FormulaRunner)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State &state)
{
    std::vector<double> c0, c1;
    plainInputs(c0, c1);
    runPlainFormulaLoop(state, c0, c1);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

void BM_PlainLoopWithUndoRecord(benchmark::State &state)
{
    std::vector<double> c0, c1;
    plainInputs(c0, c1);
    runPlainFormulaLoopWithUndoRecord(state, c0, c1);
}
BENCHMARK(BM_PlainLoopWithUndoRecord)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
