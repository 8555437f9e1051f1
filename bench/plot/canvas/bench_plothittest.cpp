// 10,000 point hit tests on a page of 499 boxes and 500 labels (with the
// root group, 500 objects), front to back through the order list, beside a
// plain QRectF::contains loop over the same 999 frames in the same order.

#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "support/MPBenchMain.h"

#include <memory>
#include <random>
#include <vector>

namespace
{

// Both benchmarks query one shared page with one shared list of points. The plot walks its own
// order list, while the plain loop walks frames copied from that list beforehand.
constexpr int Boxes = 499;
constexpr int Labels = 500;
constexpr int Points = 10000;

std::unique_ptr<Plot> buildPage()
{
    auto plot = std::make_unique<Plot>(PlotSettings(), 2, nullptr);
    PlotSettings &settings = plot->getPlotSettings();
    settings.initDimensions(QRectF(0, 0, 1200, 900));
    settings.setPlotType(2);
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(settings.dimensions.windowFrame);
    // The fixed seed repeats the layout from run to run of one build. Adding or reordering draws
    // moves the objects that follow.
    std::mt19937 random(7);
    // A box starts below 1150 across and 860 down with sides under 40, so it stays inside the 1200
    // x 900 page.
    std::uniform_real_distribution<double> x(0, 1150), y(0, 860), side(5, 40);
    for (int i = 0; i < Boxes + Labels; ++i) {
        // Boxes and labels alternate to mix the two kinds through the list. Even i from 0 to 996
        // give the 499 boxes; i = 998 fails the second test and becomes a label, which with the
        // 499 odd values makes 500.
        if (i % 2 == 0 && i / 2 < Boxes) {
            const QRectF box(x(random), y(random), side(random), side(random));
            plot->doAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(box), Attributes())), 1, -1, -1);
        } else {
            PlotLabel label;
            label.init();
            label.setText(QStringLiteral("label %1").arg(i));
            label.position = plot->MapPtLowToRef(QPointF(x(random), y(random)));
            plot->doAddLabel(label, 1, -1, -1);
        }
    }
    return plot;
}

Plot &page()
{
    // Built on first use and kept, so both benchmarks test the same objects.
    static std::unique_ptr<Plot> plot = buildPage();
    return *plot;
}

const std::vector<QPointF> &points()
{
    static const std::vector<QPointF> all = [] {
        // A seed of its own keeps the points independent of how many numbers the page draws.
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, 1200), y(0, 900);
        std::vector<QPointF> p;
        for (int i = 0; i < Points; ++i)
            p.emplace_back(x(random), y(random));
        return p;
    }();
    return all;
}

void BM_PtInOrderList(benchmark::State &state)
{
    Plot &plot = page();
    const std::vector<QPointF> &all = points();
    int hits = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counter reports one pass whatever the number of iterations.
        hits = 0;
        for (const QPointF &p : all) {
            int part = -1;
            // A point counts once when an item is found, however many objects overlap there.
            hits += plot.ptInOrderList(1, p, part, false, -1) >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_PtInOrderList)->Unit(benchmark::kMillisecond);

// The same frames the hit test tests, front to back.
void BM_QRectFContains(benchmark::State &state)
{
    Plot &plot = page();
    // The frames are gathered before timing, which leaves only the containment tests in the loop.
    std::vector<QRectF> frames;
    // Starting at the list's end and following prev puts the frontmost object first.
    const int last = plot.findOrderListEnd(plot.getGroupIndex(1));
    for (int e = last; e > 0; e = plot.getOrderList().at(e).prev)
        frames.push_back(plot.getListItemFrame(e, 0, false));
    const std::vector<QPointF> &all = points();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QPointF &p : all) {
            for (const QRectF &f : frames) {
                if (f.contains(p)) {
                    ++hits;
                    // The first frame that holds the point ends its search, so this count is also
                    // of points and can be set beside the other benchmark's.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_QRectFContains)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
