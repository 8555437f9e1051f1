#pragma once

// The groups of plot-script files of versions 1 to 3, which are old
// selection records.
namespace OldPlotScriptFile {

// Hands the old selection reader to the plot-script file reader. Called once
// at start-up; harmless when repeated.
void installOldPlotScriptHooks();

} // namespace OldPlotScriptFile
