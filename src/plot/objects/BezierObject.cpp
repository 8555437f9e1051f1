/*
 * Holds a chain of cubic Bezier sections as three parallel lists: anchors and their incoming and
 * outgoing control points. While the curve is built, addPt switches between dragging handles and
 * waiting for the next anchor, the rotate methods follow the pointer, and finalizeBuildBezier ends
 * the process. For editing, ptInCorner records which point was hit and moveControlPoint acts on
 * that record. The lists must stay equal in length, and moves and resizes recompute the frame from
 * the generated curve.
 */
#include "plot/objects/BezierObject.h"

#include "core/DashPatterns.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/objects/ObjectDrawing.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PolygonObject.h"

#include <QDataStream>
#include <QPainter>

namespace
{

// qFuzzyCompare is relative, so a coordinate of exactly 0 matches only another 0.
bool fuzzySame(const QPointF &a, const QPointF &b)
{
    return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y());
}

QRectF squareAround(const QPointF &c, double w, double h)
{
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

void drawBuildingPen(QPainter *painter)
{
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::black));
}

} // namespace

BezierObject::BezierObject(const Attributes &attrs) : AbstractPObject(BezierObjectType, attrs), frame(0, 0, 0, 0) {}

// Begins in the middle of a build: the first anchor is down with both handles on it, and the next
// release sets them.
BezierObject::BezierObject(const QPointF &first, const Attributes &attrs)
    : AbstractPObject(BezierObjectType, attrs), frame(0, 0, 0, 0), anchors{first}, inControls{first},
      outControls{first}, buildState(DraggingHandles), lastPoint(first), trackPoint(first), inHandlePoint(first),
      outHandlePoint(first)
{
}

AbstractPObject *BezierObject::clone() const
{
    return new BezierObject(*this);
}

// Evaluates one cubic section at equal steps, leaving out p0, which the caller already has as the
// end of the previous section.
QVector<QPointF> BezierObject::generateSection(const QPointF &p0, const QPointF &p1, const QPointF &p2,
                                               const QPointF &p3)
{
    QVector<QPointF> out;
    out.reserve(SectionPoints);
    for (int k = 1; k <= SectionPoints; ++k) {
        const double j = SectionPoints - k;
        const double a = j * j * j;
        const double b = 3.0 * k * j * j;
        const double c = 3.0 * k * k * j;
        const double d = double(k) * k * k;
        // The four weights add up to (j + k) cubed, which is SectionPoints cubed, so 8000 is right
        // only for 20 points. At k = 10 the weights are 1000, 3000, 3000 and 1000, or 1/8, 3/8,
        // 3/8 and 1/8. At k = 20 only p3 is left, so the section ends exactly on its anchor.
        out.append((a * p0 + b * p1 + c * p2 + d * p3) / 8000.0);
    }
    return out;
}

QVector<QPointF> BezierObject::generateBezier(const QVector<QPointF> &in, const QVector<QPointF> &anchorList,
                                              const QVector<QPointF> &out)
{
    const int count = anchorList.size();
    // Fewer than two anchors, or lists that do not match, give back the anchors themselves, so
    // callers still get points to measure.
    if (count < 2 || in.size() != count || out.size() != count)
        return anchorList;
    QVector<QPointF> curve;
    curve.reserve(SectionPoints * count);
    // The first anchor is added once, then each section leaves anchor i by its outgoing control
    // and reaches the next by its incoming one. Three anchors at 20 points a section make 41
    // points. The first incoming and last outgoing control do not shape the curve.
    curve.append(anchorList.first());
    for (int i = 0; i + 1 < count; ++i)
        curve += generateSection(anchorList.at(i), out.at(i), in.at(i + 1), anchorList.at(i + 1));
    return curve;
}

// The frame covers the curve's points only; control points may lie outside it.
QRectF BezierObject::getBezierFrame(const QVector<QPointF> &in, const QVector<QPointF> &anchorList,
                                    const QVector<QPointF> &out)
{
    return getPointListFrame(generateBezier(in, anchorList, out));
}

QRectF BezierObject::getVectorFrame(const QVector<QPointF> &points)
{
    return getPointListFrame(points);
}

void BezierObject::drawPointFrame(QPainter *painter, const QPointF &point)
{
    PolygonObject::drawPointFrame(painter, point);
}

// Drives the build from presses and releases. A press places an anchor and starts its handles, and
// the release fixes them and waits for the next press. The result is false on every path, so the
// caller has to end the curve through finalizeBuildBezier.
bool BezierObject::addPt(const QPointF &point, bool constrain, bool released, QRectF closeBox)
{
    if (buildState == NotBuilding) {
        anchors.append(point);
        inControls.append(point);
        outControls.append(point);
        lastPoint = trackPoint = inHandlePoint = outHandlePoint = point;
        buildState = released ? WaitingForAnchor : DraggingHandles;
        return false;
    }
    if (buildState == DraggingHandles) {
        // The outgoing handle goes to the release point and the incoming one opposite it, which
        // keeps the curve smooth at the anchor: anchor (10, 10) released at (14, 12) gives out
        // (14, 12) and in (6, 8).
        if (released && !anchors.isEmpty()) {
            const QPointF a = anchors.last();
            const QPointF p = constrain ? constrainLine(point, a) : point;
            const QPointF d = p - a;
            inControls.last() = a - d;
            outControls.last() = p;
            trackPoint = p;
        }
        buildState = WaitingForAnchor;
        return false;
    }
    // While waiting for an anchor only a press counts; a release changes nothing.
    if (buildState != WaitingForAnchor || released)
        return false;
    QPointF p = point;
    if (!anchors.isEmpty()) {
        if (constrain)
            p = constrainLine(point, anchors.last());
        // With a close box, a press within that box around the last anchor adds nothing. Without
        // one, only a second point equal to the first is refused.
        if (closeBox.width() > 0 && closeBox.height() > 0) {
            if (squareAround(anchors.last(), closeBox.width(), closeBox.height()).contains(p))
                return false;
        } else if (anchors.size() == 1 && fuzzySame(p, anchors.first())) {
            return false;
        }
    }
    anchors.append(p);
    inControls.append(p);
    outControls.append(p);
    // Takes the old track point before the next line overwrites it.
    lastPoint = trackPoint;
    trackPoint = inHandlePoint = outHandlePoint = p;
    buildState = DraggingHandles;
    return false;
}

// Moves only the free end of the line drawn while waiting for an anchor; the point lists stay
// untouched until addPt.
void BezierObject::rotateLine(const QPointF &point, bool constrain)
{
    if (buildState != WaitingForAnchor || anchors.isEmpty())
        return;
    trackPoint = constrain ? constrainLine(point, anchors.last()) : point;
}

void BezierObject::rotateControlLine(const QPointF &point, bool constrain, int n)
{
    if (buildState != DraggingHandles || anchors.isEmpty())
        return;
    // An n of -1 stands for the last anchor, the one being built.
    const int c = n == -1 ? anchors.size() - 1 : n;
    if (c < 0 || c >= anchors.size())
        return;
    const QPointF a = anchors.at(c);
    const QPointF d = constrain ? constrainLine(point, a) : point;
    outControls[c] = d;
    // Mirrors the dragged handle through the anchor, by the same rule addPt applies on release.
    inControls[c] = a - (d - a);
    inHandlePoint = inControls.at(c);
    outHandlePoint = outControls.at(c);
    trackPoint = a;
}

// Ends the build and answers true when there are fewer than two anchors, that is, when no curve
// came out of it. The tracking points go back to (0, 0), which draw takes as not set.
bool BezierObject::finalizeBuildBezier()
{
    lastPoint = trackPoint = inHandlePoint = outHandlePoint = QPointF(0, 0);
    buildState = NotBuilding;
    frame = getBezierFrame(inControls, anchors, outControls);
    return anchors.size() < 2;
}

// Removes an anchor with both its controls, and answers true when none are left. An n of -1 or
// past the end means the last anchor; other negative values remove nothing.
bool BezierObject::deleteNthPoint(int n)
{
    if (anchors.isEmpty())
        return true;
    const int count = anchors.size();
    int at = -1;
    if (n == -1 || n >= count)
        at = count - 1;
    else if (n >= 0)
        at = n;
    if (at >= 0) {
        anchors.remove(at);
        inControls.remove(at);
        outControls.remove(at);
    }
    if (!anchors.isEmpty())
        lastPoint = anchors.last();
    return anchors.isEmpty();
}

void BezierObject::moveControlPoint(PlotHost *plot, const QPointF &fromScreen, const QPointF &toScreen, int n,
                                    bool constrain)
{
    // Acts only on the anchor that the latest ptInCorner call recorded, so that call has to come
    // first.
    if (n < 0 || n >= anchors.size() || n != hitAnchor)
        return;
    // Screen positions go through low-resolution to reference coordinates, in which the lists are
    // kept.
    const QPointF from = plot->MapPtLowToRef(plot->MapPtScreenToLow(fromScreen));
    const QPointF to = plot->MapPtLowToRef(plot->MapPtScreenToLow(toScreen));
    // The only anchor has no neighbour to be held to: it moves freely.
    const bool held = constrain && !(hitPointKind == AnchorHit && anchors.size() < 2);
    if (held) {
        if (hitPointKind == AnchorHit) {
            // An anchor is held in line with the one before it, or the first with the second. Both
            // controls move by the same offset, so the curve keeps its shape there.
            const QPointF p = constrainLine(to, anchors.at(n == 0 ? 1 : n - 1));
            const QPointF d = p - anchors.at(n);
            anchors[n] = p;
            inControls[n] += d;
            outControls[n] += d;
        } else if (hitPointKind == OutControlHit) {
            const QPointF p = constrainLine(to, anchors.at(n));
            // What one handle gains the other loses, so a pair that was symmetric about its anchor
            // stays so.
            const QPointF d = p - outControls.at(n);
            inControls[n] -= d;
            outControls[n] = p;
        } else if (hitPointKind == InControlHit) {
            const QPointF p = constrainLine(to, anchors.at(n));
            const QPointF d = p - inControls.at(n);
            inControls[n] = p;
            outControls[n] -= d;
        }
    } else {
        // Free moves add the drag's offset, while the held ones above place the point at the
        // constrained target.
        const QPointF d = to - from;
        if (hitPointKind == AnchorHit) {
            anchors[n] += d;
            inControls[n] += d;
            outControls[n] += d;
        } else if (hitPointKind == OutControlHit) {
            outControls[n] += d;
            inControls[n] -= d;
        } else if (hitPointKind == InControlHit) {
            inControls[n] += d;
            outControls[n] -= d;
        }
    }
    frame = getBezierFrame(inControls, anchors, outControls);
    plot->requestRepaint();
}

// Expects triples of incoming control, anchor and outgoing control, the order getBezierPts
// returns. Answers true on failure; by then the old points are gone, so a list whose length is not
// a multiple of 3 leaves the object empty.
bool BezierObject::setBezierPoints(const QVector<QPointF> &list)
{
    anchors.clear();
    inControls.clear();
    outControls.clear();
    if (list.size() % 3 != 0)
        return true;
    const int count = list.size() / 3;
    anchors.reserve(count);
    inControls.reserve(count);
    outControls.reserve(count);
    for (int i = 0; i < count; ++i) {
        inControls.append(list.at(3 * i));
        anchors.append(list.at(3 * i + 1));
        outControls.append(list.at(3 * i + 2));
    }
    return false;
}

QVector<QPointF> BezierObject::getBezierPts() const
{
    QVector<QPointF> list;
    list.reserve(3 * anchors.size());
    for (int i = 0; i < anchors.size(); ++i)
        list << inControls.at(i) << anchors.at(i) << outControls.at(i);
    return list;
}

// Kind 2 is the area to repaint and reaches past the curve, since handles can lie far outside it.
// The other kinds measure the frame alone.
QRectF BezierObject::getBoundingRect(const PlotHost *plot, int kind) const
{
    const double t = getScaledLineThickness(attributes.lineThickness, 72);
    const QRectF r = getPointListBounds(plot, frame, kind == 2 ? 5 : kind, t);
    if (kind != 2 || r.isNull())
        return r;
    // The repaint area takes in the handles.
    const QRectF handles =
        plot->MapRectRefToLow(getVectorFrame(inControls).united(getVectorFrame(outControls)));
    // With a thickness of 1, the margin is 21 on each side.
    return r.united(handles).adjusted(-(t + 20), -(t + 20), t + 20, t + 20);
}

// The whole bounding rectangle counts as a hit, not just the line.
bool BezierObject::ptInObject(const PlotHost *plot, const QPointF &point) const
{
    return getBoundingRect(plot, 0).contains(point);
}

// Below level 2 this tests the corners of the bounding rectangle. From level 2 it returns the
// index of the anchor hit, and from level 3 the handles count too. The hit is also recorded for
// moveControlPoint and draw, and cleared first so that a miss leaves no old one behind.
int BezierObject::ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel)
{
    hitPointKind = NoHit;
    hitAnchor = -1;
    if (selectionLevel < 2)
        return rectPtInCorner(getBoundingRect(plot, 0), plot, point);
    // Keeps the target 8 screen pixels wide in low-resolution units: at a resolution of 96 that is
    // 6.
    const double s = 8 * 72.0 / plot->getResolution();
    const QVector<QPointF> a = plot->MapVectorRefToLow(anchors);
    const QVector<QPointF> in = plot->MapVectorRefToLow(inControls);
    const QVector<QPointF> out = plot->MapVectorRefToLow(outControls);
    for (int i = 0; i < a.size(); ++i) {
        int kind = NoHit;
        // Anchors are tested before handles, so an anchor whose handles still lie on it can be
        // picked.
        if (squareAround(a.at(i), s, s).contains(point))
            kind = AnchorHit;
        else if (selectionLevel >= 3 && squareAround(in.at(i), s, s).contains(point))
            kind = InControlHit;
        else if (selectionLevel >= 3 && squareAround(out.at(i), s, s).contains(point))
            kind = OutControlHit;
        if (kind != NoHit) {
            hitPointKind = kind;
            hitAnchor = i;
            return i;
        }
    }
    return -1;
}

void BezierObject::move(PlotHost *plot, const QPointF &delta, bool)
{
    // The offset is in low-resolution units, so each list is mapped there, shifted and mapped
    // back. Controls move with their anchors, which keeps the shape.
    for (QVector<QPointF> *list : {&anchors, &inControls, &outControls}) {
        QVector<QPointF> low = plot->MapVectorRefToLow(*list);
        for (QPointF &p : low)
            p += delta;
        *list = plot->MapVectorLowToRef(low);
    }
    frame = getBezierFrame(inControls, anchors, outControls);
}

void BezierObject::resize(PlotHost *plot, const QRectF &rect)
{
    if (anchors.isEmpty())
        return;
    const QRectF target = plot->MapRectLowToRef(rect);
    // All three lists are mapped from the same old frame, so the frame may only be recomputed
    // after the loop.
    for (QVector<QPointF> *list : {&anchors, &inControls, &outControls})
        mapPointsInto(*list, frame, target);
    frame = getBezierFrame(inControls, anchors, outControls);
}

void BezierObject::draw(QPainter *painter, PlotHost *plot, double resolution, double, const QRectF &target,
                        int selectionLevel, bool onScreen, int, bool)
{
    if (anchors.isEmpty())
        return;
    const QVector<QPointF> a = plot->MapVectorRefToLocal(anchors, target);
    const QVector<QPointF> in = plot->MapVectorRefToLocal(inControls, target);
    const QVector<QPointF> out = plot->MapVectorRefToLocal(outControls, target);
    // The curve is generated from points already mapped to the target, so its steps follow the
    // size drawn.
    const QVector<QPointF> curve = generateBezier(in, a, out);
    if (buildState == WaitingForAnchor || buildState == DraggingHandles) {
        painter->save();
        drawBuildingPen(painter);
        if (a.size() >= 2)
            painter->drawPolyline(curve.constData(), curve.size());
        if (buildState == WaitingForAnchor) {
            // A point at (0, 0) counts as not set, which is how finalizeBuildBezier and
            // readFromStream leave these.
            if (!lastPoint.isNull() && !trackPoint.isNull())
                painter->drawLine(plot->MapPtRefToLocal(lastPoint, target), plot->MapPtRefToLocal(trackPoint, target));
        } else if (!trackPoint.isNull() && !inHandlePoint.isNull() && !outHandlePoint.isNull()) {
            painter->drawLine(plot->MapPtRefToLocal(inHandlePoint, target),
                              plot->MapPtRefToLocal(outHandlePoint, target));
            drawPointFrame(painter, plot->MapPtRefToLocal(trackPoint, target));
        }
        painter->restore();
    } else {
        drawFilledPointList(painter, curve, false, attributes, plot->getColorTable(), resolution,
                            plot->MapRectRefToLocal(frame, target));
    }
    if (selectionLevel == 0 || !onScreen)
        return;
    if (selectionLevel == 1) {
        drawBoundingSelection(painter, plot->MapRectLowToScreen(getBoundingRect(plot, 0)));
        return;
    }
    for (const QPointF &p : a)
        drawPointFrame(painter, p);
    // Handles are shown only for the anchor last hit. The upper bound matters because points may
    // have been removed since.
    if (selectionLevel >= 3 && hitAnchor >= 0 && hitAnchor < a.size()) {
        painter->save();
        drawBuildingPen(painter);
        painter->drawLine(in.at(hitAnchor), out.at(hitAnchor));
        drawPointFrame(painter, in.at(hitAnchor));
        drawPointFrame(painter, out.at(hitAnchor));
        painter->restore();
    }
}

QDataStream &BezierObject::writeToStream(QDataStream &stream, int option) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << frame;
    writePointList(stream, anchors);
    writePointList(stream, inControls);
    writePointList(stream, outControls);
    writeTypeAndAttributes(stream, option);
    return stream;
}

QDataStream &BezierObject::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QRectF readFrame;
    stream >> readFrame;
    checkReadStatus(stream);
    // Read into locals first, so lists of unequal length are refused while the object still has
    // its old points.
    QVector<QPointF> readAnchors = readPointList(stream);
    QVector<QPointF> readIn = readPointList(stream);
    QVector<QPointF> readOut = readPointList(stream);
    // The three lists go together point for point.
    if (readIn.size() != readAnchors.size() || readOut.size() != readAnchors.size())
        throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
    frame = readFrame;
    anchors = readAnchors;
    inControls = readIn;
    outControls = readOut;
    // A build or hit in progress refers to the old points, so both are dropped along with them.
    buildState = NotBuilding;
    hitPointKind = NoHit;
    hitAnchor = -1;
    lastPoint = trackPoint = inHandlePoint = outHandlePoint = QPointF(0, 0);
    readTypeAndAttributes(stream);
    return stream;
}
