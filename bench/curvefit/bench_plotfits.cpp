// Fits computed by a plot (gathering the rows, the fit, its curve and its
// label or table) beside plain loops over the columns' raw doubles doing the
// same sums and 100 curve points: linear, polynomial of order 9 and
// exponential fits on 1,000,000 rows, a recalculation of 99 linear fits of
// 10,000 rows, and LOWESS through the plot against the reference routine.
// LowessEscapeLatency measures how long a 1,000,000-point LOWESS goes on
// after an Escape key arrives from another thread (no reference: the bound
// is one second).

#include "support/MPBenchMain.h"

#include "curvefit/LeastSquares.h"
#include "curvefit/ReferenceLowess.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

// Builds a data window with a line plot on it and keeps a raw copy of the same columns, so that
// the plot's fits and the plain loops work on equal numbers. Two such plots are made on first use
// and kept: one of a million rows and one of 99 y columns. The benchmarks on the large plot all
// place their fit on column 1, so each iteration first deletes the fit left by the one before. The
// recalculation keeps its fits and computes them again in place.
struct PlotOf {
    DataWindow *window = nullptr;
    PlotWindow *plot = nullptr;
    std::vector<std::vector<double>> columns;
};

// A line plot of column 0 against columns 1 .. yCount.
PlotOf makePlot(int rows, int yCount)
{
    static bool installed = false;
    if (!installed) {
        installPlotRebuild();
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
        installed = true;
    }
    MPApplication *app = MPApplication::instance();
    PlotOf out;
    out.window = app->createNewDataWindow(yCount + 1, rows, false, false);
    out.columns.assign(yCount + 1, std::vector<double>(rows));
    for (int c = 0; c <= yCount; ++c) {
        out.window->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            const double x = 1e-5 * r;
            // With c = 1 the smallest y is about 3 + 1 - 0.3 = 3.7, so the logarithm taken for the
            // exponential fit is defined on every row.
            const double v = c == 0 ? x : 2 + c + std::exp(0.3 * x) + 0.3 * std::sin(977.0 * r + c);
            out.columns[c][r] = v;
            out.window->getColumn(c)->setDataValue(r, v);
            // Storing a value does not stand in for marking the row as filled, so both are done.
            out.window->getColumn(c)->setFillBit(r);
        }
    }
    out.plot = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 1, false, false);
    PlotSelection &sel = out.plot->getPlotSelection();
    // One group: column 0 gives x and the columns after it give y. m_endRow is inclusive, hence
    // rows - 1. The selection must be complete before buildPlot reads it.
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = app->getIdFromDataWindow(out.window);
    sel.m_numColumns[0] = qint16(yCount + 1);
    for (int c = 0; c <= yCount; ++c)
        sel.m_columns[0][c] = qint16(c);
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = rows - 1;
    out.plot->getPlot()->buildPlot(1, false, false, false, 0);
    return out;
}

// Callers fetch this before their timed loop, so filling a million rows is not measured. The const
// covers only the struct: the window and plot behind its pointers still change, and the fits on
// column 1 carry over between benchmarks.
const PlotOf &millionRows()
{
    static const PlotOf p = makePlot(1000000, 1);
    return p;
}

// The fit of a kind on column 1, made afresh, computed by the plot.
void plotFit(benchmark::State &state, int kind, int order)
{
    const PlotOf &p = millionRows();
    Plot &plot = *p.plot->getPlot();
    for (auto _ : state) {
        // Clearing the column first leaves the new fit as the only one in the list, which is why
        // first() below finds it.
        p.window->deleteColumnCurveFits(1, true);
        RegInfo fit(kind);
        fit.order = order;
        p.window->getCurveFitList(1).append(fit);
        // A true result means the fit failed.
        if (plot.call_LeastSquared(plot.getPlotSettings(), p.plot->getPlotSelection(), kind))
            state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(p.window->getCurveFitList(1).first().yPoints.data());
    }
}

// Least squares of y = M0 + ... + Mk x^k by the normal equations and
// Gaussian elimination; with logY the sums run over ln y.
void plainFit(const std::vector<double> &x, const std::vector<double> &y, int k, bool logY, double *coefficients)
{
    const size_t n = x.size();
    // The sizes limit k to 9: the matrix needs sums of x^0 to x^18 and the right side has 10
    // moments. The caller's array must have 11 places, as R goes into coefficients[10] whatever k
    // is. With logY every y must be above zero, and coefficients[0] stays ln M0.
    double power[19] = {}, moment[10] = {};
    double sy = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double yi = logY ? std::log(y[i]) : y[i];
        double p = 1;
        for (int j = 0; j <= 2 * k; ++j) {
            power[j] += p;
            if (j <= k)
                moment[j] += p * yi;
            p *= x[i];
        }
        sy += yi;
        syy += yi * yi;
    }
    double a[10][11];
    for (int r = 0; r <= k; ++r) {
        // Cell (r, c) is the sum of x^(r + c), so 2k + 1 sums fill the whole matrix. For k = 1 the
        // rows are [n, Sx | Sy] and [Sx, Sxx | Sxy].
        for (int c = 0; c <= k; ++c)
            a[r][c] = power[r + c];
        a[r][k + 1] = moment[r];
    }
    // Elimination takes its pivots from the diagonal without exchanging rows. With at least k + 1
    // distinct x values the matrix is positive definite, so in exact arithmetic no pivot is zero.
    for (int c = 0; c <= k; ++c)
        for (int r = c + 1; r <= k; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int j = c; j <= k + 1; ++j)
                a[r][j] -= f * a[c][j];
        }
    // Back substitution runs from the highest power down, because each row needs the coefficients
    // after it.
    for (int r = k; r >= 0; --r) {
        double s = a[r][k + 1];
        for (int j = r + 1; j <= k; ++j)
            s -= a[r][j] * coefficients[j];
        coefficients[r] = s / a[r][r];
    }
    // R from the residual sum, and the curve.
    double sse = 0;
    for (size_t i = 0; i < n; ++i) {
        double f = 0;
        for (int j = k; j >= 0; --j)
            f = f * x[i] + coefficients[j];
        const double yi = logY ? std::log(y[i]) : y[i];
        sse += (yi - f) * (yi - f);
    }
    // syy - sy * sy / n is the sum of squares about the mean. Rounding can push the ratio just
    // above 1 for a poor fit, and the clamp keeps the root real. With logY this is the R of the
    // logarithms.
    coefficients[10] = std::sqrt(std::max(0.0, 1 - sse / (syy - sy * sy / n)));
    double curve[100];
    for (int i = 0; i < 100; ++i) {
        // Dividing by 99 puts the first of the 100 points on x.front() and the last on x.back().
        // These are the ends of the range only because x is ascending.
        const double xi = x.front() + (x.back() - x.front()) * i / 99;
        double f = 0;
        for (int j = k; j >= 0; --j)
            f = f * xi + coefficients[j];
        curve[i] = logY ? std::exp(f) : f;
    }
    benchmark::DoNotOptimize(curve);
}

// Works on the raw copy of the columns, so nothing of the window or the plot is touched inside the
// loop.
void plainReference(benchmark::State &state, int k, bool logY)
{
    const PlotOf &p = millionRows();
    double coefficients[11] = {};
    for (auto _ : state) {
        plainFit(p.columns[0], p.columns[1], k, logY, coefficients);
        benchmark::DoNotOptimize(coefficients);
    }
}

void PlotLinear(benchmark::State &state) { plotFit(state, RegInfo::Linear, 1); }
void PlotLinearReference(benchmark::State &state) { plainReference(state, 1, false); }
void PlotPolynomial9(benchmark::State &state) { plotFit(state, RegInfo::Polynomial, 9); }
void PlotPolynomial9Reference(benchmark::State &state) { plainReference(state, 9, false); }
void PlotExponential(benchmark::State &state) { plotFit(state, RegInfo::Exponential, 1); }
// An exponential is a straight line in ln y, hence k = 1 with logY.
void PlotExponentialReference(benchmark::State &state) { plainReference(state, 1, true); }

// The linear fits are appended once, after the plot has been built, on columns 1 to 99; column 0
// is x and gets none.
const PlotOf &ninetyNineColumns()
{
    static const PlotOf p = [] {
        PlotOf made = makePlot(10000, 99);
        for (int c = 1; c <= 99; ++c)
            made.window->getCurveFitList(c).append(RegInfo(RegInfo::Linear));
        return made;
    }();
    return p;
}

void RecalculateLinear99(benchmark::State &state)
{
    const PlotOf &p = ninetyNineColumns();
    for (auto _ : state) {
        p.plot->getPlot()->doRecalcDirtyCurveFits(true);
        // Column 99 is the last one, and a linear fit that was computed has a curve of 100 points.
        if (p.window->getCurveFitList(99).first().pointCount != 100)
            state.SkipWithError("the fits were not computed");
        benchmark::DoNotOptimize(p.window->getCurveFitList(99).first().yPoints.data());
    }
}

// One iteration makes 99 separate fits and sums the x column again for each of them.
void RecalculateLinear99Reference(benchmark::State &state)
{
    const PlotOf &p = ninetyNineColumns();
    double coefficients[11] = {};
    for (auto _ : state)
        for (int c = 1; c <= 99; ++c) {
            plainFit(p.columns[0], p.columns[c], 1, false, coefficients);
            benchmark::DoNotOptimize(coefficients);
        }
}

void PlotLowess(benchmark::State &state)
{
    const PlotOf &p = millionRows();
    Plot &plot = *p.plot->getPlot();
    for (auto _ : state) {
        p.window->deleteColumnCurveFits(1, true);
        RegInfo fit(RegInfo::Weighted);
        // The same settings go to the reference: 0.666 and 2 as they are, and 0.01 as a fraction
        // of the x range, which makes 0.01 * 9.99999, about 0.1, there.
        fit.weightInfo = WeightInfo(0.666, 0.01, 2);
        p.window->getCurveFitList(1).append(fit);
        if (plot.call_LowessFit(plot.getPlotSettings(), p.plot->getPlotSelection()))
            state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(p.window->getCurveFitList(1).first().yPoints.data());
    }
}

void PlotLowessReference(benchmark::State &state)
{
    const PlotOf &p = millionRows();
    for (auto _ : state) {
        // The result vector is allocated inside the loop, so its cost counts towards the
        // reference.
        std::vector<double> ys(p.columns[0].size());
        BenchReference::referenceLowess(p.columns[0], p.columns[1], 0.666, 2,
                                        0.01 * (p.columns[0].back() - p.columns[0].front()), ys);
        benchmark::DoNotOptimize(ys.data());
    }
}

// Arguments: the delay before the Escape in milliseconds, and 1 for a fit of
// every point over the whole range (which would run for hours) in place of
// the command's defaults.
void LowessEscapeLatency(benchmark::State &state)
{
    const PlotOf &p = millionRows();
    Plot &plot = *p.plot->getPlot();
    const auto delay = std::chrono::milliseconds(state.range(0));
    const WeightInfo params = state.range(1) ? WeightInfo(1.0, 0.0, 2) : WeightInfo(0.666, 0.01, 2);
    double worst = 0;
    for (auto _ : state) {
        p.window->deleteColumnCurveFits(1, true);
        RegInfo fit(RegInfo::Weighted);
        fit.weightInfo = params;
        p.window->getCurveFitList(1).append(fit);
        // Written by the thread and read here only after join(), which makes the access free of a
        // race without a lock.
        std::chrono::steady_clock::time_point pressed;
        // The fit occupies this thread, so the key has to come from another one. postEvent may be
        // called from any thread and takes ownership of the event, which must therefore be on the
        // heap. Delivery happens on the plot window's own thread, so the fit sees the key only if
        // events are processed while it runs.
        std::thread user([&] {
            std::this_thread::sleep_for(delay);
            pressed = std::chrono::steady_clock::now();
            QCoreApplication::postEvent(p.plot, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        const bool failed = plot.call_LowessFit(plot.getPlotSettings(), p.plot->getPlotSelection());
        // Taken before join(), so that waiting for the thread does not count as latency.
        const auto ended = std::chrono::steady_clock::now();
        user.join();
        // A fit that ended before the key has nothing to measure.
        if (!failed) {
            state.SkipWithError("the fit ended before the Escape");
            break;
        }
        // A cancelled fit must also be gone from the column's list; an index of 0 or more means it
        // is still there.
        if (p.window->findCurveFitOfType(1, RegInfo::Weighted, false) >= 0)
            state.SkipWithError("the cancelled fit stayed");
        // The slowest iteration is kept, not the mean, since the bound applies to each one. A key
        // at 400 ms and an end at 650 ms give 250.
        worst = std::max(worst, std::chrono::duration<double, std::milli>(ended - pressed).count());
        // The key posted after the fit ended would abort the next run.
        QCoreApplication::processEvents();
    }
    state.counters["latency_ms"] = worst;
}

} // namespace

BENCHMARK(PlotLinear)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotLinearReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotPolynomial9)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotPolynomial9Reference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotExponential)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotExponentialReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RecalculateLinear99)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RecalculateLinear99Reference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotLowess)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlotLowessReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The reported time includes the delay before the key, so latency_ms is the figure to read. Three
// iterations are fixed instead of a minimum time. {300, 1} presses Escape 300 ms after the thread
// starts, in the fit over the whole range.
BENCHMARK(LowessEscapeLatency)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({800, 0})
    ->Args({300, 1})
    ->Args({2000, 1});

MP_BENCH_MAIN()
