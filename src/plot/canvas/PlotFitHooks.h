#pragma once

#include <functional>

class Plot;

// The plot's fit work that curve fitting carries out above the canvas and
// the plot windows: the recalculation and displays of a build, and the Curve
// Fit menu's dialogs. Curve fitting installs them at start-up; one left empty
// does nothing.
struct PlotFitHooks
{
    std::function<void(Plot &plot, bool clearAll)> doRecalcDirtyCurveFits;
    std::function<void(Plot &plot)> clearUnrefreshedFitDisplays;
    std::function<void(Plot &plot, int slot, bool table)> clearRegId;
    std::function<void(Plot &plot, int kind)> selectCurveFit;
    std::function<void(Plot &plot)> editFitOptions;
    std::function<void(Plot &plot)> editGeneralFitLibrary;
    std::function<void(Plot &plot)> exportFitTable;
};

const PlotFitHooks &plotFitHooks();
void installPlotFitHooks(PlotFitHooks hooks);
