#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class PlotScriptData;
class QWidget;

// What formula scripts and calculator programs ask of the plot-script
// window, which stands above the formula engine: the plot scripts install
// these at start-up. Each answers true on failure; while a slot is empty
// the request fails.
struct PlotScriptServices {
    // Copies a parsed script into the window's script and runs it.
    // interactive lets the step before the run ask the user.
    std::function<bool(const PlotScriptData &script, bool interactive)> runParsed;
    // Runs the window's own script.
    std::function<bool(bool interactive)> runCurrent;
    // Opens a plot-script file named by a script (ExecuteLoadScript).
    std::function<bool(const QString &path)> loadScript;
};
PlotScriptServices &plotScriptServices();

// What a running calculator program asks of the windows around it: the
// input, prompt and results dialogs and the plot-script actions. The
// calculator uses the defaults below unless another set is installed (the
// calculator windows install theirs; tests install fakes).
class CalcRunServices
{
public:
    virtual ~CalcRunServices();

    // Asks values.size() numbers (at most six) labelled by labels, starting
    // from values; true when accepted, with values updated.
    virtual bool inputValues(QWidget *parent, const QString &title, const QStringList &labels,
                             QVector<double> &values);
    // One number with a description; true when accepted, with value updated.
    virtual bool promptValue(QWidget *parent, const QString &label, const QString &message, double &value);
    // Shows numbers with their labels (none when every label is empty).
    virtual void viewValues(QWidget *parent, const QString &title, const QStringList &labels,
                            const QVector<double> &values);
    // Plot-script actions through plotScriptServices(); true on failure. The
    // run is interactive. Without a plot-script window both fail.
    virtual bool loadScript(const QString &fileName);
    virtual bool runScript();
};
