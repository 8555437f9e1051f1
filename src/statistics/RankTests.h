#pragma once

#include "core/SortRecords.h"
#include "statistics/TTest.h"

#include <QVector>

// Ranking with ties and the two Wilcoxon tests. Values within 1e-12 of each
// other, relative to the smaller magnitude, are tied; a NaN ties with nothing
// and ranks after every number. Output vectors are sized by the caller; ties
// are indexed by sorted position (the first of each tie group holds its size),
// ranks and groups by input position. tiesFound is only ever set.
int rankOne(const QVector<double> &values, QVector<double> &ranks, QVector<int> &ties, short &tiesFound);
// The same on arrays of n, sorting in a scratch vector the caller keeps for
// many calls.
void rankInto(const double *values, int n, double *ranks, int *ties, short &tiesFound, QVector<LDPair> &scratch);
// Group 1's values take pooled positions 0 .. n1 - 1; groups are 1 or 2.
int rankTwo(const QVector<double> &group1, const QVector<double> &group2, QVector<double> &ranks,
            QVector<short> &groups, QVector<int> &ties, short &tiesFound);

// Signed-rank test of first - second, or of first - testValue without a second
// array. Exact below 50 differences without ties or zeros, otherwise normal
// with continuity and tie corrections.
void WilcoxnRankSign(const double *first, const double *second, int count, TTestResults &results,
                     short *errorFlag);
void WilcoxnRankSign(QVector<double> values, TTestResults &results, bool &error);
void WilcoxnRankSign(QVector<double> first, QVector<double> second, TTestResults &results, bool &error);
// Wilcoxon-Mann-Whitney rank-sum test; the statistic is group 1's U.
void WilcoxnRankSum(QVector<double> &group1, QVector<double> &group2, TTestResults &results, bool &error);
