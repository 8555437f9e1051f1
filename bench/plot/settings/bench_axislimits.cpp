/*
 * Times how a line plot finds its axis limits in eleven columns of a million rows, and how date
 * axes are adjusted for a very long and a very short range. The data window is built once on first
 * use, and both range benchmarks read it: one through a plot whose selection names the window's
 * id, the other straight from the column arrays. On the plot's side GetLimits runs first and
 * CheckLimits then works on the limits it was given. The date benchmarks need no window and set up
 * their limits anew in each pass, so that every pass starts from the same range.
 */
#include "core/DateTimeValues.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DateAxisScaling.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr int Rows = 1000000;
constexpr int YColumns = 10;

// One data window of an X column and ten Y columns, a million rows each,
// with every 97th cell masked and every 89th left empty.
struct Window {
    // The window is made through the application and this struct only keeps the pointer; nothing
    // here deletes it.
    DataWindow *window = nullptr;
    int id = 0;
    Window()
    {
        window = MPApplication::instance()->createNewDataWindow(YColumns + 1, Rows, false, false);
        id = MPApplication::instance()->getIdFromDataWindow(window);
        for (int c = 0; c <= YColumns; ++c) {
            // The type has to be set before the data pointer is fetched, because the array is then
            // used as doubles.
            window->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn &column = *window->getColumn(c);
            auto *values = static_cast<double *>(column.getDataPtr());
            short *fill = column.getFillPtr();
            for (int r = 0; r < Rows; ++r) {
                // Column 0 holds the row number. The others are sines whose height and speed grow
                // with the column, so each has a different range: column 10 swings between about
                // -110 and 110.
                values[r] = c == 0 ? r : std::sin(r * 0.001 * (c + 1)) * (100 + c);
                fill[r] = AbstractDataColumn::FillBit;
                if ((r + c) % 97 == 0)
                    fill[r] |= AbstractDataColumn::MaskBit;
                // This test comes last and assigns the whole flag word, so a cell that meets both
                // conditions ends up empty and not masked. Adding c or 3 * c shifts the gaps: in
                // column 1 the first masked row is 96 and the first empty one 86.
                if ((r + 3 * c) % 89 == 0)
                    fill[r] = 0;
            }
        }
    }
};

Window &data()
{
    static Window w;
    return w;
}

std::unique_ptr<Plot> linePlot()
{
    auto plot = std::make_unique<Plot>(PlotSettings(PlotTypes::Line), PlotTypes::Line, nullptr);
    plot->getPlotSettings().plotType = PlotTypes::Line;
    PlotSelection &sel = plot->getPlotSelection();
    sel.m_numGroups = 1;
    // Asking for the id builds the data window if this is its first use, so no separate setup call
    // is needed.
    sel.m_dataWindowId[0] = sel.m_winRef[0] = data().id;
    sel.m_numColumns[0] = YColumns + 1;
    for (int c = 0; c <= YColumns; ++c)
        sel.m_columns[0][c] = qint16(c);
    sel.m_startRow[0] = 0;
    // The end row is inclusive, hence one less than the number of rows.
    sel.m_endRow[0] = Rows - 1;
    return plot;
}

Limits emptyLimits()
{
    Limits lim;
    for (ALimits *l : {&lim.x, &lim.y, &lim.x2, &lim.y2}) {
        // The range starts inside out, with the minimum above the maximum, so the first value
        // compared replaces both ends.
        l->min = 1.79e308;
        l->max = -1.79e308;
    }
    return lim;
}

void BM_LineLimits(benchmark::State &state)
{
    auto plot = linePlot();
    PlotSelection &sel = plot->getPlotSelection();
    // The row counts depend only on the selection, so they are made once, outside the timed loop.
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    int count = 0, groups = 0;
    QVector<QVector<int>> values;
    QVector<QVector<double>> stats;
    for (auto _ : state) {
        // Starting each pass from an empty range keeps the limits of the pass before from carrying
        // over.
        Limits lim = emptyLimits();
        plot->GetLimits(sel, rows, 2, lim, false);
        const bool failed = plot->CheckLimits(sel, lim, rows, count, values, groups, stats, 1, false);
        benchmark::DoNotOptimize(failed);
        benchmark::DoNotOptimize(lim);
    }
    state.SetItemsProcessed(state.iterations() * qint64(Rows) * (YColumns + 1));
}
BENCHMARK(BM_LineLimits)->Unit(benchmark::kMillisecond);

// The same ranges straight from the raw arrays: std::minmax_element over each
// run of filled, unmasked rows.
void BM_RawMinMax(benchmark::State &state)
{
    const DataWindow *window = data().window;
    for (auto _ : state) {
        // The lowest value of column c goes to place 2 * c and the highest to the place after it.
        double result[2 * (YColumns + 1)];
        for (int c = 0; c <= YColumns; ++c) {
            const AbstractDataColumn &column = *window->getColumn(c);
            const auto *values = static_cast<const double *>(column.getDataPtr());
            const short *fill = column.getFillPtr();
            double lo = 1.79e308, hi = -1.79e308;
            int r = 0;
            // Each turn skips unusable rows and then extends a run of usable ones. In column 0 row
            // 0 is empty, so the first run is rows 1 to 88; row 89 is empty, and the next run is
            // 90 to 96, up to the masked row 97. Both inner loops test r first, so the flags are
            // not read past the end.
            while (r < Rows) {
                while (r < Rows && (fill[r] & AbstractDataColumn::FillAndMaskBits) != AbstractDataColumn::FillBit)
                    ++r;
                const int start = r;
                while (r < Rows && (fill[r] & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit)
                    ++r;
                // When the column ends in skipped rows the run is empty, and the results of
                // minmax_element must not be dereferenced then.
                if (r > start) {
                    const auto mm = std::minmax_element(values + start, values + r);
                    lo = std::min(lo, *mm.first);
                    hi = std::max(hi, *mm.second);
                }
            }
            result[2 * c] = lo;
            result[2 * c + 1] = hi;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * qint64(Rows) * (YColumns + 1));
}
BENCHMARK(BM_RawMinMax)->Unit(benchmark::kMillisecond);

// Sets the year alone and leaves the other fields at their defaults. The result is in seconds, so
// callers can add seconds to it.
double dateOf(int year)
{
    DateTimeRec r;
    r.year = year;
    return double(DateToSeconds(r));
}

void BM_DateAxisCenturyInMonths(benchmark::State &state)
{
    const short method = short(state.range(0));
    for (auto _ : state) {
        ALimits lim;
        // 86400 seconds make a day, so the range starts ten and a half days after the base date,
        // away from a month boundary. With a step of one month, a century comes to about 1200
        // steps.
        lim.min = dateOf(1950) + 86400 * 10.5;
        lim.max = dateOf(2050) + 3600;
        lim.majorStep = 1;
        lim.stepUnit = MonthUnit;
        lim.majorIntervals = 5;
        benchmark::DoNotOptimize(AdjustDateAxis(lim, 0, method, true));
        benchmark::DoNotOptimize(lim);
    }
}
BENCHMARK(BM_DateAxisCenturyInMonths)->Arg(ATics::FixedStep)->Arg(ATics::Automatic)->Unit(benchmark::kMicrosecond);

void BM_DateAxisOneSecond(benchmark::State &state)
{
    const short method = short(state.range(0));
    for (auto _ : state) {
        ALimits lim;
        lim.min = dateOf(2021) + 5000;
        // The range is a single second long, the opposite extreme to the century above.
        lim.max = lim.min + 1;
        lim.majorIntervals = 5;
        benchmark::DoNotOptimize(AdjustDateAxis(lim, 0, method, true));
        benchmark::DoNotOptimize(lim);
    }
}
// Each Arg registers a run of its own, and its value arrives as state.range(0), the scaling
// method.
BENCHMARK(BM_DateAxisOneSecond)
    ->Arg(ATics::Automatic)
    ->Arg(ATics::FixedCount)
    ->Arg(ATics::FixedStep)
    ->Unit(benchmark::kMicrosecond);

} // namespace

MP_BENCH_MAIN()
