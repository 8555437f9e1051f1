#include "commands/LayerHooks.h"

#include "commands/PlotHooks.h"

void installLayerHooks()
{
    // Data windows.

    // Formulas and calculator scripts.

    // Plots and their settings.
    installPlotHooks();

    // Document files and importers.
}
