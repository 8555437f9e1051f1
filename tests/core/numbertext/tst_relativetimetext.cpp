/*
 * Checks the conversion of a count of seconds to text and back. DoubleToRelativeTime takes the
 * seconds, the digits and a form code; RelativeTimeToDouble takes the text and the code and
 * returns seconds again. The first tests compare printed text with fixed strings, the next compare
 * parsed values with fixed numbers, and the last feeds printed text back to the parser. QTest
 * calls a slot ending in _data first and then runs its partner once per row, so the column names
 * and types there must match the QFETCH lines.
 */
#include "core/RelativeTimeText.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <cfloat>
#include <limits>

namespace
{
// 1 day, 2 hours, 3 minutes and 4.5 seconds.
const double Sample = 86400 + 2 * 3600 + 3 * 60 + 4.5;
} // namespace

class tst_RelativeTimeText : public QObject
{
    Q_OBJECT

private slots:
    void printsSample_data();
    void printsSample();
    void prints_data();
    void prints();
    void nonFiniteIsTheStandIn();
    void parses_data();
    void parses();
    void printedTextReadsBack_data();
    void printedTextReadsBack();
};

// Adds two rows per table entry, one for Sample and one for -Sample, whose text differs only by a
// leading minus.
void tst_RelativeTimeText::printsSample_data()
{
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    // Codes 0 to 3 keep the seconds and differ in the largest unit: 93784.5 s is 1:02:03:04.50
    // from days down, but 26:03:04.50 from hours. Codes 4 to 9 drop the seconds, and code 30 gives
    // decimal days, 93784.5 / 86400 = 1.085, printed as 1.09. The last entry asks for no digits,
    // so 4.5 s rounds up to 05.
    const struct {
        int code;
        int digits;
        const char *text;
    } rows[] = {
        {0, 2, "1:02:03:04.50"}, {1, 2, "26:03:04.50"}, {2, 2, "1563:04.50"},
        {3, 2, "93784.50"},      {4, 2, "1"},           {5, 2, "1:02"},
        {6, 2, "1:02:03"},       {7, 2, "26"},          {8, 2, "26:03"},
        {9, 2, "1563"},          {30, 2, "1.09 day"},   {0, 0, "1:02:03:05"},
    };
    for (const auto &r : rows) {
        const QString text = QString::fromLatin1(r.text);
        QTest::addRow("code %d, %d digits", r.code, r.digits) << false << r.code << r.digits << text;
        QTest::addRow("code %d, %d digits, negative", r.code, r.digits)
            << true << r.code << r.digits << QStringLiteral("-") + text;
    }
}

void tst_RelativeTimeText::printsSample()
{
    QFETCH(bool, negative);
    QFETCH(int, code);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(DoubleToRelativeTime(negative ? -Sample : Sample, digits, code), text);
}

void tst_RelativeTimeText::prints_data()
{
    // QTest checks the type of streamed data against its column, so sums in the value column begin
    // with a double such as 86400.0.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("fraction rounds up a second") << 59.996 << 2 << 3 << "60.00";
    // Rounding comes before the split into units. At two digits 59.996 is 60.00, which code 2 must
    // show as 1:00.00 and not as 0:60.00.
    QTest::newRow("rounded second carries into minutes") << 59.996 << 2 << 2 << "1:00.00";
    QTest::newRow("no digits rounds down") << 59.4 << 0 << 3 << "59";
    QTest::newRow("no digits rounds up") << 59.6 << 0 << 3 << "60";
    QTest::newRow("zero") << 0.0 << 2 << 0 << "0:00:00:00.00";
    // The sign comes from a comparison with zero or the like, not from the sign bit: -0.0 prints
    // no minus.
    QTest::newRow("negative zero") << -0.0 << 2 << 0 << "0:00:00:00.00";
    // A code with no form yields empty text, but the minus of a negative value still appears.
    QTest::newRow("code without form, negative") << -5.0 << 2 << 12 << "-";
    QTest::newRow("code without form") << 5.0 << 2 << 12 << "";
    QTest::newRow("code above 30") << 5.0 << 2 << 31 << "";
    QTest::newRow("negative code") << 5.0 << 2 << -1 << "";
    QTest::newRow("minutes round down") << 89.0 << 2 << 9 << "1";
    QTest::newRow("minutes round up") << 90.0 << 2 << 9 << "2";
    // One second short of a day and a half stays at 1; the next row, exactly 1.5 days, goes up to
    // 2.
    QTest::newRow("days round down") << 86400.0 + 11 * 3600 + 59 * 60 + 59 << 2 << 4 << "1";
    QTest::newRow("days round up") << 86400.0 + 12 * 3600 << 2 << 4 << "2";
    // 86399 s is 1439.98 minutes, rounded to 1440, which is a full day with no hours or minutes
    // left. The rounding is done in the smallest unit shown, then carried upwards.
    QTest::newRow("minutes carry into days") << 86399.0 << 2 << 6 << "1:00:00";
    QTest::newRow("hours carry into days") << 86400.0 + 23 * 3600 + 30 * 60 << 2 << 5 << "2:00";
    QTest::newRow("minutes carry into hours") << 3599.0 << 2 << 8 << "1:00";
    QTest::newRow("hours round up") << 3600.0 + 30 * 60 << 2 << 7 << "2";
    QTest::newRow("one day") << 86400.0 << 2 << 30 << "1 day";
    QTest::newRow("a day and a half") << 129600.0 << 2 << 30 << "1.5 day";
    QTest::newRow("two days") << 172800.0 << 2 << 30 << "2 days";
    QTest::newRow("half a day") << 43200.0 << 2 << 30 << "0.5 day";
    // The plural is chosen after rounding: 1.999 at two digits becomes 2, so the word is days.
    QTest::newRow("fraction of a day rounds up to one") << 1.999 * 86400 << 2 << 30 << "2 days";
    // 108000 s is 1.25 days and rounds to 1.3 with one decimal, yet the next row expects 1.5 days
    // without decimals to be cut to 1.
    QTest::newRow("days form, one decimal") << 108000.0 << 1 << 30 << "1.3 day";
    QTest::newRow("days form, no decimals") << 129600.0 << 0 << 30 << "1 day";
    QTest::newRow("days form ignores the fraction of a second") << 86400.9 << 4 << 30 << "1 day";
    QTest::newRow("long duration in seconds") << 1e300 << 2 << 3 << "1e+300";
    // Its days times a day overflow, and the rest is no number.
    QTest::newRow("largest double in days") << DBL_MAX << 2 << 0 << "2e+303:00:00:00";
    QTest::newRow("largest double in days and hours") << DBL_MAX << 2 << 5 << "2e+303:00";
}

void tst_RelativeTimeText::prints()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(DoubleToRelativeTime(value, digits, code), text);
}

// NaN and both infinities must print exactly what the finite value 1.79e308 prints, and negative
// infinity gets no minus. The check for non-empty text keeps two empty strings from passing as
// equal.
void tst_RelativeTimeText::nonFiniteIsTheStandIn()
{
    for (int code : {0, 3, 6, 9, 30}) {
        const QString standIn = DoubleToRelativeTime(1.79e308, 2, code);
        QVERIFY(!standIn.isEmpty());
        QCOMPARE(DoubleToRelativeTime(std::numeric_limits<double>::quiet_NaN(), 2, code), standIn);
        QCOMPARE(DoubleToRelativeTime(std::numeric_limits<double>::infinity(), 2, code), standIn);
        QCOMPARE(DoubleToRelativeTime(-std::numeric_limits<double>::infinity(), 2, code), standIn);
    }
}

void tst_RelativeTimeText::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");

    QTest::newRow("days to seconds") << "1:02:03:04.5" << 0 << Sample;
    // Colon-separated text is read from the right, with the last number as seconds, whatever the
    // code says. Hence 1:30 is 90 s even under code 8, which prints hours and minutes.
    QTest::newRow("days to seconds, any code") << "1:02:03:04.5" << 5 << Sample;
    QTest::newRow("hours to seconds") << "26:03:04.50" << 1 << Sample;
    QTest::newRow("minutes to seconds") << "1563:04.50" << 2 << Sample;
    QTest::newRow("negative") << "-1:30" << 2 << -90.0;
    QTest::newRow("two numbers are minutes and seconds") << "1:30" << 8 << 90.0;
    // Only the last four numbers count: the leading 1 is dropped and 2:3:4:5 is read as days,
    // hours, minutes and seconds, 183845 s.
    QTest::newRow("fifth number pushes out the first")
        << "1:2:3:4:5" << 0 << 2 * 86400.0 + 3 * 3600 + 4 * 60 + 5;
    QTest::newRow("letters") << "abc" << 0 << 0.0;
    QTest::newRow("empty") << "" << 0 << 0.0;
    QTest::newRow("fraction alone") << ".5" << 3 << 0.5;
    QTest::newRow("fraction read as one number") << "0:00:09.0625" << 1 << 9.0625;
    QTest::newRow("negative fraction alone") << "-.5" << 3 << -0.5;
    QTest::newRow("text after the fraction ignored") << "4.25s 99" << 3 << 4.25;
    // This run exceeds the range of a 64-bit integer, so the digits must be gathered in a double.
    QTest::newRow("long digit run") << "100000000000000000000" << 3 << 1e20;
    QTest::newRow("overflowing run is the stand-in") << "-" + QString(400, QLatin1Char('9')) << 3 << 1.79e308;
    QTest::newRow("days form plural") << "2 days" << 30 << 172800.0;
    QTest::newRow("days form decimal") << "1.5 day" << 30 << 129600.0;
    QTest::newRow("days form bare number") << "1.5" << 30 << 129600.0;
    QTest::newRow("days form in seconds") << "90 seconds" << 30 << 90.0;
    // Under code 30 a number means days unless the word says seconds. The abbreviation secs does
    // not qualify, so 2 becomes 172800.
    QTest::newRow("days form short word is days") << "2 secs" << 30 << 172800.0;
    QTest::newRow("days form upper case word") << "30 SECOND" << 30 << 30.0;
}

void tst_RelativeTimeText::parses()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(double, value);
    QCOMPARE(RelativeTimeToDouble(text, code), value);
}

void tst_RelativeTimeText::printedTextReadsBack_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("value");

    // Only codes 0 to 3 print seconds, so only they can return the value unrounded. The values
    // have fractions that are exact in binary and fit the digits asked for, such as 1/512 =
    // 0.001953125 with nine places.
    for (int code = 0; code <= 3; ++code) {
        QTest::addRow("code %d", code) << code << 2 << Sample;
        QTest::addRow("code %d, negative", code) << code << 2 << -Sample;
        QTest::addRow("code %d, three days", code) << code << 2 << 3 * 86400.0 + 0.25;
        QTest::addRow("code %d, sixteenths", code) << code << 4 << 9.0625;
        QTest::addRow("code %d, binary fraction of nine places", code) << code << 9 << 3600.001953125;
        QTest::addRow("code %d, negative eighths", code) << code << 3 << -(2 * 86400.0 + 0.375);
    }
}

void tst_RelativeTimeText::printedTextReadsBack()
{
    QFETCH(int, code);
    QFETCH(int, digits);
    QFETCH(double, value);
    // Seventeen significant digits in the failure message are enough to tell two neighbouring
    // doubles apart.
    const QString text = DoubleToRelativeTime(value, digits, code);
    const double back = RelativeTimeToDouble(text, code);
    // Exactly, not within QCOMPARE's tolerance: the written digits are exact.
    QVERIFY2(back == value, qPrintable(QStringLiteral("%1 read back as %2").arg(text).arg(back, 0, 'g', 17)));
}

MP_TEST_MAIN(tst_RelativeTimeText)
#include "tst_relativetimetext.moc"
