/*
 * Checks the calculator's statistics on plain arrays, on blocks of worksheet cells and on pairs of
 * columns. The functions return true on failure and put the result in an output argument, so the
 * tests look at both. Array tests mostly go through a helper that works on a copy, while the
 * median tests call the function directly to see what happens to the order of the data. Cell tests
 * fill a CalcTestLink by row and column and mask cells to take them out.
 */
#include "CalcTestLink.h"

#include "formula/CalcStatistics.h"
#include "formula/numerics/NumericDefs.h"

#include <QtTest>

#include <cmath>

namespace {

// Keeps the failure flag beside the output, since some cases fail with a set value and others
// leave the output alone.
struct Outcome {
    bool failed;
    double value;
};

// The values are taken by copy because the median reorders its data. A distinctive start value
// shows whether the output was written at all.
Outcome statistic(std::vector<double> values, int which, double start = 0.0)
{
    double out = start;
    const bool failed = CalcStats::singleStatistic(values.data(), int(values.size()), out, which);
    return {failed, out};
}

} // namespace

class tst_CalcStatistics : public QObject
{
    Q_OBJECT
private slots:
    void oneToFour_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("expected");
        QTest::newRow("minimum") << 0 << 1.0;
        QTest::newRow("maximum") << 1 << 4.0;
        QTest::newRow("sum") << 2 << 10.0;
        QTest::newRow("points") << 3 << 4.0;
        QTest::newRow("mean") << 4 << 2.5;
        QTest::newRow("median") << 5 << 2.5;
        // The squares 9 + 1 + 16 + 4 make 30, and 30 / 4 = 7.5.
        QTest::newRow("rms") << 6 << std::sqrt(7.5);
        // The squared deviations from 2.5 add up to 5 and are divided by n - 1 = 3. The standard
        // error divides this variance by n again: 5 / 3 / 4 = 5 / 12.
        QTest::newRow("std deviation") << 7 << std::sqrt(5.0 / 3.0);
        QTest::newRow("variance") << 8 << 5.0 / 3.0;
        QTest::newRow("std error") << 9 << std::sqrt(5.0 / 12.0);
        QTest::newRow("skewness") << 10 << 0.0;
        // This is the excess kurtosis with divisor n: the fourth moment 2.5625 over the squared
        // variance 1.25 * 1.25 = 1.5625 gives 1.64, less 3.
        QTest::newRow("kurtosis") << 11 << -1.36;
        QTest::newRow("first") << 12 << 3.0;
        QTest::newRow("last") << 13 << 2.0;
    }

    void oneToFour()
    {
        QFETCH(int, which);
        QFETCH(double, expected);
        const Outcome o = statistic({3, 1, 4, 2}, which);
        QVERIFY(!o.failed);
        QVERIFY2(std::fabs(o.value - expected) < 1e-12, qPrintable(QString::number(o.value, 'g', 17)));
    }

    void medianSortsInPlace()
    {
        // The vector is passed directly so that its new order can be seen. A caller who wants the
        // first or last value must ask before the median.
        std::vector<double> v{3, 1, 2};
        double out = 0;
        QVERIFY(!CalcStats::singleStatistic(v.data(), 3, out, 5));
        QCOMPARE(out, 2.0);
        QCOMPARE(v, (std::vector<double>{1, 2, 3}));
        // Afterwards the first value is the smallest.
        QVERIFY(!CalcStats::singleStatistic(v.data(), 3, out, 12));
        QCOMPARE(out, 1.0);
    }

    void medianWithANotANumberDoesNotBreakTheSort()
    {
        std::vector<double> v{5, std::nan(""), 1, 3};
        double out = 0;
        QVERIFY(!CalcStats::singleStatistic(v.data(), 4, out, 5));
        // The NaN sorts to the end but still counts: 1, 3, 5, NaN gives (3 + 5) / 2 = 4. With a
        // plain less-than, NaN breaks the ordering std::sort requires.
        QCOMPARE(out, 4.0);
    }

    void singleValue_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<double>("expected");
        QTest::newRow("mean") << 4 << false << 7.0;
        QTest::newRow("points") << 3 << false << 1.0;
        QTest::newRow("rms") << 6 << false << 7.0;
        // With one value n - 1 is 0 and there is no spread, so these report failure and give
        // MPLargeNumber.
        QTest::newRow("std deviation") << 7 << true << MPLargeNumber;
        QTest::newRow("variance") << 8 << true << MPLargeNumber;
        QTest::newRow("std error") << 9 << true << MPLargeNumber;
        QTest::newRow("skewness") << 10 << true << MPLargeNumber;
        QTest::newRow("kurtosis") << 11 << true << MPLargeNumber;
    }

    void singleValue()
    {
        QFETCH(int, which);
        QFETCH(bool, failed);
        QFETCH(double, expected);
        const Outcome o = statistic({7}, which);
        QCOMPARE(o.failed, failed);
        QCOMPARE(o.value, expected);
    }

    void equalValuesHaveNoShape()
    {
        // A variance of 0 is a valid result, but skewness and kurtosis would divide by it and
        // fail.
        QCOMPARE(statistic({2, 2, 2}, 8).value, 0.0);
        QVERIFY(!statistic({2, 2, 2}, 7).failed);
        QVERIFY(statistic({2, 2, 2}, 10).failed);
        QCOMPARE(statistic({2, 2, 2}, 11).value, MPLargeNumber);
    }

    void noValuesAndUnknownStatistics()
    {
        const Outcome none = statistic({}, 4, 9.0);
        QVERIFY(none.failed);
        QCOMPARE(none.value, 9.0);
        const Outcome unknown = statistic({1, 2}, 14, 6.0);
        // An unknown number is not reported as a failure; the unchanged output is the only sign.
        QVERIFY(!unknown.failed);
        QCOMPARE(unknown.value, 6.0);
    }

    void blocksReadOnlyValidCells()
    {
        CalcTestLink link(3, 4);
        link.put(0, 0, 1);
        link.put(1, 0, 2);
        link.mask(1, 0);
        link.put(3, 0, 5);
        link.put(0, 1, 10);
        link.put(2, 2, 100);
        std::vector<double> buffer;
        double out = -1;
        // The block is given as first row, first column, last row, last column. The sum is 1 + 5 +
        // 10: the masked 2 is skipped and the 100 lies in column 2.
        QVERIFY(!CalcStats::blockStatistic(link, 2, {0, 0, 3, 1}, buffer, out));
        QCOMPARE(out, 16.0);
        QVERIFY(!CalcStats::blockStatistic(link, 3, {1, 1, 3, 1}, buffer, out));
        QCOMPARE(out, 0.0);
        // A block without valid cells has a count of 0 but no mean.
        QVERIFY(CalcStats::blockStatistic(link, 4, {1, 1, 3, 1}, buffer, out));
    }

    void correlationPairsTheValidValues()
    {
        CalcTestLink link(3, 5);
        const double x[5] = {1, 2, 3, 4, 5};
        const double y[5] = {5, 4, 3, 2, 1};
        for (int r = 0; r < 5; ++r) {
            link.put(r, 0, x[r]);
            link.put(r, 1, y[r]);
        }
        std::vector<double> bx, by;
        double r = 0;
        QVERIFY(!CalcStats::correlation(link, 0, 1, 0, 4, bx, by, r));
        QCOMPARE(r, -1.0);
        QVERIFY(!CalcStats::correlation(link, 1, 0, 0, 4, bx, by, r));
        QCOMPARE(r, -1.0);
        // Five values against four: refused.
        link.mask(2, 1);
        QVERIFY(CalcStats::correlation(link, 0, 1, 0, 4, bx, by, r));
        // A refusal also resets the result, which held -1 from the call before.
        QCOMPARE(r, 0.0);
        // Text columns and missing columns are refused.
        link.setTextColumn(2);
        QVERIFY(CalcStats::correlation(link, 0, 2, 0, 4, bx, by, r));
        QVERIFY(CalcStats::correlation(link, 0, 7, 0, 4, bx, by, r));
    }
};

QTEST_APPLESS_MAIN(tst_CalcStatistics)
#include "tst_calcstatistics.moc"
