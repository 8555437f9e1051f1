/*
 * Turns line style and thickness codes into dash arrays and line widths for a given resolution.
 * Dash lengths are looked up in points and scaled to pen widths, while line widths go from points
 * to device units with a floor of one unit.
 */
#include "core/DashPatterns.h"

#include <QtGlobal>

#include <cmath>

namespace {
const double Negligible = 1e-12;

bool isNegligible(double v)
{
    return !(std::fabs(v) > Negligible); // NaN counts as negligible as well
}

// Entries alternate dash and gap, so their number must stay even.
QVector<double> patternOfStyle(int style)
{
    switch (style) {
    case 1: return {5, 3, 17, 7};
    case 2: return {9, 7, 9, 7};
    case 3: return {4, 4, 4, 4, 4, 4, 4, 4};
    case 4: return {2, 6, 2, 6, 2, 6, 2, 6};
    case 5: return {21, 11};
    case 6: return {2, 4, 6, 4, 2, 4, 6, 4};
    case 7: return {2, 4, 2, 3, 7, 2, 9, 3};
    case 9: return {3, 3, 3, 3, 3, 6, 3, 3, 3, 2};
    // Parentheses matter here: sixteen entries of 2, where braces would give the two entries 16
    // and 2.
    case 10: return QVector<double>(16, 2);
    default: return {1, 1}; // solid, no line and unknown codes
    }
}

double atLeastOneUnit(double width)
{
    // NaN fails the comparison, so it is tested on its own.
    return width < 1.0 || std::isnan(width) ? 1.0 : width;
}
} // namespace

QVector<double> getLinePatternAndPatUnit(int style, double &patUnit, double resolution, double penWidth)
{
    if (isNegligible(penWidth) || !std::isfinite(penWidth))
        penWidth = 1.0;
    // Length of one point in pen widths: at 144 units per inch and a pen of 4 it is 0.5, making a
    // 21-point dash 10.5 pen widths.
    double unit = resolution / 72.0 / penWidth;
    if (isNegligible(unit) || !std::isfinite(unit))
        unit = 1.0;

    QVector<double> pattern;
    if (style == DottedLineStyle || style == DottedLineStyle2) {
        // Dots and gaps of a whole number of pen widths, the one nearest a point.
        unit = unit < 1.0 ? 1.0 : std::floor(unit + 0.5);
        pattern = QVector<double>(DashPatternPeriod, unit);
    } else {
        pattern = patternOfStyle(style);
        for (double &entry : pattern)
            entry *= unit;
    }
    // For the dotted styles this is the rounded unit, matching the entries returned.
    patUnit = unit;
    return pattern;
}

QVector<double> getLinePattern(int style, double resolution, double penWidth)
{
    double unit = 1.0;
    return getLinePatternAndPatUnit(style, unit, resolution, penWidth);
}

double getLineThicknessPoints(int thickness)
{
    static const double points[] = {0.25, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 5, 0.5, 3};
    return thickness >= 0 && thickness < int(sizeof points / sizeof points[0]) ? points[thickness] : 1.0;
}

double getScaledPenWidth(int points, double resolution)
{
    return atLeastOneUnit(points * resolution / 72.0);
}

double getScaledLineThickness(int thickness, double resolution)
{
    return atLeastOneUnit(resolution / 72.0 * getLineThicknessPoints(thickness));
}

double getScaledMarkerThickness(int thickness, double resolution)
{
    // 28800 is 400 times 72, so thickness 400 at 144 units per inch gives 2 units.
    const double width = thickness == 100 ? resolution / 288.0 : thickness * resolution / 28800.0;
    return atLeastOneUnit(width);
}
