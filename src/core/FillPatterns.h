#pragma once

#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;
class QPen;

// Fill pattern codes 0..23 of two families. The object family serves drawing
// objects and table cells, the variable family the fills of plotted variables.
// firstColor is the pattern's colour; secondColor fills the solid-background
// code and starts every gradient. The rectangle is used by the gradients only.
// Codes outside 0..23 give an empty brush.
QBrush getFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                      const QRectF &rect);
QBrush getVarFillPattern(int code, const QColor &firstColor, const QColor &secondColor, double resolution,
                         const QRectF &rect);

// The one-colour codes of each family (object 0..15, variable 0..13, 22, 23);
// any other code, the gradients included, gives an empty brush. Above 72
// units per inch a pattern pixel is scaled to one point, rounded to whole
// device units so that every device draws it with the same edges.
QBrush buildPatternBrush(int code, const QColor &color, double resolution);
QBrush buildVarPatternBrush(int code, const QColor &color, double resolution);

// A linear gradient from startColor at the start point to endColor at the end.
QBrush buildGradBrush(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor);

// Whether the style is one of Qt's eight-by-eight brush patterns (Dense1 to
// DiagCross), whose tiles the writers of the vector formats draw their own way.
bool isPatternStyle(Qt::BrushStyle style);

// Fills with a brush of the functions above. The PDF and SVG writers tile a
// pattern in the painter's coordinates and drop the brush's own transform,
// which would draw it finer as the resolution grows: a scaled pattern is
// filled with the painter scaled instead, the same on every device. There
// a pattern of no more than a quarter of a million pixel runs goes as the
// rectangles of its pixels, which a reader draws on the raster's pixels,
// where it would smooth or move the writer's own tiles.
void fillPatterned(QPainter &painter, const QPainterPath &path, const QBrush &brush);
void fillPatterned(QPainter &painter, const QRectF &rect, const QBrush &brush);
// Whether a stroke with the pen is to be filled as its outline: a pattern
// pen on the PDF and SVG writers, which would draw its pattern finer as the
// resolution grows (PDF) or not at all (SVG), and a gradient pen there,
// which they would stroke in the brush's plain colour, black.
bool strokesAsPatternFill(const QPainter &painter, const QPen &pen);
// Strokes path with pen as the raster engine does: where
// strokesAsPatternFill holds, the stroke's outline (dashes and caps
// included) is filled with the pen's pattern through fillPatterned; else
// the painter strokes it.
void strokePatterned(QPainter &painter, const QPainterPath &path, const QPen &pen);
// The lines as one path of separate pieces, for strokePatterned.
QPainterPath linesPath(const QLineF *lines, int count);
// Fills path with brush, then strokes it with pen (a pattern pen's stroke,
// and where strokesAsPatternFill holds a gradient pen's, filled the same
// way), as QPainter::drawPath does.
void drawPatterned(QPainter &painter, const QPainterPath &path, const QPen &pen, const QBrush &brush);
// The outline QPainter::drawPie draws: angles in sixteenths of a degree.
QPainterPath piePath(const QRectF &rect, int start, int span);
