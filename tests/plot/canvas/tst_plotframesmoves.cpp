/*
 * Runs edge cases of moving, resizing, duplicating and deleting items in a plot's order list,
 * where groups nest and keep a frame around their members. A row holds a function, and edgeCases
 * calls it on a plot made for that row alone. Cases that need to see what the plot asks of its
 * window install a StepLog, which carries out the requests on the plot at once and records moves
 * and macros. Group frames are kept in reference coordinates while the boxes are given in low
 * ones, so one has to be mapped before the two are compared. Entry 1 is the root group throughout.
 */
#include "OrderListFixtures.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/TableObject.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <functional>

namespace
{

// A window that applies every step at once and notes what it was asked.
class StepLog : public PlotWindowLink
{
public:
    // Hooks itself into the plot and unhooks in the destructor, so the log has to die before the
    // plot. That holds in the cases because the log is a local of the case function while
    // edgeCases keeps the plot.
    explicit StepLog(Plot &p) : plot(p) { plot.setWindowLink(this); }
    ~StepLog() override { plot.setWindowLink(nullptr); }
    int getUndoMacroDepth() const override { return depth; }
    bool isLayoutWindow() const override { return false; }
    void buildResizePlot(const PlotDimensions &, const PlotDimensions &newDims) override
    {
        plot.doResizePlot(newDims, false);
    }
    QByteArray saveGeneralFits() const override { return {}; }
    void loadGeneralFits(const QByteArray &) override {}
    bool hasUndoSteps() const override { return true; }
    void beginUndoMacro(MiscStrings::MiscStringId) override
    {
        // macros just grows, while depth falls again in endUndoMacro. Together they tell how many
        // macros were opened and, with depth back at 0, that they were all closed.
        ++macros;
        ++depth;
    }
    void endUndoMacro() override { --depth; }
    void buildMoveOrderListItem(int entry, const QPointF &offset, bool repaint, bool recalc) override
    {
        // Noted before the move is applied, so the list shows the requests in the order they were
        // made.
        moved.append(entry);
        plot.moveListItem(entry, offset, true, repaint, recalc);
    }
    void buildDoRecalcGroupList(int group) override { plot.recalcGroupList(group); }
    int buildAddLabel(const PlotLabel &label, int group, int position, bool select, bool) override
    {
        return plot.doAddLabel(label, group, position, -1, select);
    }
    int buildAddObject(const PlotObject &object, int group, int position, bool select, bool) override
    {
        return plot.doAddObject(object, group, position, -1, select);
    }
    int buildAddGroup(int parent, int position, int groupClass) override
    {
        return plot.AddGroup(parent, position, groupClass, -1);
    }

    Plot &plot;
    int depth = 0;
    int macros = 0;
    QVector<int> moved;
};

using Case = std::function<void(Plot &)>;

// The order list can hold empty slots, so its size does not tell how many items there are.
int countInUse(const Plot &plot)
{
    int n = 0;
    for (const PListObject &item : plot.getOrderList())
        n += item.isEmpty() ? 0 : 1;
    return n;
}

} // namespace

// Has to stand outside the unnamed namespace, because the macro specialises a Qt template at
// global scope. It lets a std::function travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(Case)

class tst_PlotFramesMoves : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
};

void tst_PlotFramesMoves::edgeCases_data()
{
    QTest::addColumn<Case>("check");

    QTest::newRow("the selected plot frame moves alone") << Case([](Plot &plot) {
        MasterStyleGuard style;
        StepLog log(plot);
        plot.initPlotGroup();
        const int frame = plot.findNthObjectOfType(1, PlotDataObjectType, -1, 1);
        QVERIFY(frame > 0);
        const int box = addBox(plot, QRectF(400, 400, 50, 50));
        // The box is selected before the frame, yet the move must be requested for the frame
        // alone. The box already travels with the plot rectangle, and moving it as well would
        // shift it twice.
        plot.doSelectListItem(box, false);
        plot.doSelectListItem(frame, false);
        const QRectF plotRect = plot.getPlotSettings().dimensions.plotRect;
        // Stored positions are relative to the plot rectangle, so the box's
        // reference frame is what must stay.
        const QRectF stored = plot.MapRectLowToRef(boxOf(plot, box));
        plot.moveSelectedOrderListItems(1, QPointF(10, 5), false);
        QCOMPARE(log.moved, QVector<int>{frame});
        QCOMPARE(plot.MapRectLowToRef(boxOf(plot, box)), stored);
        QCOMPARE(plot.getPlotSettings().dimensions.plotRect, plotRect.translated(10, 5));
    });

    QTest::newRow("group frames follow upwards, the root's stays") << Case([](Plot &plot) {
        const int outer = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int inner = plot.AddGroup(outer, -1, GroupObject::UserGroup, -1);
        const int box = addBox(plot, QRectF(100, 100, 40, 40), inner);
        // A second member makes the outer frame larger than the inner one, so a mix-up of the two
        // would show.
        addBox(plot, QRectF(300, 300, 10, 10), outer);
        plot.calcAllFrames(outer);
        const QRectF root = groupFrame(plot, 1);
        // The box goes from (100, 100) to (50, 120). The inner frame must follow it, and the outer
        // one must then reach from there to the second box at (300, 300), while the root keeps its
        // old frame.
        plot.moveListItem(box, QPointF(-50, 20), true, false, true);
        const QRectF moved = plot.MapRectLowToRef(plot.getListItemFrame(box, 0, false));
        QCOMPARE(groupFrame(plot, inner), moved);
        // The entry after inner in the outer group is the second box, so the union covers both
        // members.
        QCOMPARE(groupFrame(plot, outer),
                 moved | plot.MapRectLowToRef(plot.getListItemFrame(plot.getOrderList().at(inner).next, 0, false)));
        QCOMPARE(groupFrame(plot, 1), root);
    });

    QTest::newRow("an emptied user group goes, the plot group keeps an empty frame") << Case([](Plot &plot) {
        const int user = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int onlyBox = addBox(plot, QRectF(10, 10, 20, 20), user);
        const int plotGroup = plot.AddGroup(1, -1, GroupObject::PlotGroup, -1);
        const int onlyText = addText(plot, QPointF(200, 200), QStringLiteral("generated"), plotGroup);
        plot.calcAllFrames(plotGroup);
        QVERIFY(!groupFrame(plot, plotGroup).isEmpty());
        plot.DeleteOrderListItem(onlyBox);
        // A user group left without members is removed by this call, so its index is invalid from
        // here on. The same call on the plot group below must keep the group and merely empty its
        // frame.
        plot.recalcGroupList(user);
        QVERIFY(!plot.isValidOrderListIndex(user));
        plot.DeleteOrderListItem(onlyText);
        plot.recalcGroupList(plotGroup);
        QVERIFY(plot.isValidGroupIndex(plotGroup));
        QVERIFY(groupFrame(plot, plotGroup).isEmpty());
        QVERIFY(plot.checkOrderList().isEmpty());
    });

    QTest::newRow("an item that is no group is never deleted by the walk") << Case([](Plot &plot) {
        const int box = addBox(plot, QRectF(10, 10, 20, 20));
        // A box has no members either, so a walk that looked at emptiness without checking for a
        // group would delete it.
        plot.recalcGroupList(box);
        QVERIFY(plot.isValidOrderListIndex(box));
    });

    QTest::newRow("the frame of hidden items only is empty") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int a = addBox(plot, QRectF(10, 10, 20, 20), group);
        const int b = addText(plot, QPointF(100, 100), QStringLiteral("hidden"), group);
        // Taken once while both items are visible, so that the empty result below is known to come
        // from hiding them.
        QVERIFY(!plot.getListFrame(a, 0).isEmpty());
        plot.getOrderList()[a].setVisible(false);
        plot.getOrderList()[b].setVisible(false);
        QVERIFY(plot.getListFrame(a, 0).isEmpty());
        QRectF frame;
        QCOMPARE(plot.recalcGroupFrame(group, frame, 0), 0);
    });

    QTest::newRow("calcAllFrames of the root changes nothing") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        addBox(plot, QRectF(10, 10, 20, 20), group);
        const QRectF stale(1, 2, 3, 4);
        // A made-up frame shows whether a call touched the group: it has to survive calcAllFrames
        // on the root and be replaced by calcAllFrames on the group itself.
        plot.getGroupObject(group)->frame = stale;
        const QRectF root = groupFrame(plot, 1);
        plot.calcAllFrames(1);
        QCOMPARE(groupFrame(plot, group), stale);
        QCOMPARE(groupFrame(plot, 1), root);
        plot.calcAllFrames(group);
        QVERIFY(groupFrame(plot, group) != stale);
    });

    QTest::newRow("a group resized to twice its width scales its members across") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int a = addBox(plot, QRectF(110, 120, 20, 30), group);
        const int b = addBox(plot, QRectF(150, 100, 50, 100), group);
        // The frame is set by hand to get round factors, 200 / 100 = 2 across and 1 down, measured
        // from the left edge at 100. Box a then moves from x = 110 to 100 + 10 * 2 = 120 and
        // widens from 20 to 40; box b moves from 150 to 200 and widens from 50 to 100. The
        // members' own bounds start at 110 and would give another factor.
        plot.getGroupObject(group)->frame = plot.MapRectLowToRef(QRectF(100, 100, 100, 100));
        plot.doResizeListItem(group, QRectF(100, 100, 200, 100), false, true);
        QCOMPARE(boxOf(plot, a), QRectF(120, 120, 40, 30));
        QCOMPARE(boxOf(plot, b), QRectF(200, 100, 100, 100));
    });

    QTest::newRow("a duplicate without a selection pushes no macro") << Case([](Plot &plot) {
        StepLog log(plot);
        addBox(plot, QRectF(10, 10, 20, 20));
        const int before = countInUse(plot);
        plot.duplicateSelectedOrderListItems(1, QPointF(20, 20));
        // The empty selection has to be noticed before a macro is opened, or an undo step with
        // nothing in it would be left behind.
        QCOMPARE(log.macros, 0);
        QCOMPARE(countInUse(plot), before);
    });

    QTest::newRow("a duplicate of a selected group adds moved copies, selected") << Case([](Plot &plot) {
        StepLog log(plot);
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int box = addBox(plot, QRectF(10, 10, 20, 20), group);
        addText(plot, QPointF(50, 50), QStringLiteral("inside"), group);
        plot.calcAllFrames(group);
        plot.doSelectListItem(group, false);
        const int before = countInUse(plot);
        plot.DuplicateSelection();
        QCOMPARE(log.macros, 1);
        QCOMPARE(log.depth, 0);
        // The group, its box and its text are each copied, which makes three more entries.
        QCOMPARE(countInUse(plot), before + 3);
        const QVector<int> selected = plot.getSelectedItemList(1);
        QCOMPARE(selected.size(), 1);
        QVERIFY(selected.first() != group);
        // The copied group's first member must be the copy of the box, so the duplicate keeps the
        // order of the members as well as their positions.
        const int copy = plot.getGroupIndex(selected.first());
        QCOMPARE(boxOf(plot, copy), boxOf(plot, box).translated(20, 20));
        QVERIFY(!plot.getOrderList().at(group).isSelected());
        QVERIFY(plot.checkOrderList().isEmpty());
    });

    QTest::newRow("a table inside a nested group is laid out") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int inner = plot.AddGroup(group, -1, GroupObject::UserGroup, -1);
        MPTable table;
        table.setTableSize(2, 2, true);
        table.setCellText(0, 0, QStringLiteral("a cell"));
        table.setCellText(1, 1, QStringLiteral("another"));
        // A frame far too small for two filled columns. It would still be there afterwards if the
        // layout walk from the root did not go down through both group levels.
        const QRectF stale(0, 0, 1, 1);
        table.setFrameRect(stale);
        const int entry = plot.doAddObject(PlotObject(new TableObject(QPointF(100, 100), table, Attributes())),
                                           inner, -1, -1);
        // The static cast is valid because this entry was created with a TableObject just above.
        auto *object = static_cast<TableObject *>(plot.getOrderListObject(entry));
        plot.recalcAllTables(1, 72);
        QVERIFY(object->getTable().getFrameRect() != stale);
    });
}

void tst_PlotFramesMoves::edgeCases()
{
    QFETCH(Case, check);
    auto plot = makePlot(1);
    // A failing check inside the function returns from that function alone, so code added after
    // this call would run even when the case has failed.
    check(*plot);
}

MP_TEST_MAIN(tst_PlotFramesMoves)
#include "tst_plotframesmoves.moc"
