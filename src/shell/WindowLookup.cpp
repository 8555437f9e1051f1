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
