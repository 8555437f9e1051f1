/*
 * Supplies two popups that show 24 fill patterns as a grid of swatches, and the menu actions that
 * create them. An action's makeWidget builds its widget from the stored default and title, the
 * base class lays out the grid from patternLayout, and each cell goes through paintCell to the
 * shared paintSwatch. Cell numbers are passed unchanged to the pattern lookup, so the grid order
 * is the pattern order.
 */
#include "widgets/popups/PatternPopups.h"

#include "core/Accessors.h"
#include "core/FillPatterns.h"

#include <QPainter>

namespace {
const int PatternCount = 24;

// The column count alone decides the shape: 24 cells give 3 rows in 8 columns, or 8 rows in 3
// columns.
GridPopupWidget::Layout patternLayout(int columns, int width, int height)
{
    GridPopupWidget::Layout layout;
    layout.columns = columns;
    layout.cells = PatternCount;
    layout.cellWidth = width;
    layout.cellHeight = height;
    layout.keys = GridPopupWidget::TwoDimensions;
    return layout;
}

// Brushes are anchored to the cell: gradients span the cell from its corner.
QRectF swatchArea(const QRectF &cell)
{
    return QRectF(QPointF(0, 0), cell.size());
}

// The swatch, its outline, its text and the double frame of a marked cell.
// The pattern's gaps take the second colour, white, as on a plot, not the
// popup's own background.
void paintSwatch(QPainter &painter, const QRectF &cell, const QBrush &brush, const QString &text, bool marked)
{
    // The brush was built for an area starting at (0, 0), so its origin has to move to this cell's
    // corner before the fill; otherwise the pattern would run on from the widget's corner.
    painter.setBrushOrigin(cell.topLeft());
    // The opaque white background is confined to the fill. Left on, it would also put a white box
    // behind the text drawn below.
    painter.save();
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.fillRect(cell, brush);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell);
    if (!text.isEmpty())
        painter.drawText(cell, Qt::AlignCenter, text);
    if (marked)
        GridPopupMarks::doubleFrame(painter, QRectF(cell.x() + 2, cell.y() + 2, cell.width() - 3, cell.height() - 3),
                                    QRectF(cell.x() + 3, cell.y() + 3, cell.width() - 6, cell.height() - 6));
}
} // namespace

PlotPatternWidget::PlotPatternWidget(int pattern, const QString &title, QWidget *parent)
    : GridPopupWidget(patternLayout(8, 20, 20), pattern, title, parent)
    , noPatternText(GetMenuString(MenuStrings::Menu261))
{
}

void PlotPatternWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(12, true));
}

void PlotPatternWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    paintSwatch(painter, drawn, getFillPattern(cell, Qt::black, Qt::white, 72.0, swatchArea(drawn)),
                cell == 0 ? noPatternText : QString(), cell == defaultCell() || cell == hoverCell());
}

VarPatternWidget::VarPatternWidget(int pattern, const QString &title, QWidget *parent)
    : GridPopupWidget(patternLayout(3, 60, 30), pattern, title, parent)
    , noneText(GetMenuString(MenuStrings::Menu262))
    , lineText(GetMenuString(MenuStrings::Menu264))
{
}

void VarPatternWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(12, true));
}

void VarPatternWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    // The last two of the cells 0 to 23 carry words over their fill; 0 to 21 are plain swatches.
    const QString text = cell == 22 ? noneText : (cell == 23 ? lineText : QString());
    paintSwatch(painter, drawn, getVarFillPattern(cell, Qt::black, Qt::white, 72.0, swatchArea(drawn)), text,
                cell == defaultCell() || cell == hoverCell());
}

PlotPatternWidgetAction::PlotPatternWidgetAction(int pattern, const QString &title, QObject *parent)
    : GridPopupAction(pattern, title, parent)
{
}

GridPopupWidget *PlotPatternWidgetAction::makeWidget(QWidget *parent)
{
    return new PlotPatternWidget(defaultValue, title, parent);
}

VarPatternWidgetAction::VarPatternWidgetAction(int pattern, const QString &title, QObject *parent)
    : GridPopupAction(pattern, title, parent)
{
}

GridPopupWidget *VarPatternWidgetAction::makeWidget(QWidget *parent)
{
    return new VarPatternWidget(defaultValue, title, parent);
}
