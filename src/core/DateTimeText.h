#pragma once

#include <QString>

// Date and time values (seconds since 1904-01-01 00:00:00 UTC) as text in one
// of the fourteen date formats, and back.
//
// Codes: 0 "month/day/y", 1 "m/d/y", 2 "d-month-y", 3 "d-m-y", 4 to 7 the same
// with the time, 8 "y/m/d", 9 "y/month/d", 10 "y-month-d", 11 to 13 those
// three with the time. Precision 2 or less prints the first field only, 3 or
// 4 the first two, 5 or more all three, 6 or more the time as well.
QString DoubleToTimeDate(double value, int precision, int code, bool shortYear);
// Years before 1904 read and print as themselves (negative values); years of
// two digits take the two-digit rule. A text that names no date, or a day its
// month does not have, gives 0.
double TimeDateToDouble(const QString &text, int code);
// The same; false, with value 0, for a day its month does not have or a code
// outside 0 to 13.
bool TimeDateToDouble(const QString &text, int code, double &value);
// Whether two date format codes read their fields in the same order (month,
// day or year first), so that a text of one reads rightly in the other.
bool SameDateFieldOrder(int code, int other);
