/*
 * Checks the probability, quantile and gamma-family functions of Distributions.h against closed
 * forms, tabled values, brute-force counts and one another. Where a table mixes functions, a row
 * holds a key and up to four numbers, routine() binds them into a callable that still wants the
 * error flag, and the test examines both the result and the flag. The contract pinned down here
 * has four parts: refused input gives MPLargeNumber and sets the flag, non-finite input gives the
 * sum of the arguments and sets the flag, an infinite answer gives plus or minus MPLargeNumber
 * without the flag, and success leaves the flag as it was. The tests share nothing but constants,
 * so they can run in any order.
 */
#include "formula/numerics/Distributions.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// NaN compares unequal even to itself, so results expected to be NaN are checked with std::isnan.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

using Routine = std::function<double(short *)>;

// Cases name a routine by a short key so that the tables stay one row per case.
Routine routine(const QString &name, double a, double b, double c, double d, short lower)
{
    // The lambdas capture the arguments by value, so the returned callable outlives this call. The
    // log flag is fixed at 0 throughout; logFlag() covers the other setting with direct calls.
    // Arguments that a function does not take are dropped, which is why table rows can fill them
    // with 0.0.
    if (name == "ptukey")
        return [=](short *e) { return ptukey(a, b, c, d, lower, 0, e); };
    if (name == "qtukey")
        return [=](short *e) { return qtukey(a, b, c, d, lower, 0, e); };
    if (name == "pnorm")
        return [=](short *e) { return pnorm(a, b, c, lower, 0, e); };
    if (name == "qnorm")
        return [=](short *e) { return qnorm(a, b, c, lower, 0, e); };
    if (name == "pt")
        return [=](short *e) { return pt(a, b, lower, 0, e); };
    if (name == "qt")
        return [=](short *e) { return qt(a, b, lower, 0, e); };
    if (name == "pbeta")
        return [=](short *e) { return pbeta(a, b, c, lower, 0, e); };
    if (name == "qbeta")
        return [=](short *e) { return qbeta(a, b, c, lower, 0, e); };
    if (name == "pgamma")
        return [=](short *e) { return pgamma(a, b, c, lower, 0, e); };
    if (name == "qgamma")
        return [=](short *e) { return qgamma(a, b, c, lower, 0, e); };
    if (name == "pchisq")
        return [=](short *e) { return pchisq(a, b, lower, 0, e); };
    if (name == "qchisq")
        return [=](short *e) { return qchisq(a, b, lower, 0, e); };
    if (name == "pf")
        return [=](short *e) { return pf(a, b, c, lower, 0, e); };
    if (name == "qf")
        return [=](short *e) { return qf(a, b, c, lower, 0, e); };
    if (name == "psignrank")
        return [=](short *e) { return psignrank(a, b, lower, 0, e); };
    if (name == "qsignrank")
        return [=](short *e) { return qsignrank(a, b, lower, 0, e); };
    if (name == "pwilcox")
        return [=](short *e) { return pwilcox(a, b, c, lower, 0, e); };
    if (name == "qwilcox")
        return [=](short *e) { return qwilcox(a, b, c, lower, 0, e); };
    // The gamma-family functions have no tails, so lower is dropped here along with the spare
    // numbers.
    if (name == "lgammafn")
        return [=](short *e) { return lgammafn(a, e); };
    if (name == "gammafn")
        return [=](short *e) { return gammafn(a, e); };
    if (name == "lbeta")
        return [=](short *e) { return lbeta(a, b, e); };
    // An unknown key yields an empty std::function. Calling it throws std::bad_function_call, so a
    // mistyped key in a table cannot pass for a result.
    return {};
}

// Number of subsets of {1..n} whose sum is at most x: the signed-rank statistic's counts.
double signRankCountUpTo(int n, int x)
{
    // For n = 5 and x = 3 the subsets that count are {}, {1}, {2}, {3} and {1, 2}, so the result
    // is 5 of 32. The count is a double so that callers can divide it without an integer division.
    double count = 0;
    // Each bit pattern is one subset, bit i standing for rank i + 1. The shift needs n below the
    // width of unsigned, and the work doubles with every added rank: n = 14 already means 16384
    // subsets.
    for (unsigned subset = 0; subset < (1u << n); ++subset) {
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            if (subset & (1u << i))
                sum += i + 1;
        }
        if (sum <= x)
            ++count;
    }
    return count;
}

// Placements of m first-group values among m + n ranks whose Mann-Whitney count is at most q.
double rankSumCountUpTo(int m, int n, int q, double *total)
{
    // Walks all 2^(m + n) subsets and keeps those with exactly m members. What lands in *total is
    // therefore the binomial coefficient C(m + n, m), for example 35 for groups of 3 and 4.
    double count = 0;
    *total = 0;
    const int size = m + n;
    for (unsigned subset = 0; subset < (1u << size); ++subset) {
        int members = 0;
        int rankSum = 0;
        for (int i = 0; i < size; ++i) {
            if (subset & (1u << i)) {
                ++members;
                rankSum += i + 1;
            }
        }
        if (members != m)
            continue;
        *total += 1;
        // The smallest rank sum m values can have is 1 + ... + m = m(m + 1)/2, and subtracting it
        // turns a rank sum into the Mann-Whitney count. With m = 3 the ranks 1, 2, 3 give 6 - 6 =
        // 0 and the ranks 1, 2, 5 give 2. For m = 3, n = 4, q = 2 four placements qualify, so the
        // probability is 4/35.
        if (rankSum - m * (m + 1) / 2 <= q)
            ++count;
    }
    return count;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row of
// that table. Renaming one of a pair means renaming the other too.
class TestDistributions : public QObject
{
    Q_OBJECT

private slots:
    void knownValues_data();
    void knownValues();
    void roundTrips_data();
    void roundTrips();
    void studentizedRangeOfTwoMeansIsScaledT();
    void signRankMatchesEnumeration_data();
    void signRankMatchesEnumeration();
    void rankSumMatchesEnumeration_data();
    void rankSumMatchesEnumeration();
    void badArgumentsSetFlagAndGiveMarker_data();
    void badArgumentsSetFlagAndGiveMarker();
    void nonFiniteArgumentsPassThrough_data();
    void nonFiniteArgumentsPassThrough();
    void infiniteResultsBecomeMarkers_data();
    void infiniteResultsBecomeMarkers();
    void negativeChiSquareIsValid();
    void flagIsNeverCleared();
    void nullFlagIsAllowed();
    void logFlag();
    void normalBothTails();
    void wilcoxonLimitsStillAnswer();
};

void TestDistributions::knownValues_data()
{
    // The columns a to d are positional, in the order the named function takes its numbers. Values
    // must be streamed in column order and with the exact column type, hence 0.0 and not 0 in the
    // double columns.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<int>("lower");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // The tolerance follows the digits of the expected value: 1e-6 where a constant is rounded to
    // six decimals, much tighter where a closed form or a longer constant is at hand.
    QTest::newRow("normal 97.5%") << "pnorm" << 1.959964 << 0.0 << 1.0 << 0.0 << 1 << 0.975 << 1e-6;
    QTest::newRow("normal upper tail at 1") << "pnorm" << 1.0 << 0.0 << 1.0 << 0.0 << 0 << 0.158655253931457
                                            << 1e-12;
    QTest::newRow("normal quantile 0.975") << "qnorm" << 0.975 << 0.0 << 1.0 << 0.0 << 1 << 1.959964 << 1e-6;
    QTest::newRow("normal quantile, upper tail") << "qnorm" << 0.025 << 0.0 << 1.0 << 0.0 << 0 << 1.959964
                                                 << 1e-6;
    // The row name gives the variance 4, while the function takes the standard deviation, 2.
    QTest::newRow("normal median of N(3, 4)") << "qnorm" << 0.5 << 3.0 << 2.0 << 0.0 << 1 << 3.0 << 1e-12;
    QTest::newRow("t(2, 10)") << "pt" << 2.0 << 10.0 << 0.0 << 0.0 << 1 << 0.963306 << 1e-6;
    QTest::newRow("t quantile 0.975, 10") << "qt" << 0.975 << 10.0 << 0.0 << 0.0 << 1 << 2.228139 << 1e-6;
    // One degree of freedom is the Cauchy distribution: 1/2 + atan(x)/pi.
    QTest::newRow("Cauchy at 1") << "pt" << 1.0 << 1.0 << 0.0 << 0.0 << 1 << 0.75 << 1e-12;
    // Inverts the Cauchy formula: x = tan(pi (p - 1/2)) with p - 1/2 = 0.475, about 12.706.
    QTest::newRow("Cauchy quantile") << "qt" << 0.975 << 1.0 << 0.0 << 0.0 << 1 << std::tan(M_PI * 0.475)
                                     << 1e-9;
    // With one degree of freedom chi-square is a squared standard normal, so this point is
    // 1.959964 squared.
    QTest::newRow("chi-square 95%, 1") << "pchisq" << 3.841459 << 1.0 << 0.0 << 0.0 << 1 << 0.95 << 1e-6;
    QTest::newRow("chi-square quantile 0.95, 1") << "qchisq" << 0.95 << 1.0 << 0.0 << 0.0 << 1 << 3.841459
                                                 << 1e-6;
    QTest::newRow("chi-square quantile 0.95, 10") << "qchisq" << 0.95 << 10.0 << 0.0 << 0.0 << 1 << 18.307038
                                                  << 1e-6;
    // Two degrees of freedom is the exponential distribution with mean 2.
    QTest::newRow("chi-square 2 df") << "pchisq" << 2.0 << 2.0 << 0.0 << 0.0 << 1 << 1.0 - std::exp(-1.0)
                                     << 1e-12;
    QTest::newRow("F 95%, 3 and 10") << "pf" << 3.708265 << 3.0 << 10.0 << 0.0 << 1 << 0.95 << 1e-6;
    QTest::newRow("F quantile 0.95, 3 and 10") << "qf" << 0.95 << 3.0 << 10.0 << 0.0 << 1 << 3.708265 << 1e-6;
    // F(1, n) is the square of t(n).
    QTest::newRow("F(1, 10) is t squared") << "qf" << 0.95 << 1.0 << 10.0 << 0.0 << 1 << 2.228139 * 2.228139
                                           << 1e-5;
    // I_0.2(2, 3) = sum over j = 2..4 of C(4, j) 0.2^j 0.8^(4 - j).
    QTest::newRow("beta(2, 3) at 0.2") << "pbeta" << 0.2 << 2.0 << 3.0 << 0.0 << 1 << 0.1808 << 1e-12;
    // For shapes 2 and 1 the distribution function is x^2, so the quantile of 0.25 is its square
    // root.
    QTest::newRow("beta(2, 1) quantile") << "qbeta" << 0.25 << 2.0 << 1.0 << 0.0 << 1 << 0.5 << 1e-9;
    QTest::newRow("gamma(1, 1) at 2") << "pgamma" << 2.0 << 1.0 << 1.0 << 0.0 << 1 << 1.0 - std::exp(-2.0)
                                      << 1e-12;
    // Shape 1 is the exponential distribution, whose median is scale times ln 2, here about 1.386.
    // The row also settles that the third argument is a scale: read as a rate, 2 would give about
    // 0.347.
    QTest::newRow("gamma(1, scale 2) median") << "qgamma" << 0.5 << 1.0 << 2.0 << 0.0 << 1 << 2.0 * std::log(2.0)
                                              << 1e-9;
    // Published studentized-range points q(0.05; means, df).
    QTest::newRow("studentized range 3 means, 10 df") << "qtukey" << 0.95 << 1.0 << 3.0 << 10.0 << 1 << 3.877
                                                      << 5e-4;
    // In these rows c is the number of means and d the degrees of freedom. The published points
    // have three decimals, so 5e-4 is half a unit of the last one.
    QTest::newRow("studentized range 4 means, 20 df") << "qtukey" << 0.95 << 1.0 << 4.0 << 20.0 << 1 << 3.958
                                                      << 5e-4;
    QTest::newRow("studentized range at its 95% point") << "ptukey" << 3.877 << 1.0 << 3.0 << 10.0 << 1 << 0.95
                                                        << 1e-4;
    // Gamma(n) is (n - 1)!, so the argument 10 belongs to 9! = 362880.
    QTest::newRow("ln 9!") << "lgammafn" << 10.0 << 0.0 << 0.0 << 0.0 << 1 << std::log(362880.0) << 1e-12;
    QTest::newRow("Gamma(1/2)") << "gammafn" << 0.5 << 0.0 << 0.0 << 0.0 << 1 << std::sqrt(M_PI) << 1e-14;
    QTest::newRow("Gamma(5)") << "gammafn" << 5.0 << 0.0 << 0.0 << 0.0 << 1 << 24.0 << 1e-12;
    // B(2, 3) = Gamma(2) Gamma(3) / Gamma(5) = 1 * 2 / 24 = 1/12.
    QTest::newRow("ln B(2, 3)") << "lbeta" << 2.0 << 3.0 << 0.0 << 0.0 << 1 << std::log(1.0 / 12.0) << 1e-12;
}

void TestDistributions::knownValues()
{
    QFETCH(QString, name);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(int, lower);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    short flag = 0;
    const double value = routine(name, a, b, c, d, short(lower))(&flag);
    QCOMPARE(flag, short(0));
    // The bound is absolute and comes from the row. A NaN result fails as well, because a
    // comparison with NaN is false.
    QVERIFY2(std::fabs(value - expected) <= tolerance,
             qPrintable(QString("%1 gave %2, expected %3").arg(name).arg(value, 0, 'g', 12).arg(expected)));
}

void TestDistributions::roundTrips_data()
{
    // x goes in as the first argument of p, and the probability takes its place for q. The
    // parameters b, c and d have to mean the same to both functions of a row.
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("tolerance");

    QTest::newRow("normal") << "pnorm" << "qnorm" << 1.3 << 2.0 << 0.5 << 0.0 << 1e-10;
    QTest::newRow("t") << "pt" << "qt" << 3.1 << 4.5 << 0.0 << 0.0 << 1e-10;
    QTest::newRow("chi-square") << "pchisq" << "qchisq" << 7.7 << 3.0 << 0.0 << 0.0 << 1e-10;
    QTest::newRow("F") << "pf" << "qf" << 0.8 << 4.0 << 17.0 << 0.0 << 1e-10;
    QTest::newRow("beta") << "pbeta" << "qbeta" << 0.37 << 2.5 << 7.0 << 0.0 << 1e-10;
    QTest::newRow("gamma") << "pgamma" << "qgamma" << 4.2 << 3.5 << 1.5 << 0.0 << 1e-10;
    // The studentized range gets 1e-3 where the other rows get 1e-10, because its quantile is held
    // to a much coarser accuracy.
    QTest::newRow("studentized range") << "ptukey" << "qtukey" << 4.1 << 1.0 << 5.0 << 12.0 << 1e-3;
}

// q(p(x)) = x for both tails.
void TestDistributions::roundTrips()
{
    QFETCH(QString, p);
    QFETCH(QString, q);
    QFETCH(double, x);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(double, tolerance);
    // The tail must be the same in both directions: an upper-tail probability handed to the
    // lower-tail quantile would come back as a different point. Both calls share one flag, so a
    // fault in either shows in the check after them.
    for (short lower : {short(1), short(0)}) {
        short flag = 0;
        const double prob = routine(p, x, b, c, d, lower)(&flag);
        const double back = routine(q, prob, b, c, d, lower)(&flag);
        QCOMPARE(flag, short(0));
        QVERIFY2(std::fabs(back - x) <= tolerance, qPrintable(QString("%1 back %2").arg(q).arg(back, 0, 'g', 14)));
    }
    // Lower and upper tails add up to one.
    short flag = 0;
    const double lowerTail = routine(p, x, b, c, d, 1)(&flag);
    const double upperTail = routine(p, x, b, c, d, 0)(&flag);
    QVERIFY(std::fabs(lowerTail + upperTail - 1.0) <= 1e-12);
}

// The range of two means is sqrt(2) times the absolute difference's t statistic.
void TestDistributions::studentizedRangeOfTwoMeansIsScaledT()
{
    // For two means the range is sqrt(2) |T|, so P(range <= 3) = P(|T| <= 3/sqrt(2)). By the
    // symmetry of t this equals 2 F(3/sqrt(2)) - 1.
    short flag = 0;
    const double viaRange = ptukey(3.0, 1.0, 2.0, 10.0, 1, 0, &flag);
    const double viaT = 2.0 * pt(3.0 / std::sqrt(2.0), 10.0, 1, 0, &flag) - 1.0;
    QCOMPARE(flag, short(0));
    QVERIFY(std::fabs(viaRange - viaT) <= 1e-8);
    // 2.228139 is the 0.975 point of t with 10 degrees of freedom, since a two-sided 95% leaves
    // 2.5% in either tail. Scaled by sqrt(2) it is about 3.1511.
    QVERIFY(std::fabs(qtukey(0.95, 1.0, 2.0, 10.0, 1, 0, &flag) - std::sqrt(2.0) * 2.228139) <= 1e-4);
}

void TestDistributions::signRankMatchesEnumeration_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("x");
    QTest::newRow("n 1 at 0") << 1 << 0;
    QTest::newRow("n 5 at 3") << 5 << 3;
    QTest::newRow("n 10 at 8") << 10 << 8;
    // Ten ranks add up to 55, so the mean is 27.5 and 27 is the last sum below it. By symmetry
    // exactly half of the 1024 subsets lie at or below 27.
    QTest::newRow("n 10 at the middle") << 10 << 27;
    QTest::newRow("n 14 at 40") << 14 << 40;
}

void TestDistributions::signRankMatchesEnumeration()
{
    QFETCH(int, n);
    QFETCH(int, x);
    // Every rank is in or out with equal chance, so the count is divided by 2^n. A small integer
    // over a power of two is exact in a double, so for n = 5 and x = 3 expected is exactly 5/32 =
    // 0.15625.
    const double total = std::ldexp(1.0, n);
    const double expected = signRankCountUpTo(n, x) / total;
    short flag = 0;
    QVERIFY(std::fabs(psignrank(x, n, 1, 0, &flag) - expected) <= 1e-12);
    // The upper tail is P(X > x) and leaves x itself out, so the two tails add up to one even
    // though the distribution is discrete.
    QVERIFY(std::fabs(psignrank(x, n, 0, 0, &flag) - (1.0 - expected)) <= 1e-12);
    // The quantile is the smallest x whose distribution function reaches p.
    QCOMPARE(qsignrank(expected, n, 1, 0, &flag), double(x));
    QCOMPARE(flag, short(0));
}

void TestDistributions::rankSumMatchesEnumeration_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("q");
    QTest::newRow("3 and 4 at 2") << 3 << 4 << 2;
    QTest::newRow("5 and 5 at 10") << 5 << 5 << 10;
    QTest::newRow("4 and 7 at 9") << 4 << 7 << 9;
    // The count runs from 0 to m n = 48 here with mean 24, so this row lies above the mean. The
    // other rows lie below theirs.
    QTest::newRow("6 and 8 at 30") << 6 << 8 << 30;
}

void TestDistributions::rankSumMatchesEnumeration()
{
    QFETCH(int, m);
    QFETCH(int, n);
    QFETCH(int, q);
    double total = 0;
    const double expected = rankSumCountUpTo(m, n, q, &total) / total;
    short flag = 0;
    QVERIFY(std::fabs(pwilcox(q, m, n, 1, 0, &flag) - expected) <= 1e-12);
    QVERIFY(std::fabs(pwilcox(q, m, n, 0, 0, &flag) - (1.0 - expected)) <= 1e-12);
    // A fraction such as 4/35 has no exact binary form, so expected may be rounded either way at
    // the step. The quantile still has to answer q and not the next value up.
    QCOMPARE(qwilcox(expected, m, n, 1, 0, &flag), double(q));
    QCOMPARE(flag, short(0));
}

void TestDistributions::badArgumentsSetFlagAndGiveMarker_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");

    QTest::newRow("t with 0 df") << "pt" << 2.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("t with negative df") << "pt" << 2.0 << -3.0 << 0.0 << 0.0;
    QTest::newRow("t quantile above 1") << "qt" << 1.5 << 10.0 << 0.0 << 0.0;
    QTest::newRow("t quantile below 0") << "qt" << -0.1 << 10.0 << 0.0 << 0.0;
    QTest::newRow("normal with negative sd") << "pnorm" << 1.0 << 0.0 << -1.0 << 0.0;
    // An end of the probability range is not refused everywhere: qnorm at 1 sets the flag, while
    // qnorm at 0 and qt at 1 count as valid infinite answers in infiniteResultsBecomeMarkers.
    QTest::newRow("normal quantile at 1") << "qnorm" << 1.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("studentized range quantile at 1") << "qtukey" << 1.0 << 1.0 << 3.0 << 10.0;
    QTest::newRow("studentized range of 1 mean") << "ptukey" << 3.0 << 1.0 << 1.0 << 10.0;
    QTest::newRow("studentized range with 1 df") << "ptukey" << 3.0 << 1.0 << 3.0 << 1.0;
    // These arguments are within range. A search that does not converge is reported in the same
    // way as a bad argument.
    QTest::newRow("studentized range quantile not converging") << "qtukey" << 0.999999 << 1.0 << 10.0 << 2.0;
    QTest::newRow("chi-square with 0 df") << "pchisq" << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("chi-square quantile with 0 df") << "qchisq" << 0.5 << 0.0 << 0.0 << 0.0;
    QTest::newRow("F with 0 numerator df") << "pf" << 1.0 << 0.0 << 5.0 << 0.0;
    QTest::newRow("F quantile with negative df") << "qf" << 0.5 << 3.0 << -2.0 << 0.0;
    QTest::newRow("beta with negative shape") << "pbeta" << 0.5 << -1.0 << 2.0 << 0.0;
    QTest::newRow("gamma with 0 scale") << "pgamma" << 1.0 << 2.0 << 0.0 << 0.0;
    QTest::newRow("gamma quantile above 1") << "qgamma" << 1.2 << 2.0 << 1.0 << 0.0;
    QTest::newRow("signed rank of 0 values") << "psignrank" << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("signed rank beyond its limit") << "psignrank" << 1000.0 << 1001.0 << 0.0 << 0.0;
    QTest::newRow("signed-rank quantile beyond its limit") << "qsignrank" << 0.5 << 5000.0 << 0.0 << 0.0;
    QTest::newRow("rank sum of an empty group") << "pwilcox" << 1.0 << 0.0 << 5.0 << 0.0;
    // The limit is on the product of the group sizes: 81 * 81 = 6561 is just beyond the 80 * 80 =
    // 6400 that wilcoxonLimitsStillAnswer accepts.
    QTest::newRow("rank sum beyond its limit") << "pwilcox" << 3000.0 << 81.0 << 81.0 << 0.0;
    QTest::newRow("rank-sum quantile beyond its limit") << "qwilcox" << 0.5 << 2.0 << 1e9 << 0.0;
    // Converting 1e300 to int is undefined in C++, so sizes have to be checked while they are
    // still doubles.
    QTest::newRow("rank sum of a group beyond int") << "pwilcox" << 5.0 << 1e300 << 1.0 << 0.0;
    QTest::newRow("signed rank of more values than int holds") << "psignrank" << 5.0 << 1e300 << 0.0 << 0.0;
    QTest::newRow("rank-sum quantile above 1") << "qwilcox" << 2.0 << 3.0 << 4.0 << 0.0;
    // gammafn flags its pole because the sign of the infinity depends on the side of approach.
    // lgammafn at 0 is plainly plus infinity and gives the marker without the flag.
    QTest::newRow("Gamma at its pole 0") << "gammafn" << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("Gamma at -2") << "gammafn" << -2.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("ln B with a negative shape") << "lbeta" << -1.0 << 2.0 << 0.0 << 0.0;
}

void TestDistributions::badArgumentsSetFlagAndGiveMarker()
{
    QFETCH(QString, name);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    short flag = 0;
    QCOMPARE(routine(name, a, b, c, d, 1)(&flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
}

void TestDistributions::nonFiniteArgumentsPassThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("expected");

    // The expected value is a + b + c + d and not a limit of the function: t at infinity gives
    // infinity, not probability 1. Opposite infinities add up to NaN.
    QTest::newRow("t at NaN") << "pt" << NaN << 10.0 << 0.0 << 0.0 << NaN;
    QTest::newRow("t at infinity") << "pt" << Inf << 10.0 << 0.0 << 0.0 << Inf;
    QTest::newRow("t at minus infinity") << "pt" << -Inf << 10.0 << 0.0 << 0.0 << -Inf;
    QTest::newRow("normal quantile NaN mean") << "qnorm" << 0.5 << NaN << 1.0 << 0.0 << NaN;
    QTest::newRow("F with infinite df") << "pf" << 1.0 << Inf << 5.0 << 0.0 << Inf;
    QTest::newRow("opposite infinities") << "pbeta" << 0.5 << Inf << -Inf << 0.0 << NaN;
    QTest::newRow("studentized range at infinity") << "ptukey" << Inf << 1.0 << 3.0 << 10.0 << Inf;
    QTest::newRow("rank sum at NaN") << "pwilcox" << NaN << 3.0 << 4.0 << 0.0 << NaN;
    QTest::newRow("ln Gamma at infinity") << "lgammafn" << Inf << 0.0 << 0.0 << 0.0 << Inf;
}

// Not the marker: the sum of the arguments, with the flag set.
void TestDistributions::nonFiniteArgumentsPassThrough()
{
    QFETCH(QString, name);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(double, expected);
    short flag = 0;
    const double result = routine(name, a, b, c, d, 1)(&flag);
    if (std::isnan(expected))
        QVERIFY2(std::isnan(result), qPrintable(QString::number(result)));
    else
        QCOMPARE(result, expected);
    QCOMPARE(flag, short(1));
}

void TestDistributions::infiniteResultsBecomeMarkers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("expected");

    QTest::newRow("t quantile at 1") << "qt" << 1.0 << 10.0 << MPLargeNumber;
    QTest::newRow("chi-square quantile at 1") << "qchisq" << 1.0 << 3.0 << MPLargeNumber;
    // The sign survives the replacement, so the lower end of an unbounded quantile is the negative
    // marker.
    QTest::newRow("normal quantile at 0") << "qnorm" << 0.0 << 0.0 << -MPLargeNumber;
    QTest::newRow("ln Gamma at its pole") << "lgammafn" << 0.0 << 0.0 << MPLargeNumber;
    // Gamma(200) = 199! is far beyond the largest double, about 1.8e308, so the overflow is
    // treated as an infinite answer.
    QTest::newRow("Gamma overflowing") << "gammafn" << 200.0 << 0.0 << MPLargeNumber;
}

// An infinite answer is a valid one: marker without the flag.
void TestDistributions::infiniteResultsBecomeMarkers()
{
    QFETCH(QString, name);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, expected);
    short flag = 0;
    // qnorm needs a positive standard deviation in third place. The other functions in this table
    // take at most two numbers and never see it.
    const double sd = name == "qnorm" ? 1.0 : 0.0;
    QCOMPARE(routine(name, a, b, sd, 0.0, 1)(&flag), expected);
    QCOMPARE(flag, short(0));
}

void TestDistributions::negativeChiSquareIsValid()
{
    short flag = 0;
    // Chi-square has no mass below 0, so the lower tail is 0 and the upper tail 1. A negative
    // point is a valid question and must not be refused.
    QCOMPARE(pchisq(-1.0, 3.0, 1, 0, &flag), 0.0);
    QCOMPARE(pchisq(-1.0, 3.0, 0, 0, &flag), 1.0);
    QCOMPARE(flag, short(0));
}

void TestDistributions::flagIsNeverCleared()
{
    // Since success does not reset the flag, a caller can run several functions on one flag and
    // test it once at the end. It must therefore start at 0.
    short flag = 1;
    QVERIFY(std::fabs(pt(2.0, 10.0, 1, 0, &flag) - 0.963306) <= 1e-6);
    QCOMPARE(flag, short(1));
}

void TestDistributions::nullFlagIsAllowed()
{
    // The first call takes the refusing path and the second the normal one, so neither may write
    // through the pointer unchecked.
    QCOMPARE(pt(2.0, 0.0, 1, 0, nullptr), MPLargeNumber);
    QVERIFY(std::fabs(pt(2.0, 10.0, 1, 0, nullptr) - 0.963306) <= 1e-6);
}

void TestDistributions::logFlag()
{
    // With the log flag set, a probability function returns ln p and a quantile function expects
    // ln p. At -40 the probability is about e^-804.6, which underflows to 0 as a double, while its
    // logarithm is an ordinary number.
    short flag = 0;
    QVERIFY(std::fabs(pnorm(0.0, 0.0, 1.0, 1, 1, &flag) - std::log(0.5)) <= 1e-15);
    QVERIFY(std::fabs(qnorm(std::log(0.975), 0.0, 1.0, 1, 1, &flag) - 1.959964) <= 1e-6);
    // Far tails stay representable as logarithms.
    QVERIFY(std::fabs(pnorm(-40.0, 0.0, 1.0, 1, 1, &flag) - (-804.6084420137538)) <= 1e-6);
    QCOMPARE(flag, short(0));
}

void TestDistributions::normalBothTails()
{
    short flag = 0;
    double lower = 0.0;
    double upper = 0.0;
    // The fourth argument selects the tail: 0 is the lower, 1 the upper, 2 both. With 2 the lower
    // tail is also the return value.
    QVERIFY(std::fabs(pnorm_both(1.0, &lower, &upper, 2, 0, &flag) - 0.841344746068543) <= 1e-12);
    QVERIFY(std::fabs(lower - 0.841344746068543) <= 1e-12);
    QVERIFY(std::fabs(upper - 0.158655253931457) <= 1e-12);
    QCOMPARE(flag, short(0));

    // Only the requested tail is written.
    lower = -7.0;
    // -7 cannot be a probability, so finding it unchanged proves that lower was not written.
    QVERIFY(std::fabs(pnorm_both(1.0, &lower, &upper, 1, 0, &flag) - 0.158655253931457) <= 1e-12);
    QCOMPARE(lower, -7.0);
    // The result also comes back as the return value, so a caller who needs just that may pass
    // null for both outputs.
    QVERIFY(std::fabs(pnorm_both(-1.0, nullptr, nullptr, 0, 0, &flag) - 0.158655253931457) <= 1e-12);
    QCOMPARE(flag, short(0));

    QCOMPARE(pnorm_both(1.0, &lower, &upper, 3, 0, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    // The refused selector left the flag at 1, so it is reset to let the NaN call be seen setting
    // it.
    flag = 0;
    QVERIFY(std::isnan(pnorm_both(NaN, &lower, &upper, 2, 0, &flag)));
    QVERIFY(std::isnan(lower));
    QVERIFY(std::isnan(upper));
    QCOMPARE(flag, short(1));
}

// The largest accepted sizes still answer: the statistic's distribution is symmetric about its mean.
void TestDistributions::wilcoxonLimitsStillAnswer()
{
    short flag = 0;
    const double n = WilcoxonSignRankMaxN;
    // At an attainable mean the lower tail is 1/2 + P(mean)/2, hence a little above one half. For
    // n = 4 the mean is 5, reached by two of 16 subsets, and the tail is 9/16. The strict bound
    // needs n(n + 1) divisible by 4: a mean between two integers would give exactly 1/2.
    const double mean = n * (n + 1) / 4;
    const double atMean = psignrank(mean, n, 1, 0, &flag);
    QCOMPARE(flag, short(0));
    QVERIFY(atMean > 0.5 && atMean < 0.51);
    const double m = 80;
    // Ties the 80 used here to the constant, so changing the limit fails this line first. The
    // count's mean is then m n / 2 = 3200.
    QCOMPARE(m * m, double(WilcoxonRankSumMaxProduct));
    const double atHalf = pwilcox(m * m / 2, m, m, 1, 0, &flag);
    QCOMPARE(flag, short(0));
    QVERIFY(atHalf > 0.5 && atHalf < 0.51);
}

QTEST_APPLESS_MAIN(TestDistributions)
#include "tst_distributions.moc"
