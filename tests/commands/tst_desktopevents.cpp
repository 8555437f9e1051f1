// Documents and requests that reach the program from outside: open-document
// events, command-line arguments, a second instance's message and the
// desktop's Quit, with and without a running computation.
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QDir>
#include <QFileOpenEvent>
#include <QSignalSpy>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// The queue of documents, emptied; opening it waits for the end of start-up,
// which never comes in this test program.
void emptyQueue()
{
    app()->addOpenFileList({});
}
} // namespace

class tst_DesktopEvents : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, because the checks compare the whole queue: a
    // document left by one case would fail the next.
    void init() { emptyQueue(); }

    void openEventsJoinTheQueueInOrder()
    {
        QFileOpenEvent first(QStringLiteral("/docs/a.qda"));
        QFileOpenEvent second(QStringLiteral("/docs/b.qpc"));
        QVERIFY(QCoreApplication::sendEvent(app(), &first));
        QVERIFY(QCoreApplication::sendEvent(app(), &second));
        QCOMPARE(app()->getFileOpenQueue(), (QStringList{"/docs/a.qda", "/docs/b.qpc"}));
    }

    void anOpenEventWithoutAFileIsSwallowed()
    {
        // Braces are needed: with parentheses around QString() the line would declare a function
        // instead of an event.
        QFileOpenEvent empty{QString()};
        QVERIFY(QCoreApplication::sendEvent(app(), &empty));
        QVERIFY(app()->getFileOpenQueue().isEmpty());
    }

    void duringAComputationDocumentsWait()
    {
        app()->setAbortChecking(true);
        // Checking for an abort stands in for a running computation; the state is cleared so that
        // no earlier abort counts as this one's.
        app()->clearAbortState();
        QFileOpenEvent open(QStringLiteral("/docs/a.qda"));
        QCoreApplication::sendEvent(app(), &open);
        // Switched off before the check, since a failed QVERIFY leaves the function at once and
        // would keep the computation state for later tests.
        app()->setAbortChecking(false);
        QVERIFY(app()->getFileOpenQueue().isEmpty());
    }

    void aSecondQuitAfterTheAbortQuitsNormally()
    {
        // The quit itself is not run here: only that it is asked for.
        QObject::disconnect(app(), &MPApplication::sendAppQuit, app(), &MPApplication::receiveAppQuit);
        // The spy has its own connection to the signal, so it still counts after the disconnect
        // above.
        QSignalSpy quits(app(), &MPApplication::sendAppQuit);
        app()->setAbortChecking(true);
        app()->clearAbortState();
        QEvent first(QEvent::Quit);
        QVERIFY(QCoreApplication::sendEvent(app(), &first));
        // The first Quit during a computation is taken as a request to abort: the abort state is
        // set and no quit signal goes out.
        QVERIFY(app()->checkAbortState());
        QCOMPARE(quits.count(), 0);
        QEvent second(QEvent::Quit);
        // The abort state is still set from the first event, so this Quit is passed on as the
        // signal, with true as its first argument.
        QVERIFY(QCoreApplication::sendEvent(app(), &second));
        QCOMPARE(quits.count(), 1);
        QCOMPARE(quits.first().first().toBool(), true);
        app()->setAbortChecking(false);
        app()->clearAbortState();
        connect(app(), &MPApplication::sendAppQuit, app(), &MPApplication::receiveAppQuit, Qt::QueuedConnection);
    }

    void commandLineArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("allowOle");
        QTest::addColumn<QStringList>("queued");
        QTest::addColumn<bool>("printIt");
        QTest::newRow("program only") << QStringList{"prog"} << true << QStringList() << false;
        QTest::newRow("print switch in capitals")
            << QStringList{"prog", "/P", "a.qda"} << true << QStringList{"a.qda"} << true;
        // A switch counts just after the program name; further back the same text is queued like a
        // file name.
        QTest::newRow("a switch later is a document")
            << QStringList{"prog", "a.qda", "/p"} << true << QStringList{"a.qda", "/p"} << false;
        QTest::newRow("embedding switch is dropped")
            << QStringList{"prog", "/ole", "b.qpc"} << false << QStringList{"b.qpc"} << false;
        QTest::newRow("empty entries are skipped")
            << QStringList{"prog", "", "a.qda", ""} << true << QStringList{"a.qda"} << false;
    }

    void commandLineArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, allowOle);
        QFETCH(QStringList, queued);
        QFETCH(bool, printIt);
        bool print = false;
        // The result tells whether a document was queued, and print is set through its reference.
        // For prog, /P, a.qda the call returns true, queues a.qda and sets print.
        QCOMPARE(app()->processWinArgList(arguments, print, allowOle), !queued.isEmpty());
        QCOMPARE(app()->getFileOpenQueue(), queued);
        QCOMPARE(print, printIt);
    }

    void commandLineDocumentsQueueByFullPath()
    {
        // The program name and the empty entry are left out, the relative path is resolved against
        // the current directory and the absolute one stays as it is.
        app()->queueCommandLineDocuments({QStringLiteral("marigoldplot"), QStringLiteral("data/a.qda"),
                                          QStringLiteral("/abs/b.qpc"), QString()});
        QCOMPARE(app()->getFileOpenQueue(),
                 (QStringList{QDir::current().absoluteFilePath(QStringLiteral("data/a.qda")), "/abs/b.qpc"}));
    }

    void aSecondInstancesMessageQueuesItsDocuments()
    {
        QByteArray message;
        {
            QDataStream out(&message, QIODevice::WriteOnly);
            // The stream version has to be the one the program reads with, or the list could be
            // decoded differently.
            out.setVersion(app()->dataStreams().streamVersion);
            out << QStringList{QStringLiteral("prog"), QStringLiteral("/OLE"), QStringLiteral("c.qda")};
        }
        app()->receivedMessage(7, message);
        // The program name and the /OLE switch are dropped; c.qda is queued as sent, without being
        // made a full path.
        QCOMPARE(app()->getFileOpenQueue(), QStringList{"c.qda"});
    }

    void aSecondInstanceRaisesTheFrontWindow()
    {
        DataWindow *window = app()->createNewDataWindow(1, 1, false, false);
        // With its one new window still hidden, the notice must not bring that window up; after
        // show() the same notice has to activate it.
        app()->receiveInstanceStarted();
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        app()->receiveInstanceStarted();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->close();
    }

    void embeddingIsNotOffered()
    {
        QVERIFY(!app()->isPlotEmbeddedObject(1));
        QVERIFY(!app()->isPlotOleObjectInClosing(1));
        QVERIFY(!app()->isPlotOleServer(1));
    }
};

MP_TEST_MAIN(tst_DesktopEvents)
#include "tst_desktopevents.moc"
