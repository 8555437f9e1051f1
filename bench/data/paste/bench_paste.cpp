// Pasting 1,000,000 lines of tab-separated numbers: the typed parse on its
// own and the whole paste into a window with undo, beside a plain
// QString::split and toDouble of the same text in the same run.
#include "data/window/DataWindow.h"
#include "data/window/TextPaste.h"
#include "support/MPBenchMain.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <QVector>

#include <memory>

namespace
{

constexpr int Lines = 1000000;
constexpr int Columns = 3;

const QString &pasteText()
{
    static const QString text = [] {
        QString t;
        t.reserve(Lines * 32);
        for (int i = 0; i < Lines; ++i) {
            t += QString::number(i * 0.5, 'g', 10);
            t += QLatin1Char('\t');
            t += QString::number(-i * 1.25e-3, 'g', 10);
            t += QLatin1Char('\t');
            t += QString::number(i % 1000);
            t += QLatin1Char('\n');
        }
        return t;
    }();
    return text;
}

void setCounters(benchmark::State &state)
{
    state.counters["lines/s"] =
        benchmark::Counter(double(Lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * pasteText().size() * 2);
}

// What a program that only needs doubles would do.
void BM_SplitAndToDouble(benchmark::State &state)
{
    const QString &text = pasteText();
    for (auto _ : state) {
        QVector<QVector<double>> columns(Columns);
        for (QVector<double> &c : columns)
            c.reserve(Lines);
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            for (int k = 0; k < cells.size() && k < Columns; ++k)
                columns[k].append(cells[k].toDouble());
        }
        benchmark::DoNotOptimize(columns.data());
    }
    setCounters(state);
}
BENCHMARK(BM_SplitAndToDouble)->Unit(benchmark::kMillisecond);

void BM_ParseTextTable(benchmark::State &state)
{
    const QString &text = pasteText();
    for (auto _ : state) {
        PasteBlock block;
        if (ParseTextTable(text, false, DataWindow::MaxColumns, nullptr, block) != TextTableResult::Parsed)
            state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(block.columns.data());
    }
    setCounters(state);
}
BENCHMARK(BM_ParseTextTable)->Unit(benchmark::kMillisecond);

// The Edit menu's paste path: parse, grow the window to a million rows,
// type the columns and write them in as undoable steps.
void BM_TextPasteToWindow(benchmark::State &state)
{
    const QString &text = pasteText();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<DataWindow>(Columns, 100, nullptr);
        state.ResumeTiming();
        w->beginUndoMacro(MiscStrings::Misc124);
        if (w->textPasteToWindow(text, false, false))
            state.SkipWithError("paste failed");
        w->endUndoMacro();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_TextPasteToWindow)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
