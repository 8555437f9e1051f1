/*
 * Compares the widths, line metrics, frames and sizes that MPLabel computes with values built up
 * separately, either by QFontMetricsF from the same fonts or as plain numbers. initTestCase() must
 * succeed first, because it fills the family names sans and mono, which label() and the tests
 * read. label() then builds a one-run label, and metrics() measures a font for the reference
 * device, the one used when a label is measured without a painter. Expected widths are sums over
 * the pieces into which escapes and run starts cut the text. Tests that take a painter use a page
 * image and build their QFontMetricsF for that image.
 */
#include "LabelTestFonts.h"
#include "support/MPTestMain.h"

#include <cmath>
#include <functional>

// Needed for the LabelInfo column of size_data().
Q_DECLARE_METATYPE(LabelInfo)

// Measuring: lines, run pieces, shifted and alternate-font metrics, frames and
// sizes, on fonts loaded from known files. Expected values come from
// QFontMetricsF on the device that the label measures for.
class TestLabelLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyLabelHasFontMetrics();
    void twoLinesAddSpacingToDescent();
    void trailingBreaksMeasureAsWithout_data();
    void trailingBreaksMeasureAsWithout();
    void widthIsSumOfRunPieces_data();
    void widthIsSumOfRunPieces();
    void shiftedMetrics_data();
    void shiftedMetrics();
    void alternateFontMetrics();
    void shiftCarriedIntoNextRun();
    void emptyLineAtRunStartTakesLineBefore();
    void ownerScalingWins();
    void labelWithoutRunsMeasuresInDefaultRun();
    void fontHelpers();
    void frame_data();
    void frame();
    void size_data();
    void size();
    void measuredFrameAndSize_data();
    void measuredFrameAndSize();
    void textScaleScalesFonts();
    void resolution_data();
    void resolution();
    void labelOffset_data();
    void labelOffset();
    void remeasureFollowsEveryChange_data();
    void remeasureFollowsEveryChange();
    void oneCharacterPiecesMeasureAsShaped_data();
    void oneCharacterPiecesMeasureAsShaped();
    void measuresFollowTheirFontAmongMany_data();
    void measuresFollowTheirFontAmongMany();

private:
    MPLabel label(const QString &text, int points = 12) const;
    // Suits comparisons with measures made with a null painter. For a label measured through a
    // painter, the metrics must be built for that painter's device, as resolution() does.
    QFontMetricsF metrics(const QFont &font) const { return QFontMetricsF(font, MPLabel::referenceDevice()); }
    QString sans, mono;
};

using LabelChange = std::function<void(MPLabel &)>;
// A std::function can be a data column once its type is declared, so each row below carries the
// change to make as a lambda. The alias is needed because the column type and the rows must name
// the same type.
Q_DECLARE_METATYPE(LabelChange)

void TestLabelLayout::remeasureFollowsEveryChange_data()
{
    QTest::addColumn<LabelChange>("change");
    QTest::addColumn<bool>("widthChanges");
    QTest::newRow("text") << LabelChange([](MPLabel &l) { l.replaceText(QStringLiteral("a longer text")); }) << true;
    // This row changes the run through what getStyleRun() returns, without a setter of the label
    // being called. A label that keeps its last measure must still notice the new font.
    QTest::newRow("run font in place") << LabelChange([](MPLabel &l) { l.getStyleRun(0).setPointSize(30); })
                                       << true;
    QTest::newRow("text scale") << LabelChange([](MPLabel &l) { l.setTextScale(2.5); }) << true;
    // false means that the width is not checked for a change, not that it must stay the same.
    QTest::newRow("shift options") << LabelChange([](MPLabel &l) { l.setFontOptions(0.1, 0.9, 0.5, QString()); })
                                   << false;
}

void TestLabelLayout::remeasureFollowsEveryChange()
{
    QFETCH(LabelChange, change);
    QFETCH(bool, widthChanges);
    // Holds a superscript and a subscript, so that new shift options can affect the ascent as well
    // as the descent.
    MPLabel l = label(QStringLiteral("x\\u2\\d y"));
    LabelInfo first;
    const double before = l.measureLabel(nullptr, &first);
    // Measuring again with nothing changed must give the same width, also when no LabelInfo is
    // asked for.
    QCOMPARE(l.measureLabel(nullptr, nullptr), before);
    change(l);
    LabelInfo again;
    const double after = l.measureLabel(nullptr, &again);
    // A copy keeps no earlier measure.
    const MPLabel fresh(l);
    LabelInfo expected;
    QCOMPARE(after, fresh.measureLabel(nullptr, &expected));
    QCOMPARE(again.ascent, expected.ascent);
    QCOMPARE(again.descent, expected.descent);
    QCOMPARE(again.leading, expected.leading);
    if (widthChanges)
        QVERIFY(after != before);
}

void TestLabelLayout::measuresFollowTheirFontAmongMany_data()
{
    QTest::addColumn<double>("dpi");
    // 0 marks the run without a painter, which measures for the reference device.
    QTest::newRow("without a painter") << 0.0;
    QTest::newRow("page at 96 dpi") << 96.0;
    QTest::newRow("page at 150 dpi") << 150.0;
}

void TestLabelLayout::measuresFollowTheirFontAmongMany()
{
    // Far more fonts, each with its superscript, than measures are kept for,
    // measured over and over in changing order: every measure must be that
    // of its own fonts, however the kept ones are replaced.
    QFETCH(double, dpi);
    QImage page = dpi > 0 ? LabelTestFonts::page(40, 40, dpi) : QImage();
    // The page is declared before the painter, so the painter is destroyed first. A QPainter must
    // not outlive the image it is active on.
    QPainter painter;
    if (dpi > 0)
        painter.begin(&page);
    const QPaintDevice *device = dpi > 0 ? static_cast<QPaintDevice *>(&page) : MPLabel::referenceDevice();
    const int fonts = 80;
    QVector<MPLabel> labels;
    QVector<double> expected;
    for (int i = 0; i < fonts; ++i) {
        MPLabel l = label(QStringLiteral("Tx\\u2"), 6 + i);
        const QFont base = LabelTestFonts::font(sans, 6 + i);
        // "Tx" is measured at full size and "2" at superscript size, so one label uses two fonts.
        // The sizes run from 6 to 85 points, and a measure taken from a neighbour's font would
        // give another width.
        expected.append(QFontMetricsF(base, device).horizontalAdvance(QStringLiteral("Tx"))
                        + QFontMetricsF(l.getSubSupFont(base, 1.0), device).horizontalAdvance(QStringLiteral("2")));
        labels.append(l);
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (int k = 0; k < fonts; ++k) {
            // Forwards, backwards, then by a stride that mixes near and far.
            const int i = pass == 1 ? fonts - 1 - k : (pass == 3 ? (k * 37) % fonts : k);
            // A copy keeps no earlier measure of its own.
            const MPLabel fresh(labels.at(i));
            const double width = fresh.measureLabel(dpi > 0 ? &painter : nullptr, nullptr);
            QVERIFY2(std::fabs(width - expected.at(i)) < 1e-6,
                     qPrintable(QString("pass %1, %2 points: %3 against %4")
                                    .arg(pass).arg(6 + i).arg(width).arg(expected.at(i))));
        }
    }
}

// Sets a known alternate font, so that text after \f can be measured against mono. The single run
// starts at 0. Scaling and offsets stay at their defaults, which some tests write out as 0.44 for
// the offset.
MPLabel TestLabelLayout::label(const QString &text, int points) const
{
    MPLabel l(text, MPStyleRun(LabelTestFonts::font(sans, points), 7, 0));
    l.setAltFont(mono);
    return l;
}

void TestLabelLayout::initTestCase()
{
    // load() supplies both family names. If this check fails, Qt Test runs none of the tests,
    // which would otherwise measure in some fallback font.
    QVERIFY2(LabelTestFonts::load(sans, mono), "the DejaVu fonts of the set-up are missing");
}

// An empty label has no width but keeps the height of its font, so an empty line still takes up
// room.
void TestLabelLayout::emptyLabelHasFontMetrics()
{
    const MPLabel l = label(QString());
    LabelInfo info;
    QCOMPARE(l.getLabelFontInfo(&info), 0);
    const QFontMetricsF m = metrics(LabelTestFonts::font(sans, 12));
    QCOMPARE(info.ascent, m.ascent());
    QCOMPARE(info.descent, m.descent());
    QCOMPARE(info.leading, m.leading());
}

void TestLabelLayout::twoLinesAddSpacingToDescent()
{
    const MPLabel l = label("ab\ncd");
    LabelInfo info;
    l.getLabelFontInfo(&info);
    const QFontMetricsF m = metrics(LabelTestFonts::font(sans, 12));
    QCOMPARE(info.ascent, m.ascent());
    // The ascent belongs to the first line alone, and what lies below its baseline is counted as
    // descent. With an ascent of 11, a descent of 3 and no leading, two lines give 3 + 11 + 3 =
    // 17.
    QCOMPARE(info.descent, m.descent() + m.ascent() + m.descent() + m.leading());
    QCOMPARE(info.leading, m.leading());
}

void TestLabelLayout::trailingBreaksMeasureAsWithout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("newline") << "ab\n" << "ab";
    QTest::newRow("break escape") << "ab\\r" << "ab";
    // Breaks at the end are dropped however many there are, whether a real newline or the escape
    // \r, and also when the two are mixed. The last row shows that a break between two lines still
    // counts.
    QTest::newRow("several breaks") << "ab\n\\r\n" << "ab";
    QTest::newRow("two lines and a break") << "ab\ncdef\n" << "ab\ncdef";
}

void TestLabelLayout::trailingBreaksMeasureAsWithout()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    LabelInfo withBreaks, without;
    const double w1 = label(text).measureLabel(nullptr, &withBreaks);
    const double w2 = label(plain).measureLabel(nullptr, &without);
    QCOMPARE(w1, w2);
    QCOMPARE(withBreaks.ascent, without.ascent);
    QCOMPARE(withBreaks.descent, without.descent);
    QCOMPARE(withBreaks.leading, without.leading);
}

void TestLabelLayout::widthIsSumOfRunPieces_data()
{
    QTest::addColumn<QString>("text");
    // Counts characters of the raw text, escapes included. In H\d2O the O is character 4, although
    // it is the third one drawn.
    QTest::addColumn<int>("secondStart");
    // Expected: pieces drawn in the first font, the second font, and the
    // first and second fonts at sub/superscript size.
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("two plain runs") << "abcdef" << 3 << QStringList{"abc", "def", "", ""};
    // The text is a\\bcd, where the two backslashes at 1 and 2 draw as one. The second run starts
    // at 4, the c, so the first font draws a\b.
    QTest::newRow("escaped backslash") << "a\\\\bcd" << 4 << QStringList{"a\\b", "cd", "", ""};
    QTest::newRow("unknown pair dropped") << "a\\qbcd" << 4 << QStringList{"ab", "cd", "", ""};
    // The run start at 4 does not end the subscript: the O is drawn in the second font, but at the
    // shifted size.
    QTest::newRow("subscript to line end") << "H\\d2O" << 4 << QStringList{"H", "", "2", "O"};
    QTest::newRow("superscript twice as once") << "x\\u\\u2yz" << 6 << QStringList{"x", "", "2", "yz"};
    QTest::newRow("normal ends shift") << "x\\u2\\nyz" << 6 << QStringList{"x", "yz", "2", ""};
    // The pair \u belongs to the run of its backslash; the next run draws
    // the letter as a character, at the shifted size.
    QTest::newRow("run starts inside a pair") << "a\\ub" << 2 << QStringList{"a", "", "", "ub"};
}

void TestLabelLayout::widthIsSumOfRunPieces()
{
    QFETCH(QString, text);
    QFETCH(int, secondStart);
    QFETCH(QStringList, pieces);
    MPLabel l = label(text);
    // 20 points against 12, so that a piece measured in the wrong run's font changes the sum
    // clearly.
    const QFont second = LabelTestFonts::font(sans, 20);
    l.addRun(MPStyleRun(second, 7, secondStart));
    const QFont first = LabelTestFonts::font(sans, 12);
    const double expected = metrics(first).horizontalAdvance(pieces[0]) + metrics(second).horizontalAdvance(pieces[1])
                            + metrics(l.getSubSupFont(first, 1.0)).horizontalAdvance(pieces[2])
                            + metrics(l.getSubSupFont(second, 1.0)).horizontalAdvance(pieces[3]);
    // A tolerance is used because the label may add the pieces in another order, which can change
    // the last digits of a double.
    QVERIFY2(std::fabs(l.measureLabel(nullptr, nullptr) - expected) < 1e-6,
             qPrintable(QString("%1 against %2").arg(l.measureLabel(nullptr, nullptr)).arg(expected)));
}

void TestLabelLayout::shiftedMetrics_data()
{
    QTest::addColumn<QString>("text");
    // A share of the line spacing of the full-size font. Suppose an ascent of 11, a spacing of 14
    // and a shifted ascent of 8: 0.44 gives 6.16 + 8 = 14.16, which raises the line's ascent,
    // while 0.05 gives 8.7 and leaves it at 11.
    QTest::addColumn<double>("offset");
    QTest::newRow("superscript raised past the ascent") << "a\\ub" << 0.44;
    QTest::newRow("superscript below the ascent") << "a\\ub" << 0.05;
    QTest::newRow("subscript lowered past the descent") << "a\\db" << 0.44;
    QTest::newRow("subscript inside the descent") << "a\\db" << 0.0;
}

void TestLabelLayout::shiftedMetrics()
{
    QFETCH(QString, text);
    QFETCH(double, offset);
    MPLabel l = label(text);
    l.setSuperScriptOffset(offset);
    l.setSubScriptOffset(offset);
    LabelInfo info;
    l.getLabelFontInfo(&info);
    const QFont font = LabelTestFonts::font(sans, 12);
    const QFontMetricsF m = metrics(font);
    const QFontMetricsF s = metrics(l.getSubSupFont(font, 1.0));
    // The spacing comes from the unshifted font; taking it from the smaller one would place the
    // shifted text too close to the baseline.
    const double spacing = m.ascent() + m.descent() + m.leading();
    double ascent = m.ascent(), descent = m.descent();
    if (text.contains("\\u")) {
        // The ascent grows by what sticks out above the normal text and never shrinks. The descent
        // must stay as it was, and the other branch mirrors this for subscripts.
        ascent += std::max(0.0, spacing * offset + s.ascent() - m.ascent());
        QCOMPARE(info.ascent > m.ascent(), spacing * offset + s.ascent() > m.ascent());
    } else {
        descent += std::max(0.0, spacing * offset + s.descent() - m.descent());
        QCOMPARE(info.descent > m.descent(), spacing * offset + s.descent() > m.descent());
    }
    QCOMPARE(info.ascent, ascent);
    QCOMPARE(info.descent, descent);
    QCOMPARE(info.leading, m.leading());
}

// The two fonts share one baseline without a shift, so the line takes the larger ascent and the
// larger descent, which may come from different fonts.
void TestLabelLayout::alternateFontMetrics()
{
    const MPLabel l = label("a\\fb", 12);
    LabelInfo info;
    const double width = l.measureLabel(nullptr, &info);
    const QFont font = LabelTestFonts::font(sans, 12);
    const QFontMetricsF m = metrics(font);
    const QFontMetricsF alt = metrics(l.getAltFont(font));
    QCOMPARE(info.ascent, std::max(m.ascent(), alt.ascent()));
    QCOMPARE(info.descent, std::max(m.descent(), alt.descent()));
    QCOMPARE(width, m.horizontalAdvance("a") + alt.horizontalAdvance("b"));
    QCOMPARE(l.getAltFont(font).family(), mono);
}

void TestLabelLayout::shiftCarriedIntoNextRun()
{
    MPLabel l = label("x\\uab");
    const QFont second = LabelTestFonts::font(sans, 18);
    l.addRun(MPStyleRun(second, 7, 4));
    LineOptions state;
    l.applyStyle(nullptr, 0);
    LabelInfo firstInfo;
    l.getRunFontInfo(nullptr, 0, 4, state, &firstInfo);
    QVERIFY(state.isSuperscript());
    // The style of a run has to be applied before that run is measured, hence one applyStyle()
    // ahead of each getRunFontInfo().
    l.applyStyle(nullptr, 1);
    LabelInfo secondInfo;
    const double width = l.getRunFontInfo(nullptr, 4, 1, state, &secondInfo);
    QCOMPARE(width, metrics(l.getSubSupFont(second, 1.0)).horizontalAdvance("b"));
    const QFontMetricsF m = metrics(second);
    const double spacing = m.ascent() + m.descent() + m.leading();
    const QFontMetricsF s = metrics(l.getSubSupFont(second, 1.0));
    QCOMPARE(secondInfo.ascent, m.ascent() + std::max(0.0, spacing * 0.44 + s.ascent() - m.ascent()));
}

void TestLabelLayout::emptyLineAtRunStartTakesLineBefore()
{
    MPLabel l = label("ab\n\ncd");
    const QFont second = LabelTestFonts::font(sans, 24);
    // Character 3 is the second break, so the empty line between the two breaks is where the 24
    // point run starts.
    l.addRun(MPStyleRun(second, 7, 3));
    LabelInfo info;
    l.getLabelFontInfo(&info);
    const LabelInfo m0(metrics(LabelTestFonts::font(sans, 12)));
    const LabelInfo m1(metrics(second));
    QCOMPARE(info.ascent, m0.ascent);
    // The empty line counts with the spacing of the 12 point line before it, not with that of its
    // own run. Only the "cd" line adds the 24 point spacing.
    QCOMPARE(info.descent, m0.descent + m0.lineSpacing() + m1.lineSpacing());

    // On the first line there is nothing before it: the line adds nothing.
    MPLabel first = label("\nab");
    first.addRun(MPStyleRun(second, 7, 0));
    // Taking out the 12 point run that label() made leaves the 24 point run at 0, so the empty
    // first line starts at a run with no line before it.
    first.styleRuns.removeFirst();
    LabelInfo empty;
    QCOMPARE(first.getLineFontInfo(nullptr, 0, 0, &empty), 0.0);
    QCOMPARE(empty.lineSpacing(), 0.0);
}

void TestLabelLayout::ownerScalingWins()
{
    MPLabel l = label("a\\ub");
    // Set before the run is replaced below, so the test also sees that setStyleRun() keeps the
    // scaling. 0.7 of 20 points is 14, which is built by hand here rather than asked of
    // getSubSupFont().
    l.setSubSuperScaling(0.7);
    const QFont font = LabelTestFonts::font(sans, 20);
    l.setStyleRun(0, MPStyleRun(font, 7, 0));
    QFont shifted(font);
    shifted.setPointSizeF(14.0);
    QCOMPARE(l.measureLabel(nullptr, nullptr), metrics(font).horizontalAdvance("a") + metrics(shifted).horizontalAdvance("b"));
}

void TestLabelLayout::labelWithoutRunsMeasuresInDefaultRun()
{
    MPLabel bare;
    // The text is set directly, which leaves the label without any run. Measuring and drawing then
    // both have to fall back to the default font.
    bare.text = "no runs";
    LabelInfo info;
    const QFontMetricsF m = metrics(GetDefaultLabelFont());
    QCOMPARE(bare.measureLabel(nullptr, &info), m.horizontalAdvance("no runs"));
    QCOMPARE(info.ascent, m.ascent());
    QImage image = LabelTestFonts::page(200, 60, 72);
    QPainter painter(&image);
    // The colour table is empty as well, and the text must still leave ink on the page.
    bare.drawLabel(&painter, QVector<QColor>(), QPointF(5, 40), 0, 0, 1.0);
    painter.end();
    QVERIFY(!LabelTestFonts::inkBox(image).isNull());
}

void TestLabelLayout::fontHelpers()
{
    MPLabel l = label("x");
    QFont tiny(sans);
    tiny.setPointSizeF(1.0);
    // A shifted font is not made smaller than 1 point, while getSubSupSize() gives the plain
    // product, 1.0 * 0.77.
    QCOMPARE(l.getSubSupFont(tiny, 1.0).pointSizeF(), 1.0);
    QCOMPARE(l.getSubSupSize(tiny, 1.0), 0.77);
    QFont oblique(sans, 10);
    // The alternate font takes over just part of the style: oblique becomes italic, underline
    // stays and overline is lost. Weights become one of two values, 63 going to 75 and 57 to 50.
    oblique.setStyle(QFont::StyleOblique);
    oblique.setWeight(63);
    oblique.setOverline(true);
    oblique.setUnderline(true);
    const QFont alt = l.getAltFont(oblique);
    QCOMPARE(alt.family(), mono);
    QCOMPARE(alt.style(), QFont::StyleItalic);
    QCOMPARE(alt.weight(), 75);
    QVERIFY(alt.underline());
    QVERIFY(!alt.overline());
    QFont light(sans, 10);
    light.setWeight(57);
    QCOMPARE(l.getAltFont(light).weight(), 50);
    QCOMPARE(l.getAltFont(light).style(), QFont::StyleNormal);
}

void TestLabelLayout::frame_data()
{
    QTest::addColumn<int>("justification");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<double>("descent");
    // For a width of 30 and a margin of 1 the frame starts at -1, is 30 + 1 wide and 10 + 3 + 1
    // high. Right alignment moves it left by 30, to -31, and centring by 15, to -16. The leading
    // of 1 does not enter.
    QTest::newRow("left") << 0 << 1.0 << QPointF() << QRectF(-1, -10, 31, 14) << 4.0;
    QTest::newRow("right") << 1 << 1.0 << QPointF() << QRectF(-31, -10, 31, 14) << 4.0;
    QTest::newRow("centred") << 2 << 1.0 << QPointF() << QRectF(-16, -10, 31, 14) << 4.0;
    QTest::newRow("unknown code as left") << 7 << 1.0 << QPointF() << QRectF(-1, -10, 31, 14) << 4.0;
    // The margin is the text scale but at least 1. At scale 2 it is 2, which gives a start of -2,
    // a width of 32, a height of 15 and a descent of 5.
    QTest::newRow("scale 2 widens the margin") << 0 << 2.0 << QPointF() << QRectF(-2, -10, 32, 15) << 5.0;
    QTest::newRow("scale below 1 keeps 1") << 0 << 0.5 << QPointF() << QRectF(-1, -10, 31, 14) << 4.0;
    QTest::newRow("anchor moves it") << 1 << 1.0 << QPointF(100, 50) << QRectF(69, 40, 31, 14) << 4.0;
}

void TestLabelLayout::frame()
{
    QFETCH(int, justification);
    QFETCH(double, scale);
    QFETCH(QPointF, anchor);
    QFETCH(QRectF, frame);
    QFETCH(double, descent);
    MPLabel l = label("x");
    l.setTextScale(scale);
    // Not const, because getFrame() adds the margin to the descent: 3 becomes 4 at scale 1. Code
    // that measures and then asks for the frame must not count that margin twice.
    LabelInfo info(10, 3, 1);
    QCOMPARE(l.getFrame(anchor, info, 30.0, justification), frame);
    QCOMPARE(info.descent, descent);
}

void TestLabelLayout::size_data()
{
    QTest::addColumn<LabelInfo>("info");
    QTest::addColumn<double>("width");
    QTest::addColumn<QSize>("size");
    // The margins 4 and 2 are added to the width and to the sum of the three metrics: 30 + 4 = 34
    // and 10 + 3 + 1 + 2 = 16. The height rounds to the nearest pixel, while a fractional width
    // always rounds up, so 34.2 becomes 35 and no text is cut off.
    QTest::newRow("margins added") << LabelInfo(10, 3, 1) << 30.0 << QSize(34, 16);
    QTest::newRow("half rounds up") << LabelInfo(10, 3, 0.5) << 30.0 << QSize(34, 16);
    QTest::newRow("below half rounds down") << LabelInfo(10, 3, 0.4) << 30.0 << QSize(34, 15);
    QTest::newRow("fraction of width is a whole pixel") << LabelInfo(10, 3, 1) << 30.2 << QSize(35, 16);
}

void TestLabelLayout::size()
{
    QFETCH(LabelInfo, info);
    QFETCH(double, width);
    QFETCH(QSize, size);
    QCOMPARE(MPLabel::sizeFromMetrics(info, width, 4, 2), size);
}

void TestLabelLayout::measuredFrameAndSize_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("at its size") << 1.0;
    QTest::newRow("scaled by 1.37") << 1.37;
    QTest::newRow("scaled by 4.17") << 4.17;
}

// The frame is as wide as the label's whole size, not its fractional
// measure: a frame drawn around it keeps whole device units.
void TestLabelLayout::measuredFrameAndSize()
{
    QFETCH(double, scale);
    MPLabel l = label("ab\\ucd\nxyz", 14);
    l.setTextScale(scale);
    LabelInfo info;
    // This call returns the width in whole units, unlike measureLabel(), which gives the fraction.
    const int width = l.getLabelFontInfo(nullptr, &info);
    const double margin = std::max(scale, 1.0);
    LabelInfo framed;
    const QRectF frame = l.getFrame(QPointF(5, 7), framed, nullptr, 0);
    QCOMPARE(frame, QRectF(5 - margin, 7 - info.ascent, width + margin, info.ascent + info.descent + margin));
    // Taking off 1e-9 keeps a width that is whole except for rounding error from going up by one
    // more unit.
    QCOMPARE(frame.width() - margin, std::ceil(l.measureLabel(nullptr, nullptr) - 1e-9));
    QCOMPARE(framed.descent, info.descent + margin);
    // Clearing the scale changes the fonts, so the metrics have to be measured again before they
    // can serve as the expected size.
    l.clearTextScale();
    const int plain = l.getLabelFontInfo(nullptr, &info);
    QCOMPARE(l.getSize(nullptr, 3, 1), MPLabel::sizeFromMetrics(info, plain, 3, 1));
}

void TestLabelLayout::textScaleScalesFonts()
{
    MPLabel l = label("scaled text", 10);
    l.setTextScale(2.0);
    const double width = l.measureLabel(nullptr, nullptr);
    // Scaling goes through the font size, so 10 points at scale 2 must measure as a real 20 point
    // font and not as twice the 10 point width.
    QCOMPARE(width, metrics(LabelTestFonts::font(sans, 20)).horizontalAdvance("scaled text"));
    l.clearTextScale();
    QCOMPARE(l.getTextScale(), 1.0);
}

void TestLabelLayout::resolution_data()
{
    QTest::addColumn<double>("dpi");
    QTest::newRow("72 dpi") << 72.0;
    QTest::newRow("96 dpi") << 96.0;
    QTest::newRow("300 dpi printer page") << 300.0;
}

void TestLabelLayout::resolution()
{
    QFETCH(double, dpi);
    // \n ends the superscript, so the expected width is made of three pieces, with just the middle
    // one at the shifted size.
    const QString text("Resolution \\uindependent\\n text");
    const MPLabel l = label(text, 12);
    // A page two inches wide at that resolution.
    QImage page = LabelTestFonts::page(int(2 * dpi), int(dpi), dpi);
    QPainter painter(&page);
    LabelInfo info;
    const double width = l.measureLabel(&painter, &info);
    const QFont font = LabelTestFonts::font(sans, 12);
    const QFontMetricsF m(font, &page);
    const QFontMetricsF s(l.getSubSupFont(font, 1.0), &page);
    QCOMPARE(width, m.horizontalAdvance("Resolution ") + s.horizontalAdvance("independent") + m.horizontalAdvance(" text"));
    const double spacing = m.ascent() + m.descent() + m.leading();
    QCOMPARE(info.ascent, m.ascent() + std::max(0.0, spacing * 0.44 + s.ascent() - m.ascent()));
    QCOMPARE(info.descent, m.descent());
    // The same share of the page at every resolution: 12 points are 1/6 inch.
    const double pointsWide = width * 72.0 / dpi;
    const double atReference = l.measureLabel(nullptr, nullptr);
    QVERIFY2(std::fabs(pointsWide - atReference) < 0.02 * atReference,
             qPrintable(QString("%1 points at %2 dpi, %3 at 72").arg(pointsWide).arg(dpi).arg(atReference)));
    LabelInfo reference;
    l.measureLabel(nullptr, &reference);
    // Vertical metrics are whole device pixels (the font engine rounds them),
    // so heights agree to the rounding of three values at 72 dpi.
    QVERIFY2(std::fabs(info.lineSpacing() * 72.0 / dpi - reference.lineSpacing()) <= 2.0,
             qPrintable(QString("%1 points at %2 dpi, %3 at 72").arg(info.lineSpacing() * 72.0 / dpi).arg(dpi)
                            .arg(reference.lineSpacing())));
}

void TestLabelLayout::labelOffset_data()
{
    QTest::addColumn<int>("justification");
    QTest::addColumn<double>("x");
    QTest::newRow("left") << 0 << 10.0;
    // The point moves left by the whole width of 40 for right (10 - 40) and by half of it for
    // centred (10 - 20). Other codes count as left, and y is not touched.
    QTest::newRow("right") << 1 << -30.0;
    QTest::newRow("centred") << 2 << -10.0;
    QTest::newRow("other") << 9 << 10.0;
}

void TestLabelLayout::labelOffset()
{
    QFETCH(int, justification);
    QFETCH(double, x);
    QPointF point(10, 4);
    MPLabel::adjustLableOffset(point, 40, justification);
    QCOMPARE(point, QPointF(x, 4));
}

void TestLabelLayout::oneCharacterPiecesMeasureAsShaped_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("letterSpacing");
    QTest::addColumn<bool>("hinted");
    const QVector<QPair<const char *, QString>> characters{
        {"letter", "W"},     {"digit", "7"},          {"space", " "},         {"comma", ","},
        {"tab", "\t"},       {"combining mark", QString(QChar(0x0301))}, {"soft hyphen", QString(QChar(0x00ad))},
        {"Greek", QString(QChar(0x03a9))}, {"emoji half", QString(QChar(0xd83d))}};
    for (const auto &c : characters) {
        for (const double dpi : {72.0, 96.0, 300.0})
            QTest::newRow(qPrintable(QString("%1 at %2 dpi").arg(c.first).arg(dpi))) << c.second << dpi << 0 << false;
        // Letter spacing and hinting also affect the advance, so each character gets a row for
        // both, at 96 dpi alone.
        QTest::newRow(qPrintable(QString("%1, letter spacing").arg(c.first))) << c.second << 96.0 << 3 << false;
        QTest::newRow(qPrintable(QString("%1, hinted").arg(c.first))) << c.second << 96.0 << 0 << true;
    }
}

void TestLabelLayout::oneCharacterPiecesMeasureAsShaped()
{
    QFETCH(QString, character);
    QFETCH(double, dpi);
    QFETCH(int, letterSpacing);
    QFETCH(bool, hinted);
    QFont font = LabelTestFonts::font(sans, 11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (hinted)
        font.setHintingPreference(QFont::PreferFullHinting);
    // A plain piece, then a shifted one and an alternate-font one, each a
    // single character as the escapes cut it.
    MPLabel l(character + "\\u" + character + "\\n\\f" + character, MPStyleRun(font, 7, 0));
    l.setAltFont(mono);
    QImage page = LabelTestFonts::page(int(2 * dpi), int(dpi), dpi);
    QPainter painter(&page);
    // The three fonts are measured for the page and not through metrics(), since the label is
    // measured with a painter on that page.
    const double expected = QFontMetricsF(font, &page).horizontalAdvance(character) +
                            QFontMetricsF(l.getSubSupFont(font, 1.0), &page).horizontalAdvance(character) +
                            QFontMetricsF(l.getAltFont(font), &page).horizontalAdvance(character);
    QCOMPARE(l.measureLabel(&painter, nullptr), expected);
}

MP_TEST_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"
