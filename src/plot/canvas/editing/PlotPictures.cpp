/*
 * Turns a plot page, its selection or one list item into a QPicture or QImage. Page exports share
 * one path: getDrawPlotToPictureFrames turns the settings into a clip and a page rectangle,
 * paintPlotForExport picks the drawing resolution, and drawPlotPageAt lays out the tables and
 * paints. The rounded clip then becomes the picture's bounds or the image's size. Table layout is
 * state held by the plot's own objects, so the page and selection routines lay the tables out
 * again at 72 once they have painted.
 */
#include "shell/MPApplication.h"
#include "core/Geometry.h"
#include "core/ImageSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/canvas/editing/PlotExportDrawing.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/TableStyles.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

enum { PictureMode = 1, ScreenResolution = 72, MaxRasterSide = 32768 };

// Absolute tolerance, meant for requested sizes, where a side of zero asks for that side to be
// derived from the other.
bool nearZero(double v)
{
    return std::fabs(v) < 1e-12;
}

// The tolerance is relative to the larger value, and the test is <= so that two zeros count as the
// same. Zero and a tiny nonzero value do not.
bool sameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

QRectF grown(const QRectF &r, double by)
{
    return r.adjusted(-by, -by, by, by);
}

// Scales the position along with the size, so the rectangle moves away from the origin: (10, 20,
// 100, 50) by 2 gives (20, 40, 200, 100).
QRectF scaledBy(const QRectF &r, double f)
{
    return QRectF(r.x() * f, r.y() * f, r.width() * f, r.height() * f);
}

// Pen black of width 1, no antialiasing, transparent background.
void preparePicturePainter(QPainter &painter)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
}

// Bounds of nothing are infinite and a far item's are huge: both are held
// to a range where the rectangle's own arithmetic cannot overflow, and the
// picture's size check then refuses them.
int roundUp(double v)
{
    // With both edges held to 2^29 in size, their difference is at most 2^30, which still fits an
    // int.
    constexpr double Limit = 1 << 29;
    // clamp passes NaN through, and converting NaN to int is undefined.
    if (std::isnan(v))
        return 0;
    // Halves go up for negative values too: -2.5 becomes -2, where std::round would give -3.
    return int(std::floor(std::clamp(v, -Limit, Limit) + 0.5));
}

} // namespace

// Rounds the edges rather than the size, so rectangles that share an edge still share it
// afterwards. The 1 is taken off because QRect stores its last pixel: x 0.4 and width 10.3 give
// left 0 and right 11 - 1 = 10, a width of 11. A zero width gives right = left - 1, which QRect
// reports as width 0.
QRect Plot::roundPictureBounds(const QRectF &r)
{
    const int left = roundUp(r.x());
    const int top = roundUp(r.y());
    const int right = roundUp(r.x() + r.width()) - 1;
    const int bottom = roundUp(r.y() + r.height()) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Each side is one pixel more than the bounds, as in the image exportPlotImage allocates. The area
// test uses the bounds before that pixel is added, since an empty picture would otherwise count as
// 1 x 1. The products are doubles, so a huge page cannot overflow them. bytes reads width and
// height, so they must be declared ahead of it in the class.
ExportRaster::ExportRaster(const QRect &pictureBounds)
    : width(double(pictureBounds.width()) + 1), height(double(pictureBounds.height()) + 1),
      bytes(width * height * 4), hasArea(pictureBounds.width() > 0 && pictureBounds.height() > 0)
{
}

bool ExportRaster::fits() const
{
    return hasArea && bytes <= double(MaxExportImageBytes) && width <= MaxRasterSide && height <= MaxRasterSide;
}

// Meant to be called when fits() is false. The tests run in the order area, bytes, sides, and the
// last message is reached by elimination, so it would also be returned for a raster that fits.
QString ExportRaster::refusal() const
{
    if (!hasArea)
        return QCoreApplication::translate("ExportRaster", "the picture has no area.");
    if (bytes > double(MaxExportImageBytes))
        return QCoreApplication::translate("ExportRaster",
                                           "an image of %1 x %2 pixels needs %3 MB, more than the %4 MB an "
                                           "exported image may take. Choose a smaller size or resolution.")
            .arg(width, 0, 'f', 0)
            .arg(height, 0, 'f', 0)
            .arg(std::ceil(bytes / (1 << 20)), 0, 'f', 0)
            .arg(MaxExportImageBytes >> 20);
    return QCoreApplication::translate("ExportRaster",
                                       "an image of %1 x %2 pixels is wider or taller than the %3 pixels an "
                                       "image may have. Choose a smaller size or resolution.")
        .arg(width, 0, 'f', 0)
        .arg(height, 0, 'f', 0)
        .arg(int(MaxRasterSide));
}

// Gives the size an export would have without painting it, from the same frames the export uses,
// so a size can be refused early.
ExportRaster exportRaster(Plot &plot, ImageSettings &settings)
{
    QRectF clip, bounds, draw;
    plot.getDrawPlotToPictureFrames(settings, clip, bounds, draw);
    return ExportRaster(Plot::roundPictureBounds(clip));
}

// Puts a rectangle into the drawing that leaves no visible ink; save and restore keep the caller's
// pen and brush.
void Plot::drawTransparentBox(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    painter->save();
    painter->setPen(QPen(Qt::transparent, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    painter->restore();
}

// Recomputes each table's layout for a resolution and stores it in the table object, so the result
// lasts until the next call. Whoever lays out for an export must call this again with 72
// afterwards. The first argument is not used, and entry 0 is skipped.
void Plot::layoutAllTables(int, double resolution)
{
    const TableLabelOptions options(m_plotSettings.labelOptions);
    for (int entry = 1; entry < m_orderList.size(); ++entry) {
        const PListObject &item = m_orderList.at(entry);
        // The type test is what makes the static_cast below valid.
        if (item.isEmpty() || item.kind != PListObject::ObjectKind || getOrderListObjectType(entry) != TableObjectType)
            continue;
        if (auto *table = static_cast<TableObject *>(m_objects[item.index].getObject()))
            table->calcTableFrame(options, resolution, resolution / ScreenResolution);
    }
}

// Works out three rectangles: clip is the part of the page to keep, draw is where the whole page
// lands, and bounds is clip before the percentage is applied. With white space minimised, draw can
// reach well outside clip.
void Plot::getDrawPlotToPictureFrames(ImageSettings &settings, QRectF &clip, QRectF &bounds, QRectF &draw)
{
    // 100 percent gives 72 and 200 percent gives 144.
    const double r = settings.scalePercent / 100.0 * ScreenResolution;
    const QRectF port = m_plotSettings.dimensions.portRect;
    QRectF s = port;
    if (settings.minimizeWhiteSpace) {
        QRectF contents;
        // Group 1's frame stands for the page contents; the margin of 4 on each side is added
        // next.
        recalcGroupFrame(1, contents, 7);
        s = grown(contents, 4);
    }
    QRectF d = port;
    if (!settings.sameAsPlotWindow) {
        QSizeF size = settings.useFrameSize ? settings.frameSize : settings.axisSize;
        const QRectF &aspectOf = settings.useFrameSize ? (settings.minimizeWhiteSpace ? s : port)
                                                       : m_plotSettings.dimensions.plotRect;
        // A page without width falls back to a square aspect instead of dividing by zero.
        const double a = aspectOf.width() > 0 ? aspectOf.height() / aspectOf.width() : 1;
        // A side of zero follows from the other and the aspect: with a = 0.75, 400 x 0 becomes 400
        // x 300, and 0 x 300 becomes 400 x 300. When both are zero the size stays empty and is
        // refused later.
        if (nearZero(size.height()))
            size.setHeight(a * size.width());
        else if (nearZero(size.width()) && a > 0)
            size.setWidth(size.height() / a);
        const QRectF requested(0, 0, std::round(size.width()), std::round(size.height()));
        d = requested;
        if (!settings.useFrameSize) {
            // The page scales so that its axis frame has the requested size.
            const QRectF hiPort = m_plotSettings.dimensions.getHiResPort();
            // For a page of 600 x 400 whose axis frame is 400 x 300, a requested 200 x 150 halves
            // everything and the page becomes 300 x 200.
            d = MapRect(hiPort, m_plotSettings.getHiResAxis(), requested);
            d.moveTopLeft(QPointF(0, 0));
        }
        if (settings.minimizeWhiteSpace) {
            // Carries the contents frame along with the scaled page. If the frame size was
            // requested, the page is then enlarged until the contents fill it: contents (100, 100,
            // 300, 200) on a 600 x 400 page, with 600 x 400 requested, put the page at (-200,
            // -200, 1200, 800). The page must be mapped before s is overwritten.
            s = MapRect(s, port, d);
            if (settings.useFrameSize) {
                d = MapRect(d, s, requested);
                s = requested;
            }
        } else {
            s = d;
        }
    }
    bounds = s;
    if (!sameValue(r, ScreenResolution)) {
        s = scaledBy(s, r / ScreenResolution);
        d = scaledBy(d, r / ScreenResolution);
    }
    clip = s;
    draw = d;
}

// The tables are laid out first because the items are then drawn at this same resolution. In a
// layout window the page box goes down before the items, so they lie on top of it.
void drawPlotPageAt(Plot &plot, QPainter &painter, const QRectF &target, double resolution, int mode)
{
    plot.layoutAllTables(1, resolution);
    if (plot.getWindowLink() && plot.getWindowLink()->isLayoutWindow())
        plot.drawLayoutBox(&painter, plot.getPlotSettings().dimensions.portRect, target, resolution, mode);
    plot.drawOrderList(&painter, target, resolution, resolution / ScreenResolution, 1, false, mode);
}

namespace
{

// Draws the page of an export onto painter, clipped to clip, and answers
// the resolution drawn at. The tables are left laid out at that resolution.
double paintPlotForExport(Plot &plot, ImageSettings &settings, QPainter &painter, QRectF &clip)
{
    double r = settings.scalePercent / 100.0 * ScreenResolution;
    QRectF bounds, draw;
    plot.getDrawPlotToPictureFrames(settings, clip, bounds, draw);
    if (!settings.sameAsPlotWindow) {
        // Scaled by the same percentage as draw, so that a difference below comes from the
        // requested size alone.
        const QRectF port = scaledBy(plot.getPlotSettings().dimensions.portRect, r / ScreenResolution);
        if (port.width() > 0 && port.height() > 0 &&
            (!sameValue(port.width(), draw.width()) || !sameValue(port.height(), draw.height()))) {
            // Text and lines grow with the requested size.
            const double h = draw.width() / port.width() * 100;
            const double v = draw.height() / port.height() * 100;
            // The mean of both stretch percentages scales the resolution, rounded to hundredths.
            // From 72, a page stretched to 150 percent across and 100 down gives 72 * 125 / 100 =
            // 90. The target rectangle itself is unchanged.
            r = std::round(r * (h + v) / 2) / 100;
        }
    }
    preparePicturePainter(painter);
    painter.setClipRect(clip);
    drawPlotPageAt(plot, painter, draw, r, PictureMode);
    return r;
}

} // namespace

// Records the page as a picture whose bounds are the rounded clip, not the extent of what was
// drawn. The second argument is not used.
QPicture Plot::drawPlotToPicture(ImageSettings &settings, int)
{
    QPicture picture;
    QPainter painter(&picture);
    QRectF clip;
    paintPlotForExport(*this, settings, painter, clip);
    painter.end();
    picture.setBoundingRect(roundPictureBounds(clip));
    layoutAllTables(1, ScreenResolution);
    return picture;
}

// Draws the page on a painter the caller owns. Save and restore keep the export's clip, pen and
// hints from leaking out, and the returned rectangle equals the bounds drawPlotToPicture would
// set.
QRect drawPlotForExport(Plot &plot, ImageSettings &settings, QPainter &painter)
{
    painter.save();
    QRectF clip;
    paintPlotForExport(plot, settings, painter, clip);
    painter.restore();
    plot.layoutAllTables(1, ScreenResolution);
    return Plot::roundPictureBounds(clip);
}

// Draws the selected items at their places on the full page target; only the bounding rectangle
// depends on fitToSelection.
QPicture Plot::drawSelectionToPicture(double resolution, bool fitToSelection)
{
    const int plotGroup = findPlotGroupIndex();
    const bool insidePlotGroup = plotGroup > 0 && countSelectedObjects(plotGroup, 1) > 0;
    QRectF e;
    getSelectionFrame(1, e, 7);
    // When something inside the plot group is selected, the frame grows to cover that group's
    // whole member list. A group without members adds nothing.
    if (insidePlotGroup) {
        const GroupObject *g = getGroupObject(plotGroup);
        if (g && g->firstMember > 0)
            e = e.isNull() ? getListFrame(g->firstMember, 7) : e.united(getListFrame(g->firstMember, 7));
    }
    e = grown(e, 4);
    layoutAllTables(1, resolution);
    const double f = resolution / ScreenResolution;
    const QRectF port = m_plotSettings.dimensions.portRect;
    const QRectF target = sameValue(resolution, ScreenResolution) ? port : scaledBy(port, f);
    QPicture picture;
    QPainter painter(&picture);
    preparePicturePainter(painter);
    QRectF bounds = target;
    // e is in page coordinates, so it is mapped the way the page maps to target. Otherwise the
    // bounds stay the full page and an invisible box is drawn over it.
    if (fitToSelection)
        bounds = MapRect(e, port, target);
    else
        drawTransparentBox(&painter, target);
    drawSelectedItems(&painter, target, insidePlotGroup, resolution, f, 1, PictureMode);
    painter.end();
    picture.setBoundingRect(roundPictureBounds(bounds));
    layoutAllTables(1, ScreenResolution);
    return picture;
}

// An index that is not valid gives a null picture, returned before any painter is opened. The
// bounds are the item's frame scaled to the resolution, plus 1 on each side.
QPicture Plot::drawItemAsPicture(int index, double resolution)
{
    const double f = resolution / ScreenResolution;
    const QRectF port = m_plotSettings.dimensions.portRect;
    const QRectF target = sameValue(resolution, ScreenResolution) ? port : scaledBy(port, f);
    QPicture picture;
    if (!isValidOrderListIndex(index))
        return picture;
    QPainter painter(&picture);
    preparePicturePainter(painter);
    const QRectF bounds = grown(MapRect(calcListItemFrame(index, 7, false), port, target), 1);
    drawListItem(&painter, target, resolution, f, index, false, PictureMode);
    painter.end();
    picture.setBoundingRect(roundPictureBounds(bounds));
    return picture;
}

// Returns 0 with the image filled in, or 4 with a null image after showing the memory message. A
// raster over the limits and a failed allocation end the same way.
int Plot::exportPlotImage(ImageSettings &settings, QImage &image)
{
    enum { NotEnoughMemory = 4 };
    image = QImage();
    QRectF clip, bounds, draw;
    getDrawPlotToPictureFrames(settings, clip, bounds, draw);
    const QRect pixels = roundPictureBounds(clip);
    // A picture whose image cannot be allocated is refused before anything
    // is recorded: the raster of a huge page would not fit in memory.
    const double area = double(pixels.width() + 1) * double(pixels.height() + 1) * 4;
    // The sides are compared with < because a pixel is added to each. The area can fail alone:
    // 24000 x 24000 passes both side tests, but 24001 * 24001 * 4 is about 2.3 billion bytes, over
    // the int maximum.
    const bool fits = pixels.width() > 0 && pixels.height() > 0 && pixels.width() < MaxRasterSide &&
                      pixels.height() < MaxRasterSide && area < double(std::numeric_limits<int>::max());
    if (fits) {
        QImage out(pixels.width() + 1, pixels.height() + 1, QImage::Format_ARGB32_Premultiplied);
        if (!out.isNull()) {
            // Drawn straight onto the image: the same drawing as the
            // picture's, without recording it first.
            out.fill(settings.isTransparent ? Qt::transparent : Qt::white);
            const double dpi = settings.scalePercent / 100.0 * ScreenResolution;
            // An inch is 0.0254 metres, so 72 dpi is stored as 2835 dots per metre.
            const int dotsPerMeter = qRound(dpi / 0.0254);
            out.setDotsPerMeterX(dotsPerMeter);
            out.setDotsPerMeterY(dotsPerMeter);
            QPainter painter(&out);
            // Moves the picture's top left corner to pixel (0, 0). The clip set while painting is
            // in these shifted coordinates, so the shift has to come first.
            painter.translate(-pixels.topLeft());
            QRectF drawnClip;
            paintPlotForExport(*this, settings, painter, drawnClip);
            // The painter must let go of the image before the image is converted and replaced.
            painter.end();
            layoutAllTables(1, ScreenResolution);
            if (!settings.imageHasColor)
                out = out.convertToFormat(QImage::Format_Grayscale8);
            image = out;
            return 0;
        }
    }
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(ErrorStrings::Err4);
    return NotEnoughMemory;
}
