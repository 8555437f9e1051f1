/*
 * Checks the table of twelve statistics per column that computeSummaryTable fills, and the
 * SummaryStats window that shows, transposes and copies such a table. Two marker values run
 * through both halves: 1.79e308 fills the row of a text column and appears as "NA", while
 * -1.79e308 stands for a statistic that a numeric column without usable values cannot have, and
 * appears blank. Most window tests pass in a table made by hand; the last one goes the whole way
 * from a data window to the open dialog. The state of the transposed check box carries over from
 * one window to the next, so tests that depend on it set it first.
 */
#include "shell/MessageCatcher.h"
#include "data/window/DataWindow.h"
#include "statistics/DataWindowStatistics.h"
#include "statistics/SummaryStats.h"
#include "formula/numerics/BasicStats.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTableWidget>
#include <QTimer>

// The summary statistics of a data window and the window that shows them.
class TestSummaryStats : public QObject
{
    Q_OBJECT
private slots:
    void oneCellSelectionCoversTheWindow();
    void textAndMaskedColumns();
    void columnCells_data();
    void columnCells();
    void emptySelectionReportsError();
    void windowShowsAndCopies();
    void transposedCopy();
    void oneColumnHidesRightTable();
    void closeBoxForgetsTransposed();
    void commandOpensTheWindow();
};

// Column 0 holds 1 to 4, column 1 is text, column 2 has one value that is masked, and column 3
// stays empty.
static std::unique_ptr<DataWindow> sampleWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(4, 100, nullptr));
    // Receives the plain pointer. Returning w passes on ownership without relocating the window,
    // so the pointer is still good when this guard ends.
    DataWindowNoUndo off(w.get());
    w->changeDataTypeCmd(1, MP::TextType, false);
    for (int r = 0; r < 4; ++r) {
        w->setDataValueFM(r, 0, r + 1);
        w->setStringValueFM(r, 1, "x");
    }
    w->setDataValueFM(0, 2, 5);
    w->getColumn(2)->setMaskBit(0);
    return w;
}

void TestSummaryStats::oneCellSelectionCoversTheWindow()
{
    auto w = sampleWindow();
    // Row 7 lies below the data. The range still comes back as rows 0 to 3, trimmed to the filled
    // rows, with all four columns kept, even the empty one.
    w->setSelectionRangeCmd(DataTableCellRange(7, 3, 7, 3), DataTableCell(7, 3), false);
    DataTableCellRange range;
    QVector<QVector<double>> table;
    QVERIFY(computeSummaryTable(*w, range, table));
    QCOMPARE(range, DataTableCellRange(0, 0, 3, 3));
    QCOMPARE(table.size(), 4);
    // The values 1, 2, 3, 4 add up to 10, so the mean is 10 / 4; with an even count the median
    // lies halfway between 2 and 3.
    QCOMPARE(table[0][3], 4.0);  // points
    QCOMPARE(table[0][4], 2.5);  // mean
    QCOMPARE(table[0][5], 2.5);  // median
    QCOMPARE(table[0][0], 1.0);  // minimum
}

void TestSummaryStats::textAndMaskedColumns()
{
    auto w = sampleWindow();
    DataTableCellRange range;
    QVector<QVector<double>> table;
    QVERIFY(computeSummaryTable(*w, range, table));
    QCOMPARE(table[1], QVector<double>(12, 1.79e308));
    // The only value of column 2 is masked: its count is a true 0 and the other eleven statistics
    // hold the negative marker.
    for (int s = 0; s < 12; ++s)
        QCOMPARE(table[2][s], s == 3 ? 0.0 : -1.79e308);
}

// Cells of a column: 'v' a value, 'm' a masked value, '.' an empty cell.
void TestSummaryStats::columnCells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QVector<double>>("expected"); // minimum, maximum, sum, points, median
    // Against the row values listed at columnCells this keeps 9, 1, 3, 4 and 2: sum 19, and 3 in
    // the middle of 1, 2, 3, 4, 9.
    QTest::newRow("odd count among masked and empty cells")
        << int(MP::DoubleType) << "vm.vvvmv" << 0 << QVector<double>{1, 9, 19, 5, 3};
    QTest::newRow("even count, the first cell empty")
        << int(MP::DoubleType) << ".vmvvvvv" << 0 << QVector<double>{-7, 100, 103, 6, 2.5};
    // Starting at row 2 leaves out 9 and 100, so the maximum drops to 4 and the sum is 3 + 1 + 3 +
    // 4 - 7 + 2 = 6.
    QTest::newRow("selection from the third row")
        << int(MP::DoubleType) << "vvvvvvvv" << 2 << QVector<double>{-7, 4, 6, 6, 2.5};
    QTest::newRow("integer column") << int(MP::IntegerType) << "vvmv" << 0 << QVector<double>{1, 100, 110, 3, 9};
    QTest::newRow("float column, masked first")
        << int(MP::FloatType) << "mvv.v" << 0 << QVector<double>{3, 100, 106, 3, 3};
}

// The values, row by row: 9, 100, 3, 1, 3, 4, -7, 2.
void TestSummaryStats::columnCells()
{
    QFETCH(int, type);
    QFETCH(QString, cells);
    QFETCH(int, firstRow);
    QFETCH(QVector<double>, expected);
    const double row[] = {9, 100, 3, 1, 3, 4, -7, 2};
    DataWindow w(1, 20, nullptr);
    DataWindowNoUndo off(&w);
    w.changeDataTypeCmd(0, MP::DataTypes(type), false);
    QVector<double> gathered;
    for (int r = 0; r < cells.size(); ++r) {
        if (cells[r] == '.')
            continue;
        // A masked cell gets its real value first, so only the mask can keep that value out of the
        // results.
        w.setDataValueFM(r, 0, row[r]);
        if (cells[r] == 'm')
            w.getColumn(0)->setMaskBit(r);
        else if (r >= firstRow)
            gathered << row[r];
    }
    // The selection runs to row 19, the last of the window, so it also takes in empty rows below
    // the data.
    if (firstRow > 0)
        w.setSelectionRangeCmd(DataTableCellRange(firstRow, 0, 19, 0), DataTableCell(firstRow, 0), false);
    DataTableCellRange range;
    QVector<QVector<double>> table;
    QVERIFY(computeSummaryTable(w, range, table));
    QCOMPARE(table.size(), 1);
    const int stats[] = {MPStats::bsMinimum, MPStats::bsMaximum, MPStats::bsSum, MPStats::bsPoints, MPStats::bsMedian};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(table[0][stats[i]], expected[i]);
    // Every statistic as the values gathered from the cells give it.
    QVector<double> alone(12);
    // The same values packed without gaps must give results equal to the last bit; the comparison
    // has no tolerance. On a mismatch the message is the index of the statistic.
    CalcSummaryStatistics(gathered.data(), gathered.size(), alone.data());
    for (int s = 0; s < 12; ++s)
        QVERIFY2(table[0][s] == alone[s], qPrintable(QString::number(s)));
}

void TestSummaryStats::emptySelectionReportsError()
{
    MessageCatcher messages;
    DataWindow w(3, 100, nullptr);
    doDWSummaryStats(&w);
    QCOMPARE(messages.texts, QStringList{"All selected rows are empty!"});
}

void TestSummaryStats::windowShowsAndCopies()
{
    QVector<QVector<double>> values{QVector<double>(12, 1.0), QVector<double>(12, 1.79e308)};
    // Index 4 is the mean. One third tells the two formats apart: five digits in the table, eight
    // in the copied text.
    values[0][4] = 1.0 / 3.0;
    SummaryStats window({"a", "b"}, values, nullptr);
    QCOMPARE(window.leftTable()->item(4, 0)->text(), QString("0.33333"));
    QCOMPARE(window.leftTable()->item(0, 1)->text(), QString("NA"));
    QCOMPARE(window.leftTable()->verticalHeaderItem(7)->text(), QString("Std Deviation"));
    // Set explicitly, because the box may open checked after an earlier window.
    window.transposedCheckBox()->setChecked(false);
    const QStringList lines = window.clipboardText().split('\n');
    // One heading line and twelve statistics.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines[0], QString(" \ta\tb"));
    QCOMPARE(lines[1], QString("Minimum\t1\tNA"));
    QCOMPARE(lines[5], QString("Mean\t0.33333333\tNA"));
    window.CopyToClipboard();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), window.clipboardText());
    QCOMPARE(mime->data("marigoldPlot/text-table"), QByteArray(" "));
}

void TestSummaryStats::transposedCopy()
{
    QVector<QVector<double>> values{QVector<double>(12, -1.79e308)};
    // Index 3 is the count, the one cell that stays readable when the others are blank.
    values[0][3] = 0;
    SummaryStats window({"a"}, values, nullptr);
    window.transposedCheckBox()->setChecked(true);
    const QStringList lines = window.clipboardText().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QString("Variable\tMinimum\tMaximum\tSum\tPoints\tMean\tMedian\tRMS\tStd Deviation\t"
                               "Variance\tStd Error\tSkewness\tKurtosis"));
    QCOMPARE(lines[1], QString("a\t \t \t \t0\t \t \t \t \t \t \t \t "));
}

void TestSummaryStats::oneColumnHidesRightTable()
{
    SummaryStats window({"a"}, {QVector<double>(12, 2.0)}, nullptr);
    // A child widget reports itself visible only once its window is shown, so without this the
    // first check would fail.
    window.show();
    QVERIFY(window.leftTable()->isVisible());
    QVERIFY(!window.rightTable()->isVisible());
}

void TestSummaryStats::closeBoxForgetsTransposed()
{
    {
        SummaryStats window({"a"}, {QVector<double>(12, 2.0)}, nullptr);
        window.transposedCheckBox()->setChecked(true);
        // accept() stores the choice, so the next window opens checked. The reject() further down
        // drops the change made there, and the third window is checked again.
        window.accept();
    }
    {
        SummaryStats window({"a"}, {QVector<double>(12, 2.0)}, nullptr);
        QVERIFY(window.transposedCheckBox()->isChecked());
        window.transposedCheckBox()->setChecked(false);
        window.reject();
    }
    SummaryStats window({"a"}, {QVector<double>(12, 2.0)}, nullptr);
    QVERIFY(window.transposedCheckBox()->isChecked());
}

void TestSummaryStats::commandOpensTheWindow()
{
    auto w = sampleWindow();
    QStringList titles;
    // doDWSummaryStats does not return while its dialog is open. The timer is therefore set
    // beforehand and fires inside the dialog's own event loop, where it reads the headings and
    // closes the dialog.
    QTimer::singleShot(0, [&titles]() {
        auto *window = qobject_cast<SummaryStats *>(QApplication::activeModalWidget());
        QVERIFY(window);
        for (int c = 0; c < window->leftTable()->columnCount(); ++c)
            titles.append(window->leftTable()->horizontalHeaderItem(c)->text());
        window->accept();
    });
    doDWSummaryStats(w.get());
    QCOMPARE(titles, (QStringList{"A", "B", "C", "D"}));
}

MP_TEST_MAIN(TestSummaryStats)
#include "tst_summarystats.moc"
