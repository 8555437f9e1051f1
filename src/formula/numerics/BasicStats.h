#pragma once

#include "formula/numerics/CompensatedSum.h"

#include <QVector>

namespace MPStats {
// The descriptive statistics by number; 0 to 11 are the summary table's rows
// and the numbers formulas and programs pass.
// Int-based, so that a statistic number read from outside, in range or not,
// is a value of the type for the checks that refuse it.
enum basicStats : int {
    bsMinimum = 0,
    bsMaximum,
    bsSum,
    bsPoints,
    bsMean,
    bsMedian,
    bsRMS,
    bsStdDeviation,
    bsVariance,
    bsStdError,
    bsSkewness,
    bsKurtosis,
    bsFirst,
    bsLast,
    bsCount
};
} // namespace MPStats

// Every bool result is true on failure. Results that are not finite, and
// spreads of too few values, are given as 1.79e308.

// The median sorts the values in place.
bool CalcSingleStatistic(double *values, int n, double &out, MPStats::basicStats stat);
// An empty vector fails and leaves `out` as it was. The vector is detached
// first, so only the caller's copy is reordered by a median.
bool CalcSingleStatistic(QVector<double> &values, double &out, MPStats::basicStats stat);

// The twelve statistics of the summary table (minimum to kurtosis, in the
// order of basicStats) into out[0 .. 11], as CalcSingleStatistic gives each:
// the extremes and compensated sums in one pass (SummarySums), the central
// moments in a second about the mean, the median by selection. The values
// are reordered.
void CalcSummaryStatistics(double *values, int n, double *out);

// The first pass of the summary table, fed a value at a time so that a
// caller gathering the values takes it on the way.
class SummarySums
{
public:
    explicit SummarySums(double first) : lowest(first), highest(first), origin(first) {}
    void add(double x)
    {
        // Written as in the single statistic: a value that is not a number
        // never replaces the running one.
        lowest = x < lowest ? x : lowest;
        highest = x > highest ? x : highest;
        sum.add(x);
        shifted.add(x - origin);
        squares.add(x * x);
    }

private:
    friend void finishSummaryStatistics(SummarySums sums, double *values, int n, double *out);
    double lowest, highest, origin;
    CompensatedSum sum, shifted, squares;
};

// CalcSummaryStatistics after its first pass: sums has seen values[0 .. n-1]
// in order, values[0] first. Taken by value: a caller's sums whose address
// is never taken stay in registers through its loop.
void finishSummaryStatistics(SummarySums sums, double *values, int n, double *out);

// The mean, summed about the first value; the mean and the sample variance
// (n - 1) of groupMoments.
double accurateMean(const double *values, qint64 n);
void avevar(const double *values, qint64 n, double &mean, double &variance);
// One pass over a group: its mean less its first value, and its sum of
// squared deviations, from compensated sums about that first value, which
// lies within the spread of the data, so a large common offset costs no
// digits.
void groupMoments(const double *values, qint64 n, double &offset, double &squares);

// groupMoments one value at a time, for values read straight from where they
// are stored: made with the group's first value, given every value in order
// (the first too), it ends with the same bits as groupMoments on them.
class GroupMomentSums
{
public:
    explicit GroupMomentSums(double first) : first(first) {}
    void add(double x)
    {
        const double d = x - first;
        sum.add(d);
        sumSquares.add(d * d);
    }
    // The mean less the first value and the sum of squared deviations of n
    // values. Inline, so that sums whose address is never taken stay in
    // registers through the caller's loop.
    void finish(qint64 n, double &offset, double &squares) const
    {
        offset = squares = 0.0;
        if (n < 1)
            return;
        const double s1 = sum.value();
        offset = s1 / double(n);
        const double s2 = sumSquares.value() - s1 * offset;
        squares = s2 > 0.0 ? s2 : 0.0;
    }

private:
    double first;
    CompensatedSum sum, sumSquares;
};

double CalcMean(QVector<double> &values);
double CalcMedian(QVector<double> &values);
double CalcStdDev(QVector<double> &values);
double CalcVariance(QVector<double> &values);
double CalcStdErr(QVector<double> &values);

// Sums of squared and cross deviations of the pairs from their means.
void deviationSums(const double *x, const double *y, qint64 n, double &sxx, double &syy, double &sxy);
bool ComputePearson(const double *x, const double *y, int n, double &r);
bool ComputePearson(const QVector<double> &x, const QVector<double> &y, double &r);
