#pragma once

#include "core/ImageSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/PlotWindow.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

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

// Where two drawings differ, empty when they agree: how many pixels, by how
// much at most in a channel, and the first.
inline QString pixelDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    int count = 0, most = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q)
                continue;
            if (!count++)
                first = QPoint(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return count ? QStringLiteral("%1 pixels differ, by up to %2, the first at %3,%4")
                       .arg(count)
                       .arg(most)
                       .arg(first.x())
                       .arg(first.y())
                 : QString();
}
