/*
 * Builds small data windows cell by cell and checks the numbers that GetColumnRangeStats and
 * GetCorrelationCoeff give for them. Both functions return true on failure and hand the result
 * back through their first argument, so a success reads as QVERIFY(!...). Cells are filled inside
 * a DataWindowNoUndo scope that closes before the statistics are asked for. Later steps in a test
 * build on the masks, values and selection left by earlier ones.
 */
#include "data/window/DataWindow.h"
#include "formula/numerics/BasicStats.h"
#include "statistics/ColumnStats.h"
#include "support/MPTestMain.h"

#include <cmath>

// Statistics over the filled, unmasked cells of a data window.
class TestColumnStats : public QObject
{
    Q_OBJECT
private slots:
    void columnRangeStats();
    void columnRangeRelativeToSelection();
    void correlationOfColumns();
};

void TestColumnStats::columnRangeStats()
{
    DataWindow w(4, 100, nullptr);
    double out = 5;
    // Counting empty cells succeeds with 0, which must replace the 5 already in out; a mean of no
    // values fails instead.
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsPoints, &w, 0, 1, 0, 99, false));
    QCOMPARE(out, 0.0);
    QVERIFY(GetColumnRangeStats(out, MPStats::bsMean, &w, 0, 1, 0, 99, false));
    {
        DataWindowNoUndo off(&w);
        w.setDataValueFM(0, 0, 1);
        w.setDataValueFM(1, 0, 100);
        w.getColumn(0)->setMaskBit(1);
        w.setDataValueFM(2, 1, 5);
    }
    // Column 0 gives 1 (100 is masked), column 1 gives 5.
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsSum, &w, 0, 1, 0, 99, false));
    QCOMPARE(out, 6.0);
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsPoints, &w, 0, 1, 0, 99, false));
    QCOMPARE(out, 2.0);
    // Without a window a check succeeds and a run fails.
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsSum, nullptr, 0, 1, 0, 9, true));
    QVERIFY(GetColumnRangeStats(out, MPStats::bsSum, nullptr, 0, 1, 0, 9, false));
}

void TestColumnStats::columnRangeRelativeToSelection()
{
    DataWindow w(8, 100, nullptr);
    {
        DataWindowNoUndo off(&w);
        w.setDataValueFM(0, 5, 50);
        w.setDataValueFM(0, 2, 20);
    }
    double out = 0;
    w.setSelectionRangeCmd(DataTableCellRange(0, 3, 9, 6), DataTableCell(0, 3), false);
    // Of the selected columns 3 to 6 only column 5 holds a value, so the sum is 50 and the 20 in
    // column 2 stays out.
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsSum, &w, -1, 2, -1, -1, false));
    QCOMPARE(out, 50.0);
    // With one cell selected, the same arguments reach the 20 in column 2 instead.
    w.setSelectionRangeCmd(DataTableCellRange(4, 4, 4, 4), DataTableCell(4, 4), false);
    QVERIFY(!GetColumnRangeStats(out, MPStats::bsSum, &w, -1, 2, -1, -1, false));
    QCOMPARE(out, 20.0);
}

void TestColumnStats::correlationOfColumns()
{
    DataWindow w(3, 100, nullptr);
    {
        DataWindowNoUndo off(&w);
        for (int r = 0; r < 5; ++r) {
            w.setDataValueFM(r, 0, r);
            w.setDataValueFM(r, 1, 10 - 2 * r);
        }
    }
    double r = 0, swapped = 0;
    // The points lie on the falling line y = 10 - 2x, so r is -1, whichever column comes first.
    QVERIFY(!GetCorrelationCoeff(r, &w, 0, 1, 0, -1));
    QVERIFY(std::fabs(r + 1.0) < 1e-12);
    QVERIFY(!GetCorrelationCoeff(swapped, &w, 1, 0, 0, -1));
    QCOMPARE(swapped, r);
    // Five values against four: no pairs.
    w.getColumn(1)->setMaskBit(4);
    QVERIFY(GetCorrelationCoeff(r, &w, 0, 1, 0, -1));
    // Four values each, but not on the same rows: nothing pairs them.
    w.getColumn(0)->setMaskBit(0);
    QVERIFY(GetCorrelationCoeff(r, &w, 0, 1, 0, -1));
    QVERIFY(GetCorrelationCoeff(r, &w, 1, 0, 0, -1));
    // A text column has no correlation.
    w.changeDataTypeCmd(2, MP::TextType, false);
    QVERIFY(GetCorrelationCoeff(r, &w, 0, 2, 0, -1));
}

MP_TEST_MAIN(TestColumnStats)
#include "tst_columnstats.moc"
