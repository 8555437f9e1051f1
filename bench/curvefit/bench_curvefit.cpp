// The curve-fit numerics on 1,000,000 points, each beside a plain reference
// doing the same work on std::vector: the least-squares fits with R, LOWESS,
// and the natural spline and Stineman curves built and sampled.

#include "support/MPBenchMain.h"

#include "curvefit/ReferenceLowess.h"

#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/columns/WeightInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int N = 1000000;

// The same points in two layouts: plain vectors for the reference loops and DataPair records for
// the fits under test.
struct Data {
    std::vector<double> x, y;
    QVector<DataPair> pairs;
};

const Data &data()
{
    static const Data d = [] {
        Data out;
        for (int i = 0; i < N; ++i) {
            const double x = 1e-5 * i;
            // The sum stays above 1.7, since the exponential is at least 1 and the sines take away
            // at most 1.3. The exponential fit depends on that, as it takes the logarithm of y.
            const double y = 2 + std::exp(0.3 * x) + 0.3 * std::sin(977.0 * i) + std::sin(x);
            out.x.push_back(x);
            out.y.push_back(y);
            out.pairs << DataPair(x, y);
        }
        return out;
    }();
    return d;
}

// R of y against predictions, two passes about the means.
template <typename Predict> double referenceR(const std::vector<double> &x, const std::vector<double> &y, Predict f)
{
    const size_t n = x.size();
    // Predictions are stored in the first pass, so f runs once per point although both passes need
    // its value.
    std::vector<double> p(n);
    double sy = 0, sp = 0;
    for (size_t i = 0; i < n; ++i) {
        p[i] = f(x[i]);
        sy += y[i];
        sp += p[i];
    }
    const double my = sy / n, mp = sp / n;
    double syp = 0, syy = 0, spp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double dy = y[i] - my, dp = p[i] - mp;
        syp += dy * dp;
        syy += dy * dy;
        spp += dp * dp;
    }
    // The correlation of y with the predictions. It has no value if either is constant, because
    // the product under the root is then zero.
    return syp / std::sqrt(syy * spp);
}

void referenceLine(const std::vector<double> &x, const std::vector<double> &y, double &c0, double &c1)
{
    const size_t n = x.size();
    double sx = 0, sy = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    // Sums about the means keep the products small. For the points (0, 1) and (2, 5) the means are
    // 1 and 3, sxy is 4 and sxx is 2, so the slope is 2 and the intercept 1.
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    c1 = sxy / sxx;
    c0 = my - c1 * mx;
}

void Linear(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        // Shares the buffer with the static data; a deep copy is made only if something writes to
        // it.
        QVector<DataPair> pairs = d.pairs;
        QVector<double> c(11, 0.0);
        simpleLinearFit(pairs, c);
        // Must follow the fit, as it is given the coefficients that the fit left in c.
        calcCorrCoeff(pairs, c, 0, 1, false);
        benchmark::DoNotOptimize(c.data());
    }
}

void LinearReference(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        // Read in place: the fit's own pairs are shared, not copied.
        const std::vector<double> &x = d.x, &y = d.y;
        double c0, c1;
        referenceLine(x, y, c0, c1);
        double r = referenceR(x, y, [&](double v) { return c0 + c1 * v; });
        benchmark::DoNotOptimize(r);
    }
}

void Polynomial9(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        QVector<DataPair> pairs = d.pairs;
        QVector<double> c(11, 0.0);
        polyFit(pairs, c, 9);
        calcCorrCoeff(pairs, c, 1, 9, false);
        benchmark::DoNotOptimize(c.data());
    }
}

void Polynomial9Reference(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        const std::vector<double> &x = d.x, &y = d.y;
        const size_t n = x.size();
        double lo = x[0], hi = x[0], sy = 0;
        for (size_t i = 0; i < n; ++i) {
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
            sy += y[i];
        }
        // Maps x onto -1 to 1, so powers up to 18 stay bounded and the system is better
        // conditioned. With x from 0 to 10 the centre is 5 and the scale 5, so 7.5 becomes 0.5.
        const double centre = (lo + hi) / 2, scale = (hi - lo) / 2, my = sy / n;
        double s[19] = {}, r[10] = {};
        for (size_t i = 0; i < n; ++i) {
            const double t = (x[i] - centre) / scale, v = y[i] - my;
            double p = 1;
            // One running power serves both sums: s collects the powers 0 to 18 of t, r the
            // products of the centred y with powers 0 to 9.
            for (int k = 0; k < 19; ++k) {
                s[k] += p;
                if (k < 10)
                    r[k] += v * p;
                p *= t;
            }
        }
        // Gaussian elimination with partial pivoting on the 10 x 10 system.
        double a[10][11];
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j)
                a[i][j] = s[i + j];
            a[i][10] = r[i];
        }
        for (int k = 0; k < 10; ++k) {
            // The largest remaining entry of the column becomes the pivot, which limits rounding
            // error and avoids dividing by a zero on the diagonal.
            int pivot = k;
            for (int i = k + 1; i < 10; ++i)
                if (std::fabs(a[i][k]) > std::fabs(a[pivot][k]))
                    pivot = i;
            std::swap(a[k], a[pivot]);
            for (int i = k + 1; i < 10; ++i) {
                const double f = a[i][k] / a[k][k];
                // Starts at k because the entries to its left are already eliminated, and runs to
                // column 10 so that the right side is transformed along with the matrix.
                for (int j = k; j < 11; ++j)
                    a[i][j] -= f * a[k][j];
            }
        }
        double c[10];
        // Back substitution from the last row up; a row needs the coefficients after its own,
        // which are known by then.
        for (int i = 9; i >= 0; --i) {
            double v = a[i][10];
            for (int j = i + 1; j < 10; ++j)
                v -= a[i][j] * c[j];
            c[i] = v / a[i][i];
        }
        const double rr = referenceR(x, y, [&](double v) {
            const double t = (v - centre) / scale;
            // Horner's scheme in the scaled variable. The mean of y was subtracted before the fit,
            // so it is added back on return.
            double p = c[9];
            for (int k = 8; k >= 0; --k)
                p = p * t + c[k];
            return p + my;
        });
        benchmark::DoNotOptimize(rr);
    }
}

void Exponential(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        QVector<DataPair> pairs = d.pairs;
        // Iterating a non-const QVector detaches it, so the logarithms go into a private copy and
        // the shared points stay intact. The logarithm turns a * exp(b * x) into a line with
        // intercept ln a and slope b.
        for (DataPair &p : pairs)
            p.y = std::log(p.y);
        QVector<double> c(11, 0.0);
        simpleLinearFit(pairs, c);
        // The intercept is ln a and has to become a again before the correlation is computed.
        c[0] = std::exp(c[0]);
        calcCorrCoeff(pairs, c, 2, 1, false);
        benchmark::DoNotOptimize(c.data());
    }
}

void ExponentialReference(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        std::vector<double> x = d.x, ly = d.y;
        for (double &v : ly)
            v = std::log(v);
        double c0, c1;
        referenceLine(x, ly, c0, c1);
        const double a = std::exp(c0);
        // Back to the original scale, since the predictions passed to referenceR are a * exp(c1 *
        // v) and not their logarithms.
        for (double &v : ly)
            v = std::exp(v);
        const double r = referenceR(x, ly, [&](double v) { return a * std::exp(c1 * v); });
        benchmark::DoNotOptimize(r);
    }
}

void Lowess(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        QVector<double> ys(N), residuals(N);
        // The three numbers reappear in LowessReference as the window fraction, the delta factor
        // and the count of robustness passes; keep the two in step.
        lowess(d.pairs, N, ys, residuals, WeightInfo(0.666, 0.01, 2));
        benchmark::DoNotOptimize(ys.data());
    }
}

void LowessReference(benchmark::State &state)
{
    const Data &d = data();
    for (auto _ : state) {
        std::vector<double> ys(N);
        // Delta is a hundredth of the x range, about 0.1. At a spacing of 1e-5 that leaves some
        // 10,000 points between local fits, without which a million points would each need a pass
        // over a huge window.
        BenchReference::referenceLowess(d.x, d.y, 0.666, 2, 0.01 * (d.x.back() - d.x.front()), ys);
        benchmark::DoNotOptimize(ys.data());
    }
}

// Nodes with uneven spacing; the curve is sampled on N grid points.
const Data &nodes()
{
    static const Data d = [] {
        Data out;
        double x = 0;
        for (int i = 0; i < N; ++i) {
            // Steps lie between 0.5 and 1.5, so x rises strictly. Both curves divide by
            // differences of neighbouring x, and a repeated node would make them divide by zero.
            x += 1 + 0.5 * std::sin(0.37 * i);
            out.x.push_back(x);
            out.y.push_back(std::sin(0.01 * x) + 0.2 * std::cos(1.3 * i));
        }
        return out;
    }();
    return d;
}

void Spline(benchmark::State &state)
{
    const Data &d = nodes();
    const QVector<double> x(d.x.begin(), d.x.end()), y(d.y.begin(), d.y.end());
    // The node tables in their 1-based view, as the plot gathers them.
    const QVector<double> tx = QVector<double>{0} + x, ty = QVector<double>{0} + y;
    // The argument given at registration picks the curve: 0 for the cubic spline, 1 for Stineman.
    const bool stineman = state.range(0) == 1;
    for (auto _ : state) {
        // One element more than there are nodes, because index 0 is unused in the 1-based view.
        QVector<double> derivs(N + 1);
        if (stineman)
            calc_interp(tx.constData(), ty.constData(), N, derivs.data());
        else
            calc_spline(tx.constData(), ty.constData(), N, 1.79e308, 1.79e308, derivs.data());
        RegInfo fit(stineman ? RegInfo::Interpolate : RegInfo::CubicSpline);
        fit.pointCount = N;
        // mid(1) drops the unused slot, so the derivatives line up with the 0-based x and y.
        calcSplineFitPoints(fit, 0, x, y, derivs.mid(1), N, 1);
        benchmark::DoNotOptimize(fit.yPoints.data());
    }
}

void SplineReference(benchmark::State &state)
{
    const Data &d = nodes();
    const bool stineman = state.range(0) == 1;
    for (auto _ : state) {
        const std::vector<double> &x = d.x, &y = d.y;
        // Holds slopes at the nodes in the Stineman case and second derivatives in the spline
        // case; the sampling loop reads it accordingly.
        std::vector<double> s(N, 0.0);
        if (stineman) {
            for (int i = 1; i < N - 1; ++i) {
                const double dx1 = x[i] - x[i - 1], dy1 = y[i] - y[i - 1], dx2 = x[i + 1] - x[i],
                             dy2 = y[i + 1] - y[i];
                const double l = dx1 * dx1 + dy1 * dy1, r = dx2 * dx2 + dy2 * dy2;
                // The slope on either side is weighted by the squared length of the other side, so
                // the nearer neighbour counts more. With steps (1, 1) and (1, 0), l is 2 and r is
                // 1, giving 1/3.
                s[i] = (dy1 * r + dy2 * l) / (dx1 * r + dx2 * l);
            }
            // End nodes have one neighbour only and take over the slope next to them, so this must
            // come after the loop.
            s[0] = s[1];
            s[N - 1] = s[N - 2];
        } else {
            // Thomas algorithm on the natural spline's tridiagonal system.
            std::vector<double> c(N, 0.0), r(N, 0.0);
            for (int i = 1; i < N - 1; ++i) {
                const double a = (x[i] - x[i - 1]) / 6, b = (x[i + 1] - x[i - 1]) / 3, cc = (x[i + 1] - x[i]) / 6;
                const double rhs = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
                const double m = b - a * c[i - 1];
                c[i] = cc / m;
                r[i] = (rhs - a * r[i - 1]) / m;
            }
            for (int i = N - 2; i >= 1; --i)
                s[i] = r[i] - c[i] * s[i + 1];
        }
        std::vector<double> out(N), gx(N);
        const double step = (x[N - 1] - x[0]) / (N - 1);
        int k = 0;
        for (int i = 0; i < N; ++i) {
            const double at = x[0] + i * step;
            // Sample positions rise, so k only moves forward and the whole search is linear. The
            // cap at N - 2 keeps x[k + 1] inside the array for the last sample.
            while (k < N - 2 && at >= x[k + 1])
                ++k;
            const double h = x[k + 1] - x[k];
            gx[i] = at;
            if (stineman) {
                const double y0 = y[k] + (y[k + 1] - y[k]) / h * (at - x[k]);
                // Offsets of the two end tangents from the chord value y0 at this position.
                const double dyl = y[k] + s[k] * (at - x[k]) - y0, dyh = y[k + 1] + s[k + 1] * (at - x[k + 1]) - y0;
                const double p = dyl * dyh;
                // If both tangents lie on the same side of the chord, the curve bends to that
                // side; on opposite sides it crosses over within the interval. A zero product
                // returns the chord and avoids a division by zero.
                out[i] = p == 0 ? y0 : p > 0 ? y0 + p / (dyl + dyh) : y0 + (2 * at - x[k] - x[k + 1]) * p / (h * (dyl - dyh));
            } else {
                // The weights a and b add up to 1. At a node one of them is 1 and the other 0, the
                // cubic terms vanish and the curve meets the node's y.
                const double a = (x[k + 1] - at) / h, b = (at - x[k]) / h;
                out[i] = a * y[k] + b * y[k + 1] + ((a * a * a - a) * s[k] + (b * b * b - b) * s[k + 1]) * h * h / 6;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(gx.data());
    }
}

} // namespace

// MinTime asks for at least a second of measurement, so that slow rows do not rest on very few
// iterations where more fit in that time.
BENCHMARK(Linear)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LinearReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Polynomial9)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Polynomial9Reference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Exponential)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ExponentialReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Lowess)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LowessReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The two arguments run both curves, and the reference below takes the same pair.
BENCHMARK(Spline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SplineReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

MP_BENCH_MAIN()
