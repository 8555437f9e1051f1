#include "shell/MPApplication.h"

#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plot/windows/PlotWindowMenuCommands.h"

#include <QAction>
#include <QApplication>

// ---- Plot and Curve Fit menus, on the plot window they concern

using namespace MenuActionIds;

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// The layout window when it is the front document, else the front plot window.
PlotWindow *plotOrLayoutWindow()
{
    WindowBase *front = app()->findFrontWindowOfType(AnyWindowType, true, true);
    if (front && front->getWindowType() == LayoutWindowType)
        return qobject_cast<PlotWindow *>(front);
    return qobject_cast<PlotWindow *>(app()->findFrontWindowOfType(PlotWindowType, true, false));
}

// The front plot window, whatever document is in front of it.
PlotWindow *plotWindow()
{
    return qobject_cast<PlotWindow *>(app()->findFrontWindowOfType(PlotWindowType, true, false));
}

// The plot window only when it is the front document.
PlotWindow *frontPlotWindow()
{
    WindowBase *front = app()->findFrontWindowOfType(AnyWindowType, true, true);
    return front && front->getWindowType() == PlotWindowType ? qobject_cast<PlotWindow *>(front) : nullptr;
}

// A checkable command whose state the window sets: the click's own toggle
// is taken back first, so that the menu shows what the plot holds.
void untoggle(MenuActionIds::IdList id)
{
    if (QAction *action = app()->getMenuItemAction(id)) {
        if (action->isCheckable()) {
            const QSignalBlocker quiet(action);
            action->setChecked(!action->isChecked());
        }
    }
}

// The master style's own dialog, modal and without a parent; OK marks the
// style file changed (the runner does that for a dialog without a plot).
void editMasterStyle(PlotOptionDialogs::Kind kind)
{
    PlotOptionDialogs::Request request;
    request.kind = kind;
    request.settings = &app()->getMasterPlotSettings();
    PlotOptionDialogs::run(request);
}

void selectFit(MenuActionIds::IdList id, int kind)
{
    untoggle(id);
    app()->Fit_CurveFitSelected(kind);
}

} // namespace

void MPApplication::Plot_PlotOptions()
{
    if (PlotWindow *window = frontPlotWindow())
        doPWPlotOptions(window);
    else
        editMasterStyle(PlotOptionDialogs::Kind::PlotOptions);
}

// A plot window in front edits its plot; any other window in front, the
// layout page included, leaves the plots alone and edits the master style.
void MPApplication::Plot_AxisOptions()
{
    if (PlotWindow *window = frontPlotWindow())
        doPWAxisOptions(window);
    else
        editMasterStyle(PlotOptionDialogs::Kind::AxisOptions);
}

void MPApplication::Plot_VariableSettings()
{
    if (PlotWindow *window = frontPlotWindow())
        doPWVarSettings(window);
    else
        editMasterStyle(PlotOptionDialogs::Kind::VariableSettings);
}

void MPApplication::Plot_UpdatePlot()
{
    const WindowBase *window = frontCommandWindow();
    if (!window)
        return;
    if (const auto *data = qobject_cast<const DataWindow *>(window)) {
        const Modifiers keys = PlotWindow::queryModifiers();
        callAutoRefresh(data->getWindowId(), true, keys.shift || keys.alt);
    } else if (PlotWindow *plot = frontPlotWindow()) {
        plot->doUpdatePlotNow();
    }
}

void MPApplication::callAutoRefresh(int dataWindowId, bool force, bool fullUpdate)
{
    // Only the front-most plot follows its data.
    if (PlotWindow *window = plotWindow())
        window->auto_refresh(dataWindowId, force, fullUpdate);
}

namespace
{

// A display switch on the front plot window; without one the click is
// taken back, as there is nothing to show or hide.
void displaySwitch(MenuActionIds::IdList id, bool checked, void (PlotWindow::*set)(bool))
{
    if (PlotWindow *window = frontPlotWindow())
        (window->*set)(checked);
    else
        untoggle(id);
}

} // namespace

void MPApplication::Plot_DisplayLegend(bool checked)
{
    displaySwitch(DisplayLegend, checked, &PlotWindow::doSetDisplayLegend);
}

void MPApplication::Plot_DisplayTitle(bool checked)
{
    displaySwitch(DisplayTitle, checked, &PlotWindow::doSetDisplayTitle);
}

void MPApplication::Plot_DisplayEqn(bool checked)
{
    displaySwitch(DisplayEquation, checked, &PlotWindow::doSetDisplayEqn);
}

void MPApplication::Plot_TextOptions() { doPWTextOptions(plotOrLayoutWindow()); }
void MPApplication::Plot_EditValueLabelFormat() { doPWValueLabelFormat(plotWindow()); }
void MPApplication::Plot_EditEqnLabelFormat() { doPWEquationLabelFormat(plotWindow()); }

void MPApplication::Plot_ErrorBar(bool)
{
    untoggle(ErrorBars);
    if (PlotWindow *window = frontPlotWindow())
        window->doSetErrorBars();
}

void MPApplication::Plot_AddValues(bool checked)
{
    if (PlotWindow *window = frontPlotWindow())
        window->doSetAddValues(checked);
    else
        untoggle(AddValues);
}

void MPApplication::Plot_OverlayMarkers(bool checked)
{
    if (PlotWindow *window = frontPlotWindow())
        window->doSetOverlayMarkers(checked);
    else
        untoggle(OverlayMarkers);
}

void MPApplication::Plot_ExtractData()
{
    if (PlotWindow *window = frontPlotWindow())
        window->doExtractData();
    else
        MPBeep();
}

void MPApplication::Plot_SavePlotLayout() { doSaveLayout(plotWindow()); }
void MPApplication::Plot_ShowPlotSizeDialog() { doShowPlotSize(plotWindow()); }
void MPApplication::Plot_ShowPlotViewDialog() { doSetPlotView(plotOrLayoutWindow()); }
void MPApplication::Plot_ShowRulerGridDialog() { doPWShowRulersAndGrids(plotOrLayoutWindow()); }
void MPApplication::Plot_ShowHidePlotTools() { doPWToggleTools(plotOrLayoutWindow()); }
void MPApplication::Plot_AlignLeft() { doPWAlignObjects(plotOrLayoutWindow(), 0); }
void MPApplication::Plot_AlignRight() { doPWAlignObjects(plotOrLayoutWindow(), 1); }
void MPApplication::Plot_AlignTop() { doPWAlignObjects(plotOrLayoutWindow(), 2); }
void MPApplication::Plot_AlignBottom() { doPWAlignObjects(plotOrLayoutWindow(), 3); }
void MPApplication::Plot_AlignVCenter() { doPWAlignObjects(plotOrLayoutWindow(), 4); }
void MPApplication::Plot_AlignHCenter() { doPWAlignObjects(plotOrLayoutWindow(), 5); }
void MPApplication::Plot_ShiftLevelUp() { doPWShiftObjectUp(plotOrLayoutWindow()); }
void MPApplication::Plot_ShiftToFront() { doPWSendToFront(plotOrLayoutWindow()); }
void MPApplication::Plot_ShiftLevelDown() { doPWShiftObjectDown(plotOrLayoutWindow()); }
void MPApplication::Plot_ShiftToBack() { doPWSendToBack(plotOrLayoutWindow()); }
void MPApplication::Plot_GroupSelection() { doPWGroupSelection(plotOrLayoutWindow()); }
void MPApplication::Plot_UnGroupSelection() { doPWUngroupSelection(plotOrLayoutWindow()); }
void MPApplication::Plot_EditSelectedObject() { doPWEditObject(plotOrLayoutWindow()); }
void MPApplication::Plot_EditColorPalette() { doPWEditColors(plotOrLayoutWindow()); }
void MPApplication::Plot_EditArrowHeads() { doPWEditArrowHeads(plotOrLayoutWindow()); }

void MPApplication::Fit_GeneralMenu(QAction *action)
{
    if (!action)
        return;
    const int choice = action->data().toInt();
    if (choice == -2) {
        Macros_ShowLibrary();
    } else if (choice == -1) {
        if (PlotWindow *window = plotWindow())
            doEditGeneralFitLibrary(window);
        else
            MPBeep();
    } else if (choice >= 0) {
        // The check follows the fits stored with the data, not the click.
        if (action->isCheckable()) {
            const QSignalBlocker quiet(action);
            action->setChecked(!action->isChecked());
        }
        Fit_CurveFitSelected(choice + 10);
    }
}

void MPApplication::Fit_CurveFitSelected(int fitKind)
{
    PlotWindow *window = plotWindow();
    if (!window) {
        // Without a plot the fit has nothing to work on.
        QApplication::beep();
        return;
    }
    doPWSelectCurveFit(window, fitKind);
    window->adjustMenuState();
}

void MPApplication::Fit_Linear() { selectFit(FitLinear, 0); }
void MPApplication::Fit_Polynomial() { selectFit(FitPolynomial, 1); }
void MPApplication::Fit_Exponential() { selectFit(FitExponential, 2); }
void MPApplication::Fit_Logarithmic() { selectFit(FitLogarithmic, 3); }
void MPApplication::Fit_Power() { selectFit(FitPower, 4); }
void MPApplication::Fit_Weighted() { selectFit(FitWeighted, 5); }
void MPApplication::Fit_Spline() { selectFit(FitSpline, 6); }
void MPApplication::Fit_Smooth() { selectFit(FitSmooth, 8); }
void MPApplication::Fit_Interpolate() { selectFit(FitInterpolate, 9); }
// Without a plot window these commands have nothing to work on.
void MPApplication::Fit_Options()
{
    if (PlotWindow *window = plotWindow())
        doEditFitOptions(window);
    else
        QApplication::beep();
}

void MPApplication::Fit_ExportAll()
{
    // Without a plot window there is nothing to export.
    if (PlotWindow *window = plotWindow())
        doExportFitTable(window);
}
