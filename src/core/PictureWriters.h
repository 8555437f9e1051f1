#pragma once

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QTransform>

#include <functional>

class QLineF;
class QPainter;
class QPen;
class QPointF;

class QIODevice;
class QPainter;

class ImageSettings;

// Recorded pictures (in device units) turned into bytes: the program's own
// buffered picture form of the clipboard, raster images, image files in
// memory, a one-page PDF and an SVG document. Nothing here throws; callers
// test for an empty result.

// Background kinds of the raster renderers.
enum PictureBackground { TransparentBackground = 1, WhiteBackground = 2 };

// Signature, kind string, stream version, bounding rectangle and picture; an
// empty array for a null picture.
QByteArray writeQPictureToBuffer(const QPicture &picture);
// The picture of the buffered form, or a null picture when the signature,
// kind or stored stream version is not the program's or the bytes do not read
// cleanly.
QPicture readQPictureFromBuffer(const QByteArray &buffer);

// A 32-bit premultiplied ARGB image one pixel larger than the bounding
// rectangle in each direction, carrying the resolution (dots per inch).
QImage writePictureToQImage(const QPicture &picture, double resolution, int background);
// The same at the settings' resolution, greyscale when the settings say so.
QImage writePictureToQImage(const QPicture &picture, const ImageSettings &settings, int background);

// Image files in memory; empty for a null image, and empty (after a beep) when
// Qt has no writer for the format or writing fails.
QByteArray writeQImageToTiff(const QImage &image, bool compress);
QByteArray writeQImageToWMB(const QImage &image);
QByteArray writeQImageToJPEG(const QImage &image, int quality);
// A JPEG file of the image through libjpeg, at quality 1 to 100. At 100
// every colour keeps every pixel (4:4:4), where Qt's writer halves the
// colours' resolution each way and a thin red line turns brown; below it
// they are sampled 2 x 2 as usual. A greyscale image stays one component,
// and the image's resolution is the file's. Empty for a null image or when
// the encoder fails.
QByteArray encodeJpeg(const QImage &image, int quality);
QByteArray writeQImageToPNG(const QImage &image);
// A compressed TIFF of the rendered picture.
QByteArray writeQPictureToTiff(const QPicture &picture, double resolution, int background);

// A PDF/A-1b page exactly the size of the picture recorded at resolution;
// empty when the picture has no area or the resolution is not positive.
QByteArray writePictureAsPDF(const QPicture &picture, double resolution);
// An SVG document of the picture at one SVG unit per device unit, its
// physical size that of the picture at resolution.
QByteArray writePictureAsSVG(const QPicture &picture, double resolution);

// The same page and document of any drawing onto a device: draw paints in
// device units of bounds (at resolution for the PDF), the painter already
// moved to the bounds' corner. False when nothing could be drawn; a device
// that fails its writes is the caller's to check.
using PictureDrawing = std::function<void(QPainter &)>;
// With deviceUnits a whole number of dots per inch becomes the writer's own
// resolution, so that the drawing needs no scale and the replay of a plot
// keeps its connected lines as polylines; otherwise the page is in points.
bool writeDrawingAsPDF(const QRect &bounds, double resolution, QIODevice *device, const QString &title,
                       const PictureDrawing &draw, bool deviceUnits);
// The drawing is in device units at resolution dots per inch; the document
// has the physical size of the drawing at that resolution.
bool writeDrawingAsSVG(const QRect &bounds, double resolution, QIODevice *device, const QString &title,
                       const QString &description, const PictureDrawing &draw);

// The screen's raster engine gives a line one device unit wide the pixels
// right of and below its coordinates, and a line of any odd whole width the
// extra pixel there; an SVG viewer or PDF reader strokes it centred on
// them, which greys two rows of pixels or picks either. Every stroke of a
// drawing goes through one of these two, which move lines of pen onto the
// pixels the screen shows when the painter paints an SVG document, or a
// PDF page in the export's pixels, without antialiasing, and do nothing
// otherwise or within a stroke already moved.
// stroke draws lines of pen, one through onLine (along direction, when it
// has one), with the painter moved; its transform is restored after. The
// painter is not moved for a dashed pen: its dashes must be drawn as lines
// placed one by one.
void strokeOnScreenPixels(QPainter &painter, const QPen &pen, const QPointF &onLine,
                          const std::function<void()> &stroke, const QPointF &direction = QPointF());
// The curve to stroke with pen for a curved outline (an oval's arc) so that
// the reader colours the pixels the screen does: the screen gives each point
// of the outline the pixel it lies in, where a reader strokes the curve
// itself and greys the pixels on both sides of it, so that outlines a few
// pixels apart ran together. The curve comes flattened, through the centres
// of those pixels; the path itself where no move is due, as for
// strokeOnScreenPixels.
QPainterPath curveOnScreenPixels(const QPainter &painter, const QPen &pen, const QPainterPath &curve);
// The same for a filled shape whose edges lie along the axes, all as far
// within their pixels as the edges through onEdges: fill draws it with the
// painter moved so that each edge comes onto the border of the pixels the
// screen fills for it, which a reader would smooth where an edge falls
// inside a pixel.
void fillOnScreenPixels(QPainter &painter, const QPointF &onEdges, const std::function<void()> &fill);
// Moves each line of a list about to be drawn with pen across its length
// (a line of a square-capped pen along it as well).
void placeLinesOnScreenPixels(const QPainter &painter, const QPen &pen, QLineF *lines, int count);
// The dashes of the program's own dash patterns in a round-capped pen wider
// than a pixel, filled as the pixels the screen gives them when painter
// paints an SVG document, or a PDF page in the export's pixels, without
// antialiasing: false, drawing nothing, otherwise, where they are drawn as
// lines placed by placeLinesOnScreenPixels.
bool fillDashesAsScreenPixels(QPainter &painter, const QPen &pen, const QLineF *lines, int count);
// Whether lines of pen drawn now must be placed: a dashed outline is then
// drawn line by line through placeLinesOnScreenPixels.
bool placesDashesOnScreenPixels(const QPainter &painter, const QPen &pen);
// Whether the painter paints a document whose strokes these move: an SVG
// document, or a PDF page in the export's pixels. A fill pattern there keeps
// to the whole pixels the raster's lie on, whatever part of a pixel a
// stroke was moved by.
bool movesStrokesOnScreenPixels(const QPainter &painter);
// The painter's transform onto the pixels of the screen whose grid those
// moves keep to: its device's, or the export's on a PDF page kept in other
// units.
QTransform screenPixelTransform(const QPainter &painter);
