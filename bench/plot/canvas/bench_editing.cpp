// Copying a selection that holds the plot group of a 1,000,000-point plot and
// exporting that plot at 300 dpi to PNG, each beside the plain Qt drawing of
// the same points in the same run; and aligning and duplicating 500 selected
// objects of a plot window, each as one undo step. The object store holds 500
// objects, so 240 are duplicated to 480.

#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPicture>
#include <QUndoStack>

#include <cmath>
#include <memory>

namespace
{

constexpr int PointCount = 1000000;
const QRectF Page(0, 0, 1000, 800);
constexpr double ExportDpi = 300;

QVector<QPointF> curvePoints(const QRectF &axis)
{
    QVector<QPointF> v;
    v.reserve(PointCount);
    for (int i = 0; i < PointCount; ++i)
        v.append(QPointF(axis.left() + axis.width() * i / PointCount,
                         axis.center().y() + 0.45 * axis.height() * std::sin(i * 0.001)));
    return v;
}

// A plot whose frame replays a picture of one polyline of the points, with
// the plot frame selected.
Plot &linePlot()
{
    static std::unique_ptr<Plot> plot;
    if (plot)
        return *plot;
    plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 2, nullptr);
    PlotSettings &settings = plot->getPlotSettings();
    settings.initDimensions(Page);
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(Page);
    const int plotGroup = plot->initPlotGroup();
    const QVector<QPointF> points = curvePoints(settings.getHiResAxis());
    PlotPic &pic = plot->getPlotPic();
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicMoveTo(points.first().x(), points.first().y());
    for (const QPointF &p : points)
        pic.PicLineTo(p.x(), p.y());
    pic.closePlotPic();
    const int frame = plot->findNthObjectOfType(plotGroup, PlotDataObjectType, -1, 1);
    if (frame > 0)
        plot->selectListItem(frame, false);
    return *plot;
}

// The points on a target of the page's proportions.
QVector<QPointF> targetPoints(const QRectF &target)
{
    Plot &plot = linePlot();
    const QRectF port = plot.getPlotSettings().dimensions.getHiResPort();
    QVector<QPointF> v = curvePoints(plot.getPlotSettings().getHiResAxis());
    for (QPointF &p : v)
        p = QPointF((p.x() - port.x()) * target.width() / port.width() + target.x(),
                    (p.y() - port.y()) * target.height() / port.height() + target.y());
    return v;
}

void BM_CopySelectionWithPlotGroup(benchmark::State &state)
{
    Plot &plot = linePlot();
    for (auto _ : state) {
        const QByteArray items = PlotClipboardRecords::copySelectedObjects(plot, 1);
        const QPicture picture = plot.drawSelectionToPicture(72, true);
        const QByteArray bytes = writeQPictureToBuffer(picture);
        const QImage image = writePictureToQImage(picture, 72, WhiteBackground);
        benchmark::DoNotOptimize(items.size() + bytes.size() + image.width());
    }
}
BENCHMARK(BM_CopySelectionWithPlotGroup)->Unit(benchmark::kMillisecond);

// The same points recorded into a picture and rendered to an image.
void BM_QtPolylinePictureToImage(benchmark::State &state)
{
    const QVector<QPointF> points = targetPoints(Page);
    for (auto _ : state) {
        QPicture picture;
        QPainter recorder(&picture);
        recorder.drawPolyline(points.constData(), points.size());
        recorder.end();
        QImage image(Page.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QtPolylinePictureToImage)->Unit(benchmark::kMillisecond);

void BM_ExportPng300Dpi(benchmark::State &state)
{
    Plot &plot = linePlot();
    ImageSettings settings;
    settings.scalePercent = int(ExportDpi * 100 / 72);
    for (auto _ : state) {
        QImage image;
        plot.exportPlotImage(settings, image);
        const QByteArray png = writeQImageToPNG(image);
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_ExportPng300Dpi)->Unit(benchmark::kMillisecond);

// The same points drawn at the export's pixel size and written as PNG.
void BM_QtPolylinePng300Dpi(benchmark::State &state)
{
    const double f = int(ExportDpi * 100 / 72) / 100.0;
    const QRectF target(0, 0, Page.width() * f, Page.height() * f);
    const QVector<QPointF> points = targetPoints(target);
    for (auto _ : state) {
        QImage image(target.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPolyline(points.constData(), points.size());
        painter.end();
        const QByteArray png = writeQImageToPNG(image);
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_QtPolylinePng300Dpi)->Unit(benchmark::kMillisecond);

int rootCount(const Plot &plot)
{
    int n = 0;
    const GroupObject *root = plot.getGroupObject(1);
    for (int e = root ? root->firstMember : -1; e > 0 && n < plot.getOrderList().size(); ++n)
        e = plot.getOrderList().at(e).next;
    return n;
}

// Boxes selected in a plot window; one iteration aligns them and duplicates
// them, two undo steps, and undoes both.
void BM_AlignAndDuplicate(benchmark::State &state)
{
    const int count = int(state.range(0));
    MPApplication *app = MPApplication::instance();
    // A full store is told once; nothing may wait for a user here.
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    PlotWindow *window =
        app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 16, false, false);
    Plot *plot = window->getPlot();
    window->setNoUndo(true);
    for (int i = 0; i < count; ++i) {
        const QRectF box(10 + i % 25 * 20, 10 + i / 25 * 20, 15, 10);
        window->buildAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), Attributes())), 1, -1, true,
                               false);
    }
    window->setNoUndo(false);
    window->undoStack()->clear();
    plot->SelectAll();
    int steps = 0;
    int objects = 0;
    for (auto _ : state) {
        plot->AlignSelection(0);
        plot->DuplicateSelection();
        steps = window->undoStack()->count();
        objects = rootCount(*plot);
        window->undoStack()->undo();
        window->undoStack()->undo();
        plot->SelectAll();
    }
    state.counters["steps"] = steps;
    state.counters["objects"] = objects;
    window->doClose(true);
    MPApplication::setMessageBoxHook(nullptr);
}
BENCHMARK(BM_AlignAndDuplicate)->Arg(240)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
