#pragma once

class Plot;

// The settings of the last parsed script, written into a plot a script run
// makes: everything but the axis titles before the build, and the titles
// after it. fitOption is the value the run hands to Plot::buildPlot.
void checkScriptCmdSettings(Plot *plot, int &fitOption);
void checkScriptTitles(Plot *plot);
