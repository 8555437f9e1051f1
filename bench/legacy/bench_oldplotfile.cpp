// A version-19 plot stream holding one 1,000,000-row embedded data window
// (two double columns) and 1,000,000 marker points, written and read back,
// beside its reference in the same run: the version-13 data-file write and
// read of the same window plus the raw int16 lists of the three marker
// arrays, the read making the points from them in a fresh array as the
// plot's read does, the write taking the lists from the points as the
// plot's write does.
#include "support/BenchDefaults.h"
#include "support/MPBenchMain.h"

#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/PlotFile.h"
#include "legacy/OldPlotFile.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>

#include <vector>

namespace {
constexpr int Rows = 1000000;
constexpr int Markers = 1000000;

MPApplication *app() { return MPApplication::instance(); }

DataWindow *dataWindow()
{
    static DataWindow *w = [] {
        DataWindow *window = app()->createNewDataWindow(2, Rows, false, false);
        DataWindowNoUndo off(window);
        for (int c = 0; c < 2; ++c) {
            window->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r)
                window->setDataValueFM(r, c, r * 0.5 + c);
        }
        return window;
    }();
    return w;
}

PlotWindow *plotWindow()
{
    static PlotWindow *w = [] {
        PlotWindow *window =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        Plot &plot = *window->getPlot();
        PlotSelection &sel = plot.getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = sel.m_winRef[0] = dataWindow()->getWindowId();
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][1] = 1;
        sel.m_endRow[0] = Rows - 1;
        for (int i = 0; i < Markers; ++i)
            plot.getMarkerPts().append(MarkerPt(double(i % 6000), double(i % 5000), short(i % 20)));
        return window;
    }();
    return w;
}

std::vector<short> markerList(int salt)
{
    std::vector<short> values(Markers);
    for (int i = 0; i < Markers; ++i)
        values[i] = short((i + salt) % 6000);
    return values;
}

// The version-19 stream of the plot window.
int writePlotStream(QByteArray &bytes)
{
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    return OldPlotFile::writeVersion42(stream, *plotWindow()->getPlot(), 19, true, false);
}

// The version-13 data file of the data window and the three marker lists.
int writeReferenceStream(QByteArray &bytes, const std::vector<short> &x, const std::vector<short> &y,
                         const std::vector<short> &v)
{
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    const int result = saveAsOldVersion(stream, dataWindow(), 13);
    writeInt16Array(stream, x.data(), Markers);
    writeInt16Array(stream, y.data(), Markers);
    writeInt16Array(stream, v.data(), Markers);
    return result;
}

// What the read benchmarks read, written on first use so that each runs
// alone under any filter.
const QByteArray &plotBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        writePlotStream(b);
        return b;
    }();
    return bytes;
}

const QByteArray &referenceBytes()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        writeReferenceStream(b, markerList(0), markerList(1), markerList(2));
        return b;
    }();
    return bytes;
}

// A marker point as the plot keeps it: two doubles and the variable.
struct PlainMarker {
    double x = 0.0;
    double y = 0.0;
    short variable = 0;
};

// The plot's marker points as plain records.
std::vector<PlainMarker> plainMarkers()
{
    std::vector<PlainMarker> points;
    points.reserve(Markers);
    for (const MarkerPt &m : plotWindow()->getPlot()->getMarkerPts())
        points.push_back(PlainMarker{m.pt.x(), m.pt.y(), m.varIndex});
    return points;
}

// A coordinate as a 16-bit field: the low bits of its whole part, 0 for
// what is not a number or lies past 32 bits.
short sixteenBits(double value)
{
    if (!(value == value) || value >= 2147483647.0 || value <= -2147483648.0)
        return 0;
    return short(qint32(value));
}

void BM_WriteVersion19(benchmark::State &state)
{
    plotWindow();
    QByteArray bytes;
    for (auto _ : state) {
        if (writePlotStream(bytes) != 0)
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_WriteVersion19)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference splits the points into their three lists inside the timer,
// as the plot's write takes each list from its points.
void BM_WriteReference(benchmark::State &state)
{
    dataWindow();
    const std::vector<PlainMarker> points = plainMarkers();
    std::vector<short> x(Markers), y(Markers), v(Markers);
    QByteArray bytes;
    for (auto _ : state) {
        for (size_t i = 0; i < size_t(Markers); ++i) {
            x[i] = sixteenBits(points[i].x);
            y[i] = sixteenBits(points[i].y);
            v[i] = points[i].variable;
        }
        if (writeReferenceStream(bytes, x, y, v) != 0)
            state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_WriteReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadVersion19(benchmark::State &state)
{
    QByteArray bytes = plotBytes();
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        qint16 version = 0;
        stream >> version;
        PlotWindow *w =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        if (OldPlotFile::readOldPlotStream(stream, *w->getPlot(), version))
            state.SkipWithError("the read failed");
        state.PauseTiming();
        faults += minorFaults() - before;
        w->getPlot()->closeArchivedData();
        w->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadVersion19)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadReference(benchmark::State &state)
{
    QByteArray bytes = referenceBytes();
    std::vector<short> x(Markers), y(Markers), v(Markers);
    std::vector<PlainMarker> points;
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        DataWindow *w = app()->createNewDataWindow(2, 100, false, false);
        if (readEmbededDataFile(stream, w))
            state.SkipWithError("the read failed");
        readInt16Array(stream, x.data(), Markers);
        readInt16Array(stream, y.data(), Markers);
        readInt16Array(stream, v.data(), Markers);
        // The points made from the three lists into a fresh array, as the
        // read makes the new plot's marker list; it goes with the timer
        // paused, as the plot's list goes with its window.
        points.resize(Markers);
        for (size_t i = 0; i < size_t(Markers); ++i)
            points[i] = PlainMarker{double(x[i]), double(y[i]), v[i]};
        benchmark::DoNotOptimize(points.data());
        state.PauseTiming();
        faults += minorFaults() - before;
        std::vector<PlainMarker>().swap(points);
        w->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

MP_BENCH_MAIN()
