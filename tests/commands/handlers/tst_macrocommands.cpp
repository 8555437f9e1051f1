// Macros run from the Macros menu on the front data window: their angle mode,
// the busy indicator, the abort keys and a close asked for during the run.
#include "shell/MessageCatcher.h"
#include "CommandTestSupport.h"
#include "core/AbortCheck.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "support/MPTestMain.h"
#include "widgets/WaitingSpinnerWidget.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace {
// Each pass puts 1 on the stack, adds it to memory 1 and jumps back to label 1, so the program
// ends only when it is stopped. Memory 1 above zero afterwards proves that the loop was running.
const QString EndlessLoop = QStringLiteral("lbl 1\n1\nadd 1\ngto 1");

// parseProgram returns true on failure. A typo in a macro text then ends the whole test program
// through qFatal, instead of showing up later as a macro that did nothing. The angle mode goes
// into the equation itself and does not touch the calculator's own setting.
CalculatorEqn macro(const QString &name, const QString &text, bool degrees)
{
    CProgramData program;
    QString error;
    if (Calculator::parseProgram(text, error, program))
        qFatal("test macro refused at: %s", qPrintable(error));
    return CalculatorEqn(program, degrees, name);
}

// Events are processed on every eleventh poll, so a run reacts to the keys at once.
qint64 alwaysPastTheInterval(const QElapsedTimer &)
{
    // About 1.1 * 10^12, whatever the timer has measured.
    return qint64(1) << 40;
}
} // namespace

// A macro runs synchronously: trigger() and doRunAMacro() return only when it has ended. Whatever
// must be observed or done during a run therefore sits in a single-shot timer, which fires when
// the running macro lets events through. The tests share one application object, so init and
// cleanup reset its documents, macros and calculator memories.
class tst_MacroCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        closeEveryDocument();
        // Several tests compare a memory with 0.0 to prove that nothing ran, so no value of an
        // earlier test may remain.
        app()->getCalculator()->clearCalcMemory();
        AbortCheck::setElapsedSource(alwaysPastTheInterval);
    }

    void cleanup()
    {
        // The source is set through a static call and would otherwise stay in force after the
        // test.
        AbortCheck::setElapsedSource(nullptr);
        app()->getMacroList()->setEqnList({});
        closeEveryDocument();
    }

    void runsInItsOwnAngleModeOnTheFrontDataWindow_data()
    {
        QTest::addColumn<bool>("macroDegrees");
        QTest::addColumn<bool>("calculatorDegrees");
        QTest::addColumn<double>("sine");
        // The two rows cross the modes: sin of 90 is 1.0 in degrees and about 0.894 in radians, so
        // a run in the calculator's mode gives the other row's value and fails.
        QTest::newRow("degree macro, radian calculator") << true << false << 1.0;
        // sin of 90 radians
        QTest::newRow("radian macro, degree calculator") << false << true << 0.8939966636005579;
    }

    void runsInItsOwnAngleModeOnTheFrontDataWindow()
    {
        QFETCH(bool, macroDegrees);
        QFETCH(bool, calculatorDegrees);
        QFETCH(double, sine);
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        for (int row = 0; row < 4; ++row)
            data->setDataValueFM(row, 0, row + 1);
        data->setSelectionRangeCmd(DataTableCellRange(0, 0, 3, 1), DataTableCell(0, 0), false);
        // The program leaves the sine in memory 5, then doubles column 0 into column 1: 1, 2, 3, 4
        // become 2, 4, 6, 8.
        app()->getMacroList()->setEqnList(
            {macro(QStringLiteral("Double"), QStringLiteral("90\nsin\nsto 5\nrclv 0\n2\n*\nstov 1"), macroDegrees)});
        Calculator *calc = app()->getCalculator();
        calc->setDegRadMode(calculatorDegrees);

        QAction *entry = menuEntry(MacrosMenuId, QStringLiteral("Double"));
        QVERIFY(entry);
        entry->trigger();

        QVERIFY(qAbs(calc->getMemory(5) - sine) < 1e-12);
        // The macro's mode holds for its run only; the calculator must show its own setting again.
        QCOMPARE(calc->isDegreeMode(), calculatorDegrees);
        for (int row = 0; row < 4; ++row)
            QCOMPARE(data->getColumn(1)->getDataValue(row), 2.0 * (row + 1));
        // Row 4 has no input, so its result must stay empty and not become a zero.
        QVERIFY(!data->getColumn(1)->isFilled(4));
    }

    void spinnerShowsOnlyWhileTheMacroRuns()
    {
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Loop"), EndlessLoop, true)});
        bool seen = false, spinning = false, onData = false, dataEnabled = false, centred = false;
        // The lambda may capture locals by reference because the loop cannot end before the Escape
        // posted here, which keeps this function's frame alive.
        QTimer::singleShot(0, data, [&] {
            WaitingSpinnerWidget *spinner = app()->getMacroSpinner();
            seen = spinner != nullptr;
            if (spinner) {
                spinning = spinner->isSpinning() && spinner->isVisible();
                onData = spinner->parentWidget() == data;
                // The spinner's geometry is in its parent's coordinates, so it compares with the
                // window's rect only when the window is the parent. Integer centres round, hence
                // the tolerance of 2 pixels.
                centred = spinner->geometry().center() == data->rect().center() ||
                          (spinner->geometry().center() - data->rect().center()).manhattanLength() <= 2;
            }
            dataEnabled = data->isEnabled();
            // The event queue takes ownership of a posted event, so it must be on the heap.
            QCoreApplication::postEvent(data, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        // True reports a run that did not complete, here one stopped by Escape.
        QVERIFY(app()->doRunAMacro(0));
        QVERIFY(seen);
        QVERIFY(spinning);
        QVERIFY(onData);
        QVERIFY(centred);
        // The window stays usable: the spinner does not disable it.
        QVERIFY(dataEnabled);
        QVERIFY(!app()->getMacroSpinner());
        // The spinner must be deleted, not just hidden, or each run would leave another child on
        // the window.
        QVERIFY(data->findChildren<WaitingSpinnerWidget *>().isEmpty());
    }

    void abortKeysStopARunningMacro_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        // On macOS Qt reports the Command key as ControlModifier.
        QTest::newRow("command-period") << int(Qt::Key_Period) << int(Qt::ControlModifier);
    }

    void abortKeysStopARunningMacro()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Loop"), EndlessLoop, true)});
        bool abortChecking = false;
        QTimer::singleShot(20, data, [&] {
            // Sampled during the run, to contrast with the same query after it.
            abortChecking = app()->isAbortChecking();
            QCoreApplication::postEvent(data, new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers)));
        });
        QAction *entry = menuEntry(MacrosMenuId, QStringLiteral("Loop"));
        QVERIFY(entry);
        QElapsedTimer clock;
        clock.start();
        entry->trigger();
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(abortChecking);
        QVERIFY(app()->getCalculator()->getMemory(1) > 0.0);
        QVERIFY(!app()->getCalculator()->getIsRunning());
        QVERIFY(!app()->isAbortChecking());
        // The abort request must be cleared with the run it stopped.
        QVERIFY(!app()->checkAbortState());
    }

    // A close during the run waits until the run has stopped, then happens:
    // the program never works on a window that is gone.
    void closeDuringARunWaitsForTheRunToStop_data()
    {
        QTest::addColumn<bool>("escapeFirst");
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("File > Close") << false << true;
        QTest::newRow("close button") << false << false;
        QTest::newRow("close button after Escape") << true << false;
        QTest::newRow("File > Close after Escape") << true << true;
    }

    void closeDuringARunWaitsForTheRunToStop()
    {
        QFETCH(bool, escapeFirst);
        QFETCH(bool, fromMenu);
        MessageCatcher messages;
        QPointer<DataWindow> data = app()->createNewDataWindow(3, 10, true, true);
        // Counted with the window already open, so its closing must lower the count by one.
        const int windowsBefore = DataWindow::m_dataWinCount;
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Loop"), EndlessLoop, true)});
        bool visibleAfterClose = false, deferred = false, aborted = false;
        QTimer::singleShot(20, data, [&] {
            if (escapeFirst) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers before it returns, so the event can live on the stack and the
                // Escape is handled before the close.
                QCoreApplication::sendEvent(data, &escape);
            }
            if (fromMenu)
                app()->getMenuItemAction(MenuActionIds::FileClose)->trigger();
            else
                data->close();
            // Carries out pending deleteLater() calls now. A window that the close had already
            // scheduled for deletion would vanish here, and the null checks below would catch it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            visibleAfterClose = data && data->isVisible();
            deferred = data && app()->isCloseDeferred(data);
            aborted = app()->checkAbortState();
        });
        // A safety net: the test must not hang when the close fails to stop the run.
        QTimer::singleShot(10000, data, [] { app()->setAbortState(); });
        QAction *entry = menuEntry(MacrosMenuId, QStringLiteral("Loop"));
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(visibleAfterClose);
        QVERIFY(deferred);
        QVERIFY(aborted);
        // The run is over and the window still there; it closes from the event loop.
        QVERIFY(data);
        // Spins the event loop until the QPointer clears itself on deletion.
        QTRY_VERIFY(data.isNull());
        QCOMPARE(DataWindow::m_dataWinCount, windowsBefore - 1);
        QVERIFY(messages.texts.isEmpty());
    }

    void macroIndexOutsideTheListRunsNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("below") << -1;
        // The list holds one macro, so 0 is the only valid index and 1 is the first past the end.
        QTest::newRow("count") << 1;
    }

    void macroIndexOutsideTheListRunsNothing()
    {
        QFETCH(int, index);
        MessageCatcher messages;
        app()->createNewDataWindow(3, 10, true, true);
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Pi"), QStringLiteral("pi\nsto 7"), true)});
        QVERIFY(app()->doRunAMacro(index));
        // The macro would have stored pi here.
        QCOMPARE(app()->getCalculator()->getMemory(7), 0.0);
        QVERIFY(messages.texts.isEmpty());
    }

    void withoutADataWindowNothingRuns()
    {
        MessageCatcher messages;
        // The index used is valid and init has closed every document, so the absent window is the
        // only reason for not running.
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Pi"), QStringLiteral("pi\nsto 7"), true)});
        QVERIFY(app()->doRunAMacro(0));
        QCOMPARE(app()->getCalculator()->getMemory(7), 0.0);
        QVERIFY(messages.texts.isEmpty());
    }

    void successfulRunReportsFalse()
    {
        app()->createNewDataWindow(3, 10, true, true);
        app()->getMacroList()->setEqnList({macro(QStringLiteral("Pi"), QStringLiteral("pi\nsto 7"), true)});
        // False means the macro ran to its end, the opposite of the stopped and refused runs
        // above.
        QVERIFY(!app()->doRunAMacro(0));
        QVERIFY(qAbs(app()->getCalculator()->getMemory(7) - 3.141592653589793) < 1e-12);
    }
};

MP_TEST_MAIN(tst_MacroCommands)
#include "tst_macrocommands.moc"
