/*
 * Runs two static geometry functions of Plot through tables of cases. Each _data slot fills the
 * rows, then QtTest calls the slot of the same base name once per row, where QFETCH reads the
 * columns back by name and type. No Plot object is created; inputs and results are plain values,
 * so rows cannot affect each other.
 */
#include "plot/canvas/Plot.h"

#include <QtTest>

// The geometry of resizing and of arcs dragged across their corner. Flags:
// 1 chosen, 2 proportions, 64 about the centre, 128 square.
class tst_PlotResizeGeometry : public QObject
{
    Q_OBJECT
private slots:
    void applyDeltaToCorner_data();
    void applyDeltaToCorner();
    void arcQuadrant_data();
    void arcQuadrant();
};

void tst_PlotResizeGeometry::applyDeltaToCorner_data()
{
    QTest::addColumn<QRectF>("start");
    QTest::addColumn<int>("part");
    QTest::addColumn<QPointF>("step");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QRectF>("result");
    const QRectF box(0, 0, 100, 50);
    QTest::newRow("corner, free") << box << 2 << QPointF(30, 10) << 1 << QRectF(0, 0, 130, 60);
    // Free dragging would give 130 x 60; the larger side wins, so both become 130.
    QTest::newRow("corner, square with Shift") << box << 2 << QPointF(30, 10) << 129 << QRectF(0, 0, 130, 130);
    // The centre (50, 25) stays put, so the step counts twice: 100 + 2 * 30 = 160 wide, 50 + 2 *
    // 10 = 70 high.
    QTest::newRow("corner, about the centre with Option")
        << box << 2 << QPointF(30, 10) << 65 << QRectF(-30, -10, 160, 70);
    // The width grows to 130 and the height follows; with the bottom held at 50, the top lands on
    // 50 - 130 = -80.
    QTest::newRow("top-left square keeps the bottom-right corner")
        << box << 0 << QPointF(-30, 0) << 129 << QRectF(-30, -80, 130, 130);
    // The height goes from 100 to 150, a factor of 1.5, so the width becomes 300 although the step
    // has no horizontal part.
    QTest::newRow("picture keeps its proportions") << QRectF(0, 0, 200, 100) << 2 << QPointF(0, 50) << 3
                                                   << QRectF(0, 0, 300, 150);
    QTest::newRow("picture with Shift is free") << QRectF(0, 0, 200, 100) << 2 << QPointF(0, 50) << 1
                                                << QRectF(0, 0, 200, 150);
    QTest::newRow("proportional right edge sets the height") << QRectF(0, 0, 200, 100) << 5 << QPointF(100, 0) << 3
                                                             << QRectF(0, 0, 300, 150);
    // The right edge lands on -50 and the bottom on -30; the sides swap so that width and height
    // stay positive.
    QTest::newRow("past the opposite corner is normalised")
        << box << 2 << QPointF(-150, -80) << 1 << QRectF(-50, -30, 50, 30);
    QTest::newRow("bottom edge moves the height only") << box << 6 << QPointF(40, 20) << 1 << QRectF(0, 0, 100, 70);
    QTest::newRow("left edge about the centre") << box << 7 << QPointF(10, 5) << 65 << QRectF(10, 0, 80, 50);
    QTest::newRow("a width of exactly 0") << box << 5 << QPointF(-100, 0) << 1 << QRectF(0, 0, 0, 50);
    QTest::newRow("no part changes nothing") << box << -1 << QPointF(30, 10) << 1 << box;
}

void tst_PlotResizeGeometry::applyDeltaToCorner()
{
    QFETCH(QRectF, start);
    QFETCH(int, part);
    QFETCH(QPointF, step);
    QFETCH(int, flags);
    QFETCH(QRectF, result);
    QCOMPARE(Plot::applyDeltaToCorner(start, part, step, flags), result);
}

void tst_PlotResizeGeometry::arcQuadrant_data()
{
    QTest::addColumn<int>("quadrant");
    QTest::addColumn<int>("part");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("aboutCentre");
    QTest::addColumn<int>("result");
    // The arc's frame is 100, 100, 100 x 50.
    QTest::newRow("bottom-right stays in 0") << 0 << 2 << QPointF(250, 180) << false << 0;
    // The anchor is the top-left corner (100, 100). Crossing it sideways turns quadrant 0 into 2,
    // crossing it upwards into 3, and both into 1.
    QTest::newRow("bottom-right dragged left of the frame") << 0 << 2 << QPointF(50, 180) << false << 2;
    QTest::newRow("bottom-right dragged above and left") << 0 << 2 << QPointF(50, 50) << false << 1;
    QTest::newRow("bottom-right dragged above") << 0 << 2 << QPointF(250, 50) << false << 3;
    QTest::newRow("quadrant 2 by its top-right corner, still up-right") << 2 << 1 << QPointF(250, 50) << false << 2;
    QTest::newRow("quadrant 2 by its top-right corner, past the anchor") << 2 << 1 << QPointF(50, 180) << false << 3;
    // The centre is (150, 125): x = 140 lies left of it but right of the frame's left edge, so
    // only aboutCentre makes this a flip.
    QTest::newRow("about the centre") << 0 << 2 << QPointF(140, 180) << true << 2;
    QTest::newRow("a corner the quadrant does not drag") << 0 << 1 << QPointF(50, 50) << false << 0;
}

void tst_PlotResizeGeometry::arcQuadrant()
{
    QFETCH(int, quadrant);
    QFETCH(int, part);
    QFETCH(QPointF, point);
    QFETCH(bool, aboutCentre);
    QFETCH(int, result);
    QCOMPARE(Plot::arcQuadrantAfterDrag(quadrant, part, QRectF(100, 100, 100, 50), point, aboutCentre), result);
}

QTEST_APPLESS_MAIN(tst_PlotResizeGeometry)
#include "tst_plotresizegeometry.moc"
