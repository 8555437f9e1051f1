#include "docfiles/ImageExport.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/ExportSettingsDialog.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/canvas/editing/PlotExportDrawing.h"
#include "plot/windows/PlotWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPicture>

#include <cmath>

namespace
{

enum { VectorKind = 0, BmpKind = 1, JpegKind = 2, TiffKind = 3, PngKind = 4 };

// Passes writes on to the file and remembers whether any fell short: not
// every writer tells when its device refuses bytes. Seeks go through, as
// the TIFF writer goes back to fill in its offsets.
class CheckedDevice : public QIODevice
{
public:
    explicit CheckedDevice(QIODevice *target) : target(target) { open(QIODevice::WriteOnly); }
    bool seek(qint64 pos) override
    {
        if (!target->seek(pos)) {
            failed = true;
            return false;
        }
        return QIODevice::seek(pos);
    }
    qint64 size() const override { return target->size(); }
    bool failed = false;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (failed || target->write(data, size) != size) {
            failed = true;
            return -1;
        }
        return size;
    }

private:
    QIODevice *target;
};

// The wait cursor for as long as an export runs.
struct BusyCursor {
    BusyCursor()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

bool reportWriteFailure(const QString &path)
{
    if (MPApplication::instance())
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return true;
}

// Settings from scripts and files are not bounded by the dialog: a scale
// that is not a positive percentage draws nothing measurable.
void boundSettings(ImageSettings &settings)
{
    if (settings.scalePercent < 1 || settings.scalePercent > 100000)
        settings.scalePercent = 100;
    for (QSizeF *size : {&settings.axisSize, &settings.frameSize}) {
        if (!std::isfinite(size->width()) || !std::isfinite(size->height()) || size->width() < 0 ||
            size->height() < 0)
            *size = QSizeF(0, 0);
        *size = boundedImageSide(*size);
    }
    // A fixed size without any side follows the plot window.
    const QSizeF &fixed = settings.useFrameSize ? settings.frameSize : settings.axisSize;
    if (fixed.width() <= 0 && fixed.height() <= 0)
        settings.sameAsPlotWindow = true;
}

int jpegQuality(int index)
{
    switch (index) {
    case 1: return 90;
    case 2: return 75;
    case 3: return 50;
    case 4: return 25;
    default: return 100;
    }
}

QByteArray writerFormat(int kind)
{
    switch (kind) {
    case BmpKind: return "bmp";
    case TiffKind: return "tiff";
    default: return "png";
    }
}

// The raster's size is known from the frames before anything is drawn; a
// copy of the page obeys the same limit.
bool refuseOversizedImage(Plot &plot, ImageSettings &settings, const QString &path)
{
    const ExportRaster raster = exportRaster(plot, settings);
    if (raster.fits())
        return false;
    if (MPApplication::instance())
        ShowErrorMessage(QObject::tr("\"%1\" was not exported: %2").arg(QFileInfo(path).fileName(), raster.refusal()));
    return true;
}

bool writeBitmap(Plot &plot, const QString &path, int kind, ImageSettings settings)
{
    // Only TIFF and PNG keep a transparent background.
    if (kind == BmpKind || kind == JpegKind)
        settings.isTransparent = false;
    if (refuseOversizedImage(plot, settings, path))
        return true;
    const QByteArray format = writerFormat(kind);
    if (kind != JpegKind && !QImageWriter::supportedImageFormats().contains(format))
        return reportWriteFailure(path);
    QImage image;
    if (plot.exportPlotImage(settings, image) != 0 || image.isNull())
        return true; // the canvas has said that memory ran out

    // Encoded in memory first: an image writer that meets a failing device
    // part way leaves its own buffers behind, and the file gets only whole
    // pictures.
    QByteArray encoded;
    if (kind == JpegKind) {
        encoded = encodeJpeg(image, jpegQuality(settings.jpegQuality));
        if (encoded.isEmpty())
            return reportWriteFailure(path);
    } else {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (kind == TiffKind && writer.supportsOption(QImageIOHandler::CompressionRatio))
            writer.setCompression(settings.compression != 0 ? 1 : 0);
        if (!writer.write(image))
            return reportWriteFailure(path);
    }
    image = QImage();
    AtomicSave save(path);
    if (!save.open())
        return reportWriteFailure(path);
    const bool written = save.device()->write(encoded) == encoded.size();
    if (!save.commit(written))
        return reportWriteFailure(path);
    return false;
}

// The page is drawn straight onto the vector device: a recorded picture of a
// large plot would hold every segment with its own state.
bool writeVector(Plot &plot, const QString &path, FileTypes::FileTypeId type, ImageSettings &settings)
{
    QRectF clip, bounds, draw;
    plot.getDrawPlotToPictureFrames(settings, clip, bounds, draw);
    const QRect area = Plot::roundPictureBounds(clip);
    const QString title = QFileInfo(path).completeBaseName();
    const auto drawPlot = [&plot, &settings](QPainter &painter) { drawPlotForExport(plot, settings, painter); };
    AtomicSave save(path);
    if (!save.open())
        return reportWriteFailure(path);
    bool drawn = false;
    bool failed = false;
    {
        CheckedDevice device(save.device());
        if (type == FileTypes::Svg)
            drawn = writeDrawingAsSVG(area, settings.scalePercent * 72.0 / 100.0, &device, title,
                                      GetMiscString(MiscStrings::Misc865), drawPlot);
        else
            drawn = writeDrawingAsPDF(area, settings.scalePercent * 72.0 / 100.0, &device, title, drawPlot, true);
        failed = device.failed;
    }
    if (!save.commit(drawn && !failed))
        return reportWriteFailure(path);
    return false;
}

} // namespace

int imageExportKind(FileTypes::FileTypeId type)
{
    switch (type) {
    case FileTypes::Bmp: return BmpKind;
    // The short names most files carry are the same formats.
    case FileTypes::Jpg:
    case FileTypes::Jpeg: return JpegKind;
    case FileTypes::Tif:
    case FileTypes::Tiff: return TiffKind;
    case FileTypes::Png: return PngKind;
    case FileTypes::Svg:
    case FileTypes::Pdf: return VectorKind;
    case FileTypes::Wmf:
    case FileTypes::Emf: return isWinOS() ? VectorKind : -1;
    default: return -1;
    }
}

bool getImageExportSettings(FileTypes::FileTypeId type, ImageSettings &settings)
{
    const int kind = imageExportKind(type);
    if (kind < 0)
        return true;
    ImageExportSettings dialog(settings, kind, nullptr);
    return dialog.run() != QDialog::Accepted;
}

bool saveImageFile(PlotWindow *window, const QString &path, FileTypes::FileTypeId type)
{
    MPApplication *app = MPApplication::instance();
    if (!window || !app)
        return true;
    ImageSettings settings = GetImageSettings(0);
    if (getImageExportSettings(type, settings))
        return true;
    GetImageSettings(0) = settings;
    return saveImageFile(window, path, type, settings);
}

bool saveImageFile(PlotWindow *window, const QString &path, FileTypes::FileTypeId type, ImageSettings &settings)
{
    const int kind = imageExportKind(type);
    if (!window || !window->getPlot() || kind < 0 || path.isEmpty())
        return true;
    if (type == FileTypes::Wmf || type == FileTypes::Emf) {
        // No converter in this build: the file would be empty.
        return reportWriteFailure(path);
    }
    ImageSettings bounded = settings;
    boundSettings(bounded);
    const BusyCursor busy;
    Plot &plot = *window->getPlot();
    if (kind == VectorKind)
        return writeVector(plot, path, type, bounded);
    return writeBitmap(plot, path, kind, bounded);
}

QByteArray writePictureAsEMF(const QPicture &, double)
{
    return QByteArray();
}

QByteArray writePictureAsWMF(const QPicture &, double)
{
    return QByteArray();
}

void installImageExport()
{
    documentWriters().image = [](WindowBase *window, const QString &path, FileTypes::FileTypeId type) {
        return saveImageFile(qobject_cast<PlotWindow *>(window), path, type);
    };
    // The canvas copies the page after this dialog; true there means go on.
    PlotClipboardRecords::setExportSettingsHook([](ImageSettings &settings) {
        ImageExportSettings dialog(settings, VectorKind, nullptr);
        return dialog.run() == QDialog::Accepted;
    });
}
