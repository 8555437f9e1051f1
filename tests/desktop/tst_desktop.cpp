// The built program on a real X server with a window manager, driven by keys:
// where its windows land, what the note does to a window, Escape during a
// long macro, Select All, an opened workbook's rows, the plot-script
// window's close and Control-A, Control-A in a text field, the first places of
// the layout and plot-script windows, where the windows come back after a
// restart, how plot windows cascade and that each is shown once where it
// belongs. Run by run_desktop.sh, which provides the server.

#include "XDesktop.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/DataMouseWindow.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "prefs/MacroFile.h"
#include "resources/FileTypes.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

// Generous for a loaded two-core machine, and still bounded.
constexpr int StartTimeout = 60000;
constexpr int ReactionTimeout = 15000;

// Counts for ever into register 1 and writes the count to column 0.
const QString CountingMacro = QStringLiteral("lbl 1\n1\nadd 1\nrcl 1\nstov 0\ngto 1");
const QString CountingMacroName = QStringLiteral("Count");

QString programPath()
{
    return QString::fromLocal8Bit(qgetenv("MP_DESKTOP_PROGRAM"));
}

// The program with a home folder of its own, so every run is a first run.
class Program
{
public:
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            // Quitting would ask about the changed windows; the test's own child is simply ended.
            process.kill();
            process.waitForFinished(10000);
        }
    }

    QString configFolder() const { return home.path() + QLatin1String("/config"); }

    // Where the program looks for its start-up macro file.
    QString macroFilePath() const
    {
        MPApplication *app = MPApplication::instance();
        const QString ownConfig = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QString prefs = app->fileSettings().preferenceFolder;
        if (!prefs.startsWith(ownConfig))
            return QString();
        return configFolder() + prefs.mid(ownConfig.size()) + QLatin1Char('/') +
               app->addFileExtension(app->getMiscString(MiscStrings::Misc15), FileTypes::MacroFile);
    }

    bool start(const QStringList &documents = QStringList())
    {
        if (!home.isValid() || programPath().isEmpty())
            return false;
        QDir(home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home.path() + QLatin1String("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QLatin1String("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(programPath(), documents);
        return process.waitForStarted(StartTimeout);
    }

    // Quits from the given window with the File menu's key, and waits for the program to end.
    bool quit(const XDesktop &desktop, const DesktopWindow &from)
    {
        if (!desktop.activate(from) || !desktop.keys({QStringLiteral("ctrl+q")}))
            return false;
        return process.waitForFinished(StartTimeout) && process.exitStatus() == QProcess::NormalExit;
    }

    QString output() { return QString::fromLocal8Bit(process.readAll()); }
    bool isRunning() const { return process.state() == QProcess::Running; }
    // What a log-out or a shutdown sends.
    void terminate() { process.terminate(); }
    // Whether the program ended by itself, with exit code 0, within the time.
    bool endedNormally(int timeoutMs)
    {
        return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

private:
    QTemporaryDir home;
    QProcess process;
};

bool writeMacroFile(const QString &path)
{
    CProgramData program;
    QString error;
    if (path.isEmpty() || Calculator::parseProgram(CountingMacro, error, program))
        return false;
    MPApplication *app = MPApplication::instance();
    const QVector<CalculatorEqn> saved = app->getMacroList()->getEqnList();
    app->getMacroList()->setEqnList({CalculatorEqn(program, false, CountingMacroName)});
    const bool written = QDir().mkpath(QFileInfo(path).path()) && saveMacroFile(path) == 0;
    app->getMacroList()->setEqnList(saved);
    return written;
}

// Opens a menu of the bar from the keyboard, steps times the given arrow
// from File, and picks the entry that many steps up from its end.
QStringList menuKeysBy(const QString &arrow, int steps, int fromEnd)
{
    QStringList keys{QStringLiteral("alt")};
    for (int i = 0; i < steps; ++i)
        keys << arrow;
    keys << QStringLiteral("Down");
    for (int i = 0; i < fromEnd; ++i)
        keys << QStringLiteral("Up");
    keys << QStringLiteral("Return");
    return keys;
}

// A menu by its place: File is 0.
QStringList menuKeys(int menu, int fromEnd)
{
    return menuKeysBy(QStringLiteral("Right"), menu, fromEnd);
}

// A menu by its place from the end: the bar wraps round, so Help is 1.
QStringList menuKeysFromRight(int menu, int fromEnd)
{
    return menuKeysBy(QStringLiteral("Left"), menu, fromEnd);
}

enum { DataMenu = 4, MacrosMenu = 6 };
// Show/Hide Posted Note is the last but one entry of the Data menu.
const QStringList NoteToggleKeys = menuKeys(DataMenu, 2);
// Column Formatting stands just above it.
const QStringList ColumnFormatKeys = menuKeys(DataMenu, 3);
// The only macro is the last entry of the Macros menu.
const QStringList RunMacroKeys = menuKeys(MacrosMenu, 1);
// Show/Hide Plot Script stands seventh from the end of the Windows menu, the
// one before Help (disabled entries count too).
const QStringList PlotScriptKeys = menuKeysFromRight(2, 7);
// A point inside the plot-script window's prefix field, from its client corner.
const QPoint PrefixFieldInScript(60, 296);


// The plot-script and layout windows are named after the start-up files they
// would be saved to.
QRegularExpression startupFileName(MiscStrings::MiscStringId name)
{
    return QRegularExpression(QRegularExpression::escape(MPApplication::instance()->getMiscString(name)));
}

} // namespace

class tst_Desktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
        QVERIFY2(!programPath().isEmpty(), "MP_DESKTOP_PROGRAM names no program");
        QVERIFY2(desktop.waitForWindowManager(StartTimeout), "no window manager came up");
    }

    void firstWindowAtTopRightAndNewOnesCascade()
    {
        Program program;
        DesktopWindow first;
        QVERIFY2(startWithFirstWindow(program, first), qPrintable(failure));
        const QRect screen = desktop.screen();
        // Twenty free pixels between the outer frame and the screen's right
        // and top edges, once the window has its frame and its size.
        const auto atTopRight = [&] {
            first = desktop.find(first.id);
            return screen.x() + screen.width() - (first.frame.x() + first.frame.width()) == 20 &&
                   first.frame.y() - screen.y() == 20;
        };
        QVERIFY2(waitUntil(atTopRight, ReactionTimeout), qPrintable(desktop.describe()));

        DesktopWindow previous = first;
        for (int n = 2; n <= 4; ++n) {
            QVERIFY(desktop.activate(previous));
            QVERIFY(desktop.keys({QStringLiteral("ctrl+n")}));
            const QRegularExpression name(QStringLiteral("Data %1").arg(n));
            DesktopWindow next = desktop.waitForWindow(name, ReactionTimeout);
            QVERIFY2(next.id != 0, qPrintable(desktop.describe()));
            // A window mapped before the manager reported its frame is placed
            // again once the frame is known: wait for that second placement.
            waitUntil(
                [&] {
                    next = desktop.waitForWindow(name, ReactionTimeout);
                    return next.frame.topLeft() - previous.frame.topLeft() == QPoint(-20, 24);
                },
                ReactionTimeout);
            const QString seen = desktop.describe();
            QVERIFY2(next.frame.topLeft() - previous.frame.topLeft() == QPoint(-20, 24), qPrintable(seen));
            previous = next;
        }
    }

    void firstWindowLeavesTheCalculatorInView()
    {
        FrameRecorder recorder;
        QVERIFY(recorder.isOpen());
        Program program;
        DesktopWindow first;
        QVERIFY2(startWithFirstWindow(program, first), qPrintable(failure));
        DesktopWindow calculator =
            desktop.waitForWindow(QRegularExpression(QStringLiteral("Macro Calculator")), ReactionTimeout);
        QVERIFY2(calculator.id != 0, qPrintable(desktop.describe()));
        // Placed before the window manager framed it, and then by its outer
        // frame: twenty free pixels to the screen's left and bottom edges.
        const QRect screen = desktop.screen();
        const auto atLowerLeft = [&] {
            calculator = desktop.find(calculator.id);
            return calculator.frame.left() - screen.left() == 20 &&
                   screen.y() + screen.height() - (calculator.frame.y() + calculator.frame.height()) == 21;
        };
        QVERIFY2(waitUntil(atLowerLeft, ReactionTimeout), qPrintable(desktop.describe()));
        const QString seen = desktop.describe();
        QVERIFY2(!first.frame.intersects(calculator.frame), qPrintable(seen));
        QVERIFY2(desktop.screen().contains(calculator.frame), qPrintable(seen));
        // On a first run the calculator and the Formula Entry come up before
        // any window has a frame, and still each at once where it stays.
        QVERIFY2(shownOnlyAt(recorder, calculator), qPrintable(placesSeen(recorder, calculator)));
        const DesktopWindow formula = desktop.waitForWindow(QRegularExpression(QStringLiteral("Formula Entry")), ReactionTimeout);
        QVERIFY2(shownOnlyAt(recorder, formula), qPrintable(placesSeen(recorder, formula)));
        qInfo("%s", qPrintable(seen));
    }

    void columnFormatPaletteOpensLeftOfTheDataWindow()
    {
        FrameRecorder recorder;
        QVERIFY(recorder.isOpen());
        Program program;
        DesktopWindow data;
        QVERIFY2(startWithFirstWindow(program, data), qPrintable(failure));
        QVERIFY(desktop.waitForWindow(QRegularExpression(QStringLiteral("Macro Calculator")), ReactionTimeout).id);
        QSet<unsigned long> before;
        for (const DesktopWindow &window : desktop.windows())
            before.insert(window.id);
        QVERIFY(desktop.activate(data));
        QVERIFY(desktop.keys(ColumnFormatKeys));
        DesktopWindow palette;
        // Its frame ends twenty pixels left of the data window's, tops level.
        const auto placed = [&] {
            data = desktop.find(data.id);
            for (const DesktopWindow &window : desktop.windows()) {
                if (!before.contains(window.id) && !window.frame.isEmpty())
                    palette = window;
            }
            return palette.id != 0 && palette.frame.x() + palette.frame.width() == data.frame.x() - 20 &&
                   palette.frame.y() == data.frame.y();
        };
        QVERIFY2(waitUntil(placed, ReactionTimeout), qPrintable(desktop.describe()));
        QVERIFY2(!palette.frame.intersects(data.frame), qPrintable(desktop.describe()));
        // The first palette has no other palette's frame to go by.
        QVERIFY2(shownOnlyAt(recorder, palette), qPrintable(placesSeen(recorder, palette)));
    }

    void noteShowAndHideKeepHeightAndUnchangedFlag()
    {
        Program program;
        DesktopWindow window;
        QVERIFY2(startWithFirstWindow(program, window), qPrintable(failure));
        const int height = window.client.height();
        const int top = window.frame.top();
        int shownHeight = -1;
        for (int round = 0; round < 3; ++round) {
            QVERIFY(desktop.activate(window));
            QVERIFY(desktop.keys(NoteToggleKeys));
            QVERIFY2(waitUntil([&] { return desktop.find(window.id).client.height() > height; }, ReactionTimeout),
                     qPrintable(QStringLiteral("the note did not show: ") + desktop.describe()));
            const DesktopWindow shown = desktop.find(window.id);
            if (shownHeight < 0)
                shownHeight = shown.client.height();
            QCOMPARE(shown.client.height(), shownHeight);
            QVERIFY(desktop.keys(NoteToggleKeys));
            QVERIFY2(waitUntil([&] { return desktop.find(window.id).client.height() < shownHeight; },
                               ReactionTimeout),
                     qPrintable(QStringLiteral("the note did not hide: ") + desktop.describe()));
            const DesktopWindow hidden = desktop.find(window.id);
            QCOMPARE(hidden.client.height(), height);
            QCOMPARE(hidden.frame.top(), top);
            // A changed window would show a mark after its name.
            QCOMPARE(hidden.name, QStringLiteral("Data 1"));
        }
    }

    void escapeStopsALongMacroRun()
    {
        Program program;
        QVERIFY(writeMacroFile(program.macroFilePath()));
        DesktopWindow window;
        QVERIFY2(startWithFirstWindow(program, window), qPrintable(failure));
        QVERIFY(desktop.activate(window));
        QVERIFY(desktop.keys(RunMacroKeys));
        QElapsedTimer clock;
        clock.start();
        // The count the run writes, and when it was read; the clipboard's last
        // text is kept for the message of a failed check.
        QString lastText;
        const auto readCount = [&](double &count, qint64 &at) {
            if (!desktop.keys({QStringLiteral("ctrl+c")}))
                return false;
            at = clock.elapsed();
            // The copy is made at the run's next turn of the event loop; the
            // clipboard is asked only after that, or it answers the copy before.
            QThread::msleep(150);
            lastText = desktop.clipboardText(5000).trimmed();
            bool ok = false;
            count = lastText.toDouble(&ok);
            return ok;
        };
        const auto seen = [&] {
            return QStringLiteral("clipboard \"%1\"; %2").arg(lastText.left(80), desktop.describe());
        };
        double first = 0;
        qint64 firstAt = 0;
        QVERIFY2(waitUntil([&] { return readCount(first, firstAt) && first > 0; }, ReactionTimeout),
                 qPrintable(QStringLiteral("the macro did not start: ") + seen()));
        QThread::msleep(500);
        // On a loaded machine a read can still answer the copy before, so it is read until it moves.
        double second = 0;
        qint64 secondAt = 0;
        QVERIFY2(waitUntil([&] { return readCount(second, secondAt) && second > first; }, ReactionTimeout),
                 qPrintable(QStringLiteral("the run does not answer: the count stays at %1; ").arg(second) + seen()));
        const double perMs = (second - first) / double(qMax<qint64>(secondAt - firstAt, 1));

        const qint64 escapeAt = clock.elapsed();
        QVERIFY(desktop.keys({QStringLiteral("Escape")}));
        double before = 0, after = 0;
        qint64 at = 0;
        QVERIFY2(waitUntil(
                     [&] {
                         if (!readCount(before, at))
                             return false;
                         QThread::msleep(300);
                         return readCount(after, at) && before == after;
                     },
                     ReactionTimeout),
                 qPrintable(QStringLiteral("still counting after Escape: %1 then %2; ").arg(before).arg(after) +
                            seen()));
        // How long the run went on after the key, from how far it counted at its own pace.
        const double expectedAtEscape = second + perMs * double(escapeAt - secondAt);
        const double lateMs = (after - expectedAtEscape) / perMs;
        qInfo("the run stopped about %.0f ms after Escape was sent (%.1f counts per ms)", lateMs, perMs);
        // A run that hands the event loop a turn only every half second goes
        // on for up to a second; the bound leaves room for a loaded machine.
        QVERIFY2(lateMs < 500, qPrintable(QStringLiteral("stopped %1 ms after Escape").arg(lateMs)));
    }

    void selectAllSelectsEveryCell()
    {
        Program program;
        DesktopWindow window;
        QVERIFY2(startWithFirstWindow(program, window), qPrintable(failure));
        QVector<unsigned long> windowsBefore;
        for (const DesktopWindow &shown : desktop.windows())
            windowsBefore.append(shown.id);
        QVERIFY(desktop.activate(window));
        // Two cells of the first column; the cursor then stands on the empty third row.
        QVERIFY(desktop.keys({QStringLiteral("7"), QStringLiteral("Return"), QStringLiteral("8"),
                              QStringLiteral("Return"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        const QStringList rows = copiedRows(2);
        QVERIFY2(rows.size() >= 2, qPrintable(QStringLiteral("copied after Select All: \"%1\"; %2")
                                                  .arg(rows.join(QLatin1Char('|')).left(200), desktop.describe())));
        // The copy of a whole window ends at its last filled row and spans all ten columns.
        QCOMPARE(rows.size(), 2);
        for (int row = 0; row < 2; ++row) {
            const QStringList cells = rows.at(row).split(QLatin1Char('\t'));
            QCOMPARE(cells.size(), 10);
            QCOMPARE(cells.first().toDouble(), 7.0 + row);
        }
        // No message box came up (the splash may have gone meanwhile).
        for (const DesktopWindow &shown : desktop.windows())
            QVERIFY2(windowsBefore.contains(shown.id), qPrintable(QStringLiteral("a new window: ") + desktop.describe()));
    }

    // An opened workbook's window makes its grid only when it is first
    // shown: on the screen it holds every row of the sheet, and Select All
    // copies them all.
    void openedWorkbookShowsEveryRow()
    {
        Program program;
        QVERIFY(program.start({QStringLiteral(MP_REAL_FIXTURES_DIR "/calc8-strings.xls")}));
        const DesktopWindow sheet = desktop.waitForWindow(QRegularExpression(QStringLiteral("Strings\\*?")), StartTimeout);
        QVERIFY2(sheet.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
        QVERIFY(desktop.activate(sheet));
        QVERIFY(desktop.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        const QStringList rows = copiedRows(300);
        QVERIFY2(rows.size() >= 300,
                 qPrintable(QStringLiteral("%1 rows copied; %2").arg(rows.size()).arg(desktop.describe())));
        // The sheet's 300 rows below its title row, first and last as the
        // spreadsheet program's own export has them.
        QCOMPARE(rows.size(), 300);
        QVERIFY2(rows.first().startsWith(QLatin1String("Line 001: word7 ")), qPrintable(rows.first().left(80)));
        QVERIFY2(rows.last().startsWith(QLatin1String("Line 300: word80 ")), qPrintable(rows.last().left(80)));
        QCOMPARE(rows.first().split(QLatin1Char('\t')).last().toDouble(), -397.01);
        QCOMPARE(rows.last().split(QLatin1Char('\t')).last().toDouble(), 500.0);
    }

    // The window manager's close only hides the plot-script window: no
    // question, and the same window comes back from the menu.
    void plotScriptWindowHidesOnTheManagersClose()
    {
        Program program;
        DesktopWindow data, script;
        QVERIFY2(startWithPlotScript(program, data, script), qPrintable(failure));
        const QSet<unsigned long> before = windowIds();
        QVERIFY(desktop.closeByManager(script));
        QVERIFY2(waitUntil([&] { return desktop.find(script.id).id == 0; }, ReactionTimeout),
                 qPrintable(QStringLiteral("still shown: ") + desktop.describe()));
        // A question would be a new window; wait a moment for one to come
        // (the splash may go meanwhile).
        QThread::msleep(500);
        QVERIFY2((windowIds() - before).isEmpty(), qPrintable(QStringLiteral("a new window: ") + desktop.describe()));
        QVERIFY(program.isRunning());
        DesktopWindow again;
        QVERIFY2(showPlotScript(data, again), qPrintable(desktop.describe()));
        QCOMPARE(again.id, script.id);
    }

    // Control-A in the plot-script window is its own Add Group, not the
    // menus' Select All: a fresh script has no template plot yet, so it opens
    // the template list first.
    void controlAInThePlotScriptWindowAsksForTheTemplate()
    {
        Program program;
        DesktopWindow data, script;
        QVERIFY2(startWithPlotScript(program, data, script), qPrintable(failure));
        const QSet<unsigned long> windowsBefore = windowIds();
        const QVector<unsigned long> popupsBefore = desktop.popups();
        QVERIFY(desktop.activate(script));
        QVERIFY(desktop.keys({QStringLiteral("ctrl+a")}));
        const auto listShown = [&] {
            for (unsigned long popup : desktop.popups())
                if (!popupsBefore.contains(popup))
                    return true;
            return false;
        };
        QVERIFY2(waitUntil(listShown, ReactionTimeout),
                 qPrintable(QStringLiteral("no template list: ") + desktop.describe()));
        // Escape closes the list and leaves the script window where it was.
        QVERIFY(desktop.keys({QStringLiteral("Escape")}));
        QVERIFY2(waitUntil([&] { return !listShown(); }, ReactionTimeout), qPrintable(desktop.describe()));
        QVERIFY2((windowIds() - windowsBefore).isEmpty(), qPrintable(QStringLiteral("a new window: ") + desktop.describe()));
        QCOMPARE(desktop.find(script.id).frame, script.frame);
    }

    // A fresh layout window comes up whole on the screen, its frame at the
    // screen's corner plus the padding.
    void layoutWindowFirstShowLiesOnTheScreen()
    {
        Program program;
        DesktopWindow data;
        QVERIFY2(startWithFirstWindow(program, data), qPrintable(failure));
        QVERIFY(desktop.activate(data));
        QVERIFY(desktop.keys({QStringLiteral("ctrl+l")}));
        DesktopWindow layout = desktop.waitForWindow(startupFileName(MiscStrings::Misc18), ReactionTimeout);
        QVERIFY2(layout.id != 0, qPrintable(desktop.describe()));
        const QRect screen = desktop.screen();
        const auto placed = [&] {
            layout = desktop.find(layout.id);
            return layout.frame.topLeft() - screen.topLeft() == QPoint(20, 20);
        };
        QVERIFY2(waitUntil(placed, ReactionTimeout), qPrintable(desktop.describe()));
        QVERIFY2(screen.contains(layout.frame), qPrintable(desktop.describe()));
    }


    // Shown for the first time, the plot-script window lands to the right,
    // 300 pixels above its padding from the bottom of the screen, whole, in
    // front and at once where it stays.
    void plotScriptWindowFirstShowLiesOnTheScreen()
    {
        FrameRecorder recorder;
        QVERIFY(recorder.isOpen());
        Program program;
        DesktopWindow data, script;
        QVERIFY2(startWithPlotScript(program, data, script), qPrintable(failure));
        const QRect screen = desktop.screen();
        const auto placed = [&] {
            script = desktop.find(script.id);
            return script.frame.topLeft() == QPoint(screen.right() - script.frame.width() - 20,
                                                    screen.bottom() - script.frame.height() - 20 - 300);
        };
        QVERIFY2(waitUntil(placed, ReactionTimeout), qPrintable(desktop.describe()));
        QVERIFY2(screen.contains(script.frame), qPrintable(desktop.describe()));
        QVERIFY2(desktop.activeWindowIs(script.id), qPrintable(desktop.describe()));
        QThread::msleep(400);
        QVERIFY2(shownOnlyAt(recorder, desktop.find(script.id)), qPrintable(placesSeen(recorder, script)));
    }

    // The single windows moved by the user, the page layout and the plot
    // script shown: after Quit and a new start every one comes back with its
    // outer frame exactly where it was left, and none above the screen's top.
    void windowsComeBackWhereTheyWereLeft()
    {
        Program program;
        DesktopWindow data, script;
        QVERIFY2(startWithPlotScript(program, data, script), qPrintable(failure));
        QVERIFY(desktop.activate(data));
        QVERIFY(desktop.keys({QStringLiteral("ctrl+l")}));
        const QRegularExpression formula(QStringLiteral("Formula Entry")), calculator(QStringLiteral("Macro Calculator"));
        const QList<QRegularExpression> names{formula, calculator, startupFileName(MiscStrings::Misc17),
                                              startupFileName(MiscStrings::Misc18)};
        QMap<QString, QRect> shown;
        QVERIFY2(settledFrames(names, shown), qPrintable(desktop.describe()));
        // Away from the places the program chose, as a user drags them.
        QVERIFY(desktop.move(desktop.waitForWindow(formula, ReactionTimeout), QPoint(420, 610)));
        QVERIFY(desktop.move(desktop.waitForWindow(calculator, ReactionTimeout), QPoint(130, 450)));
        QMap<QString, QRect> left;
        QVERIFY2(waitUntil([&] { return settledFrames(names, left) && left != shown; }, ReactionTimeout),
                 qPrintable(desktop.describe()));
        QVERIFY(program.quit(desktop, data));

        for (int start = 1; start <= 2; ++start) {
            FrameRecorder recorder;
            QVERIFY(recorder.isOpen());
            QVERIFY2(startWithFirstWindow(program, data), qPrintable(failure));
            QMap<QString, QRect> back;
            const auto sameAsLeft = [&] { return settledFrames(names, back) && back == left; };
            const QString seen = QStringLiteral("start %1: ").arg(start);
            QVERIFY2(waitUntil(sameAsLeft, ReactionTimeout), qPrintable(seen + desktop.describe()));
            for (const QRect &frame : qAsConst(back))
                QVERIFY2(frame.top() >= desktop.screen().top(), qPrintable(seen + desktop.describe()));
            // Each came up at its place at once, before the first data window
            // had a frame to tell the others theirs.
            for (const QRegularExpression &name : names) {
                const DesktopWindow window = desktop.waitForWindow(name, ReactionTimeout);
                QVERIFY2(shownOnlyAt(recorder, window), qPrintable(seen + placesSeen(recorder, window)));
            }
            QVERIFY(program.quit(desktop, data));
        }
    }

    // Plot windows opened one after another step down and to the right,
    // each whole on the screen, the first at the screen's corner plus the
    // padding.
    void plotWindowsCascadeOnTheScreen()
    {
        QTemporaryDir files;
        QStringList paths;
        QVERIFY(writePlotFiles(files, {"first", "second", "third"}, paths));
        FrameRecorder recorder;
        QVERIFY(recorder.isOpen());
        Program program;
        QVERIFY(program.start(paths));
        const QRect screen = desktop.screen();
        QVector<DesktopWindow> plots;
        for (const char *name : {"first", "second", "third"}) {
            plots << desktop.waitForWindow(QRegularExpression(QLatin1String(name) + QLatin1String("\\*?")), StartTimeout);
            QVERIFY2(plots.last().id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
        }
        const auto cascaded = [&] {
            for (DesktopWindow &plot : plots)
                plot = desktop.find(plot.id);
            if (plots.first().frame.topLeft() - screen.topLeft() != QPoint(20, 20))
                return false;
            for (int i = 1; i < plots.size(); ++i) {
                if (plots.at(i).frame.topLeft() - plots.at(i - 1).frame.topLeft() != QPoint(20, 24))
                    return false;
            }
            return true;
        };
        QVERIFY2(waitUntil(cascaded, ReactionTimeout), qPrintable(desktop.describe()));
        for (const DesktopWindow &plot : qAsConst(plots))
            QVERIFY2(screen.contains(plot.frame), qPrintable(desktop.describe()));
        // Each was shown where it stands now and never anywhere else.
        for (const DesktopWindow &plot : qAsConst(plots))
            QVERIFY2(shownOnlyAt(recorder, plot), qPrintable(placesSeen(recorder, plot)));
    }

    // The first window the program shows has no framed window beside it to
    // tell what frame the manager gives: the first plot window of a start
    // with the floating windows closed is still shown once, at the screen's
    // corner plus the padding, whole and with its title bar on the screen.
    void firstPlotWindowIsShownOnceWhereItBelongs()
    {
        QTemporaryDir files;
        QStringList paths;
        QVERIFY(writePlotFiles(files, {"alone"}, paths));
        {
            // A first run leaves the Formula Entry and the calculator closed.
            Program program;
            DesktopWindow data;
            QVERIFY2(startWithFirstWindow(program, data), qPrintable(failure));
            for (const char *name : {"Formula Entry", "Macro Calculator"}) {
                const DesktopWindow floating = desktop.waitForWindow(QRegularExpression(QLatin1String(name)), ReactionTimeout);
                QVERIFY2(floating.id != 0 && desktop.closeByManager(floating), qPrintable(desktop.describe()));
                QVERIFY2(waitUntil([&] { return desktop.find(floating.id).id == 0; }, ReactionTimeout),
                         qPrintable(desktop.describe()));
            }
            QVERIFY2(program.quit(desktop, data), qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
            FrameRecorder recorder;
            QVERIFY(recorder.isOpen());
            QVERIFY(program.start(paths));
            DesktopWindow plot = desktop.waitForWindow(QRegularExpression(QStringLiteral("alone\\*?")), StartTimeout);
            QVERIFY2(plot.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
            const QRect screen = desktop.screen();
            const auto placed = [&] {
                plot = desktop.find(plot.id);
                return plot.frame.topLeft() - screen.topLeft() == QPoint(20, 20);
            };
            QVERIFY2(waitUntil(placed, ReactionTimeout), qPrintable(desktop.describe()));
            // A while for a late correction to show itself.
            QThread::msleep(600);
            QVERIFY2(shownOnlyAt(recorder, desktop.find(plot.id)), qPrintable(placesSeen(recorder, plot)));
            QVERIFY2(screen.contains(plot.frame) && plot.client.top() > plot.frame.top(), qPrintable(desktop.describe()));
        }
    }

    // In the plot-script window's prefix field Control-A selects the
    // field's text (Control-C then copies all of it) instead of running the
    // window's Add Group or the menus' Select All.
    void controlAInATextFieldSelectsItsText()
    {
        Program program;
        DesktopWindow data, script;
        QVERIFY2(startWithPlotScript(program, data, script), qPrintable(failure));
        QVERIFY(waitUntil([&] {
            script = desktop.find(script.id);
            return script.client.height() > 300;
        }, ReactionTimeout));
        const QVector<unsigned long> popupsBefore = desktop.popups();
        QVERIFY(desktop.activate(script));
        // The field stands at the window's lower left, above the Add button.
        QVERIFY(desktop.clickAt(script.client.topLeft() + PrefixFieldInScript));
        QVERIFY(desktop.keys({QStringLiteral("End"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        const QString prefix = MPApplication::instance()->getMiscString(MiscStrings::Misc857);
        QString copied;
        QVERIFY2(waitUntil([&] { return (copied = desktop.clipboardText(2000)) == prefix; }, ReactionTimeout),
                 qPrintable(QStringLiteral("copied \"%1\"; %2").arg(copied, desktop.describe())));
        // No template list came up.
        for (unsigned long popup : desktop.popups())
            QVERIFY2(popupsBefore.contains(popup), qPrintable(desktop.describe()));
    }

    // Without a menu bar of the desktop's own, the menus go with the last
    // window: closing it quits as File > Quit does, and asks about a changed
    // data window the user had hidden. Cancelling brings that window back.
    void closingTheLastWindowQuitsAskingAboutHiddenChanges()
    {
        Program program;
        DesktopWindow data;
        QVERIFY2(startWithChangedData(program, data), qPrintable(failure));
        QVERIFY(desktop.activate(data));
        QVERIFY(desktop.keys(HideFrontWindowKeys));
        QVERIFY2(waitUntil([&] { return desktop.find(data.id).id == 0; }, ReactionTimeout),
                 qPrintable(QStringLiteral("the data window was not hidden: ") + desktop.describe()));
        for (const char *name : {"Formula Entry", "Macro Calculator"}) {
            const DesktopWindow window = desktop.waitForWindow(QRegularExpression(QLatin1String(name)), ReactionTimeout);
            QVERIFY2(window.id != 0, qPrintable(desktop.describe()));
            QVERIFY(desktop.closeByManager(window));
        }
        DesktopWindow question = desktop.waitForWindow(ExitDialogName, ReactionTimeout);
        QVERIFY2(question.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
        QVERIFY(desktop.activate(question));
        QVERIFY(desktop.keys({QStringLiteral("Escape")}));
        // Cancelled: the program runs on, with the changed window in reach.
        data = desktop.waitForWindow(QRegularExpression(QStringLiteral("Data 1\\*")), ReactionTimeout);
        QVERIFY2(data.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
        QVERIFY(program.isRunning());

        // Hidden again, it was the last window: the question comes back, and
        // None ends the program.
        QVERIFY(desktop.activate(data));
        QVERIFY(desktop.keys(HideFrontWindowKeys));
        question = desktop.waitForWindow(ExitDialogName, ReactionTimeout);
        QVERIFY2(question.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
        QVERIFY(desktop.activate(question));
        QVERIFY(desktop.keys({QStringLiteral("Delete")}));
        QVERIFY2(program.endedNormally(StartTimeout), qPrintable(desktop.describe() + program.output()));
    }

    // SIGTERM, as a log-out sends, runs the same quit: the changed data
    // window is asked about; after a Cancel the program keeps running.
    void terminationAsksAboutChangedDocuments()
    {
        Program program;
        DesktopWindow data;
        QVERIFY2(startWithChangedData(program, data), qPrintable(failure));
        for (const char *answer : {"Escape", "Delete"}) {
            program.terminate();
            const DesktopWindow question = desktop.waitForWindow(ExitDialogName, ReactionTimeout);
            QVERIFY2(question.id != 0, qPrintable(desktop.describe() + QLatin1Char('\n') + program.output()));
            QVERIFY(desktop.activate(question));
            QVERIFY(desktop.keys({QLatin1String(answer)}));
            if (QLatin1String(answer) == QLatin1String("Escape")) {
                QVERIFY2(waitUntil([&] { return desktop.find(question.id).id == 0; }, ReactionTimeout),
                         qPrintable(desktop.describe()));
                QVERIFY(!program.endedNormally(1000));
                QVERIFY(program.isRunning());
                QCOMPARE(desktop.find(data.id).name, QStringLiteral("Data 1*"));
            }
        }
        QVERIFY2(program.endedNormally(StartTimeout), qPrintable(desktop.describe() + program.output()));
    }

private:
    // Starts the program and types a number into its first data window, which
    // then shows itself changed.
    bool startWithChangedData(Program &program, DesktopWindow &data)
    {
        if (!startWithFirstWindow(program, data))
            return false;
        // The floating windows come up before the data window; typing waits for all three.
        for (const char *name : {"Formula Entry", "Macro Calculator"}) {
            if (desktop.waitForWindow(QRegularExpression(QLatin1String(name)), ReactionTimeout).id == 0) {
                failure = QLatin1String(name) + QLatin1String(" did not come up: ") + desktop.describe();
                return false;
            }
        }
        if (!desktop.activate(data) || !desktop.keys({QStringLiteral("5"), QStringLiteral("Return")})) {
            failure = QStringLiteral("no keys reached the data window");
            return false;
        }
        const bool changed = waitUntil([&] { return desktop.find(data.id).name == QLatin1String("Data 1*"); },
                                       ReactionTimeout);
        data = desktop.find(data.id);
        failure = QStringLiteral("the data window did not change: ") + desktop.describe();
        return changed;
    }

    // Line plots of ten rows saved under the names given, in the folder.
    static bool writePlotFiles(const QTemporaryDir &folder, std::initializer_list<const char *> names, QStringList &paths)
    {
        installPlotRebuild();
        installPlotFiles();
        Sheet sheet(DataMouse::tenRows());
        for (const char *name : names) {
            DataMouse::Window plot(1);
            addGroup(plot.plot->getPlotSelection(), sheet, {0, 1});
            if (plot.build())
                return false;
            paths << folder.filePath(QLatin1String(name) + QLatin1String(".qpc"));
            if (saveAsBinaryPlot(plot.window, paths.last(), PlotFile::CurrentVersion, true, false) != 0)
                return false;
        }
        return true;
    }

    // Whether the window's frame was shown at its present place only (its
    // size may change as it settles).
    static bool shownOnlyAt(FrameRecorder &recorder, const DesktopWindow &window)
    {
        const QVector<QRect> shown = recorder.shownFrames(window.id);
        if (shown.isEmpty() || window.id == 0)
            return false;
        for (const QRect &frame : shown)
            if (frame.topLeft() != window.frame.topLeft())
                return false;
        return true;
    }

    static QString placesSeen(FrameRecorder &recorder, const DesktopWindow &window)
    {
        QStringList places;
        for (const QRect &r : recorder.shownFrames(window.id))
            places << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        return QStringLiteral("\"%1\" shown at %2").arg(window.name, places.join(QLatin1String(" then ")));
    }

    // The frames of the windows named, once two looks a moment apart agree.
    bool settledFrames(const QList<QRegularExpression> &names, QMap<QString, QRect> &frames) const
    {
        QMap<QString, QRect> before;
        for (int look = 0; look < 2; ++look) {
            before = frames;
            frames.clear();
            for (const QRegularExpression &name : names) {
                const DesktopWindow window = desktop.waitForWindow(name, ReactionTimeout);
                if (window.id == 0 || window.frame == window.client)
                    return false;
                frames.insert(name.pattern(), window.frame);
            }
            if (look == 0)
                QThread::msleep(400);
        }
        return frames == before;
    }

    // The clipboard's text rows once it holds at least count of them, or
    // what it holds when the wait ends.
    QStringList copiedRows(int count) const
    {
        QStringList rows;
        waitUntil(
            [&] {
                rows = desktop.clipboardText(2000).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                         Qt::SkipEmptyParts);
                return rows.size() >= count;
            },
            ReactionTimeout);
        return rows;
    }

    QSet<unsigned long> windowIds() const
    {
        QSet<unsigned long> ids;
        for (const DesktopWindow &window : desktop.windows())
            ids.insert(window.id);
        return ids;
    }

    // Shows the plot-script window from the data window's menu.
    bool showPlotScript(const DesktopWindow &data, DesktopWindow &script)
    {
        if (!desktop.activate(data) || !desktop.keys(PlotScriptKeys))
            return false;
        script = desktop.waitForWindow(startupFileName(MiscStrings::Misc17), ReactionTimeout);
        return script.id != 0;
    }

    // Starts the program and shows the plot-script window from its first data window.
    bool startWithPlotScript(Program &program, DesktopWindow &data, DesktopWindow &script)
    {
        if (!startWithFirstWindow(program, data))
            return false;
        if (showPlotScript(data, script))
            return true;
        failure = QStringLiteral("no plot-script window: ") + desktop.describe();
        return false;
    }

    // Starts the program and waits for its first data window; false with the reason in failure.
    bool startWithFirstWindow(Program &program, DesktopWindow &window)
    {
        if (!program.start()) {
            failure = QStringLiteral("the program did not start");
            return false;
        }
        window = desktop.waitForWindow(QRegularExpression(QStringLiteral("Data 1")), StartTimeout);
        failure = desktop.describe() + QLatin1Char('\n') + program.output();
        return window.id != 0;
    }

    XDesktop desktop;
    QString failure;
};

MP_TEST_MAIN(tst_Desktop)
#include "tst_desktop.moc"
