/*
 * Paints a set of style bits as a list of texts over a combo box and toggles them from a menu. The
 * setters only store and repaint, while a menu choice changes the bits and emits
 * styleValueChanged().
 */
#include "widgets/controls/FontStyleCombo.h"

#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "core/NumberSettings.h"
#include "widgets/controls/ValuePicker.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

FontStyleCombo::FontStyleCombo(QWidget *parent)
    : QComboBox(parent)
    , separator(GetConstNumberSettings().groupSeparator)
    , blank(ValuePicker::blankText())
{
    styleTexts << GetMenuString(MenuStrings::Menu335);
    // Entry 0 is the text for no style; the next five line up with bits 0 to 4, which
    // buildDisplayText() relies on.
    for (int id = 341; id <= 345; ++id)
        styleTexts << GetMenuString(MenuStrings::MenuStringId(id));
    ValuePicker::addPlaceholders(this, 6, blank);
}

void FontStyleCombo::setCurrentStyle(short value)
{
    style = value;
    update();
}

void FontStyleCombo::setShowValue(bool show)
{
    showValue = show;
    update();
}

void FontStyleCombo::initValues(short value, bool show)
{
    style = value;
    showValue = show;
    update();
}

// The value 5 has bits 0 and 2 set, so it joins entries 1 and 3.
QString FontStyleCombo::buildDisplayText(short value) const
{
    if (value == 0)
        return styleTexts.at(0);
    QString text;
    for (int bit = 0; bit < 5; ++bit)
        if (value & (1 << bit))
            text += styleTexts.at(bit + 1) + separator + blank;
    // Drops the separator and blank after the last text; this counts on each being one character
    // long.
    if (!text.isEmpty())
        text.chop(2);
    return text;
}

void FontStyleCombo::showPopup()
{
    QMenu menu(GetMenuString(MenuStrings::Menu318));
    buildTextStyleMenu(&menu, style);
    connect(&menu, &QMenu::triggered, this, &FontStyleCombo::receiveMenuTriggered);
    ValuePicker::runMenu(this, &menu);
}

void FontStyleCombo::receiveMenuTriggered(QAction *action)
{
    const int bit = action->data().toInt();
    // XOR switches a single bit: from 5, choosing 4 gives 1, and choosing 4 again gives 5.
    style = bit == 0 ? short(0) : short(style ^ bit);
    emit styleValueChanged(style);
}

void FontStyleCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const QRect field = ValuePicker::valueRect(this);
    // A style of -1 has every bit set and would list all five texts, so it is kept out here.
    if (!showValue || style == -1 || event->rect().isEmpty() || !field.intersects(event->rect()))
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Current, QPalette::ButtonText));
    painter.setBrush(palette().brush(QPalette::Current, QPalette::ButtonText));
    painter.setFont(ValuePicker::valueFont());
    painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, buildDisplayText(style));
}
