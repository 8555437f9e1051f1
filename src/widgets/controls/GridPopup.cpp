/*
 * Lays out, paints and operates a grid of cells, and reports the chosen one as a value. Mouse
 * points are turned into cell numbers by cellAt(), arrow keys into steps from a reference cell,
 * and both end in setHoverCell(), which repaints. A release or a confirming key calls
 * chooseCell(), whose signal GridPopupAction passes on. Inside, cells count from 0; the index base
 * is added or removed where values enter or leave.
 */
#include "widgets/controls/GridPopup.h"

#include "shell/MPApplication.h"
#include "core/PainterSaver.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
// A title band is 15 pixels of text and a line; hit rectangles start below
// the line, drawn cells two pixels higher.
const int TitleHitOffset = 17;
const int TitleDrawOffset = 15;
// What a title adds to the height: 15 pixels of text and the line below them.
const int TitleHintExtra = 16;
} // namespace

GridPopupWidget::GridPopupWidget(const Layout &gridLayout, int value, const QString &text, QWidget *parent)
    : QWidget(parent)
    , layout(gridLayout)
    , title(text)
    , defaultValue(value)
{
    // Without tracking, moves would arrive only while a button is held and the hover cell would
    // not follow the mouse.
    setMouseTracking(true);
    if (layout.keys != NoKeys)
        setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(0, 0, 0, 0);
}

QFont GridPopupWidget::titleFont(int points, bool bold)
{
    auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    QFont font = app ? app->defaultFonts().font(DefaultFonts::Title) : QGuiApplication::font();
    // The sizes are those of macOS, where a point of the screen is a pixel;
    // the cells are laid out in pixels for them.
    font.setPixelSize(points);
    font.setWeight(bold ? 75 : QFont::Normal);
    return font;
}

// With an index base of 8 and 64 cells, the value 10 is cell 2, while 7 and 72 name no cell. The
// test for a negative value keeps -1 from becoming a cell should the base be negative.
int GridPopupWidget::defaultCell() const
{
    const int cell = defaultValue - layout.indexBase;
    return defaultValue >= 0 && cell >= 0 && cell < layout.cells ? cell : -1;
}

void GridPopupWidget::setHoverCell(int cell)
{
    // Moves within one cell end here without a repaint. A cell of -1 is ignored as well, so
    // clearing the hover cell takes clearHoverCell().
    if (cell < 0 || cell >= layout.cells || cell == hover)
        return;
    hover = cell;
    repaint();
}

void GridPopupWidget::setCellSize(int width, int height)
{
    layout.cellWidth = width;
    layout.cellHeight = height;
}

// In a titled grid of 8 columns with cells of 20 by 20 and no left offset, cell 10 is column 2 of
// row 1, at x 40 and y 37. The column count must not be 0.
QRect GridPopupWidget::hitFrame(int cell) const
{
    const int top = hasTitle() ? TitleHitOffset : 0;
    return QRect(layout.hitLeft + (cell % layout.columns) * layout.cellWidth,
                 top + (cell / layout.columns) * layout.cellHeight, layout.cellWidth, layout.cellHeight);
}

QRectF GridPopupWidget::drawnFrame(int cell) const
{
    const int top = hasTitle() ? (layout.drawAtHit ? TitleHitOffset : TitleDrawOffset) : 0;
    return QRectF(layout.drawLeft + (cell % layout.columns) * layout.cellWidth,
                  top + (cell / layout.columns) * layout.cellHeight, layout.cellWidth, layout.cellHeight);
}

// The inverse of hitFrame(): in a titled grid of 8 columns with cells of 20 by 20 and no left
// offset, the point (45, 40) leaves y 23 below the title, which is row 1, column 2, cell 10.
int GridPopupWidget::cellAt(const QPoint &point) const
{
    if (layout.cellWidth <= 0 || layout.cellHeight <= 0)
        return -1;
    const int x = point.x() - layout.hitLeft;
    const int y = point.y() - (hasTitle() ? TitleHitOffset : 0);
    // Tested before dividing, because integer division rounds towards zero and would put a point
    // just left of or above the grid into the first column or row.
    if (x < 0 || y < 0)
        return -1;
    const int column = x / layout.cellWidth;
    // Without this test a point right of the grid would count as a cell of the next row.
    if (column >= layout.columns)
        return -1;
    const int cell = (y / layout.cellHeight) * layout.columns + column;
    return cell < layout.cells ? cell : -1;
}

int GridPopupWidget::getCellIndex(const QPoint &point) const
{
    const int cell = cellAt(point);
    return cell < 0 ? -1 : cell + layout.indexBase;
}

QRect GridPopupWidget::getCellFrame(int index) const
{
    const int cell = index - layout.indexBase;
    return cell >= 0 && cell < layout.cells ? hitFrame(cell) : QRect();
}

int GridPopupWidget::selectCell(const QPoint &point)
{
    const int cell = cellAt(point);
    if (cell < 0)
        return -1;
    setHoverCell(cell);
    return cell + layout.indexBase;
}

QSize GridPopupWidget::sizeHint() const
{
    // Rounds up, so a part-filled last row gets its full height: 10 cells in 4 columns make 3
    // rows.
    const int rows = layout.columns > 0 ? (layout.cells + layout.columns - 1) / layout.columns : 0;
    const int labelColumn = layout.hitLeft > 0 ? layout.hitLeft - 1 : 0;
    return QSize(labelColumn + layout.columns * layout.cellWidth + 1,
                 rows * layout.cellHeight + 1 + (hasTitle() ? TitleHintExtra : 0));
}

// The result may lie outside the grid: a default of 3 with an index base of 8 gives -5. A negative
// default is passed on unshifted, so -1 still means none. oneColumnStep() and moveCell() bring
// such references back into range.
int GridPopupWidget::rawReference() const
{
    if (hover >= 0)
        return hover;
    return defaultValue < 0 ? defaultValue : defaultValue - layout.indexBase;
}

int GridPopupWidget::twoDimensionReference() const
{
    if (hover >= 0)
        return hover;
    if (defaultValue == -1)
        return noneReference();
    const int cell = defaultValue - layout.indexBase;
    if (defaultValue < 0 || cell < 0)
        return 0;
    // A default past the grid starts from the last cell, so that no key ever
    // makes a value the popup has no cell for.
    return qMin(cell, layout.cells - 1);
}

// With 5 cells, up goes from 0 to 4 and from 5 to 4, but from 6 to 0; down goes from -1 to 0, from
// 4 to 0 and from -2 to 4. Whatever the reference, the result is a cell of the grid.
int GridPopupWidget::oneColumnStep(int reference, bool up) const
{
    const int last = layout.cells - 1;
    if (up)
        return reference <= 0 ? last : (reference <= last + 1 ? reference - 1 : 0);
    return reference < -1 ? last : (reference < last ? reference + 1 : 0);
}

// With 64 cells in 8 columns, up from 3 wraps to 59 and down from 59 back to 3. This keeps the
// column only when the cells fill whole rows. Left and right run on across row ends, so left from
// 8 is 7.
int GridPopupWidget::twoDimensionStep(int reference, int direction) const
{
    const int count = layout.cells;
    const int columns = layout.columns;
    switch (direction) {
    case 0:
        return reference < columns ? reference + count - columns : reference - columns;
    case 1:
        return reference < count - columns ? reference + columns : reference - (count - columns);
    case 3:
        return reference <= 0 ? count - 1 : reference - 1;
    case 4:
        return reference >= count - 1 ? 0 : reference + 1;
    default:
        return reference;
    }
}

void GridPopupWidget::moveCell(int delta)
{
    if (layout.cells <= 0)
        return;
    int cell = rawReference() + delta;
    // An overshoot lands on the opposite end and is not carried over: with 5 cells, 3 plus 4 gives
    // cell 0, not 2.
    if (cell < 0)
        cell = layout.cells - 1;
    else if (cell >= layout.cells)
        cell = 0;
    setHoverCell(cell);
}

void GridPopupWidget::moveSelectedCell(int direction)
{
    if (layout.cells <= 0)
        return;
    setHoverCell(twoDimensionStep(twoDimensionReference(), direction));
}

void GridPopupWidget::chooseCell(int cell)
{
    emit currentValueChanged(cell + layout.indexBase);
}

void GridPopupMarks::doubleFrame(QPainter &painter, const QRectF &outer, const QRectF &inner)
{
    PainterSaver saver(&painter, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(outer);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(inner);
}

void GridPopupMarks::dottedFrame(QPainter &painter, const QRectF &frame)
{
    PainterSaver saver(&painter, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(Qt::black, Qt::Dense4Pattern), 1));
    painter.drawRect(frame);
}

void GridPopupMarks::highlight(QPainter &painter, const QRectF &cell)
{
    painter.fillRect(cell, QGuiApplication::palette().brush(QPalette::Current, QPalette::Highlight));
}

void GridPopupMarks::markRow(QPainter &painter, const QRectF &row, bool isDefault, bool isHover)
{
    if (isDefault)
        dottedFrame(painter, row.adjusted(2, 2, -2, -2));
    if (isHover)
        highlight(painter, row);
}

// Fills the band above the cells; the line takes the pixel row right below the 15 rows of text.
void GridPopupWidget::paintTitle(QPainter &painter)
{
    PainterSaver saver(&painter, true);
    painter.setFont(titleFont(layout.titlePoints, true));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(QRect(0, 0, width(), 15), Qt::AlignCenter, title);
    painter.drawLine(0, 15, width() - 1, 15);
}

void GridPopupWidget::paintEvent(QPaintEvent *event)
{
    if (event->rect().isEmpty())
        return;
    QPainter painter(this);
    if (layout.eraseBackground) {
        painter.fillRect(rect(), palette().brush(backgroundRole()));
        painter.setPen(QPen(layout.outline, 1));
        // The painter still has its default empty brush, so this leaves the fill alone. The size
        // is one less because a one-pixel outline reaches one pixel beyond the rectangle's width
        // and height.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
    // Comes after the erase, which would cover anything drawn here, and before the title and
    // cells, which go on top.
    beginPaint(painter);
    if (hasTitle())
        paintTitle(painter);
    for (int cell = 0; cell < layout.cells; ++cell) {
        // Pen and brush are set afresh for each cell, so what paintCell() does to them doesn't
        // carry over to the next.
        PainterSaver saver(&painter, true);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QBrush(Qt::black));
        paintCell(painter, cell, drawnFrame(cell));
    }
}

void GridPopupWidget::mousePressEvent(QMouseEvent *event)
{
    selectCell(event->localPos().toPoint());
    QWidget::mousePressEvent(event);
}

void GridPopupWidget::mouseMoveEvent(QMouseEvent *event)
{
    selectCell(event->localPos().toPoint());
    QWidget::mouseMoveEvent(event);
}

void GridPopupWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->localPos().toPoint();
    // A release outside the widget, or on the title or a label, chooses nothing.
    if (rect().contains(point)) {
        const int cell = cellAt(point);
        if (cell >= 0) {
            // Set before the signal, so a slot that asks for getHoverIndex() gets the chosen cell.
            setHoverCell(cell);
            chooseCell(cell);
        }
    }
    // The menu gets the release too: it triggers the action and closes.
    QWidget::mouseReleaseEvent(event);
}

void GridPopupWidget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (layout.keys == NoKeys || layout.cells <= 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Only a hover cell can be confirmed; with none, the key goes on without a value being
        // emitted, even if there is a default.
        if (hover >= 0)
            chooseCell(hover);
        QWidget::keyPressEvent(event);
        return;
    }
    // The codes are those of moveSelectedCell(); -1 stands for a key that is no arrow.
    int direction = -1;
    switch (key) {
    case Qt::Key_Up:
        direction = 0;
        break;
    case Qt::Key_Down:
        direction = 1;
        break;
    case Qt::Key_Left:
        direction = 3;
        break;
    case Qt::Key_Right:
        direction = 4;
        break;
    default:
        break;
    }
    if (layout.keys == OneColumn && (direction == 0 || direction == 1)) {
        setHoverCell(oneColumnStep(rawReference(), direction == 0));
        // Accepted, so the arrow doesn't also reach the menu and move its selection. In one-column
        // popups left and right are not taken and do go on.
        event->accept();
        return;
    }
    if (layout.keys == TwoDimensions && direction >= 0) {
        setHoverCell(twoDimensionStep(twoDimensionReference(), direction));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

GridPopupAction::GridPopupAction(int value, const QString &text, QObject *parent)
    : QWidgetAction(parent)
    , defaultValue(value)
    , title(text)
{
}

// QWidgetAction calls this for each menu or other container the action is added to, so every
// widget gets its own connection. A default or title set later is only stored in the action and
// doesn't reach widgets made before.
QWidget *GridPopupAction::createWidget(QWidget *parent)
{
    GridPopupWidget *widget = makeWidget(parent);
    connect(widget, &GridPopupWidget::currentValueChanged, this, &GridPopupAction::currentValueChanged);
    return widget;
}
