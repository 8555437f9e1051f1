#pragma once

// Probability distributions shared by the calculator, the statistical tests and
// the fit statistics. The values come from R's standalone mathematics library;
// these functions give it the program's calling convention:
//
// - lowerTail non-zero asks for P[X <= x], zero for P[X > x];
// - logP non-zero means probabilities are given or returned as natural logs;
// - errorFlag is set to 1 when the result is not a valid value and is never
//   cleared, so a caller zeroes it once before a run of calls (a null pointer
//   is allowed and ignores the report);
// - an argument that is not finite, or outside the routine's domain, sets the
//   flag and gives MPLargeNumber; an infinite result is returned as
//   +/-MPLargeNumber.
//
// Only this file's implementation includes the library header, whose macros
// would otherwise rename pnorm and qnorm in every file that sees both.
// The Wilcoxon routines keep work tables between calls: not reentrant.

#include "formula/numerics/NumericDefs.h"

// Studentized range: nRanges ranges of nMeans means, df degrees of freedom.
double ptukey(double q, double nRanges, double nMeans, double df, short lowerTail, short logP,
              short *errorFlag);
double qtukey(double p, double nRanges, double nMeans, double df, short lowerTail, short logP,
              short *errorFlag);

double pnorm(double x, double mean, double sd, short lowerTail, short logP, short *errorFlag);
// Both tails at once: tails is 0 (lower only), 1 (upper only) or 2 (both); each
// requested tail is written through its pointer when that pointer is not null.
// Returns the lower tail, or the upper tail when only that was asked for.
double pnorm_both(double x, double *lower, double *upper, short tails, short logP, short *errorFlag);
double qnorm(double p, double mean, double sd, short lowerTail, short logP, short *errorFlag);

double pt(double x, double df, short lowerTail, short logP, short *errorFlag);
double qt(double p, double df, short lowerTail, short logP, short *errorFlag);

double pbeta(double x, double a, double b, short lowerTail, short logP, short *errorFlag);
double qbeta(double p, double a, double b, short lowerTail, short logP, short *errorFlag);

double pgamma(double x, double shape, double scale, short lowerTail, short logP, short *errorFlag);
double qgamma(double p, double shape, double scale, short lowerTail, short logP, short *errorFlag);

double pchisq(double x, double df, short lowerTail, short logP, short *errorFlag);
double qchisq(double p, double df, short lowerTail, short logP, short *errorFlag);

double pf(double x, double df1, double df2, short lowerTail, short logP, short *errorFlag);
double qf(double p, double df1, double df2, short lowerTail, short logP, short *errorFlag);

// Wilcoxon signed-rank statistic of n differences. The exact counts need work
// of order n^3, and beyond WilcoxonSignRankMaxN they overflow a double: larger
// n sets the flag.
constexpr int WilcoxonSignRankMaxN = 1000;
double psignrank(double x, double n, short lowerTail, short logP, short *errorFlag);
double qsignrank(double p, double n, short lowerTail, short logP, short *errorFlag);

// Wilcoxon rank-sum (Mann-Whitney) statistic of groups of m and n values. The
// library's count tables grow with (m n)^2; m n above WilcoxonRankSumMaxProduct
// is refused as memory that cannot be had (flag set).
constexpr int WilcoxonRankSumMaxProduct = 6400;
double pwilcox(double q, double m, double n, short lowerTail, short logP, short *errorFlag);
double qwilcox(double p, double m, double n, short lowerTail, short logP, short *errorFlag);

double lgammafn(double x, short *errorFlag);
double gammafn(double x, short *errorFlag);
double lbeta(double a, double b, short *errorFlag);
