#pragma once

#include "shell/WindowBase.h"
#include "shell/WindowClasses.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

// The window registry's look-ups, for code that needs nothing else of the
// application. Null when no such window is open.
DataWindow *GetDataWindowFromId(int id);
PlotWindow *GetPlotWindowFromId(int id);
WindowBase *FindFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating);
WindowBase *FindNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating);
// The id of the active plot window, or -1.
int GetActivePlotWindowId();

// The open document windows, front first.
const QVector<QPointer<QWidget>> &GetDataWindowList();
const QVector<QPointer<QWidget>> &GetPlotWindowList();
int GetPlotWindowListCount();
PlotWindow *GetPlotWindowFromEndPosition(int n);
// A plot window's id and its place counted from the newest (0), the form
// layout files keep; -1 when there is no such window (or no application).
int GetPlotWindowIdAtEndPosition(int n);
int GetPlotEndPositionOfWindow(int id);
// The data window's id, or -1 when it is no open data window.
int GetIdFromDataWindow(QPointer<QWidget> window);

// The single windows of the program.
LayoutWindow *GetLayoutWindow();
FormulaEntry *GetFormulaEntryWindow();
MacroCalculator *GetMacroCalculatorWindow();
PlotScriptWindow *GetPlotScriptWindow();
