#include "core/PictureWriters.h"

#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/Geometry.h"
#include "core/ImageSettings.h"
#include "core/PicturePlayback.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextBoundaryFinder>
#include <QTextItem>
#include <QTextLayout>
#include <QPdfWriter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace {
const DataStreams &streams()
{
    return GetConstDataStreams();
}

// Set while a drawing goes onto a PDF page laid out in the export's pixels:
// a reader drawing the page at the export's resolution then has the
// window's pixel grid. At a resolution of no whole number of dots the page's
// device units are the raster's whole dots, this many of the export's pixels
// each.
thread_local bool pdfOnExportPixels = false;
thread_local double pdfPixelsPerDeviceUnit = 1;

// The whole dots an inch a raster of the resolution reports: an image keeps
// its resolution in whole dots a metre, and answers that in whole inches.
long rasterDotsPerInch(double resolution)
{
    return std::isfinite(resolution) ? std::lround(std::lround(resolution / 0.0254) * 0.0254) : 0;
}

// Qt's own picture data starts with this tag.
const char PictureDataTag[] = "QPIC";

// The picture's byte count must fit in what is left of the buffer; Qt would
// otherwise allocate whatever count the bytes claim before reading them.
bool pictureCountFits(const QByteArray &buffer, qint64 pos)
{
    const qint64 left = buffer.size() - pos;
    if (left < 4)
        return false;
    const quint32 count = qFromBigEndian<quint32>(buffer.constData() + pos);
    return count <= quint64(left - 4);
}

// Without an option the writer keeps its defaults; -1 is no value of the enum.
QByteArray encodeImage(const QImage &image, const QByteArray &format,
                       std::optional<QImageIOHandler::ImageOption> option, int optionValue)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    if (!QImageWriter::supportedImageFormats().contains(format)) {
        MPBeep();
        return bytes;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (option && writer.supportsOption(*option)) {
        if (*option == QImageIOHandler::CompressionRatio)
            writer.setCompression(optionValue);
        else if (*option == QImageIOHandler::Quality)
            writer.setQuality(optionValue);
    }
    const bool written = writer.write(image);
    buffer.close();
    if (!written) {
        // A partial file would reach the clipboard as a broken image.
        MPBeep();
        bytes.clear();
    }
    return bytes;
}

// QPicture replays scaled by the target's logical resolution over the one it
// was recorded at (the screen's). Undone here, so that one recorded device
// unit is one unit of the painter's coordinates on every target.
void drawPictureUnscaled(QPainter &painter, const QPicture &picture)
{
    const QPaintDevice *device = painter.device();
    const QTransform pixels = painter.transform();
    painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                  double(picture.logicalDpiY()) / device->logicalDpiY());
    playPicture(painter, picture, pixels);
}

QImage renderPicture(const QPicture &picture, double resolution, int background)
{
    const QRect bounds = picture.boundingRect();
    QImage image(bounds.width() + 1, bounds.height() + 1, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image; // too large to allocate
    image.fill(background == TransparentBackground ? QColor(255, 255, 255, 0) : QColor(Qt::white));
    QPainter painter(&image);
    painter.setClipping(true);
    painter.setClipRect(QRect(0, 0, image.width(), image.height()), Qt::ReplaceClip);
    painter.translate(-bounds.left(), -bounds.top());
    drawPictureUnscaled(painter, picture);
    painter.end();

    const double dotsPerMeter = std::floor(resolution * 39.3700787402 + 0.5);
    if (dotsPerMeter >= 1 && dotsPerMeter <= 1e9) {
        image.setDotsPerMeterX(int(dotsPerMeter));
        image.setDotsPerMeterY(int(dotsPerMeter));
    }
    return image;
}
} // namespace

QByteArray writeQPictureToBuffer(const QPicture &picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    const DataStreams &ds = streams();
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(ds.streamVersion);
    out << qint32(ds.signature) << ds.pictureMime << qint32(ds.streamVersion) << picture.boundingRect() << picture;
    return bytes;
}

QPicture readQPictureFromBuffer(const QByteArray &buffer)
{
    const DataStreams &ds = streams();
    QDataStream in(buffer);
    qint32 signature = 0;
    in >> signature;
    if (in.status() != QDataStream::Ok || signature != qint32(ds.signature))
        return QPicture();
    QString kind;
    in >> kind;
    if (in.status() != QDataStream::Ok || kind != ds.pictureMime)
        return QPicture();
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version < 1 || version > ds.maxStreamVersion)
        return QPicture();
    in.setVersion(version);

    QRect bounds;
    in >> bounds;
    if (in.status() != QDataStream::Ok || !pictureCountFits(buffer, in.device()->pos()))
        return QPicture();
    QPicture picture;
    in >> picture;
    if (in.status() != QDataStream::Ok)
        return QPicture();
    if (picture.size() > 0
        && (picture.size() < 4 || QByteArray::fromRawData(picture.data(), 4) != PictureDataTag))
        return QPicture();
    picture.setBoundingRect(bounds);
    return picture;
}

QImage writePictureToQImage(const QPicture &picture, double resolution, int background)
{
    return renderPicture(picture, resolution, background);
}

QImage writePictureToQImage(const QPicture &picture, const ImageSettings &settings, int background)
{
    const QImage image = renderPicture(picture, settings.scalePercent * 72.0 / 100.0, background);
    return settings.imageHasColor ? image : image.convertToFormat(QImage::Format_Grayscale8);
}

QByteArray writeQImageToTiff(const QImage &image, bool compress)
{
    return encodeImage(image, "tiff", QImageIOHandler::CompressionRatio, compress ? 1 : 0);
}

QByteArray writeQImageToWMB(const QImage &image)
{
    return encodeImage(image, "bmp", std::nullopt, 0);
}

QByteArray writeQImageToJPEG(const QImage &image, int quality)
{
    const QByteArray bytes = encodeJpeg(image, quality);
    if (!image.isNull() && bytes.isEmpty())
        MPBeep();
    return bytes;
}

namespace
{

// libjpeg ends the program on an error unless its handler leaves: this one
// jumps back to the compression's start.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void leaveJpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1);
}

void keepJpegQuiet(j_common_ptr, int) {}

// The compression alone, with no object that a jump out of libjpeg would
// skip the destruction of. image is 32-bit (its colours taken as they are,
// as Qt's writer takes them) or 8-bit grey; row holds one row of samples.
// The output buffer is libjpeg's, for the caller to free.
bool compressJpeg(const QImage &image, int quality, unsigned char *row, unsigned char **out, unsigned long *size)
{
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveJpeg;
    errors.manager.emit_message = keepJpegQuiet;
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    const bool grey = image.format() == QImage::Format_Grayscale8;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (!grey && quality >= 100) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    // Dots per inch, as Qt's writer gives them.
    const int dpiX = qRound(image.dotsPerMeterX() * 0.0254);
    const int dpiY = qRound(image.dotsPerMeterY() * 0.0254);
    if (dpiX >= 1 && dpiX <= 65535 && dpiY >= 1 && dpiY <= 65535) {
        info.density_unit = 1;
        info.X_density = UINT16(dpiX);
        info.Y_density = UINT16(dpiY);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uchar *line = image.constScanLine(int(info.next_scanline));
        if (grey) {
            std::memcpy(row, line, size_t(image.width()));
        } else {
            const QRgb *pixels = reinterpret_cast<const QRgb *>(line);
            for (int x = 0; x < image.width(); ++x) {
                row[3 * x] = uchar(qRed(pixels[x]));
                row[3 * x + 1] = uchar(qGreen(pixels[x]));
                row[3 * x + 2] = uchar(qBlue(pixels[x]));
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return QByteArray();
    QImage source = image;
    switch (source.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        source = source.convertToFormat(source.isGrayscale() ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (source.isNull())
            return QByteArray();
    }
    std::vector<unsigned char> row(size_t(source.width()) * 3);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    const bool done = compressJpeg(source, std::clamp(quality, 1, 100), row.data(), &out, &size);
    QByteArray bytes;
    if (done && out && size > 0 && size <= static_cast<unsigned long>(std::numeric_limits<int>::max()))
        bytes = QByteArray(reinterpret_cast<const char *>(out), int(size));
    std::free(out);
    return bytes;
}

QByteArray writeQImageToPNG(const QImage &image)
{
    return encodeImage(image, "png", std::nullopt, 0);
}

QByteArray writeQPictureToTiff(const QPicture &picture, double resolution, int background)
{
    return writeQImageToTiff(renderPicture(picture, resolution, background), true);
}

QByteArray writePictureAsPDF(const QPicture &picture, double resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool written =
        writeDrawingAsPDF(picture.boundingRect(), resolution, &buffer, GetMiscString(MiscStrings::Misc865),
                          [&picture](QPainter &painter) { drawPictureUnscaled(painter, picture); }, false);
    buffer.close();
    if (!written)
        bytes.clear();
    return bytes;
}

namespace
{

// The writer keeps its page in whole points, a pixel or more off the
// picture's size at a high resolution. The page's box is written again in
// place, of the same length, so nothing else in the file moves: its top
// stays where the writer hangs the drawing from, and it reaches down and
// across by the exact size (in ten-thousandths of a point, cut short so
// that a viewer never adds a row).
void setExactPageBox(QByteArray &pdf, const QSizeF &points)
{
    const int start = pdf.indexOf("/MediaBox [");
    const int open = start < 0 ? -1 : start + 10;
    const int close = open < 0 ? -1 : pdf.indexOf(']', open);
    if (close < 0)
        return;
    const QList<QByteArray> numbers = pdf.mid(open + 1, close - open - 1).simplified().split(' ');
    bool ok = numbers.size() == 4;
    const double top = ok ? numbers.at(3).toDouble(&ok) : 0;
    if (!ok)
        return;
    const auto cut = [](double v) { return std::floor(v * 1e4) / 1e4; };
    QByteArray box = "[0 " + QByteArray::number(top - cut(points.height()), 'f', 4) + ' ' +
                     QByteArray::number(cut(points.width()), 'f', 4) + ' ' + QByteArray::number(top, 'g', 12) + ']';
    const int length = close + 1 - open;
    if (box.size() > length)
        return;
    box.insert(box.size() - 1, QByteArray(length - box.size(), ' '));
    pdf.replace(open, length, box);
}

// Sees whether a drawing paints anything that is not opaque: an image or
// pixmap with a pixel short of full alpha, a pen, brush or text whose colour
// (or gradient or texture) has one, or an opacity below one. Draws nothing.
class TranslucencyProbe : public QPaintEngine
{
public:
    TranslucencyProbe() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // As the PDF writer's, so that the drawing takes the same road as on it.
    Type type() const override { return Pdf; }

    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            pen = state.pen();
        if (flags & DirtyBrush)
            brush = state.brush();
        if (flags & DirtyOpacity)
            opacity = state.opacity();
    }

    void drawPath(const QPainterPath &) override { note(true, true); }
    void drawPolygon(const QPointF *, int, PolygonDrawMode mode) override { note(true, mode != PolylineMode); }
    void drawTextItem(const QPointF &, const QTextItem &) override { note(true, false); }
    void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &source) override
    {
        if (!found && pixmap.hasAlphaChannel())
            noteImage(pixmap.toImage(), source);
        note(false, false);
    }
    void drawImage(const QRectF &, const QImage &image, const QRectF &source, Qt::ImageConversionFlags) override
    {
        noteImage(image, source);
        note(false, false);
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &pixmap, const QPointF &) override
    {
        if (!found && pixmap.hasAlphaChannel())
            noteImage(pixmap.toImage(), pixmap.rect());
        note(false, false);
    }

    bool found = false;

private:
    static bool hasTranslucentPixel(const QImage &image, const QRectF &source)
    {
        if (!image.hasAlphaChannel())
            return false;
        const QRect part = source.toAlignedRect() & image.rect();
        const bool argb32 =
            image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
        const QImage argb = argb32 ? image : image.convertToFormat(QImage::Format_ARGB32);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = part.left(); x <= part.right(); ++x)
                if (qAlpha(row[x]) != 255)
                    return true;
        }
        return false;
    }

    static bool translucent(const QBrush &b)
    {
        switch (b.style()) {
        case Qt::NoBrush: return false;
        case Qt::TexturePattern: return hasTranslucentPixel(b.textureImage(), b.textureImage().rect());
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
        case Qt::ConicalGradientPattern:
            for (const QGradientStop &stop : b.gradient()->stops())
                if (stop.second.alpha() != 255)
                    return true;
            return false;
        default: return b.color().alpha() != 255;
        }
    }

    void noteImage(const QImage &image, const QRectF &source) { found = found || hasTranslucentPixel(image, source); }

    void note(bool stroked, bool filled)
    {
        found = found || opacity < 1 || (stroked && pen.style() != Qt::NoPen && translucent(pen.brush())) ||
                (filled && translucent(brush));
    }

    QPen pen;
    QBrush brush;
    double opacity = 1;
};

// A device measured as the PDF writer, on which a drawing lays itself out
// as it would there, painted by the probe.
class ProbeDevice : public DeviceMeasuredAs
{
public:
    explicit ProbeDevice(const QPaintDevice &measured) : DeviceMeasuredAs(measured) {}
    QPaintEngine *paintEngine() const override { return &probe; }
    bool translucent() const { return probe.found; }

private:
    mutable TranslucencyProbe probe;
};

} // namespace

bool writeDrawingAsPDF(const QRect &bounds, double resolution, QIODevice *device, const QString &title,
                       const PictureDrawing &draw, bool deviceUnits)
{
    // A page without area, or no resolution to measure it by, is no PDF.
    if (!device || !(resolution > 0) || !std::isfinite(resolution) || bounds.width() <= 0 || bounds.height() <= 0)
        return false;
    // The page is the picture's size, without the last column and row the
    // raster and the SVG keep.
    const QSizeF units(bounds.width(), bounds.height());
    const QSizeF inches = getFrameUnits(units, resolution, false);
    const QPageSize pageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setPageSize(pageSize);
        const int dots = int(std::lround(resolution));
        const bool whole = deviceUnits && std::fabs(resolution - dots) < 1e-9 && dots >= 1;
        // At a resolution of no whole number of dots the page is measured
        // in the whole dots an inch a raster of that resolution reports, so
        // that text, whose smallest size is a point of its device, lays out
        // and draws as in the raster (at 278% a 72-dot device let tiny
        // table text shrink below the raster's, rows and all).
        const int rasterDots = int(rasterDotsPerInch(resolution));
        const int deviceDots = whole ? dots : deviceUnits && rasterDots >= 1 ? rasterDots : 72;
        writer.setResolution(deviceDots);
        // A line one pixel wide on whole coordinates lies between two rows
        // of the reader's pixels, where the screen gives it the row below:
        // a fill drawn after it up to that edge hides it on the page and
        // not in the window. In the export's pixels such lines move onto
        // the screen's pixels, as in the SVG, also on a page kept in other
        // units (a squeezed plot's 139% is 100.08 dots an inch).
        const auto drawOn = [&](QPainter &painter) {
            if (!whole)
                painter.scale(deviceDots / resolution, deviceDots / resolution);
            painter.translate(-bounds.left(), -bounds.top());
            struct Gridded {
                const bool before = pdfOnExportPixels;
                const double beforeScale = pdfPixelsPerDeviceUnit;
                Gridded(bool on, double pixels)
                {
                    pdfOnExportPixels = on;
                    pdfPixelsPerDeviceUnit = pixels;
                }
                ~Gridded()
                {
                    pdfOnExportPixels = before;
                    pdfPixelsPerDeviceUnit = beforeScale;
                }
            } gridded(deviceUnits, whole ? 1.0 : resolution / deviceDots);
            draw(painter);
        };
        // PDF/A-1b has no transparency: its writer lays a translucent
        // image on white and makes translucent colours opaque, which would
        // hide what lies under a pasted picture's clear background. Such a
        // page is written as plain PDF, which keeps it.
        ProbeDevice probe(writer);
        {
            QPainter painter;
            if (painter.begin(&probe))
                drawOn(painter);
        }
        writer.setPdfVersion(probe.translucent() ? QPagedPaintDevice::PdfVersion_1_4
                                                 : QPagedPaintDevice::PdfVersion_A1b);
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        drawOn(painter);
        if (!painter.end())
            return false;
    }
    setExactPageBox(bytes, units * (72.0 / resolution));
    return device->write(bytes) == bytes.size();
}

QByteArray writePictureAsSVG(const QPicture &picture, double resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeDrawingAsSVG(picture.boundingRect(), resolution, &buffer, GetMiscString(MiscStrings::Misc865), QString(),
                      [&picture](QPainter &painter) { drawPictureUnscaled(painter, picture); });
    buffer.close();
    return bytes;
}

namespace
{

// The generator writes the document's size for its own resolution, which
// stays at 72 so that text keeps its size in device units. The physical
// size is that of the drawing at its own resolution.
void setPhysicalSize(QByteArray &svg, const QSize &units, double resolution)
{
    if (!(resolution > 0) || !std::isfinite(resolution))
        return;
    const int start = svg.indexOf("<svg");
    const int end = start < 0 ? -1 : svg.indexOf('>', start);
    const int width = start < 0 ? -1 : svg.indexOf(" width=\"", start);
    const int height = width < 0 ? -1 : svg.indexOf(" height=\"", width);
    const int heightEnd = height < 0 ? -1 : svg.indexOf('"', height + 9);
    if (end < 0 || width < 0 || heightEnd < 0 || heightEnd > end)
        return;
    const double mm = 25.4 / resolution;
    const QByteArray size = " width=\"" + QByteArray::number(units.width() * mm, 'g', 12) + "mm\" height=\"" +
                            QByteArray::number(units.height() * mm, 'g', 12) + "mm\"";
    svg.replace(width, heightEnd + 1 - width, size);
}

// The device width of a line of pen that must move onto the screen's pixels
// when painter paints an SVG document, or a PDF page in the export's pixels,
// without antialiasing, one or any odd whole number; 0 when none must.
double svgMovedWidth(const QPainter &painter, const QPen &pen)
{
    if (!movesStrokesOnScreenPixels(painter) || painter.testRenderHint(QPainter::Antialiasing) ||
        pen.style() == Qt::NoPen)
        return 0;
    const QTransform t = screenPixelTransform(painter);
    if (t.type() > QTransform::TxScale || t.m11() == 0 || t.m22() == 0)
        return 0;
    const double deviceWidth = pen.isCosmetic() ? std::max(1.0, pen.widthF()) : pen.widthF() * std::fabs(t.m11());
    const double whole = std::round(deviceWidth);
    const bool odd = std::fabs(deviceWidth - whole) < 1e-9 && std::fmod(whole, 2) == 1;
    if (deviceWidth > 1 + 1e-9 && !odd)
        return 0;
    return std::max(1.0, whole);
}

// The offset, in the painter's coordinates, that moves a line of pen
// through onLine onto the screen's pixels; none where no move is due. A
// flat-capped line covers the same pixels along its length on both: a line
// with a direction moves across it alone.
QPointF svgPixelGridShift(const QPainter &painter, const QPen &pen, const QPointF &onLine,
                          const QPointF &direction = QPointF())
{
    const double w = svgMovedWidth(painter, pen);
    if (w == 0)
        return QPointF();
    // The screen covers the pixels whose centres lie past the near edge of
    // the line's band, up to and on its far edge: the band moves so that its
    // near edge is on the first of them.
    const QTransform t = screenPixelTransform(painter);
    const QPointF at = t.map(onLine);
    // The screen's rasterizer takes a coordinate to a 64th of a pixel: an
    // edge a hair short of a pixel's centre is on it there (a frame's side
    // at 139.493 covered the pixel after).
    const auto onScreen = [](double coordinate) { return std::round(coordinate * 64) / 64; };
    const auto along = [w, &onScreen](double centre) {
        const double nearEdge = centre - w / 2;
        return std::floor(onScreen(nearEdge) - 0.5) + 1 - nearEdge;
    };
    double dx = along(at.x());
    double dy = along(at.y());
    // Along a flat-capped line the screen starts at the pixel edge nearest
    // its start point, either way it runs, and a dash of whole pixels covers
    // whole pixels from there.
    const auto start = [](double coordinate) { return std::floor(coordinate + 0.5) - coordinate; };
    if (pen.capStyle() == Qt::FlatCap) {
        const QPointF d = t.map(direction) - t.map(QPointF());
        if (d.x() != 0 && d.y() == 0)
            dx = start(at.x());
        else if (d.y() != 0 && d.x() == 0)
            dy = start(at.y());
    }
    return QPointF(dx / t.m11(), dy / t.m22());
}

// XML allows no control characters but tab, line feed and carriage return,
// not even written as references, and the generator passes a text's on: a
// title or cell text holding one made a document that SVG readers refuse.
// Each becomes U+FFFD; in UTF-8 such a byte is never part of another character.
void replaceControlCharacters(QByteArray &svg)
{
    const auto invalid = [](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
    if (std::none_of(svg.cbegin(), svg.cend(), invalid))
        return;
    QByteArray clean;
    clean.reserve(svg.size() + 16);
    for (const char c : qAsConst(svg)) {
        if (invalid(c))
            clean.append("\xEF\xBF\xBD");
        else
            clean.append(c);
    }
    svg = clean;
}

// A text the document cannot carry as characters: XML allows no control
// characters but tab, line feed and carriage return, and SVG readers draw
// DEL and the controls U+0080-U+009F (which XML takes) as boxes, where the
// window draws what the font gives for them, mostly nothing.
bool svgCannotCarry(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const ushort u = c.unicode();
        return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || (u >= 0x7f && u <= 0x9f);
    });
}

// Readers lay a text out by their own glyph advances, which add up along a
// line (a bold title came out 10 pixels of 820 wider than in the window):
// each letter after the first goes in a span at the place the window's own
// layout gives it, so the text stays one text and drifts nowhere. Empty for
// a single letter, and for a text whose letters a reader must shape
// together (joined or right-to-left scripts) or that breaks lines or tabs.
QByteArray svgLettersInPlace(const QString &text, const QFont &font, QPaintDevice *device, double x, double width)
{
    if (text.size() < 2)
        return QByteArray();
    for (const QChar c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QByteArray();
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return QByteArray();
        default:
            break;
        }
        switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            break;
        default:
            return QByteArray();
        }
    }
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    if (!line.isValid() || line.textLength() != text.size())
        return QByteArray();
    // The item's own width is the window's: the layout here only shares it out.
    const double natural = line.cursorToX(text.size());
    const double scale = natural > 0 && width > 0 ? width / natural : 1;
    QByteArray body;
    body.reserve(text.size() * 24);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    int from = 0;
    while (from < text.size()) {
        int to = letters.toNextBoundary();
        if (to < 0 || to > text.size())
            to = text.size();
        const QByteArray letter = text.mid(from, to - from).toHtmlEscaped().toUtf8();
        if (from == 0) {
            body += letter;
        } else {
            const double at = x + line.cursorToX(from) * scale;
            body += "<tspan x=\"" + QByteArray::number(at, 'g', 6) + "\">" + letter + "</tspan>";
        }
        from = to;
    }
    return body;
}

// The text of each <text> element the generator wrote, in order, put in
// its letters' places where lettersInPlace holds a body for it; one whose
// text is not the one that body was made for is left as it is.
void placeSvgLetters(QByteArray &svg, const std::vector<std::pair<QByteArray, QByteArray>> &lettersInPlace)
{
    QByteArray placed;
    int from = 0;
    for (const auto &[written, body] : lettersInPlace) {
        const int start = svg.indexOf("<text ", from);
        if (start < 0)
            break;
        const int open = svg.indexOf("\n >", start);
        const int close = open < 0 ? -1 : svg.indexOf("</text>", open);
        if (close < 0)
            break;
        const int textStart = open + 3;
        if (body.isEmpty() || close - textStart != written.size() || svg.mid(textStart, written.size()) != written) {
            placed += svg.mid(from, close - from);
        } else {
            placed += svg.mid(from, textStart - from);
            placed += body;
        }
        from = close;
    }
    if (placed.isEmpty())
        return;
    placed += svg.mid(from);
    svg = placed;
}

// The generator writes every item whole, whatever the painter's clip (a
// legend cut by its frame came out entire), and a text as characters, which
// cannot hold what XML refuses. This engine stands between the drawing and a
// painter on the generator: an item wholly inside the clip goes on as it
// came, so the document stays as the generator writes it; one wholly outside
// is dropped; one across the clip's edge goes on cut to it, as an outline
// where it must. A text the document cannot carry goes on as its glyphs' outlines.
class ClippingSvgEngine : public QPaintEngine
{
public:
    explicit ClippingSvgEngine(QPainter &target) : QPaintEngine(QPaintEngine::AllFeatures), out(target) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override
    {
        flushStrokes();
        return true;
    }
    Type type() const override { return QPaintEngine::SVG; }

    void updateState(const QPaintEngineState &s) override
    {
        // A picture sets its state again before every stroke: one set to
        // what it was keeps the held strokes together.
        if (heldStrokes > 0 && unchanged(s)) {
            fillsHeld = false;
            return;
        }
        if (heldStrokes > 0 && fillsInInk(s)) {
            fillsHeld = true;
            // The squares go into the held strokes' coordinates.
            fillToHeld = s.transform() * out.transform().inverted();
            return;
        }
        flushStrokes();
        const DirtyFlags f = s.state();
        if (f & DirtyPen)
            out.setPen(s.pen());
        if (f & DirtyBrush)
            out.setBrush(s.brush());
        if (f & DirtyBrushOrigin)
            out.setBrushOrigin(s.brushOrigin());
        if (f & DirtyFont)
            out.setFont(s.font());
        if (f & DirtyBackground)
            out.setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode)
            out.setBackgroundMode(s.backgroundMode());
        if (f & DirtyHints) {
            out.setRenderHints(out.renderHints() & ~s.renderHints(), false);
            out.setRenderHints(s.renderHints(), true);
        }
        if (f & DirtyCompositionMode)
            out.setCompositionMode(s.compositionMode());
        if (f & DirtyOpacity)
            out.setOpacity(s.opacity());
        // The generator starts a group at every change of state, whatever
        // changed: setting the transform always counts as one there too.
        out.setTransform(s.transform());
        // The generator writes no clip, but a change of it starts a group
        // there at once, as here.
        if (f & DirtyClipEnabled)
            out.setClipping(s.isClipEnabled());
        if (f & DirtyClipPath)
            out.setClipPath(s.clipPath(), s.clipOperation());
        else if (f & DirtyClipRegion)
            out.setClipRegion(s.clipRegion(), s.clipOperation());
        if (f & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            QPainter *p = painter();
            clipping = p && p->hasClipping();
            if (clipping) {
                clip = p->combinedTransform().map(p->clipPath());
                clipBox = clip.boundingRect();
                QPainterPath box;
                box.addRect(clipBox);
                clipIsBox = clip.subtracted(box).isEmpty() && box.subtracted(clip).isEmpty();
            }
        }
    }

    void drawPath(const QPainterPath &path) override
    {
        switch (where(strokedBox(path.controlPointRect()))) {
        case Inside: {
            QRectF square;
            if (state->brush().style() == Qt::NoBrush && strokesTogether()) {
                holdStroke(path, nullptr, 0);
            } else if (fillsHeld && isRectangle(path, square)) {
                heldFill.addRect(fillToHeld.mapRect(square));
                if (++heldFills == 512)
                    flushStrokes();
            } else {
                flushStrokes();
                out.drawPath(path);
            }
            break;
        }
        case Crossing:
            flushStrokes();
            cut(path, true);
            break;
        case Outside:
            break;
        }
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count <= 0)
            return;
        Place place = Inside;
        if (clipping) {
            QRectF box(points[0], QSizeF());
            for (int i = 1; i < count; ++i) {
                box.setLeft(std::min(box.left(), points[i].x()));
                box.setRight(std::max(box.right(), points[i].x()));
                box.setTop(std::min(box.top(), points[i].y()));
                box.setBottom(std::max(box.bottom(), points[i].y()));
            }
            place = where(strokedBox(box));
        }
        if (place == Outside)
            return;
        if (place == Inside && mode == PolylineMode && count > 1 && strokesTogether()) {
            holdStroke(QPainterPath(), points, count);
            return;
        }
        flushStrokes();
        if (place == Inside) {
            switch (mode) {
            case PolylineMode:
                out.drawPolyline(points, count);
                break;
            case ConvexMode:
                out.drawConvexPolygon(points, count);
                break;
            case OddEvenMode:
                out.drawPolygon(points, count, Qt::OddEvenFill);
                break;
            case WindingMode:
                out.drawPolygon(points, count, Qt::WindingFill);
                break;
            }
            return;
        }
        if (mode == PolylineMode && clipIsBox && state->transform().type() <= QTransform::TxScale) {
            drawPolylineInBox(points, count);
            return;
        }
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        cut(path, mode != PolylineMode);
    }

    void drawRects(const QRectF *rects, int count) override
    {
        flushStrokes();
        if (!clipping) {
            out.drawRects(rects, count);
            return;
        }
        for (int i = 0; i < count; ++i) {
            switch (where(strokedBox(rects[i]))) {
            case Inside:
                out.drawRects(rects + i, 1);
                break;
            case Crossing: {
                QPainterPath path;
                path.addRect(rects[i]);
                cut(path, true);
                break;
            }
            case Outside:
                break;
            }
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        flushStrokes();
        switch (where(strokedBox(rect))) {
        case Inside:
            out.drawEllipse(rect);
            break;
        case Crossing: {
            QPainterPath path;
            path.addEllipse(rect);
            cut(path, true);
            break;
        }
        case Outside:
            break;
        }
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        flushStrokes();
        QRectF target = r, source = sr;
        if (!crop(target, source))
            return;
        QRect part;
        if (source == QRectF(pm.rect()))
            out.drawPixmap(target, pm, source);
        else if (partOnWholePixels(target, source, pm.rect(), part))
            out.drawPixmap(target, pm.copy(part), QRectF(0, 0, part.width(), part.height()));
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override
    {
        flushStrokes();
        QRectF target = r, source = sr;
        if (!crop(target, source))
            return;
        QRect part;
        if (source == QRectF(image.rect()))
            out.drawImage(target, image, source, flags);
        else if (partOnWholePixels(target, source, image.rect(), part))
            out.drawImage(target, image.copy(part), QRectF(0, 0, part.width(), part.height()), flags);
    }

    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        flushStrokes();
        const QFont &font = ti.font();
        const QPaintDevice *measured = painter() ? painter()->device() : nullptr;
        const double dots = measured ? measured->logicalDpiY() : 72;
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dots / 72.0;
        smallestText = std::min(smallestText, size);
        const QString text = ti.text();
        const bool carried = !svgCannotCarry(text);
        Place place = Inside;
        if (clipping) {
            // Glyphs may reach a little past the advance and the ascent.
            const double reach = ti.font().pointSizeF() > 0 ? ti.font().pointSizeF() / 4 : 2;
            const QRectF box(p.x() - reach, p.y() - ti.ascent() - reach, ti.width() + 2 * reach,
                             ti.ascent() + ti.descent() + 2 * reach);
            place = where(state->transform().mapRect(box));
        }
        if (place == Outside)
            return;
        if (place == Inside && carried) {
            // The drawing's painter adds an underline, overline or
            // strike-out through this engine after the text: one forwarded
            // with the item would be drawn twice.
            // The generator writes no text without a pen.
            if (state->pen().style() != Qt::NoPen)
                lettersInPlace.emplace_back(text.toHtmlEscaped().toUtf8(),
                                            svgLettersInPlace(text, ti.font(), painter()->device(), p.x(), ti.width()));
            if (ti.renderFlags() & (QTextItem::Underline | QTextItem::Overline | QTextItem::StrikeOut)) {
                QFont plain = ti.font();
                plain.setUnderline(false);
                plain.setOverline(false);
                plain.setStrikeOut(false);
                out.save();
                out.setFont(plain);
                out.drawText(p, text);
                out.restore();
            } else {
                out.drawTextItem(p, ti);
            }
            return;
        }
        QPainterPath outline;
        outline.addText(p, ti.font(), text);
        const QBrush ink = state->pen().brush();
        if (place == Crossing)
            outline = outline.intersected(logicalClip());
        out.save();
        out.setPen(Qt::NoPen);
        out.setBrush(ink);
        out.drawPath(outline);
        out.restore();
    }

    // Each text the generator writes, as it writes it, and its letters in
    // their places (empty where it stays whole).
    std::vector<std::pair<QByteArray, QByteArray>> lettersInPlace;
    // The smallest size of a text item drawn, in device units.
    double smallestText = std::numeric_limits<double>::infinity();

private:
    enum Place { Inside, Crossing, Outside };

    Place where(const QRectF &deviceBox) const
    {
        if (!clipping)
            return Inside;
        if (!deviceBox.intersects(clipBox))
            return Outside;
        if (clipIsBox ? clipBox.contains(deviceBox) : clip.contains(deviceBox))
            return Inside;
        return Crossing;
    }

    // The current pen's width on the device, at its widest.
    double deviceWidth() const
    {
        const QTransform t = state->transform();
        const QPen pen = state->pen();
        const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
        return pen.isCosmetic() ? std::max(1.0, pen.widthF()) : pen.widthF() * scale;
    }

    // The device box of an item of logical box drawn with the current pen.
    QRectF strokedBox(const QRectF &logical) const
    {
        const QTransform t = state->transform();
        const QRectF box = t.mapRect(logical);
        const QPen pen = state->pen();
        if (pen.style() == Qt::NoPen)
            return box.adjusted(-1, -1, 1, 1);
        const double width = deviceWidth();
        double reach = std::max(width, 1.0) / 2 * std::sqrt(2.0);
        if (pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin)
            reach = std::max(reach, std::max(width, 1.0) / 2 * pen.miterLimit());
        reach += 1;
        return box.adjusted(-reach, -reach, reach, reach);
    }

    // The generator writes every stroke as an element of its own, and a
    // picture holds a dashed line as a stroke for every dash: a page of a
    // million dashes made a file no reader opens (they stop at a million
    // elements). Strokes of one state, with no fill, one after another,
    // go on as one path of their subpaths, which strokes the same pixels:
    // each subpath keeps its own caps and joins, and where two meet, an
    // opaque ink laid twice is the ink laid once. A translucent one would
    // show the overlap only when laid twice, so it keeps its strokes.
    // With butPenAndBrush, whether only the pen, the brush and the
    // transform changed.
    bool unchanged(const QPaintEngineState &s, bool butPenAndBrush = false) const
    {
        const DirtyFlags f = s.state();
        if ((!butPenAndBrush && (((f & DirtyPen) && s.pen() != out.pen()) ||
                                 ((f & DirtyBrush) && s.brush() != out.brush()))) ||
            ((f & DirtyBrushOrigin) && s.brushOrigin() != out.brushOrigin()) ||
            ((f & DirtyFont) && s.font() != out.font()) ||
            ((f & DirtyBackground) && s.backgroundBrush() != out.background()) ||
            ((f & DirtyBackgroundMode) && s.backgroundMode() != out.backgroundMode()) ||
            ((f & DirtyHints) && s.renderHints() != out.renderHints()) ||
            ((f & DirtyCompositionMode) && s.compositionMode() != out.compositionMode()) ||
            ((f & DirtyOpacity) && s.opacity() != out.opacity()) ||
            (!butPenAndBrush && s.transform() != out.transform()))
            return false;
        if (!(f & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)))
            return true;
        const QPainter *p = painter();
        if (!p || p->hasClipping() != clipping)
            return false;
        return !clipping || p->combinedTransform().map(p->clipPath()) == clip;
    }

    // A dotted line drawn as strokes and pixel squares by turns, all in one
    // opaque colour, set the state twice a piece and went out as a group a
    // piece: hundreds of thousands, more than a reader loads. Squares filled
    // without a pen in the held strokes' colour are held with them; opaque
    // ink of one colour looks the same in either order.
    bool fillsInInk(const QPaintEngineState &s) const
    {
        const QBrush ink = out.pen().brush();
        return strokesTogether(out.pen()) && s.pen().style() == Qt::NoPen &&
               s.brush().style() == Qt::SolidPattern && s.brush().color() == ink.color() &&
               s.brush().transform().isIdentity() && s.transform().type() <= QTransform::TxScale &&
               out.transform().type() <= QTransform::TxScale && out.transform().isInvertible() &&
               unchanged(s, true);
    }

    // A path that is one rectangle on its own, turned the way addRect turns.
    static bool isRectangle(const QPainterPath &path, QRectF &rect)
    {
        const int n = path.elementCount();
        if (n != 4 && n != 5)
            return false;
        rect = path.boundingRect();
        for (int i = 0; i < n; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if ((i == 0) != e.isMoveTo() || (!e.isMoveTo() && !e.isLineTo()) ||
                (e.x != rect.left() && e.x != rect.right()) || (e.y != rect.top() && e.y != rect.bottom()))
                return false;
        }
        return !rect.isEmpty();
    }

    bool strokesTogether() const { return strokesTogether(state->pen()); }

    bool strokesTogether(const QPen &pen) const
    {
        const QBrush ink = pen.brush();
        return pen.style() == Qt::SolidLine && ink.style() == Qt::SolidPattern && ink.color().alpha() == 255 &&
               state->opacity() >= 1 && state->compositionMode() == QPainter::CompositionMode_SourceOver;
    }

    // A stroke held to go on with those after it: a path, or a polyline of
    // count points. A run of a few goes on as it came, so that the document
    // stays as the generator writes it; a longer one as one path.
    void holdStroke(const QPainterPath &path, const QPointF *points, int count)
    {
        const int fewStrokes = 8;
        if (heldStrokes < fewStrokes) {
            HeldStroke stroke;
            if (points)
                stroke.polyline = QVector<QPointF>(points, points + count);
            else
                stroke.path = path;
            heldAlone.push_back(std::move(stroke));
            if (++heldStrokes < fewStrokes)
                return;
            for (const HeldStroke &one : heldAlone) {
                if (one.polyline.isEmpty())
                    held.addPath(one.path);
                else
                    addPolyline(one.polyline.constData(), one.polyline.size());
            }
            heldAlone.clear();
            return;
        }
        if (points)
            addPolyline(points, count);
        else
            held.addPath(path);
        // rsvg-convert's parser gave up on a file of many paths of 8192
        // subpaths (180 kB each, "huge input lookup"), and read it with them
        // cut at 4096 or fewer; short ones keep it well clear of that.
        if (++heldStrokes == 512)
            flushStrokes();
    }

    void addPolyline(const QPointF *points, int count)
    {
        held.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            held.lineTo(points[i]);
    }

    void flushStrokes()
    {
        if (heldFills > 0) {
            const QColor ink = out.pen().brush().color();
            out.save();
            out.setPen(Qt::NoPen);
            out.setBrush(ink);
            heldFill.setFillRule(Qt::WindingFill);
            out.drawPath(heldFill);
            out.restore();
            heldFills = 0;
            heldFill = QPainterPath();
        }
        flushHeldStrokes();
        if (fillsHeld && state) {
            // The painter has been filling since: its pen, brush and
            // transform now.
            out.setPen(state->pen());
            out.setBrush(state->brush());
            out.setTransform(state->transform());
        }
        fillsHeld = false;
    }

    void flushHeldStrokes()
    {
        if (heldStrokes == 0)
            return;
        if (!heldAlone.empty()) {
            for (const HeldStroke &one : heldAlone) {
                if (one.polyline.isEmpty())
                    out.drawPath(one.path);
                else
                    out.drawPolyline(one.polyline.constData(), one.polyline.size());
            }
        } else if (out.brush().style() == Qt::NoBrush) {
            out.drawPath(held);
        } else {
            // Polylines fill nothing, whatever brush a filled shape left.
            out.save();
            out.setBrush(Qt::NoBrush);
            out.drawPath(held);
            out.restore();
        }
        heldStrokes = 0;
        held = QPainterPath();
        heldAlone.clear();
    }

    // A line of a plot's curve may have a million points: its pieces within
    // a clip of a box go on as lines of the same pen, found segment by
    // segment, where the outline of the whole would take far too long. A
    // run of segments whose width reaches past the box (a frame or a grid
    // line along the clip's edge) goes on as its outline cut to the clip,
    // a few segments at a time: the window's clip cuts the width too.
    void drawPolylineInBox(const QPointF *points, int count)
    {
        bool invertible = false;
        const QTransform back = state->transform().inverted(&invertible);
        if (!invertible)
            return;
        const QRectF box = back.mapRect(clipBox);
        std::vector<QPointF> piece;
        // Past the edge by less than half a pixel, a line's width is no
        // more than the edge's smoothing: a hairline always goes on as it is.
        const QTransform t = state->transform();
        const double reach = deviceWidth() / 2 - 0.5;
        const auto reachesOut = [&](const QPointF &a, const QPointF &b) {
            return reach > 0 &&
                   !clipBox.contains(t.mapRect(QRectF(a, b).normalized()).adjusted(-reach, -reach, reach, reach));
        };
        const auto flush = [&]() {
            constexpr size_t mostCut = 64;
            size_t from = 0;
            while (from + 1 < piece.size()) {
                const bool cutRun = reachesOut(piece[from], piece[from + 1]);
                size_t to = from + 1;
                while (to + 1 < piece.size() && reachesOut(piece[to], piece[to + 1]) == cutRun &&
                       (!cutRun || to - from < mostCut))
                    ++to;
                if (cutRun) {
                    QPainterPath run(piece[from]);
                    for (size_t i = from + 1; i <= to; ++i)
                        run.lineTo(piece[i]);
                    cut(run, false);
                } else {
                    out.drawPolyline(piece.data() + from, int(to + 1 - from));
                }
                from = to;
            }
            piece.clear();
        };
        for (int i = 1; i < count; ++i) {
            const QPointF a = points[i - 1], b = points[i];
            const QPointF d = b - a;
            // The part of the segment within the box, as fractions of it.
            double t0 = 0, t1 = 1;
            const auto within = [&](double p, double q) {
                if (p == 0)
                    return q >= 0;
                const double r = q / p;
                if (p < 0) {
                    if (r > t1)
                        return false;
                    t0 = std::max(t0, r);
                } else {
                    if (r < t0)
                        return false;
                    t1 = std::min(t1, r);
                }
                return true;
            };
            if (!(within(-d.x(), a.x() - box.left()) && within(d.x(), box.right() - a.x()) &&
                  within(-d.y(), a.y() - box.top()) && within(d.y(), box.bottom() - a.y()))) {
                flush();
                continue;
            }
            if (t0 > 0 || piece.empty()) {
                flush();
                piece.push_back(a + d * t0);
            }
            piece.push_back(a + d * t1);
            if (t1 < 1)
                flush();
        }
        flush();
    }

    QPainterPath logicalClip() const
    {
        bool invertible = false;
        const QTransform back = state->transform().inverted(&invertible);
        return invertible ? back.map(clip) : QPainterPath();
    }

    // The fill and the outline of path cut to the clip, each filled.
    void cut(const QPainterPath &path, bool filled)
    {
        const QPen pen = state->pen();
        const QBrush brush = state->brush();
        out.save();
        out.setPen(Qt::NoPen);
        if (filled && brush.style() != Qt::NoBrush) {
            out.setBrush(brush);
            out.drawPath(path.intersected(logicalClip()));
        }
        if (pen.style() != Qt::NoPen) {
            QPainterPathStroker stroker(pen);
            out.setBrush(pen.brush());
            if (pen.isCosmetic()) {
                // A cosmetic width is in device units.
                stroker.setWidth(std::max(1.0, pen.widthF()));
                out.resetTransform();
                out.drawPath(stroker.createStroke(state->transform().map(path)).intersected(clip));
            } else {
                out.drawPath(stroker.createStroke(path).intersected(logicalClip()));
            }
        }
        out.restore();
    }

    // The generator writes the whole image into the target whatever part
    // of it the source names: a part (an image cut by the clip, or drawn in
    // part) is handed over as an image of its own. It holds every pixel the
    // source touches, the target grown with it, as a window draws a pixel
    // the clip cuts through: what shows within the clip is the window's,
    // and less than a pixel of the image may lie past the clip (past the
    // page's edge, where the clip is the page, nothing).
    static bool partOnWholePixels(QRectF &target, const QRectF &source, const QRect &whole, QRect &part)
    {
        if (source.isEmpty())
            return false;
        const double sx = target.width() / source.width();
        const double sy = target.height() / source.height();
        constexpr double Rounding = 1e-6;
        part = QRect(QPoint(int(std::floor(source.left() + Rounding)), int(std::floor(source.top() + Rounding))),
                     QPoint(int(std::ceil(source.right() - Rounding)) - 1,
                            int(std::ceil(source.bottom() - Rounding)) - 1)) &
               whole;
        if (part.isEmpty())
            return false;
        target = QRectF(target.x() + (part.x() - source.x()) * sx, target.y() + (part.y() - source.y()) * sy,
                        part.width() * sx, part.height() * sy);
        return true;
    }

    // An image's target and source cut to the clip's box; false when
    // nothing of it shows.
    bool crop(QRectF &target, QRectF &source) const
    {
        if (!clipping)
            return true;
        const QTransform t = state->transform();
        const Place place = where(t.mapRect(target));
        if (place != Crossing)
            return place == Inside;
        if (t.type() > QTransform::TxScale || target.isEmpty())
            return true;
        const QRectF visible = target & t.inverted().mapRect(clipBox);
        if (visible.isEmpty())
            return false;
        const double sx = source.width() / target.width();
        const double sy = source.height() / target.height();
        source = QRectF(source.x() + (visible.x() - target.x()) * sx, source.y() + (visible.y() - target.y()) * sy,
                        visible.width() * sx, visible.height() * sy);
        target = visible;
        return true;
    }

    QPainter &out;
    struct HeldStroke {
        QPainterPath path;
        QVector<QPointF> polyline;
    };
    int heldStrokes = 0;
    std::vector<HeldStroke> heldAlone;
    QPainterPath held;
    // Squares filled in the held strokes' ink while the painter fills, held
    // with them (fillsInInk).
    bool fillsHeld = false;
    int heldFills = 0;
    QPainterPath heldFill;
    QTransform fillToHeld;
    bool clipping = false;
    bool clipIsBox = true;
    QPainterPath clip; // device units
    QRectF clipBox;
};

// The device the drawing paints on: the generator's measures, the engine above.
class ClippingSvgDevice : public QPaintDevice
{
public:
    ClippingSvgDevice(const QSvgGenerator &generator, QPainter &target) : generator(generator), engine(target) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    const std::vector<std::pair<QByteArray, QByteArray>> &lettersInPlace() const { return engine.lettersInPlace; }
    double smallestText() const { return engine.smallestText; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return generator.width();
        case PdmHeight:
            return generator.height();
        case PdmWidthMM:
            return generator.widthMM();
        case PdmHeightMM:
            return generator.heightMM();
        case PdmNumColors:
            return generator.colorCount();
        case PdmDepth:
            return generator.depth();
        case PdmDpiX:
            return generator.logicalDpiX();
        case PdmDpiY:
            return generator.logicalDpiY();
        case PdmPhysicalDpiX:
            return generator.physicalDpiX();
        case PdmPhysicalDpiY:
            return generator.physicalDpiY();
        case PdmDevicePixelRatio:
            return generator.devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return int(generator.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QSvgGenerator &generator;
    mutable ClippingSvgEngine engine;
};

// Set while a stroke runs moved onto the screen's pixels: what it draws
// within is already there, and moving it again would count the shift twice.
thread_local bool onScreenPixels = false;

} // namespace

bool writeDrawingAsSVG(const QRect &bounds, double resolution, QIODevice *device, const QString &title,
                       const QString &description, const PictureDrawing &draw)
{
    if (!device)
        return false;
    const int width = bounds.width() + 1;
    const int height = bounds.height() + 1;
    // The generator holds the whole document until it ends anyway: it is
    // made in memory and written once its size is set. dots is the
    // device's resolution, by which text is measured and the generator
    // sizes fonts; smallestText the smallest text drawn, in SVG units.
    const auto write = [&](int dots, QByteArray &bytes, double &smallestText) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(dots);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle(title);
        if (!description.isEmpty())
            generator.setDescription(description);
        QPainter out;
        if (!out.begin(&generator))
            return false;
        ClippingSvgDevice clipped(generator, out);
        QPainter painter;
        if (!painter.begin(&clipped))
            return false;
        painter.translate(-bounds.left(), -bounds.top());
        draw(painter);
        if (!painter.end() || !out.end())
            return false;
        buffer.close();
        placeSvgLetters(bytes, clipped.lettersInPlace());
        smallestText = clipped.smallestText();
        return true;
    };
    // One SVG unit per device unit, as on the 72-dpi macOS screen: a scale by
    // this platform's screen resolution would push the drawing out of the view box.
    QByteArray bytes;
    double smallestText = 0;
    if (!write(72, bytes, smallestText))
        return false;
    // Text is never drawn smaller than a point of its device: where some
    // text came out within a point of 72 dots or of the dots an inch a
    // raster of this resolution reports, the window's drawing may lay it
    // out larger (a table squeezed into a tiny frame drew its text, rows
    // and columns smaller than the window's). The drawing is then made
    // again measured in the raster's dots, as the window's is.
    const long rasterDots = rasterDotsPerInch(resolution);
    if (rasterDots >= 1 && rasterDots != 72 && rasterDots <= 1 << 20 &&
        smallestText <= std::max(1.0, rasterDots / 72.0)) {
        bytes.clear();
        if (!write(int(rasterDots), bytes, smallestText))
            return false;
    }
    replaceControlCharacters(bytes);
    setPhysicalSize(bytes, QSize(width, height), resolution);
    return device->write(bytes) == bytes.size();
}

namespace
{
// Draws with the painter moved by shift, as drawn on the screen's pixels.
void drawMoved(QPainter &painter, const QPointF &shift, const std::function<void()> &draw)
{
    if (shift.isNull()) {
        draw();
        return;
    }
    struct Restore {
        QPainter &painter;
        const QTransform before;
        ~Restore()
        {
            onScreenPixels = false;
            painter.setWorldTransform(before);
        }
    } restore{painter, painter.worldTransform()};
    painter.translate(shift);
    onScreenPixels = true;
    draw();
}
} // namespace

void strokeOnScreenPixels(QPainter &painter, const QPen &pen, const QPointF &onLine,
                          const std::function<void()> &stroke, const QPointF &direction)
{
    // Dashes move one by one where they are drawn, across their lines alone:
    // moved along, each dash would cover half of the pixels at its ends.
    const bool dashed = pen.style() != Qt::SolidLine;
    drawMoved(painter, onScreenPixels || dashed ? QPointF() : svgPixelGridShift(painter, pen, onLine, direction),
              stroke);
}

QPainterPath curveOnScreenPixels(const QPainter &painter, const QPen &pen, const QPainterPath &curve)
{
    // Wider lines keep the reader's own outline: the screen widens them
    // about the same curve.
    if (onScreenPixels || pen.style() != Qt::SolidLine || svgMovedWidth(painter, pen) != 1)
        return curve;
    const QTransform t = screenPixelTransform(painter);
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    // The walk below visits every pixel of the outline: an oval far larger
    // than any page is left to the reader.
    constexpr double widestWalked = 65536;
    const QRectF box = t.mapRect(curve.controlPointRect());
    if (!invertible || box.width() > widestWalked || box.height() > widestWalked)
        return curve;
    QPainterPath onPixels;
    for (const QPolygonF &piece : curve.toSubpathPolygons(t)) {
        if (piece.isEmpty())
            continue;
        // Walked a quarter of a pixel at a time, each pixel met in turn: a
        // flattened curve's long pieces cross columns the screen steps
        // through one row at a time. Runs along a row or a column keep only
        // their ends.
        QPolygonF centres;
        const auto add = [&](const QPointF &p) {
            const QPointF centre(std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5);
            if (!centres.isEmpty() && centres.last() == centre)
                return;
            const int n = centres.size();
            if (n >= 2) {
                const QPointF d1 = centres[n - 1] - centres[n - 2], d2 = centre - centres[n - 1];
                if ((d1.x() == 0 && d2.x() == 0) || (d1.y() == 0 && d2.y() == 0)) {
                    centres[n - 1] = centre;
                    return;
                }
            }
            centres.append(centre);
        };
        add(piece.first());
        for (int i = 1; i < piece.size(); ++i) {
            const QPointF a = piece[i - 1], d = piece[i] - a;
            const int steps = std::max(1, int(std::ceil(4 * std::max(std::fabs(d.x()), std::fabs(d.y())))));
            for (int k = 1; k <= steps; ++k)
                add(a + d * (double(k) / steps));
        }
        onPixels.addPolygon(back.map(centres));
    }
    return onPixels;
}

void fillOnScreenPixels(QPainter &painter, const QPointF &onEdges, const std::function<void()> &fill)
{
    QPointF shift;
    if (!onScreenPixels && movesStrokesOnScreenPixels(painter) && !painter.testRenderHint(QPainter::Antialiasing)) {
        const QTransform t = screenPixelTransform(painter);
        if (t.type() <= QTransform::TxScale && t.m11() != 0 && t.m22() != 0) {
            // The screen fills the pixels whose centres lie past a shape's
            // near edge, up to and on its far one, as it strokes a line: each
            // edge moves onto the border before the first pixel it covers.
            const QPointF at = t.map(onEdges);
            const auto onto = [](double edge) { return std::floor(edge - 0.5) + 1 - edge; };
            shift = QPointF(onto(at.x()) / t.m11(), onto(at.y()) / t.m22());
        }
    }
    drawMoved(painter, shift, fill);
}

bool movesStrokesOnScreenPixels(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    return engine &&
           (engine->type() == QPaintEngine::SVG || (engine->type() == QPaintEngine::Pdf && pdfOnExportPixels));
}

QTransform screenPixelTransform(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf || !pdfOnExportPixels || pdfPixelsPerDeviceUnit == 1)
        return device;
    return device * QTransform::fromScale(pdfPixelsPerDeviceUnit, pdfPixelsPerDeviceUnit);
}

bool placesDashesOnScreenPixels(const QPainter &painter, const QPen &pen)
{
    return !onScreenPixels && svgMovedWidth(painter, pen) > 0;
}

namespace
{
// The device width of a round-capped pen whose dashes the screen's pixels
// give when painter paints an SVG document, or a PDF page in the export's
// pixels, without antialiasing; 0 when none must.
double roundDashWidth(const QPainter &painter, const QPen &pen)
{
    if (onScreenPixels || pen.capStyle() != Qt::RoundCap || pen.style() == Qt::NoPen || pen.isCosmetic() ||
        pen.brush().style() != Qt::SolidPattern || !movesStrokesOnScreenPixels(painter) ||
        painter.testRenderHint(QPainter::Antialiasing))
        return 0;
    const QTransform t = screenPixelTransform(painter);
    if (t.type() > QTransform::TxScale || t.m11() == 0 ||
        std::fabs(std::fabs(t.m11()) - std::fabs(t.m22())) > 1e-9)
        return 0;
    // Each row of a cap is a corner of the outline: a pen wider than this
    // would make a document of hundreds of points a dash, where a row of
    // pixels is a sliver of the dash anyway.
    constexpr double widest = 48;
    const double width = pen.widthF() * std::fabs(t.m11());
    return width > 1 + 1e-9 && width <= widest ? width : 0;
}

// The outline of the pixels the screen gives a line from a to b (in its
// pixels) of a round-capped pen width wide, appended to path: those whose
// centres lie inside the line's outline, or on its right or lower edge.
// Row by row the outline, convex, holds one run of pixels, from the left
// of its band and both caps to the right of them.
void addScreenPixelsOfLine(QPainterPath &path, const QPointF &a, const QPointF &b, double width)
{
    const double r = width / 2;
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF n = QPointF(-d.y(), d.x()) * (r / length);
    const QPointF band[4] = {a + n, b + n, b - n, a - n};
    const double top = std::min(a.y(), b.y()) - r;
    const double bottom = std::max(a.y(), b.y()) + r;
    // Rows whose centres lie below the top and up to the bottom.
    const int firstRow = int(std::floor(top - 0.5)) + 1;
    const int lastRow = int(std::floor(bottom - 0.5));
    QVector<QPointF> right;
    QVector<QPointF> left;
    int runLeft = 0;
    int runRight = -1;
    int runTop = 0;
    const auto close = [&](int row) {
        if (runRight < runLeft)
            return;
        right.append(QPointF(runRight + 1, runTop));
        right.append(QPointF(runRight + 1, row));
        left.append(QPointF(runLeft, runTop));
        left.append(QPointF(runLeft, row));
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        double from = std::numeric_limits<double>::infinity();
        double to = -from;
        const auto disc = [&](const QPointF &c) {
            const double h = r * r - (y - c.y()) * (y - c.y());
            if (h < 0)
                return;
            from = std::min(from, c.x() - std::sqrt(h));
            to = std::max(to, c.x() + std::sqrt(h));
        };
        disc(a);
        disc(b);
        for (int i = 0; i < 4; ++i) {
            const QPointF &p = band[i];
            const QPointF &q = band[(i + 1) % 4];
            if ((p.y() - y) * (q.y() - y) > 0 || p.y() == q.y()) {
                if (p.y() == y) {
                    from = std::min(from, p.x());
                    to = std::max(to, p.x());
                }
                continue;
            }
            const double x = p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
            from = std::min(from, x);
            to = std::max(to, x);
        }
        // Columns whose centres lie right of from, up to and on to.
        const int l = from <= to ? int(std::floor(from - 0.5)) + 1 : 0;
        const int rr = from <= to ? int(std::floor(to - 0.5)) : -1;
        if (rr < l) {
            close(row);
            runLeft = 0;
            runRight = -1;
            continue;
        }
        if (l != runLeft || rr != runRight) {
            close(row);
            runLeft = l;
            runRight = rr;
            runTop = row;
        }
    }
    close(lastRow + 1);
    if (right.isEmpty())
        return;
    // Corners only: a point in line with the two before it replaces the
    // last, which keeps the document small.
    QPolygonF outline;
    outline.reserve(right.size() + left.size() + 1);
    const auto add = [&outline](const QPointF &p) {
        const int n = outline.size();
        if (n > 0 && outline.last() == p)
            return;
        if (n >= 2) {
            const QPointF &q = outline.at(n - 2);
            const QPointF &o = outline.at(n - 1);
            if ((q.x() == o.x() && o.x() == p.x()) || (q.y() == o.y() && o.y() == p.y())) {
                outline.last() = p;
                return;
            }
        }
        outline.append(p);
    };
    for (const QPointF &p : qAsConst(right))
        add(p);
    for (int i = left.size() - 1; i >= 0; --i)
        add(left.at(i));
    add(outline.first());
    path.addPolygon(outline);
}
} // namespace

// The screen gives a wide round-capped dash the pixels whose centres lie
// inside its outline: a cap's tip on a pixel's centre (every dash of an odd
// width on whole coordinates) leaves that pixel out, so two dashes whose gap
// is as long as the pen is wide stay a row of pixels apart (line style 9 in
// a pen of 3). A reader covers the whole outline, where those tips touch,
// and moved half a pixel along, as a line of an odd width is, the dashes
// overlap: a tangle of such lines came out solid. Ending each dash where the
// screen's pixels end was not enough: a cap moved in along its line leaves
// paper between the caps of lines side by side where the screen has none,
// and the screen gives a cap no pixel on the band's far edge, which a reader
// shades. So each dash is filled as the very pixels the screen gives it, the
// same as the screen's on whole coordinates and within a pixel or two of a
// dash's outline elsewhere, at the cost of a few more points a dash.
bool fillDashesAsScreenPixels(QPainter &painter, const QPen &pen, const QLineF *lines, int count)
{
    const double width = roundDashWidth(painter, pen);
    if (width == 0)
        return false;
    const QTransform t = screenPixelTransform(painter);
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    if (!invertible)
        return false;
    QPainterPath pixels;
    pixels.setFillRule(Qt::WindingFill);
    for (int i = 0; i < count; ++i) {
        const QPointF a = t.map(lines[i].p1());
        const QPointF b = t.map(lines[i].p2());
        // The screen draws nothing for a dash of no length.
        if (a != b && std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) &&
            std::isfinite(b.y()))
            addScreenPixelsOfLine(pixels, a, b, width);
    }
    if (!pixels.isEmpty())
        painter.fillPath(back.map(pixels), pen.brush());
    return true;
}

void placeLinesOnScreenPixels(const QPainter &painter, const QPen &pen, QLineF *lines, int count)
{
    if (onScreenPixels || count <= 0 || svgMovedWidth(painter, pen) == 0)
        return;
    for (int i = 0; i < count; ++i) {
        QLineF &line = lines[i];
        line.translate(svgPixelGridShift(painter, pen, line.p1(), line.p2() - line.p1()));
    }
}
