/*
 * Exercises the order list of a plot, the linked table that says what is drawn and in which order.
 * An entry points to a slot in the object store or the label store, and a group keeps its members
 * as a chain that starts at firstMember, runs through next and closes with the negative of the
 * group's own entry. The tests build small plots, add, link, search, delete or damage entries, and
 * then check the links, the stores or the rendered pixels. At 72 dots per inch and scale 1, low
 * coordinates are pixels of a 600 by 600 page, so the same numbers serve for placing items and for
 * probing the image. Test functions build their own plot, and the one application-wide setting
 * they change, the unit system, is put back by a guard object.
 */
#include "PlotFixtures.h"
#include "docfiles/PlotFile.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{

// A plot whose legend layout is seen from outside: the box it lays out for
// an output is a fixed one.
class LegendPlot : public Plot
{
public:
    // The root group gets the whole window as its frame, converted to reference coordinates
    // because that is how frames are stored. The page has to be initialised first, as both the
    // window frame and the mapping come from it.
    LegendPlot() : Plot(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr)
    {
        getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
        if (GroupObject *root = getGroupObject(1))
            root->frame = MapRectLowToRef(getPlotSettings().dimensions.windowFrame);
    }
    // Returns the preset box instead of measuring anything, counts the call and notes which entry
    // was being laid out. laidOut has to be set before a drawing that asks for a layout, because
    // its initial value is an empty rectangle.
    QRectF calcLegendBox(QPainter *, int entry, double, double, const QRectF &) override
    {
        ++layouts;
        boxDuringLayout = entry;
        return laidOut;
    }
    int layouts = 0;
    int boxDuringLayout = -1;
    QRectF laidOut;
};

// Builds a label that belongs to no plot yet; the position is given in low coordinates and stored
// in reference coordinates. The style list is checked before run 0 is changed, so the run is there
// to receive the size of 12 points that the resize test later expects to see doubled.
PlotLabel textLabel(const Plot &plot, const QPointF &low, const QString &text, short kind = 0, short id = 0)
{
    PlotLabel label;
    label.init();
    label.label.checkForEmptyStyleList();
    label.label.getStyleRun(0).setPointSize(12);
    label.setText(text);
    label.kind = kind;
    label.labelId = id;
    label.position = plot.MapPtLowToRef(low);
    return label;
}

// Appends a legend box to the end of the group's chain and returns its order-list entry, or -1
// when the object store is full. The first -1 stands where an entry to insert before could be
// named.
int addBox(Plot &plot, int group, const QRectF &low, const Attributes &attributes = Attributes())
{
    return plot.doAddObject(PlotObject(new LegendBoxObject(plot.MapRectLowToRef(low), attributes)), group, -1, -1);
}

// The members of a group in chain order.
QVector<int> members(const Plot &plot, int group)
{
    // An empty group yields an empty result, since getGroupIndex then gives the negative end mark
    // and the loop never starts. The limit of 100 members ends the walk even if the links run in a
    // circle.
    QVector<int> found;
    int entry = plot.getGroupIndex(group);
    while (entry > 0 && found.size() < 100) {
        found.append(entry);
        entry = plot.getOrderList().at(entry).next;
    }
    return found;
}

// The output kinds used here are 0 for the screen, 1 for a picture and 2 for print. The dpi
// argument is handed to the image alone; the list is drawn at 72 whatever its value.
QImage drawList(Plot &plot, int outputKind = 1, bool onScreen = false, double dpi = 72)
{
    QImage image = whiteImage(600, 600, dpi);
    QPainter p(&image);
    plot.drawOrderList(&p, QRectF(0, 0, 600, 600), 72, 1, 1, onScreen, outputKind);
    return image;
}

// Columns of a row that carry ink.
QVector<int> inkColumns(const QImage &image, int y, int from, int to)
{
    // Every colour other than pure white counts as ink, so faint or half transparent lines are
    // found too. Both ends of the column range are included.
    QVector<int> found;
    for (int x = from; x <= to; ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255))
            found.append(x);
    return found;
}

// Switches the unit system for the length of a scope. A failing QCOMPARE returns from the test at
// once, so restoring in the destructor keeps a failed test from leaving its units to the tests
// after it.
class MetricGuard
{
public:
    // The initialiser list runs before the body, so the old setting is read before it is
    // overwritten.
    explicit MetricGuard(bool metric) : saved(MPApplication::instance()->isMetricUnits())
    {
        MPApplication::instance()->setEnglishOrMetric(metric);
    }
    ~MetricGuard() { MPApplication::instance()->setEnglishOrMetric(saved); }

private:
    bool saved;
};

} // namespace

// QtTest calls the private slots by itself. A slot ending in _data fills the table from which the
// slot of the same name is run once per row, with QFETCH reading the columns by name.
class tst_PlotOrderList : public QObject
{
    Q_OBJECT
private slots:
    void newPlotStartsItsList();
    void labelStoreGrowsTo500();
    void objectStoreStopsAt500();
    void freedEntryAndSlotAreTakenAgain_data();
    void freedEntryAndSlotAreTakenAgain();
    void appendingARunAsOneByOne_data();
    void appendingARunAsOneByOne();
    void addingLabelsInARunAsOneByOne_data();
    void addingLabelsInARunAsOneByOne();
    void linkingKeepsChainsClosed();
    void insertingAtTheFirstMember();
    void invalidGroupLinksIntoRoot();
    void unlinkingTheOnlyMember();
    void deletingAGroupErasesItsMembers();
    void searchesByTypeAndClass();
    void plotGroupAndFrame();
    void objectTypes();
    void damagedLinksEndEveryWalk_data();
    void damagedLinksEndEveryWalk();
    void rootErasesWithTheBackground();
    void pageGrid_data();
    void pageGrid();
    void gridOnScreenOnly();
    void legendLaidOutForPictureAndRestored();
    void selectionMarksFollowTheClass();
    void groupMovesAndResizesItsMembers();
    void legendGroupResizeSetsItsBox();
    void groupBounds();
    void legendSamplesDrawnInTheList();
    void hugeDashedBoxDrawsItsShownSides();
    void markerRadius_data();
    void markerRadius();
    void lookAtIt();
};

void tst_PlotOrderList::newPlotStartsItsList()
{
    // Entry 0 is all zeros and entry 1 is the root group, whose object sits in slot 0. The real
    // items therefore start at entry 2, and no item has entry 0, which is why walks can go on
    // while an entry is greater than 0.
    const auto plot = makePlot(1);
    QCOMPARE(plot->getOrderList().size(), 100);
    QCOMPARE(plot->getObjects().size(), 50);
    QCOMPARE(plot->getLabels().size(), 50);
    QCOMPARE(plot->getOrderList().at(0), PListObject(0, 0, 0, 0, 0));
    const PListObject &root = plot->getOrderList().at(1);
    QCOMPARE(root, PListObject(4, 2, 0, -1, -1));
    const GroupObject *group = plot->getGroupObject(1);
    QVERIFY(group);
    QCOMPARE(group->groupClass, short(1));
    QCOMPARE(group->firstMember, short(-1));
    QCOMPARE(plot->getOrderList().at(2), PListObject(1, 2, -1, -1, -1));
    // The root is not reported as empty even though its firstMember is the end mark -1. A user
    // group in the same state is reported as empty.
    QVERIFY(!plot->isGroupEmpty(1));
}

void tst_PlotOrderList::labelStoreGrowsTo500()
{
    const auto plot = makePlot(1);
    // nextPlotLabel finds a slot but does not reserve it. Setting flags to 0 marks the slot as
    // taken; without that the same slot would be returned again on the next turn.
    for (int i = 0; i < 500; ++i) {
        const int slot = plot->nextPlotLabel();
        QCOMPARE(slot, i);
        plot->getLabels()[slot].flags = 0;
    }
    QCOMPARE(plot->getLabels().size(), 500);
    QVERIFY(!plot->hasTooManyLabels());
    // The warning flag is raised by the refused request, not by filling the last slot: with 500
    // labels in use it is still false. Clearing slot 77 makes that slot the next one handed out.
    QCOMPARE(plot->nextPlotLabel(), -1);
    QVERIFY(plot->hasTooManyLabels());
    plot->getLabels()[77].clearLabel();
    QCOMPARE(plot->nextPlotLabel(), 77);
}

void tst_PlotOrderList::objectStoreStopsAt500()
{
    const auto plot = makePlot(1);
    int last = -1;
    // The root group already occupies one object slot, so 499 boxes fill the store of 500 and the
    // next one is refused.
    for (int i = 0; i < 499; ++i)
        last = addBox(*plot, 1, QRectF(i % 50, 10, 5, 5));
    QVERIFY(last > 0);
    QCOMPARE(plot->getObjects().size(), 500);
    QCOMPARE(addBox(*plot, 1, QRectF(0, 0, 5, 5)), -1);
    QVERIFY(plot->hasTooManyObjects());
    // Deleting one item frees its slot and also takes back the warning flag, after which adding
    // works again.
    plot->DeleteOrderListItem(last);
    QVERIFY(!plot->hasTooManyObjects());
    QVERIFY(addBox(*plot, 1, QRectF(0, 0, 5, 5)) > 0);
}

void tst_PlotOrderList::freedEntryAndSlotAreTakenAgain_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("deleted");
    QTest::newRow("first") << 5 << 0;
    QTest::newRow("middle") << 5 << 2;
    QTest::newRow("last") << 5 << 4;
    // Past the first 100 entries and 50 slots, so both stores have grown.
    QTest::newRow("grown stores") << 120 << 60;
}

// A new item takes the lowest free order-list entry and object slot, as
// files written after a deletion depend on, and still joins the end of
// its group's chain.
void tst_PlotOrderList::freedEntryAndSlotAreTakenAgain()
{
    QFETCH(int, boxes);
    QFETCH(int, deleted);
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    // The group takes entry 2 and slot 1, so the boxes start at entry 3 and slot 2. In the row
    // "middle" the boxes hold entries 3 to 7, and the one deleted is entry 5 with slot 4.
    QVector<int> entries;
    for (int i = 0; i < boxes; ++i)
        entries.append(addBox(*plot, group, QRectF(i % 50, 10, 5, 5)));
    QVERIFY(!entries.contains(-1));
    const int entry = entries.at(deleted);
    // The slot has to be read before the deletion, because a freed entry no longer holds an index.
    const int slot = plot->getOrderList().at(entry).index;
    plot->DeleteOrderListItem(entry);
    QCOMPARE(plot->countObjectsInGroup(group), boxes - 1);
    const int added = addBox(*plot, group, QRectF(0, 0, 5, 5));
    QCOMPARE(added, entry);
    QCOMPARE(int(plot->getOrderList().at(added).index), slot);
    QCOMPARE(plot->countObjectsInGroup(group), boxes);
    // Position in the table and position in the chain are independent. In the row "middle" the new
    // box sits in entry 5 but comes after entry 7 in the chain, and it carries the end mark -2.
    QCOMPARE(plot->findOrderListEnd(plot->getGroupIndex(group)), added);
    QCOMPARE(plot->getOrderList().at(added).next, short(-group));
    // The next one takes a fresh entry past every one in use.
    const int next = addBox(*plot, group, QRectF(0, 0, 5, 5));
    // The entries vector still lists the deleted entry, which is in use again by now, so its
    // maximum is the highest entry taken. With entries 3 to 7 the next box gets 8.
    QCOMPARE(next, *std::max_element(entries.cbegin(), entries.cend()) + 1);
}

namespace
{

// A plot with a user group of six boxes, some of whose entries and slots
// are freed or whose links are damaged as the case says; the group's entry.
int preparedGroup(Plot &plot, const QString &state)
{
    // Comparison tests call this once for each of their two plots, so its steps must depend on
    // nothing but the state. The state "six" has no branch of its own and leaves the six boxes as
    // they are.
    const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
    if (state == "empty")
        return group;
    QVector<int> boxes;
    // In a new plot the group gets entry 2, the six boxes entries 3 to 8, and the box added to the
    // root afterwards entry 9.
    for (int i = 0; i < 6; ++i)
        boxes.append(addBox(plot, group, QRectF(10 * i, 10, 5, 5)));
    addBox(plot, 1, QRectF(0, 50, 5, 5));
    if (state == "holes") {
        // Frees entries 4 and 7 together with their object slots, which leaves the chain 3, 5, 6,
        // 8. Items added later fill these two holes before they take fresh entries.
        plot.DeleteOrderListItem(boxes.at(1));
        plot.DeleteOrderListItem(boxes.at(4));
    } else if (state == "loop") {
        // The last box, entry 8, now leads back to entry 5, so a walk along next never meets the
        // end mark -2.
        plot.getOrderList()[boxes.last()].next = short(boxes.at(2));
    } else if (state == "free first member") {
        // Not the first free entry, which the first box would take.
        plot.getGroupObject(group)->firstMember = short(plot.getOrderList().size() - 1);
        // The state needs a free entry at the end of the list. If that entry were in use, the -1
        // makes the caller's check of the group fail instead of testing something else.
        if (!plot.getOrderList().at(plot.getOrderList().size() - 1).isEmpty())
            return -1;
    } else if (state == "first member out of the list") {
        // With 100 entries in the list this stores 105, an index that lies past its end.
        plot.getGroupObject(group)->firstMember = short(plot.getOrderList().size() + 5);
    }
    return group;
}

// Serialises the plot so that two plots can be compared byte for byte. This covers contents that
// the tests do not compare one by one, such as the boxes and attributes held by the objects.
QByteArray writtenPlot(const Plot &plot)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    plot.writeToStream(stream, PlotFile::CurrentVersion, false);
    return bytes;
}

} // namespace

void tst_PlotOrderList::appendingARunAsOneByOne_data()
{
    // A target of 0 means the prepared group; any other value replaces it as the group to append
    // to.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("count");
    QTest::newRow("empty group") << "empty" << 0 << 8;
    QTest::newRow("group of six") << "six" << 0 << 8;
    QTest::newRow("freed entries and slots") << "holes" << 0 << 8;
    // Past the store of 500 objects: the last ones are refused.
    QTest::newRow("up to the object store's limit") << "holes" << 0 << 520;
    QTest::newRow("chain that loops") << "loop" << 0 << 5;
    QTest::newRow("free first member") << "free first member" << 0 << 5;
    QTest::newRow("first member out of the list") << "first member out of the list" << 0 << 5;
    // Entry 5000 lies past the list and falls back to the root, whereas -1 is refused outright.
    // The two rows keep these cases apart for the run as well.
    QTest::newRow("no group there: the root") << "six" << 5000 << 5;
    QTest::newRow("no group") << "six" << -1 << 5;
    // A run of 150 boxes outgrows the initial 100 entries and 50 object slots, so both stores have
    // to grow during the append.
    QTest::newRow("the root") << "six" << 1 << 150;
}

// A run of boxes appended at once leaves the plot as adding them one after
// another does: the same entries, slots and links, written alike.
void tst_PlotOrderList::appendingARunAsOneByOne()
{
    QFETCH(QString, state);
    QFETCH(int, target);
    QFETCH(int, count);
    const auto oneByOne = makePlot(1);
    const auto inARun = makePlot(1);
    // Both plots have to start from the same state, otherwise a difference at the end would say
    // nothing about the run. The entry returned for the group must agree too, as it is used for
    // both plots.
    int group = preparedGroup(*oneByOne, state);
    QVERIFY(group > 0);
    QCOMPARE(preparedGroup(*inARun, state), group);
    if (target != 0)
        group = target;
    QVector<PlotObject> objects;
    for (int i = 0; i < count; ++i) {
        // Boxes are placed 60 to a row, so that they differ in position and a mix-up in their
        // order shows in the written bytes.
        const QRectF low(i % 60, 20 + i / 60, 3, 3);
        objects.append(PlotObject(new LegendBoxObject(inARun->MapRectLowToRef(low), Attributes())));
        oneByOne->doAddObject(objects.last(), group, -1, -1);
    }
    inARun->appendObjects(objects, group);
    QCOMPARE(inARun->getOrderList(), oneByOne->getOrderList());
    QCOMPARE(inARun->getObjects().size(), oneByOne->getObjects().size());
    // Emptiness and type are compared slot by slot, which names the kind of difference before the
    // byte comparison below covers the contents.
    for (int i = 0; i < inARun->getObjects().size(); ++i) {
        QCOMPARE(inARun->getObjects().at(i).isEmpty(), oneByOne->getObjects().at(i).isEmpty());
        QCOMPARE(inARun->getObjects().at(i).getType(), oneByOne->getObjects().at(i).getType());
    }
    QCOMPARE(inARun->hasTooManyObjects(), oneByOne->hasTooManyObjects());
    QCOMPARE(writtenPlot(*inARun), writtenPlot(*oneByOne));
    // Adding goes on as before the run.
    QCOMPARE(addBox(*inARun, group, QRectF(1, 1, 2, 2)), addBox(*oneByOne, group, QRectF(1, 1, 2, 2)));
    QCOMPARE(inARun->getOrderList(), oneByOne->getOrderList());
}

void tst_PlotOrderList::addingLabelsInARunAsOneByOne_data()
{
    // groupEvery makes a new group before every so many labels, with 0 for none. ownSlots asks for
    // label slot i instead of the first free one, and boxesBetween adds boxes without passing the
    // run.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("groupEvery");
    QTest::addColumn<bool>("ownSlots");
    QTest::addColumn<bool>("boxesBetween");
    QTest::newRow("one group") << "six" << 12 << 0 << false << false;
    QTest::newRow("groups made between them") << "six" << 40 << 7 << false << false;
    QTest::newRow("own slots, some taken") << "six" << 40 << 5 << true << false;
    QTest::newRow("freed entries and slots") << "holes" << 40 << 6 << true << false;
    // Boxes added without the run end chains the run had seen the end of.
    QTest::newRow("boxes added outside the run") << "six" << 30 << 4 << false << true;
    QTest::newRow("chain that loops") << "loop" << 20 << 3 << false << true;
    QTest::newRow("free first member") << "free first member" << 10 << 0 << false << false;
    QTest::newRow("first member out of the list") << "first member out of the list" << 10 << 4 << true << false;
    // Past the store of 500 labels: the last ones are refused.
    QTest::newRow("up to the label store's limit") << "holes" << 520 << 50 << true << true;
    QTest::newRow("empty group") << "empty" << 20 << 5 << true << false;
}

// Labels added in one run, across groups made between them, leave the plot
// as adding them one after another does.
void tst_PlotOrderList::addingLabelsInARunAsOneByOne()
{
    QFETCH(QString, state);
    QFETCH(int, count);
    QFETCH(int, groupEvery);
    QFETCH(bool, ownSlots);
    QFETCH(bool, boxesBetween);
    const auto oneByOne = makePlot(1);
    const auto inARun = makePlot(1);
    // The entry is asked to be positive because a state that could not be set up reports -1.
    const int group = preparedGroup(*oneByOne, state);
    QVERIFY(group > 0);
    QCOMPARE(preparedGroup(*inARun, state), group);
    // Labels there before, two of them freed again, so that some own slots
    // are taken and the first free ones are not at the start.
    for (Plot *plot : {oneByOne.get(), inARun.get()}) {
        // The five labels take slots 0 to 4, and deleting the second and the fourth leaves 0, 2
        // and 4 occupied. Asking for slot i then meets both free and taken slots right at the
        // start.
        QVector<int> earlier;
        for (int i = 0; i < 5; ++i)
            earlier.append(plot->doAddLabel(textLabel(*plot, QPointF(i, 90), QString("e%1").arg(i)), 1, -1, -1));
        plot->DeleteOrderListItem(earlier.at(1));
        plot->DeleteOrderListItem(earlier.at(3));
    }
    // One run object serves the whole loop and carries what it knows about chain ends from call to
    // call, across different groups. It must not outlive changes it cannot follow, which is what
    // the boxes added without it put to the test.
    Plot::AppendRun run;
    QVector<int> groups{group, 1};
    for (int i = 0; i < count; ++i) {
        if (groupEvery > 0 && i % groupEvery == 0) {
            // The holder varies with i, so groups get nested in each other as well as in the root.
            // With a group every 7 labels, the list has three groups at i = 7, and 7 % 3 = 1
            // selects the root.
            const int holder = groups.at(i % groups.size());
            const int made = inARun->AddGroup(holder, -1, GroupObject::UserGroup, -1, &run);
            QCOMPARE(made, oneByOne->AddGroup(holder, -1, GroupObject::UserGroup, -1));
            // A refused group is left out, so later labels and boxes are aimed at groups that were
            // really made.
            if (made > 0)
                groups.append(made);
        }
        if (boxesBetween && i % 3 == 1) {
            const int holder = groups.at(i % groups.size());
            QCOMPARE(addBox(*inARun, holder, QRectF(i % 50, 60, 2, 2)),
                     addBox(*oneByOne, holder, QRectF(i % 50, 60, 2, 2)));
        }
        // Multiplying by 5 spreads neighbouring labels over different chains. With three groups, i
        // = 0, 1 and 2 give the positions 0, 2 and 1, so the run cannot rely on the chain it used
        // last.
        const int target = groups.at((i * 5) % groups.size());
        const PlotLabel label = textLabel(*inARun, QPointF(i % 60, 20 + i / 60), QString("l%1").arg(i), 0, short(i));
        const int slot = ownSlots ? i : -1;
        // The plot without a run gets the same slot and group, and the returned entries are
        // compared at each step. A first deviation is thus caught where it happens rather than at
        // the end.
        QCOMPARE(inARun->doAddLabelAtLblIndex(label, slot, target, -1, -1, false, &run),
                 oneByOne->doAddLabelAtLblIndex(label, slot, target, -1, -1));
    }
    QCOMPARE(inARun->getOrderList(), oneByOne->getOrderList());
    QCOMPARE(inARun->getLabels(), oneByOne->getLabels());
    QCOMPARE(inARun->getObjects().size(), oneByOne->getObjects().size());
    for (int i = 0; i < inARun->getObjects().size(); ++i)
        QCOMPARE(inARun->getObjects().at(i).getType(), oneByOne->getObjects().at(i).getType());
    QCOMPARE(inARun->hasTooManyLabels(), oneByOne->hasTooManyLabels());
    // The damaged states may well produce complaints here, so the two reports are compared with
    // each other instead of being expected to be empty.
    QCOMPARE(inARun->checkOrderList(), oneByOne->checkOrderList());
    QCOMPARE(writtenPlot(*inARun), writtenPlot(*oneByOne));
}

void tst_PlotOrderList::linkingKeepsChainsClosed()
{
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    QCOMPARE(group, 2);
    // An empty group gives its own negative entry, here -2, as the index of its first member.
    QCOMPARE(plot->getGroupIndex(group), -2);
    QVERIFY(plot->isGroupEmpty(group));
    // The boxes a and b become entries 3 and 4. A single member is both start and end of its
    // chain, so both of its links hold -2; once b follows, a leads to 4 and b carries the end
    // mark.
    const int a = addBox(*plot, group, QRectF(10, 10, 20, 20));
    QCOMPARE(plot->getOrderList().at(a).prev, short(-group));
    QCOMPARE(plot->getOrderList().at(a).next, short(-group));
    const int b = addBox(*plot, group, QRectF(40, 10, 20, 20));
    QCOMPARE(plot->getOrderList().at(a).next, short(b));
    QCOMPARE(plot->getOrderList().at(b).prev, short(a));
    QCOMPARE(plot->getOrderList().at(b).next, short(-group));
    // Appended to the root group, whose index is 1: the chain ends at -1.
    const int c = addBox(*plot, 1, QRectF(70, 10, 20, 20));
    QCOMPARE(plot->getOrderList().at(c).next, short(-1));
    // In the root's chain the group itself is a member, so entry 2 is followed by c. The members
    // of the group are not part of that chain.
    QCOMPARE(plot->getOrderList().at(group).next, short(c));
    QCOMPARE(plot->findBaseGroup(b), group);
    QCOMPARE(plot->findBaseGroup(c), 1);
    // The end of a chain is its last real entry, not the negative mark behind it.
    QCOMPARE(plot->findOrderListEnd(a), b);
}

void tst_PlotOrderList::insertingAtTheFirstMember()
{
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int a = addBox(*plot, group, QRectF(10, 10, 20, 20));
    // Naming a as the entry to insert before puts b at the head. Three links have to change
    // together: the group's firstMember, the prev of the new head, which takes over the end mark,
    // and the link from b to a.
    const int b = plot->doAddObject(PlotObject(new LegendBoxObject(QRectF(1, 1, 2, 2), Attributes())), group, a, -1);
    QCOMPARE(plot->getGroupIndex(group), b);
    QCOMPARE(members(*plot, group), (QVector<int>{b, a}));
    QCOMPARE(plot->getOrderList().at(b).prev, short(-group));
}

void tst_PlotOrderList::invalidGroupLinksIntoRoot()
{
    const auto plot = makePlot(1);
    const int label = plot->doAddLabel(textLabel(*plot, QPointF(5, 5), "a"), 1, -1, -1);
    const int slot = plot->nextObject();
    // nextObject only finds a slot, so the slot is filled here before any entry refers to it.
    plot->getObjects()[slot].setObjectData(new LegendBoxObject(Attributes()));
    // The three values are an entry that holds a label, a free entry and an index past the list.
    // None of them is a group, and the item ends up in the root each time.
    for (int group : {label, 90, 5000}) {
        const int entry = plot->InsertObjectToOrderList(group, -1, slot, 2, -1);
        QVERIFY(entry > 0);
        QCOMPARE(plot->findBaseGroup(entry), 1);
        // Unlinking takes the entry out of its chain but does not free it, so it is emptied
        // separately. Without both steps the next turn would leave two entries that refer to the
        // same slot.
        plot->UnlinkOrderListItem(entry);
        plot->getOrderList()[entry].initToEmpty();
    }
    // A negative group is refused rather than sent to the root, and so is a call whose last
    // argument names an entry that is already taken, here by the label.
    QCOMPARE(plot->InsertObjectToOrderList(-1, -1, slot, 2, -1), -1);
    QCOMPARE(plot->InsertObjectToOrderList(1, -1, slot, 2, label), -1);
}

void tst_PlotOrderList::unlinkingTheOnlyMember()
{
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int a = addBox(*plot, group, QRectF(10, 10, 20, 20));
    QVERIFY(!plot->isGroupEmpty(group));
    // With its only member gone, the group's firstMember has to return to the group's end mark, or
    // the group would still point at an entry that is no longer its own. The removed entry gets a
    // next of -1.
    plot->UnlinkOrderListItem(a);
    QVERIFY(plot->isGroupEmpty(group));
    QCOMPARE(plot->getOrderList().at(a).next, short(-1));
}

void tst_PlotOrderList::deletingAGroupErasesItsMembers()
{
    const auto plot = makePlot(1);
    const int outer = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int inner = plot->AddGroup(outer, -1, GroupObject::UserGroup, -1);
    const int box = addBox(*plot, inner, QRectF(10, 10, 20, 20));
    const int label = plot->doAddLabel(textLabel(*plot, QPointF(50, 50), "x"), outer, -1, -1);
    // The slots are noted beforehand, since the entries are empty after the deletion and can no
    // longer tell where their contents were.
    const int boxSlot = plot->getOrderList().at(box).index;
    const int labelSlot = plot->getOrderList().at(label).index;
    const int keep = addBox(*plot, 1, QRectF(100, 100, 20, 20));
    // The deletion goes down through the nested group, so the box two levels deep is erased as
    // well, and the slots in both stores are released. The chain of the root closes over the gap,
    // which makes the kept box its first member.
    plot->DeleteOrderListItem(outer);
    for (int entry : {outer, inner, box, label})
        QVERIFY2(plot->getOrderList().at(entry).isEmpty(), qPrintable(QString::number(entry)));
    QVERIFY(plot->getObjects().at(boxSlot).isEmpty());
    QVERIFY(plot->getLabels().at(labelSlot).isFree());
    QCOMPARE(plot->getGroupIndex(1), keep);
    QCOMPARE(plot->getOrderList().at(keep).prev, short(-1));
}

void tst_PlotOrderList::searchesByTypeAndClass()
{
    const auto plot = makePlot(1);
    const int user = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int legend = plot->AddGroup(user, -1, GroupObject::LegendGroup, -1);
    addBox(*plot, legend, QRectF(10, 10, 20, 20));
    const int first = plot->doAddLabel(textLabel(*plot, QPointF(5, 5), "deep"), legend, -1, -1);
    const int second = plot->doAddLabel(textLabel(*plot, QPointF(5, 5), "top"), 1, -1, -1);
    // The search goes into a nested group before it moves on to the next member. The label inside
    // the legend is therefore found before the one in the root, although both are within reach
    // from entry 1.
    QCOMPARE(plot->findNthObjectOfType(1, 0, -1, 1), first);
    QCOMPARE(plot->findNthObjectOfType(legend, 0, -1, 1), first);
    // Type 10 stands for groups, which the class argument narrows further; -1 accepts any class.
    // The last argument counts matches from 1.
    QCOMPARE(plot->findNthObjectOfType(1, 10, GroupObject::LegendGroup, 1), legend);
    QCOMPARE(plot->findNthObjectOfType(1, 10, GroupObject::PlotGroup, 1), -1);
    QCOMPARE(plot->findNthObjectOfType(1, LegendBoxObjectType, -1, 1), legend + 1);
    // A start entry that is not a group gives -1, and so does a count beyond the number of
    // matches: the user group holds one label, so there is no second.
    QCOMPARE(plot->findNthObjectOfType(second, 0, -1, 1), -1);
    QCOMPARE(plot->findNthObjectOfType(user, 0, -1, 2), -1);
}

void tst_PlotOrderList::plotGroupAndFrame()
{
    const auto plot = makePlot(1);
    // This box is in the root before the plot group is made, so the check below shows that the
    // plot group is put at the head of the chain and not appended.
    const int other = addBox(*plot, 1, QRectF(10, 10, 20, 20));
    const int group = plot->initPlotGroup();
    QVERIFY(group > 0);
    QCOMPARE(plot->findPlotGroupIndex(), group);
    QCOMPARE(plot->getGroupIndex(1), group);
    QCOMPARE(plot->getOrderList().at(group).next, short(other));
    const int frame = plot->findNthObjectOfType(group, PlotDataObjectType, -1, 1);
    QVERIFY(frame > 0);
    // Calling it again returns the existing group and adds no second frame, so it can be repeated
    // whenever the settings change.
    QCOMPARE(plot->initPlotGroup(), group);
    QCOMPARE(members(*plot, group).size(), 1);
    // For plot type 16 the same call takes the frame out again but keeps the group, under the same
    // entry.
    plot->getPlotSettings().setPlotType(16);
    QCOMPARE(plot->initPlotGroup(), group);
    QCOMPARE(plot->findNthObjectOfType(group, PlotDataObjectType, -1, 1), -1);
    QVERIFY(plot->isGroupEmpty(group));
}

void tst_PlotOrderList::objectTypes()
{
    const auto plot = makePlot(1);
    const int label = plot->doAddLabel(textLabel(*plot, QPointF(5, 5), "l"), 1, -1, -1);
    const int box = addBox(*plot, 1, QRectF(1, 1, 5, 5));
    QCOMPARE(plot->getOrderListObjectType(label), 0);
    QCOMPARE(plot->getOrderListObjectType(box), 12);
    QCOMPARE(plot->getOrderListObjectType(1), 10);
    // Both ends of the valid range are probed: the list has 100 entries, so index 100 is the first
    // one past it. Either index gives -1 instead of a type.
    QCOMPARE(plot->getOrderListObjectType(-1), -1);
    QCOMPARE(plot->getOrderListObjectType(100), -1);
    // An entry that is no group is not an empty group, so the answer is false for a label.
    QVERIFY(!plot->isGroupEmpty(label));
    QVERIFY(plot->getOrderListLabel(label));
    QVERIFY(!plot->getOrderListLabel(box));
}

void tst_PlotOrderList::damagedLinksEndEveryWalk_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("next points to itself") << "self";
    QTest::newRow("two entries loop") << "loop";
    QTest::newRow("next beyond the list") << "beyond";
    QTest::newRow("group holds itself") << "group-self";
    QTest::newRow("two groups hold each other") << "groups-loop";
    QTest::newRow("first member beyond the list") << "first-beyond";
    QTest::newRow("store index beyond the store") << "slot-beyond";
    QTest::newRow("previous loops") << "prev-loop";
}

void tst_PlotOrderList::damagedLinksEndEveryWalk()
{
    QFETCH(QString, damage);
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int other = plot->AddGroup(group, -1, GroupObject::UserGroup, -1);
    // The entries are 2 for the outer group, 3 for the inner one, 4 for the box and 5 for the
    // label, and the undamaged chain reads 3, 4, 5, -2. With the damage "loop", for instance, it
    // reads 3, 4, 5, 4 and so on without an end mark.
    const int a = addBox(*plot, group, QRectF(10, 10, 20, 20));
    const int b = plot->doAddLabel(textLabel(*plot, QPointF(50, 50), "b"), group, -1, -1);
    QVector<PListObject> &list = plot->getOrderList();
    if (damage == QLatin1String("self"))
        list[a].next = short(a);
    else if (damage == QLatin1String("loop"))
        list[b].next = short(a);
    else if (damage == QLatin1String("beyond"))
        list[a].next = 30000;
    else if (damage == QLatin1String("group-self"))
        plot->getGroupObject(other)->firstMember = short(group);
    else if (damage == QLatin1String("groups-loop"))
        plot->getGroupObject(other)->firstMember = short(other);
    else if (damage == QLatin1String("first-beyond"))
        plot->getGroupObject(group)->firstMember = 5000;
    else if (damage == QLatin1String("slot-beyond"))
        list[a].index = 4000;
    else
        list[a].prev = short(b);

    // From here on the results hardly matter; the point is that each walk returns. A walk without
    // a bound would hang in this test, and one without a range check would read outside a store.
    QImage image = drawList(*plot);
    QVERIFY(!image.isNull());
    plot->getListFrame(plot->getGroupIndex(1), 0);
    plot->moveListOfItems(plot->getGroupIndex(1), QPointF(1, 1), true);
    plot->resizeListOfItems(plot->getGroupIndex(1), QRectF(0, 0, 100, 100), QRectF(0, 0, 50, 50), true);
    plot->findNthObjectOfType(1, 0, -1, 5);
    plot->findNthObjectOfType(1, 12, -1, 5);
    plot->findBaseGroup(a);
    plot->findOrderListEnd(a);
    plot->calcGroupFrame(group);
    // The deletion comes last because it removes the group that the calls above walk through. Even
    // with damaged links it must spare the root and free the group's own entry.
    plot->DeleteOrderListItem(group);
    QVERIFY(plot->isValidGroupIndex(1));
    QVERIFY(!plot->isValidOrderListIndex(group));
}

void tst_PlotOrderList::rootErasesWithTheBackground()
{
    const auto plot = makePlot(1);
    plot->getPlotSettings().generalOptions.backgroundColor = 5;
    QImage image = whiteImage(600, 600);
    // The image starts out black rather than white, so that an area the root fails to erase stands
    // out. The two probes are the centre and a corner of the page.
    image.fill(Qt::black);
    {
        QPainter p(&image);
        plot->drawOrderList(&p, QRectF(0, 0, 600, 600), 72, 1, 1, false, 1);
    }
    QCOMPARE(image.pixelColor(300, 300), plot->getPlotBackColor());
    QCOMPARE(image.pixelColor(0, 599), plot->getPlotBackColor());
    plot->getPlotSettings().generalOptions.backgroundColor = -1;
    image.fill(Qt::black);
    {
        QPainter p(&image);
        plot->drawOrderList(&p, QRectF(0, 0, 600, 600), 72, 1, 1, false, 1);
    }
    QCOMPARE(image.pixelColor(300, 300), QColor(Qt::black));
}

void tst_PlotOrderList::pageGrid_data()
{
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("resolution");
    // Fractions of the unit at which lines stand between two major lines.
    QTest::addColumn<QVector<double>>("minor");
    QTest::newRow("inches at 30") << false << 30.0 << QVector<double>{0.5};
    QTest::newRow("inches at 54") << false << 54.0 << QVector<double>{0.5};
    QTest::newRow("inches at 72") << false << 72.0 << QVector<double>{0.25, 0.5, 0.75};
    QTest::newRow("inches at 144") << false << 144.0
                                   << QVector<double>{0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
    QTest::newRow("centimetres at 30") << true << 30.0 << QVector<double>{0.5};
    QTest::newRow("centimetres at 54") << true << 54.0 << QVector<double>{0.5};
    QTest::newRow("centimetres at 72") << true << 72.0 << QVector<double>{0.5};
    // At 144 a centimetre is about 56.7 pixels, so fifths give lines some 11.3 pixels apart. At 72
    // it is about 28.3 pixels and is merely halved.
    QTest::newRow("centimetres at 144") << true << 144.0 << QVector<double>{0.2, 0.4, 0.6, 0.8};
}

void tst_PlotOrderList::pageGrid()
{
    QFETCH(bool, metric);
    QFETCH(double, resolution);
    QFETCH(QVector<double>, minor);
    MetricGuard guard(metric);
    const auto plot = makePlot(1, resolution);
    const double unit = metric ? resolution / 2.54 : resolution;
    // The extra pixel takes in the major line at two units, which would otherwise fall on the edge
    // of the rectangle.
    const QRectF rect(0, 0, std::ceil(unit * 2) + 1, 40);
    QImage image = whiteImage(int(rect.width()) + 20, 60);
    {
        QPainter p(&image);
        static_cast<const GroupObject *>(plot->getGroupObject(1))->drawGrids(&p, rect, plot.get());
    }
    // Lists the lines in rising order, leaving out the one at 0. For inches at 72 that is 18, 36,
    // 54, 72, 90, 108, 126 and 144.
    QVector<double> expected;
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            expected.append(i * unit);
        for (double f : minor)
            expected.append((i + f) * unit);
    }
    expected.append(2 * unit);
    // Reading starts at column 1 to match the list without a line at 0. The numbers have to agree
    // before positions are compared pairwise, which also means that a line may cover no more than
    // one column.
    const QVector<int> found = inkColumns(image, 1, 1, int(2 * unit) + 1);
    QCOMPARE(found.size(), expected.size());
    for (int k = 0; k < found.size(); ++k)
        QVERIFY2(qAbs(found.at(k) - expected.at(k)) <= 1.0,
                 qPrintable(QStringLiteral("%1 at %2").arg(found.at(k)).arg(expected.at(k))));
    // The lines are light and half transparent.
    const QColor ink = image.pixelColor(found.first(), 1);
    QVERIFY(ink.red() > 200 && ink.red() < 255);
}

void tst_PlotOrderList::gridOnScreenOnly()
{
    // In inches the first major line stands at column 72, which is the pixel probed below; in
    // centimetres it would be elsewhere.
    MetricGuard guard(false);
    const auto plot = makePlot(1);
    plot->setShowGrid(true);
    // The grid shows when drawing for the screen, and both other outputs stay blank although the
    // grid is still switched on.
    const QImage screen = drawList(*plot, 0, true);
    const QImage picture = drawList(*plot, 1, false);
    const QImage printed = drawList(*plot, 2, false);
    QVERIFY(screen.pixel(72, 300) != qRgb(255, 255, 255));
    QCOMPARE(inkCount(picture, picture.rect()), 0);
    QCOMPARE(inkCount(printed, printed.rect()), 0);
    plot->setShowGrid(false);
    const QImage off = drawList(*plot, 0, true);
    QCOMPARE(inkCount(off, off.rect()), 0);
}

void tst_PlotOrderList::legendLaidOutForPictureAndRestored()
{
    LegendPlot plot;
    const int plotGroup = plot.initPlotGroup();
    // Plot type 16 makes the second initPlotGroup drop the frame, so the legend box is the only
    // thing that can leave ink in the areas probed below.
    plot.getPlotSettings().setPlotType(16);
    plot.initPlotGroup();
    const int legend = plot.AddGroup(plotGroup, -1, GroupObject::LegendGroup, -1);
    Attributes framed;
    framed.penPattern = 1;
    framed.lineThickness = 4;
    const int box = addBox(plot, legend, QRectF(50, 50, 100, 60), framed);
    const QRectF onScreen = plot.getLegendBox(box);
    // The box for output is placed well away from the stored one, so the ink tells which of the
    // two was drawn.
    plot.laidOut = plot.MapRectLowToRef(QRectF(300, 300, 200, 100));

    const QImage picture = drawList(plot, 1, false);
    QCOMPARE(plot.layouts, 1);
    QCOMPARE(plot.boxDuringLayout, box);
    // The laid out box is used for the drawing alone: afterwards the legend again has the box it
    // had before. The left side at x = 300 carries ink, the one at x = 50 does not.
    QCOMPARE(plot.getLegendBox(box), onScreen);
    QVERIFY(inkCount(picture, QRect(298, 340, 5, 20)) > 0);
    QCOMPARE(inkCount(picture, QRect(48, 70, 5, 20)), 0);

    const QImage printed = drawList(plot, 2, false);
    QCOMPARE(plot.layouts, 2);
    QCOMPARE(printed, picture);

    const QImage screen = drawList(plot, 0, true);
    // Drawing for the screen asks for no layout, so the count stays at 2 and the stored box is the
    // one drawn.
    QCOMPARE(plot.layouts, 2);
    QVERIFY(inkCount(screen, QRect(48, 70, 5, 20)) > 0);
    QCOMPARE(plot.getLegendBox(box), onScreen);
}

void tst_PlotOrderList::selectionMarksFollowTheClass()
{
    const auto plot = makePlot(1);
    plot->getPlotSettings().generalOptions.backgroundColor = -1;
    const int user = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    addBox(*plot, user, QRectF(100, 100, 200, 100), Attributes());
    // The bounding rectangles taken below rest on the group's frame, so the frame has to be worked
    // out after the members are in.
    plot->calcGroupFrame(user);
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    addBox(*plot, legend, QRectF(100, 300, 200, 100));
    const int entry = plot->doAddLabel(textLabel(*plot, QPointF(200, 350), "Entry", PlotLabel::LegendKind), legend,
                                       -1, -1);
    plot->calcGroupFrame(legend);
    GroupObject *legendGroup = plot->getGroupObject(legend);
    const QRectF userFrame = plot->MapRectLowToScreen(plot->getGroupObject(user)->getBoundingRect(plot.get(), 0));
    const QRectF legendFrame = plot->MapRectLowToScreen(legendGroup->getBoundingRect(plot.get(), 0));

    const auto marks = [&](int group, int level) {
        // Draws the group once unselected and once at the given level, and paints every pixel that
        // differs black on white. What the group itself draws cancels out, so inkCount then counts
        // the marks alone.
        QImage base = whiteImage(600, 600);
        QImage selected = base;
        {
            QPainter p(&base);
            plot->getObjects()[plot->getOrderList().at(group).index].getObject()->draw(
                &p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, true, 0, false);
            QPainter q(&selected);
            plot->getObjects()[plot->getOrderList().at(group).index].getObject()->draw(
                &q, plot.get(), 72, 1, QRectF(0, 0, 600, 600), level, true, 0, false);
        }
        QImage diff(600, 600, QImage::Format_ARGB32);
        diff.fill(Qt::white);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x)
                if (base.pixel(x, y) != selected.pixel(x, y))
                    diff.setPixel(x, y, qRgb(0, 0, 0));
        return diff;
    };
    // A user group: dashed outline and corner handles; the marks invert.
    const QImage userMarks = marks(user, 1);
    QVERIFY(inkCount(userMarks, QRect(int(userFrame.center().x()) - 20, int(userFrame.top()) - 1, 40, 3)) > 0);
    // The probe covers 6 by 6 pixels around the corner. More than 10 changed pixels mean a solid
    // handle, which the dashed outline alone is less likely to reach.
    QVERIFY(inkCount(userMarks, QRect(int(userFrame.left()) - 3, int(userFrame.top()) - 3, 6, 6)) > 10);
    // A legend group: the corners alone.
    const QImage legendMarks = marks(legend, 1);
    QCOMPARE(inkCount(legendMarks, QRect(int(legendFrame.center().x()) - 20, int(legendFrame.top()) - 1, 40, 3)), 0);
    QVERIFY(inkCount(legendMarks, QRect(int(legendFrame.left()) - 3, int(legendFrame.top()) - 3, 6, 6)) > 10);
    // At level 2 with a selected entry: the outline of its symbol alone.
    legendGroup->selectedEntry = short(entry);
    const QImage entryMarks = marks(legend, 2);
    QCOMPARE(inkCount(entryMarks, QRect(int(legendFrame.left()) - 3, int(legendFrame.top()) - 3, 6, 6)), 0);
    const QRectF symbol =
        plot->getOrderListLabel(entry)->getBoundingRect(plot.get(), 72, 1, QRectF(0, 0, 600, 600), 6);
    QVERIFY(inkCount(entryMarks, symbol.toAlignedRect()) > 10);
    QCOMPARE(inkCount(entryMarks, QRect(0, 0, int(symbol.left()) - 1, 600)), 0);
    // Entry 90 is free in this plot, so at level 2 there is no symbol to outline and nothing at
    // all is marked.
    legendGroup->selectedEntry = 90;
    QCOMPARE(inkCount(marks(legend, 2), QRect(0, 0, 600, 600)), 0);
}

void tst_PlotOrderList::groupMovesAndResizesItsMembers()
{
    const auto plot = makePlot(1);
    const int group = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int box = addBox(*plot, group, QRectF(100, 100, 100, 50));
    const int label = plot->doAddLabel(textLabel(*plot, QPointF(150, 200), "member"), group, -1, -1);
    plot->calcGroupFrame(group);
    GroupObject *g = plot->getGroupObject(group);
    const QRectF before = g->getBoundingRect(plot.get(), 0);
    QVERIFY(before.contains(QRectF(100, 100, 100, 50)));

    // Moving a group moves each member and its own frame by the same offset: the box goes from
    // (100, 100) to (110, 105), the label from (150, 200) to (160, 205).
    g->move(plot.get(), QPointF(10, 5), true);
    QCOMPARE(plot->MapRectRefToLow(plot->getLegendBox(box)), QRectF(110, 105, 100, 50));
    const QPointF labelAt = plot->MapPtRefToLow(plot->getOrderListLabel(label)->position);
    QVERIFY(qAbs(labelAt.x() - 160) < 1e-9 && qAbs(labelAt.y() - 205) < 1e-9);
    const QRectF moved = g->getBoundingRect(plot.get(), 0);
    QVERIFY(qAbs(moved.left() - before.left() - 10) < 1e-6 && qAbs(moved.top() - before.top() - 5) < 1e-6);

    // The upper left corner stays and both sides double, so the scale is 2 in each direction. The
    // box grows from 100 by 50 to 200 by 100, and the label's text from 12 to 24 points.
    const QRectF doubled(moved.x(), moved.y(), moved.width() * 2, moved.height() * 2);
    g->resize(plot.get(), doubled);
    const QRectF boxAfter = plot->MapRectRefToLow(plot->getLegendBox(box));
    QVERIFY2(qAbs(boxAfter.width() - 200) < 0.5, qPrintable(QString::number(boxAfter.width())));
    QVERIFY(qAbs(boxAfter.height() - 100) < 0.5);
    QCOMPARE(plot->getOrderListLabel(label)->label.getStyleRun(0).getPointSize(), 24);
    QVERIFY(g->getBoundingRect(plot.get(), 0).width() > moved.width() * 1.5);
}

void tst_PlotOrderList::legendGroupResizeSetsItsBox()
{
    const auto plot = makePlot(1);
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    const int box = addBox(*plot, legend, QRectF(10, 10, 50, 50));
    QVERIFY(box > 0);
    // The resize lays the entries out; a legend without any is removed.
    plot->getGroupObject(legend)->resize(plot.get(), QRectF(100, 120, 80, 40));
    QVERIFY(!plot->isValidGroupIndex(legend));
    QVERIFY(plot->checkOrderList().isEmpty());
    // With an entry that is no longer a group, setting the box has no effect and reading it gives
    // an empty rectangle.
    plot->setLegendBox(legend, QRectF(1, 1, 1, 1));
    QCOMPARE(plot->getLegendBox(legend), QRectF(0, 0, 0, 0));
}

void tst_PlotOrderList::groupBounds()
{
    const auto plot = makePlot(1);
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    const int user = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    // Both groups get the same frame, so every difference below comes from the class or from the
    // kind of bounds asked for.
    for (int g : {legend, user})
        plot->getGroupObject(g)->frame = plot->MapRectLowToRef(QRectF(10, 20, 100, 50));
    const GroupObject *l = plot->getGroupObject(legend);
    const GroupObject *u = plot->getGroupObject(user);
    // For kind 4 a legend is one unit smaller in width and height, 99 by 49, while the user group
    // keeps the full frame. Kinds 1, 2 and 3 widen the user group's frame by 1, 20 and 6 on every
    // side: with 20, x goes from 10 to -10 and the width from 100 to 140.
    QCOMPARE(l->getBoundingRect(plot.get(), 4), QRectF(10, 20, 99, 49));
    QCOMPARE(u->getBoundingRect(plot.get(), 4), QRectF(10, 20, 100, 50));
    QCOMPARE(u->getBoundingRect(plot.get(), 1), QRectF(9, 19, 102, 52));
    QCOMPARE(u->getBoundingRect(plot.get(), 2), QRectF(-10, 0, 140, 90));
    QCOMPARE(u->getBoundingRect(plot.get(), 3), QRectF(4, 14, 112, 62));
    // A frame without height has empty bounds, and a point lying right on its line does not hit
    // the group.
    plot->getGroupObject(user)->frame = plot->MapRectLowToRef(QRectF(10, 20, 100, 0));
    QCOMPARE(u->getBoundingRect(plot.get(), 0), QRectF(0, 0, 0, 0));
    QVERIFY(!u->ptInObject(plot.get(), QPointF(50, 20)));
    QVERIFY(l->ptInObject(plot.get(), QPointF(50, 40)));
    QVERIFY(!l->isAxisLabelClass());
    GroupObject ticks(0, 12, Attributes());
    QVERIFY(ticks.isAxisLabelClass());
}

void tst_PlotOrderList::legendSamplesDrawnInTheList()
{
    const auto plot = makePlot(1);
    plot->getPlotSettings().variables[0].main.markerShow = 1;
    plot->getPlotSettings().variables[0].main.marker = 1;
    plot->getPlotSettings().variables[0].main.markerSize = 16;
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    // The label has no text, so ink to the left of its position must come from the marker of
    // variable 0, which its id of 0 selects.
    const int entry =
        plot->doAddLabel(textLabel(*plot, QPointF(300, 300), QString(), PlotLabel::LegendKind), legend, -1, -1);
    QVERIFY(entry > 0);
    const QImage image = drawList(*plot);
    QVERIFY(inkCount(image, QRect(250, 280, 50, 30)) > 10);
    // Hiding the entry hides its sample too, although the marker settings of the variable are
    // unchanged.
    plot->getOrderList()[entry].setVisible(false);
    const QImage hidden = drawList(*plot);
    QCOMPARE(inkCount(hidden, QRect(250, 280, 50, 30)), 0);
}

void tst_PlotOrderList::hugeDashedBoxDrawsItsShownSides()
{
    const auto plot = makePlot(1);
    // The top side is 2e9 units long, so a dash pattern laid out over its whole length would run
    // to a vast number of dashes, of which just 600 pixels can be seen.
    Attributes dashed;
    dashed.lineStyle = 2;
    dashed.lineThickness = 4;
    // The top side runs across the page, the others lie far outside it.
    LegendBoxObject huge(plot->MapRectLowToRef(QRectF(-1e9, 300, 2e9, 1e9)), dashed);
    // The same dashes on a box of ordinary size, whose top side covers columns 100 to 500. The
    // huge box must reach further and so have more inked columns in that row.
    LegendBoxObject small(plot->MapRectLowToRef(QRectF(100, 300, 400, 200)), dashed);
    QImage a = whiteImage(600, 600), b = whiteImage(600, 600);
    {
        // Both boxes are drawn directly and belong to no plot; the plot merely supplies the
        // mapping and the settings.
        QPainter p(&a);
        huge.draw(&p, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, false, 1, false);
        QPainter q(&b);
        small.draw(&q, plot.get(), 72, 1, QRectF(0, 0, 600, 600), 0, false, 1, false);
    }
    const QVector<int> dashes = inkColumns(a, 300, 0, 599);
    // The lower bound shows that the side is drawn, the upper one that it still has gaps and has
    // not turned into a solid line across all 600 columns.
    QVERIFY2(dashes.size() > 150 && dashes.size() < 550, qPrintable(QString::number(dashes.size())));
    QVERIFY(inkColumns(b, 300, 0, 599).size() < dashes.size());
    QCOMPARE(inkCount(a, QRect(0, 0, 600, 290)), 0);
    QCOMPARE(inkCount(a, QRect(0, 320, 600, 280)), 0);
}

void tst_PlotOrderList::markerRadius_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("radius");
    QTest::newRow("single dot") << 11 << 0 << 30 << 1.0;
    // The third is cut to a whole number: 20 / 3 gives 6, not 6.67. Markers above 55 double that
    // result to 12, and the single dot stays at 1 whatever its size.
    QTest::newRow("a third of the size") << 1 << 0 << 20 << 6.0;
    QTest::newRow("markers 48 to 55") << 50 << 0 << 20 << 8.0;
    QTest::newRow("above 55 doubled") << 58 << 0 << 20 << 12.0;
    // Adding 99 to a negative variable gives its index, so -99 means variable 0 and finds the
    // marker set there. Variable 140 does not reach that marker and gets the plain third.
    QTest::newRow("negative variable counts from 99") << 58 << -99 << 20 << 12.0;
    QTest::newRow("variable beyond the 99") << 58 << 140 << 20 << 6.0;
}

void tst_PlotOrderList::markerRadius()
{
    QFETCH(int, marker);
    QFETCH(int, variable);
    QFETCH(int, size);
    QFETCH(double, radius);
    const auto plot = makePlot(29);
    plot->getPlotSettings().variables[0].main.marker = short(marker);
    QCOMPARE(plot->getMarkerRadius(short(variable), short(size)), radius);
}

void tst_PlotOrderList::lookAtIt()
{
    // A plot built by hand: the root, a plot group with the frame and its
    // markers, a legend with box and three samples, a rotated and an opaque
    // label.
    const auto plot = makePlot(1);
    PlotSettings &settings = plot->getPlotSettings();
    settings.generalOptions.backgroundColor = 0;
    // The plot group has to exist before the picture is recorded and the legend is added, as it
    // holds the frame and is the parent of the legend and both labels.
    const int plotGroup = plot->initPlotGroup();
    PlotPic &pic = plot->getPlotPic();
    // The drawing is recorded between initPlotPic and closePlotPic, in the high resolution
    // coordinates of the axis rectangle. The black frame corner that is probed at the end comes
    // from the rectangle drawn here.
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(7);
    pic.PicPenSize(20);
    pic.PicFrameRect(settings.getHiResAxis());
    pic.PicAColor(2);
    pic.PicMoveTo(1200, 5000);
    pic.PicLineTo(3000, 3000);
    pic.PicLineTo(5000, 1800);
    pic.closePlotPic();
    // Three variables get three looks, so that the legend shows a different sample for each. The
    // second one shows markers, the others do not ask for them.
    for (int v = 0; v < 3; ++v) {
        VariableSettings &var = settings.variables[v];
        var.main.marker = short(1 + v);
        var.main.markerSize = 20;
        var.main.markerShow = v == 1 ? 2 : 0;
        var.main.lineColor = short(2 + v);
        var.main.fillColor = short(2 + v);
        var.main.lineStyle = v == 1 ? 8 : 0;
        var.main.fillPattern = 9;
    }
    // Has to follow the loop, which would otherwise set this marker back to 3.
    settings.variables[2].main.marker = 21;
    // The markers stand on the three corners of the recorded line and belong to variable 1.
    plot->getMarkerPts() = {MarkerPt(1200, 5000, short(1)), MarkerPt(3000, 3000, short(1)),
                            MarkerPt(5000, 1800, short(1))};

    const int legend = plot->AddGroup(plotGroup, -1, GroupObject::LegendGroup, -1);
    Attributes boxLook;
    boxLook.lineThickness = 10;
    const int box = addBox(*plot, legend, QRectF(400, 130, 110, 70), boxLook);
    const char *names[3] = {"Line", "Marker", "Swatch"};
    // The id of the third label is 2 - 99 = -97, which counts back from 99 to variable 2 but is
    // told apart from a plain 2 by its sign.
    for (int v = 0; v < 3; ++v)
        plot->doAddLabel(textLabel(*plot, QPointF(455, 150 + 20 * v), names[v], PlotLabel::LegendKind,
                                   short(v == 2 ? v - 99 : v)),
                         legend, -1, -1);
    plot->calcGroupFrame(legend);
    PlotLabel rotated = textLabel(*plot, QPointF(80, 330), "Rotated Y title");
    rotated.rotation = 1;
    rotated.justification = 2;
    plot->doAddLabel(rotated, plotGroup, -1, -1);
    PlotLabel opaque = textLabel(*plot, QPointF(250, 300), "Opaque over the line");
    opaque.opaque = true;
    plot->doAddLabel(opaque, plotGroup, -1, -1);
    QVERIFY(plot->getLegendBox(box).width() > 0);

    // If MP_KEEP_PICTURES names a directory, the images are written there and stay; otherwise they
    // go to a temporary one that is removed with the object. The directory must exist already,
    // because saving does not create it.
    const QString keep = qEnvironmentVariable("MP_KEEP_PICTURES");
    QTemporaryDir temporary;
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    const auto render = [&](double resolution, int outputKind, bool onScreen) {
        // The scale follows from the resolution: 300 / 72 is about 4.17, so the page of 600 pixels
        // becomes one of about 2500 and shows the same content.
        const double k = resolution / 72;
        QImage image = whiteImage(int(600 * k), int(600 * k), resolution);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        plot->drawOrderList(&p, QRectF(0, 0, 600 * k, 600 * k), resolution, k, 1, onScreen, outputKind);
        return image;
    };
    // These two are drawn before anything is selected, since the first one is also the reference
    // for the marks further down.
    const QImage at72 = render(72, 1, false);
    const QImage at300 = render(300, 1, false);
    QVERIFY(at72.save(dir.filePath("plot-72.png")));
    QVERIFY(at300.save(dir.filePath("plot-300.png")));
    // The page is the same at both resolutions: compare the larger one shrunk.
    const QImage shrunk = at300.scaled(600, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Every third pixel in both directions is sampled, 40000 in all. Fewer than 600 of them, or
    // 1.5 percent, may differ by more than half the grey range, which leaves room for edges that
    // are smoothed differently.
    int differing = 0;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 600; x += 3)
            differing += qAbs(qGray(shrunk.pixel(x, y)) - qGray(at72.pixel(x, y))) > 128 ? 1 : 0;
    QVERIFY2(differing < 600, qPrintable(QString::number(differing)));

    // Selected at level 1 and 2, on screen: the marks invert what is beneath.
    const int frameEntry = plot->findNthObjectOfType(plotGroup, PlotDataObjectType, -1, 1);
    // Being selected gives level 1; setting the second flag on top of it moves the frame to level
    // 2, where axisId tells which part is marked. The image of level 1 therefore has to be taken
    // in between.
    plot->getOrderList()[frameEntry].setSelected(true);
    const QImage level1 = render(72, 0, true);
    plot->getOrderList()[frameEntry].setSelLevel1(true);
    // The cast is sound because the entry was found by searching for exactly this object type.
    auto *frameObject = static_cast<PlotDataObject *>(plot->getOrderListObject(frameEntry));
    frameObject->axisId = 1;
    const QImage level2 = render(72, 0, true);
    QVERIFY(level1.save(dir.filePath("plot-level1.png")));
    QVERIFY(level2.save(dir.filePath("plot-level2.png")));
    // The low resolution axis is in pixels of the rendering at 72, so its corners can be looked up
    // in these images directly.
    const QRectF axis = settings.getLoResAxis();
    // The corner handle turns the frame's black corner white, and the
    // white page beside it black.
    const QPoint corner(int(axis.left()), int(axis.top()));
    QCOMPARE(at72.pixel(corner), qRgb(0, 0, 0));
    QCOMPARE(level1.pixel(corner), qRgb(255, 255, 255));
    QCOMPARE(at72.pixel(corner - QPoint(2, 2)), qRgb(255, 255, 255));
    QCOMPARE(level1.pixel(corner - QPoint(2, 2)), qRgb(0, 0, 0));
    // At level 2 only the Y band is marked: the top side keeps its look.
    const QPoint top(int(axis.center().x()), int(axis.top()) - 6);
    QCOMPARE(level1.pixel(top) == at72.pixel(top), false);
    QCOMPARE(level2.pixel(top), at72.pixel(top));
    // Walks down a column 6 pixels left of the axis, inside the marked band, and counts the rows
    // that changed. Counting rows rather than testing one pixel allows for marks that do not cover
    // every row.
    int bandChanged = 0;
    for (int y = int(axis.top()); y < int(axis.bottom()); ++y)
        bandChanged += level2.pixel(int(axis.left()) - 6, y) != at72.pixel(int(axis.left()) - 6, y) ? 1 : 0;
    QVERIFY2(bandChanged > 100, qPrintable(QString::number(bandChanged)));
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the generated moc
// code has to be included here, after the class, for the test to link.
MP_TEST_MAIN(tst_PlotOrderList)
#include "tst_plotorderlist.moc"
