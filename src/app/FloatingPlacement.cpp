/*
 * Resolves the window's widget, then either moves it straight to the saved place or picks a screen
 * area and centres the frame there.
 */
#include "app/FloatingPlacement.h"

#include "app/MPApplication.h"

void placeFloatingWindow(WindowBase *window, const QPoint &saved)
{
    QWidget *widget = window ? window->getBaseWindowWidget() : nullptr;
    if (!widget)
        return;
    MPApplication *app = MPApplication::instance();
    const QRect frame = MPApplication::windowFrameGeometry(widget);
    QRect area;
    if (saved == QPoint(-1, -1)) {
        area = app->defaultScreenFrame();
    } else if (app->isValidWindowPosition(window, saved)) {
        MPApplication::moveWindowFrame(widget, saved);
        return;
    } else {
        area = app->getScreenFrame(saved);
    }
    // For an area from 0 to 1919 and a frame 400 wide, x is 959 - 200 = 759.
    MPApplication::moveWindowFrame(widget, QPoint((area.left() + area.right()) / 2 - frame.width() / 2,
                                                  (area.top() + area.bottom()) / 2 - frame.height() / 2));
}
