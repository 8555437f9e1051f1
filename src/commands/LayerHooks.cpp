#include "commands/LayerHooks.h"

#include "commands/FileHooks.h"

void installLayerHooks()
{
    // Data windows.

    // Formulas and calculator scripts.

    // Plots and their settings.

    // Document files and importers.
    installFileHooks();
}
