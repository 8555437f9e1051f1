// A plot record with full stores (1200 order entries, 500 objects, 500
// labels) and a picture of 1,000,000 line commands, written and read, beside
// QDataStream::writeRawData and readRawData of the same number of bytes.

#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include <QDataStream>


namespace
{

// Plot records are written and read by plot windows, which keep the
// record's fit library.
PlotWindow &newPlotWindow()
{
    // The unique_ptr is handed to keepForRun and a reference comes back, so callers hold the
    // window by reference and never delete it.
    return keepForRun(std::make_unique<PlotWindow>(MPApplication::instance()->getMasterPlotSettings(),
                                                   GeneralFitTable(), 1, nullptr));
}

// Fills the stores through the plot's own add calls, so their limits and not a count here decide
// how much goes in. Both loops end at the first add that returns a negative value.
void fill(Plot *plot)
{
    plot->moreOrderListItems(Plot::OrderListMax);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    // The group made above is the parent for each object, so AddGroup has to come first.
    while (plot->doAddObject(PlotObject(new LegendBoxObject(QRectF(10, 10, 300, 200), Attributes())), group, -1,
                             -1) >= 0) {
    }
    // There is no end condition in the loop head; the refused label breaks out. Text and position
    // come from i, so no two labels are alike.
    for (int i = 0;; ++i) {
        PlotLabel label;
        label.init();
        label.setText(QStringLiteral("label %1").arg(i));
        label.position = QPointF(i, i);
        if (plot->doAddLabel(label, 1, -1, -1) < 0)
            break;
    }
    PlotPic &pic = plot->getPlotPic();
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    // The coordinates wrap inside the 6000 x 6000 frame: i = 1000 gives (1000, 1000), since 7000 %
    // 6000 is 1000. A million commands make about 167 sweeps across x.
    for (int i = 0; i < 1000000; ++i)
        pic.PicLineTo(i % 6000, (i * 7) % 6000);
    pic.closePlotPic();
}

Plot &sharedPlot()
{
    // The lambda runs on the first call only, so the slow filling is done once and the writer and
    // the record share one plot.
    static Plot &plot = [] () -> Plot & {
        Plot *p = newPlotWindow().getPlot();
        fill(p);
        return *p;
    }();
    return plot;
}

const QByteArray &record()
{
    // The bytes are produced once from the shared plot. All four benchmarks take their length from
    // here, which keeps the reported rates comparable.
    static const QByteArray bytes = [] {
        QByteArray b;
        QDataStream out(&b, QIODevice::WriteOnly);
        sharedPlot().writeToStream(out, 0, false);
        return b;
    }();
    return bytes;
}

void BM_WritePlotRecord(benchmark::State &state)
{
    const Plot &plot = sharedPlot();
    QByteArray bytes;
    // Calling record() here also builds the plot and its bytes before timing starts. The reserve
    // keeps growth of the array out of the loop.
    bytes.reserve(record().size());
    for (auto _ : state) {
        // Because the capacity was reserved, resize(0) keeps the memory, and each pass writes into
        // the same block.
        bytes.resize(0);
        QDataStream out(&bytes, QIODevice::WriteOnly);
        plot.writeToStream(out, 0, false);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * record().size());
}
BENCHMARK(BM_WritePlotRecord)->Unit(benchmark::kMillisecond);

void BM_WriteRawData(benchmark::State &state)
{
    const QByteArray &source = record();
    QByteArray bytes;
    bytes.reserve(source.size());
    for (auto _ : state) {
        bytes.resize(0);
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.writeRawData(source.constData(), source.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_WriteRawData)->Unit(benchmark::kMillisecond);

void BM_ReadPlotRecord(benchmark::State &state)
{
    const QByteArray &bytes = record();
    // Reading goes into a window of its own, so the shared plot that the record is written from
    // stays unchanged. Later passes read over what the pass before left there.
    static PlotWindow &window = newPlotWindow();
    Plot &plot = *window.getPlot();
    for (auto _ : state) {
        // A new stream starts at the first byte again, which the next read of the whole record
        // needs.
        QDataStream in(bytes);
        plot.readFromStream(in, 0);
        benchmark::DoNotOptimize(plot.getOrderList().constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadPlotRecord)->Unit(benchmark::kMillisecond);

void BM_ReadRawData(benchmark::State &state)
{
    const QByteArray &bytes = record();
    QByteArray target(bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        QDataStream in(bytes);
        in.readRawData(target.data(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRawData)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
