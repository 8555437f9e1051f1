#include "commands/LayerHooks.h"

#include "commands/FileHooks.h"
#include "commands/DataWindowHooks.h"

void installLayerHooks()
{
    // Data windows.
    installDataWindowHooks();

    // Formulas and calculator scripts.

    // Plots and their settings.

    // Document files and importers.
    installFileHooks();
}
