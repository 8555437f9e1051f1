#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"

bool Plot::CallAxisOptionsDialog(int axisId)
{
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::AxisOptions;
    // The canvas numbers Y2 as 2 and X2 as 3; the dialog's tabs the other way.
    switch (axisId) {
    case 1: request.code = 1; break;
    case 2: request.code = 3; break;
    case 3: request.code = 2; break;
    default: request.code = 0; break;
    }
    request.plot = this;
    request.settings = &m_plotSettings;
    request.parent = getPlotWindow();
    return PlotOptionDialogs::run(request);
}
