#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cmath>

// Point records of fits, statistics and plot builders.
class DataPair
{
public:
    DataPair(double x = 0, double y = 0) : x(x), y(y) {}
    double x;
    double y;
};

class WgtDataPair
{
public:
    WgtDataPair(double x = 0, double y = 0, double weight = 0) : x(x), y(y), weight(weight) {}
    double x;
    double y;
    double weight;
};

class FillDataPair
{
public:
    FillDataPair(double x = 0, double y = 0, bool flag = false) : x(x), y(y), flag(flag) {}
    double x;
    double y;
    bool flag;
};

// A window title with its window id.
class NameIdPair
{
public:
    NameIdPair(const QString &name = QString(), int id = 0) : name(name), id(id) {}
    QString name;
    int id;
};

// Linear maps between coordinate rectangles. An extent of magnitude at most
// 1e-12 in `from` is degenerate: positions on that axis map to 0 and scale
// factors become 1.
QPointF MapPoint(const QPointF &p, const QRectF &from, const QRectF &to);
// The mapped edges of r, normalised.
QRectF MapRect(const QRectF &r, const QRectF &from, const QRectF &to);
// Scales a size or distance (no translation); with atLeastOne each component
// is raised to at least 1.
QPointF ScalePoint(const QPointF &v, const QRectF &from, const QRectF &to, bool atLeastOne);
// Scales the edges of r; not normalised.
QRectF ScaleRect(const QRectF &r, const QRectF &from, const QRectF &to);
QPointF ScalePoint(const QPointF &p, double s);
QRectF ScaleRect(const QRectF &r, double s);

double inTocm(double v);
double cmToin(double v);
// A length in points in hundredths of a millimetre.
double dpiToHiMeter(double v);
// A size in device units in inches, or centimetres.
QSizeF getFrameUnits(const QSizeF &size, double resolution, bool centimetres);
// (w, h) × a / b and its inverse; callers pass (100, 72).
QSizeF getScaledSize(double w, double h, double a, double b);
QSizeF convertScaledSize(const QSizeF &size, double a, double b);

// In place: polar (angle in degrees, radius) to Cartesian (x, y), and back
// (x becomes the angle in degrees, y the radius).
// Degrees and radius to x and y; inline, as builders call it for every point.
inline void p_to_r(double &a, double &r)
{
    const double t = a / 360.0 * 6.283185307179586;
    const double radius = r;
    a = std::cos(t) * radius;
    r = std::sin(t) * radius;
}
void r_to_p(double &x, double &y);
// Degrees 0 up to 360, clockwise on the screen from twelve o'clock, from the
// centre of rect to p; 90 for p at the centre.
double PtToAngle(const QRectF &rect, const QPointF &p);
// Inside rect and inside or on its circle of diameter rect.width() (the test of
// a square rectangle).
bool PtInCircle(const QPointF &p, const QRectF &rect);
// x to the power n by repeated multiplication; 1 for n <= 0.
double ipower(double x, int n);
