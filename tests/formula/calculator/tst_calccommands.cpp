/*
 * Checks the calculator's commands: small programs run through runText on a CalcTestLink, and the
 * cells, stack levels, memories and status flags they leave are compared with values worked out by
 * hand. runText returns true when the run failed, hence the many negated calls. CalcTestLink is
 * built from columns, then rows, but its cells are addressed as row, column, and select takes top
 * row, left column, bottom row, right column. A data-driven pass over the command list checks how
 * commands move the stack; the other tests check results. Runs within one test share the
 * calculator, so its memories carry over from one run to the next.
 */
#include "CalcTestSupport.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "formula/CalcCommands.h"
#include "formula/numerics/NumericDefs.h"
#include "support/MPTestMain.h"

#include <cmath>

using namespace CalcCmd;

namespace {

// The deeper stack levels carry markers so that their moves can be followed.
double marker(int level)
{
    return 1000.0 + level;
}

// Pushes levels 23 .. 4 as markers, then t, z, y and x.
QString stackSetup(double t, double z, double y, double x)
{
    // The deepest level goes first. 20 markers and the four arguments make 24 pushes, which
    // replace everything the stack held before, so the expected level 23 is 1023 whatever ran
    // earlier.
    QString text;
    for (int level = Calculator::StackSize - 1; level >= 4; --level)
        text += QStringLiteral("%1\n").arg(marker(level));
    return text + QStringLiteral("%1\n%2\n%3\n%4\n").arg(t).arg(z).arg(y).arg(x);
}

// Tells which commands make a program run once for each selected row. stackEffects needs this to
// cut the run down to one row; a row-wise command missing from the list would move the stack once
// per row and fail the comparison.
bool isRowWise(int code)
{
    switch (code) {
    case StoV: case RclV: case ClrV: case Index: case MaskV: case UnmaskV: case BoolMaskV: case BoolUnmaskV:
    case RunningSum:
        return true;
    default:
        return false;
    }
}

} // namespace

class tst_CalcCommands : public QObject, protected CalcFixture
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and again before every data row, so no stack
    // level, memory or flag leaks from one case into the next.
    void init() { resetCalculator(); }

    // Each command moves the levels below what it reads and leaves by the
    // difference, as the command table says.
    void stackEffects_data()
    {
        QTest::addColumn<int>("code");
        // Walking the whole code range means that a command added to the table is tested without a
        // new row here, unless it is special or needs one of the exceptions below.
        for (int code = 0; code < CommandCount; ++code) {
            const CommandInfo &info = commandInfo(code);
            // Without fixed counts of levels read and left, there is no shift to compare with.
            if (info.consumed == StackSpecial)
                continue;
            switch (code) {
            case Gto: case GtoI: case Xeq: case XeqI: case Rtn: // need labels; tested on their own
            case RunStop: // waits for the user
            case EntryCmd: case ExitCmd: // move the start of the run
            case Diff: // needs a valid cell below the run's only row
                continue;
            default:
                // The code leads the name so that two commands with the same display text still
                // get distinct rows. newRow copies the string, so the temporary may go.
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(code).arg(info.display))) << code;
            }
        }
    }

    void stackEffects()
    {
        QFETCH(int, code);
        const CommandInfo &info = commandInfo(code);
        CalcTestLink link(4, 4);
        // Every cell is filled, so no pass ends early at an empty one, and every column has some
        // spread, which a correlation needs: column 0 holds 1, 2, 3, 4 and column 1 holds 4, 4, 6,
        // 6.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                link.put(r, c, 1 + r + c * (r % 2 ? 2 : 3));
        // Any fit asked for answers with a value, so that the fit commands finish their pass.
        link.fits = [](int, int, double x, double &y, const QString &) {
            y = 2 * x;
            return int(CalcDataLink::FitValue);
        };
        // One row means one pass. Over all four rows the stack would move four times, as it
        // carries on from row to row.
        if (isRowWise(code))
            link.select(0, 0, 0, 3);
        // x and z are 0, y and t are 1: offsets, columns and rows that exist.
        const double t = 1, z = 0, y = 1, x = 0;
        QString line;
        // These three carry a literal in their text, so it is written out here; the others get
        // theirs from getCmdText with the operand 1, a column that exists in this window.
        if (code == Const)
            line = QStringLiteral("const 5");
        else if (code == DConst)
            line = QStringLiteral("2.5");
        else if (code == Alpha)
            line = QStringLiteral("\"text\"");
        else
            line = Calculator::getCmdText(code, 1.0f, GetConstNumberSettings());
        runText(*calc, link, stackSetup(t, z, y, x) + line);
        // Indexed by stack level, x being level 0.
        const double before[4] = {x, y, z, t};
        auto old = [&](int level) {
            // When the stack drops, its last level is repeated. With two levels read and one left,
            // the shift is 1: level 22 takes 1023 from level 23, and level 23 would ask for level
            // 24, so it keeps 1023.
            level = qMin(level, int(Calculator::StackSize) - 1);
            return level < 4 ? before[level] : marker(level);
        };
        const int shift = info.consumed - info.produced;
        // Starts above the levels the command leaves, since their values are its results and not
        // part of this check. A command that reads nothing and leaves one value has shift -1, so
        // level 1 must hold the old x.
        for (int level = info.produced; level < Calculator::StackSize; ++level)
            QCOMPARE(calc->getStackValue(level), old(level + shift));
    }

    // ---- Cells at the current row

    void textColumnsUseTheTextRegister()
    {
        CalcTestLink link(2, 3);
        link.setTextColumn(0);
        link.setTextColumn(1);
        link.putText(0, 0, QStringLiteral("a"));
        link.putText(2, 0, QStringLiteral("c"));
        // Row 1 has no text, so its pass ends at rclv and nothing is stored. Row 2 comes last and
        // leaves 2 + 1 = 3 in memory 5.
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nstov 1\nsto 5")));
        QCOMPARE(link.col(1).texts.at(0), QStringLiteral("a"));
        QCOMPARE(link.col(1).texts.at(2), QStringLiteral("c"));
        QVERIFY(!link.filled(1, 1));
        // A text cell's value is its row number from 1.
        QCOMPARE(calc->getMemory(5), 3.0);
    }

    void indexAndSize()
    {
        CalcTestLink link(5, 6);
        link.select(1, 1, 3, 2);
        // Both index and the column operand count from the selected block: row 1 gives 0, and
        // column 1 of the block is window column 2.
        QVERIFY(!runText(*calc, link, QStringLiteral("index\nstov 1")));
        QCOMPARE(link.at(1, 2), 0.0);
        QCOMPARE(link.at(3, 2), 2.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("size")));
        // The rows end up in x and the columns in y: rows 1 to 3 make 3, columns 1 and 2 make 2.
        QCOMPARE(calc->getStackValue(0), 3.0);
        QCOMPARE(calc->getStackValue(1), 2.0);
    }

    void runningSumSkipsInvalidCells()
    {
        CalcTestLink link(2, 4);
        link.put(0, 0, 1);
        link.put(1, 0, 2);
        link.mask(1, 0);
        link.put(2, 0, 3);
        link.put(3, 0, 4);
        QVERIFY(!runText(*calc, link, QStringLiteral("rsum 0\nstov 1")));
        QCOMPARE(link.at(0, 1), 1.0);
        // A masked cell adds nothing and also ends its row's pass, so no sum is stored beside it.
        // The next row goes on from 1 + 3 = 4, not from 1 + 2 + 3.
        QVERIFY(!link.filled(1, 1));
        QCOMPARE(link.at(2, 1), 4.0);
        QCOMPARE(link.at(3, 1), 8.0);
    }

    void differenceToTheNextValidCell()
    {
        CalcTestLink link(2, 5);
        link.put(0, 0, 1);
        link.put(1, 0, 4);
        link.put(3, 0, 10);
        link.put(4, 0, 11);
        link.mask(4, 0);
        QVERIFY(!runText(*calc, link, QStringLiteral("diff 0\nstov 1")));
        QCOMPARE(link.at(0, 1), 3.0);
        // The empty row 2 is passed over: 10 - 4 = 6.
        QCOMPARE(link.at(1, 1), 6.0);
        // Row 2 has a valid cell below it but none of its own to subtract.
        QVERIFY(!link.filled(2, 1));
        QVERIFY(!link.filled(3, 1)); // nothing valid below
    }

    void clearAndMaskCells()
    {
        CalcTestLink link(3, 3);
        for (int r = 0; r < 3; ++r) {
            link.put(r, 0, r);
            link.put(r, 1, 5);
            link.put(r, 2, 7);
        }
        // Mask where column 0 is not 0, clear column 2 everywhere.
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nbmv 1\nclrv 2")));
        QVERIFY(!link.masked(0, 1));
        QVERIFY(link.masked(1, 1) && link.masked(2, 1));
        QVERIFY(!link.filled(0, 2) && !link.filled(2, 2));
        QVERIFY(!runText(*calc, link, QStringLiteral("umv 1")));
        QVERIFY(!link.masked(2, 1));
        QVERIFY(!runText(*calc, link, QStringLiteral("mv 1")));
        QVERIFY(link.masked(0, 1));
        // The constant 1 holds for every row, so buv unmasks the whole column.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\nbuv 1")));
        QVERIFY(!link.masked(1, 1));
    }

    void namingColumnsOnTheFirstRowOnly()
    {
        CalcTestLink link(2, 3);
        QVERIFY(!runText(*calc, link, QStringLiteral("\"Result\"\nncol 3\nindex\nstov 0")));
        QCOMPARE(link.columnCount(), 4);
        QCOMPARE(link.col(3).name, QStringLiteral("Result"));
        // index and stov take the program over three rows, yet the columns are added and the
        // headers reported once. The comparison covers the whole list, so an extra event or a
        // changed order fails too. Column 3 of a window with two columns needs two more.
        QCOMPARE(link.events, QStringList({"remember", "open", "addColumns 2", "restore", "changed", "headers",
                                           "data", "close"}));
    }

    // ---- Cells by address

    void addressesReadAndWrite()
    {
        CalcTestLink link(3, 5);
        link.put(2, 1, 8);
        // 2.01: row 2, column 1; a store beyond the window grows it.
        QVERIFY(!runText(*calc, link, QStringLiteral("2.01\nsto 1\nrcli 1\n7.04\nsto 2\nx<>y\nstoi 2")));
        // x<>y brings the 8 that rcli read back above the address 7.04, so stoi stores it at row
        // 7, column 4. That takes 5 columns and 8 rows, hence 2 and 3 added.
        QCOMPARE(calc->getStackValue(0), 8.0);
        QCOMPARE(link.columnCount(), 5);
        QCOMPARE(link.rowCount(), 8);
        QCOMPARE(link.at(7, 4), 8.0);
        QVERIFY(link.events.contains("addColumns 2"));
        QVERIFY(link.events.contains("addRows 3"));
        // mi 1 depends on memory 1 still holding 2.01 from the run before; only memory 2 is set
        // again here.
        QVERIFY(!runText(*calc, link, QStringLiteral("7.04\nsto 2\nclri 2\nmi 1")));
        QVERIFY(!link.filled(7, 4));
        QVERIFY(link.masked(2, 1));
    }

    void threeDigitAddresses()
    {
        CalcTestLink link(15, 3);
        link.put(1, 12, 5);
        link.put(1, 1, 6);
        // After ibase the column takes three decimals, so 1.012 is row 1, column 12.
        QVERIFY(!runText(*calc, link, QStringLiteral("ibase\n1.012\nsto 1\nrcli 1")));
        QCOMPARE(calc->getStackValue(0), 5.0);
        // The setting ends with its run: the same number now reads two decimals and means column
        // 1.
        QVERIFY(!runText(*calc, link, QStringLiteral("1.012\nsto 1\nrcli 1")));
        QCOMPARE(calc->getStackValue(0), 6.0);
    }

    void addressesCountFromTheBlock()
    {
        CalcTestLink link(4, 6);
        link.put(3, 2, 9);
        link.select(2, 1, 4, 2);
        // Offsets are added to the block's corner at row 2, column 1, so 1.01 reaches the cell at
        // row 3, column 2.
        QVERIFY(!runText(*calc, link, QStringLiteral("1.01\nsto 1\nrcli 1")));
        QCOMPARE(calc->getStackValue(0), 9.0);
    }

    void rcliSetsTheFlags()
    {
        CalcTestLink link(2, 3);
        link.setTextColumn(1);
        link.put(0, 0, 4);
        link.mask(0, 0);
        link.putText(2, 1, QStringLiteral("word"));
        QVERIFY(!runText(*calc, link, QStringLiteral("0\nsto 1\nrcli 1")));
        QCOMPARE(calc->getStackValue(0), 4.0); // a masked cell still reads
        // Flag 2 reports a masked cell and flag 1 an empty one.
        QVERIFY(calc->getStatusFlag(2));
        QVERIFY(!calc->getStatusFlag(1));
        QVERIFY(!runText(*calc, link, QStringLiteral("2.01\nsto 1\nrcli 1")));
        QCOMPARE(calc->getAlphaRegister(), QStringLiteral("word"));
        // As with rclv, a text cell also gives its row number from 1: row 2 gives 3.
        QCOMPARE(calc->getStackValue(0), 3.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("1.01\nsto 1\nrcli 1")));
        // An empty text cell gives 0 and clears the text register, whereas getcell on such a cell
        // leaves the row offset.
        QCOMPARE(calc->getStackValue(0), 0.0);
        QVERIFY(calc->getAlphaRegister().isNull());
        QVERIFY(calc->getStatusFlag(1) && calc->getStatusFlag(0));
    }

    void getAndSetCell()
    {
        CalcTestLink link(3, 4);
        link.setTextColumn(2);
        link.put(1, 1, 6);
        // getcell takes the row from y and the column from x; setcell takes the row from z, the
        // column from y and the value from x. So 6 is read at row 1, column 1, doubled, and stored
        // as 12 at row 2, column 0.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\n1\ngetcell\n2\n*\nsto 9\n2\n0\nrcl 9\nsetcell")));
        QCOMPARE(link.at(2, 0), 12.0);
        QCOMPARE(calc->getStackValue(0), 12.0);
        // Not row by row: an empty numeric cell gives 0; an empty text cell keeps the row offset.
        QVERIFY(!runText(*calc, link, QStringLiteral("3\n1\ngetcell")));
        QCOMPARE(calc->getStackValue(0), 0.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("\"x\"\n3\n2\ngetcell")));
        QCOMPARE(calc->getStackValue(0), 3.0);
        QVERIFY(calc->getAlphaRegister().isNull());
        // Row by row, an empty cell ends the row's pass.
        link.put(0, 0, 1);
        // index supplies the row, so each pass reads column 1 of its own row, and only row 1 has a
        // value there.
        QVERIFY(!runText(*calc, link, QStringLiteral("index\n1\ngetcell\nstov 0")));
        QCOMPARE(link.at(1, 0), 6.0);
        // This 12 is the one setcell stored earlier. Row 2 finds column 1 empty and ends before
        // stov can overwrite it.
        QCOMPARE(link.at(2, 0), 12.0);
        QVERIFY(!link.filled(3, 0));
    }

    // ---- Fits

    void fitKinds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("lin") << "lin" << 0 << "";
        QTest::newRow("poly") << "poly" << 1 << "";
        QTest::newRow("expr") << "expr" << 2 << "";
        QTest::newRow("logr") << "logr" << 3 << "";
        QTest::newRow("pow") << "pow" << 4 << "";
        QTest::newRow("wgt") << "wgt" << 5 << "";
        QTest::newRow("spln") << "spln" << 6 << "";
        QTest::newRow("smh") << "smh" << 8 << "";
        QTest::newRow("intp") << "intp" << 9 << "";
        // Both general forms ask for kind -1 and differ only in the name: genf passes the text
        // register on, gen passes an empty name.
        QTest::newRow("gen") << "gen" << -1 << "";
        QTest::newRow("genf") << "genf" << -1 << "My fit";
    }

    void fitKinds()
    {
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(QString, name);
        CalcTestLink link(3, 1);
        // The starting values match none of the expected ones, so a fit function that is never
        // called cannot pass unnoticed.
        int seenColumn = -1, seenKind = -99;
        QString seenName = QStringLiteral("unset");
        link.fits = [&](int c, int k, double x, double &y, const QString &n) {
            seenColumn = c;
            seenKind = k;
            seenName = n;
            y = x + 0.5;
            return int(CalcDataLink::FitValue);
        };
        // Every command runs with text in the register, which shows that only genf uses it. The 4
        // in x comes back as 4 + 0.5.
        QVERIFY(!runText(*calc, link, QStringLiteral("\"My fit\"\n4\n%1 2").arg(command)));
        QCOMPARE(seenColumn, 2);
        QCOMPARE(seenKind, kind);
        QCOMPARE(seenName, name);
        QCOMPARE(calc->getStackValue(0), 4.5);
    }

    void fitWithoutValueEndsTheRowAndRefusalFails()
    {
        CalcTestLink link(2, 3);
        link.put(0, 0, 1);
        link.put(1, 0, 2);
        link.put(2, 0, 3);
        // The function fills in y even for x = 2, but the returned code decides: row 1 gets no
        // cell, and the rows after it still run.
        link.fits = [](int, int, double x, double &y, const QString &) {
            y = 10 * x;
            return int(x == 2 ? CalcDataLink::FitNoValue : CalcDataLink::FitValue);
        };
        QVERIFY(!runText(*calc, link, QStringLiteral("rclv 0\nlin 0\nstov 1")));
        QCOMPARE(link.at(0, 1), 10.0);
        QVERIFY(!link.filled(1, 1));
        QCOMPARE(link.at(2, 1), 30.0);
        // A refusal, unlike a missing value, fails the whole run.
        link.fits = [](int, int, double, double &, const QString &) { return int(CalcDataLink::FitRefused); };
        QVERIFY(runText(*calc, link, QStringLiteral("1\nlin 0")));
    }

    // ---- Table look-up

    void tableLookUp_data()
    {
        QTest::addColumn<QVector<double>>("keys");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<bool>>("valid");
        QTest::addColumn<double>("argument");
        QTest::addColumn<double>("result");
        const QVector<double> up{1, 2, 3}, upValues{10, 20, 30};
        const QVector<double> down{3, 2, 1}, downValues{30, 20, 10};
        const QVector<bool> all{true, true, true};
        QTest::newRow("between") << up << upValues << all << 2.5 << 25.0;
        QTest::newRow("on a key") << up << upValues << all << 2.0 << 20.0;
        // Outside the keys the nearest segment is extended: 10 - 10 = 0 here, and 30 + 10 = 40 for
        // an argument of 4.
        QTest::newRow("before the first") << up << upValues << all << 0.0 << 0.0;
        QTest::newRow("after the last") << up << upValues << all << 4.0 << 40.0;
        QTest::newRow("descending between") << down << downValues << all << 2.5 << 25.0;
        QTest::newRow("descending on a key") << down << downValues << all << 2.0 << 20.0;
        QTest::newRow("descending below") << down << downValues << all << 0.0 << 0.0;
        QTest::newRow("descending above") << down << downValues << all << 4.0 << 40.0;
        // With the middle row out, the value comes from the line between keys 1 and 3: halfway
        // from 10 to 30 is 20. Had the masked cell been used, it would be 999.
        QTest::newRow("masked row skipped") << up << QVector<double>{10, 999, 30}
                                            << QVector<bool>{true, false, true} << 2.0 << 20.0;
        // The value lies on the straight line between 25 and 36, so it is 30.5 and not the square
        // 30.25.
        QTest::newRow("many keys")
            << QVector<double>{0, 1, 2, 3, 4, 5, 6, 7} << QVector<double>{0, 1, 4, 9, 16, 25, 36, 49}
            << QVector<bool>(8, true) << 5.5 << 30.5;
    }

    void tableLookUp()
    {
        QFETCH(QVector<double>, keys);
        QFETCH(QVector<double>, values);
        QFETCH(QVector<bool>, valid);
        QFETCH(double, argument);
        QFETCH(double, result);
        // Empty rows before and after the table do not matter.
        const int n = keys.size();
        CalcTestLink link(3, n + 2);
        for (int i = 0; i < n; ++i) {
            link.put(i + 1, 0, keys.at(i));
            link.put(i + 1, 1, values.at(i));
            if (!valid.at(i))
                link.mask(i + 1, 1);
        }
        double found = -1;
        // getTableData returns true on failure and hands the value back through its last argument.
        QVERIFY(!Calculator::getTableData(argument, link, 0, 1, found));
        // QCOMPARE allows doubles a relative error only, so where the table expects 0 the result
        // must be exactly 0.
        QCOMPARE(found, result);
        // The command takes the argument from z, the value column from y and the key column from x.
        QVERIFY(!runText(*calc, link, QStringLiteral("5\ndconst %1\n1\n0\ntbl").arg(argument, 0, 'g', 17)));
        QCOMPARE(calc->getStackValue(0), result);
        QCOMPARE(calc->getStackValue(1), 5.0);
    }

    void tableWithOneValidRowFails()
    {
        CalcTestLink link(2, 3);
        link.put(1, 0, 1);
        link.put(1, 1, 2);
        link.put(2, 0, 3); // no value beside it
        double found = 7;
        // One complete row makes no line to read from, so the look-up fails and leaves the
        // caller's variable as it was.
        QVERIFY(Calculator::getTableData(1.5, link, 0, 1, found));
        QCOMPARE(found, 7.0);
        MessageCatcher messages;
        QVERIFY(runText(*calc, link, QStringLiteral("1.5\n1\n0\ntbl")));
        // The run fails without a message to the user.
        QVERIFY(messages.texts.isEmpty());
    }

    void tableFollowsWritesToItsColumns()
    {
        // Row by row: the table is looked up after the program changed it.
        CalcTestLink link(3, 3);
        for (int r = 0; r < 3; ++r) {
            link.put(r, 0, r);
            link.put(r, 1, r * 10);
        }
        // Each row first writes 100 times its index into the value column, then reads halfway
        // between keys 1 and 2. Row 1 gives (100 + 20) / 2 = 60; a table kept from the first row
        // would give 15 every time.
        QVERIFY(!runText(*calc, link, QStringLiteral("index\n100\n*\nstov 1\n1.5\n1\n0\ntbl\nstov 2")));
        QCOMPARE(link.at(0, 2), 15.0);  // values 0, 10, 20
        QCOMPARE(link.at(1, 2), 60.0);  // 0, 100, 20
        QCOMPARE(link.at(2, 2), 150.0); // 0, 100, 200
    }

    // ---- Statistics

    void blockStatistics_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("result");
        // The block: columns 0 and 1, rows 0 to 1: values 1, 2, 3, 4.
        QTest::newRow("cmin") << "cmin" << 1.0;
        QTest::newRow("cmax") << "cmax" << 4.0;
        QTest::newRow("csum") << "csum" << 10.0;
        QTest::newRow("npts") << "npts" << 4.0;
        QTest::newRow("mean") << "mean" << 2.5;
        QTest::newRow("median") << "median" << 2.5;
        // The sample variance: squared deviations from 2.5 add up to 5, divided by n - 1 = 3.
        QTest::newRow("var") << "var" << 5.0 / 3.0;
        QTest::newRow("skew") << "skew" << 0.0;
        // Kurtosis uses moments divided by n, unlike the variance: 2.5625 / 1.25² = 1.64, less 3
        // is -1.36.
        QTest::newRow("kurtosis") << "kurtosis" << -1.36;
    }

    void blockStatistics()
    {
        QFETCH(QString, command);
        QFETCH(double, result);
        CalcTestLink link(3, 3);
        link.put(0, 0, 1);
        link.put(1, 0, 3);
        link.put(0, 1, 4);
        link.put(1, 1, 2);
        // The 100 is masked and below the block, and the 50 lies in the column to its right;
        // either one would spoil every result if it were counted.
        link.put(2, 1, 100);
        link.mask(2, 1);
        link.put(0, 2, 50);
        // Rows 0 and 1 relative to the only row; columns 1 and 0 in either order.
        QVERIFY(!runText(*calc, link, QStringLiteral("9\n1\n0\n1\n0\n%1").arg(command)));
        // The tolerance is absolute because the skewness is expected to be 0, where a relative one
        // would allow no error at all.
        QVERIFY(std::fabs(calc->getStackValue(0) - result) < 1e-12);
        // The four bounds are used up and replaced by one result, so the 9 pushed first must now
        // be at level 1.
        QCOMPARE(calc->getStackValue(1), 9.0);
        QVERIFY(!calc->getStatusFlag(3));
    }

    void statisticBlocksAreClampedAndChecked()
    {
        CalcTestLink link(2, 4);
        for (int r = 0; r < 4; ++r)
            link.put(r, 0, r + 1);
        // Rows -5 .. 50 and columns -3 .. 0 clamp to the window.
        QVERIFY(!runText(*calc, link, QStringLiteral("50\n-5\n-3\n0\ncsum")));
        QCOMPARE(calc->getStackValue(0), 10.0);
        // A block wholly outside fails: not row by row, the run fails.
        QVERIFY(runText(*calc, link, QStringLiteral("0\n0\n5\n6\ncsum")));
        // Flag 3 is the sign of a failed statistic.
        QVERIFY(calc->getStatusFlag(3));
        // An empty block has no mean but 0 points.
        QVERIFY(runText(*calc, link, QStringLiteral("0\n3\n1\n1\nmean")));
        QVERIFY(!runText(*calc, link, QStringLiteral("0\n3\n1\n1\nnpts")));
        QCOMPARE(calc->getStackValue(0), 0.0);
    }

    void failedStatisticEndsTheRowWhenRowWise()
    {
        CalcTestLink link(3, 3);
        link.put(0, 0, 2);
        link.put(1, 0, 4);
        link.put(1, 1, 6);
        // std of one value fails: the row's pass ends and the run goes on.
        QVERIFY(!runText(*calc, link, QStringLiteral("index\nsto 1\n0\n0\n1\n0\nstd\nstov 2")));
        QVERIFY(!link.filled(0, 2));
        QCOMPARE(link.at(1, 2), std::sqrt(2.0));
    }

    void rowStatisticAndCorrelation()
    {
        CalcTestLink link(3, 4);
        const double xs[4] = {1, 2, 3, 4}, ys[4] = {2, 4, 6, 8};
        for (int r = 0; r < 4; ++r) {
            link.put(r, 0, xs[r]);
            link.put(r, 1, ys[r]);
        }
        // rstat 02 adds up the current row over columns 0 to 1: 1 + 2 = 3 in row 0 and 4 + 8 = 12
        // in row 3.
        QVERIFY(!runText(*calc, link, QStringLiteral("index\nsto 1\n1\n0\nrstat 02\nstov 2")));
        QCOMPARE(link.at(0, 2), 3.0);
        QCOMPARE(link.at(3, 2), 12.0);
        QVERIFY(!runText(*calc, link, QStringLiteral("0\n1\ncorr")));
        QCOMPARE(calc->getStackValue(0), 1.0);
        // All four cells of column 1 become 6; the order of the puts does not matter.
        link.put(2, 1, 6);
        link.put(3, 1, 6);
        link.put(0, 1, 6);
        link.put(1, 1, 6);
        // No spread in one column: the correlation fails.
        QVERIFY(runText(*calc, link, QStringLiteral("0\n1\ncorr")));
    }

    // ---- Functions

    void functions_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<double>("result");
        QTest::addColumn<bool>("flag");
        // A function that cannot give a result leaves this number in x and sets flag 0. The
        // factorial of a negative number is the exception: it leaves 0, with the flag.
        const double error = MPLargeNumber;
        QTest::newRow("int") << "-2.75\nint" << -2.0 << false;
        QTest::newRow("frac") << "-2.75\nfrac" << -0.75 << false;
        QTest::newRow("version") << "version" << 500.0 << false;
        QTest::newRow("norm of 50 percent") << "50\nnorm" << 0.0 << false;
        QTest::newRow("inorm of 0") << "0\ninorm" << 50.0 << false;
        QTest::newRow("erf of 0") << "0\nerf" << 0.0 << false;
        QTest::newRow("erfc of 0") << "0\nerfc" << 1.0 << false;
        QTest::newRow("factorial 5") << "5\nfactorial" << 120.0 << false;
        QTest::newRow("factorial 5.9 truncates") << "5.9\nfactorial" << 120.0 << false;
        QTest::newRow("factorial 0") << "0\nfactorial" << 1.0 << false;
        QTest::newRow("factorial 40000 does not wrap") << "40000\nfactorial" << error << true;
        // 65541 is 65536 + 5, so an argument cut to 16 bits would quietly give 120.
        QTest::newRow("factorial 65541 does not wrap to 5") << "65541\nfactorial" << error << true;
        QTest::newRow("factorial 171 is beyond a double") << "171\nfactorial" << error << true;
        QTest::newRow("factorial of a negative") << "-3\nfactorial" << 0.0 << true;
        QTest::newRow("ptdist at 0") << "1\n10\n0\nptdist" << 0.5 << false;
        QTest::newRow("qtdist of a half") << "1\n10\n0.5\nqtdist" << 0.0 << false;
        // z chooses the tail, y holds the degrees of freedom and x the value. With 2 degrees the
        // upper tail is exp(-x/2), here exp(-1).
        QTest::newRow("pchisq, 2 df, upper tail") << "0\n2\n2\npchisq" << std::exp(-1.0) << false;
        QTest::newRow("pfdist of 1 with equal df") << "1\n7\n7\n1\npfdist" << 0.5 << false;
        QTest::newRow("pchisq of a negative df") << "1\n-2\n2\npchisq" << error << true;
        QTest::newRow("prsign of n = 1 at 0") << "1\n1\n0\nprsign" << 0.5 << false;
        QTest::newRow("prsum of 1 and 1 at 0") << "1\n1\n1\n0\nprsum" << 0.5 << false;
        QTest::newRow("pdunn of two groups is Student's t") << "0\n10\n2\n0\npdunn" << 0.5 << false;
    }

    void functions()
    {
        QFETCH(QString, program);
        QFETCH(double, result);
        QFETCH(bool, flag);
        CalcTestLink link(1, 1);
        // A refused argument does not fail the run, so the rows that expect flag 0 must also get
        // through here.
        QVERIFY(!runText(*calc, link, program));
        // The tolerance is relative for results above 1 and absolute below, which serves both the
        // expected zeros and the very large error value.
        QVERIFY2(std::fabs(calc->getStackValue(0) - result) <= 1e-9 * std::max(1.0, std::fabs(result)),
                 qPrintable(QString::number(calc->getStackValue(0), 'g', 17)));
        QCOMPARE(calc->getStatusFlag(0), flag);
    }

    void factorialUpToTheDoubleRange()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("170\nfactorial")));
        // 170 is the largest whole number whose factorial fits a double. Comparing the quotient
        // with 1 keeps the check relative at this size.
        QVERIFY(std::fabs(calc->getStackValue(0) / 7.257415615307999e306 - 1.0) < 1e-8);
        QVERIFY(!calc->getStatusFlag(0));
    }

    void functionErrorSetsFlagZeroWhichStays()
    {
        CalcTestLink link(1, 1);
        // Degrees of freedom of -1 set the flag, and the erf after it, which succeeds, does not
        // clear it.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\n-1\n0.5\nqtdist\n0\nerf")));
        QVERIFY(calc->getStatusFlag(0));
        // A new run starts with the flag off.
        QVERIFY(!runText(*calc, link, QStringLiteral("1\n1\n0.5\nqtdist\ntest 0\nconst 3\nsto 1")));
        QCOMPARE(calc->getMemory(1), 0.0);
    }

    void randomNumbersComeFromTheGenerator()
    {
        CalcTestLink link(1, 1);
        QVERIFY(!runText(*calc, link, QStringLiteral("ran#\nran#")));
        // The first number drawn was lifted to level 1 by the second.
        const double a = calc->getStackValue(1), b = calc->getStackValue(0);
        QVERIFY(a >= 0 && a < 1 && b >= 0 && b < 1 && a != b);
    }
};

// The class has Q_OBJECT in a source file, so the moc output has to be included after it; without
// that its meta-object would be undefined and the test would not link.
MP_TEST_MAIN(tst_CalcCommands)
#include "tst_calccommands.moc"
