#pragma once

#include <QVector>

class RegInfo;

// Curves that follow the data: the natural (or clamped) cubic spline and
// Stineman's interpolation, sampled on a grid over the data range; the Smooth
// kind averages the Stineman curve with two-sided exponential weights.
//
// The node tables of calc_spline, splint, calc_interp and interp are indexed
// 1 .. n (index 0 is never touched) with x strictly increasing.

// Second derivatives y2[1 .. n]; an end derivative above 9.9e29 makes that end
// natural. True, with y2 untouched, for fewer than 2 nodes, an undefined node
// or x not strictly increasing.
bool calc_spline(const double *x, const double *y, int n, double yp1, double ypn, double *y2);
double splint(const double *xa, const double *ya, const double *y2a, int n, double x);
// Stineman slopes yp[1 .. n]; true, with yp untouched, for fewer than 3 nodes,
// an undefined node or x not strictly increasing.
bool calc_interp(const double *x, const double *y, int n, double *yp);
// Stineman's value at x; the marker 1.79e308 when it is not finite.
double interp(const double *xa, const double *ya, const double *yp, int n, double x);
// The slope at an end node from the end interval's slope s and its difference
// d from the neighbouring node's slope.
double stinemanEndSlope(double s, double d);

// Grid point i: start·step^i on the logarithmic scale kinds 1 .. 3 (step is a
// ratio), start + i·step otherwise.
double GetSPX(double start, double step, int i, int scaleKind);
enum { LargestSmoothWindow = 500 };
// The smoothing window of a Smooth fit of that many curve points.
int smoothWindow(int pointCount);
// Samples a Cubic Spline (6), Smooth (8) or Interpolate (9) fit into its curve
// points. x and y hold the nodes at 0 .. n-1, derivs the second derivatives
// (6) or the Stineman slopes (8, 9); the Smooth window is taken in 1 .. 500.
// The count is clamped to 1,000,000; a count
// below 2, too few nodes or a logarithmic grid reaching zero leaves no curve
// (the fit stays uncomputed) and returns true. Undefined values are stored as
// the marker.
bool calcSplineFitPoints(RegInfo &fit, int scaleKind, const QVector<double> &x, const QVector<double> &y,
                         const QVector<double> &derivs, int n, int window);
