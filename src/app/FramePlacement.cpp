#include "app/FramePlacement.h"

#include "app/MPApplication.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
QPoint anchoredPlace(const QRect &meant, const QSize &frame, FrameAnchor anchor)
{
    switch (anchor) {
    case FrameAnchor::TopRight:
        return QPoint(meant.x() + meant.width() - frame.width(), meant.y());
    case FrameAnchor::BottomLeft:
        return QPoint(meant.x(), meant.y() + meant.height() - frame.height());
    case FrameAnchor::TopLeft:
        break;
    }
    return meant.topLeft();
}

// The window manager may frame a new window only after it is shown, may
// report the frame after the first exposure, and a window may still take its
// final size: until the window has its own frame at the meant size, each
// exposure, move and resize places it again. The watch ends after a few
// seconds in any case (a manager that never frames the window leaves nothing
// to correct).
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget *widget, const QRect &meant, FrameAnchor anchor)
        : QObject(widget->windowHandle()), widget(widget), meant(meant), anchor(anchor)
    {
        widget->windowHandle()->installEventFilter(this);
        widget->installEventFilter(this);
        QTimer::singleShot(WatchMs, this, [this] { finish(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) && !pending && widget &&
            widget->isVisible()) {
            pending = true;
            QTimer::singleShot(0, this, [this] { placeAgain(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int WatchMs = 3000;

    void placeAgain()
    {
        pending = false;
        if (!widget || !widget->isVisible())
            return;
        const bool framed = widget->frameGeometry() != widget->geometry();
        const QRect frame = MPApplication::windowFrameGeometry(widget);
        const QPoint place = anchoredPlace(meant, frame.size(), anchor);
        if (!framed) {
            if (frame.topLeft() != place)
                MPApplication::moveWindowFrame(widget, place);
            return;
        }
        // Placed through the window system itself: what Qt last heard of the
        // position may be stale while the manager frames the window.
        widget->windowHandle()->setFramePosition(place);
        if (frame.size() == meant.size())
            finish();
    }

    void finish()
    {
        if (widget)
            widget->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> widget;
    QRect meant;
    FrameAnchor anchor;
    bool pending = false;
};
} // namespace

void placeWindowFrame(QWidget *window, const QRect &meant, FrameAnchor anchor)
{
    if (!window)
        return;
    // A window already on screen has its own frame; a new one is placed by
    // the frame of a window like it and checked once it is framed.
    const bool onScreen = window->isVisible() && window->testAttribute(Qt::WA_Mapped) &&
                          window->frameGeometry() != window->geometry();
    if (!onScreen)
        window->winId();
    MPApplication::moveWindowFrame(window, meant.topLeft());
    if (!onScreen && window->windowHandle())
        new FramedPlacement(window, meant, anchor);
}
