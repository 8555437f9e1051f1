/*
 * Fills the function table that plotDialogHooks() hands out by reference, so that a call through
 * it reaches the matching Plot method.
 */
#include "plot/build/PlotBuildHooks.h"

#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotDialogHooks.h"

void installPlotBuildHooks()
{
    PlotDialogHooks &hooks = plotDialogHooks();
    // The lambdas capture nothing and receive the plot with each call, so one installation serves
    // every plot.
    hooks.axisOptions = [](Plot &plot, int axisId) { return plot.CallAxisOptionsDialog(axisId); };
    hooks.variableSettings = [](Plot &plot, int variable) {
        return plot.CallVariableSettingsDialog(variable);
    };
    hooks.plotView = [](Plot &plot) { return plot.ShowPlotViewDialog(); };
    hooks.rulerGrid = [](Plot &plot) { return plot.RulerGridDialog(); };
    hooks.editArrow = [](Plot &plot, int entry) { return plot.editArrowObject(entry); };
    hooks.editLayout = [](Plot &plot, int entry) { return plot.editLayoutObject(entry); };
    hooks.removeCurveFit = [](Plot &plot, int variable) { plot.doRemoveCurveFit(variable); };
}
