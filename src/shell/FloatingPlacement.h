#pragma once

#include <QPoint>

class WindowBase;

// Where a floating window goes when it has no saved place that suits it.
enum class FloatingHome {
    Centre,      // centred in the area
    BottomLeft,  // the padding from the area's left and bottom edges
    BottomRight, // the padding from the area's right and bottom edges
};

// Moves a floating window's outer frame to its saved place when that place
// suits it; else to its home in the available area of the screen that holds
// the saved place, or of the default screen when none was ever saved
// ((-1, -1)). A home at the bottom may be lifted by some pixels; a home
// that would put the frame above the area's top or past its left edge is
// held at that edge. The window counts as placed afterwards.
void placeFloatingWindow(WindowBase *window, const QPoint &saved, FloatingHome home = FloatingHome::Centre,
                         int lift = 0);
