#pragma once

#include <QColor>
#include <QPen>
#include <QVector>

namespace MP {
// The basic colours of every colour table; callers pass WhiteColor or
// BlackColor as the default index of a colour that may be absent.
enum ColorDefs {
    WhiteColor = 0,
    BlueColor = 1,
    RedColor = 2,
    MagentaColor = 3,
    GreenColor = 4,
    CyanColor = 5,
    YellowColor = 6,
    BlackColor = 7
};
} // namespace MP

// Colours are stored as indexes 0 to 71 into a 72-entry colour table: 0 to 7
// the basic colours, 8 to 71 the 8 by 8 palette grid. Indexes come from files,
// so every function here answers a defined colour for any index.

// Above 71 gives entry 71; a negative index gives the entry of defaultIndex.
QColor getColor(const QVector<QColor> &table, int index, MP::ColorDefs defaultIndex);
// The first grid entry (8..71), then the first basic entry (0..7), equal to
// the colour; defaultIndex when none is.
int mapColorToIndex(const QVector<QColor> &table, const QColor &color, MP::ColorDefs defaultIndex);
// For a basic index 0..7 the grid entry within 8 on every 8-bit channel that
// lies nearest (ties to the lower index); any other index unchanged.
int bestColorMatch(const QVector<QColor> &table, int index);
// The index's colour (above 71 as 71, negative as 7) equals entry 0 / entry 7.
bool isWhiteColor(const QVector<QColor> &table, int index);
bool isBlackColor(const QVector<QColor> &table, int index);
// A solid pen of entry 7.
QPen getDefaultPen(const QVector<QColor> &table);
