#pragma once

#include "shell/WindowClasses.h"

class QWidget;

// The window classes stand in folders above the shell, so the registry tells
// them apart through these entries, which the commands fill at start-up.
// Until then each entry answers null, -1 or false.
struct WindowKinds {
    DataWindow *(*asData)(QWidget *window);
    PlotWindow *(*asPlot)(QWidget *window);
    LayoutWindow *(*asLayout)(QWidget *window);
    FormulaEntry *(*asFormulaEntry)(QWidget *window);
    MacroCalculator *(*asMacroCalculator)(QWidget *window);
    PlotScriptWindow *(*asPlotScript)(QWidget *window);
    // The window's own id when it is a data (plot) window, else -1.
    int (*dataId)(QWidget *window);
    int (*plotId)(QWidget *window);
    bool (*isArchivedData)(QWidget *window);
    bool (*isActivePlot)(QWidget *window);
    // The plot the script window draws into, -1 when none.
    int (*scriptPlotId)(const PlotScriptWindow *script);
    bool (*isScriptPlot)(const PlotScriptWindow *script, int plotId);
    // Drops a removed fit's labels and tables from the plots of its data.
    void (*removeCurveFitLabel)(int dataWindowId, int variable, int fitKind);
};

const WindowKinds &windowKinds();

// Installed once at start-up, before any window exists.
void setWindowKinds(const WindowKinds &kinds);
