/*
 * Gives the routines of R's mathematics library the program's calling convention. Each public
 * function hands its arguments and a lambda holding the library call to a wrapper, which refuses
 * arguments that are not finite before the call runs and translates NaN and infinities after it.
 * The Wilcoxon routines pass a size check first, and the chi-square pair refuses non-positive
 * degrees of freedom by itself. A report goes out through errorFlag, which is set here but never
 * cleared.
 */
#include "formula/numerics/Distributions.h"

#define MATHLIB_STANDALONE
#include <Rmath.h>
// The library renames these by macro; ours keep their own names.
#undef pnorm
#undef qnorm
#undef dnorm

#include <cmath>
#include <initializer_list>

namespace {

// Sets the flag if there is one and hands back the value, so that a refusal is a single return
// statement.
double raise(short *errorFlag, double value = MPLargeNumber)
{
    if (errorFlag)
        *errorFlag = 1;
    return value;
}

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// A non-finite argument passes through as the sum of the arguments, which is
// itself not finite, so a caller that ignores the flag still sees a bad value.
double sumOf(std::initializer_list<double> values)
{
    // One infinite or NaN term is enough to keep the sum from being finite: infinity + 0 + 1 is
    // infinity, and infinity - infinity is NaN. The callers reach this only with such a term among
    // the arguments.
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum;
}

// The library answers NaN for arguments outside a routine's domain.
double fromLibrary(double result, short *errorFlag)
{
    // NaN has to be caught here, because it compares unequal to both infinities and would
    // otherwise be returned as it is. An infinite result does not set the flag: a log probability
    // of minus infinity comes back as -MPLargeNumber with the flag untouched.
    if (std::isnan(result))
        return raise(errorFlag);
    if (result == HUGE_VAL)
        return MPLargeNumber;
    if (result == -HUGE_VAL)
        return -MPLargeNumber;
    return result;
}

// The call runs only when every argument is finite. The lambdas capture their function's
// parameters by reference, which holds because they run before that function returns.
template <typename Call>
double wrap(std::initializer_list<double> args, short *errorFlag, Call call)
{
    if (!allFinite(args))
        return raise(errorFlag, sumOf(args));
    return fromLibrary(call(), errorFlag);
}

// Quantiles whose top probability maps to +infinity treat that end as outside the domain.
template <typename Call>
double wrapQuantileWithOpenTop(std::initializer_list<double> args, short *errorFlag, Call call)
{
    if (!allFinite(args))
        return raise(errorFlag, sumOf(args));
    const double result = call();
    // Only plus infinity is refused. Minus infinity goes on to fromLibrary: a lower-tail qnorm at
    // p = 0 gives -MPLargeNumber without the flag, while p = 1 sets it.
    if (result == HUGE_VAL)
        return raise(errorFlag);
    return fromLibrary(result, errorFlag);
}

// Counts above this product make a table worth giving back after the call.
constexpr int WilcoxonKeptTableProduct = 2500;

// The limit is tested on the rounded count: 1000.4 counts as 1000 and goes through, 1000.6 as 1001
// and is refused. An n that is not finite is left to the check in wrap.
template <typename Call>
double wrapSignRank(double x, double n, short *errorFlag, Call call)
{
    if (std::isfinite(n) && std::nearbyint(n) > WilcoxonSignRankMaxN)
        return raise(errorFlag);
    return wrap({x, n}, errorFlag, call);
}

template <typename Call>
double wrapRankSum(double x, double m, double n, short *errorFlag, Call call)
{
    // Also keeps the library's conversions of m and n to int in range.
    const double product = std::nearbyint(m) * std::nearbyint(n);
    // Groups of 80 and 80 give 6400 and go through; 80 and 81 give 6480 and are refused before the
    // library allocates anything.
    if (std::isfinite(m) && std::isfinite(n) && product > WilcoxonRankSumMaxProduct)
        return raise(errorFlag);
    const double result = wrap({x, m, n}, errorFlag, call);
    // Two groups of 50 give 2500 and leave the tables for the next call; 51 and 50 give 2550 and
    // free them. This must follow the call, which reads the tables; the result is a plain number
    // by then.
    if (product > WilcoxonKeptTableProduct)
        wilcox_free();
    return result;
}

} // namespace

// The library's function has the same name but no errorFlag, so the six-argument call inside the
// lambda selects it and does not recurse. The same holds for the other functions below that share
// a name with the library.
double ptukey(double q, double nRanges, double nMeans, double df, short lowerTail, short logP,
              short *errorFlag)
{
    return wrap({q, nRanges, nMeans, df}, errorFlag,
                [&] { return ::ptukey(q, nRanges, nMeans, df, lowerTail != 0, logP != 0); });
}

double qtukey(double p, double nRanges, double nMeans, double df, short lowerTail, short logP,
              short *errorFlag)
{
    // Without convergence in its 50 steps the library answers NaN, which sets the flag.
    return wrapQuantileWithOpenTop({p, nRanges, nMeans, df}, errorFlag, [&] {
        return ::qtukey(p, nRanges, nMeans, df, lowerTail != 0, logP != 0);
    });
}

// The library's own name is called, since the macro that maps pnorm to it is undefined above. A
// negative sd comes back as NaN and sets the flag.
double pnorm(double x, double mean, double sd, short lowerTail, short logP, short *errorFlag)
{
    return wrap({x, mean, sd}, errorFlag, [&] { return ::pnorm5(x, mean, sd, lowerTail != 0, logP != 0); });
}

double pnorm_both(double x, double *lower, double *upper, short tails, short logP, short *errorFlag)
{
    // x must already be standardised, as no mean or deviation is passed. With a tails value
    // outside 0 to 2 both pointers are written, so no output the caller might read is left unset.
    if (!std::isfinite(x) || tails < 0 || tails > 2) {
        const double bad = std::isfinite(x) ? MPLargeNumber : x;
        if (lower && tails != 1)
            *lower = bad;
        if (upper && tails != 0)
            *upper = bad;
        return raise(errorFlag, bad);
    }
    double cum = 0.0;
    double ccum = 0.0;
    ::pnorm_both(x, &cum, &ccum, tails, logP != 0);
    // The library fills only the tails asked for.
    if (tails != 1) {
        cum = fromLibrary(cum, errorFlag);
        if (lower)
            *lower = cum;
    }
    if (tails != 0) {
        ccum = fromLibrary(ccum, errorFlag);
        if (upper)
            *upper = ccum;
    }
    return tails == 1 ? ccum : cum;
}

double qnorm(double p, double mean, double sd, short lowerTail, short logP, short *errorFlag)
{
    return wrapQuantileWithOpenTop({p, mean, sd}, errorFlag,
                                   [&] { return ::qnorm5(p, mean, sd, lowerTail != 0, logP != 0); });
}

// Infinite degrees of freedom are refused here like any argument that is not finite, so a caller
// that wants the normal limit has to call pnorm itself.
double pt(double x, double df, short lowerTail, short logP, short *errorFlag)
{
    return wrap({x, df}, errorFlag, [&] { return ::pt(x, df, lowerTail != 0, logP != 0); });
}

// Unlike qnorm, this uses the plain wrapper: p = 1 in the lower tail gives MPLargeNumber without
// setting the flag.
double qt(double p, double df, short lowerTail, short logP, short *errorFlag)
{
    return wrap({p, df}, errorFlag, [&] { return ::qt(p, df, lowerTail != 0, logP != 0); });
}

double pbeta(double x, double a, double b, short lowerTail, short logP, short *errorFlag)
{
    return wrap({x, a, b}, errorFlag, [&] { return ::pbeta(x, a, b, lowerTail != 0, logP != 0); });
}

double qbeta(double p, double a, double b, short lowerTail, short logP, short *errorFlag)
{
    return wrap({p, a, b}, errorFlag, [&] { return ::qbeta(p, a, b, lowerTail != 0, logP != 0); });
}

double pgamma(double x, double shape, double scale, short lowerTail, short logP, short *errorFlag)
{
    return wrap({x, shape, scale}, errorFlag,
                [&] { return ::pgamma(x, shape, scale, lowerTail != 0, logP != 0); });
}

double qgamma(double p, double shape, double scale, short lowerTail, short logP, short *errorFlag)
{
    return wrap({p, shape, scale}, errorFlag,
                [&] { return ::qgamma(p, shape, scale, lowerTail != 0, logP != 0); });
}

// The library takes zero degrees of freedom as a point mass at 0; for the
// program's callers that is a bad argument like any other non-positive value.
double pchisq(double x, double df, short lowerTail, short logP, short *errorFlag)
{
    // The finite test lets minus infinity pass on to wrap, which returns it as a value that is not
    // finite instead of MPLargeNumber.
    if (std::isfinite(df) && df <= 0.0)
        return raise(errorFlag);
    return wrap({x, df}, errorFlag, [&] { return ::pchisq(x, df, lowerTail != 0, logP != 0); });
}

double qchisq(double p, double df, short lowerTail, short logP, short *errorFlag)
{
    if (std::isfinite(df) && df <= 0.0)
        return raise(errorFlag);
    return wrap({p, df}, errorFlag, [&] { return ::qchisq(p, df, lowerTail != 0, logP != 0); });
}

double pf(double x, double df1, double df2, short lowerTail, short logP, short *errorFlag)
{
    return wrap({x, df1, df2}, errorFlag, [&] { return ::pf(x, df1, df2, lowerTail != 0, logP != 0); });
}

double qf(double p, double df1, double df2, short lowerTail, short logP, short *errorFlag)
{
    return wrap({p, df1, df2}, errorFlag, [&] { return ::qf(p, df1, df2, lowerTail != 0, logP != 0); });
}

double psignrank(double x, double n, short lowerTail, short logP, short *errorFlag)
{
    return wrapSignRank(x, n, errorFlag, [&] { return ::psignrank(x, n, lowerTail != 0, logP != 0); });
}

double qsignrank(double p, double n, short lowerTail, short logP, short *errorFlag)
{
    return wrapSignRank(p, n, errorFlag, [&] { return ::qsignrank(p, n, lowerTail != 0, logP != 0); });
}

double pwilcox(double q, double m, double n, short lowerTail, short logP, short *errorFlag)
{
    return wrapRankSum(q, m, n, errorFlag, [&] { return ::pwilcox(q, m, n, lowerTail != 0, logP != 0); });
}

double qwilcox(double p, double m, double n, short lowerTail, short logP, short *errorFlag)
{
    return wrapRankSum(p, m, n, errorFlag, [&] { return ::qwilcox(p, m, n, lowerTail != 0, logP != 0); });
}

double lgammafn(double x, short *errorFlag)
{
    return wrap({x}, errorFlag, [&] { return ::lgammafn(x); });
}

// Zero and the negative integers are poles where the library answers NaN, so the flag is set. An
// overflow, as for x = 200, gives MPLargeNumber without it.
double gammafn(double x, short *errorFlag)
{
    return wrap({x}, errorFlag, [&] { return ::gammafn(x); });
}

double lbeta(double a, double b, short *errorFlag)
{
    return wrap({a, b}, errorFlag, [&] { return ::lbeta(a, b); });
}
