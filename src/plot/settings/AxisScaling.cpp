/*
 * Picks round bounds, steps and interval counts for linear and category axes, and widens log
 * ranges to whole powers. rule125 and rule12458 round a trial step up to a nice number; AdjustAxis
 * tries such steps, scores each by how little its bounds exceed the data, and writes the winner
 * into the ALimits record. AdjustAxisCat fits whole-number bounds in a similar way. Both end in
 * SanityCheckLim, which holds an axis to 2000 intervals. The chosen bounds are written last, so a
 * failed call can still have changed the anchor or the interval count.
 */
#include "plot/settings/AxisScaling.h"

#include "core/Accessors.h"
#include "plot/settings/ATics.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace AxisScaling;

namespace
{

// Loop bounds far beyond what a finite range reaches; they only stop a search
// that rounding keeps from ending.
constexpr int SearchLimit = 100000;
constexpr double Unset = 1e30;

// Rounds the magnitude up to 1, 2 or 5 times a power of ten and puts the sign back. For 30 the
// mantissa is 3, so the result is 50, or 40 when with48 adds 4 and 8.
double niceNumber(double x, bool with48)
{
    if (x == 0)
        return 0;
    const double a = finiteOrLargest(std::fabs(x));
    const double l = std::log10(a);
    const double e = std::floor(l);
    const double f = l - e;
    // An exact power of ten has f of 0; it is taken as mantissa 10 and divided by ten again below,
    // so 100 stays 100.
    const double m = f > 0 ? std::pow(10.0, f) : 10.0;
    double d;
    // The small margins absorb logarithm error: without them a 2 that comes back as 2.0000000001
    // would jump to 5.
    if (m < 1.000000001)
        d = 1;
    else if (m < 2.000000001)
        d = 2;
    else if (with48 && m <= 4.000000001)
        d = 4;
    else if (m <= 5.000000001)
        d = 5;
    else if (with48 && m <= 8.000000001)
        d = 8;
    else
        d = 10;
    if (f <= 0)
        d /= 10;
    const double r = finiteOrLargest(std::pow(10.0, e) * d);
    return x < 0 ? -r : r;
}

void decades(double &min, double &max, short &count, double base, double widen)
{
    min = finiteOrLargest(min);
    max = finiteOrLargest(max);
    if (nearlyEqual(min, max))
        max = min + widen * min;
    const double logBase = std::log(base);
    const double l = std::log(min) / logBase;
    const double h = std::log(max) / logBase;
    constexpr double low = -307.602, high = 308.25;
    // The nudge keeps a logarithm that rounding put just beside an integer from costing a whole
    // extra power.
    double lo = std::floor(l + std::fabs(l) / 1e14);
    double hi = std::ceil(h - std::fabs(h) / 1e14);
    // Zero and negative bounds have no usable logarithm; a NaN exponent takes the limit on its own
    // side, and the clamp keeps pow finite.
    lo = std::isnan(lo) ? low : std::clamp(lo, low, high);
    hi = std::isnan(hi) ? high : std::clamp(hi, low, high);
    count = truncShort(hi - lo);
    min = finiteOrLargest(std::pow(base, lo));
    max = finiteOrLargest(std::pow(base, hi));
}

struct Rounding {
    double lo;
    double hi;
    short opts;
    bool minFixed() const { return opts & ALimits::FixedMin; }
    bool maxFixed() const { return opts & ALimits::FixedMax; }

    // Rounding down may cross zero. With KeepNonNegative a minimum that began at or above zero
    // stops at 0; with KeepPositive it falls back to the unrounded lo.
    double keepSign(double v) const
    {
        if (lo >= 0 && (opts & ALimits::KeepNonNegative))
            v = std::max(0.0, v);
        if (lo > 0 && (opts & ALimits::KeepPositive) && v <= 0)
            v = lo;
        return v;
    }
    // A minimum already on a multiple still moves down a step: lo 10 with step 5 gives
    // floor(1.99999) = 1, so 5. roundedMax mirrors this, taking 20 to 25.
    double roundedMin(double s) const
    {
        if (minFixed())
            return lo;
        return keepSign(std::floor(lo / s - 1e-5) * s);
    }
    double roundedMax(double s) const { return maxFixed() ? hi : std::floor(hi / s + 1.00001) * s; }
};

// Both bounds fixed, automatic: the step that fills the range most evenly.
struct StepSearch {
    double step;
    qint64 count;
    double ratio;
};

// Returns false when a candidate step vanishes.
bool searchFixedSpan(double range, StepSearch &best, double (*rule)(double), short &written)
{
    // Range 10 with rule125 tries 5 (2 intervals), then 2 (5 intervals), both exact. The tie goes
    // to the later, finer step, and step 1 with 10 intervals ends the loop.
    for (int k = 2; k < SearchLimit; ++k) {
        const double s = rule(range / k);
        if (s == 0)
            return false;
        const qint64 n = truncSaturated(range / s + 1e-5);
        written = truncShort(double(n));
        // The ratio is 1 when whole steps fill the range exactly. A step wider than the range
        // gives n = 0 and an infinite ratio, which cannot win.
        const double ratio = range / (double(n) * s);
        if (n <= 8 && ratio <= best.ratio)
            best = {s, n, ratio};
        if (n >= 9)
            break;
    }
    return true;
}

// The bounds stay as given, so the count is a truncated quotient and the last interval may be
// partial.
void fixedStepBothFixed(ALimits &lim, double range)
{
    if (lim.majorStep == 0) {
        lim.majorStep = range / 10;
        lim.majorIntervals = 10;
        return;
    }
    const double q = range / lim.majorStep;
    lim.majorIntervals = truncShort(q);
    if (q > 2000 || !std::isfinite(q)) {
        lim.majorStep = range / 2000;
        lim.majorIntervals = 2000;
    }
}

} // namespace

namespace AxisScaling
{

double finiteOrLargest(double v)
{
    return std::isfinite(v) ? v : LargestValue;
}

// The difference is weighed against the smaller magnitude, so zero is never near a non-zero value.
bool nearlyEqual(double a, double b)
{
    return std::min(std::fabs(a), std::fabs(b)) >= 1e12 * std::fabs(a - b);
}

qint64 truncSaturated(double v)
{
    // The largest double below 2^63. Casting a double outside the integer's range is undefined in
    // C++, so both limits are tested before the cast.
    constexpr double top = 9.2233720368547748e18;
    if (std::isnan(v) || v >= top)
        return std::numeric_limits<qint64>::max();
    if (v <= -top)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

short truncShort(double v)
{
    return short(std::clamp<qint64>(truncSaturated(v), std::numeric_limits<short>::min(),
                                    std::numeric_limits<short>::max()));
}

int truncInt(double v)
{
    return int(std::clamp<qint64>(truncSaturated(v), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace AxisScaling

double rule125(double x)
{
    return niceNumber(x, false);
}

double rule12458(double x)
{
    return niceNumber(x, true);
}

void ndec(double &min, double &max, short &count)
{
    decades(min, max, count, 10.0, 0.1);
}

void lndec(double &min, double &max, short &count)
{
    decades(min, max, count, std::exp(1.0), 0.36787944117144233);
}

void l2ndec(double &min, double &max, short &count)
{
    decades(min, max, count, 2.0, 0.5);
}

// Picks how many parts a major interval splits into, accepting exact divisions by a 1-2-5 step.
// Step 5 with 5 majors accepts 1, then 5, and ends at 5; with 10 majors 5 is too many and the
// lower limit of 2 applies. A zero step leaves minorCount as it was.
void MinorTics(double step, short majorCount, short &minorCount)
{
    if (step == 0)
        return;
    step = finiteOrLargest(step);
    qint64 best = 4;
    for (int k = 2; k < SearchLimit; ++k) {
        const double c = rule125(step / k);
        const double q = step / c;
        const qint64 n = truncSaturated(q + 1e-5);
        minorCount = truncShort(double(n));
        if (n <= 10 && q - double(n) < 1e-5) {
            // The more majors there are, the fewer parts are allowed. A later match replaces an
            // earlier one.
            if ((majorCount >= 9 && n < 5) || (majorCount >= 4 && majorCount <= 8 && n < 7) ||
                (majorCount < 4 && n > 3))
                best = n;
        }
        if (n >= 11)
            break;
    }
    minorCount = short(std::max<qint64>(best, 2));
}

// Changes the count just when the step is zero or the quotient passes 2000 or is not finite;
// otherwise the caller's count stands, even if it disagrees with the step.
void SanityCheckLim(ALimits &lim)
{
    lim.min = finiteOrLargest(lim.min);
    lim.max = finiteOrLargest(lim.max);
    lim.majorStep = finiteOrLargest(lim.majorStep);
    const double span = finiteOrLargest(lim.max - lim.min);
    if (lim.majorStep == 0) {
        lim.majorStep = span / 10;
        lim.majorIntervals = 10;
        return;
    }
    const double q = span / lim.majorStep;
    if (q > 2000 || !std::isfinite(q)) {
        lim.majorStep = span / 2000;
        lim.majorIntervals = 2000;
    }
}

short AdjustAxis(ALimits &lim, short options, short method, bool autoAnchor)
{
    const short opts = short(options | lim.options);
    lim.min = finiteOrLargest(lim.min);
    lim.max = finiteOrLargest(lim.max);
    // Done before the checks, so the anchor is reset even when the call fails.
    if (autoAnchor)
        lim.anchor = 0;
    if (lim.min > lim.max) {
        ShowErrorMessage(ErrorStrings::Err98);
        return 1;
    }
    double lo = lim.min, hi = lim.max;
    // Equal bounds are spread apart even if both are fixed: 50 becomes 50 to 55, -50 becomes -55
    // to -50, and 0 becomes -0.001 to 0.001.
    if (nearlyEqual(lo, hi)) {
        if (lo == 0) {
            lo = -0.001;
            hi = hi + 0.001;
        } else if (lo < 0) {
            lo = 1.1 * lo;
        } else {
            hi = 1.1 * hi;
        }
        lo = finiteOrLargest(lo);
        hi = finiteOrLargest(hi);
    }
    double range = hi - lo;
    for (const double factor : {1.00001, 1.0000000001}) {
        if (range != 0)
            break;
        if (lo < 0)
            lo = finiteOrLargest(lo * factor);
        else
            hi = finiteOrLargest(hi * factor);
        range = hi - lo;
    }
    // Widening at the top of the double range can leave no range or a negative one.
    if (!(range > 0) || !std::isfinite(range))
        return 1;

    const Rounding r{lo, hi, opts};
    if (r.minFixed() && r.maxFixed()) {
        if (method == ATics::FixedCount) {
            lim.majorStep = range / std::max<short>(1, lim.majorIntervals);
        } else if (method == ATics::FixedStep) {
            fixedStepBothFixed(lim, range);
        } else {
            // For range 24 the 1-2-5 steps reach a ratio of 1.2 at best, while the 1-2-4-5-8 steps
            // fit 4 six times with ratio 1. The second set is tried unless the first fits exactly
            // with more than two intervals, and must be strictly better to win.
            StepSearch a{range / 4, 4, Unset};
            if (!searchFixedSpan(range, a, rule125, lim.majorIntervals))
                return 1;
            StepSearch chosen = a;
            if (!(a.ratio == 1.0 && a.count > 2)) {
                StepSearch b = a;
                if (!searchFixedSpan(range, b, rule12458, lim.majorIntervals))
                    return 1;
                if (b.ratio < a.ratio)
                    chosen = b;
            }
            lim.majorStep = chosen.step;
            lim.majorIntervals = truncShort(double(chosen.count));
        }
    } else if (method == ATics::FixedStep) {
        double s = lim.majorStep;
        if (s == 0) {
            s = range / 10;
            lim.majorStep = s;
        }
        lo = r.roundedMin(s);
        // Counted from lo rather than from zero, so whole steps separate the bounds even when a
        // fixed minimum is off the grid: minimum 3, maximum 20 and step 5 give 23.
        hi = r.maxFixed() ? r.hi : std::floor((r.hi - lo) / s + 1.00001) * s + lo;
        qint64 n = std::abs(truncSaturated((hi - lo) / s + 1e-5));
        if (n > 2000) {
            s = (hi - lo) / 2000;
            n = 2000;
        }
        lim.majorStep = s;
        lim.majorIntervals = truncShort(double(n));
    } else if (method == ATics::FixedCount) {
        const short n = std::max<short>(1, lim.majorIntervals);
        double bestRatio = Unset, bestStep = 0, bestLo = lo, bestHi = hi;
        // Starts at a tenth of the expected step and climbs through nine candidates, keeping the
        // tightest that covers the data. For 3 to 47 in 5 intervals, steps 1, 2 and 5 end at 7, 12
        // and 25 and fall short; step 10 gives 0 to 50 and wins.
        double s = rule125(range / n) / 10;
        for (int i = 0; i < 9; ++i) {
            double used = s, cLo, cHi, ratio;
            bool qualifies;
            if (!r.maxFixed()) {
                cLo = r.roundedMin(s);
                cHi = cLo + n * s;
                qualifies = cHi >= r.hi;
                ratio = (cHi - cLo) / range;
            } else {
                cLo = r.hi - n * s;
                if (r.lo >= 0 && (opts & ALimits::KeepNonNegative) && cLo < 0) {
                    cLo = 0;
                    used = r.hi / n; // the span from 0, so bounds, step and count agree
                }
                if (r.lo > 0 && (opts & ALimits::KeepPositive) && cLo <= 0) {
                    cLo = r.lo;
                    used = range / n;
                }
                cHi = r.hi;
                qualifies = cLo <= r.lo;
                ratio = (r.hi - cLo) / range;
            }
            if (qualifies && ratio <= bestRatio) {
                bestRatio = ratio;
                bestStep = used;
                bestLo = cLo;
                bestHi = cHi;
            }
            // The factor 1.1 pushes past the current nice value; rule125 of a nice step would
            // return the same step.
            s = rule125(1.1 * used);
        }
        if (!nearlyEqual(bestRatio, Unset)) {
            lim.majorStep = bestStep;
            lo = bestLo;
            hi = bestHi;
        } else {
            s = rule125(range / n);
            if (r.maxFixed()) {
                lo = r.keepSign(r.hi - std::floor((r.hi - r.lo) / s + 1.00001) * s);
                hi = r.hi;
            } else {
                lo = r.roundedMin(s);
                hi = std::floor((r.hi - lo) / s + 1.00001) * s + lo;
            }
            lim.majorStep = s;
        }
        lim.majorIntervals = n;
    } else {
        double bestRatio = Unset, bestStep = 1.0, bestLo = lim.min, bestHi = lim.max;
        short bestCount = 1;
        // For 3 to 47, steps 50 and 10 both give 0 to 50; the tie goes to 10 with 5 intervals, and
        // step 5 with 10 intervals ends the search. majorIntervals is scratch space until the loop
        // is over.
        for (int k = 2; k < SearchLimit; ++k) {
            const double s = rule125(range / k);
            if (s == 0)
                return 1;
            const double cLo = r.roundedMin(s);
            const double cHi = r.roundedMax(s);
            const qint64 n = truncSaturated((cHi - cLo) / s + 1e-5);
            lim.majorIntervals = truncShort(double(n));
            const double ratio = (cHi - cLo) / range;
            if (ratio <= bestRatio && n <= 8) {
                bestRatio = ratio;
                bestStep = s;
                bestCount = short(n);
                bestLo = cLo;
                bestHi = cHi;
            }
            if (n >= 9)
                break;
        }
        lim.majorStep = bestStep;
        lim.majorIntervals = bestCount;
        lo = bestLo;
        hi = bestHi;
    }
    lim.min = lo;
    lim.max = hi;
    SanityCheckLim(lim);
    return 0;
}

// Unless both bounds are fixed, each free one first moves a whole category outward, so 1 to 12
// becomes 0 to 13, and the step is fitted to that span.
short AdjustAxisCat(ALimits &lim, short options, short method, bool autoAnchor)
{
    if (autoAnchor)
        lim.anchor = 0;
    if (lim.min > lim.max) {
        ShowErrorMessage(ErrorStrings::Err98);
        return 1;
    }
    if (nearlyEqual(lim.min, lim.max)) {
        if (lim.min == 0) {
            ShowErrorMessage(ErrorStrings::Err99);
            return 1;
        }
        // max is set first because it needs the old min; 4 becomes 3 to 5.
        lim.max = lim.min + 1;
        lim.min = lim.min - 1;
    }
    const short opts = short((options & 0xFF) | lim.options);
    const bool minFixed = opts & ALimits::FixedMin, maxFixed = opts & ALimits::FixedMax;
    const auto capped = [&lim](double span) {
        const double q = span / lim.majorStep;
        lim.majorIntervals = truncShort(q);
        if (q > 2000 || !std::isfinite(q)) {
            lim.majorStep = span / 2000;
            lim.majorIntervals = 2000;
        }
    };
    // Largest divisor from 20 down to last, or 0 if there is none: 24 gives 12, 23 gives 0.
    const auto firstDivisor = [](qint64 span, int last) -> qint64 {
        for (int i = 20; i >= last; --i)
            if (span % i == 0)
                return i;
        return 0;
    };
    double low, high;
    if (minFixed && maxFixed) {
        low = lim.min;
        high = lim.max;
        const double span = high - low;
        if (method == ATics::FixedStep) {
            if (lim.majorStep == 0) {
                lim.majorStep = 1;
                lim.majorIntervals = truncShort(span);
            } else {
                capped(span);
            }
        } else if (method == ATics::FixedCount) {
            lim.majorStep = span / std::max<short>(1, lim.majorIntervals);
        } else {
            // Prefers intervals of whole categories: a span of 30 gives 15 intervals of 2, and 23,
            // with no divisor here, gets 23 of 1.
            const qint64 h = truncSaturated(span);
            qint64 count = firstDivisor(h, 4);
            if (count == 0)
                count = h;
            lim.majorIntervals = truncShort(double(count));
            lim.majorStep = span / double(count);
        }
    } else {
        const auto whole = [](double v) { return double(truncShort(v)); };
        low = whole(minFixed ? std::trunc(lim.min) : std::trunc(lim.min) - 1);
        high = whole(maxFixed ? std::trunc(lim.max) : std::trunc(lim.max) + 1);
        if (method == ATics::FixedStep) {
            if (lim.majorStep == 0)
                lim.majorStep = 1;
            const double step = lim.majorStep;
            // The distance is measured to lim.min or lim.max, not to the padded bound, so padding
            // is not added twice: 1 to 12 with step 1 ends at 13, not 14.
            if (maxFixed)
                low = whole(high - std::floor((high - lim.min) / step + 1.00001) * step);
            else
                high = whole(std::floor((lim.max - low) / step + 1.00001) * step + low);
            capped(high - low);
        } else if (method == ATics::FixedCount) {
            const short n = std::max<short>(1, lim.majorIntervals);
            const double span = high - low;
            if (span >= n) {
                const double padded = n * std::ceil(span / n);
                if (maxFixed)
                    low = whole(high - padded);
                else
                    high = whole(low + padded);
            } else {
                // Steps below one category: the candidates of the linear
                // fixed-count search, on whole-number bounds.
                double bestRatio = Unset, bestLow = low, bestHigh = high;
                double s = rule125(span / n) / 10;
                for (int i = 0; i < 9; ++i) {
                    if (maxFixed) {
                        const double cLow = whole(high - n * s);
                        const double ratio = (high - cLow) / span;
                        if (cLow <= lim.min && ratio <= bestRatio) {
                            bestRatio = ratio;
                            bestLow = cLow;
                        }
                    } else {
                        // Coverage is tested against the data, not the padded bound: data 1 to 2
                        // in 10 intervals pads to 0 to 3, yet step 0.2 ends at 2 and wins.
                        const double cHigh = whole(low + n * s);
                        const double ratio = (cHigh - low) / span;
                        if (cHigh >= lim.max && ratio <= bestRatio) {
                            bestRatio = ratio;
                            bestHigh = cHigh;
                        }
                    }
                    s = rule125(1.1 * s);
                }
                if (!nearlyEqual(bestRatio, Unset)) {
                    low = bestLow;
                    high = bestHigh;
                } else {
                    const double step = rule125(span / n);
                    if (maxFixed)
                        low = whole(high - std::floor((high - lim.min) / step + 1.00001) * step);
                    else
                        high = whole(std::floor((lim.max - low) / step + 1.00001) * step + low);
                }
            }
            lim.majorStep = (high - low) / n;
            lim.majorIntervals = n;
        } else {
            const qint64 span = truncSaturated(high - low);
            qint64 count = firstDivisor(span, 5);
            // A span without a divisor is stretched: 23 becomes 24 with 12 intervals, the smallest
            // growth among 10 to 20 intervals. Spans of 5 to 20 never need this, since they divide
            // by themselves.
            if (count == 0 && span > 4) {
                double bestBound = maxFixed ? -Unset : Unset;
                for (int i = 10; i <= 20; ++i) {
                    const double padded = i * std::ceil(double(span) / i);
                    const double bound = maxFixed ? high - padded : low + padded;
                    if (maxFixed ? bound >= bestBound : bound <= bestBound) {
                        bestBound = bound;
                        count = i;
                    }
                }
                if (maxFixed)
                    low = whole(bestBound);
                else
                    high = whole(bestBound);
            } else if (count == 0) {
                count = span % 4 == 0 ? 4 : span;
            }
            lim.majorIntervals = truncShort(double(count));
            lim.majorStep = (high - low) / double(std::max<qint64>(1, count));
        }
    }
    lim.min = low;
    lim.max = high;
    SanityCheckLim(lim);
    return 0;
}
