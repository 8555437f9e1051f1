#include "commands/LayerHooks.h"

#include "commands/FormulaHooks.h"

void installLayerHooks()
{
    // Data windows.

    // Formulas and calculator scripts.
    installFormulaHooks();

    // Plots and their settings.

    // Document files and importers.
}
