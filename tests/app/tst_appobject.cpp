/*
 * Checks how MPApplication treats window closes, key presses and quit events while abort checking
 * is on, and that they take their normal course while it is off. The tests share the one
 * application object, so init() puts its abort state back before each of them. Each test shows its
 * window first and only then starts watching.
 */
#include "support/MPTestMain.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
// Records the keys pressed on it.
class KeyCounter : public QWidget
{
public:
    // Key codes in order of arrival; releases are not recorded.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys.append(event->key());
        event->accept();
    }
};
} // namespace

class tst_AppObject : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so a flag left set by one
    // case cannot reach the next.
    void init()
    {
        MPApplication::instance()->setAbortChecking(false);
        MPApplication::instance()->clearAbortState();
    }

    void tablesExistAfterInitialisation()
    {
        MPApplication *app = MPApplication::instance();
        QCOMPARE(app->startupMode(), MPApplication::StartupMode::InitOnly);
        QVERIFY(!app->getMenuString(MenuStrings::Menu45).isEmpty());
        QVERIFY(!app->getMiscString(MiscStrings::Misc166).isEmpty());
        QVERIFY(!app->getErrorString(ErrorStrings::Err14).isEmpty());
        QCOMPARE(app->getFileExtension(FileTypes::DataFile), QStringLiteral("qda"));
        QVERIFY(app->undoGroup());
        // Qt's own default is true, which would let closing the last window end the application.
        QVERIFY(!app->quitOnLastWindowClosed());
        QVERIFY(!app->isAbortChecking());
        QVERIFY(!app->checkAbortState());
    }

    void closeOfWindowIsAnAbortWhileWatching()
    {
        MPApplication *app = MPApplication::instance();
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        app->setAbortChecking(true);
        // close() returns false when the close is refused; the window must then still be visible
        // and the abort flag set.
        QVERIFY(!window.close());
        QVERIFY(app->checkAbortState());
        QVERIFY(window.isVisible());
        // Once an abort is pending, the next close takes its normal course.
        QVERIFY(window.close());
    }

    void closeOfToolTipOrPopupIsNoAbort_data()
    {
        QTest::addColumn<int>("flags");
        QTest::newRow("tooltip") << int(Qt::ToolTip);
        QTest::newRow("popup") << int(Qt::Popup);
    }

    // These window types close normally even under watching, so a vanishing tooltip or popup does
    // not count as an abort.
    void closeOfToolTipOrPopupIsNoAbort()
    {
        QFETCH(int, flags);
        MPApplication *app = MPApplication::instance();
        QWidget tip(nullptr, Qt::WindowFlags(flags));
        tip.show();
        app->setAbortChecking(true);
        QVERIFY(tip.close());
        QVERIFY(!app->checkAbortState());
    }

    void closeWithoutWatchingIsNormal()
    {
        QWidget window;
        window.show();
        QVERIFY(window.close());
        QVERIFY(!MPApplication::instance()->checkAbortState());
    }

    void abortKeysSetTheFlagAndStillArrive_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        // On macOS Qt reports the Command key as ControlModifier.
        QTest::newRow("command-period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
        QTest::newRow("plain period") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    }

    void abortKeysSetTheFlagAndStillArrive()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, aborts);
        MPApplication *app = MPApplication::instance();
        KeyCounter widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        app->setAbortChecking(true);
        QTest::keyClick(&widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app->checkAbortState(), aborts);
        // Exactly one press must arrive, whether or not the key aborts: the watching neither
        // swallows nor repeats it.
        QCOMPARE(widget.keys.count(key), 1);
    }

    void quitIsSwallowedWhileWatching()
    {
        MPApplication *app = MPApplication::instance();
        app->setAbortChecking(true);
        QEvent quit(QEvent::Quit);
        // sendEvent() delivers at once without the event queue, so the flag can be tested on the
        // next line.
        QCoreApplication::sendEvent(app, &quit);
        QVERIFY(app->checkAbortState());
        // Clearing works while watching is still on; the two states are separate.
        app->clearAbortState();
        QVERIFY(!app->checkAbortState());
    }
};

MP_TEST_MAIN(tst_AppObject)
#include "tst_appobject.moc"
