// Screen geometry of the application's windows: the frame a window has on
// screen, the available area it must keep within, and the paddings and
// offsets new windows are placed by.
#include "shell/MPApplication.h"

#include "core/Accessors.h"
#include "shell/FrameExtents.h"
#include "shell/FramePlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

QPoint MPApplication::getWindowPosition(WindowBase *window) const
{
    QWidget *widget = getWindowPtr(window);
    if (!widget)
        return QPoint(-1, -1);
    // A shown window's outer frame as the window manager placed it: what the
    // widget last heard may still lack the frame.
    return widget->isVisible() ? windowFrameGeometry(widget).topLeft() : widget->pos();
}

namespace {
QRect availableArea(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Margins kept free of a window on the right and at the bottom of the area.
constexpr int RightMargin = ScreenRightMargin;
constexpr int BottomMargin = ScreenBottomMargin;

QMargins frameMargins(const QWidget *window)
{
    // The widget's own frame geometry is what Qt heard when the window was
    // last configured, and may still lack the frame the manager added since;
    // the native window of a shown window asks for its margins when they
    // changed.
    const QWindow *native = window->windowHandle();
    if (native && window->isVisible())
        return native->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame the window manager said it will give the window, asked once.
QMargins requestedFrame(const QWidget *window)
{
    const char *const key = "mpRequestedFrame";
    const QVariantList kept = window->property(key).toList();
    if (kept.size() == 4)
        return QMargins(kept.at(0).toInt(), kept.at(1).toInt(), kept.at(2).toInt(), kept.at(3).toInt());
    auto *widget = const_cast<QWidget *>(window);
    const QMargins asked = requestFrameExtents(widget);
    if (!asked.isNull())
        widget->setProperty(key, QVariantList{asked.left(), asked.top(), asked.right(), asked.bottom()});
    return asked;
}

// Qt knows a new window's frame only once the window manager has framed it;
// until then the manager is asked what it will be, and when it cannot tell,
// another framed window of the same kind tells.
QMargins knownFrameMargins(const QWidget *window)
{
    const QMargins own = frameMargins(window);
    if (!own.isNull() || (window->isVisible() && window->testAttribute(Qt::WA_Mapped)))
        return own;
    const QMargins asked = requestedFrame(window);
    if (!asked.isNull())
        return asked;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->windowType() != window->windowType())
            continue;
        const QMargins margins = frameMargins(other);
        if (!margins.isNull())
            return margins;
    }
    return own;
}
} // namespace

QRect MPApplication::windowFrameGeometry(const QWidget *window)
{
    if (!window)
        return QRect();
    return window->geometry().marginsAdded(knownFrameMargins(window));
}

void MPApplication::moveWindowFrame(QWidget *window, const QPoint &frameTopLeft)
{
    if (!window)
        return;
    // The client area is placed, so the result does not depend on whether the
    // window system has told Qt the frame yet.
    const QMargins margins = knownFrameMargins(window);
    window->setGeometry(QRect(frameTopLeft + QPoint(margins.left(), margins.top()), window->size()));
}

QRect MPApplication::defaultScreenFrame() const
{
    return availableArea(nullptr);
}

QRect MPApplication::getScreenFrameFromWidget(const QWidget *widget) const
{
    const QWidget *top = widget ? widget->window() : nullptr;
    return availableArea(top ? top->screen() : nullptr);
}

QRect MPApplication::getScreenFrame(QPoint point) const
{
    return availableArea(QGuiApplication::screenAt(point));
}

void MPApplication::validateWindowSize(WindowBase *window)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    const QRect area = getScreenFrameFromWidget(widget);
    const QRect frame = windowFrameGeometry(widget);
    int width = frame.width();
    int height = frame.height();
    const bool narrow = width > area.width() - RightMargin;
    const bool shorten = height > area.height() - BottomMargin;
    if (!narrow && !shorten)
        return;
    if (narrow)
        width = area.width() - RightMargin;
    if (shorten)
        height = area.height() - BottomMargin;
    // The frame is what has to fit, so the title bar and borders come off the new size.
    window->setBaseWindowSize(width - (frame.width() - widget->width()), height - (frame.height() - widget->height()));
}

void MPApplication::validateWindowPosition(WindowBase *window)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    const QRect area = getScreenFrameFromWidget(widget);
    const QRect frame = windowFrameGeometry(widget);
    const QPoint position = frame.topLeft();
    int x = position.x();
    int y = position.y();
    if (y + frame.height() > area.bottom())
        y = area.bottom() - frame.height();
    else if (y < area.top())
        y = area.top() + BottomMargin;
    // A window taller than the area keeps its title bar on screen, where it can be moved.
    if (y < area.top())
        y = area.top();
    if (x < area.left())
        x = area.left();
    else if (x + frame.width() > area.right() - RightMargin)
        x = area.right() - RightMargin - frame.width();
    if (x != position.x() || y != position.y())
        moveWindowFrame(widget, QPoint(x, y));
}

bool MPApplication::isValidWindowPosition(WindowBase *window, const QPoint &point) const
{
    const QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return true;
    const QRect area = getScreenFrame(point);
    const QRect frame = windowFrameGeometry(widget);
    return point.x() >= area.left() && point.x() + frame.width() <= area.right() - RightMargin &&
           point.y() >= area.top() && point.y() + frame.height() <= area.bottom();
}

void MPApplication::getWindowPadding(int &h, int &v) const
{
    h = 20;
    v = isWinOS() ? 10 : 20;
}

void MPApplication::getWindowOffsets(int &x, int &y) const
{
    x = 20;
    y = isWinOS() ? 35 : 24;
}

QRect MPApplication::getMdiFrame() const
{
    return QRect();
}

QRect MPApplication::getMdiWindowGeometry() const
{
    return QRect();
}

void MPApplication::setMdiWindowGeometry(const QRect &saved)
{
    Q_UNUSED(saved)
}
