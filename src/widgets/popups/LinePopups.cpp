/*
 * Builds one-column popups for choosing a line's dash style or thickness, with a drawn sample in
 * the rows. An action's makeWidget passes its stored default to a new widget, whose base class
 * calls back into beginPaint and paintCell. Style numbers and rows differ, so the style popup
 * converts on the way in and again on the way out; in the thickness popups the row is the value
 * itself.
 */
#include "widgets/popups/LinePopups.h"

#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/picture/LinePatInfo.h"

#include <QPainter>

namespace {
const int StyleRows = 11;
const int WidthRows = 12;
const int PlainWidthRows = 10;
const int NoneRow = 10;
const double Resolution = 72.0;

GridPopupWidget::Layout rowLayout(int rows, int width, int titlePoints)
{
    GridPopupWidget::Layout layout;
    layout.columns = 1;
    layout.cells = rows;
    layout.cellWidth = width;
    // The samples are drawn 8 pixels below the row's top, which is the middle of this height; the
    // two must change together.
    layout.cellHeight = 16;
    layout.keys = GridPopupWidget::OneColumn;
    layout.titlePoints = titlePoints;
    return layout;
}

} // namespace

// The shadow thickness is drawn from shadowBox and ignores from and to; other thicknesses do the
// reverse. The painter's state is saved around both, so the caller's pen and font survive.
void drawLineSample(QPainter &painter, int style, int thickness, const QPointF &from, const QPointF &to,
                    const QRectF &shadowBox)
{
    Attributes attributes;
    attributes.lineStyle = short(style);
    attributes.lineThickness = short(thickness);
    painter.save();
    if (thickness == ShadowThickness) {
        drawAttributedBox(&painter, shadowBox, attributes, QVector<QColor>(), Resolution);
    } else {
        const QVector<QPointF> line{from, to};
        strokeObjectOutline(&painter, line, false,
                            ObjectPaint(attributes, QVector<QColor>(), Resolution, getPointListFrame(line), false));
    }
    painter.restore();
}

// The base class works in rows, so the style is converted before it becomes the default cell.
PlotLineStyleWidget::PlotLineStyleWidget(int lineStyle, const QString &title, QWidget *parent)
    : GridPopupWidget(rowLayout(StyleRows, 80, 12), mapLineStyleToMenu(lineStyle), title, parent)
    , noneText(GetMenuString(MenuStrings::Menu265))
{
}

// Moves the no-line style to the end and closes the gap it leaves: 7 stays 7, 8 becomes row 10, 9
// becomes row 8 and 10 becomes row 9. A negative style passes through unchanged.
int PlotLineStyleWidget::mapLineStyleToMenu(int style)
{
    if (style < NoLineStyle)
        return style;
    return style == NoLineStyle ? NoneRow : style - 1;
}

// Inverse of mapLineStyleToMenu for rows 0 to 10; a row beyond those reads as the solid line.
int PlotLineStyleWidget::mapMenuToLineStyle(int row)
{
    if (row < 8)
        return row;
    switch (row) {
    case 8:
        return 9;
    case 9:
        return 10;
    case 10:
        return NoLineStyle;
    default:
        return SolidLineStyle;
    }
}

void PlotLineStyleWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(12, false));
}

void PlotLineStyleWidget::chooseCell(int cell)
{
    // Listeners receive a line style, not a row: choosing row 8 reports 9.
    emit currentValueChanged(mapMenuToLineStyle(cell));
}

void PlotLineStyleWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    GridPopupMarks::markRow(painter, drawn, cell == defaultCell(), cell == hoverCell());
    if (cell == NoneRow) {
        painter.drawText(drawn, Qt::AlignCenter, noneText);
        return;
    }
    // The sample is walked as the plot walks its dashed lines, so that
    // each dash and gap has the plot's length.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    const double y = drawn.y() + 8;
    mpDrawStyledLine(&painter, mapMenuToLineStyle(cell), Resolution, QPointF(7, y), QPointF(72, y));
}

PlotLineStyleWidgetAction::PlotLineStyleWidgetAction(int lineStyle, const QString &title, QObject *parent)
    : GridPopupAction(lineStyle, title, parent)
{
}

GridPopupWidget *PlotLineStyleWidgetAction::makeWidget(QWidget *parent)
{
    // The default is handed over as a style, because the widget's constructor converts it.
    // Converting here as well would turn no line, 8, into row 10 and then into 9.
    return new PlotLineStyleWidget(defaultValue, title, parent);
}

PlotLineWidthWidget::PlotLineWidthWidget(int thicknessIndex, const QString &title, QWidget *parent)
    : PlotLineWidthWidget(WidthRows, thicknessIndex, title, parent)
{
}

PlotLineWidthWidget::PlotLineWidthWidget(int rows, int thicknessIndex, const QString &title, QWidget *parent)
    : GridPopupWidget(rowLayout(rows, 100, 9), thicknessIndex, title, parent)
{
    // The labels are read from consecutive string ids starting at Menu303, so their order must
    // match the thickness indexes.
    for (int i = 0; i < rows; ++i)
        labels << GetMenuString(MenuStrings::MenuStringId(MenuStrings::Menu303 + i));
}

void PlotLineWidthWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(9, false));
}

void PlotLineWidthWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    GridPopupMarks::markRow(painter, drawn, cell == defaultCell(), cell == hoverCell());
    const double y = drawn.y();
    // The cell number is passed as the thickness. The shadow box ends at x = 46, clear of the
    // label area that starts at 51.
    drawLineSample(painter, SolidLineStyle, cell, QPointF(8, y + 8), QPointF(43, y + 8), QRectF(5, y + 4, 41, 7));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(QRectF(51, y, 50, 16), Qt::AlignCenter, labels.value(cell));
}

// Cutting the list to ten rows keeps indexes 0 to 9 unchanged, so a value means the same in both
// width popups.
PlotLineWidthWidget2::PlotLineWidthWidget2(int thicknessIndex, const QString &title, QWidget *parent)
    : PlotLineWidthWidget(PlainWidthRows, thicknessIndex, title, parent)
{
}

PlotLineWidthWidgetAction::PlotLineWidthWidgetAction(int thicknessIndex, const QString &title, QObject *parent)
    : GridPopupAction(thicknessIndex, title, parent)
{
}

GridPopupWidget *PlotLineWidthWidgetAction::makeWidget(QWidget *parent)
{
    return new PlotLineWidthWidget(defaultValue, title, parent);
}

PlotLineWidthWidget2Action::PlotLineWidthWidget2Action(int thicknessIndex, const QString &title, QObject *parent)
    : GridPopupAction(thicknessIndex, title, parent)
{
}

GridPopupWidget *PlotLineWidthWidget2Action::makeWidget(QWidget *parent)
{
    return new PlotLineWidthWidget2(defaultValue, title, parent);
}
