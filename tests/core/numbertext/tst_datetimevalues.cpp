/*
 * Checks the calendar arithmetic beneath date cells: conversion between seconds since 1904 and a
 * record of calendar fields, steps by months and years, and the repair of records with odd fields.
 * Further tables cover older stored time values, month names, interval words such as "3 months",
 * and the step from a date layout to the one with time. Several functions change their arguments
 * in place, so those tests call first and compare afterwards. Results must stay within fixed
 * limits however large the input is. validateDate() is the only test that changes a shared
 * setting.
 */
#include "core/DateTimeValues.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <climits>
#include <cmath>
#include <limits>

// Qt Test stores column values as meta types, so the record must be declared as one before
// addColumn and QFETCH can name it.
Q_DECLARE_METATYPE(DateTimeRec)

namespace QTest
{
// Lets QCOMPARE show both records when they differ. Qt Test releases the returned text with
// delete[], so it has to be a fresh copy: qstrdup makes it while the temporary strings are still
// alive.
template <> char *toString(const DateTimeRec &r)
{
    return qstrdup(QString::asprintf("%d-%d-%d %d:%d:%d dow %d", r.year, r.month, r.day, r.hour, r.minute,
                                     r.second, r.dayOfWeek)
                       .toLatin1()
                       .constData());
}
} // namespace QTest

namespace
{
// Builds a record in one expression for the tables. The defaults give midnight and weekday 0,
// which no real day has, as weekdays run from 1 for Monday to 7 for Sunday.
DateTimeRec record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int dayOfWeek = 0)
{
    DateTimeRec r;
    r.year = year;
    r.month = month;
    r.day = day;
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    r.dayOfWeek = dayOfWeek;
    return r;
}

// 2024-01-05 09:05:07 UTC, a Friday.
const qint64 SampleSeconds = Q_INT64_C(3787290307);
} // namespace

class tst_DateTimeValues : public QObject
{
    Q_OBJECT

private slots:
    void referenceInstant();
    void secondsToDate_data();
    void secondsToDate();
    void dateToSeconds_data();
    void dateToSeconds();
    void extremeSecondsStayInRange();
    void addMonths_data();
    void addMonths();
    void addYears_data();
    void addYears();
    void hugeStepsStayInRange();
    void validateDate_data();
    void validateDate();
    void oldTimeFormats_data();
    void oldTimeFormats();
    void monthMatch_data();
    void monthMatch();
    void dateUnitMatch_data();
    void dateUnitMatch();
    void dateInterval_data();
    void dateInterval();
    void addDateUnit_data();
    void addDateUnit();
    void maxDateFormat_data();
    void maxDateFormat();
};

void tst_DateTimeValues::referenceInstant()
{
    const QDateTime reference = getReferenceDateTime();
    // The time zone is checked as well, because a local reference would shift the values by the
    // offset of the machine and make them jump at clock changes.
    QCOMPARE(reference.timeSpec(), Qt::UTC);
    QCOMPARE(reference.date(), QDate(1904, 1, 1));
    QCOMPARE(reference.time(), QTime(0, 0, 0, 0));
}

void tst_DateTimeValues::secondsToDate_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<DateTimeRec>("rec");

    // The cast to qint64 is needed: a table value must have exactly the type of its column, and a
    // plain 0 is an int.
    QTest::newRow("reference") << qint64(0) << record(1904, 1, 1, 0, 0, 0, 5);
    QTest::newRow("sample") << SampleSeconds << record(2024, 1, 5, 9, 5, 7, 5);
    QTest::newRow("one day later") << qint64(86400) << record(1904, 1, 2, 0, 0, 0, 6);
    // One second back crosses day, month and year at once and ends on a Thursday, weekday 4.
    QTest::newRow("before the reference") << qint64(-1) << record(1903, 12, 31, 23, 59, 59, 4);
}

void tst_DateTimeValues::secondsToDate()
{
    QFETCH(qint64, seconds);
    QFETCH(DateTimeRec, rec);
    QCOMPARE(SecondsToDate(seconds), rec);
}

void tst_DateTimeValues::dateToSeconds_data()
{
    QTest::addColumn<DateTimeRec>("rec");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("reference") << record(1904, 1, 1, 0, 0, 0, 5) << qint64(0);
    QTest::newRow("sample") << record(2024, 1, 5, 9, 5, 7, 5) << SampleSeconds;
    // Years before 1904 give 0 here, although secondsToDate() expects a 1903 record for -1. The
    // two functions are therefore inverse only from the reference date on.
    QTest::newRow("year too early") << record(1903, 6, 1) << qint64(0);
    QTest::newRow("month zero") << record(2000, 0, 1) << qint64(0);
    QTest::newRow("month thirteen") << record(2000, 13, 1) << qint64(0);
    QTest::newRow("no such day") << record(2001, 2, 30) << qint64(0);
    QTest::newRow("day zero") << record(2001, 2, 0) << qint64(0);
    // A bad time does not spoil a good date: hour 25 counts as midnight, which leaves one whole
    // day, 86400.
    QTest::newRow("bad time is midnight") << record(1904, 1, 2, 25, 0, 0) << qint64(86400);
    // A year that is too large is lowered to the limit instead of giving 0, and month and day are
    // kept.
    QTest::newRow("year above the limit is the limit")
        << record(INT_MAX, 1, 1) << static_cast<qint64>(secondsOf(MaxDateYear, 1, 1));
}

void tst_DateTimeValues::dateToSeconds()
{
    QFETCH(DateTimeRec, rec);
    QFETCH(qint64, seconds);
    QCOMPARE(DateToSeconds(rec), seconds);
}

// Feeds the smallest and largest 64-bit values through the conversion, where adding them to a date
// without a limit could overflow.
void tst_DateTimeValues::extremeSecondsStayInRange()
{
    const DateTimeRec latest = SecondsToDate(std::numeric_limits<qint64>::max());
    QCOMPARE(latest.year, MaxDateYear);
    QCOMPARE(latest.month, 12);
    QCOMPARE(latest.day, 31);
    QCOMPARE(latest.second, 59);
    const QDateTime last(QDate(MaxDateYear, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // The expected count is worked out by Qt from the reference date, so the limit is checked
    // without relying on the conversion under test.
    QCOMPARE(DateToSeconds(latest), getReferenceDateTime().secsTo(last));

    const DateTimeRec earliest = SecondsToDate(std::numeric_limits<qint64>::min());
    QVERIFY(earliest.year < 0);

    // A NaN goes to the upper limit, just like a huge number, so the result is a usable date in
    // both cases.
    QCOMPARE(ClampDateSeconds(std::numeric_limits<double>::quiet_NaN()), DateToSeconds(latest));
    QCOMPARE(ClampDateSeconds(1e300), DateToSeconds(latest));
    // Unlike SecondsToDate, this function has its lower limit at 0, so -5 becomes the reference
    // date and not a day in 1903. The fraction of 59.9 is cut off, not rounded.
    QCOMPARE(ClampDateSeconds(-5.0), qint64(0));
    QCOMPARE(ClampDateSeconds(59.9), qint64(59));
}

void tst_DateTimeValues::addMonths_data()
{
    QTest::addColumn<DateTimeRec>("rec");
    QTest::addColumn<int>("count");
    // A value of 1 steps forward and 0 steps back, while the count itself stays positive in these
    // rows.
    QTest::addColumn<int>("forward");
    QTest::addColumn<DateTimeRec>("result");

    // February has no day 31, so the day is lowered to the last one of the target month. The time
    // is kept and the weekday is worked out anew.
    QTest::newRow("end of January") << record(2023, 1, 31, 10, 20, 30) << 1 << 1
                                    << record(2023, 2, 28, 10, 20, 30, 2);
    QTest::newRow("backward into leap February")
        << record(2024, 3, 31) << 1 << 0 << record(2024, 2, 29, 0, 0, 0, 4);
    QTest::newRow("across a year") << record(2023, 11, 15) << 3 << 1 << record(2024, 2, 15, 0, 0, 0, 4);
    // A record that is not a usable date, by its year, month or day, gives the reference date, a
    // Friday, and no step is taken.
    QTest::newRow("year too early") << record(1900, 5, 5) << 1 << 1 << record(1904, 1, 1, 0, 0, 0, 5);
    QTest::newRow("bad month") << record(2000, 13, 5) << 1 << 1 << record(1904, 1, 1, 0, 0, 0, 5);
    QTest::newRow("no such day") << record(2001, 2, 30) << 1 << 1 << record(1904, 1, 1, 0, 0, 0, 5);
    // The day is shortened once, in the target month. Going month by month would lower 31 to 28 in
    // February 2021 and keep it there, but the leap year 2320 must give 29.
    QTest::newRow("many years at once")
        << record(2020, 1, 31, 8, 0, 0) << 12 * 300 + 1 << 1 << record(2320, 2, 29, 8, 0, 0, 7);
    // Fifteen months back are one year and three months, so May 2024 leads to February 2023, with
    // the day lowered from 31 to 28.
    QTest::newRow("backward across years")
        << record(2024, 5, 31) << 15 << 0 << record(2023, 2, 28, 0, 0, 0, 2);
}

void tst_DateTimeValues::addMonths()
{
    QFETCH(DateTimeRec, rec);
    QFETCH(int, count);
    QFETCH(int, forward);
    QFETCH(DateTimeRec, result);
    QCOMPARE(AddMonthsToDate(rec, count, short(forward)), result);
}

void tst_DateTimeValues::addYears_data()
{
    QTest::addColumn<DateTimeRec>("rec");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("forward");
    QTest::addColumn<DateTimeRec>("result");

    // A leap day has no counterpart in 2025 and becomes February 28, the same shortening as for
    // months.
    QTest::newRow("leap day") << record(2024, 2, 29, 12, 0, 0) << 1 << 1 << record(2025, 2, 28, 12, 0, 0, 5);
    QTest::newRow("backward") << record(2024, 1, 5) << 20 << 0 << record(2004, 1, 5, 0, 0, 0, 1);
    QTest::newRow("year too early") << record(1800, 1, 1) << 1 << 1 << record(1904, 1, 1, 0, 0, 0, 5);
}

void tst_DateTimeValues::addYears()
{
    QFETCH(DateTimeRec, rec);
    QFETCH(int, count);
    QFETCH(int, forward);
    QFETCH(DateTimeRec, result);
    QCOMPARE(AddYearsToDate(rec, count, short(forward)), result);
}

void tst_DateTimeValues::hugeStepsStayInRange()
{
    const DateTimeRec start = record(2024, 1, 5);
    QVERIFY(AddYearsToDate(start, INT_MAX, 1).year <= MaxDateYear);
    // INT_MIN has no positive counterpart in an int, so turning the count around for a backward
    // step has to happen in a wider type. The result must still respect the upper limit.
    QVERIFY(AddYearsToDate(start, INT_MIN, 0).year <= MaxDateYear);
    // The same count going forward heads far into the past, where the year must not fall below 1.
    QVERIFY(AddYearsToDate(start, INT_MIN, 1).year >= 1);
    QVERIFY(AddMonthsToDate(start, INT_MAX, 1).year <= MaxDateYear);
    QVERIFY(AddMonthsToDate(start, INT_MIN, 0).year <= MaxDateYear);
    // Here the starting year is already beyond the limit, so adding even one year would overflow
    // an int.
    QVERIFY(AddYearsToDate(record(INT_MAX, 1, 1), 1, 1).year <= MaxDateYear);
}

void tst_DateTimeValues::validateDate_data()
{
    QTest::addColumn<bool>("promote");
    QTest::addColumn<DateTimeRec>("rec");
    QTest::addColumn<DateTimeRec>("result");
    QTest::addColumn<int>("status");

    // With promotion on, 39 is the last short year that goes to the 2000s, while 40 in the next
    // row becomes 1940.
    QTest::newRow("39 promoted") << true << record(39, 5, 5) << record(2039, 5, 5) << 0;
    QTest::newRow("40 in the 1900s") << true << record(40, 5, 5) << record(1940, 5, 5) << 0;
    // A year that is neither short nor within range is raised to 1904, and status 1 reports it.
    QTest::newRow("150 raised") << true << record(150, 5, 5) << record(1904, 5, 5) << 1;
    QTest::newRow("5 without promotion") << false << record(5, 5, 5) << record(1905, 5, 5) << 0;
    // The 3 first becomes 1903, which is below the limit, so it is raised by one year and
    // reported. The 5 above gives 1905 and needs no report.
    QTest::newRow("3 raised") << false << record(3, 5, 5) << record(1904, 5, 5) << 1;
    // Status 2 reports a year lowered to the upper limit.
    QTest::newRow("year above the limit") << true << record(300000000, 1, 1) << record(290000000, 1, 1) << 2;
    QTest::newRow("month 13") << true << record(1999, 13, 1) << record(2000, 1, 1) << 0;
    // The carry counts from 1: month 24 is 23 months after January, so one year is added and
    // December remains. A plain division would give two years and month 0.
    QTest::newRow("month 24") << true << record(2000, 24, 1) << record(2001, 12, 1) << 0;
    // Month 0 becomes January of the same year and is not taken as December of the year before.
    QTest::newRow("month zero") << true << record(1999, 0, 1) << record(1999, 1, 1) << 0;
    // The day is left as it is, so a record may still name an impossible date after this call, and
    // DateToSeconds answers such a day with 0.
    QTest::newRow("day not checked") << true << record(2001, 2, 31) << record(2001, 2, 31) << 0;
    QTest::newRow("negative time") << true << record(2001, 2, 3, -1, -2, -3, 4) << record(2001, 2, 3) << 0;
    // 2147483647 months are 178956970 years and 7 months. The sum stays below the year limit, so
    // the status is 0.
    QTest::newRow("month count far past an int of years")
        << true << record(2000, INT_MAX, 1) << record(2000 + INT_MAX / 12, INT_MAX % 12, 1) << 0;
    // Carrying month 13 would push the year past the int range, so the sum has to be taken in a
    // wider type before it is limited.
    QTest::newRow("largest year carried") << true << record(INT_MAX, 13, 1) << record(290000000, 1, 1) << 2;
}

void tst_DateTimeValues::validateDate()
{
    QFETCH(bool, promote);
    QFETCH(DateTimeRec, rec);
    QFETCH(DateTimeRec, result);
    QFETCH(int, status);
    SettingsGuard guard;
    SettingsGuard::setPromoteTwoDigitYears(promote);
    int bits = 0;
    // Both arguments are changed in place: rec holds the repaired date and bits tells which limit
    // was applied.
    ValidateDate(rec, bits);
    QCOMPARE(rec, result);
    QCOMPARE(bits, status);
}

void tst_DateTimeValues::oldTimeFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("result");

    // For kinds 3 and 4 the value is a day number in which day 1462 is the reference date, so 1463
    // gives one day, 86400. Earlier days stop at 0.
    QTest::newRow("day 1462") << 1462.0 << 3 << 0.0;
    QTest::newRow("day 1463") << 1463.0 << 3 << 86400.0;
    QTest::newRow("kind 4 day 1463") << 1463.0 << 4 << 86400.0;
    QTest::newRow("earlier day") << 1000.0 << 3 << 0.0;
    QTest::newRow("negative day") << -2000.0 << 4 << 0.0;
    // Kind 5 counts minutes: 90.5 times 60 is 5430. Negative values keep their sign here, unlike
    // the day numbers above.
    QTest::newRow("minutes to seconds") << 90.5 << 5 << 5430.0;
    QTest::newRow("negative minutes") << -90.5 << 5 << -5430.0;
    // These minutes make 50000 hours, more than a signed 16-bit number can hold, so the hours must
    // not pass through one.
    QTest::newRow("hours beyond 16 bits") << 3000000.0 << 5 << 180000000.0;
    // For kind 6 the digits after the point are hundredths of a minute: 0.2525 of a minute is
    // 15.15 seconds, which with the full minute makes 75.15.
    QTest::newRow("hundredths") << 1.2525 << 6 << 75.15;
    QTest::newRow("minutes beyond 16 bits") << 40000.5 << 6 << 2400030.0;
    QTest::newRow("unknown kind") << 12.0 << 7 << 0.0;
    QTest::newRow("kind zero") << 12.0 << 0 << 0.0;
    // A NaN is not passed on but replaced by a very large number.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 5 << 1.79e308;
}

void tst_DateTimeValues::oldTimeFormats()
{
    QFETCH(double, value);
    QFETCH(int, kind);
    QFETCH(double, result);
    // The result replaces the argument. QFETCH made value a local copy, so the table itself does
    // not change.
    ConvOldMPTimeFormat1to2(value, short(kind));
    // The comparison of doubles allows a tiny relative difference, which matters for 75.15, a
    // number with no exact binary form.
    QCOMPARE(value, result);
}

void tst_DateTimeValues::monthMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("length");

    // The length is 3 even for "March": only the first three letters are compared, so a caller
    // that wants to pass the whole word must skip the rest itself.
    QTest::newRow("long name") << "xMarch" << 1 << 3 << 3;
    QTest::newRow("upper case") << "DEC" << 0 << 12 << 3;
    QTest::newRow("too short") << "ma" << 0 << 0 << -1;
    // Without a match the month is 0 and the length -1. Positions outside the text give the same
    // answer.
    QTest::newRow("no month") << "Monday" << 0 << 0 << -1;
    QTest::newRow("position past the end") << "Jan" << 10 << 0 << -1;
    QTest::newRow("negative position") << "Jan" << -1 << 0 << -1;
}

void tst_DateTimeValues::monthMatch()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, month);
    QFETCH(int, length);
    int found = -1;
    QCOMPARE(CheckMonthMatch(text, position, found), month);
    QCOMPARE(found, length);
}

void tst_DateTimeValues::dateUnitMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");

    QTest::newRow("Weeks") << "Weeks" << 4;
    // The units run from 0 for seconds to 6 for years, and case does not matter. Of the short
    // forms, "secs" and "mins" are known, but "hrs" and "mon" are not.
    QTest::newRow("hrs") << "hrs" << -1;
    QTest::newRow("seconds") << "seconds" << 0;
    QTest::newRow("secs") << "secs" << 0;
    QTest::newRow("mins") << "mins" << 1;
    QTest::newRow("minute") << "minute" << 1;
    QTest::newRow("hours") << "hours" << 2;
    QTest::newRow("day") << "day" << 3;
    QTest::newRow("months") << "months" << 5;
    QTest::newRow("Year") << "Year" << 6;
    QTest::newRow("mon") << "mon" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_DateTimeValues::dateUnitMatch()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QCOMPARE(CheckDateUnitMatch(text, 0), unit);
}

void tst_DateTimeValues::dateInterval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("unit");

    // The unit starts as 9, which no interval word gives.
    QTest::newRow("blanks only") << "  "
                                 << "" << 9;
    QTest::newRow("empty") << ""
                           << "" << 9;
    QTest::newRow("word only") << "days"
                               << "" << 3;
    // The number keeps the blank that stood before the word, while the blanks at the end go, so "5
    // min  " leaves "5 " with one blank.
    QTest::newRow("trailing blanks") << "5 min  "
                                     << "5 " << 1;
    QTest::newRow("months") << "3 months"
                            << "3 " << 5;
    QTest::newRow("no blank") << "10sec"
                              << "10" << 0;
    // An unknown word is still cut off, but the unit keeps its earlier value, so a caller has to
    // set a sensible one beforehand.
    QTest::newRow("unknown word") << "2 fortnights"
                                  << "2 " << 9;
    QTest::newRow("number only") << "12"
                                 << "12" << 9;
}

void tst_DateTimeValues::dateInterval()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(int, unit);
    short found = 9;
    // Splits in place: text keeps the number part, and the unit comes back through the short.
    GetDateInterval(text, found);
    QCOMPARE(text, number);
    QCOMPARE(int(found), unit);
}

void tst_DateTimeValues::addDateUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("plural");
    QTest::addColumn<QString>("text");

    QTest::newRow("months") << 5 << 1 << "3 months";
    // The number in front is not looked at, so the caller chooses the plural form: 3 with plural 0
    // gives "3 second".
    QTest::newRow("second") << 0 << 0 << "3 second";
    QTest::newRow("years") << 6 << 1 << "3 years";
    // A unit outside 0 to 6 or a plural other than 0 or 1 leaves the text untouched, without even
    // adding a blank.
    QTest::newRow("unit out of range") << 7 << 0 << "3";
    QTest::newRow("negative unit") << -1 << 1 << "3";
    QTest::newRow("plural out of range") << 2 << 2 << "3";
}

void tst_DateTimeValues::addDateUnit()
{
    QFETCH(int, unit);
    QFETCH(int, plural);
    QFETCH(QString, text);
    QString out = QStringLiteral("3");
    AddDateUnit(out, unit, plural);
    QCOMPARE(out, text);
}

void tst_DateTimeValues::maxDateFormat_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");

    // Each pair holds a code and its layout with time: codes 0 to 3 move up by 4, and 8 to 10 by
    // 3. Codes that already show a time stay as they are, and so do 14 and -1, which name no
    // layout.
    const int pairs[][2] = {{0, 4}, {1, 5}, {2, 6},   {3, 7},   {8, 11},  {9, 12},  {10, 13},
                            {4, 4}, {7, 7}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {-1, -1}};
    for (const auto &p : pairs)
        QTest::addRow("%d", p[0]) << p[0] << p[1];
}

void tst_DateTimeValues::maxDateFormat()
{
    QFETCH(int, code);
    QFETCH(int, result);
    QCOMPARE(MaxDateFormat(code), result);
}

MP_TEST_MAIN(tst_DateTimeValues)
#include "tst_datetimevalues.moc"
