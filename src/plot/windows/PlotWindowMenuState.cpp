/*
 * Brings the application's menus into line with the front plot or layout window, and replots a
 * plot on request or when its data changed. adjustMenuState takes the plot or the layout route;
 * both start with a shared step that gives up unless this window is in front, since the menu
 * actions belong to the application and not to one window. The plot route then goes through the
 * curve fits, first which may be chosen, then which are ticked. Manual and automatic updates both
 * end in replotAfterReading, which updates the selection before the rebuild.
 */
#include "plot/windows/PlotWindow.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "data/window/DataWindow.h"

#include <QAction>

#include <algorithm>

namespace
{

using Ids = MenuActionIds::IdList;

void enable(Ids id, bool on)
{
    if (QAction *action = MPApplication::instance()->getMenuItemAction(id))
        action->setEnabled(on);
}

void check(Ids id, bool on)
{
    if (QAction *action = MPApplication::instance()->getMenuItemAction(id)) {
        // Without this, setChecked would emit toggled, and whatever listens to it would take the
        // tick for the user's choice.
        const QSignalBlocker quiet(action);
        action->setChecked(on);
    }
}

// The menu action of a built-in fit kind; kind 7 and kinds past 9 have none.
Ids fitAction(int kind)
{
    switch (kind) {
    case 0: return MenuActionIds::FitLinear;
    case 1: return MenuActionIds::FitPolynomial;
    case 2: return MenuActionIds::FitExponential;
    case 3: return MenuActionIds::FitLogarithmic;
    case 4: return MenuActionIds::FitPower;
    case 5: return MenuActionIds::FitWeighted;
    case 6: return MenuActionIds::FitSpline;
    case 8: return MenuActionIds::FitSmooth;
    case 9: return MenuActionIds::FitInterpolate;
    default: return MenuActionIds::IdList(-1);
    }
}

const Ids allFits[] = {MenuActionIds::FitLinear,   MenuActionIds::FitPolynomial, MenuActionIds::FitExponential,
                       MenuActionIds::FitLogarithmic, MenuActionIds::FitPower,   MenuActionIds::FitWeighted,
                       MenuActionIds::FitSpline,   MenuActionIds::FitSmooth,     MenuActionIds::FitInterpolate};

} // namespace

void PlotWindow::adjustMenuState()
{
    if (layoutWindow)
        adjustLayoutMenuState();
    else
        adjustPlotMenuState();
}

namespace
{

// The steps the plot and the layout window share: the selection is checked
// and the editing commands follow it.
bool adjustSharedMenuState(PlotWindow &window, Plot &plot)
{
    MPApplication *app = MPApplication::instance();
    // On false the callers must leave the menus alone, or a plot in the background would overwrite
    // the front window's state.
    if (!app || FindFrontWindowOfType(AnyWindowType, true, true) != &window)
        return false;
    plot.getPlotSelection().verifyPlotSelection(false);
    const bool two = plot.isSelectionAvailable(2);
    const bool one = plot.isSelectionAvailable(1);
    if (QAction *tools = app->getMenuItemAction(MenuActionIds::HidePlotTools))
        tools->setText(GetMenuString(window.areToolsShown() ? MenuStrings::Menu127 : MenuStrings::Menu128));
    for (Ids id : {MenuActionIds::AlignLeft, MenuActionIds::AlignTop, MenuActionIds::AlignHCenter,
                   MenuActionIds::AlignVCenter, MenuActionIds::AlignBottom, MenuActionIds::AlignRight,
                   MenuActionIds::Group})
        enable(id, two);
    for (Ids id : {MenuActionIds::Cut, MenuActionIds::Clear, MenuActionIds::Duplicate, MenuActionIds::ShiftUp,
                   MenuActionIds::BringToFront, MenuActionIds::ShiftDown, MenuActionIds::SendToBack,
                   MenuActionIds::UnGroup, MenuActionIds::EditObject})
        enable(id, one);
    enable(MenuActionIds::ClearData, false);
    return true;
}

} // namespace

void PlotWindow::adjustPlotMenuState()
{
    if (!adjustSharedMenuState(*this, *plot))
        return;
    enable(MenuActionIds::GalleryTemplate,
           FindFrontWindowOfType(DataWindowType, false, true) != nullptr && plotsDataVariables());
    enable(MenuActionIds::ErrorBars, plot->isErrorBarEnabled());
    check(MenuActionIds::ErrorBars, plot->isErrorBarChecked());
    enable(MenuActionIds::AddValues, plot->isAddValuesEnabled());
    check(MenuActionIds::AddValues, getPlotSettings().addValues);
    enable(MenuActionIds::OverlayMarkers, plot->isOverlayMarkersEnabled());
    check(MenuActionIds::OverlayMarkers, getPlotSettings().overlayMarkers);
    enable(MenuActionIds::ExtractData, hasArchivedData());
    enable(MenuActionIds::UpdatePlot, plot->isUpdatePlotEnabled());
    // The legend and the title are kept as hide flags.
    check(MenuActionIds::DisplayLegend, !getPlotSettings().displayLegend);
    check(MenuActionIds::DisplayTitle, !getPlotSettings().displayTitle);
    check(MenuActionIds::DisplayEquation, getPlotSettings().displayFitEquation);
    updateToolEnableStates();
    setCurveFitMenuEnableState();
    // The tick pass does two jobs: it sets each fit's mark, and its result says whether an
    // exportable fit was found.
    enable(MenuActionIds::ExportCurveFits, setCurveFitMenuCheckState());
}

void PlotWindow::adjustLayoutMenuState()
{
    if (!adjustSharedMenuState(*this, *plot))
        return;
    // These are the identify, data selection and zoom tools. They are turned off here outright,
    // while updateToolEnableStates asks the canvas about each.
    for (int tool : {6, 8, 9})
        emit plot->setPlotToolEnableState(tool, false);
}

void PlotWindow::setCurveFitMenuEnableState()
{
    MPApplication *app = MPApplication::instance();
    const int type = getPlotType();
    const bool data = getPlotSelection().groupCount() > 0;
    const bool all = data && (type == 1 || type == 2 || type == 7 || type == 10 || type == 14 ||
                              (type >= 17 && type <= 23));
    const bool probability = data && (type == 5 || type == 13);
    // The loop sets all nine fits either way, so the exception for types 5 and 13 must come after
    // it. With data of type 5, all is false: the loop turns the nine off, and only linear and
    // exponential come back on.
    for (Ids id : allFits)
        enable(id, all);
    if (probability) {
        enable(MenuActionIds::FitLinear, true);
        enable(MenuActionIds::FitExponential, true);
    }
    app->setGeneralFitMenuEnableState(all);
    enable(MenuActionIds::GeneralFitMenu, true);
}

bool PlotWindow::setCurveFitMenuCheckState()
{
    bool exportable = false;
    // Kinds 0 to 9 are built in and 10 to 39 are the general fit ids 0 to 29. The call stands left
    // of || so that it runs for each kind; the other way round, the first exportable fit would
    // keep later ticks from being updated.
    for (int kind = 0; kind < 40; ++kind)
        exportable = setSpecificCurveFitMenuCheckState(kind) || exportable;
    return exportable;
}

bool PlotWindow::setSpecificCurveFitMenuCheckState(int kind)
{
    const PlotSelection &sel = getPlotSelection();
    const int type = getPlotType();
    // Column 0 of a group is the x variable where the plot type has one, and is not searched.
    const int first = Plot::hasXVariable(type) ? 1 : 0;
    int walked = 0;
    for (int g = 0; g < sel.groupCount() && walked < 99; ++g) {
        const DataWindow *data = GetDataWindowFromId(sel.m_dataWindowId[g]);
        for (int v = first; v < sel.columnCount(g) && walked < 99; ++v) {
            // A bubble plot's size columns carry no fits of their own.
            if (type == 29 && (sel.m_roleFlags[g][v] & 1))
                continue;
            // Counted before the data window is tested, so columns whose window is not found also
            // use up the limit of 99; skipped size columns do not.
            ++walked;
            if (!data || data->getColumnCount() <= 0)
                continue;
            // A stored index past the table is pulled back to its last column: 12 in a table of 5
            // columns is looked up as 4.
            const int column = std::clamp(int(sel.m_columns[g][v]), 0, data->getColumnCount() - 1);
            if (data->columnHasCurveFitOfType(column, kind))
                return doCurveFitCheck(kind, true);
        }
    }
    return doCurveFitCheck(kind, false);
}

// Sets one kind's tick and answers whether it counts for the export. General fits are found by id,
// not by position: kind 13 is id 3, and if that id sits at index 1 of the table, menu item 1 is
// set. An id that the table lacks changes nothing and answers false.
bool PlotWindow::doCurveFitCheck(int kind, bool checked)
{
    if (kind >= 10) {
        const int id = kind - 10;
        for (int i = 0; i < generalFits.getFitCount(); ++i) {
            if (generalFits.getFitIdFromIndex(i) == id) {
                MPApplication::instance()->setGeneralFitItemChecked(i, checked);
                return checked;
            }
        }
        return false;
    }
    const Ids id = fitAction(kind);
    if (id != MenuActionIds::IdList(-1))
        check(id, checked);
    // Only the fits with a table of parameters count for the export.
    return kind <= 4 && checked;
}

void PlotWindow::doUpdatePlotNow()
{
    if (getPlotSelection().groupCount() == 0)
        return;
    // Shift or Alt asks for updateSelectionInfo instead of the plain update of the end row.
    const Modifiers keys = queryModifiers();
    replotAfterReading(keys.shift || keys.alt);
}

// Setting now skips the test for automatic linking and a pending refresh, but the plot must still
// have a selection, and one that uses the given window. A windowId of -1 accepts any window.
void PlotWindow::auto_refresh(int windowId, bool now, bool updateSelection)
{
    MPApplication *app = MPApplication::instance();
    if (!now && !(app && app->getAutoLink() && app->getPlotNeedsRefresh()))
        return;
    if (getPlotSelection().groupCount() == 0)
        return;
    if (windowId != -1 && !getPlotSelection().matchDataWindowID(windowId))
        return;
    replotAfterReading(updateSelection);
}

void PlotWindow::replotAfterReading(bool updateSelection)
{
    PlotSelection &sel = getPlotSelection();
    if (updateSelection)
        sel.updateSelectionInfo();
    else
        sel.updateSelectionEndRow();
    PlotSettings &settings = plot->getPlotSettings();
    // A histogram binned by size keeps the size it was given.
    if (settings.plotType == 3 && settings.generalOptions.histogramOptions.isSableStyle())
        settings.generalOptions.histogramOptions.setBit(HistogramOptions::SizeChosen);
    emit plot->rebuildThePlot(settings.plotType == 6 ? 3 : 0, true, false, false, 0);
}

void PlotWindow::doSetDisplayLegend(bool on)
{
    buildSetDisplayLegend(on);
}

void PlotWindow::doSetDisplayTitle(bool on)
{
    buildSetDisplayTitle(on);
}

void PlotWindow::doSetDisplayEqn(bool on)
{
    buildSetDisplayFitEqn(on);
}
