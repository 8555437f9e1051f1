// The settings a parsed script writes into the plots of a run: what a script
// that sets nothing still changes, limits and the zoom, custom links by plot
// type, fits stored on the plotted columns, axis titles after the build, and
// the values that are refused or held to the dialogs' ranges.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotRebuild.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/ScriptApply.h"
#include "support/MPTestMain.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// The cell in column c and row r holds c + r * (c + 1): column 0 is 0, 1, 2 and column 1 is 1, 3,
// 5. Column 0 thus rises steadily as x, and each y column is a straight line with its own slope.
DataWindow *dataWindow(int columns, int rows)
{
    DataWindow *w = app()->createNewDataWindow(columns, rows, false, false);
    DataWindowNoUndo off(w);
    for (int c = 0; c < columns; ++c) {
        w->changeDataType(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r) {
            w->getColumn(c)->setDataValue(r, c + r * (c + 1.0));
            w->getColumn(c)->setFillBit(r);
        }
    }
    // The window is handed out with no undo steps and unmarked, so a changed flag seen later in a
    // test comes from the script and not from filling the cells.
    w->clearUndoStack();
    w->setWindowChanged(false);
    return w;
}

// A plot of the type over the windows: each group column 0 against
// columns 1 .. yColumns.
PlotWindow *plotOf(int type, const QVector<DataWindow *> &windows, int yColumns)
{
    PlotWindow *window =
        app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type, false, false);
    PlotSelection &s = window->getPlotSelection();
    s.init();
    for (int g = 0; g < windows.size(); ++g) {
        s.m_dataWindowId[g] = s.m_winRef[g] = windows.at(g)->getWindowId();
        // The count includes the x column: yColumns 1 gives the columns 0 and 1. With 0, as the
        // histogram test passes, the group is column 0 alone.
        s.m_numColumns[g] = qint16(yColumns + 1);
        for (int k = 0; k <= yColumns; ++k)
            s.m_columns[g][k] = qint16(k);
        // An index, not a count: 5 rows end at row 4.
        s.m_endRow[g] = windows.at(g)->getRowCount() - 1;
    }
    s.m_numGroups = qint16(windows.size());
    window->getPlot()->getPlotSettings().setPlotType(type);
    return window;
}

// Parses one script command into the global parse result.
void parse(const QString &command)
{
    QString text = command;
    int position = -1;
    // The lexer is given pointers to the two locals, so the parse has to be finished before this
    // function returns.
    initPlotScriptLex(&text, &position, false);
    // A failing QCOMPARE leaves this helper and not the calling test, which then runs on with
    // whatever was parsed up to the error.
    QCOMPARE(plotScriptALG_parse(), 0);
}

// The global result that the parser fills and checkScriptCmdSettings() reads. Tests may also write
// into it directly, as refusedAxisValues() does to pass values such as NaN.
ScriptParserData &parsed()
{
    return getScriptParserData();
}

// Sums over all columns of the window, so a fit stored on the wrong column is found as surely as a
// missing one.
int fitCount(const DataWindow *w)
{
    int count = 0;
    for (int c = 0; c < w->getColumnCount(); ++c)
        count += w->getCurveFitList(c).size();
    return count;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

// The usual course of a test is to build a plot, give the watched fields known values, fill the
// parse result by parse() or by hand, call checkScriptCmdSettings() and compare the settings with
// what was there before.
class tst_ScriptApply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // The parse result is global and outlives a test. Bits left over from one row would be applied
    // to the plot of the next, so it is emptied before each row and again in cleanup().
    void init() { parsed().resetAxisVarFits(); }
    void cleanup();

    void nothingSetStillClearsZoomAndBreaks();
    void limitsAndZoom_data();
    void limitsAndZoom();
    void customLinkByPlotType_data();
    void customLinkByPlotType();
    void refusedAxisValues_data();
    void refusedAxisValues();
    void hugeTickCountsStillBuild();
    void histogramValues_data();
    void histogramValues();
    void polynomialOrder_data();
    void polynomialOrder();
    void fitLandsOnItsColumn();
    void generalFitsByLibrary();
    void variablesAndColourLinks();
    void titlesAfterTheBuild();
};

void tst_ScriptApply::cleanup()
{
    // The list holds QPointers to plain widgets; an entry that has gone null or is of another
    // class drops out at the cast.
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            plot->closeWindow(MP::DiscardChanges);
    // Data windows go after the plots, so no open plot is left drawing from a window that has
    // closed.
    for (const QPointer<QWidget> &w : GetDataWindowList())
        if (auto *data = qobject_cast<DataWindow *>(w.data()))
            data->closeWindow(MP::DiscardChanges);
    // Carries out the waiting deletions here, so that they do not run in the middle of the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    parsed().resetAxisVarFits();
}

void tst_ScriptApply::nothingSetStillClearsZoomAndBreaks()
{
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(2, 5)}, 1);
    PlotSettings &s = window->getPlot()->getPlotSettings();
    s.zoomed = true;
    s.axisOptions.x.breakInfo.enabled = true;
    s.axisOptions.x.breakInfo.omitFrom = 1;
    s.axisOptions.x.breakInfo.omitTo = 2;
    s.axisOptions.y2.breakInfo.enabled = true;
    s.axisOptions.y.limits.setFixMax();
    s.axisOptions.y.limits.max = 40;
    // A copy of all the settings, in which the three expected changes are made by hand. Comparing
    // the whole then shows that nothing else moved: the break range 1 to 2 and the fixed maximum
    // of 40 stay.
    PlotSettings expected = s;
    expected.zoomed = false;
    expected.axisOptions.x.breakInfo.enabled = false;
    expected.axisOptions.y2.breakInfo.enabled = false;
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    // The option is an output: a script without a fit turns the 0 into 1, and the tests that add
    // fits get 3. It is passed on to buildPlot() as its last argument.
    QCOMPARE(fitOption, 1);
    QVERIFY(s == expected);
}

void tst_ScriptApply::limitsAndZoom_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("fixMin");
    QTest::addColumn<bool>("fixMax");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    // Limits fixed at both ends also switch the zoom on.
    QTest::newRow("both limits") << "script x axis limits 0 10" << true << true << true << 0.0 << 10.0;
    // One fixed end is not enough for a zoom, and the minimum keeps the -5 that the test put
    // there.
    QTest::newRow("maximum only") << "script x axis limits maximum 10" << false << true << false << -5.0 << 10.0;
    // The pair is refused as a whole: 10 is not kept as a minimum just because the 0 does not fit
    // it.
    QTest::newRow("crossed limits are refused") << "script x axis limits 10 0" << false << false << false << -5.0
                                                << 50.0;
    QTest::newRow("automatic") << "script x axis auto" << false << false << false << -5.0 << 50.0;
}

void tst_ScriptApply::limitsAndZoom()
{
    QFETCH(QString, script);
    QFETCH(bool, fixMin);
    QFETCH(bool, fixMax);
    QFETCH(bool, zoomed);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(2, 5)}, 1);
    PlotSettings &s = window->getPlot()->getPlotSettings();
    // Starts with neither end fixed. The values -5 and 50 occur in no script of the table, so
    // finding them again means they were left alone.
    s.axisOptions.x.limits.clearOptions();
    s.axisOptions.x.limits.min = -5;
    s.axisOptions.x.limits.max = 50;
    parse(script);
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    const ALimits &l = s.axisOptions.x.limits;
    QCOMPARE(l.isFixMin(), fixMin);
    QCOMPARE(l.isFixMax(), fixMax);
    QCOMPARE(l.min, minimum);
    QCOMPARE(l.max, maximum);
    QCOMPARE(s.zoomed, zoomed);
    // The zoom keeps limits of its own, which must agree with the axis limits the script has just
    // written.
    if (zoomed)
        QVERIFY(s.zoomLimits == s.axisOptions.getAxisLimits());
}

void tst_ScriptApply::customLinkByPlotType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("changed");
    QTest::newRow("double Y has no Y2 link") << int(PlotTypes::DoubleY) << false;
    QTest::newRow("line plot") << int(PlotTypes::Line) << true;
}

void tst_ScriptApply::customLinkByPlotType()
{
    QFETCH(int, type);
    QFETCH(bool, changed);
    PlotWindow *window = plotOf(type, {dataWindow(3, 5)}, 2);
    PlotSettings &s = window->getPlot()->getPlotSettings();
    s.axisOptions.y2.scale = Axis::Linear;
    // A copy, not a reference, since the link itself is about to be written to.
    const ALink before = s.axisOptions.y2Link;
    parse(QStringLiteral("script y2 axis link custom 0 0"));
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    const ALink &l = s.axisOptions.y2Link;
    // On a double Y plot the command must leave the link as it was; there are no custom values to
    // look at then.
    if (!changed) {
        QVERIFY(l == before);
        return;
    }
    QCOMPARE(l.type, short(ALink::Custom));
    // The command gives 0 0, yet linearB ends at 1, not 0.
    QCOMPARE(QVector<double>({l.linearA, l.powerA, l.linearB, l.powerB}), QVector<double>({0, 0, 1, 0}));
}

// The bits choose which field of the parsed axis is used: bit 2 of tickBits takes the value as the
// major interval, bit 6 as the maximum, and bit 0 of axisBits takes it as both limits.
void tst_ScriptApply::refusedAxisValues_data()
{
    QTest::addColumn<quint32>("tickBits");
    QTest::addColumn<quint32>("axisBits");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("applied");
    const quint32 interval = 1u << 2;
    QTest::newRow("interval 2.5") << interval << 0u << 2.5 << true;
    QTest::newRow("interval 0") << interval << 0u << 0.0 << false;
    QTest::newRow("interval below 0") << interval << 0u << -3.0 << false;
    // NaN compares false with every number, so a test for "0 or below" does not catch it; infinity
    // passes such a test as well. Hence a row for each.
    QTest::newRow("interval not a number") << interval << 0u << NaN << false;
    QTest::newRow("interval infinite") << interval << 0u << Inf << false;
    QTest::newRow("both limits infinite") << 0u << 1u << Inf << false;
    QTest::newRow("both limits not numbers") << 0u << 1u << NaN << false;
    QTest::newRow("maximum infinite") << (1u << 6) << 0u << Inf << false;
    // The test fixes the minimum at -10, so -100 would cross it and is refused, while 100 in the
    // next row is accepted.
    QTest::newRow("maximum below the fixed minimum") << (1u << 6) << 0u << -100.0 << false;
    QTest::newRow("maximum above it") << (1u << 6) << 0u << 100.0 << true;
}

void tst_ScriptApply::refusedAxisValues()
{
    QFETCH(quint32, tickBits);
    QFETCH(quint32, axisBits);
    QFETCH(double, value);
    QFETCH(bool, applied);
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(2, 5)}, 1);
    Axis &y = window->getPlot()->getPlotSettings().axisOptions.y;
    y.limits.clearOptions();
    // The fixed minimum is what a new maximum is measured against; the maximum of 20 is left free.
    y.limits.setFixMin();
    y.limits.min = -10;
    y.limits.max = 20;
    y.majorTics.spacingMethod = ATics::Automatic;
    const Axis before = y;
    // Written by hand because the values are to arrive exactly as they are, NaN and infinity
    // included. Index 1 is the y axis.
    SCPAXIS &r = parsed().axes[1];
    r.tickBits = tickBits;
    r.axisBits = axisBits;
    // The value goes into all three fields; the bits of the row decide which of them is read.
    r.majorValue = value;
    r.minimum = value;
    r.maximum = value;
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    if (!applied) {
        QVERIFY(y.limits == before.limits);
        QVERIFY(y.majorTics == before.majorTics);
        // A refused value must not zoom the plot either, even where the script asked for both
        // limits.
        QVERIFY(!window->getPlot()->getPlotSettings().zoomed);
    } else if (tickBits & (1u << 2)) {
        // An accepted interval also changes the spacing from automatic to a fixed step; otherwise
        // the step would be stored and not used.
        QCOMPARE(y.majorTics.spacingMethod, short(ATics::FixedStep));
        QCOMPARE(y.majorTics.step, value);
    } else {
        QCOMPARE(y.limits.max, value);
    }
}

void tst_ScriptApply::hugeTickCountsStillBuild()
{
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(2, 20)}, 1);
    for (int a = 0; a < 4; ++a) {
        SCPAXIS &r = parsed().axes[a];
        // Bits 1 and 4 mark the major and the minor count as given by the script.
        r.tickBits = (1u << 1) | (1u << 4);
        r.majorValue = 1e9;
        r.minorCount = 1e9;
    }
    // Replaces what the loop wrote for y with counts that are too small, 0 and -7, so both ends of
    // the range are tried in one build.
    parsed().axes[1].tickBits = (1u << 1) | (1u << 4);
    parsed().axes[1].majorValue = 0;
    parsed().axes[1].minorCount = -7;
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    const AxisOptions &a = window->getPlot()->getPlotSettings().axisOptions;
    // A billion fits into 32 bits and is stored as it is, so the settings do not shield the build;
    // it has to limit the number of ticks by itself.
    QCOMPARE(a.x.majorTics.intervalCount, qint32(1000000000));
    QCOMPARE(a.x.majorTics.spacingMethod, short(ATics::FixedCount));
    // Counts below 1 are raised to 1, whether they were 0 or negative.
    QCOMPARE(a.y.majorTics.intervalCount, qint32(1));
    QCOMPARE(a.y.minorTics.intervalCount, qint32(1));
    QElapsedTimer timer;
    timer.start();
    // buildPlot() returning false is the good outcome in these tests.
    QVERIFY(!window->getPlot()->buildPlot(1, false, false, false, fitOption));
    // The limit is far above a normal build, so a slow machine passes while drawing a billion
    // ticks on three axes would not.
    QVERIFY2(timer.elapsed() < 60000, "the build drew every one of the ticks");
}

void tst_ScriptApply::histogramValues_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("fixedBinCount");
    QTest::addColumn<double>("binSize");
    QTest::addColumn<bool>("scriptSize");
    // Counts outside the range are held to it, 0 and -4 becoming 1 and 1e9 becoming 200. Sizes are
    // treated differently: 0 and -1 are refused, and the old 7 stays.
    QTest::newRow("bin count 12") << "script hist_options bin_count 12" << 12 << 7.0 << false;
    QTest::newRow("bin count 0") << "script hist_options bin_count 0" << 1 << 7.0 << false;
    QTest::newRow("bin count -4") << "script hist_options bin_count -4" << 1 << 7.0 << false;
    QTest::newRow("huge bin count") << "script hist_options bin_count 1e9" << 200 << 7.0 << false;
    // The size changes without touching the count, which stays at 9. The flag set along with it
    // records that the size came from the script.
    QTest::newRow("bin size 2.5") << "script hist_options bin_size 2.5" << 9 << 2.5 << true;
    QTest::newRow("bin size 0") << "script hist_options bin_size 0" << 9 << 7.0 << false;
    QTest::newRow("bin size -1") << "script hist_options bin_size -1" << 9 << 7.0 << false;
}

void tst_ScriptApply::histogramValues()
{
    QFETCH(QString, script);
    QFETCH(int, fixedBinCount);
    QFETCH(double, binSize);
    QFETCH(bool, scriptSize);
    PlotWindow *window = plotOf(PlotTypes::Histogram, {dataWindow(1, 30)}, 0);
    GeneralPlotOptions &go = window->getPlot()->getPlotSettings().generalOptions;
    // The starting 9 and 7 appear in no command of the table, so an untouched field can be told
    // from a written one.
    go.fixedBinCount = 9;
    go.binSize = 7;
    go.histogramOptions.clearAllFlags();
    parse(script);
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    QCOMPARE(int(go.fixedBinCount), fixedBinCount);
    QCOMPARE(go.binSize, binSize);
    QCOMPARE(bool(go.histogramOptions.bits & HistogramOptions::ScriptBinSize), scriptSize);
    QVERIFY(!window->getPlot()->buildPlot(1, false, false, false, fitOption));
}

void tst_ScriptApply::polynomialOrder_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("order");
    // Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3. Adding 0.5 and rounding down
    // would give -2 for the second.
    QTest::newRow("2.5 rounds up") << 2.5 << 3;
    QTest::newRow("-2.5 rounds down") << -2.5 << -3;
    QTest::newRow("2.4") << 2.4 << 2;
}

void tst_ScriptApply::polynomialOrder()
{
    QFETCH(double, value);
    QFETCH(int, order);
    DataWindow *data = dataWindow(2, 5);
    PlotWindow *window = plotOf(PlotTypes::Line, {data}, 1);
    // Here the variable counts from 0: it is the first y of the plot, found in column 1 of the
    // data window.
    addScriptCurveFit(window->getPlot(), 0, RegInfo::Polynomial, value);
    QCOMPARE(data->getCurveFitList(1).size(), 1);
    QCOMPARE(data->getCurveFitList(1).first().order, qint32(order));
    // A second request replaces the parameters of the same fit.
    addScriptCurveFit(window->getPlot(), 0, RegInfo::Polynomial, 5);
    QCOMPARE(data->getCurveFitList(1).size(), 1);
    QCOMPARE(data->getCurveFitList(1).first().order, qint32(5));
}

void tst_ScriptApply::fitLandsOnItsColumn()
{
    DataWindow *first = dataWindow(4, 6);
    DataWindow *second = dataWindow(4, 6);
    // Each window has three y columns, so variables 1 to 3 lie in the first window and 4 to 6 in
    // the second. Variable 5 is then the second y of the second window, its column 2.
    PlotWindow *window = plotOf(PlotTypes::Line, {first, second}, 3);
    parse(QStringLiteral("script add_fit 5 linear"));
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    QCOMPARE(fitOption, 3);
    QCOMPARE(fitCount(first), 0);
    QCOMPARE(fitCount(second), 1);
    QCOMPARE(second->getCurveFitList(2).size(), 1);
    QCOMPARE(second->getCurveFitList(2).first().type, qint32(RegInfo::Linear));
    // The fit is kept in the data window, so that window is marked as changed and the other is
    // not.
    QVERIFY(second->isWindowChanged());
    QVERIFY(!first->isWindowChanged());
}

void tst_ScriptApply::generalFitsByLibrary()
{
    DataWindow *data = dataWindow(3, 6);
    PlotWindow *window = plotOf(PlotTypes::Line, {data}, 2);
    // The rest depends on this: with one fit in the library, general fit 1 can be found and
    // general fit 6 cannot.
    QCOMPARE(window->getGeneralFitTable().getFitCount(), 1);
    // Index 1 is the second variable, whose data is in column 2.
    SCPFIT &fit = parsed().curveFits.fits[1];
    // General fit 1 is in the library, general fit 6 is not.
    fit.generalFits = IS_FITLIST_GENERAL_N(0) | IS_FITLIST_GENERAL_N(5);
    // Past the three columns of the window on purpose; it comes back below as 2, the index of the
    // last column.
    fit.generalParam = 7;
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    QCOMPARE(fitOption, 3);
    // Both fits were requested and one is stored: the unknown one is skipped without stopping the
    // other.
    QCOMPARE(fitCount(data), 1);
    const RegInfo &stored = data->getCurveFitList(2).first();
    QCOMPARE(stored.type, qint32(RegInfo::FirstGeneralFit));
    // The parameter names a column, held to the window's.
    QCOMPARE(stored.weightColumn, qint32(2));
}

void tst_ScriptApply::variablesAndColourLinks()
{
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(3, 5)}, 2);
    PlotSettings &s = window->getPlot()->getPlotSettings();
    // Copied before the script runs; a reference would follow the settings and compare equal in
    // any case.
    const VariableSettings untouched = s.variables.at(2);
    // Variable 2 of the script is index 1 in the settings.
    parse(QStringLiteral("script variable 2 color 3 variable curve_fit link_variable_color yes"));
    int fitOption = 0;
    checkScriptCmdSettings(window->getPlot(), fitOption);
    QVERIFY(s.linkFitColor);
    const VariableSettings &v = s.variables.at(1);
    // Compared with the colour the parser produced, so the test does not depend on which colour
    // number 3 stands for.
    QCOMPARE(v.main.lineColor, parsed().variables.vars.at(1).color);
    // No colour was given for the fit; it takes the variable's because of the link.
    QCOMPARE(v.fit.lineColor, v.main.lineColor);
    // A variable the script does not name keeps its settings, links or not.
    QVERIFY(s.variables.at(2) == untouched);
}

void tst_ScriptApply::titlesAfterTheBuild()
{
    PlotWindow *window = plotOf(PlotTypes::Line, {dataWindow(2, 5)}, 1);
    Plot *plot = window->getPlot();
    // Titles are written into labels that the build creates, so checkScriptTitles() has to come
    // after it.
    QVERIFY(!plot->buildPlot(1, false, false, false, 1));
    // An index into getLabels(), or -1 when the plot has no such label.
    const int xTitle = plot->findLblById(0, 125);
    QVERIFY(xTitle >= 0);
    QCOMPARE(plot->findLblById(0, 124), -1);
    // The texts of all labels are kept, so a title written into the wrong label would show as
    // well.
    QStringList before;
    for (const PlotLabel &label : plot->getLabels())
        before << label.getText();
    parse(QStringLiteral("script x axis title \"Elapsed\" x2 axis title \"Top\""));
    checkScriptTitles(plot);
    QCOMPARE(plot->getLabels().at(xTitle).getText(), QStringLiteral("Elapsed"));
    // Makes the one expected change in the old list. The X2 title of the script must be dropped
    // without an added label, which a longer list would reveal.
    before[xTitle] = QStringLiteral("Elapsed");
    QStringList after;
    for (const PlotLabel &label : plot->getLabels())
        after << label.getText();
    // Nothing else changed: the X2 title has no label here.
    QCOMPARE(after, before);
}

MP_TEST_MAIN(tst_ScriptApply)
#include "tst_scriptapply.moc"
