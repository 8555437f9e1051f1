/*
 * Checks zooming and panning of a plot: which axes change, to what limits, and when the request is
 * refused. The tests build a plot window over a ten-row sheet, call zoomPlot or panPlot at points
 * given as fractions of the frame, and compare the settings and the number of undo steps before
 * and after. Further tests follow the limits through rebuilds, through the double click that
 * unzooms and through undo and redo. The last one sends real mouse and key events. Both zoomPlot
 * and panPlot return true when they refuse, so success is written as a negated check.
 */
#include "plot/windows/DataMouseWindow.h"

#include "core/Accessors.h"
#include "plot/settings/AxisScaling.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace DataMouse;

namespace
{

// Not looked at; Keep: as the plot had it before.
const double Same = std::numeric_limits<double>::quiet_NaN();
// Told from Same by an exact comparison, which NaN could not pass. Keep is stricter: the value is
// looked at and must equal the one from before the call.
const double Keep = -1e300;
// Masks the flags down to the two bits the tests compare, so other option bits can differ without
// failing a row.
enum { Fixed = ALimits::FixedMin | ALimits::FixedMax };

using Prep = std::function<void(Window &, const Sheet &)>;
// Per axis X, Y, X2, Y2: minimum, maximum and the fixed bits of the flags.
using Expected = QVector<double>;

// The limits are captured by value because the returned function runs later, in the test that
// fetches the row. Y takes no scale argument; the log pan row changes X alone.
Prep lineXY(double xMin, double xMax, double yMin, double yMax, short xScale = Axis::Linear)
{
    return [=](Window &w, const Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
        fixAxis(w.settings().axisOptions.x, xMin, xMax, xScale);
        fixAxis(w.settings().axisOptions.y, yMin, yMax);
    };
}

// Expected zoom limits are not the raw corners but what AdjustAxis makes of them, so the same
// function is run here on the raw range. Panned limits are written out as plain numbers in the
// rows instead.
ALimits adjusted(double min, double max)
{
    ALimits lim;
    lim.min = min;
    lim.max = max;
    lim.majorStep = 1.0;
    lim.majorIntervals = 10;
    lim.options = 0;
    lim.autoAnchor = true;
    AdjustAxis(lim, 0, 1, true);
    return lim;
}

// Values go in groups of three in the order X, Y, X2, Y2, and missing ones at the end are filled
// with Same. To reach Y2, the groups before it must be written out. An empty list suits refused
// rows, where the whole settings are compared instead.
Expected axes(std::initializer_list<double> values)
{
    Expected e(values);
    while (e.size() < 12)
        e.append(Same);
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Prep)

class tst_ZoomPan : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so it is done before a window gets
    // built.
    void initTestCase() { installPlotRebuild(); }
    void cases_data();
    void cases();
    void polarZoomIsKeptByTheNextRebuild_data();
    void polarZoomIsKeptByTheNextRebuild();
    void unzoomGivesTheUsersLimitsBack();
    void eachZoomIsOneUndoStep();
    void withTheMouse_data();
    void withTheMouse();
};

void tst_ZoomPan::cases_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Prep>("prep");
    QTest::addColumn<bool>("pan");
    // Vertical fractions count upwards from the bottom of the frame: a pan to 0.25 on a Y axis of
    // 0 to 100 centres it on 25. A pan row uses the rectangle's x and y alone, so its size is 0.
    QTest::addColumn<QRectF>("fractions"); // zoom: corners by fractions of the frame; pan: the point
    QTest::addColumn<bool>("command");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Expected>("expected");

    // The raw ranges under the band: 0.137 to 0.462 of an X axis 0 to 10, and 0.2 to 0.8 of a Y
    // axis 0 to 100.
    const ALimits x = adjusted(1.37, 4.62), y = adjusted(20, 80);
    QTest::newRow("line zoom to 1.37 .. 4.62")
        << 1 << lineXY(0, 10, 0, 100) << false << QRectF(QPointF(0.137, 0.8), QPointF(0.462, 0.2)) << false << false
        << axes({x.min, x.max, Fixed, y.min, y.max, Fixed});
    // Leaving the frame on one side is enough to turn the zoom into an unzoom. The zeros are the
    // flags: all four axes must lose their fixed bits, while the limits the rebuild then picks are
    // not checked.
    QTest::newRow("band partly outside unzooms")
        << 1 << lineXY(0, 10, 0, 100) << false << QRectF(QPointF(0.5, 0.5), QPointF(1.2, -0.1)) << false << false
        << axes({Same, Same, 0, Same, Same, 0, Same, Same, 0, Same, Same, 0});
    QTest::newRow("band of zero width") << 1 << lineXY(0, 10, 0, 100) << false
                                        << QRectF(QPointF(0.3, 0.8), QPointF(0.3, 0.2)) << false << true << axes({});
    // The band covers 0.25 to 0.75 of 0 to 20, so X becomes the adjusted 5 to 15. Y must stay
    // without fixed bits even though the band also has a height.
    QTest::newRow("histogram zoom leaves Y automatic")
        << 3 << Prep([](Window &w, const Sheet &sheet) {
               addGroup(w.plot->getPlotSelection(), sheet, {1});
               fixAxis(w.settings().axisOptions.x, 0, 20);
           })
        << false << QRectF(QPointF(0.25, 0.9), QPointF(0.75, 0.1)) << false << false
        << axes({adjusted(5, 15).min, adjusted(5, 15).max, Fixed, Same, Same, 0});
    // The command modifier moves the vertical part of the zoom from Y to Y2. The same band reads
    // 200 to 800 on Y2, and Y must keep both its limits.
    QTest::newRow("double Y with command zooms X and Y2")
        << 7 << Prep([](Window &w, const Sheet &sheet) {
               addGroup(w.plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
               fixAxis(w.settings().axisOptions.x, 0, 10);
               fixAxis(w.settings().axisOptions.y, 0, 100);
               fixAxis(w.settings().axisOptions.y2, 0, 1000);
           })
        << false << QRectF(QPointF(0.137, 0.8), QPointF(0.462, 0.2)) << true << false
        << axes({x.min, x.max, Fixed, Keep, Keep, Fixed, Same, Same, Same, adjusted(200, 800).min,
                 adjusted(200, 800).max, Fixed});
    // The point reads 75 on Y, so the 100-wide range becomes 25 to 125. X keeps its numbers but is
    // expected to be fixed afterwards, although the preparation fixed Y alone.
    QTest::newRow("column pan moves Y only")
        << 10 << Prep([](Window &w, const Sheet &sheet) {
               addGroup(w.plot->getPlotSelection(), sheet, {1, 2});
               fixAxis(w.settings().axisOptions.y, 0, 100);
           })
        << true << QRectF(0.75, 0.75, 0, 0) << false << false << axes({Keep, Keep, Fixed, 25, 125, Fixed});
    // Panning keeps the width and moves the centre to the point: 7.5 on X gives 2.5 to 12.5, and
    // 25 on Y gives -25 to 75.
    QTest::newRow("line pan centres both axes")
        << 1 << lineXY(0, 10, 0, 100) << true << QRectF(0.75, 0.25, 0, 0) << false << false
        << axes({2.5, 12.5, Fixed, -25, 75, Fixed});
    // The middle of a log axis from 1 to 100 reads 10. A range 99 wide centred there would start
    // at -39.5, which a log axis cannot show, so X stays. Y is centred on 50 and so keeps its
    // limits as well.
    QTest::newRow("log pan below zero keeps X")
        << 1 << lineXY(1, 100, 0, 100, Axis::Log10) << true << QRectF(0.5, 0.5, 0, 0) << false << false
        << axes({Keep, Keep, Fixed, 0, 100, Fixed});
    // The break is described here but not enabled; cases() does that for rows whose name starts
    // with "broken".
    const auto broken = [](Window &w, const Sheet &sheet) {
        lineXY(0, 10, 0, 100)(w, sheet);
        ABreakInfo &b = w.settings().axisOptions.x.breakInfo;
        b.omitFrom = 3;
        b.omitTo = 6;
        b.gapWidth = 20;
    };
    QTest::newRow("broken axis refuses zoom")
        << 1 << Prep(broken) << false << QRectF(QPointF(0.2, 0.8), QPointF(0.4, 0.2)) << false << true << axes({});
    QTest::newRow("broken axis refuses pan")
        << 1 << Prep(broken) << true << QRectF(0.3, 0.3, 0, 0) << false << true << axes({});
    const auto polar = [](double yMax) {
        return Prep([yMax](Window &w, const Sheet &sheet) {
            addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
            w.settings().generalOptions.polarThetaR = 1;
            fixAxis(w.settings().axisOptions.y, 0, yMax);
        });
    };
    // The polar frame is square: its top middle is on the rim. The rebuild
    // gives the angle axis its own range.
    QTest::newRow("polar pan at the rim widens")
        << 8 << polar(30) << true << QRectF(0.5, 1.0, 0, 0) << false << false
        << axes({Same, Same, Same, 0, 30 * 1.33, Fixed});
    // The factor follows the distance r of the point from the centre, as a part of the radius: 1 +
    // 0.33 * (r - 0.5) / 0.5. At the centre r is 0, which gives 0.67, and at the rim it is 1,
    // which gives 1.33. Halfway out the range would not change.
    QTest::newRow("polar pan at the centre narrows")
        << 8 << polar(30) << true << QRectF(0.5, 0.5, 0, 0) << false << false
        << axes({Same, Same, Same, 0, 30 * 0.67, Fixed});
    QTest::newRow("polar pan without a radius range")
        << 8 << polar(0) << true << QRectF(0.5, 0.9, 0, 0) << false << true << axes({});
}

void tst_ZoomPan::cases()
{
    QFETCH(int, type);
    QFETCH(Prep, prep);
    QFETCH(bool, pan);
    QFETCH(QRectF, fractions);
    QFETCH(bool, command);
    QFETCH(bool, refused);
    QFETCH(Expected, expected);
    Sheet sheet(tenRows());
    Window w(type);
    prep(w, sheet);
    QVERIFY(!w.build());
    PlotSettings &s = w.settings();
    // The break is turned on after the build, which turns breaks off.
    if (QByteArray(QTest::currentDataTag()).startsWith("broken"))
        s.axisOptions.x.breakInfo.enabled = true;
    // The polar plot without a radius range: its maximum has come down to 0.
    if (QByteArray(QTest::currentDataTag()).endsWith("radius range"))
        s.axisOptions.y.limits.max = 0;
    const PlotSettings before = s;
    // Counted after the build, so steps made while preparing the window do not matter.
    const int steps = w.steps();
    Modifiers modifiers;
    modifiers.control = command;
    const bool result = pan ? w.plot->panPlot(w.page(fractions.x(), fractions.y()), modifiers)
                            : w.plot->zoomPlot(QRectF(w.page(fractions.left(), fractions.top()),
                                                      w.page(fractions.right(), fractions.bottom()))
                                                   .normalized(),
                                               modifiers);
    QCOMPARE(result, refused);
    // A refusal must leave no trace: neither a changed setting nor an undo step. There are no new
    // limits to look at, so the row ends here.
    if (refused) {
        QVERIFY(s == before);
        QCOMPARE(w.steps(), steps);
        return;
    }
    QCOMPARE(w.steps(), steps + 1);
    // s is a reference to the live settings and before is a copy, so the two lists show the same
    // four axes after and before the call.
    const Axis *now[4] = {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2};
    const Axis *was[4] = {&before.axisOptions.x, &before.axisOptions.y, &before.axisOptions.x2,
                          &before.axisOptions.y2};
    const char *names[4] = {"X", "Y", "X2", "Y2"};
    for (int a = 0; a < 4; ++a) {
        const double got[3] = {now[a]->limits.min, now[a]->limits.max, double(now[a]->limits.options & Fixed)};
        const double old[3] = {was[a]->limits.min, was[a]->limits.max, double(was[a]->limits.options & Fixed)};
        for (int k = 0; k < 3; ++k) {
            // The offset matches the order axes() is filled in: the maximum of Y2, with a = 3 and
            // k = 1, is entry 10.
            const double want = expected[3 * a + k];
            if (std::isnan(want))
                continue;
            const double target = want == Keep ? old[k] : want;
            // The axis frame lies on whole plot units: a point read back
            // carries a part in a thousand of rounding.
            QVERIFY2(std::fabs(got[k] - target) <= 1e-3 * std::max(1.0, std::fabs(target)),
                     qPrintable(QStringLiteral("%1 %2: %3, not %4")
                                    .arg(QLatin1String(names[a]))
                                    .arg(QLatin1String(k == 0 ? "min" : k == 1 ? "max" : "flags"))
                                    .arg(got[k], 0, 'g', 12)
                                    .arg(target, 0, 'g', 12)));
        }
    }
}

void tst_ZoomPan::polarZoomIsKeptByTheNextRebuild_data()
{
    QTest::addColumn<bool>("pan");
    QTest::addColumn<short>("thetaR");
    QTest::addColumn<short>("circleGrid");
    for (bool pan : {false, true})
        for (short thetaR : {short(1), short(0)})
            for (short circle : {short(1), short(0)})
                QTest::addRow("%s, %s, %s grid", pan ? "pan" : "zoom", thetaR ? "angle and radius" : "X and Y",
                              circle ? "circle" : "square")
                    << pan << thetaR << circle;
}

// What a zoom or a pan of a polar plot shows stays through the rebuilds
// that follow it.
void tst_ZoomPan::polarZoomIsKeptByTheNextRebuild()
{
    QFETCH(bool, pan);
    QFETCH(short, thetaR);
    QFETCH(short, circleGrid);
    Sheet sheet(tenRows());
    Window w(PlotTypes::Polar);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
    w.settings().generalOptions.polarThetaR = thetaR;
    w.settings().generalOptions.polarCircleGrid = circleGrid;
    QVERIFY(!w.build());
    // Taken after the build, since no limits are fixed in this test and the radius is whatever the
    // build chose.
    const double before = w.settings().axisOptions.y.limits.max;
    const Modifiers none;
    const bool refused = pan ? w.plot->panPlot(w.page(0.5, 0.8), none)
                             : w.plot->zoomPlot(QRectF(w.page(0.3, 0.7), w.page(0.7, 0.3)).normalized(), none);
    QVERIFY(!refused);
    // A copy, because the rebuilds below write to the same settings and a reference would follow
    // them.
    const AxisOptions shown = w.settings().axisOptions;
    QVERIFY(shown.y.limits.isFixBoth());
    // The radius the band or the point reaches, in the frame's half side:
    // a pan 0.3 of the side above the centre widens by a third of its
    // excess over the half radius; a zoom's corner lies 0.2 of the side off
    // the centre on each axis.
    const double reach = pan ? 1 + 0.33 * (0.6 - 0.5) / 0.5 : thetaR ? std::sqrt(0.08) / 0.5 : 0.4;
    QVERIFY2(std::fabs(shown.y.limits.max - reach * before) <= 1e-2 * before,
             qPrintable(QStringLiteral("radius %1, not %2").arg(shown.y.limits.max).arg(reach * before)));
    // The rebuilds run one after another on the same window, and each is compared with the limits
    // right after the zoom. A small drift per rebuild would therefore add up and be noticed.
    for (int mode : {0, 2, 3, 4}) {
        QVERIFY(!w.plot->buildPlot(mode, false, false, false, 0));
        const AxisOptions now = w.settings().axisOptions;
        for (const auto &pair : {qMakePair(&shown.x, &now.x), qMakePair(&shown.y, &now.y)}) {
            const char *name = pair.first == &shown.x ? "angle" : "radius";
            QVERIFY2(std::fabs(pair.second->limits.min - pair.first->limits.min) < 1e-9 &&
                         std::fabs(pair.second->limits.max - pair.first->limits.max) < 1e-9,
                     qPrintable(QStringLiteral("%1 axis after mode %2: %3 .. %4, not %5 .. %6")
                                    .arg(QLatin1String(name)).arg(mode)
                                    .arg(pair.second->limits.min).arg(pair.second->limits.max)
                                    .arg(pair.first->limits.min).arg(pair.first->limits.max)));
        }
    }
}

void tst_ZoomPan::unzoomGivesTheUsersLimitsBack()
{
    Sheet sheet(tenRows());
    Window w(1);
    lineXY(0, 10, 0, 100)(w, sheet);
    QVERIFY(!w.build());
    PlotSettings &s = w.settings();
    // Saved after the build and before the first zoom, so these are the limits the double click
    // has to bring back.
    const Limits users = s.axisOptions.getAxisLimits();
    const Modifiers none;
    QVERIFY(!w.plot->zoomPlot(QRectF(w.page(0.2, 0.8), w.page(0.6, 0.3)).normalized(), none));
    QVERIFY(!w.plot->panPlot(w.page(0.7, 0.7), none));
    // Three changes in a row matter here: the double click must return to the limits from before
    // the first one, not to those before the latest.
    QVERIFY(!w.plot->zoomPlot(QRectF(w.page(0.1, 0.9), w.page(0.4, 0.5)).normalized(), none));
    QVERIFY(s.zoomed);
    QVERIFY(s.axisOptions.x.limits.max < 10);
    w.plot->receiveZoomDblClick();
    QVERIFY(!s.zoomed);
    QCOMPARE(s.axisOptions.x.limits.min, users.x.min);
    QCOMPARE(s.axisOptions.x.limits.max, users.x.max);
    QCOMPARE(s.axisOptions.y.limits.max, users.y.max);
    QVERIFY(s.axisOptions.x.limits.isFixBoth() && s.axisOptions.y.limits.isFixBoth());
}

void tst_ZoomPan::eachZoomIsOneUndoStep()
{
    Sheet sheet(tenRows());
    Window w(1);
    lineXY(0, 10, 0, 100)(w, sheet);
    QVERIFY(!w.build());
    PlotSettings &s = w.settings();
    const Modifiers none;
    const int base = w.steps();
    QVERIFY(!w.plot->zoomPlot(QRectF(w.page(0.2, 0.8), w.page(0.6, 0.3)).normalized(), none));
    const double zoomedMax = s.axisOptions.x.limits.max;
    // The pan has to move the X maximum, or undoing it would prove nothing. From a range of about
    // 2 to 6, a point at 0.9 shifts it to roughly 3.6 to 7.6.
    QVERIFY(!w.plot->panPlot(w.page(0.9, 0.5), none));
    QCOMPARE(w.steps(), base + 2);
    QVERIFY(w.window->isWindowChanged());
    w.window->undoStack()->undo();
    QCOMPARE(s.axisOptions.x.limits.max, zoomedMax);
    // The second undo passes the first zoom, so the zoomed flag must go back along with the
    // limits. The redo after it must restore both.
    w.window->undoStack()->undo();
    QCOMPARE(s.axisOptions.x.limits.max, 10.0);
    QVERIFY(!s.zoomed);
    w.window->undoStack()->redo();
    QCOMPARE(s.axisOptions.x.limits.max, zoomedMax);
    QVERIFY(s.zoomed);
}

void tst_ZoomPan::withTheMouse_data()
{
    QTest::addColumn<bool>("pan");
    QTest::newRow("band drag zooms") << false;
    QTest::newRow("option press pans") << true;
}

void tst_ZoomPan::withTheMouse()
{
    QFETCH(bool, pan);
    Sheet sheet(tenRows());
    Window w(1);
    lineXY(0, 10, 0, 100)(w, sheet);
    QVERIFY(!w.build());
    PlotSettings &s = w.settings();
    // The tool has to be chosen before the events are sent, as it decides what a press on the plot
    // does.
    w.plot->receiveCurrentToolChanged(9);
    const int steps = w.steps();
    if (pan) {
        QTest::keyPress(w.plot, Qt::Key_Alt, Qt::AltModifier);
        QTest::mousePress(w.plot, Qt::LeftButton, Qt::AltModifier, w.screen(0.75, 0.25));
        // The pan is made on the press.
        QCOMPARE(w.steps(), steps + 1);
        QTest::mouseRelease(w.plot, Qt::LeftButton, Qt::AltModifier, w.screen(0.75, 0.25));
        QTest::keyRelease(w.plot, Qt::Key_Alt, Qt::NoModifier);
        // Screen points are whole pixels, so the panned limits are compared loosely: within 0.05
        // on a width of 10, and within 0.5 on a width of 100.
        QVERIFY(qAbs(s.axisOptions.x.limits.min - 2.5) < 0.05 && qAbs(s.axisOptions.x.limits.max - 12.5) < 0.05);
        QVERIFY(qAbs(s.axisOptions.y.limits.min + 25) < 0.5 && qAbs(s.axisOptions.y.limits.max - 75) < 0.5);
    } else {
        const QPoint from = w.screen(0.137, 0.8), to = w.screen(0.462, 0.2);
        QTest::mousePress(w.plot, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            // Built by hand so that the event says the left button is held down, which makes the
            // move part of a drag. At i = 4 the position is exactly the release point.
            QMouseEvent move(QEvent::MouseMove, at, w.plot->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w.plot, &move);
        }
        QTest::mouseRelease(w.plot, Qt::LeftButton, Qt::NoModifier, to);
        const ALimits x = adjusted(1.37, 4.62);
        // QCOMPARE leaves almost no room for pixel rounding. The limits agree because AdjustAxis
        // brings the slightly different raw range to the same result.
        QCOMPARE(s.axisOptions.x.limits.min, x.min);
        QCOMPARE(s.axisOptions.x.limits.max, x.max);
        QVERIFY(s.axisOptions.x.limits.isFixBoth());
    }
    // Holds for both ways: the release after a pan adds no second step, and the moves of a drag
    // add none of their own.
    QCOMPARE(w.steps(), steps + 1);
    QVERIFY(s.zoomed);
}

MP_TEST_MAIN(tst_ZoomPan)
#include "tst_zoompan.moc"
