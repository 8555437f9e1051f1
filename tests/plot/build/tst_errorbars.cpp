// Error bars, error arcs, value labels from text error columns and bar
// markers, as recorded for one point.

#include "PicLister.h"
#include "RebuildFixtures.h"

#include "support/MPTestMain.h"

using namespace AxisFixture;

using BarSetup = std::function<void(EBar &, PlotSettings &)>;
// QTest::addColumn and QFETCH pass values through QVariant, so the std::function type has to be
// declared as a metatype before a table uses it.
Q_DECLARE_METATYPE(BarSetup)

namespace
{

// Ten plot units a data unit from -30 on both axes: the point (-20, 10)
// sits at (1300, 4800) in the frame (1200, 1200, 4000, 4000).
Plot::EScale pointAt(const PlotSettings &s, double x, double y)
{
    Plot::EScale e;
    e.xBase = e.yBase = -30;
    e.xFactor = e.yFactor = 10;
    e.dataX = x;
    e.dataY = y;
    // The pixel position depends on the settings: with swapped axes the same point lands at (1600,
    // 5100), and with Y reversed its y becomes 1600. Swapping or reversing axes therefore has to
    // be done before this call.
    Plot::lin_xy(s, e.x, e.y, x, y, e.xBase, e.xFactor, e.yBase, e.yFactor, 0);
    return e;
}

// Sets the kind of both sides of one direction and clears the flags, so a row that wants CapOnly
// or ErrorArc must set it after this call. Lengths, percentages and columns are left as they were.
void side(ErrOptions &o, short upper, short lower)
{
    o.upperType = upper;
    o.lowerType = lower;
    o.flags = 0;
}

// A plot with its plot group, the sheet's column 0 holding -3 and column 1 text.
struct Bars {
    Sheet sheet{{{-3, -3, -3}, {0, 0, 0}}};
    std::unique_ptr<Plot> plot = axisPlot(PlotTypes::Line);
    Bars()
    {
        sheet.makeText(1, 3);
        // A cap length of 0 is the starting point of each row; rows that expect caps set their own
        // length in their setup.
        plot->getPlotSettings().generalOptions.errorBarLength = 0;
        // labels() and lastLabelVisible() start their search at object 1, so the group has to be
        // there before anything is drawn.
        plot->initPlotGroup();
    }
    // Records one call of draw_err into a fresh picture and returns its commands as text. The same
    // deviation and mean go into both places that take them, so a row can test either direction
    // without further arguments. Labels don't show up in the returned path; they are added to the
    // plot and read back through labels().
    QStringList draw(const EBar &bar, Plot::EScale point, double stdDev = 0, double mean = 0, bool *failed = nullptr)
    {
        PlotPic pic;
        pic.initPlotPic(plot->getPlotSettings().dimensions.getHiResPort());
        const bool f = plot->draw_err(sheet.window, pic, plot->getPlotSettings(), bar, 0, 1, point, 0, stdDev, mean,
                                      0, stdDev, mean, plot->getPlotSettings().getHiResAxis());
        // The flag is optional; callers that only look at the path pass nothing.
        if (failed)
            *failed = f;
        // The picture is closed before its bytes are listed.
        pic.closePlotPic();
        return PicLister::path(pic.bytes());
    }
    // The value labels of variable 0.
    QVector<const PlotLabel *> labels() const
    {
        QVector<const PlotLabel *> out;
        // The search narrows in two steps: first the value label group inside object 1, then the
        // group numbered 50 inside that one. The same 50 is the labelId that valueLabels() expects
        // on the label.
        const int values = plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
        const int group = plot->findNthObjectOfType(values, GroupObjectType, 50, 1);
        // The group's members form a chain through next, and an index of 0 or less ends it.
        // Entries without a label are passed over, so an empty group gives an empty list.
        for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
            if (const PlotLabel *l = plot->getOrderListLabel(e))
                out << l;
        return out;
    }
    bool lastLabelVisible() const
    {
        const int values = plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
        const int group = plot->findNthObjectOfType(values, GroupObjectType, 50, 1);
        // Stays -1 when the chain is empty, and the check below then answers false instead of
        // reading the list at a bad index.
        int last = -1;
        for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
            last = e;
        return last > 0 && plot->getOrderList().at(last).isVisible();
    }
};

} // namespace

class tst_ErrorBars : public QObject
{
    Q_OBJECT

private slots:
    // Each row switches on the directions it needs and lists the exact commands expected. Lengths
    // are easy to check by hand: one data unit is ten plot units, and upward means a smaller y.
    void bars_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QStringList>("path");
        // Ten percent of the size of -20 is 2 data units or 20 plot units, giving 1320 and 1280.
        // The sign of the data value doesn't swap the sides, and each side begins with its own
        // move to the point.
        QTest::newRow("10 % of -20 is 2 to each side")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.xOn = true;
                   side(b.x, ErrOptions::Percent, ErrOptions::Percent);
                   b.x.percent = 10;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4800", "L 1320 4800", "M 1300 4800", "L 1280 4800"};
        // Column 0 holds -3, so the upper side ends at 1300 - 30 = 1270, left of the point.
        QTest::newRow("a negative column value flips the bar")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.xOn = true;
                   side(b.x, ErrOptions::DataColumn, ErrOptions::NoError);
                   b.x.upperColumn = 0;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4800", "L 1270 4800"};
        // The sheet has only columns 0 and 1, so column 40 falls back to column 1, whose text
        // gives a label in place of a bar.
        QTest::newRow("a column beyond the window uses the last one: text, no bar")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.xOn = true;
                   side(b.x, ErrOptions::DataColumn, ErrOptions::NoError);
                   b.x.upperColumn = 40;
               })
            << QPointF(-20, 10) << QStringList{};
        // The value 1 puts the cap at 4800 - 10 = 4790, and a cap length of 2 reaches 20 units to
        // each side, from 1280 to 1320. The move to the point is still recorded, but no line leads
        // from it to the cap.
        QTest::newRow("caps only, with a cap length")
            << BarSetup([](EBar &b, PlotSettings &s) {
                   b.yOn = true;
                   side(b.y, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.y.fixedValue = 1;
                   b.y.flags = ErrOptions::CapOnly;
                   s.generalOptions.errorBarLength = 2;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4800", "M 1280 4790", "L 1320 4790"};
        QTest::newRow("a bar with caps")
            << BarSetup([](EBar &b, PlotSettings &s) {
                   b.yOn = true;
                   side(b.y, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.y.fixedValue = 1;
                   s.generalOptions.errorBarLength = 2;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4800", "L 1300 4790", "M 1280 4790", "L 1320 4790"};
        // With the cap length left at 0 there is neither bar nor cap, and only the opening move
        // remains.
        QTest::newRow("caps only without a cap length")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.yOn = true;
                   side(b.y, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.y.fixedValue = 1;
                   b.y.flags = ErrOptions::CapOnly;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4800"};
        // bars() passes deviation 2 and mean 4. The bar runs from Y 4 at 5200 - 340 = 4860 to Y 6
        // at 4840, and the point's own Y of 10 plays no part; only its x is used.
        QTest::newRow("standard deviation starts at the mean")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.yOn = true;
                   side(b.y, ErrOptions::StdDev, ErrOptions::NoError);
                   b.y.stdDevCount = 1;
               })
            << QPointF(-20, 10) << QStringList{"M 1300 4860", "L 1300 4840"};
        // X now runs upward: -20 lies at 5200 - 100 = 5100 and one more data unit at 5090, while Y
        // 10 gives the horizontal position 1600.
        QTest::newRow("swapped axes turn an X bar upright")
            << BarSetup([](EBar &b, PlotSettings &s) {
                   b.xOn = true;
                   side(b.x, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.x.fixedValue = 1;
                   s.axisOptions.swapAxes = true;
               })
            << QPointF(-20, 10) << QStringList{"M 1600 5100", "L 1600 5090"};
        // The box is centred on the point, with half widths of 10 from X and 20 from Y: 1290 to
        // 1310 and 4780 to 4820. Angles run clockwise from the top, so 0 90 is the upper right
        // quarter.
        QTest::newRow("arcs: both upper sides, the upper right quarter")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.xOn = b.yOn = true;
                   side(b.x, ErrOptions::FixedValue, ErrOptions::NoError);
                   side(b.y, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.x.fixedValue = 1;
                   b.y.fixedValue = 2;
                   b.x.flags = b.y.flags = ErrOptions::ErrorArc;
               })
            << QPointF(-20, 10) << QStringList{"FrameArc 1290 4780 20 40 0 90"};
        // Reversing Y moves the point to 1200 + 400 = 1600, so the box starts at 1580. The upper
        // side now points down, and the quarter starts at 90.
        QTest::newRow("arcs: Y reversed draws that quarter below")
            << BarSetup([](EBar &b, PlotSettings &s) {
                   b.xOn = b.yOn = true;
                   side(b.x, ErrOptions::FixedValue, ErrOptions::NoError);
                   side(b.y, ErrOptions::FixedValue, ErrOptions::NoError);
                   b.x.fixedValue = 1;
                   b.y.fixedValue = 2;
                   b.x.flags = b.y.flags = ErrOptions::ErrorArc;
                   s.axisOptions.y.reversed = true;
               })
            << QPointF(-20, 10) << QStringList{"FrameArc 1290 1580 20 40 90 90"};
        // Without a Y length the X length of 10 serves both half axes, which gives a box of 20 by
        // 20, and each X side draws its quarters both above and below.
        QTest::newRow("arcs: only X sides, circles of the X length")
            << BarSetup([](EBar &b, PlotSettings &) {
                   b.xOn = true;
                   side(b.x, ErrOptions::FixedValue, ErrOptions::FixedValue);
                   b.x.fixedValue = 1;
                   b.x.flags = ErrOptions::ErrorArc;
               })
            << QPointF(-20, 10)
            << QStringList{"FrameArc 1290 4790 20 20 0 90", "FrameArc 1290 4790 20 20 90 90",
                           "FrameArc 1290 4790 20 20 180 90", "FrameArc 1290 4790 20 20 270 90"};
    }

    void bars()
    {
        QFETCH(BarSetup, setup);
        QFETCH(QPointF, point);
        QFETCH(QStringList, path);
        Bars b;
        EBar bar;
        // Both directions are switched off first, so a row draws only what its setup turns on.
        bar.xOn = bar.yOn = false;
        // The setup may swap or reverse axes, so it has to run before pointAt() works out the
        // position.
        setup(bar, b.plot->getPlotSettings());
        PlotSettings &s = b.plot->getPlotSettings();
        // The standard-deviation row: deviation 2, mean 4.
        QCOMPARE(b.draw(bar, pointAt(s, point.x(), point.y()), 2, 4), path);
    }

    // dx and dy give the label's offset from the point along the bar's direction, in plot units.
    // The 0 in the other direction marks where the test checks only the side on which the label
    // lies, not a distance.
    void valueLabels_data()
    {
        QTest::addColumn<bool>("yDirection");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("inside");
        QTest::newRow("X upper: 7 units to the right") << false << false << QPointF(-20, 10) << 70 << 0 << 0 << 0
                                                      << true;
        QTest::newRow("X upper, X reversed: to the left") << false << true << QPointF(-20, 10) << -70 << 0 << 0 << 1
                                                          << true;
        QTest::newRow("Y upper: above, turned") << true << false << QPointF(-20, 10) << 0 << -70 << 1 << 0 << true;
        QTest::newRow("Y upper, Y reversed: below") << true << true << QPointF(-20, 10) << 0 << 70 << 1 << 1
                                                    << true;
        // X -40 falls at 1200 - 100 = 1100, left of the frame's edge at 1200. The label is still
        // created, but with empty text and hidden.
        QTest::newRow("outside the frame: empty and hidden") << false << false << QPointF(-40, 10) << 70 << 0 << 0
                                                             << 0 << false;
    }

    void valueLabels()
    {
        QFETCH(bool, yDirection);
        QFETCH(bool, reversed);
        QFETCH(QPointF, point);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, rotation);
        QFETCH(int, alignment);
        QFETCH(bool, inside);
        Bars b;
        PlotSettings &s = b.plot->getPlotSettings();
        EBar bar;
        bar.xOn = !yDirection;
        bar.yOn = yDirection;
        ErrOptions &o = yDirection ? bar.y : bar.x;
        side(o, ErrOptions::DataColumn, ErrOptions::NoError);
        o.upperColumn = 1;
        (yDirection ? s.axisOptions.y : s.axisOptions.x).reversed = reversed;
        const Plot::EScale e = pointAt(s, point.x(), point.y());
        // Starts as true so that the check below passes only if draw() has really written its
        // result.
        bool failed = true;
        // A text column must add nothing to the picture itself; the text goes into the plot's
        // label list.
        QVERIFY(b.draw(bar, e, 0, 0, &failed).isEmpty());
        QVERIFY(!failed);
        const QVector<const PlotLabel *> labels = b.labels();
        QCOMPARE(labels.size(), 1);
        const PlotLabel &l = *labels.first();
        QCOMPARE(l.getText(), inside ? QStringLiteral("c1") : QString());
        QCOMPARE(b.lastLabelVisible(), inside);
        QCOMPARE(l.kind, short(PlotLabel::ValueKind));
        QCOMPARE(l.labelId, short(50));
        QCOMPARE(l.rotation, short(rotation));
        QCOMPARE(l.justification, short(alignment));
        // Half the text height moves the label across its direction.
        const QPointF at = b.plot->MapPtRefToHi(l.position);
        // dy is 0 in the rows for X bars, where the offset is exact along x and the label lies a
        // little below the point. For Y bars the two directions trade places.
        if (dy == 0) {
            QCOMPARE(at.x(), e.x + dx);
            QVERIFY(at.y() > e.y);
        } else {
            QCOMPARE(at.y(), e.y + dy);
            QVERIFY(at.x() > e.x);
        }
    }

    // A rebuild takes over the attributes of the label it replaces.
    void aMarkedLabelIsReplaced()
    {
        Bars b;
        EBar bar;
        bar.xOn = true;
        bar.yOn = false;
        side(bar.x, ErrOptions::DataColumn, ErrOptions::NoError);
        bar.x.upperColumn = 1;
        const Plot::EScale e = pointAt(b.plot->getPlotSettings(), -20, 10);
        // The first draw creates the label that the second one is to replace.
        b.draw(bar, e);
        const int values = b.plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
        const int group = b.plot->findNthObjectOfType(values, GroupObjectType, 50, 1);
        const int entry = b.plot->getGroupIndex(group);
        // The order list entry only points to the label, so the size is set through its index in
        // the label list. It marks this one label, and the check at the end can find it again on
        // the successor.
        b.plot->getLabels()[b.plot->getOrderList().at(entry).index].setFontSize(31);
        // Marking covers the whole value label group, not just the entry. The second draw then has
        // to leave a single label, which carries the size 31.
        b.plot->markTextInGroup(values);
        b.draw(bar, e);
        const QVector<const PlotLabel *> labels = b.labels();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->getLabelAttributes().size, short(31));
    }

    // Quadrants count clockwise from 0 at the upper right. A negative x mirrors left to right, so
    // 0 becomes 3; a negative y mirrors top to bottom, so 0 becomes 1; both together turn by two,
    // so 1 becomes 3. Numbers above 3 come back unchanged.
    void mapQuad_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<int>("mapped");
        QTest::newRow("plain") << 1.0 << 1.0 << 2 << 2;
        QTest::newRow("x negative") << -1.0 << 1.0 << 0 << 3;
        QTest::newRow("y negative") << 1.0 << -1.0 << 0 << 1;
        QTest::newRow("both negative") << -1.0 << -1.0 << 1 << 3;
        QTest::newRow("beyond 3 passes") << -1.0 << -1.0 << 7 << 7;
    }

    void mapQuad()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, quadrant);
        QFETCH(int, mapped);
        QCOMPARE(Plot::MapQuad(x, y, quadrant), mapped);
    }

    void barMarkers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("path");
        // The bar is a closed outline two units wide around x 1300, from the point at 4800 down to
        // the base at 5200, and repeats its first corner at the end.
        const QString bar1 = "1299,4800 1301,4800 1301,5200 1299,5200 1299,4800";
        QTest::newRow("size 1 is 2 units wide") << int(PlotTypes::Line) << 1
                                                << QStringList{"Begin", "M 1300 4800", "PaintPoly " + bar1,
                                                               "FramePoly " + bar1, "End"};
        // The excluded plot types must record nothing at all, not even an empty Begin and End
        // pair.
        QTest::newRow("never on box plots") << int(PlotTypes::Box) << 1 << QStringList{};
        QTest::newRow("never on polar plots") << int(PlotTypes::Polar) << 1 << QStringList{};
        QTest::newRow("never on text plots") << int(PlotTypes::Text) << 1 << QStringList{};
        QTest::newRow("never on dot plots") << int(PlotTypes::Dot) << 1 << QStringList{};
    }

    void barMarkers()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QStringList, path);
        auto plot = axisPlot(type);
        VSettings v;
        v.marker = 21;
        v.markerSize = short(size);
        v.fillPattern = 1;
        QVector<QPointF> points{{1300, 4800}};
        PlotPic pic;
        pic.initPlotPic(plot->getPlotSettings().dimensions.getHiResPort());
        // The last argument supplies the base of the bar at y 5200, the bottom of the frame.
        Plot::draw_Bsymbols(pic, plot->getPlotSettings(), points, v, 1000, QPointF(1300, 5200));
        pic.closePlotPic();
        QCOMPARE(PicLister::path(pic.bytes()), path);
        // The call empties the list it is given, also for the plot types that draw nothing, so a
        // caller can't use the points afterwards.
        QVERIFY(points.isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
MP_TEST_MAIN(tst_ErrorBars)
#include "tst_errorbars.moc"
