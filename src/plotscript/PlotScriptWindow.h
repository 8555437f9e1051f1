#pragma once

#include "shell/WindowBase.h"

class PlotScriptWidget;

// The single plot-script window: it holds the widget that edits the script
// document, carries the document's file path and changed state, and tells
// which plot window is the script's template. Closing it only hides it.
class PlotScriptWindow : public WindowBase
{
    Q_OBJECT
public:
    explicit PlotScriptWindow(QWidget *parent);
    ~PlotScriptWindow() override;

    // The editor that owns the script document.
    PlotScriptWidget *getScriptWidget() const { return scriptWidget; }

    // The template plot window's id while it exists, else -1.
    int getAttachedPlotId() const;
    // Makes an open plot window the script's template.
    void setAttachedPlotId(int plotId);
    bool testIsScriptPlot(int plotId) const;

    // True when the caller may go on (close, quit, load another script):
    // the script is unchanged, saved, or its changes are to be dropped.
    bool checkForSaving();
    // A new empty script: defaults, unchanged, no file, untitled.
    void resetToDefaults();
    void doUpdateScriptState();

    bool AcceptCloseEvent() override;

public slots:
    void receiveScriptModified();
    void adjustMenuState() override;
    void adjustWindowPosition(bool resetPosition = false) override;
    bool doClose(bool modifier = false) override;
    // Both answer true when nothing was saved (failed or cancelled).
    bool doSave() override;
    bool doSaveAs() override;
    void doCut(bool modifier = false) override;
    void doCopy(bool modifier = false) override;
    void doPaste(bool modifier = false) override;
    void doClear(bool modifier = false) override;
    void doSelectAll() override;
    void doRename(const QString &name) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PlotScriptWidget *scriptWidget = nullptr;
    bool firstShow = true;
};
