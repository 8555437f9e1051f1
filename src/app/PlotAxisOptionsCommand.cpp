#include "app/MPApplication.h"

#include "plot/build/PlotOptionDialogs.h"
#include "plot/windows/PlotWindow.h"

// A plot window in front edits its plot; otherwise the dialog edits the
// master style that new plots take.
void MPApplication::Plot_AxisOptions()
{
    if (auto *window = qobject_cast<PlotWindow *>(frontCommandWindow())) {
        window->getPlot()->CallAxisOptionsDialog(0);
        return;
    }
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::AxisOptions;
    request.settings = &masterPlotSettings;
    PlotOptionDialogs::run(request);
}
