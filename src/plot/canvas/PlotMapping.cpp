/*
 * Converts data values to places on the plot page and brings page points back to distances along
 * the axes. Going forward, a value becomes a scaled distance from the axis base, is clamped and
 * rounded, and is then placed by the axis offsets, directions and a possible swap of the axes. The
 * way back undoes just that placement, so the caller still has to turn the distance into a data
 * value. Page y grows downwards, which is why an axis that is not reversed subtracts its vertical
 * distance from the far end.
 */
#include "plot/canvas/Plot.h"

#include "plot/canvas/LinearPlacement.h"

#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

using LinearPlacement::clampOffset;
using LinearPlacement::keepsAxesInPlace;
using LinearPlacement::scaleOffset;
using LinearPlacement::CoordinateLimit;

// In axisSelector, bit 0x100 picks x2 and bit 0x1 picks y2. True means that at least one
// coordinate was clamped.
bool Plot::lin_xy(const PlotSettings &s, double &x, double &y, double xValue, double yValue, double xBase,
                  double xFactor, double yBase, double yFactor, int axisSelector)
{
    const AxisOptions &a = s.axisOptions;
    const bool onX2 = axisSelector & 0x100;
    const bool onY2 = axisSelector & 0x1;
    double xOffset;
    if (s.plotType == PlotTypes::XYProbability)
        xOffset = (s.isLinearProbScale() ? xValue : norm(xValue / 100)) - xBase;
    else
        xOffset = scaleOffset(xValue, xBase, onX2 ? a.x2.scale : a.x.scale);
    xOffset *= xFactor;
    double yOffset = scaleOffset(yValue, yBase, onY2 ? a.y2.scale : a.y.scale) * yFactor;
    // Both clamps run before the results are joined; inside the return expression, a clamped x
    // would skip the one for y.
    const bool clampedX = clampOffset(xOffset);
    const bool clampedY = clampOffset(yOffset);
    xOffset = roundPlotCoordinate(xOffset);
    yOffset = roundPlotCoordinate(yOffset);
    if (keepsAxesInPlace(s.plotType)) {
        const PlotDimensions &d = s.dimensions;
        const bool xReversed = onX2 ? a.x2.reversed : a.x.reversed;
        const bool yReversed = onY2 ? a.y2.reversed : a.y.reversed;
        x = xReversed ? d.axisOffsetX + d.xAxisLength - xOffset : d.axisOffsetX + xOffset;
        y = yReversed ? d.axisOffsetY + yOffset : d.axisOffsetY + d.yAxisLength - yOffset;
    } else {
        x = xOffset;
        y = yOffset;
        swap_xy(s, x, y);
    }
    return clampedX || clampedY;
}

double Plot::col_scale(double value, double base, double factor, int scale)
{
    double v = scaleOffset(value, base, scale) * factor;
    clampOffset(v);
    return roundPlotCoordinate(v);
}

void Plot::swap_xy(const PlotSettings &s, double &x, double &y)
{
    Cswap_xy(s, x, y, s.axisOptions.swapAxes, s.axisOptions.x.reversed, s.axisOptions.y.reversed);
}

// When swapped, the x axis runs vertically and xAxisLength is a height. With offsets 50 and 40,
// xAxisLength 300 and neither axis reversed, distances x = 100 and y = 30 land at 80, 240.
void Plot::Cswap_xy(const PlotSettings &s, double &x, double &y, bool swap, bool xReversed, bool yReversed)
{
    const PlotDimensions &d = s.dimensions;
    if (!swap) {
        x = xReversed ? d.axisOffsetX + d.xAxisLength - x : d.axisOffsetX + x;
        y = yReversed ? d.axisOffsetY + y : d.axisOffsetY + d.yAxisLength - y;
        return;
    }
    const double oldX = x;
    const double oldY = y;
    x = yReversed ? d.axisOffsetX + d.yAxisLength - oldY : d.axisOffsetX + oldY;
    y = xReversed ? d.axisOffsetY + oldX : d.axisOffsetY + d.xAxisLength - oldX;
}

// Pie and polar plots have no straight axes to undo, so the point is left as it is. useX2 and
// useY2 matter just for the plot types that keep their axes in place.
void Plot::mapFrom(const PlotSettings &s, double &x, double &y, bool useX2, bool useY2)
{
    const int type = s.plotType;
    if (type == PlotTypes::Pie || type == PlotTypes::Polar)
        return;
    const PlotDimensions &d = s.dimensions;
    const AxisOptions &a = s.axisOptions;
    if (keepsAxesInPlace(type)) {
        const bool xReversed = useX2 ? a.x2.reversed : a.x.reversed;
        const bool yReversed = useY2 ? a.y2.reversed : a.y.reversed;
        x = xReversed ? d.axisOffsetX + d.xAxisLength - x : x - d.axisOffsetX;
        y = yReversed ? y - d.axisOffsetY : d.axisOffsetY + d.yAxisLength - y;
        return;
    }
    // Undoes the swapped placement: with offsets 50 and 40 and xAxisLength 300, the point 80, 240
    // gives back x = 40 + 300 - 240 = 100 and y = 80 - 50 = 30.
    if (s.CheckAxisSwap()) {
        const double inX = x;
        const double inY = y;
        x = a.x.reversed ? inY - d.axisOffsetY : d.axisOffsetY + d.xAxisLength - inY;
        y = a.y.reversed ? d.axisOffsetX + d.yAxisLength - inX : inX - d.axisOffsetX;
        return;
    }
    x = a.x.reversed ? d.axisOffsetX + d.xAxisLength - x : x - d.axisOffsetX;
    y = a.y.reversed ? y - d.axisOffsetY : d.axisOffsetY + d.yAxisLength - y;
}

// True means the point was out of range and has been limited. A coordinate exactly at the limit
// counts as outside, and so does NaN, since its comparisons are false.
bool Plot::limitXYRange(double &x, double &y)
{
    const bool inside = x > -CoordinateLimit && x < CoordinateLimit && y > -CoordinateLimit && y < CoordinateLimit;
    if (inside)
        return false;
    x = limitValueRange(x);
    y = limitValueRange(y);
    return true;
}
