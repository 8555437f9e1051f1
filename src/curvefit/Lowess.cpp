#include "curvefit/Lowess.h"

#include "core/AbortCheck.h"
#include "curvefit/LeastSquares.h"
#include "data/columns/WeightInfo.h"
#include "formula/numerics/NumericDefs.h"

#include <algorithm>
#include <cmath>

namespace
{

enum { MostIterations = 10, AbortInterval = 500 };

double cube(double v)
{
    return v * v * v;
}

bool pairsUsable(const QVector<DataPair> &pairs, int n)
{
    for (int i = 0; i < n; ++i) {
        const DataPair &p = pairs.at(i);
        if (!isDefinedNumber(p.x) || !isDefinedNumber(p.y))
            return false;
        if (i > 0 && p.x < pairs.at(i - 1).x)
            return false;
    }
    return true;
}

// Six times the median absolute residual, by selection of the middle values.
double sixMedians(QVector<double> &work, const QVector<double> &residuals, int n)
{
    for (int i = 0; i < n; ++i)
        work[i] = std::fabs(residuals.at(i));
    const int m1 = n / 2;
    const int m2 = n - m1 - 1;
    std::nth_element(work.begin(), work.begin() + m1, work.begin() + n);
    const double upper = work.at(m1);
    std::nth_element(work.begin(), work.begin() + m2, work.begin() + m1);
    const double lower = m2 == m1 ? upper : work.at(m2);
    return 3 * (upper + lower);
}

} // namespace

bool lowest(const QVector<DataPair> &pairs, int n, double xs, double *ys, int nleft, int nright,
            QVector<double> &weights, bool useRobustness, const QVector<double> &robustnessWeights, bool &ok,
            AbortCheck &abortCheck)
{
    ok = false;
    if (ys == nullptr || n < 1 || n > pairs.size() || weights.size() < n || nleft < 0 || nright < nleft ||
        nright >= n || (useRobustness && robustnessWeights.size() < n))
        return false;
    const DataPair *p = pairs.constData();
    double *w = weights.data();
    const double range = p[n - 1].x - p[0].x;
    const double h = std::max(xs - p[nleft].x, p[nright].x - xs);
    const double h9 = 0.999 * h;
    const double h1 = 0.001 * h;

    double a = 0;
    int j = nleft;
    for (; j < n; ++j) {
        w[j] = 0;
        const double r = std::fabs(p[j].x - xs);
        if (r <= h9) {
            w[j] = r <= h1 ? 1.0 : cube(1 - cube(r / h));
            if (useRobustness)
                w[j] *= robustnessWeights.at(j);
            a += w[j];
        } else if (p[j].x > xs) {
            break;
        }
    }
    const int nrt = j - 1;
    if (abortCheck.checkForAbort(false))
        return true;
    if (!(a > 0))
        return false;

    ok = true;
    for (j = nleft; j <= nrt; ++j)
        w[j] /= a;
    if (h > 0) {
        double mean = 0;
        for (j = nleft; j <= nrt; ++j)
            mean += w[j] * p[j].x;
        double b = xs - mean;
        double c = 0;
        for (j = nleft; j <= nrt; ++j)
            c += w[j] * (p[j].x - mean) * (p[j].x - mean);
        if (abortCheck.checkForAbort(false))
            return true;
        // A local line where the neighbourhood spreads enough, else a local mean.
        if (std::sqrt(c) > 0.001 * range) {
            b /= c;
            for (j = nleft; j <= nrt; ++j)
                w[j] *= b * (p[j].x - mean) + 1;
        }
    }
    double sum = 0;
    for (j = nleft; j <= nrt; ++j)
        sum += w[j] * p[j].y;
    *ys = sum;
    return abortCheck.checkForAbort(false);
}

bool lowess(const QVector<DataPair> &pairs, int n, QVector<double> &ys, QVector<double> &residuals,
            const WeightInfo &params)
{
    if (n < 2 || n > pairs.size() || ys.size() < n || residuals.size() < n || !pairsUsable(pairs, n))
        return true;
    const DataPair *p = pairs.constData();

    const double fraction = std::isnan(params.smoothFraction) ? 1.0 : std::min(params.smoothFraction, 1.0);
    const int ns = static_cast<int>(std::max(std::min(double(n), fraction * n), 2.0));
    const double share = std::isnan(params.smoothDelta) ? 0.0 : std::clamp(params.smoothDelta, 0.0, 1.0);
    const double delta = share * definedOrMarker(p[n - 1].x - p[0].x);
    const int iterations = std::clamp<int>(params.smoothIterations, 0, MostIterations);

    AbortCheck abortCheck(AbortInterval);
    abortCheck.start();
    QVector<double> robustness(n, 1.0);
    double *fitted = ys.data();
    for (int pass = 0; pass <= iterations; ++pass) {
        // Every pass starts at the left end with the first neighbourhood.
        int nleft = 0;
        int nright = ns - 1;
        int last = -1;
        int i = 0;
        for (;;) {
            while (nright < n - 1 && p[i].x - p[nleft].x > p[nright + 1].x - p[i].x) {
                ++nleft;
                ++nright;
            }
            bool ok = false;
            if (lowest(pairs, n, p[i].x, fitted + i, nleft, nright, residuals, pass > 0, robustness, ok,
                       abortCheck))
                return true;
            if (!ok)
                fitted[i] = p[i].y;
            if (last < i - 1) {
                const double span = p[i].x - p[last].x;
                for (int j = last + 1; j < i; ++j) {
                    const double alpha = (p[j].x - p[last].x) / span;
                    fitted[j] = alpha * fitted[i] + (1 - alpha) * fitted[last];
                }
            }
            last = i;
            const double cut = p[last].x + delta;
            for (i = last + 1; i < n; ++i) {
                if (p[i].x > cut)
                    break;
                if (p[i].x == p[last].x) {
                    fitted[i] = fitted[last];
                    last = i;
                }
            }
            i = std::max(last + 1, i - 1);
            if (last >= n - 1)
                break;
        }
        for (int k = 0; k < n; ++k)
            residuals[k] = p[k].y - fitted[k];
        if (pass == iterations)
            break;

        // Robustness weights from the residuals, bisquare in six medians. No
        // early stop when they vanish: points then weigh 1 or 0.
        const double cmad = sixMedians(robustness, residuals, n);
        const double c9 = 0.999 * cmad;
        const double c1 = 0.001 * cmad;
        for (int k = 0; k < n; ++k) {
            const double r = std::fabs(residuals.at(k));
            if (r <= c1)
                robustness[k] = 1;
            else if (r > c9)
                robustness[k] = 0;
            else
                robustness[k] = (1 - (r / cmad) * (r / cmad)) * (1 - (r / cmad) * (r / cmad));
        }
    }
    for (int k = 0; k < n; ++k) {
        fitted[k] = definedOrMarker(fitted[k]);
        residuals[k] = definedOrMarker(residuals.at(k));
    }
    return false;
}
