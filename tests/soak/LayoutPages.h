#pragma once

// The walk's comparisons of a layout page read back from its file with the
// page in the window, and of a PDF or SVG export drawn by its reader with
// the window's drawing, shared with the tests of those comparisons.

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

class ImageSettings;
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

// Where the PDF or SVG export at path of the window, drawn by the format's
// reader (pdftoppm at the export's resolution, rsvg-convert at the size of
// the window's picture), differs from the window drawn again with the
// settings it was exported with, on white, to the tolerance of
// VectorPictures::difference at their percentage; empty when they agree or
// the window draws nothing. read and drawn, when given, get the pictures
// compared (the window's as it draws itself).
QString vectorExportDifference(PlotWindow *window, const QString &path, bool pdf, const ImageSettings &settings,
                               QImage *read = nullptr, QImage *drawn = nullptr);

} // namespace Soak
