/*
 * Draws the plot picture and its selection marks, answers hits on corners, axes and pie segments,
 * and turns moves, resizes and nudges into changes of the plot's settings. Geometry is read from
 * those settings through the host at each call, so nothing here needs refreshing when they change.
 * Hits on axes and segments are stored in nextId, while drawing and nudging read axisId; no method
 * here copies one to the other. For pie selection both hold a segment index instead of an axis
 * code.
 */
#include "plot/objects/PlotDataObject.h"

#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "core/GeometryInline.h"
#include "core/StreamHelpers.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/SelectionMarks.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

enum { PiePlotType = 6 };

// The axis record of an axis code 0 X, 1 Y, 2 Y2, 3 X2; null for any other.
const Axis *axisRecord(const PlotSettings &settings, int axisCode)
{
    return const_cast<PlotSettings &>(settings).axisFromCode(axisCode);
}

bool isPie(const PlotHost *plot)
{
    return plot->getPlotSettings().plotType == PiePlotType;
}

// The segments the stored pie lists can answer for.
int usableSegments(const PieInfo &pie)
{
    // The count and the three lists may disagree, so the smallest wins and at(i) stays in range
    // below it: a count of 5 with 4 sweep angles gives 4, a negative count 0.
    int n = std::max(0, int(pie.segmentCount));
    n = std::min({n, pie.segmentRects.size(), pie.startAngles.size(), pie.sweepAngles.size()});
    return n;
}

} // namespace

PlotDataObject::PlotDataObject(const Attributes &attrs) : AbstractPObject(PlotDataObjectType, attrs) {}

PlotDataObject::~PlotDataObject() = default;

AbstractPObject *PlotDataObject::clone() const
{
    return new PlotDataObject(*this);
}

void PlotDataObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &target,
                          int selectionLevel, bool onScreen, int outputKind, bool)
{
    const QRectF a = plot->MapRectHiToLocal(plot->getPlotSettings().getHiResAxis(), target);
    if (a.width() <= 0 || a.height() <= 0 || !drawEnabled)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    plot->drawPlotPic(painter, target, resolution);
    // Output kind 2 hands the two old-style pictures a scale of 72 / resolution, 0.24 at 300 dpi;
    // other kinds get 1.
    const double p = outputKind == 2 ? 72.0 / resolution : 1.0;
    plot->drawOldMPPlotPicture(painter, target, resolution, p);
    plot->drawPlotSymbols(painter, target, resolution);
    plot->drawBubbleSymbols(painter, target, resolution);
    plot->drawOldMPFPicture(painter, target, resolution, p);
    painter->restore();
    // Comes after restore(), so the pie is drawn with the caller's antialiasing hint, not the one
    // switched off above.
    if (isPie(plot))
        plot->drawPieChart(painter, target, resolution);
    // Marks are for the screen only. Level 1 marks the whole frame, level 2 the single axis or pie
    // segment that axisId names.
    if (selectionLevel == 0 || !onScreen)
        return;
    if (selectionLevel == 1)
        drawAxisFrameSelection(painter, plot, getBoundingRect(plot, 4));
    else if (selectionLevel == 2) {
        if (isPie(plot))
            drawPieSelection(painter, plot);
        else
            drawAxisSelection(painter, plot, getBoundingRect(plot, 4));
    }
}

void PlotDataObject::drawAxisFrameSelection(QPainter *painter, PlotHost *plot, const QRectF &frame) const
{
    const QRectF s = plot->MapRectLowToScreen(frame);
    painter->save();
    setSelectionPen(painter);
    if (!isPie(plot)) {
        painter->drawRect(QRectF(s.x() - 6, s.y() - 6, s.width() + 12, s.height() + 12));
        painter->drawRect(QRectF(s.x() + 6, s.y() + 6, s.width() - 12, s.height() - 12));
    }
    fillCornerHandles(painter, s);
    painter->restore();
}

void PlotDataObject::drawAxisSelection(QPainter *painter, PlotHost *plot, const QRectF &frame) const
{
    // An axis code outside 0 to 3 selects no axis: nothing to mark.
    const QRectF band = getAxisFrame(plot, axisId, frame, true);
    if (band.isNull())
        return;
    painter->save();
    setSelectionPen(painter);
    painter->drawRect(band);
    painter->restore();
}

void PlotDataObject::drawPieSelection(QPainter *painter, PlotHost *plot) const
{
    const PieInfo &pie = plot->getPlotSettings().pieInfo;
    const int n = std::min({usableSegments(pie), pie.handles1.size(), pie.handles2.size(), pie.handles3.size()});
    // No segment, nothing selected: nothing to mark.
    if (n <= 0)
        return;
    // An index beyond the present segments is held to the last one: axisId 7 with 4 segments marks
    // segment 3.
    const int i = qBound(0, int(axisId), n - 1);
    painter->save();
    setSelectionPen(painter);
    for (const QPointF &h : {pie.handles3.at(i), pie.handles1.at(i), pie.handles2.at(i)})
        fillSelectionHandle(painter, plot->MapPtLowToScreen(plot->MapPtRefToLow(h)));
    painter->restore();
}

QRectF PlotDataObject::getAxisFrame(const PlotHost *plot, int axis, const QRectF &frame, bool toScreen) const
{
    const PlotSettings &settings = plot->getPlotSettings();
    const Axis *record = axisRecord(settings, axis);
    if (!record)
        return QRectF(0, 0, 0, 0);
    // Half the band's thickness in low-resolution units. For the screen it stands for 6 pixels at
    // any resolution: at 144 dpi it is 3 units, two pixels each.
    const double t = toScreen ? 6 * 72.0 / plot->getResolution() : 6;
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const QRectF bottom(x - t, y + h - t, w + 2 * t, 2 * t);
    const QRectF left(x - t, y - t, 2 * t, h + 2 * t);
    const QRectF right(x + w - t, y - t, 2 * t, h + 2 * t);
    const QRectF top(x - t, y - t, w + 2 * t, 2 * t);
    // Swapped axes put X left, Y at the bottom, Y2 on top and X2 at the right. The tables in
    // ptInAxis() hold the same assignment, so both must change together.
    const bool swapped = settings.CheckAxisSwap();
    QRectF band;
    switch (axis) {
    case 0: band = swapped ? left : bottom; break;
    case 1: band = swapped ? bottom : left; break;
    case 2: band = swapped ? top : right; break;
    default: band = swapped ? right : top; break;
    }
    // A displaced axis takes its band along. The shift is applied before the mapping to the
    // screen, while the band is still in low-resolution units.
    settings.AdjustAxisFrameForOffset(band, *record, true);
    return toScreen ? plot->MapRectLowToScreen(band) : band;
}

QRectF PlotDataObject::getSelectedAxisFrame(const PlotHost *plot, bool toScreen) const
{
    if (axisId == -1)
        return QRectF(0, 0, 0, 0);
    return getAxisFrame(plot, axisId, getBoundingRect(plot, 4), toScreen);
}

bool PlotDataObject::getSelectedAxisMovementDirection(const PlotHost *plot) const
{
    return plot->getPlotSettings().HorizontalOrVerticalMovement(axisId);
}

void PlotDataObject::nudgeAxis(PlotHost *plot, const QPointF &delta)
{
    if (axisId < 0 || !plot->getPlotSettings().NudgeSelectedAxis(axisId, delta))
        return;
    plot->updateMasterPlotSettings();
    plot->requestRebuild();
}

// Kinds 4 and 5 give the bare axis frame, on which the marks, axis bands and corner hits are
// based. Kinds 0 to 3 first take in the pie segments or displaced axes and then add a margin. An
// empty axis frame is returned as it is, with no margin.
QRectF PlotDataObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    const PlotSettings &settings = plot->getPlotSettings();
    QRectF r = settings.getLoResAxis();
    if (r.width() <= 0 || r.height() <= 0)
        return r;
    if (kind == 4 || kind == 5)
        return r;
    if (isPie(plot)) {
        const PieInfo &pie = settings.pieInfo;
        const int n = std::min(std::max(0, int(pie.segmentCount)), pie.segmentRects.size());
        for (int i = 0; i < n; ++i)
            r = r | plot->MapRectRefToLow(pie.segmentRects.at(i));
    } else {
        settings.CalcPlotFrameAxisAdjustment(r, true);
    }
    const double w = getScaledLineThickness(2, 72);
    // Screen pixels per low-resolution unit. At 144 dpi z is 2, so the 6 / z in kind 3 is 3 units,
    // or 6 pixels.
    const double z = plot->getResolution() / 72.0;
    switch (kind) {
    case 0: {
        const double grow = w + GeometryInline::wholeOddness(w) / z;
        return QRectF(r.x() - w / 2, r.y() - w / 2, r.width() + grow, r.height() + grow);
    }
    case 1: return r.adjusted(-w, -w, w, w);
    case 2: return r.adjusted(-(w + 20), -(w + 20), w + 20, w + 20);
    case 3: return r.adjusted(-(w + 6 / z), -(w + 6 / z), w + 6 / z, w + 6 / z);
    default: return r;
    }
}

bool PlotDataObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    const QRectF b = getBoundingRect(plot, 3);
    if (isPie(plot))
        return b.contains(point) && ptInAnyPieSegment(plot, point);
    return b.contains(point);
}

int PlotDataObject::ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel)
{
    if (selectionLevel >= 2)
        return NoHandle;
    return cornerSquareHit(getBoundingRect(plot, 4), point, 8 * 72.0 / plot->getResolution());
}

// Tries left, bottom, right and top in that order, so where two bands overlap at a corner the
// earlier side wins. nextId is written only on a hit.
bool PlotDataObject::ptInAxis(const PlotHost *plot, const QPointF &point, int selectionLevel)
{
    const PlotSettings &settings = plot->getPlotSettings();
    const double k = 72.0 / plot->getResolution();
    // At 96 dpi k is 0.75, giving T 4.5 and s 1. The floor of 1 matters at high resolutions: at
    // 600 dpi 6 * k is only 0.72.
    const double T = std::max(1.0, 6 * k);
    const double s = std::max(1.0, k);
    const QRectF f = getBoundingRect(plot, 4);
    const double x = f.x(), y = f.y(), w = f.width(), h = f.height();
    const QRectF bands[4] = {QRectF(x - T, y - s, 2 * T, h + 2 * s), QRectF(x - s, y + h - T, w + 2 * s, 2 * T),
                             QRectF(x + w - T, y - s, 2 * T, h + 2 * s), QRectF(x - s, y - T, w + 2 * s, 2 * T)};
    static const int plain[4] = {1, 0, 2, 3};
    static const int swapped[4] = {0, 1, 3, 2};
    const int *codes = settings.CheckAxisSwap() ? swapped : plain;
    for (int i = 0; i < 4; ++i) {
        // At level 0 the side of the frame answers for its axis even when the axis has been moved
        // away; at other levels only the displaced band does.
        if (selectionLevel == 0 && bands[i].contains(point)) {
            nextId = short(codes[i]);
            return true;
        }
        QRectF moved = bands[i];
        settings.AdjustAxisFrameForOffset(moved, *axisRecord(settings, codes[i]), true);
        if (moved.contains(point)) {
            nextId = short(codes[i]);
            return true;
        }
    }
    return false;
}

int PlotDataObject::pieSegmentAt(const PlotHost *plot, const QPointF &point) const
{
    const PieInfo &pie = plot->getPlotSettings().pieInfo;
    const double a = PtToAngle(plot->MapRectRefToLow(pie.pieRect), point);
    const int n = usableSegments(pie);
    for (int i = 0; i < n; ++i) {
        const double start = pie.startAngles.at(i);
        // The first range that holds the angle decides, both ends included. On a shared edge the
        // lower index answers, and if its rectangle misses the point the result is -1 without
        // trying the next segment.
        if (start <= a && a <= start + pie.sweepAngles.at(i))
            return plot->MapRectRefToLow(pie.segmentRects.at(i)).contains(point) ? i : -1;
    }
    return -1;
}

bool PlotDataObject::ptInAnyPieSegment(const PlotHost *plot, const QPointF &point) const
{
    return pieSegmentAt(plot, point) >= 0;
}

bool PlotDataObject::ptInPieSegment(const PlotHost *plot, const QPointF &point, int)
{
    const int i = pieSegmentAt(plot, point);
    if (i < 0)
        return false;
    nextId = short(i);
    return true;
}

void PlotDataObject::move(PlotHost *plot, const QPointF &point, bool relative)
{
    QRectF &plotRect = plot->getPlotSettings().dimensions.plotRect;
    plotRect.moveTopLeft(relative ? plotRect.topLeft() + point : point);
    plot->updateMasterPlotSettings();
    plot->requestRebuild();
}

void PlotDataObject::resize(PlotHost *plot, const QRectF &rect)
{
    // Sides are held to at least 30 first, so dragging a corner past the opposite one, which gives
    // a negative side, cannot collapse or flip the plot.
    const QRectF n(rect.x(), rect.y(), std::max(rect.width(), double(MinimumSide)),
                   std::max(rect.height(), double(MinimumSide)));
    PlotSettings &settings = plot->getPlotSettings();
    // The plot rectangle goes through the mapping that carries the present axis frame onto the
    // wanted one: when the axis frame is to double in width, the plot rectangle doubles too.
    settings.dimensions.plotRect = MapRect(settings.dimensions.plotRect, settings.getLoResAxis(), n);
    plot->findAndResetLegend(7, false);
    plot->findAndResetLegend(8, false);
    plot->updateMasterPlotSettings();
    plot->requestRebuild();
}

QDataStream &PlotDataObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // drawEnabled is not stored, and reading leaves it unchanged.
    stream << axisId << nextId;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &PlotDataObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Read into locals, so the fields are assigned only after the status check has run. The order
    // must match writeToStream().
    short axis = 0, next = 0;
    stream >> axis >> next;
    checkReadStatus(stream);
    axisId = axis;
    nextId = next;
    readTypeAndAttributes(stream);
    return stream;
}
