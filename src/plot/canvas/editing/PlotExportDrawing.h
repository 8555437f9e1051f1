#pragma once

#include <QRect>

class ImageSettings;
class Plot;
class QPainter;

// The page of an export drawn straight onto a painter in pixels at the
// export resolution, as Plot::drawPlotToPicture records it, without a
// picture between; a vector device then keeps connected lines as
// polylines. Answers the exported area, the picture's bounding rectangle.
QRect drawPlotForExport(Plot &plot, ImageSettings &settings, QPainter &painter);
