/*
 * Programs are compiled from text once and kept in statics, so no benchmark times the parsing. The
 * window's Run button and trace listing work on the program held by the application's calculator,
 * which must be set before the timed loop; the interpreter and the text generator are handed
 * theirs as an argument. Both run benchmarks write to one shared data window, clear its undo stack
 * with the timer paused, and have its last row checked at the end.
 */
#include "core/AbortCheck.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formulaui/MacroCalculator.h"

#include "support/FormulaInputWindow.h"
#include "support/MPBenchMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>

// The calculator window's share of a program run and of its trace listing:
// c2 = c0*2 + sin(c1) as a calculator program over a million rows, run from
// the window's Run button beside the calculator's interpreter on the same
// window; and the listing of a full program beside its program text.

namespace {

constexpr int Rows = 1000000;

Calculator &calculator()
{
    return *MPApplication::instance()->getCalculator();
}

// parseProgram returns true on refusal, and qFatal then ends the process, so callers only ever get
// a program that compiled.
CProgramData compiled(const QString &text)
{
    CProgramData program = calculator().emptyProgram();
    QString error;
    if (Calculator::parseProgram(text, error, program))
        qFatal("benchmark program refused at %s", qPrintable(error));
    return program;
}

// The program the formula c2 = c0*2 + sin(c1) stands for.
const CProgramData &formulaProgram()
{
    static const CProgramData program = compiled(QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2"));
    return program;
}

DataWindow *inputWindow()
{
    static DataWindow *window = [] {
        // The mode belongs to the shared calculator and is set before the first run of either
        // benchmark, so both compute the same sines.
        calculator().setDegRadMode(false);
        return makeInputWindow(Rows);
    }();
    return window;
}

MacroCalculator *calculatorWindow()
{
    MPApplication *app = MPApplication::instance();
    app->do_showHideMacroCalc(false);
    return app->getMacroCalculatorWindow();
}

void finish(benchmark::State &state, DataWindow *window)
{
    // Checked once after the loop, as each pass writes the same column. An item is a row, so the
    // reported rate is rows per second.
    if (!lastRowIsRight(window, Rows))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * Rows);
}

// Until the run lamp of the last run is out, so that the next Run is taken.
void waitForLamp(MacroCalculator *window)
{
    QElapsedTimer clock;
    clock.start();
    // The lamp can only go out if events are handled, hence processEvents in the loop. After five
    // seconds the wait ends even if the run is still active.
    while (window->isRunActive() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_CalculatorRunButton(benchmark::State &state)
{
    DataWindow *data = inputWindow();
    MacroCalculator *window = calculatorWindow();
    // Set on each entry, because the listing benchmark leaves its own program in the same
    // calculator.
    calculator().setProgram(formulaProgram());
    for (auto _ : state) {
        window->runModePressed();
        state.PauseTiming();
        data->undoStack()->clear();
        waitForLamp(window);
        state.ResumeTiming();
    }
    finish(state, data);
}
BENCHMARK(BM_CalculatorRunButton)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RunCalcProgramDirect(benchmark::State &state)
{
    DataWindow *data = inputWindow();
    // Called for its effect alone, so that the direct run has the calculator window in the same
    // state as the button run.
    calculatorWindow();
    for (auto _ : state) {
        AbortCheck check(500, nullptr);
        check.start();
        // A true result means failure.
        if (calculator().runCalcProgram(data, formulaProgram(), check, Calculator::TraceOff,
                                        Calculator::RunWithUndo)) {
            state.SkipWithError("the program failed");
            break;
        }
        check.stop();
        state.PauseTiming();
        data->undoStack()->clear();
        state.ResumeTiming();
    }
    finish(state, data);
}
BENCHMARK(BM_RunCalcProgramDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

// A program that fills all 2000 steps.
const CProgramData &fullProgram()
{
    static const CProgramData program = [] {
        QStringList lines;
        // A thousand pairs give 2000 steps, and the remainders keep the numbers within 0 to 99: i
        // = 95 gives "rcl 95" and "sto 2", from 102 % 100.
        for (int i = 0; i < 1000; ++i)
            lines << QStringLiteral("rcl %1").arg(i % 100) << QStringLiteral("sto %1").arg((i + 7) % 100);
        CProgramData full = compiled(lines.join(QLatin1Char('\n')));
        // The program end is the index of the last step, 1999 when full. The item counts below
        // rely on this, as they take DefaultSteps for each pass.
        if (full.getProgramEnd() != CProgramData::DefaultSteps - 1)
            qFatal("the benchmark program does not fill the steps");
        return full;
    }();
    return program;
}

void BM_BuildTraceListing(benchmark::State &state)
{
    MacroCalculator *window = calculatorWindow();
    // buildTraceListing takes no program, so the full one has to be in the calculator first.
    calculator().setProgram(fullProgram());
    for (auto _ : state)
        window->buildTraceListing();
    state.SetItemsProcessed(state.iterations() * CProgramData::DefaultSteps);
}
BENCHMARK(BM_BuildTraceListing)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_GenerateProgramText(benchmark::State &state)
{
    const CProgramData &program = fullProgram();
    for (auto _ : state) {
        // The string is made and freed within each timed pass.
        QString text = Calculator::generateProgramText(program);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * CProgramData::DefaultSteps);
}
BENCHMARK(BM_GenerateProgramText)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

MP_BENCH_MAIN()
