// Two real runs of the program offscreen, sharing one home folder: the first
// changes preferences through the dialog, defines a shortcut and saves a
// style, then quits; the second finds them all at its start.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "docfiles/DocumentServices.h"
#include "prefs/PreferencesDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
namespace Ids = MenuActionIds;

constexpr int ChangedRowHeight = 37;
constexpr int ChangedDateOrder = 2;
const QColor ChangedColor(12, 34, 56);
// Ctrl+Alt+M.
constexpr int MergeKey = 100;

// The save hook and the check after the export both take the path from here, so the file written
// and the file looked for are the same.
QString styleFilePath()
{
    return QDir(GetConstFileSettings().preferenceFolder).filePath(QStringLiteral("MP Style.qst"));
}

// findChild gives null unless a child has both this type and this object name, and the callers use
// the result at once, so the names must match the dialog's.
template <class T> T *child(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

// The user's part of the first run: edits on two tabs and a new key for Merge.
void editPreferences(QDialog &dialog)
{
    // The cast holds because the hook is set only around the Preferences action.
    auto &prefs = static_cast<Preferences &>(dialog);
    child<QComboBox>(dialog, "defaultDateCombo")->setCurrentIndex(ChangedDateOrder);
    child<QTabWidget>(dialog, "PrefTabList")->setCurrentIndex(Preferences::ColumnTab);
    child<QSpinBox>(dialog, "RowHeightCombo")->setValue(ChangedRowHeight);
    child<QTabWidget>(dialog, "PrefTabList")->setCurrentIndex(Preferences::ShortcutsTab);
    auto *tree = child<QTreeWidget>(dialog, "menuList");
    // Merge is found by the command id in column 1 of its item, so a changed menu text does not
    // matter.
    for (QTreeWidgetItem *item : prefs.commandItems()) {
        if (item->data(1, Preferences::CommandRole).toInt() != Ids::FileMerge)
            continue;
        tree->setCurrentItem(item);
        emit tree->itemDoubleClicked(item, 0);
    }
    auto *edit = child<QKeySequenceEdit>(dialog, "keyEdit");
    QTest::keyClick(edit, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    // QKeySequenceEdit reports its sequence finished some time after the last key, so OK has to
    // wait for the signal, here for up to three seconds.
    QSignalSpy finished(edit, &QKeySequenceEdit::editingFinished);
    if (finished.isEmpty())
        finished.wait(3000);
    child<QDialogButtonBox>(dialog, "okButtonBox")->button(QDialogButtonBox::Ok)->click();
}

// The result becomes the process's exit code. Each check has its own number, 11 to 13 here and 21
// to 25 in the second run, so the failed comparison in the parent names the step.
int firstRun(MPApplication &app)
{
    DataDialogRunner::setHook(editPreferences);
    app.getMenuItemAction(Ids::Preferences)->trigger();
    // The export and quit actions follow, and a dialog run by them must not receive the same
    // edits.
    DataDialogRunner::setHook(nullptr);
    if (GetConstDataWindowDefaults().rowHeight != ChangedRowHeight)
        return 11;
    QVector<QColor> colors = app.getDefaultColors();
    colors[5] = ChangedColor;
    app.setDefaultColors(colors);
    setSaveFileDialogHook([](const QString &, const QString &, QString &) { return styleFilePath(); });
    app.getMenuItemAction(Ids::ExportStyle)->trigger();
    if (!QFileInfo::exists(styleFilePath()))
        return 12;
    // The -1 stays if the exit hook is never called, so a quit that stops half-way gives 13 and
    // not success.
    int code = -1;
    MPApplication::setQuitExitHook([&code](int exitCode) { code = exitCode; });
    app.getMenuItemAction(Ids::Quit)->trigger();
    return code == 0 ? 0 : 13;
}

// Sets nothing itself, so a match has to come from what start-up loaded.
int secondRun(MPApplication &app)
{
    if (GetConstDataWindowDefaults().rowHeight != ChangedRowHeight)
        return 21;
    if (GetConstDataWindowDefaults().dateOrder != ChangedDateOrder)
        return 22;
    if (app.getMenuActionIdKeyAssignment(Ids::FileMerge) != MergeKey)
        return 23;
    // The stored key number can be right while the menu action lacks the shortcut, so both are
    // checked.
    if (app.getMenuItemAction(Ids::FileMerge)->shortcut() != QKeySequence(QStringLiteral("Ctrl+Alt+M")))
        return 24;
    if (app.getDefaultColors().value(5) != ChangedColor)
        return 25;
    return 0;
}

// One run of the program: its full start-up, the run's part, and its answer.
int runProgram(int argc, char **argv, const QByteArray &which)
{
    // Set before the application object exists, so that boxes raised during its construction are
    // answered too and do not wait for a user.
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        qInfo("message: %s", qPrintable(box.text()));
        return int(QMessageBox::Ok);
    });
    MPApplication app(argc, argv, MPApplication::StartupMode::Full);
    // Keeps the event loop running for 1.5 seconds, so work that start-up has queued can be done
    // before the checks.
    QTest::qWait(1500);
    return which == "first" ? firstRun(app) : secondRun(app);
}
} // namespace

class tst_RealRuns : public QObject
{
    Q_OBJECT

private slots:
    void preferencesStyleAndKeysOutliveTheRun()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The order matters: the second process can find only what the first has left in the
        // shared home folder.
        for (const char *run : {"first", "second"}) {
            QProcess program;
            env.insert(QStringLiteral("MP_REAL_RUN"), QLatin1String(run));
            program.setProcessEnvironment(env);
            program.setProcessChannelMode(QProcess::ForwardedChannels);
            program.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(program.waitForFinished(120000));
            // Checked before the exit code, which means nothing after a crash.
            QVERIFY2(program.exitStatus() == QProcess::NormalExit, run);
            QCOMPARE(program.exitCode(), 0);
        }
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral(".config"))));
    }
};

int main(int argc, char *argv[])
{
    // This executable is both the test and the program it starts. The variable is set only for the
    // child processes, so they take this branch and do not start the tests again.
    const QByteArray which = qgetenv("MP_REAL_RUN");
    if (!which.isEmpty())
        return runProgram(argc, argv, which);
    QCoreApplication app(argc, argv);
    tst_RealRuns test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realruns.moc"
