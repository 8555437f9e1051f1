/*
 * Pins down the default look of a plot: the cycles that give each variable its colour, marker,
 * line pattern and fill, the order of markers, and the defaults for axes, labels, error bars and a
 * whole plot style. The cycle tests fix single values in tables, and later tests then use the same
 * functions as the expected result for the settings built from them. Several tests first put odd
 * values into an object and then apply the defaults, which shows that old values are overwritten.
 * The last two tests look at what the defaults must leave alone and at the master settings.
 */
#include "core/Accessors.h"
#include "richtext/TableStyles.h"
#include "plot/settings/PlotDefaults.h"
#include "core/NumberSettings.h"
#include "shell/DefaultFonts.h"
#include "shell/ProgramSettings.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"

#include <QtTest>
#include <QVector>

namespace
{


} // namespace

// A changed cycle value shows up first in the table tests; the tests for variables and styles call
// the same functions for their expected values and so follow the change.
class tst_DefaultPlotSettings : public QObject
{
    Q_OBJECT
private slots:
    void colourCycle_data();
    void colourCycle();
    void markerCycle_data();
    void markerCycle();
    void linePatternCycle_data();
    void linePatternCycle();
    void fillCycle_data();
    void fillCycle();
    void markerOrder_data();
    void markerOrder();
    void markerOrderInverts();

    void axisDefaults_data();
    void axisDefaults();
    void axisOptionsDefaults();
    void variableDefaults();
    void labelAttributesByKind_data();
    void labelAttributesByKind();
    void errorBarDefaults();
    void styleDefaults();
    void styleDefaultsKeepGeometryAndBuildState();
    void masterSettingsAreComplete();
};

void tst_DefaultPlotSettings::colourCycle_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("colour");
    // Colours repeat after 20 entries, so 23 gives entry 3 and 75 gives entry 15. The sign of the
    // index is ignored: -3 gives the colour of 3.
    QTest::newRow("0") << 0 << 55;
    QTest::newRow("3") << 3 << 71;
    QTest::newRow("19") << 19 << 63;
    QTest::newRow("23 wraps to 3") << 23 << 71;
    QTest::newRow("33") << 33 << 32;
    QTest::newRow("60") << 60 << 55;
    QTest::newRow("75") << 75 << 35;
    QTest::newRow("-3") << -3 << 71;
    QTest::newRow("-20 is a zero remainder") << -20 << 55;
}

void tst_DefaultPlotSettings::colourCycle()
{
    QFETCH(int, n);
    QFETCH(int, colour);
    QCOMPARE(getDefaultColor(n), colour);
}

void tst_DefaultPlotSettings::markerCycle_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("marker");
    // Expected markers for one full cycle. The order is not numeric: 22 comes after 9, 23 comes
    // between 19 and 20, and 11, 14 and 21 are left out.
    const int first33[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  22, 10, 12, 13, 15, 16, 17,
                           18, 19, 23, 20, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    for (int n = 0; n < 33; ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n << first33[n];
    // The cycle restarts after 33 entries, so 60 uses entry 27 and 75 uses entry 9. Negative
    // indices give marker 0 instead of mirroring the cycle as colours do.
    QTest::newRow("33 starts again") << 33 << 0;
    QTest::newRow("60") << 60 << first33[27];
    QTest::newRow("75") << 75 << first33[9];
    QTest::newRow("-4") << -4 << 0;
    QTest::newRow("-40") << -40 << 0;
}

void tst_DefaultPlotSettings::markerCycle()
{
    QFETCH(int, n);
    QFETCH(int, marker);
    QCOMPARE(getDefaultMarker(n), marker);
}

void tst_DefaultPlotSettings::linePatternCycle_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("pattern");
    // Patterns repeat after 10 entries, and the last two are shifted up by one to pass over
    // pattern 8, which draws no line: 8 gives 9 and 9 gives 10. Index 18 leaves remainder 8 and so
    // gives 9 too.
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("8 skips no-line") << 8 << 9;
    QTest::newRow("18") << 18 << 9;
    QTest::newRow("9") << 9 << 10;
    QTest::newRow("33") << 33 << 3;
    QTest::newRow("60") << 60 << 0;
    QTest::newRow("75") << 75 << 5;
    // The C++ remainder takes the sign of the dividend, so negative indices give negative
    // patterns. The shift past 8 does not apply to them, and -8 stays -8.
    QTest::newRow("-3 keeps its sign") << -3 << -3;
    QTest::newRow("-8") << -8 << -8;
}

void tst_DefaultPlotSettings::linePatternCycle()
{
    QFETCH(int, n);
    QFETCH(int, pattern);
    QCOMPARE(getDefaultLinePattern(n), pattern);
}

void tst_DefaultPlotSettings::fillCycle_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("fill");
    // Fills repeat after 22 entries: 75 - 3 * 22 = 9. As with line patterns, a negative index
    // keeps its sign.
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("33") << 33 << 11;
    QTest::newRow("60") << 60 << 16;
    QTest::newRow("75") << 75 << 9;
    QTest::newRow("-5") << -5 << -5;
}

void tst_DefaultPlotSettings::fillCycle()
{
    QFETCH(int, n);
    QFETCH(int, fill);
    QCOMPARE(getDefaultFill(n), fill);
}

void tst_DefaultPlotSettings::markerOrder_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("position");
    // value as a position gives marker; value as a marker gives position.
    QTest::newRow("-4") << -4 << 0 << 0;
    QTest::newRow("9") << 9 << 9 << 9;
    QTest::newRow("10") << 10 << 22 << 11;
    QTest::newRow("20") << 20 << 19 << 22;
    QTest::newRow("21") << 21 << 23 << 59;
    QTest::newRow("22") << 22 << 20 << 10;
    QTest::newRow("23") << 23 << 24 << 21;
    QTest::newRow("33") << 33 << 34 << 32;
    QTest::newRow("58") << 58 << 59 << 57;
    QTest::newRow("59") << 59 << 21 << 58;
    QTest::newRow("60") << 60 << 0 << 59;
    QTest::newRow("75") << 75 << 0 << 59;
}

void tst_DefaultPlotSettings::markerOrder()
{
    QFETCH(int, value);
    QFETCH(int, marker);
    QFETCH(int, position);
    QCOMPARE(mapPositionToMarker(value), marker);
    QCOMPARE(mapMarkerToPosition(value), position);
}

void tst_DefaultPlotSettings::markerOrderInverts()
{
    // Checks both directions over the 60 valid values, which proves that the two maps are inverse
    // and that no marker is lost or listed twice. Inserting a marker in one map alone breaks this.
    for (int m = 0; m < 60; ++m) {
        QCOMPARE(mapPositionToMarker(mapMarkerToPosition(m)), m);
        QCOMPARE(mapMarkerToPosition(mapPositionToMarker(m)), m);
    }
}

void tst_DefaultPlotSettings::axisDefaults_data()
{
    QTest::addColumn<int>("axisIndex");
    QTest::addColumn<int>("majorGrid");
    // Major grid lines belong to the X and Y axes by default. Note the index order, in which Y2 is
    // 2 and X2 is 3.
    QTest::newRow("X") << 0 << 1;
    QTest::newRow("Y") << 1 << 1;
    QTest::newRow("Y2") << 2 << 0;
    QTest::newRow("X2") << 3 << 0;
}

void tst_DefaultPlotSettings::axisDefaults()
{
    QFETCH(int, axisIndex);
    QFETCH(int, majorGrid);
    Axis a;
    // The fields are set to values that differ from the defaults, so a field the function forgets
    // to reset is noticed.
    a.scale = 2;
    a.flags = 1;
    a.limits = ALimits();
    a.limits.options = 0x13;
    a.breakInfo.enabled = true;
    a.position.mode = 2;
    a.position.offset = QPointF(3, 3);
    a.majorTickColor = 9;
    SetAxisDefaultValues(a, axisIndex);
    QCOMPARE(int(a.majorTics.gridKind), majorGrid);
    QCOMPARE(int(a.scale), 0);
    QVERIFY(!a.noAxis());
    QCOMPARE(int(a.majorTickColor), 1);
    QCOMPARE(a.position.offset, QPointF());
    QCOMPARE(int(a.position.mode), 0);
    QVERIFY(a.majorTics.inside && !a.majorTics.outside);
    QVERIFY(!a.minorTics.inside && !a.minorTics.outside);
    QCOMPARE(int(a.minorTics.gridKind), 0);
    QCOMPARE(int(a.limits.majorIntervals), 1);
    QCOMPARE(int(a.limits.options), 0);
    QVERIFY(!a.breakInfo.enabled);
    QCOMPARE(a.breakInfo.gapWidth, 20.0);
    QCOMPARE(a.breakInfo.capLength, 10.0);
    QCOMPARE(int(a.breakInfo.postMajorMethod), 1);
    QCOMPARE(a.breakInfo.postAdjustedMin, 1.0);
    // Compared with the current number settings instead of a literal, because the currency symbol
    // can differ between machines.
    QCOMPARE(a.labelFormat.prefix, QString(GetNumberSettings().currencySymbol));
    QCOMPARE(a.labelFormat.suffix, QStringLiteral("%"));
    QCOMPARE(int(a.labelFormat.digits), 4);
}

void tst_DefaultPlotSettings::axisOptionsDefaults()
{
    AxisOptions o;
    // One field in each link is changed, so the comparison with a fresh ALink shows that the whole
    // link is reset.
    o.x2Link.type = 3;
    o.y2Link.linearA = 5;
    o.majorTickInside = 1;
    o.swapAxes = o.lastSwap = true;
    SetAxisOptionsDefaultValues(o);
    QCOMPARE(int(o.x2.majorTics.gridKind), 0);
    QCOMPARE(int(o.y2.majorTics.gridKind), 0);
    QCOMPARE(int(o.y.majorTics.gridKind), 1);
    QVERIFY(o.x2Link == ALink());
    QVERIFY(o.y2Link == ALink());
    QCOMPARE(int(o.majorTickInside), 6);
    QCOMPARE(int(o.minorTickOutside), 3);
    QCOMPARE(int(o.gridThickness), 100);
    QVERIFY(!o.swapAxes && !o.lastSwap);
}

void tst_DefaultPlotSettings::variableDefaults()
{
    // Starts with 5 entries to show that the function itself brings the list to 99, whatever its
    // length. The second argument of the call, 14, becomes the marker size.
    QVector<VariableSettings> list(5);
    SetVariableSettingsDefaults(list, 14);
    QCOMPARE(list.size(), 99);
    for (int n = 0; n < 99; ++n) {
        const VariableSettings &v = list.at(n);
        QCOMPARE(int(v.main.marker), getDefaultMarker(n));
        // The same cycle of 22 as the default fill, written out here, so variable 23 has fill 1.
        QCOMPARE(int(v.main.fillPattern), n % 22);
        QCOMPARE(int(v.main.lineStyle), getDefaultLinePattern(n));
        QCOMPARE(int(v.main.markerShow), 2);
        QCOMPARE(int(v.main.markerSize), 14);
        QCOMPARE(int(v.main.markerCount), 5);
        // The fit curve shares the marker of its variable but has its own show mode and a marker
        // count of 0.
        QCOMPARE(int(v.fit.markerShow), 1);
        QCOMPARE(int(v.fit.markerCount), 0);
        QCOMPARE(int(v.fit.marker), int(v.main.marker));
        // Style 8 is the no-line pattern, so drop lines start out invisible. The default line
        // cycle skips that value, which keeps it free for this use.
        QCOMPARE(int(v.xDrop.style), 8);
        QCOMPARE(int(v.yDrop.style), 8);
    }
}

void tst_DefaultPlotSettings::labelAttributesByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("justification");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("opaque");
    // Kinds differ in few points: the title, kind 8, is larger and has style 1, and kind 9 is
    // opaque. An unknown kind such as 40 gets the same values as the standard one.
    QTest::newRow("standard") << 0 << 9 << 0 << 0 << false;
    QTest::newRow("legend") << 1 << 9 << 0 << 0 << false;
    QTest::newRow("Y ticks") << 2 << 9 << 1 << 0 << false;
    QTest::newRow("X ticks") << 3 << 9 << 2 << 0 << false;
    QTest::newRow("fit equations") << 4 << 9 << 2 << 0 << false;
    QTest::newRow("Y2 ticks") << 5 << 9 << 0 << 0 << false;
    QTest::newRow("none") << 6 << 9 << 0 << 0 << false;
    QTest::newRow("Y2 legend") << 7 << 9 << 1 << 0 << false;
    QTest::newRow("title") << 8 << 12 << 2 << 1 << false;
    QTest::newRow("values") << 9 << 9 << 0 << 0 << true;
    QTest::newRow("X2 ticks") << 10 << 9 << 0 << 0 << false;
    QTest::newRow("other") << 40 << 9 << 0 << 0 << false;
}

void tst_DefaultPlotSettings::labelAttributesByKind()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, justification);
    QFETCH(int, style);
    QFETCH(bool, opaque);
    const LAttributes a = getDefaultLAttributes(kind);
    QCOMPARE(int(a.size), size);
    QCOMPARE(int(a.justification), justification);
    QCOMPARE(int(a.style), style);
    QCOMPARE(a.opaque, opaque);
    // The requested kind is stored even when it is unknown, so 40 comes back as 40 and not as 0.
    QCOMPARE(int(a.kind), kind);
    QCOMPARE(int(a.color), 7);
    QCOMPARE(int(a.rotation), 0);
    QCOMPARE(a.family, GetDefaultFonts().font(DefaultFonts::General).family());
}

void tst_DefaultPlotSettings::errorBarDefaults()
{
    const EBar b = getDefaultEBar(23);
    // Both directions start switched off but still carry full settings, so turning one on needs no
    // further setup.
    QVERIFY(!b.xOn && !b.yOn);
    QCOMPARE(b.dataWindowId, -1);
    for (const ErrOptions &o : {b.x, b.y}) {
        QCOMPARE(o.percent, 5.0);
        QCOMPARE(o.fixedValue, 1.0);
        QCOMPARE(o.stdDevCount, 1.0);
        QCOMPARE(int(o.upperType), 0);
        QCOMPARE(int(o.lowerColumn), -1);
        QCOMPARE(int(o.flags), 2);
        // Index 23 wraps to colour entry 3, which is 71, so error bars take the colour of the
        // variable with the same index.
        QCOMPARE(int(o.color), 71);
    }
}

void tst_DefaultPlotSettings::styleDefaults()
{
    PlotSettings s(12);
    // Changes a sample of options, flags and zoom state beforehand. The marker size of 40 must
    // return to 12, and the flags and the zoom must be cleared again.
    s.generalOptions.defaultMarkerSize = 40;
    s.overlayMarkers = s.buildFlagA = true;
    s.catInfo.duplicateMode = 4;
    s.zoomed = true;
    s.zoomLimits.x.max = 7;
    SetDefaultPlotSettings(s);
    const GeneralPlotOptions &g = s.generalOptions;
    QCOMPARE(int(g.backgroundColor), -1);
    QCOMPARE(int(g.interiorColor), -1);
    QCOMPARE(int(g.defaultMarkerSize), 12);
    QCOMPARE(int(g.columnOffset), 20);
    QCOMPARE(g.histogramOptions.bits, 0x410);
    QCOMPARE(int(g.fixedBinCount), 20);
    QCOMPARE(g.binSize, 1.0);
    QVERIFY(g.drawPieFrame);
    QCOMPARE(int(g.polarCircleGrid), 1);
    QCOMPARE(int(g.probabilityScale), 1);
    QCOMPARE(int(g.dotOffset), 10);
    QVERIFY(g.dotScatterOverlapping && g.dotScatterDuplicates && !g.dotDuplicatesAsLine && g.dotShowMean);
    QCOMPARE(int(g.maxBubbleSize), 80);
    QCOMPARE(g.function.xMax, 10.0);
    QCOMPARE(g.function.points, 200);
    QCOMPARE(int(s.valueLabelFormat.digits), 3);
    QCOMPARE(int(s.fitLabelFormat.digits), 5);
    QCOMPARE(int(s.fitLabelFormat.options), 0x40);
    QCOMPARE(s.fitLabelFormat.suffix, QStringLiteral("%"));
    QCOMPARE(s.labelOptions.alternateFont, GetDefaultFonts().font(DefaultFonts::Alternate).family());
    QVERIFY(s.labelAttributes.at(8) == getDefaultLAttributes(8));
    QVERIFY(!s.zoomed);
    QVERIFY(s.zoomLimits == Limits());
    QVERIFY(s.fitOptions == CFitOptions(100, 0, 666, 2));
    QCOMPARE(int(s.frameAttributes.fillPattern), 8);
    QCOMPARE(int(s.frameAttributes.lineThickness), 0);
    for (int k = 0; k < 11; ++k)
        QVERIFY(s.arrowHeads.at(k) == ArrowHead(k));
    QCOMPARE(int(s.variables.at(0).main.markerSize), 12);
    QCOMPARE(s.plotType, 0);
    QVERIFY(!s.overlayMarkers && !s.buildFlagA && s.displayFitEquation);
    QCOMPARE(s.catInfo.duplicateMode, 0);
    // One colour per variable for everything drawn for it.
    for (int n = 0; n < 99; ++n) {
        const int c = getDefaultColor(n);
        const VariableSettings &v = s.variables.at(n);
        // Eight colours are compared for each variable: line and fill of the main and fit curves,
        // both drop lines and both error bars. The braces form an initializer list, so the listed
        // fields must share one type. For n = 23 each of them must be 71.
        for (const short colour : {v.main.lineColor, v.main.fillColor, v.fit.lineColor, v.fit.fillColor,
                                   v.xDrop.color, v.yDrop.color, s.errorBars.at(n).x.color, s.errorBars.at(n).y.color})
            QCOMPARE(int(colour), c);
    }
}

void tst_DefaultPlotSettings::styleDefaultsKeepGeometryAndBuildState()
{
    PlotSettings s(3);
    s.initDimensions(QRectF(0, 0, 300, 200));
    s.labelPositions.legendMoved = true;
    s.buildLabelAttributes = QVector<LAttributes>(2);
    s.buildFlagB = true;
    s.noIdentifyLabels = false;
    // Copied before the call, so the comparison afterwards is with the state that initDimensions
    // produced.
    const PlotDimensions dims = s.dimensions;
    SetDefaultPlotSettings(s);
    QVERIFY(s.dimensions == dims);
    QVERIFY(s.labelPositions.legendMoved);
    QCOMPARE(s.buildLabelAttributes.size(), 2);
    // This flag must survive the call, whereas buildFlagA is cleared by it. A new field in
    // PlotSettings needs the same decision: reset as part of the style, or kept as part of the
    // current plot.
    QVERIFY(s.buildFlagB);
    QVERIFY(!s.noIdentifyLabels);
}

void tst_DefaultPlotSettings::masterSettingsAreComplete()
{
    // Start-up fills the style through the same defaults.
    PlotSettings expected = GetMasterPlotSettings();
    SetDefaultPlotSettings(expected);
    QVERIFY(GetMasterPlotSettings() == expected);
    QCOMPARE(GetMasterPlotSettings().variables.size(), 99);
    QCOMPARE(int(GetMasterPlotSettings().variables.at(5).main.lineColor), getDefaultColor(5));
    QCOMPARE(GetPlotLayoutDefaults().size(), 29);
}

MP_TEST_MAIN(tst_DefaultPlotSettings)
#include "tst_defaultplotsettings.moc"
