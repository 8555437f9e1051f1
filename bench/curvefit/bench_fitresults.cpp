// Fit results on 1,000,000 points, each beside its reference: the extended
// linear statistics against a plain two-pass loop over the raw doubles, and
// the predicted values of a general fit through the curve-fit dialog against
// bare calculator runs of the fit's model-only program.

#include "support/MPBenchMain.h"

#include "core/AbortCheck.h"
#include "curvefit/CurveFitDialog.h"
#include "curvefit/ExtLinearStats.h"
#include "curvefit/GeneralFitCompiler.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QDataStream>
#include <QMessageBox>

#include <cmath>
#include <vector>

namespace
{

enum { Rows = 1000000 };

// x covers 0 to just under 10 in steps of 1e-5; the general fit scales it by 100.
double xAt(int i)
{
    return 1e-5 * i;
}

double yAt(int i)
{
    // A line with intercept 2 and slope 3 plus a disturbance of at most 0.3, so the residuals are
    // not zero and the error statistics have something to measure.
    return 2 + 3 * xAt(i) + 0.3 * std::sin(977.0 * i);
}

const QVector<DataPair> &pairs()
{
    static const QVector<DataPair> out = [] {
        QVector<DataPair> p;
        p.reserve(Rows);
        for (int i = 0; i < Rows; ++i)
            p << DataPair(xAt(i), yAt(i));
        return p;
    }();
    return out;
}

void ExtLinearStats1M(benchmark::State &state)
{
    const QVector<DataPair> &p = pairs();
    for (auto _ : state) {
        ExtLinearRegStats s;
        // The line is given and not fitted here, so the timing covers the statistics alone. The
        // reference loop uses the same 3 and 2.
        s.intercept = 2;
        s.slope = 3;
        // A result other than zero means failure; the benchmark is then reported as an error
        // instead of with a misleading time.
        if (ExtendedLinearStats(p, s) != 0)
            state.SkipWithError("the statistics failed");
        benchmark::DoNotOptimize(s.slopeStdError);
    }
}

// Means, then SSE, SSR, SST and Sxx about them, and the standard errors.
void ExtLinearStats1MReference(benchmark::State &state)
{
    std::vector<double> x(Rows), y(Rows);
    for (int i = 0; i < Rows; ++i) {
        x[i] = xAt(i);
        y[i] = yAt(i);
    }
    for (auto _ : state) {
        double sx = 0, sy = 0;
        for (int i = 0; i < Rows; ++i) {
            sx += x[i];
            sy += y[i];
        }
        const double mx = sx / Rows, my = sy / Rows;
        double sse = 0, ssr = 0, sst = 0, sxx = 0;
        for (int i = 0; i < Rows; ++i) {
            // Predicted value on the line; the residual, regression and total sums are taken from
            // it and the mean of y.
            const double f = 3 * x[i] + 2;
            sse += (y[i] - f) * (y[i] - f);
            ssr += (f - my) * (f - my);
            sst += (y[i] - my) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
        }
        // Two degrees of freedom go to the intercept and the slope.
        const double mse = sse / (Rows - 2);
        const double se = std::sqrt(mse / sxx);
        // The sums are handed over separately, or the compiler could drop the work for those that
        // se does not use.
        benchmark::DoNotOptimize(se);
        benchmark::DoNotOptimize(ssr);
        benchmark::DoNotOptimize(sst);
    }
}

// What both general-fit benchmarks share. The window pointers come from the application and are
// not deleted here.
struct GeneralPlot {
    DataWindow *window = nullptr;
    PlotWindow *plot = nullptr;
    GeneralFit fit;
};

const GeneralPlot &generalPlot()
{
    // Built once, on the first call. It needs a running MPApplication, and both benchmarks call it
    // ahead of their timed loops, so filling the window is not measured.
    static const GeneralPlot p = [] {
        installPlotRebuild();
        // Answers Ok to a message box passed to it, so an unattended run does not wait for a
        // click.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
        MPApplication *app = MPApplication::instance();
        GeneralPlot out;
        out.window = app->createNewDataWindow(2, Rows, false, false);
        for (int c = 0; c < 2; ++c)
            out.window->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < Rows; ++r) {
            // x runs from 0 to just under 1000. The fill bit is set along with each value to mark
            // the cell as holding data.
            out.window->getColumn(0)->setDataValue(r, xAt(r) * 100);
            out.window->getColumn(0)->setFillBit(r);
            // Exactly the model below with m1 = 100 and m2 = 0.01: at x = 100 the value is 100 *
            // (1 - exp(-1)), about 63.2.
            out.window->getColumn(1)->setDataValue(r, 100 * (1 - std::exp(-0.01 * xAt(r) * 100)));
            out.window->getColumn(1)->setFillBit(r);
        }
        out.fit = GeneralFit(QStringLiteral("rise"));
        out.fit.equation = QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1 = 100; m2 = 0.01;");
        GeneralFitTable library;
        // The fit has to be in the library before the plot window is created from it.
        library.appendFit(out.fit, 0);
        out.plot = app->createNewPlotWin(app->getMasterPlotSettings(), library, 2, false, false);
        PlotSelection &sel = out.plot->getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = app->getIdFromDataWindow(out.window);
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][0] = 0;
        sel.m_columns[0][1] = 1;
        sel.m_startRow[0] = 0;
        // The end row is inclusive, hence the minus one.
        sel.m_endRow[0] = Rows - 1;
        RegInfo fit(RegInfo::FirstGeneralFit);
        // The first two coefficients are the model's m1 and m2, so predictions can be made without
        // running a fit.
        fit.coefficients = {100, 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        fit.pointCount = 2;
        fit.xPoints = {0, 1};
        fit.yPoints = {0, 1};
        // Stored under column 1, the y column; GeneralPredicted1M takes it from there as the first
        // entry.
        out.window->getCurveFitList(1).append(fit);
        return out;
    }();
    return p;
}

void GeneralPredicted1M(benchmark::State &state)
{
    const GeneralPlot &p = generalPlot();
    bool changed = false;
    // Constructed outside the loop, so only the evaluation of the predicted values is timed.
    CurveFitDialog dialog(p.plot->getPlot(), RegInfo::FirstGeneralFit, changed, nullptr);
    const RegInfo fit = p.window->getCurveFitList(1).first();
    // Both vectors outlive the iterations, so their storage can be used again.
    QVector<double> values;
    QVector<bool> skip;
    for (auto _ : state) {
        if (dialog.buildPredictedValues(0, p.window, fit, dialog.rowVariable(0), values, skip, false))
            state.SkipWithError("the evaluation failed");
        benchmark::DoNotOptimize(values.data());
    }
}

// The model-only program run once per row, its value read from memory 20.
void GeneralPredicted1MReference(benchmark::State &state)
{
    const GeneralPlot &p = generalPlot();
    Calculator *calc = MPApplication::instance()->getCalculator();
    CProgramData program(2000, 100);
    // The shared plot is const, so the call gets a copy it may modify.
    GeneralFit fit = p.fit;
    if (extract_generalFitModel(p.window, fit, program)) {
        state.SkipWithError("the model does not compile");
        return;
    }
    // Memories 1 and 2 are the m1 and m2 of the equation and stay fixed; memory 0 is its M0 and
    // changes with the row.
    calc->setMemory(1, 100);
    calc->setMemory(2, 0.01);
    std::vector<double> x(Rows), out(Rows);
    for (int r = 0; r < Rows; ++r)
        x[r] = xAt(r) * 100;
    for (auto _ : state) {
        AbortCheck check(500);
        check.start();
        for (int r = 0; r < Rows; ++r) {
            // Has to be set before the run, which reads x from it. Only row 0 starts with
            // RunWithoutUndo; the later rows pass RunContinue.
            calc->setMemory(0, x[r]);
            calc->runCalcProgram(p.window, program, check, Calculator::TraceOff,
                                 r == 0 ? Calculator::RunWithoutUndo : Calculator::RunContinue);
            out[r] = calc->getMemory(20);
        }
        check.stop();
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

// Each benchmark stands directly before its reference, so their times appear side by side.
BENCHMARK(ExtLinearStats1M)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtLinearStats1MReference)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralPredicted1M)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralPredicted1MReference)->Unit(benchmark::kMillisecond);

MP_BENCH_MAIN();
