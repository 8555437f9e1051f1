/*
 * Turns a change of plot settings into one undoable macro and feeds the canvas's readout signals
 * to the window's ident and size readouts. Pan and zoom share the general settings step. It holds
 * the canvas by reference or pointer in each part of the macro, so the canvas must outlive the
 * steps on the stack.
 */
#include "plot/windows/PlotWindow.h"

#include "plot/windows/PlotWindowCommands.h"
#include "widgets/tools/Readouts.h"

#include <QCoreApplication>

bool PlotWindow::buildSetZoomSettings(const PlotSettings &before, const PlotSettings &after, bool pan)
{
    // The pan flag picks only the history title; both titles lead to the same three steps.
    return buildSettingsStep(before, after,
                             pan ? QCoreApplication::translate("PlotWindow", "Pan")
                                 : QCoreApplication::translate("PlotWindow", "Zoom"));
}

bool PlotWindow::buildSettingsStep(const PlotSettings &before, const PlotSettings &after, const QString &title)
{
    Plot *canvas = getPlot();
    // False means that no step was pushed and the after settings were not written here.
    if (noUndo || !canvas)
        return false;
    // Undo runs backwards: the settings back, then one rebuild.
    auto *rebuildOnUndo = new PlotCommands::Action({}, [canvas] { emit canvas->rebuildThePlot(); });
    auto *settings = new PlotCommands::SetPlotSettings(*canvas, before, after);
    auto *rebuildOnRedo = new PlotCommands::Action([canvas] { emit canvas->rebuildThePlot(); }, {});
    stack->beginMacro(title);
    // The macro is opened on the stack itself, so the depth is raised by hand before endUndoMacro
    // closes it.
    ++macroDepth;
    // Redo runs in push order: nothing, settings to after, rebuild. With the two rebuild steps
    // swapped, each rebuild would run while the old settings still stood.
    push(rebuildOnUndo);
    push(settings);
    push(rebuildOnRedo);
    endUndoMacro();
    return true;
}

void PlotWindow::connectReadouts()
{
    // Calling this twice would connect each lambda twice, and each signal would then be handled
    // twice.
    Plot *canvas = getPlot();
    if (!canvas)
        return;
    // The readout is made by the first signal that gives it something to
    // show; before that it would only have stayed hidden.
    connect(canvas, &Plot::identRowsChanged, this, [this](const QVector<bool> &rows) {
        // All eight indexes are read below, so a shorter list is ignored whole.
        if (rows.size() >= 8)
            getIdentReadout()->setItemsVisible(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                               rows[7]);
    });
    connect(canvas, &Plot::identValuesChanged, this, [this](const QStringList &texts) {
        if (texts.size() >= 8)
            getIdentReadout()->setAllValues(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                                             texts[7], true);
    });
    connect(canvas, &Plot::identReadoutVisible, this, [this](bool visible) {
        // A request to hide is dropped while there is no readout.
        if (visible || identReadout)
            getIdentReadout()->receiveSetVisible(visible);
    });
    // The size readout follows a move or resize of the plot frame or page.
    connect(canvas, &Plot::sizeReadoutChanged, this,
            [this](const PlotSizes &sizes) { getSizeReadout()->receiveOffsetAxisFrame(sizes, true); });
    connect(canvas, &Plot::offsetReadoutChanged, this,
            [this](const QSizeF &offset) { getSizeReadout()->receiveOffset(offset, true); });
    connect(canvas, &Plot::sizeReadoutVisible, this, [this](bool visible) {
        if (visible || sizeReadout)
            getSizeReadout()->receiveSetVisible(visible);
    });
}
