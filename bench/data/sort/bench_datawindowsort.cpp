// The data window's sort command on 1,000,000 rows, by one key and by three,
// beside std::stable_sort of the same rows in the same run. The command's
// time covers the whole step: the dialog (answered at once), the keys, the
// row order, the undo snapshot of the reordered columns and their reorder;
// the reference's time covers its copy of the rows and their sort.
#include "support/MPBenchMain.h"

#include "data/window/DataWindow.h"
#include "data/window/DataWindowContent.h"
#include "shell/DataDialogRunner.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolBox>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {
constexpr int Rows = 1000000;

// Column 0 continuous values; columns 1 and 2 with many ties (100 and 1000
// distinct values) so that the later keys decide; column 3 continuous.
double valueAt(std::mt19937_64 &gen, int column)
{
    static std::uniform_real_distribution<double> real(-1e6, 1e6);
    switch (column) {
    case 1: return double(gen() % 100);
    case 2: return double(gen() % 1000);
    default: return real(gen);
    }
}

std::unique_ptr<DataWindow> makeWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(4, Rows, nullptr));
    DataWindowNoUndo off(w.get());
    std::mt19937_64 gen(7);
    for (int c = 0; c < 4; ++c) {
        w->changeDataTypeCmd(c, MP::DoubleType, false);
        for (int r = 0; r < Rows; ++r)
            w->setDataValueFM(r, c, valueAt(gen, c));
    }
    w->clearUndoStack();
    return w;
}

// Made once and left to the process's end: destroying a window after the
// application object has gone would reach for its timers.
DataWindow &window()
{
    static DataWindow *w = makeWindow().release();
    return *w;
}

std::vector<double> columnValues(int column)
{
    const auto *values = static_cast<const double *>(std::as_const(*window().getColumn(column)).getDataPtr());
    return std::vector<double>(values, values + Rows);
}

// Runs the sort command on columns first .. last with the keys the dialog
// adds (key 1 is the selection's left column), undoing it between runs.
void sortCommand(benchmark::State &state, int first, int last, const std::vector<int> &moreKeys)
{
    DataWindow &w = window();
    DataDialogRunner::setHook([&moreKeys](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>("sortColumnList");
        auto *pages = dialog.findChild<QToolBox *>("toolBox");
        for (int i = 0; i < int(moreKeys.size()); ++i) {
            list->setCurrentRow(moreKeys[i], QItemSelectionModel::Current);
            pages->setCurrentIndex(i + 1);
            dialog.findChild<QPushButton *>(QString("sk%1AddKeyButton").arg(i + 2))->click();
        }
        dialog.accept();
    });
    w.setSelectionRangeCmd(DataTableCellRange(0, first, Rows - 1, last), DataTableCell(0, first), false);
    for (auto _ : state) {
        doDWSort(&w, true);
        state.PauseTiming();
        w.doUndo();
        w.clearUndoStack();
        state.ResumeTiming();
    }
    DataDialogRunner::setHook(nullptr);
}

void BM_SortCommand_OneKey(benchmark::State &state)
{
    // The key column and one more column move.
    sortCommand(state, 0, 1, {});
}

// The same rows as the command moves them: the key and the column beside
// it, copied (as the command's snapshot copies them) and sorted by the key.
void BM_StdStableSort_OneKey(benchmark::State &state)
{
    const std::vector<double> keys = columnValues(0), other = columnValues(1);
    std::vector<std::pair<double, double>> source(Rows);
    for (int i = 0; i < Rows; ++i)
        source[size_t(i)] = std::make_pair(keys[size_t(i)], other[size_t(i)]);
    for (auto _ : state) {
        auto values = source;
        std::stable_sort(values.begin(), values.end(),
                         [](const std::pair<double, double> &a, const std::pair<double, double> &b) {
                             return a.first < b.first;
                         });
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_SortCommand_ThreeKeys(benchmark::State &state)
{
    // Keys 1, 2 and 3 on columns 1, 2 and 3, which all move.
    sortCommand(state, 1, 3, {2, 3});
}

void BM_StdStableSort_ThreeKeys(benchmark::State &state)
{
    const std::vector<double> a = columnValues(1), b = columnValues(2), c = columnValues(3);
    std::vector<std::tuple<double, double, double>> source(Rows);
    for (int i = 0; i < Rows; ++i)
        source[size_t(i)] = std::make_tuple(a[size_t(i)], b[size_t(i)], c[size_t(i)]);
    for (auto _ : state) {
        auto values = source;
        std::stable_sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}
} // namespace

BENCHMARK(BM_SortCommand_OneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_OneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCommand_ThreeKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ThreeKeys)->Unit(benchmark::kMillisecond);

MP_BENCH_MAIN()
