#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

class ImageSettings;
class Plot;
class QPainter;

// The page of an export drawn straight onto a painter in pixels at the
// export resolution, as Plot::drawPlotToPicture records it, without a
// picture between; a vector device then keeps connected lines as
// polylines. Answers the exported area, the picture's bounding rectangle.
QRect drawPlotForExport(Plot &plot, ImageSettings &settings, QPainter &painter);

// The whole page of plot into target at resolution (dots an inch), as
// export and printing draw it: text, markers and lines grow with the
// resolution as the rest of the page does. mode is the output: 1 picture,
// 2 printer. The tables are left laid out at resolution.
void drawPlotPageAt(Plot &plot, QPainter &painter, const QRectF &target, double resolution, int mode);

// The largest raster a file export or a copy of the page allocates, in
// bytes: a bigger one is refused with a message before any memory is taken.
constexpr qint64 MaxExportImageBytes = qint64(1) << 30;

// The raster of a picture: one pixel more than its bounding rectangle each
// way, four bytes a pixel. Its size is known before anything is drawn.
struct ExportRaster {
    explicit ExportRaster(const QRect &pictureBounds);
    double width = 0;
    double height = 0;
    double bytes = 0;
    bool hasArea = false;
    // Within the limit, and within the sides the raster engine draws.
    bool fits() const;
    // Why a raster that does not fit is refused, as the end of a message.
    QString refusal() const;
};
// The raster of the page exported with the settings.
ExportRaster exportRaster(Plot &plot, ImageSettings &settings);
