// Builds a small plot from arbitrary bytes (plot type, selection groups with
// columns and rows outside the window, fit lists with foreign kinds, display
// ids and point counts, fit options) and runs the Curve Fit command, a
// recalculation and a rebuild (tests/curvefit/PlotFitFuzzBody.h). One plot
// window of each type serves every input (fuzz/ReusedPlotWindow.h): a new
// window costs many times more than most inputs' fits. Its axes draw no tick
// labels, ticks or grid lines (PlotFitFuzz::plainAxes). Curve point counts
// from four bytes are bounded (PlotFitFuzz::FuzzCountLimit): the program's
// own limit of a million points is a test of its own (tst_fitcurves).

#include "FuzzReaders.h"
#include "LeakCheckAtExit.h"
#include "ReusedPlotWindow.h"
#include "curvefit/PlotFitFuzzBody.h"

#include <map>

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
    static std::map<int, ReusedPlotWindow> reused;
    static int type = 0;
    static const PlotFitFuzz::PlotWindows plots{[](int wanted) {
                                                    type = wanted;
                                                    return &reused.try_emplace(type, type).first->second.get();
                                                },
                                                [](PlotWindow *) { reused.at(type).done(); }};
    PlotFitFuzz::runOne(data, size, plots, PlotFitFuzz::FuzzCountLimit);
    return 0;
}
