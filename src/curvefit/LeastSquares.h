#pragma once

#include "core/Geometry.h"

#include <QVector>

// The least-squares fits of the Linear, Polynomial, Exponential, Logarithmic
// and Power kinds. Each writes into the existing slots of an 11-slot
// coefficient vector (M0 .. M9, slot 10 the correlation value) and returns true
// on failure, leaving the slots as they were. Every pair must be finite and
// below the undefined-number marker; a pair that is not fails the fit.

enum { MaxPolynomialOrder = 9, CorrelationSlot = 10 };

// True when the value is finite and below the undefined-number marker.
inline bool isDefinedNumber(double v)
{
    return v < 1.79e308 && v > -1.79e308;
}
// The value, or the undefined-number marker when it is not finite.
double definedOrMarker(double v);

// y = M0 + M1·x into slots 0 and 1.
bool simpleLinearFit(const QVector<DataPair> &pairs, QVector<double> &coefficients);
// y = M0 + M1·x with R (or R squared) of the fit in slot 10, as
// simpleLinearFit followed by calcCorrCoeff for the linear kind, mostly in one
// pass. xMid is a value inside the x range (its midpoint), the shift the sums
// are taken about.
bool linearFitWithCorrelation(QVector<DataPair> &pairs, double xMid, QVector<double> &coefficients, bool rSquared);
// y = M1·x: slot 0 = 0, slot 1 = M1.
bool simpleLinearFit2(const QVector<DataPair> &pairs, QVector<double> &coefficients);
// y = M0 + ... + Mk·x^k, k = order (1 .. 9), into slots 0 .. order.
bool polyFit(const QVector<DataPair> &pairs, QVector<double> &coefficients, int order);
// Turns the pairs, as fitted (transformed for kinds 2 to 4), back into data
// units and writes R, or R squared, of the fit into slot 10. True, with slot 10
// untouched, when a pair is not a defined number; a prediction that is not
// finite leaves slot 10 undefined (the marker).
bool calcCorrCoeff(QVector<DataPair> &pairs, QVector<double> &coefficients, int kind, int order, bool rSquared);

// Gaussian elimination with scaled partial pivoting. Rows are never moved:
// the permutation says which stored row is pivot row i.
class LU_Solve
{
public:
    enum { Capacity = 16 };

    LU_Solve();
    ~LU_Solve() = default;

    // matrix: n x n row by row; copied, not changed. True when singular, and
    // for more unknowns than the capacity.
    bool decompose(const double *matrix, qint16 n);
    // Solves A x = b with the factors of the last decompose; b is read only.
    void solve(double *x, const double *b, qint16 n) const;

    QVector<qint16> permutation;
    QVector<QVector<double>> rows;
};
