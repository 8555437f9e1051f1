/*
 * Smooths points by robust local regression: around chosen x values a line is fitted to weighted
 * neighbours and read off there. Both lowess entries wrap their data in PairPoints or ArrayPoints
 * and hand it to the smooth template. smooth checks the points, slides a window of neighbours from
 * left to right, lets localFit work at chosen points, interpolates the skipped ones and turns the
 * residuals into weights for the next pass. The residuals array is scratch space for localFit
 * during a pass and holds the residuals after it.
 */
#include "curvefit/Lowess.h"

#include "core/AbortCheck.h"
#include "curvefit/LeastSquares.h"
#include "data/columns/WeightInfo.h"
#include "formula/numerics/NumericDefs.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

enum { MostIterations = 10 };

double cube(double v)
{
    return v * v * v;
}

// The two layouts the routine reads: pairs, or an x and a y array.
struct PairPoints {
    const DataPair *p;
    double x(int i) const { return p[i].x; }
    double y(int i) const { return p[i].y; }
};

struct ArrayPoints {
    const double *xs;
    const double *ys;
    double x(int i) const { return xs[i]; }
    double y(int i) const { return ys[i]; }
};

// Equal x values pass, a descending one does not. The window in smooth moves just to the right and
// localFit stops at the first point too far right, and both rely on this order.
template <typename Points>
bool pointsUsable(const Points &p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (!isDefinedNumber(p.x(i)) || !isDefinedNumber(p.y(i)))
            return false;
        if (i > 0 && p.x(i) < p.x(i - 1))
            return false;
    }
    return true;
}

// Six times the median absolute residual, by selection of the middle values.
double sixMedians(double *work, const double *residuals, int n)
{
    for (int i = 0; i < n; ++i)
        work[i] = std::fabs(residuals[i]);
    // The two middle ranks: n = 6 gives 3 and 2, n = 5 gives 2 and 2. Three times their sum is six
    // times their mean.
    const int m1 = n / 2;
    const int m2 = n - m1 - 1;
    std::nth_element(work, work + m1, work + n);
    const double upper = work[m1];
    // The first selection left nothing larger before m1, so the lower middle is sought in that
    // front part. For odd n, m2 equals m1 and the call does nothing.
    std::nth_element(work, work + m2, work + m1);
    const double lower = m2 == m1 ? upper : work[m2];
    return 3 * (upper + lower);
}

// The result tells of a cancel; ok tells whether *ys was set. Needs xs between the x of nleft and
// nright, and room for n weights, as ties can carry the scan past nright.
template <typename Points>
bool localFit(const Points &p, int n, double xs, double *ys, int nleft, int nright, double *w, const double *rw,
              bool &ok, AbortCheck &abortCheck)
{
    ok = false;
    if (abortCheck.checkForAbort(false))
        return true;
    const double range = p.x(n - 1) - p.x(0);
    const double h = std::max(xs - p.x(nleft), p.x(nright) - xs);
    const double h9 = 0.999 * h;
    const double h1 = 0.001 * h;

    double a = 0;
    int j = nleft;
    for (; j < n; ++j) {
        w[j] = 0;
        const double r = std::fabs(p.x(j) - xs);
        if (r <= h9) {
            // Tricube weight: at half the reach, r / h = 0.5, it is (1 - 0.125) cubed, about 0.67.
            // With h = 0 the points at xs take the 1.0 branch, so nothing is divided by zero.
            w[j] = r <= h1 ? 1.0 : cube(1 - cube(r / h));
            if (rw != nullptr)
                w[j] *= rw[j];
            a += w[j];
        } else if (p.x(j) > xs) {
            break;
        }
    }
    const int nrt = j - 1;
    if (!(a > 0))
        return false;

    ok = true;
    for (j = nleft; j <= nrt; ++j)
        w[j] /= a;
    if (h > 0) {
        double mean = 0;
        for (j = nleft; j <= nrt; ++j)
            mean += w[j] * p.x(j);
        double b = xs - mean;
        double c = 0;
        for (j = nleft; j <= nrt; ++j)
            c += w[j] * (p.x(j) - mean) * (p.x(j) - mean);
        // A local line where the neighbourhood spreads enough, else a local mean.
        if (std::sqrt(c) > 0.001 * range) {
            // Tilts the weights so that they still sum to 1 but average x to xs; the weighted sum
            // of y is then the line's value there. Points at 0 and 2 with weights 0.5 and xs = 0.5
            // get 0.75 and 0.25.
            b /= c;
            for (j = nleft; j <= nrt; ++j)
                w[j] *= b * (p.x(j) - mean) + 1;
        }
    }
    double sum = 0;
    for (j = nleft; j <= nrt; ++j)
        sum += w[j] * p.y(j);
    *ys = sum;
    return false;
}

template <typename Points>
bool smooth(const Points &p, int n, double *fitted, double *residuals, const WeightInfo &params)
{
    if (n < 2 || !pointsUsable(p, n))
        return true;
    const double fraction = std::isnan(params.smoothFraction) ? 1.0 : std::min(params.smoothFraction, 1.0);
    // Neighbours per window, cut to a whole number: 50 points at 0.25 give 12. At least 2, since a
    // line needs two points.
    const int ns = static_cast<int>(std::max(std::min(double(n), fraction * n), 2.0));
    const double share = std::isnan(params.smoothDelta) ? 0.0 : std::clamp(params.smoothDelta, 0.0, 1.0);
    const double delta = share * definedOrMarker(p.x(n - 1) - p.x(0));
    const int iterations = std::clamp<int>(params.smoothIterations, 0, MostIterations);

    // The run interval: Escape ends even a fit of a million points at once.
    AbortCheck abortCheck(AbortCheck::RunInterval);
    abortCheck.start();
    // The first pass weighs every point alike and needs no robustness weights.
    std::unique_ptr<double[]> robustness(iterations > 0 ? new double[n] : nullptr);
    for (int pass = 0; pass <= iterations; ++pass) {
        const double *rw = pass > 0 ? robustness.get() : nullptr;
        // Every pass starts at the left end with the first neighbourhood.
        int nleft = 0;
        int nright = ns - 1;
        int last = -1;
        int i = 0;
        for (;;) {
            // Slides the window while the next point on the right is nearer than the leftmost one,
            // which keeps the ns nearest points in it.
            while (nright < n - 1 && p.x(i) - p.x(nleft) > p.x(nright + 1) - p.x(i)) {
                ++nleft;
                ++nright;
            }
            bool ok = false;
            if (localFit(p, n, p.x(i), fitted + i, nleft, nright, residuals, rw, ok, abortCheck))
                return true;
            if (!ok)
                fitted[i] = p.y(i);
            if (last < i - 1) {
                // Not zero: ties with the last fitted point have moved last along, so a skipped
                // point lies at a greater x.
                const double span = p.x(i) - p.x(last);
                for (int j = last + 1; j < i; ++j) {
                    const double alpha = (p.x(j) - p.x(last)) / span;
                    fitted[j] = alpha * fitted[i] + (1 - alpha) * fitted[last];
                }
            }
            last = i;
            const double cut = p.x(last) + delta;
            for (i = last + 1; i < n; ++i) {
                if (p.x(i) > cut)
                    break;
                if (p.x(i) == p.x(last)) {
                    fitted[i] = fitted[last];
                    last = i;
                }
            }
            // Goes to the farthest point within delta, or at least one on. With x = 0, 1, 2, 3 and
            // delta 2.5 the scan stops at 3, so 2 is fitted next and 1 interpolated.
            i = std::max(last + 1, i - 1);
            if (last >= n - 1)
                break;
        }
        for (int k = 0; k < n; ++k)
            residuals[k] = p.y(k) - fitted[k];
        if (pass == iterations)
            break;

        // Robustness weights from the residuals, bisquare in six medians. No
        // early stop when they vanish: points then weigh 1 or 0.
        double *weights = robustness.get();
        // The weights array is the work space of the median first and is then overwritten with the
        // weights.
        const double cmad = sixMedians(weights, residuals, n);
        const double c9 = 0.999 * cmad;
        const double c1 = 0.001 * cmad;
        for (int k = 0; k < n; ++k) {
            const double r = std::fabs(residuals[k]);
            if (r <= c1)
                weights[k] = 1;
            else if (r > c9)
                weights[k] = 0;
            else
                weights[k] = (1 - (r / cmad) * (r / cmad)) * (1 - (r / cmad) * (r / cmad));
        }
    }
    for (int k = 0; k < n; ++k) {
        fitted[k] = definedOrMarker(fitted[k]);
        residuals[k] = definedOrMarker(residuals[k]);
    }
    return false;
}

} // namespace

// Bad arguments return false, as a finished fit does, so a caller must look at ok before using
// *ys.
bool lowest(const double *x, const double *y, int n, double xs, double *ys, int nleft, int nright, double *weights,
            const double *robustnessWeights, bool &ok, AbortCheck &abortCheck)
{
    ok = false;
    if (x == nullptr || y == nullptr || ys == nullptr || weights == nullptr || n < 1 || nleft < 0 ||
        nright < nleft || nright >= n)
        return false;
    return localFit(ArrayPoints{x, y}, n, xs, ys, nleft, nright, weights, robustnessWeights, ok, abortCheck);
}

bool lowess(const QVector<DataPair> &pairs, int n, QVector<double> &ys, QVector<double> &residuals,
            const WeightInfo &params)
{
    if (n < 2 || n > pairs.size() || ys.size() < n || residuals.size() < n)
        return true;
    return smooth(PairPoints{pairs.constData()}, n, ys.data(), residuals.data(), params);
}

bool lowess(const double *x, const double *y, int n, double *ys, double *residuals, const WeightInfo &params)
{
    if (x == nullptr || y == nullptr || ys == nullptr || residuals == nullptr)
        return true;
    return smooth(ArrayPoints{x, y}, n, ys, residuals, params);
}
