/*
 * Checks the Dunnett probabilities and quantiles, and the AS251 routines exposed beside them,
 * against numerical integrations written separately here, published critical values and limiting
 * cases. The helpers rest on one idea: given a shared normal variate Y the comparisons are
 * independent, so their joint probability is a one-dimensional integral over Y of a product.
 * Finite degrees of freedom add an outer average over the scale s. PDunnett and QDunnett count
 * groups including the control, whereas the design forms and AS251 count comparisons, one fewer. A
 * failing public call returns 0 and puts a code in its error argument, and a successful one leaves
 * that argument alone.
 */
#include "formula/numerics/Distributions.h"
#include "formula/numerics/Dunnett.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// Variates built on a shared Y have correlation lambda_i lambda_j, so sqrt(1/2) for all of them
// gives the correlation 1/2 of comparisons between groups of equal size.
const double Lambda = std::sqrt(0.5);

// Standard normal distribution function by way of std::erfc, so that the expected values do not
// lean on the code under test. In the left tail erfc keeps its relative accuracy, where 1 + erf
// would cancel.
double phi(double x)
{
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// P(all X_i <= b_i) (or within [a_i, b_i]) for X_i = lambda_i Y + sqrt(1 - lambda_i^2) E_i,
// Y and E_i independent standard normals: Simpson's rule over Y on [-9, 9].
double conditionalIntegral(const std::vector<double> &lower, const std::vector<double> &upper,
                           const std::vector<double> &lambda, const std::vector<int> &kind)
{
    // Simpson's rule needs an even number of intervals. Cutting off at 9 costs next to nothing,
    // since the normal mass beyond it is about 1e-19 on either side.
    const int intervals = 1200;
    const double from = -9.0;
    const double h = 18.0 / intervals;
    double sum = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double y = from + i * h;
        // Starts from the density of Y and multiplies in one conditional probability per variate,
        // which is allowed because the E_i are independent once Y is fixed.
        double product = std::exp(-0.5 * y * y) / std::sqrt(2.0 * M_PI);
        for (size_t j = 0; j < lambda.size(); ++j) {
            // Every |lambda| must be below 1, or this divisor is 0.
            const double den = std::sqrt(1.0 - lambda[j] * lambda[j]);
            // X_j <= b means E_j <= (b - lambda_j y) / den. A missing upper limit contributes 1
            // and a missing lower limit 0, so the unused array entry is never read.
            const double below = kind[j] == AS251::LowerLimitOnly ? 1.0 : phi((upper[j] - lambda[j] * y) / den);
            const double above = kind[j] == AS251::UpperLimitOnly ? 0.0 : phi((lower[j] - lambda[j] * y) / den);
            product *= below - above;
        }
        // Weights 1, 4, 2, 4, ..., 4, 1, with the common factor h/3 applied at the end.
        sum += (i == 0 || i == intervals ? 1.0 : (i % 2 ? 4.0 : 2.0)) * product;
    }
    return sum * h / 3.0;
}

// Dunnett's probability for m comparisons with infinite degrees of freedom: with lambda^2 = 1/2
// every comparison has the same conditional probability given Y.
double normalDunnett(double t, int m, bool twoSided)
{
    const int intervals = 600;
    const double from = -9.0;
    const double h = 18.0 / intervals;
    // With lambda = sqrt(1/2) the conditional bound (t - lambda y) / sqrt(1 - lambda^2) simplifies
    // to sqrt(2) t - y. As it is the same for all m comparisons, a power replaces the product.
    const double r = std::sqrt(2.0);
    double sum = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double y = from + i * h;
        const double conditional = phi(r * t - y) - (twoSided ? phi(-r * t - y) : 0.0);
        const double value = std::exp(-0.5 * y * y) / std::sqrt(2.0 * M_PI) * std::pow(conditional, m);
        sum += (i == 0 || i == intervals ? 1.0 : (i % 2 ? 4.0 : 2.0)) * value;
    }
    return sum * h / 3.0;
}

// With nu degrees of freedom: the normal probability at t s averaged over s = sqrt(chi2_nu / nu),
// by the midpoint rule in the probability u of chi2_nu (s = its quantile), which has no
// singular weight to integrate.
double studentDunnett(double t, int m, double nu, bool twoSided)
{
    // Midpoints keep u away from 0 and 1, where the quantile is 0 or infinite: the first u is
    // 1/6000. Each point costs a whole normalDunnett integral, so raising this number slows the
    // tests in proportion.
    const int points = 3000;
    double sum = 0.0;
    for (int i = 0; i < points; ++i) {
        short flag = 0;
        const double u = (i + 0.5) / points;
        const double s = std::sqrt(qchisq(u, nu, 1, 0, &flag) / nu);
        // T = X / s with s independent of X, so T <= t is the same event as X <= t s.
        sum += normalDunnett(t * s, m, twoSided);
    }
    return sum / points;
}

// A two-sided or one-sided design probability with nu degrees of freedom (0:
// infinite): the normal form at t s averaged over s as studentDunnett does.
double designIntegral(double t, const std::vector<double> &lambda, double nu, bool twoSided)
{
    // One kind serves every comparison. In the one-sided case conditionalIntegral ignores the
    // lower bounds that the lambda below still fills in.
    const std::vector<int> kind(lambda.size(), twoSided ? AS251::BothLimits : AS251::UpperLimitOnly);
    const auto normal = [&](double bound) {
        const std::vector<double> lower(lambda.size(), -bound);
        const std::vector<double> upper(lambda.size(), bound);
        return conditionalIntegral(lower, upper, lambda, kind);
    };
    // Zero degrees of freedom stands for infinitely many, where s is 1 and no averaging is needed.
    if (nu <= 0.0)
        return normal(t);
    const int points = 2000;
    double sum = 0.0;
    for (int i = 0; i < points; ++i) {
        short flag = 0;
        sum += normal(t * std::sqrt(qchisq((i + 0.5) / points, nu, 1, 0, &flag) / nu));
    }
    return sum / points;
}

} // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name without the
// ending. The remaining slots run once.
class TestDunnett : public QObject
{
    Q_OBJECT

private slots:
    void twoGroupsAreStudentT_data();
    void twoGroupsAreStudentT();
    void agreesWithIndependentIntegration_data();
    void agreesWithIndependentIntegration();
    void interpolatesBeyond500DegreesOfFreedom();
    void publishedCriticalValues_data();
    void publishedCriticalValues();
    void quantileLiesBetweenUnadjustedAndBonferroni_data();
    void quantileLiesBetweenUnadjustedAndBonferroni();
    void quantileRoundTrip_data();
    void quantileRoundTrip();
    void edgeArguments();
    void errorCodes_data();
    void errorCodes();
    void errorCodeIsLeftAloneOnSuccess();
    void studentHalvingLimitIsNotReported();
    void productCorrelationAgreesWithIndependentIntegration();
    void independentVariatesMultiply();
    void algorithmFaults_data();
    void algorithmFaults();
    void designFormAgreesWithIndependentIntegration_data();
    void designFormAgreesWithIndependentIntegration();
    void designFormRefusals_data();
    void designFormRefusals();
    void codyNormalDistribution();
    void beasleySpringerQuantile();
};

void TestDunnett::twoGroupsAreStudentT_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("twoSided");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("tolerance");
    // A single comparison is plain Student t, so the two-sided 95% bound is the 0.975 point of t
    // and the one-sided bound the 0.95 point.
    QTest::newRow("two-sided, 10 df") << 2.228139 << 10.0 << 1 << 0.95 << 1e-6;
    QTest::newRow("one-sided, 10 df") << 1.812461 << 10.0 << 0 << 0.95 << 1e-6;
    QTest::newRow("two-sided, infinite df") << 1.959964 << 0.0 << 1 << 0.95 << 1e-6;
}

void TestDunnett::twoGroupsAreStudentT()
{
    QFETCH(double, t);
    QFETCH(double, nu);
    QFETCH(int, twoSided);
    QFETCH(double, p);
    QFETCH(double, tolerance);
    int err = 0;
    // The 2 counts the control, so this is one comparison. Passing 0 as accuracy asks for the
    // default.
    QVERIFY(std::fabs(PDunnett(t, 2, nu, twoSided, 0, &err) - p) <= tolerance);
    QVERIFY(std::fabs(QDunnett(p, 2, nu, twoSided, 0, &err) - t) <= tolerance);
    QCOMPARE(err, 0);
    // The example values.
    QVERIFY(std::fabs(PDunnett(2.228, 2, 10, 1, 0, &err) - 0.95) <= 1e-4);
    QVERIFY(std::fabs(QDunnett(0.95, 2, 10, 1, 0, &err) - 2.228) <= 1e-3);
}

void TestDunnett::agreesWithIndependentIntegration_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("twoSided");
    QTest::newRow("normal, 5 groups, two-sided") << 2.5 << 5 << 0.0 << 1;
    QTest::newRow("normal, 3 groups, one-sided") << 2.0 << 3 << 0.0 << 0;
    // A one-sided bound may be negative and still have a positive probability. A two-sided one may
    // not, as edgeArguments shows.
    QTest::newRow("normal, 50 groups, one-sided below 0") << -0.5 << 50 << 0.0 << 0;
    QTest::newRow("20 df, 5 groups, two-sided") << 2.5 << 5 << 20.0 << 1;
    QTest::newRow("10 df, 4 groups, one-sided") << 2.2 << 4 << 10.0 << 0;
    QTest::newRow("1 df, 4 groups, two-sided") << 2.0 << 4 << 1.0 << 1;
    QTest::newRow("3 df, 10 groups, one-sided") << 4.0 << 10 << 3.0 << 0;
    QTest::newRow("30 df, 50 groups, two-sided") << 3.5 << 50 << 30.0 << 1;
    // 500 is the last value before the interpolation that interpolatesBeyond500DegreesOfFreedom
    // looks at.
    QTest::newRow("500 df, 7 groups, two-sided") << 2.6 << 7 << 500.0 << 1;
}

void TestDunnett::agreesWithIndependentIntegration()
{
    QFETCH(double, t);
    QFETCH(int, k);
    QFETCH(double, nu);
    QFETCH(int, twoSided);
    int err = 0;
    const double p = PDunnett(t, k, nu, twoSided, 0, &err);
    QCOMPARE(err, 0);
    // The helpers take the number of comparisons, hence k - 1: five groups mean m = 4.
    const double expected = nu > 0 ? studentDunnett(t, k - 1, nu, twoSided) : normalDunnett(t, k - 1, twoSided);
    // The default accuracy is 1e-5.
    QVERIFY2(std::fabs(p - expected) <= 1e-5,
             qPrintable(QString("%1 against %2").arg(p, 0, 'g', 10).arg(expected, 0, 'g', 10)));
}

void TestDunnett::interpolatesBeyond500DegreesOfFreedom()
{
    int err = 0;
    const double at600 = PDunnett(2.5, 5, 600, 1, 0, &err);
    const double at500 = PDunnett(2.5, 5, 500, 1, 0, &err);
    const double normal = PDunnett(2.5, 5, 0, 1, 0, &err);
    QCOMPARE(err, 0);
    // For this bound more degrees of freedom mean lighter tails and a higher probability, so an
    // interpolated value has to fall strictly between the value at 500 and the normal limit. The
    // next check then measures how close it comes.
    QVERIFY(at500 < at600 && at600 < normal);
    QVERIFY2(std::fabs(at600 - studentDunnett(2.5, 4, 600, true)) <= 1e-5, qPrintable(QString::number(at600, 'g', 10)));
}

void TestDunnett::publishedCriticalValues_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<int>("comparisons");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("twoSided");
    QTest::addColumn<double>("tabled");
    // Dunnett's tables of critical values, given to two decimals.
    QTest::newRow("5% two-sided, 2 vs control, 10 df") << 0.95 << 2 << 10.0 << 1 << 2.57;
    QTest::newRow("5% two-sided, 3 vs control, 10 df") << 0.95 << 3 << 10.0 << 1 << 2.76;
    QTest::newRow("5% two-sided, 5 vs control, 10 df") << 0.95 << 5 << 10.0 << 1 << 2.99;
    QTest::newRow("5% two-sided, 9 vs control, 10 df") << 0.95 << 9 << 10.0 << 1 << 3.24;
    QTest::newRow("5% two-sided, 4 vs control, 20 df") << 0.95 << 4 << 20.0 << 1 << 2.65;
    QTest::newRow("5% two-sided, 6 vs control, 5 df") << 0.95 << 6 << 5.0 << 1 << 3.73;
    // Zero degrees of freedom again means infinitely many. The tables print that row as infinity.
    QTest::newRow("5% two-sided, 2 vs control, infinite df") << 0.95 << 2 << 0.0 << 1 << 2.21;
    QTest::newRow("5% two-sided, 9 vs control, infinite df") << 0.95 << 9 << 0.0 << 1 << 2.69;
    QTest::newRow("1% two-sided, 3 vs control, 10 df") << 0.99 << 3 << 10.0 << 1 << 3.74;
    QTest::newRow("1% two-sided, 5 vs control, infinite df") << 0.99 << 5 << 0.0 << 1 << 3.06;
    QTest::newRow("5% one-sided, 2 vs control, 10 df") << 0.95 << 2 << 10.0 << 0 << 2.15;
    QTest::newRow("5% one-sided, 9 vs control, 10 df") << 0.95 << 9 << 10.0 << 0 << 2.81;
    QTest::newRow("5% one-sided, 4 vs control, 60 df") << 0.95 << 4 << 60.0 << 0 << 2.21;
    QTest::newRow("5% one-sided, 4 vs control, infinite df") << 0.95 << 4 << 0.0 << 0 << 2.16;
}

void TestDunnett::publishedCriticalValues()
{
    QFETCH(double, p);
    QFETCH(int, comparisons);
    QFETCH(double, nu);
    QFETCH(int, twoSided);
    QFETCH(double, tabled);
    int err = 0;
    // The tables count treatments compared with the control, while QDunnett counts groups, so the
    // control is added.
    const double q = QDunnett(p, comparisons + 1, nu, twoSided, 0, &err);
    QCOMPARE(err, 0);
    // Half a unit of the second decimal is 0.005. The extra 0.0001 leaves room for the error of
    // the computed quantile next to a rounding boundary.
    QVERIFY2(std::fabs(q - tabled) <= 0.0051, qPrintable(QString::number(q, 'g', 8)));
}

void TestDunnett::quantileLiesBetweenUnadjustedAndBonferroni_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("nu");
    QTest::newRow("3 groups, 5 df") << 3 << 5.0;
    QTest::newRow("10 groups, 30 df") << 10 << 30.0;
    QTest::newRow("50 groups, 12 df") << 50 << 12.0;
    // 1000 degrees of freedom takes the quantile search through the interpolated range.
    QTest::newRow("20 groups, 1000 df") << 20 << 1000.0;
}

void TestDunnett::quantileLiesBetweenUnadjustedAndBonferroni()
{
    QFETCH(int, k);
    QFETCH(double, nu);
    short flag = 0;
    int err = 0;
    const double q = QDunnett(0.95, k, nu, 1, 0, &err);
    QCOMPARE(err, 0);
    // Several comparisons need a wider bound than one, so the single-comparison t point lies below
    // q. Bonferroni shares the 0.025 of one tail among k - 1 comparisons and ignores their
    // correlation, so it lies above: for k = 3 it uses p = 0.9875.
    QVERIFY(q > qt(0.975, nu, 1, 0, &flag));
    QVERIFY(q < qt(1.0 - 0.025 / (k - 1), nu, 1, 0, &flag));
}

void TestDunnett::quantileRoundTrip_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("twoSided");
    QTest::newRow("90%, 4 groups, 8 df, two-sided") << 0.90 << 4 << 8.0 << 1;
    QTest::newRow("99%, 12 groups, 40 df, two-sided") << 0.99 << 12 << 40.0 << 1;
    QTest::newRow("95%, 6 groups, infinite df, one-sided") << 0.95 << 6 << 0.0 << 0;
    QTest::newRow("50%, 30 groups, 3 df, one-sided") << 0.50 << 30 << 3.0 << 0;
    // A quantile at 2000 degrees of freedom rests on interpolated probabilities, so the round trip
    // covers that branch as well.
    QTest::newRow("95%, 50 groups, 2000 df, two-sided") << 0.95 << 50 << 2000.0 << 1;
}

void TestDunnett::quantileRoundTrip()
{
    QFETCH(double, p);
    QFETCH(int, k);
    QFETCH(double, nu);
    QFETCH(int, twoSided);
    int err = 0;
    const double q = QDunnett(p, k, nu, twoSided, 0, &err);
    QCOMPARE(err, 0);
    // Twice the default accuracy of 1e-5, because the root carries an error of its own and the
    // probability computed from it adds another.
    QVERIFY2(std::fabs(PDunnett(q, k, nu, twoSided, 0, &err) - p) <= 2e-5, qPrintable(QString::number(q)));
    QCOMPARE(err, 0);
}

void TestDunnett::edgeArguments()
{
    int err = 0;
    // Two-sided, the event is |T| <= t, which has probability 0 for t = 0 and for any negative t.
    // These are answers and not errors, so err stays 0.
    QCOMPARE(PDunnett(0.0, 5, 10, 1, 0, &err), 0.0);
    QCOMPARE(PDunnett(-1.0, 5, 10, 1, 0, &err), 0.0);
    QCOMPARE(PDunnett(Inf, 5, 10, 1, 0, &err), 1.0);
    QCOMPARE(PDunnett(-Inf, 5, 10, 0, 0, &err), 0.0);
    QCOMPARE(err, 0);
    // A one-sided bound at 0 is an orthant probability: 1/(m + 1) for correlation 1/2.
    QVERIFY(std::fabs(PDunnett(0.0, 5, 0, 0, 0, &err) - 0.2) <= 1e-5);
    // Infinite degrees of freedom may also be given as infinity.
    QCOMPARE(PDunnett(2.0, 6, Inf, 1, 0, &err), PDunnett(2.0, 6, 0, 1, 0, &err));
    // At p = 1 the single comparison's bound is infinite, at two-sided p = 0 it is 0.
    QCOMPARE(QDunnett(1.0, 2, 10, 1, 0, &err), MPLargeNumber);
    // The end points are answered for two groups. With five groups the same p = 1 and p = 0 are
    // refused with a code, as errorCodes shows.
    QCOMPARE(QDunnett(0.0, 2, 10, 1, 0, &err), 0.0);
    QCOMPARE(err, 0);
}

void TestDunnett::errorCodes_data()
{
    // quantile selects QDunnett or PDunnett, and x is then a probability or a bound. k is a double
    // so that rows can hold infinity and NaN.
    QTest::addColumn<bool>("quantile");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("code");

    QTest::newRow("P: 51 groups") << false << 2.0 << 51.0 << 10.0 << int(DunnettTooManyGroups);
    QTest::newRow("Q: 51 groups") << true << 0.95 << 51.0 << 10.0 << int(DunnettTooManyGroups);
    QTest::newRow("P: infinitely many groups") << false << 2.0 << Inf << 10.0 << int(DunnettTooManyGroups);
    // Too few groups share the code for too many, so a caller cannot tell the two apart by the
    // code alone.
    QTest::newRow("P: one group, nothing to compare") << false << 2.0 << 1.0 << 10.0 << int(DunnettTooManyGroups);
    QTest::newRow("P: t not a number") << false << NaN << 5.0 << 10.0 << int(DunnettBadArgument);
    QTest::newRow("P: groups not a number") << false << 2.0 << NaN << 10.0 << int(DunnettBadArgument);
    QTest::newRow("Q: df not a number") << true << 0.95 << 5.0 << NaN << int(DunnettBadArgument);
    // Degrees of freedom of 0 mean infinitely many and 1 is accepted, but a value between them is
    // refused.
    QTest::newRow("P: half a degree of freedom") << false << 2.0 << 5.0 << 0.5 << int(DunnettBadArgument);
    QTest::newRow("Q: half a degree of freedom") << true << 0.95 << 5.0 << 0.5 << int(DunnettBadArgument);
    QTest::newRow("Q: p = 0") << true << 0.0 << 5.0 << 10.0 << int(DunnettProbabilityNotPositive);
    QTest::newRow("Q: p below 0") << true << -0.1 << 5.0 << 10.0 << int(DunnettProbabilityNotPositive);
    // Both bounds are the Student quantile of 1, so they cannot bracket the root.
    QTest::newRow("Q: p = 1") << true << 1.0 << 5.0 << 10.0 << int(DunnettBoundsCrossed);
    QTest::newRow("Q: p = 1, infinite df") << true << 1.0 << 5.0 << 0.0 << int(DunnettBoundsCrossed);
    // With two groups there is no bracketing search, so a p of 1 or more meets a different check
    // and a different code than in the rows above.
    QTest::newRow("Q: p above 1, single comparison") << true << 1.5 << 2.0 << 10.0
                                                     << int(DunnettProbabilityNotBelowOne);
}

void TestDunnett::errorCodes()
{
    QFETCH(bool, quantile);
    QFETCH(double, x);
    QFETCH(double, k);
    QFETCH(double, nu);
    QFETCH(int, code);
    int err = 0;
    const double result = quantile ? QDunnett(x, k, nu, 1, 0, &err) : PDunnett(x, k, nu, 1, 0, &err);
    QCOMPARE(err, code);
    // 0 is also a legitimate probability, for example two-sided at t = 0, so a caller must look at
    // the error code and not at the value.
    QCOMPARE(result, 0.0);
}

void TestDunnett::errorCodeIsLeftAloneOnSuccess()
{
    // 123 stands for something left by an earlier call. It is still there after two successes.
    int err = 123;
    QVERIFY(PDunnett(2.5, 5, 20, 1, 0, &err) > 0.9);
    QVERIFY(QDunnett(0.95, 5, 20, 1, 0, &err) > 2.0);
    QCOMPARE(err, 123);
    // A fault of the algorithm does not overwrite an earlier code.
    QCOMPARE(PDunnett(2.0, 60, 20, 1, 0, &err), 0.0);
    // The refusal of 60 groups has replaced the 123.
    QCOMPARE(err, DunnettTooManyGroups);
}

// The Student form reaches its halving limit for one-sided bounds at 1 df, with the
// probability still within the accuracy; PDunnett does not report it.
void TestDunnett::studentHalvingLimitIsNotReported()
{
    // Both variates have an upper limit alone, so these zeros are fillers that give the lower
    // array its length.
    const double lower[2] = {0.0, 0.0};
    const double upper[2] = {0.5, 0.5};
    const double lambda[2] = {Lambda, Lambda};
    const int kind[2] = {AS251::UpperLimitOnly, AS251::UpperLimitOnly};
    // The accuracy has to equal PDunnett's default of 1e-5, or the two results compared below
    // would come from different subdivisions.
    const AS251::Probability direct = AS251::studentProbability(1.0, 2, lower, upper, lambda, kind, 1e-5);
    QCOMPARE(direct.fault, int(DunnettStudentHalvingTooDeep));
    int err = 0;
    // Three groups correspond to the two variates above, with 1 degree of freedom and a one-sided
    // bound. The value must come through unchanged even though the direct call reports a fault.
    const double p = PDunnett(0.5, 3, 1.0, 0, 0, &err);
    QCOMPARE(err, 0);
    QCOMPARE(p, direct.value);
    QVERIFY(std::fabs(p - studentDunnett(0.5, 2, 1.0, false)) <= 1e-5);
}

// Unequal, signed coefficients and mixed limit kinds.
void TestDunnett::productCorrelationAgreesWithIndependentIntegration()
{
    // Entries a kind does not use are fillers. The second variate has just a lower limit, so its
    // upper entry of 0.0 lying below 0.3 must not count as an empty interval.
    const std::vector<double> lower = {-1.0, 0.3, -0.5, -2.0};
    const std::vector<double> upper = {1.5, 0.0, 2.0, 1.0};
    // The correlations are the pairwise products, so the negative coefficient gives mixed signs:
    // -0.18 between the first two variates and 0.48 between the first and third.
    const std::vector<double> lambda = {0.6, -0.3, 0.8, 0.45};
    const std::vector<int> kind = {AS251::BothLimits, AS251::LowerLimitOnly, AS251::UpperLimitOnly,
                                   AS251::UpperLimitOnly};
    const double expected = conditionalIntegral(lower, upper, lambda, kind);
    const AS251::Probability p =
        AS251::normalProbability(4, lower.data(), upper.data(), lambda.data(), kind.data(), 1e-6);
    QCOMPARE(p.fault, 0);
    QVERIFY2(std::fabs(p.value - expected) <= 1e-6, qPrintable(QString::number(p.value, 'g', 10)));

    // One-sided limits of one kind and sign: the integrand's limit is taken out.
    const std::vector<double> lowerOnly = {-0.2, 0.4, 1.0};
    // The upper entries sit below two of the lower ones, which again shows that they are ignored
    // for this kind.
    const std::vector<double> unused = {0.0, 0.0, 0.0};
    const std::vector<double> lambdas = {0.5, 0.7, 0.2};
    const std::vector<int> kinds(3, AS251::LowerLimitOnly);
    const double expectedOneSided = conditionalIntegral(lowerOnly, unused, lambdas, kinds);
    const AS251::Probability q =
        AS251::normalProbability(3, lowerOnly.data(), unused.data(), lambdas.data(), kinds.data(), 1e-6);
    QCOMPARE(q.fault, 0);
    QVERIFY(std::fabs(q.value - expectedOneSided) <= 1e-6);
}

void TestDunnett::independentVariatesMultiply()
{
    const double lower[3] = {-1.0, -2.0, 0.0};
    const double upper[3] = {1.0, 2.0, 0.5};
    // Zero coefficients remove the shared variate, so the joint probability is the plain product
    // of three interval probabilities.
    const double lambda[3] = {0.0, 0.0, 0.0};
    const int kind[3] = {AS251::BothLimits, AS251::BothLimits, AS251::UpperLimitOnly};
    const AS251::Probability p = AS251::normalProbability(3, lower, upper, lambda, kind, 1e-5);
    QCOMPARE(p.fault, 0);
    // About 0.6827 * 0.9545 * 0.6915 = 0.4506. The last factor is phi(0.5) alone, because that
    // variate has no lower limit.
    const double expected = (2 * phi(1.0) - 1) * (2 * phi(2.0) - 1) * phi(0.5);
    // Far tighter than the requested 1e-5, so this case has to be computed as a product and not by
    // quadrature to the requested accuracy.
    QVERIFY(std::fabs(p.value - expected) <= 1e-12);

    // A product at or below 1e-10 counts as 0, though each factor (about 1.9e-8) is above it.
    const double far[2] = {5.5, 5.5};
    const double farUpper[2] = {0.0, 0.0};
    const int lowerKind[2] = {AS251::LowerLimitOnly, AS251::LowerLimitOnly};
    // The product is about 3.6e-16, well under the threshold. The comparison with 0.0 leaves no
    // room for a small remainder.
    QCOMPARE(AS251::normalProbability(2, far, farUpper, lambda, lowerKind, 1e-5).value, 0.0);
}

void TestDunnett::algorithmFaults_data()
{
    // Every row describes n identical variates, so one value per column is enough. kind is a plain
    // int to let a row pass a number that is no valid kind.
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("eps");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("fault");

    QTest::newRow("no variates") << 0 << Lambda << 2 << -1.0 << 1.0 << 1e-5 << 0.0 << int(DunnettTooManyGroups);
    QTest::newRow("51 variates") << 51 << Lambda << 2 << -1.0 << 1.0 << 1e-5 << 0.0 << int(DunnettTooManyGroups);
    // A coefficient of 1 leaves no independent part: sqrt(1 - lambda^2) is 0 and the conditional
    // bounds could not be formed.
    QTest::newRow("correlation 1") << 3 << 1.0 << 2 << -1.0 << 1.0 << 1e-5 << 0.0 << int(DunnettBadCorrelation);
    QTest::newRow("correlation not a number") << 3 << NaN << 2 << -1.0 << 1.0 << 1e-5 << 0.0
                                              << int(DunnettBadCorrelation);
    QTest::newRow("limit kind 3") << 3 << Lambda << 3 << -1.0 << 1.0 << 1e-5 << 0.0 << int(DunnettBadLimitKind);
    // Equal limits already count as empty. The upper limit has to be strictly greater.
    QTest::newRow("empty interval") << 3 << Lambda << 2 << 1.0 << 1.0 << 1e-5 << 0.0 << int(DunnettBadLimits);
    QTest::newRow("limit not a number") << 3 << Lambda << 1 << 0.0 << NaN << 1e-5 << 0.0 << int(DunnettBadLimits);
    // The Student form asks its inner normal integrals for half its accuracy.
    QTest::newRow("accuracy 40") << 3 << Lambda << 2 << -1.0 << 1.0 << 40.0 << 0.0 << int(DunnettBadArgument);
    // The arguments are valid here, but a starting step of 1e-6 cannot cross the range of
    // integration within the allowed evaluations.
    QTest::newRow("tiny steps use up 800 evaluations") << 5 << 0.7 << 2 << -2.0 << 2.0 << 1e-5 << 1e-6
                                                       << int(DunnettTooManyEvaluations);
    // The step is ordinary in this row. It is the error bound that cannot be brought down to the
    // requested 1e-10.
    QTest::newRow("accuracy beyond reach") << 5 << Lambda << 2 << -2.0 << 2.0 << 1e-10 << 0.0
                                           << int(DunnettBoundTooLarge);
    // A correlation a hair below 1 makes the integrand a step no halving resolves.
    QTest::newRow("step in the integrand") << 1 << std::nextafter(1.0, 0.0) << 1 << 0.0 << 1.0 << 1e-5 << 0.0
                                           << int(DunnettHalvingTooDeep);
}

void TestDunnett::algorithmFaults()
{
    QFETCH(int, n);
    QFETCH(double, lambda);
    QFETCH(int, kind);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, eps);
    QFETCH(double, step);
    QFETCH(int, fault);
    // The arrays hold 60 entries whatever n is, so the row with 51 variates has real data behind
    // it should the routine read before it refuses.
    std::vector<double> lowers(60, lower);
    std::vector<double> uppers(60, upper);
    std::vector<double> lambdas(60, lambda);
    std::vector<int> kinds(60, kind);
    const AS251::Probability p =
        AS251::normalProbability(n, lowers.data(), uppers.data(), lambdas.data(), kinds.data(), eps, step);
    QCOMPARE(p.fault, fault);
    // Even with NaN among the coefficients or limits the value has to be an ordinary number, so a
    // caller who misses the fault does not spread NaN.
    QVERIFY(std::isfinite(p.value));
    // The Student form must pass on the same fault from its inner integrals. With an accuracy of
    // 40 those are asked for 20, which has to be refused too.
    const AS251::Probability s =
        AS251::studentProbability(12.0, n, lowers.data(), uppers.data(), lambdas.data(), kinds.data(), eps, step);
    QCOMPARE(s.fault, fault);
}

void TestDunnett::designFormAgreesWithIndependentIntegration_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<QVector<double>>("sizes");
    QTest::addColumn<double>("nu");
    QTest::addColumn<int>("twoSided");
    // Group sizes, the control's first: lambda_i = sqrt(n_i / (n_i + n_0)).
    QTest::newRow("normal, control of 12 against 10, 11, 14, two-sided")
        << 2.4 << QVector<double>{12, 10, 11, 14} << 0.0 << 1;
    // A small control makes the coefficients very unequal: sqrt(20/24) is about 0.913 and
    // sqrt(2/6) about 0.577.
    QTest::newRow("20 df, control of 4 against 20 and 2, two-sided") << 2.2 << QVector<double>{4, 20, 2} << 20.0 << 1;
    QTest::newRow("8 df, control of 30 against 3, 3, 5, 9, one-sided")
        << 2.0 << QVector<double>{30, 3, 3, 5, 9} << 8.0 << 0;
    QTest::newRow("equal sizes are the equal-size form") << 2.6 << QVector<double>{6, 6, 6, 6, 6} << 15.0 << 1;
}

void TestDunnett::designFormAgreesWithIndependentIntegration()
{
    QFETCH(double, t);
    QFETCH(QVector<double>, sizes);
    QFETCH(double, nu);
    QFETCH(int, twoSided);
    std::vector<double> lambda;
    // Starts at 1 because entry 0 is the control. A group as large as the control gets sqrt(1/2),
    // the equal-size coefficient.
    for (int i = 1; i < sizes.size(); ++i)
        lambda.push_back(std::sqrt(sizes[i] / (sizes[i] + sizes[0])));
    const int m = int(lambda.size());
    int error = 0;
    const double p = PDunnettDesign(t, m, lambda.data(), nu, twoSided, 0.0, &error);
    QCOMPARE(error, 0);
    const double expected = designIntegral(t, lambda, nu, twoSided);
    // Twice the 1e-5 allowed for the equal-size form, as designIntegral averages over 2000 points
    // where studentDunnett uses 3000.
    QVERIFY2(std::fabs(p - expected) <= 2e-5, qPrintable(QStringLiteral("%1 against %2").arg(p, 0, 'g', 10).arg(expected, 0, 'g', 10)));
    // With equal sizes the design form has to reproduce PDunnett. The control is counted there but
    // not here, hence m + 1.
    if (std::all_of(sizes.begin(), sizes.end(), [&](double n) { return n == sizes[0]; }))
        QCOMPARE(p, PDunnett(t, m + 1, nu, twoSided, 0.0, &error));
    // The bound for that probability comes back.
    const double q = QDunnettDesign(p, m, lambda.data(), nu, twoSided, 0.0, &error);
    QCOMPARE(error, 0);
    // The tolerance is relative to the bound, since an error in p turns into an error in t that
    // depends on the slope at that point.
    QVERIFY2(std::fabs(q - t) <= 1e-4 * t, qPrintable(QString::number(q, 'g', 10)));
}

void TestDunnett::designFormRefusals_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<int>("code");
    QTest::newRow("no comparison") << 0 << 0.5 << int(DunnettTooManyGroups);
    QTest::newRow("51 comparisons") << 51 << 0.5 << int(DunnettTooManyGroups);
    QTest::newRow("a coefficient of 1") << 3 << 1.0 << int(DunnettBadCorrelation);
    // The design form refuses a negative coefficient although AS251::normalProbability accepts
    // one: a square root of group sizes cannot be negative.
    QTest::newRow("a negative coefficient") << 3 << -0.2 << int(DunnettBadCorrelation);
    QTest::newRow("a coefficient not a number") << 3 << NaN << int(DunnettBadCorrelation);
}

void TestDunnett::designFormRefusals()
{
    QFETCH(int, m);
    QFETCH(double, lambda);
    QFETCH(int, code);
    // At least one entry, so that back() is valid in the row without comparisons.
    std::vector<double> lambdas(size_t(std::max(m, 1)), 0.6);
    // The bad coefficient comes last behind good ones, so a check that stops at the first entry
    // would miss it.
    lambdas.back() = lambda;
    int error = 0;
    QCOMPARE(PDunnettDesign(2.0, m, lambdas.data(), 10.0, 1, 0.0, &error), 0.0);
    QCOMPARE(error, code);
    // Cleared so that the second code is known to come from QDunnettDesign and not from the call
    // before.
    error = 0;
    QCOMPARE(QDunnettDesign(0.95, m, lambdas.data(), 10.0, 1, 0.0, &error), 0.0);
    QCOMPARE(error, code);
}

void TestDunnett::codyNormalDistribution()
{
    short flag = 0;
    for (double x : {-37.0, -30.0, -20.0, -8.0, -5.0, -1.0, -0.5, -0.1, 0.0, 0.3, 0.66, 1.0, 3.0, 5.5, 8.0}) {
        const double expected = pnorm(x, 0.0, 1.0, 1, 0, &flag);
        // The tolerance is relative because the values span 300 orders of magnitude. At -37 the
        // probability is about 6e-300, and an absolute bound would accept 0 there.
        QVERIFY2(std::fabs(AS251::normalCdf(x) - expected) <= 1e-12 * expected, qPrintable(QString::number(x)));
    }
    // The true value, about e^-804.6, is smaller than any positive double, so exactly 0 is the
    // right answer.
    QCOMPARE(AS251::normalCdf(-40.0), 0.0);
    QCOMPARE(AS251::normalCdf(40.0), 1.0);
}

void TestDunnett::beasleySpringerQuantile()
{
    short flag = 0;
    int fault = 0;
    // About seven digits in the central range, fewer far out in the tails.
    for (double p : {1e-4, 0.02, 0.07, 0.3, 0.5, 0.9, 0.999}) {
        // qnorm serves as the reference, being checked on its own in the tests of Distributions.h.
        const double expected = qnorm(p, 0.0, 1.0, 1, 0, &flag);
        QVERIFY2(std::fabs(AS251::normalQuantile(p, &fault) - expected) <= 1e-6, qPrintable(QString::number(p)));
        QCOMPARE(fault, 0);
    }
    // So far out the approximation is held to 1e-3, a thousand times looser than in the loop
    // above.
    QVERIFY(std::fabs(AS251::normalQuantile(1e-10, &fault) - qnorm(1e-10, 0.0, 1.0, 1, 0, &flag)) <= 1e-3);
    // The valid range is the open interval from 0 to 1. Its ends are refused as well, and so is
    // NaN, which fails every ordered comparison and slips through a test written as p <= 0 || p >=
    // 1.
    for (double p : {0.0, 1.0, -0.5, 2.0, NaN}) {
        // 0 is also the correct quantile of p = 0.5, so the fault is what tells a refusal from an
        // answer.
        QCOMPARE(AS251::normalQuantile(p, &fault), 0.0);
        QCOMPARE(fault, 1);
    }
}

// The main() generated here creates no application object, which suits tests that are pure
// arithmetic.
QTEST_APPLESS_MAIN(TestDunnett)
#include "tst_dunnett.moc"
