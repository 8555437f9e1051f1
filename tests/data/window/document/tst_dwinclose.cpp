// Closing a data window: the save question and each of its answers, the
// close options, the no-save close, and saves to a file chosen or cancelled.

#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "support/MPTestMain.h"
#include "ShiftHeld.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Runs the deletes that deleteLater() has left waiting. A test body does not return to the event
// loop by itself, so without this call a QPointer to a closed window could still be set when the
// test checks it.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row.
// The two hooks installed in init() stand in for the dialogs: they record what was asked and
// return what the test has put in answer and savePath, so a close runs through without a user.
class tst_DWinClose : public QObject
{
    Q_OBJECT

    QStringList questions;
    QStringList notices;
    // Filled together with questions, so the entry at an index belongs to the question at the same
    // index.
    QList<QMessageBox::StandardButtons> buttons;
    // init() does not reset this value, so a test that expects the save question sets it first.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Lives as long as the test object and is removed with it. The rows that save here use
    // different file names, because a file left by one row would satisfy another row's check that
    // a save wrote it.
    QTemporaryDir folder;
    // The save dialog's answer: empty for Cancel.
    QString savePath;

    // A shown, registered window with one value typed into it.
    QPointer<DataWindow> changedWindow()
    {
        // Makes 3 columns of 10 rows and shows the window at once. The change below goes to row 2,
        // column 1, both counted from 0, and is what makes the window count as changed.
        DataWindow *window = app()->createNewDataWindow(3, 10, true, false);
        window->buildCellDataChange(2, 1, 42.5, true);
        return window;
    }

    static double cell(const DataWindow *window, int row, int column)
    {
        return window->getColumn(column)->getDataValue(row);
    }

private slots:
    void init()
    {
        savePath.clear();
        // The hook reads savePath when it is called, not when it is installed, so a test can set
        // the path after init() has run.
        setSaveFileDialogHook([this](const QString &, const QString &, QString &) { return savePath; });
        questions.clear();
        notices.clear();
        buttons.clear();
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            // The save question is the one box with a Discard button.
            if (box.standardButtons() & QMessageBox::Discard) {
                questions.append(box.text());
                buttons.append(box.standardButtons());
                // Both returns are cast to int because the lambda's return type is deduced and has
                // to be the same for each.
                return int(answer);
            }
            notices.append(box.text());
            return int(QMessageBox::Ok);
        });
    }

    void cleanup()
    {
        setSaveFileDialogHook(nullptr);
        // Takes the place of the hook that records into this object, and answers Discard if a box
        // appears while the remaining windows close. It stays until the pending deletes have run,
        // so a box raised by them is answered too.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
        app()->closeAllDataWindows(MP::DiscardChanges);
        flushDeletes();
        MPApplication::setMessageBoxHook(nullptr);
    }

    void answersToTheSaveQuestion_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("chosen");
        // The cast matches the int column: Qt Test requires the type of each value to be the one
        // its column was added with.
        QTest::newRow("Discard closes") << int(QMessageBox::Discard) << true << QString();
        QTest::newRow("Cancel keeps the window") << int(QMessageBox::Cancel) << false << QString();
        // A plain literal can fill the QString column because Qt Test has an overload that turns
        // it into a QString.
        QTest::newRow("Save to a file closes") << int(QMessageBox::Save) << true << "kept.qda";
        // Nothing is lost when the file dialog is cancelled.
        QTest::newRow("Save cancelled in its dialog keeps the window") << int(QMessageBox::Save) << false << QString();
    }

    void answersToTheSaveQuestion()
    {
        QFETCH(int, button);
        QFETCH(bool, closes);
        QFETCH(QString, chosen);
        answer = QMessageBox::StandardButton(button);
        if (!chosen.isEmpty())
            savePath = folder.filePath(chosen);
        QPointer<DataWindow> window = changedWindow();
        QVERIFY(window->isWindowChanged());
        // Both values are read while the window surely exists. The count already includes this
        // window, so a close must lead to count - 1 and a refused close to count.
        const int id = window->getWindowId();
        const int count = DataWindow::m_dataWinCount;

        const bool closed = window->closeWindow(MP::AskSave);
        flushDeletes();

        // Comparing the whole list checks the text and also that the question came exactly once. A
        // failed QCOMPARE leaves the function, so the next line finds an entry to read.
        QCOMPARE(questions, QStringList(QStringLiteral("Save changes in \"Data %1\" before closing?").arg(id)));
        QCOMPARE(buttons.first(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(notices.isEmpty());
        QCOMPARE(closed, closes);
        // Rows without a chosen name keep the path that init() cleared, so they expect no file;
        // the row with one expects the save to have really written it.
        QCOMPARE(QFile::exists(savePath), !chosen.isEmpty());
        QCOMPARE(window.isNull(), closes);
        QCOMPARE(app()->getDataWindowFromId(id) == nullptr, closes);
        QCOMPARE(DataWindow::m_dataWinCount, closes ? count - 1 : count);
        if (closes)
            return;
        // Kept: visible, still changed, its data and its close option as they were.
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindowChanged());
        QCOMPARE(cell(window, 2, 1), 42.5);
        QCOMPARE(window->getCloseSaveOption(), MP::AskSave);
    }

    void closeOptions_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("discard closes without a question") << int(MP::DiscardChanges) << true << QString();
        QTest::newRow("save to a chosen file closes") << int(MP::DoSave) << true << "option.qda";
        QTest::newRow("save cancelled keeps the window") << int(MP::DoSave) << false << QString();
    }

    void closeOptions()
    {
        QFETCH(int, option);
        QFETCH(bool, closes);
        QFETCH(QString, chosen);
        // Without a chosen name savePath stays empty, which the dialog hook passes on as Cancel.
        // That is the one difference between the two DoSave rows.
        if (!chosen.isEmpty())
            savePath = folder.filePath(chosen);
        QPointer<DataWindow> window = changedWindow();
        QCOMPARE(window->closeWindow(MP::SaveOptions(option)), closes);
        flushDeletes();
        QVERIFY(questions.isEmpty());
        QVERIFY(notices.isEmpty());
        QCOMPARE(window.isNull(), closes);
        if (!closes) {
            QVERIFY(window->isWindowChanged());
            QCOMPARE(cell(window, 2, 1), 42.5);
            // A refused close puts the previous option back.
            QCOMPARE(window->getCloseSaveOption(), MP::AskSave);
        }
    }

    void unchangedWindowClosesWithoutAQuestion()
    {
        QPointer<DataWindow> window = app()->createNewDataWindow(3, 10, true, false);
        QVERIFY(!window->isWindowChanged());
        QVERIFY(window->closeWindow(MP::AskSave));
        flushDeletes();
        QVERIFY(window.isNull());
        QVERIFY(questions.isEmpty() && notices.isEmpty());
    }

    // However a window goes, it leaves the count of open windows once: a
    // window deleted without a close must not keep a place among the limit's.
    void windowsLeaveTheOpenCountOnce_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("deletedAtOnce");
        QTest::newRow("deleted without a close") << false << true;
        QTest::newRow("closed, then deleted at once") << true << true;
        QTest::newRow("closed, then deleted by the event loop") << true << false;
    }

    void windowsLeaveTheOpenCountOnce()
    {
        QFETCH(bool, closed);
        QFETCH(bool, deletedAtOnce);
        // Taken before the loop as the base for both comparisons, so the test does not depend on
        // windows that were already open.
        const int count = DataWindow::m_dataWinCount;
        // More windows, one after another, than may be open at once.
        constexpr int OpenLimit = 200; // data windows open at once
        // Runs 201 times, for i from 0 to 200. If each window kept its place after going, 200
        // places would be used up and the last one refused, even though no two windows of this
        // loop are open together.
        for (int i = 0; i <= OpenLimit; ++i) {
            QPointer<DataWindow> window = app()->createNewDataWindow(2, 5, false, false);
            QVERIFY2(window, qPrintable(QStringLiteral("window %1 refused").arg(i + 1)));
            QCOMPARE(DataWindow::m_dataWinCount, count + 1);
            // Where the window is closed and then deleted, both steps could lower the count. The
            // comparison at the end of the pass finds a second decrease as count - 1, and a
            // missing one as count + 1.
            if (closed)
                QVERIFY(window->closeWindow(MP::DiscardChanges));
            if (deletedAtOnce)
                delete window.data();
            else
                flushDeletes();
            QVERIFY(window.isNull());
            QCOMPARE(DataWindow::m_dataWinCount, count);
        }
        QVERIFY(notices.isEmpty());
    }

    void fileMenuCloses_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("closes");
        // The user's Cancel keeps the window; the no-save form is the user's own choice.
        QTest::newRow("Close asks") << int(MenuActionIds::FileClose) << true << false;
        QTest::newRow("Close without saving does not") << int(MenuActionIds::FileCloseNoSave) << false << true;
    }

    void fileMenuCloses()
    {
        QFETCH(int, command);
        QFETCH(bool, asks);
        QFETCH(bool, closes);
        answer = QMessageBox::Cancel;
        QPointer<DataWindow> window = changedWindow();
        // The menu command is not given a window, so the one under test is made the active one
        // first.
        app()->setActiveWindow(window);
        QAction *action = app()->getMenuItemAction(MenuActionIds::IdList(command));
        QVERIFY(action);
        // QAction::trigger() does nothing on a disabled action, and the test would then fail or
        // pass for the wrong reason.
        action->setEnabled(true);
        action->trigger();
        flushDeletes();
        QCOMPARE(questions.size(), asks ? 1 : 0);
        QCOMPARE(window.isNull(), closes);
    }

    void doCloseTakesTheNoSaveForm()
    {
        QPointer<DataWindow> asked = changedWindow();
        answer = QMessageBox::Cancel;
        QVERIFY(!asked->doClose(false));
        QCOMPARE(questions.size(), 1);
        // The first window is still open after its Cancel. The number of questions must stay at 1
        // through the second close, which shows that the no-save form asked nothing.
        QPointer<DataWindow> dropped = changedWindow();
        QVERIFY(dropped->doClose(true));
        flushDeletes();
        QCOMPARE(questions.size(), 1);
        QVERIFY(dropped.isNull());
        QVERIFY(!asked.isNull());
    }

    void cancelledSavesReportFailure()
    {
        QPointer<DataWindow> window = changedWindow();
        // These calls return true when nothing was saved. The dialog hook answers with the empty
        // savePath from init(), so each attempt ends as cancelled and the window stays changed.
        QVERIFY(window->doSave());
        QVERIFY(window->doSaveAs());
        QVERIFY(notices.isEmpty());
        QVERIFY(window->isWindowChanged());
        QVERIFY(SaveData(window));
        QVERIFY(SaveDataAs(window));
        // With no window the two functions differ: SaveData returns false and SaveDataAs returns
        // true.
        QVERIFY(SaveData(nullptr) == false && SaveDataAs(nullptr));
    }

    // A window saved and unchanged has nothing to save; one never saved
    // asks for a name (cancelled here: nothing saved).
    void unchangedWindowHasNothingToSave()
    {
        QTemporaryDir dir;
        QPointer<DataWindow> window = app()->createNewDataWindow(3, 10, true, false);
        int asked = 0;
        QString name;
        // Takes the place of the hook from init() to count the dialogs. It holds name by
        // reference, so the assignment further down changes the answer for the next save.
        setSaveFileDialogHook([&asked, &name](const QString &, const QString &, QString &) {
            ++asked;
            return name;
        });
        QVERIFY(SaveData(window));
        QCOMPARE(asked, 1);
        // Saved under a name, its file on disk: then nothing is left to save.
        name = dir.filePath(QStringLiteral("saved.qda"));
        // The window still has no file, so the dialog opens a second time. False means that the
        // save did not fail.
        QVERIFY(!SaveData(window));
        QCOMPARE(asked, 2);
        QVERIFY(QFileInfo::exists(name));
        const QDateTime stamp = QFileInfo(name).lastModified();
        // Again false, though nothing is written: the dialog count stays at 2 and the file's time
        // stamp does not move.
        QVERIFY(!SaveData(window));
        QVERIFY(!window->doSave());
        // The hook refers to local variables of this function, so it is taken out before they go.
        setSaveFileDialogHook(nullptr);
        QCOMPARE(asked, 2);
        QCOMPARE(QFileInfo(name).lastModified(), stamp);
        QVERIFY(notices.isEmpty());
    }

    void closeAllDataWindowsStopsAtACancel()
    {
        QPointer<DataWindow> first = changedWindow();
        QPointer<DataWindow> second = changedWindow();
        answer = QMessageBox::Cancel;
        QVERIFY(!app()->closeAllDataWindows(MP::AskSave));
        flushDeletes();
        QVERIFY(first && second);
        // Two changed windows but one question: the first Cancel ends the round, and the other
        // window is not asked about.
        QCOMPARE(questions.size(), 1);
        QVERIFY(app()->closeAllDataWindows(MP::DiscardChanges));
        flushDeletes();
        QVERIFY(!first && !second);
    }

    void shiftHeldClosesWithoutAQuestion()
    {
        QPointer<DataWindow> window = changedWindow();
        // The window has to be on screen before a held key can be tried on it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        bool closed = false;
        // The return value tells whether the platform reported the key, while closed receives the
        // result of the close. Without the key the test would say nothing about it, so it is
        // skipped instead of failed.
        if (!closeWithShiftHeld(window, closed))
            QSKIP("This platform plugin does not report a held Shift key.");
        QVERIFY(closed);
        flushDeletes();
        QVERIFY(window.isNull());
        QVERIFY(questions.isEmpty());
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so the moc output has to be included
// here, after the class, for its meta-object code to be built.
MP_TEST_MAIN(tst_DWinClose)
#include "tst_dwinclose.moc"
