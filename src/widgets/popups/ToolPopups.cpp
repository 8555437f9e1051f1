/*
 * Builds the alignment, object-shape and arrow-head popups and the menu actions that open them.
 * The two icon popups differ only in their layout and icon numbers and share one painting method,
 * while the arrow popup draws a sample line for each head and may end with a text row. An action
 * keeps the default value and title until makeWidget passes them to a new widget. The arrow list
 * is passed along by reference, from the action to the widget.
 */
#include "widgets/popups/ToolPopups.h"

#include "core/Accessors.h"
#include "plot/settings/ArrowHead.h"
#include "plot/objects/ObjectDrawing.h"

#include <QPainter>

namespace {
// The row after the eleven heads, which are rows 0 to 10. It must stay equal to the smaller cell
// count in arrowLayout.
const int ReverseRow = 11;

GridPopupWidget::Layout iconLayout(int columns, int width, int height)
{
    GridPopupWidget::Layout layout;
    layout.columns = columns;
    layout.cells = 6;
    layout.cellWidth = width;
    layout.cellHeight = height;
    layout.eraseBackground = true;
    layout.outline = Qt::white;
    return layout;
}

// With the reverse row there are 12 cells, so row 11 exists and shows the text; without it the
// last row is 10.
GridPopupWidget::Layout arrowLayout(bool reverseRow)
{
    GridPopupWidget::Layout layout;
    layout.columns = 1;
    layout.cells = reverseRow ? 12 : 11;
    layout.cellWidth = 80;
    layout.cellHeight = 18;
    return layout;
}
} // namespace

IconGridWidget::IconGridWidget(const Layout &layout, const QVector<int> &iconIds, int defaultValue,
                               const QString &title, QWidget *parent)
    : GridPopupWidget(layout, defaultValue, title, parent)
{
    // Icons are stored in the order of the numbers, and the cell index picks from that list. The
    // list therefore has to hold as many numbers as the layout has cells, six here; a missing one
    // would paint as an empty icon.
    for (int id : iconIds)
        icons << GetMPIcon(MPIcons::IconId(id));
}

void IconGridWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    // The highlight goes down first so that the icon and the outline stay visible on top of it.
    if (cell == defaultCell() || cell == hoverCell())
        GridPopupMarks::highlight(painter, drawn);
    // The whole-pixel cell, its right and bottom edges one pixel in.
    icons.value(cell).paint(&painter, drawn.toRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    // Without a brush the rectangle is only an outline; a filled one would cover the icon just
    // painted.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(drawn);
}

AlignWidget::AlignWidget(int defaultValue, const QString &title, QWidget *parent)
    : IconGridWidget(iconLayout(2, 40, 40), {166, 170, 164, 172, 162, 168}, defaultValue, title, parent)
{
}

ObjectWidget::ObjectWidget(int defaultValue, const QString &title, QWidget *parent)
    : IconGridWidget(iconLayout(3, 30, 24), {178, 179, 180, 181, 182, 183}, defaultValue, title, parent)
{
}

ArrowWidget::ArrowWidget(const QVector<ArrowHead> &list, int defaultValue, bool reverseRow, const QString &title,
                         QWidget *parent)
    : GridPopupWidget(arrowLayout(reverseRow), defaultValue, title, parent)
    , heads(list)
    , reverseText(GetMenuString(MenuStrings::Menu256))
{
}

void ArrowWidget::beginPaint(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(titleFont(12, false));
}

void ArrowWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    GridPopupMarks::markRow(painter, drawn, cell == defaultCell(), cell == hoverCell());
    // The second test keeps heads.at below within the list: with 9 heads, rows 9 and 10 show the
    // text instead of reading past the end.
    if (cell == ReverseRow || cell >= heads.size()) {
        painter.drawText(drawn, Qt::AlignCenter, reverseText);
        return;
    }
    // Drawn as a one-point line object with that head draws itself, and
    // as sharp: a line object is never smoothed.
    Attributes attributes;
    attributes.lineThickness = 2;
    const ObjectPaint paint(attributes, QVector<QColor>(), 72.0, QRectF(), false);
    // The line lies halfway down the 18-pixel row and leaves 7 or 8 pixels free at the sides of
    // the 80-pixel cell. Only y follows the row, which is enough in a single column.
    QPointF start(7, drawn.y() + 9);
    QPointF end(72, drawn.y() + 9);
    // The sample changes the brush and turns smoothing off; restoring brings back the settings of
    // beginPaint for whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(paint.penBrush);
    heads.at(cell).paintArrow(&painter, start, end, paint.outlinePen(), 72.0);
    strokeObjectOutline(&painter, {start, end}, false, paint);
    painter.restore();
}

AlignWidgetAction::AlignWidgetAction(int defaultValue, const QString &title, QObject *parent)
    : GridPopupAction(defaultValue, title, parent)
{
}

GridPopupWidget *AlignWidgetAction::makeWidget(QWidget *parent)
{
    return new AlignWidget(defaultValue, title, parent);
}

ObjectWidgetAction::ObjectWidgetAction(int defaultValue, const QString &title, QObject *parent)
    : GridPopupAction(defaultValue, title, parent)
{
}

GridPopupWidget *ObjectWidgetAction::makeWidget(QWidget *parent)
{
    return new ObjectWidget(defaultValue, title, parent);
}

ArrowWidgetAction::ArrowWidgetAction(const QVector<ArrowHead> &list, int defaultValue, bool reverse,
                                     const QString &title, QObject *parent)
    : GridPopupAction(defaultValue, title, parent)
    , heads(list)
    , reverseRow(reverse)
{
}

GridPopupWidget *ArrowWidgetAction::makeWidget(QWidget *parent)
{
    return new ArrowWidget(heads, defaultValue, reverseRow, title, parent);
}
