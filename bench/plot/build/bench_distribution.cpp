// Mode-0 rebuilds of the distribution and other XY plot types from 1,000,000
// values, each beside a reference that does the same work plainly: a
// binning loop for the histogram, std::sort for box and percentile plots,
// std::sort and a point loop for the dot plot, std::sort and norm() for the
// probability plot, and a loop that reads the same cells and maps them for
// high/low, bubble, polar and fill plots (for polar plots also with the
// turn of each angle into x and y).

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

const int Rows = 1000000;

// Columns: 0 x, 1 to 3 three Y values, 4 a size 0 .. 100, 5 a near-normal
// sample, 6 the sample rounded to tenths (duplicates), 7 a crowded sample
// (half of it on one value), 8 angles in tenths of a degree (3,600 of them,
// repeating), 9 angles that never repeat.
enum { X, Y1, Y2, Y3, Size, Normal, Rounded, Crowded, Angle, Spread, Columns };

double sampleAt(int r)
{
    // A fixed shuffle of the plotting positions of a normal sample.
    const int k = int((qint64(r) * 7919) % Rows);
    return 10 + 2 * norm((k + 0.5) / Rows);
}

DataWindow *window()
{
    static DataWindow *w = [] {
        DataWindow *d = MPApplication::instance()->createNewDataWindow(Columns, Rows, false, false);
        for (int c = 0; c < Columns; ++c) {
            d->changeDataType(c, MP::DoubleType, false);
            AbstractDataColumn *col = d->getColumn(c).data();
            for (int r = 0; r < Rows; ++r) {
                double v = 0;
                switch (c) {
                case X: v = r * 0.001; break;
                case Y1: case Y2: case Y3: v = 2 + std::sin(r * 0.001 * c); break;
                case Size: v = (r * 37) % 101; break;
                case Normal: v = sampleAt(r); break;
                case Rounded: v = std::round(sampleAt(r) * 10) / 10; break;
                case Crowded: v = r % 2 ? 5.0 : sampleAt(r); break;
                case Angle: v = (r % 3600) * 0.1; break;
                default: v = r * (360.0 / Rows); break;
                }
                col->setDataValue(r, v);
                col->setFillBit(r);
            }
        }
        return d;
    }();
    return w;
}

std::unique_ptr<Plot> builtPlot(int type, const QVector<int> &columns, const QVector<int> &roles = {})
{
    installPlotRebuild();
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), type, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 500, 400));
    PlotSelection &sel = plot->getPlotSelection();
    DataWindow *w = window();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = MPApplication::instance()->getIdFromDataWindow(w);
    sel.m_numColumns[0] = qint16(columns.size());
    for (int k = 0; k < columns.size(); ++k)
        sel.m_columns[0][k] = qint16(columns[k]);
    for (int k : roles)
        sel.m_roleFlags[0][k] = 1;
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = Rows - 1;
    PlotSettings &s = plot->getPlotSettings();
    for (VariableSettings &v : s.variables) {
        v.main.markerShow = 2;
        v.main.marker = 1;
        v.main.markerSize = 6;
        v.main.lineStyle = 0;
        v.xDrop.style = v.yDrop.style = 8;
    }
    s.overlayMarkers = false;
    s.addValues = false;
    s.generalOptions.histogramOptions.bits = 0;
    s.generalOptions.dotScatterOverlapping = true;
    s.generalOptions.dotScatterDuplicates = true;
    s.generalOptions.dotDuplicatesAsLine = false;
    s.generalOptions.maxBubbleSize = 40;
    s.generalOptions.polarThetaR = 1;
    plot->buildPlot(1, false, false, false, 0);
    return plot;
}

void rebuild(benchmark::State &state, Plot &plot)
{
    for (auto _ : state) {
        plot.buildPlot(0, false, false, false, 0);
        benchmark::DoNotOptimize(plot.getPlotPic().bytes().constData());
    }
    state.counters["markers"] = plot.getMarkerPts().size() + plot.getBubblePts().bubbles.size();
    state.counters["pictureMB"] = plot.getPlotPic().bytes().size() / 1e6;
    state.SetItemsProcessed(state.iterations() * Rows);
}

const AbstractDataColumn &column(int c)
{
    return *window()->getColumn(c);
}

// The filled values of a column, sorted.
void sortedValues(const AbstractDataColumn &c, QVector<double> &values)
{
    values.resize(0);
    for (int r = 0; r < Rows; ++r)
        if (c.isFilledNotMasked(r))
            values.append(c.getDataValue(r));
    std::sort(values.begin(), values.end());
}

// --- Histogram: three passes of automatic bins.
void BM_Histogram(benchmark::State &state)
{
    auto plot = builtPlot(PlotTypes::Histogram, {Crowded});
    rebuild(state, *plot);
    state.counters["bins"] = plot->getPlotSettings().generalOptions.binCount;
}
BENCHMARK(BM_Histogram)->Unit(benchmark::kMillisecond);

void BM_PlainBinning(benchmark::State &state)
{
    const AbstractDataColumn &c = column(Crowded);
    QVector<int> bins(201);
    for (auto _ : state) {
        for (int pass = 0, n = 10; pass < 3; ++pass, n *= 2) {
            bins.fill(0);
            const double width = 20.0 / n;
            for (int r = 0; r < Rows; ++r) {
                if (!c.isFilledNotMasked(r))
                    continue;
                const double v = c.getDataValue(r);
                if (v >= 0 && v < 20) {
                    const double m = std::floor(v / width + 1e-12);
                    if (m <= 200)
                        ++bins[int(m)];
                }
            }
        }
        benchmark::DoNotOptimize(bins.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_PlainBinning)->Unit(benchmark::kMillisecond);

// --- Box and percentile plots, and the sort of the same doubles.
void BM_BoxPlot(benchmark::State &state)
{
    auto plot = builtPlot(int(state.range(0)), {Normal});
    rebuild(state, *plot);
}
BENCHMARK(BM_BoxPlot)->Arg(PlotTypes::Box)->Arg(PlotTypes::Percentile)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State &state)
{
    const AbstractDataColumn &c = column(Normal);
    QVector<double> values;
    values.reserve(Rows);
    for (auto _ : state) {
        sortedValues(c, values);
        benchmark::DoNotOptimize(values.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

// --- Dot plot with scattered duplicates; the sort and as many points.
void BM_DotPlot(benchmark::State &state)
{
    auto plot = builtPlot(PlotTypes::Dot, {Rounded});
    rebuild(state, *plot);
}
BENCHMARK(BM_DotPlot)->Unit(benchmark::kMillisecond);

void BM_SortAndPoints(benchmark::State &state)
{
    const AbstractDataColumn &c = column(Rounded);
    QVector<double> values;
    values.reserve(Rows);
    QVector<MarkerPt> points;
    points.reserve(Rows);
    for (auto _ : state) {
        points.resize(0);
        sortedValues(c, values);
        for (int i = 0; i < values.size(); ++i)
            points.append(MarkerPt(1000 + (i % 50) * 10, std::floor(4500 - values[i] * 100 + 0.5), 0));
        benchmark::DoNotOptimize(points.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_SortAndPoints)->Unit(benchmark::kMillisecond);

// --- Probability plot; the sort and norm() a point.
void BM_ProbabilityPlot(benchmark::State &state)
{
    auto plot = builtPlot(PlotTypes::Probability, {Normal});
    rebuild(state, *plot);
}
BENCHMARK(BM_ProbabilityPlot)->Unit(benchmark::kMillisecond);

void BM_SortAndNorm(benchmark::State &state)
{
    const AbstractDataColumn &c = column(Normal);
    QVector<double> values;
    values.reserve(Rows);
    QVector<QPointF> points;
    points.reserve(Rows);
    for (auto _ : state) {
        points.resize(0);
        sortedValues(c, values);
        const int n = values.size();
        for (int i = 0; i < n; ++i)
            points.append(QPointF(std::floor(norm((i + 0.5) / n) * 500 + 0.5), std::floor(values[i] * 100 + 0.5)));
        benchmark::DoNotOptimize(points.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_SortAndNorm)->Unit(benchmark::kMillisecond);

// --- XY types: high/low with three Y columns, bubble, polar and fill.
void BM_XYPlot(benchmark::State &state)
{
    const int type = int(state.range(0));
    std::unique_ptr<Plot> plot;
    switch (type) {
    case PlotTypes::HighLow: plot = builtPlot(type, {X, Y1, Y2, Y3}); break;
    case PlotTypes::Bubble: plot = builtPlot(type, {X, Y1, Size}, {2}); break;
    case PlotTypes::Polar: plot = builtPlot(type, {Angle, Y1}); break;
    default: plot = builtPlot(type, {X, Y1}); break;
    }
    rebuild(state, *plot);
}

// A polar plot whose angles never repeat.
void BM_PolarSpreadAngles(benchmark::State &state)
{
    auto plot = builtPlot(PlotTypes::Polar, {Spread, Y1});
    rebuild(state, *plot);
}
BENCHMARK(BM_PolarSpreadAngles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XYPlot)
    ->Arg(PlotTypes::HighLow)
    ->Arg(PlotTypes::Bubble)
    ->Arg(PlotTypes::Polar)
    ->Arg(PlotTypes::Fill)
    ->Unit(benchmark::kMillisecond);

// The same cells through isFilledNotMasked and getDataValue, mapped by the
// same affine arithmetic into points: yColumns Y columns against X.
void BM_PlainCellLoop(benchmark::State &state)
{
    const int yColumns = int(state.range(0));
    QVector<QPointF> points;
    points.reserve(Rows * yColumns);
    const AbstractDataColumn &x = column(X);
    for (auto _ : state) {
        points.resize(0);
        for (int k = 0; k < yColumns; ++k) {
            const AbstractDataColumn &y = column(Y1 + k);
            for (int r = 0; r < Rows; ++r) {
                if (!x.isFilledNotMasked(r) || !y.isFilledNotMasked(r))
                    continue;
                points.append(QPointF(std::floor(x.getDataValue(r) * 4 + 0.5) + 1000,
                                      4500 - std::floor((y.getDataValue(r) - 1) * 1500 + 0.5)));
            }
        }
        benchmark::DoNotOptimize(points.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows * yColumns);
}
BENCHMARK(BM_PlainCellLoop)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The polar plot's cells (angles from the column given, radii from Y1)
// mapped as a polar plot maps them: the radius scaled, the angle turned into
// x and y by its cosine and sine.
void BM_PlainPolarLoop(benchmark::State &state)
{
    const AbstractDataColumn &angles = column(int(state.range(0)));
    const AbstractDataColumn &radii = column(Y1);
    QVector<QPointF> points;
    points.reserve(Rows);
    for (auto _ : state) {
        points.resize(0);
        for (int r = 0; r < Rows; ++r) {
            if (!angles.isFilledNotMasked(r) || !radii.isFilledNotMasked(r))
                continue;
            const double t = angles.getDataValue(r) * (M_PI / 180);
            const double radius = (radii.getDataValue(r) - 1) * 1000;
            points.append(QPointF(std::floor(3000 + std::cos(t) * radius + 0.5),
                                  std::floor(3000 - std::sin(t) * radius + 0.5)));
        }
        benchmark::DoNotOptimize(points.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_PlainPolarLoop)->Arg(Angle)->Arg(Spread)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
