#pragma once

#include "app/WindowBase.h"

class PlotScriptWidget;

// The single plot-script window. Only its template link exists yet; the
// script document and its runner join with the plot scripts themselves.
class PlotScriptWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit PlotScriptWindow(QWidget *parent);
    ~PlotScriptWindow() override;

    // The editor that owns the script document.
    PlotScriptWidget *getScriptWidget() const { return scriptWidget; }

    // The id of the plot window used as the script's template, -1 when none.
    int getAttachedPlotId() const { return attachedPlotId; }
    void setAttachedPlotId(int plotId) { attachedPlotId = plotId; }
    bool testIsScriptPlot(int plotId) const { return attachedPlotId != -1 && plotId == attachedPlotId; }

    // A new empty script: unchanged, no file, untitled.
    void resetToDefaults();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PlotScriptWidget *scriptWidget = nullptr;
    int attachedPlotId = -1;
};
