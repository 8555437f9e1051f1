/*
 * Runs line fits, polynomial fits, an LU solver and the correlation calculation on small inputs
 * with known answers, and on inputs that must be refused. The tested functions return true for
 * failure, and a failed fit must leave the coefficient vector as it was, which the tests check by
 * filling its slots with 7 beforehand. A fit writes its coefficients from slot 0 up; calcCorrCoeff
 * then reads them and puts its result in CorrelationSlot of the same vector, so it has to run
 * after the fit. Where a test has a function with the suffix _data, Qt Test calls that first and
 * runs the test once for each row.
 */
#include "CurveFitFixtures.h"
#include "curvefit/LeastSquares.h"
#include "support/MPTestMain.h"

using namespace CurveFitFixtures;

// The least-squares fits, the linear solver and the correlation value.
class TestLeastSquares : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void polynomials_data();
    void polynomials();
    void decomposition_data();
    void decomposition();
    void solverSolvesWithItsPivots();
    void correlation_data();
    void correlation();
    void lineWithCorrelation_data();
    void lineWithCorrelation();
    void exponentialRoundTrip();
};

// Rows marked as failing carry 0.0 for c0 and c1 only to fill the columns; lines() returns before
// it reads them.
void TestLeastSquares::lines_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<bool>("throughZero");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<double>("c0");
    QTest::addColumn<double>("c1");

    QTest::newRow("two pairs, equal x") << pairsOf({{2, 1}, {2, 3}}) << false << true << 0.0 << 0.0;
    QTest::newRow("two pairs, the exact line") << pairsOf({{1, 3}, {3, 7}}) << false << false << 1.0 << 2.0;
    // The means are x = 2 and y = 3, Sxy = -4 and Sxx = 8, so the slope is -0.5 and the intercept
    // 3 + 0.5 * 2 = 4.
    QTest::newRow("falling line") << pairsOf({{0, 4}, {2, 3}, {4, 2}}) << false << false << 4.0 << -0.5;
    QTest::newRow("one pair: no line") << pairsOf({{2, 5}}) << false << true << 0.0 << 0.0;
    // The origin stands in for the second point, so a single pair is enough here: 10 / 4 = 2.5.
    QTest::newRow("one pair through zero") << pairsOf({{2, 5}}) << true << false << 0.0 << 2.5;
    // The slope is sum(xy) / sum(xx) = (1 + 6) / (1 + 4) = 1.4; the line passes through neither
    // pair.
    QTest::newRow("through zero, least squares") << pairsOf({{1, 1}, {2, 3}}) << true << false << 0.0 << 1.4;
    // Here sum(xx) is 0, so there is no slope to divide out.
    QTest::newRow("all x zero through zero") << pairsOf({{0, 1}, {0, 2}}) << true << true << 0.0 << 0.0;
    QTest::newRow("no pairs") << QVector<DataPair>() << false << true << 0.0 << 0.0;
    QTest::newRow("no pairs through zero") << QVector<DataPair>() << true << true << 0.0 << 0.0;
    QTest::newRow("NaN y") << pairsOf({{1, 1}, {2, NaN}, {3, 3}}) << false << true << 0.0 << 0.0;
    QTest::newRow("infinite x through zero") << pairsOf({{1, 1}, {Inf, 2}}) << true << true << 0.0 << 0.0;
    QTest::newRow("undefined marker") << pairsOf({{1, 1}, {2, Marker}, {3, 3}}) << false << true << 0.0 << 0.0;
    // The inputs are all finite, but 1e300 squared exceeds the range of a double, so checking the
    // pairs alone would not catch this failure.
    QTest::newRow("sums overflow") << pairsOf({{-1e300, 1}, {1e300, 2}, {1.5e300, 0}}) << false << true << 0.0
                                   << 0.0;
}

void TestLeastSquares::lines()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(bool, throughZero);
    QFETCH(bool, fails);
    QVector<double> c = freshSlots(7.0);
    const bool failed = throughZero ? simpleLinearFit2(pairs, c) : simpleLinearFit(pairs, c);
    QCOMPARE(failed, fails);
    if (fails) {
        QCOMPARE(c, freshSlots(7.0));
        return;
    }
    QFETCH(double, c0);
    QFETCH(double, c1);
    QCOMPARE(c.at(0), c0);
    QCOMPARE(c.at(1), c1);
    // Compared before calcCorrCoeff runs, because that call writes to CorrelationSlot, which is
    // among these slots.
    QCOMPARE(c.mid(2), freshSlots(7.0).mid(2));
    if (!throughZero) {
        // The non-failing rows without throughZero lie exactly on a line, so R is 1. That includes
        // the falling one: R compares data with predictions, not y with x.
        QVERIFY(!calcCorrCoeff(pairs, c, 0, 1, false));
        QCOMPARE(c.at(CorrelationSlot), 1.0);
    }
}

// The expected coefficients run from the constant term upwards, so their number is the order plus
// one.
void TestLeastSquares::polynomials_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<double>>("expected"); // empty: the fit fails

    // Four distinct x determine a cubic exactly, so the fit has to return these coefficients; for
    // example cubic(2) = 1 - 4 + 2 + 24 = 23.
    const auto cubic = [](double x) { return 1 - 2 * x + 0.5 * x * x + 3 * x * x * x; };
    QVector<DataPair> four;
    for (double x : {-1.0, 0.5, 1.0, 2.0})
        four << DataPair(x, cubic(x));
    QTest::newRow("order 3 through 4 distinct x") << four << 3 << QVector<double>{1, -2, 0.5, 3};
    // Three pairs cannot fix the four coefficients of a cubic.
    QTest::newRow("order 3 with 3 pairs") << four.mid(0, 3) << 3 << QVector<double>();

    QVector<DataPair> twoX;
    // Twelve pairs are plenty by count, but they sit on x = 1 and x = 3 only, and infinitely many
    // parabolas fit two x positions equally well.
    for (int i = 0; i < 12; ++i)
        twoX << DataPair(i % 2 ? 1.0 : 3.0, i * 0.5);
    QTest::newRow("order 2, two distinct x") << twoX << 2 << QVector<double>();
    QVector<DataPair> twoOddX;
    // 0.1 and 0.7 have no exact binary form, so elimination may leave a tiny remainder where exact
    // arithmetic gives a zero pivot. The fit must still fail rather than divide by that remainder.
    for (int i = 0; i < 12; ++i)
        twoOddX << DataPair(i % 3 ? 0.1 : 0.7, i * 0.25);
    QTest::newRow("order 2, two distinct inexact x") << twoOddX << 2 << QVector<double>();

    QVector<DataPair> many;
    for (int i = 0; i < 20; ++i)
        many << DataPair(i, 2 + 0.5 * i - 0.25 * i * i);
    QTest::newRow("order 2 on an exact parabola") << many << 2 << QVector<double>{2, 0.5, -0.25};
    // Twenty distinct x would suffice for eleven coefficients, so the refusal comes from the order
    // and not from the data.
    QTest::newRow("order 10 refused") << many << 10 << QVector<double>();
    QTest::newRow("order 0 refused") << many << 0 << QVector<double>();
    QTest::newRow("negative order refused") << many << -3 << QVector<double>();
    QVector<DataPair> withNaN = many;
    withNaN[5].y = NaN;
    QTest::newRow("NaN pair") << withNaN << 2 << QVector<double>();
    QVector<DataPair> withMarker = many;
    // The marker counts as undefined with either sign, and in x as well as in y.
    withMarker[3].x = -Marker;
    QTest::newRow("undefined marker") << withMarker << 2 << QVector<double>();
}

void TestLeastSquares::polynomials()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(int, order);
    QFETCH(QVector<double>, expected);
    QVector<double> c = freshSlots(7.0);
    const bool failed = polyFit(pairs, c, order);
    QCOMPARE(failed, expected.isEmpty());
    if (failed) {
        QCOMPARE(c, freshSlots(7.0));
        return;
    }
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(c.at(i) - expected.at(i)) < 1e-12, qPrintable(QString::number(i)));
    // Slots above the order must stay untouched. This has to precede the loop below, which stores
    // a correlation in one of them.
    QCOMPARE(c.mid(expected.size()), freshSlots(7.0).mid(expected.size()));
    for (bool rSquared : {false, true}) {
        // calcCorrCoeff may change the pairs it is given, as exponentialRoundTrip shows, so each
        // turn starts from a copy.
        QVector<DataPair> copy = pairs;
        QVERIFY(!calcCorrCoeff(copy, c, 1, order, rSquared));
        QVERIFY(std::fabs(c.at(CorrelationSlot) - 1) < 1e-14);
    }
}

// Singular rows leave the permutation empty, which makes decomposition() skip that comparison.
void TestLeastSquares::decomposition_data()
{
    QTest::addColumn<QVector<double>>("matrix");
    QTest::addColumn<bool>("singular");
    QTest::addColumn<QVector<int>>("permutation");

    // Equal scaled pivots: the earlier row stays.
    QTest::newRow("tie keeps the first row") << QVector<double>{2, 1, 2, 3} << false << QVector<int>{0, 1};
    // Scaled by the largest entry of each row, the candidates are 1/4 and 3/3, so row 1 becomes
    // the first pivot.
    QTest::newRow("larger scaled pivot wins")
        << QVector<double>{1, 4, 3, 1} << false << QVector<int>{1, 0};
    // Scaled by their largest entries, 1/4 loses to 3/3 although 1 < 4 raw.
    QTest::newRow("scaling decides") << QVector<double>{2, 8, 1, 1} << false << QVector<int>{1, 0};
    // The second row is twice the first, so elimination reaches a pivot of exactly 0.
    QTest::newRow("dependent rows") << QVector<double>{1, 2, 3, 2, 4, 6, 1, 0, 1} << true << QVector<int>();
    QTest::newRow("zero column") << QVector<double>{0, 1, 0, 2} << true << QVector<int>();
    QTest::newRow("zero row") << QVector<double>{1, 2, 3, 0, 0, 0, 4, 5, 7} << true << QVector<int>();
    QTest::newRow("NaN row") << QVector<double>{1, 2, NaN, NaN} << true << QVector<int>();
}

void TestLeastSquares::decomposition()
{
    QFETCH(QVector<double>, matrix);
    QFETCH(bool, singular);
    QFETCH(QVector<int>, permutation);
    // The matrix is stored flat and square, so 4 entries give n = 2 and 9 give n = 3.
    const int n = int(std::lround(std::sqrt(matrix.size())));
    // Each data row needs its own solver: the zero-row check below reads storage that an earlier
    // decomposition could have filled.
    LU_Solve solver;
    QCOMPARE(solver.decompose(matrix.constData(), qint16(n)), singular);
    for (int i = 0; i < permutation.size(); ++i)
        QCOMPARE(int(solver.permutation.at(i)), permutation.at(i));
    if (QByteArray(QTest::currentDataTag()) == "zero row") {
        // Refused at the zero row: the row after it was never copied.
        QCOMPARE(solver.rows.at(2).mid(0, 3), QVector<double>(3, 0.0));
    }
}

void TestLeastSquares::solverSolvesWithItsPivots()
{
    // 3x3 with a pivot swap: x = (1, -2, 3).
    const double a[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const double x[] = {1, -2, 3};
    double b[3];
    // The right side is built from the known answer and comes to 6, 12 and 21. It is passed to
    // solve() in the original row order, so solve() has to apply the pivot permutation itself.
    for (int i = 0; i < 3; ++i)
        b[i] = a[3 * i] * x[0] + a[3 * i + 1] * x[1] + a[3 * i + 2] * x[2];
    LU_Solve solver;
    QVERIFY(!solver.decompose(a, 3));
    double out[3];
    solver.solve(out, b, 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(std::fabs(out[i] - x[i]) < 1e-13);

    // The capacity: 16 unknowns solve, 17 are refused.
    QVector<double> identity(17 * 17, 0.0);
    for (int i = 0; i < 17; ++i)
        identity[i * 17 + i] = 1;
    // An identity matrix is as regular as a matrix can be, so only its size can cause this
    // refusal.
    QVERIFY(solver.decompose(identity.constData(), 17));
    QVector<double> sixteen(16 * 16, 0.0);
    QVector<double> rhs(16);
    for (int i = 0; i < 16; ++i) {
        sixteen[i * 16 + i] = 2;
        // Each row holds 2 on the diagonal and 1 in the next column, wrapping round at the end.
        // With x[i] = i the right side is 2i + (i + 1) % 16, so row 15 gives 30 + 0.
        sixteen[i * 16 + (i + 1) % 16] = 1;
        rhs[i] = 2 * i + (i + 1) % 16;
    }
    // The same solver is used again after a 3x3 system and a refusal, so nothing left from either
    // may affect this result.
    QVERIFY(!solver.decompose(sixteen.constData(), 16));
    QVector<double> solution(16);
    solver.solve(solution.data(), rhs.constData(), 16);
    for (int i = 0; i < 16; ++i)
        QVERIFY(std::fabs(solution.at(i) - i) < 1e-12);
    // An empty system counts as solvable, and its null matrix must not be read.
    QVERIFY(!solver.decompose(nullptr, 0));
}

void TestLeastSquares::correlation_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<double>>("coefficients");
    QTest::addColumn<bool>("rSquared");
    QTest::addColumn<double>("expected");

    const QVector<DataPair> line = pairsOf({{0, 1}, {1, 3}, {2, 5}, {4, 9}});
    QTest::newRow("perfect fit, R") << line << 0 << freshSlots({1, 2}) << false << 1.0;
    QTest::newRow("perfect fit, R squared") << line << 0 << freshSlots({1, 2}) << true << 1.0;
    // A line falling against rising data: R is -1, its square 1.
    QTest::newRow("against the data, R") << line << 0 << freshSlots({1, -2}) << false << -1.0;
    QTest::newRow("against the data, R squared") << line << 0 << freshSlots({1, -2}) << true << 1.0;
    // The predictions are all 5 and have no spread, so R is 0 although the data do vary.
    QTest::newRow("equal predictions") << line << 0 << freshSlots({5, 0}) << false << 0.0;
    // R = 0.5 on y = 0, 1, 0, 2 against the line 0, 1, 2, 3 ... worked by hand:
    // Syp = 2.5, Syy = 2.75, Spp = 5.
    QTest::newRow("partial fit") << pairsOf({{0, 0}, {1, 1}, {2, 0}, {3, 2}}) << 0 << freshSlots({0, 1}) << false
                                 << 2.5 / std::sqrt(2.75 * 5);
    // Deviations of 1e-100: their product of squares underflows to a zero
    // denominator, which ends as 1 whatever the sign.
    QTest::newRow("zero denominator") << pairsOf({{0, 0}, {1e-100, -1e-100}, {2e-100, -2e-100}}) << 0
                                      << freshSlots({0, 1}) << false << 1.0;
    // Syp = 3, Syy = Spp = 5.
    QTest::newRow("far from zero") << pairsOf({{0, 1e9 + 1}, {1, 1e9}, {2, 1e9 + 3}, {3, 1e9 + 2}}) << 0
                                   << freshSlots({1e9, 1}) << false << 0.6;
    // exp(800) is beyond the range of a double. This is not reported as a failure: the call
    // returns false and stores the marker as the correlation.
    QTest::newRow("exponential overflow") << pairsOf({{1, 0}, {2, 1}, {800, 2}}) << 2 << freshSlots({1, 1}) << false
                                          << Marker;
    // The expected 0.0 is what the slot held beforehand, since a refused call must not write to
    // it.
    QTest::newRow("undefined pair keeps slot 10") << pairsOf({{1, 1}, {NaN, 2}, {3, 2}}) << 0 << freshSlots({0, 1})
                                                  << false << 0.0;
}

void TestLeastSquares::correlation()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(int, kind);
    QFETCH(QVector<double>, coefficients);
    QFETCH(bool, rSquared);
    QFETCH(double, expected);
    // Only the x of the second pair is examined, so a row with undefined input has to place it
    // there. It is read before the call because calcCorrCoeff may change the pairs.
    const bool undefinedInput = !defined(pairs.at(1).x);
    QCOMPARE(calcCorrCoeff(pairs, coefficients, kind, 1, rSquared), undefinedInput);
    QVERIFY2(std::fabs(coefficients.at(CorrelationSlot) - expected) <= 1e-15 * std::fabs(expected) + 1e-15,
             qPrintable(QString::number(coefficients.at(CorrelationSlot), 'g', 17)));
}

// The rows hold no expected values; lineWithCorrelation() works them out from the pairs.
void TestLeastSquares::lineWithCorrelation_data()
{
    QTest::addColumn<QVector<DataPair>>("pairs");
    QTest::addColumn<bool>("rSquared");

    QTest::newRow("the exact line") << pairsOf({{1, 3}, {3, 7}, {4, 9}}) << false;
    QTest::newRow("falling, R squared") << pairsOf({{0, 4}, {2, 3.5}, {4, 2}, {5, 1.25}}) << true;
    // About the means, Sxy = 3 and Sxx = Syy = 5, so slope and R are both 0.6, whereas raw sums
    // near 1e18 would lose these small deviations.
    QTest::newRow("far from zero") << pairsOf({{1e9, 1e9 + 1}, {1e9 + 1, 1e9}, {1e9 + 2, 1e9 + 3}, {1e9 + 3, 1e9 + 2}})
                                   << false;
    QTest::newRow("equal y") << pairsOf({{0, 2}, {1, 2}, {3, 2}}) << false;
    QTest::newRow("equal x") << pairsOf({{2, 1}, {2, 3}}) << false;
    QTest::newRow("one pair") << pairsOf({{2, 5}}) << false;
    QTest::newRow("NaN y") << pairsOf({{1, 1}, {2, NaN}, {3, 3}}) << false;
    QTest::newRow("undefined marker") << pairsOf({{1, 1}, {2, Marker}, {3, 3}}) << true;
    QTest::newRow("sums overflow") << pairsOf({{-1e300, 1}, {1e300, 2}, {1.5e300, 0}}) << false;
    // Sxx and Syy are about 2e-200 each, and their product of 4e-400 is too small for a double.
    // The reference gets R = 1 by forming it in long double.
    QTest::newRow("zero deviations underflow") << pairsOf({{0, 0}, {1e-100, -1e-100}, {2e-100, -2e-100}}) << false;
    // The first y, and one x, far from all the others: sums about them would
    // cancel, one digit lost for every tenfold of rows.
    QVector<DataPair> outliers;
    for (int i = 0; i < 100000; ++i)
        outliers << DataPair(i == 7 ? -3e9 : 1e6 + i * 0.25, i == 0 ? 0.0 : 1e8 + std::sin(i) + 1e-4 * i);
    QTest::newRow("outliers, 100,000 rows") << outliers << false;
    QVector<DataPair> trend;
    for (int i = 0; i < 100000; ++i)
        trend << DataPair(1e7 + i, 5e8 - 3.0 * i + std::cos(0.1 * i));
    QTest::newRow("trend far from zero, 100,000 rows") << trend << true;
}

void TestLeastSquares::lineWithCorrelation()
{
    QFETCH(QVector<DataPair>, pairs);
    QFETCH(bool, rSquared);
    // Failures as the fit and R taken apart; the values against sums about
    // the means in extended precision: R from the predictions loses digits
    // where x is far from zero.
    QVector<double> apart = freshSlots(7.0);
    bool expectFailure = simpleLinearFit(pairs, apart);
    if (!expectFailure)
        expectFailure = calcCorrCoeff(pairs, apart, 0, 1, rSquared);
    double low = 0, high = 0;
    long double meanX = 0, meanY = 0, sxx = 0, sxy = 0, syy = 0;
    if (!pairs.isEmpty()) {
        low = high = pairs.first().x;
        for (const DataPair &p : pairs) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
            meanX += p.x;
            meanY += p.y;
        }
        meanX /= pairs.size();
        meanY /= pairs.size();
        for (const DataPair &p : pairs) {
            sxx += (p.x - meanX) * (p.x - meanX);
            sxy += (p.x - meanX) * (p.y - meanY);
            syy += (p.y - meanY) * (p.y - meanY);
        }
    }
    // With equal y the quotient would be 0 / 0, so that case is set to 0 first. The absolute value
    // makes R positive for falling lines too.
    const long double r = syy == 0 ? 0.0L : std::fabs(sxy) / std::sqrt(sxx * syy);
    // The order matches the slots in checked below. R is capped at 1 because rounding can push it
    // slightly above. On failing rows these values may be NaN, but the test returns before using
    // them.
    const double expected[] = {double(meanY - sxy / sxx * meanX), double(sxy / sxx),
                               double(std::min(rSquared ? r * r : r, 1.0L))};
    QVector<double> c = freshSlots(7.0);
    // The second argument is the middle of the x range, halved before adding so that two large
    // ends cannot overflow. In the outlier rows it lies near -1.5e9, far from almost all x, and
    // the result must be just as accurate.
    QCOMPARE(linearFitWithCorrelation(pairs, low / 2 + high / 2, c, rSquared), expectFailure);
    if (expectFailure) {
        QCOMPARE(c, freshSlots(7.0));
        return;
    }
    const int checked[] = {0, 1, CorrelationSlot};
    // The tolerance is relative; the added 1e-300 matters only when the expected value is zero or
    // close to it, such as the slope for equal y.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::fabs(c.at(checked[k]) - expected[k]) <= 1e-13 * std::fabs(expected[k]) + 1e-300,
                 qPrintable(QString("slot %1: %2 against %3").arg(checked[k]).arg(c.at(checked[k]), 0, 'g', 17).arg(expected[k], 0, 'g', 17)));
    QCOMPARE(c.mid(2, CorrelationSlot - 2), freshSlots(7.0).mid(2, CorrelationSlot - 2));
}

// Taking logarithms turns y = 2 * exp(0.5x) into the line ln y = ln 2 + 0.5x, which the linear fit
// can handle.
void TestLeastSquares::exponentialRoundTrip()
{
    QVector<DataPair> data;
    for (int i = 0; i < 8; ++i)
        data << DataPair(i * 0.75, 2 * std::exp(0.5 * i * 0.75));
    QVector<DataPair> pairs = data;
    for (DataPair &p : pairs)
        p.y = std::log(p.y);
    QVector<double> c = freshSlots();
    QVERIFY(!simpleLinearFit(pairs, c));
    // The fitted intercept is ln 2. It has to be turned back into the factor 2 before
    // calcCorrCoeff, which evaluates the exponential itself.
    c[0] = std::exp(c.at(0));
    QVERIFY(!calcCorrCoeff(pairs, c, 2, 0, false));
    QVERIFY(std::fabs(c.at(0) - 2) < 1e-14);
    QVERIFY(std::fabs(c.at(1) - 0.5) < 1e-14);
    QVERIFY(std::fabs(c.at(CorrelationSlot) - 1) < 1e-14);
    for (int i = 0; i < data.size(); ++i) {
        // For this kind calcCorrCoeff takes the logarithms and turns the pairs back into plain
        // values in place, so they must match the untouched data again.
        QCOMPARE(pairs.at(i).x, data.at(i).x);
        QVERIFY(relativeError(pairs.at(i).y, data.at(i).y) < 1e-15);
    }

    // Power and logarithmic pairs come back too: x = e^x, y = e^y; x = 10^x.
    QVector<DataPair> power = pairsOf({{std::log(2.0), std::log(12.0)}, {std::log(4.0), std::log(48.0)}});
    // These coefficients mean y = 3 * x^2, which gives 12 at x = 2 and 48 at x = 4.
    QVector<double> pc = freshSlots({3, 2});
    QVERIFY(!calcCorrCoeff(power, pc, 4, 0, false));
    QVERIFY(relativeError(power.at(1).x, 4) < 1e-15 && relativeError(power.at(1).y, 48) < 1e-15);
    QCOMPARE(pc.at(CorrelationSlot), 1.0);
    QVector<DataPair> logarithmic = pairsOf({{0, 1}, {2, 5}, {3, 7}});
    // The model is y = 1 + 2 * log10(x), and the pairs hold log10(x): the stored 2 gives y = 5 and
    // comes back as x = 100.
    QVector<double> lc = freshSlots({1, 2});
    QVERIFY(!calcCorrCoeff(logarithmic, lc, 3, 0, false));
    QCOMPARE(logarithmic.at(1).x, 100.0);
    QVERIFY(std::fabs(lc.at(CorrelationSlot) - 1) < 1e-15);
}

MP_TEST_MAIN(TestLeastSquares)
#include "tst_leastsquares.moc"
