/*
 * Evaluates normal, gamma, error-function, factorial and beta-fraction values by short iterations
 * accurate to a few parts in ten million. The error functions reduce to the incomplete gamma
 * functions, which pick the series or the continued fraction by the size of x and take the
 * complement when the other tail is wanted. Failures travel as a flag that is set but not cleared
 * here, so a caller zeroes it before the first of a chain of calls. The factorial table is the one
 * state kept between calls.
 */
#include "formula/numerics/SpecialFunctions.h"

#include "formula/numerics/Distributions.h"

#include <cmath>

namespace {

constexpr int MaxIterations = 100;
constexpr double Tolerance = 3e-7;
// Keeps the Lentz recurrences away from division by zero.
constexpr double TinyValue = 1e-30;

double raise(short *errorFlag, double value = MPLargeNumber)
{
    if (errorFlag)
        *errorFlag = 1;
    return value;
}

double awayFromZero(double v)
{
    return std::fabs(v) < TinyValue ? TinyValue : v;
}

// Common prefactor x^a e^-x / Gamma(a) of the series and the continued fraction.
double gammaPrefactor(double a, double x, double gln)
{
    return std::exp(-x + a * std::log(x) - gln);
}

} // namespace

double norm(double p)
{
    // The flag is dropped, so a failure can show only in the returned value.
    short ignored = 0;
    return qnorm(p, 0.0, 1.0, 1, 0, &ignored);
}

double inorm(double x)
{
    short ignored = 0;
    return pnorm(x, 0.0, 1.0, 1, 0, &ignored);
}

double gammln(double x)
{
    // Written as a negated comparison so that NaN is rejected too.
    if (!(x > 0.0) || !std::isfinite(x))
        return MPLargeNumber;
    static const double coefficients[6] = {76.18009172947146,     -86.50532032941678,  24.01409824083091,
                                           -1.231739572450155,    0.001208650973866179, -5.395239384953e-6};
    const double t = x + 5.5;
    double series = 1.000000000190015;
    for (int j = 0; j < 6; ++j)
        series += coefficients[j] / (x + j + 1);
    // The series approximates Gamma(x + 1); dividing by x brings it down to Gamma(x).
    return -(t - (x + 0.5) * std::log(t)) + std::log(2.5066282746310007 * series / x);
}

// Neither half gives a number for a <= 0 or a non-finite argument.
static bool badGammaArguments(double *value, double a, double x, double *gln, short *errorFlag)
{
    if (std::isfinite(a) && std::isfinite(x) && a > 0.0)
        return false;
    *value = raise(errorFlag);
    *gln = gammln(a);
    return true;
}

void gserNR(double *gamser, double a, double x, double *gln, short *errorFlag)
{
    if (badGammaArguments(gamser, a, x, gln, errorFlag))
        return;
    *gln = gammln(a);
    // Zero must leave before the prefactor takes log(x); it is a valid argument with P = 0, while
    // a negative x gives the same value with the flag set.
    if (x <= 0.0) {
        if (x < 0.0)
            raise(errorFlag);
        *gamser = 0.0;
        return;
    }
    double ap = a;
    // Each term is the previous one times x / (a + n). For a = 1, x = 1 the terms 1, 1/2, 1/6, ...
    // sum to e - 1, and the prefactor 1/e makes that 0.632.
    double del = 1.0 / a;
    double sum = del;
    bool converged = false;
    for (int n = 0; n < MaxIterations && !converged; ++n) {
        ap += 1.0;
        del *= x / ap;
        sum += del;
        converged = std::fabs(del) < std::fabs(sum) * Tolerance;
    }
    // The partial sum is still returned, so only the flag tells that it is inexact.
    if (!converged)
        raise(errorFlag);
    *gamser = sum * gammaPrefactor(a, x, *gln);
    // Arguments near the top of the double range overflow the sum.
    if (!std::isfinite(*gamser))
        *gamser = raise(errorFlag);
}

void gcfNR(double *gammcf, double a, double x, double *gln, short *errorFlag)
{
    if (badGammaArguments(gammcf, a, x, gln, errorFlag))
        return;
    *gln = gammln(a);
    double b = x + 1.0 - a;
    // Stands in for an infinite start, making an / c negligible in the first step.
    double c = 1.0 / TinyValue;
    double d = 1.0 / b;
    double h = d;
    bool converged = false;
    for (int i = 1; i <= MaxIterations && !converged; ++i) {
        // For a = 1, x = 2 this is 0 at i = 1, so h stays 1/2 and the prefactor 2e^-2 gives Q =
        // e^-2 = 0.135.
        const double an = -i * (i - a);
        b += 2.0;
        d = awayFromZero(an * d + b);
        c = awayFromZero(b + an / c);
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        converged = std::fabs(del - 1.0) < Tolerance;
    }
    if (!converged)
        raise(errorFlag);
    *gammcf = gammaPrefactor(a, x, *gln) * h;
    // Arguments near the top of the double range overflow the recurrence.
    if (!std::isfinite(*gammcf))
        *gammcf = raise(errorFlag);
}

namespace {

// P(a, x) when lower, else Q(a, x), from whichever half converges fast.
double incompleteGamma(double a, double x, bool lower, short *errorFlag)
{
    // The recurrences cannot give a number for these; x < 0 still answers P = 0 below.
    if (!std::isfinite(a) || !std::isfinite(x) || a <= 0.0)
        return raise(errorFlag);
    if (x < 0.0)
        raise(errorFlag);
    double value = 0.0;
    double gln = 0.0;
    const bool bySeries = x < a + 1.0;
    if (bySeries)
        gserNR(&value, a, x, &gln, errorFlag);
    else
        gcfNR(&value, a, x, &gln, errorFlag);
    // The failure value must not go through 1 - value, which would turn it into a large negative
    // number.
    if (value == MPLargeNumber)
        return value;
    return bySeries == lower ? value : 1.0 - value;
}

} // namespace

double gammpNR(double a, double x, short *errorFlag)
{
    return incompleteGamma(a, x, true, errorFlag);
}

double gammqNR(double a, double x, short *errorFlag)
{
    return incompleteGamma(a, x, false, errorFlag);
}

namespace {

// erf(x), or erfc(x) when complement, from P(1/2, x^2).
double errorFunction(double x, bool complement, short *errorFlag)
{
    if (std::isnan(x))
        return raise(errorFlag);
    if (x == 0.0)
        return complement ? 1.0 : 0.0;
    const double x2 = x * x;
    const bool positive = x > 0.0;
    // The square overflows for |x| above about 1.3e154, where the limits are already exact in
    // double precision.
    if (!std::isfinite(x2))
        return complement ? (positive ? 0.0 : 2.0) : (positive ? 1.0 : -1.0);
    // A positive x asks for Q directly, so a tiny tail is not lost in 1 - P; for x = -1 the result
    // is 1 + 0.843 = 1.843.
    if (complement)
        return positive ? gammqNR(0.5, x2, errorFlag) : 1.0 + gammpNR(0.5, x2, errorFlag);
    const double p = gammpNR(0.5, x2, errorFlag);
    return positive ? p : -p;
}

} // namespace

double erffNR(double x, short *errorFlag)
{
    return errorFunction(x, false, errorFlag);
}

double erffcNR(double x, short *errorFlag)
{
    return errorFunction(x, true, errorFlag);
}

double factrl(short n, short *errorFlag)
{
    static double table[33] = {1.0, 1.0, 2.0, 6.0, 24.0};
    static int filledTo = 4;
    if (n < 0)
        return raise(errorFlag, 0.0);
    if (n > 32) {
        const double value = std::exp(gammln(n + 1.0));
        // 171! and beyond do not fit in a double.
        return std::isfinite(value) ? value : raise(errorFlag);
    }
    // Entries up to filledTo are valid. A first call with n = 6 adds 120 and 720, and later calls
    // up to 6 only read.
    while (filledTo < n) {
        ++filledTo;
        table[filledTo] = table[filledTo - 1] * filledTo;
    }
    return table[n];
}

double betacf(double a, double b, double x, short *errorFlag)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(x))
        return raise(errorFlag);
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 / awayFromZero(1.0 - qab * x / qap);
    double h = d;
    for (int m = 1; m <= MaxIterations; ++m) {
        const int m2 = 2 * m;
        // Each pass applies two coefficients, this even one and then the odd one; convergence is
        // judged after the second. For a = b = 1, x = 0.5 they are 0 and -0.25, and h stays 2; the
        // factor x^a (1 - x)^b / (a B(a, b)) = 0.25, left to the caller, gives I = 0.5.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 / awayFromZero(1.0 + aa * d);
        c = awayFromZero(1.0 + aa / c);
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 / awayFromZero(1.0 + aa * d);
        c = awayFromZero(1.0 + aa / c);
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) < Tolerance)
            return h;
    }
    raise(errorFlag);
    return h;
}
