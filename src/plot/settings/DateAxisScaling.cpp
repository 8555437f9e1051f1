/*
 * Chooses bounds, step and interval count for a time axis whose values are seconds and whose step
 * is a number plus a unit. EstimateDateInterval finds the largest unit that fits a span,
 * DateFormatRule rounds the number to suit that unit, and AdjustMinDate and CountFromDate turn a
 * step into calendar dates. AdjustDateAxis runs candidates through these and keeps the bounds that
 * exceed the data least. Months and years have nominal lengths for estimates and counts, while
 * CountFromDate walks them through the calendar.
 */
#include "plot/settings/DateAxisScaling.h"

#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "plot/settings/ATics.h"
#include "plot/settings/AxisScaling.h"

#include <algorithm>
#include <cmath>

using namespace AxisScaling;
using namespace DateAxisScaling;

namespace
{

constexpr double Unset = 1e30;
constexpr int StepLimit = 2000;

// Nice multipliers in base 12, 24 and 60: one sequence for the base's first
// power, one for every other power.
struct BaseRule {
    double base;
    std::initializer_list<double> firstPower;
    std::initializer_list<double> otherPowers;
};

// Splits the value into a power of the base and a mantissa, then takes the first sequence entry
// that is not smaller. In base 60, 100 is 1.67 times 60, so firstPower gives 2 and the result is
// 120; 7 is below 60 and otherPowers gives 10.
double niceInBase(double x, const BaseRule &rule)
{
    if (x == 0)
        return 0;
    const double a = finiteOrLargest(std::fabs(x));
    const double l = std::log(a) / std::log(rule.base);
    const double p = std::floor(l);
    const double f = l - p;
    // An exact power is treated as a mantissa equal to the base, matches the last entry of its
    // sequence, and is divided by the base again below.
    const double m = f > 0 ? std::pow(rule.base, f) : rule.base;
    const std::initializer_list<double> &seq = p == 1 ? rule.firstPower : rule.otherPowers;
    double c = *(seq.end() - 1);
    for (const double entry : seq) {
        if (entry <= 2.5 ? m < entry + 1e-9 : m <= entry + 1e-9) {
            c = entry;
            break;
        }
    }
    if (f <= 0)
        c /= rule.base;
    const double r = finiteOrLargest(std::pow(rule.base, p) * c);
    return x < 0 ? -r : r;
}

// std::clamp hands a NaN back unchanged, so callers replace NaN first.
double clampDate(double v)
{
    return std::clamp(v, 0.0, LatestDate);
}

// The step of a unit by its own rule: 1-2-4-5-8 for years, weeks and days.
double unitRule(double value, short unit)
{
    return DateFormatRule(value, unit, 1);
}

// Month and year walks are held in the calendar's last month; counting on
// from there cannot reach a later date.
bool atCalendarEnd(double date)
{
    static const double end = [] {
        DateTimeRec last;
        last.year = MaxDateYear;
        last.month = 12;
        return double(DateToSeconds(last));
    }();
    return date >= end;
}

struct Candidate {
    double lo;
    double hi;
    qint64 count;
};

struct Working {
    double lo;
    double hi;
    double range;
    bool minFixed;
    bool maxFixed;

    // Bounds for a step: the free bound is counted through the calendar.
    Candidate bounds(double step, short unit, short align) const
    {
        // A nominal length is enough for a first count; the loops below then add steps until real
        // calendar dates cover the range.
        const double len = step * unitLength(unit);
        int status = 0;
        if (!maxFixed) {
            double cLo = lo;
            if (!minFixed)
                AdjustMinDate(cLo, step, unit, align);
            cLo = std::max(0.0, cLo);
            qint64 c = std::max<qint64>(1, truncSaturated(std::floor((hi - cLo) / len + 1.00001)) - 1);
            c = std::min<qint64>(c, StepLimit);
            double cHi = CountFromDate(cLo, double(c), step, unit, status);
            while (cHi < hi && c < StepLimit && !atCalendarEnd(cHi)) {
                ++c;
                cHi = CountFromDate(cLo, double(c), step, unit, status);
            }
            return {cLo, cHi, c};
        }
        qint64 c = std::max<qint64>(1, truncSaturated(std::floor(range / len + 1.00001)) - 1);
        c = std::min<qint64>(c, StepLimit);
        double cLo = CountFromDate(hi, -double(c), step, unit, status);
        // CountFromDate stops at date 0, which is never above lo, so this walk needs no
        // calendar-end test.
        while (cLo > lo && c < StepLimit) {
            ++c;
            cLo = CountFromDate(hi, -double(c), step, unit, status);
        }
        return {cLo, hi, c};
    }
};

// A span in the unit that suits it.
void stepForSpan(double span, double &step, short &unit)
{
    double value = 0;
    unit = EstimateDateInterval(span, value);
    step = value;
}

struct DateSearch {
    double step;
    short unit;
    qint64 count;
    double ratio;
};

// Ten days tries 5 days (2 steps), then 2 days (5 steps), both exact; the later tie wins, and 1
// day with 10 steps ends the search. If the walk cannot reach the maximum, best keeps what it had.
void searchFixedSpan(const Working &w, DateSearch &best, short use12458)
{
    for (int k = 2; k <= 500; ++k) {
        double value = 0;
        const short u = EstimateDateInterval(w.range / k, value);
        const double v = std::max(1.0, std::trunc(value));
        const double step = use12458 ? unitRule(v, u) : DateFormatRule(v, u, 0);
        int status = 0;
        qint64 c = 1;
        double reached = CountFromDate(w.lo, 1, step, u, status);
        while (reached < w.hi && c <= StepLimit && !atCalendarEnd(reached)) {
            ++c;
            reached = CountFromDate(w.lo, double(c), step, u, status);
        }
        if (reached < w.hi)
            return;
        const double ratio = (reached - w.lo) / w.range;
        if (c >= 1 && c <= 8 && ratio <= best.ratio)
            best = {step, u, c, ratio};
        if (c >= 9)
            return;
    }
}

} // namespace

namespace DateAxisScaling
{

// Nominal lengths: a month is 30 days and a year 365. Seconds and unknown units give 1.
double unitLength(short unit)
{
    switch (unit) {
    case MinuteUnit: return 60;
    case HourUnit: return 3600;
    case DayUnit: return 86400;
    case WeekUnit: return 604800;
    case MonthUnit: return 2592000;
    case YearUnit: return 31536000;
    default: return 1;
    }
}

} // namespace DateAxisScaling

double IntervalToSeconds(double count, short unit)
{
    return count * unitLength(unit);
}

// Needs unit codes that rise with length from SecondUnit to YearUnit, as it tries the longest
// first. 200000 seconds is less than a week and gives 2.31 days; anything under a minute stays in
// seconds.
short EstimateDateInterval(double seconds, double &value)
{
    short unit = SecondUnit;
    for (short u = YearUnit; u > SecondUnit; --u) {
        if (seconds >= unitLength(u)) {
            unit = u;
            break;
        }
    }
    value = seconds / unitLength(unit);
    return unit;
}

double rule125Base60(double x)
{
    return niceInBase(x, {60, {1, 1.5, 2, 2.5, 3, 4, 5, 10, 15, 20, 30, 60}, {1, 2, 5, 10, 15, 20, 30, 60}});
}

double rule123468Base24(double x)
{
    return niceInBase(x, {24, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12, 24}, {1, 2, 3, 4, 6, 8, 12, 24}});
}

// Fourteen months is 1.17 times 12 and becomes 18; seven months becomes 12.
double rule12346Base12(double x)
{
    return niceInBase(x, {12, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 6, 12}, {1, 2, 3, 4, 6, 12}});
}

// use12458 matters just for days, weeks and years; the other units keep their own base.
double DateFormatRule(double value, short unit, short use12458)
{
    switch (unit) {
    case SecondUnit:
    case MinuteUnit: return rule125Base60(value);
    case HourUnit: return rule123468Base24(value);
    case MonthUnit: return rule12346Base12(value);
    default: return use12458 ? rule12458(value) : rule125(value);
    }
}

// Moves a date back to the start of its unit or, with alignToStep, to a multiple of the step.
// Weeks and months ignore the step, and years align on the year number.
void AdjustMinDate(double &date, double step, short unit, short alignToStep)
{
    const qint64 t = ClampDateSeconds(date);
    // A step that is not a positive finite number cannot be aligned to.
    const bool stepUsable = step > 0 && std::isfinite(step);
    const bool align = alignToStep && stepUsable;
    // Multiples are counted from date 0, and a value already on one drops a further step: with
    // 6-hour steps, hour 20 goes to 18 but hour 18 goes to 12.
    const auto aligned = [&](double unitSeconds) {
        const double whole = double(t / qint64(unitSeconds));
        return unitSeconds * std::trunc(std::max(0.0, std::floor(whole / step - 1e-5) * step));
    };
    DateTimeRec rec = SecondsToDate(t);
    switch (unit) {
    case MinuteUnit:
        if (align) {
            date = aligned(60);
            return;
        }
        rec.second = 0;
        break;
    case HourUnit:
        if (align) {
            date = aligned(3600);
            return;
        }
        rec.minute = rec.second = 0;
        break;
    case DayUnit:
        if (align) {
            date = aligned(86400);
            return;
        }
        rec.hour = rec.minute = rec.second = 0;
        break;
    case WeekUnit:
        // Goes back to the day numbered 1, stopping at date 0.
        if (rec.dayOfWeek >= 2)
            rec = SecondsToDate(std::max<qint64>(0, t - qint64(rec.dayOfWeek - 1) * 86400));
        rec.hour = rec.minute = rec.second = 0;
        break;
    case MonthUnit:
        rec.day = 1;
        rec.hour = rec.minute = rec.second = 0;
        break;
    case YearUnit:
        // 2003 with step 5 gives 2000, while 2000 itself gives 1995; 1904 is the floor.
        if (align)
            rec.year = std::max(1904, truncInt(std::floor(rec.year / step - 1e-5) * step));
        rec.month = rec.day = 1;
        rec.hour = rec.minute = rec.second = 0;
        break;
    default:
        // Seconds are aligned whether asked or not.
        date = stepUsable ? std::trunc(std::max(0.0, std::floor(double(t) / step - 1e-5) * step)) : double(t);
        return;
    }
    int status = 0;
    ValidateDate(rec, status);
    date = double(DateToSeconds(rec));
}

// Moves count steps from start, backward for a negative count, and returns whole seconds within 0
// to LatestDate. status starts anew on each call: 1 marks a start before 0 and 2 a start past
// LatestDate, and a result out of range adds to it.
double CountFromDate(double start, double count, double step, short unit, int &status)
{
    status = (start < 0 ? 1 : 0) + (start > LatestDate ? 2 : 0);
    const double base = std::trunc(clampDate(std::isnan(start) ? 0 : start));
    const double amount = std::fabs(count) * step;
    const bool forward = count >= 0;
    double result;
    switch (unit) {
    case MinuteUnit:
    case HourUnit:
    case DayUnit:
    case WeekUnit: {
        const double seconds = amount * unitLength(unit);
        result = forward ? base + seconds : base - seconds;
        break;
    }
    case MonthUnit:
    case YearUnit: {
        DateTimeRec rec = SecondsToDate(ClampDateSeconds(base));
        // The total is truncated, not each step, so lost fractions do not pile up: steps of 1.5
        // months land 1, 3 and 4 months on.
        const int whole = truncInt(amount);
        rec = unit == MonthUnit ? AddMonthsToDate(rec, whole, forward) : AddYearsToDate(rec, whole, forward);
        ValidateDate(rec, status);
        if (status & YearLoweredToMax) {
            status += 1;
            return 0;
        }
        // Before the first convertible year: the earliest date, not a date
        // moved into 1904.
        if (status & YearRaisedTo1904)
            return 0;
        result = double(DateToSeconds(rec));
        break;
    }
    default: result = forward ? base + amount : base - amount; break;
    }
    if (std::isnan(result))
        result = 0;
    if (result < 0) {
        status += 1;
        return 0;
    }
    if (result > LatestDate) {
        status += 2;
        return LatestDate;
    }
    return std::trunc(result);
}

short AdjustDateAxis(ALimits &lim, short options, short method, bool autoAnchor)
{
    const short opts = short(options | lim.options);
    lim.min = clampDate(finiteOrLargest(lim.min));
    lim.max = clampDate(finiteOrLargest(lim.max));
    if (lim.min > lim.max) {
        ShowErrorMessage(ErrorStrings::Err98);
        return 1;
    }
    double lo = lim.min, hi = lim.max;
    // A single date gets a day on each side, or on one side at date 0 and at LatestDate, where the
    // other has no room.
    if (nearlyEqual(lo, hi)) {
        if (lim.min == 0) {
            hi = lim.max + 86400;
        } else if (nearlyEqual(lim.max, LatestDate)) {
            lo = lim.min - 86400;
        } else {
            lo = lim.min - 86400;
            hi = lim.max + 86400;
        }
        lo = std::max(0.0, lo);
        hi = std::min(hi, LatestDate);
    }
    const Working w{lo, hi, hi - lo, bool(opts & ALimits::FixedMin), bool(opts & ALimits::FixedMax)};
    if (!(w.range > 0))
        return 1;

    // Replaces the step by one of about 2000 intervals: 3650 days at one-second steps becomes
    // 157680 seconds, held as 1.825 days. span sets the step and countSpan the count, since
    // rounded bounds can be wider than the data.
    const auto widenToLimit = [&](double span, double countSpan) {
        double value = 0;
        lim.stepUnit = EstimateDateInterval(span / StepLimit, value);
        lim.majorStep = value;
        lim.majorIntervals = truncShort(countSpan / (lim.majorStep * unitLength(lim.stepUnit)));
    };

    if (w.minFixed && w.maxFixed) {
        if (method == ATics::FixedCount) {
            // The count is met exactly, so the step is plain seconds and not rounded to a nice
            // value.
            lim.majorStep = w.range / std::max<short>(1, lim.majorIntervals);
            lim.stepUnit = SecondUnit;
        } else if (method == ATics::FixedStep) {
            if (lim.majorStep == 0) {
                lim.majorStep = w.range / 10;
                lim.majorIntervals = 10;
                lim.stepUnit = SecondUnit;
            } else {
                const double q = w.range / (lim.majorStep * unitLength(lim.stepUnit));
                lim.majorIntervals = truncShort(q);
                if (q > StepLimit || !std::isfinite(q))
                    widenToLimit(w.range, w.range);
            }
        } else {
            DateSearch a{0, 0, 4, Unset};
            stepForSpan(w.range / 4, a.step, a.unit);
            searchFixedSpan(w, a, 0);
            DateSearch chosen = a;
            // The second search is skipped when the first fits exactly with three or more
            // intervals, and its result must be strictly tighter to win.
            if (!(a.count >= 3 && a.ratio == 1.0)) {
                DateSearch b = a;
                searchFixedSpan(w, b, 1);
                if (b.ratio < a.ratio)
                    chosen = b;
            }
            lim.majorStep = chosen.step;
            lim.stepUnit = chosen.unit;
            lim.majorIntervals = truncShort(double(chosen.count));
        }
    } else if (method == ATics::FixedStep) {
        if (lim.majorStep == 0) {
            lim.majorStep = w.range / 10;
            lim.stepUnit = SecondUnit;
        }
        // Without alignment a free minimum in minutes or longer units goes to the start of its
        // unit, not to a multiple of the step.
        const Candidate c = w.bounds(lim.majorStep, lim.stepUnit, 0);
        lo = c.lo;
        hi = c.hi;
        // Counted with nominal lengths: twelve months over 365 days give 12.17, so 12. The 1e-5
        // keeps an exact quotient from truncating one too low.
        const double q = (hi - lo) / (lim.majorStep * unitLength(lim.stepUnit)) + 1e-5;
        lim.majorIntervals = truncShort(q);
        if (q > StepLimit || !std::isfinite(q)) {
            widenToLimit(w.range, hi - lo);
            lim.majorIntervals = truncShort((hi - lo) / (lim.majorStep * unitLength(lim.stepUnit)) + 1e-5);
        }
    } else if (method == ATics::FixedCount) {
        const short n = std::max<short>(1, lim.majorIntervals);
        double bestRatio = Unset, bestStep = 0, bestLo = lo, bestHi = hi;
        short bestUnit = 0;
        double step = 0;
        short unit = 0;
        // Starts near a tenth of the expected step and climbs through nine candidates, keeping the
        // tightest that covers the data in n steps.
        stepForSpan(w.range / (10.0 * n), step, unit);
        step = unitRule(step, unit);
        for (int i = 0; i < 9; ++i) {
            int status = 0;
            double cLo, cHi, ratio;
            bool qualifies;
            if (!w.maxFixed) {
                cLo = w.bounds(step, unit, 1).lo;
                cHi = CountFromDate(cLo, n, step, unit, status);
                qualifies = cHi >= w.hi;
                ratio = (cHi - cLo) / w.range;
            } else {
                cLo = CountFromDate(w.hi, -n, step, unit, status);
                cHi = w.hi;
                qualifies = cLo <= w.lo;
                ratio = (w.hi - cLo) / w.range;
            }
            if (qualifies && ratio <= bestRatio) {
                bestRatio = ratio;
                bestStep = step;
                bestUnit = unit;
                bestLo = cLo;
                bestHi = cHi;
            }
            // Going through seconds lets the unit change on the way up: 60 minutes times 1.1 is
            // 3960 seconds, or 1.1 hours, and rounds to 2 hours.
            const double next = 1.1 * step * unitLength(unit);
            stepForSpan(next, step, unit);
            step = unitRule(step, unit);
        }
        if (bestRatio < Unset) {
            lim.majorStep = bestStep;
            lim.stepUnit = bestUnit;
            lo = bestLo;
            hi = bestHi;
        } else {
            stepForSpan(w.range / n, step, unit);
            step = unitRule(step, unit);
            const Candidate c = w.bounds(step, unit, 1);
            lim.majorStep = step;
            lim.stepUnit = unit;
            lo = c.lo;
            hi = c.hi;
        }
        lim.majorIntervals = n;
    } else {
        double bestRatio = Unset, bestStep = 1.0, bestLo = lim.min, bestHi = lim.max;
        short bestUnit = lim.stepUnit;
        qint64 bestCount = 1;
        // For midnights 100 to 110 days after date 0, 5-day steps give 95 to 110, ratio 1.5; 2-day
        // steps give 98 to 110, ratio 1.2 with 6 intervals, and win; 1-day steps give 11 intervals
        // and end the search.
        for (int k = 2; k <= 1999; ++k) {
            double value = 0;
            const short u = EstimateDateInterval(w.range / k, value);
            const double step = DateFormatRule(value, u, 0);
            if (!(step > 0))
                break;
            const Candidate c = w.bounds(step, u, 1);
            const qint64 n = truncSaturated((c.hi - c.lo) / (step * unitLength(u)) + 1e-5);
            const double ratio = (c.hi - c.lo) / w.range;
            if (n >= 1 && n <= 8 && ratio <= bestRatio) {
                bestRatio = ratio;
                bestStep = step;
                bestUnit = u;
                bestCount = n;
                bestLo = c.lo;
                bestHi = c.hi;
            }
            if (n >= 9)
                break;
        }
        lim.majorStep = bestStep;
        lim.stepUnit = bestUnit;
        lim.majorIntervals = truncShort(double(bestCount));
        lo = bestLo;
        hi = bestHi;
    }
    lim.min = lo;
    lim.max = hi;
    // Set once the bounds are final, so the anchor is the rounded minimum. A failed call leaves it
    // alone, unlike AdjustAxis.
    if (autoAnchor)
        lim.anchor = lim.min;

    lim.min = finiteOrLargest(lim.min);
    lim.max = finiteOrLargest(lim.max);
    lim.majorStep = finiteOrLargest(lim.majorStep);
    const double span = lim.max - lim.min;
    // The same limits as SanityCheckLim, but a replaced step must bring its own unit, or the old
    // unit would rescale it.
    if (lim.majorStep == 0) {
        lim.majorStep = span / 10;
        lim.majorIntervals = 10;
        lim.stepUnit = SecondUnit;
    } else {
        const double q = span / (lim.majorStep * unitLength(lim.stepUnit));
        if (q > StepLimit || !std::isfinite(q))
            widenToLimit(span, span);
    }
    return 0;
}
