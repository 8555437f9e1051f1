/*
 * Turns a mouse drag into a new rectangle, offset or arc quadrant. The modifier keys and a mode
 * number become bits in m_resizeFlags, and the geometry methods read those bits together with the
 * press point, the clicked part and the rectangle at the start of the drag. The flags therefore
 * have to be set before a move or resize is calculated. Results are worked out from the start of
 * the drag, not from the previous step, so rounding does not build up. The grow strips beside the
 * plot and the paper limit are found here too.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/ArcObject.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{

enum {
    ChosenBit = 1, ProportionBit = 2, HorizontalBit = 16, VerticalBit = 32, CentreBit = 64, SquareBit = 128,
    DuplicateBit = 256
};
enum { GrowStrip = 6, PiePlotType = 6, PolarPlotType = 8 };

// Zero counts as positive, so a collapsed side still gets a direction when its size is rebuilt.
double signOf(double v)
{
    return v < 0 ? -1 : 1;
}

} // namespace

// Replaces the flags as a whole, except that mode 0 without alt and unknown modes leave the
// earlier value in place.
void Plot::setCmdFlagOptions(const Modifiers &modifiers, const QPointF &point, int mode, bool flag)
{
    const int centre = modifiers.alt ? CentreBit : 0;
    switch (mode) {
    case 1:
        m_resizeFlags = ChosenBit | centre;
        // Parts 0 to 3 are the corners; shift has no squaring effect on an edge in this mode.
        if (modifiers.shift && m_clickedPart >= 0 && m_clickedPart <= 3)
            m_resizeFlags |= SquareBit;
        break;
    case 2:
        m_resizeFlags = ChosenBit | centre | (modifiers.shift ? SquareBit : 0);
        break;
    case 3:
    case 7:
        m_resizeFlags = ChosenBit | ProportionBit | centre;
        break;
    case 4:
    case 5:
        m_resizeFlags = (modifiers.shift ? ChosenBit : ChosenBit | ProportionBit) | centre;
        break;
    // Alt alone duplicates, while alt with shift locks the move to one axis. The x test comes
    // first, so a pointer that has moved on both axes is locked to horizontal.
    case 0:
        if (!modifiers.alt)
            break;
        m_resizeFlags = ChosenBit;
        if (!modifiers.shift)
            m_resizeFlags |= DuplicateBit;
        else if (point.x() != m_pressPoint.x())
            m_resizeFlags |= HorizontalBit;
        else if (point.y() != m_pressPoint.y())
            m_resizeFlags |= VerticalBit;
        break;
    case 6:
        m_resizeFlags = ChosenBit | (flag ? HorizontalBit : VerticalBit);
        break;
    case 8:
        // The part numbers are those ptInGrowPlot returns: 6 for the bottom strip, 5 for the right
        // one and 2 for their corner.
        m_resizeFlags = ChosenBit;
        if (m_clickedPart == 6)
            m_resizeFlags |= VerticalBit;
        else if (m_clickedPart == 5)
            m_resizeFlags |= HorizontalBit;
        else if (m_clickedPart == 2 && modifiers.shift)
            m_resizeFlags |= SquareBit;
        break;
    case 9:
        m_resizeFlags = ChosenBit | DuplicateBit;
        break;
    default:
        break;
    }
}

// The numbers are modes for setCmdFlagOptions: 3 and 7 keep the proportions, 4 and 5 do so unless
// shift is held, and 1 resizes freely.
int Plot::getCmdFlagResizeMode(int type) const
{
    switch (type) {
    case 0: return 3;
    case MacPictObjectType: case ImageObjectType: case PictureObjectType: return 5;
    case PlotDataObjectType: {
        const int plotType = m_plotSettings.plotType;
        return plotType == PiePlotType || plotType == PolarPlotType ? 7 : 1;
    }
    case LayoutObjectType: return 4;
    default: return 1;
    }
}

bool Plot::useResizeSelectionFrame(int type)
{
    return type == 0 || type == GroupObjectType || type == PlotDataObjectType;
}

QPointF Plot::calcMoveDelta(const QPointF &point) const
{
    QPointF d = point - m_pressPoint;
    if (m_resizeFlags & VerticalBit)
        d.setX(0);
    if (m_resizeFlags & HorizontalBit)
        d.setY(0);
    return d;
}

QRectF Plot::calcResizeRect(const QPointF &point) const
{
    // With both axis bits set the horizontal one wins here, whereas calcMoveDelta would return no
    // movement at all.
    QPointF d = point - m_pressPoint;
    if (m_resizeFlags & HorizontalBit)
        d.setY(0);
    else if (m_resizeFlags & VerticalBit)
        d.setX(0);
    return applyDeltaToCorner(d);
}

QRectF Plot::calcCreateRect(const QPointF &point) const
{
    return applyDeltaToCorner(point - m_pressPoint);
}

QRectF Plot::applyDeltaToCorner(const QPointF &step) const
{
    return applyDeltaToCorner(m_dragRect, m_clickedPart, step, m_resizeFlags);
}

// Parts 0 to 3 are the corners clockwise from the top left, and 4 to 7 the top, right, bottom and
// left edges. Width and height may turn negative on the way, when the pointer crosses the opposite
// side.
QRectF Plot::applyDeltaToCorner(const QRectF &start, int part, const QPointF &step, int flags)
{
    double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    const double dx = step.x(), dy = step.y();
    // Taken from the starting size, before the step is applied; a start with a zero side falls
    // back to 1.
    const double ratio = (flags & ProportionBit) && w != 0 && h != 0 ? w / h : 1;
    if (part < 0 || part > 7)
        return start.normalized();
    const bool corner = part <= 3;
    if (!(flags & CentreBit)) {
        switch (part) {
        case 0: x += dx; y += dy; w -= dx; h -= dy; break;
        case 1: y += dy; h -= dy; w += dx; break;
        case 2: w += dx; h += dy; break;
        case 3: x += dx; w -= dx; h += dy; break;
        case 4: y += dy; h -= dy; break;
        case 5: w += dx; break;
        case 6: h += dy; break;
        case 7: x += dx; w -= dx; break;
        }
        // Height decides when proportions are kept. Dragging the top left of a 100 by 50 rectangle
        // by (20, 0) gives w = 80 and h = 50, then w = 2 * 50 = 100, so x returns to its start.
        if (corner && (flags & (SquareBit | ProportionBit))) {
            // The corner opposite the dragged one stays where it is.
            const double fixedX = (part == 0 || part == 3) ? x + w : x;
            const double fixedY = (part == 0 || part == 1) ? y + h : y;
            if (flags & SquareBit) {
                const double side = std::max(std::abs(w), std::abs(h));
                w = signOf(w) * side;
                h = signOf(h) * side;
            } else {
                w = signOf(w) * ratio * std::abs(h);
            }
            if (part == 0 || part == 3)
                x = fixedX - w;
            if (part == 0 || part == 1)
                y = fixedY - h;
        } else if (!corner && (flags & ProportionBit)) {
            // The dimension being dragged sets the other one. Pulling the bottom of a 100 by 50
            // rectangle down by 10 gives h = 60 and w = 120, with the left edge fixed.
            if (part == 4 || part == 6) {
                w = ratio * std::abs(h);
            } else {
                h = signOf(h) * std::abs(w) / ratio;
            }
        }
    } else {
        // The opposite side mirrors the dragged one, so the size changes by twice the step.
        switch (part) {
        case 0: x += dx; y += dy; w -= 2 * dx; h -= 2 * dy; break;
        case 1: x -= dx; y += dy; w += 2 * dx; h -= 2 * dy; break;
        case 2: x -= dx; y -= dy; w += 2 * dx; h += 2 * dy; break;
        case 3: x += dx; y -= dy; w -= 2 * dx; h += 2 * dy; break;
        case 4: y += dy; h -= 2 * dy; break;
        case 5: x -= dx; w += 2 * dx; break;
        case 6: y -= dy; h += 2 * dy; break;
        case 7: x += dx; w -= 2 * dx; break;
        }
        if (corner && (flags & (SquareBit | ProportionBit))) {
            // The mirrored step has not moved the centre, so this is still the starting one, about
            // which the adjusted size is laid out again.
            const QPointF centre(x + w / 2, y + h / 2);
            if (flags & SquareBit) {
                w = h = std::max(w, h);
            } else {
                w = ratio * std::abs(h);
                h = std::abs(h);
            }
            x = centre.x() - w / 2;
            y = centre.y() - h / 2;
        }
    }
    // A side dragged across its opposite is flipped here: x = 0 and w = 100 with the right edge
    // moved by -130 gives w = -30, which becomes x = -30 and w = 30.
    return QRectF(x, y, w, h).normalized();
}

int Plot::ptInGrowPlot(const QPointF &point) const
{
    if (m_windowLink && m_windowLink->isLayoutWindow())
        return -1;
    const QRectF port = getScreenPort();
    // Each strip lies outside the port and runs on past its corner, so the two overlap in a
    // GrowStrip square there, which is tested first.
    const QRectF bottom(port.left(), port.bottom(), port.right() + GrowStrip - port.left(), GrowStrip);
    const QRectF right(port.right(), port.top(), GrowStrip, port.bottom() + GrowStrip - port.top());
    const bool inBottom = bottom.contains(point);
    const bool inRight = right.contains(point);
    if (inBottom && inRight)
        return 2;
    if (inBottom)
        return 6;
    if (inRight)
        return 5;
    return -1;
}

// The anchor is the corner opposite the dragged one, and the quadrant stays the same until the
// pointer crosses it. For quadrant 0 and part 2 the anchor is the top left: a pointer below and
// right of it gives 0, one below and left gives 2.
int Plot::arcQuadrantAfterDrag(int quadrant, int part, const QRectF &start, const QPointF &point, bool aboutCentre)
{
    const double x = start.x(), y = start.y(), w = start.width(), h = start.height();
    QPointF anchor;
    bool inverted = false;
    switch (quadrant * 4 + part) {
    case 0 * 4 + 0: anchor = QPointF(x + w, y + h); inverted = true; break;
    case 0 * 4 + 2: anchor = QPointF(x, y); break;
    case 1 * 4 + 0: anchor = QPointF(x + w, y + h); break;
    case 1 * 4 + 2: anchor = QPointF(x, y); inverted = true; break;
    case 2 * 4 + 3: anchor = QPointF(x + w, y); break;
    case 2 * 4 + 1: anchor = QPointF(x, y + h); inverted = true; break;
    case 3 * 4 + 3: anchor = QPointF(x + w, y); inverted = true; break;
    case 3 * 4 + 1: anchor = QPointF(x, y + h); break;
    default: return quadrant;
    }
    // About the centre the opposite corner moves as well, so the arc flips at the middle instead.
    if (aboutCentre)
        anchor = start.center();
    if (anchor == QPointF(0, 0))
        return quadrant;
    const QPointF d = point - anchor;
    const bool negX = inverted ? d.x() >= 0 : d.x() < 0;
    const bool negY = inverted ? d.y() >= 0 : d.y() < 0;
    if (negX && negY)
        return 1;
    if (negX)
        return 2;
    if (negY)
        return 3;
    return 0;
}

// The first call of a drag must pass first as true. It stores the starting quadrant, and later
// calls measure from that and m_dragRect, because starting from the arc's current quadrant would
// apply a flip twice.
void Plot::setArcQuad(int entry, const QPointF &point, bool first)
{
    if (getOrderListObjectType(entry) != ArcObjectType)
        return;
    auto *arc = static_cast<ArcObject *>(getOrderListObject(entry));
    if (first)
        m_arcQuadrant = arc->getArcQuad();
    if (m_arcQuadrant < 0)
        return;
    const int quadrant =
        arcQuadrantAfterDrag(m_arcQuadrant, m_clickedPart, m_dragRect, point, m_resizeFlags & CentreBit);
    if (quadrant != arc->getArcQuad())
        arc->setArcQuad(quadrant);
}

// Without a limit the result is a default QSizeF, which is invalid with both sides -1, so callers
// can tell it from a real paper size.
QSizeF Plot::paperLimitSize() const
{
    MPApplication *app = MPApplication::instance();
    if (!app || !app->getLimitPlotSizeToPaperBoundary())
        return QSizeF();
    const bool layout = m_windowLink && m_windowLink->isLayoutWindow();
    const QRect paper = GetPageSetup(layout ? 1 : 0).getRect();
    return QSizeF(paper.width(), paper.height());
}
