#include "core/ColorIndexes.h"

#include "core/DefaultColors.h"

#include <cstdlib>

namespace {
const int LastColorIndex = DefaultColorCount - 1;
const int FirstGridIndex = 8;

const QVector<QColor> &builtInPalette()
{
    static const QVector<QColor> palette = [] {
        QVector<QColor> t;
        SetDefaultColorValues(t);
        return t;
    }();
    return palette;
}

// Entry of a table at an index clamped to 0..71. A table read from a damaged
// file may be short; its missing entries read as the built-in palette's.
const QColor &entryAt(const QVector<QColor> &table, int index)
{
    index = qBound(0, index, LastColorIndex);
    return index < table.size() ? table.at(index) : builtInPalette().at(index);
}
} // namespace

QColor getColor(const QVector<QColor> &table, int index, MP::ColorDefs defaultIndex)
{
    return entryAt(table, index < 0 ? int(defaultIndex) : index);
}

int mapColorToIndex(const QVector<QColor> &table, const QColor &color, MP::ColorDefs defaultIndex)
{
    // The grid first, so a basic colour maps to the cell a picker can show.
    for (int i = FirstGridIndex; i <= LastColorIndex; ++i)
        if (entryAt(table, i) == color)
            return i;
    for (int i = 0; i < FirstGridIndex; ++i)
        if (entryAt(table, i) == color)
            return i;
    return defaultIndex;
}

int bestColorMatch(const QVector<QColor> &table, int index)
{
    if (index < 0 || index >= FirstGridIndex)
        return index;
    int r, g, b;
    entryAt(table, index).getRgb(&r, &g, &b);
    const int maxDistance = 8;
    int best = index;
    int bestDistance = maxDistance + 1;
    for (int i = FirstGridIndex; i <= LastColorIndex; ++i) {
        int ri, gi, bi;
        entryAt(table, i).getRgb(&ri, &gi, &bi);
        const int distance = qMax(std::abs(r - ri), qMax(std::abs(g - gi), std::abs(b - bi)));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool isWhiteColor(const QVector<QColor> &table, int index)
{
    return entryAt(table, index < 0 ? int(MP::BlackColor) : index) == entryAt(table, MP::WhiteColor);
}

bool isBlackColor(const QVector<QColor> &table, int index)
{
    return entryAt(table, index < 0 ? int(MP::BlackColor) : index) == entryAt(table, MP::BlackColor);
}

QPen getDefaultPen(const QVector<QColor> &table)
{
    return QPen(entryAt(table, MP::BlackColor));
}
