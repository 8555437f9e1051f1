#include "commands/LayerHooks.h"

#include "commands/FileHooks.h"
#include "commands/DataWindowHooks.h"
#include "commands/FormulaHooks.h"
#include "commands/PlotHooks.h"
#include "curvefit/CurveFitHooks.h"
#include "plot/windows/LayoutPageHook.h"

void installLayerHooks()
{
    // Menu commands by their ids.
    installMenuCommandRunner();

    // Data windows.
    installDataWindowHooks();

    // Formulas and calculator scripts.
    installFormulaHooks();

    // Plots and their settings.
    installPlotHooks();

    // The fit work of the plot canvas and the plot windows.
    installCurveFitHooks();

    // The layout page, brought up to date after an edit on a plot's canvas.
    installLayoutPageHook();

    // Document files and importers.
    installFileHooks();
}
