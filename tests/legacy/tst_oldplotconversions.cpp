// Conversions of the old plot records to the current settings and objects,
// their edge cases, and what the converted objects draw.

#include "core/ColorIndexes.h"
#include "core/StreamHelpers.h"
#include "legacy/OldPlotRecordFixtures.h"
#include "legacy/OldTableRecords.h"
#include "legacy/PictWriter.h"
#include "legacy/plot42/Old10Records.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "plot/canvas/AxisFixtures.h"
#include "plot/canvas/PlotFixtures.h"
#include "plot/objects/DrawObjectFixtures.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotSettings.h"
#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QtTest>

using namespace OldPlotFixtures;

namespace
{

// Fills a default-made R through its operator>>. The stream's status is not handed back, so a test
// that looks at the status or at bytes left over builds its own stream.
template <typename R> R readBack(const QByteArray &bytes)
{
    R record;
    QDataStream in(bytes);
    in >> record;
    return record;
}

QByteArray slot(const PlotObject &object)
{
    return written([&](QDataStream &s) { writeOldPlotObject(s, object, OldMPFontList(), TableLabelOptions()); });
}

PlotObject readSlot(const QByteArray &bytes)
{
    QDataStream in(bytes);
    return readOldPlotObject(in, OldMPFontList());
}

// Ink: pixels that are not white.
QRect inkBounds(const QImage &image)
{
    // The null rectangle gives way to the first pixel united with it, so pixels (2, 3) and (5, 4)
    // give QRect(2, 3, 4, 2), and a white image gives an empty result. Setting the alpha bits
    // leaves just red, green and blue to compare.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts exact matches, so blended edge pixels are left out. The region is clipped because
// QImage::pixel() needs valid coordinates, and the loops use <= because QRect's right and bottom
// are the last pixels inside: x 20 with width 161 ends at 180.
int pixelsOf(const QImage &image, const QColor &colour, const QRect &region)
{
    int n = 0;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == (colour.rgb() | 0xFF000000u))
                ++n;
    return n;
}

// Draws the object alone on white. draw() is not const, hence the cast. The side should match the
// plot's square, 200 or 400 in the tests here, and the painter is ended before the image leaves
// the function.
QImage drawn(const AbstractPObject &object, Plot &plot, int side = 200)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const_cast<AbstractPObject &>(object).draw(&p, &plot, 72, 1, QRectF(0, 0, side, side), 0, false, 0, false);
    p.end();
    return image;
}

MPTable smallTable()
{
    MPTable table;
    table.setTableSize(3, 2, true);
    table.setFrameStyle(MPTableFrameStyle(2, 7));
    MPTableCellStyle style;
    style.textFont = QStringLiteral("Courier");
    style.textSize = 10;
    style.textColor = 7;
    style.hLineStyle = 1;
    style.vLineStyle = 1;
    style.hLineColor = 7;
    style.vLineColor = 7;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table.setCell(r, c, style, QStringLiteral("r%1c%2").arg(r).arg(c));
    return table;
}

} // namespace

// A common pattern here is to turn current data into an old record, write it, read the bytes back
// and compare with what the old form can hold. Where the writer does not produce a case, such as
// an unknown code or a missing closing zero, the bytes are patched or built by hand. Extra words
// such as ABCD behind a record show that reading stopped at its end.
class tst_OldPlotConversions : public QObject
{
    Q_OBJECT
private slots:
    void patterns_data();
    void patterns();
    void pictureExport();
    void pieVariants();
    void fixedTextFields();
    void histogramFlags();
    void axisScaleBlock();
    void tickCounts_data();
    void tickCounts();
    void axisBlock();
    void scaleCodes_data();
    void scaleCodes();
    void variableBlock();
    void fillPatterns_data();
    void fillPatterns();
    void errorBars();
    void oldErrorBars_data();
    void oldErrorBars();
    void labelAttributes_data();
    void labelAttributes();
    void objectSlots();
    void arcQuadrants_data();
    void arcQuadrants();
    void pointTails();
    void layoutFrames_data();
    void layoutFrames();
    void functionFormula();
    void bubbleRounding_data();
    void bubbleRounding();
    void selectionForms();
    void fitRecords();
    void dropLines();
    void oldPlotOptions_data();
    void oldPlotOptions();
    void oldItems_data();
    void oldItems();
    void oldArrowHeads();
    void oldAxis();
    void plotDefaults();
    void layoutNames();
    void colour200Draws();
    void lookAtIt();
};

// ---- plot-wide blocks ----

void tst_OldPlotConversions::patterns_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("back");
    // These rows ask mapToOldPattern() itself for the old code, so they prove that patterns
    // survive the way out and back, not which code is used. 21 is left out because it does not
    // come back: it is stored as 21 and read as 17, like the patterns outside the table below.
    for (int p = 0; p <= 22; ++p)
        if (p != 21)
            QTest::addRow("pattern %d", p) << p << int(Carbon_MPAttributes().mapToOldPattern(short(p))) << p;
    QTest::newRow("21 has no code of its own") << 21 << 21 << 17;
    QTest::newRow("6 is old 20") << 6 << 20 << 6;
    QTest::newRow("outside the table") << 40 << 21 << 17;
    QTest::newRow("negative") << -3 << 21 << 17;
}

void tst_OldPlotConversions::patterns()
{
    QFETCH(int, current);
    QFETCH(int, old);
    QFETCH(int, back);
    const Carbon_MPAttributes r(attributes(short(current), short(current), 7, 0, 0, 0));
    QCOMPARE(int(r.bytes[0]), old);
    QCOMPARE(int(r.bytes[1]), old);
    QCOMPARE(int(r.getAttributes().fillPattern), back);
    QCOMPARE(int(r.getAttributes().penPattern), back);
    // Old bytes outside 0..21, the signed ones among them, are pattern 5.
    Carbon_MPAttributes stored;
    for (const qint8 b : {qint8(-1), qint8(22), qint8(-128)}) {
        stored.bytes[0] = b;
        QCOMPARE(stored.getAttributes().fillPattern, short(5));
    }
    stored.bytes[2] = qint8(-56); // 200 as a signed byte
    QCOMPARE(stored.getAttributes().foreColor, short(200));
}

void tst_OldPlotConversions::pictureExport()
{
    ImageSettings defaults;
    SetDefaultImageExportSettings(defaults, 0);
    Carbon_MPOlePictData r;
    r.firstMode = 2;
    r.secondMode = 1;
    r.thirdFlag = 1;
    r.secondSize = Carbon_Point(500, 400);
    const auto same = [](const ImageSettings &a, const ImageSettings &b) {
        return a.sameAsPlotWindow == b.sameAsPlotWindow && a.useFrameSize == b.useFrameSize &&
               a.axisSize == b.axisSize && a.frameSize == b.frameSize && a.minimizeWhiteSpace == b.minimizeWhiteSpace;
    };
    // firstSize is still unset here. One missing size is enough to give the default settings,
    // whatever the modes and the flag say; the end of the test shows the same for secondSize.
    QVERIFY(same(r.getImageSettings(), defaults));
    r.firstSize = Carbon_Point(300, 200);
    const ImageSettings s = r.getImageSettings();
    QVERIFY(s.sameAsPlotWindow);
    QVERIFY(s.useFrameSize);
    QVERIFY(s.minimizeWhiteSpace);
    QCOMPARE(s.axisSize, QSizeF(300, 200));
    QCOMPARE(s.frameSize, QSizeF(500, 400));
    // In firstMode, 2 stands for the plot window and 1 does not; in secondMode it is 1 that turns
    // the frame size on.
    r.firstMode = 1;
    r.secondMode = 0;
    r.thirdFlag = 0;
    QVERIFY(!r.getImageSettings().sameAsPlotWindow);
    QVERIFY(!r.getImageSettings().useFrameSize);
    r.secondSize = Carbon_Point();
    QVERIFY(same(r.getImageSettings(), defaults));
}

void tst_OldPlotConversions::pieVariants()
{
    PieInfo source;
    for (int i = 0; i < 99; ++i) {
        source.segmentRects[i] = QRectF(1, 2, 3 + i, 4);
        source.startAngles[i] = 10.9 + i;
        source.sweepAngles[i] = -20.9;
        source.segmentVariables[i] = short(i);
        source.handles1[i] = QPointF(i, 1);
        source.handles2[i] = QPointF(2, i);
        source.handles3[i] = QPointF(i, i);
        source.values[i] = 5;
    }
    // The count 30 lies above the 20 segments that form 1 carries. It comes back as 30 all the
    // same, so the segments from index 20 up to the count are default entries.
    source.segmentCount = 30;
    const QByteArray bytes = written([&](QDataStream &s) { Carbon_MPv42PieInfo(source).writeToStream(s, 1); });
    Carbon_MPv42PieInfo r;
    QDataStream in(bytes);
    r.readFromStream(in, 1);
    const PieInfo back = r.getCurrentPieInfo();
    QCOMPARE(back.segmentCount, short(30));
    // 10.9 + 19 = 29.9 becomes 29, and below -20.9 becomes -20; rounding would give 30 and -21.
    QCOMPARE(back.startAngles[19], 29.0); // truncated towards zero
    QCOMPARE(back.sweepAngles[0], -20.0);
    QCOMPARE(back.segmentRects[19], QRectF(1, 2, 22, 4));
    QCOMPARE(back.handles3[19], QPointF(19, 19));
    for (int i = 20; i < 99; ++i) {
        QCOMPARE(back.segmentRects[i], QRectF());
        QCOMPARE(back.startAngles[i], 0.0);
        QCOMPARE(back.segmentVariables[i], short(0));
        QCOMPARE(back.handles2[i], QPointF());
    }
    // The values have no old counterpart.
    QCOMPARE(back.values, PieInfo().values);

    // A short variant-0 block fails before anything is taken from it.
    const QByteArray block = written([&](QDataStream &s) { Carbon_MPv42PieInfo(source).writeToStream(s, 0); });
    Carbon_MPv42PieInfo cut;
    // 2583 bytes are too few for this form. The record must then equal a fresh one, so the whole
    // block has to be there before a field is filled.
    QDataStream short0(block.left(2583));
    cut.readFromStream(short0, 0);
    QVERIFY(short0.status() != QDataStream::Ok);
    QCOMPARE(cut.getCurrentPieInfo(), Carbon_MPv42PieInfo().getCurrentPieInfo());
}

void tst_OldPlotConversions::fixedTextFields()
{
    LabelFormat format = labelFormat();
    // The field has 20 bytes, the last of them for a closing zero, so 25 letters are cut to 19.
    // The short suffix with its accented letters has to survive unchanged.
    format.prefix = QString(25, QLatin1Char('p'));
    format.suffix = QStringLiteral("\u00e9t\u00e9");
    const Carbon_MPv42PRECinfo r(format);
    QCOMPARE(r.getLabelFormat().prefix, QString(19, QLatin1Char('p')));
    QCOMPARE(r.getLabelFormat().suffix, format.suffix);
    // A stored field without a zero reads as its first 19 bytes.
    QByteArray bytes = written([&](QDataStream &s) { s << r; });
    // The prefix field starts at byte 12. Replacing 20 bytes by 20 keeps the later fields in
    // place.
    bytes.replace(12, 20, QByteArray(20, 'q'));
    QCOMPARE(readBack<Carbon_MPv42PRECinfo>(bytes).getLabelFormat().prefix, QString(19, QLatin1Char('q')));
    // The axis block keeps the same 19 bytes.
    Axis axis;
    axis.labelFormat = format;
    QCOMPARE(readBack<Carbon_MPv42Axis>(written([&](QDataStream &s) { s << Carbon_MPv42Axis(axis); })).getLabelFormat().prefix,
             QString(19, QLatin1Char('p')));
}

void tst_OldPlotConversions::histogramFlags()
{
    GeneralPlotOptions options;
    options.binSize = 2.5;
    options.binReference = 1;
    options.binsAddedToMax = 3;
    Carbon_MPV42HistInfo r(options);
    // The first word is widened with its sign: 0x8010 is -32752, or 0xFFFF8010 in 32 bits. The
    // next two words are the fixed bin count and the bin count.
    QDataStream in(hex("8010 0001 0009"));
    in >> r;
    GeneralPlotOptions back;
    r.getHistogramOptions(back);
    QCOMPARE(back.histogramOptions.bits, qint32(0xFFFF8010u));
    QVERIFY(back.histogramOptions.bits < 0);
    QCOMPARE(back.fixedBinCount, short(1));
    QCOMPARE(back.binCount, short(9));
    // What is not streamed comes from the options the record was made from.
    QCOMPARE(back.binSize, 2.5);
    QCOMPARE(back.binReference, 1.0);
    QCOMPARE(back.binsAddedToMax, short(3));
}

void tst_OldPlotConversions::axisScaleBlock()
{
    for (int variant : {0, 1}) {
        // Form 0 holds eight doubles in 64 bytes. Form 1 holds six in 48 and has no place for d[1]
        // and d[5], which must then be 1.0.
        QByteArray bytes(variant == 0 ? 64 : 48, '\x40');
        bytes += hex("ABCD");
        QDataStream in(bytes);
        Carbon_MPv42AxisScale r;
        r.readFromStream(in, variant);
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(readInt16(in), short(0xABCD));
        if (variant == 1) {
            QCOMPARE(r.d[1], 1.0);
            QCOMPARE(r.d[5], 1.0);
        }
    }
    QCOMPARE(written([](QDataStream &s) { s << Carbon_MPv42AxisScale(); }),
             written([](QDataStream &s) { for (int i = 0; i < 8; ++i) writeDouble(s, 1.0); }));
}

// ---- axes ----

void tst_OldPlotConversions::tickCounts_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("intervals");
    // One stored double is read in two ways. Tick counts are rounded with halves going up, so -2.5
    // gives floor(-2.5 + 0.5) = -2 and -2.6 gives -3. The interval count of the limits is cut
    // towards zero, so 6.7 gives 6 and -2.6 gives -2.
    QTest::newRow("6") << 6.0 << 6 << 6;
    QTest::newRow("6.5") << 6.5 << 7 << 6;
    QTest::newRow("-2.5") << -2.5 << -2 << -2;
    QTest::newRow("-2.6") << -2.6 << -3 << -2;
    QTest::newRow("6.7") << 6.7 << 7 << 6;
    QTest::newRow("0.49") << 0.49 << 0 << 0;
}

void tst_OldPlotConversions::tickCounts()
{
    QFETCH(double, stored);
    QFETCH(int, count);
    QFETCH(int, intervals);
    Carbon_MPv42Axis r;
    r.major.intervalCount = stored;
    r.minor.intervalCount = stored;
    QCOMPARE(r.getMajorATics().intervalCount, count);
    QCOMPARE(r.getMinorATics().intervalCount, count);
    QCOMPARE(int(r.getALimits().majorIntervals), intervals);
    QCOMPARE(Carbon_MPv42Tics(tics(6, 1)).intervalCount, 6.0);
}

void tst_OldPlotConversions::axisBlock()
{
    Axis axis = axisOptions().x;
    // The stored axis gives one step, limits.majorStep, to major and minor ticks and to a tick
    // record passed in, so 7 and 0.1 come back as 4. The adjusted limits are not kept either and
    // read as the plain minimum and maximum.
    axis.majorTics.step = 7;
    axis.minorTics.step = 0.1;
    axis.limits.adjustedMin = -100;
    axis.limits.adjustedMax = 100;
    axis.limits.majorStep = 4;
    const Carbon_MPv42Axis r = readBack<Carbon_MPv42Axis>(written([&](QDataStream &s) { s << Carbon_MPv42Axis(axis); }));
    QCOMPARE(r.getMajorATics().step, 4.0);
    QCOMPARE(r.getMinorATics().step, 4.0);
    QCOMPARE(r.getATics(Carbon_MPv42Tics(tics(2, 9))).step, 4.0);
    const ALimits limits = r.getALimits();
    QCOMPARE(limits.adjustedMin, limits.min);
    QCOMPARE(limits.adjustedMax, limits.max);
    QCOMPARE(limits.min, axis.limits.min);
    // A colour flag stored as 2 is set; colour values are taken over whatever they are.
    Carbon_MPv42AxisColor colours;
    // The two words holding 2 are the link flags. 0190 is the axis colour 400, and FFFF is read
    // with its sign as -1.
    QDataStream in(hex("0190 FFFF 0003 0002 7FFF 0000 0002"));
    in >> colours;
    Axis back;
    colours.getAxisColorInfo(back);
    QVERIFY(back.linkTickColors);
    QVERIFY(back.linkGridColors);
    QCOMPARE(back.axisColor, short(400));
    QCOMPARE(back.majorTickColor, short(-1));
    QCOMPARE(back.majorGridColor, short(0x7FFF));
}

void tst_OldPlotConversions::scaleCodes_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("stored");
    // Selector 1 folds scales 2 and 3 into 1 and leaves 0, 1 and 5 alone; selector 0 keeps 3. The
    // change is made while writing, since scaleCodes() reads both forms with the same operator.
    QTest::newRow("3 for version 17") << 3 << 1 << 1;
    QTest::newRow("3 for version 19") << 3 << 0 << 3;
    QTest::newRow("2 for version 17") << 2 << 1 << 1;
    QTest::newRow("1 for version 17") << 1 << 1 << 1;
    QTest::newRow("0 for version 17") << 0 << 1 << 0;
    QTest::newRow("5 for version 17") << 5 << 1 << 5;
}

void tst_OldPlotConversions::scaleCodes()
{
    QFETCH(int, scale);
    QFETCH(int, selector);
    QFETCH(int, stored);
    Axis axis;
    axis.scale = short(scale);
    const QByteArray bytes = written([&](QDataStream &s) { Carbon_MPv42Axis(axis).writeToStream(s, selector); });
    QCOMPARE(int(readBack<Carbon_MPv42Axis>(bytes).getAxis(Axis()).scale), stored);
}

// ---- variables, error bars, arrow heads, labels ----

void tst_OldPlotConversions::variableBlock()
{
    QVector<VariableSettings> source = variables();
    // Values that do not pass through the old block unchanged, and one that does: a fill colour
    // has no place of its own and comes back as the line colour; marker 40 reads as 4 from form 1
    // but stays 40 in the full form; marker -1 survives.
    source[5].main.fillColor = 99;
    source[5].main.marker = -1;
    source[6].fit.marker = 40;
    const QByteArray bytes = written([&](QDataStream &s) { Carbon_MPv42VariableSettings(source).writeToStream(s, 1); });
    Carbon_MPv42VariableSettings r;
    QDataStream in(bytes);
    r.readFromStream(in, 1);
    QCOMPARE(r.getVarSettings(5).fillColor, r.getVarSettings(5).lineColor);
    QCOMPARE(r.getVarSettings(5).marker, short(-1));
    QCOMPARE(r.getFitSettings(6).marker, short(4));
    // The full form keeps markers as they are.
    const Carbon_MPv42VariableSettings full =
        readBack<Carbon_MPv42VariableSettings>(written([&](QDataStream &s) { s << Carbon_MPv42VariableSettings(source); }));
    QCOMPARE(full.getFitSettings(6).marker, short(40));
    QCOMPARE(full.getFitSettings(60).fillColor, full.getFitSettings(60).lineColor);
}

void tst_OldPlotConversions::fillPatterns_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("back");
    // Stored codes 20 and 21 stand for current patterns 22 and 23. Current 20 and 21 therefore go
    // to 0 and 1 and cannot be told apart from those when they are read back.
    QTest::newRow("20") << 20 << 0 << 0;
    QTest::newRow("21") << 21 << 1 << 1;
    QTest::newRow("22") << 22 << 20 << 22;
    QTest::newRow("23") << 23 << 21 << 23;
    QTest::newRow("5") << 5 << 5 << 5;
}

void tst_OldPlotConversions::fillPatterns()
{
    QFETCH(int, current);
    QFETCH(int, stored);
    QFETCH(int, back);
    QVector<VariableSettings> source(99);
    // Index 2 fixes the place of the stored word: 6 * 198 + 2 * 2 = byte 1192, as an array of 99
    // shorts takes 198 bytes.
    source[2].main.fillPattern = short(current);
    const QByteArray bytes = written([&](QDataStream &s) { s << Carbon_MPv42VariableSettings(source); });
    // Array 7 (variable fill patterns) starts after six arrays of 99.
    QDataStream at(bytes.mid(6 * 198 + 2 * 2, 2));
    QCOMPARE(int(readInt16(at)), stored);
    QCOMPARE(int(readBack<Carbon_MPv42VariableSettings>(bytes).getVarSettings(2).fillPattern), back);
}

void tst_OldPlotConversions::errorBars()
{
    EBar bar = errorBar();
    // The record has one signed byte for the type and 16 bits for the window, so 130 comes back as
    // -126 and 70000 as 70000 - 65536 = 4464.
    bar.x.upperType = 130;
    bar.dataWindowId = 70000;
    const EBar back = readBack<Carbon_MPv42ErrInfo>(written([&](QDataStream &s) { s << Carbon_MPv42ErrInfo(bar); })).getEBar();
    QCOMPARE(back.x.upperType, short(130 - 256));
    QCOMPARE(back.dataWindowId, 4464);
    QCOMPARE(back.y, bar.y);
    // The short form: colour and width from the variable's defaults.
    Carbon_MPv42ErrInfo shortForm;
    QDataStream in(written([&](QDataStream &s) { Carbon_MPv42ErrInfo(errorBar()).writeToStream(s, 1); }));
    shortForm.readFromStream(in, 1);
    QVERIFY(in.atEnd());
    // The short form has no colour or width of its own. This call fills in the default colour of
    // variable 4 and the width 0, while the flags come from the bytes.
    shortForm.setShortFormDefaults(4);
    QCOMPARE(shortForm.getEBar().x.color, short(getDefaultColor(4)));
    QCOMPARE(shortForm.getEBar().y.lineWidth, short(0));
    QCOMPARE(shortForm.getEBar().x.flags, errorBar().x.flags);
}

void tst_OldPlotConversions::oldErrorBars_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("partSwitch");
    QTest::addColumn<bool>("plotSwitch");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("flags");
    // Either switch can take away the lower type, which becomes -1, but kind 1 keeps its lower
    // type of 1 under the part switch, with flags 0. Without a switch, kind 3 is used for both
    // sides and the flags are 2.
    QTest::newRow("kind 3, switch 1") << 3 << 1 << false << -1 << 0;
    QTest::newRow("kind 3, switch 0") << 3 << 0 << false << 3 << 2;
    QTest::newRow("kind 1, switch 1") << 1 << 1 << false << 1 << 0;
    QTest::newRow("plot switch") << 2 << 0 << true << -1 << 0;
}

void tst_OldPlotConversions::oldErrorBars()
{
    QFETCH(int, kind);
    QFETCH(int, partSwitch);
    QFETCH(bool, plotSwitch);
    QFETCH(int, second);
    QFETCH(int, flags);
    // Five words, four floats and four words: 10 + 16 + 8 = 34 bytes. The words 1 and 0 in front
    // turn X on and Y off. 2.5 is the percentage and 0.5 the fixed value. The column word 6 serves
    // both the upper and the lower side.
    QByteArray bytes = written([&](QDataStream &s) {
        s << qint16(1) << qint16(0) << qint16(kind) << qint16(0) << qint16(-5);
        writeFloat(s, 2.5f);
        writeFloat(s, 0.5f);
        writeFloat(s, 1);
        writeFloat(s, 1);
        s << qint16(6) << qint16(7) << qint16(partSwitch) << qint16(0);
    });
    QCOMPARE(bytes.size(), 34);
    const EBar bar = readBack<Carbon_MPv10ErrInfo>(bytes).getEBar(plotSwitch, 2);
    QVERIFY(bar.xOn);
    QVERIFY(!bar.yOn);
    QCOMPARE(bar.dataWindowId, -5);
    QCOMPARE(int(bar.x.upperType), kind);
    QCOMPARE(int(bar.x.lowerType), second);
    QCOMPARE(int(bar.x.flags), flags);
    QCOMPARE(bar.x.percent, 2.5);
    QCOMPARE(bar.x.fixedValue, 0.5);
    QCOMPARE(bar.x.stdDevCount, 1.0);
    QCOMPARE(bar.x.upperColumn, short(6));
    QCOMPARE(bar.x.lowerColumn, short(6));
    QCOMPARE(bar.x.color, short(getDefaultColor(2)));
}

void tst_OldPlotConversions::labelAttributes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("justification");
    QTest::addColumn<bool>("opaque");
    // 0x11 combines bit 0x10, justification 2, with bit 0x01, opaque. Bit 0x100 is justification
    // 1, and 0x10 wins when both are set.
    QTest::newRow("17") << 0x11 << 2 << true;
    QTest::newRow("256") << 0x100 << 1 << false;
    QTest::newRow("both alignments") << 0x110 << 2 << false;
    QTest::newRow("none") << 0 << 0 << false;
}

void tst_OldPlotConversions::labelAttributes()
{
    QFETCH(int, flags);
    QFETCH(int, justification);
    QFETCH(bool, opaque);
    OldMPFontList fonts;
    fonts.addFontListItem(OldMPFontListItem(QStringLiteral("Helvetica"), 21));
    // A stored size of 0 or below is not used; the size then comes from the code 1 in the first
    // word.
    for (const short stored : {short(0), short(-5)}) {
        const QByteArray bytes = written([&](QDataStream &s) {
            s << qint16(1) << qint16(99) << qint16(0x1F) << stored << qint16(3) << qint16(2) << qint16(0) << qint16(flags);
        });
        const Carbon_MPv42LDEF r = readBack<Carbon_MPv42LDEF>(bytes);
        const LAttributes a = r.getLAttributes(fonts);
        QCOMPARE(int(a.justification), justification);
        QCOMPARE(a.opaque, opaque);
        QCOMPARE(a.size, convertFromOldTextSize(1));
        // The style keeps its low three bits: 0x1F & 7 = 7.
        QCOMPARE(a.style, short(7));
        // Font number 99 is not in the list, so the family is whatever the list returns for an
        // unknown number. Number 21, in the record further down, is listed as Helvetica.
        QCOMPARE(a.family, fonts.findFontName(99));
        QCOMPARE(a.color, short(3));
        const LAttributes old = r.getLAttributesLTV12(QStringLiteral("Courier"));
        QCOMPARE(old.family, QStringLiteral("Courier"));
        QCOMPARE(old.color, Carbon_ConvertIndexColor(3));
    }
    const LAttributes known =
        readBack<Carbon_MPv42LDEF>(written([&](QDataStream &s) { s << qint16(0) << qint16(21) << qint16(0) << qint16(12) << qint16(0) << qint16(0) << qint16(0) << qint16(0); }))
            .getLAttributes(fonts);
    QCOMPARE(known.family, QStringLiteral("Helvetica"));
    // Stored dimensions, not the presets of the style.
    const ArrowHead head = readBack<Carbon_MPv42ArrowHead>(hex("000A 0004 0008 03 00")).getArrowHead();
    QCOMPARE(head.type, short(3));
    QCOMPARE(head.length, short(10));
    QCOMPARE(head.height, short(4));
    QCOMPARE(head.inset, short(8));
    QVERIFY(head != ArrowHead(3));
}

// ---- drawing objects ----

void tst_OldPlotConversions::objectSlots()
{
    // Empty slots, images and pictures hold their place in the list.
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    // Image and picture objects are written as empty slots and not left out, so the oval is still
    // the fifth entry when the list is read.
    const QVector<PlotObject> objects{PlotObject(new BoxObject(QRectF(1, 2, 3, 4), Attributes())), PlotObject(),
                                      PlotObject(new ImageObject(QRectF(0, 0, 10, 10), pixels, Attributes())),
                                      PlotObject(new PictureObject(QRectF(0, 0, 10, 10), QPicture(), QRectF(0, 0, 10, 10), Attributes())),
                                      PlotObject(new OvalObject(QRectF(5, 6, 7, 8), Attributes()))};
    QByteArray bytes;
    for (const PlotObject &o : objects)
        bytes += slot(o);
    // A slot has 4 header bytes and 22 body bytes. A first byte of 1 marks it as empty, and the
    // reader still has to take the full 26.
    const QByteArray empty = hex("01FF0000") + QByteArray(22, '\0');
    QCOMPARE(bytes.size(), 5 * 26);
    QCOMPARE(bytes.mid(26, 26), empty);
    QCOMPARE(bytes.mid(52, 26), empty);
    QCOMPARE(bytes.mid(78, 26), empty);
    QDataStream in(bytes);
    const QVector<short> types{BoxObjectType, NoObjectType, NoObjectType, NoObjectType, OvalObjectType};
    for (const short type : types) {
        const PlotObject back = readOldPlotObject(in, OldMPFontList());
        QCOMPARE(back.getType(), type);
        QCOMPARE(back.isEmpty(), type == NoObjectType);
    }
    QVERIFY(in.atEnd());

    // The stored frame (10, 20, 50, 80) is x 20, y 10, 60 wide, 40 high.
    const QByteArray legend = hex("000C0000 000A 0014 0032 0050 00 01 07 00 00 00 00000000 00000000");
    const PlotObject shown = readSlot(legend);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.getType(), short(LegendBoxObjectType));
    QCOMPARE(static_cast<const LegendBoxObject *>(shown.getObject())->getFrame(), QRectF(20, 10, 60, 40));
    QByteArray hidden = legend;
    // The first byte 1 makes the same legend read as empty. The word ABCD must come next, which
    // shows that the body was passed over whole.
    hidden[0] = 1;
    hidden += hex("ABCD");
    QDataStream hin(hidden);
    QVERIFY(readOldPlotObject(hin, OldMPFontList()).isEmpty());
    QCOMPARE(readInt16(hin), short(0xABCD));
    // Unknown codes skip the 22 body bytes.
    QByteArray unknown = legend;
    unknown[1] = char(200);
    unknown += hex("1234");
    QDataStream uin(unknown);
    QVERIFY(readOldPlotObject(uin, OldMPFontList()).isEmpty());
    QCOMPARE(readInt16(uin), short(0x1234));
}

void tst_OldPlotConversions::arcQuadrants_data()
{
    QTest::addColumn<int>("quadrant");
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 3;
}

void tst_OldPlotConversions::arcQuadrants()
{
    QFETCH(int, quadrant);
    QFETCH(int, code);
    const QByteArray bytes = slot(PlotObject(new ArcObject(QRectF(0, 0, 20, 10), quadrant, Attributes())));
    // The quadrant word follows 4 header bytes, the 8-byte frame and 6 attribute bytes, so it is
    // at byte 18. Its low byte is byte 19, which is set to 9 further down.
    QDataStream at(bytes.mid(4 + 14, 2));
    QCOMPARE(int(readInt16(at)), code);
    QCOMPARE(static_cast<const ArcObject *>(readSlot(bytes).getObject())->getArcQuad(), quadrant);
    // An unknown code leaves the new arc's default quadrant.
    QByteArray odd = bytes;
    odd[4 + 15] = 9;
    QCOMPARE(static_cast<const ArcObject *>(readSlot(odd).getObject())->getArcQuad(), ArcObject(Attributes()).getArcQuad());
}

void tst_OldPlotConversions::pointTails()
{
    auto *polygon = new PolygonObject(Attributes());
    QVector<QPointF> points;
    // 150 points exceed the 100 that a record holds. Y is twice X, so swapped coordinates would
    // show.
    for (int i = 0; i < 150; ++i)
        points.append(QPointF(i, 2 * i));
    polygon->setPolyPoints(points);
    const QByteArray bytes = slot(PlotObject(polygon));
    // 26 bytes of slot, 4 bytes of length and 100 points of 4 bytes each.
    QCOMPARE(bytes.size(), 26 + 4 + 400);
    QDataStream at(bytes.mid(4 + 18));
    QCOMPARE(readInt16(at), short(100));
    readInt16(at);
    qint32 length = 0;
    at >> length;
    QCOMPARE(length, 400);
    QCOMPARE(static_cast<const PolygonObject *>(readSlot(bytes).getObject())->getPolyPoints(), points.mid(0, 100));

    auto *bezier = new BezierObject(Attributes());
    QVector<QPointF> list;
    // Bézier points go in threes, an anchor with its two controls, so the cut has to fall on a
    // multiple of three: 99 of the 102 points, not 100. The setter returns false for this list,
    // but the object still has points to write.
    for (int i = 0; i < 102; ++i)
        list.append(QPointF(i, -i));
    QVERIFY(!bezier->setBezierPoints(list));
    const QByteArray curve = slot(PlotObject(bezier));
    QDataStream cat(curve.mid(4 + 18, 2));
    QCOMPARE(readInt16(cat), short(99));
    QCOMPARE(static_cast<const BezierObject *>(readSlot(curve).getObject())->getBezierPts(), list.mid(0, 99));

    // A count of 10 with a length of 24 gives the 6 points there are.
    QByteArray six = hex("00050000 0000 0000 0064 0064 000000000000 00000000 000A 00 00 00000018");
    // The length decides: 24 bytes divided by 4 are 6 points, although the count says 10. Reading
    // ten would run into the word 7777, which has to be left for the next read.
    for (int i = 0; i < 6; ++i)
        six += written([&](QDataStream &s) { s << Carbon_Point(i, 10 + i); });
    six += hex("7777");
    QDataStream sin(six);
    const PlotObject back = readOldPlotObject(sin, OldMPFontList());
    QCOMPARE(sin.status(), QDataStream::Ok);
    QCOMPARE(static_cast<const PolygonObject *>(back.getObject())->getPolyPoints().size(), 6);
    QCOMPARE(readInt16(sin), short(0x7777));
}

void tst_OldPlotConversions::layoutFrames_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondFlag");
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    // The flags depend on exact values: the first is set for code 2 and the second for 1. Codes 0,
    // 3 and 5 and the flag value 2 give false, although they are not all zero.
    QTest::newRow("2, 1") << 2 << 1 << true << true;
    QTest::newRow("3, 0") << 3 << 0 << false << false;
    QTest::newRow("0, 2") << 0 << 2 << false << false;
    QTest::newRow("5, 1") << 5 << 1 << false << true;
}

void tst_OldPlotConversions::layoutFrames()
{
    QFETCH(int, firstCode);
    QFETCH(int, secondFlag);
    QFETCH(bool, first);
    QFETCH(bool, second);
    LayoutObjSizeRecord size;
    size.sameAsPlotWindow = true;
    size.useFrameSize = true;
    size.origin = QPointF(1, 2);
    size.axisSize = QSizeF(300.4, 200.6);
    size.frameSize = QSizeF(400, 250);
    OldLayoutSettings settings;
    settings.metricUnits = true;
    settings.pageSize = QSize(595, 842);
    QByteArray bytes = written([&](QDataStream &s) {
        s << Carbon_LayoutObject(PlotObject(new LayoutObject(QRectF(10, 20, 50, 80), 2, size, Attributes())), settings);
    });
    QCOMPARE(bytes.size(), 4 + 54);
    // 001C is 28, the number of bytes behind the length field: the record has 58 bytes, and the
    // length ends before byte 30. The 2 behind it is the first code, here for a size that follows
    // the plot window.
    QCOMPARE(bytes.mid(4 + 18, 10), hex("0000 0000 0000001C 0002"));
    QCOMPARE(bytes.mid(4 + 28, 4), hex("0001 0001"));
    QCOMPARE(bytes.mid(4 + 38, 4), hex("00C9 012C")); // second size rounded: v 201, h 300
    QCOMPARE(bytes.mid(4 + 46, 4), hex("034A 0253")); // the page
    // Overwrites the low bytes of the two words at 30 and 34, because the object written above
    // yields just the codes 2 and 1.
    bytes[4 + 27] = char(firstCode);
    bytes[4 + 31] = char(secondFlag);
    const PlotObject back = readSlot(bytes);
    const LayoutObject *layout = static_cast<const LayoutObject *>(back.getObject());
    QCOMPARE(layout->getSizeRecord().sameAsPlotWindow, first);
    QCOMPARE(layout->getSizeRecord().useFrameSize, second);
    QCOMPARE(layout->getSizeRecord().axisSize, QSizeF(300, 201));
    QCOMPARE(layout->getPlotIndex(), 2);
    QCOMPARE(layout->getBox(), QRectF(10, 20, 50, 80));
}

// ---- plot types, selection and fits ----

void tst_OldPlotConversions::functionFormula()
{
    Carbon_FunctionPlotOptions r;
    // 300 bytes fill the field and leave no closing zero, which counts as no function; a zero in
    // the first byte does so too.
    r.formula = QByteArray(300, 'x');
    QVERIFY(!r.hasFunction());
    r.formula = QByteArray(1, '\0') + QByteArray(299, 'x');
    QVERIFY(!r.hasFunction());
    FunctionPlotOptions function;
    // 24 bytes stand before a formula field of 300, which makes 324. The text is cut to 299
    // characters to leave room for the zero at byte 323.
    function.function = QString(400, QLatin1Char('y'));
    const QByteArray bytes = written([&](QDataStream &s) { s << Carbon_FunctionPlotOptions(function); });
    QCOMPARE(bytes.size(), 324);
    QCOMPARE(bytes.mid(24, 299), QByteArray(299, 'y'));
    QCOMPARE(bytes.at(323), '\0');
    const Carbon_FunctionPlotOptions back = readBack<Carbon_FunctionPlotOptions>(bytes);
    QVERIFY(back.hasFunction());
    QCOMPARE(back.getFunctionPlotOptions().function, QString(299, QLatin1Char('y')));
    const FunctionPlotOptions defaults = Carbon_FunctionPlotOptions().getFunctionPlotOptions();
    QCOMPARE(defaults.xMin, 1.0);
    QCOMPARE(defaults.xMax, 10.0);
    QCOMPARE(defaults.points, 200);
    QCOMPARE(defaults.degrees, short(1));
}

void tst_OldPlotConversions::bubbleRounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("-2.6") << -2.6 << -3;
    QTest::newRow("0.4") << 0.4 << 0;
}

void tst_OldPlotConversions::bubbleRounding()
{
    QFETCH(double, value);
    QFETCH(int, stored);
    BubblePts pts;
    BubblePt b;
    b.pt = QPointF(value, -value);
    b.size = value;
    b.varIndex = 3;
    pts.bubbles = {b};
    pts.scaleValues = {7};
    const Carbon_BubblePlotData r(pts, GeneralPlotOptions());
    QCOMPARE(int(r.x[0]), stored);
    QCOMPARE(int(r.size[0]), stored);
    const BubblePts back = readBack<Carbon_BubblePlotData>(written([&](QDataStream &s) { s << r; })).getBubblePts();
    QCOMPARE(back.bubbles[0].pt.x(), double(stored));
    QCOMPARE(back.scaleValues, pts.scaleValues);
    // No bubbles: no scale values stored either.
    pts.bubbles.clear();
    // pts still holds the scale value 7; with no bubbles it is not written, and the record is 8
    // zero bytes. On reading, a scale value stored behind a bubble count of 0 is dropped as well.
    QCOMPARE(written([&](QDataStream &s) { s << Carbon_BubblePlotData(pts, GeneralPlotOptions()); }), hex("0000 0000 00000000"));
    QVERIFY(readBack<Carbon_BubblePlotData>(hex("0064 003C 00000000 00000001 3FF0000000000000")).scaleValues.isEmpty());
}

void tst_OldPlotConversions::selectionForms()
{
    PlotSelection s;
    s.m_numGroups = 2;
    // Fills the 100 columns of group 1, of which the old forms carry 21. Role 3 keeps its low bit
    // and comes back as 1; role 2 comes back as 0.
    for (int c = 0; c < 100; ++c) {
        s.m_columns[1][c] = short(c + 1);
        s.m_roleFlags[1][c] = short(c % 3 == 0 ? 3 : 2);
    }
    // Of 0x80000005 just the top bit survives. The window number is cut to 16 bits, 70000 to 4464,
    // and is given to m_winRef too.
    s.m_groupFlags[1] = qint32(0x80000005u);
    s.m_dataWindowId[1] = 70000;
    s.m_startRow[1] = 5;
    s.m_endRow[1] = 70000;
    for (int selector : {1, 2}) {
        Carbon_MPv42VSelect r;
        QDataStream in(written([&](QDataStream &out) { Carbon_MPv42VSelect(s).writeToStream(out, selector); }));
        r.readFromStream(in, selector);
        QVERIFY(in.atEnd());
        const PlotSelection back = r.getPlotSelection();
        for (int c = 0; c < 100; ++c) {
            QCOMPARE(back.m_columns[1][c], short(c < 21 ? c + 1 : 0));
            QCOMPARE(back.m_roleFlags[1][c], short(c < 21 && c % 3 == 0 ? 1 : 0));
        }
        QCOMPARE(back.m_groupFlags[1], qint32(0x80000000u));
        QCOMPARE(back.m_dataWindowId[1], 4464);
        QCOMPARE(back.m_winRef[1], 4464);
        // Form 2 stores rows in 16 bits, so 70000 becomes 4464, while form 1 keeps the full row
        // number.
        QCOMPARE(back.m_endRow[1], selector == 2 ? 70000 - 65536 : 70000);
    }
    // A stored group count outside 0..40 is kept within the selection's 40 groups.
    for (const short count : {short(1000), short(41), short(-5)}) {
        // 41 is the lowest count that is too large. matchDataWindowID() is called as well, so that
        // a search over the groups runs with the limited count.
        Carbon_MPv42VSelect r;
        r.groupCount = count;
        const PlotSelection back = r.getPlotSelection();
        QCOMPARE(int(back.m_numGroups), count < 0 ? 0 : 40);
        QVERIFY(!back.matchDataWindowID(12345));
    }
    Carbon_MPv42VSelect none;
    // The reader does not know selector 3 and must leave the stream where it was.
    QDataStream nothing(hex("0001"));
    none.readFromStream(nothing, 3);
    QCOMPARE(nothing.device()->pos(), qint64(0));
}

void tst_OldPlotConversions::fitRecords()
{
    QByteArray bytes = written([](QDataStream &s) {
        // The second word packs two values: the high byte 1 is the weight column and the low byte
        // 2 the order. Type 7 is the code of the first general fit.
        s << qint16(7) << qint16(0x0102);
        for (int i = 0; i < 11; ++i)
            writeDouble(s, i);
        // -5 is the number of smoothing iterations and 6 the display number. The 32-bit 0 is the
        // point count, so no points stand before the tail of one word and ten errors.
        s << qint16(1) << qint16(2) << qint16(3) << qint16(4) << qint16(-5) << qint16(6) << qint32(0) << qint16(2);
        for (int i = 0; i < 10; ++i)
            writeDouble(s, -i);
    });
    const RegInfo fit = readBack<Carbon_RegInfo>(bytes).getRegInfo();
    QCOMPARE(fit.type, qint32(RegInfo::FirstGeneralFit));
    QCOMPARE(fit.order, 2);
    QCOMPARE(fit.weightColumn, 1);
    QCOMPARE(fit.displayId, 6);
    QCOMPARE(fit.weightInfo.smoothIterations, -5);
    QCOMPARE(fit.errors[9], -9.0);
    RegInfo general(RegInfo::FirstGeneralFit + 1);
    general.order = 3;
    general.weightColumn = 300;
    // Column 300 does not fit the byte and is held at 255, giving FF03 with the order 3. The
    // linear fit below gives 0 for the same column.
    QCOMPARE(written([&](QDataStream &s) { s << Carbon_RegInfo(general); }).mid(0, 4), hex("000B FF03"));
    RegInfo linear(RegInfo::Linear);
    linear.weightColumn = 300;
    QCOMPARE(Carbon_RegInfo(linear).getRegInfo().weightColumn, 0);
    // The oldest form: 16-bit count, float values, no tail unless asked.
    QByteArray old = bytes.left(2 + 2 + 88 + 10 + 2);
    // The first 104 bytes are shared with the newer form, up to the word 6. Then come the count of
    // 2, the two X values and the two Y values. With false as its last argument the reader expects
    // no tail, so it has to stop at the end.
    old += written([](QDataStream &s) {
        s << qint16(2);
        writeFloat(s, 1.5f);
        writeFloat(s, 2.5f);
        writeFloat(s, -1);
        writeFloat(s, -2);
    });
    Carbon_RegInfo r;
    QDataStream in(old);
    r.readFromStreamLT306(in, false);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(r.getRegInfo().xPoints, QVector<double>({1.5, 2.5}));
    QCOMPARE(r.getRegInfo().yPoints, QVector<double>({-1, -2}));
}

void tst_OldPlotConversions::dropLines()
{
    const QVector<VariableSettings> source = variables();
    Carbon_MPv42VDropSettings r;
    QDataStream in(written([&](QDataStream &s) { Carbon_MPv42VDropSettings(source).writeToStream(s, 1); }));
    r.readFromStream(in, 1);
    QVERIFY(in.atEnd());
    for (int i = 0; i < 99; ++i) {
        QCOMPARE(r.getXDropSettings(i), i < 20 ? source[i].xDrop : DropSettings());
        QCOMPARE(r.getYDropSettings(i), i < 20 ? source[i].yDrop : DropSettings());
    }
}

// ---- version-1.0 records, defaults, layout items ----

void tst_OldPlotConversions::oldPlotOptions_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("limitMode");
    QTest::addColumn<int>("xGrid");
    QTest::addColumn<int>("yGrid");
    QTest::addColumn<int>("xOptions");
    QTest::addColumn<int>("yOptions");
    // Both grids start as 2, both option words as 0x30.
    QTest::newRow("grid 3, mode 2") << 3 << 2 << 0 << 1 << 0x33 << 0;
    // Grid 1 sets both axes, 2 just X, 3 just Y and 0 neither. Limit modes work the same way with
    // 0x33 and 0. The unknown code 5 changes nothing, so the start values 2 and 0x30 remain; they
    // differ from the set values, which makes that visible.
    QTest::newRow("grid 5, mode 5") << 5 << 5 << 2 << 2 << 0x30 << 0x30;
    QTest::newRow("grid 1, mode 1") << 1 << 1 << 1 << 1 << 0x33 << 0x33;
    QTest::newRow("grid 2, mode 3") << 2 << 3 << 1 << 0 << 0 << 0x33;
    QTest::newRow("grid 0, mode 0") << 0 << 0 << 0 << 0 << 0 << 0;
}

void tst_OldPlotConversions::oldPlotOptions()
{
    QFETCH(int, grid);
    QFETCH(int, limitMode);
    QFETCH(int, xGrid);
    QFETCH(int, yGrid);
    QFETCH(int, xOptions);
    QFETCH(int, yOptions);
    const QByteArray bytes = written([&](QDataStream &s) {
        s << qint16(grid);
        // Twelve words are four groups of three. The first, 1, 1, 2, is the X major ticks:
        // outside, spacing method 1 and 2 intervals. The last, 1, 10, 11, is the Y minor ticks
        // with 11 intervals.
        for (int i = 0; i < 12; ++i)
            s << qint16(i % 3 == 0 ? 1 : i);
        s << qint16(1) << qint16(2) << qint16(0) << qint16(limitMode) << qint16(8);
        for (const float f : {-1.0f, 9.5f, 2.0f, 3.0f})
            writeFloat(s, f);
        s << qint16(9);
    });
    QCOMPARE(bytes.size(), 54);
    PlotSettings settings;
    for (Axis *a : {&settings.axisOptions.x, &settings.axisOptions.y}) {
        a->majorTics.gridKind = 2;
        a->limits.options = 0x30;
    }
    readBack<Carbon_MPOldPlotOptions>(bytes).convertOldPlotOptions(settings);
    const Axis &x = settings.axisOptions.x;
    const Axis &y = settings.axisOptions.y;
    QCOMPARE(int(x.majorTics.gridKind), xGrid);
    QCOMPARE(int(y.majorTics.gridKind), yGrid);
    QCOMPARE(int(x.limits.options), xOptions);
    QCOMPARE(int(y.limits.options), yOptions);
    QVERIFY(x.majorTics.outside);
    QCOMPARE(x.majorTics.spacingMethod, short(1));
    QCOMPARE(x.majorTics.intervalCount, 2);
    QCOMPARE(y.minorTics.intervalCount, 11);
    QCOMPARE(x.scale, short(1));
    QCOMPARE(y.scale, short(2));
    QCOMPARE(x.limits.adjustedMax, 9.5);
    QCOMPARE(y.limits.min, 2.0);
    QCOMPARE(settings.generalOptions.polarCircleGrid, short(8));
    QCOMPARE(settings.generalOptions.polarThetaR, short(9));
}

void tst_OldPlotConversions::oldItems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("penKind");
    QTest::addColumn<bool>("thin");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("style");
    // Pen kind 0 gives thickness 0 when thin and 2 when not; pen 1 gives 1 or 4. Pen 4 is told by
    // line style 8 and has thickness 0, and the unknown pen 7 keeps the default thickness.
    QTest::newRow("kind -1") << -1 << 0 << true << int(BoxObjectType) << 0 << 0;
    QTest::newRow("kind 1") << 1 << 0 << false << int(RBoxObjectType) << 2 << 0;
    QTest::newRow("kind 2") << 2 << 2 << true << int(OvalObjectType) << 3 << 0;
    QTest::newRow("kind 12") << 12 << 3 << true << int(MacPictObjectType) << 10 << 0;
    QTest::newRow("pen 1 thin") << 0 << 1 << true << int(BoxObjectType) << 1 << 0;
    QTest::newRow("pen 1 thick") << 0 << 1 << false << int(BoxObjectType) << 4 << 0;
    QTest::newRow("pen 4") << 0 << 4 << false << int(BoxObjectType) << 0 << 8;
    QTest::newRow("pen 7") << 0 << 7 << false << int(BoxObjectType) << int(Attributes().lineThickness) << 0;
}

void tst_OldPlotConversions::oldItems()
{
    QFETCH(int, kind);
    QFETCH(int, penKind);
    QFETCH(bool, thin);
    QFETCH(int, type);
    QFETCH(int, thickness);
    QFETCH(int, style);
    const QByteArray picture = pictwriter::PictWriter(pictwriter::PictWriter::V1, 0, 0, 20, 30).paintRect(2, 2, 10, 10).finish();
    QByteArray bytes = written([&](QDataStream &s) {
        s << qint16(1) << Carbon_Rect(10, 20, 50, 80) << qint16(kind) << qint8(0) << qint8(penKind) << qint16(33)
          << qint16(1) << qint32(0);
        // Picture kinds, from 9 on, have a 4-byte length and the picture bytes behind the fixed
        // part. The other kinds end there, and atEnd() below checks both cases.
        if (kind >= 9)
            s << qint32(picture.size());
    });
    if (kind >= 9)
        bytes += picture;
    QDataStream in(bytes);
    Carbon_OldBoxItem item;
    in >> item;
    QVERIFY(in.atEnd());
    const PlotObject object = item.getPlotObject(thin, -1);
    QCOMPARE(int(object.getType()), type);
    const Attributes a = object.getObject()->getAttributes();
    QCOMPARE(int(a.lineThickness), thickness);
    QCOMPARE(int(a.lineStyle), style);
    QCOMPARE(a.fillPattern, short(8));
    QCOMPARE(a.penPattern, short(1));
    QCOMPARE(a.foreColor, Carbon_ConvertIndexColor(33));
    QCOMPARE(a.backColor, short(0));
    if (type == MacPictObjectType)
        QCOMPARE(static_cast<const MacPictObject *>(object.getObject())->getPictData(), picture);
    else
        QCOMPARE(static_cast<const FramedObject *>(object.getObject())->getBox(), QRectF(20, 10, 60, 40));
    // A negative picture length reads no bytes.
    QByteArray negative = written([](QDataStream &s) {
        s << qint16(1) << Carbon_Rect(0, 0, 5, 5) << qint16(9) << qint8(0) << qint8(0) << qint16(33) << qint16(0) << qint32(0) << qint32(-4);
    }) + hex("2222");
    QDataStream nin(negative);
    Carbon_OldBoxItem none;
    nin >> none;
    QCOMPARE(nin.status(), QDataStream::Ok);
    QCOMPARE(readInt16(nin), short(0x2222));
}

void tst_OldPlotConversions::oldArrowHeads()
{
    QVector<ArrowHead> heads{ArrowHead(0), ArrowHead(1), ArrowHead(2), ArrowHead(6)};
    for (const short index : {short(2), short(-1), short(0), short(3)}) {
        const QByteArray bytes = written([&](QDataStream &s) {
            s << qint16(1) << Carbon_Point(1, 2) << Carbon_Point(30, 40) << index << qint8(0) << qint8(1) << qint16(205);
        });
        const PlotObject line = readBack<Carbon_OldArrowItem>(bytes).getPlotObject(false, heads);
        const LineObject *l = static_cast<const LineObject *>(line.getObject());
        // Stored index 0 is list entry 1, because entry 0 serves lines whose index is outside 0 to
        // 2: index 2 gives entry 3, while -1 and 3 give entry 0.
        const int entry = (index >= 0 && index <= 2) ? index + 1 : 0;
        QCOMPARE(l->getArrowData(), heads[entry]);
        QCOMPARE(l->getLine(), QLineF(1, 2, 30, 40));
        QCOMPARE(l->getAttributes().lineThickness, short(4));
        QCOMPARE(l->getAttributes().fillPattern, short(1));
        QCOMPARE(l->getAttributes().foreColor, Carbon_ConvertIndexColor(205));
    }
}

void tst_OldPlotConversions::oldAxis()
{
    const QByteArray bytes = written([](QDataStream &s) {
        // Fourteen words, three words, two floats, five words and eight bytes: 28 + 6 + 8 + 10 + 8
        // = 60. The 5 is the number of major intervals.
        for (const short t : {1, 0, 1, 2, 5, 0, 0, 0, 1, 0, 1, 3, 0, 0})
            s << t;
        s << qint16(0) << qint16(0) << qint16(1);
        writeFloat(s, -2.5f);
        writeFloat(s, 7.5f);
        s << qint16(0) << qint16(0) << qint16(1) << qint16(3) << qint16(1) << qint64(0);
    });
    QCOMPARE(bytes.size(), 60);
    const Carbon_MPv10Axis axis = readBack<Carbon_MPv10Axis>(bytes);
    const ALimits limits = axis.getALimits();
    QVERIFY(limits.isFixBoth());
    QVERIFY(!limits.autoAnchor);
    QCOMPARE(limits.anchor, limits.min);
    QCOMPARE(limits.min, -2.5);
    QCOMPARE(limits.adjustedMax, 7.5);
    QCOMPARE(limits.majorStep, 1.0);
    QCOMPARE(limits.majorIntervals, short(5));
    QCOMPARE(axis.getMajorATics().gridKind, short(1));
    QCOMPARE(axis.getMajorATics().intervalCount, 5);
    QCOMPARE(axis.getMinorATics().outside, true);
    QCOMPARE(axis.getLabelFormat().notation, short(1));
    QCOMPARE(axis.getLabelFormat().digits, short(3));
    QVERIFY(axis.getLabelFormat().showTrailingZeros());
    QByteArray loose = bytes;
    // Byte 33 is the low byte of the third word before the floats, after 28 + 4 bytes. With 0
    // there the minimum is no longer fixed and the anchor is automatic.
    loose[33] = 0;
    QVERIFY(readBack<Carbon_MPv10Axis>(loose).getALimits().autoAnchor);
    QVERIFY(!readBack<Carbon_MPv10Axis>(loose).getALimits().isFixMin());
}

void tst_OldPlotConversions::plotDefaults()
{
    PlotDefaults base;
    base.refs.topTitlePos = QPointF(-7, -8);
    for (int version : {1, 2}) {
        QByteArray bytes = written([&](QDataStream &s) {
            s << Carbon_Rect(1, 2, 3, 4) << Carbon_Rect(5, 6, 7, 8) << Carbon_Rect(10, 20, 110, 220);
            // Version 1 has one point fewer, the top title position, so the record has 72 bytes
            // instead of 76. That position is taken from base, and the points behind it move up:
            // the second Y legend is point 5 instead of 6.
            for (int i = 0; i < (version == 2 ? 7 : 6); ++i)
                s << Carbon_Point(i, 10 * i);
            s << qint16(40) << qint16(50) << Carbon_MPAttributes(attributes(1, 1, 3, 4, 2, 0)) << qint32(5);
            writeEmptyBytes(s, 10);
        });
        QCOMPARE(bytes.size(), version == 2 ? 76 : 72);
        Carbon_MPPlotDefaults r;
        QDataStream in(bytes);
        r.readFromStream(in, version);
        QVERIFY(in.atEnd());
        const PlotDefaults d = r.getPlotDefaults(base, version);
        // The window comes back 15 larger each way: 220 - 20 + 15 = 215 wide and 110 - 10 + 15 =
        // 115 high. The plot rectangle is taken as it stands.
        QCOMPARE(d.windowFrame, QRectF(20, 10, 215, 115));
        QCOMPARE(d.plotRect, QRectF(2, 1, 2, 2));
        QCOMPARE(d.refs.topTitlePos, version == 2 ? QPointF(2, 20) : QPointF(-7, -8));
        QCOMPARE(d.refs.y2LegendPos, version == 2 ? QPointF(6, 60) : QPointF(5, 50));
        QCOMPARE(d.refs.legendWidth, 40.0);
        QCOMPARE(d.frameAttributes, attributes(1, 1, 3, 4, 2, 0));
        QVERIFY(d.displayLegend);
        QVERIFY(!d.displayTitle);
        QVERIFY(d.addValues);
    }
}

void tst_OldPlotConversions::layoutNames()
{
    Carbon_LayoutPlotListItem item;
    // The record is 2 + 1 + 255 bytes: item number, length byte and a text field that keeps its
    // last byte for a zero, so 300 letters are cut to 254. The length is compared as quint8
    // because 254 is negative where char is signed.
    item.name = QString(300, QLatin1Char('n'));
    const QByteArray bytes = written([&](QDataStream &s) { s << item; });
    QCOMPARE(bytes.size(), 258);
    QCOMPARE(quint8(bytes[2]), quint8(254));
    QCOMPARE(bytes.mid(3, 254), QByteArray(254, 'n'));
    QCOMPARE(bytes.at(257), '\0');
    QCOMPARE(readBack<Carbon_LayoutPlotListItem>(bytes).name, QString(254, QLatin1Char('n')));
    QCOMPARE(readBack<Carbon_LayoutPlotListItem>(bytes).itemNumber, short(-1));
}

// ---- drawing ----

void tst_OldPlotConversions::colour200Draws()
{
    // Colour 200 from an old record reaches drawing through the palette.
    auto plot = DrawObjects::squarePlot(200);
    const QColor expected = getColor(plot->getColorTable(), 200, MP::BlackColor);
    Carbon_MPAttributes stored;
    stored.bytes[0] = 1;
    stored.bytes[1] = 1;
    // 200 does not fit a signed byte and is stored as -56; getAttributes() has to undo this before
    // the palette is asked for the colour.
    stored.bytes[2] = qint8(200);
    stored.bytes[3] = qint8(200);
    stored.bytes[4] = 3;
    const Attributes a = stored.getAttributes();
    QCOMPARE(a.foreColor, short(200));

    ArrowHead head(1);
    // Records hold reference coordinates, so the low-resolution points are mapped before the
    // object is made. The line runs from x 20 to 180, which the counted region covers with 10
    // pixels above and below.
    LineObject arrow(head, QLineF(plot->MapPtLowToRef(QPointF(20, 100)), plot->MapPtLowToRef(QPointF(180, 100))), a);
    const PlotObject arrowBack = readSlot(slot(PlotObject(arrow.clone())));
    const QImage arrowImage = drawn(*arrowBack.getObject(), *plot);
    QVERIFY(pixelsOf(arrowImage, expected, QRect(20, 90, 161, 21)) > 100);

    const PlotObject box = readSlot(slot(PlotObject(new BoxObject(plot->MapRectLowToRef(QRectF(40, 40, 120, 80)), a))));
    const QImage boxImage = drawn(*box.getObject(), *plot);
    QVERIFY(pixelsOf(boxImage, expected, QRect(40, 40, 121, 81)) > 1000);

    auto axisPlot = AxisFixture::axisPlot(int(PlotTypes::Scatter));
    Axis source = axisPlot->getPlotSettings().axisOptions.x;
    source.axisColor = 200;
    const Carbon_MPv42AxisColor colours = readBack<Carbon_MPv42AxisColor>(written([&](QDataStream &s) { s << Carbon_MPv42AxisColor(source); }));
    // The colours must reach the plot's own settings before buildFrame() takes them up.
    colours.getAxisColorInfo(axisPlot->getPlotSettings().axisOptions.x);
    PlotPic pic;
    // 6000 reference units are drawn into 600 pixels, ten to one. The picture is set up, built and
    // closed before it is drawn.
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    axisPlot->buildFrame(pic, axisPlot->getPlotSettings());
    pic.closePlotPic();
    QImage axisImage(600, 600, QImage::Format_ARGB32);
    axisImage.fill(Qt::white);
    QPainter p(&axisImage);
    QVERIFY(!pic.drawPPic(&p, axisPlot->getPlotSettings(), axisPlot->getColorTable(), QRectF(0, 0, 600, 600), 72));
    p.end();
    const QColor axisColour = getColor(axisPlot->getColorTable(), 200, MP::BlackColor);
    // The X axis runs along the bottom of the axis frame (y 520 of 600).
    QVERIFY(pixelsOf(axisImage, axisColour, QRect(100, 500, 420, 40)) > 100);
}

// Builds the records and, next to each, the frame that its ink must keep to; joins them into one
// stream with an empty slot at index 1; reads them back; then draws the objects together and
// alone. list and objects are matched by index, so the order of the blocks matters: arcs are
// entries 3 to 6, the table is second to last and the arrow last.
void tst_OldPlotConversions::lookAtIt()
{
    // A hand-built old object list of every kind, converted and drawn.
    auto plot = DrawObjects::squarePlot(400);
    OldMPFontList fonts;
    fonts.addFontListItem(OldMPFontListItem(QStringLiteral("Courier"), 22));
    auto ref = [&](double x, double y) { return plot->MapPtLowToRef(QPointF(x, y)); };
    auto refRect = [&](double x, double y, double w, double h) { return Carbon_Rect(plot->MapRectLowToRef(QRectF(x, y, w, h))); };
    auto attrs = [](int fill, int colour) {
        Carbon_MPAttributes r(attributes(short(fill), 1, short(colour), short(colour), 2, 0));
        return r;
    };
    struct Placed {
        QByteArray bytes;
        QRectF frame; // low-resolution points, where its ink must stay
    };
    QVector<Placed> list;
    auto framed = [&](int type, double x, double y, double w, double h, int fill, int colour, const QByteArray &tail) {
        const QByteArray bytes = written([&](QDataStream &s) {
            s << qint8(0) << quint8(type) << qint16(0) << refRect(x, y, w, h) << attrs(fill, colour);
            s.writeRawData(tail.constData(), tail.size());
        });
        list.append({bytes, QRectF(x, y, w, h)});
    };
    framed(BoxObjectType, 20, 20, 100, 60, 1, 3, hex("00000000 00000000"));
    framed(RBoxObjectType, 140, 20, 100, 60, 0, 4, hex("00000000 00000000"));
    framed(OvalObjectType, 260, 20, 100, 60, 1, 5, hex("00000000 00000000"));
    for (int code = 0; code < 4; ++code)
        framed(ArcObjectType, 20 + 90 * code, 100, 70, 50, 0, 2, written([&](QDataStream &s) { s << qint16(code) << qint16(0) << qint16(0) << qint16(0); }));
    // Polygon: a triangle, closed.
    {
        // Count 3, the closed flag 01, then the length 0x0C = 12, three points of 4 bytes.
        QByteArray tail = hex("00000000 0003 01 00 0000000C");
        for (const QPointF &p : {QPointF(30, 260), QPointF(110, 180), QPointF(110, 260)})
            tail += written([&](QDataStream &s) { s << Carbon_Point(ref(p.x(), p.y())); });
        framed(PolygonObjectType, 30, 180, 80, 80, 1, 6, tail);
    }
    // Bézier: one segment of two anchors with their controls.
    {
        // Two groups of three: control, anchor, control. At both ends the outer control lies on
        // the anchor, as the curve does not go on there. The length 0x18 is 24 bytes for 6 points.
        QByteArray tail = hex("00000000 0006 00 00 00000018");
        for (const QPointF &p : {QPointF(130, 260), QPointF(130, 260), QPointF(150, 180), QPointF(190, 180), QPointF(210, 260), QPointF(210, 260)})
            tail += written([&](QDataStream &s) { s << Carbon_Point(ref(p.x(), p.y())); });
        framed(BezierObjectType, 130, 170, 80, 90, 0, 7, tail);
    }
    // An old picture: a filled square inside its 40 x 40 frame.
    {
        const QByteArray pict = pictwriter::PictWriter(pictwriter::PictWriter::V1, 0, 0, 40, 40).paintRect(5, 5, 35, 35).finish();
        // The first 8 bytes of the tail complete the 26-byte slot; the picture's 4-byte length and
        // its bytes follow it.
        framed(MacPictObjectType, 240, 190, 40, 40, 0, 7,
               hex("00000000 0000 0000") + written([&](QDataStream &s) { s << qint32(pict.size()); }) + pict);
    }
    // A table of three rows.
    QRectF tableFrame;
    {
        MPTable table = smallTable();
        const QPointF origin = ref(300, 180);
        TableObject current(origin, table, Attributes());
        const QByteArray bytes = written([&](QDataStream &s) {
            writeOldPlotObject(s, PlotObject(current.clone()), fonts, TableLabelOptions());
        });
        // The record's frame is the table laid out at 72 dpi.
        const QSizeF laidOut = table.calcTableFrame(TableLabelOptions(), 72, 1, nullptr).size();
        QVERIFY(laidOut.width() > 40 && laidOut.height() > 30);
        // The frame is the 8 bytes behind the header. It holds whole numbers, so the laid-out size
        // is rounded before the two are compared.
        QDataStream frameIn(bytes.mid(4, 8));
        Carbon_Rect stored(0, 0, 0, 0);
        frameIn >> stored;
        QCOMPARE(stored.getRectF().size(), QSizeF(qRound(laidOut.width()), qRound(laidOut.height())));
        tableFrame = QRectF(QPointF(300, 180), laidOut);
        list.append({bytes, tableFrame});
    }
    // An arrow from (40, 330) to (360, 330), head at its start.
    {
        const QByteArray bytes = written([&](QDataStream &s) {
            s << qint8(0) << quint8(LineObjectType) << qint16(0) << Carbon_Point(ref(40, 330)) << Carbon_Point(ref(360, 330))
              << attrs(0, 1) << qint16(40) << qint16(12) << qint16(32) << qint8(1) << qint8(0);
        });
        // A line has two points where other slots have a frame, so the expected area is given by
        // hand, with 30 pixels above and below the line for the head.
        list.append({bytes, QRectF(30, 300, 340, 60)});
    }
    QByteArray all;
    for (const Placed &p : list)
        all += p.bytes;
    // Goes behind the first record, so it becomes entry 1. It is taken out again after reading,
    // which puts objects back in step with list.
    all.insert(list[0].bytes.size(), hex("01FF0000") + QByteArray(22, '\0'));

    QDataStream in(all);
    QVector<PlotObject> objects;
    // There is no count to go by: each read has to take exactly one slot with its tail. A wrong
    // length shifts the records behind it, which the checks of status, number and ink below would
    // show.
    while (!in.atEnd())
        objects.append(readOldPlotObject(in, fonts));
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(objects.size(), list.size() + 1);
    QVERIFY(objects[1].isEmpty());
    objects.removeAt(1);

    QImage page(400, 400, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int i = 0; i < objects.size(); ++i) {
        QVERIFY2(objects[i].hasData(), qPrintable(QString::number(i)));
        objects[i].getObject()->draw(&painter, plot.get(), 72, 1, QRectF(0, 0, 400, 400), 0, false, 0, false);
        // Each object alone: its ink stays in its frame, give or take the pen.
        const QImage alone = drawn(*objects[i].getObject(), *plot, 400);
        const QRect ink = inkBounds(alone);
        QVERIFY2(!ink.isEmpty(), qPrintable(QString::number(i)));
        QVERIFY2(list[i].frame.adjusted(-3, -3, 3, 3).contains(QRectF(ink)),
                 qPrintable(QStringLiteral("object %1 ink %2,%3 %4x%5").arg(i).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    }
    painter.end();
    const QString path = KeptPictures::path(QStringLiteral("old-object-list.png"));
    QVERIFY(page.save(path));
    qInfo("old object list drawn into %s", qPrintable(path));

    // Arcs lie in their quadrants: each converted arc draws as an arc made
    // with the quadrant its code stands for (codes 1 and 2 swapped).
    for (int code = 0; code < 4; ++code) {
        const ArcObject *arc = static_cast<const ArcObject *>(objects[3 + code].getObject());
        const int quadrant = code == 1 ? 2 : code == 2 ? 1 : code;
        // The expected arc takes the attributes of the converted one, so a difference between the
        // images comes from the frame or the quadrant.
        ArcObject expected(plot->MapRectLowToRef(list[3 + code].frame), quadrant, arc->getAttributes());
        QCOMPARE(drawn(*arc, *plot, 400), drawn(expected, *plot, 400));
    }
    // The arrow's head sits at its start, on the left: more ink there than at the end.
    const QImage arrow = drawn(*objects.last().getObject(), *plot, 400);
    // Compares the ink in two strips 20 pixels wide, x 38 to 57 at the start and 340 to 359 near
    // the end. The second strip holds the bare line, so its height is that of the pen.
    const int headHeight = inkBounds(arrow.copy(QRect(38, 300, 20, 60))).height();
    const int tailHeight = inkBounds(arrow.copy(QRect(340, 300, 20, 60))).height();
    QVERIFY2(headHeight > tailHeight + 3, qPrintable(QStringLiteral("%1 %2").arg(headHeight).arg(tailHeight)));
    // The table is laid out in rows: three rows of text inside its frame.
    const TableObject *table = static_cast<const TableObject *>(objects[objects.size() - 2].getObject());
    QCOMPARE(table->getTable().getRows(), 3);
    QCOMPARE(table->getPosition(), ref(300, 180));
}

MP_TEST_MAIN(tst_OldPlotConversions)
#include "tst_oldplotconversions.moc"
