#pragma once

#include <QDateTime>
#include <QString>

// Every date and time is a double: seconds since 1904-01-01 00:00:00 UTC.
// These are the calendar record and the conversions around it; all calendar
// work is done in UTC, without time zones or daylight saving.

// The calendar record; default-constructed it is the reference instant.
struct DateTimeRec {
    qint32 year = 1904;
    qint32 month = 1;
    qint32 day = 1;
    qint32 hour = 0;
    qint32 minute = 0;
    qint32 second = 0;
    qint32 dayOfWeek = 5; // as QDate gives it, 1 Monday to 7 Sunday

    bool operator==(const DateTimeRec &o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second && dayOfWeek == o.dayOfWeek;
    }
    bool operator!=(const DateTimeRec &o) const { return !(*this == o); }
};

// Date unit codes of interval texts and date-axis steps.
enum DateUnit { SecondUnit = 0, MinuteUnit, HourUnit, DayUnit, WeekUnit, MonthUnit, YearUnit };

constexpr qint32 MinConvertibleYear = 1904;
constexpr qint32 MaxDateYear = 290000000;

// ValidateDate's status bits.
enum DateValidation { YearRaisedTo1904 = 1, YearLoweredToMax = 2 };

QDateTime getReferenceDateTime();
qint64 DateToSeconds(const DateTimeRec &rec);
DateTimeRec SecondsToDate(qint64 seconds);
DateTimeRec QDateTimeToDateTimeRec(const QDateTime &dateTime);
DateTimeRec AddMonthsToDate(const DateTimeRec &rec, int count, short forward);
DateTimeRec AddYearsToDate(const DateTimeRec &rec, int count, short forward);
void ValidateDate(DateTimeRec &rec, int &status);
void ConvOldMPTimeFormat1to2(double &value, short kind);
int CheckMonthMatch(const QString &text, int position, int &length);
int CheckDateUnitMatch(const QString &text, int position);
void GetDateInterval(QString &text, short &unit);
void AddDateUnit(QString &text, int unit, int plural);
int MaxDateFormat(int format);

// The whole seconds of a date value that the calendar conversions accept:
// truncated toward zero, negative values as 0, non-finite values as the
// latest instant.
qint64 ClampDateSeconds(double value);
// The whole seconds of a date value as the date text shows it: the second it
// falls in (a fraction never moves it later), before the reference too,
// bounded to years 1 to MaxDateYear; non-finite values as the latest instant.
qint64 ClampCalendarSeconds(double value);
// The earliest year a date text reads and prints; years of two digits stand
// for 19xx or 20xx, so a text names years from 100 on.
constexpr qint32 MinCalendarYear = 1;
// ValidateDate without raising the year to 1904: the month carried into the
// year, the two-digit rule, the upper limit, negative times cleared; the year
// is kept from MinCalendarYear on (status bit 1 when it was raised to it).
void ValidateCalendarDate(DateTimeRec &rec, int &status);
// Seconds from the reference to the record, before it too (years from
// MinCalendarYear on); false for a day its month does not have or a month
// outside 1 to 12.
bool CalendarDateToSeconds(const DateTimeRec &rec, qint64 &seconds);
// True when word, compared without case over its own length, begins at
// position of text; an empty word or a position outside the text never matches.
bool WordMatchesAt(QStringView text, int position, const QString &word);
