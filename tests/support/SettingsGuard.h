#pragma once

#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Changes the application's number and data-window settings for one test and
// puts them back afterwards, whatever the test's outcome.
class SettingsGuard
{
public:
    SettingsGuard() : numbers(GetNumberSettings()), dataWindow(GetDataWindowDefaults()) {}
    ~SettingsGuard()
    {
        GetNumberSettings() = numbers;
        GetDataWindowDefaults() = dataWindow;
    }
    SettingsGuard(const SettingsGuard &) = delete;
    SettingsGuard &operator=(const SettingsGuard &) = delete;

    static void setDecimalComma(bool on) { GetNumberSettings().decimalComma = on; }
    static void setPromoteTwoDigitYears(bool on) { GetNumberSettings().promoteTwoDigitDates = on; }

private:
    NumberSettings numbers;
    DataWindowSettings dataWindow;
};

// Seconds since 1904-01-01 00:00:00 UTC of a calendar instant, from Qt's calendar.
inline double secondsOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    const QDateTime reference(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return static_cast<double>(
        reference.secsTo(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)));
}
