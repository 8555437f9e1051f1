#pragma once

#include "core/Geometry.h"

#include <QVector>

class AbortCheck;
class Calculator;
class DataWindow;
class GeneralFit;
class RegInfo;

// Fits a general fit by Levenberg-Marquardt. Every evaluation of the model
// and its partial derivatives is one run of the fit's compiled program in
// the application's calculator.

// The undefined marker stored where a result has no value; shown "NA".
constexpr double GeneralFitUndefined = 1.79e308;
// The most iteration passes of one fit; reaching it is a failure, told by
// message 180. Hard models from far starts take a few thousand passes.
constexpr int GeneralFitMaxPasses = 20000;
// The central-difference step of a parameter without a partial, relative to
// its value (a parameter at 0 steps as if it were 1): the cube root of the
// machine precision balances the difference's error (step squared times the
// third derivative) against the rounding of the model (precision over step).
constexpr double GeneralFitDerivativeStep = 6.0554544523933395e-06;
// The damping past which a matrix that stays singular ends the fit.
constexpr double GeneralFitMaxDamping = 1e16;

// Fits the pairs (weights multiply the squared residuals) and stores the
// parameters, errors, chi-square and R in regInfo with pointCount curve
// points from xMin to xMax spaced for scaleKind (0 linear, 1 base 10, 2 base
// e, 3 base 2). The results also go to the calculator: the parameters to
// memories 1-9, chi-square, tolerance, last change, passes, parameter count
// and degrees of freedom to 22-27, the statistics triangle from 30, R to 0,
// the labels "m1 =" ... to the string memories. True on failure; regInfo and
// the memories are then as they were (an abort beeps, a calculator error
// has shown its message, fewer pairs than parameters show message 142).
// maxPasses bounds the passes as GeneralFitMaxPasses does; a caller that runs
// many fits on arbitrary data may hold them to fewer.
bool runGeneralFit(DataWindow *window, RegInfo &regInfo, GeneralFit &fit, const QVector<WgtDataPair> &pairs,
                   double sumWeightedY2, int pointCount, double xMin, double xMax, int scaleKind, bool rSquared,
                   bool reportSingular, int maxPasses = GeneralFitMaxPasses);

// The damped steps. Arrays are 0-based: a and lista hold mfit parameters and
// their memories; matrices are mfit x mfit, row by row.
struct LevMarState {
    enum { MaxParameters = 9 };
    double beta[MaxParameters] = {};
    double da[MaxParameters] = {};
    double atry[MaxParameters] = {};
    double oneda[MaxParameters] = {};
    // The damping's scale of each parameter: the largest diagonal of the
    // curvature met so far (Marquardt's scaling as MINPACK keeps it), so
    // that a parameter whose sensitivity fades is still damped in its own
    // units. A parameter the model has never read stays 0.
    double diagonal[MaxParameters] = {};
    // The least size a parameter's derivative step is taken relative to: a
    // ten-thousandth of the change that moves the model by the size of the
    // data. A parameter close to 0 beside the model's other terms would
    // otherwise step by so little that its derivative drowns in rounding.
    double stepFloor[MaxParameters] = {};
    double sumWeightedY2 = 0.0;
    double ochisq = 0.0;
    // The chi-square of the last trial, taken or not, and the damping it
    // was taken with (more than asked when the damped matrix needed it).
    double trialChisq = 0.0;
    double trialDamping = 0.0;
};

// chi-square, the curvature alpha (lower triangle mirrored) and the gradient
// beta at a. 0 done, 1 a program run failed. stepFloor, when given, is the
// least size each parameter's derivative step is taken relative to.
int mrqcof(DataWindow *window, Calculator &calculator, const QVector<WgtDataPair> &pairs, const double *a,
           const int *lista, int mfit, double *alpha, double *beta, double &chisq, AbortCheck &abortCheck,
           const double *stepFloor = nullptr);

// One step: alamda < 0 initialises, 0 leaves the covariance in covar. A
// damped matrix that is singular or too ill-conditioned to solve raises the
// damping tenfold and is solved again. 0 done, 1 a program run failed, -1
// singular matrix: at lambda 0, or with the damping past
// GeneralFitMaxDamping (message 142 when reportSingular).
int mrqmin(DataWindow *window, Calculator &calculator, const QVector<WgtDataPair> &pairs, double *a,
           const int *lista, int mfit, double *covar, double *alpha, double &chisq, double &alamda,
           AbortCheck &abortCheck, bool reportSingular, LevMarState &state);

// The x of curve point m of count between xMin and xMax.
double generalFitCurveX(int m, int count, double xMin, double xMax, int scaleKind);
