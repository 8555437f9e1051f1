// Category plots over a 1,000,000-row window whose first column holds text
// categories (1,000 distinct, or 99 for the pie) and three value columns:
// the group list in sum mode beside std::sort of the same QStrings and one
// pass; mode-0 rebuilds of a Column and a Stack Column plot beside a plain
// loop over the same cells; a pie rebuild beside the group-list step alone.

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"

#include <QMessageBox>

#include <algorithm>
#include <memory>

namespace
{

const int Rows = 1000000;
const int Variables = 3;

// Column 0 text categories, well mixed; columns 1 .. 3 numbers.
DataWindow *window(int categories)
{
    static DataWindow *windows[2] = {nullptr, nullptr};
    // Slot 1 is for 99 categories and slot 0 for any other number, so the first such number asked
    // for fixes what slot 0 holds. The callers here pass 1000 or 99. The windows are shared by the
    // benchmarks, which must leave the cells as they are.
    DataWindow *&w = windows[categories == 99 ? 1 : 0];
    if (!w) {
        w = MPApplication::instance()->createNewDataWindow(1 + Variables, Rows, false, false);
        w->changeDataType(0, MP::TextType, false);
        AbstractDataColumn *text = w->getColumn(0).data();
        QVector<QString> names;
        // 7919 shares no factor with 1000 or 99, so each name occurs once but out of order: with
        // 1000 categories, k = 1 gives region 919.
        for (int k = 0; k < categories; ++k)
            names << QStringLiteral("region %1").arg((k * 7919) % categories);
        for (int r = 0; r < Rows; ++r) {
            // The product reaches about 10^11 and needs 64 bits. The multiplier shares no factor
            // with either category count, so neighbouring rows differ and the rows are spread
            // evenly: exactly 1,000 for each of 1000 categories, and 10,101 or 10,102 for each of
            // 99.
            text->setStringValue(r, names.at(int((qint64(r) * 104729) % categories)));
            text->setFillBit(r);
        }
        for (int c = 1; c <= Variables; ++c) {
            w->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *col = w->getColumn(c).data();
            for (int r = 0; r < Rows; ++r) {
                // No value is below 1, so no category sums to zero. Row 5 of column 2 holds 1 + 5
                // * 0.25 * 2 = 3.5, and column 1 goes up to 25.
                col->setDataValue(r, 1 + (r % 97) * 0.25 * c);
                col->setFillBit(r);
            }
        }
    }
    return w;
}

// Makes a plot whose one selection group covers the whole shared window. The caller still has to
// call glistSetup or buildPlot, as nothing is built here.
std::unique_ptr<Plot> categoryPlot(int type, int categories, int variables)
{
    installPlotRebuild();
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), type, nullptr);
    PlotSettings &s = plot->getPlotSettings();
    s.initDimensions(QRectF(0, 0, 500, 400));
    s.setPlotType(type);
    // The duplicate question was answered with sum before; the category
    // axis labels every few categories, as its automatic ticks do; a message
    // (a full label store) is answered at once.
    s.catInfo.duplicateMode = s.catInfo.duplicateAnswer = CatInfo::Sum;
    s.axisOptions.x.majorTics.spacingMethod = ATics::Automatic;
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    PlotSelection &sel = plot->getPlotSelection();
    DataWindow *w = window(categories);
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = MPApplication::instance()->getIdFromDataWindow(w);
    // The category column is counted along with the value columns, which is why the loop below
    // runs up to and including variables.
    sel.m_numColumns[0] = qint16(1 + variables);
    for (int k = 0; k <= variables; ++k)
        sel.m_columns[0][k] = qint16(k);
    sel.m_startRow[0] = 0;
    // The end row is itself part of the selection, so it is the last index and not the number of
    // rows.
    sel.m_endRow[0] = Rows - 1;
    return plot;
}

void BM_GroupListSum(benchmark::State &state)
{
    auto plot = categoryPlot(PlotTypes::Column, 1000, 1);
    double total = 0;
    for (auto _ : state) {
        plot->glistSetup(plot->getPlotSelection(), Rows, false, false);
        // glistSetup sets the number of groups, so the count is read after it. Going through the
        // groups is timed too, to match the summing pass of the sort benchmark.
        for (int n = 0; n < plot->getPlotSettings().catInfo.groupCount; ++n) {
            double x = 0, y = 0;
            // Only a zero return lets y into the total.
            if (!plot->getGValue(0, n, x, y))
                total += y;
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["categories"] = plot->getPlotSettings().catInfo.groupCount;
}

// The same texts copied and sorted, then one pass that sums each run.
void BM_SortQStringsAndPass(benchmark::State &state)
{
    const DataWindow *w = window(1000);
    const AbstractDataColumn *text = w->getColumn(0).data();
    const AbstractDataColumn *values = w->getColumn(1).data();
    QVector<QPair<QString, int>> rows;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        rows.resize(0);
        // Room for all the rows is taken at once, so the appends don't move the array as it grows.
        rows.reserve(Rows);
        for (int r = 0; r < Rows; ++r)
            if (text->isFilledNotMasked(r))
                rows.append(qMakePair(text->getStringValue(r), r));
        // Pairs compare by text first and then by row number, so equal texts end up side by side,
        // in row order.
        std::sort(rows.begin(), rows.end());
        // Reset in each iteration, so the counter shows the categories of one pass and not of all
        // of them together.
        runs = 0;
        double sum = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (values->isFilledNotMasked(rows.at(i).second))
                sum += values->getDataValue(rows.at(i).second);
            // A run ends at the last row or where the next text differs. The size test has to come
            // first, as there is no element i + 1 after the last. The texts a, a, b close runs at
            // i = 1 and i = 2.
            if (i + 1 == rows.size() || rows.at(i + 1).first != rows.at(i).first) {
                total += sum;
                sum = 0;
                ++runs;
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["categories"] = runs;
}

void BM_Rebuild(benchmark::State &state)
{
    const int type = int(state.range(0));
    auto plot = categoryPlot(type, 1000, Variables);
    // The first build, in mode 1, is done before the timer starts, so the loop measures only
    // mode-0 rebuilds of a plot that already exists.
    plot->buildPlot(1, false, false, false, 0);
    bool failed = false;
    // The results are gathered with |=, so a single true from any iteration shows in the counter.
    for (auto _ : state)
        failed |= plot->buildPlot(0, false, false, false, 0);
    state.counters["failed"] = failed;
    // Any type but Column gets the second label, so a further type in the registration needs a
    // label of its own.
    state.SetLabel(type == PlotTypes::Column ? "Column" : "Stack Column");
}

// The same cells plainly: texts sorted into categories, every value cell
// read once and summed into its category.
void BM_PlainCategoryLoop(benchmark::State &state)
{
    const DataWindow *w = window(1000);
    const AbstractDataColumn *text = w->getColumn(0).data();
    QVector<const AbstractDataColumn *> columns;
    for (int c = 1; c <= Variables; ++c)
        columns << w->getColumn(c).data();
    QVector<QPair<QString, int>> rows;
    QVector<double> sums;
    for (auto _ : state) {
        rows.resize(0);
        rows.reserve(Rows);
        for (int r = 0; r < Rows; ++r)
            if (text->isFilledNotMasked(r))
                rows.append(qMakePair(text->getStringValue(r), r));
        std::sort(rows.begin(), rows.end());
        // The second argument is the new size, so this empties the vector. The loops then append
        // one sum for each category, column after column: 3 * 1000 = 3,000 in all, with category k
        // of the second value column at 1000 + k.
        sums.fill(0, 0);
        // The rows are sorted once, and each value column then takes its own pass over that order,
        // reading its cells by the stored row number.
        for (const AbstractDataColumn *column : columns) {
            int category = 0;
            double sum = 0;
            for (int i = 0; i < rows.size(); ++i) {
                if (column->isFilledNotMasked(rows.at(i).second))
                    sum += column->getDataValue(rows.at(i).second);
                if (i + 1 == rows.size() || rows.at(i + 1).first != rows.at(i).first) {
                    sums.append(sum);
                    sum = 0;
                    ++category;
                }
            }
        }
        benchmark::DoNotOptimize(sums.data());
    }
}

void BM_PieRebuild(benchmark::State &state)
{
    auto plot = categoryPlot(PlotTypes::Pie, 99, 1);
    plot->buildPlot(1, false, false, false, 0);
    bool failed = false;
    for (auto _ : state)
        failed |= plot->buildPlot(0, false, false, false, 0);
    state.counters["failed"] = failed;
    // Read after the rebuilds, so it shows how many slices the last one left.
    state.counters["slices"] = plot->getPlotSettings().pieInfo.segmentCount;
}

// Uses the same plot type and window as BM_PieRebuild but never calls buildPlot, so the gap
// between the two times is what the rest of the rebuild costs.
void BM_GroupListStep99(benchmark::State &state)
{
    auto plot = categoryPlot(PlotTypes::Pie, 99, 1);
    for (auto _ : state)
        plot->glistSetup(plot->getPlotSelection(), Rows, false, false);
    state.counters["categories"] = plot->getPlotSettings().catInfo.groupCount;
}

} // namespace

BENCHMARK(BM_GroupListSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortQStringsAndPass)->Unit(benchmark::kMillisecond);
// The plot type is itself the benchmark argument, which BM_Rebuild gets back from state.range(0).
BENCHMARK(BM_Rebuild)->Arg(PlotTypes::Column)->Arg(PlotTypes::StackColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCategoryLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupListStep99)->Unit(benchmark::kMillisecond);

MP_BENCH_MAIN()
