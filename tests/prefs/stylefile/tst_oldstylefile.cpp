/*
 * Builds the body of an old style file byte by byte and checks what the reader makes of it. Nine
 * flag bytes decide which optional steps oldStyleBody writes, and the tests set or clear single
 * bits to see both forms of a step. Most tests hand the body straight to readMPStyleCarbonOther
 * through readBody and look at the resulting PlotStyle. The others put a version word in front,
 * write a file and check how readMPStyleFile changes the application's settings. Steps are told
 * apart by position alone, so the builder and the reader must agree on the order and size of each
 * one.
 */
#include "support/MPTestMain.h"

#include "plot/windows/PlotLayoutDefaults.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "core/OldMPFontList.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "prefs/StyleFile.h"
#include "prefs/support/PrefsFixtures.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace PrefsFixtures;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// The flag bytes F1..F9 of an old style body.
struct Flags
{
    // Index 0 stays unused so that f[n] is flag byte Fn.
    quint8 f[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // f[1]..f[9]
    static Flags all(quint8 value)
    {
        Flags flags;
        for (int i = 1; i <= 9; ++i)
            flags.f[i] = value;
        return flags;
    }
    // Bits count from 0, the lowest, to 7; bit(2, 7) tests 0x80 of F2.
    bool bit(int byte, int n) const { return (f[byte] >> n) & 1; }
    // Returns the object so that calls can be chained: all(0xFF).clear(9, 2).clear(9, 4) leaves F9
    // at 0xEB.
    Flags &clear(int byte, int n)
    {
        f[byte] = quint8(f[byte] & ~(1 << n));
        return *this;
    }
    Flags &set(int byte, int n)
    {
        f[byte] = quint8(f[byte] | (1 << n));
        return *this;
    }
};

// Fills bytes whose content should not matter. The default is not zero, so a reader that takes
// them for a value by mistake gets 0x5A5A, or 23130, and not a harmless 0.
QByteArray junk(int count, char c = '\x5A')
{
    return QByteArray(count, c);
}

template <typename Record> QByteArray bytesOf(const Record &record)
{
    QByteArray bytes;
    // QDataStream writes the high byte first unless told otherwise, and the record goes out
    // through its own writer, so its layout is not repeated in this test.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.writeToStream(out);
    return bytes;
}

// Layout record: three rectangles (top, left, bottom, right), seven points
// (six in version 1, where the top title position is missing), two widths,
// six attribute bytes, a flag word and five spare words.
QByteArray layoutRecord(int n, int version)
{
    // The values follow from n, so a record read into the wrong row is noticed. For n = 1 the
    // first rectangle has top 1, left 2, bottom 101 and right 202, which readsToTheLastByte
    // expects as QRectF(2, 1, 200, 100).
    QByteArray b = be16(n) + be16(2 * n) + be16(n + 100) + be16(2 * n + 200);
    b += be16(1) + be16(2) + be16(30) + be16(40);
    b += be16(5) + be16(6) + be16(205) + be16(306);
    for (int p = 0; p < 7; ++p) {
        if (p == 2 && version == 1)
            continue;
        // Each point is stored with its vertical part first. Point 2, the top title, has 999
        // across, so for n = 1 it is read as QPointF(999, 3).
        b += be16(n + p) + be16(p == 2 ? 999 : 50 + p);
    }
    b += be16(11) + be16(12) + QByteArray(6, '\0') + be32(0) + junk(10);
    return b;
}

OldMPFontList fontList(const QString &family)
{
    OldMPFontList fonts;
    fonts.addFontListItem(family);
    return fonts;
}

constexpr int VariableValueBase = 100;

// An old style body (after the version word), step by step in file order.
QByteArray oldStyleBody(const Flags &flags)
{
    // The steps below must stay in this order. Nothing in the bytes marks where an optional step
    // starts: the reader knows it from the flag bit, and one wrong size shifts all that follows.
    auto on = [&](int byte, int n) { return flags.bit(byte, n); };
    QByteArray b;
    b += be16(5) + be16(3) + be16(0) + junk(2) + be16(0x7777) + be16(7) + junk(2) + be16(9) + junk(2); // 1-9
    // The -1 and the 4 are the old axis and grid colours, used for all axes when F8 bit 7 brings
    // no colour record; -1 is then read as 7.
    b += be16(-1) + be16(4) + be16(11) + be16(12) + junk(3) + be16(13);                                  // 10-15
    b += char(1);                                                                                        // 16
    // The 150 is the number of fit points, which the 32-bit value written under F5 bit 1 replaces
    // with 777.
    b += be16(150) + be16(2);                                                                            // 17-18
    b += char(flags.f[1]);
    b += char(flags.f[2]);
    b += char(flags.f[3]);
    b += junk(2);
    b += char(flags.f[4]);
    b += char(flags.f[5]);
    b += char(flags.f[6]);
    // These two bytes are present either way. Only with the bit set do they hold the subscript
    // offset, 25 for 0.25; otherwise the subscript takes the superscript's 0.40.
    b += on(6, 7) ? be16(25) : junk(2); // 26
    b += char(flags.f[7]);
    b += junk(5);
    b += char(flags.f[8]);
    b += char(flags.f[9]);
    b += junk(456);
    if (on(2, 3))
        b += bytesOf(fontList(QStringLiteral("Courier")));
    b += junk(245);
    // 34: X, Y, Y2, X2 with scale codes 0..3 and limit options; 0x90 and
    // 0x10 are bits that the fixed-limit clearing leaves.
    const short limitOptions[4] = {0x91, 0, 0x13, 0};
    // The loop index is also the scale code and is added to the limits and options, so each axis
    // has its own numbers. Y alone is reversed, and X2 gets -2 to show that the last option keeps
    // its sign.
    for (int a = 0; a < 4; ++a) {
        Carbon_MPv42Axis axis;
        axis.scale = short(a);
        axis.finalFlag = short(a == 1);
        axis.limitOptions = limitOptions[a];
        axis.minimum = a;
        axis.maximum = 10 + a;
        axis.option2 = short(20 + a);
        axis.option3 = short(30 + a);
        axis.option4 = qint8(a == 3 ? -2 : a);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        axis.writeToStream(out, 0);
        b += bytes;
    }
    // The first link is read into x2Link and the second into y2Link.
    for (short type : {2, 0}) {
        Carbon_MPv42ALink link;
        link.type = type;
        b += bytesOf(link);
    }
    b += junk(34);
    Carbon_MPv42PlotGen plotGen;
    plotGen.firstFlag = 1;
    plotGen.secondFlag = 0;
    plotGen.p1 = 1;
    b += bytesOf(plotGen);
    b += junk(2);
    Carbon_MPv42Extras extras;
    // The four tick lengths are 4 to 7: the first is the major tick inside, the last the minor
    // tick outside.
    for (int i = 0; i < 4; ++i)
        extras.ticLengths[i] = short(4 + i);
    extras.options[0] = 8;
    extras.options[1] = 120;
    extras.options[2] = 130;
    b += bytesOf(extras);
    b += junk(4);
    // 41: variable arrays then fit-line arrays; value = base + 10 * array + i.
    const int n = on(9, 2) ? 99 : 20;
    for (int line = 0; line < 2; ++line)
        for (int property = 0; property < 8; ++property)
            for (int i = 0; i < n; ++i)
                b += be16(VariableValueBase * (line + 1) + 10 * property + i);
    // The first two numbers are percentages: 40 is the superscript offset 0.40 and 65 the size
    // 0.65.
    b += be16(40) + be16(65) + be16(OldMPFontList::FirstFontId); // 42-44
    // Rotation k * 10 makes each of the eleven text records known by its number, which shows the
    // copies that the reader makes between them.
    for (int k = 0; k < 11; ++k) {
        Carbon_MPv42LDEF ldef;
        ldef.rotation = short(k * 10);
        ldef.fontId = OldMPFontList::FirstFontId;
        b += bytesOf(ldef);
    }
    // F5 bit 2 chooses between 21 records with a top title position and 17 shorter ones without
    // it. Row i gets n = i + 1, so no record is built from 0.
    if (on(5, 2)) {
        for (int i = 0; i < 21; ++i)
            b += layoutRecord(i + 1, 2);
    } else {
        for (int i = 0; i < 17; ++i)
            b += layoutRecord(i + 1, 1);
    }
    b += be16(140);                   // 47
    b += junk(232);                   // 48
    b += junk(4 * 256, 'L');          // 49
    b += junk(40);                    // 50
    b += junk(8, 'F');                // 51
    // Each text has a length byte, and an odd length is followed by one filler byte. The four
    // texts cover odd, empty, even and a single character; leaving the filler out after "abc"
    // would put the next text one byte off.
    for (const QByteArray &text : {QByteArray("abc"), QByteArray(), QByteArray("ab"), QByteArray("x")}) {
        b += junk(17, '\x01') + char(text.size()) + text; // 52
        if (text.size() % 2)
            b += char(0);
    }
    b += junk(14); // 53
    Carbon_MPv42PRECinfo valueFormat;
    // The prefix is cleared first, so that the text read back is exactly the one "$".
    std::fill(std::begin(valueFormat.prefix), std::end(valueFormat.prefix), '\0');
    valueFormat.prefix[0] = '$';
    b += bytesOf(valueFormat);
    Carbon_MPv42PRECinfo fitFormat;
    fitFormat.fields[5] = 0x0112;
    b += bytesOf(fitFormat);
    b += junk(4);
    for (int k = 0; k < 11; ++k) {
        Carbon_MPv42ArrowHead head;
        head.length = short(k + 1);
        b += bytesOf(head);
    }
    // A single signed byte: 0xFE is read as -2.
    b += char(0xFE); // 58
    Carbon_MPAttributes tools;
    tools.bytes[2] = 5;
    b += bytesOf(tools);
    b += junk(4);
    // A colour has three 16-bit parts with the 8-bit value in the high byte. Entry 71 is written
    // as 213, 142 and 71, each shifted by 8, and read as QColor(213, 142, 71).
    for (int i = 0; i < 72; ++i)
        b += be16(i * 3 << 8) + be16(i * 2 << 8) + be16(i << 8); // 61
    if (on(2, 2))
        b += junk(4);
    b += be16(0x0001) + be16(6) + be16(7); // 63: neither bit 4 nor 5
    // The grid thickness; without this step the reader gives 100.
    if (on(2, 1))
        b += be16(160);
    if (on(2, 5))
        b += junk(6);
    if (on(2, 6))
        b += be16(33) + be16(0);
    // The filler steps are tested too: if the reader takes one byte too many or too few here, the
    // later values or the end-of-data check go wrong.
    if (on(3, 1))
        b += junk(4);
    if (on(3, 4))
        b += junk(4);
    if (on(3, 5))
        b += bytesOf(fontList(QStringLiteral("Unused")));
    if (on(3, 7))
        b += junk(10);
    if (on(4, 1))
        b += junk(256);
    if (on(4, 2))
        b += junk(4);
    if (on(4, 3))
        b += junk(12);
    if (on(4, 4))
        b += junk(12);
    if (on(5, 0))
        b += junk(2);
    if (on(5, 1))
        b += be32(777);
    if (on(5, 7))
        b += be16(3) + be16(3) + "abc" + be16(0) + be16(-4);
    if (on(6, 3))
        b += be16(2);
    if (on(6, 4)) {
        FunctionPlotOptions function;
        function.function = QStringLiteral("sin(x)");
        function.points = 42;
        b += bytesOf(Carbon_FunctionPlotOptions(function));
    }
    // Index 2 is the X2 axis in this record, while the axis records of step 34 have X2 last.
    if (on(7, 4)) {
        Carbon_MPv42AxisPosition positions;
        positions.positions[2].mode = 2;
        positions.positions[2].value = 3.5;
        b += bytesOf(positions);
    }
    if (on(7, 5))
        b += be16(1) + be16(150);
    // Rows 21 and 22, again with n one above the row. The five records under F9 bit 1 go on with
    // rows 23 to 27, and no step has a record for row 28.
    if (on(8, 0))
        b += layoutRecord(22, 2) + layoutRecord(23, 2);
    if (on(8, 1))
        b += junk(4) + bytesOf(fontList(QStringLiteral("Also unused"))) + junk(20);
    if (on(8, 2))
        b += junk(2);
    if (on(8, 3)) {
        Carbon_DotPlotOptions dots;
        dots.value = 5;
        dots.flags[1] = 1;
        b += bytesOf(dots);
    }
    if (on(8, 4))
        b += junk(4);
    if (on(8, 5))
        b += be16(3);
    if (on(8, 6))
        b += be16(1);
    // The groups stand in the order X, X2, Y, Y2, unlike the axis records. With 20 + 10 * g + v,
    // the 34 expected for the X2 major grid is group 1, value 4. Values 3 and 6 are 0, and the
    // link of the Y2 tick colours is then off.
    if (on(8, 7)) {
        Carbon_MPv42AxisColorInfo colors;
        for (int g = 0; g < 4; ++g)
            for (int v = 0; v < 7; ++v)
                colors.groups[g].values[v] = short(v == 3 || v == 6 ? 0 : 20 + 10 * g + v);
        b += bytesOf(colors);
    }
    // Six arrays of 99 values, told apart by their thousands: 1004 is array 1, variable 4, and
    // 5098 is array 5, variable 98.
    if (on(9, 0)) {
        for (int a = 0; a < 6; ++a)
            for (int i = 0; i < 99; ++i)
                b += be16(a * 1000 + i);
        b += be16(1);
    }
    if (on(9, 1))
        for (int i = 0; i < 5; ++i)
            b += layoutRecord(24 + i, 2);
    if (on(9, 3))
        b += be16(1);
    // Fill colours for the variables and then for their fit lines. Without this step each takes
    // the line colour stored earlier, 123 and not 503 for variable 3.
    if (on(9, 4)) {
        for (int i = 0; i < 99; ++i)
            b += be16(500 + i);
        for (int i = 0; i < 99; ++i)
            b += be16(600 + i);
    }
    if (on(9, 5))
        b += junk(15);
    return b;
}

struct ReadResult
{
    int status = -1;
    // Kept beside the status because a reader could report success and still leave bytes unread.
    bool atEnd = false;
    PlotStyle style;
};

// Takes the body without its version word and calls the body reader directly, so a test gets the
// style that was read and need not look at the application's settings.
ReadResult readBody(const QByteArray &body)
{
    ReadResult r;
    QDataStream in(body);
    r.status = readMPStyleCarbonOther(in, r.style);
    r.atEnd = in.atEnd();
    return r;
}

// Gives a fresh set of layouts to compare with, for the rows that a file does not fill.
QVector<PlotDefaults> builtInLayouts()
{
    QVector<PlotDefaults> layouts;
    SetDefaultPlotLayoutValues(layouts);
    return layouts;
}
} // namespace

class tst_OldStyleFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QStringList messages;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
        // The fuzz corpus of the style bodies starts from these, after the selector byte 2.
        const QString seeds = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
        // Without the variable no seed is written. With it, two files are made, oldstyle-0 and
        // oldstyle-255, for the two extreme settings of the flag bytes.
        if (seeds.isEmpty())
            return;
        for (const int value : {0x00, 0xFF}) {
            QFile file(QDir(seeds).filePath(QStringLiteral("oldstyle-%1").arg(value)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1, char(2)) + oldStyleBody(Flags::all(quint8(value))));
        }
    }

    void init()
    {
        restoreDefaultPlotStyle();
        // The 25 is none of the counts a test file or test sets, so it shows that a read left the
        // setting alone. The file settings below are likewise the opposite of what a successful
        // read leaves: not modified, with a location and a new name.
        app()->miscSettings().fixedMarkerCount = 25;
        FileSettings &files = app()->fileSettings();
        files.styleFileName = QStringLiteral("MP Style");
        files.styleFileModified = true;
        files.styleFileHasLocation = false;
        messages.clear();
    }

    // Every step's bytes are taken: each file is read to its last byte.
    void readsToTheLastByte_data()
    {
        QTest::addColumn<int>("flagValue");
        QTest::newRow("every flag bit set") << 0xFF;
        QTest::newRow("no flag bit set") << 0x00;
    }

    void readsToTheLastByte()
    {
        QFETCH(int, flagValue);
        const Flags flags = Flags::all(quint8(flagValue));
        // The two rows hold the same steps at both extremes, so from here on most expected values
        // are chosen by this one flag.
        const bool all = flagValue != 0;
        const ReadResult r = readBody(oldStyleBody(flags));
        QCOMPARE(r.status, 0);
        QVERIFY(r.atEnd);

        const PlotSettings &s = r.style.master;
        const GeneralPlotOptions &g = s.generalOptions;
        QCOMPARE(int(s.fitOptions.polynomialOrder), 5);
        QCOMPARE(int(s.fitOptions.smoothing), 3);
        QVERIFY(!s.displayFitEquation);
        QCOMPARE(int(g.probabilityScale), 1);
        QCOMPARE(int(g.defaultMarkerSize), 9);
        QCOMPARE(int(g.backgroundColor), 11);
        QCOMPARE(int(g.interiorColor), 12);
        QCOMPARE(int(g.columnOffset), 13);
        QVERIFY(s.displayLegend);
        // The later 777 wins over the early 150, so the order in which the reader applies the
        // steps counts.
        QCOMPARE(int(s.fitOptions.numPoints), all ? 777 : 150);
        QCOMPARE(int(s.fitOptions.options), 2);
        QCOMPARE(s.displayTitle, all);
        QCOMPARE(g.missingDataBreaks, all);
        QCOMPARE(g.drawColumnFrame, all);
        // These two settings come out as the inverse of the others: a set bit turns them off.
        QCOMPARE(g.adjustLogBaseline, !all);
        QCOMPARE(g.blackColumnFrame, !all);
        QCOMPARE(g.showPieValues, all);
        QCOMPARE(s.labelOptions.superscriptOffset, 0.40);
        QCOMPARE(s.labelOptions.subscriptOffset, all ? 0.25 : 0.40);
        QCOMPARE(s.labelOptions.subSuperSize, 0.65);
        if (all)
            QCOMPARE(s.labelOptions.alternateFont, QStringLiteral("Courier"));

        // Axes.
        const AxisOptions &axes = s.axisOptions;
        // The axes in the order of the file's records, so that index a gives the values written
        // for it.
        const Axis *order[4] = {&axes.x, &axes.y, &axes.y2, &axes.x2};
        for (int a = 0; a < 4; ++a) {
            QCOMPARE(int(order[a]->scale), a);
            QCOMPARE(order[a]->limits.min, double(a));
            QCOMPARE(order[a]->limits.max, 10.0 + a);
            // The placement is one of the automatic settings, cleared when applied.
            QCOMPARE(int(order[a]->labelPlacement), int(Axis::AutomaticLabels));
            QCOMPARE(int(order[a]->labelEveryN), 30 + a);
            QCOMPARE(order[a]->reversed, a == 1);
        }
        QCOMPARE(int(axes.x2.flags), -2);
        QCOMPARE(int(axes.x2Link.type), 2);
        QCOMPARE(int(axes.y2Link.type), 0);
        QVERIFY(axes.swapAxes);
        QVERIFY(axes.lastSwap);
        QCOMPARE(int(axes.majorTickInside), 4);
        QCOMPARE(int(axes.minorTickOutside), 7);
        QCOMPARE(int(axes.axisThickness), 120);
        QCOMPARE(int(g.lineThickness), 130);
        QCOMPARE(int(g.errorBarLength), 8);
        QCOMPARE(int(axes.tickThickness), 140);
        QCOMPARE(int(axes.gridThickness), all ? 160 : 100);
        // Axis colours: the record, else B (-1 read as 7) and C.
        if (all) {
            QCOMPARE(int(axes.x.axisColor), 20);
            QCOMPARE(int(axes.x2.majorGridColor), 34);
            QCOMPARE(int(axes.y.minorTickColor), 42);
            QCOMPARE(int(axes.y2.minorGridColor), 55);
            QVERIFY(!axes.y2.linkTickColors);
        } else {
            for (const Axis *axis : order) {
                QCOMPARE(int(axis->axisColor), 7);
                QCOMPARE(int(axis->majorTickColor), 7);
                QCOMPARE(int(axis->minorTickColor), 7);
                QCOMPARE(int(axis->majorGridColor), 4);
                QCOMPARE(int(axis->minorGridColor), 4);
                QVERIFY(axis->linkTickColors && axis->linkGridColors);
            }
        }

        // Variables: stored values, fill patterns not recoded.
        const int n = all ? 99 : 20;
        const VSettings &v3 = s.variables.at(3).main;
        QCOMPARE(int(v3.marker), VariableValueBase + 3);
        QCOMPARE(int(v3.markerCount), VariableValueBase + 13);
        QCOMPARE(int(v3.lineColor), VariableValueBase + 23);
        QCOMPARE(int(v3.fillPattern), VariableValueBase + 33);
        QCOMPARE(int(v3.markerSize), VariableValueBase + 73);
        // The last variable stored in the file, in the fit-line half whose base is 200: 200 + 40 +
        // 98 = 338 with 99 variables, 259 with 20.
        QCOMPARE(int(s.variables.at(n - 1).fit.lineStyle), 2 * VariableValueBase + 40 + n - 1);
        QCOMPARE(int(v3.fillColor), all ? 503 : VariableValueBase + 23);
        QCOMPARE(int(s.variables.at(3).fit.fillColor), all ? 603 : 2 * VariableValueBase + 23);

        // Text attributes, with the two copies.
        QCOMPARE(int(s.labelAttributes.at(0).rotation), 0);
        QCOMPARE(int(s.labelAttributes.at(5).rotation), 50);
        // Record 7 was written with 70 but is expected to have the 10 of record 1. Record 10 keeps
        // its own 100 with the flags set and takes the 30 of record 3 with them clear.
        QCOMPARE(int(s.labelAttributes.at(7).rotation), 10);
        QCOMPARE(int(s.labelAttributes.at(10).rotation), all ? 100 : 30);

        // Layouts.
        const QVector<PlotDefaults> defaults = builtInLayouts();
        const QVector<PlotDefaults> &layouts = r.style.layouts;
        QCOMPARE(layouts.at(0).plotRect, QRectF(2, 1, 200, 100));
        QCOMPARE(layouts.at(16).plotRect, QRectF(34, 17, 200, 100));
        // The third rectangle grows by 15 in the record's conversion.
        QCOMPARE(layouts.at(0).windowFrame, QRectF(6, 5, 315, 215));
        // Row 20 is reached by the 21-record block and not by the 17-record one, so with the flags
        // clear it has to equal the built-in layout.
        QCOMPARE(layouts.at(20).plotRect, all ? QRectF(42, 21, 200, 100) : defaults.at(20).plotRect);
        QCOMPARE(layouts.at(21).plotRect, all ? QRectF(44, 22, 200, 100) : defaults.at(21).plotRect);
        QCOMPARE(layouts.at(27).plotRect, all ? QRectF(56, 28, 200, 100) : defaults.at(27).plotRect);
        QCOMPARE(layouts.at(28), defaults.at(28));
        // Version-2 records of the first block keep the top title position;
        // those of the later blocks are converted as version 1 and drop it.
        if (all) {
            QCOMPARE(layouts.at(0).refs.topTitlePos, QPointF(999, 3));
            QCOMPARE(layouts.at(21).refs.topTitlePos, defaults.at(21).refs.topTitlePos);
            QCOMPARE(layouts.at(25).refs.topTitlePos, defaults.at(25).refs.topTitlePos);
            QCOMPARE(layouts.at(25).refs.legendPos, QPointF(55, 31));
        }

        // Formats, arrow heads, tools, colours.
        QCOMPARE(s.valueLabelFormat.prefix, QStringLiteral("$"));
        Carbon_MPv42PRECinfo fit;
        // The file holds 0x0112 in both cases. With the flags clear the reader changes it to
        // 0x0142, with 0x10 exchanged for 0x40.
        fit.fields[5] = short(all ? 0x0112 : 0x0142);
        QCOMPARE(s.fitLabelFormat, fit.getLabelFormat());
        QCOMPARE(int(s.arrowHeads.at(0).length), 1);
        QCOMPARE(int(s.arrowHeads.at(10).length), 11);
        QCOMPARE(r.style.arrowStyle, -2);
        QVERIFY(r.style.hasToolAttributes);
        Carbon_MPAttributes tools;
        tools.bytes[2] = 5;
        QCOMPARE(r.style.toolAttributes, tools.getAttributes());
        QCOMPARE(r.style.colors.size(), 72);
        QCOMPARE(r.style.colors.at(0), QColor(0, 0, 0));
        QCOMPARE(r.style.colors.at(71), QColor(213, 142, 71));

        // Histogram: bit 5 added when neither 4 nor 5 is set.
        QCOMPARE(g.histogramOptions.bits, qint32(0x21));
        QCOMPARE(int(g.fixedBinCount), 6);
        QCOMPARE(int(g.binCount), 7);

        // Fixed marker count and the label colour link.
        QCOMPARE(r.style.fixedMarkerCount, all ? 33 : 25);
        QCOMPARE(s.labelOptions.linkTextToVariableColor, !all);

        // The parts of the set bits.
        PlotSettings plain(0);
        SetDefaultPlotSettings(plain);
        QCOMPARE(int(g.stepStyle), all ? 2 : int(plain.generalOptions.stepStyle));
        QCOMPARE(g.function.function, all ? QStringLiteral("sin(x)") : plain.generalOptions.function.function);
        QCOMPARE(int(axes.x2.position.mode), all ? 2 : int(plain.axisOptions.x2.position.mode));
        QCOMPARE(g.drawPieFrame, all ? true : plain.generalOptions.drawPieFrame);
        QCOMPARE(int(g.markerThickness), all ? 150 : int(plain.generalOptions.markerThickness));
        QCOMPARE(int(g.dotOffset), all ? 5 : int(plain.generalOptions.dotOffset));
        QCOMPARE(g.dotScatterDuplicates, all ? true : plain.generalOptions.dotScatterDuplicates);
        QCOMPARE(int(g.summaryStatistic), all ? 3 : int(plain.generalOptions.summaryStatistic));
        QCOMPARE(s.linkFitColor, all ? true : plain.linkFitColor);
        QCOMPARE(s.linkDropColor, all ? true : plain.linkDropColor);
        QCOMPARE(int(s.variables.at(98).yDrop.color), all ? 5098 : int(plain.variables.at(98).yDrop.color));
        QCOMPARE(int(s.variables.at(4).xDrop.width), all ? 1004 : int(plain.variables.at(4).xDrop.width));
        QCOMPARE(g.dotShowMedian, all ? true : plain.generalOptions.dotShowMedian);
        QCOMPARE(s.plotType, 0);
    }

    void variablesPastTwentyKeepTheirDefaults()
    {
        // Without the second-colour arrays, which reach all 99 variables.
        const ReadResult r = readBody(oldStyleBody(Flags::all(0xFF).clear(9, 2).clear(9, 4)));
        QCOMPARE(r.status, 0);
        QVERIFY(r.atEnd);
        PlotSettings plain(0);
        SetDefaultPlotSettings(plain);
        QCOMPARE(int(r.style.master.variables.at(19).main.marker), VariableValueBase + 19);
        // Variable 19 is the last one stored, so the defaults have to begin at exactly 20. The
        // index is passed as the message, since the loop would not otherwise say which variable
        // failed.
        for (int i = 20; i < 99; ++i) {
            QVERIFY2(r.style.master.variables.at(i).main == plain.variables.at(i).main, qPrintable(QString::number(i)));
            QVERIFY2(r.style.master.variables.at(i).fit == plain.variables.at(i).fit, qPrintable(QString::number(i)));
        }
    }

    void versionOneLayouts()
    {
        // F5 bit 2 clear with the later layout blocks there: 17 to 20 keep
        // the built-in layouts, since no step fills them.
        const ReadResult r = readBody(oldStyleBody(Flags::all(0xFF).clear(5, 2)));
        QCOMPARE(r.status, 0);
        QVERIFY(r.atEnd);
        const QVector<PlotDefaults> defaults = builtInLayouts();
        QCOMPARE(r.style.layouts.at(16).plotRect, QRectF(34, 17, 200, 100));
        // Version 1 has no top title position.
        QCOMPARE(r.style.layouts.at(16).refs.topTitlePos, defaults.at(16).refs.topTitlePos);
        // Four rows lie between the 17 short records and row 21, where the next block begins.
        for (int i = 17; i <= 20; ++i)
            QCOMPARE(r.style.layouts.at(i), defaults.at(i));
        QCOMPARE(r.style.layouts.at(21).plotRect, QRectF(44, 22, 200, 100));
        QCOMPARE(r.style.layouts.at(28), defaults.at(28));
    }

    void limitOptions_data()
    {
        QTest::addColumn<bool>("bitSet");
        QTest::newRow("F2 bit 7 set") << true;
        QTest::newRow("F2 bit 7 clear") << false;
    }

    void limitOptions()
    {
        QFETCH(bool, bitSet);
        Flags flags = Flags::all(0);
        if (bitSet)
            flags.set(2, 7);
        const ReadResult r = readBody(oldStyleBody(flags));
        QCOMPARE(r.status, 0);
        // With the bit clear a non-zero word becomes 3, the two fixed-limit
        // bits, which the applied style then clears with the automatic settings.
        const AxisOptions &axes = r.style.master.axisOptions;
        // Only the two lowest bits are cleared: 0x91 becomes 0x90 and 0x13 becomes 0x10. With F2
        // bit 7 clear, both words are first turned into 3, of which nothing is left.
        QCOMPARE(int(axes.x.limits.options), bitSet ? 0x90 : 0);
        QCOMPARE(int(axes.y.limits.options), 0);
        QCOMPARE(int(axes.y2.limits.options), bitSet ? 0x10 : 0);
        QCOMPARE(int(axes.x2.limits.options), 0);
    }

    void markerCountOnlyWithItsBit_data()
    {
        QTest::addColumn<bool>("bitSet");
        QTest::newRow("F2 bit 6 set") << true;
        QTest::newRow("F2 bit 6 clear") << false;
    }

    void markerCountOnlyWithItsBit()
    {
        QFETCH(bool, bitSet);
        // The 12 differs from the 33 in the file and from the 25 set by init, so the result shows
        // where the count came from.
        app()->miscSettings().fixedMarkerCount = 12;
        Flags flags = Flags::all(0xFF);
        if (!bitSet)
            flags.clear(2, 6);
        // The version word is in front here because readMPStyleFile reads a whole file and chooses
        // the old layout by it.
        QByteArray file = be16(5) + oldStyleBody(flags);
        const QString path = dir.filePath(QStringLiteral("markers.qst"));
        QVERIFY(writeAll(path, file));
        QCOMPARE(readMPStyleFile(path), 0);
        QCOMPARE(app()->miscSettings().fixedMarkerCount, bitSet ? 33 : 12);
        // The old file always brings the tool attributes and the arrow head.
        QCOMPARE(app()->getDefaultToolArrowStyle(), -2);
        QCOMPARE(app()->getDefaultColors().at(71), QColor(213, 142, 71));
        QCOMPARE(app()->getMasterPlotSettings().axisOptions.tickThickness, short(140));
        // The name is the file's base name without its suffix, and it is taken over only after a
        // successful read.
        QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("markers"));
        QVERIFY(!GetConstFileSettings().styleFileModified);
        QVERIFY(GetConstFileSettings().styleFileHasLocation);
        QVERIFY(messages.isEmpty());
    }

    void everyVersionOfTheOldLayout_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("4") << 4;
        QTest::newRow("5") << 5;
        QTest::newRow("6") << 6;
    }

    void everyVersionOfTheOldLayout()
    {
        QFETCH(int, version);
        const QString path = dir.filePath(QStringLiteral("v%1.qst").arg(version));
        // With all flags clear the body is the same for the three versions, so the test is about
        // the version word alone. The column offset 13 shows that the body was read.
        QVERIFY(writeAll(path, be16(version) + oldStyleBody(Flags::all(0))));
        QCOMPARE(readMPStyleFile(path), 0);
        QCOMPARE(app()->getMasterPlotSettings().generalOptions.columnOffset, short(13));
    }

    // A cut file changes no setting, not even the current file's name.
    void everyStrictPrefixChangesNothing()
    {
        const QByteArray whole = oldStyleBody(Flags::all(0xFF));
        // Tries each cut from the empty body to one byte short of the whole. A reader that misses
        // the end of data in any step would report success for some size.
        for (int size = 0; size < whole.size(); ++size) {
            // fromRawData copies nothing, so trying each length stays cheap; the bytes remain
            // valid because whole outlives the loop.
            const ReadResult r = readBody(QByteArray::fromRawData(whole.constData(), size));
            QVERIFY2(r.status != 0, qPrintable(QString::number(size)));
        }
        const QString path = dir.filePath(QStringLiteral("cut.qst"));
        // The saved form of the current style serves as a snapshot. Comparing these bytes before
        // and after covers all that a save writes, with no list of settings to keep up to date.
        const QByteArray before = [] {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            doSaveMPStyle(out);
            return bytes;
        }();
        // The whole file is two bytes longer than its body because of the version word, so the
        // last size leaves off a single byte and the first leaves the version word alone.
        for (const int size : {2, 100, 600, int(whole.size()) / 2, int(whole.size()) + 1}) {
            QVERIFY(writeAll(path, (be16(6) + whole).left(size)));
            QVERIFY(readMPStyleFile(path) != 0);
            QByteArray after;
            QDataStream out(&after, QIODevice::WriteOnly);
            doSaveMPStyle(out);
            QCOMPARE(after, before);
            // The name and the marker count are compared on their own with the values from init,
            // so they are covered even if a saved style does not hold them.
            QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("MP Style"));
            QCOMPARE(app()->miscSettings().fixedMarkerCount, 25);
        }
    }
};

MP_TEST_MAIN(tst_OldStyleFile)
#include "tst_oldstylefile.moc"
