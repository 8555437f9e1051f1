#include "OrderListFixtures.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <functional>

namespace
{

struct Hit {
    int entry;
    int part;
};

Hit hitAt(Plot &plot, const QPointF &point, bool descend = false, int typeFilter = -1)
{
    Hit hit{-1, -2};
    hit.entry = plot.ptInOrderList(1, point, hit.part, descend, typeFilter);
    return hit;
}

using Case = std::function<void(Plot &)>;

// The plot frame of a line plot with a box behind it in the plot group.
struct FramePlot {
    explicit FramePlot(Plot &p) : plot(p)
    {
        plotGroup = plot.initPlotGroup();
        frame = plot.findNthObjectOfType(1, PlotDataObjectType, -1, 1);
        centre = plot.getListItemFrame(frame, 4, false).center();
        behind = plot.doAddObject(
            PlotObject(new BoxObject(plot.MapRectLowToRef(QRectF(centre - QPointF(10, 10), QSizeF(20, 20))),
                                     Attributes())),
            plotGroup, frame, -1);
        plot.calcAllFrames(plotGroup);
    }
    PlotDataObject *object() { return static_cast<PlotDataObject *>(plot.getOrderListObject(frame)); }
    Plot &plot;
    int plotGroup, frame, behind;
    QPointF centre;
};

} // namespace

Q_DECLARE_METATYPE(Case)

class tst_PlotHitTest : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
};

void tst_PlotHitTest::edgeCases_data()
{
    QTest::addColumn<Case>("check");
    QTest::newRow("of two overlapping boxes the front one") << Case([](Plot &plot) {
        const int back = addBox(plot, QRectF(100, 100, 100, 100));
        const int front = addBox(plot, QRectF(150, 150, 100, 100));
        QCOMPARE(hitAt(plot, QPointF(175, 175)).entry, front);
        QCOMPARE(hitAt(plot, QPointF(120, 120)).entry, back);
        QCOMPARE(hitAt(plot, QPointF(400, 400)).entry, -1);
        plot.getOrderList()[front].setVisible(false);
        QCOMPARE(hitAt(plot, QPointF(175, 175)).entry, back);
    });
    QTest::newRow("a corner handle of a selected box") << Case([](Plot &plot) {
        const int box = addBox(plot, QRectF(100, 100, 50, 50));
        const Hit body = hitAt(plot, QPointF(101, 101));
        QCOMPARE(body.entry, box);
        QCOMPARE(body.part, -1);
        plot.doSelectListItem(box, false);
        const Hit corner = hitAt(plot, QPointF(101, 101));
        QCOMPARE(corner.entry, box);
        QCOMPARE(corner.part, 0);
        QCOMPARE(hitAt(plot, QPointF(149, 149)).part, 2);
        QCOMPARE(hitAt(plot, QPointF(125, 125)).part, -1);
    });
    QTest::newRow("type filter 0 finds labels, also inside groups") << Case([](Plot &plot) {
        const int box = addBox(plot, QRectF(100, 100, 50, 50));
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int text = addText(plot, QPointF(300, 300), QStringLiteral("inside"), group);
        addBox(plot, QRectF(400, 400, 50, 50), group);
        plot.calcAllFrames(group);
        const QPointF onText = plot.getListItemFrame(text, 0, false).center();
        QCOMPARE(hitAt(plot, QPointF(120, 120), false, 0).entry, -1);
        QCOMPARE(hitAt(plot, QPointF(420, 420), false, 0).entry, -1);
        QCOMPARE(hitAt(plot, QPointF(420, 420), false, -1).entry, group);
        QCOMPARE(hitAt(plot, onText, true, 0).entry, text);
        QCOMPARE(hitAt(plot, onText, false, 0).entry, group);
        QCOMPARE(hitAt(plot, QPointF(120, 120), false, BoxObjectType).entry, box);
        QCOMPARE(hitAt(plot, onText, false, BoxObjectType).entry, -1);
    });
    QTest::newRow("a band around a legend takes the legend whole") << Case([](Plot &plot) {
        const int plotGroup = plot.initPlotGroup();
        const int legend = plot.AddGroup(plotGroup, -1, GroupObject::LegendGroup, -1);
        const int first = addText(plot, QPointF(450, 40), QStringLiteral("one"), legend, PlotLabel::LegendKind);
        const int second = addText(plot, QPointF(450, 60), QStringLiteral("two"), legend, PlotLabel::LegendKind);
        plot.calcAllFrames(plotGroup);
        QCOMPARE(plot.rectInOrderList(1, QRectF(400, 0, 200, 100), false, 1, -1), 1);
        QVERIFY(plot.getOrderList().at(legend).isSelected());
        QVERIFY(!plot.getOrderList().at(first).isSelected());
        QVERIFY(!plot.getOrderList().at(second).isSelected());
        QVERIFY(!plot.getOrderList().at(plotGroup).isSelected());
    });
    QTest::newRow("a band around the plot group takes its items one by one") << Case([](Plot &plot) {
        const int plotGroup = plot.AddGroup(1, -1, GroupObject::PlotGroup, -1);
        const int a = addText(plot, QPointF(100, 100), QStringLiteral("a"), plotGroup);
        const int b = addText(plot, QPointF(200, 100), QStringLiteral("b"), plotGroup);
        const int outside = addBox(plot, QRectF(100, 500, 50, 50));
        plot.calcAllFrames(plotGroup);
        QCOMPARE(plot.rectInOrderList(1, QRectF(50, 50, 300, 300), false, 1, -1), 2);
        QVERIFY(plot.getOrderList().at(a).isSelected());
        QVERIFY(plot.getOrderList().at(b).isSelected());
        QVERIFY(!plot.getOrderList().at(plotGroup).isSelected());
        QVERIFY(!plot.getOrderList().at(outside).isSelected());
        QCOMPARE(plot.rectInOrderList(1, QRectF(50, 50, 300, 300), false, 2, -1), 2);
        QVERIFY(!plot.getOrderList().at(a).isSelected());
    });
    QTest::newRow("the plot frame at level 1 is hit and loses its axis") << Case([](Plot &plot) {
        FramePlot f(plot);
        plot.doSelectListItem(f.frame, false);
        f.object()->axisId = 2;
        QCOMPARE(hitAt(plot, f.centre).entry, f.frame);
        QCOMPARE(f.object()->axisId, short(-1));
    });
    QTest::newRow("the plot frame at level 2 lets what is behind it be hit") << Case([](Plot &plot) {
        FramePlot f(plot);
        plot.doSelectListItem(f.frame, false);
        plot.getOrderList()[f.frame].setSelLevel1(true);
        f.object()->axisId = 2;
        QCOMPARE(hitAt(plot, f.centre).entry, f.behind);
        QCOMPARE(f.object()->axisId, short(2));
    });
    QTest::newRow("an unselected plot frame away from its axes is not hit") << Case([](Plot &plot) {
        FramePlot f(plot);
        plot.DeleteOrderListItem(f.behind);
        QCOMPARE(hitAt(plot, f.centre).entry, -1);
    });
}

void tst_PlotHitTest::edgeCases()
{
    QFETCH(Case, check);
    MasterStyleGuard style;
    auto plot = makePlot(1);
    check(*plot);
}

MP_TEST_MAIN(tst_PlotHitTest)
#include "tst_plothittest.moc"
