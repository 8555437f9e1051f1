#pragma once

#include "core/Geometry.h"

#include <QVector>

class AbortCheck;
class WeightInfo;

// Cleveland's robust locally weighted regression (the Weighted fit). The pairs
// are sorted by ascending x; ys and residuals are sized to n by the caller.
// The fraction is taken in (0, 1] (a NaN as 1), the skip distance as a share
// of the x range in [0, 1] (a NaN as 0) and the robustness iterations in
// 0 .. 10. True, with ys untouched, for fewer than 2 points, an undefined or
// unsorted pair or short vectors; true also when the user cancels. Values
// that are not finite are stored as the marker 1.79e308.
bool lowess(const QVector<DataPair> &pairs, int n, QVector<double> &ys, QVector<double> &residuals,
            const WeightInfo &params);

// The same over separate x and y arrays of n values, each of ys and residuals
// holding n: the plot gathers its columns this way, and the local fits read
// only the x values in most of their passes.
bool lowess(const double *x, const double *y, int n, double *ys, double *residuals, const WeightInfo &params);

// One local fit at xs over the neighbourhood nleft .. nright (and ties to its
// right), the n weights serving as work space; robustnessWeights is null for
// the first pass. ok is false when no point carries weight. True when
// cancelled.
bool lowest(const double *x, const double *y, int n, double xs, double *ys, int nleft, int nright, double *weights,
            const double *robustnessWeights, bool &ok, AbortCheck &abortCheck);
