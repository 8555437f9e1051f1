/*
 * Draws another plot window inside a page and keeps its place there as a size record in hundredths
 * of an inch. getPLObjFrame turns that record and the shown plot's current dimensions into an axis
 * and a frame rectangle in points, and recalcBox stores the frame as box in reference coordinates.
 * Hit tests, selection marks and drawing start from those rectangles, while move and resize write
 * back into the record. The plot is found through a window id; its position among the plots serves
 * for streams and for the placeholder of a closed window.
 */
#include "plot/objects/LayoutObject.h"

#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "core/PictureWriters.h"
#include "core/StreamHelpers.h"
#include "plot/objects/FramedObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QPainter>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace
{

enum { PiePlotType = 6, PolarPlotType = 8 };

// The negated comparison makes NaN negligible too, so a size that is not a number is treated like
// a zero one.
bool negligible(double v)
{
    return !(std::fabs(v) > 1e-12);
}

// A point is 1/72 inch, so 150 hundredths become 108 points; toHundredths is the inverse.
QPointF hundredthsToPoints(const QPointF &p)
{
    return QPointF(p.x() * 72 / 100, p.y() * 72 / 100);
}

double toHundredths(double points)
{
    return points * 100 / 72;
}

// Rounds the corners and takes the size from their difference, so the right and bottom edges land
// on rounded coordinates, which rounding x and width separately would not ensure.
QRectF roundedRect(const QRectF &r)
{
    const double left = roundedCoordinate(r.left());
    const double top = roundedCoordinate(r.top());
    const double right = roundedCoordinate(r.x() + r.width());
    const double bottom = roundedCoordinate(r.y() + r.height());
    return QRectF(left, top, right - left, bottom - top);
}

bool hasArea(const QRectF &r)
{
    return r.width() > 0 && r.height() > 0;
}

// The box a placed plot is cut to, on whole device pixels. The raster
// engine clips to every pixel a box touches, an SVG reader to the box
// itself: a frame edge between two pixels showed a column more of the plot
// in the window than in the SVG export, and a frame less than a pixel high
// a whole row of it. Rounded to the device's pixels, the box cuts both
// alike; an empty result is a box that holds no pixel. On a PDF page kept
// in units other than the export's pixels, those pixels are what the
// reader draws and the window's drawing cuts at.
QRectF clipOnDevicePixels(const QPainter &painter, const QRectF &r)
{
    const QTransform t = screenPixelTransform(painter);
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    // A mapping without an inverse gives an empty box, and draw then leaves the plot out.
    if (!invertible)
        return QRectF();
    // Under rotation or shear the edges do not run along pixel rows, so the box stays unrounded.
    if (t.type() > QTransform::TxScale)
        return r;
    const QRectF d = t.mapRect(r);
    const double left = std::round(d.left());
    const double top = std::round(d.top());
    const double right = std::round(d.right());
    const double bottom = std::round(d.bottom());
    // Edges at 10.2 and 10.4 both round to 10: the box covers no pixel centre and comes back
    // empty.
    if (!(right > left && bottom > top))
        return QRectF();
    return back.mapRect(QRectF(left, top, right - left, bottom - top));
}

// The pages whose layout objects are drawing their plots at the moment: a
// plot met again further down the chain would be drawn without end.
thread_local QVector<const PlotHost *> pagesBeingDrawn;

// Lists a page for as long as its plot is being drawn. Guards nest like the calls do, so the last
// entry is the guard's own when it goes, also when an exception unwinds the drawing.
class PageGuard
{
public:
    explicit PageGuard(const PlotHost *page) { pagesBeingDrawn.append(page); }
    ~PageGuard() { pagesBeingDrawn.removeLast(); }
    PageGuard(const PageGuard &) = delete;
    PageGuard &operator=(const PageGuard &) = delete;
};

} // namespace

// Hundredths of an inch become inches or centimetres: 250 gives 2.5 inches. A height or width of
// zero, which getPLObjFrame derives from the plot's proportions, is passed on as zero and not
// worked out here.
PlotSizes getLayoutObjSizes(const LayoutObjSizeRecord &record, bool centimetres)
{
    const auto unit = [centimetres](double hundredths) {
        const double inches = hundredths / 100;
        return centimetres ? inTocm(inches) : inches;
    };
    PlotSizes s;
    s.axisLeft = unit(record.origin.x());
    s.axisTop = unit(record.origin.y());
    s.axisWidth = unit(record.axisSize.width());
    s.axisHeight = unit(record.axisSize.height());
    s.portWidth = unit(record.frameSize.width());
    s.portHeight = unit(record.frameSize.height());
    return s;
}

LayoutObject::LayoutObject(const Attributes &attrs) : AbstractPObject(LayoutObjectType, attrs), box(0, 0, 0, 0) {}

LayoutObject::LayoutObject(const QRectF &r, int index, const Attributes &attrs)
    : AbstractPObject(LayoutObjectType, attrs), box(r)
{
    bindToPosition(index);
}

LayoutObject::LayoutObject(const QRectF &r, int index, const LayoutObjSizeRecord &record, const Attributes &attrs)
    : AbstractPObject(LayoutObjectType, attrs), box(r), sizeRecord(record)
{
    bindToPosition(index);
}

// Keeps both the position and the id of the window found there. The id still leads to the same
// plot after other windows open or close and the positions shift. A negative index unbinds the
// object.
void LayoutObject::bindToPosition(int index)
{
    plotIndex = short(index);
    plotWindowId = index >= 0 ? GetPlotWindowIdAtEndPosition(index) : -1;
}

void LayoutObject::setPlotIndex(int index)
{
    bindToPosition(index);
}

// The bound window's present position, or the last noted one when that window has none.
int LayoutObject::getPlotIndex() const
{
    const int live = GetPlotEndPositionOfWindow(plotWindowId);
    return live >= 0 ? live : plotIndex;
}

// For streams: a plot whose window has closed is written as -1, because its old position may by
// now belong to another plot. getPlotIndex still returns that old position, for the placeholder.
int LayoutObject::getStoredPlotIndex() const
{
    if (plotWindowId > 0 && GetPlotEndPositionOfWindow(plotWindowId) < 0)
        return -1;
    return getPlotIndex();
}

// Has to run while the window is still open. Afterwards getPlotIndex falls back to plotIndex
// itself, and the call changes nothing.
void LayoutObject::notePlotIndex()
{
    plotIndex = short(getPlotIndex());
}

PlotHost *LayoutObject::getShownPlot(const PlotHost *page, QString &name) const
{
    return shownPlot(page, name);
}

AbstractPObject *LayoutObject::clone() const
{
    return new LayoutObject(*this);
}

// Another plot can have other proportions, so the box is worked out again from the unchanged size
// record. The overload without a page leaves the box as it was until the next recalcBox.
void LayoutObject::setPlotIndex(PlotHost *page, int index)
{
    bindToPosition(index);
    recalcBox(page);
}

void LayoutObject::setDoNotDraw(bool on)
{
    layoutFlags = on ? short(layoutFlags | DoNotDrawFlag) : short(layoutFlags & ~DoNotDrawFlag);
}

void LayoutObject::setSizeRecord(PlotHost *page, const LayoutObjSizeRecord &record)
{
    sizeRecord = record;
    recalcBox(page);
}

// The box is a derived value: the size record and the shown plot decide it, so a change to either
// leaves it stale until this runs.
void LayoutObject::recalcBox(const PlotHost *page)
{
    QRectF axis;
    QRectF frame;
    getPLObjFrame(page, axis, frame);
    box = page->MapRectLowToRef(frame);
}

PlotHost *LayoutObject::shownPlot(const PlotHost *page, QString &name) const
{
    if (plotWindowId <= 0 || !page)
        return nullptr;
    return page->getPlotFromWindowId(plotWindowId, name);
}

// Returns true when there is no plot to show. The rectangles are then a frame of 3 by 3 inches
// with an axis area half as wide and high in its middle (54 + 108 + 54 = 216 points).
bool LayoutObject::getPlotAxisFrame(const PlotHost *page, QRectF &axis, QRectF &frame) const
{
    frame = QRectF(0, 0, 216, 216);
    axis = QRectF(54, 54, 108, 108);
    QString name;
    const PlotHost *shown = shownPlot(page, name);
    if (!shown)
        return true;
    const PlotSettings &s = shown->getPlotSettings();
    frame = roundedRect(s.dimensions.portRect);
    axis = roundedRect(s.getLoResAxis());
    return false;
}

// Fills both rectangles in points on the page and returns whether the record places the object by
// its frame (true) or by its axis area (false). The rectangle it is placed by gets the recorded
// origin, and the other one is carried along in proportion.
bool LayoutObject::getPLObjFrame(const PlotHost *page, QRectF &axis, QRectF &frame) const
{
    QRectF a;
    QRectF f;
    const bool noPlot = getPlotAxisFrame(page, a, f);
    const QPointF o = hundredthsToPoints(sizeRecord.origin);
    if (sizeRecord.sameAsPlotWindow) {
        const QRectF f0(0, 0, f.width(), f.height());
        a = MapRect(a, f, f0);
        f = f0;
        if (sizeRecord.useFrameSize) {
            a.translate(o);
            f.translate(o);
        } else {
            // The origin is that of the axis area here. With the axis at 54 inside the frame and
            // an origin of 100 hundredths, or 72 points, both move by 18: the axis starts at 72
            // and the frame at 18.
            const QPointF shift = o - a.topLeft();
            a.translate(shift);
            f.translate(shift);
        }
    } else {
        const QRectF &sized = sizeRecord.useFrameSize ? f : a;
        double ratio = 1;
        if (!noPlot) {
            const double w = sized.width() > 0 ? sized.width() : 1;
            const double h = sized.height() > 0 ? sized.height() : 1;
            ratio = w / h;
        }
        const QSizeF &hundredths = sizeRecord.useFrameSize ? sizeRecord.frameSize : sizeRecord.axisSize;
        QSizeF s(hundredths.width() * 72 / 100, hundredths.height() * 72 / 100);
        // A zero size is derived from the other one. A width of 300 hundredths is 216 points, and
        // at a ratio of 1.5 the height becomes 144. If both are zero the result has no area, and
        // draw returns early.
        if (negligible(s.height()))
            s.setHeight(s.width() / ratio);
        else if (negligible(s.width()))
            s.setWidth(ratio * s.height());
        const QRectF t(o, s);
        if (sizeRecord.useFrameSize) {
            a = MapRect(a, f, t);
            f = t;
        } else {
            f = MapRect(f, a, t);
            a = t;
        }
    }
    axis = a;
    frame = f;
    return sizeRecord.useFrameSize;
}

// The reverse of getPLObjFrame: takes rectangles in points and stores them in the record. Mode 0
// switches to the plot window's own size, -1 keeps the current setting, and other values switch to
// recorded sizes.
void LayoutObject::setPLObjFrame(const QRectF &axis, const QRectF &frame, int mode, bool keepDerived)
{
    if (mode == 0)
        sizeRecord.sameAsPlotWindow = true;
    else if (mode != -1)
        sizeRecord.sameAsPlotWindow = false;
    // The size comes from the plot window in this state, so the origin is left alone. The zero
    // heights mean that, once recorded sizes are used again, the height follows from the width.
    if (sizeRecord.sameAsPlotWindow) {
        sizeRecord.axisSize = QSizeF(toHundredths(axis.width()), 0);
        sizeRecord.frameSize = QSizeF(toHundredths(frame.width()), 0);
        return;
    }
    const QRectF &placed = sizeRecord.useFrameSize ? frame : axis;
    sizeRecord.origin = QPointF(toHundredths(placed.x()), toHundredths(placed.y()));
    // With keepDerived a zero field stays zero, so that side goes on following the plot's
    // proportions instead of being fixed at its present length.
    const auto store = [keepDerived](double &field, double points) {
        if (!(keepDerived && negligible(field)))
            field = toHundredths(points);
    };
    double fw = sizeRecord.frameSize.width();
    double fh = sizeRecord.frameSize.height();
    double aw = sizeRecord.axisSize.width();
    double ah = sizeRecord.axisSize.height();
    store(fw, frame.width());
    store(fh, frame.height());
    store(aw, axis.width());
    store(ah, axis.height());
    sizeRecord.frameSize = QSizeF(fw, fh);
    sizeRecord.axisSize = QSizeF(aw, ah);
}

double LayoutObject::getPLObjRatio(const PlotHost *page) const
{
    QRectF axis;
    QRectF frame;
    if (getPlotAxisFrame(page, axis, frame))
        return 1;
    const QRectF &r = sizeRecord.useFrameSize ? frame : axis;
    const double w = r.width() > 0 ? r.width() : 1;
    const double h = r.height() > 0 ? r.height() : 1;
    return w / h;
}

bool LayoutObject::checkForceRatio(const PlotHost *page) const
{
    QString name;
    const PlotHost *shown = shownPlot(page, name);
    if (!shown)
        return false;
    const int type = shown->getPlotSettings().plotType;
    return type == PiePlotType || type == PolarPlotType;
}

// An empty rectangle stays empty for all kinds, so widening by the line thickness cannot make an
// object without area hittable. The thickness is taken at 72 dots per inch because r is in points.
QRectF LayoutObject::kindOf(const PlotHost *page, const QRectF &r, int kind) const
{
    if (!hasArea(r))
        return QRectF(0, 0, 0, 0);
    if (kind == 5)
        return FramedObject::reshapedToRatio(r, getPLObjRatio(page));
    return FramedObject::widenedRect(r, kind, getScaledLineThickness(attributes.lineThickness, 72),
                                     page->getResolution());
}

QRectF LayoutObject::getBoundingRect(const PlotHost *page, int kind) const
{
    QRectF axis;
    QRectF frame;
    getPLObjFrame(page, axis, frame);
    return kindOf(page, frame, kind);
}

QRectF LayoutObject::getSelectionRect(const PlotHost *page, int kind) const
{
    QRectF axis;
    QRectF frame;
    // The condition of ?: is evaluated first, so both rectangles are filled before one is picked.
    return kindOf(page, getPLObjFrame(page, axis, frame) ? frame : axis, kind);
}

bool LayoutObject::ptInObject(const PlotHost *page, const QPointF &point) const
{
    return getBoundingRect(page, 0).contains(point);
}

// Corners are tested on the selection rectangle, which is the axis area when the object is placed
// by it, whereas ptInObject accepts the whole frame.
int LayoutObject::ptInCorner(const PlotHost *page, const QPointF &point, int)
{
    return rectPtInCorner(getSelectionRect(page, 0), page, point);
}

// A relative point is an offset, otherwise it is the new top left corner of the frame. The origin
// shifts by the same distance, which holds whether it belongs to the frame or to the axis area: 36
// points add 50 hundredths.
void LayoutObject::move(PlotHost *page, const QPointF &point, bool relative)
{
    const QPointF oldLow = page->MapPtRefToLow(box.topLeft());
    const QPointF newLow = relative ? oldLow + point : point;
    box.moveTopLeft(page->MapPtLowToRef(newLow));
    const QPointF d = relative ? point : newLow - oldLow;
    sizeRecord.origin += QPointF(toHundredths(d.x()), toHundredths(d.y()));
}

// rect is the new frame, and the axis area is scaled along with it. Mode 1 ends the use of the
// plot window's own size, and all sizes are stored outright, including ones that were derived
// before.
void LayoutObject::resize(PlotHost *page, const QRectF &rect)
{
    QRectF axis;
    QRectF frame;
    getPLObjFrame(page, axis, frame);
    setPLObjFrame(MapRect(axis, frame, rect), rect, 1, false);
    recalcBox(page);
}

void LayoutObject::draw(QPainter *painter, PlotHost *page, double resolution, double scale, const QRectF &target,
                        int selectionLevel, bool onScreen, int outputKind, bool)
{
    // The shown plot may have been resized or closed since the last drawing, so the box is
    // refreshed before it is tested or used.
    recalcBox(page);
    if (!hasArea(box) || (layoutFlags & DoNotDrawFlag))
        return;
    const QRectF r = page->MapRectRefToLocal(box, target);
    const auto content = [&]() {
        QRectF axis;
        QRectF frame;
        getPLObjFrame(page, axis, frame);
        const QRectF a = page->MapRectRefToLocal(page->MapRectLowToRef(axis), target);
        const QRectF f = page->MapRectRefToLocal(page->MapRectLowToRef(frame), target);
        QString name;
        PlotHost *shown = shownPlot(page, name);
        // A page met again in the chain would draw itself without end.
        if (shown && (shown == page || pagesBeingDrawn.contains(shown)))
            shown = nullptr;
        if (shown) {
            const QRectF &port = shown->getPlotSettings().dimensions.portRect;
            const QRectF s = std::fabs(resolution - 72) <= 1e-12 * 72 ? port : ScaleRect(port, resolution / 72);
            double k = 1;
            // Differing sizes give the mean of both scales in percent, neither counted below 1: a
            // frame at half width and full height gives (50 + 100) / 2 / 100 = 0.75. The factor
            // scales resolution and scale alike.
            if (!(qFuzzyCompare(s.width(), f.width()) && qFuzzyCompare(s.height(), f.height())) &&
                s.width() > 0 && s.height() > 0)
                k = (std::max(1.0, 100 * f.width() / s.width()) + std::max(1.0, 100 * f.height() / s.height())) /
                    2 / 100;
            const QRectF cut = clipOnDevicePixels(*painter, f);
            if (!cut.isEmpty()) {
                painter->setBackgroundMode(Qt::TransparentMode);
                painter->setClipRect(cut, Qt::ReplaceClip);
                const PageGuard guard(page);
                // Kind 0 is passed on as 1; the name tag below is written for kind 0 alone.
                shown->drawOrderList(painter, f, resolution * k, scale * k, 1, false,
                                     outputKind == 0 ? 1 : outputKind);
            }
        } else {
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(a);
            // Once its window is closed, the placeholder names the position
            // the plot had then.
            name = GetMiscString(MiscStrings::Misc847).arg(std::max(0, getPlotIndex()));
        }
        // Drops the clip, pen and brush set for the plot, so that the tag is not cut off by them.
        // The save puts a state back for the restore that matches the one taken before this
        // content ran.
        painter->restore();
        painter->save();
        if (outputKind == 0) {
            QFont font = GetApplicationFont();
            font.setPointSize(9);
            painter->setFont(font);
            painter->setPen(QPen(Qt::black));
            painter->setBackground(QBrush(Qt::white));
            const QRectF b = QFontMetricsF(font, painter->device()).boundingRect(name);
            // The tag sits 5 units in from the lower left corner, with 3 units of room on each
            // side of the text.
            const QRectF tag(r.x() + 5, r.y() + r.height() - 5 - (b.height() + 6), b.width() + 6, b.height() + 6);
            painter->eraseRect(tag);
            painter->drawText(tag, Qt::AlignCenter, name);
        }
    };
    drawAttributedBox(painter, r, attributes, page->getColorTable(), resolution, content);
    if (selectionLevel == 0 || !onScreen)
        return;
    QRectF axis;
    QRectF frame;
    const bool byFrame = getPLObjFrame(page, axis, frame);
    drawBoundingSelection(painter, page->MapRectLowToScreen(getSelectionRect(page, 0)));
    // Placed by its axis area, the object has its selection marks there, so the frame is outlined
    // in addition.
    if (!byFrame) {
        painter->save();
        setSelectionPen(painter);
        painter->drawRect(page->MapRectLowToScreen(getBoundingRect(page, 0)));
        painter->restore();
    }
}

// The field order must match readFromStream. The origin goes out as a QSizeF because that is the
// type read back.
QDataStream &LayoutObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << box << short(getStoredPlotIndex()) << layoutFlags << sizeRecord.sameAsPlotWindow << sizeRecord.useFrameSize
           << QSizeF(sizeRecord.origin.x(), sizeRecord.origin.y()) << sizeRecord.axisSize << sizeRecord.frameSize;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &LayoutObject::readFromStream(QDataStream &stream)
{
    const qint16 version = readRecordHeader(stream, StreamTag, 1, StreamVersion);
    QRectF readBox;
    short index = 0;
    short flags = 0;
    LayoutObjSizeRecord record;
    stream >> readBox >> index >> flags >> record.sameAsPlotWindow >> record.useFrameSize;
    // Version 1 holds whole hundredths as QSize; later records hold fractions. Reading one type
    // for the other would shift all that follows in the stream.
    if (version == 1) {
        QSize origin;
        QSize axisSize;
        QSize frameSize;
        stream >> origin >> axisSize >> frameSize;
        record.origin = QPointF(origin.width(), origin.height());
        record.axisSize = QSizeF(axisSize);
        record.frameSize = QSizeF(frameSize);
    } else {
        QSizeF origin;
        stream >> origin >> record.axisSize >> record.frameSize;
        record.origin = QPointF(origin.width(), origin.height());
    }
    // The values sit in locals up to this check, so the members are not filled from a stream
    // before its status has been looked at.
    checkReadStatus(stream);
    box = readBox;
    // The position names the plot as the open windows stand now.
    bindToPosition(index);
    layoutFlags = flags;
    sizeRecord = record;
    readTypeAndAttributes(stream);
    return stream;
}
