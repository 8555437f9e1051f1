/*
 * Paints the plot interior and the grid over it, as straight lines or, for a polar plot with the
 * circle option, as circles and spokes. Straight grids go axis by axis through three levels: one
 * splits the work at axis breaks, one turns tick values into distances along the axis, and one
 * places a single line. Tick values come from AxisWalk. Pen, pattern, colour and clip are state
 * held by the picture object, so the order of those calls matters. A polar plot gets its centre
 * cross last, on top of the grid.
 */
#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "plot/canvas/AxisWalk.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

namespace
{

// The tolerance is absolute, not relative. It serves for radii and line positions, where zero
// means the centre or a radius not yet set.
bool nearZero(double v)
{
    return std::fabs(v) <= 1e-12;
}

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

void gridStyle(PlotPic &pic, const ATics &tics, short colour, int orientation)
{
    pic.PicForeColor(colour);
    if (tics.isSolidGrid()) {
        pic.PicPenPat(-2);
        pic.PicALinePat(0);
    } else {
        // The pattern follows the direction of the line, which is perpendicular to its axis: a
        // vertical axis has horizontal grid lines.
        pic.PicALinePat(AxisWalk::isVertical(orientation) ? -1 : -2);
    }
}

void frameCircle(PlotPic &pic, double cx, double cy, double r)
{
    // The box is one unit larger than the diameter. With cx 100 and r 50 it starts at 50 and is
    // 101 wide, so the coordinate 150 still lies within it.
    pic.PicFrameOval(QRectF(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
}

} // namespace

// The fill comes first because it would cover any line drawn before it. Each straight grid is then
// given its own axis and the perpendicular one, whose break interrupts the lines.
void Plot::buildGrids(PlotPic &pic, const PlotSettings &settings)
{
    const QRectF frame = settings.getHiResAxis();
    const Axis x = settings.axisOptions.x, y = settings.axisOptions.y;
    const Axis x2 = settings.axisOptions.x2, y2 = settings.axisOptions.y2;
    const int type = settings.plotType;
    // The swap flips the low bit of each orientation: y gets 1 or 0, x gets 0 or 1, y2 gets 3 or 2
    // and x2 gets 2 or 3. The axis codes 0 to 3 stay the same, swapped or not.
    const int swap = settings.CheckAxisSwap() ? 1 : 0;
    const bool polar = type == PlotTypes::Polar;
    const bool circleGrid = polar && settings.generalOptions.polarCircleGrid == 1;
    pic.PicPenNormal();
    pic.PicALinePat(0);
    const short interior = settings.generalOptions.interiorColor;
    // An interior colour of -1 leaves the background alone. With a circle grid the fill is an
    // oval, so the corners of the frame stay untouched.
    if (interior != -1) {
        if (isWhiteColor(m_colorTable, interior)) {
            circleGrid ? pic.PicEraseOval(frame) : pic.PicEraseRect(frame);
        } else {
            pic.PicAColor(interior);
            circleGrid ? pic.PicPaintOval(frame) : pic.PicPaintRect(frame);
        }
    }
    if (circleGrid) {
        drawCircleGrid(pic, settings, frame, y, x, settings.dimensions.axisOffsetX, settings.dimensions.axisOffsetY);
    } else {
        drawAxisGrid(pic, settings, frame, y, swap ^ 1, 1, x, swap);
        const bool doubleY = type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY ||
                             type == PlotTypes::DoubleYColumn || type == PlotTypes::DoubleYBar;
        if (doubleY || (type != PlotTypes::Bubble && settings.axisOptions.y2Link.type == ALink::Custom))
            drawAxisGrid(pic, settings, frame, y2, swap ^ 3, 2, type == PlotTypes::DoubleXY ? x2 : x, swap | 2);
        // In a polar plot x holds the angles, so the second set of straight lines takes its values
        // from the radius axis y, and below from y2 in place of x2.
        if (polar)
            drawAxisGrid(pic, settings, frame, y, swap, 0, y2, swap ^ 1);
        else
            drawAxisGrid(pic, settings, frame, x, swap, 0, y, swap ^ 1);
        if (type == PlotTypes::DoubleX || type == PlotTypes::DoubleXY ||
            settings.axisOptions.x2Link.type == ALink::Custom) {
            if (polar)
                drawAxisGrid(pic, settings, frame, y2, swap ^ 3, 3, y, swap | 2);
            else
                drawAxisGrid(pic, settings, frame, x2, swap | 2, 3, type == PlotTypes::DoubleXY ? y2 : y,
                             swap ^ 3);
        }
    }
    if (polar)
        drawPolarCenter(pic, settings, y.axisColor);
}

// Splits the drawing for up to two breaks. A break in the axis itself gives two runs with their
// own limits, frame and origin; a break in the other axis repeats everything under two clips. With
// both broken, drawAxisGrid1 therefore runs four times.
void Plot::drawAxisGrid(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                        int orientation, int axisCode, const Axis &otherAxis, int otherOrientation)
{
    pic.PicLineClip(frame);
    const auto passes = [&]() {
        if (!axis.breakInfo.enabled) {
            drawAxisGrid1(pic, settings, frame, axis, orientation, axisCode,
                          QPointF(settings.dimensions.axisOffsetX, settings.dimensions.axisOffsetY));
            return;
        }
        // Each part is scaled to its own frame, so its origin is the corner of that frame and not
        // the axis offset used for an unbroken axis.
        QRectF before, after;
        settings.CalculateBrokenAxisFrames(frame, before, after, axis, orientation, false);
        drawAxisGrid1(pic, settings, before, AxisWalk::beforeBreak(axis), orientation, axisCode, before.topLeft());
        drawAxisGrid1(pic, settings, after, AxisWalk::afterBreak(axis), orientation, axisCode, after.topLeft());
    };
    if (!otherAxis.breakInfo.enabled) {
        passes();
        return;
    }
    // No grid line may cross the gap of the perpendicular axis.
    QRectF part1, part2;
    settings.CalculateBrokenAxisFrames(frame, part1, part2, otherAxis, otherOrientation, false);
    pic.PicLineClip(part1);
    passes();
    pic.PicLineClip(part2);
    passes();
}

// Draws the lines of one unbroken stretch of an axis. Here "along" is the length on which tick
// values are spread and "across" is the length of each grid line.
void Plot::drawAxisGrid1(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                         int orientation, int axisCode, const QPointF &origin)
{
    const int type = settings.plotType;
    const bool polar = type == PlotTypes::Polar;
    if (polar && settings.generalOptions.polarCircleGrid == 1)
        return;
    const short thickness = settings.axisOptions.gridThickness;
    pic.PicPenNormal();
    pic.PicPenSet(100, false);
    pic.PicLinePat(0);
    pic.PicPenSet(thickness, thickness >= 101);

    const bool vertical = AxisWalk::isVertical(orientation);
    double along = vertical ? frame.height() : frame.width();
    const double across = vertical ? frame.width() : frame.height();
    double ox = origin.x(), oy = origin.y(), mx = ox, my = oy;
    // A polar axis starts at the centre, so it is scaled to half the frame and each line is drawn
    // twice, mirrored. With a height of 200 from origin 0, position 30 gives y = 0 + 100 - 30 = 70
    // and, from the second origin at 100, y = 130, before snapping.
    if (polar) {
        along /= 2;
        if (!vertical) {
            ox = origin.x() + along;
        } else {
            my = origin.y() + along;
        }
    }
    const auto line = [&](double p) {
        if (!polar) {
            drawGridLine(pic, p, orientation, axis.reversed, across, along, ox, oy);
            return;
        }
        // Both mirrored lines would fall on the centre, where drawPolarCenter draws its cross.
        if (nearZero(p))
            return;
        drawGridLine(pic, p, orientation, false, across, along, ox, oy);
        drawGridLine(pic, p, orientation, true, across, along, mx, my);
    };
    const bool showMajor = axis.majorTics.isGridVisible();
    const bool showMinor = axis.minorTics.isGridVisible();
    const double range = axis.limits.max - axis.limits.min;
    const auto finish = [&]() {
        pic.PicEndGroup();
        pic.PicPenNormal();
        pic.PicALinePat(0);
    };

    // Probability ticks are placed by their z value between the limits and don't use majorStep, so
    // this case comes before the test for a zero step.
    if ((axisCode == 0 || axisCode == 3) && settings.isNormalProbScale() &&
        (type == PlotTypes::Probability || type == PlotTypes::XYProbability)) {
        pic.PicBeginGroup();
        if (showMajor) {
            gridStyle(pic, axis.majorTics, axis.majorGridColor, orientation);
            for (const AxisWalk::ProbabilityTick &tick : AxisWalk::probabilityValues(axis)) {
                const double z = tick.z;
                const double p = limitValueRange((z - axis.limits.min) * along / range);
                if (p >= 0 && p <= along)
                    line(p);
            }
        }
        finish();
        return;
    }
    // Without a step there are no tick values to walk. The test stands before PicBeginGroup, so
    // that returning here leaves no group open.
    if (axis.limits.majorStep == 0) {
        MPBeep();
        return;
    }
    pic.PicBeginGroup();
    if (axis.isScaleLogType() && settings.PlotTypeAllowsLogAxis(axisCode)) {
        const AxisWalk::LogScale s = AxisWalk::logScale(axis);
        if (s.valid) {
            const AxisWalk::Values v = AxisWalk::logValues(s, showMajor, showMinor, true);
            if (showMajor) {
                gridStyle(pic, axis.majorTics, axis.majorGridColor, orientation);
                for (double d : v.major)
                    line(s.position(d, along));
            }
            if (showMinor) {
                gridStyle(pic, axis.minorTics, axis.minorGridColor, orientation);
                for (double d : v.minor)
                    line(s.position(d, along));
            }
        }
    } else if (range != 0 && std::isfinite(range)) {
        const AxisWalk::Values v =
            AxisWalk::linearValues(axis.limits, showMajor, showMinor, AxisWalk::minorDivisions(axis.minorTics));
        // A value is placed by its share of the range: with limits 10 to 60 and a length of 300,
        // tick 20 lies at (20 - 10) * 300 / 50 = 60.
        if (showMajor) {
            gridStyle(pic, axis.majorTics, axis.majorGridColor, orientation);
            for (double t : v.major)
                line((t - axis.limits.min) * along / range);
        }
        if (showMinor) {
            gridStyle(pic, axis.minorTics, axis.minorGridColor, orientation);
            for (double t : v.minor)
                line((t - axis.limits.min) * along / range);
        }
    }
    finish();
}

// The position is a distance from the low end of the axis, snapped before the axis direction is
// applied. The line starts at the origin side and runs for "length" across the frame.
void Plot::drawGridLine(PlotPic &pic, double position, int orientation, bool reversed, double length, double along,
                        double originX, double originY)
{
    const double p = AxisWalk::snap(position, along);
    if (AxisWalk::isVertical(orientation)) {
        // Picture y grows downwards, so an axis that isn't reversed counts from the bottom. With
        // originY 20, along 300 and p 60, y is 260, or 80 when reversed.
        const double y = reversed ? originY + p : originY + along - p;
        pic.PicM_off(originX, y);
        pic.PicClipL_off(originX + length, y);
    } else {
        const double x = reversed ? originX + along - p : originX + p;
        pic.PicM_off(x, originY);
        pic.PicClipL_off(x, originY + length);
    }
}

// Draws the circles from the radius axis first, because they set the inner ends of the spokes
// drawn afterwards. The angle axis decides which spokes are shown, while their colours come from
// the radius axis. Only the frame width is used for the radius, so the frame is taken to be
// square.
void Plot::drawCircleGrid(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &radiusAxis,
                          const Axis &angleAxis, double originX, double originY)
{
    const double R = frame.width() / 2;
    const double cx = originX + R, cy = originY + R;
    const short thickness = settings.axisOptions.gridThickness;
    pic.PicPenNormal();
    pic.PicPenPat(-2);
    pic.PicPenSet(thickness, thickness > 100);

    // Inner radii of the major and the minor spokes.
    double e = 0, f = 0;
    // The first major circle sets where major spokes begin and the second where minor spokes
    // begin.
    const auto majorCircle = [&](double r) {
        frameCircle(pic, cx, cy, r);
        if (nearZero(e))
            e = r;
        else if (nearZero(f))
            f = r;
    };
    // With two major circles that grow outwards, f already exceeds e and stays. With a single one
    // at 50 and minor circles at 40 and 60, f moves to 40 and then to 60, where it stops. Without
    // major circles, both e and f end on the first minor circle.
    const auto minorCircle = [&](double r) {
        frameCircle(pic, cx, cy, r);
        if (nearZero(e))
            e = r;
        if (e > f)
            f = r;
    };
    const ALimits &rl = radiusAxis.limits;
    if (rl.majorStep == 0) {
        MPBeep();
        return;
    }
    const bool majorGrid = radiusAxis.majorTics.isGridVisible();
    const bool minorGrid = radiusAxis.minorTics.isGridVisible();
    pic.PicBeginGroup();
    if (radiusAxis.isScaleLogType()) {
        const AxisWalk::LogScale s = AxisWalk::logScale(radiusAxis);
        if (s.valid) {
            const auto radius = [&](double v) { return s.position(v, R); };
            // The strict comparison leaves out circles exactly on either limit.
            const auto inside = [&](double v) { return v > s.min && v < s.max; };
            const QVector<double> ds = AxisWalk::decades(s);
            int drawn = 0;
            if (majorGrid) {
                pic.PicForeColor(radiusAxis.majorGridColor);
                for (double d : ds)
                    if (inside(d)) {
                        majorCircle(radius(d));
                        ++drawn;
                    }
            }
            if (minorGrid) {
                pic.PicForeColor(radiusAxis.minorGridColor);
                for (double d : ds)
                    for (int m = 2; m <= 9; ++m)
                        if (inside(m * d)) {
                            minorCircle(radius(m * d));
                            ++drawn;
                        }
                // A short log range may hold hardly any circles, so steps of a tenth of a decade
                // value are added: d = 10, m = 2 and j = 5 give 20 + 5 = 25.
                if (drawn < 3)
                    for (double d : ds)
                        for (int m = 1; m <= 9; ++m)
                            for (int j = 1; j <= 9; ++j) {
                                const double v = m * d + j * d / 10;
                                if (inside(v))
                                    minorCircle(radius(v));
                            }
            }
        }
    } else {
        double first = 0;
        const double range = rl.max - rl.min;
        if (AxisWalk::firstValue(rl, false, first) && range != 0 && std::isfinite(range)) {
            const double scale = R / range;
            const double step = rl.majorStep;
            if (majorGrid) {
                pic.PicForeColor(radiusAxis.majorGridColor);
                // The tolerance absorbs rounding, so a value that should equal a limit isn't drawn
                // as a point at the centre or a second outline at the edge. Values are computed
                // from k rather than summed up, which keeps errors from growing, and the cap on k
                // bounds the loop for a tiny step.
                const double t = step * 1e-5;
                for (int k = 0; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
                    const double v = first + k * step;
                    if (v >= rl.max - t)
                        break;
                    if (v > rl.min + t)
                        majorCircle((v - rl.min) * scale);
                }
            }
            if (minorGrid) {
                pic.PicForeColor(radiusAxis.minorGridColor);
                const int div = AxisWalk::minorDivisions(radiusAxis.minorTics);
                // A step of 25 with 5 divisions gives minor steps of 5 and j from 1 to 4, so minor
                // circles don't repeat the major ones. One division yields none.
                const double mstep = step / div, u = mstep * 1e-5;
                for (int k = 0; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
                    const double a = first + k * step;
                    if (a >= rl.max)
                        break;
                    for (int j = 1; j < div; ++j) {
                        const double v = a + j * mstep;
                        if (v >= a + step || v >= rl.max - u)
                            break;
                        if (v > rl.min + u)
                            minorCircle((v - rl.min) * scale);
                    }
                }
            }
        }
    }
    pic.PicEndGroup();

    const ALimits &al = angleAxis.limits;
    // The group of circles is closed by now, so this return leaves the groups balanced and the
    // circles in place.
    if (al.majorStep == 0) {
        MPBeep();
        return;
    }
    const GeneralPlotOptions &g = settings.generalOptions;
    // Offset and sign change together, so that the reference angle points the same way in both
    // directions. With a reference of 90, value 0 points up either way; value 90 then points left
    // when counterclockwise and right when clockwise.
    const double offset = g.polarClockwise ? -g.polarReferenceAngle : g.polarReferenceAngle;
    const auto spoke = [&](double v, double r1, double r2) {
        const double a = (v + offset) / 360 * 2 * M_PI;
        const double x1 = roundHalfUp(r1 * std::cos(a)), y1 = roundHalfUp(r1 * std::sin(a));
        const double x2 = roundHalfUp(r2 * std::cos(a)), y2 = roundHalfUp(r2 * std::sin(a));
        const double sign = g.polarClockwise ? 1 : -1;
        pic.PicM_off(cx + x1, cy + sign * y1);
        pic.PicL_off(cx + x2, cy + sign * y2);
    };
    double first = 0;
    pic.PicBeginGroup();
    if (AxisWalk::firstValue(al, false, first)) {
        const double step = al.majorStep;
        if (angleAxis.majorTics.isGridVisible()) {
            pic.PicForeColor(radiusAxis.majorGridColor);
            const double t = step * 1e-5;
            // 360 degrees is the same direction as 0, so the last step is left out: with a step of
            // 30 the spokes end at 330.
            const double top = al.max == 360 ? al.max - step : al.max;
            for (int k = 0; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
                const double v = first + k * step;
                if (v > top + t)
                    break;
                if (v >= al.min - t)
                    spoke(v, e, R);
            }
        }
        if (angleAxis.minorTics.isGridVisible()) {
            pic.PicForeColor(radiusAxis.minorGridColor);
            const int div = AxisWalk::minorDivisions(angleAxis.minorTics);
            const double mstep = step / div, u = mstep * 1e-5;
            // Without a second radius the minor spokes start halfway between e and the rim: with R
            // 100 and e 40, at 70.
            const double inner = nearZero(f) ? (R + e) / 2 : f;
            for (int k = 0; k <= AxisWalk::MaxMajorSteps + 1; ++k) {
                const double a = first + k * step;
                if (a >= al.max)
                    break;
                for (int j = 1; j < div; ++j) {
                    const double v = a + j * mstep;
                    if (v >= a + step || v > al.max + u)
                        break;
                    if (v >= al.min - u)
                        spoke(v, inner, R);
                }
            }
        }
    }
    pic.PicEndGroup();
    pic.PicPenNormal();
}

// Draws a horizontal and a vertical line through the centre, using the frame width for both. They
// are plain lines without the grid's pattern, and they fill the place that the straight polar grid
// leaves empty at position zero.
void Plot::drawPolarCenter(PlotPic &pic, const PlotSettings &settings, short colour)
{
    const double w = settings.getHiResAxis().width();
    const double ox = settings.dimensions.axisOffsetX, oy = settings.dimensions.axisOffsetY;
    const double cx = ox + w / 2, cy = oy + w / 2;
    pic.PicPenNormal();
    pic.PicAColor(colour);
    pic.PicPenSet(100, false);
    pic.PicALinePat(0);
    pic.PicM_off(ox, cy);
    pic.PicL_off(ox + w, cy);
    pic.PicM_off(cx, oy);
    pic.PicL_off(cx, oy + w);
    pic.PicAColor(7);
    pic.PicPenNormal();
}
