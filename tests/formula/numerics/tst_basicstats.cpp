#include "formula/numerics/BasicStats.h"
#include "support/MPTestMain.h"

#include <cmath>

// Descriptive statistics: values from hand computation.
class TestBasicStats : public QObject
{
    Q_OBJECT
private slots:
    void statistic_data();
    void statistic();
    void medianSortsInPlace();
    void firstAfterMedianIsSmallest();
    void emptyLeavesOutUntouched();
    void unknownStatisticKeepsOut();
    void shortcuts();
    void pearson_data();
    void pearson();
};

using Values = QVector<double>;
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
    QTest::newRow("rms") << four << 6 << std::sqrt(7.5) << false;
    QTest::newRow("std dev") << four << 7 << std::sqrt(5.0 / 3.0) << false;
    QTest::newRow("variance") << four << 8 << 5.0 / 3.0 << false;
    QTest::newRow("std error") << four << 9 << std::sqrt(5.0 / 12.0) << false;
    QTest::newRow("skewness symmetric") << four << 10 << 0.0 << false;
    QTest::newRow("kurtosis") << four << 11 << -1.36 << false;
    QTest::newRow("first") << Values{5, 1, 9} << 12 << 5.0 << false;
    QTest::newRow("last") << Values{5, 1, 9} << 13 << 9.0 << false;
    QTest::newRow("one value mean") << Values{7} << 4 << 7.0 << false;
    QTest::newRow("one value median") << Values{7} << 5 << 7.0 << false;
    QTest::newRow("one value std dev") << Values{7} << 7 << NA << true;
    QTest::newRow("one value variance") << Values{7} << 8 << NA << true;
    QTest::newRow("one value std error") << Values{7} << 9 << NA << true;
    QTest::newRow("one value skewness") << Values{7} << 10 << NA << true;
    QTest::newRow("one value kurtosis") << Values{7} << 11 << NA << true;
    QTest::newRow("equal values variance") << Values{2, 2, 2} << 8 << 0.0 << false;
    QTest::newRow("equal values std dev") << Values{2, 2, 2} << 7 << 0.0 << false;
    QTest::newRow("equal values skewness") << Values{2, 2, 2} << 10 << NA << true;
    QTest::newRow("equal values kurtosis") << Values{2, 2, 2} << 11 << NA << true;
    const Values far{1e9 + 1, 1e9 + 2, 1e9 + 3};
    QTest::newRow("variance far from zero") << far << 8 << 1.0 << false;
    QTest::newRow("std dev far from zero") << far << 7 << 1.0 << false;
    QTest::newRow("std error far from zero") << far << 9 << std::sqrt(1.0 / 3.0) << false;
    QTest::newRow("skewness far from zero") << Values{1e12 + 1, 1e12 + 2, 1e12 + 6} << 10
                                           << std::sqrt(3.0) * 18.0 / std::pow(14.0, 1.5) << false;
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
    QCOMPARE(values, (QVector<double>{1, 2, 3}));
    // A copy that shared the data keeps its order.
    QVector<double> original{9, 8, 7};
    QVector<double> shared = original;
    CalcSingleStatistic(shared, out, MPStats::bsMedian);
    QCOMPARE(original, (QVector<double>{9, 8, 7}));
}

void TestBasicStats::firstAfterMedianIsSmallest()
{
    QVector<double> values{5, 9, 1};
    double out = 0;
    CalcSingleStatistic(values, out, MPStats::bsMedian);
    CalcSingleStatistic(values, out, MPStats::bsFirst);
    QCOMPARE(out, 1.0);
}

void TestBasicStats::emptyLeavesOutUntouched()
{
    QVector<double> none;
    double out = 12.5;
    QVERIFY(CalcSingleStatistic(none, out, MPStats::bsMean));
    QCOMPARE(out, 12.5);
}

void TestBasicStats::unknownStatisticKeepsOut()
{
    QVector<double> values{1, 2};
    double out = 4.0;
    QVERIFY(!CalcSingleStatistic(values, out, MPStats::basicStats(14)));
    QCOMPARE(out, 4.0);
    out = INFINITY;
    QVERIFY(!CalcSingleStatistic(values, out, MPStats::basicStats(-1)));
    QCOMPARE(out, NA);
}

void TestBasicStats::shortcuts()
{
    QVector<double> empty;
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

void TestBasicStats::pearson_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<double>("r");
    QTest::addColumn<bool>("failed");
    QTest::newRow("perfect") << Values{1, 2, 3} << Values{2, 4, 6} << 1.0 << false;
    QTest::newRow("inverse") << Values{1, 2, 3} << Values{3, 2, 1} << -1.0 << false;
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
    double out = 9;
    QCOMPARE(ComputePearson(x, y, out), failed);
    QVERIFY(std::fabs(out - r) < 1e-12);
}

MP_TEST_MAIN(TestBasicStats)
#include "tst_basicstats.moc"
