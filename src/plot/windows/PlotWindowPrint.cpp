/*
 * Prints the window's plot: doPrint prepares a printer and asks the user, then printPlotWindow
 * draws on it and reports a failure, though only when there is an application to show the message.
 */
#include "plot/windows/PlotWindow.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/PaperSize.h"
#include "core/PrinterSetup.h"

#include <QPrintDialog>
#include <QPrinter>

bool PlotWindow::printPlotWindow(QPrinter *printer)
{
    Plot *plot = getPlot();
    if (plot && plot->printPlot(printer))
        return true;
    if (MPApplication::instance())
        ShowErrorMessage(
            tr("Sorry, the plot could not be printed: the printer or its output file could not be opened."));
    return false;
}

void PlotWindow::doPrint()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The plot's page set-up; the other one is for text.
    SetUpPrinterPage(printer, GetPageSetup(1));
    // The page set-up is applied before the dialog is made, so the dialog starts from it and the
    // user's changes there win.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(GetMiscString(MiscStrings::Misc25));
    if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
        printPlotWindow(&printer);
}
