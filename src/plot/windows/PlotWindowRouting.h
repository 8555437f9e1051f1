#pragma once

class Plot;

// The plot operations that the window's menu commands hand their work to
// and that the canvas does not offer yet. Each tells the user so; once the
// canvas has the operation, its function here calls it.
#include <functional>

namespace PlotWindowRouting
{

// Told of every operation handed on, by name with its plot and argument,
// so that a test sees where a menu command arrived.
using Observer = std::function<void(const char *operation, Plot &plot, int argument)>;
void setObserver(Observer observer);
// Tells the observer of an operation the canvas does offer.
void notify(const char *operation, Plot &plot, int argument);

void cut(Plot &plot);
void copy(Plot &plot);
void paste(Plot &plot);
void groupSelection(Plot &plot);
void ungroupSelection(Plot &plot);
// kind 0 left, 1 right, 2 top, 3 bottom, 4 vertical centre, 5 horizontal centre.
void alignSelection(Plot &plot, int kind);
void shiftObjectsUp(Plot &plot);
void shiftObjectsDown(Plot &plot);
void sendObjectsToFront(Plot &plot);
void sendObjectsToBack(Plot &plot);
void editSelectedObject(Plot &plot);
void rulerGridDialog(Plot &plot);
void plotViewDialog(Plot &plot);
void textOptionsDialog(Plot &plot);
void plotSizeDialog(Plot &plot);
void valueLabelFormatDialog(Plot &plot);
void equationLabelFormatDialog(Plot &plot);
void saveLayoutDialog(Plot &plot);
void plotOptionsDialog(Plot &plot);
void variableSettingsDialog(Plot &plot, int variable);
void errorBarDialog(Plot &plot);
void setAddValues(Plot &plot, bool on);
void setOverlayMarkers(Plot &plot, bool on);
// The layout page's plot windows brought to the front.
void showLayoutPlots(Plot &plot);

} // namespace PlotWindowRouting
