#include "plot/canvas/Plot.h"

#include "core/Geometry.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"

#include <algorithm>
#include <cmath>

namespace
{

enum { PiePlotType = 6, PolarPlotType = 8, MinPageSide = 50, ScrollMargin = 15 };

bool nearZero(double v)
{
    return std::fabs(v) <= 1e-12;
}

QRectF centredIn(const QRectF &port, double width, double height)
{
    return QRectF(port.x() + port.width() / 2 - width / 2, port.y() + port.height() / 2 - height / 2, width,
                  height);
}

} // namespace

void Plot::SetWindowFrame(const QRectF &frame, bool resizePort)
{
    if (resizePort) {
        const PlotDimensions oldDims = m_plotSettings.dimensions;
        PlotDimensions newDims = oldDims;
        newDims.portRect = QRectF(oldDims.portRect.topLeft(),
                                  QSizeF(frame.width() - ScrollMargin, frame.height() - ScrollMargin));
        if (m_windowLink)
            m_windowLink->buildResizePlot(oldDims, newDims);
        else
            doResizePlot(newDims, true);
    }
    m_plotSettings.setWindowFrame(frame);
    resize(getPlotWidgetSize());
    updateGeometry();
}

void Plot::SetPlotFrameSize(QRectF &pageRect, QRectF &oldPort)
{
    pageRect.setWidth(std::max(pageRect.width(), double(MinPageSide)));
    pageRect.setHeight(std::max(pageRect.height(), double(MinPageSide)));
    // A pie or polar page is wider than high by a fixed amount. The page
    // keeps its place: its x is not shifted, so the plot stays on it.
    const int type = m_plotSettings.plotType;
    if (type == PiePlotType)
        pageRect.setWidth(pageRect.height() + 100);
    else if (type == PolarPlotType)
        pageRect.setWidth(pageRect.height() + 50);
    const PlotDimensions oldDims = m_plotSettings.dimensions;
    PlotDimensions newDims = oldDims;
    newDims.portRect = pageRect;
    newDims.plotRect = MapRect(oldDims.plotRect, oldPort, pageRect);
    if (m_windowLink)
        m_windowLink->buildResizePlot(oldDims, newDims);
    else
        doResizePlot(newDims, true);
}

void Plot::doResizePlot(const PlotDimensions &dims, bool rebuild)
{
    m_plotSettings.dimensions.portRect = dims.portRect;
    m_plotSettings.dimensions.plotRect = dims.plotRect;
    findAndResetLegend(GroupObject::LegendGroup, true);
    findAndResetLegend(GroupObject::SecondLegendGroup, true);
    resize(getPlotWidgetSize());
    updateGeometry();
    emit plotRulersChanged();
    if (rebuild)
        emit rebuildThePlot();
    update();
}

QRectF Plot::RescaleFrameToFit(const QRectF &frame, bool centre) const
{
    const QRectF &port = m_plotSettings.dimensions.portRect;
    double width = frame.width();
    double height = frame.height();
    if (width <= port.width() && height <= port.height()) {
        if (centre)
            return centredIn(port, width, height);
        if (!frame.intersects(port))
            return centredIn(port, width, height);
        if (frame.x() >= port.x() && frame.y() >= port.y())
            return frame;
        return QRectF(50, 25, width, height);
    }
    // Without area (or size) there is no shape to keep, and dividing by it
    // would give NaN: each side is cut to the port instead.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        return centredIn(port, width > 0 ? std::min(width, port.width()) : 0,
                         height > 0 ? std::min(height, port.height()) : 0);
    double aspect = width / height;
    if (nearZero(aspect))
        aspect = 1;
    if (width < height) {
        height = port.height();
        width = aspect * height;
        if (width > port.width()) {
            width = port.width();
            height = width / aspect;
        }
    } else {
        width = port.width();
        height = width / aspect;
        if (height > port.height()) {
            height = port.height();
            width = aspect * height;
        }
    }
    return centredIn(port, width, height);
}

QRectF Plot::getPortBottomFrame(const QRectF &port) const
{
    const double d = m_windowLink && m_windowLink->isLayoutWindow() ? 3 : 6;
    return QRectF(port.x(), port.bottom(), port.width() + d, d);
}

QRectF Plot::getPortRectRightFrame(const QRectF &port) const
{
    const double d = m_windowLink && m_windowLink->isLayoutWindow() ? 3 : 6;
    return QRectF(port.right(), port.bottom() + d, d, -(port.height() + d));
}
