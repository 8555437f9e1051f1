#include "curvefit/LeastSquares.h"

#include "formula/numerics/NumericDefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

double definedOrMarker(double v)
{
    return std::isfinite(v) ? v : MPLargeNumber;
}

namespace
{

bool pairDefined(const DataPair &p)
{
    return isDefinedNumber(p.x) && isDefinedNumber(p.y);
}

bool pairsDefined(const QVector<DataPair> &pairs)
{
    for (const DataPair &p : pairs)
        if (!pairDefined(p))
            return false;
    return true;
}

// Sums about the means: Sxx = Σ(x - x̄)², Sxy = Σ(x - x̄)(y - ȳ). The one-pass
// forms lose every digit for data far from zero.
struct CentredSums {
    bool defined = true;
    double meanX = 0;
    double meanY = 0;
    double sxx = 0;
    double sxy = 0;
    double syy = 0; // taken only by linearSums
};

CentredSums centredSums(const QVector<DataPair> &pairs)
{
    CentredSums s;
    const double n = pairs.size();
    double sumX = 0;
    double sumY = 0;
    for (const DataPair &p : pairs) {
        s.defined &= pairDefined(p);
        sumX += p.x;
        sumY += p.y;
    }
    s.meanX = sumX / n;
    s.meanY = sumY / n;
    for (const DataPair &p : pairs) {
        const double dx = p.x - s.meanX;
        s.sxx += dx * dx;
        s.sxy += dx * (p.y - s.meanY);
    }
    return s;
}

// Fewer distinct x than unknowns makes the normal matrix singular in exact
// arithmetic, whatever rounding leaves of it.
bool hasDistinctX(const QVector<DataPair> &pairs, int wanted)
{
    double seen[MaxPolynomialOrder + 1];
    int count = 0;
    for (const DataPair &p : pairs) {
        if (std::find(seen, seen + count, p.x) != seen + count)
            continue;
        seen[count++] = p.x;
        if (count >= wanted)
            return true;
    }
    return false;
}

enum { QrBlock = 256, QrWidth = 12 };

// Four doubles side by side, as the processor adds and multiplies them (as
// two pairs where it has no wider registers).
typedef double Quad __attribute__((vector_size(32)));

// One reflector, for column k, over the groups First .. Q - 1 (those left
// of the column are done with): a bound known when compiling keeps the sums
// in registers.
template <int First, int Q>
inline __attribute__((always_inline)) void reflectColumn(double (*block)[QrWidth], int rows,
                                                         double (*triangle)[QrWidth], int m, int k, double &next)
{
    const double squares = triangle[k][k] * triangle[k][k] + next;
    next = 0.0;
    if (squares == 0.0) {
        for (int r = 0; r < rows; ++r)
            next += block[r][k + 1] * block[r][k + 1];
        return;
    }
    const double norm = std::sqrt(squares);
    const double diagonal = triangle[k][k];
    const double alpha = diagonal > 0 ? -norm : norm;
    const double v0 = diagonal - alpha;
    const double vtv = norm * (norm + std::fabs(diagonal)) * 2.0;
    // Even and odd rows sum apart, so that two additions are under way.
    Quad dots[Q] = {}, odd[Q] = {};
    int r = 0;
    for (; r + 1 < rows; r += 2) {
        const double *w = block[r];
        const double *u = block[r + 1];
        const Quad v = {w[k], w[k], w[k], w[k]};
        const Quad vu = {u[k], u[k], u[k], u[k]};
#pragma GCC unroll 4
        for (int i = First; i < Q; ++i) {
            Quad x, y;
            std::memcpy(&x, w + 4 * i, sizeof x);
            std::memcpy(&y, u + 4 * i, sizeof y);
            dots[i] += v * x;
            odd[i] += vu * y;
        }
    }
    for (; r < rows; ++r) {
        const double *w = block[r];
        const Quad v = {w[k], w[k], w[k], w[k]};
#pragma GCC unroll 4
        for (int i = First; i < Q; ++i) {
            Quad x;
            std::memcpy(&x, w + 4 * i, sizeof x);
            dots[i] += v * x;
        }
    }
    for (int i = First; i < Q; ++i)
        dots[i] += odd[i];
    double f[4 * Q] = {};
    for (int j = k + 1; j <= m; ++j) {
        f[j] = 2.0 * (dots[j / 4][j % 4] + v0 * triangle[k][j]) / vtv;
        triangle[k][j] -= f[j] * v0;
    }
    Quad fs[Q];
    std::memcpy(fs, f, sizeof fs);
    double nextOdd = 0.0;
    for (int q = 0; q < rows; ++q) {
        double *w = block[q];
        const Quad v = {w[k], w[k], w[k], w[k]};
#pragma GCC unroll 4
        for (int i = First; i < Q; ++i) {
            Quad x;
            std::memcpy(&x, w + 4 * i, sizeof x);
            x -= fs[i] * v;
            std::memcpy(w + 4 * i, &x, sizeof x);
        }
        if (q % 2)
            nextOdd += w[k + 1] * w[k + 1];
        else
            next += w[k + 1] * w[k + 1];
    }
    next += nextOdd;
    triangle[k][k] = alpha;
}

// Householder reflections of the block, stacked under the triangle, into
// it; each row is Q groups of four columns (the lanes past y hold zeros and
// stay so). Every reflector's dot products with the later columns, and its
// update of them, run four columns at a time (the factors of columns done
// with are zero, which leaves them as they are). The squares of the next
// column come with the update of this one.
template <int Q>
inline __attribute__((always_inline)) void reduceQuads(double (*block)[QrWidth], int rows,
                                                       double (*triangle)[QrWidth], int m)
{
    double next = 0.0;
    for (int r = 0; r < rows; ++r)
        next += block[r][0] * block[r][0];
    int k = 0;
    for (; k < m && k < 4; ++k)
        reflectColumn<0, Q>(block, rows, triangle, m, k, next);
    if constexpr (Q > 1)
        for (; k < m && k < 8; ++k)
            reflectColumn<1, Q>(block, rows, triangle, m, k, next);
    if constexpr (Q > 2)
        for (; k < m; ++k)
            reflectColumn<2, Q>(block, rows, triangle, m, k, next);
}

// One copy for processors with wide registers and fused multiply-add, one
// for any other, picked when the program loads; where the compiler or the
// loader cannot pick (another processor, another compiler), the one copy.
// Under ThreadSanitizer the loader's picker would run instrumented before
// the sanitizer has started, and the program would not load.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define MP_QR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define MP_QR_CLONES
#endif
#define MP_QR_KERNEL(name, quads)                                                                                      \
    MP_QR_CLONES void name(double (*block)[QrWidth], int rows,        \
                                                                          double (*triangle)[QrWidth], int m)        \
    {                                                                                                                  \
        reduceQuads<quads>(block, rows, triangle, m);                                                                  \
    }
MP_QR_KERNEL(reduceQuads1, 1)
MP_QR_KERNEL(reduceQuads2, 2)
MP_QR_KERNEL(reduceQuads3, 3)
#undef MP_QR_KERNEL

// The triangle of a Householder QR of [design | y], built a block of rows
// at a time: each block is stacked under the triangle so far and reduced
// into it, which is the same factorisation as one over all rows at once.
// The block is stored row by row, so that the dot products of a reflector
// with every later column run side by side over one row.
class StreamingQR
{
public:
    enum { Block = QrBlock, Width = QrWidth };

    explicit StreamingQR(int unknowns) : m(unknowns) {}

    // Row r of the present block: its m design values, then its y.
    double *row(int r) { return block[r]; }

    // Reduces the first `rows` rows of the block into the triangle.
    void reduce(int rows)
    {
        // Groups of four lanes enough for the m columns and y.
        switch ((m + 4) / 4) {
        case 1: reduceQuads1(block, rows, triangle, m); break;
        case 2: reduceQuads2(block, rows, triangle, m); break;
        default: reduceQuads3(block, rows, triangle, m); break;
        }
    }

    // Back substitution; true when the design's rank is short of m.
    bool solve(double *coefficients) const
    {
        double largest = 0.0;
        for (int k = 0; k < m; ++k)
            largest = std::max(largest, std::fabs(triangle[k][k]));
        for (int k = 0; k < m; ++k)
            if (!(std::fabs(triangle[k][k]) > 1e-13 * largest))
                return true;
        for (int k = m - 1; k >= 0; --k) {
            double sum = triangle[k][m];
            for (int j = k + 1; j < m; ++j)
                sum -= triangle[k][j] * coefficients[j];
            coefficients[k] = sum / triangle[k][k];
            if (!std::isfinite(coefficients[k]))
                return true;
        }
        return false;
    }

private:
    int m;
    double triangle[QrWidth][QrWidth] = {};
    double block[QrBlock][QrWidth];
};

// Coefficients of the powers of t = (x - centre) / scale fitted to y - meanY.
bool powerLeastSquares(const QVector<DataPair> &pairs, int order, double centre, double scale, double meanY,
                       double *coefficients)
{
    const int m = order + 1;
    StreamingQR qr(m);
    const int n = pairs.size();
    const DataPair *data = pairs.constData();
    for (int first = 0; first < n; first += StreamingQR::Block) {
        const int rows = std::min(int(StreamingQR::Block), n - first);
        for (int r = 0; r < rows; ++r) {
            const DataPair &p = data[first + r];
            const double t = (p.x - centre) / scale;
            double *cells = qr.row(r);
            // Odd and even powers in two chains of t squared, which run side
            // by side where one chain of t waits on every multiplication.
            const double t2 = t * t;
            cells[0] = 1.0;
            cells[1] = t;
            for (int k = 2; k < m; ++k)
                cells[k] = cells[k - 2] * t2;
            cells[m] = p.y - meanY;
            for (int k = m + 1; k < StreamingQR::Width; ++k)
                cells[k] = 0.0;
        }
        qr.reduce(rows);
    }
    return qr.solve(coefficients);
}

} // namespace

bool simpleLinearFit(const QVector<DataPair> &pairs, QVector<double> &coefficients)
{
    if (pairs.isEmpty() || coefficients.size() < 2)
        return true;
    const CentredSums s = centredSums(pairs);
    if (!s.defined || s.sxx == 0 || !std::isfinite(s.sxx) || !std::isfinite(s.sxy))
        return true;
    const double slope = s.sxy / s.sxx;
    const double intercept = s.meanY - slope * s.meanX;
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return true;
    coefficients[0] = intercept;
    coefficients[1] = slope;
    return false;
}

bool simpleLinearFit2(const QVector<DataPair> &pairs, QVector<double> &coefficients)
{
    if (pairs.isEmpty() || coefficients.size() < 2 || !pairsDefined(pairs))
        return true;
    double sxx = 0;
    double sxy = 0;
    for (const DataPair &p : pairs) {
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    if (sxx == 0 || !std::isfinite(sxx) || !std::isfinite(sxy))
        return true;
    const double slope = sxy / sxx;
    if (!std::isfinite(slope))
        return true;
    coefficients[0] = 0;
    coefficients[1] = slope;
    return false;
}

bool polyFit(const QVector<DataPair> &pairs, QVector<double> &coefficients, int order)
{
    if (order < 1 || order > MaxPolynomialOrder)
        return true;
    const int m = order + 1;
    const int n = pairs.size();
    if (n < m || coefficients.size() < m)
        return true;

    // Normal equations in t = (x - centre) / scale, t in [-1, 1], and in y
    // about its mean: raw power sums of data far from zero keep no digit.
    double xMin = pairs.at(0).x;
    double xMax = xMin;
    double sumY = 0;
    bool defined = true;
    for (const DataPair &p : pairs) {
        defined &= pairDefined(p);
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        sumY += p.y;
    }
    if (!defined || !hasDistinctX(pairs, m))
        return true;
    const double centre = xMin / 2 + xMax / 2;
    const double scale = xMax / 2 - xMin / 2;
    const double meanY = sumY / n;

    // Least squares by Householder QR of the design in t = (x - centre) /
    // scale, t in [-1, 1], with y about its mean: the normal equations square
    // the condition of the powers and lose twice the digits. The rows stream
    // through in blocks stacked under the triangle so far, so the design is
    // never held whole.
    double at[MaxPolynomialOrder + 1];
    if (powerLeastSquares(pairs, order, centre, scale, meanY, at))
        return true;

    // Back to powers of x: Horner's scheme on polynomials, t = u·x + v.
    const long double u = 1.0L / scale;
    const long double v = -static_cast<long double>(centre) / scale;
    long double b[MaxPolynomialOrder + 1] = {};
    b[0] = at[order];
    for (int j = order - 1; j >= 0; --j) {
        for (int k = order - j; k >= 1; --k)
            b[k] = b[k] * v + b[k - 1] * u;
        b[0] = b[0] * v + at[j];
    }
    b[0] += meanY;
    for (int k = 0; k < m; ++k)
        if (!std::isfinite(static_cast<double>(b[k])))
            return true;
    for (int k = 0; k < m; ++k)
        coefficients[k] = static_cast<double>(b[k]);
    return false;
}

namespace
{

struct CorrelationSums {
    bool defined = true;
    bool finite = true;
    double syp = 0;
    double syy = 0;
    double spp = 0;
};

// Sums about the means of y and of the predictions. With Keep the pairs are
// restored in place and the (transcendental) predictions kept for the second
// pass; the others cost less to compute again, and leave a shared vector shared.
template <bool Keep, typename Restore, typename Predict>
CorrelationSums correlationSums(QVector<DataPair> &pairs, Restore restore, Predict predict)
{
    CorrelationSums s;
    const int n = pairs.size();
    QVector<double> kept(Keep ? n : 0);
    double *keptData = kept.data();
    DataPair *data = Keep ? pairs.data() : nullptr;
    const DataPair *read = Keep ? data : pairs.constData();
    double sumY = 0;
    double sumP = 0;
    for (int i = 0; i < n; ++i) {
        DataPair p = read[i];
        if constexpr (Keep) {
            restore(p);
            data[i] = p;
        }
        s.defined &= pairDefined(p);
        const double prediction = predict(p.x);
        s.finite &= std::isfinite(prediction);
        if constexpr (Keep)
            keptData[i] = prediction;
        sumY += p.y;
        sumP += prediction;
    }
    if (!s.defined || !s.finite || n == 0)
        return s;
    const double meanY = sumY / n;
    const double meanP = sumP / n;
    for (int i = 0; i < n; ++i) {
        const double dy = read[i].y - meanY;
        double dp;
        if constexpr (Keep)
            dp = keptData[i] - meanP;
        else
            dp = predict(read[i].x) - meanP;
        s.syp += dy * dp;
        s.syy += dy * dy;
        s.spp += dp * dp;
    }
    return s;
}

} // namespace

bool calcCorrCoeff(QVector<DataPair> &pairs, QVector<double> &coefficients, int kind, int order, bool rSquared)
{
    if (coefficients.size() <= CorrelationSlot)
        return true;
    // Slot 10 holds R, never a coefficient.
    const int terms = std::clamp<int>(order, 0, MaxPolynomialOrder);
    double c[MaxPolynomialOrder + 1];
    std::copy(coefficients.constBegin(), coefficients.constBegin() + MaxPolynomialOrder + 1, c);
    const auto none = [](DataPair &) {};
    CorrelationSums sums;
    switch (kind) {
    case 0:
        sums = correlationSums<false>(pairs, none, [&](double x) { return c[0] + c[1] * x; });
        break;
    case 1:
        sums = correlationSums<false>(pairs, none, [&](double x) {
            // Horner's scheme in x squared for the even and the odd terms:
            // two chains of half the length instead of one.
            const double x2 = x * x;
            const int top = terms & ~1;
            double even = c[top];
            for (int k = top - 2; k >= 0; k -= 2)
                even = even * x2 + c[k];
            if (terms < 1)
                return even;
            const int topOdd = (terms - 1) | 1;
            double odd = c[topOdd];
            for (int k = topOdd - 2; k >= 1; k -= 2)
                odd = odd * x2 + c[k];
            return even + x * odd;
        });
        break;
    case 2:
        sums = correlationSums<true>(
            pairs, [](DataPair &p) { p.y = std::exp(p.y); }, [&](double x) { return c[0] * std::exp(c[1] * x); });
        break;
    case 3:
        sums = correlationSums<true>(
            pairs, [](DataPair &p) { p.x = std::pow(10.0, p.x); },
            [&](double x) { return c[1] * std::log10(x) + c[0]; });
        break;
    case 4:
        sums = correlationSums<true>(
            pairs,
            [](DataPair &p) {
                p.x = std::exp(p.x);
                p.y = std::exp(p.y);
            },
            [&](double x) { return c[0] * std::pow(x, c[1]); });
        break;
    default:
        sums = correlationSums<false>(pairs, none, [&](double) { return c[0]; });
        break;
    }
    if (!sums.defined)
        return true;
    if (!sums.finite) {
        coefficients[CorrelationSlot] = MPLargeNumber;
        return false;
    }
    const double syp = sums.syp;
    const double syy = sums.syy;
    const double spp = sums.spp;

    double num = syp;
    if (rSquared)
        num = num * num;
    double den = syy * spp;
    if (!rSquared)
        den = std::sqrt(std::fabs(den));

    double result;
    if (num == 0) {
        result = 0;
    } else if (!std::isfinite(den)) {
        result = num / MPLargeNumber;
    } else if (den == 0) {
        result = MPLargeNumber;
    } else {
        result = definedOrMarker(num / den);
    }
    if (std::isnan(result))
        result = MPLargeNumber;
    coefficients[CorrelationSlot] = std::clamp(result, -1.0, 1.0);
    return false;
}

namespace
{

// Sums of squares and products about a shift (x about xMid, y about the first
// y) in one pass, two rows at a time in separate sums, then moved to the means.
// Moving them costs the digits lost to Σd² / S; where that is more than a
// small factor the shift was far from the mean, and a second pass about the
// means found takes the sums as the two-pass form does.
CentredSums linearSums(const QVector<DataPair> &pairs, double xMid)
{
    CentredSums s;
    const int n = pairs.size();
    const DataPair *data = pairs.constData();
    const double shiftX = xMid;
    const double shiftY = data[0].y;
    // Sums of one lane of rows about the shift.
    struct Lane {
        double dx = 0, dy = 0, xx = 0, xy = 0, yy = 0;
        bool add(const DataPair &p, double shiftX, double shiftY)
        {
            const double ax = p.x - shiftX, ay = p.y - shiftY;
            dx += ax;
            dy += ay;
            xx += ax * ax;
            xy += ax * ay;
            yy += ay * ay;
            return pairDefined(p);
        }
    };
    Lane even, odd;
    bool defined = true;
    int i = 0;
    for (; i + 1 < n; i += 2) {
        // Both lanes take their pair, defined or not.
        const bool evenDefined = even.add(data[i], shiftX, shiftY);
        const bool oddDefined = odd.add(data[i + 1], shiftX, shiftY);
        defined &= evenDefined && oddDefined;
    }
    if (i < n)
        defined &= even.add(data[i], shiftX, shiftY);
    s.defined = defined;
    if (!defined)
        return s;
    const double sdx = even.dx + odd.dx, sdy = even.dy + odd.dy;
    const double sxx = even.xx + odd.xx, sxy = even.xy + odd.xy, syy = even.yy + odd.yy;
    const double mdx = sdx / n, mdy = sdy / n;
    s.meanX = shiftX + mdx;
    s.meanY = shiftY + mdy;
    s.sxx = sxx - mdx * sdx;
    s.sxy = sxy - mdx * sdy;
    s.syy = syy - mdy * sdy;
    constexpr double MostLost = 4; // about 0.6 of a digit
    if (sxx <= MostLost * s.sxx && syy <= MostLost * s.syy)
        return s;
    s.sxx = s.sxy = s.syy = 0;
    for (int k = 0; k < n; ++k) {
        const double ax = data[k].x - s.meanX;
        const double ay = data[k].y - s.meanY;
        s.sxx += ax * ax;
        s.sxy += ax * ay;
        s.syy += ay * ay;
    }
    return s;
}

} // namespace

bool linearFitWithCorrelation(QVector<DataPair> &pairs, double xMid, QVector<double> &coefficients, bool rSquared)
{
    if (pairs.isEmpty() || coefficients.size() <= CorrelationSlot)
        return true;
    const CentredSums s = linearSums(pairs, xMid);
    if (!s.defined)
        return true;
    const double slope = s.sxy / s.sxx;
    const double intercept = s.meanY - slope * s.meanX;
    // R of a straight line: |Sxy| / sqrt(Sxx Syy), the correlation of y with
    // the line's predictions. Anything not finite on the way, or the zero
    // cases, take the general road with its markers.
    const double r = std::fabs(s.sxy) / (std::sqrt(s.sxx) * std::sqrt(s.syy));
    if (!(s.sxx > 0) || !(s.syy > 0) || s.sxy == 0 || !std::isfinite(s.sxx) || !std::isfinite(s.sxy) ||
        !std::isfinite(s.syy) || !std::isfinite(slope) || !std::isfinite(intercept) || !std::isfinite(r)) {
        if (simpleLinearFit(pairs, coefficients))
            return true;
        calcCorrCoeff(pairs, coefficients, 0, 1, rSquared);
        return false;
    }
    coefficients[0] = intercept;
    coefficients[1] = slope;
    coefficients[CorrelationSlot] = std::min(rSquared ? r * r : r, 1.0);
    return false;
}

LU_Solve::LU_Solve() : permutation(Capacity, 0), rows(Capacity, QVector<double>(Capacity, 0.0)) {}

bool LU_Solve::decompose(const double *matrix, qint16 n)
{
    if (n <= 0)
        return false;
    if (n > Capacity)
        return true;
    double scaleFactor[Capacity];
    for (int i = 0; i < n; ++i) {
        double largest = 0;
        double *row = rows[i].data();
        for (int j = 0; j < n; ++j) {
            row[j] = matrix[i * n + j];
            largest = std::max(largest, std::fabs(row[j]));
        }
        if (!(largest > 0))
            return true;
        scaleFactor[i] = 1.0 / largest;
        permutation[i] = static_cast<qint16>(i);
    }
    for (int k = 0; k < n - 1; ++k) {
        double largest = 0;
        int chosen = k;
        for (int position = k; position < n; ++position) {
            const int p = permutation.at(position);
            const double scaled = std::fabs(rows.at(p).at(k)) * scaleFactor[p];
            if (scaled > largest) {
                largest = scaled;
                chosen = position;
            }
        }
        if (largest == 0)
            return true;
        if (chosen != k)
            std::swap(permutation[k], permutation[chosen]);
        const double *pivotRow = rows.at(permutation.at(k)).constData();
        for (int j = k + 1; j < n; ++j) {
            double *row = rows[permutation.at(j)].data();
            const double factor = row[k] / pivotRow[k];
            row[k] = factor;
            if (factor != 0)
                for (int l = k + 1; l < n; ++l)
                    row[l] -= factor * pivotRow[l];
        }
    }
    return rows.at(permutation.at(n - 1)).at(n - 1) == 0;
}

void LU_Solve::solve(double *x, const double *b, qint16 n) const
{
    if (n <= 0 || n > Capacity)
        return;
    for (int i = 0; i < n; ++i) {
        const double *row = rows.at(permutation.at(i)).constData();
        double sum = b[permutation.at(i)];
        for (int j = 0; j < i; ++j)
            sum -= row[j] * x[j];
        x[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *row = rows.at(permutation.at(i)).constData();
        double sum = x[i];
        for (int j = i + 1; j < n; ++j)
            sum -= row[j] * x[j];
        x[i] = sum / row[i];
    }
}
