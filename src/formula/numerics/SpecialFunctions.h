#pragma once

// Small special functions of the calculator, the probability axes and the
// statistics. Where a routine takes an error flag it follows the convention of
// Distributions.h: set to 1 on failure, never cleared, null allowed. Invalid
// results are MPLargeNumber.

#include "formula/numerics/NumericDefs.h"

// Standard normal quantile; 0 and 1 give -/+MPLargeNumber, outside [0, 1] MPLargeNumber.
double norm(double p);
// Standard normal distribution function.
double inorm(double x);

// ln Gamma(x) by the six-term Lanczos series; MPLargeNumber unless x > 0.
double gammln(double x);

// Regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x),
// accurate to about 3e-7, by the series below a + 1 and the continued fraction above.
double gammpNR(double a, double x, short *errorFlag);
double gammqNR(double a, double x, short *errorFlag);
// The two halves: each stores its value and ln Gamma(a) through the pointers.
void gserNR(double *gamser, double a, double x, double *gln, short *errorFlag);
void gcfNR(double *gammcf, double a, double x, double *gln, short *errorFlag);

double erffNR(double x, short *errorFlag);
double erffcNR(double x, short *errorFlag);

// n!; from a table that grows on demand up to 32!, by ln Gamma beyond.
double factrl(short n, short *errorFlag);

// Continued fraction of the incomplete beta function I_x(a, b) (modified Lentz).
double betacf(double a, double b, double x, short *errorFlag);
