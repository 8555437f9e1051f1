#include "core/MPDefs.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/LabelFormat.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <limits>

namespace
{
LabelFormat makeFormat(int notation, int digits, int flags = 0, int options = 0,
                       const QString &prefix = QString(), const QString &suffix = QString())
{
    LabelFormat f;
    f.notation = short(notation);
    f.digits = short(digits);
    f.flags = short(flags);
    f.options = short(options);
    f.prefix = prefix;
    f.suffix = suffix;
    return f;
}

LabelFormat dateFormat(int dateCode, int digits, int options = 0)
{
    LabelFormat f = makeFormat(2, digits, 0, options);
    f.dateFormat = short(dateCode);
    return f;
}

LabelFormat durationFormat(int timeCode, int digits)
{
    LabelFormat f = makeFormat(2, digits, LabelFormat::RelativeTime);
    f.timeFormat = short(timeCode);
    return f;
}

// 2024-01-05 09:05:07 UTC, and 1 day 2:03:04.5 as a duration.
const double SampleDate = 3787290307.0;
const double SampleDuration = 93784.5;
} // namespace

Q_DECLARE_METATYPE(LabelFormat)

class tst_AxisLabelText : public QObject
{
    Q_OBJECT

private slots:
    void notation_data();
    void notation();
    void formats_data();
    void formats();
    void reads_data();
    void reads();
    void readingExchangesCallersText();
    void finishesLabels_data();
    void finishesLabels();
    void finishesWithDecimalComma_data();
    void finishesWithDecimalComma();
    void trailingZerosAndCommaOnly();
    void coefficientOptions_data();
    void coefficientOptions();
    void readoutNumber_data();
    void readoutNumber();
};

void tst_AxisLabelText::notation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("notation");
    QTest::addColumn<bool>("dropUnitMantissa");
    QTest::addColumn<QString>("label");

    QTest::newRow("raised") << "1.5e+05" << 0 << 2 << true << "1.5 10\\u5\\n";
    QTest::newRow("bare power") << "1e+05" << 0 << 2 << true << "10\\u5\\n";
    QTest::newRow("unit mantissa kept") << "1e+05" << 0 << 2 << false << "1 10\\u5\\n";
    QTest::newRow("mantissa not one") << "1.1e+05" << 0 << 2 << true << "1.1 10\\u5\\n";
    QTest::newRow("exponent zero") << "1.0e+00" << 0 << 2 << true << "10\\u0\\n";
    QTest::newRow("times, spaced") << "2.5e-03" << 0x10 << 2 << true << "2.5 x 10\\u-3\\n";
    QTest::newRow("times") << "2.5e-03" << 0x20 << 2 << true << "2.5x10\\u-3\\n";
    QTest::newRow("lower e") << "2.5e-03" << 0x40 << 2 << true << "2.5e-3";
    QTest::newRow("upper E") << "2.5e+03" << 0x80 << 2 << true << "2.5E+3";
    QTest::newRow("three-digit exponent") << "1.5e+100" << 0 << 2 << true << "1.5 10\\u100\\n";
    QTest::newRow("zero loses its exponent") << "0.00e+00" << 0 << 2 << true << "0.00";
    QTest::newRow("zero loses its exponent in any style") << "0.00e+00" << 0x40 << 0 << true << "0.00";
    QTest::newRow("engineering mantissa never dropped") << "10e+03" << 0 << 3 << true << "10 10\\u3\\n";
    QTest::newRow("engineering unit mantissa kept") << "1e+03" << 0 << 3 << true << "1 10\\u3\\n";
    QTest::newRow("positional untouched") << "123.45" << 0x10 << 1 << true << "123.45";
    QTest::newRow("negative mantissa kept") << "-1e+05" << 0 << 2 << true << "-1 10\\u5\\n";
    QTest::newRow("lowest style bit wins") << "2.5e-03" << 0x60 << 2 << true << "2.5x10\\u-3\\n";
}

void tst_AxisLabelText::notation()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, notation);
    QFETCH(bool, dropUnitMantissa);
    QFETCH(QString, label);
    ParseNotation(text, makeFormat(notation, 4, 0, style), dropUnitMantissa);
    QCOMPARE(text, label);
}

void tst_AxisLabelText::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<LabelFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("labelPrecision");
    QTest::addColumn<bool>("removeZeros");
    QTest::addColumn<QString>("text");

    QTest::newRow("general") << 1234.56 << makeFormat(2, 4) << int(MP::DoubleType) << true << false << "1235";
    QTest::newRow("fixed zeros kept")
        << 2.5 << makeFormat(1, 2) << int(MP::FloatType) << true << false << "2.50";
    QTest::newRow("fixed zeros removed")
        << 2.5 << makeFormat(1, 2) << int(MP::FloatType) << true << true << "2.5";
    QTest::newRow("trailing-zero flag not consulted")
        << 2.5 << makeFormat(1, 2, LabelFormat::TrailingZeros) << int(MP::FloatType) << true << true << "2.5";
    QTest::newRow("integer truncated")
        << -2.9 << makeFormat(2, 4) << int(MP::IntegerType) << true << false << "-2";
    QTest::newRow("integer clamped") << 1e300 << makeFormat(2, 4) << int(MP::IntegerType) << true << false
                                     << "2147483647";
    QTest::newRow("date by label digits")
        << SampleDate << dateFormat(5, 5) << int(MP::DateTimeType) << true << false << "1/5/2024";
    QTest::newRow("date full without label precision")
        << SampleDate << dateFormat(5, 5) << int(MP::DateTimeType) << false << false << "1/5/2024 9:05:07";
    QTest::newRow("short year with label precision") << SampleDate << dateFormat(1, 6, LabelFormat::ShortYear)
                                                     << int(MP::DateTimeType) << true << false << "1/5/24";
    QTest::newRow("short year needs label precision")
        << SampleDate << dateFormat(1, 6, LabelFormat::ShortYear) << int(MP::DateTimeType) << false << false
        << "1/5/2024";
    QTest::newRow("duration by label digits") << SampleDuration << durationFormat(0, 2)
                                              << int(MP::DateTimeType) << true << false << "1:02:03:04.50";
    QTest::newRow("duration with ten digits")
        << SampleDuration << durationFormat(0, 2) << int(MP::DateTimeType) << false << false
        << "1:02:03:04.5000000000";
    QTest::newRow("duration zeros removed")
        << SampleDuration << durationFormat(0, 2) << int(MP::DateTimeType) << false << true << "1:02:03:04.5";
}

void tst_AxisLabelText::formats()
{
    QFETCH(double, value);
    QFETCH(LabelFormat, format);
    QFETCH(int, type);
    QFETCH(bool, labelPrecision);
    QFETCH(bool, removeZeros);
    QFETCH(QString, text);
    QCOMPARE(mpf2a(value, format, type, labelPrecision, removeZeros, false), text);

    // The comma exchange is asked for separately and only matters with the decimal comma.
    QCOMPARE(mpf2a(value, format, type, labelPrecision, removeZeros, true), text);
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(true);
    QString exchanged = text;
    exchanged.replace(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(mpf2a(value, format, type, labelPrecision, removeZeros, true), exchanged);
    QCOMPARE(mpf2a(value, format, type, labelPrecision, removeZeros, false), text);
}

void tst_AxisLabelText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LabelFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");

    QTest::newRow("number") << "1,234.5" << makeFormat(2, 4) << int(MP::DoubleType) << 1234.5;
    QTest::newRow("integer") << "12.7" << makeFormat(2, 4) << int(MP::IntegerType) << 12.0;
    QTest::newRow("date") << "1/5/2024" << dateFormat(1, 5) << int(MP::DateTimeType) << secondsOf(2024, 1, 5);
    QTest::newRow("duration") << "1:30" << durationFormat(2, 2) << int(MP::DateTimeType) << 90.0;
    QTest::newRow("empty") << "" << makeFormat(2, 4) << int(MP::DoubleType) << 0.0;
    QTest::newRow("empty integer") << "" << makeFormat(2, 4) << int(MP::IntegerType) << 0.0;
}

void tst_AxisLabelText::reads()
{
    QFETCH(QString, text);
    QFETCH(LabelFormat, format);
    QFETCH(int, type);
    QFETCH(double, value);
    const QString constText = text;
    QCOMPARE(mpa2f(constText, format, type), value);
    QCOMPARE(mpa2f(text, format, type), value);
}

void tst_AxisLabelText::readingExchangesCallersText()
{
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(true);
    QString text = QStringLiteral("1.234,5");
    QCOMPARE(mpa2f(text, makeFormat(2, 4), MP::DoubleType), 1234.5);
    QCOMPARE(text, QStringLiteral("1,234.5"));
}

void tst_AxisLabelText::finishesLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LabelFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("dropUnitMantissa");
    QTest::addColumn<QString>("label");

    QTest::newRow("tick of a power of ten")
        << "1.000e+05" << makeFormat(0, 3) << int(MP::DoubleType) << true << "10\\u5\\n";
    QTest::newRow("tick with a mantissa")
        << "1.100e+05" << makeFormat(0, 3) << int(MP::DoubleType) << true << "1.1 10\\u5\\n";
    QTest::newRow("zero, zeros removed")
        << "0.00e+00" << makeFormat(0, 2) << int(MP::DoubleType) << true << "0";
    QTest::newRow("zero, zeros shown") << "0.00e+00" << makeFormat(0, 2, LabelFormat::TrailingZeros)
                                       << int(MP::DoubleType) << true << "0.00";
    QTest::newRow("thousands") << "12345.5" << makeFormat(1, 1, LabelFormat::Thousands) << int(MP::DoubleType)
                               << true << "12,345.5";
    QTest::newRow("prefix and suffix")
        << "12345.50"
        << makeFormat(1, 2, LabelFormat::Thousands, LabelFormat::ShowPrefix | LabelFormat::ShowSuffix, "$",
                      " kg")
        << int(MP::DoubleType) << true << "$12,345.5 kg";
    QTest::newRow("affixes only when shown")
        << "12.5" << makeFormat(1, 1, 0, 0, "$", "%") << int(MP::DoubleType) << true << "12.5";
    QTest::newRow("dates get nothing but the exchange")
        << "1/5/2024" << makeFormat(2, 4, LabelFormat::Thousands, LabelFormat::ShowPrefix, "$")
        << int(MP::DateTimeType) << true << "1/5/2024";
    QTest::newRow("duration zeros removed")
        << "1:02:03:04.50" << makeFormat(2, 2) << int(MP::DateTimeType) << true << "1:02:03:04.5";
    QTest::newRow("integer label") << "12345" << makeFormat(2, 4, LabelFormat::Thousands)
                                   << int(MP::IntegerType) << true << "12,345";
}

void tst_AxisLabelText::finishesLabels()
{
    QFETCH(QString, text);
    QFETCH(LabelFormat, format);
    QFETCH(int, type);
    QFETCH(bool, dropUnitMantissa);
    QFETCH(QString, label);
    ParseLbl(text, format, type, dropUnitMantissa);
    QCOMPARE(text, label);
}

void tst_AxisLabelText::finishesWithDecimalComma_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LabelFormat>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");

    QTest::newRow("thousands") << "12345.5" << makeFormat(1, 1, LabelFormat::Thousands) << int(MP::DoubleType)
                               << "12.345,5";
    QTest::newRow("affixes not exchanged")
        << "12345.5"
        << makeFormat(1, 1, LabelFormat::Thousands, LabelFormat::ShowPrefix | LabelFormat::ShowSuffix, "a,b.",
                      ".c,")
        << int(MP::DoubleType) << "a,b.12.345,5.c,";
    QTest::newRow("raised exponent") << "1.5e+05" << makeFormat(0, 1) << int(MP::DoubleType)
                                     << "1,5 10\\u5\\n";
    QTest::newRow("duration") << "1:02:03:04.50" << makeFormat(2, 2, LabelFormat::TrailingZeros)
                              << int(MP::DateTimeType) << "1:02:03:04,50";
}

void tst_AxisLabelText::finishesWithDecimalComma()
{
    QFETCH(QString, text);
    QFETCH(LabelFormat, format);
    QFETCH(int, type);
    QFETCH(QString, label);
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(true);
    ParseLbl(text, format, type, true);
    QCOMPARE(text, label);
}

void tst_AxisLabelText::trailingZerosAndCommaOnly()
{
    QString text = QStringLiteral("2.500");
    ParseLbl2(text, makeFormat(1, 3, LabelFormat::Thousands, LabelFormat::ShowPrefix, "$"));
    QCOMPARE(text, QStringLiteral("2.5"));

    text = QStringLiteral("1234.500");
    ParseLbl2(text, makeFormat(1, 3, LabelFormat::TrailingZeros));
    QCOMPARE(text, QStringLiteral("1234.500"));

    SettingsGuard guard;
    SettingsGuard::setDecimalComma(true);
    text = QStringLiteral("2.500");
    ParseLbl2(text, makeFormat(1, 3));
    QCOMPARE(text, QStringLiteral("2,5"));
}

void tst_AxisLabelText::coefficientOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LabelFormat>("format");
    QTest::addColumn<bool>("withAffixes");
    QTest::addColumn<QString>("label");

    const short affixes = LabelFormat::ShowPrefix | LabelFormat::ShowSuffix;
    QTest::newRow("unit mantissa never dropped")
        << "1.00000e+05" << makeFormat(0, 5) << false << "1 10\\u5\\n";
    QTest::newRow("fit default style")
        << "1.23450e-05" << makeFormat(2, 5, 0, LabelFormat::LowerE) << false << "1.2345e-5";
    QTest::newRow("affixes asked for")
        << "12.50" << makeFormat(1, 2, 0, affixes, "$", "%") << true << "$12.5%";
    QTest::newRow("affixes not asked for")
        << "12.50" << makeFormat(1, 2, 0, affixes, "$", "%") << false << "12.5";
    QTest::newRow("thousands") << "1234567" << makeFormat(1, 0, LabelFormat::Thousands) << false
                               << "1,234,567";
}

void tst_AxisLabelText::coefficientOptions()
{
    QFETCH(QString, text);
    QFETCH(LabelFormat, format);
    QFETCH(bool, withAffixes);
    QFETCH(QString, label);
    AddLblOptions(text, format, withAffixes);
    QCOMPARE(text, label);
}

void tst_AxisLabelText::readoutNumber_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("comma");
    for (const int notation : {0, 1, 2, 3})
        for (const int digits : {0, 3, 7, 12})
            for (const int flags : {0, int(LabelFormat::Thousands)})
                for (const bool comma : {false, true})
                    QTest::addRow("notation %d, %d digits, flags %d%s", notation, digits, flags,
                                  comma ? ", decimal comma" : "")
                        << notation << digits << flags << comma;
}

// The readout's number is what mpf2a (without its own exchange) and
// ParseLbl2 make of it with the trailing zeros shown, inside the fast range
// and outside it.
void tst_AxisLabelText::readoutNumber()
{
    QFETCH(int, notation);
    QFETCH(int, digits);
    QFETCH(int, flags);
    QFETCH(bool, comma);
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(comma);
    const LabelFormat format = makeFormat(notation, 4, flags, LabelFormat::ShowPrefix, QStringLiteral("$"));
    const double values[] = {0.0,     -0.0,    1234.5678, -0.00012345, 9.9999999, 99999.995, 0.5,
                             1e-7,    3e-13,   2.5e14,    1e15,        -7.25e21,  1e300,     1.5e-300,
                             std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    QString text = QStringLiteral("kept from before");
    for (const double value : values) {
        LabelFormat full = format;
        full.digits = short(digits);
        full.setShowTrailingZeros(true);
        QString expected = mpf2a(value, full, MP::DoubleType, true, false, false);
        ParseLbl2(expected, full);
        AssignReadoutNumber(text, value, format, digits);
        QCOMPARE(text, expected);
        // With the decimal comma on, no period is left.
        QVERIFY2(!comma || !text.contains(QLatin1Char('.')), qPrintable(text));
    }
}

MP_TEST_MAIN(tst_AxisLabelText)
#include "tst_axislabeltext.moc"
