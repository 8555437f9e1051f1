/*
 * Two combo boxes with blank placeholder items: the current index carries the value, and
 * paintEvent() draws it as a sample over the normally painted box. showPopup() opens a grid action
 * in place of the item list; its currentValueChanged sets the index through
 * receiveSelectionChanged(), and runGridPopup() deletes the action afterwards. LineStyleCombo
 * translates between item and style, because no line comes last among the items but not among the
 * styles. LineWidthCombo needs no such step and uses the index itself as the thickness.
 */
#include "widgets/pickers/LinePickers.h"

#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/popups/LinePopups.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
const int StyleItems = 11;
const int WidthItems = 10;
const int NoneItem = 10;
} // namespace

LineStyleCombo::LineStyleCombo(QWidget *parent)
    : QComboBox(parent)
    , noneText(GetMenuString(MenuStrings::Menu265))
{
    // Filled before the connection is made, so Qt's move to item 0 sends no currentStyleChanged.
    ValuePicker::addPlaceholders(this, StyleItems, ValuePicker::blankText());
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LineStyleCombo::receiveCurrentIndexChanged);
}

int LineStyleCombo::mapIndexToStyle(int index)
{
    if (index == NoneItem)
        return NoLineStyle;
    return index == 8 || index == 9 ? index + 1 : index;
}

// The reverse of mapIndexToStyle(): style 8 gives item 10, style 9 gives item 8 and style 10 gives
// item 9. A value of -1 passes through both unchanged, so no choice stays no choice.
int LineStyleCombo::mapStyleToIndex(int style)
{
    if (style == NoLineStyle)
        return NoneItem;
    return style > NoLineStyle ? style - 1 : style;
}

QSize LineStyleCombo::sizeHint() const
{
    // The blank items give the base class hardly any text to measure, so the room for the sample
    // is added here.
    return QComboBox::sizeHint() + QSize(80, 0);
}

void LineStyleCombo::showPopup()
{
    auto *action = new PlotLineStyleWidgetAction(mapIndexToStyle(currentIndex()), QString(), this);
    connect(action, &PlotLineStyleWidgetAction::currentValueChanged, this, &LineStyleCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void LineStyleCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int item = currentIndex();
    if (event->rect().isEmpty() || item < 0 || item > NoneItem)
        return;
    const QRect field = ValuePicker::valueRect(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.setFont(ValuePicker::valueFont(10));
    if (item == NoneItem) {
        painter.drawText(field, Qt::AlignCenter, noneText);
        return;
    }
    const double width = getScaledLineThickness(2, 72.0);
    QPen pen(QBrush(Qt::black), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const int style = mapIndexToStyle(item);
    // Qt measures a dash pattern in pen widths, so the pattern is built with the same width as the
    // pen.
    if (style != SolidLineStyle)
        pen.setDashPattern(getLinePattern(style, 72.0, width));
    painter.setPen(pen);
    const QRect edit = ValuePicker::editField(this);
    const int y = ValuePicker::middleOf(field);
    painter.drawLine(edit.left() + 8, y, edit.right() - 9, y);
}

LineWidthCombo::LineWidthCombo(QWidget *parent)
    : QComboBox(parent)
{
    for (int i = 0; i < WidthItems; ++i)
        widthTexts << GetMenuString(MenuStrings::MenuStringId(MenuStrings::Menu303 + i));
    ValuePicker::addPlaceholders(this, WidthItems, QStringLiteral(" "));
}

QSize LineWidthCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(100, 0);
}

void LineWidthCombo::showPopup()
{
    auto *action = new PlotLineWidthWidget2Action(currentIndex(), QString(), this);
    connect(action, &PlotLineWidthWidget2Action::currentValueChanged, this, &LineWidthCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void LineWidthCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const int item = currentIndex();
    if (event->rect().isEmpty() || item < 0 || item >= WidthItems)
        return;
    const QRect field = ValuePicker::valueRect(this);
    const QRect edit = ValuePicker::editField(this);
    const int left = edit.left();
    // Splits the field into a line on the left and the text on the right. For an edit field from 0
    // to 119, half is 55: the line runs from 9 to 57 and the text from 61 to 115, which leaves a
    // gap between them.
    const int half = (edit.right() - left - 9) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::black);
    painter.setFont(ValuePicker::valueFont());
    const int y = ValuePicker::middleOf(field);
    painter.setPen(QPen(Qt::black, getScaledLineThickness(item, 72.0)));
    painter.drawLine(left + 9, y, left + 2 + half, y);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawText(QRect(QPoint(left + 6 + half, field.top()), QPoint(edit.right() - 4, field.bottom())),
                     Qt::AlignCenter, widthTexts.at(item));
}
