/*
 * Holds a page's rectangles, its cell range and the grid's sizes multiplied by the print scale;
 * the constructor and a later reuse both go through reInitialize.
 */
#include "data/window/DWinPrintPageParts.h"

DWinPrintPageParts::DWinPrintPageParts(const QRectF &page, const DataTableCellRange &range, double scale,
                                       const QVector<int> &rowHeights, const QVector<int> &columnWidths)
{
    reInitialize(page, range, scale, rowHeights, columnWidths);
}

void DWinPrintPageParts::reInitialize(const QRectF &page, const DataTableCellRange &range, double newScale,
                                      const QVector<int> &newRowHeights, const QVector<int> &newColumnWidths)
{
    // Must come before the scaleSizes calls, which multiply by this member: a height of 20 at
    // scale 2.5 is kept as 50.
    scale = newScale;
    // Each band starts as the whole page.
    pageRect = cornerRect = headerRect = footerRect = columnTitleRect = rowNumberRect = dataRect = page;
    printRange = range;
    rowHeights = scaleSizes(newRowHeights);
    columnWidths = scaleSizes(newColumnWidths);
}

QVector<double> DWinPrintPageParts::scaleSizes(const QVector<int> &sizes) const
{
    QVector<double> scaled(sizes.size());
    for (int i = 0; i < sizes.size(); ++i)
        scaled[i] = sizes[i] * scale;
    return scaled;
}
