#pragma once

#include <QString>

// Durations in seconds as days, hours, minutes and seconds, and back.
//
// Codes: 0 "D:H:M:S.S", 1 "H:M:S.S", 2 "M:S.S", 3 "S.S", 4 "D", 5 "D:H",
// 6 "D:H:M", 7 "H", 8 "H:M", 9 "M", and 30 the days form ("1.5 day").
// Digits is the number of decimals of a fraction (codes 0 to 3 and 30).
enum { DaysRelativeTimeCode = 30 };

QString DoubleToRelativeTime(double value, int digits, int code);
double RelativeTimeToDouble(const QString &text, int code);
