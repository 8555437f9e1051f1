// Quitting through File > Quit: the Exit dialog and its choices with changed
// documents, the quit options per category, saves that fail or are cancelled,
// the plot script's template, and a quit asked for while a macro runs. The
// program's document writers are installed as its start-up installs them.
#include "commands/ExitDialog.h"
#include "core/AtomicSave.h"
#include "core/AbortCheck.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "formula/Calculator.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"
#include "commands/quit/ExitDialogReading.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Drives the program's own quit, mostly through the Quit menu action, with hooks in place of
// everything that would end the process or wait for a person: the final exit, message boxes, the
// Exit dialog and the save dialog. The hooks write to fields of tst_Quit, which the tests read
// after the quit returns. initTestCase installs the hooks, init resets the records and options
// before each test, and cleanup closes the windows without saving. Closed windows are deleted
// later, so tests hold them in QPointers and call flushDeletes before deciding whether they are
// gone.
MPApplication *app()
{
    return MPApplication::instance();
}

// Delivers the pending deferred deletions for all objects at once. Without it a closed window
// would still exist and its QPointer would not yet be null, as the test has not gone back to the
// event loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A data window whose save the test decides: each answer in turn, then success.
class SavingDataWindow : public DataWindow
{
public:
    SavingDataWindow() : DataWindow(2, 3, nullptr) {}
    QList<bool> answers;
    int saves = 0;
    bool doSave() override
    {
        ++saves;
        // Each answer is used up: with answers = {false} the first save is refused and the next
        // one, finding the list empty, succeeds. The empty test comes first because takeFirst must
        // not be called on an empty list.
        const bool saved = answers.isEmpty() || answers.takeFirst();
        if (saved)
            setWindowChanged(false);
        // As every window's save: true when nothing was saved.
        return !saved;
    }
};

// A device between a writer and its file that takes no byte.
class RefusingDevice : public QIODevice
{
public:
    // The device opens itself here, because QIODevice turns a write away before writeData when it
    // is not open. The wrapped file is not touched.
    explicit RefusingDevice(QIODevice *) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

// A window whose own close handling says no, as a user's Cancel would.
class RefusingWindow : public WindowBase
{
public:
    RefusingWindow() : WindowBase(nullptr, ClipboardType) {}

protected:
    // Ignoring the event makes close() return false and leaves the window shown, which is how the
    // quit learns of the refusal.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};
} // namespace

// One object serves all the tests, and so does the application: windows, file settings, hooks and
// the preference folder carry over from test to test unless init, cleanup or the test itself puts
// them back.
class tst_Quit : public QObject
{
    Q_OBJECT

    QTemporaryDir preferences;
    // Where the save dialog puts a data window; empty answers Cancel.
    QString savePath;
    // Exit codes passed to the exit hook. The process lives on after a quit, so one test can quit
    // twice, and the size of this list tells how many quits went through.
    QList<int> exits;
    QStringList messages;
    int dialogs = 0;
    // Taken before the answer acts on the dialog, so it holds what the quit offered and not what
    // the user made of it.
    ExitSettings lastShown;
    // What the "user" does with the Exit dialog; the dialog's result is the answer.
    std::function<void(ExitDialog &)> answer;
    // No quit reaches a guard of a missing service.
    std::unique_ptr<FaultCatcher> detector;

    // Returns once the quit has gone through, been abandoned or been put off. A failed check in
    // here leaves only this helper; the test that called it goes on.
    void quit()
    {
        QAction *action = app()->getMenuItemAction(MenuActionIds::Quit);
        QVERIFY(action && action->isEnabled());
        action->trigger();
    }

    DataWindow *newData()
    {
        return app()->createNewDataWindow(2, 3, true, false);
    }

    PlotWindow *newPlot()
    {
        return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, true, false);
    }

    // Builds the window directly, since the application's own factory makes plain data windows,
    // and then registers it so that the quit finds it. It is marked as changed last, which makes
    // it a window the quit has to save.
    SavingDataWindow *newSavingData()
    {
        auto *window = new SavingDataWindow;
        app()->addNewWindow(window, true);
        window->setWindowChanged(true);
        return window;
    }

    // The test's own template of the plot script.
    PlotWindow *attachTemplate()
    {
        if (!app()->getPlotScriptWindow())
            app()->createNewPlotScriptWin(false);
        // The script knows its template by window id. An ordinary plot becomes the template with
        // the next line, and from then on its changes count for the script.
        PlotWindow *plot = newPlot();
        app()->getPlotScriptWindow()->setAttachedPlotId(plot->getWindowId());
        return plot;
    }

    // Sets the same option for all six categories. As the rows of quitOptions show, 0 saves
    // without asking, 1 asks and 2 does not save.
    static void setAllExitOptions(short option)
    {
        FileSettings &files = app()->fileSettings();
        files.dataExitOption = files.plotExitOption = files.layoutExitOption = option;
        files.macroExitOption = files.plotScriptExitOption = files.styleExitOption = option;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(preferences.isValid());
        MPApplication::installStartupServices();
        detector = std::make_unique<FaultCatcher>();
        // Preferences are written during a quit, so they are sent to a temporary folder and not to
        // the user's own.
        app()->fileSettings().preferenceFolder = preferences.path();
        MPApplication::setQuitExitHook([this](int code) { exits.append(code); });
        // Ok is returned whatever buttons the box offers. The plot script's question about its
        // changes gets this reply too, and the script then goes on to its save.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages.append(box.text());
            return int(QMessageBox::Ok);
        });
        // Runs in place of the dialog's exec, so the dialog is neither shown nor modal unless the
        // answer makes it so. A test that sets no answer gets a cancelled quit. The value returned
        // is the dialog's own result, which stays Rejected while nothing has accepted it.
        ExitDialog::setExecHook([this](ExitDialog &dialog) {
            ++dialogs;
            lastShown = shownSettings(dialog);
            if (answer)
                answer(dialog);
            else
                dialog.reject();
            return dialog.result();
        });
    }

    void cleanupTestCase()
    {
        // The hooks are static and hold a pointer to this object, so they are removed before it
        // goes away.
        MPApplication::setQuitExitHook(nullptr);
        MPApplication::setMessageBoxHook(nullptr);
        ExitDialog::setExecHook(nullptr);
        detector.reset();
    }

    void init()
    {
        savePath = preferences.filePath(QStringLiteral("saved.qda"));
        // Tests check whether this file exists to learn whether a save took place, so one left by
        // an earlier test must go.
        QFile::remove(savePath);
        // The path is read when the dialog is asked for, not when the hook is set, so a test can
        // still change savePath before it quits.
        setSaveFileDialogHook([this](const QString &, const QString &, QString &) { return savePath; });
        exits.clear();
        messages.clear();
        dialogs = 0;
        lastShown = ExitSettings();
        answer = nullptr;
        // Every category starts at "ask", so a single changed document is enough to bring up the
        // Exit dialog.
        setAllExitOptions(1);
        app()->setMacroFileModified(false);
        app()->setStyleFileModified(false);
        // A style save that fails clears its location flag, and a macro test changes the other
        // one, so both are set again for each test.
        app()->fileSettings().macroFileHasLocation = true;
        app()->fileSettings().styleFileHasLocation = true;
    }

    void cleanup()
    {
        setSaveFileDialogHook(nullptr);
        // The script and the layout are put in order before the plots and data windows are closed,
        // and those are closed with their changes discarded, so no question or save comes up
        // between tests.
        if (PlotScriptWindow *script = app()->getPlotScriptWindow())
            script->resetToDefaults();
        if (LayoutWindow *layout = app()->getLayoutWindow())
            layout->setWindowChanged(false);
        app()->closeAllPlotWindows(MP::DiscardChanges);
        app()->closeAllDataWindows(MP::DiscardChanges);
        flushDeletes();
        // Checked after every test: a quit that ended in whatever way must not leave the
        // application believing that it is still quitting, or later quits would be ignored.
        QVERIFY(!app()->isQuitInProgress());
        QVERIFY2(detector->faults.isEmpty(), qPrintable(detector->faults.join(QLatin1Char('\n'))));
        detector->faults.clear();
    }

    void withoutChangesNothingIsAsked()
    {
        QPointer<DataWindow> first = newData();
        QPointer<DataWindow> second = newData();
        quit();
        QCOMPARE(dialogs, 0);
        // One exit with code 0; a second entry would mean that the quit ran to its end twice.
        QCOMPARE(exits, QList<int>({0}));
        QVERIFY(messages.isEmpty());
        flushDeletes();
        QVERIFY(!first);
        QVERIFY(!second);
        QVERIFY(app()->getDataWindowList().isEmpty());
    }

    void exitDialogChoices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("quits");
        // The data window is saved to the file chosen in its dialog.
        QTest::newRow("OK saves the data") << "ok" << true;
        QTest::newRow("OK, the save dialog cancelled") << "ok, cancel the save" << false;
        QTest::newRow("Data unchecked, then OK") << "uncheck data" << true;
        QTest::newRow("None") << "none" << true;
        QTest::newRow("Delete key") << "delete" << true;
        QTest::newRow("Backspace key") << "backspace" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        // A timeout gives no answer at all. The result stays Rejected, and the quit treats that
        // like Cancel.
        QTest::newRow("nobody answers for a minute") << "timeout" << false;
        QTest::newRow("run modally, None") << "modal none" << true;
    }

    void exitDialogChoices()
    {
        QFETCH(QString, choice);
        QFETCH(bool, quits);
        QPointer<DataWindow> changed = newData();
        changed->setWindowChanged(true);
        QPointer<DataWindow> unchanged = newData();
        if (choice == "ok, cancel the save")
            savePath.clear();
        // Called from the exec hook while quit() is still running, so the reference to choice is
        // valid. Apart from the modal case, the buttons and keys act on a dialog that was never
        // executed.
        answer = [&choice](ExitDialog &dialog) {
            if (choice.startsWith("ok"))
                dialogButton(dialog, QDialogButtonBox::Ok)->click();
            else if (choice == "uncheck data") {
                dialog.checkBox(0)->click();
                dialogButton(dialog, QDialogButtonBox::Ok)->click();
            } else if (choice == "none")
                dialog.findChild<QPushButton *>(QStringLiteral("saveNone"))->click();
            else if (choice == "delete")
                QTest::keyClick(&dialog, Qt::Key_Delete);
            else if (choice == "backspace")
                QTest::keyClick(&dialog, Qt::Key_Backspace);
            else if (choice == "cancel")
                dialogButton(dialog, QDialogButtonBox::Cancel)->click();
            else if (choice == "escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (choice == "timeout")
                dialog.handleExitTimeout();
            else if (choice == "modal none") {
                // Queued before exec starts, so that it runs inside the dialog's own event loop.
                // Nothing else would answer the dialog, and exec would not return.
                QTimer::singleShot(0, &dialog, [&dialog] {
                    QVERIFY(dialog.isVisible());
                    dialog.findChild<QPushButton *>(QStringLiteral("saveNone"))->click();
                });
                dialog.exec();
            }
        };
        quit();
        QCOMPARE(dialogs, 1);
        // Two data windows are open and one is changed: a category is on as soon as one of its
        // documents has changes.
        QCOMPARE(lastShown, settingsOf("D"));
        QCOMPARE(messages, QStringList());
        QCOMPARE(exits.size(), quits ? 1 : 0);
        // Only the plain OK writes the file. With the save dialog cancelled the path is empty, and
        // an empty path does not exist.
        QCOMPARE(QFile::exists(savePath), choice == "ok");
        QVERIFY(!app()->isQuitInProgress());
        flushDeletes();
        if (quits) {
            QVERIFY(!changed);
            QVERIFY(!unchanged);
            return;
        }
        // Abandoned: every window is open and keeps its changes.
        QVERIFY(changed && changed->isVisible() && changed->isWindowChanged());
        QVERIFY(unchanged && unchanged->isVisible());
        // And the user can quit again.
        answer = [](ExitDialog &dialog) { dialog.noneClicked(); };
        quit();
        QCOMPARE(dialogs, 2);
        // The count covers both quits: the first added nothing, so the one entry belongs to the
        // second.
        QCOMPARE(exits.size(), 1);
    }

    void theDialogShowsTheChangedCategories_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a data window") << "D" << "D";
        QTest::newRow("a plot window") << "P" << "P";
        QTest::newRow("the layout") << "L" << "L";
        QTest::newRow("macros and style") << "MT" << "MT";
        // The template belongs to the script, not to the plots.
        QTest::newRow("the script's template") << "S" << "S";
        QTest::newRow("everything") << "DPLMST" << "DPLMST";
    }

    void theDialogShowsTheChangedCategories()
    {
        QFETCH(QString, changes);
        QFETCH(QString, shown);
        newData()->setWindowChanged(changes.contains('D'));
        newPlot()->setWindowChanged(changes.contains('P'));
        if (changes.contains('L')) {
            app()->createNewLayoutWin(false);
            app()->getLayoutWindow()->setWindowChanged(true);
        }
        app()->setMacroFileModified(changes.contains('M'));
        app()->setStyleFileModified(changes.contains('T'));
        // The template is itself a plot window. In the row "S" it is the only one changed, so
        // Plots must stay unchecked although a plot has changes.
        attachTemplate()->setWindowChanged(changes.contains('S'));
        quit();
        QCOMPARE(dialogs, 1);
        QCOMPARE(lastShown, settingsOf(shown));
        // No answer is set here, so the hook rejects the dialog and the quit ends after the
        // categories were shown.
        QVERIFY(exits.isEmpty());
    }

    void quitOptions_data()
    {
        QTest::addColumn<QList<int>>("options"); // data, plots, layout, macros, script, style
        QTest::addColumn<bool>("dataChanged");
        QTest::addColumn<bool>("styleChanged");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("quits");
        QTest::newRow("all do not save") << QList<int>{2, 2, 2, 2, 2, 2} << true << true << false << true;
        QTest::newRow("data saved without asking") << QList<int>{0, 1, 1, 1, 1, 1} << true << false << false << true;
        // The dialog needs a category that both asks and has changes. Plots ask but are unchanged,
        // and the changed data is set to be discarded, so nothing is left to ask about.
        QTest::newRow("plots ask but none changed") << QList<int>{2, 1, 1, 1, 1, 1} << true << false << false << true;
        QTest::newRow("data asks") << QList<int>{1, 1, 1, 1, 1, 1} << true << false << true << false;
        QTest::newRow("style asks") << QList<int>{2, 2, 2, 2, 2, 1} << true << true << true << false;
    }

    void quitOptions()
    {
        QFETCH(QList<int>, options);
        QFETCH(bool, dataChanged);
        QFETCH(bool, styleChanged);
        QFETCH(bool, asks);
        QFETCH(bool, quits);
        FileSettings &files = app()->fileSettings();
        // Pointers in the order of the options column, so that entry i of a row lands in the
        // category the column's comment gives for it.
        short *const fields[] = {&files.dataExitOption,  &files.plotExitOption,       &files.layoutExitOption,
                                 &files.macroExitOption, &files.plotScriptExitOption, &files.styleExitOption};
        for (int i = 0; i < 6; ++i)
            *fields[i] = short(options.at(i));
        QPointer<DataWindow> window = newData();
        window->setWindowChanged(dataChanged);
        newPlot();
        app()->setStyleFileModified(styleChanged);
        const QString prefsFile = QDir(preferences.path()).filePath(QStringLiteral("MP Prefs.qprf"));
        // The preference folder is shared by all tests, and earlier quits may have written this
        // file already.
        QFile::remove(prefsFile);
        quit();
        // The preferences are written on the way out, and only then.
        QCOMPARE(QFileInfo::exists(prefsFile), quits);
        // The rows that ask are left unanswered, which the hook turns into a cancel; this is why
        // asking and quitting exclude each other in the table.
        QCOMPARE(dialogs, asks ? 1 : 0);
        QCOMPARE(exits.size(), quits ? 1 : 0);
        QCOMPARE(messages, QStringList());
        flushDeletes();
        QCOMPARE(window.isNull(), quits);
    }

    void aCancelledSaveKeepsEveryWindowOpen()
    {
        SavingDataWindow *first = newSavingData();
        SavingDataWindow *second = newSavingData();
        SavingDataWindow *third = newSavingData();
        // Guarded pointers beside the plain ones: they show whether a window still exists before
        // the plain pointers are used.
        QList<QPointer<SavingDataWindow>> windows{first, second, third};
        // The second save asked for is cancelled.
        second->answers = {false};
        // The answer accepts all checked categories, so it is the windows' own saves that decide
        // how the quit ends.
        answer = [](ExitDialog &dialog) { dialogButton(dialog, QDialogButtonBox::Ok)->click(); };
        quit();
        QVERIFY(exits.isEmpty());
        flushDeletes();
        for (const QPointer<SavingDataWindow> &window : windows)
            QVERIFY(window && window->isVisible());
        // Newest first: the third saved, the second refused, the first was never reached.
        QCOMPARE(third->saves, 1);
        QCOMPARE(second->saves, 1);
        QCOMPARE(first->saves, 0);
        // The save that went through is kept although the quit was abandoned: the third window is
        // now unchanged, and only the other two still need saving.
        QVERIFY(!third->isWindowChanged());
        QVERIFY(second->isWindowChanged() && first->isWindowChanged());

        // When every save goes through, the quit closes them all.
        quit();
        QCOMPARE(exits.size(), 1);
        // The counters are read before flushDeletes. The windows are closed by now but not yet
        // deleted; after the flush these plain pointers would be invalid.
        QCOMPARE(second->saves, 2);
        QCOMPARE(first->saves, 1);
        flushDeletes();
        for (const QPointer<SavingDataWindow> &window : windows)
            QVERIFY(!window);
    }

    // The template's changes go with the script, which is saved before any
    // window closes: a cancelled save stops the quit with everything open,
    // a save writes the script file and the quit closes everything.
    void theTemplatesChangesAreAskedBeforeAnythingCloses_data()
    {
        QTest::addColumn<QString>("file"); // the script's save dialog answer; empty cancels
        QTest::newRow("the script's save cancelled") << "";
        QTest::newRow("the script saved") << "quit.qsc";
    }

    void theTemplatesChangesAreAskedBeforeAnythingCloses()
    {
        QFETCH(QString, file);
        // An empty path makes the save dialog hook answer as if the user had cancelled.
        savePath = file.isEmpty() ? QString() : preferences.filePath(file);
        QPointer<PlotWindow> templatePlot = attachTemplate();
        templatePlot->setWindowChanged(true);
        QPointer<DataWindow> data = newData();
        data->setWindowChanged(true);
        // The data unchecked: only the script is to be saved.
        answer = [](ExitDialog &dialog) {
            dialog.toggleData();
            dialogButton(dialog, QDialogButtonBox::Ok)->click();
        };
        quit();
        // The record was taken before toggleData ran, so Data still shows here although it was
        // unchecked before OK.
        QCOMPARE(lastShown, settingsOf("DS"));
        QCOMPARE(messages, QStringList());
        if (!file.isEmpty()) {
            QFile written(savePath);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QVERIFY(written.size() > 0);
            QCOMPARE(app()->getPlotScriptWindow()->getFilePath(), savePath);
            QCOMPARE(exits.size(), 1);
            flushDeletes();
            QVERIFY(!templatePlot);
            QVERIFY(!data);
            // The folder lasts for the whole run, so the script file is removed before another
            // test looks there.
            QFile::remove(savePath);
            return;
        }
        QVERIFY(exits.isEmpty());
        flushDeletes();
        QVERIFY(templatePlot && templatePlot->isVisible() && templatePlot->isWindowChanged());
        // Data was unchecked, which means its changes may be dropped, yet the window must survive:
        // discarding may begin only when every save has succeeded.
        QVERIFY(data && data->isVisible() && data->isWindowChanged());

        // The second quit saves nothing, so the path that is still empty does not matter and
        // everything closes.
        answer = [](ExitDialog &dialog) { dialog.noneClicked(); };
        quit();
        QCOMPARE(exits.size(), 1);
        flushDeletes();
        QVERIFY(!templatePlot);
        QVERIFY(!data);
    }

    void styleSaveThatFailsKeepsItsChanges()
    {
        FileSettings &files = app()->fileSettings();
        files.styleFolder = preferences.path();
        files.styleFileName = QStringLiteral("MP Style");
        files.styleFileHasLocation = true;
        app()->setStyleFileModified(true);
        answer = [](ExitDialog &dialog) { dialogButton(dialog, QDialogButtonBox::Ok)->click(); };
        // The write fails at its first byte.
        AtomicSave::setDeviceHook([](QIODevice *file) { return new RefusingDevice(file); });
        quit();
        // The hook acts on every atomic save, so it is removed before the first check; a check
        // that fails returns from the test at once.
        AtomicSave::setDeviceHook(nullptr);
        QCOMPARE(lastShown, settingsOf("T"));
        QCOMPARE(messages.size(), 1);
        // The settings hold the name without its ending. The message names the file as it would be
        // on disk, with .qst added.
        QVERIFY(messages.first().contains(QStringLiteral("MP Style.qst")));
        QVERIFY(!QFileInfo::exists(QDir(preferences.path()).filePath(QStringLiteral("MP Style.qst"))));
        QVERIFY(exits.isEmpty());
        // The changes still count as unsaved, so the next quit offers the style again.
        QVERIFY(files.styleFileModified);
        // The next save asks for a name.
        QVERIFY(!files.styleFileHasLocation);
        // Only the category whose save failed loses its known file.
        QVERIFY(files.macroFileHasLocation);
    }

    // Changed macros are written through the macro file writer at quit: to
    // the known file without a dialog, or to the name the save dialog gives.
    void quitSavesChangedMacros_data()
    {
        QTest::addColumn<bool>("known");      // the library has a known file
        QTest::addColumn<QString>("chosen");  // the save dialog's answer; "-" when none is expected
        QTest::addColumn<bool>("quits");
        QTest::addColumn<QString>("written"); // the file that holds the library afterwards
        QTest::addColumn<bool>("failureShown");

        QTest::newRow("known file, no dialog") << true << "-" << true << "MP Macros.eqn" << false;
        QTest::newRow("no known file, a name chosen") << false << "Mine.eqn" << true << "Mine.eqn" << false;
        QTest::newRow("no known file, dialog cancelled") << false << "" << false << "" << false;
        // The folders in this path do not exist, so a name is given but the write fails. Unlike a
        // cancelled dialog, this must show a message.
        QTest::newRow("unwritable place") << false << "missing/folder/Mine.eqn" << false << "" << true;
    }

    void quitSavesChangedMacros()
    {
        QFETCH(bool, known);
        QFETCH(QString, chosen);
        QFETCH(bool, quits);
        QFETCH(QString, written);
        QFETCH(bool, failureShown);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        FileSettings &files = app()->fileSettings();
        // A copy of all the settings, written back at the end. The macro folder set below is a
        // temporary one that goes with this test, and init does not reset the folder or the name.
        const FileSettings saved = files;
        files.macroFolder = folder.path();
        files.macroFileName = QStringLiteral("MP Macros");
        files.macroFileHasLocation = known;
        files.macroExitOption = 0; // save without asking
        app()->setMacroFileModified(true);

        int dialogsShown = 0;
        // Counts the save dialogs and answers inside the test's own folder. It refers to local
        // variables, so the usual hook is set again right after the quit.
        setSaveFileDialogHook([&](const QString &, const QString &, QString &) {
            ++dialogsShown;
            return chosen.isEmpty() ? QString() : QDir(folder.path()).filePath(chosen);
        });
        quit();
        setSaveFileDialogHook([this](const QString &, const QString &, QString &) { return savePath; });

        QCOMPARE(dialogsShown, chosen == QLatin1String("-") ? 0 : 1);
        QCOMPARE(exits.size(), quits ? 1 : 0);
        // The changed flag is cleared only by a successful write, and here a quit goes through
        // only after one, so the two are opposites in every row.
        QCOMPARE(files.macroFileModified, !quits);
        if (!written.isEmpty()) {
            QFile file(QDir(folder.path()).filePath(written));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The macro file's own version leads the file.
            QCOMPARE(file.read(2), QByteArray("\x00\x10", 2));
            // The file chosen becomes the library's known file: "Mine.eqn" is stored as "Mine",
            // without the ending.
            QCOMPARE(files.macroFileName, QFileInfo(written).completeBaseName());
            QVERIFY(files.macroFileHasLocation);
        } else {
            // A cancelled dialog and a failed write both leave the library without a known file.
            QVERIFY(!files.macroFileHasLocation);
        }
        QCOMPARE(messages.size(), failureShown ? 1 : 0);
        files = saved;
    }

    // The layout and the script at quit, saved through the program's own
    // writers into the file the save dialog gives (none: cancelled).
    void singleWindowExitHelpers_data()
    {
        QTest::addColumn<bool>("layout");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("told");
        const QString question = QStringLiteral("Save changes in \"Plot Script\" before closing?");
        QTest::newRow("changed layout, save") << true << true << int(MP::DoSave) << "page.qpl" << true << QStringList();
        QTest::newRow("changed layout, save cancelled")
            << true << true << int(MP::DoSave) << "" << false << QStringList();
        QTest::newRow("changed layout, discard")
            << true << true << int(MP::DiscardChanges) << "page.qpl" << true << QStringList();
        // Nothing has changed, so the window may close without a save, and the file named in the
        // row must not appear.
        QTest::newRow("unchanged layout, save") << true << false << int(MP::DoSave) << "page.qpl" << true << QStringList();
        // The script's own question first.
        QTest::newRow("changed script, ask, saved")
            << false << true << int(MP::AskSave) << "script.qsc" << true << QStringList{question};
        QTest::newRow("changed script, ask, save cancelled")
            << false << true << int(MP::AskSave) << "" << false << QStringList{question};
        QTest::newRow("changed script, save") << false << true << int(MP::DoSave) << "script.qsc" << true << QStringList();
        QTest::newRow("changed script, discard")
            << false << true << int(MP::DiscardChanges) << "script.qsc" << true << QStringList();
    }

    void singleWindowExitHelpers()
    {
        QFETCH(bool, layout);
        QFETCH(bool, changed);
        QFETCH(int, option);
        QFETCH(QString, file);
        QFETCH(bool, closes);
        QFETCH(QStringList, told);
        savePath = file.isEmpty() ? QString() : preferences.filePath(file);
        if (!savePath.isEmpty())
            QFile::remove(savePath);
        WindowBase *window = nullptr;
        if (layout) {
            window = app()->createNewLayoutWin(false);
        } else {
            attachTemplate();
            window = app()->getPlotScriptWindow();
        }
        // With no path of its own the window has to ask for one, so the save dialog hook decides
        // where the save goes or whether it is cancelled.
        window->clearFilePath();
        window->setWindowChanged(changed);
        const MP::SaveOptions save = MP::SaveOptions(option);
        // The helpers return true when the window is done with and the quit may go on, and false
        // when a cancelled save must stop it.
        QCOMPARE(layout ? app()->exitCloseLayout(save) : app()->exitCloseScript(save), closes);
        QCOMPARE(messages, told);
        // A save happened exactly when the window had changes to keep and a file was given.
        const bool saved = changed && save != MP::DiscardChanges && !file.isEmpty();
        // For a cancelled save the path is empty, so this also holds when there was no file to
        // look for.
        QCOMPARE(QFileInfo::exists(savePath), saved);
        if (saved) {
            QVERIFY(QFileInfo(savePath).size() > 0);
            QCOMPARE(window->getFilePath(), savePath);
            QVERIFY(!window->isWindowChanged());
            QFile::remove(savePath);
        }
        // The file was removed above, so the window must not keep a path that leads to it.
        window->clearFilePath();
    }

    void aWindowThatRefusesToCloseStopsTheQuit()
    {
        RefusingWindow refusing;
        // The window has to be visible, because the test tells a refused close from a successful
        // one by whether it is still shown.
        refusing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&refusing));
        const QString prefsFile = QDir(preferences.path()).filePath(QStringLiteral("MP Prefs.qprf"));
        QFile::remove(prefsFile);
        quit();
        // The preferences were written before the windows were asked to close.
        QVERIFY(QFileInfo::exists(prefsFile));
        QVERIFY(exits.isEmpty());
        QVERIFY(refusing.isVisible());
        // The flag is cleared although the quit broke off late, so the user can quit again.
        QVERIFY(!app()->isQuitInProgress());
    }

    // A quit with no saving asks each changed window itself; Shift, which
    // closes a plot window without asking at other times, is ignored then.
    void shiftIsIgnoredWhileQuitting_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("quits");
        QTest::newRow("cancel keeps the window and stops the quit") << int(QMessageBox::Cancel) << false;
        QTest::newRow("discard closes it and quits") << int(QMessageBox::Discard) << true;
    }

    void shiftIsIgnoredWhileQuitting()
    {
        QFETCH(int, reply);
        QFETCH(bool, quits);
        QPointer<PlotWindow> plot = newPlot();
        plot->setWindowChanged(true);
        const QString name = plot->getWindowName();
        QStringList questions;
        MPApplication::setMessageBoxHook([&](QMessageBox &box) {
            // Only a box that offers Discard is the save question. Any other box gets Ok and is
            // not counted, so the count below concerns that question alone.
            if (!(box.standardButtons() & QMessageBox::Discard))
                return int(QMessageBox::Ok);
            questions.append(box.text());
            return reply;
        });
        // Reports Shift as held without a real key. Outside a quit this would close the changed
        // plot without a question.
        PlotWindow::setModifierQuery([] {
            Modifiers keys;
            keys.shift = true;
            return keys;
        });
        // Called directly and not through the menu, because the argument selects the quit without
        // the saving step, in which the Exit dialog does not appear.
        app()->receiveAppQuit(false);
        // Both replacements are undone before the first check, since a failed check returns at
        // once and the message hook refers to local variables.
        PlotWindow::setModifierQuery(nullptr);
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages.append(box.text());
            return int(QMessageBox::Ok);
        });
        // Exactly one: none would mean that Shift was obeyed, and two that the same window was
        // asked again.
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().contains(name));
        QCOMPARE(exits.size(), quits ? 1 : 0);
        QVERIFY(!app()->isQuitInProgress());
        flushDeletes();
        QCOMPARE(plot.isNull(), quits);
        if (!quits)
            QVERIFY(plot->isWindowChanged());
    }

    void aSecondQuitWhileTheDialogIsOpenDoesNothing()
    {
        newData()->setWindowChanged(true);
        answer = [this](ExitDialog &dialog) {
            // This inner quit comes while the outer one waits for its dialog. If it opened a
            // dialog of its own, this answer would run again, and so on without end.
            quit();
            QVERIFY(app()->isQuitInProgress());
            dialog.reject();
        };
        quit();
        QCOMPARE(dialogs, 1);
        QVERIFY(exits.isEmpty());
    }

    void quitDuringAMacroRunWaitsForTheRun()
    {
        // Enough rows that the run cannot be finished when the quit reaches it; the check on the
        // last row depends on this.
        const int rows = 200000;
        QPointer<DataWindow> window = app()->createNewDataWindow(2, rows, true, false);
        {
            // Undo is off only for filling the column. The block ends before the run, which is
            // started with undo.
            DataWindowNoUndo off(window);
            for (int r = 0; r < rows; ++r)
                window->setDataValueFM(r, 0, r);
        }
        // The filled window is declared unchanged, so that changes found afterwards can only come
        // from the run.
        window->setWindowChanged(false);
        CProgramData program;
        QString error;
        // parseProgram returns true on an error, hence the negation. The program fills column 1,
        // which is empty at the start, so its cells show how far the run came.
        QVERIFY(!Calculator::parseProgram(QStringLiteral("rclv 0\nstov 1"), error, program));

        bool runningAtQuit = false;
        bool deferredAtQuit = false;
        // The window must still exist when the question is put; closing it comes only after the
        // answer.
        answer = [&window](ExitDialog &dialog) {
            QVERIFY(window);
            dialog.noneClicked();
        };
        // A clock always past the interval: the run processes events every eleventh poll.
        AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
        AbortCheck check(500);
        check.start();
        // Waits in the event queue until the run itself processes events, which puts the quit in
        // the middle of the run. The results are stored and checked later, as a failed check in
        // here would leave only the lambda.
        QTimer::singleShot(0, this, [&] {
            runningAtQuit = app()->getCalculator()->getIsRunning();
            quit();
            deferredAtQuit = app()->isQuitDeferred();
        });
        const bool failed =
            app()->getCalculator()->runCalcProgram(window, program, check, 0, Calculator::RunWithUndo);
        check.stop();
        // The false clock is static, so it is taken away before the checks that may end the test
        // early.
        AbortCheck::setElapsedSource(nullptr);

        QVERIFY(runningAtQuit);
        QVERIFY(deferredAtQuit);
        // The quit stopped the run, and asked nothing while it ran.
        QVERIFY(failed);
        QVERIFY(window);
        QVERIFY(window->getColumn(1)->isFilled(0));
        // The first row is filled and the last is not: the run had begun and was stopped on the
        // way.
        QVERIFY(!window->getColumn(1)->isFilled(rows - 1));
        QCOMPARE(dialogs, 0);
        QVERIFY(exits.isEmpty());
        // Then the quit runs, with the question the run's changes call for.
        QVERIFY(window->isWindowChanged());
        // The quit that was put off starts from the event loop, so this waits for the dialog. The
        // answer is None, and the exit follows within the same quit, so the next line need not
        // wait.
        QTRY_COMPARE(dialogs, 1);
        QCOMPARE(exits.size(), 1);
        QVERIFY(!app()->isQuitDeferred());
        flushDeletes();
        QVERIFY(!window);
    }
};

MP_TEST_MAIN(tst_Quit)
#include "tst_quit.moc"
