/*
 * Puts the tool panel, the rulers, the scroll bar controls and the readouts around the canvas, and
 * decides whether the window may close. setUpTools builds the frame and needs the canvas and its
 * scroll area to exist already; its connections then keep rulers and tools in step with scrolling,
 * selection changes and rebuilds. Whether the tools are shown is not stored apart: the panel's own
 * hidden state is the record.
 */
#include "plot/windows/PlotWindow.h"

#include "shell/MPApplication.h"
#include "shell/Messages.h"
#include "plot/windows/PlotToolPanel.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>

void PlotWindow::setUpTools()
{
    toolArea = new PlotToolScrollArea(this);
    toolArea->setObjectName(QStringLiteral("plotToolArea"));
    toolPanel = new PlotToolWidget(plot, toolArea);
    toolArea->setWidget(toolPanel);

    rulers[0] = new RulerWidget(plot, 0, this);
    rulers[1] = new RulerWidget(plot, 1, this);
    rulers[2] = new RulerWidget(plot, 3, this);
    // The canvas's scroll area moves from the window's layout into the grid
    // that puts the panel and the rulers around it.
    auto *grid = new QGridLayout;
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->removeWidget(scrollArea);
        box->addLayout(grid, 1);
    } else {
        // A widget that already has a layout refuses another, so the old one must be deleted
        // before the grid is set.
        delete layout();
        setLayout(grid);
    }
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // The panel fills column 0 over both rows. Ruler 0 takes the corner, ruler 2 the top edge and
    // ruler 1 the left edge of the canvas, which is why only rulers 2 and 1 are connected to the
    // scroll bars below.
    grid->addWidget(toolArea, 0, 0, 2, 1);
    grid->addWidget(rulers[0], 0, 1);
    grid->addWidget(rulers[2], 0, 2);
    grid->addWidget(rulers[1], 1, 1);
    grid->addWidget(scrollArea, 1, 2);

    // The bars sit beside the scroll bars, which are always there for them.
    hBar = new PlotHBarControls(nullptr);
    vBar = new PlotVBarControls(nullptr);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area becomes the parent of both bars, which were made without one.
    scrollArea->addScrollBarWidget(hBar, Qt::AlignLeft);
    scrollArea->addScrollBarWidget(vBar, Qt::AlignTop);
    hBar->setPlotScale(100);
    hBar->setShowOrHide(true);
    connect(hBar, &PlotHBarControls::togglePlotToolsClicked, this, &PlotWindow::togglePlotTools);
    connect(hBar, &PlotHBarControls::plotScaleChanged, this, &PlotWindow::setPlotZoom);
    connect(vBar, &PlotVBarControls::extractDataClicked, this, &PlotWindow::extractDataClicked);

    connectReadouts();

    connect(scrollArea->horizontalScrollBar(), &QScrollBar::valueChanged, rulers[2], &RulerWidget::offsetChanged);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, rulers[1], &RulerWidget::offsetChanged);
    for (RulerWidget *ruler : rulers)
        connect(plot, &Plot::plotRulersChanged, ruler, &RulerWidget::rulersChanged);
    connect(plot, &Plot::showRulersChanged, this, &PlotWindow::setRulersVisible);
    setRulersShown(plot->getShowRulers());

    connect(this, &PlotWindow::toolPanelRefresh, toolPanel, &PlotToolWidget::updateToolValues);
    connect(plot, &Plot::selectionChanged, this, &PlotWindow::updateToolEnableStates);
    connect(plot, &Plot::plotBuilt, this, &PlotWindow::updateToolEnableStates);
    // The signals connected above report later changes only, so the first state is set by hand.
    updateToolEnableStates();
}

PlotSizeWidget *PlotWindow::getSizeReadout() const
{
    // Made on first request, hidden, and owned by the scroll area as its parent; callers get the
    // same widget each time.
    if (!sizeReadout) {
        sizeReadout = new PlotSizeWidget(scrollArea);
        sizeReadout->hide();
    }
    return sizeReadout;
}

PlotIdentWidget *PlotWindow::getIdentReadout() const
{
    if (!identReadout) {
        identReadout = new PlotIdentWidget(scrollArea);
        identReadout->hide();
    }
    return identReadout;
}

int PlotWindow::toolStripWidth() const
{
    return toolArea && !toolArea->isHidden() ? toolArea->sizeHint().width() : 0;
}

bool PlotWindow::areToolsShown() const
{
    // isHidden rather than isVisible: a panel in a window not yet on screen is not visible, but
    // still counts as shown.
    return toolArea && !toolArea->isHidden();
}

void PlotWindow::setToolsShown(bool on)
{
    if (!toolArea)
        return;
    toolArea->setVisible(on);
    hBar->setShowOrHide(on);
}

void PlotWindow::setRulersShown(bool on)
{
    for (RulerWidget *ruler : rulers)
        if (ruler)
            ruler->setVisible(on);
}

void PlotWindow::updateToolEnableStates()
{
    emit plot->setPlotToolEnableState(6, plot->enableIdentifyTool());
    emit plot->setPlotToolEnableState(8, plot->enableDataSelectionTool());
    emit plot->setPlotToolEnableState(9, plot->enableZoomTool());
}

bool PlotWindow::AcceptCloseEvent()
{
    MPApplication *app = MPApplication::instance();
    // Shift closes without saving, except while quitting.
    const bool discard = queryModifiers().shift && !(app && app->isQuitInProgress());
    if (discard || !isWindowChanged() || closeSaveOption == MP::DiscardChanges) {
        restoreNormalState();
        return true;
    }
    // With DoSave the question is skipped and the save below runs at once. In the question, 2
    // closes without saving, 1 keeps the window open, and any other answer saves.
    if (closeSaveOption != MP::DoSave) {
        switch (ShowSaveWindowMessage(MiscStrings::Misc153, getWindowName(), this)) {
        case 2:
            restoreNormalState();
            return true;
        case 1:
            return false;
        default:
            break;
        }
    }
    // A save that failed or was cancelled keeps the window, and so does one
    // that left changes behind (an image or an older version written).
    if (doSave() || isWindowChanged())
        return false;
    restoreNormalState();
    return true;
}
