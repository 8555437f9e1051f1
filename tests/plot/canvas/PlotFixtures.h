#pragma once

// Plots for the tests of the drawing objects and labels: a 600 x 600 page
// whose reference square maps 10 units to a point.

#include "shell/ProgramSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"

#include <QImage>
#include <memory>

inline std::unique_ptr<Plot> makePlot(int type, double resolution = 72)
{
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), type, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
    plot->getPlotSettings().setPlotType(type);
    plot->ChangePlotResolution(resolution);
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(plot->getPlotSettings().dimensions.windowFrame);
    return plot;
}

namespace DrawObjects
{

// A plot whose page is side x side points; its reference coordinates are
// 6000 / side times the low-resolution ones.
inline std::unique_ptr<Plot> squarePlot(double side, double resolution = 72)
{
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), 1, nullptr);
    plot->getPlotSettings().initDimensions(QRectF(0, 0, side, side));
    plot->ChangePlotResolution(resolution);
    return plot;
}

} // namespace DrawObjects

// Keeps the application's master style across a test that makes a new one.
class MasterStyleGuard
{
public:
    MasterStyleGuard() : saved(GetMasterPlotSettings()) {}
    ~MasterStyleGuard() { GetMasterPlotSettings() = saved; }
    MasterStyleGuard(const MasterStyleGuard &) = delete;
    MasterStyleGuard &operator=(const MasterStyleGuard &) = delete;

private:
    PlotSettings saved;
};

inline QImage whiteImage(int width, int height, double dpi = 72)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Pixels that are not white.
inline int inkCount(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return n;
}
