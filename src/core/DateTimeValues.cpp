/*
 * Converts between calendar records, QDateTime and whole seconds from the start of 1904, with
 * QDateTime doing the calendar arithmetic in UTC. Records go through toUtcDateTime on the way in
 * and QDateTimeToDateTimeRec on the way out, and month and year steps share stepMonths. Records
 * with odd months or years are first put in order by validateFrom, while raw doubles are bounded
 * by the two clamp functions. The text helpers find and append month and unit words taken from the
 * shared number settings, which also decide how two-digit years are read.
 */
#include "core/DateTimeValues.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"

#include <cmath>

namespace
{

// Seconds from the reference instant to the last second of MaxDateYear; QDateTime
// holds every instant up to it without overflowing its milliseconds.
constexpr qint64 MaxDateSeconds = Q_INT64_C(9151456027247999);

// The day is not checked here: a day its month lacks shows only later, as an invalid QDateTime.
bool isConvertible(const DateTimeRec &rec)
{
    return rec.year >= MinConvertibleYear && rec.month >= 1 && rec.month <= 12;
}

QDateTime toUtcDateTime(const DateTimeRec &rec)
{
    // Only the upper end is bounded here; callers check the lower year limit and the month first.
    const int year = rec.year > MaxDateYear ? MaxDateYear : rec.year;
    return QDateTime(QDate(year, rec.month, rec.day), QTime(rec.hour, rec.minute, rec.second, 0), Qt::UTC);
}

// Steps the date by whole months as QDateTime::addMonths does (a day past the
// end of the new month becomes its last day; the time of day stays), in one
// computation rather than Qt's month-by-month walk, with the result kept
// between year 1 and the last year a record may hold.
DateTimeRec stepMonths(const DateTimeRec &rec, qint64 months)
{
    const QDateTime start = toUtcDateTime(rec);
    if (!start.isValid()) // a day its month does not have
        return DateTimeRec();
    const QDate date = start.date();
    // Months are counted from year 0, so one division gives year and month back. 31 January 2023
    // plus 1 gives 2023 * 12 + 0 + 1 = 24277, which is year 2023, remainder 1, so February; the
    // day then drops from 31 to 28.
    qint64 total = static_cast<qint64>(date.year()) * 12 + (date.month() - 1) + months;
    // The lower bound 12 is January of year 1. Keeping the total positive also keeps the remainder
    // below from going negative.
    total = qBound<qint64>(12, total, static_cast<qint64>(MaxDateYear) * 12 + 11);
    const int year = static_cast<int>(total / 12);
    const int month = static_cast<int>(total % 12) + 1;
    const int day = qMin(date.day(), QDate(year, month, 1).daysInMonth());
    return QDateTimeToDateTimeRec(QDateTime(QDate(year, month, day), start.time(), Qt::UTC));
}

} // namespace

QDateTime getReferenceDateTime()
{
    static const QDateTime reference(QDate(1904, 1, 1), QTime(0, 0, 0, 0), Qt::UTC);
    return reference;
}

qint64 DateToSeconds(const DateTimeRec &rec)
{
    if (!isConvertible(rec))
        return 0;
    return getReferenceDateTime().secsTo(toUtcDateTime(rec));
}

DateTimeRec SecondsToDate(qint64 seconds)
{
    seconds = qBound(-MaxDateSeconds, seconds, MaxDateSeconds);
    return QDateTimeToDateTimeRec(getReferenceDateTime().addSecs(seconds));
}

DateTimeRec QDateTimeToDateTimeRec(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    DateTimeRec rec;
    date.getDate(&rec.year, &rec.month, &rec.day);
    rec.hour = time.hour();
    rec.minute = time.minute();
    rec.second = time.second();
    rec.dayOfWeek = date.dayOfWeek();
    return rec;
}

DateTimeRec AddMonthsToDate(const DateTimeRec &rec, int count, short forward)
{
    if (!isConvertible(rec))
        return DateTimeRec();
    // The count is widened before it is negated, because the smallest int has no positive
    // counterpart in 32 bits.
    return stepMonths(rec, forward ? static_cast<qint64>(count) : -static_cast<qint64>(count));
}

DateTimeRec AddYearsToDate(const DateTimeRec &rec, int count, short forward)
{
    if (!isConvertible(rec))
        return DateTimeRec();
    return stepMonths(rec, (forward ? static_cast<qint64>(count) : -static_cast<qint64>(count)) * 12);
}

namespace
{

// The order matters: the month carry settles the year before the two-digit rule sees it, and the
// limits come last. Status bits are only added, so the caller must set status beforehand.
void validateFrom(DateTimeRec &rec, int &status, qint32 minimumYear)
{
    // Wide arithmetic: a month count read from text can carry far into the years.
    qint64 year = rec.year;
    if (rec.month < 1) {
        rec.month = 1;
    } else if (rec.month > 12) {
        // Month 25 adds 2 years and leaves month 1. Month 24 also adds 2 but leaves 0, so it
        // becomes December and one year is taken back.
        year += rec.month / 12;
        rec.month %= 12;
        if (rec.month == 0) {
            rec.month = 12;
            --year;
        }
    }
    // Zero is no QDate weekday: the old one may no longer fit the changed date and is not worked
    // out again.
    rec.dayOfWeek = 0;
    // With the setting on, 39 becomes 2039 and 40 falls through to 1940; with it off, 39 becomes
    // 1939.
    if (GetConstNumberSettings().promoteTwoDigitDates && year <= 39)
        year += 2000;
    if (year <= 99)
        year += 1900;
    if (year < minimumYear) {
        year = minimumYear;
        status |= YearRaisedTo1904;
    }
    if (year > MaxDateYear) {
        year = MaxDateYear;
        status |= YearLoweredToMax;
    }
    rec.year = static_cast<qint32>(year);
    if (rec.hour < 0)
        rec.hour = 0;
    if (rec.minute < 0)
        rec.minute = 0;
    if (rec.second < 0)
        rec.second = 0;
}

// Seconds from the reference to the first instant of year 1.
qint64 firstCalendarSeconds()
{
    static const qint64 first =
        getReferenceDateTime().secsTo(QDateTime(QDate(MinCalendarYear, 1, 1), QTime(0, 0, 0, 0), Qt::UTC));
    return first;
}

} // namespace

void ValidateDate(DateTimeRec &rec, int &status)
{
    validateFrom(rec, status, MinConvertibleYear);
}

void ValidateCalendarDate(DateTimeRec &rec, int &status)
{
    validateFrom(rec, status, MinCalendarYear);
}

// Leaves seconds untouched when it returns false. A year above MaxDateYear is not refused but
// lowered by toUtcDateTime.
bool CalendarDateToSeconds(const DateTimeRec &rec, qint64 &seconds)
{
    if (rec.year < MinCalendarYear || rec.month < 1 || rec.month > 12)
        return false;
    const QDateTime instant = toUtcDateTime(rec);
    if (!instant.isValid())
        return false;
    seconds = getReferenceDateTime().secsTo(instant);
    return true;
}

// Rewrites value in place as seconds; a kind without a case gives 0.
void ConvOldMPTimeFormat1to2(double &value, short kind)
{
    const double old = value;
    value = 0;
    switch (kind) {
    case 3:
    case 4: {
        // The old value counts days, with day 1462 as second 0: 1463 gives 86400, and earlier days
        // give 0.
        const double seconds = (old - 1462) * 86400;
        value = seconds < 0 ? 0 : seconds;
        break;
    }
    case 5: {
        // Whole numbers are held in doubles so that long durations cannot wrap.
        const double a = std::fabs(old);
        // The old value counts minutes: 90.5 gives 1 h, 30 min, 30 s, so 5430. The small addends
        // are half a second in hours and in minutes, so that 59.995 carries to a full hour instead
        // of 59 min and 60 s.
        const double h = std::trunc(a / 60 + 0.000138888888888);
        const double m = std::trunc(a - 60 * h + 0.0083333333333);
        const double s = std::trunc((a - 60 * h - m) * 60 + 0.5);
        value = 3600 * h + 60 * m + s;
        if (old < 0)
            value = -value;
        break;
    }
    case 6: {
        const double a = std::fabs(old);
        // Minutes again, but kept to hundredths, so the addends are half a hundredth of a second:
        // 1.5042 gives 1 min, 30 s and 25 hundredths, so 90.25.
        const double m = std::trunc(a + 0.000083333333333);
        const double r = (a - m) * 60;
        const double s = std::trunc(r + 0.005);
        const double c = std::trunc((r - s) * 100 + 0.5);
        value = 60 * m + s + c / 100;
        if (old < 0)
            value = -value;
        break;
    }
    default:
        break;
    }
    if (!std::isfinite(value))
        value = NonFiniteStandIn;
}

bool WordMatchesAt(QStringView text, int position, const QString &word)
{
    const qsizetype length = word.size();
    if (length == 0 || position < 0 || position > text.size() - length)
        return false;
    return text.mid(position, length).compare(QStringView(word), Qt::CaseInsensitive) == 0;
}

// Returns 1 to 12, or 0 with length unchanged. The first name that matches wins, and text may
// follow it directly.
int CheckMonthMatch(const QString &text, int position, int &length)
{
    const NumberSettings &ns = GetConstNumberSettings();
    for (int i = 0; i < 12; ++i) {
        const QString &name = ns.dateWords[NumberSettings::FirstMonth + i];
        if (WordMatchesAt(text, position, name)) {
            length = name.size();
            return i + 1;
        }
    }
    return 0;
}

int CheckDateUnitMatch(const QString &text, int position)
{
    const NumberSettings &ns = GetConstNumberSettings();
    for (int i = 0; i < 16; ++i) {
        if (WordMatchesAt(text, position, ns.dateWords[NumberSettings::FirstDateUnit + i])) {
            // Words 0 to 13 are pairs, two forms for each unit, so halving the index gives the
            // unit. The last two are extra words for seconds and minutes, which halving would turn
            // into 7.
            if (i == 14)
                return SecondUnit;
            if (i == 15)
                return MinuteUnit;
            return i / 2;
        }
    }
    return -1;
}

void GetDateInterval(QString &text, short &unit)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    if (text.isEmpty())
        return;

    // Walks back to the last space or digit; what follows is the unit word. "3 months" leaves "3
    // ", and the word is cut off even when it is unknown, in which case unit keeps the caller's
    // value.
    int k = end - 1;
    while (k >= 0 && !text.at(k).isSpace() && !text.at(k).isDigit())
        --k;
    const int match = CheckDateUnitMatch(text, k + 1);
    if (match != -1)
        unit = static_cast<short>(match);
    text.truncate(k + 1);
}

void AddDateUnit(QString &text, int unit, int plural)
{
    // The same pair layout CheckDateUnitMatch reads: MonthUnit with plural 1 gives 2 * 5 + 1 = 11,
    // which halves back to 5.
    const int word = 2 * unit + plural;
    // Only the seven units in their two forms have words.
    if (unit < 0 || unit > YearUnit || plural < 0 || plural > 1)
        return;
    const NumberSettings &ns = GetConstNumberSettings();
    text.append(ns.spaceChar);
    text.append(ns.dateWords[NumberSettings::FirstDateUnit + word]);
}

// Results map to themselves, so applying it twice changes nothing more.
int MaxDateFormat(int format)
{
    switch (format) {
    case 0:
        return 4;
    case 1:
        return 5;
    case 2:
        return 6;
    case 3:
        return 7;
    case 8:
        return 11;
    case 9:
        return 12;
    case 10:
        return 13;
    default:
        return format;
    }
}

qint64 ClampCalendarSeconds(double value)
{
    // The limits are tested as doubles before the cast, since converting a double outside the
    // range of qint64 is undefined.
    if (!std::isfinite(value) || value >= static_cast<double>(MaxDateSeconds))
        return MaxDateSeconds;
    const double first = static_cast<double>(firstCalendarSeconds());
    if (value <= first)
        return firstCalendarSeconds();
    // Floor, not a plain cast: -0.5 belongs to second -1, the last one of 1903, while a cast would
    // give 0.
    return static_cast<qint64>(std::floor(value));
}

qint64 ClampDateSeconds(double value)
{
    if (!std::isfinite(value) || value >= static_cast<double>(MaxDateSeconds))
        return MaxDateSeconds;
    if (value <= 0)
        return 0;
    return static_cast<qint64>(value);
}
