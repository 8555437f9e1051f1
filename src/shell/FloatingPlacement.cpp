#include "shell/FloatingPlacement.h"

#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"

#include <algorithm>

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
    QPoint place((area.left() + area.right()) / 2 - frame.width() / 2,
                 (area.top() + area.bottom()) / 2 - frame.height() / 2);
    FrameAnchor anchor = FrameAnchor::TopLeft;
    switch (home) {
    case FloatingHome::BottomLeft:
        place = QPoint(area.left() + padH, bottom);
        anchor = FrameAnchor::BottomLeft;
        break;
    case FloatingHome::BottomRight:
        place = QPoint(area.right() - frame.width() - padH, bottom);
        anchor = FrameAnchor::BottomRight;
        break;
    case FloatingHome::Centre:
        break;
    }
    // On a screen too small for the home, the title bar stays on it, where
    // the window can be moved: a frame above the area's top would be pushed
    // back by the window system and its place would keep changing. A frame
    // held at the top grows downwards when it takes its final size.
    if (place.y() < area.top()) {
        place.setY(area.top());
        anchor = anchor == FrameAnchor::BottomRight ? FrameAnchor::TopRight : FrameAnchor::TopLeft;
    }
    place.setX(std::max(place.x(), area.left()));
    placeWindowFrame(widget, QRect(place, frame.size()), anchor);
}
