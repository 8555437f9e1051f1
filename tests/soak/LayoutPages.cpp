#include "LayoutPages.h"

#include "core/ImageSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "shell/WindowLookup.h"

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

} // namespace Soak
