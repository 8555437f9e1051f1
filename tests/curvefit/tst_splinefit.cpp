/*
 * Checks curve routines that run through data points or smooth them, against hand-worked numbers,
 * closed formulas and equivalent calls. The routines under test return true on failure, so
 * QVERIFY(!...) stands for success. For the Stineman and smoothing curves, slopesOf first turns
 * nodes into node slopes, and sampled then takes nodes and slopes together and returns the curve;
 * LOWESS data mostly goes through runLowess. Refusal tests preload the output with a recognisable
 * value, to show that a failed call leaves it alone or, for a sampled curve, empties it. The class
 * holds no state, so the tests do not depend on their order.
 */
#include "CurveFitFixtures.h"
#include "curvefit/Lowess.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/columns/WeightInfo.h"
#include "support/MPTestMain.h"

#include <QKeyEvent>
#include <QWidget>

using namespace CurveFitFixtures;

// Spline, Stineman interpolation, smoothing, interpolation in curve points and
// LOWESS.
class TestSplineFit : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in declaration order. A slot ending in _data is no test itself: it
    // fills the rows for the slot of the same name, which then runs once per row and must fetch
    // the columns under the same names and types.
    void naturalSpline();
    void clampedSplineKeepsAQuadratic();
    void refusedNodes_data();
    void refusedNodes();
    void stinemanOnALine();
    void stinemanEndSlopes_data();
    void stinemanEndSlopes();
    void smoothWindows_data();
    void smoothWindows();
    void smoothIsTwoSidedExponentialMean();
    void curveWorkIsBounded();
    void noSplineCurve_data();
    void noSplineCurve();
    void interpolateFitValue_data();
    void interpolateFitValue();
    void lowessNeighbourhood_data();
    void lowessNeighbourhood();
    void lowessSpecialData_data();
    void lowessSpecialData();
    void lowessSkipsWithinDelta();
    void lowessParametersAreClamped_data();
    void lowessParametersAreClamped();
    void lowessRefuses_data();
    void lowessRefuses();
    void lowessCancels();
};

namespace
{

// Nodes in the 1-based table view: index 0 holds a value that must survive.
struct Table {
    // Puts -99 in front, so values[0] lands at index 1, where the 1-based routines expect their
    // first node. A -99 that changed would reveal a write one place too low.
    explicit Table(const QVector<double> &values) : data(QVector<double>{-99} + values) {}
    QVector<double> data;
    // Points at the guard, not at the first node. The pointer is good while the Table lives and
    // data is not resized.
    double *p() { return data.data(); }
};

// Both outputs are sized to the pairs before the call. A caller that leaves out failed gets no
// sign of a refusal other than the values themselves.
QVector<double> runLowess(const QVector<DataPair> &pairs, const WeightInfo &params, bool *failed = nullptr)
{
    QVector<double> ys(pairs.size(), 0.0);
    QVector<double> residuals(pairs.size(), 0.0);
    const bool result = lowess(pairs, pairs.size(), ys, residuals, params);
    if (failed != nullptr)
        *failed = result;
    return ys;
}

// The shift in x is at most 0.1 either way, so neighbours stay at least 0.8 apart and x rises
// strictly, as the spline and LOWESS routines demand. The sine and cosine make the data uneven but
// repeatable.
QVector<DataPair> scattered(int n)
{
    QVector<DataPair> out;
    for (int i = 0; i < n; ++i)
        out << DataPair(i + 0.1 * std::sin(3.0 * i), std::cos(0.7 * i) + 0.05 * i * (i % 3));
    return out;
}

// The wanted number of points goes in through pointCount and may come back changed, so tests read
// it from the returned fit. The status of the call is dropped here; noSplineCurve calls the
// routine directly to check it.
RegInfo sampled(int kind, const QVector<double> &x, const QVector<double> &y, const QVector<double> &derivs,
                int count, int window = 1)
{
    RegInfo fit(kind);
    fit.pointCount = count;
    calcSplineFitPoints(fit, 0, x, y, derivs, x.size(), window);
    return fit;
}

// Returns the slopes without the guard element, one per node, or an empty vector if the nodes are
// refused.
QVector<double> slopesOf(const QVector<double> &x, const QVector<double> &y)
{
    Table tx(x), ty(y), yp(QVector<double>(x.size(), 0.0));
    if (calc_interp(tx.p(), ty.p(), x.size(), yp.p()))
        return {};
    return yp.data.mid(1);
}

} // namespace

void TestSplineFit::naturalSpline()
{
    // y2 starts at 5 so that the zeros expected at both ends must have been written by the call.
    Table x({0, 1, 2}), y({0, 1, 0}), y2({5, 5, 5});
    // The huge end slopes ask for natural ends, with second derivative 0. The middle one follows
    // from (1 + 1)/3 · y2 = (0 - 1) - (1 - 0) = -2, which gives -3.
    QVERIFY(!calc_spline(x.p(), y.p(), 3, 1.79e308, 1.79e308, y2.p()));
    QCOMPARE(y2.data, (QVector<double>{-99, 0, -3, 0}));
    // Halfway, the chord gives 0.5 and the curvature adds (0.125 - 0.5) · (-3) / 6 = 0.1875,
    // together 0.6875. The point 1.5 mirrors it, and x = 1 must return the node itself.
    QCOMPARE(splint(x.p(), y.p(), y2.p(), 3, 0.5), 0.6875);
    QCOMPARE(splint(x.p(), y.p(), y2.p(), 3, 1.5), 0.6875);
    QCOMPARE(splint(x.p(), y.p(), y2.p(), 3, 1.0), 1.0);
}

void TestSplineFit::clampedSplineKeepsAQuadratic()
{
    // A quadratic is a cubic spline: with its true end slopes it comes back.
    Table x({0, 1, 3, 4, 6}), y({0, 1, 9, 16, 36}), y2(QVector<double>(5, 0.0));
    // The slopes 0 and 12 are 2x at x = 0 and x = 6. Natural ends would force the second
    // derivative to 0 there, while x² has 2 everywhere, and the curve would miss it.
    QVERIFY(!calc_spline(x.p(), y.p(), 5, 0, 12, y2.p()));
    for (double at : {0.5, 2.0, 3.5, 5.25})
        QVERIFY(std::fabs(splint(x.p(), y.p(), y2.p(), 5, at) - at * at) < 1e-13);
}

void TestSplineFit::refusedNodes_data()
{
    QTest::addColumn<QVector<double>>("x");
    QTest::addColumn<QVector<double>>("y");
    // Has no counterpart for calc_interp, which refuses all these rows; with two nodes the spline
    // still works, but the slopes need three.
    QTest::addColumn<bool>("splineRefused");

    QTest::newRow("one node") << QVector<double>{1} << QVector<double>{2} << true;
    QTest::newRow("two nodes: spline only") << QVector<double>{1, 2} << QVector<double>{2, 3} << false;
    QTest::newRow("equal x") << QVector<double>{1, 2, 2} << QVector<double>{2, 3, 4} << true;
    QTest::newRow("falling x") << QVector<double>{3, 2, 1} << QVector<double>{2, 3, 4} << true;
    QTest::newRow("NaN y") << QVector<double>{1, 2, 3} << QVector<double>{2, NaN, 4} << true;
    QTest::newRow("marker x") << QVector<double>{1, 2, Marker} << QVector<double>{2, 3, 4} << true;
}

void TestSplineFit::refusedNodes()
{
    QFETCH(QVector<double>, x);
    QFETCH(QVector<double>, y);
    QFETCH(bool, splineRefused);
    Table tx(x), ty(y), out(QVector<double>(x.size(), 7.0));
    QCOMPARE(calc_spline(tx.p(), ty.p(), x.size(), Marker, Marker, out.p()), splineRefused);
    // Filled with 7 so that a refusal that had already written some slopes would show.
    Table slopes(QVector<double>(x.size(), 7.0));
    QVERIFY(calc_interp(tx.p(), ty.p(), x.size(), slopes.p()));
    QCOMPARE(slopes.data.mid(1), QVector<double>(x.size(), 7.0));
    QCOMPARE(slopes.data.at(0), -99.0);
}

void TestSplineFit::stinemanOnALine()
{
    // Uneven spacing, so that a slope formula that ignores interval widths would not be hidden by
    // the symmetry of an even grid.
    const QVector<double> x{-2, -0.5, 0.25, 3, 3.5, 8};
    QVector<double> y;
    for (double v : x)
        y << 3 - 0.5 * v;
    const QVector<double> slopes = slopesOf(x, y);
    QCOMPARE(slopes, QVector<double>(x.size(), -0.5));
    // 41 points over -2 to 8 are 0.25 apart, so samples fall both on nodes and between them, and
    // both ends must be hit.
    const RegInfo fit = sampled(RegInfo::Interpolate, x, y, slopes, 41);
    QCOMPARE(fit.pointCount, 41);
    QCOMPARE(fit.xPoints.first(), -2.0);
    QCOMPARE(fit.xPoints.last(), 8.0);
    for (int i = 0; i < 41; ++i)
        QVERIFY(std::fabs(fit.yPoints.at(i) - (3 - 0.5 * fit.xPoints.at(i))) < 1e-14);
}

void TestSplineFit::stinemanEndSlopes_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("expected");
    // With equal signs the result is s + d, here 1 + 0.5. With opposite signs d is damped to |s|·d
    // / (|s| + |d|): for s = 1 and d = -1 that is 1 - 0.5 = 0.5. If both are zero this quotient
    // would be 0/0, hence the last row.
    QTest::newRow("both positive") << 1.0 << 0.5 << 1.5;
    QTest::newRow("both negative") << -1.0 << -0.5 << -1.5;
    QTest::newRow("s positive, d negative") << 1.0 << -1.0 << 0.5;
    QTest::newRow("s negative, d positive") << -2.0 << 1.0 << -2.0 + 2.0 / 3;
    QTest::newRow("d zero") << 2.0 << 0.0 << 2.0;
    QTest::newRow("s zero") << 0.0 << 1.0 << 0.0;
    QTest::newRow("both zero") << 0.0 << 0.0 << 0.0;
}

void TestSplineFit::stinemanEndSlopes()
{
    QFETCH(double, s);
    QFETCH(double, d);
    QFETCH(double, expected);
    QCOMPARE(stinemanEndSlope(s, d), expected);

    // The same rule at both ends of a table: nodes whose end interval has
    // slope s and whose neighbouring slope is s - d.
    const QVector<double> x{0, 1, 2};
    // Middle slope m from the two intervals' slopes a and b (equal spacing):
    // m = (a·(1 + b²) + b·(1 + a²)) / (2 + a² + b²); solve for b by bisection.
    const double target = s - d;
    // For s = 1 and d = 0.5 the target is 0.5, and the search ends at b = -2 - √5, about -4.236:
    // (1 + b)² / (3 + b²) = 0.5.
    double lo = -1e3;
    double hi = 1e3;
    const auto middle = [&](double b) { return (s * (1 + b * b) + b * (1 + s * s)) / (2 + s * s + b * b); };
    // Keeps the half in which middle crosses the target, by moving the end that lies on the same
    // side as mid. 200 halvings of a width of 2000 go far beyond double precision, so no stopping
    // test is needed.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        ((middle(mid) < target) == (middle(lo) < target) ? lo : hi) = mid;
    }
    const double b = (lo + hi) / 2;
    // Without a crossing the search still ends somewhere, so the result must be checked. For s = 1
    // and d = -1 the target 2 would need b² - 2b + 5 = 0, which has no real root; such a row is
    // covered by the direct call above alone.
    if (std::fabs(middle(b) - target) > 1e-12)
        return; // no such table for this pair
    // The y values rise by s and then by b over unit steps, so these are the two interval slopes.
    // The first check below uses the middle slope as computed and can be tight; the second also
    // carries the error of the search for b.
    const QVector<double> slopes = slopesOf(x, {0, s, s + b});
    QVERIFY(std::fabs(slopes.at(0) - stinemanEndSlope(s, s - slopes.at(1))) < 1e-15);
    QVERIFY(std::fabs(slopes.at(0) - expected) < 1e-9);
}

void TestSplineFit::smoothWindows_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("window");
    // The window is a tenth of the points, rounded down and kept within 1 to 500: 10,000 points
    // would give 1000 and are capped, 19 give 1, and 2 would give 0 and are raised to 1.
    QTest::newRow("100 points") << 100 << 10;
    QTest::newRow("10,000 points: capped") << 10000 << 500;
    QTest::newRow("5001 points") << 5001 << 500;
    QTest::newRow("19 points") << 19 << 1;
    QTest::newRow("2 points") << 2 << 1;
}

void TestSplineFit::smoothWindows()
{
    QFETCH(int, points);
    QFETCH(int, window);
    QCOMPARE(smoothWindow(points), window);
}

void TestSplineFit::smoothIsTwoSidedExponentialMean()
{
    const QVector<DataPair> nodes = scattered(9);
    QVector<double> x, y;
    for (const DataPair &p : nodes) {
        x << p.x;
        y << p.y;
    }
    const QVector<double> slopes = slopesOf(x, y);
    const RegInfo stineman = sampled(RegInfo::Interpolate, x, y, slopes, 100);

    // W = 1 is the Stineman curve itself.
    const RegInfo single = sampled(RegInfo::Smooth, x, y, slopes, 100, 1);
    QCOMPARE(single.xPoints, stineman.xPoints);
    for (int i = 0; i < 100; ++i)
        QVERIFY(std::fabs(single.yPoints.at(i) - stineman.yPoints.at(i)) < 1e-14);

    // 100 points: W = 10, q = 10^-0.1; p values on each side, fewer at the ends.
    const int w = smoothWindow(100);
    const RegInfo smooth = sampled(RegInfo::Smooth, x, y, slopes, 100, w);
    const double q = std::pow(10.0, -0.1);
    const QVector<double> &f = stineman.yPoints;
    for (int i = 0; i < 100; ++i) {
        // The sum reaches equally far to both sides, so the nearer end limits it: i = 3 gives p =
        // 4 and uses points 0 to 6, while i = 50 gives the full 10 and uses 41 to 59. At i = 0
        // only the point itself is left, so the curve keeps its end values.
        const int p = std::min({i + 1, 100 - i, w});
        double sum = 0;
        double weights = 0;
        for (int k = 0; k < p; ++k) {
            // For k = 0 the centre point is added twice, which the factor 2 in the weights
            // balances.
            sum += std::pow(q, k) * (f.at(i - k) + f.at(i + k));
            weights += 2 * std::pow(q, k);
        }
        QVERIFY2(std::fabs(smooth.yPoints.at(i) - sum / weights) < 1e-13, qPrintable(QString::number(i)));
    }
    // It is not the plain curve.
    QVERIFY(std::fabs(smooth.yPoints.at(50) - f.at(50)) > 1e-4);
}

void TestSplineFit::curveWorkIsBounded()
{
    const QVector<double> x{0, 1, 2.5, 4};
    const QVector<double> y{1, -1, 2, 0};
    const QVector<double> slopes = slopesOf(x, y);
    // At most 1,000,000 points.
    const RegInfo many = sampled(RegInfo::Interpolate, x, y, slopes, 3000000);
    QCOMPARE(many.pointCount, 1000000);
    QCOMPARE(many.yPoints.size(), 1000000);
    QCOMPARE(many.xPoints.last(), 4.0);
    // A smoothing window beyond 500 is 500.
    const RegInfo wide = sampled(RegInfo::Smooth, x, y, slopes, 3000, 100000);
    QCOMPARE(wide.yPoints, sampled(RegInfo::Smooth, x, y, slopes, 3000, 500).yPoints);
    QVERIFY(wide.yPoints != sampled(RegInfo::Smooth, x, y, slopes, 3000, 499).yPoints);
}

void TestSplineFit::noSplineCurve_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scaleKind");
    QTest::addColumn<QVector<double>>("x");

    QTest::newRow("one point") << 6 << 1 << 0 << QVector<double>{0, 1, 2};
    QTest::newRow("one node") << 9 << 10 << 0 << QVector<double>{1};
    QTest::newRow("log grid from zero") << 8 << 10 << 1 << QVector<double>{0, 1, 2};
    QTest::newRow("least-squares kind") << 2 << 10 << 0 << QVector<double>{0, 1, 2};
}

void TestSplineFit::noSplineCurve()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, scaleKind);
    QFETCH(QVector<double>, x);
    RegInfo fit(kind);
    fit.pointCount = count;
    // A leftover curve of one point; a refusal has to clear it rather than leave old points
    // behind.
    fit.xPoints = {1};
    fit.yPoints = {1};
    const QVector<double> zeros(x.size(), 0.0);
    QVERIFY(calcSplineFitPoints(fit, scaleKind, x, zeros, zeros, x.size(), 1));
    QCOMPARE(fit.pointCount, 0);
    QVERIFY(fit.xPoints.isEmpty() && fit.yPoints.isEmpty());
}

void TestSplineFit::interpolateFitValue_data()
{
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<double>("expected");

    const QVector<double> xs{0, 1, 2, 4, 8};
    const QVector<double> ys{1, 3, 2, 6, 0};
    QTest::newRow("on a node") << xs << ys << 4.0 << false << 6.0;
    QTest::newRow("on the last node") << xs << ys << 8.0 << false << 0.0;
    // Halfway between (2, 2) and (4, 6), hence 4. Outside the nodes the end interval is extended:
    // below, slope 2 gives 1 - 2 = -1; beyond, slope -1.5 gives 0 - 3 = -3.
    QTest::newRow("between nodes") << xs << ys << 3.0 << false << 4.0;
    QTest::newRow("below the first node") << xs << ys << -1.0 << false << -1.0;
    QTest::newRow("beyond the last node") << xs << ys << 10.0 << false << -3.0;
    QTest::newRow("two points, beyond") << QVector<double>{0, 1} << QVector<double>{0, 2} << 3.0 << false << 6.0;
    // One point is its own level (the interval rule needs two).
    QTest::newRow("one point") << QVector<double>{5} << QVector<double>{7} << 1.0 << false << 7.0;
    QTest::newRow("empty") << QVector<double>() << QVector<double>() << 1.0 << true << 0.0;
    QTest::newRow("lengths differ") << xs << ys.mid(1) << 1.0 << true << 0.0;
}

void TestSplineFit::interpolateFitValue()
{
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    QFETCH(double, x);
    QFETCH(bool, fails);
    QFETCH(double, expected);
    double y = 123;
    // The :: is needed because the test slot of the same name hides the free function. On failure
    // y must keep its 123.
    QCOMPARE(::interpolateFitValue(xs, ys, x, y), fails);
    QCOMPARE(y, fails ? 123.0 : expected);
}

void TestSplineFit::lowessNeighbourhood_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<bool>("moves");
    // f = 0.666 of 10 points: 6 neighbours of x[0], the farthest at the full
    // bandwidth and without weight.
    QTest::newRow("fifth neighbour counts") << 4 << true;
    QTest::newRow("sixth weighs nothing") << 5 << false;
    QTest::newRow("seventh lies outside") << 6 << false;
}

void TestSplineFit::lowessNeighbourhood()
{
    QFETCH(int, changed);
    QFETCH(bool, moves);
    const QVector<DataPair> data = scattered(10);
    // Delta 0 fits at every point, and no robustness passes run. With such passes a changed point
    // outside the neighbourhood could still reach x[0] through the residuals.
    const WeightInfo params(0.666, 0, 0);
    const QVector<double> before = runLowess(data, params);
    QVector<DataPair> altered = data;
    altered[changed].y += 5;
    const QVector<double> after = runLowess(altered, params);
    QCOMPARE(after.at(0) != before.at(0), moves);
}

void TestSplineFit::lowessSpecialData_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QVector<double>>("expected");

    // The fraction 0.666 of four covers fewer than three points, yet the mean of all four is
    // expected: points at the same x count together. There is no spread in x here to fit a slope
    // to.
    QTest::newRow("all x equal: the mean") << pairsOf({{2, 1}, {2, 4}, {2, 2}, {2, 5}}) << 0
                                           << QVector<double>(4, 3.0);
    QTest::newRow("two points: their y") << pairsOf({{1, 3}, {4, -2}}) << 2 << QVector<double>{3, -2};
    QTest::newRow("a line stays") << pairsOf({{0, 1}, {1, 3}, {2, 5}, {3, 7}, {5, 11}}) << 0
                                  << QVector<double>{1, 3, 5, 7, 11};
}

void TestSplineFit::lowessSpecialData()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(int, iterations);
    QFETCH(QVector<double>, expected);
    bool failed = true;
    const QVector<double> ys = runLowess(pairs, WeightInfo(0.666, 0.01, iterations), &failed);
    QVERIFY(!failed);
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(ys.at(i) - expected.at(i)) < 1e-13, qPrintable(QString::number(ys.at(i), 'g', 17)));
}

void TestSplineFit::lowessSkipsWithinDelta()
{
    // x = 0 .. 9, delta a quarter of the range (2.25): the fits run at the even
    // points and at 9, and the odd points lie on the chords between them.
    QVector<DataPair> data;
    for (int i = 0; i < 10; ++i)
        data << DataPair(i, std::sin(0.9 * i) + 0.1 * i * i);
    // Without robustness passes a fit depends on the data alone, so the fitted points must agree
    // in both runs even though the points between them differ.
    const QVector<double> every = runLowess(data, WeightInfo(0.5, 0, 0));
    const QVector<double> skipped = runLowess(data, WeightInfo(0.5, 0.25, 0));
    for (int i : {0, 2, 4, 6, 8, 9})
        QCOMPARE(skipped.at(i), every.at(i));
    for (int i : {1, 3, 5, 7}) {
        // The x are evenly spaced, so the chord at an odd point is the mean of its two neighbours.
        // The second check makes sure that the point was not fitted after all.
        QVERIFY(std::fabs(skipped.at(i) - (skipped.at(i - 1) + skipped.at(i + 1)) / 2) < 1e-15);
        QVERIFY(skipped.at(i) != every.at(i));
    }
}

void TestSplineFit::lowessParametersAreClamped_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("delta");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<double>("sameFraction");
    QTest::addColumn<double>("sameDelta");
    QTest::addColumn<int>("sameIterations");

    QTest::newRow("negative iterations: one pass") << 0.5 << 0.0 << -4 << 0.5 << 0.0 << 0;
    QTest::newRow("many iterations: ten") << 0.5 << 0.0 << 1000 << 0.5 << 0.0 << 10;
    QTest::newRow("NaN fraction: all points") << NaN << 0.0 << 1 << 1.0 << 0.0 << 1;
    QTest::newRow("fraction above 1") << 7.0 << 0.0 << 1 << 1.0 << 0.0 << 1;
    // 0.01 of 25 points is less than one, so both runs fall back to the smallest neighbourhood of
    // two.
    QTest::newRow("negative fraction: two points") << -1.0 << 0.0 << 1 << 0.01 << 0.0 << 1;
    QTest::newRow("negative delta") << 0.5 << -3.0 << 1 << 0.5 << 0.0 << 1;
    QTest::newRow("delta above 1") << 0.5 << 9.0 << 1 << 0.5 << 1.0 << 1;
    QTest::newRow("NaN delta") << 0.5 << NaN << 1 << 0.5 << 0.0 << 1;
}

void TestSplineFit::lowessParametersAreClamped()
{
    QFETCH(double, fraction);
    QFETCH(double, delta);
    QFETCH(int, iterations);
    QFETCH(double, sameFraction);
    QFETCH(double, sameDelta);
    QFETCH(int, sameIterations);
    QVector<DataPair> data = scattered(25);
    // An outlier, so that the robustness passes have something to weigh down and their number can
    // affect the result.
    data[7].y += 4;
    bool failed = true;
    const QVector<double> ys = runLowess(data, WeightInfo(fraction, delta, iterations), &failed);
    QVERIFY(!failed);
    QCOMPARE(ys, runLowess(data, WeightInfo(sameFraction, sameDelta, sameIterations)));
    for (double v : ys)
        QVERIFY(std::isfinite(v));
}

void TestSplineFit::lowessRefuses_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<int>("n");
    QTest::newRow("no points") << QVector<DataPair>() << 0;
    QTest::newRow("one point") << pairsOf({{1, 2}}) << 1;
    QTest::newRow("n beyond the pairs") << pairsOf({{1, 2}, {2, 3}}) << 3;
    QTest::newRow("unsorted") << pairsOf({{2, 2}, {1, 3}, {3, 1}}) << 3;
    QTest::newRow("NaN") << pairsOf({{1, 2}, {2, NaN}, {3, 1}}) << 3;
    QTest::newRow("infinite x") << pairsOf({{1, 2}, {2, 1}, {Inf, 1}}) << 3;
}

void TestSplineFit::lowessRefuses()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(int, n);
    QVector<double> ys(pairs.size(), 7.0);
    QVector<double> residuals(pairs.size(), 7.0);
    // Calls lowess directly because runLowess passes the size of the pairs as n and could not ask
    // for more points than there are.
    QVERIFY(lowess(pairs, n, ys, residuals, WeightInfo(0.666, 0.01, 2)));
    QCOMPARE(ys, QVector<double>(pairs.size(), 7.0));
}

void TestSplineFit::lowessCancels()
{
    // The user's Escape waits in the queue; the first processing of events
    // when the computation starts its watch sees it.
    QWidget window;
    // The queue takes ownership of the event and deletes it, so it has to come from new.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    bool failed = false;
    // This run uses up the key press. The second run relies on that: it must find no request left
    // and finish.
    runLowess(scattered(50), WeightInfo(0.666, 0.01, 2), &failed);
    QVERIFY(failed);
    // Without a request it runs to the end.
    runLowess(scattered(50), WeightInfo(0.666, 0.01, 2), &failed);
    QVERIFY(!failed);
}

MP_TEST_MAIN(TestSplineFit)
#include "tst_splinefit.moc"
