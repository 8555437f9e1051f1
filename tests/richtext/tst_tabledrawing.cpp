/*
 * Draws small tables onto in-memory pages and judges the drawing by counting, probing or comparing
 * pixels. Most tests build a table, pass it to render or drawn, and then read the cell sizes and
 * frame rectangle which the layout left in that table, so that the pixels to probe can be
 * computed. Such positions hold for the resolution drawn last and must be read after the drawing.
 * The comparing tests send one table through two routes, such as direct and recorded or first and
 * repeated, and demand equal images.
 */
#include "TableTestSupport.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QPicture>

// Table drawing: frames, backgrounds, cell lines and labels on pages of
// several resolutions, checked by their pixels.
class TestTableDrawing : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs initTestCase first. A slot with a partner ending in _data is run once per row of
    // that partner's table, so a row added there needs no change here.
    void initTestCase();
    void frames_data();
    void frames();
    void backgrounds_data();
    void backgrounds();
    void lineUnderFirstRow_data();
    void lineUnderFirstRow();
    void lastRowLine_data();
    void lastRowLine();
    void runningTextHasNoInnerLines();
    void labelsDrawInsideTheirCells();
    void adoptsTheColourVector();
    void emptyTableDrawsNothing();
    void drawingWithoutRelayoutMatches_data();
    void drawingWithoutRelayoutMatches();
    void mixedTableLooksRight();
    void linesOnAnImageMatchStrokedLines_data();
    void linesOnAnImageMatchStrokedLines();
    void rowsOfAPixelDrawNoColumnRules();
    void redrawingMatchesTheFirstDrawing_data();
    void redrawingMatchesTheFirstDrawing();
    void editsAfterADrawingAreDrawn_data();
    void editsAfterADrawingAreDrawn();
};

using namespace TableTestSupport;

namespace {
const QRgb White = qRgb(255, 255, 255);

// Counts a pixel as ink as soon as it differs from pure white, so a faint, partly covered pixel of
// an antialiased glyph counts in full.
bool isInk(QRgb pixel) { return pixel != White; }

// Looks up the same default vector that render passes to drawTable, so a colour index in a style
// and the index given here name the same colour.
QRgb colorOf(int index) { return MPApplication::instance()->getDefaultColors().at(index).rgb(); }

// Lays the table out and draws it in one go: the final true asks drawTable for a layout at this
// resolution. The table is taken by non-const reference because callers afterwards read its frame
// rectangle and cell heights to find where to probe.
QImage render(MPTable &table, double dpi, const QSize &size = QSize(400, 200), const QPointF &origin = QPointF(5, 5))
{
    QImage page = LabelTestFonts::page(size.width(), size.height(), dpi);
    QPainter painter(&page);
    table.drawTable(&painter, MPApplication::instance()->getDefaultColors(), origin, labelOptions(), dpi, 1.0, true);
    return page;
}

// Gives four empty cells whose size comes from the minimums alone, with no text to add ink. Fixed
// probes elsewhere build on these sizes: at 72 dpi the point (20, 10) lies in the first cell and
// (60, 30) in the last. Changing 40 or 20 here moves those cells away from the probes.
MPTable boxTable(int frameStyle, const MPTableCellStyle &cellStyle = style(1, 1, 1))
{
    MPTable table = TableTestSupport::table(2, 2, {}, cellStyle);
    MPTableOptions options;
    options.minColumnSize = 40;
    options.minRowSize = 20;
    table.setTableOptions(options);
    table.setFrameStyle(MPTableFrameStyle(frameStyle, 2));
    return table;
}
} // namespace

void TestTableDrawing::initTestCase()
{
    // Without a test font, labels could not be measured or drawn as expected. A failure in
    // initTestCase makes QtTest skip the remaining tests of the class.
    QVERIFY(!family().isEmpty());
}

void TestTableDrawing::frames_data()
{
    QTest::addColumn<int>("frameStyle");
    // Rows must write 72.0 rather than 72, because QtTest compares the streamed type with the
    // column's type and aborts when an int arrives for a double.
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("leftInk"); // red pixels across the frame's left edge
    QTest::newRow("none") << 1 << 72.0 << 0;
    QTest::newRow("one point") << 2 << 72.0 << 1;
    QTest::newRow("two points") << 3 << 72.0 << 2;
    QTest::newRow("three points") << 4 << 72.0 << 3;
    // One point is 300 / 72 = 4.17 pixels and gives 4. Three points are 12.5 and give 13, not 3 x
    // 4 = 12: the whole width is rounded once, not point by point.
    QTest::newRow("one point at 300 dpi") << 2 << 300.0 << 4;
    QTest::newRow("three points at 300 dpi") << 4 << 300.0 << 13;
}

void TestTableDrawing::frames()
{
    QFETCH(int, frameStyle);
    QFETCH(double, dpi);
    MPTable table = boxTable(frameStyle);
    // The page is large enough for the 300 dpi rows, where a column of 40 points is some 160
    // pixels wide.
    const QImage page = render(table, dpi, QSize(800, 400), QPointF(10, 10));
    // Across the left edge, halfway down, at the table's origin.
    const int y = 10 + int(table.getFrameRect().height()) / 2;
    int red = 0; // pixels of the frame colour, entry 2
    // Scans ten pixels left of the origin and thirty from it on. The widest band, 13 pixels, fits,
    // a band spilling to the left would be counted too, and the right edge of the table stays out
    // of reach.
    for (int x = 0; x < 40; ++x)
        red += page.pixel(x, y) == colorOf(2) ? 1 : 0;
    QTEST(red, "leftInk");
    // A band of the right width could still be shifted inward, so the pixel at the origin itself
    // must carry the frame colour.
    if (red > 0)
        QCOMPARE(page.pixel(10, y), colorOf(2));
}

void TestTableDrawing::backgrounds_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("uniform");
    // QRgb is a plain unsigned int, so it needs no metatype declaration of its own to serve as a
    // column.
    QTest::addColumn<QRgb>("centre");
    QTest::newRow("none") << 1 << 2 << true << White;
    QTest::newRow("white ignores the colour") << 2 << 2 << true << White;
    QTest::newRow("solid red") << 7 << 2 << true << colorOf(2);
    QTest::newRow("solid red, cell by cell") << 7 << 2 << false << colorOf(2);
    QTest::newRow("solid in white draws white") << 7 << 0 << true << White;
    // With uniform false the last cell gets pattern 1 while the first keeps code 0, so this row
    // takes the path where cells fill themselves.
    QTest::newRow("code 0 fills nothing") << 0 << 2 << false << White;
}

void TestTableDrawing::backgrounds()
{
    QFETCH(int, pattern);
    QFETCH(int, color);
    QFETCH(bool, uniform);
    MPTable table = boxTable(2, style(1, 1, pattern, color));
    if (!uniform) {
        // A different last cell makes every cell fill itself.
        MPTableCell last = table.getCell(1, 1);
        // getCell hands out a copy here, so the change counts only once setCell has put it back.
        last.style.backgroundPattern = 1;
        table.setCell(1, 1, last);
    }
    const QImage page = render(table, 72, QSize(200, 100), QPointF(0, 0));
    // This point is inside the first cell, beyond the one-pixel frame at the page's corner.
    QTEST(page.pixel(20, 10), "centre");
    if (!uniform)
        QCOMPARE(page.pixel(60, 30), White);
    // Outside the table nothing is painted.
    QCOMPARE(page.pixel(150, 80), White);
}

void TestTableDrawing::lineUnderFirstRow_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("thickness");
    QTest::newRow("one point at 72") << 72.0 << 3 << 1;
    QTest::newRow("two points at 72") << 72.0 << 4 << 2;
    QTest::newRow("three points at 72") << 72.0 << 6 << 3;
    // A quarter point at 300 dpi is 1.04 pixels and gives 1. The rows below follow the same sum:
    // one point at 300 dpi and two points at 150 dpi are both 4.17 pixels and give 4.
    QTest::newRow("hairline at 300") << 300.0 << 2 << 1;
    QTest::newRow("one point at 300") << 300.0 << 3 << 4;
    QTest::newRow("two points at 150") << 150.0 << 4 << 4;
    QTest::newRow("none") << 72.0 << 1 << 0;
}

void TestTableDrawing::lineUnderFirstRow()
{
    QFETCH(double, dpi);
    QFETCH(int, hLine);
    MPTable table = boxTable(1, style(hLine, 1, 1));
    const QImage page = render(table, dpi, QSize(800, 400), QPointF(0, 0));
    // The bottom edge of row 0, in the middle of its first cell.
    const int inset = MPTable::unitSize(1, dpi);
    // Row heights are kept in units, not pixels. The rounded unit is multiplied by the height, as
    // opposed to rounding the product; at resolutions that are no multiple of 72 the two differ by
    // several pixels.
    const int rowBottom = inset + table.getCell(0, 0).cellHeight * MPTable::unitSize(1, dpi);
    const int x = inset + 5;
    int ink = 0;
    // The window reaches eight units above the edge, more than the thickest line needs, and two
    // pixels below it, so that a line drawn too low is counted as well.
    for (int y = rowBottom - 8 * inset; y < rowBottom + 2; ++y)
        ink += isInk(page.pixel(x, y)) ? 1 : 0;
    QTEST(ink, "thickness");
    if (ink > 0) {
        // The line belongs to its own row: the last pixel row above the edge is inked and the next
        // one is blank. A two-point line at 72 dpi thus covers rowBottom - 2 and rowBottom - 1.
        QVERIFY(isInk(page.pixel(x, rowBottom - 1)));
        QVERIFY(!isInk(page.pixel(x, rowBottom)));
    }
}

void TestTableDrawing::lastRowLine_data()
{
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<int>("ink");
    QTest::newRow("single line under the last row is left to the frame") << 4 << 1 << 0;
    QTest::newRow("double line keeps its upper line") << 8 << 1 << 1;
    QTest::newRow("double line inside a double frame") << 8 << 6 << -1;
}

void TestTableDrawing::lastRowLine()
{
    QFETCH(int, hLine);
    QFETCH(int, frameStyle);
    QFETCH(int, ink);
    MPTable table = boxTable(frameStyle, style(hLine, 1, 1));
    // Inside the last row, above the frame band; a double frame's band is 3 pixels.
    const QImage page = render(table, 72, QSize(200, 100), QPointF(0, 0));
    // The data holds only frame styles 1 and 6, which is why two cases are enough here.
    const int inset = frameStyle == 6 ? 3 : 1;
    // Both rows are empty and share one minimum height, so twice the height of the last row
    // reaches the bottom of the table.
    const int bottom = inset + 2 * table.getCell(1, 0).cellHeight;
    int found = 0;
    // Only pure black counts, which leaves out the frame in entry 2. The scan ends at bottom - 2:
    // a two-point line, were it drawn, would cover bottom - 2 and bottom - 1 and leave one pixel
    // here, while the lower part of a double line at the very edge is passed over.
    for (int y = bottom - 10; y < bottom - 1; ++y)
        found += page.pixel(inset + 5, y) == qRgb(0, 0, 0) ? 1 : 0;
    if (ink >= 0)
        QCOMPARE(found, ink);
    else
        QCOMPARE(found, 0);
}

void TestTableDrawing::runningTextHasNoInnerLines()
{
    // The heading is much wider than its cell and the two cells beside it are empty, so it can run
    // on over them. The style gives the cells a one-point right-hand line to begin with.
    MPTable table = TableTestSupport::table(2, 3, {"Running heading text", "", "", "a", "b", "c"}, style(1, 3, 1));
    // Takes the right-hand line off the first two heading cells, leaving row 1 with its lines for
    // comparison.
    for (int c = 0; c < 2; ++c) {
        MPTableCell cell = table.getCell(0, c);
        cell.style.vLineStyle = 1;
        table.setCell(0, c, cell);
    }
    const QImage page = render(table, 72, QSize(400, 100), QPointF(0, 0));
    // Column widths are counted in steps of unitSize(4, dpi), whereas row heights use unitSize(1,
    // dpi), so the two must not share a factor.
    const int u4 = MPTable::unitSize(4, 72);
    // Row 1 has lines at the right of columns 0 and 1; row 0 has none there,
    // except where its text crosses them.
    const int edge0 = 1 + table.getCell(1, 0).cellWidth * u4;
    const int edge1 = edge0 + table.getCell(1, 1).cellWidth * u4;
    const int rowHeight = table.getCell(0, 0).cellHeight;
    const int y1 = 1 + rowHeight + rowHeight / 2;
    QVERIFY(isInk(page.pixel(edge0 - 1, y1)));
    QVERIFY(isInk(page.pixel(edge1 - 1, y1)));
    int crossings = 0;
    // Looks at the top quarter of the row only, because further down the running text itself
    // crosses these columns and would count as a line.
    for (int y = 2; y < rowHeight / 4; ++y)
        crossings += isInk(page.pixel(edge0 - 1, y)) || isInk(page.pixel(edge1 - 1, y)) ? 1 : 0;
    QCOMPARE(crossings, 0);
}

void TestTableDrawing::labelsDrawInsideTheirCells()
{
    for (int alignment : {1, 2, 3}) {
        // Neither cell lines nor background nor, further down, a frame is drawn, so the ink box of
        // the page is the box of the label alone.
        MPTableCellStyle cellStyle = style(1, 1, 1);
        cellStyle.textAlignment = alignment;
        MPTable table = TableTestSupport::table(1, 1, {"Mg"}, cellStyle);
        MPTableOptions options;
        // A column far wider than the label keeps the three alignments apart: 1 puts the ink at
        // the left edge, 2 at the right edge, 3 in the middle.
        options.minColumnSize = 120;
        table.setTableOptions(options);
        table.setFrameStyle(MPTableFrameStyle(1, 7));
        const QImage page = render(table, 72, QSize(200, 60), QPointF(0, 0));
        const QRect ink = LabelTestFonts::inkBox(page);
        QVERIFY(ink.isValid());
        QVERIFY(ink.top() >= 1 && ink.bottom() < int(table.getFrameRect().height()));
        const int middle = (ink.left() + ink.right()) / 2;
        const int width = int(table.getFrameRect().width());
        if (alignment == 1)
            QVERIFY2(ink.left() >= 3 && ink.left() < 10, qPrintable(QString::number(ink.left())));
        else if (alignment == 2)
            QVERIFY2(ink.right() <= width - 6 && ink.right() > width - 16, qPrintable(QString::number(ink.right())));
        else
            QVERIFY2(qAbs(middle - width / 2) <= 3, qPrintable(QString::number(middle)));
    }
}

void TestTableDrawing::adoptsTheColourVector()
{
    MPTable table = boxTable(2);
    QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    // Entry 2 is the colour of the frame that boxTable sets. A value unlike the default shows that
    // drawing used the vector passed in and not the application's own.
    colors[2] = QColor(0, 128, 0);
    QImage page = LabelTestFonts::page(200, 100, 72);
    QPainter painter(&page);
    table.drawTable(&painter, colors, QPointF(0, 0), labelOptions(), 72, 1, true);
    // Painting is finished before the page's pixels are read.
    painter.end();
    QCOMPARE(table.getColorTable(), colors);
    // With the origin at (0, 0), the one-point frame covers column 0 of the page.
    QCOMPARE(page.pixel(0, 10), qRgb(0, 128, 0));
}

void TestTableDrawing::emptyTableDrawsNothing()
{
    // A table without cells still passes through layout and drawing, and both must cope with zero
    // rows and columns. The ink box of a blank page is an invalid rectangle.
    MPTable table;
    const QImage page = render(table, 72, QSize(50, 50));
    QVERIFY(!LabelTestFonts::inkBox(page).isValid());
}

void TestTableDrawing::drawingWithoutRelayoutMatches_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("scale");
    QTest::newRow("72 dpi") << 72.0 << 1.0;
    QTest::newRow("150 dpi") << 150.0 << 1.0;
    QTest::newRow("96 dpi, scaled text") << 96.0 << 1.5;
}

// A layout's measures serve the drawing right after it; drawing an already
// laid-out table measures its labels itself, and both must draw alike.
void TestTableDrawing::drawingWithoutRelayoutMatches()
{
    QFETCH(double, dpi);
    QFETCH(double, scale);
    MPTable table = TableTestSupport::table(3, 3, {"left", "R\\u2\\n=0.5", "right", "two\\rlines", "", "x\\d1",
                                                   "a \\fb", "centre", "end"});
    // Runs through the cells row by row: i = 5 is row 1, column 2. The columns become left, right
    // and centred in turn, so measured widths matter in each of them.
    for (int i = 0; i < 9; ++i) {
        MPTableCell cell = table.getCell(i / 3, i % 3);
        cell.style.textAlignment = i % 3 + 1;
        table.setCell(i / 3, i % 3, cell);
    }
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    QImage relaid = LabelTestFonts::page(500, 300, dpi);
    // Copies the page while it is still blank, so both drawings start from the same size,
    // resolution and background. QImage shares its data until one side is painted on.
    QImage kept = relaid;
    {
        QPainter painter(&relaid);
        table.drawTable(&painter, colors, QPointF(3, 3), labelOptions(), dpi, scale, true);
    }
    {
        QPainter painter(&kept);
        // The layout gets the same painter, options, resolution and scale as the drawing after it.
        // That drawing passes false and so relies on these very measures; other values here would
        // let the two pages differ.
        table.calcTableFrame(labelOptions(), dpi, scale, &painter);
        table.drawTable(&painter, colors, QPointF(3, 3), labelOptions(), dpi, scale, false);
    }
    // Two blank pages would also compare equal, so one of them must carry ink.
    QVERIFY(LabelTestFonts::inkBox(relaid).isValid());
    QCOMPARE(kept, relaid);
}

void TestTableDrawing::mixedTableLooksRight()
{
    MPTable table = TableTestSupport::table(4, 3,
                                            {"Parameter", "Value", "Error", "slope", "1.25", "0.03", "x\\u2\\n term",
                                             "", "", "two\\rlines", "-4.5E\\u-3", ""});
    table.applyTableDefaults(MPTableDefaults());
    // The defaults bring a text font of their own, so the test font is set after them; the other
    // way round they could replace it.
    table.setTextFont(family());
    MPTableCell run = table.getCell(2, 0);
    // Without its right-hand line, the text of this cell may run on into the empty cells to its
    // right.
    run.style.vLineStyle = 1;
    table.setCell(2, 0, run);
    MPTableCell shaded = table.getCell(3, 1);
    shaded.style.backgroundPattern = 5;
    shaded.style.backgroundColor = 1;
    shaded.style.textStyle = 3;
    table.setCell(3, 1, shaded);
    MPTableCell doubleLine = table.getCell(1, 2);
    doubleLine.style.hLineStyle = 8;
    table.setCell(1, 2, doubleLine);
    table.setFrameStyle(MPTableFrameStyle(6, 7));
    // One table object serves both resolutions; each call of render lays it out afresh, so the
    // frame rectangle read below belongs to the current pass.
    for (double dpi : {72.0, 150.0}) {
        const QImage page = render(table, dpi, QSize(900, 500), QPointF(4, 4));
        const QRect ink = LabelTestFonts::inkBox(page);
        // The double frame lies on the table's rectangle, everything inside it.
        QVERIFY2(qAbs(ink.left() - 4) <= 1 && qAbs(ink.top() - 4) <= 1, qPrintable(QStringLiteral("%1 %2").arg(ink.left()).arg(ink.top())));
        // Frames are drawn from a rectangle moved by half their width.
        const int band = MPTable::unitSize(3, dpi);
        QVERIFY2(ink.right() <= 4 + int(table.getFrameRect().width()) + band,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.right()).arg(table.getFrameRect().width())));
        QVERIFY2(ink.bottom() <= 4 + int(table.getFrameRect().height()) + band,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.bottom()).arg(table.getFrameRect().height())));
        // The number is written without decimals, giving mixed-table-72.png and
        // mixed-table-150.png, so the passes do not overwrite each other.
        const QString path = KeptPictures::path(QStringLiteral("mixed-table-%1.png").arg(dpi));
        QVERIFY(page.save(path));
    }
}

void TestTableDrawing::linesOnAnImageMatchStrokedLines_data()
{
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("vLine");
    QTest::addColumn<int>("frameStyle");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QPointF>("origin");
    QTest::newRow("quarter and one point") << 2 << 3 << 1 << 72.0 << QPointF(5, 5);
    QTest::newRow("two and three points at 300 dpi") << 4 << 6 << 2 << 300.0 << QPointF(3, 7);
    QTest::newRow("double lines") << 8 << 8 << 6 << 72.0 << QPointF(0, 0);
    QTest::newRow("double lines at 144 dpi") << 8 << 4 << 3 << 144.0 << QPointF(4, 2);
    QTest::newRow("patterned lines") << 5 << 7 << 1 << 72.0 << QPointF(5, 5);
    // A fractional origin puts line edges inside pixels, where filling and stroking could most
    // easily choose different ones.
    QTest::newRow("between pixels") << 4 << 3 << 1 << 72.0 << QPointF(5.5, 2.25);
}

// On an image the lines between cells are filled rather than stroked where
// that covers the same pixels: a picture's replay strokes every one.
void TestTableDrawing::linesOnAnImageMatchStrokedLines()
{
    QFETCH(int, hLine);
    QFETCH(int, vLine);
    QFETCH(int, frameStyle);
    QFETCH(double, dpi);
    QFETCH(QPointF, origin);
    // The cells stay empty so that the comparison is about lines and frames, not about how a
    // picture replays text.
    MPTable table = TableTestSupport::table(3, 4, {}, style(hLine, vLine, 1));
    MPTableOptions options;
    options.minColumnSize = 30;
    options.minRowSize = 12;
    table.setTableOptions(options);
    table.setFrameStyle(MPTableFrameStyle(frameStyle, 2));
    const QImage direct = render(table, dpi, QSize(700, 400), origin);
    QPicture picture;
    {
        // The scope ends the recorder, and with it the recording, before the picture is replayed.
        QPainter recorder(&picture);
        table.drawTable(&recorder, MPApplication::instance()->getDefaultColors(), origin, labelOptions(), dpi, 1.0,
                        true);
    }
    // A page of the picture's own resolution replays it unscaled.
    QImage stroked = LabelTestFonts::page(700, 400, picture.logicalDpiX());
    {
        QPainter painter(&stroked);
        painter.drawPicture(0, 0, picture);
    }
    int ink = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            // Stops at the first differing pixel and names its position, which a comparison of
            // whole images would not tell.
            QVERIFY2(direct.pixel(x, y) == stroked.pixel(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            ink += isInk(direct.pixel(x, y)) ? 1 : 0;
        }
    QVERIFY(ink > 100);
}

// A column rule stops a pixel above the line under its row, where that line
// leaves the crossing open: in rows a pixel high nothing of the rule is
// left, and the image draws none, as the vector formats do (the raster
// engine draws a line without length as a dot).
void TestTableDrawing::rowsOfAPixelDrawNoColumnRules()
{
    MPTable table = TableTestSupport::table(4, 3, {}, style(2, 2, 1));
    MPTableOptions options;
    options.minColumnSize = 10;
    options.minRowSize = 12;
    table.setTableOptions(options);
    // The rules' columns, from rows tall enough to show them: the inked
    // columns halfway down the first row, but for the frame's two.
    const QImage tall = render(table, 72, QSize(60, 80), QPointF(2, 2));
    QVector<int> rules;
    // Pixel row 8 is row 6 of the table, since the origin is at 2, and so the middle of a first
    // row 12 pixels high.
    for (int x = 0; x < tall.width(); ++x)
        if (isInk(tall.pixel(x, 8)))
            rules << x;
    // Three columns give four inked positions: the frame's left edge, two rules and the right
    // edge. Taking two from index 1 leaves just the inner rules.
    QCOMPARE(rules.size(), 4);
    rules = rules.mid(1, 2);
    // Only the row height changes. The column minimum stays at 10, so the rules' positions found
    // in the tall table hold for the flat one as well.
    options.minRowSize = 1;
    table.setTableOptions(options);
    const QImage flat = render(table, 72, QSize(60, 80), QPointF(2, 2));
    // The rows of the lines under the cells, between the frame's top and
    // bottom: beside each rule the line is drawn, at the rule nothing.
    QVector<int> lined;
    // Reads the column just left of the first rule, where ink can come from horizontal lines
    // alone.
    for (int y = 0; y < flat.height(); ++y)
        if (isInk(flat.pixel(rules.first() - 1, y)))
            lined << y;
    QVERIFY(lined.size() >= 4);
    // The first and last entries are the frame's top and bottom, which run across the rules and
    // are left out. With at least four entries, two or more lines remain to be checked.
    for (int i = 1; i < lined.size() - 1; ++i)
        for (const int x : rules) {
            QVERIFY(isInk(flat.pixel(x - 1, lined.at(i))));
            QVERIFY2(!isInk(flat.pixel(x, lined.at(i))), qPrintable(QStringLiteral("%1, %2").arg(x).arg(lined.at(i))));
        }
}

namespace {
// Cells in three runs and the other escapes, in every alignment, at a size.
MPTable escapedTable(int textSize)
{
    MPTable table = TableTestSupport::table(4, 4, {"Term", "Value", "Error", "", "R\\u2\\n=0.5", "x\\d1\\n+y", "a \\fb\\n c",
                                                   "two\\rlines", "-4.5E\\u-3", "", "\\u\\fup\\n down", "plain",
                                                   "k\\d\\fij\\n", "1.25", "0.03", "\\\\ and \\u\\\\"});
    table.applyTableDefaults(MPTableDefaults());
    table.setTextFont(family());
    table.setTextSize(textSize);
    // Three alignments over four columns shift from row to row: row 0 gets 1, 2, 3, 1 and row 1
    // gets 2, 3, 1, 2. Each column therefore meets the three of them.
    for (int i = 0; i < 16; ++i) {
        MPTableCell cell = table.getCell(i / 4, i % 4);
        cell.style.textAlignment = i % 3 + 1;
        table.setCell(i / 4, i % 4, cell);
    }
    return table;
}

// Differs from render in taking a text scale and label options. The page size and origin are
// fixed, so images of different calls can be compared directly; the final true asks for a layout,
// which an unchanged table may answer from what it kept.
QImage drawn(MPTable &table, double dpi, double scale, const TableLabelOptions &options = labelOptions())
{
    QImage page = LabelTestFonts::page(900, 500, dpi);
    QPainter painter(&page);
    table.drawTable(&painter, MPApplication::instance()->getDefaultColors(), QPointF(3, 4), options, dpi, scale, true);
    return page;
}
} // namespace

void TestTableDrawing::redrawingMatchesTheFirstDrawing_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("textSize");
    // A text size no other test of this program draws: the first drawing
    // measures every font afresh.
    QTest::newRow("72 dpi") << 72.0 << 1.0 << 9;
    QTest::newRow("150 dpi") << 150.0 << 1.0 << 11;
    QTest::newRow("96 dpi, scaled text") << 96.0 << 1.5 << 13;
    QTest::newRow("300 dpi") << 300.0 << 1.0 << 7;
}

// A table drawn again keeps its layout and the measures of its fonts; drawn
// after other fonts and resolutions, it measures again. Every drawing must
// give the pixels of the first one.
void TestTableDrawing::redrawingMatchesTheFirstDrawing()
{
    QFETCH(double, dpi);
    QFETCH(double, scale);
    QFETCH(int, textSize);
    MPTable table = escapedTable(textSize);
    const QImage first = drawn(table, dpi, scale);
    QVERIFY(LabelTestFonts::inkBox(first).isValid());
    // Drawn again at once, with nothing changed in between: the case in which kept layout and
    // measures are used.
    QCOMPARE(drawn(table, dpi, scale), first);
    // More fonts than are kept, then the same table at another resolution.
    for (int other = 20; other < 32; ++other) {
        MPTable another = escapedTable(other);
        drawn(another, dpi, scale);
    }
    const QImage elsewhere = drawn(table, dpi * 2, scale);
    // Were the old layout wrongly kept at the doubled resolution, the return to the first one
    // below would match without proving anything.
    QVERIFY(elsewhere != first);
    QCOMPARE(drawn(table, dpi, scale), first);
    // A new table object has no layout of its own to fall back on, yet must reach the same pixels.
    MPTable rebuilt = escapedTable(textSize);
    QCOMPARE(drawn(rebuilt, dpi, scale), first);
}

void TestTableDrawing::editsAfterADrawingAreDrawn_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("changesPixels");
    QTest::newRow("cell text") << 0 << true;
    QTest::newRow("text size") << 1 << true;
    QTest::newRow("bold text") << 2 << true;
    QTest::newRow("one cell's font size") << 3 << true;
    QTest::newRow("minimum column width") << 4 << true;
    QTest::newRow("fixed column width") << 5 << true;
    QTest::newRow("frame style") << 6 << true;
    QTest::newRow("superscript offset") << 7 << true;
    QTest::newRow("resolution") << 8 << true;
    QTest::newRow("text scale") << 9 << true;
    // Clearing the sizes is expected to change nothing, because the next drawing computes them
    // again from the same contents.
    QTest::newRow("cell sizes cleared") << 10 << false;
}

// An edit made after a drawing is seen by the next drawing of the same table,
// which then looks exactly like a table made with the edit and drawn once.
void TestTableDrawing::editsAfterADrawingAreDrawn()
{
    QFETCH(int, edit);
    QFETCH(bool, changesPixels);
    double dpi = 72.0;
    double scale = 1.0;
    TableLabelOptions options = labelOptions();
    // Edits 7 to 9 change the captured locals and not the table, so the picture from before must
    // be drawn ahead of this call. The lambda runs twice, on the drawn table and on a new one;
    // repeating an edit just assigns the same values again.
    const auto apply = [&](MPTable &table) {
        // This is a copy, so the cases that change it have to hand it back with setTableOptions.
        MPTableOptions layout = table.getTableOptions();
        switch (edit) {
        case 0: table.setCellText(1, 1, QStringLiteral("a much longer text\\u2")); break;
        case 1: table.setTextSize(16); break;
        case 2: table.setTextStyle(1); break;
        case 3: {
            MPTableCell cell = table.getCell(2, 0);
            cell.style.textSize = 20;
            table.setCell(2, 0, cell);
            break;
        }
        case 4: layout.minColumnSize = 90; table.setTableOptions(layout); break;
        case 5: layout.fixedColumnSize = true; table.setTableOptions(layout); break;
        case 6: table.setFrameStyle(MPTableFrameStyle(5, 7)); break;
        case 7: options.superScriptOffset = 0.8; break;
        case 8: dpi = 144.0; break;
        case 9: scale = 1.5; break;
        case 10: table.clearAllCellDimensions(); break;
        // QFAIL returns from the lambda only. The test is marked as failed but goes on behind the
        // call.
        default: QFAIL("unknown edit");
        }
    };
    MPTable table = escapedTable(12);
    const QImage before = drawn(table, dpi, scale, options);
    apply(table);
    const QImage after = drawn(table, dpi, scale, options);
    MPTable made = escapedTable(12);
    apply(made);
    QCOMPARE(after, drawn(made, dpi, scale, options));
    // Equality with the new table would also hold for an edit that had no effect, so the change
    // itself is checked too.
    QCOMPARE(after != before, changesPixels);
}

// The moc output is included at the end because the Q_OBJECT class is declared in this source file
// and not in a header.
MP_TEST_MAIN(TestTableDrawing)
#include "tst_tabledrawing.moc"
