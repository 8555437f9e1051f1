// The single-instance windows (page layout, Formula Entry, macro calculator,
// plot script, clipboard, history and the column-format palette): their
// showing and hiding. Each is made where its class lives; the placement rules
// every window uses to stay on the screen are the shell's
// (shell/ApplicationGeometry.cpp).
#include "shell/MPApplication.h"

#include "commands/ClipboardWindow.h"
#include "commands/HistoryWindow.h"
#include "core/Accessors.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptWindow.h"

#include <QApplication>

namespace {
// Shows a single window, or hides it and hands the focus to the front window.
template <class Window>
void showOrHide(MPApplication &app, Window *window, bool show)
{
    if (show) {
        window->showTheWindow();
        // The window classes do not place themselves yet; the screen rules
        // keep a single window reachable whatever size it was left at.
        app.validateWindowSize(window);
        app.validateWindowPosition(window);
        return;
    }
    emit window->aboutToHide();
    window->hideTheWindow();
    app.setActiveWindow(app.findFrontWindowOfType(AnyWindowType, true, true));
}
} // namespace

void MPApplication::do_showHideFormulaEntry(bool show)
{
    if (!getFormulaEntryWindow())
        createNewFormulaEntryWin();
    if (FormulaEntry *window = getFormulaEntryWindow())
        showOrHide(*this, window, show);
}

void MPApplication::do_showHideMacroCalc(bool show)
{
    if (!getMacroCalculatorWindow())
        createNewMacroCalculatorWin();
    MacroCalculator *window = getMacroCalculatorWindow();
    if (!window)
        return;
    showOrHide(*this, window, show);
}

void MPApplication::do_showHideClipboard(bool show)
{
    auto *window = qobject_cast<ClipboardWindow *>(clipboardWindow.data());
    if (!window && show) {
        window = new ClipboardWindow(nullptr);
        setSingleWindowFlags(window, false);
        addNewWindow(window, false);
    }
    if (!window) {
        setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
        return;
    }
    showOrHide(*this, window, show);
    if (show)
        window->updateDisplayContents();
}

void MPApplication::do_showHideHistory(bool show)
{
    auto *window = qobject_cast<UndoView *>(historyWindow.data());
    if (!window && show) {
        window = new UndoView(nullptr);
        setSingleWindowFlags(window, true);
        addNewWindow(window, false);
    }
    if (!window) {
        setActiveWindow(findFrontWindowOfType(AnyWindowType, true, true));
        return;
    }
    showOrHide(*this, window, show);
    window->checkUndoViewMenu(show);
}

void MPApplication::do_showHidePlotScriptWindow(bool show)
{
    PlotScriptWindow *script = getPlotScriptWindow();
    if (!script)
        return;
    if (show)
        script->showTheWindow();
    else
        script->hideTheWindow();
}

void MPApplication::showColumnFormatPalette(bool show)
{
    QWidget *palette = columnFormatPalette;
    if (!palette)
        return;
    if (!show) {
        if (palette->isVisible()) {
            palette->setVisible(false);
            palette->lower();
        }
        return;
    }
    // Only when the user has the palette switched on, which its menu command's check shows.
    const QAction *command = getMenuItemAction(MenuActionIds::ColumnFormatting);
    if (!command || !command->isChecked() || palette->isVisible())
        return;
    palette->setVisible(true);
    // The keyboard stays with the data.
    if (WindowBase *data = findFrontWindowOfType(DataWindowType, true, false))
        data->activateWindow();
}

void MPApplication::showCurrentPalettes(MPWinType frontType)
{
    showColumnFormatPalette(frontType == DataWindowType || frontType == ColumnFormatType);
}

void MPApplication::showWindow(WindowBase *window, bool visible)
{
    if (window)
        window->setVisible(visible);
}
