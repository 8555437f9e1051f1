#include "plot/canvas/Plot.h"
#include "plot/objects/MacPicture.h"

namespace
{

// The PICT picture an older file kept for the plot, replayed into the
// target, or into the plot rectangle's part of it.
void drawOldPicture(const Plot &plot, const QByteArray &bytes, QPainter *painter, const QRectF &target,
                    double pictScale)
{
    if (bytes.isEmpty())
        return;
    const QRectF into =
        plot.isOldPictureInPlotRect() ? plot.MapRectHiToLocal(plot.getPlotSettings().getHiResAxis(), target) : target;
    Carbon_MacPicture picture(bytes);
    picture.drawPicture(painter, into, pictScale);
}

} // namespace

void Plot::drawOldMPPlotPicture(QPainter *painter, const QRectF &target, double, double pictScale)
{
    drawOldPicture(*this, m_oldPlotPicture, painter, target, pictScale);
}

void Plot::drawOldMPFPicture(QPainter *painter, const QRectF &target, double, double pictScale)
{
    drawOldPicture(*this, m_oldFPicture, painter, target, pictScale);
}

void Plot::setOldPictures(const QByteArray &plotPicture, const QByteArray &fPicture, bool inPlotRect)
{
    m_oldPlotPicture = plotPicture;
    m_oldFPicture = fPicture;
    m_oldPictureInPlotRect = inPlotRect;
}
