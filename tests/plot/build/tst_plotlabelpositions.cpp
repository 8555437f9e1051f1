// Generated labels between rebuilds: moved tick labels, the axis titles
// after an axis swap, the legend's place, the pie label, the defaults taken
// back from a plot, and undo across a rebuild.

#include "RebuildFixtures.h"

#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

using namespace AxisFixture;
using namespace RebuildFixture;

namespace
{

// Gives the entry of the first group of this class below the plot group. The tests look it up
// again after a build instead of keeping the number, because a build makes the generated groups
// anew.
int groupOfClass(const Plot &plot, int groupClass)
{
    return plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, groupClass, 1);
}

// Follows the chain of members and skips those that are not labels. The positions are copied, so
// they can be compared with those after a rebuild.
QVector<QPointF> memberPositions(const Plot &plot, int group)
{
    QVector<QPointF> out;
    for (int e = plot.getGroupIndex(group); e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out << label->position;
    return out;
}

// Searches the group at entry 1 for a standard label with this id; in the tests 125 is the X title
// and 126 the Y title. Returns -1 if there is none.
int entryOfTitle(const Plot &plot, short id)
{
    for (int e = plot.getGroupIndex(1); e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            if (label->kind == PlotLabel::StandardKind && label->labelId == id)
                return e;
    return -1;
}

// Dereferences the result of the search, so the title has to exist. The reference is to the live
// label: copy its position before a rebuild if the old value is needed.
const PlotLabel &titleLabel(const Plot &plot, short id)
{
    return *plot.getOrderListLabel(entryOfTitle(plot, id));
}

// Returns null if the build fails, so callers check the pointer first. The sheet has to outlive
// the plot, which is why the tests declare it before.
std::unique_ptr<Plot> builtPlot(int type, const Sheet &sheet, const QVector<int> &roles = {})
{
    auto plot = axisPlot(type);
    addGroup(plot->getPlotSelection(), sheet, {0, 1, 2}, roles);
    MessageCatcher catcher;
    if (plot->buildPlot(1, false, false, false, 0))
        return nullptr;
    return plot;
}

// A legend group with one entry, as the legend step will make.
void addLegend(Plot &plot)
{
    const int group = plot.AddGroup(plot.findPlotGroupIndex(), -1, GroupObject::LegendGroup, -1);
    plot.hAddLbl(plot.getPlotSettings(), QStringLiteral("entry"), group, 4500, 1500, 0, 1, PlotLabel::LegendKind);
    // The frame is computed from the members, so the label has to be in the group first.
    plot.calcGroupFrame(group);
}

// Allows 1.5 units in each direction, enough for rounding when positions are computed anew: 100
// and 101.4 count as the same place, 100 and 101.6 do not.
bool near(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) <= 1.5 && std::fabs(a.y() - b.y()) <= 1.5;
}

} // namespace

class tst_PlotLabelPositions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void movedTickLabelsKeepTheirOffsetInARefresh()
    {
        Sheet sheet(tenRows());
        auto plot = builtPlot(PlotTypes::Scatter, sheet);
        QVERIFY(plot);
        // Taken before the drag, as the reference for the reset by mode 1 at the end.
        const QVector<QPointF> before = memberPositions(*plot, groupOfClass(*plot, GroupObject::XTickLabelGroup));
        QVERIFY(before.size() > 2);
        plot->moveListOfItems(plot->getGroupIndex(groupOfClass(*plot, GroupObject::XTickLabelGroup)),
                              QPointF(100, 0), true);
        const QVector<QPointF> dragged = memberPositions(*plot, groupOfClass(*plot, GroupObject::XTickLabelGroup));
        // Makes sure that the drag really moved the labels; otherwise the comparison after the
        // refresh would prove nothing.
        QVERIFY(dragged.first().x() > before.first().x() + 50);
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        const QVector<QPointF> moved = memberPositions(*plot, groupOfClass(*plot, GroupObject::XTickLabelGroup));
        // Equal sizes are needed before the loop indexes both lists with i.
        QCOMPARE(moved.size(), before.size());
        for (int i = 0; i < moved.size(); ++i)
            QVERIFY2(near(moved[i], dragged[i]),
                     qPrintable(QStringLiteral("label %1: %2,%3 from %4,%5")
                                    .arg(i)
                                    .arg(moved[i].x())
                                    .arg(moved[i].y())
                                    .arg(dragged[i].x())
                                    .arg(dragged[i].y())));
        // A new plot, mode 1, forgets the drag and puts the labels back where the first build had
        // them.
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        const QVector<QPointF> reset = memberPositions(*plot, groupOfClass(*plot, GroupObject::XTickLabelGroup));
        for (int i = 0; i < reset.size(); ++i)
            QVERIFY(near(reset[i], before[i]));
    }

    // A line plot exchanges its two titles when the axes are swapped, while a double Y plot leaves
    // both where they were.
    void swappingTheAxesMovesTheTitles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("titlesMove");
        QTest::newRow("line") << int(PlotTypes::Line) << true;
        QTest::newRow("double Y keeps its places") << int(PlotTypes::DoubleY) << false;
    }

    void swappingTheAxesMovesTheTitles()
    {
        QFETCH(int, type);
        QFETCH(bool, titlesMove);
        Sheet sheet(tenRows());
        auto plot = builtPlot(type, sheet, type == PlotTypes::DoubleY ? QVector<int>{2} : QVector<int>{});
        QVERIFY(plot);
        // Copies, because the refresh below changes the labels.
        const QPointF xBefore = titleLabel(*plot, 125).position;
        const QPointF yBefore = titleLabel(*plot, 126).position;
        plot->getPlotSettings().axisOptions.swapAxes = true;
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        const PlotRefs refs = getPlotDefaults(Plot::defaultsRow(type)).refs;
        const PlotLabel &x = titleLabel(*plot, 125);
        const PlotLabel &y = titleLabel(*plot, 126);
        if (titlesMove) {
            // The X title now belongs to the vertical axis, so it takes the default place on the
            // left and is turned; the Y title goes to the bottom and lies flat.
            QCOMPARE(x.position, refs.leftTitlePos);
            QCOMPARE(x.rotation, short(1));
            QCOMPARE(y.position, refs.bottomTitlePos);
            QCOMPARE(y.rotation, short(0));
        } else {
            QCOMPARE(x.position, xBefore);
            QCOMPARE(y.position, yBefore);
        }
        // Tick-label places are carried over only where the axes stay.
        QCOMPARE(plot->getPlotSettings().labelPositions.xLabelsMoved, !titlesMove);
        // The build has noted the swap state it was made with, so a further refresh without a
        // change does not count as another swap.
        QVERIFY(plot->getPlotSettings().axisOptions.doesLastSwapMatch());
        // Swapping back is a change as well, and the titles return to their default places and
        // rotations.
        plot->getPlotSettings().axisOptions.swapAxes = false;
        QVERIFY(!plot->buildPlot(0, false, false, false, 0));
        if (titlesMove) {
            QCOMPARE(titleLabel(*plot, 125).position, refs.bottomTitlePos);
            QCOMPARE(titleLabel(*plot, 125).rotation, short(0));
            QCOMPARE(titleLabel(*plot, 126).rotation, short(1));
        }
    }

    void theLegendPlaceIsKeptInMode3AndForBubbles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("kept");
        QTest::newRow("line, mode 2") << int(PlotTypes::Line) << 2 << false;
        QTest::newRow("line, mode 3") << int(PlotTypes::Line) << 3 << true;
        // A bubble plot keeps the legend's place even in a plain refresh, where mode 2 drops it
        // for a line plot.
        QTest::newRow("bubble, mode 0") << int(PlotTypes::Bubble) << 0 << true;
    }

    void theLegendPlaceIsKeptInMode3AndForBubbles()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, kept);
        Sheet sheet(tenRows());
        auto plot = builtPlot(type, sheet, type == PlotTypes::Bubble ? QVector<int>{2} : QVector<int>{});
        QVERIFY(plot);
        addLegend(*plot);
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(mode, false, false, false, 0));
        const AxisLabelPositions &stored = plot->getPlotSettings().labelPositions;
        QCOMPARE(stored.legendMoved, kept);
        // A kept place is of use only with a rectangle that has an area.
        if (kept)
            QVERIFY(!stored.legendRect.isEmpty());
    }

    void thePieLabel()
    {
        Sheet sheet(tenRows());
        sheet.window->getColumn(1)->getColumnInfo().setColumnName(QStringLiteral("Sales"));
        auto plot = axisPlot(PlotTypes::Pie);
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        const int group = groupOfClass(*plot, GroupObject::YTickLabelGroup);
        QCOMPARE(memberTexts(*plot, group), QStringList{QStringLiteral("Sales")});
        // Centred under the pie: 3200 is the x of its centre, and 5700 lies below its lower edge
        // at 1210 + 3980 = 5190.
        QCOMPARE(memberPositions(*plot, group), QVector<QPointF>{QPointF(3200, 5700)});
        plot->moveListOfItems(plot->getGroupIndex(group), QPointF(-50, -20), true);
        const QVector<QPointF> dragged = memberPositions(*plot, group);
        QVERIFY(dragged.first() != QPointF(3200, 5700));
        // Mode 3 keeps the label's place, although it puts pulled-out slices back.
        QVERIFY(!plot->buildPlot(3, false, false, false, 0));
        const int again = groupOfClass(*plot, GroupObject::YTickLabelGroup);
        QCOMPARE(memberPositions(*plot, again), dragged);
    }

    void currentDefaultsWithoutALegend()
    {
        Sheet sheet(tenRows());
        auto plot = builtPlot(PlotTypes::Line, sheet);
        QVERIFY(plot);
        // The build made a legend; without it the defaults name none.
        const int built = groupOfClass(*plot, GroupObject::LegendGroup);
        QVERIFY(built > 0);
        // With the legend group gone, the positions and widths below have to come back as zero
        // instead of as leftovers from the build.
        plot->DeleteOrderListItem(built);
        const PlotDefaults d = plot->getCurrentPlotDefaults();
        QCOMPARE(d.refs.legendPos, QPointF());
        QCOMPARE(d.refs.y2LegendPos, QPointF());
        QCOMPARE(d.refs.legendWidth, 0.0);
        QCOMPARE(d.refs.y2LegendWidth, 0.0);
        QCOMPARE(d.refs.bottomTitlePos, titleLabel(*plot, 125).position);
        QCOMPARE(d.refs.leftTitlePos, titleLabel(*plot, 126).position);
        QCOMPARE(d.plotRect, plot->getPlotSettings().dimensions.plotRect);
        // The counterpart: with a legend present, its width is read from the group's frame, which
        // addLegend computes.
        addLegend(*plot);
        const PlotDefaults withLegend = plot->getCurrentPlotDefaults();
        QVERIFY(withLegend.refs.legendWidth > 50);
    }

    // A build never empties the undo stack: an edit before a refresh stays
    // undoable, and the undoable rebuild runs inside the stack.
    void undoAcrossARebuild()
    {
        Sheet sheet(tenRows());
        MPApplication *app = MPApplication::instance();
        // A real window is needed here, since the undo stack and the undoable commands belong to
        // it. The window also holds the plot, so the test keeps a plain pointer.
        PlotWindow *window =
            app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), PlotTypes::Line, false,
                                  false);
        Plot *plot = window->getPlot();
        addGroup(plot->getPlotSelection(), sheet, {0, 1});
        MessageCatcher catcher;
        QVERIFY(!plot->buildPlot(1, false, false, false, 0));
        // Starts the counts below from zero.
        window->undoStack()->clear();
        const int entry = entryOfTitle(*plot, 125);
        QVERIFY(entry > 0);
        const QPointF start = titleLabel(*plot, 125).position;
        window->buildMoveOrderListItem(entry, QPointF(120, 40), false, false);
        QVERIFY(titleLabel(*plot, 125).position != start);
        // Rebuilds through the signal, without a command of its own, so the move stays the only
        // step on the stack.
        emit plot->rebuildThePlot(0);
        QCOMPARE(window->undoStack()->count(), 1);
        window->undoStack()->undo();
        // The undo has to find the title although the rebuild came in between.
        QCOMPARE(titleLabel(*plot, 125).position, start);
        // Pushing a command drops the steps that were undone, so the count is 1 again: the move is
        // gone and the rebuild has taken its place.
        window->buildRebuildThePlot(2);
        QCOMPARE(window->undoStack()->count(), 1);
        window->undoStack()->undo();
        // Redo runs the rebuild from inside the stack. If that build cleared the stack or pushed
        // onto it, the count would not stay at 1.
        window->undoStack()->redo();
        QCOMPARE(window->undoStack()->count(), 1);
        QVERIFY(plot->checkOrderList().isEmpty());
        QVERIFY(catcher.texts.isEmpty());
        window->doClose(true);
        // Carries out pending deleteLater() calls now, while the sheet still exists, instead of
        // leaving them for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

MP_TEST_MAIN(tst_PlotLabelPositions)
#include "tst_plotlabelpositions.moc"
