// Copy and Cut of 1,000,000 rows by 3 columns of doubles as text, the
// clipboard form other programs read, beside building the same text with
// QString::number in a plain loop in the same run. The block is three whole
// columns of a five-column window, so the cut removes the columns and its
// text starts with their names. Undoing a cut is not timed.
#include "support/MPBenchMain.h"

#include "shell/MiscSettings.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"

#include <QClipboard>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 3;
constexpr int WindowColumns = 5;

double valueAt(int row, int column)
{
    switch (column % Columns) {
    case 0: return row * 0.5;
    case 1: return -row * 1.25e-3;
    default: return double(row % 1000);
    }
}

void selectBlock(DataWindow &w)
{
    w.setSelectionRangeCmd(DataTableCellRange(0, 0, Rows - 1, Columns - 1), DataTableCell(0, 0), false);
}

std::unique_ptr<DataWindow> makeWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(WindowColumns, Rows, nullptr));
    {
        DataWindowNoUndo off(w.get());
        for (int c = 0; c < WindowColumns; ++c) {
            w->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r)
                w->setDataValueFM(r, c, valueAt(r, c));
        }
        w->clearUndoStack();
    }
    selectBlock(*w);
    return w;
}

// The clipboard holds the text form only when the binary form is off.
void useTextClipboard()
{
    MPApplication::instance()->miscSettings().binaryClipboard = false;
}

// The text on the clipboard has a line for every row, and one for the
// titles when they were asked for.
bool clipboardHasEveryRow(bool titles)
{
    const QString text = QGuiApplication::clipboard()->text();
    const QString &lineEnd = GetConstNumberSettings().localLineEnd;
    return !text.isEmpty() && text.count(lineEnd) == Rows - 1 + (titles ? 1 : 0);
}

void BM_CopyAsText(benchmark::State &state)
{
    useTextClipboard();
    const std::unique_ptr<DataWindow> w = makeWindow();
    for (auto _ : state)
        w->doCopy(false);
    if (!clipboardHasEveryRow(false))
        state.SkipWithError("the clipboard does not hold the block");
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_CopyAsText)->Unit(benchmark::kMillisecond);

void BM_CutAsTextAndUndo(benchmark::State &state)
{
    useTextClipboard();
    const std::unique_ptr<DataWindow> w = makeWindow();
    for (auto _ : state) {
        w->doCut(false);
        state.PauseTiming();
        if (w->getColumnCount() != WindowColumns - Columns)
            state.SkipWithError("the cut left the columns");
        w->doUndo();
        w->clearUndoStack();
        selectBlock(*w);
        state.ResumeTiming();
    }
    if (!clipboardHasEveryRow(true) || w->getColumnCount() != WindowColumns ||
        w->getColumn(2)->getDataValue(Rows - 1) != valueAt(Rows - 1, 2))
        state.SkipWithError("the cut or its undo went wrong");
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_CutAsTextAndUndo)->Unit(benchmark::kMillisecond);

// The same text, tab between cells and a line end between rows, from a plain
// array of the same doubles.
void BM_QStringNumberLoop(benchmark::State &state)
{
    std::vector<std::vector<double>> values(Columns, std::vector<double>(Rows));
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            values[size_t(c)][size_t(r)] = valueAt(r, c);
    const NumberSettings &ns = GetConstNumberSettings();
    for (auto _ : state) {
        QString text;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c) {
                if (c > 0)
                    text.append(ns.tabChar);
                text.append(QString::number(values[size_t(c)][size_t(r)]));
            }
            if (r < Rows - 1)
                text.append(ns.localLineEnd);
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}
BENCHMARK(BM_QStringNumberLoop)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
