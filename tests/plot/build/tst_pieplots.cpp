// Pie charts: sweeps from the values, value labels, negative values,
// pull-outs over rebuilds and the slice drag with its undo.

#include "CategoryFixtures.h"

#include "plot/canvas/PlotWindowLink.h"
#include "plot/windows/PlotWindowCommands.h"
#include "support/MPTestMain.h"

#include <QImage>
#include <QPainter>
#include <QUndoStack>

using namespace CategoryFixture;

// Makes the type known to Qt's metatype system, which QTest::addColumn and QFETCH use to carry a
// whole list of values in one table cell.
Q_DECLARE_METATYPE(QVector<double>)

namespace
{

// A pie of the values, one category a row; limits computed in `mode`.
struct Pie {
    // Declared before the plot, so it is destroyed after it: the plot's selection is made from
    // this sheet.
    Sheet sheet;
    std::unique_ptr<Plot> plot;
    // One row a slice; element 1 is its sweep in degrees. limits() fills the table and build()
    // passes it on, so a build depends on the limits run in the constructor.
    QVector<QVector<double>> angles = QVector<QVector<double>>(101, QVector<double>(5, 0));
    // Slices, not sheet rows: {1, Empty, 1} gives 2.
    int count = 0;
    bool failed = false;
    static QVector<QVector<double>> columnsOf(const QVector<double> &values)
    {
        QVector<double> x;
        for (int i = 0; i < values.size(); ++i)
            x << i + 1;
        return {x, values};
    }
    // Runs only the limits step, so a test can look at the sweeps or at `failed` before it calls
    // build() itself.
    explicit Pie(const QVector<double> &values, int mode = 1, const SettingsSetup &setup = {})
        : sheet(columnsOf(values))
    {
        plot = axisPlot(PlotTypes::Pie, [&](PlotSettings &s) {
            plainCategoryVariables(s);
            // Runs after the plain variables are set, so a test's setup can override them.
            if (setup)
                setup(s);
        });
        keepInfinities(sheet, columnsOf(values));
        plot->initPlotGroup();
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        failed = limits(mode);
    }
    // Returns true on failure: no slice to draw, or a question answered with Cancel.
    bool limits(int mode)
    {
        QVector<QVector<int>> counts = Plot::makeRowCounts(plot->getPlotSelection());
        return plot->pieLimits(plot->getPlotSelection(), counts, angles, count, mode);
    }
    // The mode may differ from the one the limits were computed with; angles and count are reused
    // as they are. pullOutsOverRebuilds depends on this to build one pie twice.
    void build(int mode) { plot->buidPieChart(plot->getPlotSettings(), mode, angles, count); }
    // A reference to the plot's live record, so tests can change it between two steps, as
    // drawnAngles does.
    PieInfo &info() { return plot->getPlotSettings().pieInfo; }
    QVector<double> sweeps() const
    {
        QVector<double> out;
        for (int k = 0; k < count; ++k)
            out << angles.at(k).at(1);
        return out;
    }
    // Looks up the value-label group, then the group of class 50 inside it, and follows that
    // group's chain of entries. If either group is missing, the index stays -1, the loop does not
    // run and the list is empty. The pointers lead to the plot's own labels, so read them before
    // the plot changes.
    QVector<const PlotLabel *> labels() const
    {
        QVector<const PlotLabel *> out;
        const int values = plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
        const int group = values > 0 ? plot->findNthObjectOfType(values, GroupObjectType, 50, 1) : -1;
        for (int e = group > 0 ? plot->getGroupIndex(group) : -1; e > 0; e = plot->getOrderList().at(e).next)
            if (const PlotLabel *l = plot->getOrderListLabel(e))
                out << l;
        return out;
    }
};

// Answers every OK/Cancel question with `ok` and counts them.
struct Answers {
    int asked = 0;
    // The hook captures `this`, so the object has to stay alive while questions can come. Create
    // it before the Pie, whose constructor already asks.
    explicit Answers(bool ok)
    {
        MPApplication::setMessageBoxHook([this, ok](QMessageBox &) {
            ++asked;
            return int(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        });
    }
    // Takes the hook away again, since it would otherwise point at a dead object in the next test.
    ~Answers() { MPApplication::setMessageBoxHook(nullptr); }
};

// A window link whose slice moves are merging steps of an undo stack.
struct UndoLink : PlotWindowLink {
    // Has to be set before the first drag, because buildMovePieSegment dereferences it.
    Plot *plot = nullptr;
    QUndoStack stack;
    int getUndoMacroDepth() const override { return 0; }
    bool isLayoutWindow() const override { return false; }
    void buildResizePlot(const PlotDimensions &, const PlotDimensions &) override {}
    QByteArray saveGeneralFits() const override { return {}; }
    void loadGeneralFits(const QByteArray &) override {}
    bool hasUndoSteps() const override { return true; }
    void buildMovePieSegment(int entry, int segment, const QPointF &offset, bool recalc) override
    {
        // push() takes ownership of the command and calls its redo() at once, so this line also
        // carries out the move. It merges the command into the previous one if that accepts it.
        stack.push(new PWin_MovePieSection(*plot, entry, segment, offset, recalc));
    }
};

} // namespace

class tst_PiePlots : public QObject
{
    Q_OBJECT

private slots:
    void sweeps_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<double>>("sweeps");
        QTest::newRow("1, 1, 1") << QVector<double>{1, 1, 1} << QVector<double>{120, 120, 120};
        QTest::newRow("1, 2") << QVector<double>{1, 2} << QVector<double>{120, 240};
        // 360 / 7 is 51.43, but sweeps are whole degrees. The running ends 51.43, 102.86, 154.29
        // round to 51, 103, 154, which gives steps of 51, 52, 51; the seven still add up to 360.
        QTest::newRow("seven equal values") << QVector<double>(7, 1)
                                            << QVector<double>{51, 52, 51, 52, 51, 52, 51};
        // Unlike an empty cell, a zero keeps its place as a slice of no width.
        QTest::newRow("a zero value") << QVector<double>{1, 0, 1} << QVector<double>{180, 0, 180};
        QTest::newRow("an empty cell is no slice") << QVector<double>{1, Empty, 1} << QVector<double>{180, 180};
        // The shares come from 1 + 3 = 4 alone; an infinity in the sum would leave no usable share
        // for the others.
        QTest::newRow("an infinite cell is no slice") << QVector<double>{1, qInf(), 3} << QVector<double>{90, 270};
        // 360 times the first sum is past the largest double.
        QTest::newRow("values near the largest double")
            << QVector<double>{1e306, 1e306, 2e306} << QVector<double>{90, 90, 180};
    }
    void sweeps()
    {
        QFETCH(QVector<double>, values);
        QFETCH(QVector<double>, sweeps);
        Pie pie(values);
        QVERIFY(!pie.failed);
        // Comparing the whole list also checks the count, so the loop below can index `sweeps` by
        // k.
        QCOMPARE(pie.sweeps(), sweeps);
        pie.build(1);
        // Each slice starts where the one before it ends: 1, 2 starts at 0 and 120.
        double start = 0;
        for (int k = 0; k < pie.count; ++k) {
            QCOMPARE(pie.info().startAngles.at(k), start);
            // Variables are numbered by slice, not by row: in {1, Empty, 1} the second slice uses
            // variable 1 although its value is in the third row.
            QCOMPARE(int(pie.info().segmentVariables.at(k)), k);
            start += sweeps.at(k);
        }
        QCOMPARE(int(pie.info().segmentCount), sweeps.size());
    }

    // Neither table row has a positive sum to divide by, so the limits report failure and no build
    // follows.
    void nothingToDraw_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("all zero") << QVector<double>{0, 0};
        QTest::newRow("all empty") << QVector<double>{Empty, Empty};
    }
    void nothingToDraw()
    {
        QFETCH(QVector<double>, values);
        Pie pie(values);
        QVERIFY(pie.failed);
    }

    // The label sits outside the pie for slices below 15 %.
    void labelDistance_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("distance");
        // The second slice is centred at 90 degrees: its label lies straight right.
        QTest::newRow("10 %") << QVector<double>{20, 10, 70} << 2388.0;
        // The pie's radius is 3980 / 2 = 1990. A label outside lies at 1.2 radii, 2388, and one
        // inside at two thirds, 1326.67. Exactly 15 % still counts as inside.
        QTest::newRow("15 %") << QVector<double>{17.5, 15, 67.5} << 1326.6666666666667;
    }
    void labelDistance()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, distance);
        Pie pie(values, 1, [](PlotSettings &s) { s.addValues = true; });
        pie.build(1);
        const auto labels = pie.labels();
        QCOMPARE(labels.size(), 3);
        // 3200 is the x of the pie's centre. As the label lies straight right of it, the
        // difference in x is the full distance.
        QCOMPARE(labels.at(1)->position.x() - 3200, distance);
    }

    // The values 1, 0, 3 add up to 4, hence 25 %, 0 % and 75 %. The slice of no width gets a label
    // too.
    void labelTexts_data()
    {
        QTest::addColumn<bool>("showValues");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("percentages") << false << QStringList{"25%", "0%", "75%"};
        QTest::newRow("values") << true << QStringList{"1", "0", "3"};
    }
    void labelTexts()
    {
        QFETCH(bool, showValues);
        QFETCH(QStringList, texts);
        Pie pie({1, 0, 3}, 1, [showValues](PlotSettings &s) {
            s.addValues = true;
            s.generalOptions.showPieValues = showValues;
        });
        pie.build(1);
        QStringList got;
        for (const PlotLabel *l : pie.labels())
            got << l->getText();
        QCOMPARE(got, texts);
    }

    void negativeValues_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("failed");
        QTest::newRow("new plot, OK") << 1 << true << 1 << false;
        QTest::newRow("new plot, Cancel") << 1 << false << 1 << true;
        QTest::newRow("renewed title, OK") << 3 << true << 1 << false;
        // `ok` is false in the silent rows on purpose: if a question did come up, it would be
        // cancelled and the limits would fail.
        QTest::newRow("refresh: silently absolute") << 0 << false << 0 << false;
        QTest::newRow("rebuild with legend: silently absolute") << 2 << false << 0 << false;
    }
    void negativeValues()
    {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(int, asked);
        QFETCH(bool, failed);
        // Must stand before the Pie, as the question comes from the limits in its constructor.
        Answers answers(ok);
        Pie pie({-1, 2, -1}, mode);
        QCOMPARE(answers.asked, asked);
        QCOMPARE(pie.failed, failed);
        // The absolute values 1, 2, 1 add up to 4, so the sweeps are 90, 180, 90. After a Cancel
        // there are no sweeps to compare.
        if (!failed)
            QCOMPARE(pie.sweeps(), (QVector<double>{90, 180, 90}));
    }

    // Modes 0 and 2 keep a pull-out, modes 1 and 3 put the slice back. These are the same pairs
    // that stay silent or ask about negative values.
    void pullOutsOverRebuilds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("kept");
        QTest::newRow("refresh") << 0 << true;
        QTest::newRow("new plot") << 1 << false;
        QTest::newRow("rebuild with legend") << 2 << true;
        QTest::newRow("renewed title") << 3 << false;
    }
    void pullOutsOverRebuilds()
    {
        QFETCH(int, mode);
        QFETCH(bool, kept);
        Pie pie({1, 1});
        pie.build(1);
        // Moves the slice's rectangle in the record, which is how a pull-out is stored. Slice 0
        // stays put as the control.
        pie.info().segmentRects[1].translate(-120, 40);
        pie.build(mode);
        const QPointF offset = pie.info().segmentRects.at(1).topLeft() - pie.info().pieRect.topLeft();
        QCOMPARE(offset, kept ? QPointF(-120, 40) : QPointF());
        // The slice's tip has to travel with its rectangle: with the pull-out kept it lies at
        // (3080, 3240), otherwise at the pie's centre.
        QCOMPARE(pie.info().handles3.at(1), QPointF(3200, 3200) + offset);
        QCOMPARE(pie.info().segmentRects.at(0).topLeft(), QPointF(1210, 1210));
    }

    // A slice pointing right moves along its radius, stops at the centre,
    // and one undo restores it after merged moves.
    void dragAndUndo()
    {
        // Two equal values: slice 0 runs from 0 to 180 degrees, so its radius points right, along
        // x.
        Pie pie({1, 1});
        pie.build(1);
        UndoLink link;
        link.plot = pie.plot.get();
        pie.plot->setWindowLink(&link);
        // A copy, not a reference, so the drags below leave it unchanged.
        const PieInfo before = pie.info();
        // The new mouse position comes first, then the old one: 300 - 250 is 50 to the right. The
        // return value is the move really made.
        const QPointF out = pie.plot->dragPieSegment(0, QPointF(300, 100), QPointF(250, 100));
        QCOMPARE(out, QPointF(50, 0));
        const QRectF low = pie.plot->MapRectRefToLow(pie.info().segmentRects.at(0));
        QCOMPARE(low.center().x() - pie.plot->MapRectRefToLow(pie.info().pieRect).center().x(), 50.0);
        // Dragging back far to the left stops at the pie's centre.
        const QPointF back = pie.plot->dragPieSegment(0, QPointF(0, 100), QPointF(300, 100));
        // The mouse went 300 to the left, but the slice was only 50 out, so it moves just those
        // 50.
        QCOMPARE(back, QPointF(-50, 0));
        // Already at the centre, the slice has nowhere to go and the move is zero.
        QCOMPARE(pie.plot->dragPieSegment(0, QPointF(0, 100), QPointF(300, 100)), QPointF());
        // Leaves the slice pulled out again, so that the undo has something to take back.
        pie.plot->dragPieSegment(0, QPointF(330, 90), QPointF(300, 90));
        QCOMPARE(link.stack.count(), 1);
        link.stack.undo();
        QCOMPARE(pie.info().segmentRects.at(0), before.segmentRects.at(0));
        QCOMPARE(pie.info().handles1.at(0), before.handles1.at(0));
        QCOMPARE(pie.info().handles3.at(0), before.handles3.at(0));
        // The link is declared after the pie and so destroyed before it; the plot must not keep a
        // pointer to it.
        pie.plot->setWindowLink(nullptr);
    }

    void findSegment()
    {
        // Sweeps 90, 90 and 180, clockwise from the top: slice 0 is the upper right quarter, 1 the
        // lower right and 2 the left half. Y grows downwards, so -20 is above the centre.
        Pie pie({1, 1, 2});
        pie.build(1);
        const QRectF frame = pie.plot->MapRectRefToLow(pie.info().pieRect);
        const QPointF c = frame.center();
        double cx = 0, cy = 0, slope = 0;
        QCOMPARE(pie.plot->find_seg(c + QPointF(10, -20), cx, cy, slope), 0);
        QCOMPARE(pie.plot->find_seg(c + QPointF(10, 20), cx, cy, slope), 1);
        QCOMPARE(pie.plot->find_seg(c + QPointF(-10, 0), cx, cy, slope), 2);
        QCOMPARE(QPointF(cx, cy), c);
    }

    // A damaged record's angles draw no slice, or one of the same place.
    void drawnAngles_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("whole pie") << 0.0 << 360.0 << true;
        QTest::newRow("no start") << qQNaN() << 360.0 << false;
        QTest::newRow("infinite sweep") << 0.0 << -qInf() << false;
        QTest::newRow("infinite start") << qInf() << 90.0 << false;
        QTest::newRow("huge start") << 1e300 << 360.0 << true;
        QTest::newRow("huge sweep") << 0.0 << 1e300 << true;
    }
    void drawnAngles()
    {
        QFETCH(double, start);
        QFETCH(double, sweep);
        QFETCH(bool, drawn);
        Pie pie({1});
        pie.build(1);
        // Overwritten after the build, which would otherwise fill in its own angles.
        pie.info().startAngles[0] = start;
        pie.info().sweepAngles[0] = sweep;
        pie.plot->getPlotSettings().variables[0].main.fillPattern = 1;
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter's destructor ends the painting before the pixels are read below.
            QPainter painter(&image);
            pie.plot->drawPieChart(&painter, QRectF(0, 0, 64, 64), 72);
        }
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = image.pixel(x, y) != qRgb(255, 255, 255);
        QCOMPARE(painted, drawn);
    }

    // The rebuild draws the slices from the pie record.
    void rebuildFillsThePie()
    {
        installPlotRebuild();
        MessageCatcher messages;
        Sheet sheet{{{1, 2, 3}, {1, 1, 2}}};
        auto plot = axisPlot(PlotTypes::Pie);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        // buildPlot returns true on failure, hence the negation.
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        const PieInfo &pie = plot->getPlotSettings().pieInfo;
        QCOMPARE(int(pie.segmentCount), 3);
        QCOMPARE(pie.sweepAngles.mid(0, 3), (QVector<double>{90, 90, 180}));
        QCOMPARE(pie.pieRect, QRectF(1210, 1210, 3980, 3980));
        QVERIFY(messages.texts.isEmpty());
    }
};

MP_TEST_MAIN(tst_PiePlots)
#include "tst_pieplots.moc"
