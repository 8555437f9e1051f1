// The data mouse on plots of many points, each beside a plain loop that
// does the same work on the same points, in the same run: a zoom of a
// 1,000,000-point line plot (the zoom, the rebuild and one paint), masking
// 1,000,000 points with a 6-point polygon (the undo record included), and
// 100,000 identify moves.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowCommands.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/AxisLabelText.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QUndoStack>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int PointCount = 1000000;
constexpr int MoveCount = 100000;
const QRectF Page(0, 0, 1000, 800);

// A hidden data window of x = i / n * 10 and a wave over 0 .. 100.
DataWindow *sheet()
{
    static DataWindow *window = [] {
        MPApplication *app = MPApplication::instance();
        DataWindow *w = app->createNewDataWindow(2, PointCount, false, false);
        w->setNoUndo(true);
        for (int c = 0; c < 2; ++c)
            w->changeDataType(c, MP::DoubleType, false);
        for (int i = 0; i < PointCount; ++i) {
            w->getColumn(0)->setDataValue(i, 10.0 * i / PointCount);
            w->getColumn(0)->setFillBit(i);
            w->getColumn(1)->setDataValue(i, 50 + 45 * std::sin(i * 0.001));
            w->getColumn(1)->setFillBit(i);
        }
        w->setNoUndo(false);
        return w;
    }();
    return window;
}

std::unique_ptr<Plot> makePlot(int type)
{
    installPlotRebuild();
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), type, nullptr);
    PlotSettings &s = plot->getPlotSettings();
    s.initDimensions(Page);
    s.setPlotType(type);
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(Page);
    PlotSelection &sel = plot->getPlotSelection();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = GetIdFromDataWindow(sheet());
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = PointCount - 1;
    for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y}) {
        a->limits.options = ALimits::FixedMin | ALimits::FixedMax;
        a->limits.min = 0;
    }
    s.axisOptions.x.limits.max = 10;
    s.axisOptions.y.limits.max = 100;
    plot->buildPlot(1, false, false, false, 0);
    plot->resize(plot->getPlotWidgetSize());
    return plot;
}

QImage &canvas()
{
    static QImage image(Page.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    return image;
}

// A band over the middle fifth of X and most of Y, in page units.
QRectF zoomBand(const PlotSettings &s)
{
    const QRectF f = s.getLoResAxis();
    return QRectF(QPointF(f.left() + 0.4 * f.width(), f.top() + 0.05 * f.height()),
                  QPointF(f.left() + 0.6 * f.width(), f.bottom() - 0.05 * f.height()));
}

// The zoom from the same unzoomed settings each time, with the rebuild it
// asks for, and with or without one paint.
void zoomLinePlot(benchmark::State &state, bool paint)
{
    auto plot = makePlot(1);
    const PlotSettings unzoomed = plot->getPlotSettings();
    const QRectF band = zoomBand(unzoomed);
    const Modifiers none;
    for (auto _ : state) {
        state.PauseTiming();
        plot->getPlotSettings() = unzoomed;
        state.ResumeTiming();
        plot->zoomPlot(band, none);
        if (!paint)
            continue;
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        plot->drawOrderList(&painter, Page, 72, 1, 1, true, 0);
    }
}

void BM_ZoomLinePlot(benchmark::State &state)
{
    zoomLinePlot(state, true);
}
BENCHMARK(BM_ZoomLinePlot)->Unit(benchmark::kMillisecond);

// Where the zoom's time lies: the zoom and its rebuild alone, and the paint
// of the zoomed plot alone.
void BM_ZoomLinePlotWithoutPaint(benchmark::State &state)
{
    zoomLinePlot(state, false);
}
BENCHMARK(BM_ZoomLinePlotWithoutPaint)->Unit(benchmark::kMillisecond);

void BM_PaintZoomedLinePlot(benchmark::State &state)
{
    auto plot = makePlot(1);
    plot->zoomPlot(zoomBand(plot->getPlotSettings()), Modifiers());
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        plot->drawOrderList(&painter, Page, 72, 1, 1, true, 0);
    }
}
BENCHMARK(BM_PaintZoomedLinePlot)->Unit(benchmark::kMillisecond);

// The same rebuild and paint without the zoom.
void BM_RebuildAndPaintLinePlot(benchmark::State &state)
{
    auto plot = makePlot(1);
    for (auto _ : state) {
        plot->buildPlot(0, false, false, false, 0);
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        plot->drawOrderList(&painter, Page, 72, 1, 1, true, 0);
    }
}
BENCHMARK(BM_RebuildAndPaintLinePlot)->Unit(benchmark::kMillisecond);

// The same points filtered to the zoomed X range, mapped onto its axis
// frame and drawn as one polyline.
void BM_PlainZoomPolyline(benchmark::State &state)
{
    auto plot = makePlot(1);
    const PlotSettings s = plot->getPlotSettings();
    const QRectF f = s.getLoResAxis();
    const auto column = [](int c) { return sheet()->getColumn(c); };
    const DataColumnPtr xs = column(0), ys = column(1);
    const double xMin = 4, xMax = 6, yMin = 0, yMax = 100;
    std::vector<QPointF> points;
    for (auto _ : state) {
        points.clear();
        for (int i = 0; i < PointCount; ++i) {
            if (!xs->isFilledNotMasked(i) || !ys->isFilledNotMasked(i))
                continue;
            const double x = xs->getDataValue(i);
            if (x < xMin || x > xMax)
                continue;
            points.emplace_back(f.left() + (x - xMin) * f.width() / (xMax - xMin),
                                f.bottom() - (ys->getDataValue(i) - yMin) * f.height() / (yMax - yMin));
        }
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setPen(QPen(Qt::black, 1.0));
        painter.drawPolyline(points.data(), int(points.size()));
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_PlainZoomPolyline)->Unit(benchmark::kMillisecond);

// Six corners around the middle of the axis frame, in high resolution.
QVector<QPointF> hexagon(const PlotSettings &s)
{
    const QRectF f = s.getHiResAxis();
    QVector<QPointF> v;
    for (int k = 0; k <= 6; ++k) {
        const double a = 2 * M_PI * (k % 6) / 6;
        v << QPointF(f.center().x() + 0.4 * f.width() * std::cos(a), f.center().y() + 0.4 * f.height() * std::sin(a));
    }
    return v;
}

// Masking without the rebuild that follows it; the undo record is made
// and undone again outside the timing.
void BM_MaskDataValues(benchmark::State &state)
{
    auto plot = makePlot(2);
    const QVector<QPointF> polygon = hexagon(plot->getPlotSettings());
    plot->blockSignals(true);
    QUndoStack *stack = sheet()->undoStack();
    const Modifiers none;
    double bytes = 0, cells = 0;
    for (auto _ : state) {
        plot->maskDataValues(polygon, none);
        state.PauseTiming();
        // What the undo record holds per changed cell.
        const QUndoCommand *macro = stack->command(stack->index() - 1);
        bytes = cells = 0;
        for (int i = 0; macro && i < macro->childCount(); ++i)
            if (auto *run = DWin_PgmCells::ofKind(const_cast<QUndoCommand *>(macro->child(i)),
                                                  DWin_PgmCommand::SetMaskBitId)) {
                bytes += run->bytesPerRecord() * run->recordCount();
                cells += run->recordCount();
            }
        stack->undo();
        state.ResumeTiming();
    }
    state.counters["changed_cells"] = cells;
    state.counters["undo_bytes_per_cell"] = cells > 0 ? bytes / cells : 0;
}
BENCHMARK(BM_MaskDataValues)->Unit(benchmark::kMillisecond);

// The same points mapped, tested (odd-even) and their mask bits set in a
// plain bit vector.
void BM_PlainContainsPoint(benchmark::State &state)
{
    auto plot = makePlot(2);
    const PlotSettings &s = plot->getPlotSettings();
    const QPolygonF polygon(hexagon(s));
    const QRectF f = s.getHiResAxis();
    const DataColumnPtr xs = sheet()->getColumn(0), ys = sheet()->getColumn(1);
    std::vector<bool> masked(PointCount);
    for (auto _ : state) {
        for (int i = 0; i < PointCount; ++i) {
            const QPointF p(f.left() + xs->getDataValue(i) * f.width() / 10,
                            f.bottom() - ys->getDataValue(i) * f.height() / 100);
            masked[i] = !polygon.containsPoint(p, Qt::OddEvenFill);
        }
        benchmark::DoNotOptimize(masked);
    }
}
BENCHMARK(BM_PlainContainsPoint)->Unit(benchmark::kMillisecond);

std::vector<QPointF> movePath(const PlotSettings &s)
{
    const QRectF f = s.getLoResAxis();
    std::vector<QPointF> path;
    for (int i = 0; i < MoveCount; ++i)
        path.emplace_back(f.left() + f.width() * (i % 997) / 997.0, f.top() + f.height() * (i % 991) / 991.0);
    return path;
}

void BM_IdentifyMoves(benchmark::State &state)
{
    auto plot = makePlot(1);
    const std::vector<QPointF> path = movePath(plot->getPlotSettings());
    const Modifiers none;
    for (auto _ : state)
        for (const QPointF &p : path)
            plot->getPointValues(p, none, false, false);
}
BENCHMARK(BM_IdentifyMoves)->Unit(benchmark::kMillisecond);

// The plain inverse of the linear mapping of the same points.
void BM_PlainInverseMapping(benchmark::State &state)
{
    auto plot = makePlot(1);
    const PlotSettings &s = plot->getPlotSettings();
    const std::vector<QPointF> path = movePath(s);
    const QRectF f = s.getLoResAxis();
    double sum = 0;
    for (auto _ : state) {
        for (const QPointF &p : path) {
            const double x = (p.x() - f.left()) * 10 / f.width();
            const double y = (f.bottom() - p.y()) * 100 / f.height();
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainInverseMapping)->Unit(benchmark::kMillisecond);

// The plain mappings with each value written as text, to show the share of
// the formatting.
void BM_PlainInverseMappingWithText(benchmark::State &state)
{
    auto plot = makePlot(1);
    const PlotSettings &s = plot->getPlotSettings();
    const std::vector<QPointF> path = movePath(s);
    const QRectF f = s.getLoResAxis();
    for (auto _ : state) {
        for (const QPointF &p : path) {
            const double x = (p.x() - f.left()) * 10 / f.width();
            const double y = (f.bottom() - p.y()) * 100 / f.height();
            QString text = QString::number(x, 'f', 7);
            text += QString::number(y, 'f', 7);
            benchmark::DoNotOptimize(text.constData());
        }
    }
}
BENCHMARK(BM_PlainInverseMappingWithText)->Unit(benchmark::kMillisecond);

// The plain mappings with each value written as the readout writes it (the
// axis's label format, 7 digits) into a string kept from the last one, to
// show the share of the formatting on the readout's own path.
void BM_PlainInverseMappingWithReadoutText(benchmark::State &state)
{
    auto plot = makePlot(1);
    const PlotSettings &s = plot->getPlotSettings();
    const std::vector<QPointF> path = movePath(s);
    const QRectF f = s.getLoResAxis();
    QString xText, yText;
    for (auto _ : state) {
        for (const QPointF &p : path) {
            const double x = (p.x() - f.left()) * 10 / f.width();
            const double y = (f.bottom() - p.y()) * 100 / f.height();
            AssignReadoutNumber(xText, x, s.axisOptions.x.labelFormat, 7);
            AssignReadoutNumber(yText, y, s.axisOptions.y.labelFormat, 7);
            benchmark::DoNotOptimize(xText.constData());
            benchmark::DoNotOptimize(yText.constData());
        }
    }
}
BENCHMARK(BM_PlainInverseMappingWithReadoutText)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
