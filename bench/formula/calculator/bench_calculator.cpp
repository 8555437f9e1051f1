#include "core/AbortCheck.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"

#include "support/MPBenchMain.h"
#include "support/PlainFormulaLoop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

// c2 = c0*2 + sin(c1) over a million rows: the calculator running the
// compiled program on a data window, with the undo step a user's run makes,
// beside the same column computed by a plain loop.

namespace {

constexpr int Rows = 1000000;

void fillInputs(std::vector<double> &c0, std::vector<double> &c1)
{
    c0.resize(Rows);
    c1.resize(Rows);
    for (int i = 0; i < Rows; ++i) {
        c0[size_t(i)] = i * 0.001;
        c1[size_t(i)] = std::fmod(i * 0.37, 6.283);
    }
}

std::unique_ptr<DataWindow> makeWindow(const std::vector<double> &c0, const std::vector<double> &c1)
{
    std::unique_ptr<DataWindow> w(new DataWindow(3, Rows, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < 3; ++c)
        w->changeDataTypeCmd(c, MP::DoubleType, false);
    for (int i = 0; i < Rows; ++i) {
        w->setDataValueFM(i, 0, c0[size_t(i)]);
        w->setDataValueFM(i, 1, c1[size_t(i)]);
    }
    w->clearUndoStack();
    return w;
}

void BM_CalculatorProgram(benchmark::State &state)
{
    std::vector<double> c0, c1;
    fillInputs(c0, c1);
    const std::unique_ptr<DataWindow> window = makeWindow(c0, c1);
    CProgramData program;
    QString error;
    if (Calculator::parseProgram(QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2"), error, program)) {
        state.SkipWithError("the program was refused");
        return;
    }
    Calculator calculator(nullptr);
    calculator.setDegRadMode(false);
    for (auto _ : state) {
        AbortCheck check(500);
        check.start();
        const bool failed = calculator.runCalcProgram(window.get(), program, check, 0, Calculator::RunWithUndo);
        check.stop();
        if (failed) {
            state.SkipWithError("the run failed");
            return;
        }
        // The undo history would otherwise grow by a column a run.
        state.PauseTiming();
        window->clearUndoStack();
        state.ResumeTiming();
    }
    const double expected = c0[12345] * 2 + std::sin(c1[12345]);
    if (window->getColumn(2)->getDataValue(12345) != expected)
        state.SkipWithError("the program computed another column");
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_CalculatorProgram)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State &state)
{
    std::vector<double> c0, c1;
    fillInputs(c0, c1);
    runPlainFormulaLoop(state, c0, c1);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

void BM_PlainLoopWithUndoRecord(benchmark::State &state)
{
    std::vector<double> c0, c1;
    fillInputs(c0, c1);
    runPlainFormulaLoopWithUndoRecord(state, c0, c1);
}
BENCHMARK(BM_PlainLoopWithUndoRecord)->Unit(benchmark::kMillisecond);

} // namespace

// The run polls the abort check and reads the number settings of the application.
MP_BENCH_MAIN()
