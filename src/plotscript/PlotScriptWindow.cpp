#include "plotscript/PlotScriptWindow.h"

#include "app/MPApplication.h"
#include "app/PendingNotice.h"
#include "plotscript/PlotScriptWidget.h"

#include <QCloseEvent>

PlotScriptWindow::PlotScriptWindow(QWidget *parent) : WindowBase(parent, NoWindowType)
{
    windowType = PlotScriptType;
    scriptWidget = new PlotScriptWidget(this);
    scriptWidget->hide();
    ShowPendingNotice(this, tr("Plot scripts cannot be edited or run yet: they arrive in a later version."));
    resetToDefaults();
}

PlotScriptWindow::~PlotScriptWindow() = default;

void PlotScriptWindow::resetToDefaults()
{
    attachedPlotId = -1;
    setWindowChanged(false);
    clearFilePath();
    filePath.clear();
    setWindowTitle(MPApplication::instance()->getMiscString(MiscStrings::Misc858));
}

void PlotScriptWindow::closeEvent(QCloseEvent *event)
{
    // The one plot-script window lives until the program ends; closing hides it.
    hideTheWindow();
    // Accepted, so that closing all windows at quit goes on past this one.
    event->accept();
}
