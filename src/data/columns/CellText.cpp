/*
 * Converts between cell values and the text a column shows, choosing the conversion by data type
 * and taking separators, digits and signs from the global number settings. Formatting works in
 * period form and exchanges comma and period at the end; parsing undoes that exchange before
 * anything else. Types other than integer and date-time are handled as floating-point numbers.
 */
#include "data/columns/CellText.h"

#include "core/Accessors.h"
#include "core/DateTimeText.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/RelativeTimeText.h"
#include "core/NumberFormat.h"

void MPDoubleToText(QString &text, double value, const NumberFormat &format, MP::DataTypes type)
{
    const NumberSettings &ns = GetConstNumberSettings();
    switch (type) {
    case MP::IntegerType:
        // Emptied first because the integer is appended, whereas the other branches assign the
        // whole text.
        text.resize(0);
        AppendInteger(text, value);
        if (format.showThousands())
            AddGroupSeparator(text);
        break;
    case MP::DateTimeType:
        if (format.isRelativeTime())
            text = DoubleToRelativeTime(value, format.getDigits(), format.getTimeFormat());
        else
            text = DoubleToTimeDate(value, 10, format.getDateFormat(), false);
        break;
    default:
        AssignFtoa(text, value, format.getDigits(), format.getDecimalFormat(), ns);
        if (format.showThousands())
            AddGroupSeparator(text);
        break;
    }
    if (!format.showTrailingZeros())
        RemoveTrailingZeros(text);
    // Has to stay last, so that grouping and zero trimming see the period form.
    if (ns.decimalComma)
        ExchangeCommaPeriod(text);
}

QString MPDoubleToString(double value, const NumberFormat &format, MP::DataTypes type)
{
    QString text;
    text.reserve(32);
    MPDoubleToText(text, value, format, type);
    return text;
}

bool CellTextHoldsValue(const QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    // One digit anywhere is enough; empty text gives false.
    for (const QChar c : text)
        if (c >= ns.zeroDigit && c <= ns.nineDigit)
            return true;
    return false;
}

double MPStringToDouble(QString text, const NumberFormat &format, MP::DataTypes type)
{
    if (text.isEmpty())
        return 0;
    // The text is a by-value copy, so these replacements never reach the caller's string. They
    // precede the switch because every type's parser needs them.
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
    const QChar unicodeMinus(UnicodeMinusSign);
    if (text.contains(unicodeMinus))
        text.replace(unicodeMinus, GetConstNumberSettings().minusSign);
    switch (type) {
    case MP::IntegerType:
        return smartAtol(text);
    case MP::DateTimeType:
        if (format.isRelativeTime())
            return RelativeTimeToDouble(text, format.getTimeFormat());
        return TimeDateToDouble(text, format.getDateFormat());
    default:
        return smartAtof(text);
    }
}
