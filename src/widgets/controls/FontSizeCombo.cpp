/*
 * Fills a combo box with the standard sizes and one custom size, but opens a menu instead of the
 * combo's own list. A chosen entry passes through takeMenuSize(), which may ask for another size,
 * then setSize(), which rebuilds the items, and leaves as the subclass's signal. The subclasses
 * supply the sizes, the menu and the dialog through virtual methods.
 */
#include "widgets/controls/FontSizeCombo.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "widgets/controls/ValuePicker.h"

#include <QMenu>
#include <QSignalBlocker>

SizeListCombo::SizeListCombo(QWidget *parent)
    : QComboBox(parent)
{
}

void SizeListCombo::setSize(int value)
{
    size = value;
    // Clearing and refilling moves the current index several times; with signals blocked,
    // listeners don't take that for a choice.
    const QSignalBlocker blocker(this);
    clear();
    int current = -1;
    const MenuValueList sizes = standardSizes();
    for (int i = 0; i < sizes.size(); ++i) {
        addItem(QString::number(sizes.at(i).second));
        if (sizes.at(i).second == value)
            current = i;
    }
    // A size the list lacks takes the custom item's place.
    const bool custom = value != -1 && current < 0;
    // With standard sizes 10 and 12 and a custom size of 20, the value 14 gives 10, 12, 14 with 14
    // current, while 12 gives 10, 12, 20 with 12 current.
    addItem(QString::number(custom ? value : customSize()));
    if (custom)
        current = count() - 1;
    // Needed for -1 too, since the first item added to an empty combo becomes current.
    setCurrentIndex(current);
}

int SizeListCombo::takeMenuSize(QAction *action)
{
    int value = action->data().toInt();
    // After a declined dialog the stored size is returned, so callers set and emit that one again.
    if (value == -1 && !askForSize(value))
        value = size;
    return value;
}

FontSizeCombo::FontSizeCombo(QWidget *parent)
    : SizeListCombo(parent)
{
    // Called here and not in the base constructor, because setSize() calls methods that are still
    // pure virtual there.
    setFontSize(-1);
}

void FontSizeCombo::chooseFontSize(int value)
{
    setFontSize(value);
    emit fontSizeChanged(value);
}

void FontSizeCombo::showPopup()
{
    QMenu menu(GetMenuString(MenuStrings::Menu317));
    buildMenu(&menu, getSize());
    connect(&menu, &QMenu::triggered, this, &FontSizeCombo::receiveMenuTriggered);
    ValuePicker::runMenu(this, &menu);
}

void FontSizeCombo::receiveMenuTriggered(QAction *action)
{
    chooseFontSize(takeMenuSize(action));
}

MenuValueList FontSizeCombo::standardSizes() const
{
    return getTextSizeMenuValues();
}

int FontSizeCombo::customSize() const
{
    return GetOtherTextSize();
}

void FontSizeCombo::buildMenu(QMenu *menu, int current) const
{
    buildTextSizeMenu(menu, current);
}

bool FontSizeCombo::askForSize(int &value)
{
    const auto &ask = ValuePicker::dialogs().customFontSize;
    if (!ask || !ask(this))
        return false;
    // The dialog call reports only acceptance, so the size is read from the source customSize()
    // uses.
    value = GetOtherTextSize();
    return true;
}

MarkerSizeCombo::MarkerSizeCombo(QWidget *parent)
    : SizeListCombo(parent)
{
    setMarkerSize(-1);
}

void MarkerSizeCombo::showPopup()
{
    QMenu menu(GetMenuString(MenuStrings::Menu317));
    buildMenu(&menu, getSize());
    connect(&menu, &QMenu::triggered, this, &MarkerSizeCombo::receiveMenuTriggered);
    ValuePicker::runMenu(this, &menu);
}

void MarkerSizeCombo::receiveMenuTriggered(QAction *action)
{
    const int value = takeMenuSize(action);
    setMarkerSize(value);
    emit markerSizeChanged(value);
}

MenuValueList MarkerSizeCombo::standardSizes() const
{
    return getMarkerSizeMenuValues();
}

int MarkerSizeCombo::customSize() const
{
    return GetOtherMarkerSize();
}

void MarkerSizeCombo::buildMenu(QMenu *menu, int current) const
{
    buildMarkerSizeMenu(menu, current);
}

bool MarkerSizeCombo::askForSize(int &value)
{
    const auto &ask = ValuePicker::dialogs().customMarkerSize;
    auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    // A missing dialog or another application class counts as a cancel.
    if (!ask || !app)
        return false;
    // The dialog works on a copy; only an accepted size is remembered.
    int chosen = app->miscSettings().otherMarkerSize;
    if (!ask(chosen, this))
        return false;
    app->miscSettings().otherMarkerSize = chosen;
    value = chosen;
    return true;
}
