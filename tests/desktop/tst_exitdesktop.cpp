// The quit's question on a real X server with a window manager, the program
// started in full as a user starts it: with a changed data window, File >
// Quit and closing the last window that carries the menus both leave the
// question on the screen past its minute, the changed document untouched;
// answered then, the document is saved and reads back with what was typed.
// The windows live in this process, so the minute can be made short. Run by
// run_desktop.sh, which provides the server.

#include "XDesktop.h"

#include "commands/ExitDialog.h"
#include "commands/MPSplash.h"
#include "commands/handlers/DocumentRoads.h"
#include "commands/quit/ExitDialogReading.h"
#include "data/window/DataWindow.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace MenuActionIds;

namespace
{

constexpr int ReactionTimeout = 15000;
// The question's minute as the test makes it, and how long the question is
// watched after it ran out.
constexpr int ShortMinuteMs = 50;
constexpr int WatchedAfterMs = 800;
// What the user types into the first cell.
constexpr double TypedValue = 5;

double firstCell(const DataWindow *window)
{
    return window->columnRef(0).getDataValue(0);
}

// Watches for the quit's question while it runs modally, as the user would
// see it: makes its minute short, lets the minute pass, notes what is shown
// then, and answers OK with the boxes as they stand.
class QuestionWatcher : public QObject
{
public:
    explicit QuestionWatcher(const XDesktop &desktop, std::function<bool()> documentsKept)
        : desktop(desktop), documentsKept(std::move(documentsKept))
    {
        connect(&poll, &QTimer::timeout, this, &QuestionWatcher::look);
        poll.start(20);
    }

    int minute = 0;
    bool ranOut = false;
    bool stillShown = false;
    bool onTheServer = false;
    bool kept = false;
    ExitSettings boxes;

    // For the message of a failed check.
    QString seen() const
    {
        if (!clock.isValid())
            return QStringLiteral("no question came");
        if (poll.isActive())
            return QStringLiteral("the question went before it was answered");
        return QStringLiteral("the question was answered; the quit did not end");
    }

private:
    void look()
    {
        auto *dialog = qobject_cast<ExitDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTimer *timer = dialog->timeoutTimer();
        if (!clock.isValid()) {
            minute = timer->isActive() ? timer->interval() : 0;
            timer->start(ShortMinuteMs);
            clock.start();
            return;
        }
        if (clock.elapsed() < ShortMinuteMs + WatchedAfterMs)
            return;
        poll.stop();
        ranOut = !timer->isActive();
        stillShown = dialog->isVisible();
        const DesktopWindow shown = desktop.waitForWindow(ExitDialogName, ReactionTimeout);
        onTheServer = shown.id != 0 && shown.id == dialog->winId();
        kept = documentsKept();
        boxes = shownSettings(*dialog);
        dialogButton(*dialog, QDialogButtonBox::Ok)->click();
    }

    const XDesktop &desktop;
    std::function<bool()> documentsKept;
    QTimer poll;
    QElapsedTimer clock;
};

} // namespace

class tst_ExitDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
        QVERIFY2(desktop.waitForWindowManager(ReactionTimeout), "no window manager came up");
        // The start-up's first data window, once the splash has gone.
        QVERIFY(QTest::qWaitFor([] { return app()->findFrontWindowOfType(DataWindowType, true, true); },
                                ReactionTimeout));
        QVERIFY(QTest::qWaitFor([] { return !app()->getSplash() || !app()->getSplash()->isVisible(); },
                                ReactionTimeout));
        MPApplication::setQuitExitHook([this](int code) { exits << code; });
    }

    void cleanupTestCase() { MPApplication::setQuitExitHook(nullptr); }

    // Left unanswered past its minute, the question stays on the screen and
    // the changed window stays as it was; the later answer saves it.
    void theQuestionOutlastsItsMinute_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("the last window closed by its manager") << true;
        QTest::newRow("File > Quit") << false;
    }

    void theQuestionOutlastsItsMinute()
    {
        QFETCH(bool, byClosing);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("kept.qda"));
        Boxes boxes;
        QPointer<DataWindow> data = changedDataWindow();
        QVERIFY2(data, qPrintable(desktop.describe()));
        QCOMPARE(firstCell(data), TypedValue);
        const QString name = data->getWindowName();

        QuestionWatcher watcher(desktop, [&] {
            return data && data->isWindowChanged() && firstCell(data) == TypedValue &&
                   data->getWindowName() == name && !QFileInfo::exists(path);
        });
        SaveDialog save(path);
        exits.clear();
        if (byClosing) {
            // The changed window hidden, then the two floating windows that
            // still carry the menus closed with their title bars' buttons.
            QVERIFY(raisedAndSettled(data, ReactionTimeout));
            QVERIFY(desktop.keys(HideFrontWindowKeys));
            QVERIFY(QTest::qWaitFor([&] { return !data->isVisible(); }, ReactionTimeout));
            for (QWidget *floating : floatingWindows()) {
                DesktopWindow native;
                native.id = floating->winId();
                const QPointer<QWidget> closing(floating);
                QVERIFY(desktop.closeByManager(native));
                // The last one's close runs the quit, which may take the window.
                QVERIFY(QTest::qWaitFor([&] { return !exits.isEmpty() || !closing || !closing->isVisible(); },
                                        ReactionTimeout));
            }
        } else {
            QVERIFY(raisedAndSettled(data, ReactionTimeout));
            QVERIFY(desktop.keys({QStringLiteral("ctrl+q")}));
        }
        QVERIFY2(QTest::qWaitFor([&] { return !exits.isEmpty(); }, ReactionTimeout),
                 qPrintable(watcher.seen() + QLatin1Char('\n') + desktop.describe()));
        QCOMPARE(exits, QList<int>{0});
        QCOMPARE(watcher.minute, int(ExitDialog::TimeoutMs));
        QVERIFY(watcher.ranOut);
        QVERIFY(watcher.stillShown);
        QVERIFY2(watcher.onTheServer, qPrintable(desktop.describe()));
        QVERIFY(watcher.kept);
        QCOMPARE(watcher.boxes, settingsOf(QStringLiteral("D")));
        QCOMPARE(save.asked, 1);
        QCOMPARE(boxes.texts, QStringList());

        // What was typed is in the file: opened again through File > Open.
        setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
        const bool opened = chooseCommand(FileMenuId, FileOpen);
        setOpenFileDialogHook(nullptr);
        QVERIFY(opened);
        auto *reopened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(reopened);
        QCOMPARE(reopened->getWindowName(), QStringLiteral("kept"));
        QCOMPARE(firstCell(reopened), TypedValue);
        QVERIFY(!reopened->isWindowChanged());
        QVERIFY(reopened->closeWindow(MP::DiscardChanges));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    // Formula Entry and the calculator, shown as after the start.
    static QList<QWidget *> floatingWindows()
    {
        return {app()->getFormulaEntryWindow(), app()->getMacroCalculatorWindow()};
    }

    // The front data window, or a new one after a quit closed them all, with
    // the value typed into its first cell through the server's keyboard;
    // the floating windows shown as they were at the start.
    DataWindow *changedDataWindow()
    {
        app()->do_showHideFormulaEntry(true);
        app()->do_showHideMacroCalc(true);
        auto *data = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        if (!data)
            data = app()->createNewDataWindow(3, 10, true, true);
        for (QWidget *floating : floatingWindows())
            if (!floating || !raisedAndSettled(floating, ReactionTimeout))
                return nullptr;
        if (!data || !raisedAndSettled(data, ReactionTimeout) ||
            !desktop.keys({QString::number(TypedValue), QStringLiteral("Return")}))
            return nullptr;
        return QTest::qWaitFor([data] { return data->isWindowChanged(); }, ReactionTimeout) ? data : nullptr;
    }

    XDesktop desktop;
    QList<int> exits;
};

// The program's full start, on the X server, with a home of its own so
// that it is a first run and writes nothing outside the test's folder.
int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    const std::pair<const char *, QString> places[] = {
        {"HOME", home.path()},
        {"XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config"))},
        {"XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share"))},
        {"XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache"))},
        {"XDG_RUNTIME_DIR", runtime},
    };
    for (const auto &place : places)
        qputenv(place.first, QFile::encodeName(place.second));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    MPApplication app(argc, argv, MPApplication::StartupMode::Full);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_ExitDesktop tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_exitdesktop.moc"
