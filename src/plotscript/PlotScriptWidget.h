#pragma once

#include "plotscript/PlotScriptData.h"

#include <QWidget>

class Plot;

// The editor of the plot-script document. It owns the record that the
// plot-script window shows, saves and runs.
class PlotScriptWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotScriptWidget(QWidget *parent = nullptr);
    ~PlotScriptWidget() override;

    const PlotScriptData &getScriptData() const { return data; }
    // Copies the record in; with resetWindows the groups are re-pointed to
    // the data windows open now, since stored ids name those of an earlier run.
    void setAllValues(const PlotScriptData &script, bool resetWindows);
    // The defaults with the widget's own prefix; the controls are not refreshed.
    void resetDefaults();
    void updateAllControls();

    // The template is an open plot window that still exists.
    bool hasAttachedPlot() const;
    bool isPlotAttached(int plotId) const;
    int getAttachedPlotId() const { return data.attachedPlotId; }

    // Runs the record: false when every group was processed, true when the
    // run did not start, was cancelled or stopped at a failure.
    bool run_script(PlotScriptData &script, bool interactive);
    bool run_script(bool interactive) { return run_script(data, interactive); }

signals:
    void scriptModified();

private:
    PlotScriptData data;
};
