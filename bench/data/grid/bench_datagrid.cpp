// A filled million-row, ten-column data window shown offscreen: opening it,
// scrolling to its last row and back and splitting it into four panes; beside
// each the same step on a plain table view over a model holding the same
// doubles, as the floor that Qt's own view sets. Both sides work on warm
// memory: the first, slower pass of each is measured and thrown away (see
// support/BenchDefaults.h). Closing a window or view is not timed on either side.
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
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 10;

double valueAt(int row, int column)
{
    return row * 0.25 + column;
}

using Doubles = std::vector<std::vector<double>>;

const Doubles &sourceValues()
{
    static const Doubles values = [] {
        Doubles v(Columns, std::vector<double>(Rows));
        for (int c = 0; c < Columns; ++c)
            for (int r = 0; r < Rows; ++r)
                v[size_t(c)][size_t(r)] = valueAt(r, c);
        return v;
    }();
    return values;
}

// The reference's model: it shares the doubles, as a copied window shares its
// columns' values until one is written, and shows them as Qt shows a double.
class DoublesModel : public QAbstractTableModel
{
public:
    explicit DoublesModel(const Doubles &values) : values(values) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return values[size_t(index.column())][size_t(index.row())];
    }

private:
    const Doubles &values;
};

// Made once and left to the process's end: destroying a window after the
// application object has gone would reach for its timers.
const DataWindow &sourceWindow()
{
    static const DataWindow *w = [] {
        auto *made = new DataWindow(Columns, Rows, nullptr);
        DataWindowNoUndo off(made);
        for (int c = 0; c < Columns; ++c) {
            made->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r)
                made->setDataValueFM(r, c, valueAt(r, c));
        }
        made->clearUndoStack();
        return made;
    }();
    return *w;
}

// Draws what is on screen now, as the event loop would.
void paintNow(QWidget *w)
{
    w->repaint();
    QCoreApplication::processEvents();
}

std::unique_ptr<DataWindow> shownWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(sourceWindow(), nullptr));
    w->resize(800, 600);
    w->show();
    paintNow(w.get());
    return w;
}

struct PlainView {
    DoublesModel model;
    QTableView view;

    explicit PlainView(const Doubles &values) : model(values)
    {
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        paintNow(&view);
    }
};

// A window made from the filled columns of another, as duplicating a window
// makes it, shown and painted once.
void BM_GridOpenFilled(benchmark::State &state)
{
    sourceWindow();
    for (auto _ : state) {
        std::unique_ptr<DataWindow> w = shownWindow();
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_PlainViewOpenFilled(benchmark::State &state)
{
    const Doubles &values = sourceValues();
    for (auto _ : state) {
        auto plain = std::make_unique<PlainView>(values);
        state.PauseTiming();
        plain.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_GridScrollToEndAndBack(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w = shownWindow();
    QScrollBar *bar = w->getTableView()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        paintNow(w.get());
        bar->setValue(0);
        paintNow(w.get());
    }
}

void BM_PlainViewScrollToEndAndBack(benchmark::State &state)
{
    PlainView plain(sourceValues());
    QScrollBar *bar = plain.view.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        paintNow(&plain.view);
        bar->setValue(0);
        paintNow(&plain.view);
    }
}

// Splitting a shown window into four panes and painting them; joining the
// panes again is not timed.
void BM_GridSplitIntoFour(benchmark::State &state)
{
    std::unique_ptr<DataWindow> w = shownWindow();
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

// Three more plain views over the same model beside a shown one, the work a
// four-pane split cannot do without; removing them is not timed.
void BM_PlainViewThreeMore(benchmark::State &state)
{
    DoublesModel model(sourceValues());
    QWidget holder;
    holder.resize(800, 600);
    auto *first = new QTableView(&holder);
    first->setModel(&model);
    first->setGeometry(0, 0, 800, 600);
    holder.show();
    paintNow(&holder);
    std::vector<QTableView *> more;
    for (auto _ : state) {
        first->setGeometry(0, 0, 400, 300);
        for (int i = 1; i < 4; ++i) {
            auto *view = new QTableView(&holder);
            view->setModel(&model);
            view->setGeometry((i % 2) * 400, (i / 2) * 300, 400, 300);
            view->show();
            more.push_back(view);
        }
        paintNow(&holder);
        state.PauseTiming();
        for (QTableView *view : more)
            delete view;
        more.clear();
        first->setGeometry(0, 0, 800, 600);
        paintNow(&holder);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_GridOpenFilled)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PlainViewOpenFilled)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_GridScrollToEndAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewScrollToEndAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSplitIntoFour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainViewThreeMore)->Unit(benchmark::kMillisecond);

MP_BENCH_MAIN()
