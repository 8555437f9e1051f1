/*
 * Free functions that run a menu command on a given plot window. Most pass through onPlot, which
 * drops the command when there is no window and otherwise hands the window's plot to a
 * PlotWindowRouting function or a lambda. The color and arrow head commands instead edit a copy in
 * a dialog and write it back only after OK. The curve-fit commands announce themselves through
 * notify and then call a hook if one is set.
 */
#include "plot/windows/PlotWindowMenuCommands.h"

#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/PlotFitHooks.h"
#include "plot/settings/ArrowHead.h"
#include "plot/windows/EditColorsStep.h"
#include "plot/windows/PlotWindow.h"
#include "plot/windows/PlotWindowRouting.h"

namespace
{

// The command's work on the window's plot, when there is a window.
template <typename Work>
void onPlot(PlotWindow *window, Work work)
{
    // A null window makes the command do nothing; any other window must already have its plot,
    // since the pointer is dereferenced here.
    if (window)
        work(*window->getPlot());
}

} // namespace

void doPWToggleTools(PlotWindow *window)
{
    if (window)
        window->togglePlotTools();
}

void doPWGroupSelection(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::groupSelection);
}

void doPWUngroupSelection(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::ungroupSelection);
}

void doPWAlignObjects(PlotWindow *window, int kind)
{
    // The lambda is needed because onPlot calls its work with the plot alone; kind travels in the
    // capture.
    onPlot(window, [kind](Plot &plot) { PlotWindowRouting::alignSelection(plot, kind); });
}

void doPWShiftObjectUp(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::shiftObjectsUp);
}

void doPWShiftObjectDown(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::shiftObjectsDown);
}

void doPWSendToFront(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::sendObjectsToFront);
}

void doPWSendToBack(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::sendObjectsToBack);
}

void doPWEditObject(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::editSelectedObject);
}

void doPWEditColors(PlotWindow *window)
{
    if (!window)
        return;
    Plot &plot = *window->getPlot();
    // A copy, so a cancelled dialog leaves the plot's own table as it was.
    QVector<QColor> colors = plot.getColorTable();
    // Without the plot the dialog only edits the list; the one undo step
    // below also covers the application's defaults and the style flag.
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::EditColorPalette;
    request.colors = &colors;
    request.parent = window;
    if (!PlotOptionDialogs::run(request))
        return;
    auto *step = new EditColorsStep(plot, colors);
    // An unchanged palette must not leave an empty entry in the undo history. The step is still
    // owned here because nothing has taken it, hence the delete.
    if (!step->changesAnything()) {
        delete step;
        return;
    }
    window->pushCanvasStep(step);
    plot.markPlotChanged(true);
}

void doPWEditArrowHeads(PlotWindow *window)
{
    if (!window)
        return;
    Plot &plot = *window->getPlot();
    // The dialog edits this copy through the request's pointer, so it must stay alive until run
    // returns.
    QVector<ArrowHead> heads = plot.getPlotSettings().arrowHeads;
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::EditArrowHeads;
    request.arrowHeads = &heads;
    request.arrowIndex = plot.getLineToolArrowStyle();
    request.plot = &plot;
    request.parent = window;
    if (!PlotOptionDialogs::run(request))
        return;
    // Only the assignment depends on a difference: after OK the plot is marked changed, the master
    // settings are updated and the page is repainted even when the heads are equal. The assignment
    // comes first so that those calls find the new heads in the settings.
    if (!(heads == plot.getPlotSettings().arrowHeads))
        plot.getPlotSettings().arrowHeads = heads;
    plot.markPlotChanged(true);
    plot.updateMasterPlotSettings();
    plot.update();
}

void doPWShowRulersAndGrids(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::rulerGridDialog);
}

void doSetPlotView(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::plotViewDialog);
}

void doPWTextOptions(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::textOptionsDialog);
}

void doShowPlotSize(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::plotSizeDialog);
}

void doPWValueLabelFormat(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::valueLabelFormatDialog);
}

void doPWEquationLabelFormat(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::equationLabelFormatDialog);
}

void doSaveLayout(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::saveLayoutDialog);
}

void doPWPlotOptions(PlotWindow *window)
{
    onPlot(window, PlotWindowRouting::plotOptionsDialog);
}

void doPWAxisOptions(PlotWindow *window)
{
    onPlot(window, [](Plot &plot) {
        // The notice goes out before the dialog opens, with the same 0 that the dialog call
        // receives.
        PlotWindowRouting::notify("axisOptionsDialog", plot, 0);
        plot.CallAxisOptionsDialog(0);
    });
}

void doPWVarSettings(PlotWindow *window)
{
    onPlot(window, [](Plot &plot) { PlotWindowRouting::variableSettingsDialog(plot, 0); });
}

void doPWSelectCurveFit(PlotWindow *window, int kind)
{
    onPlot(window, [kind](Plot &plot) {
        // The notice is sent whether or not a hook is set. With kind 3, notify gets 3 and then
        // select, if set, is called with the plot and 3.
        PlotWindowRouting::notify("selectCurveFit", plot, kind);
        if (const auto &select = plotFitHooks().selectCurveFit)
            select(plot, kind);
    });
}

void doEditGeneralFitLibrary(PlotWindow *window)
{
    onPlot(window, [](Plot &plot) {
        PlotWindowRouting::notify("editGeneralFitLibrary", plot, 0);
        // An unset hook is skipped, so the command then ends after its notice. This one has no
        // kind to report and sends 0.
        if (const auto &edit = plotFitHooks().editGeneralFitLibrary)
            edit(plot);
    });
}

void doEditFitOptions(PlotWindow *window)
{
    onPlot(window, [](Plot &plot) {
        PlotWindowRouting::notify("editFitOptions", plot, 0);
        if (const auto &edit = plotFitHooks().editFitOptions)
            edit(plot);
    });
}

void doExportFitTable(PlotWindow *window)
{
    onPlot(window, [](Plot &plot) {
        PlotWindowRouting::notify("exportFitTable", plot, 0);
        // The hook is looked up at each call, so one set later takes effect without any change to
        // the menu command.
        if (const auto &exportTable = plotFitHooks().exportFitTable)
            exportTable(plot);
    });
}
