#include "shell/FramePlacement.h"

#include "shell/MPApplication.h"

#include <algorithm>

#include <QPointer>
#include <QRect>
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
    case FrameAnchor::BottomRight:
        return QPoint(meant.x() + meant.width() - frame.width(), meant.y() + meant.height() - frame.height());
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
// frames the window leaves nothing to correct. One placement watches a
// window at a time: two meaning different places would each correct the
// other's move, further every time.
class FramedPlacement : public QObject
{
public:
    FramedPlacement(QWidget *widget, const QRect &meant, FrameAnchor anchor)
        : QObject(widget->windowHandle()), widget(widget), meant(meant), anchor(anchor)
    {
        setObjectName(QLatin1String(Name));
        look = new QTimer(this);
        connect(look, &QTimer::timeout, this, [this] { placeAgain(); });
        look->start(LookMs);
        // A timer of its own, not a free single shot: a watch retired early
        // or closed with its window takes its end with it instead of leaving
        // a timer pending for the rest of the ten seconds.
        auto *end = new QTimer(this);
        end->setSingleShot(true);
        connect(end, &QTimer::timeout, this, [this] { deleteLater(); });
        end->start(WatchMs);
    }

    // Ends the watch of a window placed anew.
    static void retireOn(QWidget *window)
    {
        QWindow *native = window->windowHandle();
        if (!native)
            return;
        for (QObject *earlier : native->findChildren<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
            auto *placement = static_cast<FramedPlacement *>(earlier);
            placement->look->stop();
            placement->widget = nullptr;
            placement->deleteLater();
        }
    }

private:
    static constexpr const char *Name = "framedPlacement";
    static constexpr int LookMs = 40;
    static constexpr int WatchMs = 10000;
    static constexpr int AnswerLooks = 10;

    void placeAgain()
    {
        // Until the window has its own frame, the first placement by the
        // frame of a window like it stands.
        QWindow *native = widget ? widget->windowHandle() : nullptr;
        if (!native || !widget->isVisible() || native->frameMargins().isNull())
            return;
        const QRect frame = native->frameGeometry();
        if (placedSize == frame.size())
            return;
        const QPoint place = anchoredPlace(meant, frame.size(), anchor);
        if (frame.topLeft() == place) {
            placedSize = frame.size();
            return;
        }
        // The manager answers a move a little later; until the frame moves
        // (or a while has passed) what the window tells is the old place.
        if (asked && frame.topLeft() == askedFrom && ++waited < AnswerLooks)
            return;
        // Whether the manager reads a position as the client's or the
        // frame's corner depends on what it was told of the window; the
        // answer to the last move shows which, so the next one is corrected
        // by what that one missed. Far places stay within what a window
        // position can hold.
        const QPoint from = asked ? lastAsk : native->position();
        const auto bounded = [](qint64 v) { return int(qBound<qint64>(-QWIDGETSIZE_MAX, v, QWIDGETSIZE_MAX)); };
        const QPoint ask(bounded(qint64(from.x()) + place.x() - frame.x()),
                         bounded(qint64(from.y()) + place.y() - frame.y()));
        asked = true;
        askedFrom = frame.topLeft();
        lastAsk = ask;
        waited = 0;
        native->setPosition(ask);
    }

    QPointer<QWidget> widget;
    QTimer *look = nullptr;
    QRect meant;
    FrameAnchor anchor;
    QSize placedSize;
    bool asked = false;
    QPoint askedFrom;
    QPoint lastAsk;
    int waited = 0;
};
} // namespace

void placeWindowFrame(QWidget *window, const QRect &meant, FrameAnchor anchor)
{
    if (!window)
        return;
    // A window already on screen has its own frame; a new one is placed by
    // the frame of a window like it and checked once it is framed.
    const bool onScreen = window->isVisible() && window->testAttribute(Qt::WA_Mapped) &&
                          MPApplication::windowFrameGeometry(window) != window->geometry();
    if (!onScreen)
        window->winId();
    FramedPlacement::retireOn(window);
    MPApplication::moveWindowFrame(window, meant.topLeft());
    if (!onScreen && window->windowHandle())
        new FramedPlacement(window, meant, anchor);
}

void keepWindowFrameOnScreen(QWidget *window)
{
    const MPApplication *app = MPApplication::instance();
    if (!app || !window || !window->isWindow() || !window->isVisible() || window->isFullScreen() ||
        window->isMaximized())
        return;
    const QRect area = app->getScreenFrameFromWidget(window);
    const QRect frame = MPApplication::windowFrameGeometry(window);
    if (area.isEmpty() || area.contains(frame))
        return;
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    if (QPoint(x, y) != frame.topLeft())
        MPApplication::moveWindowFrame(window, QPoint(x, y));
}
