/*
 * Shows a mouse drag while it happens, either as a rubber band or by moving and resizing the item
 * itself. The methods take pointer positions in screen coordinates, measure them against the
 * drag's stored start, and map to page units for stored positions and readouts. showRubberBand has
 * to come first where a band is wanted, because setRubberBandRect does nothing without one.
 */
#include "plot/canvas/Plot.h"

#include "plot/canvas/PlotWindowLink.h"

#include <QRubberBand>

#include <cmath>

namespace
{

// The band shows whole pixels: left and top rounded, right and bottom
// rounded less one.
QRect bandGeometry(const QRectF &r)
{
    // QRect's right and bottom are inclusive, hence the less one: left 10 and right 20 give pixels
    // 10 to 19, ten wide. The std::max keeps an empty rectangle at one pixel instead of a negative
    // size.
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    const int right = int(std::lround(r.right())) - 1, bottom = int(std::lround(r.bottom())) - 1;
    return QRect(QPoint(left, top), QPoint(std::max(left, right), std::max(top, bottom)));
}

} // namespace

void Plot::showRubberBand(const QRectF &screenRect, bool lineShape)
{
    deleteRubberBand();
    m_rubberBand = new QRubberBand(lineShape ? QRubberBand::Line : QRubberBand::Rectangle, this);
    // The geometry is set before show, so the band does not flash up at a default place.
    setRubberBandRect(screenRect);
    m_rubberBand->show();
}

void Plot::setRubberBandRect(const QRectF &screenRect)
{
    if (m_rubberBand)
        m_rubberBand->setGeometry(bandGeometry(screenRect));
}

void Plot::deleteRubberBand()
{
    if (!m_rubberBand)
        return;
    m_rubberBand->hide();
    delete m_rubberBand;
    m_rubberBand = nullptr;
}

void Plot::DrawDragSelection(const QPointF &point)
{
    // Normalized, so that a drag to the left or upwards still gives a positive width and height.
    m_dragRect = QRectF(m_pressPoint, point).normalized();
    setRubberBandRect(m_dragRect);
}

void Plot::DrawMoveSelection(const QPointF &point)
{
    setRubberBandRect(m_dragRect.translated(calcMoveDelta(point)));
}

void Plot::DrawMoveObject(const QPointF &point, bool final)
{
    if (!isValidOrderListIndex(m_clickedItem))
        return;
    // A step is a distance: only the scale of the mapping applies.
    const QPointF offset = MapPtScreenToLow(calcMoveDelta(point)) - MapPtScreenToLow(QPointF());
    if (m_windowLink && m_windowLink->hasUndoSteps())
        m_windowLink->buildMoveOrderListItem(m_clickedItem, offset, true, final);
    else
        moveListItem(m_clickedItem, offset, true, true, final);
    // The next step starts here. The item has already moved by this offset, so measuring from the
    // first press again would add the same distance twice.
    m_pressPoint = point;
}

void Plot::DrawMovePlot(const QPointF &point)
{
    const QPointF d = calcMoveDelta(point);
    const QRectF moved(m_dragRect.topLeft() + d, m_dragRect.bottomRight());
    // The readout is in page units, whatever the zoom.
    const QPointF offset = m_plotSettings.calcNewPlotOffset(MapRectScreenToLow(moved));
    emit offsetReadoutChanged(QSizeF(offset.x(), offset.y()));
    setRubberBandRect(m_dragRect.translated(d));
}

void Plot::DrawResizeObject(const QPointF &point, bool first, bool final)
{
    const QRectF r = calcResizeRect(point);
    if (m_clickedItem < 0 || !(r.width() > 0) || !(r.height() > 0))
        return;
    // While a band is up only the band follows the pointer; the item itself is resized by a call
    // made without one.
    if (m_rubberBand) {
        setRubberBandRect(r);
        return;
    }
    if (getOrderListObjectType(m_clickedItem) == ArcObjectType)
        setArcQuad(m_clickedItem, point, first);
    resizeListItem(m_clickedItem, MapRectScreenToLow(r), true, final);
}

QRectF Plot::DrawResizePlotFrame(const QPointF &point, bool plotFrame)
{
    QRectF r = calcResizeRect(point);
    if (!plotFrame) {
        // The paper is measured in page units; so is the limit.
        const QSizeF paper = paperLimitSize();
        // An empty paper size means no limit. Otherwise each side is cut on its own, so the shape
        // may change.
        if (!paper.isEmpty()) {
            QRectF low = MapRectScreenToLow(r);
            low.setWidth(std::min(low.width(), paper.width()));
            low.setHeight(std::min(low.height(), paper.height()));
            r = MapRectLowToScreen(low);
        }
    }
    // A rectangle without area leaves the band and the readout at their last values, but it is
    // still returned, so the caller has to check it.
    if (r.width() > 0 && r.height() > 0) {
        setRubberBandRect(r);
        emit sizeReadoutChanged(m_plotSettings.calcNewPlotRectSize(MapRectScreenToLow(r), plotFrame));
    }
    return r;
}
