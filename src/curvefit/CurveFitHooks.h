#pragma once

// Hands the plot canvas and the plot windows the fit work of curve fitting
// (plot/canvas/PlotFitHooks.h).
void installCurveFitHooks();
