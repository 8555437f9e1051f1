// The slots of the menu commands. A command acts on the front window (the
// front-most visible window, floating palettes passed over) or on the
// application. Commands whose work belongs to a part of the program that is
// not built yet tell the user so, and a checkable one puts its check back.
#include "app/MPApplication.h"

#include "app/AboutDialog.h"
#include "core/Accessors.h"
#include "data/DataWindow.h"
#include "data/DataWindowContent.h"
#include "data/DataWindowRowColumnCommands.h"
#include "data/DataWindowStatistics.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QGuiApplication>
#include <QMenu>
#include <QUndoGroup>

using namespace MenuActionIds;

namespace {
// A menu whose items changed while it opens lays itself out again.
void refreshMenu(QMenu *menu)
{
    // getMenu() gives null for a menu that is not registered, so callers can pass its result on
    // without a test.
    if (!menu)
        return;
    // The size hint is worked out again even while the menu is still hidden; a repaint is only
    // worth asking for once it is on screen.
    menu->updateGeometry();
    if (menu->isVisible())
        menu->update();
}
} // namespace

WindowBase *MPApplication::frontCommandWindow() const
{
    // Asks for entry 0, the front-most window of any type, with hidden windows and floating
    // palettes left out. The result can be null when no such window is open, so callers must test
    // it or use a cast that accepts null.
    return findNthFrontWindowOfType(0, AnyWindowType, true, true);
}

void MPApplication::notYetToggle(QAction *action)
{
    // Qt flips a checkable action before it calls the slot, so flipping it again restores the
    // state from before the click: an unchecked item that was just checked goes back to unchecked.
    // setChecked() emits toggled but not triggered, so a slot tied to triggered is not entered a
    // second time.
    if (action && action->isCheckable())
        action->setChecked(!action->isChecked());
    // The message is shown for a null or uncheckable action too; only the flip depends on the test
    // above.
    MPApplication::instance()->notYetAction();
}

void MPApplication::notYetToggle(MenuActionIds::IdList id)
{
    // An id with no registered action yields null, which the other overload accepts, so the user
    // still gets the message.
    notYetToggle(getMenuItemAction(id));
}

// ---- Help

void MPApplication::aboutDialog()
{
    // The dialog has no parent and lives on the stack. exec() blocks until it is closed, and its
    // result is not needed.
    AboutDialog dialog(nullptr);
    dialog.exec();
}

// The help pages are not installed with the program yet.
void MPApplication::Help_OpenHelp() { notYetAction(); }
void MPApplication::Help_Tutorial() { notYetAction(); }
void MPApplication::Help_Manual() { notYetAction(); }
void MPApplication::Help_GoToLarkspurSoftware() { notYetAction(); }

// ---- File

void MPApplication::File_AboutToShow()
{
    // queryKeyboardModifiers() asks the window system for the keys held right now.
    // keyboardModifiers() would report the state at the last event Qt handled, which can be out of
    // date when the menu opens.
    fileMenuShiftDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    // Recorded once on opening, so the type stays the same for as long as the menu is up.
    fileMenuFrontType = findFrontWindowType();
    // With Shift held, Close becomes Close/NoSave.
    if (QAction *close = getMenuItemAction(FileClose))
        close->setVisible(!fileMenuShiftDown);
    // Exactly one of the two close items is visible at a time, as both follow the same flag.
    // Either action may be missing, so each is tested alone.
    if (QAction *closeNoSave = getMenuItemAction(FileCloseNoSave))
        closeNoSave->setVisible(fileMenuShiftDown);
    if (QMenu *recent = getMenu(RecentFilesMenuId)) {
        // The recent-document list joins here; until then it is always empty.
        recent->clear();
        // The submenu is emptied and filled on each opening, so its single entry does not pile up.
        // It is disabled because it is only a placeholder and has no command behind it.
        recent->addAction(getMenuString(MenuStrings::Menu33))->setEnabled(false);
    }
    // Done last, after every change of visibility, so the menu is measured with its final set of
    // items.
    refreshMenu(getMenu(FileMenuId));
}

void MPApplication::File_AboutToHide()
{
    // Everything that opening may have hidden is shown again. Qt also disables a hidden action
    // along with its shortcut, so an item left hidden could not be reached from the keyboard while
    // the menu is closed. A command that is to be hidden on opening has to be added to this list
    // as well.
    for (const IdList id : {FileClose, FileCloseNoSave, UpdateReturn, UpdateObject, FileSave}) {
        if (QAction *action = getMenuItemAction(id))
            action->setVisible(true);
    }
    if (QMenu *file = getMenu(FileMenuId))
        file->updateGeometry();
    // The recorded type and Shift state hold only while the menu is up; clearing them keeps a
    // later reader from acting on the last opening.
    fileMenuFrontType = NoWindowType;
    fileMenuShiftDown = false;
}

void MPApplication::File_NewDataWindow()
{
    // A new data window starts with 10 columns and 100 rows, is shown at once, and reports errors
    // to the user.
    createNewDataWindow(10, 100, true, true);
}

// The open dialogs and document readers are not built yet.
void MPApplication::File_Open() { notYetAction(); }
void MPApplication::File_MergeData() { notYetAction(); }

void MPApplication::File_Close()
{
    // The argument tells the window whether to skip saving: false here, true in
    // File_CloseNoSave(). What follows is up to the window itself.
    withFrontWindow([](WindowBase &window) { window.doClose(false); });
}

void MPApplication::File_CloseNoSave()
{
    withFrontWindow([](WindowBase &window) { window.doClose(true); });
}

void MPApplication::File_Save()
{
    // This and the next few commands hold no logic of their own. Each hands the request to the
    // front window, so a change in how one kind of window saves, sets up its page or prints
    // belongs in that window's class.
    withFrontWindow([](WindowBase &window) { window.doSave(); });
}

void MPApplication::File_SaveAs()
{
    withFrontWindow([](WindowBase &window) { window.doSaveAs(); });
}

void MPApplication::File_PageSetup()
{
    withFrontWindow([](WindowBase &window) { window.doPageSetup(); });
}

void MPApplication::File_Print()
{
    withFrontWindow([](WindowBase &window) { window.doPrint(); });
}

// The Preferences dialog is not built yet.
void MPApplication::preferenceDialog() { notYetAction(); }

void MPApplication::File_NewLayout()
{
    // The true asks for the layout window to be shown as well as created.
    createNewLayoutWin(true);
}

// The macro, style and program-text files are not built yet.
void MPApplication::File_ImportNewMacros() { notYetAction(); }
void MPApplication::File_ImportAppendMacros() { notYetAction(); }
void MPApplication::File_ImportPlotStyle() { notYetAction(); }
void MPApplication::File_ImportProgramText() { notYetAction(); }
void MPApplication::File_ExportMacros() { notYetAction(); }
void MPApplication::File_ExportPlotStyle() { notYetAction(); }
void MPApplication::File_ExportProgramText() { notYetAction(); }

void MPApplication::File_UpdateReturn()
{
    // qobject_cast gives null both for a null pointer and for a window that is not a plot, so one
    // test covers no window at all and a front window of another type. In either case the command
    // quietly does nothing.
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()))
        doPlotOleUpdateReturn(plot->getWindowId());
}

void MPApplication::File_UpdateObject()
{
    // Guarded in the same way as File_UpdateReturn(). The plot is passed on by its window id, not
    // by pointer.
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()))
        doPlotOleUpdate(plot->getWindowId());
}

// ---- Edit

namespace {
// Shows the plain Cut, Copy, Paste and Clear or their w/Titles variants.
void showTitleVariants(MPApplication &app, bool titles)
{
    // Relies on the order of the command ids: each w/Titles id must be the plain id plus 1, so Cut
    // + 1 is the titled cut. Inserting an id between the two would show or hide the wrong item.
    for (const IdList plain : {Cut, Copy, Paste, Clear}) {
        if (QAction *action = app.getMenuItemAction(plain))
            action->setVisible(!titles);
        // Takes the opposite state of the plain action, so with both registered the menu offers
        // one of each pair and not both.
        if (QAction *action = app.getMenuItemAction(IdList(plain + 1)))
            action->setVisible(titles);
    }
}
} // namespace

void MPApplication::Edit_AboutToShow()
{
    // Read live from the window system, as for the File menu, and kept until the menu hides.
    editMenuShiftDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    editMenuFrontType = findFrontWindowType();
    // No window has a text editor area yet, so the window's own Undo and Redo stay.
    editMenuEditorFocus = false;
    // Titles make sense only for a data window or its column format palette. With a plot in front,
    // holding Shift still gives false in the call below, and the plain commands stay.
    const bool dataLike = editMenuFrontType == DataWindowType || editMenuFrontType == ColumnFormatType;
    showTitleVariants(*this, dataLike && editMenuShiftDown);
    refreshMenu(getMenu(EditMenuId));
}

void MPApplication::Edit_AboutToHide()
{
    if (editMenuEditorFocus) {
        Edit_ShowUndoRedo(true, false);
        Edit_ShowUndoRedo(false, true);
    }
    // Uses the type recorded on opening, not the present front window, so the plain commands come
    // back even if another window has come to the front meanwhile. It has to run before the type
    // is reset below.
    if (editMenuFrontType == DataWindowType || editMenuFrontType == ColumnFormatType)
        showTitleVariants(*this, false);
    refreshMenu(getMenu(EditMenuId));
    editMenuFrontType = NoWindowType;
    editMenuShiftDown = false;
}

void MPApplication::Edit_EditorUndo()
{
    // Sent to the undo of the window's text editor area, which is separate from the window's own
    // undo.
    withFrontWindow([](WindowBase &window) { window.doEditorAreaUndo(); });
}

void MPApplication::Edit_EditorRedo()
{
    withFrontWindow([](WindowBase &window) { window.doEditorAreaRedo(); });
}

void MPApplication::Edit_Cut()
{
    // The false in this and the next three commands means without column titles; the w/Titles
    // variants pass true to the same methods.
    withFrontWindow([](WindowBase &window) { window.doCut(false); });
}

void MPApplication::Edit_Copy()
{
    withFrontWindow([](WindowBase &window) { window.doCopy(false); });
}

void MPApplication::Edit_Paste()
{
    withFrontWindow([](WindowBase &window) { window.doPaste(false); });
}

void MPApplication::Edit_Clear()
{
    withFrontWindow([](WindowBase &window) { window.doClear(false); });
}

// The column titles travel only with data.
void MPApplication::Edit_CutTitles()
{
    withFrontWindow([](WindowBase &window) {
        // The type is tested inside the callback, on the very window that would be cut from. A
        // window of another type is left untouched and no message appears.
        if (window.getWindowType() == DataWindowType)
            window.doCut(true);
    });
}

void MPApplication::Edit_CopyTitles()
{
    withFrontWindow([](WindowBase &window) {
        // Same test as in Edit_CutTitles(): the shortcut can arrive while some other kind of
        // window is in front.
        if (window.getWindowType() == DataWindowType)
            window.doCopy(true);
    });
}

void MPApplication::Edit_PasteTitles()
{
    withFrontWindow([](WindowBase &window) {
        // Pasting with titles is likewise limited to data windows; elsewhere the command has no
        // effect.
        if (window.getWindowType() == DataWindowType)
            window.doPaste(true);
    });
}

void MPApplication::Edit_ClearTitles()
{
    withFrontWindow([](WindowBase &window) { window.doClear(true); });
}

void MPApplication::Edit_ToggleBinaryTextMode(bool checked)
{
    // The action's check state is ignored. The new mode is the opposite of the stored setting, so
    // the settings record decides even if the menu's check mark has drifted from it.
    Q_UNUSED(checked)
    Edit_SetBinaryMode(!miscSettingsRecord.binaryClipboard);
}

void MPApplication::Edit_Find()
{
    // False starts a new search; Edit_FindAgain() passes true to repeat the last one.
    withFrontWindow([](WindowBase &window) { window.doFind(false); });
}

void MPApplication::Edit_FindAgain()
{
    withFrontWindow([](WindowBase &window) { window.doFind(true); });
}

void MPApplication::Edit_SelectAll()
{
    withFrontWindow([](WindowBase &window) { window.doSelectAll(); });
}

void MPApplication::Edit_Duplicate()
{
    // Null when no window is open, hence the test below. For windows other than plots and layouts
    // the command returns without a message.
    const WindowBase *window = frontCommandWindow();
    // Only plots and layouts duplicate, and their selections are not built yet.
    if (window && (window->getWindowType() == PlotWindowType || window->getWindowType() == LayoutWindowType))
        notYetAction();
}

// The data commands, the note editor and object embedding are not built yet.
void MPApplication::Edit_ClearData() { doDWClearData(DataWindow::frontCommandDataWindow()); }
void MPApplication::Edit_EditNote() { notYetAction(); }
void MPApplication::Edit_CopyOLEObject() { notYetAction(); }
void MPApplication::Edit_OLEObjSettings() { notYetAction(); }

// ---- Gallery

void MPApplication::Gallery_PlotSelected(int plotType, bool isTemplatePlot)
{
    // Every gallery command ends up here, so this is the one place where a plot type code is
    // turned into an action.
    Q_UNUSED(plotType)
    Q_UNUSED(isTemplatePlot)
    // Plots cannot be built from a selection yet.
    notYetAction();
}

// Each command passes a fixed plot type code. The codes run from 1 to 29, each used once, but not
// in the order of this list: Line is 1, Scatter 2 and DoubleY 7. Moving a line is harmless, while
// renumbering changes which plot is asked for.
void MPApplication::Gallery_Line() { Gallery_PlotSelected(1, false); }
void MPApplication::Gallery_Scatter() { Gallery_PlotSelected(2, false); }
void MPApplication::Gallery_DoubleY() { Gallery_PlotSelected(7, false); }
void MPApplication::Gallery_DoubleX() { Gallery_PlotSelected(18, false); }
void MPApplication::Gallery_DoubleXY() { Gallery_PlotSelected(19, false); }
void MPApplication::Gallery_HiLo() { Gallery_PlotSelected(17, false); }
void MPApplication::Gallery_Step() { Gallery_PlotSelected(20, false); }
void MPApplication::Gallery_Fill() { Gallery_PlotSelected(28, false); }
void MPApplication::Gallery_Bubble() { Gallery_PlotSelected(29, false); }
void MPApplication::Gallery_Prob() { Gallery_PlotSelected(5, false); }
void MPApplication::Gallery_XYProb() { Gallery_PlotSelected(13, false); }
void MPApplication::Gallery_Histogram() { Gallery_PlotSelected(3, false); }
void MPApplication::Gallery_Box() { Gallery_PlotSelected(4, false); }
void MPApplication::Gallery_Percentile() { Gallery_PlotSelected(12, false); }
void MPApplication::Gallery_Dot() { Gallery_PlotSelected(24, false); }
void MPApplication::Gallery_Summary() { Gallery_PlotSelected(25, false); }
void MPApplication::Gallery_HorizBar() { Gallery_PlotSelected(14, false); }
void MPApplication::Gallery_StackBar() { Gallery_PlotSelected(15, false); }
void MPApplication::Gallery_DoubleYBar() { Gallery_PlotSelected(23, false); }
void MPApplication::Gallery_FloatingBar() { Gallery_PlotSelected(27, false); }
void MPApplication::Gallery_Column() { Gallery_PlotSelected(10, false); }
void MPApplication::Gallery_StackColumn() { Gallery_PlotSelected(9, false); }
void MPApplication::Gallery_DoubleYColumn() { Gallery_PlotSelected(22, false); }
void MPApplication::Gallery_FloatingColumn() { Gallery_PlotSelected(26, false); }
void MPApplication::Gallery_Polar() { Gallery_PlotSelected(8, false); }
void MPApplication::Gallery_Pie() { Gallery_PlotSelected(6, false); }
void MPApplication::Gallery_Function() { Gallery_PlotSelected(21, false); }
void MPApplication::Gallery_Text() { Gallery_PlotSelected(16, false); }
// The only gallery command that passes true, marking the plot as one made from a template.
void MPApplication::Gallery_Template() { Gallery_PlotSelected(11, true); }

// ---- Plot, Object and Curve Fit

void MPApplication::Plot_AutoLink(bool checked)
{
    // This check mark is real: the new state is passed on and kept, unlike the toggles below,
    // which are flipped back.
    setAutoLink(checked);
}

// The plot dialogs, the plot canvas and curve fitting are not built yet.
void MPApplication::Plot_AxisOptions() { notYetAction(); }
void MPApplication::Plot_PlotOptions() { notYetAction(); }
void MPApplication::Plot_VariableSettings() { notYetAction(); }
void MPApplication::Plot_UpdatePlot() { notYetAction(); }
// Commands with a check mark go through notYetToggle() by id, so the mark Qt has just changed is
// put back. The bool is left unnamed because the state it carries is about to be undone.
void MPApplication::Plot_DisplayLegend(bool) { notYetToggle(DisplayLegend); }
void MPApplication::Plot_DisplayTitle(bool) { notYetToggle(DisplayTitle); }
void MPApplication::Plot_DisplayEqn(bool) { notYetToggle(DisplayEquation); }
void MPApplication::Plot_TextOptions() { notYetAction(); }
void MPApplication::Plot_EditValueLabelFormat() { notYetAction(); }
void MPApplication::Plot_EditEqnLabelFormat() { notYetAction(); }
void MPApplication::Plot_ErrorBar(bool) { notYetToggle(ErrorBars); }
void MPApplication::Plot_AddValues(bool) { notYetToggle(AddValues); }
void MPApplication::Plot_OverlayMarkers(bool) { notYetToggle(OverlayMarkers); }
// Plain commands have no check mark to restore, so they call notYetAction() directly.
void MPApplication::Plot_ExtractData() { notYetAction(); }
void MPApplication::Plot_SavePlotLayout() { notYetAction(); }
void MPApplication::Plot_ShowPlotSizeDialog() { notYetAction(); }
void MPApplication::Plot_ShowPlotViewDialog() { notYetAction(); }
void MPApplication::Plot_ShowRulerGridDialog() { notYetAction(); }
void MPApplication::Plot_ShowHidePlotTools() { notYetAction(); }
void MPApplication::Plot_AlignLeft() { notYetAction(); }
void MPApplication::Plot_AlignTop() { notYetAction(); }
void MPApplication::Plot_AlignHCenter() { notYetAction(); }
void MPApplication::Plot_AlignVCenter() { notYetAction(); }
void MPApplication::Plot_AlignBottom() { notYetAction(); }
void MPApplication::Plot_AlignRight() { notYetAction(); }
void MPApplication::Plot_ShiftLevelUp() { notYetAction(); }
void MPApplication::Plot_ShiftToFront() { notYetAction(); }
void MPApplication::Plot_ShiftLevelDown() { notYetAction(); }
void MPApplication::Plot_ShiftToBack() { notYetAction(); }
void MPApplication::Plot_GroupSelection() { notYetAction(); }
void MPApplication::Plot_UnGroupSelection() { notYetAction(); }
void MPApplication::Plot_EditSelectedObject() { notYetAction(); }
void MPApplication::Plot_EditColorPalette() { notYetAction(); }
void MPApplication::Plot_EditArrowHeads() { notYetAction(); }

void MPApplication::Fit_GeneralMenu(QAction *action)
{
    // Passes on the action it was given instead of looking one up by id, so one slot can serve
    // every item of the general fit menu.
    notYetToggle(action);
}

// The fits are check items, on or off for a plot, so they are restored by id like the display
// toggles.
void MPApplication::Fit_Linear() { notYetToggle(FitLinear); }
void MPApplication::Fit_Polynomial() { notYetToggle(FitPolynomial); }
void MPApplication::Fit_Exponential() { notYetToggle(FitExponential); }
void MPApplication::Fit_Logarithmic() { notYetToggle(FitLogarithmic); }
void MPApplication::Fit_Power() { notYetToggle(FitPower); }
void MPApplication::Fit_Smooth() { notYetToggle(FitSmooth); }
void MPApplication::Fit_Weighted() { notYetToggle(FitWeighted); }
void MPApplication::Fit_Spline() { notYetToggle(FitSpline); }
void MPApplication::Fit_Interpolate() { notYetToggle(FitInterpolate); }
// Options and ExportAll skip the toggle helper; they only show the message.
void MPApplication::Fit_Options() { notYetAction(); }
void MPApplication::Fit_ExportAll() { notYetAction(); }

// ---- Data, Functions and Macros

void MPApplication::Data_OverwriteMode()
{
    // True selects overwriting and false inserting, so the two mode commands are the two values of
    // one setting.
    doDWSetInsertOverwrite(true);
}

void MPApplication::Data_InsertMode()
{
    doDWSetInsertOverwrite(false);
}

// The target data window is looked up anew for each command, at the moment it runs, so the command
// acts on the window in front then and not on one remembered from when the menu opened.
void MPApplication::Data_AppendColumns() { doDWAppendColumns(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_InsertColumn() { doDWInsertColumn(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_DeleteColumn() { doDWDeleteColumn(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_InsertRow() { doDWInsertRow(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_DeleteRow() { doDWDeleteRow(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_AddRows() { doDWAddRows(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_CompressRows() { doDWCompressRows(DataWindow::frontCommandDataWindow()); }
void MPApplication::Data_GoToCell() { doDWGoToCell(DataWindow::frontCommandDataWindow()); }
// Checkable, so its mark is put back; the two commands after it only show the message.
void MPApplication::Data_ShowHideColumnFormat(bool) { notYetToggle(ColumnFormatting); }
void MPApplication::Data_ShowHidePostedNote() { notYetAction(); }
void MPApplication::Data_ShowHideDataTools() { notYetAction(); }
// The flag gives the direction: true sorts ascending, false descending. Both commands share one
// routine, so a change to the sort affects both.
void MPApplication::Function_AscendingSort() { doDWSort(DataWindow::frontCommandDataWindow(), true); }
void MPApplication::Function_DescendingSort() { doDWSort(DataWindow::frontCommandDataWindow(), false); }
void MPApplication::Function_CreateSeries() { doDWCreateSeries(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Transpose() { doDWTRanspose(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Slice() { notYetAction(); }
void MPApplication::Function_BinData() { doDWBinData(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_SummaryStats() { doDWSummaryStats(DataWindow::frontCommandDataWindow()); }
// The statistical tests follow the same pattern as the data commands: they pass the front data
// window on and leave the rest to the called function.
void MPApplication::Function_StudentT() { doStudentT(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Anova() { doAnova(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Wilcoxon() { doWilcoxon(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_KW() { doKruskalWallis(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Friedman() { doFriedman(DataWindow::frontCommandDataWindow()); }
// Masking, unmasking and inverting are three separate calls on the front data window; no mask
// state is kept here.
void MPApplication::Function_Mask() { doDWMask(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_Unmask() { doDWUnmask(DataWindow::frontCommandDataWindow()); }
void MPApplication::Function_InvertMask() { doDWInvertMask(DataWindow::frontCommandDataWindow()); }
void MPApplication::Macros_ShowMacroList() { notYetAction(); }
void MPApplication::Macros_ShowLibrary() { notYetAction(); }
