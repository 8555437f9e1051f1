/*
 * Checks the grid lines, backgrounds and polar grids that buildGrids records, by decoding the
 * picture and comparing positions, colours, patterns and clip rectangles. A typical test clears
 * the grids of the axes, turns on the one it is about in a known colour, and collects the lines of
 * that colour. On the fixture's frame, 1200 to 5200 both ways with y growing downwards, an axis
 * from 0 to 10 has 400 units per step of one. Polar plots share that square, so their centre is
 * (3200, 3200) and their radius 2000.
 */
#include "AxisFixtures.h"

#include "core/Accessors.h"
#include "support/MPTestMain.h"

#include <QtTest>

using namespace AxisFixture;

namespace
{

// Two different values, so that major and minor lines can be collected separately.
const short MajorGrid = 4, MinorGrid = 6;

// Grid lines in their own colours, tick marks switched off.
void gridded(Axis &a, short kind, bool minor = false)
{
    a.majorTics.inside = a.majorTics.outside = false;
    a.minorTics.inside = a.minorTics.outside = false;
    // With the ticks switched off above, gridKind alone has to bring the lines out. Minor lines
    // take the same kind as the major ones, or none.
    a.majorTics.gridKind = kind;
    a.minorTics.gridKind = minor ? kind : short(ATics::NoGrid);
    a.majorGridColor = MajorGrid;
    a.minorGridColor = MinorGrid;
}

// Meant to run before a test turns on its own grid. Applied afterwards it would wipe that grid out
// again.
void noGrid(Axis &a)
{
    a.majorTics.gridKind = a.minorTics.gridKind = ATics::NoGrid;
}

// Records the grids alone. The background and the polar centre cross are part of that call,
// whereas ticks come from buildTics.
DecodedPic gridsOf(Plot &plot)
{
    return recordAndDecode([&](PlotPic &pic) { plot.buildGrids(pic, plot.getPlotSettings()); });
}

// Points into pic, which must outlive the result.
QVector<const PicSegment *> withForeColour(const DecodedPic &&, short) = delete;
// The deleted overload above catches a temporary at compile time. A call such as
// withForeColour(gridsOf(*plot), MajorGrid) would return pointers into a picture that is gone at
// the end of the statement, so the picture has to be stored first.
QVector<const PicSegment *> withForeColour(const DecodedPic &pic, short colour)
{
    QVector<const PicSegment *> out;
    for (const PicSegment &s : pic.segments)
        if (s.foreColour == colour)
            out.append(&s);
    return out;
}

// Angles in degrees, counter-clockwise from the right, of segments that
// point away from a centre.
QVector<double> spokeAngles(const DecodedPic &pic, short colour, const QPointF &centre)
{
    QVector<double> out;
    for (const PicSegment *s : withForeColour(pic, colour)) {
        // The y difference is negated because y grows downwards. From the centre (3200, 3200) a
        // spoke to (3200, 1200) gives atan2(2000, 0), which is 90 degrees.
        double a = std::atan2(-(s->to.y() - centre.y()), s->to.x() - centre.x()) * 180 / M_PI;
        // atan2 returns -180 to 180, so the lower half is shifted to 180 to 360. The small
        // tolerance keeps a spoke at 0 from turning into 360 through a rounding error.
        if (a < -1e-9)
            a += 360;
        out.append(std::round(a * 1000) / 1000);
    }
    return out;
}

QVector<double> circleRadii(const DecodedPic &pic, const QPointF &centre)
{
    QVector<double> out;
    for (const PicShape &s : pic.shapes)
        if (s.opcode == PlotPic::FrameOval) {
            // The recorded rectangle is one unit wider than the diameter: a circle of radius 1000
            // has a width of 2001, and (2001 - 1) / 2 gives 1000 back.
            const double r = (s.rect.width() - 1) / 2;
            // Ovals around another centre are ignored, so a misplaced circle shows up as a missing
            // radius.
            if (std::fabs(s.rect.left() + r - centre.x()) < 1e-9 && std::fabs(s.rect.top() + r - centre.y()) < 1e-9)
                out.append(r);
        }
    return out;
}

} // namespace

class tst_PlotGrids : public QObject
{
    Q_OBJECT
private slots:
    void gridLines_data();
    void gridLines();
    void gridStyles_data();
    void gridStyles();
    void brokenXDrawsTheYGridOncePerPart();
    void brokenAxisSplitsItsOwnGrid();
    void linkedSecondAxesNeedTheCustomLink_data();
    void linkedSecondAxesNeedTheCustomLink();
    void background_data();
    void background();
    void circleGridSpokes_data();
    void circleGridSpokes();
    void circleGridCircles_data();
    void circleGridCircles();
    void squarePolarGridIsMirrored();
    void polarCentreCross();
    void zeroStepBeepsAndDrawsNoGrid();
};

void tst_PlotGrids::gridLines_data()
{
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<bool>("horizontalAxis");
    QTest::addColumn<QVector<double>>("major");
    QTest::addColumn<QVector<double>>("minor");
    // Majors at 0, 2, ... 10 lie 800 units apart from the bottom upwards. One minor line falls
    // halfway between two majors, at 1, 3, 5, 7 and 9.
    QTest::newRow("Y 0..10 step 2, ticks off")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.y, 0, 10, 2, 0, 2);
               gridded(s.axisOptions.y, ATics::GrayGrid, true);
           })
        << false << QVector<double>{5200, 4400, 3600, 2800, 2000, 1200}
        << QVector<double>{4800, 4000, 3200, 2400, 1600};
    // 1 is the only power of ten in the range, so it is the one major line. The minors are 2, 3
    // and 4; the line at 5 would lie on the maximum and is left out.
    QTest::newRow("X log 1..5: the grid stops below the maximum")
        << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.x, 1, 5);
               gridded(s.axisOptions.x, ATics::SolidGrid, true);
           })
        << true << QVector<double>{logX(1, 1, 5)}
        << QVector<double>{logX(2, 1, 5), logX(3, 1, 5), logX(4, 1, 5)};
    {
        // A range this short gets a second, finer pass of minor lines. After the line at 2 come
        // the tenths 1.1 to 1.9 and then 2.1 to 2.4, 14 lines in all; 2.5 is the maximum and is
        // left out.
        QVector<double> minors{logX(2, 1, 2.5)};
        for (int j = 1; j <= 9; ++j)
            minors.append(logX(1 + j / 10.0, 1, 2.5));
        for (int j = 1; j <= 4; ++j)
            minors.append(logX(2 + j / 10.0, 1, 2.5));
        QTest::newRow("X log 1..2.5: second pass below the maximum")
            << SettingsSetup([](PlotSettings &s) {
                   logarithmic(s.axisOptions.x, 1, 2.5);
                   gridded(s.axisOptions.x, ATics::GrayGrid, true);
               })
            << true << QVector<double>{logX(1, 1, 2.5)} << minors;
    }
    // The values 0, 4 and 8 are counted from the right edge: 5200 - 4 * 400 = 3600 and 5200 - 8 *
    // 400 = 2000. The step does not reach 10, so there is no line on the left edge.
    QTest::newRow("reversed X")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 4);
               gridded(s.axisOptions.x, ATics::GrayGrid);
               s.axisOptions.x.reversed = true;
           })
        << true << QVector<double>{5200, 3600, 2000} << QVector<double>{};
    // The positions are those of an axis without an offset. A linear grid includes its maximum,
    // here 10 at 5200, unlike the logarithmic one above.
    QTest::newRow("the axis offset does not move the grid")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 10, 5);
               gridded(s.axisOptions.x, ATics::GrayGrid);
               s.axisOptions.x.position.offset = QPointF(300, 300);
           })
        << true << QVector<double>{1200, 3200, 5200} << QVector<double>{};
}

void tst_PlotGrids::gridLines()
{
    QFETCH(SettingsSetup, setup);
    QFETCH(bool, horizontalAxis);
    QFETCH(QVector<double>, major);
    QFETCH(QVector<double>, minor);
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        // The grids are cleared before the row's setup, so the lines found belong to the axis the
        // row turns on.
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        setup(s);
    });
    const DecodedPic pic = gridsOf(*plot);
    const QVector<double> a = crossings(pic, MajorGrid, horizontalAxis, true);
    const QVector<double> b = crossings(pic, MinorGrid, horizontalAxis, true);
    QVERIFY2(samePositions(a, major), qPrintable(listText(a) + " / " + listText(major)));
    QVERIFY2(samePositions(b, minor), qPrintable(listText(b) + " / " + listText(minor)));
    // Full-length lines across the frame, clipped to it at replay.
    for (const PicSegment *s : withForeColour(pic, MajorGrid)) {
        QVERIFY(s->clipped);
        QCOMPARE(s->clip, QRectF(Left, Top, Side, Side));
        QCOMPARE(QLineF(s->from, s->to).length(), Side);
    }
}

void tst_PlotGrids::gridStyles_data()
{
    QTest::addColumn<int>("axisCode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("linePattern");
    QTest::addColumn<int>("penPattern");
    // The gray grid's line pattern depends on the direction of the lines and differs between Y and
    // X, while the solid grid uses 0 for both. The pen pattern is the same in all rows.
    QTest::newRow("gray Y") << 1 << int(ATics::GrayGrid) << -1 << -2;
    QTest::newRow("gray X") << 0 << int(ATics::GrayGrid) << -2 << -2;
    QTest::newRow("solid Y") << 1 << int(ATics::SolidGrid) << 0 << -2;
    QTest::newRow("solid X") << 0 << int(ATics::SolidGrid) << 0 << -2;
}

void tst_PlotGrids::gridStyles()
{
    QFETCH(int, axisCode);
    QFETCH(int, kind);
    QFETCH(int, linePattern);
    QFETCH(int, penPattern);
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        linear(axisOf(s, axisCode), 0, 10, 5);
        gridded(axisOf(s, axisCode), short(kind));
    });
    PlotPic pic;
    // The picture has to be opened before and closed after the grids are recorded; its bytes are
    // decoded once it is complete.
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    plot->buildGrids(pic, plot->getPlotSettings());
    pic.closePlotPic();
    const DecodedPic d = decodePic(pic.bytes());
    const QVector<const PicSegment *> lines = withForeColour(d, MajorGrid);
    // Step 5 over 0 to 10 gives lines at 0, 5 and 10.
    QCOMPARE(lines.size(), 3);
    for (const PicSegment *s : lines) {
        QCOMPARE(int(s->linePattern), linePattern);
        QCOMPARE(int(s->penPattern), penPattern);
    }
    if (kind == ATics::SolidGrid)
        QVERIFY(d.count(PlotPic::PenPat) >= 1);
    // The walk leaves the solid line pattern behind.
    QCOMPARE(d.unbalancedGroups, 0);
}

void tst_PlotGrids::brokenXDrawsTheYGridOncePerPart()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        linear(s.axisOptions.x, 0, 100, 10);
        breakAt(s.axisOptions.x, 40, 60, 10);
        linear(s.axisOptions.y, 0, 10, 5);
        gridded(s.axisOptions.y, ATics::GrayGrid);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF part1, part2;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
    QVERIFY(part1.right() < part2.left());
    const DecodedPic grids = gridsOf(*plot);
    const QVector<const PicSegment *> lines = withForeColour(grids, MajorGrid);
    // Y has three lines, at 0, 5 and 10, and draws them once for each part of X: 3 * 2 = 6.
    QCOMPARE(lines.size(), 6);
    for (int i = 0; i < lines.size(); ++i) {
        // The first three lines are clipped to part 1 and the next three to part 2, which keeps
        // the gap of the break free of grid lines.
        QCOMPARE(lines.at(i)->clip, i < 3 ? part1 : part2);
        QVERIFY(lines.at(i)->clipped);
    }
}

void tst_PlotGrids::brokenAxisSplitsItsOwnGrid()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        linear(s.axisOptions.x, 0, 100, 20);
        gridded(s.axisOptions.x, ATics::SolidGrid);
        breakAt(s.axisOptions.x, 40, 60, 20);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF part1, part2;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
    // Part 1 covers 0 to 40 and part 2 covers 60 to 100. With a step of 20 each part has a line at
    // its start, its middle and its end: 0, 20, 40 and 60, 80, 100.
    const QVector<double> expected{part1.left(), part1.center().x(), part1.right(),
                                   part2.left(), part2.center().x(), part2.right()};
    const QVector<double> actual = crossings(gridsOf(*plot), MajorGrid, true, true);
    QVERIFY2(samePositions(actual, expected), qPrintable(listText(actual) + " / " + listText(expected)));
}

void tst_PlotGrids::linkedSecondAxesNeedTheCustomLink_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("gridLines");
    QTest::newRow("ticks only") << int(ALink::TicksOnly) << 0;
    QTest::newRow("ticks and labels") << int(ALink::TicksAndLabels) << 0;
    // The three lines are those at 0, 5 and 10. The other link types draw none although the axis
    // has its grid switched on.
    QTest::newRow("custom") << int(ALink::Custom) << 3;
}

void tst_PlotGrids::linkedSecondAxesNeedTheCustomLink()
{
    QFETCH(int, linkType);
    QFETCH(int, gridLines);
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        linear(s.axisOptions.x2, 0, 10, 5);
        gridded(s.axisOptions.x2, ATics::GrayGrid);
        s.axisOptions.x2.majorTics.inside = true;
        // Ticks get a colour of their own, so that they cannot be mistaken for grid lines.
        s.axisOptions.x2.majorTickColor = 12;
        s.axisOptions.x2Link.type = short(linkType);
    });
    QCOMPARE(crossings(gridsOf(*plot), MajorGrid, true, true).size(), gridLines);
    const DecodedPic ticks =
        recordAndDecode([&](PlotPic &pic) { plot->buildTics(pic, plot->getPlotSettings()); });
    // The ticks are there for all three link types, which shows that the link holds back the grid
    // and not the whole axis.
    QCOMPARE(crossings(ticks, 12, true).size(), 3);
}

void tst_PlotGrids::background_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("circleGrid");
    QTest::addColumn<int>("interior");
    QTest::addColumn<int>("opcode");
    // An opcode of -1 means that no fill may be recorded at all. Interior 0 erases and 3 paints,
    // and the shape follows the circle grid: an oval for a circular polar plot, a rectangle
    // otherwise.
    QTest::newRow("none") << int(PlotTypes::Scatter) << 0 << -1 << -1;
    QTest::newRow("white erases") << int(PlotTypes::Scatter) << 0 << 0 << int(PlotPic::EraseRect);
    QTest::newRow("a colour paints") << int(PlotTypes::Scatter) << 0 << 3 << int(PlotPic::PaintRect);
    QTest::newRow("white circle") << int(PlotTypes::Polar) << 1 << 0 << int(PlotPic::EraseOval);
    QTest::newRow("coloured circle") << int(PlotTypes::Polar) << 1 << 3 << int(PlotPic::PaintOval);
    QTest::newRow("square polar") << int(PlotTypes::Polar) << 0 << 3 << int(PlotPic::PaintRect);
}

void tst_PlotGrids::background()
{
    QFETCH(int, type);
    QFETCH(int, circleGrid);
    QFETCH(int, interior);
    QFETCH(int, opcode);
    auto plot = axisPlot(type, [&](PlotSettings &s) {
        s.generalOptions.interiorColor = short(interior);
        s.generalOptions.polarCircleGrid = short(circleGrid);
    });
    const DecodedPic pic = gridsOf(*plot);
    QVector<PicShape> fills;
    // Outlines of grid circles are shapes too, but they are no background and would spoil the
    // count.
    for (const PicShape &s : pic.shapes)
        if (s.opcode != PlotPic::FrameOval)
            fills.append(s);
    if (opcode < 0) {
        QVERIFY(fills.isEmpty());
        return;
    }
    QCOMPARE(fills.size(), 1);
    QCOMPARE(int(fills.at(0).opcode), opcode);
    QCOMPARE(fills.at(0).rect, plot->getPlotSettings().getHiResAxis());
    // The colour is compared for painted fills only; an erasing fill does not depend on it.
    if (opcode == PlotPic::PaintRect || opcode == PlotPic::PaintOval)
        QCOMPARE(int(fills.at(0).colour), interior);
}

void tst_PlotGrids::circleGridSpokes_data()
{
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<QVector<double>>("angles");
    // 360 falls on the same spoke as 0 and is not drawn twice, which leaves eight spokes.
    QTest::newRow("0..360 step 45")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 360, 45); })
        << QVector<double>{0, 45, 90, 135, 180, 225, 270, 315};
    // The reference angle is added to each spoke: 0, 90, 180 and 270 become 90, 180, 270 and 360,
    // and the last is reported as 0.
    QTest::newRow("reference angle 90 turns them")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 360, 90);
               s.generalOptions.polarReferenceAngle = 90;
           })
        << QVector<double>{90, 180, 270, 0};
    // Clockwise angles are subtracted: 120 ends up at 240 and 240 at 120, so the spokes come out
    // in falling order after 0.
    QTest::newRow("clockwise")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.x, 0, 360, 120);
               s.generalOptions.polarClockwise = 1;
           })
        << QVector<double>{0, 240, 120};
    // The end is kept here because 180 does not meet the start, in contrast to a full circle.
    QTest::newRow("0..180 keeps its end")
        << SettingsSetup([](PlotSettings &s) { linear(s.axisOptions.x, 0, 180, 90); })
        << QVector<double>{0, 90, 180};
}

void tst_PlotGrids::circleGridSpokes()
{
    QFETCH(SettingsSetup, setup);
    QFETCH(QVector<double>, angles);
    auto plot = axisPlot(PlotTypes::Polar, [&](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = 1;
        linear(s.axisOptions.y, 0, 10, 5);
        noGrid(s.axisOptions.y);
        // The spokes belong to X's grid but are collected here by Y's major grid colour, so it is
        // this one that has to be set.
        s.axisOptions.y.majorGridColor = MajorGrid;
        s.axisOptions.x.majorTics.gridKind = ATics::SolidGrid;
        s.axisOptions.x.minorTics.gridKind = ATics::NoGrid;
        setup(s);
    });
    const DecodedPic pic = gridsOf(*plot);
    const QPointF centre(Left + Side / 2, Top + Side / 2);
    const QVector<double> actual = spokeAngles(pic, MajorGrid, centre);
    // One unit sideways at a radius of 2000 is about 0.03 degrees, which stays inside the
    // tolerance of 0.05.
    QVERIFY2(samePositions(actual, angles, 0.05), qPrintable(listText(actual)));
    for (const PicSegment *s : withForeColour(pic, MajorGrid)) {
        // The spokes are drawn to their exact length and not cut by a clip, so the outer end has
        // to lie on the circle, give or take a unit.
        QVERIFY(!s->clipped);
        QVERIFY(std::fabs(QLineF(centre, s->to).length() - Side / 2) < 1);
    }
}

void tst_PlotGrids::circleGridCircles_data()
{
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<QVector<double>>("radii");
    QTest::addColumn<double>("spokeStart");
    // Two decades share the radius of 2000, so a decade takes 1000. The major circle is at 10; 1
    // would be the centre point and 100 the outer edge, and neither is expected. The minors are 2
    // to 9 and 20 to 90, for example 2 at about 301 and 20 at about 1301.
    QVector<double> logRadii{1000};
    for (int m = 2; m <= 9; ++m) {
        logRadii.append(1000 * std::log10(double(m)));
        logRadii.append(1000 * std::log10(10.0 * m));
    }
    QTest::newRow("log radius 1..100")
        << SettingsSetup([](PlotSettings &s) {
               logarithmic(s.axisOptions.y, 1, 100);
               s.axisOptions.y.majorTics.gridKind = s.axisOptions.y.minorTics.gridKind = ATics::GrayGrid;
           })
        << logRadii << 1000.0;
    // A unit is 2000 / 10 = 200 wide, so the circles at 2.5, 5 and 7.5 have radii of 500, 1000 and
    // 1500. The circle at 10 would be the edge and is left out.
    QTest::newRow("linear radius 0..10 step 2.5")
        << SettingsSetup([](PlotSettings &s) {
               linear(s.axisOptions.y, 0, 10, 2.5);
               s.axisOptions.y.majorTics.gridKind = ATics::GrayGrid;
               s.axisOptions.y.minorTics.gridKind = ATics::NoGrid;
           })
        << QVector<double>{500, 1000, 1500} << 500.0;
    QTest::newRow("linear radius with minor circles")
        << SettingsSetup([](PlotSettings &s) {
               // The major circle at 5 has radius 1000, and the minors at 2.5 and 7.5 have 500 and
               // 1500. The major spokes still start at 1000, so a minor circle further in does not
               // pull them towards the centre.
               linear(s.axisOptions.y, 0, 10, 5, 0, 2);
               s.axisOptions.y.majorTics.gridKind = s.axisOptions.y.minorTics.gridKind = ATics::GrayGrid;
           })
        << QVector<double>{1000, 500, 1500} << 1000.0;
}

void tst_PlotGrids::circleGridCircles()
{
    QFETCH(SettingsSetup, setup);
    QFETCH(QVector<double>, radii);
    QFETCH(double, spokeStart);
    auto plot = axisPlot(PlotTypes::Polar, [&](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = 1;
        linear(s.axisOptions.x, 0, 360, 90);
        s.axisOptions.x.majorTics.gridKind = ATics::GrayGrid;
        s.axisOptions.x.minorTics.gridKind = ATics::NoGrid;
        s.axisOptions.y.majorGridColor = MajorGrid;
        setup(s);
    });
    const QPointF centre(Left + Side / 2, Top + Side / 2);
    const DecodedPic pic = gridsOf(*plot);
    const QVector<double> actual = circleRadii(pic, centre);
    QVERIFY2(samePositions(actual, radii, 1e-6), qPrintable(listText(actual) + " / " + listText(radii)));
    // The major spokes start at the first circle drawn.
    const QVector<const PicSegment *> spokes = withForeColour(pic, MajorGrid);
    QVERIFY(!spokes.isEmpty());
    // Segments without length are passed over, since they have no start apart from their end.
    for (const PicSegment *s : spokes)
        if (s->from != s->to)
            QVERIFY(std::fabs(QLineF(centre, s->from).length() - spokeStart) < 1);
}

void tst_PlotGrids::squarePolarGridIsMirrored()
{
    auto plot = axisPlot(PlotTypes::Polar, [](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = 0;
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        // The value 5 lies 1000 units from the centre and 10 lies 2000, mirrored to both sides:
        // 3200 - 1000 = 2200, 3200 + 1000 = 4200, and 1200 and 5200 on the edges.
        linear(s.axisOptions.y, 0, 10, 5);
        gridded(s.axisOptions.y, ATics::GrayGrid);
    });
    const DecodedPic pic = gridsOf(*plot);
    // The centre line is the polar cross; the grid leaves it out.
    const QVector<double> horizontal = crossings(pic, MajorGrid, false, true);
    // Only Y has a grid, yet the same positions are expected across and down.
    const QVector<double> vertical = crossings(pic, MajorGrid, true, true);
    QVERIFY2(samePositions(horizontal, {1200, 2200, 4200, 5200}), qPrintable(listText(horizontal)));
    QVERIFY2(samePositions(vertical, {1200, 2200, 4200, 5200}), qPrintable(listText(vertical)));
}

void tst_PlotGrids::polarCentreCross()
{
    auto plot = axisPlot(PlotTypes::Polar, [](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = 1;
        // The cross is drawn in Y's axis colour, so a value unlike the grid colours singles it
        // out.
        s.axisOptions.y.axisColor = 13;
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y})
            noGrid(*a);
    });
    const DecodedPic pic = gridsOf(*plot);
    QVector<QLineF> cross;
    for (const PicSegment &s : pic.segments)
        if (s.colour == 13)
            cross.append(QLineF(s.from, s.to));
    // The cross does not depend on the grids, which are off for X and Y here. It spans the whole
    // frame, the horizontal line first.
    QCOMPARE(cross.size(), 2);
    QCOMPARE(cross.at(0), QLineF(Left, 3200, Right, 3200));
    QCOMPARE(cross.at(1), QLineF(3200, Top, 3200, Bottom));
}

void tst_PlotGrids::zeroStepBeepsAndDrawsNoGrid()
{
    auto plot = axisPlot(PlotTypes::Scatter, [](PlotSettings &s) {
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            noGrid(*a);
        linear(s.axisOptions.x, 0, 10, 0);
        gridded(s.axisOptions.x, ATics::GrayGrid);
        linear(s.axisOptions.y, 0, 10, 5);
        gridded(s.axisOptions.y, ATics::GrayGrid);
    });
    // The counter runs on across tests, so the check compares against its value just before the
    // grids are built.
    const int beeps = GetBeepCount();
    const DecodedPic pic = gridsOf(*plot);
    // A step of 0 would never get from 0 to 10. It must be answered with a single beep and no X
    // lines, and Y's grid must still be drawn in full afterwards.
    QCOMPARE(GetBeepCount(), beeps + 1);
    QCOMPARE(crossings(pic, MajorGrid, true, true).size(), 0);
    QCOMPARE(crossings(pic, MajorGrid, false, true).size(), 3);
}

MP_TEST_MAIN(tst_PlotGrids)
#include "tst_plotgrids.moc"
