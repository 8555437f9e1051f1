/*
 * Checks how a PlotDataObject draws a plot, finds what lies under a point, measures its bounds and
 * changes the plot's settings. The object holds small state such as axisId, nextId and
 * drawEnabled, while the geometry comes from the plot passed to each call. Hit tests report
 * through their return value and leave the code they found in nextId; axisId selects what is
 * framed or nudged. Moves, resizes and nudges write to the plot settings and the application's
 * master settings, then ask for a rebuild by signal. Low-resolution units are points and
 * high-resolution units are tenths of a point, so 3000 lies at 300.
 */
#include "PlotFixtures.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// A framed axis rectangle and one marker of variable 0 in the middle.
void recordPicture(Plot &plot)
{
    // Pen and frame calls are recorded between initPlotPic and closePlotPic. The marker is not
    // part of that recording: it comes from the marker point list and the settings of variable 0,
    // and is drawn by drawPlotSymbols.
    PlotPic &pic = plot.getPlotPic();
    pic.initPlotPic(plot.getPlotSettings().dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(2);
    pic.PicPenSize(30);
    pic.PicFrameRect(plot.getPlotSettings().getHiResAxis());
    pic.closePlotPic();
    VariableSettings &v = plot.getPlotSettings().variables[0];
    v.main.marker = 1;
    v.main.markerSize = 40;
    v.main.lineColor = 4;
    v.main.fillColor = 4;
    v.main.markerShow = 2;
    plot.getMarkerPts() = {MarkerPt(3000, 3000, short(0))};
}

void setOffset(Axis &axis, const QPointF &hiResOffset)
{
    // Mode 1 makes the offset count; nudging an axis leaves the same mode behind. The offset is in
    // high-resolution units, so 400 shifts the axis by 40 points.
    axis.position.mode = 1;
    axis.position.offset = hiResOffset;
}

QVariantList rebuildArguments()
{
    // The arguments expected with each rebuildThePlot signal, in the signal's order. The nudge,
    // move and resize tests share them.
    return {0, false, false, false, 0};
}

} // namespace

class tst_PlotDataObject : public QObject
{
    Q_OBJECT
private slots:
    void drawingReplaysPictureAndSymbols();
    void nothingDrawnWhenDisabledOrEmpty();
    void axisBands_data();
    void axisBands();
    void missLeavesNextId();
    void selectedAxisFrame_data();
    void selectedAxisFrame();
    void pieSegments_data();
    void pieSegments();
    void pieCountBeyondStoredLists();
    void cornerHandles_data();
    void cornerHandles();
    void boundingKinds_data();
    void boundingKinds();
    void pieBoundsTakeInSegments();
    void nudgeMovesOnlyAcross_data();
    void nudgeMovesOnlyAcross();
    void moveAndResizeChangeSettings();
    void selectionMarksInvert();
    void streamKeepsDrawEnabled();
};

void tst_PlotDataObject::drawingReplaysPictureAndSymbols()
{
    const auto plot = makePlot(1);
    recordPicture(*plot);
    PlotDataObject object{Attributes()};
    const QRectF frame(0, 0, 600, 600);

    QImage drawn = whiteImage(600, 600);
    {
        // The inner block ends the painter before the image is read or compared.
        QPainter p(&drawn);
        object.draw(&p, plot.get(), 72, 1, frame, 0, false, 1, false);
    }
    QImage direct = whiteImage(600, 600);
    {
        QPainter p(&direct);
        plot->drawPlotPic(&p, frame, 72);
        plot->drawPlotSymbols(&p, frame, 72);
    }
    QCOMPARE(drawn, direct);
    // Two blank images would also compare equal, so these checks prove there is ink: on the left
    // frame line at mid-height and around the marker at (300, 300). The patch at (200, 200) lies
    // between them and must stay white.
    const QRectF axis = plot->getPlotSettings().getLoResAxis();
    QVERIFY(inkCount(drawn, QRect(int(axis.x()) - 3, 290, 6, 20)) > 0);
    QVERIFY(inkCount(drawn, QRect(280, 280, 40, 40)) > 0);
    QCOMPARE(inkCount(drawn, QRect(200, 200, 20, 20)), 0);
}

void tst_PlotDataObject::nothingDrawnWhenDisabledOrEmpty()
{
    const auto plot = makePlot(1);
    recordPicture(*plot);
    PlotDataObject object{Attributes()};
    object.drawEnabled = false;
    QImage image = whiteImage(600, 600);
    {
        QPainter p(&image);
        // These are the arguments that produce selection marks in selectionMarksInvert, so a
        // disabled object must hold back its marks as well as the picture and symbols.
        object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 1, true, 0, false);
    }
    QCOMPARE(inkCount(image, image.rect()), 0);
    object.drawEnabled = true;
    // A plot rectangle without width counts as empty even though its height is 600. The image is
    // reused because the check above has shown it to be blank.
    plot->getPlotSettings().dimensions.plotRect = QRectF(0, 0, 0, 600);
    {
        QPainter p(&image);
        object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 1, true, 0, false);
    }
    QCOMPARE(inkCount(image, image.rect()), 0);
    QCOMPARE(object.getBoundingRect(plot.get(), 0).width(), 0.0);
}

void tst_PlotDataObject::axisBands_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("offsetY");
    // The point relative to the frame: which side, and how far out.
    QTest::addColumn<QString>("side");
    // Distance is in points and counts outwards: -40 is a point 40 inside the frame. The corner
    // row ignores it.
    QTest::addColumn<double>("distance");
    // Axis codes are 0 for X, 1 for Y, 2 for Y2 and 3 for X2, and -1 marks a row that must miss.
    // Exchanging the axes changes which side a code belongs to, not the code itself.
    QTest::addColumn<int>("axis");
    QTest::newRow("left is Y") << 72.0 << false << 0 << false << "left" << 0.0 << 1;
    QTest::newRow("bottom is X") << 72.0 << false << 0 << false << "bottom" << 0.0 << 0;
    QTest::newRow("right is Y2") << 72.0 << false << 0 << false << "right" << 0.0 << 2;
    QTest::newRow("top is X2") << 72.0 << false << 0 << false << "top" << 0.0 << 3;
    // The corner lies in both the left and the bottom band. The left band wins by position and not
    // by axis, so the exchanged plot answers X for the same point.
    QTest::newRow("corner goes to the left band") << 72.0 << false << 0 << false << "bottom-left" << 0.0 << 1;
    QTest::newRow("exchanged left is X") << 72.0 << true << 0 << false << "left" << 0.0 << 0;
    QTest::newRow("exchanged bottom is Y") << 72.0 << true << 0 << false << "bottom" << 0.0 << 1;
    QTest::newRow("exchanged right is X2") << 72.0 << true << 0 << false << "right" << 0.0 << 3;
    QTest::newRow("exchanged top is Y2") << 72.0 << true << 0 << false << "top" << 0.0 << 2;
    QTest::newRow("exchanged corner is X") << 72.0 << true << 0 << false << "bottom-left" << 0.0 << 0;
    QTest::newRow("band reaches 6 out") << 72.0 << false << 0 << false << "left" << 5.5 << 1;
    QTest::newRow("beyond the band") << 72.0 << false << 0 << false << "left" << 6.5 << -1;
    // The band keeps its size on the screen, so its reach in points is 6 * 72 / resolution: 6 at
    // 72 and 3 at 144. Hence 5.5 hits and 6.5 misses at 72, while 2.5 hits and 3.5 misses at 144.
    QTest::newRow("200 % band is 3 wide") << 144.0 << false << 0 << false << "left" << 2.5 << 1;
    QTest::newRow("200 % beyond") << 144.0 << false << 0 << false << "left" << 3.5 << -1;
    // Level 0 accepts both the bare side of the frame and the place an offset axis has moved to.
    // Levels 1 and 2 accept only the moved place, so the left side no longer answers for Y. An
    // axis without an offset still lies on its side and is found there.
    QTest::newRow("level 0 bare side of offset Y") << 72.0 << false << 0 << true << "left" << 0.0 << 1;
    QTest::newRow("level 1 bare side of offset Y") << 72.0 << false << 1 << true << "left" << 0.0 << -1;
    QTest::newRow("level 2 bare side of offset Y") << 72.0 << false << 2 << true << "left" << 0.0 << -1;
    QTest::newRow("level 0 offset band") << 72.0 << false << 0 << true << "left" << -40.0 << 1;
    QTest::newRow("level 1 offset band") << 72.0 << false << 1 << true << "left" << -40.0 << 1;
    QTest::newRow("level 2 offset band") << 72.0 << false << 2 << true << "left" << -40.0 << 1;
    QTest::newRow("level 1 X side still bare") << 72.0 << false << 1 << true << "bottom" << 0.0 << 0;
    QTest::newRow("exchanged level 2 offset band of Y")
        << 72.0 << true << 2 << true << "bottom" << -40.0 << 1;
}

void tst_PlotDataObject::axisBands()
{
    QFETCH(double, resolution);
    QFETCH(bool, swap);
    QFETCH(int, level);
    QFETCH(bool, offsetY);
    QFETCH(QString, side);
    QFETCH(double, distance);
    QFETCH(int, axis);
    const auto plot = makePlot(1, resolution);
    PlotSettings &settings = plot->getPlotSettings();
    settings.axisOptions.swapAxes = swap;
    QCOMPARE(settings.CheckAxisSwap(), swap);
    if (offsetY) {
        // 40 points into the plot, across the Y axis's direction.
        setOffset(settings.axisOptions.y, swap ? QPointF(0, -400) : QPointF(400, 0));
    }
    const QRectF f = settings.getLoResAxis();
    QPointF point;
    // The points sit at the middle of a side, away from the bands of the neighbouring sides; only
    // the last branch picks a corner.
    if (side == QLatin1String("left"))
        point = QPointF(f.left() - distance, f.center().y());
    else if (side == QLatin1String("bottom"))
        point = QPointF(f.center().x(), f.bottom() + distance);
    else if (side == QLatin1String("right"))
        point = QPointF(f.right() + distance, f.center().y());
    else if (side == QLatin1String("top"))
        point = QPointF(f.center().x(), f.top() - distance);
    else
        point = f.bottomLeft();
    PlotDataObject object{Attributes()};
    // 7 is not an axis code, so finding it afterwards shows that a miss wrote nothing.
    object.nextId = 7;
    QCOMPARE(object.ptInAxis(plot.get(), point, level), axis != -1);
    QCOMPARE(int(object.nextId), axis == -1 ? 7 : axis);
}

void tst_PlotDataObject::missLeavesNextId()
{
    const auto plot = makePlot(1);
    PlotDataObject object{Attributes()};
    object.nextId = 3;
    // The centre of the frame is far from all four bands.
    QVERIFY(!object.ptInAxis(plot.get(), plot->getPlotSettings().getLoResAxis().center(), 0));
    QCOMPARE(object.nextId, short(3));
}

void tst_PlotDataObject::selectedAxisFrame_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("side");
    QTest::newRow("X bottom") << false << 0 << "bottom";
    QTest::newRow("Y left") << false << 1 << "left";
    QTest::newRow("Y2 right") << false << 2 << "right";
    QTest::newRow("X2 top") << false << 3 << "top";
    QTest::newRow("exchanged X left") << true << 0 << "left";
    QTest::newRow("exchanged Y2 top") << true << 2 << "top";
    QTest::newRow("no axis") << false << -1 << "none";
    // Like -1, a code that names no axis gives an empty rectangle at the origin.
    QTest::newRow("code outside 0 to 3") << false << 9 << "none";
}

void tst_PlotDataObject::selectedAxisFrame()
{
    QFETCH(bool, swap);
    QFETCH(int, axis);
    QFETCH(QString, side);
    const auto plot = makePlot(1);
    plot->getPlotSettings().axisOptions.swapAxes = swap;
    const QRectF f = plot->getPlotSettings().getLoResAxis();
    PlotDataObject object{Attributes()};
    object.axisId = short(axis);
    // The frame is a strip 12 wide centred on the axis line and 6 longer at both ends: a side 400
    // long gives a strip 412 long.
    QRectF expected(0, 0, 0, 0);
    if (side == QLatin1String("bottom"))
        expected = QRectF(f.x() - 6, f.bottom() - 6, f.width() + 12, 12);
    else if (side == QLatin1String("left"))
        expected = QRectF(f.x() - 6, f.y() - 6, 12, f.height() + 12);
    else if (side == QLatin1String("right"))
        expected = QRectF(f.right() - 6, f.y() - 6, 12, f.height() + 12);
    else if (side == QLatin1String("top"))
        expected = QRectF(f.x() - 6, f.y() - 6, f.width() + 12, 12);
    QCOMPARE(object.getSelectedAxisFrame(plot.get(), false), expected);
    // True stands for sideways movement. Y and Y2 run up the sides and move sideways until the
    // axes are exchanged, when X and X2 do so instead. Codes outside 0 to 3 have no direction to
    // check.
    if (axis >= 0 && axis <= 3)
        QCOMPARE(object.getSelectedAxisMovementDirection(plot.get()), (axis == 1 || axis == 2) != swap);
}

void tst_PlotDataObject::pieSegments_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("segment");
    // Pie centred on (300, 300), low-resolution units.
    QTest::newRow("first quarter") << QPointF(350, 250) << 0;
    // Angles run clockwise from the top: (350, 250) is at 45 degrees in segment 0, (350, 350) at
    // 135 in segment 1 and (250, 350) at 225 in segment 2.
    QTest::newRow("second quarter") << QPointF(350, 350) << 1;
    QTest::newRow("left half") << QPointF(250, 350) << 2;
    QTest::newRow("shared angle goes to the first, whose box misses") << QPointF(350, 300) << -1;
    QTest::newRow("angle of the left half, outside its box") << QPointF(190, 300) << -1;
}

void tst_PlotDataObject::pieSegments()
{
    QFETCH(QPointF, point);
    QFETCH(int, segment);
    const auto plot = makePlot(6);
    PieInfo &pie = plot->getPlotSettings().pieInfo;
    pie.pieRect = QRectF(2000, 2000, 2000, 2000);
    // The first box stops at 2900, short of the pie's centre line. The point (350, 300) is at
    // exactly 90 degrees, which segments 0 and 1 share. Segment 0 takes the angle, its box ends at
    // 290 and misses the point, and the search does not go on to segment 1. A hit therefore needs
    // both the angle and the box.
    pie.segmentRects = {QRectF(3000, 2000, 1000, 900), QRectF(3000, 3000, 1000, 1000),
                        QRectF(2000, 2000, 1000, 2000)};
    pie.startAngles = {0, 90, 180};
    pie.sweepAngles = {90, 90, 180};
    pie.segmentCount = 3;
    PlotDataObject object{Attributes()};
    // -1 is also the table's code for a miss, so one comparison of nextId serves both outcomes.
    object.nextId = -1;
    QCOMPARE(object.ptInAnyPieSegment(plot.get(), point), segment >= 0);
    QCOMPARE(object.ptInPieSegment(plot.get(), point, 2), segment >= 0);
    QCOMPARE(int(object.nextId), segment);
    QCOMPARE(object.ptInObject(plot.get(), point), segment >= 0);
}

void tst_PlotDataObject::pieCountBeyondStoredLists()
{
    const auto plot = makePlot(6);
    PieInfo &pie = plot->getPlotSettings().pieInfo;
    pie.pieRect = QRectF(2000, 2000, 2000, 2000);
    // Only segment 0 has a box, a start and a sweep; segment 1 has just a start, and the handle
    // lists are empty. Loops over segments must stop at the stored entries and not at the count of
    // 40.
    pie.segmentRects = {QRectF(3000, 2000, 1000, 1000)};
    pie.startAngles = {0, 90};
    pie.sweepAngles = {90};
    pie.handles1.clear();
    pie.handles2.clear();
    pie.handles3.clear();
    pie.segmentCount = 40;
    PlotDataObject object{Attributes()};
    // 30 is below the claimed count but beyond each stored list, so drawing the selected segment
    // has to cope with a missing entry. Nothing is compared after the draw; it only has to return.
    object.axisId = 30;
    QVERIFY(!object.ptInPieSegment(plot.get(), QPointF(250, 350), 0));
    QVERIFY(object.ptInPieSegment(plot.get(), QPointF(350, 250), 0));
    QImage image = whiteImage(600, 600);
    QPainter p(&image);
    object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 2, true, 0, false);
    const QRectF b = object.getBoundingRect(plot.get(), 6);
    QVERIFY(b.contains(QRectF(300, 200, 100, 100)));
}

void tst_PlotDataObject::cornerHandles_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("level");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<int>("corner");
    // Corner codes run clockwise from the top-left, 0 to 3, and -1 means no handle was hit.
    QTest::addColumn<int>("code");
    QTest::newRow("top-left") << 72.0 << 0 << QPointF(3, -3) << 0 << 0;
    QTest::newRow("top-right") << 72.0 << 1 << QPointF(-3.9, 3.9) << 1 << 1;
    QTest::newRow("bottom-right") << 72.0 << 0 << QPointF(0, 0) << 2 << 2;
    QTest::newRow("bottom-left") << 72.0 << 1 << QPointF(2, 2) << 3 << 3;
    QTest::newRow("level 2 has no handles") << 72.0 << 2 << QPointF(0, 0) << 0 << -1;
    // Handles also keep their screen size: 4 points to either side of the corner at 72, but 2 at
    // 144. An offset of 3 thus hits in the first row and misses here, while 1.9 still hits.
    QTest::newRow("200 % squares are 4 wide") << 144.0 << 0 << QPointF(3, 0) << 0 << -1;
    QTest::newRow("200 % corner") << 144.0 << 0 << QPointF(1.9, -1.9) << 0 << 0;
}

void tst_PlotDataObject::cornerHandles()
{
    QFETCH(double, resolution);
    QFETCH(int, level);
    QFETCH(QPointF, offset);
    QFETCH(int, corner);
    QFETCH(int, code);
    const auto plot = makePlot(1, resolution);
    const QRectF f = plot->getPlotSettings().getLoResAxis();
    const QPointF corners[4] = {f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
    PlotDataObject object{Attributes()};
    QCOMPARE(object.ptInCorner(plot.get(), corners[corner] + offset, level), code);
}

void tst_PlotDataObject::boundingKinds_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("kind");
    // Left, top, right and bottom outsets.
    QTest::addColumn<QRectF>("outset");
    // Some outsets contain a part that shrinks with the resolution. For kind 0, right and bottom
    // are 0.5 + 72 / resolution, which gives 1.5 and 1.0. For kind 3, all sides are 1 + 6 * 72 /
    // resolution, which gives 7 and 4.
    QTest::newRow("0 at 100 %") << 72.0 << 0 << QRectF(0.5, 0.5, 1.5, 1.5);
    QTest::newRow("0 at 200 %") << 144.0 << 0 << QRectF(0.5, 0.5, 1.0, 1.0);
    QTest::newRow("1") << 72.0 << 1 << QRectF(1, 1, 1, 1);
    QTest::newRow("2") << 72.0 << 2 << QRectF(21, 21, 21, 21);
    QTest::newRow("3 at 100 %") << 72.0 << 3 << QRectF(7, 7, 7, 7);
    QTest::newRow("3 at 200 %") << 144.0 << 3 << QRectF(4, 4, 4, 4);
    QTest::newRow("4 bare") << 72.0 << 4 << QRectF(0, 0, 0, 0);
    QTest::newRow("5 bare") << 72.0 << 5 << QRectF(0, 0, 0, 0);
}

void tst_PlotDataObject::boundingKinds()
{
    QFETCH(double, resolution);
    QFETCH(int, kind);
    QFETCH(QRectF, outset);
    const auto plot = makePlot(1, resolution);
    const QRectF f = plot->getPlotSettings().getLoResAxis();
    PlotDataObject object{Attributes()};
    const QRectF r = object.getBoundingRect(plot.get(), kind);
    QVERIFY2(qAbs(r.left() - (f.left() - outset.x())) < 1e-9, qPrintable(QString::number(r.left())));
    QVERIFY(qAbs(r.top() - (f.top() - outset.y())) < 1e-9);
    QVERIFY2(qAbs(r.right() - (f.right() + outset.width())) < 1e-9, qPrintable(QString::number(r.right())));
    QVERIFY(qAbs(r.bottom() - (f.bottom() + outset.height())) < 1e-9);

    // An offset axis widens every kind but the bare frame.
    setOffset(plot->getPlotSettings().axisOptions.y, QPointF(-300, 0));
    const QRectF widened = object.getBoundingRect(plot.get(), kind);
    if (kind == 4 || kind == 5)
        QCOMPARE(widened, r);
    else
        QVERIFY(widened.left() < r.left() - 25);
}

void tst_PlotDataObject::pieBoundsTakeInSegments()
{
    const auto plot = makePlot(6);
    PieInfo &pie = plot->getPlotSettings().pieInfo;
    // The first box starts at 10 points, outside the axis frame, and must pull the bounds out to
    // it. The second would stretch them to 590, but the segment count of 1 leaves it out.
    pie.segmentRects = {QRectF(100, 100, 500, 500), QRectF(5500, 5500, 400, 400)};
    pie.segmentCount = 1;
    PlotDataObject object{Attributes()};
    const QRectF r = object.getBoundingRect(plot.get(), 6);
    QCOMPARE(r.topLeft(), QPointF(10, 10));
    QVERIFY(r.right() < 550);
}

void tst_PlotDataObject::nudgeMovesOnlyAcross_data()
{
    QTest::addColumn<bool>("swap");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<bool>("moves");
    // Percent of the frame's side, positive towards the inside of the plot. X moved 3 points down
    // goes 30 units outwards: 30 / 4000 is 0.75 %, so -0.75. Y2 moved 8 points left goes inwards:
    // 80 / 4000 gives 2.0.
    QTest::addColumn<double>("percent");
    // The axis frame is 4000 high-resolution units a side: 10 to the point.
    QTest::newRow("X keeps the vertical part") << false << 0 << QPointF(5, 3) << true << -0.75;
    QTest::newRow("X does not move sideways") << false << 0 << QPointF(5, 0) << false << 0.0;
    QTest::newRow("Y moves right") << false << 1 << QPointF(10, 4) << true << 2.5;
    QTest::newRow("Y2 moves left") << false << 2 << QPointF(-8, 0) << true << 2.0;
    QTest::newRow("X2 moves down") << false << 3 << QPointF(0, 4) << true << 1.0;
    QTest::newRow("exchanged X moves sideways") << true << 0 << QPointF(4, 9) << true << 1.0;
    QTest::newRow("no axis selected") << false << -1 << QPointF(5, 5) << false << 0.0;
}

void tst_PlotDataObject::nudgeMovesOnlyAcross()
{
    QFETCH(bool, swap);
    QFETCH(int, axis);
    QFETCH(QPointF, delta);
    QFETCH(bool, moves);
    QFETCH(double, percent);
    // Nudging also changes the application-wide master settings, which other tests share. The
    // guard is declared first and so is destroyed after the plot.
    MasterStyleGuard guard;
    const auto plot = makePlot(1);
    PlotSettings &settings = plot->getPlotSettings();
    settings.axisOptions.swapAxes = swap;
    const QRectF hi = settings.getHiResAxis();
    // The percentages in the table hold only for a side of 4000.
    QVERIFY(qAbs(hi.height() - 4000) < 1e-6);
    QSignalSpy spy(plot.get(), &Plot::rebuildThePlot);
    PlotDataObject object{Attributes()};
    object.axisId = short(axis);
    object.nudgeAxis(plot.get(), delta);
    QCOMPARE(spy.count(), moves ? 1 : 0);
    // Rows that do not move end here, which also keeps axis -1 from being used as an index below.
    if (!moves)
        return;
    QCOMPARE(spy.takeFirst(), rebuildArguments());
    // The order follows the axis codes, with y2 before x2; any other order would check the wrong
    // record.
    const Axis *records[4] = {&settings.axisOptions.x, &settings.axisOptions.y, &settings.axisOptions.y2,
                              &settings.axisOptions.x2};
    QCOMPARE(records[axis]->position.mode, short(1));
    QVERIFY2(qAbs(records[axis]->position.percent - percent * 4000 / (swap ? hi.width() : hi.height())) < 1e-6,
             qPrintable(QString::number(records[axis]->position.percent)));
    const PlotSettings &master = MPApplication::instance()->getMasterPlotSettings();
    // The master settings take over the exchange of axes from the plot but hold plot type 0.
    QCOMPARE(master.plotType, 0);
    QCOMPARE(master.axisOptions.swapAxes, swap);
}

void tst_PlotDataObject::moveAndResizeChangeSettings()
{
    MasterStyleGuard guard;
    const auto plot = makePlot(1);
    PlotSettings &settings = plot->getPlotSettings();
    QSignalSpy spy(plot.get(), &Plot::rebuildThePlot);
    PlotDataObject object{Attributes()};

    object.move(plot.get(), QPointF(10, 20), true);
    QCOMPARE(settings.dimensions.plotRect.topLeft(), QPointF(10, 20));
    // The point is a new position and not a step: a step from (10, 20) would have ended at (5,
    // 27). The size stays 600 by 600.
    object.move(plot.get(), QPointF(-5, 7), false);
    QCOMPARE(settings.dimensions.plotRect, QRectF(-5, 7, 600, 600));
    QCOMPARE(MPApplication::instance()->getMasterPlotSettings().dimensions.plotRect, QRectF(-5, 7, 600, 600));

    // The rectangle given is for the axis frame and not for the whole plot. Each side has a
    // minimum of 30 points, so the width of 10 becomes 30 while the height of 50 stays.
    object.resize(plot.get(), QRectF(100, 110, 10, 50));
    const QRectF axis = settings.getLoResAxis();
    QVERIFY2(qAbs(axis.x() - 100) < 1e-6 && qAbs(axis.y() - 110) < 1e-6, qPrintable(QString::number(axis.x())));
    QVERIFY2(qAbs(axis.width() - 30) < 1e-6, qPrintable(QString::number(axis.width())));
    QVERIFY(qAbs(axis.height() - 50) < 1e-6);
    object.resize(plot.get(), QRectF(0, 0, 200, 5));
    QVERIFY(qAbs(settings.getLoResAxis().height() - 30) < 1e-6);
    // Two moves and two resizes give one rebuild request each.
    QCOMPARE(spy.count(), 4);
    for (const QVariantList &arguments : qAsConst(spy))
        QCOMPARE(arguments, rebuildArguments());
}

void tst_PlotDataObject::selectionMarksInvert()
{
    const auto plot = makePlot(1);
    PlotDataObject object{Attributes()};
    const QRectF f = plot->MapRectLowToScreen(plot->getPlotSettings().getLoResAxis());
    // Black beneath the band's outer edge turns white, white turns black.
    QImage image = whiteImage(600, 600);
    {
        QPainter p(&image);
        // The black area ends 3 above the frame, so the row 6 above it starts black and the
        // frame's corner starts white. One draw thus shows inversion in both directions.
        p.fillRect(QRectF(0, 0, 600, f.top() - 3), Qt::black);
        object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 1, true, 0, false);
    }
    const int y = int(f.top() - 6);
    int whiteOnBlack = 0;
    // Leaving out 10 pixels at both ends keeps the corner handles out of the count, so the white
    // pixels found belong to the band.
    for (int x = int(f.left()) + 10; x < int(f.right()) - 10; ++x)
        whiteOnBlack += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    QVERIFY(whiteOnBlack > 50);
    QCOMPARE(image.pixel(int(f.left()), int(f.top())), qRgb(0, 0, 0));
    // Offscreen and unselected draws leave no marks.
    QImage plain = whiteImage(600, 600);
    {
        QPainter p(&plain);
        object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 1, false, 1, false);
        object.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, true, 0, false);
    }
    QCOMPARE(inkCount(plain, plain.rect()), 0);
}

void tst_PlotDataObject::streamKeepsDrawEnabled()
{
    PlotDataObject source{Attributes()};
    // Two different values would reveal fields read back in the wrong order.
    source.axisId = 3;
    source.nextId = 1;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        source.writeToStream(out, 0);
    }
    PlotDataObject read{Attributes()};
    // Set before reading, so that a value taken from the stream would overwrite it; it must still
    // be false afterwards.
    read.drawEnabled = false;
    QDataStream in(bytes);
    read.readFromStream(in);
    QCOMPARE(read.axisId, short(3));
    QCOMPARE(read.nextId, short(1));
    QVERIFY(!read.drawEnabled);
}

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
MP_TEST_MAIN(tst_PlotDataObject)
#include "tst_plotdataobject.moc"
