// General fits beside their references in the same run: the fit of
// m1 * (1 - exp(-m2 * M0)) on 10,000 points with numeric derivatives, to
// convergence, beside the same number of bare runs of its compiled program
// and beside the same iteration in plain C++; its curve of 1,000,000 points
// beside as many bare runs of the model-only program.

#include "support/MPBenchMain.h"

#include "core/AbortCheck.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/GeneralFitCompiler.h"
#include "curvefit/LevMar.h"
#include "curvefit/LeastSquares.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"

#include <QMessageBox>

#include <cmath>
#include <vector>

namespace
{

// The benchmarks take their pairs from problem(), which caches one set, and those that run a
// formula share the application's calculator, where inputs and results pass through numbered
// memories. passesOfTheFit() runs the fit once and reads its pass count from that calculator, and
// the reference then sweeps the pairs as often as the fit did. The references compile their
// program before the timed loop, so the loop holds only runs. The plain C++ version needs no
// calculator and decides for itself when it has converged.
const QString Model = QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1=100; m2=0.01;");

// The pairs and their sum belong together and are refilled as one, while the window is made once
// and kept.
struct Problem {
    DataWindow *window = nullptr;
    QVector<WgtDataPair> pairs;
    double sumWeightedY2 = 0;
};

// Returns the same static object for any n and refills it when n differs from the last call, so a
// reference held from problem(10000) shows 20 pairs after problem(20). Callers therefore fetch it
// anew at their start. n must be above 0: made starts at 0, so problem(0) as a first call would
// return a null window.
const Problem &problem(int n)
{
    static Problem p;
    static int made = 0;
    if (made == n)
        return p;
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    if (!p.window)
        p.window = MPApplication::instance()->createNewDataWindow(2, 4, false, false);
    p.pairs.clear();
    p.sumWeightedY2 = 0;
    for (int i = 0; i < n; ++i) {
        // x runs from 0 up to but not including 10: with n = 10000 the last one is 9.999. The sine
        // term is a repeatable ripple in place of random noise, so every run fits the same data.
        const double x = 10.0 * i / n;
        const double y = 80 * (1 - std::exp(-0.3 * x)) + 0.5 * std::sin(977.0 * i);
        p.pairs << WgtDataPair(x, y, 1);
        // The weight of each pair is 1, so y * y is already the weighted square.
        p.sumWeightedY2 += y * y;
    }
    made = n;
    return p;
}

GeneralFit modelFit()
{
    GeneralFit fit(QStringLiteral("bench"));
    // The starting values are part of the formula text, so a fresh GeneralFit starts at m1 = 100
    // and m2 = 0.01, far from the 80 and 0.3 behind the data.
    fit.equation = Model;
    return fit;
}

// The passes the fit takes, found by one run: the references do that work.
int passesOfTheFit()
{
    static int passes = -1;
    if (passes < 0) {
        const Problem &p = problem(10000);
        GeneralFit fit = modelFit();
        RegInfo reg(RegInfo::FirstGeneralFit);
        runGeneralFit(p.window, reg, fit, p.pairs, p.sumWeightedY2, 2, 0, 10, 0, false, false);
        // Memory 25 holds the pass count once the fit has run, so it must be read before anything
        // else uses the calculator.
        passes = int(MPApplication::instance()->getCalculator()->getMemory(25));
    }
    return passes;
}

void GeneralFit10k(benchmark::State &state)
{
    const Problem &p = problem(10000);
    for (auto _ : state) {
        GeneralFit fit = modelFit();
        RegInfo reg(RegInfo::FirstGeneralFit);
        // A true result means failure. The 2 is the number of curve points, kept small so that the
        // curve adds next to nothing to the fit's time.
        if (runGeneralFit(p.window, reg, fit, p.pairs, p.sumWeightedY2, 2, 0, 10, 0, false, false))
            state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(reg.coefficients.data());
    }
    // Called after the loop, so the extra fit that a first call makes is not timed.
    state.counters["passes"] = passesOfTheFit();
}

// The fit's program runs: one for the initial values, then one per pair for
// the first curvature and for every pass.
void GeneralFit10kReference(benchmark::State &state)
{
    const Problem &p = problem(10000);
    const int passes = passesOfTheFit();
    Calculator &calc = *MPApplication::instance()->getCalculator();
    GeneralFit fit = modelFit();
    CProgramData program;
    extract_generalFit(p.window, fit, program);
    for (auto _ : state) {
        AbortCheck check(500);
        check.start();
        calc.setMemory(21, 0);
        // Memories 1 and 2 are not set here: m1 and m2 get their values from this run of the
        // program.
        calc.runCalcProgram(p.window, program, check, Calculator::TraceOff, Calculator::RunWithoutUndo);
        double sum = 0;
        // The bound is inclusive because the first curvature needs a sweep of its own: 12 passes
        // would make 13 sweeps, or 130,000 runs.
        for (int pass = 0; pass <= passes; ++pass)
            for (const WgtDataPair &pair : p.pairs) {
                calc.setMemory(0, pair.x);
                calc.runCalcProgram(p.window, program, check, Calculator::TraceOff, Calculator::RunWithoutUndo);
                sum += calc.getMemory(20);
            }
        benchmark::DoNotOptimize(sum);
    }
}

// The same iteration in C++: the model and its central differences inline.
void GeneralFit10kPlainCpp(benchmark::State &state)
{
    const Problem &p = problem(10000);
    const auto model = [](const double *a, double x) { return a[0] * (1 - std::exp(-a[1] * x)); };
    for (auto _ : state) {
        double a[2] = {100, 0.01};
        // Fills alpha with the sums of derivative products and beta with the sums of residual
        // times derivative, both at the parameters in at, and returns the sum of squared
        // residuals. Each pair costs five model calls: one for the value and two for each
        // parameter.
        const auto curvature = [&](const double *at, double *alpha, double *beta) {
            double h[2], up[2] = {at[0], at[1]}, down[2] = {at[0], at[1]};
            // The step is relative to the parameter; a parameter of 0 takes 1.0 as its scale,
            // since a zero step would divide by zero below.
            for (int k = 0; k < 2; ++k)
                h[k] = (at[k] == 0 ? 1.0 : std::fabs(at[k])) * GeneralFitDerivativeStep;
            std::fill(alpha, alpha + 4, 0.0);
            beta[0] = beta[1] = 0;
            double chisq = 0;
            for (const WgtDataPair &q : p.pairs) {
                const double f = model(at, q.x);
                double d[2];
                for (int k = 0; k < 2; ++k) {
                    up[k] = at[k] + h[k];
                    down[k] = at[k] - h[k];
                    d[k] = (model(up, q.x) - model(down, q.x)) / (2 * h[k]);
                    // Both copies go back to the centre, so the next derivative moves only its own
                    // parameter.
                    up[k] = down[k] = at[k];
                }
                const double dy = q.y - f;
                for (int j = 0; j < 2; ++j) {
                    for (int k = 0; k <= j; ++k)
                        alpha[j * 2 + k] += d[j] * d[k];
                    beta[j] += dy * d[j];
                }
                chisq += dy * dy;
            }
            // The loop fills only the lower triangle; the matrix is symmetric, so the last cell is
            // mirrored.
            alpha[1] = alpha[2];
            return chisq;
        };
        double alpha[4], beta[2], lambda = 0.001;
        double chisq = curvature(a, alpha, beta);
        int small = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            // Marquardt damping scales the diagonal only: a small lambda gives nearly a
            // Gauss-Newton step, a large one a short step close to steepest descent.
            double covar[4] = {alpha[0] * (1 + lambda), alpha[1], alpha[2], alpha[3] * (1 + lambda)};
            LU_Solve lu;
            if (lu.decompose(covar, 2))
                break;
            double da[2];
            lu.solve(da, beta, 2);
            const double trial[2] = {a[0] + da[0], a[1] + da[1]};
            double tAlpha[4], tBeta[2];
            const double c = curvature(trial, tAlpha, tBeta);
            if (c < chisq) {
                // A gain of at most 1e-4 of the new sum is tiny: from 1250.1 to 1250.0 is 0.1
                // against a limit of 0.125. The third tiny gain ends the fit; larger gains between
                // them do not reset the count.
                const bool tiny = chisq - c <= 1e-4 * c;
                lambda *= 0.1;
                a[0] = trial[0];
                a[1] = trial[1];
                std::copy(tAlpha, tAlpha + 4, alpha);
                std::copy(tBeta, tBeta + 2, beta);
                chisq = c;
                if (tiny && ++small > 2)
                    break;
            } else {
                // A rejected trial leaves a, alpha and beta as they were, so the next pass solves
                // the same system with stronger damping.
                lambda *= 10;
            }
        }
        benchmark::DoNotOptimize(a);
    }
}

// A fit of 20 pairs with 1,000,000 curve points: the curve is the work.
void GeneralFitCurve1M(benchmark::State &state)
{
    const Problem &p = problem(20);
    for (auto _ : state) {
        GeneralFit fit = modelFit();
        RegInfo reg(RegInfo::FirstGeneralFit);
        if (runGeneralFit(p.window, reg, fit, p.pairs, p.sumWeightedY2, 1000000, 0, 10, 0, false, false))
            state.SkipWithError("the fit failed");
        benchmark::DoNotOptimize(reg.yPoints.data());
    }
}

void GeneralFitCurve1MReference(benchmark::State &state)
{
    const Problem &p = problem(20);
    Calculator &calc = *MPApplication::instance()->getCalculator();
    GeneralFit fit = modelFit();
    CProgramData program;
    extract_generalFitModel(p.window, fit, program);
    // No fit runs here, so the parameters are stored by hand, at the values that generated the
    // data. They are set once, before the loop, as the runs change only the x in memory 0.
    calc.setMemory(1, 80);
    calc.setMemory(2, 0.3);
    for (auto _ : state) {
        AbortCheck check(500);
        check.start();
        std::vector<double> ys(1000000);
        for (int m = 0; m < 1000000; ++m) {
            calc.setMemory(0, m * 1e-5);
            calc.runCalcProgram(p.window, program, check, Calculator::TraceOff, Calculator::RunWithoutUndo);
            ys[size_t(m)] = calc.getMemory(20);
        }
        benchmark::DoNotOptimize(ys.data());
    }
}

} // namespace

// Benchmarks run in the order of registration by default, so the three on 10,000 pairs share one
// filling of the data and the curve runs then share the one of 20.
BENCHMARK(GeneralFit10k)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GeneralFit10kReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GeneralFit10kPlainCpp)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GeneralFitCurve1M)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(GeneralFitCurve1MReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);

MP_BENCH_MAIN()
