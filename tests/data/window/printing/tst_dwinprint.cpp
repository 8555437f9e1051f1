/*
 * Follows a data window from the choice of cells to the finished PDF. getPrintRange trims the
 * selection to filled cells, the row heights and column widths are then cut into bands that fit
 * the page, and each page is one row band crossed with one column band. The band tests use page
 * parts made by hand, so that the numbers stay simple; the PDF test takes them from a real printer
 * and reads the printed file back with command-line tools.
 */
#include "data/window/datawindow/Fixture.h"
#include "data/window/DWinPrintPageParts.h"
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>

// Lets test data columns and QFETCH carry a cell range; it has to come before the first such use.
Q_DECLARE_METATYPE(DataTableCellRange)

// Printing a data window: the range, the cutting into bands and pages, and
// the PDF that comes out.
class TestDWinPrint : public QObject
{
    Q_OBJECT
private slots:
    void endOfRange_data();
    void endOfRange();
    void pagesGoAcrossFirst();
    void singleColumnIsOneBand();
    void printRange_data();
    void printRange();
    void nothingFilledPrintsNothing();
    void pdfHasPagesAndText();
};

void TestDWinPrint::endOfRange_data()
{
    QTest::addColumn<QVector<double>>("sizes");
    QTest::addColumn<double>("extent");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The index of the last row or column on the page that begins at `first`, itself included.
    QTest::addColumn<int>("end");
    const QVector<double> hundreds{100, 100, 100, 100};
    // 100 + 100 = 200 fits into 250, a third would make 300, so the page ends at index 1.
    QTest::newRow("two fit, third passes") << hundreds << 250.0 << 0 << 3 << 1;
    QTest::newRow("exact fit keeps the column") << hundreds << 300.0 << 0 << 3 << 2;
    QTest::newRow("within fuzz is exact") << hundreds << 300.0 + 1e-10 << 0 << 3 << 2;
    QTest::newRow("one pixel short drops it") << hundreds << 299.0 << 0 << 3 << 1;
    // Counting begins at `first`: the sizes at 2 and 3 add up to 200, which fits.
    QTest::newRow("start inside") << hundreds << 250.0 << 2 << 3 << 3;
    // The fourth size would fit as well, but the range stops at `last`.
    QTest::newRow("all fit ends at last") << hundreds << 1000.0 << 0 << 2 << 2;
    // The first item is taken even when it is too large; otherwise the paging could not move past
    // it.
    QTest::newRow("wider than the page still one") << QVector<double>{500, 100} << 300.0 << 0 << 1 << 0;
    // 100 + 500 passes 300, so the wide item is left to start the next page.
    QTest::newRow("wide one after others") << QVector<double>{100, 500} << 300.0 << 0 << 1 << 0;
    // An empty range gives back `first`, not an index before it.
    QTest::newRow("first past last") << hundreds << 250.0 << 3 << 2 << 3;
}

void TestDWinPrint::endOfRange()
{
    QFETCH(QVector<double>, sizes);
    QFETCH(double, extent);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, end);
    QCOMPARE(DataWindow::FindDWinPrintEndOfRange(sizes, extent, first, last), end);
}

static DWinPrintPageParts partsFor(int rows, int rowHeight, int columns, int columnWidth, double width,
                                   double height)
{
    DWinPrintPageParts parts(QRectF(0, 0, width, height), DataTableCellRange(0, 0, rows - 1, columns - 1), 1.0,
                             QVector<int>(rows, rowHeight), QVector<int>(columns, columnWidth));
    // The data area covers the full page here, so a width of 300 holds exactly two columns of 150
    // and a height of 200 two rows of 100.
    parts.dataRect = QRectF(0, 0, width, height);
    return parts;
}

void TestDWinPrint::pagesGoAcrossFirst()
{
    // Twelve columns two to a page and four rows two to a page: six column
    // bands by two row bands.
    const DWinPrintPageParts parts = partsFor(4, 100, 12, 150, 300, 200);
    int rowPages = 0, columnPages = 0;
    DataWindow::getDWinPrintRowsColumns(parts, rowPages, columnPages);
    QCOMPARE(rowPages, 2);
    QCOMPARE(columnPages, 6);
    QCOMPARE(DataWindow::getDWinPrintPageCount(parts), 12);
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(parts, 1), DataTableCellRange(0, 0, 1, 1));
    // Page numbers start at 1, so page 6 is the last of the six column bands, still in the first
    // row band.
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(parts, 6), DataTableCellRange(0, 10, 1, 11));
    // Page 7 goes back to the first columns and down one band: (7 - 1) / 6 = 1 and (7 - 1) % 6 =
    // 0.
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(parts, 7), DataTableCellRange(2, 0, 3, 1));
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(parts, 12), DataTableCellRange(2, 10, 3, 11));
}

void TestDWinPrint::singleColumnIsOneBand()
{
    // A cell larger than the page in both directions still takes one page and is not divided.
    const DWinPrintPageParts parts = partsFor(1, 900, 1, 900, 300, 200);
    QCOMPARE(DataWindow::getDWinPrintPageCount(parts), 1);
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(parts, 1), DataTableCellRange(0, 0, 0, 0));
    // Two columns, each wider than the page: one band each.
    const DWinPrintPageParts wide = partsFor(1, 10, 2, 900, 300, 200);
    QCOMPARE(DataWindow::getDWinPrintPageCount(wide), 2);
    QCOMPARE(DataWindow::getDWinPrintRangeForPage(wide, 2), DataTableCellRange(0, 1, 0, 1));
}

void TestDWinPrint::printRange_data()
{
    QTest::addColumn<DataTableCellRange>("selection");
    QTest::addColumn<DataTableCellRange>("printed");
    // The fixture fills columns 0-4 in rows 0-14 of 20 rows.
    QTest::newRow("one cell means the whole window")
        << DataTableCellRange(5, 2, 5, 2) << DataTableCellRange(0, 0, 14, 4);
    QTest::newRow("rows trimmed to filled") << DataTableCellRange(10, 1, 19, 3) << DataTableCellRange(10, 1, 14, 3);
    // The corners may come in either order; the printed range has its top left first and is
    // trimmed as in the case above.
    QTest::newRow("reversed selection") << DataTableCellRange(19, 3, 10, 1) << DataTableCellRange(10, 1, 14, 3);
}

void TestDWinPrint::printRange()
{
    QFETCH(DataTableCellRange, selection);
    QFETCH(DataTableCellRange, printed);
    auto w = makeFixtureWindow();
    w->setSelectionRangeCmd(selection, selection.topLeft(), false);
    DataTableCellRange range;
    QVERIFY(w->getPrintRange(range));
    QCOMPARE(range, printed);
}

void TestDWinPrint::nothingFilledPrintsNothing()
{
    DataWindow w(6, 20, nullptr);
    DataTableCellRange range;
    // With no filled cell there is no range, and the false result tells the caller so.
    QVERIFY(!w.getPrintRange(range));
    // Outer empty columns are left out.
    {
        DataWindowNoUndo off(&w);
        w.setDataValueFM(4, 2, 1.5);
        w.setDataValueFM(9, 3, 2.5);
    }
    w.setSelectionRangeCmd(DataTableCellRange(0, 0, 19, 5), DataTableCell(0, 0), false);
    QVERIFY(w.getPrintRange(range));
    // The filled cells (4, 2) and (9, 3) span the result; empty rows at the top are dropped as
    // well as those at the bottom.
    QCOMPARE(range, DataTableCellRange(4, 2, 9, 3));
}

// Returns what the tool writes to standard output. A tool that is not found, does not start or
// runs longer than 30 seconds gives an empty string, so callers check for that first.
static QString runTool(const QString &tool, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return QString();
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestDWinPrint::pdfHasPagesAndText()
{
    // 400 rows, all of them filled, so the last printed row is 399.
    auto w = makeFixtureWindow(400, 400);
    w->setSelectionRangeCmd(DataTableCellRange(0, 0, 0, 0), DataTableCell(0, 0), false);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("data.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));

    DataTableCellRange range;
    QVERIFY(w->getPrintRange(range));
    // Worked out with the same printer, after its page size is set, because the page count depends
    // on the page's measurements.
    const int expectedPages = DataWindow::getDWinPrintPageCount(w->getPrinterPageParts(&printer, range));
    // 400 rows cannot fit on one Letter page.
    QVERIFY(expectedPages > 1);
    w->printDataWindow(&printer);

    const QString info = runTool("pdfinfo", {file});
    QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) is needed; scripts/setup.sh installs it");
    QRegularExpression pagesLine("Pages:\\s+(\\d+)");
    const QRegularExpressionMatch match = pagesLine.match(info);
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1).toInt(), expectedPages);

    const QString name = w->getWindowName();
    // -f and -l limit the output to page 1, and the final "-" sends the text to standard output,
    // where runTool reads it.
    const QString first = runTool("pdftotext", {"-layout", "-f", "1", "-l", "1", file, "-"});
    QVERIFY2(first.contains(QString("Page #1 - “%1”").arg(name)), qPrintable(first.left(400)));
    QVERIFY(first.contains(w->getColumnName(0)));
    QVERIFY(first.contains("t12"));
    QVERIFY(first.contains("0.25"));
    const QString last = runTool("pdftotext", {"-layout", "-f", QString::number(expectedPages), "-l",
                                               QString::number(expectedPages), file, "-"});
    QVERIFY(last.contains(QString("Page #%1 - “%2”").arg(expectedPages).arg(name)));
    // Text of the last filled row, which shows that the printing ran to the end of the range.
    QVERIFY(last.contains("t399"));
    QVERIFY(last.contains("399"));
}

MP_TEST_MAIN(TestDWinPrint)
#include "tst_dwinprint.moc"
