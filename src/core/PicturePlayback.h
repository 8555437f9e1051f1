#pragma once

#include <QPaintDevice>

class QPainter;
class QPicture;
class QTransform;

// Plays picture on painter at the origin, as QPainter::drawPicture does, but
// each of its fills and strokes drawn as the program's own drawing draws
// them (drawPatterned, core/FillPatterns.h), so that a picture scaled on
// the page draws alike on the raster and in a PDF or SVG file. pixels is
// the painter's transform under which a unit is one pixel of the output
// (on a vector device, one pixel of the export's resolution). Fill
// patterns keep their pixels on whole output pixels, one at least, as the
// program's own patterns do; the PDF and SVG writers' own tiles would
// follow the painter's scale otherwise than the raster engine does. A line
// that the painter's scale makes narrower than a pixel keeps a pixel's
// width, as the readers of the vector formats draw it, where the raster
// engine would leave out some such lines whole.
void playPicture(QPainter &painter, const QPicture &picture, const QTransform &pixels);

// A paint device measured as another (size, millimetres, depth, logical and
// physical resolution, pixel ratio), so that a drawing lays itself out on it
// as it would there; its engine is the subclass's.
class DeviceMeasuredAs : public QPaintDevice
{
public:
    explicit DeviceMeasuredAs(const QPaintDevice &measured) : measured(measured) {}

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    const QPaintDevice &measured;
};
