/*
 * Computes the values at which an axis places its marks, keeping no state between calls. On linear
 * and date axes firstValue finds a start at or below the minimum, stepValue counts from it, and
 * linearValues collects what falls in range. On logarithmic axes logScale checks the limits and
 * fixes the starting decade, from which decades and logValues work. A broken axis is walked as two
 * modified copies, one for either side of the break.
 */
#include "plot/canvas/AxisWalk.h"

#include "core/ValueLists.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/DateAxisScaling.h"

#include <cmath>

namespace AxisWalk
{

int minorDivisions(const ATics &tics)
{
    return qBound(1, int(tics.intervalCount), int(MaxMinorIntervals));
}

bool isDateUnit(short unit)
{
    return unit != 0;
}

double logBase(short scale)
{
    switch (scale) {
    case Axis::Log10: return 10;
    case Axis::NaturalLog: return 2.718281828459045;
    case Axis::Log2: return 2;
    default: return 0;
    }
}

bool firstValue(const ALimits &lim, bool allowDates, double &first)
{
    const double step = lim.majorStep;
    const double a = lim.anchor;
    const double min = lim.min, max = lim.max;
    // Written as !(step > 0) so that a NaN step is refused as well as zero and negative ones.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(a) || !std::isfinite(min) || !std::isfinite(max))
        return false;
    const bool date = allowDates && isDateUnit(lim.stepUnit);
    int status = 0;
    if (date) {
        const double stepSec = IntervalToSeconds(step, lim.stepUnit);
        if (!(stepSec > 0))
            return false;
        if (min > a)
            first = CountFromDate(a, std::floor((min - a) / stepSec), step, lim.stepUnit, status);
        else if (a > max)
            first = CountFromDate(a, -std::ceil((a - min) / stepSec), step, lim.stepUnit, status);
        else
            first = a;
        // Single units back, so that a month or year step lands on or below
        // the minimum however long its months are.
        for (int k = 1; first > min && k <= MaxWalkBack; ++k) {
            status = 0;
            // Counts k units back from the unmoved first, which changes only when a candidate is
            // accepted. Status bit 1 also ends the search and takes the candidate as it is.
            const double candidate = CountFromDate(first, -k, 1.0, lim.stepUnit, status);
            if (candidate <= min || (status & 1)) {
                first = candidate;
                break;
            }
        }
        return true;
    }
    // With step 5 and limits 12 to 18, anchors 0, 20 and 15 all lead to 10: two steps up from 0,
    // two down from 20, and for 15 one step down in the correction below.
    if (min > a)
        first = a + std::floor((min - a) / step) * step;
    else if (a > max)
        first = a - std::ceil((a - min) / step) * step;
    else
        first = a;
    if (first > min)
        first -= std::ceil((first - min) / step) * step;
    // Finite input can still overflow in the arithmetic above.
    return std::isfinite(first);
}

bool stepValue(const ALimits &lim, bool allowDates, double first, int k, double &value)
{
    if (allowDates && isDateUnit(lim.stepUnit)) {
        int status = 0;
        value = CountFromDate(first, k, lim.majorStep, lim.stepUnit, status);
        return !(status & 2);
    }
    // Multiplying from the first value, instead of adding step by step, keeps rounding errors from
    // piling up.
    value = first + k * lim.majorStep;
    return true;
}

Values linearValues(const ALimits &lim, bool withMajor, bool withMinor, int divisions)
{
    Values out;
    // A zero step is flagged as refused; other unusable limits return an empty result without the
    // flag.
    if (lim.majorStep == 0) {
        out.refused = true;
        return out;
    }
    double first = 0;
    if (!firstValue(lim, true, first))
        return out;
    const bool date = isDateUnit(lim.stepUnit);
    const double stepSec = date ? IntervalToSeconds(lim.majorStep, lim.stepUnit) : lim.majorStep;
    const double min = lim.min, max = lim.max;
    if (withMajor) {
        // The tolerance keeps a tick that rounding pushes past an end: 3 * 0.1 comes out slightly
        // above 0.3 and still counts when the maximum is 0.3.
        const double eps = stepSec * 1e-5;
        if (max + eps >= first) {
            double t = first;
            for (int k = 1; k <= MaxMajorSteps + 2; ++k) {
                if (t >= min - eps)
                    out.major.append(t);
                double next = 0;
                // An unchanged value means the step is too small to register at this magnitude, so
                // the walk would stand still.
                if (!stepValue(lim, true, first, k, next) || next > max + eps || next == t)
                    break;
                t = next;
            }
        }
    }
    if (withMinor && max >= first) {
        const int div = qBound(1, divisions, int(MaxMinorIntervals));
        double cur = first;
        for (int k = 1; k <= MaxMajorSteps + 2; ++k) {
            double next = 0;
            const bool ok = stepValue(lim, true, first, k, next);
            // Minor values are spread over one major interval at a time. For dates the span is the
            // real distance to the next major value, so a short month is divided as evenly as a
            // long one.
            double end, span;
            if (date) {
                end = next - stepSec * 1e-5;
                span = ok ? end - cur : stepSec;
            } else {
                end = next - lim.majorStep * 1e-5;
                span = lim.majorStep;
            }
            const double mstep = span / div;
            const double e = mstep * 1e-5;
            for (int j = 1; j <= div; ++j) {
                const double v = cur + j * mstep;
                // Stopping just short of the next major value keeps minor ticks off it: step 10
                // with 5 divisions gives 2, 4, 6 and 8, but not 10.
                if (!(v < end && v < max + e) || (j > 1 && v == cur + (j - 1) * mstep))
                    break;
                if (v >= min - e)
                    out.minor.append(v);
            }
            if (!ok || next > max || next == cur)
                break;
            cur = next;
        }
    }
    return out;
}

double LogScale::position(double v, double along) const
{
    // From 1 to 1000 in base 10 there are 3 decades, so 10 sits at 100 on a length of 300. v must
    // be positive.
    return std::log(v / min) / std::log(base) * (along / decades);
}

LogScale logScale(const Axis &axis)
{
    LogScale s;
    s.base = logBase(axis.scale);
    s.min = axis.limits.min;
    s.max = axis.limits.max;
    // Bad limits return with valid still false, and decades and logValues then yield nothing. The
    // negated tests also catch NaN.
    if (!(s.base > 1) || !(s.min > 0) || !(s.max > s.min) || !std::isfinite(s.max))
        return s;
    s.decades = std::log(s.max / s.min) / std::log(s.base);
    if (!(s.decades > 0) || !std::isfinite(s.decades))
        return s;
    double start = axis.limits.isAdjustedFixMin() ? axis.limits.adjustedMin : s.min;
    if (!(start > 0) || !std::isfinite(start))
        start = s.min;
    // An adjusted minimum of 20 with a minimum of 3 and base 10 starts at 2, so the decades run 2,
    // 20, 200.
    for (int k = 0; start > s.min && k < MaxMajorSteps; ++k)
        start /= s.base;
    s.start = start;
    s.valid = true;
    return s;
}

QVector<double> decades(const LogScale &s)
{
    QVector<double> out;
    if (!s.valid)
        return out;
    double d = s.start;
    for (int k = 0; d <= s.max && k <= MaxMajorSteps; ++k) {
        out.append(d);
        const double next = d * s.base;
        if (next == d)
            break;
        d = next;
    }
    return out;
}

Values logValues(const LogScale &s, bool withMajor, bool withMinor, bool strict)
{
    Values out;
    const QVector<double> ds = decades(s);
    int n = 0;
    if (withMajor) {
        for (double d : ds)
            if (d >= s.min) {
                out.major.append(d);
                ++n;
            }
    }
    if (!withMinor)
        return out;
    const auto below = [&](double v) { return strict ? v < s.max : v <= s.max; };
    for (double d : ds)
        for (int m = 2; m <= 9 && below(m * d); ++m)
            if (m * d >= s.min) {
                out.minor.append(m * d);
                ++n;
            }
    // With fewer than three values so far, tenths of a decade are added. From 10 to 25 only 10 and
    // 20 were found, so 11 to 19 and 21 to 25 follow, without 25 if strict.
    if (n >= 3)
        return out;
    for (double d : ds) {
        for (int m = 1; m <= 9 && below(m * d); ++m) {
            const double t = m * d;
            for (int j = 1; j <= 9; ++j) {
                const double v = t + j * d / 10;
                if (strict ? !(v < s.max) : !(v <= s.max + d / 1e6))
                    break;
                if (v >= s.min)
                    out.minor.append(v);
            }
        }
    }
    return out;
}

QVector<ProbabilityTick> probabilityValues(const Axis &axis)
{
    const QVector<QPair<int, double>> values = getProbPlotTicValues();
    const bool all = axis.majorTics.intervalCount == 16;
    QVector<ProbabilityTick> out;
    // An interval count of 16 keeps the first and last entries; any other count drops them.
    // Percentages go to norm as fractions, 50 as 0.5.
    for (int i = 0; i < values.size(); ++i)
        if (all || (i > 0 && i < values.size() - 1))
            out.append({values.at(i).first, norm(values.at(i).second / 100)});
    return out;
}

Axis beforeBreak(const Axis &axis)
{
    Axis part = axis;
    part.limits.max = axis.breakInfo.omitFrom;
    return part;
}

Axis afterBreak(const Axis &axis)
{
    Axis part = axis;
    const ABreakInfo &b = axis.breakInfo;
    part.scale = b.postScaleCode;
    // Compares the new scale with the original axis, not the copy. With the anchor at 0, an omitTo
    // of 120 and a step of 50, firstValue starts at 100.
    if (Axis::isScaleLinearType(part.scale) && axis.isScaleLogType())
        part.limits.anchor = 0;
    part.limits.min = b.omitTo;
    part.limits.majorStep = b.postMajorStep;
    part.majorTics.intervalCount = AxisScaling::truncInt(b.postMajorIntervals);
    part.minorTics.intervalCount = AxisScaling::truncInt(b.postMinorIntervals);
    part.limits.stepUnit = b.postStepUnit;
    part.limits.setAdjustedMin(b.postAdjustedMin);
    return part;
}

double snap(double position, double along)
{
    // On a length of 100, 7 becomes 0 and 93 becomes 100, while 8 and 92 stay. Negative positions
    // also become 0.
    if (position < 8)
        return 0;
    if (position > along - 8)
        return along;
    return position;
}

} // namespace AxisWalk
