#include "shell/FramePlacement.h"
#include "shell/MPApplication.h"
#include "shell/MenuActionIds.h"
#include "shell/WindowLookup.h"
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"

#include <QAbstractEventDispatcher>
#include <QAction>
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
    void closedWindowsLeaveNoTimers();
};

namespace {
// The single-shot timers waiting in the event loop: each is parented to the
// dispatcher until it fires, whether or not its receiver still lives.
int pendingSingleShots()
{
    int count = 0;
    for (const QObject *timer : QAbstractEventDispatcher::instance()->children())
        if (qstrcmp(timer->metaObject()->className(), "QSingleShotTimer") == 0)
            ++count;
    return count;
}
} // namespace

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

// A new data window's frame is watched for a while after it opens; closed
// before that, the window takes its watch with it. Documents opened and
// closed in quick succession left a pending timer each behind.
void tst_FramePlacement::closedWindowsLeaveNoTimers()
{
    MPApplication *app = MPApplication::instance();
    QAction *fileNew = app->getMenuItemAction(MenuActionIds::FileNew);
    QVERIFY(fileNew);
    const int windowsBefore = GetDataWindowList().size();
    const int before = pendingSingleShots();
    constexpr int Rounds = 12;
    for (int i = 0; i < Rounds; ++i) {
        fileNew->trigger();
        QCOMPARE(GetDataWindowList().size(), windowsBefore + 1);
        auto *window = qobject_cast<DataWindow *>(GetDataWindowList().last().data());
        QVERIFY(window);
        QVERIFY(window->windowHandle());
        QVERIFY(window->doClose(true));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(GetDataWindowList().size(), windowsBefore);
    }
    QVERIFY2(pendingSingleShots() <= before,
             qPrintable(QStringLiteral("%1 timers pending after %2 windows opened and closed, %3 before")
                            .arg(pendingSingleShots()).arg(Rounds).arg(before)));
}

MP_TEST_MAIN(tst_FramePlacement)
#include "tst_frameplacement.moc"
