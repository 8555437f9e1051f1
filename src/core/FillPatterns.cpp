#include "core/FillPatterns.h"

#include <QLinearGradient>
#include <QTransform>

namespace {
const int GradientCount = 8;
const int LastCode = 23;
const int FirstObjectGradient = 16;
const int FirstVarGradient = 14;
const int ObjectSecondColorCode = 8;
const int VarSecondColorCode = 3;

const Qt::BrushStyle objectStyles[FirstObjectGradient] = {
    Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern,
    Qt::Dense3Pattern, Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern,
    Qt::SolidPattern,  Qt::Dense7Pattern, Qt::HorPattern,    Qt::VerPattern,
    Qt::CrossPattern,  Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern};

// Codes 0..13, then 22 and 23 at positions 14 and 15.
const Qt::BrushStyle varStyles[16] = {
    Qt::Dense4Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::SolidPattern,
    Qt::FDiagPattern,  Qt::BDiagPattern,  Qt::HorPattern,    Qt::VerPattern,
    Qt::DiagCrossPattern, Qt::SolidPattern, Qt::Dense5Pattern, Qt::CrossPattern,
    Qt::Dense3Pattern, Qt::Dense2Pattern, Qt::NoBrush,       Qt::NoBrush};

QBrush scaledBrush(Qt::BrushStyle style, const QColor &color, double resolution)
{
    QBrush brush(color, style);
    // A pattern pixel stays one point wide above screen resolution; below it
    // the pattern is not shrunk.
    const double s = resolution / 72.0;
    if (s > 1.0)
        brush.setTransform(QTransform::fromScale(s, s));
    return brush;
}

// Gradient n (0..7) across the rectangle: left to right, right to left, top to
// bottom, bottom to top, then the four diagonals.
QBrush gradientBrush(int n, const QColor &firstColor, const QColor &secondColor, const QRectF &r)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QPointF start, end;
    switch (n) {
    case 0: start = {x, y + h / 2}; end = {x + w, y + h / 2}; break;
    case 1: start = {x + w, y + h / 2}; end = {x, y + h / 2}; break;
    case 2: start = {x + w / 2, y}; end = {x + w / 2, y + h}; break;
    case 3: start = {x + w / 2, y + h}; end = {x + w / 2, y}; break;
    case 4: start = {x, y}; end = {x + w, y + h}; break;
    case 5: start = {x + w, y + h}; end = {x, y}; break;
    case 6: start = {x, y + h}; end = {x + w, y}; break;
    default: start = {x + w, y}; end = {x, y + h}; break;
    }
    return buildGradBrush(start, end, secondColor, firstColor);
}

using PatternBuilder = QBrush (*)(int, const QColor &, double);

QBrush familyFill(int code, int secondColorCode, int firstGradient, PatternBuilder build, const QColor &firstColor,
                  const QColor &secondColor, double resolution, const QRectF &rect)
{
    if (code < 0 || code > LastCode)
        return QBrush();
    if (code == secondColorCode)
        return build(code, secondColor, resolution);
    if (code >= firstGradient && code < firstGradient + GradientCount)
        return gradientBrush(code - firstGradient, firstColor, secondColor, rect);
    return build(code, firstColor, resolution);
}
} // namespace

QBrush buildPatternBrush(int code, const QColor &color, double resolution)
{
    if (code < 0 || code >= FirstObjectGradient)
        return QBrush();
    return scaledBrush(objectStyles[code], color, resolution);
}

QBrush buildVarPatternBrush(int code, const QColor &color, double resolution)
{
    if (code >= 0 && code < FirstVarGradient)
        return scaledBrush(varStyles[code], color, resolution);
    if (code == 22 || code == 23)
        return scaledBrush(varStyles[code - 8], color, resolution);
    return QBrush();
}

QBrush buildGradBrush(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor)
{
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    return QBrush(gradient);
}

QBrush getFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                      const QRectF &rect)
{
    return familyFill(code, ObjectSecondColorCode, FirstObjectGradient, buildPatternBrush, firstColor, secondColor,
                      resolution, rect);
}

QBrush getVarFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                         const QRectF &rect)
{
    return familyFill(code, VarSecondColorCode, FirstVarGradient, buildVarPatternBrush, firstColor, secondColor,
                      resolution, rect);
}
