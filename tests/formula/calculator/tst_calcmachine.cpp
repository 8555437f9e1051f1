/*
 * Checks the calculator's stack machine by pushing operands, running commands through doCalcCmd
 * and reading levels back with getStackValue, where level 0 is x and level 1 is y. The boolean
 * passed to pushValue and doCalcCmd is the lift flag: true moves the stack up before a new value
 * goes in, false overwrites x. Further tests cover the memories, display notation, angle mode,
 * program storage and the running flag. Tests that need a calculator build their own, so no state
 * passes from one to the next. The table-driven tests run once per row of their matching _data
 * slot.
 */
#include "formula/CalcCommands.h"
#include "formula/Calculator.h"
#include "formula/numerics/NumericDefs.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>

#include <cmath>

using namespace CalcCmd;

namespace {

// Pushes 1, 2, ..., 24: x holds 24 and level 23 holds 1.
void fillStack(Calculator &calc)
{
    for (int i = 1; i <= Calculator::StackSize; ++i)
        calc.pushValue(i, true);
}

// Puts y then x on a fresh stack.
void setXY(Calculator &calc, double x, double y)
{
    // Clears first, so levels above y read zero whatever was pushed earlier. y has to go in before
    // x because the last value pushed ends up at level 0.
    calc.initCStack();
    calc.pushValue(y, true);
    calc.pushValue(x, true);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows
// to the slot of the same name without the suffix. Renaming one of such a pair without the other
// breaks the link.
class tst_CalcMachine : public QObject
{
    Q_OBJECT
private slots:
    void freshCalculator()
    {
        Calculator calc(nullptr);
        QVERIFY(calc.isDegreeMode());
        QVERIFY(calc.isFixedNotation());
        QCOMPARE(calc.getDisplayDigits(), 5);
        QCOMPARE(calc.getProgram().getMaxSteps(), 2000);
        QCOMPARE(calc.getProgram().getMaxStrings(), 100);
        for (int level = 0; level < Calculator::StackSize; ++level)
            QCOMPARE(calc.getStackValue(level), 0.0);
        QCOMPARE(calc.getMemory(99), 0.0);
        QVERIFY(calc.getAlphaRegister().isNull());
    }

    void pushLiftsAndTheDeepestLevelIsLost()
    {
        Calculator calc(nullptr);
        fillStack(calc);
        // The 25th push drops the 1 from level 23, so the 2 that was at level 22 becomes the
        // deepest value.
        calc.pushValue(25, true);
        QCOMPARE(calc.getStackValue(0), 25.0);
        QCOMPARE(calc.getStackValue(1), 24.0);
        QCOMPARE(calc.getStackValue(23), 2.0);
        calc.pushValue(7, false); // without lift x is overwritten
        QCOMPARE(calc.getStackValue(0), 7.0);
        QCOMPARE(calc.getStackValue(1), 24.0);
    }

    void enterThenNumberOverwritesTheCopy()
    {
        // 3, enter, 4, + gives 7 and leaves the levels below as they were.
        Calculator calc(nullptr);
        // The 10 is a marker beneath the operands. Enter duplicates the 3 into level 1, the push
        // without lift replaces only the upper copy with 4, and the sum 3 + 4 lets the 10 drop
        // back to level 1.
        calc.pushValue(10, true);
        calc.pushValue(3, true);
        calc.doCalcCmd(Enter, 0, true);
        QCOMPARE(calc.getStackValue(1), 3.0);
        calc.pushValue(4, false);
        calc.doCalcCmd(Add, 0, true);
        QCOMPARE(calc.getStackValue(0), 7.0);
        QCOMPARE(calc.getStackValue(1), 10.0);
    }

    void twoOperandCommandOnAFullStackRepeatsTheDeepestLevel()
    {
        Calculator calc(nullptr);
        fillStack(calc);
        // 24 + 23 gives 47 and the rest moves down one level. Level 23 has nothing below it to
        // take from, so it keeps its 1 and level 22 now holds 1 as well.
        calc.doCalcCmd(Add, 0, true);
        QCOMPARE(calc.getStackValue(0), 47.0);
        QCOMPARE(calc.getStackValue(1), 22.0);
        QCOMPARE(calc.getStackValue(21), 2.0);
        QCOMPARE(calc.getStackValue(22), 1.0);
        QCOMPARE(calc.getStackValue(23), 1.0);
    }

    void rollsMoveTheRing()
    {
        Calculator calc(nullptr);
        fillStack(calc);
        // Rolling up brings the deepest value round to x: 1 comes to level 0, 24 moves to level 1
        // and 2 becomes the deepest. Nothing is lost, unlike with a push.
        calc.doCalcCmd(RollUp, 0, true);
        QCOMPARE(calc.getStackValue(0), 1.0);
        QCOMPARE(calc.getStackValue(1), 24.0);
        QCOMPARE(calc.getStackValue(23), 2.0);
        // The first roll down undoes the roll up, and the second sends 24 from x to level 23,
        // leaving 23 in x.
        calc.doCalcCmd(RollDown, 0, true);
        calc.doCalcCmd(RollDown, 0, true);
        QCOMPARE(calc.getStackValue(0), 23.0);
        QCOMPARE(calc.getStackValue(23), 24.0);
    }

    void oneOperandResults_data()
    {
        // Values streamed into a row must match the column types exactly, which is why the command
        // codes are cast to int and whole numbers are written as 9.0 rather than 9.
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("degrees");
        QTest::addColumn<double>("expected");
        // Domain errors are expected to leave this value in x instead of a NaN or an infinity.
        const double error = MPLargeNumber;
        QTest::newRow("abs") << int(Abs) << -2.5 << true << 2.5;
        QTest::newRow("x^2") << int(Square) << -3.0 << true << 9.0;
        QTest::newRow("sqrt") << int(Sqrt) << 9.0 << true << 3.0;
        QTest::newRow("sqrt of -1") << int(Sqrt) << -1.0 << true << error;
        QTest::newRow("sqrt of -4") << int(Sqrt) << -4.0 << true << error;
        QTest::newRow("sqrt of a tiny negative") << int(Sqrt) << -1e-300 << true << error;
        QTest::newRow("log") << int(Log) << 1000.0 << true << 3.0;
        QTest::newRow("log of 0") << int(Log) << 0.0 << true << error;
        QTest::newRow("ln of 0") << int(Ln) << 0.0 << true << error;
        QTest::newRow("exp") << int(Exp) << 0.0 << true << 1.0;
        QTest::newRow("10^x") << int(TenPower) << 2.0 << true << 100.0;
        QTest::newRow("->deg") << int(ToDeg) << M_PI << true << 180.0;
        QTest::newRow("->rad") << int(ToRad) << 180.0 << true << M_PI;
        QTest::newRow("cos of 60 degrees") << int(Cos) << 60.0 << true << 0.5;
        QTest::newRow("sin of 30 degrees") << int(Sin) << 30.0 << true << 0.5;
        QTest::newRow("sin in radians") << int(Sin) << M_PI / 6 << false << 0.5;
        QTest::newRow("tan of 45 degrees") << int(Tan) << 45.0 << true << 1.0;
        // Arguments outside -1 to 1 are pulled to the nearest limit rather than treated as errors:
        // 1.5 counts as 1, giving 90 degrees, and -3 counts as -1, giving 180.
        QTest::newRow("inv-sin clamps 1.5") << int(InvSin) << 1.5 << true << 90.0;
        QTest::newRow("inv-cos clamps -3") << int(InvCos) << -3.0 << true << 180.0;
        QTest::newRow("inv-cos in radians") << int(InvCos) << 0.0 << false << M_PI / 2;
        QTest::newRow("inv-tan of 1") << int(InvTan) << 1.0 << true << 45.0;
        QTest::newRow("1/x") << int(Reciprocal) << 4.0 << true << 0.25;
        QTest::newRow("1/0") << int(Reciprocal) << 0.0 << true << error;
        QTest::newRow("+/-") << int(ChangeSign) << 5.0 << true << -5.0;
    }

    void oneOperandResults()
    {
        QFETCH(int, code);
        QFETCH(double, x);
        QFETCH(bool, degrees);
        QFETCH(double, expected);
        Calculator calc(nullptr);
        calc.setDegRadMode(degrees);
        // The 11 in y is a marker: a one-operand command must replace x and leave level 1 alone.
        setXY(calc, x, 11.0);
        calc.doCalcCmd(code, 0, true);
        // Ordinary results get an absolute tolerance of 1e-12, since degree conversion and
        // trigonometry round. The error value is a fixed constant, so it is compared directly.
        if (expected == MPLargeNumber)
            QCOMPARE(calc.getStackValue(0), expected);
        else
            QVERIFY2(std::fabs(calc.getStackValue(0) - expected) < 1e-12,
                     qPrintable(QString::number(calc.getStackValue(0), 'g', 17)));
        QCOMPARE(calc.getStackValue(1), 11.0);
    }

    void twoOperandResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        QTest::newRow("+") << int(Add) << 6.0 << 2.0 << 8.0;
        QTest::newRow("-") << int(Subtract) << 6.0 << 2.0 << 4.0;
        QTest::newRow("*") << int(Multiply) << 6.0 << 2.0 << 12.0;
        QTest::newRow("/") << int(Divide) << 6.0 << 2.0 << 3.0;
        QTest::newRow("/ by 0") << int(Divide) << 6.0 << 0.0 << MPLargeNumber;
        QTest::newRow("y^x") << int(Power) << 2.0 << 10.0 << 1024.0;
        QTest::newRow("mod") << int(Mod) << 7.0 << 3.0 << 1.0;
        // The quotient is truncated towards zero: -7 / 3 gives -2, and -7 + 6 leaves -1. A floored
        // modulus would give 2 here.
        QTest::newRow("mod keeps the sign of y") << int(Mod) << -7.0 << 3.0 << -1.0;
        QTest::newRow("mod 0") << int(Mod) << 7.0 << 0.0 << MPLargeNumber;
    }

    void twoOperandResults()
    {
        QFETCH(int, code);
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(double, expected);
        Calculator calc(nullptr);
        // The 99 lies below both operands and must arrive at level 1, which shows that the command
        // used up two values and left one.
        calc.pushValue(99, true);
        calc.pushValue(y, true);
        calc.pushValue(x, true);
        calc.doCalcCmd(code, 0, true);
        QCOMPARE(calc.getStackValue(0), expected);
        QCOMPARE(calc.getStackValue(1), 99.0);
    }

    void exchange()
    {
        Calculator calc(nullptr);
        setXY(calc, 1, 2);
        calc.doCalcCmd(Exchange, 0, true);
        QCOMPARE(calc.getStackValue(0), 2.0);
        QCOMPARE(calc.getStackValue(1), 1.0);
    }

    void polarAndRectangular_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("angle");
        QTest::newRow("x = 0, y < 0 is -90") << 0.0 << -2.0 << 2.0 << -90.0;
        // The origin has no angle of its own, and atan2(0, 0) would give 0, so this row pins the
        // convention of 90 degrees when x is 0 and y is not negative.
        QTest::newRow("x = 0, y = 0 is +90") << 0.0 << 0.0 << 0.0 << 90.0;
        QTest::newRow("3, 4") << 3.0 << 4.0 << 5.0 << std::atan2(4.0, 3.0) * 180.0 / M_PI;
        // A plain arctangent of y / x would give -45 here, so the row shows that the signs of both
        // coordinates are taken into account.
        QTest::newRow("second quadrant") << -1.0 << 1.0 << std::sqrt(2.0) << 135.0;
    }

    void polarAndRectangular()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, r);
        QFETCH(double, angle);
        Calculator calc(nullptr);
        setXY(calc, x, y);
        calc.doCalcCmd(ToPolar, 0, true);
        // The radius replaces x and the angle replaces y. Absolute tolerances matter because some
        // expected values are 0, and QCOMPARE compares doubles relatively, leaving no room for a
        // rounding residue such as 1e-16.
        QVERIFY(std::fabs(calc.getStackValue(0) - r) < 1e-12);
        QVERIFY(std::fabs(calc.getStackValue(1) - angle) < 1e-12);
        calc.doCalcCmd(ToRect, 0, true);
        QVERIFY(std::fabs(calc.getStackValue(0) - x) < 1e-12);
        QVERIFY(std::fabs(calc.getStackValue(1) - y) < 1e-12);
    }

    void staticConversionsTakeTheAngleMode()
    {
        double r = 2.0, angle = M_PI / 2;
        // The conversions work in place through the pointers: r comes back as x and angle as y.
        // The cosine of M_PI / 2 is not exactly zero in doubles, hence the small tolerance on r.
        Calculator::to_rect(&r, &angle, false);
        QVERIFY(std::fabs(r) < 1e-15);
        QCOMPARE(angle, 2.0);
        double x = 0.0, y = 1.0;
        Calculator::to_polar(&x, &y, false);
        QCOMPARE(x, 1.0);
        QCOMPARE(y, M_PI / 2);
    }

    void pushesHonourTheLiftFlag()
    {
        Calculator calc(nullptr);
        setXY(calc, 5, 6);
        // Without lift, pi overwrites the 5 in x and the 6 stays at level 1. The random number
        // then arrives with lift and pushes pi up to level 1.
        calc.doCalcCmd(Pi, 0, false);
        QCOMPARE(calc.getStackValue(0), M_PI);
        QCOMPARE(calc.getStackValue(1), 6.0);
        calc.doCalcCmd(Random, 0, true);
        QVERIFY(calc.getStackValue(0) >= 0.0 && calc.getStackValue(0) < 1.0);
        QCOMPARE(calc.getStackValue(1), M_PI);
    }

    void memoriesAndTheirBounds()
    {
        Calculator calc(nullptr);
        setXY(calc, 4.5, 0);
        calc.doCalcCmd(Sto, 7, true);
        QCOMPARE(calc.getMemory(7), 4.5);
        // Recall lifts the stack, so the stored 4.5 is in x and the earlier x, also 4.5, is at
        // level 1.
        calc.doCalcCmd(Rcl, 7, true);
        QCOMPARE(calc.getStackValue(1), 4.5);
        // Memory numbers outside 0-99 reach nothing.
        calc.doCalcCmd(Sto, 100, true);
        calc.doCalcCmd(Sto, -1, true);
        const double before = calc.getStackValue(1);
        calc.doCalcCmd(Rcl, 250, true);
        QCOMPARE(calc.getStackValue(1), before);
        // Reading a memory number past 99 yields 0 rather than failing.
        QCOMPARE(calc.getMemory(100), 0.0);

        calc.setAlphaMemory(3, QStringLiteral("t"));
        calc.setAlphaRegister(QStringLiteral("r"));
        // One command empties the numeric memories, the text memories and the alpha register. The
        // texts must come back as null strings, which is stricter than being empty.
        calc.doCalcCmd(ClearMemory, 0, true);
        QCOMPARE(calc.getMemory(7), 0.0);
        QVERIFY(calc.getAlphaMemory(3).isNull());
        QVERIFY(calc.getAlphaRegister().isNull());
    }

    void memoryStateRoundTrip()
    {
        Calculator calc(nullptr);
        calc.setMemory(0, 1.0);
        calc.setMemory(99, 2.0);
        const QVector<double> saved = calc.saveCalcMemState();
        QCOMPARE(saved.size(), 100);
        // Clearing in between proves that the values checked below come from the restore.
        calc.clearCalcMemory();
        // The list has 102 entries here, and the two beyond memory 99 are ignored. A list that is
        // too short is accepted too: {8.0} sets memory 0 and leaves memory 99 at 2.
        calc.restoreCalcMemoryState(saved + QVector<double>{5.0, 6.0});
        QCOMPARE(calc.getMemory(0), 1.0);
        QCOMPARE(calc.getMemory(99), 2.0);
        calc.restoreCalcMemoryState({8.0});
        QCOMPARE(calc.getMemory(0), 8.0);
        QCOMPARE(calc.getMemory(99), 2.0);
    }

    void notationCommands()
    {
        Calculator calc(nullptr);
        // The second argument carries the digit count. Sci comes first because a new calculator is
        // already in fixed notation, so the switch can be seen in both directions.
        calc.doCalcCmd(Sci, 3, true);
        QVERIFY(!calc.isFixedNotation());
        QCOMPARE(calc.getDisplayDigits(), 3);
        calc.doCalcCmd(Fix, 8, true);
        QVERIFY(calc.isFixedNotation());
        QCOMPARE(calc.getDisplayDigits(), 8);
    }

    void interpreterOnlyCodesAreIgnoredByKeys_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("int") << int(Int);
        QTest::newRow("frac") << int(Frac);
        QTest::newRow("const") << int(Const);
        QTest::newRow("index") << int(Index);
        QTest::newRow("norm") << int(Norm);
        QTest::newRow("code 200") << 200;
    }

    void interpreterOnlyCodesAreIgnoredByKeys()
    {
        QFETCH(int, code);
        Calculator calc(nullptr);
        // 2.75 has both a whole and a fractional part, so cutting it to 2 or 0.75 would show. The
        // spy is created after this setup, so it counts only what the tested command emits.
        setXY(calc, 2.75, 1);
        QSignalSpy modified(&calc, &Calculator::StackModified);
        calc.doCalcCmd(code, 0, true);
        QCOMPARE(calc.getStackValue(0), 2.75);
        QCOMPARE(calc.getStackValue(1), 1.0);
        QCOMPARE(modified.count(), 0);
    }

    void stackQueriesAndResets()
    {
        Calculator calc(nullptr);
        fillStack(calc);
        QCOMPARE(calc.getStackValue(-1), 0.0);
        QCOMPARE(calc.getStackValue(24), 0.0);
        // Rolling first means the clear is tested on a stack that has been rotated. Level 5 holds
        // 20 at that point, so reading 0 afterwards is a real change.
        calc.doCalcCmd(RollUp, 0, true);
        calc.clearCStack();
        QCOMPARE(calc.getStackValue(5), 0.0);
        calc.pushValue(1, true);
        calc.pushValue(2, true);
        calc.initCStack();
        QCOMPARE(calc.getStackValue(0), 0.0);
        QCOMPARE(calc.getStackValue(1), 0.0);
    }

    void angleModeSignalsOnlyChanges()
    {
        Calculator calc(nullptr);
        QSignalSpy spy(&calc, &Calculator::DegRadModeChanged);
        // Degrees are already the default, so setting them again must stay silent. Only the switch
        // to radians emits, and the signal carries the new mode, false.
        calc.setDegRadMode(true);
        QCOMPARE(spy.count(), 0);
        calc.setDegRadMode(false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(!calc.isDegreeMode());
    }

    void programAndRequests()
    {
        Calculator calc(nullptr);
        CProgramData program(10, 3);
        program.setStep(0, Pi, 0.0f);
        QSignalSpy modified(&calc, &Calculator::ProgramModified);
        calc.setProgram(program);
        QCOMPARE(modified.count(), 1);
        QCOMPARE(calc.getProgram().getMaxSteps(), 10);
        // The empty program keeps the size limits of the current one, here 3 strings, while its
        // step 0 reads as code 0.
        QCOMPARE(calc.emptyProgram().getMaxStrings(), 3);
        QCOMPARE(calc.emptyProgram().getStepCode(0), 0);
        calc.clearProgram();
        QCOMPARE(calc.getProgram().getStepCode(0), 0);
        // The window's requests count only while a program runs.
        calc.runStop();
        QVERIFY(!calc.getIsRunning());
        calc.setIsRunning();
        QVERIFY(calc.getIsRunning());
        calc.endIsRunning();
        QVERIFY(!calc.getIsRunning());
    }
};

// The moc output has to be included below because the Q_OBJECT class is defined in this source
// file and not in a header.
MP_TEST_MAIN(tst_CalcMachine)
#include "tst_calcmachine.moc"
