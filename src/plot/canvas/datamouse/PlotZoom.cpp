/*
 * Turns a rectangle dragged over the plot, or a single point on it, into new axis limits. zoomPlot
 * and panPlot read axis values with doPointTransform, edit a copy of the settings and pass the
 * copy to applyZoomSettings, which stores the limits to go back to and lets the window link make
 * the change or makes it directly. A band that is not over the data takes a separate path in
 * zoomPlot that restores or frees the limits. A return of true means that nothing was changed.
 */
#include "plot/canvas/Plot.h"

#include "core/Accessors.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/settings/AxisScaling.h"
#include "plot/settings/DateAxisScaling.h"
#include "plot/settings/PlotTypes.h"

#include <algorithm>
#include <cmath>

namespace
{

enum { FixedBoth = ALimits::FixedMin | ALimits::FixedMax };

bool hasX2Axis(int t)
{
    return t == PlotTypes::DoubleX || t == PlotTypes::DoubleXY;
}

// Types 22 and 23 are in keepsCategoryX as well, so a zoom on them rounds both y axes but leaves
// the x limits alone.
bool hasY2Axis(int t)
{
    return t == PlotTypes::DoubleY || t == PlotTypes::DoubleXY || t == 22 || t == 23;
}

bool keepsCategoryX(int t)
{
    switch (t) {
    case 4: case 10: case 12: case 14: case 22: case 23: case 24: case 25: case 26: case 27: return true;
    default: return false;
    }
}

// Sets only the two ends and their flags; the other limits, such as the step, stay as the copied
// settings had them.
void writeRange(Axis &axis, double min, double max, short options)
{
    axis.limits.min = min;
    axis.limits.max = max;
    axis.limits.options = options;
}

} // namespace

bool Plot::applyZoomSettings(PlotSettings after, bool pan)
{
    // The first zoom keeps what it replaces, so that the unzoom can give
    // the user's own limits back.
    if (after == m_plotSettings)
        return true;
    // The test looks at the current settings, so a second zoom does not overwrite the stored
    // limits: with 0 to 100 zoomed to 20 to 40 and then to 25 to 30, zoomLimits still holds 0 to
    // 100.
    if (!m_plotSettings.zoomed) {
        after.zoomLimits = m_plotSettings.axisOptions.getAxisLimits();
        after.zoomed = true;
    }
    // When the link answers true it has taken the change over, and the settings are not assigned
    // here a second time.
    if (!m_windowLink || !m_windowLink->buildSetZoomSettings(m_plotSettings, after, pan)) {
        m_plotSettings = after;
        emit rebuildThePlot();
    }
    return false;
}

bool Plot::zoomPlot(const QRectF &band, const Modifiers &modifiers)
{
    PlotSettings &s = m_plotSettings;
    const int type = s.plotType;
    // Written as a negated test so that a NaN size is refused along with zero and negative ones.
    if (!(band.width() > 0 && band.height() > 0) || m_plotSelection.groupCount() == 0 || s.AreAnyAxisBroken())
        return true;
    // Page y grows downwards, so the top left corner gives the smallest x and the largest y. An
    // axis that runs backwards gives them reversed, which the swaps further down put right.
    double xMin = 0, yMax = 0, xMax = 0, yMin = 0;
    const int first = doPointTransform(s, band.topLeft(), xMin, yMax, false, false, false, false, false);
    const int second = doPointTransform(s, band.bottomRight(), xMax, yMin, false, false, false, false, false);
    PlotSettings after = s;
    AxisOptions &a = after.axisOptions;
    // A corner outside the axis frame still reads a value on an unbroken
    // axis, so the frame itself says whether the band lies over the data.
    const QRectF frame = s.getLoResAxis().adjusted(-0.01, -0.01, 0.01, 0.01);
    // The frame was widened by 0.01 on each side, so a band drawn exactly along its edge still
    // counts as over the data.
    const bool over = frame.contains(band.topLeft()) && frame.contains(band.bottomRight());
    if (!over || first == -1 || second == -1) {
        // A band that is not wholly over the data unzooms.
        if (s.zoomed) {
            a.setAxisLimits(s.zoomLimits);
            after.zoomed = false;
        } else {
            // With no zoom to undo, the fixed flags of all four axes are cleared instead, which
            // frees both ends of each.
            for (Axis *axis : {&a.x, &a.y, &a.x2, &a.y2})
                axis->limits.options = 0;
        }
        // This does not go through applyZoomSettings, which would mark a plot that is not zoomed
        // as zoomed and store its limits.
        if (m_windowLink && m_windowLink->buildSetZoomSettings(s, after, false))
            return false;
        s = after;
        emit rebuildThePlot();
        return false;
    }
    if (xMin > xMax)
        std::swap(xMin, xMax);
    if (yMin > yMax)
        std::swap(yMin, yMax);
    double x2Min = 0, x2Max = 0, y2Min = 0, y2Max = 0, unused = 0;
    if (hasX2Axis(type)) {
        doPointTransform(s, band.topLeft(), x2Min, unused, true, false, false, false, false);
        doPointTransform(s, band.bottomRight(), x2Max, unused, true, false, false, false, false);
        if (x2Min > x2Max)
            std::swap(x2Min, x2Max);
    }
    if (hasY2Axis(type)) {
        doPointTransform(s, band.topLeft(), unused, y2Max, false, true, false, false, false);
        doPointTransform(s, band.bottomRight(), unused, y2Min, false, true, false, false, false);
        if (y2Min > y2Max)
            std::swap(y2Min, y2Max);
    }
    int format = 0;
    bool relative = false;
    // The order of the two tests matters: relative is read only after the call that may set it.
    const auto absoluteTime = [&](int axis) { return isAxisDataTimeType(axis, format, relative) && !relative; };
    // Rounds a working range as the axis would scale it.
    const auto rounded = [&](const Axis &axis, int code, bool textAxis, double &min, double &max) {
        // A log axis takes the band's values unrounded.
        if (axis.isScaleLogType())
            return;
        ALimits lim;
        lim.majorStep = 1.0;
        lim.majorIntervals = 10;
        lim.options = 0;
        lim.autoAnchor = true;
        // Whole categories are kept on a text axis: 1.3 to 4.6 becomes 1 to 5 before the
        // adjustment.
        if (textAxis) {
            lim.min = std::floor(min);
            lim.max = std::ceil(max);
            AdjustAxisCat(lim, 0, 1, true);
        } else {
            lim.min = min;
            lim.max = max;
            if (absoluteTime(code))
                AdjustDateAxis(lim, 0, 1, true);
            else
                AdjustAxis(lim, 0, 1, true);
        }
        min = lim.min;
        max = lim.max;
    };
    bool writeX = true;
    // Both polar axes get the same range, from the y axis minimum to the largest radius in the
    // band. Without polarThetaR, x from -3 to 2 and y from -1 to 4 give a radius of 4.
    if (type == PlotTypes::Polar) {
        const bool angleRadius = s.generalOptions.polarThetaR != 0;
        const double r = angleRadius ? std::max(std::fabs(yMin), std::fabs(yMax))
                                     : std::max({std::fabs(xMin), std::fabs(xMax), std::fabs(yMin), std::fabs(yMax)});
        xMin = yMin = s.axisOptions.y.limits.min;
        xMax = yMax = r;
    } else if (type == PlotTypes::Probability || type == PlotTypes::XYProbability) {
        rounded(s.axisOptions.y, 1, false, yMin, yMax);
        // Only y follows the band here; x is set to the full span of the probability scale in use.
        if (s.isLinearProbScale()) {
            xMin = 0;
            xMax = 100;
        } else {
            xMin = norm(0.0001);
            xMax = norm(0.9999);
        }
    } else if (keepsCategoryX(type)) {
        rounded(s.axisOptions.y, 1, false, yMin, yMax);
        if (hasY2Axis(type))
            rounded(s.axisOptions.y2, 2, false, y2Min, y2Max);
        xMin = s.axisOptions.x.limits.min;
        xMax = s.axisOptions.x.limits.max;
        writeX = false;
    } else {
        rounded(s.axisOptions.x, 0, m_plotSelection.isXText(0), xMin, xMax);
        if (type != PlotTypes::Histogram)
            rounded(s.axisOptions.y, 1, false, yMin, yMax);
        if (hasX2Axis(type))
            rounded(s.axisOptions.x2, 3, m_plotSelection.isXText(1), x2Min, x2Max);
        // Types 22 and 23 need no test here, because the branch above has already handled them.
        if (type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY)
            rounded(s.axisOptions.y2, 2, false, y2Min, y2Max);
    }
    // Control sends the band to the second axis in each direction that has one and leaves the
    // first axis there untouched. On type 22 that means y2 is written, while x only has its ends
    // fixed at their present values.
    if (modifiers.control && hasX2Axis(type))
        writeRange(a.x2, x2Min, x2Max, FixedBoth);
    else if (writeX)
        writeRange(a.x, xMin, xMax, FixedBoth);
    else
        a.x.limits.options = FixedBoth;
    if (type == PlotTypes::Histogram)
        a.y.limits.options = 0;
    else if (modifiers.control && hasY2Axis(type))
        writeRange(a.y2, y2Min, y2Max, FixedBoth);
    else
        writeRange(a.y, yMin, yMax, FixedBoth);
    applyZoomSettings(after, false);
    return false;
}

// Moves the limits so that the point becomes their centre, keeping the span; a polar plot changes
// its outer radius instead.
bool Plot::panPlot(const QPointF &point, const Modifiers &modifiers)
{
    PlotSettings &s = m_plotSettings;
    const int type = s.plotType;
    if (m_plotSelection.groupCount() == 0 || s.AreAnyAxisBroken())
        return true;
    const AxisOptions &now = s.axisOptions;
    // A value the transform leaves unset keeps its axis where it is.
    double x = (now.x.limits.min + now.x.limits.max) / 2, y = (now.y.limits.min + now.y.limits.max) / 2;
    double x2 = (now.x2.limits.min + now.x2.limits.max) / 2, y2 = (now.y2.limits.min + now.y2.limits.max) / 2;
    double unused = 0;
    if (doPointTransform(s, point, x, y, false, false, false, false, false) == -1)
        return true;
    // The second axes are read whether or not Control is down, so a failure on one of them stops
    // the pan in either case.
    if (hasX2Axis(type) && doPointTransform(s, point, x2, unused, true, false, false, false, false) == -1)
        return true;
    if (hasY2Axis(type) && doPointTransform(s, point, unused, y2, false, true, false, false, false) == -1)
        return true;
    PlotSettings after = s;
    AxisOptions &a = after.axisOptions;
    if (type == PlotTypes::Polar) {
        const double d = s.generalOptions.polarThetaR != 0 ? y : std::max(std::fabs(x), std::fabs(y));
        const double m = now.y.limits.max;
        const double h = m / 2;
        // Without a radius range there is nothing to widen or narrow.
        if (h == 0 || !std::isfinite(h))
            return true;
        // Points beyond half the radius widen the range and points inside it narrow it, by up to a
        // third at the centre. With a maximum of 10, a distance of 7.5 gives 11.65 and 2.5 gives
        // 8.35.
        const double max = d > h ? m * (1 + 0.33 * (d - h) / h) : m * (1 - 0.33 * (h - d) / h);
        writeRange(a.x, now.y.limits.min, max, FixedBoth);
        writeRange(a.y, now.y.limits.min, max, FixedBoth);
        return applyZoomSettings(after, true);
    }
    const auto centred = [](const Axis &axis, double v, bool textAxis, Axis &target) {
        const double span = axis.limits.max - axis.limits.min;
        double min = v - span / 2;
        double max = v + span / 2;
        // The lower end snaps to a whole category and the span is added back, so the width does
        // not change: 0 to 5 centred on 4 becomes 1 to 6, not 1.5 to 6.5.
        if (textAxis) {
            min = std::floor(min);
            max = min + span;
        }
        // The centring is linear, so on a log axis it can reach zero or below, where no logarithm
        // exists. Limits of 1 to 1000 centred on 100 would start at -399.5, so the old limits are
        // kept.
        if (axis.isScaleLogType() && min <= 0) {
            min = axis.limits.min;
            max = axis.limits.max;
        }
        writeRange(target, min, max, FixedBoth);
    };
    const bool secondX = modifiers.control && hasX2Axis(type);
    const bool secondY = modifiers.control && hasY2Axis(type);
    if (keepsCategoryX(type))
        a.x.limits.options = FixedBoth;
    else if (secondX)
        centred(now.x2, x2, m_plotSelection.isXText(1), a.x2);
    else
        centred(now.x, x, m_plotSelection.isXText(0), a.x);
    if (type == PlotTypes::Histogram)
        a.y.limits.options = 0;
    else if (secondY)
        centred(now.y2, y2, false, a.y2);
    else
        centred(now.y, y, false, a.y);
    return applyZoomSettings(after, true);
}
