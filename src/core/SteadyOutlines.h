#pragma once

class QFont;
class QPaintDevice;
class QPainter;
class QString;
class QTransform;

// Qt fills letters of 64 pixels and more from the outlines it takes of the
// font file's glyphs, and those outlines follow what the same font file drew
// before (smaller text, other sizes): large text drew otherwise the first
// time than after. These take an outline of each font file the text is drawn
// from at the font's design size first, which leaves the file as the same
// text always finds it; the text is still drawn by Qt, shaped as before.

// Whether the raster engine may fill text of the font from outlines under
// world, the transform to the device's pixels: told from the font's nominal
// size at half the threshold, which spares smaller text a layout;
// steadyOutlines tells it exactly.
bool mayFillFromOutlines(const QFont &font, const QPaintDevice &device, const QTransform &world);

// Before text in the font is drawn on the device under world: every font file
// whose letters of it the raster engine fills from outlines is left steady;
// with everySize, every font file of the text, for a device that draws all
// text as outlines.
void steadyOutlines(const QString &text, const QFont &font, QPaintDevice *device, const QTransform &world,
                    bool everySize);

// Before painter.drawText of text in the painter's font: steadyOutlines where
// the painter's raster engine fills it from outlines; nothing for smaller text
// and other engines.
void steadyOutlinesFor(QPainter &painter, const QString &text);
