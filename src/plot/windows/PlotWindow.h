#pragma once

#include "app/WindowBase.h"
#include "core/ImageSettings.h"
#include "curvefit/GeneralFitTable.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotSettings.h"

// The document window of one plot. Only what the registry and start-up need
// exists yet: id, counts, the canvas that holds the plot's model, and the
// close; tools and commands join with the plot windows themselves.
class PlotWindow : public WindowBase
{
    Q_OBJECT
public:
    enum { TextPlotType = 16, FunctionPlotType = 21 };

    PlotWindow(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, QWidget *parent);
    // A copy of a plot window, with an id of its own.
    PlotWindow(const PlotWindow &source, QWidget *parent);
    ~PlotWindow() override;

    int getWindowId() const { return windowId; }
    // The model lives once, in the canvas; the window forwards to it.
    Plot *getPlot() const { return plot; }
    const PlotSettings &getPlotSettings() const { return plot->getPlotSettings(); }
    const GeneralFitTable &getGeneralFitTable() const { return generalFits; }
    const ImageSettings &getImageSettings() const { return imageSettings; }
    int getPlotType() const { return getPlotSettings().plotType; }
    // Text and function plots draw no data, so they have no variables a
    // template could repeat.
    bool plotsDataVariables() const
    {
        return getPlotType() != TextPlotType && getPlotType() != FunctionPlotType;
    }
    // The live plot mark, set by the plot builders.
    bool isActivePlot() const { return activePlot; }
    void setActivePlot(bool on) { activePlot = on; }

    // The data the plot shows. A copied plot starts with an empty selection.
    PlotSelection &getPlotSelection() { return plot->getPlotSelection(); }
    const PlotSelection &getPlotSelection() const { return plot->getPlotSelection(); }
    // The hidden copies of data windows that an archived plot shows instead
    // of the live windows, by id in the order they were made.
    bool hasArchivedData() const { return !m_archiveDataList.isEmpty(); }
    void addWinToArchiveList(int id);
    QVector<int> getArchiveDataList() const { return m_archiveDataList; }
    // Forgets the copies without closing them.
    void clearArchivedData();
    // Closes the copies and empties the selection that named them.
    void closeArchivedData();
    // An archived plot keeps its own general fits: later edits of the
    // application's library do not reach it.
    void markGenFitTablePrivate() { m_genFitTablePrivate = true; }
    bool isGenFitTablePrivate() const { return m_genFitTablePrivate; }

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

    // What an activated plot hands to the application: its settings become
    // the master settings, its gallery command takes the gallery shortcut.
    void doUpdateMasterPlotSettings();
    void doUpdatePlotMenuCmdKeys();

    static bool allowAnotherPlotWindow(int extra);
    static int m_plotWinCount;
    static int m_nextRefNum;

public slots:
    // File > Close; the modifier closes without saving.
    bool doClose(bool modifier = false) override;

protected:
    struct LayoutMode {};
    // The page-layout window: not counted among the plot windows and without an id.
    PlotWindow(LayoutMode, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpWindow();

    int windowId = -1;
    Plot *plot = nullptr; // a child widget, deleted with the window
    GeneralFitTable generalFits;
    ImageSettings imageSettings;
    bool activePlot = false;
    QVector<int> m_archiveDataList;
    bool m_genFitTablePrivate = false;
};
