/*
 * Fills the shell's table of window-kind functions with casts and queries on the concrete window
 * classes. Each entry is a captureless function that works out its answer from its arguments when
 * called, so no state is kept here.
 */
#include "commands/WindowKindHooks.h"

#include "shell/MPApplication.h"
#include "shell/WindowKinds.h"

#include "data/window/DataWindow.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"

void installWindowKindHooks()
{
    // Starts from a copy of the current table, so an entry not assigned below keeps its value; the
    // result is handed back in one call at the end.
    WindowKinds kinds = windowKinds();
    // The casts give null for a null pointer or a window of another class.
    kinds.asData = [](QWidget *window) { return qobject_cast<DataWindow *>(window); };
    kinds.asPlot = [](QWidget *window) { return qobject_cast<PlotWindow *>(window); };
    kinds.asLayout = [](QWidget *window) { return qobject_cast<LayoutWindow *>(window); };
    kinds.asFormulaEntry = [](QWidget *window) { return qobject_cast<FormulaEntry *>(window); };
    kinds.asMacroCalculator = [](QWidget *window) { return qobject_cast<MacroCalculator *>(window); };
    kinds.asPlotScript = [](QWidget *window) { return qobject_cast<PlotScriptWindow *>(window); };
    kinds.dataId = [](QWidget *window) {
        const auto *data = qobject_cast<DataWindow *>(window);
        // -1 stands for a window that is not a data window.
        return data ? data->getWindowId() : -1;
    };
    kinds.plotId = [](QWidget *window) {
        const auto *plot = qobject_cast<PlotWindow *>(window);
        return plot ? plot->getWindowId() : -1;
    };
    kinds.isArchivedData = [](QWidget *window) {
        const auto *data = qobject_cast<DataWindow *>(window);
        return data && data->isArchived();
    };
    kinds.isActivePlot = [](QWidget *window) {
        const auto *plot = qobject_cast<PlotWindow *>(window);
        return plot && plot->isActivePlot();
    };
    // The two script entries use the pointer unchecked, so callers must pass a real script window.
    kinds.scriptPlotId = [](const PlotScriptWindow *script) { return script->getAttachedPlotId(); };
    kinds.isScriptPlot = [](const PlotScriptWindow *script, int plotId) {
        return script->testIsScriptPlot(plotId);
    };
    // Looks the application up at call time, not at installation.
    kinds.removeCurveFitLabel = [](int dataWindowId, int variable, int fitKind) {
        MPApplication::instance()->removeCurveFitLabel(dataWindowId, variable, fitKind);
    };
    setWindowKinds(kinds);
}
