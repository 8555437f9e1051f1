/*
 * Smooths y over ascending x by fitting a weighted line around selected points and interpolating
 * between them. referenceLowess slides a window of nearest points along x and calls
 * referenceLowest for the fitted value at one position. After a pass the residuals yield
 * robustness weights that reduce the pull of outliers in the next. The res array doubles as the
 * weight workspace during a pass, so the residuals are written only once the pass is over. x must
 * be sorted and hold at least two points.
 */
#pragma once

// The reference LOWESS of the benchmarks: the routine on plain arrays.

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchReference
{

// Cleveland's routine on plain arrays, without a cancellation poll.
inline bool referenceLowest(const std::vector<double> &x, const std::vector<double> &y, double xs, double &ys, int nleft,
                     int nright, std::vector<double> &w, bool userw, const std::vector<double> &rw)
{
    const int n = int(x.size());
    const double range = x[n - 1] - x[0];
    // h is the distance to the farther window edge. Beyond h9 the weight is zero, within h1 it is
    // one.
    const double h = std::max(xs - x[nleft], x[nright] - xs), h9 = 0.999 * h, h1 = 0.001 * h;
    double a = 0;
    int j = nleft;
    // Runs past nright on purpose, to take in points tied with the window edge.
    for (; j < n; ++j) {
        w[j] = 0;
        const double r = std::fabs(x[j] - xs);
        if (r <= h9) {
            // Tricube weight: at half the distance, q = 0.5 gives 0.875 cubed, about 0.67.
            const double q = r / h, t = 1 - q * q * q;
            w[j] = r <= h1 ? 1 : t * t * t;
            if (userw)
                w[j] *= rw[j];
            a += w[j];
        } else if (x[j] > xs) {
            break;
        }
    }
    const int nrt = j - 1;
    if (a <= 0)
        return false;
    for (j = nleft; j <= nrt; ++j)
        w[j] /= a;
    if (h > 0) {
        a = 0;
        for (j = nleft; j <= nrt; ++j)
            a += w[j] * x[j];
        double b = xs - a, c = 0;
        for (j = nleft; j <= nrt; ++j)
            c += w[j] * (x[j] - a) * (x[j] - a);
        // The weights are tilted to give a line's value only if the points spread enough;
        // otherwise the weighted mean stands, avoiding a division by a tiny c.
        if (std::sqrt(c) > 0.001 * range) {
            b /= c;
            for (j = nleft; j <= nrt; ++j)
                w[j] *= b * (x[j] - a) + 1;
        }
    }
    ys = 0;
    for (j = nleft; j <= nrt; ++j)
        ys += w[j] * y[j];
    return true;
}

inline void referenceLowess(const std::vector<double> &x, const std::vector<double> &y, double f, int nsteps,
                     double delta, std::vector<double> &ys)
{
    const int n = int(x.size());
    const int ns = int(std::max(std::min(double(n), f * n), 2.0));
    std::vector<double> res(n), rw(n, 1.0), work(n);
    for (int iter = 0; iter <= nsteps; ++iter) {
        int nleft = 0, nright = ns - 1, last = -1, i = 0;
        for (;;) {
            // Shift right while the left edge is farther from x[i] than the next point on the
            // right.
            while (nright < n - 1 && x[i] - x[nleft] > x[nright + 1] - x[i]) {
                ++nleft;
                ++nright;
            }
            if (!referenceLowest(x, y, x[i], ys[i], nleft, nright, res, iter > 0, rw))
                ys[i] = y[i];
            // Points skipped since the last fit lie on the straight line between the two fits.
            if (last < i - 1) {
                const double denom = x[i] - x[last];
                for (int j = last + 1; j < i; ++j) {
                    const double alpha = (x[j] - x[last]) / denom;
                    ys[j] = alpha * ys[i] + (1 - alpha) * ys[last];
                }
            }
            last = i;
            const double cut = x[last] + delta;
            for (i = last + 1; i < n; ++i) {
                if (x[i] > cut)
                    break;
                if (x[i] == x[last]) {
                    ys[i] = ys[last];
                    last = i;
                }
            }
            // Step back to the last point within delta, but move on by at least one.
            i = std::max(last + 1, i - 1);
            if (last >= n - 1)
                break;
        }
        for (int k = 0; k < n; ++k)
            res[k] = y[k] - ys[k];
        if (iter == nsteps)
            break;
        for (int k = 0; k < n; ++k)
            work[k] = std::fabs(res[k]);
        const int m1 = n / 2, m2 = n - m1 - 1;
        std::nth_element(work.begin(), work.begin() + m1, work.end());
        const double upper = work[m1];
        // upper is read before this call reorders the lower part. For n = 10 the middle pair is 5
        // and 4; for n = 9 both are 4. cmad is thus six times the median.
        std::nth_element(work.begin(), work.begin() + m2, work.begin() + m1);
        const double cmad = 3 * (upper + work[m2]), c9 = 0.999 * cmad, c1 = 0.001 * cmad;
        for (int k = 0; k < n; ++k) {
            const double r = std::fabs(res[k]);
            rw[k] = r <= c1 ? 1 : r > c9 ? 0 : (1 - (r / cmad) * (r / cmad)) * (1 - (r / cmad) * (r / cmad));
        }
    }
}

} // namespace BenchReference
