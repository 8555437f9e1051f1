/*
 * Runs compiled calculator programs and checks what they leave in the stack, the memories, the
 * cells and the recorded window events. Nearly all cases hand a program text to runText, whose
 * true result means the run failed, with a CalcTestLink in place of a data window; the last two
 * use a real DataWindow to check undo. Dialogs and scripts go to the fixture's services object,
 * which records the request and gives prepared answers. Aborts and closing windows are brought
 * about in the middle of a run through write hooks, posted events and a replaced clock.
 */
#include "CalcTestSupport.h"

#include "data/window/DataWindow.h"
#include "formula/CalcCommands.h"
#include "formula/numerics/NumericDefs.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>
#include <QWidget>

#include <cmath>

using namespace CalcCmd;

namespace {

// A window whose first column holds 1, 2, ..., rows.
void fillFirstColumn(CalcTestLink &link, int rows)
{
    for (int r = 0; r < rows; ++r)
        link.put(r, 0, r + 1);
}

} // namespace

class tst_CalcInterpreter : public QObject, protected CalcFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so a case does not build on
    // what another left; those that count with ADD rely on memories starting at 0.
    void init() { resetCalculator(); }

    // ---- Range and passes

    void formulaRunsOverEveryRowWithoutASelection()
    {
        CalcTestLink link(3, 5);
        fillFirstColumn(link, 5);
        // With nothing selected the range is the whole window. Each row holds r + 1 in column 0,
        // so row 4 reads 5 and writes 10.
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\n2\n*\nstov 1")));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(link.at(r, 1), 2.0 * (r + 1));
        QCOMPARE(link.events, QStringList({"remember", "open", "changed", "data", "close"}));
    }

    void blockSelectionRunsItsRowsAndCountsColumnsFromItsFirst()
    {
        CalcTestLink link(4, 6);
        for (int r = 0; r < 6; ++r)
            link.put(r, 1, 10 + r);
        // Rows 2 to 3, columns 1 to 2. Column operands count from the selection's first column, so
        // rclv 0 reads column 1 and stov 1 writes column 2: row 2 gives 12.
        link.select(2, 1, 3, 2);
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nstov 1")));
        QVERIFY(!link.filled(1, 2));
        QCOMPARE(link.at(2, 2), 12.0);
        QCOMPARE(link.at(3, 2), 13.0);
        QVERIFY(!link.filled(4, 2));
    }

    void programWithoutRowCommandsRunsOnce()
    {
        CalcTestLink link(2, 100);
        // A hundred rows are selected, but no step uses the row. Memory 2 counts the passes: one
        // pass leaves 1, a pass per row would leave 100.
        link.select(0, 0, 99, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\nsto 1\nrcl 2\n1\n+\nsto 2")));
        QCOMPARE(calc->getMemory(1), M_PI);
        QCOMPARE(calc->getMemory(2), 1.0);
        // Nothing is written: the window is changed directly, without a macro.
        QCOMPARE(link.events, QStringList({"remember", "undo off", "undo on"}));
    }

    void emptyOrMaskedCellSkipsItsRow()
    {
        CalcTestLink link(2, 4);
        link.put(0, 0, 1);
        link.put(2, 0, 3);
        link.put(3, 0, 4);
        link.mask(3, 0);
        // Column 1 starts with 9s, so a skipped row shows as a 9 left in place. Row 1 is empty and
        // row 3 is masked; reading either ends the pass for that row before the store.
        for (int r = 0; r < 4; ++r)
            link.put(r, 1, 9);
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nstov 1")));
        QCOMPARE(link.at(0, 1), 1.0);
        QCOMPARE(link.at(1, 1), 9.0);
        QCOMPARE(link.at(2, 1), 3.0);
        QCOMPARE(link.at(3, 1), 9.0);
        QVERIFY(calc->getStatusFlag(0)); // an empty cell was read
    }

    void storeBeyondTheWindowAddsColumnsBeforeTheRun()
    {
        CalcTestLink link(3, 2);
        fillFirstColumn(link, 2);
        // Column 5 needs six columns and the window has three, so three are added in one step,
        // ahead of the first write.
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nstov 5")));
        QCOMPARE(link.columnCount(), 6);
        QCOMPARE(link.at(1, 5), 2.0);
        QCOMPARE(link.events, QStringList({"remember", "open", "addColumns 3", "restore", "changed", "data", "close"}));
    }

    void columnPastTheLimitIsRefusedWithoutGrowth()
    {
        CalcTestLink link(3, 2);
        // The selection starts at column 2, so stov 999 means column 2 + 999 = 1001, past the
        // limit. The refusal comes before columns are asked for, so the count stays 3.
        link.select(0, 2, 1, 2);
        MessageCatcher messages;
        QVERIFY(runText(*calc, link, QStringLiteral("1\nstov 999")));
        QCOMPARE(messages.texts, QStringList(errorText(ErrorStrings::Err0)));
        QCOMPARE(link.columnCount(), 3);
        QVERIFY(!link.events.join(' ').contains("addColumns"));
    }

    void refusedGrowthFailsTheRun()
    {
        CalcTestLink link(3, 2);
        link.refuseGrowth = true;
        QVERIFY(runText(*calc, link, QStringLiteral("1\nstov 5")));
        QCOMPARE(link.writes, 0);
        // The bracket still closes.
        QVERIFY(link.events.contains("close"));
    }

    void runWithoutUndoAndContinuation()
    {
        CalcTestLink link(2, 3);
        fillFirstColumn(link, 3);
        // STOP ends each row's pass before LBL 4; without it the pass would fall into the
        // subroutine. Row 2 holds 3, and the call makes it 30.
        const CProgramData program = compile(QStringLiteral("rclv 0\nxeq 4\nstov 1\nstop\nlbl 4\n10\n*\nrtn"));
        // In this mode undo is switched off and on around the run, where a normal run that writes
        // cells records "open" and "close".
        QVERIFY(!runProgram(*calc, link, program, 0, Calculator::RunWithoutUndo));
        QCOMPARE(link.at(2, 1), 30.0);
        QCOMPARE(link.events, QStringList({"remember", "undo off", "changed", "data", "undo on"}));
        // A continuation keeps the labels and the range of the last run.
        link.events.clear();
        // Just row 0 changes, from 1 to 7, so 70 shows that the continued run reads the cells
        // afresh and still finds LBL 4.
        link.put(0, 0, 7);
        QVERIFY(!runProgram(*calc, link, program, 0, Calculator::RunContinue));
        QCOMPARE(link.at(0, 1), 70.0);
        QCOMPARE(link.events, QStringList({"remember", "undo off", "changed", "data", "undo on"}));
    }

    void stopEndsThePass()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nsto 1\nstop\n2\nsto 1")));
        QCOMPARE(calc->getMemory(1), 1.0);
    }

    void liftFlagInPrograms()
    {
        CalcTestLink link(1, 1);
        // ENTER copies the 3 and turns the lift off, so 4 replaces the copy instead of pushing it
        // up: 4 + 3 = 7, with the 10 still below.
        QVERIFY(!runText(*calc, link, QStringLiteral("10\n3\nenter\n4\n+")));
        QCOMPARE(calc->getStackValue(0), 7.0);
        QCOMPARE(calc->getStackValue(1), 10.0);
        // A label, a notation and a string keep the flag as it was (off after enter).
        calc->initCStack();
        // The sum is 11 either way, so the second level decides: had the label, the notation or
        // the string turned the lift back on, 6 would push and leave a 5 there instead of 0.
        QVERIFY(!runText(*calc, link, QStringLiteral("5\nenter\nlbl 3\nfix 2\n\"s\"\n6\n+")));
        QCOMPARE(calc->getStackValue(0), 11.0);
        QCOMPARE(calc->getStackValue(1), 0.0);
    }

    // ---- Labels, calls and sections

    void subroutineCallAndReturn()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("xeq 1\nsto 3\nstop\nlbl 1\npi\nrtn")));
        QCOMPARE(calc->getMemory(3), M_PI);
    }

    void returnWithoutCallContinues()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("rtn\n5\nsto 1")));
        QCOMPARE(calc->getMemory(1), 5.0);
    }

    void callOnTheLastStepPushesNoReturn()
    {
        // Returning from a call that pushed nothing continues after the RTN.
        CalcTestLink link(1, 1);
        // The order is GTO 5, XEQ 1, then LBL 1 down to STOP. With a return pushed, RTN would go
        // back past the last step and memory 3 would stay 0.
        QVERIFY(!runText(*calc, link, QStringLiteral("gto 5\nlbl 1\n7\nsto 2\nrtn\n1\nsto 3\nstop\nlbl 5\nxeq 1")));
        QCOMPARE(calc->getMemory(2), 7.0);
        QCOMPARE(calc->getMemory(3), 1.0);
    }

    void indirectJumpsAndLaterLabelsWin()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link,
                         QStringLiteral("12\nsto 4\ngtoi 4\nlbl 12\n1\nsto 1\nstop\nlbl 12\n2\nsto 1")));
        QCOMPARE(calc->getMemory(1), 2.0);
    }

    void twentyFirstNestedCallFails()
    {
        CalcTestLink link(1, 1);
        MessageCatcher messages;
        // ADD counts the entries into the subroutine: one by falling in, then one for each of the
        // 20 calls that fit. The 21st XEQ fails before the label is reached again, so memory 0
        // stops at 21.
        QVERIFY(runText(*calc, link, QStringLiteral("lbl 1\n1\nadd 0\nxeq 1\nrtn")));
        QCOMPARE(calc->getMemory(0), 21.0);
        QCOMPARE(messages.texts, QStringList(errorText(ErrorStrings::Err68)));
        QCOMPARE(messages.texts.at(0), QStringLiteral("Sorry, you cannot have more than 20 XEQ statements without a RTN."));
    }

    void loopsCountDownAndUp()
    {
        CalcTestLink link(1, 1);
        // DSE takes 1 from memory 1 and compares it with the limit in X, here 0. The memory goes
        // 5, 4, 3, 2, 1, 0; reaching the limit skips the GTO, so the body runs five times.
        QVERIFY(!runText(*calc, link, QStringLiteral("5\nsto 1\nlbl 1\n1\nadd 2\n0\ndse 1\ngto 1")));
        QCOMPARE(calc->getMemory(2), 5.0);
        QCOMPARE(calc->getMemory(1), 0.0);
        // ISG adds 1 and loops while the memory is not above the limit 3: values 1, 2 and 3 jump
        // back, 4 skips the GTO. The body runs four times, and memory 1 ends one past the limit.
        QVERIFY(!runText(*calc, link, QStringLiteral("0\nsto 1\n0\nsto 2\nlbl 1\n1\nadd 2\n3\nisg 1\ngto 1")));
        QCOMPARE(calc->getMemory(2), 4.0);
        QCOMPARE(calc->getMemory(1), 4.0);
    }

    void entrySectionRunsFirstAndExitLast()
    {
        CalcTestLink link(1, 3);
        fillFirstColumn(link, 3);
        // ENTRY sets memory 5 to 100 once, the rows add 1, 2 and 3, and EXIT copies the 106
        // afterwards. Run per row, ENTRY would reset the sum, and the STOP keeps the row passes
        // out of both sections.
        QVERIFY(!runText(*calc, link,
                         QStringLiteral("rclv 0\nrcl 5\n+\nsto 5\nstop\n"
                                        "entry\n100\nsto 5\nend\n"
                                        "exit\nrcl 5\nsto 6\nend")));
        QCOMPARE(calc->getMemory(5), 106.0);
        QCOMPARE(calc->getMemory(6), 106.0);
    }

    void mainPartWithoutStopRunsIntoTheSections()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nadd 7\nentry\n2\nadd 7\nend")));
        // The entry section once, then the main part, through the section as ordinary steps.
        QCOMPARE(calc->getMemory(7), 5.0);
    }

    void abortCommandFailsSilently()
    {
        CalcTestLink link(1, 1);
        MessageCatcher messages;
        QVERIFY(runText(*calc, link, QStringLiteral("1\nsto 1\nabort\n2\nsto 1")));
        QCOMPARE(calc->getMemory(1), 1.0);
        QVERIFY(messages.texts.isEmpty());
    }

    // ---- Tests and value selection

    void tests_data()
    {
        QTest::addColumn<QString>("test");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("holds");
        QTest::newRow("x > y") << "x > y" << 2.0 << 1.0 << true;
        QTest::newRow("x > y equal") << "x > y" << 1.0 << 1.0 << false;
        QTest::newRow("x <= y") << "x <= y" << 1.0 << 1.0 << true;
        QTest::newRow("x >= y") << "x >= y" << 0.5 << 1.0 << false;
        QTest::newRow("x < y") << "x < y" << 0.5 << 1.0 << true;
        QTest::newRow("x = y within 1e-12") << "x = y" << 1.0 << 1.0000000000001 << true;
        QTest::newRow("x = y far apart") << "x = y" << 1.0 << 1.001 << false;
        QTest::newRow("0 equals only 0") << "x = y" << 0.0 << 1e-300 << false;
        QTest::newRow("x != y") << "x != y" << 0.0 << 1e-300 << true;
        QTest::newRow("x != y near") << "x != y" << 3.0 << 3.0 << false;
    }

    void tests()
    {
        QFETCH(QString, test);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, holds);
        CalcTestLink link(1, 1);
        calc->setMemory(1, 0);
        // y is pushed first so that x ends on top, and 17 digits keep each double exact. A test
        // that holds goes on to CONST 7; one that fails skips that single step, so STO 1 stores x
        // instead.
        const QString text = QStringLiteral("dconst %1\ndconst %2\n%3\nconst 7\nsto 1")
                                 .arg(y, 0, 'g', 17)
                                 .arg(x, 0, 'g', 17)
                                 .arg(test);
        QVERIFY(!runText(*calc, link, text));
        QCOMPARE(calc->getMemory(1), holds ? 7.0 : x);
    }

    // A skip or a double constant on the last steps goes past the end,
    // which ends the pass as the end does.
    void stepsPastTheEndEndThePass_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<double>("x");
        QTest::newRow("skip on the last step") << "1\n2\nx < y" << 2.0;
        // A double constant takes two steps, so moving on from it goes beyond the last one.
        QTest::newRow("double constant last") << "1\ndconst 0.1" << 0.1;
        QTest::newRow("skip in a call on the last step") << "xeq 1\nstop\nlbl 1\n1\n2\nx < y" << 2.0;
    }

    void stepsPastTheEndEndThePass()
    {
        QFETCH(QString, program);
        QFETCH(double, x);
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, program));
        QCOMPARE(calc->getStackValue(0), x);
        QVERIFY(!calc->getIsRunning());
    }

    void skippingADoubleConstantLandsOnItsSecondHalf()
    {
        CalcTestLink link(1, 1);
        // The failed test skips one step, the first half of 9.5. The second half by itself pushes
        // nothing, so the 2 is still in X for the store.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\n2\nx < y\n9.5\nsto 1")));
        QCOMPARE(calc->getMemory(1), 2.0);
    }

    void aProgramChangedBetweenRunsRunsAsChanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("memory");
        QTest::addColumn<double>("expected");
        QTest::newRow("unchanged") << 0 << 1 << 1.5;
        QTest::newRow("the store's operand") << 1 << 4 << 1.5;
        QTest::newRow("the constant") << 2 << 1 << 7.25;
        QTest::newRow("every step replaced") << 3 << 1 << 2.5;
        QTest::newRow("the store's code") << 4 << 1 << 0.0;
        QTest::newRow("a copy changed") << 5 << 1 << 4.0;
    }

    // A program run once and changed in place (or a copy of it changed) runs
    // its steps as they are now, not as they were decoded for the first run.
    void aProgramChangedBetweenRunsRunsAsChanged()
    {
        QFETCH(int, change);
        QFETCH(int, memory);
        QFETCH(double, expected);
        CalcTestLink link(1, 1);
        // 1.5 compiles to a double constant over steps 0 and 1, which puts the store at step 2;
        // the changes below rely on these positions.
        CProgramData program = compile(QStringLiteral("1.5\nsto 1"));
        QCOMPARE(program.getStepCode(0), int(DConst));
        QCOMPARE(program.getStepCode(2), int(Sto));
        QVERIFY(!runProgram(*calc, link, program));
        QCOMPARE(calc->getMemory(1), 1.5);
        // Both memories are cleared so that a value left by the first run cannot pass for the
        // second run's result.
        calc->setMemory(1, 0);
        calc->setMemory(memory, 0);
        CProgramData copy = program;
        switch (change) {
        case 1: program.setStep(2, Sto, 4); break;
        case 2: QVERIFY(program.setDoubleConstant(0, 7.25)); break;
        case 3: program.setProgramData(compile(QStringLiteral("2.5\nsto 1")).getProgramData()); break;
        case 4: program.setStep(2, Empty, 0); break;
        case 5: QVERIFY(copy.setDoubleConstant(0, 4.0)); break;
        default: break;
        }
        QVERIFY(!runProgram(*calc, link, change == 5 ? copy : program));
        QCOMPARE(calc->getMemory(memory), expected);
        if (change != 5)
            return;
        // The program the copy came from keeps its own steps.
        QVERIFY(!runProgram(*calc, link, program));
        QCOMPARE(calc->getMemory(1), 1.5);
    }

    void statusFlagTest()
    {
        CalcTestLink link(1, 2);
        // Row 1 is empty: RCLi sets flags 0 and 1.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nsto 9\nrcli 9\ntest 1\nconst 4\nsto 1")));
        QCOMPARE(calc->getMemory(1), 4.0);
        link.put(1, 0, 3);
        // The cell now holds 3, so flag 1 stays clear, TEST 1 skips CONST 4 and the store takes
        // the value read.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nsto 9\nrcli 9\ntest 1\nconst 4\nsto 1")));
        QCOMPARE(calc->getMemory(1), 3.0);
        QVERIFY(!calc->getStatusFlag(1));
        QVERIFY(!calc->getStatusFlag(9));
    }

    void boolOperators_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("op");
        QTest::addColumn<double>("result");
        QTest::newRow("y > x") << "3\n2" << 0 << 1.0;
        QTest::newRow("y >= x") << "2\n2" << 1 << 1.0;
        QTest::newRow("y < x") << "3\n2" << 2 << 0.0;
        QTest::newRow("y <= x") << "2\n3" << 3 << 1.0;
        QTest::newRow("approximately equal") << "1\n1.0000000000001" << 4 << 1.0;
        QTest::newRow("not approximately equal") << "1\n1.0000000000001" << 5 << 0.0;
        // The logarithm of -1 is NaN, which counts as true because it is not zero.
        QTest::newRow("or with NaN") << "0\n-1\nln" << 6 << 1.0;
        QTest::newRow("or of zeros") << "0\n0" << 6 << 0.0;
        QTest::newRow("and") << "2\n0" << 7 << 0.0;
        QTest::newRow("and of non-zeros") << "2\n-1" << 7 << 1.0;
    }

    void boolOperators()
    {
        QFETCH(QString, setup);
        QFETCH(int, op);
        QFETCH(double, result);
        CalcTestLink link(1, 1);
        // 77 lies under the operands. It must end up in the second level, which shows that BOOL
        // takes two values and gives back one.
        QVERIFY(!runText(*calc, link, QStringLiteral("77\n%1\nbool %2").arg(setup).arg(op)));
        QCOMPARE(calc->getStackValue(0), result);
        QCOMPARE(calc->getStackValue(1), 77.0);
    }

    void ifElseChoosesByZ()
    {
        CalcTestLink link(1, 1);
        // Z is the first value pushed. Non-zero keeps Y, here 10; zero keeps X, here 20.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\n10\n20\nifelse")));
        QCOMPARE(calc->getStackValue(0), 10.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("0\n10\n20\nifelse")));
        QCOMPARE(calc->getStackValue(0), 20.0);
    }

    // ---- Memories and strings

    void memoryArithmetic()
    {
        CalcTestLink link(1, 1);
        // Memory 1 goes 10, 14, 12, 36, 9. Dividing memory 2 by 0 does not fail the run but stores
        // MPLargeNumber.
        QVERIFY(!runText(*calc, link, QStringLiteral("10\nsto 1\n4\nadd 1\n2\nsub 1\n3\nmul 1\n4\ndiv 1\n0\ndiv 2")));
        QCOMPARE(calc->getMemory(1), 9.0);
        QCOMPARE(calc->getMemory(2), MPLargeNumber);
        // Memory 3 holds 7, so STOR, RCLR and ADDI work on memory 7: 42 is stored, read back and
        // raised by 3 to 45. The 5 and the 3 pushed later leave the recalled 42 at level 2.
        QVERIFY(!runText(*calc, link, QStringLiteral("7\nsto 3\n42\nstor 3\n0\nrclr 3\n5\nsto 4\n3\naddi 3")));
        QCOMPARE(calc->getMemory(7), 45.0);
        QCOMPARE(calc->getStackValue(2), 42.0); // what rclr pushed
    }

    void textRegisterAndMemories()
    {
        CalcTestLink link(1, 1);
        // The register is overwritten with "x" before RCLA, so "abc" in it can come just from text
        // memory 2.
        QVERIFY(!runText(*calc, link, QStringLiteral("\"abc\"\nstoa 2\nalpha \"x\"\nrcla 2")));
        QCOMPARE(calc->getAlphaRegister(), QStringLiteral("abc"));
        QCOMPARE(calc->getAlphaMemory(2), QStringLiteral("abc"));
        QVERIFY(!runText(*calc, link, QStringLiteral("cm")));
        QVERIFY(calc->getAlphaMemory(2).isNull());
    }

    // ---- Errors

    void errors_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("patchStep");
        QTest::addColumn<int>("patchCode");
        QTest::addColumn<float>("patchOperand");
        QTest::addColumn<int>("message");
        // A patchStep of -1 runs the text as compiled. Other rows overwrite that step's code and
        // operand after compiling, so the bad operand is met at run time. The last column is the
        // number of the expected message.
        QTest::newRow("bool above 7") << "1\n2\nbool 8" << -1 << 0 << 0.0f << 63;
        // Column 2 is the one errors() turns into a text column, so a command that needs numbers
        // from it reports 64.
        QTest::newRow("rsum on text") << "rsum 2" << -1 << 0 << 0.0f << 64;
        QTest::newRow("fit on text") << "1\nlin 2" << -1 << 0 << 0.0f << 64;
        QTest::newRow("tbl on text") << "1\n2\n0\ntbl" << -1 << 0 << 0.0f << 64;
        QTest::newRow("Mi negative") << "-1\nsto 1\nmi 1" << -1 << 0 << 0.0f << 66;
        // The memory holds the target's number, so the operand 1 is valid and the 150 found in it
        // is what fails.
        QTest::newRow("stor outside") << "150\nsto 1\nstor 1" << -1 << 0 << 0.0f << 67;
        QTest::newRow("rclr negative") << "-3\nsto 1\nrclr 1" << -1 << 0 << 0.0f << 67;
        QTest::newRow("STOi negative") << "-1\nsto 1\nstoi 1" << -1 << 0 << 0.0f << 69;
        QTest::newRow("CLRi negative") << "-1\nsto 1\nclri 1" << -1 << 0 << 0.0f << 69;
        QTest::newRow("RCLi negative") << "-1\nsto 1\nrcli 1" << -1 << 0 << 0.0f << 70;
        QTest::newRow("empty string") << "\"\"" << -1 << 0 << 0.0f << 71;
        QTest::newRow("string slot outside") << "pi" << 0 << int(Alpha) << 500.0f << 72;
        QTest::newRow("undefined label") << "gto 5" << -1 << 0 << 0.0f << 73;
        QTest::newRow("call to undefined label") << "xeq 7" << -1 << 0 << 0.0f << 73;
        QTest::newRow("label above 99") << "150\nsto 1\ngtoi 1" << -1 << 0 << 0.0f << 73;
        QTest::newRow("RCLv of a missing column") << "rclv 9" << -1 << 0 << 0.0f << 75;
        QTest::newRow("Mv of a missing column") << "mv 3" << -1 << 0 << 0.0f << 75;
        QTest::newRow("diff of a missing column") << "diff 3" << -1 << 0 << 0.0f << 75;
        QTest::newRow("tbl of a missing column") << "1\n0\n7\ntbl" << -1 << 0 << 0.0f << 75;
        // The integer part is the row: 5 is one past the last row of the five-row window.
        QTest::newRow("RCLi outside") << "5.01\nsto 1\nrcli 1" << -1 << 0 << 0.0f << 76;
        QTest::newRow("Mi outside") << "0.07\nsto 1\nmi 1" << -1 << 0 << 0.0f << 76;
        QTest::newRow("getcell outside") << "10\n0\ngetcell" << -1 << 0 << 0.0f << 76;
        QTest::newRow("STOa above 9") << "pi" << 0 << int(StoA) << 12.0f << 77;
        QTest::newRow("prmt above 9") << "pi" << 0 << int(Prompt) << 10.0f << 77;
        QTest::newRow("STO above 99") << "pi" << 0 << int(Sto) << 150.0f << 78;
        // After a step on the stack alone, where runs of such steps go on
        // without the general step.
        QTest::newRow("STO above 99 after a constant") << "pi\npi" << 1 << int(Sto) << 150.0f << 78;
        QTest::newRow("RCL negative after a constant") << "pi\npi" << 1 << int(Rcl) << -1.0f << 78;
        // Step 4 is the second pi inside the subroutine, so the run fails with a call still open.
        QTest::newRow("RCL above 99 inside a call") << "xeq 1\nstop\nlbl 1\npi\npi\nrtn" << 4 << int(Rcl) << 100.0f << 78;
        QTest::newRow("DSE above 99") << "pi" << 0 << int(Dse) << 100.0f << 78;
        QTest::newRow("peek negative") << "pi" << 0 << int(Peek) << -2.0f << 78;
        QTest::newRow("ADDi indirect outside") << "500\nsto 1\n3\naddi 1" << -1 << 0 << 0.0f << 78;
        QTest::newRow("setcell negative row") << "-1\n0\n5\nsetcell" << -1 << 0 << 0.0f << 79;
        QTest::newRow("setcell negative column") << "0\n-2\n5\nsetcell" << -1 << 0 << 0.0f << 79;
        // A store too far out reports the size limit (1 for rows, 0 for columns), not the messages
        // for a negative position or a read from outside.
        QTest::newRow("STOi past the row limit") << "1000000\nsto 1\nstoi 1" << -1 << 0 << 0.0f << 1;
        QTest::newRow("setcell past the column limit") << "0\n1000\n5\nsetcell" << -1 << 0 << 0.0f << 0;
    }

    void errors()
    {
        QFETCH(QString, program);
        QFETCH(int, patchStep);
        QFETCH(int, patchCode);
        QFETCH(float, patchOperand);
        QFETCH(int, message);
        CalcTestLink link(3, 5);
        link.setTextColumn(2);
        CProgramData p = compile(program);
        if (patchStep >= 0)
            p.setStep(patchStep, patchCode, patchOperand);
        MessageCatcher messages;
        QVERIFY(runProgram(*calc, link, p));
        QCOMPARE(messages.texts, QStringList(errorText(ErrorStrings::ErrorStringId(message))));
        QVERIFY(!calc->getIsRunning());
    }

    void singleChecksReportTheirMessages()
    {
        CalcTestLink link(2, 3);
        link.setTextColumn(1);
        MessageCatcher messages;
        // These return true for failure. The last argument asks for numbers, so text column 1
        // passes with false and fails with true, while column 2 does not exist in a two-column
        // window.
        QVERIFY(!Calculator::checkColumn(link, 1, false));
        QVERIFY(Calculator::checkColumn(link, 1, true));
        QVERIFY(Calculator::checkColumn(link, 2, false));
        QVERIFY(!Calculator::checkCell(link, 2, 0, true));
        QVERIFY(Calculator::checkCell(link, 3, 0, false));
        QVERIFY(Calculator::checkCell(link, 0, -1, false));
        QCOMPARE(messages.texts, QStringList({errorText(ErrorStrings::Err64), errorText(ErrorStrings::Err75),
                                              errorText(ErrorStrings::Err76), errorText(ErrorStrings::Err76)}));
        QString text;
        QVERIFY(!Calculator::checkStr(0, {QStringLiteral("s")}, text));
        QCOMPARE(text, QStringLiteral("s"));
    }

    // ---- Abort, endless loops and a closing window

    // Step by step a run polls at every row; over blocks of rows, at the
    // start of each block, so an abort asked for in a block stops the run
    // after that block's rows.
    void abortStopsAtTheNextPoll_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("lastWritten");
        // The label keeps this program from running in blocks, so the poll ahead of row 11 already
        // sees the abort asked for at row 10.
        QTest::newRow("step by step: within one row") << "lbl 9\nrclv 0\nstov 1" << 10;
        QTest::newRow("over blocks: at the end of the block") << "rclv 0\nstov 1"
                                                              << Calculator::ColumnBlockRows - 1;
    }

    void abortStopsAtTheNextPoll()
    {
        QFETCH(QString, program);
        QFETCH(int, lastWritten);
        const int rows = 3 * Calculator::ColumnBlockRows;
        CalcTestLink link(2, rows);
        fillFirstColumn(link, rows);
        // The hook asks for the abort from inside the write of row 10, so the rows filled after it
        // show when the run noticed.
        link.onWrite = [](int row, int) {
            if (row == 10)
                MPApplication::instance()->setAbortState();
        };
        QVERIFY(runText(*calc, link, program));
        QVERIFY(link.filled(lastWritten, 1));
        QVERIFY(!link.filled(lastWritten + 1, 1));
        QVERIFY(!calc->getIsRunning());
    }

    void escapeKeyStopsARun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("command-period") << int(Qt::Key_Period) << int(Qt::ControlModifier);
    }

    void escapeKeyStopsARun()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget target;
        const int rows = 3 * Calculator::ColumnBlockRows;
        CalcTestLink link(2, rows);
        fillFirstColumn(link, rows);
        int postedAt = -1;
        link.onWrite = [&](int row, int) {
            // Posting just queues the key press; it takes effect when a poll processes events, at
            // the start of the next block. Row 100 must lie in the first block for the expected
            // last row to hold.
            if (row == 100) {
                postedAt = row;
                QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key,
                                                                   Qt::KeyboardModifiers(modifiers)));
            }
        };
        // A clock always past the interval: the block's poll, which reads
        // the clock, processes the events.
        AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
        const bool failed = runText(*calc, link, QStringLiteral("rclv 0\nstov 1"));
        // The real clock comes back before the first check, because a failing QVERIFY returns at
        // once and would leave the replacement to later tests.
        AbortCheck::setElapsedSource(nullptr);
        QVERIFY(failed);
        QCOMPARE(postedAt, 100);
        int last = 0;
        while (last + 1 < rows && link.filled(last + 1, 1))
            ++last;
        QCOMPARE(last, Calculator::ColumnBlockRows - 1);
    }

    // A change that an event makes while the abort check lets events run is
    // seen by the following rows: here column 1 becomes a text column, and
    // the rows after the block whose poll ran the event go step by step.
    void changeMadeByAnEventDuringARunIsSeen()
    {
        QObject target;
        const int rows = 3 * Calculator::ColumnBlockRows;
        CalcTestLink link(2, rows);
        fillFirstColumn(link, rows);
        link.onWrite = [&](int row, int) {
            // The queued connection holds the change back until a poll lets events run; a direct
            // call would change the column in the middle of a block's writes.
            if (row == 100)
                QMetaObject::invokeMethod(&target, [&link] { link.setTextColumn(1); }, Qt::QueuedConnection);
        };
        AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
        const bool failed = runText(*calc, link, QStringLiteral("rclv 0\nstov 1"));
        AbortCheck::setElapsedSource(nullptr);
        QVERIFY(!failed);
        QVERIFY(link.col(1).text);
        // Numbers up to the poll that ran the event, texts after it.
        const int firstText = Calculator::ColumnBlockRows;
        for (int r = 0; r < firstText; ++r)
            QCOMPARE(link.at(r, 1), r + 1.0);
        for (int r = firstText; r < rows; ++r) {
            QVERIFY(link.filled(r, 1));
            // A text cell is filled but reads as 0 here, which tells it from a number.
            QCOMPARE(link.at(r, 1), 0.0);
        }
    }

    void endlessLoopIsStoppedByTheAbortCheck()
    {
        CalcTestLink link(1, 1);
        QWidget target;
        QTimer::singleShot(30, &target, [&target] {
            // The key press is posted from the event loop after 30 ms, so the program ends just if
            // its jumps poll the abort check and that check lets events run.
            QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        QElapsedTimer timer;
        timer.start();
        QVERIFY(runText(*calc, link, QStringLiteral("lbl 1\n1\nadd 1\ngto 1"), 0, 1, 20));
        QVERIFY(calc->getMemory(1) > 0.0);
        QVERIFY(timer.elapsed() < 10000);
    }

    void closedWindowIsNotTouched()
    {
        CalcTestLink link(2, 20);
        fillFirstColumn(link, 20);
        link.onWrite = [&link](int row, int) {
            if (row == 3)
                link.closeWindow();
        };
        MessageCatcher messages;
        QVERIFY(runText(*calc, link, QStringLiteral("rclv 0\nstov 1")));
        QCOMPARE(link.faults, 0);
        QVERIFY(messages.texts.isEmpty());
        // Nothing of the closing bracket reaches a window that is gone.
        QCOMPARE(link.events, QStringList({"remember", "open"}));
        QVERIFY(!calc->getIsRunning());
    }

    void windowClosedDuringADialog()
    {
        CalcTestLink link(2, 3);
        services.duringDialog = [&link] { link.closeWindow(); };
        // The window closes while INPT waits for its answer, so the run must look again before
        // STOV 1: it fails with no cell written.
        QVERIFY(runText(*calc, link, QStringLiteral("inpt 1\n1\nstov 1")));
        QCOMPARE(services.inputs, 1);
        QCOMPARE(link.faults, 0);
        QCOMPARE(link.writes, 0);
    }

    // Steps on the stack and memories alone do not look at the window; the
    // one after a jump, whose abort poll can run events, must.
    void windowClosedInAJumpsPollStopsTheNextStep()
    {
        CalcTestLink link(1, 1);
        QObject target;
        AbortCheck check;
        check.start();
        // Posted after the start, which runs the events pending then.
        QMetaObject::invokeMethod(&target, [&link] { link.closeWindow(); }, Qt::QueuedConnection);
        AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
        // The program loops 50 times by itself, so PollsBetweenChecks must stay below 50 for the
        // events to run before the loop is over.
        const bool failed = calc->runCalcProgram(
            link, compile(QStringLiteral("50\nsto 1\nlbl 1\n1\nadd 2\n0\ndse 1\ngto 1")), check, 0, 1);
        AbortCheck::setElapsedSource(nullptr);
        check.stop();
        QVERIFY(failed);
        QCOMPARE(link.faults, 0);
        // The row's first poll and then one per jump: events run in poll
        // PollsBetweenChecks + 1, that of the jump ending pass
        // PollsBetweenChecks, and no step of the pass after it runs.
        QCOMPARE(calc->getMemory(2), double(AbortCheck::PollsBetweenChecks));
        QCOMPARE(calc->getMemory(1), 50.0 - AbortCheck::PollsBetweenChecks);
    }

    void nullWindowFailsAtOnce()
    {
        AbortCheck check;
        // The cast picks the overload that takes a window in place of a link.
        QVERIFY(calc->runCalcProgram(static_cast<DataWindow *>(nullptr), compile(QStringLiteral("pi")), check, 0, 1));
        QVERIFY(!calc->getIsRunning());
    }

    void runInsideARunIsRefused()
    {
        CalcTestLink link(1, 1);
        bool innerFailed = false;
        // VIEW opens its dialog in the middle of the outer run, and the inner run is tried on the
        // same calculator there. It is refused, so memory 5 stays 0, and the outer run still
        // succeeds.
        services.duringDialog = [&] {
            CalcTestLink other(1, 1);
            innerFailed = runText(*calc, other, QStringLiteral("pi\nsto 5"));
        };
        QVERIFY(!runText(*calc, link, QStringLiteral("view 0")));
        QVERIFY(innerFailed);
        QCOMPARE(calc->getMemory(5), 0.0);
    }

    // ---- Dialogs and scripts

    void inputDialogFillsMemories()
    {
        CalcTestLink link(1, 3);
        calc->setMemory(0, 1.5);
        calc->setAlphaMemory(0, QStringLiteral("first"));
        calc->setAlphaMemory(1, QStringLiteral("second"));
        services.answers = {10, 20};
        // INPT 2 asks for memories 0 and 1, titled by the text register and labelled by text
        // memories 0 and 1. The later rows pass over it, and INDEX pushes the row number from 0,
        // so row 2 stores 2.
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Title\"\ninpt 2\nindex\nstov 0")));
        // Shown once, on the first row.
        QCOMPARE(services.inputs, 1);
        QCOMPARE(services.lastTitle, QStringLiteral("Title"));
        QCOMPARE(services.lastLabels, QStringList({"first", "second"}));
        QCOMPARE(services.lastValues, QVector<double>({1.5, 0.0}));
        QCOMPARE(calc->getMemory(0), 10.0);
        QCOMPARE(calc->getMemory(1), 20.0);
        QCOMPARE(link.at(2, 0), 2.0);
    }

    void inputAsksAtMostSixValues()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("inpt 9")));
        QCOMPARE(services.lastValues.size(), 6);
    }

    void cancelledDialogEndsTheRun()
    {
        CalcTestLink link(1, 1);
        services.accept = false;
        QVERIFY(runText(*calc, link, QStringLiteral("inpt 1\n1\nsto 5")));
        QVERIFY(runText(*calc, link, QStringLiteral("prmt 1\n1\nsto 5")));
        QCOMPARE(calc->getMemory(5), 0.0);
    }

    void promptAndView()
    {
        CalcTestLink link(1, 1);
        calc->setAlphaMemory(3, QStringLiteral("Label"));
        calc->setMemory(3, 4.0);
        services.answers = {8.0};
        // PRMT 3 takes its title from text memory 3, its message from the text register and its
        // starting value from memory 3, where the answer goes back.
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Describe\"\nprmt 3")));
        QCOMPARE(services.lastTitle, QStringLiteral("Label"));
        QCOMPARE(services.lastMessage, QStringLiteral("Describe"));
        QCOMPARE(services.lastValues, QVector<double>({4.0}));
        QCOMPARE(calc->getMemory(3), 8.0);
        calc->clearAlphaMemory();
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Results\"\nview 2")));
        QCOMPARE(services.lastTitle, QStringLiteral("Results"));
        QVERIFY(services.lastLabels.isEmpty()); // no labels when every one is empty
        QCOMPARE(services.lastValues.size(), 2);
    }

    void builtInDialogsAskAndShow()
    {
        // Without a services object the calculator opens its own dialogs, which block runText
        // until something closes them.
        calc->setRunServices(nullptr);
        CalcTestLink link(1, 1);
        calc->setAlphaMemory(0, QStringLiteral("Width"));
        calc->setMemory(0, 1.5);
        QStringList shownFields;
        QString copied;
        // Answers each dialog once it is open: edits the first field, presses
        // Copy where offered, accepts.
        QTimer answerer;
        // The timer fires inside the dialog's own event loop, which is how test code gets to run
        // while runText is blocked. Until a dialog is open, answer() returns and the timer tries
        // again.
        answerer.setInterval(5);
        auto answer = [&] {
            QDialog *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog is worked on so that this answer is given once; it is
            // started again for the second dialog.
            answerer.stop();
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            for (QLineEdit *field : fields)
                shownFields << field->text();
            // A field that can be edited gets 12.25, which INPT 1 stores in memory 0 and VIEW 1
            // then shows.
            if (!fields.isEmpty() && !fields.first()->isReadOnly())
                fields.first()->setText(QStringLiteral("12.25"));
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Copy"))
                    button->click();
            copied = QApplication::clipboard()->text();
            dialog->accept();
        };
        connect(&answerer, &QTimer::timeout, this, answer);
        answerer.start();
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Size\"\ninpt 1")));
        QCOMPARE(calc->getMemory(0), 12.25);
        answerer.start();
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Results\"\nview 1")));
        QCOMPARE(shownFields, QStringList({"1.5", "12.25"}));
        // The second dialog ran last, so this is its Copy text: label, tab, value, newline.
        QCOMPARE(copied, QStringLiteral("Width\t12.25\n"));
    }

    void scriptCommands()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("\"plot.qsc\"\nsload\nsrun")));
        QCOMPARE(services.lastScript, QStringLiteral("plot.qsc"));
        QCOMPARE(services.runs, 1);
        services.scriptsSucceed = false;
        QVERIFY(runText(*calc, link, QStringLiteral("srun")));
        // Without a plot-script runner the built-in actions fail.
        calc->setRunServices(nullptr);
        QVERIFY(runText(*calc, link, QStringLiteral("\"x\"\nsload")));
    }

    // ---- Tracing

    void singleStepTraceShowsEveryStep()
    {
        CalcTestLink link(1, 1);
        QVector<int> shown;
        connect(calc.data(), &Calculator::ShowCurrentStep, this, [&](int index) {
            shown.append(index);
            // singleStep() from within the signal lets the run go on; without it the run would
            // wait at the first step.
            calc->singleStep();
        });
        // The indices count the listed commands, with 2.5 as one. X is 2.5 and Y is pi, so the
        // test fails and RTN, index 4, is skipped without being shown.
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\n2.5\nsto 1\nx = y\nrtn\nrcl 1"), Calculator::TraceSingleStep));
        QCOMPARE(shown, QVector<int>({0, 1, 2, 3, 5}));
        QCOMPARE(calc->getMemory(1), 2.5);
    }

    void endRequestStopsTracing()
    {
        CalcTestLink link(1, 1);
        int shown = 0;
        connect(calc.data(), &Calculator::ShowCurrentStep, this, [&](int) {
            ++shown;
            // Ends the tracing, not the run: the steps left run on without being shown, so memory
            // 1 still gets pi.
            calc->endRunStop();
        });
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\npi\npi\nsto 1"), Calculator::TraceSingleStep));
        QCOMPARE(shown, 1);
        QCOMPARE(calc->getMemory(1), M_PI);
    }

    void popStackRequestKeepsWaiting()
    {
        CalcTestLink link(1, 1);
        QSignalSpy pops(calc.data(), &Calculator::doPopStack);
        int shown = 0;
        connect(calc.data(), &Calculator::ShowCurrentStep, this, [&](int) {
            ++shown;
            calc->setPopStack();
        });
        // Asking for a pop does not move the run on. It emits doPopStack while the run waits, and
        // this handler then makes the step; hence two steps give two signals of each kind.
        connect(calc.data(), &Calculator::doPopStack, this, [&] { calc->singleStep(); });
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\nsto 1"), Calculator::TraceSingleStep));
        QCOMPARE(shown, 2);
        QCOMPARE(pops.count(), 2);
    }

    void pauseWaitsAndAbortThereFails()
    {
        CalcTestLink link(1, 1);
        int pauses = 0;
        connect(calc.data(), &Calculator::ShowCurrentStep, this, [&](int) {
            ++pauses;
            calc->endRunStop();
        });
        // The run is not traced, so just R/S shows a step; endRunStop() resumes it and the 2 is
        // stored.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nr/s\n2\nsto 1")));
        QCOMPARE(pauses, 1);
        QCOMPARE(calc->getMemory(1), 2.0);
        // The first handler would resume the run, so it must go before one that aborts takes its
        // place.
        disconnect(calc.data(), &Calculator::ShowCurrentStep, this, nullptr);
        connect(calc.data(), &Calculator::ShowCurrentStep, this,
                [] { MPApplication::instance()->setAbortState(); });
        QVERIFY(runText(*calc, link, QStringLiteral("1\nr/s\n3\nsto 1")));
        QCOMPARE(calc->getMemory(1), 2.0);
    }

    void peekShowsAMemoryWhileTracing()
    {
        CalcTestLink link(1, 1);
        QVector<double> xs;
        connect(calc.data(), &Calculator::ShowCurrentStep, this, [&](int) {
            xs.append(calc->getStackValue(0));
            calc->singleStep();
        });
        calc->setMemory(4, 99.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("1\npeek 4\nsto 2"), Calculator::TraceSingleStep));
        // The signal comes after each step has run. PEEK shows the 99 in X for that one step, and
        // the 1 is back by the store, so the calculation is unaffected.
        QCOMPARE(xs, QVector<double>({1.0, 99.0, 1.0}));
        QCOMPARE(calc->getMemory(2), 1.0);
    }

    void animatedTraceWaitsBetweenSteps()
    {
        CalcTestLink link(1, 1);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\nsto 1"), Calculator::TraceAnimated));
        QVERIFY(timer.elapsed() >= 2 * Calculator::AnimationDelay);
        QCOMPARE(calc->getMemory(1), M_PI);
    }

    void stackSignalAtTheEnd()
    {
        CalcTestLink link(1, 1);
        QSignalSpy spy(calc.data(), &Calculator::StackModified);
        QVERIFY(!runText(*calc, link, QStringLiteral("pi\npi\npi")));
        QCOMPARE(spy.count(), 1);
    }

    // ---- The link to a real data window

    // A run over a real window that stops part way: its one undo step gives
    // back exactly the cells written, and redo writes them again.
    void abortedRunOnARealWindowUndoesItsWrites()
    {
        // The run writes its block's rows at once; the abort is asked for
        // as the write reaches row 20000, and the run stops at the next
        // block's poll.
        struct AbortingLink : CalcDataLink {
            using CalcDataLink::CalcDataLink;
            void setValues(int column, int first, int count, const double *values) override
            {
                // The base class writes first, so the block that holds row 20000 is complete in
                // the window when the abort is asked for.
                CalcDataLink::setValues(column, first, count, values);
                if (first <= 20000 && 20000 < first + count)
                    MPApplication::instance()->setAbortState();
            }
        };
        // Rounds up to the end of the block that holds row 20000. With blocks of 1000 rows, say,
        // (20 + 1) * 1000 - 1 = 20999.
        const int last = (20000 / Calculator::ColumnBlockRows + 1) * Calculator::ColumnBlockRows - 1;
        const int rows = 50000;
        DataWindow window(3, rows, nullptr);
        {
            // Keeps the setup writes off the undo stack until the block ends. The ten old values
            // in column 1 make undo restore numbers as well as empty cells.
            DataWindowNoUndo off(&window);
            for (int r = 0; r < rows; ++r)
                window.setDataValueFM(r, 0, r + 1);
            for (int r = 0; r < 10; ++r)
                window.setDataValueFM(r, 1, 100.0 + r);
        }
        window.clearUndoStack();
        AbortingLink link(&window);
        QVERIFY(runText(*calc, link, QStringLiteral("rclv 0\n2\n*\nstov 1")));
        QCOMPARE(window.getColumn(1)->getDataValue(last), 2.0 * (last + 1));
        QVERIFY(!window.getColumn(1)->isFilled(last + 1));
        // The stack was cleared after the setup, so the count of 1 is the aborted run: stopping
        // part way still closes its undo step.
        QCOMPARE(window.undoStack()->count(), 1);

        window.doUndo();
        for (int r = 0; r < rows; ++r) {
            // The first ten rows must get their old numbers back, and the others must be empty
            // again, whether the run reached them or not.
            if (r < 10) {
                QVERIFY(window.getColumn(1)->isFilledNotMasked(r));
                QCOMPARE(window.getColumn(1)->getDataValue(r), 100.0 + r);
            } else if (window.getColumn(1)->isFilled(r)) {
                QFAIL(qPrintable(QString("row %1 stays filled").arg(r)));
            }
        }
        window.doRedo();
        for (int r = 0; r <= last; ++r)
            QCOMPARE(window.getColumn(1)->getDataValue(r), 2.0 * (r + 1));
        QVERIFY(!window.getColumn(1)->isFilled(last + 1));
    }

    void runsOverARealDataWindowAsOneUndoStep()
    {
        // On the heap because the test deletes the window while the link to it still exists.
        auto *window = new DataWindow(3, 10, nullptr);
        for (int r = 0; r < 10; ++r)
            window->setDataValueFM(r, 0, r + 1);
        {
            CalcDataLink link(window);
            QVERIFY(link.isAvailable());
            QCOMPARE(link.rowCount(), 10);
            QCOMPARE(link.columnCount(), 3);
            QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\n2\n*\nstov 1")));
            for (int r = 0; r < 10; ++r) {
                QCOMPARE(window->getColumn(1)->getDataValue(r), 2.0 * (r + 1));
                QVERIFY(window->getColumn(1)->isFilled(r));
            }
            QVERIFY(window->isWindowChanged());
            // The whole run is one step: undo empties column 1 again, redo refills it.
            QVERIFY(window->isUndoAvailable());
            window->doUndo();
            for (int r = 0; r < 10; ++r)
                QVERIFY(!window->getColumn(1)->isFilled(r));
            QVERIFY(!window->isUndoAvailable());
            window->doRedo();
            QCOMPARE(window->getColumn(1)->getDataValue(9), 20.0);

            // A column past the window's last is the calculator's own error.
            MessageCatcher messages;
            // rclv 7 lies outside the window's three columns; a read does not add columns as a
            // store does.
            QVERIFY(runText(*calc, link, QStringLiteral("rclv 7\nstov 1")));
            QCOMPARE(messages.texts, QStringList(errorText(ErrorStrings::Err75)));

            // The link notices the deletion: it reports no rows and refuses a run, even for a
            // program that uses no cell.
            delete window;
            QVERIFY(!link.isAvailable());
            QCOMPARE(link.rowCount(), 0);
            QVERIFY(runText(*calc, link, QStringLiteral("pi")));
        }
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source file.
MP_TEST_MAIN(tst_CalcInterpreter)
#include "tst_calcinterpreter.moc"
