// The Layout and Windows menu commands: placing plots on the page layout,
// and listing, showing, hiding, closing and renaming windows, with the
// recent layout files.
#include "shell/MPApplication.h"

#include "shell/DataDialogRunner.h"
#include "commands/RenameDialog.h"

#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QFileInfo>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>

using namespace MenuActionIds;

// ---- Layout

void MPApplication::Layout_AboutToShow()
{
    // Runs as the menu opens and rebuilds the plot submenu from the current windows, so entries
    // left by plots closed since the last opening go with the clear.
    QMenu *menu = getMenu(SelectPlotMenuId);
    if (!menu)
        return;
    menu->clear();
    if (!plotWindowList.isEmpty()) {
        buildLayoutPlotSelectionMenu(menu, true);
        return;
    }
    // With no plot window the submenu still gets one disabled entry, registered under the same id,
    // so SelectPlotEntry refers to an entry that exists after the clear.
    QAction *entry = menu->addAction(getMenuString(MenuStrings::Menu210));
    entry->setShortcut(getCmdKeySequence(getMenuActionIdKeyAssignment(SelectPlotEntry)));
    entry->setEnabled(false);
    registerAction(SelectPlotEntry, entry);
}

namespace
{
// The Layout commands act on the front window when it is the layout window.
LayoutWindow *frontLayout(MPApplication &app)
{
    // The type is tested before the cast, and null comes back both for no window and for a front
    // window of another type; the Layout commands then do nothing, even if a layout is open
    // further back.
    WindowBase *front = app.findFrontWindowOfType(AnyWindowType, true, true);
    return front && front->getWindowType() == LayoutWindowType ? qobject_cast<LayoutWindow *>(front) : nullptr;
}
} // namespace

void MPApplication::Layout_NewPosition()
{
    // Passes -1 where Layout_SelectPlot passes the number held by the chosen entry, which it
    // accepts only from 0 up.
    if (LayoutWindow *layout = frontLayout(*this))
        layout->addPlotToLayout(-1);
}

void MPApplication::Layout_ArrangePlots()
{
    if (LayoutWindow *layout = frontLayout(*this))
        layout->arrangePlots();
}

void MPApplication::Layout_SetBackground()
{
    if (LayoutWindow *layout = frontLayout(*this))
        layout->editLayoutBackground();
}

void MPApplication::Layout_SelectPlot(QAction *action)
{
    LayoutWindow *layout = frontLayout(*this);
    // An entry without data would read as 0 and pass this test. The placeholder from
    // Layout_AboutToShow has none, but it is disabled and cannot be triggered.
    if (layout && action && action->data().toInt() >= 0)
        layout->addPlotToLayout(action->data().toInt());
}

// ---- Windows

void MPApplication::Windows_AboutToShow()
{
    // Two minus signs in the user's number format: with '-' as the sign, a hidden window named
    // Data is listed as --Data.
    const QString hiddenMark = QString(2, numberSettingsRecord.minusSign);
    // The window's id travels in the entry's data; the select handlers look the window up by it,
    // so the order of the entries may change freely.
    const auto listEntry = [&hiddenMark](QMenu *menu, const WindowBase *window, int id) {
        QAction *entry = menu->addAction((window->isVisible() ? QString() : hiddenMark) + window->getWindowName());
        entry->setData(id);
        return entry;
    };
    const auto emptyEntry = [this](QMenu *menu, MenuStrings::MenuStringId text, IdList id) {
        QAction *entry = menu->addAction(getMenuString(text));
        entry->setEnabled(false);
        registerAction(id, entry);
    };

    buildHideWindowList();

    if (QMenu *showData = getMenu(ShowDataMenuId)) {
        showData->clear();
        bool listed = false;
        // Walks from the end, so the last window in the order list comes first in the menu. The
        // list holds guarded pointers; one whose window was deleted casts to null and is skipped.
        for (int i = dataWindowOrderList.size() - 1; i >= 0; --i) {
            const auto *data = qobject_cast<DataWindow *>(dataWindowOrderList.at(i).data());
            if (!data || data->isArchived())
                continue;
            QAction *entry = listEntry(showData, data, data->getWindowId());
            // One action id stands for the whole list, so just the first entry is registered under
            // it.
            if (!listed)
                registerAction(ShowDataEntry, entry);
            listed = true;
        }
        if (!listed)
            emptyEntry(showData, MenuStrings::Menu208, ShowDataEntry);
    }

    if (QMenu *showPlot = getMenu(ShowPlotMenuId)) {
        showPlot->clear();
        bool listed = false;
        for (int i = plotWindowList.size() - 1; i >= 0; --i) {
            const auto *plot = qobject_cast<PlotWindow *>(plotWindowList.at(i).data());
            if (!plot)
                continue;
            QAction *entry = listEntry(showPlot, plot, plot->getWindowId());
            if (!listed)
                registerAction(ShowPlotEntry, entry);
            listed = true;
        }
        if (plotWindowList.isEmpty())
            emptyEntry(showPlot, MenuStrings::Menu210, ShowPlotEntry);
    }

    if (QMenu *showLayout = getMenu(ShowLayoutMenuId)) {
        showLayout->clear();
        // These entries are connected one by one. The clear above deletes the old actions with
        // their connections, so reopening the menu does not make a click fire twice.
        if (const LayoutWindow *layout = getLayoutWindow()) {
            QAction *entry = showLayout->addAction(layout->getWindowName());
            entry->setData(0);
            registerListEntry(ShowLayoutEntry, entry);
            connect(entry, &QAction::triggered, this, &MPApplication::Windows_ShowLayout);
        }
        if (!recentLayouts.list.isEmpty()) {
            showLayout->addSeparator();
            const QVector<QString> names = recentLayouts.getNameList(true);
            // The lambda keeps the position, not the path, and Windows_OpenRecentLayout uses it as
            // an index into recentLayouts.list; the names must therefore follow the order of that
            // list.
            for (int i = 0; i < names.size(); ++i) {
                QAction *entry = showLayout->addAction(names.at(i));
                connect(entry, &QAction::triggered, this, [this, i] { Windows_OpenRecentLayout(i); });
            }
            showLayout->addSeparator();
            connect(showLayout->addAction(getMenuString(MenuStrings::Menu34)), &QAction::triggered, this,
                    &MPApplication::Windows_ClearLayoutHistory);
        }
    }
}

void MPApplication::Windows_SelectHideWindowFromList(QAction *action)
{
    if (!action)
        return;
    // Unlike the show lists, this entry holds a position in windowOrderList, not a window id, so
    // it is checked against the present size before use.
    const int index = action->data().toInt();
    if (index < 0 || index >= windowOrderList.size())
        return;
    // A copy, not a reference into the list: the same entry is handed to moveWindowToBack after
    // the hide, whatever has happened to the list by then.
    const QPointer<QWidget> entry = windowOrderList.at(index);
    if (WindowBase *window = getWindowBase(entry)) {
        // Four window types are hidden by their own show/hide routines, the ones the menu commands
        // below call with true; here they get false.
        switch (window->getWindowType()) {
        case FormulaEntryType:
            do_showHideFormulaEntry(false);
            break;
        case MacroCalculatorType:
            do_showHideMacroCalc(false);
            break;
        case PlotScriptType:
            do_showHidePlotScriptWindow(false);
            break;
        case HistoryType:
            do_showHideHistory(false);
            break;
        default:
            // The order matters: the window is hidden and sent to the back first, so that
            // frontCommandWindow is asked for the next active window only afterwards.
            window->hideTheWindow();
            moveWindowToBack(entry);
            setActiveWindow(frontCommandWindow());
            break;
        }
    }
    // Positions may have shifted with the move, so the entries are numbered anew.
    buildHideWindowList();
}

namespace {
// Accepts null, for an id that no longer finds a window. A window in the small state is brought
// back to normal size before it is shown.
void showListedWindow(WindowBase *window)
{
    if (!window)
        return;
    if (window->isWindowStateSmall())
        window->restoreNormalState();
    window->showTheWindow();
}
} // namespace

void MPApplication::Windows_SelectDataWindowFromList(QAction *action)
{
    if (action)
        showListedWindow(getDataWindowFromId(action->data().toInt()));
}

void MPApplication::Windows_SelectPlotWindowFromList(QAction *action)
{
    if (action)
        showListedWindow(getPlotWindowFromId(action->data().toInt()));
}

void MPApplication::Windows_ShowLayout()
{
    if (LayoutWindow *layout = getLayoutWindow())
        layout->showTheWindow();
}

void MPApplication::Windows_OpenRecentLayout(int index)
{
    if (index < 0 || index >= recentLayouts.list.size()) {
        MPBeep();
        return;
    }
    // Copied by value, since opening a file may change the recent list, and the entry is still
    // needed afterwards to remove it.
    const NamePathPair entry = recentLayouts.list.at(index);
    const QString path = entry.getFileName();
    // A layout that has gone says so, as a recent document does, and keeps
    // its entry: it may come back, as on a drive not mounted now.
    if (!QFileInfo::exists(path)) {
        showErrorMessage1Arg(ErrorStrings::Err96, path);
        return;
    }
    // The open reports its own failure; only a layout now open leaves the list.
    if (!OpenAFile(path, true, true, false))
        recentLayouts.removeFromList(entry);
}

void MPApplication::Windows_ClearLayoutHistory()
{
    recentLayouts.list.clear();
}

void MPApplication::Windows_ShowAllPlots()
{
    // Iterates over a copy, so a change to plotWindowList while windows are shown cannot upset the
    // index.
    const QVector<QPointer<QWidget>> plots = plotWindowList;
    for (int i = plots.size() - 1; i >= 0; --i) {
        if (auto *plot = qobject_cast<PlotWindow *>(plots.at(i).data()))
            plot->showTheWindow();
    }
}

void MPApplication::Windows_HideAllPlots()
{
    const QVector<QPointer<QWidget>> plots = plotWindowList;
    for (int i = plots.size() - 1; i >= 0; --i) {
        if (auto *plot = qobject_cast<PlotWindow *>(plots.at(i).data())) {
            plot->hideTheWindow();
            moveWindowToBack(plots.at(i));
        }
    }
    // Activated once after the loop, when all plots are hidden, rather than after each one, which
    // could activate a plot about to be hidden.
    setActiveWindow(frontCommandWindow());
}

void MPApplication::Windows_CloseAllPlotWindows()
{
    doCloseAllPlotWindows();
}

void MPApplication::Windows_CloseAllDataWindows()
{
    // The Formula Entry window's Run button joins here with that window.
    doCloseAllDataWindows();
}

void MPApplication::Windows_ShowHideClipboard()
{
    do_showHideClipboard(true);
}

void MPApplication::Windows_ShowHideMacroCalc()
{
    do_showHideMacroCalc(true);
}

void MPApplication::Windows_ShowHideFormulaEntry()
{
    do_showHideFormulaEntry(true);
}

void MPApplication::Windows_ShowHidePlotScript()
{
    do_showHidePlotScriptWindow(true);
}

void MPApplication::Windows_ShowHideHistory()
{
    do_showHideHistory(true);
}

void MPApplication::Windows_RenameWindow()
{
    WindowBase *window = frontCommandWindow();
    if (!window)
        return;
    const MPWinType type = window->getWindowType();
    // Just data, plot and layout windows can be renamed; for another type an error is signalled
    // before any dialog opens.
    if (type != DataWindowType && type != PlotWindowType && type != LayoutWindowType) {
        signalError();
        return;
    }
    QString name = window->getWindowName();
    RenameDialog dialog(name, window);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    // The command takes its text from the menu string without the dots that announce a dialog:
    // "Rename..." would become "Rename".
    QString text = getMenuString(MenuStrings::Menu222);
    text.remove(QStringLiteral("..."));
    auto *command = new RenameWindowCommand(window, name, text);
    // The step joins the undo stack the window keeps in the undo group; a
    // window without one is renamed directly.
    const QList<QUndoStack *> stacks = undoGroup()->stacks();
    // A window's own stack is recognised by its parent being that window.
    const auto owned = std::find_if(stacks.cbegin(), stacks.cend(),
                                    [window](const QUndoStack *stack) { return stack->parent() == window; });
    if (owned != stacks.cend()) {
        (*owned)->push(command);
    } else {
        // QUndoStack::push would run redo and take ownership of the command; without a stack both
        // the call and the delete have to be done here.
        command->redo();
        delete command;
    }
}
