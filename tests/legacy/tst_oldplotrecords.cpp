// Sizes, bytes, cut streams and round trips of the old plot records.

#include "legacy/OldPlotRecordFixtures.h"
#include "legacy/OldPlotRecordInputs.h"
#include "legacy/PictWriter.h"
#include "legacy/plot42/Old10Records.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"
#include "support/MPTestMain.h"

#include <QtTest>

using namespace OldPlotFixtures;

namespace
{

// Reads a record from bytes; gives the stream's status and what the record
// writes back after the read.
using Reread = std::function<QByteArray(const QByteArray &, QDataStream::Status &)>;

// Builds a Reread for R from a read and a write function. Each call starts from a freshly
// constructed R, so fields the read does not reach keep their defaults and show up as such in the
// returned bytes.
template <typename R> Reread reread(std::function<void(QDataStream &, R &)> read, std::function<void(QDataStream &, const R &)> write)
{
    // Both functions are captured by value because the returned Reread is stored in a test row and
    // called long after this template has returned.
    return [read, write](const QByteArray &input, QDataStream::Status &status) {
        R record;
        QDataStream in(input);
        read(in, record);
        // The status is taken right after the read, and the record is written back whether or not
        // the read failed. The cut-stream test needs both: the error and the bytes of the
        // half-filled record.
        status = in.status();
        return written([&](QDataStream &out) { write(out, record); });
    };
}

// For records with one layout, read and written through the stream operators.
template <typename R> Reread plainReread()
{
    return reread<R>([](QDataStream &s, R &r) { s >> r; }, [](QDataStream &s, const R &r) { s << r; });
}

// For records whose layout depends on a variant or selector number. The same number goes to the
// read and the write, so the bytes that come back have the length of the bytes that went in.
template <typename R> Reread variantReread(int variant)
{
    return reread<R>([variant](QDataStream &s, R &r) { r.readFromStream(s, variant); },
                     [variant](QDataStream &s, const R &r) { r.writeToStream(s, variant); });
}

// Fills all 99 segments with values derived from the index, using a different formula for nearly
// each array, so a swapped array or a shifted slot changes the result. pieBlockByteOrder traces
// some of these numbers through the bytes, so its expected bytes change with them.
PieInfo pieInfo()
{
    PieInfo info;
    info.pieRect = QRectF(10, 20, 300, 200);
    for (int i = 0; i < 99; ++i) {
        info.segmentRects[i] = QRectF(i, 2 * i, 10 + i, 20 + i);
        // Negative for the first 14 segments: segment 0 gives -40, segment 13 gives -1, segment 14
        // gives 2. This covers signed 16-bit storage.
        info.startAngles[i] = 3 * i - 40;
        info.sweepAngles[i] = i + 1;
        info.segmentVariables[i] = short(i % 7);
        info.handles1[i] = QPointF(i, -i);
        // Segment 40 becomes the point (80, 340), the one whose bytes pieBlockByteOrder checks.
        info.handles2[i] = QPointF(2 * i, 300 + i);
        info.handles3[i] = QPointF(-3 * i, 7);
    }
    // 42 is 0x2A, which pieBlockByteOrder expects as the last value of the block.
    info.segmentCount = 42;
    return info;
}

// Fills all MaxGroups groups although the group count is 3, so the slots past the count also
// differ from one another.
PlotSelection selection()
{
    PlotSelection s;
    s.m_numGroups = 3;
    for (int g = 0; g < PlotSelection::MaxGroups; ++g) {
        // Window ids start at 100 and are small enough for 16 bits. shortFormLosses replaces two
        // of them with larger ids to show what is lost.
        s.m_dataWindowId[g] = 100 + g;
        s.m_winRef[g] = s.m_dataWindowId[g];
        s.m_numColumns[g] = short(2 + g % 5);
        for (int c = 0; c < PlotSelection::MaxColumns; ++c) {
            s.m_columns[g][c] = short(g + c);
            s.m_roleFlags[g][c] = short((g + c) % 2);
        }
        // Rows from 70000 up do not fit in 16 bits, so a round trip that narrowed them would come
        // back different.
        s.m_startRow[g] = 70000 + g;
        s.m_endRow[g] = 90000 + g;
        s.m_selStartColumn[g] = short(g);
        s.m_selEndColumn[g] = short(g + 2);
        s.m_hasCellSelection[g] = short(g % 2);
        // Sets the sign bit in groups 0, 3, 6 and so on. The literal is unsigned and cast because
        // 0x80000000 is out of range for a positive qint32.
        s.m_groupFlags[g] = (g % 3 == 0) ? qint32(0x80000000u) : 0;
    }
    return s;
}

// A fit with four points. The count, both point lists and the coefficient and error arrays are
// filled, so the variable-length part of the record is exercised along with the fixed part.
RegInfo fit()
{
    RegInfo f(RegInfo::FirstGeneralFit + 2);
    f.order = 4;
    f.weightColumn = 17;
    for (int i = 0; i < f.coefficients.size(); ++i)
        f.coefficients[i] = 0.5 * i - 1;
    for (int i = 0; i < f.errors.size(); ++i)
        f.errors[i] = 0.125 * i;
    f.weightInfo.smoothIterations = 3;
    f.displayId = 12;
    // Must equal the length of xPoints and yPoints. The size rows count 2 x 4 doubles for them.
    f.pointCount = 4;
    f.xPoints = {1, 2, 3, 4};
    f.yPoints = {-1, -4, -9, -16};
    return f;
}

} // namespace

// Both aliases are std::function types, and QtTest can hold them as data columns once they are
// declared as metatypes. The macro has to stand outside any namespace and ahead of the first
// addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Reread)

class tst_OldPlotRecords : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs slots by name: a slot ending in _data runs first and fills the table, then the
    // slot without the suffix runs once per row. Renaming one of a pair without the other breaks
    // the link.
    void sizes_data();
    void sizes();
    void readOnlySizes_data();
    void readOnlySizes();
    void bytes_data();
    void bytes();
    void pieBlockByteOrder();
    void cutStreams_data();
    void cutStreams();
    void cutTails_data();
    void cutTails();
    void roundTrips();
    void objectRoundTrips();
    void shortFormLosses();
    void failInputs();
};

// One row per record or record variant with its exact byte count. The writers run later, in
// sizes(), so they capture what they need by value; a reference to a local here would dangle.
void tst_OldPlotRecords::sizes_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<int>("size");
    const AxisOptions axes = axisOptions();
    GeneralPlotOptions general;
    QTest::newRow("attributes") << Writer([](QDataStream &s) { s << Carbon_MPAttributes(attributes(3, 1, 7, 2, 4, 5)); }) << 6;
    QTest::newRow("picture export") << Writer([](QDataStream &s) { s << Carbon_MPOlePictData(); }) << 34;
    QTest::newRow("PREC") << Writer([](QDataStream &s) { s << Carbon_MPv42PRECinfo(labelFormat()); }) << 52;
    QTest::newRow("plot block") << Writer([general](QDataStream &s) { s << Carbon_MPv42PlotGen(general, true, false, 2); }) << 16;
    QTest::newRow("extras") << Writer([axes](QDataStream &s) { s << Carbon_MPv42Extras(axes, 1, 2, 3); }) << 16;
    QTest::newRow("histogram") << Writer([general](QDataStream &s) { s << Carbon_MPV42HistInfo(general); }) << 6;
    // The last argument of writeToStream selects the layout. Layout 1 is 16 bytes shorter than
    // layout 0 for this record.
    QTest::newRow("axis scale") << Writer([](QDataStream &s) { Carbon_MPv42AxisScale().writeToStream(s, 0); }) << 64;
    QTest::newRow("axis scale short") << Writer([](QDataStream &s) { Carbon_MPv42AxisScale().writeToStream(s, 1); }) << 48;
    // The expected sizes are looked up by variant, so the loop values have to stay within 0 to 2.
    // They fit 8 bytes of rectangle, 26 bytes per segment and a 2-byte count: 99 segments give
    // 2584, 20 give 530 and 10 give 270.
    for (int variant : {0, 1, 2})
        QTest::addRow("pie variant %d", variant)
            << Writer([variant](QDataStream &s) { Carbon_MPv42PieInfo(pieInfo()).writeToStream(s, variant); })
            << QVector<int>{2584, 530, 270}[variant];
    QTest::newRow("tick block") << Writer([](QDataStream &s) { s << Carbon_MPv42Tics(tics(5, 1)); }) << 20;
    QTest::newRow("axis") << Writer([axes](QDataStream &s) { s << Carbon_MPv42Axis(axes.x); }) << 142;
    QTest::newRow("axis colour") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisColor(axes.x); }) << 14;
    // Four times the 14 bytes of a single axis colour record. The position and break rows follow
    // the same pattern: 4 x 22 = 88 and 4 x 86 = 344.
    QTest::newRow("axis colour info") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisColorInfo(axes); }) << 56;
    QTest::newRow("link") << Writer([axes](QDataStream &s) { s << Carbon_MPv42ALink(axes.x2Link); }) << 36;
    QTest::newRow("axis position") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisPos(axes.y.position); }) << 22;
    QTest::newRow("axis positions") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisPosition(axes); }) << 88;
    QTest::newRow("axis break") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisBreakInfo(axes.y.breakInfo); }) << 86;
    QTest::newRow("axis breaks") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisBreaks(axes); }) << 344;
    // Both variable rows come to 32 bytes a variable: 20 x 32 = 640 and 99 x 32 = 3168. The drop
    // lines further down take 12 bytes each: 20 x 12 = 240 and 99 x 12 = 1188.
    QTest::newRow("variables 20") << Writer([](QDataStream &s) { Carbon_MPv42VariableSettings(variables()).writeToStream(s, 1); }) << 640;
    QTest::newRow("variables 99") << Writer([](QDataStream &s) { s << Carbon_MPv42VariableSettings(variables()); }) << 3168;
    QTest::newRow("error part") << Writer([](QDataStream &s) { s << Carbon_MPv42ErrData(errOptions(0)); }) << 36;
    QTest::newRow("error part short") << Writer([](QDataStream &s) { Carbon_MPv42ErrData(errOptions(0)).writeToStream(s, 1); }) << 32;
    QTest::newRow("error bars") << Writer([](QDataStream &s) { s << Carbon_MPv42ErrInfo(errorBar()); }) << 80;
    // Each of the two error parts loses 4 bytes in the short form, which takes the whole from 80
    // to 72.
    QTest::newRow("error bars short") << Writer([](QDataStream &s) { Carbon_MPv42ErrInfo(errorBar()).writeToStream(s, 1); }) << 72;
    QTest::newRow("arrow head") << Writer([](QDataStream &s) { s << Carbon_MPv42ArrowHead(ArrowHead(3)); }) << 8;
    QTest::newRow("LDEF") << Writer([](QDataStream &s) { s << Carbon_MPv42LDEF(LAttributes(), OldMPFontList()); }) << 16;
    // An empty slot takes the same 26 bytes as a line slot, a 4-byte header and 22 more, so a slot
    // of a plain line and an empty one can stand in each other's place without moving what
    // follows.
    QTest::newRow("empty slot") << Writer([](QDataStream &s) { s << Carbon_Object(); }) << 26;
    QTest::newRow("line slot") << Writer([](QDataStream &s) { s << Carbon_LineObject(PlotObject(new LineObject(QLineF(1, 2, 3, 4), Attributes()))); }) << 4 + 22;
    QTest::newRow("function") << Writer([](QDataStream &s) { s << Carbon_FunctionPlotOptions(); }) << 324;
    QTest::newRow("dot") << Writer([general](QDataStream &s) { s << Carbon_DotPlotOptions(general); }) << 10;
    QTest::newRow("drop lines 99") << Writer([](QDataStream &s) { s << Carbon_MPv42VDropSettings(variables()); }) << 1188;
    QTest::newRow("drop lines 20") << Writer([](QDataStream &s) { Carbon_MPv42VDropSettings(variables()).writeToStream(s, 1); }) << 240;
    // As with the pie sizes, the selector is the index into the size table.
    for (int selector : {0, 1, 2})
        QTest::addRow("selection %d", selector)
            << Writer([selector](QDataStream &s) { Carbon_MPv42VSelect(selection()).writeToStream(s, selector); })
            << QVector<int>{17042, 2722, 2562}[selector];
    // A selector outside 0 to 2 writes no bytes at all. The cut-stream rows leave selector 3 out,
    // since an empty record cannot differ from its default.
    QTest::newRow("selection selector 3") << Writer([](QDataStream &s) { Carbon_MPv42VSelect(selection()).writeToStream(s, 3); }) << 0;
    QTest::newRow("LAxis") << Writer([](QDataStream &s) { s << Carbon_LAxis(1, 2, 3); }) << 18;
    QTest::newRow("LAxisInfo") << Writer([](QDataStream &s) { s << Carbon_LAxisInfo(Limits()); }) << 72;
    QTest::newRow("layout list item") << Writer([](QDataStream &s) { s << Carbon_LayoutPlotListItem(); }) << 258;
    // Fit: type, values, 11 doubles, 5 parameters, id, count, 2 x 4 doubles, reference, 10 doubles.
    QTest::newRow("fit") << Writer([](QDataStream &s) { s << Carbon_RegInfo(fit()); }) << 2 + 2 + 88 + 10 + 2 + 4 + 64 + 2 + 80;
    // With selector 2 the point count takes 2 bytes in place of 4, the sixth term of the sum, so
    // the total is 252 where the row above gives 254. A reader has to use the selector the bytes
    // were written with.
    QTest::newRow("fit selector 2") << Writer([](QDataStream &s) { Carbon_RegInfo(fit()).writeToStream(s, 2); }) << 2 + 2 + 88 + 10 + 2 + 2 + 64 + 2 + 80;
}

void tst_OldPlotRecords::sizes()
{
    QFETCH(Writer, write);
    QFETCH(int, size);
    // Runs the row's writer into a byte array and looks at the length alone; the contents are the
    // business of bytes().
    QCOMPARE(written(write).size(), size);
}

// The rows reuse the Writer type for reading, since both are a function on a QDataStream. The
// records are local to each lambda and dropped, because the test looks just at how far the stream
// moved.
void tst_OldPlotRecords::readOnlySizes_data()
{
    // Records without a writer: how many bytes a read of plenty takes.
    QTest::addColumn<Writer>("read");
    QTest::addColumn<int>("size");
    QTest::newRow("version-1.0 error bars") << Writer([](QDataStream &s) { Carbon_MPv10ErrInfo r; s >> r; }) << 34;
    QTest::newRow("version-1.0 ticks") << Writer([](QDataStream &s) { Carbon_MPv10Tics r; s >> r; }) << 14;
    QTest::newRow("version-1.0 PREC") << Writer([](QDataStream &s) { Carbon_MPv10PRECinfo r; s >> r; }) << 6;
    QTest::newRow("version-1.0 sup PREC") << Writer([](QDataStream &s) { Carbon_MPv10SupPRECinfo r; s >> r; }) << 46;
    QTest::newRow("version-1.0 axis") << Writer([](QDataStream &s) { Carbon_MPv10Axis r; s >> r; }) << 60;
    QTest::newRow("version-1.0 limits") << Writer([](QDataStream &s) { Carbon_MPv10LAxis r; s >> r; }) << 10;
    QTest::newRow("version-1.0 limit info") << Writer([](QDataStream &s) { Carbon_MPv10LAxisInfo r; s >> r; }) << 30;
    QTest::newRow("old plot options") << Writer([](QDataStream &s) { Carbon_MPOldPlotOptions r; s >> r; }) << 54;
    QTest::newRow("old box item") << Writer([](QDataStream &s) { Carbon_OldBoxItem r; s >> r; }) << 22;
    QTest::newRow("old arrow item") << Writer([](QDataStream &s) { Carbon_OldArrowItem r; s >> r; }) << 16;
    // Variant 1 is 4 bytes shorter than the layout the stream operator reads in the next row.
    QTest::newRow("plot defaults 1") << Writer([](QDataStream &s) { Carbon_MPPlotDefaults r; r.readFromStream(s, 1); }) << 72;
    QTest::newRow("plot defaults 2") << Writer([](QDataStream &s) { Carbon_MPPlotDefaults r; s >> r; }) << 76;
    QTest::newRow("object header") << Writer([](QDataStream &s) { Carbon_Object r; s >> r; }) << 4;
    // The braces matter: with parentheses this would declare a function instead of a record. The
    // header is handed in rather than read, so the 54 bytes are the body alone.
    QTest::newRow("layout frame body") << Writer([](QDataStream &s) { Carbon_LayoutObject r{Carbon_Object()}; s >> r; }) << 54;
}

// Checks a size from both sides: with plenty of input the read stops exactly at the expected
// position, and with one byte less it fails.
void tst_OldPlotRecords::readOnlySizes()
{
    QFETCH(Writer, read);
    QFETCH(int, size);
    // Bytes of 1: every length and count in them is zero or small, and the
    // object header is not empty (flags 0), the box kind 1 (no picture).
    QByteArray plenty(400, '\0');
    // Leaves the bytes 00 01 repeated, so an aligned big-endian 16-bit word reads as 1. The step
    // of two writes to i + 1, so the buffer length has to stay even.
    for (int i = 0; i < plenty.size(); i += 2)
        plenty[i + 1] = '\1';
    {
        QDataStream in(plenty);
        read(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // The position in the underlying device is the number of bytes consumed, which is the size
        // a writer would have shown had the record one.
        QCOMPARE(int(in.device()->pos()), size);
    }
    // One byte short of the record. If this read still succeeded, the last byte would not have
    // been read as data and the size in the row would be wrong.
    QDataStream cut(plenty.left(size - 1));
    read(cut);
    QVERIFY(cut.status() != QDataStream::Ok);
}

// Rows pair a writer with the exact bytes it has to produce. Numbers are big-endian, the
// QDataStream default, and the spaces in the hex strings mark the fields.
void tst_OldPlotRecords::bytes_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QByteArray>("expected");
    const AxisOptions axes = axisOptions();
    // The second value is remapped too: 17 is stored as 0x15, which is 21, while the first goes
    // from 6 to 0x14, which is 20. The colour 300 is 0x012C and keeps its low byte 2C.
    QTest::newRow("attributes, pattern 6 as 20, colour 300 as 44")
        << Writer([](QDataStream &s) { s << Carbon_MPAttributes(attributes(6, 17, 300, 255, 11, 8)); })
        << hex("14 15 2C FF 0B 08");
    GeneralPlotOptions polar;
    polar.polarClockwise = 1;
    polar.polarCircleGrid = 2;
    polar.polarThetaR = 3;
    polar.polarReferenceAngle = 4;
    // The four polar values are not adjacent: the option 7 comes right after the first one, and
    // the two flag bytes sit before the reference angle. The flags are stored second before first,
    // so true, false becomes 00 01.
    QTest::newRow("plot block") << Writer([polar](QDataStream &s) { s << Carbon_MPv42PlotGen(polar, true, false, 7); })
                                << hex("0001 0007 0002 0003 00 01 0004 0000 0000");
    // The last three words are the constructor's three numbers 5, 6 and 7; the five before them
    // come from the axis options.
    QTest::newRow("extras") << Writer([axes](QDataStream &s) { s << Carbon_MPv42Extras(axes, 5, 6, 7); })
                            << hex("0009 0008 0005 0004 0064 0005 0006 0007");
    GeneralPlotOptions histogram;
    // One bit above the low 16, so 0x18001 comes out as 8001. The negative bin count -2 is stored
    // in two's complement as FFFE.
    histogram.histogramOptions.bits = 0x18001;
    histogram.fixedBinCount = 3;
    histogram.binCount = -2;
    QTest::newRow("histogram, flag word cut to 16 bits")
        << Writer([histogram](QDataStream &s) { s << Carbon_MPV42HistInfo(histogram); }) << hex("8001 0003 FFFE");
    // 4018000000000000 is the double 6.0, the first argument of tics().
    QTest::newRow("tick block") << Writer([](QDataStream &s) { s << Carbon_MPv42Tics(tics(6, 2)); })
                                << hex("0000 0001 0002 0002 4018000000000000 0000 0000");
    // The words are 11, 21, 31, 0, 41, 51 and 0 in decimal. The zeros stand in fixed places in the
    // middle and at the end and have to be kept for the 14-byte size.
    QTest::newRow("axis colour") << Writer([axes](QDataStream &s) { s << Carbon_MPv42AxisColor(axes.y); })
                                 << hex("000B 0015 001F 0000 0029 0033 0000");
    // Four different values, so the order of the doubles is fixed by the row: linear A, power A,
    // linear B, power B, read as 1, 2, -1 and 0.5. A zero word stands between the type and the
    // doubles.
    ALink link;
    link.type = 2;
    link.linearA = 1;
    link.powerA = 2;
    link.linearB = -1;
    link.powerB = 0.5;
    QTest::newRow("link") << Writer([link](QDataStream &s) { s << Carbon_MPv42ALink(link); })
                          << hex("0002 0000 3FF0000000000000 4000000000000000 BFF0000000000000 3FE0000000000000");
    AxisPosition position;
    position.mode = 1;
    position.percent = 1;
    position.value = 2;
    // Both halves round towards positive infinity: 10.5 becomes 11 and -3.5 becomes -3, not -4.
    // The vertical value is written first, so the bytes are FFFD for -3 and then 000B for 11.
    position.offset = QPointF(10.5, -3.5);
    QTest::newRow("position, offset rounded halves up")
        << Writer([position](QDataStream &s) { s << Carbon_MPv42AxisPos(position); })
        << hex("0001 3FF0000000000000 4000000000000000 FFFD 000B");
    ErrOptions err = errOptions(0);
    // 200 is above the range of a signed byte and comes out as C8, so the row also fixes that the
    // kind is stored in one byte without clamping.
    err.upperType = 200;
    QTest::newRow("error part, kind in a byte, bit 1 inverted")
        << Writer([err](QDataStream &s) { s << Carbon_MPv42ErrData(err); })
        << hex("4016000000000000 3FD0000000000000 4000000000000000 C8 04 0003 0004 0008 000C 0003");
    // The same head is used again in the line row further down, where its 8 bytes close the slot.
    ArrowHead head(3);
    head.length = 10;
    head.height = 4;
    head.inset = 8;
    QTest::newRow("arrow head") << Writer([head](QDataStream &s) { s << Carbon_MPv42ArrowHead(head); })
                                << hex("000A 0004 0008 03 00");
    // The font list handed in below is empty, so the family cannot be found and the id falls back
    // to 1. roundTrips covers the other case, a family that is in the list.
    LAttributes label;
    label.rotation = 2;
    label.family = QStringLiteral("NoSuchFamily");
    label.style = LAttributes::Bold | LAttributes::Overline;
    label.size = 14;
    label.color = 5;
    label.kind = 3;
    label.justification = LAttributes::Centred;
    label.opaque = true;
    // The size word is computed with convertToOldTextSize rather than spelled out, so the row
    // checks where the converted size stands and not the conversion itself. The 18 passed last
    // appears as 0012.
    QTest::newRow("LDEF, alignment 2 and flag as 17, unknown family as 1")
        << Writer([label](QDataStream &s) { s << Carbon_MPv42LDEF(label, OldMPFontList(), 18); })
        << (hex("0002 0001 0009") + written([](QDataStream &s) { s << convertToOldTextSize(14); }) +
            hex("0005 0003 0012 0011"));
    // Changing label here does not touch the row above, because its lambda took a copy.
    label.justification = LAttributes::Right;
    label.opaque = false;
    QTest::newRow("LDEF, alignment 1 as 256")
        << Writer([label](QDataStream &s) { s << Carbon_MPv42LDEF(label, OldMPFontList(), 0); })
        << (hex("0002 0001 0009") + written([](QDataStream &s) { s << convertToOldTextSize(14); }) +
            hex("0005 0003 0000 0100"));
    // The slot starts with 01FF where the line below has its type 0001, and the rest is zeros up
    // to the common 26 bytes.
    QTest::newRow("empty slot") << Writer([](QDataStream &s) { s << Carbon_Object(); })
                                << (hex("01FF0000") + QByteArray(22, '\0'));
    // Coordinates are rounded and written vertical first: the start (20.5, 10) becomes 000A 0015
    // and the end (-3, 7.4) becomes 0007 FFFD. Six attribute bytes and the arrow head follow.
    auto *line = new LineObject(head, QLineF(20.5, 10, -3, 7.4), attributes(0, 1, 4, 0, 2, 1));
    // The row captures this holder instead of the bare pointer, since the writer runs after this
    // function has returned.
    const PlotObject lineHolder(line);
    QTest::newRow("line") << Writer([lineHolder](QDataStream &s) { writeOldPlotObject(s, lineHolder, OldMPFontList(), TableLabelOptions()); })
                          << hex("00010000 000A 0015 0007 FFFD 00 01 04 00 02 01 000A 0004 0008 03 00");
    // The name is a length byte followed by 255 bytes of room. "Plot" takes 04, four characters
    // and 251 zeros, which with the 2-byte number gives 258.
    Carbon_LayoutPlotListItem item;
    item.itemNumber = 3;
    item.name = QStringLiteral("Plot");
    QTest::newRow("layout list item") << Writer([item](QDataStream &s) { s << item; })
                                      << (hex("0003 04") + QByteArray("Plot") + QByteArray(251, '\0'));
}

void tst_OldPlotRecords::bytes()
{
    QFETCH(Writer, write);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex so a mismatch prints readable bytes; comparing the raw arrays would
    // find the same differences.
    QCOMPARE(written(write).toHex(' '), expected.toHex(' '));
}

// The 99-segment pie block is stored in two byte orders: big-endian up to byte 1952 and low byte
// first from there on. The test checks a value on each side, one point that crosses the change,
// and that the reader undoes it.
void tst_OldPlotRecords::pieBlockByteOrder()
{
    const Carbon_MPv42PieInfo record(pieInfo());
    const QByteArray block = written([&](QDataStream &s) { record.writeToStream(s, 0); });
    QCOMPARE(block.size(), 2584);
    // Pie rectangle top (20) big-endian at the start; R[99] points are the last
    // 396 bytes before the final value, stored low byte first: the last value 42.
    QCOMPARE(block.left(2), hex("0014"));
    QCOMPARE(block.right(2), hex("2A00"));
    // Point 40 of Q straddles byte 1952: its v (300 + 40) big-endian, its h (80) low byte first.
    const int q40 = 8 + 792 + 3 * 198 + 396 + 40 * 4;
    QCOMPARE(q40, 1950);
    // 340 is 0x0154 and stands as 01 54, while 80 is 0x0050 and stands as 50 00. Both halves of
    // one point are needed to pin the change to byte 1952.
    QCOMPARE(block.mid(q40, 4), hex("0154 5000"));
    Carbon_MPv42PieInfo back;
    QDataStream in(block);
    back.readFromStream(in, 0);
    QCOMPARE(in.status(), QDataStream::Ok);
    // The expected side goes through the same record without the stream, so this comparison is
    // about the bytes and not about what the conversion into the record may alter.
    QCOMPARE(back.getCurrentPieInfo(), Carbon_MPv42PieInfo(pieInfo()).getCurrentPieInfo());
    PieInfo expected = pieInfo();
    // Compared with the source values directly: the second handle array lies on both sides of the
    // byte order change, and the start angles lie wholly before it.
    QCOMPARE(back.getCurrentPieInfo().handles2, expected.handles2);
    QCOMPARE(back.getCurrentPieInfo().startAngles, expected.startAngles);
}

// Each row holds a filled record's bytes, the bytes of a default one and a function that reads and
// writes back. A new record must be given values that differ from its defaults, or cutStreams()
// rejects the row.
void tst_OldPlotRecords::cutStreams_data()
{
    // Every cut of a record's bytes sets the status, and what was not read
    // whole keeps the default: written back, every byte from the cut on is
    // the default record's, every byte before it the full record's or the default's.
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QByteArray>("defaults");
    QTest::addColumn<Reread>("reread");
    const AxisOptions axes = axisOptions();
    GeneralPlotOptions general;
    // These values feed three rows, the plot block, the histogram and the dot options, and each of
    // those needs at least one field away from its default.
    general.polarThetaR = 5;
    general.histogramOptions.bits = 0x31;
    general.binCount = 4;
    general.dotOffset = 3;
    general.dotShowMean = true;
    auto row = [](const char *name, const QByteArray &full, const QByteArray &defaults, const Reread &r) {
        QTest::newRow(name) << full << defaults << r;
    };
    row("attributes", written([](QDataStream &s) { s << Carbon_MPAttributes(attributes(7, 2, 9, 8, 3, 2)); }),
        written([](QDataStream &s) { s << Carbon_MPAttributes(); }), plainReread<Carbon_MPAttributes>());
    // Fields are set across the record, including one called unused, so a field that is read but
    // not written back would be noticed by the uncut comparison.
    Carbon_MPOlePictData ole;
    ole.firstMode = 2;
    ole.secondMode = 1;
    ole.firstSize = Carbon_Point(400, 300);
    ole.secondSize = Carbon_Point(500, 350);
    ole.thirdFlag = 1;
    ole.unused1 = 77;
    // Capturing by reference is fine in this function, because written() runs the lambda before
    // the row is made. The Reread is the part that is called later, and it holds its own copies.
    row("picture export", written([&](QDataStream &s) { s << ole; }), written([](QDataStream &s) { s << Carbon_MPOlePictData(); }),
        plainReread<Carbon_MPOlePictData>());
    for (int variant : {0, 1, 2})
        row(qPrintable(QStringLiteral("pie %1").arg(variant)),
            written([&](QDataStream &s) { Carbon_MPv42PieInfo(pieInfo()).writeToStream(s, variant); }),
            written([&](QDataStream &s) { Carbon_MPv42PieInfo().writeToStream(s, variant); }),
            variantReread<Carbon_MPv42PieInfo>(variant));
    row("PREC", written([](QDataStream &s) { s << Carbon_MPv42PRECinfo(labelFormat()); }),
        written([](QDataStream &s) { s << Carbon_MPv42PRECinfo(); }), plainReread<Carbon_MPv42PRECinfo>());
    row("plot block", written([&](QDataStream &s) { s << Carbon_MPv42PlotGen(general, true, true, 9); }),
        written([](QDataStream &s) { s << Carbon_MPv42PlotGen(); }), plainReread<Carbon_MPv42PlotGen>());
    row("extras", written([&](QDataStream &s) { s << Carbon_MPv42Extras(axes, 4, 5, 6); }),
        written([](QDataStream &s) { s << Carbon_MPv42Extras(); }), plainReread<Carbon_MPv42Extras>());
    row("histogram", written([&](QDataStream &s) { s << Carbon_MPV42HistInfo(general); }),
        written([](QDataStream &s) { s << Carbon_MPV42HistInfo(); }), plainReread<Carbon_MPV42HistInfo>());
    row("axis scale", written([](QDataStream &s) {
            Carbon_MPv42AxisScale r;
            // One changed element is enough to tell this record from a default one.
            r.d[3] = 4;
            s << r;
        }),
        written([](QDataStream &s) { s << Carbon_MPv42AxisScale(); }), plainReread<Carbon_MPv42AxisScale>());
    row("tick block", written([](QDataStream &s) { s << Carbon_MPv42Tics(tics(7, 3)); }),
        written([](QDataStream &s) { s << Carbon_MPv42Tics(); }), plainReread<Carbon_MPv42Tics>());
    row("axis", written([&](QDataStream &s) { s << Carbon_MPv42Axis(axes.y); }),
        written([](QDataStream &s) { s << Carbon_MPv42Axis(); }), plainReread<Carbon_MPv42Axis>());
    row("axis colours", written([&](QDataStream &s) { s << Carbon_MPv42AxisColorInfo(axes); }),
        written([](QDataStream &s) { s << Carbon_MPv42AxisColorInfo(); }), plainReread<Carbon_MPv42AxisColorInfo>());
    // The type is the first field of the link record and powerB the last, so the filled record
    // differs from the default at both ends.
    ALink link;
    link.type = 3;
    link.powerB = 4;
    row("link", written([&](QDataStream &s) { s << Carbon_MPv42ALink(link); }),
        written([](QDataStream &s) { s << Carbon_MPv42ALink(); }), plainReread<Carbon_MPv42ALink>());
    row("positions", written([&](QDataStream &s) { s << Carbon_MPv42AxisPosition(axes); }),
        written([](QDataStream &s) { s << Carbon_MPv42AxisPosition(); }), plainReread<Carbon_MPv42AxisPosition>());
    row("breaks", written([&](QDataStream &s) { s << Carbon_MPv42AxisBreaks(axes); }),
        written([](QDataStream &s) { s << Carbon_MPv42AxisBreaks(); }), plainReread<Carbon_MPv42AxisBreaks>());
    for (int selector : {0, 1})
        row(qPrintable(QStringLiteral("variables %1").arg(selector)),
            written([&](QDataStream &s) { Carbon_MPv42VariableSettings(variables()).writeToStream(s, selector); }),
            written([&](QDataStream &s) { Carbon_MPv42VariableSettings().writeToStream(s, selector); }),
            variantReread<Carbon_MPv42VariableSettings>(selector));
    for (int selector : {0, 1})
        row(qPrintable(QStringLiteral("error bars %1").arg(selector)),
            written([&](QDataStream &s) { Carbon_MPv42ErrInfo(errorBar()).writeToStream(s, selector); }),
            written([&](QDataStream &s) { Carbon_MPv42ErrInfo().writeToStream(s, selector); }),
            variantReread<Carbon_MPv42ErrInfo>(selector));
    ArrowHead head(7);
    row("arrow head", written([&](QDataStream &s) { s << Carbon_MPv42ArrowHead(head); }),
        written([](QDataStream &s) { s << Carbon_MPv42ArrowHead(); }), plainReread<Carbon_MPv42ArrowHead>());
    LAttributes label;
    label.rotation = 1;
    label.size = 30;
    label.color = 4;
    label.kind = 2;
    label.justification = 2;
    row("LDEF", written([&](QDataStream &s) { s << Carbon_MPv42LDEF(label, OldMPFontList(), 5); }),
        written([](QDataStream &s) { s << Carbon_MPv42LDEF(); }), plainReread<Carbon_MPv42LDEF>());
    FunctionPlotOptions function;
    function.xMin = -2;
    function.xMax = 8;
    function.points = 50;
    function.reserved = 3;
    function.degrees = 0;
    function.function = QStringLiteral("sin(x)");
    row("function", written([&](QDataStream &s) { s << Carbon_FunctionPlotOptions(function); }),
        written([](QDataStream &s) { s << Carbon_FunctionPlotOptions(); }), plainReread<Carbon_FunctionPlotOptions>());
    row("dot", written([&](QDataStream &s) { s << Carbon_DotPlotOptions(general); }),
        written([](QDataStream &s) { s << Carbon_DotPlotOptions(); }), plainReread<Carbon_DotPlotOptions>());
    for (int shortForm : {0, 1})
        row(qPrintable(QStringLiteral("drop lines %1").arg(shortForm)),
            written([&](QDataStream &s) { Carbon_MPv42VDropSettings(variables()).writeToStream(s, shortForm); }),
            written([&](QDataStream &s) { Carbon_MPv42VDropSettings().writeToStream(s, shortForm); }),
            variantReread<Carbon_MPv42VDropSettings>(shortForm));
    // All three layouts that write bytes. The longest, selector 0, has 17042 bytes and dominates
    // the running time of cutStreams().
    for (int selector : {0, 1, 2})
        row(qPrintable(QStringLiteral("selection %1").arg(selector)),
            written([&](QDataStream &s) { Carbon_MPv42VSelect(selection()).writeToStream(s, selector); }),
            written([&](QDataStream &s) { Carbon_MPv42VSelect().writeToStream(s, selector); }),
            variantReread<Carbon_MPv42VSelect>(selector));
    row("data limits", written([&](QDataStream &s) { s << Carbon_LAxisInfo(axes.getAxisLimits()); }),
        written([](QDataStream &s) { s << Carbon_LAxisInfo(); }), plainReread<Carbon_LAxisInfo>());
    Carbon_LayoutPlotListItem item;
    item.itemNumber = 4;
    item.name = QStringLiteral("A plot");
    row("layout list item", written([&](QDataStream &s) { s << item; }),
        written([](QDataStream &s) { s << Carbon_LayoutPlotListItem(); }), plainReread<Carbon_LayoutPlotListItem>());
}

// First reads the whole record and expects its own bytes back, then repeats the read for each
// shorter length. This shows that a short read is reported and that no field is left holding part
// of a value.
void tst_OldPlotRecords::cutStreams()
{
    QFETCH(QByteArray, full);
    QFETCH(QByteArray, defaults);
    QFETCH(Reread, reread);
    // The byte-by-byte comparison below indexes all three arrays with one counter, so they have to
    // be equally long.
    QCOMPARE(full.size(), defaults.size());
    QVERIFY(full != defaults);
    QDataStream::Status status = QDataStream::Ok;
    QCOMPARE(reread(full, status), full);
    QCOMPARE(status, QDataStream::Ok);
    // Starts at 0, an empty stream, and stops one byte short of the full record. The work grows
    // with the square of the size: for the 17042-byte selection it is some 290 million byte
    // comparisons.
    for (int cut = 0; cut < full.size(); ++cut) {
        const QByteArray back = reread(full.left(cut), status);
        QVERIFY2(status != QDataStream::Ok, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QCOMPARE(back.size(), full.size());
        for (int i = 0; i < full.size(); ++i) {
            // A byte before the cut may be the default's because its field was not whole. For a
            // two-byte field at bytes 4 and 5 cut at 5, byte 4 was there but the field was not, so
            // both bytes come back as defaults.
            const bool fine = i >= cut ? back[i] == defaults[i] : (back[i] == full[i] || back[i] == defaults[i]);
            if (!fine)
                QFAIL(qPrintable(QStringLiteral("cut at %1: byte %2 is %3").arg(cut).arg(i).arg(quint8(back[i]))));
        }
    }
}

// The inputs are written by hand, since the writers would not produce such lengths. The family
// number chooses the reader in cutTails(): 0 an object slot, 1 bubbles, 2 a fit, and 3 an old box
// item.
void tst_OldPlotRecords::cutTails_data()
{
    // Records with lengths and counts: a cut, or a length past the bytes
    // left, sets the status and sizes nothing by the stored length.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("family");
    // The count 000A and the length 0x28 agree, 10 points of 4 bytes making 40, but 12 bytes
    // follow. The three points that are there must not be kept either.
    QTest::newRow("polygon of 10 points, 3 there")
        << (hex("00050000 0001 0002 0030 0040 000000000000 00000000 000A 01 00 00000028") + QByteArray(12, '\1')) << 0;
    // FFFFFFF0 is -16 as a signed 32-bit number, while the point count still says 10.
    QTest::newRow("polygon length negative") << hex("00050000 0001 0002 0030 0040 000000000000 00000000 000A 01 00 FFFFFFF0 0001 0002") << 0;
    // The largest signed 32-bit length with two bytes behind it. Adding anything to it overflows,
    // so a check has to compare it with the bytes left.
    QTest::newRow("picture length past the end") << hex("00090000 0001 0002 0030 0040 000000000000 00000000 0000 0000 7FFFFFFF 1122") << 0;
    // The smallest signed 32-bit number, which stays out of range even when its sign is dropped.
    QTest::newRow("table length negative") << hex("00080000 0001 0002 0030 0040 000000000000 00000000 0000 0000 80000000") << 0;
    // The first length, 1, is met by the byte AA, so the reader gets as far as the second length
    // of 0x00100000 with nothing behind it.
    QTest::newRow("EPS second length past the end")
        << hex("000E0000 0001 0002 0030 0040 000000000000 00000000 0000 0000 0000000000000000 00000001 AA 00100000") << 0;
    QTest::newRow("sub-object first length past the end") << hex("000D0000 0001 0002 0030 0040 000000000000 00000000 0000 0000 00001000") << 0;
    QTest::newRow("bubbles: count past the end") << hex("0064 003C 00100000 0001 0002") << 1;
    // The single bubble is complete in its 8 bytes. The scale count of 0x01000000 then promises
    // over 16 million doubles where one follows.
    QTest::newRow("bubbles: scale count past the end") << hex("0064 003C 00000001 0001 0002 0003 0004 01000000 3FF0000000000000") << 1;
    QTest::newRow("fit: point count past the end") << (hex("0001 0002") + QByteArray(88, '\0') + hex("0000000000000000000000 000F4240")) << 2;
    QTest::newRow("fit: negative point count") << (hex("0001 0002") + QByteArray(88, '\0') + hex("0000000000000000000000 FFFFFFFF")) << 2;
    // The picture length comes after the 22 bytes that readOnlySizes() measures for an item
    // without a picture. It asks for 1048576 bytes and two are left.
    QTest::newRow("box item picture past the end") << hex("0001 0001 0002 0030 0040 000C 00 01 0021 0000 00000000 00100000 1122") << 3;
}

// In each family the status has to show the failure, and the list or block whose length was not
// met has to be empty rather than partly filled or sized by the stored length.
void tst_OldPlotRecords::cutTails()
{
    QFETCH(QByteArray, input);
    QFETCH(int, family);
    QDataStream in(input);
    switch (family) {
    case 0: {
        const PlotObject object = readOldPlotObject(in, OldMPFontList());
        QVERIFY(in.status() != QDataStream::Ok);
        // The slot is still a holder; a polygon keeps no points it could not read.
        if (object.getType() == PolygonObjectType)
            QVERIFY(static_cast<const PolygonObject *>(object.getObject())->getPolyPoints().isEmpty());
        // The type is known from the header, so a picture object may still come back; its data has
        // to be empty because the stored length was not met.
        if (object.getType() == MacPictObjectType)
            QVERIFY(static_cast<const MacPictObject *>(object.getObject())->getPictData().isEmpty());
        break;
    }
    case 1: {
        Carbon_BubblePlotData r;
        in >> r;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(r.scaleValues.isEmpty());
        // One bubble may remain in the row where the bubble itself was complete and just the scale
        // list was short. In the other row 4 bytes are left, too few for even one.
        QVERIFY(r.x.size() <= 1);
        break;
    }
    case 2: {
        Carbon_RegInfo r;
        in >> r;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(r.xPoints.isEmpty() && r.yPoints.isEmpty());
        // The count handed on has to agree with the empty point lists. Code that loops up to
        // pointCount would otherwise run past their end.
        QCOMPARE(r.getRegInfo().pointCount, 0);
        break;
    }
    default: {
        Carbon_OldBoxItem r;
        in >> r;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(r.picture.isEmpty());
        // The item still converts to a picture object after the failed read, so the caller gets
        // the expected kind with no picture in it.
        QCOMPARE(r.getPlotObject(true, 0).getType(), short(MacPictObjectType));
        break;
    }
    }
}

// Writes each record, reads it back and compares the value rebuilt from it. The inputs are values
// the old layouts can hold; shortFormLosses() covers those they cannot.
void tst_OldPlotRecords::roundTrips()
{
    const AxisOptions axes = axisOptions();
    // Checks that the read takes exactly what the write produced: no error and nothing left over.
    // A failed check returns from this lambda alone, so the comparisons after the call still run,
    // with the test already marked as failed.
    auto through = [](const Writer &write, const std::function<void(QDataStream &)> &read) {
        const QByteArray bytes = written(write);
        QDataStream in(bytes);
        read(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
    };
    {
        // 200 and 255 would turn negative in a signed byte, so getting them back shows that these
        // bytes are read as unsigned.
        const Attributes a = attributes(22, 19, 200, 255, 11, 7);
        Carbon_MPAttributes r;
        through([&](QDataStream &s) { s << Carbon_MPAttributes(a); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getAttributes(), a);
    }
    {
        Carbon_MPv42PRECinfo r;
        through([&](QDataStream &s) { s << Carbon_MPv42PRECinfo(labelFormat()); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getLabelFormat(), labelFormat());
    }
    {
        GeneralPlotOptions options;
        options.polarClockwise = 1;
        options.polarCircleGrid = 2;
        options.polarThetaR = 3;
        options.polarReferenceAngle = 90;
        // Fits in 16 bits and so survives the narrowed flag word, unlike the value used in
        // bytes_data().
        options.histogramOptions.bits = 0x311;
        options.fixedBinCount = 1;
        options.binCount = 12;
        options.binSize = 0.5;
        options.binReference = 2;
        options.binsAddedToMax = 1;
        options.binsSubtractedFromMin = 2;
        options.dotOffset = 4;
        options.dotScatterOverlapping = true;
        options.dotDuplicatesAsLine = true;
        options.maxBubbleSize = 44;
        options.bubbleSizeByArea = 1;
        Carbon_MPv42PlotGen gen;
        Carbon_MPV42HistInfo hist(options);
        Carbon_DotPlotOptions dot;
        // Three records go through one stream without any marks between them, so the reads have to
        // come in the order of the writes.
        through([&](QDataStream &s) { s << Carbon_MPv42PlotGen(options, true, false, 5) << Carbon_MPV42HistInfo(options) << Carbon_DotPlotOptions(options); },
                [&](QDataStream &s) { s >> gen >> hist >> dot; });
        GeneralPlotOptions back;
        gen.getPolarOptions(back);
        hist.getHistogramOptions(back);
        dot.getDotPlotOptions(back);
        // The two bubble fields are copied over from the source, so the comparison of the whole
        // options below does not test them here.
        back.maxBubbleSize = options.maxBubbleSize;
        back.bubbleSizeByArea = options.bubbleSizeByArea;
        QCOMPARE(back, options);
        // The flags and the option belong to the plot block and not to the options, so they are
        // compared on the record itself.
        QCOMPARE(gen.firstFlag, qint8(1));
        QCOMPARE(gen.secondFlag, qint8(0));
        QCOMPARE(gen.option, short(5));
    }
    {
        // An AxisOptions is spread over ten records: four axes, two links, and one each for the
        // positions, breaks, colours and tick lengths.
        Carbon_MPv42Axis x, y, x2, y2;
        Carbon_MPv42ALink l1, l2;
        Carbon_MPv42AxisPosition positions;
        Carbon_MPv42AxisBreaks breaks;
        Carbon_MPv42AxisColorInfo colours;
        Carbon_MPv42Extras extras;
        AxisOptions source = axes;
        source.x2Link.type = 3;
        source.x2Link.linearA = 2;
        source.y2Link.powerB = -1;
        through(
            [&](QDataStream &s) {
                // The second y axis is written before the second x axis. The records carry no
                // name, so the read below has to follow this order or the two axes would be
                // exchanged.
                s << Carbon_MPv42Axis(source.x) << Carbon_MPv42Axis(source.y) << Carbon_MPv42Axis(source.y2)
                  << Carbon_MPv42Axis(source.x2) << Carbon_MPv42ALink(source.x2Link) << Carbon_MPv42ALink(source.y2Link)
                  << Carbon_MPv42AxisPosition(source) << Carbon_MPv42AxisBreaks(source)
                  << Carbon_MPv42AxisColorInfo(source) << Carbon_MPv42Extras(source, 0, 0, 0);
            },
            [&](QDataStream &s) { s >> x >> y >> y2 >> x2 >> l1 >> l2 >> positions >> breaks >> colours >> extras; });
        // Put together piece by piece. The axis getters take the current axis and return it filled
        // in; the later getters then set their share in the same object, so the axes are assigned
        // first.
        AxisOptions back;
        back.x = x.getAxis(back.x);
        back.y = y.getAxis(back.y);
        back.x2 = x2.getAxis(back.x2);
        back.y2 = y2.getAxis(back.y2);
        back.x2Link = l1.getALink();
        back.y2Link = l2.getALink();
        positions.getAxisPositions(back);
        breaks.getAxisBreaks(back);
        colours.getAxisColors(back);
        extras.getTicLengths(back);
        // Two axes are compared on their own first, so a failure there names the axis before the
        // comparison of everything does.
        QCOMPARE(back.x, source.x);
        QCOMPARE(back.y2, source.y2);
        QCOMPARE(back, source);
    }
    {
        const QVector<VariableSettings> source = variables();
        Carbon_MPv42VariableSettings styles;
        Carbon_MPv42VDropSettings drops;
        through([&](QDataStream &s) { s << Carbon_MPv42VariableSettings(source) << Carbon_MPv42VDropSettings(source); },
                [&](QDataStream &s) { s >> styles >> drops; });
        // Has to hold 99 entries beforehand, because the loop below writes into them by index.
        QVector<VariableSettings> back(99);
        styles.getVariables(back, 0);
        for (int i = 0; i < 99; ++i) {
            // The drop line settings travel in a record of their own and are merged in here, one
            // variable at a time, before the whole lists are compared.
            back[i].xDrop = drops.getXDropSettings(i);
            back[i].yDrop = drops.getYDropSettings(i);
        }
        QCOMPARE(back, source);
    }
    {
        Carbon_MPv42ErrInfo r;
        through([&](QDataStream &s) { s << Carbon_MPv42ErrInfo(errorBar()); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getEBar(), errorBar());
    }
    {
        ArrowHead head(8);
        head.length = 33;
        Carbon_MPv42ArrowHead r;
        through([&](QDataStream &s) { s << Carbon_MPv42ArrowHead(head); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getArrowHead(), head);
    }
    {
        OldMPFontList fonts;
        // Gives the family the id 22. The same list has to be used for writing and reading, since
        // the record stores the id and not the name.
        fonts.addFontListItem(OldMPFontListItem(QStringLiteral("Courier"), 22));
        LAttributes label;
        label.style = LAttributes::Italic | LAttributes::Underline;
        label.rotation = 3;
        label.justification = LAttributes::Right;
        label.family = QStringLiteral("Courier");
        label.size = 24;
        label.color = 9;
        label.kind = 4;
        label.opaque = true;
        Carbon_MPv42LDEF r;
        through([&](QDataStream &s) { s << Carbon_MPv42LDEF(label, fonts, 0); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.fontId, short(22));
        QCOMPARE(r.getLAttributes(fonts), label);
    }
    {
        FunctionPlotOptions function;
        function.xMin = -1;
        function.xMax = 3;
        function.points = 77;
        function.reserved = 2;
        function.degrees = 0;
        function.function = QStringLiteral("x^2+1");
        Carbon_FunctionPlotOptions r;
        through([&](QDataStream &s) { s << Carbon_FunctionPlotOptions(function); }, [&](QDataStream &s) { s >> r; });
        QVERIFY(r.hasFunction());
        QCOMPARE(r.getFunctionPlotOptions(), function);
    }
    {
        BubblePts bubbles;
        bubbles.bubbles = {BubblePt(), BubblePt()};
        bubbles.bubbles[0].pt = QPointF(3, -4);
        bubbles.bubbles[0].varIndex = 2;
        bubbles.bubbles[0].size = 12;
        bubbles.bubbles[1].pt = QPointF(-30, 40);
        bubbles.bubbles[1].varIndex = 5;
        bubbles.bubbles[1].size = 7;
        // Three scale values against two bubbles, so a reader that used one count for both lists
        // would fail.
        bubbles.scaleValues = {1.5, 2.5, 10};
        Carbon_BubblePlotData r;
        through([&](QDataStream &s) { s << Carbon_BubblePlotData(bubbles, GeneralPlotOptions()); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getBubblePts().bubbles, bubbles.bubbles);
        QCOMPARE(r.getBubblePts().scaleValues, bubbles.scaleValues);
    }
    {
        const PlotSelection source = selection();
        Carbon_MPv42VSelect r;
        through([&](QDataStream &s) { s << Carbon_MPv42VSelect(source); }, [&](QDataStream &s) { s >> r; });
        const PlotSelection back = r.getPlotSelection();
        // The two selections are compared by the bytes of their own stream form, so the check
        // covers whatever that form writes.
        QCOMPARE(written([&](QDataStream &s) { back.writeToStream(s); }), written([&](QDataStream &s) { source.writeToStream(s); }));
    }
    {
        Carbon_RegInfo r;
        through([&](QDataStream &s) { s << Carbon_RegInfo(fit()); }, [&](QDataStream &s) { s >> r; });
        QCOMPARE(r.getRegInfo(), fit());
        RegInfo smooth(RegInfo::Weighted);
        smooth.order = 1;
        // Smoothing settings in place of points, and the layout of selector 2. The selector must
        // match on both sides because it changes the width of the point count.
        smooth.weightInfo = WeightInfo(0.25, 0.5, 6);
        Carbon_RegInfo s2;
        through([&](QDataStream &s) { Carbon_RegInfo(smooth).writeToStream(s, 2); }, [&](QDataStream &s) { s2.readFromStream(s, 2); });
        QCOMPARE(s2.getRegInfo(), smooth);
    }
    {
        Carbon_LayoutPlotListItem item;
        item.itemNumber = 9;
        // The accented letters have to survive the conversion to single bytes and back.
        item.name = QStringLiteral("Pressure \u00e9t\u00e9");
        Carbon_LayoutPlotListItem back;
        through([&](QDataStream &s) { s << item; }, [&](QDataStream &s) { s >> back; });
        QCOMPARE(back.itemNumber, item.itemNumber);
        QCOMPARE(back.name, item.name);
    }
}

// All objects go into one stream, one after another, and are read in the same order. An object
// that reads too much or too little shifts the next one, so the error shows there or at the final
// atEnd check.
void tst_OldPlotRecords::objectRoundTrips()
{
    // Every kind with an old layout: written, read back and compared through
    // the current object's own stream form.
    OldMPFontList fonts;
    QVector<PlotObject> objects;
    const Attributes a = attributes(3, 1, 200, 12, 2, 1);
    ArrowHead head(4);
    head.length = 20;
    objects << PlotObject(new LineObject(head, QLineF(10, 20, -30, 45), a));
    // Whole-number coordinates are used throughout, because the old form rounds to 16-bit integers
    // and fractions would not come back. Each shape has a slightly different rectangle, which
    // would reveal objects that were mixed up.
    objects << PlotObject(new BoxObject(QRectF(10, 20, 100, 50), a));
    objects << PlotObject(new RBoxObject(QRectF(11, 21, 101, 51), a));
    objects << PlotObject(new OvalObject(QRectF(12, 22, 102, 52), a));
    objects << PlotObject(new LegendBoxObject(QRectF(13, 23, 103, 53), a));
    // One arc for each of the four quadrants.
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        objects << PlotObject(new ArcObject(QRectF(14, 24, 60, 40), quadrant, a));
    auto *polygon = new PolygonObject(a);
    polygon->setPolyPoints({{1, 2}, {30, 4}, {5, 60}});
    // The frame is the bounding box of the points: x from 1 to 30 and y from 2 to 60, so 29 wide
    // and 58 high. The curve below is set up the same way, with 50 by 20.
    polygon->setFrame(QRectF(1, 2, 29, 58));
    polygon->setIsClosedCurve(true);
    objects << PlotObject(polygon);
    auto *bezier = new BezierObject(a);
    bezier->setBezierPoints({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 20}, {50, 10}});
    bezier->setFrame(QRectF(0, 0, 50, 20));
    objects << PlotObject(bezier);
    auto *group = new GroupObject(5, GroupObject::LegendGroup, a, 2, 3);
    group->frame = QRectF(5, 6, 70, 80);
    objects << PlotObject(group);
    auto *frame = new PlotDataObject(a);
    frame->axisId = 3;
    frame->nextId = 4;
    objects << PlotObject(frame);
    LayoutObjSizeRecord size;
    size.sameAsPlotWindow = false;
    size.useFrameSize = true;
    size.origin = QPointF(10, 20);
    size.axisSize = QSizeF(300, 200);
    size.frameSize = QSizeF(400, 250);
    auto *layout = new LayoutObject(QRectF(10, 20, 50, 80), 3, size, a);
    layout->setLayoutFlags(6);
    objects << PlotObject(layout);
    // The bounds are given as top, left, bottom, right: 2, 3, 42, 63. They are the same area as
    // the rectangle (3, 2) of 60 by 40 given to the picture object next.
    const QByteArray pict = pictwriter::PictWriter(pictwriter::PictWriter::V1, 2, 3, 42, 63).paintRect(5, 5, 30, 30).finish();
    objects << PlotObject(new MacPictObject(QRectF(20, 30, 60, 40), pict, QRectF(3, 2, 60, 40), a));
    // An empty slot last, so the atEnd check also covers that its filler bytes are consumed.
    objects << PlotObject();

    const QByteArray bytes = written([&](QDataStream &s) {
        for (const PlotObject &object : objects)
            writeOldPlotObject(s, object, fonts, TableLabelOptions());
    });
    QDataStream in(bytes);
    for (const PlotObject &object : objects) {
        const PlotObject back = readOldPlotObject(in, fonts);
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(back.isEmpty(), object.isEmpty());
        QCOMPARE(back.getType(), object.getType());
        // The empty slot has no object behind it, so the comparisons through getObject() have to
        // be skipped.
        if (!object.hasData())
            continue;
        QCOMPARE(back.getObject()->getAttributes(), a);
        // Compared as bytes of the current form, which reaches the fields of each kind without a
        // comparison written per class.
        QCOMPARE(written([&](QDataStream &s) { back.getObject()->writeToStream(s, 0); }),
                 written([&](QDataStream &s) { object.getObject()->writeToStream(s, 0); }));
    }
    QVERIFY(in.atEnd());
}

void tst_OldPlotRecords::shortFormLosses()
{
    // The 20-variable form keeps 20 variables; the others stay as they were.
    QVector<VariableSettings> source = variables();
    // This marker has no counterpart in the short form and comes back as 1, which is why variable
    // 3 is left out of the loop that expects equal values.
    source[3].main.marker = 37;
    Carbon_MPv42VariableSettings r;
    const QByteArray bytes = written([&](QDataStream &s) { Carbon_MPv42VariableSettings(source).writeToStream(s, 1); });
    QDataStream in(bytes);
    r.readFromStream(in, 1);
    QVector<VariableSettings> back(99);
    // A copy taken before the record is applied, so the loop from 20 to 98 can tell that those
    // variables were not written to.
    const QVector<VariableSettings> before = back;
    r.getVariables(back, 1);
    QCOMPARE(back[3].main.marker, short(1));
    for (int i = 0; i < 20; ++i)
        if (i != 3)
            QCOMPARE(back[i].main, source[i].main);
    for (int i = 20; i < 99; ++i)
        QCOMPARE(back[i], before[i]);

    // 16-bit window ids keep their low 16 bits, sign-extended.
    PlotSelection s = selection();
    // 70000 - 65536 leaves 4464. The other id, 40000, fits in 16 bits but has the top bit set, so
    // it reads as 40000 - 65536 = -25536.
    s.m_dataWindowId[0] = 70000;
    s.m_dataWindowId[1] = 40000;
    Carbon_MPv42VSelect v(s);
    QCOMPARE(v.getPlotSelection().m_dataWindowId[0], 4464);
    QCOMPARE(v.getPlotSelection().m_dataWindowId[1], 40000 - 65536);

    // Colours keep their low byte.
    QCOMPARE(Carbon_MPAttributes(attributes(0, 1, 300, 513, 2, 0)).getAttributes(), attributes(0, 1, 44, 1, 2, 0));
}

// Feeds each stored input file to runInput(), which has to return true for it. A new case is added
// by putting a .bin file in the folder.
void tst_OldPlotRecords::failInputs()
{
    const QDir folder(QFINDTESTDATA("fixtures/fail/oldplot"));
    const QStringList files = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
    // Without this check a folder with no matching files would let the loop run zero times and the
    // test pass.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file name is the failure message, since the loop gives no other hint which input was
        // being read.
        QVERIFY2(OldPlotRecordInputs::runInput(file.readAll()), qPrintable(name));
    }
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
MP_TEST_MAIN(tst_OldPlotRecords)
#include "tst_oldplotrecords.moc"
