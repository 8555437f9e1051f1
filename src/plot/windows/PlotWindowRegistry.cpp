// The application's plot windows: their creation within the plot limit, with
// the offer to dispose of the oldest plot, the redraws that reach every open
// one, the layout page that shows them, and the list of them for the script
// window's choices.
#include "shell/MPApplication.h"

#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

int MPApplication::getDisposePlot(int excludeId) const
{
    const int active = getActivePlotWindowId();
    const int script = getScriptPlotId();
    for (const QPointer<QWidget> &entry : plotWindowList) {
        const int id = getIdFromPlotWindow(entry);
        if (id != -1 && id != excludeId && id != script && id != active)
            return id;
    }
    return -1;
}

bool MPApplication::disposeOldestPlot(int excludeId)
{
    int dispose = getDisposePlot(excludeId);
    PlotWindow *plot = getPlotWindowFromId(dispose);
    if (plot && offerCloseAtPlotLimit) {
        switch (showSaveWindowMessage(MiscStrings::Misc901, plot->getWindowName(), plot)) {
        case 1:
            return false;
        case 2:
            break;
        default:
            // A save that failed or was cancelled keeps the plot: doSave
            // answers true when nothing was saved.
            if (plot->doSave() || plot->isWindowChanged())
                plot = nullptr;
            break;
        }
    }
    // Its changes were saved or discarded above, or the user chose to lose them.
    if (plot)
        plot->closeWindow(MP::DiscardChanges);
    return true;
}

PlotWindow *MPApplication::createNewPlotWin(const PlotSettings &settings, const GeneralFitTable &fits, int plotType,
                                            bool show, bool reportErrors)
{
    if (!PlotWindow::allowAnotherPlotWindow(0)) {
        if (!disposeOldestPlot(-1))
            return nullptr;
        if (!PlotWindow::allowAnotherPlotWindow(0)) {
            if (reportErrors)
                showErrorMessage(ErrorStrings::Err3);
            return nullptr;
        }
    }
    auto *window = new PlotWindow(settings, fits, plotType, nullptr);
    addNewWindow(window, show);
    return window;
}

PlotWindow *MPApplication::clonePlotWindow(const PlotWindow *source, bool show, bool reportErrors)
{
    if (!PlotWindow::allowAnotherPlotWindow(0)) {
        // The same offer as for a new plot: a copy never disposes of a plot's
        // changes without asking. The source itself is never disposed of.
        if (source && !disposeOldestPlot(source->getWindowId()))
            return nullptr;
        if (!source || !PlotWindow::allowAnotherPlotWindow(0)) {
            if (reportErrors)
                showErrorMessage(ErrorStrings::Err3);
            return nullptr;
        }
    }
    if (!source)
        return nullptr;
    auto *window = new PlotWindow(*source, nullptr);
    addNewWindow(window, show);
    return window;
}

void MPApplication::updatePlotWindow(QPointer<QWidget> window)
{
    updatePlotWindow(qobject_cast<PlotWindow *>(window.data()));
}

void MPApplication::updatePlotWindow(PlotWindow *window)
{
    if (window)
        window->update();
}

void MPApplication::updateAllPlotWindows()
{
    const QVector<QPointer<QWidget>> windows = plotWindowOrderList;
    for (const QPointer<QWidget> &entry : windows)
        updatePlotWindow(entry);
}

void MPApplication::hidePlotWindow(PlotWindow *window)
{
    if (!window)
        return;
    window->hideTheWindow();
    moveWindowToBack(QPointer<QWidget>(window->getBaseWindowWidget()));
}

void MPApplication::checkLayoutPageForUpdate(int plotId)
{
    LayoutWindow *layout = getLayoutWindow();
    if (!layout || !layout->isVisible())
        return;
    if (plotId == -1)
        layout->getPlot()->update();
    else
        layout->getPlot()->checkLayoutForMatch(plotId, true);
    layoutNeedsUpdate = false;
}

bool MPApplication::checkLayoutPageForPlotIdMatch(int plotId) const
{
    LayoutWindow *layout = getLayoutWindow();
    return layout && layout->getPlot()->checkLayoutForMatch(plotId, false);
}

void MPApplication::receiveUpdateLayout()
{
    if (LayoutWindow *layout = getLayoutWindow())
        layout->getPageWidget()->update();
    layoutNeedsUpdate = false;
}

QVector<NameIdPair> MPApplication::buildScriptPlotList() const
{
    QVector<NameIdPair> list;
    for (int i = plotWindowList.size() - 1; i >= 0; --i) {
        const auto *plot = qobject_cast<PlotWindow *>(plotWindowList.at(i).data());
        if (!plot || plot->getWindowType() != PlotWindowType)
            continue;
        if (!plot->plotsDataVariables())
            continue;
        list.append(NameIdPair(plot->getWindowName(), plot->getWindowId()));
    }
    return list;
}

LayoutWindow *MPApplication::createNewLayoutWin(bool show)
{
    if (LayoutWindow *layout = getLayoutWindow()) {
        if (!layout->checkForSaving())
            return nullptr;
        if (!layout->getFilePath().isEmpty())
            recentLayouts.addToList(NamePathPair(layout->getFilePath()));
        layout->resetToDefaults();
        if (show)
            layout->showTheWindow();
        return layout;
    }
    auto *layout = new LayoutWindow(nullptr);
    addNewWindow(layout, show);
    return layout;
}
