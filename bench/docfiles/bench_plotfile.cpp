// Saving a plot that shows a 1,000,000 x 10 double window as a plot file with
// its data and opening it again (the data window restored as a hidden
// archived copy), beside the data-file save and open of the same window.
#include "support/MPBenchMain.h"

#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Rows = 1000000;
constexpr int Columns = 10;

// The directory is made at the first call and, being a static, is removed with its contents when
// the process ends. A file saved by one benchmark is therefore still there for a later one in the
// same run.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString plotPath()
{
    return folder().filePath(QStringLiteral("bench.qpc"));
}

QString dataPath()
{
    return folder().filePath(QStringLiteral("bench.qda"));
}

MPApplication *app()
{
    return MPApplication::instance();
}

// Fills the table column by column, so row 3 of column 2 holds 3 * 0.5 + 2 = 3.5. The values alone
// take 1,000,000 x 10 x 8 bytes, or 80 MB.
DataWindow *makeWindow()
{
    DataWindow *w = app()->createNewDataWindow(Columns, Rows, false, false);
    DataWindowNoUndo off(w);
    for (int c = 0; c < Columns; ++c) {
        w->changeDataTypeCmd(c, MP::DoubleType, false);
        for (int r = 0; r < Rows; ++r)
            w->setDataValueFM(r, c, r * 0.5 + c);
    }
    w->clearUndoStack();
    return w;
}

DataWindow &window()
{
    // Made at the first call and shared by the benchmarks, which must leave it open and unchanged.
    // Callers fetch it before their timed loops, so the ten million stores are not counted.
    static DataWindow *w = makeWindow();
    return *w;
}

// A line plot of column 1 against column 0 of the window, not drawn.
PlotWindow &plot()
{
    static PlotWindow *p = [] {
        // Runs once, ahead of any save or read of a plot file: the file can only exist after
        // plot() has been called.
        installPlotFiles();
        PlotWindow *made =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        PlotSelection &selection = made->getPlotSelection();
        selection.init();
        selection.m_numGroups = 1;
        // Calling window() here makes the data window if no benchmark has done so yet; both fields
        // get the same id.
        selection.m_dataWindowId[0] = selection.m_winRef[0] = window().getWindowId();
        selection.m_numColumns[0] = 2;
        // Only the second entry is set; the first keeps what init() left there, which has to be
        // column 0.
        selection.m_columns[0][1] = 1;
        // The end row is inclusive: 999,999 for a million rows.
        selection.m_endRow[0] = Rows - 1;
        return made;
    }();
    return *p;
}

void BM_SavePlotWithData(benchmark::State &state)
{
    PlotWindow &p = plot();
    for (auto _ : state) {
        if (saveAsBinaryPlot(&p, plotPath(), PlotFile::CurrentVersion, true, false) != 0)
            state.SkipWithError("the save failed");
    }
    // Each pass writes the same path again, so the size of the one file left, times the passes,
    // gives the bytes written.
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(plotPath()).size());
}
BENCHMARK(BM_SavePlotWithData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveDataFile(benchmark::State &state)
{
    DataWindow &w = window();
    for (auto _ : state) {
        if (saveAsBinary(&w, dataPath(), DataFile::CurrentVersion, false) != 0)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(dataPath()).size());
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plot file into a new hidden plot window, its data into a hidden copy;
// both closed outside the timing.
void BM_OpenPlotWithData(benchmark::State &state)
{
    // With a benchmark filter the save benchmark may not have run, so the file is written here,
    // before the timer starts.
    if (!QFile::exists(plotPath()))
        saveAsBinaryPlot(&plot(), plotPath(), PlotFile::CurrentVersion, true, false);
    for (auto _ : state) {
        QFile file(plotPath());
        file.open(QIODevice::ReadOnly);
        QDataStream stream(&file);
        bool report = false;
        int version = 0;
        int result = 0;
        PlotWindow *read = readPlotWindowFromStream(stream, report, version, result);
        // The plot draws on one data window, so one archived copy must come back. The null test
        // comes first, and the break keeps a null window from reaching closeWindow.
        if (!read || read->getArchiveDataList().size() != 1) {
            state.SkipWithError("the open failed");
            break;
        }
        state.PauseTiming();
        read->closeWindow(MP::DiscardChanges);
        // No event loop runs between passes, so pending deferred deletions are carried out here;
        // otherwise closed windows could pile up in memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPlotWithData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenDataFile(benchmark::State &state)
{
    if (!QFile::exists(dataPath()))
        saveAsBinary(&window(), dataPath(), DataFile::CurrentVersion, false);
    for (auto _ : state) {
        // Each pass reads into a new window of 2 columns and 100 rows, so making it and growing it
        // to the file's shape are both timed.
        DataWindow *w = app()->createNewDataWindow(2, 100, false, false);
        QFile file(dataPath());
        file.open(QIODevice::ReadOnly);
        bool report = false;
        int version = 0;
        if (readBinaryData(file, w, report, version, false) != 0)
            state.SkipWithError("the open failed");
        state.PauseTiming();
        w->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

MP_BENCH_MAIN()
