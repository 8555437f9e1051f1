#include "commands/LayerHooks.h"

void installLayerHooks()
{
    // Data windows.

    // Formulas and calculator scripts.

    // Plots and their settings.

    // Document files and importers.
}
