/*
 * Builds PICT data byte by byte, draws it with Carbon_MacPicture onto a white QImage and compares
 * the resulting pixels with values worked out by hand. Most tests take a picture from a PictWriter
 * or a hex string, pass it through render() and measure ink with count() and notWhite(). Where a
 * test is about how many operand bytes an opcode takes, a black marker square follows that opcode,
 * and it appears in its place if the reader is still in step. Later tests compare real picture
 * files with PNGs, replay stored inputs, and check that a painter comes back unchanged even from a
 * truncated picture.
 */
#include "PictWriter.h"
#include "legacy/LegacyFuzzInputs.h"
#include "core/Accessors.h"
#include "plot/objects/MacPicture.h"
#include "support/MPTestMain.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using pictwriter::PictWriter;

// Qt Test runs the private slots in declaration order and feeds each test from the slot of the
// same name ending in _data, once per row. A new data-driven test therefore needs both
// declarations, with the column names and types matching its QFETCH lines.
class tst_PictDrawing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this one before the tests; if it fails, none of them run.
    void initTestCase();
    void emptyAndShortPictures_data();
    void emptyAndShortPictures();
    void mapping_data();
    void mapping();
    void zeroFrameDrawsNothing();
    void penSize_data();
    void penSize();
    void transferModes_data();
    void transferModes();
    void arcRunsClockwise();
    void sameRectRepaintsTheLast();
    void shapeVerbs_data();
    void shapeVerbs();
    void openPolygon();
    void erasePattern();
    void fillPatternTiles();
    void skippedOperands_data();
    void skippedOperands();
    void textPlacement_data();
    void textPlacement();
    void fontNames_data();
    void fontNames();
    void textSizes_data();
    void textSizes();
    void largeTextDrawsAlikeEveryTime();
    void packBits();
    void images_data();
    void images();
    void pixelPatterns_data();
    void pixelPatterns();
    void damagedImagesStop_data();
    void damagedImagesStop();
    void realPictures_data();
    void realPictures();
    void lookAtIt();
    void failInputs();
    void painterRestored();
    void everyPrefixStops();
};

namespace
{

// The colours are fully opaque because count() forces the alpha of the pixels it reads to 0xFF
// before comparing. A colour with a lower alpha would match nothing.
const QRgb white = 0xFFFFFFFFu;
const QRgb black = 0xFF000000u;
const QRgb red = 0xFFFF0000u;
const QRgb green = 0xFF00FF00u;
const QRgb blue = 0xFF0000FFu;

// fromHex skips characters that are not hex digits, so the spaces in the strings below serve to
// group fields and add no bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Draws a picture on a white image and returns the image. Without a target the picture's frame
// fills the whole image, so a 100 x 100 frame at the default size maps one picture unit to one
// pixel, and the tests can use picture coordinates as pixel positions. The value returned by
// drawPicture goes to result if the caller passes one.
QImage render(const QByteArray &pict, QSize size = QSize(100, 100), QRectF target = QRectF(),
              double textScale = 1, bool *result = nullptr)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // With smoothing off an edge pixel is either inked or not, so exact colour counts hold.
    // Smoothed edges would produce blends that match none of the expected colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    Carbon_MacPicture picture(pict);
    const bool r = picture.drawPicture(&painter, target.isNull() ? QRectF(QPointF(0, 0), size) : target, textScale);
    if (result)
        *result = r;
    return image;
}

// Counts the pixels of exactly this colour. A null region means the whole image; another one is
// first cut to the image, so callers may pass a rectangle that reaches past the border, as
// mapping() does when it widens its region by a pixel.
int count(const QImage &image, QRgb colour, QRect region = QRect())
{
    region = region.isNull() ? image.rect() : region.intersected(image.rect());
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops. For an empty rectangle they lie before top() and left(), and nothing is
    // counted.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) == colour ? 1 : 0;
    return n;
}

// Ink of whatever colour: the area of the cut region less its white pixels. It has to cut the
// region as count() does, or the area would include pixels that count() never looks at.
int notWhite(const QImage &image, QRect region = QRect())
{
    region = region.isNull() ? image.rect() : region.intersected(image.rect());
    return region.width() * region.height() - count(image, white, region);
}

// The usual starting point: version 2 with a 100 x 100 frame at the origin. The numbers are top,
// left, bottom, right, the order paintRect and rect use too, whereas QRect takes x, y, width,
// height.
PictWriter v2()
{
    return PictWriter(PictWriter::V2, 0, 0, 100, 100);
}

// A paintRect at the bottom right that tells whether the opcodes before it read right.
const QRect marker(90, 90, 10, 10);
// Append it last, and leave the lower right corner free of other black ink. If an earlier opcode
// takes too many or too few bytes, the reader lands in the middle of an operand and the 100 black
// pixels are missing.
PictWriter &withMarker(PictWriter &w)
{
    return w.paintRect(90, 90, 100, 100);
}

} // namespace

// The result is true just for data shorter than ten bytes, which cannot hold the two-byte size and
// the eight-byte frame. Exactly ten bytes, the frame with no opcodes after it, already give false.
// So false does not mean that something was drawn.
void tst_PictDrawing::emptyAndShortPictures_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<bool>("result");
    QTest::newRow("version 1, nothing in it") << hex("000A 0000 0000 0064 00C8 1101 FF") << false;
    QTest::newRow("five bytes") << hex("000A000000") << true;
    QTest::newRow("nothing") << QByteArray() << true;
    QTest::newRow("frame only") << hex("0000 0000 0000 0064 0064") << false;
}

void tst_PictDrawing::emptyAndShortPictures()
{
    QFETCH(QByteArray, pict);
    QFETCH(bool, result);
    // Starts as the opposite of the expected value, so the comparison fails if render() leaves it
    // unset.
    bool drawn = !result;
    const QImage image = render(pict, QSize(100, 100), QRectF(), 1, &drawn);
    QCOMPARE(drawn, result);
    QCOMPARE(notWhite(image), 0);
}

void tst_PictDrawing::mapping_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRect>("inked");

    // A frame 200 wide and 100 high goes into a target 400 by 100, so x doubles and y keeps its
    // scale. The rectangle from 196 to 200 across and 98 to 100 down starts at x = 10 + 2 * 196 =
    // 402 and y = 20 + 98 = 118, and measures 8 by 2 pixels. The unequal factors expose a swap of
    // the axes.
    PictWriter plain(PictWriter::V2, 0, 0, 100, 200);
    // The frame's far corner lands at (410, 120), its origin at (10, 20).
    plain.paintRect(98, 196, 100, 200).paintRect(0, 0, 2, 4);
    QTest::newRow("version 2 corner") << plain.finish() << QSize(420, 130) << QRectF(10, 20, 400, 100)
                                      << QRect(402, 118, 8, 2);
    QTest::newRow("version 2 origin") << plain.finish() << QSize(420, 130) << QRectF(10, 20, 400, 100)
                                      << QRect(10, 20, 8, 2);

    // With a resolution given, the source rectangle of 400 by 200 sets the scale, not the frame of
    // 200 by 100. In a 400 x 200 target one unit is then one pixel, and the 100 x 50 rectangle
    // keeps its size.
    PictWriter extended(PictWriter::V2Extended, 0, 0, 100, 200, 0x00900000, 0x00900000, {0, 0, 200, 400});
    extended.paintRect(0, 0, 50, 100);
    QTest::newRow("extended at 144 dpi, by its source")
        << extended.finish() << QSize(400, 200) << QRectF(0, 0, 400, 200) << QRect(0, 0, 100, 50);
    // The same picture with both resolutions zero falls back on the frame: 200 units across 400
    // pixels doubles everything, and the same rectangle covers 200 x 100.
    PictWriter noResolution(PictWriter::V2Extended, 0, 0, 100, 200, 0, 0, {0, 0, 200, 400});
    noResolution.paintRect(0, 0, 50, 100);
    QTest::newRow("extended without resolution, by its frame")
        << noResolution.finish() << QSize(400, 200) << QRectF(0, 0, 400, 200) << QRect(0, 0, 200, 100);
    // The frame starts at (10, 10) and is 50 units wide on 100 pixels. The origin is subtracted
    // before scaling: 10 to 20 becomes 0 to 10, then 0 to 20 pixels.
    PictWriter version1(PictWriter::V1, 10, 10, 60, 60);
    version1.paintRect(10, 10, 20, 20);
    QTest::newRow("version 1, frame off the origin")
        << version1.finish() << QSize(100, 100) << QRectF(0, 0, 100, 100) << QRect(0, 0, 20, 20);
}

void tst_PictDrawing::mapping()
{
    QFETCH(QByteArray, pict);
    QFETCH(QSize, size);
    QFETCH(QRectF, target);
    QFETCH(QRect, inked);
    const QImage image = render(pict, size, target);
    QCOMPARE(count(image, black, inked), inked.width() * inked.height());
    // The region grown by one pixel on each side must hold the same number of black pixels as
    // before, so the rectangle does not spill over its edge. The first comparison alone would
    // accept a rectangle that is too large.
    QCOMPARE(count(image, black, inked.adjusted(-1, -1, 1, 1)), inked.width() * inked.height());
}

void tst_PictDrawing::zeroFrameDrawsNothing()
{
    // The frame has a height of 100 and a width of 0, so there is no horizontal scale to divide
    // out. Drawing must give up before the first opcode and return false; result starts as true to
    // show that it was written.
    PictWriter w(PictWriter::V2, 0, 0, 100, 0);
    w.paintRect(0, 0, 50, 50);
    bool result = true;
    const QImage image = render(w.finish(), QSize(100, 100), QRectF(), 1, &result);
    QCOMPARE(result, false);
    QCOMPARE(notWhite(image), 0);
}

// The sizes are written vertical first. The thickness of a horizontal line does not follow the
// vertical size alone: 3 with 4 gives 3, but 3 with 0 gives 1. A line never gets thinner than one
// pixel here, even for the negative size.
void tst_PictDrawing::penSize_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("width");
    QTest::newRow("3, 0") << 3 << 0 << 1;
    QTest::newRow("3, 4") << 3 << 4 << 3;
    QTest::newRow("-5, 0") << -5 << 0 << 1;
    QTest::newRow("7, 7") << 7 << 7 << 7;
}

void tst_PictDrawing::penSize()
{
    QFETCH(int, v);
    QFETCH(int, h);
    QFETCH(int, width);
    PictWriter w = v2();
    w.op(0x07).point(qint16(v), qint16(h)).op(0x20).point(50, 10).point(50, 90);
    const QImage image = render(w.finish());
    // The line runs along y = 50 from x = 10 to 90, so the black pixels in the single column x =
    // 50 are its thickness.
    QCOMPARE(count(image, black, QRect(50, 0, 1, 100)), width);
}

// Red is painted on white. Difference gives |FF - FF|, |FF - 00|, |FF - 00| per channel, that is
// 00FFFF, while multiplying by white leaves red as it is. A negative mode is expected to paint
// plainly.
void tst_PictDrawing::transferModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRgb>("result");
    QTest::newRow("patCopy 8") << 8 << red;
    QTest::newRow("ditherCopy 64") << 64 << red;
    QTest::newRow("srcCopy 0") << 0 << red;
    QTest::newRow("notSrcXor 6 is difference") << 6 << 0xFF00FFFFu;
    QTest::newRow("srcOr 1 is multiply") << 1 << red;
    QTest::newRow("negative") << -3 << red;
}

void tst_PictDrawing::transferModes()
{
    QFETCH(int, mode);
    QFETCH(QRgb, result);
    PictWriter w = v2();
    w.foreColor(0xFFFF, 0, 0).op(0x08).word(qint16(mode)).paintRect(10, 10, 20, 20);
    QCOMPARE(render(w.finish()).pixel(15, 15), result);
    // The comparison holds in both directions: mode 6 maps to Difference and the other modes of
    // the table map to something else.
    QCOMPARE(Carbon_MacPicture::transferMode(mode) == QPainter::CompositionMode_Difference, mode == 6);
}

void tst_PictDrawing::arcRunsClockwise()
{
    // The two words after the rectangle are the start angle and the sweep, in degrees from twelve
    // o'clock. Qt's own arcs start at three o'clock and run the other way, so a missing conversion
    // would put the ink in another quarter.
    PictWriter w = v2();
    w.shape(0x60, 0, 0, 100, 100).word(0).word(90);
    const QImage image = render(w.finish());
    // From twelve o'clock to three: the upper right quarter only.
    QVERIFY(notWhite(image, QRect(51, 0, 49, 49)) > 20);
    // The empty regions keep a pixel or two away from the centre lines, since the arc's ends at
    // twelve and three o'clock may touch those.
    QCOMPARE(notWhite(image, QRect(0, 0, 49, 100)), 0);
    QCOMPARE(notWhite(image, QRect(0, 52, 100, 48)), 0);
}

void tst_PictDrawing::sameRectRepaintsTheLast()
{
    PictWriter w = v2();
    w.foreColor(0xFFFF, 0, 0).paintRect(0, 0, 10, 10).paintRect(20, 20, 30, 30);
    // Opcode 0x39 carries no rectangle: it takes the last one drawn, with the colour in force now.
    // The first square must stay red and the second turn blue, which shows that the newest
    // rectangle is remembered and that the colour is not stored with it.
    w.foreColor(0, 0, 0xFFFF).op(0x39);
    const QImage image = render(w.finish());
    QCOMPARE(count(image, red, QRect(0, 0, 10, 10)), 100);
    QCOMPARE(count(image, blue, QRect(20, 20, 10, 10)), 100);
}

// The low digit of the opcode is the verb, 0 frame, 1 paint, 2 erase and 4 fill, and the high
// digit the shape. Giving the three colour sources different values shows which one a verb used.
void tst_PictDrawing::shapeVerbs_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<QRgb>("inside");
    QTest::addColumn<QRgb>("corner");
    QTest::addColumn<QRgb>("edge");
    // Red foreground, green fill, blue background; the shapes run from 10 to 90.
    // An edge of 0 is not checked.
    QTest::newRow("frameRect") << 0x30 << white << white << red;
    QTest::newRow("paintRect") << 0x31 << red << red << red;
    QTest::newRow("eraseRect") << 0x32 << blue << blue << blue;
    QTest::newRow("fillRect") << 0x34 << green << green << green;
    QTest::newRow("frameOval") << 0x50 << white << white << QRgb(0);
    QTest::newRow("paintOval") << 0x51 << red << white << QRgb(0);
    QTest::newRow("eraseOval") << 0x52 << blue << white << QRgb(0);
    QTest::newRow("fillOval") << 0x54 << green << white << QRgb(0);
    QTest::newRow("paintRRect") << 0x41 << red << white << red;
    QTest::newRow("fillRRect") << 0x44 << green << white << QRgb(0);
    QTest::newRow("paintArc") << 0x61 << red << white << QRgb(0);
}

void tst_PictDrawing::shapeVerbs()
{
    QFETCH(int, opcode);
    QFETCH(QRgb, inside);
    QFETCH(QRgb, corner);
    QFETCH(QRgb, edge);
    PictWriter w = v2();
    w.foreColor(0xFFFF, 0, 0).backColor(0, 0, 0xFFFF).op(0x14).word(2).raw(QByteArray(8, '\0')).rgb(0, 0xFFFF, 0);
    // The oval size of 40 x 40 rounds the corners of the 0x41 and 0x44 shapes with a radius of 20.
    // The corner's centre is then (30, 30), and pixel (12, 12) lies about 25 from it, outside the
    // shape, so it stays white. Other shapes do not use this size.
    w.op(0x0B).point(40, 40).shape(quint16(opcode), 10, 10, 90, 90);
    // The wedge of an arc runs from 135 degrees through 360 more: a full pie.
    if (opcode == 0x61)
        w.word(135).word(360);
    const QImage image = render(w.finish());
    // The values are compared as hex text so that a failure prints readable colours instead of
    // large decimal numbers.
    QCOMPARE(QString::number(image.pixel(50, 50), 16), QString::number(inside, 16));
    QCOMPARE(QString::number(image.pixel(12, 12), 16), QString::number(corner, 16));
    if (edge != 0)
        QCOMPARE(QString::number(image.pixel(10, 50), 16), QString::number(edge, 16));
    // Outside the shapes, which begin at 10: no verb may touch it.
    QCOMPARE(image.pixel(5, 5), white);
}

void tst_PictDrawing::openPolygon()
{
    PictWriter w = v2();
    // The size word counts itself: 2 bytes, 8 for the bounding rectangle and 3 points of 4 bytes
    // make 22. Points are vertical first, so the path goes along the top from x = 10 to 90 and
    // then down to x = 50, y = 90; (50, 10) and (70, 50) are the middles of its two segments.
    w.op(0x70).word(22).rect(10, 10, 90, 90).point(10, 10).point(10, 90).point(90, 50);
    const QImage image = render(w.finish());
    QCOMPARE(image.pixel(50, 10), black);
    QCOMPARE(image.pixel(70, 50), black);
    // No closing segment back to the first point.
    QCOMPARE(notWhite(image, QRect(25, 45, 5, 10)), 0);
}

// The background pattern has one set bit, at the top left of its tile. Pixels (0, 0) and (8, 8)
// are that bit in two different tiles, and erasing must give them the background colour rather
// than the black foreground.
void tst_PictDrawing::erasePattern()
{
    PictWriter w = v2();
    w.backColor(0, 0, 0xFFFF).op(0x02).raw(hex("8000000000000000")).shape(0x32, 0, 0, 16, 16);
    const QImage image = render(w.finish());
    QCOMPARE(image.pixel(0, 0), blue);
    QCOMPARE(image.pixel(8, 8), blue);
}

void tst_PictDrawing::fillPatternTiles()
{
    PictWriter w = v2();
    w.foreColor(0xFFFF, 0, 0).op(0x0A).raw(hex("8000000000000000")).shape(0x34, 0, 0, 32, 32);
    const QImage image = render(w.finish());
    // One set bit in each 8 x 8 tile.
    QCOMPARE(count(image, red, QRect(0, 0, 32, 32)), 16);
    // The tiles start at multiples of 8, so x = 16, y = 8 is the first pixel of a tile and carries
    // its set bit.
    QCOMPARE(image.pixel(16, 8), red);
}

// The pictures are written as hex here, so the test controls the pad bytes itself. In version 2
// opcodes are two bytes and start at even offsets, so an odd operand is followed by a pad; in
// version 1 they are one byte and there is no pad. Length fields differ as well: the region's 000C
// counts its own two bytes and leaves ten, while the 0003 after 0x24 counts just the data.
void tst_PictDrawing::skippedOperands_data()
{
    QTest::addColumn<QByteArray>("pict");
    const QByteArray v2head = hex("0000 0000 0000 0064 0064 0011 02FF 0C00 FFFFFFFF 00000000 00000000 00640000 "
                                  "00640000 00000000");
    const QByteArray v1head = hex("0000 0000 0000 0064 0064 1101");
    // 005A is 90 and 0064 is 100, so this is the marker rectangle followed by the end opcode, here
    // for version 2 and below for version 1.
    const QByteArray rect2 = hex("0031 005A 005A 0064 0064 00FF");
    const QByteArray rect1 = hex("31 005A 005A 0064 0064 FF");
    // Skipped bytes hold end opcodes: a short skip ends the picture before the marker.
    QTest::newRow("TxFace then TxSize, version 2") << v2head + hex("0004 01 FF 000D 0018") + rect2;
    QTest::newRow("TxFace then TxSize, version 1") << v1head + hex("04 01 0D 0018") + rect1;
    QTest::newRow("LongComment 5, version 2") << v2head + hex("00A1 0000 0005 00FF00FF00 FF") + rect2;
    QTest::newRow("LongComment 5, version 1") << v1head + hex("A1 0000 0005 FFFFFFFFFF") + rect1;
    QTest::newRow("0x0180 skips 2") << v2head + hex("0180 00FF") + rect2;
    QTest::newRow("0x0200 skips 4") << v2head + hex("0200 00FF 00FF") + rect2;
    QTest::newRow("0x8010 skips nothing") << v2head + hex("8010") + rect2;
    QTest::newRow("0x8100 length 3 and a pad") << v2head + hex("8100 00000003 00FF00 FF") + rect2;
    QTest::newRow("0x0C00 inside skips 24")
        << v2head + hex("0C00 00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF00FF") + rect2;
    QTest::newRow("reserved 0x24 counted") << v2head + hex("0024 0003 00FF00 FF") + rect2;
    QTest::newRow("region opcode") << v2head + hex("0080 000C 00FF00FF00FF00FF00FF") + rect2;
    QTest::newRow("reserved polygon 0x75") << v2head + hex("0075 0006 00FF00FF") + rect2;
    QTest::newRow("reserved 0xD0 counted") << v2head + hex("00D0 00000002 00FF") + rect2;
    QTest::newRow("ClipRgn keeps the marker") << v2head + hex("0001 000A 0000 0000 0064 0064") + rect2;
    // FFFF read as a signed length is -1. The reader must move neither back nor forward by it; the
    // marker opcode follows at once.
    QTest::newRow("negative length skips nothing") << v2head + hex("00A1 0000 FFFF") + rect2;
}

void tst_PictDrawing::skippedOperands()
{
    QFETCH(QByteArray, pict);
    QCOMPARE(count(render(pict), black, marker), 100);
}

// Pairs a relative text opcode with a picture that puts the same letters at absolute places, so no
// glyph shapes need to be known in advance.
void tst_PictDrawing::textPlacement_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QByteArray>("same");
    PictWriter dv = v2();
    dv.longText(50, 10, "").op(0x2A).byte(0).text("W");
    PictWriter at = v2();
    at.longText(50, 10, "W");
    QTest::newRow("DVText dv 0 at the previous place") << dv.finish() << at.finish();
    PictWriter dh = v2();
    // The offset counts from where the previous text started, not from where it ended: 10 + 5 =
    // 15, although the W before it is wider than 5. The two letters therefore overlap in both
    // pictures.
    dh.longText(50, 10, "W").op(0x29).byte(5).text("W");
    PictWriter two = v2();
    two.longText(50, 10, "W").longText(50, 15, "W");
    QTest::newRow("DHText within 20 of the width still moves") << dh.finish() << two.finish();
    PictWriter dhdv = v2();
    // The horizontal byte comes first, unlike in points: 10 + 30 = 40 across and 20 + 40 = 60
    // down.
    dhdv.longText(20, 10, "AB").op(0x2B).byte(30).byte(40).text("C");
    PictWriter placed = v2();
    placed.longText(20, 10, "AB").longText(60, 40, "C");
    QTest::newRow("DHDVText moves both ways") << dhdv.finish() << placed.finish();
}

void tst_PictDrawing::textPlacement()
{
    QFETCH(QByteArray, pict);
    QFETCH(QByteArray, same);
    const QImage image = render(pict);
    // Two blank images would be equal as well, so ink is required before the comparison.
    QVERIFY(notWhite(image) > 0);
    QCOMPARE(image, render(same));
}

void tst_PictDrawing::fontNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("family");
    QTest::newRow("defined id") << 7 << "Courier";
    QTest::newRow("unknown id") << 9 << GetDefaultLabelFamily();
}

void tst_PictDrawing::fontNames()
{
    QFETCH(int, id);
    QFETCH(QString, family);
    PictWriter w = v2();
    // The picture names id 7 and nothing else, then selects the id under test. For id 9 no name is
    // known, and the default label family must be used.
    w.fontName(7, "Courier").op(0x03).word(qint16(id)).op(0x0D).word(18).longText(60, 5, "Il1 mW");
    const QImage drawn = render(w.finish());

    // The expected image is drawn directly with Qt, with the same format, smoothing and baseline
    // point. The picture's (60, 5) is vertical first and becomes QPointF(5, 60) here.
    QImage expected(100, 100, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(family);
    font.setPointSizeF(18);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(5, 60), QStringLiteral("Il1 mW"));
    p.end();
    QVERIFY(notWhite(drawn) > 0);
    QCOMPARE(drawn, expected);
}

// The size is multiplied by the scale and then held between 1 and 1000 points. The lower limit
// applies after scaling, so size 0 at scale 2 gives 1 and not 2. A NaN scale needs its own care,
// because comparisons with NaN are false and a simple range check lets it through.
void tst_PictDrawing::textSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("points");
    QTest::newRow("12 at scale 2") << 12 << 2.0 << 24.0;
    QTest::newRow("0 is one point") << 0 << 2.0 << 1.0;
    QTest::newRow("negative") << -40 << 1.0 << 1.0;
    QTest::newRow("clamped above") << 32767 << 1000.0 << 1000.0;
    QTest::newRow("not a number") << 12 << qQNaN() << 1.0;
}

void tst_PictDrawing::textSizes()
{
    QFETCH(int, size);
    QFETCH(double, scale);
    QFETCH(double, points);
    QCOMPARE(Carbon_MacPicture::textPointSize(size, scale), points);
}

// An old picture's large letters draw the same pixels whatever smaller text
// of their font was drawn in between: 20 points at 96 dpi drawn three times
// larger, 80 pixels, where Qt fills them from outlines.
void tst_PictDrawing::largeTextDrawsAlikeEveryTime()
{
    // The picture's 100 units are spread over 300 pixels, which gives the threefold enlargement.
    const int side = 300;
    PictWriter w = v2();
    w.op(0x0D).word(20).longText(60, 4, "Wave");
    const QByteArray pict = w.finish();
    // A new image, painter and picture object for each call, so whatever could differ between two
    // calls must come from state outside them, such as Qt's font caches.
    const auto draw = [&] {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        Carbon_MacPicture(pict).drawPicture(&painter, QRectF(0, 0, side, side), 1);
        return image;
    };
    const QImage first = draw();
    // Guards against a pass on blank images: the word must leave more than 1200 inked pixels.
    QVERIFY2(notWhite(first) > side * 4, qPrintable(QString::number(notWhite(first))));
    QVERIFY(draw() == first);
    QImage scratch(300, 100, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::white);
    {
        QPainter painter(&scratch);
        // Several small sizes at a fractional position, to fill the glyph caches with other
        // renderings of the same letters before the last drawing.
        for (double points : {4.5, 7.0, 9.0, 12.0, 17.5, 24.0}) {
            QFont small(GetDefaultLabelFamily());
            small.setPointSizeF(points);
            painter.setFont(small);
            painter.drawText(QPointF(3.25, 60.5), QStringLiteral("Wave 0 1 10"));
        }
    }
    const QImage after = draw();
    // Counting the changed pixels lets a failure report how many there are, which a plain
    // comparison of images would not.
    int changed = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            changed += after.pixel(x, y) != first.pixel(x, y);
    QCOMPARE(changed, 0);
}

// A header byte below 128 says that header + 1 literal units follow; one above 128 says that the
// next unit is repeated 257 - header times. FE AA is thus three AA, and 02 01 02 03 is three
// literals. The value returned is the number of bytes written, not read: the second case reads 2
// bytes and returns 3.
void tst_PictDrawing::packBits()
{
    uchar out[6] = {0};
    const QByteArray row = hex("FEAA02010203");
    QCOMPARE(Carbon_MacPicture::unpackBits(reinterpret_cast<const uchar *>(row.constData()), row.size(), out, 6,
                                           false),
             6);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), 6), hex("AAAAAA010203"));
    // A run never writes past the row, whatever its header says.
    uchar cut[4] = {0, 0, 0, 0x55};
    const QByteArray run = hex("81AA");
    QCOMPARE(Carbon_MacPicture::unpackBits(reinterpret_cast<const uchar *>(run.constData()), run.size(), cut, 3,
                                           false),
             3);
    QCOMPARE(cut[3], uchar(0x55));
    // With the last argument true the unit is two bytes, so 81 repeats 7C00 128 times and fills
    // 256 bytes. Repeating single bytes would give a row of 7C alone.
    const QByteArray words = hex("817C00");
    QByteArray wide(256, '\0');
    QCOMPARE(Carbon_MacPicture::unpackBits(reinterpret_cast<const uchar *>(words.constData()), words.size(),
                                           reinterpret_cast<uchar *>(wide.data()), 256, true),
             256);
    QCOMPARE(wide, QByteArray::fromHex(QByteArray("7C00").repeated(128)));
}

// Every case ends with the marker, so the row's pixels check the decoding and the marker checks
// that the image data was consumed to its exact end. The column "at" holds x, y, whereas the
// writer's calls take the top before the left.
void tst_PictDrawing::images_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QVector<QRgb>>("row");

    {
        // 128 words 7C00 in one packType-3 run: a count word since the row has 256 bytes.
        PictWriter w = v2();
        // Row bytes are written with the high bit set, which marks a pixel map and is not part of
        // the number. The 128 pixels run past the frame's width of 100, so 100 red ones are
        // expected.
        w.op(0x9A).longw(0xFF).uword(0x8000 | 256).pixMap(1, 128, 3, 16, 3, 5).placement(1, 128, 0, 0, 1, 128);
        w.uword(3).raw(hex("817C00"));
        withMarker(w);
        QTest::newRow("16-bit packType 3 run") << w.finish() << QPoint(0, 0) << QVector<QRgb>(100, red);
    }
    {
        PictWriter w = v2();
        // A five-bit channel is widened by repeating its top bits: 0x4210 holds 16 in each
        // channel, and 16 * 8 + 16 / 4 = 132. In the same way 31 becomes 255, so 7FFF is full
        // white.
        w.direct16({{0x7FFF, 0x0000, 0x4210}}, 5, 5);
        withMarker(w);
        QTest::newRow("16-bit pixels") << w.finish() << QPoint(5, 5)
                                       << QVector<QRgb>{white, black, qRgb(132, 132, 132)};
    }
    {
        PictWriter w = v2();
        w.direct32({{0xFF0000, 0x00FF00}}, 3, 4);
        withMarker(w);
        QTest::newRow("32-bit planes, cmpCount 3") << w.finish() << QPoint(4, 3) << QVector<QRgb>{red, green};
    }
    {
        PictWriter w = v2();
        // Four components put an extra plane ahead of red, green and blue. It has to be skipped,
        // or each colour would be read from the plane before its own.
        w.direct32({{0x0000FF, 0xFF0000, 0x123456}}, 0, 0, 4);
        withMarker(w);
        QTest::newRow("32-bit planes, cmpCount 4") << w.finish() << QPoint(0, 0)
                                                   << QVector<QRgb>{blue, red, qRgb(0x12, 0x34, 0x56)};
    }
    {
        PictWriter w = v2();
        // Index FF has no entry in the two-colour table and is expected as black; it must not read
        // beyond the table.
        w.indexed8({hex("01FF000101010101")}, 8, {{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0, 0, 0xFFFF}}, 10, 10);
        withMarker(w);
        QTest::newRow("8-bit palette") << w.finish() << QPoint(10, 10)
                                       << QVector<QRgb>{blue, black, white, blue, blue};
    }
    {
        // 16 x 2 pixels of 2 bytes a row: exactly 4 data bytes, then the marker.
        PictWriter w = v2();
        // Set bits take the foreground and clear bits the background, so F0 starts with four black
        // pixels followed by green ones.
        w.backColor(0, 0xFFFF, 0).bitsRect({hex("F00F"), hex("0FF0")}, 16, 20, 0, false);
        withMarker(w);
        QTest::newRow("one-bit BitsRect")
            << w.finish() << QPoint(0, 20) << QVector<QRgb>{black, black, black, black, green, green};
    }
    {
        PictWriter w = v2();
        // The region sits between the placement and the pixels. Its size of 10 includes the size
        // word itself, which leaves the 8 bytes that follow it here. If they were taken as pixels,
        // the row would not begin with the single black pixel of 8001.
        w.op(0x91).uword(2).rect(0, 0, 1, 16).placement(1, 16, 30, 0, 31, 16).word(10).raw(hex("00FF00FF00FF00FF"));
        w.raw(hex("8001"));
        withMarker(w);
        QTest::newRow("BitsRgn skips its region")
            << w.finish() << QPoint(0, 30) << QVector<QRgb>{black, white, white, white, white, white};
    }
    // The two sides of the limit at which a packed row's length prefix grows from one byte to two:
    // 250 row bytes still use a byte, 300 need a word. Reading the wrong width would shift the
    // data, and the marker would be lost.
    for (int rowBytes : {250, 300}) {
        PictWriter w = v2();
        QByteArray row(rowBytes, '\0');
        row[0] = 1;
        row[rowBytes - 1] = 1;
        w.indexed8({row}, rowBytes, {{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0xFFFF, 0, 0}}, 40, 0);
        withMarker(w);
        QTest::newRow(qPrintable(QStringLiteral("row bytes %1").arg(rowBytes)))
            << w.finish() << QPoint(0, 40) << QVector<QRgb>{red, white, white};
    }
    {
        // Rows of 16000 pixels from 1023 packed bytes.
        PictWriter w = v2();
        QByteArray row(16000, char(1));
        row[0] = 0;
        w.indexed8({row}, 16000, {{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0, 0, 0xFFFF}}, 0, 0);
        withMarker(w);
        QTest::newRow("a long row") << w.finish() << QPoint(0, 0) << QVector<QRgb>{white, blue, blue};
    }
    {
        // Bounds wider than the rows: only the row's pixels are drawn.
        PictWriter w = v2();
        w.op(0x98).uword(0x8000 | 8).pixMap(1, 60, 0, 8, 1, 8);
        w.colorTable({{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0, 0xFFFF, 0}}).placement(1, 8, 50, 0, 51, 8);
        w.packedRows({QByteArray(8, char(1))}, 8);
        withMarker(w);
        QTest::newRow("bounds wider than the rows")
            << w.finish() << QPoint(0, 50) << QVector<QRgb>(8, green) + QVector<QRgb>{white};
    }
}

void tst_PictDrawing::images()
{
    QFETCH(QByteArray, pict);
    QFETCH(QPoint, at);
    QFETCH(QVector<QRgb>, row);
    const QImage image = render(pict);
    for (int i = 0; i < row.size(); ++i)
        QCOMPARE(QString::number(image.pixel(at.x() + i, at.y()), 16), QString::number(row.at(i), 16));
    QCOMPARE(count(image, black, marker), 100);
}

// In each picture a pixel pattern opcode is followed by a filled and a painted rectangle, because
// the fill pattern (0x14) and the pen pattern (0x13) must stay apart: setting one leaves the
// other's rectangle black.
void tst_PictDrawing::pixelPatterns_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QRgb>("filled");
    QTest::addColumn<QRgb>("painted");
    {
        PictWriter w = v2();
        w.op(0x14).word(2).raw(QByteArray(8, '\0')).rgb(0xFFFF, 0, 0);
        w.shape(0x34, 0, 0, 10, 10).paintRect(20, 20, 30, 30);
        withMarker(w);
        QTest::newRow("dither pattern as FillPixPat") << w.finish() << red << black;
    }
    {
        // A 16-bit 8 x 8 pattern, packType 0 read as 3.
        PictWriter w = v2();
        w.op(0x13).word(1).raw(QByteArray(8, '\0')).uword(0x8000 | 16).pixMap(8, 8, 0, 16, 3, 5);
        w.colorTable({});
        for (int y = 0; y < 8; ++y)
            w.byte(3).raw(hex("F9001F"));
        w.shape(0x34, 0, 0, 10, 10).paintRect(20, 20, 30, 30);
        withMarker(w);
        QTest::newRow("16-bit PnPixPat") << w.finish() << black << blue;
    }
    {
        // 32-bit data builds no brush; its rows are skipped all the same.
        PictWriter w = v2();
        w.op(0x14).word(1).raw(QByteArray(8, '\0')).uword(0x8000 | 32).pixMap(8, 8, 0, 32, 3, 8);
        w.colorTable({});
        for (int y = 0; y < 8; ++y)
            w.byte(2).raw(hex("E900"));
        w.shape(0x34, 0, 0, 10, 10).paintRect(20, 20, 30, 30);
        withMarker(w);
        QTest::newRow("32-bit FillPixPat skipped") << w.finish() << black << black;
    }
    {
        PictWriter w = v2();
        w.op(0x14).word(1).raw(QByteArray(8, '\0')).uword(0x8000 | 8).pixMap(8, 8, 0, 8, 1, 8);
        w.colorTable({{0, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0, 0xFFFF, 0}});
        for (int y = 0; y < 8; ++y)
            w.byte(2).raw(hex("F901"));
        w.shape(0x34, 0, 0, 10, 10).paintRect(20, 20, 30, 30);
        withMarker(w);
        QTest::newRow("8-bit FillPixPat through its colours") << w.finish() << green << black;
    }
}

void tst_PictDrawing::pixelPatterns()
{
    QFETCH(QByteArray, pict);
    QFETCH(QRgb, filled);
    QFETCH(QRgb, painted);
    const QImage image = render(pict);
    QCOMPARE(QString::number(image.pixel(5, 5), 16), QString::number(filled, 16));
    QCOMPARE(QString::number(image.pixel(25, 25), 16), QString::number(painted, 16));
    // The marker is painted with the current pen pattern, so it has the colour of the painted
    // square: blue in the 16-bit row, black in the others.
    QCOMPARE(count(image, painted, marker), 100);
}

// There are two outcomes. If the length of the data can still be followed, the image is left out
// and drawing goes on to the marker; if the data cannot fit in what remains, drawing stops there.
// In both cases the square painted before the image stays.
void tst_PictDrawing::damagedImagesStop_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<bool>("markerDrawn");
    {
        // 32767 x 16383 pixels of four bytes asked for by a picture of a few bytes.
        PictWriter w = v2();
        w.paintRect(0, 0, 10, 10);
        // About 2.1 billion bytes of pixels, just below the limit of a signed 32-bit number, with
        // 64 bytes of data behind them. The claim has to be checked against the remaining data
        // before memory is reserved for it.
        w.op(0x9A).longw(0).uword(0x8000 | 0x3FFF).pixMap(16383, 32767, 4, 32, 3, 8);
        w.placement(16383, 32767, 0, 0, 100, 100).raw(QByteArray(64, char(0x7F)));
        withMarker(w);
        QTest::newRow("huge direct image") << w.finish() << false;
    }
    {
        PictWriter w = v2();
        w.paintRect(0, 0, 10, 10);
        w.op(0x98).uword(0x8000 | 8).pixMap(2000, 8, 0, 8, 1, 8).colorTable({});
        // Even one length byte per row would need 2000 bytes, and 40 are given.
        w.placement(2000, 8, 0, 0, 100, 100).raw(QByteArray(40, char(1)));
        withMarker(w);
        QTest::newRow("rows that cannot fit") << w.finish() << false;
    }
    {
        PictWriter w = v2();
        w.paintRect(0, 0, 10, 10);
        w.op(0x9A).longw(0).uword(0x8000 | 8).pixMap(1, 2, 4, 32, 5, 8).placement(1, 2, 0, 0, 1, 2);
        // The count of 7 in front of the row is enough to step over it, although the five
        // components cannot be decoded.
        w.byte(7).raw(hex("05FF0000FF0000"));
        withMarker(w);
        QTest::newRow("cmpCount 5 refused, rows skipped") << w.finish() << true;
    }
    {
        PictWriter w = v2();
        w.paintRect(0, 0, 10, 10);
        w.op(0x98).uword(0x8000 | 8).pixMap(2, 8, 0, 3, 1, 3).colorTable({});
        w.placement(2, 8, 0, 0, 2, 8).packedRows({QByteArray(8, '\0'), QByteArray(8, '\0')}, 8);
        withMarker(w);
        QTest::newRow("3-bit pixels skipped") << w.finish() << true;
    }
    {
        PictWriter w = v2();
        w.paintRect(0, 0, 10, 10);
        // The last word announces more than 32,000 colour entries of eight bytes, while just the
        // marker and the end of the picture follow.
        w.op(0x98).uword(0x8000 | 8).pixMap(1, 8, 0, 8, 1, 8).longw(0).word(0).word(0x7FFF);
        withMarker(w);
        QTest::newRow("colour table past the end") << w.finish() << false;
    }
}

void tst_PictDrawing::damagedImagesStop()
{
    QFETCH(QByteArray, pict);
    QFETCH(bool, markerDrawn);
    const QImage image = render(pict);
    QCOMPARE(count(image, black, QRect(0, 0, 10, 10)), 100);
    QCOMPARE(count(image, black, marker), markerDrawn ? 100 : 0);
}

namespace
{

// lookAtIt() pairs these names with its places by index, and initTestCase() numbers its seed files
// in this order.
const char *const realPictureNames[] = {"direct", "palette", "twocolour"};

// A picture file without its 512-byte file header.
QByteArray pictFile(const QString &name)
{
    // A file that cannot be opened gives an empty array, which realPictures() turns into a
    // failure.
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/pict/%1.pict").arg(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll().mid(512);
}

QImage pngFile(const QString &name)
{
    // Both sides of a comparison are brought to RGB32, since images of different formats need not
    // compare equal and the alpha channel is of no interest here.
    return QImage(QFINDTESTDATA(QStringLiteral("fixtures/pict/%1.png").arg(name))).convertToFormat(QImage::Format_RGB32);
}

// The opcodes of a real picture, between its header and its end.
QByteArray pictBody(const QString &name)
{
    const QByteArray pict = pictFile(name);
    // The length is 44 less than the whole: 42 bytes dropped in front and the two-byte end opcode
    // behind. Leaving the end opcode in would finish the surrounding picture after the first
    // image.
    return pict.mid(42, pict.size() - 44);
}

} // namespace

void tst_PictDrawing::realPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    for (const char *name : realPictureNames) {
        QTest::newRow(qPrintable(QStringLiteral("%1 at 1:1").arg(name))) << QString(name) << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1 at 2x").arg(name))) << QString(name) << 2;
    }
}

void tst_PictDrawing::realPictures()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QByteArray pict = pictFile(name);
    const QImage png = pngFile(name);
    QVERIFY(!pict.isEmpty() && !png.isNull());
    Carbon_MacPicture picture(pict);
    QCOMPARE(picture.getVersionKind(), qint32(Carbon_MacPicture::Version2));
    QCOMPARE(picture.getPictFrame(), QRectF(QPointF(0, 0), png.size()));
    const QSize size = png.size() * scale;
    const QImage drawn = render(pict, size).convertToFormat(QImage::Format_RGB32);
    // FastTransformation repeats pixels without blending, so at 2x each one becomes a block of 2 x
    // 2. The picture must be enlarged the same way; smooth scaling would fail here.
    QCOMPARE(drawn, png.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void tst_PictDrawing::lookAtIt()
{
    // Every verb on every shape, the transfer modes, the three kinds of pattern,
    // text in three fonts and faces and the three real images.
    PictWriter w(PictWriter::V2, 0, 0, 300, 400);
    w.op(0x0B).point(12, 12).op(0x07).point(2, 2);
    // The first opcode of each shape family; adding the verb 0 to 4 gives the rest. The shapes
    // form a grid of cells 34 units apart, each holding a shape 30 units wide.
    const quint16 shapes[] = {0x30, 0x40, 0x50, 0x60, 0x70};
    for (int s = 0; s < 5; ++s) {
        for (int verb = 0; verb < 5; ++verb) {
            const qint16 top = qint16(10 + 34 * s), left = qint16(10 + 34 * verb);
            w.foreColor(quint16(0x3000 * verb), 0x2000, quint16(0xFFFF - 0x3000 * s));
            w.op(0x0A).raw(hex("8244281028448201")).backColor(0xFFFF, 0xE000, 0x8000);
            if (shapes[s] == 0x70) {
                // Four points this time: 2 + 8 + 4 * 4 = 26. Polygons carry their points instead
                // of a rectangle alone, so they are written here and skip the common call below.
                w.op(quint16(0x70 + verb)).word(26).rect(top, left, qint16(top + 30), qint16(left + 30));
                w.point(top, left).point(qint16(top + 30), qint16(left + 15)).point(top, qint16(left + 30));
                w.point(qint16(top + 15), left);
                continue;
            }
            w.shape(quint16(shapes[s] + verb), top, left, qint16(top + 30), qint16(left + 30));
            if (shapes[s] == 0x60)
                w.word(30).word(240);
        }
    }
    // Transfer modes over a stripe.
    w.foreColor(0, 0x8000, 0).paintRect(180, 10, 200, 190).foreColor(0xFFFF, 0, 0);
    // The rectangles reach from 175 to 205 over a stripe from 180 to 200, so each mode shows on
    // white as well as on green.
    for (int mode = 0; mode < 8; ++mode)
        w.op(0x08).word(qint16(mode)).paintRect(175, qint16(12 + 22 * mode), 205, qint16(30 + 22 * mode));
    // Modes last until they are changed; without this reset the patterns, text and images below
    // would be drawn with mode 7.
    w.op(0x08).word(0);
    // One-bit, pixel and dither patterns.
    w.foreColor(0, 0, 0).op(0x09).raw(hex("AA55AA55AA55AA55")).paintRect(215, 10, 245, 60);
    w.op(0x13).word(1).raw(QByteArray(8, '\0')).uword(0x8000 | 16).pixMap(8, 8, 0, 16, 3, 5).colorTable({});
    for (int y = 0; y < 8; ++y)
        w.byte(8).raw(y < 4 ? hex("017C00001F FD7FFF") : hex("01001F7C00 FD03E0"));
    w.paintRect(215, 70, 245, 120);
    w.op(0x13).word(2).raw(QByteArray(8, '\0')).rgb(0x8000, 0, 0x8000).paintRect(215, 130, 245, 180);
    // A solid pattern and black replace the purple dither pattern before the baseline and the text
    // are drawn.
    w.op(0x09).raw(QByteArray(8, char(0xFF))).foreColor(0, 0, 0);
    // Text on a baseline at 280, in three fonts and faces.
    w.op(0x20).point(280, 10).point(280, 390);
    w.fontName(20, "Times").fontName(21, "Courier").fontName(22, "Helvetica").op(0x0D).word(14);
    w.op(0x03).word(20).op(0x04).byte(0).longText(280, 10, "Times plain");
    // The moves count from the start of the previous text: 10, then 10 + 110 = 120, then 120 + 150
    // = 270, all on the baseline at 280.
    w.op(0x03).word(21).op(0x04).byte(1).foreColor(0, 0, 0xFFFF).op(0x29).byte(110).text("Courier bold");
    w.op(0x03).word(22).op(0x04).byte(6).foreColor(0xC000, 0, 0).op(0x29).byte(150).text("Italic underlined");
    // The three real images, placed through the origin.
    const QPoint places[] = {QPoint(200, 10), QPoint(260, 10), QPoint(200, 60)};
    for (int i = 0; i < 3; ++i) {
        // The origin is the negative of the place, horizontal first, so that the image's own (0,
        // 0) lands on the place.
        w.op(0x0C).word(qint16(-places[i].x())).word(qint16(-places[i].y())).op(0x00).raw(pictBody(realPictureNames[i]));
        // Zeros put the origin back, as it is set and not added to, and the clip is opened to the
        // full frame again. A clip set inside one real picture would otherwise cut off the next.
        w.op(0x0C).word(0).word(0).op(0x01).word(10).rect(0, 0, 300, 400);
    }
    const QByteArray pict = w.finish();

    QTemporaryDir temporary;
    // Set MP_PICT_PNG_DIR to an existing folder to keep the images for viewing. Otherwise they go
    // to the temporary folder, which is deleted with its object at the end of the test.
    const QString folder = qEnvironmentVariableIsSet("MP_PICT_PNG_DIR") ? qEnvironmentVariable("MP_PICT_PNG_DIR")
                                                                        : temporary.path();
    for (int dpi : {72, 300}) {
        const double k = dpi / 72.0;
        const QSize size(qRound(400 * k), qRound(300 * k));
        const QImage image = render(pict, size, QRectF(QPointF(0, 0), size), 1);
        QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("pict-%1dpi.png").arg(dpi))));
        // The images match their PNGs at either resolution.
        for (int i = 0; i < 3; ++i) {
            const QImage png = pngFile(realPictureNames[i]);
            // Each picture pixel's centre shows that pixel of the PNG.
            int differing = 0;
            // At 300 dpi k is about 4.17, so picture pixel 200 covers roughly 833.3 to 837.5. Its
            // centre, 200.5 * k = 835.4, falls on image pixel 835, well inside. Testing at an edge
            // would depend on how the scaling rounds.
            for (int y = 0; y < png.height(); ++y)
                for (int x = 0; x < png.width(); ++x)
                    differing += image.pixel(int((places[i].x() + x + 0.5) * k), int((places[i].y() + y + 0.5) * k))
                                         != png.pixel(x, y)
                                     ? 1
                                     : 0;
            QCOMPARE(differing, 0);
        }
        // Text sits on its baseline: ink just above it, none a few points below.
        const int baseline = qRound(280 * k);
        QVERIFY(notWhite(image, QRect(qRound(12 * k), baseline - qRound(6 * k), qRound(80 * k), qRound(4 * k))) > 0);
        // The gap of 5 points below the baseline leaves room for the descender of the p in "Times
        // plain" and for the line drawn along the baseline.
        QCOMPARE(notWhite(image, QRect(qRound(12 * k), baseline + qRound(5 * k), qRound(80 * k), qRound(5 * k))), 0);
    }
}

namespace
{

// A copy of the painter's settings, taken before and after drawing. A setting that is missing here
// can leak out of drawPicture unnoticed, so a new one must be added to the members, the
// constructor and the comparison.
struct PainterState {
    QTransform transform;
    bool clipping;
    QRegion clip;
    QPen pen;
    QBrush brush;
    QFont font;
    QBrush background;
    Qt::BGMode backgroundMode;
    QPainter::CompositionMode mode;

    explicit PainterState(const QPainter &p)
        : transform(p.worldTransform()), clipping(p.hasClipping()), clip(p.clipRegion()), pen(p.pen()),
          brush(p.brush()), font(p.font()), background(p.background()), backgroundMode(p.backgroundMode()),
          mode(p.compositionMode())
    {
    }
    bool operator==(const PainterState &o) const
    {
        return transform == o.transform && clipping == o.clipping && clip == o.clip && pen == o.pen
               && brush == o.brush && font == o.font && background == o.background
               && backgroundMode == o.backgroundMode && mode == o.mode;
    }
};

// A picture that changes every part of the drawing state.
QByteArray busyPicture()
{
    PictWriter w = v2();
    w.op(0x01).word(10).rect(0, 0, 50, 50).op(0x07).point(4, 4).op(0x08).word(6).op(0x0C).word(5).word(5);
    w.foreColor(0xFFFF, 0, 0).backColor(0, 0xFFFF, 0).op(0x09).raw(hex("AA55AA55AA55AA55"));
    w.op(0x02).raw(hex("0102040810204080")).op(0x0D).word(30).op(0x04).byte(3).op(0x05).word(2);
    w.fontName(3, "Courier").op(0x03).word(3).longText(40, 5, "Text").op(0x1C).longText(60, 5, "Lit");
    w.shape(0x61, 10, 10, 60, 60).word(45).word(200).op(0x0B).point(8, 8).shape(0x43, 5, 5, 70, 70);
    w.op(0x71).word(22).rect(0, 0, 80, 80).point(0, 0).point(80, 40).point(0, 80);
    w.direct32({{0xFF00FF, 0x00FFFF}}, 70, 70).indexed8({hex("0001000100010001")}, 8, {{1, 0xFFFF, 0, 0}}, 80, 0);
    w.bitsRect({hex("F0F0F0F0F0F0F0F0F0F0")}, 80, 90, 0, true);
    w.op(0x14).word(2).raw(QByteArray(8, '\0')).rgb(0, 0, 0xFFFF).shape(0x54, 0, 50, 40, 90);
    return w.finish();
}

} // namespace

// Does nothing unless MP_FUZZ_SEED_DIR is set. The folder must exist already, because opening a
// file does not create it.
void tst_PictDrawing::initTestCase()
{
    // The fuzz corpus starts from these pictures (fuzz/make_corpus_pict.sh).
    const QString seeds = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
    if (seeds.isEmpty())
        return;
    QVector<QByteArray> pictures{busyPicture()};
    for (const char *name : realPictureNames)
        pictures.append(pictFile(name));
    for (int i = 0; i < pictures.size(); ++i) {
        QFile file(QDir(seeds).filePath(QStringLiteral("pict-%1").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three bytes go in front of the picture, so a seed is an input for the fuzz target and
        // not a plain picture file.
        file.write(hex("321E10") + pictures.at(i));
    }
}

void tst_PictDrawing::failInputs()
{
    // Inputs that once broke the fuzz targets, and damaged ones made to look like them.
    const QDir folder(QFINDTESTDATA("fixtures/fail"));
    const QStringList files = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
    // Without this a missing or emptied folder would let the test pass with nothing read.
    QVERIFY(files.size() >= 6);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        // The file name selects the reader: names beginning with "pict-" are drawn as pictures and
        // the others are read as records. A new file must be named accordingly.
        if (name.startsWith(QLatin1String("pict-")))
            QVERIFY2(LegacyFuzzInputs::drawPictInput(input), qPrintable(name));
        else
            QVERIFY2(LegacyFuzzInputs::readRecordInput(input), qPrintable(name));
    }
}

void tst_PictDrawing::painterRestored()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The painter gets unusual values first. Starting from defaults, a drawPicture that merely
    // reset the painter instead of restoring it would go unnoticed.
    p.translate(3, 4);
    p.setClipRect(QRect(0, 0, 110, 100));
    p.setPen(QPen(Qt::darkCyan, 3));
    p.setBrush(QBrush(Qt::darkYellow, Qt::Dense3Pattern));
    p.setFont(QFont(QStringLiteral("Courier"), 7));
    p.setBackground(QBrush(Qt::gray));
    p.setBackgroundMode(Qt::TransparentMode);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    const PainterState before(p);
    Carbon_MacPicture picture(busyPicture());
    QCOMPARE(picture.drawPicture(&p, QRectF(10, 10, 100, 100), 1.5), false);
    QVERIFY(PainterState(p) == before);
    // An empty target is a separate early way out, and it must leave the painter unchanged too.
    QCOMPARE(picture.drawPicture(&p, QRectF(0, 0, 0, 0), 1), false);
    QVERIFY(PainterState(p) == before);
    p.end();
    // Nothing outside the target, whatever the picture's clip region says.
    QCOMPARE(notWhite(image, QRect(0, 0, 120, 13)), 0);
}

void tst_PictDrawing::everyPrefixStops()
{
    const QByteArray whole = busyPicture();
    QImage image(100, 100, QImage::Format_ARGB32);
    for (int n = 0; n < whole.size(); ++n) {
        image.fill(Qt::white);
        QPainter p(&image);
        const PainterState before(p);
        Carbon_MacPicture picture(whole.left(n));
        // Below ten bytes the frame is incomplete and the result is true; from ten on it is false
        // wherever the cut falls. The painter is compared for each length, because the reader may
        // stop between changing a setting and the next opcode.
        QCOMPARE(picture.drawPicture(&p, QRectF(0, 0, 100, 100), 1), n < 10);
        QVERIFY(PainterState(p) == before);
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output is
// included after it, where the full definition is visible.
MP_TEST_MAIN(tst_PictDrawing)
#include "tst_pictdrawing.moc"
