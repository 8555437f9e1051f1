#pragma once

// Gives the plot canvas its option dialogs, which are built here.
void installPlotBuildHooks();
