#pragma once

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QRectF>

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
// units per inch a pattern pixel is scaled to one point.
QBrush buildPatternBrush(int code, const QColor &color, double resolution);
QBrush buildVarPatternBrush(int code, const QColor &color, double resolution);

// A linear gradient from startColor at the start point to endColor at the end.
QBrush buildGradBrush(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor);
