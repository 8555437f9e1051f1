#pragma once

#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotFixtures.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidgetAction>
#include <QtTest>

#include <functional>
#include <memory>
#include <QAction>
#include <QStringList>

// Watches for the popup menus that open while it lives: each one is handed to
// the handler (when there is one) and then closed, so that no test waits on a
// modal menu.
class PopupWatcher : public QObject
{
public:
    using Handler = std::function<void(QMenu *)>;
    explicit PopupWatcher(Handler handler = nullptr) : handler(std::move(handler))
    {
        connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start(5);
    }
    int opened = 0;
    QStringList titles;

private:
    void poll()
    {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup || popup == last)
            return;
        last = popup;
        ++opened;
        auto *menu = qobject_cast<QMenu *>(popup);
        if (menu) {
            for (QAction *a : menu->actions())
                titles << a->text();
            if (handler)
                handler(menu);
        }
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
    Handler handler;
    QTimer timer;
    QPointer<QWidget> last;
};

// The grid popup's action in a menu that shows one.
template <typename Action>
Action *popupAction(QMenu *menu)
{
    for (QAction *a : menu->actions())
        if (auto *found = qobject_cast<Action *>(a))
            return found;
    return nullptr;
}

inline QImage grabImage(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage iconImage(const QIcon &icon, const QSize &size)
{
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Where grabs are saved for looking at them.
inline QString grabPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("MP_GRAB_DIR");
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name + QStringLiteral(".png");
}

inline void saveGrab(QWidget *w, const QString &name)
{
    const QString path = grabPath(name);
    if (!path.isEmpty())
        w->grab().save(path);
}
