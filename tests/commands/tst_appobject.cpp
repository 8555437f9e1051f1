/*
 * Qt Test suite for the application object: abort detection, default settings, window creation and
 * ordering, start-up files, queued documents and saved window positions. The slots work on the one
 * MPApplication instance, so whatever a test changes there stays until something puts it back.
 * init() resets the abort state before each run, cleanup() closes data and plot windows after it,
 * and layout, script and formula windows stay open for later tests. MessageCatcher or a message
 * box hook collects messages so that their texts can be compared. StartupFolder points the
 * application at a temporary preference folder, and its open() must be called to read the files
 * there and bring the settings back.
 */
#include "shell/DefaultWindowPositions.h"
#include "shell/MPProxyStyle.h"
#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"
#include "formula/CalculatorEqn.h"
#include "formulaui/FormulaEntry.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "shell/MessageCatcher.h"
#include "support/MPTestMain.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

namespace {
// Records the keys pressed on it.
class KeyCounter : public QWidget
{
public:
    // Holds every key press delivered, in order, including presses of modifier keys such as
    // Control.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Accepting the event stops it from travelling on to a parent widget.
        keys.append(event->key());
        event->accept();
    }
};
// Closes every data and plot window the test left open, so that each test
// starts without documents.
void closeDocuments()
{
    // The search starts again from the front after each close, because closing a window changes
    // the order. With a layout window in front of two data windows, n goes 0, 1 and the first data
    // window is closed; the next pass finds the second one the same way, and the third finds none
    // and ends the loop.
    MPApplication *app = MPApplication::instance();
    for (;;) {
        // AnyWindowType also yields layout, script and formula windows. The inner loop steps past
        // these, so they survive into the next test.
        WindowBase *window = app->findNthFrontWindowOfType(0, AnyWindowType, false, false);
        int n = 0;
        while (window && window->getWindowType() != DataWindowType && window->getWindowType() != PlotWindowType)
            window = app->findNthFrontWindowOfType(++n, AnyWindowType, false, false);
        if (!window)
            break;
        // The loop relies on close() being accepted. A window that refused it would be found again
        // on the next pass.
        window->close();
        // A deletion posted by close() would otherwise wait for the event loop, which doesn't run
        // here. Delivering it now destroys the window before the next search and before the next
        // test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Returns an empty string both for an empty file and for one that can't be opened, so comparing
// with a non-empty text also proves that the file exists.
QString readBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Creates the file or replaces its content. The QFile is closed when it goes out of scope, so the
// bytes are on disk when the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

namespace
{
// A preference folder of its own for the start-up files, the layout and
// plot-script windows there and no floating window shown; open() reads the
// start-up files from it, and the settings come back afterwards.
struct StartupFolder {
    // Deleted with everything in it when the StartupFolder goes out of scope.
    QTemporaryDir folder;
    FileSettings saved;
    DefaultWindowPositions savedPositions;
    // Saves the settings first and changes them afterwards; the other way round, open() would
    // bring back the temporary values. The layout and script windows are created only if an
    // earlier test hasn't already left them, and they stay after this object is gone.
    StartupFolder()
    {
        MPApplication *app = MPApplication::instance();
        saved = app->fileSettings();
        savedPositions = app->defaultWindowPositions();
        app->fileSettings().preferenceFolder = folder.path();
        // Turned off so that opening the start-up files doesn't show the floating windows.
        app->defaultWindowPositions().formulaEntryVisible = false;
        app->defaultWindowPositions().macroCalculatorVisible = false;
        if (!app->getLayoutWindow())
            app->createNewLayoutWin(false);
        if (!app->getPlotScriptWindow())
            app->createNewPlotScriptWin(false);
    }
    // Reads the start-up files and then puts back both groups of settings. This is the one place
    // where they are restored, so a test that builds a StartupFolder has to call it, and code
    // after the call sees the old preference folder again.
    void open()
    {
        MPApplication *app = MPApplication::instance();
        app->openStartupFiles();
        app->fileSettings() = saved;
        app->defaultWindowPositions() = savedPositions;
    }
};
} // namespace

// Qt Test runs the private slots in the order of their declaration, and some depend on it:
// noWindowsExistInTheTestMode() has to come before the tests that create layout, script or formula
// windows, since those are not closed again. init() and cleanup() are run around every data row,
// not just around every test function.
class tst_AppObject : public QObject
{
    Q_OBJECT

private slots:
    // Several tests end with abort checking switched on or with an abort pending. Without this
    // reset the next one could have a close refused or find a flag it didn't set.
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
        QVERIFY(!app->quitOnLastWindowClosed());
        QVERIFY(!app->isAbortChecking());
        QVERIFY(!app->checkAbortState());
    }

    // While abort checking is on, closing an ordinary window is read as a request to stop the
    // running work: the close is refused, the flag is set and the window stays on screen.
    void closeOfWindowIsAnAbortWhileWatching()
    {
        MPApplication *app = MPApplication::instance();
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        app->setAbortChecking(true);
        // QWidget::close() returns false when the close event was not accepted.
        QVERIFY(!window.close());
        QVERIFY(app->checkAbortState());
        QVERIFY(window.isVisible());
        // Once an abort is pending, the next close takes its normal course.
        QVERIFY(window.close());
    }

    // Window kinds that come and go without the user asking to stop anything. Their flags travel
    // as int because that type needs no metatype registration for the data table.
    void closeOfToolTipPopupOrSplashIsNoAbort_data()
    {
        QTest::addColumn<int>("flags");
        QTest::newRow("tooltip") << int(Qt::ToolTip);
        QTest::newRow("popup") << int(Qt::Popup);
        // The splash closes itself on a timer, maybe while a macro runs.
        QTest::newRow("splash") << int(Qt::SplashScreen);
    }

    void closeOfToolTipPopupOrSplashIsNoAbort()
    {
        QFETCH(int, flags);
        MPApplication *app = MPApplication::instance();
        QWidget tip(nullptr, Qt::WindowFlags(flags));
        tip.show();
        app->setAbortChecking(true);
        // Watching is on, yet the close must be accepted and leave no abort behind, in contrast to
        // the plain window in closeOfWindowIsAnAbortWhileWatching().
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

    // Escape aborts by itself, a period only together with the control modifier, which Qt maps to
    // the Command key on macOS. The plain period and the letter show that neither the key alone
    // nor just any key is enough.
    void abortKeysSetTheFlagAndStillArrive_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("command-period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
        QTest::newRow("plain period") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    }

    // The application notes the abort while passing the key on, so the focused widget must still
    // receive it.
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
        // Counts the one key rather than the length of the list, because keyClick() with a
        // modifier also sends a press of the modifier key. For the command-period row the list
        // holds Control as well as the period.
        QCOMPARE(widget.keys.count(key), 1);
    }

    // A quit request during watched work becomes an abort instead of ending the program. The event
    // is sent directly to the application object, so it is handled before sendEvent() returns and
    // the flag can be checked at once.
    void quitIsSwallowedWhileWatching()
    {
        MPApplication *app = MPApplication::instance();
        app->setAbortChecking(true);
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(app, &quit);
        QVERIFY(app->checkAbortState());
        app->clearAbortState();
        QVERIFY(!app->checkAbortState());
    }

    void cleanup() { closeDocuments(); }

    // Pins the values that initialisation sets without any preferences being read. A changed
    // default has to be changed here too. The checks read shared state, so a test placed before
    // this one must not leave any of these settings altered.
    void initialisationAppliesTheDefaults()
    {
        MPApplication *app = MPApplication::instance();
        QVERIFY(!app->isAppStarted());
        QVERIFY(!app->getSplash());
        QVERIFY(app->getCalculator());
        QVERIFY(app->getMacroList());
        QCOMPARE(app->getMacroList()->getListSize(), 0);
        QVERIFY(!app->getAutoLink());
        QVERIFY(!app->getPlotNeedsRefresh());
        QVERIFY(app->getPlotResetIdent());
        QVERIFY(app->getShowPlotPaperBoundary());
        QVERIFY(!app->getLimitPlotSizeToPaperBoundary());
        QVERIFY(!app->getHidePlotOnArchive());
        QVERIFY(app->getOfferCloseAtPlotLimit());
        // The unit system follows the system locale, so the expected value is computed and not
        // fixed; the test holds on metric and non-metric machines alike.
        QCOMPARE(app->isMetricUnits(), QLocale::system().measurementSystem() == QLocale::MetricSystem);
        QCOMPARE(app->imageSettings(0).screenRatio, 3);
        QCOMPARE(app->imageSettings(1).screenRatio, 3);

        const PlotSettings &master = app->getMasterPlotSettings();
        QCOMPARE(master.plotType, 0);
        QCOMPARE(master.labelOptions.superscriptOffset, 0.44);
        QCOMPARE(master.labelOptions.subscriptOffset, 0.44);
        QCOMPARE(master.labelOptions.subSuperSize, 0.7);
        QVERIFY(master.labelOptions.linkTextToVariableColor);
        // The label font is compared with the application's own alternate font, because the family
        // may differ between platforms.
        QCOMPARE(master.labelOptions.alternateFont,
                 app->defaultFonts().font(DefaultFonts::Alternate).family());
        QCOMPARE(master.frameAttributes.fillPattern, short(8));
        QVERIFY(master.displayFitEquation);
        QCOMPARE(app->plotLayoutDefaults().size(), 29);

        // The table starts with one built-in fit, at index 0 and with id 0.
        // programRecordsTravelAsVariants() relies on it being there.
        const GeneralFitTable &fits = app->getGeneralFitTable();
        QCOMPARE(fits.getFitCount(), 1);
        QCOMPARE(fits.getFitName(0), QStringLiteral("fit 1"));
        QCOMPARE(fits.getFitIdFromIndex(0), 0);

        const Attributes &tool = app->getDefaultToolAttributes();
        QCOMPARE(tool.fillPattern, short(0));
        QCOMPARE(tool.penPattern, short(1));
        QCOMPARE(tool.foreColor, short(7));
        QCOMPARE(tool.lineStyle, short(0));

        const DefaultWindowPositions &positions = app->getDefaultWindowPositions();
        QVERIFY(positions.formulaEntryVisible);
        QVERIFY(positions.macroCalculatorVisible);
        QVERIFY(!positions.layoutVisible);
        // (-1, -1) stands for no remembered position; positionsForThePreferencesFile() uses the
        // same value.
        QCOMPARE(positions.historyPosition, QPoint(-1, -1));
    }

    // In the InitOnly start-up mode the application builds its tables but no windows. This holds
    // only until a later test creates one.
    void noWindowsExistInTheTestMode()
    {
        MPApplication *app = MPApplication::instance();
        QVERIFY(!app->getFormulaEntryWindow());
        QVERIFY(!app->getMacroCalculatorWindow());
        QVERIFY(!app->getLayoutWindow());
        QVERIFY(!app->getPlotScriptWindow());
        QVERIFY(!app->findFrontWindowOfType(AnyWindowType, false, false));
    }

    // The menu bar is created without a parent and draws small icons at 32 pixels. MPProxyStyle
    // must change that one metric; the large icon size and the scroll bar width are compared with
    // the application style to show that they pass through unchanged.
    void menuBarDrawsIconsLarge()
    {
        QMenuBar *bar = MPApplication::instance()->getMenuBar();
        QVERIFY(bar);
        QVERIFY(!bar->parent());
        QCOMPARE(bar->style()->pixelMetric(QStyle::PM_SmallIconSize), 32);
        MPProxyStyle style;
        QCOMPARE(style.pixelMetric(QStyle::PM_SmallIconSize), 32);
        QCOMPARE(style.pixelMetric(QStyle::PM_LargeIconSize), QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize));
        QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent),
                 QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }

    // Writes a macro, a program and a fit as QVariants and reads them back. Streaming a custom
    // type inside a QVariant needs the type and its stream operators known to the meta-type
    // system; the status and canConvert() checks would show it if one were missing. An empty
    // string value is included so that it is tested too.
    void programRecordsTravelAsVariants()
    {
        CProgramData program(4, 2);
        program.setStringValues({QStringLiteral("x"), QString()});
        program.setProgramComments(QStringLiteral("; note"));
        CalculatorEqn macro(program, false, QStringLiteral("Sum"));
        QByteArray bytes;
        {
            // The inner block ends the writing stream before the reading stream is opened on the
            // same bytes.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << QVariant::fromValue(macro) << QVariant::fromValue(CProgramData(program))
                << QVariant::fromValue(MPApplication::instance()->getGeneralFitTable().getFit(0));
        }
        // The values must be read in the order in which they were written: macro, program, fit.
        QDataStream in(bytes);
        QVariant macroBack, programBack, fitBack;
        in >> macroBack >> programBack >> fitBack;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(macroBack.canConvert<CalculatorEqn>());
        const CalculatorEqn readMacro = macroBack.value<CalculatorEqn>();
        QCOMPARE(readMacro.getEqnName(), QStringLiteral("Sum"));
        QVERIFY(!readMacro.isDegreeMode());
        QCOMPARE(readMacro.getProgramData(), program.getProgramData());
        QCOMPARE(readMacro.getStringValues(), program.getStringValues());
        QCOMPARE(programBack.value<CProgramData>().getProgramComments(), QStringLiteral("; note"));
        QCOMPARE(fitBack.value<GeneralFit>().equation, QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
    }

    // Setting the unit system already in use must not emit unitSystemChanged. On a metric start
    // the calls are metric, other, metric, and the signal count goes 0, 1, 2. The last call also
    // restores the setting for later tests.
    void unitSystemChangesOnlyOnADifference()
    {
        MPApplication *app = MPApplication::instance();
        const bool start = app->isMetricUnits();
        QSignalSpy spy(app, &MPApplication::unitSystemChanged);
        app->setEnglishOrMetric(start);
        QCOMPARE(spy.count(), 0);
        app->setEnglishOrMetric(!start);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(app->isMetricUnits(), !start);
        app->setEnglishOrMetric(start);
        QCOMPARE(spy.count(), 2);
    }

    // A data window is created only if nothing else counts as an open document. A plot that serves
    // as the script's template doesn't count, so the last row expects a new window although a plot
    // is open.
    void firstDataWindow_data()
    {
        QTest::addColumn<bool>("dataWindow");
        QTest::addColumn<bool>("plotWindow");
        QTest::addColumn<bool>("plotIsTemplate");
        QTest::addColumn<bool>("created");
        QTest::newRow("nothing open") << false << false << false << true;
        QTest::newRow("a data window") << true << false << false << false;
        QTest::newRow("a plot window") << false << true << false << false;
        QTest::newRow("only the script template") << false << true << true << true;
    }

    // Builds the situation of the row, calls startFirstDataWindow() and compares the number of
    // data windows before and after.
    void firstDataWindow()
    {
        QFETCH(bool, dataWindow);
        QFETCH(bool, plotWindow);
        QFETCH(bool, plotIsTemplate);
        QFETCH(bool, created);
        MPApplication *app = MPApplication::instance();
        if (!app->getPlotScriptWindow())
            app->createNewPlotScriptWin(false);
        PlotScriptWindow *script = app->getPlotScriptWindow();
        // The script window outlives each row, so the attached plot is cleared at the start and
        // again at the end. Otherwise it would keep the id of a plot that cleanup() has closed.
        script->setAttachedPlotId(-1);
        if (dataWindow)
            app->createNewDataWindow(3, 5, false, true);
        if (plotWindow) {
            PlotWindow *plot = app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 1,
                                                     false, true);
            QVERIFY(plot);
            if (plotIsTemplate)
                script->setAttachedPlotId(plot->getWindowId());
        }
        // Taken after the set-up, so a data window opened for the row is already in the count and
        // only a window made by startFirstDataWindow() changes it.
        const int before = DataWindow::m_dataWinCount;
        app->startFirstDataWindow();
        QCOMPARE(DataWindow::m_dataWinCount, before + (created ? 1 : 0));
        if (created) {
            auto *window = qobject_cast<DataWindow *>(app->findFrontWindowOfType(DataWindowType, false, false));
            QVERIFY(window);
            QCOMPARE(window->getColumnCount(), 10);
            QCOMPARE(window->getRowCount(), 100);
            QVERIFY(window->isVisible());
        }
        script->setAttachedPlotId(-1);
    }

    void dataWindowLimit_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("reported") << true;
        QTest::newRow("silent") << false;
    }

    // At 200 data windows a further one is refused with a null result. The last argument decides
    // whether the user is told: with true one message appears, with false none.
    void dataWindowLimit()
    {
        QFETCH(bool, report);
        MessageCatcher catcher;
        const int count = DataWindow::m_dataWinCount;
        // Raises the counter instead of opening 200 windows. It is put back before the first
        // check, because a failing QVERIFY leaves the function at once and would keep the limit in
        // force for later tests.
        DataWindow::m_dataWinCount = 200;
        DataWindow *window = MPApplication::instance()->createNewDataWindow(10, 100, false, report);
        DataWindow::m_dataWinCount = count;
        QVERIFY(!window);
        QCOMPARE(catcher.texts, report ? QStringList{QStringLiteral("Sorry, too many data windows.")} : QStringList());
    }

    // Ids keep counting up after a window is gone, so an old id can't suddenly mean another
    // window. If the first window has id 12, closing it makes a lookup of 12 return null, and the
    // next window gets 13.
    void dataWindowIdsAreNeverReused()
    {
        MPApplication *app = MPApplication::instance();
        DataWindow *first = app->createNewDataWindow(1, 1, false, false);
        const int firstId = first->getWindowId();
        QCOMPARE(app->getDataWindowFromId(firstId), first);
        first->close();
        // Runs the pending deletion now; the lookup below expects the window to be gone from the
        // list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!app->getDataWindowFromId(firstId));
        DataWindow *second = app->createNewDataWindow(1, 1, false, false);
        QCOMPARE(second->getWindowId(), firstId + 1);
        // One entry remains, as the first window is gone and cleanup() closed those of earlier
        // tests.
        QCOMPARE(app->getDataWindowList().size(), 1);
    }

    // The front order and the list of data windows are separate. The newest window starts in
    // front; activating the older one gives the front order back, front, while the list still
    // begins with the window that was created first.
    void activationMovesAWindowToTheFront()
    {
        MPApplication *app = MPApplication::instance();
        DataWindow *back = app->createNewDataWindow(1, 1, false, false);
        DataWindow *front = app->createNewDataWindow(1, 1, false, false);
        QCOMPARE(app->findFrontWindowOfType(DataWindowType, false, false), front);
        app->receiveWindowActivation(back);
        QCOMPARE(app->findFrontWindowOfType(DataWindowType, false, false), back);
        QCOMPARE(app->findNthFrontWindowOfType(1, DataWindowType, false, false), front);
        // Registration order is kept.
        QCOMPARE(app->getDataWindowList().first(), QPointer<QWidget>(back));
        // An archived data window is passed over by data searches only.
        back->setArchived(true);
        QCOMPARE(app->findFrontWindowOfType(DataWindowType, false, false), front);
        QCOMPARE(app->findFrontWindowOfType(AnyWindowType, false, false), back);
    }

    // receiveUpdateLayout() must clear the mark whether or not there is a layout window. If none
    // exists yet, the first call covers that case and the second one runs with a window.
    void layoutRefreshClearsTheMark()
    {
        MPApplication *app = MPApplication::instance();
        app->setLayoutNeedsUpdate(true);
        app->receiveUpdateLayout();
        QVERIFY(!app->isLayoutUpdateNeeded());
        if (!app->getLayoutWindow())
            QVERIFY(app->createNewLayoutWin(false));
        app->setLayoutNeedsUpdate(true);
        app->receiveUpdateLayout();
        QVERIFY(!app->isLayoutUpdateNeeded());
        // A second layout request reuses the one window.
        LayoutWindow *layout = app->getLayoutWindow();
        QCOMPARE(app->createNewLayoutWin(false), layout);
        QCOMPARE(layout->getWindowType(), LayoutWindowType);
        QCOMPARE(layout->getBackground().foreColor, short(1));
        QCOMPARE(layout->getBackground().lineStyle, short(8));
        QCOMPARE(layout->getWindowName(), QStringLiteral("Untitled Layout"));
    }

    void builtInMacroFileCopy()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.eqn"));
        writeFile(source, "macro bytes");
        // Compiled-in files are read-only; the copy must not stay so.
        QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString target = dir.filePath(QStringLiteral("MP Macros.eqn"));
        // Expects true for a finished copy; the refusals further down expect false.
        QVERIFY(MPApplication::copyBuiltInMacroFile(source, target));
        QCOMPARE(readBack(target), QStringLiteral("macro bytes"));
        // Qt reports the permissions of the owner and of the current user in separate groups of
        // bits. The mask 0x7077 leaves out the user group 0x0700 and keeps owner, group and other,
        // so the expected value is 0x6044: read and write for the owner, read for the rest.
        QCOMPARE(QFile::permissions(target) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // An existing file is never overwritten, and a missing source copies nothing.
        QVERIFY(!MPApplication::copyBuiltInMacroFile(source, target));
        const QString other = dir.filePath(QStringLiteral("other.eqn"));
        QVERIFY(!MPApplication::copyBuiltInMacroFile(dir.filePath(QStringLiteral("missing")), other));
        QVERIFY(!QFile::exists(other));
    }

    // Puts a damaged file in place of each of the four start-up files and checks the messages, the
    // copies kept aside and the state of the windows afterwards.
    void unreadableStartupFiles()
    {
        MPApplication *app = MPApplication::instance();
        StartupFolder startup;
        const QDir dir(startup.folder.path());
        writeFile(dir.filePath(QStringLiteral("MP Layout.qpl")), "not a layout");
        writeFile(dir.filePath(QStringLiteral("MP Script.qsc")), "not a script");
        writeFile(dir.filePath(QStringLiteral("MP Style.qst")), "not a style");
        writeFile(dir.filePath(QStringLiteral("MP Macros.eqn")), "not macros");

        MessageCatcher catcher;
        startup.open();

        // Macros and style report; layout and script fall back to their
        // defaults, are kept aside and named together in one message.
        const QString error = QStringLiteral("Warning, an error occurred while attempting to read the file: \"%1\"");
        // Both paths go into a single two-argument arg() call, which replaces %1 and %2 in one
        // pass, so a percent sign within a path is not taken for a place marker.
        const QString layoutFile = dir.filePath(QStringLiteral("MP Layout.qpl"));
        const QString scriptFile = dir.filePath(QStringLiteral("MP Script.qsc"));
        const QString kept = QStringLiteral("These start-up files could not be read; each was kept as a copy beside "
                                            "it: \"%1\" (MP Layout (unreadable).qpl), \"%2\" (MP Script "
                                            "(unreadable).qsc).")
                                 .arg(layoutFile, scriptFile);
        // The order matters here: macros first, then the style, then the joint message for layout
        // and script.
        QCOMPARE(catcher.texts, (QStringList{error.arg(dir.filePath(QStringLiteral("MP Macros.eqn"))),
                                             error.arg(dir.filePath(QStringLiteral("MP Style.qst"))), kept}));
        QCOMPARE(readBack(dir.filePath(QStringLiteral("MP Layout (unreadable).qpl"))), QStringLiteral("not a layout"));
        QCOMPARE(readBack(dir.filePath(QStringLiteral("MP Script (unreadable).qsc"))), QStringLiteral("not a script"));
        LayoutWindow *layout = app->getLayoutWindow();
        // The window still knows the path of its start-up file, while getSaveToFilePath() is false
        // after the failed read.
        QVERIFY(layout->getHasFilePath());
        QVERIFY(!layout->getSaveToFilePath());
        QCOMPARE(layout->getFilePath(), dir.filePath(QStringLiteral("MP Layout.qpl")));
        PlotScriptWindow *script = app->getPlotScriptWindow();
        QVERIFY(script->getHasFilePath());
        QVERIFY(!script->getSaveToFilePath());
        QCOMPARE(script->getFilePath(), dir.filePath(QStringLiteral("MP Script.qsc")));
        QVERIFY(!layout->isVisible());
        QVERIFY(!script->isVisible());
    }

    // A changed layout or script asks before its start-up file replaces it;
    // Cancel there reads nothing, so nothing is kept aside as damaged.
    void cancelledStartupOpenIsNoDamage()
    {
        MPApplication *app = MPApplication::instance();
        // The readers the program's start installs: the script's asks first.
        app->installStartupServices();
        StartupFolder startup;
        const QDir dir(startup.folder.path());
        LayoutWindow *layout = app->getLayoutWindow();
        PlotScriptWindow *script = app->getPlotScriptWindow();
        // Without the changed mark no question would be asked and the unreadable files would be
        // read, which leads to the case of unreadableStartupFiles().
        layout->setWindowChanged(true);
        script->setWindowChanged(true);
        writeFile(dir.filePath(QStringLiteral("MP Layout.qpl")), "not a layout");
        writeFile(dir.filePath(QStringLiteral("MP Script.qsc")), "not a script");

        // Asked about under the names they have before the open.
        const QStringList questions{
            app->getMiscString(MiscStrings::Misc153).arg(layout->getWindowName()),
            app->getMiscString(MiscStrings::Misc153).arg(script->getWindowName())};
        QStringList asked;
        // Answers every message box with Cancel and records its text. The lambda refers to the
        // local list, so the hook has to be removed before this function returns.
        MPApplication::setMessageBoxHook([&asked](QMessageBox &box) {
            asked << box.text();
            return int(QMessageBox::Cancel);
        });
        startup.open();
        MPApplication::setMessageBoxHook(nullptr);

        QCOMPARE(asked, questions);
        // Exactly the two files written above may be there; an additional "(unreadable)" copy
        // would make the lists differ. entryList() sorts by name, which fixes the order for the
        // comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("MP Layout.qpl"), QStringLiteral("MP Script.qsc")}));
        QVERIFY(layout->isWindowChanged());
        QVERIFY(script->isWindowChanged());
        // These windows stay open for later tests, where a changed mark would bring up the
        // question again.
        layout->setWindowChanged(false);
        script->setWindowChanged(false);
    }

    // A file-open event adds its path to a queue and is reported as handled; an event with an
    // empty path is handled too but adds nothing. The queue must stay untouched until the
    // application has started.
    void documentsFromTheDesktopWaitForTheStart()
    {
        MPApplication *app = MPApplication::instance();
        MessageCatcher catcher;
        QFileOpenEvent empty{QString()};
        QVERIFY(QCoreApplication::sendEvent(app, &empty));
        QVERIFY(app->getFileOpenQueue().isEmpty());
        QFileOpenEvent open(QStringLiteral("/tmp/waiting.qda"));
        QVERIFY(QCoreApplication::sendEvent(app, &open));
        QCOMPARE(app->getFileOpenQueue(), QStringList{QStringLiteral("/tmp/waiting.qda")});
        // Before the start has finished nothing is scheduled and nothing opens.
        app->receiveOpenFileEvent();
        // Runs the event loop for a while, so that an opening wrongly put on a timer would have
        // the chance to happen and be noticed.
        QTest::qWait(400);
        QCOMPARE(app->getFileOpenQueue(), QStringList{QStringLiteral("/tmp/waiting.qda")});
        QVERIFY(catcher.texts.isEmpty());
    }

    // getWindowStateAndPosition() takes the place of a window from the window itself once it has
    // been positioned, and from the stored settings while its position is still pending. The
    // stored and the moved positions differ on purpose, so each result shows its source: the
    // layout gives (70, 80) and not the stored (7, 8).
    void positionsForThePreferencesFile()
    {
        MPApplication *app = MPApplication::instance();
        DefaultWindowPositions &stored = app->defaultWindowPositions();
        const DefaultWindowPositions saved = stored;
        stored.formulaEntryPosition = QPoint(5, 6);
        stored.clipboardPosition = QPoint(10, 20);
        stored.historyPosition = QPoint(30, 40);
        stored.layoutPosition = QPoint(7, 8);
        if (!app->getLayoutWindow())
            app->createNewLayoutWin(false);
        // Hidden but already placed: it is reported as not visible, yet with its real position.
        app->getLayoutWindow()->hideTheWindow();
        app->getLayoutWindow()->setPositionPending(false);
        app->getLayoutWindow()->move(70, 80);

        DefaultWindowPositions now;
        // A value that must not survive: the function has to overwrite the field with (-1, -1).
        now.reservedPosition1 = QPoint(1, 1);
        // The checks for absent windows make sense only if no earlier test has created the formula
        // window.
        if (!app->getFormulaEntryWindow()) {
            getWindowStateAndPosition(now);
            // Absent windows: no position, except for the clipboard and history windows.
            QVERIFY(!now.formulaEntryVisible);
            QCOMPARE(now.formulaEntryPosition, QPoint(-1, -1));
            QCOMPARE(now.clipboardPosition, QPoint(10, 20));
            QCOMPARE(now.historyPosition, QPoint(30, 40));
            QVERIFY(!now.clipboardVisible);
            QCOMPARE(now.reservedPosition1, QPoint(-1, -1));
        }
        app->do_showHideFormulaEntry(true);
        FormulaEntry *formula = app->getFormulaEntryWindow();
        QVERIFY(formula->isVisible());
        // Not yet placed: the remembered position stays.
        formula->setPositionPending(true);
        getWindowStateAndPosition(now);
        QVERIFY(now.formulaEntryVisible);
        QCOMPARE(now.formulaEntryPosition, QPoint(5, 6));
        formula->setPositionPending(false);
        formula->move(120, 130);
        getWindowStateAndPosition(now);
        // Compared with pos() and not with (120, 130), because the window system may place a
        // visible window somewhat differently from what move() asked for.
        QCOMPARE(now.formulaEntryPosition, formula->pos());
        QVERIFY(!now.layoutVisible);
        QCOMPARE(now.layoutPosition, QPoint(70, 80));
        app->do_showHideFormulaEntry(false);
        QVERIFY(!formula->isVisible());
        // stored is a reference to the application's own settings, so this assignment undoes the
        // four changes made at the top.
        stored = saved;
    }

    // Emits the list's own signal with index 0, as if an entry had been chosen. With no entries
    // even 0 is out of range, and the receiver has to check it before it looks up a macro.
    void macroOutsideTheListRunsNothing()
    {
        MessageCatcher catcher;
        // The list is empty: the request is refused with a beep, not a message.
        emit MPApplication::instance()->getMacroList()->runEqn(0);
        QVERIFY(catcher.texts.isEmpty());
    }
};

MP_TEST_MAIN(tst_AppObject)
#include "tst_appobject.moc"
