/*
 * Takes a type code and holder record through the general holder checks, then reads the same bytes
 * again into a fresh holder and edits that object according to its concrete class. exerciseInput
 * drives the sequence and editByKind switches on the object's type code. The edits and the final
 * drawing share one small plot, so each drawing pass sees the geometry the edits left behind.
 */
#pragma once

// What the drawing-object fuzz target does with one input, shared with the
// test that runs the inputs kept from it: the holder is read, written back,
// drawn, hit-tested, moved and resized as every holder is, and then edited
// through the operations of its kind and drawn again for a printer.

#include "plot/canvas/PlotFuzzing.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/settings/LAttributes.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"

namespace DrawObjectFuzzing
{

// Works on the object directly rather than through an order list entry, so the plot serves for
// coordinate mapping and settings. The casts below rely on getType naming the concrete class.
inline void editByKind(Plot &plot, AbstractPObject &object)
{
    // Mapped to reference units because the addPt calls below take their points in those units
    // too, while the hit tests and moves that are handed the plot get page points.
    const QRectF closeBox = plot.MapRectLowToRef(QRectF(0, 0, 10, 10));
    const QPointF points[] = {{0, 0}, {15, 15}, {30, 60}, {60, 30}, {119, 1}};
    switch (object.getType()) {
    case LineObjectType: {
        auto &line = static_cast<LineObject &>(object);
        // The range starts at -1 so that a negative style is tried as well.
        for (int style = -1; style <= 12; ++style)
            line.setArrowType(&plot, style);
        // Handles 7, 8 and 9 pick points 2, 3 and 4, and only handle 9 passes true.
        for (int handle = 7; handle <= 9; ++handle)
            line.rotateLine(&plot, points[handle % 5], handle, handle == 9);
        line.moveLine(&plot, points[1], points[2]);
        break;
    }
    case PolygonObjectType: {
        auto &polygon = static_cast<PolygonObject &>(object);
        for (const QPointF &p : points) {
            polygon.ptInPolyLine(&plot, p);
            for (int level = 1; level <= 3; ++level)
                polygon.ptInCorner(&plot, p, level);
        }
        // Counted before the loop, since addControlPoint may lengthen the polygon while it runs.
        // With 2 points n goes from -1 to 2, which covers one index before the first and one past
        // the last; the cap of 4 keeps large polygons to five rounds.
        const int count = polygon.getPolyPoints().size();
        for (int n = -1; n <= count && n < 4; ++n) {
            polygon.addControlPoint(n);
            polygon.moveControlPoint(&plot, points[1], points[3], n, n % 2 == 0);
        }
        for (const QPointF &p : points) {
            polygon.addPt(plot.MapPtLowToRef(p), true, closeBox);
            polygon.rotateLine(plot.MapPtLowToRef(p), false);
        }
        polygon.deleteNthPoint(-1);
        polygon.finalizeBuildPolygon();
        break;
    }
    case BezierObjectType: {
        auto &curve = static_cast<BezierObject &>(object);
        for (const QPointF &p : points) {
            for (int level = 1; level <= 3; ++level) {
                // The hit result is passed on whatever it is, so a miss reaches moveControlPoint
                // as well.
                const int hit = curve.ptInCorner(&plot, p, level);
                curve.moveControlPoint(&plot, p, p + QPointF(3, 4), hit, level == 3);
            }
        }
        curve.setBezierPoints(curve.getBezierPts());
        // Each round adds a point, turns its control line, adds a second point 5 page points
        // further along both axes and rotates, so the curve grows between rotations.
        for (const QPointF &p : points) {
            curve.addPt(plot.MapPtLowToRef(p), false, false, closeBox);
            curve.rotateControlLine(plot.MapPtLowToRef(p + QPointF(5, 5)), true, -1);
            curve.addPt(plot.MapPtLowToRef(p + QPointF(5, 5)), true, true, closeBox);
            curve.rotateLine(plot.MapPtLowToRef(p), true);
        }
        curve.deleteNthPoint(1);
        curve.finalizeBuildBezier();
        break;
    }
    case ArcObjectType: {
        auto &arc = static_cast<ArcObject &>(object);
        arc.setArcQuad(arc.getArcQuad() + 1);
        break;
    }
    case TableObjectType: {
        auto &table = static_cast<TableObject &>(object);
        LAttributes a;
        a.justification = 2;
        a.size = 30;
        for (int index = 0; index <= 7; ++index)
            table.setTableAttribute(index, a);
        table.calcTableFrame(TableLabelOptions(plot.getPlotSettings().labelOptions), 300, 300 / 72.0);
        break;
    }
    case LayoutObjectType: {
        auto &layout = static_cast<LayoutObject &>(object);
        QRectF axis;
        QRectF frame;
        // The same two rectangles go back in through setPLObjFrame below, once for each mode from
        // -1 to 1.
        layout.getPLObjFrame(&plot, axis, frame);
        layout.getPLObjRatio(&plot);
        layout.checkForceRatio(&plot);
        for (int kind = 0; kind <= 6; ++kind)
            layout.getSelectionRect(&plot, kind);
        for (int mode = -1; mode <= 1; ++mode)
            layout.setPLObjFrame(axis, frame, mode, mode == 1);
        layout.setDoNotDraw(false);
        break;
    }
    // Other kinds get no edits here but are still drawn by the caller.
    default: break;
    }
}

// A type code, then a holder record. True when the record was read.
inline bool exerciseInput(const QByteArray &bytes)
{
    // Returns false for input under two bytes or a record whose reading throws MPException. The
    // read below needs no handler of its own because the same bytes have just been read without
    // one.
    if (!PlotFuzzing::exerciseHolder(bytes))
        return false;
    QDataStream in(bytes);
    short type = 0;
    in >> type;
    PlotObject holder;
    // The type is set before reading, as in exerciseHolder, and the stream already stands just
    // past the type code.
    holder.setObjectData(type);
    holder.readFromStream(in);
    AbstractPObject *object = holder.getObject();
    // A record can be read and yet leave no object, which still counts as read.
    if (!object)
        return true;
    // Declared before the plot, so it is destroyed after it and puts the master style back last,
    // undoing what the edits changed there.
    PlotFuzzing::KeepMasterStyle keep;
    const auto plot = PlotFuzzing::smallPlot(1);
    editByKind(*plot, *object);
    // 11811 dots per metre is 300 dpi (11811 x 0.0254 = 300), matching the resolution and the 300
    // / 72 scale given to draw.
    QPainter p(&PlotFuzzing::whitePage(500, 11811));
    // Level 0 draws with both flags false, level 1 with both true, and levels 2 and 3 with only
    // the first true; level 3 also passes 0 where the others pass 2.
    for (int level = 0; level <= 3; ++level)
        object->draw(&p, plot.get(), 300, 300 / 72.0, QRectF(0, 0, 500, 500), level, level > 0, level == 3 ? 0 : 2,
                     level == 1);
    return true;
}

} // namespace DrawObjectFuzzing
