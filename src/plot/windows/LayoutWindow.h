#pragma once

#include "plot/settings/Attributes.h"
#include "plot/windows/LayoutRecords.h"
#include "plot/windows/PlotWindow.h"

#include <functional>

// The single page-layout window: a plot window whose page has the paper
// size and holds layout objects, each showing one plot window. Closing it
// hides it; New Layout and opening a layout file reuse it.
class LayoutWindow : public PlotWindow
{
    Q_OBJECT
public:
    explicit LayoutWindow(QWidget *parent);
    // A hidden page that a layout file is read into before it replaces the
    // open layout: it takes no window number and is never shown.
    struct Scratch {};
    explicit LayoutWindow(Scratch);
    ~LayoutWindow() override;

    const Attributes &getBackground() const { return getPageBackground(); }
    // The background as read from a file: no undo step, no change mark.
    void setBackground(const Attributes &background);
    const Attributes *getLayoutBackground() const override { return &pageBackground; }
    // The page's canvas.
    QWidget *getPageWidget() const { return getPlot(); }

    // A new empty layout: default background, unchanged, no file, untitled.
    void resetToDefaults();
    // False when the user cancels or the save fails; true otherwise.
    bool checkForSaving();

    const PlotArrangment &getPlotArrangment() const { return m_arrangement; }
    void setPlotArrangment(const PlotArrangment &arrangement) { m_arrangement = arrangement; }
    bool getFixPlotAspectRatio() const { return m_arrangement.m_fixPlotAspectRatio; }
    void setFixPlotAspectRatio(bool on) { m_arrangement.m_fixPlotAspectRatio = on; }
    bool getSavePlotsWithLayout() const { return m_savePlotsWithLayout; }
    void setSavePlotsWithLayout(bool on) { m_savePlotsWithLayout = on; }

    // Save and Save As come from the document files, which sit above the
    // windows; while they are not installed, saving says it cannot be done.
    struct SaveHooks {
        std::function<bool(LayoutWindow *)> save;
        std::function<bool(LayoutWindow *)> saveAs;
    };
    static void setSaveHooks(SaveHooks hooks);

    bool closeWindow(MP::SaveOptions save = MP::AskSave) override;

public slots:
    void paperSizeChanged();
    void addPlotToLayout(int position = -1);
    void arrangePlots();
    void editLayoutBackground();
    // Where the layout window was last, or the top-left of the screen, moved
    // back onto the screen when it would leave it.
    void adjustWindowPosition(bool resetPosition = false) override;
    void receiveWindowPositionMove() override {}
    bool doClose(bool modifier = false) override;
    bool doSave() override;
    bool doSaveAs() override;

protected:
    bool AcceptCloseEvent() override;
    void closeEvent(QCloseEvent *event) override;

private:
    PlotArrangment m_arrangement{2, 1, 25, 25, true};
    bool m_savePlotsWithLayout = false;
};
