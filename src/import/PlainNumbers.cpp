/*
 * Converts plain decimal bytes through std::from_chars, which ignores locale, and tests whether
 * number settings and a delimiter leave such text with that one meaning.
 */
#include "import/PlainNumbers.h"

#include "core/NumberSettings.h"

#include <QString>

#include <charconv>

bool plainDecimalValue(const char *begin, const char *end, double &value)
{
    // std::from_chars takes no leading plus, so it is skipped here; a second sign is refused, or
    // "+-5" would read as -5.
    const char *p = begin;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && (*p == '-' || *p == '+'))
            return false;
    }
    if (p == end)
        return false;
    // The whole range must be consumed: "1.5x" stops at the x and fails.
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    return read.ec == std::errc() && read.ptr == end;
}

bool plainNumberSettings(const NumberSettings &ns, QChar delimiter)
{
    if (ns.decimalComma || ns.decimalPoint != QLatin1Char('.') || ns.minusSign != QLatin1Char('-') ||
        ns.plusSign != QLatin1Char('+') || ns.exponentChar != QLatin1Char('e') ||
        ns.upperExponentChar != QLatin1Char('E') || ns.zeroDigit != QLatin1Char('0'))
        return false;
    // A date separator of '-' is refused, '/' is not.
    const QString field = QStringLiteral("0123456789.+-eE\"");
    for (const QChar c : {ns.groupSeparator, ns.currencySymbol, ns.dateSeparator, ns.timeSeparator,
                          ns.missingValueChar, ns.dayChar, ns.upperDayChar})
        if (field.contains(c))
            return false;
    // Below 0x80 the delimiter is a single byte in UTF-8.
    return delimiter.unicode() > 0 && delimiter.unicode() < 0x80 && !field.contains(delimiter) &&
           delimiter != QLatin1Char('\r') && delimiter != QLatin1Char('\n');
}
