/*
 * Offers the 64 grid colours of a colour list in two forms: a popup palette for picking an index
 * and a larger grid for editing the colours themselves. Both number cells from 0 and add
 * FirstGridIndex to reach the list. The popup side paints cells and passes default values from the
 * action on to its palettes by signal. In the editing grid a press selects the source, moves set
 * the drop target and the release copies the colour, all on the widget's own list, which the owner
 * reads back with getColorList().
 */
#include "widgets/controls/ColorPalettePopup.h"

#include "core/ColorIndexes.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
const int FirstGridIndex = 8;
const int GridCells = 64;
const int EditCell = 24;

GridPopupWidget::Layout paletteLayout()
{
    GridPopupWidget::Layout layout;
    layout.columns = 8;
    layout.cells = GridCells;
    layout.cellWidth = 16;
    layout.cellHeight = 16;
    layout.keys = GridPopupWidget::TwoDimensions;
    layout.drawAtHit = true;
    layout.indexBase = FirstGridIndex;
    layout.eraseBackground = true;
    layout.outline = Qt::white;
    return layout;
}

// One chooser is shared by every editing grid. It starts empty, and while it is empty the double
// click uses QColorDialog.
ColorPaletteWidget::ColorChooser &colorChooser()
{
    static ColorPaletteWidget::ColorChooser chooser;
    return chooser;
}
} // namespace

PlotColorPalette::PlotColorPalette(const QVector<QColor> &list, int defaultIndex, const QString &title,
                                   QWidget *parent)
    : GridPopupWidget(paletteLayout(), defaultIndex, title, parent)
    , colors(list)
{
}

int PlotColorPalette::markedIndex() const
{
    const int marked = bestColorMatch(colors, getDefaultValue());
    // A match outside the grid has no cell to mark: 8 and 71 are returned as they are, 7 and 72
    // give -1.
    return marked >= FirstGridIndex && marked < FirstGridIndex + GridCells ? marked : -1;
}

void PlotColorPalette::setDefaultValue(int value)
{
    setDefaultIndex(value);
    clearHoverCell();
}

void PlotColorPalette::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    // Cell 0 shows list entry 8 and cell 63 entry 71.
    const int index = cell + FirstGridIndex;
    // Through the clamping lookup: a short list never reads past its end.
    painter.fillRect(drawn, getColor(colors, index, MP::BlackColor));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(drawn);
    // The marked default and the cell under the pointer get the same double frame, 1 and 2 pixels
    // inside the cell's edge.
    if (index == markedIndex() || cell == hoverCell())
        GridPopupMarks::doubleFrame(painter, drawn.adjusted(1, 1, -1, -1), drawn.adjusted(2, 2, -2, -2));
}

PlotColorPaletteAction::PlotColorPaletteAction(const QVector<QColor> &list, int defaultIndex, const QString &title,
                                               QObject *parent)
    : GridPopupAction(defaultIndex, title, parent)
    , colors(list)
{
}

void PlotColorPaletteAction::setDefaultValue(int value)
{
    GridPopupAction::setDefaultValue(value);
    // Emitted even when the value is unchanged, which also clears the hover cell in the connected
    // palettes.
    emit defaultValueChanged(value);
}

GridPopupWidget *PlotColorPaletteAction::makeWidget(QWidget *parent)
{
    // The palette keeps its own copy of the colours. Only the default value is connected, so a
    // list set on the action later applies to palettes made after that.
    auto *palette = new PlotColorPalette(colors, defaultValue, title, parent);
    connect(this, &PlotColorPaletteAction::defaultValueChanged, palette, &PlotColorPalette::setDefaultValue);
    return palette;
}

ColorPaletteWidget::ColorPaletteWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ColorPaletteWidget::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}

int ColorPaletteWidget::getCellIndex(const QPoint &point) const
{
    // Checked before dividing, because integer division rounds towards zero and would place x = -5
    // in column 0.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / EditCell;
    const int row = point.y() / EditCell;
    // The point (50, 30) is column 2, row 1 and so index 8 + 8 + 2 = 18. The index follows from
    // the geometry alone; hasEntry() tells whether the list reaches that far.
    return column < 8 && row < 8 ? FirstGridIndex + row * 8 + column : -1;
}

QRect ColorPaletteWidget::getCellFrame(int colorIndex) const
{
    const int cell = colorIndex - FirstGridIndex;
    // An index without a cell, such as a basic colour, gets an empty rectangle. Index 18 is cell
    // 10 and starts at (48, 24).
    if (cell < 0 || cell >= GridCells)
        return QRect();
    return QRect((cell % 8) * EditCell, (cell / 8) * EditCell, EditCell, EditCell);
}

int ColorPaletteWidget::selectCell(const QPoint &point)
{
    const int index = getCellIndex(point);
    // A point outside the grid returns -1 but leaves the earlier selection alone.
    if (index >= 0 && index != selected) {
        selected = index;
        repaint();
    }
    return index;
}

int ColorPaletteWidget::localSelectCell(const QPoint &point)
{
    const int index = getCellIndex(point);
    // The selected cell is not accepted as a target, so a click that stays within one cell copies
    // nothing.
    if (index >= 0 && index != selected && index != dropTarget) {
        dropTarget = index;
        repaint();
    }
    return index;
}

void ColorPaletteWidget::paintEvent(QPaintEvent *event)
{
    if (event->rect().isEmpty())
        return;
    QPainter painter(this);
    const QBrush background = palette().brush(backgroundRole());
    painter.fillRect(rect(), background);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // Stops at the end of a short list, since the colours are read by plain index below.
    for (int cell = 0; cell < GridCells && cell + FirstGridIndex < colors.size(); ++cell) {
        const int index = cell + FirstGridIndex;
        const QRectF frame = getCellFrame(index);
        const QColor colour = colors.at(index);
        painter.fillRect(frame, colour);
        // The outline reaches one pixel past the 24 pixel cell, onto the neighbour's edge. The
        // last one ends at pixel 192, hence the size hint of 193.
        painter.drawRect(frame);
        if (index == selected || index == dropTarget) {
            // A swatch set off by a ring of the background.
            painter.fillRect(QRectF(frame.x() + 1, frame.y() + 1, 23, 23), background);
            // The background fill covers pixels 1 to 23 and this one 3 to 21, which leaves a ring
            // 2 pixels wide on each side.
            painter.fillRect(QRectF(frame.x() + 3, frame.y() + 3, 19, 19), colour);
            painter.drawRect(QRectF(frame.x() + 3, frame.y() + 3, 18, 18));
        }
    }
}

void ColorPaletteWidget::mousePressEvent(QMouseEvent *event)
{
    selectCell(event->pos());
}

void ColorPaletteWidget::mouseMoveEvent(QMouseEvent *event)
{
    localSelectCell(event->pos());
}

void ColorPaletteWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag released outside the grid is given up: nothing is copied.
    if (rect().contains(event->pos())) {
        localSelectCell(event->pos());
        // Both cells must lie within the list; with a short list the grid also has cells that have
        // no entry.
        if (dropTarget >= 0 && selected >= 0 && hasEntry(dropTarget) && hasEntry(selected))
            colors[dropTarget] = colors.at(selected);
    }
    // The target lasts for one drag, while the selection stays for a later double click.
    dropTarget = -1;
    repaint();
}

void ColorPaletteWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = getCellIndex(event->pos());
    // The first press of a double click has already selected the cell, so a different index means
    // the clicks did not fall on the same one.
    if (index < 0 || index != selected || !hasEntry(index))
        return;
    const QColor initial = colors.at(index);
    const QColor chosen = colorChooser() ? colorChooser()(initial, this) : QColorDialog::getColor(initial, this);
    // A cancelled dialog gives an invalid colour, and the entry stays as it was.
    if (chosen.isValid()) {
        colors[index] = chosen;
        repaint();
    }
}
