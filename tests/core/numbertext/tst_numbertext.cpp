/*
 * Checks the number formatting and parsing functions against tables of expected texts and values,
 * against Qt's own conversions, and the fast formatter against the full one. Slots ending in _data
 * fill a table, and the slot of the same name without the suffix runs once for each row and
 * fetches its columns by name. The formatting tests treat AppendFtoa's text as the reference that
 * FastFtoa and AssignFtoa must reproduce. The reading tests go from tolerant readers, which drop
 * separators and cut trailing text, to strict ones that refuse a text unless it is a number as a
 * whole. Most calls use the current global settings, so a test that changes them does so under a
 * SettingsGuard, while others pass a local NumberSettings.
 */
#include "core/NumberText.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <QRegularExpression>

#include <climits>
#include <cstring>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Qt Test finds the tests through the private slots and pairs each with its table by name, so the
// two need not stand together: checkAtol comes well after checkAtol_data. Several slots share
// their name with the free function they test, so calls to those functions are written with a
// leading :: because the plain name would find the slot.
class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void fastPathMatchesFullPath_data();
    void fastPathMatchesFullPath();
    void fastPathRange_data();
    void fastPathRange();
    void assignReusesStorage();
    void intlFtoa_data();
    void intlFtoa();
    void groupSeparator_data();
    void groupSeparator();
    void trailingZeros_data();
    void trailingZeros();
    void exchangeCommaPeriod_data();
    void exchangeCommaPeriod();
    void smartAtof_data();
    void smartAtof();
    void readersMatchQtToTheBit_data();
    void readersMatchQtToTheBit();
    void readersMatchQtOnRandomValues();
    void smartAtol_data();
    void smartAtol();
    void validateDoubleString_data();
    void validateDoubleString();
    void intlAtof_data();
    void intlAtof();
    void intlAtofRewritesCallersText();
    void decimalComma();
    void checkAtof_data();
    void checkAtof();
    void checkAtol_data();
    void wholeNumberText_data();
    void wholeNumberText();
    void plainNumberText_data();
    void plainNumberText();
    void checkAtol();
    void checkNumberFormat_data();
    void checkNumberFormat();
    void mpui2a_data();
    void mpui2a();
    void mpa2i_data();
    void mpa2i();
    void mpa2iLeavesEmptyTextAlone();
    void mpa2dReadsLongRuns();
    void exchangeLatin1Char();
};

namespace
{
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
} // namespace

void tst_NumberText::formats_data()
{
    // The column names and types are repeated in the QFETCH lines of the test; a mismatch shows up
    // when the test runs, not when it is compiled.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("notation");
    QTest::addColumn<QString>("text");

    // Notation 0 is scientific, 1 fixed, 2 general and 3 engineering. In fixed and scientific the
    // digit count is the number of decimals, while in general and engineering it counts
    // significant digits: 123.456 with 4 digits gives 123.5 in general.
    QTest::newRow("fixed rounds") << 123.456 << 2 << 1 << "123.46";
    QTest::newRow("scientific") << 123.456 << 3 << 0 << "1.235e+02";
    QTest::newRow("general positional") << 123.456 << 4 << 2 << "123.5";
    // General goes over to an exponent when the number's own exponent reaches the digit count,
    // here 4 against 3, or falls below -4. That is why 0.0001 stays positional and 0.00001 does
    // not.
    QTest::newRow("general switches at digit count") << 12345.0 << 3 << 2 << "1.23e+04";
    QTest::newRow("general small positional") << 0.000123456 << 3 << 2 << "0.000123";
    QTest::newRow("general switches at -5") << 0.00001 << 3 << 2 << "1.00e-05";
    QTest::newRow("general stays at -4") << 0.0001 << 3 << 2 << "0.000100";
    QTest::newRow("zero scientific") << 0.0 << 2 << 0 << "0.00e+00";
    QTest::newRow("zero fixed") << 0.0 << 2 << 1 << "0.00";
    // A tie goes away from zero here. Formatting through printf would commonly round 0.5 to the
    // even neighbour and write 0, so this row tells the two rules apart.
    QTest::newRow("half rounds up") << 0.5 << 0 << 1 << "1";
    QTest::newRow("fixed no decimals") << 12.3 << 0 << 1 << "12";
    QTest::newRow("fixed rounds up small") << 0.006 << 2 << 1 << "0.01";
    QTest::newRow("fixed rounds down small") << 0.004 << 2 << 1 << "0.00";
    // The decimals are settled before rounding: 9.99 with 2 digits gets one decimal, and the carry
    // to 10.0 then leaves three significant digits instead of dropping the decimal.
    QTest::newRow("general carry adds digit") << 9.99 << 2 << 2 << "10.0";
    QTest::newRow("fixed carry keeps decimals") << 9.996 << 2 << 1 << "10.00";
    // In scientific form the carry moves into the exponent instead: 9.996 with 1 decimal becomes
    // 10.0, which is written as 1.0e+01.
    QTest::newRow("scientific carry keeps count") << 9.996 << 1 << 0 << "1.0e+01";
    // Too large a value in fixed notation is written as general, and the digit count changes its
    // meaning with it: 2 is now the number of significant digits, so the text has one decimal and
    // not two.
    QTest::newRow("fixed switches to general") << 1e20 << 2 << 1 << "1.0e+20";
    QTest::newRow("three-digit exponent") << 1e100 << 2 << 0 << "1.00e+100";
    QTest::newRow("three-digit negative exponent") << 1.5e-100 << 2 << 0 << "1.50e-100";
    // Engineering keeps the exponent a multiple of three and puts one to three digits before the
    // point. So -0.5 becomes -500e-03, and 0.05 with 3 digits becomes 50.0e-03.
    QTest::newRow("engineering negative") << -0.5 << 3 << 3 << "-500e-03";
    QTest::newRow("engineering two before point") << 0.05 << 3 << 3 << "50.0e-03";
    // The integer part is not cut to the digit count: with 1 digit, 45 still shows both of its
    // digits.
    QTest::newRow("engineering keeps integer digits") << 45.0 << 1 << 3 << "45e+00";
    // Rounding 999.7 to 3 digits gives 1000, which no longer fits before the point. The exponent
    // steps up by three and the text gains decimals, 1.000e+03.
    QTest::newRow("engineering carry") << 999.7 << 3 << 3 << "1.000e+03";
    QTest::newRow("engineering thousands") << 12345.0 << 2 << 3 << "12e+03";
    QTest::newRow("engineering micro") << 0.000123456 << 4 << 3 << "123.5e-06";
    // Sixteen significant digits come from the value and the rest is padding: the 20 decimals of
    // one third are fifteen threes followed by five zeros.
    QTest::newRow("digits past sixteen are zeros") << 1.0 / 3.0 << 20 << 0 << "3.33333333333333300000e-01";
    QTest::newRow("not a number") << NaN << 2 << 1 << "1.8e+308";
    QTest::newRow("infinity") << Inf << 4 << 2 << "1.790e+308";
    QTest::newRow("minus infinity") << -Inf << 4 << 2 << "1.790e+308";
    // A zero that comes in is written without a sign, but a negative value that rounds to zero
    // keeps it: -0.0 gives 0.00 and -0.001 gives -0.00. Both ways of formatting have to keep this
    // difference.
    QTest::newRow("negative zero has no sign") << -0.0 << 2 << 1 << "0.00";
    QTest::newRow("negative rounding to zero keeps sign") << -0.001 << 2 << 1 << "-0.00";
    QTest::newRow("negative fixed") << -1234.5 << 1 << 1 << "-1234.5";
    QTest::newRow("unknown notation is general") << 12345.0 << 3 << 7 << "1.23e+04";
    QTest::newRow("huge value") << 1e300 << 2 << 0 << "1.00e+300";
    // The two ends of the double range, where scaling by a power of ten could itself overflow or
    // underflow.
    QTest::newRow("smallest denormal") << 4.9406564584124654e-324 << 2 << 0 << "4.94e-324";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << 3 << 0 << "1.798e+308";
}

void tst_NumberText::formats()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(int, notation);
    QFETCH(QString, text);
    QCOMPARE(myFtoa(value, digits, notation), text);
}

namespace
{

// Settings other than the defaults in every character the formatter writes.
NumberSettings unusualSettings()
{
    NumberSettings ns;
    // The defaults come first so that the fields not set below still hold usable values.
    SetDefaultNumberSettings(ns);
    // The three digit characters lie in one run of code points, U+0660 to U+0669, so zero, one and
    // nine agree with each other. A formatter that wrote a plain ASCII digit, point, sign or
    // exponent letter somewhere would differ from the expected text.
    ns.zeroDigit = QChar(0x0660);
    ns.oneDigit = QChar(0x0661);
    ns.nineDigit = QChar(0x0669);
    ns.decimalPoint = QChar(0x066B);
    ns.minusSign = QChar(0x2212);
    ns.plusSign = QChar(0x207A);
    ns.exponentChar = QLatin1Char('E');
    return ns;
}

// Gives the reference text. AppendFtoa adds to what the string already holds, so it starts from an
// empty one.
QString fullText(double value, int digits, int notation, const NumberSettings &ns)
{
    QString text;
    AppendFtoa(text, value, digits, notation, ns);
    return text;
}

// Values the fast path takes, and the hard ones for rounding: ties and near
// ties at the last digit written, carries into a new digit, powers of ten,
// both ends of the range and their neighbours, zeros of both signs.
std::vector<double> fastValues(int digits)
{
    std::vector<double> v;
    const auto both = [&](double x) {
        // Zero is let through separately because it lies outside the range test, though the fast
        // path takes it. Dropping the other values here lets the callers generate freely across
        // the borders, and the test can then demand that no value it receives is refused.
        if (x != 0 && !(x >= 1e-12 && x < 1e15))
            return; // refused: fastPathRange's
        v.push_back(x);
        v.push_back(-x);
    };
    // Takes the value and the doubles directly below and above it. At a tie these three can round
    // differently, so an error of one unit in the last place becomes visible. The arguments are
    // positive, and both adds the negative counterparts.
    const auto around = [&](double x) {
        both(x);
        both(std::nextafter(x, 0.0));
        both(std::nextafter(x, HUGE_VAL));
    };
    both(0.0);
    around(1e-12);
    // The upper end is exclusive, so the largest values taken are the doubles just below 1e15. The
    // two are added one by one because around would start from 1e15 itself.
    both(std::nextafter(1e15, 0.0));
    both(std::nextafter(std::nextafter(1e15, 0.0), 0.0));
    // The exponents run from the smallest value taken, 1e-12, to the last power of ten below 1e15.
    for (int e = -12; e <= 14; ++e) {
        const double ten = std::pow(10.0, e);
        around(ten);
        around(9.5 * ten);
        // Halfway and just short of a carry at the digits written.
        for (int c = 1; c <= 17; ++c) {
            // For c = 3 these are 1.005, 9.995 and 2.505 times the power of ten. Written with two
            // decimals in scientific form they are near ties, and 9.995 is on the border of
            // carrying into 10. Letting c run to 17 covers the places up to the limit of what a
            // double holds.
            around((1 + 5 * std::pow(10.0, -c)) * ten);
            around((10 - 5 * std::pow(10.0, -c)) * ten);
            around((2.5 + 5 * std::pow(10.0, -c)) * ten);
        }
    }
    // The fixed seed makes a failure repeatable, and adding the digit count gives each table row
    // with another count its own sequence.
    std::mt19937_64 random(20261217u + unsigned(digits));
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 14);
    std::uniform_int_distribution<long long> whole(0, 99999999);
    for (int i = 0; i < 4000; ++i) {
        const double ten = std::pow(10.0, exponent(random));
        both(mantissa(random) * ten);
        // A tie at a random digit position, as near as a double comes.
        const int at = 1 + int(whole(random) % 16);
        // With whole = 12345 and at = 2 this is 12345.5 / 100 = 123.455, a tie when two decimals
        // are written. Small results that fall below 1e-12 are dropped by both.
        both((double(whole(random)) + 0.5) * std::pow(10.0, -at));
        // Uniform in the mantissa's bits, below 4 where the double steps round.
        both(1.0 + std::ldexp(double(whole(random) * 100000000 + whole(random)), -52));
        // The whole number stays below 1e16 and 2^51 is about 2.25e15, so these values lie between
        // 2 and about 6.44. The line before covers 1 to about 3.22 in the same way.
        both(2.0 + std::ldexp(double(whole(random) * 100000000 + whole(random)), -51));
    }
    return v;
}

} // namespace

void tst_NumberText::fastPathMatchesFullPath_data()
{
    // The table combines five notations, twelve digit counts and two sets of settings. The counts
    // include 0, the change from 15 to 17 where a double's precision ends, and 20, the largest
    // count the fast path takes.
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("unusual");
    // Notation 9 stands for any code outside the four, taken as General.
    for (const int notation : {0, 1, 2, 3, 9})
        for (const int digits : {0, 1, 2, 3, 6, 7, 8, 12, 15, 16, 17, 20})
            for (const bool unusual : {false, true})
                QTest::addRow("notation %d, %d digits%s", notation, digits, unusual ? ", unusual settings" : "")
                    << notation << digits << unusual;
}

void tst_NumberText::fastPathMatchesFullPath()
{
    QFETCH(int, notation);
    QFETCH(int, digits);
    QFETCH(bool, unusual);
    NumberSettings defaults;
    SetDefaultNumberSettings(defaults);
    const NumberSettings ns = unusual ? unusualSettings() : defaults;
    // One string serves the whole loop, so FastFtoa must also replace whatever the previous value
    // left in it.
    QString fast;
    for (const double value : fastValues(digits)) {
        const QString full = fullText(value, digits, notation, ns);
        // The result is checked as well as the text: a refusal would otherwise pass unnoticed,
        // because AssignFtoa still gives the right text by the full path. Seventeen digits in the
        // message identify the double exactly.
        QVERIFY2(FastFtoa(fast, value, digits, notation, ns), qPrintable(QString::number(value, 'g', 17)));
        if (fast != full)
            QFAIL(qPrintable(QStringLiteral("%1: fast %2, full %3").arg(QString::number(value, 'g', 17), fast, full)));
        // The old text makes sure that AssignFtoa replaces the content, where AppendFtoa would add
        // to it.
        QString assigned = QStringLiteral("left over from before");
        AssignFtoa(assigned, value, digits, notation, ns);
        QCOMPARE(assigned, full);
    }
}

void tst_NumberText::fastPathRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("taken");
    // The range is closed below and open above: 1e-12 is taken and 1e15 is not. The rows put the
    // nearest doubles on both sides of each border, so writing < for <= in the range test would be
    // caught.
    const double smallest = 1e-12, largest = std::nextafter(1e15, 0.0);
    QTest::newRow("smallest taken") << smallest << 7 << true;
    QTest::newRow("below the smallest") << std::nextafter(smallest, 0.0) << 7 << false;
    QTest::newRow("negative below the smallest") << -std::nextafter(smallest, 0.0) << 7 << false;
    QTest::newRow("largest taken") << largest << 7 << true;
    QTest::newRow("negative largest taken") << -largest << 7 << true;
    QTest::newRow("1e15 refused") << 1e15 << 7 << false;
    QTest::newRow("-1e15 refused") << -1e15 << 7 << false;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << 7 << false;
    // Zero of either sign is taken although it is smaller than 1e-12, which calls for a case of
    // its own ahead of the range test.
    QTest::newRow("zero") << 0.0 << 7 << true;
    QTest::newRow("negative zero") << -0.0 << 7 << true;
    QTest::newRow("infinity") << Inf << 7 << false;
    QTest::newRow("negative infinity") << -Inf << 7 << false;
    QTest::newRow("not a number") << NaN << 7 << false;
    QTest::newRow("20 digits taken") << 1.5 << 20 << true;
    QTest::newRow("21 digits refused") << 1.5 << 21 << false;
    QTest::newRow("negative digits refused") << 1.5 << -1 << false;
}

// Whatever the fast path takes or refuses, AssignFtoa writes the full
// path's text.
void tst_NumberText::fastPathRange()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(bool, taken);
    NumberSettings ns;
    SetDefaultNumberSettings(ns);
    for (const int notation : {0, 1, 2, 3}) {
        QString fast;
        // After a refusal the text in fast is not looked at, so FastFtoa is not held to any
        // particular content in that case.
        QCOMPARE(FastFtoa(fast, value, digits, notation, ns), taken);
        const QString full = fullText(value, digits, notation, ns);
        if (taken)
            QCOMPARE(fast, full);
        QString assigned = QStringLiteral("x");
        AssignFtoa(assigned, value, digits, notation, ns);
        QCOMPARE(assigned, full);
    }
}

// A string of its own is written over in place; one shared with another
// leaves the other as it was.
void tst_NumberText::assignReusesStorage()
{
    NumberSettings ns;
    SetDefaultNumberSettings(ns);
    QString text;
    AssignFtoa(text, 1.25, 7, 2, ns);
    // constData reads the address without detaching the string. A call to data() could itself move
    // the text to new storage and spoil the comparison below.
    const QChar *storage = text.constData();
    AssignFtoa(text, 98.765432, 7, 2, ns);
    QCOMPARE(text, QStringLiteral("98.76543"));
    // The text has grown no longer than the storage allows, so the same address must still be in
    // use: both numbers take eight characters with 7 digits.
    QCOMPARE(text.constData(), storage);
    // The copy shares its storage with text until one of them is written to. AssignFtoa must then
    // leave that storage and write elsewhere, or held would change along with text.
    const QString held = text;
    AssignFtoa(text, -3.5, 3, 1, ns);
    QCOMPARE(text, QStringLiteral("-3.500"));
    QCOMPARE(held, QStringLiteral("98.76543"));
    // Shorter, longer and of the same length: the text stays terminated
    // where its length says, as callers of utf16() expect.
    for (const double value : {7.0, 123456.5, 654321.5, 0.25}) {
        AssignFtoa(text, value, 7, 2, ns);
        QCOMPARE(text, myFtoa(value, 7, 2));
        // Comparing strings looks at the length and the characters before it, so a missing
        // terminator would not show there. It is read directly, one place past the last character.
        QCOMPARE(text.utf16()[text.size()], ushort(0));
    }
}

void tst_NumberText::intlFtoa_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("notation");
    QTest::addColumn<bool>("keepTrailingZeros");
    QTest::addColumn<QString>("text");

    QTest::newRow("zeros removed") << 1.5 << 3 << 1 << false << "1.5";
    QTest::newRow("zeros kept") << 1.5 << 3 << 1 << true << "1.500";
    // The zeros to remove stand before the exponent, not at the end of the text; the zero in e+03
    // has to stay.
    QTest::newRow("exponent kept") << 1500.0 << 3 << 0 << false << "1.5e+03";
    QTest::newRow("point removed with zeros") << 2.0 << 3 << 1 << false << "2";
}

void tst_NumberText::intlFtoa()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(int, notation);
    QFETCH(bool, keepTrailingZeros);
    QFETCH(QString, text);
    QCOMPARE(IntlFtoa(value, digits, notation, keepTrailingZeros), text);
}

void tst_NumberText::groupSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("grouped");

    // The first run of digits is grouped in threes from its right end, and the rest of the text is
    // left alone. That keeps the fraction 891 and the exponent 05 whole, and leaves 5678 ungrouped
    // in the last row.
    QTest::newRow("fraction untouched") << "1234567.891"
                                        << "1,234,567.891";
    QTest::newRow("sign stays in front") << "-12345"
                                         << "-12,345";
    QTest::newRow("only first run") << "1.5e+05"
                                    << "1.5e+05";
    QTest::newRow("five digits") << "12345"
                                 << "12,345";
    QTest::newRow("four digits") << "1234"
                                 << "1,234";
    QTest::newRow("three digits") << "123"
                                  << "123";
    QTest::newRow("six digits") << "123456"
                                << "123,456";
    QTest::newRow("no digits") << "abc"
                               << "abc";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("text around") << "$1234 and 5678"
                                 << "$1,234 and 5678";
}

void tst_NumberText::groupSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, grouped);
    AddGroupSeparator(text);
    QCOMPARE(text, grouped);
}

void tst_NumberText::trailingZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    // Zeros are removed after a decimal point, up to the exponent or the end of the text, and the
    // point goes too when nothing is left behind it. Without a point nothing is removed, or 100
    // would turn into 1.
    QTest::newRow("before exponent") << "1.500e+03"
                                     << "1.5e+03";
    QTest::newRow("point goes too") << "2.000"
                                    << "2";
    QTest::newRow("zero") << "0.00"
                          << "0";
    QTest::newRow("negative zero") << "-0.00"
                                   << "-0";
    QTest::newRow("no point") << "100"
                              << "100";
    QTest::newRow("upper exponent") << "1.0E+20"
                                    << "1E+20";
    QTest::newRow("integer zeros stay") << "10.50"
                                        << "10.5";
    QTest::newRow("duration fraction") << "1:02:03:04.50"
                                       << "1:02:03:04.5";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_NumberText::trailingZeros()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    RemoveTrailingZeros(text);
    QCOMPARE(text, trimmed);
}

void tst_NumberText::exchangeCommaPeriod_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("exchanged");

    // The two characters must change places in one pass. Replacing commas first and periods second
    // would turn 1,234.5 into 1.234.5 and then into 1,234,5.
    QTest::newRow("both") << "1,234.5"
                          << "1.234,5";
    QTest::newRow("several") << "1.234.567,89"
                             << "1,234,567.89";
    QTest::newRow("neither") << "12e+03"
                             << "12e+03";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_NumberText::exchangeCommaPeriod()
{
    QFETCH(QString, text);
    QFETCH(QString, exchanged);
    ExchangeCommaPeriod(text);
    QCOMPARE(text, exchanged);
}

void tst_NumberText::smartAtof_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    // Separators and the currency sign are dropped, d and D count as exponent letters, and reading
    // ends at the first character that does not fit. So 12abc is 12, and text without a number is
    // 0.
    QTest::newRow("thousands") << "1,234.5" << 1234.5;
    QTest::newRow("currency") << "$1,234" << 1234.0;
    QTest::newRow("d exponent") << "1.5d3" << 1500.0;
    QTest::newRow("D exponent") << "2D2" << 200.0;
    QTest::newRow("mixed fraction") << "3 1/4" << 3.25;
    QTest::newRow("fraction") << "1/4" << 0.25;
    // A single number before the slash is the numerator even with a blank between them, so this is
    // 3/4 and not a mixed fraction.
    QTest::newRow("space before slash") << "3 /4" << 0.75;
    // The sign covers the whole mixed number: -(3 + 1/4) is -3.25. Adding the fraction to a signed
    // -3 would give -2.75.
    QTest::newRow("negative mixed fraction") << "-3 1/4" << -3.25;
    QTest::newRow("negative fraction") << "-1/4" << -0.25;
    // A zero denominator gives 0 and not an infinity.
    QTest::newRow("zero denominator") << "1/0" << 0.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    // A blank ends the number unless a fraction follows, so blanks do not work as group
    // separators.
    QTest::newRow("blank ends number") << "1 000" << 1.0;
    QTest::newRow("percent") << "50%" << 50.0;
    QTest::newRow("second point") << "1.2.3" << 1.2;
    QTest::newRow("dangling exponent") << "1.5e" << 1.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("overflow") << "1e999" << 1.79e308;
    QTest::newRow("negative overflow") << "-1e999" << 1.79e308;
    QTest::newRow("long digit run") << "123456789012345678901234567890" << 1.2345678901234568e29;
}

void tst_NumberText::smartAtof()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const QString before = text;
    QCOMPARE(::smartAtof(text), value);
    // The reader drops separators and cuts the text on the way to the value, and none of that may
    // reach the caller's string. IntlAtof differs here: it does rewrite a string that can be
    // changed.
    QCOMPARE(text, before);
}

namespace
{
// QCOMPARE on doubles allows a small relative difference and takes 0.0 and -0.0 as equal.
// Comparing the bits finds an error in the last place and a lost sign. Copying with memcpy is the
// defined way to get at them.
quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The readers of number text beside QString::toDouble, which reads the same
// plain texts in the C locale: the same value to the bit, the sign of a
// zero included. reading names the text the readers get, which may carry
// group separators that they drop and Qt does not take.
void compareReadersWithQt(const QString &text, const QString &reading)
{
    const double qt = FiniteOrStandIn(text.toDouble());
    QCOMPARE(bitsOf(CLocaleToDouble(text)), bitsOf(text.toDouble()));
    QCOMPARE(bitsOf(::smartAtof(reading)), bitsOf(qt));
    QCOMPARE(bitsOf(IntlAtof(reading)), bitsOf(qt));
}
} // namespace

void tst_NumberText::readersMatchQtToTheBit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reading");

    // Besides plain forms the list holds the hard roundings. 9007199254740993 is 2^53 + 1, halfway
    // between two doubles. 1.7976931348623158e308 still rounds to the largest double and the one
    // ending in 159 overflows. 2.4703282292062328e-324 rounds up to the smallest subnormal and the
    // one ending in 327 goes to zero.
    const char *const plain[] = {
        "0", "-0", "+0", "0.0", "-0.000", "007", "1", "-1", "+5", "0.1", "-0.1", "3.14159", "1e5", "1E5", "1e+05",
        "1e-05", "-2.5e-3", "+2.5E+3", "1e0", "0e0", "-0e-0", "123456789012345678901234567890",
        "0.30000000000000004", "9007199254740993", "1.7976931348623157e308", "1.7976931348623158e308",
        "1.7976931348623159e308", "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
        "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-320", "-1e-320", "1e-400", "-1e-400", "0e-400",
        "1e400", "-1e400", "1e99999999999999999999", "0.000000000000000000000000000000000000001",
        "1234567890123456789012345678901234567890123456789012345678901234567890", "inf", "-inf", "nan",
        ".5", "5.", "-.5", "1.e5", "1e", "1e+", "--1", "+-1", "1-", " 1", "1 ", "1.2.3", "0x10", "1,5"};
    for (const char *t : plain)
        QTest::newRow(t) << QString::fromLatin1(t) << QString::fromLatin1(t);
    // Here text and reading differ: Qt gets the number without separators and the tolerant readers
    // get it with them.
    QTest::newRow("group separators") << "1234567.25"
                                      << "1,234,567.25";
    QTest::newRow("negative with separators") << "-1234.5e-3"
                                              << "-1,234.5e-3";
}

void tst_NumberText::readersMatchQtToTheBit()
{
    QFETCH(QString, text);
    QFETCH(QString, reading);
    // The strict reader is compared on each row, malformed ones such as 1e and --1 included, so it
    // must also agree with Qt on what a refused text gives.
    QCOMPARE(bitsOf(CLocaleToDouble(text)), bitsOf(text.toDouble()));
    // The tolerant readers take every character of a text of digits, points,
    // signs and exponents, and cut it after its last digit.
    QString cut = reading;
    ::validateDoubleString(cut, GetConstNumberSettings());
    // Where the tolerant readers would cut the text or meet other characters, they differ from Qt
    // by design, and those rows skip the comparison. 1e is cut to 1, for example, and 0x10 holds
    // an x. The group separator rows are compared in spite of their commas.
    const bool whole = cut == reading && !reading.contains(QRegularExpression(QStringLiteral("[^-+.eE0-9]")));
    if (whole || reading != text)
        compareReadersWithQt(text, reading);
}

void tst_NumberText::readersMatchQtOnRandomValues()
{
    // Doubles of every exponent, as the shortest text that reads back, with
    // 17 digits, with fewer digits than they hold, and positionally.
    std::mt19937_64 random(7340033);
    for (int i = 0; i < 20000; ++i) {
        double value = 0;
        do {
            // Random bits spread the values over the exponents evenly, very large and very small
            // ones alike, which a uniform distribution of values would not do. The loop draws
            // again for infinities and NaN.
            const quint64 bits = random();
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        const int digits = int(random() % 20) + 1;
        for (const QString &text :
             {QString::number(value, 'g', QLocale::FloatingPointShortest), QString::number(value, 'g', 17),
              QString::number(value, 'e', digits), QString::number(value, 'g', digits)}) {
            compareReadersWithQt(text, text);
            // A failed QCOMPARE inside the helper returns from the helper and not from this test.
            // Without this check the loop would go on and report failures for thousands of further
            // values.
            if (QTest::currentTestFailed()) {
                qWarning() << "text" << text;
                return;
            }
        }
        // Moves the value to a binary exponent from -10 to 49 and keeps its mantissa, because
        // positional text of a value near 1e300 would run to hundreds of digits. For 6, whose
        // exponent is 2, a draw of 15 gives 6 * 2^3 = 48, with exponent 5.
        const double small = std::ldexp(value, -std::ilogb(value) + int(random() % 60) - 10);
        const QString fixed = QString::number(small, 'f', int(random() % 25));
        compareReadersWithQt(fixed, fixed);
        if (QTest::currentTestFailed()) {
            qWarning() << "text" << fixed;
            return;
        }
    }
}

void tst_NumberText::smartAtol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("thousands") << "1,234" << 1234.0;
    QTest::newRow("currency") << "$12" << 12.0;
    // A fraction is cut and not rounded, while an exponent makes the whole text count as 0 instead
    // of ending the number after the 1.
    QTest::newRow("fraction cut") << "12.7" << 12.0;
    QTest::newRow("exponent rejected") << "1e3" << 0.0;
    QTest::newRow("negative") << "-42" << -42.0;
    QTest::newRow("white space") << " 7 " << 7.0;
    QTest::newRow("beyond 32 bits") << "12345678901" << 12345678901.0;
    QTest::newRow("beyond 64 bits rejected") << "99999999999999999999" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
}

void tst_NumberText::smartAtol()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(::smartAtol(text), value);
}

void tst_NumberText::validateDoubleString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("valid");

    // The text is cut after the longest usable number, so a point or an exponent letter with no
    // digits after it goes too. A text without digits stays as it is and is not emptied, so
    // callers cannot take an unchanged text as proof of a number.
    QTest::newRow("second point") << "1.2.3"
                                  << "1.2";
    QTest::newRow("dangling exponent") << "1.5e"
                                       << "1.5";
    QTest::newRow("trailing point") << "3."
                                    << "3";
    QTest::newRow("percent") << "12%"
                             << "12";
    QTest::newRow("no digits") << "abc"
                               << "abc";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_NumberText::validateDoubleString()
{
    QFETCH(QString, text);
    QFETCH(QString, valid);
    QString &result = ::validateDoubleString(text, GetConstNumberSettings());
    // The addresses are compared because the function edits the caller's string and returns a
    // reference to that same string, not to a copy.
    QCOMPARE(&result, &text);
    QCOMPARE(text, valid);
}

void tst_NumberText::intlAtof_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "1234.5" << 1234.5;
    QTest::newRow("thousands") << "1,234.5" << 1234.5;
    QTest::newRow("trailing letters") << "12.5in" << 12.5;
    QTest::newRow("exponent") << "-2.5e-3" << -0.0025;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("overflow") << "1e999" << 1.79e308;
    QTest::newRow("infinity word") << "inf" << 1.79e308;
}

void tst_NumberText::intlAtof()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    const QString constText = text;
    // A const string and a changeable one select different overloads. Both must give the same
    // value; the second may rewrite its argument, so it works on a copy of its own.
    QCOMPARE(IntlAtof(constText), value);
    QString own = text;
    QCOMPARE(IntlAtof(own), value);
}

void tst_NumberText::intlAtofRewritesCallersText()
{
    QString text = QStringLiteral("1,234.5%");
    QCOMPARE(IntlAtof(text), 1234.5);
    // What remains is the text the value was read from: the separator is gone and the percent sign
    // is cut off.
    QCOMPARE(text, QStringLiteral("1234.5"));
}

void tst_NumberText::decimalComma()
{
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(true);

    QString text = myFtoa(1234567.891, 2, 1);
    // The formatter keeps writing a point with the decimal comma on; exchanging the characters is
    // a separate, later step.
    QCOMPARE(text, QStringLiteral("1234567.89"));
    // The order matters. Grouping looks for digits before a point and inserts commas, giving
    // 1,234,567.89, and the exchange then turns both characters at once. IntlFtoa does its own
    // exchange, so its result must not be exchanged again.
    AddGroupSeparator(text);
    ExchangeCommaPeriod(text);
    QCOMPARE(text, QStringLiteral("1.234.567,89"));

    QCOMPARE(IntlFtoa(2.5, 2, 1, true), QStringLiteral("2,50"));
    QCOMPARE(IntlFtoa(2.5, 2, 1, false), QStringLiteral("2,5"));
    QCOMPARE(IntlAtof(QStringLiteral("1.234,5")), 1234.5);
    QString own = QStringLiteral("1.234,5");
    QCOMPARE(IntlAtof(own), 1234.5);
    // The rewritten text is in the C form with a point, no longer in the user's form. Reading it a
    // second time with this setting would take that point as a group separator.
    QCOMPARE(own, QStringLiteral("1234.5"));

    // True means that the text is not valid. With this setting the comma is the decimal character,
    // so 1,5 suits a double but not an integer, and 1.000 is an integer with a group separator.
    QCOMPARE(CheckNumberFormat(QStringLiteral("1,5"), MP::DoubleType), false);
    QCOMPARE(CheckNumberFormat(QStringLiteral("1,5"), MP::IntegerType), true);
    QCOMPARE(CheckNumberFormat(QStringLiteral("1.000"), MP::IntegerType), false);
}

void tst_NumberText::checkAtof_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invalid");

    // True means invalid. Empty and blank texts pass, so a caller that needs a number has to test
    // for them separately.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("mixed fraction") << "1 1/2" << false;
    QTest::newRow("blank after slash") << "1/ 2" << false;
    QTest::newRow("signed exponent") << "-1e-5" << false;
    QTest::newRow("d exponent") << "1.5d3" << false;
    QTest::newRow("thousands and currency") << "$1,000.5" << false;
    QTest::newRow("surrounding blanks") << "  12.5  " << false;
    // A second number after a blank is accepted as part of a fraction, as in 1 1/2. On its own it
    // makes the text invalid, although smartAtof would read the first number and ignore the rest.
    QTest::newRow("digit after blank") << "1 2" << true;
    QTest::newRow("two points") << "1.2.3" << true;
    QTest::newRow("two exponents") << "1e5e3" << true;
    QTest::newRow("letters") << "12abc" << true;
    QTest::newRow("two signs") << "--1" << true;
    QTest::newRow("two slashes") << "1/2/3" << true;
}

void tst_NumberText::checkAtof()
{
    QFETCH(QString, text);
    QFETCH(bool, invalid);
    QCOMPARE(::checkAtof(text), invalid);
}

void tst_NumberText::checkAtol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("empty") << "" << false;
    QTest::newRow("negative") << "-12" << false;
    QTest::newRow("thousands and currency") << "$1,000" << false;
    // The check for whole numbers refuses even forms that smartAtol can make something of: it
    // reads 12.7 as 12, but a point is invalid here.
    QTest::newRow("point") << "1.5" << true;
    QTest::newRow("exponent") << "1e5" << true;
    QTest::newRow("slash") << "1/2" << true;
    QTest::newRow("digit after blank") << "1 2" << true;
}

void tst_NumberText::checkAtol()
{
    QFETCH(QString, text);
    QFETCH(bool, invalid);
    QCOMPARE(::checkAtol(text), invalid);
}

void tst_NumberText::wholeNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    const QVector<QPair<QString, double>> numbers{
        {"0", 0},          {"-12", -12},      {"+5", 5},           {"  7  ", 7},       {"1,234.5", 1234.5},
        {"$1,000", 1000},  {"-$3", -3},       {"$-3", -3},         {"1.5e-3", 1.5e-3}, {"2E+10", 2e10},
        {"1.5d3", 1500},   {"3.", 3},         {".5", 0.5},         {"1/4", 0.25},      {"3 1/4", 3.25},
        {"-3 1/4", -3.25}, {"-1/4", -0.25},   {"3 /4", 0.75},      {"1.5/2", 0.75},    {"1/0", 0},
        {"\u22122.5", -2.5}, {"1e\u22123", 1e-3}, {"0.1", 0.1},   {"1e999", inf},     {"-1e999", -inf},
        {"9007199254740993", 9007199254740993.0}};
    for (const auto &n : numbers)
        QTest::addRow("number: %s", qPrintable(n.first)) << n.first << false << true << n.second;
    // Texts that the tolerant readers would cut and still read, such as 50%, 12abc and 1.2.3, are
    // refused here as a whole. The en dash U+2013 is no minus sign, and a separator needs digits
    // on both sides.
    const QStringList texts{"",      " ",      "#DIV/0!", "#N/A",  "#VALUE!", "x1",  "3 apples", "1.2.3",
                            "\u20131", "--1",  "1e",      "1e+",   "e5",      "5$",  "50%",      "1 000",
                            ",5",    "1,",     "1//2",    "1/",    "12abc",   "1 2 3", "-",     "$"};
    for (const QString &t : texts)
        QTest::addRow("not whole: '%s'", qPrintable(t)) << t << false << false << 0.0;
    QTest::newRow("decimal comma") << "-1.234,5" << true << true << -1234.5;
    // The denominator may have decimals of its own: 1 + 1 / 2,5 is 1 + 0.4 = 1.4.
    QTest::newRow("decimal comma, a fraction") << "1 1/2,5" << true << true << 1.4;
    QTest::newRow("decimal comma, point as decimal") << "1,2,3" << true << false << 0.0;
}

// The walk that tells a whole number gives its value, as the cell text
// reads it; a text that is not one leaves the value as it was.
void tst_NumberText::wholeNumberText()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalComma);
    QFETCH(bool, whole);
    QFETCH(double, value);
    NumberSettings settings = GetConstNumberSettings();
    settings.decimalComma = decimalComma;
    QCOMPARE(IsWholeNumberText(text, settings), whole);
    // The 42 is a marker that no row expects as its value. Finding it unchanged shows that a
    // refused text was not written as 0 or as a value read halfway.
    double read = 42;
    QCOMPARE(ReadWholeNumberText(text, settings, NumberTextForms::CellText, read), whole);
    QCOMPARE(read, whole ? value : 42.0);
}

void tst_NumberText::plainNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<double>("value");
    QTest::newRow("a point") << "1.5" << true << 1.5;
    QTest::newRow("blanks and U+2212") << " \u22122 " << true << -2.0;
    QTest::newRow("an exponent") << "-1.25E+3" << true << -1250.0;
    QTest::newRow("no whole part") << ".5" << true << 0.5;
    QTest::newRow("no fraction digits") << "5." << true << 5.0;
    // The plain form refuses what cell text allows: group separators, the currency sign, the d
    // exponent and fractions. Surrounding blanks and the minus sign U+2212 are still taken.
    QTest::newRow("groups") << "1,000" << false << 0.0;
    QTest::newRow("currency") << "$5" << false << 0.0;
    QTest::newRow("the day exponent") << "1.5d3" << false << 0.0;
    QTest::newRow("a fraction") << "3 1/4" << false << 0.0;
    QTest::newRow("a name") << "inf" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("an en dash") << "\u20131" << false << 0.0;
}

// The plain form reads the C locale's characters whatever the settings say.
void tst_NumberText::plainNumberText()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(double, value);
    // Each row runs with the decimal comma off and on and expects the same result, so 1.5 stays
    // one and a half even where the settings would make the point a group separator.
    for (const bool comma : {false, true}) {
        NumberSettings settings = GetConstNumberSettings();
        settings.decimalComma = comma;
        double read = 42;
        QCOMPARE(ReadWholeNumberText(text, settings, NumberTextForms::Plain, read), whole);
        QCOMPARE(read, whole ? value : 42.0);
    }
}

void tst_NumberText::checkNumberFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("invalid");

    QTest::newRow("date always valid") << "abc" << int(MP::DateTimeType) << false;
    QTest::newRow("integer with point") << "1.5" << int(MP::IntegerType) << true;
    QTest::newRow("double with point") << "1.5" << int(MP::DoubleType) << false;
    QTest::newRow("float letters") << "x" << int(MP::FloatType) << true;
    // A type that is neither a date nor an integer is checked as a floating-point number, the text
    // type included.
    QTest::newRow("text type as number") << "1.5" << int(MP::TextType) << false;
}

void tst_NumberText::checkNumberFormat()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(bool, invalid);
    QCOMPARE(CheckNumberFormat(text, MP::DataTypes(type)), invalid);
    // Despite its name this function returns true for a text that is not valid, the same as
    // CheckNumberFormat. The column invalid fits both calls.
    QCOMPARE(IsNumberValid(text, MP::DataTypes(type)), invalid);
}

void tst_NumberText::mpui2a_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("minDigits");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded") << 7u << 2 << "07";
    QTest::newRow("wider than minimum") << 12345u << 2 << "12345";
    // Padding stops at ten digits, which is what the largest 32-bit value, 4294967295, needs. A
    // minimum of 12 therefore gives ten characters.
    QTest::newRow("ten digits at most") << 5u << 12 << "0000000005";
    // Digits are written while the value is not zero or the minimum is not reached, so zero with a
    // minimum of 0 or less gives an empty text. A caller that wants to see a zero has to ask for
    // at least one digit.
    QTest::newRow("zero without minimum") << 0u << 0 << "";
    QTest::newRow("zero with negative minimum") << 0u << -3 << "";
    QTest::newRow("zero with one digit") << 0u << 1 << "0";
    QTest::newRow("largest") << 4294967295u << 0 << "4294967295";
}

void tst_NumberText::mpui2a()
{
    QFETCH(uint, value);
    QFETCH(int, minDigits);
    QFETCH(QString, text);
    QCOMPARE(::mpui2a(value, minDigits), text);
    // The int overload must treat its argument as unsigned: 4294967295 arrives as -1 and still has
    // to come out as 4294967295, with no minus sign.
    QCOMPARE(::mpui2a(static_cast<int>(value), minDigits), text);
}

void tst_NumberText::mpa2i_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");

    // The search skips characters that are not digits, reads one run and leaves the position just
    // behind it. In ab12cd the run starts at 2 and has 2 digits, so the position becomes 4.
    // Calling again from there finds the next run.
    QTest::newRow("run inside letters") << "ab12cd" << 0 << 12 << 4 << 2;
    QTest::newRow("from a later position") << "1/25/2024" << 1 << 25 << 4 << 2;
    QTest::newRow("no digits") << "abc" << 0 << 0 << 3 << 0;
    // A run too large for an int gives INT_MAX, yet all 14 digits are consumed and counted: 2 + 14
    // = 16. Stopping at the overflow would leave the rest to be read as another number.
    QTest::newRow("run longer than an int") << "x 99999999999999" << 0 << INT_MAX << 16 << 14;
    // A start outside the text is brought back to its nearest end: 5 becomes 2, the length, and -3
    // becomes 0.
    QTest::newRow("position past the end") << "12" << 5 << 0 << 2 << 0;
    QTest::newRow("negative position") << "12" << -3 << 12 << 2 << 2;
    QTest::newRow("digits of another script") << QString::fromUtf8("\u0663\u0664") << 0 << 34 << 2 << 2;
}

void tst_NumberText::mpa2i()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(int, position);
    QFETCH(int, count);
    int pos = start;
    // Starting from -1 shows that the count is really set to 0 when no digit is found.
    int n = -1;
    QCOMPARE(::mpa2i(text, pos, n), value);
    QCOMPARE(pos, position);
    QCOMPARE(n, count);
}

void tst_NumberText::mpa2iLeavesEmptyTextAlone()
{
    int pos = 7;
    int count = 9;
    // An empty text returns before position and count are touched, unlike a text without digits,
    // which sets the count to 0. A caller must give both a value beforehand, or it would go on
    // with whatever they held.
    QCOMPARE(::mpa2i(QString(), pos, count), 0);
    QCOMPARE(pos, 7);
    QCOMPARE(count, 9);
    QCOMPARE(::mpa2d(QString(), pos, count), 0.0);
    QCOMPARE(pos, 7);
    QCOMPARE(count, 9);
}

void tst_NumberText::mpa2dReadsLongRuns()
{
    int pos = 0;
    int count = 0;
    // 1e19 is more than a signed 64-bit number holds, so the run has to be gathered as a double.
    // The two characters in front and the 20 digits give the position 22.
    QCOMPARE(::mpa2d(QStringLiteral("t=10000000000000000000s"), pos, count), 1e19);
    QCOMPARE(count, 20);
    QCOMPARE(pos, 22);
    pos = 0;
    QCOMPARE(::mpa2d(QString(400, QLatin1Char('9')), pos, count), 1.79e308);
    QCOMPARE(count, 400);
}

void tst_NumberText::exchangeLatin1Char()
{
    // The function writes into the caller's buffer, so this has to be an array and not a pointer
    // to a literal.
    unsigned char text[] = "a.b.c";
    ExchangeLatin1Char(text, '.', ',');
    // The cast makes QCOMPARE compare the two as zero-terminated text, so it also shows that the
    // terminator is still in place.
    QCOMPARE(reinterpret_cast<const char *>(text), "a,b,c");
    // A null pointer has to be accepted and do nothing; there is no result to compare, and the
    // test passes by returning.
    ExchangeLatin1Char(nullptr, '.', ',');
}

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same file.
MP_TEST_MAIN(tst_NumberText)
#include "tst_numbertext.moc"
