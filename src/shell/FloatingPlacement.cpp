#include "shell/FloatingPlacement.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"

void placeFloatingWindow(WindowBase *window, const QPoint &saved, FloatingHome home, int lift)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    window->setPositionPending(false);
    MPApplication *app = MPApplication::instance();
    const QRect frame = MPApplication::windowFrameGeometry(widget);
    // The saved place is the outer frame's corner; a window not yet framed
    // is placed again once its frame is known, so it comes back to the very
    // place it was left at.
    if (saved != QPoint(-1, -1) && app->isValidWindowPosition(window, saved)) {
        placeWindowFrame(widget, QRect(saved, frame.size()), FrameAnchor::TopLeft);
        return;
    }
    const QRect area = saved == QPoint(-1, -1) ? app->defaultScreenFrame() : app->getScreenFrame(saved);
    int padH = 0, padV = 0;
    app->getWindowPadding(padH, padV);
    const int bottom = area.bottom() - frame.height() - padV - lift;
    switch (home) {
    case FloatingHome::BottomLeft:
        placeWindowFrame(widget, QRect(QPoint(area.left() + padH, bottom), frame.size()), FrameAnchor::BottomLeft);
        return;
    case FloatingHome::BottomRight:
        placeWindowFrame(widget, QRect(QPoint(area.right() - frame.width() - padH, bottom), frame.size()),
                         FrameAnchor::BottomRight);
        return;
    case FloatingHome::Centre:
        break;
    }
    placeWindowFrame(widget,
                     QRect(QPoint((area.left() + area.right()) / 2 - frame.width() / 2,
                                  (area.top() + area.bottom()) / 2 - frame.height() / 2),
                           frame.size()),
                     FrameAnchor::TopLeft);
}
