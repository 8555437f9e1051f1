/*
 * Checks how typed cell text is recognised as a number, fraction, date, relative time or plain
 * text. ClassifyString reduces a text to a short string of class signs, compareSubString looks for
 * a pattern inside such a string, and AutoTypeString gives the resulting type with a date format
 * code. CheckDataPriority settles which type wins when two meet, and isEmptyCell tells which texts
 * count as no value. Each test slot runs once per row of the table slot that shares its name. Only
 * types() writes to shared program defaults, so it alone sets up a guard.
 */
#include "core/AutoType.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

// Qt Test pairs slots by name: before types() it calls types_data(), then runs types() once per
// row. Rename both together, because QFETCH in a test without its table finds no column to read.
class tst_AutoType : public QObject
{
    Q_OBJECT

private slots:
    void classifies_data();
    void classifies();
    void compareSubString_data();
    void compareSubString();
    void types_data();
    void types();
    void dataPriority_data();
    void dataPriority();
    void emptyCells_data();
    void emptyCells();
};

void tst_AutoType::classifies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("stopped");

    // Here m stands for a month name, # for a run of digits, y for the four-digit 2020 and a point
    // for the comma. Blanks leave no sign of their own.
    QTest::newRow("date with month name") << "Jan 5, 2020"
                                          << "m#.y" << false;
    // The m covers the whole word. If the letters after "jan" were classed separately, the scan
    // would stop there, as it does at "apples" below.
    QTest::newRow("month name swallows letters") << "january 5 2020"
                                                 << "m#y" << false;
    // An unknown letter adds one a and ends the scan with true, so the shape holds only what was
    // read up to that point.
    QTest::newRow("stops at a word") << "12 apples"
                                     << "#a" << true;
    // A blank is dropped but still ends a digit run, so 1 and 000 give two # signs instead of one.
    QTest::newRow("blanks separate runs") << "  1 000  "
                                          << "##" << false;
    QTest::newRow("exponents") << "1E5e3"
                               << "#e#e#" << false;
    // The letter d has two readings. Month names have to be tried first, or "Dec" would begin with
    // the d that the next row expects after a lone 5.
    QTest::newRow("d before a month is the month") << "Dec 5"
                                                   << "m#" << false;
    QTest::newRow("lone d") << "5d"
                            << "#d" << false;
    // Comma and point fall into the same class, so the shape alone cannot tell a thousands
    // separator from a decimal mark.
    QTest::newRow("signs, currency, separators") << "-$1,234.50"
                                                 << "-$#.#.#" << false;
    // The 2 and the 3 end up side by side as ##, which is how a date followed by a time looks once
    // the blank is gone.
    QTest::newRow("date and time separators") << "1/2 3:4"
                                              << "#/##:#" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

void tst_AutoType::classifies()
{
    QFETCH(QString, text);
    QFETCH(QString, shape);
    QFETCH(bool, stopped);
    // ClassifyString overwrites its argument with the shape, so this call must come before text is
    // compared with shape.
    QCOMPARE(ClassifyString(text), stopped);
    QCOMPARE(text, shape);
}

void tst_AutoType::compareSubString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("pattern");
    // True means that the texts differ, as with a non-zero strcmp result. Callers looking for a
    // match have to negate it.
    QTest::addColumn<bool>("differs");

    QTest::newRow("begins with") << "m#.y" << 0 << "m#." << false;
    QTest::newRow("at an offset") << "-#/#" << 1 << "#/#" << false;
    QTest::newRow("different") << "m#.y" << 0 << "m##" << true;
    // A pattern longer than what is left of the text counts as different, even though the part
    // that is there agrees.
    QTest::newRow("shorter remainder") << "m#" << 0 << "m#." << true;
    QTest::newRow("case matters") << "M#" << 0 << "m#" << true;
    // Positions outside the text, on either side, are answered with "different", so a caller may
    // probe beyond the end without checking the length first.
    QTest::newRow("position past the end") << "m#" << 5 << "#" << true;
    QTest::newRow("negative position") << "m#" << -1 << "m" << true;
}

void tst_AutoType::compareSubString()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, pattern);
    QFETCH(bool, differs);
    // The leading colons are needed: inside the class the plain name finds the test slot, which
    // takes no arguments and hides the global function.
    QCOMPARE(::compareSubString(text, position, pattern), differs);
}

void tst_AutoType::types_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dateOrder");
    QTest::addColumn<int>("columnType");
    QTest::addColumn<int>("type");
    // The meaning depends on the last column. For a calendar date the code names a layout; for
    // relative time 0 is days, 1 hours and 2 minutes, as the colon rows below show.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("relative");

    // The types are kept as int to fit the int columns, which is why types() casts the returned
    // type before comparing.
    const int Num = MP::DoubleType, Flt = MP::FloatType, Txt = MP::TextType, Date = MP::DateTimeType;

    // A four-digit number has the class of a year, but without a month or day beside it the cell
    // stays numeric.
    QTest::newRow("year alone is a number") << "2020" << 0 << Num << Num << 0 << false;
    QTest::newRow("thousands") << "1,234.5" << 0 << Num << Num << 0 << false;
    QTest::newRow("every mark is decimal") << "1.2.3" << 0 << Num << Num << 0 << false;
    QTest::newRow("double point") << "1..2" << 0 << Num << Txt << 0 << false;
    // A minus between two plain numbers makes text, while "1-1/2" below is a number, because there
    // the minus joins a whole part to a fraction.
    QTest::newRow("inner minus") << "1-2" << 0 << Num << Txt << 0 << false;
    QTest::newRow("minus") << "-5" << 0 << Num << Num << 0 << false;
    QTest::newRow("plus") << "+5" << 0 << Num << Num << 0 << false;
    QTest::newRow("U+2212 minus") << QString::fromUtf8("\u22122.5") << 0 << Num << Num << 0 << false;
    QTest::newRow("U+2212 minus of an exponent") << QString::fromUtf8("1e\u22123") << 0 << Num << Num << 0 << false;
    QTest::newRow("en dash is no minus") << QString::fromUtf8("\u20131") << 0 << Num << Txt << 0 << false;
    QTest::newRow("currency") << "$5" << 0 << Num << Num << 0 << false;
    QTest::newRow("currency and thousands") << "$1,000" << 0 << Num << Num << 0 << false;
    QTest::newRow("lone minus") << "-" << 0 << Num << Txt << 0 << false;
    QTest::newRow("trailing currency") << "5$" << 0 << Num << Txt << 0 << false;
    // A point without digits is still numeric; emptyCells_data() lists the same text as a cell
    // without a value.
    QTest::newRow("lone point") << "." << 0 << Num << Num << 0 << false;
    QTest::newRow("negative exponent") << "1.5e-3" << 0 << Num << Num << 0 << false;
    QTest::newRow("upper exponent") << "1E+5" << 0 << Num << Num << 0 << false;
    QTest::newRow("float columns give float") << "1.5e-3" << 0 << Flt << Flt << 0 << false;
    // A d exponent overrides the column default: the column asks for float, yet the result is
    // double. The e exponent in the row above leaves float in place.
    QTest::newRow("d exponent is always double") << "1.5d3" << 0 << Flt << Num << 0 << false;
    QTest::newRow("upper d exponent") << "1.5D3" << 0 << Num << Num << 0 << false;
    QTest::newRow("dangling d") << "5d" << 0 << Num << Txt << 0 << false;
    QTest::newRow("word") << "12abc" << 0 << Num << Txt << 0 << false;
    QTest::newRow("fraction") << "1/2" << 0 << Num << Num << 0 << false;
    QTest::newRow("negative fraction") << "-1/2" << 0 << Num << Num << 0 << false;
    QTest::newRow("mixed fraction") << "1 1/2" << 0 << Num << Num << 0 << false;
    QTest::newRow("mixed fraction with minus") << "1-1/2" << 0 << Num << Num << 0 << false;
    QTest::newRow("decimal fraction") << "1.5/2" << 0 << Num << Num << 0 << false;
    // The number of colon-separated parts picks the unit: two parts give 2, three give 1 and four
    // give 0. A leading minus changes nothing in the result.
    QTest::newRow("minutes and seconds") << "12:30" << 0 << Num << Date << 2 << true;
    QTest::newRow("negative minutes and seconds") << "-12:30" << 0 << Num << Date << 2 << true;
    QTest::newRow("hours") << "12:30:45" << 0 << Num << Date << 1 << true;
    QTest::newRow("days") << "1:12:30:45" << 0 << Num << Date << 0 << true;
    QTest::newRow("time with PM is text") << "12:30 PM" << 0 << Num << Txt << 0 << false;
    QTest::newRow("month name date") << "Jan 5, 2020" << 0 << Num << Date << 0 << false;
    QTest::newRow("month name date and time") << "Jan 5, 2020 12:30:00" << 0 << Num << Date << 4 << false;
    QTest::newRow("long month name") << "january 5 2020" << 0 << Num << Date << 0 << false;
    QTest::newRow("December") << "Dec 5, 2020" << 0 << Num << Date << 0 << false;
    QTest::newRow("month first with slashes") << "Mar/5/2020" << 0 << Num << Date << 0 << false;
    QTest::newRow("month name two numbers") << "Mar 5 20" << 0 << Num << Date << 0 << false;
    QTest::newRow("slashes, short year") << "1/2/20" << 0 << Num << Date << 1 << false;
    QTest::newRow("slashes, short year, day first") << "1/2/20" << 1 << Num << Date << 1 << false;
    // With a two-digit year the text is ambiguous, so the date order decides: 0 and 1 give code 1,
    // while 2 reads the year first and gives code 8.
    QTest::newRow("slashes, short year, year first") << "1/2/20" << 2 << Num << Date << 8 << false;
    // A time after the date moves the code to the matching layout with time: 1 becomes 5 here, and
    // 8 becomes 11 in the next row.
    QTest::newRow("slashes and time") << "1/2/20 10:00" << 0 << Num << Date << 5 << false;
    QTest::newRow("slashes and time, year first") << "1/2/20 10:00" << 2 << Num << Date << 11 << false;
    QTest::newRow("slashes, long year") << "1/2/2020" << 0 << Num << Date << 1 << false;
    QTest::newRow("slashes, long year, day first") << "1/2/2020" << 1 << Num << Date << 1 << false;
    // A four-digit year at the end settles the question by itself, so date order 2 no longer
    // changes the code.
    QTest::newRow("slashes, long year, year first") << "1/2/2020" << 2 << Num << Date << 1 << false;
    QTest::newRow("minus signs, long year") << "1-2-2020" << 0 << Num << Date << 3 << false;
    QTest::newRow("minus signs, short year") << "1-2-20" << 0 << Num << Date << 3 << false;
    QTest::newRow("minus signs, short year, year first") << "1-2-20" << 2 << Num << Date << 8 << false;
    // Year-first dates made of numbers only share code 8 whether written with slashes or minus
    // signs. Only those with a month name keep the two apart, as 9 and 10.
    QTest::newRow("year first") << "2020-1-2" << 0 << Num << Date << 8 << false;
    QTest::newRow("year first with time") << "2020-1-2 10:00" << 0 << Num << Date << 11 << false;
    // After the date only the following sign is examined. A minus does not start a time, so the
    // code stays 1 and the rest does not turn the cell into text.
    QTest::newRow("only the next class is looked at") << "1/2/2020 -5" << 0 << Num << Date << 1 << false;
    QTest::newRow("year slash month name") << "2020/Mar/5" << 0 << Num << Date << 9 << false;
    QTest::newRow("year minus month name") << "2020-Mar-5" << 0 << Num << Date << 10 << false;
    QTest::newRow("year minus month name with time") << "2020-Mar-5 1:00" << 0 << Num << Date << 13 << false;
    QTest::newRow("day month name") << "5 Mar 20" << 0 << Num << Date << 2 << false;
    QTest::newRow("day month name, year first order") << "5 Mar 20" << 2 << Num << Date << 9 << false;
    QTest::newRow("day month name long year") << "5 March 2020 10:00" << 0 << Num << Date << 6 << false;
    QTest::newRow("year month name day") << "2020 Mar 5" << 0 << Num << Date << 9 << false;
    QTest::newRow("day minus month name") << "5-Mar-20" << 0 << Num << Date << 2 << false;
    QTest::newRow("day minus month name, year first order") << "5-Mar-20" << 2 << Num << Date << 10 << false;
    QTest::newRow("day slash month name") << "5/Mar/20" << 0 << Num << Date << 2 << false;
    QTest::newRow("day slash month name, year first order") << "5/Mar/20" << 2 << Num << Date << 9 << false;
    // The long year at the end beats date order 2 here too; with the short year three rows above,
    // the same order gives 10.
    QTest::newRow("day minus month name long year") << "5-Mar-2020" << 2 << Num << Date << 2 << false;
    // A text without content says nothing about its type, so the column default comes back, double
    // here and float in the last row.
    QTest::newRow("empty") << "" << 0 << Num << Num << 0 << false;
    QTest::newRow("blanks") << "   " << 0 << Num << Num << 0 << false;
    QTest::newRow("empty in float columns") << "" << 0 << Flt << Flt << 0 << false;
}

void tst_AutoType::types()
{
    QFETCH(QString, text);
    QFETCH(int, dateOrder);
    QFETCH(int, columnType);
    QFETCH(int, type);
    QFETCH(int, format);
    QFETCH(bool, relative);
    // The defaults written below are shared by the whole program, so the guard has to exist before
    // the first of them changes.
    SettingsGuard guard;
    GetDataWindowDefaults().dateOrder = short(dateOrder);
    GetDataWindowDefaults().columnType = columnType;
    // Both start with values that most rows do not expect, so an output left unwritten shows up:
    // no row expects format -1, and false has to be set actively.
    int gotFormat = -1;
    bool gotRelative = true;
    QCOMPARE(int(AutoTypeString(text, gotFormat, gotRelative)), type);
    QCOMPARE(gotFormat, format);
    QCOMPARE(gotRelative, relative);
}

// The rows describe a ranking that ignores which side is incoming: float is lowest, then integer,
// double, date and time, and text on top. Text wins over a date in both directions, for example.
void tst_AutoType::dataPriority_data()
{
    QTest::addColumn<int>("incoming");
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("result");

    using namespace MP;
    // Only a double holds both: an integer column would cut the fractions off.
    QTest::newRow("double into integer") << int(DoubleType) << int(IntegerType) << int(DoubleType);
    QTest::newRow("integer into double") << int(IntegerType) << int(DoubleType) << int(DoubleType);
    QTest::newRow("float into integer") << int(FloatType) << int(IntegerType) << int(IntegerType);
    QTest::newRow("integer into float") << int(IntegerType) << int(FloatType) << int(IntegerType);
    QTest::newRow("float into double") << int(FloatType) << int(DoubleType) << int(DoubleType);
    QTest::newRow("double into float") << int(DoubleType) << int(FloatType) << int(DoubleType);
    QTest::newRow("float into float") << int(FloatType) << int(FloatType) << int(FloatType);
    QTest::newRow("date into double") << int(DateTimeType) << int(DoubleType) << int(DateTimeType);
    QTest::newRow("integer into date") << int(IntegerType) << int(DateTimeType) << int(DateTimeType);
    QTest::newRow("text into date") << int(TextType) << int(DateTimeType) << int(TextType);
    QTest::newRow("date into text") << int(DateTimeType) << int(TextType) << int(TextType);
}

void tst_AutoType::dataPriority()
{
    QFETCH(int, incoming);
    QFETCH(int, existing);
    QFETCH(int, result);
    // The table holds plain ints, so they are cast to the enum for the call and the result is cast
    // back.
    QCOMPARE(int(CheckDataPriority(MP::DataTypes(incoming), MP::DataTypes(existing))), result);
}

void tst_AutoType::emptyCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("point") << "." << true;
    // The sign is built from its code point, U+2022, so the row does not depend on the encoding of
    // the source.
    QTest::newRow("missing value") << QString(QChar(0x2022)) << true;
    // A blank is not an empty cell here, although types_data() treats blanks like empty text when
    // it comes to the type.
    QTest::newRow("blank") << " " << false;
    QTest::newRow("two points") << ".." << false;
    QTest::newRow("zero") << "0" << false;
}

void tst_AutoType::emptyCells()
{
    QFETCH(QString, text);
    QFETCH(bool, empty);
    QCOMPARE(isEmptyCell(text, GetConstNumberSettings()), empty);
}

// The class with Q_OBJECT lives in a .cpp file, so its moc output must be included here, after the
// class definition; otherwise its meta-object code would be missing at link time.
MP_TEST_MAIN(tst_AutoType)
#include "tst_autotype.moc"
