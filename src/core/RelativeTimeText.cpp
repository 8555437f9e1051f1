/*
 * Writes a duration in seconds as separated time fields and reads such text back. The writer takes
 * off the sign, splits the magnitude into whole seconds and a fraction, and rounds the fraction
 * first where it is shown, so that its carry reaches the fields. The code then picks the split and
 * the rounding, with a small struct holding the units and carrying them upward. The reader assigns
 * numbers from the right, the last one being seconds, and consults the code only for the days
 * form. Both directions take the minus sign and unit words from the shared number settings.
 */
#include "core/RelativeTimeText.h"

#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"

#include <cmath>

namespace
{

// About 0.05 second in each unit, added before a unit count is truncated.
constexpr double DayBias = 0.0000005787;
constexpr double HourBias = 0.000014;
constexpr double MinuteBias = 0.0008333333333;
constexpr double LeadingMinuteBias = 0.000833333333;

// A field after the first: two digits. Far beyond the range of doubles that
// hold whole seconds exactly a remainder may come out of range, or not a
// number at all near the largest double (its days times a day overflow); it
// is clamped, and no number is 0.
void appendField(QString &out, double value, const NumberSettings &ns)
{
    out.append(ns.timeSeparator);
    const double clamped = !(value > 0) ? 0 : (value > 4294967295.0 ? 4294967295.0 : value);
    AppendUnsigned(out, static_cast<quint32>(clamped), 2, ns);
}

// The first field: whole, as many digits as it needs.
void appendLeading(QString &out, double value, const NumberSettings &ns)
{
    AppendFtoa(out, value, 0, FixedNotation, ns);
}

struct DayHourMinute {
    double days, hours, minutes, rest;

    void carryHoursIntoDays()
    {
        // The split leaves at most 23 hours, so 24 comes only from rounding up, and a single carry
        // is enough.
        if (hours == 24) {
            hours = 0;
            days += 1;
        }
    }
    void roundToHours()
    {
        // Looks at the minutes alone: 23 hours 30 minutes becomes 24 hours, which then carries
        // into one more day and 0 hours.
        if (minutes >= 30)
            hours += 1;
        carryHoursIntoDays();
    }
    // The days carry only where the form shows them.
    void roundToMinutes(bool withDays)
    {
        if (std::trunc(rest) >= 30)
            minutes += 1;
        // The minute carry must come before the day carry: 23:59:30 becomes 23:60, then 24:00,
        // then one more day and 0:00.
        if (minutes == 60) {
            minutes = 0;
            hours += 1;
        }
        if (withDays)
            carryHoursIntoDays();
    }
};

// Takes whole seconds and peels off the largest unit first: 93784 gives 1 day with 7384 left, 2
// hours with 184 left, 3 minutes and a rest of 4. The bias lifts a quotient that division left
// just below a whole number, yet is too small to complete a unit that lacks a full second.
DayHourMinute splitDays(double s)
{
    DayHourMinute d;
    d.days = std::floor(s / 86400 + DayBias);
    double r = s - 86400 * d.days;
    d.hours = std::trunc(r / 3600 + HourBias);
    r -= 3600 * d.hours;
    d.minutes = std::trunc(r / 60 + MinuteBias);
    d.rest = r - 60 * d.minutes;
    return d;
}

// Hours take everything above the minutes and may pass 23: 90000 seconds give 25 hours, not 1 day
// and 1 hour.
DayHourMinute splitHours(double s)
{
    DayHourMinute d;
    d.days = 0;
    d.hours = std::floor(s / 3600 + HourBias);
    double r = s - 3600 * d.hours;
    d.minutes = std::trunc(r / 60 + MinuteBias);
    d.rest = r - 60 * d.minutes;
    return d;
}

// Writes days as a decimal number with a unit word. For 129600 seconds and 2 digits the whole part
// is 1 and the fraction 0.50, which loses its trailing zero, so the text is 1.5 with the singular
// word; the plural starts at 2 days. The caller has already written the sign.
void appendDaysForm(QString &out, double s, int available, int digits, const NumberSettings &ns)
{
    const double days = s / 86400;
    double whole = std::trunc(days);
    const double fraction = days - whole;
    bool plural = std::floor(days + DayBias) > 1;

    const int n = qMin(available, digits);
    NumberTextBuffer fractionText;
    if (n > 0) {
        AppendFtoa(fractionText, fraction, n, FixedNotation, ns);
        // A leading digit other than zero means the fraction was rounded to 1. With 2 digits,
        // 172799 seconds are 1.99999 days: the whole part goes from 1 to 2, the plural is decided
        // again and no fraction is written.
        if (!fractionText.isEmpty() && fractionText.at(0) != ns.zeroDigit) {
            // The fraction rounds up to a whole day: it belongs to the days.
            whole += 1;
            plural = whole > 1;
            fractionText.clear();
        }
    }
    appendLeading(out, whole, ns);
    // The fraction without its trailing zeros and without its leading digit.
    int start = 0, end = 0;
    TrailingZeroRange(QStringView(fractionText.constData(), fractionText.size()), ns, start, end);
    for (int i = 1; i < fractionText.size(); ++i) {
        if (i < start || i >= end)
            out.append(fractionText.at(i));
    }
    out.append(ns.spaceChar);
    out.append(ns.dateWords[plural ? NumberSettings::DaysWord : NumberSettings::DayWord]);
}

} // namespace

QString DoubleToRelativeTime(double value, int digits, int code)
{
    const NumberSettings &ns = GetConstNumberSettings();
    QString out;
    out.reserve(32);
    value = FiniteOrStandIn(value);
    // Everything below works on the magnitude, so -90 seconds split into the same fields as 90 and
    // rounding is symmetric around zero.
    if (value < 0) {
        out.append(ns.minusSign);
        value = -value;
    }
    double s = std::floor(value);
    const double f = value - s;
    // A double carries about 16 significant digits, and those used by the whole seconds are not
    // available for decimals: 86400 leaves 11. Zero is handled apart because its logarithm is not
    // finite.
    const int available = s == 0 ? 16 : static_cast<int>(16 - std::log10(s));

    const int n = qMin(available, digits);
    NumberTextBuffer fractionText;
    // Only these codes show a fraction. It is formatted before the split so that a carry can pass
    // through the units: 59.96 with 1 digit rounds to 1.0, s becomes 60, and code 2 writes 1
    // minute, 00 seconds and .0 instead of 59 seconds with a stray carry.
    if (code >= 0 && code <= 3) {
        AppendFtoa(fractionText, f, n, FixedNotation, ns);
        if (!fractionText.isEmpty() && fractionText.at(0) != ns.zeroDigit)
            s += 1;
    }

    switch (code) {
    case 0: {
        const DayHourMinute d = splitDays(s);
        appendLeading(out, d.days, ns);
        appendField(out, d.hours, ns);
        appendField(out, d.minutes, ns);
        appendField(out, std::trunc(d.rest), ns);
        break;
    }
    case 1: {
        const DayHourMinute d = splitHours(s);
        appendLeading(out, d.hours, ns);
        appendField(out, d.minutes, ns);
        appendField(out, std::trunc(d.rest), ns);
        break;
    }
    case 2: {
        const double minutes = std::floor(s / 60 + LeadingMinuteBias);
        appendLeading(out, minutes, ns);
        appendField(out, s - 60 * minutes, ns);
        break;
    }
    case 3:
        appendLeading(out, s, ns);
        break;
    // Codes 4 to 9 drop the fraction of a second and round the last shown unit half up on the next
    // smaller one; here 36 hours are 1 day and 12 hours and give 2.
    case 4: {
        const DayHourMinute d = splitDays(s);
        appendLeading(out, d.days + (d.hours >= 12 ? 1 : 0), ns);
        break;
    }
    case 5: {
        DayHourMinute d = splitDays(s);
        d.roundToHours();
        appendLeading(out, d.days, ns);
        appendField(out, d.hours, ns);
        break;
    }
    case 6: {
        DayHourMinute d = splitDays(s);
        d.roundToMinutes(true);
        appendLeading(out, d.days, ns);
        appendField(out, d.hours, ns);
        appendField(out, d.minutes, ns);
        break;
    }
    case 7: {
        const DayHourMinute d = splitHours(s);
        // The hours have no upper limit here, so the rounding needs no carry into days.
        appendLeading(out, d.hours + (d.minutes >= 30 ? 1 : 0), ns);
        break;
    }
    case 8: {
        DayHourMinute d = splitHours(s);
        d.roundToMinutes(false);
        appendLeading(out, d.hours, ns);
        appendField(out, d.minutes, ns);
        break;
    }
    case 9: {
        const double minutes = std::floor(s / 60 + LeadingMinuteBias);
        const double rest = s - 60 * minutes;
        appendLeading(out, minutes + (std::trunc(rest) >= 30 ? 1 : 0), ns);
        break;
    }
    case DaysRelativeTimeCode:
        appendDaysForm(out, std::floor(value), available, digits, ns);
        break;
    default:
        break;
    }

    // Index 0 is the digit before the decimal point, already counted in the whole seconds; the
    // rest follows the last field.
    if (code >= 0 && code <= 3 && n > 0) {
        for (int i = 1; i < fractionText.size(); ++i)
            out.append(fractionText.at(i));
    }
    return out;
}

double RelativeTimeToDouble(const QString &text, int code)
{
    if (text.isEmpty())
        return 0;
    const NumberSettings &ns = GetConstNumberSettings();
    const int size = text.size();

    bool negative = false;
    int pos = 0;
    // Skips any text before the number; a minus sign anywhere in that stretch makes the result
    // negative.
    while (pos < size && !text.at(pos).isDigit() && text.at(pos) != ns.decimalPoint) {
        if (text.at(pos) == ns.minusSign)
            negative = true;
        ++pos;
    }
    if (pos == size)
        return 0;

    // Each number found pushes the earlier ones up one unit. For 1:02:03 the fields end as 1 hour,
    // 2 minutes and 3 seconds, or 3723. With more than four numbers the earliest ones fall out.
    double days = 0, hours = 0, minutes = 0, seconds = 0;
    if (text.at(pos) != ns.decimalPoint) {
        while (pos < size) {
            int count = 0;
            const double number = ReadDigitRun(text, pos, count, ns);
            if (count > 0) {
                days = hours;
                hours = minutes;
                minutes = seconds;
                seconds = number;
            }
            if (pos < size && text.at(pos) == ns.decimalPoint)
                break;
        }
    }
    if (pos < size && text.at(pos) == ns.decimalPoint) {
        // One integer divided once by an exact power of ten, so that every
        // fraction the formatter writes reads back to the same double.
        quint64 digits = 0;
        int places = 0;
        for (++pos; pos < size && text.at(pos).isDigit(); ++pos) {
            // Eighteen digits fit in 64 bits; later ones are passed over without being counted, so
            // the power of ten still matches.
            if (places < 18) {
                digits = digits * 10 + static_cast<quint64>(DigitValue(text.at(pos), ns));
                ++places;
            }
        }
        double power = 1;
        for (int i = 0; i < places; ++i)
            power *= 10;
        seconds += static_cast<double>(digits) / power;
    }

    double unit = 1;
    if (code == DaysRelativeTimeCode) {
        // In the days form the number counts as days, so 1.5 becomes 129600, unless the text
        // contains the second word. The test for an empty word is needed because every string
        // contains the empty string.
        const QString &secondWord = ns.dateWords[NumberSettings::FirstDateUnit];
        unit = !secondWord.isEmpty() && text.contains(secondWord, Qt::CaseInsensitive) ? 1 : 86400;
    }
    const double result = days * 86400 + hours * 3600 + minutes * 60 + seconds * unit;
    return FiniteOrStandIn(negative ? -result : result);
}
