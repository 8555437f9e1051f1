/*
 * Carries out the window's edit, page setup and data commands, mostly by handing the plot to
 * PlotWindowRouting or to its own methods. Commands that alter the page then repaint it, while
 * those for error bars, added values, overlay markers and extraction refresh the menu state.
 */
#include "plot/windows/PlotWindow.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/PaperSize.h"
#include "core/PrinterSetup.h"
#include "plot/windows/PlotWindowRouting.h"

#include <QPageSetupDialog>
#include <QPrinter>

void PlotWindow::doCut(bool)
{
    PlotWindowRouting::cut(*plot);
    plot->update();
}

void PlotWindow::doCopy(bool)
{
    PlotWindowRouting::copy(*plot);
}

void PlotWindow::doPaste(bool)
{
    PlotWindowRouting::paste(*plot);
    plot->update();
}

void PlotWindow::doClear(bool)
{
    // Steps pushed by DeleteSelection fall inside this macro, so a single undo reverts them
    // together.
    beginUndoMacro(MiscStrings::Misc509);
    plot->DeleteSelection();
    endUndoMacro();
    plot->update();
}

void PlotWindow::doDuplicateSelection()
{
    plot->DuplicateSelection();
    plot->update();
}

void PlotWindow::doSelectAll()
{
    plot->SelectAll();
    plot->update();
}

void PlotWindow::doPageSetup()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Held by reference, so setLayout below changes the stored page setup itself; a cancelled
    // dialog returns before that write.
    PaperSize &paper = GetPageSetup(1);
    SetUpPrinterPage(printer, paper);
    QPageSetupDialog dialog(&printer, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    paper.setLayout(printer.pageLayout());
    emit app->sendPlotUpdate();
}

void PlotWindow::extractDataClicked()
{
    // A layout window shows its plots instead of extracting data directly.
    if (layoutWindow)
        PlotWindowRouting::showLayoutPlots(*plot);
    else
        plot->doExtractDataClicked();
}

void PlotWindow::doSetErrorBars()
{
    PlotWindowRouting::errorBarDialog(*plot);
    adjustMenuState();
}

void PlotWindow::doSetAddValues(bool checked)
{
    PlotWindowRouting::setAddValues(*plot, checked);
    adjustMenuState();
}

void PlotWindow::doSetOverlayMarkers(bool checked)
{
    PlotWindowRouting::setOverlayMarkers(*plot, checked);
    adjustMenuState();
}

void PlotWindow::doExtractData()
{
    plot->extractPlotDataWindows();
    adjustMenuState();
}
