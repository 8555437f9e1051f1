/*
 * Checks the binary records of the plot settings types: the bytes they write, what reading them
 * back gives, and how damaged input is refused. Factory functions build records with distinctive
 * values, and the tests share them. kindOf() wraps one such record in type-erased checks, and
 * kinds() collects these by name, so that the round trip, cut and header tests can run the same
 * steps over types with no common base. The remaining tests work on single types: flag helpers,
 * code tables, clear functions, and the few reads with rules of their own. Expected bytes are
 * spelled out as hex, so a changed field order or width shows up as a byte difference.
 */
#include "RecordBytes.h"

#include "plot/settings/LAttributes.h"
#include "plot/settings/ABreakInfo.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/ATics.h"
#include "plot/settings/Axis.h"
#include "plot/settings/AxisLabelPositions.h"
#include "plot/settings/AxisOptions.h"
#include "plot/settings/EBar.h"
#include "plot/settings/GeneralPlotOptions.h"
#include "richtext/LabelOptions.h"
#include "plot/settings/PieInfo.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotDimensions.h"
#include "plot/settings/VariableSettings.h"

#include <QtTest>

#include <functional>

using RecordBytes::hex;
using RecordBytes::readError;
using RecordBytes::written;

namespace
{

// The values differ from one another and from the defaults, so a swapped pair of fields changes
// the bytes. The negative and fractional ones have easily recognised patterns: -1 is
// BFF0000000000000 and -2.5 is C004000000000000. The options value 0x21 combines the bits 0x20 and
// 0x01.
ALimits customLimits()
{
    ALimits l;
    l.min = -1;
    l.max = 5;
    l.adjustedMin = -2.5;
    l.adjustedMax = 10;
    l.majorStep = 0.5;
    l.anchor = 3;
    l.majorIntervals = 7;
    l.stepUnit = 5;
    l.options = 0x21;
    l.autoAnchor = false;
    return l;
}

ATics customTics()
{
    ATics t;
    t.inside = false;
    t.outside = true;
    t.gridKind = 3;
    t.spacingMethod = 2;
    t.intervalCount = 12;
    t.step = 0.5;
    return t;
}

// Small integers are used even for the double fields, so each can be picked out in the expected
// bytes: omitFrom 3 is 4008..., omitTo 4 is 4010... and gapWidth 20 is 4034....
// clearAxisBreaksKeepsTheBreak() also relies on enabled being true here.
ABreakInfo customBreak()
{
    ABreakInfo b;
    b.enabled = true;
    b.postScale = 4;
    b.postScaleCode = 3;
    b.gapStyle = 2;
    b.postMajorMethod = 1;
    b.postMinorMethod = 1;
    b.postStepUnit = 6;
    b.omitFrom = 3;
    b.omitTo = 4;
    b.position = 0.5;
    b.gapWidth = 20;
    b.capLength = 10;
    b.postMajorStep = 2;
    b.postMajorIntervals = 5;
    b.postMinorIntervals = 4;
    b.postAdjustedMin = 1;
    return b;
}

// Values 1 to 24 in declaration order show the order of the record.
VariableSettings numberedVariable()
{
    VariableSettings v;
    short n = 1;
    for (VSettings *g : {&v.main, &v.fit}) {
        for (short *f : {&g->fillPattern, &g->marker, &g->lineColor, &g->fillColor, &g->lineStyle, &g->lineWidth,
                         &g->markerShow, &g->markerSize, &g->markerCount})
            *f = n++;
    }
    for (DropSettings *d : {&v.xDrop, &v.yDrop}) {
        d->style = n++;
        d->width = n++;
        d->color = n++;
    }
    return v;
}

// yOn stays false and dataWindowId is -1, so eBarClearKeepsSizes() has to change both before it
// can see clear() act on them. The -1 columns are written as 16 bits, FFFF, whereas the window id
// takes 32 bits, FFFFFFFF.
EBar customEBar()
{
    EBar b;
    b.xOn = true;
    b.x.percent = 5;
    b.x.fixedValue = 1;
    b.x.stdDevCount = 1;
    b.x.upperType = 0;
    b.x.lowerType = 3;
    b.x.upperColumn = -1;
    b.x.lowerColumn = 2;
    b.x.flags = 2;
    b.x.color = 55;
    b.x.lineWidth = 1;
    b.y.percent = 10;
    b.y.fixedValue = 0.5;
    b.y.stdDevCount = 2;
    b.y.upperType = 4;
    b.y.lowerType = 4;
    b.y.upperColumn = -1;
    b.y.lowerColumn = -1;
    b.y.flags = 0xA;
    b.y.color = 7;
    b.dataWindowId = -1;
    return b;
}

// Only some flags and offsets are set, so that their places show among zeros. In the record the
// flags come first, one byte each, with xLabelsMoved in the first, legendMoved in the sixth and
// labelBuilderFlag in the eighth. The rectangle is written as x, y, width and height.
AxisLabelPositions customPositions()
{
    AxisLabelPositions p;
    p.xLabelsMoved = true;
    p.legendMoved = true;
    p.labelBuilderFlag = true;
    p.xLabelsOffset = QPointF(1, 2);
    p.legendRect = QRectF(10, 20, 100, 0.5);
    return p;
}

PlotDimensions customDimensions()
{
    PlotDimensions d;
    d.windowFrame = QRectF(0, 0, 600, 400);
    d.portRect = QRectF(0, 0, 600, 400);
    d.plotRect = QRectF(0, 0, 540, 400);
    d.refRect = QRectF(0, 0, 6000, 6000);
    d.xAxisLength = 4000;
    d.yAxisLength = 2;
    d.axisOffsetX = 1200;
    d.axisOffsetY = -2.5;
    return d;
}

// The positions left at zero also show in the record: a zero point lies between the bottom title
// and the left title, and further ones around the legend position. A field added or moved shifts
// these gaps.
PlotRefs customRefs()
{
    PlotRefs r;
    r.titlePos = QPointF(3200, 600);
    r.bottomTitlePos = QPointF(3200, 6000);
    r.leftTitlePos = QPointF(400, 3200);
    r.legendPos = QPointF(1200, 1);
    r.legendWidth = 360;
    return r;
}

LAttributes customLAttributes()
{
    LAttributes a;
    a.style = 1;
    a.rotation = 3;
    a.justification = 2;
    a.family = QStringLiteral("Ab");
    a.size = 9;
    a.color = 5;
    a.kind = 8;
    a.opaque = true;
    return a;
}

LAttributes emptyFamily()
{
    LAttributes a;
    a.family = QString(QLatin1String(""));
    return a;
}

ALink customLink()
{
    ALink l;
    l.type = 3;
    l.linearA = 2;
    l.powerA = 0.5;
    l.linearB = -1;
    l.powerB = 3;
    return l;
}

AxisPosition customPosition()
{
    AxisPosition p;
    p.mode = 2;
    p.percent = -1;
    p.value = 2;
    p.offset = QPointF(4, 8);
    return p;
}

GeneralPlotOptions customOptions()
{
    GeneralPlotOptions g;
    g.backgroundColor = -1;
    g.interiorColor = 5;
    g.columnOffset = 20;
    g.histogramOptions.bits = 0x410;
    g.binSize = 0.5;
    g.dotShowMedian = true;
    g.maxBubbleSize = 80;
    g.function.xMin = 1;
    g.function.xMax = 10;
    g.function.points = 200;
    g.function.degrees = 1;
    g.function.function = QStringLiteral("sin(x)");
    return g;
}

LabelOptions customLabelOptions()
{
    LabelOptions o;
    o.linkTextToVariableColor = false;
    o.superscriptOffset = 0.5;
    o.alternateFont = QStringLiteral("Mono");
    return o;
}

// The nine lists are cut to five elements, since a default PieInfo starts with lists of 99. The
// start angles become 0, 72, 144, 216 and 288, and five sweeps of 72 make up 360. Tests that patch
// bytes count on exactly five elements in every list, so a change of length here must be carried
// into pieCountsAreBounded().
PieInfo fivePie()
{
    PieInfo p;
    for (QVector<double> *v : {&p.startAngles, &p.sweepAngles, &p.values, &p.fractions})
        v->resize(5);
    p.segmentRects.resize(5);
    p.segmentVariables.resize(5);
    p.handles1.resize(5);
    p.handles2.resize(5);
    p.handles3.resize(5);
    p.pieRect = QRectF(1210, 1210, 3980, 3980);
    for (int i = 0; i < 5; ++i) {
        p.startAngles[i] = 72 * i;
        p.sweepAngles[i] = 72;
        p.segmentVariables[i] = short(i + 1);
        p.handles3[i] = QPointF(3200 + i, 3200);
        p.fractions[i] = 0.2;
    }
    p.segmentCount = 5;
    return p;
}

// One kind of record in the generic checks: its bytes, and whether reading
// them into a record of the same kind gives back what was written.
struct Kind {
    QByteArray bytes;
    std::function<int(const QByteArray &)> readFresh;      // error id of reading into a default record
    std::function<bool(const QByteArray &)> roundTrips;    // reads and compares with the written record
    std::function<bool(const QByteArray &)> cutLeavesOld;  // a failing read leaves the record as it was
};

// Record needs a default constructor, a copy, operator== and whatever written() and readError()
// use to stream it. The type is known only inside the lambdas; outside, a Kind is handled through
// bytes and results alone.
template <typename Record> Kind kindOf(const Record &record)
{
    Kind k;
    k.bytes = written(record);
    k.readFresh = [](const QByteArray &b) {
        Record r;
        return readError(b, r);
    };
    // The record is captured by value because kinds() passes temporaries and locals that are gone
    // when the check runs. Capturing the reference would leave it dangling.
    k.roundTrips = [record](const QByteArray &b) {
        Record r;
        // Comparing the rewritten bytes as well catches differences that operator== does not look
        // at.
        return readError(b, r) == 0 && r == record && written(r) == b;
    };
    // The bytes must come from a record that differs from a default one. Otherwise a read that had
    // already stored its values before failing would still compare equal to the old state.
    k.cutLeavesOld = [](const QByteArray &b) {
        Record r;
        const Record before = r;
        return readError(b, r) != 0 && r == before;
    };
    return k;
}

// A type added here is picked up by the round trip, cut and header tests, and its name becomes the
// row name. Limits does not belong here: a failed read of it can keep the axes already taken, as
// limitsReadReplacesAxesBeforeFailure() shows, which the cut check does not accept. The map is
// built anew on each call, so tests cannot disturb one another through it.
QMap<QString, Kind> kinds()
{
    QMap<QString, Kind> m;
    m.insert(QStringLiteral("ALimits"), kindOf(customLimits()));
    m.insert(QStringLiteral("ATics"), kindOf(customTics()));
    m.insert(QStringLiteral("ABreakInfo"), kindOf(customBreak()));
    m.insert(QStringLiteral("VariableSettings"), kindOf(numberedVariable()));
    m.insert(QStringLiteral("EBar"), kindOf(customEBar()));
    m.insert(QStringLiteral("AxisLabelPositions"), kindOf(customPositions()));
    m.insert(QStringLiteral("PlotDimensions"), kindOf(customDimensions()));
    m.insert(QStringLiteral("PlotRefs"), kindOf(customRefs()));
    // This record contains others, the references and the frame attributes, so a cut inside a
    // nested record must leave the outer one unchanged as well.
    PlotDefaults defaults;
    defaults.portRect = QRectF(0, 0, 540, 400);
    defaults.refs = customRefs();
    defaults.frameAttributes.lineThickness = 2;
    defaults.displayLegend = true;
    m.insert(QStringLiteral("PlotDefaults"), kindOf(defaults));
    m.insert(QStringLiteral("LAttributes"), kindOf(customLAttributes()));
    m.insert(QStringLiteral("ALink"), kindOf(customLink()));
    m.insert(QStringLiteral("AxisPosition"), kindOf(customPosition()));
    m.insert(QStringLiteral("CFitOptions"), kindOf(CFitOptions(250, 7, 500, 4)));
    m.insert(QStringLiteral("GeneralPlotOptions"), kindOf(customOptions()));
    m.insert(QStringLiteral("LabelOptions"), kindOf(customLabelOptions()));
    m.insert(QStringLiteral("PieInfo"), kindOf(fivePie()));
    return m;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot with the same name before the suffix, which then runs once per
// row.
class tst_SettingsRecords : public QObject
{
    Q_OBJECT
private slots:
    void bytes_data();
    void bytes();
    void roundTrip_data();
    void roundTrip();
    void everyCutIsRefused_data();
    void everyCutIsRefused();
    void wrongTagAndVersion_data();
    void wrongTagAndVersion();

    void limitsOptions_data();
    void limitsOptions();
    void adjustedBounds();
    void ticsGrid_data();
    void ticsGrid();
    void scaleCodeSets_data();
    void scaleCodeSets();
    void axisFlags();
    void clearAutoSettingsKeepsBoundsAndSteps();
    void clearAxisBreaksKeepsTheBreak();
    void selfAssignment();
    void limitsReadReplacesAxesBeforeFailure();
    void nestedPositionVersionIsRefused();
    void axisRefPoints();

    void variableAttributes_data();
    void variableAttributes();
    void setMarkerDisplay_data();
    void setMarkerDisplay();
    void variablesDifferInOneValue();

    void fitOptionsClear();
    void eBarClearKeepsSizes();
    void labelPositionsClearKeepsBuilderFlag();
    void pieListsKeepTheirLength_data();
    void pieListsKeepTheirLength();
    void pieClearKeepsLengths();
    void pieCountsAreBounded_data();
    void pieCountsAreBounded();
};

// Each row pairs the written bytes with the expected ones. A record starts with a 32-bit tag and a
// 16-bit version, and its numbers are big-endian. Doubles take eight bytes, shorts two and flags
// one, so ALimits has 4 + 2 + 48 + 6 + 1 = 61 bytes.
void tst_SettingsRecords::bytes_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");

    const char *d0 = "0000000000000000";
    Q_UNUSED(d0)
    QTest::newRow("ALimits default")
        << written(ALimits())
        << hex("F0000036 0001 0000000000000000 3FF0000000000000 0000000000000000 3FF0000000000000"
               " 3FF0000000000000 0000000000000000 000A 0000 0000 01");
    QTest::newRow("ALimits set")
        << written(customLimits())
        << hex("F0000036 0001 BFF0000000000000 4014000000000000 C004000000000000 4024000000000000"
               " 3FE0000000000000 4008000000000000 0007 0005 0021 00");
    // Limits has its own tag and version and then four complete ALimits records, each with a
    // header of its own: 6 + 4 * 61 = 250 bytes.
    QTest::newRow("Limits default") << written(Limits()) << [] {
        QByteArray b = hex("F0000040 0001");
        for (int i = 0; i < 4; ++i)
            b += written(ALimits());
        return b;
    }();
    // The interval count takes 32 bits here, 00000006, unlike the 16-bit interval count of
    // ALimits, 000A.
    QTest::newRow("ATics default") << written(ATics()) << hex("F0000035 0001 01 00 0001 0001 00000006 3FF0000000000000");
    QTest::newRow("ATics set") << written(customTics()) << hex("F0000035 0001 00 01 0003 0002 0000000C 3FE0000000000000");
    QTest::newRow("ABreakInfo default")
        << written(ABreakInfo())
        << hex("F0000037 0001 00 0000 0000 0000 0000 0000 0000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000");
    QTest::newRow("ABreakInfo set")
        << written(customBreak())
        << hex("F0000037 0001 01 0004 0003 0002 0001 0001 0006"
               " 4008000000000000 4010000000000000 3FE0000000000000 4034000000000000 4024000000000000"
               " 4000000000000000 4014000000000000 4010000000000000 3FF0000000000000");
    QTest::newRow("VariableSettings default")
        << written(VariableSettings())
        << hex("F0000031 0001 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
               " 0000 0000 0000 0000 0000 0000 0000 0000");
    QTest::newRow("VariableSettings numbered")
        << written(numberedVariable())
        << hex("F0000031 0001 0001 0002 0003 0004 0005 0006 0007 0008 0009 000A 000B 000C 000D 000E 000F 0010"
               " 0011 0012 0013 0014 0015 0016 0017 0018");
    QTest::newRow("EBar default")
        << written(EBar())
        << hex("F000003E 0001 00 00"
               " 0000000000000000 0000000000000000 0000000000000000 0000 0000 0000 0000 0000 0000 0000"
               " 0000000000000000 0000000000000000 0000000000000000 0000 0000 0000 0000 0000 0000 0000"
               " 00000000");
    // The two flags come first, then the x bar and the y bar in the same layout: three doubles and
    // seven shorts. In the x bar 0037 is the colour 55; in the y bar 000A is the flags value and
    // the final 0000 is the line width left at its default.
    QTest::newRow("EBar set")
        << written(customEBar())
        << hex("F000003E 0001 01 00"
               " 4014000000000000 3FF0000000000000 3FF0000000000000 0000 0003 FFFF 0002 0002 0037 0001"
               " 4024000000000000 3FE0000000000000 4000000000000000 0004 0004 FFFF FFFF 000A 0007 0000"
               " FFFFFFFF");
    QTest::newRow("AxisLabelPositions set")
        << written(customPositions())
        << hex("F000003D 0001 01 00 00 00 00 01 00 01"
               " 3FF0000000000000 4000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 4024000000000000 4034000000000000 4059000000000000 3FE0000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000");
    // Apart from the header, the default record is zero except for the two axis lengths, which
    // start at 1 (3FF0000000000000).
    QTest::newRow("PlotDimensions default")
        << written(PlotDimensions())
        << hex("F0000042 0001"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 3FF0000000000000 3FF0000000000000 0000000000000000 0000000000000000");
    QTest::newRow("PlotDimensions set")
        << written(customDimensions())
        << hex("F0000042 0001"
               " 0000000000000000 0000000000000000 4082C00000000000 4079000000000000"
               " 0000000000000000 0000000000000000 4082C00000000000 4079000000000000"
               " 0000000000000000 0000000000000000 4080E00000000000 4079000000000000"
               " 0000000000000000 0000000000000000 40B7700000000000 40B7700000000000"
               " 40AF400000000000 4000000000000000 4092C00000000000 C004000000000000");
    QTest::newRow("PlotRefs set")
        << written(customRefs())
        << hex("F000002F 0001"
               " 40A9000000000000 4082C00000000000 40A9000000000000 40B7700000000000"
               " 0000000000000000 0000000000000000 4079000000000000 40A9000000000000"
               " 0000000000000000 0000000000000000 4092C00000000000 3FF0000000000000"
               " 0000000000000000 0000000000000000 4076800000000000 0000000000000000");
    // The nested parts keep their own headers: F000002F 0001 starts the references and F000001B
    // 0001 the frame attributes. A version change in either nested type therefore changes these
    // bytes too. The three flags come last.
    QTest::newRow("PlotDefaults default")
        << written(PlotDefaults())
        << hex("F000002E 0001"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " F000002F 0001"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " F000001B 0001 0000 0001 0007 0000 0000 0000"
               " 00 00 00");
    // A null family and an empty one stream differently.
    QTest::newRow("LAttributes null family")
        << written(LAttributes()) << hex("F000003C 0001 0000 0000 0000 FFFFFFFF 000C 0007 0000 00");
    QTest::newRow("LAttributes empty family")
        << written(emptyFamily()) << hex("F000003C 0001 0000 0000 0000 00000000 000C 0007 0000 00");
    // QDataStream writes a string as its size in bytes followed by UTF-16 units, so "Ab" becomes
    // 00000004 0041 0062. A null string has no units, only the marker FFFFFFFF.
    QTest::newRow("LAttributes set")
        << written(customLAttributes()) << hex("F000003C 0001 0001 0003 0002 00000004 0041 0062 0009 0005 0008 01");
    QTest::newRow("ALink default")
        << written(ALink())
        << hex("F0000034 0001 0001 0000000000000000 3FF0000000000000 3FF0000000000000 3FF0000000000000");
    QTest::newRow("AxisPosition set")
        << written(customPosition())
        << hex("F0000039 0001 0002 BFF0000000000000 4000000000000000 4010000000000000 4020000000000000");
    // The four values are 32-bit integers: 100, 0, 666 and 2.
    QTest::newRow("CFitOptions default") << written(CFitOptions()) << hex("F0000041 0001 00000064 00000000 0000029A 00000002");
    QTest::newRow("LabelOptions default")
        << written(LabelOptions())
        << hex("F000003B 0001 01 3FDC28F5C28F5C29 3FDC28F5C28F5C29 3FE6666666666666 FFFFFFFF");
    // The lists are emptied explicitly because a default PieInfo does not start with empty ones.
    // What remains is the rectangle, nine zero counts and the segment count. That last value is
    // still 3, so it is written as stored and not worked out from the list lengths.
    QTest::newRow("PieInfo empty lists") << [] {
        PieInfo p;
        for (QVector<double> *v : {&p.startAngles, &p.sweepAngles, &p.values, &p.fractions})
            v->clear();
        p.segmentRects.clear();
        p.segmentVariables.clear();
        p.handles1.clear();
        p.handles2.clear();
        p.handles3.clear();
        p.segmentCount = 3;
        return written(p);
    }() << hex("F000003F 0001 0000000000000000 0000000000000000 0000000000000000 0000000000000000"
               " 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 0003");
}

void tst_SettingsRecords::bytes()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Comparing spaced hex text instead of raw bytes makes a failure readable, as the first
    // differing byte can be found in the message.
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

void tst_SettingsRecords::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    // keys() returns a list of its own, which the loop keeps alive, so it does not matter that the
    // temporary map is destroyed before the first pass.
    for (const QString &k : kinds().keys())
        QTest::newRow(qPrintable(k)) << k;
}

void tst_SettingsRecords::roundTrip()
{
    QFETCH(QString, kind);
    const Kind k = kinds().value(kind);
    QVERIFY(k.roundTrips(k.bytes));
}

// Qt Test finds a data function by name only, so each test that runs over the kinds needs its own
// and forwards to the shared table.
void tst_SettingsRecords::everyCutIsRefused_data()
{
    roundTrip_data();
}

void tst_SettingsRecords::everyCutIsRefused()
{
    QFETCH(QString, kind);
    const Kind k = kinds().value(kind);
    // Lengths from 0 to one byte short of the whole record are tried, so the cut falls inside the
    // tag, the version, every field and any nested header. The first cut that is accepted, or that
    // alters the target, ends the test with its length in the message.
    for (int n = 0; n < k.bytes.size(); ++n) {
        if (!k.cutLeavesOld(k.bytes.left(n)))
            QFAIL(qPrintable(QStringLiteral("a cut after %1 bytes was taken").arg(n)));
    }
}

void tst_SettingsRecords::wrongTagAndVersion_data()
{
    roundTrip_data();
}

void tst_SettingsRecords::wrongTagAndVersion()
{
    QFETCH(QString, kind);
    const Kind k = kinds().value(kind);
    QByteArray tag = k.bytes;
    // Byte 3 is the low byte of the big-endian tag. Flipping its lowest bit can give the tag of
    // another record type: F0000036 of ALimits becomes F0000037, which is ABreakInfo. The reader
    // must therefore compare the whole tag and not just its general form.
    tag[3] = char(tag.at(3) ^ 0x01);
    QCOMPARE(k.readFresh(tag), int(MP::WrongRecordTag));
    QByteArray version = k.bytes;
    // Byte 5 is the low byte of the version, which is 1 in a good record. Trying 2 and 0 shows
    // that the reader insists on the exact version and takes neither a newer nor an older one.
    version[5] = 2;
    QCOMPARE(k.readFresh(version), int(MP::UnsupportedRecordVersion));
    version[5] = 0;
    QCOMPARE(k.readFresh(version), int(MP::UnsupportedRecordVersion));
}

// Automatic scaling does not require options to be zero: the bits in 0x90 leave it on, while 0x01,
// 0x20 or 0x40 each turn it off. isFixBoth() needs the two low bits together, so 0x01 alone is not
// enough.
void tst_SettingsRecords::limitsOptions_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<bool>("fixBoth");
    QTest::newRow("keep-sign bits only") << 0x90 << true << false;
    QTest::newRow("adjusted minimum") << 0x20 << false << false;
    QTest::newRow("adjusted maximum") << 0x40 << false << false;
    QTest::newRow("fixed minimum") << 0x01 << false << false;
    QTest::newRow("both fixed") << 0x03 << false << true;
    QTest::newRow("none") << 0 << true << false;
}

void tst_SettingsRecords::limitsOptions()
{
    QFETCH(int, options);
    QFETCH(bool, autoScale);
    QFETCH(bool, fixBoth);
    ALimits l;
    l.options = short(options);
    QCOMPARE(l.isAutoScale(), autoScale);
    QCOMPARE(l.isFixBoth(), fixBoth);
}

void tst_SettingsRecords::adjustedBounds()
{
    ALimits l;
    l.min = 2;
    l.max = 8;
    l.setFixBoth();
    l.setAdjustedMin(5);
    QCOMPARE(l.adjustedMin, 5.0);
    QVERIFY(l.isAdjustedFixMin());
    // Clearing an adjusted bound copies the plain bound back, so the value goes from 5 to min,
    // which is 2, and not to zero.
    l.clearAdjustedMin();
    QCOMPARE(l.adjustedMin, 2.0);
    QVERIFY(!l.isAdjustedFixMin());
    l.setAdjustedMin(1);
    l.setAdjustedMax(9);
    l.clearAdjustedBoth();
    QCOMPARE(l.adjustedMax, 8.0);
    // Only the flags of the adjusted bounds are removed. The 0x03 that remains comes from
    // setFixBoth() at the start.
    QCOMPARE(int(l.options), 0x03);
}

void tst_SettingsRecords::ticsGrid_data()
{
    QTest::addColumn<int>("gridKind");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("solid");
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("gray") << 1 << true << false;
    QTest::newRow("solid") << 2 << true << true;
    QTest::newRow("both") << 3 << true << true;
}

void tst_SettingsRecords::ticsGrid()
{
    QFETCH(int, gridKind);
    QFETCH(bool, visible);
    QFETCH(bool, solid);
    ATics t;
    t.gridKind = short(gridKind);
    QCOMPARE(t.isGridVisible(), visible);
    QCOMPARE(t.isSolidGrid(), solid);
}

// The log codes of an axis and of the part after a break are different sets. Code 3 is in both,
// code 1 counts only for the axis and code 4 only after the break, so one test cannot stand in for
// the other. Code -1 belongs to none of them.
void tst_SettingsRecords::scaleCodeSets_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("axisLog");
    QTest::addColumn<bool>("axisLinear");
    QTest::addColumn<bool>("postBreakLog");
    QTest::newRow("-1") << -1 << false << false << false;
    QTest::newRow("0") << 0 << false << true << false;
    QTest::newRow("1") << 1 << true << false << false;
    QTest::newRow("3") << 3 << true << false << true;
    QTest::newRow("4") << 4 << false << false << true;
}

void tst_SettingsRecords::scaleCodeSets()
{
    QFETCH(int, code);
    QFETCH(bool, axisLog);
    QFETCH(bool, axisLinear);
    QFETCH(bool, postBreakLog);
    Axis a;
    a.scale = short(code);
    QCOMPARE(a.isScaleLogType(), axisLog);
    QCOMPARE(a.isScaleLinearType(), axisLinear);
    ABreakInfo b;
    b.postScale = short(code);
    QCOMPARE(b.isPostBreakScaleLogType(), postBreakLog);
}

void tst_SettingsRecords::axisFlags()
{
    Axis a;
    // Starting from 6, binary 110, setting bit 1 gives 7 and clearing it gives 6 again. The two
    // higher bits must survive both steps.
    a.flags = 6;
    a.setFlagsBit(1);
    QCOMPARE(int(a.flags), 7);
    QVERIFY(a.noAxis());
    a.ClearNoAxis();
    QCOMPARE(int(a.flags), 6);
    QVERIFY(!a.noAxis());
}

// clearAutoSettings() returns choices to automatic but keeps entered numbers. The bounds 2 and 8
// stay while their fixed flags go, the adjusted bounds fall back from 1 and 9 to 2 and 8, and the
// step of 2.5 stays although its method becomes automatic. The scale type is not touched either.
void tst_SettingsRecords::clearAutoSettingsKeepsBoundsAndSteps()
{
    Axis a;
    a.limits.min = 2;
    a.limits.max = 8;
    a.limits.setFixBoth();
    a.limits.setAdjustedMin(1);
    a.limits.setAdjustedMax(9);
    a.limits.autoAnchor = false;
    a.limits.stepUnit = 3;
    a.majorTics.spacingMethod = ATics::FixedStep;
    a.majorTics.step = 2.5;
    a.minorTics.spacingMethod = ATics::FixedCount;
    a.labelPlacement = Axis::NoLabels;
    a.scale = Axis::Log10;
    a.clearAutoSettings();
    QCOMPARE(a.limits.min, 2.0);
    QCOMPARE(a.limits.max, 8.0);
    QCOMPARE(a.limits.adjustedMin, 2.0);
    QCOMPARE(a.limits.adjustedMax, 8.0);
    QVERIFY(a.limits.isAutoScale());
    QVERIFY(a.limits.autoAnchor);
    QCOMPARE(int(a.limits.stepUnit), 0);
    QCOMPARE(int(a.majorTics.spacingMethod), int(ATics::Automatic));
    QCOMPARE(int(a.minorTics.spacingMethod), int(ATics::Automatic));
    QCOMPARE(a.majorTics.step, 2.5);
    QCOMPARE(int(a.labelPlacement), int(Axis::AutomaticLabels));
    QCOMPARE(int(a.scale), int(Axis::Log10));
}

void tst_SettingsRecords::clearAxisBreaksKeepsTheBreak()
{
    AxisOptions o;
    o.y2.breakInfo = customBreak();
    o.x.breakInfo.enabled = true;
    o.clearAxisBreaks();
    QVERIFY(!o.x.breakInfo.enabled);
    QVERIFY(!o.y2.breakInfo.enabled);
    // Only enabled was cleared, so switching it on again has to give back the complete break, and
    // the comparison covers the other fields.
    o.y2.breakInfo.enabled = true;
    QVERIFY(o.y2.breakInfo == customBreak());
}

void tst_SettingsRecords::selfAssignment()
{
    AxisOptions o;
    o.x.limits = customLimits();
    o.y2Link = customLink();
    const AxisOptions copy = o;
    // Assigning through a reference keeps compilers from warning about a plain self-assignment.
    // The copy is taken beforehand, as there would be nothing left to compare with if the
    // assignment damaged the object.
    AxisOptions &same = o;
    o = same;
    QVERIFY(o == copy);
    QCOMPARE(written(o), written(copy));
}

// Unlike the records in kinds(), Limits is not read as a unit: axes read before the failure keep
// their new values, and the failing one keeps its old. Callers that need the old limits after an
// error must save them first.
void tst_SettingsRecords::limitsReadReplacesAxesBeforeFailure()
{
    Limits source;
    source.x = customLimits();
    source.y = customLimits();
    // This makes y differ from x, so reading the same axis twice would be noticed.
    source.y.max = 99;
    QByteArray bytes = written(source);
    // The third axis starts after the outer header and two ALimits records, at 6 + 2 * 61 = 128.
    // Its version ends at byte 133, and that is the byte changed.
    const int third = 6 + 2 * written(ALimits()).size();
    bytes[third + 5] = 2;
    Limits target;
    QCOMPARE(readError(bytes, target), int(MP::UnsupportedRecordVersion));
    QVERIFY(target.x == source.x);
    QVERIFY(target.y == source.y);
    QVERIFY(target.x2 == ALimits());
}

void tst_SettingsRecords::nestedPositionVersionIsRefused()
{
    Axis a;
    a.position = customPosition();
    QByteArray bytes = written(a);
    // The nested record is found by its header, so the test does not depend on the layout of Axis
    // before it. A result of -1 means it was not found, and 0 would mean the outer record itself.
    // The outer version stays valid, so the refusal has to come from the nested read.
    const int at = bytes.indexOf(hex("F0000039 0001"));
    QVERIFY(at > 0);
    bytes[at + 5] = 2;
    Axis target;
    QCOMPARE(RecordBytes::readMessage(bytes, target), int(ErrorStrings::Err15));
}

void tst_SettingsRecords::axisRefPoints()
{
    AxisOptions o;
    o.x.position.offset = QPointF(1, 2);
    o.y2.position.offset = QPointF(3, 4);
    // The saved points are independent of the options: the later changes to both offsets must not
    // reach them, or restoring would bring back the wrong values.
    const AxisRefPts saved = o.saveAxisRefPts();
    o.x.position.offset = QPointF(9, 9);
    o.y2.position.offset = QPointF();
    o.setAxisRefPts(saved);
    QCOMPARE(o.x.position.offset, QPointF(1, 2));
    QCOMPARE(o.y2.position.offset, QPointF(3, 4));
}

// Attribute codes do not follow the field order: code 2 is the sixth field and code 7 the second.
// Codes 5 and 8 both give the marker size. The result -1 for an unknown code is also what code 10
// gives when no markers are shown, so it cannot be told apart by value alone.
void tst_SettingsRecords::variableAttributes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    // The numbered record: fill 1, marker 2, line colour 3, fill colour 4,
    // style 5, width 6, display 7, size 8, count 9.
    QTest::newRow("fill pattern") << 1 << 1;
    QTest::newRow("line width") << 2 << 6;
    QTest::newRow("line colour") << 3 << 3;
    QTest::newRow("fill colour") << 4 << 4;
    QTest::newRow("size by 5") << 5 << 8;
    QTest::newRow("line style") << 6 << 5;
    QTest::newRow("marker") << 7 << 2;
    QTest::newRow("size by 8") << 8 << 8;
    QTest::newRow("display") << 9 << 7;
    QTest::newRow("every Nth as one value") << 10 << -3;
    QTest::newRow("unknown code") << 11 << -1;
    QTest::newRow("code 0") << 0 << -1;
}

void tst_SettingsRecords::variableAttributes()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QCOMPARE(numberedVariable().main.getAttribute(code), value);
}

// Code 10 packs display mode and count into one number. A positive value is a count and sets mode
// 1, so 12 gives mode 1 and count 12; -1 selects mode 0 and -2 mode 2, both keeping the count of
// 7. Reading -3 says only that a step is in use, not which, so writing it back must leave mode 4
// alone. Code 9 stores the mode directly.
void tst_SettingsRecords::setMarkerDisplay_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("asOneValue");
    // Starting from every 4th point with a count of 7.
    QTest::newRow("every Nth kept") << 10 << -3 << 4 << 7 << -3;
    QTest::newRow("a count") << 10 << 12 << 1 << 12 << 12;
    QTest::newRow("zero changes nothing") << 10 << 0 << 4 << 7 << -3;
    QTest::newRow("below -3 changes nothing") << 10 << -4 << 4 << 7 << -3;
    QTest::newRow("none") << 10 << -1 << 0 << 7 << -1;
    QTest::newRow("all") << 10 << -2 << 2 << 7 << -2;
    QTest::newRow("unknown code") << 11 << 3 << 4 << 7 << -3;
    QTest::newRow("display by 9") << 9 << 3 << 3 << 7 << -3;
}

void tst_SettingsRecords::setMarkerDisplay()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(int, show);
    QFETCH(int, count);
    QFETCH(int, asOneValue);
    VSettings v;
    v.markerShow = 4;
    v.markerCount = 7;
    v.setAttribute(code, short(value));
    QCOMPARE(int(v.markerShow), show);
    QCOMPARE(int(v.markerCount), count);
    QCOMPARE(v.getAttribute(10), asOneValue);
}

// The changed field lies near the end of the record, so a comparison that stopped after the two
// marker groups would miss it. Both operators are checked, as they can be defined separately.
void tst_SettingsRecords::variablesDifferInOneValue()
{
    const VariableSettings a = numberedVariable();
    VariableSettings b = a;
    QVERIFY(a == b);
    b.yDrop.width = 99;
    QVERIFY(a != b);
    QVERIFY(!(a == b));
}

void tst_SettingsRecords::fitOptionsClear()
{
    CFitOptions f(250, 7, 500, 4);
    f.clear();
    // clear() resets the first two values, 250 to 100 and 7 to 0, and keeps the last two, 500 and
    // 4, even though those are not their defaults.
    QVERIFY(f == CFitOptions(100, 0, 500, 4));
    f.setRSquared(true);
    QVERIFY(f.isRSquared());
    QVERIFY(!f.isExtendedFit());
    f.setRSquared(false);
    QCOMPARE(f.options, 0);
}

// clear() detaches the bars from their data: both directions go off, and the columns and the
// window id become -1. Sizes, types and colours stay, so bars switched on again look as before.
void tst_SettingsRecords::eBarClearKeepsSizes()
{
    EBar b = customEBar();
    b.yOn = true;
    b.dataWindowId = 4;
    b.clear();
    QVERIFY(!b.xOn);
    QVERIFY(!b.yOn);
    QCOMPARE(b.dataWindowId, -1);
    QCOMPARE(int(b.x.lowerColumn), -1);
    QCOMPARE(b.x.percent, 5.0);
    QCOMPARE(b.y.fixedValue, 0.5);
    QCOMPARE(int(b.x.lowerType), 3);
    QCOMPARE(int(b.x.color), 55);
}

void tst_SettingsRecords::labelPositionsClearKeepsBuilderFlag()
{
    AxisLabelPositions p = customPositions();
    p.y2LegendMoved = p.valueLabelsEdited = true;
    p.y2LegendRect = QRectF(1, 2, 3, 4);
    p.clear();
    // Comparing with a default record that has just the builder flag set checks the other fields
    // together, including those set above.
    AxisLabelPositions expected;
    expected.labelBuilderFlag = true;
    QVERIFY(p == expected);
}

void tst_SettingsRecords::pieListsKeepTheirLength_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("99") << 99;
    QTest::newRow("5") << 5;
}

void tst_SettingsRecords::pieListsKeepTheirLength()
{
    QFETCH(int, length);
    const PieInfo source = length == 99 ? PieInfo() : fivePie();
    // Source and target always have different lengths, so the read has to grow the lists in one
    // row and shrink them in the other. The length comes from the record, not from the target.
    PieInfo target = length == 99 ? fivePie() : PieInfo();
    QCOMPARE(readError(written(source), target), 0);
    QCOMPARE(target.startAngles.size(), length);
    QCOMPARE(target.handles3.size(), length);
    QVERIFY(target == source);
}

// clear() resets the elements but leaves the lists at five, so indexes that were valid before
// remain valid. The last start angle goes from 288 to 0.
void tst_SettingsRecords::pieClearKeepsLengths()
{
    PieInfo p = fivePie();
    p.clear();
    QCOMPARE(p.startAngles.size(), 5);
    QCOMPARE(p.startAngles.at(4), 0.0);
    QCOMPARE(p.handles3.at(1), QPointF());
    QCOMPARE(int(p.segmentCount), 0);
    QVERIFY(p.pieRect.isNull());
}

// The large counts are ones that 32-bit size arithmetic would get wrong: 0x40000000 elements of 8
// bytes wrap round to 0, and 0x10000000 of them overflow a signed int. A check on count times
// element size needs a wider type, or has to divide instead.
void tst_SettingsRecords::pieCountsAreBounded_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<qint32>("count");
    // list: 0 the rectangles, 1 the start angles, 3 the variables, 8 the fractions.
    QTest::newRow("negative rectangles") << 0 << qint32(-1);
    QTest::newRow("huge rectangles") << 0 << qint32(0x7FFFFFFF);
    QTest::newRow("huge angles") << 1 << qint32(0x10000000);
    QTest::newRow("negative variables") << 3 << qint32(-5);
    QTest::newRow("huge fractions") << 8 << qint32(0x40000000);
}

void tst_SettingsRecords::pieCountsAreBounded()
{
    QFETCH(int, list);
    QFETCH(qint32, count);
    const PieInfo source = fivePie();
    QByteArray bytes = written(source);
    // Offsets of the counts: after the tag, version and pie rectangle, each
    // list of five follows its count.
    const int elementBytes[] = {32, 8, 8, 2, 16, 16, 16, 8, 8};
    // The first count follows the 6-byte header and the 32-byte rectangle, at 38. Each list passed
    // adds its 4-byte count and five elements, so the start angles are at 38 + 4 + 160 = 202 and
    // the variables at 202 + 44 + 44 = 290.
    int at = 6 + 32;
    for (int i = 0; i < list; ++i)
        at += 4 + 5 * elementBytes[i];
    // The stream overwrites four bytes in place and uses the same big-endian order as the record,
    // so the rest of the bytes keep their positions.
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.device()->seek(at);
    patch << count;
    PieInfo target;
    const PieInfo before = target;
    QCOMPARE(readError(bytes, target), int(MP::InconsistentContents));
    // The second read can use the same target because the first must have left it unchanged, which
    // the last check confirms for both.
    QCOMPARE(RecordBytes::readMessage(bytes, target), int(ErrorStrings::Err16));
    QVERIFY(target == before);
}

// The tests run without an application object, so nothing added here may depend on one. As the
// class is declared in a source file, its moc output has to be included below.
QTEST_APPLESS_MAIN(tst_SettingsRecords)
#include "tst_settingsrecords.moc"
