/*
 * Two combo boxes that keep their choice in members and let the current item mirror it.
 * MarkerTypeCombo holds a marker id; popup cells and key steps both end in
 * receiveSelectionChanged(), which turns the cell into an id, moves the item silently and
 * announces the marker. ShowMarkersCombo holds an item and a number; its menu slots end in take(),
 * which rebuilds the item texts before it sends the signals, and an index change from elsewhere is
 * undone. In both, initValues() loads a state without sending signals.
 */
#include "widgets/pickers/MarkerPickers.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/ValueLists.h"
#include "plot/picture/MarkerSymbols.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/popups/MarkerPopups.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace {
const int MarkerCount = 60;
const int BarMarker = 21;

// The value travels as the action's data, where the triggered slots read it back. Setting the
// check mark here does not fire triggered.
QAction *addChoice(QMenu *menu, const QString &text, int value, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(value);
    return action;
}

// Each pair holds the id of the menu text first and the value it stands for second. Exchanging
// comma and period affects the text alone, never the value.
void addValueChoices(QMenu *menu, const MenuValueList &values, int current, bool exchangeSeparators)
{
    for (const MenuValuePair &pair : values) {
        QString text = GetMenuString(MenuStrings::MenuStringId(pair.first));
        if (exchangeSeparators)
            ExchangeCommaPeriod(text);
        addChoice(menu, text, pair.second, pair.second == current);
    }
}
} // namespace

MarkerTypeCombo::MarkerTypeCombo(QWidget *parent)
    : QComboBox(parent)
    , title(GetMenuString(MenuStrings::Menu515))
    , barText(GetMenuString(MenuStrings::Menu516))
{
    // Qt makes item 0 current here, before the slot is connected; otherwise that would already
    // choose a marker, while marker is meant to stay -1 until one is set.
    ValuePicker::addPlaceholders(this, MarkerCount, ValuePicker::blankText());
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MarkerTypeCombo::receiveCurrentIndexChanged);
}

int MarkerTypeCombo::cellToMarker(int cell)
{
    return getPositionToMarker(getVSPositionToMarker(cell));
}

// Undoes cellToMarker(), so the two lookups run in the opposite order: marker to position, then
// position to cell.
int MarkerTypeCombo::markerToCell(int id)
{
    return getVSMarkerToPosition(getMarkerToPosition(id));
}

void MarkerTypeCombo::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
    update();
}

void MarkerTypeCombo::initValues(int id, bool show)
{
    marker = id;
    showValue = show;
    syncItem();
    update();
}

void MarkerTypeCombo::syncItem()
{
    // The keys step on from the cell of the marker shown.
    const QSignalBlocker blocker(this);
    // An id outside 0 to 59 has no cell, so no item is current. Unblocked, this would enter
    // receiveCurrentIndexChanged() and announce a marker that was merely loaded.
    setCurrentIndex(marker >= 0 && marker < MarkerCount ? markerToCell(marker) : -1);
}

void MarkerTypeCombo::receiveSelectionChanged(int cell)
{
    // The id is stored before the signal goes out, so a listener calling getMarker() gets the new
    // one. Picking the same cell again in the popup still sends the signal.
    marker = cellToMarker(cell);
    syncItem();
    emit currentMarkerChanged(marker);
    update();
}

QSize MarkerTypeCombo::sizeHint() const
{
    return QComboBox::sizeHint() + QSize(80, 0);
}

void MarkerTypeCombo::showPopup()
{
    // Cell -1 opens the popup without a current cell, for a value that is not to be shown or an id
    // out of range.
    const int cell = showValue && marker >= 0 && marker < MarkerCount ? markerToCell(marker) : -1;
    auto *action = new VSMarkerWidgetAction(cell, title, this);
    connect(action, &VSMarkerWidgetAction::currentValueChanged, this, &MarkerTypeCombo::receiveSelectionChanged);
    ValuePicker::runGridPopup(this, action);
}

void MarkerTypeCombo::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (event->rect().isEmpty() || marker < 0 || marker >= MarkerCount)
        return;
    const QRect field = ValuePicker::valueRect(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(ValuePicker::valueFont());
    if (marker == BarMarker) {
        painter.drawText(field, Qt::AlignCenter, barText);
        return;
    }
    // The divisions are between integers, so the centre falls on whole pixels: a field from 5 to
    // 94 has its centre at 49, not 49.5.
    const QPointF centre((field.left() + field.right()) / 2, (field.top() + field.bottom()) / 2);
    drawPlotMarker(&painter, marker, 15, centre, 100, Qt::black, Qt::black, Qt::white, false);
}

ShowMarkersCombo::ShowMarkersCombo(QWidget *parent)
    : QComboBox(parent)
{
    for (int id = 463; id <= 467; ++id)
        itemTexts << GetMenuString(MenuStrings::MenuStringId(id));
    for (const QString &text : itemTexts)
        addItem(text);
    // Adding the first item made it current; -1 matches the member item, which holds no choice
    // yet.
    setCurrentIndex(-1);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ShowMarkersCombo::receiveCurrentIndexChanged);
}

int ShowMarkersCombo::mapTypeToIndex(int type)
{
    // The table just swaps 1 and 2: type 1 is item 2, a fixed number, and type 2 is item 1, all
    // points. It is its own inverse, which is why mapIndexToType() can call this method; a change
    // that breaks the symmetry needs a second table.
    static const int table[] = {0, 2, 1, 3, 4};
    return type >= 0 && type <= 4 ? table[type] : -1;
}

int ShowMarkersCombo::mapIndexToType(int index)
{
    return mapTypeToIndex(index);
}

void ShowMarkersCombo::initValues(int type, int value, bool show, bool withoutNumbers)
{
    showValue = show;
    item = mapTypeToIndex(type);
    number = value;
    noNumbers = withoutNumbers;
    rebuildItems();
    update();
}

void ShowMarkersCombo::setShowValue(bool show)
{
    if (show == showValue)
        return;
    showValue = show;
    emit showValueChanged(show);
    update();
}

void ShowMarkersCombo::rebuildItems()
{
    const QSignalBlocker blocker(this);
    if (itemTexts.size() >= 3) {
        // Puts the plain texts back first, or an item chosen earlier would keep its number after
        // the choice has moved on.
        for (int i = 2; i < itemTexts.size() && i < count(); ++i)
            setItemText(i, itemTexts.at(i));
        if (item >= 2 && item < count() && number != -1) {
            QString shown;
            if (item == 3) {
                // The percentage is kept in hundredths: 1250 is shown as 12.5, or as 12,5 with a
                // decimal comma, and 500 as 5.
                shown = QString::number(number / 100.0, 'g', 6);
                if (GetConstNumberSettings().decimalComma)
                    ExchangeCommaPeriod(shown);
            } else {
                shown = QString::number(number);
            }
            setItemText(item, itemTexts.at(item) + GetMiscString(MiscStrings::Misc679).arg(shown));
        }
    }
    setCurrentIndex(item);
}

void ShowMarkersCombo::buildFixedNumMenu(QMenu *menu, int current)
{
    const MenuValueList values = getMarkerFixedNumValues();
    addValueChoices(menu, values, current, false);
    menu->addSeparator();
    bool listed = false;
    for (const MenuValuePair &pair : values)
        listed = listed || pair.second == current;
    // One extra entry offers a number outside the standard values: the count remembered by the
    // application, or 25 without it. A current number that is not listed takes its place, so 37
    // appears as its own checked entry if the list lacks it. With current at -1 nothing is
    // checked.
    int custom = 25;
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        custom = app->miscSettings().fixedMarkerCount;
    if (current != -1 && !listed)
        custom = current;
    addChoice(menu, QString::number(custom), custom, custom == current);
    // The data -1 is no count but tells doFixedTriggered() to ask for one.
    addChoice(menu, GetMenuString(MenuStrings::Menu479), -1, false);
}

void ShowMarkersCombo::buildPctNumMenu(QMenu *menu, int current)
{
    addValueChoices(menu, getMarkerPctValues(), current, GetConstNumberSettings().decimalComma);
}

void ShowMarkersCombo::buildEveryNthMenu(QMenu *menu, int current)
{
    addValueChoices(menu, getMarkerNthValues(), current, false);
}

void ShowMarkersCombo::showPopup()
{
    QMenu menu;
    connect(addChoice(&menu, itemTexts.value(0), 0, item == 0), &QAction::triggered, this,
            &ShowMarkersCombo::doNoneSelected);
    connect(addChoice(&menu, itemTexts.value(1), 2, item == 1), &QAction::triggered, this,
            &ShowMarkersCombo::doAllSelected);
    if (!noNumbers) {
        QMenu *fixed = menu.addMenu(itemTexts.value(2));
        // Number means a count, hundredths of a percent or a step, depending on item. The submenus
        // that are not current therefore get -1, or a count of 10 could check the step 10 as well.
        buildFixedNumMenu(fixed, item == 2 ? number : -1);
        connect(fixed, &QMenu::triggered, this, &ShowMarkersCombo::doFixedTriggered);
        QMenu *percent = menu.addMenu(itemTexts.value(3));
        buildPctNumMenu(percent, item == 3 ? number : -1);
        connect(percent, &QMenu::triggered, this, &ShowMarkersCombo::doPctTriggered);
        QMenu *nth = menu.addMenu(itemTexts.value(4));
        buildEveryNthMenu(nth, item == 4 ? number : -1);
        connect(nth, &QMenu::triggered, this, &ShowMarkersCombo::doNthTriggered);
    }
    ValuePicker::runMenu(this, &menu);
}

void ShowMarkersCombo::receiveCurrentIndexChanged(int)
{
    // Keys and wheel cannot change the choice: it is made in the menu only.
    const QSignalBlocker blocker(this);
    // The blocker above keeps this from entering the slot again.
    setCurrentIndex(item);
}

void ShowMarkersCombo::take(int newItem, int newNumber, bool withNumber)
{
    // Both members and the item texts are updated before the first signal, so listeners read a
    // consistent state. The type is sent before the number, and both go out even when the choice
    // is the same as before.
    item = newItem;
    number = newNumber;
    rebuildItems();
    emit typeValueChanged(mapIndexToType(item));
    if (withNumber)
        emit numValueChanged(number);
}

void ShowMarkersCombo::doNoneSelected()
{
    // The number is passed back unchanged, so it outlasts a choice that does not use it.
    take(0, number, false);
}

void ShowMarkersCombo::doAllSelected()
{
    take(1, number, false);
}

void ShowMarkersCombo::doFixedTriggered(QAction *action)
{
    int value = action->data().toInt();
    if (value == -1) {
        const auto &ask = ValuePicker::dialogs().customMarkerNumber;
        auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
        if (!ask || !app)
            return;
        // The dialog starts from the remembered count. An accepted number is written back to the
        // application's settings, where buildFixedNumMenu() finds it for its extra entry; a
        // cancelled dialog leaves choice and settings as they were.
        int chosen = app->miscSettings().fixedMarkerCount;
        if (!ask(chosen, this))
            return;
        app->miscSettings().fixedMarkerCount = chosen;
        value = chosen;
    }
    take(2, value, true);
}

void ShowMarkersCombo::doPctTriggered(QAction *action)
{
    take(3, action->data().toInt(), true);
}

void ShowMarkersCombo::doNthTriggered(QAction *action)
{
    take(4, action->data().toInt(), true);
}
