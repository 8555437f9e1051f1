// A live drag of one label across a plot whose frame replays a picture of
// 1,000,000 connected line points: each mouse-move step with the repaint it
// causes, beside one full paint of the same canvas, in the same run; and the
// tracking moves of the zoom tool over the same plot.

#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace
{

constexpr int PointCount = 1000000;
const QRectF Page(0, 0, 800, 600);

struct DragPlot {
    PlotWindow *window = nullptr;
    Plot *plot = nullptr;
    int label = -1;
    DragPlot()
    {
        MPApplication *app = MPApplication::instance();
        window = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 2, true, false);
        plot = window->getPlot();
        PlotSettings &settings = plot->getPlotSettings();
        settings.initDimensions(Page);
        if (GroupObject *root = plot->getGroupObject(1))
            root->frame = plot->MapRectLowToRef(Page);
        plot->initPlotGroup();
        const QRectF axis = settings.getHiResAxis();
        PlotPic &pic = plot->getPlotPic();
        pic.initPlotPic(settings.dimensions.getHiResPort());
        pic.PicPenNormal();
        pic.PicMoveTo(axis.left(), axis.center().y());
        for (int i = 0; i < PointCount; ++i)
            pic.PicLineTo(axis.left() + axis.width() * i / PointCount,
                          axis.center().y() + 0.45 * axis.height() * std::sin(i * 0.001));
        pic.closePlotPic();
        PlotLabel text;
        text.init();
        text.setText(QStringLiteral("Dragged label"));
        text.position = plot->MapPtLowToRef(QPointF(300, 300));
        window->setNoUndo(true);
        label = window->buildAddLabel(text, 1, -1, true, false);
        window->setNoUndo(false);
        plot->resize(plot->getPlotWidgetSize());
        QApplication::processEvents();
    }
    void send(QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, plot->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot, &event);
    }
};

DragPlot &dragPlot()
{
    static DragPlot d;
    return d;
}

// One step: the move event, then the repaint of what it made dirty.
void BM_LiveLabelDragStep(benchmark::State &state)
{
    DragPlot &d = dragPlot();
    d.plot->doSelectItems({d.label}, false);
    const QPointF start = d.plot->getListItemFrame(d.label, 0, true).center();
    const QRectF before = d.plot->getListItemFrame(d.label, 0, false);
    // Pressed as the window system would press it, so that the live button
    // state knows of it; the moves carry the button.
    QTest::mousePress(d.plot, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    // Several steps are needed to reach the live state: the first move decides.
    int i = 0;
    QPointF pos = start;
    for (auto _ : state) {
        pos = start + QPointF(20 + 100 * std::sin(i * 0.05), 20 + 80 * std::cos(i * 0.07) - 80);
        ++i;
        d.send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
    }
    const bool live = d.plot->getActionState() == 50;
    QTest::mouseRelease(d.plot, Qt::LeftButton, Qt::NoModifier, pos.toPoint());
    if (!live || d.plot->getListItemFrame(d.label, 0, false) == before)
        state.SkipWithError("the label was not dragged live");
    d.window->undoStack()->clear();
}
BENCHMARK(BM_LiveLabelDragStep)->Unit(benchmark::kMillisecond);

void BM_FullPaint(benchmark::State &state)
{
    DragPlot &d = dragPlot();
    for (auto _ : state)
        d.plot->repaint();
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_ZoomToolTrackingMove(benchmark::State &state)
{
    DragPlot &d = dragPlot();
    d.plot->receiveCurrentToolChanged(9);
    int i = 0;
    for (auto _ : state) {
        const QPointF pos(200 + (i % 300), 200 + (i % 200));
        ++i;
        d.send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
        QApplication::processEvents();
    }
    d.plot->receiveCurrentToolChanged(0);
}
BENCHMARK(BM_ZoomToolTrackingMove)->Unit(benchmark::kMicrosecond);

} // namespace

MP_BENCH_MAIN();
