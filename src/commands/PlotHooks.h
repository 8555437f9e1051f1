#pragma once

// Lets the rich text find the label options of the application's plot style.
void installPlotHooks();
