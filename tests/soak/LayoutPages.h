#pragma once

// The walk's comparison of a layout page read back from its file with the
// page in the window, shared with the tests of that comparison.

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

class LayoutWindow;
class PlotWindow;

namespace Soak
{

// The picture a window draws at the settings of a plain export.
QImage drawnPicture(PlotWindow *window);

// Where two pictures differ, empty when they agree: the same size, and every
// pixel the same (fully transparent ones whatever their colour) outside the
// rectangles left out.
QString pictureDifference(const QImage &written, const QImage &drawn, const QVector<QRect> &leftOut = {});

// Where the page read back from a layout file draws other pixels than the
// window's page, empty when they agree; drawn and compared as the walk does.
QString layoutPageDifference(LayoutWindow *window, LayoutWindow *readBack, QImage *windowPicture = nullptr,
                             QImage *readPicture = nullptr);

} // namespace Soak
