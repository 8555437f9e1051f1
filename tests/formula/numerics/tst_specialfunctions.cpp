/*
 * Checks the numerical routines behind factorials, error functions, log-gamma, the incomplete
 * gamma and beta functions and the normal distribution against known constants, the C++ runtime
 * and the library's own pgamma and pbeta. Many of these routines report trouble through a short
 * flag passed by address, and several answer MPLargeNumber when no usable value exists. The tests
 * therefore check value and flag together, setting the flag to 0 before the first call and again
 * between error cases. Table-driven tests take their rows from the matching _data slot, and the
 * others carry their inputs inline.
 */
#include "formula/numerics/Distributions.h"
#include "formula/numerics/SpecialFunctions.h"

#include <QtTest>

#include <cmath>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The bound scales with the expected value, so a relative of 0.0 or an expected 0 demands exact
// equality. A NaN value fails, because comparisons with NaN are false.
bool closeRelative(double value, double expected, double relative)
{
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row.
class TestSpecialFunctions : public QObject
{
    Q_OBJECT

private slots:
    void factorial_data();
    void factorial();
    void factorialTableGrowsOnDemand();
    void factorialErrors();
    void errorFunction_data();
    void errorFunction();
    void errorFunctionAgreesWithTheRuntime();
    void errorFunctionEdges();
    void logGamma();
    void incompleteGammaAgreesWithTheLibrary_data();
    void incompleteGammaAgreesWithTheLibrary();
    void incompleteGammaHalves();
    void incompleteGammaErrors();
    void incompleteGammaWithoutConvergence();
    void incompleteBetaFraction_data();
    void incompleteBetaFraction();
    void incompleteBetaFractionErrors();
    void normalQuantileAndDistribution();
};

void TestSpecialFunctions::factorial_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("relative");
    QTest::newRow("0!") << 0 << 1.0 << 0.0;
    QTest::newRow("1!") << 1 << 1.0 << 0.0;
    QTest::newRow("5!") << 5 << 120.0 << 0.0;
    QTest::newRow("20!") << 20 << 2432902008176640000.0 << 1e-15;
    QTest::newRow("32! from the table") << 32 << 2.631308369336935301672e35 << 1e-14;
    // The tolerance widens here because exponentiating a logarithm turns its absolute error into a
    // relative one. For 170! the logarithm is about 706.6, so an error of 1e-10 of that size
    // already costs about 7e-8 in the result.
    QTest::newRow("33! from ln Gamma") << 33 << 8.683317618811886495518e36 << 1e-8;
    QTest::newRow("170!") << 170 << 7.257415615307998967e306 << 1e-7;
}

void TestSpecialFunctions::factorial()
{
    QFETCH(int, n);
    QFETCH(double, expected);
    QFETCH(double, relative);
    short flag = 0;
    QVERIFY(closeRelative(factrl(short(n), &flag), expected, relative));
    QCOMPARE(flag, short(0));
}

// Products of the table are exact integers up to 22!, whatever order they are asked in.
void TestSpecialFunctions::factorialTableGrowsOnDemand()
{
    short flag = 0;
    // The sequence goes up, back down, one step past the earlier maximum, far beyond it, then back
    // to the first value, so a lookup must not depend on what was asked before.
    QCOMPARE(factrl(12, &flag), 479001600.0);
    QCOMPARE(factrl(7, &flag), 5040.0);
    QCOMPARE(factrl(13, &flag), 6227020800.0);
    QCOMPARE(factrl(22, &flag), 1124000727777607680000.0);
    QCOMPARE(factrl(12, &flag), 479001600.0);
    QCOMPARE(flag, short(0));
}

void TestSpecialFunctions::factorialErrors()
{
    short flag = 0;
    QCOMPARE(factrl(-1, &flag), 0.0);
    QCOMPARE(flag, short(1));
    // 171! does not fit in a double.
    flag = 0;
    QCOMPARE(factrl(171, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    // Without this reset the 1 left by the previous case would satisfy the next check by itself.
    flag = 0;
    QCOMPARE(factrl(32767, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
}

void TestSpecialFunctions::errorFunction_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("erfValue");
    QTest::addColumn<double>("erfcValue");
    QTest::newRow("0") << 0.0 << 0.0 << 1.0;
    QTest::newRow("1") << 1.0 << 0.842701 << 0.157299;
    QTest::newRow("-1") << -1.0 << -0.842701 << 1.842701;
    QTest::newRow("0.5 (series)") << 0.5 << 0.520500 << 0.479500;
    // The expected values are rounded to six decimals, which is why the test allows an absolute
    // 1e-6.
    QTest::newRow("2 (continued fraction)") << 2.0 << 0.995322 << 0.004678;
}

void TestSpecialFunctions::errorFunction()
{
    QFETCH(double, x);
    QFETCH(double, erfValue);
    QFETCH(double, erfcValue);
    short flag = 0;
    QVERIFY(std::fabs(erffNR(x, &flag) - erfValue) <= 1e-6);
    QVERIFY(std::fabs(erffcNR(x, &flag) - erfcValue) <= 1e-6);
    QCOMPARE(flag, short(0));
}

void TestSpecialFunctions::errorFunctionAgreesWithTheRuntime()
{
    short flag = 0;
    // The step is 1/16, exact in binary, so the loop lands on 0 and on both end points without
    // drift.
    for (double x = -5.0; x <= 5.0; x += 0.0625) {
        QVERIFY2(std::fabs(erffNR(x, &flag) - std::erf(x)) <= 2e-7, qPrintable(QString::number(x)));
        // erfc needs a relative bound: erfc(5) is about 1.5e-12, so an absolute 2e-7 would accept
        // even 0.
        QVERIFY2(closeRelative(erffcNR(x, &flag), std::erfc(x), 2e-6), qPrintable(QString::number(x)));
    }
    // Deep in the tail erfc keeps its relative accuracy.
    QVERIFY(closeRelative(erffcNR(10.0, &flag), std::erfc(10.0), 2e-6));
    QCOMPARE(flag, short(0));
}

void TestSpecialFunctions::errorFunctionEdges()
{
    short flag = 0;
    QCOMPARE(erffNR(Inf, &flag), 1.0);
    QCOMPARE(erffNR(-Inf, &flag), -1.0);
    QCOMPARE(erffcNR(Inf, &flag), 0.0);
    QCOMPARE(erffcNR(-Inf, &flag), 2.0);
    // The square of 1e300 overflows a double, yet the answer must still be 1 with no error raised.
    QCOMPARE(erffNR(1e300, &flag), 1.0);
    QCOMPARE(flag, short(0));
    QCOMPARE(erffNR(NaN, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    flag = 0;
    QCOMPARE(erffcNR(NaN, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
}

void TestSpecialFunctions::logGamma()
{
    QVERIFY(std::fabs(gammln(0.5) - 0.572364942924743) <= 1e-10);
    for (double x : {0.1, 1.0, 2.0, 3.7, 10.0, 100.0, 1e5}) {
        const double expected = std::lgamma(x);
        // ln Gamma is 0 at 1 and 2, where a purely relative bound would demand an exact hit. The
        // max gives an absolute 1e-9 there and a relative one for large results, about 1e-3 at x =
        // 1e5.
        QVERIFY2(std::fabs(gammln(x) - expected) <= 1e-9 * std::max(1.0, std::fabs(expected)),
                 qPrintable(QString::number(x)));
    }
    QCOMPARE(gammln(0.0), MPLargeNumber);
    // Gamma itself is finite at -2.5, so the refusal covers negative arguments and not just the
    // poles. gammln has no flag, which leaves the returned value as the only signal.
    QCOMPARE(gammln(-2.5), MPLargeNumber);
    QCOMPARE(gammln(NaN), MPLargeNumber);
}

void TestSpecialFunctions::incompleteGammaAgreesWithTheLibrary_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("x");
    // The rows lie on both sides of x = a + 1, around which the series and the continued fraction
    // trade places as the faster method.
    QTest::newRow("a 0.5, x 0.1") << 0.5 << 0.1;
    QTest::newRow("a 1, x 1") << 1.0 << 1.0;
    QTest::newRow("a 3, x 3") << 3.0 << 3.0;
    QTest::newRow("a 3, x 4.5 (continued fraction)") << 3.0 << 4.5;
    QTest::newRow("a 10, x 25") << 10.0 << 25.0;
    QTest::newRow("a 10, x 2") << 10.0 << 2.0;
}

void TestSpecialFunctions::incompleteGammaAgreesWithTheLibrary()
{
    QFETCH(double, a);
    QFETCH(double, x);
    short flag = 0;
    // pgamma takes x before the shape, the reverse of gammpNR and gammqNR. The 1 and 0 ask for the
    // lower tail, not its logarithm.
    const double expected = pgamma(x, a, 1.0, 1, 0, &flag);
    const double p = gammpNR(a, x, &flag);
    const double q = gammqNR(a, x, &flag);
    QCOMPARE(flag, short(0));
    QVERIFY2(std::fabs(p - expected) <= 1e-6, qPrintable(QString::number(p, 'g', 12)));
    // Only p is compared with the library; this sum carries the check over to q, and far more
    // tightly than the 1e-6 allowed for p.
    QVERIFY(std::fabs(p + q - 1.0) <= 1e-12);
}

void TestSpecialFunctions::incompleteGammaHalves()
{
    short flag = 0;
    double value = 0.0;
    double gln = 0.0;
    // For a = 2 there are closed forms: P = 1 - (1 + x)e^-x, about 0.2642 at x = 1, and Q = (1 +
    // x)e^-x, about 0.0916 at x = 4. gln receives ln Gamma(2), which is 0.
    gserNR(&value, 2.0, 1.0, &gln, &flag);
    QVERIFY(std::fabs(value - (1.0 - 2.0 * std::exp(-1.0))) <= 1e-6);
    QVERIFY(std::fabs(gln - 0.0) <= 1e-10);
    gcfNR(&value, 2.0, 4.0, &gln, &flag);
    QVERIFY(std::fabs(value - 5.0 * std::exp(-4.0)) <= 1e-6);
    // value still holds about 0.0916 from the fraction, so reading 0 shows that the call stores a
    // result for x = 0 as well.
    gserNR(&value, 2.0, 0.0, &gln, &flag);
    QCOMPARE(value, 0.0);
    QCOMPARE(flag, short(0));
}

void TestSpecialFunctions::incompleteGammaErrors()
{
    short flag = 0;
    QCOMPARE(gammpNR(0.0, 1.0, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    flag = 0;
    QCOMPARE(gammqNR(-1.0, 1.0, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    // A negative x is reported and answers P = 0.
    flag = 0;
    QCOMPARE(gammpNR(2.0, -1.0, &flag), 0.0);
    QCOMPARE(flag, short(1));
    flag = 0;
    QCOMPARE(gammqNR(2.0, -1.0, &flag), 1.0);
    QCOMPARE(flag, short(1));
    flag = 0;
    QCOMPARE(gammpNR(2.0, NaN, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    // Overflow inside the continued fraction.
    flag = 0;
    QCOMPARE(gammpNR(1e300, 1e300, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
    flag = 0;
    double value = 0.0;
    double gln = 0.0;
    gcfNR(&value, 0.0, 2.0, &gln, &flag);
    QCOMPARE(value, MPLargeNumber);
    QCOMPARE(flag, short(1));
}

// Near a large a both halves need far more than 100 terms.
void TestSpecialFunctions::incompleteGammaWithoutConvergence()
{
    short flag = 0;
    // 9990 lies below a + 1 = 10001 and 10002 above it, so the two calls strain the series and the
    // fraction in turn. Just the flag is checked, since an unconverged value has no fixed
    // expectation.
    gammpNR(1e4, 9990.0, &flag);
    QCOMPARE(flag, short(1));
    flag = 0;
    gammqNR(1e4, 10002.0, &flag);
    QCOMPARE(flag, short(1));
}

void TestSpecialFunctions::incompleteBetaFraction_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("x");
    QTest::newRow("2, 3 at 0.2") << 2.0 << 3.0 << 0.2;
    QTest::newRow("0.5, 0.5 at 0.3") << 0.5 << 0.5 << 0.3;
    QTest::newRow("5, 10 at 0.25") << 5.0 << 10.0 << 0.25;
    QTest::newRow("20, 30 at 0.35") << 20.0 << 30.0 << 0.35;
}

// I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) times the fraction, below the mean.
void TestSpecialFunctions::incompleteBetaFraction()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, x);
    short flag = 0;
    // Summing logarithms avoids large intermediate gammas. For a = 2, b = 3, x = 0.2 the front is
    // 12 * 0.04 * 0.512 = 0.24576; halved by a and multiplied by a fraction of about 1.4714 it
    // gives 0.1808.
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(1.0 - x));
    const double incomplete = front * betacf(a, b, x, &flag) / a;
    QCOMPARE(flag, short(0));
    const double expected = pbeta(x, a, b, 1, 0, &flag);
    QVERIFY2(std::fabs(incomplete - expected) <= 1e-6, qPrintable(QString::number(incomplete, 'g', 12)));
}

void TestSpecialFunctions::incompleteBetaFractionErrors()
{
    // Huge shapes at the mean need far more than 100 rounds.
    short flag = 0;
    const double h = betacf(1e6, 1e6, 0.5, &flag);
    QCOMPARE(flag, short(1));
    // Running out of rounds still yields a finite estimate beside the raised flag, unlike the NaN
    // case below, which answers MPLargeNumber.
    QVERIFY(std::isfinite(h));
    flag = 0;
    QCOMPARE(betacf(NaN, 2.0, 0.5, &flag), MPLargeNumber);
    QCOMPARE(flag, short(1));
}

void TestSpecialFunctions::normalQuantileAndDistribution()
{
    // norm maps a probability to its quantile and inorm maps a quantile back to its probability.
    QVERIFY(std::fabs(norm(0.975) - 1.959964) <= 1e-6);
    QVERIFY(std::fabs(inorm(1.959964) - 0.975) <= 1e-6);
    QCOMPARE(inorm(0.0), 0.5);
    QCOMPARE(norm(0.0), -MPLargeNumber);
    QCOMPARE(norm(1.0), MPLargeNumber);
    QCOMPARE(norm(1.2), MPLargeNumber);
    // A negative probability answers the positive limit, whereas exactly 0 answers the negative
    // one; callers cannot read the sign as the side on which the input left the range.
    QCOMPARE(norm(-0.1), MPLargeNumber);
    // Symmetry of the quantile.
    QVERIFY(std::fabs(norm(0.1) + norm(0.9)) <= 1e-12);
}

// The tests run without an application object, so slots added here cannot rely on an event loop.
// The moc output is included below because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestSpecialFunctions)
#include "tst_specialfunctions.moc"
