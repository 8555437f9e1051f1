#pragma once

class PlotWindow;

// Gives a plot hidden, archived copies of the data windows its selection
// uses, so that it keeps its data when those windows change or close; the
// selection then names the copies. A plot that has copies already keeps
// them. Either way the plot stops being the live plot, and with the
// hide-old-plots preference on its window is hidden. True when the window is
// null or a data window is missing or cannot be copied: the groups before it
// keep their copies, the rest stay linked.
bool archivePlot(PlotWindow *window);
