#include "plot/windows/PlotWindowRouting.h"

#include "app/WindowBase.h"
#include "plot/canvas/Plot.h"

namespace PlotWindowRouting
{

namespace
{

Observer &observer()
{
    static Observer kept;
    return kept;
}

} // namespace

void notify(const char *operation, Plot &plot, int argument)
{
    if (observer())
        observer()(operation, plot, argument);
}

namespace
{

void notYet(const char *operation, Plot &plot, int argument = 0)
{
    notify(operation, plot, argument);
    WindowBase::notYetAction();
}

} // namespace

void setObserver(Observer o)
{
    observer() = std::move(o);
}

void cut(Plot &plot) { notYet("cut", plot); }
void copy(Plot &plot) { notYet("copy", plot); }
void paste(Plot &plot) { notYet("paste", plot); }
void groupSelection(Plot &plot) { notYet("groupSelection", plot); }
void ungroupSelection(Plot &plot) { notYet("ungroupSelection", plot); }
void alignSelection(Plot &plot, int value) { notYet("alignSelection", plot, value); }
void shiftObjectsUp(Plot &plot) { notYet("shiftObjectsUp", plot); }
void shiftObjectsDown(Plot &plot) { notYet("shiftObjectsDown", plot); }
void sendObjectsToFront(Plot &plot) { notYet("sendObjectsToFront", plot); }
void sendObjectsToBack(Plot &plot) { notYet("sendObjectsToBack", plot); }
void editSelectedObject(Plot &plot) { notYet("editSelectedObject", plot); }
void rulerGridDialog(Plot &plot) { notYet("rulerGridDialog", plot); }
void plotViewDialog(Plot &plot) { notYet("plotViewDialog", plot); }
void textOptionsDialog(Plot &plot) { notYet("textOptionsDialog", plot); }
void plotSizeDialog(Plot &plot) { notYet("plotSizeDialog", plot); }
void valueLabelFormatDialog(Plot &plot) { notYet("valueLabelFormatDialog", plot); }
void equationLabelFormatDialog(Plot &plot) { notYet("equationLabelFormatDialog", plot); }
void saveLayoutDialog(Plot &plot) { notYet("saveLayoutDialog", plot); }
void plotOptionsDialog(Plot &plot) { notYet("plotOptionsDialog", plot); }
void variableSettingsDialog(Plot &plot, int value) { notYet("variableSettingsDialog", plot, value); }
void errorBarDialog(Plot &plot) { notYet("errorBarDialog", plot); }
void setAddValues(Plot &plot, bool on) { notYet("setAddValues", plot, on); }
void setOverlayMarkers(Plot &plot, bool on) { notYet("setOverlayMarkers", plot, on); }
void showLayoutPlots(Plot &plot) { notYet("showLayoutPlots", plot); }

} // namespace PlotWindowRouting
