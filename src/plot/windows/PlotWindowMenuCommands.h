#pragma once

class PlotWindow;

// The Plot and Curve Fit menus' commands on the window the application
// chose; each does nothing without a window.
void doPWToggleTools(PlotWindow *window);
void doPWGroupSelection(PlotWindow *window);
void doPWUngroupSelection(PlotWindow *window);
// kind 0 left, 1 right, 2 top, 3 bottom, 4 vertical centre, 5 horizontal centre.
void doPWAlignObjects(PlotWindow *window, int kind);
void doPWShiftObjectUp(PlotWindow *window);
void doPWShiftObjectDown(PlotWindow *window);
void doPWSendToFront(PlotWindow *window);
void doPWSendToBack(PlotWindow *window);
void doPWEditObject(PlotWindow *window);
void doPWEditColors(PlotWindow *window);
void doPWEditArrowHeads(PlotWindow *window);
void doPWShowRulersAndGrids(PlotWindow *window);
void doSetPlotView(PlotWindow *window);
void doPWTextOptions(PlotWindow *window);
void doShowPlotSize(PlotWindow *window);
void doPWValueLabelFormat(PlotWindow *window);
void doPWEquationLabelFormat(PlotWindow *window);
void doSaveLayout(PlotWindow *window);
void doPWPlotOptions(PlotWindow *window);
void doPWAxisOptions(PlotWindow *window);
void doPWVarSettings(PlotWindow *window);
// kind 0 linear .. 9 interpolate; 10 and above the general fit of id kind - 10.
void doPWSelectCurveFit(PlotWindow *window, int kind);
void doEditGeneralFitLibrary(PlotWindow *window);
void doEditFitOptions(PlotWindow *window);
void doExportFitTable(PlotWindow *window);
