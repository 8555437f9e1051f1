/*
 * Turns data nodes into smooth curves in two stages. calc_spline or calc_interp first derives a
 * second derivative or a slope for each node; these then feed splint or interp for a single x, or
 * calcSplineFitPoints for a whole grid. The derivatives must come from the same nodes and suit the
 * kind of curve. The node-table routines move their 1-based pointers up by one to share the
 * 0-based helpers, while calcSplineFitPoints takes vectors that start at 0.
 */
#include "curvefit/SplineFit.h"

#include "curvefit/FitCurves.h"
#include "curvefit/LeastSquares.h"
#include "data/columns/RegInfo.h"
#include "formula/numerics/NumericDefs.h"

#include <algorithm>
#include <cmath>

namespace
{

// The node tables below are indexed from 0; the public routines keep the
// tables' own 1-based view.

bool nodesUsable(const double *x, const double *y, int n, int least)
{
    if (n < least)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!isDefinedNumber(x[i]) || !isDefinedNumber(y[i]))
            return false;
        // The negated test also rejects equal x, because both builders divide by the distance
        // between neighbours.
        if (i > 0 && !(x[i] > x[i - 1]))
            return false;
    }
    return true;
}

void buildSpline(const double *x, const double *y, int n, double yp1, double ypn, double *y2)
{
    QVector<double> work(n);
    double *u = work.data();
    if (yp1 > 9.9e29) {
        y2[0] = u[0] = 0;
    } else {
        y2[0] = -0.5;
        u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }
    for (int i = 1; i < n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0;
    double un = 0;
    // A natural end leaves both terms 0 and so gets second derivative 0; two natural nodes give a
    // straight line.
    if (!(ypn > 9.9e29)) {
        qn = 0.5;
        un = (3 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
    for (int k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Each inner slope weighs an interval by the squared length of the other one, so the shorter side
// counts more: for (0,0), (1,0), (3,2) l is 1 and r is 8, giving 2 / 10 = 0.2 between the chord
// slopes 0 and 1.
void buildStineman(const double *x, const double *y, int n, double *yp)
{
    for (int i = 1; i < n - 1; ++i) {
        const double dx1 = x[i] - x[i - 1];
        const double dy1 = y[i] - y[i - 1];
        const double dx2 = x[i + 1] - x[i];
        const double dy2 = y[i + 1] - y[i];
        const double l = dx1 * dx1 + dy1 * dy1;
        const double r = dx2 * dx2 + dy2 * dy2;
        yp[i] = (dy1 * r + dy2 * l) / (dx1 * r + dx2 * l);
    }
    // The end slopes read their neighbours' slopes, so they must follow the loop, and it takes
    // three nodes to have an inner one.
    yp[0] = stinemanEndSlope((y[1] - y[0]) / (x[1] - x[0]), (y[1] - y[0]) / (x[1] - x[0]) - yp[1]);
    const double s = (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]);
    yp[n - 1] = stinemanEndSlope(s, s - yp[n - 2]);
}

// The interval klo .. klo + 1 of a table of n >= 2 nodes for x: the last node
// at or below x, kept within 0 .. n-2. Ascending x move it along; a step back
// searches again.
class Bracket
{
public:
    Bracket(const double *xa, int n) : xa(xa), n(n) {}
    int find(double x)
    {
        // Only a step back below the current node pays for a search; x below the first node stays
        // in interval 0.
        if (klo > 0 && x < xa[klo]) {
            int lo = 0;
            int hi = n - 1;
            while (hi - lo > 1) {
                const int k = (hi + lo) / 2;
                if (x < xa[k])
                    hi = k;
                else
                    lo = k;
            }
            klo = lo;
            return klo;
        }
        while (klo < n - 2 && !(x < xa[klo + 1]))
            ++klo;
        return klo;
    }

private:
    const double *xa;
    int n;
    int klo = 0;
};

// The cubic terms vanish at both nodes, so the curve passes through them. With nodes (0,0), (1,1)
// and second derivatives 0 and -3, x = 0.5 gives 0.5 + 0.375 * 3 / 6 = 0.6875.
double splineAt(const double *xa, const double *ya, const double *y2a, int klo, double x)
{
    const int khi = klo + 1;
    const double h = xa[khi] - xa[klo];
    const double a = (xa[khi] - x) / h;
    const double b = (x - xa[klo]) / h;
    return a * ya[klo] + b * ya[khi] + ((a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi]) * (h * h) / 6;
}

double stinemanAt(const double *xa, const double *ya, const double *yp, int klo, double x)
{
    const int khi = klo + 1;
    const double y0 = ya[klo] + (ya[khi] - ya[klo]) / (xa[khi] - xa[klo]) * (x - xa[klo]);
    const double dyl = ya[klo] + yp[klo] * (x - xa[klo]) - y0;
    const double dyh = ya[khi] + yp[khi] * (x - xa[khi]) - y0;
    // dyl and dyh are the distances of the two node tangents from the chord at x. On the same side
    // the curve stays nearer the chord than either: 0.5 and 0.5 add 0.25. On opposite sides it
    // crosses the chord at mid-interval. A zero product, as at a node, goes first because both
    // distances may be 0 and the quotient 0 / 0.
    const double p = dyl * dyh;
    double value;
    if (p == 0)
        value = y0;
    else if (p > 0)
        value = y0 + p / (dyl + dyh);
    else
        value = y0 + (2 * x - xa[klo] - xa[khi]) * p / ((xa[khi] - xa[klo]) * (dyl - dyh));
    return definedOrMarker(value);
}

int bisect(const double *xa, int n, double x)
{
    int klo = 0;
    int khi = n - 1;
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (x < xa[k])
            khi = k;
        else
            klo = k;
    }
    return klo;
}

// The two-sided exponentially weighted mean of the Stineman curve sampled at
// the grid: each point averages p values on each side, itself on both.
void smoothCurve(RegInfo &fit, const QVector<double> &f, int window)
{
    const int count = f.size();
    // The program chooses at most 500 (smoothWindow); a larger window would
    // make the work grow with the square of the points.
    const int w = std::clamp(window, 1, int(LargestSmoothWindow));
    const double q = std::pow(10.0, -1.0 / w);
    // p never exceeds the count, so a shorter buffer holds every value read.
    const int size = std::min(w, count);
    QVector<double> buffer(size, 0.0);
    double *b = buffer.data();
    // The values per side shrink near both ends: 10 points with w = 3 use 1, 2, 3, 3, 3, 3, 3, 3,
    // 2, 1.
    const auto length = [&](int i) { return i < w ? i + 1 : (i >= count - w ? count - i : w); };
    const auto push = [&](double value) {
        if (w >= 2)
            for (int k = 0; k + 1 < size; ++k)
                b[k] = b[k + 1] * q;
        b[size - 1] = value;
    };
    const auto windowMean = [&](int p) {
        double sum = 0;
        for (int k = size - p; k < size; ++k)
            sum += b[k];
        // The weights 1, q, q^2 and so on sum to (1 - q^p) / (1 - q). The factor 2 makes each pass
        // give half the mean, so a constant curve comes back unchanged.
        return sum / (2 * (1 - std::pow(q, p)) / (1 - q));
    };
    for (int i = 0; i < count; ++i) {
        push(f.at(i));
        fit.yPoints[i] = windowMean(length(i));
    }
    // The buffer still holds the forward pass, but length grows with the pushes from the end, so
    // those values go unread while the window is at most half the points, as smoothWindow chooses
    // it.
    for (int j = count - 1; j >= 0; --j) {
        push(f.at(j));
        fit.yPoints[j] = definedOrMarker(fit.yPoints.at(j) + windowMean(length(j)));
    }
}

} // namespace

bool calc_spline(const double *x, const double *y, int n, double yp1, double ypn, double *y2)
{
    if (x == nullptr || y == nullptr || y2 == nullptr || !nodesUsable(x + 1, y + 1, n, 2))
        return true;
    buildSpline(x + 1, y + 1, n, yp1, ypn, y2 + 1);
    return false;
}

double splint(const double *xa, const double *ya, const double *y2a, int n, double x)
{
    if (n < 2)
        return MPLargeNumber;
    return splineAt(xa + 1, ya + 1, y2a + 1, bisect(xa + 1, n, x), x);
}

bool calc_interp(const double *x, const double *y, int n, double *yp)
{
    if (x == nullptr || y == nullptr || yp == nullptr || !nodesUsable(x + 1, y + 1, n, 3))
        return true;
    buildStineman(x + 1, y + 1, n, yp + 1);
    return false;
}

double interp(const double *xa, const double *ya, const double *yp, int n, double x)
{
    if (n < 2)
        return MPLargeNumber;
    return stinemanAt(xa + 1, ya + 1, yp + 1, bisect(xa + 1, n, x), x);
}

// The result does not change the sign of s. With s = 2, d = 1 gives 3, while d = -3 gives 2 - 2 *
// 3 / 5 = 0.8; the last return avoids 0 / 0.
double stinemanEndSlope(double s, double d)
{
    if ((s > 0 && d > 0) || (s < 0 && d < 0))
        return s + d;
    if (s != 0 || d != 0)
        return s + std::fabs(s) * d / (std::fabs(d) + std::fabs(s));
    return 0;
}

double GetSPX(double start, double step, int i, int scaleKind)
{
    if (scaleKind >= 1 && scaleKind <= 3)
        return start * std::pow(step, i);
    // With start -1.5e308, step 1e308 and i = 2 the product is infinite, yet the halved form gives
    // 5e307.
    const double x = start + i * step;
    // i·step alone may overflow on a grid that spans nearly every double.
    return std::isfinite(x) ? x : 2 * (start / 2 + i * (step / 2));
}

int smoothWindow(int pointCount)
{
    return std::clamp(pointCount / 10, 1, int(LargestSmoothWindow));
}

bool calcSplineFitPoints(RegInfo &fit, int scaleKind, const QVector<double> &x, const QVector<double> &y,
                         const QVector<double> &derivs, int n, int window)
{
    const int count = std::min<int>(fit.pointCount, MaxFitCurvePoints);
    const bool kindKnown =
        fit.type == RegInfo::CubicSpline || fit.type == RegInfo::Smooth || fit.type == RegInfo::Interpolate;
    const bool logGrid = scaleKind >= 1 && scaleKind <= 3;
    if (count < 2 || !kindKnown || n < 2 || x.size() < n || y.size() < n || derivs.size() < n ||
        !isDefinedNumber(x.at(0)) || !isDefinedNumber(x.at(n - 1)) ||
        (logGrid && (x.at(0) <= 0 || x.at(n - 1) <= 0))) {
        fit.clearAllPts();
        return true;
    }
    const double x1 = x.at(0);
    const double xn = x.at(n - 1);
    // This is a ratio or an increment, so GetSPX must read it with the same scaleKind.
    const double step = logGrid ? logGridRatio(x1, xn, count, scaleKind) : linearGridStep(x1, xn, count);

    fit.pointCount = count;
    fit.xPoints.resize(count);
    fit.yPoints.resize(count);
    const double *xa = x.constData();
    const double *ya = y.constData();
    const double *da = derivs.constData();
    Bracket bracket(xa, n);
    QVector<double> curve;
    // Smooth needs the whole Stineman curve before averaging, since each mean looks both ways and
    // yPoints holds the first pass's half sums meanwhile.
    if (fit.type == RegInfo::Smooth)
        curve.resize(count);
    for (int i = 0; i < count; ++i) {
        const double at = GetSPX(x1, step, i, scaleKind);
        fit.xPoints[i] = definedOrMarker(at);
        const int klo = bracket.find(at);
        if (fit.type == RegInfo::CubicSpline)
            fit.yPoints[i] = definedOrMarker(splineAt(xa, ya, da, klo, at));
        else if (fit.type == RegInfo::Interpolate)
            fit.yPoints[i] = stinemanAt(xa, ya, da, klo, at);
        else
            curve[i] = stinemanAt(xa, ya, da, klo, at);
    }
    if (fit.type == RegInfo::Smooth)
        smoothCurve(fit, curve, window);
    return false;
}
