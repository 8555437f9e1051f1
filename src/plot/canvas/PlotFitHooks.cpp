/*
 * Holds the one set of fit hooks, which callers read as const and installPlotFitHooks replaces
 * whole.
 */
#include "plot/canvas/PlotFitHooks.h"

namespace
{
PlotFitHooks &hookSlot()
{
    static PlotFitHooks hooks;
    return hooks;
}
} // namespace

const PlotFitHooks &plotFitHooks()
{
    return hookSlot();
}

void installPlotFitHooks(PlotFitHooks hooks)
{
    hookSlot() = std::move(hooks);
}
