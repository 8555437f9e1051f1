// A zoom of a plot window that shows a 1,000,000-point line plot, 100 to
// 200 and back to 100 %, each step painted where the window shows it, beside
// one replay of the plot's recorded picture at the same two sizes. A zoom
// repaints; it does not rebuild, so the two should stay close.

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include "../build/BigDataWindow.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>

namespace
{

const int Rows = 1000000;

PlotWindow *lineWindow()
{
    static PlotWindow *window = [] {
        installPlotRebuild();
        MPApplication *app = MPApplication::instance();
        DataWindow *data = makeBigDataWindow(2, Rows);
        PlotWindow *w = app->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(),
                                              PlotTypes::Line, false, false);
        Plot *plot = w->getPlot();
        plot->getPlotSettings().plotType = PlotTypes::Line;
        PlotSelection &sel = plot->getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = data->getWindowId();
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][0] = 0;
        sel.m_columns[0][1] = 1;
        for (VariableSettings &v : plot->getPlotSettings().variables)
            v.main.markerShow = 0;
        w->doUpdatePlotNow();
        w->resize(900, 700);
        return w;
    }();
    return window;
}

// What the window shows of its canvas, painted as a repaint would.
void paintShown(PlotWindow &window, QImage &image)
{
    QWidget *viewport = window.getScrollArea()->viewport();
    Plot *plot = window.getPlot();
    const QRect shown(-plot->pos(), viewport->size());
    image.fill(Qt::white);
    plot->render(&image, QPoint(), QRegion(shown));
}

void BM_ZoomWindow(benchmark::State &state)
{
    PlotWindow *window = lineWindow();
    QImage image(window->getScrollArea()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // A zoom that rebuilt the plot would show here.
    int builds = 0;
    const QMetaObject::Connection counting =
        QObject::connect(window->getPlot(), &Plot::rebuildThePlot, [&builds] { ++builds; });
    for (auto _ : state) {
        for (int zoom : {200, 100}) {
            window->setPlotZoom(zoom);
            window->resize(900, 700);
            paintShown(*window, image);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    QObject::disconnect(counting);
    state.counters["builds"] = builds;
    state.counters["pictureMB"] = window->getPlot()->getPlotPic().bytes().size() / 1e6;
}
BENCHMARK(BM_ZoomWindow)->Unit(benchmark::kMillisecond);

void BM_ReplayPicture(benchmark::State &state)
{
    PlotWindow *window = lineWindow();
    Plot *plot = window->getPlot();
    const QSize size = window->getScrollArea()->viewport()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QRectF port = plot->getScreenPort();
    for (auto _ : state) {
        for (double scale : {2.0, 1.0}) {
            image.fill(Qt::white);
            QPainter painter(&image);
            plot->drawPlotPic(&painter, QRectF(port.topLeft() * scale, port.size() * scale), 72.0 * scale);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ReplayPicture)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
