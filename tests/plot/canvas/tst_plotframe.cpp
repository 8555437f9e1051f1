/*
 * Checks the axis lines, break caps, polar frames and Bezier curves that a plot records into a
 * picture, by decoding the picture into segments and comparing coordinates. A case builds a plot
 * through a settings callback, frameOf records its frame, and linesOf picks out segments by
 * colour. The colour is what ties a segment to its axis here, so the callbacks have to set the
 * axis colours before the picture is recorded. Segments stay in drawing order, and the break tests
 * rely on that order to tell line parts from caps. The fixture's frame runs from 1200 to 5200 both
 * ways, with y growing downwards.
 */
#include "AxisFixtures.h"

#include "support/MPTestMain.h"

#include <QtTest>

using namespace AxisFixture;

namespace
{

// The values have to differ from each other, since linesOf tells the axes apart by colour alone.
const short XColour = 21, YColour = 22, X2Colour = 23, Y2Colour = 24;

void coloured(PlotSettings &s)
{
    s.axisOptions.x.axisColor = XColour;
    s.axisOptions.y.axisColor = YColour;
    s.axisOptions.x2.axisColor = X2Colour;
    s.axisOptions.y2.axisColor = Y2Colour;
}

DecodedPic frameOf(Plot &plot)
{
    return recordAndDecode([&](PlotPic &pic) { plot.buildFrame(pic, plot.getPlotSettings()); });
}

// Keeps drawing order, so first() and last() of the result are the first and last line drawn. The
// direction is kept too, and a line drawn from the other end does not compare equal.
QVector<QLineF> linesOf(const DecodedPic &pic, short colour)
{
    QVector<QLineF> out;
    for (const PicSegment &s : pic.segments)
        if (s.colour == colour)
            out.append(QLineF(s.from, s.to));
    return out;
}

using Lines = QVector<QLineF>;

// Gives X the range 0 to 100 with a break between 40 and 60. The style is handed on unchecked, so
// that endCaps can pass a value outside the known ones.
void breakX(PlotSettings &s, short style, bool reversed)
{
    Axis &x = s.axisOptions.x;
    linear(x, 0, 100, 10);
    x.reversed = reversed;
    breakAt(x, 40, 60, 10, 20, style);
}

} // namespace

class tst_PlotFrame : public QObject
{
    Q_OBJECT
private slots:
    void axisLines_data();
    void axisLines();
    void endCaps_data();
    void endCaps();
    void curvedCapIsAnSThroughTheEnd();
    void verticalBreakCaps();
    void polarFrames_data();
    void polarFrames();
    void bezierSteps_data();
    void bezierSteps();
};

void tst_PlotFrame::axisLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<Lines>("x");
    QTest::addColumn<Lines>("y");
    QTest::addColumn<Lines>("x2");
    QTest::addColumn<Lines>("y2");
    // Horizontal lines are expected to run left to right and vertical ones bottom to top; the
    // comparison fails for a line drawn the other way.
    const QLineF bottom(Left, Bottom, Right, Bottom), left(Left, Bottom, Left, Top);
    const QLineF top(Left, Top, Right, Top), right(Right, Bottom, Right, Top);
    QTest::newRow("scatter") << int(PlotTypes::Scatter) << SettingsSetup() << Lines{bottom} << Lines{left}
                             << Lines{top} << Lines{right};
    // The lines move with their axes: X's colour turns up on the left edge and X2's on the right,
    // while Y and Y2 take the bottom and top.
    QTest::newRow("swapped") << int(PlotTypes::Scatter)
                             << SettingsSetup([](PlotSettings &s) { s.axisOptions.swapAxes = true; })
                             << Lines{left} << Lines{bottom} << Lines{right} << Lines{top};
    // The offset lifts the line from y = 5200 to 4200 at full length, and the other three lines
    // must not follow it.
    QTest::newRow("X moved by its offset")
        << int(PlotTypes::Scatter)
        << SettingsSetup([](PlotSettings &s) { s.axisOptions.x.position.offset = QPointF(0, -1000); })
        << Lines{bottom.translated(0, -1000)} << Lines{left} << Lines{top} << Lines{right};
    QTest::newRow("X turned off") << int(PlotTypes::Scatter)
                                  << SettingsSetup([](PlotSettings &s) { s.axisOptions.x.SetNoAxis(); }) << Lines{}
                                  << Lines{left} << Lines{top} << Lines{right};
    // In a bubble plot Y owns both verticals, left before right, and nothing is drawn in Y2's
    // colour. The next row confirms the ownership: with Y off, both verticals disappear.
    QTest::newRow("bubble: the right line is Y's")
        << int(PlotTypes::Bubble) << SettingsSetup() << Lines{bottom} << Lines{left, right} << Lines{top} << Lines{};
    QTest::newRow("bubble with Y off")
        << int(PlotTypes::Bubble) << SettingsSetup([](PlotSettings &s) { s.axisOptions.y.SetNoAxis(); })
        << Lines{bottom} << Lines{} << Lines{top} << Lines{};
    QTest::newRow("second axes are drawn whatever their links")
        << int(PlotTypes::Line) << SettingsSetup([](PlotSettings &s) {
               s.axisOptions.x2Link.type = ALink::NoTicks;
               s.axisOptions.y2Link.type = ALink::NoTicks;
           })
        << Lines{bottom} << Lines{left} << Lines{top} << Lines{right};
}

void tst_PlotFrame::axisLines()
{
    QFETCH(int, type);
    QFETCH(SettingsSetup, setup);
    QFETCH(Lines, x);
    QFETCH(Lines, y);
    QFETCH(Lines, x2);
    QFETCH(Lines, y2);
    auto plot = axisPlot(type, [&](PlotSettings &s) {
        // The colours go in first, so that a row's setup runs on top of them. Some rows carry an
        // empty function, and calling that would throw, hence the test before the call.
        coloured(s);
        if (setup)
            setup(s);
    });
    const DecodedPic pic = frameOf(*plot);
    QCOMPARE(linesOf(pic, XColour), x);
    QCOMPARE(linesOf(pic, YColour), y);
    QCOMPARE(linesOf(pic, X2Colour), x2);
    QCOMPARE(linesOf(pic, Y2Colour), y2);
    // The frame has to end with a colour opcode followed by a pen reset, so that whatever is drawn
    // next does not inherit an axis's colour or pen.
    QCOMPARE(pic.opcodes.at(pic.opcodes.size() - 2), (unsigned char)PlotPic::AColor);
    QCOMPARE(pic.opcodes.last(), (unsigned char)PlotPic::PenNormal);
}

void tst_PlotFrame::endCaps_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("reversed");
    for (bool reversed : {false, true}) {
        const char *r = reversed ? "reversed" : "forward";
        QTest::addRow("plain, %s", r) << 0 << reversed;
        QTest::addRow("flat, %s", r) << 1 << reversed;
        QTest::addRow("slant, %s", r) << 2 << reversed;
        // Style 9 has no cap of its own and must behave like plain: two line parts and nothing
        // between them.
        QTest::addRow("out of range, %s", r) << 9 << reversed;
    }
}

// The expected caps are derived from the same break geometry that the plot computes. The test
// therefore fixes where caps sit relative to the two parts, not where the break itself falls.
void tst_PlotFrame::endCaps()
{
    QFETCH(int, style);
    QFETCH(bool, reversed);
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        coloured(s);
        breakX(s, short(style), reversed);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF part1, part2;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
    // The two line parts leave the gap open, whichever way the axis runs.
    const QRectF gapLeft = reversed ? part2 : part1, gapRight = reversed ? part1 : part2;
    // On a reversed axis part 1 lies on the right, so its gap end is its left edge. Sorting the
    // parts by position first makes g0 the left and g1 the right side of the gap in both
    // directions.
    const double g0 = gapLeft.right(), g1 = gapRight.left();
    QVERIFY(g0 < g1);
    const Lines lines = linesOf(frameOf(*plot), XColour);
    QCOMPARE(lines.first(), QLineF(part1.left(), Bottom, part1.right(), Bottom));
    QCOMPARE(lines.last(), QLineF(part2.left(), Bottom, part2.right(), Bottom));
    // The drawing order is part 1, caps, part 2, so dropping the first and last line leaves the
    // caps. With just two lines, mid(1, 0) gives an empty list.
    const Lines caps = lines.mid(1, lines.size() - 2);
    const double size = s.dimensions.PScale(10, true);
    QCOMPARE(size, 100.0);
    // The first cap is at the gap end of part 1.
    const double first = reversed ? g1 : g0, second = reversed ? g0 : g1;
    // For a gap end at x, a flat cap runs from (x, 5300) to (x, 5100) and a slanted one from (x -
    // 100, 5300) to (x + 100, 5100). Reversing the axis changes the order of the caps, not their
    // slant.
    switch (style) {
    case 1:
        QCOMPARE(caps, (Lines{QLineF(first, Bottom + size, first, Bottom - size),
                              QLineF(second, Bottom + size, second, Bottom - size)}));
        break;
    case 2:
        QCOMPARE(caps, (Lines{QLineF(first - size, Bottom + size, first + size, Bottom - size),
                              QLineF(second - size, Bottom + size, second + size, Bottom - size)}));
        break;
    default: QVERIFY(caps.isEmpty()); break;
    }
}

void tst_PlotFrame::curvedCapIsAnSThroughTheEnd()
{
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        coloured(s);
        breakX(s, 3, false);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF part1, part2;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.x, 0, false);
    const Lines lines = linesOf(frameOf(*plot), XColour);
    // Two line parts and two caps of two 40-step curves each.
    QCOMPARE(lines.size(), 2 + 2 * 80);
    // A quarter of the cap size, 25 units, is the furthest the curve may swing to either side.
    const double size = 100, q = size / 4;
    for (int cap = 0; cap < 2; ++cap) {
        const double x = cap == 0 ? part1.right() : part2.left();
        const Lines curve = lines.mid(1 + cap * 80, 80);
        // The starting point carries no rounding, unlike the computed curve points, which are half
        // a unit too large in both coordinates at 40 steps. bezierSteps checks that offset on its
        // own.
        QCOMPARE(curve.first().p1(), QPointF(x, Bottom + size));
        // Through the axis end in the middle, half a unit beyond the exact curve.
        QCOMPARE(curve.at(39).p2(), QPointF(x + 0.5, Bottom + 0.5));
        QCOMPARE(curve.last().p2(), QPointF(x + 0.5, Bottom - size + 0.5));
        // Points 39 and 79 lie exactly on x + 0.5, where the strict comparisons would fail, and 38
        // and 40 are their close neighbours, so these four are left out of the sideways checks.
        for (int i = 0; i < 80; ++i) {
            const QPointF p = curve.at(i).p2();
            QVERIFY(std::fabs(p.y() - Bottom) <= size + 0.5);
            // Right of the axis end below it, left above it: an S.
            if (i < 38)
                QVERIFY(p.x() > x + 0.5 && p.x() <= x + q + 0.5);
            if (i > 40 && i < 79)
                QVERIFY(p.x() < x + 0.5 && p.x() >= x - q);
        }
    }
}

void tst_PlotFrame::verticalBreakCaps()
{
    auto plot = axisPlot(PlotTypes::Scatter, [&](PlotSettings &s) {
        coloured(s);
        Axis &y = s.axisOptions.y;
        linear(y, 0, 100, 10);
        breakAt(y, 40, 60, 10, 20, 1);
    });
    const PlotSettings &s = plot->getPlotSettings();
    QRectF part1, part2;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), part1, part2, s.axisOptions.y, 1, false);
    // Part 1 is the lower part; the caps face the gap between the parts.
    QVERIFY(part1.top() > part2.bottom());
    const Lines lines = linesOf(frameOf(*plot), YColour);
    const double size = s.dimensions.PScale(10, false);
    QCOMPARE(lines.size(), 4);
    // Caps of a vertical axis are horizontal and run from right to left across the axis line, part
    // 1's before part 2's.
    QCOMPARE(lines.at(1), QLineF(Left + size, part1.top(), Left - size, part1.top()));
    QCOMPARE(lines.at(2), QLineF(Left + size, part2.bottom(), Left - size, part2.bottom()));
}

void tst_PlotFrame::polarFrames_data()
{
    QTest::addColumn<int>("circleGrid");
    QTest::addColumn<bool>("xOff");
    QTest::addColumn<int>("ovals");
    QTest::addColumn<Lines>("lines");
    // The four sides share one colour because the test gives Y and Y2 the same one. Their order
    // counts as well: both verticals come before the horizontals.
    const Lines square{QLineF(Left, Bottom, Left, Top), QLineF(Right, Bottom, Right, Top),
                       QLineF(Left, Bottom, Right, Bottom), QLineF(Left, Top, Right, Top)};
    // The radius axis stands on the left edge, from mid-height at 1200 + 4000 / 2 = 3200 up to the
    // top, so its length is the circle's radius of 2000.
    QTest::newRow("circle grid") << 1 << false << 1 << Lines{QLineF(Left, 3200, Left, Top)};
    QTest::newRow("circle grid, X off: no circle, still the radius")
        << 1 << true << 0 << Lines{QLineF(Left, 3200, Left, Top)};
    QTest::newRow("square grid") << 0 << false << 0 << square;
}

void tst_PlotFrame::polarFrames()
{
    QFETCH(int, circleGrid);
    QFETCH(bool, xOff);
    QFETCH(int, ovals);
    QFETCH(Lines, lines);
    auto plot = axisPlot(PlotTypes::Polar, [&](PlotSettings &s) {
        s.generalOptions.polarCircleGrid = short(circleGrid);
        if (xOff)
            s.axisOptions.x.SetNoAxis();
        // Breaks and offsets mean nothing on a polar frame.
        s.axisOptions.y.breakInfo.enabled = true;
        s.axisOptions.y.position.offset = QPointF(500, 500);
        s.axisOptions.y.axisColor = YColour;
        s.axisOptions.y2.axisColor = YColour;
    });
    const DecodedPic pic = frameOf(*plot);
    QCOMPARE(linesOf(pic, YColour), lines);
    QCOMPARE(pic.count(PlotPic::FrameOval), ovals);
    if (ovals)
        QCOMPARE(pic.shapes.first().rect, QRectF(Left, Top, Side, Side));
}

void tst_PlotFrame::bezierSteps_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("40") << 40;
    QTest::newRow("1") << 1;
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

void tst_PlotFrame::bezierSteps()
{
    QFETCH(int, steps);
    // Evenly spaced control points on a line make B(t) = 40 t.
    const QPointF p0(0, 0), p1(40.0 / 3, 0), p2(80.0 / 3, 0), p3(40, 0);
    const DecodedPic pic = recordAndDecode([&](PlotPic &pic) {
        pic.PicM_off(0, 0);
        Plot::picDrawBCurve(pic, &p0, &p1, &p2, &p3, steps);
    });
    // Zero and negative step counts must draw nothing at all.
    QCOMPARE(pic.segments.size(), std::max(0, steps));
    // The rounding half of steps^3 in whole units, as a fraction of it.
    const qint64 cube = qint64(steps) * steps * steps;
    // Integer division decides the offset: 40 steps give 32000 / 64000 = 0.5, whereas a single
    // step gives 0 / 1 = 0, so a one-step curve ends exactly on p3.
    const double half = steps > 0 ? double(cube / 2) / double(cube) : 0;
    if (steps == 40)
        QCOMPARE(half, 0.5);
    for (int k = 1; k <= steps; ++k) {
        // Segment k - 1 ends at t = k / steps. With 40 steps the first one ends at x = 1.5, y =
        // 0.5.
        const QPointF p = pic.segments.at(k - 1).to;
        QVERIFY(std::fabs(p.x() - (40.0 * k / steps + half)) < 1e-9);
        QVERIFY(std::fabs(p.y() - half) < 1e-9);
    }
}

MP_TEST_MAIN(tst_PlotFrame)
#include "tst_plotframe.moc"
