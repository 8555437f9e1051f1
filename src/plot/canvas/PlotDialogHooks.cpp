/*
 * Keeps one shared set of dialog hooks for the process and turns an empty hook into the answer
 * false.
 */
#include "plot/canvas/PlotDialogHooks.h"

PlotDialogHooks &plotDialogHooks()
{
    static PlotDialogHooks hooks;
    return hooks;
}

bool RunPlotDialog(const std::function<bool(Plot &)> &hook, Plot &plot)
{
    return hook && hook(plot);
}

bool RunPlotDialog(const std::function<bool(Plot &, int)> &hook, Plot &plot, int code)
{
    return hook && hook(plot, code);
}
