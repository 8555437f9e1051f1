/*
 * Drives a plot's order list, the tree of entries and groups that name slots in an object store
 * and a label store, through edits, damage and size limits. One test makes thousands of seeded
 * random edits and asks checkOrderList for a fault after each. Another breaks a copy of a small
 * sound tree in one way per row and expects both the check and replaceOrderList to refuse it. The
 * last walks through edge cases of filling, reusing, growing and deleting. Throughout, entry 0 is
 * unused, entry 1 is the root group, and an empty text from checkOrderList means the list is
 * sound.
 */
#include "PlotFixtures.h"
#include "core/MPException.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"

#include <QRandomGenerator>
#include <QtTest>

namespace
{

// The number becomes the label's text, so labels made at different steps can be told apart.
PlotLabel someLabel(int n)
{
    PlotLabel label;
    label.init();
    label.setText(QString::number(n));
    return label;
}

// An object that is not a group: it takes a slot in the object store but cannot hold members.
PlotObject someBox()
{
    return PlotObject(new LegendBoxObject(QRectF(100, 100, 500, 300), Attributes()));
}

// In-use entries of the list, or only the groups among them.
QVector<int> usedEntries(const Plot &plot, bool groupsOnly)
{
    // Starts at 1 because entry 0 never stands for an item. The result is in ascending order and
    // holds the root as long as that is in use.
    QVector<int> found;
    for (int e = 1; e < plot.getOrderList().size(); ++e)
        if (plot.isValidOrderListIndex(e) && (!groupsOnly || plot.isValidGroupIndex(e)))
            found.append(e);
    return found;
}

int countUsed(const QVector<PlotLabel> &labels)
{
    return int(std::count_if(labels.begin(), labels.end(), [](const PlotLabel &l) { return !l.isFree(); }));
}

// Groups are counted too, since each keeps its GroupObject in this store: a plot with nothing but
// its root gives 1.
int countUsed(const QVector<PlotObject> &objects)
{
    return int(std::count_if(objects.begin(), objects.end(), [](const PlotObject &o) { return !o.isEmpty(); }));
}

// One value per row of damagedListsAreRefused. A value without a case in its switch would leave
// the copy sound, and the test would fail because no fault is found.
enum Damage {
    NonZeroEntry0,
    RootMissing,
    NextOutOfRange,
    PreviousOutOfRange,
    ChainEndsAtAnotherGroup,
    Cycle,
    EntryInTwoChains,
    GroupAtIndex0,
    SlotBeyondStore,
    SlotNamedTwice,
    SlotInUseWithoutEntry,
    EntryInNoChain,
    FirstMemberOutOfRange,
    StoreBeyondLimit
};

// The root holding a group (entry 2) with two labels (3, 4), then a label (5).
std::unique_ptr<Plot> smallTree()
{
    // The damage cases address these entries by number, so the order of the calls matters: the
    // group gets entry 2 and the labels entries 3 to 5, with label slots 0 to 2. Another call in
    // between would shift the numbers.
    auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    plot->doAddLabel(someLabel(3), group, -1, -1);
    plot->doAddLabel(someLabel(4), group, -1, -1);
    plot->doAddLabel(someLabel(5), 1, -1, -1);
    return plot;
}

} // namespace

class tst_OrderListCheck : public QObject
{
    Q_OBJECT
private slots:
    void randomEditsKeepTheListSound_data();
    void randomEditsKeepTheListSound();
    void damagedListsAreRefused_data();
    void damagedListsAreRefused();
    void storeEdges_data();
    void storeEdges();
};

void tst_OrderListCheck::randomEditsKeepTheListSound_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    // The share of inserting steps: of 3 * weight + 5 equally likely operations, 3 * weight add
    // something. Weight 3 gives 9 of 14, weight 12 gives 36 of 41 and weight 1 gives 3 of 8.
    QTest::addColumn<int>("insertWeight");
    // Set only where the steps and the weight are enough to fill a store; the checks after the
    // loop depend on it. Changing the seed, steps or weight of that row may keep it from getting
    // there.
    QTest::addColumn<bool>("fills");
    QTest::newRow("balanced") << 1u << 4000 << 3 << false;
    QTest::newRow("filling to the limits") << 20260401u << 6000 << 12 << true;
    QTest::newRow("mostly removing") << 77u << 3000 << 1 << false;
}

void tst_OrderListCheck::randomEditsKeepTheListSound()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(int, insertWeight);
    QFETCH(bool, fills);
    // A fixed seed repeats the same edits on each run, so a reported step number can be reached
    // again.
    QRandomGenerator random(seed);
    auto plot = makePlot(1);
    // Needs a list that is not empty. The root therefore has to survive every operation, or the
    // next step would have no group to pick.
    const auto pick = [&random](const QVector<int> &from) { return from.at(random.bounded(from.size())); };
    // A member of the group, past its end, or no position at all.
    const auto positionIn = [&](int) {
        // A quarter of the draws give -1, a quarter any number up to 1299, used or not, and half
        // an entry in use. The group passed in is not looked at, so the position often belongs to
        // some other group.
        switch (random.bounded(4)) {
        case 0:
            return -1;
        case 1:
            return int(random.bounded(1300));
        default: {
            const QVector<int> all = usedEntries(*plot, false);
            return pick(all);
        }
        }
    };
    int maxEntries = 0;
    bool storeWasFull = false;
    for (int step = 0; step < steps; ++step) {
        const QVector<int> groups = usedEntries(*plot, true);
        const QVector<int> entries = usedEntries(*plot, false);
        // With weight 3 this draws 0 to 13: 0 to 2 add a label, 3 to 5 an object, 6 to 8 a group,
        // 9 moves, 10 and 11 delete, 12 erases and 13 grows. A move drawn while only the root
        // exists falls through to growing.
        const int op = random.bounded(insertWeight * 3 + 5);
        QString what;
        if (op < insertWeight) {
            const int g = pick(groups);
            plot->doAddLabel(someLabel(step), g, positionIn(g), -1);
            what = "label";
        } else if (op < 2 * insertWeight) {
            const int g = pick(groups);
            plot->doAddObject(someBox(), g, positionIn(g), -1);
            what = "object";
        } else if (op < 3 * insertWeight) {
            const int g = pick(groups);
            // One time in four the parent is any number up to 1299, which may be free, a label or
            // past the end of the list.
            plot->AddGroup(random.bounded(4) == 0 ? int(random.bounded(1300)) : g, positionIn(g),
                           GroupObject::UserGroup, -1);
            what = "group";
        } else if (op == 3 * insertWeight && entries.size() > 1) {
            // Moves an item into any group, its own subtree included: that
            // link is refused, and the item goes to the root instead.
            const int e = pick(entries);
            // The root is left where it is, since all other entries hang below it.
            if (e != 1) {
                plot->UnlinkOrderListItem(e);
                const int g = pick(groups);
                plot->LinkOrderListItem(g, positionIn(g), e);
                // Refused when the first link was taken.
                plot->LinkOrderListItem(1, -1, e);
            }
            what = "move";
        } else if (op == 3 * insertWeight + 1 || op == 3 * insertWeight + 2) {
            // The root can be picked here as well, and the list must still be sound afterwards.
            plot->DeleteOrderListItem(pick(entries));
            what = "delete";
        } else if (op == 3 * insertWeight + 3) {
            const int g = pick(groups);
            // Erasing the root empties the whole plot, so it is let through only one time in
            // eight; otherwise the tree would seldom get large.
            if (g != 1 || random.bounded(8) == 0)
                plot->ClearGroupList(g);
            what = "erase";
        } else {
            // Growing by zero is among the cases, as are requests that go beyond what is left up
            // to a store's limit.
            const int n = int(random.bounded(150));
            switch (random.bounded(3)) {
            case 0:
                plot->moreObjects(n);
                break;
            case 1:
                plot->morePlotLabels(n);
                break;
            default:
                plot->moreOrderListItems(n);
            }
            what = "grow";
        }
        // Checked after each step, not once at the end, so that the message names the edit that
        // caused the fault.
        const QString fault = plot->checkOrderList();
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(what, fault)));
        maxEntries = std::max(maxEntries, int(usedEntries(*plot, false).size()));
        // Remembered across steps, because a later delete or erase can clear the flags again.
        storeWasFull = storeWasFull || plot->hasTooManyObjects() || plot->hasTooManyLabels();
    }
    // The filling run went past the first sizes and up to a store's limit.
    if (fills) {
        QVERIFY(maxEntries > Plot::OrderListStart);
        QVERIFY(storeWasFull);
    }
}

void tst_OrderListCheck::damagedListsAreRefused_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("entry 0 not zero") << int(NonZeroEntry0);
    QTest::newRow("no root group") << int(RootMissing);
    QTest::newRow("next out of range") << int(NextOutOfRange);
    QTest::newRow("previous out of range") << int(PreviousOutOfRange);
    QTest::newRow("chain ends at another group") << int(ChainEndsAtAnotherGroup);
    QTest::newRow("cycle") << int(Cycle);
    QTest::newRow("entry in two chains") << int(EntryInTwoChains);
    QTest::newRow("group at index 0") << int(GroupAtIndex0);
    QTest::newRow("slot beyond its store") << int(SlotBeyondStore);
    QTest::newRow("slot named twice") << int(SlotNamedTwice);
    QTest::newRow("slot in use without an entry") << int(SlotInUseWithoutEntry);
    QTest::newRow("entry in no chain") << int(EntryInNoChain);
    QTest::newRow("first member out of range") << int(FirstMemberOutOfRange);
    QTest::newRow("store beyond its limit") << int(StoreBeyondLimit);
}

void tst_OrderListCheck::damagedListsAreRefused()
{
    QFETCH(int, damage);
    auto plot = smallTree();
    // The tree has to be sound to begin with, or a refusal further down would prove nothing about
    // the damage.
    QVERIFY(plot->checkOrderList().isEmpty());
    QVector<PListObject> list = plot->getOrderList();
    QVector<PlotObject> objects = plot->getObjects();
    QVector<PlotLabel> labels = plot->getLabels();
    // Only for entries that are groups: the cast is unchecked, and a label's index would point
    // into the wrong store.
    const auto groupOf = [&](int entry) { return static_cast<GroupObject *>(objects[list[entry].index].getObject()); };
    switch (damage) {
    case NonZeroEntry0:
        // Entry 0 has to stay all zero, although no chain leads to it.
        list[0].next = 3;
        break;
    case RootMissing:
        list[1].flags = PListObject::FreeFlag;
        break;
    case NextOutOfRange:
        list[3].next = 3000;
        break;
    case PreviousOutOfRange:
        // Negative links name a group, so this one points to a group far past the end of the list.
        list[4].prev = -3000;
        break;
    case ChainEndsAtAnotherGroup:
        // The last member of a chain links back to its group as a negative number. Entry 4 belongs
        // to group 2 and should end with -2; -1 claims the root instead.
        list[4].next = -1;
        break;
    case Cycle:
        // Entries 3 and 4 now follow each other, so the chain never reaches the negative link that
        // closes it.
        list[4].next = 3;
        break;
    case EntryInTwoChains:
        // Entry 4 is also the root's last member.
        list[5].next = 4;
        break;
    case GroupAtIndex0:
        // Zero is neither a positive entry number nor a negated group number, so the chain has no
        // valid end.
        list[3].next = 0;
        break;
    case SlotBeyondStore:
        // Slots count from 0, so the store's size is the first number past its end.
        list[5].index = short(labels.size());
        break;
    case SlotNamedTwice:
        // Entry 5 gives up its own slot for that of entry 4, which also leaves label slot 2 in use
        // with no entry naming it.
        list[5].index = list[4].index;
        break;
    case SlotInUseWithoutEntry:
        // An initialised label counts as in use, and no entry names slot 40.
        labels[40].init();
        break;
    case EntryInNoChain:
        // The entry and its label slot agree with each other and its links name the root, yet no
        // chain leads to entry 50.
        list[50] = PListObject(PListObject::VisibleFlag, PListObject::LabelKind, 40, -1, -1);
        labels[40].init();
        break;
    case FirstMemberOutOfRange:
        groupOf(2)->firstMember = 2000;
        break;
    case StoreBeyondLimit:
        labels.resize(Plot::LabelStoreMax + 1);
        break;
    }
    QVERIFY(!Plot::checkOrderList(list, objects, labels).isEmpty());
    const QVector<PListObject> before = plot->getOrderList();
    try {
        // Must throw before it takes anything over; returning normally fails the row.
        plot->replaceOrderList(list, objects, labels);
        QFAIL("a damaged list was taken");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), int(MP::WrongRecordTag));
        QCOMPARE(int(e.errorStringId), int(ErrorStrings::Err14));
    }
    QCOMPARE(plot->getOrderList(), before);
    // Every walk over the damaged list ends.
    std::swap(list, plot->getOrderList());
    // Swapping puts the damaged data into the plot without passing the check that has just refused
    // it. The results of the walks do not matter, only that each call returns, also when started
    // from entry 0 or from free entries.
    std::swap(objects, plot->getObjects());
    std::swap(labels, plot->getLabels());
    for (int e = 0; e < plot->getOrderList().size(); ++e) {
        plot->findOrderListEnd(e);
        plot->findBaseGroup(e);
        plot->countObjectsInGroup(e);
        plot->findNthObjectOfType(e, 0, -1, 3);
    }
    // The plot gets its own sound data back before it is destroyed.
    std::swap(list, plot->getOrderList());
    std::swap(objects, plot->getObjects());
    std::swap(labels, plot->getLabels());
}

void tst_OrderListCheck::storeEdges_data()
{
    // The text selects the branch in storeEdges; one that matches no branch ends in the failure at
    // the bottom.
    QTest::addColumn<QString>("edge");
    QTest::newRow("501st object refused, erasing clears the flag") << "objects full";
    QTest::newRow("501st label refused, erasing clears the flag") << "labels full";
    QTest::newRow("lowest free slot reused before growing") << "reuse";
    QTest::newRow("stores grow in steps to their limits") << "growth";
    QTest::newRow("invalid group links into the root") << "invalid group";
    QTest::newRow("text plot loses its plot frame") << "text plot";
    QTest::newRow("deleting a group erases its nested members") << "nested delete";
    QTest::newRow("nth object searched depth first") << "depth first";
}

void tst_OrderListCheck::storeEdges()
{
    QFETCH(QString, edge);
    auto plot = makePlot(1);
    if (edge == "objects full" || edge == "labels full") {
        const bool objects = edge == "objects full";
        int added = 0;
        QVector<int> entries;
        for (;;) {
            const int e = objects ? plot->doAddObject(someBox(), 1, -1, -1) : plot->doAddLabel(someLabel(0), 1, -1, -1);
            // A negative entry number is how a full store refuses an item. It is also the only way
            // out of this loop.
            if (e < 0)
                break;
            entries.append(e);
            ++added;
        }
        // The root group takes one object slot.
        QCOMPARE(added, objects ? 499 : 500);
        QCOMPARE(objects ? plot->getObjects().size() : plot->getLabels().size(), 500);
        QCOMPARE(objects ? plot->hasTooManyObjects() : plot->hasTooManyLabels(), true);
        // Each store has its own flag: filling one must not mark the other.
        QCOMPARE(objects ? plot->hasTooManyLabels() : plot->hasTooManyObjects(), false);
        // Any item will do, not just the last one added, so one from the middle is taken.
        plot->DeleteOrderListItem(entries.at(entries.size() / 2));
        QVERIFY(!plot->hasTooManyObjects() && !plot->hasTooManyLabels());
        QVERIFY(plot->checkOrderList().isEmpty());
    } else if (edge == "reuse") {
        const int a = plot->doAddLabel(someLabel(1), 1, -1, -1);
        const int b = plot->doAddLabel(someLabel(2), 1, -1, -1);
        plot->doAddLabel(someLabel(3), 1, -1, -1);
        // The slot of the second label, freed last. Being above 0, it shows that the new label
        // takes the lowest free slot and not the one freed most recently.
        const int freedSlot = plot->getOrderList().at(b).index;
        plot->DeleteOrderListItem(a);
        plot->DeleteOrderListItem(b);
        const int again = plot->doAddLabel(someLabel(4), 1, -1, -1);
        QCOMPARE(again, a);
        QCOMPARE(int(plot->getOrderList().at(again).index), 0);
        QVERIFY(freedSlot > 0);
        QCOMPARE(plot->getLabels().size(), 50);
        QCOMPARE(plot->getOrderList().size(), 100);
    } else if (edge == "growth") {
        QVector<int> listSizes{plot->getOrderList().size()};
        QVector<int> objectSizes{plot->getObjects().size()};
        QVector<int> labelSizes{plot->getLabels().size()};
        // Gives 650 attempts for each store, more than either can take, so both reach their limits
        // and the rest are refused.
        for (int i = 0; i < 1300; ++i) {
            if (i % 2)
                plot->doAddObject(someBox(), 1, -1, -1);
            else
                plot->doAddLabel(someLabel(i), 1, -1, -1);
            if (listSizes.last() != plot->getOrderList().size())
                listSizes.append(plot->getOrderList().size());
            if (objectSizes.last() != plot->getObjects().size())
                objectSizes.append(plot->getObjects().size());
            if (labelSizes.last() != plot->getLabels().size())
                labelSizes.append(plot->getLabels().size());
        }
        // Entry 0, the root, 499 boxes and 500 labels need 1001 entries, one more than 1000, hence
        // the last step to 1100.
        QCOMPARE(listSizes, (QVector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}));
        QCOMPARE(objectSizes, (QVector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
        QCOMPARE(labelSizes, (QVector<int>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
        // These calls return true when there is no room left to grow.
        QVERIFY(plot->moreObjects(50));
        QVERIFY(plot->morePlotLabels(50));
        // Asks for 500 more but gets only the 100 left up to the limit of 1200. A shortened
        // request still counts as grown; the next one, for a single entry, does not.
        QVERIFY(!plot->moreOrderListItems(500));
        QVERIFY(plot->checkOrderList().isEmpty());
        QCOMPARE(plot->getOrderList().size(), 1200);
        QVERIFY(plot->moreOrderListItems(1));
    } else if (edge == "invalid group") {
        const int label = plot->doAddLabel(someLabel(1), 1, -1, -1);
        // In turn an entry that is a label, the unused entry 0, a number past the current 100
        // entries, and one past the list's limit as well.
        for (int group : {label, 0, 999, 5000}) {
            const int e = plot->doAddLabel(someLabel(2), group, -1, -1);
            QCOMPARE(plot->findBaseGroup(e), 1);
        }
        QVERIFY(plot->checkOrderList().isEmpty());
    } else if (edge == "text plot") {
        const int group = plot->initPlotGroup();
        QVERIFY(plot->findNthObjectOfType(group, PlotDataObjectType, -1, 1) > 0);
        plot->getPlotSettings().setPlotType(16);
        // Calling it again keeps the existing group and its entry number, but takes the frame
        // object out to suit the new plot type.
        QCOMPARE(plot->initPlotGroup(), group);
        QCOMPARE(plot->findNthObjectOfType(group, PlotDataObjectType, -1, 1), -1);
        QVERIFY(plot->checkOrderList().isEmpty());
    } else if (edge == "nested delete") {
        const int outer = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int inner = plot->AddGroup(outer, -1, GroupObject::UserGroup, -1);
        plot->doAddLabel(someLabel(1), inner, -1, -1);
        plot->doAddObject(someBox(), inner, -1, -1);
        plot->doAddLabel(someLabel(2), outer, -1, -1);
        plot->DeleteOrderListItem(outer);
        // Deleting the outer group has to reach the inner one and its members too, leaving just
        // the root.
        QCOMPARE(usedEntries(*plot, false), QVector<int>{1});
        QCOMPARE(countUsed(plot->getLabels()), 0);
        // The one object left is the root's own group; the box and both nested groups are gone.
        QCOMPARE(countUsed(plot->getObjects()), 1);
        QVERIFY(plot->checkOrderList().isEmpty());
    } else if (edge == "depth first") {
        const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int nested = plot->doAddLabel(someLabel(1), group, -1, -1);
        const int after = plot->doAddLabel(someLabel(2), 1, -1, -1);
        // The first match is the label inside the group, although the other label is a direct
        // member of the root: a group's members are searched before the entry that follows the
        // group.
        QCOMPARE(plot->findNthObjectOfType(1, 0, -1, 1), nested);
        QVERIFY(after != nested);
    } else {
        QFAIL("unknown row");
    }
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here as well; the test would not link without it.
MP_TEST_MAIN(tst_OrderListCheck)
#include "tst_orderlistcheck.moc"
