#include "curvefit/SplineFit.h"

#include <algorithm>
#include <cmath>

namespace
{

// The interval lo .. lo + 1 of the table that holds x (or is nearest to it).
int findInterval(const QVector<double> &xs, double x)
{
    const int n = xs.size();
    if (x < xs.at(0) || n < 3)
        return 0;
    if (x > xs.at(n - 1))
        return n - 2;
    int low = 0;
    int high = n - 2;
    int middle = n / 2;
    for (;;) {
        if (xs.at(middle) > x)
            high = middle;
        else if (x < xs.at(middle + 1))
            return middle;
        else
            low = middle;
        if (high - low <= 1)
            return x >= xs.at(high) ? high : low;
        middle = low + (high - low) / 2;
    }
}

} // namespace

bool interpolateFitValue(const QVector<double> &xs, const QVector<double> &ys, double x, double &y)
{
    const int n = xs.size();
    if (n == 0 || ys.size() != n)
        return true;
    // One point has no interval to follow: the curve is that point's level.
    if (n == 1) {
        y = ys.at(0);
        return false;
    }
    const int lo = findInterval(xs, x);
    const double offset = x - xs.at(lo);
    if (std::min(std::fabs(x), std::fabs(xs.at(lo))) >= 1e12 * std::fabs(offset))
        y = ys.at(lo);
    else
        y = ys.at(lo) + offset * (ys.at(lo + 1) - ys.at(lo)) / (xs.at(lo + 1) - xs.at(lo));
    return false;
}
