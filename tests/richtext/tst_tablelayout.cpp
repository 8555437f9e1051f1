/*
 * Checks the numbers a table's layout arrives at, first the pixel units, then the cells and the
 * frame built from them. A cell stores its width in units of four points and its height in units
 * of one point, so the tests multiply by the unit at the given resolution to get pixels. Tables
 * without text have expected sizes written out as numbers. Where text is involved, the cells are
 * measured again with the painter that laid them out, so the results do not hang on a particular
 * font's widths.
 */
#include "TableTestSupport.h"
#include "support/MPTestMain.h"

// Table layout: the pixel units at each resolution, column and row sizes with
// minimum, pack and fixed options, text running on into empty cells and the
// frame rectangle with its allowances.
class TestTableLayout : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the others, and skips them if it fails.
    void initTestCase();
    void units_data();
    void units();
    void minimumSizesAtResolutions_data();
    void minimumSizesAtResolutions();
    void outsideMinimumsAreBounded();
    void textColumnsSnapToTheGrid_data();
    void textColumnsSnapToTheGrid();
    void emptyCellsLayOutToNothing_data();
    void emptyCellsLayOutToNothing();
    void textRunsOnIntoEmptyCells();
    void textDoesNotRunOnIntoFilledCells();
    void fixedSizes();
    void shadowFrameAllowance_data();
    void shadowFrameAllowance();
    void cellMarginsByBottomLine_data();
    void cellMarginsByBottomLine();
};

using namespace TableTestSupport;

namespace {
// Lays a table out on a page of the resolution, as printing does.
QRectF layOut(MPTable &table, double dpi)
{
    // The page serves as a device to measure on, so its 8 x 8 pixels set no limit: frames of
    // several hundred pixels come out of it. The layout is stored in the table, which is why the
    // table is not const.
    QImage page = LabelTestFonts::page(8, 8, dpi);
    QPainter painter(&page);
    return table.calcTableFrame(labelOptions(), dpi, 1.0, &painter);
}

// Gives pixels from the stored units: at 300 dpi a cell width of 10 is 10 * 17 = 170. It reads the
// last row, since a cell in a row with running text can hold the width of several columns, or 0.
int columnWidth(const MPTable &table, int column, double dpi)
{
    // Row 1 of the test tables never runs on.
    return table.getCell(table.getRows() - 1, column).cellWidth * MPTable::unitSize(4, dpi);
}
} // namespace

// Without a font family the text measurements below would mean nothing.
void TestTableLayout::initTestCase()
{
    QVERIFY(!family().isEmpty());
}

// A unit is the points times dpi / 72, rounded, but at least 1: a quarter point at 72 dpi still
// gives one pixel, and 4 points at 300 dpi give 16.67, so 17. In these rows the grid is three
// units of four points, and the padding is the grid less one unit of one point, as in 3 * 17 - 4 =
// 47.
void TestTableLayout::units_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QVector<int>>("units"); // U(0.25) U(1) U(2) U(3) U(4) R(10)
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("grid");
    QTest::newRow("72") << 72.0 << QVector<int>{1, 1, 2, 3, 4, 10} << 11 << 12;
    QTest::newRow("96") << 96.0 << QVector<int>{1, 1, 3, 4, 5, 13} << 14 << 15;
    QTest::newRow("150") << 150.0 << QVector<int>{1, 2, 4, 6, 8, 21} << 22 << 24;
    QTest::newRow("300") << 300.0 << QVector<int>{1, 4, 8, 13, 17, 42} << 47 << 51;
    QTest::newRow("600") << 600.0 << QVector<int>{2, 8, 17, 25, 33, 83} << 91 << 99;
}

void TestTableLayout::units()
{
    QFETCH(double, dpi);
    QFETCH(QVector<int>, units);
    const double points[] = {0.25, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(MPTable::unitSize(points[i], dpi), units.at(i));
    QCOMPARE(MPTable::rawSize(10, dpi), units.at(5));
    QTEST(MPTable::columnPadding(dpi, false), "padding");
    QTEST(MPTable::columnGrid(dpi, false), "grid");
    // Packed columns use one four-point unit as the grid and three points as padding, so they snap
    // in steps a third as wide.
    QCOMPARE(MPTable::columnPadding(dpi, true), units.at(3));
    QCOMPARE(MPTable::columnGrid(dpi, true), units.at(4));
}

// Columns go down to whole width units, rows up to whole height units. At 300 dpi 42 points are
// 175 pixels, 10 units of 17, and three columns with a frame of 4 give 514. 20 points are 83
// pixels, 21 units of 4, and two rows give 168.
void TestTableLayout::minimumSizesAtResolutions_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<QSizeF>("frame");
    // Minimum row 20 points, minimum column 42 points, 2 rows x 3 columns.
    QTest::newRow("72 dpi") << 72.0 << 2 << 10 << 20 << QSizeF(121, 40);
    // 42 points are 56 pixels here and the unit is 5, so 11 units or 55 pixels remain: 3 * 55 + 1
    // = 166.
    QTest::newRow("96 dpi") << 96.0 << 2 << 11 << 27 << QSizeF(166, 54);
    QTest::newRow("150 dpi, rows to whole height units") << 150.0 << 2 << 11 << 21 << QSizeF(266, 84);
    QTest::newRow("300 dpi") << 300.0 << 2 << 10 << 21 << QSizeF(514, 168);
    // The frame's full width is added to the columns but one point less to the rows: 120 + 2 and
    // 40 + 1. The double frame counts as three points, at 150 dpi 264 + 6 and 84 + 6 - 2.
    QTest::newRow("72 dpi, two-point frame") << 72.0 << 3 << 10 << 20 << QSizeF(122, 41);
    QTest::newRow("150 dpi, double frame") << 150.0 << 6 << 11 << 21 << QSizeF(270, 88);
    QTest::newRow("300 dpi, shadow frame") << 300.0 << 5 << 10 << 21 << QSizeF(531, 185);
    // No frame takes the same room as a one-point frame.
    QTest::newRow("96 dpi, no frame") << 96.0 << 1 << 11 << 27 << QSizeF(166, 54);
}

// The cells are empty, so the minimums alone decide the sizes, and each cell must carry the same
// width and height.
void TestTableLayout::minimumSizesAtResolutions()
{
    QFETCH(double, dpi);
    QFETCH(int, frameStyle);
    MPTable table = TableTestSupport::table(2, 3, {});
    MPTableOptions options;
    options.minRowSize = 20;
    options.minColumnSize = 42;
    table.setTableOptions(options);
    table.setFrameStyle(MPTableFrameStyle(frameStyle, 7));
    const QRectF frame = layOut(table, dpi);
    QCOMPARE(frame.topLeft(), QPointF(0, 0));
    QTEST(frame.size(), "frame");
    QCOMPARE(table.getFrameRect(), frame);
    for (const MPTableCell &cell : table.getCells()) {
        QTEST(cell.cellWidth, "cellWidth");
        QTEST(cell.cellHeight, "cellHeight");
    }
}

void TestTableLayout::outsideMinimumsAreBounded()
{
    // Minimums from another program's clipboard data are taken up to the
    // 999 points the options offer, so the sums of rows and columns stay whole.
    MPTable table = TableTestSupport::table(64, 16, {});
    // Added up unbounded, two such columns would already exceed the range of a 32-bit int.
    MPTableOptions options;
    options.minRowSize = 2000000000;
    options.minColumnSize = 2000000000;
    table.setTableOptions(options);
    const QRectF frame = layOut(table, 72);
    // At 72 dpi 999 points are 999 pixels. Columns keep whole units of 4, 249 of them or 996
    // pixels, while the row unit is one pixel and loses nothing.
    QCOMPARE(table.getCell(63, 15).cellWidth, 249);
    QCOMPARE(table.getCell(63, 15).cellHeight, 999);
    QCOMPARE(frame.size(), QSizeF(16 * 996 + 1, 64 * 999));
    // Negative minimums count as none. The empty cells then take no room, and what is left is the
    // one pixel the frame adds to the width.
    options.minRowSize = -5;
    options.minColumnSize = -5;
    table.setTableOptions(options);
    QCOMPARE(layOut(table, 72).size(), QSizeF(1, 0));
}

void TestTableLayout::textColumnsSnapToTheGrid_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("pack");
    for (double dpi : {72.0, 96.0, 150.0, 300.0}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 dpi").arg(dpi))) << dpi << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 dpi packed").arg(dpi))) << dpi << true;
    }
}

// Repeats the layout's arithmetic from the outside: measure each cell, take the largest of a
// column or row, round, and compare with what the table stored and with the frame.
void TestTableLayout::textColumnsSnapToTheGrid()
{
    QFETCH(double, dpi);
    QFETCH(bool, pack);
    MPTable table = TableTestSupport::table(2, 3, {"Wide heading", "x", "", "1.5", "22.75", "333"});
    MPTableOptions options;
    options.packColumns = pack;
    table.setTableOptions(options);
    QImage page = LabelTestFonts::page(8, 8, dpi);
    QPainter painter(&page);
    const QRectF frame = table.calcTableFrame(labelOptions(), dpi, 1.0, &painter);
    const int grid = MPTable::columnGrid(dpi, pack);
    const int padding = MPTable::columnPadding(dpi, pack);
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        int widest = 0;
        for (int r = 0; r < 2; ++r)
            widest = std::max(widest, table.getCellSize(r, c, dpi, 1.0, labelOptions(), &painter).width());
        // The widest cell plus the padding, down to the grid.
        const int expected = (widest + padding) - (widest + padding) % grid;
        QCOMPARE(columnWidth(table, c, dpi), expected);
        QCOMPARE(table.getCell(0, c).cellWidth, table.getCell(1, c).cellWidth);
        sum += expected;
    }
    // With the default frame style the width has one point on top of the columns, while the height
    // below is the rows alone.
    QCOMPARE(frame.width(), double(sum + MPTable::unitSize(1, dpi)));
    // Rows are as tall as their tallest cell, in whole height units.
    const int unit = MPTable::unitSize(1, dpi);
    int height = 0;
    for (int r = 0; r < 2; ++r) {
        int tallest = 0;
        for (int c = 0; c < 3; ++c)
            tallest = std::max(tallest, table.getCellSize(r, c, dpi, 1.0, labelOptions(), &painter).height());
        // Rounded up, so that no text is cut off: at 300 dpi the unit is 4, and 50 pixels become
        // 13 units or 52.
        const int rounded = MPTable::rawSize(1, dpi) >= 2 ? (tallest + unit - 1) / unit * unit : tallest;
        QCOMPARE(table.getCell(r, 0).cellHeight * unit, rounded);
        height += rounded;
    }
    QCOMPARE(frame.height(), double(height));
}

// What remains is the frame's own allowance. A three-point frame at 72 dpi adds 3 to the width and
// 3 - 1 = 2 to the height; the shadow frame at 300 dpi adds 17 + 4 = 21 and 17.
void TestTableLayout::emptyCellsLayOutToNothing_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<QSizeF>("frame");
    QTest::newRow("72, one-point frame") << 72.0 << 2 << QSizeF(1, 0);
    QTest::newRow("300, one-point frame") << 300.0 << 2 << QSizeF(4, 0);
    QTest::newRow("72, three-point frame") << 72.0 << 4 << QSizeF(3, 2);
    QTest::newRow("300, shadow frame") << 300.0 << 5 << QSizeF(21, 17);
}

// The padding is smaller than the grid, so a column without text rounds down to 0 instead of
// keeping an empty strip.
void TestTableLayout::emptyCellsLayOutToNothing()
{
    QFETCH(double, dpi);
    QFETCH(int, frameStyle);
    MPTable table = TableTestSupport::table(3, 4, {});
    table.setFrameStyle(MPTableFrameStyle(frameStyle, 7));
    QTEST(layOut(table, dpi).size(), "frame");
    for (const MPTableCell &cell : table.getCells()) {
        QCOMPARE(cell.cellWidth, 0);
        QCOMPARE(cell.cellHeight, 0);
    }
}

// Text runs on across a border when the cell has no right line, style 1, and the next cell is
// empty. The first cell then takes the width of the whole run and the cells it covers get 0, so
// the row's sum still equals that of the other rows.
void TestTableLayout::textRunsOnIntoEmptyCells()
{
    for (double dpi : {72.0, 300.0}) {
        MPTable table = TableTestSupport::table(2, 3, {"A heading that runs on over three columns", "", "", "a", "b", "c"});
        // This is a copy, so the changed style has to be written back with setCell.
        MPTableCell first = table.getCell(0, 0);
        first.style.vLineStyle = 1;
        table.setCell(0, 0, first);
        MPTableCell second = table.getCell(0, 1);
        // The second cell needs its right line removed as well, or the run would end there and
        // leave the third column out.
        second.style.vLineStyle = 1;
        table.setCell(0, 1, second);
        QImage page = LabelTestFonts::page(8, 8, dpi);
        QPainter painter(&page);
        table.calcTableFrame(labelOptions(), dpi, 1.0, &painter);
        const MPTableCell running = table.getCell(0, 0);
        QCOMPARE(running.cellWidth,
                 table.getCell(1, 0).cellWidth + table.getCell(1, 1).cellWidth + table.getCell(1, 2).cellWidth);
        QCOMPARE(table.getCell(0, 1).cellWidth, 0);
        QCOMPARE(table.getCell(0, 2).cellWidth, 0);
        // The run is wide enough for its text.
        QVERIFY(running.cellWidth * MPTable::unitSize(4, dpi) >=
                table.getCellSize(0, 0, dpi, 1.0, labelOptions(), &painter).width());
        // Covered cells lose their width but keep the height of their row.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(table.getCell(0, c).cellHeight, table.getCell(0, 0).cellHeight);
    }
}

// Removing the right line is not enough: the neighbor holds a text, so the heading stays in its
// own column, and that column has to grow for it.
void TestTableLayout::textDoesNotRunOnIntoFilledCells()
{
    MPTable table = TableTestSupport::table(2, 2, {"A long heading", "x", "a", "b"});
    MPTableCell first = table.getCell(0, 0);
    first.style.vLineStyle = 1;
    table.setCell(0, 0, first);
    layOut(table, 72);
    QCOMPARE(table.getCell(0, 0).cellWidth, table.getCell(1, 0).cellWidth);
    QCOMPARE(table.getCell(0, 1).cellWidth, table.getCell(1, 1).cellWidth);
    QVERIFY(table.getCell(0, 1).cellWidth > 0);
}

// With both sizes fixed, every row takes the tallest height and every column the widest width.
// Running text still works on top of that, with the equal columns as its steps.
void TestTableLayout::fixedSizes()
{
    MPTable table = TableTestSupport::table(3, 3, {"Heading", "", "", "1", "a much wider cell", "3", "x\\ry", "", "z"});
    MPTableCell first = table.getCell(0, 0);
    first.style.vLineStyle = 1;
    table.setCell(0, 0, first);
    MPTableOptions options;
    options.fixedRowSize = true;
    options.fixedColumnSize = true;
    table.setTableOptions(options);
    layOut(table, 72);
    // Read from the cell with the widest text in the rows that do not run on.
    const int widest = table.getCell(1, 1).cellWidth;
    const int tallest = table.getCell(2, 0).cellHeight;
    // Since fixed columns are equally wide, this holds for a width above 0 and fails for 0, which
    // would make the equalities below meaningless.
    QVERIFY(widest > table.getCell(1, 0).cellWidth / 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const MPTableCell cell = table.getCell(r, c);
            QCOMPARE(cell.cellHeight, tallest);
            // The heading's row is left out because running text changes its widths; it is checked
            // on its own after the loop.
            if (r != 0)
                QCOMPARE(cell.cellWidth, widest);
        }
    }
    // The heading runs on into the next cell only, whose right line is drawn:
    // two widest columns, and the third cell stays a cell of its own.
    QCOMPARE(table.getCell(0, 0).cellWidth, 2 * widest);
    QCOMPARE(table.getCell(0, 1).cellWidth, 0);
    QCOMPARE(table.getCell(0, 2).cellWidth, widest);
}

void TestTableLayout::shadowFrameAllowance_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("72") << 72.0;
    QTest::newRow("300") << 300.0;
}

// A shadow frame adds four points to both directions, and the width gets one point more, as with
// other frames. At 72 dpi that is 5 and 4 pixels, at 300 dpi 21 and 17.
void TestTableLayout::shadowFrameAllowance()
{
    QFETCH(double, dpi);
    MPTable table = TableTestSupport::table(2, 2, {"a", "bb", "ccc", "dddd"});
    table.setFrameStyle(MPTableFrameStyle(5, 7));
    const QRectF frame = layOut(table, dpi);
    int width = 0;
    int height = 0;
    for (int c = 0; c < 2; ++c)
        width += columnWidth(table, c, dpi);
    for (int r = 0; r < 2; ++r)
        height += table.getCell(r, 0).cellHeight * MPTable::unitSize(1, dpi);
    QCOMPARE(frame.width(), double(width + MPTable::unitSize(4, dpi) + MPTable::unitSize(1, dpi)));
    QCOMPARE(frame.height(), double(height + MPTable::unitSize(4, dpi)));
}

// The margin is in points and grows with the line below the cell. A code that names no line style
// falls back to the margin without a line. The packed row lists the full margin, since the test
// takes off the two points itself.
void TestTableLayout::cellMarginsByBottomLine_data()
{
    QTest::addColumn<int>("hLine");
    QTest::addColumn<bool>("packRows");
    QTest::addColumn<int>("margin");
    QTest::newRow("none") << 1 << false << 2;
    QTest::newRow("hairline") << 2 << false << 3;
    QTest::newRow("one point") << 3 << false << 3;
    QTest::newRow("two points") << 4 << false << 4;
    QTest::newRow("dotted two points") << 5 << false << 4;
    QTest::newRow("three points") << 6 << false << 5;
    QTest::newRow("double") << 8 << false << 5;
    QTest::newRow("unknown code") << 12 << false << 2;
    QTest::newRow("double, packed") << 8 << true << 5;
}

// The margin is not readable directly, so the same text is measured with and without the bottom
// line and the heights are subtracted, which removes the font's part. The reference has no line
// and is not packed, so its margin is 2 points.
void TestTableLayout::cellMarginsByBottomLine()
{
    QFETCH(int, hLine);
    QFETCH(bool, packRows);
    QFETCH(int, margin);
    MPTable table = TableTestSupport::table(1, 1, {"Ag"}, style(hLine));
    MPTableOptions options;
    options.packRows = packRows;
    table.setTableOptions(options);
    MPTable plain = TableTestSupport::table(1, 1, {"Ag"}, style(1));
    // Margins scale with the resolution: at 300 dpi f points are qRound(f * 300 / 72) pixels.
    for (double dpi : {72.0, 300.0}) {
        QImage page = LabelTestFonts::page(8, 8, dpi);
        QPainter painter(&page);
        const QSize size = table.getCellSize(0, 0, dpi, 1.0, labelOptions(), &painter);
        const QSize reference = plain.getCellSize(0, 0, dpi, 1.0, labelOptions(), &painter);
        // Each margin is rounded by itself before subtracting. For a one-point line at 300 dpi
        // that is 13 - 8 = 5 pixels, where rounding the one point of difference would give 4. A
        // packed double line gives 21 - 8 - 8 = 5.
        QCOMPARE(size.height() - reference.height(), qRound(margin * dpi / 72.0) - qRound(2 * dpi / 72.0) -
                                                         (packRows ? MPTable::rawSize(2, dpi) : 0));
        QCOMPARE(size.width(), reference.width());
    }
}

// The test class is defined in this source file and not in a header, so the code moc generates for
// it has to be included below.
MP_TEST_MAIN(TestTableLayout)
#include "tst_tablelayout.moc"
