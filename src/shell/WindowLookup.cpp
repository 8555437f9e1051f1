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
