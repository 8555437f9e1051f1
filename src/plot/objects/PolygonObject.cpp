/*
 * Keeps a vertex list in reference coordinates with a frame around it, and builds, edits,
 * hit-tests, draws and streams both. While building, addPt appends vertices and rotateLine moves
 * the free end of the line that follows the pointer; finalizeBuildPolygon ends that state and
 * computes the frame. Hit tests, move and resize take low-resolution input, so they map points or
 * rectangles through the plot. Bounds and resize rely on the frame, so a change to the points of a
 * finished polygon has to be followed by recomputing it.
 */
#include "plot/objects/PolygonObject.h"

#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "core/StreamHelpers.h"
#include "plot/objects/FramedObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/SelectionMarks.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>

namespace
{

// The tolerance is relative to the smaller magnitude, so a coordinate of 0 matches only another 0.
bool fuzzySame(const QPointF &a, const QPointF &b)
{
    return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y());
}

QRectF squareAround(const QPointF &c, double w, double h)
{
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

} // namespace

void mapPointsInto(QVector<QPointF> &list, const QRectF &from, const QRectF &to)
{
    // Points on one horizontal or vertical line have no extent to map on one
    // axis: they go to the middle of the target there, to stay inside it.
    const bool flatX = !(std::fabs(from.width()) > 1e-12);
    const bool flatY = !(std::fabs(from.height()) > 1e-12);
    // MapPoint runs for both axes first; whatever it gives on a flat axis is then overwritten by
    // the centre.
    for (QPointF &p : list) {
        p = MapPoint(p, from, to);
        if (flatX)
            p.setX(to.center().x());
        if (flatY)
            p.setY(to.center().y());
    }
}

QRectF getPointListBounds(const PlotHost *plot, const QRectF &frame, int kind, double t)
{
    // The comparisons are negated so that a NaN extent counts as flat; the test below then turns
    // it, like a negative extent, into the empty rectangle.
    const bool flatX = !(frame.width() > 0);
    const bool flatY = !(frame.height() > 0);
    // A point, or no points at all, has nothing to select.
    if ((flatX && flatY) || !(frame.width() >= 0) || !(frame.height() >= 0))
        return QRectF(0, 0, 0, 0);
    // Mapped before widening because t is in low-resolution units: a vertical line at x = 10 with
    // t = 2 becomes a strip from 9 to 11.
    QRectF r = plot->MapRectRefToLow(frame);
    // On one horizontal or vertical line: as wide as the line, as a line is.
    if (flatX)
        r = QRectF(r.x() - t / 2, r.y(), t, r.height());
    if (flatY)
        r = QRectF(r.x(), r.y() - t / 2, r.width(), t);
    return FramedObject::widenedRect(r, kind, t, plot->getResolution());
}

PolygonObject::PolygonObject(const Attributes &attrs) : AbstractPObject(PolygonObjectType, attrs), frame(0, 0, 0, 0)
{
}

// lastPoint and trackPoint both start on the first vertex, so the tracking line has no length
// until rotateLine runs. The frame stays empty while building, since addPt does not update it.
PolygonObject::PolygonObject(const QPointF &first, const Attributes &attrs)
    : AbstractPObject(PolygonObjectType, attrs), frame(0, 0, 0, 0), points{first}, buildState(Building),
      lastPoint(first), trackPoint(first)
{
}

// The caller owns the copy, which carries over an unfinished build state as well.
AbstractPObject *PolygonObject::clone() const
{
    return new PolygonObject(*this);
}

QRectF PolygonObject::getVectorFrame(const QVector<QPointF> &list)
{
    return getPointListFrame(list);
}

// Difference mode with white inverts what lies below, so the handle shows on light and dark
// ground; a second one drawn at the same place would undo the first.
void PolygonObject::drawPointFrame(QPainter *painter, const QPointF &point)
{
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
    fillSelectionHandle(painter, point);
    painter->restore();
}

// The constrained point, not the raw click, is tested against closeBox and stored. Only the size
// of closeBox counts, and a box without extent turns off closing by click.
bool PolygonObject::addPt(const QPointF &point, bool constrain, QRectF closeBox)
{
    if (buildState == NotBuilding || (buildState == Building && points.isEmpty())) {
        points.append(point);
        lastPoint = trackPoint = point;
        buildState = Building;
        return false;
    }
    // Once the polygon waits closed, further clicks add nothing and keep returning true.
    if (buildState != Building)
        return buildState == ClosedWaiting;
    const QPointF p = constrain ? constrainLine(point, points.last()) : point;
    if (closeBox.width() > 0 && closeBox.height() > 0) {
        const double w = closeBox.width();
        const double h = closeBox.height();
        // Closing needs two vertices already; with one, a click in its square is a repeat and is
        // dropped. With a 6 x 6 box and a first vertex at (10, 10), a third click at (12, 8)
        // closes the polygon and is not stored, as isClosedCurve stands for the closing edge.
        if (points.size() >= 2) {
            if (squareAround(points.first(), w, h).contains(p)) {
                isClosedCurve = true;
                buildState = ClosedWaiting;
                return true;
            }
            // A click on the last vertex, such as the second half of a double click, must not
            // store that vertex twice.
            if (squareAround(points.last(), w, h).contains(p))
                return false;
        } else if (squareAround(points.first(), w, h).contains(p)) {
            return false;
        }
    } else if (points.size() == 1 && fuzzySame(p, points.first())) {
        return false;
    }
    points.append(p);
    lastPoint = trackPoint = p;
    return false;
}

void PolygonObject::rotateLine(const QPointF &point, bool constrain)
{
    if (buildState != Building || points.isEmpty())
        return;
    // Constrained against the last vertex just as addPt does it, so the line shown ends where a
    // click would put the vertex.
    trackPoint = constrain ? constrainLine(point, points.last()) : point;
}

bool PolygonObject::finalizeBuildPolygon()
{
    const int count = points.size();
    // An open list that returns to its start becomes a closed one without the repeated end: (0,
    // 0), (5, 0), (5, 5), (0, 0) is kept as three vertices with the flag set.
    if (count >= 2 && !isClosedCurve && fuzzySame(points.first(), points.last())) {
        isClosedCurve = true;
        points.removeLast();
    }
    buildState = NotBuilding;
    lastPoint = trackPoint = QPointF(0, 0);
    frame = getVectorFrame(points);
    return count < 2;
}

bool PolygonObject::deleteNthPoint(int n)
{
    if (points.isEmpty())
        return true;
    if (n != -1)
        return false;
    points.removeLast();
    if (points.isEmpty())
        return true;
    // trackPoint stays where it is, so the tracking line then runs from the new last vertex to the
    // same pointer position.
    lastPoint = points.last();
    return false;
}

// Edge n joins vertices n and n + 1, so four vertices accept n from 0 to 2. The new vertex gets
// index n + 1 and the later ones move up by one.
void PolygonObject::addControlPoint(int n)
{
    if (n < 0 || n > points.size() - 2)
        return;
    const QPointF mid = (points.at(n) + points.at(n + 1)) / 2;
    points.insert(n + 1, mid);
    frame = getVectorFrame(points);
}

int PolygonObject::ptInPolyLine(const PlotHost *plot, const QPointF &point) const
{
    const double w = getScaledLineThickness(attributes.lineThickness, plot->getResolution());
    if (points.size() < 2)
        return -1;
    const QVector<QPointF> low = plot->MapVectorRefToLow(points);
    for (int n = 0; n + 1 < low.size(); ++n) {
        const QPointF &a = low.at(n);
        const QPointF &b = low.at(n + 1);
        QRectF span = QRectF(a, b).normalized();
        // An edge along an axis spans no area: give it the line's width so
        // that a vertex can be put on it as on any other edge.
        if (!(span.width() > 0))
            span.adjust(-w / 2, 0, w / 2, 0);
        if (!(span.height() > 0))
            span.adjust(0, -w / 2, 0, w / 2);
        if (span.contains(point) && ptInLine(point, a, b, w))
            return n;
    }
    return -1;
}

void PolygonObject::moveControlPoint(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen, int n,
                                     bool constrain)
{
    if (n < 0 || n >= points.size())
        return;
    // Both ends are mapped because a free move adds their difference: a vertex grabbed off its
    // centre keeps that offset instead of jumping to the pointer.
    const QPointF from = plot->MapPtLowToRef(plot->MapPtScreenToLow(fromScreen));
    const QPointF to = plot->MapPtLowToRef(plot->MapPtScreenToLow(toScreen));
    // The only vertex has no neighbour to be held to: it moves freely.
    if (constrain && points.size() >= 2)
        points[n] = constrainLine(to, points.at(n == 0 ? 1 : n - 1));
    else
        points[n] += to - from;
    frame = getVectorFrame(points);
    plot->requestRepaint();
}

QRectF PolygonObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    return getPointListBounds(plot, frame, kind, getScaledLineThickness(attributes.lineThickness, 72));
}

bool PolygonObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

int PolygonObject::ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel)
{
    if (selectionLevel < 2)
        return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
    // Eight device pixels expressed in low-resolution units: 8 at a resolution of 72, 4 at 144.
    // Where squares overlap, the lowest vertex index wins.
    const double s = 8 * 72.0 / plot->getResolution();
    const QVector<QPointF> low = plot->MapVectorRefToLow(points);
    for (int i = 0; i < low.size(); ++i) {
        if (squareAround(low.at(i), s, s).contains(point))
            return i;
    }
    return -1;
}

void PolygonObject::move(PlotHost *plot, const QPointF &delta, bool)
{
    // delta is an offset in low-resolution units, so the points make a round trip through them;
    // the unnamed flag has no effect here.
    QVector<QPointF> low = plot->MapVectorRefToLow(points);
    for (QPointF &p : low)
        p += delta;
    points = plot->MapVectorLowToRef(low);
    frame = getVectorFrame(points);
}

void PolygonObject::resize(PlotHost *plot, const QRectF &rect)
{
    if (points.isEmpty())
        return;
    // The frame is the source rectangle and must still describe the unmapped points here, so it is
    // recomputed only afterwards.
    mapPointsInto(points, frame, plot->MapRectLowToRef(rect));
    frame = getVectorFrame(points);
}

void PolygonObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &target,
                         int selectionLevel, bool onScreen, int, bool)
{
    if (points.isEmpty())
        return;
    const QVector<QPointF> local = plot->MapVectorRefToLocal(points, target);
    // An unfinished polygon shows its outline, the tracking line and a handle on the first vertex;
    // the return skips the fill and the selection marks.
    if (buildState == Building) {
        painter->save();
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(Qt::black));
        if (local.size() >= 2)
            painter->drawPolyline(local.constData(), local.size());
        if (!lastPoint.isNull() && !trackPoint.isNull())
            painter->drawLine(plot->MapPtRefToLocal(lastPoint, target), plot->MapPtRefToLocal(trackPoint, target));
        drawPointFrame(painter, local.first());
        painter->restore();
        return;
    }
    drawFilledPointList(painter, local, isClosedCurve, attributes, plot->getColorTable(), resolution,
                        plot->MapRectRefToLocal(frame, target));
    if (selectionLevel != 0 && onScreen) {
        if (selectionLevel == 1) {
            drawBoundingSelection(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
        } else {
            for (const QPointF &p : local)
                drawPointFrame(painter, p);
        }
    }
}

QDataStream &PolygonObject::writeToStream(QDataStream &stream, int option) const
{
    // readFromStream takes the fields in this same order, so a change here needs the matching
    // change there.
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << frame;
    writePointList(stream, points);
    stream << isClosedCurve;
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &PolygonObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QRectF readFrame;
    stream >> readFrame;
    checkReadStatus(stream);
    frame = readFrame;
    points = readPointList(stream);
    bool closed = false;
    stream >> closed;
    checkReadStatus(stream);
    isClosedCurve = closed;
    // A record holds no build state, so an object read back counts as finished.
    buildState = NotBuilding;
    lastPoint = trackPoint = QPointF(0, 0);
    readTypeAndAttributes(stream);
    return stream;
}
