/*
 * Combines font metrics and compares escape states. The setters that take font metrics or a whole
 * LabelInfo end in the three that take a number, where a value is either replaced or raised to the
 * larger one. Raising works on each value alone: (10, 3, 1) merged with (8, 4, 0) gives (10, 4,
 * 1), metrics that neither piece had.
 */
#include "richtext/LabelInfo.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

LabelInfo::LabelInfo(const QFontMetricsF &metrics)
    : ascent(metrics.ascent())
    , descent(metrics.descent())
    , leading(metrics.leading())
{
}

LabelInfo::~LabelInfo() = default;

void LabelInfo::setAllValues(const LabelInfo &other, bool keepLarger)
{
    setAscent(other.ascent, keepLarger);
    setDescent(other.descent, keepLarger);
    setLeading(other.leading, keepLarger);
}

void LabelInfo::setAllValues(const QFontMetricsF &metrics, bool keepLarger)
{
    setAllValues(LabelInfo(metrics), keepLarger);
}

void LabelInfo::setAscent(double value, bool keepLarger)
{
    ascent = keepLarger ? std::max(ascent, value) : value;
}

void LabelInfo::setAscent(const QFontMetricsF &metrics, bool keepLarger)
{
    setAscent(metrics.ascent(), keepLarger);
}

void LabelInfo::setDescent(double value, bool keepLarger)
{
    descent = keepLarger ? std::max(descent, value) : value;
}

void LabelInfo::setDescent(const QFontMetricsF &metrics, bool keepLarger)
{
    setDescent(metrics.descent(), keepLarger);
}

void LabelInfo::setLeading(double value, bool keepLarger)
{
    leading = keepLarger ? std::max(leading, value) : value;
}

void LabelInfo::setLeading(const QFontMetricsF &metrics, bool keepLarger)
{
    setLeading(metrics.leading(), keepLarger);
}

LineOptions::~LineOptions() = default;

bool LineOptions::isZero(double value)
{
    return std::fabs(value) <= 1e-12;
}

bool LineOptions::isEqual(double a, double b)
{
    // The smaller magnitude sets the tolerance: 1 and 1 + 5e-13 give 0.5 <= 1, so they are equal.
    // Against 0 only an exact 0 passes, which is why isZero() has an absolute limit.
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}
