#include "plot/settings/DefaultPlotSettings.h"

#include "app/MPApplication.h"
#include "plot/settings/PlotSettings.h"

LabelOptions getDefaultLabelOptions()
{
    LabelOptions options;
    options.linkTextToVariableColor = true;
    options.superscriptOffset = 0.44;
    options.subscriptOffset = 0.44;
    options.subSuperSize = 0.7;
    // Plot text switches to the alternate font of the default fonts.
    options.alternateFont = MPApplication::instance()->defaultFonts().font(DefaultFonts::Alternate).family();
    return options;
}

void SetDefaultPlotSettings(PlotSettings &s)
{
    s.labelOptions = getDefaultLabelOptions();
    s.frameAttributes.fillPattern = 8;
    s.frameAttributes.penPattern = 1;
    s.frameAttributes.foreColor = 7;
    s.frameAttributes.backColor = 0;
    s.frameAttributes.lineThickness = 0;
    s.frameAttributes.lineStyle = 0;
    s.plotType = 0;
    s.spareValue = 25;
    s.displayLegend = false;
    s.displayTitle = false;
    s.displayFitEquation = true;
    s.addValues = false;
    s.overlayMarkers = false;
}
