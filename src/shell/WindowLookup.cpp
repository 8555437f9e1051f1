/*
 * Offers the window registry's queries as free functions that pass their arguments to the
 * application object and return its answer. The application must exist when they are called,
 * except for the two conversions between a plot id and its end position, which test for it and
 * answer -1 without it.
 */
#include "shell/WindowLookup.h"

#include "shell/MPApplication.h"

DataWindow *GetDataWindowFromId(int id)
{
    return MPApplication::instance()->getDataWindowFromId(id);
}

PlotWindow *GetPlotWindowFromId(int id)
{
    return MPApplication::instance()->getPlotWindowFromId(id);
}

WindowBase *FindFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating)
{
    return MPApplication::instance()->findFrontWindowOfType(type, visibleOnly, skipFloating);
}

WindowBase *FindNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating)
{
    return MPApplication::instance()->findNthFrontWindowOfType(n, type, visibleOnly, skipFloating);
}

int GetActivePlotWindowId()
{
    return MPApplication::instance()->getActivePlotWindowId();
}

const QVector<QPointer<QWidget>> &GetDataWindowList()
{
    return MPApplication::instance()->getDataWindowList();
}

const QVector<QPointer<QWidget>> &GetPlotWindowList()
{
    return MPApplication::instance()->getPlotWindowList();
}

int GetPlotWindowListCount()
{
    return MPApplication::instance()->getPlotWindowListCount();
}

PlotWindow *GetPlotWindowFromEndPosition(int n)
{
    return MPApplication::instance()->getPlotWindowFromEndPosition(n);
}

int GetPlotWindowIdAtEndPosition(int n)
{
    const MPApplication *app = MPApplication::instance();
    if (!app || n < 0)
        return -1;
    const QVector<QPointer<QWidget>> &windows = app->getPlotWindowList();
    // Counts back from the last entry of the list: with 5 windows, n = 0 gives index 4 and n = 4
    // gives index 0, while n = 5 gives -1 and so no window. An empty list gives -1 for n = 0 as
    // well.
    const int index = windows.size() - 1 - n;
    return index >= 0 ? app->getIdFromPlotWindow(windows.at(index)) : -1;
}

int GetPlotEndPositionOfWindow(int id)
{
    const MPApplication *app = MPApplication::instance();
    // An id of 0 or less is answered with -1 here and never reaches the registry.
    return app && id > 0 ? app->getPlotPositionFromLayoutList(id) : -1;
}

int GetIdFromDataWindow(QPointer<QWidget> window)
{
    return MPApplication::instance()->getIdFromDataWindow(window);
}

LayoutWindow *GetLayoutWindow()
{
    return MPApplication::instance()->getLayoutWindow();
}

FormulaEntry *GetFormulaEntryWindow()
{
    return MPApplication::instance()->getFormulaEntryWindow();
}

MacroCalculator *GetMacroCalculatorWindow()
{
    return MPApplication::instance()->getMacroCalculatorWindow();
}

PlotScriptWindow *GetPlotScriptWindow()
{
    return MPApplication::instance()->getPlotScriptWindow();
}
