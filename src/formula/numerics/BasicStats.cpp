#include "formula/numerics/BasicStats.h"

#include "formula/numerics/CompensatedSum.h"
#include "formula/numerics/StatsValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using MPStats::finiteOrMarker;
using MPStats::NotAvailable;

bool notAvailable(double &out)
{
    out = NotAvailable;
    return true;
}

double shortcut(QVector<double> &values, MPStats::basicStats stat)
{
    if (values.isEmpty())
        return 0.0;
    double out = 0.0;
    if (CalcSingleStatistic(values, out, stat))
        return NotAvailable;
    return finiteOrMarker(out);
}

} // namespace

bool CalcSingleStatistic(double *values, int n, double &out, MPStats::basicStats stat)
{
    if (n < 1)
        return true;
    if (stat < 0 || stat >= MPStats::bsCount) {
        out = finiteOrMarker(out);
        return false;
    }
    double result = 0.0;
    switch (stat) {
    case MPStats::bsMinimum:
    case MPStats::bsMaximum:
        result = values[0];
        for (int i = 1; i < n; ++i)
            if (stat == MPStats::bsMinimum ? values[i] < result : values[i] > result)
                result = values[i];
        break;
    case MPStats::bsMedian:
        for (int i = 1; i < n; ++i) {
            if (!(values[i - 1] <= values[i])) {
                std::sort(values, values + n, MPStats::valueLess);
                break;
            }
        }
        result = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
        break;
    case MPStats::bsFirst:
        result = values[0];
        break;
    case MPStats::bsLast:
        result = values[n - 1];
        break;
    default: {
        CompensatedSum compensated, compensatedSquares;
        for (int i = 0; i < n; ++i) {
            compensated.add(values[i]);
            compensatedSquares.add(values[i] * values[i]);
        }
        const double sum = compensated.value(), sumSquares = compensatedSquares.value();
        const double count = n;
        switch (stat) {
        case MPStats::bsSum:
            result = sum;
            break;
        case MPStats::bsPoints:
            result = count;
            break;
        case MPStats::bsMean:
            result = accurateMean(values, n);
            break;
        case MPStats::bsRMS:
            result = std::sqrt(sumSquares / count);
            break;
        case MPStats::bsStdDeviation:
        case MPStats::bsVariance:
        case MPStats::bsStdError: {
            if (n < 2)
                return notAvailable(out);
            // Deviations from the mean: the one-pass n*sum(x^2) - sum(x)^2 cancels
            // to nothing for data far from zero.
            double mean = 0.0, variance = 0.0;
            avevar(values, n, mean, variance);
            result = stat == MPStats::bsStdDeviation ? std::sqrt(variance)
                     : stat == MPStats::bsVariance   ? variance
                                                     : std::sqrt(variance / count);
            break;
        }
        default: { // skewness and kurtosis
            if (n < 2)
                return notAvailable(out);
            const double mean = accurateMean(values, n);
            double s2 = 0.0, s3 = 0.0, s4 = 0.0;
            for (int i = 0; i < n; ++i) {
                const double d = values[i] - mean;
                const double d2 = d * d;
                s2 += d2;
                s3 += d2 * d;
                s4 += d2 * d2;
            }
            if (s2 == 0.0)
                return notAvailable(out);
            result = stat == MPStats::bsSkewness ? std::sqrt(count) * s3 / std::pow(s2, 1.5)
                                                 : count * s4 / (s2 * s2) - 3.0;
            break;
        }
        }
        break;
    }
    }
    out = finiteOrMarker(result);
    return false;
}

namespace {

// Below this many values a selection runs on them all at once.
constexpr int SmallSelection = 2048;
constexpr int SelectionBuckets = 4096;
constexpr int NarrowingRounds = 3;

// The middle of values[0 .. n-1] as CalcSingleStatistic's median gives it,
// the values reordered: the middle value, or the mean of the two middle ones.
// Where every value is a finite number, lowest and highest their extremes,
// the values of the two middle ranks are first narrowed down by counting
// them into buckets of equal width between the extremes and keeping those
// of the buckets that hold the two ranks at the front, so the selection
// that follows runs on a few of them, not on all; the bucket of a value
// never decreases with the value, so the kept values hold the two ranks,
// less the count of the buckets below.
double middleOf(double *values, int n, bool numbers, double lowest, double highest)
{
    double *middle = values + n / 2;
    if (!numbers) {
        std::nth_element(values, middle, values + n, MPStats::valueLess);
        if (n % 2 == 1)
            return *middle;
        return (*std::max_element(values, middle, MPStats::valueLess) + *middle) * 0.5;
    }
    int upperRank = n / 2;
    int lowerRank = n % 2 == 1 ? upperRank : upperRank - 1;
    int size = n;
    double lo = lowest, hi = highest;
    for (int round = 0; round < NarrowingRounds && size > SmallSelection && hi > lo; ++round) {
        // Extremes an overflow apart, or so close that the buckets would
        // overflow, are left to the selection.
        const double scale = SelectionBuckets / (hi - lo);
        if (!std::isfinite(scale) || scale == 0.0)
            break;
        const double origin = lo;
        const auto bucketOf = [origin, scale](double x) {
            const int b = int((x - origin) * scale);
            return b < SelectionBuckets ? b : SelectionBuckets - 1;
        };
        std::array<int, SelectionBuckets> counts;
        counts.fill(0);
        for (int i = 0; i < size; ++i)
            ++counts[bucketOf(values[i])];
        int below = 0, lowerBucket = 0;
        while (below + counts[lowerBucket] <= lowerRank)
            below += counts[lowerBucket++];
        int upperBucket = lowerBucket, kept = counts[lowerBucket];
        while (below + kept <= upperRank)
            kept += counts[++upperBucket];
        if (kept == size)
            break;
        lo = highest;
        hi = lowest;
        int k = 0;
        // One comparison, nearly always false, where two would each be a
        // coin toss for the values around the middle.
        const unsigned span = unsigned(upperBucket - lowerBucket);
        for (int i = 0; i < size; ++i) {
            const double x = values[i];
            if (unsigned(bucketOf(x) - lowerBucket) <= span) {
                values[k++] = x;
                lo = x < lo ? x : lo;
                hi = x > hi ? x : hi;
            }
        }
        size = kept;
        lowerRank -= below;
        upperRank -= below;
    }
    double lower = lo, upper = lo;
    if (hi > lo) {
        const auto less = [](double a, double b) { return a < b; };
        middle = values + upperRank;
        std::nth_element(values, middle, values + size, less);
        upper = *middle;
        lower = lowerRank == upperRank ? upper : *std::max_element(values, middle, less);
    }
    return n % 2 == 1 ? upper : (lower + upper) * 0.5;
}

} // namespace

void CalcSummaryStatistics(double *values, int n, double *out)
{
    if (n < 1)
        return;
    SummarySums sums(values[0]);
    for (int i = 0; i < n; ++i)
        sums.add(values[i]);
    finishSummaryStatistics(sums, values, n, out);
}

void finishSummaryStatistics(SummarySums sums, double *values, int n, double *out)
{
    using namespace MPStats;
    if (n < 1)
        return;
    const double count = n;
    double mean = sums.origin + sums.shifted.value() / count;
    if (!std::isfinite(mean))
        mean = sums.sum.value() / count;
    double d1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = values[i] - mean;
        const double dd = d * d;
        d1 += d;
        s2 += dd;
        s3 += dd * d;
        s4 += dd * dd;
    }
    out[bsMinimum] = finiteOrMarker(sums.lowest);
    out[bsMaximum] = finiteOrMarker(sums.highest);
    out[bsSum] = finiteOrMarker(sums.sum.value());
    out[bsPoints] = count;
    out[bsMean] = finiteOrMarker(mean);
    out[bsRMS] = finiteOrMarker(std::sqrt(sums.squares.value() / count));
    if (n < 2) {
        out[bsStdDeviation] = out[bsVariance] = out[bsStdError] = out[bsSkewness] = out[bsKurtosis] = NotAvailable;
    } else {
        // The deviations' own sum corrects for the rounding of the mean.
        double variance = (s2 - d1 * d1 / count) / (count - 1.0);
        if (!std::isfinite(variance))
            variance = NotAvailable;
        out[bsStdDeviation] = finiteOrMarker(std::sqrt(variance));
        out[bsVariance] = finiteOrMarker(variance);
        out[bsStdError] = finiteOrMarker(std::sqrt(variance / count));
        out[bsSkewness] = s2 == 0.0 ? NotAvailable : finiteOrMarker(std::sqrt(count) * s3 / std::pow(s2, 1.5));
        out[bsKurtosis] = s2 == 0.0 ? NotAvailable : finiteOrMarker(count * s4 / (s2 * s2) - 3.0);
    }
    // A value that is not a number makes the sum of squared deviations one
    // too: where that sum is a number and the extremes are finite, every
    // value is a finite number.
    const bool numbers = !std::isnan(s2) && std::isfinite(sums.lowest) && std::isfinite(sums.highest);
    out[bsMedian] = finiteOrMarker(middleOf(values, n, numbers, sums.lowest, sums.highest));
}

double accurateMean(const double *values, qint64 n)
{
    if (n < 1)
        return 0.0;
    // Summing about the first value keeps the digits that data far from zero
    // share out of the sum.
    const double origin = values[0];
    double shifted = 0.0;
    for (qint64 i = 0; i < n; ++i)
        shifted += values[i] - origin;
    const double mean = origin + shifted / double(n);
    if (std::isfinite(mean))
        return mean;
    double sum = 0.0;
    for (qint64 i = 0; i < n; ++i)
        sum += values[i];
    return sum / double(n);
}

void groupMoments(const double *values, qint64 n, double &offset, double &squares)
{
    offset = squares = 0.0;
    if (n < 1)
        return;
    GroupMomentSums sums(values[0]);
    for (qint64 i = 0; i < n; ++i)
        sums.add(values[i]);
    sums.finish(n, offset, squares);
}

void avevar(const double *values, qint64 n, double &mean, double &variance)
{
    double offset = 0.0, squares = 0.0;
    groupMoments(values, n, offset, squares);
    mean = n > 0 ? values[0] + offset : 0.0;
    variance = n > 1 ? squares / double(n - 1) : 0.0;
    if (!std::isfinite(mean))
        mean = accurateMean(values, n);
    if (!std::isfinite(variance))
        variance = NotAvailable;
}

bool CalcSingleStatistic(QVector<double> &values, double &out, MPStats::basicStats stat)
{
    if (values.isEmpty())
        return true;
    return CalcSingleStatistic(values.data(), values.size(), out, stat);
}

double CalcMean(QVector<double> &values)
{
    return shortcut(values, MPStats::bsMean);
}

double CalcMedian(QVector<double> &values)
{
    return shortcut(values, MPStats::bsMedian);
}

double CalcStdDev(QVector<double> &values)
{
    return shortcut(values, MPStats::bsStdDeviation);
}

double CalcVariance(QVector<double> &values)
{
    return shortcut(values, MPStats::bsVariance);
}

double CalcStdErr(QVector<double> &values)
{
    return shortcut(values, MPStats::bsStdError);
}

void deviationSums(const double *x, const double *y, qint64 n, double &sxx, double &syy, double &sxy)
{
    const double meanX = accurateMean(x, n);
    const double meanY = accurateMean(y, n);
    sxx = syy = sxy = 0.0;
    for (qint64 i = 0; i < n; ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
}

bool ComputePearson(const double *x, const double *y, int n, double &r)
{
    r = 0.0;
    if (n < 1)
        return true;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    deviationSums(x, y, n, sxx, syy, sxy);
    bool failed = true;
    if (sxx != 0.0 && syy != 0.0) {
        r = sxy / std::sqrt(syy * sxx);
        failed = false;
    }
    if (!std::isfinite(r))
        r = NotAvailable;
    return failed;
}

bool ComputePearson(const QVector<double> &x, const QVector<double> &y, double &r)
{
    r = 0.0;
    if (x.size() != y.size())
        return true;
    return ComputePearson(x.constData(), y.constData(), x.size(), r);
}
