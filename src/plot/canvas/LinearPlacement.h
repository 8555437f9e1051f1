#pragma once

// Plot::lin_xy inline, for linear and logarithmic axes: the builders map
// every plotted point, a million of them in a large plot. The same
// arithmetic in the same order, so that each point lands on exactly the
// same coordinates.

#include "plot/canvas/Plot.h"
#include "plot/settings/PlotSettings.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

namespace LinearPlacement
{

constexpr double CoordinateLimit = 1e7;

// A non-finite offset (a log scale over a minimum of zero or less, an inf
// or NaN cell) has no place on the plot; it goes to the far negative end.
inline bool clampOffset(double &v)
{
    if (!std::isfinite(v)) {
        v = -CoordinateLimit;
        return true;
    }
    if (v > -CoordinateLimit && v < CoordinateLimit)
        return false;
    v = v < 0 ? -CoordinateLimit : CoordinateLimit;
    return true;
}

// A value's distance from the axis base in scale units. Two scale units
// below the axis minimum stand in for values a logarithmic scale cannot
// show.
inline double scaleOffset(double v, double base, int scale)
{
    switch (scale) {
    case Axis::Log10: return std::log10((v > 0 ? v : base / 100) / base);
    case Axis::NaturalLog: return std::log((v > 0 ? v : base / 7.38905609893065) / base);
    case Axis::Log2: return std::log2((v > 0 ? v : base * 0.25) / base);
    default: return v - base;
    }
}

// Plots whose axes the swap option never exchanges (their axes are drawn
// unexchanged, so their points must be placed unexchanged too).
inline bool keepsAxesInPlace(int plotType)
{
    return plotType == PlotTypes::DoubleY || plotType == PlotTypes::DoubleX || plotType == PlotTypes::DoubleXY ||
           plotType == PlotTypes::Bubble;
}

// One axis pair's mapping from data to plot coordinates. usable() is false
// where lin_xy must be called instead: the probability plot's transformed X.
// linearAxes() says that place() maps the points, the loop without a log.
class Mapper
{
public:
    Mapper(const PlotSettings &s, double xBase, double xFactor, double yBase, double yFactor, int axisSelector)
        : xBase(xBase), xFactor(xFactor), yBase(yBase), yFactor(yFactor)
    {
        const AxisOptions &a = s.axisOptions;
        const PlotDimensions &d = s.dimensions;
        const bool onX2 = axisSelector & 0x100;
        const bool onY2 = axisSelector & 0x1;
        const int xCode = onX2 ? a.x2.scale : a.x.scale, yCode = onY2 ? a.y2.scale : a.y.scale;
        xScale = Axis::isScaleLogType(xCode) ? xCode : Axis::Linear;
        yScale = Axis::isScaleLogType(yCode) ? yCode : Axis::Linear;
        usableMapping = s.plotType != PlotTypes::XYProbability;
        linear = usableMapping && xScale == Axis::Linear && yScale == Axis::Linear;
        bool xReversed, yReversed;
        if (keepsAxesInPlace(s.plotType)) {
            xReversed = onX2 ? a.x2.reversed : a.x.reversed;
            yReversed = onY2 ? a.y2.reversed : a.y.reversed;
            swapped = false;
        } else {
            xReversed = a.x.reversed;
            yReversed = a.y.reversed;
            swapped = a.swapAxes;
        }
        // The sums are the ones lin_xy adds first, left to right.
        if (!swapped) {
            xNegated = xReversed;
            xOrigin = xReversed ? d.axisOffsetX + d.xAxisLength : d.axisOffsetX;
            yNegated = !yReversed;
            yOrigin = yReversed ? d.axisOffsetY : d.axisOffsetY + d.yAxisLength;
        } else {
            // Plot X comes from the Y offset, plot Y from the X offset.
            xNegated = yReversed;
            xOrigin = yReversed ? d.axisOffsetX + d.yAxisLength : d.axisOffsetX;
            yNegated = !xReversed;
            yOrigin = xReversed ? d.axisOffsetY : d.axisOffsetY + d.xAxisLength;
        }
    }

    bool usable() const { return usableMapping; }
    bool linearAxes() const { return linear; }

    // lin_xy's answer and coordinates where both axes are linear.
    bool place(double xValue, double yValue, double &x, double &y) const
    {
        return finish((xValue - xBase) * xFactor, (yValue - yBase) * yFactor, x, y);
    }

    // lin_xy's answer and coordinates for any usable mapping.
    bool placeScaled(double xValue, double yValue, double &x, double &y) const
    {
        return finish(scaleOffset(xValue, xBase, xScale) * xFactor, scaleOffset(yValue, yBase, yScale) * yFactor, x,
                      y);
    }

private:
    bool finish(double xOffset, double yOffset, double &x, double &y) const
    {
        const bool clampedX = clampOffset(xOffset);
        const bool clampedY = clampOffset(yOffset);
        xOffset = Plot::roundPlotCoordinate(xOffset);
        yOffset = Plot::roundPlotCoordinate(yOffset);
        const double u = swapped ? yOffset : xOffset;
        const double v = swapped ? xOffset : yOffset;
        x = xNegated ? xOrigin - u : xOrigin + u;
        y = yNegated ? yOrigin - v : yOrigin + v;
        return clampedX || clampedY;
    }

    double xBase, xFactor, yBase, yFactor;
    double xOrigin = 0, yOrigin = 0;
    int xScale = Axis::Linear, yScale = Axis::Linear;
    bool usableMapping = false, linear = false, swapped = false, xNegated = false, yNegated = false;
};

} // namespace LinearPlacement
