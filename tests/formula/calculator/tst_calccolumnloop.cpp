// Programs of straight steps over whole columns run a block of rows at a
// time. Each case runs a program that way and, with an unused label in front
// (which sends it step by step, row by row), again on an identical window
// and calculator: every cell, fill and mask bit, the whole stack, the status
// flags and the undo of both must be the same.
#include "CalcTestSupport.h"

#include "data/columns/AbstractDataColumn.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/NumericDefs.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 5000; // more than two blocks

// Column 0: a ramp through zero with every 7th row empty and every 11th
// masked; column 1: a wave with zeros and negatives, every 13th row empty;
// columns 2 and 3: old values that a skipped row keeps.
void fill(CalcTestLink &link)
{
    for (int r = 0; r < Rows; ++r) {
        if (r % 7 != 3)
            link.put(r, 0, r * 0.37 - 400);
        if (r % 11 == 5)
            link.mask(r, 0);
        if (r % 13 != 8)
            link.put(r, 1, r % 19 == 0 ? 0.0 : std::cos(r * 0.1) * 3);
        link.put(r, 2, -1);
        link.put(r, 3, -2);
    }
}

void presetStack(Calculator &calc)
{
    for (int i = 0; i < Calculator::StackSize; ++i)
        calc.pushValue(1000 + i, true);
}

struct Outcome {
    bool failed = false;
    std::vector<double> values;
    std::vector<int> fills;
    std::vector<double> stack;
    std::vector<bool> flags;
};

Outcome outcome(bool failed, const Calculator &calc, const std::function<double(int, int)> &value,
                const std::function<int(int, int)> &fillOf, int columns)
{
    Outcome o;
    o.failed = failed;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < Rows; ++r) {
            o.values.push_back(value(r, c));
            o.fills.push_back(fillOf(r, c));
        }
    }
    for (int i = 0; i < Calculator::StackSize; ++i)
        o.stack.push_back(calc.getStackValue(i));
    for (int i = 0; i < 4; ++i)
        o.flags.push_back(calc.getStatusFlag(i));
    return o;
}

// Equal as bits, so that NaN meets NaN and -0 is not 0.
bool sameBits(const std::vector<double> &a, const std::vector<double> &b, int &where)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) {
            where = int(i);
            return false;
        }
    }
    where = -1;
    return a.size() == b.size();
}

void compareOutcomes(const Outcome &fast, const Outcome &plain)
{
    QCOMPARE(fast.failed, plain.failed);
    int where = -1;
    QVERIFY2(sameBits(fast.values, plain.values, where),
             qPrintable(QStringLiteral("cell %1 (row %2, column %3) differs")
                            .arg(where)
                            .arg(where % Rows)
                            .arg(where / Rows)));
    QVERIFY(fast.fills == plain.fills);
    QVERIFY2(sameBits(fast.stack, plain.stack, where), qPrintable(QStringLiteral("stack level %1").arg(where)));
    QVERIFY(fast.flags == plain.flags);
}

} // namespace

class tst_CalcColumnLoop : public QObject
{
    Q_OBJECT
private slots:
    void sameAsRowByRow_data();
    void sameAsRowByRow();
    void changeByAnEventIsSeen();
    void randomCellsOnAWindow_data();
    void randomCellsOnAWindow();
    void windowColumnsAndUndo_data();
    void windowColumnsAndUndo();
    void eventOnARealWindowAndUndo();
};

void tst_CalcColumnLoop::sameAsRowByRow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("blockWise");

    const QString benchmark = QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2");
    QTest::newRow("c2 = c0*2 + sin(c1), radians") << benchmark << false << false << true;
    QTest::newRow("the same in degrees") << benchmark << true << false << true;
    QTest::newRow("the same on a selection") << benchmark << false << true << true;
    QTest::newRow("copy with empty and masked cells") << "rclv 0\nstov 3" << false << false << true;
    QTest::newRow("division by zero") << "rclv 0\nrclv 1\n/\nstov 2" << false << false << true;
    QTest::newRow("refused arguments") << "rclv 0\nsqrt\nrclv 1\nln\n+\nrclv 1\n1/x\n+\nstov 2" << false
                                       << false << true;
    QTest::newRow("log, mod, powers") << "rclv 0\nabs\nlog\nrclv 1\nmod\nrclv 1\ny^x\n10^x\nstov 2" << false
                                      << false << true;
    QTest::newRow("inverse functions clamp") << "rclv 1\ninv-sin\nrclv 1\ninv-cos\n*\nrclv 0\ninv-tan\n-\nstov 2"
                                             << true << false << true;
    QTest::newRow("enter and exchange") << "rclv 0\nenter\n*\nrclv 1\nx<>y\n-\nstov 2" << false << false << true;
    QTest::newRow("constants, pi, int, frac") << "rclv 0\n2.5\n*\nint\nrclv 1\nfrac\n+\npi\n*\nstov 3" << false
                                              << false << true;
    QTest::newRow("a column updated in place") << "rclv 0\n+/-\nrclv 1\n*\nstov 0\nrclv 1\nstov 3" << false
                                               << false << true;
    QTest::newRow("a row ends after its first write") << "rclv 0\nstov 2\nrclv 1\nstov 3" << false << false
                                                      << true;
    QTest::newRow("more values than the stack holds")
        << "rclv 0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25\n"
           "+\n*\nstov 2"
        << false << false << true;
    QTest::newRow("nothing left on the stack but x") << "rclv 0\nrclv 1\n+\nrclv 0\n-\nstov 2" << false << false
                                                     << true;
    // What a row leaves on the stack, taken over a stretch of rows at once:
    // a cell that every row hands back to itself, and rows that start
    // without the lift after the first.
    QTest::newRow("x<>y after the write keeps a cell through every row") << "rclv 0\nstov 2\nx<>y" << false
                                                                       << false << true;
    QTest::newRow("enter after the write") << "rclv 1\nrclv 0\n-\nstov 2\nenter" << false << false << true;
    QTest::newRow("a stop ends the pass") << "rclv 0\nstov 2\nstop\nrclv 1\nstov 3" << false << false << true;
    // Taken step by step: these read what the row did not make.
    QTest::newRow("a step on the stack from before") << "rclv 0\n+\nstov 2" << false << false << false;
    QTest::newRow("a write read back in its row") << "rclv 0\n+/-\nstov 3\nrclv 3\nx^2\nstov 2" << false << false
                                                  << false;
    QTest::newRow("memories") << "rclv 0\nsto 1\nrcl 1\nstov 2" << false << false << false;
    QTest::newRow("a column past the window") << "rclv 9\nstov 2" << false << false << false;
}

void tst_CalcColumnLoop::sameAsRowByRow()
{
    QFETCH(QString, program);
    QFETCH(bool, degrees);
    QFETCH(bool, selection);
    QFETCH(bool, blockWise);
    MessageCatcher messages;
    Outcome results[2];
    int blockReads[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        Calculator calc(nullptr);
        calc.setDegRadMode(degrees);
        presetStack(calc);
        CalcTestLink link(4, Rows);
        fill(link);
        if (selection)
            link.select(100, 0, 4321, 3);
        const QString text = pass == 0 ? program : QStringLiteral("lbl 9\n") + program;
        const bool failed = runText(calc, link, text);
        blockReads[pass] = link.blockReads;
        results[pass] = outcome(
            failed, calc, [&](int r, int c) { return link.at(r, c); },
            [&](int r, int c) { return (link.filled(r, c) ? 1 : 0) | (link.masked(r, c) ? 2 : 0); }, 4);
    }
    QCOMPARE(blockReads[0] > 0, blockWise);
    QCOMPARE(blockReads[1], 0);
    compareOutcomes(results[0], results[1]);
}

// An event queued in the first block changes cells of a column read: the
// poll at the next block's start runs it, and the rows from there see the
// new values, as a row-by-row run whose cells change just before that row.
void tst_CalcColumnLoop::changeByAnEventIsSeen()
{
    Outcome results[2];
    int blockReads[2] = {0, 0};
    AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
    for (int pass = 0; pass < 2; ++pass) {
        QObject target;
        Calculator calc(nullptr);
        CalcTestLink link(4, Rows);
        fill(link);
        auto change = [&link] {
            for (int r = 0; r < Rows; ++r)
                link.put(r, 1, 7);
        };
        link.onWrite = [&](int row, int) {
            if (pass == 0 && row == 100)
                QMetaObject::invokeMethod(&target, change, Qt::QueuedConnection);
            // Row 2047 writes nothing (its cell of column 0 is empty), and
            // the value of column 1 it leaves on the stack is pushed out
            // long before the run ends.
            else if (pass == 1 && row == Calculator::ColumnBlockRows - 2)
                change();
        };
        const QString program = QStringLiteral("rclv 1\nrclv 0\n+\nstov 2");
        const bool failed = runText(calc, link, pass == 0 ? program : QStringLiteral("lbl 9\n") + program);
        blockReads[pass] = link.blockReads;
        results[pass] = outcome(
            failed, calc, [&](int r, int c) { return link.at(r, c); },
            [&](int r, int c) { return (link.filled(r, c) ? 1 : 0) | (link.masked(r, c) ? 2 : 0); }, 4);
    }
    AbortCheck::setElapsedSource(nullptr);
    // Two loads a block, for the three blocks.
    QCOMPARE(blockReads[0], 6);
    QCOMPARE(blockReads[1], 0);
    compareOutcomes(results[0], results[1]);
    QCOMPARE(results[0].values.at(size_t(2 * Rows + Rows - 2)), 7 + (Rows - 2) * 0.37 - 400);
}

// Random cells on a real window, with NaN, infinities, -0, huge and tiny
// values, empty and masked cells: the column loop's cells, stack, flags and
// undo are those of the step-by-step run, bit for bit.
void tst_CalcColumnLoop::randomCellsOnAWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<quint64>("seed");
    const QString benchmark = QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2");
    QTest::newRow("c2 = c0*2 + sin(c1), seed 1") << benchmark << quint64(1);
    QTest::newRow("c2 = c0*2 + sin(c1), seed 2") << benchmark << quint64(2);
    QTest::newRow("quotient, root and logarithm")
        << "rclv 0\nrclv 1\n/\nrclv 1\nsqrt\n+\nrclv 0\nln\n-\nstov 2" << quint64(3);
    QTest::newRow("a column written twice a row") << "rclv 0\nstov 2\nrclv 1\nsin\nstov 2" << quint64(5);
    QTest::newRow("powers, mod and a column in place") << "rclv 0\nrclv 1\ny^x\nrclv 1\nmod\nstov 0" << quint64(4);
}

void tst_CalcColumnLoop::randomCellsOnAWindow()
{
    QFETCH(QString, program);
    QFETCH(quint64, seed);
    MessageCatcher messages;
    const double specials[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, -0.0, 0.0, 1e308, -1e-308, 5e-324};
    Outcome results[2];
    Outcome undone[2];
    Outcome before;
    for (int pass = 0; pass < 2; ++pass) {
        std::mt19937_64 random(seed);
        std::uniform_real_distribution<double> spread(-1e3, 1e3);
        std::unique_ptr<DataWindow> w(new DataWindow(3, Rows, nullptr));
        {
            DataWindowNoUndo off(w.get());
            for (int c = 0; c < 3; ++c)
                w->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r) {
                for (int c = 0; c < 3; ++c) {
                    const unsigned pick = unsigned(random() % 64);
                    if (pick == 0)
                        continue; // empty
                    w->setDataValueFM(r, c, pick < 9 ? specials[pick - 1] : spread(random));
                    if (pick == 9)
                        w->getColumn(c)->setMaskBit(r);
                }
            }
            w->clearUndoStack();
        }
        auto value = [&](int r, int c) { return w->getColumn(c)->getDataValue(r); };
        auto fillOf = [&](int r, int c) { return int(w->getColumn(c)->getFillValue(r) & 3); };
        Calculator calc(nullptr);
        presetStack(calc);
        if (pass == 0)
            before = outcome(false, calc, value, fillOf, 3);
        struct CountingLink : CalcDataLink {
            using CalcDataLink::CalcDataLink;
            int reads = 0;
            void readFillBits(int column, int first, int count, unsigned char *bits) const override
            {
                ++const_cast<CountingLink *>(this)->reads;
                CalcDataLink::readFillBits(column, first, count, bits);
            }
        } link(w.get());
        const bool failed = runText(calc, link, pass == 0 ? program : QStringLiteral("lbl 9\n") + program);
        QCOMPARE(link.reads > 0, pass == 0);
        results[pass] = outcome(failed, calc, value, fillOf, 3);
        QCOMPARE(w->undoStack()->count(), 1);
        w->undoStack()->undo();
        undone[pass] = outcome(failed, calc, value, fillOf, 3);
    }
    compareOutcomes(results[0], results[1]);
    QVERIFY(results[0].values != before.values);
    compareOutcomes(undone[0], undone[1]);
    int where = -1;
    QVERIFY(sameBits(undone[0].values, before.values, where));
    QVERIFY(undone[0].fills == before.fills);
}

void tst_CalcColumnLoop::windowColumnsAndUndo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("program");
    QTest::newRow("double") << int(MP::DoubleType) << "rclv 0\n3\n*\nrclv 1\ncos\n-\nstov 2";
    QTest::newRow("float") << int(MP::FloatType) << "rclv 0\n3\n*\nrclv 1\ncos\n-\nstov 2";
    QTest::newRow("integer") << int(MP::IntegerType) << "rclv 0\n7\nmod\nrclv 1\n+\nstov 2";
    // Dates are seconds: a day later, and the seconds past the hour.
    QTest::newRow("date") << int(MP::DateTimeType) << "rclv 0\n86400\n+\nstov 2\nrclv 0\n3600\nmod\nstov 1";
    // Values the column cannot hold: the sentinel, or the smallest integer.
    QTest::newRow("double, division by zero") << int(MP::DoubleType) << "rclv 0\nrclv 1\n/\nstov 2";
    QTest::newRow("float, past its range") << int(MP::FloatType) << "rclv 0\n1e300\n*\nstov 2";
    QTest::newRow("integer, past its range") << int(MP::IntegerType) << "rclv 0\n1e7\n*\nrclv 1\n/\nstov 2";
}

void tst_CalcColumnLoop::windowColumnsAndUndo()
{
    QFETCH(int, type);
    QFETCH(QString, program);
    MessageCatcher messages;
    Outcome results[2];
    Outcome undone[2];
    Outcome redone[2];
    Outcome before;
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<DataWindow> w(new DataWindow(3, Rows, nullptr));
        {
            DataWindowNoUndo off(w.get());
            w->changeDataTypeCmd(0, MP::DataTypes(type), false);
            w->changeDataTypeCmd(1, MP::DoubleType, false);
            w->changeDataTypeCmd(2, MP::DataTypes(type), false);
            for (int r = 0; r < Rows; ++r) {
                if (r % 7 != 3)
                    w->setDataValueFM(r, 0, type == MP::DateTimeType ? 3.2e9 + r * 3607.0 : r * 3 - 7000);
                if (r % 11 == 5)
                    w->getColumn(0)->setMaskBit(r);
                if (r % 13 != 8)
                    w->setDataValueFM(r, 1, r % 5 - 2);
                w->setDataValueFM(r, 2, 1);
            }
            w->clearUndoStack();
        }
        auto value = [&](int r, int c) { return w->getColumn(c)->getDataValue(r); };
        auto fillOf = [&](int r, int c) { return int(w->getColumn(c)->getFillValue(r) & 3); };
        Calculator calc(nullptr);
        calc.setDegRadMode(false);
        presetStack(calc);
        if (pass == 0)
            before = outcome(false, calc, value, fillOf, 3);
        AbortCheck check(500);
        check.start();
        const bool failed = calc.runCalcProgram(
            w.get(), compile(pass == 0 ? program : QStringLiteral("lbl 9\n") + program), check, 0,
            Calculator::RunWithUndo);
        check.stop();
        results[pass] = outcome(failed, calc, value, fillOf, 3);
        // The run is one step, which undo takes back and redo makes again.
        QCOMPARE(w->undoStack()->count(), 1);
        w->undoStack()->undo();
        undone[pass] = outcome(failed, calc, value, fillOf, 3);
        w->undoStack()->redo();
        redone[pass] = outcome(failed, calc, value, fillOf, 3);
    }
    compareOutcomes(results[0], results[1]);
    QVERIFY(results[0].values != before.values);
    compareOutcomes(undone[0], undone[1]);
    QVERIFY(undone[0].values == before.values);
    QVERIFY(undone[0].fills == before.fills);
    compareOutcomes(redone[0], results[0]);
    compareOutcomes(redone[1], results[1]);
}

// On a real window, an event run by a poll part way changes cells of the
// column written and of a column read, on rows still to come: the rows after
// the poll see and overwrite the new cells, as a row-by-row run whose cells
// change just before that row, and the run's one undo step gives back the
// cells as the event left them, without its own change to the cells the run
// did not write.
void tst_CalcColumnLoop::eventOnARealWindowAndUndo()
{
    // The third block's poll runs an event queued while the second block's
    // rows are written; row by row the change comes with the row before it.
    constexpr int ChangedFrom = 2 * Calculator::ColumnBlockRows;
    struct EventLink : CalcDataLink {
        using CalcDataLink::CalcDataLink;
        QObject target;
        void change()
        {
            DataWindowNoUndo off(window());
            for (int r = 3000; r < Rows; ++r) {
                window()->setDataValueFM(r, 1, 7);
                window()->setDataValueFM(r, 2, 5);
            }
        }
        void setValues(int column, int first, int count, const double *values) override
        {
            CalcDataLink::setValues(column, first, count, values);
            if (first <= 3000 && 3000 < first + count)
                QMetaObject::invokeMethod(&target, [this] { change(); }, Qt::QueuedConnection);
        }
        void setValue(int row, int column, double value) override
        {
            CalcDataLink::setValue(row, column, value);
            if (row == ChangedFrom - 1)
                change();
        }
    };
    MessageCatcher messages;
    Outcome results[2];
    Outcome undone[2];
    AbortCheck::setElapsedSource([](const QElapsedTimer &) { return qint64(1) << 40; });
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<DataWindow> w(new DataWindow(3, Rows, nullptr));
        {
            DataWindowNoUndo off(w.get());
            for (int c = 0; c < 3; ++c)
                w->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r) {
                if (r % 7 != 3)
                    w->setDataValueFM(r, 0, r * 0.5 - 900);
                w->setDataValueFM(r, 1, r % 4);
                if (r % 9 != 2)
                    w->setDataValueFM(r, 2, -1);
            }
            w->clearUndoStack();
        }
        auto value = [&](int r, int c) { return w->getColumn(c)->getDataValue(r); };
        auto fillOf = [&](int r, int c) { return int(w->getColumn(c)->getFillValue(r) & 3); };
        Calculator calc(nullptr);
        EventLink link(w.get());
        const QString program = QStringLiteral("rclv 0\nrclv 1\n*\nstov 2");
        const bool failed = runText(calc, link, pass == 0 ? program : QStringLiteral("lbl 9\n") + program);
        results[pass] = outcome(failed, calc, value, fillOf, 3);
        QCOMPARE(w->undoStack()->count(), 1);
        w->undoStack()->undo();
        undone[pass] = outcome(failed, calc, value, fillOf, 3);
    }
    AbortCheck::setElapsedSource(nullptr);
    compareOutcomes(results[0], results[1]);
    compareOutcomes(undone[0], undone[1]);
    // A row after the event: its product with the new cell; undone, the
    // event's cell rather than the old one.
    const size_t late = size_t(2 * Rows + Rows - 2);
    QCOMPARE(results[0].values.at(late), ((Rows - 2) * 0.5 - 900) * 7);
    QCOMPARE(undone[0].values.at(late), 5.0);
    QCOMPARE(undone[0].values.at(size_t(2 * Rows + 10)), -1.0);
}

MP_TEST_MAIN(tst_CalcColumnLoop)
#include "tst_calccolumnloop.moc"
