// Exporting a plot window's 1,000,000-point line plot as a PNG at 4X Screen
// (and the same points as a scatter plot) and as a PDF, each beside a bare QPainter drawing the same polyline onto a
// QImage of the same size written with QImageWriter, and onto a QPdfWriter
// of the same page, in the same run.
#include "support/MPBenchMain.h"

#include "core/ImageSettings.h"
#include "docfiles/ImageExport.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "plot/build/BigDataWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

namespace
{
constexpr int Rows = 1000000;

// MP_PICTURE_DIR names a folder that keeps the exported files for a look.
QDir folder()
{
    static QTemporaryDir dir;
    return QDir(qEnvironmentVariableIsSet("MP_PICTURE_DIR") ? qEnvironmentVariable("MP_PICTURE_DIR") : dir.path());
}

// Column 0 is r / 1000, column 1 sin(r / 1000).
DataWindow *dataWindow()
{
    static DataWindow *d = makeBigDataWindow(2, Rows);
    return d;
}

PlotWindow *newPlotWindow(int type)
{
    installPlotRebuild();
    MPApplication *app = MPApplication::instance();
    PlotWindow *w = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), type, false, false);
    selectLineColumns(*w->getPlot(), dataWindow(), 2, Rows);
    w->getPlot()->buildPlot(1, false, false, false, 0);
    return w;
}

PlotWindow *plotWindow()
{
    static PlotWindow *window = newPlotWindow(PlotTypes::Line);
    return window;
}

// The same points as a scatter plot with the default markers.
PlotWindow *scatterWindow()
{
    static PlotWindow *window = newPlotWindow(PlotTypes::Scatter);
    return window;
}

ImageSettings settingsAt(int percent)
{
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 3);
    settings.scalePercent = percent;
    return settings;
}

// The export's picture frame in device pixels.
QRect exportedPixels(int percent)
{
    ImageSettings settings = settingsAt(percent);
    QRectF clip, bounds, draw;
    plotWindow()->getPlot()->getDrawPlotToPictureFrames(settings, clip, bounds, draw);
    return Plot::roundPictureBounds(clip);
}

// The data's polyline across the axis rectangle at the export resolution.
const QVector<QPointF> &polyline(int percent)
{
    static QVector<QPointF> points;
    static int madeFor = -1;
    if (madeFor != percent) {
        const double f = percent / 100.0;
        const QRectF axis = plotWindow()->getPlot()->getPlotSettings().dimensions.plotRect;
        points.resize(Rows);
        for (int r = 0; r < Rows; ++r)
            points[r] = QPointF((axis.left() + axis.width() * r / Rows) * f,
                                (axis.center().y() - 0.45 * axis.height() * std::sin(r * 0.001)) * f);
        madeFor = percent;
    }
    return points;
}

void exportPng4X(benchmark::State &state, PlotWindow *window, const QString &name)
{
    const QString path = folder().filePath(name);
    for (auto _ : state) {
        ImageSettings settings = settingsAt(400);
        if (saveImageFile(window, path, FileTypes::Png, settings))
            state.SkipWithError("export failed");
    }
    state.counters["pixels"] = double(exportedPixels(400).width() + 1) * (exportedPixels(400).height() + 1);
}

void BM_ExportPng4X(benchmark::State &state)
{
    exportPng4X(state, plotWindow(), QStringLiteral("plot.png"));
}
BENCHMARK(BM_ExportPng4X)->Unit(benchmark::kMillisecond);

// The scatter plot of the same points exported the same way, for the peers'
// scatter plots to PNG (bench/peers/run-peers).
void BM_ExportScatterPng4X(benchmark::State &state)
{
    exportPng4X(state, scatterWindow(), QStringLiteral("scatter.png"));
}
BENCHMARK(BM_ExportScatterPng4X)->Unit(benchmark::kMillisecond);

void BM_BarePolylinePng(benchmark::State &state)
{
    const QRect pixels = exportedPixels(400);
    const QVector<QPointF> &points = polyline(400);
    const QString path = folder().filePath(QStringLiteral("bare.png"));
    for (auto _ : state) {
        QImage image(pixels.width() + 1, pixels.height() + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-pixels.topLeft());
        // The plot's hairline at 4X Screen: one pixel.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(points.constData(), points.size());
        painter.end();
        QImageWriter writer(path, "png");
        if (!writer.write(image))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_BarePolylinePng)->Unit(benchmark::kMillisecond);

// At 1X Screen and at 4X Screen, the application's default.
void BM_ExportPdf(benchmark::State &state)
{
    const int percent = int(state.range(0));
    PlotWindow *window = plotWindow();
    const QString path = folder().filePath(QStringLiteral("plot%1.pdf").arg(percent));
    for (auto _ : state) {
        ImageSettings settings = settingsAt(percent);
        if (saveImageFile(window, path, FileTypes::Pdf, settings))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportPdf)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// The same page in inches, at the same dots per inch.
void BM_BarePolylinePdf(benchmark::State &state)
{
    const int percent = int(state.range(0));
    const QRect pixels = exportedPixels(percent);
    const QVector<QPointF> &points = polyline(percent);
    const double dpi = percent * 72.0 / 100;
    const QString path = folder().filePath(QStringLiteral("bare%1.pdf").arg(percent));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setPageSize(QPageSize(QSizeF(pixels.width() / dpi, pixels.height() / dpi), QPageSize::Inch,
                                     QString(), QPageSize::ExactMatch));
        writer.setResolution(int(dpi));
        QPainter painter(&writer);
        painter.translate(-pixels.topLeft());
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(points.constData(), points.size());
        painter.end();
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_BarePolylinePdf)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
} // namespace

MP_BENCH_MAIN()
