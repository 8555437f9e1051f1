// Removing a fit takes its labels and tables off the plots that show the
// fit's data window.
#include "shell/MPApplication.h"

#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

void MPApplication::removeCurveFitLabel(int dataWindowId, int variable, int fitKind)
{
    if (variable == -1)
        return;
    // A display id names a label or table of a plot that shows the fit's
    // window: plots of other data have nothing of it.
    for (const QPointer<QWidget> &widget : qAsConst(plotWindowList)) {
        auto *window = qobject_cast<PlotWindow *>(widget.data());
        Plot *plot = window ? window->getPlot() : nullptr;
        if (plot && plot->getPlotSelection().findIndexFromDataWindowId(dataWindowId) >= 0)
            plot->clearCurveFitLabels(fitKind, variable);
    }
}
