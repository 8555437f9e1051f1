#pragma once

#include <QRect>

class QWidget;

// What a window's frame keeps free of the available area's right and bottom
// edges when the application fits the window to the screen
// (MPApplication::validateWindowSize).
constexpr int ScreenRightMargin = 20;
constexpr int ScreenBottomMargin = 24;

// Which corner of a placed frame stays where it was meant to be.
enum class FrameAnchor { TopLeft, TopRight, BottomLeft, BottomRight };

// Places a window's outer frame, the rectangle meant for it. A window that
// has no known frame yet (the window manager frames it when it is mapped) is
// placed by its client area and placed again once its frame is known, so the
// anchored corner of the frame ends where the placement meant.
void placeWindowFrame(QWidget *window, const QRect &meant, FrameAnchor anchor);

// Moves a shown window whose frame reaches past the available area of its
// screen back inside it, as far as it fits: a window that grew (a dialog
// widening for its results) keeps its buttons on the screen. A window larger
// than the area keeps its top left corner there.
void keepWindowFrameOnScreen(QWidget *window);
