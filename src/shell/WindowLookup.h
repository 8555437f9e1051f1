#pragma once

#include "shell/WindowBase.h"

class DataWindow;
class PlotWindow;
class WindowBase;

// The window registry's look-ups, for code that needs nothing else of the
// application. Null when no such window is open.
DataWindow *GetDataWindowFromId(int id);
PlotWindow *GetPlotWindowFromId(int id);
WindowBase *FindFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating);
WindowBase *FindNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating);
// The id of the active plot window, or -1.
int GetActivePlotWindowId();
