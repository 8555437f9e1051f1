/*
 * Checks how selecting, unselecting, counting and searching treat nested groups, hidden items and
 * bad indexes. Each row carries a function as its data; edgeCases builds a new plot with the same
 * small tree of items and hands it to that function. A separate test runs the bulk operations and
 * compares the order list and the labels before and after, since selecting may change flags but
 * not structure.
 */
#include "OrderListFixtures.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <functional>

namespace
{

// root: box, user group {box, label, inner group {box}}, plot group
// {label, hidden label}.
struct Items {
    // Each group is created before its members, because the entry index that AddGroup returns is
    // the parent passed to them. The creation order also fixes the order in which the tests expect
    // selected entries to be listed.
    explicit Items(Plot &p) : plot(p)
    {
        box = addBox(plot, QRectF(10, 10, 30, 30));
        group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        groupBox = addBox(plot, QRectF(100, 100, 30, 30), group);
        groupText = addText(plot, QPointF(150, 150), QStringLiteral("member"), group);
        inner = plot.AddGroup(group, -1, GroupObject::UserGroup, -1);
        innerBox = addBox(plot, QRectF(200, 200, 20, 20), inner);
        plotGroup = plot.AddGroup(1, -1, GroupObject::PlotGroup, -1);
        generated = addText(plot, QPointF(300, 300), QStringLiteral("generated"), plotGroup);
        hidden = addText(plot, QPointF(320, 320), QStringLiteral("hidden"), plotGroup);
        plot.getOrderList()[hidden].setVisible(false);
    }
    bool selected(int entry) const { return plot.getOrderList().at(entry).isSelected(); }
    int level(int entry) const { return plot.getOrderList().at(entry).getSelectionLevel(); }

    Plot &plot;
    int box, group, groupBox, groupText, inner, innerBox, plotGroup, generated, hidden;
};

using Case = std::function<void(Items &)>;

} // namespace

// Lets QtTest store a Case in a column. The macro specialises a template in the global namespace,
// so it has to stand outside the unnamed one.
Q_DECLARE_METATYPE(Case)

class tst_PlotSelect : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
    void selectingChangesNoLinksOrStores();
};

void tst_PlotSelect::edgeCases_data()
{
    QTest::addColumn<Case>("check");
    QTest::newRow("the plot group selects its visible members") << Case([](Items &t) {
        // The result counts the items that became selected: the visible label gives 1, while the
        // hidden label and the group itself are left out. A repeated call finds nothing new and
        // gives 0.
        QCOMPARE(t.plot.selectListItem(t.plotGroup, false), 1);
        QVERIFY(t.selected(t.generated));
        QVERIFY(!t.selected(t.hidden));
        QVERIFY(!t.selected(t.plotGroup));
        QCOMPARE(t.plot.selectListItem(t.plotGroup, false), 0);
    });
    QTest::newRow("an invisible item is selected only directly") << Case([](Items &t) {
        QCOMPARE(t.plot.selectListItem(t.hidden, false), 0);
        QVERIFY(!t.selected(t.hidden));
        t.plot.doSelectListItem(t.hidden, false);
        QVERIFY(t.selected(t.hidden));
    });
    QTest::newRow("unselecting a group unselects everything inside it") << Case([](Items &t) {
        for (int e : {t.group, t.groupText, t.innerBox})
            t.plot.doSelectListItem(e, false);
        // The group, its label and the box two levels down make 3, so the call goes through nested
        // groups and counts only what was selected.
        QCOMPARE(t.plot.unselectListItem(t.group, false, false), 3);
        for (int e : {t.group, t.groupText, t.innerBox})
            QVERIFY(!t.selected(e));
        QCOMPARE(t.plot.unselectListItem(t.group, false, false), 0);
    });
    QTest::newRow("levels only drops level 3 to 1") << Case([](Items &t) {
        PListObject &item = t.plot.getOrderList()[t.box];
        item.setSelected(true);
        item.setSelLevel1(true);
        item.setSelLevel2(true);
        QCOMPARE(t.level(t.box), 3);
        QCOMPARE(t.plot.unselectListItem(t.box, true, false), 1);
        QCOMPARE(t.level(t.box), 1);
        t.plot.doUnselectListItem(t.box, false);
        // Comparing the whole flags word proves that no level bit is left behind, which a look at
        // the selected state alone would not show.
        QCOMPARE(t.plot.getOrderList().at(t.box).flags, short(PListObject::VisibleFlag));
    });
    QTest::newRow("a selected group is listed once, its members not") << Case([](Items &t) {
        for (int e : {t.group, t.groupBox, t.innerBox, t.box})
            t.plot.doSelectListItem(e, false);
        // The list follows the order list, not the order of selection, and does not enter a
        // selected group. Both selected boxes inside it are therefore missing from the list and
        // from the count of 2.
        QCOMPARE(t.plot.getSelectedItemList(1), (QVector<int>{t.box, t.group}));
        QCOMPARE(t.plot.countSelectedObjects(1, -1), 2);
        // Unlike unselectListItem, this call touches the one entry only, so the two boxes inside
        // keep their selection and now appear themselves.
        t.plot.doUnselectListItem(t.group, false);
        QCOMPARE(t.plot.getSelectedItemList(1), (QVector<int>{t.box, t.groupBox, t.innerBox}));
        QCOMPARE(t.plot.findFirstSelectedItem(t.group), t.groupBox);
    });
    QTest::newRow("a count with a limit stops at it") << Case([](Items &t) {
        for (int e : {t.box, t.groupBox, t.innerBox, t.generated})
            t.plot.doSelectListItem(e, false);
        // Four items are selected, so limits of 1 and 3 cut the count short, and -1 means no
        // limit.
        QCOMPARE(t.plot.countSelectedObjects(1, 1), 1);
        QCOMPARE(t.plot.countSelectedObjects(1, 3), 3);
        QCOMPARE(t.plot.countSelectedObjects(1, -1), 4);
        QVERIFY(t.plot.isSelectionAvailable(4));
        QVERIFY(!t.plot.isSelectionAvailable(5));
        // One selected member is enough here; the plot group's own entry was not selected.
        QVERIFY(t.plot.isPlotGroupSelected(1));
    });
    QTest::newRow("mode 2 toggles") << Case([](Items &t) {
        t.plot.setItemSelectionMode(t.box, 2, false, false);
        QVERIFY(t.selected(t.box));
        t.plot.setItemSelectionMode(t.box, 2, false, false);
        QVERIFY(!t.selected(t.box));
        // The box is unselected at this point, and neither mode 0 nor the unknown mode 7 may
        // select it.
        t.plot.setItemSelectionMode(t.box, 0, false, false);
        QVERIFY(!t.selected(t.box));
        t.plot.setItemSelectionMode(t.box, 7, false, false);
        QVERIFY(!t.selected(t.box));
    });
    QTest::newRow("interior items of member groups are unselected") << Case([](Items &t) {
        // The plot group is looked through: its own direct members stay.
        for (int e : {t.box, t.groupBox, t.innerBox, t.generated})
            t.plot.doSelectListItem(e, false);
        QCOMPARE(t.plot.unselectGroupInteriorItems(1, false), 2);
        QVERIFY(t.selected(t.box));
        QVERIFY(!t.selected(t.groupBox));
        QVERIFY(!t.selected(t.innerBox));
        QVERIFY(t.selected(t.generated));
    });
    QTest::newRow("other types than the one asked for are unselected") << Case([](Items &t) {
        for (int e : {t.box, t.groupText, t.innerBox, t.generated})
            t.plot.doSelectListItem(e, false);
        // Type 0 matches the labels, so the two boxes are the ones unselected and counted, also
        // inside the nested group.
        QCOMPARE(t.plot.unselectNotObjectType(1, 0, false), 2);
        QVERIFY(t.selected(t.groupText));
        QVERIFY(t.selected(t.generated));
    });
    QTest::newRow("a typed search looks into selected groups") << Case([](Items &t) {
        t.plot.doSelectListItem(t.group, false);
        // Only the group is selected, yet its label is found by type. With type -1 any object will
        // do, and the group itself comes first.
        QCOMPARE(t.plot.findSelectedObject(1, 0, -1), t.groupText);
        QCOMPARE(t.plot.findSelectedObject(1, GroupObjectType, GroupObject::UserGroup), t.group);
        QCOMPARE(t.plot.findSelectedObject(1, GroupObjectType, GroupObject::PlotGroup), -1);
        QCOMPARE(t.plot.findSelectedObject(1, -1, -1), t.group);
    });
    QTest::newRow("bad indexes change nothing") << Case([](Items &t) {
        QCOMPARE(t.plot.selectListItem(-3, true), 0);
        QCOMPARE(t.plot.selectListItem(5000, true), 0);
        // The box is a valid entry but not a group, so a call that expects a group must find no
        // members in it.
        QCOMPARE(t.plot.unselectOrderListItems(t.box, -1, false, true), 0);
        QVERIFY(t.plot.getSelectedItemList(t.box).isEmpty());
        QCOMPARE(t.plot.findSelectedObject(t.box, 2, -1), -1);
    });
}

void tst_PlotSelect::edgeCases()
{
    QFETCH(Case, check);
    auto plot = makePlot(1);
    Items items(*plot);
    // A failed QVERIFY or QCOMPARE returns from the row's function only, so this call stays the
    // last statement.
    check(items);
}

void tst_PlotSelect::selectingChangesNoLinksOrStores()
{
    auto plot = makePlot(1);
    Items t(*plot);
    const auto links = [&] {
        QVector<PListObject> list = plot->getOrderList();
        // Masks out selection and visibility, which may change, and keeps the free bit and the
        // links for comparison. The loop works on a copy, so the plot's own flags are untouched.
        for (PListObject &item : list)
            item.flags = short(item.flags & PListObject::FreeFlag);
        return list;
    };
    const QVector<PListObject> before = links();
    const QVector<PlotLabel> labels = plot->getLabels();
    plot->SelectAll();
    plot->doSelectItems({t.hidden, t.innerBox}, true);
    plot->unselectOrderListItems(1, -1, true, true);
    plot->doClearSelection(1, true);
    QVERIFY(links() == before);
    QVERIFY(plot->getLabels() == labels);
    QVERIFY(plot->getSelectedItemList(1).isEmpty());
}

MP_TEST_MAIN(tst_PlotSelect)
#include "tst_plotselect.moc"
