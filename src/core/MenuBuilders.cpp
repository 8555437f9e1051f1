/*
 * Fills a caller's menu with the choices for fonts, sizes, text styles, rotation, justification
 * and plot scale. Entries are made by addChoice, which stores the choice's integer in the action,
 * so whoever handles the menu reads data() and not the text. Check marks are set while building,
 * from the current value passed in. Texts come from the menu string table by number.
 */
#include "core/MenuBuilders.h"

#include "core/Accessors.h"
#include "core/StringCompare.h"

#include <QAction>
#include <QMenu>

namespace {
QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

// The menu owns the new action; the pointer is returned so that a caller can adjust it further, as
// the font menu does with the typeface.
QAction *addChoice(QMenu *menu, const QString &text, int value, bool checkable, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setData(value);
    action->setCheckable(checkable);
    if (checkable)
        action->setChecked(checked);
    return action;
}

QAction *addCheckedChoice(QMenu *menu, int textId, int value, bool checked)
{
    return addChoice(menu, menuText(textId), value, true, checked);
}

// Standard entries, a separator, the custom size and the entry that asks for another.
void buildSizeMenu(QMenu *menu, const MenuValueList &values, int customSize, int currentSize, int askTextId)
{
    // Remembers whether a standard entry already shows the current size, which decides what the
    // custom entry offers.
    bool matched = false;
    for (const MenuValuePair &pair : values) {
        const bool isCurrent = pair.second == currentSize;
        matched = matched || isCurrent;
        addCheckedChoice(menu, pair.first, pair.second, isCurrent);
    }
    menu->addSeparator();
    // A current size outside the list takes over the custom entry: 13 in the text sizes shows a
    // checked 13. With 12, which is in the list, or -1 for no size, the entry keeps customSize. If
    // customSize is also 12, both entries are checked.
    const int custom = matched || currentSize == -1 ? customSize : currentSize;
    addChoice(menu, QString::number(custom), custom, true, custom == currentSize);
    addChoice(menu, menuText(askTextId), -1, false, false);
}

// The text ids must run without a gap from firstTextId in the order of the codes, since i serves
// as both offset and stored value.
void buildFixedChoices(QMenu *menu, int firstTextId, int count, int current)
{
    for (int i = 0; i < count; ++i)
        addCheckedChoice(menu, firstTextId + i, i, i == current);
}
} // namespace

int IsFontInList(const QString &family, const QStringList &list)
{
    for (int i = 0; i < list.size(); ++i)
        if (compareStrings(family, list.at(i), true, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void buildRecentFontMenu(QMenu *menu, const QStringList &families, int current)
{
    const QString symbolFamily = GetSymbolFontFamily();
    for (int i = 0; i < families.size(); ++i) {
        const QString &family = families.at(i);
        QAction *action = addChoice(menu, family, i, true, i == current);
        // A symbol font would show its name in symbols.
        if (family != symbolFamily) {
            // Starting from the action's own font changes the family and keeps its size and other
            // attributes.
            QFont font = action->font();
            font.setFamily(family);
            action->setFont(font);
        }
    }
    menu->addSeparator();
    // With five families the entries hold 0 to 4 and this one 6, so it can't be taken for a family
    // index.
    addChoice(menu, menuText(315), families.size() + 1, false, false);
}

void buildRecentFontMenu(QMenu *menu, const QStringList &families, const QString &currentFamily)
{
    // An empty name skips the search, and an unknown one also gives -1; either way no family is
    // checked.
    buildRecentFontMenu(menu, families, currentFamily.isEmpty() ? -1 : IsFontInList(currentFamily, families));
}

MenuValueList getTextSizeMenuValues()
{
    return {{323, 8}, {324, 9}, {325, 10}, {326, 12}, {327, 14}, {328, 18}, {329, 20}, {330, 24}, {331, 28}, {332, 32}};
}

MenuValueList getMarkerSizeMenuValues()
{
    return {{356, 0},  {357, 1},  {358, 2},  {359, 3},  {360, 6},  {361, 9}, {362, 12},
            {363, 15}, {364, 18}, {365, 21}, {366, 24}, {367, 27}, {368, 30}};
}

MenuValueList getScaleValueMenuValues()
{
    // Text ids fall as the list goes down, so the entries can't be numbered by a running index as
    // in buildFixedChoices.
    return {{514, 800}, {513, 600}, {512, 400}, {511, 300}, {510, 200}, {509, 150},
            {508, 125}, {507, 100}, {506, 75},  {505, 50},  {504, 25}};
}

void buildTextSizeMenu(QMenu *menu, int currentSize)
{
    buildSizeMenu(menu, getTextSizeMenuValues(), GetOtherTextSize(), currentSize, 334);
}

void buildMarkerSizeMenu(QMenu *menu, int currentSize)
{
    buildSizeMenu(menu, getMarkerSizeMenuValues(), GetOtherMarkerSize(), currentSize, 370);
}

void buildTextStyleMenu(QMenu *menu, int flags)
{
    addCheckedChoice(menu, 335, 0, flags == 0);
    for (int i = 0; i < 5; ++i) {
        // Flags combine, so several entries can be checked at once: i = 2 pairs text 338 with flag
        // 4, and flags of 5 check the entries for 1 and 4.
        const int flag = 1 << i;
        addCheckedChoice(menu, 336 + i, flag, (flags & flag) != 0);
    }
}

void buildTextRotationMenu(QMenu *menu, int current)
{
    buildFixedChoices(menu, 346, 4, current);
}

void buildTextJustificationMenu(QMenu *menu, int current)
{
    buildFixedChoices(menu, 350, 3, current);
}

void buildPlotScaleValueMenu(QMenu *menu, int currentScale)
{
    // There is no custom entry here, unlike the size menus.
    for (const MenuValuePair &pair : getScaleValueMenuValues())
        addCheckedChoice(menu, pair.first, pair.second, pair.second == currentScale);
}
