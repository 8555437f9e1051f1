#pragma once

#include <QVector>

// Linear interpolation in a fit's curve points, extrapolating along the end
// intervals. True, leaving y alone, when the tables are empty or differ in
// length. The x points must ascend.
bool interpolateFitValue(const QVector<double> &xs, const QVector<double> &ys, double x, double &y);
