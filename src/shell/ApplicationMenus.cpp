// The application's menu registry: command actions by id and list entries,
// the shortcut table and the keys it gives the actions, the menu states the
// shell sets, the recent fonts, and the list of windows to hide.
#include "shell/MPApplication.h"
#include "shell/MenuLists.h"

#include <QMenu>

using namespace MenuActionIds;

void MPApplication::registerAction(MenuActionIds::IdList id, QAction *action)
{
    menuActions.insert(id, QPointer<QAction>(action));
}

void MPApplication::setInsertOverwriteMode(bool overwrite)
{
    // Data windows read the mode from the settings when a cell is typed into.
    miscSettingsRecord.overwriteMode = overwrite;
    if (QAction *action = getMenuItemAction(OverwriteMode))
        action->setChecked(overwrite);
    if (QAction *action = getMenuItemAction(InsertMode))
        action->setChecked(!overwrite);
}

QKeySequence MPApplication::getCmdKeySequence(MenuCmdKeys::MenuCmdKeyId key) const
{
    return menuCmdKeys->getKeySequence(key);
}

MenuCmdKeys::MenuCmdKeyId MPApplication::getCmdKeyId(const QKeySequence &sequence) const
{
    return menuCmdKeys->getKeyId(sequence);
}

MenuCmdKeys::MenuCmdKeyId MPApplication::getMenuActionIdKeyAssignment(MenuActionIds::IdList id) const
{
    return menuCmdKeys->getMenuActionIdKeyAssignment(id);
}

QList<QPair<MenuActionIds::IdList, MenuCmdKeys::MenuCmdKeyId>> MPApplication::getCmdKeyAssignmentList() const
{
    return menuCmdKeys->getCmdKeyAssignmentList();
}

void MPApplication::setMenuCmdKeyTable(const MenuCmdKeys &other)
{
    menuCmdKeys->setMenuActionIdTable(other.getMenuActionIdTable());
    setMainMenuCmdKeys();
}

void MPApplication::setMainMenuCmdKeys()
{
    // Only changed keys are set: each setting re-registers the action's shortcut.
    for (auto it = menuActions.cbegin(); it != menuActions.cend(); ++it) {
        QAction *action = it.value();
        const QKeySequence key = getCmdKeySequence(getMenuActionIdKeyAssignment(it.key()));
        if (action && action->shortcut() != key)
            action->setShortcut(key);
    }
    // 47 shares its action with a gallery command, whose own id has no key.
    if (QAction *gallery = getMenuItemAction(GalleryShortcut))
        gallery->setShortcut(getCmdKeySequence(getMenuActionIdKeyAssignment(GalleryShortcut)));
}

void MPApplication::changeGalleryMenuCmdKey(int plotType)
{
    const IdList command = MenuCmdKeys::galleryCommandForPlotType(plotType);
    if (command == NoCommand)
        return;
    if (QAction *previous = getMenuItemAction(GalleryShortcut))
        previous->setShortcut(QKeySequence());
    QAction *target = getMenuItemAction(command);
    registerAction(GalleryShortcut, target);
    if (target)
        target->setShortcut(getCmdKeySequence(getMenuActionIdKeyAssignment(GalleryShortcut)));
}

void MPApplication::setGeneralFitMenuEnableState(bool enabled)
{
    for (const QPointer<QAction> &fit : qAsConst(generalFitActions)) {
        if (fit)
            fit->setEnabled(enabled);
    }
}

void MPApplication::setGeneralFitItemChecked(int index, bool checked)
{
    if (index < 0 || index >= generalFitActions.size() || !generalFitActions.at(index))
        return;
    generalFitActions.at(index)->setChecked(checked);
}

void MPApplication::registerListEntry(MenuActionIds::IdList id, QAction *action)
{
    action->setShortcut(getCmdKeySequence(getMenuActionIdKeyAssignment(id)));
    registerAction(id, action);
}

void MPApplication::AddRecentFont(const QString &family, bool notify)
{
    constexpr int MaxRecentFonts = 15;
    if (!recentFonts.isEmpty()) {
        if (recentFonts.first() == family)
            return;
        const int earlier = recentFonts.indexOf(family, 1);
        if (earlier > 0)
            recentFonts.removeAt(earlier);
    }
    recentFonts.prepend(family);
    while (recentFonts.size() > MaxRecentFonts)
        recentFonts.removeLast();
    if (notify)
        emit recentFontListModified();
}

void MPApplication::AddRecentFontList(const QVector<QString> &families, bool notify)
{
    for (const QString &family : families)
        AddRecentFont(family, false);
    if (notify)
        emit recentFontListModified();
}

void MPApplication::RebuildRecentFontMenu()
{
    emit recentFontListModified();
}

// ---- Menus built from lists

MenuStrings::MenuStringId menuText(int id)
{
    return MenuStrings::MenuStringId(id);
}

// Removes every entry of a list submenu. Entries the menu made are deleted
// once control returns to the event loop: one of them may be the entry whose
// trigger is being handled.
void clearListMenu(QMenu *menu)
{
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        menu->removeAction(entry);
        if (entry->parent() == menu)
            entry->deleteLater();
    }
}

void MPApplication::buildHideWindowList()
{
    QMenu *menu = getMenu(HideWindowMenuId);
    if (!menu)
        return;
    clearListMenu(menu);
    bool listed = false;
    for (int i = windowOrderList.size() - 1; i >= 0; --i) {
        QWidget *widget = windowOrderList.at(i);
        const WindowBase *window = getWindowBase(widget);
        if (!window || !widget->isVisible() || window->getWindowType() == NoWindowType ||
            isArchivedDataWindow(widget) || window->isWindowStateSmall())
            continue;
        QAction *entry = menu->addAction(window->getWindowName());
        entry->setData(i);
        // The shortcut hides the front window.
        if (!listed)
            registerListEntry(HideWindowEntry, entry);
        listed = true;
    }
    if (!listed) {
        QAction *entry = menu->addAction(getMenuString(menuText(206)));
        entry->setEnabled(false);
        registerListEntry(HideWindowEntry, entry);
    }
}
