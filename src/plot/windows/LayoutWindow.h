#pragma once

#include "plot/objects/Attributes.h"
#include "plot/windows/PlotWindow.h"

// The single page-layout window. Its page holds nothing yet: placing plots on
// it joins with the layout window itself.
class LayoutWindow : public PlotWindow
{
    Q_OBJECT
public:
    explicit LayoutWindow(QWidget *parent);
    ~LayoutWindow() override;

    const Attributes &getBackground() const { return getPageBackground(); }
    // The layout's plot canvas.
    QWidget *getPageWidget() const { return page; }

    // A new empty layout: default background, unchanged, no file, untitled.
    void resetToDefaults();
    // False when the user cancels or the save fails; true otherwise.
    bool checkForSaving();

public slots:
    void paperSizeChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *page;
};
