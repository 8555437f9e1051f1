#pragma once

class PlotScriptData;
class QString;

// What formula scripts and calculator programs do with the plot-script
// window. Each answers true on failure.

// A parsed script into the window's script, then run without questions.
// A template plot window of the window's saved script that the parsed script
// does not use is closed first; when it has changes it is asked about
// (interactive) or kept open. Without a plot-script window nothing runs and
// the answer is success.
bool runParsedPlotScript(const PlotScriptData &script, bool interactive);
// The window's own script; fails without the window.
bool runWindowPlotScript(bool interactive);

// Installs both, and the load-script command, as the formula engine's
// plot-script services. Called once at start-up; harmless when repeated.
void installPlotScriptCommands();
