#pragma once

#include "statistics/AnovaResults.h"

// Steps the one-way and two-way computations share.
namespace AnovaDetail {

// Mean square of a sum of squares, 0 without degrees of freedom.
double meanSquare(double ss, double df);
// Fills a tested row: status 3 with F and P 0 unless the denominator has
// degrees of freedom and a mean square, and F and P come out as numbers.
void fTest(FResults &row, double ss, double df, double msDenominator, double dfDenominator);
// A row without an F test (total, error).
void plainRow(FResults &row, double ss, double df);
// The chosen post test on the group means.
void runPostTest(AnovaResults &results, QVector<double> &means);

} // namespace AnovaDetail
