/*
 * Fills results.postRows with one row per compared pair of group means: the difference, a
 * statistic, a p value, a critical value and flag bits for what could not be computed. The
 * functions after the unnamed namespace pick a method and pass the means, indexed by group, to a
 * shared loop; Holm then sorts and rescans its rows, while Dunnett runs a loop of its own. The
 * error mean square, its degrees of freedom and the group sizes are read from results, so they
 * must be set before a call. A return of true means that no comparisons were made.
 */
#include "core/Accessors.h"
#include "formula/numerics/Distributions.h"
#include "formula/numerics/Dunnett.h"
#include "statistics/AnovaResults.h"
#include "statistics/DunnetControl.h"
#include "formula/numerics/StatsValues.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using MPStats::clampProbability;

namespace {

constexpr int MaxGroups = 250;
constexpr double Root2 = 1.4142135623730951;

// Bits combined in POSTdata::flags. The first four say that the matching number is a placeholder 0
// or does not apply, so a reader must check the bit before the number. TooManyForDunnett depends
// on the group count alone and leaves the numbers in place.
enum Flags { NoStatistic = 1, NoPValue = 2, NoCritical = 4, NoThreshold = 8, TooManyForDunnett = 16 };

double alphaOf(int level)
{
    switch (level) {
    case 1: return 0.05;
    case 2: return 0.01;
    default: return 0.10;
    }
}

// Steps every test shares: the group limit, the row count and code.
bool start(AnovaResults &results, int code, int comparisons)
{
    // False here means refused, the opposite of the tests' own convention, so rangeTest and
    // naturalOrderTest turn it into true. Rows and count from an earlier test stay as they were;
    // only postTest tells of the refusal.
    if (results.numLevelsA > MaxGroups) {
        results.postTest = AnovaResults::PostTestTooManyGroups;
        return false;
    }
    results.numComparisons = comparisons;
    results.postRows.resize(comparisons);
    results.postTest = code;
    return true;
}

// Counts each unordered pair once: 5 groups give 10, and 0 or 1 group gives 0. The loops that fill
// the rows index without a check and rely on this count.
int allPairs(int k)
{
    return k * (k - 1) / 2;
}

// The standard errors of pairs from the error term, with each group's 1 / n
// taken once rather than for each of its pairs.
class PairErrors
{
public:
    explicit PairErrors(const AnovaResults &results) : ms(results.errorRow.ms)
    {
        // The max keeps a negative group count from turning into a huge size_t.
        inverse.resize(size_t(std::max(results.numLevelsA, 0)));
        // A group size of 0 gives an infinite inverse, which standardError later rejects as not
        // finite.
        for (size_t g = 0; g < inverse.size(); ++g)
            inverse[g] = 1.0 / results.getNumInCell(int(g), 0);
    }
    // Flag 1 (and 2, since no p value follows) when it is 0 or not a number.
    bool standardError(int a, int b, POSTdata &row, double &se) const
    {
        // With ms = 4 and two groups of 8 this is sqrt(0.25 * 4) = 1. se is written even when the
        // function returns false, because callers still multiply it into a critical value and test
        // that product.
        se = std::sqrt((inverse[size_t(b)] + inverse[size_t(a)]) * ms);
        if (se > 0.0 && std::isfinite(se))
            return true;
        row.flags |= NoStatistic | NoPValue;
        row.statistic = row.pValue = 0.0;
        return false;
    }

private:
    std::vector<double> inverse;
    double ms;
};

// A p value from a distribution call: flag 2 when it failed.
void storeP(POSTdata &row, double p, short flag)
{
    // The finiteness test catches a NaN or infinity that came back without a flag. The statistic
    // is left alone, since it stays usable when only the probability failed.
    if (flag || !std::isfinite(p)) {
        row.flags |= NoPValue;
        row.pValue = 0.0;
    } else {
        row.pValue = clampProbability(p);
    }
}

void startRow(POSTdata &row, int first, int second, double d)
{
    // Replacing the whole row clears what an earlier test left there, as resize keeps existing
    // elements. This must run before standardError and storeP, which only add flag bits.
    row = POSTdata(QString(), d, 0.0, 0.0, 0.0, 0);
    row.first = first;
    row.second = second;
}

// Groups by ascending mean; pairs from the largest span down.
QVector<LDPair> rangeOrder(const QVector<double> &means)
{
    // Each entry carries the group's original index beside its mean, so a position in the sorted
    // range can still be traced to its group.
    QVector<LDPair> order(means.size());
    for (int i = 0; i < means.size(); ++i)
        order[i] = LDPair(i, means[i]);
    sortLDPairsByValue(order.begin(), order.end());
    return order;
}

enum class RangeTest { Tukey, NewmanKeuls, Scheffe, FisherLSD };

// Runs the four tests that compare groups in order of their means. Setup, row order and standard
// error are common; the statistic, the distribution and the critical value depend on the test.
// True comes back only when the group limit stops it.
bool rangeTest(AnovaResults &results, QVector<double> &means, RangeTest test, int code)
{
    const int k = results.numLevelsA;
    if (!start(results, code, allPairs(k)))
        return true;
    if (k < 2)
        return false;
    const double nu = results.errorRow.df;
    const double alpha = alphaOf(results.alphaLevel);
    const double nu1 = results.factorARow.df;
    short quantileFlag = 0;
    double quantile = 0.0;
    // Tukey and Scheffe use one quantile for the whole table, so it is found once, before the
    // loop. The other two tests leave it at 0 with no failure recorded.
    if (test == RangeTest::Tukey)
        quantile = qtukey(1.0 - alpha, 1.0, k, nu, 1, 0, &quantileFlag);
    else if (test == RangeTest::Scheffe)
        quantile = qf(1.0 - alpha, nu1, nu, 1, 0, &quantileFlag);
    const bool quantileFailed = quantileFlag || !std::isfinite(quantile);
    const QVector<LDPair> order = rangeOrder(means);
    const PairErrors errors(results);
    int r = 0;
    // With 4 groups at sorted positions 0 to 3, the pairs (hi, lo) run (3,0), (3,1), (3,2), (2,0),
    // (2,1), (1,0), filling the 6 rows that allPairs counted. The higher mean comes first, so d is
    // not negative for ordinary means.
    for (int hi = k - 1; hi >= 1; --hi) {
        for (int lo = 0; lo < hi; ++lo) {
            const int a = order[hi].index, b = order[lo].index;
            POSTdata &row = results.postRows[r++];
            const double d = means[a] - means[b];
            startRow(row, a, b, d);
            double se = 0.0;
            const bool haveSE = errors.standardError(a, b, row, se);
            short flag = 0;
            switch (test) {
            case RangeTest::Tukey:
            case RangeTest::NewmanKeuls: {
                if (haveSE) {
                    // The studentized range is scaled by the error of a single mean, while se is
                    // that of a difference, sqrt(2) times as large for equal sizes; Root2 makes up
                    // for it. With d = 3 and se = 1 the statistic is 4.24.
                    row.statistic = Root2 * std::fabs(d) / se;
                    // Tukey treats every pair as if it spanned all k means. Newman-Keuls uses the
                    // number of means the pair covers: positions 3 and 1 give 3, neighbours give
                    // 2.
                    const double span = test == RangeTest::Tukey ? k : hi - lo + 1;
                    storeP(row, ptukey(row.statistic, 1.0, span, nu, 0, 0, &flag), flag);
                }
                if (test == RangeTest::Tukey)
                    row.critValue = se * quantile / Root2;
                else
                    row.flags |= NoThreshold;
                break;
            }
            case RangeTest::Scheffe: {
                // F is d squared over nu1 * v, and the critical difference is the same relation
                // solved for d. With d = 3, v = 1 and nu1 = 3, F is 3; a quantile of 3.1 gives
                // sqrt(9.3) = 3.05, so both ways of comparing find the difference too small.
                const double v = se * se;
                if (haveSE) {
                    row.statistic = std::fabs(d) / std::sqrt(v);
                    storeP(row, pf(d * d / (nu1 * v), nu1, nu, 0, 0, &flag), flag);
                }
                row.critValue = std::sqrt(v) * std::sqrt(nu1 * quantile);
                break;
            }
            case RangeTest::FisherLSD:
                if (haveSE) {
                    // A plain two-sided t test on the pooled error, with no adjustment for the
                    // number of pairs.
                    row.statistic = std::fabs(d) / se;
                    storeP(row, 2.0 * pt(row.statistic, nu, 0, 0, &flag), flag);
                }
                row.flags |= NoThreshold;
                break;
            }
            // The critical value can fail even with a good quantile, when se itself is infinite or
            // NaN.
            if ((test == RangeTest::Tukey || test == RangeTest::Scheffe) && (quantileFailed || !std::isfinite(row.critValue))) {
                row.flags |= NoCritical;
                row.critValue = 0.0;
            }
        }
    }
    return false;
}

// Bonferroni and the unadjusted rows of Holm, in natural order.
bool naturalOrderTest(AnovaResults &results, QVector<double> &means, bool bonferroni)
{
    const int k = results.numLevelsA;
    const int m = allPairs(k);
    if (!start(results, bonferroni ? AnovaResults::Bonferroni : AnovaResults::Holm, m))
        return true;
    if (m == 0)
        return false;
    const double nu = results.errorRow.df;
    const double alpha = alphaOf(results.alphaLevel);
    short quantileFlag = 0;
    // alpha is shared among m pairs and two tails: 4 groups give m = 6, and 0.05 / 12 = 0.00417
    // per tail. The return for m == 0 above keeps this from dividing by zero.
    const double tStar = bonferroni ? qt(1.0 - alpha / (2.0 * m), nu, 1, 0, &quantileFlag) : 0.0;
    const bool quantileFailed = quantileFlag || !std::isfinite(tStar);
    const PairErrors errors(results);
    int r = 0;
    for (int i = 0; i + 1 < k; ++i) {
        for (int j = i + 1; j < k; ++j) {
            POSTdata &row = results.postRows[r++];
            const double d = means[i] - means[j];
            startRow(row, i, j, d);
            double se = 0.0;
            const bool haveSE = errors.standardError(i, j, row, se);
            if (haveSE) {
                row.statistic = std::fabs(d) / se;
                short flag = 0;
                const double raw = 2.0 * pt(row.statistic, nu, 0, 0, &flag);
                // Multiplying p by m matches dividing alpha by it: over 6 pairs a raw 0.02 becomes
                // 0.12, while 0.3 becomes 1.8 and is stored as 1.
                const double p = bonferroni ? raw * m : raw;
                // Taken as p when below 1 and 1 otherwise, so NaN becomes 1.
                storeP(row, p < 1.0 ? p : 1.0, flag);
            }
            if (bonferroni) {
                row.critValue = se * tStar;
                if (quantileFailed || !std::isfinite(row.critValue)) {
                    row.flags |= NoCritical;
                    row.critValue = 0.0;
                }
            }
        }
    }
    return false;
}

// The order of POSTdataSorter (failed p first, then ascending p, NaN last),
// with equal keys left in their natural order: small keys are sorted stably
// and the rows then moved into place once.
void sortPostRows(QVector<POSTdata> &rows)
{
    struct Key {
        double order; // -1 failed, the p value, or +inf for not a number
        int row;
    };
    const int n = rows.size();
    std::vector<Key> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const POSTdata &row = rows.at(i);
        const double p = row.pValue;
        // A failed row holds a p value of 0, the same as a real zero, so the flag is tested first
        // and puts it ahead of every real p.
        const double order = (row.flags & NoPValue) ? -1.0 : (std::isnan(p) ? HUGE_VAL : p);
        keys[size_t(i)] = {order, i};
    }
    // Every key is a number, so < is a strict order; equal keys keep their rows' order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.order < b.order; });
    // The rows are gathered in their new order: each read is independent of
    // the one before, where following the permutation's cycles is not.
    QVector<POSTdata> sorted(n);
    // Each index occurs once in keys, so no row is moved from twice.
    for (int i = 0; i < n; ++i)
        sorted[i] = std::move(rows[keys[size_t(i)].row]);
    rows.swap(sorted);
}

} // namespace

bool TukeyHSDPostTest(AnovaResults &results, QVector<double> &means)
{
    return rangeTest(results, means, RangeTest::Tukey, AnovaResults::TukeyHSD);
}

bool NewmanKeulsPostTest(AnovaResults &results, QVector<double> &means)
{
    return rangeTest(results, means, RangeTest::NewmanKeuls, AnovaResults::NewmanKeuls);
}

bool ScheffePostTest(AnovaResults &results, QVector<double> &means)
{
    return rangeTest(results, means, RangeTest::Scheffe, AnovaResults::Scheffe);
}

bool FisherLSDPostTest(AnovaResults &results, QVector<double> &means)
{
    return rangeTest(results, means, RangeTest::FisherLSD, AnovaResults::FisherLSD);
}

bool BonferroniTest(AnovaResults &results, QVector<double> &means)
{
    return naturalOrderTest(results, means, true);
}

// Steps down from the smallest p until one is not below its threshold. With alpha 0.05 and p
// values 0.01, 0.03 and 0.04, the thresholds are 0.0167 and 0.025; the second row ends the scan,
// and the third gets NoThreshold although 0.04 is below 0.05.
bool HolmTest(AnovaResults &results, QVector<double> &means)
{
    if (naturalOrderTest(results, means, false))
        return true;
    const int m = results.numComparisons;
    sortPostRows(results.postRows);
    const double alpha = alphaOf(results.alphaLevel);
    bool stopped = false;
    for (int r = 0; r < m; ++r) {
        POSTdata &row = results.postRows[r];
        row.critValue = 0.0;
        if (stopped) {
            row.flags |= NoThreshold;
        } else if (row.flags & NoPValue) {
            row.flags |= NoCritical;
        } else {
            // The divisor depends on the row's position, so the sort has to come first. Failed
            // rows use up positions too: with one failed row of three, the first real p value is
            // held against alpha / 2.
            row.critValue = alpha / (m - r);
        }
        // Equality stops the scan as well. The stopping row keeps its threshold and stays
        // unflagged.
        if (!stopped && row.flags == 0 && row.critValue <= row.pValue)
            stopped = true;
    }
    return false;
}

bool DunnettTest(AnovaResults &results, QVector<double> &means)
{
    const int k = results.numLevelsA;
    // Tested before the control group is chosen, so that nothing is chosen for a table that cannot
    // be made. It also means that start below cannot refuse.
    if (k > MaxGroups) {
        results.postTest = AnovaResults::PostTestTooManyGroups;
        return true;
    }
    if (!DunnetControl::chooseControlGroup(results)) {
        results.postTest = AnovaResults::NoPostTest;
        return true;
    }
    start(results, AnovaResults::Dunnett, qMax(k - 1, 0));
    // Forced into the range of groups and written back, so the stored index agrees with the one
    // used for the means.
    const int control = qBound(0, results.controlGroup, qMax(k - 1, 0));
    results.controlGroup = control;
    if (k < 2)
        return false;
    const double nu = results.errorRow.df;
    const double alpha = alphaOf(results.alphaLevel);
    // Groups of different sizes correlate their comparisons unequally:
    // comparison i with the control has lambda_i = sqrt(n_i / (n_i + n_c)),
    // and the equal-size distribution would be wrong in the third digit.
    std::vector<double> lambda;
    bool equalSizes = true;
    const double controlSize = results.getNumInCell(control, 0);
    for (int i = 0; i < k; ++i) {
        if (i == control)
            continue;
        // lambda gets one entry per group other than the control, in row order. A group of 5
        // against a control of 20 gives sqrt(5 / 25) = 0.447, and equal sizes give 0.707. The test
        // on the sum avoids 0 / 0.
        const double n = results.getNumInCell(i, 0);
        equalSizes = equalSizes && n == controlSize;
        lambda.push_back(n + controlSize > 0.0 ? std::sqrt(n / (n + controlSize)) : 0.0);
    }
    const int m = k - 1;
    // The equal-size function takes k, control included, while the design version takes m, the
    // length of lambda. The quantile below takes the same branch, so p values and critical values
    // rest on one distribution.
    const auto probability = [&](double q, int *error) {
        return equalSizes ? PDunnett(q, k, nu, 1, 0.0, error) : PDunnettDesign(q, m, lambda.data(), nu, 1, 0.0, error);
    };
    int quantileError = 0;
    const double dStar = equalSizes ? QDunnett(1.0 - alpha, k, nu, 1, 0.0, &quantileError)
                                    : QDunnettDesign(1.0 - alpha, m, lambda.data(), nu, 1, 0.0, &quantileError);
    const bool quantileFailed = quantileError != 0 || !std::isfinite(dStar);
    const PairErrors errors(results);
    int r = 0;
    for (int i = 0; i < k; ++i) {
        if (i == control)
            continue;
        POSTdata &row = results.postRows[r++];
        const double d = means[control] - means[i];
        startRow(row, control, i, d);
        // Only a mark: the row is still worked out like the others.
        if (k > DunnettMaxGroups)
            row.flags |= TooManyForDunnett;
        double se = 0.0;
        const bool haveSE = errors.standardError(control, i, row, se);
        if (haveSE) {
            row.statistic = std::fabs(d) / se;
            int error = 0;
            const double p = 1.0 - probability(row.statistic, &error);
            // Passing error != 0 instead of the code itself keeps a large int from being cut to 0
            // when narrowed to short.
            storeP(row, p, short(error != 0));
        }
        row.critValue = se * dStar;
        if (quantileFailed || !std::isfinite(row.critValue)) {
            row.flags |= NoCritical;
            row.critValue = 0.0;
        }
    }
    return false;
}
