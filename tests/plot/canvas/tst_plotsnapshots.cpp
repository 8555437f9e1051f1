/*
 * Covers marking generated text and old curve-fit tables for later removal, and restoring a plot
 * from saved entries, objects and labels. The marking rows follow one order: add items, mark them,
 * perhaps add new ones, then clear, so that only the items marked earlier go. The restore rows
 * copy a plot into a Snapshot, change the plot or the copy, and put the copy back. edgeCases gives
 * each row a new plot, so damage done by one row does not reach the next.
 */
#include "OrderListFixtures.h"
#include "plot/objects/TableObject.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <functional>

namespace
{

enum { MarkedFlag = 0x2 };

bool isMarked(const Plot &plot, int entry)
{
    // An entry without a label yields null here and counts as not marked.
    const PlotLabel *label = plot.getOrderListLabel(entry);
    return label && (label->flags & MarkedFlag);
}

int addTable(Plot &plot, bool fitTable, bool old, int group = 1)
{
    MPTable table;
    table.setCurveFitTable(fitTable);
    table.setCurveFitTableOld(old);
    return plot.doAddObject(PlotObject(new TableObject(QPointF(10, 10), table, Attributes())), group, -1, -1);
}

const MPTable &tableOf(Plot &plot, int entry)
{
    // The cast is unchecked, so the entry must hold a table. The tests look at the tables before
    // clearing removes them.
    return static_cast<const TableObject *>(plot.getOrderListObject(entry))->getTable();
}

// A snapshot of the in-use entries, holders and labels of a plot.
struct Snapshot {
    explicit Snapshot(const Plot &plot)
    {
        // Entry 0 is left out, whereas objects and labels are read from slot 0. Each value is
        // stored beside its original index, because entries link to each other by index and must
        // return to the same places.
        for (int e = 1; e < plot.getOrderList().size(); ++e)
            if (!plot.getOrderList().at(e).isEmpty()) {
                entryIndexes.append(e);
                entries.append(plot.getOrderList().at(e));
            }
        for (int i = 0; i < plot.getObjects().size(); ++i)
            if (!plot.getObjects().at(i).isEmpty()) {
                objectSlots.append(i);
                objects.append(plot.getObjects().at(i));
            }
        for (int i = 0; i < plot.getLabels().size(); ++i)
            if (!plot.getLabels().at(i).isFree()) {
                labelSlots.append(i);
                labels.append(plot.getLabels().at(i));
            }
    }
    bool restore(Plot &plot) const
    {
        // The lists work in pairs: position i of an index list says where position i of its value
        // list belongs.
        return plot.restoreOrderListState(entryIndexes, entries, objectSlots, objects, labelSlots, labels);
    }
    QVector<int> entryIndexes;
    QVector<PListObject> entries;
    QVector<int> objectSlots;
    QVector<PlotObject> objects;
    QVector<int> labelSlots;
    QVector<PlotLabel> labels;
};

// Moves the entry at index from to index to, with the links that name it.
void renumber(Snapshot &s, int from, int to)
{
    // A link can hold an entry index or its negative, so both forms are replaced. The entry keeps
    // its position in the saved lists; just the index stored beside it changes.
    for (int i = 0; i < s.entries.size(); ++i) {
        PListObject &item = s.entries[i];
        if (item.next == from)
            item.next = short(to);
        if (item.prev == from)
            item.prev = short(to);
        if (item.next == -from)
            item.next = short(-to);
        if (item.prev == -from)
            item.prev = short(-to);
        if (s.entryIndexes.at(i) == from)
            s.entryIndexes[i] = to;
    }
    for (PlotObject &holder : s.objects) {
        // Only groups have a firstMember, and the cast below is valid for them alone.
        if (holder.getType() != GroupObjectType)
            continue;
        auto *group = static_cast<GroupObject *>(holder.getObject());
        // Without this, a group whose first member was moved would still point to the old index.
        if (group->firstMember == from)
            group->firstMember = short(to);
    }
}

// QTest::ignoreMessage needs the exact text and fails the test if the message never arrives, so
// this must match the plot's output character for character.
const char *const RestartWarning =
    "Warning: an error occured restoring the plot order list. The plot will be restarted.";

using Case = std::function<void(Plot &)>;

} // namespace

Q_DECLARE_METATYPE(Case)

class tst_PlotSnapshots : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
};

void tst_PlotSnapshots::edgeCases_data()
{
    QTest::addColumn<Case>("check");
    QTest::newRow("marked text is found in a value-label group") << Case([](Plot &plot) {
        const int plotGroup = plot.AddGroup(1, -1, GroupObject::PlotGroup, -1);
        const int values = plot.AddGroup(plotGroup, -1, GroupObject::ValueLabelGroup, -1);
        const int first = addText(plot, QPointF(10, 10), QStringLiteral("1.5"), values, PlotLabel::ValueKind);
        addText(plot, QPointF(20, 10), QStringLiteral("2.5"), values, PlotLabel::ValueKind);
        const int outside = addText(plot, QPointF(30, 10), QStringLiteral("root"));
        // Nothing is marked yet, so the search gives -1 even though the group has two labels.
        QCOMPARE(plot.findMarkedText(values), -1);
        plot.markTextInGroup(plotGroup);
        QCOMPARE(plot.findMarkedText(values), first);
        // Marking the outer group reached the labels in the nested one, but the search does not go
        // down from the outer group to find them.
        QCOMPARE(plot.findMarkedText(plotGroup), -1);
        QVERIFY(!isMarked(plot, outside));
    });
    QTest::newRow("clearing marked text empties nested groups too") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::FitEquationGroup, -1);
        addText(plot, QPointF(10, 10), QStringLiteral("a"), group);
        const int inner = plot.AddGroup(group, -1, GroupObject::UserGroup, -1);
        addText(plot, QPointF(20, 10), QStringLiteral("b"), inner);
        addText(plot, QPointF(30, 10), QStringLiteral("c"), inner);
        addText(plot, QPointF(40, 10), QStringLiteral("d"), group);
        const int kept = addText(plot, QPointF(50, 10), QStringLiteral("kept"));
        plot.markTextInGroup(group);
        plot.clearMarkedText(group);
        // The labels a and d are gone and the inner group remains as the single member, now empty.
        // Clearing removes text, not the groups around it.
        QCOMPARE(plot.countObjectsInGroup(group), 1);
        QVERIFY(plot.isGroupEmpty(inner));
        QVERIFY(plot.getOrderListLabel(kept));
        QVERIFY(plot.checkOrderList().isEmpty());
    });
    QTest::newRow("unmarked text stays") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::FitEquationGroup, -1);
        const int a = addText(plot, QPointF(10, 10), QStringLiteral("a"), group);
        plot.markTextInGroup(group);
        // Added after marking, so it has no mark; this is how new text survives the clearing of
        // the old.
        const int fresh = addText(plot, QPointF(10, 30), QStringLiteral("new"), group);
        plot.clearMarkedText(group);
        QVERIFY(!plot.isValidOrderListIndex(a));
        QVERIFY(plot.isValidOrderListIndex(fresh));
    });
    QTest::newRow("old fit tables go, the others stay") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int fit = addTable(plot, true, false);
        const int nestedFit = addTable(plot, true, false, group);
        const int plain = addTable(plot, false, false);
        // Starts at the root and must reach the nested table too. The plain table stays unmarked
        // because it is not a curve-fit table.
        plot.markOldFitTables(1);
        QVERIFY(tableOf(plot, fit).isCurveFitTableOld());
        QVERIFY(tableOf(plot, nestedFit).isCurveFitTableOld());
        QVERIFY(!tableOf(plot, plain).isCurveFitTableOld());
        // This is a fit table in the same group as a marked one, but it was added after marking,
        // so clearing has to tell them apart by the old flag, not by the type.
        const int fresh = addTable(plot, true, false, group);
        plot.clearOldFitTables(1);
        QVERIFY(!plot.isValidOrderListIndex(fit));
        QVERIFY(!plot.isValidOrderListIndex(nestedFit));
        QVERIFY(plot.isValidOrderListIndex(plain));
        QVERIFY(plot.isValidOrderListIndex(fresh));
        QVERIFY(plot.checkOrderList().isEmpty());
    });
    QTest::newRow("a snapshot comes back as it was") << Case([](Plot &plot) {
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        addBox(plot, QRectF(10, 10, 20, 20), group);
        const int text = addText(plot, QPointF(50, 50), QStringLiteral("t"));
        plot.doSelectListItem(text, false);
        const Snapshot saved(plot);
        const QVector<PListObject> list = plot.getOrderList();
        // The plot changes in both directions, losing a group and gaining a label, so restoring
        // has to bring entries back and also drop the later one.
        plot.DeleteOrderListItem(group);
        addText(plot, QPointF(90, 90), QStringLiteral("later"));
        QVERIFY(saved.restore(plot));
        // Whole entries are compared, so links and flags, including the selection, must return
        // exactly.
        QVERIFY(plot.getOrderList() == list);
        QVERIFY(plot.getOrderList().at(text).isSelected());
    });
    QTest::newRow("an index beyond the list grows it by whole steps") << Case([](Plot &plot) {
        const int text = addText(plot, QPointF(50, 50), QStringLiteral("far"));
        QCOMPARE(plot.getOrderList().size(), 100);
        Snapshot saved(plot);
        renumber(saved, text, 250);
        QVERIFY(saved.restore(plot));
        // Entry 250 needs at least 251 places; the list grows from 100 to 400 rather than to the
        // bare minimum.
        QCOMPARE(plot.getOrderList().size(), 400);
        QCOMPARE(plot.getOrderListLabel(250)->getText(), QStringLiteral("far"));
        QVERIFY(plot.checkOrderList().isEmpty());
    });
    QTest::newRow("an index of 1200 restarts the plot") << Case([](Plot &plot) {
        const int text = addText(plot, QPointF(50, 50), QStringLiteral("too far"));
        addBox(plot, QRectF(10, 10, 20, 20));
        Snapshot saved(plot);
        renumber(saved, text, 1200);
        // The expected message has to be announced before the call that prints it.
        QTest::ignoreMessage(QtDebugMsg, RestartWarning);
        QVERIFY(!saved.restore(plot));
        // The failed restore leaves a usable plot, not a half-filled one: the stores have their
        // starting sizes of 100, 50 and 50, root group 1 exists, and the link check reports
        // nothing.
        QCOMPARE(plot.getOrderList().size(), 100);
        QCOMPARE(plot.getObjects().size(), 50);
        QCOMPARE(plot.getLabels().size(), 50);
        QVERIFY(plot.isValidGroupIndex(1));
        QCOMPARE(plot.getGroupIndex(1), -1);
        QVERIFY(plot.checkOrderList().isEmpty());
    });
    QTest::newRow("a label slot beyond the store restarts the plot") << Case([](Plot &plot) {
        addText(plot, QPointF(50, 50), QStringLiteral("a"));
        Snapshot saved(plot);
        // Only the slot is wrong here and the entries are intact. Unlike an entry index of 250, a
        // label slot of 500 is refused rather than met by growth.
        saved.labelSlots.first() = 500;
        QTest::ignoreMessage(QtDebugMsg, RestartWarning);
        QVERIFY(!saved.restore(plot));
        QCOMPARE(plot.getGroupIndex(1), -1);
    });
}

void tst_PlotSnapshots::edgeCases()
{
    QFETCH(Case, check);
    auto plot = makePlot(1);
    // The row's checks end only its own function when they fail, so nothing may follow that
    // depends on them.
    check(*plot);
}

MP_TEST_MAIN(tst_PlotSnapshots)
#include "tst_plotsnapshots.moc"
