#pragma once

// Makes every plot's build run the rebuild of plot building. The
// application installs it at start-up; tests that build plots install it
// themselves.
void installPlotRebuild();
