// Faults the soak walk found, each kept at the unit that had it.

#include "plot/canvas/Plot.h"
#include "support/MPTestMain.h"

#include <limits>

class tst_SoakFaults : public QObject
{
    Q_OBJECT

private slots:
    // Copying a layout whose items lie far away, or that has none, rounded
    // bounds beyond the integers; the rectangle must stay one whose corners
    // and size are plain integers in order.
    void pictureBoundsStayIntegers_data()
    {
        QTest::addColumn<QRectF>("bounds");
        const double inf = std::numeric_limits<double>::infinity();
        const double huge = 1e300;
        QTest::newRow("nothing: inverted infinities") << QRectF(QPointF(inf, inf), QPointF(-inf, -inf));
        QTest::newRow("infinite") << QRectF(QPointF(-inf, -inf), QPointF(inf, inf));
        QTest::newRow("far away") << QRectF(-huge, -huge, 10, 10);
        QTest::newRow("beyond int") << QRectF(-3e9, -3e9, 6e9, 6e9);
        QTest::newRow("not a number") << QRectF(std::nan(""), 0, 10, std::nan(""));
    }

    void pictureBoundsStayIntegers()
    {
        QFETCH(QRectF, bounds);
        const QRect r = Plot::roundPictureBounds(bounds);
        const qint64 limit = qint64(1) << 31;
        QVERIFY(qAbs(qint64(r.left())) < limit && qAbs(qint64(r.right())) < limit);
        QVERIFY(qAbs(qint64(r.top())) < limit && qAbs(qint64(r.bottom())) < limit);
        QVERIFY(qint64(r.right()) - r.left() + 1 < limit && qint64(r.bottom()) - r.top() + 1 < limit);
    }

    void ordinaryBoundsRoundAsBefore()
    {
        QCOMPARE(Plot::roundPictureBounds(QRectF(0.4, 1.6, 10.2, 20.0)), QRect(QPoint(0, 2), QPoint(10, 21)));
    }
};

MP_TEST_MAIN(tst_SoakFaults)
#include "tst_soakfaults.moc"
