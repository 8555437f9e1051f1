/*
 * Times making 200 line plots and exporting them as PNG, once through PlotScriptWidget::run_script
 * and once through direct calls, and reports seconds per plot for each. Both sides draw from one
 * shared data window, with the same column pair for the same plot number. The script side must
 * have its dialog hooks set before the run, since they answer its questions. Each side exports
 * into its own temporary folder and sends the deferred deletes itself, because the timing loop
 * does not return to an event loop.
 */
#include "data/window/DataWindow.h"
#include "docfiles/ExportSettingsDialog.h"
#include "docfiles/FolderChooser.h"
#include "docfiles/ImageExport.h"
#include "plot/build/PlotRebuild.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWidget.h"

#include "support/MPBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A script of 200 line plots of 1,000 rows, each exported as PNG by a run
// started from a command, beside the same 200 plots made, built, exported
// and closed one after the other without the script. Both sides close every
// plot they made inside the timer.

namespace {

constexpr int Groups = 200;
constexpr int Rows = 1000;

MPApplication *app()
{
    return MPApplication::instance();
}

// x in column 0, a line in each further column.
struct Data {
    DataWindow *window = nullptr;
    int id = -1;
    Data()
    {
        window = app()->createNewDataWindow(Groups + 1, Rows, false, false);
        id = window->getWindowId();
        for (int c = 0; c <= Groups; ++c) {
            window->changeDataType(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r) {
                // Each line is a sawtooth that repeats every 97 rows, raised by its column number:
                // column 3 at row 100 holds 3 * 0.5 + 3 = 4.5.
                window->getColumn(c)->setDataValue(r, c == 0 ? r : (r % 97) * 0.5 + c);
                window->getColumn(c)->setFillBit(r);
            }
        }
    }
    // n must lie between 1 and Groups: column 0 is the shared x, and 200 is the last y column.
    PlotSelection group(int n) const
    {
        PlotSelection s;
        s.m_numGroups = 1;
        s.m_dataWindowId[0] = s.m_winRef[0] = id;
        s.m_numColumns[0] = 2;
        s.m_columns[0][0] = 0;
        s.m_columns[0][1] = qint16(n);
        s.m_endRow[0] = Rows - 1;
        return s;
    }
};

Data &data()
{
    static Data d;
    return d;
}

void closePlots()
{
    // An entry whose window is already gone, or is no PlotWindow, casts to null and is passed
    // over.
    for (const QPointer<QWidget> &entry : app()->getPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(entry.data()))
            plot->closeWindow(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialogs a run asks: the export settings kept, the folder given.
void answerDialogs(const QString &folder)
{
    ImageExportSettings::setExecHook([](ImageExportSettings &dialog) {
        dialog.accept();
        return int(QDialog::Accepted);
    });
    // The lambda holds its own copy of the path, because the hook stays installed after this
    // function returns.
    setFolderDialogHook([folder](const QString &, const QString &) { return folder; });
}

void BM_ScriptRun200PngPlots(benchmark::State &state)
{
    installPlotRebuild();
    QTemporaryDir folder;
    answerDialogs(folder.path());
    PlotScriptWidget widget;
    PlotScriptData script;
    script.templatePlotType = 1;
    script.autoSave = true;
    script.saveType = 5;
    script.filePrefix = QStringLiteral("run");
    for (int n = 1; n <= Groups; ++n)
        script.groups.append(data().group(n));
    for (auto _ : state) {
        if (widget.run_script(script, false)) {
            state.SkipWithError("the run stopped");
            break;
        }
        closePlots();
    }
    // All iterations share the folder, so a count of exactly 200 also shows that repeated runs
    // wrote to the same names.
    if (QDir(folder.path()).entryList({QStringLiteral("run_*.png")}).size() != Groups)
        state.SkipWithError("not every plot was exported");
    // The rate is plots per second and kInvert turns it over: 200 plots in 10 seconds give 20,
    // reported as 0.05.
    state.counters["s_per_plot"] =
        benchmark::Counter(double(state.iterations()) * Groups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * Groups);
}
BENCHMARK(BM_ScriptRun200PngPlots)->Unit(benchmark::kMillisecond);

void BM_Direct200PngPlots(benchmark::State &state)
{
    installPlotRebuild();
    QTemporaryDir folder;
    ImageSettings settings = app()->imageSettings();
    for (auto _ : state) {
        for (int n = 1; n <= Groups; ++n) {
            PlotWindow *window =
                app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, true);
            Plot *plot = window->getPlot();
            plot->getPlotSelection() = data().group(n);
            plot->getPlotSettings().clearAutoSettings();
            plot->setActivePlot(true);
            const QString path = QDir(folder.path()).filePath(QStringLiteral("direct_%1.png").arg(n));
            // Either call reports failure by a nonzero result, and a plot that fails to build is
            // not exported.
            if (plot->buildPlot(1, true, false, false, 1) || saveImageFile(window, path, FileTypes::Png, settings)) {
                state.SkipWithError("a plot failed");
                return;
            }
            window->closeWindow(MP::DiscardChanges);
        }
        // Sent once after all 200 plots, as closePlots does, so that both sides pay for deletion
        // at the same point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["s_per_plot"] =
        benchmark::Counter(double(state.iterations()) * Groups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * Groups);
}
BENCHMARK(BM_Direct200PngPlots)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
