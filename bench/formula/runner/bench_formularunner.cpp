#include "app/MPApplication.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formula/FormulaRunners.h"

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

double inputC0(int i)
{
    return i * 0.001;
}

double inputC1(int i)
{
    return std::fmod(i * 0.37, 6.283);
}

DataWindow *makeInputWindow()
{
    DataWindow *window = MPApplication::instance()->createNewDataWindow(3, Rows, false, false);
    for (int c = 0; c < 3; ++c)
        window->changeDataType(c, MP::DoubleType, false);
    for (int i = 0; i < Rows; ++i) {
        window->getColumn(0)->setDataValue(i, inputC0(i));
        window->getColumn(0)->setFillBit(i);
        window->getColumn(1)->setDataValue(i, inputC1(i));
        window->getColumn(1)->setFillBit(i);
    }
    return window;
}

void BM_FormulaRunner(benchmark::State &state)
{
    MPApplication::instance()->getCalculator()->setDegRadMode(false);
    DataWindow *window = makeInputWindow();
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
    const double check = window->getColumn(2)->getDataValue(Rows - 1);
    if (std::fabs(check - (inputC0(Rows - 1) * 2 + std::sin(inputC1(Rows - 1)))) > 1e-9)
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * Rows);
    window->closeWindow(MP::DiscardChanges);
}
BENCHMARK(BM_FormulaRunner)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State &state)
{
    std::vector<double> c0(Rows), c1(Rows);
    for (int i = 0; i < Rows; ++i) {
        c0[size_t(i)] = inputC0(i);
        c1[size_t(i)] = inputC1(i);
    }
    runPlainFormulaLoop(state, c0, c1);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
