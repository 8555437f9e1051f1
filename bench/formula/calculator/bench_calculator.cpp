#include "formula/calculator/CalcTestLink.h"

#include "app/MPApplication.h"
#include "core/AbortCheck.h"
#include "formula/Calculator.h"

#include "support/MPBenchMain.h"
#include "support/PlainFormulaLoop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// c2 = c0*2 + sin(c1) over a million rows: the calculator running the
// compiled program through the data link, beside the same column computed
// by a plain loop.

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

void BM_CalculatorProgram(benchmark::State &state)
{
    CalcTestLink link(3, Rows);
    std::vector<double> c0, c1;
    fillInputs(c0, c1);
    for (int i = 0; i < Rows; ++i) {
        link.put(i, 0, c0[size_t(i)]);
        link.put(i, 1, c1[size_t(i)]);
    }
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
        const bool failed = calculator.runCalcProgram(link, program, check, 0, Calculator::RunWithUndo);
        check.stop();
        link.events.clear();
        if (failed) {
            state.SkipWithError("the run failed");
            return;
        }
        benchmark::DoNotOptimize(link.col(2).values.data());
    }
    const double expected = c0[12345] * 2 + std::sin(c1[12345]);
    if (link.at(12345, 2) != expected)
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

} // namespace

// The run polls the abort check and reads the number settings of the application.
MP_BENCH_MAIN()
