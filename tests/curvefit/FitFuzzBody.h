#pragma once

// One run of the curve-fit numerics on arbitrary bytes, shared by the fuzz
// target and the test that replays stored inputs: pairs of arbitrary, special
// and repeated values, then (first byte mod 3) the least-squares fits with
// their curves and R, the spline and Stineman curves with smoothing, or LOWESS
// with arbitrary parameters. A routine that leaves a coefficient or curve value
// that is not finite stops the program.

#include "curvefit/FitCurves.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/columns/WeightInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace FitFuzz
{

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    double raw()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | next();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double number(double previous)
    {
        const double special[] = {0.0, 1.0, -1.0, 1.79e308, -1.79e308, 1e308, -1e308, 1e-300,
                                  std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 1e9, previous};
        const uint8_t pick = next();
        if (pick < 13)
            return special[pick];
        if (pick < 140)
            return (pick - 77) * 0.25;
        return raw();
    }
    int count();
};

// The largest curve point count a run asks for. The replaying test keeps
// every count; the fuzz target bounds them, as a million points only repeat,
// a thousand times slower, the loops a thousand run.
inline int &pointCountLimit()
{
    static int limit = INT_MAX;
    return limit;
}

inline int Input::count()
{
    const int table[] = {0, 1, -1, 2, 1000000, 5000000, INT_MAX, INT_MIN};
    const uint8_t pick = next();
    return std::min(pick < 8 ? table[pick] : int(pick), pointCountLimit());
}

// The fuzz target stops at the first broken promise; the replaying test
// counts them.
inline bool &stopOnFailure()
{
    static bool stop = true;
    return stop;
}

inline int &failureCount()
{
    static int count = 0;
    return count;
}

inline void check(bool ok)
{
    if (ok)
        return;
    ++failureCount();
    if (stopOnFailure())
        std::abort();
}

inline void checkFinite(const QVector<double> &values)
{
    for (double v : values)
        check(std::isfinite(v));
}

inline void checkCurve(const RegInfo &fit)
{
    check(fit.xPoints.size() == fit.pointCount && fit.yPoints.size() == fit.pointCount);
    checkFinite(fit.xPoints);
    checkFinite(fit.yPoints);
}

inline void leastSquares(Input &in, const QVector<DataPair> &pairs)
{
    const int order = static_cast<int8_t>(in.next());
    const bool rSquared = in.next() & 1;
    for (int kind = 0; kind <= 4; ++kind) {
        QVector<DataPair> work = pairs;
        if (kind >= 2)
            for (DataPair &p : work) {
                if (kind != 3)
                    p.y = std::log(p.y);
                if (kind != 2)
                    p.x = kind == 3 ? std::log10(p.x) : std::log(p.x);
            }
        QVector<double> c(11, 0.0);
        const bool failed = kind == 1 ? polyFit(work, c, order) : simpleLinearFit(work, c);
        checkFinite(c);
        if (failed)
            continue;
        if (kind == 2 || kind == 4)
            c[0] = definedOrMarker(std::exp(c[0]));
        calcCorrCoeff(work, c, kind, order, rSquared);
        checkFinite(c);
        check(c[10] == 1.79e308 || std::fabs(c[10]) <= 1);

        RegInfo fit(kind);
        fit.coefficients = c;
        fit.order = order;
        fit.pointCount = in.count();
        const double xMin = in.number(0);
        const double xMax = in.number(xMin);
        calcFitPoints(fit, xMin, xMax, in.next() % 5, in.next() & 1, in.next() & 1);
        checkCurve(fit);
        double y = 0;
        if (!interpolateFitValue(fit.xPoints, fit.yPoints, in.number(xMin), y))
            check(!fit.xPoints.isEmpty());
    }
    QVector<double> c(11, 0.0);
    simpleLinearFit2(pairs, c);
    checkFinite(c);
}

inline void splines(Input &in, QVector<DataPair> pairs)
{
    // Mostly merged, ascending tables as the plot gathers them; sometimes raw.
    if (in.next() % 4 != 0) {
        std::sort(pairs.begin(), pairs.end(), [](const DataPair &a, const DataPair &b) { return a.x < b.x; });
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const DataPair &a, const DataPair &b) { return a.x == b.x; }),
                    pairs.end());
    }
    const int n = pairs.size();
    QVector<double> x(n + 1), y(n + 1), y2(n + 1, 0.0), yp(n + 1, 0.0);
    for (int i = 0; i < n; ++i) {
        x[i + 1] = pairs.at(i).x;
        y[i + 1] = pairs.at(i).y;
    }
    const bool noSpline = calc_spline(x.data(), y.data(), n, in.number(1e30), in.number(1e30), y2.data());
    const bool noSlopes = calc_interp(x.data(), y.data(), n, yp.data());
    if (!noSlopes)
        check(std::isfinite(interp(x.data(), y.data(), yp.data(), n, in.number(0))) ||
              interp(x.data(), y.data(), yp.data(), n, 0) == 1.79e308);
    const int scale = in.next() % 5;
    const int window = static_cast<int16_t>(in.next() << 8 | in.next());
    for (int kind : {6, 8, 9}) {
        if ((kind == 6 && noSpline) || (kind != 6 && noSlopes))
            continue;
        RegInfo fit(kind);
        fit.pointCount = in.count();
        // Smoothing costs up to 500 values a point: a million points under the
        // sanitizers take minutes. Their count clamp is tested elsewhere.
        if (kind == 8)
            fit.pointCount = std::min(fit.pointCount, 20000);
        calcSplineFitPoints(fit, scale, x.mid(1), y.mid(1), (kind == 6 ? y2 : yp).mid(1), n, window);
        checkCurve(fit);
    }
}

inline void smoothing(Input &in, QVector<DataPair> pairs)
{
    if (in.next() % 4 != 0)
        std::sort(pairs.begin(), pairs.end(), [](const DataPair &a, const DataPair &b) { return a.x < b.x; });
    const WeightInfo params(in.number(0.666), in.number(0.01), static_cast<int8_t>(in.next()));
    const int n = pairs.size();
    QVector<double> ys(n, 0.0), residuals(n, 0.0);
    if (!lowess(pairs, n, ys, residuals, params)) {
        checkFinite(ys);
        checkFinite(residuals);
    }
}


inline void runOne(const uint8_t *data, size_t size)
{
    Input in{data, size};
    const int which = in.next() % 3;
    const int n = in.next() % 48;
    QVector<DataPair> pairs;
    double previous = 0;
    for (int i = 0; i < n; ++i) {
        const double x = in.number(previous);
        pairs << DataPair(x, in.number(x));
        previous = x;
    }
    if (which == 0)
        leastSquares(in, pairs);
    else if (which == 1)
        splines(in, pairs);
    else
        smoothing(in, pairs);
}

} // namespace FitFuzz
