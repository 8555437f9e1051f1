// A mode-0 rebuild of a line and a scatter plot from a 1,000,000-row window
// with 1 and 4 Y columns, beside a plain loop that reads the same cells and
// maps them with the same affine arithmetic; then the same build followed
// by one paint to a 1000 x 800 image, beside the plain loop and a polyline.
// The picture's bytes per point are reported as a counter.

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPBenchMain.h"

#include "BigDataWindow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

namespace
{

// Measures repeated rebuilds of a plot that has already been built once, with and without
// painting. The plot benchmarks install the rebuild, let builtPlot select the columns and do a
// first mode-1 build outside the timing, and then time mode-0 builds. The plain benchmarks fill a
// reserved vector through plainLoop instead. All of them read one shared window, whose column 0
// serves as X for each Y column.
const int Rows = 1000000;
const int YColumns = 4;

DataWindow *window()
{
    // Holds X and all four Y columns; the variants with one Y column use just the first two
    // columns.
    static DataWindow *w = makeBigDataWindow(1 + YColumns, Rows);
    return w;
}

std::unique_ptr<Plot> builtPlot(int type, int yColumns)
{
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), type, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 500, 400));
    selectLineColumns(*plot, window(), 1 + yColumns, Rows);
    // This first build runs before the caller's timing loop, so callers must have called
    // installPlotRebuild by then.
    plot->buildPlot(1, false, false, false, 0);
    return plot;
}

// The same cells through the same checks and mapping, into points.
QVector<QPointF> plainLoop(int yColumns, QVector<QPointF> &points)
{
    const DataWindow *w = window();
    const AbstractDataColumn *x = w->getColumn(0).data();
    // X 0 maps to 1000 and X 1000 to 5000, at 4 units per step of 1. Y runs upward: -1 maps to
    // 4500 and 1 to 4500 - 2 * 1500 = 1500.
    const double xBase = 0, xFactor = 4000.0 / 1000, yBase = -1, yFactor = 3000.0 / 2;
    // Keeps the capacity the caller reserved, so appending does not allocate again in each pass.
    points.resize(0);
    // Points are stored one Y column after another, an order the polyline benchmark relies on.
    for (int k = 1; k <= yColumns; ++k) {
        const AbstractDataColumn *y = w->getColumn(k).data();
        for (int r = 0; r < Rows; ++r) {
            if (!x->isFilledNotMasked(r) || !y->isFilledNotMasked(r))
                continue;
            // Adding 0.5 before floor rounds to the nearest whole unit; 2.5 becomes 3.
            const double px = std::floor((x->getDataValue(r) - xBase) * xFactor + 0.5) + 1000;
            const double py = 4500 - std::floor((y->getDataValue(r) - yBase) * yFactor + 0.5);
            points.append(QPointF(px, py));
        }
    }
    return points;
}

void BM_BuildPlot(benchmark::State &state)
{
    installPlotRebuild();
    const int type = int(state.range(0));
    const int yColumns = int(state.range(1));
    auto plot = builtPlot(type, yColumns);
    for (auto _ : state) {
        plot->buildPlot(0, false, false, false, 0);
        benchmark::DoNotOptimize(plot->getPlotPic().bytes().constData());
    }
    // Each Y column contributes its own Rows points, so four columns divide the bytes by
    // 4,000,000.
    state.counters["bytesPerPoint"] = double(plot->getPlotPic().bytes().size()) / (double(Rows) * yColumns);
    state.counters["markers"] = plot->getMarkerPts().size();
    state.SetItemsProcessed(state.iterations() * Rows * yColumns);
}
// Named arguments, so that a row of the table names one variant.
BENCHMARK(BM_BuildPlot)
    ->ArgNames({"type", "yColumns"})
    ->Args({PlotTypes::Line, 1})
    ->Args({PlotTypes::Line, 4})
    ->Args({PlotTypes::Scatter, 1})
    ->Args({PlotTypes::Scatter, 4})
    ->Unit(benchmark::kMillisecond);

void BM_PlainCellLoop(benchmark::State &state)
{
    const int yColumns = int(state.range(0));
    QVector<QPointF> points;
    points.reserve(Rows * yColumns);
    // Fills the shared window now, so that the first timed pass does not pay for it.
    window();
    for (auto _ : state) {
        plainLoop(yColumns, points);
        benchmark::DoNotOptimize(points.constData());
    }
    state.SetItemsProcessed(state.iterations() * Rows * yColumns);
}
BENCHMARK(BM_PlainCellLoop)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BuildAndPaint(benchmark::State &state)
{
    installPlotRebuild();
    const int type = int(state.range(0));
    const int yColumns = int(state.range(1));
    auto plot = builtPlot(type, yColumns);
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot->buildPlot(0, false, false, false, 0);
        image.fill(Qt::white);
        QPainter p(&image);
        // The target rectangle covers the whole image, twice the 500 x 400 given to initDimensions
        // in each direction.
        plot->drawOrderList(&p, QRectF(0, 0, 1000, 800), 144, 2, 1, false, 1);
        // Finishes the painting inside the timed pass, before the image bits are read.
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Rows * yColumns);
}
BENCHMARK(BM_BuildAndPaint)
    ->ArgNames({"type", "yColumns"})
    ->Args({PlotTypes::Line, 1})
    ->Args({PlotTypes::Line, 4})
    ->Args({PlotTypes::Scatter, 1})
    ->Args({PlotTypes::Scatter, 4})
    ->Unit(benchmark::kMillisecond);

void BM_PlainLoopAndPolyline(benchmark::State &state)
{
    const int yColumns = int(state.range(0));
    QVector<QPointF> points;
    points.reserve(Rows * yColumns);
    window();
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plainLoop(yColumns, points);
        image.fill(Qt::white);
        QPainter p(&image);
        // Fits a 6000 x 6000 unit square to the image, so the point (3000, 1500) is drawn at (500,
        // 200).
        p.scale(1000.0 / 6000, 800.0 / 6000);
        // Column k starts at k * Rows, which holds only if plainLoop skipped no row; a skipped
        // cell would shift the later columns and leave fewer points than are read here.
        for (int k = 0; k < yColumns; ++k)
            p.drawPolyline(points.constData() + k * Rows, Rows);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Rows * yColumns);
}
BENCHMARK(BM_PlainLoopAndPolyline)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
