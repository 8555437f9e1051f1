/*
 * Checks the plot canvas on plots built in memory: what a new or copied plot starts with, the
 * mappings between its coordinate systems, its widget size and the resetting of its settings. Low
 * units equal pixels at 72 dpi and hold the port and plot rectangles; reference units divide the
 * plot rectangle into 6000 by 6000; high units make the ports tested here 6000 wide; screen pixels
 * follow origin and resolution. The mapping tests get their plot from plotWith(). The master
 * settings are shared by the whole program, so a test that alters them has to put them back.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>
#include <QtTest>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// The tolerance is absolute, not relative, so a coordinate of 0 can be compared too. 1e-9 is far
// above the rounding error of doubles near 6000, about 1e-12, yet far below a pixel.
bool near(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9;
}

// A line plot whose port and plot rectangle are given.
std::unique_ptr<Plot> plotWith(const QRectF &port, const QRectF &plotRect)
{
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), 1, nullptr);
    // A new plot takes its rectangles from the defaults of its type, so the given ones have to be
    // written after construction. refRect keeps its default of 6000 by 6000.
    plot->getPlotSettings().dimensions.portRect = port;
    plot->getPlotSettings().dimensions.plotRect = plotRect;
    return plot;
}

} // namespace

class tst_Plot : public QObject
{
    Q_OBJECT
private slots:
    void newPlotTakesItsTypesDefaults_data();
    void newPlotTakesItsTypesDefaults();
    void copyKeepsModelNotSelection();
    void referenceCornersMapToThePlotRectangle_data();
    void referenceCornersMapToThePlotRectangle();
    void mappingsInvert();
    void highResolutionPort_data();
    void highResolutionPort();
    void screenMapping_data();
    void screenMapping();
    void localMappings();
    void vectorsKeepOrderAndLength();
    void resolutionChanges();
    void widgetSizeCoversFrameAndPort();
    void exportScaling_data();
    void exportScaling();
    void checkZero_data();
    void checkZero();
    void limitValueRange_data();
    void limitValueRange();
    void updateMasterPlotSettingsClearsState();
    void clearPlotResetsBuildState();
    void plotWindowHoldsItsModelInThePlot();
};

void tst_Plot::newPlotTakesItsTypesDefaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    // The row is the type less one, held within 0 to 28: pie, type 6, takes row 5, and 40 is cut
    // to 29 and takes row 28. Type 0 and negative types have no row of their own and share row 0
    // with type 1.
    QTest::newRow("none takes type 1") << 0 << 0;
    QTest::newRow("pie") << 6 << 5;
    QTest::newRow("bubble") << 29 << 28;
    QTest::newRow("above 29") << 40 << 28;
    QTest::newRow("negative") << -3 << 0;
}

void tst_Plot::newPlotTakesItsTypesDefaults()
{
    QFETCH(int, type);
    QFETCH(int, row);
    QCOMPARE(Plot::defaultsRow(type), row);
    const Plot plot(GetMasterPlotSettings(), type, nullptr);
    const PlotDefaults &expected = GetPlotLayoutDefaults().at(row);
    QVERIFY(plot.getPlotDefaults() == expected);
    const PlotSettings &s = plot.getPlotSettings();
    // The stored type is clamped by itself to 0 to 29, so type 0 stays 0 although its layout is
    // that of type 1.
    QCOMPARE(s.plotType, qBound(0, type, 29));
    QCOMPARE(s.dimensions.portRect, expected.portRect);
    QCOMPARE(s.dimensions.plotRect, expected.plotRect);
    QCOMPARE(s.dimensions.refRect, QRectF(0, 0, 6000, 6000));
    QCOMPARE(plot.getColorTable(), GetDefaultColors());
    QCOMPARE(plot.getResolution(), 72.0);
    QVERIFY(plot.isPlotNotBuilt());
    QCOMPARE(plot.getPlotSelection().m_numGroups, qint16(0));
}

void tst_Plot::copyKeepsModelNotSelection()
{
    Plot source(GetMasterPlotSettings(), 10, nullptr);
    source.getPlotSelection().m_numGroups = 2;
    source.getPlotSettings().displayLegend = true;
    source.getPlotSettings().dimensions.portRect = QRectF(0, 0, 300, 200);
    source.setShowGrid(true);
    source.ChangePlotResolution(144);
    const Plot copy(source, nullptr);
    // The selection and the resolution start afresh: 2 groups become 0 and 144 dpi becomes 72.
    // Type, legend flag, port and grid flag come over from the source.
    QCOMPARE(copy.getPlotSelection().m_numGroups, qint16(0));
    QCOMPARE(copy.getPlotSettings().plotType, 10);
    QVERIFY(copy.getPlotSettings().displayLegend);
    QCOMPARE(copy.getPlotSettings().dimensions.portRect, QRectF(0, 0, 300, 200));
    QVERIFY(copy.getShowGrid());
    QCOMPARE(copy.getResolution(), 72.0);
    // Unlike a newly made plot, which reports itself as not built, a copy counts as built,
    // although nothing was built in its source.
    QVERIFY(!copy.isPlotNotBuilt());
}

void tst_Plot::referenceCornersMapToThePlotRectangle_data()
{
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<QRectF>("plotRect");
    QTest::newRow("plot fills the port") << QRectF(0, 0, 540, 400) << QRectF(0, 0, 540, 400);
    QTest::newRow("plot inside the port") << QRectF(0, 0, 600, 450) << QRectF(50, 25, 400, 300);
    QTest::newRow("large port") << QRectF(0, 0, 7000, 100) << QRectF(100, 10, 6000, 80);
}

void tst_Plot::referenceCornersMapToThePlotRectangle()
{
    QFETCH(QRectF, port);
    QFETCH(QRectF, plotRect);
    auto plot = plotWith(port, plotRect);
    QVERIFY(near(plot->MapPtRefToLow(QPointF(0, 0)), plotRect.topLeft()));
    // The reference square is stretched to the plot rectangle, across and down separately. For the
    // rectangle at (50, 25) of 400 by 300, (6000, 6000) lands on (50 + 400, 25 + 300) = (450,
    // 325).
    QVERIFY(near(plot->MapPtRefToLow(QPointF(6000, 6000)), plotRect.bottomRight()));
    const QRectF all = plot->MapRectRefToLow(QRectF(0, 0, 6000, 6000));
    QVERIFY(near(all.topLeft(), plotRect.topLeft()) && near(all.bottomRight(), plotRect.bottomRight()));
}

void tst_Plot::mappingsInvert()
{
    auto plot = plotWith(QRectF(0, 0, 600, 450), QRectF(50, 25, 400, 300));
    const QPointF ref(1234, 4321);
    QVERIFY(near(plot->MapPtLowToRef(plot->MapPtRefToLow(ref)), ref));
    QVERIFY(near(plot->MapPtHiToRef(plot->MapPtRefToHi(ref)), ref));
    QVERIFY(near(plot->MapPtHiToLow(plot->MapPtLowToHi(QPointF(77, 88))), QPointF(77, 88)));
    const QRectF r(10, 20, 30, 40);
    const QRectF back = plot->MapRectRefToLow(plot->MapRectLowToRef(r));
    QVERIFY(near(back.topLeft(), r.topLeft()) && near(back.bottomRight(), r.bottomRight()));
    // The tolerance square the polygon tools pass: 10 low units in reference units.
    const QRectF tolerance = plot->MapRectLowToRef(QRectF(0, 0, 10, 10));
    // The plot rectangle is not square, so one low unit is worth 15 reference units across but 20
    // down: the tolerance square becomes 150 by 200.
    QVERIFY(qAbs(tolerance.width() - 10 * 6000.0 / 400) < 1e-9);
    QVERIFY(qAbs(tolerance.height() - 10 * 6000.0 / 300) < 1e-9);
}

void tst_Plot::highResolutionPort_data()
{
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRectF>("hiPort");
    // The width is scaled to 6000 and the height by the same factor: 6000 / 500 = 12 gives 400 *
    // 12 = 4800. In the second row the factor is below 1 and the height shrinks to about 85.7.
    QTest::newRow("500 x 400") << QRectF(0, 0, 500, 400) << 12.0 << QRectF(0, 0, 6000, 4800);
    QTest::newRow("7000 x 100") << QRectF(0, 0, 7000, 100) << 6000.0 / 7000 << QRectF(0, 0, 6000, 600.0 / 7);
}

void tst_Plot::highResolutionPort()
{
    QFETCH(QRectF, port);
    QFETCH(double, factor);
    QFETCH(QRectF, hiPort);
    auto plot = plotWith(port, port);
    QCOMPARE(plot->getPlotSettings().dimensions.getHiResScale(), factor);
    QVERIFY(near(plot->MapPtLowToHi(port.bottomRight()), hiPort.bottomRight()));
}

void tst_Plot::screenMapping_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QPointF>("low");
    QTest::addColumn<QPointF>("screen");
    // A screen point is the low point less the origin, times resolution / 72. In the first row
    // (110 - 10) * 2 = 200 and (220 - 20) * 2 = 400; at 36 dpi 100 becomes 50.
    QTest::newRow("144 dpi with origin") << 144.0 << QPointF(10, 20) << QPointF(110, 220) << QPointF(200, 400);
    QTest::newRow("72 dpi with origin") << 72.0 << QPointF(10, 20) << QPointF(110, 220) << QPointF(100, 200);
    QTest::newRow("36 dpi") << 36.0 << QPointF(0, 0) << QPointF(100, 50) << QPointF(50, 25);
}

void tst_Plot::screenMapping()
{
    QFETCH(double, resolution);
    QFETCH(QPointF, origin);
    QFETCH(QPointF, low);
    QFETCH(QPointF, screen);
    auto plot = plotWith(QRectF(0, 0, 500, 400), QRectF(0, 0, 500, 400));
    plot->setOrigin(origin);
    plot->ChangePlotResolution(resolution);
    QVERIFY(near(plot->MapPtLowToScreen(low), screen));
    QVERIFY(near(plot->MapPtScreenToLow(screen), low));
    const QRectF r = plot->MapRectLowToScreen(QRectF(low, QSizeF(72, 36)));
    QVERIFY(near(r.topLeft(), screen));
    QVERIFY(qAbs(r.width() - resolution) < 1e-9);
    const QRectF port = plot->getScreenPort();
    QVERIFY(near(port.topLeft(), -origin * resolution / 72));
    QVERIFY(qAbs(port.width() - 500 * resolution / 72) < 1e-9);
}

void tst_Plot::localMappings()
{
    auto plot = plotWith(QRectF(0, 0, 500, 400), QRectF(0, 0, 500, 400));
    const QRectF frame(100, 100, 250, 200);
    // The port of 500 by 400 is 6000 by 4800 in high units, so that point is the port's far corner
    // and must fall on the frame's, (350, 300).
    QVERIFY(near(plot->MapPtHiToLocal(QPointF(6000, 4800), frame), frame.bottomRight()));
    QVERIFY(near(plot->MapPtRefToLocal(QPointF(3000, 3000), frame), frame.center()));
    const QRectF whole = plot->MapRectRefToLocal(QRectF(0, 0, 6000, 6000), frame);
    QVERIFY(near(whole.topLeft(), frame.topLeft()) && near(whole.bottomRight(), frame.bottomRight()));
    const QRectF hi = plot->MapRectHiToLocal(QRectF(0, 0, 3000, 2400), frame);
    QVERIFY(near(hi.bottomRight(), frame.center()));
}

void tst_Plot::vectorsKeepOrderAndLength()
{
    auto plot = plotWith(QRectF(0, 0, 600, 450), QRectF(50, 25, 400, 300));
    const QVector<QPointF> ref = {QPointF(0, 0), QPointF(6000, 0), QPointF(3000, 6000)};
    const QVector<QPointF> low = plot->MapVectorRefToLow(ref);
    QCOMPARE(low.size(), 3);
    for (int i = 0; i < ref.size(); ++i)
        QVERIFY(near(low.at(i), plot->MapPtRefToLow(ref.at(i))));
    const QVector<QPointF> back = plot->MapVectorLowToRef(low);
    for (int i = 0; i < ref.size(); ++i)
        QVERIFY(near(back.at(i), ref.at(i)));
    const QRectF frame(0, 0, 10, 10);
    QCOMPARE(plot->MapVectorRefToLocal(ref, frame).size(), 3);
    QVERIFY(plot->MapVectorLowToScreen({}).isEmpty());
}

void tst_Plot::resolutionChanges()
{
    auto plot = plotWith(QRectF(0, 0, 500, 400), QRectF(0, 0, 500, 400));
    QSignalSpy rulers(plot.get(), &Plot::plotRulersChanged);
    const QSize before = plot->size();
    plot->ChangePlotResolution(72);
    QCOMPARE(rulers.count(), 0);
    QCOMPARE(plot->size(), before);
    plot->ChangePlotResolution(144);
    QCOMPARE(rulers.count(), 1);
    QCOMPARE(plot->getResolution(), 144.0);
    QCOMPARE(plot->size(), plot->getPlotWidgetSize());
    // Zero, negative, infinite and NaN resolutions are refused without a signal, and 144 stays.
    // Accepted, they would end up as factors in the screen mappings.
    for (const double bad : {0.0, -72.0, qInf(), qQNaN()})
        plot->ChangePlotResolution(bad);
    QCOMPARE(plot->getResolution(), 144.0);
    QCOMPARE(rulers.count(), 1);
}

void tst_Plot::widgetSizeCoversFrameAndPort()
{
    auto plot = plotWith(QRectF(0, 0, 500, 400), QRectF(0, 0, 500, 400));
    plot->SetWindowFrame(QRectF(0, 0, 800.5, 100));
    // Each side takes the larger of frame and port, plus 200: the frame's 800.5 is rounded up and
    // gives 801 + 200 = 1001, and the port's 400 gives 600.
    QCOMPARE(plot->getPlotWidgetSize(), QSize(1001, 600));
    QCOMPARE(plot->sizeHint(), plot->getPlotWidgetSize());
    QCOMPARE(plot->size(), plot->getPlotWidgetSize());
    plot->ChangePlotResolution(144);
    // The port grows with the resolution while the frame does not: 500 * 2 + 200 = 1200 now
    // exceeds what the frame needs, and 400 * 2 + 200 = 1000.
    QCOMPARE(plot->getPlotWidgetSize(), QSize(1200, 1000));
    QCOMPARE(plot->minimumSizeHint(), QSize(100, 100));
    plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 1e300, 1e300);
    // A size beyond the range of int has to stop at its largest value, since converting such a
    // double to int is undefined in C++.
    QCOMPARE(plot->getPlotWidgetSize(), QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

void tst_Plot::exportScaling_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QRectF>("scaled");
    QTest::newRow("72 unchanged") << 72.0 << QRectF(10, 20, 30, 40);
    QTest::newRow("144 doubles") << 144.0 << QRectF(20, 40, 60, 80);
    QTest::newRow("36 halves") << 36.0 << QRectF(5, 10, 15, 20);
}

void tst_Plot::exportScaling()
{
    QFETCH(double, resolution);
    QFETCH(QRectF, scaled);
    QCOMPARE(Plot::scaleRectForExport(QRectF(10, 20, 30, 40), resolution), scaled);
}

void tst_Plot::checkZero_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("result");
    // What counts is a against b: ratios of 1e-14, 5e-14 and 0.5 / 1e14 = 5e-15 become zero, and
    // 1e-12 is kept. QCOMPARE compares doubles relatively, so an expected 0.0 is met by nothing
    // but zero itself.
    QTest::newRow("tiny against its range") << 1e-14 << 1.0 << 0.0;
    QTest::newRow("negative tiny") << -5e-14 << 1.0 << 0.0;
    QTest::newRow("kept") << 1e-12 << 1.0 << 1e-12;
    QTest::newRow("large range") << 0.5 << 1e14 << 0.0;
}

void tst_Plot::checkZero()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, result);
    QCOMPARE(Plot::checkZero(a, b), result);
}

void tst_Plot::limitValueRange_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("result");
    QTest::newRow("inside") << -123.5 << -123.5;
    QTest::newRow("above") << 2e7 << 1e7;
    QTest::newRow("below") << -1e300 << -1e7;
    QTest::newRow("infinite") << -qInf() << -1e7;
    // Comparisons with NaN are false, so a plain clamp could let it through; it has to come out as
    // the upper bound.
    QTest::newRow("not a number") << qQNaN() << 1e7;
}

void tst_Plot::limitValueRange()
{
    QFETCH(double, x);
    QFETCH(double, result);
    QCOMPARE(Plot::limitValueRange(x), result);
}

void tst_Plot::updateMasterPlotSettingsClearsState()
{
    // These are copies, not references: updateMasterPlotSettings() overwrites the master settings
    // in place, and the last two lines put settings and colours back for the tests that follow.
    const PlotSettings savedMaster = GetMasterPlotSettings();
    const QVector<QColor> savedColors = GetDefaultColors();
    Plot plot(GetMasterPlotSettings(), 7, nullptr);
    PlotSettings &s = plot.getPlotSettings();
    s.axisOptions.y.limits.setFixBoth();
    s.axisOptions.x.breakInfo.enabled = true;
    s.errorBars[3].yOn = true;
    s.buildFlagA = true;
    s.zoomed = true;
    s.generalOptions.dotOffset = 55;
    app()->setStyleFileModified(false);
    plot.updateMasterPlotSettings();
    const PlotSettings &master = GetMasterPlotSettings();
    QCOMPARE(master.plotType, 0);
    QVERIFY(master.axisOptions.y.limits.isAutoScale());
    QVERIFY(!master.axisOptions.x.breakInfo.enabled);
    QVERIFY(!master.errorBars.at(3).yOn);
    QVERIFY(!master.buildFlagA);
    QVERIFY(!master.zoomed);
    QCOMPARE(int(master.generalOptions.dotOffset), 55);
    QCOMPARE(master.buildLabelAttributes.size(), 11);
    // The plot's own settings stay as they were.
    QVERIFY(plot.getPlotSettings().errorBars.at(3).yOn);
    GetMasterPlotSettings() = savedMaster;
    app()->setDefaultColors(savedColors);
}

void tst_Plot::clearPlotResetsBuildState()
{
    Plot plot(GetMasterPlotSettings(), 6, nullptr);
    PlotSettings &s = plot.getPlotSettings();
    s.labelPositions.legendMoved = true;
    // The flags are set in pairs, one that clearPlot() resets and one that it must leave:
    // legendMoved against labelBuilderFlag, buildFlagB against buildFlagC.
    s.labelPositions.labelBuilderFlag = true;
    s.buildFlagB = s.buildFlagC = true;
    s.pieInfo.segmentCount = 4;
    s.pieInfo.values[1] = 3;
    s.labelAttributes[2].size = 30;
    plot.clearPlot();
    QVERIFY(!s.labelPositions.legendMoved);
    QVERIFY(s.labelPositions.labelBuilderFlag);
    QVERIFY(!s.buildFlagB);
    QVERIFY(s.buildFlagC);
    QVERIFY(!s.noIdentifyLabels);
    QCOMPARE(int(s.pieInfo.segmentCount), 0);
    // The pie count goes back to 0 but the old values stay, so a reader has to go by segmentCount
    // and not by the contents of values.
    QCOMPARE(s.pieInfo.values.at(1), 3.0);
    QVERIFY(s.buildLabelAttributes == s.labelAttributes);
    QVERIFY(!plot.isPlotNotBuilt());
}

void tst_Plot::plotWindowHoldsItsModelInThePlot()
{
    const PlotSettings &master = GetMasterPlotSettings();
    PlotWindow *window = app()->createNewPlotWin(master, GetGeneralFitTable(), 3, false, false);
    QVERIFY(window);
    Plot *plot = window->getPlot();
    QVERIFY(plot);
    // The window shows it in its scroll area and deletes it with itself.
    QCOMPARE(plot->getPlotWindow(), static_cast<QWidget *>(window));
    QVERIFY(window->isAncestorOf(plot));
    // Addresses are compared, not contents: the window must hand out the plot's own settings and
    // selection, so that a change made through one is seen through the other.
    QCOMPARE(&window->getPlotSettings(), &plot->getPlotSettings());
    QCOMPARE(&window->getPlotSelection(), &plot->getPlotSelection());
    // A complete copy of the style, with the type and geometry of its own.
    PlotSettings expected = master;
    expected.plotType = 3;
    // The geometry is taken from the plot under test, so the comparison below says nothing about
    // it; the port is checked by itself against row 2, the row of type 3.
    expected.dimensions = plot->getPlotSettings().dimensions;
    QVERIFY(plot->getPlotSettings() == expected);
    QCOMPARE(plot->getPlotSettings().variables.size(), 99);
    QCOMPARE(plot->getPlotSettings().dimensions.portRect, GetPlotLayoutDefaults().at(2).portRect);
    window->closeWindow(MP::DiscardChanges);
}

MP_TEST_MAIN(tst_Plot)
#include "tst_plot.moc"
