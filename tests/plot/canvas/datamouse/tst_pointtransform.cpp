/*
 * Checks that doPointTransform turns a point on the page back into axis values. One table test
 * feeds fixed points to it and compares the result code and the values. A second test goes the
 * other way round: Plot::lin_xy places known values, doPointTransform reads them back, and the
 * reading is placed again to see whether it lands on the same spot. Smaller tests cover the
 * section after an axis break, a plot not yet built and the axis frame left behind. Points start
 * in high-resolution units and pass through pageOf before the transform sees them.
 */
#include "plot/canvas/AxisFixtures.h"

#include "core/Geometry.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace AxisFixture;

namespace
{

// Stands for a value a row does not predict. NaN works as the marker because near() accepts
// whatever it is compared with. In cases() it has a second use: with result 1 or 3, a NaN x
// demands that the transform leaves its x output untouched.
const double Any = std::numeric_limits<double>::quiet_NaN();

// A plot that counts as built, with its axes as setup leaves them.
std::unique_ptr<Plot> builtPlot(int type, const SettingsSetup &setup)
{
    auto plot = axisPlot(type);
    // A plot straight from axisPlot still reports isPlotNotBuilt, which neverBuiltGivesNothing
    // relies on. Without this call the transform would answer -1 for such a plot whatever the
    // point.
    plot->clearPlot();
    PlotSettings &s = plot->getPlotSettings();
    if (setup)
        setup(s);
    // This comes after setup, so the frame is taken from the settings as the row has changed them.
    s.SetAxisLengthAndOffset(s.getHiResAxis());
    return plot;
}

// A high-resolution point in the page units the transform takes.
QPointF pageOf(const Plot &plot, const QPointF &hi)
{
    const PlotDimensions &d = plot.getPlotSettings().dimensions;
    return MapPoint(hi, d.getHiResPort(), d.portRect);
}

// The arguments are not interchangeable: b is the expected value, and a NaN there matches
// everything. The tolerance is 1e-6 absolute up to a magnitude of 1 and relative above it, so an
// expected 1000 allows 0.001.
bool near(double a, double b)
{
    return std::isnan(b) || std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// The second section of a broken X axis in high resolution.
QRectF secondXSection(const PlotSettings &s)
{
    // Both sections come back through reference arguments, and the first one is dropped. Callers
    // need the second because its limits and scale differ from those of the whole axis.
    QRectF before, after;
    s.CalculateBrokenAxisFrames(s.getHiResAxis(), before, after, s.axisOptions.x, 0, false);
    return after;
}

} // namespace

class tst_PointTransform : public QObject
{
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void secondSectionReadsItsOwnScale();
    void neverBuiltGivesNothing();
    void frameIsLeftWhole();
    void placedPointsReadBack_data();
    void placedPointsReadBack();
};

// Each row gives a plot type, a change to its settings, a high-resolution point and the clamp
// flag, then the expected result code and values. The codes seen here are 0 when both values are
// read, 1 or 3 when y alone is, and -1 when there is no reading.
void tst_PointTransform::cases_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<QPointF>("hi");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    const SettingsSetup line = [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 1);
        linear(s.axisOptions.y, 0, 100, 10);
    };
    const SettingsSetup logY = [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 1);
        logarithmic(s.axisOptions.y, 1, 1000);
    };
    QTest::newRow("frame centre") << 1 << line << QPointF(Left + Side / 2, Top + Side / 2) << false << 0 << 5.0 << 50.0;
    QTest::newRow("frame corner") << 1 << line << QPointF(Right, Top) << false << 0 << 10.0 << 100.0;
    // The range 1 to 1000 spans three decades, so a third of the side up from the bottom is one
    // decade: 10. With clamping on, a point inside the frame must read the same as it would
    // without.
    QTest::newRow("log third up") << 1 << logY << QPointF(Left, Bottom - Side / 3) << true << 0 << 0.0 << 10.0;
    QTest::newRow("log below, clamped") << 1 << logY << QPointF(Left, Bottom + 400) << true << 0 << 0.0 << 1.0;
    // 400 units below a 4000-unit side is a tenth of three decades, so the unclamped reading is
    // 0.3 of a decade under 1, about 0.501. The clamped row above stops at the minimum, 1, for the
    // same point.
    QTest::newRow("log below, not clamped")
        << 1 << logY << QPointF(Left, Bottom + 400) << false << 0 << 0.0 << std::pow(10.0, -0.3);
    // With minimum and maximum both 5 there is no length to divide by, so the whole reading is
    // refused, even though X alone would be readable.
    QTest::newRow("zero span") << 1
                               << SettingsSetup([](PlotSettings &s) {
                                      linear(s.axisOptions.x, 0, 10, 1);
                                      linear(s.axisOptions.y, 5, 5, 1);
                                  })
                               << QPointF(3200, 3200) << false << -1 << Any << Any;
    // A logarithmic axis cannot start at 0, as the logarithm of 0 is not finite. The point is
    // refused rather than read as infinity or NaN.
    QTest::newRow("log minimum 0") << 1
                                   << SettingsSetup([](PlotSettings &s) {
                                          linear(s.axisOptions.x, 0, 10, 1);
                                          logarithmic(s.axisOptions.y, 0, 1000);
                                      })
                                   << QPointF(3200, 3200) << false << -1 << Any << Any;
    // The break splits X into a linear part starting at 0 and a log part running from omitTo, 10,
    // to the axis maximum, 1000. Which scale applies therefore depends on where the point lies in
    // the frame.
    const SettingsSetup brokenX = [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 1000, 100);
        linear(s.axisOptions.y, 0, 100, 10);
        ABreakInfo &b = s.axisOptions.x.breakInfo;
        b.enabled = true;
        b.omitFrom = 40;
        b.omitTo = 10;
        b.position = 0;
        b.gapWidth = 20;
        b.postScale = 2;
        b.postScaleCode = Axis::Log10;
    };
    // The middle of the frame falls inside the gap of this break, where X has no value, so the
    // point gives -1. The next two rows take the outer ends, which must still read the full limits
    // 0 and 1000.
    QTest::newRow("broken gap") << 1 << brokenX << QPointF(Left + Side / 2, 3200) << false << -1 << Any << Any;
    QTest::newRow("broken first section") << 1 << brokenX << QPointF(Left, 3200) << false << 0 << 0.0 << 50.0;
    QTest::newRow("broken second section end") << 1 << brokenX << QPointF(Right, 3200) << false << 0 << 1000.0
                                               << 50.0;
    // These two plot types have no numeric X to read at the point. Y is still the middle of 0 to
    // 100, and the result code tells the caller that x was not written.
    QTest::newRow("stack column") << 9 << line << QPointF(3200, 3200) << false << 1 << Any << 50.0;
    QTest::newRow("column") << 10 << line << QPointF(3200, 3200) << false << 3 << Any << 50.0;
    // The X limits are z values, but the reading is a percentage: z 0 is the middle of the normal
    // distribution, hence 50 and not 0.
    QTest::newRow("normal probability at z 0") << 5
                                               << SettingsSetup([](PlotSettings &s) {
                                                      s.generalOptions.probabilityScale = 1;
                                                      linear(s.axisOptions.x, -3, 3, 1);
                                                      linear(s.axisOptions.y, 0, 100, 10);
                                                  })
                                               << QPointF(3200, 3200) << false << 0 << 50.0 << 50.0;
    // The arguments are captured by value because the setup runs later, in cases(), when this call
    // is long over.
    const auto polar = [](short clockwise, short thetaR) {
        return SettingsSetup([clockwise, thetaR](PlotSettings &s) {
            linear(s.axisOptions.y, 0, 10, 1);
            s.generalOptions.polarClockwise = clockwise;
            s.generalOptions.polarThetaR = thetaR;
            s.generalOptions.polarReferenceAngle = 0;
        });
    };
    // Radius 10 over half the 4000-unit frame: 1000 units up reads 5.
    QTest::newRow("polar up, counter-clockwise") << 8 << polar(0, 1) << QPointF(3200, 2200) << false << 0 << 90.0
                                                 << 5.0;
    // Straight up is 90 degrees counter-clockwise from the reference angle 0, so counted clockwise
    // it is 360 - 90 = 270. The row after this one asks for x and y instead and gets 0 and 5 for
    // the same point.
    QTest::newRow("polar up, clockwise") << 8 << polar(1, 1) << QPointF(3200, 2200) << false << 0 << 270.0 << 5.0;
    QTest::newRow("polar up, x and y") << 8 << polar(0, 0) << QPointF(3200, 2200) << false << 0 << 0.0 << 5.0;
    QTest::newRow("text plot") << 16 << line << QPointF(3200, 3200) << false << -1 << Any << Any;
    QTest::newRow("template plot") << 11 << line << QPointF(3200, 3200) << false << -1 << Any << Any;
}

void tst_PointTransform::cases()
{
    QFETCH(int, type);
    QFETCH(SettingsSetup, setup);
    QFETCH(QPointF, hi);
    QFETCH(bool, clamp);
    QFETCH(int, result);
    QFETCH(double, x);
    QFETCH(double, y);
    auto plot = builtPlot(type, setup);
    PlotSettings &s = plot->getPlotSettings();
    const QPointF point = hi;
    // A copy, not a reference: s is handed to the transform, and a reference would compare the
    // axis with itself at the end.
    const Axis before = s.axisOptions.x;
    // An unlikely start value, so that an output left alone can be told from one set to 0. The
    // column rows check that rx still holds it.
    double rx = -12345, ry = -12345;
    // The two flags after ry choose X2 and Y2, the next is the clamp, and the last two ask for the
    // reading through the axis links.
    QCOMPARE(plot->doPointTransform(s, pageOf(*plot, point), rx, ry, false, false, clamp, false, false), result);
    if (result >= 0) {
        QVERIFY2(near(ry, y), qPrintable(QString::number(ry, 'g', 12)));
        if (std::isnan(x) && (result == 1 || result == 3))
            QCOMPARE(rx, -12345.0);
        else
            QVERIFY2(near(rx, x), qPrintable(QString::number(rx, 'g', 12)));
    }
    // The borrowed axis is put back.
    QVERIFY(s.axisOptions.x == before);
}

void tst_PointTransform::secondSectionReadsItsOwnScale()
{
    auto plot = builtPlot(1, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 1000, 100);
        linear(s.axisOptions.y, 0, 100, 10);
        ABreakInfo &b = s.axisOptions.x.breakInfo;
        b.enabled = true;
        b.omitFrom = 40;
        b.omitTo = 10;
        b.gapWidth = 20;
        b.postScale = 2;
        b.postScaleCode = Axis::Log10;
    });
    PlotSettings &s = plot->getPlotSettings();
    const QRectF after = secondXSection(s);
    // Guards the check that follows: in a collapsed section the centre would say nothing about the
    // scale.
    QVERIFY(after.width() > 100);
    // Halfway along the log-scaled 10 .. 1000 section: 100, not 505.
    double x = 0, y = 0;
    QCOMPARE(plot->doPointTransform(s, pageOf(*plot, QPointF(after.center().x(), 3200)), x, y, false, false, false,
                                    false, false),
             0);
    QVERIFY2(near(x, 100), qPrintable(QString::number(x, 'g', 12)));
}

void tst_PointTransform::neverBuiltGivesNothing()
{
    // axisPlot is used directly, not builtPlot, to keep the plot in its unbuilt state.
    auto plot = axisPlot(1);
    double x = 0, y = 0;
    QVERIFY(plot->isPlotNotBuilt());
    QCOMPARE(plot->doPointTransform(plot->getPlotSettings(), QPointF(320, 320), x, y, false, false, false, false,
                                    false),
             -1);
}

void tst_PointTransform::frameIsLeftWhole()
{
    auto plot = builtPlot(1, [](PlotSettings &s) {
        linear(s.axisOptions.x, 0, 10, 1);
        linear(s.axisOptions.y, 0, 100, 10);
    });
    PlotSettings &s = plot->getPlotSettings();
    // A deliberately wrong 20-unit frame is set first. The transform must replace it with the full
    // high-resolution axis, so its outcome does not hang on a frame some earlier step left in the
    // settings.
    s.SetAxisLengthAndOffset(QRectF(10, 10, 20, 20));
    double x = 0, y = 0;
    plot->doPointTransform(s, QPointF(320, 320), x, y, false, false, false, false, false);
    QCOMPARE(s.GetAxisLengthAndOffset(), s.getHiResAxis());
}

void tst_PointTransform::placedPointsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<SettingsSetup>("setup");
    QTest::addColumn<int>("selector"); // bit 8 X2, bit 0 Y2
    QTest::addColumn<int>("mode");     // 0 plain, 1 X broken, 2 read through the links
    const QVector<int> types{1, 2, 7, 17, 18, 19, 20, 21, 28, 29};
    struct Variant {
        const char *name;
        SettingsSetup setup;
        int mode;
    };
    // Each variant is laid over the base ranges set further down, so an empty setup means plain
    // linear axes. The mode tells placedPointsReadBack how to place and compare, and has to match
    // what the setup does.
    const QVector<Variant> variants{
        {"linear", [](PlotSettings &) {}, 0},
        {"log",
         [](PlotSettings &s) {
             logarithmic(s.axisOptions.x, 1, 1000);
             logarithmic(s.axisOptions.y, 0.1, 100, Axis::NaturalLog);
             logarithmic(s.axisOptions.x2, 2, 64, Axis::Log2);
             logarithmic(s.axisOptions.y2, 1, 1e5);
         },
         0},
        {"reversed",
         [](PlotSettings &s) {
             for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2})
                 a->reversed = true;
         },
         0},
        {"swapped", [](PlotSettings &s) { s.axisOptions.swapAxes = true; }, 0},
        {"reversed and swapped",
         [](PlotSettings &s) {
             s.axisOptions.swapAxes = true;
             s.axisOptions.x.reversed = true;
         },
         0},
        {"broken",
         [](PlotSettings &s) {
             ABreakInfo &b = s.axisOptions.x.breakInfo;
             b.enabled = true;
             b.omitFrom = 2;
             b.omitTo = 8;
             b.gapWidth = 20;
             b.postScale = 2;
             b.postScaleCode = Axis::Log10;
         },
         1},
        {"linked",
         [](PlotSettings &s) {
             s.axisOptions.x2Link.linearA = 2;
             s.axisOptions.x2Link.linearB = 3;
             s.axisOptions.y2Link.linearA = -1;
             s.axisOptions.y2Link.linearB = 0.5;
         },
         2},
    };
    for (int type : types)
        for (const Variant &v : variants)
            for (int selector : {0, 0x1, 0x100, 0x101}) {
                const bool x2 = selector & 0x100, y2 = selector & 0x1;
                // X2 is tried for types 18 and 19, and Y2 for types 7 and 19. The other types in
                // the list are run with the plain axes alone.
                if ((x2 && type != 18 && type != 19) || (y2 && type != 7 && type != 19))
                    continue;
                // Broken and linked variants change the handling of X and Y themselves, so they
                // run once per type, with selector 0.
                if (v.mode != 0 && selector != 0)
                    continue;
                // A bubble plot never exchanges its axes.
                if (type == 29 && QByteArray(v.name).contains("swapped"))
                    continue;
                // v is copied into the closure, since the stored setup outlives both the loop and
                // the local list of variants.
                QTest::addRow("type %d %s sel %x", type, v.name, selector)
                    << type
                    << SettingsSetup([v](PlotSettings &s) {
                           linear(s.axisOptions.x, 1, 20, 5);
                           linear(s.axisOptions.y, 100, 400, 50);
                           linear(s.axisOptions.x2, 0, 1, 0.1);
                           linear(s.axisOptions.y2, -1e6, 1e6, 1e5);
                           v.setup(s);
                       })
                    << selector << v.mode;
            }
}

namespace
{

// Gives the axis length in the unit of its scale: 19 for linear 1 to 20, 3 for Log10 1 to 1000, 5
// for Log2 2 to 64. Log types other than those two use the natural logarithm. Log limits must be
// positive.
double spanOf(const Axis &a)
{
    if (!a.isScaleLogType())
        return a.limits.max - a.limits.min;
    const double r = a.limits.max / a.limits.min;
    return a.scale == Axis::Log10 ? std::log10(r) : a.scale == Axis::Log2 ? std::log2(r) : std::log(r);
}

// The value at fraction f along the axis. Using the ratio of the limits makes the log case
// independent of the base: halfway from 1 to 1000 is about 31.6 whichever logarithm the axis has.
double valueAt(const Axis &a, double f)
{
    return a.isScaleLogType() ? a.limits.min * std::pow(a.limits.max / a.limits.min, f)
                              : a.limits.min + f * (a.limits.max - a.limits.min);
}

} // namespace

void tst_PointTransform::placedPointsReadBack()
{
    QFETCH(int, type);
    QFETCH(SettingsSetup, setup);
    QFETCH(int, selector);
    QFETCH(int, mode);
    auto plot = builtPlot(type, setup);
    PlotSettings &s = plot->getPlotSettings();
    const bool onX2 = selector & 0x100, onY2 = selector & 0x1;
    // Where the builder draws: the whole axes, or for a broken X axis its
    // second section with the limits and scale after the break.
    PlotSettings place = s;
    // The changes go into the copy, while s keeps the whole broken axis, so the transform has to
    // find the section by itself. Here X becomes a Log10 axis from 8 to 20 in the second frame.
    if (mode == 1) {
        Axis &x = place.axisOptions.x;
        place.SetAxisLengthAndOffset(secondXSection(s));
        x.limits.min = x.breakInfo.omitTo;
        x.scale = x.breakInfo.postScaleCode;
    }
    const Axis &xa = onX2 ? place.axisOptions.x2 : place.axisOptions.x;
    const Axis &ya = onY2 ? place.axisOptions.y2 : place.axisOptions.y;
    // Plot units per unit of scale, the factor lin_xy expects. It must be worked out after the
    // broken case has changed the frame length, limits and scale, or points would land outside the
    // section.
    const double xf = place.dimensions.xAxisLength / spanOf(xa);
    const double yf = place.dimensions.yAxisLength / spanOf(ya);
    for (double fx : {0.0, 0.13, 0.5, 0.77, 1.0})
        for (double fy : {0.0, 0.31, 0.5, 0.9, 1.0}) {
            const double vx = valueAt(xa, fx), vy = valueAt(ya, fy);
            double px = 0, py = 0;
            Plot::lin_xy(place, px, py, vx, vy, xa.limits.min, xf, ya.limits.min, yf, selector);
            double rx = 0, ry = 0;
            const bool links = mode == 2;
            QCOMPARE(plot->doPointTransform(s, pageOf(*plot, QPointF(px, py)), rx, ry, onX2, onY2, false, links,
                                            links),
                     0);
            if (links) {
                // One plot unit of X is 1 / xf, three times that through the X2 link.
                QVERIFY(std::fabs(rx - (2 + 3 * vx)) <= 3 / xf + 1e-9);
                QVERIFY(std::fabs(ry - (-1 + 0.5 * vy)) <= 0.5 / yf + 1e-9);
                continue;
            }
            // The reading is placed again and compared in plot units, since one unit is a very
            // different step in value on a log axis, on 0 to 1 and on -1e6 to 1e6. A linked
            // reading cannot go this way, because it is no longer on the scale of xa and ya.
            double qx = 0, qy = 0;
            Plot::lin_xy(place, qx, qy, rx, ry, xa.limits.min, xf, ya.limits.min, yf, selector);
            QVERIFY2(std::fabs(qx - px) <= 1 && std::fabs(qy - py) <= 1,
                     qPrintable(QStringLiteral("(%1, %2) read as (%3, %4)").arg(vx).arg(vy).arg(rx).arg(ry)));
        }
}

MP_TEST_MAIN(tst_PointTransform)
#include "tst_pointtransform.moc"
