// 1,000,000 points mapped from reference to high resolution to a local
// frame with the plot's vector mapping, beside a plain loop doing the same
// two affine steps.

#include "plot/canvas/Plot.h"
#include "support/MPBenchMain.h"

#include <memory>

namespace
{

// Compares the plot's own mapping call with the same arithmetic written out. Both benchmarks take
// their rectangles from an identically set up Plot and their input from one shared vector, and
// both produce a new output vector in each pass, so allocation counts on either side.
const int PointCount = 1000000;
const QRectF LocalFrame(36, 48, 540, 720);

std::unique_ptr<Plot> makePlot()
{
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
    PlotDimensions &d = plot->getPlotSettings().dimensions;
    d.portRect = QRectF(0, 0, 612, 792);
    d.plotRect = QRectF(72, 90, 430, 333);
    return plot;
}

const QVector<QPointF> &points()
{
    static const QVector<QPointF> all = [] {
        QVector<QPointF> p(PointCount);
        // X and Y stay within 0 to 6000, and Y advances 13 per point: point 500 is (500, 499),
        // since 6500 - 6001 = 499. The sequence repeats after 6001 points.
        for (int i = 0; i < PointCount; ++i)
            p[i] = QPointF(i % 6001, (i * 13) % 6001);
        return p;
    }();
    return all;
}

void BM_MapVectorRefToLocal(benchmark::State &state)
{
    const auto plot = makePlot();
    const QVector<QPointF> &in = points();
    for (auto _ : state) {
        const QVector<QPointF> out = plot->MapVectorRefToLocal(in, LocalFrame);
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_MapVectorRefToLocal)->Unit(benchmark::kMillisecond);

void BM_PlainAffineLoop(benchmark::State &state)
{
    const auto plot = makePlot();
    const PlotDimensions &d = plot->getPlotSettings().dimensions;
    const QRectF ref = d.refRect;
    const QRectF hiPlot = d.getHiResPlot();
    const QRectF hiPort = d.getHiResPort();
    const QVector<QPointF> &in = points();
    for (auto _ : state) {
        QVector<QPointF> out(in.size());
        // The scale factors are worked out once per pass, leaving only offsets and products for
        // each point.
        const double ax = hiPlot.width() / ref.width(), ay = hiPlot.height() / ref.height();
        const double bx = LocalFrame.width() / hiPort.width(), by = LocalFrame.height() / hiPort.height();
        for (int i = 0; i < in.size(); ++i) {
            const double hx = (in[i].x() - ref.x()) * ax + hiPlot.x();
            const double hy = (in[i].y() - ref.y()) * ay + hiPlot.y();
            // The left edge of the high-resolution port lands on 36 and its right edge on 36 + 540
            // = 576.
            out[i] = QPointF((hx - hiPort.x()) * bx + LocalFrame.x(), (hy - hiPort.y()) * by + LocalFrame.y());
        }
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_PlainAffineLoop)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
