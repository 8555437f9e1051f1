/*
 * Takes a plot type to a built plot window, and manages the data copies that let a plot outlive
 * changes to its data. The build paths archive the live plot first, then create or reuse a window,
 * give it its selection, make it active, call buildPlot and leave the outcome to finishPlotBuild.
 * A selection refers to data windows by id, so archiving swaps those ids for the ids of hidden
 * copies, and extraction later turns the same copies into ordinary windows.
 */
#include "plot/windows/GalleryPlot.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"

#include <QVector>

#include <algorithm>
#include <utility>

bool archivePlot(PlotWindow *window)
{
    if (!window)
        return true;
    MPApplication *app = MPApplication::instance();
    window->setActivePlot(false);
    window->markGenFitTablePrivate();
    bool failed = false;
    if (!window->hasArchivedData()) {
        PlotSelection &selection = window->getPlotSelection();
        // Groups that share a data window share its copy.
        QVector<int> sources;
        // Runs parallel to sources: copies[i] is the copy of sources[i]. With groups on windows 5,
        // 7 and 5, the first two passes clone, and the third finds 5 at index 0 and takes over
        // that copy.
        QVector<int> copies;
        const int groups = std::clamp(int(selection.m_numGroups), 0, int(PlotSelection::MaxGroups));
        for (int g = 0; g < groups; ++g) {
            const int id = selection.m_dataWindowId[g];
            DataWindow *source = GetDataWindowFromId(id);
            if (!source) {
                failed = true;
                break;
            }
            const int known = sources.indexOf(id);
            int copyId = known >= 0 ? copies.at(known) : -1;
            if (known < 0) {
                DataWindow *copy = app->cloneDataWindow(source, false, true);
                if (!copy) {
                    failed = true;
                    break;
                }
                copy->setIsArchived(true);
                copyId = copy->getWindowId();
                sources.append(id);
                copies.append(copyId);
                window->addWinToArchiveList(copyId);
            }
            // Both id fields move to the copy together. The column numbers of the group stay as
            // they are and are now read against the copy.
            selection.m_dataWindowId[g] = copyId;
            selection.m_winRef[g] = copyId;
        }
    }
    // Reached after a failed copy too, so the return value does not tell whether the window was
    // hidden.
    if (app->getHidePlotOnArchive())
        app->hidePlotWindow(window);
    return failed;
}

namespace
{

// The live plot keeps copies of its data before another plot takes its place.
void archiveActivePlot(int exceptId)
{
    // An exceptId of -1 spares no plot, because an active id of -1 is ruled out already.
    const int active = GetActivePlotWindowId();
    if (active != -1 && active != exceptId)
        archivePlot(GetPlotWindowFromId(active));
}

// The data windows a new plot may use: the front data window, then the
// others towards the back. Archived copies are never offered.
QVector<int> liveDataWindowIds(MPApplication *app)
{
    QVector<int> ids;
    auto *front = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, false));
    if (!front || front->isArchived())
        return ids;
    // An edit still open in the front window is finished first, before the dialog and the build
    // use its data.
    front->finishEditInProgress();
    // The walk ends at -1 or at the first id met twice, so a window order that leads back to the
    // front one cannot loop for ever.
    for (int id = front->getWindowId(); id != -1 && !ids.contains(id); id = app->getNextDataWindowId(id, true))
        ids.append(id);
    return ids;
}

} // namespace

// Shows a built window or discards a new one whose build failed.
void finishPlotBuild(PlotWindow *window, bool failed, bool replot)
{
    MPApplication *app = MPApplication::instance();
    if (!failed) {
        // A new plot's window frame is its type's default.
        if (!replot)
            window->resetWindowSize(false);
        window->showTheWindow();
        if (replot)
            emit window->getPlot()->changeCurrentTool(0);
    }
    window->doUpdatePlotMenuCmdKeys();
    window->adjustMenuState();
    // A replot stops here whether or not its build worked: the window existed before the command,
    // so a failure does not close it.
    if (replot)
        return;
    if (failed) {
        // The failed window is closed before the search, so that the search for the next front
        // window does not meet it.
        window->closeWindow(MP::DiscardChanges);
        if (WindowBase *next = FindNthFrontWindowOfType(0, AnyWindowType, true, true))
            app->setActiveWindow(next);
        return;
    }
    app->checkLayoutPageForUpdate(-1);
}

// The dialog works on local copies of selection and settings. Its result then leads to one of
// three builds: code 1 with a window replots that window, otherwise a non-template call creates a
// new plot, and a template call clones the template's window.
bool getVariableSelection(int plotType, int &plotWindowId, bool newPlotAllowed, bool replotAllowed, bool isTemplate,
                          bool hasArchivedData)
{
    MPApplication *app = MPApplication::instance();
    PlotWindow *window = plotWindowId == -1 ? nullptr : GetPlotWindowFromId(plotWindowId);
    PlotSettings settings = GetMasterPlotSettings();
    PlotSelection selection;
    QVector<int> ids;
    bool mayPlot = newPlotAllowed;
    bool mayReplot = replotAllowed;
    if (window && hasArchivedData && window->hasArchivedData() && !isTemplate) {
        // An archived plot shows only its own copies, and only replots.
        ids = window->getArchiveDataList();
        // With new plots ruled out for archived data, leave to make a new plot counts as leave to
        // replot.
        mayReplot = newPlotAllowed || replotAllowed;
        mayPlot = false;
    } else {
        ids = liveDataWindowIds(app);
        if (!window)
            mayReplot = false;
    }
    if (window) {
        // A template lends its settings but not its columns, so the dialog then starts from an
        // empty selection.
        if (!isTemplate)
            selection = window->getPlotSelection();
        settings = window->getPlotSettings();
    }
    if (ids.isEmpty()) {
        MPBeep();
        return true;
    }
    int resultCode = 0;
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::PlotSelection;
    request.plotType = plotType;
    request.windowIds = &ids;
    request.selection = &selection;
    request.settings = &settings;
    request.plotAllowed = mayPlot;
    request.replotAllowed = mayReplot;
    request.templateInUse = isTemplate;
    request.scriptMode = false;
    if (!PlotOptionDialogs::run(request))
        return true;
    resultCode = request.code;
    // Cancel and refused text columns both return before any archiving, so the live plot stays
    // live.
    if (selection.checkForTextData(plotType))
        return true;
    const int activeId = GetActivePlotWindowId();
    selection.updateSelectionInfo();

    if (resultCode == 1 && window) {
        // The plot being replotted is not archived even when it is the live one; archiving would
        // point its selection at copies.
        if (activeId != -1 && activeId != plotWindowId)
            archivePlot(GetPlotWindowFromId(activeId));
        Plot *plot = window->getPlot();
        int mode = 3;
        // The old type must be compared before setPlotType below overwrites it. Only a change of
        // type clears the automatic settings and builds with mode 4 instead of 3.
        if (plot->getPlotSettings().plotType != plotType) {
            plot->getPlotSettings().clearAutoSettings();
            mode = 4;
        }
        plot->setActivePlot(true);
        app->clearFit(true);
        plot->clearAllErrorBars();
        plot->getPlotSelection() = selection;
        plot->getPlotSettings().setPlotType(plotType);
        const bool failed = plot->buildPlot(mode, false, false, false, 0);
        finishPlotBuild(window, failed, true);
        return false;
    }
    if (!isTemplate) {
        // Unlike a replot, this spares no window: if plotWindowId is the live plot, it is archived
        // as well, since the new plot takes its place.
        if (activeId != -1)
            archivePlot(GetPlotWindowFromId(activeId));
        PlotWindow *created =
            app->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), plotType, false, true);
        if (!created)
            return false;
        Plot *plot = created->getPlot();
        plot->getPlotSelection() = selection;
        plot->getPlotSettings().clearAutoSettings();
        plot->setActivePlot(true);
        app->clearFit(true);
        plot->clearAllErrorBars();
        const bool failed = plot->buildPlot(1, false, false, false, 0);
        finishPlotBuild(created, failed, false);
        return false;
    }
    if (activeId != -1)
        archivePlot(GetPlotWindowFromId(activeId));
    if (!window)
        return false;
    PlotWindow *copy = app->clonePlotWindow(window, false, true);
    if (!copy)
        return false;
    // The order matters: duplicateCurveFitTemplates finds its target columns through the copy's
    // selection, and the fits must be in the data columns before buildPlot runs.
    copy->getPlotSelection() = selection;
    app->clearFit(false);
    duplicateCurveFitTemplates(window, copy);
    copy->setActivePlot(true);
    const bool failed = copy->getPlot()->buildPlot(3, true, true, true, 0);
    finishPlotBuild(copy, failed, false);
    return false;
}

namespace
{

// A position in a selection, not a data column number: the column itself is
// m_columns[group][slot].
struct PlottedColumn {
    int group;
    int slot;
};

// The plotted variables of a selection: X columns and bubble sizes left out.
QVector<PlottedColumn> plottedColumns(const PlotSelection &sel, int type)
{
    QVector<PlottedColumn> out;
    // Slot 0 holds X for types that have one. Two groups of three columns then give (0,1), (0,2),
    // (1,1), (1,2).
    const int first = Plot::hasXVariable(type) ? 1 : 0;
    for (int g = 0; g < sel.groupCount(); ++g)
        for (int c = first; c < sel.columnCount(g); ++c)
            if (!(type == PlotTypes::Bubble && sel.isY2(g, c)))
                out.append({g, c});
    return out;
}

} // namespace

bool duplicateCurveFitTemplates(const PlotWindow *templateWindow, PlotWindow *targetWindow)
{
    if (!templateWindow || !targetWindow)
        return true;
    const PlotSelection &from = templateWindow->getPlotSelection();
    const PlotSelection &to = targetWindow->getPlotSelection();
    if (from.groupCount() == 0)
        return false;
    const QVector<PlottedColumn> sources = plottedColumns(from, templateWindow->getPlotType());
    const QVector<PlottedColumn> targets = plottedColumns(to, targetWindow->getPlotType());
    bool result = false;
    for (int k = 0; k < sources.size(); ++k) {
        const PlottedColumn &source = sources.at(k);
        DataWindow *sourceWindow = GetDataWindowFromId(from.m_dataWindowId[source.group]);
        // A missing template window ends the whole copy, with the fits copied so far kept; a
        // missing target window below only skips its own variable.
        if (!sourceWindow)
            return true;
        // A column number beyond the window falls back to its last column: 5 in a window of three
        // columns becomes 2.
        const int sourceColumn =
            std::clamp(int(from.m_columns[source.group][source.slot]), 0, sourceWindow->getColumnCount() - 1);
        // A variable without a fit leaves the target's list alone, so fits already there survive.
        // Template variables beyond the target's count are passed over.
        if (!sourceWindow->columnHasCurveFit(sourceColumn) || k >= targets.size())
            continue;
        const PlottedColumn &target = targets.at(k);
        DataWindow *targetData = GetDataWindowFromId(to.m_dataWindowId[target.group]);
        if (!targetData) {
            result = true;
            continue;
        }
        const int targetColumn =
            std::clamp(int(to.m_columns[target.group][target.slot]), 0, targetData->getColumnCount() - 1);
        QVector<RegInfo> &fits = targetData->getCurveFitList(targetColumn);
        const QVector<RegInfo> &template_ = sourceWindow->getCurveFitList(sourceColumn);
        // Both plots may use the same data column, and the two references then name one list.
        // Otherwise the target's list is replaced, not added to.
        if (&fits != &template_)
            fits = template_;
    }
    return result;
}

bool buildTextPlot()
{
    MPApplication *app = MPApplication::instance();
    archiveActivePlot(-1);
    PlotWindow *window = app->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(),
                                              PlotTypes::Text, false, true);
    if (!window)
        return true;
    Plot *plot = window->getPlot();
    // No data window feeds this plot, so its selection is only initialised and no dialog is
    // needed.
    plot->getPlotSelection().init();
    plot->setActivePlot(true);
    const bool failed = plot->buildPlot(1, false, false, false, 0);
    finishPlotBuild(window, failed, false);
    return failed;
}

// ---- Archived data of a plot

bool Plot::extractPlotDataWindows()
{
    if (!hasArchivedData())
        return true;
    auto *own = qobject_cast<PlotWindow *>(getPlotWindow());
    const int active = GetActivePlotWindowId();
    // The live plot is archived before this one becomes active, unless it is this one.
    if (active != -1 && (!own || active != own->getWindowId()))
        archivePlot(GetPlotWindowFromId(active));
    m_activePlot = true;
    // The member list is emptied before the loop starts, so code called from the loop already sees
    // a plot without copies.
    for (const int id : std::exchange(m_archiveDataList, {})) {
        if (DataWindow *window = GetDataWindowFromId(id)) {
            // The plot's selection still names these windows, so from here on it is linked to
            // visible data that other plots may use too.
            window->setIsArchived(false);
            window->setWindowChanged(true);
            window->showTheWindow();
        }
    }
    m_hasArchivedData = false;
    return true;
}

void Plot::doExtractDataClicked()
{
    // Extraction applies only to a plot with its own copies; otherwise the data windows it is
    // linked to are just brought into view.
    if (hasArchivedData()) {
        extractPlotDataWindows();
        return;
    }
    if (m_plotSelection.groupCount() == 0) {
        MPBeep();
        return;
    }
    for (int g = 0; g < m_plotSelection.groupCount(); ++g)
        if (DataWindow *window = GetDataWindowFromId(m_plotSelection.m_dataWindowId[g]))
            window->showTheWindow();
}
