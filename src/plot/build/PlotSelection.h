#pragma once

// The selection record belongs to the canvas that embeds it; the plot
// builders reach it here as well.
#include "plot/canvas/PlotSelection.h"
