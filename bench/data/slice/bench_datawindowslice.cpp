// The data window's slice command on 1,000,000 rows by one factor and by two,
// with undo on: the dialog (answered at once), the levels, the output columns
// and their undo steps. Each run slices a fresh copy of the same window.
#include "support/MPBenchMain.h"

#include "shell/MiscSettings.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowContent.h"
#include "shell/DataDialogRunner.h"

#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {
constexpr int Rows = 1000000;

// Column 0 the slicing variable; column 1 ten levels, column 2 twenty.
DataWindow &source()
{
    static DataWindow *w = [] {
        auto *made = new DataWindow(3, Rows, nullptr);
        DataWindowNoUndo off(made);
        std::mt19937_64 gen(11);
        std::uniform_real_distribution<double> real(-1e3, 1e3);
        for (int c = 0; c < 3; ++c)
            made->changeDataTypeCmd(c, c == 0 ? MP::DoubleType : MP::IntegerType, false);
        for (int r = 0; r < Rows; ++r) {
            made->setDataValueFM(r, 0, real(gen));
            made->setDataValueFM(r, 1, double(gen() % 10));
            made->setDataValueFM(r, 2, double(gen() % 20));
        }
        made->clearUndoStack();
        return made;
    }();
    return *w;
}

void runSlice(benchmark::State &state)
{
    const int factors = int(state.range(0));
    MPApplication::instance()->miscSettings().slice = SliceDialogSettings();
    DataDialogRunner::setHook([factors](QDialog &d) {
        auto *list = d.findChild<QListWidget *>("factorList");
        for (int i = 0; i < factors; ++i) {
            list->setCurrentRow(1 + i);
            d.findChild<QPushButton *>(QString("factor%1Button").arg(i + 1))->click();
        }
        d.accept();
    });
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataWindow> w(new DataWindow(source(), nullptr));
        w->setSelectionRangeCmd(DataTableCellRange(0, 0, Rows - 1, 0), DataTableCell(0, 0), false);
        state.ResumeTiming();
        doDWSlice(w.get());
        state.PauseTiming();
        benchmark::DoNotOptimize(w->getColumnCount());
        w.reset();
        state.ResumeTiming();
    }
    DataDialogRunner::setHook(nullptr);
}
BENCHMARK(runSlice)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace

MP_BENCH_MAIN()
