/*
 * Checks the printing and reading of dates that are held as seconds counted from the start of
 * 1904. DoubleToTimeDate turns such a value into text under a layout code from 0 to 13, a
 * precision and a short-year switch, and TimeDateToDouble reads text under the same codes. The
 * tables cover the regular layouts first, then the limits, then the many ways a date may be typed.
 * The last test joins both functions and expects the value it started with. Reading short years
 * depends on a shared promotion setting, which parses() sets for each row behind a guard.
 */
#include "core/DateTimeText.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <limits>

namespace
{
// Friday 2024-01-05 09:05:07 UTC.
const double Sample = 3787290307.0;
} // namespace

class tst_DateTimeText : public QObject
{
    Q_OBJECT

private slots:
    void prints_data();
    void prints();
    void printEdges_data();
    void printEdges();
    void parses_data();
    void parses();
    void printedTextReadsBack_data();
    void printedTextReadsBack();
};

// Prints one fixed instant in every layout. Its day, 5, and month, 1, differ, so a layout that
// swaps them is noticed, and its minute and second below ten show the padding.
void tst_DateTimeText::prints_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("shortYear");
    QTest::addColumn<QString>("text");

    // One line per code: precision 6 or more, the same with short year,
    // precision 5, precision 3 or 4, precision 2 or less.
    const char *const table[14][5] = {
        {"Jan/5/2024", "Jan/5/24", "Jan/5/2024", "Jan/5", "Jan"},
        {"1/5/2024", "1/5/24", "1/5/2024", "1/5", "1"},
        {"5-Jan-2024", "5-Jan-24", "5-Jan-2024", "5-Jan", "5"},
        {"5-1-2024", "5-1-24", "5-1-2024", "5-1", "5"},
        {"Jan/5/2024 9:05:07", "Jan/5/24 9:05:07", "Jan/5/2024", "Jan/5", "Jan"},
        {"1/5/2024 9:05:07", "1/5/24 9:05:07", "1/5/2024", "1/5", "1"},
        {"5-Jan-2024 9:05:07", "5-Jan-24 9:05:07", "5-Jan-2024", "5-Jan", "5"},
        {"5-1-2024 9:05:07", "5-1-24 9:05:07", "5-1-2024", "5-1", "5"},
        {"2024/1/5", "24/1/5", "2024/1/5", "2024/1", "2024"},
        {"2024/Jan/5", "24/Jan/5", "2024/Jan/5", "2024/Jan", "2024"},
        {"2024-Jan-5", "24-Jan-5", "2024-Jan-5", "2024-Jan", "2024"},
        {"2024/1/5 9:05:07", "24/1/5 9:05:07", "2024/1/5", "2024/1", "2024"},
        {"2024/Jan/5 9:05:07", "24/Jan/5 9:05:07", "2024/Jan/5", "2024/Jan", "2024"},
        {"2024-Jan-5 9:05:07", "24-Jan-5 9:05:07", "2024-Jan-5", "2024-Jan", "2024"},
    };
    for (int code = 0; code < 14; ++code) {
        // The name row becomes a pointer to the five texts of this code, so the indexes below
        // follow the column order of the table.
        const auto row = table[code];
        // addRow formats the row name from the code. Precision 6 and 10 share one expected text
        // because nothing more is added above 6.
        QTest::addRow("code %d precision 6", code) << code << 6 << false << row[0];
        QTest::addRow("code %d precision 10", code) << code << 10 << false << row[0];
        // The short year keeps its place in the layout: it ends the date in codes 0 to 7 and opens
        // it in codes 8 to 13.
        QTest::addRow("code %d short year", code) << code << 6 << true << row[1];
        // At precision 5 the time goes but the date stays whole, so code 4 prints the same text as
        // code 0, and code 11 the same as code 8.
        QTest::addRow("code %d precision 5", code) << code << 5 << false << row[2];
        QTest::addRow("code %d precision 4", code) << code << 4 << false << row[3];
        QTest::addRow("code %d precision 3", code) << code << 3 << false << row[3];
        // Only the first part of the layout survives here, which is a month, a day or a year
        // depending on the code: "Jan" for 0, "5" for 2, "2024" for 8.
        QTest::addRow("code %d precision 2", code) << code << 2 << false << row[4];
        QTest::addRow("code %d precision 0", code) << code << 0 << false << row[4];
    }
}

void tst_DateTimeText::prints()
{
    QFETCH(int, code);
    QFETCH(int, precision);
    QFETCH(bool, shortYear);
    QFETCH(QString, text);
    // The function takes the precision before the code, the reverse of the column order. Both are
    // int, so swapping them would still compile.
    QCOMPARE(DoubleToTimeDate(Sample, precision, code, shortYear), text);
}

void tst_DateTimeText::printEdges_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("shortYear");
    QTest::addColumn<QString>("text");

    // Negative values count back from 1904-01-01 0:00:00, so -5 is five seconds before that
    // midnight.
    QTest::newRow("seconds before the reference are the days before it")
        << -5.0 << 10 << 5 << false << "12/31/1903 23:59:55";
    // Fractions go down to the second below, not towards zero: -0.5 becomes -1 and prints
    // 23:59:59. Cutting it to 0 would print the first day of 1904.
    QTest::newRow("a fraction before the reference is the second it falls in")
        << -0.5 << 10 << 11 << false << "1903/12/31 23:59:59";
    QTest::newRow("a date of the 1900 system") << secondsOf(1900, 1, 10) << 10 << 8 << false << "1900/1/10";
    // Values far below the range stop at the first day of year 1, and the year is filled up to
    // four digits.
    QTest::newRow("no value before year 1") << -1e300 << 10 << 1 << false << "1/1/0001";
    // The same rule for a later date: 7.9 seconds print as 07.
    QTest::newRow("fraction never rounds up") << Sample + 0.9 << 10 << 5 << false << "1/5/2024 9:05:07";
    // A code outside 0 to 13 gives an empty text, on both sides of the range.
    QTest::newRow("code 14") << Sample << 10 << 14 << false << "";
    QTest::newRow("negative code") << Sample << 10 << -1 << false << "";
    QTest::newRow("precision 5 prints no time") << Sample << 5 << 4 << false << "Jan/5/2024";
    QTest::newRow("year alone shortened") << secondsOf(2024, 12, 31) << 1 << 8 << true << "24";
    // Two-digit years keep their leading zero, so 1904 prints as 04 and not as 4.
    QTest::newRow("1904 shortened") << 0.0 << 10 << 1 << true << "1/1/04";
    // The hour is printed without padding while minutes and seconds take two digits, hence
    // 0:00:00.
    QTest::newRow("midnight") << secondsOf(2000, 2, 29) << 10 << 11 << false << "2000/2/29 0:00:00";
    // A NaN fails every ordered comparison, so a plain range check would let it through. It is
    // expected to land on the upper limit, the same date as 1e300.
    QTest::newRow("not a number is the latest date")
        << std::numeric_limits<double>::quiet_NaN() << 10 << 5 << false << "12/31/290000000 23:59:59";
    QTest::newRow("huge value is the latest date") << 1e300 << 10 << 1 << false << "12/31/290000000";
}

void tst_DateTimeText::printEdges()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(int, code);
    QFETCH(bool, shortYear);
    QFETCH(QString, text);
    QCOMPARE(DoubleToTimeDate(value, precision, code, shortYear), text);
}

void tst_DateTimeText::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("promote");
    QTest::addColumn<double>("value");

    QTest::newRow("full date and time") << "1/5/2024 9:05:07" << 5 << true << Sample;
    // In the twelve-hour clock 12 AM is hour 0. PM adds 12 to the hour, so 3:15 becomes 15:15,
    // except for 12 PM, which stays 12.
    QTest::newRow("12 AM is midnight") << "1/5/2024 12:00:00 AM" << 5 << true << secondsOf(2024, 1, 5);
    QTest::newRow("PM") << "1/5/2024 3:15:00 PM" << 5 << true << secondsOf(2024, 1, 5, 15, 15, 0);
    QTest::newRow("12 PM stays noon")
        << "1/5/2024 12:30:00 pm" << 5 << true << secondsOf(2024, 1, 5, 12, 30, 0);
    // Time parts fill up from the right: two of them are minutes and seconds, so 9:05 means
    // 0:09:05, or 545 seconds after midnight.
    QTest::newRow("time aligned right") << "1/5/2024 9:05" << 5 << true << secondsOf(2024, 1, 5, 0, 9, 5);
    // With a time behind them, the two date numbers are month and day and the year stays 1904.
    // Without a time, as in "3/5" below, the second number is the year.
    QTest::newRow("time after two date parts keeps the default year")
        << "1/5 9:05" << 5 << true << secondsOf(1904, 1, 5, 0, 9, 5);
    QTest::newRow("time after two date parts, not promoted")
        << "1/5 9:05" << 5 << false << secondsOf(1904, 1, 5, 0, 9, 5);
    QTest::newRow("time alone") << "9:05" << 5 << true << secondsOf(1904, 1, 1, 0, 9, 5);
    QTest::newRow("time alone, year first") << "9:05" << 11 << true << secondsOf(1904, 1, 1, 0, 9, 5);
    QTest::newRow("fourth time number ignored")
        << "1/5/2024 1:02:03:04" << 5 << true << secondsOf(2024, 1, 5, 1, 2, 3);
    QTest::newRow("month name first") << "Jan/5/2024" << 0 << true << secondsOf(2024, 1, 5);
    QTest::newRow("full month name") << "January 5, 2024" << 0 << true << secondsOf(2024, 1, 5);
    QTest::newRow("lower case month") << "jan 5 2024" << 0 << true << secondsOf(2024, 1, 5);
    // A later month name before the numbers replaces an earlier one, so February is dropped.
    QTest::newRow("last prefix month counts") << "Feb Mar 5 2024" << 0 << true << secondsOf(2024, 3, 5);
    // The single number after the month name is read as the year: 5 is promoted to 2005 and the
    // day defaults to 1.
    QTest::newRow("month and one number") << "Jan 5" << 0 << true << secondsOf(2005, 1, 1);
    QTest::newRow("month name in the middle, month first")
        << "5-Mar-2024" << 0 << true << secondsOf(2024, 3, 5);
    QTest::newRow("day month name year") << "5-Jan-2024" << 2 << true << secondsOf(2024, 1, 5);
    QTest::newRow("month name after a blank") << "5 Mar 2024" << 2 << true << secondsOf(2024, 3, 5);
    QTest::newRow("month name after a blank with time")
        << "5 Mar 2024 10:30:15" << 6 << true << secondsOf(2024, 3, 5, 10, 30, 15);
    QTest::newRow("day month number year") << "5-3-2024" << 3 << true << secondsOf(2024, 3, 5);
    QTest::newRow("prefix month, day first") << "Mar 5 2024" << 2 << true << secondsOf(2024, 3, 5);
    QTest::newRow("year month name day") << "2024-Jan-5" << 10 << true << secondsOf(2024, 1, 5);
    QTest::newRow("year month name day with time")
        << "2024-Mar-5 13:45:00" << 13 << true << secondsOf(2024, 3, 5, 13, 45, 0);
    QTest::newRow("year first with T") << "2024-01-05T09:05:07" << 11 << true << Sample;
    QTest::newRow("prefix month, year first") << "Jan 5 2024" << 9 << true << secondsOf(2024, 1, 5);
    QTest::newRow("prefix month, year first, one number") << "Jan 2024" << 9 << true << secondsOf(2024, 1, 1);
    QTest::newRow("two parts, month first") << "3/5" << 1 << true << secondsOf(2005, 3, 1);
    // Under a day-first code the first number is the day, the last is the year, and the missing
    // month becomes January.
    QTest::newRow("two parts, day first") << "5-3" << 3 << true << secondsOf(2003, 1, 5);
    QTest::newRow("two-digit year promoted") << "24/1/5" << 8 << true << secondsOf(2024, 1, 5);
    QTest::newRow("two-digit year not promoted") << "24/1/5" << 8 << false << secondsOf(1924, 1, 5);
    // The lone number falls into the month slot and the surplus is carried into years: 2024 is 168
    // times 12 plus 8, which gives August of the year 168.
    QTest::newRow("number carried as month") << "2024" << 1 << true << secondsOf(168, 8, 1);
    QTest::newRow("a year before 1904") << "1903-12-31" << 8 << true << secondsOf(1903, 12, 31);
    QTest::newRow("the 28th of February 1900") << "1900-02-28" << 8 << true << secondsOf(1900, 2, 28);
    QTest::newRow("a 1900 date, month first") << "1/10/1900 6:07:08" << 5 << false << secondsOf(1900, 1, 10, 6, 7, 8);
    // Without promotion 00 is 1900 itself and is not lifted to 1904, so the result is negative.
    QTest::newRow("two digits stay the 1900s") << "1/10/00" << 1 << false << secondsOf(1900, 1, 10);
    QTest::newRow("two digits promoted stay the 2000s") << "1/10/00" << 1 << true << secondsOf(2000, 1, 10);
    // A text without digits still yields a date when promotion is on, 2000-01-01, whereas an empty
    // text gives 0 even then.
    QTest::newRow("letters promoted") << "abc" << 1 << true << secondsOf(2000, 1, 1);
    QTest::newRow("letters not promoted") << "abc" << 1 << false << 0.0;
    QTest::newRow("empty") << "" << 1 << true << 0.0;
    QTest::newRow("code 20") << "1/5/2024" << 20 << true << 0.0;
    QTest::newRow("negative code") << "1/5/2024" << -1 << true << 0.0;
    // An impossible day is rejected with 0 and does not roll over into March.
    QTest::newRow("no such day") << "2/30/2023" << 1 << true << 0.0;
    // The digits are capped at 2147483647 before the carry: that is 178956970 years and 7 months,
    // so the date is July of the year 178958994.
    QTest::newRow("month run longer than an int")
        << "99999999999/1/2024" << 1 << true << secondsOf(2024 + 2147483647 / 12, 7, 1);
    // The capped year is still above the largest allowed one and is lowered to 290000000.
    QTest::newRow("year run longer than an int")
        << "1/5/99999999999" << 1 << true << secondsOf(290000000, 1, 5);
    // An hour out of range spoils only the time; the date is kept and the PM adds nothing.
    QTest::newRow("hour run longer than an int is midnight")
        << "1/5/2024 99999999999:00:00 PM" << 5 << true << secondsOf(2024, 1, 5);
}

void tst_DateTimeText::parses()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, promote);
    QFETCH(double, value);
    SettingsGuard guard;
    SettingsGuard::setPromoteTwoDigitYears(promote);
    // QCOMPARE treats doubles as equal within about one part in 10^12. For values near 3.8e9 that
    // is a few thousandths of a second, so a result one second off still fails.
    QCOMPARE(TimeDateToDouble(text, code), value);
}

void tst_DateTimeText::printedTextReadsBack_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");

    for (int code = 0; code < 14; ++code) {
        // Codes 4 to 7 and 11 to 13 print a time. The others need a value at midnight, since their
        // text cannot bring back the 9:05:07 of Sample.
        const bool withTime = (code >= 4 && code <= 7) || code >= 11;
        QTest::addRow("code %d", code) << code << (withTime ? Sample : secondsOf(2024, 1, 5));
        // Day 31 cannot pass for a month, and the last seconds of a year reveal a step into the
        // next one.
        QTest::addRow("code %d, late in the year", code)
            << code << (withTime ? secondsOf(1999, 12, 31, 23, 59, 58) : secondsOf(1999, 12, 31));
        // These values are negative, so they also cover the seconds before 1904 in both
        // directions.
        QTest::addRow("code %d, before 1904", code)
            << code << (withTime ? secondsOf(1900, 1, 10, 6, 7, 8) : secondsOf(1900, 1, 10));
    }
}

void tst_DateTimeText::printedTextReadsBack()
{
    QFETCH(int, code);
    QFETCH(double, value);
    // Precision 10 keeps the time, and the full year makes the reading independent of the
    // promotion setting, which this test does not touch.
    const QString text = DoubleToTimeDate(value, 10, code, false);
    QCOMPARE(TimeDateToDouble(text, code), value);
}

MP_TEST_MAIN(tst_DateTimeText)
#include "tst_datetimetext.moc"
