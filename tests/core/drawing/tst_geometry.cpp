/*
 * Pins down the numeric results of the geometry helpers, from mapping and scaling between
 * rectangles to unit conversion, polar coordinates, angles, circle hits and powers. A table-driven
 * check is a pair of slots: QtTest runs the one ending in _data first, then its partner once per
 * row, where QFETCH reads the columns by name and type. Most floating-point results go through the
 * near overloads. The slots share no state, so they can run in any order.
 */
#include "core/Geometry.h"

#include <QtTest>

#include <cmath>

class tst_Geometry : public QObject
{
    Q_OBJECT

    static bool near(double a, double b, double tolerance = 1e-9) { return std::fabs(a - b) <= tolerance; }
    static bool near(const QPointF &a, const QPointF &b) { return near(a.x(), b.x()) && near(a.y(), b.y()); }
    static bool near(const QRectF &a, const QRectF &b, double tolerance = 1e-9)
    {
        return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance) && near(a.width(), b.width(), tolerance)
            && near(a.height(), b.height(), tolerance);
    }

private slots:
    void mapPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QRectF>("from");
        QTest::addColumn<QRectF>("to");
        QTest::addColumn<QPointF>("expected");
        // Each axis is mapped by its fraction of the source: y is 200 + 5/10 * -40 = 180, so a
        // negative target height flips the direction.
        QTest::newRow("flipped y") << QPointF(5, 5) << QRectF(0, 0, 10, 10) << QRectF(100, 200, 20, -40)
                                   << QPointF(110, 180);
        QTest::newRow("offset from") << QPointF(15, 30) << QRectF(10, 20, 10, 20) << QRectF(0, 0, 1, 1)
                                     << QPointF(0.5, 0.5);
        // An axis without extent in the source maps to 0, not to the target's edge at 100; the
        // other axis is still mapped, 200 + 5/10 * 40 = 220.
        QTest::newRow("degenerate width") << QPointF(5, 5) << QRectF(0, 0, 0, 10) << QRectF(100, 200, 20, 40)
                                          << QPointF(0, 220);
        // A height of 1e-13 already counts as none. Dividing by it would throw y far outside the
        // target.
        QTest::newRow("nearly degenerate height") << QPointF(5, 5) << QRectF(0, 0, 10, 1e-13)
                                                  << QRectF(100, 200, 20, 40) << QPointF(110, 0);
    }

    void mapPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(QRectF, from);
        QFETCH(QRectF, to);
        QFETCH(QPointF, expected);
        QVERIFY(near(MapPoint(point, from, to), expected));
    }

    void mapRect()
    {
        // The flipped target sends the corners to (0, 100) and (50, 0), yet the result has its top
        // at 0 and a positive height: MapRect normalises.
        QVERIFY(near(MapRect(QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10), QRectF(0, 100, 50, -100)),
                     QRectF(0, 0, 50, 100)));
        QVERIFY(near(MapRect(QRectF(2, 3, 4, 5), QRectF(0, 0, 10, 10), QRectF(10, 10, 100, 100)),
                     QRectF(30, 40, 40, 50)));
        // Both the top and the bottom map to 0 when the source has no height, so the result
        // collapses to a line at y = 0 while x is mapped as usual.
        const QRectF flat = MapRect(QRectF(2, 3, 4, 5), QRectF(0, 0, 10, 0), QRectF(10, 10, 100, 100));
        QVERIFY(near(flat, QRectF(30, 0, 40, 0)));
    }

    void scalePointAndRect()
    {
        const QRectF square(0, 0, 100, 100);
        // The last argument keeps small results from vanishing: with equal rectangles the factor
        // is 1, and 0.2 and 0.5 are both raised to 1.
        QVERIFY(near(ScalePoint(QPointF(0.2, 0.5), square, square, true), QPointF(1, 1)));
        QVERIFY(near(ScalePoint(QPointF(0.2, 0.5), square, square, false), QPointF(0.2, 0.5)));
        // Only the sizes matter, not the origins: x is 3 * 30/10 = 9. A source height of 0 leaves
        // y at 4, unlike MapPoint, which gives 0.
        QVERIFY(near(ScalePoint(QPointF(3, 4), QRectF(50, 50, 10, 0), QRectF(0, 0, 30, 7), false), QPointF(9, 4)));
        // Not normalised: a negative target width stays negative.
        const QRectF r = ScaleRect(QRectF(10, 10, 20, 20), QRectF(0, 0, 10, 10), QRectF(5, 5, -20, 20));
        QVERIFY(near(r.left(), -20) && near(r.right(), -60) && near(r.top(), 20) && near(r.bottom(), 60));
        // The expected numbers are rounded to three decimals (10 * 300/72 = 41.6666...), hence the
        // wider tolerance.
        QVERIFY(near(ScaleRect(QRectF(10, 10, 20, 20), 300 / 72.0), QRectF(41.667, 41.667, 83.333, 83.333), 1e-3));
        QVERIFY(near(ScalePoint(QPointF(2, -3), 1.5), QPointF(3, -4.5)));
    }

    void units()
    {
        QVERIFY(near(inTocm(1), 2.54));
        QVERIFY(near(cmToin(5.08), 2));
        // 2540 is the number of hundredths of a millimetre in one inch.
        QVERIFY(near(dpiToHiMeter(72), 2540));
        QCOMPARE(getFrameUnits(QSizeF(144, 72), 72, false), QSizeF(2, 1));
        // There is no near overload for sizes, so the sides are compared one by one.
        const QSizeF cm = getFrameUnits(QSizeF(144, 72), 72, true);
        QVERIFY(near(cm.width(), 5.08) && near(cm.height(), 2.54));
        // The two calls undo each other: 36 * 100/72 = 50 on the way out, 50 * 72/100 = 36 on the
        // way back.
        QCOMPARE(getScaledSize(72, 36, 100, 72), QSizeF(100, 50));
        QCOMPARE(convertScaledSize(QSizeF(100, 50), 100, 72), QSizeF(72, 36));
    }

    void cartesianToPolar_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("radius");
        // The origin has no direction; the result is fixed at 90 degrees, the same as for a point
        // straight up.
        QTest::newRow("origin") << 0.0 << 0.0 << 90.0 << 0.0;
        QTest::newRow("straight down") << 0.0 << -2.0 << -90.0 << 2.0;
        QTest::newRow("straight up") << 0.0 << 3.0 << 90.0 << 3.0;
        QTest::newRow("negative x axis") << -1.0 << 0.0 << 180.0 << 1.0;
        QTest::newRow("first diagonal") << 1.0 << 1.0 << 45.0 << std::sqrt(2.0);
        // Angles run counter-clockwise from the positive x axis and are negative below it, so the
        // third quadrant gives -(180 - 53.13...) and not 233.13.
        QTest::newRow("3-4-5") << -3.0 << -4.0 << -126.86989764584402 << 5.0;
    }

    void cartesianToPolar()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, angle);
        QFETCH(double, radius);
        // Converts in place: x comes back as the angle in degrees and y as the radius, so the
        // inputs are gone after the call.
        r_to_p(x, y);
        QVERIFY(near(x, angle));
        QVERIFY(near(y, radius));
    }

    void polarToCartesian()
    {
        // The arguments are overwritten here too, the angle by x and the radius by y, so both must
        // be set again before each call.
        double a = 90, r = 2;
        p_to_r(a, r);
        QVERIFY(near(a, 0, 1e-12) && near(r, 2));
        a = 180, r = 1;
        p_to_r(a, r);
        QVERIFY(near(a, -1) && near(r, 0, 1e-12));
        a = -45, r = std::sqrt(2.0);
        p_to_r(a, r);
        QVERIFY(near(a, 1) && near(r, -1));
    }

    void angleClockwiseFromTwelve_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("angle");
        // Centre of (0, 0, 100, 60) is (50, 30); y grows downwards.
        QTest::newRow("up") << QPointF(50, 0) << 0.0;
        QTest::newRow("right") << QPointF(90, 30) << 90.0;
        QTest::newRow("down") << QPointF(50, 55) << 180.0;
        QTest::newRow("left") << QPointF(5, 30) << 270.0;
        // Plain offsets decide the angle: 10 right and 10 up is 45 degrees although the rectangle
        // is wider than high. Scaling by its sides would give about 31.
        QTest::newRow("up and right") << QPointF(60, 20) << 45.0;
        QTest::newRow("up and left") << QPointF(40, 20) << 315.0;
        QTest::newRow("centre") << QPointF(50, 30) << 90.0;
    }

    void angleClockwiseFromTwelve()
    {
        QFETCH(QPointF, point);
        QFETCH(double, angle);
        const double got = PtToAngle(QRectF(0, 0, 100, 60), point);
        // near yields only true or false, so the computed angle is put into the failure message.
        QVERIFY2(near(got, angle, 1e-9), qPrintable(QString::number(got)));
    }

    void angleInARectangleWithoutHeight()
    {
        // The centre is (50, 10); a height of 0 must not keep points above and below it from being
        // told apart.
        QVERIFY(near(PtToAngle(QRectF(0, 10, 100, 0), QPointF(50, 0)), 0));
        QVERIFY(near(PtToAngle(QRectF(0, 10, 100, 0), QPointF(50, 20)), 180));
    }

    void pointInCircle_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("inside");
        const QRectF square(0, 0, 100, 100);
        QTest::newRow("centre") << QPointF(50, 50) << square << true;
        // The edge belongs to the circle, so the comparison with the radius has to include
        // equality.
        QTest::newRow("on the circle") << QPointF(100, 50) << square << true;
        QTest::newRow("on the circle, top") << QPointF(50, 0) << square << true;
        // Inside the square but about 63.6 from its centre, beyond the radius of 50.
        QTest::newRow("corner of the square") << QPointF(5, 5) << square << false;
        QTest::newRow("outside the rectangle") << QPointF(150, 50) << square << false;
        // The circle of a tall rectangle is that of its width, at its top.
        QTest::newRow("lower half of a tall rect") << QPointF(50, 150) << QRectF(0, 0, 100, 200) << false;
    }

    void pointInCircle()
    {
        QFETCH(QPointF, point);
        QFETCH(QRectF, rect);
        QFETCH(bool, inside);
        QCOMPARE(PtInCircle(point, rect), inside);
    }

    void integerPower()
    {
        QCOMPARE(ipower(2, 10), 1024.0);
        QCOMPARE(ipower(2, 0), 1.0);
        // A negative exponent gives 1, as 0 does, and not the reciprocal 0.125.
        QCOMPARE(ipower(2, -3), 1.0);
        QCOMPARE(ipower(-3, 3), -27.0);
        QCOMPARE(ipower(0.5, 2), 0.25);
    }

    void fillPairsStartAtZero()
    {
        // The vector default-constructs its elements, so the zeros must come from the pair's own
        // default construction.
        const QVector<FillDataPair> pairs(3);
        for (const FillDataPair &p : pairs)
            QVERIFY(p.x == 0 && p.y == 0 && !p.flag);
        const WgtDataPair w(1, 2, 3);
        QVERIFY(w.x == 1 && w.y == 2 && w.weight == 3);
    }
};

QTEST_APPLESS_MAIN(tst_Geometry)
#include "tst_geometry.moc"
