/*
 * Passes seven fit operations of Plot to installPlotFitHooks in one PlotFitHooks value.
 */
#include "curvefit/CurveFitHooks.h"

#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotFitHooks.h"

void installCurveFitHooks()
{
    // The lambdas capture nothing and take the plot as an argument, so one set serves whichever
    // plot makes the call.
    PlotFitHooks hooks;
    hooks.doRecalcDirtyCurveFits = [](Plot &plot, bool clearAll) { plot.doRecalcDirtyCurveFits(clearAll); };
    hooks.clearUnrefreshedFitDisplays = [](Plot &plot) { plot.clearUnrefreshedFitDisplays(); };
    hooks.clearRegId = [](Plot &plot, int slot, bool table) { plot.clearRegId(slot, table); };
    hooks.selectCurveFit = [](Plot &plot, int kind) { plot.selectCurveFit(kind); };
    hooks.editFitOptions = [](Plot &plot) { plot.editFitOptions(); };
    hooks.editGeneralFitLibrary = [](Plot &plot) { plot.editGeneralFitLibrary(); };
    hooks.exportFitTable = [](Plot &plot) { plot.exportFitTable(); };
    // hooks is moved from here, so fill every member before this line.
    installPlotFitHooks(std::move(hooks));
}
