/*
 * Draws the tick marks of a plot's axes. buildTics picks the axes that the plot type has and the
 * side each lies on, drawAxisTics splits a broken axis into its two parts, drawAxisTics1 turns
 * tick values into distances along the axis, and drawTicLine draws one mark at such a distance.
 * Two numbers travel down with each axis: the orientation is its side (0 bottom, 1 left, 2 top, 3
 * right), and the axis code says which axis it is (0 X, 1 Y, 2 Y2, 3 X2).
 */
#include "core/Accessors.h"
#include "plot/canvas/AxisWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

namespace
{

// Signed tick lengths: positive values point right or down.
struct TickLengths {
    double majorOut, majorIn, minorOut, minorIn;
};

// The sign carries the side, so drawTicLine only has to add a length. At the left, an outside
// length of 5 and an inside one of 3 become -5 and +3; at the bottom they become +5 and -3.
TickLengths tickLengths(const PlotSettings &settings, int orientation)
{
    const AxisOptions &o = settings.axisOptions;
    const bool horizontal = !AxisWalk::isVertical(orientation);
    const double outMaj = settings.dimensions.PScale(o.majorTickOutside, horizontal);
    const double inMaj = settings.dimensions.PScale(o.majorTickInside, horizontal);
    const double outMin = settings.dimensions.PScale(o.minorTickOutside, horizontal);
    const double inMin = settings.dimensions.PScale(o.minorTickInside, horizontal);
    // Bottom and right ticks point outside with positive lengths.
    const double s = (orientation == 0 || orientation == 3) ? 1 : -1;
    return {s * outMaj, -s * inMaj, s * outMin, -s * inMin};
}

} // namespace

void Plot::buildTics(PlotPic &pic, const PlotSettings &settings)
{
    const QRectF frame = settings.getHiResAxis();
    const Axis x = settings.axisOptions.x, y = settings.axisOptions.y;
    const Axis x2 = settings.axisOptions.x2, y2 = settings.axisOptions.y2;
    const int type = settings.plotType;
    const int swap = settings.CheckAxisSwap() ? 1 : 0;
    pic.PicPenNormal();
    pic.PicALinePat(0);
    // Swapped axes trade sides by a change of the lowest bit: Y goes from 1 (left) to 0 (bottom),
    // Y2 from 3 to 2, X from 0 to 1 and X2 from 2 to 3.
    drawAxisTics(pic, settings, frame, y, swap ^ 1, 1, y.position.offset);
    const bool doubleY = type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY ||
                         type == PlotTypes::DoubleYColumn || type == PlotTypes::DoubleYBar;
    if (doubleY || (type != PlotTypes::Bubble && settings.axisOptions.y2Link.type > 0))
        drawAxisTics(pic, settings, frame, y2, swap ^ 3, 2, y2.position.offset);
    // A polar plot draws its radius scale along the horizontal axis too.
    const bool polar = type == PlotTypes::Polar;
    drawAxisTics(pic, settings, frame, polar ? y : x, swap, 0, x.position.offset);
    if (type == PlotTypes::DoubleX || type == PlotTypes::DoubleXY || settings.axisOptions.x2Link.type > 0)
        drawAxisTics(pic, settings, frame, polar ? y2 : x2, swap | 2, 3, x2.position.offset);
    // The axes leave their own tick colour set, which must not carry over to what is drawn next.
    pic.PicAColor(7);
    pic.PicPenNormal();
}

void Plot::drawAxisTics(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                        int orientation, int axisCode, const QPointF &offset)
{
    if (!axis.breakInfo.enabled) {
        // Further on, only the width and height of the frame count. The origin is passed apart,
        // since each half of a broken axis starts at the corner of its own frame.
        drawAxisTics1(pic, settings, frame, axis, orientation, axisCode, offset, settings.dimensions.axisOffsetX,
                      settings.dimensions.axisOffsetY);
        return;
    }
    QRectF before, after;
    settings.CalculateBrokenAxisFrames(frame, before, after, axis, orientation, false);
    drawAxisTics1(pic, settings, before, AxisWalk::beforeBreak(axis), orientation, axisCode, offset, before.x(),
                  before.y());
    drawAxisTics1(pic, settings, after, AxisWalk::afterBreak(axis), orientation, axisCode, offset, after.x(),
                  after.y());
}

void Plot::drawAxisTics1(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                         int orientation, int axisCode, const QPointF &offset, double originX, double originY)
{
    if (axis.noAxis())
        return;
    const int type = settings.plotType;
    const bool polar = type == PlotTypes::Polar;
    const bool vertical = AxisWalk::isVertical(orientation);
    double along = vertical ? frame.height() : frame.width();
    const double across = vertical ? frame.width() : frame.height();
    const TickLengths len = tickLengths(settings, orientation);
    double ox = originX + offset.x(), oy = originY + offset.y();
    double mx = ox, my = oy;
    // A polar scale starts at the centre and spans half the frame. ox and oy serve the half
    // running right or up, mx and my, drawn reversed, the half running left or down. In a frame
    // 200 wide with originX 0, a distance of 30 falls at 100 + 30 = 130 and at 0 + 100 - 30 = 70.
    if (polar) {
        along /= 2;
        if (!vertical) {
            ox = originX + along;
            oy = originY;
            mx = originX;
            my = originY;
        } else {
            ox = mx = originX;
            oy = originY;
            my = originY + along;
        }
    }
    const short thickness = settings.axisOptions.tickThickness;
    pic.PicPenNormal();
    pic.PicPenSet(thickness, thickness > 100);

    const double range = axis.limits.max - axis.limits.min;
    if ((axisCode == 0 || axisCode == 3) && settings.isNormalProbScale() &&
        (type == PlotTypes::Probability || type == PlotTypes::XYProbability)) {
        pic.PicBeginGroup();
        if (axis.majorTics.isTicVisible()) {
            pic.PicAColor(axis.majorTickColor);
            // Probability ticks are placed by tick.z, in the units of the limits, and those beyond
            // either end are skipped. This scale has no minor ticks and closes its own group, as
            // it returns before the common code.
            for (const AxisWalk::ProbabilityTick &tick : AxisWalk::probabilityValues(axis)) {
                const double z = tick.z;
                const double p = limitValueRange((z - axis.limits.min) * along / range);
                if (p < 0 || p > along)
                    continue;
                if (axis.majorTics.outside)
                    drawTicLine(pic, p, orientation, axis.reversed, len.majorOut, across, along, ox, oy);
                if (axis.majorTics.inside)
                    drawTicLine(pic, p, orientation, axis.reversed, len.majorIn, across, along, ox, oy);
            }
        }
        pic.PicEndGroup();
        pic.PicPenNormal();
        return;
    }
    const bool circleGrid = polar && settings.generalOptions.polarCircleGrid == 1;
    // With the circle grid only the Y scale draws ticks, and on one half alone, as mirrored is
    // then false.
    if (axisCode != 1 && circleGrid) {
        pic.PicPenNormal();
        return;
    }
    // A zero step cannot space any ticks. The test comes before PicBeginGroup, so this return
    // leaves no group open.
    if (axis.limits.majorStep == 0) {
        MPBeep();
        return;
    }
    const bool reversed = polar ? false : axis.reversed;
    const bool mirrored = polar && !circleGrid;
    // A tick may have two lines, one outward and one inward, both starting on the axis. At
    // distance 0 the mirrored mark would fall on the first one, so it is left out.
    const auto tick = [&](const ATics &tics, double p, double outside, double inside) {
        for (int pass = 0; pass < 2; ++pass) {
            if (!(pass == 0 ? tics.outside : tics.inside))
                continue;
            const double length = pass == 0 ? outside : inside;
            drawTicLine(pic, p, orientation, reversed, length, across, along, ox, oy);
            if (mirrored && std::fabs(p) > 1e-12)
                drawTicLine(pic, p, orientation, true, length, across, along, mx, my);
        }
    };
    const bool showMajor = axis.majorTics.isTicVisible();
    const bool showMinor = axis.minorTics.isTicVisible();
    pic.PicBeginGroup();
    if (axis.isScaleLogType() && settings.PlotTypeAllowsLogAxis(axisCode)) {
        const AxisWalk::LogScale s = AxisWalk::logScale(axis);
        if (s.valid) {
            const AxisWalk::Values v = AxisWalk::logValues(s, showMajor, showMinor, false);
            if (showMajor) {
                pic.PicAColor(axis.majorTickColor);
                for (double d : v.major)
                    tick(axis.majorTics, s.position(d, along), len.majorOut, len.majorIn);
            }
            if (showMinor) {
                pic.PicAColor(axis.minorTickColor);
                for (double d : v.minor)
                    tick(axis.minorTics, s.position(d, along), len.minorOut, len.minorIn);
            }
        }
    } else {
        const AxisWalk::Values v =
            AxisWalk::linearValues(axis.limits, showMajor, showMinor, AxisWalk::minorDivisions(axis.minorTics));
        // Keeps the division below valid. With limits 10 to 20 and an axis 200 long, the value 12
        // lands at (12 - 10) * 200 / 10 = 40.
        if (range != 0 && std::isfinite(range)) {
            if (showMajor) {
                pic.PicAColor(axis.majorTickColor);
                for (double t : v.major)
                    tick(axis.majorTics, (t - axis.limits.min) * along / range, len.majorOut, len.majorIn);
            }
            if (showMinor) {
                pic.PicAColor(axis.minorTickColor);
                for (double t : v.minor)
                    tick(axis.minorTics, (t - axis.limits.min) * along / range, len.minorOut, len.minorIn);
            }
        }
    }
    pic.PicEndGroup();
    pic.PicPenNormal();
}

// The distance counts from the left or the bottom, or from the other end when reversed. As y grows
// downwards, the vertical sides subtract it: with along 300 and p 100 the mark is at originY +
// 200, or at originY + 100 when reversed. An orientation outside 0 to 3 draws nothing.
void Plot::drawTicLine(PlotPic &pic, double position, int orientation, bool reversed, double length, double across,
                       double along, double originX, double originY)
{
    const double p = AxisWalk::snap(position, along);
    switch (orientation) {
    case 0: {
        const double x = reversed ? originX + along - p : originX + p;
        pic.PicM_off(x, originY + across);
        pic.PicL_off(x, originY + across + length);
        break;
    }
    case 1: {
        const double y = reversed ? originY + p : originY + along - p;
        pic.PicM_off(originX, y);
        pic.PicL_off(originX + length, y);
        break;
    }
    case 2: {
        const double x = reversed ? originX + along - p : originX + p;
        pic.PicM_off(x, originY);
        pic.PicL_off(x, originY + length);
        break;
    }
    case 3: {
        const double y = reversed ? originY + p : originY + along - p;
        pic.PicM_off(originX + across, y);
        pic.PicL_off(originX + across + length, y);
        break;
    }
    default: break;
    }
}
