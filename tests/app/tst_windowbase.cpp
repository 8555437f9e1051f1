/*
 * Checks the base class of the program's windows on live widgets: naming and file path, changed
 * mark, window states, size and position, closing, and the default answers to menu commands.
 * Document is a small subclass whose closeWindow enters the save-option protocol and whose
 * closeEvent records the option in force, then accepts or refuses; tests of the defaults build a
 * plain WindowBase instead. A MessageCatcher is made before the calls it watches and collects the
 * texts of their message boxes. Each function ending in _data fills a table, and Qt Test runs the
 * function of the same name once per row.
 */
#include "app/WindowBase.h"
#include "MessageCatcher.h"
#include "support/MPTestMain.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace {
// A document window whose close handling can refuse, as a subclass would.
class Document : public WindowBase
{
public:
    explicit Document(MPWinType type = DataWindowType) : WindowBase(nullptr, type) {}

    // The base closeWindow reports success without closing anything, so a window that should
    // really close has to route the call into closeWithSaveOption, as here.
    bool closeWindow(MP::SaveOptions save) override { return closeWithSaveOption(save); }

    bool refuseClose = false;
    MP::SaveOptions optionSeenByClose = MP::AskSave;

protected:
    // The option is copied while the close is under way, because after a refused close the window
    // holds its earlier option again and a test could no longer see what the handler saw.
    void closeEvent(QCloseEvent *event) override
    {
        optionSeenByClose = closeSaveOption;
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// Compared as a whole string, so a change in the wording or the final point makes the counts below
// fail.
const QString notYet = QStringLiteral("This command is not available yet.");
} // namespace

class tst_WindowBase : public QObject
{
    Q_OBJECT

private slots:
    void freshWindowFields()
    {
        // Document defaults to DataWindowType, so asking for another type shows that the
        // constructor argument is really stored.
        Document window(PlotWindowType);
        QCOMPARE(window.getWindowType(), PlotWindowType);
        QVERIFY(!window.isWindowChanged());
        QCOMPARE(window.getCloseSaveOption(), MP::AskSave);
        QVERIFY(!window.getHasFilePath());
        QVERIFY(!window.getSaveToFilePath());
        QVERIFY(!window.isCurrentFileFormat());
        QVERIFY(window.getWindowName().isEmpty());
        QVERIFY(window.getFilePath().isEmpty());
        QVERIFY(window.isPositionPending());
    }

    void titleNamesTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << "Results" << "Results";
        // An empty title is replaced before it is stored, so both the window name and the visible
        // title come out as the default text.
        QTest::newRow("empty") << "" << "Default Window Name";
    }

    void titleNamesTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        Document window;
        window.setWindowTitle(name);
        QCOMPARE(window.getWindowName(), stored);
        // The placeholder shows the modified mark only while the window is changed.
        QCOMPARE(window.windowTitle(), stored + QStringLiteral("[*]"));
        window.setWindowChanged(true);
        QVERIFY(window.isWindowChanged());
        QVERIFY(window.isWindowModified());
        window.setWindowChanged(false);
        QVERIFY(!window.isWindowModified());
    }

    // Only the last suffix is cut from the file name: "/data/summary.final.qda" gives
    // "summary.final", not "summary".
    void filePathNamesTheWindowAfterTheBaseName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("one suffix") << "/data/run.qda" << "run";
        QTest::newRow("two points") << "/data/summary.final.qda" << "summary.final";
        QTest::newRow("no suffix") << "/data/notes" << "notes";
    }

    void filePathNamesTheWindowAfterTheBaseName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        Document window;
        window.setFilePath(path);
        QCOMPARE(window.getWindowName(), name);
        QVERIFY(window.getHasFilePath());
        QCOMPARE(window.getFilePath(), path);
        QCOMPARE(window.windowFilePath(), path);
        // Having a path does not by itself allow saving to it; that flag stays off until
        // setSaveToFilePath turns it on.
        QVERIFY(!window.getSaveToFilePath());
    }

    // Clearing resets both flags and Qt's own windowFilePath, but getFilePath still returns the
    // old text and the name stays "run". Code that asks whether a window has a file must therefore
    // use getHasFilePath, not test the path for being empty.
    void clearFilePathKeepsTheText()
    {
        Document window;
        window.setFilePath(QStringLiteral("/data/run.qda"));
        window.setSaveToFilePath(true);
        window.clearFilePath();
        QVERIFY(!window.getHasFilePath());
        QVERIFY(!window.getSaveToFilePath());
        QVERIFY(window.windowFilePath().isEmpty());
        QCOMPARE(window.getFilePath(), QStringLiteral("/data/run.qda"));
        QCOMPARE(window.getWindowName(), QStringLiteral("run"));
    }

    void floatingTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("floating");
        // The loop walks the enum by number, so a type added between the two ends gets a row by
        // itself. If that type floats, it must also be added to the expected condition here.
        for (int t = DataWindowType; t <= NoWindowType; ++t)
            QTest::addRow("type %d", t) << t << (t == ColumnFormatType || t == HistoryType);
    }

    void floatingTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, floating);
        QCOMPARE(isFloatingWindowType(MPWinType(type)), floating);
        // The braces matter: with round brackets this line would declare a function taking an
        // MPWinType instead of making a window.
        Document window{MPWinType(type)};
        QCOMPARE(window.isFloatingType(), floating);
    }

    // One call removes a single state, looking at full screen first, then maximised, then
    // minimised. Maximised plus full screen becomes maximised, and minimised plus maximised
    // becomes minimised, so a window with two states needs two calls to become normal.
    void restoreNormalStateClearsOneState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("after");
        QTest::newRow("maximised and full screen") << int(Qt::WindowMaximized | Qt::WindowFullScreen)
                                                   << int(Qt::WindowMaximized);
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << int(Qt::WindowNoState);
        QTest::newRow("minimised and maximised") << int(Qt::WindowMinimized | Qt::WindowMaximized)
                                                 << int(Qt::WindowMinimized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << int(Qt::WindowNoState);
        QTest::newRow("normal") << int(Qt::WindowNoState) << int(Qt::WindowNoState);
    }

    void restoreNormalStateClearsOneState()
    {
        QFETCH(int, state);
        QFETCH(int, after);
        Document window;
        window.setWindowState(Qt::WindowStates(state));
        window.restoreNormalState();
        QCOMPARE(int(window.windowState()), after);
    }

    void largeAndSmallStates()
    {
        Document window;
        QVERIFY(!window.isWindowStateLarge());
        // Large and small do not exclude each other: full screen makes the window large while
        // minimised makes it small at the same time. setWindowStateLarge then replaces the whole
        // set with maximised alone, which ends the small state.
        window.setWindowState(Qt::WindowMinimized | Qt::WindowFullScreen);
        QVERIFY(window.isWindowStateLarge());
        QVERIFY(window.isWindowStateSmall());
        window.setWindowStateLarge();
        QCOMPARE(int(window.windowState()), int(Qt::WindowMaximized));
        QVERIFY(window.isWindowStateLarge());
        QVERIFY(!window.isWindowStateSmall());
    }

    void baseWindowSize()
    {
        Document window;
        // The base widget is the window itself here, so setting the base size also changes what
        // size() returns.
        QCOMPARE(window.getBaseWindowWidget(), &window);
        window.setBaseWindowSize(321, 234);
        QCOMPARE(window.getBaseWindowSize(), QSize(321, 234));
        window.setBaseWindowSize(QSize(300, 200));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void hidingAMinimisedWindowRestoresItFirst()
    {
        Document window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        window.hideTheWindow();
        QVERIFY(!window.isVisible());
        // If the minimised state survived hiding, the window would come back minimised from
        // showTheWindow instead of usable.
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
        window.showTheWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isWindowStateSmall());
    }

    void adjustWindowPositionPlacesTheWindow()
    {
        Document window;
        window.show();
        window.adjustWindowPosition(true);
        QVERIFY(!window.isPositionPending());
        QCOMPARE(window.pos(), QPoint(50, 50));
    }

    void baseCloseWindowReportsSuccessAndStaysOpen()
    {
        WindowBase window(nullptr, DataWindowType);
        window.show();
        QVERIFY(window.closeWindow(MP::DiscardChanges));
        QVERIFY(window.isVisible());
        QVERIFY(window.closeWindow());
    }

    void closeProtocolPutsTheOptionBackWhenRefused()
    {
        Document window;
        window.show();
        // DoSave is the lasting option and DiscardChanges holds for one attempt only. The handler
        // sees DiscardChanges, refuses, and the window must return to DoSave, or a later close
        // would silently drop the changes.
        window.setCloseSaveOption(MP::DoSave);
        window.refuseClose = true;
        QVERIFY(!window.closeWindow(MP::DiscardChanges));
        QCOMPARE(window.optionSeenByClose, MP::DiscardChanges);
        QCOMPARE(window.getCloseSaveOption(), MP::DoSave);
        QVERIFY(window.isVisible());

        window.refuseClose = false;
        QVERIFY(window.closeWindow(MP::DiscardChanges));
        QCOMPARE(window.optionSeenByClose, MP::DiscardChanges);
        QVERIFY(!window.isVisible());
    }

    void unavailableActionsSaySo()
    {
        MessageCatcher catcher;
        WindowBase window(nullptr, DataWindowType);
        window.doCut();
        window.doCopy(true);
        window.doPaste();
        window.doClear();
        window.doFind(true);
        window.doSelectAll();
        window.doRename(QStringLiteral("x"));
        window.doPrint();
        window.doPageSetup();
        window.doEditorAreaUndo();
        window.doEditorAreaRedo();
        QVERIFY(!window.doSave());
        QVERIFY(!window.doSaveAs());
        QVERIFY(!window.doClose(false));
        // Eleven calls without a result and three that return false make fourteen boxes, one each.
        // The second count shows that all fourteen carry the same text.
        QCOMPARE(catcher.texts.size(), 14);
        QCOMPARE(catcher.texts.count(notYet), 14);
    }

    void quietOperationsDoNothing()
    {
        MessageCatcher catcher;
        WindowBase window(nullptr, DataWindowType);
        QVERIFY(window.AcceptCloseEvent());
        window.adjustMenuState();
        window.setActiveUndoStack();
        window.doUndo();
        window.doRedo();
        window.receiveWindowPositionMove();
        QVERIFY(catcher.texts.isEmpty());
    }

    void doCloseRestoresTheNormalState()
    {
        MessageCatcher catcher;
        WindowBase window(nullptr, DataWindowType);
        window.setWindowState(Qt::WindowMaximized);
        QVERIFY(!window.doClose(true));
        // The state is restored even though the close itself is then reported as unavailable and
        // returns false.
        QCOMPARE(int(window.windowState()), int(Qt::WindowNoState));
        QCOMPARE(catcher.texts, QStringList{notYet});
    }

    void slotsOfferTheFormsWithoutArguments()
    {
        MessageCatcher catcher;
        WindowBase window(nullptr, DataWindowType);
        // invokeMethod matches a slot by name and argument list, so these calls succeed only while
        // the slots can be invoked without arguments. Connections that pass none depend on that
        // too.
        QVERIFY(QMetaObject::invokeMethod(&window, "doCopy"));
        QVERIFY(QMetaObject::invokeMethod(&window, "doFind"));
        bool closed = false;
        QVERIFY(QMetaObject::invokeMethod(&window, "closeWindow", Q_RETURN_ARG(bool, closed)));
        QVERIFY(closed);
        // One box comes from doCopy and one from doFind; the default closeWindow succeeds without
        // a message.
        QCOMPARE(catcher.texts.size(), 2);
    }
};

MP_TEST_MAIN(tst_WindowBase)
#include "tst_windowbase.moc"
