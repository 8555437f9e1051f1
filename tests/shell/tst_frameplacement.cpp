#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "support/MPTestMain.h"

#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>

Q_DECLARE_METATYPE(FrameAnchor)

class tst_FramePlacement : public QObject
{
    Q_OBJECT

private slots:
    void lastPlacementOfAWindowHolds_data();
    void lastPlacementOfAWindowHolds();
};

void tst_FramePlacement::lastPlacementOfAWindowHolds_data()
{
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QRect>("last");
    QTest::addColumn<FrameAnchor>("anchor");
    QTest::addColumn<QPoint>("frameAt");
    QTest::newRow("far apart") << QPoint(100, 100) << QRect(600, 400, 220, 140) << FrameAnchor::TopLeft
                               << QPoint(600, 400);
    QTest::newRow("a few pixels apart") << QPoint(100, 100) << QRect(110, 92, 220, 140) << FrameAnchor::TopLeft
                                        << QPoint(110, 92);
    // The frame (216 by 136 and two pixels a side) ends at the right edge of
    // the meant rectangle.
    QTest::newRow("anchored at its right") << QPoint(300, 50) << QRect(20, 200, 400, 140) << FrameAnchor::TopRight
                                           << QPoint(20 + 400 - 220, 200);
}

// A window placed again before its frame is known (a document opened and
// placed by its file, say) ends where the last placement meant, and is not
// moved on by the watch of the first.
void tst_FramePlacement::lastPlacementOfAWindowHolds()
{
    QFETCH(QPoint, first);
    QFETCH(QRect, last);
    QFETCH(FrameAnchor, anchor);
    QFETCH(QPoint, frameAt);
    auto window = std::make_unique<QWidget>();
    window->resize(216, 136);
    placeWindowFrame(window.get(), QRect(first, QSize(220, 140)), FrameAnchor::TopLeft);
    placeWindowFrame(window.get(), last, anchor);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWindow *native = window->windowHandle();
    QVERIFY(native);
    // The offscreen platform frames a window with two pixels a side.
    QCOMPARE(native->frameMargins(), QMargins(2, 2, 2, 2));
    int farthest = 0;
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(25);
        const QPoint at = native->framePosition();
        farthest = std::max({farthest, std::abs(at.x()), std::abs(at.y())});
    }
    QCOMPARE(native->framePosition(), frameAt);
    QVERIFY2(farthest < 2000, qPrintable(QStringLiteral("the frame went as far as %1").arg(farthest)));
}

MP_TEST_MAIN(tst_FramePlacement)
#include "tst_frameplacement.moc"
