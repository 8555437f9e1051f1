/*
 * Tests the calculations on samples small enough to work out by hand, then against reference
 * values read from JSON, and finally through the drivers that read sheet columns. The calculations
 * report failure through a bool or flag argument, while the drivers return true on failure and
 * raise numbered messages, which Messages collects. NA appears both as an unbounded but valid
 * result and as the result of a failed calculation, so the error flag is checked beside it. Inputs
 * such as testValue and the group columns travel in the same TTestResults that receives the
 * results, and must be set before the call.
 */
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "statistics/RankTests.h"
#include "statistics/TTest.h"
#include "statistics/TestDrivers.h"
#include "StatsFixtures.h"
#include "support/MPTestMain.h"

using namespace StatsFixtures;
using Values = QVector<double>;
// Takes the place of an infinite or undefined result. Its sign carries the direction, so three 2s
// tested against 5 give a t of -NA.
constexpr double NA = 1.79e308;

// The t tests, the rank tests and the drivers that run them on columns.
// References: tests/statistics/data/references.json (see make_references.py).
class TestTTest : public QObject
{
    Q_OBJECT
private slots:
    void tTests_data();
    void tTests();
    void welchTruncatesDegreesOfFreedom();
    void fTest_data();
    void fTest();
    void correlation_data();
    void correlation();
    void betai_data();
    void betai();
    void bigEqualGroupsKeepTheirFTest();
    void referenceTTests();

    void signedRank_data();
    void signedRank();
    void rankSum_data();
    void rankSum();
    void ranking_data();
    void ranking();
    void largeSamplesStayFinite();
    void referenceRankTests();

    void drivers_data();
    void drivers();
    void pairedCountsDiscardedRows();
    void labelGroups();
    void correlationWithoutSpreadKeepsTheTTest();
};

void TestTTest::tTests_data()
{
    QTest::addColumn<int>("kind"); // 0 single, 1 pooled, 2 unequal, 3 paired
    QTest::addColumn<Values>("a");
    QTest::addColumn<Values>("b");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("error");
    // Both means are 2, so t is 0 and p is 1 although the spreads differ.
    QTest::newRow("identical means pooled") << 1 << Values{1, 2, 3} << Values{0, 2, 4} << 0.0 << 0.0 << 1.0 << false;
    QTest::newRow("identical means unequal") << 2 << Values{1, 2, 3} << Values{0, 2, 4} << 0.0 << 0.0 << 1.0 << false;
    // The mean differs from the test value with no spread at all, so t is unbounded and p is 0.
    // That is a valid result and not an error.
    QTest::newRow("no spread below the test value") << 0 << Values{2, 2, 2} << Values{} << 5.0 << -NA << 0.0 << false;
    QTest::newRow("no spread above the test value") << 0 << Values{2, 2, 2} << Values{} << 1.0 << NA << 0.0 << false;
    // Here the difference is 0 as well. Zero over zero has no value, so the error flag is set; the
    // two error rows below are the same case for two groups and for pairs.
    QTest::newRow("no spread at the test value") << 0 << Values{2, 2, 2} << Values{} << 2.0 << NA << 0.0 << true;
    QTest::newRow("identical groups without spread") << 1 << Values{3, 3} << Values{3, 3, 3} << 0.0 << NA << 0.0
                                                   << true;
    QTest::newRow("paired without differences") << 3 << Values{1, 2, 3} << Values{1, 2, 3} << 0.0 << NA << 0.0
                                               << true;
    // Each difference, first minus second, is -1, so the unbounded t is negative.
    QTest::newRow("paired constant shift") << 3 << Values{1, 2, 3} << Values{2, 3, 4} << 0.0 << -NA << 0.0 << false;
}

void TestTTest::tTests()
{
    QFETCH(int, kind);
    QFETCH(Values, a);
    QFETCH(Values, b);
    QFETCH(double, testValue);
    QFETCH(double, t);
    QFETCH(double, p);
    QFETCH(bool, error);
    TTestResults results;
    bool failed = false;
    switch (kind) {
    case 0: tstest(a, testValue, results, failed); break;
    case 1: ttest(a, b, results, failed); break;
    case 2: tutest(a, b, results, failed); break;
    default: tptest(a, b, results, failed); break;
    }
    QCOMPARE(failed, error);
    QCOMPARE(results.tValue, t);
    // Probabilities are compared by absolute difference, since a relative tolerance would be no
    // use where 0 is expected.
    MP_COMPARE_ABS(results.tProbability, p, 1e-12);
}

void TestTTest::welchTruncatesDegreesOfFreedom()
{
    const QJsonObject refs = references();
    TTestResults results;
    bool failed = false;
    tutest(toVector(refs["data"]["sleep1"]), toVector(refs["data"]["sleep2"]), results, failed);
    QVERIFY(!failed);
    // A value above 17.7 would round to 18, so the 17 expected next shows that the fraction is cut
    // off and not rounded.
    QCOMPARE(refs["ttests"]["welch_df"].toDouble() > 17.7, true);
    QCOMPARE(results.degreesOfFreedom, 17);
    // The probability used the fractional df.
    MP_COMPARE_ABS(results.tProbability, refs["ttests"]["welch_p"].toDouble(), 1e-6);
}

void TestTTest::fTest_data()
{
    QTest::addColumn<Values>("a");
    QTest::addColumn<Values>("b");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("error");
    QTest::newRow("equal variances") << Values{1, 2, 3} << Values{2, 3, 4} << 1.0 << 1.0 << false;
    // The variances are 4 and 1, so F is 4. With 2 and 2 degrees of freedom the upper tail is 1 /
    // (1 + 4) = 0.2, doubled to 0.4 for a two-sided test.
    QTest::newRow("first larger") << Values{0, 2, 4} << Values{1, 2, 3} << 4.0 << 0.4 << false;
    // One zero variance makes the ratio unbounded but still meaningful; two of them, in the next
    // row, leave 0 / 0 and an error.
    QTest::newRow("one without spread") << Values{1, 2, 3} << Values{5, 5, 5} << NA << 0.0 << false;
    QTest::newRow("neither has spread") << Values{1, 1} << Values{5, 5, 5} << NA << 0.0 << true;
}

void TestTTest::fTest()
{
    QFETCH(Values, a);
    QFETCH(Values, b);
    QFETCH(double, f);
    QFETCH(double, p);
    QFETCH(bool, error);
    // -1 is no possible probability, so a result that was never written would fail the comparison,
    // even in the error rows that expect 0.
    double ratio = 0, probability = -1;
    bool failed = false;
    ftest(a, b, ratio, probability, failed);
    QCOMPARE(failed, error);
    MP_COMPARE_REL(ratio, f, 1e-12);
    MP_COMPARE_ABS(probability, p, 1e-9);
}

// In the plain row the deviations from the means are -2, -1, 0, 1, 2 and -1, -2, 1, 0, 2. Their
// products add up to 8 and the squares of each to 10, so r is 8 / 10.
void TestTTest::correlation_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("error");
    QTest::newRow("perfect") << Values{1, 2, 3, 4} << Values{2, 4, 6, 8} << 1.0 << 0.0 << false;
    QTest::newRow("perfect inverse") << Values{1, 2, 3, 4} << Values{8, 6, 4, 2} << -1.0 << 0.0 << false;
    // r = 0.8 for these; the scaled copies must give the same.
    QTest::newRow("plain") << Values{1, 2, 3, 4, 5} << Values{2, 1, 4, 3, 5} << 0.8 << 0.10409 << false;
    // The sums of squares are near 1e-11 here: small, but real spread that must not be taken for a
    // constant column.
    QTest::newRow("tiny scale") << Values{1e-6, 2e-6, 3e-6, 4e-6, 5e-6} << Values{2e-6, 1e-6, 4e-6, 3e-6, 5e-6}
                                << 0.8 << 0.10409 << false;
    // Each sum of squares is near 1e301, which a double still holds, but the product of two of
    // them would overflow. The root has to be taken before they are combined.
    QTest::newRow("huge scale") << Values{1e150, 2e150, 3e150, 4e150, 5e150}
                                << Values{2e150, 1e150, 4e150, 3e150, 5e150} << 0.8 << 0.10409 << false;
    // A column without spread puts 0 in the denominator, so there is no r and the error flag is
    // set.
    QTest::newRow("constant column") << Values{1, 2, 3} << Values{5, 5, 5} << NA << 0.0 << true;
}

void TestTTest::correlation()
{
    QFETCH(Values, x);
    QFETCH(Values, y);
    QFETCH(double, r);
    QFETCH(double, p);
    QFETCH(bool, error);
    double coefficient = 0, probability = -1;
    bool failed = false;
    pearsn(x, y, coefficient, probability, failed);
    QCOMPARE(failed, error);
    MP_COMPARE_REL(coefficient, r, 1e-12);
    MP_COMPARE_ABS(probability, p, 1e-5);
}

void TestTTest::betai_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("error");
    QTest::newRow("at 0") << 2.0 << 3.0 << 0.0 << 0.0 << false;
    QTest::newRow("at 1") << 2.0 << 3.0 << 1.0 << 1.0 << false;
    QTest::newRow("uniform") << 1.0 << 1.0 << 0.3 << 0.3 << false;
    // With b = 1 the function reduces to x to the power a, so 0.6 gives 0.36; with a = b = 1, the
    // row above, it is x itself.
    QTest::newRow("a=2 b=1 is x squared") << 2.0 << 1.0 << 0.6 << 0.36 << false;
    // Equal parameters make the function symmetric about 0.5, so the answer is one half at any
    // size. Parameters this large test whether the calculation still converges.
    QTest::newRow("symmetric million df") << 1e6 << 1e6 << 0.5 << 0.5 << false;
    QTest::newRow("below 0") << 2.0 << 3.0 << -0.1 << 0.0 << true;
    QTest::newRow("above 1") << 2.0 << 3.0 << 1.1 << 0.0 << true;
    // NaN compares false with everything, so a check for x below 0 or above 1 alone would let it
    // through.
    QTest::newRow("not a number") << 2.0 << 3.0 << std::nan("") << 0.0 << true;
}

void TestTTest::betai()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, x);
    QFETCH(double, value);
    QFETCH(bool, error);
    short flag = 0;
    // The leading :: is needed because inside this slot the plain name betai means the slot
    // itself.
    MP_COMPARE_ABS(::betai(a, b, x, &flag), value, 1e-12);
    QCOMPARE(flag != 0, error);
}

void TestTTest::bigEqualGroupsKeepTheirFTest()
{
    // Two 100,000-value groups with equal spread: F = 1 with 99,999 df each.
    Values a(100000), b(100000);
    // Adding 8 shifts the second group without changing its spread, so the means differ and F
    // stays 1.
    for (int i = 0; i < a.size(); ++i) {
        a[i] = i % 7;
        b[i] = a[i] + 8;
    }
    TTestResults results;
    bool failed = false;
    ttest(a, b, results, failed);
    double f = 0, p = 0;
    ftest(a, b, f, p, failed);
    QVERIFY(!failed);
    MP_COMPARE_REL(f, 1.0, 1e-12);
    MP_COMPARE_ABS(p, 1.0, 1e-9);
}

void TestTTest::referenceTTests()
{
    const QJsonObject refs = references();
    const QJsonObject expected = refs["ttests"].toObject();
    const Values a = toVector(refs["data"]["sleep1"]), b = toVector(refs["data"]["sleep2"]);
    bool failed = false;
    TTestResults pooled, unequal, paired, single;
    ttest(a, b, pooled, failed);
    tutest(a, b, unequal, failed);
    tptest(a, b, paired, failed);
    tstest(a, 0.0, single, failed);
    double f = 0, fp = 0, r = 0, rp = 0;
    ftest(a, b, f, fp, failed);
    pearsn(a, b, r, rp, failed);
    QVERIFY(!failed);
    MP_COMPARE_REL(pooled.tValue, expected["pooled_t"].toDouble(), 1e-9);
    MP_COMPARE_ABS(pooled.tProbability, expected["pooled_p"].toDouble(), 1e-6);
    MP_COMPARE_REL(unequal.tValue, expected["welch_t"].toDouble(), 1e-9);
    MP_COMPARE_ABS(unequal.tProbability, expected["welch_p"].toDouble(), 1e-6);
    MP_COMPARE_REL(paired.tValue, expected["paired_t"].toDouble(), 1e-9);
    MP_COMPARE_ABS(paired.tProbability, expected["paired_p"].toDouble(), 1e-6);
    MP_COMPARE_REL(single.tValue, expected["single_t"].toDouble(), 1e-9);
    MP_COMPARE_ABS(single.tProbability, expected["single_p"].toDouble(), 1e-6);
    MP_COMPARE_REL(f, expected["F"].toDouble(), 1e-9);
    MP_COMPARE_ABS(fp, expected["F_p"].toDouble(), 1e-6);
    MP_COMPARE_REL(r, expected["r"].toDouble(), 1e-9);
    MP_COMPARE_ABS(rp, expected["r_p"].toDouble(), 1e-6);
    // Ten pairs leave 10 - 1 degrees of freedom; the same twenty values taken as two groups leave
    // 10 + 10 - 2.
    QCOMPARE(paired.degreesOfFreedom, 9);
    QCOMPARE(pooled.degreesOfFreedom, 18);
}

void TestTTest::signedRank_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("testValue");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<bool>("error");
    // All five differences are positive, so V is 1 + 2 + 3 + 4 + 5 = 15. Only 2 of the 32 possible
    // sign patterns are this extreme, and 2 / 32 is 0.0625.
    QTest::newRow("1..5 against 0") << Values{1, 2, 3, 4, 5} << 0.0 << 15.0 << 0.0625 << true << false;
    // The differences are 0, 1, 3, 6 and 10. Without the zero, ranks 1 to 4 add up to 10. The
    // normal approximation has mean 5 and variance 7.5; with a continuity correction of 0.5, z is
    // 4.5 / 2.739 = 1.643.
    QTest::newRow("a zero difference dropped") << Values{3, 4, 6, 9, 13} << 3.0 << 10.0 << 0.1003482 << false
                                               << false;
    // The two 2s share rank 1.5, so V is 1.5 + 1.5 + 3 = 6. The tie lowers the variance from 3.5
    // to 3.375 and rules out the exact calculation.
    QTest::newRow("ties 2 2 5") << Values{2, 2, 5} << 0.0 << 6.0 << 0.1735682 << false << false;
    // Ranks 1 and 4 are positive, so V is 5, the middle of 0 to 10. Nine of the 16 sign patterns
    // give 5 or less; doubling 9 / 16 would pass 1, so p is held at 1.
    QTest::newRow("V at the middle") << Values{1, -2, -3, 4} << 0.0 << 5.0 << 1.0 << true << false;
    // With every difference dropped nothing is left to rank, which is an error.
    QTest::newRow("all differences zero") << Values{3, 3, 3} << 3.0 << 0.0 << 0.0 << false << true;
}

void TestTTest::signedRank()
{
    QFETCH(Values, values);
    QFETCH(double, testValue);
    QFETCH(double, v);
    QFETCH(double, p);
    QFETCH(bool, exact);
    QFETCH(bool, error);
    TTestResults results;
    results.testValue = testValue;
    bool failed = false;
    WilcoxnRankSign(values, results, failed);
    QCOMPARE(failed, error);
    QCOMPARE(results.positiveRankSum, v);
    QCOMPARE(results.exactP, exact);
    MP_COMPARE_ABS(results.pValue, p, 1e-6);
    // The count covers all the values passed in, including those dropped for a zero difference.
    QCOMPARE(results.group1.count, values.size());
    // The negative ranks are summed with their sign, so this sum is 0 or below.
    QVERIFY(results.negativeRankSum <= 0.0);
}

void TestTTest::rankSum_data()
{
    QTest::addColumn<Values>("a");
    QTest::addColumn<Values>("b");
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("u1");
    QTest::addColumn<double>("u2");
    QTest::addColumn<double>("p");
    QTest::addColumn<bool>("exact");
    // The first group holds ranks 1, 2 and 3. U1 is 6 - 3 * 4 / 2 = 0 and U2 is 3 * 3 - 0 = 9. Two
    // of the 20 ways to choose three ranks from six are this extreme, so p is 0.1.
    QTest::newRow("separated groups") << Values{1, 2, 3} << Values{4, 5, 6} << 6.0 << 0.0 << 9.0 << 0.1 << true;
    QTest::newRow("reversed") << Values{4, 5, 6} << Values{1, 2, 3} << 15.0 << 9.0 << 0.0 << 0.1 << true;
    // Five equal values share rank 3, so the first group sums to 6 and both U values are 3,
    // exactly the middle. Ties exclude the exact calculation.
    QTest::newRow("all values tied") << Values{2, 2} << Values{2, 2, 2} << 6.0 << 3.0 << 3.0 << 1.0 << false;
}

void TestTTest::rankSum()
{
    QFETCH(Values, a);
    QFETCH(Values, b);
    QFETCH(double, r1);
    QFETCH(double, u1);
    QFETCH(double, u2);
    QFETCH(double, p);
    QFETCH(bool, exact);
    TTestResults results;
    bool failed = false;
    WilcoxnRankSum(a, b, results, failed);
    QVERIFY(!failed);
    QCOMPARE(results.group1.rankSum, r1);
    QCOMPARE(results.group1.uStatistic, u1);
    QCOMPARE(results.group2.uStatistic, u2);
    QCOMPARE(results.exactP, exact);
    MP_COMPARE_ABS(results.pValue, p, 1e-9);
}

void TestTTest::ranking_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("ranks");
    QTest::addColumn<QVector<int>>("ties");
    // The 2s take places 1 and 2 and share the mean, 1.5. The ties list holds the size of each
    // tied group from the front, and the unused places are 0.
    QTest::newRow("shared rank") << Values{5, 2, 2} << Values{3, 1.5, 1.5} << QVector<int>{2, 0, 0};
    QTest::newRow("1e-13 apart tie") << Values{1.0 + 1e-13, 1.0} << Values{1.5, 1.5} << QVector<int>{2, 0};
    QTest::newRow("1e-11 apart do not") << Values{1.0 + 1e-11, 1.0} << Values{2, 1} << QVector<int>{0, 0};
    // The tolerance is relative: 1e-300 is very close to 0 in absolute terms, yet it gets a rank
    // of its own.
    QTest::newRow("zero ties only with zero") << Values{0.0, 0.0, 1e-300} << Values{1.5, 1.5, 3}
                                              << QVector<int>{2, 0, 0};
    // NaN has no order under <, so it needs a place by rule, or the sort could leave the other
    // values out of order.
    QTest::newRow("NaN ranks last") << Values{std::nan(""), 2, 1} << Values{3, 2, 1} << QVector<int>{0, 0, 0};
    QTest::newRow("infinities") << Values{HUGE_VAL, -HUGE_VAL, 0} << Values{3, 1, 2} << QVector<int>{0, 0, 0};
}

void TestTTest::ranking()
{
    QFETCH(Values, values);
    QFETCH(Values, ranks);
    QFETCH(QVector<int>, ties);
    // Starting from -1 shows that rankOne writes every element, the zeros in the ties list
    // included.
    Values outRanks(values.size(), -1);
    QVector<int> outTies(values.size(), -1);
    short found = 0;
    QCOMPARE(rankOne(values, outRanks, outTies, found), 0);
    QCOMPARE(outRanks, ranks);
    QCOMPARE(outTies, ties);
    // The ties in these rows are all pairs, so a 2 in the list is the same as a tie found.
    QCOMPARE(found != 0, ties.contains(2));
}

void TestTTest::largeSamplesStayFinite()
{
    // Counts whose n(n+1)(2n+1) and n1 n2 overflow an int.
    Values a(3000), b(2500);
    // For 3000 values n(n+1)(2n+1) is about 5.4e10, against an int limit of about 2.1e9.
    for (int i = 0; i < a.size(); ++i)
        a[i] = i % 40;
    for (int i = 0; i < b.size(); ++i)
        b[i] = i % 40 + 0.5;
    TTestResults results;
    bool failed = false;
    WilcoxnRankSum(a, b, results, failed);
    QVERIFY(!failed);
    QVERIFY(!results.exactP);
    QVERIFY(results.pValue >= 0.0 && results.pValue <= 1.0);
    // The two U statistics must add up to the number of pairs between the groups, here 7.5
    // million, whatever the data.
    MP_COMPARE_REL(results.group1.uStatistic + results.group2.uStatistic, 3000.0 * 2500.0, 1e-12);
    TTestResults signedRank;
    WilcoxnRankSign(a, signedRank, failed);
    QVERIFY(!failed);
    QVERIFY(signedRank.pValue >= 0.0 && signedRank.pValue <= 1.0);
    // 60 values of one group use the approximation.
    TTestResults fifty;
    Values sixty = a.mid(1, 60), few = b.mid(0, 3);
    WilcoxnRankSum(sixty, few, fifty, failed);
    QVERIFY(!fifty.exactP);
}

void TestTTest::referenceRankTests()
{
    const QJsonObject refs = references();
    const QJsonObject data = refs["data"].toObject();
    const QJsonObject expected = refs["wilcoxon"].toObject();
    bool failed = false;
    TTestResults exactPaired, approxPaired, single, exactSum, approxSum;
    // Given two vectors the function ranks their paired differences; given one, it compares the
    // values with results.testValue, which is why single.testValue is set before its call below.
    WilcoxnRankSign(toVector(data["depx"]), toVector(data["depy"]), exactPaired, failed);
    QCOMPARE(exactPaired.positiveRankSum, 40.0);
    QVERIFY(exactPaired.exactP);
    MP_COMPARE_ABS(exactPaired.pValue, expected["paired_exact"]["P"].toDouble(), 1e-6);
    WilcoxnRankSign(toVector(data["sleep1"]), toVector(data["sleep2"]), approxPaired, failed);
    QVERIFY(!approxPaired.exactP);
    MP_COMPARE_ABS(approxPaired.pValue, expected["paired_approx_P"].toDouble(), 1e-6);
    single.testValue = 1.0;
    WilcoxnRankSign(toVector(data["sleep2"]), single, failed);
    MP_COMPARE_ABS(single.pValue, expected["single_approx_P"].toDouble(), 1e-6);
    Values x = toVector(data["permx"]), y = toVector(data["permy"]);
    WilcoxnRankSum(x, y, exactSum, failed);
    QVERIFY(exactSum.exactP);
    QCOMPARE(exactSum.group1.uStatistic, expected["ranksum_exact"]["U1"].toDouble());
    MP_COMPARE_ABS(exactSum.pValue, expected["ranksum_exact"]["P"].toDouble(), 1e-6);
    Values s1 = toVector(data["sleep1"]), s2 = toVector(data["sleep2"]);
    WilcoxnRankSum(s1, s2, approxSum, failed);
    QCOMPARE(approxSum.group1.uStatistic, expected["ranksum_approx"]["U1"].toDouble());
    MP_COMPARE_ABS(approxSum.pValue, expected["ranksum_approx"]["P"].toDouble(), 1e-6);
    QVERIFY(!failed);
}

// Mode 0 runs the t tests and mode 1 the rank tests. Type 0 is paired, 1 unpaired, 2 unpaired with
// unequal variances and 3 a single group. Message 0 means that nothing was reported.
void TestTTest::drivers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("testType");
    QTest::addColumn<Values>("a");
    QTest::addColumn<bool>("aText");
    QTest::addColumn<Values>("b");
    QTest::addColumn<bool>("bText");
    QTest::addColumn<int>("message");
    const Values three{1, 2, 4}, two{1, 2};
    // Two values are refused and three accepted, for both modes; the message number tells which
    // kind of test had too few.
    QTest::newRow("single t, two values") << 0 << 3 << two << false << Values{} << false << 38;
    QTest::newRow("single Wilcoxon, two values") << 1 << 3 << two << false << Values{} << false << 39;
    QTest::newRow("single t, three values") << 0 << 3 << three << false << Values{} << false << 0;
    QTest::newRow("single Wilcoxon, three values") << 1 << 3 << three << false << Values{} << false << 0;
    QTest::newRow("single, empty column") << 0 << 3 << Values{} << false << Values{} << false << 38;
    QTest::newRow("single, text") << 1 << 3 << three << true << Values{} << false << 35;
    QTest::newRow("paired, text group 1") << 0 << 0 << three << true << three << false << 35;
    QTest::newRow("paired, text group 2") << 1 << 0 << three << false << three << true << 36;
    // The empty cell breaks up the second pair, so only one whole pair is left although column two
    // holds two values.
    QTest::newRow("paired, one pair") << 1 << 0 << Values{1, Empty} << false << Values{1, 2} << false << 39;
    QTest::newRow("unpaired, text group 2") << 0 << 1 << three << false << three << true << 36;
    QTest::newRow("unpaired, one value") << 1 << 1 << three << false << Values{1} << false << 39;
    // The rank sum test has no variant for unequal variances, so the driver refuses type 2 in mode
    // 1. In mode 0 the same type runs Welch's test, as the last row shows.
    QTest::newRow("rank sum, unequal variances") << 1 << 2 << three << false << Values{5, 6, 7} << false << 40;
    QTest::newRow("rank sum") << 1 << 1 << three << false << Values{5, 6, 7} << false << 0;
    QTest::newRow("Welch") << 0 << 2 << three << false << Values{5, 6, 9} << false << 0;
}

void TestTTest::drivers()
{
    QFETCH(int, mode);
    QFETCH(int, testType);
    QFETCH(Values, a);
    QFETCH(bool, aText);
    QFETCH(Values, b);
    QFETCH(bool, bText);
    QFETCH(int, message);
    Sheet sheet(3);
    // Float and integer columns make the drivers convert values and not rely on a column of
    // doubles.
    sheet.numbers(0, a, MP::FloatType, QStringLiteral("First"));
    sheet.numbers(1, b, MP::IntegerType, QStringLiteral("Second"));
    if (aText)
        sheet.get()->changeDataTypeCmd(0, MP::TextType, false);
    if (bText)
        sheet.get()->changeDataTypeCmd(1, MP::TextType, false);
    // Taken after the changes to text, so the comparison below covers only what the driver does.
    // It must leave the sheet as it was, on failure too.
    const QStringList before = sheet.snapshot();
    TTestResults results;
    results.InitTTestResults(mode, testType);
    results.group1Column = 0;
    results.group2Column = 1;
    Messages messages;
    bool failed = testType == 3   ? TestSingleGroup(sheet.get(), results)
                  : testType == 0 ? TestPairedGroups(sheet.get(), results)
                                  : TestUnPairedGroups(sheet.get(), results);
    QCOMPARE(messages.only(), message);
    QCOMPARE(failed, message != 0);
    QCOMPARE(results.resultsValid, message == 0);
    QCOMPARE(sheet.snapshot(), before);
    if (message == 0) {
        QCOMPARE(results.group1Name, QStringLiteral("First"));
        // The t tests and the rank tests store their probability in different fields, so the mode
        // decides which one to read.
        const double p = mode == 0 ? results.tProbability : results.pValue;
        QVERIFY(p >= 0.0 && p <= 1.0);
    }
}

void TestTTest::pairedCountsDiscardedRows()
{
    Sheet sheet(2);
    sheet.numbers(0, {1, 2, 3, 4, 5});
    sheet.numbers(1, {2, 2, 5});
    TTestResults results;
    results.InitTTestResults(0, 0);
    results.group1Column = 0;
    results.group2Column = 1;
    // The second column ends two rows early: three rows make pairs, and the 4 and 5 of the first
    // column are counted as discarded.
    QVERIFY(!TestPairedGroups(sheet.get(), results));
    QCOMPARE(results.group1.count, 3);
    QCOMPARE(results.discardedPoints, 2);
    // A masked cell is not a value, but its row still belongs to the column.
    Sheet masked(1);
    masked.numbers(0, {1, 2, 4, 100});
    masked.mask(0, 3);
    results.InitTTestResults(0, 3);
    results.group1Column = 0;
    QVERIFY(!TestSingleGroup(masked.get(), results));
    QCOMPARE(results.group1.count, 3);
    // The mean of 1, 2 and 4; with the masked 100 counted it would be 26.75.
    MP_COMPARE_REL(results.group1.center, 7.0 / 3.0, 1e-12);
}

void TestTTest::labelGroups()
{
    // The setting belongs to the whole program, so it is kept here and put back after the loop;
    // otherwise later tests would run with the last case's value.
    const bool saved = GetNumberSettings().localeAwareSorting;
    struct Case {
        QStringList labels;
        bool localeAware;
        int message;
        QString name1, name2;
        Values group1, group2;
    };
    // Column 0 holds the labels and column 1 the values 1 to 5, so "a" gets 1 and 3, and "b" gets
    // 2 and 4. A third label raises message 37, yet the first two groups are still filled in.
    // Without locale-aware sorting "A" and "a" are separate groups.
    const QVector<Case> cases{
        {{"a", "b", "a", "b"}, true, 0, "a", "b", {1, 3}, {2, 4}},
        {{"a", "b", "a", "b", "c"}, true, 37, "a", "b", {1, 3}, {2, 4}},
        {{"A", "a", "A", "a"}, false, 0, "A", "a", {1, 3}, {2, 4}},
    };
    for (const Case &c : cases) {
        GetNumberSettings().localeAwareSorting = c.localeAware;
        Sheet sheet(2);
        sheet.texts(0, c.labels);
        // Five values in each case: with four labels the last value has no group and one point is
        // discarded, with five labels none.
        sheet.numbers(1, {1, 2, 3, 4, 5});
        TTestResults results;
        results.InitTTestResults(1, 1);
        results.group1Column = 0;
        results.group2Column = 1;
        Messages messages;
        QCOMPARE(TestUnPairedGroups(sheet.get(), results), c.message != 0);
        QCOMPARE(messages.only(), c.message);
        QCOMPARE(results.group1Name, c.name1);
        QCOMPARE(results.group2Name, c.name2);
        QCOMPARE(results.group1.count, c.group1.size());
        // With two values per group the mean and the median agree, for example (1 + 3) / 2 = 2.
        QCOMPARE(results.group1.center, (c.group1[0] + c.group1[1]) / 2);
        // The row with a value and no label is discarded.
        QCOMPARE(results.discardedPoints, 5 - c.labels.size());
    }
    GetNumberSettings().localeAwareSorting = saved;
}

void TestTTest::correlationWithoutSpreadKeepsTheTTest()
{
    Sheet sheet(2);
    sheet.numbers(0, {1, 2, 3, 5});
    // A constant column has no correlation, but the paired differences -3, -2, -1 and 1 do vary.
    // The t test stays valid, and the failed correlation is noted in its own flag without a
    // message.
    sheet.numbers(1, {4, 4, 4, 4});
    TTestResults results;
    results.InitTTestResults(0, 0);
    results.doCorrelation = true;
    results.group1Column = 0;
    results.group2Column = 1;
    Messages messages;
    QVERIFY(!TestPairedGroups(sheet.get(), results));
    QVERIFY(results.resultsValid);
    QVERIFY(results.correlationFailed);
    QCOMPARE(messages.only(), 0);
}

MP_TEST_MAIN(TestTTest)
#include "tst_ttest.moc"
