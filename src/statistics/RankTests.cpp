/*
 * Ranks values and runs the Wilcoxon tests on those ranks: signed ranks for pairs or for one
 * sample against a fixed value, and the rank sum for two groups. Values are sorted along with
 * their original index, assignRanks gives tied neighbours their mean rank, and the ranks return to
 * the original positions. The tests add up ranks, then take an exact p value for small samples
 * without ties or a normal approximation otherwise. The tie list and the tiesFound flag, filled
 * during ranking, steer that choice and correct the variance.
 */
#include "statistics/RankTests.h"

#include "core/SortRecords.h"
#include "formula/numerics/Distributions.h"
#include "formula/numerics/StatsValues.h"

#include <algorithm>
#include <cmath>

namespace {

// The tolerance is relative, about 1 part in 1e12 of the smaller size. Two zeros tie, since 0 <=
// 0, but zero ties with nothing else: 0 and 1e-20 would need 1e-8 <= 0.
bool tiedValues(double a, double b)
{
    // Written so that a NaN on either side is never tied.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

// Walks values sorted ascending, calling rankAt(sorted position, rank) for
// every value and recording tie groups; returns the sum of t^3 - t.
template <typename ValueAt, typename RankAt>
double assignRanks(int n, ValueAt valueAt, RankAt rankAt, int *ties, short &tiesFound)
{
    double tieSum = 0.0;
    int i = 0;
    while (i < n) {
        int j = i;
        // Each value is compared with its neighbour, not with the first of the run, so a chain of
        // tiny steps forms one group.
        while (j + 1 < n && tiedValues(valueAt(j), valueAt(j + 1)))
            ++j;
        if (j == i) {
            rankAt(i, double(i + 1));
        } else {
            tiesFound = 1;
            const double t = j - i + 1;
            ties[i] = int(t);
            tieSum += t * t * t - t;
            // Positions i to j would hold ranks i + 1 to j + 1, and each gets their mean. In
            // sorted 3, 5, 5, 8 the run i = 1, j = 2 gives (1 + 2 + 2) / 2 = 2.5, sets ties[1] to
            // 2 and adds 8 - 2 = 6 to the sum.
            const double rank = (double(i) + double(j) + 2.0) / 2.0;
            for (int k = i; k <= j; ++k)
                rankAt(k, rank);
        }
        i = j + 1;
    }
    return tieSum;
}

// Rebuilds the tie sum from the stored group sizes. Positions that start no group hold 0 and add
// nothing.
double tieSumOf(const QVector<int> &ties, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = ties[i];
        sum += t * t * t - t;
    }
    return sum;
}

// Two-sided normal probability of z about its mean with a continuity
// correction; a statistic without spread (every value tied) is at its mean.
double normalApproximation(double z, double sigma, short *errorFlag)
{
    // Written as a negation so that a NaN sigma also ends here.
    if (!(sigma > 0.0))
        return 1.0;
    // The statistic moves in steps, so it is pulled half a unit toward its mean: z = 3 with sigma
    // = 2 becomes 2.5 / 2 = 1.25, and the two-sided p is about 0.211.
    const double correction = z > 0 ? 0.5 : (z < 0 ? -0.5 : 0.0);
    const double lower = pnorm((z - correction) / sigma, 0.0, 1.0, 1, 0, errorFlag);
    return MPStats::clampProbability(2.0 * std::min(lower, 1.0 - lower));
}

// The median of the column statistics, by selection instead of a full sort.
double medianOf(QVector<double> values)
{
    const int n = values.size();
    if (n == 0)
        return 0.0;
    double *first = values.data(), *middle = first + n / 2, *last = first + n;
    // Nothing before middle now sorts above it, so for an even count the other central value is
    // the largest of that part: 4, 1, 3, 2 gives 3 and 2, hence 2.5. The reordering touches only
    // the by-value parameter.
    std::nth_element(first, middle, last, MPStats::valueLess);
    double median = *middle;
    if (n % 2 == 0)
        median = (*std::max_element(first, middle, MPStats::valueLess) + median) * 0.5;
    return MPStats::finiteOrMarker(median);
}

} // namespace

// ranks and ties need room for n entries; ranks follows the input order, ties the sorted order.
// tiesFound is set to 1 but never cleared, so the caller starts it at 0. Passing the same scratch
// again lets its storage be reused.
void rankInto(const double *values, int n, double *ranks, int *ties, short &tiesFound, QVector<LDPair> &scratch)
{
    std::fill(ranks, ranks + n, 0.0);
    std::fill(ties, ties + n, 0);
    scratch.resize(n);
    LDPair *sorted = scratch.data();
    for (int i = 0; i < n; ++i)
        sorted[i] = LDPair(i, values[i]);
    std::sort(sorted, sorted + n,
              [](const LDPair &a, const LDPair &b) { return MPStats::valueLess(a.value, b.value); });
    assignRanks(
        n, [&](int k) { return sorted[k].value; }, [&](int k, double rank) { ranks[sorted[k].index] = rank; }, ties,
        tiesFound);
}

// ranks and ties must already have the size of values, because only their raw pointers are passed
// on.
int rankOne(const QVector<double> &values, QVector<double> &ranks, QVector<int> &ties, short &tiesFound)
{
    QVector<LDPair> scratch;
    rankInto(values.constData(), values.size(), ranks.data(), ties.data(), tiesFound, scratch);
    return 0;
}

// Ranks both groups as one sample. Joined indexes below n1 belong to group 1 and the rest to group
// 2; ranks and groups come back in that order, so WilcoxnRankSum can split the ranks by label. The
// output vectors must already hold at least n entries.
int rankTwo(const QVector<double> &group1, const QVector<double> &group2, QVector<double> &ranks,
            QVector<short> &groups, QVector<int> &ties, short &tiesFound)
{
    const int n1 = group1.size();
    const int n = n1 + group2.size();
    std::fill(ranks.begin(), ranks.begin() + n, 0.0);
    std::fill(ties.begin(), ties.begin() + n, 0);
    std::fill(groups.begin(), groups.begin() + n, short(0));
    QVector<Rank2Data> sorted(n);
    for (int i = 0; i < n; ++i)
        sorted[i] = i < n1 ? Rank2Data(i, 1, group1[i]) : Rank2Data(i, 2, group2[i - n1]);
    std::sort(sorted.begin(), sorted.end(),
              [](const Rank2Data &a, const Rank2Data &b) { return MPStats::valueLess(a.value, b.value); });
    assignRanks(
        n, [&](int k) { return sorted[k].value; },
        [&](int k, double rank) {
            ranks[sorted[k].index] = rank;
            groups[sorted[k].index] = short(sorted[k].group);
        },
        ties.data(), tiesFound);
    return 0;
}

// With second null, each value is compared with results.testValue, which must then be set
// beforehand. When nothing is left to rank, errorFlag becomes 1 and the fields are still filled,
// with a p value of 0.
void WilcoxnRankSign(const double *first, const double *second, int count, TTestResults &results, short *errorFlag)
{
    double v = 0.0, p = 0.0, n = 0.0;
    bool exact = false;
    if (count <= 0) {
        *errorFlag = 1;
    } else {
        QVector<double> magnitudes;
        QVector<bool> positive;
        magnitudes.reserve(count);
        positive.reserve(count);
        for (int i = 0; i < count; ++i) {
            const double d = first[i] - (second ? second[i] : results.testValue);
            // A zero difference has no sign, so it is left out before ranking and n counts only
            // the pairs kept.
            if (d == 0.0)
                continue;
            magnitudes.append(std::fabs(d));
            positive.append(d > 0.0);
        }
        const int kept = magnitudes.size();
        n = kept;
        if (kept == 0) {
            *errorFlag = 1;
        } else {
            QVector<double> ranks(kept);
            QVector<int> ties(kept);
            short tiesFound = 0;
            rankOne(magnitudes, ranks, ties, tiesFound);
            for (int i = 0; i < kept; ++i)
                if (positive[i])
                    v += ranks[i];
            const double middle = n * (n + 1.0) / 4.0;
            // The exact distribution assumes the plain ranks 1 to n, so a tie, a dropped zero or
            // 50 or more values leads to the approximation.
            if (!tiesFound && kept < 50 && kept == count) {
                // The upper call gives P(V > x), so v - 1 is passed to include v itself. With n =
                // 5 and v = 15, above the middle of 7.5, P(V > 14) = 1/32 and p = 0.0625.
                const double tail = v <= middle ? psignrank(v, n, 1, 0, errorFlag)
                                                : psignrank(v - 1.0, n, 0, 0, errorFlag);
                p = MPStats::clampProbability(2.0 * tail);
                exact = true;
            } else {
                // Ties shrink the variance: 4 kept differences with one tied pair give 180 / 24 -
                // 6 / 48 = 7.375.
                const double sigma = std::sqrt(n * (n + 1.0) * (2.0 * n + 1.0) / 24.0 - tieSumOf(ties, kept) / 48.0);
                p = normalApproximation(v - middle, sigma, errorFlag);
            }
        }
    }
    results.positiveRankSum = v;
    // Stored with a minus sign: for n = 5 and v = 12 it is 12 - 15 = -3.
    results.negativeRankSum = v - n * (n + 1.0) / 2.0;
    results.pValue = std::isfinite(p) ? p : 0.0;
    results.exactP = exact;
    results.group1.count = count;
    results.group2.count = count;
    // Medians and counts cover all values, including pairs dropped above for a zero difference.
    // The qMax makes a negative count an empty range.
    QVector<double> firstValues(first, first + qMax(count, 0));
    results.group1.center = medianOf(firstValues);
    if (second) {
        QVector<double> secondValues(second, second + qMax(count, 0));
        results.group2.center = medianOf(secondValues);
        // Paired values differ pair by pair: the median of the differences,
        // which the difference of the two medians need not even match in sign.
        QVector<double> differences(qMax(count, 0));
        for (int i = 0; i < count; ++i)
            differences[i] = first[i] - second[i];
        results.difference = MPStats::finiteOrMarker(medianOf(differences));
    } else {
        results.group2.center = 0.0;
        results.difference = MPStats::finiteOrMarker(results.group1.center - results.testValue);
    }
}

// error is only raised, never reset, so the caller must clear it first.
void WilcoxnRankSign(QVector<double> values, TTestResults &results, bool &error)
{
    short flag = 0;
    WilcoxnRankSign(values.constData(), nullptr, values.size(), results, &flag);
    if (flag)
        error = true;
}

// The length of first sets the number of pairs, so second must be at least as long.
void WilcoxnRankSign(QVector<double> first, QVector<double> second, TTestResults &results, bool &error)
{
    short flag = 0;
    WilcoxnRankSign(first.constData(), second.constData(), first.size(), results, &flag);
    if (flag)
        error = true;
}

void WilcoxnRankSum(QVector<double> &group1, QVector<double> &group2, TTestResults &results, bool &error)
{
    const int count1 = group1.size();
    const int count2 = group2.size();
    const int total = count1 + count2;
    const double n1 = count1, n2 = count2, n = total;
    QVector<double> ranks(total);
    QVector<short> groups(total);
    QVector<int> ties(total);
    short tiesFound = 0;
    rankTwo(group1, group2, ranks, groups, ties, tiesFound);
    double r1 = 0.0, r2 = 0.0;
    for (int i = 0; i < total; ++i)
        (groups[i] == 1 ? r1 : r2) += ranks[i];
    // Taking off the smallest possible rank sum leaves U. Groups {1, 4} and {2, 3, 5} have rank
    // sums 5 and 10, so u1 = 2 and u2 = 4, which add up to n1 * n2 = 6.
    const double u1 = r1 - n1 * (n1 + 1.0) / 2.0;
    const double u2 = r2 - n2 * (n2 + 1.0) / 2.0;
    short flag = 0;
    double p = 0.0;
    bool exact = false;
    if (!tiesFound && count1 < 50 && count2 < 50) {
        // The tail on u1's side of the mean is doubled. In that example u1 = 2 lies below 3, P(U
        // <= 2) = 4/10 and p = 0.8.
        const double tail =
            u1 <= n1 * n2 / 2.0 ? pwilcox(u1, n1, n2, 1, 0, &flag) : pwilcox(u1 - 1.0, n1, n2, 0, 0, &flag);
        p = MPStats::clampProbability(2.0 * tail);
        exact = true;
    } else {
        const double tieSum = tieSumOf(ties, total);
        // A tie or a group of 50 or more led here, so n is at least 2 and the divisor is not zero.
        // When every value ties, the tie term equals n + 1, sigma is 0 and p becomes 1.
        const double sigma = std::sqrt((n1 * n2 / 12.0) * ((n + 1.0) - tieSum / (n * (n - 1.0))));
        p = normalApproximation(u1 - n1 * n2 / 2.0, sigma, &flag);
    }
    if (flag)
        error = true;
    results.group1.uStatistic = u1;
    results.group2.uStatistic = u2;
    results.group1.rankSum = r1;
    results.group2.rankSum = r2;
    results.pValue = std::isfinite(p) ? p : 0.0;
    results.exactP = exact;
    // medianOf works on its own copy, so the caller's groups keep their order despite the
    // non-const references.
    results.group1.center = medianOf(group1);
    results.group2.center = medianOf(group2);
    results.difference = MPStats::finiteOrMarker(results.group1.center - results.group2.center);
    results.group1.count = count1;
    results.group2.count = count2;
}
