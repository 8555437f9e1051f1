/*
 * Drives AbortCheck with a fake clock and posted events to pin down when a poll processes events,
 * when it reports an abort and how long that report lasts. A typical test starts a check, sets
 * fakeElapsed past the interval, posts an event or a key and polls: the counter shows whether
 * events were processed, the poll's result whether an abort was seen. Events meant for a poll are
 * posted after start(), because the first start of a check processes pending events itself. The
 * watch and the abort state are shared by the whole program, which lets nested checks see each
 * other's abort, and cleanup() verifies that both are off again.
 */
#include "core/AbortCheck.h"
#include "support/MPTestMain.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace
{

// The check reads this instead of the clock, so time steps exactly.
qint64 fakeElapsed = 0;
// The signature is the one setElapsedSource() takes. The timer is ignored, so time stands still
// between assignments to fakeElapsed.
qint64 readFakeElapsed(const QElapsedTimer &)
{
    return fakeElapsed;
}

// Counts the posted events it receives: a posted event arrives only when
// pending events are processed.
class EventCounter : public QObject
{
public:
    int received = 0;
    // The event queue takes ownership of a posted event and deletes it after delivery.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++received;
        return true;
    }
};

MPApplication *app()
{
    return MPApplication::instance();
}

} // namespace

// init() and cleanup() run around each test and around each data row.
class tst_AbortCheck : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tenPollsThenAFullCheck();
    void forcedPollReadsTheClockAndResetsTheCount();
    void elapsedEqualToTheIntervalProcessesNothing();
    void firstStartProcessesEventsSecondDoesNot();
    void abortKeySeenByTheSamePoll_data();
    void abortKeySeenByTheSamePoll();
    void abortKeyQueuedByAnEarlierPassIsSeenByTheSamePoll();
    void abortStaysUntilStopOrStart();
    void closeIsSwallowedWhileWatching();
    void destructorEndsTheWatch();
    void nestedCheckLeavesTheOuterOn();
    void nestedStartKeepsAPendingAbort();
    void protectedObjectsRefuseDeletionMidComputation();
    void objectProtectedByEveryRunIsHeldOnce();
    void realClockIntervalPasses();

private:
    // Being private but not a slot keeps this helper from being run as a test.
    int pollsUntilProcessed(AbortCheck &check, int polls);

    // The counter lives as long as the test object, so init() sets it back to zero.
    EventCounter counter;
};

void tst_AbortCheck::init()
{
    fakeElapsed = 0;
    AbortCheck::setElapsedSource(readFakeElapsed);
    // Events left over from the previous test are delivered before the count is cleared. In the
    // other order they could be counted in the next test.
    QCoreApplication::processEvents();
    counter.received = 0;
}

void tst_AbortCheck::cleanup()
{
    // A null source brings back the real clock.
    AbortCheck::setElapsedSource(nullptr);
    // The checks are local to the tests and destroyed by now, so a watch or an abort state found
    // here was left behind by one of them.
    QVERIFY(!AbortCheck::isWatchOn());
    QVERIFY(!app()->isAbortChecking());
    QVERIFY(!app()->checkAbortState());
}

// Posts an event, then polls unforced: the number of the poll that processed
// it, 0 when none of them did, -1 when a poll reported an abort.
int tst_AbortCheck::pollsUntilProcessed(AbortCheck &check, int polls)
{
    // Comparing with the count at entry lets a test call this several times without resetting the
    // counter.
    const int before = counter.received;
    counter.post();
    for (int i = 1; i <= polls; ++i) {
        if (check.checkForAbort(false))
            return -1;
        if (counter.received > before)
            return i;
    }
    return 0;
}

void tst_AbortCheck::tenPollsThenAFullCheck()
{
    AbortCheck check(500);
    check.start();
    QVERIFY(app()->isAbortChecking());
    fakeElapsed = 100000;
    // Polls 1 to 10 just count. Poll 11 reads the clock, finds 100000 above 500 and processes the
    // event.
    QCOMPARE(pollsUntilProcessed(check, 30), 11);
    // The full check restarted the count.
    QCOMPARE(pollsUntilProcessed(check, 30), 11);
}

void tst_AbortCheck::forcedPollReadsTheClockAndResetsTheCount()
{
    AbortCheck check(500);
    check.start();
    fakeElapsed = 501;
    // The interval has passed, 501 against 500, but five unforced polls do not get as far as
    // reading the clock.
    QCOMPARE(pollsUntilProcessed(check, 5), 0);
    QVERIFY(!check.checkForAbort(true));
    QCOMPARE(counter.received, 1);
    // Had the forced poll left the count at 5, the sixth poll from here would have done the full
    // check. A result of 11 shows that the count began again.
    QCOMPARE(pollsUntilProcessed(check, 30), 11);
}

void tst_AbortCheck::elapsedEqualToTheIntervalProcessesNothing()
{
    AbortCheck check(500);
    check.start();
    counter.post();
    // The elapsed time must exceed the interval: 500 against 500 does nothing, while 500 against
    // the lowered 499 processes the event that is still queued.
    fakeElapsed = 500;
    check.checkForAbort(true);
    QCOMPARE(counter.received, 0);
    check.setMaxElapsed(499);
    check.checkForAbort(true);
    QCOMPARE(counter.received, 1);
}

void tst_AbortCheck::firstStartProcessesEventsSecondDoesNot()
{
    AbortCheck check(500);
    counter.post();
    check.start();
    QCOMPARE(counter.received, 1);
    counter.post();
    check.start();
    QCOMPARE(counter.received, 1);
    check.stop();
    check.start();
    // Stopping does not bring the initial processing back: it happens once for each check object,
    // not once for each watch.
    QCOMPARE(counter.received, 1);
    check.stop();
    // The second event was queued all along, and an ordinary pass of the event loop delivers it.
    QCoreApplication::processEvents();
    QCOMPARE(counter.received, 2);
}

void tst_AbortCheck::abortKeySeenByTheSamePoll_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("aborts");
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    // Qt reports the Command key on macOS as ControlModifier.
    QTest::newRow("command-period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
    QTest::newRow("period alone") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
    QTest::newRow("another key") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
}

void tst_AbortCheck::abortKeySeenByTheSamePoll()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, aborts);
    QWidget window;
    AbortCheck check(500);
    check.start();
    // Past the interval of 500, so the forced poll really processes the key.
    fakeElapsed = 1000;
    QCoreApplication::postEvent(&window,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(check.checkForAbort(true), aborts);
}

// Input the window system reads in one pass of the event loop reaches the
// widgets only in a later pass: modelled by an event that posts the key.
class KeyRelay : public QObject
{
public:
    // The relay keeps a reference, so the widget has to outlive it. The test declares the window
    // first for that reason.
    explicit KeyRelay(QWidget &target) : target(target) {}

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return true;
    }

private:
    QWidget &target;
};

void tst_AbortCheck::abortKeyQueuedByAnEarlierPassIsSeenByTheSamePoll()
{
    QWidget window;
    KeyRelay relay(window);
    AbortCheck check(500);
    check.start();
    fakeElapsed = 1000;
    QCoreApplication::postEvent(&relay, new QEvent(QEvent::User));
    // One poll has to deliver the relay's event and then the key which that event posts.
    // Processing that ended after the first of them would report no abort.
    QVERIFY(check.checkForAbort(true));
}

void tst_AbortCheck::abortStaysUntilStopOrStart()
{
    AbortCheck check(500);
    check.start();
    app()->setAbortState();
    fakeElapsed = 100000;
    counter.post();
    // Even rounds force the poll and odd ones do not. Both kinds report the abort although the
    // interval has long passed.
    for (int i = 0; i < 30; ++i)
        QVERIFY(check.checkForAbort(i % 2 == 0));
    QCOMPARE(counter.received, 0); // an aborted poll returns at once
    // Starting the same check again drops its abort. A start by a second, nested check does not,
    // as nestedStartKeepsAPendingAbort() shows.
    check.start();
    QVERIFY(!check.checkForAbort(true));
    app()->setAbortState();
    check.stop();
    QVERIFY(!app()->checkAbortState());
    QVERIFY(!app()->isAbortChecking());
}

void tst_AbortCheck::closeIsSwallowedWhileWatching()
{
    QWidget window;
    window.show();
    AbortCheck check(500);
    check.start();
    fakeElapsed = 1000;
    // A timer of zero fires during the next event processing, so the close arrives inside the
    // poll, where it counts as an abort and the window stays open.
    QTimer::singleShot(0, &window, &QWidget::close);
    QVERIFY(check.checkForAbort(true));
    QVERIFY(window.isVisible());
    check.stop();
    // With the watch off a close takes its normal course.
    window.close();
    QVERIFY(!window.isVisible());
}

void tst_AbortCheck::destructorEndsTheWatch()
{
    {
        AbortCheck check(500);
        check.start();
        // With an abort pending, the end of the block has to clear the abort state as well as the
        // watch.
        app()->setAbortState();
        QVERIFY(AbortCheck::isWatchOn());
    }
    QVERIFY(!AbortCheck::isWatchOn());
    QVERIFY(!app()->isAbortChecking());
    QVERIFY(!app()->checkAbortState());
}

void tst_AbortCheck::nestedCheckLeavesTheOuterOn()
{
    QWidget window;
    AbortCheck outer(500);
    outer.start();
    {
        AbortCheck inner(500);
        inner.start();
        fakeElapsed = 1000;
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(inner.checkForAbort(true));
    }
    // The watch is still on for the outer computation, which sees the abort.
    QVERIFY(app()->isAbortChecking());
    // The abort state outlives the inner check. An unforced poll sees it at once, with no need for
    // ten polls or a look at the clock.
    QVERIFY(outer.checkForAbort(false));
    outer.stop();
    QVERIFY(!app()->isAbortChecking());

    // An inner check that ends normally leaves the outer one watching.
    outer.start();
    {
        AbortCheck inner(500);
        inner.start();
        QVERIFY(!inner.checkForAbort(true));
    }
    QVERIFY(app()->isAbortChecking());
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(outer.checkForAbort(true));
    outer.stop();
}

void tst_AbortCheck::nestedStartKeepsAPendingAbort()
{
    AbortCheck outer(500);
    outer.start();
    app()->setAbortState();
    AbortCheck inner(500);
    inner.start();
    // The abort was set before the inner check began, and the inner stop() leaves it in place for
    // the outer one. It goes when the outermost check stops.
    QVERIFY(inner.checkForAbort(false));
    inner.stop();
    QVERIFY(outer.checkForAbort(false));
    outer.stop();
}

void tst_AbortCheck::protectedObjectsRefuseDeletionMidComputation()
{
    auto *window = new QWidget;
    auto *document = new QObject(window);
    auto *unrelated = new QObject;
    // A QPointer becomes null when its object is deleted, so it can be tested safely after the
    // delete.
    QPointer<QObject> guardedDocument(document);
    QPointer<QObject> guardedUnrelated(unrelated);

    // A command that deletes what it is given unless a computation uses it.
    auto deleteCommand = [](QObject *target) {
        if (!AbortCheck::isInUse(target))
            delete target;
    };

    AbortCheck check(500);
    check.start();
    check.protect(document);
    QVERIFY(AbortCheck::isInUse(document));
    QVERIFY(AbortCheck::isInUse(window)); // deleting the window would delete the document
    QVERIFY(!AbortCheck::isInUse(unrelated));

    fakeElapsed = 1000;
    // Both commands run inside the poll below, in the middle of the computation. The window is
    // refused because its child is protected, while the unrelated object is deleted.
    QTimer::singleShot(0, [&] { deleteCommand(window); });
    QTimer::singleShot(0, [&] { deleteCommand(unrelated); });
    QVERIFY(!check.checkForAbort(true));
    QVERIFY(!guardedDocument.isNull());
    QVERIFY(guardedUnrelated.isNull());

    check.stop();
    QVERIFY(!AbortCheck::isInUse(document));
    // With the protection gone, the same command deletes the window and its child with it.
    deleteCommand(window);
    QVERIFY(guardedDocument.isNull());
}

void tst_AbortCheck::objectProtectedByEveryRunIsHeldOnce()
{
    QObject window;
    auto *closed = new QObject;
    AbortCheck check(500);
    check.start();
    // A fit protects its window once for each program run.
    for (int run = 0; run < 10000; ++run)
        check.protect(&window);
    check.protect(closed);
    // Ten thousand calls for the window count as one, plus one for the second object.
    QCOMPARE(check.protectedObjectCount(), 2);
    // An object deleted mid-run is not confused with a new one at its address.
    delete closed;
    auto *reopened = new QObject;
    // The new object may get the address of the deleted one, so a leftover entry must not be taken
    // for it.
    check.protect(reopened);
    QVERIFY(AbortCheck::isInUse(reopened));
    QVERIFY(AbortCheck::isInUse(&window));
    check.stop();
    QCOMPARE(check.protectedObjectCount(), 0);
    QVERIFY(!AbortCheck::isInUse(&window));
    delete reopened;
}

void tst_AbortCheck::realClockIntervalPasses()
{
    AbortCheck::setElapsedSource(nullptr);
    AbortCheck check(5);
    check.start();
    counter.post();
    // qSleep() does not run the event loop, so the event is still queued when the poll finds about
    // 20 ms elapsed against an interval of 5.
    QTest::qSleep(20);
    check.checkForAbort(true);
    QCOMPARE(counter.received, 1);
}

MP_TEST_MAIN(tst_AbortCheck)
#include "tst_abortcheck.moc"
