/*
 * Prints calendar seconds as date text and reads such text back, both steered by a format code
 * from 0 to 13. Printing splits the value into a record and walks the fields of the code's layout
 * as far as the precision allows. Reading takes one DateReader through three stages that share its
 * position: a leading month name, the date fields in the order of the code's family, then the
 * time. Each stage starts where the one before stopped, so their order matters. The collected
 * fields are validated and turned into seconds at the end.
 */
#include "core/DateTimeText.h"

#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"

#include <algorithm>

namespace
{

enum Field { YearField, MonthNameField, MonthNumberField, DayField };

struct DateLayout {
    Field fields[3];
    bool slash; // slash layouts, else joined by the minus sign
};

// Expects a code already checked to lie in 0 to 13, since the result indexes the table directly.
const DateLayout &layoutOf(int code)
{
    static const DateLayout layouts[7] = {
        {{MonthNameField, DayField, YearField}, true},    // month/day/y
        {{MonthNumberField, DayField, YearField}, true},  // m/d/y
        {{DayField, MonthNameField, YearField}, false},   // d-month-y
        {{DayField, MonthNumberField, YearField}, false}, // d-m-y
        {{YearField, MonthNumberField, DayField}, true},  // y/m/d
        {{YearField, MonthNameField, DayField}, true},    // y/month/d
        {{YearField, MonthNameField, DayField}, false},   // y-month-d
    };
    // Codes 4 to 7 repeat the layouts of 0 to 3, so the low two bits choose: 6 gives 2, d-month-y.
    if (code <= 7)
        return layouts[code & 3];
    // The year-first codes repeat after three: 12 gives 4 + 4 % 3 = 5, y/month/d.
    return layouts[4 + (code - 8) % 3];
}

bool hasTime(int code)
{
    return (code >= 4 && code <= 7) || code >= 11;
}

enum Family { MonthFirst, DayFirst, YearFirst };

Family familyOf(int code)
{
    if (code >= 8)
        return YearFirst;
    return (code & 3) <= 1 ? MonthFirst : DayFirst;
}

// The reading position of TimeDateToDouble with the steps it takes.
class DateReader
{
public:
    DateReader(const QString &text, const NumberSettings &ns) : text(text), size(text.size()), ns(ns) {}

    bool continues() const { return pos < size; }

    // Month names before the first digit; the last one found counts.
    int readPrefix()
    {
        // 0 stands for no month name. A text without digits is consumed to its end here.
        int month = 0;
        while (pos < size && !text.at(pos).isDigit()) {
            int length = 0;
            const int found = CheckMonthMatch(text, pos, length);
            if (found) {
                month = found;
                pos += length;
            } else {
                ++pos;
            }
        }
        return month;
    }

    // The next date field; false, and the date is over, when that number is
    // followed by the time separator, since it then begins the time.
    bool field(int &value)
    {
        if (timeReached || timeAhead()) {
            // The position stays before the number, so readTime picks it up as the first part of
            // the time.
            timeReached = true;
            return false;
        }
        int count = 0;
        value = ClampToInt(ReadDigitRun(text, pos, count, ns));
        return true;
    }

    // Skips punctuation and blanks and reads a month name standing there.
    int monthNameAfterSeparators()
    {
        // The skipped separators stay consumed even when no month name follows, and the next field
        // is then read from there.
        while (pos < size && (text.at(pos).isPunct() || text.at(pos).isSpace()))
            ++pos;
        int length = 0;
        const int found = CheckMonthMatch(text, pos, length);
        if (found)
            pos += length;
        return found;
    }

    // Hours, minutes and seconds aligned from the right, with AM and PM.
    void readTime(qint64 &hour, qint64 &minute, qint64 &second)
    {
        // Each number pushes the earlier ones one place to the left: 10:20:30 passes through
        // 0,0,10 and 0,10,20 to 10,20,30, while 5:30 ends as 5 minutes 30 seconds. Numbers after
        // the third are read but dropped.
        int taken = 0;
        while (pos < size) {
            while (pos < size && text.at(pos).isSpace())
                ++pos;
            if (pos >= size)
                break;
            if (WordMatchesAt(text, pos, ns.pmText)) {
                // 12 PM stays 12 and 12 AM becomes 0. Either word ends the reading, so it acts
                // only on the numbers before it.
                if (hour != 12)
                    hour += 12;
                break;
            }
            if (WordMatchesAt(text, pos, ns.amText)) {
                if (hour == 12)
                    hour = 0;
                break;
            }
            int count = 0;
            // Nothing else moves past a character that is neither blank nor part of AM or PM, so
            // the loop relies on ReadDigitRun to advance the position.
            const qint64 value = ClampToInt(ReadDigitRun(text, pos, count, ns));
            if (count > 0 && taken < 3) {
                hour = minute;
                minute = second;
                second = value;
                ++taken;
            }
        }
    }

private:
    // Looks ahead without moving the position. In "3/4 10:30" with a colon as separator, 3 and 4
    // are date fields, but the 10 touches the colon and so begins the time.
    bool timeAhead() const
    {
        int q = pos;
        while (q < size && !text.at(q).isDigit())
            ++q;
        if (q == size)
            return false;
        while (q < size && text.at(q).isDigit())
            ++q;
        return q < size && text.at(q) == ns.timeSeparator;
    }

    // Text and settings are held by reference and must outlive the reader.
    const QString &text;
    const int size;
    const NumberSettings &ns;
    int pos = 0;
    bool timeReached = false;
};

struct DateFields {
    qint64 year = 1904; // a year the text does not supply keeps the reference year
    int month = 1;
    int day = 1;

    void setMonth(int v)
    {
        // Month and day ignore 0, which also lets a month name that was not found be passed in;
        // the year accepts 0.
        if (v > 0)
            month = v;
    }
    void setDay(int v)
    {
        if (v > 0)
            day = v;
    }
    void setYear(int v)
    {
        if (v >= 0)
            year = v;
    }
};

// Month-first and day-first texts differ only in what the first two numbers
// are when no month name stands between them.
void readMonthOrDayFirst(DateReader &r, DateFields &f, int prefixMonth, bool dayFirst)
{
    int first = 0;
    if (!r.field(first))
        return;
    if (prefixMonth) {
        // After a leading month name, a number with more text behind it is the day, as in "March 5
        // 2020"; one that ends the text is the year, as in "March 2020".
        if (r.continues())
            f.setDay(first);
        else
            f.setYear(first);
    } else if (const int named = r.monthNameAfterSeparators()) {
        // A name after the first number settles the order, so "5 March 2020" reads alike in
        // month-first and day-first codes.
        f.setMonth(named);
        f.setDay(first);
    } else {
        if (dayFirst)
            f.setDay(first);
        else
            f.setMonth(first);
        int second = 0;
        if (r.field(second)) {
            // A second number that ends the text is taken as the year: 3/2020 is month 3 of 2020
            // when the month comes first.
            if (!r.continues())
                f.setYear(second);
            else if (dayFirst)
                f.setMonth(second);
            else
                f.setDay(second);
        }
    }
    int year = 0;
    if (r.continues() && r.field(year))
        f.setYear(year);
}

void readYearFirst(DateReader &r, DateFields &f, int prefixMonth)
{
    int first = 0;
    if (!r.field(first))
        return;
    if (prefixMonth) {
        if (!r.continues()) {
            f.setYear(first);
            return;
        }
        // A leading month name overrides the year-first order: the numbers are then day and year,
        // as in "March 5 2020".
        f.setDay(first);
        int second = 0;
        if (r.field(second))
            f.setYear(second);
        return;
    }
    f.setYear(first);
    if (const int named = r.monthNameAfterSeparators()) {
        f.setMonth(named);
    } else {
        int second = 0;
        if (r.field(second))
            f.setMonth(second);
    }
    int day = 0;
    if (r.continues() && r.field(day))
        f.setDay(day);
}

} // namespace

QString DoubleToTimeDate(double value, int precision, int code, bool shortYear)
{
    if (code < 0 || code > 13)
        return QString();
    const NumberSettings &ns = GetConstNumberSettings();
    // The value is clamped before it is split, so the record is built from a value within the
    // calendar's limits.
    const DateTimeRec rec = SecondsToDate(ClampCalendarSeconds(value));
    const DateLayout &layout = layoutOf(code);
    const QChar separator = layout.slash ? ns.dateSeparator : ns.minusSign;
    const int fieldCount = precision <= 2 ? 1 : (precision <= 4 ? 2 : 3);

    QString out;
    out.reserve(32);
    for (int i = 0; i < fieldCount; ++i) {
        if (i > 0)
            out.append(separator);
        switch (layout.fields[i]) {
        case YearField: {
            const int start = out.size();
            AppendUnsigned(out, static_cast<quint32>(rec.year), 4, ns);
            // The year may stand first or last in the text, so its two leading digits are cut from
            // where it began: 1987 leaves 87.
            if (shortYear)
                out.remove(start, 2);
            break;
        }
        case MonthNameField:
            // Months count from 1, while FirstMonth is the place of the first month's name.
            out.append(ns.dateWords[NumberSettings::FirstMonth + rec.month - 1]);
            break;
        case MonthNumberField:
            AppendUnsigned(out, static_cast<quint32>(rec.month), 1, ns);
            break;
        case DayField:
            AppendUnsigned(out, static_cast<quint32>(rec.day), 1, ns);
            break;
        }
    }
    if (precision >= 6 && hasTime(code)) {
        out.append(ns.spaceChar);
        AppendUnsigned(out, static_cast<quint32>(rec.hour), 1, ns);
        out.append(ns.timeSeparator);
        AppendUnsigned(out, static_cast<quint32>(rec.minute), 2, ns);
        out.append(ns.timeSeparator);
        AppendUnsigned(out, static_cast<quint32>(rec.second), 2, ns);
    }
    return out;
}

double TimeDateToDouble(const QString &text, int code)
{
    double value = 0;
    // The result can be ignored because the overload sets the value to 0 before anything can fail.
    TimeDateToDouble(text, code, value);
    return value;
}

bool SameDateFieldOrder(int code, int other)
{
    // Unknown codes match nothing, not even themselves, and never reach familyOf, which would sort
    // them into some family.
    if (code < 0 || code > 13 || other < 0 || other > 13)
        return false;
    return familyOf(code) == familyOf(other);
}

bool TimeDateToDouble(const QString &text, int code, double &value)
{
    value = 0;
    // An empty text counts as a successful reading of 0.
    if (text.isEmpty())
        return true;
    const NumberSettings &ns = GetConstNumberSettings();
    DateReader reader(text, ns);
    const int prefixMonth = reader.readPrefix();
    if (code < 0 || code > 13)
        return false;

    DateFields f;
    // Set before the fields are read, so a month name survives when the text goes straight on to a
    // time.
    f.setMonth(prefixMonth);
    switch (familyOf(code)) {
    case MonthFirst:
    case DayFirst:
        readMonthOrDayFirst(reader, f, prefixMonth, familyOf(code) == DayFirst);
        break;
    case YearFirst:
        readYearFirst(reader, f, prefixMonth);
        break;
    }

    qint64 hour = 0, minute = 0, second = 0;
    reader.readTime(hour, minute, second);

    DateTimeRec rec;
    rec.year = static_cast<qint32>(qMin<qint64>(f.year, INT_MAX));
    rec.month = f.month;
    rec.day = f.day;
    // PM can lift an hour already at the int limit beyond it, so the sum is kept in 64 bits and
    // bounded before narrowing.
    rec.hour = static_cast<qint32>(qBound<qint64>(0, hour, INT_MAX));
    rec.minute = static_cast<qint32>(qBound<qint64>(0, minute, INT_MAX));
    rec.second = static_cast<qint32>(qBound<qint64>(0, second, INT_MAX));
    int status = 0;
    // A text without a digit names no year; it keeps the reference limits,
    // so that a word is never taken for a day in 1900.
    const bool named = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    if (!named) {
        ValidateDate(rec, status);
        value = static_cast<double>(DateToSeconds(rec));
        return true;
    }
    ValidateCalendarDate(rec, status);
    qint64 seconds = 0;
    // Only texts with a digit can fail here; value still holds the 0 set at the start.
    if (!CalendarDateToSeconds(rec, seconds))
        return false;
    value = static_cast<double>(seconds);
    return true;
}
