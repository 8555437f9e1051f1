// The line family through its recorded picture: lines, steps, markers by
// show type, gaps, the variable limit, broken-axis sections and fits.

#include "PicLister.h"
#include "RebuildFixtures.h"

#include "core/DefaultColors.h"
#include "data/columns/RegInfo.h"
#include "plot/build/BuildSections.h"
#include "support/MPTestMain.h"

#include <QPainter>

#include <cmath>

using namespace AxisFixture;

// The data tables hand whole sheets of columns to the tests through QVariant, which needs this
// declaration.
Q_DECLARE_METATYPE(QVector<QVector<double>>)

namespace
{

// Data 0 .. 10 on both axes: 400 units a data unit in the 4000-unit frame.
double X(double x)
{
    // For example, X(5) is 1200 + 2000 = 3200, and Y(5) is 5200 - 2000 = 3200.
    return Left + 400 * x;
}
double Y(double y)
{
    return Bottom - 400 * y;
}

QString M(double x, double y)
{
    // Ten significant digits without trailing zeros make whole positions read like the lister's
    // text, such as "M 1200 5200".
    return QStringLiteral("M %1 %2").arg(X(x), 0, 'g', 10).arg(Y(y), 0, 'g', 10);
}
QString L(double x, double y)
{
    return QStringLiteral("L %1 %2").arg(X(x), 0, 'g', 10).arg(Y(y), 0, 'g', 10);
}
// The clip of the whole frame, expected when no axis is broken; a broken axis must give a smaller
// one for each section.
const QString Clip = QStringLiteral("LineClip 1200 1200 4000 4000");

// Every variable: solid line, no drop lines, markers as the row says.
void plainVariables(PlotSettings &s, short show = 0, short count = 1, short lineStyle = 0)
{
    // All variables are set, not just the first, so that no default style or marker adds commands
    // to the expected paths. Style 8 draws no line. A test may call this again in its own setup to
    // replace the values.
    for (VariableSettings &v : s.variables) {
        v.main.lineStyle = lineStyle;
        v.main.markerShow = show;
        v.main.markerCount = count;
        v.main.marker = 1;
        v.xDrop.style = v.yDrop.style = 8;
    }
    for (EBar &bar : s.errorBars)
        bar.xOn = bar.yOn = false;
}

// variables starts at -1, a count the builder can't give, so a builder that leaves it alone is
// noticed.
struct Result {
    QStringList path;
    QVector<MarkerPt> markers;
    int variables = -1;
};

// Runs the builder over one group of the sheet; the build's limits are
// those of the axes, 0 .. 10 unless the setup changes them.
Result runBuilder(int type, Sheet &sheet, const QVector<int> &columns, const SettingsSetup &setup,
                  const QVector<int> &secondGroup = {})
{
    auto plot = axisPlot(type, [&](PlotSettings &s) {
        // The order matters: plain variables first, then all four axes at 0 to 10, then the test's
        // own setup, which can so override either.
        plainVariables(s);
        for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
            linear(*a, 0, 10, 1);
        // Rows without a setup pass an empty std::function, and calling that would throw.
        if (setup)
            setup(s);
    });
    PlotSettings &s = plot->getPlotSettings();
    // The limits are read after the setup has run, so a changed axis range reaches the builder
    // too.
    Limits lim = s.axisOptions.getAxisLimits();
    addGroup(plot->getPlotSelection(), sheet, columns);
    if (!secondGroup.isEmpty())
        addGroup(plot->getPlotSelection(), sheet, secondGroup);
    // The row counts are made from the selection, so both groups have to be in it by now.
    QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
    PlotPic pic;
    pic.initPlotPic(s.dimensions.getHiResPort());
    Result r;
    plot->buildLinePlot(pic, s, plot->getPlotSelection(), counts, lim, r.variables);
    pic.closePlotPic();
    r.path = PicLister::path(pic.bytes());
    // Markers aren't part of the recorded path; the builder leaves them as a list in the plot.
    // They are copied here because the plot goes away when this function returns.
    r.markers = plot->getMarkerPts();
    return r;
}

} // namespace

class tst_LinePlots : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<QVector<double>>>("columns");
        QTest::addColumn<int>("maskedRow");
        QTest::addColumn<SettingsSetup>("setup");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QVector<QPointF>>("markers");
        const QVector<QVector<double>> three{{0, 5, 10}, {0, 5, 10}};
        // These two commands follow the curve in nearly every row, also in the scatter row, which
        // has no curve at all. The row with line style 8 expects only one of them.
        const QStringList tail{"LinePat 0", "LinePat 0"};
        QTest::newRow("line") << int(PlotTypes::Line) << three << -1 << SettingsSetup()
                              << (QStringList{Clip, "Begin", M(0, 0), "LinePat 0", L(5, 5), L(10, 10), "End"} + tail)
                              << QVector<QPointF>{};
        // The settings ask for no markers, yet a scatter plot is expected to mark all its points.
        QTest::newRow("scatter records no line, markers everywhere")
            << int(PlotTypes::Scatter) << three << -1 << SettingsSetup() << (QStringList{Clip} + tail)
            << QVector<QPointF>{{X(0), Y(0)}, {X(5), Y(5)}, {X(10), Y(10)}};
        QTest::newRow("a line with style 8 draws nothing")
            << int(PlotTypes::Line) << three << -1 << SettingsSetup([](PlotSettings &s) { plainVariables(s, 0, 1, 8); })
            << QStringList{Clip, "LinePat 0"} << QVector<QPointF>{};
        // A rise of 7 units: the Y axis spans 4000 data units, one a unit.
        QTest::newRow("step style 2: half up, across, the rest up")
            << int(PlotTypes::Step) << QVector<QVector<double>>{{0, 1}, {0, 7}} << -1
            << SettingsSetup([](PlotSettings &s) {
                   // Show type 2 marks all points on a line plot, but this row expects none: a
                   // step plot records no markers here.
                   plainVariables(s, 2, 1);
                   linear(s.axisOptions.y, 0, 4000, 1000);
                   // Half of the rise of 7 is 3.5, and 5200 - 3.5 rounds to 5197. The first part
                   // is therefore 3 units high and the second 4, ending exactly at 5193.
                   s.generalOptions.stepStyle = 2;
               })
            << (QStringList{Clip, "Begin", "M 1200 5200", "LinePat 0", "L 1200 5197", "L 1600 5197", "L 1600 5193",
                            "End"} +
                tail)
            << QVector<QPointF>{};
        QTest::newRow("step style 0: across, then up")
            << int(PlotTypes::Step) << QVector<QVector<double>>{{0, 1}, {0, 2}} << -1
            << SettingsSetup([](PlotSettings &s) { s.generalOptions.stepStyle = 0; })
            << (QStringList{Clip, "Begin", M(0, 0), "LinePat 0", L(1, 0), L(1, 2), "End"} + tail)
            << QVector<QPointF>{};
        const QVector<QVector<double>> four{{0, 2, 4, 6}, {1, 2, 3, 4}};
        // The masked row 2, counted from 0, is the point (4, 3), so the line runs straight from
        // (2, 2) to (6, 4).
        QTest::newRow("a masked row is bridged")
            << int(PlotTypes::Line) << four << 2 << SettingsSetup()
            << (QStringList{Clip, "Begin", M(0, 1), "LinePat 0", L(2, 2), L(6, 4), "End"} + tail)
            << QVector<QPointF>{};
        // The same gap now starts a new stretch with its own move and pattern. Only (6, 4) is left
        // after it, so no line follows the move.
        QTest::newRow("missing data breaks the line")
            << int(PlotTypes::Line) << four << 2
            << SettingsSetup([](PlotSettings &s) { s.generalOptions.missingDataBreaks = true; })
            << (QStringList{Clip, "Begin", M(0, 1), "LinePat 0", L(2, 2), M(6, 4), "LinePat 0", "End"} + tail)
            << QVector<QPointF>{};
    }

    void pictures()
    {
        QFETCH(int, type);
        QFETCH(QVector<QVector<double>>, columns);
        QFETCH(int, maskedRow);
        QFETCH(SettingsSetup, setup);
        QFETCH(QStringList, path);
        QFETCH(QVector<QPointF>, markers);
        Sheet sheet(columns);
        // A negative row means that nothing is masked. Only the Y column is masked; the X value of
        // that row stays in place.
        if (maskedRow >= 0)
            sheet.mask(1, maskedRow);
        const Result r = runBuilder(type, sheet, {0, 1}, setup);
        QCOMPARE(r.path, path);
        QVector<QPointF> at;
        // The path has only one Y column, so each marker must belong to variable 0.
        for (const MarkerPt &m : r.markers) {
            QCOMPARE(m.varIndex, qint16(0));
            at << m.pt;
        }
        QCOMPARE(at, markers);
        QCOMPARE(r.variables, 1);
    }

    // Which points get markers; points outside the frame neither get one nor count.
    void markersByShowType_data()
    {
        QTest::addColumn<int>("show");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<QVector<int>>("marked"); // 1-based among the points inside the frame
        // The marked point is the middle of each stretch, rounded up: stretches of three have
        // middles at 1.5, 4.5 and 7.5, which gives 2, 5 and 8.
        QTest::newRow("every 3rd") << 4 << 3 << 9 << QVector<int>{2, 5, 8};
        // Four stretches of 2.5 points have their middles at 1.25, 3.75, 6.25 and 8.75, which
        // gives 2, 4, 7 and 9.
        QTest::newRow("4 of 10") << 1 << 4 << 10 << QVector<int>{2, 4, 7, 9};
        // The count is in hundredths of a percent, so 500 is 5 %. That makes 10 markers for 200
        // points, one in the middle of every 20, starting at 10.
        QTest::newRow("5 % of 200") << 3 << 500 << 200 << QVector<int>{10, 30, 50, 70, 90, 110, 130, 150, 170, 190};
        QTest::newRow("all") << 2 << 1 << 3 << QVector<int>{1, 2, 3};
        QTest::newRow("none") << 0 << 1 << 3 << QVector<int>{};
    }

    void markersByShowType()
    {
        QFETCH(int, show);
        QFETCH(int, count);
        QFETCH(int, points);
        QFETCH(QVector<int>, marked);
        // Two points left of the frame come first.
        QVector<double> x{-3, -2}, y{1, 1};
        for (int i = 0; i < points; ++i) {
            // The x values start at 0 and stay below 10, so all these points lie inside the frame.
            x << 10.0 * i / points;
            y << 5;
        }
        Sheet sheet({x, y});
        const Result r = runBuilder(PlotTypes::Line, sheet, {0, 1}, [&](PlotSettings &s) {
            plainVariables(s, short(show), short(count), 8);
        });
        QVector<QPointF> expected;
        // k counts from 1 among the inside points, and two outside points precede them, so point k
        // stands at index k + 1. For k = 1 that is x[2], the first one inside.
        for (int k : marked)
            expected << QPointF(Plot::roundPlotCoordinate(400 * x[k + 1]) + Left, Y(5));
        QVector<QPointF> at;
        for (const MarkerPt &m : r.markers)
            at << m.pt;
        QCOMPARE(at, expected);
    }

    void theHundredthYColumnDrawsNothing()
    {
        // A group holds 100 columns: 99 Y columns, then the 100th in a second group.
        Sheet sheet({{1, 2}, {3, 4}});
        // Column 1 is used 99 times over, so one small sheet fills a group with one X and 99 Y
        // columns.
        QVector<int> columns{0};
        for (int i = 0; i < 99; ++i)
            columns << 1;
        const Result r = runBuilder(PlotTypes::Scatter, sheet, columns, {}, {0, 1});
        QCOMPARE(r.variables, 99);
        // Two rows give two markers a variable, 198 in all. The last index is 98, counted from 0,
        // so the column of the second group has added none.
        QCOMPARE(r.markers.size(), 99 * 2);
        QCOMPARE(r.markers.last().varIndex, qint16(98));
    }

    void brokenAxesDrawEachSection_data()
    {
        QTest::addColumn<bool>("xBroken");
        QTest::addColumn<bool>("yBroken");
        QTest::addColumn<int>("sections");
        QTest::newRow("X broken") << true << false << 2;
        QTest::newRow("Y broken") << false << true << 2;
        // Each broken axis has two sections, and with both broken they combine to 2 x 2 areas.
        QTest::newRow("both broken") << true << true << 4;
    }

    void brokenAxesDrawEachSection()
    {
        QFETCH(bool, xBroken);
        QFETCH(bool, yBroken);
        QFETCH(int, sections);
        // The line from 1 to 9 crosses the break between 4 and 6, so it has a part in the sections
        // on both sides.
        Sheet sheet({{1, 9}, {1, 9}});
        const Result r = runBuilder(PlotTypes::Line, sheet, {0, 1, 1}, [&](PlotSettings &s) {
            if (xBroken)
                breakAt(s.axisOptions.x, 4, 6, 1);
            if (yBroken)
                breakAt(s.axisOptions.y, 4, 6, 1);
        });
        QStringList clips;
        for (const QString &line : r.path)
            if (line.startsWith(QStringLiteral("LineClip")))
                clips << line;
        // Each variable records its clip once per section.
        QCOMPARE(clips.size(), 2 * sections);
        // The clips are shared between the variables: two variables record twice as many clips as
        // there are different ones, and none of them may be the whole frame.
        QCOMPARE(QSet<QString>(clips.begin(), clips.end()).size(), sections);
        QVERIFY(!clips.contains(Clip));
        QCOMPARE(r.variables, 2);
        // Each section's lines start with a move of their own.
        QCOMPARE(r.path.count(QStringLiteral("Begin")), 2 * sections);
    }

    void fits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("logY");
        QTest::addColumn<int>("lines");
        // On linear axes a linear fit is straight, so one line from the first to the last of its
        // five points is enough. A log axis bends it, and all four pieces between the points are
        // needed.
        QTest::newRow("a linear fit jumps to its last point") << int(RegInfo::Linear) << false << 1;
        QTest::newRow("a linear fit on a log axis is drawn through all") << int(RegInfo::Linear) << true << 4;
        QTest::newRow("other kinds are drawn through all") << int(RegInfo::Exponential) << false << 4;
    }

    void fits()
    {
        QFETCH(int, kind);
        QFETCH(bool, logY);
        QFETCH(int, lines);
        Sheet sheet({{1, 2}, {1, 2}});
        RegInfo fit(kind);
        // The fit has five points while the sheet has only two rows, so the number of lines shows
        // that the fit's own points were drawn.
        fit.xPoints = {1, 2, 3, 4, 5};
        fit.yPoints = {1, 2, 3, 4, 5};
        fit.pointCount = 5;
        sheet.window->getCurveFitList(1).append(fit);
        const Result r = runBuilder(PlotTypes::Line, sheet, {0, 1}, [&](PlotSettings &s) {
            // The curve itself is switched off with style 8 and the fit gets pattern 3, so that
            // pattern can be used to find the fit in the path.
            plainVariables(s, 0, 1, 8);
            for (VariableSettings &v : s.variables)
                v.fit.lineStyle = 3;
            if (logY)
                logarithmic(s.axisOptions.y, 1, 100);
        });
        // The move to the first point stands just before the pattern. If the pattern is missing,
        // indexOf gives -1 and begin becomes -2, which the next check catches.
        const int begin = r.path.indexOf(QStringLiteral("LinePat 3")) - 1;
        QVERIFY(begin > 0);
        QVERIFY(r.path.at(begin).startsWith(QStringLiteral("M ")));
        int drawn = 0;
        // The lines start two commands after the move, behind the pattern, and the count stops at
        // the first command of another kind.
        for (int i = begin + 2; i < r.path.size() && r.path.at(i).startsWith(QStringLiteral("L ")); ++i)
            ++drawn;
        QCOMPARE(drawn, lines);
        if (!logY && kind == RegInfo::Linear)
            QCOMPARE(r.path.at(begin + 2), L(5, 5));
    }

    // A zoomed curve that wanders far past every side of its clip, with
    // gaps: recorded without its unseen stretches it draws the very same
    // pixels, solid and dashed, thin and thick, down to a frame four pixels
    // wide, from a fraction of the commands.
    void clippedPolylineDrawsTheSame_data()
    {
        // The values are cast to short in the rows because the type of a table entry must match
        // its column exactly.
        QTest::addColumn<short>("pattern");
        QTest::addColumn<short>("width");
        QTest::addColumn<int>("pixels"); // the image's width; the frame is half of it
        QTest::addColumn<bool>("jumps"); // points far apart, round the corners too
        QTest::newRow("solid, thin") << short(0) << short(1) << 400 << false;
        QTest::newRow("dashed, thin") << short(2) << short(1) << 400 << false;
        QTest::newRow("dotted, thick") << short(-1) << short(4) << 400 << false;
        QTest::newRow("solid, small image") << short(0) << short(1) << 40 << false;
        QTest::newRow("dashed, frame of four pixels") << short(3) << short(2) << 8 << false;
        QTest::newRow("jumps, solid") << short(0) << short(1) << 400 << true;
        QTest::newRow("jumps, dashed") << short(2) << short(1) << 400 << true;
    }

    void clippedPolylineDrawsTheSame()
    {
        QFETCH(short, pattern);
        QFETCH(short, width);
        QFETCH(int, pixels);
        QFETCH(bool, jumps);
        // The frame is centred in the port and half as wide and high, which leaves room on all
        // sides for the curve to wander off.
        const QRectF port(0, 0, 4000, 3200), frame(1000, 800, 2000, 1600);
        QVector<QPointF> points;
        // A fixed seed gives the same series on each run. The product wraps around in 32 bits, and
        // the lowest eight bits are dropped because they vary the least.
        quint32 seed = 12345;
        const auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % quint32(range));
        };
        // Jumping points are spread over twice the port's width and height. The curve swings up to
        // 2640 units around x 2000 and 2140 around y 1600, far beyond the frame, while the small
        // fast waves make it cross the edges many times.
        for (int i = 0; i < 6000; ++i)
            if (jumps)
                points << QPointF(next(8000) - 2000, next(6400) - 1600);
            else
                points << QPointF(
                    Plot::roundPlotCoordinate(2000 + 2600 * std::sin(i * 0.0031) + 40 * std::sin(i * 0.9)),
                    Plot::roundPlotCoordinate(1600 + 2100 * std::cos(i * 0.0047) + 40 * std::cos(i * 1.3)));
        // Records the same points either one by one or through ClippedPolyline. Pen, clip, moves
        // and patterns are otherwise the same, so any difference in the drawing comes from the
        // skipped stretches.
        const auto record = [&](PlotPic &pic, bool skipping) {
            pic.initPlotPic(port);
            pic.PicPenSet(100, width);
            pic.PicLineClip(frame);
            BuildSections::ClippedPolyline polyline(pic, frame);
            for (int i = 0; i < points.size(); ++i) {
                const QPointF &p = points.at(i);
                // A gap every 1,000 points starts a new run.
                if (i % 1000 == 0) {
                    if (skipping)
                        polyline.moveTo(p.x(), p.y());
                    else
                        pic.PicM_off(p.x(), p.y());
                    // The pattern follows the move in both recordings, so each run starts its
                    // dashes at the same place.
                    pic.PicLinePat(pattern);
                } else if (skipping) {
                    polyline.lineTo(p.x(), p.y());
                } else {
                    pic.PicClipL_off(p.x(), p.y());
                }
            }
            // Has to come before the picture is closed, as the polyline records into it.
            polyline.finish();
            pic.closePlotPic();
        };
        PlotSettings settings;
        QVector<QColor> palette;
        SetDefaultColorValues(palette);
        const auto drawn = [&](PlotPic &pic) {
            // The height keeps the port's ratio of 5 to 4, rounded down to whole pixels: 400 gives
            // 320, and 8 gives 6.
            QImage image(pixels, pixels * 4 / 5, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            pic.drawPPic(&painter, settings, palette, QRectF(QPointF(0, 0), image.size()), 72);
            // The painter has to be finished before the image it draws on is returned.
            painter.end();
            return image;
        };
        PlotPic every, skipped;
        record(every, false);
        record(skipped, true);
        const QImage expected = drawn(every);
        QVERIFY(expected != QImage(expected.size(), expected.format()));
        // The images must agree in each pixel; there is no tolerance, so a dash that is shifted by
        // the skipping fails here.
        QCOMPARE(drawn(skipped), expected);
        // Points far apart seldom share a side: the wandering curve mostly does.
        if (jumps)
            QVERIFY(skipped.bytes().size() <= every.bytes().size());
        else
            QVERIFY(skipped.bytes().size() < every.bytes().size() / 2);
    }
};

MP_TEST_MAIN(tst_LinePlots)
#include "tst_lineplots.moc"
