// The rebuild: dispatch by plot type, the steps of each mode, point
// counting, failures that keep the plot, and what a new-plot build keeps.

#include "RebuildFixtures.h"

#include "data/columns/RegInfo.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/TableObject.h"
#include "plot/settings/AxisScaling.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

using namespace AxisFixture;
using namespace RebuildFixture;

// buildPlot returns true when it fails, so a successful build reads as
// QVERIFY(!plot->buildPlot(...)). Most tests build once in mode 1 to get a finished plot, change
// something, build again and look at what changed.
class tst_PlotRebuild : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before all the other tests. aRequestDuringABuildRunsAfterIt replaces
    // the build hook for a while and calls the same function again when it is done.
    void initTestCase() { installPlotRebuild(); }

    // The expected family is the type number itself with two exceptions: eight types share family
    // 1, and types 0, 11 and 16 report 0. Type 13, for example, expects 1 and type 14 expects 14.
    // A new type that shares a builder needs its own case here.
    void everyTypeReachesItsBuilder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("builder");
        for (int type = 1; type <= 29; ++type) {
            int builder = type;
            switch (type) {
            case 1: case 2: case 7: case 13: case 18: case 19: case 20: case 21: builder = 1; break;
            case 11: case 16: builder = 0; break;
            default: break;
            }
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type))) << type << builder;
        }
        QTest::newRow("type 0") << 0 << 0;
    }

    void everyTypeReachesItsBuilder()
    {
        QFETCH(int, type);
        QFETCH(int, builder);
        Sheet sheet(tenRows());
        auto plot = axisPlot(type);
        PlotSelection &sel = plot->getPlotSelection();
        // Second axes get data of their own; probabilities lie inside 0 .. 100 %.
        const bool y2 = type == PlotTypes::DoubleY || type == PlotTypes::DoubleXY || type == PlotTypes::Bubble;
        addGroup(sel, sheet, {type == PlotTypes::XYProbability ? 2 : 0, 1, 2}, y2 ? QVector<int>{2} : QVector<int>{});
        if (type == PlotTypes::DoubleX || type == PlotTypes::DoubleXY)
            addGroup(sel, sheet, {2, 1}, {}, true);
        // Created before the build so that messages raised by a failing type end up in the text of
        // the failed check.
        MessageCatcher catcher;
        QVERIFY2(!plot->buildPlot(1, false, false, false, 0), qPrintable(catcher.texts.join('|')));
        QCOMPARE(plot->lastBuilderFamily(), builder);
        // A build that returned without error must also have left the plot marked as built.
        QVERIFY(!plot->isPlotNotBuilt());
        // Only the line family records markers; scatter always does.
        if (type == 2)
            QCOMPARE(plot->getMarkerPts().size(), 20);
    }

    // Title and legend are counted until the plot title and legend are built.
    void modes_data()
    {
        // The two call counts are differences over the second build only. Mode 0 renews neither
        // legend nor title, mode 2 the legend alone, and modes 1, 3 and 4 both. Two types depart
        // from this: a bubble plot renews its legend even in mode 0, and a text plot never does.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("noTitle");
        QTest::addColumn<int>("legendCalls");
        QTest::addColumn<int>("titleCalls");
        QTest::addColumn<bool>("positionsSaved");
        QTest::addColumn<bool>("windowKept");
        const int line = PlotTypes::Line;
        QTest::newRow("mode 0") << line << 0 << false << 0 << 0 << true << true;
        QTest::newRow("mode 1") << line << 1 << false << 1 << 1 << false << false;
        QTest::newRow("mode 2") << line << 2 << false << 1 << 0 << true << true;
        QTest::newRow("mode 3") << line << 3 << false << 1 << 1 << true << true;
        QTest::newRow("mode 3 without title") << line << 3 << true << 1 << 0 << true << true;
        QTest::newRow("mode 4") << line << 4 << false << 1 << 1 << false << true;
        QTest::newRow("bubble, mode 0") << int(PlotTypes::Bubble) << 0 << false << 1 << 0 << true << true;
        QTest::newRow("text, mode 1") << int(PlotTypes::Text) << 1 << false << 0 << 1 << false << false;
        QTest::newRow("text, mode 2") << int(PlotTypes::Text) << 2 << false << 0 << 0 << false << true;
    }

    void modes()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, noTitle);
        QFETCH(int, legendCalls);
        QFETCH(int, titleCalls);
        QFETCH(bool, positionsSaved);
        QFETCH(bool, windowKept);
        Sheet sheet(tenRows());
        auto plot = axisPlot(type);
        if (type != PlotTypes::Text)
            addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, type == PlotTypes::Bubble ? QVector<int>{2} : QVector<int>{});
        MessageCatcher catcher;
        // The first build gives every row a finished plot to start from; it comes before the
        // counters are read, so its own steps are not counted.
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        const int legend = plot->legendStepCalls(), title = plot->titleStepCalls();
        // A frame of unusual size, set only after the first build because a build in mode 1
        // replaces it. Finding the same rectangle afterwards means that the second build left the
        // window alone.
        const QRectF window(10, 20, 345, 234);
        plot->getPlotSettings().dimensions.windowFrame = window;
        QVERIFY(!plot->buildPlot(mode, false, noTitle, false, 0));
        QCOMPARE(plot->legendStepCalls() - legend, legendCalls);
        QCOMPARE(plot->titleStepCalls() - title, titleCalls);
        // The flag serves as the sign that label positions were saved. It is false after the mode
        // 1 rows, which have been through two builds in that mode, so the first build does not set
        // it for the others.
        QCOMPARE(plot->getPlotSettings().labelPositions.xLabelsMoved, positionsSaved);
        QCOMPARE(plot->getPlotSettings().dimensions.windowFrame == window, windowKept);
        QVERIFY(catcher.texts.isEmpty());
    }

    void pointsCountFromTheFirstFilledX()
    {
        // X is filled in rows 5 to 9 only, while Y has a value in every row. With the selection
        // starting at row 2, counting begins at row 5, and row 10 adds nothing because its X is
        // empty, which leaves five points.
        Sheet sheet({{Empty, Empty, Empty, Empty, Empty, 5, 6, 7, 8, 9, Empty},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
        auto plot = axisPlot(PlotTypes::Scatter);
        addGroup(plot->getPlotSelection(), sheet, {0, 1}, {}, false, 2, 10);
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        QCOMPARE(plot->getMarkerPts().size(), 5);
        // The build skips the leading empty rows without writing that back: the user's selection
        // still starts at row 2.
        QCOMPARE(plot->getPlotSelection().m_startRow[0], 2);
        QVector<QVector<int>> counts(1, QVector<int>(1000, 0));
        // countColumnPoints moves the start row in the selection it is given, here from 2 to 5, so
        // it gets a copy. The caller also supplies the zeroed table of counts; its second entry
        // stays 0 because the group has a single Y column.
        PlotSelection sel = plot->getPlotSelection();
        plot->countColumnPoints(sel, counts);
        QCOMPARE(sel.m_startRow[0], 5);
        QCOMPARE(counts[0][0], 5);
        QCOMPARE(counts[0][1], 0);
    }

    void noDataKeepsThePreviousPlot_data()
    {
        QTest::addColumn<bool>("emptyX");
        QTest::newRow("X column empty in the rows") << true;
        QTest::newRow("no groups") << false;
    }

    void noDataKeepsThePreviousPlot()
    {
        QFETCH(bool, emptyX);
        Sheet sheet(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // Copies by value, taken while the plot is good. After the failed build the picture, the
        // order list and the markers must equal them, so a rebuild may not touch any of the three
        // before it knows that there is data.
        const QByteArray picture = plot->getPlotPic().bytes();
        const QVector<PListObject> list = plot->getOrderList();
        const QVector<MarkerPt> markers = plot->getMarkerPts();
        // Rows 0 to 2 still hold X values but lie before the new start row, so the selection
        // exists and finds nothing to plot. The other case removes the groups altogether, and both
        // must end in the same single message.
        if (emptyX) {
            for (int r = 3; r < 10; ++r)
                sheet.mask(0, r);
            plot->getPlotSelection().m_startRow[0] = 3;
        } else {
            plot->getPlotSelection().clear();
        }
        // Created after the successful build, so the list compared below holds only what the
        // failing build reported.
        MessageCatcher catcher;
        QVERIFY(plot->buildPlot(0, false, false, false, 0));
        QCOMPARE(catcher.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err128)});
        QCOMPARE(plot->getPlotPic().bytes(), picture);
        QCOMPARE(plot->getOrderList(), list);
        QCOMPARE(plot->getMarkerPts(), markers);
        // The failed build must not have moved the start row in its search for data either.
        if (emptyX)
            QCOMPARE(plot->getPlotSelection().m_startRow[0], 3);
    }

    void aTextPlotBuildsWithoutSelection()
    {
        auto plot = axisPlot(PlotTypes::Text);
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        QVERIFY(catcher.texts.isEmpty());
        QVERIFY(!plot->isPlotNotBuilt());
        QCOMPARE(plot->lastBuilderFamily(), 0);
        // No grids, ticks or frame: the picture holds only its opening commands.
        const DecodedPic pic = decodePic(plot->getPlotPic().bytes(), PlotPic::HeaderBytes);
        QVERIFY(pic.segments.isEmpty());
        // Here -1 means that nothing was found: a text plot gets no data object.
        QCOMPARE(plot->findNthObjectOfType(plot->findPlotGroupIndex(), PlotDataObjectType, -1, 1), -1);
    }

    // A request made while a build runs is kept: the strongest mode, run
    // once after the running build.
    void aRequestDuringABuildRunsAfterIt()
    {
        Sheet sheet(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        QVector<int> modes;
        // Stands in front of the real build: it notes the mode, raises the requests and then calls
        // rebuildPlot, so each pass still does its full work.
        Plot::setBuildHook([&modes](Plot &p, int mode, bool r, bool n, bool t, int f) {
            modes << mode;
            // Only the first pass makes requests; otherwise each deferred build would ask for
            // another. The strongest mode, 3, is emitted between 2 and 0, so keeping merely the
            // first or the last request would give a different result.
            if (modes.size() == 1) {
                emit p.rebuildThePlot(2);
                emit p.rebuildThePlot(3);
                emit p.rebuildThePlot(0);
            }
            return p.rebuildPlot(mode, r, n, t, f);
        });
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // The lambda refers to the local list of modes, so it has to be replaced before this test
        // returns; a later build would otherwise write to a list that no longer exists.
        installPlotRebuild();
        QCOMPARE(modes, (QVector<int>{1, 3}));
        // The flag must be cleared after the deferred pass as well, or later requests would be
        // held back as if a build were still running.
        QVERIFY(!plot->isBuildingPlot());
    }

    // Applying a style rebuilds in mode 1; the user's drawing and labels
    // stay, the generated titles are made once, and only the fits of the
    // columns this plot shows go.
    void aStyleKeepsTheUsersItems()
    {
        Sheet shown(tenRows());
        Sheet other(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), shown, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        PlotLabel note;
        note.init();
        note.setText(QStringLiteral("my note"));
        note.position = QPointF(300, 300);
        const int noteEntry = plot->doAddLabel(note, 1, -1, -1);
        const int boxEntry = plot->doAddObject(PlotObject(new BoxObject(QRectF(100, 100, 500, 400), Attributes())),
                                               1, -1, -1);
        QVERIFY(noteEntry > 0 && boxEntry > 0);
        // Both sheets get a fit on the same column number, so a cleanup that goes by column number
        // without regard to the sheet would show up in the last checks.
        shown.window->getCurveFitList(1).append(RegInfo(RegInfo::Linear));
        other.window->getCurveFitList(1).append(RegInfo(RegInfo::Linear));
        // One such label exists already, so finding one again after the second build means that it
        // was replaced and not added a second time.
        QCOMPARE(countLabelsWithId(*plot, 125), 1);
        // The second argument is the one that aTemplateBuildRenewsItsFitItems passes as
        // recalcFits. Because the plot is already built, mode 1 keeps the user's items here,
        // unlike the first build in aNewPlotStartsFromAnEmptyOrderList.
        QVERIFY(!plot->buildPlot(1, true, false, false, 0));
        QVERIFY(memberTexts(*plot, 1).contains(QStringLiteral("my note")));
        // The box must be found at its old index: entries the user added keep their place in the
        // order list while the generated ones are renewed around them.
        QCOMPARE(plot->getOrderListObjectType(boxEntry), int(BoxObjectType));
        QCOMPARE(countLabelsWithId(*plot, 125), 1);
        QCOMPARE(countLabelsWithId(*plot, 126), 1);
        QVERIFY(plot->findPlotGroupIndex() > 0);
        QVERIFY(!shown.window->columnHasCurveFit(1));
        QVERIFY(other.window->columnHasCurveFit(1));
        QVERIFY(plot->checkOrderList().isEmpty());
    }

    // The minor tick count of the section after a Y break is renewed by
    // every build when the break asks for automatic minor ticks.
    void minorTicksAfterABreak_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<short>("minorMethod");
        QTest::addColumn<bool>("logAxis");
        QTest::addColumn<short>("postScale"); // 0 as before, 1 linear, 2 log10
        QTest::addColumn<int>("expected"); // -1 from the break's step, -2 the axis's count, else kept
        QTest::newRow("linear axis takes the axis's count") << true << short(1) << false << short(0) << -2;
        QTest::newRow("log axis, linear after the break: from the break's step")
            << true << short(1) << true << short(1) << -1;
        QTest::newRow("log axis, log after the break: the axis's count") << true << short(1) << true << short(0)
                                                                         << -2;
        QTest::newRow("fixed minor ticks after the break are kept") << true << short(0) << false << short(0) << 37;
        QTest::newRow("no break: kept") << false << short(1) << true << short(1) << 37;
    }

    void minorTicksAfterABreak()
    {
        QFETCH(bool, enabled);
        QFETCH(short, minorMethod);
        QFETCH(bool, logAxis);
        QFETCH(short, postScale);
        QFETCH(int, expected);
        Sheet sheet(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // A reference into the plot's own settings: the changes below act on the next build, and
        // what that build writes is read back through the same reference.
        Axis &y = plot->getPlotSettings().axisOptions.y;
        y.scale = logAxis ? Axis::Log10 : Axis::Linear;
        // A fixed minor count on the axis itself, apart from any renewed one.
        y.minorTics.spacingMethod = 0;
        y.minorTics.intervalCount = 7;
        ABreakInfo &b = y.breakInfo;
        b.enabled = enabled;
        b.omitFrom = 6;
        b.omitTo = 9;
        b.postMinorMethod = minorMethod;
        b.postScale = postScale;
        // A step and count whose minor count differs from the axis's own.
        b.postMajorStep = 1;
        b.postMajorIntervals = 10;
        // A count that neither source produces: the axis has 7, and if 37 is still there
        // afterwards the build left the field alone.
        b.postMinorIntervals = 37;
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        // The build's own steps after the break, as the renewal met them.
        short fromBreak = 37;
        // Calculated after the build and from the break's fields as they are then, because the
        // build may have adjusted the step and count that it worked from.
        MinorTics(b.postMajorStep, AxisScaling::truncShort(b.postMajorIntervals), fromBreak);
        const int axisCount = y.minorTics.intervalCount;
        QCOMPARE(axisCount, 7);
        // If both sources gave the same count, the rows marked -1 and -2 could not tell which of
        // them was used.
        QVERIFY(fromBreak != axisCount);
        const double want = expected == -1 ? fromBreak : expected == -2 ? axisCount : expected;
        QCOMPARE(y.breakInfo.postMinorIntervals, want);
    }

    // A template build with fits renewed marks the copied fit texts and fit
    // tables first; the old fit tables no fit wrote again are gone after it,
    // other tables and an ordinary build leave everything as it was.
    void aTemplateBuildRenewsItsFitItems_data()
    {
        QTest::addColumn<bool>("recalcFits");
        QTest::addColumn<bool>("isTemplate");
        QTest::newRow("template with fits") << true << true;
        QTest::newRow("fits, no template") << true << false;
        QTest::newRow("template, no fits") << false << true;
    }

    void aTemplateBuildRenewsItsFitItems()
    {
        QFETCH(bool, recalcFits);
        QFETCH(bool, isTemplate);
        // Both flags are needed: recalculating fits on an ordinary plot, or a template build
        // without fits, must leave the fit items alone.
        const bool renew = recalcFits && isTemplate;
        Sheet sheet(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // The two tables differ only in the fit flag, so the plain one shows that removal goes by
        // that flag and not by object type. The sheet holds no fits, so no build writes the fit
        // table again.
        auto addTable = [&](bool fitTable) {
            MPTable table;
            table.setCurveFitTable(fitTable);
            return plot->doAddObject(PlotObject(new TableObject(QPointF(10, 10), table, Attributes())), 1, -1, -1);
        };
        const int fitTable = addTable(true);
        const int plainTable = addTable(false);
        const int fitGroup = plot->AddGroup(1, -1, GroupObject::FitEquationGroup, -1);
        PlotLabel equation;
        equation.init();
        equation.setText(QStringLiteral("y = 2x + 1"));
        const int equationEntry = plot->doAddLabel(equation, fitGroup, -1, -1);
        QVERIFY(fitTable > 0 && plainTable > 0 && fitGroup > 0 && equationEntry > 0);

        QVERIFY(!plot->buildPlot(0, recalcFits, false, isTemplate, 0));
        // Looks at the old index: after a renewing build that entry must no longer be a table.
        QCOMPARE(plot->getOrderListObjectType(fitTable) == TableObjectType, !renew);
        QCOMPARE(plot->getOrderListObjectType(plainTable), int(TableObjectType));
        // A marked fit text is either still marked or already tidied away.
        const bool kept = plot->getOrderListLabel(equationEntry) != nullptr;
        const bool marked = kept && plot->findMarkedText(fitGroup) == equationEntry;
        // When renewing, a text that survives must carry the mark. In the other rows it has to be
        // present and unmarked, since a stray mark would expose it to a later cleanup.
        if (renew)
            QVERIFY(!kept || marked);
        else
            QVERIFY(kept && !marked);
        QVERIFY(plot->checkOrderList().isEmpty());
    }

    // Whether a label survives a mode 1 build depends on whether the plot was built before. The
    // stray label is added while the plot still counts as not built, so the first build discards
    // it; the note in aStyleKeepsTheUsersItems is added after a build and stays.
    void aNewPlotStartsFromAnEmptyOrderList()
    {
        Sheet sheet(tenRows());
        auto plot = axisPlot(PlotTypes::Line);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        PlotLabel stray;
        stray.init();
        stray.setText(QStringLiteral("left over"));
        plot->doAddLabel(stray, 1, -1, -1);
        QVERIFY(plot->isPlotNotBuilt());
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        QVERIFY(!memberTexts(*plot, 1).contains(QStringLiteral("left over")));
    }
};

// noDataKeepsThePreviousPlot takes its expected message from MPApplication::instance(), so these
// tests need a main that provides the application, unlike the mapping tests.
MP_TEST_MAIN(tst_PlotRebuild)
#include "tst_plotrebuild.moc"
