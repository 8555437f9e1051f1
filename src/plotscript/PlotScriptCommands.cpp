#include "plotscript/PlotScriptCommands.h"

#include "shell/WindowLookup.h"
#include "docfiles/OpenDocuments.h"
#include "formula/CalcRunServices.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptData.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"

namespace
{


// The template of the window's saved script, when the parsed script does not
// name that same window.
PlotWindow *templateLeftBehind(const PlotScriptWindow &window, const PlotScriptData &script)
{
    const PlotScriptWidget *widget = window.getScriptWidget();
    if (!widget || !window.getHasFilePath() || !window.getSaveToFilePath() || !widget->hasAttachedPlot())
        return nullptr;
    const int current = widget->getAttachedPlotId();
    const bool named = script.plotAttached && GetPlotWindowFromId(script.attachedPlotId) &&
                       script.attachedPlotId == current;
    return named ? nullptr : GetPlotWindowFromId(current);
}

} // namespace

bool runParsedPlotScript(const PlotScriptData &script, bool interactive)
{
    PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window || !window->getScriptWidget())
        return false;
    if (PlotWindow *plot = templateLeftBehind(*window, script)) {
        // Closing it unasked would lose what the user changed in it; a
        // cancelled question keeps it, and the run goes on without it.
        if (!plot->isWindowChanged())
            plot->closeWindow(MP::DiscardChanges);
        else if (interactive)
            plot->closeWindow(MP::AskSave);
    }
    PlotScriptWidget *widget = window->getScriptWidget();
    widget->setAllValues(script, true);
    return widget->run_script(false);
}

bool runWindowPlotScript(bool interactive)
{
    PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window || !window->getScriptWidget())
        return true;
    return window->getScriptWidget()->run_script(interactive);
}

void installPlotScriptCommands()
{
    PlotScriptServices &services = plotScriptServices();
    services.runParsed = runParsedPlotScript;
    services.runCurrent = runWindowPlotScript;
    services.loadScript = ExecuteLoadScript;
}
