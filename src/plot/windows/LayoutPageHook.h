#pragma once

// Lets the canvas bring the layout page up to date with its plot window
// (plot/canvas/LayoutPageHook.h).
void installLayoutPageHook();
