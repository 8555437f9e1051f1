// A million-row, ten-column data window shown offscreen: opening it,
// scrolling to its last row and splitting it into four panes; beside it the
// same steps on a plain table view over a trivial model, as the floor that
// Qt's own view sets.
#include "support/MPBenchMain.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 10;

class TrivialModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(index.row() * 0.25 + index.column()) : QVariant();
    }
};

// Draws what is on screen now, as the event loop would.
void paintNow(QWidget *w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

void fill(DataWindow &w)
{
    DataWindowNoUndo off(&w);
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            w.setDataValueFM(r, c, r * 0.25 + c);
}

void BM_GridOpen(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<DataWindow> w(new DataWindow(Columns, Rows, nullptr));
        w->resize(800, 600);
        w->show();
        paintNow(w.get());
        benchmark::DoNotOptimize(w.get());
    }
}

void BM_GridScrollToEndAndBack(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w(new DataWindow(Columns, Rows, nullptr));
    fill(*w);
    w->resize(800, 600);
    w->show();
    paintNow(w.get());
    QScrollBar *bar = w->getTableView()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        paintNow(w.get());
        bar->setValue(0);
        paintNow(w.get());
    }
}

void BM_GridSplitIntoFour(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w(new DataWindow(Columns, Rows, nullptr));
    w->resize(800, 600);
    w->show();
    paintNow(w.get());
    DataTable *grid = w->getDataTable();
    for (auto _ : state) {
        grid->addHVSplit(400, 300, true);
        paintNow(w.get());
        state.PauseTiming();
        grid->setSplitState(false, 0, false, 0);
        paintNow(w.get());
        state.ResumeTiming();
    }
}

void BM_PlainViewOpen(benchmark::State &state)
{
    TrivialModel model;
    for (auto _ : state) {
        QTableView view;
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        paintNow(&view);
    }
}

void BM_PlainViewScrollToEndAndBack(benchmark::State &state)
{
    TrivialModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    paintNow(&view);
    QScrollBar *bar = view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        paintNow(&view);
        bar->setValue(0);
        paintNow(&view);
    }
}

// Three more plain views over the same model, the work a four-pane split
// cannot do without.
void BM_PlainViewThreeMore(benchmark::State &state)
{
    TrivialModel model;
    for (auto _ : state) {
        QWidget holder;
        holder.resize(800, 600);
        for (int i = 0; i < 3; ++i) {
            auto *view = new QTableView(&holder);
            view->setModel(&model);
            view->setGeometry((i % 2) * 400, (i / 2) * 300, 400, 300);
        }
        holder.show();
        paintNow(&holder);
    }
}

} // namespace

BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScrollToEndAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSplitIntoFour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewScrollToEndAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewThreeMore)->Unit(benchmark::kMillisecond);

MP_BENCH_MAIN();
