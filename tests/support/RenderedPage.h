#pragma once

#include "core/ImageSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QImage>

// A plot window's page drawn as an export draws it, with the export's
// default settings at a resolution in percent.
inline QImage renderedPage(PlotWindow *window, int percent = 100)
{
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 0);
    settings.scalePercent = percent;
    QImage image;
    window->getPlot()->exportPlotImage(settings, image);
    return image.convertToFormat(QImage::Format_RGB32);
}
