#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// The sixty marker symbols. The caller's pen gives width, style, caps and
// joins of every outline, recoloured in the line colour; the fill colour fills
// the filled shapes and the coloured parts, the contrast colour the hollow
// shapes that cover what lies beneath. Ids above 59 and the bar choice (21)
// draw nothing. The painter is left as it was found.
void drawPlotMarker(QPainter *painter, int markerId, int size, const QPointF &centre, int scalePercent,
                    QColor lineColour, QColor fillColour, QColor contrastColour, bool smoothSmallCircles);

// Whether the dot and the small square of a marker take the fill colour.
bool isFilledMarker(int markerId);

// The pickers' order of the markers: a menu of 60 positions, and a grid of
// 12 rows of 5 cells whose columns hold 12 consecutive menu positions.
int getPositionToMarker(int position);
int getMarkerToPosition(int markerId);
int getVSPositionToMarker(int cell);
int getVSMarkerToPosition(int position);
