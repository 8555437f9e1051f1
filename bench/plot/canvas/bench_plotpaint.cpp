// Painting and printing a plot whose frame holds a picture of 1,000,000
// connected line points and a list of 1,000,000 scatter markers, each beside
// the plain Qt drawing of the same points, in the same run.

#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "support/MPBenchMain.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace
{

// Plots are built once per content and kept; each benchmark then times painting, rendering or
// printing them. The Qt counterparts draw the same curve, mapped to the target beforehand by
// mappedPoints(), so the mapping is not in their times.
constexpr int PointCount = 1000000;
const QRectF Page(0, 0, 1000, 800);
const QColor LineColour(0, 0, 255);

// Bit flags that may be combined; the combined value, 1 to 3, is also the index into the plots
// kept by plotWith().
enum Content { Lines = 1, Markers = 2 };

// High-resolution points across the axis rectangle.
QVector<QPointF> curvePoints(const QRectF &axis)
{
    QVector<QPointF> v;
    v.reserve(PointCount);
    // x runs evenly from the left edge to one step short of the right, with i = 500000 at the
    // centre. The sine covers 90 percent of the axis height and makes about 159 waves, since the
    // last angle is near 1000 radians.
    for (int i = 0; i < PointCount; ++i)
        v.append(QPointF(axis.left() + axis.width() * i / PointCount,
                         axis.center().y() + 0.45 * axis.height() * std::sin(i * 0.001)));
    return v;
}

std::unique_ptr<Plot> makePlot(int content)
{
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 2, nullptr);
    PlotSettings &settings = plot->getPlotSettings();
    // The dimensions must be set before the axis rectangle and the port are read further down, as
    // the curve and the picture are laid out from them.
    settings.initDimensions(Page);
    settings.generalOptions.backgroundColor = -1;
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(Page);
    plot->initPlotGroup();
    // This is a copy, so the new entry reaches the plot only through setColorTable. Entry 4 is the
    // colour used by both the picture and the markers, which matches the Qt pens.
    QVector<QColor> palette = plot->getColorTable();
    palette[4] = LineColour;
    plot->setColorTable(palette);
    const QVector<QPointF> points = curvePoints(settings.getHiResAxis());
    PlotPic &pic = plot->getPlotPic();
    // The picture is opened and closed for every content. For Markers alone it holds the pen and
    // colour calls but no line.
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(4);
    if (content & Lines) {
        pic.PicMoveTo(points.first().x(), points.first().y());
        for (const QPointF &p : points)
            pic.PicLineTo(p.x(), p.y());
    }
    pic.closePlotPic();
    if (content & Markers) {
        // The markers appended below all carry 0, and the first variable is the one set up here.
        VariableSettings &v = settings.variables[0];
        v.main.marker = 1;
        v.main.markerSize = 8;
        v.main.lineColor = 4;
        v.main.fillColor = 4;
        v.main.markerShow = 2;
        QVector<MarkerPt> &markers = plot->getMarkerPts();
        // Reserving first avoids repeated growth while a million markers are appended.
        markers.reserve(PointCount);
        for (const QPointF &p : points)
            markers.append(MarkerPt(p.x(), p.y(), short(0)));
    }
    plot->resize(plot->getPlotWidgetSize());
    return plot;
}

Plot &plotWith(int content)
{
    // Filled on demand, so a plot that no benchmark asks for is never built. Benchmarks with the
    // same content share one plot, and a change one makes to it is seen by the next.
    static std::unique_ptr<Plot> plots[4];
    if (!plots[content])
        plots[content] = makePlot(content);
    return *plots[content];
}

// The points as the replay maps them onto a target.
QVector<QPointF> mappedPoints(const Plot &plot, const QRectF &target)
{
    // Port coordinates are scaled to the target, then rounded to whole units. Adding 0.5 before
    // floor sends halves upwards, also below zero: 12.5 becomes 13 and -0.5 becomes 0.
    const QRectF port = plot.getPlotSettings().dimensions.getHiResPort();
    QVector<QPointF> v = curvePoints(plot.getPlotSettings().getHiResAxis());
    for (QPointF &p : v)
        p = QPointF(std::floor((p.x() - port.x()) * target.width() / port.width() + target.x() + 0.5),
                    std::floor((p.y() - port.y()) * target.height() / port.height() + target.y() + 0.5));
    return v;
}

const QVector<QPointF> &screenPoints()
{
    // The line plot supplies only its settings here. They are laid out alike for every content, so
    // the marker comparison can use these points too.
    static const QVector<QPointF> points = mappedPoints(plotWith(Lines), Page);
    return points;
}

QImage &canvas()
{
    static QImage image(Page.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

void paintPlot(benchmark::State &state, int content)
{
    // Fetched before the loop, since the first call may build the plot.
    Plot &plot = plotWith(content);
    for (auto _ : state) {
        // Clearing the image is inside the timed part, here and in the Qt counterparts, so it
        // weighs on both sides.
        canvas().fill(Qt::white);
        // The painter ends with each iteration, so the next one can open its own on the same
        // image.
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, true);
        plot.drawOrderList(&painter, Page, 72, 1, 1, true, 0);
    }
}

void BM_PaintLinePicture(benchmark::State &state)
{
    paintPlot(state, Lines);
}
BENCHMARK(BM_PaintLinePicture)->Unit(benchmark::kMillisecond);

// The same points and pen; antialiased as asked of the painter, and aliased
// as the plot frame draws its picture.
void BM_QtDrawPolyline(benchmark::State &state)
{
    const QVector<QPointF> &points = screenPoints();
    const bool antialiased = state.range(0) != 0;
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setPen(QPen(QBrush(LineColour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPolyline(points.constData(), points.size());
    }
}
BENCHMARK(BM_QtDrawPolyline)->ArgName("antialiased")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PaintMarkers(benchmark::State &state)
{
    paintPlot(state, Markers);
}
BENCHMARK(BM_PaintMarkers)->Unit(benchmark::kMillisecond);

void BM_QtDrawRects(benchmark::State &state)
{
    const QVector<QPointF> &points = screenPoints();
    QVector<QRectF> squares;
    squares.reserve(points.size());
    // The squares are made before timing. A point at (100, 50) gives one from (98, 48) to (103,
    // 53).
    for (const QPointF &p : points)
        squares.append(QRectF(p.x() - 2, p.y() - 2, 5, 5));
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, true);
        // No brush is set, so drawRects strokes outlines and leaves the insides unfilled.
        painter.setPen(QPen(LineColour, 1));
        painter.drawRects(squares.constData(), squares.size());
    }
}
BENCHMARK(BM_QtDrawRects)->Unit(benchmark::kMillisecond);

// The widget painted whole, and a 50 x 20 update region over the curve.
void BM_RepaintWidget(benchmark::State &state)
{
    Plot &plot = plotWith(Lines | Markers);
    // Argument 0 takes the whole widget. Argument 1 takes a region centred on (500, 400), the
    // middle of the page.
    const QRegion region = state.range(0) ? QRegion(475, 390, 50, 20) : QRegion(plot.rect());
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        plot.render(&image, region.boundingRect().topLeft(), region);
}
BENCHMARK(BM_RepaintWidget)->ArgName("region50x20")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

QTemporaryDir &pdfFolder()
{
    // Lives until the program exits, when its destructor removes the folder with both PDF files.
    static QTemporaryDir folder;
    return folder;
}

void BM_PrintPlot(benchmark::State &state)
{
    Plot &plot = plotWith(Lines);
    const QString path = pdfFolder().filePath(QStringLiteral("plot.pdf"));
    for (auto _ : state) {
        // A new printer for each iteration writes the whole document again to the same path.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(300);
        if (!plot.printPlot(&printer))
            state.SkipWithError("printing failed");
    }
    // Read after the loop, when the last printer is gone and its file complete. The unit is a
    // million bytes.
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_PrintPlot)->Unit(benchmark::kMillisecond);

void BM_QtPdfPolyline(benchmark::State &state)
{
    Plot &plot = plotWith(Lines);
    // At 300 dpi a 72 dpi unit is 4.17 dots, so the 1000 x 800 page becomes about 4167 x 3333.
    const double f = 300 / 72.0;
    const QVector<QPointF> points = mappedPoints(plot, QRectF(0, 0, Page.width() * f, Page.height() * f));
    const QString path = pdfFolder().filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(300);
        // Declared after the writer and so destroyed before it, which ends the document while the
        // writer still exists.
        QPainter painter(&writer);
        painter.setPen(QPen(QBrush(LineColour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPolyline(points.constData(), points.size());
    }
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_QtPdfPolyline)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
