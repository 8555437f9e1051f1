/*
 * Offers plot marker symbols in a grid, either alone or together with a row of sizes and a row of
 * counts. Cell numbers carry the meaning: painting and choosing both split them at the same
 * constants, so the two must change together. The first widget goes through the shared popup
 * action, while the combined one has an action of its own that forwards three separate signals.
 */
#include "widgets/popups/MarkerPopups.h"

#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "core/ValueLists.h"
#include "plot/picture/MarkerSymbols.h"

#include <QPainter>

namespace {
const int MarkerCells = 60;
const int BarCell = 59;
// With twelve columns, cells 0 to 59 fill five marker rows, 60 to 71 the size row and 72 to 83 the
// count row.
const int SizeRowStart = 60;
const int CountRowStart = 72;
const int VarMarkerCells = 84;
const int SymbolSize = 15;

GridPopupWidget::Layout markerLayout(int columns, int cells, int hitLeft, int drawLeft)
{
    GridPopupWidget::Layout layout;
    layout.columns = columns;
    layout.cells = cells;
    layout.cellWidth = 36;
    layout.cellHeight = 24;
    layout.keys = GridPopupWidget::TwoDimensions;
    layout.hitLeft = hitLeft;
    layout.drawLeft = drawLeft;
    return layout;
}

void drawSymbol(QPainter &painter, int markerId, const QRectF &cell)
{
    // The see-through markers show what lies beneath, as on a plot: the
    // brush of the cells' marks must not fill them.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, getScaledMarkerThickness(100, 72.0)));
    drawPlotMarker(&painter, markerId, SymbolSize, cell.center(), 100, Qt::black, Qt::black, Qt::white, false);
}

// Runs after the cell's content, so that the outline and the mark lie on top of it. Pen and brush
// are set again because drawSymbol changes them.
void outlineAndMark(QPainter &painter, const QRectF &cell, bool marked)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell);
    if (marked)
        GridPopupMarks::doubleFrame(painter, QRectF(cell.x() + 2, cell.y() + 2, 33, 21),
                                    QRectF(cell.x() + 3, cell.y() + 3, 30, 18));
}

// A list position past the end reads as the last entry, a negative one as the first.
const MenuValuePair &entryAt(const MenuValueList &list, int position)
{
    return list.at(qBound(0, position, list.size() - 1));
}

// Gives the first match, or -1 for a value not in the list, in which case no cell of that row is
// marked as current.
int positionOfValue(const MenuValueList &list, int value)
{
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).second == value)
            return i;
    return -1;
}
} // namespace

VSMarkerWidget::VSMarkerWidget(int cell, const QString &title, QWidget *parent)
    : GridPopupWidget(markerLayout(5, MarkerCells, 0, 0), cell, title, parent)
    , barText(GetMenuString(MenuStrings::Menu516))
{
}

void VSMarkerWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(12, true));
}

void VSMarkerWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    if (cell == BarCell)
        painter.drawText(drawn, Qt::AlignCenter, barText);
    else
        drawSymbol(painter, getPositionToMarker(getVSPositionToMarker(cell)), drawn);
    outlineAndMark(painter, drawn, cell == defaultCell() || cell == hoverCell());
}

VSMarkerWidgetAction::VSMarkerWidgetAction(int cell, const QString &title, QObject *parent)
    : GridPopupAction(cell, title, parent)
{
}

GridPopupWidget *VSMarkerWidgetAction::makeWidget(QWidget *parent)
{
    return new VSMarkerWidget(defaultValue, title, parent);
}

PlotVarMarkerWidget::PlotVarMarkerWidget(int markerCell, int size, int count, QWidget *parent)
    : GridPopupWidget(markerLayout(12, VarMarkerCells, 51, 49), markerCell, QString(), parent)
    , markerLabel(GetMiscString(MiscStrings::Misc672))
    , sizeLabel(GetMiscString(MiscStrings::Misc676))
    , numLabel(GetMiscString(MiscStrings::Misc677))
    , barText(GetMenuString(MenuStrings::Menu516))
    , sizes(getMarkerSizeMenuValues())
    , counts(getMarkerFixedNumValues2())
{
    // Both indexes are found in the body because they are declared before sizes and counts; in the
    // initialiser list they would search lists not yet constructed.
    sizeIndex = positionOfValue(sizes, size);
    countIndex = positionOfValue(counts, count);
}

void PlotVarMarkerWidget::beginPaint(QPainter &painter)
{
    painter.setFont(titleFont(12, false));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(QRect(0, 0, 49, 24), Qt::AlignCenter, markerLabel);
    // The labels are placed by hand at row height 24: the size row is row 5, at y = 120, and the
    // count row is row 6, at y = 144.
    painter.drawText(QRect(0, 120, 49, 24), Qt::AlignCenter, sizeLabel);
    painter.drawText(QRect(0, 144, 49, 24), Qt::AlignCenter, numLabel);
    painter.drawLine(49, 0, 49, height() - 1);
}

void PlotVarMarkerWidget::paintCell(QPainter &painter, int cell, const QRectF &drawn)
{
    if (cell < BarCell)
        drawSymbol(painter, getPositionToMarker(cell), drawn);
    else if (cell == BarCell)
        painter.drawText(drawn, Qt::AlignCenter, barText);
    else if (cell < CountRowStart)
        painter.drawText(drawn, Qt::AlignCenter, GetMenuString(MenuStrings::MenuStringId(
                                                     entryAt(sizes, cell - SizeRowStart).first)));
    else
        painter.drawText(drawn, Qt::AlignCenter, GetMenuString(MenuStrings::MenuStringId(
                                                     entryAt(counts, cell - CountRowStart).first)));
    // The upper limit stops a size position past the row's end from marking a count: position 13
    // would otherwise land on cell 73.
    const bool sizeMark = sizeIndex >= 0 && cell == SizeRowStart + sizeIndex && cell < CountRowStart;
    const bool countMark = countIndex >= 0 && cell == CountRowStart + countIndex;
    outlineAndMark(painter, drawn, cell == defaultCell() || cell == hoverCell() || sizeMark || countMark);
}

// Reports a marker as its menu position, but a size or count as the value from its list. Going
// through entryAt as paintCell does keeps label and result together: with 9 sizes, cells 69 to 71
// show and report the ninth.
void PlotVarMarkerWidget::chooseCell(int cell)
{
    if (cell < MarkerCells)
        emit markerValueChanged(cell);
    else if (cell < CountRowStart)
        emit markerSizeChanged(entryAt(sizes, cell - SizeRowStart).second);
    else
        emit markerNumChanged(entryAt(counts, cell - CountRowStart).second);
}

PlotVarMarkerWidgetAction::PlotVarMarkerWidgetAction(int markerCell, int markerSize, int markerCount,
                                                     QObject *parent)
    : QWidgetAction(parent)
    , marker(markerCell)
    , size(markerSize)
    , count(markerCount)
{
}

QWidget *PlotVarMarkerWidgetAction::createWidget(QWidget *parent)
{
    // The three values are read when the widget is created, so a later call to a setter affects
    // the next widget, not one already open.
    auto *widget = new PlotVarMarkerWidget(marker, size, count, parent);
    connect(widget, &PlotVarMarkerWidget::markerValueChanged, this, &PlotVarMarkerWidgetAction::markerValueChanged);
    connect(widget, &PlotVarMarkerWidget::markerSizeChanged, this, &PlotVarMarkerWidgetAction::markerSizeChanged);
    connect(widget, &PlotVarMarkerWidget::markerNumChanged, this, &PlotVarMarkerWidgetAction::markerNumChanged);
    return widget;
}
