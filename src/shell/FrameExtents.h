#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager will put round a top-level window it has not
// framed yet, asked of the manager itself (the X11 frame-extents request), so
// that a window is placed by its outer frame before it is first mapped. Null
// margins when the manager does not answer in time, does not offer the request,
// or the program does not run on X11.
QMargins requestFrameExtents(QWidget *window);
