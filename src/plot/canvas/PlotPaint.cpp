// What a plot looks like on screen and on paper: the desk, the page with its
// shadow and grow box, the order list and the paper boundary, and the same
// order list at printer resolution.
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowBase.h"
#include "core/ColorIndexes.h"
#include "plot/canvas/LayoutPageHook.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/canvas/editing/PlotExportDrawing.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/picture/PlotSymbols.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace
{

// The live move of an item (the mouse's action states).
enum { LiveMoveState = 50 };

// Halves upward, as the page arithmetic rounds.
double roundHalfUp(double v)
{
    // Halves go towards positive infinity on both sides of zero: 2.5 gives 3 and -2.5 gives -2,
    // where std::round would give -3.
    return std::floor(v + 0.5);
}

} // namespace

// The backdrop path is tried first and the full page is painted only when it declines. The paper
// boundary goes on top in both cases, so it is not part of the cached image.
void Plot::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    const QRectF port = getScreenPort();
    QPainter painter(this);
    if (!paintDragBackdrop(painter, event->rect()))
        paintPage(painter, port);
    MPApplication *app = MPApplication::instance();
    if (!app || !app->getShowPlotPaperBoundary())
        return;
    // The plot's page set-up; the other one is for text.
    const QRect paperPoints = GetPageSetup(1).getRect();
    const QRectF paper = MapRectLowToScreen(QRectF(0, 0, paperPoints.width(), paperPoints.height()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    // A boundary line appears only in a direction where the page is larger than the paper, so a
    // page that fits on one sheet shows none.
    if (port.height() > paper.height())
        painter.drawLine(QPointF(paper.left(), paper.bottom()), QPointF(port.right(), paper.bottom()));
    if (port.width() > paper.width())
        painter.drawLine(QPointF(paper.right(), paper.top()), QPointF(paper.right(), port.bottom()));
}

// Serves both the widget and the drag backdrop image, so it must set up the painter state it needs
// and not rely on what the caller left.
void Plot::paintPage(QPainter &painter, const QRectF &port)
{
    const bool layout = m_windowLink && m_windowLink->isLayoutWindow();
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(rect());
    painter.save();

    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(QBrush(deskColor()));
    // The desk colour covers the whole widget first; the white page, when wanted, is erased over
    // it, so the two steps cannot be swapped.
    painter.eraseRect(rect());
    if (m_plotSettings.isPlotBackgroundTransparent() || layout) {
        painter.setBackground(QBrush(Qt::white));
        painter.eraseRect(port);
        if (layout)
            drawLayoutBox(&painter, m_plotSettings.dimensions.portRect, port, m_resolution, 0);
    }

    const QRectF bottom = getPortBottomFrame(port);
    const QRectF right = getPortRectRightFrame(port).normalized();
    const QPolygonF shadow = QPolygonF(bottom).united(QPolygonF(right));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(shadow);

    if (!layout) {
        const QPointF c = port.bottomRight();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        // The two outlines overlap: from the page's lower right corner, one spans 0 to 3 and the
        // other 1 to 5 in both directions.
        painter.drawRect(QRectF(c, c + QPointF(3, 3)));
        painter.drawRect(QRectF(c + QPointF(1, 1), c + QPointF(5, 5)));
    }
    // Brings back the black pen and antialiasing for the order list. The clip was set before the
    // save, so it stays in force.
    painter.restore();

    drawOrderList(&painter, port, m_resolution, m_resolution / 72.0, 1, true, 0);
}

// Guards the drag shortcut: painting an entry over a picture of all the others matches a normal
// paint only if nothing is drawn after it.
bool Plot::isDrawnLast(int entry) const
{
    // The last member of the page's root group, with nothing after the root:
    // an item inside a group could change what its group draws before it
    // (a legend's box follows its entries).
    const int first = getGroupIndex(1);
    if (entry <= 1 || first <= 1 || !isValidOrderListIndex(entry))
        return false;
    return findOrderListEnd(first) == entry && m_orderList.at(1).isVisible() && m_orderList.at(1).next <= 0 &&
           m_orderList.at(1).getSelectionLevel() == 0;
}

// During a live move, keeps an image of the page without the moving item and draws only that item
// anew on each paint. Returns false when the shortcut does not apply or the image cannot be
// allocated, and the caller then has to paint the full page.
bool Plot::paintDragBackdrop(QPainter &painter, const QRect &exposed)
{
    DragBackdrop &b = m_dragBackdrop;
    const int item = m_clickedItem;
    if (m_actionState != LiveMoveState || !isValidOrderListIndex(item) || !m_orderList.at(item).isVisible() ||
        !isDrawnLast(item)) {
        // Frees the image as soon as the conditions fail, so the next move starts with a new one.
        b = DragBackdrop();
        return false;
    }
    const qreal ratio = devicePixelRatioF();
    // Each value stored with the image is compared here. Something new that alters the look of the
    // page during a move needs a place in this test and in the assignments below, or a stale image
    // is shown.
    if (b.image.isNull() || b.item != item || b.size != size() || b.pixelRatio != ratio ||
        b.resolution != m_resolution || b.origin != m_origin ||
        b.pictureEdits != m_plotPic.modificationCount() + m_markerEdits ||
        b.markers != m_markerPts.size() || b.entries != m_orderList.size()) {
        b = DragBackdrop();
        // The image is sized in device pixels: a 400 by 300 widget at ratio 2 needs 800 by 600.
        // Setting the ratio on the image then lets the page be painted in widget coordinates.
        b.image = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        if (b.image.isNull())
            return false;
        b.image.setDevicePixelRatio(ratio);
        b.item = item;
        b.size = size();
        b.pixelRatio = ratio;
        b.resolution = m_resolution;
        b.origin = m_origin;
        b.pictureEdits = m_plotPic.modificationCount() + m_markerEdits;
        b.markers = m_markerPts.size();
        b.entries = m_orderList.size();
        QPainter backdrop(&b.image);
        // What a painter on the widget starts with.
        backdrop.setFont(font());
        backdrop.setPen(palette().color(foregroundRole()));
        backdrop.setBackground(palette().brush(backgroundRole()));
        // The skip is in force only while the backdrop is painted. It has to be back at -1 before
        // the item itself is drawn below.
        m_skippedEntry = item;
        paintPage(backdrop, getScreenPort());
        m_skippedEntry = -1;
    }
    // The source rectangle is in image pixels: at ratio 2, an exposed area at (10, 20) of 100 by
    // 50 is read from (20, 40) at 200 by 100.
    painter.drawImage(QRectF(exposed), b.image,
                      QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
    // Pen, antialiasing and clip repeat what the page painting has in place for the order list, so
    // the moving item looks the same either way.
    painter.setPen(QPen(Qt::black, 1));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(rect());
    drawListItem(&painter, getScreenPort(), m_resolution, m_resolution / 72.0, item, true, 0);
    return true;
}

// Goes through the direct members of the group in chain order and does not descend into nested
// groups itself. A link of zero or below ends the walk, and a hidden item is left out even when
// selected.
void Plot::drawSelectedItems(QPainter *painter, const QRectF &frame, bool withPlotGroup, double resolution,
                             double scale, int group, int mode)
{
    const GroupObject *g = getGroupObject(group);
    if (!painter || !g)
        return;
    const int plotGroup = findNthObjectOfType(group, GroupObjectType, GroupObject::PlotGroup, 1);
    // A damaged link cannot make the walk longer than the list.
    int entry = g->firstMember;
    for (int steps = m_orderList.size(); entry > 0 && entry < m_orderList.size() && steps > 0; --steps) {
        const PListObject &item = m_orderList.at(entry);
        if (item.isVisible() && (item.isSelected() || (withPlotGroup && entry == plotGroup)))
            drawListItem(painter, frame, resolution, scale, entry, false, mode);
        entry = item.next;
    }
}

QColor Plot::getBackColor() const
{
    return getColor(m_colorTable, m_plotSettings.getBackgroundColor(), MP::WhiteColor);
}

bool Plot::printPlot(QPrinter *printer)
{
    if (!printer)
        return false;
    const double dpi = printer->resolution();
    // Printer dots per point: at 600 dpi this is 8.33, so a page 468 points wide becomes 3900
    // dots.
    const double f = dpi / 72.0;
    const QRectF &port = m_plotSettings.dimensions.portRect;
    const QRectF printRect(0, 0, port.width() * f, port.height() * f);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    painter.setPen(QPen(QBrush(Qt::black), f, Qt::SolidLine));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Without the full page the painter already starts at the paint rectangle.
    const QRectF paint = printer->pageLayout().paintRectPixels(int(dpi));
    if (printer->fullPage())
        painter.translate(paint.topLeft());
    // Centres the page, less 5 points, but never starts it further out than those 5 points. At 600
    // dpi, 3900 dots in a paint width of 4800 give 450 - 41.67, rounded to 408. A page wider than
    // the paint area starts at -42 and runs over on the right.
    const double x = std::max(roundHalfUp(-5 * f), roundHalfUp((paint.width() - printRect.width()) / 2 - 5 * f));
    const double y = std::max(roundHalfUp(-5 * f), roundHalfUp((paint.height() - printRect.height()) / 2 - 5 * f));
    painter.translate(x, y);
    drawPlotPageAt(*this, painter, printRect, dpi, 2);
    // The result is kept and not returned at once, because the tables must be laid out for the
    // screen again even after a failed print.
    const bool ended = painter.end();
    // Back to the screen's layout of the tables.
    recalcAllTables(1, m_resolution);
    return ended && printer->printerState() != QPrinter::Error && printer->printerState() != QPrinter::Aborted;
}

// A layout window is only marked as changed. For other windows with a link, the linked layout page
// is checked as well, and this happens even when the changed flag is false.
void Plot::markPlotChanged(bool changed)
{
    auto *window = qobject_cast<WindowBase *>(m_plotWindow);
    if (!window)
        return;
    window->setWindowChanged(changed);
    if (!m_windowLink || m_windowLink->isLayoutWindow())
        return;
    if (MPApplication::instance())
        CheckLayoutPageForUpdate(m_windowLink->getLinkedWindowId());
}

namespace
{

// A picture of an older file, into the plot rectangle's part of the target
// when it was kept for the plot rectangle.
void drawOldPicture(const Plot &plot, const QByteArray &bytes, QPainter *painter, const QRectF &target,
                    double pictScale)
{
    if (bytes.isEmpty())
        return;
    const QRectF into = plot.isOldPictureInPlotRect()
                            ? plot.MapRectHiToLocal(plot.getPlotSettings().dimensions.getHiResPlot(), target)
                            : target;
    Carbon_MacPicture picture(bytes);
    picture.drawPicture(painter, into, pictScale);
}

} // namespace

// One flag covers both pictures, so they are either both placed in the plot rectangle or both
// stretched over the full target.
void Plot::setOldPictures(const QByteArray &plotPicture, const QByteArray &fPicture, bool inPlotRect)
{
    m_oldPlotPicture = plotPicture;
    m_oldFPicture = fPicture;
    m_oldPictureInPlotRect = inPlotRect;
}

void Plot::drawOldMPPlotPicture(QPainter *painter, const QRectF &target, double, double pictScale)
{
    drawOldPicture(*this, m_oldPlotPicture, painter, target, pictScale);
}

void Plot::drawOldMPFPicture(QPainter *painter, const QRectF &target, double, double pictScale)
{
    drawOldPicture(*this, m_oldFPicture, painter, target, pictScale);
}
