/*
 * Computes the probability that all comparisons of several groups with one control stay within a
 * bound, and finds the bound for a given probability. The probability functions check their
 * arguments, turn the bound into limits for each comparison and integrate twice: over the factor
 * the comparisons share (normalProbability) and, for finite degrees of freedom, over the spread of
 * the estimated deviation (studentProbability). The bound functions run a root search that calls
 * the probability functions again and again. Faults travel up in the result structures, the
 * earlier one mostly winning, and end in errorCode. A success does not clear errorCode, so callers
 * zero it before a call.
 */
#include "formula/numerics/Dunnett.h"

#include "formula/numerics/Distributions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double Sqrt2 = 1.41421356237309504880;
constexpr double SqrtPi = 1.77245385090551602730;
// Every comparison with the control shares half its variance: lambda = sqrt(1/2).
constexpr double DunnettLambda = 0.7071067811865475;
// Stands in when a caller passes an eps of zero or less, and is the accuracy of every probability
// evaluated during a search for a bound.
constexpr double DefaultAccuracy = 1e-5;

// W. J. Cody, "Rational Chebyshev approximations for the error function",
// Math. Comp. 1969, on the ranges |x| < 0.46875, < 4 and beyond.
double codyErfc(double x)
{
    static const double a[5] = {3.16112374387056560e00, 1.13864154151050156e02, 3.77485237685302021e02,
                                3.20937758913846947e03, 1.85777706184603153e-1};
    static const double b[4] = {2.36012909523441209e01, 2.44024637934444173e02, 1.28261652607737228e03,
                                2.84423683343917062e03};
    static const double c[9] = {5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
                                2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
                                2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
    static const double d[8] = {1.57449261107098347e01, 1.17693950891312499e02, 5.37181101862009858e02,
                                1.62138957456669019e03, 3.29079923573345963e03, 4.36261909014324716e03,
                                3.43936767414372164e03, 1.23033935480374942e03};
    static const double p[6] = {3.05326634961232344e-1, 3.60344899949804439e-1, 1.25781726111229246e-1,
                                1.60837851487422766e-2, 6.58749161529837803e-4, 1.63153871373020978e-2};
    static const double q[5] = {2.56852019228982242e00, 1.87295284992346047e00, 5.27905102951428412e-1,
                                6.05183413124413191e-2, 2.33520497626869185e-3};
    constexpr double OneOverSqrtPi = 5.6418958354775628695e-1;
    constexpr double SmallArgument = 1.11e-16;
    // erfc underflows beyond this.
    constexpr double BigArgument = 26.543;

    const double y = std::fabs(x);
    // Near 0 this is 1 - erf(x), from a rational function of x squared. The signed x is used, so
    // negative arguments need no reflection and return at once.
    if (y < 0.46875) {
        const double ysq = y > SmallArgument ? y * y : 0.0;
        double num = a[4] * ysq;
        double den = ysq;
        for (int i = 0; i < 3; ++i) {
            num = (num + a[i]) * ysq;
            den = (den + b[i]) * ysq;
        }
        return 1.0 - x * (num + a[3]) / (den + b[3]);
    }
    // Stays 0 from BigArgument on, infinity included. The exponential step is then skipped and the
    // answer is exactly 0, or 2 for negative x.
    double result = 0.0;
    if (y < 4.0) {
        double num = c[8] * y;
        double den = y;
        for (int i = 0; i < 7; ++i) {
            num = (num + c[i]) * y;
            den = (den + d[i]) * y;
        }
        result = (num + c[7]) / (den + d[7]);
    } else if (y < BigArgument) {
        const double inv = 1.0 / (y * y);
        double num = p[5] * inv;
        double den = inv;
        for (int i = 0; i < 4; ++i) {
            num = (num + p[i]) * inv;
            den = (den + q[i]) * inv;
        }
        result = (OneOverSqrtPi - inv * (num + p[4]) / (den + q[4])) / y;
    }
    if (result != 0.0) {
        // exp(-y^2) in two factors keeps the digits of y^2 that a single product would lose.
        const double ysq = std::trunc(y * 16.0) / 16.0;
        // The rest of y squared after the truncated part. For y = 1.23, ysq is 19/16 = 1.1875 with
        // the square 1.41015625, del is 0.0425 * 2.4175 = 0.10274375, and together they give
        // 1.5129.
        const double del = (y - ysq) * (y + ysq);
        result *= std::exp(-ysq * ysq) * std::exp(-del);
    }
    // The ranges above work on |x|; the other side follows from erfc(-x) = 2 - erfc(x).
    return x < 0.0 ? 2.0 - result : result;
}

// Returns the first fault found, or 0. The count comes first because the callers' fixed arrays
// hold MaxVariates entries.
int checkArguments(int n, const double *lower, const double *upper, const double *lambda, const int *kind)
{
    if (n < 1 || n > AS251::MaxVariates)
        return DunnettTooManyGroups;
    for (int i = 0; i < n; ++i) {
        // Written as a negation so that NaN is refused too. A coefficient of 1 or -1 would make
        // the later division by sqrt(1 - lambda^2) a division by zero.
        if (!(std::fabs(lambda[i]) < 1.0))
            return DunnettBadCorrelation;
        if (kind[i] < AS251::LowerLimitOnly || kind[i] > AS251::BothLimits)
            return DunnettBadLimitKind;
        // Only a limit that the kind uses is checked, so the other may hold anything. Infinite
        // limits are allowed.
        const bool usesLower = kind[i] != AS251::UpperLimitOnly;
        const bool usesUpper = kind[i] != AS251::LowerLimitOnly;
        if ((usesLower && std::isnan(lower[i])) || (usesUpper && std::isnan(upper[i])))
            return DunnettBadLimits;
        if (kind[i] == AS251::BothLimits && !(lower[i] < upper[i]))
            return DunnettBadLimits;
    }
    return 0;
}

// One variate of the normal form given the common factor Y = sqrt(2) z:
// its limits and slope divided by sqrt(1 - lambda^2).
struct ConditionalVariate {
    double lower;
    double upper;
    double slope;
    int kind;
    // Exact comparison is intended: equal inputs go through the same arithmetic and give the same
    // bits. A missed match costs only a repeated computation.
    bool operator==(const ConditionalVariate &o) const
    {
        return lower == o.lower && upper == o.upper && slope == o.slope && kind == o.kind;
    }
};

// Values below this count as 0 in the running products of the integrand.
constexpr double NegligibleProduct = 1e-13;

// The function of z that the normal form integrates. normalProbability fills the variates and the
// offset before the first evaluation; the evaluation count then runs on across all panels, so that
// the limit holds for the whole integral.
class NormalIntegrand
{
public:
    int variates = 0;
    // Only the first `variates` entries are filled; the rest stay uninitialised and must not be
    // read.
    std::array<ConditionalVariate, AS251::MaxVariates> variate;
    // -1 makes the symmetrised product vanish at infinity when it would tend to 1.
    double offset = -1.0;
    int evaluations = 0;

    // F(z) + F(-z) + offset, F the product of the conditional probabilities.
    double symmetricProduct(double z)
    {
        ++evaluations;
        double plus = 1.0;
        double minus = 1.0;
        double atPlus = 0.0;
        double atMinus = 0.0;
        for (int i = 0; i < variates; ++i) {
            // Dunnett's comparisons are all alike: compute once, reuse.
            if (i == 0 || !(variate[i] == variate[i - 1]))
                conditional(variate[i], z, &atPlus, &atMinus);
            // atPlus and atMinus keep their values from the previous pass when the variate is the
            // same, so equal comparisons cost one evaluation of the conditional probabilities
            // however many there are.
            plus *= atPlus;
            minus *= atMinus;
            if (plus <= NegligibleProduct)
                plus = 0.0;
            if (minus <= NegligibleProduct)
                minus = 0.0;
        }
        return plus + minus + offset;
    }

    // The substitution Y = sqrt(2) z turns the normal density of Y into exp(-z^2) / sqrt(pi). The
    // product is passed in because normalProbability also needs it without the weight, for its
    // bound on the tail.
    double weighted(double z, double product) const { return product * std::exp(-z * z) / SqrtPi; }

private:
    // Given the common factor, a variate lies below its upper limit with probability Phi(upper -
    // slope z). With lambda^2 = 1/2 the slope is sqrt(2); a limit of 2 becomes 2.828, so z = 1
    // gives Phi(1.414) = 0.921 and z = -1 gives Phi(4.243), almost 1.
    static void conditional(const ConditionalVariate &v, double z, double *atPlus, double *atMinus)
    {
        const double shift = z * v.slope;
        switch (v.kind) {
        case AS251::LowerLimitOnly:
            *atPlus = AS251::normalCdf(-v.lower + shift);
            *atMinus = AS251::normalCdf(-v.lower - shift);
            break;
        case AS251::UpperLimitOnly:
            *atPlus = AS251::normalCdf(v.upper - shift);
            *atMinus = AS251::normalCdf(v.upper + shift);
            break;
        // Between two limits: Phi(upper) - Phi(lower), with Phi(lower) written as 1 - Phi(-lower).
        default:
            *atPlus = AS251::normalCdf(v.upper - shift) + AS251::normalCdf(-v.lower + shift) - 1.0;
            *atMinus = AS251::normalCdf(v.upper + shift) + AS251::normalCdf(-v.lower - shift) - 1.0;
            break;
        }
    }
};

// Adaptive Simpson over the panels of the normal form.
class NormalSimpson
{
public:
    // Tested only before a further halving, so the count can run a little past it.
    static constexpr int MaxEvaluations = 800;
    static constexpr int MaxLevel = 20;
    static constexpr double MinStep = 1e-7;
    static constexpr double NegligibleDifference = 1e-10;

    explicit NormalSimpson(NormalIntegrand &f) : f(f) {}

    double valueAt(double z) { return f.weighted(z, f.symmetricProduct(z)); }

    // Simpson on [start, start + width] with its ends and middle known, halved until
    // the halves agree with the whole within tolerance.
    double refine(double start, double width, double f1, double f3, double f5, double whole, double tolerance,
                  int level, double *error)
    {
        // The new points are the quarter points: a width of 0.24 makes dx 0.12 and puts them 0.06
        // and 0.18 after the start. The ends and the middle come from the caller, so each level
        // costs two evaluations.
        const double dx = 0.5 * width;
        const double f2 = valueAt(start + 0.5 * dx);
        const double f4 = valueAt(start + 1.5 * dx);
        const double left = dx / 6.0 * (f1 + 4.0 * f2 + f3);
        const double right = dx / 6.0 * (f3 + 4.0 * f4 + f5);
        const double difference = std::fabs(whole - (left + right));
        // The full difference is added to the error. For a smooth integrand the halves are much
        // closer to the truth than that, so the estimate errs on the large side.
        if (difference <= tolerance || difference < NegligibleDifference) {
            *error += difference;
            return left + right;
        }
        if (fault == 0 && f.evaluations >= MaxEvaluations)
            fault = DunnettTooManyEvaluations;
        if (fault == 0 && (std::fabs(dx) <= MinStep || level > MaxLevel))
            fault = DunnettHalvingTooDeep;
        // Once a fault is set it stays, and all halving stops: this interval and each later one is
        // taken as it stands after its two evaluations, with its difference counted in the error.
        if (fault != 0) {
            *error += difference;
            return left + right;
        }
        return refine(start, dx, f1, f2, f3, left, 0.5 * tolerance, level + 1, error) +
               refine(start + dx, dx, f3, f4, f5, right, 0.5 * tolerance, level + 1, error);
    }

    int fault = 0;

private:
    NormalIntegrand &f;
};

// Outer integrand of the Student form: values and inner error bounds carried together.
struct ValueAndBound {
    double value = 0.0;
    double bound = 0.0;
};

ValueAndBound operator+(ValueAndBound a, ValueAndBound b)
{
    return {a.value + b.value, a.bound + b.bound};
}

// The width may be negative, because the Student form integrates its upper half from 1 down to 0;
// the absolute value makes both halves count as positive. Bounds get the same weights as the
// values they belong to.
ValueAndBound simpson(double width, ValueAndBound f1, ValueAndBound f2, ValueAndBound f3)
{
    const double w = std::fabs(width) / 6.0;
    return {w * (f1.value + 4.0 * f2.value + f3.value), w * (f1.bound + 4.0 * f2.bound + f3.bound)};
}

// y^(nu/2 - 1) e^-y / Gamma(nu/2), the density of y = nu s^2 / 2.
double halfChiSquareDensity(double y, double nu)
{
    if (y <= 0.0)
        return 0.0;
    short ignored = 0;
    // Worked in logarithms because Gamma(nu/2) overflows a double beyond nu of about 343, while
    // this is used up to 500.
    const double logDensity = (0.5 * nu - 1.0) * std::log(y) - y - lgammafn(0.5 * nu, &ignored);
    return logDensity < -23.0 ? 0.0 : std::exp(logDensity);
}

// Adaptive Simpson for the outer integral of the Student form. Each evaluation runs a complete
// normalProbability with the limits scaled by s, so points of negligible weight are skipped before
// that. The pointers are borrowed from the caller and must stay valid while the object is used.
class StudentSimpson
{
public:
    static constexpr int MaxLevel = 28;
    static constexpr double MinStep = 4e-6;
    // Noise of the inner integrals could otherwise halve without end; running
    // out of evaluations is reported like the normal form's limit.
    static constexpr int MaxEvaluations = 5000;
    static constexpr double NegligibleWeight = 1e-8;

    StudentSimpson(double nu, int n, const double *lower, const double *upper, const double *lambda,
                   const int *kind, double innerEps, double initialStep)
        : nu(nu), n(n), lower(lower), upper(upper), lambda(lambda), kind(kind), innerEps(innerEps),
          initialStep(initialStep)
    {
    }

    // The integral over s = chi_nu / sqrt(nu) in the variable z = (s - 1) / (s + 1).
    ValueAndBound valueAt(double z)
    {
        ++evaluations;
        // The ends stand for s = 0 and infinite s, where the formula below would fail; the
        // integrand is 0 there.
        if (z <= -1.0 || z >= 1.0)
            return {};
        const double s = (1.0 + z) / (1.0 - z);
        // The density is in y = nu s^2 / 2, so the weight carries dy/ds = nu s and ds/dz = 2 / (1
        // - z)^2. z = 0 maps to s = 1, z = 0.5 to s = 3 and z = -0.5 to s = 1/3.
        const double weight = s * nu * 2.0 / ((1.0 - z) * (1.0 - z)) * halfChiSquareDensity(0.5 * nu * s * s, nu);
        if (weight <= NegligibleWeight)
            return {};
        std::array<double, AS251::MaxVariates> scaledLower;
        std::array<double, AS251::MaxVariates> scaledUpper;
        for (int i = 0; i < n; ++i) {
            // A t value below the limit is a normal value below s times the limit. s is positive
            // here, so the limits keep their order and infinite ones stay infinite.
            scaledLower[i] = s * lower[i];
            scaledUpper[i] = s * upper[i];
        }
        const AS251::Probability inner = AS251::normalProbability(n, scaledLower.data(), scaledUpper.data(),
                                                                  lambda, kind, innerEps, initialStep);
        // Keeps the first inner fault. The value is still used, so the outer integral goes on to
        // its end.
        if (innerFault == 0)
            innerFault = inner.fault;
        return {weight * inner.value, weight * inner.errorBound};
    }

    ValueAndBound refine(double start, double width, ValueAndBound f1, ValueAndBound f3, ValueAndBound f5,
                         ValueAndBound whole, double tolerance, int level, double *error)
    {
        const double dx = 0.5 * width;
        const ValueAndBound f2 = valueAt(start + 0.5 * dx);
        const ValueAndBound f4 = valueAt(start + 1.5 * dx);
        const ValueAndBound left = simpson(dx, f1, f2, f3);
        const ValueAndBound right = simpson(dx, f3, f4, f5);
        const ValueAndBound sum = left + right;
        const double difference = std::fabs(whole.value - sum.value);
        if (difference <= tolerance) {
            *error += difference;
            return sum;
        }
        // A too narrow interval is taken as it is and the others go on; running out
        // of evaluations stops all halving.
        const bool tooNarrow = std::fabs(dx) <= MinStep || level > MaxLevel;
        // This replaces an earlier halving fault, because the test below looks for this code to
        // stop the remaining halving.
        if (evaluations >= MaxEvaluations)
            fault = DunnettTooManyEvaluations;
        else if (tooNarrow && fault == 0)
            fault = DunnettStudentHalvingTooDeep;
        if (tooNarrow || fault == DunnettTooManyEvaluations) {
            *error += difference;
            return sum;
        }
        // What the left half leaves of its share of the tolerance goes to the right half.
        double leftError = 0.0;
        const ValueAndBound l = refine(start, dx, f1, f2, f3, left, 0.5 * tolerance, level + 1, &leftError);
        // With a tolerance of 1e-6 each half has 5e-7; if the left uses 2e-7, the right gets 8e-7.
        // A left half that overspends does not shrink the right's own share. The left must
        // therefore be finished first.
        const double rightTolerance = 0.5 * tolerance + std::max(0.0, 0.5 * tolerance - leftError);
        double rightError = 0.0;
        const ValueAndBound r = refine(start + dx, dx, f3, f4, f5, right, rightTolerance, level + 1, &rightError);
        *error += leftError + rightError;
        return l + r;
    }

    int evaluations = 0;
    int fault = 0;
    // Kept apart from fault, since studentProbability reports an inner fault ahead of the outer
    // integral's own.
    int innerFault = 0;

private:
    double nu;
    int n;
    const double *lower;
    const double *upper;
    const double *lambda;
    const int *kind;
    double innerEps;
    double initialStep;
};

// Student t (or normal, for infinite degrees of freedom) distribution function and quantile.
double studentCdf(double x, double nu)
{
    short ignored = 0;
    // pnorm has to be chosen here because pt refuses infinite degrees of freedom. Zero and
    // negative values mean the normal limit as well.
    if (nu <= 0.0 || std::isinf(nu))
        return pnorm(x, 0.0, 1.0, 1, 0, &ignored);
    return pt(x, nu, 1, 0, &ignored);
}

double studentQuantile(double p, double nu)
{
    short ignored = 0;
    // At p = 1 both branches give MPLargeNumber; the flag that qnorm raises there is dropped.
    if (nu <= 0.0 || std::isinf(nu))
        return qnorm(p, 0.0, 1.0, 1, 0, &ignored);
    return qt(p, nu, 1, 0, &ignored);
}

// Below one degree of freedom the density of s is unbounded at 0 and the Student
// form's Simpson rule misses its mass there, by up to 1e-3 for one-sided bounds.
bool belowOneDegreeOfFreedom(double nu)
{
    // Zero and below are left out because they stand for the normal limit, not for few degrees of
    // freedom.
    return nu > 0.0 && nu < 1.0;
}

void setError(int *errorCode, int code)
{
    // Overwrites whatever code is there, unlike designProbability, which writes only over a 0.
    if (errorCode)
        *errorCode = code;
}

// The checks both routines make first.
bool refused(double x, double k, double nu, double eps, int *errorCode)
{
    if (std::isnan(x) || std::isnan(k) || std::isnan(nu) || std::isnan(eps)) {
        setError(errorCode, DunnettBadArgument);
        return true;
    }
    // Only the upper end is checked here; what a k below 2 means is left to the callers. The
    // design form passes 1, so this test never refuses it.
    if (k > DunnettMaxGroups) {
        setError(errorCode, DunnettTooManyGroups);
        return true;
    }
    return false;
}

} // namespace

namespace AS251 {

double normalCdf(double x)
{
    // Through erfc, small lower-tail probabilities keep their leading digits, which 1 minus the
    // upper tail would lose.
    return 0.5 * codyErfc(-x / Sqrt2);
}

double normalQuantile(double p, int *fault)
{
    static const double a[4] = {2.50662823884, -18.61500062529, 41.39119773534, -25.44106049637};
    static const double b[4] = {-8.47351093090, 23.08336743743, -21.06224101826, 3.13082909833};
    static const double c[4] = {-2.78718931138, -2.29796479134, 4.85014127135, 2.32121276858};
    static const double d[2] = {3.54388924762, 1.63706781897};
    *fault = 0;
    const double q = p - 0.5;
    // For p from 0.08 to 0.92 a rational function in q squared, odd in q. Outside that the tails
    // use sqrt(-log r), r being the smaller tail, and the sign is put back at the end.
    if (std::fabs(q) <= 0.42) {
        const double r = q * q;
        return q * (((a[3] * r + a[2]) * r + a[1]) * r + a[0]) /
               ((((b[3] * r + b[2]) * r + b[1]) * r + b[0]) * r + 1.0);
    }
    double r = q > 0.0 ? 1.0 - p : p;
    // Catches 0, 1, anything outside them and NaN, for which the logarithm has no use.
    if (!(r > 0.0)) {
        *fault = 1;
        return 0.0;
    }
    r = std::sqrt(-std::log(r));
    const double value = (((c[3] * r + c[2]) * r + c[1]) * r + c[0]) / ((d[1] * r + d[0]) * r + 1.0);
    return q < 0.0 ? -value : value;
}

Probability normalProbability(int n, const double *lower, const double *upper, const double *lambda,
                              const int *kind, double eps, double initialStep)
{
    Probability out;
    out.fault = checkArguments(n, lower, upper, lambda, kind);
    if (out.fault != 0)
        return out;

    // Variates without a common factor are independent: their probabilities multiply.
    double independent = 1.0;
    NormalIntegrand f;
    for (int i = 0; i < n; ++i) {
        if (lambda[i] == 0.0) {
            if (kind[i] == LowerLimitOnly)
                independent *= 1.0 - normalCdf(lower[i]);
            else if (kind[i] == UpperLimitOnly)
                independent *= normalCdf(upper[i]);
            else
                independent *= normalCdf(upper[i]) - normalCdf(lower[i]);
            // A product this small counts as 0, and the integral is then skipped altogether.
            if (independent <= 1e-10)
                independent = 0.0;
            continue;
        }
        const double den = std::sqrt(1.0 - lambda[i] * lambda[i]);
        // The variates with a common factor are packed to the front of the array, so their index
        // there can differ from i.
        f.variate[f.variates++] = {lower[i] / den, upper[i] / den, lambda[i] * Sqrt2 / den, kind[i]};
    }
    out.value = independent;
    if (f.variates == 0 || independent == 0.0)
        return out;

    // With one-sided limits that all pull the same way, the product tends to 1 on one side of z
    // and 0 on the other, and the offset of -1 cancels that. A variate with both limits, or two
    // that pull opposite ways, makes it vanish on both sides, and no offset is wanted.
    const ConditionalVariate &first = f.variate[0];
    for (int i = 0; i < f.variates; ++i) {
        const ConditionalVariate &v = f.variate[i];
        if (v.kind == BothLimits || (v.kind != first.kind && v.slope * first.slope > 0.0) ||
            (v.kind == first.kind && v.slope * first.slope < 0.0))
            f.offset = 0.0;
    }

    // The integral runs from 0 to where the normal tail falls below eps / 20, in panels.
    const double tailEps = eps * 0.05;
    int quantileFault = 0;
    const double zUpper = -normalQuantile(tailEps, &quantileFault) / Sqrt2;
    // An eps of 0 or less, or of 20 and more, gives a tail probability outside the open range 0 to
    // 1 and ends here.
    if (quantileFault != 0) {
        out.value = 0.0;
        out.fault = DunnettBadArgument;
        return out;
    }
    const double step = initialStep > 0.0 ? initialStep : 0.24;
    // With eps = 1e-5 the tail share is 5e-7, zUpper is about 3.46, and steps of 0.24 make 14 + 1
    // = 15 panels. The cap at 1e6 keeps the conversion to int in range for a tiny step.
    const int panels = std::max(1, static_cast<int>(std::min(zUpper / step, 1e6)) + 1);
    const double panelShare = (eps - tailEps) / panels;
    double panelTolerance = panelShare;

    NormalSimpson integrator(f);
    double z = 0.0;
    double productAtZ = f.symmetricProduct(z);
    double valueAtZ = f.weighted(z, productAtZ);
    double integral = 0.0;
    double errorSum = 0.0;
    double tailBound = 0.0;
    for (;;) {
        const double zEnd = z + step;
        const double valueAtMid = integrator.valueAt(z + 0.5 * step);
        const double productAtEnd = f.symmetricProduct(zEnd);
        const double valueAtEnd = f.weighted(zEnd, productAtEnd);
        const double whole = step / 6.0 * (valueAtZ + 4.0 * valueAtMid + valueAtEnd);
        double panelError = 0.0;
        integral += integrator.refine(z, step, valueAtZ, valueAtMid, valueAtEnd, whole, panelTolerance, 1,
                                      &panelError);
        errorSum += panelError;
        // A panel that needed less than its share passes the rest to the next one.
        panelTolerance = panelShare + std::max(0.0, panelTolerance - panelError);
        // Beyond zEnd the weight integrates to Phi(-sqrt(2) zEnd). Multiplied by the size of the
        // product there, this bounds what is left out, provided the product no longer grows; hence
        // the test that follows.
        tailBound = std::fabs(productAtEnd) * normalCdf(-Sqrt2 * zEnd) + errorSum;
        const bool fallingOff = (productAtZ > 0.0 && productAtEnd <= productAtZ) ||
                                (productAtZ < 0.0 && productAtEnd >= productAtZ);
        if (fallingOff &&
            (tailBound <= eps || f.evaluations >= NormalSimpson::MaxEvaluations || zEnd >= zUpper))
            break;
        z = zEnd;
        productAtZ = productAtEnd;
        valueAtZ = valueAtEnd;
        if (!(z < zUpper && f.evaluations < NormalSimpson::MaxEvaluations))
            break;
    }
    // The weight integrates to 1/2 over z from 0 up, so an offset of -1 has taken 1/2 from the
    // integral, which is put back here. The independent variates multiply in last.
    out.value = (integral - 0.5 * f.offset) * independent;
    out.errorBound = tailBound;
    out.fault = integrator.fault;
    if (out.fault == 0 && f.evaluations >= NormalSimpson::MaxEvaluations)
        out.fault = DunnettTooManyEvaluations;
    // Reported only when nothing else went wrong; the value is returned in either case.
    if (out.fault == 0 && out.errorBound > eps)
        out.fault = DunnettBoundTooLarge;
    return out;
}

Probability studentProbability(double df, int n, const double *lower, const double *upper, const double *lambda,
                               const int *kind, double eps, double initialStep)
{
    // Zero, negative and NaN degrees of freedom also take the normal form; designProbability
    // passes 0 to ask for it.
    if (!(df > 0.0) || std::isinf(df))
        return normalProbability(n, lower, upper, lambda, kind, eps, initialStep);
    Probability out;
    out.fault = checkArguments(n, lower, upper, lambda, kind);
    if (out.fault != 0)
        return out;

    // Half of eps goes to the inner integrals, the other half is split between the two outer
    // halves: 1e-5 gives 5e-6 inside and 2.5e-6 for each half.
    const double innerEps = 0.5 * eps;
    StudentSimpson integrator(df, n, lower, upper, lambda, kind, innerEps, initialStep);
    // Two halves, z from -1 to 0 and from 1 to 0; the integrand vanishes at +/-1.
    const ValueAndBound atZero = integrator.valueAt(0.0);
    ValueAndBound total;
    double tolerance = 0.5 * innerEps;
    double errorSum = 0.0;
    for (double start : {-1.0, 1.0}) {
        // Both halves run towards z = 0, so they share the value computed there, and the second
        // has a negative width.
        const double width = -start;
        const ValueAndBound atMid = integrator.valueAt(start + 0.5 * width);
        const ValueAndBound whole = simpson(width, ValueAndBound{}, atMid, atZero);
        double halfError = 0.0;
        total = total + integrator.refine(start, width, ValueAndBound{}, atMid, atZero, whole, tolerance, 1,
                                          &halfError);
        errorSum += halfError;
        tolerance = 0.5 * innerEps + std::max(0.0, tolerance - halfError);
    }
    out.value = total.value;
    // The outer halving error plus the inner bounds integrated with the same weights.
    out.errorBound = errorSum + total.bound;
    out.fault = integrator.innerFault != 0 ? integrator.innerFault : integrator.fault;
    return out;
}

} // namespace AS251

namespace {

// The probability for m comparisons whose correlations are lambda_i lambda_j,
// after the checks of the callers.
double designProbability(double t, int m, const double *lambdas, double nu, int twoSided, double eps,
                         int *errorCode)
{
    if (eps <= 0.0)
        eps = DefaultAccuracy;
    std::array<double, AS251::MaxVariates> lower;
    std::array<double, AS251::MaxVariates> upper;
    std::array<double, AS251::MaxVariates> lambda;
    std::array<int, AS251::MaxVariates> kind;
    for (int i = 0; i < m; ++i) {
        // The lower limit of a one-sided comparison is a filler that its kind keeps from being
        // read.
        lower[i] = twoSided ? -t : 0.0;
        upper[i] = t;
        // Without coefficients all comparisons get the one for equal group sizes.
        lambda[i] = lambdas ? lambdas[i] : DunnettLambda;
        kind[i] = twoSided ? AS251::BothLimits : AS251::UpperLimitOnly;
    }
    auto evaluate = [&](double df) {
        return AS251::studentProbability(df, m, lower.data(), upper.data(), lambda.data(), kind.data(), eps);
    };

    double result = 0.0;
    int fault = 0;
    if (nu <= 0.0 || std::isinf(nu) || nu <= 500.0) {
        const AS251::Probability p = evaluate(nu);
        result = p.value;
        fault = p.fault;
    } else {
        // Beyond 500 degrees of freedom: quadratic in 500 / nu through the normal form (x = 0)
        // and the Student form at 500 (x = 1) and 250 (x = 2).
        const AS251::Probability pInf = evaluate(0.0);
        const AS251::Probability p500 = evaluate(500.0);
        const AS251::Probability p250 = evaluate(250.0);
        const double x = 500.0 / nu;
        // The parabola meets pInf at x = 0, p500 at x = 1 and p250 at x = 2. For nu = 1000, x is
        // 0.5 and the result is 0.375 pInf + 0.75 p500 - 0.125 p250.
        result = pInf.value + x * (4.0 * p500.value - p250.value - 3.0 * pInf.value) / 2.0 +
                 x * x * (p250.value - 2.0 * p500.value + pInf.value) / 2.0;
        fault = pInf.fault != 0 ? pInf.fault : (p500.fault != 0 ? p500.fault : p250.fault);
    }
    // The Student form's own halving limit costs little accuracy and is not reported.
    if (errorCode && *errorCode == 0 && fault != DunnettStudentHalvingTooDeep)
        *errorCode = fault;
    return result;
}

// The checks of the design forms: 1 to 50 comparisons, coefficients in [0, 1).
bool refusedDesign(double x, int m, const double *lambda, double nu, double eps, int *errorCode)
{
    if (refused(x, 1.0, nu, eps, errorCode))
        return true;
    if (m < 1 || m > AS251::MaxVariates || !lambda) {
        setError(errorCode, DunnettTooManyGroups);
        return true;
    }
    // Stricter than the integration below, which also takes negative coefficients. NaN is refused
    // by the same test.
    for (int i = 0; i < m; ++i)
        if (!(lambda[i] >= 0.0 && lambda[i] < 1.0)) {
            setError(errorCode, DunnettBadCorrelation);
            return true;
        }
    return false;
}

} // namespace

namespace {

// The probability of a bound for m comparisons after the argument checks.
double probabilityOfBound(double t, int m, const double *lambda, double nu, int twoSided, double eps,
                          int *errorCode)
{
    // These answers need no integration, and the order matters: an infinite bound must not reach
    // pt or pnorm, which refuse it, and a single comparison is answered before the check on
    // degrees of freedom below 1.
    if (twoSided && t <= 0.0)
        return 0.0;
    if (std::isinf(t))
        return t > 0.0 ? 1.0 : 0.0;
    // One comparison is Student's t whatever its coefficient.
    if (m == 1) {
        const double p = studentCdf(t, nu);
        // The probability between -t and t: a distribution function of 0.975 gives 0.95.
        return twoSided ? 2.0 * p - 1.0 : p;
    }
    if (belowOneDegreeOfFreedom(nu)) {
        setError(errorCode, DunnettBadArgument);
        return 0.0;
    }
    return designProbability(t, m, lambda, nu, twoSided, eps, errorCode);
}

} // namespace

double PDunnett(double t, double k, double nu, int twoSided, double eps, int *errorCode)
{
    if (refused(t, k, nu, eps, errorCode))
        return 0.0;
    // Fewer than two groups leave nothing to compare. They are let through only where the answer
    // is 0 or 1 whatever k is.
    if (!(k >= 2.0) && !(twoSided && t <= 0.0) && !std::isinf(t)) {
        setError(errorCode, DunnettTooManyGroups);
        return 0.0;
    }
    // k counts the control, so 4 groups make 3 comparisons, and a fraction is cut off. The 1 for a
    // smaller k is a filler: probabilityOfBound returns before using it.
    return probabilityOfBound(t, k >= 2.0 ? static_cast<int>(k - 1.0) : 1, nullptr, nu, twoSided, eps, errorCode);
}

double PDunnettDesign(double t, int m, const double *lambda, double nu, int twoSided, double eps, int *errorCode)
{
    if (refusedDesign(t, m, lambda, nu, eps, errorCode))
        return 0.0;
    return probabilityOfBound(t, m, lambda, nu, twoSided, eps, errorCode);
}

namespace {

// x as a polynomial in g through the points, evaluated at g = 0 (Neville).
double inverseInterpolate(const double *x, const double *g, int count)
{
    std::array<double, 5> p;
    for (int i = 0; i < count; ++i)
        p[i] = x[i];
    // After round m, p[i] is the polynomial through points i to i + m, taken at g = 0. The points
    // (x = 2, g = -1) and (x = 3, g = 1) give 2.5. Equal g values divide by zero; solveBound
    // bisects when that yields no x inside its bracket. The array limits count to 5.
    for (int m = 1; m < count; ++m) {
        for (int i = 0; i + m < count; ++i)
            p[i] = (-g[i + m] * p[i] + g[i] * p[i + 1]) / (g[i] - g[i + m]);
    }
    return p[0];
}

} // namespace

namespace {

// The bound whose probability is p, for `comparisons` comparisons whose
// probability of a bound is probability(x, error), after the argument checks.
template <typename Probability>
double solveBound(double p, double comparisons, double nu, int twoSided, double eps, int *errorCode,
                  Probability probability)
{
    const bool single = comparisons <= 1.0;
    // A probability of 0 is accepted for a single comparison only, where the quantile function
    // answers it.
    if (p < 0.0 || (!single && p == 0.0)) {
        setError(errorCode, DunnettProbabilityNotPositive);
        return 0.0;
    }
    if (p > 1.0) {
        setError(errorCode, DunnettProbabilityNotBelowOne);
        return 0.0;
    }
    // A two-sided 0.95 leaves 0.025 in each tail, so the 0.975 quantile is the bound.
    if (single)
        return studentQuantile(twoSided ? 0.5 * p + 0.5 : p, nu);
    if (belowOneDegreeOfFreedom(nu)) {
        setError(errorCode, DunnettBadArgument);
        return 0.0;
    }

    const double tolerance = eps > 0.0 ? eps : DefaultAccuracy;
    const double target = std::log(p / (1.0 - p));
    const double alpha = (1.0 - p) * (twoSided ? 0.5 : 1.0);
    const double unadjusted = studentQuantile(1.0 - alpha, nu);
    const double bonferroni = studentQuantile(1.0 - alpha / comparisons, nu);
    // The true bound lies between the two quantiles. For p = 0.95, two-sided, 3 comparisons and
    // the normal limit they are 1.960 and 2.394. p = 1 also ends here, since both are then the
    // same largest value.
    if (unadjusted >= bonferroni) {
        setError(errorCode, DunnettBoundsCrossed);
        return 0.0;
    }

    // Log-odds distance from the target; a probability at 0 or 1 ends the search.
    int endCode = 0;
    // The substitutes for 0 and 1 only keep the logarithm finite. endCode is the real report, so
    // it must be read after each evaluation before the value is used.
    auto g = [&](double x) {
        int ignored = 0;
        double prob = probability(x, &ignored);
        if (prob <= 0.0) {
            prob = 1e-6;
            endCode = DunnettProbabilityNotPositive;
        } else if (prob >= 1.0) {
            prob = 0.999999;
            endCode = DunnettProbabilityNotBelowOne;
        }
        return std::log(prob / (1.0 - prob)) - target;
    };

    constexpr int MaxEvaluations = 50;
    constexpr double OpenBound = 1e20;
    std::array<double, MaxEvaluations + 1> xs;
    std::array<double, MaxEvaluations + 1> gs;
    xs[0] = bonferroni - 0.05 * (bonferroni - unadjusted);
    gs[0] = g(xs[0]);
    if (endCode == 0) {
        xs[1] = bonferroni;
        gs[1] = g(xs[1]);
    }
    if (endCode != 0) {
        setError(errorCode, endCode);
        return 0.0;
    }
    // The secant step divides by this difference.
    if (std::fabs(gs[0] - gs[1]) < 1e-20) {
        setError(errorCode, DunnettFlatStart);
        return 0.0;
    }
    // 1 when g rises with x, -1 when it falls. Multiplying g by it makes a positive value mean
    // that x is too large, which the bracket updates rely on.
    const double direction = (xs[0] - xs[1]) * (gs[0] - gs[1]) > 0.0 ? 1.0 : -1.0;
    double lo;
    double hi;
    if (gs[0] * gs[1] <= 0.0) {
        lo = std::min(xs[0], xs[1]);
        hi = std::max(xs[0], xs[1]);
    } else if (direction * gs[0] > 0.0) {
        lo = unadjusted;
        hi = std::min(xs[0], xs[1]);
    } else {
        lo = std::max(xs[0], xs[1]);
        hi = bonferroni;
    }

    int stored = 2;
    int evaluations = 2;
    double lastAbsG = std::fabs(gs[1]);
    bool bisectNext = false;
    double openStep = 1.0;
    for (;;) {
        double x;
        if (stored < 5) {
            // Secant through the two newest points.
            const int a = stored - 2;
            const int b = stored - 1;
            x = xs[b] - gs[b] * (xs[b] - xs[a]) / (gs[b] - gs[a]);
        } else {
            // From the third point on, at most the five newest.
            const int first = std::max(2, stored - 5);
            // The two starting guesses are left out: 5 stored points use the last three, 9 stored
            // points the last five.
            x = inverseInterpolate(&xs[first], &gs[first], stored - first);
        }
        // The negated range test also sends a NaN step to bisection.
        if (bisectNext || !(x >= lo && x <= hi)) {
            const bool loOpen = lo <= -OpenBound;
            const bool hiOpen = hi >= OpenBound;
            if (!loOpen && !hiOpen) {
                x = 0.5 * (lo + hi);
            } else if (lastAbsG > tolerance) {
                // With one end practically infinite a midpoint would be useless, so the search
                // steps out from the other end by 1, 2, 4 and so on, without passing the quantile
                // on that side.
                x = loOpen ? std::max(hi - openStep, unadjusted) : std::min(lo + openStep, bonferroni);
                openStep *= 2.0;
            }
        }
        // The test looks at the last evaluated point, so the x returned is the step that follows
        // it. The tolerance is in log-odds: near p = 0.95 an error of 1e-5 there is about 5e-7 in
        // the probability.
        if (lastAbsG < tolerance)
            return x;
        if (evaluations >= MaxEvaluations) {
            setError(errorCode, DunnettNoConvergence);
            return x;
        }
        const double gx = g(x);
        ++evaluations;
        if (endCode != 0) {
            setError(errorCode, endCode);
            return x;
        }
        // Each earlier point must lie on the side of x that its g says. If one does not, the noise
        // of the integration has outgrown the differences and further steps would mean nothing;
        // the current x is returned with the fault.
        for (int j = 0; j < stored; ++j) {
            if ((xs[j] - x) * (gs[j] - gx) * direction < 0.0) {
                setError(errorCode, DunnettNotMonotone);
                return x;
            }
        }
        if (direction * gx < 0.0)
            lo = x;
        else if (direction * gx > 0.0)
            hi = x;
        // A point is kept for interpolation only if it cuts |g| by at least a fifth. After 0.10, a
        // value of 0.07 is stored; 0.09 is not and makes the next step a bisection. The bracket
        // has been narrowed in either case.
        bisectNext = !(std::fabs(gx) <= 0.8 * lastAbsG);
        if (!bisectNext) {
            xs[stored] = x;
            gs[stored] = gx;
            ++stored;
        }
        lastAbsG = std::fabs(gx);
    }
}

} // namespace

double QDunnett(double p, double k, double nu, int twoSided, double eps, int *errorCode)
{
    if (refused(p, k, nu, eps, errorCode))
        return 0.0;
    // eps sets only how closely the search meets the target; the probabilities inside keep the
    // default accuracy. The k groups include the control, hence k - 1 comparisons.
    return solveBound(p, k - 1.0, nu, twoSided, eps, errorCode, [&](double x, int *error) {
        return PDunnett(x, k, nu, twoSided, DefaultAccuracy, error);
    });
}

double QDunnettDesign(double p, int m, const double *lambda, double nu, int twoSided, double eps, int *errorCode)
{
    if (refusedDesign(p, m, lambda, nu, eps, errorCode))
        return 0.0;
    // The coefficients are used by reference at every step of the search, so the array must not
    // change during the call.
    return solveBound(p, m, nu, twoSided, eps, errorCode, [&](double x, int *error) {
        return PDunnettDesign(x, m, lambda, nu, twoSided, DefaultAccuracy, error);
    });
}
