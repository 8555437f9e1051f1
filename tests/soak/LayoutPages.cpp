#include "LayoutPages.h"

#include "core/ImageSettings.h"
#include "docfiles/PlotFile.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "support/VectorPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>

namespace Soak
{

QImage drawnPicture(PlotWindow *window)
{
    ImageSettings settings;
    QImage image;
    return window->getPlot() && window->getPlot()->exportPlotImage(settings, image) == 0 ? image : QImage();
}

QString pictureDifference(const QImage &written, const QImage &drawn, const QVector<QRect> &leftOut)
{
    if (written.size() != drawn.size())
        return QStringLiteral("%1 by %2 pixels in place of %3 by %4")
            .arg(written.width()).arg(written.height()).arg(drawn.width()).arg(drawn.height());
    const QImage a = written.convertToFormat(QImage::Format_ARGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (ra[x] != rb[x] && (qAlpha(ra[x]) != 0 || qAlpha(rb[x]) != 0) &&
                std::none_of(leftOut.cbegin(), leftOut.cend(), [&](const QRect &r) { return r.contains(x, y); }))
                return QStringLiteral("pixel %1,%2 is %3 in place of %4")
                    .arg(x).arg(y).arg(ra[x], 8, 16, QLatin1Char('0')).arg(rb[x], 8, 16, QLatin1Char('0'));
    }
    return QString();
}

namespace
{

// The pixels of drawnPicture(page) where the box draws, its frame's line
// and a few pixels of smoothing round it included.
QRect boxPixels(Plot *page, const LayoutObject *box)
{
    const QRectF port = page->getPlotSettings().dimensions.portRect;
    const QRectF drawn = page->MapRectRefToLocal(page->MapRectLowToRef(box->getBoundingRect(page, 3)), port);
    return drawn.toAlignedRect().adjusted(-2, -2, 2, 2).translated(-Plot::roundPictureBounds(port).topLeft());
}

} // namespace

QString layoutPageDifference(LayoutWindow *window, LayoutWindow *readBack, QImage *windowPicture,
                             QImage *readPicture)
{
    const QImage windowPage = drawnPicture(window);
    const QImage readPage = drawnPicture(readBack);
    if (windowPicture)
        *windowPicture = windowPage;
    if (readPicture)
        *readPicture = readPage;
    // A box read from a file whose position named no open plot shows the
    // placeholder and keeps that position, which its file names again: the
    // position is the file form, by which a layout saved without its plots
    // finds them when it is opened with them. A plot made since may hold
    // that position now, and the page read back then shows it in that box.
    // The program is right to keep the position; only such a box (the
    // window's follows no plot, the read one the live plot its position
    // names) is left out of the comparison, in both pictures, as far as it
    // reaches in either; the rest of the page must draw the same pixels.
    QVector<QRect> leftOut;
    Plot *own = window->getPlot();
    Plot *read = readBack->getPlot();
    if (own->countLayoutObjects() == read->countLayoutObjects()) {
        for (int n = 1; n <= own->countLayoutObjects(); ++n) {
            const LayoutObject *placeholder = own->getNthLayoutObject(n);
            const LayoutObject *shown = read->getNthLayoutObject(n);
            if (!placeholder || !shown)
                continue;
            QString name;
            const int position = placeholder->getStoredPlotIndex();
            if (position < 0 || placeholder->getShownPlot(own, name) || !shown->getShownPlot(read, name) ||
                shown->getPlotWindowId() != GetPlotWindowIdAtEndPosition(position))
                continue;
            leftOut << boxPixels(own, placeholder) << boxPixels(read, shown);
        }
    }
    return pictureDifference(readPage, windowPage, leftOut);
}

namespace
{

// While it lives, the application's font leaves the glyphs unhinted, and so
// do the labels' fonts, which take their hinting from it.
class UnhintedText
{
public:
    UnhintedText() : before(QGuiApplication::font())
    {
        QFont font = before;
        font.setHintingPreference(QFont::PreferNoHinting);
        QGuiApplication::setFont(font);
    }
    ~UnhintedText() { QGuiApplication::setFont(before); }
    UnhintedText(const UnhintedText &) = delete;
    UnhintedText &operator=(const UnhintedText &) = delete;

private:
    const QFont before;
};

// The plot of the window drawn with the settings, its text unhinted: the
// plot's file read into a window of its own, closed again, so that nothing
// measured without hinting stays in the window's own objects.
QImage drawnUnhinted(PlotWindow *window, ImageSettings settings)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        if (doSaveAsPlotVersion(stream, window, PlotFile::CurrentVersion, false) != 0)
            return QImage();
    }
    const UnhintedText unhinted;
    PlotWindow *copy = MPApplication::instance()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1,
                                                                   false, false);
    if (!copy)
        return QImage();
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    bool report = false;
    int version = 0;
    QImage image;
    if (readPlotFile(file, copy, report, version) != 0 || copy->getPlot()->exportPlotImage(settings, image) != 0)
        image = QImage();
    copy->doClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return image;
}

} // namespace

QString vectorExportDifference(PlotWindow *window, const QString &path, bool pdf, const ImageSettings &settings,
                               QImage *read, QImage *drawn)
{
    // The vector formats offer neither the colour nor the transparency
    // choice: they are drawn in colour on white.
    ImageSettings onWhite = settings;
    onWhite.isTransparent = false;
    onWhite.imageHasColor = true;
    QImage own;
    if (window->getPlot()->exportPlotImage(onWhite, own) != 0)
        return QString();
    const QImage page = pdf ? VectorPictures::pdfPage(path, onWhite.scalePercent * 72.0 / 100)
                            : VectorPictures::svgPicture(path, own.size());
    if (read)
        *read = page;
    if (drawn)
        *drawn = own;
    const VectorPictures::Tolerance tolerance = VectorPictures::Tolerance::atPercent(onWhite.scalePercent);
    const QString difference = VectorPictures::difference(page, own, tolerance);
    if (difference.isEmpty() || qobject_cast<LayoutWindow *>(window))
        return difference;
    // The window hints its glyphs, which at a few pixels makes letters a
    // row taller than their outlines; the readers draw the outlines. Where
    // an opaque label's box hides the label before it, as crowded tick
    // labels of a squeezed axis do, the window keeps that row of each
    // hidden label and the reader nothing: the export holds when it is the
    // plot drawn with the readers' unhinted letters. Anything else amiss
    // differs from that drawing as well.
    const QImage unhinted = drawnUnhinted(window, onWhite);
    if (!unhinted.isNull() && unhinted.size() == own.size() &&
        VectorPictures::difference(page, unhinted, tolerance).isEmpty())
        return QString();
    return difference;
}

} // namespace Soak
