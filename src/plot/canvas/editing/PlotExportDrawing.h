#pragma once

#include <QRect>
#include <QRectF>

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
