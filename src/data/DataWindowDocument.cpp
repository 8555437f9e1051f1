// The data window as a document window: its close with the save question,
// its saves, its menu states and its tool strip.

#include "data/DataWindow.h"

#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "data/DataTable.h"
#include "data/DataTableView.h"
#include "data/DataToolWidget.h"
#include "docfiles/DocumentServices.h"
#include "widgets/editor_area.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>

using namespace MenuActionIds;

namespace {
// Answers of the application's Save/Discard/Cancel box.
enum SaveAnswer { AnswerSave = 0, AnswerCancel = 1, AnswerDiscard = 2 };

void setActionsEnabled(MPApplication *app, std::initializer_list<IdList> ids, bool enabled)
{
    for (const IdList id : ids) {
        if (QAction *action = app->getMenuItemAction(id))
            action->setEnabled(enabled);
    }
}

void setActionText(MPApplication *app, IdList id, MenuStrings::MenuStringId text)
{
    if (QAction *action = app->getMenuItemAction(id))
        action->setText(GetMenuString(text));
}
} // namespace

void DataWindow::setUpToolStrip()
{
    toolScrollArea = new DataToolScrollArea(this);
    toolWidget = new DataToolWidget(this, nullptr);
    toolScrollArea->setWidget(toolWidget);
    if (MPApplication *app = MPApplication::instance())
        toolWidgetShown = app->dataWindowDefaults().showToolBar;
    toolScrollArea->setVisible(toolWidgetShown);
}

int DataWindow::toolStripHeight() const
{
    if (!toolWidgetShown || !toolScrollArea)
        return 0;
    const QLayout *box = layout();
    return toolScrollArea->height() + (box ? box->spacing() : 0);
}

void DataWindow::showToolWidget(bool show)
{
    toolWidgetShown = show;
    if (toolScrollArea)
        toolScrollArea->setVisible(show);
    adjustMenuState();
}

bool DataWindow::doSave()
{
    return SaveData(this);
}

bool DataWindow::doSaveAs()
{
    return SaveDataAs(this);
}

bool DataWindow::saveBeforeClose()
{
    // Only a window whose changes are really gone to a file may close,
    // whatever the save reports.
    doSave();
    return !isWindowChanged();
}

bool DataWindow::settleChangesBeforeClose()
{
    if (!isWindowChanged())
        return true;
    switch (closeSaveOption) {
    case MP::DiscardChanges:
        return true;
    case MP::DoSave:
        return saveBeforeClose();
    case MP::AskSave:
    default:
        break;
    }
    MPApplication *app = MPApplication::instance();
    switch (app->showSaveWindowMessage(MiscStrings::Misc153, getWindowName(), this)) {
    case AnswerDiscard:
        return true;
    case AnswerCancel:
        return false;
    default:
        return saveBeforeClose();
    }
}

bool DataWindow::AcceptCloseEvent()
{
    MPApplication *app = MPApplication::instance();
    // Shift at the close is the user's own choice to close without saving.
    const bool noQuestion = !app->isQuitInProgress() && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    // Plots cannot keep copies of their data windows yet (no plot selection
    // exists), so nothing is archived here.
    if (!noQuestion && !settleChangesBeforeClose())
        return false;
    restoreNormalState();
    if (app->findFrontWindowOfType(AnyWindowType, true, true) == this) {
        WindowBase *next = app->findNthFrontWindowOfType(1, AnyWindowType, true, true);
        app->showColumnFormatPalette(next && next->getWindowType() == DataWindowType);
    }
    return true;
}

void DataWindow::adjustMenuState()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    const std::initializer_list<IdList> gridCommands = {OverwriteMode, InsertMode,   AppendColumns, InsertColumn,
                                                        DeleteColumn,  InsertRow,    DeleteRow,     MenuActionIds::AddRows,
                                                        CompressRows,  GoToCell};
    const std::initializer_list<IdList> selectionCommands = {AscendingSort, DescendingSort, CreateSeries,
                                                             Transpose,     SliceData,      BinData};
    const std::initializer_list<IdList> otherFunctions = {Statistics,    MenuActionIds::StudentT, MenuActionIds::Anova,
                                                          MenuActionIds::Wilcoxon, KruskalWallis, MenuActionIds::Friedman,
                                                          MenuActionIds::Mask, Unmask, InvertMask};
    const QTableView *mainView = getTableView();
    const DataTableView *focusView = dataTable ? dataTable->getCurrentFocusView() : nullptr;
    const bool gridFocus = (focusView && focusView->hasFocus()) || (mainView && mainView->hasFocus());
    if (noteEditorHasFocus()) {
        setActionsEnabled(app, {EditorUndo}, noteEditor->isUndoAvailable());
        setActionsEnabled(app, {EditorRedo}, noteEditor->isRedoAvailable());
        setActionsEnabled(app, {Cut, Copy, Clear}, noteEditor->isCopyAvailable());
        setActionsEnabled(app, {Paste}, true);
        setActionsEnabled(app, {ClearData}, false);
        setActionsEnabled(app, gridCommands, false);
        setActionsEnabled(app, selectionCommands, false);
        setActionsEnabled(app, otherFunctions, false);
    } else if (gridFocus) {
        const bool selection = hasSelection();
        setActionsEnabled(app, {Cut, Copy, Paste, Clear, ClearData}, true);
        setActionsEnabled(app, gridCommands, true);
        setActionsEnabled(app, selectionCommands, selection);
        setActionsEnabled(app, otherFunctions, true);
        // Update Plot follows the front plot's selection, which plots cannot
        // hold yet, so it is left as the menus set it.
    }
    // The strip belongs to this window, so its sorts follow the window
    // whichever widget has the focus.
    const bool sorts = !noteEditorHasFocus() && hasSelection();
    if (toolWidget) {
        toolWidget->setToolEnableState(DataToolWidget::AscendingSortTool, sorts);
        toolWidget->setToolEnableState(DataToolWidget::DescendingSortTool, sorts);
    }
    setActionText(app, ShowDataTools, toolWidgetShown ? MenuStrings::Menu143 : MenuStrings::Menu144);
    setActionText(app, ShowPostedNote, noteShown ? MenuStrings::Menu142 : MenuStrings::Menu141);
}
