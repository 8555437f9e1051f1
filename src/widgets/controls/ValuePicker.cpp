/*
 * Works out where a picker draws its value and opens its popup, runs that popup, and holds the one
 * table of dialogs the pickers ask. Both run functions block until the menu has closed, so a pick
 * is reported while they are still running. setDialogs() replaces as a whole the table that
 * dialogs() hands out by reference.
 */
#include "widgets/controls/ValuePicker.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "widgets/controls/GridPopup.h"

#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidgetAction>

#include <memory>

namespace ValuePicker {

namespace {
// Until the dialogs are installed every one of them reads as cancelled.
Dialogs &installed()
{
    static Dialogs table;
    return table;
}

} // namespace

QRect editField(const QComboBox *combo)
{
    // The option the combo box paints with (its own builder is protected).
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = combo->currentText();
    option.iconSize = combo->iconSize();
    option.subControls = QStyle::SC_All;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
}

QRect valueRect(const QComboBox *combo)
{
    // An edit field of 100 by 20 pixels leaves 90 by 14 for the value.
    return editField(combo).adjusted(5, 4, -5, -2);
}

int middleOf(const QRect &rect)
{
    return (rect.top() + rect.bottom()) / 2;
}

QPoint popupPosition(const QWidget *widget)
{
    // For a widget 24 pixels high, (0, 23) becomes (5, 18) in its own coordinates, so the popup
    // overlaps the combo a little.
    return widget->mapToGlobal(QPoint(0, widget->height() - 1)) + QPoint(5, -5);
}

QFont valueFont(int points)
{
    return GridPopupWidget::titleFont(points, false);
}

QString blankText()
{
    const QChar space = GetConstNumberSettings().spaceChar;
    return QString(space.isNull() ? QChar(' ') : space);
}

void addPlaceholders(QComboBox *combo, int count, const QString &text)
{
    for (int i = 0; i < count; ++i)
        combo->addItem(text);
}

void runGridPopup(QComboBox *combo, QWidgetAction *action)
{
    // QMenu does not own an action added this way, so this pointer deletes it. The caller must not
    // use the action after the call.
    std::unique_ptr<QWidgetAction> owned(action);
    std::unique_ptr<QMenu> menu(new QMenu);
    menu->addAction(action);
    menu->exec(popupPosition(combo));
    menu->removeAction(action);
    owned.reset();
    combo->hidePopup();
}

void runMenu(QComboBox *combo, QMenu *menu)
{
    menu->exec(popupPosition(combo));
    combo->hidePopup();
}

void setDialogs(const Dialogs &table)
{
    installed() = table;
}

const Dialogs &dialogs()
{
    return installed();
}

} // namespace ValuePicker
