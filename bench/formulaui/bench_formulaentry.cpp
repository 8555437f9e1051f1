#include "formula/Calculator.h"
#include "formula/FormulaRunners.h"
#include "formulaui/FormulaEntry.h"
#include "shell/editor_area.h"

#include "support/FormulaInputWindow.h"
#include "support/MPBenchMain.h"

#include <QPushButton>
#include <QUndoStack>

#include <benchmark/benchmark.h>

// c2 = c0*2 + sin(c1) over a million rows, run from the Formula Entry
// window's Run button, beside the formula runner called directly with the
// same window and text: the window's own share of a run.

namespace {

constexpr int Rows = 1000000;

const QString &formulaText()
{
    static const QString text = QStringLiteral("c2 = c0*2 + sin(c1)");
    return text;
}

// Both sides share one window, made once, so both run warm on the same data.
DataWindow *inputWindow()
{
    static DataWindow *window = [] {
        MPApplication::instance()->getCalculator()->setDegRadMode(false);
        return makeInputWindow(Rows);
    }();
    return window;
}

void finish(benchmark::State &state, DataWindow *window)
{
    if (!lastRowIsRight(window, Rows))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_FormulaEntryRunButton(benchmark::State &state)
{
    DataWindow *window = inputWindow();
    MPApplication *app = MPApplication::instance();
    app->do_showHideFormulaEntry(false);
    FormulaEntry *entry = app->getFormulaEntryWindow();
    entry->findChild<editor_area *>(QStringLiteral("editorArea"))->setText(formulaText(), true);
    QPushButton *run = entry->findChild<QPushButton *>(QStringLiteral("runButton"));
    entry->setRunButtonState();
    if (!run->isEnabled()) {
        state.SkipWithError("no data window in front");
        return;
    }
    for (auto _ : state) {
        run->click();
        state.PauseTiming();
        // Keeps the undo history from growing across iterations.
        window->undoStack()->clear();
        state.ResumeTiming();
    }
    finish(state, window);
}
BENCHMARK(BM_FormulaEntryRunButton)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RunFormulaBuffer(benchmark::State &state)
{
    DataWindow *window = inputWindow();
    for (auto _ : state) {
        if (doRunFormulaBuffer(window->getWindowId(), formulaText(), 0, true, true)) {
            state.SkipWithError("the formula failed");
            break;
        }
        state.PauseTiming();
        window->undoStack()->clear();
        state.ResumeTiming();
    }
    finish(state, window);
}
BENCHMARK(BM_RunFormulaBuffer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

MP_BENCH_MAIN()
