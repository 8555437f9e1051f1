#include "shell/MessageCatcher.h"
#include "plot/settings/ATics.h"
#include "plot/settings/AxisScaling.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)) || (a == b);
}

ALimits limitsOf(double min, double max, double step = 1.0, short count = 10)
{
    ALimits l;
    l.min = min;
    l.max = max;
    l.majorStep = step;
    l.majorIntervals = count;
    return l;
}

const QString minAboveMax = QStringLiteral("Min greater than Max!");

const QString bothZero = QStringLiteral("Min = Max = 0!");

// The columns of a table of scaling cases: the limits given and the limits expected.
void addScalingColumns()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    QTest::addColumn<double>("newStep");
    QTest::addColumn<int>("newCount");
}

// Runs one row of such a table through a scaling function: it succeeds
// silently with the expected bounds, step and count.
void checkScaling(short (*scale)(ALimits &, short, short, bool))
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, options);
    QFETCH(int, method);
    QFETCH(double, step);
    QFETCH(int, count);
    MessageCatcher catcher;
    ALimits l = limitsOf(min, max, step, short(count));
    QCOMPARE(scale(l, short(options), short(method), true), short(0));
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    QFETCH(double, newStep);
    const QString got = QStringLiteral("%1 .. %2 step %3 count %4")
                            .arg(l.min, 0, 'g', 17)
                            .arg(l.max, 0, 'g', 17)
                            .arg(l.majorStep, 0, 'g', 17)
                            .arg(l.majorIntervals);
    QVERIFY2(near(l.min, newMin) && near(l.max, newMax) && near(l.majorStep, newStep), qPrintable(got));
    QTEST(int(l.majorIntervals), "newCount");
    QVERIFY(catcher.texts.isEmpty());
}


} // namespace

class tst_AxisScaling : public QObject
{
    Q_OBJECT

private slots:
    void niceNumbers_data();
    void niceNumbers();
    void decades_data();
    void decades();
    void minorTics_data();
    void minorTics();
    void minorTicsLeaveZeroStepAlone();
    void sanityCheck_data();
    void sanityCheck();
    void adjustAxis_data();
    void adjustAxis();
    void adjustAxisFailures_data();
    void adjustAxisFailures();
    void adjustAxisSetsAnchor();
    void adjustAxisCat_data();
    void adjustAxisCat();
    void adjustAxisCatFailures_data();
    void adjustAxisCatFailures();
    void saturatingTruncation();
};

void tst_AxisScaling::niceNumbers_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("r125");
    QTest::addColumn<double>("r12458");
    QTest::newRow("0.23") << 0.23 << 0.5 << 0.4;
    QTest::newRow("3") << 3.0 << 5.0 << 4.0;
    QTest::newRow("4.5") << 4.5 << 5.0 << 5.0;
    QTest::newRow("6") << 6.0 << 10.0 << 8.0;
    QTest::newRow("7") << 7.0 << 10.0 << 8.0;
    QTest::newRow("100 stays") << 100.0 << 100.0 << 100.0;
    QTest::newRow("just above 2") << 2.0000001 << 5.0 << 4.0;
    QTest::newRow("2 within the tolerance") << 2.0000000005 << 2.0 << 2.0;
    QTest::newRow("0.001 stays") << 0.001 << 0.001 << 0.001;
    QTest::newRow("negative") << -3.0 << -5.0 << -4.0;
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
    QTest::newRow("infinite") << qInf() << 1.79e308 << 1.79e308;
}

void tst_AxisScaling::niceNumbers()
{
    QFETCH(double, x);
    QFETCH(double, r125);
    QFETCH(double, r12458);
    QVERIFY2(near(rule125(x), r125), qPrintable(QString::number(rule125(x), 'g', 17)));
    QVERIFY2(near(rule12458(x), r12458), qPrintable(QString::number(rule12458(x), 'g', 17)));
}

void tst_AxisScaling::decades_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    QTest::addColumn<int>("count");
    QTest::newRow("one value") << 10 << 3.0 << 3.0 << 1.0 << 10.0 << 1;
    QTest::newRow("0.5 .. 200") << 10 << 0.5 << 200.0 << 0.1 << 1000.0 << 4;
    QTest::newRow("exact powers stay") << 10 << 1.0 << 1000.0 << 1.0 << 1000.0 << 3;
    QTest::newRow("3 .. 470") << 10 << 3.0 << 470.0 << 1.0 << 1000.0 << 3;
    QTest::newRow("natural 1 .. 20") << 0 << 1.0 << 20.0 << 1.0 << std::exp(3.0) << 3;
    QTest::newRow("base 2, 3 .. 9") << 2 << 3.0 << 9.0 << 2.0 << 16.0 << 3;
    QTest::newRow("base 2, one value") << 2 << 4.0 << 4.0 << 4.0 << 8.0 << 1;
    QTest::newRow("not finite") << 10 << 1.0 << qInf() << 1.0 << std::pow(10.0, 308.25) << 308;
}

void tst_AxisScaling::decades()
{
    QFETCH(int, base);
    QFETCH(double, min);
    QFETCH(double, max);
    short count = -1;
    if (base == 10)
        ndec(min, max, count);
    else if (base == 2)
        l2ndec(min, max, count);
    else
        lndec(min, max, count);
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    QVERIFY2(near(min, newMin), qPrintable(QString::number(min, 'g', 17)));
    QVERIFY2(near(max, newMax), qPrintable(QString::number(max, 'g', 17)));
    QTEST(int(count), "count");
}

void tst_AxisScaling::minorTics_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("majorCount");
    QTest::addColumn<int>("minorCount");
    QTest::newRow("1, six majors") << 1.0 << 6 << 5;
    QTest::newRow("2, six majors") << 2.0 << 6 << 4;
    QTest::newRow("5, ten majors") << 5.0 << 10 << 2;
    QTest::newRow("1, ten majors") << 1.0 << 10 << 2;
    QTest::newRow("1, two majors") << 1.0 << 2 << 10;
    QTest::newRow("5, two majors") << 5.0 << 2 << 10;
    QTest::newRow("3, six majors") << 3.0 << 6 << 6;
    QTest::newRow("0.05, four majors") << 0.05 << 4 << 5;
    QTest::newRow("not finite") << qInf() << 6 << 4;
}

void tst_AxisScaling::minorTics()
{
    QFETCH(double, step);
    QFETCH(int, majorCount);
    short minor = -1;
    MinorTics(step, short(majorCount), minor);
    QTEST(int(minor), "minorCount");
}

void tst_AxisScaling::minorTicsLeaveZeroStepAlone()
{
    short minor = 17;
    MinorTics(0, 6, minor);
    QCOMPARE(minor, short(17));
}

void tst_AxisScaling::sanityCheck_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("newStep");
    QTest::addColumn<int>("count");
    QTest::newRow("zero step") << 10.0 << 0.0 << 1.0 << 10;
    QTest::newRow("too fine") << 10.0 << 0.001 << 0.005 << 2000;
    QTest::newRow("not too fine") << 10.0 << 0.0125 << 0.0125 << 5;
    QTest::newRow("fine as it is") << 10.0 << 2.0 << 2.0 << 5;
    QTest::newRow("step not finite") << 10.0 << qQNaN() << 1.79e308 << 5;
    QTest::newRow("bound not finite") << qInf() << 1.0 << 1.79e308 / 2000 << 2000;
}

void tst_AxisScaling::sanityCheck()
{
    QFETCH(double, max);
    QFETCH(double, step);
    ALimits l = limitsOf(0, max, step, 5);
    SanityCheckLim(l);
    QFETCH(double, newStep);
    QVERIFY2(near(l.majorStep, newStep), qPrintable(QString::number(l.majorStep, 'g', 17)));
    QTEST(int(l.majorIntervals), "count");
    QVERIFY(std::isfinite(l.max));
}

void tst_AxisScaling::adjustAxis_data()
{
    addScalingColumns();
    const int A = ATics::Automatic, N = ATics::FixedCount, S = ATics::FixedStep;
    QTest::newRow("auto 0 .. 10") << 0.0 << 10.0 << 0 << A << 1.0 << 10 << -2.0 << 12.0 << 2.0 << 7;
    QTest::newRow("auto 0 .. 10 non-negative") << 0.0 << 10.0 << 0x10 << A << 1.0 << 10 << 0.0 << 12.0 << 2.0 << 6;
    QTest::newRow("auto 3 .. 3") << 3.0 << 3.0 << 0 << A << 1.0 << 10 << 2.95 << 3.35 << 0.05 << 8;
    QTest::newRow("auto 0 .. 0") << 0.0 << 0.0 << 0 << A << 1.0 << 10 << -0.0015 << 0.0015 << 0.0005 << 6;
    QTest::newRow("auto -3 .. -3") << -3.0 << -3.0 << 0 << A << 1.0 << 10 << -3.35 << -2.95 << 0.05 << 8;
    QTest::newRow("auto 1 .. 9 positive") << 1.0 << 9.0 << 0x80 << A << 1.0 << 10 << 1.0 << 10.0 << 2.0 << 4;
    QTest::newRow("auto 3 .. 47") << 3.0 << 47.0 << 0 << A << 1.0 << 10 << 0.0 << 50.0 << 10.0 << 5;
    QTest::newRow("auto, minimum fixed") << 0.5 << 10.0 << 0x01 << A << 1.0 << 10 << 0.5 << 12.0 << 2.0 << 5;
    QTest::newRow("count 5") << 0.0 << 10.0 << 0 << N << 1.0 << 5 << -5.0 << 20.0 << 5.0 << 5;
    QTest::newRow("count 5 non-negative") << 0.0 << 10.0 << 0x10 << N << 1.0 << 5 << 0.0 << 10.0 << 2.0 << 5;
    QTest::newRow("count 5, maximum fixed") << 1.0 << 10.0 << 0x02 << N << 1.0 << 5 << 0.0 << 10.0 << 2.0 << 5;
    QTest::newRow("step 2") << 0.0 << 9.0 << 0 << S << 2.0 << 10 << -2.0 << 10.0 << 2.0 << 6;
    QTest::newRow("step 0 becomes a tenth") << 0.0 << 9.0 << 0x01 << S << 0.0 << 10 << 0.0 << 9.9 << 0.9 << 11;
    QTest::newRow("fixed 0 .. 7 auto") << 0.0 << 7.0 << 0x03 << A << 1.0 << 10 << 0.0 << 7.0 << 1.0 << 7;
    QTest::newRow("fixed 0 .. 16 auto") << 0.0 << 16.0 << 0x03 << A << 1.0 << 10 << 0.0 << 16.0 << 2.0 << 8;
    QTest::newRow("fixed 0 .. 9 auto") << 0.0 << 9.0 << 0x03 << A << 1.0 << 10 << 0.0 << 9.0 << 2.0 << 4;
    QTest::newRow("fixed 0 .. 6.5 auto, finer rule") << 0.0 << 6.5 << 0x03 << A << 1.0 << 10 << 0.0 << 6.5 << 0.8 << 8;
    QTest::newRow("fixed 0 .. 4.2 auto") << 0.0 << 4.2 << 0x03 << A << 1.0 << 10 << 0.0 << 4.2 << 0.5 << 8;
    QTest::newRow("fixed step 0.001") << 0.0 << 1000.0 << 0x03 << S << 0.001 << 10 << 0.0 << 1000.0 << 0.5 << 2000;
    QTest::newRow("fixed step 0") << 0.0 << 5.0 << 0x03 << S << 0.0 << 3 << 0.0 << 5.0 << 0.5 << 10;
    QTest::newRow("fixed, count 4") << 0.0 << 10.0 << 0x03 << N << 1.0 << 4 << 0.0 << 10.0 << 2.5 << 4;
    QTest::newRow("fixed, count 0") << 0.0 << 10.0 << 0x03 << N << 1.0 << 0 << 0.0 << 10.0 << 10.0 << 0;
}

void tst_AxisScaling::adjustAxis()
{
    checkScaling(AdjustAxis);
}

void tst_AxisScaling::adjustAxisFailures_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("keptMin");
    QTest::addColumn<double>("keptMax");
    QTest::newRow("min above max") << 5.0 << 1.0 << minAboveMax << 5.0 << 1.0;
    QTest::newRow("not finite above max") << qQNaN() << 1.0 << minAboveMax << 1.79e308 << 1.0;
    // Widening the top of the double range would put the maximum below the minimum.
    const double top = std::numeric_limits<double>::max();
    QTest::newRow("both the top of the range") << top << top << QString() << top << top;
    QTest::newRow("step underflows") << 0.0 << 3 * 4.9406564584124654e-324 << QString() << 0.0
                                     << 3 * 4.9406564584124654e-324;
}

void tst_AxisScaling::adjustAxisFailures()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, message);
    MessageCatcher catcher;
    ALimits l = limitsOf(min, max, 1.5, 7);
    // Without a message the status tells the caller that no range could be opened.
    QCOMPARE(AdjustAxis(l, 0, ATics::Automatic, false), message.isEmpty() ? AxisScaling::NoRangeStatus : short(1));
    QCOMPARE(catcher.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QTEST(l.min, "keptMin");
    QTEST(l.max, "keptMax");
    QCOMPARE(l.majorStep, 1.5);
}

void tst_AxisScaling::adjustAxisSetsAnchor()
{
    ALimits l = limitsOf(0, 10);
    l.anchor = 3;
    QCOMPARE(AdjustAxis(l, 0, ATics::Automatic, false), short(0));
    QCOMPARE(l.anchor, 3.0);
    QCOMPARE(AdjustAxis(l, 0, ATics::Automatic, true), short(0));
    QCOMPARE(l.anchor, 0.0);

    // A range to the largest value ends with finite bounds and a repaired step.
    ALimits wide = limitsOf(0, qInf());
    QCOMPARE(AdjustAxis(wide, 0, ATics::Automatic, true), short(0));
    QCOMPARE(wide.max, 1.79e308);
    QVERIFY(std::isfinite(wide.majorStep) && wide.majorStep > 0);
    QVERIFY(wide.majorIntervals > 0 && wide.majorIntervals <= 2000);
}

void tst_AxisScaling::adjustAxisCat_data()
{
    addScalingColumns();
    const int A = ATics::Automatic, N = ATics::FixedCount, S = ATics::FixedStep;
    QTest::newRow("1 .. 23") << 1.0 << 23.0 << 0 << A << 1.0 << 10 << 0.0 << 24.0 << 2.0 << 12;
    QTest::newRow("one category") << 5.0 << 5.0 << 0 << A << 1.0 << 10 << 3.0 << 7.0 << 1.0 << 4;
    QTest::newRow("1 .. 45 padded") << 1.0 << 45.0 << 0 << A << 1.0 << 10 << 0.0 << 48.0 << 3.0 << 16;
    QTest::newRow("1 .. 46 padded below") << 1.0 << 46.0 << 0x02 << A << 1.0 << 10 << -2.0 << 46.0 << 3.0 << 16;
    QTest::newRow("1 .. 2") << 1.0 << 2.0 << 0 << A << 1.0 << 10 << 0.0 << 3.0 << 1.0 << 3;
    QTest::newRow("fixed 0 .. 30") << 0.0 << 30.0 << 0x03 << A << 1.0 << 10 << 0.0 << 30.0 << 2.0 << 15;
    QTest::newRow("fixed 0 .. 23") << 0.0 << 23.0 << 0x03 << A << 1.0 << 10 << 0.0 << 23.0 << 1.0 << 23;
    QTest::newRow("step 5") << 1.0 << 23.0 << 0 << S << 5.0 << 10 << 0.0 << 25.0 << 5.0 << 5;
    QTest::newRow("step 0 becomes 1") << 1.0 << 4.0 << 0 << S << 0.0 << 10 << 0.0 << 5.0 << 1.0 << 5;
    QTest::newRow("count 4") << 1.0 << 20.0 << 0 << N << 1.0 << 4 << 0.0 << 24.0 << 6.0 << 4;
    QTest::newRow("count 4, maximum fixed") << 1.0 << 21.0 << 0x02 << N << 1.0 << 4 << -3.0 << 21.0 << 6.0 << 4;
    QTest::newRow("fixed, step 0.001") << 0.0 << 10.0 << 0x03 << S << 0.001 << 10 << 0.0 << 10.0 << 0.005 << 2000;
}

void tst_AxisScaling::adjustAxisCat()
{
    checkScaling(AdjustAxisCat);
}

void tst_AxisScaling::adjustAxisCatFailures_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("message");
    QTest::newRow("both zero") << 0.0 << 0.0 << bothZero;
    QTest::newRow("min above max") << 3.0 << 1.0 << minAboveMax;
}

void tst_AxisScaling::adjustAxisCatFailures()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, message);
    MessageCatcher catcher;
    ALimits l = limitsOf(min, max);
    QCOMPARE(AdjustAxisCat(l, 0, ATics::Automatic, true), short(1));
    QCOMPARE(catcher.texts, QStringList{message});
    QCOMPARE(l.min, min);
    QCOMPARE(l.max, max);
}

void tst_AxisScaling::saturatingTruncation()
{
    QCOMPARE(AxisScaling::truncShort(1e9), short(32767));
    QCOMPARE(AxisScaling::truncShort(-1e9), short(-32768));
    QCOMPARE(AxisScaling::truncShort(qQNaN()), short(32767));
    QCOMPARE(AxisScaling::truncShort(-7.9), short(-7));
    QCOMPARE(AxisScaling::truncInt(qInf()), 2147483647);
    QCOMPARE(AxisScaling::truncSaturated(1.8446744073709552e19), std::numeric_limits<qint64>::max());
    QCOMPARE(AxisScaling::truncSaturated(-1e300), std::numeric_limits<qint64>::min());
}

MP_TEST_MAIN(tst_AxisScaling)
#include "tst_axisscaling.moc"
