/*
 * Checks the geometry of double lines and of shadowed frames. The double line tests split a built
 * path into point lists and compare these with points worked out by hand, left line first. The
 * frame is checked twice, once by its exact outline and once by painting it and probing pixels,
 * because the outline alone does not show which areas get filled. Coordinates follow Qt, with y
 * growing downwards.
 */
#include "core/DoubleLines.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using Points = QVector<QPointF>;

class tst_DoubleLines : public QObject
{
    Q_OBJECT

    // The subpaths of a path as point lists.
    static QVector<Points> subpaths(const QPainterPath &path)
    {
        // A move-to element starts a new list. The first element of a QPainterPath is a move-to,
        // so last() has a list to append to.
        QVector<Points> result;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo())
                result.append(Points());
            result.last().append(QPointF(e.x, e.y));
        }
        return result;
    }

    static bool samePoints(const Points &a, const Points &b)
    {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i)
            if (std::hypot(a[i].x() - b[i].x(), a[i].y() - b[i].y()) > 1e-6)
                return false;
        return true;
    }

private slots:
    void doubleLinePaths_data()
    {
        QTest::addColumn<Points>("line");
        QTest::addColumn<double>("separation");
        QTest::addColumn<Points>("left");
        QTest::addColumn<Points>("right");
        // Left is meant as seen when travelling along the line with y pointing down: going right,
        // the left line lies at the smaller y.
        QTest::newRow("horizontal") << Points{{0, 0}, {10, 0}} << 1.0 << Points{{0, -1}, {10, -1}}
                                    << Points{{0, 1}, {10, 1}};
        QTest::newRow("vertical") << Points{{0, 0}, {0, 10}} << 1.0 << Points{{1, 0}, {1, 10}}
                                  << Points{{-1, 0}, {-1, 10}};
        // On a diagonal both axes shift by the full separation, not by 0.7071 of it, so the two
        // lines lie about 2.83 apart instead of 2.
        QTest::newRow("45 degrees") << Points{{0, 0}, {10, 10}} << 1.0 << Points{{1, -1}, {11, 9}}
                                    << Points{{-1, 1}, {9, 11}};
        QTest::newRow("leftwards, wider") << Points{{10, 5}, {0, 5}} << 2.0 << Points{{10, 7}, {0, 7}}
                                          << Points{{10, 3}, {0, 3}};
        // Each vertex moves with the segment that ends there.
        QTest::newRow("corner") << Points{{0, 0}, {10, 0}, {10, 10}} << 1.0 << Points{{0, -1}, {10, -1}, {11, 10}}
                                << Points{{0, 1}, {10, 1}, {9, 10}};
    }

    // In the corner row the first point has no segment ending at it and takes the offset of the
    // one that starts there. The left line therefore runs from (10, -1) to (11, 10) and leans
    // slightly.
    void doubleLinePaths()
    {
        QFETCH(Points, line);
        QFETCH(double, separation);
        QFETCH(Points, left);
        QFETCH(Points, right);
        const QVector<Points> paths = subpaths(buildDoubleLinePath(line, separation));
        QCOMPARE(paths.size(), 2);
        QVERIFY(samePoints(paths[0], left));
        QVERIFY(samePoints(paths[1], right));
    }

    void tooFewPointsGiveAnEmptyPath()
    {
        QVERIFY(buildDoubleLinePath(Points(), 1).isEmpty());
        QVERIFY(buildDoubleLinePath(Points{{3, 4}}, 1).isEmpty());
        // Three equal points are enough in number but give no direction to shift along, so they
        // count as too few.
        QVERIFY(buildDoubleLinePath(Points{{3, 4}, {3, 4}, {3, 4}}, 1).isEmpty());
    }

    void repeatedPointsBorrowANeighboursOffset()
    {
        // The first and last segments have zero length. Dividing by that length would give values
        // that are not finite, so the end points must take their shift from the middle segment.
        const QPainterPath path = buildDoubleLinePath(Points{{0, 0}, {0, 0}, {10, 0}, {10, 0}}, 1);
        for (int i = 0; i < path.elementCount(); ++i) {
            QVERIFY(std::isfinite(path.elementAt(i).x));
            QVERIFY(std::isfinite(path.elementAt(i).y));
        }
        QCOMPARE(path.boundingRect(), QRectF(0, -1, 10, 2));
    }

    void doubleLineSection()
    {
        QCOMPARE(buildDoubleLineSection({0, 0}, {10, 0}, 2, true), QLineF(0, -2, 10, -2));
        QCOMPARE(buildDoubleLineSection({0, 0}, {10, 0}, 2, false), QLineF(0, 2, 10, 2));
        // Going up, left is the smaller x, so the flag follows the direction of travel and not a
        // fixed side of the screen.
        QCOMPARE(buildDoubleLineSection({0, 0}, {0, -10}, 1, true), QLineF(-1, 0, -1, -10));
        // Without a direction the section stays where it is, unshifted.
        QCOMPARE(buildDoubleLineSection({4, 4}, {4, 4}, 1, true), QLineF(4, 4, 4, 4));
    }

    void shadowFrames_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("width");
        QTest::addColumn<Points>("points");
        // The outline runs around frame and shadow, returns to its start at the inner corner, then
        // traces the opening. The shadow reaches 2 * width beyond the frame: 50 + 2 = 52 here and
        // 50 + 6 = 56 for width 3.
        QTest::newRow("width 1") << QRectF(0, 0, 100, 50) << 1.0
                                 << Points{{1, 1},   {0, 0},    {0, 50},  {2, 52},   {102, 52}, {102, 2}, {100, 0},
                                           {0, 0},   {1, 1},    {1, 49},  {99, 49},  {99, 1},   {1, 1}};
        // Only the left and top bands grow with the width. The right and bottom bands stay 1 wide,
        // from 99 to 100 and from 49 to 50.
        QTest::newRow("width 3") << QRectF(0, 0, 100, 50) << 3.0
                                 << Points{{3, 3},   {0, 0},    {0, 50},  {6, 56},   {106, 56}, {106, 6}, {100, 0},
                                           {0, 0},   {3, 3},    {3, 49},  {99, 49},  {99, 3},   {3, 3}};
        // Below width 1 the right and bottom bands still measure 1, so the inner edge is at 9.5,
        // the outer at 10.5 and the shadow ends at 11.5.
        QTest::newRow("width 0.5") << QRectF(0, 0, 10, 10) << 0.5
                                   << Points{{0.5, 0.5}, {0, 0},     {0, 10.5},  {1, 11.5},  {11.5, 11.5}, {11.5, 1},
                                             {10.5, 0},  {0, 0},     {0.5, 0.5}, {0.5, 9.5}, {9.5, 9.5},   {9.5, 0.5},
                                             {0.5, 0.5}};
        QTest::newRow("offset rect") << QRectF(10, 20, 30, 30) << 1.0
                                     << Points{{11, 21}, {10, 20}, {10, 50}, {12, 52}, {42, 52}, {42, 22}, {40, 20},
                                               {10, 20}, {11, 21}, {11, 49}, {39, 49}, {39, 21}, {11, 21}};
    }

    void shadowFrames()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, width);
        QFETCH(Points, points);
        const QVector<Points> paths = subpaths(buildShadowFrame(rect, width));
        QCOMPARE(paths.size(), 1);
        QVERIFY(samePoints(paths[0], points));
    }

    void shadowFrameFillsTheBandAndTheShadow()
    {
        // The shadow ends at 102 by 52, so the image leaves a white margin around it.
        QImage image(110, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Both loops of the outline run the same way round, so the opening stays empty only under
        // the odd-even rule, the default of QPainterPath.
        painter.fillPath(buildShadowFrame(QRectF(0, 0, 100, 50), 1), Qt::black);
        painter.end();
        auto filled = [&image](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
        QVERIFY(filled(0, 10));   // left band
        QVERIFY(filled(50, 0));   // top band
        QVERIFY(filled(100, 25)); // right band and shadow
        QVERIFY(filled(50, 50));  // bottom band and shadow
        QVERIFY(filled(101, 51)); // shadow corner
        QVERIFY(!filled(50, 25)); // inside the frame
        // The bevel runs from (100, 0) to (102, 2). The centre of this pixel, (101.5, 0.5), lies
        // above it and stays white.
        QVERIFY(!filled(101, 0)); // beyond the top-right bevel
        QVERIFY(!filled(0, 51));  // beyond the bottom-left bevel
        QVERIFY(!filled(103, 25));
    }
};

QTEST_GUILESS_MAIN(tst_DoubleLines)
#include "tst_doublelines.moc"
