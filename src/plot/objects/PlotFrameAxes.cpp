/*
 * Works out which side of the frame each axis lies on, shifts axis lines by their offsets, widens
 * them for break end caps and unites the results with the frame. A nudge goes the other way: a
 * movement in port units becomes a percentage of the frame's size. Both directions rely on
 * axisSide(), so the swap of X and Y is resolved the same way for each.
 */
#include "plot/objects/PlotFrameAxes.h"

#include "core/Geometry.h"
#include "plot/settings/PlotSettings.h"

namespace
{

enum Side { Bottom = 0, Left = 1, Top = 2, Right = 3 };

// The side of the axis frame an axis lies on.
int axisSide(const PlotSettings &settings, int axisCode)
{
    const bool swapped = settings.CheckAxisSwap();
    switch (axisCode) {
    case 0: return swapped ? Left : Bottom;
    case 1: return swapped ? Bottom : Left;
    case 2: return swapped ? Top : Right;
    case 3: return swapped ? Right : Top;
    default: return Bottom;
    }
}

// Each plot type looks only at the axes listed for it: type 4 heeds a break on Y but not on X, and
// types not listed have none in force.
bool anyBreakInForce(const PlotSettings &s)
{
    const AxisOptions &a = s.axisOptions;
    const bool xy = a.x.breakInfo.enabled || a.y.breakInfo.enabled;
    switch (s.plotType) {
    case 1: case 2: case 5: case 9: case 10: case 13: case 14: case 15: case 17: case 20: case 21: case 26:
    case 27: case 28:
        return xy;
    case 7: case 22: case 23: return xy || a.y2.breakInfo.enabled;
    case 18: return xy || a.x2.breakInfo.enabled;
    case 19: return xy || a.y2.breakInfo.enabled || a.x2.breakInfo.enabled;
    case 4: case 12: case 24: case 25: return a.y.breakInfo.enabled;
    default: return false;
    }
}

bool endCapAdjustment(const PlotSettings &s, QRectF &line, const Axis &axis, int side, bool inPort)
{
    if (axis.noAxis() || !anyBreakInForce(s) || !axis.breakInfo.enabled || axis.breakInfo.gapStyle == 0)
        return false;
    const bool vertical = side == Left || side == Right;
    double c = axis.breakInfo.capLength;
    // Cap lengths are kept in port units. Caps stick out across the axis, so a vertical axis
    // scales them in the horizontal direction.
    if (!inPort)
        c = s.dimensions.PScale(c, !vertical);
    if (vertical)
        line = QRectF(line.x() - c, line.y(), line.width() + 2 * c, line.height());
    else
        line = QRectF(line.x(), line.y() - c, line.width(), line.height() + 2 * c);
    return true;
}

} // namespace

const Axis *frameAxisRecord(const PlotSettings &settings, int axisCode)
{
    const AxisOptions &a = settings.axisOptions;
    switch (axisCode) {
    case 0: return &a.x;
    case 1: return &a.y;
    case 2: return &a.y2;
    case 3: return &a.x2;
    default: return nullptr;
    }
}

Axis *frameAxisRecord(PlotSettings &settings, int axisCode)
{
    return const_cast<Axis *>(frameAxisRecord(const_cast<const PlotSettings &>(settings), axisCode));
}

bool frameAdjustForOffset(const PlotSettings &settings, QRectF &rect, const Axis &axis, bool inPort)
{
    if (axis.position.mode == 0)
        return false;
    QPointF offset = axis.position.offset;
    if (inPort) {
        const PlotDimensions &d = settings.dimensions;
        // An offset is a length, so the mapped origin is subtracted to cancel the shift between
        // the ports. With 6000 units mapped onto 600 starting at 10, an offset of 500 becomes 60 -
        // 10 = 50.
        offset = MapPoint(offset, d.getHiResPort(), d.portRect) - MapPoint(QPointF(0, 0), d.getHiResPort(), d.portRect);
    }
    rect.translate(offset);
    return true;
}

void frameAxisAdjustment(const PlotSettings &settings, QRectF &frame, bool inPort)
{
    // The frame is copied before the loop, because it grows inside it and the later axes must
    // still start from the original sides.
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const int order[4] = {0, 1, 3, 2};
    for (int code : order) {
        const int side = axisSide(settings, code);
        QRectF line;
        switch (side) {
        case Bottom: line = QRectF(x, y + h, w, 0); break;
        case Left: line = QRectF(x, y, 0, h); break;
        case Top: line = QRectF(x, y, w, 0); break;
        default: line = QRectF(x + w, y, 0, h); break;
        }
        const Axis &axis = *frameAxisRecord(settings, code);
        const bool moved = frameAdjustForOffset(settings, line, axis, inPort);
        const bool capped = endCapAdjustment(settings, line, axis, side, inPort);
        if (moved || capped) {
            // One unit is added all round. A bottom line at y 300 moved down by 20 covers 319 to
            // 321, so the frame then reaches 321.
            line = QRectF(line.x() - 1, line.y() - 1, line.width() + 2, line.height() + 2);
            frame = frame | line;
        }
    }
}

bool frameAxisMovesHorizontally(const PlotSettings &settings, int axisCode)
{
    const bool swapped = settings.CheckAxisSwap();
    switch (axisCode) {
    case 0: case 3: return swapped;
    case 1: case 2: return !swapped;
    default: return true;
    }
}

bool frameNudgeAxis(PlotSettings &settings, int axisCode, const QPointF &delta)
{
    Axis *axis = frameAxisRecord(settings, axisCode);
    if (!axis)
        return false;
    // An axis that sits on the frame counts as having no offset, whatever value is still stored.
    const QPointF current = axis->position.mode != 0 ? axis->position.offset : QPointF(0, 0);
    const bool horizontal = frameAxisMovesHorizontally(settings, axisCode);
    const QPointF kept = horizontal ? QPointF(delta.x(), 0) : QPointF(0, delta.y());
    if (kept.isNull())
        return false;
    const PlotDimensions &d = settings.dimensions;
    const QPointF p =
        MapPoint(kept, d.portRect, d.getHiResPort()) - MapPoint(QPointF(0, 0), d.portRect, d.getHiResPort()) + current;
    const QRectF hiAxis = settings.getHiResAxis();
    const double W = hiAxis.width() != 0 ? hiAxis.width() : 1;
    const double H = hiAxis.height() != 0 ? hiAxis.height() : 1;
    double percent = 0;
    // The signs make a positive percentage point into the frame from every side. On the bottom
    // side with H 4000, a shift up of 200 has p.y -200 and gives 5 percent.
    switch (axisSide(settings, axisCode)) {
    case Bottom: percent = -100 * p.y() / H; break;
    case Left: percent = 100 * p.x() / W; break;
    case Top: percent = 100 * p.y() / H; break;
    default: percent = -100 * p.x() / W; break;
    }
    axis->position.mode = 1;
    axis->position.percent = percent;
    return true;
}
