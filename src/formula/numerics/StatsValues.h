#pragma once

#include <cmath>

// The program-wide stand-in for a statistical value that cannot be computed
// or is not finite.
namespace MPStats {

constexpr double NotAvailable = 1.79e308;

inline double finiteOrMarker(double value)
{
    return std::isfinite(value) ? value : NotAvailable;
}

// An infinite value keeps its sign as +/- the marker.
inline double signedFiniteOrMarker(double value)
{
    if (std::isnan(value))
        return NotAvailable;
    if (std::isinf(value))
        return value > 0 ? NotAvailable : -NotAvailable;
    return value;
}

// A probability as it may be shown: rounding never leaves 0..1.
inline double clampProbability(double p)
{
    return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p);
}

// Less-than that stays a strict weak order with NaN: NaN after every number.
inline bool valueLess(double a, double b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

} // namespace MPStats
