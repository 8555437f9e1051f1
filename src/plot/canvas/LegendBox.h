#pragma once

#include <QRectF>

namespace LegendBox
{
// A legend's box around the frame of its entries; f scales the margins from
// points to the resolution drawn at.
inline QRectF grownBox(const QRectF &entries, double f = 1)
{
    return entries.adjusted(-8 * f, -5 * f, 5 * f, 3 * f);
}
} // namespace LegendBox
