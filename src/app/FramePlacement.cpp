#include "app/FramePlacement.h"

#include "app/MPApplication.h"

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

// The window manager frames a new window around the time it is mapped and
// tells Qt the frame only afterwards, with no event to the widget; a window may
// also still take its final size. The window is looked at every few
// milliseconds for ten seconds (a loaded machine may frame it late): once it
// has its own frame, the frame is moved to its place, and placed again only
// when its size changes (so a move by the user stays). A manager that never
// frames the window leaves nothing to correct.
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget *widget, const QRect &meant, FrameAnchor anchor)
        : QObject(widget->windowHandle()), widget(widget), meant(meant), anchor(anchor)
    {
        auto *look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { placeAgain(); });
        look->start(LookMs);
        QTimer::singleShot(WatchMs, this, [this] { deleteLater(); });
    }

private:
    static constexpr int LookMs = 40;
    static constexpr int WatchMs = 10000;

    void placeAgain()
    {
        // Until the window has its own frame, the first placement by the
        // frame of a window like it stands.
        if (!widget || !widget->isVisible() || widget->frameGeometry() == widget->geometry())
            return;
        const QRect frame = MPApplication::windowFrameGeometry(widget);
        if (placedSize == frame.size())
            return;
        const QPoint place = anchoredPlace(meant, frame.size(), anchor);
        if (frame.topLeft() != place) {
            // Placed through the window system itself: what Qt last heard of
            // the position may be stale while the manager frames the window.
            widget->windowHandle()->setFramePosition(place);
            return;
        }
        placedSize = frame.size();
    }

    QPointer<QWidget> widget;
    QRect meant;
    FrameAnchor anchor;
    QSize placedSize;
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
