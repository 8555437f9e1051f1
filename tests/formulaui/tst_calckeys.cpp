/*
 * Drives the calculator window by clicks on its face and by key events, then compares the display
 * label, the two lowest stack levels and the beep counter with expected values. The window is
 * fetched once and shared by all tests, so init and cleanup, which Qt Test calls around each data
 * row, bring it back to an idle state. The data functions hold key sequences with their results,
 * and keySequences and keyboard replay them, one through mouse clicks and one through key clicks.
 * The remaining tests look at registers, the decimal separator and half-finished commands
 * directly.
 */
#include "MacroCalcTestSupport.h"

#include "support/MPTestMain.h"

#include <QLabel>

#include <cmath>

// Key entry of the calculator window, through its face and the keyboard,
// checked on the calculator's stack.
class TestCalcKeys : public QObject
{
    Q_OBJECT
    MacroCalculator *window = nullptr;

    // Looks the label up by object name on each call, so a comparison sees the text shown at that
    // moment.
    QString display() const { return window->findChild<QLabel *>(QStringLiteral("display_text"))->text(); }

private slots:
    void initTestCase()
    {
        window = calculatorWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // resetCalculator also sets the separator back to the point and clears the registers, so
    // neither a comma row nor a stored value reaches the next row.
    void init() { resetCalculator(window); }
    void cleanup() { resetCalculator(window); }

    void keySequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // x is stack level 0 and y is level 1. A number still being typed is not on the stack: "0
        // 0 7" shows 7 while x stays 0.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("beeped");
        QTest::newRow("leading zeros go") << "0 0 7" << "7" << 0.0 << 0.0 << false;
        QTest::newRow("separator first") << ". 5" << ".5" << 0.0 << 0.0 << false;
        // After eex, chs turns the sign of the exponent and leaves that of the number: 12e-3.
        // Enter in the next row makes it 0.012 and copies it, so x and y are equal.
        QTest::newRow("exponent sign") << "1 2 eex 3 chs" << "12e-3" << 0.0 << 0.0 << false;
        QTest::newRow("exponent entered") << "1 2 eex 3 chs enter" << "0.01200" << 0.012 << 0.012 << false;
        QTest::newRow("eex without a number") << "eex" << "0.00000" << 0.0 << 0.0 << true;
        QTest::newRow("eex after zero") << "0 eex" << "1e0" << 0.0 << 0.0 << false;
        QTest::newRow("store and recall")
            << "4 sto 0 7 ce rcl 0 7" << "4.00000" << 4.0 << 0.0 << false;
        // The refused + beeps but leaves sto waiting, so 0 1 still completes the store into
        // register 1. The recall then lifts the 5, which puts it in y as well.
        QTest::newRow("store refuses a command and stays pending")
            << "5 sto + 0 1 rcl 0 1" << "5.00000" << 5.0 << 5.0 << true;
        QTest::newRow("fix three") << "2 fix 3" << "2.000" << 2.0 << 0.0 << false;
        QTest::newRow("fix keeps huge numbers scientific")
            << "fix 3 1 eex 2 5 enter" << "1.000e+25" << 1e25 << 1e25 << false;
        // 90 relies on the degree mode that resetCalculator sets.
        QTest::newRow("inv sin is arc sine") << "1 inv sin" << "90.00000" << 90.0 << 0.0 << false;
        QTest::newRow("inv then add adds") << "2 enter 3 inv +" << "5.00000" << 5.0 << 0.0 << false;
        QTest::newRow("inv twice is idle") << "3 0 inv inv sin" << "0.50000" << 0.5 << 0.0 << false;
        // Enter copies 5 into y and turns the lift off, so 7 overwrites x instead of pushing. The
        // sum is 7 + 5 = 12 with 0 left in y; a second lift would leave 5 there.
        QTest::newRow("enter clears the stack lift") << "5 enter 7 +" << "12.00000" << 12.0 << 0.0 << false;
        // The stack from x upwards is 7, 7, 5 after the second enter. The 1 replaces the top copy,
        // 1 + 7 gives 8, and the 5 drops into y.
        QTest::newRow("command after typing lifts") << "5 enter 7 enter 1 +" << "8.00000" << 8.0 << 5.0 << false;
        QTest::newRow("clear entry while typing")
            << "1 2 ce 3 enter" << "3.00000" << 3.0 << 3.0 << false;
        // Here ce zeroes x without a lift, so 6 takes its place: 6 + 4 = 10, and 9 moves down to
        // y.
        QTest::newRow("clear entry outside typing")
            << "9 enter 4 enter ce 6 +" << "10.00000" << 10.0 << 9.0 << false;
        QTest::newRow("second separator ignored") << "1 . 2 . 3" << "1.23" << 0.0 << 0.0 << false;
        QTest::newRow("separator after exponent ignored") << "2 eex 1 ." << "2e1" << 0.0 << 0.0 << false;
        // 1e999 does not fit a double, so the stack gets the finite marker NonFiniteStandIn
        // instead of an infinity.
        QTest::newRow("beyond the range of a double")
            << "1 eex 9 9 9 enter" << "1.79000e+308" << NonFiniteStandIn << NonFiniteStandIn << false;
        // Both sign changes act on the exponent and cancel out. Nothing is entered, so 1e999 is
        // still mere text and x stays 0.
        QTest::newRow("negative beyond the range")
            << "1 eex 9 9 9 chs chs" << "1e999" << 0.0 << 0.0 << false;
        // The exponent holds three digits; the 4 is refused with a beep and 123 stays.
        QTest::newRow("fourth exponent digit") << "1 eex 1 2 3 4" << "1e123" << 0.0 << 0.0 << true;
        QTest::newRow("sign change outside typing") << "5 enter chs" << "-5.00000" << -5.0 << 5.0 << false;
        QTest::newRow("sign change while typing") << "5 chs 2 enter" << "-52.00000" << -52.0 << -52.0 << false;
        QTest::newRow("pi lifts") << "2 pi" << "3.14159" << M_PI << 2.0 << false;
        QTest::newRow("sci two") << "1 2 3 sci 2" << "1.23e+02" << 123.0 << 0.0 << false;
        QTest::newRow("exchange") << "1 enter 2 exch_xy" << "1.00000" << 1.0 << 2.0 << false;
        QTest::newRow("square root") << "1 6 sqrt_x" << "4.00000" << 4.0 << 0.0 << false;
        QTest::newRow("y to the x") << "2 enter 1 0 y_to_x" << "1024.00000" << 1024.0 << 0.0 << false;
        // The separator is refused with a beep but fix keeps waiting, so the 2 still sets two
        // decimals.
        QTest::newRow("fix refuses the separator") << "fix . 2" << "0.00" << 0.0 << 0.0 << true;
    }

    void keySequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, beeped);
        // The beep counter runs on through the whole program, so just its growth during this row
        // counts.
        const int beeps = GetBeepCount();
        pressKeys(window, keys);
        QCOMPARE(display(), shown);
        QCOMPARE(theCalculator().getStackValue(0), x);
        QCOMPARE(theCalculator().getStackValue(1), y);
        QCOMPARE(GetBeepCount() > beeps, beeped);
    }

    // The sign change after an overflow must give the mirrored marker, so that the sign of the
    // lost number survives.
    void negativeOverflowIsTheNegativeMarker()
    {
        pressKeys(window, QStringLiteral("1 eex 9 9 9 enter chs"));
        QCOMPARE(theCalculator().getStackValue(0), -NonFiniteStandIn);
        // The first chs acts on the marker left in x; the last one acts on the exponent, so 1e-999
        // is entered and underflows.
        pressKeys(window, QStringLiteral("chs 1 eex 9 9 9 chs enter"));
        // A tiny number is 0, not the marker.
        QCOMPARE(theCalculator().getStackValue(0), 0.0);
    }

    // Register numbers take two digits: sto 4 2 must wait for the 2 and write register 42, not
    // write register 4 after the first digit.
    void storeTakesTwoRegisterDigits()
    {
        pressKeys(window, QStringLiteral("6 sto 4 2"));
        QCOMPARE(theCalculator().getMemory(42), 6.0);
        QCOMPARE(theCalculator().getMemory(4), 0.0);
        QCOMPARE(window->keyState(), MacroCalculator::Idle);
    }

    void decimalCommaSetting_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << true << "1,25" << "1,25000";
        QTest::newRow("point") << false << "1.25" << "1.25000";
    }

    void decimalCommaSetting()
    {
        QFETCH(bool, comma);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Set after init, which would put the point back; cleanup restores it for the next test.
        GetNumberSettings().decimalComma = comma;
        pressKeys(window, QStringLiteral("1 ."));
        // The same face key types either separator. The first two characters, "1," or "1.", are
        // checked before any decimals follow.
        QCOMPARE(display(), typed.left(2));
        pressKeys(window, QStringLiteral("2 5"));
        QCOMPARE(display(), typed);
        pressKeys(window, QStringLiteral("enter"));
        // The setting changes the text alone: the stack holds 1.25 in both rows.
        QCOMPARE(theCalculator().getStackValue(0), 1.25);
        QCOMPARE(display(), shown);
    }

    void keyboard_data()
    {
        QTest::addColumn<QVector<int>>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("beeped");
        using K = QVector<int>;
        QTest::newRow("digits and return") << K{Qt::Key_1, Qt::Key_2, Qt::Key_Return} << "12.00000" << 12.0 << false;
        QTest::newRow("period and enter")
            << K{Qt::Key_1, Qt::Key_Period, Qt::Key_5, Qt::Key_Enter} << "1.50000" << 1.5 << false;
        // The comma key gives the separator in use, here the point, so the result equals that of
        // the period key.
        QTest::newRow("comma types the separator")
            << K{Qt::Key_1, Qt::Key_Comma, Qt::Key_5, Qt::Key_Enter} << "1.50000" << 1.5 << false;
        QTest::newRow("plus") << K{Qt::Key_2, Qt::Key_Return, Qt::Key_3, Qt::Key_Plus} << "5.00000" << 5.0 << false;
        QTest::newRow("minus") << K{Qt::Key_2, Qt::Key_Return, Qt::Key_3, Qt::Key_Minus} << "-1.00000" << -1.0 << false;
        QTest::newRow("times")
            << K{Qt::Key_2, Qt::Key_Return, Qt::Key_3, Qt::Key_Asterisk} << "6.00000" << 6.0 << false;
        QTest::newRow("divide")
            << K{Qt::Key_3, Qt::Key_Return, Qt::Key_4, Qt::Key_Slash} << "0.75000" << 0.75 << false;
        QTest::newRow("equals changes the sign")
            << K{Qt::Key_4, Qt::Key_Equal, Qt::Key_Return} << "-4.00000" << -4.0 << false;
        QTest::newRow("e starts the exponent")
            << K{Qt::Key_2, Qt::Key_E, Qt::Key_3, Qt::Key_Return} << "2000.00000" << 2000.0 << false;
        QTest::newRow("e without a number") << K{Qt::Key_E} << "0.00000" << 0.0 << true;
        QTest::newRow("backspace while typing")
            << K{Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Backspace, Qt::Key_Return} << "12.00000" << 12.0 << false;
        // Backspace takes back the bare exponent mark, leaving 2 to be entered as a plain number.
        QTest::newRow("backspace into the exponent")
            << K{Qt::Key_2, Qt::Key_E, Qt::Key_Backspace, Qt::Key_Return} << "2.00000" << 2.0 << false;
        // Outside typing, Delete works like ce: x becomes 0, 5 overwrites it, and 5 + 7 gives 12.
        QTest::newRow("delete outside typing")
            << K{Qt::Key_7, Qt::Key_Return, Qt::Key_Delete, Qt::Key_5, Qt::Key_Plus} << "12.00000" << 12.0 << false;
        QTest::newRow("other key") << K{Qt::Key_A} << "0.00000" << 0.0 << true;
    }

    void keyboard()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(QString, shown);
        QFETCH(double, x);
        QFETCH(bool, beeped);
        window->activateWindow();
        const int beeps = GetBeepCount();
        // Key_Enter is the key of the number pad, so it is sent with the keypad modifier; Return
        // and the others go without.
        for (const int key : keys)
            QTest::keyClick(window, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(display(), shown);
        QCOMPARE(theCalculator().getStackValue(0), x);
        QCOMPARE(GetBeepCount() > beeps, beeped);
    }

    // While rcl waits for its first digit, Backspace and E are each refused with false and one
    // beep, and the wait goes on. Q is answered with true in the same test. Should a command still
    // be pending at the end, resetCalculator feeds it zeros until it is idle.
    void pendingStateRefusesBackspaceAndE()
    {
        pressKeys(window, QStringLiteral("rcl"));
        const int beeps = GetBeepCount();
        QVERIFY(!window->TranslateKeyPress(Qt::Key_Backspace));
        QVERIFY(!window->TranslateKeyPress(Qt::Key_E));
        QCOMPARE(GetBeepCount(), beeps + 2);
        QCOMPARE(window->keyState(), MacroCalculator::RclFirst);
        QVERIFY(window->TranslateKeyPress(Qt::Key_Q));
    }
};

MP_TEST_MAIN(TestCalcKeys)
#include "tst_calckeys.moc"
