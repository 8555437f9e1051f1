/*
 * Checks how the calculator window edits, lists and runs programs, by installing small programs
 * and reading back the listing, display, stack, registers and data columns. Stepped runs do not
 * return to the test until they end, so the presses that move them on are queued through logSteps
 * and carried out by the event loop while the run waits. Runs work on a data window that the test
 * makes first. The calculator, macro list, script services and hooks are shared by the whole
 * application, so init, cleanup and some tests put them back.
 */
#include "MacroCalcTestSupport.h"

#include "shell/FileSettings.h"
#include "shell/MessageCatcher.h"
#include "shell/WindowBase.h"
#include "core/AbortCheck.h"
#include "formula/CalcEqnList.h"
#include "formula/CalculatorEqn.h"
#include "formulaui/MacroList.h"
#include "formula/CalcRunServices.h"
#include "support/MPTestMain.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace {
// Writes twice column 0 plus the sine of column 1 into column 2. With 2 and 0.5 in a row, x is 4
// before the second rclv lifts it, sin gives 0.4794255, and the sum is 4.479426 in radian mode.
const QString DoubleSinProgram = QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2");

// What a run showed at each step it reported.
struct StepLog {
    // The four lists grow together: the same index in each belongs to the same reported step.
    QVector<int> steps;
    QStringList shown;
    QVector<int> selected;
    QVector<qint64> times;
};
} // namespace

// The program side of the calculator window: editor, listing, runs and the stack menu.
class TestCalcProgram : public QObject
{
    Q_OBJECT
    MacroCalculator *window = nullptr;

    // The name must be passed, because editorOf looks for "editorArea" by default.
    editor_area *editor() const { return editorOf(window, "programEditor"); }
    QListView *listing() const { return window->findChild<QListView *>(QStringLiteral("progTrace")); }
    QString display() const { return window->findChild<QLabel *>(QStringLiteral("display_text"))->text(); }

    // Logs every step the run reports; answer runs after each one, from the event loop.
    QMetaObject::Connection logSteps(StepLog &log, QElapsedTimer &clock, std::function<void(int)> answer)
    {
        // The entries are taken inside the signal, before any answer can change the window. The
        // answer waits in a zero timer, so it comes once the run is back in its event loop and
        // able to take a press; count is copied because the log may have grown by then. log and
        // clock are held by reference, so callers must disconnect before these go out of scope.
        return connect(&theCalculator(), &Calculator::ShowCurrentStep, this, [=, &log, &clock](int step) {
            log.steps.append(step);
            log.shown.append(display());
            log.selected.append(selectedListingRow(listing()));
            log.times.append(clock.elapsed());
            const int count = log.steps.size();
            QTimer::singleShot(0, this, [answer, count] { answer(count); });
        });
    }

private slots:
    void initTestCase()
    {
        window = calculatorWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Starts each data row with no data window, an idle calculator, a closed editor and a visible
    // window, whatever an earlier test left behind after a failed check.
    void init()
    {
        closeAllDataWindows();
        resetCalculator(window);
        if (window->isEditorOpen())
            window->cancelPressed();
        MPApplication::instance()->do_showHideMacroCalc(true);
        // The run lamp stays lit for a while after a run, and a run asked for in that time is
        // refused. This processes events until the lamp is out.
        QTRY_VERIFY(!window->isRunActive());
        window->calcuatorModePressed();
    }

    // Qt Test calls this after a failed check too, so a stack menu hook that refers to a test's
    // local variables does not outlive that test.
    void cleanup()
    {
        MacroCalculator::setStackMenuHook(nullptr);
        AbortCheck::setElapsedSource(nullptr);
        closeAllDataWindows();
        theCalculator().setDegRadMode(true);
    }

    // A refused text must leave everything as it was: the editor stays open with the bad line
    // selected, and the valid "pi" before it is not installed on its own.
    void syntaxErrorKeepsTheEditorOpen()
    {
        window->EditProgramTextPressed();
        QVERIFY(window->isEditorOpen());
        editor()->setText(QStringLiteral("pi\nbogus 5\nsto 1"), false);
        const int beeps = GetBeepCount();
        window->okPressed();
        QVERIFY(window->isEditorOpen());
        QCOMPARE(editor()->getEditor()->textCursor().selectedText(), QStringLiteral("bogus 5"));
        QVERIFY(GetBeepCount() > beeps);
        // The first step still has code 0, as in the empty program that init installed.
        QCOMPARE(theCalculator().getProgram().getStepCode(0), 0);
        editor()->setText(QStringLiteral("pi\nsto 1"), false);
        window->okPressed();
        QVERIFY(!window->isEditorOpen());
        const QString listingText = theCalculator().generateProgramText();
        QVERIFY(listingText.contains(QLatin1String("STO"), Qt::CaseInsensitive));
        QCOMPARE(listingRows(listing()).size(), 2);
        window->EditProgramTextPressed();
        // Reopening shows text generated from the installed steps, not the text as typed, and it
        // counts as unmodified.
        QCOMPARE(editor()->getText(), listingText);
        QVERIFY(!editor()->isModified());
        window->cancelPressed();
    }

    void okMarksTheMacroFileOnlyAfterAnEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("unchanged") << false;
        QTest::newRow("edited") << true;
    }

    void okMarksTheMacroFileOnlyAfterAnEdit()
    {
        QFETCH(bool, edit);
        MPApplication *app = MPApplication::instance();
        theCalculator().setProgram(programOf(QStringLiteral("pi")));
        // Cleared after the program is set, so the value read after OK tells about the editor
        // session alone.
        app->setMacroFileModified(false);
        window->EditProgramTextPressed();
        if (edit) {
            // With the cursor at the end, the typed word becomes a second step and leaves pi
            // intact, hence two rows instead of one.
            editor()->getEditor()->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor()->getEditor(), QStringLiteral("sqrt"));
            // Return in the editor breaks the line; it does not accept.
            QTest::keyClick(editor()->getEditor(), Qt::Key_Return);
            QVERIFY(window->isEditorOpen());
        }
        window->okPressed();
        QVERIFY(!window->isEditorOpen());
        QCOMPARE(app->fileSettings().macroFileModified, edit);
        QCOMPARE(listingRows(listing()).size(), edit ? 2 : 1);
        // The flag belongs to the application and init does not touch it, so it is cleared here.
        app->setMacroFileModified(false);
    }

    void cancelLeavesTheProgram()
    {
        theCalculator().setProgram(programOf(QStringLiteral("pi")));
        window->EditProgramTextPressed();
        editor()->setText(QStringLiteral("sqrt\nsqrt"), false);
        window->cancelPressed();
        QVERIFY(!window->isEditorOpen());
        // The abandoned text has two steps, so a single row shows that pi is still installed.
        QCOMPARE(listingRows(listing()).size(), 1);
    }

    void programChangeClearsTheStack_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("rows");
        QTest::newRow("set by another window") << "set" << 1;
        // An empty program still shows one row in the listing, so this row expects 1 just like the
        // one-step program above.
        QTest::newRow("clear program key") << "clear_program" << 1;
        QTest::newRow("editor") << "editor" << 2;
    }

    // Replaces a three-step program in three ways, each of which must empty the stack. The row
    // counts of 1 and 2 differ from the 3 at the start, so they also show that the listing
    // followed the change.
    void programChangeClearsTheStack()
    {
        QFETCH(QString, source);
        QFETCH(int, rows);
        theCalculator().setProgram(programOf(QStringLiteral("pi\nsqrt\nsqrt")));
        pressKeys(window, QStringLiteral("5 enter 6 enter"));
        // The stack is 6, 6, 5 from x upwards here, which gives the later check for zeros
        // something to clear.
        QCOMPARE(theCalculator().getStackValue(1), 6.0);
        if (source == QLatin1String("set")) {
            theCalculator().setProgram(programOf(QStringLiteral("pi")));
        } else if (source == QLatin1String("clear_program")) {
            pressKeys(window, source);
        } else {
            window->EditProgramTextPressed();
            editor()->setText(QStringLiteral("1\n+"), false);
            window->okPressed();
        }
        for (int level = 0; level < Calculator::StackSize; ++level)
            QCOMPARE(theCalculator().getStackValue(level), 0.0);
        QCOMPARE(display(), QStringLiteral("0.00000"));
        // The lift is back on: a typed number then lifts the 0.
        pressKeys(window, QStringLiteral("7 enter"));
        // Enter copies the 7 from x to y, so level 1 must hold it too.
        QCOMPARE(theCalculator().getStackValue(1), 7.0);
        QCOMPARE(listingRows(listing()).size(), rows);
        if (source == QLatin1String("clear_program"))
            QCOMPARE(theCalculator().getProgram().getStepCode(0), 0);
    }

    void macroFromTheListReachesTheWindow_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("calculator view") << false;
        QTest::newRow("editor open") << true;
    }

    void macroFromTheListReachesTheWindow()
    {
        QFETCH(bool, editing);
        CProgramData program = programOf(QStringLiteral("rclv 0\nsqrt\nstov 1"));
        // The list keeps programs in compressed form, so the copy to the calculator has to unpack
        // the three steps again.
        MPApplication::instance()->getMacroList()->setEqnList(
            {CalculatorEqn(program.getCompressedProgram(), false, QStringLiteral("root"))});
        // Opened before the copy, to see that an editor already on screen takes over the new
        // program's text.
        if (editing)
            window->EditProgramTextPressed();
        MacroList dialog(MPApplication::instance()->getMacroList(), nullptr);
        dialog.widgets().macroList->setCurrentRow(0);
        dialog.CopyToCalc();
        QCOMPARE(listingRows(listing()).size(), 3);
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("radMode")), 130));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("degMode")), 127));
        if (editing) {
            QVERIFY(window->isEditorOpen());
            QCOMPARE(editor()->getText(), theCalculator().generateProgramText());
            QVERIFY(editor()->getText().contains(QLatin1String("sqrt"), Qt::CaseInsensitive));
            window->cancelPressed();
        }
        // The macro list is shared by the application and init does not empty it.
        MPApplication::instance()->getMacroList()->setEqnList({});
    }

    void listingHasOneRowPerStep()
    {

        // The constant and its value form a single step, so four lines give four rows.
        theCalculator().setProgram(programOf(QStringLiteral("dconst 2.5\n1\n+\nsto 3")));
        QCOMPARE(listingRows(listing()).size(), 4);
        QCOMPARE(selectedListingRow(listing()), 0);
        QCOMPARE(window->traceListing(), listingRows(listing()));
        window->showCurrentStep(2);
        QCOMPARE(selectedListingRow(listing()), 2);
        // Step 40 lies beyond the four rows, so the selection is cleared and the helper answers
        // -1. It would answer -2 if one row were selected while another was current.
        window->showCurrentStep(40);
        QCOMPARE(selectedListingRow(listing()), -1);
    }

    // Takes one run of seven steps through its ways of moving on: single steps, animated steps, a
    // pause requested in the middle, and single steps again to the end.
    void singleStepThenRunStop()
    {
        makeDataWindow({1.0});
        theCalculator().setProgram(programOf(QStringLiteral("2\n3\n+\n4\n*\n1\n-")));
        window->traceModePressed();
        StepLog log;
        QElapsedTimer clock;
        clock.start();
        // Two single steps, then run/stop; after two animated steps run/stop
        // again pauses until the next single step.
        QVector<qint64> pausedAt;
        // count is the number of steps reported so far, so count 1 means that step 0 has just been
        // shown. The presses at 1 and 2 bring steps 1 and 2, and run/stop at 3 lets steps 3 and 4
        // follow by themselves.
        const auto connection = logSteps(log, clock, [this, &pausedAt, &clock](int count) {
            if (count <= 2)
                QTest::mouseClick(faceButton(window, QStringLiteral("single_step")), Qt::LeftButton);
            else if (count == 3)
                QTest::mouseClick(faceButton(window, QStringLiteral("run_stop")), Qt::LeftButton);
            else if (count == 5) {
                QTest::mouseClick(faceButton(window, QStringLiteral("run_stop")), Qt::LeftButton);
                pausedAt.append(clock.elapsed());
                // Delayed so that the pause has a length to measure. The run keeps waiting in its
                // event loop, where this timer can fire.
                QTimer::singleShot(900, this, [this] { window->SingleStepPressed(); });
            } else if (count >= 6 && clock.elapsed() - pausedAt.first() > 850) {
                // If the pause came after step 4, step 5 arrives after the delayed press and needs
                // this further press to reach step 6. If it came after step 5, that step was
                // reported too early for the 850 ms test and is left to the delayed press.
                window->SingleStepPressed();
            }
        });
        // A guard against a run that would wait for ever.
        QTimer guard;
        guard.setSingleShot(true);
        // endRunStop releases the waiting run, so that the click below returns and the checks can
        // report the failure.
        connect(&guard, &QTimer::timeout, &theCalculator(), &Calculator::endRunStop);
        guard.start(10000);
        // This click starts the run and does not return until it is over; the further presses
        // happen inside it.
        QTest::mouseClick(faceButton(window, QStringLiteral("single_step")), Qt::LeftButton);
        disconnect(connection);
        // A single-shot timer stops being active once it fires, so an active guard means that the
        // run ended through the presses.
        QVERIFY2(guard.isActive(), qPrintable(QString::number(log.steps.size())));
        QVERIFY(!theCalculator().getIsRunning());
        QCOMPARE(log.steps, (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
        // The selected row must be the step just shown at each report, not merely at the end.
        QCOMPARE(log.selected, log.steps);
        // Each entry is x after its step: 2 and 3 add to 5, times 4 is 20, minus 1 is 19.
        QCOMPARE(log.shown, (QStringList{QStringLiteral("2.00000"), QStringLiteral("3.00000"),
                                         QStringLiteral("5.00000"), QStringLiteral("4.00000"),
                                         QStringLiteral("20.00000"), QStringLiteral("1.00000"),
                                         QStringLiteral("19.00000")}));
        // Animated steps wait 400 ms; the pause lasts until the next single step.
        QVERIFY2(log.times.at(4) - log.times.at(3) >= 380, qPrintable(QString::number(log.times.at(4) - log.times.at(3))));
        // The request is taken at the next pause point: after the step shown
        // when it was pressed, or after the one that follows.
        // Either way the last step waits for the single step 900 ms later.
        QVERIFY2(log.times.at(6) - pausedAt.first() >= 850, qPrintable(QString::number(log.times.at(6))));
        QCOMPARE(theCalculator().getStackValue(0), 19.0);
    }

    // A key pressed while the run waits releases it instead of being typed, and the remaining
    // steps still execute: (2 + 3) * 4 = 20.
    void keyDuringTheTraceEndsThePauses()
    {
        makeDataWindow({1.0});
        theCalculator().setProgram(programOf(QStringLiteral("2\n3\n+\n4\n*")));
        StepLog log;
        QElapsedTimer clock;
        clock.start();
        const auto connection = logSteps(log, clock, [this](int count) {
            if (count == 1)
                QTest::keyClick(window, Qt::Key_7);
        });
        window->SingleStepPressed();
        disconnect(connection);
        QVERIFY(!theCalculator().getIsRunning());
        // Just the first report is pinned down; how many follow once the pauses have ended is left
        // open.
        QCOMPARE(log.steps.first(), 0);
        QCOMPARE(theCalculator().getStackValue(0), 20.0);
        // The key only ended the pauses: nothing was typed.
        QCOMPARE(window->keyState(), MacroCalculator::Idle);
        QVERIFY(clock.elapsed() < 2000);
    }

    // A run waiting for a press would be stuck once its window is hidden, so hiding must release
    // it. It is completed, not aborted: sto 4 still puts 5 into register 4.
    void hidingTheWindowEndsAWaitingRun()
    {
        makeDataWindow({1.0});
        theCalculator().setProgram(programOf(QStringLiteral("2\n3\n+\nsto 4")));
        StepLog log;
        QElapsedTimer clock;
        clock.start();
        const auto connection = logSteps(log, clock, [](int count) {
            if (count == 1)
                MPApplication::instance()->do_showHideMacroCalc(false);
        });
        // A fallback that releases the run after 5 s. The limit of 3 s checked below tells a run
        // ended by hiding from one ended by this timer.
        QTimer::singleShot(5000, &theCalculator(), &Calculator::endRunStop);
        window->SingleStepPressed();
        disconnect(connection);
        QVERIFY(!window->isVisible());
        QVERIFY(!theCalculator().getIsRunning());
        QCOMPARE(theCalculator().getMemory(4), 5.0);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        MPApplication::instance()->do_showHideMacroCalc(true);
    }

    // With no data window the run is refused with one beep, yet the lamps switch for a moment as
    // they do for a real run.
    void runWithoutDataWindowLightsTheLamp()
    {
        const int beeps = GetBeepCount();
        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(faceButton(window, QStringLiteral("run_mode")), Qt::LeftButton);
        QTest::mouseRelease(faceButton(window, QStringLiteral("run_mode")), Qt::LeftButton);
        QCOMPARE(GetBeepCount(), beeps + 1);
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("run_mode")), 126));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("calc_mode")), 121));
        QVERIFY(window->isRunActive());
        QTRY_VERIFY(!window->isRunActive());
        // The clock was started before the press and polling can notice the change late, so only a
        // lower bound can be checked.
        QVERIFY(clock.elapsed() >= 290);
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("run_mode")), 125));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("calc_mode")), 122));
    }

    void runDuringTheLitPeriodStartsNothing()
    {
        DataWindow *data = makeDataWindow({1.0, 2.0});
        // Adds 1 to column 0 in place, so the cells count the runs: 1 2 becomes 2 3 after one and
        // 3 4 after two.
        theCalculator().setProgram(programOf(QStringLiteral("rclv 0\n1\n+\nstov 0")));
        window->runModePressed();
        QCOMPARE(columnText(data, 0, 2), QStringLiteral("2 3"));
        // Two separate states: the window counts the run as active while its lamp is lit, although
        // the calculator has already finished.
        QVERIFY(window->isRunActive());
        QVERIFY(!theCalculator().getIsRunning());
        const int beeps = GetBeepCount();
        QTest::mousePress(faceButton(window, QStringLiteral("run_mode")), Qt::LeftButton);
        QTest::mouseRelease(faceButton(window, QStringLiteral("run_mode")), Qt::LeftButton);
        QCOMPARE(GetBeepCount(), beeps + 1);
        // Had the second press started a run, the cells would now be 3 4.
        QCOMPARE(columnText(data, 0, 2), QStringLiteral("2 3"));
        QTRY_VERIFY(!window->isRunActive());
        window->runModePressed();
        QCOMPARE(columnText(data, 0, 2), QStringLiteral("3 4"));
    }

    void programRunsOverTheDataWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("run") << 0;
        QTest::newRow("single step") << 1;
        QTest::newRow("trace") << 2;
    }

    // The three modes must give the same results and differ just in the steps they report.
    void programRunsOverTheDataWindow()
    {
        QFETCH(int, mode);
        DataWindow *data = makeDataWindow({1.0, 2.0, 3.0});
        for (int r = 0; r < 3; ++r) {
            data->getColumn(1)->setDataValue(r, 0.5 * r);
            data->getColumn(1)->setFillBit(r);
        }
        // std::sin below works in radians, so the calculator has to be in radian mode; cleanup
        // puts degrees back.
        theCalculator().setDegRadMode(false);
        theCalculator().setProgram(programOf(DoubleSinProgram));
        StepLog log;
        QElapsedTimer clock;
        clock.start();
        const auto connection =
            logSteps(log, clock, [](int count) {
                // Releases the stepped modes after their first report, so they finish without
                // further presses. A plain run reports no step and never gets here.
                if (count == 1)
                    theCalculator().endRunStop();
            });
        window->runCalcProgram(mode);
        disconnect(connection);
        QCOMPARE(log.steps.isEmpty(), mode == 0);
        QStringList expected;
        // Row 1 holds 2 and 0.5, so its text is 4 + sin(0.5) = 4.479426. The format is the one
        // columnText uses, which allows comparing strings.
        for (int r = 0; r < 3; ++r)
            expected << QString::number((r + 1) * 2 + std::sin(0.5 * r), 'g', 7);
        QCOMPARE(columnText(data, 2, 3), expected.join(QLatin1Char(' ')));
        QVERIFY(data->isWindowChanged());
    }

    void escapeAbortsAPlainRun()
    {
        // Enough rows for the key to arrive while the run is still under way.
        const int rows = 200000;
        DataWindow *data = MPApplication::instance()->createNewDataWindow(3, rows, true, false);
        data->changeDataType(0, MP::DoubleType, false);
        data->changeDataType(1, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            data->getColumn(0)->setDataValue(r, r);
            data->getColumn(0)->setFillBit(r);
        }
        theCalculator().setProgram(programOf(QStringLiteral("rclv 0\n2\n*\nstov 1")));
        // Reports a huge elapsed time for any timer, so an abort check that depends on time passed
        // does not hold the key back.
        AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
        // The program fills one cell of column 1 per row, so the number of filled cells tells how
        // far the run has come.
        const auto filled = [data] {
            int count = 0;
            for (int r = 0; r < rows; ++r)
                count += data->getColumn(1)->isFilled(r) ? 1 : 0;
            return count;
        };
        int atKey = -1;
        // Fires when the run processes events, so atKey is the progress in mid-run. The -1 it
        // starts with would remain if the run never did so.
        QTimer::singleShot(0, this, [&] {
            atKey = filled();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // The result is true when the run failed, and an abort counts as a failure.
        const bool failed = window->runCalcProgram(0);
        QVERIFY(failed);
        QVERIFY(atKey >= 0);
        QVERIFY2(atKey < rows, "the run ended before the key");
        // The row in progress may still be completed, but no more: with 500 cells at the key, 501
        // is the most allowed.
        QVERIFY2(filled() <= atKey + 1, qPrintable(QStringLiteral("%1 then %2").arg(atKey).arg(filled())));
    }

    // After the three enters the stack is 3, 3, 2, 1 from x upwards. The menu lists it the other
    // way round, with x last, so its final five entries read 0, 1, 2, 3, 3.
    void stackMenuListsTwelveValues()
    {
        // The number being typed is not on the stack yet.
        pressKeys(window, QStringLiteral("1 enter 2 enter 3 enter 4"));
        QStringList texts;
        bool xImage = false;
        bool yImage = false;
        bool closedOnHide = false;
        MacroCalculator::setStackMenuHook([&](QMenu &menu) {
            for (QAction *action : menu.actions())
                texts << action->text();
            const QList<QAction *> actions = menu.actions();
            // The last two entries carry the images for x and y, with y just above x.
            xImage = actions.last()->icon().pixmap(10, 10).toImage() ==
                     GetMPIcon(MPIcons::IconId(131)).pixmap(10, 10).toImage();
            yImage = actions.at(actions.size() - 2)->icon().pixmap(10, 10).toImage() ==
                     GetMPIcon(MPIcons::IconId(132)).pixmap(10, 10).toImage();
            // popup returns at once, so the hook can go on to hide the calculator while the menu
            // is open and see it close too.
            menu.popup(QPoint(10, 10));
            QTRY_VERIFY(menu.isVisible());
            MPApplication::instance()->do_showHideMacroCalc(false);
            closedOnHide = !menu.isVisible();
        });
        QTest::mouseClick(window->findChild<QLabel *>(QStringLiteral("display_text")), Qt::LeftButton);
        MPApplication::instance()->do_showHideMacroCalc(true);
        QCOMPARE(texts.size(), 12);
        QCOMPARE(texts.mid(7), (QStringList{QStringLiteral("0.00000"), QStringLiteral("1.00000"),
                                            QStringLiteral("2.00000"), QStringLiteral("3.00000"),
                                            QStringLiteral("3.00000")}));
        QVERIFY(xImage);
        QVERIFY(yImage);
        QVERIFY(closedOnHide);
        // The menu must not stay behind as a child of the window, or each click on the display
        // would add another.
        QVERIFY(window->findChildren<QMenu *>(QStringLiteral("stackMenu")).isEmpty());
    }

    // srun runs the plot-script window's script, interactively; a run that
    // fails, or no window to run, stops the program there.
    void runScriptCommandRunsTheWindowScript_data()
    {
        QTest::addColumn<bool>("hasWindow");
        QTest::addColumn<bool>("runFails");
        QTest::addColumn<bool>("programFails");
        QTest::newRow("no plot-script window") << false << false << true;
        QTest::newRow("the script fails") << true << true << true;
        QTest::newRow("the script runs") << true << false << false;
    }

    void runScriptCommandRunsTheWindowScript()
    {
        QFETCH(bool, hasWindow);
        QFETCH(bool, runFails);
        QFETCH(bool, programFails);
        int runs = 0;
        bool interactive = false;
        PlotScriptServices &services = plotScriptServices();
        // The services are shared by the application, so a copy is kept to put back after the run.
        const PlotScriptServices saved = services;
        // An empty runCurrent stands for the case without a plot-script window.
        services.runCurrent = nullptr;
        if (hasWindow) {
            services.runCurrent = [&](bool asked) {
                ++runs;
                interactive = asked;
                // As with runCalcProgram, true means failure, so this value alone decides whether
                // srun stops the program.
                return runFails;
            };
        }
        makeDataWindow({1.0});
        // Register 2 shows how far the program came: 1 is stored before srun and 2 after it, so a
        // stop at srun leaves 1.
        theCalculator().setProgram(programOf(QStringLiteral("1\nsto 2\nsrun\n2\nsto 2")));
        const bool failed = window->runCalcProgram(0);
        // Put back before the checks, because a failing QCOMPARE returns at once and would leave a
        // handler that refers to this test's local variables.
        services = saved;
        QCOMPARE(failed, programFails);
        QCOMPARE(runs, hasWindow ? 1 : 0);
        QCOMPARE(interactive, hasWindow);
        QCOMPARE(theCalculator().getMemory(2), programFails ? 1.0 : 2.0);
    }
};

MP_TEST_MAIN(TestCalcProgram)
#include "tst_calcwindowprogram.moc"
