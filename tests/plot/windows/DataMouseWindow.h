#pragma once

// Plot windows built through the real rebuild from small hidden data
// windows, for the tests of the data mouse.

#include "plot/canvas/datamouse/DataMouseFixtures.h"

#include "core/Geometry.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/PlotWindow.h"
#include "shell/MPApplication.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace DataMouse
{

inline MPApplication *app()
{
    return MPApplication::instance();
}

struct Window {
    PlotWindow *window;
    Plot *plot;
    explicit Window(int type)
        : window(app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), type, true,
                                         false)),
          plot(window->getPlot())
    {
        plot->getPlotSettings().setPlotType(type);
    }
    ~Window()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;
    PlotSettings &settings() { return plot->getPlotSettings(); }
    bool build() { return plot->buildPlot(1, false, false, false, 0); }
    int steps() const { return window->undoStack()->count(); }
    // A point of the axis frame by fractions across (from the left) and up
    // (from the bottom), in page units; fractions outside 0..1 lie outside.
    QPointF page(double across, double up)
    {
        const PlotSettings &s = settings();
        const QRectF f = s.getHiResAxis();
        const QPointF hi(f.left() + across * f.width(), f.bottom() - up * f.height());
        return MapPoint(hi, s.dimensions.getHiResPort(), s.dimensions.portRect);
    }
    QPoint screen(double across, double up) { return plot->MapPtLowToScreen(page(across, up)).toPoint(); }
};

} // namespace DataMouse
