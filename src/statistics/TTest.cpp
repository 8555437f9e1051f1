/*
 * Computes the t tests, the variance ratio test and the linear correlation, with all their
 * probabilities going through betai(). Each t test fills the group records with groupStats(),
 * forms t and its degrees of freedom, and passes them through checkedT() and storeT() into the
 * results. ftest() and pearsn() return through references instead and leave the record to the
 * caller, as the tests also do with resultsValid. The vector forms run the array form with a fresh
 * flag and merge it into the caller's bool through finish(). After a failure the numbers are
 * placeholders, so the flag has to be looked at first.
 */
#include "statistics/TTest.h"

#include "formula/numerics/Distributions.h"
#include "formula/numerics/BasicStats.h"
#include "formula/numerics/StatsValues.h"

#include <cmath>

using MPStats::clampProbability;
using MPStats::finiteOrMarker;
using MPStats::NotAvailable;

namespace {

// A null flag is allowed; the failure then shows only in the values returned.
void raise(short *errorFlag)
{
    if (errorFlag)
        *errorFlag = 1;
}

// A t of 0/0 (no spread and no difference) has no value; an infinite one
// keeps its sign and gives probability 0.
double checkedT(double t, short *errorFlag)
{
    if (std::isnan(t)) {
        raise(errorFlag);
        return NotAvailable;
    }
    return MPStats::signedFiniteOrMarker(t);
}

// The two-sided probability is I_x(df / 2, 1 / 2) with x = df / (df + t * t). For t = 2 and df =
// 10, x is 10 / 14 = 0.714 and p about 0.073; t = 0 gives x = 1 and p = 1. The negated comparison
// also refuses a NaN df.
double tProbability(double t, double df, short *errorFlag)
{
    if (!(df > 0.0)) {
        raise(errorFlag);
        return 0.0;
    }
    const double x = std::fabs(t) >= NotAvailable ? 0.0 : df / (df + t * t);
    return clampProbability(finiteOrMarker(betai(df / 2.0, 0.5, x, errorFlag)));
}

// Mean and variance go back to the caller unfiltered for the test's own arithmetic, while the
// derived values in the group are replaced by the marker when not finite. A variance of 4 over 16
// values gives a deviation of 2 and an error of 0.5.
void groupStats(const double *values, int n, TTestGroupStats &group, double &mean, double &variance)
{
    avevar(values, n, mean, variance);
    group.count = n;
    group.center = mean;
    group.variance = variance;
    // The column statistics' standard deviation and error come from the same
    // variance; taking them from it spares two passes over the values.
    if (n < 2) {
        group.stdDev = group.stdErr = NotAvailable;
    } else {
        group.stdDev = finiteOrMarker(std::sqrt(variance));
        group.stdErr = finiteOrMarker(std::sqrt(variance / n));
    }
}

void storeT(TTestResults &results, double t, double df, double difference, short *errorFlag)
{
    results.tValue = t;
    results.tProbability = tProbability(t, df, errorFlag);
    // The stored df are cut to a whole number, so 8.18 becomes 8, but the probability above used
    // the full value. The marker is far outside the range of int and must not reach the cast; it
    // is stored as 0.
    results.degreesOfFreedom = df >= NotAvailable ? 0 : int(df);
    results.difference = finiteOrMarker(difference);
}

void finish(bool &error, short flag)
{
    if (flag)
        error = true;
}

} // namespace

void TTestResults::InitTTestResults(int newMode, int newTestType)
{
    mode = newMode;
    testType = newTestType;
    group1Column = -1;
    group2Column = -1;
    doCorrelation = false;
    doFTest = false;
    showGroupInfo = false;
    testValue = 0.0;
    ClearTTestResults();
}

// Drops results and names only. Mode, test type, columns, options and the test value stay, so the
// same setup can be run again.
void TTestResults::ClearTTestResults()
{
    group1 = TTestGroupStats();
    group2 = TTestGroupStats();
    degreesOfFreedom = 0;
    discardedPoints = 0;
    difference = tValue = tProbability = fValue = fProbability = 0.0;
    correlation = corrProbability = positiveRankSum = negativeRankSum = pValue = 0.0;
    exactP = false;
    resultsValid = false;
    correlationFailed = false;
    group1Name.clear();
    group2Name.clear();
}

double betai(double a, double b, double x, short *errorFlag)
{
    // NaN needs its own tests because it passes the range comparisons unnoticed.
    if (std::isnan(x) || x < 0.0 || x > 1.0 || std::isnan(a) || std::isnan(b)) {
        raise(errorFlag);
        return 0.0;
    }
    if (x == 0.0)
        return 0.0;
    if (x == 1.0)
        return 1.0;
    // The library's incomplete beta converges for parameters far beyond what
    // a continued fraction of a fixed length reaches near x = a / (a + b).
    short flag = 0;
    const double value = pbeta(x, a, b, 1, 0, &flag);
    if (flag) {
        raise(errorFlag);
        return 0.0;
    }
    return clampProbability(value);
}

void tstest(const double *values, int n, double testValue, TTestResults &results, short *errorFlag)
{
    double mean = 0.0, variance = 0.0;
    groupStats(values, n, results.group1, mean, variance);
    // A single value leaves df at 0, which tProbability() refuses by setting the flag. For a mean
    // of 5.5 against 5 with variance 4 and n = 16, t is 0.5 / 0.5 = 1 on 15 df.
    const double df = n - 1;
    const double t = checkedT((mean - testValue) / std::sqrt(variance / n), errorFlag);
    storeT(results, t, df, mean - testValue, errorFlag);
}

void tstest(QVector<double> values, double testValue, TTestResults &results, bool &error)
{
    short flag = 0;
    tstest(values.constData(), values.size(), testValue, results, &flag);
    finish(error, flag);
}

void ttest(const double *group1, int n1, const double *group2, int n2, TTestResults &results, short *errorFlag)
{
    double mean1 = 0.0, variance1 = 0.0, mean2 = 0.0, variance2 = 0.0;
    groupStats(group1, n1, results.group1, mean1, variance1);
    groupStats(group2, n2, results.group2, mean2, variance2);
    const double df = double(n1) + double(n2) - 2.0;
    // Each variance is weighted by its own degrees of freedom. Variances 4 (n = 5) and 6 (n = 11)
    // give (16 + 60) / 14 = 5.43.
    const double pooled = ((n1 - 1.0) * variance1 + (n2 - 1.0) * variance2) / df;
    const double t = checkedT((mean1 - mean2) / std::sqrt(pooled * (1.0 / n1 + 1.0 / n2)), errorFlag);
    storeT(results, t, df, mean1 - mean2, errorFlag);
}

void ttest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error)
{
    short flag = 0;
    ttest(group1.constData(), group1.size(), group2.constData(), group2.size(), results, &flag);
    finish(error, flag);
}

void tutest(const double *group1, int n1, const double *group2, int n2, TTestResults &results, short *errorFlag)
{
    double mean1 = 0.0, variance1 = 0.0, mean2 = 0.0, variance2 = 0.0;
    groupStats(group1, n1, results.group1, mean1, variance1);
    groupStats(group2, n2, results.group2, mean2, variance2);
    const double s1 = variance1 / n1;
    const double s2 = variance2 / n2;
    const double t = checkedT((mean1 - mean2) / std::sqrt(s1 + s2), errorFlag);
    // The Welch-Satterthwaite df, usually not whole. With s1 = 2 (n1 = 5) and s2 = 1 (n2 = 11) it
    // is 9 / (4 / 4 + 1 / 10) = 8.18, against 14 for the pooled test.
    double df = (s1 + s2) * (s1 + s2) / (s1 * s1 / (n1 - 1.0) + s2 * s2 / (n2 - 1.0));
    if (!std::isfinite(df)) {
        // Both groups without spread: the df are 0/0.
        raise(errorFlag);
        df = NotAvailable;
    }
    storeT(results, t, df, mean1 - mean2, errorFlag);
}

void tutest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error)
{
    short flag = 0;
    tutest(group1.constData(), group1.size(), group2.constData(), group2.size(), results, &flag);
    finish(error, flag);
}

void tptest(const double *group1, const double *group2, int n, TTestResults &results, short *errorFlag)
{
    double mean1 = 0.0, variance1 = 0.0, mean2 = 0.0, variance2 = 0.0;
    groupStats(group1, n, results.group1, mean1, variance1);
    groupStats(group2, n, results.group2, mean2, variance2);
    // The differences carry the test; their own spread is free of the
    // cancellation in var1 + var2 - 2 cov when the pairs lie close together.
    QVector<double> differences(n);
    for (int i = 0; i < n; ++i)
        differences[i] = group1[i] - group2[i];
    double meanDifference = 0.0, varianceDifference = 0.0;
    avevar(differences.constData(), n, meanDifference, varianceDifference);
    const double df = n - 1;
    // The pairs (5, 3), (6, 5), (9, 6) differ by 2, 1 and 3: mean 2, variance 1, so t = 2 / sqrt(1
    // / 3) = 3.46 on 2 df.
    const double t = checkedT((mean1 - mean2) / std::sqrt(varianceDifference / n), errorFlag);
    storeT(results, t, df, mean1 - mean2, errorFlag);
}

void tptest(QVector<double> group1, QVector<double> group2, TTestResults &results, bool &error)
{
    short flag = 0;
    // The number of pairs is taken from group1, so group2 must hold at least as many values.
    tptest(group1.constData(), group2.constData(), group1.size(), results, &flag);
    finish(error, flag);
}

void ftest(const double *group1, int n1, const double *group2, int n2, double &f, double &probability,
           short *errorFlag)
{
    double mean1 = 0.0, variance1 = 0.0, mean2 = 0.0, variance2 = 0.0;
    avevar(group1, n1, mean1, variance1);
    avevar(group2, n2, mean2, variance2);
    // The larger variance goes on top, so the ratio is at least 1, and df1 must belong to the
    // numerator. Variances 9 (n1 = 10) and 4 (n2 = 8) give 2.25 with df1 = 9 and df2 = 7.
    double df1 = n2 - 1.0, df2 = n1 - 1.0;
    double ratio = variance2 / variance1;
    if (variance1 > variance2) {
        ratio = variance1 / variance2;
        df1 = n1 - 1.0;
        df2 = n2 - 1.0;
    }
    if (std::isnan(ratio) || !(df1 > 0.0) || !(df2 > 0.0)) {
        // Two groups without spread have no ratio.
        raise(errorFlag);
        f = NotAvailable;
        probability = 0.0;
        return;
    }
    f = finiteOrMarker(ratio);
    // One group without spread against one with it is no error: the ratio is infinite, x becomes 0
    // and so does the probability.
    const double x = f >= NotAvailable ? 0.0 : df2 / (df2 + df1 * f);
    // Doubling one tail makes the test two-sided but can pass 1; a tail of 0.55 gives 1.1, which
    // is folded back to 0.9.
    double p = 2.0 * betai(df2 / 2.0, df1 / 2.0, x, errorFlag);
    if (p > 1.0)
        p = 2.0 - p;
    probability = clampProbability(finiteOrMarker(p));
}

void ftest(QVector<double> group1, QVector<double> group2, double &f, double &probability, bool &error)
{
    short flag = 0;
    ftest(group1.constData(), group1.size(), group2.constData(), group2.size(), f, probability, &flag);
    finish(error, flag);
}

void pearsn(const double *x, const double *y, int n, double &r, double &probability, short *errorFlag)
{
    // Set first, so that the early returns below leave defined values behind.
    r = NotAvailable;
    probability = 0.0;
    if (n < 3) {
        raise(errorFlag);
        return;
    }
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    deviationSums(x, y, n, sxx, syy, sxy);
    // Two roots instead of one of the product keep r free of the data's scale.
    const double value = sxy / (std::sqrt(sxx) * std::sqrt(syy));
    if (!(sxx > 0.0) || !(syy > 0.0) || !std::isfinite(value)) {
        raise(errorFlag);
        return;
    }
    // Rounding can push r slightly past 1, which would make the root below negative.
    r = value > 1.0 ? 1.0 : (value < -1.0 ? -1.0 : value);
    const double df = n - 2.0;
    // For r = 0.6 and n = 18, t = 0.6 * sqrt(16 / 0.64) = 3. At r = 1 or -1 the division gives an
    // infinite t, and the probability becomes 0.
    const double t = r * std::sqrt(df / ((1.0 + r) * (1.0 - r)));
    probability = tProbability(MPStats::signedFiniteOrMarker(t), df, errorFlag);
}

void pearsn(QVector<double> x, QVector<double> y, double &r, double &probability, bool &error)
{
    short flag = 0;
    // The count comes from x, so y must be at least as long.
    pearsn(x.constData(), y.constData(), x.size(), r, probability, &flag);
    finish(error, flag);
}
