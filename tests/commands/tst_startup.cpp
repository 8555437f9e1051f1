// The whole start-up of the program, offscreen, in a temporary home folder.
// Each CTest entry runs one scenario (MP_STARTUP_SCENARIO), because a
// scenario is decided by the files present before the application exists.
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "commands/MPSplash.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "commands/MenuBarReading.h"

#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A coarse single-shot timer may fire up to 5 % early; the upper bounds leave
// room for a slow machine.
constexpr qint64 EarlyFraction = 20; // 1/20 = 5 %
// Milliseconds added to the upper bounds. With a constructor of 400 ms, a 1000 ms timer passes
// between 1000 - 1000 / 20 = 950 and 400 + 1000 + 1500 = 2900.
constexpr qint64 LateSlack = 1500;

// One message box as the hook in main saw it; at is in milliseconds on rec.clock.
struct Message {
    qint64 at;
    QString text;
    // Sampled at the moment of the message, so a test can tell later whether the layout window
    // already had its path by then.
    bool layoutHadStartupPath;
};

// What the test slots compare against. main fills in the scenario and paths before the application
// exists and the AtCtorEnd fields right after its constructor; the message hook and TimeRecorder
// add the rest while events run.
struct StartupRecord {
    QByteArray scenario;
    QString home;
    QString prefsFolder;
    QString openedDocument;
    QElapsedTimer clock;
    // Times count from just before the constructor, and -1 means not happened yet. TimeRecorder
    // relies on the negative value to keep the first event.
    qint64 ctorEnd = -1;
    qint64 splashHidden = -1;
    qint64 firstDataWindowShown = -1;
    QList<Message> messages;
    // The AtCtorEnd values are a snapshot, because the live state changes as soon as a test slot
    // lets the event loop run.
    int messagesAtCtorEnd = -1;
    bool splashVisibleAtCtorEnd = false;
    // Starts as true, the value the first-run test rejects, so that test passes only after main
    // has stored a real false.
    bool dataWindowAtCtorEnd = true;
    bool appStartedAtCtorEnd = false;
    QStringList openQueueAtCtorEnd;
};

// Global because the start-up function, the message hook and the test slots have no parameter
// through which it could reach them.
StartupRecord rec;

QString prefsPath(const QString &name)
{
    return rec.prefsFolder + QLatin1Char('/') + name;
}

// The message hook calls this, possibly from inside the application's constructor, when the layout
// window may not exist yet. A null application or window therefore counts as no.
bool layoutHoldsStartupPath()
{
    MPApplication *app = MPApplication::instance();
    const LayoutWindow *layout = app ? GetLayoutWindow() : nullptr;
    return layout && layout->getHasFilePath() && layout->getFilePath() == prefsPath(QStringLiteral("MP Layout.qpl"));
}

// Watches the splash closing and the first data window appearing.
class TimeRecorder : public QObject
{
public:
    // Installed on the application object, so it sees the events of other objects in the main
    // thread too. main installs it after the constructor, so shows and hides during construction
    // are not timed. The checks for a negative time keep the first occurrence when a window is
    // shown again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == MPApplication::instance()->getSplash() &&
            rec.splashHidden < 0)
            rec.splashHidden = rec.clock.elapsed();
        if (event->type() == QEvent::Show && qobject_cast<DataWindow *>(watched) && rec.firstDataWindowShown < 0)
            rec.firstDataWindowShown = rec.clock.elapsed();
        // False lets the event go on to its receiver; true would swallow the show or hide being
        // measured.
        return false;
    }
};

// The desktop hands a document over while the program is still starting.
void postDocumentDuringStartup()
{
    // Posted rather than sent: the event waits in the queue until events are processed, while a
    // sent one would arrive before the application object is complete. Qt deletes a posted event,
    // so it has to come from new.
    if (rec.scenario == "fileopen")
        QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(rec.openedDocument));
}
// Qt calls the registered function while its own application constructor runs, before the body of
// the MPApplication constructor. rec.scenario and rec.openedDocument must be set by then.
Q_COREAPP_STARTUP_FUNCTION(postDocumentDuringStartup)

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open does not create folders, so the parents are made first. For the scenario without
    // a preferences folder this makes .config, and the file then takes the folder's name.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Depends on the resources linked into the test program, so the first-run tests accept both
// answers and adapt what they expect.
bool builtInMacrosExist()
{
    return QFile::exists(QStringLiteral(":/default_files/resources/defaults/MP_Macros.eqn"));
}

// The version word of a current data file and nothing readable after it:
// opening it reports the read warning with the file's name.
QByteArray damagedDataFile()
{
    // The length is given because the first byte is zero, where a plain C string would end: 2
    // bytes plus 15 characters make 17. The escape \x0e stops at the n, which is no hex digit; a
    // text starting with a to f or a digit would be read as part of it.
    return QByteArray("\x00\x0enot a data file", 17);
}

// A substring test, so callers may pass a full path or just a file name, whichever the message
// shows.
bool isAbout(const Message &m, const QString &path)
{
    return m.text.contains(path);
}

// Runs the event loop after doing something: 0 when the program quit, 1 when
// the time ran out first.
template <class Step>
int runUntilQuitOr(int ms, Step step)
{
    // The loop is the context object of both timers, so a timeout still pending when the function
    // returns is dropped with it and cannot reach a dead loop. The step runs from a zero timer,
    // inside exec(), because a quit can end only a loop that is already running.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, [&loop] { loop.exit(1); });
    QTimer::singleShot(0, &loop, step);
    return loop.exec();
}
} // namespace

// A first run in an empty home folder.
class tst_FirstRun : public QObject
{
    Q_OBJECT
private slots:
    void constructionShowsTheSplashAndNothingElseYet()
    {
        // Qt Test runs the slots in the order they are declared, and several below use state left
        // by earlier ones.
        QVERIFY(rec.appStartedAtCtorEnd);
        QVERIFY(rec.splashVisibleAtCtorEnd);
        QVERIFY(!rec.dataWindowAtCtorEnd);
        QCOMPARE(rec.messagesAtCtorEnd, 0);
    }

    void preferenceFolderIsMadeUnderDotConfig()
    {
        QCOMPARE(rec.prefsFolder, QDir(rec.home).filePath(QStringLiteral(".config/Marigoldplot Preferences")));
        // main only composed this path and made no such folder in this scenario, so its existence
        // shows that the application created it.
        QVERIFY(QFileInfo(rec.prefsFolder).isDir());
        QCOMPARE(GetConstFileSettings().preferenceFolder, rec.prefsFolder);
    }

    void builtInMacroFileIsCopiedReadableByAll()
    {
        const QString macros = prefsPath(QStringLiteral("MP Macros.eqn"));
        if (!builtInMacrosExist()) {
            // Without the compiled-in file nothing is there to copy, and the failed copy is silent.
            QVERIFY(!QFile::exists(macros));
            return;
        }
        QVERIFY(QFile::exists(macros));
        // The mask 0x7077 keeps the owner, group and other digits and drops the 0x0700 one, which
        // describes the user running the test. What remains must be 0x6044, the Unix mode 644.
        QCOMPARE(QFile::permissions(macros) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    void layoutAndScriptWindowsHoldTheStartupPaths()
    {
        LayoutWindow *layout = GetLayoutWindow();
        PlotScriptWindow *script = GetPlotScriptWindow();
        QVERIFY(layout && script);
        QVERIFY(layoutHoldsStartupPath());
        // Having a path and saving to it are separate states: after start-up both windows know
        // their file, but it is not yet their save target, and they stay hidden.
        QVERIFY(!layout->getSaveToFilePath());
        QVERIFY(!layout->isVisible());
        QCOMPARE(layout->getWindowName(), QStringLiteral("MP Layout"));
        QVERIFY(script->getHasFilePath());
        QCOMPARE(script->getFilePath(), prefsPath(QStringLiteral("MP Script.qsc")));
        QVERIFY(!script->getSaveToFilePath());
        QVERIFY(!script->isVisible());
    }

    void floatingWindowsOfTheDefaultsAreShown()
    {
        QVERIFY(GetFormulaEntryWindow() && GetFormulaEntryWindow()->isVisible());
        QVERIFY(GetMacroCalculatorWindow() && GetMacroCalculatorWindow()->isVisible());
    }

    void firstDataWindowAppearsOneSecondAfterStart()
    {
        // The macro runs the event loop while it polls, which is what lets the application's timer
        // fire.
        QTRY_VERIFY_WITH_TIMEOUT(rec.firstDataWindowShown >= 0, 1000 + LateSlack + int(rec.ctorEnd));
        // The timer may start anywhere in the constructor, so the lower bound counts from the
        // start of the clock and the upper one from the constructor's end.
        QVERIFY(rec.firstDataWindowShown >= 1000 - 1000 / EarlyFraction);
        QVERIFY(rec.firstDataWindowShown <= rec.ctorEnd + 1000 + LateSlack);
        auto *window = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, false));
        QVERIFY(window);
        QCOMPARE(window->getColumnCount(), 10);
        QCOMPARE(window->getRowCount(), 100);
        QCOMPARE(window->getWindowId(), 1);
        QVERIFY(window->isVisible());
        QCOMPARE(DataWindow::m_dataWinCount, 1);
    }

    void firstDataWindowLeavesTheCalculatorInView()
    {
        MPApplication *app = MPApplication::instance();
        // Waits again, so the slot also works when it is run by name on its own.
        QTRY_VERIFY_WITH_TIMEOUT(rec.firstDataWindowShown >= 0, 1000 + LateSlack + int(rec.ctorEnd));
        WindowBase *data = FindFrontWindowOfType(DataWindowType, false, false);
        QWidget *calculator = GetMacroCalculatorWindow();
        QVERIFY(data && calculator && calculator->isVisible());
        const QRect area = app->defaultScreenFrame();
        // Frames are compared rather than client areas, so title bars and borders count as overlap
        // too.
        const QRect dataFrame = MPApplication::windowFrameGeometry(data);
        const QRect calculatorFrame = MPApplication::windowFrameGeometry(calculator);
        const QString seen = QStringLiteral("screen %1x%2, data window %3,%4 %5x%6, calculator %7,%8 %9x%10")
                                 .arg(area.width())
                                 .arg(area.height())
                                 .arg(dataFrame.x())
                                 .arg(dataFrame.y())
                                 .arg(dataFrame.width())
                                 .arg(dataFrame.height())
                                 .arg(calculatorFrame.x())
                                 .arg(calculatorFrame.y())
                                 .arg(calculatorFrame.width())
                                 .arg(calculatorFrame.height());
        QVERIFY2(!dataFrame.intersects(calculatorFrame), qPrintable(seen));
        QVERIFY2(area.contains(calculatorFrame), qPrintable(seen));
        // Optional: with the variable set, a picture of the calculator is written there. The
        // folder must already exist, since saving does not create it and a failed save fails the
        // test.
        const QString folder = qEnvironmentVariable("MP_PICTURE_DIR");
        if (!folder.isEmpty())
            QVERIFY(calculator->grab().save(folder + QStringLiteral("/calculator.png")));
    }

    void splashClosesAfterTwoAndAHalfSeconds()
    {
        MPSplash *splash = MPApplication::instance()->getSplash();
        // The bounds are 2500 - 125 = 2375 ms from the clock's start and 4000 ms after the
        // constructor's end.
        QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 2500 + LateSlack + int(rec.ctorEnd));
        QVERIFY(rec.splashHidden >= 2500 - 2500 / EarlyFraction);
        QVERIFY(rec.splashHidden <= rec.ctorEnd + 2500 + LateSlack);
    }

    // Comes after the slot that waited for the splash to close, so it also covers messages that
    // appear with the first data window.
    void noErrorIsShown()
    {
        const QString macros = prefsPath(QStringLiteral("MP Macros.eqn"));
        for (const Message &m : qAsConst(rec.messages)) {
            // A copied built-in macro file is the only file a first run reads.
            QVERIFY2(builtInMacrosExist() && isAbout(m, macros), qPrintable(m.text));
        }
    }

    void firstDataWindowShowsTheDataMenus()
    {
        WindowBase *window = FindFrontWindowOfType(DataWindowType, true, false);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QMenuBar *bar = MPApplication::getWindowMenuBar(window);
        QVERIFY(bar && bar->isVisible());
        // Polled rather than compared once, so titles that settle a few events after the
        // activation still pass.
        QTRY_COMPARE(visibleTitles(bar), (QStringList{"File", "Edit", "Gallery", "Plot", "Data", "Functions",
                                                      "Macros", "Windows", "Help"}));
        QCOMPARE(fileMenuAction(bar, QStringLiteral("Save Data"))->shortcut(), QKeySequence(QKeySequence::Save));
        QVERIFY(fileMenuAction(bar, QStringLiteral("Save Data As...")));
        // The floating windows of the defaults carry the menus as well.
        QVERIFY(MPApplication::getWindowMenuBar(GetFormulaEntryWindow())->isVisible());
    }

    // Has to stay the last slot: it quits the program and leaves hidden the floating windows that
    // the slots above need.
    void fileQuitFromTheWindowsMenuBarQuits()
    {
        QMenuBar *bar = MPApplication::getWindowMenuBar(FindFrontWindowOfType(DataWindowType, true, false));
        QAction *quit = fileMenuAction(bar, QStringLiteral("Quit"));
        QVERIFY(quit && quit->isEnabled());
        QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // The 3000 ms are a limit, not a delay: the quit ends the loop at once with 0, and 1 would
        // mean the time ran out.
        QCOMPARE(runUntilQuitOr(3000, [quit] { quit->trigger(); }), 0);
        QVERIFY(!GetFormulaEntryWindow()->isVisible());
        QVERIFY(!GetMacroCalculatorWindow()->isVisible());
    }
};

// The menus live in the windows' bars, so the program ends once the last
// window that shows them is gone.
class tst_LastWindow : public QObject
{
    Q_OBJECT
private slots:
    void closingTheDataWindowLeavesTheOtherWindowsMenus()
    {
        MPApplication *app = MPApplication::instance();
        QTRY_VERIFY_WITH_TIMEOUT(rec.firstDataWindowShown >= 0, 1000 + LateSlack + int(rec.ctorEnd));
        WindowBase *window = FindFrontWindowOfType(DataWindowType, true, false);
        QVERIFY(window);
        // Here 1 is the wanted result: 300 ms passed and the program did not quit, because other
        // windows still show the menus.
        QCOMPARE(runUntilQuitOr(300, [window] { window->close(); }), 1);
        QCOMPARE(runUntilQuitOr(300, [app] { app->do_showHideMacroCalc(false); }), 1);
        QVERIFY(GetFormulaEntryWindow()->isVisible());
    }

    // Relies on the slot above, which closed the data window and hid the calculator, so that
    // closing the formula window is what ends the program.
    void closingTheLastOneQuits()
    {
        FormulaEntry *last = GetFormulaEntryWindow();
        QCOMPARE(runUntilQuitOr(3000, [last] { last->close(); }), 0);
    }
};

// The documents named on the command line, relative to the current folder:
// two damaged ones with a missing one between them, and a missing one whose
// name holds markup.
const char *const CommandLineNames[] = {"Documents/a.qda", "Documents/missing.qda", "Documents/b.qda",
                                        "Documents/<i>gone.qda"};

// The names are passed to the program relative to the home folder, and this gives the full path
// expected back. The index must be 0 to 3.
QString commandLinePath(int index)
{
    return QDir(rec.home).filePath(QLatin1String(CommandLineNames[index]));
}

// Documents named on the command line wait, like those from the desktop,
// until start-up has finished; each one is tried and reported on its own.
class tst_CommandLineDocument : public QObject
{
    Q_OBJECT
private slots:
    void documentIsQueuedByFullPath()
    {
        // Read from the snapshot, because the live queue is emptied once the documents have been
        // tried.
        QCOMPARE(rec.openQueueAtCtorEnd, (QStringList{commandLinePath(0), commandLinePath(1), commandLinePath(2),
                                                      commandLinePath(3)}));
        QCOMPARE(rec.messagesAtCtorEnd, 0);
    }

    void everyFailingDocumentHasItsOwnMessage_data()
    {
        // Each row runs the slot of the same name without _data once. The index is the place in
        // CommandLineNames and also in rec.messages, since documents are reported in the order
        // they were named.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QString damaged =
            QStringLiteral("<qt>Warning, an error occurred while attempting to read the file: &quot;%1&quot;</qt>");
        const QString missing = QStringLiteral("<qt>Sorry, the file &quot;%1&quot; could not be found.</qt>");
        const QString documents = QDir(rec.home).filePath(QStringLiteral("Documents/"));
        // A damaged file is reported by its bare name, a missing one by its full path.
        QTest::newRow("damaged, named first") << 0 << damaged.arg(QStringLiteral("a.qda"));
        QTest::newRow("missing") << 1 << missing.arg(documents + QStringLiteral("missing.qda"));
        QTest::newRow("damaged, after the missing one") << 2 << damaged.arg(QStringLiteral("b.qda"));
        // The message is rich text, so the markup in the name must arrive escaped; otherwise <i>
        // would be taken as a tag and vanish from the shown name.
        QTest::newRow("missing, markup in its name") << 3 << missing.arg(documents + QStringLiteral("&lt;i&gt;gone.qda"));
    }

    void everyFailingDocumentHasItsOwnMessage()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        // Waiting for all four messages first keeps at(index) in range for the highest index, 3.
        QTRY_VERIFY_WITH_TIMEOUT(rec.messages.size() >= 4, 300 + LateSlack);
        QCOMPARE(rec.messages.at(index).text, text);
        QVERIFY(MPApplication::instance()->getFileOpenQueue().isEmpty());
    }

    void noMoreMessagesFollow()
    {
        // Waits one more opening delay, long enough for a second round of opening to show itself
        // as a fifth message.
        QTest::qWait(300);
        QCOMPARE(rec.messages.size(), 4);
    }

    void documentOpensThreeHundredMillisecondsLater()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!rec.messages.isEmpty(), 300 + LateSlack);
        const Message &open = rec.messages.first();
        // The document does not exist, and its name is reported; what matters
        // here is when it was tried.
        QVERIFY(isAbout(open, QFileInfo(rec.openedDocument).fileName()));
        // With a constructor of 400 ms the first message may come at 400 + 300 - 15 = 685 ms at
        // the earliest.
        QVERIFY(open.at >= rec.ctorEnd + 300 - 300 / EarlyFraction);
        QVERIFY(MPApplication::instance()->getFileOpenQueue().isEmpty());
    }
};

// A preferences file that cannot be read, and no macro file beside it.
class tst_DamagedPreferences : public QObject
{
    Q_OBJECT
private slots:
    void errorIsShownAboutOneSecondLater()
    {
        QCOMPARE(rec.messagesAtCtorEnd, 0);
        const QString prefs = prefsPath(QStringLiteral("MP Prefs.qprf"));
        QTRY_VERIFY_WITH_TIMEOUT(!rec.messages.isEmpty(), 1000 + LateSlack + int(rec.ctorEnd));
        // Exactly one message: the absent macro file beside the damaged preferences must not be
        // reported.
        QCOMPARE(rec.messages.size(), 1);
        const Message &m = rec.messages.first();
        // The two-argument form of arg fills both places in one pass, so a percent sign followed
        // by a digit in the first path is not replaced by the second.
        QCOMPARE(m.text, QStringLiteral("The preferences file \"%1\" could not be read: the settings were reset "
                                        "to their defaults, and the damaged file was kept as \"%2\".")
                             .arg(prefs, prefsPath(QStringLiteral("MP Prefs (unreadable).qprf"))));
        QVERIFY(m.at >= 1000 - 1000 / EarlyFraction);
        QVERIFY(m.at <= rec.ctorEnd + 1000 + LateSlack);
    }

    // An existing preferences file, even an unreadable one, means this is not a first run, so the
    // built-in macros are not copied.
    void nothingIsCopiedWhenPreferencesExist()
    {
        QVERIFY(!QFile::exists(prefsPath(QStringLiteral("MP Macros.eqn"))));
    }

    void firstDataWindowStillAppears()
    {
        QTRY_VERIFY_WITH_TIMEOUT(rec.firstDataWindowShown >= 0, 1000 + LateSlack + int(rec.ctorEnd));
    }
};

// A document handed over by the desktop during start-up, and a style file
// that cannot be read.
class tst_DocumentDuringStartup : public QObject
{
    Q_OBJECT
private slots:
    void documentWaitsForTheEndOfStartup()
    {
        QCOMPARE(rec.openQueueAtCtorEnd, QStringList{rec.openedDocument});
    }

    void startupFilesComeFirst()
    {
        // The style file is reported while the start-up files open, inside the constructor.
        QCOMPARE(rec.messagesAtCtorEnd, 1);
        QVERIFY(isAbout(rec.messages.first(), prefsPath(QStringLiteral("MP Style.qst"))));
    }

    void documentOpensThreeHundredMillisecondsLater()
    {
        // The style message is number 0, so the document's own message is number 1 and at least
        // two are needed.
        QTRY_VERIFY_WITH_TIMEOUT(rec.messages.size() >= 2, 300 + LateSlack);
        const Message &open = rec.messages.at(1);
        // The document does not exist, and its name is reported; what matters
        // here is when it was tried.
        QVERIFY(isAbout(open, QFileInfo(rec.openedDocument).fileName()));
        // Shows the order of start-up: the layout window had its path before the document was
        // tried.
        QVERIFY(open.layoutHadStartupPath);
        QVERIFY(open.at >= rec.ctorEnd + 300 - 300 / EarlyFraction);
        QVERIFY(open.at <= rec.ctorEnd + 300 + LateSlack);
        QVERIFY(MPApplication::instance()->getFileOpenQueue().isEmpty());
    }

    void laterDocumentsOpenTogether()
    {
        MPApplication *app = MPApplication::instance();
        const int before = rec.messages.size();
        const QString second = QDir(rec.home).filePath(QStringLiteral("b.qda"));
        // sendEvent delivers at once and does not take ownership, so these events can live on the
        // stack. Both documents are queued before the event loop runs again, so one opening
        // handles them together.
        QFileOpenEvent first(rec.openedDocument), next(second);
        QCoreApplication::sendEvent(app, &first);
        QCoreApplication::sendEvent(app, &next);
        QCOMPARE(app->getFileOpenQueue(), (QStringList{rec.openedDocument, second}));
        // The opening stops at the first document that fails, so one report.
        QTRY_VERIFY_WITH_TIMEOUT(app->getFileOpenQueue().isEmpty(), 300 + LateSlack);
        // With the two messages of the slots above, before is 2 and exactly 3 are expected,
        // although two documents were queued.
        QCOMPARE(rec.messages.size(), before + 1);
        QVERIFY(isAbout(rec.messages.last(), QFileInfo(rec.openedDocument).fileName()));
    }
};

// A preferences folder that cannot be made: every start-up file looks absent.
class tst_NoPreferencesFolder : public QObject
{
    Q_OBJECT
private slots:
    void nothingIsReadAndNoPathIsGiven()
    {
        // Makes sure the obstacle main wrote is still there: a plain file under the folder's name,
        // which mkpath cannot turn into a folder.
        QVERIFY(QFileInfo(rec.prefsFolder).isFile());
        QVERIFY(!GetLayoutWindow()->getHasFilePath());
        QVERIFY(!GetPlotScriptWindow()->getHasFilePath());
        QCOMPARE(rec.messagesAtCtorEnd, 0);
    }

    void firstDataWindowStillAppears()
    {
        QTRY_VERIFY_WITH_TIMEOUT(rec.firstDataWindowShown >= 0, 1000 + LateSlack + int(rec.ctorEnd));
        // Checked after the wait, so it covers the delayed messages as well as those of the
        // constructor.
        QVERIFY(rec.messages.isEmpty());
    }
};

// Written out instead of using a Qt Test main macro, because the order matters: environment,
// scenario files and message hook first, then the clock and the application, then the snapshot and
// the event filter, and the tests last.
int main(int argc, char *argv[])
{
    rec.scenario = qgetenv("MP_STARTUP_SCENARIO");
    // Declared before app and so destroyed after it: the folder is still there while the
    // application shuts down, and is then removed with its files.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    rec.home = home.path();
    qputenv("HOME", QFile::encodeName(rec.home));
    // The XDG variables take precedence over HOME, so values inherited from the user's session
    // would lead the program to the real settings. They are set before the application exists,
    // since it looks up its folders while starting.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(rec.home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(rec.home + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(rec.home + QStringLiteral("/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(rec.home + QStringLiteral("/runtime")));
    QDir().mkpath(rec.home + QStringLiteral("/runtime"));
    // mkpath follows the umask, but a runtime folder has to be open to its owner alone, mode 700.
    QFile::setPermissions(rec.home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A platform chosen by the caller is kept, for example to watch the test on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    rec.prefsFolder = rec.home + QStringLiteral("/.config/Marigoldplot Preferences");
    rec.openedDocument = rec.home + QStringLiteral("/Documents/a.qda");

    std::unique_ptr<QObject> test;
    // Each branch leaves the files its scenario needs. A first run and the last-window scenario
    // need none, and an unknown name ends the program with 2 before an application is made.
    if (rec.scenario == "damagedprefs")
        writeFile(prefsPath(QStringLiteral("MP Prefs.qprf")), QByteArray("not a preferences file"));
    else if (rec.scenario == "fileopen") {
        writeFile(rec.openedDocument, damagedDataFile());
        writeFile(prefsPath(QStringLiteral("MP Style.qst")), QByteArray("not a style file"));
    } else if (rec.scenario == "noprefsfolder")
        writeFile(rec.prefsFolder, QByteArray("a file where the folder should be"));
    else if (rec.scenario == "commandline") {
        // Two of the four named documents are written, a.qda and b.qda; the other two stay absent
        // so that both kinds of failure occur.
        writeFile(rec.openedDocument, damagedDataFile());
        writeFile(QDir(rec.home).filePath(QStringLiteral("Documents/b.qda")), damagedDataFile());
    }
    else if (rec.scenario != "firstrun" && rec.scenario != "lastwindow")
        return 2;

    // Installed before the application is built, because the damaged style file is reported from
    // inside the constructor. Ok is returned as the answer, so no box waits for a user who is not
    // there.
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        rec.messages.append({rec.clock.elapsed(), box.text(), layoutHoldsStartupPath()});
        return int(QMessageBox::Ok);
    });
    // The program's own arguments; a document named relative to the current
    // folder joins them in the command-line scenario.
    QVector<QByteArray> documents;
    for (const char *name : CommandLineNames)
        documents.append(QByteArray(name));
    // Qt keeps using the argument count and array after the constructor, so both, and the byte
    // arrays the pointers lead into, are declared before app and outlive it.
    QVector<char *> programArgs{argv[0]};
    if (rec.scenario == "commandline") {
        // The relative names resolve against the current folder, so it has to be the home folder
        // before the application reads them.
        QDir::setCurrent(rec.home);
        for (QByteArray &document : documents)
            programArgs.append(document.data());
    }
    // argv ends with a null pointer that argc does not count: with four documents the array has 6
    // entries and argc is 5.
    programArgs.append(nullptr);
    int programArgc = programArgs.size() - 1;
    rec.clock.start();
    MPApplication app(programArgc, programArgs.data(), MPApplication::StartupMode::Full);
    // The snapshot is taken before a test can run the event loop, so it shows what the constructor
    // alone achieved.
    rec.ctorEnd = rec.clock.elapsed();
    rec.messagesAtCtorEnd = rec.messages.size();
    rec.splashVisibleAtCtorEnd = app.getSplash() && app.getSplash()->isVisible();
    rec.dataWindowAtCtorEnd = app.findFrontWindowOfType(DataWindowType, false, false) != nullptr;
    rec.appStartedAtCtorEnd = app.isAppStarted();
    rec.openQueueAtCtorEnd = app.getFileOpenQueue();
    TimeRecorder recorder;
    app.installEventFilter(&recorder);

    if (rec.scenario == "firstrun")
        test.reset(new tst_FirstRun);
    else if (rec.scenario == "damagedprefs")
        test.reset(new tst_DamagedPreferences);
    else if (rec.scenario == "fileopen")
        test.reset(new tst_DocumentDuringStartup);
    else if (rec.scenario == "lastwindow")
        test.reset(new tst_LastWindow);
    else if (rec.scenario == "commandline")
        test.reset(new tst_CommandLineDocument);
    else
        test.reset(new tst_NoPreferencesFolder);
    // Qt Test gets the original arguments, so its options, such as a slot name, do not reach the
    // program under test.
    const int result = QTest::qExec(test.get(), argc, argv);
    app.removeEventFilter(&recorder);
    // Printed for judging the time bounds on slow machines; -1 stands for an event that was not
    // seen.
    qInfo("constructor %lld ms, first data window at %lld ms, splash hidden at %lld ms", rec.ctorEnd,
          rec.firstDataWindowShown, rec.splashHidden);
    for (const Message &m : qAsConst(rec.messages))
        qInfo("message at %lld ms: %s", m.at, qPrintable(m.text));
    return result;
}

#include "tst_startup.moc"
