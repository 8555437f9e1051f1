#pragma once

#include <QPoint>

class WindowBase;

// Moves a floating window to its saved place when that place suits it; else
// centres it in the available area of the screen that holds the saved place,
// or of the default screen when none was ever saved ((-1, -1)).
void placeFloatingWindow(WindowBase *window, const QPoint &saved);
