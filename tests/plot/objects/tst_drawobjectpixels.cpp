/*
 * Draws single objects on a white page of 200 points and counts pixels in small regions to check
 * where lines, fills, shadows, dashes and selection marks fall. Most tests are table-driven: a row
 * holds the attributes and a list of Probe records, the test builds the object, render draws it
 * without a plot window, and checkProbes compares the counts. Positions are given in page points,
 * which equal pixels at 72 dpi, and go through ref into the plot's own coordinates before they
 * reach an object. Further tests cover scaling of images, pictures and text, table layout, and
 * agreement between SVG output and the screen's pixels.
 */
#include "DrawObjectFixtures.h"
#include "plot/canvas/PlotFixtures.h"
#include "core/PictureWriters.h"
#include "plot/objects/LegendBoxObject.h"
#include "legacy/PictWriter.h"
#include "support/MPTestMain.h"

#include <QSvgRenderer>
#include <QtTest>

#include <memory>

using namespace DrawObjects;

namespace
{

// Pixels of a region of a colour (an invalid colour: anything not white)
// between min and max in number.
struct Probe {
    QRect region;
    QColor colour;
    // Both limits are inclusive, so equal values ask for an exact count and 0 to 0 asks for an
    // empty region.
    int min;
    int max;
};
using Probes = QVector<Probe>;

Probe ink(int x, int y, int w, int h, int min, int max = -1)
{
    // With no upper limit given, the whole area is allowed. A minimum equal to the area therefore
    // means completely inked, as in ink(20, 100, 2, 1, 2).
    return Probe{QRect(x, y, w, h), QColor(), min, max < 0 ? w * h : max};
}

Probe blank(int x, int y, int w, int h)
{
    return Probe{QRect(x, y, w, h), QColor(), 0, 0};
}

Probe colour(const QColor &c, int x, int y, int w, int h, int min, int max = -1)
{
    // Only exact matches of the colour count. This lets a probe ask for the absence of black
    // inside an area filled with blue, which blank could not express.
    return Probe{QRect(x, y, w, h), c, min, max < 0 ? w * h : max};
}

int countIn(const QImage &image, const Probe &probe)
{
    int n = 0;
    // Parts of a region outside the image add nothing to the count.
    const QRect r = probe.region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Alpha is forced to opaque on the pixel, so that it can be compared with the opaque
            // value rgb() returns and with opaque white.
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            if (probe.colour.isValid() ? p == probe.colour.rgb() : p != 0xFFFFFFFFu)
                ++n;
        }
    }
    return n;
}

// The object drawn alone on a white 200-point page at a resolution.
QImage render(AbstractPObject &object, Plot &plot, double resolution, int selectionLevel = 0, bool onScreen = false,
              int outputKind = 0, bool creating = false)
{
    const double k = resolution / 72;
    // Rounded up so that a fractional page still fits: 300 dpi needs 833.33 pixels and gets 834.
    // The rectangle passed to draw keeps the exact size.
    const int side = int(std::ceil(200 * k));
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    object.draw(&p, &plot, resolution, k, QRectF(0, 0, 200 * k, 200 * k), selectionLevel, onScreen, outputKind,
                creating);
    // Painting has to be finished before the image is handed back and its pixels are read.
    p.end();
    return image;
}

QRectF ref(const Plot &plot, const QRectF &low)
{
    // Low coordinates are page points from the top left corner; objects store the plot's reference
    // coordinates. Passing page points to an object directly would put it somewhere else.
    return plot.MapRectLowToRef(low);
}

QPointF ref(const Plot &plot, const QPointF &low)
{
    return plot.MapPtLowToRef(low);
}

// Colour 1 of the default colour table, the background colour of the cases.
QColor blueEntry()
{
    // Looked up when called and not kept in a constant like black below, because constants at this
    // level are initialised before main runs and the application may not be there yet.
    return MPApplication::instance()->getDefaultColors().value(1);
}
const QColor black(0, 0, 0);

} // namespace

// Lets a list of probes travel through a test table as a column and come back through QFETCH. The
// macro has to stand outside any namespace, and before the first use of the type in a column.
Q_DECLARE_METATYPE(Probes)

class tst_DrawObjectPixels : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void boxes_data();
    void boxes();
    void arcQuadrants_data();
    void arcQuadrants();
    void polygons_data();
    void polygons();
    void bezierTwoAnchorsIsStraight();
    void imageSqueezedIntoBox();
    void shrunkImageShowsItsLinesAndItsNewImage();
    void pictureScaledIntoBox_data();
    void pictureScaledIntoBox();
    void pictureSourceWithoutExtentDrawsNoContent_data();
    void pictureSourceWithoutExtentDrawsNoContent();
    void pictTextScale_data();
    void pictTextScale();
    void pictDrawsItsPicture();
    void pictTextKeepsItsSize_data();
    void pictTextKeepsItsSize();
    void tableAtItsPosition();
    void selectionMarksOnScreenOnly_data();
    void selectionMarksOnScreenOnly();
    void svgOnTheScreensPixels_data();
    void svgOnTheScreensPixels();
};

namespace
{

void checkProbes(const QImage &image, const Probes &probes)
{
    for (const Probe &probe : probes) {
        // The first probe that misses ends the loop. QFAIL returns from this helper only: the
        // failure is recorded, and the calling test carries on with its next statement.
        const int n = countIn(image, probe);
        if (n < probe.min || n > probe.max)
            QFAIL(qPrintable(QStringLiteral("%1 pixels in (%2, %3, %4 x %5), expected %6 to %7")
                                 .arg(n)
                                 .arg(probe.region.x())
                                 .arg(probe.region.y())
                                 .arg(probe.region.width())
                                 .arg(probe.region.height())
                                 .arg(probe.min)
                                 .arg(probe.max)));
    }
}

} // namespace

void tst_DrawObjectPixels::lines_data()
{
    // The arrow style picks the heads, pen 0 draws nothing and 1 draws solid, and the thickness is
    // a code, not a width: 2 gives one pixel at 72 dpi, 6 three, and 11 a double line.
    QTest::addColumn<int>("arrowStyle");
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("creating");
    QTest::addColumn<Probes>("probes");
    // The line runs from (20, 100.5) to (180, 100.5), on pixel row 100.
    QTest::newRow("solid") << 0 << 1 << 2 << 0 << false
                           << Probes{ink(15, 100, 170, 1, 158, 162), blank(0, 0, 200, 99), blank(0, 102, 200, 98)};
    // A line with pen pattern 0 leaves no trace once it is finished, but has to be visible while
    // it is being dragged out; the next row asks for that with the same attributes.
    QTest::newRow("pen pattern 0") << 0 << 0 << 2 << 0 << false << Probes{blank(0, 0, 200, 200)};
    // Created, the line shows dashes of style 4 from its start.
    QTest::newRow("pen pattern 0 while created, dotted")
        << 0 << 0 << 2 << 0 << true << Probes{ink(20, 100, 2, 1, 2), ink(15, 100, 170, 1, 5, 60), blank(0, 0, 200, 99)};
    // Style 8 hides the shaft just as pen pattern 0 does, and creation brings back the same
    // dashes. Between 5 and 60 inked pixels out of 170 tell dashes from a solid line, which would
    // give 160.
    QTest::newRow("line style 8") << 0 << 1 << 2 << 8 << false << Probes{blank(0, 0, 200, 200)};
    QTest::newRow("line style 8 while created") << 0 << 1 << 2 << 8 << true
                                                << Probes{ink(20, 100, 2, 1, 2), ink(15, 100, 170, 1, 5, 60)};
    // A dash of 21 from x = 20 ends at 40, a gap of 11 follows, and the next dash starts at 52.
    // The probes leave out a pixel or two at each change, where rounding may decide.
    QTest::newRow("dashes of style 5") << 0 << 1 << 2 << 5 << false
                                       << Probes{ink(20, 100, 21, 1, 21), blank(42, 100, 9, 1), ink(53, 100, 20, 1, 20)};
    // The tip is at x = 20. A gap just behind it followed by solid ink from 29 on shows a shaft
    // that starts later than the tip; head 3 in the next row has ink there.
    QTest::newRow("head 2 shortens the shaft") << 2 << 1 << 2 << 0 << false
                                               << Probes{blank(24, 100, 3, 1), ink(29, 100, 100, 1, 100)};
    QTest::newRow("head 3 keeps the shaft") << 3 << 1 << 2 << 0 << false << Probes{ink(22, 100, 100, 1, 100)};
    // Dashes of 21 and 11 points start where the shaft starts.
    QTest::newRow("head 1 shortens a dashed shaft")
        << 1 << 1 << 2 << 5 << false << Probes{ink(28, 98, 3, 5, 5), ink(44, 100, 3, 1, 3), blank(54, 100, 3, 1)};
    // The counterpart of the row before: with the dashes counted from the tip, x = 44 falls into
    // the gap from 41 to 51 and x = 54 into the second dash. A shortened shaft moves the pattern
    // along, and the two places swap.
    QTest::newRow("head 3 dashes from the tip")
        << 3 << 1 << 2 << 5 << false << Probes{blank(44, 100, 3, 1), ink(54, 100, 3, 1, 3)};
    // Style 8 suppresses the shaft but not the head, so ink is expected in the first 12 pixels and
    // none from x = 35 on.
    QTest::newRow("heads alone under style 8") << 1 << 1 << 2 << 8 << false
                                               << Probes{ink(20, 97, 12, 7, 20), blank(35, 95, 150, 10)};
    QTest::newRow("two heads") << 6 << 1 << 2 << 0 << false << Probes{ink(168, 97, 12, 7, 20), ink(20, 97, 12, 7, 20)};
    QTest::newRow("3-point line") << 0 << 1 << 6 << 0 << false << Probes{ink(100, 96, 1, 9, 3, 3)};
    // The double line: 3 points with a one-point line of the background
    // colour (white) down its middle.
    QTest::newRow("double line") << 0 << 1 << 11 << 0 << false << Probes{ink(100, 96, 1, 9, 2, 2)};
    // Column 30 crosses the first dash and shows the two outer lines; column 46 lies in the gap,
    // where neither of them may be drawn.
    QTest::newRow("double dashed line") << 0 << 1 << 11 << 5 << false
                                        << Probes{ink(30, 96, 1, 9, 2, 2), blank(46, 96, 1, 9)};
}

void tst_DrawObjectPixels::lines()
{
    QFETCH(int, arrowStyle);
    QFETCH(int, pen);
    QFETCH(int, thickness);
    QFETCH(int, style);
    QFETCH(bool, creating);
    QFETCH(Probes, probes);
    const auto plot = squarePlot(200);
    // The half point puts the line on the centre of pixel row 100. On a whole number it would lie
    // on the border between two rows, and rounding would choose the row.
    LineObject line(arrowStyle, QLineF(ref(*plot, QPointF(20, 100.5)), ref(*plot, QPointF(180, 100.5))),
                    attrs(0, short(pen), 7, 0, short(thickness), short(style)));
    checkProbes(render(line, *plot, 72, 0, false, 0, creating), probes);
}


void tst_DrawObjectPixels::boxes_data()
{
    // Type 2 is the plain box, 3 the rounded box and 4 the oval; all three share the frame and the
    // probes below.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("creating");
    QTest::addColumn<Probes>("probes");
    // The frame is (40, 40, 120, 80); inside it, fill 8 is the background
    // colour (blue) and the pen the foreground (black).
    const QColor blue = blueEntry();
    // Well inside the frame, and all 80 * 40 = 3200 pixels must match, so a single gap in the fill
    // is noticed.
    const Probe inside = colour(blue, 60, 60, 80, 40, 3200);
    const Probe noFill = blank(60, 60, 80, 40);
    // The frame's right edge is at x = 160, so ink in column 161 can only come from the shadow
    // when the line is one pixel wide. The rows from 70 to 89 keep clear of the corners.
    const Probe shadowColumn = ink(161, 70, 1, 20, 20);
    const Probe noShadow = blank(161, 50, 3, 60);
    // The region is three rows high but must hold exactly 80 inked pixels in its 80 columns: one
    // row of ink, whichever of the three it falls on.
    QTest::newRow("box") << 2 << 0 << 1 << 2 << 0 << false << Probes{ink(60, 39, 80, 3, 80, 80), noFill};
    QTest::newRow("box filled") << 2 << 8 << 1 << 2 << 0 << false << Probes{inside, colour(black, 60, 39, 80, 3, 80, 80)};
    QTest::newRow("box without pen or fill") << 2 << 0 << 0 << 2 << 0 << false << Probes{blank(0, 0, 200, 200)};
    // Opaque dashes: the gaps take the background colour.
    QTest::newRow("box without pen while created")
        << 2 << 0 << 0 << 2 << 0 << true
        << Probes{colour(black, 40, 38, 120, 4, 10, 60), colour(blue, 40, 38, 120, 4, 60, 110), noFill};
    QTest::newRow("box of line style 8 is only filled")
        << 2 << 8 << 1 << 2 << 8 << false << Probes{inside, colour(black, 30, 30, 140, 100, 0, 0)};
    // The top edge is 120 pixels long. Dashes of 21 and gaps of 11 from the corner give about 84
    // black and 36 blue pixels, and the limits leave room for where the pattern starts.
    QTest::newRow("box dashed") << 2 << 0 << 1 << 2 << 5 << false
                                << Probes{colour(black, 40, 38, 120, 4, 70, 90), colour(blue, 40, 38, 120, 4, 30, 50)};
    // The plain box shows its shadow even without a fill, unlike the rounded box and the oval
    // further down, which get one only when filled.
    QTest::newRow("box shadow frame") << 2 << 0 << 1 << 10 << 0 << false << Probes{shadowColumn, noFill};
    QTest::newRow("box shadow frame filled") << 2 << 8 << 1 << 10 << 0 << false << Probes{shadowColumn, inside};
    // The background colour is blue here, so the middle of the double line is counted as blue: two
    // black pixels and one blue in each column.
    QTest::newRow("box double line") << 2 << 0 << 1 << 11 << 0 << false
                                     << Probes{colour(black, 100, 36, 1, 9, 2, 2), colour(blue, 100, 36, 1, 9, 1, 1)};
    QTest::newRow("box 3-point line") << 2 << 0 << 1 << 6 << 0 << false << Probes{ink(100, 36, 1, 9, 3, 3)};
    // The 4 x 4 pixels around the corner stay white because the rounding cuts them off; the plain
    // box in the next row has its corner inked.
    QTest::newRow("rounded box corners") << 3 << 8 << 1 << 2 << 0 << false
                                         << Probes{blank(38, 38, 4, 4), inside, colour(black, 60, 39, 80, 3, 80, 80)};
    QTest::newRow("box corners") << 2 << 8 << 1 << 2 << 0 << false << Probes{ink(40, 40, 2, 2, 4)};
    QTest::newRow("rounded box shadow only under a fill") << 3 << 0 << 1 << 10 << 0 << false
                                                          << Probes{noShadow, ink(60, 39, 80, 2, 80, 80)};
    QTest::newRow("rounded box shadow under a fill") << 3 << 8 << 1 << 10 << 0 << false
                                                     << Probes{shadowColumn, inside};
    QTest::newRow("oval shadow only under a fill") << 4 << 0 << 1 << 10 << 0 << false
                                                   << Probes{noShadow, blank(41, 41, 5, 5), ink(98, 39, 4, 2, 4)};
    // The oval bulges furthest right at its middle, y = 80. Its shadow curves away above and
    // below, so 6 of the 10 rows are enough where the box needed all of its column.
    QTest::newRow("oval shadow under a fill") << 4 << 8 << 1 << 10 << 0 << false
                                              << Probes{ink(161, 75, 1, 10, 6), colour(blue, 90, 70, 20, 20, 400)};
    QTest::newRow("oval without pen while created") << 4 << 0 << 0 << 2 << 0 << true
                                                    << Probes{ink(40, 38, 120, 84, 40), noFill};
}

void tst_DrawObjectPixels::boxes()
{
    QFETCH(int, type);
    QFETCH(int, fill);
    QFETCH(int, pen);
    QFETCH(int, thickness);
    QFETCH(int, style);
    QFETCH(bool, creating);
    QFETCH(Probes, probes);
    const auto plot = squarePlot(200);
    PlotObject holder;
    // The holder makes the object for the type number, and box only borrows it, so the holder has
    // to live until the drawing is done. The cast relies on the table naming no types but 2, 3 and
    // 4.
    holder.setObjectData(type);
    auto *box = static_cast<BoxObject *>(holder.getObject());
    const QRectF r = ref(*plot, QRectF(40, 40, 120, 80));
    box->setBox(r.x(), r.y(), r.width(), r.height());
    // The 1 in fourth place makes the entry of blueEntry the background colour, on which the blue
    // probes depend. With 0 there, as in lines(), the background is white.
    box->setAttributes(attrs(short(fill), short(pen), 7, 1, short(thickness), short(style)));
    checkProbes(render(*box, *plot, 72, 0, false, 0, creating), probes);
}

void tst_DrawObjectPixels::arcQuadrants_data()
{
    QTest::addColumn<int>("quadrant");
    QTest::addColumn<int>("drawn");
    for (int q = 0; q <= 3; ++q)
        QTest::newRow(qPrintable(QString::number(q))) << q << q;
    // A number above 3 still draws one of the four quarters: 7 gives the same arc as 3.
    QTest::newRow("7 is 3") << 7 << 3;
}

void tst_DrawObjectPixels::arcQuadrants()
{
    QFETCH(int, quadrant);
    QFETCH(int, drawn);
    const auto plot = squarePlot(200);
    ArcObject arc(ref(*plot, QRectF(50, 50, 100, 50)), quadrant, attrs(0, 1, 7, 0, 2, 0));
    const QImage image = render(arc, *plot, 72);
    // The midpoints of the four quarters of the frame's ellipses.
    const QPoint middles[4] = {{121, 65}, {79, 85}, {79, 65}, {121, 85}};
    // The three other places are checked as well, so an arc in the wrong quarter, or a whole
    // ellipse, does not pass.
    for (int q = 0; q <= 3; ++q) {
        const Probe probe = q == drawn ? ink(middles[q].x() - 2, middles[q].y() - 2, 5, 5, 1)
                                       : blank(middles[q].x() - 2, middles[q].y() - 2, 5, 5);
        checkProbes(image, {probe});
    }
    // Quadrant 0 runs from the frame's bottom-right to its top-left corner.
    if (drawn == 0)
        checkProbes(image, {ink(147, 96, 4, 4, 1), ink(49, 49, 3, 3, 1), blank(145, 50, 6, 6)});
}

void tst_DrawObjectPixels::polygons_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("style");
    QTest::addColumn<Probes>("probes");
    // (40, 40), (160, 40), (160, 160): the edge back to the first vertex
    // is the diagonal.
    const QColor blue = blueEntry();
    // Despite its name this probe asks for no black on the diagonal. It counts black only, because
    // the blue fill may cover the same pixels.
    const Probe diagonal = colour(black, 95, 95, 10, 10, 0, 0);
    // An open polygon is filled as if its last point were joined to the first, while that joining
    // edge itself is not drawn.
    QTest::newRow("open, filled as closed") << false << 8 << 0
                                            << Probes{colour(blue, 130, 60, 20, 20, 400), diagonal,
                                                      colour(black, 60, 39, 80, 3, 80, 80)};
    // The diagonal passes through the 10 x 10 region from corner to corner, so a line one pixel
    // wide leaves at least 10 black pixels there.
    QTest::newRow("closed outline") << true << 0 << 0 << Probes{colour(black, 95, 95, 10, 10, 10), blank(130, 60, 20, 20)};
    QTest::newRow("open outline") << false << 0 << 0 << Probes{blank(95, 95, 10, 10), colour(black, 159, 60, 3, 80, 80)};
    QTest::newRow("style 8 fill alone") << true << 8 << 8 << Probes{colour(blue, 130, 60, 20, 20, 400),
                                                                    colour(black, 0, 0, 200, 200, 0, 0)};
}

void tst_DrawObjectPixels::polygons()
{
    QFETCH(bool, closed);
    QFETCH(int, fill);
    QFETCH(int, style);
    QFETCH(Probes, probes);
    const auto plot = squarePlot(200);
    PolygonObject polygon(attrs(short(fill), 1, 7, 1, 2, short(style)));
    const QVector<QPointF> points = plot->MapVectorLowToRef({{40, 40}, {160, 40}, {160, 160}});
    polygon.setPolyPoints(points);
    polygon.setIsClosedCurve(closed);
    // The frame is derived from the same points by hand, as finalizeBuildPolygon is not called
    // here. Change the points and the frame has to follow.
    polygon.setFrame(PolygonObject::getVectorFrame(points));
    checkProbes(render(polygon, *plot, 72), probes);
}

void tst_DrawObjectPixels::bezierTwoAnchorsIsStraight()
{
    const auto plot = squarePlot(200);
    const QVector<QPointF> anchors = plot->MapVectorLowToRef({{40, 100.5}, {160, 100.5}});
    // The anchors also serve as both sets of control points. With every control point on its
    // anchor the curve has nothing to bend it, so the result must be a straight line.
    const QVector<QPointF> curve = BezierObject::generateBezier(anchors, anchors, anchors);
    // One segment between two anchors is cut into 20 steps, which makes 21 points with both ends
    // included.
    QCOMPARE(curve.size(), 21);
    QCOMPARE(curve.first(), anchors.first());
    QCOMPARE(curve.last(), anchors.last());
    for (int i = 1; i < curve.size(); ++i) {
        QCOMPARE(curve.at(i).y(), anchors.first().y());
        // Strictly growing x rules out repeated points as well as steps backwards.
        QVERIFY(curve.at(i).x() > curve.at(i - 1).x());
    }
    BezierObject bezier(attrs(0, 1, 7, 0, 2, 0));
    // The object keeps three points for each anchor; repeating the anchor three times gives it
    // controls of no length.
    bezier.setBezierPoints({anchors[0], anchors[0], anchors[0], anchors[1], anchors[1], anchors[1]});
    bezier.finalizeBuildBezier();
    // The line covers 120 pixels, and one may be missing at an end.
    checkProbes(render(bezier, *plot, 72), {ink(40, 100, 120, 1, 119), blank(0, 0, 200, 99), blank(0, 102, 200, 98)});
}

void tst_DrawObjectPixels::imageSqueezedIntoBox()
{
    const auto plot = squarePlot(200);
    const QColor blue(0, 0, 255);
    // Left half red and right half blue, twice as wide as it is high. Squeezed into a square box,
    // each half becomes 50 x 100 pixels, so the seam lands on x = 100.
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            picture.setPixelColor(x, y, blue);
    ImageObject image(ref(*plot, QRectF(50, 50, 100, 100)), picture, attrs(0, 1, 7, 0, 1, 8));
    const QImage drawn = render(image, *plot, 72);
    // The probes stay a pixel away from the border and from the seam, where the scaling may mix
    // colours, but allow no other pixel to differ.
    checkProbes(drawn, {colour(Qt::red, 51, 51, 48, 98, 48 * 98), colour(blue, 101, 51, 48, 98, 48 * 98),
                        blank(0, 0, 200, 49), blank(0, 151, 200, 49)});
    // Kind 5 keeps the image's proportions: the width stays, the height halves.
    QCOMPARE(image.getBoundingRect(plot.get(), 5), QRectF(50, 50, 100, 50));
    // Kind 4 gives the box itself, whatever the proportions of the image.
    QCOMPARE(image.getBoundingRect(plot.get(), 4), QRectF(50, 50, 100, 100));
    // Only the size of this image matters; it is never drawn. To fit 10 x 40 into 100 x 100 the
    // smaller factor counts, 100 / 40 = 2.5, which gives 25 x 100.
    QImage tall(10, 40, QImage::Format_ARGB32);
    image.setImage(tall);
    QCOMPARE(image.getBoundingRect(plot.get(), 5), QRectF(50, 50, 25, 100));
}

// An image shrunk into its box keeps its lines one pixel wide, each as a
// fainter column, where the nearest pixels left every other one out; a new
// image in the same box is drawn, not the last one drawn at that size.
void tst_DrawObjectPixels::shrunkImageShowsItsLinesAndItsNewImage()
{
    const auto plot = squarePlot(200);
    QImage lines(200, 200, QImage::Format_ARGB32);
    lines.fill(Qt::white);
    // Twenty steps with two lines each make 40 lines. The second one stands at 5, 16, 25, 36 and
    // so on, so lines fall on both odd and even columns and taking every second pixel would lose
    // some of them.
    for (int x = 0; x < 200; x += 10)
        for (int y = 0; y < 200; ++y) {
            lines.setPixelColor(x, y, Qt::black);
            lines.setPixelColor(x + 5 + x / 10 % 2, y, Qt::black);
        }
    ImageObject image(ref(*plot, QRectF(50, 50, 100, 100)), lines, attrs(0, 0, 7, 0, 1, 8));
    const QImage drawn = render(image, *plot, 72);
    int columns = 0;
    // At half size a black column and its white neighbour share one pixel and give a grey of about
    // 128, well below 224, while white stays at 255. Each line has a column to itself, so exactly
    // 40 must be dark.
    for (int x = 50; x < 150; ++x)
        columns += qGray(drawn.pixel(x, 100)) < 224;
    QCOMPARE(columns, 40);
    QImage green(200, 200, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // The new image has the same size as the old one and goes into the same box, so a scaled copy
    // kept by size alone would show the old lines again.
    image.setImage(green);
    checkProbes(render(image, *plot, 72), {colour(Qt::green, 51, 51, 98, 98, 98 * 98)});
}

void tst_DrawObjectPixels::pictureScaledIntoBox_data()
{
    QTest::addColumn<int>("outputKind");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("deviceDpi");
    // Resolution is what the object is told to draw at, deviceDpi what the image reports about
    // itself. An exported picture may have 300 for the first and still 72 for the second, and both
    // must come out alike.
    QTest::newRow("screen") << 0 << 72.0 << 72.0;
    QTest::newRow("export at 300 dpi") << 1 << 300.0 << 72.0;
    QTest::newRow("export at 300 dpi, image of 300 dpi") << 1 << 300.0 << 300.0;
    QTest::newRow("printer at 300 dpi") << 2 << 300.0 << 300.0;
}

void tst_DrawObjectPixels::pictureScaledIntoBox()
{
    QFETCH(int, outputKind);
    QFETCH(double, resolution);
    QFETCH(double, deviceDpi);
    // The source (10, 10, 100, 50) onto a 200 x 200 box: by 2 and 4, the
    // picture's (10, 10) on the box's corner.
    QPicture recorded;
    {
        // The recording painter has to end before the picture can be replayed, hence the block.
        // The red square sits in the top left corner of the source and the blue one ends at its
        // bottom right, (110, 60).
        QPainter r(&recorded);
        r.fillRect(QRectF(10, 10, 10, 10), Qt::red);
        r.fillRect(QRectF(100, 50, 10, 10), Qt::blue);
    }
    const double k = resolution / 72;
    const int side = qRound(200 * k);
    QImage image(side, side, QImage::Format_ARGB32);
    // QImage counts dots per metre: 72 dpi becomes 2835 and 300 dpi becomes 11811.
    image.setDotsPerMeterX(qRound(deviceDpi / 0.0254));
    image.setDotsPerMeterY(qRound(deviceDpi / 0.0254));
    image.fill(Qt::white);
    {
        // The painter's scale leaves out what Qt's replay adds for the
        // device: the dots per inch over the picture's.
        QPainter p(&image);
        QVERIFY(PictureObject::mapSourceOnto(&p, QRectF(0, 0, 200, 200), QRectF(10, 10, 100, 50), recorded));
        // Qt scales a replayed picture by the device's dots per inch over the picture's. With a
        // picture of 96 dpi on a device of 300 that is 3.125, so the painter may add only 2 /
        // 3.125 = 0.64 across for a total of 2.
        const double kx = deviceDpi / recorded.logicalDpiX();
        QVERIFY(std::fabs(p.transform().m11() - 2 / kx) < 1e-12);
        QVERIFY(std::fabs(p.transform().m22() - 4 / kx) < 1e-12);
    }
    const auto plot = squarePlot(200);
    PictureObject picture(ref(*plot, QRectF(0, 0, 200, 200)), recorded, QRectF(10, 10, 100, 50),
                          attrs(0, 1, 7, 0, 1, 8));
    QPainter p(&image);
    picture.draw(&p, plot.get(), resolution, k, QRectF(0, 0, side, side), 0, false, outputKind, false);
    p.end();
    // The squares of 10 x 10 arrive as 20 x 40 points. At 300 dpi that is 83 x 167 pixels in an
    // image of 833, and the probes keep one or two pixels away from every edge for the rounding.
    const int a = qRound(20 * k);
    const int b = qRound(40 * k);
    checkProbes(image, {colour(Qt::red, 1, 1, a - 2, b - 2, (a - 2) * (b - 2)),
                        colour(Qt::blue, side - a + 1, side - b + 1, a - 2, b - 2, (a - 2) * (b - 2)),
                        blank(a + 2, b + 2, side - 2 * a - 4, side - 2 * b - 4)});
}

void tst_DrawObjectPixels::pictureSourceWithoutExtentDrawsNoContent_data()
{
    QTest::addColumn<QRectF>("source");
    QTest::newRow("no width") << QRectF(10, 10, 0, 50);
    QTest::newRow("no height") << QRectF(10, 10, 100, 0);
    // Comparisons with NaN are false, so a check for a width of zero or less would not catch this
    // one; it needs a case of its own.
    QTest::newRow("not a number") << QRectF(10, 10, qQNaN(), 5);
}

void tst_DrawObjectPixels::pictureSourceWithoutExtentDrawsNoContent()
{
    QFETCH(QRectF, source);
    const auto plot = squarePlot(200);
    // Thickness 2 and style 0 give a visible frame, which proves that the object was drawn at all
    // although its picture is left out.
    PictureObject picture(ref(*plot, QRectF(20, 20, 100, 100)), smallPicture(), source, attrs(0, 1, 7, 0, 2, 0));
    const QImage image = render(picture, *plot, 72);
    // The frame, and nothing of the picture.
    checkProbes(image, {ink(20, 19, 100, 2, 100), blank(25, 25, 90, 90)});
}

void tst_DrawObjectPixels::pictTextScale_data()
{
    QTest::addColumn<int>("outputKind");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("scale");
    // Only the printer, output kind 2, scales text, by 72 over the resolution: 72 / 300 = 0.24. At
    // 72 dpi the factor is 1 there too, and the other kinds keep 1 at any resolution.
    QTest::newRow("printer at 300 dpi") << 2 << 300.0 << 0.24;
    QTest::newRow("printer at 72 dpi") << 2 << 72.0 << 1.0;
    QTest::newRow("screen at 300 dpi") << 0 << 300.0 << 1.0;
    QTest::newRow("image at 300 dpi") << 1 << 300.0 << 1.0;
}

void tst_DrawObjectPixels::pictTextKeepsItsSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("outputKind");
    QTest::addColumn<bool>("onScreen");
    // The image's own dots per inch change from row to row while the drawing scale stays at one
    // pixel a point, so the height of the letter must not follow them.
    QTest::newRow("screen of 96 dpi") << 96 << 0 << true;
    QTest::newRow("screen of 72 dpi") << 72 << 0 << true;
    QTest::newRow("image of 96 dpi") << 96 << 1 << false;
    QTest::newRow("image of 144 dpi") << 144 << 1 << false;
}

// The points of a picture's text are units of the picture, whatever the
// resolution of the device it is drawn on: a 40-point H in a picture drawn
// 1:1 is as tall as a 40-pixel H.
void tst_DrawObjectPixels::pictTextKeepsItsSize()
{
    QFETCH(int, dpi);
    QFETCH(int, outputKind);
    QFETCH(bool, onScreen);
    const auto plot = squarePlot(200);
    pictwriter::PictWriter writer(pictwriter::PictWriter::V2, 0, 0, 100, 100);
    // The text size is 40 and the baseline lies 70 below the picture's top. With the box at y = 50
    // the baseline comes to 120, so the last dark row of the letter is 119.
    writer.op(0x0D).word(40).longText(70, 10, "H");
    MacPictObject pict(ref(*plot, QRectF(50, 50, 100, 100)), writer.finish(), QRectF(0, 0, 100, 100),
                       attrs(0, 1, 7, 0, 1, 8));
    QImage image(200, 200, QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    pict.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 200, 200), 0, onScreen, outputKind, false);
    p.end();
    // Starting values turned round on purpose: with no dark pixel at all, bottom stays below top
    // and the check after the loops fails.
    int top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(bottom >= top);
    // The baseline stays where the picture puts it.
    QVERIFY2(std::abs(bottom - 119) <= 1, qPrintable(QString::number(bottom)));
    // A capital is about seven tenths of the size in any family.
    const int height = bottom - top + 1;
    // Seven tenths of 40 is 28, with 4 either way for the font. Text that followed a device of 96
    // dpi would be about 37 high, and at 144 dpi about 56, both outside the range.
    QVERIFY2(height >= 24 && height <= 32, qPrintable(QString::number(height)));
}

void tst_DrawObjectPixels::pictTextScale()
{
    QFETCH(int, outputKind);
    QFETCH(double, resolution);
    QFETCH(double, scale);
    QCOMPARE(MacPictObject::getTextScale(outputKind, resolution), scale);
}

void tst_DrawObjectPixels::pictDrawsItsPicture()
{
    const auto plot = squarePlot(200);
    // A picture of 100 x 50 whose top-left quarter is painted red, in a box of 120 x 80.
    pictwriter::PictWriter writer(pictwriter::PictWriter::V2, 0, 0, 50, 100);
    // Sides are given as top, left, bottom, right, so this is 50 wide and 25 high. The box of 120
    // x 80 scales the 100 x 50 picture by 1.2 and 1.6, which makes the red part 60 x 40 pixels,
    // 2400 in all.
    writer.foreColor(0xFFFF, 0, 0).paintRect(0, 0, 25, 50);
    MacPictObject pict(ref(*plot, QRectF(40, 40, 120, 80)), writer.finish(), QRectF(0, 0, 100, 50),
                       attrs(0, 1, 7, 0, 1, 8));
    const QImage image = render(pict, *plot, 72);
    checkProbes(image, {colour(Qt::red, 40, 40, 60, 40, 2400), blank(101, 41, 58, 78), blank(41, 81, 58, 38),
                        blank(0, 0, 200, 39), blank(0, 121, 200, 79)});
    // Bytes that are no picture draw nothing between fill and frame.
    MacPictObject none(ref(*plot, QRectF(40, 40, 120, 80)), QByteArray("abc"), QRectF(), attrs(0, 1, 7, 0, 1, 8));
    checkProbes(render(none, *plot, 72), {blank(0, 0, 200, 200)});
}

void tst_DrawObjectPixels::tableAtItsPosition()
{
    const auto plot = squarePlot(200);
    const int entry = plot->doAddObject(PlotObject(new TableObject(plot->MapPtLowToRef(QPointF(50, 60)), smallTable(),
                                                                   Attributes())),
                                        1, -1, -1);
    QVERIFY(entry > 0);
    // The table is read back from the plot, which keeps it; the pointer is only borrowed and holds
    // as long as the plot does.
    auto *table = static_cast<TableObject *>(plot->getOrderListObject(entry));
    // Not laid out yet: its size is the table's empty frame.
    QCOMPARE(table->getBoundingRect(plot.get(), 6).size(), QSizeF(0, 0));
    // Gives the table its size from its text. The position is set from the start, but until the
    // layout is done the bounding rectangle has no extent.
    plot->recalcAllTables(1, 72);
    const QRectF bounds = table->getBoundingRect(plot.get(), 6);
    QCOMPARE(bounds.topLeft(), QPointF(50, 60));
    QVERIFY(bounds.width() > 5 && bounds.height() > 5);
    // Drawing lays the table out for the output it is drawn on.
    const QImage image = render(*table, *plot, 72);
    // Measured again after the drawing, which may have laid the table out with a slightly
    // different size. The probes below have to use this rectangle and not the earlier one.
    const QRectF drawn = table->getBoundingRect(plot.get(), 6);
    QCOMPARE(drawn.topLeft(), QPointF(50, 60));
    const int right = int(std::ceil(drawn.right())) + 2;
    const int bottom = int(std::ceil(drawn.bottom())) + 2;
    // The cells' text inside, nothing above or left of the position; no
    // handles at any level.
    checkProbes(image, {ink(50, 60, right - 50, bottom - 60, 5), blank(0, 0, 200, 59), blank(0, 0, 49, 200),
                        blank(right + 1, 0, 200 - right - 1, 200), blank(0, bottom + 1, 200, 200 - bottom - 1)});
    // Selected on screen it shows its corner marks, though none can be dragged.
    checkProbes(render(*table, *plot, 72, 3, true), {ink(47, 57, 4, 4, 12)});
    // No point of the table counts as a handle, neither its corners nor its centre, whatever the
    // selection level: -1 means none was hit.
    for (int level = 0; level <= 3; ++level) {
        for (const QPointF &p : {bounds.topLeft(), bounds.bottomRight(), bounds.center()})
            QCOMPARE(table->ptInCorner(plot.get(), p, level), -1);
    }
    // The whole stored state is compared, so resize must leave every stored byte of a table alone
    // and not only its size.
    const QByteArray before = bytesOf(*table);
    table->resize(plot.get(), QRectF(0, 0, 10, 10));
    QCOMPARE(bytesOf(*table), before);
    // Moved, it keeps its laid-out size.
    const QRectF laidOut = table->getBoundingRect(plot.get(), 6);
    table->move(plot.get(), QPointF(10, 5), true);
    QCOMPARE(table->getBoundingRect(plot.get(), 6), laidOut.translated(10, 5));
    QVERIFY(table->ptInObject(plot.get(), laidOut.center() + QPointF(10, 5)));
}

void tst_DrawObjectPixels::selectionMarksOnScreenOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<bool>("outline");
    for (int type : {2, 3, 4, 6, 16, 17, 9}) {
        // Types 6, 9, 16 and 17 get a dashed outline along with their corner handles; 2, 3 and 4
        // show the handles alone.
        const bool dashed = type == 6 || type >= 9;
        QTest::newRow(qPrintable(QStringLiteral("%1 on screen").arg(type))) << type << true << dashed;
        QTest::newRow(qPrintable(QStringLiteral("%1 in a picture").arg(type))) << type << false << dashed;
    }
}

void tst_DrawObjectPixels::selectionMarksOnScreenOnly()
{
    QFETCH(int, type);
    QFETCH(bool, onScreen);
    QFETCH(bool, outline);
    const auto plot = squarePlot(200);
    PlotObject holder;
    holder.setObjectData(type);
    // Every type in the table has to be a FramedObject for this cast to hold. The objects are
    // freshly made and have no content of their own, which would add ink.
    auto *framed = static_cast<FramedObject *>(holder.getObject());
    const QRectF r = ref(*plot, QRectF(40, 40, 120, 80));
    framed->setBox(r.x(), r.y(), r.width(), r.height());
    // No frame line: what shows is the selection alone.
    framed->setAttributes(attrs(0, 1, 7, 0, 1, 8));
    const QImage image = render(*framed, *plot, 72, 1, onScreen);
    // Corner handles are 6 x 6 squares on the corners of bounding kind 0.
    const QRectF b = framed->getBoundingRect(plot.get(), 0);
    // The probe of 4 x 4 lies inside the handle of 6 x 6 and asks for 12 of its 16 pixels. In a
    // picture the whole page must stay white instead.
    const QPoint corner = b.bottomRight().toPoint();
    checkProbes(image, {onScreen ? ink(corner.x() - 2, corner.y() - 2, 4, 4, 12) : blank(0, 0, 200, 200)});
    // A stretch of the top edge between x = 70 and 129, far from the handles at the corners, so
    // any ink there belongs to the outline.
    if (onScreen)
        checkProbes(image, {outline ? ink(70, int(b.top()) - 1, 60, 3, 10) : blank(70, int(b.top()) - 1, 60, 3)});
}

void tst_DrawObjectPixels::svgOnTheScreensPixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("resolution");
    // Added to every coordinate, in points.
    QTest::addColumn<double>("offset");
    // Between pixels the screen still gives each line whole pixels.
    QTest::newRow("box on half points") << 2 << 2 << 0 << 72.0 << 0.5;
    QTest::newRow("legend box on half points") << 12 << 2 << 0 << 72.0 << 0.5;
    QTest::newRow("3-point legend box on half points") << 12 << 6 << 0 << 72.0 << 0.5;
    QTest::newRow("line on half points") << 1 << 2 << 0 << 72.0 << 0.5;
    // Multiples of 72 give whole scales of 1, 2 and 4, so coordinates in whole points fall on
    // whole pixels. The rows with an offset above cover positions in between.
    for (double resolution : {72.0, 144.0, 288.0}) {
        const char *dpi = resolution == 72 ? "72 dpi" : resolution == 144 ? "144 dpi" : "288 dpi";
        QTest::addRow("box, %s", dpi) << 2 << 2 << 0 << resolution << 0.0;
        QTest::addRow("dashed box, %s", dpi) << 2 << 2 << 5 << resolution << 0.0;
        QTest::addRow("3-point box, %s", dpi) << 2 << 6 << 0 << resolution << 0.0;
        QTest::addRow("legend box, %s", dpi) << 12 << 2 << 0 << resolution << 0.0;
        QTest::addRow("double-lined legend box, %s", dpi) << 12 << 11 << 0 << resolution << 0.0;
        QTest::addRow("line, %s", dpi) << 1 << 2 << 0 << resolution << 0.0;
        QTest::addRow("double line, %s", dpi) << 1 << 11 << 0 << resolution << 0.0;
        QTest::addRow("polygon, %s", dpi) << 5 << 2 << 0 << resolution << 0.0;
    }
}

// The thin lines of a drawing object in an SVG document cover the pixels
// the screen gives them, not half of those and half of their neighbours.
void tst_DrawObjectPixels::svgOnTheScreensPixels()
{
    QFETCH(int, type);
    QFETCH(int, thickness);
    QFETCH(int, style);
    QFETCH(double, resolution);
    QFETCH(double, offset);
    const auto plot = squarePlot(200);
    PlotObject holder;
    AbstractPObject *object = nullptr;
    const QRectF r = ref(*plot, QRectF(40 + offset, 40 + offset, 120, 80));
    const Attributes a = attrs(0, 1, 7, 0, short(thickness), short(style));
    // Objects made directly are owned here, while framed types come from the holder. Exactly one
    // of the two supplies the object, and both outlive its use.
    std::unique_ptr<AbstractPObject> owned;
    if (type == 1) {
        owned = std::make_unique<LineObject>(0, QLineF(ref(*plot, QPointF(20, 100 + offset)), ref(*plot, QPointF(180, 100 + offset))), a);
    } else if (type == 5) {
        auto polygon = std::make_unique<PolygonObject>(a);
        // The offset is not added to these points; the polygon rows all have 0 there.
        const QVector<QPointF> points = plot->MapVectorLowToRef({{30, 30}, {170, 30}, {170, 150}});
        polygon->setPolyPoints(points);
        polygon->setFrame(PolygonObject::getVectorFrame(points));
        owned = std::move(polygon);
    } else if (type == 12) {
        owned = std::make_unique<LegendBoxObject>(r, a);
    } else {
        holder.setObjectData(type);
        auto *framed = static_cast<FramedObject *>(holder.getObject());
        framed->setBox(r.x(), r.y(), r.width(), r.height());
        framed->setAttributes(a);
    }
    object = owned ? owned.get() : holder.getObject();
    // Both images are brought to the same format without alpha, so that their grey values can be
    // compared directly.
    const QImage screen = render(*object, *plot, resolution).convertToFormat(QImage::Format_RGB32);
    const double k = resolution / 72;
    QByteArray bytes;
    {
        // The buffer writes straight into bytes and is closed at the end of the block, before the
        // renderer reads them.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The document has one unit a dot, the image's size.
        QVERIFY(writeDrawingAsSVG(QRect(0, 0, screen.width() - 1, screen.height() - 1), resolution, &buffer,
                                  QString(), QString(), [&](QPainter &p) {
                                      // The same arguments as render passes by default, so that
                                      // the paint device is the only difference between the two
                                      // drawings.
                                      object->draw(&p, plot.get(), resolution, k, QRectF(0, 0, 200 * k, 200 * k), 0,
                                                   false, 0, false);
                                  }));
    }
    QSvgRenderer renderer(bytes);
    QVERIFY(renderer.isValid());
    QImage svg(screen.size(), QImage::Format_RGB32);
    svg.fill(Qt::white);
    {
        // The block ends the painter before the image is saved or its pixels are read.
        QPainter p(&svg);
        renderer.render(&p);
    }
    if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
        const QDir out(qEnvironmentVariable("MP_PICTURE_DIR"));
        // Each run of other characters turns into one hyphen: "box, 72 dpi" gives
        // box-72-dpi-screen.png and box-72-dpi-svg.png.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "-");
        screen.save(out.filePath(name + "-screen.png"));
        svg.save(out.filePath(name + "-svg.png"));
    }
    // Straight lines only: the viewer smooths curves, which the screen does
    // not. A stray pixel may differ where the two rasterisers round apart;
    // a half-pixel offset greys every pixel of every line.
    int differing = 0;
    // Dark pixels of the screen image set the scale for the tolerance, so that long drawings and
    // high resolutions may have more stray pixels than short lines.
    int inked = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            inked += qGray(screen.pixel(x, y)) < 128;
            // A black line half a pixel off leaves two grey rows of about 127. Against the screen
            // that is a difference of about 127 on the line and 128 beside it, both above 100,
            // while slight shading stays below.
            differing += std::abs(qGray(screen.pixel(x, y)) - qGray(svg.pixel(x, y))) > 100;
        }
    }
    // Without this an object that draws nothing would agree with itself. The limit that follows is
    // a twentieth, in whole numbers: 400 inked pixels allow 20 to differ.
    QVERIFY(inked > 100);
    QVERIFY2(differing <= inked / 20,
             qPrintable(QStringLiteral("%1 of %2 inked pixels unlike the screen").arg(differing).arg(inked)));
}

// As the test class is declared in this source file, its moc code is included below, where the
// class is already known.
MP_TEST_MAIN(tst_DrawObjectPixels)
#include "tst_drawobjectpixels.moc"
