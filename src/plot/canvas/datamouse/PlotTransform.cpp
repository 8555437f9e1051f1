/*
 * Converts a point on the plot into values on its axes. doPointTransform maps the point to high
 * resolution, picks a route by plot type and finds the sections of broken axes; doTransform then
 * reads the values. The result is 0 when both x and y are set, 1, 2 or 3 when only y is, and -1 on
 * failure, with both left untouched. Axis lengths and offsets are shared through the settings, so
 * they have to be set for the right frame before each read.
 */
#include "plot/canvas/Plot.h"

#include "core/Geometry.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>
#include <cstring>

namespace
{

bool isLogScale(int code)
{
    return Axis::isScaleLogType(code);
}

// Scale units across an axis; false when the axis has no extent to invert.
bool axisSpan(const Axis &axis, double &span, bool absoluteLinear = false)
{
    const ALimits &l = axis.limits;
    if (isLogScale(axis.scale)) {
        // A minimum of 0 has no logarithm, so the ratio is set to 1, which the next test rejects
        // as no extent. That test also refuses negative ratios and, being written as a negation,
        // NaN.
        const double r = l.min == 0 ? 1 : l.max / l.min;
        if (!(r > 0) || std::fabs(r - 1) * 1e12 <= std::min(std::fabs(r), 1.0))
            return false;
        // Limits 1 and 1000 on a Log10 axis give a span of 3. Any log scale that is neither Log10
        // nor natural counts in powers of two, and inverse has to make the same choice.
        span = axis.scale == Axis::Log10 ? std::log10(r) : axis.scale == Axis::NaturalLog ? std::log(r) : std::log2(r);
    } else {
        span = l.max - l.min;
        if (absoluteLinear)
            span = std::fabs(span);
    }
    return span != 0 && std::isfinite(span);
}

// The value d scale units from the axis minimum.
double inverse(const Axis &axis, double d, bool clampLog)
{
    const double min = axis.limits.min;
    if (!isLogScale(axis.scale))
        return min + d;
    // With clampLog a point at or before the start of a log axis reads as the minimum. Linear axes
    // are not clamped and run on past their ends.
    if (clampLog && d <= 0)
        return min;
    switch (axis.scale) {
    case Axis::Log10: return min * std::pow(10.0, d);
    case Axis::NaturalLog: return min * std::exp(d);
    default: return min * std::exp2(d);
    }
}

// The axis value at offset along an axis of length plot units.
bool readAxis(const Axis &axis, double offset, double length, bool clampLog, double &value)
{
    double span = 0;
    if (length <= 0 || !axisSpan(axis, span))
        return false;
    // On a Log10 axis from 1 to 1000 and 300 long, offset 100 is 100 * 3 / 300 = 1 unit, which
    // reads as 10. A linear axis from 10 down to 0 has span -10, so a quarter of the way along
    // reads 7.5.
    value = inverse(axis, offset * span / length, clampLog);
    return true;
}

// These types read both X and Y through readAxis and share one branch of doTransform. Types
// outside the list are handled one by one in its switch.
bool isXYFamily(int t)
{
    switch (t) {
    case 1: case 2: case 7: case 17: case 18: case 19: case 20: case 21: case 28: case 29: return true;
    default: return false;
    }
}

} // namespace

Plot::TransPointInfo::TransPointInfo(const QPointF &point, double &x, double &y, bool useX2, bool useY2,
                                     bool clampLog, bool linkX, bool linkY)
    : point(point), x(x), y(y), useX2(useX2), useY2(useY2), clampLog(clampLog), linkX(linkX), linkY(linkY)
{
}

// Members are initialised in the order of their declaration, and loResAxis is worked out from
// axis, hiPort and port, so it must be declared after those three.
Plot::TransformFrames::TransformFrames(const PlotSettings &s)
    : port(s.dimensions.portRect), hiPort(s.dimensions.getHiResPort()), axis(s.getHiResAxis()),
      loResAxis(MapRect(axis, hiPort, port)), plotRect(s.dimensions.plotRect), refRect(s.dimensions.refRect),
      plotType(s.plotType), y2Link(s.axisOptions.y2Link.type), swapAxes(s.axisOptions.swapAxes)
{
}

bool Plot::TransformFrames::madeFrom(const PlotSettings &s) const
{
    // Compares bytes because the == of QRectF allows for rounding and could take a slightly moved
    // frame for the old one.
    const auto same = [](const QRectF &a, const QRectF &b) { return std::memcmp(&a, &b, sizeof(QRectF)) == 0; };
    return same(port, s.dimensions.portRect) && same(plotRect, s.dimensions.plotRect) &&
           same(refRect, s.dimensions.refRect) && plotType == s.plotType && y2Link == s.axisOptions.y2Link.type &&
           swapAxes == s.axisOptions.swapAxes;
}

int Plot::doPointTransform(PlotSettings &s, const QPointF &point, double &x, double &y, bool useX2, bool useY2,
                           bool clampLog, bool linkX, bool linkY)
{
    // Tested before the frames are built, so a text plot or an unbuilt one costs nothing. This
    // form makes its frames for a single call; the readout passes in the ones it keeps.
    if (s.plotType == PlotTypes::Text || m_plotNotBuilt)
        return -1;
    return doPointTransform(s, TransformFrames(s), point, x, y, useX2, useY2, clampLog, linkX, linkY);
}

int Plot::doPointTransform(PlotSettings &s, const TransformFrames &frames, const QPointF &point, double &x,
                           double &y, bool useX2, bool useY2, bool clampLog, bool linkX, bool linkY)
{
    const int type = s.plotType;
    if (type == PlotTypes::Text || m_plotNotBuilt)
        return -1;
    const QRectF &port = frames.port;
    // An empty port cannot be scaled to the high-resolution one. The test is a negation so that
    // NaN sizes fail too.
    if (!(port.width() > 0 && port.height() > 0))
        return -1;
    const QPointF hi = MapPoint(point, port, frames.hiPort);
    TransPointInfo info(hi, x, y, useX2, useY2, clampLog, linkX, linkY);
    const QRectF &frame = frames.axis;
    AxisOptions &a = s.axisOptions;
    switch (type) {
    case 1: case 2: case 5: case 7: case 9: case 10: case 13: case 14: case 15: case 17: case 18: case 19: case 20:
    case 21: case 22: case 23: case 26: case 27: case 28: case 29:
    case 4: case 12: case 24: case 25: {
        // The X axis of these types is not treated as broken even when its break is enabled; only
        // Y sections are looked for.
        const bool categoryBoxes = type == 4 || type == 12 || type == 24 || type == 25;
        const bool xBroken = !categoryBoxes && a.x.breakInfo.enabled;
        const bool yBroken = a.y.breakInfo.enabled;
        const bool x2Broken = (type == 18 || type == 19) && a.x2.breakInfo.enabled;
        const bool y2Broken = (type == 7 || type == 19 || type == 22 || type == 23) && a.y2.breakInfo.enabled;
        const bool swap = s.CheckAxisSwap();
        // The side each axis stands on, after the exchange of X and Y.
        const auto sections = [&](const Axis &axis, int code, bool broken, QRectF &one, QRectF &two) {
            if (!broken)
                return;
            // Swapping exchanges 0 with 1 and 2 with 3, so X takes the side of Y and X2 that of
            // Y2. These codes put X2 at 2 and Y2 at 3, unlike the axis numbers used for time
            // formats.
            static const int swapped[4] = {1, 0, 3, 2};
            s.CalculateBrokenAxisFrames(frame, one, two, axis, swap ? swapped[code] : code, false);
        };
        QRectF x1, x2r, y1, y2r, xx1, xx2, yy1, yy2;
        sections(a.x, 0, xBroken, x1, x2r);
        sections(a.y, 1, yBroken, y1, y2r);
        sections(a.x2, 2, x2Broken, xx1, xx2);
        sections(a.y2, 3, y2Broken, yy1, yy2);
        // Not const, because reading a section narrows the limits of these axes in the settings
        // for a moment.
        Axis &xSide = useX2 ? a.x2 : a.x;
        Axis &ySide = useY2 ? a.y2 : a.y;
        const bool xb = useX2 ? x2Broken : xBroken;
        const bool yb = useY2 ? y2Broken : yBroken;
        return transformCheckBrokenSections(s, info, frame, xSide, xb, useX2 ? xx1 : x1, useX2 ? xx2 : x2r, ySide, yb,
                                            useY2 ? yy1 : y1, useY2 ? yy2 : y2r);
    }
    case 3:
    case 8: {
        s.SetAxisLengthAndOffset(frame);
        double px = hi.x(), py = hi.y();
        mapFrom(s, px, py, useX2, useY2);
        return doTransform(s, QPointF(px, py), x, y, useX2, useY2, clampLog, linkX, linkY);
    }
    case 6:
        s.SetAxisLengthAndOffset(frame);
        // A pie passes on the point as it came, not the high-resolution one, and skips mapFrom:
        // find_seg is given a position, not offsets along axes.
        return doTransform(s, point, x, y, useX2, useY2, clampLog, linkX, linkY);
    default:
        return -1;
    }
}

// Finds which section of a broken axis holds the point and reads the value there as if that
// section were the whole axis. A point in the gap belongs to no section and gives -1.
int Plot::transformCheckBrokenSections(PlotSettings &s, TransPointInfo &info, const QRectF &whole, Axis &xAxis,
                                       bool xBroken, const QRectF &x1, const QRectF &x2, Axis &yAxis, bool yBroken,
                                       const QRectF &y1, const QRectF &y2)
{
    const auto readIn = [&](const QRectF &frame) {
        s.SetAxisLengthAndOffset(frame);
        double px = info.point.x(), py = info.point.y();
        mapFrom(s, px, py, info.useX2, info.useY2);
        return doTransform(s, QPointF(px, py), info.x, info.y, info.useX2, info.useY2, info.clampLog, info.linkX,
                           info.linkY);
    };
    // Unbroken: the whole frame and the axes as they are, so nothing to keep
    // and put back, and the lengths and offsets are left the whole frame's.
    if (!xBroken && !yBroken)
        return readIn(whole);
    // The axes are references into s, which doTransform reads again through s. Changing them in
    // place is what makes it see a section's limits, and the copies are needed to undo that.
    const Axis xSaved = xAxis;
    const Axis ySaved = yAxis;
    // A section is hit within one unit of its edges.
    const auto hits = [&](const QRectF &r) { return r.adjusted(0, 0, 1, 1).contains(info.point); };
    int xSection = 0, ySection = 0;
    QRectF chosen;
    bool found = false;
    // With both axes broken the plot has four parts, each the overlap of an X section with a Y
    // section. The first one hit ends both loops.
    if (xBroken && yBroken) {
        const QRectF *xs[2] = {&x1, &x2};
        const QRectF *ys[2] = {&y1, &y2};
        for (int i = 0; i < 2 && !found; ++i)
            for (int j = 0; j < 2 && !found; ++j) {
                const QRectF r = xs[i]->intersected(*ys[j]);
                if (hits(r)) {
                    found = true;
                    chosen = r;
                    xSection = i + 1;
                    ySection = j + 1;
                }
            }
    } else {
        const QRectF &one = xBroken ? x1 : y1;
        const QRectF &two = xBroken ? x2 : y2;
        int section = 0;
        if (hits(one)) {
            section = 1;
            chosen = one;
        } else if (hits(two)) {
            section = 2;
            chosen = two;
        }
        found = section != 0;
        (xBroken ? xSection : ySection) = section;
    }
    int result = -1;
    if (found) {
        // An axis from 0 to 1000 with 100 to 900 omitted reads as 0 to 100 in section 1 and as 900
        // to 1000 in section 2, which may also have its own scale. Section 0 marks an unbroken
        // axis and changes nothing.
        const auto useSection = [](Axis &axis, int section) {
            if (section == 1) {
                axis.limits.max = axis.breakInfo.omitFrom;
            } else if (section == 2) {
                axis.limits.min = axis.breakInfo.omitTo;
                if (axis.breakInfo.postScale != 0)
                    axis.scale = axis.breakInfo.postScaleCode;
            }
        };
        useSection(xAxis, xSection);
        useSection(yAxis, ySection);
        result = readIn(chosen);
    }
    // Runs whether or not a section was found, so the settings leave with their own limits and
    // with lengths and offsets for the whole frame.
    xAxis = xSaved;
    yAxis = ySaved;
    s.SetAxisLengthAndOffset(whole);
    return result;
}

// Takes offsets already measured from the axes, except for a pie, and relies on the lengths set by
// the last SetAxisLengthAndOffset.
int Plot::doTransform(PlotSettings &s, const QPointF &offsets, double &x, double &y, bool useX2, bool useY2,
                      bool clampLog, bool linkX, bool linkY)
{
    const int type = s.plotType;
    const AxisOptions &a = s.axisOptions;
    const PlotDimensions &d = s.dimensions;
    const double xLength = d.xAxisLength;
    const double yLength = d.yAxisLength;
    const auto linked = [](const ALink &link, const Axis &axis, double &value) {
        DoLinkScale(link, axis.isScaleLogType(), value);
    };
    if (isXYFamily(type)) {
        const Axis &xa = useX2 ? a.x2 : a.x;
        const Axis &ya = useY2 ? a.y2 : a.y;
        // Both values are read into locals first, so a failure on one axis does not leave the
        // caller with half a result.
        double xv = 0, yv = 0;
        if (!readAxis(xa, offsets.x(), xLength, clampLog, xv) || !readAxis(ya, offsets.y(), yLength, clampLog, yv))
            return -1;
        if (linkX)
            linked(a.x2Link, xa, xv);
        if (linkY)
            linked(a.y2Link, ya, yv);
        x = xv;
        y = yv;
        return 0;
    }
    switch (type) {
    case PlotTypes::StackColumn:
    case PlotTypes::StackBar:
        if (yLength <= 0)
            return -1;
        // Read as linear whatever the scale: with limits 0 to 80 and a length of 200, offset 50
        // gives 20. There is no x for these types, hence result 1.
        y = a.y.limits.min + offsets.y() * (a.y.limits.max - a.y.limits.min) / yLength;
        return 1;
    case PlotTypes::Histogram: {
        if (xLength <= 0 || yLength <= 0)
            return -1;
        double xv = a.x.limits.min + (a.x.limits.max - a.x.limits.min) * offsets.x() / xLength;
        // Y runs from 0 to the maximum; the axis minimum plays no part.
        double yv = offsets.y() * a.y.limits.max / yLength;
        if (linkX)
            DoLinkScale(a.x2Link, false, xv);
        if (linkY)
            DoLinkScale(a.y2Link, false, yv);
        x = xv;
        y = yv;
        return 0;
    }
    case 10: case 14: case 22: case 23: case 26: case 27:
    case 4: case 12: case 24: case 25: {
        // Types 4, 12, 24 and 25 stay on the Y axis even if Y2 is asked for.
        const bool second = useY2 && type != 4 && type != 12 && type != 24 && type != 25;
        const Axis &ya = second ? a.y2 : a.y;
        double yv = 0;
        if (!readAxis(ya, offsets.y(), yLength, clampLog, yv))
            return -1;
        if (linkY)
            linked(a.y2Link, ya, yv);
        y = yv;
        return 3;
    }
    case PlotTypes::Probability:
    case PlotTypes::XYProbability: {
        const double span = a.x.limits.max - a.x.limits.min;
        double yv = 0;
        if (span == 0 || xLength <= 0 || !readAxis(a.y, offsets.y(), yLength, clampLog, yv))
            return -1;
        double xv = a.x.limits.min + offsets.x() * span / xLength;
        // On a normal probability scale the position is linear in the units that inorm takes, and
        // its result is turned into a percentage: 0.5 becomes 50.
        if (s.isNormalProbScale())
            xv = 100 * inorm(xv);
        x = xv;
        y = yv;
        return 0;
    }
    case PlotTypes::Pie: {
        double cx = 0, cy = 0, slope = 0;
        const PieInfo &pie = s.pieInfo;
        const int segment = find_seg(offsets, cx, cy, slope);
        // A negative segment means the point is on no slice.
        if (segment < 0 || pie.segmentCount <= 0)
            return -1;
        if (s.generalOptions.showPieValues) {
            if (segment >= pie.values.size())
                return -1;
            y = pie.values.at(segment);
        } else {
            if (segment >= pie.fractions.size())
                return -1;
            // Fractions are shown as percentages, so 0.25 gives 25. x is not set, which result 2
            // tells the caller.
            y = pie.fractions.at(segment) * 100;
        }
        return 2;
    }
    case PlotTypes::Polar: {
        double span = 0;
        if (yLength <= 0 || !axisSpan(a.y, span, true))
            return -1;
        const GeneralPlotOptions &go = s.generalOptions;
        // The axis spans a radius, half of yLength, so u is plot units per scale unit: length 400
        // and span 10 give 20, and a point 100 from the centre is 5 units out.
        const double u = yLength / (2 * span);
        const double cx = d.axisOffsetX + yLength / 2;
        const double cy = d.axisOffsetY + yLength / 2;
        double dx = offsets.x() - cx;
        double dy = offsets.y() - cy;
        if (!go.polarClockwise)
            dy = -dy;
        // A point straight above or below the centre gets its angle directly, and the centre
        // itself counts as 90 degrees.
        double angle = dx == 0 ? (dy < 0 ? -90.0 : 90.0) : std::atan2(dy, dx) * 180 / M_PI;
        const double distance = std::hypot(dx, dy);
        if (go.polarReferenceAngle != 0)
            angle += go.polarClockwise ? go.polarReferenceAngle : -go.polarReferenceAngle;
        // One turn brings a negative angle back into range: -90 with a reference angle of 30, not
        // clockwise, is -120 and becomes 240.
        if (angle < 0)
            angle += 360;
        double radius = inverse(a.y, distance / u, clampLog);
        // With polarThetaR at 0 the pair goes through p_to_r before it is stored; otherwise x is
        // the angle in degrees and y the radius.
        if (go.polarThetaR == 0)
            p_to_r(angle, radius);
        x = angle;
        y = radius;
        return 0;
    }
    default:
        return -1;
    }
}
