#include "plot/windows/PlotWindow.h"

#include "app/MPApplication.h"

bool PlotWindow::printPlotWindow(QPrinter *printer)
{
    Plot *plot = getPlot();
    if (plot && plot->printPlot(printer))
        return true;
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(
            tr("Sorry, the plot could not be printed: the printer or its output file could not be opened."));
    return false;
}
