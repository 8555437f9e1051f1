#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

// The titles a menu bar shows, in order.
inline QStringList visibleTitles(const QMenuBar *bar)
{
    QStringList titles;
    for (QAction *action : bar->actions()) {
        if (action->isVisible())
            titles.append(action->text());
    }
    return titles;
}

// The File menu's item with that text, as the bar's first menu holds it.
inline QAction *fileMenuAction(const QMenuBar *bar, const QString &text)
{
    QMenu *file = bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr;
    for (QAction *action : file ? file->actions() : QList<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}
