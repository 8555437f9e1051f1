// Builds a small plot from arbitrary bytes (plot type, selection groups with
// columns and rows outside the window, fit lists with foreign kinds, display
// ids and point counts, fit options) and runs the Curve Fit command (through
// its dialog for one input in four, as the accepted dialog leaves it for the
// others), a recalculation and a rebuild (tests/curvefit/PlotFitFuzzBody.h).
// One plot window of each type (fuzz/ReusedPlotWindow.h) and hidden data
// windows of the last few sizes asked for (PlotFitFuzz::KeptDataWindows)
// serve every input: a new window costs many times more than most inputs'
// fits. Its axes draw no tick labels, ticks or grid lines
// (PlotFitFuzz::plainAxes). Curve point counts from four bytes are bounded
// (PlotFitFuzz::FuzzCountLimit): the program's own limit of a million
// points is a test of its own (tst_fitcurves).

#include "FuzzReaders.h"
#include "LeakCheckAtExit.h"
#include "ReusedPlotWindow.h"
#include "curvefit/PlotFitFuzzBody.h"

#include <QPointer>

#include <map>

namespace
{

// A kept plot window of one type and its plot's record in its first state.
// After an input the plot takes that record back (Plot::takeRecord, as a
// read gives it), an unbuilt one cleared first as an old file that asked not
// to be built leaves it, so that the kept window's check
// (fuzz/ReusedPlotWindow.h) finds it writing its first stream and need not
// read that back: the read and its second check were two thirds of the
// restoring. Whatever else an input changed, the check still finds.
class KeptPlot
{
public:
    explicit KeptPlot(int type) : reused(type) {}

    PlotWindow *get()
    {
        PlotWindow *w = &reused.get();
        if (w != window.data()) {
            window = w;
            first = w->getPlot()->record();
            selection = w->getPlot()->getPlotSelection();
        }
        return w;
    }

    void done()
    {
        if (!window) {
            reused.done();
            return;
        }
        Plot &plot = *window->getPlot();
        // The input's selection goes first (closing the archived copies
        // empties it), so that the clearing touches none of its windows.
        window->closeArchivedData();
        if (first.notBuilt)
            plot.abortGTE12();
        plot.takeRecord(first);
        plot.getPlotSelection() = selection;
        if (++sinceCheck >= CheckEvery) {
            sinceCheck = 0;
            reused.done();
            return;
        }
        // Between checks the window gets what the check's pass gives it;
        // the record brought back the fonts.
        plot.clearOrderListErrors();
        window->clearUndoStack();
        window->setWindowChanged(false);
        FuzzReaders::settle();
    }

private:
    ReusedPlotWindow reused;
    QPointer<PlotWindow> window;
    Plot::Record first;
    PlotSelection selection;
    // The kept window's check writes its whole plot stream (35 KB) and was a
    // third of each input's time, while after the restore above it failed
    // for no input of a grown corpus: it runs after every eighth input of
    // the window, so that a state the restore misses lasts a few inputs.
    enum { CheckEvery = 8 };
    int sinceCheck = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzLeaks::checkAtExitUnlessAsked(argc, argv);
    FuzzReaders::startUnattendedApplication();
    // Plot windows start from the master settings.
    PlotFitFuzz::plainAxes(GetMasterPlotSettings());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::map<int, KeptPlot> kept;
    static int type = 0;
    static PlotFitFuzz::KeptDataWindows keptData;
    static const PlotFitFuzz::Windows windows{[](int wanted) {
                                                  type = wanted;
                                                  return kept.try_emplace(type, type).first->second.get();
                                              },
                                              [](PlotWindow *) { kept.at(type).done(); },
                                              [](int columns, int rows) { return keptData.get(columns, rows); },
                                              [](DataWindow *window) { keptData.done(window); }};
    PlotFitFuzz::runOne(data, size, windows, PlotFitFuzz::FuzzCountLimit, true);
    return 0;
}
