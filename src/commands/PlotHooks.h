#pragma once

// Lets the rich text find the label options of the application's plot style,
// and the plot canvas its dialogs and the layout popup's plot list.
void installPlotHooks();
