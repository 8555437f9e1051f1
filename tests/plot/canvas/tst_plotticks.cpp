/*
 * Builds small plots, lets Plot::buildTics draw into a recorded picture, decodes that picture and
 * compares the tick segments with positions worked out here. A setup callback puts one axis into a
 * known state, ticked gives its ticks their own colours, and ticksOf records and decodes. The
 * crossings are then picked out by colour and by the direction of the axis, so a colour shared by
 * two axes would mix their ticks. Further tests cover tick lengths, broken and switched-off axes,
 * limits on the tick count, and the opcodes that close the drawing.
 */
#include "AxisFixtures.h"

#include "core/Accessors.h"
#include "formula/numerics/SpecialFunctions.h"
#include "support/MPTestMain.h"

#include <QtTest>

using namespace AxisFixture;

namespace
{

// The two values must differ, because colour is the only thing that tells a major tick from a
// minor one after decoding.
const short MajorColour = 3, MinorColour = 5;

// Inside ticks in their own colours on the axis under test.
void ticked(Axis &a, bool minor = true)
{
    // With outside ticks off, a tick is one segment instead of two. Passing minor as false turns
    // off both sides of the minor ticks, so such rows expect an empty minor list.
    a.majorTics.inside = true;
    a.majorTics.outside = false;
    a.minorTics.inside = minor;
    a.minorTics.outside = false;
    a.majorTickColor = MajorColour;
    a.minorTickColor = MinorColour;
}

QVector<double> steps(double from, double to, double step)
{
    QVector<double> v;
    // Multiplying by k instead of adding step repeatedly keeps rounding errors from piling up, and
    // the tolerance of a billionth of a step keeps the end value: steps(0, 10, 2) gives 0, 2, 4,
    // 6, 8, 10. The step must be positive; with zero the loop would not end when from <= to.
    for (int k = 0; from + k * step <= to + step * 1e-9; ++k)
        v.append(from + k * step);
    return v;
}

template <typename F> QVector<double> mapped(const QVector<double> &values, F place)
{
    QVector<double> out;
    for (double v : values)
        out.append(place(v));
    return out;
}

DecodedPic ticksOf(Plot &plot)
{
    return recordAndDecode([&](PlotPic &pic) { plot.buildTics(pic, plot.getPlotSettings()); });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with the suffix _data supplies the rows for
// the slot of the same name. Each test builds its own plot, so none depends on settings left by
// another.
class tst_PlotTicks : public QObject
{
    Q_OBJECT
private slots:
    void tickPositions_data();
    void tickPositions();
    void ticksLieOnTheFrameWithTheirLengths();
    void brokenAxisDrawsTwoTickSets();
    void turnedOffAxisDrawsNothing();
    void zeroStepBeepsAndSkipsOnlyThatAxis();
    void damagedCountsStayBounded_data();
    void damagedCountsStayBounded();
    void ticksAreGroupedAndEndWithBlack();
};

void tst_PlotTicks::tickPositions_data()
{
    // The expected majors and minors are positions in the picture, not axis values, which is why
    // most rows pass their values through mapped. The flag horizontalAxis says in which direction
    // the ticks are looked for.
    QTest::addColumn<int>("type");
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<bool>("horizontalAxis");
    QTest::addColumn<QVector<double>>("majors");
    QTest::addColumn<QVector<double>>("minors");

    const auto x = [](double v) { return alongX(v, 0, 10); };
    QVector<double> minors0;
    // Five divisions of a step of 2 leave four minor ticks 0.4 apart between two majors: 0.4, 0.8,
    // 1.2, 1.6, then 2.4 and so on, 20 in all. The majors themselves are not repeated as minors.
    for (int k = 0; k < 5; ++k)
        for (int j = 1; j <= 4; ++j)
            minors0.append(2 * k + 0.4 * j);
    QTest::newRow("linear 0..10 step 2, anchor 0")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 2, 0, 5);
               ticked(s.axisOptions.x);
           })
        << true << mapped(steps(0, 10, 2), x) << mapped(minors0, x);

    // With the anchor at 1 the majors are 1, 3, 5, 7, 9, so minors are also due before the first
    // one: 1 - 0.8 = 0.2 and 1 - 0.4 = 0.6. After 9 only 9.4 and 9.8 fit; 10.2 and 10.6 are
    // dropped by the test on 10.
    QVector<double> minors1{0.2, 0.6};
    for (int k = 0; k < 5; ++k)
        for (int j = 1; j <= 4; ++j)
            if (1 + 2 * k + 0.4 * j < 10)
                minors1.append(1 + 2 * k + 0.4 * j);
    QTest::newRow("linear 0..10 step 2, anchor 1")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 2, 1, 5);
               ticked(s.axisOptions.x);
           })
        << true << mapped(steps(1, 9, 2), x) << mapped(minors1, x);

    // The inner lambda captures max by value because it is used after the outer call has returned.
    const auto logTo = [](double max) { return [max](double v) { return logX(v, 1, max); }; };
    QVector<double> decadeMinors;
    // Each decade has minors at 2 to 9 times its start: 2..9, 20..90 and 200..900, 24 in all.
    for (double d : {1.0, 10.0, 100.0})
        for (int m = 2; m <= 9; ++m)
            decadeMinors.append(m * d);
    QTest::newRow("log10 1..1000")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 1000);
               ticked(s.axisOptions.x);
           })
        << true << mapped({1, 10, 100, 1000}, logTo(1000)) << mapped(decadeMinors, logTo(1000));
    // The axis ends inside the first decade, so 1 is the only major, and the minor at 5 falls
    // exactly on the maximum and still counts.
    QTest::newRow("log10 1..5")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 5);
               ticked(s.axisOptions.x);
           })
        << true << mapped({1}, logTo(5)) << mapped({2, 3, 4, 5}, logTo(5));
    // The ordinary minors of this short range come down to the single value 2. The second pass
    // adds tenths: 1.1 to 1.9, then 2.1 to 2.5 with the maximum included, which makes 15 minors.
    QVector<double> secondPass{2};
    for (int j = 1; j <= 9; ++j)
        secondPass.append(1 + j / 10.0);
    for (int j = 1; j <= 5; ++j)
        secondPass.append(2 + j / 10.0);
    QTest::newRow("log10 1..2.5 with the second minor pass")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 2.5);
               ticked(s.axisOptions.x);
           })
        << true << mapped({1}, logTo(2.5)) << mapped(secondPass, logTo(2.5));
    QTest::newRow("log10 1..2.5 without major ticks counts only the minors")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 2.5);
               ticked(s.axisOptions.x);
               // This has to follow ticked, which switches the inside ticks on. The minors
               // expected are the same as in the row before, so the second pass must not depend on
               // majors being drawn.
               s.axisOptions.x.majorTics.inside = false;
           })
        << true << QVector<double>{} << mapped(secondPass, logTo(2.5));
    // Majors start at the minimum and grow tenfold, 2, 20, 200, instead of falling on powers of
    // ten. Minors are multiples of those: 4..18, 40..180, and only 400 in the last decade, since
    // 600 is past 500.
    QVector<double> fromTwo;
    for (double d : {2.0, 20.0, 200.0})
        for (int m = 2; m <= 9 && m * d <= 500; ++m)
            fromTwo.append(m * d);
    QTest::newRow("log10 from a minimum of 2")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 2, 500);
               ticked(s.axisOptions.x);
           })
        << true << mapped({2, 20, 200}, [](double v) { return logX(v, 2, 500); })
        << mapped(fromTwo, [](double v) { return logX(v, 2, 500); });
    QTest::newRow("log10 with a fixed adjusted minimum below the data")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 3, 300);
               // Ticks are counted from 1 here, giving 10 and 100, while positions are still
               // mapped over 3..300. The tick at 1 lies below the axis and is left out. Counting
               // from the minimum, as in the row above, would give 3, 30 and 300.
               s.axisOptions.x.limits.setAdjustedMin(1);
               ticked(s.axisOptions.x, false);
           })
        << true << mapped({10, 100}, [](double v) { return logX(v, 3, 300); }) << QVector<double>{};
    QTest::newRow("log2 1..8")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 8, Axis::Log2);
               ticked(s.axisOptions.x, false);
           })
        << true << mapped({1, 2, 4, 8}, logTo(8)) << QVector<double>{};

    {
        const double min = date(2020, 1, 1), max = date(2020, 7, 1);
        QVector<double> months;
        // Ticks belong on the first of each month, so their distances differ with the length of
        // the month: 31 days after January, 29 after February 2020. Both ends of the axis carry a
        // tick, seven in all.
        for (int m = 1; m <= 7; ++m)
            months.append(alongX(date(2020, m, 1), min, max));
        QTest::newRow("months")
            << int(PlotTypes::Scatter) << SettingsSetup([min, max](PlotSettings &s) {
                   linear(s.axisOptions.x, min, max, 1, min);
                   s.axisOptions.x.limits.stepUnit = 5;
                   ticked(s.axisOptions.x, false);
               })
            << true << months << QVector<double>{};
    }
    {
        // The anchor of 1 January is before the minimum of 15 January, so it sets the phase but
        // gets no tick. The first tick is 1 February and the last 1 June.
        const double min = date(2020, 1, 15), max = date(2020, 6, 20), anchor = date(2020, 1, 1);
        QVector<double> months;
        for (int m = 2; m <= 6; ++m)
            months.append(alongX(date(2020, m, 1), min, max));
        QTest::newRow("months from an anchor before the minimum")
            << int(PlotTypes::Scatter) << SettingsSetup([min, max, anchor](PlotSettings &s) {
                   linear(s.axisOptions.x, min, max, 1, anchor);
                   s.axisOptions.x.limits.stepUnit = 5;
                   ticked(s.axisOptions.x, false);
               })
            << true << months << QVector<double>{};
    }
    {
        const double min = date(2000, 1, 1), max = date(2010, 1, 1);
        QVector<double> years;
        // Six ticks, from 2000 to 2010. The distances alternate between 731 and 730 days depending
        // on whether a leap year lies between, so equal spacing would not match.
        for (int y = 2000; y <= 2010; y += 2)
            years.append(alongX(date(y, 1, 1), min, max));
        QTest::newRow("every second year")
            << int(PlotTypes::Scatter) << SettingsSetup([min, max](PlotSettings &s) {
                   linear(s.axisOptions.x, min, max, 2, min);
                   s.axisOptions.x.limits.stepUnit = 6;
                   ticked(s.axisOptions.x, false);
               })
            << true << years << QVector<double>{};
    }

    // These ticks sit at fixed percentages; norm turns the fraction p / 100 into a value on the
    // -5..5 axis. The list is symmetrical about 50 and has 17 entries.
    const QVector<double> percents{0.001, 0.01, 0.1, 1, 5, 10, 20, 30, 50, 70, 80, 90, 95, 99, 99.9, 99.99, 99.999};
    const auto z = [](double p) { return alongX(norm(p / 100), -5, 5); };
    QTest::newRow("normal probability, 15 ticks")
        << int(PlotTypes::Probability) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.probabilityScale = 1;
               linear(s.axisOptions.x, -5, 5, 1);
               // An interval count of 6 gives the shorter set: mid(1, 15) drops 0.001 and 99.999
               // at the two ends. No minors are expected although ticked switches them on.
               s.axisOptions.x.majorTics.intervalCount = 6;
               ticked(s.axisOptions.x);
           })
        << true << mapped(percents.mid(1, 15), z) << QVector<double>{};
    QTest::newRow("normal probability, 17 ticks")
        << int(PlotTypes::Probability) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.probabilityScale = 1;
               linear(s.axisOptions.x, -5, 5, 1);
               // A count of 16 brings in the two outermost percentages as well, for all 17 ticks.
               s.axisOptions.x.majorTics.intervalCount = 16;
               ticked(s.axisOptions.x);
           })
        << true << mapped(percents, z) << QVector<double>{};
    QTest::newRow("probability scale off: plain linear ticks")
        << int(PlotTypes::Probability) << SettingsSetup([](PlotSettings &s) {
               // The plot type alone must not select the percentage ticks. With the scale off, a
               // step of 5 over -5..5 gives -5, 0 and 5.
               s.generalOptions.probabilityScale = 0;
               linear(s.axisOptions.x, -5, 5, 5);
               ticked(s.axisOptions.x, false);
           })
        << true << mapped({-5, 0, 5}, [](double v) { return alongX(v, -5, 5); }) << QVector<double>{};

    QTest::newRow("vertical Y")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               // The vertical axis is 4000 units long, so a step of 4 out of 10 is 1600. Picture y
               // grows downwards, hence the subtraction from Bottom; the next tick, 12, would be
               // off the axis.
               linear(s.axisOptions.y, 0, 10, 4);
               ticked(s.axisOptions.y, false);
           })
        << false << QVector<double>{Bottom, Bottom - 1600, Bottom - 3200} << QVector<double>{};
    QTest::newRow("reversed vertical Y starts at the top")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.y, 0, 10, 4);
               ticked(s.axisOptions.y, false);
               s.axisOptions.y.reversed = true;
           })
        << false << QVector<double>{Top, Top + 1600, Top + 3200} << QVector<double>{};
    QTest::newRow("swapped axes put X on the left")
        << int(PlotTypes::Scatter) << SettingsSetup([](PlotSettings &s) {
               // The settings are still those of X, but its ticks must now be found along the left
               // edge, so the row looks in the vertical direction.
               s.axisOptions.swapAxes = true;
               linear(s.axisOptions.x, 0, 10, 4);
               ticked(s.axisOptions.x, false);
           })
        << false << QVector<double>{Bottom, Bottom - 1600, Bottom - 3200} << QVector<double>{};

    // The radius scale of a polar plot runs from the centre both ways.
    QTest::newRow("polar square grid, horizontal radius")
        << int(PlotTypes::Polar) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.polarCircleGrid = 0;
               linear(s.axisOptions.y, 0, 10, 5);
               ticked(s.axisOptions.y, false);
           })
        << true << QVector<double>{1200, 2200, 3200, 4200, 5200} << QVector<double>{};
    // The centre is at 3200 and the radius 10 is 2000 units long, so the step of 5 falls 1000
    // units either side: 2200 and 4200, with the ends at 1200 and 5200.
    QTest::newRow("polar square grid, vertical radius")
        << int(PlotTypes::Polar) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.polarCircleGrid = 0;
               linear(s.axisOptions.y, 0, 10, 5);
               ticked(s.axisOptions.y, false);
           })
        << false << QVector<double>{1200, 2200, 3200, 4200, 5200} << QVector<double>{};
    QTest::newRow("polar circle grid: only the radius up the left edge")
        << int(PlotTypes::Polar) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.polarCircleGrid = 1;
               linear(s.axisOptions.y, 0, 10, 5);
               ticked(s.axisOptions.y, false);
           })
        << false << QVector<double>{1200, 2200, 3200} << QVector<double>{};
    // The setup is that of the row before, looked at in the other direction: a circle grid must
    // show its radius ticks vertically only, from the centre at 3200 up to 1200.
    QTest::newRow("polar circle grid: no horizontal ticks")
        << int(PlotTypes::Polar) << SettingsSetup([](PlotSettings &s) {
               s.generalOptions.polarCircleGrid = 1;
               linear(s.axisOptions.y, 0, 10, 5);
               ticked(s.axisOptions.y, false);
           })
        << true << QVector<double>{} << QVector<double>{};
}

// Runs once per data row. The picture is checked before the positions are read from it, and on a
// mismatch the message shows the positions found, a slash, and those expected.
void tst_PlotTicks::tickPositions()
{
    QFETCH(int, type);
    QFETCH(SettingsSetup, setup);
    QFETCH(bool, horizontalAxis);
    QFETCH(QVector<double>, majors);
    QFETCH(QVector<double>, minors);
    auto plot = axisPlot(type, setup);
    const DecodedPic pic = ticksOf(*plot);
    QVERIFY(pic.whole);
    const QVector<double> major = crossings(pic, MajorColour, horizontalAxis);
    const QVector<double> minor = crossings(pic, MinorColour, horizontalAxis);
    QVERIFY2(samePositions(major, majors), qPrintable(listText(major) + " / " + listText(majors)));
    QVERIFY2(samePositions(minor, minors), qPrintable(listText(minor) + " / " + listText(minors)));
}

void tst_PlotTicks::ticksLieOnTheFrameWithTheirLengths()
{
    // Inside ticks point into the plot area, outside ones away from it;
    // the major ones are 6 points long, the minor ones 3.
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 5, 0, 2);
        linear(s.axisOptions.y, 0, 10, 10);
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y}) {
            ticked(*a);
            a->majorTics.outside = true;
        }
        // X majors get a colour of their own so that they can be counted apart from the Y majors.
        // The minors of both axes share one colour and are separated below by direction, as an X
        // tick is a vertical line.
        s.axisOptions.x.majorTickColor = 11;
        // The opposite axes are switched off so that their ticks do not enter the counts.
        s.axisOptions.x2.SetNoAxis();
        s.axisOptions.y2.SetNoAxis();
    });
    const DecodedPic pic = ticksOf(*plot);
    QVector<QLineF> xMajor, yMajor, xMinor;
    for (const PicSegment &s : pic.segments) {
        const QLineF line(s.from, s.to);
        if (s.colour == 11)
            xMajor.append(line);
        else if (s.colour == MajorColour)
            yMajor.append(line);
        else if (s.colour == MinorColour && s.from.x() == s.to.x())
            xMinor.append(line);
    }
    // Each X major tick: outside first (down), then inside (up).
    QCOMPARE(xMajor.size(), 6);
    // Three ticks at 0, 5 and 10 make six segments, so i is the outside part and i + 1 the inside
    // part of the same tick. Ten units are one point: 60 units for 6 points.
    for (int i = 0; i < xMajor.size(); i += 2) {
        QCOMPARE(xMajor.at(i).p1().y(), Bottom);
        QCOMPARE(xMajor.at(i).p2().y(), Bottom + 60);
        QCOMPARE(xMajor.at(i + 1).p2().y(), Bottom - 60);
    }
    QCOMPARE(xMajor.at(0).p1().x(), Left);
    QCOMPARE(xMajor.at(4).p1().x(), Right);
    // Y on the left: outside to the left, inside to the right.
    QCOMPARE(yMajor.size(), 4);
    QCOMPARE(yMajor.at(0).p1(), QPointF(Left, Bottom));
    QCOMPARE(yMajor.at(0).p2(), QPointF(Left - 60, Bottom));
    QCOMPARE(yMajor.at(1).p2(), QPointF(Left + 60, Bottom));
    // Two divisions of a step of 5 leave one minor in each interval, at 2.5 and 7.5, drawn only
    // inwards.
    QCOMPARE(xMinor.size(), 2);
    QCOMPARE(xMinor.at(0).p2().y(), Bottom - 30);
}

void tst_PlotTicks::brokenAxisDrawsTwoTickSets()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        Axis &x = s.axisOptions.x;
        linear(x, 0, 100, 10);
        ticked(x, false);
        // The axis is cut between 40 and 60. The part before it keeps the step of 10, and the part
        // after it uses 20, so its ticks are 60, 80 and 100.
        breakAt(x, 40, 60, 20, 10);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF before, after;
    // The two frames come from the plot's own calculation, so this test checks where ticks lie
    // within them, not how the frames are found.
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), before, after, s.axisOptions.x, 0, false);
    QVERIFY(before.right() < after.left());
    QVector<double> expected;
    // Each part has its own scale: 10 lies at 10 / 40, a quarter of the first frame, and 80 at 20
    // / 40, the middle of the second. The loop variable is a double, which keeps the division from
    // being an integer one.
    for (double v : {0, 10, 20, 30, 40})
        expected.append(before.left() + v / 40 * before.width());
    for (double v : {60, 80, 100})
        expected.append(after.left() + (v - 60) / 40 * after.width());
    const QVector<double> actual = crossings(ticksOf(*plot), MajorColour, true);
    QVERIFY2(samePositions(actual, expected), qPrintable(listText(actual) + " / " + listText(expected)));
    // Nothing may fall in the gap. The edges themselves are allowed, since 40 and 60 both carry a
    // tick.
    for (double p : actual)
        QVERIFY(p <= before.right() || p >= after.left());
}

void tst_PlotTicks::turnedOffAxisDrawsNothing()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 2, 0, 5);
        ticked(s.axisOptions.x);
        s.axisOptions.x.majorTics.outside = true;
        // Called last, after the ticks are switched on, so no later assignment can bring them
        // back.
        s.axisOptions.x.SetNoAxis();
    });
    const DecodedPic pic = ticksOf(*plot);
    QVERIFY(crossings(pic, MajorColour, true).isEmpty());
    QVERIFY(crossings(pic, MinorColour, true).isEmpty());
    // The other axes still have theirs.
    QVERIFY(!pic.segments.isEmpty());
}

void tst_PlotTicks::zeroStepBeepsAndSkipsOnlyThatAxis()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 0);
        ticked(s.axisOptions.x);
        linear(s.axisOptions.y, 0, 10, 5);
        ticked(s.axisOptions.y, false);
        s.axisOptions.y.majorTickColor = 9;
    });
    // The beep counter keeps running across tests, so only the difference counts: exactly one
    // beep, even though major and minor ticks are both asked for.
    const int beeps = GetBeepCount();
    const DecodedPic pic = ticksOf(*plot);
    QCOMPARE(GetBeepCount(), beeps + 1);
    QVERIFY(crossings(pic, MajorColour, true).isEmpty());
    QVERIFY(crossings(pic, MinorColour, true).isEmpty());
    // Y has its own colour and must still get its ticks at 0, 5 and 10 after X was skipped.
    QCOMPARE(crossings(pic, 9, false).size(), 3);
}

void tst_PlotTicks::damagedCountsStayBounded_data()
{
    QTest::addColumn<SettingsSetup>("setup");
    // An upper limit for majors and minors together; a limit of 0 demands that no tick is drawn.
    QTest::addColumn<int>("most");
    QTest::newRow("a million steps")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 1e6, 1, 0, 1); }) << 2003;
    // Three majors at 0, 5 and 10 enclose two intervals, and each may hold at most 1000 minors
    // whatever the count asks for.
    QTest::newRow("a minor count beyond 1000")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 10, 5, 0, 100000000); }) << 3 + 2 * 1000;
    QTest::newRow("a negative minor count")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 10, 5, 0, -7); }) << 3;
    // Near 1e20 neighbouring doubles are 16384 apart, so adding 0.001 changes nothing. A loop that
    // only waits for the value to pass the maximum would run forever.
    QTest::newRow("a step lost in the precision of the values")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 1e20, 1e20 + 1e6, 1e-3, 1e20, 1); })
        << 2003;
    QTest::newRow("a negative step")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 10, -1, 0, 1); }) << 0;
    QTest::newRow("a logarithmic axis through zero")
        << SettingsSetup([](PlotSettings &s) { logarithmic(s.axisOptions.x, -1, 100); }) << 0;
    // The factor 9 stands for one major and the eight minors, 2 to 9, of a decade.
    QTest::newRow("a logarithmic axis of 10000 decades")
        << SettingsSetup([](PlotSettings &s) { logarithmic(s.axisOptions.x, 1e-300, 1e300); }) << 2002 * 9;
    // The century has 36525 days, over three billion seconds, so a tick per step is out of the
    // question.
    QTest::newRow("a date axis of seconds over a century")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, date(1950, 1, 1), date(2050, 1, 1), 1, date(1950, 1, 1), 1);
               s.axisOptions.x.limits.stepUnit = 1;
           })
        << 2003;
}

void tst_PlotTicks::damagedCountsStayBounded()
{
    QFETCH(SettingsSetup, setup);
    QFETCH(int, most);
    // The row sets the scale first and ticked then adds colours and sides, so the rows need not
    // repeat them.
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        setup(s);
        ticked(s.axisOptions.x);
    });
    const DecodedPic pic = ticksOf(*plot);
    const int ticks = crossings(pic, MajorColour, true).size() + crossings(pic, MinorColour, true).size();
    QVERIFY2(ticks <= most, qPrintable(QString::number(ticks)));
    // Logarithms of zero or negative limits give infinity or NaN, and neither may reach the
    // picture as a coordinate.
    for (const PicSegment &s : pic.segments)
        QVERIFY(std::isfinite(s.from.x()) && std::isfinite(s.to.y()));
}

void tst_PlotTicks::ticksAreGroupedAndEndWithBlack()
{
    auto plot = axisPlot(PlotTypes::DoubleXY, [](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            linear(*a, 0, 10, 5, 0, 2);
    });
    // The picture must be initialised before drawing and closed before its bytes are read.
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    plot->buildTics(pic, plot->getPlotSettings());
    pic.closePlotPic();
    const DecodedPic d = decodePic(pic.bytes());
    QCOMPARE(d.unbalancedGroups, 0);
    // One group for each of the four axes.
    QCOMPARE(d.groupsOpened, 4);
    // The drawing must finish with a colour opcode and then the pen reset, in that order, so the
    // tick pen does not carry over to what is drawn next.
    QCOMPARE(d.opcodes.last(), (unsigned char)PlotPic::PenNormal);
    QCOMPARE(d.opcodes.at(d.opcodes.size() - 2), (unsigned char)PlotPic::AColor);
    // Every tick is a move and a line, never clipped.
    for (const PicSegment &s : d.segments)
        QVERIFY(!s.clipped);
}

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file.
MP_TEST_MAIN(tst_PlotTicks)
#include "tst_plotticks.moc"
