/*
 * Checks how drawing objects on a plot are built, hit, dragged, moved, resized and drawn:
 * polygons, Bezier curves, lines, layout objects that show another plot window, and tables. Most
 * tests set up geometry in points (low-resolution units), map it to reference units through a plot
 * from squarePlot, call the object, and map the result back to points for comparison. Drawing
 * tests instead render a page into a white image and count coloured pixels in chosen regions.
 * Tests that need real plot windows register them with the application first, because a layout
 * object finds its plot by position in the application's window lists, and unregister them
 * afterwards.
 */
#include "DrawObjectFixtures.h"
#include "plot/canvas/PlotFixtures.h"
#include "core/Accessors.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <memory>

using namespace DrawObjects;

namespace
{

// The tolerance is absolute, applied to x and y separately, and inclusive. It absorbs the rounding
// left by mapping points to reference units and back, where an exact comparison could fail.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-6)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

// Compares two opposite corners rather than position and size, so an error in origin and one in
// width add up at the bottom right corner and must stay within the tolerance together.
bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-6)
{
    return near(a.topLeft(), b.topLeft(), tolerance) && near(a.bottomRight(), b.bottomRight(), tolerance);
}

// Counts the pixels of the region that are not white. Alpha is forced to opaque before the
// comparison, so a pixel is judged by its colour alone. It relies on the image having been filled
// with white before drawing.
int inkIn(const QImage &image, const QRect &region)
{
    int n = 0;
    // Clipping keeps image.pixel inside the image. A region wholly outside gives an empty
    // rectangle whose bottom lies above its top, so the loops do not run and the count is 0.
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    return n;
}

// Plot windows registered with the application for a test, and gone after it.
class Windows
{
public:
    // The returned pointer is borrowed: this object keeps ownership. It stays valid when further
    // windows are added, since the vector moves its unique_ptr elements and not the windows they
    // point to. The plot gets its dimensions before the window is registered, so whatever finds it
    // in the lists sees a square of the given side.
    PlotWindow *add(double side)
    {
        auto window = std::make_unique<PlotWindow>(MPApplication::instance()->getMasterPlotSettings(),
                                                   GeneralFitTable(), 1, nullptr);
        window->getPlot()->getPlotSettings().initDimensions(QRectF(0, 0, side, side));
        MPApplication::instance()->addWindowToLists(window.get(), PlotWindowType);
        windows.push_back(std::move(window));
        return windows.back().get();
    }
    // Unregistering happens in the destructor body, which runs before the vector member is
    // destroyed. The windows are therefore still alive when their ids are read, and the
    // application's lists keep no pointer to a deleted window.
    ~Windows()
    {
        for (const auto &w : windows)
            MPApplication::instance()->removePlotWindowFromAllLists(w->getWindowId());
    }

private:
    std::vector<std::unique_ptr<PlotWindow>> windows;
};

// Renders the page at 72 dpi and scale 1, so one image pixel is one point and the tests can use
// page coordinates as pixel coordinates. An outputKind of 0 stands for the screen, where name tags
// and labels appear; the tests pass 1 for a picture without them.
QImage drawPage(Plot &page, int outputKind, double extent = 600)
{
    const int pixels = static_cast<int>(extent);
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    page.drawOrderList(&p, QRectF(0, 0, extent, extent), 72, 1, 1, outputKind == 0, outputKind);
    // The painter has to let go of the image before the image is returned to the caller.
    p.end();
    return image;
}

} // namespace

// QtTest runs the private slots as tests in the order of their declaration, and a slot with the
// suffix _data supplies the rows for the slot of the same name. A new test must be declared here
// to run at all.
class tst_DrawObjectEditing : public QObject
{
    Q_OBJECT
private slots:
    void polygonClicks_data();
    void polygonClicks();
    void polygonFinishing_data();
    void polygonFinishing();
    void polygonDeleteNthPoint_data();
    void polygonDeleteNthPoint();
    void polygonAddControlPoint_data();
    void polygonAddControlPoint();
    void polygonPtInPolyLine_data();
    void polygonPtInPolyLine();
    void polygonVertexDrags_data();
    void polygonVertexDrags();
    void polygonVertexHandlesAtZoom();
    void flatPointListsStaySelectable_data();
    void flatPointListsStaySelectable();
    void bezierPressDragRelease();
    void bezierPressesNearLastAnchorIgnored();
    void bezierHandleDrags_data();
    void bezierHandleDrags();
    void bezierPoints_data();
    void bezierPoints();
    void bezierDeleteNthPoint_data();
    void bezierDeleteNthPoint();
    void bezierRepaintAreaHoldsHandles();
    void lineRotation_data();
    void lineRotation();
    void lineMoves();
    void lineArrowTypes_data();
    void lineArrowTypes();
    void lineResizeStaysInTarget_data();
    void lineResizeStaysInTarget();
    void lineHitsAndBounds();
    void layoutGeometry_data();
    void layoutGeometry();
    void layoutMoveAddsHundredths();
    void layoutResizeMakesFixedSize();
    void layoutShowsThePlotWindow();
    void layoutFlagsAndPlaceholder();
    void layoutShowingItsOwnPageDrawsPlaceholder_data();
    void layoutShowingItsOwnPageDrawsPlaceholder();
    void tablesRelaidThroughThePlot();
};

// Each row lists clicks in reference units and what the polygon should hold after the last one.
// State 1 means it is still being built, state 2 that it has been closed and waits to be finished.
void tst_DrawObjectEditing::polygonClicks_data()
{
    QTest::addColumn<QVector<QPointF>>("clicks");
    QTest::addColumn<bool>("constrain");
    QTest::addColumn<bool>("tolerance");
    QTest::addColumn<bool>("closing");
    QTest::addColumn<QVector<QPointF>>("vertices");
    QTest::addColumn<int>("state");
    // The first click starts the polygon; the tolerance square is 300 x 300
    // reference units (10 points).
    QTest::newRow("close box closes after two vertices")
        << QVector<QPointF>{{0, 0}, {1000, 0}, {100, 100}} << false << true << true
        << QVector<QPointF>{{0, 0}, {1000, 0}} << 2;
    // The tolerance square is centred on a vertex, so it reaches 150 units to each side. The last
    // click (-140, 140) is within that distance of (0, 0) on both axes and closes the polygon
    // without becoming a vertex.
    QTest::newRow("three vertices, then closed") << QVector<QPointF>{{0, 0}, {1000, 0}, {1000, 1000}, {-140, 140}}
                                                 << false << true << true
                                                 << QVector<QPointF>{{0, 0}, {1000, 0}, {1000, 1000}} << 2;
    QTest::newRow("one vertex ignores a press beside it")
        << QVector<QPointF>{{0, 0}, {100, 100}} << false << true << false << QVector<QPointF>{{0, 0}} << 1;
    // The third click is 20 and 10 units from the last vertex (1000, 0), inside the 150 units
    // allowed, so it is dropped just like the exact repeat after it.
    QTest::newRow("a repeated click adds nothing")
        << QVector<QPointF>{{0, 0}, {1000, 0}, {1020, 10}, {1000, 0}} << false << true << false
        << QVector<QPointF>{{0, 0}, {1000, 0}} << 1;
    QTest::newRow("without tolerance the same point adds nothing")
        << QVector<QPointF>{{5, 5}, {5, 5}, {6, 5}} << false << false << false << QVector<QPointF>{{5, 5}, {6, 5}}
        << 1;
    // Each click is turned to the nearest multiple of 45 degrees as seen from the previous vertex.
    // (1000, 300) lies about 17 degrees off horizontal and becomes (1000, 0). From there (1500,
    // 1400) is 500 across and 1400 down, nearer to vertical, so it becomes (1000, 1400).
    QTest::newRow("held to 45 degrees") << QVector<QPointF>{{0, 0}, {1000, 300}, {1500, 1400}} << true << true
                                        << false << QVector<QPointF>{{0, 0}, {1000, 0}, {1000, 1400}} << 1;
    QTest::newRow("closed waits, further clicks change nothing")
        << QVector<QPointF>{{0, 0}, {1000, 0}, {0, 0}, {3000, 3000}} << false << true << true
        << QVector<QPointF>{{0, 0}, {1000, 0}} << 2;
}

void tst_DrawObjectEditing::polygonClicks()
{
    QFETCH(QVector<QPointF>, clicks);
    QFETCH(bool, constrain);
    QFETCH(bool, tolerance);
    QFETCH(bool, closing);
    QFETCH(QVector<QPointF>, vertices);
    QFETCH(int, state);
    const auto plot = squarePlot(200);
    const QRectF closeBox = tolerance ? plot->MapRectLowToRef(QRectF(0, 0, 10, 10)) : QRectF();
    // Pins the scale that the click data depend on: 10 points are 300 reference units, or 30 units
    // to a point. If the mapping changed, this fails first and explains the failures that would
    // follow.
    QCOMPARE(closeBox.size(), tolerance ? QSizeF(300, 300) : QSizeF(0, 0));
    PolygonObject polygon{Attributes()};
    // Each pass overwrites the answer, so the comparison below sees what the last click returned.
    // In the row that goes on clicking after closing, this shows that addPt still reports a closed
    // polygon.
    bool closed = false;
    for (const QPointF &p : clicks)
        closed = polygon.addPt(p, constrain, closeBox);
    QCOMPARE(closed, closing);
    QCOMPARE(polygon.getPolyPoints(), vertices);
    QCOMPARE(polygon.getBuildState(), state);
    QCOMPARE(polygon.getIsClosedCurve(), closing);
    if (!closing)
        QCOMPARE(polygon.getLastPoint(), vertices.last());
}

// The discard column is the return value of finalizeBuildPolygon: true tells the caller that the
// object is not worth keeping. Equal first and last vertices are merged into one and mark the
// polygon closed, so four points with equal ends leave three.
void tst_DrawObjectEditing::polygonFinishing_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<bool>("discard");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("equal ends merge") << QVector<QPointF>{{0, 0}, {100, 0}, {100, 50}, {0, 0}} << false << 3 << true
                                      << QRectF(0, 0, 100, 50);
    QTest::newRow("open") << QVector<QPointF>{{0, 0}, {100, 0}, {100, 50}} << false << 3 << false
                          << QRectF(0, 0, 100, 50);
    QTest::newRow("one vertex is discarded") << QVector<QPointF>{{7, 8}} << true << 1 << false << QRectF(7, 8, 0, 0);
    // Merging the equal ends leaves one vertex, yet this polygon is not discarded, unlike the one
    // that started with a single vertex. The discard decision therefore follows the count before
    // merging.
    QTest::newRow("two equal vertices keep one") << QVector<QPointF>{{7, 8}, {7, 8}} << false << 1 << true
                                                 << QRectF(7, 8, 0, 0);
}

void tst_DrawObjectEditing::polygonFinishing()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(bool, discard);
    QFETCH(int, count);
    QFETCH(bool, closed);
    QFETCH(QRectF, frame);
    PolygonObject polygon(points.first(), Attributes());
    for (int i = 1; i < points.size(); ++i)
        polygon.addPt(points.at(i), false, QRectF());
    // addPt refuses a point equal to the last vertex, so clicks alone could not produce a list
    // such as (7, 8), (7, 8). Setting the list directly makes finalizeBuildPolygon start from
    // exactly the points of the row.
    polygon.setPolyPoints(points);
    QCOMPARE(polygon.finalizeBuildPolygon(), discard);
    QCOMPARE(polygon.getPolyPoints().size(), count);
    QCOMPARE(polygon.getIsClosedCurve(), closed);
    QCOMPARE(polygon.getFrame(), frame);
    // Finishing also resets the building state to 0 and clears the track point, so nothing of the
    // rubber band outlives the build.
    QCOMPARE(polygon.getBuildState(), 0);
    QCOMPARE(polygon.getTrackPoint(), QPointF(0, 0));
}

// For a polygon, -1 stands for the last vertex, while the 0 and 3 tried here on three vertices
// remove nothing. The result is true when no vertex is left, which also holds for a list that was
// empty from the start.
void tst_DrawObjectEditing::polygonDeleteNthPoint_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("left");
    QTest::newRow("3 changes nothing") << QVector<QPointF>{{1, 1}, {2, 2}, {3, 3}} << 3 << false << 3;
    QTest::newRow("0 changes nothing") << QVector<QPointF>{{1, 1}, {2, 2}, {3, 3}} << 0 << false << 3;
    QTest::newRow("last of three") << QVector<QPointF>{{1, 1}, {2, 2}, {3, 3}} << -1 << false << 2;
    QTest::newRow("the only vertex") << QVector<QPointF>{{1, 1}} << -1 << true << 0;
    QTest::newRow("none") << QVector<QPointF>{} << -1 << true << 0;
}

void tst_DrawObjectEditing::polygonDeleteNthPoint()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(int, n);
    QFETCH(bool, result);
    QFETCH(int, left);
    PolygonObject polygon{Attributes()};
    polygon.setPolyPoints(points);
    QCOMPARE(polygon.deleteNthPoint(n), result);
    QCOMPARE(polygon.getPolyPoints(), points.mid(0, left));
    // The last point is compared only where a vertex was removed and another remains. For an
    // emptied list there is no expected point to read from the row.
    if (left > 0 && left < points.size())
        QCOMPARE(polygon.getLastPoint(), points.at(left - 1));
}

// addControlPoint(n) puts the midpoint of the edge from vertex n to vertex n + 1 between the two.
// Edge 1 runs from (100, 0) to (100, 50), so (100, 25) becomes the new vertex 2.
void tst_DrawObjectEditing::polygonAddControlPoint_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<QPointF>>("expected");
    const QVector<QPointF> base{{0, 0}, {100, 0}, {100, 50}};
    QTest::newRow("first edge") << 0 << QVector<QPointF>{{0, 0}, {50, 0}, {100, 0}, {100, 50}};
    QTest::newRow("last edge") << 1 << QVector<QPointF>{{0, 0}, {100, 0}, {100, 25}, {100, 50}};
    QTest::newRow("count - 1, the closing edge") << 2 << base;
    QTest::newRow("negative") << -1 << base;
}

void tst_DrawObjectEditing::polygonAddControlPoint()
{
    QFETCH(int, n);
    QFETCH(QVector<QPointF>, expected);
    PolygonObject polygon{Attributes()};
    polygon.setPolyPoints({{0, 0}, {100, 0}, {100, 50}});
    // The polygon is closed here on purpose: it shows that even then the edge from the last vertex
    // back to the first, index 2, is not split.
    polygon.setIsClosedCurve(true);
    polygon.addControlPoint(n);
    QCOMPARE(polygon.getPolyPoints(), expected);
    // A midpoint lies on an existing edge, so the frame must come out unchanged after an
    // insertion.
    if (expected.size() == 4)
        QCOMPARE(polygon.getFrame(), QRectF(0, 0, 100, 50));
}

// The result is the index of the edge's first vertex, or -1 for a miss. The diagonal edge from
// (20, 20) to (120, 70) passes through (70, 45); the point (70, 48) is about 2.7 points away from
// it at right angles and misses, while 0.4 points beside the vertical edge still hits.
void tst_DrawObjectEditing::polygonPtInPolyLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("edge");
    // (20, 20), (120, 70), (120, 170), (20, 170) in points.
    QTest::newRow("diagonal edge") << QPointF(70, 45) << 0;
    QTest::newRow("beside the diagonal") << QPointF(70, 48) << -1;
    QTest::newRow("vertical edge") << QPointF(120, 100) << 1;
    QTest::newRow("half a point off the vertical edge") << QPointF(120.4, 100) << 1;
    QTest::newRow("horizontal edge") << QPointF(70, 170) << 2;
    QTest::newRow("inside") << QPointF(70, 100) << -1;
    QTest::newRow("the closing edge is no edge") << QPointF(20, 100) << -1;
}

void tst_DrawObjectEditing::polygonPtInPolyLine()
{
    QFETCH(QPointF, point);
    QFETCH(int, edge);
    const auto plot = squarePlot(200);
    PolygonObject polygon{Attributes()};
    polygon.setPolyPoints(plot->MapVectorLowToRef({{20, 20}, {120, 70}, {120, 170}, {20, 170}}));
    QCOMPARE(polygon.ptInPolyLine(plot.get(), point), edge);
}

// A free drag adds the pointer's movement, here (30, 12), to the vertex: (100, 10) becomes (130,
// 22). A constrained drag instead takes the pointer's end position and turns it to a multiple of
// 45 degrees round the neighbouring vertex.
void tst_DrawObjectEditing::polygonVertexDrags_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("constrain");
    QTest::addColumn<QVector<QPointF>>("expected");
    // Points in low-resolution units; the drag is from (50, 50) to (80, 62).
    QTest::newRow("free") << QVector<QPointF>{{10, 10}, {100, 10}} << 1 << false << QVector<QPointF>{{10, 10}, {130, 22}};
    // From the previous vertex (10, 10) the pointer at (80, 62) is 70 across and 52 down, nearest
    // to the diagonal. The larger distance, 70, is kept on both axes, which gives (80, 80).
    QTest::newRow("held to the previous vertex, diagonal") << QVector<QPointF>{{10, 10}, {100, 10}} << 1 << true
                                                           << QVector<QPointF>{{10, 10}, {80, 80}};
    // Vertex 0 has no predecessor, so vertex 1 at (100, 10) is the pivot. The pointer is 20 to its
    // left and 52 below, nearest to vertical, so x becomes 100 and y stays 62.
    QTest::newRow("vertex 0 held to vertex 1, vertical") << QVector<QPointF>{{10, 10}, {100, 10}} << 0 << true
                                                         << QVector<QPointF>{{100, 62}, {100, 10}};
    // With a single vertex there is no pivot, so the constraint is ignored and the movement (30,
    // 12) is added.
    QTest::newRow("the only vertex moves freely when held") << QVector<QPointF>{{10, 10}} << 0 << true
                                                            << QVector<QPointF>{{40, 22}};
    QTest::newRow("outside the list") << QVector<QPointF>{{10, 10}} << 1 << false << QVector<QPointF>{{10, 10}};
}

void tst_DrawObjectEditing::polygonVertexDrags()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(int, n);
    QFETCH(bool, constrain);
    QFETCH(QVector<QPointF>, expected);
    const auto plot = squarePlot(200);
    PolygonObject polygon{Attributes()};
    polygon.setPolyPoints(plot->MapVectorLowToRef(points));
    polygon.moveControlPoint(plot.get(), QPointF(50, 50), QPointF(80, 62), n, constrain);
    const QVector<QPointF> low = plot->MapVectorRefToLow(polygon.getPolyPoints());
    // The sizes are compared before the loop because it reads both lists by the same index.
    QCOMPARE(low.size(), expected.size());
    for (int i = 0; i < low.size(); ++i)
        QVERIFY2(near(low.at(i), expected.at(i)), qPrintable(QStringLiteral("vertex %1").arg(i)));
}

void tst_DrawObjectEditing::polygonVertexHandlesAtZoom()
{
    const auto plot = squarePlot(200, 144);
    PolygonObject polygon{Attributes()};
    polygon.setPolyPoints(plot->MapVectorLowToRef({{20, 20}, {120, 70}}));
    polygon.finalizeBuildPolygon();
    // At 200 % a handle is 8 pixels, 4 points, wide.
    QCOMPARE(polygon.ptInCorner(plot.get(), QPointF(121.9, 71.9), 2), 1);
    QCOMPARE(polygon.ptInCorner(plot.get(), QPointF(122.1, 70), 2), -1);
    QCOMPARE(polygon.ptInCorner(plot.get(), QPointF(20, 20), 3), 0);
    // Below level 2 the frame handles answer.
    QCOMPARE(polygon.ptInCorner(plot.get(), polygon.getBoundingRect(plot.get(), 0).topLeft(), 1), 0);
}

// A perfectly horizontal or vertical list has a frame without height or width, and a QRectF of
// that kind contains no point. Hit tests, handles and resizing must cope with it without dividing
// by the missing extent.
void tst_DrawObjectEditing::flatPointListsStaySelectable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("horizontal polyline") << 5 << true;
    QTest::newRow("vertical polyline") << 5 << false;
    QTest::newRow("horizontal curve") << 7 << true;
    QTest::newRow("vertical curve") << 7 << false;
}

void tst_DrawObjectEditing::flatPointListsStaySelectable()
{
    QFETCH(int, type);
    QFETCH(bool, horizontal);
    const auto plot = squarePlot(200);
    const QVector<QPointF> low = horizontal ? QVector<QPointF>{{20, 50}, {120, 50}} : QVector<QPointF>{{50, 20}, {50, 120}};
    const QVector<QPointF> points = plot->MapVectorLowToRef(low);
    PlotObject holder;
    holder.setObjectData(type);
    AbstractPObject *object = holder.getObject();
    // The type decides which class the holder created, and the static casts depend on this branch:
    // they do no check of their own, so a new type in the data needs a branch here too.
    if (type == PolygonObjectType) {
        auto *polygon = static_cast<PolygonObject *>(object);
        polygon->setPolyPoints(points);
        polygon->finalizeBuildPolygon();
    } else {
        auto *curve = static_cast<BezierObject *>(object);
        // Each anchor is given with both handles on top of it, in the order incoming handle,
        // anchor, outgoing handle. Such a curve is the straight segment between the two anchors,
        // so it can share the checks made for the polyline.
        curve->setBezierPoints({points[0], points[0], points[0], points[1], points[1], points[1]});
        curve->finalizeBuildBezier();
    }
    const QPointF middle = (low[0] + low[1]) / 2;
    QVERIFY(object->ptInObject(plot.get(), middle));
    // Three points to the side must miss, which keeps the help given to flat objects from turning
    // into a wide area that catches clicks meant for something else.
    QVERIFY(!object->ptInObject(plot.get(), middle + (horizontal ? QPointF(0, 3) : QPointF(3, 0))));
    const QRectF bounds = object->getBoundingRect(plot.get(), 0);
    QVERIFY(bounds.width() > 0 && bounds.height() > 0);
    // Its end handles can be hit, and it moves and resizes into the target.
    QVERIFY(object->ptInCorner(plot.get(), bounds.bottomRight(), 1) != -1);
    object->move(plot.get(), QPointF(5, 7), true);
    QVERIFY(object->ptInObject(plot.get(), middle + QPointF(5, 7)));
    // Only one direction of the object has an extent that can be stretched to the target. The
    // other has nothing to scale, so the object must still end up inside the target, within one
    // point on each side.
    const QRectF target(30, 30, 60, 60);
    object->resize(plot.get(), target);
    const QRectF after = object->getBoundingRect(plot.get(), 5);
    QVERIFY2(target.adjusted(-1, -1, 1, 1).contains(after),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(after.x()).arg(after.y()).arg(after.width()).arg(after.height())));
    if (type == PolygonObjectType)
        QCOMPARE(static_cast<PolygonObject *>(object)->ptInPolyLine(plot.get(), target.center()), 0);
}

// Follows one curve through its building states: 2 while an anchor is pressed and its handles can
// be pulled, 1 after the release while the next press is awaited, and 0 once finished. The third
// argument of addPt tells a release (true) from a press (false), and a press is what adds an
// anchor.
void tst_DrawObjectEditing::bezierPressDragRelease()
{
    const QPointF a(1000, 1000);
    BezierObject curve(a, Attributes());
    QCOMPARE(curve.getBuildState(), 2);
    // Dragging the first anchor's handles pulls them out as mirror images.
    curve.rotateControlLine(a + QPointF(300, 400), false, -1);
    QCOMPARE(curve.getOutControls().last(), a + QPointF(300, 400));
    QCOMPARE(curve.getInControls().last(), a - QPointF(300, 400));
    // The release is more than 150 units from the anchor on both axes, outside the tolerance
    // square, so the handles pulled out by the drag are kept.
    QVERIFY(!curve.addPt(a + QPointF(300, 400), false, true, QRectF(0, 0, 300, 300)));
    QCOMPARE(curve.getBuildState(), 1);
    QCOMPARE(curve.getInControls().last(), a - QPointF(300, 400));
    // The rubber band follows the pointer, held to 45 degrees on request.
    curve.rotateLine(QPointF(3000, 1100), true);
    QCOMPARE(curve.getTrackPoint(), QPointF(3000, 1000));
    const QPointF b(3000, 1000);
    QVERIFY(!curve.addPt(b, false, false, QRectF(0, 0, 300, 300)));
    QCOMPARE(curve.getBuildState(), 2);
    QCOMPARE(curve.getAnchors(), (QVector<QPointF>{a, b}));
    // Released on the anchor itself: a corner without handles.
    QVERIFY(!curve.addPt(b, false, true, QRectF(0, 0, 300, 300)));
    QCOMPARE(curve.getInControls().last(), b);
    QCOMPARE(curve.getOutControls().last(), b);
    QVERIFY(!curve.finalizeBuildBezier());
    QCOMPARE(curve.getBuildState(), 0);
    const QVector<QPointF> flat =
        BezierObject::generateBezier(curve.getInControls(), curve.getAnchors(), curve.getOutControls());
    // One segment between two anchors is flattened into 21 points. The frame is taken from these
    // and not from the handles, which may stick out far beyond the visible curve.
    QCOMPARE(flat.size(), 21);
    QCOMPARE(curve.getFrame(), PolygonObject::getVectorFrame(flat));
    // A single anchor is discarded.
    BezierObject lone(a, Attributes());
    QVERIFY(lone.finalizeBuildBezier());
}

// A press within the tolerance square of the last anchor adds nothing and leaves the state at 1.
// The 300-unit square reaches 150 units to each side, so (100, 100) is ignored and (151, 0), one
// unit past the edge, becomes the second anchor.
void tst_DrawObjectEditing::bezierPressesNearLastAnchorIgnored()
{
    BezierObject curve(QPointF(0, 0), Attributes());
    curve.addPt(QPointF(0, 0), false, true, QRectF(0, 0, 300, 300));
    curve.addPt(QPointF(100, 100), false, false, QRectF(0, 0, 300, 300));
    QCOMPARE(curve.getAnchors().size(), 1);
    QCOMPARE(curve.getBuildState(), 1);
    curve.addPt(QPointF(151, 0), false, false, QRectF(0, 0, 300, 300));
    QCOMPARE(curve.getAnchors().size(), 2);
    // Without a tolerance only the very point of a lone anchor is refused.
    BezierObject exact(QPointF(5, 5), Attributes());
    exact.addPt(QPointF(5, 5), false, true, QRectF());
    exact.addPt(QPointF(5, 5), false, false, QRectF());
    QCOMPARE(exact.getAnchors().size(), 1);
}

// The kind of hit is 5 for an anchor, 6 for its incoming handle, 7 for its outgoing handle and 0
// for none. Dragging one handle moves the other by the opposite amount, so the two stay mirror
// images round the anchor.
void tst_DrawObjectEditing::bezierHandleDrags_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QPointF>("grab");
    QTest::addColumn<bool>("constrain");
    QTest::addColumn<int>("hitKind");
    QTest::addColumn<QPointF>("anchorMove");
    QTest::addColumn<QPointF>("inMove");
    QTest::addColumn<QPointF>("outMove");
    // Anchor 1 at (100, 100) points, its handles at (80, 100) and (120, 100);
    // the drag is by (3, 4) points.
    QTest::newRow("outgoing handle turns the incoming one") << 3 << QPointF(120, 100) << false << 7 << QPointF(0, 0)
                                                            << QPointF(-3, -4) << QPointF(3, 4);
    QTest::newRow("incoming handle turns the outgoing one") << 3 << QPointF(80, 100) << false << 6 << QPointF(0, 0)
                                                            << QPointF(3, 4) << QPointF(-3, -4);
    QTest::newRow("anchor carries its handles") << 2 << QPointF(100, 100) << false << 5 << QPointF(3, 4)
                                                << QPointF(3, 4) << QPointF(3, 4);
    QTest::newRow("handles are not hit at level 2") << 2 << QPointF(120, 100) << false << 0 << QPointF(0, 0)
                                                    << QPointF(0, 0) << QPointF(0, 0);
    // The drag would put the handle at (123, 104), which is 23 across and 4 down from the anchor.
    // Held to 45 degrees it becomes (123, 100), a move of (3, 0), and the incoming handle mirrors
    // it with (-3, 0).
    QTest::newRow("held outgoing handle") << 3 << QPointF(120, 100) << true << 7 << QPointF(0, 0) << QPointF(-3, 0)
                                          << QPointF(3, 0);
}

void tst_DrawObjectEditing::bezierHandleDrags()
{
    QFETCH(int, level);
    QFETCH(QPointF, grab);
    QFETCH(bool, constrain);
    QFETCH(int, hitKind);
    QFETCH(QPointF, anchorMove);
    QFETCH(QPointF, inMove);
    QFETCH(QPointF, outMove);
    const auto plot = squarePlot(200);
    BezierObject curve{Attributes()};
    curve.setBezierPoints(plot->MapVectorLowToRef(
        {{20, 20}, {20, 20}, {20, 20}, {80, 100}, {100, 100}, {120, 100}, {150, 150}, {150, 150}, {150, 150}}));
    curve.finalizeBuildBezier();
    // This call must come before the drag: besides returning the anchor's index it records what
    // was hit, and moveControlPoint goes by that record. In the row where nothing is hit, the drag
    // of anchor 1 therefore changes nothing.
    const int hit = curve.ptInCorner(plot.get(), grab, level);
    QCOMPARE(curve.getHitPointKind(), hitKind);
    QCOMPARE(hit, hitKind ? 1 : -1);
    // The screen is the page at 72 dpi: screen and low-resolution points agree.
    curve.moveControlPoint(plot.get(), grab, grab + QPointF(3, 4), 1, constrain);
    const QVector<QPointF> anchors = plot->MapVectorRefToLow(curve.getAnchors());
    const QVector<QPointF> in = plot->MapVectorRefToLow(curve.getInControls());
    const QVector<QPointF> out = plot->MapVectorRefToLow(curve.getOutControls());
    QVERIFY(near(anchors.at(1), QPointF(100, 100) + anchorMove));
    QVERIFY(near(in.at(1), QPointF(80, 100) + inMove));
    QVERIFY(near(out.at(1), QPointF(120, 100) + outMove));
    QVERIFY(near(anchors.at(0), QPointF(20, 20)));
    // Only the anchor last hit can be dragged.
    curve.moveControlPoint(plot.get(), QPointF(0, 0), QPointF(9, 9), 0, false);
    QVERIFY(near(plot->MapPtRefToLow(curve.getAnchors().at(0)), QPointF(20, 20)));
}

// The list holds three points per anchor, so a count that is not a multiple of three is refused,
// reported by true. An empty list is accepted and gives a curve without anchors.
void tst_DrawObjectEditing::bezierPoints_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("anchors");
    QTest::newRow("9 points") << 9 << false << 3;
    QTest::newRow("10 points") << 10 << true << 0;
    QTest::newRow("none") << 0 << false << 0;
}

void tst_DrawObjectEditing::bezierPoints()
{
    QFETCH(int, count);
    QFETCH(bool, refused);
    QFETCH(int, anchors);
    QVector<QPointF> list;
    for (int i = 0; i < count; ++i)
        list.append(QPointF(i, 2 * i));
    // The curve starts with an anchor of its own, which shows that setBezierPoints replaces what
    // was there. After a refusal the curve is empty and does not fall back to (5, 5).
    BezierObject curve(QPointF(5, 5), Attributes());
    QCOMPARE(curve.setBezierPoints(list), refused);
    QCOMPARE(curve.getAnchors().size(), anchors);
    for (int i = 0; i < anchors; ++i) {
        // In each group of three the anchor is in the middle: for anchor 1 the list entries are 3
        // for the incoming handle, 4 for the anchor and 5 for the outgoing handle.
        QCOMPARE(curve.getAnchors().at(i), list.at(3 * i + 1));
        QCOMPARE(curve.getInControls().at(i), list.at(3 * i));
        QCOMPARE(curve.getOutControls().at(i), list.at(3 * i + 2));
    }
    QCOMPARE(curve.getBezierPts(), refused ? QVector<QPointF>() : list);
}

// Unlike a polygon, a curve takes an index beyond its count as the last anchor, just as it does
// -1. Another negative index, -2, removes nothing.
void tst_DrawObjectEditing::bezierDeleteNthPoint_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<QPointF>>("left");
    QTest::addColumn<bool>("empty");
    QTest::newRow("the second") << 1 << QVector<QPointF>{{1, 1}, {7, 7}} << false;
    QTest::newRow("-1 the last") << -1 << QVector<QPointF>{{1, 1}, {4, 4}} << false;
    QTest::newRow("beyond the count, the last") << 5 << QVector<QPointF>{{1, 1}, {4, 4}} << false;
    QTest::newRow("-2 nothing") << -2 << QVector<QPointF>{{1, 1}, {4, 4}, {7, 7}} << false;
}

void tst_DrawObjectEditing::bezierDeleteNthPoint()
{
    QFETCH(int, n);
    QFETCH(QVector<QPointF>, left);
    QFETCH(bool, empty);
    BezierObject curve{Attributes()};
    curve.setBezierPoints({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
    QCOMPARE(curve.deleteNthPoint(n), empty);
    QCOMPARE(curve.getAnchors(), left);
    // The three lists run in parallel and must lose the same entry. Each incoming handle in the
    // data is its anchor minus (1, 1), so a handle left behind by the wrong anchor would show up
    // in the loop.
    QCOMPARE(curve.getInControls().size(), left.size());
    QCOMPARE(curve.getOutControls().size(), left.size());
    for (int i = 0; i < left.size(); ++i)
        QCOMPARE(curve.getInControls().at(i), left.at(i) - QPointF(1, 1));
    QCOMPARE(curve.getLastPoint(), left.last());
}

void tst_DrawObjectEditing::bezierRepaintAreaHoldsHandles()
{
    const auto plot = squarePlot(200);
    BezierObject curve{Attributes()};
    curve.setBezierPoints(plot->MapVectorLowToRef({{10, 10}, {50, 50}, {190, 5}, {60, 195}, {100, 60}, {100, 60}}));
    curve.finalizeBuildBezier();
    // Kind 2 has to cover the handles, since they are drawn outside the curve and would leave
    // traces if the repainted area stopped short of them. Kind 1 follows the curve itself, which
    // reaches only about x = 117 although its handle is at x = 190.
    const QRectF repaint = curve.getBoundingRect(plot.get(), 2);
    for (const QPointF &p : {QPointF(190, 5), QPointF(60, 195), QPointF(10, 10)})
        QVERIFY(repaint.contains(p));
    QVERIFY(!curve.getBoundingRect(plot.get(), 1).contains(QPointF(190, 5)));
}

// Handle 8 is the start of the line and 9 its end; the end that is not dragged is the pivot, and
// another handle number leaves the line alone.
void tst_DrawObjectEditing::lineRotation_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("screen");
    QTest::addColumn<bool>("constrain");
    QTest::addColumn<QLineF>("expected");
    // The line runs from (20, 20) to (100, 20) points; at 144 dpi a screen
    // pixel is half a point.
    QTest::newRow("end, free") << 9 << QPointF(200, 120) << false << QLineF(20, 20, 100, 60);
    // Screen (200, 60) is (100, 30) in points, 80 across and 10 down from the start, so the end is
    // held at y = 20.
    QTest::newRow("end, near horizontal") << 9 << QPointF(200, 60) << true << QLineF(20, 20, 100, 20);
    QTest::newRow("end, near vertical") << 9 << QPointF(60, 200) << true << QLineF(20, 20, 20, 100);
    // Screen (200, 180) is (100, 90) in points, 80 across and 70 down from the start. The larger
    // distance, 80, is used on both axes, giving (100, 100).
    QTest::newRow("end, diagonal") << 9 << QPointF(200, 180) << true << QLineF(20, 20, 100, 100);
    QTest::newRow("start, near horizontal") << 8 << QPointF(40, 80) << true << QLineF(20, 20, 100, 20);
    // Screen (80, 160) is (40, 80) in points, exactly 60 left of and 60 below the end at (100,
    // 20). It is already on the diagonal, so the constraint moves nothing.
    QTest::newRow("start, diagonal to the end") << 8 << QPointF(80, 160) << true << QLineF(40, 80, 100, 20);
    QTest::newRow("other handle") << 3 << QPointF(40, 80) << false << QLineF(20, 20, 100, 20);
}

void tst_DrawObjectEditing::lineRotation()
{
    QFETCH(int, handle);
    QFETCH(QPointF, screen);
    QFETCH(bool, constrain);
    QFETCH(QLineF, expected);
    const auto plot = squarePlot(200, 144);
    LineObject line(QLineF(plot->MapPtLowToRef(QPointF(20, 20)), plot->MapPtLowToRef(QPointF(100, 20))), Attributes());
    line.rotateLine(plot.get(), screen, handle, constrain);
    const QLineF low(plot->MapPtRefToLow(line.getLine().p1()), plot->MapPtRefToLow(line.getLine().p2()));
    QVERIFY2(near(low.p1(), expected.p1()) && near(low.p2(), expected.p2()),
             qPrintable(QStringLiteral("(%1, %2) (%3, %4)").arg(low.x1()).arg(low.y1()).arg(low.x2()).arg(low.y2())));
}

void tst_DrawObjectEditing::lineMoves()
{
    const auto plot = squarePlot(200, 144);
    LineObject line(QLineF(plot->MapPtLowToRef(QPointF(20, 20)), plot->MapPtLowToRef(QPointF(100, 40))), Attributes());
    // moveLine takes two screen positions. Their distance of (20, 40) pixels is (10, 20) points at
    // 144 dpi, so the start goes from (20, 20) to (30, 40).
    line.moveLine(plot.get(), QPointF(10, 10), QPointF(30, 50));
    QVERIFY(near(plot->MapPtRefToLow(line.getLine().p1()), QPointF(30, 40)));
    QVERIFY(near(plot->MapPtRefToLow(line.getLine().p2()), QPointF(110, 60)));
    // move takes points, whatever the resolution. With true the offset is added; with false, as
    // below, the top left corner of the line goes to the given position, so a line spanning (80,
    // 20) ends at (80, 20).
    line.move(plot.get(), QPointF(-10, 5), true);
    QVERIFY(near(plot->MapPtRefToLow(line.getLine().p1()), QPointF(20, 45)));
    line.move(plot.get(), QPointF(0, 0), false);
    QVERIFY(near(plot->MapPtRefToLow(line.getLine().p2()), QPointF(80, 20)));
}

// Styles 0 and 3 select a head of that number, 11 swaps the two ends and keeps the head, and 12 or
// a negative value does nothing. The line starts with type 5, which thus marks the rows where the
// head must not change.
void tst_DrawObjectEditing::lineArrowTypes_data()
{
    QTest::addColumn<QVector<int>>("styles");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("style 3") << QVector<int>{3} << 3 << false;
    QTest::newRow("11 reverses") << QVector<int>{11} << 5 << true;
    QTest::newRow("11 twice restores") << QVector<int>{11, 11} << 5 << false;
    QTest::newRow("12 changes nothing") << QVector<int>{12} << 5 << false;
    QTest::newRow("negative changes nothing") << QVector<int>{-1} << 5 << false;
    QTest::newRow("0 takes no head") << QVector<int>{0} << 0 << false;
}

void tst_DrawObjectEditing::lineArrowTypes()
{
    QFETCH(QVector<int>, styles);
    QFETCH(int, type);
    QFETCH(bool, reversed);
    const auto plot = squarePlot(200);
    const QLineF start(1, 2, 3, 4);
    LineObject line(5, start, Attributes());
    for (int style : styles)
        line.setArrowType(plot.get(), style);
    QCOMPARE(int(line.getArrowData().type), type);
    // A newly chosen head is copied from the plot's settings, with all its measurements, whereas
    // the untouched one must still equal the head made by the constructor.
    QCOMPARE(line.getArrowData(), type == 5 ? ArrowHead(5) : plot->getPlotSettings().arrowHeads.at(type));
    QCOMPARE(line.getLine(), reversed ? QLineF(3, 4, 1, 2) : start);
}

// A line keeps its direction when resized, so start and end must not be swapped. In a direction
// where it has no extent it goes to the middle of the target: the horizontal line lands at y = 60
// + 20 / 2 = 70, the vertical one at x = 50 + 40 / 2 = 70.
void tst_DrawObjectEditing::lineResizeStaysInTarget_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QLineF>("expected");
    // Resized into (50, 60, 40, 20) points.
    QTest::newRow("horizontal") << QLineF(10, 10, 30, 10) << QLineF(50, 70, 90, 70);
    QTest::newRow("vertical, upwards") << QLineF(10, 30, 10, 10) << QLineF(70, 80, 70, 60);
    QTest::newRow("diagonal") << QLineF(10, 10, 30, 30) << QLineF(50, 60, 90, 80);
    QTest::newRow("diagonal, flipped") << QLineF(30, 10, 10, 30) << QLineF(90, 60, 50, 80);
}

void tst_DrawObjectEditing::lineResizeStaysInTarget()
{
    QFETCH(QLineF, line);
    QFETCH(QLineF, expected);
    const auto plot = squarePlot(200);
    LineObject object(QLineF(plot->MapPtLowToRef(line.p1()), plot->MapPtLowToRef(line.p2())), Attributes());
    object.resize(plot.get(), QRectF(50, 60, 40, 20));
    const QLineF low(plot->MapPtRefToLow(object.getLine().p1()), plot->MapPtRefToLow(object.getLine().p2()));
    QVERIFY2(near(low.p1(), expected.p1()) && near(low.p2(), expected.p2()),
             qPrintable(QStringLiteral("(%1, %2) (%3, %4)").arg(low.x1()).arg(low.y1()).arg(low.x2()).arg(low.y2())));
}

void tst_DrawObjectEditing::lineHitsAndBounds()
{
    for (double resolution : {72.0, 144.0, 300.0}) {
        const auto plot = squarePlot(200, resolution);
        LineObject line(ArrowHead(1), QLineF(plot->MapPtLowToRef(QPointF(20, 20)), plot->MapPtLowToRef(QPointF(100, 20))),
                        Attributes());
        // Kind 3 is 6 points beyond kind 1 at every zoom.
        QCOMPARE(line.getBoundingRect(plot.get(), 3), line.getBoundingRect(plot.get(), 1).adjusted(-6, -6, 6, 6));
        // A handle is 8 screen pixels wide, so it reaches 4 pixels from the end point: 4 points at
        // 72 dpi, 2 at 144 and 0.96 at 300. The factors 0.9 and 1.1 test both sides of that edge
        // at each resolution.
        const double half = 4 * 72 / resolution;
        QCOMPARE(line.ptInCorner(plot.get(), QPointF(100 + half * 0.9, 20), 0), 9);
        QCOMPARE(line.ptInCorner(plot.get(), QPointF(100 + half * 1.1, 20), 0), -1);
        QCOMPARE(line.ptInCorner(plot.get(), QPointF(20, 20 - half * 0.9), 0), 8);
        QVERIFY(line.ptInObject(plot.get(), QPointF(60, 20.5)));
        QVERIFY(!line.ptInObject(plot.get(), QPointF(60, 25)));
    }
    const auto plot = squarePlot(200);
    // A line without length gets an empty bounding rectangle even for a kind that would otherwise
    // have an extent, and it cannot be hit at its own point.
    LineObject dot(QLineF(100, 100, 100, 100), Attributes());
    QCOMPARE(dot.getBoundingRect(plot.get(), 2), QRectF(0, 0, 0, 0));
    QVERIFY(!dot.ptInObject(plot.get(), plot->MapPtRefToLow(QPointF(100, 100))));
}

// Sizes and origins in the record are hundredths of an inch, the expected rectangles points, so
// 100 becomes 72. With byFrame the origin and size describe the frame, otherwise the axis frame,
// and the other rectangle follows from the plot's own proportions.
void tst_DrawObjectEditing::layoutGeometry_data()
{
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("byFrame");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QSizeF>("axisSize");
    QTest::addColumn<QSizeF>("frameSize");
    QTest::addColumn<QRectF>("axis");
    QTest::addColumn<QRectF>("frame");
    // No plot at the index: the default 216-point frame round its 108-point
    // axis frame.
    QTest::newRow("fixed axis frame (300, 0)") << false << false << QPointF(0, 0) << QSizeF(300, 0) << QSizeF(0, 0)
                                               << QRectF(0, 0, 216, 216) << QRectF(-108, -108, 432, 432);
    // 150 hundredths are 108 points, half the default frame, so the axis frame shrinks to 54 and
    // the margin to 27: 72 + 27 = 99.
    QTest::newRow("fixed frame (0, 150)") << false << true << QPointF(100, 100) << QSizeF(0, 0) << QSizeF(0, 150)
                                          << QRectF(99, 99, 54, 54) << QRectF(72, 72, 108, 108);
    QTest::newRow("own size at (100, 200)") << true << true << QPointF(100, 200) << QSizeF(0, 0) << QSizeF(0, 0)
                                            << QRectF(126, 198, 108, 108) << QRectF(72, 144, 216, 216);
    // The axis frame's corner is at (72, 144). The unscaled frame starts one margin of 54 points
    // before it on both axes, at (18, 90).
    QTest::newRow("own size, axis frame at (100, 200)") << true << false << QPointF(100, 200) << QSizeF(0, 0)
                                                        << QSizeF(0, 0) << QRectF(72, 144, 108, 108)
                                                        << QRectF(18, 90, 216, 216);
}

void tst_DrawObjectEditing::layoutGeometry()
{
    QFETCH(bool, same);
    QFETCH(bool, byFrame);
    QFETCH(QPointF, origin);
    QFETCH(QSizeF, axisSize);
    QFETCH(QSizeF, frameSize);
    QFETCH(QRectF, axis);
    QFETCH(QRectF, frame);
    const auto page = squarePlot(600);
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = same;
    record.useFrameSize = byFrame;
    record.origin = origin;
    record.axisSize = axisSize;
    record.frameSize = frameSize;
    LayoutObject object(QRectF(), 40, record, Attributes());
    QRectF a;
    QRectF f;
    QCOMPARE(object.getPLObjFrame(page.get(), a, f), byFrame);
    QVERIFY2(near(a, axis) && near(f, frame),
             qPrintable(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
                            .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                            .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())));
    // The box is stored in reference units and derived from the record and the page. It has to be
    // recalculated before the hit tests below, which start from an object built with an empty box.
    object.recalcBox(page.get());
    QVERIFY(near(page->MapRectRefToLow(object.getBox()), frame, 1e-9));
    QVERIFY(object.ptInObject(page.get(), frame.center()));
    // The handles sit on the part the object is sized by.
    const QRectF sized = byFrame ? frame : axis;
    QCOMPARE(object.ptInCorner(page.get(), sized.topLeft(), 1), 0);
}

void tst_DrawObjectEditing::layoutMoveAddsHundredths()
{
    const auto page = squarePlot(600);
    LayoutObjSizeRecord record;
    record.useFrameSize = true;
    record.origin = QPointF(100, 200);
    LayoutObject object(QRectF(), 40, record, Attributes());
    object.recalcBox(page.get());
    object.move(page.get(), QPointF(10, 20), true);
    // A move of 10 points adds 1000 / 72, about 13.89 hundredths, to the origin. The tight default
    // tolerance shows that the fraction is kept, so repeated small moves do not drift through
    // rounding; the next line gives the same result in readable figures.
    QVERIFY(near(object.getSizeRecord().origin, QPointF(100 + 1000.0 / 72, 200 + 2000.0 / 72)));
    QVERIFY(near(object.getSizeRecord().origin, QPointF(113.89, 227.78), 0.005));
    QRectF a;
    QRectF f;
    object.getPLObjFrame(page.get(), a, f);
    // The origin (100, 200) is (72, 144) in points, and the move by (10, 20) takes the frame to
    // (82, 164). The box must follow without another call to recalcBox.
    QVERIFY(near(f.topLeft(), QPointF(82, 164)));
    QVERIFY(near(page->MapRectRefToLow(object.getBox()).topLeft(), QPointF(82, 164), 1e-9));
    // Moved to a point: the origin follows the frame's corner.
    object.move(page.get(), QPointF(0, 0), false);
    QVERIFY(near(object.getSizeRecord().origin, QPointF(0, 0), 1e-9));
}

void tst_DrawObjectEditing::layoutResizeMakesFixedSize()
{
    const auto page = squarePlot(600);
    LayoutObjSizeRecord record;
    record.useFrameSize = true;
    record.origin = QPointF(100, 200);
    LayoutObject object(QRectF(), 40, record, Attributes());
    object.resize(page.get(), QRectF(36, 72, 144, 288));
    const LayoutObjSizeRecord &r = object.getSizeRecord();
    // Resizing gives up the plot window's own size. Both sizes are stored, not just the one in
    // use: the frame of 144 x 288 points is 200 x 400 hundredths, and the axis frame is half of
    // that by the default proportions.
    QVERIFY(!r.sameAsPlotWindow);
    QVERIFY(near(r.origin, QPointF(50, 100)));
    QCOMPARE(r.frameSize, QSizeF(200, 400));
    QCOMPARE(r.axisSize, QSizeF(100, 200));
    QVERIFY(near(page->MapRectRefToLow(object.getBox()), QRectF(36, 72, 144, 288), 1e-9));
    // The sizes come out in inches, or in centimetres when the second argument is true: 400
    // hundredths are 4 inches, or 4 * 2.54 centimetres.
    const PlotSizes sizes = getLayoutObjSizes(r, false);
    QCOMPARE(sizes.portWidth, 2.0);
    QCOMPARE(sizes.axisHeight, 2.0);
    QCOMPARE(getLayoutObjSizes(r, true).portHeight, 4 * 2.54);
}

void tst_DrawObjectEditing::layoutShowsThePlotWindow()
{
    // Declared before the page, so it is destroyed after it: the shown window outlives the page
    // whose layout object refers to it.
    Windows windows;
    PlotWindow *shown = windows.add(300);
    Plot *plot = shown->getPlot();
    // A filled box over the shown plot's lower-right quarter.
    plot->doAddObject(PlotObject(new BoxObject(plot->MapRectLowToRef(QRectF(150, 150, 150, 150)),
                                               attrs(1, 0, 7, 0, 0, 0))),
                      1, -1, -1);
    const auto page = squarePlot(600);
    LayoutObjSizeRecord record;
    record.useFrameSize = true;
    record.origin = QPointF(100, 100);
    const int entry =
        page->doAddObject(PlotObject(new LayoutObject(QRectF(), 0, record, attrs(0, 0, 7, 0, 0, 0))), 1, -1, -1);
    // The page holds a copy of its own.
    auto *object = static_cast<LayoutObject *>(page->getOrderListObject(entry));
    QCOMPARE(object->getPlotIndex(), 0);
    QCOMPARE(object->checkForceRatio(page.get()), false);
    QString name;
    QCOMPARE(page->getPlotFromEndPosition(0, name), static_cast<PlotHost *>(plot));
    QCOMPARE(name, shown->getWindowName());
    const QImage picture = drawPage(*page, 1);
    // At its own size, its frame from (72, 72): the box from (222, 222).
    QCOMPARE(inkIn(picture, QRect(225, 225, 140, 140)), 140 * 140);
    QCOMPARE(inkIn(picture, QRect(72, 72, 148, 148)), 0);
    QCOMPARE(inkIn(picture, QRect(375, 0, 225, 600)), 0);
    // The name tag only on screen, at the frame's lower left.
    const QImage screen = drawPage(*page, 0);
    QVERIFY(inkIn(screen, QRect(77, 330, 60, 37)) > 20);
    QCOMPARE(inkIn(picture, QRect(77, 330, 60, 37)), 0);
    // Fixed at half the size, the plot is drawn scaled into the frame.
    record.sameAsPlotWindow = false;
    // 15000 / 72 hundredths are 150 points, half the window's 300. The frame then ends at 72 + 150
    // = 222 and the box covers 147 to 222, so the region from 149 is mostly filled, while the one
    // from 225, full before, is now empty.
    record.frameSize = QSizeF(15000.0 / 72, 0);
    object->setSizeRecord(page.get(), record);
    const QImage half = drawPage(*page, 1);
    QVERIFY(inkIn(half, QRect(149, 149, 70, 70)) > 60 * 60);
    QCOMPARE(inkIn(half, QRect(225, 225, 140, 140)), 0);
}

void tst_DrawObjectEditing::layoutFlagsAndPlaceholder()
{
    const auto page = squarePlot(600);
    LayoutObjSizeRecord record;
    record.useFrameSize = true;
    record.origin = QPointF(100, 100);
    const int entry =
        page->doAddObject(PlotObject(new LayoutObject(QRectF(), 57, record, attrs(0, 0, 7, 0, 0, 0))), 1, -1, -1);
    auto *object = static_cast<LayoutObject *>(page->getOrderListObject(entry));
    // No window at 57: the axis frame outlined, and "Position 57" on screen.
    QCOMPARE(GetMiscString(MiscStrings::Misc847), QStringLiteral("Position %1"));
    const QImage picture = drawPage(*page, 1);
    // The frame starts at 72 points and the axis frame 54 further, at 126, with a width of 108. At
    // least 100 inked pixels in its top row show an outline, and the empty region inside it shows
    // that nothing is filled.
    QVERIFY(inkIn(picture, QRect(126, 126, 108, 1)) >= 100);
    QCOMPARE(inkIn(picture, QRect(130, 130, 100, 100)), 0);
    QVERIFY(inkIn(drawPage(*page, 0), QRect(77, 230, 70, 60)) > 20);
    object->setDoNotDraw(true);
    QCOMPARE(object->getLayoutFlags(), 1);
    // A page whose object is not drawn must match an empty page pixel for pixel, on screen too, so
    // neither the outline nor the label may remain. The object can still be hit, which lets a user
    // select it and turn drawing back on.
    QCOMPARE(drawPage(*page, 0), drawPage(*squarePlot(600), 0));
    QVERIFY(object->ptInObject(page.get(), QPointF(180, 180)));
    // Not drawing is the lowest bit of the flags. Switching it on and off again must leave the
    // other bits, here 2 and 4, as they were.
    object->setLayoutFlags(6);
    object->setDoNotDraw(true);
    object->setDoNotDraw(false);
    QCOMPARE(object->getLayoutFlags(), 6);
}

void tst_DrawObjectEditing::layoutShowingItsOwnPageDrawsPlaceholder_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("the page itself") << 1;
    QTest::newRow("through another window") << 2;
}

// A layout object that leads back to its own page would make drawing call itself without end. The
// main check is that drawOrderList returns at all; the ink count then shows that something was
// drawn.
void tst_DrawObjectEditing::layoutShowingItsOwnPageDrawsPlaceholder()
{
    QFETCH(int, depth);
    Windows windows;
    QVector<Plot *> plots;
    for (int i = 0; i < depth; ++i)
        plots.append(windows.add(300)->getPlot());
    // Window i shows window i + 1, the last the first: a ring.
    for (int i = 0; i < depth; ++i) {
        LayoutObjSizeRecord record;
        record.useFrameSize = true;
        record.origin = QPointF(10, 10);
        // The modulo closes the ring. Layout objects count windows from the end of the list, hence
        // depth - 1 - shows below: with two windows, window 0 refers to position 0, the newest,
        // and window 1 to position 1. With one window the object refers to its own page.
        const int shows = (i + 1) % depth;
        plots[i]->doAddObject(PlotObject(new LayoutObject(QRectF(), depth - 1 - shows, record, Attributes())), 1, -1,
                              -1);
    }
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    plots[0]->drawOrderList(&p, QRectF(0, 0, 300, 300), 72, 1, 1, false, 1);
    p.end();
    // Drawn once round the ring, then the placeholder outline of the axis frame.
    QVERIFY(inkIn(image, QRect(0, 0, 300, 300)) > 0);
}

void tst_DrawObjectEditing::tablesRelaidThroughThePlot()
{
    const auto plot = squarePlot(200);
    // One table goes into this group and the other beside it, so that recalculating the group's
    // tables can be told apart from recalculating all of them.
    const int group = plot->AddGroup(1, -1, 2, -1);
    const int inGroup = plot->doAddObject(PlotObject(new TableObject(QPointF(100, 100), smallTable(), Attributes())),
                                          group, -1, -1);
    const int outside = plot->doAddObject(PlotObject(new TableObject(QPointF(100, 100), smallTable(), Attributes())),
                                          1, -1, -1);
    // Looks the table up anew on each call, so it reads the plot's own object after a
    // recalculation and not a copy. The cast is unchecked, so the entry must be one that holds a
    // table.
    const auto frameOf = [&](int entry) {
        return static_cast<TableObject *>(plot->getOrderListObject(entry))->getTable().getFrameRect();
    };
    plot->recalcAllTables(group, 72);
    QVERIFY(frameOf(inGroup).width() > 0);
    // A table has no frame until it is laid out, so a width of 0 proves that the table outside the
    // group was not touched.
    QCOMPARE(frameOf(outside).width(), 0.0);
    // The same table laid out at 144 dpi gets a wider frame than at 72, which shows that the
    // resolution reaches the layout.
    plot->recalcTableFrame(outside, 144);
    QVERIFY(frameOf(outside).width() > frameOf(inGroup).width());
    // Entries that hold no table are left alone.
    plot->recalcTableFrame(group, 72);
    plot->recalcAllTables(inGroup, 72);
    plot->recalcAllTables(-5, 72);
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it is
// included below, after the full class definition it needs.
MP_TEST_MAIN(tst_DrawObjectEditing)
#include "tst_drawobjectediting.moc"
