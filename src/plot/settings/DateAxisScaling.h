#pragma once

#include "plot/settings/ALimits.h"

// Date and time axes: seconds since 1904, stepped in calendar units (the
// DateUnit codes: 0 seconds .. 6 years; any other code counts as seconds).
namespace DateAxisScaling
{
// The upper bound of date limits, 2^64 seconds.
constexpr double LatestDate = 1.8446744073709552e19;
// Nominal seconds of one unit: 30-day months, 365-day years.
double unitLength(short unit);
} // namespace DateAxisScaling

double IntervalToSeconds(double count, short unit);
short EstimateDateInterval(double seconds, double &value);
double rule125Base60(double x);
double rule123468Base24(double x);
double rule12346Base12(double x);
double DateFormatRule(double value, short unit, short use12458);
void AdjustMinDate(double &date, double step, short unit, short alignToStep);
// status: 1 a start below 0, 2 one beyond 2^64, 1 and 2 added for a result
// that leaves the range.
double CountFromDate(double start, double count, double step, short unit, int &status);
short AdjustDateAxis(ALimits &lim, short options, short method, bool autoAnchor);
