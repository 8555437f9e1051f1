/*
 * Turns the text of length fields into hundredths of an inch and back. Both parsers read through
 * readInches and the three formatters write through formatHundredths, so each direction converts
 * units in a single place. The integer parser rounds and saturates, while the double parser keeps
 * the fraction.
 */
#include "core/HundredthsText.h"

#include "core/Accessors.h"
#include "core/Geometry.h"
#include "core/NumberText.h"
#include "core/StringCompare.h"

#include <cmath>
#include <limits>

namespace {

// The formatters write this same string for 0, so a field they filled with it reads back as 0.
bool isAutoWord(const QString &text)
{
    return compareStrings(text, GetMiscString(MiscStrings::Misc479), true, Qt::CaseInsensitive) == 0;
}

// The typed length in inches; 0 for empty text and for the "auto" word.
double readInches(const QString &text, bool centimetres, bool allowAuto)
{
    // This test comes before the parsing because the word is not a number; where allowAuto is
    // false the word goes to IntlAtof like other text.
    if (text.isEmpty() || (allowAuto && isAutoWord(text)))
        return 0.0;
    const double value = IntlAtof(text);
    return centimetres ? cmToin(value) : value;
}

QString formatHundredths(double hundredths, bool centimetres, int digits, int notation, bool keepTrailingZeros)
{
    // 100 hundredths are 1 inch, shown as 1 or, in centimetres, as 2.54.
    const double inches = hundredths / 100.0;
    return IntlFtoa(centimetres ? inTocm(inches) : inches, digits, notation, keepTrailingZeros);
}

} // namespace

int StrToNum100(QString text, bool centimetres, bool allowAuto, bool noNegative)
{
    // Halves round upward; values beyond an int (or the non-finite stand-in) saturate.
    const double rounded = std::floor(readInches(text, centimetres, allowAuto) * 100.0 + 0.5);
    int result;
    // The negated comparison also catches NaN, for which every ordering test is false; it must not
    // reach the int conversion below, which is undefined for it.
    if (!(rounded > double(std::numeric_limits<int>::min())))
        result = std::numeric_limits<int>::min();
    else if (rounded >= double(std::numeric_limits<int>::max()))
        result = std::numeric_limits<int>::max();
    else
        result = int(rounded);
    // Clamping comes after saturation, so a result held at the int minimum also becomes 0.
    return noNegative && result < 0 ? 0 : result;
}

double StrToDBL100(QString text, bool centimetres, bool allowAuto, bool noNegative)
{
    const double value = readInches(text, centimetres, allowAuto) * 100.0;
    return noNegative ? std::max(value, 0.0) : value;
}

QString Num100ToString(int hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros)
{
    if (hundredths == 0 && allowAuto)
        return GetMiscString(MiscStrings::Misc479);
    return formatHundredths(hundredths, centimetres, 2, FixedNotation, keepTrailingZeros);
}

QString DBL100ToString(double hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros)
{
    // A computed double may miss zero by a rounding error, so a tolerance replaces the exact test
    // of the integer form.
    if (allowAuto && std::fabs(hundredths) <= 1e-12)
        return GetMiscString(MiscStrings::Misc479);
    return formatHundredths(hundredths, centimetres, 7, GeneralNotation, keepTrailingZeros);
}

QString DBL100ToStringFixed3(double hundredths, bool centimetres, bool allowAuto, bool keepTrailingZeros)
{
    if (allowAuto && std::fabs(hundredths) <= 1e-12)
        return GetMiscString(MiscStrings::Misc479);
    return formatHundredths(hundredths, centimetres, 3, FixedNotation, keepTrailingZeros);
}
