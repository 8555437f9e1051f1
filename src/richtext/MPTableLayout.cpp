// Layout and drawing of tables. All geometry is whole pixels at the output
// resolution: a point is res / 72 pixels, each size rounded.
#include "richtext/MPTable.h"

#include "core/ColorIndexes.h"
#include "core/DoubleLines.h"
#include "core/FillPatterns.h"
#include "core/PainterSaver.h"
#include "core/PictureWriters.h"
#include "richtext/MPLabel.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Marks a cell covered by the text of a cell to its left during the layout.
constexpr qint32 CoveredCell = INT_MAX;
// The largest minimum size in points (what the options dialog offers) and the
// largest cell in pixels the layout takes: 64 of them still sum to an int.
constexpr int MaxMinimumSize = 999;
constexpr int MaxCellPixels = 1 << 24;

// Distance from an edge to the centre line of a pen w wide, so that the pen stays inside the edge:
// 1 and 2 give 1, 3 gives 2.
int halfUp(int w) { return (w + 1) / 2; }
} // namespace

// May return 0: a quarter point at 72 dpi rounds to 0. Code that divides by a size or needs a
// visible one goes through unitSize instead.
int MPTable::rawSize(double points, double res)
{
    return qRound(points * res / 72.0);
}

// At least one pixel, so the layout can divide by it at low resolutions and a thin line still has
// a width.
int MPTable::unitSize(double points, double res)
{
    return std::max(rawSize(points, res), 1);
}

// Unpacked, this is 2.75 times four points, rounded in integers: at 72 dpi (4 * 33 + 6) / 12 = 11,
// at 96 dpi (5 * 33 + 6) / 12 = 14.
int MPTable::columnPadding(double res, bool packColumns)
{
    return packColumns ? unitSize(3, res) : std::max((rawSize(4, res) * 33 + 6) / 12, 1);
}

// Column widths are cut down to multiples of this: 12 pixels at 72 dpi, 4 when packed. It is
// itself a multiple of the four point unit cell widths are stored in, so that later division loses
// nothing. The lower bound of 1 keeps the modulo defined.
int MPTable::columnGrid(double res, bool packColumns)
{
    return packColumns ? unitSize(4, res) : std::max(3 * rawSize(4, res), 1);
}

// Measuring and drawing both build their label here, so the text drawn has the font, scale and
// script offsets it was measured with. The colour is clamped before it is narrowed to a short, as
// an out of range number would otherwise wrap to some other index.
void MPTable::buildCellLabel(MPLabel &label, const MPTableCell &cell, double scale,
                             const TableLabelOptions &labelOptions) const
{
    label.text = cell.text;
    label.styleRuns.clear();
    label.styleRuns.append(MPStyleRun(cell.style.getCellFont(), short(std::clamp(cell.style.textColor, 0, 71)), 0));
    label.setTextScale(scale);
    label.setFontOptions(labelOptions.superScriptOffset, labelOptions.subScriptOffset, labelOptions.subSuperScaling,
                         labelOptions.altFontFamily);
}

QSize MPTable::getCellSize(const MPTableCell &cell, double res, double scale, const TableLabelOptions &labelOptions,
                           QPainter *painter) const
{
    return measureCell(cell, res, scale, labelOptions, painter, nullptr);
}

// An empty cell returns before anything is measured and leaves known untouched. For other cells
// known receives the metrics, which drawTable later hands to drawCell to save a second
// measurement.
QSize MPTable::measureCell(const MPTableCell &cell, double res, double scale, const TableLabelOptions &labelOptions,
                           QPainter *painter, MeasuredLabel *known) const
{
    if (cell.text.isEmpty())
        return QSize(0, 0);
    const int horizontal = rawSize(10, res);
    int factor = 2;
    // The height allowance is two points plus the room the bottom line takes: one point for styles
    // 2 and 3, two for 4 and 5, three for 6 to 8. At 72 dpi style 6 adds 5 pixels, or 3 with
    // packed rows.
    switch (cell.style.hLineStyle) {
    case 6:
    case 7:
    case 8:
        factor = 5;
        break;
    case 2:
    case 3:
        factor = 3;
        break;
    case 4:
    case 5:
        factor = 4;
        break;
    default:
        break;
    }
    int vertical = qRound(factor * res / 72.0);
    if (options.packRows)
        vertical -= rawSize(2, res);
    MPLabel label;
    buildCellLabel(label, cell, scale, labelOptions);
    LabelInfo info;
    const double width = label.measureLabel(painter, &info);
    if (known) {
        // The width is kept unrounded for drawing; only the returned size uses the rounded one.
        known->info = info;
        known->width = width;
    }
    return MPLabel::sizeFromMetrics(info, MPLabel::roundedWidth(width), horizontal, vertical);
}

// Sizes columns from right to left, then rows, then the frame, and last turns pixels into the
// units kept in the cells: four points for cellWidth, one point for cellHeight. In between,
// cellHeight is borrowed to hold how many cells to the right a text covers, or CoveredCell, so it
// means a height only after the final loop.
QRectF MPTable::calcTableFrame(const TableLabelOptions &labelOptions, double res, double scale, QPainter *painter)
{
    if (cells.size() != rows * columns) {
        // Only a grid of exactly rows * columns cells can be laid out.
        frameRect = QRectF();
        laidOut.valid = false;
        return frameRect;
    }
    const int widthUnit = unitSize(4, res);
    const int heightUnit = unitSize(1, res);
    const int padding = columnPadding(res, options.packColumns);
    const int grid = columnGrid(res, options.packColumns);
    QVector<int> columnWidth(columns, 0);
    QVector<int> rowHeight(rows, 0);
    // Sizes from files or other programs are bounded, so that no sum of
    // rows or columns can overflow.
    const int minRow = rawSize(std::clamp(int(options.minRowSize), 0, MaxMinimumSize), res);
    int minColumn = rawSize(std::clamp(int(options.minColumnSize), 0, MaxMinimumSize), res);
    clearAllCellDimensions();
    cellMetrics.fill(MeasuredLabel(), rows * columns);
    auto at = [this](int r, int c) -> MPTableCell & { return cells[r * columns + c]; };

    // Rounded down to whole width units, because it is applied after the rounding to the grid and
    // would otherwise leave a column that cellWidth cannot express.
    if (columns > 0)
        minColumn -= minColumn % widthUnit;
    // From the right, because a text running over its neighbours needs their widths already
    // settled to know how much is left for its own column.
    for (int c = columns - 1; c >= 0; --c) {
        int plainWidth = 0;
        int widest = 0;
        int longestRun = 0;
        for (int r = 0; r < rows; ++r) {
            MPTableCell &cell = at(r, c);
            const QSize measured = measureCell(cell, res, scale, labelOptions, painter, &cellMetrics[r * columns + c]);
            const QSize size(std::min(measured.width(), MaxCellPixels), std::min(measured.height(), MaxCellPixels));
            int w = size.width();
            int run = 0;
            // A text spreads over the empty cells to its right as long as no line separates them:
            // style 1 draws nothing, and the run ends at the first other style or the first cell
            // with text.
            if (!cell.text.isEmpty() && cell.style.vLineStyle == 1 && c < columns - 1) {
                for (int k = c + 1; k < columns; ++k) {
                    MPTableCell &next = at(r, k);
                    if (!next.text.isEmpty() || at(r, k - 1).style.vLineStyle != 1)
                        break;
                    ++run;
                    next.cellHeight = CoveredCell;
                    // What remains is the width the text's own column must still supply. It may go
                    // negative when the neighbours suffice; the maxima start at 0, so such a text
                    // asks for nothing.
                    w -= columnWidth.at(k);
                }
            }
            cell.cellHeight = run;
            // Only texts confined to this column count towards the plain width. Running texts
            // raise just the widest, and the difference between the two is shared out below.
            if (run == 0)
                plainWidth = std::max(plainWidth, w);
            longestRun = std::max(longestRun, run);
            widest = std::max(widest, w);
            rowHeight[r] = std::max(rowHeight.at(r), size.height());
        }
        columnWidth[c] = widest;
        // The excess of a running text is spread over the columns of the longest run, rounded up.
        // At 72 dpi, unpacked, with plain width 40, widest 75 and a run of 1: (35 + 1) / 2 = 18,
        // plus 11 is 29, cut to 24. This column becomes 64 and its neighbour grows by 24.
        if (widest > plainWidth) {
            int share = (widest - plainWidth + longestRun) / (longestRun + 1);
            share += padding;
            share -= share % grid;
            columnWidth[c] = plainWidth;
            for (int i = 0; i <= longestRun && c + i < columns; ++i)
                columnWidth[c + i] = std::min(columnWidth.at(c + i) + share, MaxCellPixels);
        }
        // Padding comes before the cut to the grid, so the cut takes from the padding first.
        // Continuing the example, 64 + 11 = 75 becomes 72.
        columnWidth[c] += padding;
        columnWidth[c] -= columnWidth.at(c) % grid;
        if (columnWidth.at(c) < minColumn)
            columnWidth[c] = minColumn;
    }

    int tallest = 0;
    for (int r = 0; r < rows; ++r) {
        int &h = rowHeight[r];
        if (h < minRow)
            h = minRow;
        // Heights are stored in whole points, so a row is rounded up rather than losing pixels in
        // the division: at 144 dpi 31 becomes 32. Where a point is a single pixel every height is
        // already whole.
        if (rawSize(1, res) >= 2 && h % heightUnit != 0)
            h += heightUnit - h % heightUnit;
        tallest = std::max(tallest, h);
    }
    // The test keeps the maximum of an empty vector from being dereferenced in a table without
    // columns.
    const int widestColumn = columns > 0 ? *std::max_element(columnWidth.cbegin(), columnWidth.cend()) : 0;
    if (options.fixedRowSize)
        std::fill(rowHeight.begin(), rowHeight.end(), tallest);
    if (options.fixedColumnSize)
        std::fill(columnWidth.begin(), columnWidth.end(), widestColumn);

    int width = 0;
    int height = 0;
    for (int w : columnWidth)
        width += w;
    for (int h : rowHeight)
        height += h;
    // Room for the frame beyond its first point. The values match the insets in drawTable: at 72
    // dpi style 3 has 1 here and an inset of 2, style 4 has 2 and 3. Style 5 instead reserves four
    // points for the shadow at the right and bottom.
    int allowance = 0;
    switch (frameStyle.frameStyle) {
    case 3:
        allowance = unitSize(1, res);
        break;
    case 4:
    case 6:
        allowance = unitSize(2, res);
        break;
    case 5:
        allowance = unitSize(4, res);
        break;
    default:
        break;
    }
    // The width also includes the first point of the inset, so cells placed from the right edge
    // end exactly at the inset on the left. The height does not, so the last row reaches one point
    // past the frame's bottom; drawTable and drawCellVLine shorten what they draw there.
    width += allowance + unitSize(1, res);
    height += allowance;
    frameRect = QRectF(0, 0, width, height);

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            MPTableCell &cell = at(r, c);
            // Read before cellHeight is overwritten with the real height below. A covered cell
            // gets width 0 but keeps the row's height, which drawTable relies on to tell it from a
            // cell with no layout.
            const qint32 run = cell.cellHeight;
            if (run == CoveredCell) {
                cell.cellWidth = 0;
            } else if (run == 0) {
                cell.cellWidth = columnWidth.at(c) / widthUnit;
            } else if (options.fixedColumnSize) {
                cell.cellWidth = (run + 1) * widestColumn / widthUnit;
            } else {
                int units = 0;
                for (int k = c; k <= c + run && k < columns; ++k)
                    units += columnWidth.at(k) / widthUnit;
                cell.cellWidth = units;
            }
            cell.cellHeight = rowHeight.at(r) / heightUnit;
        }
    }
    // Must come last: it copies the finished cell sizes and the frame, and layoutHolds compares
    // against both.
    rememberLayout(labelOptions, res, scale, painter);
    return frameRect;
}

namespace {
// The resolutions font metrics are taken at: the painter's device, or none.
bool deviceResolution(const QPainter *painter, int &dpiX, int &dpiY)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    dpiX = device ? device->logicalDpiX() : 0;
    dpiY = device ? device->logicalDpiY() : 0;
    return device != nullptr;
}
} // namespace

void MPTable::rememberLayout(const TableLabelOptions &labelOptions, double res, double scale, const QPainter *painter)
{
    LayoutInputs &l = laidOut;
    l.valid = true;
    l.res = res;
    l.scale = scale;
    l.superOffset = labelOptions.superScriptOffset;
    l.subOffset = labelOptions.subScriptOffset;
    l.scaling = labelOptions.subSuperScaling;
    l.altFamily = labelOptions.altFontFamily;
    l.withPainter = deviceResolution(painter, l.dpiX, l.dpiY);
    l.rows = rows;
    l.columns = columns;
    l.options = options;
    l.frameStyle = frameStyle;
    l.frameRect = frameRect;
    // An implicitly shared copy, which costs nothing until a cell is changed. That sharing is also
    // what layoutHolds tests first.
    l.cells = cells;
}

// Tells whether the stored sizes and label metrics still fit this table and this output. Every
// input of the layout has to be compared here and stored in rememberLayout; one missing from
// either would let drawTable use stale metrics.
bool MPTable::layoutHolds(const TableLabelOptions &labelOptions, double res, double scale,
                          const QPainter *painter) const
{
    const LayoutInputs &l = laidOut;
    int dpiX = 0, dpiY = 0;
    const bool withPainter = deviceResolution(painter, dpiX, dpiY);
    if (!l.valid || l.res != res || l.scale != scale || l.superOffset != labelOptions.superScriptOffset ||
        l.subOffset != labelOptions.subScriptOffset || l.scaling != labelOptions.subSuperScaling ||
        l.altFamily != labelOptions.altFontFamily || l.withPainter != withPainter || l.dpiX != dpiX ||
        l.dpiY != dpiY || l.rows != rows || l.columns != columns || l.options != options ||
        l.frameStyle != frameStyle || l.frameRect != frameRect || l.cells.size() != cells.size() ||
        cellMetrics.size() != cells.size())
        return false;
    // Untouched since the layout: still the very same cells.
    if (cells.isSharedWith(l.cells))
        return true;
    for (int i = 0; i < cells.size(); ++i) {
        const MPTableCell &now = cells.at(i);
        const MPTableCell &then = l.cells.at(i);
        // The sizes are compared besides the content, as they may have been altered since the
        // layout and the drawing places cells by them.
        if (now != then || now.cellWidth != then.cellWidth || now.cellHeight != then.cellHeight)
            return false;
    }
    return true;
}

// Paints backgrounds, then lines and texts, then the frame, so that no background covers a line of
// a neighbouring cell. With relayout false, a layout that no longer holds is still drawn at the
// stored sizes, but each text is measured again.
void MPTable::drawTable(QPainter *painter, const QVector<QColor> &colors, const QPointF &origin,
                        const TableLabelOptions &labelOptions, double res, double scale, bool relayout)
{
    if (!painter || cells.isEmpty() || rows == 0 || columns == 0 || cells.size() != rows * columns)
        return;
    // Needed before any painting, since the drawing helpers look their colours up in this member.
    if (colors != colorTable)
        colorTable = colors;
    // The label metrics of the layout serve while it holds, asked for or not.
    bool measured = layoutHolds(labelOptions, res, scale, painter);
    if (relayout && !measured) {
        calcTableFrame(labelOptions, res, scale, painter);
        measured = true;
    }

    const int u1 = unitSize(1, res);
    const int u4 = unitSize(4, res);
    // Rounding the origin keeps every later coordinate on whole pixels. The frame is read only
    // here, after a possible new layout has replaced it.
    const int x0 = qRound(origin.x()) + int(frameRect.x());
    const int y0 = qRound(origin.y()) + int(frameRect.y());
    const int W = int(frameRect.width());
    const int H = int(frameRect.height());
    int inset = u1;
    int rightEdge = x0 + W;
    switch (frameStyle.frameStyle) {
    case 3:
        inset = unitSize(2, res);
        break;
    case 4:
    case 6:
        inset = unitSize(3, res);
        break;
    case 5:
        rightEdge = x0 + W - u4;
        break;
    default:
        break;
    }
    auto at = [this](int r, int c) -> const MPTableCell & { return cells.at(r * columns + c); };
    // Rows of height 0 are skipped when drawing, so the row treated as the table's bottom is the
    // last one with a height, not necessarily the last in the grid.
    int lastDrawnRow = 0;
    for (int r = rows - 1; r >= 0; --r) {
        if (at(r, columns - 1).cellHeight != 0) {
            lastDrawnRow = r;
            break;
        }
    }

    // Walks the drawn cells: rows from the top, each row from its right edge.
    auto walk = [&](auto visit) {
        int y = y0 + inset;
        for (int r = 0; r < rows; ++r) {
            const int rowHeight = at(r, columns - 1).cellHeight * u1;
            if (rowHeight == 0)
                continue;
            int right = rightEdge;
            for (int c = columns - 1; c >= 0; --c) {
                const MPTableCell &cell = at(r, c);
                if (cell.cellHeight == 0)
                    break;
                const int w = cell.cellWidth * u4;
                visit(r, c, cell, QRectF(right - w, y, w, cell.cellHeight * u1));
                right -= w;
            }
            y += rowHeight;
        }
    };

    const MPTableCell &first = cells.at(0);
    const bool uniform = std::all_of(cells.cbegin(), cells.cend(), [&](const MPTableCell &cell) {
        return cell.style.backgroundPattern == first.style.backgroundPattern &&
               cell.style.backgroundColor == first.style.backgroundColor;
    });
    const int shadow = frameStyle.frameStyle == 5 ? u4 : 0;
    // With one pattern and colour throughout, a single rectangle is filled instead of one per
    // cell.
    if (uniform) {
        drawCellPattern(painter, QRectF(x0 + inset, y0 + inset, W - inset - shadow, H - inset - shadow),
                        first.style.backgroundPattern, first.style.backgroundColor, res);
    } else {
        walk([&](int r, int, const MPTableCell &cell, QRectF rect) {
            if (cell.cellWidth == 0)
                return;
            // The last row extends a point below the frame's rectangle, so its background is cut
            // by that point.
            if (r == rows - 1)
                rect.setHeight(rect.height() - u1);
            drawCellPattern(painter, rect, cell.style.backgroundPattern, cell.style.backgroundColor, res);
        });
    }

    int vLineOverride = 0;
    walk([&](int r, int c, const MPTableCell &cell, const QRectF &rect) {
        if (cell.cellWidth == 0) {
            // The rightmost covered cell of a run gives the line at its end.
            if (vLineOverride == 0 || cell.style.vLineStyle >= 2)
                vLineOverride = c == columns - 1 ? 1 : cell.style.vLineStyle;
            return;
        }
        // Fresh variables for each cell, because drawCell overwrites both.
        int rowFlag = r < lastDrawnRow ? 1 : 0;
        int columnFlag = c < columns - 1 ? 1 : 0;
        drawCell(painter, cell, rect, rowFlag, columnFlag, vLineOverride, res, scale, labelOptions,
                 measured ? &cellMetrics.at(r * columns + c) : nullptr);
        vLineOverride = 0;
    });

    drawTableFrame(painter, QRectF(x0, y0, W - shadow, H - shadow), res);
}

// Pattern 1 paints nothing and lets the ground show. White in any other pattern is painted as
// pattern 2, and a number outside 2 to 7 leaves the brush empty.
void MPTable::drawCellPattern(QPainter *painter, const QRectF &rect, int pattern, int color, double res) const
{
    if (!painter || pattern == 1)
        return;
    if (isWhiteColor(colorTable, color))
        pattern = 2;
    QBrush brush;
    switch (pattern) {
    case 2:
        brush = buildPatternBrush(8, getColor(colorTable, MP::WhiteColor, MP::WhiteColor), res);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
        static const int patterns[] = {9, 7, 5, 4, 1};
        brush = buildPatternBrush(patterns[pattern - 3], getColor(colorTable, color, MP::BlackColor), res);
        break;
    }
    default:
        break;
    }
    PainterSaver saver(painter, true);
    // In opaque mode the gaps of a pattern are painted with the background colour instead of
    // staying transparent.
    painter->setBackgroundMode(Qt::OpaqueMode);
    fillPatterned(*painter, rect, brush);
}

// For callers that have no metrics from a layout: the text is measured while drawing.
void MPTable::drawRealCell(QPainter *painter, const MPTableCell &cell, const QRectF &cellRect, int &rowFlag,
                           int &columnFlag, int vLineOverride, double res, double scale,
                           const TableLabelOptions &labelOptions) const
{
    drawCell(painter, cell, cellRect, rowFlag, columnFlag, vLineOverride, res, scale, labelOptions, nullptr);
}

// On entry the flags say whether a row follows below and a column to the right; on return they
// hold the horizontal and vertical line styles used. An override of 1 or more replaces the cell's
// own vertical style but not its colour.
void MPTable::drawCell(QPainter *painter, const MPTableCell &cell, const QRectF &cellRect, int &rowFlag,
                       int &columnFlag, int vLineOverride, double res, double scale,
                       const TableLabelOptions &labelOptions, const MeasuredLabel *known) const
{
    if (!painter)
        return;
    const MPTableCellStyle &style = cell.style;
    if (!cell.text.isEmpty()) {
        MPLabel label;
        buildCellLabel(label, cell, scale, labelOptions);
        MeasuredLabel measured;
        if (known)
            measured = *known;
        else
            measured.width = label.measureLabel(painter, &measured.info);
        const LabelInfo &info = measured.info;
        const bool thickBottom = style.hLineStyle >= 6 && style.hLineStyle <= 8;
        const int shift = res > 50 && thickBottom ? unitSize(1, res) : 0;
        // Centres the line of text with two points held back, then goes down by the whole part of
        // the ascent. In a cell 20 high at 72 dpi, with spacing 12 and ascent 9.6, that is 3 + 9 =
        // 12 below the top, or 11 above a thick bottom line.
        const double y = cellRect.top() + (cellRect.height() - info.lineSpacing() - unitSize(2, res)) * 0.5 +
                         std::trunc(info.ascent) - shift;
        double x = cellRect.left() + unitSize(3, res);
        int justification = 0;
        if (style.textAlignment == 3) {
            x = cellRect.center().x();
            justification = 2;
        } else if (style.textAlignment == 2) {
            x = cellRect.right() - unitSize(4, res) - unitSize(2, res);
            justification = 1;
        }
        label.drawMeasuredLabel(painter, colorTable, QPointF(x, y), justification, 0, scale, measured.width);
    }
    const int vStyle = vLineOverride >= 1 ? vLineOverride : style.vLineStyle;
    // Saved because rowFlag is replaced by the line style before the vertical line, which still
    // needs the original, is drawn.
    const int rowFlagIn = rowFlag;
    drawCellHLine(painter, cellRect, style.hLineStyle, style.hLineColor, vStyle, rowFlag, columnFlag, res);
    rowFlag = style.hLineStyle;
    drawCellVLine(painter, cellRect, vStyle, style.vLineColor, 0, rowFlagIn, columnFlag, res);
    columnFlag = vStyle;
}

namespace {
// Pen width of a single line style, 0 for styles that draw nothing here.
double lineWidthPoints(int style)
{
    switch (style) {
    case 2:
        return 0.25;
    case 3:
        return 1;
    case 4:
    case 5:
        return 2;
    case 6:
    case 7:
        return 3;
    default:
        return 0;
    }
}

void setLinePen(QPainter *painter, const QColor &color, int style, int width)
{
    // Styles 5 and 7 are the patterned counterparts of 4 and 6, with the same widths. The flat cap
    // makes a line end exactly at its end points.
    const Qt::BrushStyle pattern = (style == 5 || style == 7) ? Qt::Dense4Pattern : Qt::SolidPattern;
    QPen pen(QBrush(color, pattern), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(QBrush(color));
}

bool isWholeNumber(double v)
{
    return std::isfinite(v) && std::abs(v) < 1e9 && v == std::floor(v);
}

// A solid line between whole units on an image drawn without scaling covers
// exactly the rectangle of its pen: filled, it costs a tenth of a stroke.
bool fillsLines(const QPainter *painter, int style)
{
    if (style == 5 || style == 7 || painter->paintEngine() == nullptr ||
        painter->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform &device = painter->deviceTransform();
    return device.type() <= QTransform::TxTranslate && isWholeNumber(device.dx()) && isWholeNumber(device.dy());
}
} // namespace

void MPTable::drawCellHLine(QPainter *painter, const QRectF &rect, int style, int color, int vStyle, int rowFlag,
                            int columnFlag, double res) const
{
    // The line stops short of a double line on the right, unless the double
    // frame takes that place in the last column.
    const int endTrim = vStyle == 8 && (columnFlag != 0 || frameStyle.frameStyle != 6) ? unitSize(3, res) : 0;
    drawEdgeLine(painter, rect, style, color, rowFlag, endTrim, true, res);
}

void MPTable::drawCellVLine(QPainter *painter, const QRectF &rect, int style, int color, int, int rowFlag,
                            int columnFlag, double res) const
{
    // In the bottom row the line is shortened by a point, as that row reaches a point past the
    // frame's rectangle.
    drawEdgeLine(painter, rect, style, color, columnFlag, rowFlag == 0 ? unitSize(1, res) : 0, false, res);
}

// Draws both kinds of cell line. The flag is 0 at the table's last row or column, and trim
// shortens the far end. Styles below 2 or above 8 draw nothing.
void MPTable::drawEdgeLine(QPainter *painter, const QRectF &rect, int style, int color, int flag, int trim,
                           bool bottom, double res) const
{
    if (!painter || style < 2 || style > 8)
        return;
    // At the table's last row or column only a double line is drawn, and not
    // beside a double frame.
    if (flag == 0 && (style != 8 || frameStyle.frameStyle == 6))
        return;
    // A double line needs a pixel each for line, gap and line; with less room it becomes a solid
    // one. This follows the edge test on purpose of order: a double line at the table's edge has
    // passed that test and is still drawn.
    if (style == 8 && unitSize(3, res) < 3)
        style = 6;
    PainterSaver saver(painter, true);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor lineColor = getColor(colorTable, color, MP::BlackColor);
    // Along the bottom edge from left to right, or the right edge from top down.
    const double edge = bottom ? rect.top() + rect.height() : rect.left() + rect.width();
    const double start = bottom ? rect.left() : rect.top();
    const double end = bottom ? rect.left() + rect.width() : rect.top() + rect.height();
    const bool fills = fillsLines(painter, style);
    auto span = [&](double points, int w, double at) {
        // Start and end are drawn in by about half the pen. For a 3 pixel line at 72 dpi on an
        // edge from 0 to 100 without trim, it runs from 1 to 98.
        const double from = start + (rawSize(points, res) > 1 ? w / 2 : 0);
        const double to = end - (trim + halfUp(w));
        // Nothing of the edge is left past the trims (a row or column a
        // pixel wide): the raster engine would draw a line without length
        // as a dot, the vector formats draw nothing.
        if (!(to > from))
            return;
        if (fills && isWholeNumber(from) && isWholeNumber(to)) {
            const double half = w / 2.0;
            painter->fillRect(bottom ? QRectF(QPointF(from, at - half), QPointF(to, at + half))
                                     : QRectF(QPointF(at - half, from), QPointF(at + half, to)),
                              lineColor);
        } else {
            // An SVG reader smooths a line on a pixel's edge over the two
            // pixels beside it, where the window draws one of them: it is
            // moved onto that one.
            // A patterned line (styles 5 and 7) is filled with its pattern
            // where the writer would stroke it in one solid colour.
            const QLineF line(bottom ? QPointF(from, at) : QPointF(at, from), bottom ? QPointF(to, at) : QPointF(at, to));
            strokeOnScreenPixels(
                *painter, painter->pen(), line.p1(),
                [&] {
                    if (strokesAsPatternFill(*painter, painter->pen()))
                        strokePatterned(*painter, linesPath(&line, 1), painter->pen());
                    else
                        painter->drawLine(line);
                },
                line.p2() - line.p1());
        }
    };
    // At 72 dpi the two lines lie 3 and 1 pixels inside the edge. At the table's edge the outer
    // one is left out, and the inner one pairs with the frame.
    if (style == 8) {
        const int w = unitSize(1, res);
        const int p = halfUp(w);
        setLinePen(painter, lineColor, 3, w);
        span(1, w, edge - (unitSize(2, res) + p));
        if (flag != 0)
            span(1, w, edge - p);
        return;
    }
    const double points = lineWidthPoints(style);
    const int w = unitSize(points, res);
    setLinePen(painter, lineColor, style, w);
    span(points, w, edge - halfUp(w));
}

int MPTable::framePenWidth(int style, double res)
{
    switch (style) {
    case 2:
        return unitSize(1, res);
    case 3:
        return unitSize(2, res);
    case 4:
    case 6:
        return unitSize(3, res);
    default:
        return 0;
    }
}

int MPTable::frameReach(double res) const
{
    // The shadow frame is filled within the rectangle grown by one pixel;
    // an outline is drawn on the rectangle moved by half its pen.
    return frameStyle.frameStyle == 5 ? 1 : framePenWidth(frameStyle.frameStyle, res);
}

void MPTable::drawTableFrame(QPainter *painter, const QRectF &rect, double res) const
{
    if (!painter)
        return;
    int style = frameStyle.frameStyle;
    const int u1 = unitSize(1, res);
    const int u3 = unitSize(3, res);
    // The white line inside the band needs a pixel of band on either side. Below three pixels the
    // frame is drawn solid, with the same pen width.
    if (style == 6 && u3 < 3)
        style = 4;
    const QColor color = getColor(colorTable, frameStyle.frameColor, MP::BlackColor);
    PainterSaver saver(painter, true);
    auto outline = [&](int width) {
        painter->setPen(QPen(QBrush(color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        // Moves the outline by the whole part of half its pen: a 3 pixel pen shifts by 1. At the
        // right and bottom the frame therefore reaches past the rectangle, which frameReach
        // accounts for.
        const QRectF moved = rect.translated(width / 2, width / 2);
        strokeOnScreenPixels(*painter, painter->pen(), moved.topLeft(), [&] { painter->drawRect(moved); });
    };
    switch (style) {
    case 2:
    case 3:
    case 4:
        outline(framePenWidth(style, res));
        break;
    case 5: {
        QPainterPath path = buildShadowFrame(rect.adjusted(0, 0, 1, 1), u1);
        // Odd-even filling leaves an area enclosed by two outlines empty, so the inside of a frame
        // path is not painted over the cells.
        path.setFillRule(Qt::OddEvenFill);
        painter->fillPath(path, QBrush(color));
        break;
    }
    // The double frame is a band three points wide with a white line one point wide drawn along
    // its middle, leaving a coloured line on each side. The band has to be filled first, or it
    // would cover the white.
    case 6: {
        const QRectF moved = rect.translated(u3 / 2, u3 / 2);
        QPainterPath path;
        path.addRect(moved);
        QPainterPathStroker stroker;
        stroker.setWidth(u3);
        stroker.setCapStyle(Qt::FlatCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        // The band's edges lie half a pen's width off the rectangle's.
        fillOnScreenPixels(*painter, moved.topLeft() - QPointF(u3 / 2.0, u3 / 2.0),
                           [&] { painter->fillPath(stroker.createStroke(path), QBrush(color)); });
        painter->setPen(QPen(QBrush(getColor(colorTable, MP::WhiteColor, MP::WhiteColor)), u1, Qt::SolidLine,
                             Qt::FlatCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        strokeOnScreenPixels(*painter, painter->pen(), moved.topLeft(), [&] { painter->drawRect(moved); });
        break;
    }
    default:
        break;
    }
}
