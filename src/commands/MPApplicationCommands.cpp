// The slots of the menu commands. A command acts on the front window (the
// front-most visible window, floating palettes passed over) or on the
// application.
#include "shell/MPApplication.h"

#include "commands/AboutDialog.h"
#include "shell/DataDialogRunner.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowContent.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/OpenDocuments.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "prefs/PreferencesDialog.h"
#include "prefs/PrefValues.h"

#include <QGuiApplication>
#include <QMenu>
#include <QUndoGroup>

using namespace MenuActionIds;

namespace {
// A menu whose items changed while it opens lays itself out again.
void refreshMenu(QMenu *menu)
{
    // Callers pass the result of getMenu straight in, so a menu that was not found has to be
    // accepted here.
    if (!menu)
        return;
    menu->updateGeometry();
    if (menu->isVisible())
        menu->update();
}
} // namespace

// Index 0 asks for the front-most match. The result can be null; callers here hand it to
// qobject_cast, which gives null both for no window and for a window of another class, so one test
// covers both.
WindowBase *MPApplication::frontCommandWindow() const
{
    return findNthFrontWindowOfType(0, AnyWindowType, true, true);
}

// ---- Help

void MPApplication::aboutDialog()
{
    AboutDialog dialog(nullptr);
    dialog.exec();
}

// ---- File

void MPApplication::File_AboutToShow()
{
    // queryKeyboardModifiers asks the window system for the keys held now, while keyboardModifiers
    // would report the state at the last event received. The answer is kept in a member until
    // File_AboutToHide resets it.
    fileMenuShiftDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    fileMenuFrontType = findFrontWindowType();
    // With Shift held, Close becomes Close/NoSave.
    if (QAction *close = getMenuItemAction(FileClose))
        close->setVisible(!fileMenuShiftDown);
    // This is the opposite of the test for Close, so just one of the two items shows while the
    // menu is open.
    if (QAction *closeNoSave = getMenuItemAction(FileCloseNoSave))
        closeNoSave->setVisible(fileMenuShiftDown);
    // The submenu is rebuilt at each opening. clear() also deletes the actions the menu owns, and
    // their connections go with them, so old indexes cannot pile up.
    if (QMenu *recent = getMenu(RecentFilesMenuId)) {
        recent->clear();
        const QVector<QString> names = recentFiles.getNameList(false);
        // Each item captures its own index by value: the second name calls File_OpenRecentFile(1).
        // The index refers to the order getNameList(false) gave at this opening, so the opening
        // code must count in that same order.
        for (int i = 0; i < names.size(); ++i)
            connect(recent->addAction(names.at(i)), &QAction::triggered, this, [this, i] { File_OpenRecentFile(i); });
        // With no names the submenu holds a single disabled item, and neither the separator nor
        // the clear command is added.
        if (names.isEmpty()) {
            recent->addAction(getMenuString(MenuStrings::Menu33))->setEnabled(false);
        } else {
            recent->addSeparator();
            connect(recent->addAction(getMenuString(MenuStrings::Menu34)), &QAction::triggered, this,
                    &MPApplication::File_ClearRecentHistory);
        }
    }
    refreshMenu(getMenu(FileMenuId));
}

void MPApplication::File_AboutToHide()
{
    // Everything is made visible without asking what was hidden. Between openings both Close and
    // Close/NoSave therefore count as visible, and the next File_AboutToShow chooses between them
    // again.
    for (const IdList id : {FileClose, FileCloseNoSave, UpdateReturn, UpdateObject, FileSave}) {
        if (QAction *action = getMenuItemAction(id))
            action->setVisible(true);
    }
    if (QMenu *file = getMenu(FileMenuId))
        file->updateGeometry();
    fileMenuFrontType = NoWindowType;
    fileMenuShiftDown = false;
}

void MPApplication::File_NewDataWindow()
{
    createNewDataWindow(10, 100, true, true);
}

void MPApplication::File_Open()
{
    // With the formula note or the calculator's program editor in front, a
    // text file goes into it.
    if (openIntoFormulaNote())
        return;
    // An empty list ends the command before OpenFileList is reached.
    QStringList paths = OpenFiles(MP::AllOpenableFiles, false);
    if (!paths.isEmpty())
        OpenFileList(paths, false);
}

void MPApplication::File_MergeData()
{
    const QString path = OpenFile(MP::MergeDataFiles, false);
    if (!path.isEmpty())
        InsertDataFile(path, true);
}

void MPApplication::File_Close()
{
    withFrontWindow([](WindowBase &window) { window.doClose(false); });
}

// This differs from File_Close only in the argument. What it means is up to the window's override;
// UndoView::doClose, for one, ignores it.
void MPApplication::File_CloseNoSave()
{
    withFrontWindow([](WindowBase &window) { window.doClose(true); });
}

void MPApplication::File_Save()
{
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

// The dialog edits a copy; only OK puts it in force. The file is written at quit.
void MPApplication::preferenceDialog()
{
    PrefValues values;
    values.getCurrentValues();
    ::Preferences dialog(values, nullptr);
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        values.updateNewValues();
}

void MPApplication::File_NewLayout()
{
    createNewLayoutWin(true);
}

void MPApplication::File_UpdateReturn()
{
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()))
        doPlotOleUpdateReturn(plot->getWindowId());
}

void MPApplication::File_UpdateObject()
{
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()))
        doPlotOleUpdate(plot->getWindowId());
}

// ---- Edit

namespace {
// Shows the plain Cut, Copy, Paste and Clear or their w/Titles variants.
void showTitleVariants(MPApplication &app, bool titles)
{
    // The w/Titles form of a command must have the id directly after its plain form, because it is
    // found as plain + 1. With titles true, Copy is hidden and Copy + 1 is shown. An id inserted
    // between the two would switch the wrong item.
    for (const IdList plain : {Cut, Copy, Paste, Clear}) {
        if (QAction *action = app.getMenuItemAction(plain))
            action->setVisible(!titles);
        if (QAction *action = app.getMenuItemAction(IdList(plain + 1)))
            action->setVisible(titles);
    }
}
} // namespace

// Adapts the menu to the front window and records the window type and editor focus it decided by.
// Edit_AboutToHide reads those records to undo the changes, so a new case here usually needs its
// counterpart there.
void MPApplication::Edit_AboutToShow()
{
    editMenuShiftDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    editMenuFrontType = findFrontWindowType();
    // Edit_AboutToHide leaves this flag as it was, so it is cleared here; window types without an
    // editor would otherwise inherit the answer from an earlier opening.
    editMenuEditorFocus = false;
    bool titles = false;
    switch (editMenuFrontType) {
    case DataWindowType:
    // The column format window shares the data window's case: the focus is asked of the front data
    // window, not of the column format window itself.
    case ColumnFormatType:
        // The data window's posted note is its text editor area.
        if (const WindowBase *data = findFrontWindowOfType(DataWindowType, true, false))
            editMenuEditorFocus = data->editAreaHasFocus();
        // Shift brings up the w/Titles items only while the focus is outside the note; inside it
        // the plain items stay, Shift or not.
        titles = !editMenuEditorFocus && editMenuShiftDown;
        break;
    case PlotWindowType:
        // Plot items cannot be selected yet, so Copy takes the whole graph.
        if (findFrontWindowOfType(PlotWindowType, true, false))
            Edit_SetCopyPlotText(false, false, false);
        break;
    case LayoutWindowType:
        if (getLayoutWindow())
            Edit_SetCopyPlotText(false, false, true);
        break;
    case FormulaEntryType:
    case MacroCalculatorType:
        if (const WindowBase *window = getSingleWindow(editMenuFrontType))
            editMenuEditorFocus = window->editAreaHasFocus();
        break;
    default:
        break;
    }
    // Runs for every front type, with titles false outside the data case, so the plain items are
    // shown whatever state they were left in.
    showTitleVariants(*this, titles);
    // Edit_AboutToHide makes the same two calls with the first argument reversed; the pairs have
    // to be changed together.
    if (editMenuEditorFocus) {
        Edit_ShowUndoRedo(false, false);
        Edit_ShowUndoRedo(true, true);
    }
    refreshMenu(getMenu(EditMenuId));
}

void MPApplication::Edit_AboutToHide()
{
    if (editMenuEditorFocus) {
        Edit_ShowUndoRedo(true, false);
        Edit_ShowUndoRedo(false, true);
    }
    // With the focus in the editor the w/Titles items were never shown, so there is nothing to put
    // back in that case.
    if ((editMenuFrontType == DataWindowType || editMenuFrontType == ColumnFormatType) && !editMenuEditorFocus)
        showTitleVariants(*this, false);
    // These are the two cases in which Edit_AboutToShow changed the text of Copy. The leading true
    // restores it, whatever the other two arguments are.
    if ((editMenuFrontType == PlotWindowType && findFrontWindowOfType(PlotWindowType, true, false)) ||
        (editMenuFrontType == LayoutWindowType && getLayoutWindow()))
        Edit_SetCopyPlotText(true, false, false);
    refreshMenu(getMenu(EditMenuId));
    // Cleared only now because the tests above still need the type recorded at opening.
    editMenuFrontType = NoWindowType;
    editMenuShiftDown = false;
}

// Switches one set of four and leaves the other alone, unlike showTitleVariants, which sets both.
// It relies on the same rule that the w/Titles id follows the plain one.
void MPApplication::Edit_ShowCutCopyPaste(bool visible, bool isShifted)
{
    const int offset = isShifted ? 1 : 0;
    for (const IdList plain : {Cut, Copy, Paste, Clear}) {
        if (QAction *action = getMenuItemAction(IdList(plain + offset)))
            action->setVisible(visible);
    }
}

// Restoring wins over a selection, and a selection over the layout. So (false, false, false) gives
// Menu51, (false, false, true) gives Menu53, (false, true, true) gives Menu52, and a first
// argument of true gives Menu49.
void MPApplication::Edit_SetCopyPlotText(bool restoreOriginal, bool selectionAvailable, bool isLayout)
{
    QAction *copy = getMenuItemAction(Copy);
    if (!copy)
        return;
    MenuStrings::MenuStringId text = MenuStrings::Menu51;
    if (restoreOriginal)
        text = MenuStrings::Menu49;
    else if (selectionAvailable)
        text = MenuStrings::Menu52;
    else if (isLayout)
        text = MenuStrings::Menu53;
    copy->setText(getMenuString(text));
}

void MPApplication::ToolBarUndo()
{
    withFrontWindow([](WindowBase &window) { window.doUndo(); });
}

void MPApplication::ToolBarRedo()
{
    withFrontWindow([](WindowBase &window) { window.doRedo(); });
}

// Calls doEditorAreaUndo where ToolBarUndo calls doUndo, so a window can treat its text editor
// apart from its own undo steps.
void MPApplication::Edit_EditorUndo()
{
    withFrontWindow([](WindowBase &window) { window.doEditorAreaUndo(); });
}

void MPApplication::Edit_EditorRedo()
{
    withFrontWindow([](WindowBase &window) { window.doEditorAreaRedo(); });
}

void MPApplication::Edit_Cut()
{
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
    // The lambda tests the type after the front window is found, so with another kind of window in
    // front the command does nothing; it does not search for a data window further back.
    withFrontWindow([](WindowBase &window) {
        if (window.getWindowType() == DataWindowType)
            window.doCut(true);
    });
}

void MPApplication::Edit_CopyTitles()
{
    withFrontWindow([](WindowBase &window) {
        if (window.getWindowType() == DataWindowType)
            window.doCopy(true);
    });
}

void MPApplication::Edit_PasteTitles()
{
    withFrontWindow([](WindowBase &window) {
        if (window.getWindowType() == DataWindowType)
            window.doPaste(true);
    });
}

void MPApplication::Edit_ClearTitles()
{
    // No type test here: whichever window is in front receives doClear(true) and decides what the
    // flag means for it.
    withFrontWindow([](WindowBase &window) { window.doClear(true); });
}

void MPApplication::Edit_ToggleBinaryTextMode(bool checked)
{
    // The stored setting decides, not the check mark: with binaryClipboard true this asks for
    // false, whatever the action reports.
    Q_UNUSED(checked)
    Edit_SetBinaryMode(!miscSettingsRecord.binaryClipboard);
}

void MPApplication::Edit_Find()
{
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
    // Only plots and layouts duplicate.
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()))
        plot->doDuplicateSelection();
}

void MPApplication::Edit_ClearData()
{
    if (DataWindow *data = frontDataWindowForCommand())
        doDWClearData(data);
}

// Object embedding is a Windows service: elsewhere these commands have no
// menu item, and the plot window's side of them does nothing.
void MPApplication::Edit_CopyOLEObject()
{
    // The cast alone is too wide, since a window can be a PlotWindow by class and still report
    // another type. Both tests must hold; the null test comes first because getWindowType needs an
    // object.
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()); plot && plot->getWindowType() == PlotWindowType)
        plot->doCopyOleObject();
}

void MPApplication::Edit_OLEObjSettings()
{
    if (auto *plot = qobject_cast<PlotWindow *>(frontCommandWindow()); plot && plot->getWindowType() == PlotWindowType)
        plot->doEditOleImageSettings();
}

// ---- Gallery

void MPApplication::Gallery_PlotSelected(int plotType, bool isTemplatePlot)
{
    // --- Gallery plots (plot/windows/GalleryPlot.cpp) ---
    auto *front = qobject_cast<PlotWindow *>(findFrontWindowOfType(AnyWindowType, true, true));
    // The search covers any type, so a plot lying behind a data window does not count: front is
    // then null and the id passed on is -1.
    int plotId = front ? front->getWindowId() : -1;
    const bool archived = front && front->hasArchivedData();
    if (isTemplatePlot) {
        // A template is searched for by type instead, so the front-most plot window serves even
        // when another kind of window lies before it.
        auto *plot = qobject_cast<PlotWindow *>(findFrontWindowOfType(PlotWindowType, true, false));
        int templateId = plot ? plot->getWindowId() : -1;
        getVariableSelection(plotType, templateId, true, false, true, false);
    }
    else {
        // Archived data changes two arguments at once. For type 1 and an ordinary plot with id 5
        // the call is (1, 5, true, true, false, false); if that plot is archived it is (1, 5,
        // false, true, false, true); with no plot in front it is (1, -1, true, false, false,
        // false).
        getVariableSelection(plotType, plotId, !archived, front != nullptr, false, archived);
    }
    // --- end of gallery plots ---
}

// The numbers are plot types, not menu positions. Gallery_Template passes the result of
// getPlotType through the same parameter, so both must use one numbering.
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
void MPApplication::Gallery_Function()
{
    auto *front = qobject_cast<PlotWindow *>(findFrontWindowOfType(AnyWindowType, true, true));
    auto *plot = qobject_cast<PlotWindow *>(findFrontWindowOfType(PlotWindowType, true, true));
    // An existing plot's id is passed only if the front window is itself a function plot;
    // otherwise -1 goes to buildFunctionPlot. Testing front first and then plot == front also
    // ensures plot is not null before getPlotType is called.
    int plotId = front && plot == front && plot->getPlotType() == PlotWindow::FunctionPlotType ? plot->getWindowId() : -1;
    buildFunctionPlot(plotId);
}
void MPApplication::Gallery_Text() { buildTextPlot(); }
void MPApplication::Gallery_Template()
{
    const auto *plot = qobject_cast<PlotWindow *>(findFrontWindowOfType(PlotWindowType, true, false));
    const int type = plot ? plot->getPlotType() : 0;
    // Type 0 also stands for no plot window, so the order matters: the first test stops a null
    // plot from reaching plotsDataVariables.
    if (type == 0 || !plot->plotsDataVariables()) {
        showErrorMessage(ErrorStrings::Err143);
        return;
    }
    // Gallery_PlotSelected repeats the same search for the front plot window to get the template's
    // id, so only the type is handed over.
    Gallery_PlotSelected(type, true);
}

// ---- Plot, Object and Curve Fit

void MPApplication::Plot_AutoLink(bool checked)
{
    // setAutoLink also sets the menu item's check mark. When that item started the command the
    // mark already matches, so setChecked changes nothing and emits no signal.
    setAutoLink(checked);
}

// The Plot and Curve Fit menus reach the front plot window in
// MPApplicationPlotCommands.cpp.
