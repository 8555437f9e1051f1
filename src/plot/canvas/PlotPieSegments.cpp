// Finding, dragging and moving the segments of a pie chart.

#include "plot/canvas/Plot.h"
#include "plot/canvas/PieSegmentAngles.h"
#include "plot/canvas/PlotWindowLink.h"
#include "core/Geometry.h"
#include "plot/objects/PlotObject.h"

#include <algorithm>
#include <cmath>

using PieSegmentAngles::DegToRad;
using PieSegmentAngles::middleAngle;

namespace
{

// A segment pointing mainly right or left.
bool sideways(double m)
{
    // The angle runs clockwise from straight up, as the 90 - m in CalcPieSegSlope shows, so 90
    // points right and 270 left. Exactly 45 or 135 counts as upright.
    return (45 < m && m < 135) || (225 < m && m < 315);
}

bool validSegment(const PieInfo &pie, int segment)
{
    return segment >= 0 && segment < pie.segmentCount && segment < pie.segmentRects.size() &&
           segment < pie.startAngles.size() && segment < pie.sweepAngles.size();
}

} // namespace

// Fills the centre and slope even when it returns -1 for a pie without segments; the slope is then
// 0. The shortest of the count and the two angle lists bounds the search.
int Plot::find_seg(const QPointF &point, double &centreX, double &centreY, double &slope) const
{
    const PieInfo &pie = m_plotSettings.pieInfo;
    const QRectF frame = MapRectRefToLow(pie.pieRect);
    centreX = frame.center().x();
    centreY = frame.center().y();
    slope = 0;
    const int count = std::min({int(pie.segmentCount), int(pie.startAngles.size()), int(pie.sweepAngles.size())});
    if (count <= 0)
        return -1;
    const double angle = PtToAngle(frame, point);
    // Segment 0 is the answer when no range holds the angle. Both ends of a range are included, so
    // a point on a shared border goes to the lower index.
    int found = 0;
    for (int k = 0; k < count; ++k)
        if (pie.startAngles.at(k) <= angle && angle <= pie.startAngles.at(k) + pie.sweepAngles.at(k)) {
            found = k;
            break;
        }
    found = std::min(found, count - 1);
    slope = CalcPieSegSlope(pie, found);
    return found;
}

// The ratio is taken against the larger component, so it stays within about 1 either way and never
// nears a division by zero. At 60 degrees it is dy / dx = -0.5 / 0.866 = -0.577; at 30 degrees it
// is dx / dy, also -0.577. Callers must test sideways() on the same angle to know which ratio they
// hold.
double Plot::CalcPieSegSlope(const PieInfo &pie, int segment) const
{
    if (segment < 0 || segment >= pie.startAngles.size() || segment >= pie.sweepAngles.size())
        return 0;
    const double m = middleAngle(pie, segment);
    const double r = MapRectRefToLow(pie.pieRect).width() / 2;
    const double a = (90 - m) * DegToRad;
    // Page y grows downwards, hence the minus sign on the sine.
    const double dx = r * std::cos(a), dy = -r * std::sin(a);
    if (sideways(m))
        return dx != 0 ? dy / dx : 0;
    return dy != 0 ? dx / dy : 0;
}

QPointF Plot::CalcPieSegOffset(const PieInfo &pie, int segment, const QPointF &current, const QPointF &previous) const
{
    if (!validSegment(pie, segment))
        return QPointF();
    const double m = middleAngle(pie, segment);
    const double slope = CalcPieSegSlope(pie, segment);
    const QPointF pieCentre = MapRectRefToLow(pie.pieRect).center();
    const QPointF segmentCentre = MapRectRefToLow(pie.segmentRects.at(segment)).center();
    if (sideways(m)) {
        // Only the pointer's x step counts here; y follows from the slope. With the pie's centre
        // at 100, the segment's at 110 and a step of -25, the new centre would be 85, so the step
        // is cut to -10.
        double d = current.x() - previous.x();
        const double c = segmentCentre.x() + d;
        // A slice moves out along its radius and never past the pie's centre.
        if (m <= 180 ? c < pieCentre.x() : c > pieCentre.x())
            d = pieCentre.x() - segmentCentre.x();
        return QPointF(d, slope * d);
    }
    double d = current.y() - previous.y();
    const double c = segmentCentre.y() + d;
    // Only upright segments get here, so this separates those near the top from those near the
    // bottom. An upper segment moves outwards as y falls.
    const bool up = m < 135 || m > 225;
    if (up ? c > pieCentre.y() : c < pieCentre.y())
        d = pieCentre.y() - segmentCentre.y();
    return QPointF(slope * d, d);
}

void Plot::MovePieSeg(int entry, int segment, const QPointF &offset, bool repaint, bool recalc)
{
    PieInfo &pie = m_plotSettings.pieInfo;
    // A slice record without angles (read from an older file) still moves.
    if (segment < 0 || segment >= pie.segmentRects.size())
        return;
    // The page offset as a reference offset: page and reference units differ
    // by a scale only, and undoing with the negated offset restores exactly.
    const QPointF by = MapPtLowToRef(offset) - MapPtLowToRef(QPointF());
    // Mapping the zero point and subtracting it has removed any shift of origin from the offset,
    // leaving only the scaled step.
    const auto move = [&](QPointF &p) { p += by; };
    for (QVector<QPointF> *handles : {&pie.handles1, &pie.handles2, &pie.handles3})
        if (segment < handles->size())
            move((*handles)[segment]);
    // Moving by the top left corner keeps the frame's size.
    QRectF &frame = pie.segmentRects[segment];
    QPointF corner = frame.topLeft();
    move(corner);
    frame.moveTopLeft(corner);
    if (repaint)
        update();
    if (recalc && isValidOrderListIndex(entry))
        recalcGroupList(findBaseGroup(entry));
}

QPointF Plot::dragPieSegment(int segment, const QPointF &current, const QPointF &previous)
{
    const PieInfo &pie = m_plotSettings.pieInfo;
    const QPointF offset = CalcPieSegOffset(pie, segment, current, previous);
    // A zero step changes nothing and records no undo step.
    if (offset.isNull())
        return offset;
    const int plotGroup = findPlotGroupIndex();
    const int frame = plotGroup > 0 ? findNthObjectOfType(plotGroup, PlotDataObjectType, -1, 1) : -1;
    // With undo steps available, the window link gets the move in place of a direct call. The
    // offset returned is the limited one, which can be shorter than the pointer's step.
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->buildMovePieSegment(frame, segment, offset, true);
    else
        MovePieSeg(frame, segment, offset, true, true);
    return offset;
}
