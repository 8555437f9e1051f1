#pragma once

// Dunnett's many-to-one statistic for k equal groups, one of them the control:
// the probability that all k - 1 comparisons with the control stay within a
// bound t, and the bound for a probability. Equal group sizes make every pair
// of comparisons correlated by 1/2.
//
// k is a double (the comparisons are k - 1, truncated); nu <= 0 (or infinite)
// means infinite degrees of freedom; twoSided non-zero asks for |T|, zero for T;
// eps <= 0 means 1e-5, the absolute accuracy of the probabilities. The error
// code is left alone on success, so a caller zeroes it first and treats any
// other value afterwards as failure. Besides the single comparison (k = 2,
// exact from Student t), nu must be at least 1 or infinite.

enum DunnettError : int {
    DunnettProbabilityNotPositive = 100, // QDunnett: a probability evaluated to 0 or below (or p <= 0)
    DunnettProbabilityNotBelowOne = 101, // QDunnett: a probability evaluated to 1 or above (or p >= 1)
    DunnettNoConvergence = 102,          // QDunnett: 50 evaluations spent
    DunnettBoundsCrossed = 301,          // QDunnett: unadjusted bound not below the Bonferroni bound
    DunnettFlatStart = 302,              // QDunnett: the first two points give the same value
    DunnettNotMonotone = 303,            // QDunnett: the probability is not monotone in the bound
    DunnettTooManyGroups = 500,          // more than 50 groups, or comparisons outside 1 to 50
    DunnettBadCorrelation = 501,         // a product-correlation coefficient of magnitude 1 or more
    DunnettBadLimitKind = 502,           // a limit kind other than 0, 1 or 2
    DunnettBadLimits = 503,              // a lower limit not below the upper limit, or a limit not a number
    DunnettTooManyEvaluations = 504,     // 800 integrand evaluations reached
    DunnettBadArgument = 505,            // accuracy out of range, or an argument not a number
    DunnettHalvingTooDeep = 506,         // normal form: halving too deep or step too small
    DunnettBoundTooLarge = 507,          // normal form: error bound above the requested accuracy
    DunnettStudentHalvingTooDeep = 508   // Student form: halving too deep, step too small or too many steps
};

constexpr int DunnettMaxGroups = 50;

double PDunnett(double t, double k, double nu, int twoSided, double eps, int *errorCode);
double QDunnett(double p, double k, double nu, int twoSided, double eps, int *errorCode);

// The same for groups of any sizes: m comparisons with the control whose
// statistics are correlated by lambda_i lambda_j. Comparing group i of n_i
// values with a control of n_0 gives lambda_i = sqrt(n_i / (n_i + n_0));
// equal groups give sqrt(1/2), the forms above. m outside 1 to 50 is error
// 500, a lambda outside [0, 1) error 501.
double PDunnettDesign(double t, int m, const double *lambda, double nu, int twoSided, double eps, int *errorCode);
double QDunnettDesign(double p, int m, const double *lambda, double nu, int twoSided, double eps, int *errorCode);

// Multivariate normal and Student probabilities of a rectangle when the
// correlations have the product form rho_ij = lambda_i lambda_j (Dunnett's
// algorithm AS 251). Faults use the DunnettError codes 500 to 508.
namespace AS251 {

enum LimitKind : int { LowerLimitOnly = 0, UpperLimitOnly = 1, BothLimits = 2 };

constexpr int MaxVariates = 50;

struct Probability {
    double value = 0.0;
    double errorBound = 0.0;
    int fault = 0;
};

// initialStep <= 0 means the default step 0.24 of the outer Simpson panels.
Probability normalProbability(int n, const double *lower, const double *upper, const double *lambda,
                              const int *kind, double eps, double initialStep = 0.0);
// df <= 0 (or infinite) falls back to the normal form; accurate for df >= 1.
Probability studentProbability(double df, int n, const double *lower, const double *upper,
                               const double *lambda, const int *kind, double eps, double initialStep = 0.0);

// Standard normal distribution function from Cody's rational approximations of erfc.
double normalCdf(double x);
// Normal quantile of Beasley and Springer (AS 111), about 7 digits; fault 1 unless 0 < p < 1.
double normalQuantile(double p, int *fault);

} // namespace AS251
