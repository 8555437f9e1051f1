#include "commands/LayerHooks.h"

#include "commands/FileHooks.h"
#include "commands/DataWindowHooks.h"
#include "commands/FormulaHooks.h"

void installLayerHooks()
{
    // Data windows.
    installDataWindowHooks();

    // Formulas and calculator scripts.
    installFormulaHooks();

    // Plots and their settings.

    // Document files and importers.
    installFileHooks();
}
