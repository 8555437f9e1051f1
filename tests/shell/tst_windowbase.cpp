/*
 * Exercises the window base class, both directly and through a small subclass that can veto its
 * own close. The subclass serves for titles, file paths, window states, sizes and the close
 * protocol, in which a save option holds for one close and is put back if that close is refused.
 * The plain base serves for commands it does not carry: each must raise one internal fault that
 * names the command and the window, without any message box. Tests on faults create their catchers
 * before the window, so the catchers outlive it.
 */
#include "shell/WindowBase.h"
#include "shell/MessageCatcher.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace {
// A document window whose close handling can refuse, as a subclass would.
class Document : public WindowBase
{
public:
    explicit Document(MPWinType type = DataWindowType) : WindowBase(nullptr, type) {}

    // Routes the call through the base's close protocol, which delivers a close event. The base's
    // own closeWindow only answers true and leaves the window open, so without this override
    // closeEvent would not run.
    bool closeWindow(MP::SaveOptions save) override { return closeWithSaveOption(save); }

    bool refuseClose = false;
    // Starts at a value other than the DiscardChanges that the close test passes in, so a close
    // event that never arrived would show up as a mismatch.
    MP::SaveOptions optionSeenByClose = MP::AskSave;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The option has to be recorded here, during the event: once a close is refused the base
        // puts the earlier option back, and a later look would show that one.
        optionSeenByClose = closeSaveOption;
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// Runs one of the base's commands by its name; false when the name is unknown
// or the command claims a save or a close that did not happen.
bool runCommand(WindowBase &window, const QString &command)
{
    // The names are those of the methods, because the same string is later compared with the start
    // of the fault text.
    if (command == "doCut")
        window.doCut();
    else if (command == "doCopy")
        window.doCopy(true);
    else if (command == "doPaste")
        window.doPaste();
    else if (command == "doClear")
        window.doClear();
    else if (command == "doFind")
        window.doFind(true);
    else if (command == "doSelectAll")
        window.doSelectAll();
    else if (command == "doRename")
        window.doRename(QStringLiteral("x"));
    else if (command == "doPrint")
        window.doPrint();
    else if (command == "doPageSetup")
        window.doPageSetup();
    else if (command == "doEditorAreaUndo")
        window.doEditorAreaUndo();
    else if (command == "doEditorAreaRedo")
        window.doEditorAreaRedo();
    else if (command == "doSave")
        return window.doSave();
    else if (command == "doSaveAs")
        return window.doSaveAs();
    else if (command == "doClose")
        return !window.doClose(false);
    else
        return false;
    // Commands whose result is not inspected end here, so true says just that the name was known.
    // Whether the command raised its fault is for the caller to check.
    return true;
}
} // namespace

class tst_WindowBase : public QObject
{
    Q_OBJECT

private slots:
    void freshWindowFields()
    {
        // A type other than the Document default shows that the constructor argument reaches the
        // window.
        Document window(PlotWindowType);
        QCOMPARE(window.getWindowType(), PlotWindowType);
        QVERIFY(!window.isWindowChanged());
        QCOMPARE(window.getCloseSaveOption(), MP::AskSave);
        QVERIFY(!window.getHasFilePath());
        QVERIFY(!window.getSaveToFilePath());
        QVERIFY(!window.isCurrentFileFormat());
        QVERIFY(window.getWindowName().isEmpty());
        QVERIFY(window.getFilePath().isEmpty());
        // The position stays pending until adjustWindowPosition has placed the window.
        QVERIFY(window.isPositionPending());
    }

    void titleNamesTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << "Results" << "Results";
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
        // One call sets both the window's own flag and Qt's modified state, and Qt's state is what
        // turns the placeholder in the title into a visible mark.
        window.setWindowChanged(true);
        QVERIFY(window.isWindowChanged());
        QVERIFY(window.isWindowModified());
        window.setWindowChanged(false);
        QVERIFY(!window.isWindowModified());
    }

    void filePathNamesTheWindowAfterTheBaseName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("one suffix") << "/data/run.qda" << "run";
        // Only the last suffix is dropped: "summary.final.qda" gives "summary.final", not
        // "summary".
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
        // Having a path and being allowed to save to it are separate flags; setting the path
        // leaves the second one off.
        QVERIFY(!window.getSaveToFilePath());
    }

    void clearFilePathKeepsTheText()
    {
        Document window;
        window.setFilePath(QStringLiteral("/data/run.qda"));
        // Turned on first so that the check after the clearing proves something, since setFilePath
        // alone leaves this flag off.
        window.setSaveToFilePath(true);
        window.clearFilePath();
        QVERIFY(!window.getHasFilePath());
        QVERIFY(!window.getSaveToFilePath());
        QVERIFY(window.windowFilePath().isEmpty());
        // The old path text survives the clearing, so code that wants to know whether the window
        // has a file must ask getHasFilePath and not test this text for emptiness.
        QCOMPARE(window.getFilePath(), QStringLiteral("/data/run.qda"));
        QCOMPARE(window.getWindowName(), QStringLiteral("run"));
    }

    void floatingTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("floating");
        // Walks the enum by number, so a type added between the two ends gets a row by itself and
        // is expected not to float unless it is named here.
        for (int t = DataWindowType; t <= NoWindowType; ++t)
            QTest::addRow("type %d", t) << t << (t == ColumnFormatType || t == HistoryType);
    }

    void floatingTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, floating);
        // The free function and the window's own method must agree for each type.
        QCOMPARE(isFloatingWindowType(MPWinType(type)), floating);
        Document window{MPWinType(type)};
        QCOMPARE(window.isFloatingType(), floating);
    }

    void restoreNormalStateClearsOneState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("after");
        // One call removes one state, in the order full screen, maximised, minimised. A window
        // that is both maximised and full screen therefore needs two calls to become normal.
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
        // The two questions do not exclude each other: a full screen window that has been
        // minimised is both large and small.
        window.setWindowState(Qt::WindowMinimized | Qt::WindowFullScreen);
        QVERIFY(window.isWindowStateLarge());
        QVERIFY(window.isWindowStateSmall());
        // This replaces the whole state instead of adding to it, so the minimised and full screen
        // bits are both gone afterwards.
        window.setWindowStateLarge();
        QCOMPARE(int(window.windowState()), int(Qt::WindowMaximized));
        QVERIFY(window.isWindowStateLarge());
        QVERIFY(!window.isWindowStateSmall());
    }

    void baseWindowSize()
    {
        Document window;
        // By default the window is its own base widget, which is why setting the base size below
        // changes the size of the window itself.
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
        // The minimised bit must go at hiding time; if it stayed, the next showTheWindow would
        // bring the window back minimised.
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
        // Uses the plain base and not Document, whose closeWindow really closes. The base version
        // reports success although the window remains visible.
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
        // The stored option differs from the one passed to closeWindow, so the checks can tell the
        // temporary value seen during the event from the one put back after it.
        window.setCloseSaveOption(MP::DoSave);
        window.refuseClose = true;
        QVERIFY(!window.closeWindow(MP::DiscardChanges));
        QCOMPARE(window.optionSeenByClose, MP::DiscardChanges);
        QCOMPARE(window.getCloseSaveOption(), MP::DoSave);
        QVERIFY(window.isVisible());

        window.refuseClose = false;
        // The same call with the veto lifted now succeeds and the accepted close event hides the
        // window.
        QVERIFY(window.closeWindow(MP::DiscardChanges));
        QCOMPARE(window.optionSeenByClose, MP::DiscardChanges);
        QVERIFY(!window.isVisible());
    }

    // The menus offer these commands only on windows that carry them: one
    // that reaches the base is the program's fault. The user is shown no
    // box; the fault, naming the command and the window, goes to the
    // listener the menu sweep fails on. Save and Save As answer that nothing
    // was saved, Close that the window stays.
    void uncarriedCommandsAreInternalFaults_data()
    {
        QTest::addColumn<QString>("command");
        for (const char *command : {"doCut", "doCopy", "doPaste", "doClear", "doFind", "doSelectAll", "doRename",
                                    "doPrint", "doPageSetup", "doEditorAreaUndo", "doEditorAreaRedo", "doSave",
                                    "doSaveAs", "doClose"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    void uncarriedCommandsAreInternalFaults()
    {
        QFETCH(QString, command);
        MessageCatcher catcher;
        FaultCatcher detector;
        // A direct instance of the base, so that no subclass takes the command before the base
        // sees it.
        WindowBase window(nullptr, DataWindowType);
        window.setWindowTitle(QStringLiteral("Data 7"));
        QVERIFY(runCommand(window, command));
        QVERIFY(catcher.texts.isEmpty());
        QCOMPARE(detector.faults.size(), 1);
        const QString fault = detector.faults.first();
        // For doCut the text must begin with: doCut reached the WindowBase window "Data 7". Only
        // this start is compared, so whatever follows it may change freely.
        QVERIFY2(fault.startsWith(command + QStringLiteral(" reached the WindowBase window \"Data 7\"")),
                 qPrintable(fault));
    }

    void quietOperationsDoNothing()
    {
        MessageCatcher catcher;
        FaultCatcher detector;
        WindowBase window(nullptr, DataWindowType);
        // The base accepts a close by default; a subclass that wants to refuse has to override
        // this.
        QVERIFY(window.AcceptCloseEvent());
        window.adjustMenuState();
        window.setActiveUndoStack();
        window.doUndo();
        window.doRedo();
        window.receiveWindowPositionMove();
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(detector.faults.isEmpty());
    }

    void doCloseRestoresTheNormalState()
    {
        FaultCatcher detector;
        WindowBase window(nullptr, DataWindowType);
        window.setWindowState(Qt::WindowMaximized);
        QVERIFY(!window.doClose(true));
        // The maximised state is cleared although the close itself is turned down and reported as
        // a fault.
        QCOMPARE(int(window.windowState()), int(Qt::WindowNoState));
        QCOMPARE(detector.faults.size(), 1);
    }

    void slotsOfferTheFormsWithoutArguments()
    {
        FaultCatcher detector;
        WindowBase window(nullptr, DataWindowType);
        // invokeMethod looks up a slot by name and argument list. These calls succeed only while
        // the slots can be called without arguments, so removing a default argument breaks them
        // here and not at compile time.
        QVERIFY(QMetaObject::invokeMethod(&window, "doCopy"));
        QVERIFY(QMetaObject::invokeMethod(&window, "doFind"));
        bool closed = false;
        QVERIFY(QMetaObject::invokeMethod(&window, "closeWindow", Q_RETURN_ARG(bool, closed)));
        QVERIFY(closed);
        // Two faults from three calls: closeWindow is answered by the base without one.
        QCOMPARE(detector.faults.size(), 2);
        QVERIFY(detector.faults.at(0).startsWith(QStringLiteral("doCopy ")));
        QVERIFY(detector.faults.at(1).startsWith(QStringLiteral("doFind ")));
    }
};

MP_TEST_MAIN(tst_WindowBase)
#include "tst_windowbase.moc"
