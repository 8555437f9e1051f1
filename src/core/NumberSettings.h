#pragma once

#include <QChar>
#include <QString>

// Characters and words with which numbers, dates, times and durations are
// written and read. The conversions read it at every call.
class NumberSettings
{
public:
    enum { DateWordCount = 30 };
    // Indexes into dateWords.
    enum DateWord {
        FirstMonth = 0,  // "Jan" .. "Dec" at 0..11
        DayWord = 12,
        DaysWord = 13,
        FirstDateUnit = 14 // "second", "seconds", ..., "sec", "min" at 14..29
    };

    bool systemDecimalComma = false;
    bool decimalComma = false;
    bool promoteTwoDigitDates = true;
    bool localeAwareSorting = true;
    QChar currencySymbol;
    QChar timeSeparator;
    QChar decimalPoint;
    QChar groupSeparator;
    QChar plusSign;
    QChar minusSign;
    QChar exponentChar;
    QChar upperExponentChar;
    QChar zeroDigit;
    QChar oneDigit;
    QChar nineDigit;
    QChar dayChar;
    QChar upperDayChar;
    QChar dateSeparator;
    QChar spaceChar;
    QChar tabChar;
    QChar crChar;
    QChar lfChar;
    QChar yearShapeCode;
    QChar numberShapeCode;
    QChar wordShapeCode;
    QChar monthShapeCode;
    QChar missingValueChar;
    QChar quoteChar;
    QChar separatorChar;
    QChar archiveMark;
    QChar archiveTimeSeparator;
    QString amText;
    QString pmText;
    QString dateWords[DateWordCount];
    QString localLineEnd;
};

void SetDefaultNumberSettings(NumberSettings &settings);
// Applies the decimal-separator preference (0 system, 1 period, 2 comma) to the
// application's number settings; true when the decimal comma changed.
bool UpdateDecimalSeparator(unsigned short mode);
