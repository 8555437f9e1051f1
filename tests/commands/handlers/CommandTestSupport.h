#pragma once

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "data/window/DataWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QStringList>

inline MPApplication *app()
{
    return MPApplication::instance();
}

// The entry of an application menu that shows that text, as a user finds it.
inline QAction *menuEntry(MPMenuId menuId, const QString &text)
{
    QMenu *menu = MPApplication::instance()->getMenu(menuId);
    for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Chooses a command the way the menu does: opening the menu that holds it
// runs its about-to-show handler first, closing it the (queued) hide handler.
inline bool chooseCommand(MPMenuId menuId, MenuActionIds::IdList id)
{
    MPApplication *app = MPApplication::instance();
    QMenu *menu = app->getMenu(menuId);
    QAction *action = app->getMenuItemAction(id);
    if (!menu || !action || !menu->actions().contains(action))
        return false;
    emit menu->aboutToShow();
    const bool enabled = action->isEnabled() && action->isVisible();
    if (enabled)
        action->trigger();
    emit menu->aboutToHide();
    QCoreApplication::processEvents();
    return enabled;
}

// Every document window closed without questions, and their deletion done.
inline void closeEveryDocument()
{
    MPApplication *app = MPApplication::instance();
    app->closeAllDataWindows(MP::DiscardChanges);
    app->closeAllPlotWindows(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The window becomes the desktop's active window, as a click on it makes it;
// the menus read the front window's type from there.
inline bool activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// A shown plot window of that plot type, made from the master settings.
inline PlotWindow *newPlotWindow(int plotType)
{
    return app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), plotType, true, true);
}
