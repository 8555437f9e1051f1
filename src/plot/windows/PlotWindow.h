#pragma once

#include "app/ImageSettings.h"
#include "app/WindowBase.h"
#include "curvefit/GeneralFitTable.h"
#include "plot/settings/PlotSettings.h"

// The document window of one plot. Only what the registry and start-up need
// exists yet: id, counts, settings copies and the close; the canvas, tools and
// commands join with the plot windows themselves.
class PlotWindow : public WindowBase
{
    Q_OBJECT
public:
    PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent);
    ~PlotWindow() override;

    int getWindowId() const { return windowId; }
    const PlotSettings &getPlotSettings() const { return plotSettings; }
    const GeneralFitTable &getGeneralFitTable() const { return generalFits; }
    const ImageSettings &getImageSettings() const { return imageSettings; }
    // The live plot mark, set by the plot builders.
    bool isActivePlot() const { return activePlot; }

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

    static bool allowAnotherPlotWindow(int extra);
    static int m_plotWinCount;
    static int m_nextRefNum;

protected:
    struct LayoutMode {};
    // The page-layout window: not counted among the plot windows and without an id.
    PlotWindow(LayoutMode, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;

private:
    int windowId = -1;
    PlotSettings plotSettings;
    GeneralFitTable generalFits;
    ImageSettings imageSettings;
    bool activePlot = false;
};
