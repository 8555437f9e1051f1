/*
 * Passes menu commands on to the canvas and tells an optional observer about each one first. Most
 * functions are a plain pair of notify and the matching Plot call. The two plot-wide switches go
 * through switchSetting instead, which prefers an undoable step on the plot's window. The observer
 * is a single one shared by all plots, and setting a new one replaces the last.
 */
#include "plot/windows/PlotWindowRouting.h"

#include "shell/WindowBase.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QCoreApplication>

namespace PlotWindowRouting
{

namespace
{

Observer &observer()
{
    // A local static is built on first use, so the observer can be set or asked for at any point
    // of start-up.
    static Observer kept;
    return kept;
}

} // namespace

void notify(const char *operation, Plot &plot, int argument)
{
    // An empty std::function throws when called, so this test is what makes running without an
    // observer possible. Setting an empty one ends the notices.
    if (observer())
        observer()(operation, plot, argument);
}

void setObserver(Observer o)
{
    observer() = std::move(o);
}

void cut(Plot &plot) { notify("cut", plot, 0); plot.doCut(); }
void copy(Plot &plot) { notify("copy", plot, 0); plot.doCopy(); }
void paste(Plot &plot) { notify("paste", plot, 0); plot.doPaste(); }
void groupSelection(Plot &plot) { notify("groupSelection", plot, 0); plot.GroupSelection(); }
void ungroupSelection(Plot &plot) { notify("ungroupSelection", plot, 0); plot.UnGroupSelection(); }
void alignSelection(Plot &plot, int value) { notify("alignSelection", plot, value); plot.AlignSelection(value); }
void shiftObjectsUp(Plot &plot) { notify("shiftObjectsUp", plot, 0); plot.ShiftObjectsUp(); }
void shiftObjectsDown(Plot &plot) { notify("shiftObjectsDown", plot, 0); plot.ShiftObjectsDown(); }
void sendObjectsToFront(Plot &plot) { notify("sendObjectsToFront", plot, 0); plot.SendObjectsToFront(); }
void sendObjectsToBack(Plot &plot) { notify("sendObjectsToBack", plot, 0); plot.SendObjectsToBack(); }
void editSelectedObject(Plot &plot) { notify("editSelectedObject", plot, 0); plot.doEditSelectedObject(); }
void rulerGridDialog(Plot &plot) { notify("rulerGridDialog", plot, 0); plot.RulerGridDialog(); }
void plotViewDialog(Plot &plot) { notify("plotViewDialog", plot, 0); plot.ShowPlotViewDialog(); }
void textOptionsDialog(Plot &plot) { notify("textOptionsDialog", plot, 0); plot.callTextOptionsDialog(); }
void plotSizeDialog(Plot &plot) { notify("plotSizeDialog", plot, 0); plot.PlotSizeDialog(); }
void valueLabelFormatDialog(Plot &plot) { notify("valueLabelFormatDialog", plot, 0); plot.ValueLabelFormatDialog(); }
void equationLabelFormatDialog(Plot &plot) { notify("equationLabelFormatDialog", plot, 0); plot.EqnLabelFormatDialog(); }
void saveLayoutDialog(Plot &plot) { notify("saveLayoutDialog", plot, 0); plot.saveLayoutDialog(); }
void plotOptionsDialog(Plot &plot) { notify("plotOptionsDialog", plot, 0); plot.CallPlotOptionsDialog(); }
void variableSettingsDialog(Plot &plot, int value) { notify("variableSettingsDialog", plot, value); plot.CallVariableSettingsDialog(value); }
void errorBarDialog(Plot &plot) { notify("errorBarDialog", plot, 0); plot.CallErrorBarDialog(); }

namespace
{

// A plot-wide switch of the Plot menu: one undo step and a rebuild.
void switchSetting(Plot &plot, bool PlotSettings::*field, bool on, const char *title)
{
    // Choosing the value already set leaves no undo step and causes no rebuild, though the
    // observer has been told by then.
    if (plot.getPlotSettings().*field == on)
        return;
    PlotSettings after = plot.getPlotSettings();
    after.*field = on;
    auto *window = qobject_cast<PlotWindow *>(plot.getPlotWindow());
    // A true answer means the window has taken the change over as a step, so nothing more may be
    // done here. Without a window, or when it declines, the settings are written directly and the
    // rebuild is asked for here, with no undo.
    if (window && window->buildSettingsStep(plot.getPlotSettings(), after,
                                            QCoreApplication::translate("PlotWindow", title)))
        return;
    plot.getPlotSettings() = after;
    emit plot.rebuildThePlot();
}

} // namespace

void setAddValues(Plot &plot, bool on)
{
    // The switch reaches the observer as 1 or 0.
    notify("setAddValues", plot, on);
    switchSetting(plot, &PlotSettings::addValues, on, "Add Values");
}

void setOverlayMarkers(Plot &plot, bool on)
{
    notify("setOverlayMarkers", plot, on);
    switchSetting(plot, &PlotSettings::overlayMarkers, on, "Overlay Markers");
}

void showLayoutPlots(Plot &plot)
{
    notify("showLayoutPlots", plot, 0);
    plot.doShowLayoutPlots();
}

} // namespace PlotWindowRouting
