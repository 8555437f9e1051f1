// archivePlot of a plot that shows a 1,000,000-row, 10-column window, beside
// memcpy of the same column bytes (the memory the copy takes is reported as
// a counter); and a 999,999-point function plot of sin(X) + X/3, its data
// and its build, beside a plain loop that computes the same values and maps
// them with the same affine arithmetic.

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include "BigDataWindow.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Times an archive of plot data and a build of a function plot, each paired with a loop that
// involves no plot. The archive side relinks one plot window to a shared source window before each
// pass, times archivePlot alone and then closes the archived data. The function side starts each
// pass with a fresh Plot: the data are computed first, handed over by id and then built. Both
// halves of a pair run the same fixed number of iterations.
const int Rows = 1000000;
const int Columns = 10;
const int FunctionPoints = 999999;

DataWindow *window()
{
    // The first call fills the window and later calls return the same one, so calling this ahead
    // of a timing loop keeps the filling out of the measurement.
    static DataWindow *w = makeBigDataWindow(Columns, Rows);
    return w;
}

// Resident memory in bytes.
double residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Where /proc cannot be read the result is 0, and a difference of two readings is then 0 as
    // well.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // For a line such as "VmRSS: 2048 kB", dropping the 6-character label and trimming leaves
    // "2048 kB"; its first word times 1024 gives 2,097,152 bytes.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

void BM_ArchivePlot(benchmark::State &state)
{
    MPApplication *app = MPApplication::instance();
    DataWindow *source = window();
    PlotWindow *plot =
        app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), PlotTypes::Line, false, false);
    // Resets the selection and points it at the source again, so a pass does not depend on what
    // the previous one left in it.
    const auto link = [&] {
        PlotSelection &sel = plot->getPlotSelection();
        sel.init();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = source->getWindowId();
        sel.m_numColumns[0] = Columns;
        for (int k = 0; k < Columns; ++k)
            sel.m_columns[0][k] = qint16(k);
        sel.m_endRow[0] = Rows - 1;
    };
    double copyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        link();
        // Read after link(), so that memory taken by the linking is not counted as part of the
        // copy.
        const double before = residentBytes();
        state.ResumeTiming();
        archivePlot(plot);
        state.PauseTiming();
        // Must be read before closeArchivedData, while the archived data are still open. Each pass
        // overwrites the value, so the counter reports the last pass only.
        copyBytes = residentBytes() - before;
        plot->closeArchivedData();
        state.ResumeTiming();
    }
    state.counters["copyMB"] = copyBytes / 1e6;
    // One pass counts 1,000,000 x 10 x 8 = 80,000,000 bytes; the memcpy benchmark uses the same
    // formula, which makes the two rates comparable.
    state.SetBytesProcessed(state.iterations() * qint64(Rows) * Columns * qint64(sizeof(double)));
    plot->closeWindow(MP::DiscardChanges);
}
BENCHMARK(BM_ArchivePlot)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MemcpyColumns(benchmark::State &state)
{
    std::vector<std::vector<double>> from(Columns, std::vector<double>(Rows));
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            from[c][r] = std::sin(r * 0.001 * c);
    // The destination is allocated and touched once: only the copy is timed.
    std::vector<std::vector<double>> to(Columns, std::vector<double>(Rows, 1.0));
    for (auto _ : state) {
        for (int c = 0; c < Columns; ++c)
            std::memcpy(to[c].data(), from[c].data(), Rows * sizeof(double));
        benchmark::DoNotOptimize(to.back().data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy calls.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(Rows) * Columns * qint64(sizeof(double)));
}
BENCHMARK(BM_MemcpyColumns)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FunctionPlot(benchmark::State &state)
{
    installPlotRebuild();
    MPApplication *app = MPApplication::instance();
    FunctionPlotOptions options;
    options.function = QStringLiteral("sin(X) + X/3");
    options.xMin = -10;
    options.xMax = 10;
    options.points = FunctionPoints;
    for (auto _ : state) {
        auto plot = std::make_unique<Plot>(app->getMasterPlotSettings(), PlotTypes::Function, nullptr);
        plot->getPlotSettings().initDimensions(QRectF(0, 0, 500, 400));
        plot->getPlotSettings().generalOptions.function = options;
        for (VariableSettings &v : plot->getPlotSettings().variables) {
            v.main.markerShow = 0;
            v.main.lineStyle = 0;
        }
        int id = -1;
        // A true result means failure, as it does for buildPlot below. SkipWithError does not
        // leave the loop by itself, hence the break.
        if (buildFunctionPlotData(plot->getPlotSettings().generalOptions.function, id)) {
            state.SkipWithError("the function data failed");
            break;
        }
        setFunctionPlotData(*plot, id);
        if (plot->buildPlot(1, false, false, false, 0)) {
            state.SkipWithError("the build failed");
            break;
        }
        // Destroying the plot is kept out of the timing.
        state.PauseTiming();
        plot.reset(); // closes its data window
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FunctionPoints);
}
BENCHMARK(BM_FunctionPlot)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainFunctionLoop(benchmark::State &state)
{
    const double from = -10, to = 10;
    for (auto _ : state) {
        std::vector<double> x(FunctionPoints), y(FunctionPoints);
        // Dividing by the number of gaps, one less than the number of points, puts the last point
        // at 10 apart from rounding.
        const double step = (to - from) / (FunctionPoints - 1);
        // The starting values lie far outside the data, so the first point replaces both.
        double low = 1e300, high = -1e300;
        for (int i = 0; i < FunctionPoints; ++i) {
            x[i] = from + i * step;
            y[i] = std::sin(x[i]) + x[i] / 3;
            low = std::min(low, y[i]);
            high = std::max(high, y[i]);
        }
        QVector<QPointF> points(FunctionPoints);
        // The Y factor needs the full range, so mapping takes a second pass. X from -10 to 10 gets
        // 4000 / 20 = 200 units per step of 1 and lands on 1200 to 5200; Y is flipped, with the
        // lowest value at 5200 and the highest at 1200.
        const double fx = 4000 / (to - from), fy = 4000 / (high - low);
        for (int i = 0; i < FunctionPoints; ++i)
            points[i] = QPointF(std::round(1200 + (x[i] - from) * fx), std::round(5200 - (y[i] - low) * fy));
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FunctionPoints);
}
BENCHMARK(BM_PlainFunctionLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

MP_BENCH_MAIN()
