/*
 * Takes a snapshot of which floating windows are visible and where they stand, reading the live
 * windows through the application object. Where a live position cannot be used, the application's
 * stored positions may fill in, by rules that differ between windows.
 */
#include "shell/DefaultWindowPositions.h"

#include "shell/MPApplication.h"
#include "shell/WindowBase.h"

void SetDefaultWindowPositions(DefaultWindowPositions &positions)
{
    positions = DefaultWindowPositions();
}

namespace {
// A window not yet placed keeps the remembered position; so does an absent
// one when keepWhenAbsent is set.
QPoint positionOf(const MPApplication &app, WindowBase *window, const QPoint &stored, bool keepWhenAbsent)
{
    if (!window)
        return keepWhenAbsent ? stored : QPoint(-1, -1);
    // placeFloatingWindow clears this flag. Until then the window's current place says nothing
    // about where it was left, and saving it would lose the stored one.
    if (window->isPositionPending())
        return stored;
    return app.getWindowPosition(window);
}
} // namespace

void getWindowStateAndPosition(DefaultWindowPositions &p)
{
    MPApplication &app = *MPApplication::instance();
    const DefaultWindowPositions &stored = app.getDefaultWindowPositions();
    WindowBase *formula = app.getSingleWindow(FormulaEntryType);
    WindowBase *calculator = app.getSingleWindow(MacroCalculatorType);
    WindowBase *clipboard = app.getSingleWindow(ClipboardType);
    WindowBase *history = app.getSingleWindow(HistoryType);
    WindowBase *script = app.getSingleWindow(PlotScriptType);
    WindowBase *layout = app.getSingleWindow(LayoutWindowType);

    // A window that does not exist counts as not visible, so the null pointers need no check here.
    p.formulaEntryVisible = app.isWindowVisible(formula);
    p.macroCalculatorVisible = app.isWindowVisible(calculator);
    p.clipboardVisible = app.isWindowVisible(clipboard);
    p.historyVisible = app.isWindowVisible(history);
    p.plotScriptVisible = app.isWindowVisible(script);
    p.layoutVisible = app.isWindowVisible(layout);
    p.reservedPosition1 = QPoint(-1, -1);
    p.reservedPosition2 = QPoint(-1, -1);
    // The last argument decides what an absent window leaves behind. A missing clipboard or
    // history window stored at (40, 60) keeps that place, while any of the other four falls back
    // to (-1, -1).
    p.formulaEntryPosition = positionOf(app, formula, stored.formulaEntryPosition, false);
    p.macroCalculatorPosition = positionOf(app, calculator, stored.macroCalculatorPosition, false);
    p.clipboardPosition = positionOf(app, clipboard, stored.clipboardPosition, true);
    p.historyPosition = positionOf(app, history, stored.historyPosition, true);
    p.plotScriptPosition = positionOf(app, script, stored.plotScriptPosition, false);
    p.layoutPosition = positionOf(app, layout, stored.layoutPosition, false);
}
