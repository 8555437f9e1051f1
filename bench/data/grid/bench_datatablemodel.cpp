// Reading the display text of a screenful of cells at the far end of a
// million-row window, and one typed edit with its undo, through the grid model.
#include "support/MPBenchMain.h"
#include "data/grid/DataTableModel.h"
#include "data/window/DataWindow.h"

#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 10;

std::unique_ptr<DataWindow> makeWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(Columns, Rows, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            w->setDataValueFM(r, c, r * 0.25 + c);
    w->clearUndoStack();
    return w;
}

// 40 rows by 10 columns, as one pane shows them.
void BM_DisplayScreenAtLastRows(benchmark::State &state)
{
    auto w = makeWindow();
    DataTableModel model(w.get());
    for (auto _ : state) {
        int length = 0;
        for (int r = Rows - 40; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                length += model.data(model.index(r, c), Qt::DisplayRole).toString().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_DisplayScreenAtLastRows)->Unit(benchmark::kMicrosecond);

void BM_TypeIntoLastCellAndUndo(benchmark::State &state)
{
    auto w = makeWindow();
    DataTableModel model(w.get());
    model.connectWindow();
    const QModelIndex cell = model.index(Rows - 1, Columns - 1);
    for (auto _ : state) {
        model.setData(cell, QStringLiteral("12.5"), Qt::EditRole);
        w->undoStack()->undo();
    }
    w->undoStack()->clear();
}
BENCHMARK(BM_TypeIntoLastCellAndUndo)->Unit(benchmark::kMicrosecond);

} // namespace

MP_BENCH_MAIN()
