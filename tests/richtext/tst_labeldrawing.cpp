/*
 * Draws small labels into white off-screen images and checks where their ink falls, what colour it
 * has, or whether it matches another image pixel by pixel. Many tests build a label with label(),
 * draw it with render() and compare the ink box with font metrics or with the frame from
 * mappedFrame(). Others render the same content by a second route, such as drawText or an
 * equivalent text, and compare the two pictures. The font families are shared state:
 * initTestCase() fills them, and Qt Test runs it before the test functions. One last test puts
 * sample labels on a sheet and saves it as a PNG.
 */
#include "LabelTestFonts.h"
#include "core/ColorIndexes.h"
#include "richtext/SymbolMap.h"
#include "support/MPTestMain.h"

#include <QTemporaryDir>
#include <QTransform>

#include <sys/resource.h>

// Drawing: where lines, runs and shifted pieces land, rotations and
// justifications against the frame the label reports, colours, the Symbol
// map, and a sheet of labels written as a picture to look at.
class TestLabelDrawing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // added there. Renaming only one of the two breaks the link.
    void inkLiesOnFrame_data();
    void inkLiesOnFrame();
    void readingDirection_data();
    void readingDirection();
    void unknownRotationDrawsUnrotated();
    void centredLinesShareTheAnchor();
    void largerSecondLineMovesDown();
    void emptyMiddleLineKeepsItsHeight();
    void subscriptSitsLowerAndSmaller();
    void runColours_data();
    void runColours();
    void scaleIsClearedAfterDrawing();
    void drawsAlike_data();
    void drawsAlike();
    void measuredWidthDrawsAlike_data();
    void measuredWidthDrawsAlike();
    void escapedBackslashDrawsOne();
    void escapedPiecesDrawLikePlainText_data();
    void escapedPiecesDrawLikePlainText();
    void symbolRuns_data();
    void symbolRuns();
    void sameShareOfPageAtEveryResolution();
    void hugeTextDrawsAsItsScaledSize_data();
    void hugeTextDrawsAsItsScaledSize();
    void labelSheet();

private:
    // The colour is an index into colors(), not a colour value.
    MPLabel label(const QString &text, int points = 24, short color = 7) const;
    // The label comes by value because drawing changes it: its text scale is reset afterwards.
    // Callers can therefore pass const labels and draw the same one again.
    QImage render(MPLabel l, const QSize &size, const QPointF &anchor, int justification = 0, int rotation = 0,
                  double dpi = 72.0, const QColor &pen = Qt::black) const;
    // The image only supplies size and resolution for the metrics; its pixels are not changed.
    QRectF mappedFrame(const MPLabel &l, const QImage &device, const QPointF &anchor, int justification,
                       int rotation) const;
    // Asks the running MPApplication, so it can be called from tests and their _data functions but
    // not before the application exists.
    static QVector<QColor> colors();
    // Empty until initTestCase() has run, so nothing that builds a font from them may run earlier.
    QString sans, mono;
};

namespace {
// The full block character fills its cell, from ascent to descent and across its advance. Its ink
// box can thus be compared directly with font metrics, which letters would not allow.
const QString block = QString(QChar(0x2588));

QString blocks(int n)
{
    return QString(n, QChar(0x2588));
}

// Ink of pixels near a colour.
QRect inkOf(const QImage &image, QColor color)
{
    // Adds up the differences of the three channels. Against pure red, a pixel of (235, 20, 20)
    // gives 60 and still counts, while a half covered edge pixel on white, about (255, 128, 128),
    // gives 256 and does not. The box therefore leaves out pale antialiased edges.
    return LabelTestFonts::inkBox(image, [&](const QColor &c) {
        return std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                   + std::abs(c.blue() - color.blue()) <= 60;
    });
}

// A QRect passed here converts to QRectF, whose right and bottom lie one past the last pixel: a
// box over columns 10 to 19 prints as 10 to 20. A null box prints as zeros.
QString describe(const QRectF &r)
{
    return QString("(%1, %2) to (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}
} // namespace

QVector<QColor> TestLabelDrawing::colors()
{
    return MPApplication::instance()->getDefaultColors();
}

MPLabel TestLabelDrawing::label(const QString &text, int points, short color) const
{
    MPLabel l(text, MPStyleRun(LabelTestFonts::font(sans, points), color, 0));
    // Text after the \f escape is drawn in this font.
    l.setAltFont(mono);
    return l;
}

QImage TestLabelDrawing::render(MPLabel l, const QSize &size, const QPointF &anchor, int justification, int rotation,
                                double dpi, const QColor &pen) const
{
    QImage image = LabelTestFonts::page(size.width(), size.height(), dpi);
    QPainter painter(&image);
    // The pen matters only to runs with colour -1 that have no coloured run before them; other
    // runs bring their own colour.
    painter.setPen(pen);
    l.drawLabel(&painter, colors(), anchor, justification, rotation, 1.0);
    return image;
}

QRectF TestLabelDrawing::mappedFrame(const MPLabel &l, const QImage &device, const QPointF &anchor, int justification,
                                     int rotation) const
{
    // getFrame() needs a painter to measure at the device's resolution, so one is opened on a copy
    // and the caller's image stays as drawn.
    QImage scratch(device);
    QPainter painter(&scratch);
    const QRectF frame = l.getFrame(&painter, justification);
    // Qt applies the transform added last to the points first, so the frame turns about its origin
    // and then moves to the anchor. With an angle of 90 the point (10, 0) becomes (0, 10), then
    // (anchor.x, anchor.y + 10). In the opposite order the anchor itself would be turned about the
    // image's corner.
    QTransform transform;
    transform.translate(anchor.x(), anchor.y());
    transform.rotate(MPLabel::getAngle(rotation));
    return transform.mapRect(frame);
}

void TestLabelDrawing::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so missing fonts give one
    // clear message instead of many wrong measurements.
    QVERIFY2(LabelTestFonts::load(sans, mono), "the DejaVu fonts of the set-up are missing");
}

void TestLabelDrawing::inkLiesOnFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("justification");
    QTest::addColumn<int>("rotation");
    // Between them the texts widen the frame upwards, downwards and by a second font. In the
    // two-line text the second line is the longer one, so the frame's width cannot be taken from
    // the first.
    const QStringList texts{blocks(5), blocks(2) + "\\u" + blocks(2), blocks(2) + "\\d" + blocks(2),
                            blocks(3) + "\n" + blocks(5), blocks(2) + "\\f" + blocks(2)};
    // Matched to the texts by index, so both lists must be extended together. Five texts, three
    // justifications and four rotations give 60 rows.
    const QStringList names{"plain", "superscript", "subscript", "two lines", "alternate font"};
    for (int t = 0; t < texts.size(); ++t)
        for (int justification = 0; justification < 3; ++justification)
            for (int rotation = 0; rotation < 4; ++rotation)
                QTest::addRow("%s, justification %d, rotation %d", qPrintable(names[t]), justification, rotation)
                    << texts[t] << justification << rotation;
}

void TestLabelDrawing::inkLiesOnFrame()
{
    QFETCH(QString, text);
    QFETCH(int, justification);
    QFETCH(int, rotation);
    const MPLabel l = label(text);
    // Near the middle of the 300 pixel image, so the label has about 150 pixels of room whichever
    // way it is justified or turned. The fractions keep the anchor off the pixel grid.
    const QPointF anchor(150.3, 150.6);
    const QImage image = render(l, QSize(300, 300), anchor, justification, rotation);
    const QRectF frame = mappedFrame(l, image, anchor, justification, rotation);
    const QRectF ink = QRectF(LabelTestFonts::inkBox(image)).adjusted(0, 0, 1, 1);
    const QString message = QString("ink %1, frame %2").arg(describe(ink), describe(frame));
    // Glyph outlines may pass their advance by a pixel or so, and
    // antialiasing adds a partly covered pixel at each edge.
    QVERIFY2(frame.adjusted(-2.5, -2.5, 2.5, 2.5).contains(ink), qPrintable(message));
    // Containment alone would also accept ink that is too small. Comparing the sizes bounds it
    // from both sides: a frame 100 wide needs ink between 97.5 and 102.5.
    QVERIFY2(std::fabs(ink.width() - frame.width()) <= 2.5, qPrintable(message));
    QVERIFY2(std::fabs(ink.height() - frame.height()) <= 2.5, qPrintable(message));
}

void TestLabelDrawing::readingDirection_data()
{
    // The rotation is a code, not an angle, and the direction is in image coordinates, where y
    // grows downwards. Upwards is therefore (0, -1).
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPoint>("direction");
    QTest::newRow("none: rightwards") << 0 << QPoint(1, 0);
    QTest::newRow("code 1: upwards") << 1 << QPoint(0, -1);
    QTest::newRow("code 2: leftwards") << 2 << QPoint(-1, 0);
    QTest::newRow("code 3: downwards") << 3 << QPoint(0, 1);
}

void TestLabelDrawing::readingDirection()
{
    QFETCH(int, rotation);
    QFETCH(QPoint, direction);
    // Two colours tell the piece read first, red, from the one read second, blue. The vector from
    // red to blue is then the reading direction.
    MPLabel l = label(blocks(2), 24, MP::RedColor);
    l.addTextRun(blocks(2), MPStyleRun(LabelTestFonts::font(sans, 24), MP::BlueColor, 0));
    const QPointF anchor(100, 100);
    const QImage image = render(l, QSize(200, 200), anchor, 0, rotation);
    const QRect red = inkOf(image, Qt::red);
    const QRect blue = inkOf(image, Qt::blue);
    // Must come before the centres are used, since a null box has a centre too and would give a
    // meaningless step.
    QVERIFY(!red.isNull() && !blue.isNull());
    const QPoint step = blue.center() - red.center();
    // Projects the step on the expected direction. For upwards, a step of (0, -37) gives 0 * 0 +
    // -37 * -1 = 37 and passes; a sideways step gives 0 and a reversed one a negative number.
    QVERIFY2(step.x() * direction.x() + step.y() * direction.y() > 20, qPrintable(QString("%1, %2").arg(step.x()).arg(step.y())));
    // The first piece starts at the anchor.
    QVERIFY(QRectF(red).adjusted(-2, -2, 2, 2).contains(anchor)
            || std::min(std::fabs(red.left() - anchor.x()), std::fabs(red.right() + 1 - anchor.x())) <= 2
            || std::min(std::fabs(red.top() - anchor.y()), std::fabs(red.bottom() + 1 - anchor.y())) <= 2);
}

void TestLabelDrawing::unknownRotationDrawsUnrotated()
{
    const MPLabel l = label("Rot " + blocks(2));
    // One code above the range 0 to 3 and one below it; both must give exactly the picture of code
    // 0.
    QCOMPARE(render(l, QSize(200, 100), QPointF(20, 50), 0, 5), render(l, QSize(200, 100), QPointF(20, 50), 0, 0));
    QCOMPARE(render(l, QSize(200, 100), QPointF(20, 50), 0, -1), render(l, QSize(200, 100), QPointF(20, 50), 0, 0));
}

void TestLabelDrawing::centredLinesShareTheAnchor()
{
    const MPLabel l = label(blocks(4) + "\n" + blocks(2));
    const QPointF anchor(100, 40);
    const QImage image = render(l, QSize(200, 120), anchor, 2, 0);
    // Measured against the image so that points are converted at its resolution. At 72 dots per
    // inch a point is one pixel.
    const QFontMetricsF m(LabelTestFonts::font(sans, 24), &image);
    // Bands of rows inside each line, clear of where the lines may touch.
    const double secondBaseline = anchor.y() + m.descent() + m.leading() + m.ascent();
    // Ten rows starting 15 above the baseline, here rows 25 to 34 for a baseline at 40. Copying
    // from column 0 keeps x positions the same as in the whole image.
    const QImage firstLine = image.copy(0, int(anchor.y() - 15), 200, 10);
    const QImage secondLine = image.copy(0, int(secondBaseline - 15), 200, 10);
    const QRect first = LabelTestFonts::inkBox(firstLine);
    const QRect second = LabelTestFonts::inkBox(secondLine);
    // Four blocks against two. This also shows that the two bands really hold different lines.
    QVERIFY(first.width() > second.width() + 20);
    // Left and right are the first and last inked columns, so the 1 turns them into edges: columns
    // 80 to 119 have their centre at (80 + 119 + 1) / 2 = 100.
    QVERIFY(std::fabs((first.left() + first.right() + 1) / 2.0 - anchor.x()) <= 1.0);
    QVERIFY(std::fabs((second.left() + second.right() + 1) / 2.0 - anchor.x()) <= 1.0);
}

void TestLabelDrawing::largerSecondLineMovesDown()
{
    MPLabel l = label(blocks(2) + "\n", 12, MP::RedColor);
    const QFont large = LabelTestFonts::font(sans, 30);
    l.addTextRun(blocks(2), MPStyleRun(large, MP::BlueColor, 0));
    const QPointF anchor(20, 30);
    const QImage image = render(l, QSize(120, 120), anchor);
    const QFontMetricsF small(LabelTestFonts::font(sans, 12), &image);
    const QFontMetricsF big(large, &image);
    // The step between baselines takes descent and leading from the upper line and ascent from the
    // lower one. With the ascent of the small font the large line would run up into the first.
    const double baseline = anchor.y() + small.descent() + small.leading() + big.ascent();
    const QRect blue = inkOf(image, Qt::blue);
    // A block's ink ends at the descent, so its last row plus 1 is compared with the baseline plus
    // the large font's descent.
    QVERIFY2(std::fabs(blue.bottom() + 1 - (baseline + big.descent())) <= 1.5,
             qPrintable(QString("bottom %1, baseline %2").arg(blue.bottom()).arg(baseline)));
}

void TestLabelDrawing::emptyMiddleLineKeepsItsHeight()
{
    const MPLabel l = label(blocks(2) + "\n\n" + blocks(2));
    const QPointF anchor(20, 40);
    const QImage image = render(l, QSize(100, 200), anchor);
    const QFontMetricsF m(LabelTestFonts::font(sans, 24), &image);
    const double spacing = m.ascent() + m.descent() + m.leading();
    const QRect ink = LabelTestFonts::inkBox(image);
    // The third baseline lies two full steps below the anchor although the middle line has no
    // characters. With a spacing of 28 it would be at 40 + 56 = 96.
    QVERIFY(std::fabs(ink.bottom() + 1 - (anchor.y() + 2 * spacing + m.descent())) <= 1.5);
    // Nothing is drawn in the middle line.
    const QRect middle = LabelTestFonts::inkBox(image.copy(0, int(anchor.y() + m.descent()) + 2, 100,
                                                           int(spacing) - 3));
    // The strip starts two pixels below the first line and stops about one above the third, which
    // keeps the antialiased edges of its neighbours out.
    QVERIFY2(middle.isNull(), qPrintable(describe(middle)));
}

void TestLabelDrawing::subscriptSitsLowerAndSmaller()
{
    // H\d2O: the subscript lasts into the next run, to the end of the line.
    MPLabel l = label(block + "\\d" + block, 30, MP::RedColor);
    l.addTextRun(block, MPStyleRun(LabelTestFonts::font(sans, 30), MP::BlueColor, 0));
    const QPointF anchor(10, 60);
    const QImage image = render(l, QSize(160, 100), anchor);
    const QRect whole = LabelTestFonts::inkBox(image);
    const QRect blue = inkOf(image, Qt::blue);
    const QFontMetricsF m(LabelTestFonts::font(sans, 30), &image);
    QVERIFY(blue.height() < whole.height() * 0.85);
    // The ink as a whole starts at the top of the full-size first block, so top + ascent + descent
    // is where that block ends. The subscript has to reach at least that far down.
    QVERIFY(blue.bottom() > whole.top() + m.ascent() + m.descent() - 1);
    QVERIFY(blue.top() > whole.top() + 5);
    // Lowered by the offset share of the run font's line spacing.
    const double lowered = 0.44 * (m.ascent() + m.descent() + m.leading());
    // The lowest ink belongs to both subscripts, the red and the blue. Equal bottoms show that the
    // second run got the same shift and size as the piece holding the escape.
    QVERIFY(std::fabs(blue.bottom() - whole.bottom()) <= 1);
    // The shrunken glyph has a smaller descent than the full-size one, so its bottom moves down by
    // less than the offset. Taking off the whole full-size descent gives a lower bound that holds
    // for whatever smaller descent it has.
    QVERIFY(whole.bottom() + 1 - (anchor.y() + m.descent()) > lowered - m.descent());
}

void TestLabelDrawing::runColours_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("own colour") << int(MP::RedColor) << int(MP::BlueColor) << colors().at(MP::BlueColor);
    QTest::newRow("-1 keeps the run before") << int(MP::RedColor) << -1 << colors().at(MP::RedColor);
    QTest::newRow("-1 keeps the caller's pen") << -1 << -1 << QColor(Qt::green);
    QTest::newRow("above 71 draws 71") << int(MP::RedColor) << 300 << colors().at(71);
    QTest::newRow("other negative draws black") << int(MP::RedColor) << -5 << colors().at(MP::BlackColor);
}

void TestLabelDrawing::runColours()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QColor, expected);
    MPLabel l = label(blocks(2), 24, short(first));
    l.addTextRun(blocks(2), MPStyleRun(LabelTestFonts::font(sans, 24), short(second), 0));
    // The pen is green in all rows, so a run that took the pen instead of its own or the inherited
    // colour would show up in the rows that expect something else.
    const QImage image = render(l, QSize(160, 60), QPointF(10, 40), 0, 0, 72.0, Qt::green);
    const QFontMetricsF m(LabelTestFonts::font(sans, 24), &image);
    // Three blocks from the start is the join between the third and fourth block. Both belong to
    // the second run, so the sampled pixel has that run's ink on either side. Row 30 lies ten
    // pixels above the baseline.
    const int x = int(10 + m.horizontalAdvance(blocks(3)));
    // Glyph coverage inside a block is a shade short of full.
    const QColor drawn = image.pixelColor(x, 30);
    QVERIFY2(std::abs(drawn.red() - expected.red()) + std::abs(drawn.green() - expected.green())
                     + std::abs(drawn.blue() - expected.blue()) <= 24,
             qPrintable(drawn.name() + " for " + expected.name()));
}

void TestLabelDrawing::scaleIsClearedAfterDrawing()
{
    MPLabel l = label("scaled");
    QImage image = LabelTestFonts::page(200, 100, 72);
    QPainter painter(&image);
    l.drawLabel(&painter, colors(), QPointF(10, 50), 0, 0, 2.0);
    // A scale left in the label would affect the next measurement, as measureLabel() takes no
    // scale of its own.
    QCOMPARE(l.getTextScale(), 1.0);
    MPLabel empty = label(QString());
    // Set to something other than 1 first, as the check below could otherwise pass without any
    // reset. An empty label has nothing to draw but must still clear its scale.
    empty.setTextScale(3.0);
    empty.drawLabel(&painter, colors(), QPointF(10, 50), 0, 0, 2.0);
    QCOMPARE(empty.getTextScale(), 1.0);
    painter.end();
    // Scale 2 draws at twice the size.
    MPLabel twice = label(blocks(3), 12);
    QImage scaled = LabelTestFonts::page(200, 100, 72);
    QPainter scaledPainter(&scaled);
    twice.drawLabel(&scaledPainter, colors(), QPointF(10, 70), 0, 0, 2.0);
    scaledPainter.end();
    // 12 points at scale 2 should cover the same pixels as 24 points at scale 1. Only the boxes
    // are compared, not the shades inside them.
    const QImage reference = render(label(blocks(3), 24), QSize(200, 100), QPointF(10, 70));
    QCOMPARE(LabelTestFonts::inkBox(scaled), LabelTestFonts::inkBox(reference));
}

void TestLabelDrawing::drawsAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("secondRun");
    QTest::addColumn<QString>("alike");
    // Measuring looks at which escapes a piece holds, so a shift that is
    // replaced before any character still counts there.
    QTest::addColumn<bool>("sameMetrics");
    QTest::newRow("superscript twice as once") << "a\\u\\ub" << -1 << "a\\ub" << true;
    QTest::newRow("unknown pair dropped") << "a\\qb" << -1 << "ab" << true;
    QTest::newRow("trailing backslash dropped") << "ab\\" << -1 << "ab" << true;
    QTest::newRow("trailing breaks") << "ab\n\\r\n" << -1 << "ab" << true;
    QTest::newRow("normal without state") << "\\nab" << -1 << "ab" << true;
    QTest::newRow("state carried into the next run") << "a\\ubc" << 4 << "a\\ubc" << true;
    // The pair belongs to the run of its backslash; the next run draws the
    // letter as a character.
    QTest::newRow("run starts inside a pair") << "a\\ub" << 2 << "a\\uub" << true;
    QTest::newRow("break escape as newline") << "ab\\rcd" << -1 << "ab\ncd" << true;
    QTest::newRow("escaped backslash before r") << "x\\\\ry" << -1 << "x\\\\\ny" << true;
    QTest::newRow("each line starts plain") << "\\ua\nb" << -1 << "\\ua\n\\nb" << true;
    // Every input of the reduction table draws like its reduced text.
    const QStringList reduced{"a\\u\\ub", "a\\f\\nb", "\\fa\\ub\\nc", "a\\qb", "a\\\\b", "ab\\u",
                              "ab\\", "\\ua\\n\\nb", "\\na\\nb", "\\ua\nb", "\\ua\n\\ub", "\\fa\\r\\fb",
                              "\\f\\ua\\n\\fb", "\\fa\\db", "x\\f\\u2\\n\\n3", "\\d\\d\\fa\\r\\fb\\\\c"};
    // The expected text comes from reduceStyleString() itself, so these rows check that reducing
    // and drawing agree, not what the reduced text looks like. Newlines are replaced in the row
    // name to keep it on one line.
    for (const QString &text : reduced)
        QTest::addRow("reduced %s", qPrintable(QString(text).replace('\n', "<newline>"))) << text << -1 << MPLabel::reduceStyleString(text) << true;
    // Here one shift follows another with no character between them. The first is never drawn but
    // is still measured, so ascent or descent may be larger than for the reduced text.
    for (const QString &text : {QString("x\\f\\d\\u2\\n\\n3"), QString("a\\u\\db")})
        QTest::addRow("reduced %s, shift replaced at once", qPrintable(text))
            << text << -1 << MPLabel::reduceStyleString(text) << false;
}

void TestLabelDrawing::drawsAlike()
{
    QFETCH(QString, text);
    QFETCH(int, secondRun);
    QFETCH(QString, alike);
    QFETCH(bool, sameMetrics);
    MPLabel l = label(text);
    // Same font and colour as label() gives, so the only difference is the run boundary itself.
    if (secondRun >= 0)
        l.addRun(MPStyleRun(LabelTestFonts::font(sans, 24), 7, secondRun));
    const MPLabel other = label(alike);
    QCOMPARE(render(l, QSize(220, 140), QPointF(10, 40)), render(other, QSize(220, 140), QPointF(10, 40)));
    LabelInfo a, b;
    // The widths must agree in every row, even where the heights may not. With no painter, both
    // labels are measured under the same conditions.
    QCOMPARE(l.measureLabel(nullptr, &a), other.measureLabel(nullptr, &b));
    if (sameMetrics) {
        QCOMPARE(a.ascent, b.ascent);
        QCOMPARE(a.descent, b.descent);
    } else {
        // At least one of the two must be larger and, by the next check, neither smaller. Equal
        // metrics would mean the row belongs among those with sameMetrics set.
        QVERIFY(a.ascent > b.ascent || a.descent > b.descent);
        QVERIFY(a.ascent >= b.ascent && a.descent >= b.descent);
    }
}

void TestLabelDrawing::measuredWidthDrawsAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("justification");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dpi");
    for (int justification : {0, 1, 2}) {
        QTest::addRow("plain, justified %d", justification) << "plain" << justification << 0 << 1.0 << 72.0;
        QTest::addRow("three pieces, justified %d", justification)
            << "R\\u2\\n=0.5" << justification << 0 << 1.0 << 72.0;
        QTest::addRow("alternate font at 150 dpi, justified %d", justification)
            << "a \\fMono\\n b" << justification << 0 << 1.0 << 150.0;
        QTest::addRow("scaled and rotated, justified %d", justification)
            << "x\\d1\\n y" << justification << 1 << 1.6 << 96.0;
        QTest::addRow("two lines, justified %d", justification)
            << "first\nsecond \\u2" << justification << 0 << 1.0 << 72.0;
    }
}

// Drawing with a width measured beforehand must give the same pixels as letting drawLabel() do its
// own work, for each justification, since that is where the width decides the starting point.
void TestLabelDrawing::measuredWidthDrawsAlike()
{
    QFETCH(QString, text);
    QFETCH(int, justification);
    QFETCH(int, rotation);
    QFETCH(double, scale);
    QFETCH(double, dpi);
    MPLabel l = label(text, 20, 3);
    l.addRun(MPStyleRun(LabelTestFonts::font(sans, 14, true), 5, 2));
    QImage plain = LabelTestFonts::page(400, 400, dpi);
    // The two images share their pixels only until one is painted on; the painter then detaches
    // its own copy.
    QImage measured = plain;
    {
        QPainter painter(&plain);
        l.drawLabel(&painter, colors(), QPointF(200, 200), justification, rotation, scale);
    }
    {
        QPainter painter(&measured);
        // drawLabel() above has reset the scale, and the width has to be that of the scaled label.
        // Without this line it would be measured at scale 1 and misplace centred and
        // right-justified text.
        l.setTextScale(scale);
        const double width = l.measureLabel(&painter, nullptr);
        l.drawMeasuredLabel(&painter, colors(), QPointF(200, 200), justification, rotation, scale, width);
    }
    // Two blank pages would also be equal, so there must be ink before the comparison means
    // anything.
    QVERIFY(LabelTestFonts::inkBox(plain).isValid());
    QCOMPARE(measured, plain);
    QCOMPARE(l.getTextScale(), 1.0);
}

void TestLabelDrawing::escapedBackslashDrawsOne()
{
    const MPLabel l = label("a\\\\b");
    QImage reference = LabelTestFonts::page(120, 60, 72);
    QPainter painter(&reference);
    painter.setFont(LabelTestFonts::font(sans, 24));
    // drawText() places the start of the baseline at the point, which is also what a
    // left-justified label does with its anchor.
    painter.drawText(QPointF(10, 40), "a\\b");
    painter.end();
    QCOMPARE(render(l, QSize(120, 60), QPointF(10, 40)), reference);
}

void TestLabelDrawing::escapedPiecesDrawLikePlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<int>("justification");
    // Covers plain characters, pairs that are usually kerned, accents, Greek, and ideographs that
    // may have to come from a fallback font. Each is drawn at two sizes and resolutions with
    // fractional anchors, where rounding differences would show.
    const QStringList texts{"R=0.123", "AV To Wa", QString::fromUtf8("é ü ñ ß"), QString::fromUtf8("αβγ Ω"),
                            QString::fromUtf8("数字 12")};
    for (const QString &text : texts) {
        for (int justification : {0, 1, 2}) {
            QTest::addRow("%s, justified %d", qPrintable(text), justification)
                << text << 11 << 72.0 << QPointF(150.3, 40.71) << justification;
            QTest::addRow("%s at 150 dpi, justified %d", qPrintable(text), justification)
                << text << 9 << 150.0 << QPointF(149.77, 41.5) << justification;
        }
    }
    QTest::newRow("large") << "Large" << 40 << 96.0 << QPointF(150, 60) << 2;
}

// A piece after an escape is drawn from the glyphs it was shaped into before;
// it must give the pixels of drawText, which draws the same text unescaped.
void TestLabelDrawing::escapedPiecesDrawLikePlainText()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(double, dpi);
    QFETCH(QPointF, anchor);
    QFETCH(int, justification);
    const QSize size(300, 90);
    const QImage plain = render(label(text, points), size, anchor, justification, 0, dpi);
    QVERIFY(LabelTestFonts::inkBox(plain).isValid());
    // The \n escapes ask for the normal style, so they change the path through the code but not
    // the look. Each pass gets a new label, so anything the second one reuses is kept outside the
    // label.
    for (int pass = 0; pass < 2; ++pass)
        QCOMPARE(render(label("\\n" + text + "\\n", points), size, anchor, justification, 0, dpi), plain);
}

void TestLabelDrawing::symbolRuns_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("drawn");
    const QString symbol("Symbol");
    QTest::newRow("codes become Greek") << symbol << "a=b" << QString::fromUtf8("α=β");
    QTest::newRow("Unicode passes unchanged") << symbol << QString::fromUtf8("α") << QString::fromUtf8("α");
    QTest::newRow("escaped backslash is a backslash") << symbol << "\\\\" << "\\";
    QTest::newRow("other families unmapped") << QString() << "a=b" << "a=b";
    // "alt" is a marker for the test, not a family: the text is set in the sans font and Symbol
    // becomes the alternate font. The drawn column holds only the part before the escape.
    QTest::newRow("alternate Symbol maps from the escape") << QString("alt") << "a\\fa" << QString::fromUtf8("a");
}

void TestLabelDrawing::symbolRuns()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, drawn);
    QFont font = LabelTestFonts::font(family.isEmpty() || family == "alt" ? sans : family, 24);
    MPLabel l(text, MPStyleRun(font, 7, 0));
    l.setAltFont(family == "alt" ? QString("Symbol") : mono);
    QImage reference = LabelTestFonts::page(160, 60, 72);
    QPainter painter(&reference);
    // The reference uses displayFont() too, so a difference in the pictures comes from the mapped
    // text or its position and not from the choice of font.
    painter.setFont(MPLabel::displayFont(font));
    painter.drawText(QPointF(10, 40), drawn);
    if (family == "alt") {
        // The Greek letter starts where the sans part ends, hence the advance in the first font.
        const double x = 10 + QFontMetricsF(font, &reference).horizontalAdvance(drawn);
        painter.setFont(MPLabel::displayFont(l.getAltFont(font)));
        painter.drawText(QPointF(x, 40), QString::fromUtf8("α"));
    }
    painter.end();
    const QImage image = render(l, QSize(160, 60), QPointF(10, 40));
    QCOMPARE(image, reference);
    // Every character shows.
    const QFontMetricsF m(MPLabel::displayFont(font), &image);
    double x = 10;
    for (const QChar c : drawn) {
        const double advance = m.horizontalAdvance(c);
        // Equal pictures could both lack a glyph, so each character's own columns are searched for
        // ink. Leaving out the edge columns keeps a neighbour's ink from counting, and at least
        // one column is looked at however narrow the glyph is.
        QVERIFY(!LabelTestFonts::inkBox(image.copy(int(x) + 1, 0, std::max(1, int(advance) - 1), 60)).isNull());
        x += advance;
    }
}

void TestLabelDrawing::sameShareOfPageAtEveryResolution()
{
    const MPLabel l = label(blocks(6) + "\\u" + blocks(2), 12);
    QVector<double> shares;
    for (double dpi : {72.0, 96.0, 300.0}) {
        // A page three inches wide, the label an inch in.
        const QImage image = render(l, QSize(int(3 * dpi), int(dpi)), QPointF(dpi, dpi / 2), 0, 0, dpi);
        const QRect ink = LabelTestFonts::inkBox(image);
        shares.append(double(ink.width() + 1) / image.width());
        QVERIFY(std::fabs(ink.left() - dpi) <= 1.0);
    }
    // The share at 72 dots per inch is the yardstick and the tolerance is relative: a share of
    // 0.40 allows a difference of less than 0.012.
    QVERIFY2(std::fabs(shares[1] - shares[0]) < 0.03 * shares[0] && std::fabs(shares[2] - shares[0]) < 0.03 * shares[0],
             qPrintable(QString("%1 %2 %3").arg(shares[0]).arg(shares[1]).arg(shares[2])));
}

void TestLabelDrawing::hugeTextDrawsAsItsScaledSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << QStringLiteral("Hx");
    // No installed font holds a character of the last private plane: Qt
    // draws its missing-glyph box, which it kept as an image of the font's size.
    QTest::newRow("missing from every font") << QString::fromUcs4(U"\U0010FFFD");
}

// A label near the largest size a file holds, on a page the painter scales
// down to a thousandth, lands where the same label drawn at the scaled size
// does, and draws without holding images of its own size (30,000 pixels a
// side: about 900 MB a glyph).
void TestLabelDrawing::hugeTextDrawsAsItsScaledSize()
{
    QFETCH(QString, text);
    const double scale = 1.0 / 1000.0;
    MPLabel huge = label(text, 30000);
    const MPLabel small = label(text, 30);
    // The peak counter covers the whole process and never falls, so the difference shows only
    // growth beyond what earlier tests had already reached.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QImage scaled = LabelTestFonts::page(400, 300, 72.0);
    {
        QPainter painter(&scaled);
        painter.setPen(Qt::black);
        painter.scale(scale, scale);
        // The anchor is divided by the scale because the painter multiplies it again: (50, 200)
        // becomes (50000, 200000) and lands back on (50, 200). The 30000 point text comes out at
        // 30 points in the same way.
        huge.drawLabel(&painter, colors(), QPointF(50, 200) / scale, 0, 0, 1.0);
    }
    rusage after{};
    // Read before the small label is rendered, so that only the huge one is counted.
    getrusage(RUSAGE_SELF, &after);
    const QImage plain = render(small, QSize(400, 300), QPointF(50, 200));
    const QRect got = LabelTestFonts::inkBox(scaled);
    const QRect want = LabelTestFonts::inkBox(plain);
    QVERIFY2(!want.isEmpty() && !got.isEmpty(), qPrintable(describe(got)));
    const int slack = 3;
    QVERIFY2(std::abs(got.left() - want.left()) <= slack && std::abs(got.right() - want.right()) <= slack &&
                 std::abs(got.top() - want.top()) <= slack && std::abs(got.bottom() - want.bottom()) <= slack,
             qPrintable(describe(got) + " against " + describe(want)));
    // Peak resident memory in kilobytes.
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 200 * 1024,
             qPrintable(QString("peak grew by %1 MB").arg((after.ru_maxrss - before.ru_maxrss) / 1024)));
}

void TestLabelDrawing::labelSheet()
{
    struct Entry {
        QString caption;
        MPLabel label;
        int justification;
        int rotation;
    };
    const QFont font = LabelTestFonts::font(sans, 18);
    auto make = [&](const QString &text) {
        MPLabel l(text, MPStyleRun(font, 7, 0));
        l.setAltFont(mono);
        return l;
    };
    MPLabel colours = make("Red ");
    // make() has already given the label a run at index 0; this replaces it to turn the first word
    // red.
    colours.setStyleRun(0, MPStyleRun(font, MP::RedColor, 0));
    colours.addTextRun("Blue ", MPStyleRun(LabelTestFonts::font(sans, 18, true), MP::BlueColor, 0));
    colours.addTextRun("Green", MPStyleRun(LabelTestFonts::font(sans, 18, false, true), MP::GreenColor, 0));
    MPLabel symbol = make("Symbol: ");
    symbol.addTextRun("a+b=g, S, p", MPStyleRun(QFont("Symbol", 18), 7, 0));
    const QVector<Entry> entries{
        {"plain", make("Plain label"), 0, 0},
        {"super/subscript", make("E = mc\\u2\\n, H\\d2\\nO, x\\u2\\dn"), 0, 0},
        {"alternate font", make("Sans \\fMono\\n Sans"), 0, 0},
        {"multi-run colours", colours, 0, 0},
        {"symbol text", symbol, 0, 0},
        {"left", make("Left line\nsecond"), 0, 0},
        {"right", make("Right line\nsecond"), 1, 0},
        {"centred", make("Centred line\nsecond"), 2, 0},
        {"rotation 1", make("Up \\ux\\u2"), 0, 1},
        {"rotation 2", make("Down \\dx"), 0, 2},
        {"rotation 3", make("Rot \\fthree"), 0, 3},
    };
    // One anchor per entry, matched by index: eleven of each. The loop runs over the entries, so a
    // new entry needs a new anchor or the read goes past the end of this array.
    const QPointF anchors[] = {{20, 40},  {20, 90},  {20, 140}, {20, 190}, {20, 240}, {40, 300},
                               {420, 300}, {620, 300}, {120, 560}, {340, 420}, {500, 420}};
    QImage sheet = LabelTestFonts::page(760, 620, 96);
    QPainter painter(&sheet);
    painter.setPen(QColor(200, 200, 200));
    for (int i = 0; i < entries.size(); ++i) {
        // A copy, because the list is const and drawing changes the label.
        Entry entry = entries[i];
        const QPointF anchor = anchors[i];
        // Each label alone: nothing clipped, ink on its frame.
        QImage alone = LabelTestFonts::page(760, 620, 96);
        {
            QPainter p(&alone);
            entry.label.drawLabel(&p, colors(), anchor, entry.justification, entry.rotation, 1.0);
        }
        const QRectF frame = mappedFrame(entry.label, alone, anchor, entry.justification, entry.rotation);
        const QRectF ink = QRectF(LabelTestFonts::inkBox(alone)).adjusted(0, 0, 1, 1);
        // A failed entry ends the test here, before the sheet is saved.
        QVERIFY2(frame.adjusted(-2.5, -2.5, 2.5, 2.5).contains(ink),
                 qPrintable(entry.caption + ": ink " + describe(ink) + ", frame " + describe(frame)));
        // The frame is outlined in green and the anchor marked with a red cross, both beneath the
        // label, so that a misplaced label can be spotted by eye.
        painter.setPen(QColor(120, 200, 120));
        painter.drawRect(frame);
        painter.setPen(QColor(230, 120, 120));
        painter.drawLine(anchor - QPointF(4, 0), anchor + QPointF(4, 0));
        painter.drawLine(anchor - QPointF(0, 4), anchor + QPointF(0, 4));
        painter.setPen(Qt::black);
        entry.label.drawLabel(&painter, colors(), anchor, entry.justification, entry.rotation, 1.0);
        MPLabel caption(entry.caption, MPStyleRun(LabelTestFonts::font(sans, 8), 7, 0));
        caption.drawLabel(&painter, colors(), QPointF(frame.left(), frame.bottom() + 12), 0, 0, 1.0);
    }
    painter.end();
    QTemporaryDir temporary;
    // The temporary folder is deleted when this function returns, picture included. To keep the
    // sheet, set the variable to a folder that exists, as saving does not create one.
    const QString folder = qEnvironmentVariableIsSet("MP_LABEL_SHEET_DIR") ? qEnvironmentVariable("MP_LABEL_SHEET_DIR")
                                                                             : temporary.path();
    const QString path = folder + "/label-sheet.png";
    QVERIFY(sheet.save(path));
    qInfo("label sheet: %s", qPrintable(path));
}

// The .moc file has to be included after the class because a Q_OBJECT class declared in a .cpp has
// no header for moc to process.
MP_TEST_MAIN(TestLabelDrawing)
#include "tst_labeldrawing.moc"
