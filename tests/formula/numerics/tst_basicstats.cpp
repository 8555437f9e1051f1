/*
 * Checks the descriptive statistics against values worked out by hand, and the combined summary
 * against the single statistics. CalcSingleStatistic returns true on failure and writes its result
 * through a reference, so the tests look at both the flag and the output value. The median
 * reorders its input, which is why copies are made wherever the original order matters. The
 * summary test runs both calculations on the same generated data, while Pearson's coefficient has
 * a small table of its own.
 */
#include "formula/numerics/BasicStats.h"
#include "support/MPTestMain.h"

#include <cmath>
#include <limits>
#include <random>

// Descriptive statistics: values from hand computation.
class TestBasicStats : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row that one adds.
    void statistic_data();
    void statistic();
    void medianSortsInPlace();
    void firstAfterMedianIsSmallest();
    void emptyLeavesOutUntouched();
    void unknownStatisticKeepsOut();
    void shortcuts();
    void summaryAgreesWithSingle_data();
    void summaryAgreesWithSingle();
    void pearson_data();
    void pearson();
};

using Values = QVector<double>;
// The value given for a result that cannot be computed or has overflowed. It is finite, so
// ordinary comparisons work on it.
constexpr double NA = 1.79e308;

void TestBasicStats::statistic_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("stat");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("failed");
    const Values four{1, 2, 3, 4};
    QTest::newRow("min") << Values{3, -1, 2} << 0 << -1.0 << false;
    QTest::newRow("max") << Values{3, -1, 2} << 1 << 3.0 << false;
    QTest::newRow("sum") << four << 2 << 10.0 << false;
    QTest::newRow("points") << four << 3 << 4.0 << false;
    QTest::newRow("mean") << four << 4 << 2.5 << false;
    QTest::newRow("median odd") << Values{3, 1, 2} << 5 << 2.0 << false;
    QTest::newRow("median even") << Values{4, 1, 3, 2} << 5 << 2.5 << false;
    // Divides by the count: (1 + 4 + 9 + 16) / 4 = 7.5.
    QTest::newRow("rms") << four << 6 << std::sqrt(7.5) << false;
    QTest::newRow("std dev") << four << 7 << std::sqrt(5.0 / 3.0) << false;
    // Divides by n - 1: the squared deviations from 2.5 add up to 5, over 3. The standard error
    // then divides by the four values as well, giving 5/12 under the root.
    QTest::newRow("variance") << four << 8 << 5.0 / 3.0 << false;
    QTest::newRow("std error") << four << 9 << std::sqrt(5.0 / 12.0) << false;
    QTest::newRow("skewness symmetric") << four << 10 << 0.0 << false;
    // Excess kurtosis with moments over n: the fourth moment 2.5625 over the squared second moment
    // 1.5625 is 1.64, minus 3 gives -1.36.
    QTest::newRow("kurtosis") << four << 11 << -1.36 << false;
    QTest::newRow("first") << Values{5, 1, 9} << 12 << 5.0 << false;
    QTest::newRow("last") << Values{5, 1, 9} << 13 << 9.0 << false;
    QTest::newRow("one value mean") << Values{7} << 4 << 7.0 << false;
    QTest::newRow("one value median") << Values{7} << 5 << 7.0 << false;
    // Spread and shape need at least two values; with one they report failure and also set the
    // output to NA.
    QTest::newRow("one value std dev") << Values{7} << 7 << NA << true;
    QTest::newRow("one value variance") << Values{7} << 8 << NA << true;
    QTest::newRow("one value std error") << Values{7} << 9 << NA << true;
    QTest::newRow("one value skewness") << Values{7} << 10 << NA << true;
    QTest::newRow("one value kurtosis") << Values{7} << 11 << NA << true;
    QTest::newRow("equal values variance") << Values{2, 2, 2} << 8 << 0.0 << false;
    QTest::newRow("equal values std dev") << Values{2, 2, 2} << 7 << 0.0 << false;
    // Equal values have a valid variance of 0, but skewness and kurtosis divide by the spread and
    // so fail.
    QTest::newRow("equal values skewness") << Values{2, 2, 2} << 10 << NA << true;
    QTest::newRow("equal values kurtosis") << Values{2, 2, 2} << 11 << NA << true;
    // Squares of such numbers are near 1e18, beyond the digits a double holds, so a formula that
    // subtracts sums of squares would lose the variance of 1. Deviations from the mean keep it.
    const Values far{1e9 + 1, 1e9 + 2, 1e9 + 3};
    QTest::newRow("variance far from zero") << far << 8 << 1.0 << false;
    QTest::newRow("std dev far from zero") << far << 7 << 1.0 << false;
    QTest::newRow("std error far from zero") << far << 9 << std::sqrt(1.0 / 3.0) << false;
    // The mean is 1e12 + 3, so the deviations are -2, -1 and 3. Their squares add up to 14 and
    // their cubes to 18, which gives the expected fraction.
    QTest::newRow("skewness far from zero") << Values{1e12 + 1, 1e12 + 2, 1e12 + 6} << 10
                                           << std::sqrt(3.0) * 18.0 / std::pow(14.0, 1.5) << false;
    // An infinite sum is replaced by NA yet does not count as a failure.
    QTest::newRow("overflowing sum") << Values{1.7e308, 1.7e308} << 2 << NA << false;
}

void TestBasicStats::statistic()
{
    QFETCH(Values, values);
    QFETCH(int, stat);
    QFETCH(double, expected);
    QFETCH(bool, failed);
    double out = -42.0;
    QCOMPARE(CalcSingleStatistic(values, out, MPStats::basicStats(stat)), failed);
    // A relative tolerance would shrink to nothing at an expected 0, so that case gets an absolute
    // one.
    if (expected == 0.0)
        QVERIFY(std::fabs(out) < 1e-12);
    else
        QVERIFY2(std::fabs(out - expected) <= 1e-9 * std::fabs(expected), qPrintable(QString::number(out, 'g', 17)));
}

void TestBasicStats::medianSortsInPlace()
{
    QVector<double> values{3, 1, 2};
    double out = 0;
    QVERIFY(!CalcSingleStatistic(values, out, MPStats::bsMedian));
    // The sorted order is a side effect that callers see.
    QCOMPARE(values, (QVector<double>{1, 2, 3}));
    // A copy that shared the data keeps its order.
    QVector<double> original{9, 8, 7};
    // QVector copies share their data until one is written to. The sort must detach first, or it
    // would reorder the original as well.
    QVector<double> shared = original;
    CalcSingleStatistic(shared, out, MPStats::bsMedian);
    QCOMPARE(original, (QVector<double>{9, 8, 7}));
}

void TestBasicStats::firstAfterMedianIsSmallest()
{
    QVector<double> values{5, 9, 1};
    double out = 0;
    CalcSingleStatistic(values, out, MPStats::bsMedian);
    // "First" takes whatever stands at the front, and the preceding median has moved 1 there from
    // the end. Order-dependent statistics must therefore run before the median or on a copy.
    CalcSingleStatistic(values, out, MPStats::bsFirst);
    QCOMPARE(out, 1.0);
}

void TestBasicStats::emptyLeavesOutUntouched()
{
    QVector<double> none;
    double out = 12.5;
    // Empty input is a failure, but unlike the one-value cases it does not write NA.
    QVERIFY(CalcSingleStatistic(none, out, MPStats::bsMean));
    QCOMPARE(out, 12.5);
}

void TestBasicStats::unknownStatisticKeepsOut()
{
    QVector<double> values{1, 2};
    double out = 4.0;
    // A number outside the known statistics is no failure and computes nothing. The replacement of
    // infinite values still runs, as the second call shows, where an infinite output becomes NA.
    QVERIFY(!CalcSingleStatistic(values, out, MPStats::basicStats(14)));
    QCOMPARE(out, 4.0);
    out = INFINITY;
    QVERIFY(!CalcSingleStatistic(values, out, MPStats::basicStats(-1)));
    QCOMPARE(out, NA);
}

void TestBasicStats::shortcuts()
{
    QVector<double> empty;
    // The shortcut has no failure flag; for empty input it returns 0.
    QCOMPARE(CalcMean(empty), 0.0);
    QVector<double> one{3};
    QCOMPARE(CalcStdDev(one), NA);
    QCOMPARE(CalcVariance(one), NA);
    QCOMPARE(CalcStdErr(one), NA);
    QVector<double> values{4, 1, 3, 2};
    QCOMPARE(CalcMedian(values), 2.5);
    QCOMPARE(values, (QVector<double>{1, 2, 3, 4}));
    QCOMPARE(CalcMean(values), 2.5);
}

namespace {

// A fixed seed repeats the same values on every run. The distribution's algorithm differs between
// standard libraries, so tests may compare two calculations on this data but not state exact
// results.
Values normalValues(int n, unsigned seed, double mean, double sd)
{
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> normal(mean, sd);
    Values values(n);
    for (double &x : values)
        x = normal(gen);
    return values;
}

// Fills a vector from a function of the index, for data with a known order or known ties.
template <class Make>
Values made(int n, Make make)
{
    Values values(n);
    for (int i = 0; i < n; ++i)
        values[i] = make(i);
    return values;
}

} // namespace

// The summary table's extremes, sum, count and median are those of the
// single statistics, bit for bit, whatever the order, spread and ties of the
// values: its median by selection is the middle of the sorted values.
void TestBasicStats::summaryAgreesWithSingle_data()
{
    QTest::addColumn<Values>("values");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("one") << Values{7};
    QTest::newRow("three") << Values{3, 1, 2};
    QTest::newRow("four") << Values{4, 1, 3, 2};
    // Odd and even counts take different paths: an odd count has one middle value, an even one
    // needs the mean of two.
    QTest::newRow("2,049 normal") << normalValues(2049, 1, 0, 1);
    QTest::newRow("2,050 normal") << normalValues(2050, 2, 0, 1);
    QTest::newRow("100,001 normal far from zero") << normalValues(100001, 3, 1000, 10);
    QTest::newRow("100,000 normal far from zero") << normalValues(100000, 4, 1000, 10);
    QTest::newRow("ascending") << made(100000, [](int i) { return i * 0.5; });
    QTest::newRow("descending") << made(100001, [](int i) { return -i * 0.25; });
    QTest::newRow("ten levels") << made(100000, [](int i) { return double(i * 7919 % 10); });
    // The two middle values lie in the lowest and the highest bucket.
    QTest::newRow("two levels, halves") << made(100000, [](int i) { return double(i % 2); });
    // There are 50,001 ones against 50,000 zeros, so the middle value is the first of the ones.
    // With equal halves the median is 0.5.
    QTest::newRow("two levels, one more high") << made(100001, [](int i) { return double(i % 2 == 0); });
    Values outlier = normalValues(100000, 5, 0, 1);
    outlier[0] = 1e300;
    outlier[77] = -1e300;
    QTest::newRow("far outliers") << outlier;
    QTest::newRow("powers of two") << made(100000, [](int i) { return std::ldexp(1.0, (i * 31) % 2000 - 1000); });
    Values extremes = normalValues(10000, 6, 0, 1);
    extremes[10] = -1.7e308;
    extremes[20] = 1.7e308;
    // The distance between the two extremes, 3.4e308, is itself too large for a double, so a
    // bucket width derived from it would be infinite.
    QTest::newRow("extremes an overflow apart") << extremes;
    QTest::newRow("all equal") << Values(10000, 5.0);
    QTest::newRow("all equal, sum of the middle overflows") << Values(10000, 1.7e308);
    QTest::newRow("signed zeros") << made(10001, [](int i) { return i % 3 == 0 ? -0.0 : (i % 3 == 1 ? 0.0 : 1.0); });
    Values withNan = normalValues(10000, 7, 0, 1);
    withNan[5] = nan;
    withNan[6000] = nan;
    // The comparison uses ==, which is false for NaN on either side, so these rows pass only if
    // both calculations give the same value that is not NaN.
    QTest::newRow("not a number among them") << withNan;
    Values firstNan = normalValues(5001, 8, 0, 1);
    firstNan[0] = nan;
    QTest::newRow("not a number first") << firstNan;
    Values infinite = normalValues(10001, 9, 0, 1);
    infinite[3] = inf;
    infinite[4] = -inf;
    QTest::newRow("infinities") << infinite;
}

void TestBasicStats::summaryAgreesWithSingle()
{
    QFETCH(Values, values);
    // Works on a copy because the summary receives a writable pointer and may reorder the values.
    Values summaryValues = values;
    double out[12];
    CalcSummaryStatistics(summaryValues.data(), summaryValues.size(), out);
    for (int stat : {MPStats::bsMinimum, MPStats::bsMaximum, MPStats::bsSum, MPStats::bsPoints, MPStats::bsMedian}) {
        // A fresh copy for each statistic keeps the original order. Rounding in the sum depends on
        // that order, and the results must match exactly.
        Values single = values;
        double expected = 0;
        QVERIFY(!CalcSingleStatistic(single, expected, MPStats::basicStats(stat)));
        // Equal as numbers: a zero may keep either sign.
        QVERIFY2(out[stat] == expected, qPrintable(QStringLiteral("statistic %1: %2, not %3")
                                                       .arg(stat)
                                                       .arg(out[stat], 0, 'g', 17)
                                                       .arg(expected, 0, 'g', 17)));
    }
}

void TestBasicStats::pearson_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<double>("r");
    QTest::addColumn<bool>("failed");
    QTest::newRow("perfect") << Values{1, 2, 3} << Values{2, 4, 6} << 1.0 << false;
    QTest::newRow("inverse") << Values{1, 2, 3} << Values{3, 2, 1} << -1.0 << false;
    // A constant series has no spread to divide by, so the coefficient is undefined and reported
    // as a failure.
    QTest::newRow("constant y") << Values{1, 2, 3} << Values{5, 5, 5} << 0.0 << true;
    QTest::newRow("lengths differ") << Values{1, 2, 3} << Values{1, 2, 3, 4} << 0.0 << true;
    QTest::newRow("empty") << Values{} << Values{} << 0.0 << true;
}

void TestBasicStats::pearson()
{
    QFETCH(Values, x);
    QFETCH(Values, y);
    QFETCH(double, r);
    QFETCH(bool, failed);
    // Starts away from 0 so that the failing rows also prove that the output is set to 0.
    double out = 9;
    QCOMPARE(ComputePearson(x, y, out), failed);
    QVERIFY(std::fabs(out - r) < 1e-12);
}

MP_TEST_MAIN(TestBasicStats)
#include "tst_basicstats.moc"
