/*
 * Checks the arithmetic behind a date axis: rounding a step to a round number of its unit, moving
 * a minimum back to a calendar boundary, counting steps from a date, and adjusting a whole axis.
 * Dates are doubles that hold seconds from the start of 1904, and two helpers convert between them
 * and calendar fields. Units are passed as codes, 0 to 6 for seconds, minutes, hours, days, weeks,
 * months and years. Most tests come in pairs: a _data slot fills a table, then Qt Test runs the
 * slot of the same name once per row.
 */
#include "shell/MessageCatcher.h"
#include "core/DateTimeValues.h"
#include "plot/settings/ATics.h"
#include "plot/settings/DateAxisScaling.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <cmath>

namespace
{

// Builds the axis value of a calendar date, so tables can state dates in readable form. The result
// is converted to double because the table columns and the functions under test use doubles, and
// QTest requires the type of a streamed value to match its column.
double at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    DateTimeRec r;
    r.year = y;
    r.month = m;
    r.day = d;
    r.hour = h;
    r.minute = mi;
    r.second = s;
    return double(DateToSeconds(r));
}

// Turns an axis value back into calendar text, so that a failed comparison prints a date instead
// of a large number. The cast to qint64 drops fractions of a second, so 125.5 and 125 give the
// same text; a test that cares about fractions must compare the doubles too.
QString text(double seconds)
{
    const DateTimeRec r = SecondsToDate(qint64(seconds));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute, r.second);
}

// Relative comparison with a floor: the tolerance is 1e-9 times the expected value b, but at least
// 1e-9. The floor matters for an expected 0, where a purely relative tolerance would be zero. A
// NaN result fails, since comparisons with NaN are false.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

const double Day = 86400;

} // namespace

// The private slots are what Qt Test runs, in the order of declaration. A _data slot must keep the
// exact name of its partner plus the suffix, or the partner finds no table to fetch from.
class tst_DateAxisScaling : public QObject
{
    Q_OBJECT

private slots:
    void baseRules_data();
    void baseRules();
    void formatRuleByUnit_data();
    void formatRuleByUnit();
    void intervals_data();
    void intervals();
    void adjustMinDate_data();
    void adjustMinDate();
    void countFromDate_data();
    void countFromDate();
    void adjustDateAxis_data();
    void adjustDateAxis();
    void oneInstantWidensByADay_data();
    void oneInstantWidensByADay();
    void minAboveMaxFails();
    void farDatesStayFinite_data();
    void farDatesStayFinite();
};

void tst_DateAxisScaling::baseRules_data()
{
    // The base picks the rule under test, and x counts units of that base: seconds or minutes for
    // 60, hours for 24, months for 12. Values go up to the next round number, and one that is
    // already round stays. Above one full cycle the steps remain round in the larger unit: 100
    // minutes becomes 120, 31 hours becomes 36 and 13 months becomes 18. The sign is kept, so -45
    // gives -60.
    QTest::addColumn<int>("base");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("result");
    QTest::newRow("45 s") << 60 << 45.0 << 60.0;
    QTest::newRow("90 s") << 60 << 90.0 << 90.0;
    QTest::newRow("31 s") << 60 << 31.0 << 60.0;
    QTest::newRow("100 min") << 60 << 100.0 << 120.0;
    QTest::newRow("7 s") << 60 << 7.0 << 10.0;
    QTest::newRow("60 stays") << 60 << 60.0 << 60.0;
    QTest::newRow("negative 45") << 60 << -45.0 << -60.0;
    QTest::newRow("7 h") << 24 << 7.0 << 8.0;
    QTest::newRow("31 h") << 24 << 31.0 << 36.0;
    QTest::newRow("5 h") << 24 << 5.0 << 6.0;
    QTest::newRow("24 stays") << 24 << 24.0 << 24.0;
    QTest::newRow("5 months") << 12 << 5.0 << 6.0;
    QTest::newRow("7 months") << 12 << 7.0 << 12.0;
    QTest::newRow("13 months") << 12 << 13.0 << 18.0;
    QTest::newRow("40 months") << 12 << 40.0 << 42.0;
    QTest::newRow("zero") << 12 << 0.0 << 0.0;
}

void tst_DateAxisScaling::baseRules()
{
    QFETCH(int, base);
    QFETCH(double, x);
    QFETCH(double, result);
    // A base other than 60 or 24 falls through to the base 12 rule, so a table row with a new base
    // would be tested against that rule without notice.
    const double r = base == 60 ? rule125Base60(x) : base == 24 ? rule123468Base24(x) : rule12346Base12(x);
    QVERIFY2(near(r, result), qPrintable(QString::number(r, 'g', 17)));
}

void tst_DateAxisScaling::formatRuleByUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("use12458");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("result");
    // The unit decides which rounding applies, and use12458 refines it for units without a natural
    // cycle: 3 days become 5 in the 1-2-5 series but 4 in the 1-2-4-5-8 series. Months follow the
    // base 12 rule even with the flag set, so 7 gives 12. An unknown code such as 9 still yields a
    // rounded value.
    QTest::newRow("seconds") << 0 << 0 << 45.0 << 60.0;
    QTest::newRow("minutes") << 1 << 1 << 7.0 << 10.0;
    QTest::newRow("hours") << 2 << 0 << 7.0 << 8.0;
    QTest::newRow("days 1-2-5") << 3 << 0 << 3.0 << 5.0;
    QTest::newRow("days 1-2-4-5-8") << 3 << 1 << 3.0 << 4.0;
    QTest::newRow("weeks") << 4 << 1 << 6.0 << 8.0;
    QTest::newRow("months") << 5 << 1 << 7.0 << 12.0;
    QTest::newRow("years") << 6 << 0 << 7.0 << 10.0;
    QTest::newRow("other code") << 9 << 0 << 7.0 << 10.0;
}

void tst_DateAxisScaling::formatRuleByUnit()
{
    QFETCH(int, unit);
    QFETCH(int, use12458);
    QFETCH(double, value);
    QFETCH(double, result);
    QVERIFY(near(DateFormatRule(value, short(unit), short(use12458)), result));
}

void tst_DateAxisScaling::intervals_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("value");
    // The largest unit that fits at least once is expected, with the length expressed in it: 90 s
    // is 1.5 minutes, and exactly one day is 1 day, not 24 hours. Months count as 30 days and
    // years as 365, so 45 days is 1.5 months and 730 days is 2 years.
    QTest::newRow("30 s") << 30.0 << 0 << 30.0;
    QTest::newRow("90 s") << 90.0 << 1 << 1.5;
    QTest::newRow("2 h") << 7200.0 << 2 << 2.0;
    QTest::newRow("1 day") << Day << 3 << 1.0;
    QTest::newRow("10 days") << 10 * Day << 4 << 10.0 / 7;
    QTest::newRow("45 days") << 45 * Day << 5 << 1.5;
    QTest::newRow("730 days") << 730 * Day << 6 << 2.0;
}

void tst_DateAxisScaling::intervals()
{
    QFETCH(double, seconds);
    QFETCH(int, unit);
    QFETCH(double, value);
    double got = -1;
    QCOMPARE(int(EstimateDateInterval(seconds, got)), unit);
    QVERIFY(near(got, value));
    // Converting the estimate back must return the original length, which ties both functions to
    // the same unit lengths.
    QVERIFY(near(IntervalToSeconds(got, short(unit)), seconds));
    // These two checks do not depend on the row. Two months are 2 * 30 * 86400 = 5184000 seconds,
    // and an unknown unit code is taken as seconds.
    QCOMPARE(IntervalToSeconds(2, 5), 5184000.0);
    QCOMPARE(IntervalToSeconds(3, 9), 3.0);
}

void tst_DateAxisScaling::adjustMinDate_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("align");
    QTest::addColumn<double>("result");
    // With aligning on, a year that is already a multiple of the step moves back a whole step:
    // 2020 with step 5 gives 2015, while 2023 gives 2020. The hour row for 02:00 with step 2
    // behaves alike and gives 00:00. With aligning off, the date just drops to the start of its
    // unit.
    QTest::newRow("years of 5 from 2020") << at(2020, 6, 1) << 5.0 << 6 << 1 << at(2015, 1, 1);
    QTest::newRow("years of 5 from 2023") << at(2023, 6, 1) << 5.0 << 6 << 1 << at(2020, 1, 1);
    QTest::newRow("year start without aligning") << at(2023, 6, 1, 9) << 5.0 << 6 << 0 << at(2023, 1, 1);
    QTest::newRow("years never before 1904") << at(1906, 3, 1) << 10.0 << 6 << 1 << at(1904, 1, 1);
    QTest::newRow("month from the 31st") << at(2021, 1, 31, 10, 5) << 1.0 << 5 << 1 << at(2021, 1, 1);
    // Weeks start on Monday at midnight. 17 March 2021 is a Wednesday and goes back to the 15th,
    // while a time on Monday itself stays on that day.
    QTest::newRow("week back to Monday") << at(2021, 3, 17, 15) << 1.0 << 4 << 1 << at(2021, 3, 15);
    QTest::newRow("week on a Monday") << at(2021, 3, 15, 15) << 1.0 << 4 << 1 << at(2021, 3, 15);
    QTest::newRow("two hours from 01:30") << at(2021, 3, 17, 1, 30) << 2.0 << 2 << 1 << at(2021, 3, 17);
    QTest::newRow("hour start") << at(2021, 3, 17, 1, 30, 12) << 2.0 << 2 << 0 << at(2021, 3, 17, 1);
    QTest::newRow("a whole hour moves back") << at(2021, 3, 17, 2) << 2.0 << 2 << 1 << at(2021, 3, 17);
    QTest::newRow("minute start") << at(2021, 3, 17, 12, 34, 56) << 1.0 << 1 << 0 << at(2021, 3, 17, 12, 34);
    QTest::newRow("15 minutes") << at(2021, 3, 17, 12, 34, 56) << 15.0 << 1 << 1 << at(2021, 3, 17, 12, 30);
    QTest::newRow("day start") << at(2021, 3, 17, 12) << 7.0 << 3 << 0 << at(2021, 3, 17);
    // Seconds are brought to a multiple of the step even with align 0, and again a value on a
    // multiple moves one step back, from 120 to 110. The result stops at 0, and a step of 0 merely
    // removes the fraction instead of dividing by it.
    QTest::newRow("seconds of 10") << 125.5 << 10.0 << 0 << 0 << 120.0;
    QTest::newRow("seconds on a multiple") << 120.0 << 10.0 << 0 << 0 << 110.0;
    QTest::newRow("seconds never below 0") << 3.0 << 10.0 << 0 << 0 << 0.0;
    QTest::newRow("seconds, step 0") << 125.5 << 0.0 << 0 << 1 << 125.0;
}

void tst_DateAxisScaling::adjustMinDate()
{
    QFETCH(double, date);
    QFETCH(double, step);
    QFETCH(int, unit);
    QFETCH(int, align);
    QFETCH(double, result);
    AdjustMinDate(date, step, short(unit), short(align));
    // The text comparison comes first so that a wrong date is reported in readable form; the
    // second comparison then catches a difference in fractions.
    QCOMPARE(text(date), text(result));
    QCOMPARE(date, result);
}

void tst_DateAxisScaling::countFromDate_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("count");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("result");
    QTest::addColumn<int>("status");
    // Month and year steps keep the day of the month where it exists and otherwise use the last
    // day: 31 January plus one month is 28 February, or the 29th in a leap year. The time of day
    // survives.
    QTest::newRow("a month from the 31st") << at(2021, 1, 31) << 1.0 << 1.0 << 5 << at(2021, 2, 28) << 0;
    QTest::newRow("into a leap February") << at(2020, 1, 31, 6) << 1.0 << 1.0 << 5 << at(2020, 2, 29, 6) << 0;
    QTest::newRow("three months back") << at(2020, 5, 15) << -3.0 << 1.0 << 5 << at(2020, 2, 15) << 0;
    QTest::newRow("a year from 29 February") << at(2020, 2, 29) << 1.0 << 1.0 << 6 << at(2021, 2, 28) << 0;
    QTest::newRow("5 years of 2") << at(2000, 1, 1) << 5.0 << 2.0 << 6 << at(2010, 1, 1) << 0;
    QTest::newRow("minutes") << at(2000, 1, 1) << 3.0 << 120.0 << 1 << at(2000, 1, 1, 6) << 0;
    QTest::newRow("weeks") << at(2000, 1, 3) << 2.0 << 1.0 << 4 << at(2000, 1, 17) << 0;
    QTest::newRow("back below 0") << Day << -2.0 << 1.0 << 3 << 0.0 << 1;
    // The start is brought into range before counting, so -5 becomes 0 and one step of 10 gives
    // 10. Status 1 still reports the raised start although the result is in range; status 2 stands
    // for the upper end and 0 for no clamping.
    QTest::newRow("start below 0") << -5.0 << 1.0 << 10.0 << 0 << 10.0 << 1;
    QTest::newRow("start beyond the range") << 2e19 << 1.0 << 1.0 << 0 << DateAxisScaling::LatestDate << 2;
    QTest::newRow("months back before 1904") << at(1904, 2, 1) << -2.0 << 1.0 << 5 << 0.0 << 1;
}

void tst_DateAxisScaling::countFromDate()
{
    QFETCH(double, start);
    QFETCH(double, count);
    QFETCH(double, step);
    QFETCH(int, unit);
    // Starts at a value that no row expects, so a call that leaves the status unset fails the
    // test.
    int status = -1;
    const double r = CountFromDate(start, count, step, short(unit), status);
    QFETCH(double, result);
    QCOMPARE(r, result);
    QTEST(status, "status");
}

void tst_DateAxisScaling::adjustDateAxis_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    QTest::addColumn<double>("newStep");
    QTest::addColumn<int>("newUnit");
    QTest::addColumn<int>("newCount");
    // Copied into ints because the method column is an int and QTest checks the type of each
    // streamed value.
    const int A = ATics::Automatic, N = ATics::FixedCount, S = ATics::FixedStep;
    const double d0 = at(2021, 3, 17);
    // The minimum goes back from 01:30 to 00:00 and the maximum on from 09:30 to 10:00, so steps
    // of 2 hours give 10 / 2 = 5 intervals in place of the 10 passed in.
    QTest::newRow("01:30 to 09:30") << d0 + 5400 << d0 + 34200 << 0 << A << 1.0 << 0 << 10 << d0 << d0 + 36000
                                    << 2.0 << 2 << 5;
    // Option bit 0x02 fixes the maximum, and here the minimum stays at 01:30 as well. The 8 hours
    // are split into 8 steps of 60 minutes.
    QTest::newRow("01:30 to 09:30, maximum fixed")
        << d0 + 5400 << d0 + 34200 << 0x02 << A << 1.0 << 0 << 10 << d0 + 5400 << d0 + 34200 << 60.0 << 1 << 8;
    // Both ends are raised to 0, which leaves a single instant, and the axis is then widened to
    // one day: 8 steps of 3 hours.
    QTest::newRow("data below 1904") << -5.0 << -1.0 << 0 << A << 1.0 << 0 << 10 << 0.0 << Day << 3.0 << 2 << 8;
    QTest::newRow("a month from the 31st") << at(2021, 1, 31, 10) << at(2021, 4, 15) << 0 << S << 1.0 << 5 << 10
                                           << at(2021, 1, 1) << at(2021, 5, 1) << 1.0 << 5 << 4;
    QTest::newRow("fixed, 10 days") << d0 << d0 + 10 * Day << 0x03 << S << 1.0 << 3 << 3 << d0 << d0 + 10 * Day
                                    << 1.0 << 3 << 10;
    // A step of 0 cannot divide the range, so the expected fallback is 10 intervals, each 864000 /
    // 10 = 86400 seconds, with the unit set to seconds.
    QTest::newRow("fixed, step 0") << d0 << d0 + 10 * Day << 0x03 << S << 0.0 << 3 << 3 << d0 << d0 + 10 * Day
                                   << Day << 0 << 10;
    QTest::newRow("fixed, count 4") << d0 << d0 + Day << 0x03 << N << 1.0 << 3 << 4 << d0 << d0 + Day << 21600.0
                                    << 0 << 4;
    QTest::newRow("fixed, 8 hours auto") << d0 << d0 + 28800 << 0x03 << A << 1.0 << 0 << 10 << d0 << d0 + 28800
                                         << 60.0 << 1 << 8;
    QTest::newRow("count 5 over 8 hours") << d0 + 5400 << d0 + 34200 << 0 << N << 1.0 << 0 << 5 << d0 << d0 + 36000
                                          << 2.0 << 2 << 5;
}

void tst_DateAxisScaling::adjustDateAxis()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, options);
    QFETCH(int, method);
    QFETCH(double, step);
    QFETCH(int, unit);
    QFETCH(int, count);
    MessageCatcher catcher;
    ALimits l;
    l.min = min;
    l.max = max;
    l.majorStep = step;
    l.stepUnit = short(unit);
    l.majorIntervals = short(count);
    QCOMPARE(AdjustDateAxis(l, short(options), short(method), true), short(0));
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    QCOMPARE(text(l.min), text(newMin));
    QCOMPARE(text(l.max), text(newMax));
    QFETCH(double, newStep);
    QVERIFY2(near(l.majorStep, newStep), qPrintable(QString::number(l.majorStep, 'g', 17)));
    QTEST(int(l.stepUnit), "newUnit");
    QTEST(int(l.majorIntervals), "newCount");
    QCOMPARE(l.anchor, l.min);
    QVERIFY(catcher.texts.isEmpty());
}

void tst_DateAxisScaling::oneInstantWidensByADay_data()
{
    QTest::addColumn<double>("instant");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    const double noon = at(2020, 6, 1, 12);
    // Both ends are marked as fixed in this test, yet an axis of zero length must still be
    // widened. A day is added on each side, except where that would leave the valid range, so the
    // axis at either end of the range is one day long instead of two.
    QTest::newRow("an instant") << noon << noon - Day << noon + Day;
    QTest::newRow("the reference instant") << 0.0 << 0.0 << Day;
    QTest::newRow("the last instant") << DateAxisScaling::LatestDate << DateAxisScaling::LatestDate - Day
                                      << DateAxisScaling::LatestDate;
}

void tst_DateAxisScaling::oneInstantWidensByADay()
{
    QFETCH(double, instant);
    ALimits l;
    l.min = l.max = instant;
    l.majorIntervals = 4;
    QCOMPARE(AdjustDateAxis(l, ALimits::FixedMin | ALimits::FixedMax, ATics::FixedCount, false), short(0));
    QTEST(l.min, "newMin");
    QTEST(l.max, "newMax");
    QCOMPARE(l.majorStep, (l.max - l.min) / 4);
}

void tst_DateAxisScaling::minAboveMaxFails()
{
    MessageCatcher catcher;
    ALimits l;
    l.min = at(2021, 1, 2);
    l.max = at(2021, 1, 1);
    l.majorStep = 3;
    QCOMPARE(AdjustDateAxis(l, 0, ATics::Automatic, true), short(1));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Min greater than Max!")});
    // A rejected range must leave the step as it was, since the caller keeps using the limits it
    // passed in.
    QCOMPARE(l.majorStep, 3.0);
}

void tst_DateAxisScaling::farDatesStayFinite_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("unit");
    // Covers three magnitudes: values too large for a 64-bit integer, infinity, and values that
    // fit in 64 bits but lie far outside the calendar. The exact dates are left open; the test
    // asks for finite limits within range and an interval count from 0 to 2000.
    QTest::newRow("beyond 2^64, auto") << 1e300 << 2e300 << int(ATics::Automatic) << 0;
    QTest::newRow("not finite, auto") << 0.0 << qInf() << int(ATics::Automatic) << 0;
    QTest::newRow("beyond the calendar, months") << 1e17 << 2e17 << int(ATics::FixedStep) << 5;
    QTest::newRow("beyond the calendar, count") << 1e17 << 1.5e19 << int(ATics::FixedCount) << 6;
}

void tst_DateAxisScaling::farDatesStayFinite()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, method);
    QFETCH(int, unit);
    ALimits l;
    l.min = min;
    l.max = max;
    l.stepUnit = short(unit);
    l.majorIntervals = 5;
    AdjustDateAxis(l, 0, short(method), true);
    QVERIFY(std::isfinite(l.min) && std::isfinite(l.max) && std::isfinite(l.majorStep));
    QVERIFY(l.min >= 0 && l.max <= DateAxisScaling::LatestDate);
    QVERIFY(l.majorIntervals >= 0 && l.majorIntervals <= 2000);
}

MP_TEST_MAIN(tst_DateAxisScaling)
#include "tst_dateaxisscaling.moc"
