/*
 * Pins down the text a cell shows for a number and the number read from typed text, for
 * combinations of column type and number format. The shows and reads tables each cover one
 * direction with a decimal point. The decimalComma test switches the separator setting and runs
 * both directions in turn, so what is shown is also read back. The type travels through the tables
 * as an int and is cast to MP::DataTypes at the call.
 */
#include "data/columns/CellText.h"
#include "core/NumberFormat.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <limits>

namespace
{
// Takes ints and narrows them here, so table rows can pass plain numbers and flags joined with |.
// The order is notation, digits, flags, date format, time format, and the last two matter just for
// date and time columns.
NumberFormat makeFormat(int notation, int digits, int flags, int dateFormat = 0, int timeFormat = 0)
{
    NumberFormat f;
    f.setDecimalFormat(short(notation));
    f.setDigits(short(digits));
    f.setFlags(static_cast<unsigned short>(flags));
    f.setDateFormat(short(dateFormat));
    f.setTimeFormat(short(timeFormat));
    return f;
}

enum {
    Zeros = NumberFormat::ShowTrailingZeros,
    Thousands = NumberFormat::ShowThousands,
    Relative = NumberFormat::RelativeTime
};

// 2024-01-05 09:05:07 UTC, and 1 day 2:03:04.5 as a duration.
const double SampleDate = 3787290307.0;
// The duration is 86400 + 2 * 3600 + 3 * 60 + 4.5 = 93784.5 seconds.
const double SampleDuration = 93784.5;
} // namespace

Q_DECLARE_METATYPE(NumberFormat)

class tst_CellText : public QObject
{
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void reads_data();
    void reads();
    void decimalComma_data();
    void decimalComma();
};

// The stream operators of a row must match the column types declared here in order and type, which
// is why the MP constants are cast to int.
void tst_CellText::shows_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<NumberFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer thousands")
        << 12345.0 << makeFormat(2, 4, Thousands) << int(MP::IntegerType) << "12,345";
    // The fraction is dropped towards zero: -2.9 shows as -2, not -3.
    QTest::newRow("integer truncated") << -2.9 << makeFormat(2, 4, 0) << int(MP::IntegerType) << "-2";
    // A double outside the int range has no defined conversion to int in C++, so the value has to
    // be limited first. Too large gives the largest int, too small the smallest, and not a number
    // gives the largest.
    QTest::newRow("integer clamped") << 1e300 << makeFormat(2, 4, 0) << int(MP::IntegerType) << "2147483647";
    QTest::newRow("integer clamped below")
        << -1e300 << makeFormat(2, 4, 0) << int(MP::IntegerType) << "-2147483648";
    QTest::newRow("integer not a number") << std::numeric_limits<double>::quiet_NaN() << makeFormat(2, 4, 0)
                                          << int(MP::IntegerType) << "2147483647";
    // Notation 1 writes a fixed number of decimals, so 2.5 with 2 digits is 2.50; without the
    // trailing zeros flag the last zero goes.
    QTest::newRow("trailing zeros removed") << 2.5 << makeFormat(1, 2, 0) << int(MP::DoubleType) << "2.5";
    QTest::newRow("trailing zeros kept") << 2.5 << makeFormat(1, 2, Zeros) << int(MP::DoubleType) << "2.50";
    QTest::newRow("float thousands") << 1234567.891 << makeFormat(1, 2, Thousands | Zeros)
                                     << int(MP::FloatType) << "1,234,567.89";
    // 12345 lies exactly halfway between 1.234e+04 and 1.235e+04, and the expected text rounds up.
    // A formatter that rounds halves to even would fail here.
    QTest::newRow("scientific") << 12345.0 << makeFormat(0, 3, 0) << int(MP::DoubleType) << "1.235e+04";
    QTest::newRow("text column takes the number branch")
        << 1.5 << makeFormat(2, 4, 0) << int(MP::TextType) << "1.5";
    // In a number column, not a number shows as a value near the largest double, not as "nan".
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << makeFormat(2, 4, 0)
                                  << int(MP::DoubleType) << "1.79e+308";
    QTest::newRow("date with time, full precision")
        << SampleDate << makeFormat(2, 2, 0, 5) << int(MP::DateTimeType) << "1/5/2024 9:05:07";
    QTest::newRow("date only") << SampleDate << makeFormat(2, 2, 0, 1) << int(MP::DateTimeType) << "1/5/2024";
    // The thousands flag is set but must not touch the year, which would otherwise read 2,024.
    QTest::newRow("date never grouped")
        << SampleDate << makeFormat(2, 2, Thousands, 8) << int(MP::DateTimeType) << "2024/1/5";
    // For durations the format's digits apply to the seconds: 4.5 with 2 digits is 04.50, and the
    // next row drops the zero as number columns do.
    QTest::newRow("duration with column digits") << SampleDuration << makeFormat(2, 2, Relative | Zeros, 0, 0)
                                                 << int(MP::DateTimeType) << "1:02:03:04.50";
    QTest::newRow("duration trailing zeros removed")
        << SampleDuration << makeFormat(2, 2, Relative, 0, 0) << int(MP::DateTimeType) << "1:02:03:04.5";
    // 93784.5 / 60 is 1563.075, and just the whole minutes are shown.
    QTest::newRow("duration in minutes")
        << SampleDuration << makeFormat(2, 2, Relative, 0, 9) << int(MP::DateTimeType) << "1563";
}

void tst_CellText::shows()
{
    QFETCH(double, value);
    QFETCH(NumberFormat, format);
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(MPDoubleToString(value, format, MP::DataTypes(type)), text);
}

void tst_CellText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<NumberFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");

    // Empty text reads as 0 for every type, so this loop steps through the type values from float
    // to integer; the number in the row name keeps the rows apart.
    for (int type = MP::FloatType; type <= MP::IntegerType; ++type)
        QTest::addRow("empty, type %d", type) << QString() << makeFormat(2, 4, Relative) << type << 0.0;
    // Text without a usable number is read as 0 and is not reported as an error.
    for (int type : {int(MP::FloatType), int(MP::DoubleType), int(MP::IntegerType)}) {
        QTest::addRow("letters, type %d", type) << "abc" << makeFormat(2, 4, 0) << type << 0.0;
        QTest::addRow("lone point, type %d", type) << "." << makeFormat(2, 4, 0) << type << 0.0;
    }
    QTest::newRow("integer cuts the fraction")
        << "12.7" << makeFormat(2, 4, 0) << int(MP::IntegerType) << 12.0;
    QTest::newRow("integer thousands") << "12,345" << makeFormat(2, 4, 0) << int(MP::IntegerType) << 12345.0;
    QTest::newRow("double thousands") << "1,234.5" << makeFormat(2, 4, 0) << int(MP::DoubleType) << 1234.5;
    QTest::newRow("mixed fraction") << "3 1/4" << makeFormat(2, 4, 0) << int(MP::FloatType) << 3.25;
    // The sign covers the whole mixed number: -(3 + 1/4) = -3.25, not -3 + 1/4 = -2.75.
    QTest::newRow("negative mixed fraction")
        << "-3 1/4" << makeFormat(2, 4, 0) << int(MP::DoubleType) << -3.25;
    QTest::newRow("date") << "1/5/2024 9:05:07" << makeFormat(2, 4, 0, 5) << int(MP::DateTimeType)
                          << SampleDate;
    QTest::newRow("date by the column's format")
        << "2024-Jan-5" << makeFormat(2, 4, 0, 10) << int(MP::DateTimeType) << secondsOf(2024, 1, 5);
    // Time format 2 makes "1:30" minutes and seconds, 60 + 30 = 90, not an hour and a half.
    QTest::newRow("duration") << "1:30" << makeFormat(2, 4, Relative, 0, 2) << int(MP::DateTimeType) << 90.0;
}

void tst_CellText::reads()
{
    QFETCH(QString, text);
    QFETCH(NumberFormat, format);
    QFETCH(int, type);
    QFETCH(double, value);
    // QCOMPARE allows doubles a small relative difference, which shrinks to nothing at zero, so
    // the rows expecting 0.0 need exactly 0.
    QCOMPARE(MPStringToDouble(text, format, MP::DataTypes(type)), value);
}

void tst_CellText::decimalComma_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<NumberFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("float thousands") << 1234567.891 << makeFormat(1, 2, Thousands | Zeros)
                                     << int(MP::FloatType) << "1.234.567,89";
    QTest::newRow("double") << 1234.5 << makeFormat(1, 1, 0) << int(MP::DoubleType) << "1234,5";
    // Here the point groups digits, so "12.345" must read back as 12345 and not as a little over
    // 12.
    QTest::newRow("integer thousands")
        << 12345.0 << makeFormat(2, 4, Thousands) << int(MP::IntegerType) << "12.345";
    QTest::newRow("duration") << SampleDuration << makeFormat(2, 2, Relative, 0, 0) << int(MP::DateTimeType)
                              << "1:02:03:04,5";
}

void tst_CellText::decimalComma()
{
    QFETCH(double, value);
    QFETCH(NumberFormat, format);
    QFETCH(int, type);
    QFETCH(QString, text);
    SettingsGuard guard;
    // Neither conversion takes the separator as an argument, so the setting must change before the
    // first call. With the decimal point, the same float row gives 1,234,567.89 in the shows
    // table.
    SettingsGuard::setDecimalComma(true);
    const QString shown = MPDoubleToString(value, format, MP::DataTypes(type));
    QCOMPARE(shown, text);
    // What a cell shows reads back as the value it shows.
    const double read = MPStringToDouble(shown, format, MP::DataTypes(type));
    // The float row shows two decimals of 1234567.891, so the text can give back just 1234567.89;
    // the other rows show their full value.
    QCOMPARE(read, type == MP::FloatType ? 1234567.89 : value);
    // Grouping points are accepted although this format does not have the thousands flag.
    QCOMPARE(MPStringToDouble(QStringLiteral("1.234,5"), makeFormat(2, 4, 0), MP::FloatType), 1234.5);
}

MP_TEST_MAIN(tst_CellText)
#include "tst_celltext.moc"
