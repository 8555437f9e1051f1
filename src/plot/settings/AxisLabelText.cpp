/*
 * Turns axis numbers, dates and durations into label text and back. mpf2a makes the plain text,
 * and ParseLbl or ParseLbl2 then finishes it; mpa2f goes the other way. The finishing steps run in
 * a fixed order: trailing zeros, exponent style, digit grouping, decimal comma, affixes.
 * ParseNotation reads the digits and signs described by the number settings, so it must see the
 * number before the later steps change it.
 */
#include "plot/settings/AxisLabelText.h"

#include "core/Accessors.h"
#include "core/DateTimeText.h"
#include "core/MPDefs.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/RelativeTimeText.h"
#include "plot/settings/LabelFormat.h"

namespace
{

// Opens the raised part of the rich text; endRaised has to close it after the exponent.
const QString &raisedTen()
{
    static const QString text = QStringLiteral("10\\u");
    return text;
}

const QString &endRaised()
{
    static const QString text = QStringLiteral("\\n");
    return text;
}

void finishNumber(QString &text, const LabelFormat &format, bool withAffixes)
{
    // Grouping comes before the exchange, so separators and decimal point are swapped together:
    // 1,234.5 becomes 1.234,5.
    if (format.showThousnads())
        AddGroupSeparator(text);
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
    if (!withAffixes)
        return;
    // Added after the exchange: the affixes are the user's own text.
    if (format.showPrefix())
        text.prepend(format.prefix);
    if (format.showSuffix())
        text.append(format.suffix);
}

} // namespace

QString mpf2a(double value, const LabelFormat &format, int dataType, bool labelPrecision, bool removeZeros,
              bool applyDecimalComma)
{
    QString text;
    if (dataType == MP::IntegerType) {
        text.reserve(16);
        AppendInteger(text, value);
    } else if (dataType == MP::DateTimeType) {
        // Without label precision, dates and times use a precision of 10 instead of the format's
        // digits, and the short year is left out as well.
        const int precision = labelPrecision ? format.digits : 10;
        if (format.isRelativeTime())
            text = DoubleToRelativeTime(value, precision, format.timeFormat);
        else
            text = DoubleToTimeDate(value, precision, format.dateFormat,
                                    labelPrecision && format.useShortYear());
    } else {
        text = myFtoa(value, format.digits, format.notation);
    }
    if (removeZeros)
        RemoveTrailingZeros(text);
    // Leave this off when the text goes on to ParseLbl or ParseLbl2, which make the exchange
    // themselves; a second one would undo the first.
    if (applyDecimalComma && GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
    return text;
}

double mpa2f(QString &text, const LabelFormat &format, int dataType)
{
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
    if (dataType == MP::IntegerType)
        return smartAtol(text);
    if (dataType == MP::DateTimeType) {
        if (format.isRelativeTime())
            return RelativeTimeToDouble(text, format.timeFormat);
        return TimeDateToDouble(text, format.dateFormat);
    }
    return smartAtof(text);
}

double mpa2f(const QString &text, const LabelFormat &format, int dataType)
{
    // The other overload may exchange characters in its argument, so a constant text is read
    // through a copy.
    QString copy = text;
    return mpa2f(copy, format, dataType);
}

void ParseLbl(QString &text, const LabelFormat &format, int dataType, bool dropUnitMantissa)
{
    if (!format.showTrailingZeros())
        RemoveTrailingZeros(text);
    // Dates skip the notation step, where a letter of a month name could be taken for an exponent,
    // and they get no grouping or affixes.
    if (dataType == MP::DateTimeType) {
        if (GetConstNumberSettings().decimalComma)
            ExchangeCommaPeriod(text);
        return;
    }
    ParseNotation(text, format, dropUnitMantissa);
    finishNumber(text, format, true);
}

void ParseLbl2(QString &text, const LabelFormat &format)
{
    if (!format.showTrailingZeros())
        RemoveTrailingZeros(text);
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
}

void AssignReadoutNumber(QString &text, double value, const LabelFormat &format, int digits)
{
    // With the trailing zeros shown, ParseLbl2 adds only the decimal comma
    // to myFtoa's text.
    const NumberSettings &ns = GetConstNumberSettings();
    AssignFtoa(text, value, digits, format.notation, ns);
    if (ns.decimalComma)
        ExchangeCommaPeriod(text);
}

void AddLblOptions(QString &text, const LabelFormat &format, bool withAffixes)
{
    if (!format.showTrailingZeros())
        RemoveTrailingZeros(text);
    ParseNotation(text, format, false);
    // Affixes are added after ParseNotation, so an exponent letter or a digit in them is never
    // parsed as part of the number.
    finishNumber(text, format, withAffixes);
}

void ParseNotation(QString &text, const LabelFormat &format, bool dropUnitMantissa)
{
    const NumberSettings &ns = GetConstNumberSettings();
    enum Phase { Mantissa, FirstExponentDigit, ExponentDigits };

    // The lowest style bit wins.
    const short style = format.options & LabelFormat::ExponentStyles;
    // Keeps the lowest set bit: 6 (binary 110) gives 2. Zero stays zero and takes the default
    // style in the switch.
    const short chosen = static_cast<short>(style & -style);

    // Stays true only for a mantissa of 1 followed by zeros, such as 1.000. Engineering notation
    // starts at false, so its mantissa is always kept.
    bool unitMantissa = format.notation != EngineeringNotation;
    bool sawValue = false;
    bool markup = false;
    int mantissaDigits = 0;
    Phase phase = Mantissa;

    QString out;
    out.reserve(text.size() + 12);
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (c != ns.zeroDigit)
                sawValue = true;
            if (phase == Mantissa) {
                const QChar expected = mantissaDigits == 0 ? ns.oneDigit : ns.zeroDigit;
                if (c != expected)
                    unitMantissa = false;
                ++mantissaDigits;
                out.append(c);
            } else if (phase == FirstExponentDigit) {
                // Only one leading zero is dropped from the exponent, so 05 shows as 5 and 10
                // stays 10.
                if (c != ns.zeroDigit)
                    out.append(c);
                phase = ExponentDigits;
            } else {
                out.append(c);
            }
        } else if (c == ns.decimalPoint) {
            out.append(c);
        } else if (c == ns.exponentChar || c == ns.upperExponentChar) {
            if (!sawValue)
                break; // a zero mantissa shows without its exponent
            switch (chosen) {
            case LabelFormat::TimesTenSpaced:
                out.append(ns.spaceChar);
                out.append(QLatin1Char('x'));
                out.append(ns.spaceChar);
                out.append(raisedTen());
                markup = true;
                break;
            case LabelFormat::TimesTen:
                out.append(QLatin1Char('x'));
                out.append(raisedTen());
                markup = true;
                break;
            case LabelFormat::LowerE:
                out.append(ns.exponentChar);
                break;
            case LabelFormat::UpperE:
                out.append(ns.upperExponentChar);
                break;
            default:
                // The mantissa has already been copied to out, so dropping it means emptying out.
                if (unitMantissa && dropUnitMantissa)
                    out.clear();
                else
                    out.append(ns.spaceChar);
                out.append(raisedTen());
                markup = true;
                break;
            }
            phase = FirstExponentDigit;
        } else if (c == ns.minusSign) {
            out.append(c);
            sawValue = true;
            // A sign before the mantissa keeps -1e+05 from losing its -1. In the exponent it has
            // no such effect, since the mantissa was dealt with at the exponent character.
            unitMantissa = false;
        } else if (c == ns.plusSign) {
            // A raised exponent shows no plus sign, while the e and E styles keep theirs.
            if (!markup)
                out.append(c);
            sawValue = true;
            unitMantissa = false;
        } else {
            out.append(c);
        }
    }
    if (markup)
        out.append(endRaised());
    text = out;
}
