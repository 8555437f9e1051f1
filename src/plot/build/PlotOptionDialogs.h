#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QVector>

#include <functional>

class ALink;
class ArrowHead;
class FunctionPlotOptions;
class LabelFormat;
class PlotDefaults;
struct LayoutObjSizeRecord;
class Plot;
class PlotSelection;
class PlotSettings;
class QWidget;

// The modal dialogs that plot building asks, behind one runner: the program
// installs its dialogs at start-up, and tests install answers of their own.
namespace PlotOptionDialogs
{

enum class Kind {
    DuplicateCategories, // code: in the last choice, out the treatment 0 .. 6
    FunctionPlot,        // function and action (1 New Plot, 0 Replot); replotAllowed
    PlotOptions,         // code out: the rebuild kind, 0 none
    AxisOptions,         // code in: the first tab; out: the rebuild kind
    VariableSettings,    // code in: the variable; out: the rebuild kind
    TextOptions,         // code out: the rebuild value
    SaveLayout,          // code out: 1 when the plot is to be rebuilt
    PlotSelection,       // plot selection fields; code out: 0 Plot, 1 Replot
    EditArrowHeads,      // arrowHeads and arrowIndex: the list edited in place on OK
    EditColorPalette,    // colors: the palette edited in place on OK
    // --- Plot dialog callers (PlotDialogCalls*.cpp) ---
    // The settings dialogs (PlotOptions, AxisOptions, VariableSettings,
    // ErrorBars) make their own undo step and rebuild; the kinds below edit
    // the records they are given and the caller writes the result back.
    ErrorBars,        // the error bars of the plot's variables
    PlotSize,         // plotSize: the record edited in place on OK
    PlotView,         // code in and out: the zoom in percent
    RulerGrid,        // showRulers, showGrid, metric: edited in place on OK
    NumberFormat,     // format: a number format edited in place on OK
    DateFormat,       // format: a date or time format; relativeTime in
    LayoutObjectSize, // layoutSize: the size record of a plot on the layout page
    // --- end of plot dialog callers ---
    // --- Plot window (plot/windows, widgets/tools) ---
    AxisFormula // link: the coefficients written on OK; code 1 for X2, 0 for Y2; linearAxis
    // --- end of plot window ---
};

// The plot size dialog's record; lengths in hundredths of an inch.
struct PlotSizeRecord {
    bool setAxisOffset = false;
    bool setAxisSize = false;
    bool setPageSize = false;
    QPointF axisOffset;
    QSizeF axisSize;
    QSizeF pageSize;
};

struct Request {
    Kind kind = Kind::PlotOptions;
    int code = 0;
    FunctionPlotOptions *function = nullptr;
    int *action = nullptr;
    bool replotAllowed = false;
    PlotSettings *settings = nullptr;
    QWidget *parent = nullptr;
    // The plot the dialog edits and previews; null over the master style.
    Plot *plot = nullptr;
    // The plot selection dialog: the plot type, the data windows offered,
    // the selection it fills, and Plot, template and script-mode flags
    // beside replotAllowed.
    int plotType = 0;
    const QVector<int> *windowIds = nullptr;
    ::PlotSelection *selection = nullptr;
    bool plotAllowed = false;
    bool templateInUse = false;
    bool scriptMode = false;
    // The arrow-head and colour-palette editors.
    QVector<ArrowHead> *arrowHeads = nullptr;
    int arrowIndex = 0;
    QVector<QColor> *colors = nullptr;
    // --- Plot dialog callers (PlotDialogCalls*.cpp) ---
    // Text options: settings is a working copy; labelMasks gets one change
    // mask per generated label kind (bit 0 family, 1 size, 2 style, 3 colour,
    // 4 alignment, 5 rotation, 6 erase flag; bit 7, set by Defaults alone,
    // first reduces the labels to one style run) and code the rebuild
    // value (0 none, 1 regroup, 2 rebuild).
    QVector<int> *labelMasks = nullptr;
    PlotSizeRecord *plotSize = nullptr;
    bool *showRulers = nullptr;
    bool *showGrid = nullptr;
    bool *metric = nullptr;
    LabelFormat *format = nullptr;
    bool relativeTime = false;
    // Save layout: the defaults row of the plot type edited in place.
    PlotDefaults *defaults = nullptr;
    LayoutObjSizeRecord *layoutSize = nullptr;
    // --- end of plot dialog callers ---
    // --- Plot window (plot/windows, widgets/tools) ---
    // The axis formula of a custom link, in the form of a linear or a
    // logarithmic second axis.
    ALink *link = nullptr;
    bool linearAxis = true;
    // --- end of plot window ---
};

// True when the dialog was accepted; Cancel changes nothing.
using Runner = std::function<bool(Request &)>;
// The runner in place before, so that a test can put it back.
Runner setRunner(Runner runner);
// Without a runner, which only a bare test application lacks, every dialog
// answers Cancel and the hit is reported as an internal fault.
bool run(Request &request);

} // namespace PlotOptionDialogs
