#include "curvefit/LevMar.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "plot/settings/GeneralFit.h"
#include "curvefit/GeneralFitCompiler.h"
#include "curvefit/LeastSquares.h"
#include "data/columns/RegInfo.h"
#include "formula/CProgramData.h"
#include "formula/numerics/CompensatedSum.h"
#include "formula/Calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using namespace GeneralFitMemory;

enum { MaxParameters = LevMarState::MaxParameters, Evaluated = 0, RunFailed = 1, Singular = -1 };

bool isFiniteValue(double v)
{
    return std::isfinite(v);
}

double orMarker(double v)
{
    return isFiniteValue(v) ? v : GeneralFitUndefined;
}

// A damped matrix whose pivots spread further than this (after scaling to a
// unit diagonal) solves to noise: more damping is the remedy.
constexpr double IllConditioned = 1e-15;

// Solves covar da = oneda and replaces covar by its inverse. The matrix is
// scaled to a unit diagonal first, so that parameters of very different
// sizes neither mislead the pivoting nor the test of its condition. A matrix
// nearly singular to working precision counts as singular: damped, more
// damping is the remedy; undamped, its inverse would be rounding noise
// passed off as a covariance (two parameters the data cannot part, with
// numeric derivatives, differ by rounding only).
int solveAndInvert(double *covar, double *da, const double *oneda, int mfit)
{
    double scale[MaxParameters];
    for (int j = 0; j < mfit; ++j) {
        const double d = covar[j * mfit + j];
        scale[j] = d > 0.0 && std::isfinite(d) ? 1.0 / std::sqrt(d) : 1.0;
    }
    double scaled[MaxParameters * MaxParameters];
    for (int j = 0; j < mfit; ++j)
        for (int k = 0; k < mfit; ++k)
            scaled[j * mfit + k] = covar[j * mfit + k] * scale[j] * scale[k];
    LU_Solve lu;
    if (lu.decompose(scaled, qint16(mfit)))
        return Singular;
    double smallest = HUGE_VAL;
    double largest = 0.0;
    for (int i = 0; i < mfit; ++i) {
        const double pivot = std::fabs(lu.rows.at(lu.permutation.at(i)).at(i));
        smallest = std::min(smallest, pivot);
        largest = std::max(largest, pivot);
    }
    if (!(smallest > 0.0) || smallest <= IllConditioned * largest)
        return Singular;
    double rhs[MaxParameters];
    for (int j = 0; j < mfit; ++j)
        rhs[j] = oneda[j] * scale[j];
    double y[MaxParameters];
    lu.solve(y, rhs, qint16(mfit));
    for (int j = 0; j < mfit; ++j)
        if (!isFiniteValue(y[j] * scale[j]))
            return Singular;
    for (int j = 0; j < mfit; ++j)
        da[j] = y[j] * scale[j];
    double unit[MaxParameters];
    double column[MaxParameters];
    for (int j = 0; j < mfit; ++j) {
        std::fill(unit, unit + mfit, 0.0);
        unit[j] = 1.0;
        lu.solve(column, unit, qint16(mfit));
        for (int i = 0; i < mfit; ++i)
            covar[i * mfit + j] = column[i] * scale[i] * scale[j];
    }
    return Evaluated;
}

// A parameter whose curvature has fallen to rounding beside the largest it
// had (a rate whose term has died away to nothing): the unit-diagonal
// scaling would hide it, and its covariance would be noise.
bool sensitivityLost(const double *alpha, const double *diagonal, int mfit)
{
    constexpr double Lost = std::numeric_limits<double>::epsilon() * std::numeric_limits<double>::epsilon();
    for (int j = 0; j < mfit; ++j)
        if (diagonal[j] > 0.0 && !(alpha[j * mfit + j] > Lost * diagonal[j]))
            return true;
    return false;
}

void updateStepFloor(LevMarState &state, int mfit)
{
    for (int j = 0; j < mfit; ++j) {
        const double d = state.diagonal[j];
        const double floor = d > 0.0 ? 1e-4 * std::sqrt(state.sumWeightedY2 / d) : 0.0;
        state.stepFloor[j] = isFiniteValue(floor) ? floor : 0.0;
    }
}

// What runGeneralFit gives back when it fails: the fit and the memories as
// they were before it started.
struct Undo {
    RegInfo regInfo;
    QVector<double> memories;
    QVector<QString> labels;
};

void restore(const Undo &undo, RegInfo &regInfo, Calculator &calculator)
{
    regInfo = undo.regInfo;
    calculator.restoreCalcMemoryState(undo.memories);
    for (int i = 0; i < undo.labels.size(); ++i)
        calculator.setAlphaMemory(i, undo.labels.at(i));
}

} // namespace

double generalFitCurveX(int m, int count, double xMin, double xMax, int scaleKind)
{
    if (count < 2)
        return xMin;
    // A range that a logarithm cannot take is spaced evenly instead.
    if (scaleKind >= 1 && scaleKind <= 3 && xMin > 0 && xMax > 0) {
        const double base = scaleKind == 1 ? 10.0 : scaleKind == 2 ? M_E : 2.0;
        const double ratio = std::pow(base, (std::log(xMax / xMin) / std::log(base)) / (count - 1));
        return std::pow(ratio, m) * xMin;
    }
    const double step = (xMax - xMin) / (count - 1);
    return m * step + xMin;
}

int mrqcof(DataWindow *window, Calculator &calculator, const QVector<WgtDataPair> &pairs, const double *a,
           const int *lista, int mfit, double *alpha, double *beta, double &chisq, AbortCheck &abortCheck,
           const double *stepFloor)
{
    std::fill(alpha, alpha + mfit * mfit, 0.0);
    std::fill(beta, beta + mfit, 0.0);
    chisq = 0.0;
    for (int k = 0; k < mfit; ++k) {
        const int memory = lista[k];
        // A zero parameter steps as if it were 1: a step of 1e-150 vanishes
        // beside any other term of the model, its derivative comes out 0 and
        // the matrix singular, so a fit started from m = 0 could not move.
        // For the same reason no step is smaller than the fit's floor for
        // the parameter, which matters as its answer nears 0.
        const double base = a[k] == 0.0 ? 1.0 : std::fabs(a[k]);
        const double step = std::max(base, stepFloor ? stepFloor[k] : 0.0) * GeneralFitDerivativeStep;
        const double up = a[k] + step;
        const double down = a[k] - step;
        calculator.setMemory(memory, a[k]);
        calculator.setMemory(FirstPerturbed - 1 + memory, up);
        calculator.setMemory(FirstLowered - 1 + memory, down);
        // Half the distance the two points really have, after rounding.
        calculator.setMemory(FirstStep - 1 + memory, (up - down) / 2.0);
    }
    const CProgramData &program = calculator.getProgram();
    double dyda[MaxParameters];
    // Compensated: near the minimum the fit compares chi-squares that differ
    // in their last digits.
    CompensatedSum sum;
    for (const WgtDataPair &pair : pairs) {
        calculator.setMemory(X, pair.x);
        if (calculator.runCalcProgram(window, program, abortCheck, Calculator::TraceOff, Calculator::RunWithoutUndo))
            return RunFailed;
        const double dy = pair.y - calculator.getMemory(Model);
        for (int k = 0; k < mfit; ++k)
            dyda[k] = calculator.getMemory(FirstPartial - 1 + lista[k]);
        for (int j = 0; j < mfit; ++j) {
            const double wt = dyda[j] * pair.weight;
            for (int k = 0; k <= j; ++k)
                alpha[j * mfit + k] += wt * dyda[k];
            beta[j] += dy * wt;
        }
        sum.add(dy * dy * pair.weight);
    }
    chisq = sum.value();
    for (int j = 1; j < mfit; ++j)
        for (int k = 0; k < j; ++k)
            alpha[k * mfit + j] = alpha[j * mfit + k];
    if (!isFiniteValue(chisq))
        chisq = GeneralFitUndefined;
    return Evaluated;
}

int mrqmin(DataWindow *window, Calculator &calculator, const QVector<WgtDataPair> &pairs, double *a,
           const int *lista, int mfit, double *covar, double *alpha, double &chisq, double &alamda,
           AbortCheck &abortCheck, bool reportSingular, LevMarState &state)
{
    if (alamda < 0.0) {
        alamda = 0.001;
        if (mrqcof(window, calculator, pairs, a, lista, mfit, alpha, state.beta, chisq, abortCheck) != Evaluated)
            return RunFailed;
        state.ochisq = chisq;
        for (int j = 0; j < mfit; ++j)
            state.diagonal[j] = isFiniteValue(alpha[j * mfit + j]) ? alpha[j * mfit + j] : 0.0;
        updateStepFloor(state, mfit);
    }
    if (alamda == 0.0 && sensitivityLost(alpha, state.diagonal, mfit)) {
        if (reportSingular)
            ShowErrorMessage(ErrorStrings::Err142);
        return Singular;
    }
    for (;;) {
        for (int j = 0; j < mfit; ++j) {
            for (int k = 0; k < mfit; ++k)
                covar[j * mfit + k] = alpha[j * mfit + k];
            covar[j * mfit + j] = alpha[j * mfit + j] + alamda * state.diagonal[j];
            state.oneda[j] = state.beta[j];
        }
        if (solveAndInvert(covar, state.da, state.oneda, mfit) == Evaluated)
            break;
        // The Marquardt rule: a matrix that cannot be solved is damped more,
        // which turns the step towards the gradient, until the damping
        // itself is the bound.
        if (alamda == 0.0 || alamda * 10.0 > GeneralFitMaxDamping) {
            if (reportSingular)
                ShowErrorMessage(ErrorStrings::Err142);
            return Singular;
        }
        alamda *= 10.0;
    }
    state.trialDamping = alamda;
    if (alamda == 0.0)
        return Evaluated;
    for (int j = 0; j < mfit; ++j)
        state.atry[j] = a[j] + state.da[j];
    if (mrqcof(window, calculator, pairs, state.atry, lista, mfit, covar, state.da, chisq, abortCheck,
               state.stepFloor) != Evaluated)
        return RunFailed;
    state.trialChisq = chisq;
    if (chisq < state.ochisq) {
        alamda *= 0.1;
        state.ochisq = chisq;
        std::copy(covar, covar + mfit * mfit, alpha);
        std::copy(state.da, state.da + mfit, state.beta);
        std::copy(state.atry, state.atry + mfit, a);
        for (int j = 0; j < mfit; ++j)
            if (isFiniteValue(alpha[j * mfit + j]))
                state.diagonal[j] = std::max(state.diagonal[j], alpha[j * mfit + j]);
        updateStepFloor(state, mfit);
    } else {
        alamda *= 10.0;
        chisq = state.ochisq;
    }
    return Evaluated;
}

namespace
{

// One fit's working state.
class GeneralFitRun
{
public:
    GeneralFitRun(DataWindow *window, Calculator &calculator, const QVector<WgtDataPair> &pairs, AbortCheck &check)
        : window(window), calc(calculator), pairs(pairs), check(check)
    {
    }

    // TooManyPasses also stands for a chi-square that never became finite.
    enum class End { Converged, Singular, Failed, Aborted, TooManyPasses, NoDecrease };

    // Steps until the chi-square settles; the covariance is in covar after
    // a converged end.
    End iterate(const GeneralFit &fit, bool reportSingular, double sumWeightedY2, int maxPasses);
    void storeResults(RegInfo &regInfo, const GeneralFit &fit, bool rSquared, bool singular) const;
    void writeStatistics(const GeneralFit &fit, bool singular) const;

    int mfit = 0;
    int lista[MaxParameters] = {};
    double a[MaxParameters] = {};
    double covar[MaxParameters * MaxParameters] = {};
    double alpha[MaxParameters * MaxParameters] = {};
    double chisq = 0.0;
    double previousChisq = 0.0;
    double tolerance = 0.0;
    int passes = 0;
    // Converged as closely as double precision allows, short of the
    // tolerance asked for.
    bool atRoundingLimit = false;

private:
    End failedRun() const { return CheckAbortState() ? End::Aborted : End::Failed; }
    double errorScale(const GeneralFit &fit) const;
    // Moves to a + step when chi-square there is at most bound.
    int takeStep(const double *step, double bound);

    DataWindow *window;
    Calculator &calc;
    const QVector<WgtDataPair> &pairs;
    AbortCheck &check;
    LevMarState state;
};

// How much rounding moves a chi-square: the residuals are differences of
// values of the size of the data, each rounded to the machine precision.
double roundingOf(double chisq, double sumWeightedY2)
{
    return 1e-12 * chisq + 16.0 * std::numeric_limits<double>::epsilon() * std::sqrt(chisq * sumWeightedY2);
}

// The undamped (Gauss-Newton) step from the parameters and what it tells of
// them: near the minimum the step is how far they still are from it, and
// the inverse curvature gives each one's standard error.
struct NewtonStep {
    bool solved = false;
    double step[MaxParameters] = {};
    // A parameter's own size: its value, or its standard error when that is
    // larger, so that a parameter whose answer is 0 is measured against how
    // well the data know it rather than against nothing. The standard error
    // counts only up to the parameter's typical size (its start or its
    // value, for a parameter not started at 0): one the data hardly fix (a
    // rate whose term has died away) would otherwise make any step look small.
    double size[MaxParameters] = {};
    // How closely double precision lets the step come to 0: the rounding of
    // the residuals carried through the inverse curvature, and of the value.
    double floor[MaxParameters] = {};
};

NewtonStep newtonStep(const double *alpha, const double *beta, const double *a, const double *start,
                      const double *diagonal, int mfit, double chisq, double errorScale2, double sumWeightedY2)
{
    NewtonStep n;
    double matrix[MaxParameters * MaxParameters];
    std::copy(alpha, alpha + mfit * mfit, matrix);
    n.solved = !sensitivityLost(alpha, diagonal, mfit) && solveAndInvert(matrix, n.step, beta, mfit) == Evaluated;
    const double eps = std::numeric_limits<double>::epsilon();
    for (int k = 0; k < mfit; ++k) {
        const double variance = n.solved ? std::fabs(matrix[k * mfit + k]) : 0.0;
        const double error = std::sqrt(variance * errorScale2);
        const double known = isFiniteValue(error) ? error : 0.0;
        // A parameter started at 0 has no typical size but its error.
        const double typical = start[k] != 0.0 ? std::max(std::fabs(start[k]), std::fabs(a[k])) : known;
        n.size[k] = std::max(std::fabs(a[k]), std::min(known, typical));
        n.floor[k] = 64.0 * eps * (std::fabs(a[k]) + std::sqrt(variance * std::max(sumWeightedY2, chisq)));
        if (!n.solved)
            n.step[k] = HUGE_VAL;
    }
    return n;
}

// Whether every change is within tol of its parameter's size.
bool withinSizes(const double *change, const NewtonStep &n, double tol, int mfit)
{
    for (int k = 0; k < mfit; ++k)
        if (!(std::fabs(change[k]) <= tol * n.size[k]))
            return false;
    return true;
}

// The undamped step is below soundTol on every parameter, or below what
// rounding lets it reach where soundTol asks for more; limited when rounding
// leaves it above the user's tolerance itself.
bool newtonConfirms(const NewtonStep &n, double soundTol, double parameterTol, int mfit, bool &limited)
{
    if (!n.solved)
        return false;
    limited = false;
    for (int k = 0; k < mfit; ++k) {
        const double g = std::fabs(n.step[k]);
        if (g <= soundTol * n.size[k])
            continue;
        if (!(g <= n.floor[k]))
            return false;
        limited = limited || g > parameterTol * n.size[k];
    }
    return true;
}

GeneralFitRun::End GeneralFitRun::iterate(const GeneralFit &fit, bool reportSingular, double sumWeightedY2,
                                          int maxPasses)
{
    double alamda = -1.0;
    // The step floor of the first call scales with it.
    state.sumWeightedY2 = sumWeightedY2;
    int result = mrqmin(window, calc, pairs, a, lista, mfit, covar, alpha, chisq, alamda, check, reportSingular, state);
    tolerance = sumWeightedY2 * fit.allowableError / 100.0;
    previousChisq = chisq;
    if (result == Singular)
        return End::Singular;
    if (result != Evaluated)
        return failedRun();

    // The user's tolerance is the change of each parameter in a step,
    // relative to its size (its value, or its standard error when larger:
    // a parameter whose answer is 0 converges too). A damped step can be
    // small far from the minimum, so the fit has converged only when,
    // besides, the undamped step from the parameters reached is below a
    // tenth of the square of that tolerance: the parameters are then known
    // to about that, not merely moving slowly. A tolerance finer than double
    // precision can reach stops at the rounding limit, which is reported.
    const double parameterTol = std::max(fit.allowableError, 0.0) / 100.0;
    const double soundTol = 0.1 * parameterTol * parameterTol;
    const double floor = 1e-28 * std::max(sumWeightedY2, 1e-300);
    const int freedom = std::max(int(pairs.size()) - mfit, 1);
    double start[MaxParameters];
    std::copy(a, a + mfit, start);
    const auto newtonHere = [&] {
        const double scale2 = fit.weightData ? 1.0 : chisq / freedom;
        return newtonStep(alpha, state.beta, a, start, state.diagonal, mfit, chisq, scale2, sumWeightedY2);
    };
    bool report = reportSingular;
    // The undamped step last taken where chi-square no longer told steps
    // apart: each must shrink, or rounding is all that is left.
    double lastFlatStep = HUGE_VAL;
    for (;;) {
        if (passes >= maxPasses)
            return End::TooManyPasses;
        if (check.checkForAbort(false))
            return End::Aborted;
        const double cPrev = chisq;
        previousChisq = cPrev;
        double before[MaxParameters];
        std::copy(a, a + mfit, before);
        result = mrqmin(window, calc, pairs, a, lista, mfit, covar, alpha, chisq, alamda, check, report, state);
        ++passes;
        if (result != Evaluated) {
            if (result != Singular)
                return failedRun();
            // Parameters the data no longer determine are never a silent
            // success, even after the first improvements.
            if (reportSingular && !report)
                ShowErrorMessage(ErrorStrings::Err142);
            return End::Singular;
        }
        // Data fitted exactly: nothing is left to decrease.
        if (chisq <= floor)
            break;
        double change[MaxParameters];
        for (int k = 0; k < mfit; ++k)
            change[k] = state.atry[k] - before[k];
        if (chisq < cPrev) {
            if (passes > 1)
                report = false;
            const NewtonStep newton = newtonHere();
            bool limited = false;
            if (withinSizes(change, newton, parameterTol, mfit) && newtonConfirms(newton, soundTol, parameterTol, mfit, limited)) {
                atRoundingLimit = limited;
                break;
            }
            continue;
        }
        // A small step taken with hardly any damping whose chi-square differs
        // from the present one only by rounding: chi-square can no longer
        // tell the steps apart, and the undamped step alone leads on.
        if (state.trialDamping <= 1e-2 && std::fabs(state.trialChisq - chisq) <= roundingOf(chisq, sumWeightedY2)) {
            const NewtonStep newton = newtonHere();
            const bool small = withinSizes(change, newton, std::max(parameterTol, 1e-6), mfit);
            // Parameters the data do not part: the final pass tells it.
            if (small && !newton.solved)
                break;
            if (small) {
                bool limited = false;
                if (newtonConfirms(newton, soundTol, parameterTol, mfit, limited)) {
                    atRoundingLimit = limited;
                    break;
                }
                double largest = 0.0;
                for (int k = 0; k < mfit; ++k)
                    largest = std::max(largest, std::fabs(newton.step[k]) / std::max(newton.size[k], 1e-300));
                // An undamped step that no longer shrinks is rounding: the
                // parameters are as close as double precision lets them be,
                // which falls short of the tolerance only where it is larger.
                if (largest > 0.5 * lastFlatStep) {
                    atRoundingLimit = largest > parameterTol;
                    break;
                }
                lastFlatStep = largest;
                if (takeStep(newton.step, chisq + roundingOf(chisq, sumWeightedY2)) == RunFailed)
                    return failedRun();
                continue;
            }
        }
        if (alamda >= GeneralFitMaxDamping)
            return End::NoDecrease;
    }
    // The undamped step leaves the covariance matrix.
    alamda = 0.0;
    result = mrqmin(window, calc, pairs, a, lista, mfit, covar, alpha, chisq, alamda, check, reportSingular, state);
    if (result == Singular)
        return End::Singular;
    return result == Evaluated ? End::Converged : failedRun();
}

int GeneralFitRun::takeStep(const double *step, double bound)
{
    double trial[MaxParameters];
    for (int k = 0; k < mfit; ++k)
        trial[k] = a[k] + step[k];
    double trialAlpha[MaxParameters * MaxParameters];
    double trialBeta[MaxParameters];
    double trialChisq = 0.0;
    if (mrqcof(window, calc, pairs, trial, lista, mfit, trialAlpha, trialBeta, trialChisq, check, state.stepFloor)
        != Evaluated)
        return RunFailed;
    if (!(trialChisq <= bound))
        return Evaluated;
    std::copy(trial, trial + mfit, a);
    std::copy(trialAlpha, trialAlpha + mfit * mfit, alpha);
    std::copy(trialBeta, trialBeta + mfit, state.beta);
    chisq = trialChisq;
    state.ochisq = trialChisq;
    return Evaluated;
}

double GeneralFitRun::errorScale(const GeneralFit &fit) const
{
    if (fit.weightData)
        return 1.0;
    const int freedom = pairs.size() - mfit;
    // As many pairs as parameters leave no residual to scale by.
    if (freedom <= 0)
        return GeneralFitUndefined;
    return std::sqrt(std::fabs(chisq / freedom));
}

void GeneralFitRun::storeResults(RegInfo &regInfo, const GeneralFit &fit, bool rSquared, bool singular) const
{
    regInfo.coefficients = QVector<double>(11, 0.0);
    regInfo.errors = QVector<double>(10, 0.0);
    for (int k = 0; k < mfit; ++k)
        regInfo.coefficients[k] = orMarker(a[k]);
    regInfo.coefficients[9] = chisq;

    const double s = errorScale(fit);
    const bool errorsDefined = !singular && s != GeneralFitUndefined;
    for (int k = 0; k < mfit; ++k)
        regInfo.errors[k] = errorsDefined ? orMarker(std::sqrt(std::fabs(covar[k * mfit + k])) * s)
                                          : GeneralFitUndefined;
    if (errorsDefined)
        regInfo.flags |= RegInfo::ErrorsValid;
    else
        regInfo.flags &= ~RegInfo::ErrorsValid;

    double sw = 0.0;
    double swy = 0.0;
    for (const WgtDataPair &p : pairs) {
        sw += p.weight;
        swy += p.weight * p.y;
    }
    const double mean = swy / sw;
    double ss = 0.0;
    for (const WgtDataPair &p : pairs)
        ss += p.weight * (p.y - mean) * (p.y - mean);
    double r = GeneralFitUndefined;
    const double r2 = 1.0 - chisq / ss;
    // A zero spread or an undefined chi-square leaves no correlation.
    if (ss > 0.0 && isFiniteValue(r2) && chisq != GeneralFitUndefined) {
        r = rSquared ? std::fabs(r2) : std::sqrt(std::fabs(r2));
        r = std::max(-1.0, std::min(1.0, r));
    }
    regInfo.coefficients[10] = r;
    regInfo.order = mfit;
}

void GeneralFitRun::writeStatistics(const GeneralFit &fit, bool singular) const
{
    const double s = errorScale(fit);
    int memory = FirstStatistic;
    for (int i = 0; i < mfit; ++i) {
        const double si = std::sqrt(std::fabs(covar[i * mfit + i]));
        for (int j = i; j < mfit; ++j, ++memory) {
            double value = GeneralFitUndefined;
            if (!singular) {
                if (j == i) {
                    if (s != GeneralFitUndefined)
                        value = orMarker(si * s);
                } else {
                    const double sj = std::sqrt(std::fabs(covar[j * mfit + j]));
                    value = orMarker(covar[i * mfit + j] / (si * sj));
                }
            }
            calc.setMemory(memory, value);
        }
    }
}

} // namespace

bool runGeneralFit(DataWindow *window, RegInfo &regInfo, GeneralFit &fit, const QVector<WgtDataPair> &pairs,
                   double sumWeightedY2, int pointCount, double xMin, double xMax, int scaleKind, bool rSquared,
                   bool reportSingular, int maxPasses)
{
    MPApplication *app = MPApplication::instance();
    Calculator *calculator = app ? GetCalculator() : nullptr;
    if (!calculator || !window)
        return true;
    CProgramData program(CProgramData::DefaultSteps, CProgramData::DefaultStrings);
    CProgramData model(CProgramData::DefaultSteps, CProgramData::DefaultStrings);
    if (extract_generalFitModel(window, fit, model) || extract_generalFit(window, fit, program))
        return true;
    const int n = fit.paramCount;
    if (pairs.size() < n) {
        ShowErrorMessage(ErrorStrings::Err142);
        return true;
    }

    // A fit started from a running macro hands the macro its program back.
    CalculatorNesting nesting(*calculator);
    Undo undo{regInfo, calculator->saveCalcMemState(), {}};
    for (int i = 0; i < Calculator::AlphaMemoryCount; ++i)
        undo.labels.append(calculator->getAlphaMemory(i));

    calculator->setProgram(program);
    AbortCheck check(500);
    check.start();
    const int beepsBefore = GetBeepCount();
    const auto fail = [&](GeneralFitRun::End end) {
        check.stop();
        restore(undo, regInfo, *calculator);
        // An abort inside a program run has had the calculator's beep: one
        // Escape, one beep.
        if (end == GeneralFitRun::End::Aborted && GetBeepCount() == beepsBefore)
            MPBeep();
        else if (end == GeneralFitRun::End::TooManyPasses || end == GeneralFitRun::End::NoDecrease)
            ShowErrorMessage(ErrorStrings::Err180);
        return true;
    };
    regInfo.clearAllPts();

    GeneralFitRun run(window, *calculator, pairs, check);
    if (calculator->runCalcProgram(window, program, check, Calculator::TraceOff, Calculator::RunWithoutUndo))
        return fail(CheckAbortState() ? GeneralFitRun::End::Aborted : GeneralFitRun::End::Failed);
    run.mfit = 0;
    for (int k = FirstParameter; k <= GeneralFit::PartialCount && run.mfit < MaxParameters; ++k)
        if (fit.testParamListPosition(k)) {
            run.lista[run.mfit] = k;
            run.a[run.mfit] = calculator->getMemory(k);
            ++run.mfit;
        }

    bool singular = false;
    if (run.mfit == 0) {
        // Nothing to fit: the chi-square of the model as it stands.
        double beta[MaxParameters];
        if (mrqcof(window, *calculator, pairs, run.a, run.lista, 0, run.alpha, beta, run.chisq, check) != Evaluated)
            return fail(CheckAbortState() ? GeneralFitRun::End::Aborted : GeneralFitRun::End::Failed);
        run.previousChisq = run.chisq;
        run.tolerance = sumWeightedY2 * fit.allowableError / 100.0;
    } else {
        const GeneralFitRun::End end = run.iterate(fit, reportSingular, sumWeightedY2, maxPasses);
        if (end != GeneralFitRun::End::Converged && end != GeneralFitRun::End::Singular)
            return fail(end);
        singular = end == GeneralFitRun::End::Singular;
    }
    // A chi-square that overflowed is no fit, whatever the steps did.
    if (!(run.chisq < GeneralFitUndefined))
        return fail(GeneralFitRun::End::TooManyPasses);

    for (int k = 0; k < run.mfit; ++k)
        calculator->setMemory(run.lista[k], run.a[k]);

    // The curve comes first: the model-only program reads no memory above
    // 20, which the triangle below may overwrite for eight or nine parameters.
    calculator->setProgram(model);
    QVector<double> xs(qMax(2, pointCount));
    QVector<double> ys(xs.size(), 0.0);
    for (int m = 0; m < xs.size(); ++m) {
        const double x = generalFitCurveX(m, xs.size(), xMin, xMax, scaleKind);
        xs[m] = orMarker(x);
        if (!isFiniteValue(x)) {
            ys[m] = GeneralFitUndefined;
            continue;
        }
        calculator->setMemory(X, x);
        // A curve cut short would be drawn as if the model fell to 0.
        if (calculator->runCalcProgram(window, model, check, Calculator::TraceOff, Calculator::RunWithoutUndo))
            return fail(CheckAbortState() ? GeneralFitRun::End::Aborted : GeneralFitRun::End::Failed);
        ys[m] = orMarker(calculator->getMemory(Model));
    }
    calculator->setProgram(program);

    run.storeResults(regInfo, fit, rSquared, singular);
    regInfo.flags &= ~(RegInfo::NotConverged | RegInfo::AtRoundingLimit);
    if (singular)
        regInfo.flags |= RegInfo::NotConverged;
    else if (run.atRoundingLimit)
        regInfo.flags |= RegInfo::AtRoundingLimit;
    regInfo.pointCount = xs.size();
    regInfo.xPoints = xs;
    regInfo.yPoints = ys;

    calculator->setMemory(ChiSquare, run.chisq);
    calculator->setMemory(Tolerance, orMarker(run.tolerance));
    calculator->setMemory(LastChange, orMarker(run.previousChisq - run.chisq));
    calculator->setMemory(Passes, run.passes);
    calculator->setMemory(ParameterCount, n);
    calculator->setMemory(DegreesOfFreedom, pairs.size() - n);
    run.writeStatistics(fit, singular);
    const QVector<QString> labels = GeneralFit::buildDefaultVarNameList();
    for (int k = 0; k < run.mfit; ++k)
        calculator->setAlphaMemory(k, labels.at(run.lista[k] - 1));
    calculator->setMemory(X, regInfo.coefficients.at(10));
    check.stop();
    return false;
}
