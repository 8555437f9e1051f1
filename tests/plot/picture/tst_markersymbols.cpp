/*
 * Paints plot markers into small images and compares the pixels with positions worked out by hand,
 * and checks the functions that map marker numbers and give scale, pen width and back colour.
 * Single symbols go through symbol() and are measured by inked() or columnsOf(). Whole passes over
 * point lists run on passSettings() and passPalette() inside additive(), where the brightness of a
 * pixel counts how often it was drawn. The slots share no state beyond these helpers and
 * constants, so they can run in any order.
 */
#include "support/MPTestMain.h"

#include "core/DefaultColors.h"
#include "plot/picture/MarkerSymbols.h"
#include "plot/picture/PlotSymbols.h"
#include "plot/settings/PlotSettings.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// Rows of a data table travel as QVariant, so both vector types must be known to the meta-type
// system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(QVector<MarkerPt>)
Q_DECLARE_METATYPE(QVector<BubblePt>)

class tst_MarkerSymbols : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so renaming one of a pair without the other cuts the test off from its rows.
    void menuOrder_data();
    void menuOrder();
    void extents_data();
    void extents();
    void upTriangleLeansRight();
    void halfColouredSquares_data();
    void halfColouredSquares();
    void painterLeftAsFound();
    void scalePercent_data();
    void scalePercent();
    void markerPass_data();
    void markerPass();
    void bubblePass_data();
    void bubblePass();
    void outlineWidth_data();
    void outlineWidth();
    void scaledPenSet_data();
    void scaledPenSet();
    void backColor_data();
    void backColor();
    void looks();
};

namespace
{

// Both colours differ from the black pen set in symbol(), from the white paper and from each
// other, so an exact match tells which argument coloured a pixel.
const QColor Line(200, 0, 0);
const QColor Fill(0, 0, 200);

// The symbol on a white 61 x 61 image, pen 1 wide, no brush, no smoothing.
QImage symbol(int id, int size, int scale, QPointF centre, QPointF shift = QPointF())
{
    // An odd side gives the image a middle pixel: a symbol centred at 30 has 30 pixels free on
    // either side.
    QImage image(61, 61, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(shift);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Smoothing has to stay off here, because columnsOf() looks for exact colours and would miss
    // blended edge pixels.
    drawPlotMarker(&painter, id, size, centre, scale, Line, Fill, Qt::white, false);
    return image;
}

// The box of the pixels that are not white, or a null rect.
QRect inked(const QImage &image)
{
    // Uniting a null rectangle with another gives the other, so the first inked pixel sets the
    // box. With no ink the null rectangle is returned, which the "draws nothing" rows expect.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The columns (relative to x0) in which colour shows on row y.
QString columnsOf(const QImage &image, const QColor &colour, int x0, int y)
{
    // The columns come out in ascending order, joined by single spaces: with x0 = 30, hits at 25
    // and 36 give "-5 6".
    QStringList out;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour)
            out << QString::number(x - x0);
    return out.join(QLatin1Char(' '));
}

// Settings with a 100-unit port (high resolution 0..6000) whose variables
// draw hollow squares of size 4 in colour 10 and colour 11 (variable 1).
PlotSettings passSettings()
{
    PlotSettings settings;
    // 6000 high-resolution units over 100 pixels make 60 to a pixel, so the point 3000 lands on
    // pixel 50 when the target is also 100 wide.
    settings.dimensions.portRect = QRectF(0, 0, 100, 100);
    settings.dimensions.windowFrame = QRectF(0, 0, 100, 100);
    for (VariableSettings &v : settings.variables) {
        v.main.marker = 1;
        v.main.markerSize = 4;
        v.main.lineColor = 10;
        v.main.fillColor = 10;
    }
    // Different line colours let a test see which variable drew: variable 1 adds green where the
    // others add red.
    settings.variables[1].main.lineColor = 11;
    // Marker index 99 takes its size from variable 0, so this one gets a size of its own, 7, to be
    // told from the 4 of the rest.
    settings.variables[0].main.markerSize = 7;
    settings.axisOptions.x.axisColor = 12;
    return settings;
}

// Colours 10 to 12 add 40 to one channel each time they are drawn.
QVector<QColor> passPalette()
{
    QVector<QColor> palette;
    // The defaults must come first: they fill the empty vector, and the indexed writes below need
    // entries 10 to 12 to exist.
    SetDefaultColorValues(palette);
    palette[10] = QColor(40, 0, 0);
    palette[11] = QColor(0, 40, 0);
    palette[12] = QColor(0, 0, 40);
    return palette;
}

// Plus mode adds each stroke to what is already there, so on black two red draws leave 40 + 40 =
// 80. A channel tops out at 255, which leaves room to count six draws of 40.
QImage additive(const std::function<void(QPainter &)> &draw)
{
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    draw(painter);
    return image;
}

} // namespace

void tst_MarkerSymbols::menuOrder_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("result");
    QTest::newRow("position 59 is the bar choice") << "positionToMarker" << 59 << 21;
    QTest::newRow("position 10 the filled down triangle") << "positionToMarker" << 10 << 22;
    QTest::newRow("position 21") << "positionToMarker" << 21 << 23;
    QTest::newRow("position 22") << "positionToMarker" << 22 << 20;
    QTest::newRow("position 15") << "positionToMarker" << 15 << 14;
    QTest::newRow("position 58") << "positionToMarker" << 58 << 59;
    // Position 60, one past the last, falls back to marker 0, while a negative position comes back
    // as it is.
    QTest::newRow("position 60") << "positionToMarker" << 60 << 0;
    QTest::newRow("position -3 unchanged") << "positionToMarker" << -3 << -3;
    QTest::newRow("marker 21 is last") << "markerToPosition" << 21 << 59;
    QTest::newRow("marker 22") << "markerToPosition" << 22 << 10;
    QTest::newRow("marker 23") << "markerToPosition" << 23 << 21;
    QTest::newRow("marker 20") << "markerToPosition" << 20 << 22;
    QTest::newRow("marker 14") << "markerToPosition" << 14 << 15;
    // Marker 21 sits at the end of the menu, so higher numbers from 24 on move down by one place,
    // as 59 goes to 58. The same step applies past the end, where 100 gives 99.
    QTest::newRow("marker 100 has no bound") << "markerToPosition" << 100 << 99;
    QTest::newRow("marker -5 unchanged") << "markerToPosition" << -5 << -5;
    QTest::newRow("grid cell 59") << "vsPositionToMarker" << 59 << 59;
    // The grid rows fit five columns of twelve, filled downwards: cell 1 is row 0, column 1 and
    // gives 12, cell 5 is row 1, column 0 and gives 1, cell 59 gives 4 * 12 + 11 = 59.
    QTest::newRow("grid cell 1") << "vsPositionToMarker" << 1 << 12;
    QTest::newRow("grid cell 5") << "vsPositionToMarker" << 5 << 1;
    QTest::newRow("grid cell 60") << "vsPositionToMarker" << 60 << 0;
    QTest::newRow("menu 12 to cell") << "vsMarkerToPosition" << 12 << 1;
    // Positions outside 0 to 59 go to cell 0 on either side, unlike in the marker functions, where
    // negative values pass through.
    QTest::newRow("menu 60 to cell") << "vsMarkerToPosition" << 60 << 0;
    QTest::newRow("menu -1 to cell") << "vsMarkerToPosition" << -1 << 0;
}

void tst_MarkerSymbols::menuOrder()
{
    QFETCH(QString, function);
    QFETCH(int, argument);
    QFETCH(int, result);
    int got = 0;
    if (function == QLatin1String("positionToMarker"))
        got = getPositionToMarker(argument);
    else if (function == QLatin1String("markerToPosition"))
        got = getMarkerToPosition(argument);
    else if (function == QLatin1String("vsPositionToMarker"))
        got = getVSPositionToMarker(argument);
    else
        got = getVSMarkerToPosition(argument);
    QCOMPARE(got, result);
    // Every cell of the grid reaches a distinct marker and back.
    for (int cell = 0; cell < 60; ++cell) {
        // The two inverses are applied in reverse order. They can bring back the cell only if no
        // two cells share a marker, so this one comparison covers distinctness too.
        const int marker = getPositionToMarker(getVSPositionToMarker(cell));
        QCOMPARE(getVSMarkerToPosition(getMarkerToPosition(marker)), cell);
    }
}

void tst_MarkerSymbols::extents_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QRect>("box");
    // Centre (30, 30) unless given; boxes in image pixels, a 1-unit pen
    // covering the right and bottom edges of each outline.
    const QPointF c(30, 30);
    // With h = 4 the outline runs from 30 - 4 = 26 to 30 + 4 = 34, nine pixels across.
    QTest::newRow("square, size 15 gives h = 4") << 1 << 15 << 100 << c << QRect(QPoint(26, 26), QPoint(34, 34));
    QTest::newRow("square, size 30 gives h = 9") << 1 << 30 << 100 << c << QRect(QPoint(21, 21), QPoint(39, 39));
    // 30.5 rounds to 31 and 29.5 to 30, so the box moves one pixel right and stays in place
    // vertically.
    QTest::newRow("centre rounded halves upward") << 1 << 15 << 100 << QPointF(30.5, 29.5)
                                                 << QRect(QPoint(27, 26), QPoint(35, 34));
    QTest::newRow("up triangle, size 15") << 5 << 15 << 100 << c << QRect(QPoint(26, 27), QPoint(34, 33));
    // The box is the same as that of the symmetric down triangle below, so it can't show the lean
    // to the right; upTriangleLeansRight() looks at a single row for that.
    QTest::newRow("up triangle, size 9 at 300 %") << 5 << 9 << 300 << c << QRect(QPoint(24, 24), QPoint(36, 36));
    QTest::newRow("down triangle symmetric") << 22 << 9 << 300 << c << QRect(QPoint(24, 24), QPoint(36, 36));
    QTest::newRow("down triangle, size 15") << 22 << 15 << 100 << c << QRect(QPoint(26, 27), QPoint(34, 33));
    QTest::newRow("hexagon twice as wide") << 56 << 15 << 100 << c << QRect(QPoint(22, 26), QPoint(38, 34));
    QTest::newRow("sizes 4 to 6 draw h = 1") << 1 << 6 << 100 << c << QRect(QPoint(29, 29), QPoint(31, 31));
    QTest::newRow("dot at any size") << 11 << 30 << 100 << c << QRect(30, 30, 1, 1);
    QTest::newRow("size 1 is a dot") << 7 << 1 << 100 << c << QRect(30, 30, 1, 1);
    QTest::newRow("bar choice draws nothing") << 21 << 12 << 100 << c << QRect();
    QTest::newRow("id 60 draws nothing") << 60 << 12 << 100 << c << QRect();
    // The same id draws nothing at size 12, so at this small size the square is drawn whatever the
    // id.
    QTest::newRow("id 60 at size 3 is a small square") << 60 << 3 << 100 << c << QRect(29, 29, 2, 2);
    // An even side has no middle pixel, so the block covers 29 and 30 and sits up and left of the
    // centre. At 200 % the side doubles and covers 28 to 31.
    QTest::newRow("size 2 below 300 % fills 2 by 2") << 1 << 2 << 100 << c << QRect(29, 29, 2, 2);
    QTest::newRow("size 3 at 200 % fills 4 by 4") << 1 << 3 << 200 << c << QRect(28, 28, 4, 4);
    QTest::newRow("size 3 at 300 % is the shape, h = 2") << 1 << 3 << 300 << c << QRect(QPoint(28, 28), QPoint(32, 32));
    QTest::newRow("size 2 at 300 % is the shape, h = 1") << 1 << 2 << 300 << c << QRect(QPoint(29, 29), QPoint(31, 31));
    // The half extent doubles with the scale, from 4 to 8, hence 22 to 38.
    QTest::newRow("size 15 at 200 %") << 1 << 15 << 200 << c << QRect(QPoint(22, 22), QPoint(38, 38));
    QTest::newRow("Greek cross at size 7 reaches 2") << 29 << 7 << 100 << c << QRect(QPoint(28, 28), QPoint(32, 32));
    QTest::newRow("Greek cross at size 4 is a square") << 29 << 4 << 100 << c << QRect(QPoint(29, 29), QPoint(31, 31));
    // At size 7 the middle of the box is (31, 29), one right and one up from the centre; at size
    // 15 it is (32, 30), two right and level. The shift therefore depends on the size.
    QTest::newRow("right triangle at size 7 shifted up") << 30 << 7 << 100 << c << QRect(QPoint(29, 27), QPoint(33, 31));
    QTest::newRow("right triangle at size 15") << 30 << 15 << 100 << c << QRect(QPoint(28, 26), QPoint(36, 34));
    QTest::newRow("half-coloured diamond, radius h + 1") << 36 << 15 << 100 << c << QRect(QPoint(25, 25), QPoint(35, 35));
    QTest::newRow("half-coloured triangle") << 48 << 15 << 100 << c << QRect(QPoint(24, 26), QPoint(36, 32));
}

void tst_MarkerSymbols::extents()
{
    QFETCH(int, id);
    QFETCH(int, size);
    QFETCH(int, scale);
    QFETCH(QPointF, centre);
    QFETCH(QRect, box);
    QCOMPARE(inked(symbol(id, size, scale, centre)), box);
}

void tst_MarkerSymbols::upTriangleLeansRight()
{
    // Size 9 at 300 %: corners (-6, 6), (0, -6), (7, 6). Above the base the
    // right side runs one unit further out than the left.
    const QImage up = symbol(5, 9, 300, QPointF(30, 30));
    // Row 34 lies 4 below the centre, 10 of the 12 units down from the tip: the left side is at -6
    // * 10 / 12 = -5, the right side at 7 * 10 / 12, which rounds to 6.
    QCOMPARE(columnsOf(up, Line, 30, 34), QStringLiteral("-5 6"));
}

void tst_MarkerSymbols::halfColouredSquares_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("fillColumns");
    // Size 15 (h = 4): the outline covers columns -4 and 4.
    QTest::newRow("42, left part one past the centre") << 42 << "-3 -2 -1 0";
    QTest::newRow("43, right half") << 43 << "0 1 2 3";
    // On the tested row, one above the centre, the diagonal crosses at column 1, so the fill
    // starts there.
    QTest::newRow("26, lower right triangle") << 26 << "1 2 3";
}

void tst_MarkerSymbols::halfColouredSquares()
{
    QFETCH(int, id);
    QFETCH(QString, fillColumns);
    const QImage image = symbol(id, 15, 100, QPointF(30, 30));
    // Row 29 passes through the inside of the square just above its centre, row 26 is its top
    // edge, which has to be whole and free of fill colour.
    QCOMPARE(columnsOf(image, Fill, 30, 29), fillColumns);
    QCOMPARE(columnsOf(image, Line, 30, 26), QStringLiteral("-4 -3 -2 -1 0 1 2 3 4"));
}

void tst_MarkerSymbols::painterLeftAsFound()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    // Blended strokes read the pixels under them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Colour, width, style, cap and join all differ from a default pen, so a painter that gets
    // back a pen with just some of them restored fails the comparison.
    const QPen pen(Qt::green, 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::yellow);
    // The range includes ids 21 and 60, which draw nothing at this size: a way out without drawing
    // must leave the painter unchanged as well.
    for (int id = 0; id < 62; ++id)
        drawPlotMarker(&painter, id, 12, QPointF(10, 10), 100, Line, Fill, Qt::white, true);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::yellow));
    QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
}

void tst_MarkerSymbols::scalePercent_data()
{
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<int>("scale");
    QTest::newRow("same size") << QRectF(0, 0, 200, 100) << QRectF(50, 50, 200, 100) << 100;
    // The scale is the mean of both directions: 200 % in width and 300 % in height give 250.
    QTest::newRow("twice as wide, three times as high") << QRectF(0, 0, 200, 100) << QRectF(0, 0, 400, 300) << 250;
    QTest::newRow("three times") << QRectF(0, 0, 200, 100) << QRectF(0, 0, 600, 300) << 300;
    QTest::newRow("tiny target raised to 1") << QRectF(0, 0, 200, 100) << QRectF(0, 0, 0.5, 0.5) << 1;
    // An empty port offers nothing to divide by, so the scale stays at 100.
    QTest::newRow("empty port") << QRectF() << QRectF(0, 0, 300, 300) << 100;
}

void tst_MarkerSymbols::scalePercent()
{
    QFETCH(QRectF, port);
    QFETCH(QRectF, target);
    QFETCH(int, scale);
    QCOMPARE(getSymbolScalePercent(port, target), scale);
}

void tst_MarkerSymbols::markerPass_data()
{
    QTest::addColumn<QVector<MarkerPt>>("markers");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    // High resolution 3000 is pixel 50; the corner pixel (49, 49) of a size-4
    // square counts 40 per symbol drawn in colour 10 (red), 11 (green).
    const QPointF a(3000, 3000);
    // Size 4 has h = 1, so its outline runs from 49 to 51 around pixel 50 and passes the corner
    // once per symbol.
    const QPoint corner(49, 49);
    QTest::newRow("a consecutive duplicate draws once")
        << QVector<MarkerPt>{MarkerPt(a, 3), MarkerPt(a, 3)} << corner << QColor(40, 0, 0);
    QTest::newRow("two variables at one point draw both")
        << QVector<MarkerPt>{MarkerPt(a, 3), MarkerPt(a, 1)} << corner << QColor(40, 40, 0);
    QTest::newRow("a duplicate after another is drawn again")
        << QVector<MarkerPt>{MarkerPt(a, 3), MarkerPt(a, 1), MarkerPt(a, 3)} << corner << QColor(80, 40, 0);
    QTest::newRow("a skipped point does not become the previous one")
        << QVector<MarkerPt>{MarkerPt(a, 3), MarkerPt(a, 3), MarkerPt(a, 3)} << corner << QColor(40, 0, 0);
    // 3060 is pixel 51, so the second square has its corner at (50, 50), the hollow middle of the
    // first. The red there comes from the second symbol alone.
    QTest::newRow("the same variable at another point is drawn")
        << QVector<MarkerPt>{MarkerPt(a, 3), MarkerPt(QPointF(3060, 3060), 3)} << QPoint(50, 50) << QColor(40, 0, 0);
    QTest::newRow("index 100 and -1 draw nothing")
        << QVector<MarkerPt>{MarkerPt(a, 100), MarkerPt(a, -1)} << corner << QColor(0, 0, 0);
    // Variable 0 has size 7 (h = 2): the circle's top pixel, white inside.
    QTest::newRow("index 99: circle 16 in the X axis colour at variable 0's size")
        << QVector<MarkerPt>{MarkerPt(a, 99)} << QPoint(50, 48) << QColor(0, 0, 40);
    QTest::newRow("index 99 fills white") << QVector<MarkerPt>{MarkerPt(a, 99)} << QPoint(50, 50) << QColor(Qt::white);
}

void tst_MarkerSymbols::markerPass()
{
    QFETCH(QVector<MarkerPt>, markers);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const PlotSettings settings = passSettings();
    const QImage image = additive([&](QPainter &painter) {
        // Port and target are both 100 wide, so the symbols keep a scale of 100 %, and the pixel
        // positions in the rows hold.
        drawPlotSymbols(&painter, settings, passPalette(), markers, QRectF(0, 0, 100, 100), 72);
    });
    QCOMPARE(image.pixelColor(pixel), colour);
}

void tst_MarkerSymbols::bubblePass_data()
{
    QTest::addColumn<QVector<BubblePt>>("bubbles");
    QTest::addColumn<QColor>("corner");
    const MarkerPt a(3000, 3000, short(3));
    QTest::newRow("sizes 14.5 and 15.4 both round to 15: once")
        << QVector<BubblePt>{BubblePt(a, 14.5), BubblePt(a, 15.4)} << QColor(40, 0, 0);
    // Two bubbles with black as the expected colour tell the test that both are drawn at different
    // sizes; it then checks two corners instead of this value.
    QTest::newRow("sizes 15.4 and 15.6: twice")
        << QVector<BubblePt>{BubblePt(a, 15.4), BubblePt(a, 15.6)} << QColor(0, 0, 0);
    QTest::newRow("index 99 draws nothing")
        << QVector<BubblePt>{BubblePt(MarkerPt(3000, 3000, short(99)), 15)} << QColor(0, 0, 0);
}

void tst_MarkerSymbols::bubblePass()
{
    QFETCH(QVector<BubblePt>, bubbles);
    QFETCH(QColor, corner);
    const PlotSettings settings = passSettings();
    const QImage image = additive([&](QPainter &painter) {
        drawBubbleSymbols(&painter, settings, passPalette(), bubbles, QRectF(0, 0, 100, 100), 72);
    });
    // Size 15 (h = 4) has its corner at (46, 46), size 16 (h = 5) at (45, 45).
    const QColor h4 = image.pixelColor(46, 46);
    const QColor h5 = image.pixelColor(45, 45);
    // The size-16 outline misses (46, 46) and the size-15 one misses (45, 45), so 40 at both shows
    // one draw of each. The bubble count keeps the index 99 row, a single bubble with nothing
    // drawn, out of this branch.
    if (corner == QColor(0, 0, 0) && bubbles.size() == 2) {
        QCOMPARE(h4, QColor(40, 0, 0));
        QCOMPARE(h5, QColor(40, 0, 0));
    } else {
        QCOMPARE(h4, corner);
    }
}

void tst_MarkerSymbols::outlineWidth_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("width");
    QTest::newRow("100 at 72 raised to 1") << 100 << 72.0 << 1;
    // The rows fit thickness / 400 points times resolution / 72, with 1 as the least: 800 at 72
    // gives 2, 100 at 1152 gives 0.25 * 16 = 4.
    QTest::newRow("800 at 72") << 800 << 72.0 << 2;
    QTest::newRow("0 at 300 raised to 1") << 0 << 300.0 << 1;
    QTest::newRow("100 at 1152") << 100 << 1152.0 << 4;
}

void tst_MarkerSymbols::outlineWidth()
{
    QFETCH(int, thickness);
    QFETCH(double, resolution);
    QFETCH(int, width);
    PlotSettings settings = passSettings();
    settings.generalOptions.markerThickness = short(thickness);
    settings.variables[3].main.markerSize = 30;
    const QImage image = additive([&](QPainter &painter) {
        drawPlotSymbols(&painter, settings, passPalette(), {MarkerPt(3000, 3000, short(3))}, QRectF(0, 0, 100, 100),
                        resolution);
    });
    int run = 0;
    // The scan goes down the middle column and stops before the centre row, so it crosses the top
    // edge and not the bottom one. Each pixel that isn't black adds one to the run.
    for (int y = 30; y < 50; ++y)
        run += image.pixelColor(50, y) != Qt::black;
    QCOMPARE(run, width);
}

void tst_MarkerSymbols::scaledPenSet_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("width");
    QTest::newRow("hairline raised to 1") << 0 << 0 << 72.0 << 1.0;
    // The rows fit points times percent / 100 times resolution / 72, at least 1. Code 9 stands for
    // 5 points and 288 / 72 = 4 gives 20; code 3 is 1.5 points and gives 6.25 at 300.
    QTest::newRow("code 9 at 288") << 100 << 9 << 288.0 << 20.0;
    QTest::newRow("code 8 at 50 %") << 50 << 8 << 72.0 << 2.0;
    QTest::newRow("code 12 counts 1 point") << 100 << 12 << 72.0 << 1.0;
    QTest::newRow("code 4 is 2 points") << 100 << 4 << 72.0 << 2.0;
    QTest::newRow("code 3 at 300") << 100 << 3 << 300.0 << 6.25;
    QTest::newRow("negative code is the least") << 100 << -3 << 72.0 << 1.0;
}

void tst_MarkerSymbols::scaledPenSet()
{
    QFETCH(int, percent);
    QFETCH(int, code);
    QFETCH(double, resolution);
    QFETCH(double, width);
    QCOMPARE(getScaledPenSet(percent, code, resolution), width);
}

void tst_MarkerSymbols::backColor_data()
{
    QTest::addColumn<int>("interior");
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("colour");
    QTest::newRow("interior") << 4 << 5 << 4;
    QTest::newRow("transparent interior takes the background") << -1 << 5 << 5;
    QTest::newRow("both transparent: white") << -1 << -1 << 0;
    // An index of 900 ends at entry 71 and doesn't reach outside the palette.
    QTest::newRow("index from a file above the palette") << 900 << 5 << 71;
}

void tst_MarkerSymbols::backColor()
{
    QFETCH(int, interior);
    QFETCH(int, background);
    QFETCH(int, colour);
    PlotSettings settings;
    settings.generalOptions.interiorColor = short(interior);
    settings.generalOptions.backgroundColor = short(background);
    QVector<QColor> palette;
    SetDefaultColorValues(palette);
    QCOMPARE(getBackColor(settings, palette), palette.at(colour));
}

void tst_MarkerSymbols::looks()
{
    // The 60 symbols at sizes 6, 12 and 30 through the symbol pass, at 72 and
    // 300 dots per inch; they grow with the resolution.
    PlotSettings settings;
    settings.dimensions.portRect = QRectF(0, 0, 600, 200);
    settings.dimensions.windowFrame = settings.dimensions.portRect;
    QVector<QColor> palette;
    SetDefaultColorValues(palette);
    const QRectF port = settings.dimensions.getHiResPort();
    const int sizes[3] = {6, 12, 30};
    for (int row = 0; row < 3; ++row) {
        settings.variables[row].main.markerSize = short(sizes[row]);
        settings.variables[row].main.lineColor = 7;
        settings.variables[row].main.fillColor = short(2 + row);
    }
    // Each symbol in its cell: variable 0, 1 and 2 give the three sizes.
    auto markersOf = [&](int id) {
        QVector<MarkerPt> markers;
        for (int row = 0; row < 3; ++row) {
            // The 600 by 200 port holds 20 columns and 9 rows of cells, three rows to each block
            // of 20 ids. Id 25 takes column 5 and rows 3 to 5, one for each size.
            const double x = port.x() + port.width() * (id % 20 + 0.5) / 20;
            const double y = port.y() + port.height() * (row + 3 * (id / 20) + 0.5) / 9;
            markers.append(MarkerPt(x, y, short(row)));
        }
        return markers;
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_LOOKS"));
    QRect squares[2];
    const double resolutions[2] = {72, 300};
    for (int i = 0; i < 2; ++i) {
        const double s = resolutions[i] / 72;
        QImage image(int(600 * s), int(200 * s), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int id = 0; id < 60; ++id) {
            // The marker number belongs to the variable and not to the point, so the three
            // variables are set anew and one pass is drawn per id.
            for (int row = 0; row < 3; ++row)
                settings.variables[row].main.marker = short(id);
            drawPlotSymbols(&painter, settings, palette, markersOf(id), QRectF(0, 0, 600 * s, 200 * s), resolutions[i]);
        }
        // The painter has to let go of the image before it is saved and measured.
        painter.end();
        QVERIFY(image.save(dir.filePath(QStringLiteral("symbols-%1.png").arg(int(resolutions[i])))));
        // The size-30 square (id 1) in its cell.
        squares[i] = inked(image.copy(QRect(int(30 * s), int(44 * s), int(30 * s), int(22 * s))));
    }
    if (!dir.autoRemove())
        qInfo("looks kept in %s", qPrintable(dir.path()));
    QCOMPARE(squares[0].width(), 19);
    // At 72 the width is 2 * 9 + 1 = 19. At 300 the exact factor is 4.17, about 79 pixels, so a
    // margin of 8 around 76 takes in the rounding of size and pen.
    QVERIFY2(qAbs(squares[1].width() - 4 * 19) <= 8, qPrintable(QString::number(squares[1].width())));
}

MP_TEST_MAIN(tst_MarkerSymbols)
#include "tst_markersymbols.moc"
