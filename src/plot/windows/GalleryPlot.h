#pragma once

class Plot;
class PlotWindow;
class FunctionPlotOptions;
class QString;
template <typename T> class QVector;

// Gives a plot hidden, archived copies of the data windows its selection
// uses, so that it keeps its data when those windows change or close; the
// selection then names the copies. A plot that has copies already keeps
// them. Either way the plot stops being the live plot, and with the
// hide-old-plots preference on its window is hidden. True when the window is
// null or a data window is missing or cannot be copied: the groups before it
// keep their copies, the rest stay linked.
bool archivePlot(PlotWindow *window);

// A Gallery command: the plot selection dialog over the data windows that may
// feed a plot of that type, then a new plot, a replot of the plot window of
// plotWindowId or a copy of it as a template on the new data. True when
// nothing was built (no data window, Cancel, text columns refused).
bool getVariableSelection(int plotType, int &plotWindowId, bool newPlotAllowed, bool replotAllowed,
                          bool isTemplate, bool hasArchivedData);

// The fits of the template's k-th plotted variable go to the target's k-th
// one (X columns and bubble sizes are no plotted variables). True when a
// data window of either plot is missing.
bool duplicateCurveFitTemplates(const PlotWindow *templateWindow, PlotWindow *targetWindow);

// After a build: a built window is shown (a replot also takes the arrow
// tool) and its menus follow; a new window whose build failed is discarded
// and another window activated.
void finishPlotBuild(PlotWindow *window, bool failed, bool replot);

// A new text plot, titled "Title", after the live plot kept its data.
bool buildTextPlot();

// A function plot: the function dialog, then a replot of the function plot
// of plotWindowId or a new one. True on Cancel or when its data failed.
bool buildFunctionPlot(int &plotWindowId);
// A hidden, archived data window of X values and the function's Y values;
// its id goes to dataWindowId as soon as it exists. True on failure, and the
// window is then closed again.
bool buildFunctionPlotData(FunctionPlotOptions &options, int &dataWindowId);
// The statements of a function text (after "c1 = " when assigned) with the
// formula library's macros and X as column 0 expanded, from its first line
// only, split at the statement separator.
QVector<QString> functionStatements(const QString &function, bool assigned);
// The selection of a function plot: one group of the data window's X and Y
// columns, and the window listed as the plot's archived data.
void setFunctionPlotData(Plot &plot, int dataWindowId);
