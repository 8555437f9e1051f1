/*
 * Runs plots of many types through the two passes that settle their axes: GetLimits scans the
 * selected columns into a Limits, and CheckLimits turns those raw ranges into scaled axes, counts
 * and statistics and writes the result back into the plot's own settings. Most tests fill a small
 * sheet, pick columns with addGroup, change a few axis settings and call build(), which runs both
 * passes in that order and gathers the messages shown. They then compare the working limits with
 * the settings, since the two must agree. Because the settings belong to the plot, a second build
 * on the same plot starts from what the first one wrote.
 */
#include "shell/WindowLookup.h"
#include "shell/MessageCatcher.h"
#include "core/DateTimeValues.h"
#include "data/window/DataWindow.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"
#include "support/MPTestMain.h"

#include "DataSheet.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <QStringList>
#include <QVector>

namespace
{


// What one run of both passes leaves behind. The fields from count to statistics are handed to
// CheckLimits by build() as output arguments; count starts at -1 so that a pass which never sets
// it cannot be mistaken for one that found zero items.
struct Outcome {
    bool failed = false;
    QStringList messages;
    Limits lim;
    int count = -1;
    QVector<QVector<int>> groupValues;
    int groupCount = 0;
    QVector<QVector<double>> statistics;
};

// The code is assigned to plotType once more after construction, so build() reads back exactly the
// number given here, also for codes such as 99 or -4 that otherTypesTakeNothing passes in.
std::unique_ptr<Plot> makePlot(int type)
{
    auto plot = std::make_unique<Plot>(PlotSettings(type), type, nullptr);
    plot->getPlotSettings().plotType = type;
    return plot;
}

// Runs the passes in the order they depend on: row counts come from the selection, GetLimits needs
// those counts, and CheckLimits needs the ranges GetLimits found. The plot is changed in place, so
// callers that want to compare settings must copy them before the call.
Outcome build(Plot &plot, int buildMode = 1, bool keepBins = false)
{
    Outcome out;
    // Declared ahead of both passes, so that a message from either one ends up in catcher.texts.
    MessageCatcher catcher;
    PlotSelection &sel = plot.getPlotSelection();
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    // An empty range has its minimum above its maximum, so the first value scanned sets both ends.
    // An axis that no column feeds keeps this state, which getLimitsByMode reads as "none".
    out.lim = emptyLimits();
    const int type = plot.getPlotSettings().plotType;
    // Absolute values are asked for when a polar plot has polarThetaR 0. Its columns then hold X
    // and Y, and a radius needs their size without the sign: -6 has to count as 6.
    plot.GetLimits(sel, rows, modeOf(type), out.lim,
                   type == PlotTypes::Polar && plot.getPlotSettings().generalOptions.polarThetaR == 0);
    out.failed = plot.CheckLimits(sel, out.lim, rows, out.count, out.groupValues, out.groupCount, out.statistics,
                                  buildMode, keepBins);
    out.messages = catcher.texts;
    return out;
}

// The tolerance is relative to b once b exceeds 1 and a flat 1e-9 below that, so the expected
// value belongs in the second place. Against 360 a difference of 3.6e-7 still passes. A NaN on
// either side makes the comparison false.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Puts a whole axis into one string, so that a failed comparison shows all four numbers at once.
// Twelve significant digits hide the rounding noise in the last places of a double.
QString range(const ALimits &l)
{
    return QStringLiteral("%1 .. %2 step %3 count %4")
        .arg(l.min, 0, 'g', 12)
        .arg(l.max, 0, 'g', 12)
        .arg(l.majorStep, 0, 'g', 12)
        .arg(l.majorIntervals);
}

// The expected texts are written out here and compared as whole strings, so a change to the
// wording of a message in the program has to be repeated here.
const QString Msg100 = QStringLiteral("Sorry, X Min cannot be greater than X Max");
const QString Msg101 = QStringLiteral("Sorry, X2 Min cannot be greater than X2 Max");
const QString Msg102 = QStringLiteral("Sorry, Y Min cannot be greater than Y Max");
const QString Msg103 = QStringLiteral("Sorry, Y2 Min cannot be greater than Y2 Max");
// The placeholder takes the name of the axis; logAxesTurnLinear_data fills it with X, Y, Y2 or X2.
const QString LogText = QStringLiteral(
    "Data values less than or equal to zero cannot be plotted on a logarithmic axis. Please check the %1 axis data.");
const QString Msg112 = QStringLiteral("Text data columns cannot be plotted on a log axis!");
const QString Msg113 = QStringLiteral("The Y2 axis values cannot be less than zero");
const QString Msg114 = QStringLiteral("Sorry, it is not possible to link text axes by formula.");
const QString Msg115 = QStringLiteral("The X axis values must be greater than 0% and less than 100%.");
const QString Msg116 = QStringLiteral("Sorry, variables containing dates cannot be used in this type of graph.");
const QString Msg117 = QStringLiteral("Sorry, there is no data selected for this plot!");

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each slot from the one
// with the same name plus _data, so such a pair must be renamed together. The class has no fields;
// each test makes its own sheets and plots.
class tst_PlotLimits : public QObject
{
    Q_OBJECT

private slots:
    void selectionRoles();
    void getLimitsByMode_data();
    void getLimitsByMode();
    void closedWindowsAndDeletedColumnsGiveNothing();
    void lineAxesScaleAndWriteBack();
    void dateAxisScalesInCalendarSteps();
    void textAxisIsCategories();
    void setupStops_data();
    void setupStops();
    void logAxesTurnLinear_data();
    void logAxesTurnLinear();
    void links_data();
    void links();
    void textAxesDoNotLinkByFormula();
    void breaks_data();
    void breaks();
    void logAxisKeepsFixedMinimum();
    void categoryAxes_data();
    void categoryAxes();
    void boxStatistics();
    void summaryColumns();
    void summaryStops_data();
    void summaryStops();
    void probabilityAxes_data();
    void probabilityAxes();
    void xyProbabilityOutsidePercent();
    void histogramBins_data();
    void histogramBins();
    void histogramCountsIntoY();
    void polarAngleAxis_data();
    void polarAngleAxis();
    void polarRadius();
    void bubbleSizesBelowZero();
    void fillLimitsStack();
    void rangeThatCannotOpenIsTold();
    void otherTypesTakeNothing_data();
    void otherTypesTakeNothing();
    void axesFixedAtBothEnds_data();
    void axesFixedAtBothEnds();
};

// Asks the selection about its roles directly, without a plot. Group or column numbers outside the
// selection, such as -1, 40 or 100, must answer false instead of reading past the lists. isXText
// also writes its count when the answer is false: for group 2, which does not exist, it goes from
// 1 to 0.
void tst_PlotLimits::selectionRoles()
{
    Sheet sheet({{1, 2}, {3, 4}});
    sheet.window->changeDataType(0, MP::TextType, false);
    PlotSelection sel;
    addGroup(sel, sheet, {0, 1}, {1});
    addGroup(sel, sheet, {1, 0}, {}, true);
    QVERIFY(sel.isY2(0, 1));
    QVERIFY(!sel.isY2(0, 0));
    QVERIFY(!sel.isY2(0, 100));
    QVERIFY(!sel.isY2(-1, 0));
    QVERIFY(sel.isX2(1));
    QVERIFY(!sel.isX2(0));
    QVERIFY(!sel.isX2(40));
    int count = -1;
    QVERIFY(sel.isXText(0, count));
    QCOMPARE(count, 1);
    QVERIFY(!sel.isXText(1, count));
    QCOMPARE(count, 1);
    QVERIFY(!sel.isXText(2, count));
    QCOMPARE(count, 0);
}

void tst_PlotLimits::getLimitsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("x2Group");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("x2");
    QTest::addColumn<QString>("y2");
    const QString none = QStringLiteral("none");
    QTest::newRow("1: every column on Y") << 1 << false << false << none << "-5 .. 20" << none << none;
    QTest::newRow("2: X and Y") << 2 << false << false << "1 .. 4" << "-5 .. 20" << none << none;
    // With absolute values the third column -5, 0.5, 5 becomes 5, 0.5, 5, so the smallest Y is 0.5
    // where the row above has -5.
    QTest::newRow("2: absolute") << 2 << false << true << "1 .. 4" << "0.5 .. 20" << none << none;
    // The third column carries the role given in addGroup. Modes 3 and 5 send it to Y2, leaving 10
    // .. 20 on Y, while modes 2 and 4 ignore the role and merge it into Y.
    QTest::newRow("3: role bit to Y2") << 3 << false << false << "1 .. 4" << "10 .. 20" << none << "-5 .. 5";
    QTest::newRow("4: X2 group") << 4 << true << false << none << "-5 .. 20" << "1 .. 4" << none;
    QTest::newRow("4: X group") << 4 << false << false << "1 .. 4" << "-5 .. 20" << none << none;
    QTest::newRow("5: X2 and Y2") << 5 << true << false << none << "10 .. 20" << "1 .. 4" << "-5 .. 5";
    QTest::newRow("other: X only") << 6 << false << false << "1 .. 4" << none << none << none;
}

void tst_PlotLimits::getLimitsByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, x2Group);
    QFETCH(bool, absolute);
    // The masked and empty cells of the third column are no values.
    Sheet sheet({{1, 2, 3, 4, Empty}, {10, 12, 20, Empty, 99}, {-5, 0.5, 5, 1000, Empty}});
    sheet.mask(2, 3);
    auto plot = makePlot(PlotTypes::Line);
    // The selection covers rows 0 to 3, both included, which gives the row count of 4 checked
    // below. The 99 in row 4 lies outside it; if it were read, the Y maximum would be 99 instead
    // of 20.
    addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, {2}, x2Group, 0, 3);
    QVector<QVector<int>> rows = Plot::makeRowCounts(plot->getPlotSelection());
    QCOMPARE(rows.value(0).value(0), 4);
    Limits lim = emptyLimits();
    plot->GetLimits(plot->getPlotSelection(), rows, mode, lim, absolute);
    const auto text = [](const ALimits &l) {
        return l.min > l.max ? QStringLiteral("none") : QStringLiteral("%1 .. %2").arg(l.min).arg(l.max);
    };
    QTEST(text(lim.x), "x");
    QTEST(text(lim.y), "y");
    QTEST(text(lim.x2), "x2");
    QTEST(text(lim.y2), "y2");
}

// A selection can outlive what it points to. Each group here has something that cannot be read,
// and the limits must come from the readable columns alone, with no failure.
void tst_PlotLimits::closedWindowsAndDeletedColumnsGiveNothing()
{
    Sheet kept({{1, 2}, {5, 6}});
    auto closed = std::make_unique<Sheet>(QVector<QVector<double>>{{-100, 100}, {-100, 100}});
    auto plot = makePlot(PlotTypes::Line);
    PlotSelection &sel = plot->getPlotSelection();
    // Column 7 does not exist in a sheet of two columns. It must be passed over while columns 0
    // and 1 of the same group still count.
    addGroup(sel, kept, {0, 1, 7});
    addGroup(sel, *closed, {0, 1});
    // Rows 5 to 9 lie past the two filled rows, so this group has no values to give.
    addGroup(sel, kept, {0, 1}, {}, false, 5, 9);
    // The row counts are taken while the second window is still open, so the table keeps entries
    // for it. GetLimits therefore has to find out for itself that the window has gone; otherwise
    // -100 .. 100 would widen both axes.
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    closed->window->closeWindow(MP::DiscardChanges);
    QVERIFY(!GetDataWindowFromId(closed->id));
    Limits lim = emptyLimits();
    plot->GetLimits(sel, rows, 2, lim, false);
    QCOMPARE(lim.x.min, 1.0);
    QCOMPARE(lim.x.max, 2.0);
    QCOMPARE(lim.y.min, 5.0);
    QCOMPARE(lim.y.max, 6.0);
    // A row table shorter than the selection reads nothing beyond it: here
    // only the first column of the first group.
    rows.resize(1);
    // In mode 1 the first column counts towards Y, so the range is 1 .. 2. Reading the second
    // column without a row count would stretch it to 6.
    rows[0].resize(1);
    lim = emptyLimits();
    plot->GetLimits(sel, rows, 1, lim, false);
    QCOMPARE(lim.y.min, 1.0);
    QCOMPARE(lim.y.max, 2.0);
}

// Follows plain data through to the settings. X holds 0 .. 10 and gets one step of margin on both
// sides, -2 .. 12, which is 14 / 2 = 7 intervals; Y holds 3 .. 47 and fits into 0 .. 50. The
// masked 100 and -500 must not count. Y2 and X2 take over the limits of Y and X.
void tst_PlotLimits::lineAxesScaleAndWriteBack()
{
    Sheet sheet({{0, 2.5, 5, 10, 100}, {3, 20, 47, Empty, -500}});
    sheet.mask(0, 4);
    sheet.mask(1, 4);
    auto plot = makePlot(PlotTypes::Line);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QVERIFY(out.messages.isEmpty());
    const AxisOptions &ax = plot->getPlotSettings().axisOptions;
    QCOMPARE(range(out.lim.x), QStringLiteral("-2 .. 12 step 2 count 7"));
    QCOMPARE(range(out.lim.y), QStringLiteral("0 .. 50 step 10 count 5"));
    // The settings keep the interval count with the major tics and not in the limits. The text is
    // therefore cut after its first 15 characters, just before " count", and the count is checked
    // on its own.
    QCOMPARE(range(ax.x.limits).left(15), QStringLiteral("-2 .. 12 step 2"));
    QCOMPARE(ax.x.majorTics.intervalCount, 7);
    QCOMPARE(ax.y.limits.max, 50.0);
    QCOMPARE(out.lim.y2, out.lim.y);
    QCOMPARE(ax.y2.limits.max, 50.0);
    QCOMPARE(ax.y2.labelPlacement, short(Axis::NoLabels));
    QCOMPARE(out.lim.x2, out.lim.x);
}

// The two times are 1:30 (5400 s) and 9:30 (34200 s) of one day. Calendar scaling has to open the
// axis to midnight and 10:00, which is 36000 s, where plain number scaling would look for round
// counts of seconds.
void tst_PlotLimits::dateAxisScalesInCalendarSteps()
{
    DateTimeRec day;
    day.year = 2021;
    day.month = 3;
    day.day = 17;
    const double midnight = double(DateToSeconds(day));
    Sheet sheet({{midnight + 5400, midnight + 34200}, {1, 2}});
    sheet.window->changeDataType(0, MP::DateTimeType, false);
    // The values are written after the type change and their cells marked as filled, so the dates
    // do not depend on what the change leaves in the column.
    sheet.window->getColumn(0)->setDataValue(0, midnight + 5400);
    sheet.window->getColumn(0)->setDataValue(1, midnight + 34200);
    sheet.window->getColumn(0)->setFillBit(0);
    sheet.window->getColumn(0)->setFillBit(1);
    auto plot = makePlot(PlotTypes::Scatter);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    int format = -1;
    // Starts as true so that the check for false proves the call wrote it.
    bool relative = true;
    QVERIFY(plot->isAxisDataTimeType(0, format, relative));
    QVERIFY(!relative);
    QVERIFY(!plot->isAxisDataTimeType(1, format, relative));
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QCOMPARE(out.lim.x.min, midnight);
    QCOMPARE(out.lim.x.max, midnight + 36000);
    QCOMPARE(out.lim.x.stepUnit, short(2));
    QCOMPARE(out.lim.x.majorStep, 2.0);
    QCOMPARE(plot->getPlotSettings().axisOptions.x.limits.stepUnit, short(2));

    // Relative times are scaled as plain numbers.
    sheet.window->getColumn(0)->getColumnInfo().setFlagBit(NumberFormat::RelativeTime);
    QVERIFY(plot->isAxisDataTimeType(0, format, relative));
    QVERIFY(relative);
    // The first build left step unit 2 in the settings of this plot. The second must put it back
    // to 0, or plain seconds would go on being stepped as calendar units.
    const Outcome plain = build(*plot);
    QCOMPARE(plain.lim.x.stepUnit, short(0));
}

void tst_PlotLimits::textAxisIsCategories()
{
    Sheet sheet({{0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}});
    // The zeros stored in the first column play no part once it is text; the cells take their
    // places from their row numbers.
    sheet.makeText(0, 5);
    auto plot = makePlot(PlotTypes::Line);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    // Rows 1 .. 5 one category out on each side.
    QCOMPARE(range(out.lim.x), QStringLiteral("0 .. 6 step 1 count 6"));
}

// Setups that must end the build with one message. An empty axis name means that no bounds are
// changed and the stop comes from the data, which emptyY takes away.
void tst_PlotLimits::setupStops_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<bool>("emptyY");
    QTest::addColumn<QString>("message");
    QTest::newRow("X") << int(PlotTypes::Line) << "x" << false << Msg100;
    QTest::newRow("Y") << int(PlotTypes::Scatter) << "y" << false << Msg102;
    QTest::newRow("Y2") << int(PlotTypes::DoubleY) << "y2" << false << Msg103;
    QTest::newRow("X2") << int(PlotTypes::DoubleX) << "x2" << false << Msg101;
    QTest::newRow("histogram X") << int(PlotTypes::Histogram) << "x" << false << Msg100;
    QTest::newRow("no data for Y") << int(PlotTypes::Line) << "" << true << Msg117;
    QTest::newRow("no data for a box plot") << int(PlotTypes::Box) << "" << true << Msg117;
}

void tst_PlotLimits::setupStops()
{
    QFETCH(int, type);
    QFETCH(QString, axis);
    QFETCH(bool, emptyY);
    Sheet sheet({{1, 2, 3}, emptyY ? QVector<double>{Empty, Empty, Empty} : QVector<double>{4, 5, 6}, {7, 8, 9}});
    auto plot = makePlot(type);
    PlotSelection &sel = plot->getPlotSelection();
    // Each type needs a selection that reaches the axis under test. Double X needs a second group
    // marked X2. The rows without data leave out the columns that hold values: the box plot, which
    // treats each column as a box, gets the empty column alone, and the line plot gets it as its
    // single Y.
    if (type == PlotTypes::DoubleX) {
        addGroup(sel, sheet, {0, 1});
        addGroup(sel, sheet, {2, 1}, {}, true);
    } else if (type == PlotTypes::Box) {
        addGroup(sel, sheet, {1});
    } else if (emptyY) {
        addGroup(sel, sheet, {0, 1});
    } else {
        addGroup(sel, sheet, {0, 1, 2}, {2});
    }
    AxisOptions &ax = plot->getPlotSettings().axisOptions;
    Axis *target = axis == "x" ? &ax.x : axis == "y" ? &ax.y : axis == "x2" ? &ax.x2 : axis == "y2" ? &ax.y2 : nullptr;
    if (target) {
        // The bounds run backwards and are fixed at both ends, so scaling may not replace them
        // with a range from the data and the build has to refuse them.
        target->limits.min = 5;
        target->limits.max = 1;
        target->limits.setFixBoth();
    }
    // Copied before the build, because CheckLimits works on the plot's own settings. A refused
    // build must leave them as they were, with no axis already rescaled.
    const AxisOptions before = ax;
    const Outcome out = build(*plot);
    QVERIFY(out.failed);
    QTEST(out.messages.value(0), "message");
    QCOMPARE(out.messages.size(), 1);
    // Nothing was scaled.
    QCOMPARE(ax, before);
}

// A zero in the data cannot be placed on a logarithmic axis. Unlike the cases of setupStops this
// does not fail the build: the axis is switched to linear, the message names it, and scaling goes
// on.
void tst_PlotLimits::logAxesTurnLinear_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("message");
    QTest::newRow("X") << int(PlotTypes::Line) << "x" << LogText.arg("X");
    QTest::newRow("Y") << int(PlotTypes::Scatter) << "y" << LogText.arg("Y");
    QTest::newRow("Y2") << int(PlotTypes::DoubleY) << "y2" << LogText.arg("Y2");
    QTest::newRow("X2") << int(PlotTypes::DoubleX) << "x2" << LogText.arg("X2");
    QTest::newRow("box Y") << int(PlotTypes::Box) << "y" << LogText.arg("Y");
}

void tst_PlotLimits::logAxesTurnLinear()
{
    QFETCH(int, type);
    QFETCH(QString, axis);
    // Each column holds a zero, so whichever axis is made logarithmic finds one in its data. The
    // other axes are linear and must add no message of their own.
    Sheet sheet({{0, 10}, {0, 10}, {0, 5}});
    auto plot = makePlot(type);
    PlotSelection &sel = plot->getPlotSelection();
    if (type == PlotTypes::DoubleX) {
        addGroup(sel, sheet, {0, 1});
        addGroup(sel, sheet, {2, 1}, {}, true);
    } else {
        addGroup(sel, sheet, {0, 1, 2}, {2});
    }
    AxisOptions &ax = plot->getPlotSettings().axisOptions;
    Axis &target = axis == "x" ? ax.x : axis == "y" ? ax.y : axis == "x2" ? ax.x2 : ax.y2;
    target.scale = Axis::Log10;
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QFETCH(QString, message);
    QCOMPARE(out.messages, QStringList{message});
    QCOMPARE(target.scale, short(Axis::Linear));
    // Scaled linearly in the same build: the bounds leave the data a margin.
    QVERIFY(target.limits.min < 0);
}

// Y always scales to 0 .. 50 here, and the table says what Y2 makes of it. Without a formula Y2
// takes over range, step and count and is not fixed; with a formula it gets bounds of its own that
// are fixed at both ends.
void tst_PlotLimits::links_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<QString>("y2");
    QTest::addColumn<int>("labels");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("no ticks") << 0 << 0.0 << 1.0 << "0 .. 50 step 10 count 5" << 1 << false << false;
    QTest::newRow("ticks only") << 1 << 0.0 << 1.0 << "0 .. 50 step 10 count 5" << 2 << false << false;
    QTest::newRow("ticks and labels") << 2 << 0.0 << 1.0 << "0 .. 50 step 10 count 5" << 1 << false << false;
    // Y2 is a + b * Y: 32 + 1.8 * 0 = 32 and 32 + 1.8 * 50 = 122. The step is chosen anew for that
    // range, and 90 / 20 = 4.5 leaves 4 whole intervals.
    QTest::newRow("formula") << 3 << 32.0 << 1.8 << "32 .. 122 step 20 count 4" << 1 << false << true;
    // With b = -1 the ends 0 and 50 map to 0 and -50. They are swapped so that the minimum stays
    // below the maximum, and the reversed flag carries the direction.
    QTest::newRow("formula reversing") << 3 << 0.0 << -1.0 << "-50 .. 0 step 10 count 5" << 1 << true << true;
    // A link code outside the known ones gives the same result as type 2, ticks and labels.
    QTest::newRow("unknown type") << 9 << 0.0 << 1.0 << "0 .. 50 step 10 count 5" << 1 << false << false;
}

void tst_PlotLimits::links()
{
    QFETCH(int, linkType);
    QFETCH(double, a);
    QFETCH(double, b);
    Sheet sheet({{0, 10}, {3, 47}});
    auto plot = makePlot(PlotTypes::Line);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    AxisOptions &ax = plot->getPlotSettings().axisOptions;
    ax.y2Link.type = short(linkType);
    ax.y2Link.linearA = a;
    ax.y2Link.linearB = b;
    // Kept by every link.
    ax.y2.position.mode = AxisPosition::ByPercent;
    ax.y2.position.percent = 10;
    ax.y2.labelFormat.prefix = QStringLiteral("p");
    // Unlike the position and the prefix, this old scale must not survive. It differs from each
    // expected result, so a link that forgot to overwrite the limits would show up as 1 .. 2.
    ax.y2.limits.min = 1;
    ax.y2.limits.max = 2;
    ax.y2.limits.majorStep = 1;
    ax.y2.majorTics.intervalCount = 2;
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QTEST(QStringLiteral("%1 .. %2 step %3 count %4")
              .arg(ax.y2.limits.min)
              .arg(ax.y2.limits.max)
              .arg(ax.y2.limits.majorStep)
              .arg(ax.y2.majorTics.intervalCount),
          "y2");
    QTEST(int(ax.y2.labelPlacement), "labels");
    QTEST(ax.y2.reversed, "reversed");
    QTEST(ax.y2.limits.isFixBoth(), "fixed");
    QCOMPARE(ax.y2.position.percent, 10.0);
    QCOMPARE(ax.y2.labelFormat.prefix, QStringLiteral("p"));
}

// Categories have no numbers to put into a formula. The link falls back to ticks and labels with a
// message, the build goes on, and the changed link type is stored in the settings, so X2 then
// equals X.
void tst_PlotLimits::textAxesDoNotLinkByFormula()
{
    Sheet sheet({{0, 0}, {1, 2}});
    sheet.makeText(0, 2);
    auto plot = makePlot(PlotTypes::Scatter);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    AxisOptions &ax = plot->getPlotSettings().axisOptions;
    ax.x2Link.type = ALink::Custom;
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QCOMPARE(out.messages, QStringList{Msg114});
    QCOMPARE(ax.x2Link.type, short(ALink::TicksAndLabels));
    QCOMPARE(out.lim.x2, out.lim.x);
    QCOMPARE(ax.x2.limits.max, ax.x.limits.max);
}

void tst_PlotLimits::breaks_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("postScale");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<double>("postStep");
    QTest::addColumn<int>("postCount");
    QTest::addColumn<int>("postScaleCode");
    // The part after the break is scaled on its own: from 60 to 110 by 10 gives the 5 intervals
    // expected here.
    QTest::newRow("kept") << 40.0 << 60.0 << 0 << true << "-10 .. 110 step 10" << 10.0 << 5 << 0;
    // A break is dropped when it lies outside the scaled range. Without it the axis runs -20 ..
    // 120, so 130 .. 140 starts beyond the end, and -50 .. -30 in the next row ends before the
    // start.
    QTest::newRow("after the scaled maximum") << 130.0 << 140.0 << 0 << false << "-20 .. 120 step 20" << 0.0 << 0
                                              << 0;
    QTest::newRow("below the scaled minimum") << -50.0 << -30.0 << 0 << false << "-20 .. 120 step 20" << 0.0 << 0
                                              << 0;
    // After the break the axis is logarithmic and counts in decades. The start at 60 is taken down
    // to the decade 10, and 10 to 100 is one interval with step 1.
    QTest::newRow("log after the break") << 40.0 << 60.0 << 2 << true << "-10 .. 100 step 10" << 1.0 << 1 << 1;
}

void tst_PlotLimits::breaks()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, postScale);
    Sheet sheet({{0, 1, 2, 3}, {0, 30, 70, 100}});
    auto plot = makePlot(PlotTypes::Line);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    Axis &y = plot->getPlotSettings().axisOptions.y;
    y.breakInfo.enabled = true;
    y.breakInfo.omitFrom = from;
    y.breakInfo.omitTo = to;
    y.breakInfo.postScale = short(postScale);
    // The step after the break is left to the program, so that postMajorStep and
    // postMajorIntervals below are computed values.
    y.breakInfo.postMajorMethod = ATics::Automatic;
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QTEST(y.breakInfo.enabled, "kept");
    QTEST(QStringLiteral("%1 .. %2 step %3").arg(y.limits.min).arg(y.limits.max).arg(y.limits.majorStep), "axis");
    QCOMPARE(out.lim.y.max, y.limits.max);
    QFETCH(bool, kept);
    if (kept) {
        QTEST(y.breakInfo.postMajorStep, "postStep");
        QTEST(int(y.breakInfo.postMajorIntervals), "postCount");
        QTEST(int(y.breakInfo.postScaleCode), "postScaleCode");
    }
    if (postScale == 2)
        QCOMPARE(y.breakInfo.postAdjustedMin, 10.0);
}

// Data 3 .. 470 opens to whole decades, 1 .. 1000, which makes 3 intervals of one decade. When the
// minimum is then fixed at 2, the axis must still begin at 2 while adjustedMin holds the decade
// below it, 1, and the free maximum stays at 1000.
void tst_PlotLimits::logAxisKeepsFixedMinimum()
{
    Sheet sheet({{3, 470}, {3, 470}});
    auto plot = makePlot(PlotTypes::Scatter);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    Axis &y = plot->getPlotSettings().axisOptions.y;
    y.scale = Axis::Log10;
    Outcome out = build(*plot);
    QCOMPARE(range(out.lim.y), QStringLiteral("1 .. 1000 step 1 count 3"));
    QCOMPARE(out.lim.y.anchor, 1.0);
    y.limits.min = 2;
    y.limits.setFixMin();
    out = build(*plot);
    QCOMPARE(out.lim.y.min, 2.0);
    QCOMPARE(y.limits.adjustedMin, 1.0);
    QVERIFY(y.limits.isAdjustedFixMin());
    QCOMPARE(y.limits.max, 1000.0);
}

// In these types each column is a category of its own, so X runs from 0 to the number of columns
// shown. Columns with the marker role are not categories: 4 columns with 1 marker leave 3.
void tst_PlotLimits::categoryAxes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("markers");
    QTest::addColumn<int>("n");
    QTest::newRow("box, 4 columns") << int(PlotTypes::Box) << 4 << 0 << 4;
    QTest::newRow("box with a marker column") << int(PlotTypes::Box) << 4 << 1 << 3;
    QTest::newRow("percentile") << int(PlotTypes::Percentile) << 3 << 0 << 3;
    QTest::newRow("dot") << int(PlotTypes::Dot) << 2 << 0 << 2;
    QTest::newRow("summary") << int(PlotTypes::SummaryColumn) << 3 << 0 << 3;
}

void tst_PlotLimits::categoryAxes()
{
    QFETCH(int, type);
    QFETCH(int, columns);
    QFETCH(int, markers);
    QFETCH(int, n);
    Sheet sheet({{1, 2, 3}, {2, 5, 8}, {7, 8, 9}, {1, 9, 4}});
    auto plot = makePlot(type);
    QVector<int> picked, roles;
    for (int c = 0; c < columns; ++c)
        picked << c;
    // Marker roles are handed out from the last column backwards: with 4 columns and 1 marker it
    // is column 3.
    for (int m = 0; m < markers; ++m)
        roles << columns - 1 - m;
    addGroup(plot->getPlotSelection(), sheet, picked, roles);
    AxisOptions &ax = plot->getPlotSettings().axisOptions;
    // Whatever the X settings were.
    ax.x.scale = Axis::Log10;
    // These bounds, the log scale, the break and the formula link all contradict a category axis.
    // The build has to replace each of them in the settings, without failing and whatever was
    // fixed before.
    ax.x.limits.min = 5;
    ax.x.limits.max = 9;
    ax.x.limits.setFixBoth();
    ax.x.breakInfo.enabled = true;
    ax.x2Link.type = ALink::Custom;
    const Outcome out = build(*plot);
    QVERIFY2(!out.failed, qPrintable(out.messages.join('|')));
    QCOMPARE(out.count, n);
    // Box and percentile legends list their marker columns.
    if (type == PlotTypes::Box || type == PlotTypes::Percentile)
        QCOMPARE(out.groupCount, markers);
    // QString::arg replaces each place that has the same number, so the single value fills both
    // the maximum and the count.
    QCOMPARE(range(out.lim.x), QStringLiteral("0 .. %1 step 1 count %1").arg(n));
    QCOMPARE(ax.x.limits.min, 0.0);
    QCOMPARE(ax.x.limits.max, double(n));
    QCOMPARE(ax.x.majorTics.intervalCount, n);
    QCOMPARE(ax.x.scale, short(Axis::Linear));
    QVERIFY(!ax.x.breakInfo.enabled);
    QCOMPARE(ax.x2Link.type, short(ALink::TicksAndLabels));
    QCOMPARE(out.lim.x2, out.lim.x);
}

// For 1 .. 9 and 100 the hinges are 3 and 8. With the usual fence of 1.5 times their distance, the
// upper limit is 8 + 7.5 = 15.5, so the whisker stops at 9 and 100 is an outlier.
void tst_PlotLimits::boxStatistics()
{
    Sheet sheet({{1, 2, 3, 4, 5, 6, 7, 8, 9, 100}, {9, 8, 7, 6, 5, 4, 3, 2, 1, Empty}});
    auto plot = makePlot(PlotTypes::Box);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    // Whisker ends, median, upper and lower hinge.
    QCOMPARE(out.statistics.value(0), (QVector<double>{1, 9, 5.5, 8, 3}));
    // With nine values the median 5 belongs to both halves: 1 .. 5 has the middle 3 and 5 .. 9 the
    // middle 7. Leaving it out of the halves would give 2.5 and 7.5.
    QCOMPARE(out.statistics.value(1), (QVector<double>{1, 9, 5, 7, 3}));
    // The table has one row of zeros beyond the two selected columns. A row that did not exist
    // would come back from value() as an empty list and fail here.
    QCOMPARE(out.statistics.value(2), (QVector<double>{0, 0, 0, 0, 0}));

    auto percentile = makePlot(PlotTypes::Percentile);
    addGroup(percentile->getPlotSelection(), sheet, {0});
    const Outcome p = build(*percentile);
    // One value in twenty from each end: the smallest and the largest.
    QCOMPARE(p.statistics.value(0).mid(0, 3), (QVector<double>{1, 100, 5.5}));
}

void tst_PlotLimits::summaryColumns()
{
    Sheet sheet({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    auto plot = makePlot(PlotTypes::SummaryColumn);
    addGroup(plot->getPlotSelection(), sheet, {0, 1, 2});
    Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QCOMPARE(out.statistics.value(1).value(0), 5.0);
    // Means 2 .. 8 from a base of 0.
    QCOMPARE(range(out.lim.y), QStringLiteral("0 .. 10 step 2 count 5"));

    // Overlaid data points widen the range to the data.
    plot->getPlotSettings().overlayMarkers = true;
    // Clears what the first build wrote, so the new range comes from the data points and not from
    // the 0 .. 10 already stored. The points reach 9, above the largest mean of 8.
    plot->getPlotSettings().axisOptions.y.limits = ALimits();
    out = build(*plot);
    QCOMPARE(out.lim.y.min, 0.0);
    QVERIFY(out.lim.y.max >= 9);

    // The maximum as the statistic.
    plot->getPlotSettings().overlayMarkers = false;
    plot->getPlotSettings().generalOptions.summaryStatistic = 5;
    out = build(*plot);
    QCOMPARE(out.statistics.value(2).value(0), 9.0);
}

// Each row of the table names one step at which a summary plot gives up. The means are 2 and 5, so
// a minimum of 5.5 lies below the largest value, 6, but leaves no mean to show.
void tst_PlotLimits::summaryStops_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("date column") << 0 << Msg116;
    QTest::newRow("fixed minimum above every value") << 1 << Msg117;
    QTest::newRow("no column in the selection") << 2 << Msg117;
}

void tst_PlotLimits::summaryStops()
{
    QFETCH(int, how);
    Sheet sheet({{1, 2, 3}, {4, 5, 6}});
    if (how == 0)
        sheet.window->changeDataType(1, MP::DateTimeType, false);
    auto plot = makePlot(PlotTypes::SummaryColumn);
    if (how != 2)
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
    if (how == 1) {
        Axis &y = plot->getPlotSettings().axisOptions.y;
        // Within the data, so the data pass; above both means.
        y.limits.min = 5.5;
        y.limits.setFixMin();
    }
    const Outcome out = build(*plot);
    QVERIFY(out.failed);
    QFETCH(QString, message);
    QCOMPARE(out.messages, QStringList{message});
}

// On the probability scale the ends are norm() of a small probability and of its counterpart near
// 1, and the number of rows decides how far out they lie: 1e-5 for 6000 rows, 1e-4 for 100. The
// linear scale runs over 0 .. 100 percent in 5 intervals of 20.
void tst_PlotLimits::probabilityAxes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("scale");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    QTest::newRow("6000 rows") << 6000 << 1 << norm(1e-5) << norm(0.99999) << 16;
    QTest::newRow("100 rows") << 100 << 1 << norm(1e-4) << norm(0.9999) << 14;
    QTest::newRow("linear percent scale") << 100 << 0 << 0.0 << 100.0 << 5;
}

void tst_PlotLimits::probabilityAxes()
{
    QFETCH(int, rows);
    QFETCH(int, scale);
    QVector<double> values(rows);
    for (int r = 0; r < rows; ++r)
        values[r] = r;
    Sheet sheet({values});
    auto plot = makePlot(PlotTypes::Probability);
    plot->getPlotSettings().generalOptions.probabilityScale = short(scale);
    addGroup(plot->getPlotSelection(), sheet, {0});
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QFETCH(double, min);
    QFETCH(double, max);
    QVERIFY(near(out.lim.x.min, min));
    QVERIFY(near(out.lim.x.max, max));
    QTEST(int(out.lim.x.majorIntervals), "count");
    const Axis &x = plot->getPlotSettings().axisOptions.x;
    QVERIFY(near(x.limits.min, min));
    QTEST(x.majorTics.intervalCount, "count");
}

// Percentages come from the X column here, and 0 itself is already outside the permitted range, so
// the first build stops. With the 0 replaced by 5 the same plot builds, and its two rows give the
// 1e-4 ends of a small sample.
void tst_PlotLimits::xyProbabilityOutsidePercent()
{
    Sheet sheet({{0, 50}, {1, 2}});
    auto plot = makePlot(PlotTypes::XYProbability);
    plot->getPlotSettings().generalOptions.probabilityScale = 1;
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    Outcome out = build(*plot);
    QVERIFY(out.failed);
    QCOMPARE(out.messages, QStringList{Msg115});

    sheet.window->getColumn(0)->setDataValue(0, 5);
    out = build(*plot);
    QVERIFY(!out.failed);
    QVERIFY(near(out.lim.x.min, norm(1e-4)));
}

void tst_PlotLimits::histogramBins_data()
{
    QTest::addColumn<QVector<double>>("data");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("reference");
    QTest::addColumn<int>("extraBits");
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    // Bin edges lie at the reference plus whole widths. With reference 0 the edges around 0.3 and
    // 9.7 are 0 and 10, which makes 10 bins.
    QTest::newRow("0.3 .. 9.7 by 1") << QVector<double>{0.3, 2, 5.5, 9.7} << 1.0 << 0.0 << 0 << 10 << 0.0 << 10.0;
    // A reference far above the data still sets the grid: 50.5 puts the edges on halves. 0.3 falls
    // between -0.5 and 0.5, 9.7 between 9.5 and 10.5, so 11 bins are needed.
    QTest::newRow("reference above the data") << QVector<double>{0.3, 2, 5.5, 9.7} << 1.0 << 50.5 << 0 << 11 << -0.5
                                              << 10.5;
    // With this bit the reference marks the middle of a bin, so the edges move to halves as well.
    // The data needs -0.5 .. 10.5, and one more bin at each end gives -1.5 .. 11.5, 13 bins in
    // all.
    QTest::newRow("reference as a middle") << QVector<double>{0.3, 2, 5.5, 9.7} << 1.0 << 0.0 << 0x200 << 13 << -1.5
                                           << 11.5;
    // The 10 bins from 0 to 10 gain the two below and the one above that histogramBins sets in the
    // options: -2 .. 11. Those counts are set for each row of the table but take effect with this
    // bit.
    QTest::newRow("extra bins") << QVector<double>{0.3, 2, 5.5, 9.7} << 1.0 << 0.0 << 0x800 << 13 << -2.0 << 11.0;
    // A width of 1 would need about a thousand bins. The count is held at 200 and the width grows
    // to fit the range instead: 1002 / 200 = 5.01.
    QTest::newRow("more than 200 bins") << QVector<double>{0, 1000} << 1.0 << 0.0 << 0 << 200 << -1.0 << 1001.0;
}

void tst_PlotLimits::histogramBins()
{
    QFETCH(QVector<double>, data);
    QFETCH(double, width);
    QFETCH(double, reference);
    QFETCH(int, extraBits);
    Sheet sheet({data});
    auto plot = makePlot(PlotTypes::Histogram);
    GeneralPlotOptions &go = plot->getPlotSettings().generalOptions;
    go.histogramOptions.bits = HistogramOptions::BySize | HistogramOptions::ScriptBinSize | extraBits;
    go.binSize = width;
    go.binReference = reference;
    go.binsSubtractedFromMin = 2;
    go.binsAddedToMax = 1;
    addGroup(plot->getPlotSelection(), sheet, {0});
    const Outcome out = build(*plot, 1);
    QVERIFY2(!out.failed, qPrintable(out.messages.join('|')));
    QTEST(int(go.fixedBinCount), "bins");
    QFETCH(double, first);
    QFETCH(double, last);
    QVERIFY2(near(out.lim.x.min, first) && near(out.lim.x.max, last), qPrintable(range(out.lim.x)));
    QCOMPARE(int(out.lim.x.majorIntervals), int(go.fixedBinCount));
    // The width in the settings must be the one really used, so that width times count spans the
    // axis exactly, also after the count was capped.
    QVERIFY(near(go.binSize, (last - first) / go.fixedBinCount));
    // The two bits are requests for one build. They have to be cleared once the bins are made, or
    // the next build would take the computed width for a new request.
    QCOMPARE(go.histogramOptions.bits & (HistogramOptions::ScriptBinSize | HistogramOptions::SizeChosen), 0);
}

void tst_PlotLimits::histogramCountsIntoY()
{
    // A far reference and a width below what the values resolve end at once.
    struct Case {
        double width;
        double reference;
    };
    // Walking from the reference 1e15 to the data in steps of 1e-3 would take some 1e18 rounds,
    // which the time limit below would catch. Adding 1e-300 to 0.3 changes nothing, and -2 is no
    // width at all. Each case must still end with 1 to 200 bins that cover 0.3 .. 9.7 and a
    // positive, finite width.
    for (const Case &c : {Case{1, 0}, Case{1e-3, 1e15}, Case{1e-300, 0}, Case{-2, 0}}) {
        Sheet sheet({{0.3, 2, 2.5, 5.5, 9.7}});
        auto plot = makePlot(PlotTypes::Histogram);
        GeneralPlotOptions &go = plot->getPlotSettings().generalOptions;
        go.histogramOptions.bits = HistogramOptions::BySize | HistogramOptions::ScriptBinSize;
        go.binSize = c.width;
        go.binReference = c.reference;
        addGroup(plot->getPlotSelection(), sheet, {0});
        QElapsedTimer timer;
        timer.start();
        const Outcome out = build(*plot, 1);
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!out.failed);
        QVERIFY(go.fixedBinCount >= 1 && go.fixedBinCount <= 200);
        QVERIFY(out.lim.x.min <= 0.3 && out.lim.x.max >= 9.7);
        QVERIFY(std::isfinite(go.binSize) && go.binSize > 0);
        if (c.width == 1) {
            // Two values share the bin from 2 to 3; Y starts at 0. The
            // variable count is the item count of the builder and the legend.
            QCOMPARE(out.count, 1);
            // The bins start at 0 with width 1, so index 2 is the bin from 2 to 3 that holds 2 and
            // 2.5.
            QCOMPARE(out.groupValues.value(0).value(2), 2);
            QCOMPARE(out.lim.y.min, 0.0);
            QVERIFY(out.lim.y.max >= 2);
        }
    }
}

// The angle axis always spans 0 .. 360, and this table covers how its step is found. Steps or
// counts of zero or less fall back to the automatic 30 degrees with 12 intervals.
void tst_PlotLimits::polarAngleAxis_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("newStep");
    QTest::addColumn<int>("intervals");
    const int A = ATics::Automatic, N = ATics::FixedCount, S = ATics::FixedStep;
    QTest::newRow("automatic") << A << 1.0 << 6 << 30.0 << 12;
    QTest::newRow("step 45") << S << 45.0 << 6 << 45.0 << 8;
    QTest::newRow("step 0") << S << 0.0 << 6 << 30.0 << 12;
    QTest::newRow("negative step") << S << -10.0 << 6 << 30.0 << 12;
    // A step of 0.01 would make 36000 intervals. The number is held at 2000, and the step becomes
    // 360 / 2000 = 0.18.
    QTest::newRow("step too fine") << S << 0.01 << 6 << 0.18 << 2000;
    // A fixed count is meant per quarter, so 3 gives 90 / 3 = 30 degrees, and the interval count
    // stays 3 where the automatic row has 12 for the full circle.
    QTest::newRow("3 per quarter") << N << 1.0 << 3 << 30.0 << 3;
    QTest::newRow("count 0") << N << 1.0 << 0 << 30.0 << 12;
    QTest::newRow("negative count") << N << 1.0 << -2 << 30.0 << 12;
    // The cap per quarter is 500, which leads to the same finest step as for a fixed step: 90 /
    // 500 = 0.18.
    QTest::newRow("count too large") << N << 1.0 << 1000 << 0.18 << 500;
}

void tst_PlotLimits::polarAngleAxis()
{
    QFETCH(int, method);
    QFETCH(double, step);
    QFETCH(int, count);
    Sheet sheet({{3, 6}, {4, 8}});
    auto plot = makePlot(PlotTypes::Polar);
    // The angle axis on X belongs to the circular grid. Without this setting X copies the radius
    // axis, as polarRadius checks.
    plot->getPlotSettings().generalOptions.polarCircleGrid = 1;
    Axis &x = plot->getPlotSettings().axisOptions.x;
    x.majorTics.spacingMethod = short(method);
    x.majorTics.step = step;
    x.majorTics.intervalCount = count;
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QCOMPARE(out.lim.x.min, 0.0);
    QCOMPARE(out.lim.x.max, 360.0);
    QFETCH(double, newStep);
    QVERIFY(near(out.lim.x.majorStep, newStep));
    QTEST(int(out.lim.x.majorIntervals), "intervals");
    QVERIFY(near(x.limits.majorStep, newStep));
    QCOMPARE(out.lim.x2, out.lim.x);
}

// The pairs are read as X and Y: (3, 4) has radius 5 and (-6, 8) has radius 10, because the
// absolute ranges are 3 .. 6 and 4 .. 8. When all points lie at the origin there is no radius to
// scale, and the build stops as if there were no data.
void tst_PlotLimits::polarRadius()
{
    Sheet sheet({{3, -6}, {4, 8}});
    auto plot = makePlot(PlotTypes::Polar);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    Outcome out = build(*plot);
    QVERIFY(!out.failed);
    // Radii 5 .. 10 from the absolute X and Y ranges.
    QCOMPARE(range(out.lim.y), QStringLiteral("4 .. 11 step 1 count 7"));
    // The square grid copies the radius axis.
    QCOMPARE(out.lim.x, out.lim.y);

    Sheet zero({{0, 0}, {0, 0}});
    auto still = makePlot(PlotTypes::Polar);
    addGroup(still->getPlotSelection(), zero, {0, 1});
    out = build(*still);
    QVERIFY(out.failed);
    QCOMPARE(out.messages, QStringList{Msg117});
}

// The column with the Y2 role holds the bubble sizes. A negative size stops the build. A log scale
// on that axis is set to linear without a message, unlike in logAxesTurnLinear, so the second
// build expects an empty message list.
void tst_PlotLimits::bubbleSizesBelowZero()
{
    Sheet sheet({{1, 2}, {3, 4}, {-1, 5}});
    auto plot = makePlot(PlotTypes::Bubble);
    plot->getPlotSettings().axisOptions.y2.scale = Axis::Log10;
    addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
    Outcome out = build(*plot);
    QVERIFY(out.failed);
    QCOMPARE(out.messages, QStringList{Msg113});

    sheet.window->getColumn(2)->setDataValue(0, 1);
    out = build(*plot);
    QVERIFY(!out.failed);
    QVERIFY(out.messages.isEmpty());
    QCOMPARE(plot->getPlotSettings().axisOptions.y2.scale, short(Axis::Linear));
    // Kept positive: the sizes 1 .. 5 never reach 0.
    QVERIFY(out.lim.y2.min > 0);
}

void tst_PlotLimits::fillLimitsStack()
{
    Sheet sheet({{3, 1, 2, Empty}, {3, 1, -2, 7}, {-1, 2, 2, 7}});
    auto plot = makePlot(PlotTypes::Fill);
    addGroup(plot->getPlotSelection(), sheet, {0, 1, 2});
    PlotSelection &sel = plot->getPlotSelection();
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    Limits lim = emptyLimits();
    FillData fill;
    int curves = 0;
    MessageCatcher catcher;
    // Fill plots have a scan of their own that takes the place of GetLimits, because their Y range
    // comes from stacked sums and not from single values. It returns true when it has stopped with
    // a message. The row with the empty X is left out, so 3 points remain and its two values of 7
    // never reach the sums.
    QVERIFY(!plot->GetFillLimits(sel, rows, lim, fill, curves));
    QCOMPARE(curves, 2);
    QCOMPARE(fill.count, 3);
    // Sorted by X: positive sums 3, 2, 3 and negative sums 0, -2, -1.
    QCOMPARE(lim.x.min, 1.0);
    QCOMPARE(lim.x.max, 3.0);
    QCOMPARE(lim.y.min, -2.0);
    QCOMPARE(lim.y.max, 3.0);
    int count = 0, groups = 0;
    QVector<QVector<int>> values;
    QVector<QVector<double>> stats;
    QVERIFY(!plot->CheckLimits(sel, lim, rows, count, values, groups, stats, 1, false));
    // The stacked sums give -2 .. 3 exactly; scaling must leave room on both sides.
    QVERIFY(lim.y.min < -2 && lim.y.max > 3);

    // Without a Y value anywhere the user is told.
    Sheet empty({{1, 2}, {Empty, Empty}});
    auto none = makePlot(PlotTypes::Fill);
    addGroup(none->getPlotSelection(), empty, {0, 1});
    // The row counts belong to one selection, so they are made anew for the second plot.
    rows = Plot::makeRowCounts(none->getPlotSelection());
    QVERIFY(none->GetFillLimits(none->getPlotSelection(), rows, lim, fill, curves));
    QCOMPARE(catcher.texts, QStringList{Msg117});
}

void tst_PlotLimits::rangeThatCannotOpenIsTold()
{
    // Widening a one-value range at the top of the double range leaves no
    // range; the data limits of a column never reach it, so the working
    // limits are set as a scan of such values would leave them.
    const double top = std::numeric_limits<double>::max();
    Sheet sheet({{1, 2}, {3, 4}});
    auto plot = makePlot(PlotTypes::Line);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    PlotSelection &sel = plot->getPlotSelection();
    QVector<QVector<int>> rows = Plot::makeRowCounts(sel);
    Limits lim = emptyLimits();
    // The passes are called one by one here, because the limits have to be changed between them,
    // which build() leaves no room for.
    plot->GetLimits(sel, rows, 2, lim, false);
    lim.y.min = lim.y.max = top;
    MessageCatcher catcher;
    int count = 0, groups = 0;
    QVector<QVector<int>> values;
    QVector<QVector<double>> stats;
    QVERIFY(plot->CheckLimits(sel, lim, rows, count, values, groups, stats, 1, false));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("Sorry, Y Axis tick interval cannot be Zero")});
    // X was scaled all the same.
    QCOMPARE(plot->getPlotSettings().axisOptions.x.limits.min, 0.8);
}

// Types without a case in the limit passes, together with codes that are no type at all, must go
// through both passes with no message and unchanged settings.
void tst_PlotLimits::otherTypesTakeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("pie") << int(PlotTypes::Pie);
    QTest::newRow("column") << int(PlotTypes::Column);
    QTest::newRow("text") << int(PlotTypes::Text);
    QTest::newRow("none") << 0;
    QTest::newRow("outside the codes") << 99;
    QTest::newRow("negative") << -4;
}

void tst_PlotLimits::otherTypesTakeNothing()
{
    QFETCH(int, type);
    Sheet sheet({{1, 2}, {3, 4}});
    auto plot = makePlot(type);
    addGroup(plot->getPlotSelection(), sheet, {0, 1});
    const AxisOptions before = plot->getPlotSettings().axisOptions;
    const Outcome out = build(*plot);
    QVERIFY(!out.failed);
    QVERIFY(out.messages.isEmpty());
    QCOMPARE(plot->getPlotSettings().axisOptions, before);
    int format = 0;
    bool relative = false;
    // Runs past the axis numbers at both ends, so that an unknown axis also answers false.
    for (int axis = -1; axis <= 4; ++axis)
        QVERIFY(!plot->isAxisDataTimeType(axis, format, relative));
}

MP_TEST_MAIN(tst_PlotLimits)
void tst_PlotLimits::axesFixedAtBothEnds_data()
{
    QTest::addColumn<int>("type");
    // Bits of the axes fixed at both ends: 1 X, 2 Y, 4 Y2, 8 X2.
    QTest::addColumn<int>("fixed");
    QTest::newRow("line, X") << int(PlotTypes::Line) << 1;
    QTest::newRow("line, Y") << int(PlotTypes::Line) << 2;
    QTest::newRow("line, X and Y") << int(PlotTypes::Line) << 3;
    QTest::newRow("scatter, Y") << int(PlotTypes::Scatter) << 2;
    QTest::newRow("double Y, Y2") << int(PlotTypes::DoubleY) << 4;
    // 6 is 2 + 4, so Y and Y2 are fixed together.
    QTest::newRow("double Y, Y and Y2") << int(PlotTypes::DoubleY) << 6;
    QTest::newRow("bubble, Y2") << int(PlotTypes::Bubble) << 4;
    // A histogram's X comes from its Y data, whatever bounds its counts have.
    QTest::newRow("histogram, Y") << int(PlotTypes::Histogram) << 2;
    QTest::newRow("box, Y") << int(PlotTypes::Box) << 2;
    // Families whose limits are read from their data besides the axes'.
    QTest::newRow("probability, Y") << int(PlotTypes::Probability) << 2;
    // The second column has the mean 72 / 5 = 14.4, well above the fixed minimum of 3.5, so this
    // row does not run into the stop that summaryStops expects for a minimum above the means.
    QTest::newRow("summary column, Y") << int(PlotTypes::SummaryColumn) << 2;
}

// Fixing one axis must not disturb the others. The same selection is built once with free axes and
// once with some fixed; messages, item count and the free X and Y axes have to come out the same.
void tst_PlotLimits::axesFixedAtBothEnds()
{
    QFETCH(int, type);
    QFETCH(int, fixed);
    Sheet sheet({{1, 2, 3, 4, 5}, {10, 12, 20, 14, 16}, {3, 5, 1, 2, 4}, {2, 2.5, 3, 3.5, 4}});
    // Makes a new plot for each run, because a build writes its scaled limits into the settings
    // and would otherwise hand them to the next run.
    const auto outcome = [&](int fixedAxes) {
        auto plot = makePlot(type);
        addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
        AxisOptions &ax = plot->getPlotSettings().axisOptions;
        // The order follows the bits of the fixed column. The limit lists and the names further
        // down use the same order and must change with it.
        Axis *const axes[] = {&ax.x, &ax.y, &ax.y2, &ax.x2};
        for (int a = 0; a < 4; ++a)
            if (fixedAxes & (1 << a)) {
                // The bounds move by one from axis to axis, X 2.5 .. 7.5, Y 3.5 .. 8.5, Y2 4.5 ..
                // 9.5, X2 5.5 .. 10.5, so limits that ended up on the wrong axis would be noticed.
                axes[a]->limits.min = 2.5 + a;
                axes[a]->limits.max = 7.5 + a;
                axes[a]->limits.setFixBoth();
            }
        return build(*plot, 1);
    };
    const Outcome free = outcome(0);
    const Outcome bounded = outcome(fixed);
    QVERIFY(!free.failed);
    QVERIFY(!bounded.failed);
    QCOMPARE(bounded.messages, free.messages);
    QCOMPARE(bounded.count, free.count);
    const ALimits *const freeLimits[] = {&free.lim.x, &free.lim.y, &free.lim.y2, &free.lim.x2};
    const ALimits *const boundedLimits[] = {&bounded.lim.x, &bounded.lim.y, &bounded.lim.y2, &bounded.lim.x2};
    const char *const names[] = {"X", "Y", "Y2", "X2"};
    for (int a = 0; a < 4; ++a) {
        if (fixed & (1 << a)) {
            // The axis shows its own bounds; a histogram's Y shows its counts.
            if (type != PlotTypes::Histogram)
                QVERIFY2(boundedLimits[a]->min == 2.5 + a && boundedLimits[a]->max == 7.5 + a,
                         qPrintable(QStringLiteral("%1: %2").arg(names[a], range(*boundedLimits[a]))));
        } else if (a < 2) {
            // X and Y, when free, scale from the data as they do with no
            // axis fixed (Y2 and X2 may follow them).
            QVERIFY2(range(*boundedLimits[a]) == range(*freeLimits[a]),
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(names[a], range(*boundedLimits[a]), range(*freeLimits[a]))));
        }
    }
}

#include "tst_plotlimits.moc"
