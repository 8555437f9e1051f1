#pragma once

#include <QColor>
#include <QVector>

#include <functional>

class ALink;
class ArrowHead;
class FunctionPlotOptions;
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
    // --- Plot window (plot/windows, widgets/tools) ---
    AxisFormula // link: the coefficients written on OK; code 1 for X2, 0 for Y2; linearAxis
    // --- end of plot window ---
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
// Without a runner every dialog tells the user it is not available yet and
// answers Cancel.
bool run(Request &request);

} // namespace PlotOptionDialogs
