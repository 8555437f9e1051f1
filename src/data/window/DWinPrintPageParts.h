#pragma once

#include "data/grid/DataTableCellRange.h"

#include <QRectF>
#include <QVector>

// How a printed page of a data window is divided, in printer device pixels.
// The grid's sizes are kept scaled to the printer so the bands can be cut
// without converting again for every page.
class DWinPrintPageParts
{
public:
    DWinPrintPageParts() = default;
    DWinPrintPageParts(const QRectF &page, const DataTableCellRange &range, double scale,
                       const QVector<int> &rowHeights, const QVector<int> &columnWidths);

    void reInitialize(const QRectF &page, const DataTableCellRange &range, double scale,
                      const QVector<int> &rowHeights, const QVector<int> &columnWidths);
    QVector<double> scaleSizes(const QVector<int> &sizes) const;

    // Device pixels per point.
    double scale = 1.0;
    QRectF pageRect;
    QRectF cornerRect;
    QRectF headerRect;
    QRectF footerRect;
    QRectF columnTitleRect;
    QRectF rowNumberRect;
    QRectF dataRect;
    DataTableCellRange printRange;
    QVector<double> columnWidths;
    QVector<double> rowHeights;
};
