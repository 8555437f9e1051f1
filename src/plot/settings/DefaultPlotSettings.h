#pragma once

class LabelOptions;
class PlotSettings;

// The defaults of a new style, for the members the settings hold so far.
void SetDefaultPlotSettings(PlotSettings &settings);
LabelOptions getDefaultLabelOptions();
