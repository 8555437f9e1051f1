/*
 * Fills the settings for writing and reading numbers and dates, and later switches the decimal
 * mark. Number characters come from the C locale, words and a few symbols from the string table;
 * the system locale only decides whether a decimal comma is the default. That answer is kept in
 * systemDecimalComma, which UpdateDecimalSeparator needs to return to the system's choice, so the
 * defaults have to be set first.
 */
#include "core/NumberSettings.h"

#include "core/Accessors.h"

#include <QLocale>

void SetDefaultNumberSettings(NumberSettings &s)
{
    const QLocale &c = GetCLocale();
    const QLocale &system = GetSystemLocale();

    s.promoteTwoDigitDates = true;
    s.groupSeparator = c.groupSeparator();
    s.decimalPoint = c.decimalPoint();
    s.plusSign = c.positiveSign();
    s.minusSign = c.negativeSign();
    s.exponentChar = c.exponential();
    s.upperExponentChar = s.exponentChar.toUpper();
    s.zeroDigit = c.zeroDigit();
    // Unicode places the ten digits of a script in a row, so one and nine follow from the zero:
    // from code 48 come 49 and 57.
    s.oneDigit = QChar(s.zeroDigit.unicode() + 1);
    s.nineDigit = QChar(s.zeroDigit.unicode() + 9);

    s.dayChar = QLatin1Char('d');
    s.upperDayChar = s.dayChar.toUpper();
    s.dateSeparator = QLatin1Char('/');
    s.spaceChar = QLatin1Char(' ');
    s.tabChar = QLatin1Char('\t');
    s.crChar = QLatin1Char('\r');
    s.lfChar = QLatin1Char('\n');
    s.localLineEnd = isMacOS() ? QStringLiteral("\n") : QStringLiteral("\r\n");

    s.yearShapeCode = QLatin1Char('y');
    s.numberShapeCode = QLatin1Char('#');
    s.wordShapeCode = QLatin1Char('a');
    s.monthShapeCode = QLatin1Char('m');
    s.missingValueChar = QChar(0x2022);
    s.quoteChar = QLatin1Char('"');
    s.separatorChar = QLatin1Char(';');
    s.archiveMark = QLatin1Char('@');
    s.archiveTimeSeparator = QLatin1Char(':');

    const QString currency = GetMiscString(MiscStrings::Misc30);
    // An empty string has no character at 0, so the field then keeps the value it had.
    if (!currency.isEmpty())
        s.currencySymbol = currency.at(0);
    const QString timeSeparator = GetMiscString(MiscStrings::Misc31);
    if (!timeSeparator.isEmpty())
        s.timeSeparator = timeSeparator.at(0);
    s.amText = GetMiscString(MiscStrings::Misc32);
    s.pmText = GetMiscString(MiscStrings::Misc33);

    // Any system decimal mark that differs from the C locale's counts as a decimal comma.
    s.systemDecimalComma = system.decimalPoint() != c.decimalPoint();
    s.decimalComma = s.systemDecimalComma;
    s.localeAwareSorting = true;

    // The string ids from Misc45 on must follow the order of DateWord: i = 12 has to fetch the
    // text for DayWord.
    for (int i = 0; i < NumberSettings::DateWordCount; ++i)
        s.dateWords[i] = GetMiscString(static_cast<MiscStrings::MiscStringId>(MiscStrings::Misc45 + i));
}

bool UpdateDecimalSeparator(unsigned short mode)
{
    NumberSettings &s = GetNumberSettings();
    // Modes other than 0 and 2 mean the period.
    const bool wanted = mode == 2 ? true : (mode == 0 ? s.systemDecimalComma : false);
    if (wanted == s.decimalComma)
        return false;
    s.decimalComma = wanted;
    return true;
}
