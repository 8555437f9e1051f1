#pragma once

#include <QByteArray>
#include <QString>

class PlotWindow;

// The bytes of a PICT file without its 512-byte file header; empty when the
// file cannot be read or holds no picture.
QByteArray readPictFile(const QString &path);

// Places a PICT picture on the plot or layout page as a picture object the
// size of its frame, centred on the page (a larger one scaled down to the
// page, keeping its shape), as one undoable step. True when the bytes hold
// no picture with an area.
bool addPictToPlot(PlotWindow *window, const QByteArray &pict);

// A bitmap file (bmp, jpeg, tiff, png, whatever its content is) placed on the
// plot or layout page as an image object, one pixel a point, centred and
// scaled down to the page when larger, as one undoable step. True when the
// file holds no image this program can keep; the plot is then unchanged. An
// image larger than a plot can keep is told here, and report is cleared.
bool addImageFileToPlot(PlotWindow *window, const QString &path, bool &report);
// An SVG drawing placed as a picture object: the drawing recorded as a
// vector picture of its view box, drawn sharp at any resolution. True when
// the file is no drawing; the plot is then unchanged.
bool addSvgFileToPlot(PlotWindow *window, const QString &path);
// The SVG drawing of a file recorded as a picture whose bounding rectangle
// is its view box; a null picture when the file is no drawing.
class QPicture svgFileAsPicture(const QString &path);
