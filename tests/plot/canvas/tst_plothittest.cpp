/*
 * Picks entries of a plot's order list by point or by band, and checks that the frames behind
 * those picks keep up with edits. The first test runs each table row as a function against a new
 * plot. The second drives a plot window through edit steps: it measures a box and a label so that
 * their frames are known, applies a step, then compares the window's answers with those of a
 * second plot built from scratch. A frame left over from before the step therefore shows up as a
 * mismatch.
 */
#include "OrderListFixtures.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace
{

// An entry of -1 means nothing was hit. A part of -1 is the body of the item; 0 and above are
// corner handles, such as 0 for the top left and 2 for the bottom right of a selected box.
struct Hit {
    int entry;
    int part;
};

Hit hitAt(Plot &plot, const QPointF &point, bool descend = false, int typeFilter = -1)
{
    // The part starts at -2, a value no row expects, so a search that returns an entry but leaves
    // the part unset fails the comparison with -1 instead of passing by luck.
    Hit hit{-1, -2};
    // The search starts at entry 1, the parent the rows add their items to. Without descend a hit
    // inside a user group returns the group, not the member.
    hit.entry = plot.ptInOrderList(1, point, hit.part, descend, typeFilter);
    return hit;
}

using Case = std::function<void(Plot &)>;

// The plot frame of a line plot with a box behind it in the plot group.
struct FramePlot {
    // The index in frame is taken before the box is added and used long after, so the fixture
    // relies on entries keeping their index when another is inserted. A centre of (300, 300) gives
    // a box from 290 to 310 both ways, which makes the centre a point where frame and box compete.
    explicit FramePlot(Plot &p) : plot(p)
    {
        plotGroup = plot.initPlotGroup();
        frame = plot.findNthObjectOfType(1, PlotDataObjectType, -1, 1);
        centre = plot.getListItemFrame(frame, 4, false).center();
        behind = plot.doAddObject(
            PlotObject(new BoxObject(plot.MapRectLowToRef(QRectF(centre - QPointF(10, 10), QSizeF(20, 20))),
                                     Attributes())),
            plotGroup, frame, -1);
        // Runs after the insertion, so that the group's frames are worked out with the box among
        // its members.
        plot.calcAllFrames(plotGroup);
    }
    // The cast holds because frame was found by searching for PlotDataObjectType. The object is
    // looked up on each call, so no pointer is kept across a hit test.
    PlotDataObject *object() { return static_cast<PlotDataObject *>(plot.getOrderListObject(frame)); }
    Plot &plot;
    int plotGroup, frame, behind;
    QPointF centre;
};

// The frame a plot in the same state gives an entry's item when it has
// never measured it before.
QRectF freshFrame(const Plot &plot, int entry)
{
    // Settings, resolution and origin are carried over because a frame can depend on them; a
    // difference there would look like a stale frame.
    Plot fresh(plot.getPlotSettings(), plot.getPlotSettings().plotType, nullptr);
    fresh.getPlotSettings() = plot.getPlotSettings();
    fresh.ChangePlotResolution(plot.getResolution());
    fresh.setOrigin(plot.getOrigin());
    int copy = -1;
    const PListObject *item = plot.getOrderListEntry(entry);
    // A label is looked for first, then a non-empty object; an entry that is neither leaves copy
    // at -1. The copy goes directly under entry 1, even if its source sits in a group.
    if (const PlotLabel *label = plot.getOrderListLabel(entry))
        copy = fresh.doAddLabel(*label, 1, -1, -1);
    else if (item && item->kind == PListObject::ObjectKind && !item->isEmpty())
        copy = fresh.doAddObject(plot.getObjects().at(item->index), 1, -1, -1);
    // An empty rectangle stands for failure, which framesFollowEdits tests for before it compares.
    return copy > 0 ? fresh.getListItemFrame(copy, 0, false) : QRectF();
}

// One step of an edit: a change of a box or a label through one of the ways
// the application makes it.
using Step = std::function<void(PlotWindow &, int box, int text)>;
using Steps = QVector<Step>;

// The unused box and text arguments give undo and redo the signature of Step, so they can stand in
// a row beside the edits.
void undo(PlotWindow &window, int, int)
{
    window.undoStack()->undo();
}

void redo(PlotWindow &window, int, int)
{
    window.undoStack()->redo();
}

// Edits a copy and leaves the plot's label as it was, because buildEditLabel takes the states
// before and after side by side. The entry must be a label, as its pointer is dereferenced
// straight away.
PlotLabel editedLabel(const Plot &plot, int text, const std::function<void(PlotLabel &)> &edit)
{
    PlotLabel after = *plot.getOrderListLabel(text);
    edit(after);
    return after;
}

} // namespace

// QFETCH and addColumn need both types known to the meta-type system, and the macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Steps)

class tst_PlotHitTest : public QObject
{
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
    void framesFollowEdits_data();
    void framesFollowEdits();
};

// A failing QCOMPARE inside a row's lambda marks the row as failed but returns from that lambda
// alone, so code placed after the call in edgeCases would still run.
void tst_PlotHitTest::edgeCases_data()
{
    QTest::addColumn<Case>("check");
    QTest::newRow("of two overlapping boxes the front one") << Case([](Plot &plot) {
        // The boxes share the square from 150 to 200. The point (175, 175) lies in both and goes
        // to the one added last, while (120, 120) lies in the back one alone.
        const int back = addBox(plot, QRectF(100, 100, 100, 100));
        const int front = addBox(plot, QRectF(150, 150, 100, 100));
        QCOMPARE(hitAt(plot, QPointF(175, 175)).entry, front);
        QCOMPARE(hitAt(plot, QPointF(120, 120)).entry, back);
        QCOMPARE(hitAt(plot, QPointF(400, 400)).entry, -1);
        // Hiding the front box must let the same point fall through to the one behind it.
        plot.getOrderList()[front].setVisible(false);
        QCOMPARE(hitAt(plot, QPointF(175, 175)).entry, back);
    });
    QTest::newRow("boxes added and deleted between hit tests") << Case([](Plot &plot) {
        const int back = addBox(plot, QRectF(100, 100, 100, 100));
        // Asking between the changes is the point of this row: an answer or frame kept from the
        // previous ask would be wrong after each addition or deletion.
        QCOMPARE(hitAt(plot, QPointF(150, 150)).entry, back);
        const int front = addBox(plot, QRectF(120, 120, 100, 100));
        QCOMPARE(hitAt(plot, QPointF(150, 150)).entry, front);
        plot.DeleteOrderListItem(front);
        QCOMPARE(hitAt(plot, QPointF(150, 150)).entry, back);
        const int group = plot.AddGroup(1, -1, GroupObject::UserGroup, -1);
        const int inner = addBox(plot, QRectF(400, 400, 50, 50), group);
        plot.calcAllFrames(group);
        QCOMPARE(hitAt(plot, QPointF(420, 420), true).entry, inner);
        // Added without another calcAllFrames, so the hit test itself has to notice the new
        // member. It covers 410 to 430 and lies in front of inner.
        const int later = addBox(plot, QRectF(410, 410, 20, 20), group);
        QCOMPARE(hitAt(plot, QPointF(420, 420), true).entry, later);
    });
    QTest::newRow("a corner handle of a selected box") << Case([](Plot &plot) {
        const int box = addBox(plot, QRectF(100, 100, 50, 50));
        const Hit body = hitAt(plot, QPointF(101, 101));
        QCOMPARE(body.entry, box);
        QCOMPARE(body.part, -1);
        // Selecting the box turns the same point (101, 101) from body into handle 0. The middle of
        // the box stays body, part -1.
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
        // A filter of 0 skips boxes, even where a group contains one: (420, 420) gives -1 here but
        // the group without a filter. A group is returned when a member under the point passes the
        // filter.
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
        // The band from (400, 0) to (600, 100) covers both legend texts, yet counts 1, because the
        // legend is selected in their place.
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
        // The band ends at 350 both ways, so it takes both texts and misses the box at 500. The
        // plot group itself must stay unselected.
        QCOMPARE(plot.rectInOrderList(1, QRectF(50, 50, 300, 300), false, 1, -1), 2);
        QVERIFY(plot.getOrderList().at(a).isSelected());
        QVERIFY(plot.getOrderList().at(b).isSelected());
        QVERIFY(!plot.getOrderList().at(plotGroup).isSelected());
        QVERIFY(!plot.getOrderList().at(outside).isSelected());
        // With 2 as the fourth argument the band still counts both texts, but a text that was
        // selected ends up unselected.
        QCOMPARE(plot.rectInOrderList(1, QRectF(50, 50, 300, 300), false, 2, -1), 2);
        QVERIFY(!plot.getOrderList().at(a).isSelected());
    });
    QTest::newRow("the plot frame at level 1 is hit and loses its axis") << Case([](Plot &plot) {
        FramePlot f(plot);
        plot.doSelectListItem(f.frame, false);
        // Set to something other than -1 first, so that the reset made by the hit test can be
        // seen.
        f.object()->axisId = 2;
        QCOMPARE(hitAt(plot, f.centre).entry, f.frame);
        QCOMPARE(f.object()->axisId, short(-1));
    });
    QTest::newRow("the plot frame at level 2 lets what is behind it be hit") << Case([](Plot &plot) {
        FramePlot f(plot);
        plot.doSelectListItem(f.frame, false);
        // With this flag set as well, the hit passes on to the box behind, and the axis keeps its
        // 2.
        plot.getOrderList()[f.frame].setSelLevel1(true);
        f.object()->axisId = 2;
        QCOMPARE(hitAt(plot, f.centre).entry, f.behind);
        QCOMPARE(f.object()->axisId, short(2));
    });
    QTest::newRow("an unselected plot frame away from its axes is not hit") << Case([](Plot &plot) {
        FramePlot f(plot);
        // The box is taken away because it would otherwise be the hit at the centre and hide
        // whether the frame was passed over.
        plot.DeleteOrderListItem(f.behind);
        QCOMPARE(hitAt(plot, f.centre).entry, -1);
    });
}

void tst_PlotHitTest::edgeCases()
{
    QFETCH(Case, check);
    // Declared before the plot, so the guard is destroyed after it.
    MasterStyleGuard style;
    auto plot = makePlot(1);
    check(*plot);
}

// Frames are asked for again and again and kept between the asks: after each
// step the hit test must find the items where they are now.
void tst_PlotHitTest::framesFollowEdits_data()
{
    QTest::addColumn<Steps>("steps");
    const Step moveBox = [](PlotWindow &w, int box, int) {
        w.buildMoveOrderListItem(box, QPointF(150, 120), true, true);
    };
    QTest::newRow("a box moved, the move undone and redone") << Steps{moveBox, undo, redo};
    QTest::newRow("a box resized and the resize undone") << Steps{
        [](PlotWindow &w, int box, int) {
            w.buildResizeObject(box, boxOf(*w.getPlot(), box), QRectF(100, 100, 200, 150), true, true);
        },
        undo};
    QTest::newRow("a box's line widened and the edit undone")
        << Steps{[](PlotWindow &w, int box, int) {
                     const PlotObject before =
                         w.getPlot()->getObjects().at(w.getPlot()->getOrderList().at(box).index);
                     // Before must not share its object with after: setAttributes would otherwise
                     // change both, and the undo would have nothing to restore.
                     PlotObject after = before;
                     Attributes wide = after.getObject()->getAttributes();
                     wide.lineThickness = 9;
                     after.getObject()->setAttributes(wide);
                     w.buildEditObject(box, before, after);
                 },
                 undo};
    QTest::newRow("a box moved in place and the saved state restored")
        << Steps{[](PlotWindow &w, int box, int) {
                     // The state is saved first because moveListItem works on the plot directly;
                     // the undo that follows relies on this saved state.
                     w.buildSavePlotState();
                     w.getPlot()->moveListItem(box, QPointF(-60, 200), true, false, true);
                 },
                 undo};
    QTest::newRow("a label's text lengthened and the edit undone") << Steps{
        [](PlotWindow &w, int, int text) {
            Plot &plot = *w.getPlot();
            w.buildEditLabel(text, *plot.getOrderListLabel(text), editedLabel(plot, text, [](PlotLabel &l) {
                                 l.setText(QStringLiteral("a much longer text than before"));
                             }));
        },
        undo};
    // The second edit merges into the first: one undo takes back both.
    QTest::newRow("a label's size and turn edited")
        << Steps{[](PlotWindow &w, int, int text) {
                     Plot &plot = *w.getPlot();
                     w.buildEditLabel(text, *plot.getOrderListLabel(text),
                                      editedLabel(plot, text, [](PlotLabel &l) { l.setFontSize(30); }));
                 },
                 [](PlotWindow &w, int, int text) {
                     Plot &plot = *w.getPlot();
                     // The label is read from the plot when the step runs, so before already holds
                     // the size of 30 from the first step.
                     w.buildEditLabel(text, *plot.getOrderListLabel(text),
                                      editedLabel(plot, text, [](PlotLabel &l) { l.rotation = 1; }));
                 },
                 undo};
    QTest::newRow("a label's text changed in place") << Steps{[](PlotWindow &w, int, int text) {
        Plot &plot = *w.getPlot();
        // Writes straight into the label store with no call that announces a change, so the kept
        // frame has to be recognised as outdated from the text itself.
        plot.getLabels()[plot.getOrderList().at(text).index].label.text += QStringLiteral(" and more");
    }};
    QTest::newRow("a label moved and the move undone") << Steps{
        [](PlotWindow &w, int, int text) { w.buildMoveOrderListItem(text, QPointF(-200, 40), true, true); },
        undo};
    QTest::newRow("the resolution changed and changed back")
        << Steps{[](PlotWindow &w, int, int) { w.getPlot()->ChangePlotResolution(144); },
                 [](PlotWindow &w, int, int) { w.getPlot()->ChangePlotResolution(72); }};
    QTest::newRow("the page resized and the resize undone")
        << Steps{[](PlotWindow &w, int, int) {
                     const PlotDimensions before = w.getPlot()->getPlotSettings().dimensions;
                     PlotDimensions after = before;
                     after.plotRect =
                         QRectF(0, 0, 1.5 * before.plotRect.width(), 1.5 * before.plotRect.height());
                     w.buildResizePlot(before, after);
                 },
                 undo};
}

// Runs each step between two rounds of measuring. The first round leaves frames that could go
// stale; the second holds the plot's frames and hits against freshFrame.
void tst_PlotHitTest::framesFollowEdits()
{
    QFETCH(Steps, steps);
    MasterStyleGuard style;
    MPApplication *app = MPApplication::instance();
    PlotWindow *window =
        app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), 1, false, false);
    QVERIFY(window);
    Plot &plot = *window->getPlot();
    const int box = window->buildAddObject(
        PlotObject(new BoxObject(plot.MapRectLowToRef(QRectF(100, 100, 60, 40)), Attributes())), 1, -1, false,
        false);
    PlotLabel label;
    label.init();
    label.setText(QStringLiteral("text"));
    label.position = plot.MapPtLowToRef(QPointF(350, 300));
    const int text = window->buildAddLabel(label, 1, -1, false, false);
    QVERIFY(box > 0 && text > 0);
    for (int i = 0; i < steps.size(); ++i) {
        // Every frame asked for, as hit tests and repaints ask, before the step.
        QRectF before[2];
        int e = 0;
        for (const int entry : {box, text}) {
            // The frame must be asked for on this plot before the step. Otherwise nothing would
            // have been kept, and the comparison afterwards would prove little.
            before[e] = plot.getListItemFrame(entry, 0, false);
            QCOMPARE(hitAt(plot, before[e].center()).entry, entry);
            ++e;
        }
        steps.at(i)(*window, box, text);
        bool changed = false;
        e = 0;
        for (const int entry : {box, text}) {
            const QRectF now = freshFrame(plot, entry);
            QVERIFY(!now.isEmpty());
            QCOMPARE(plot.getListItemFrame(entry, 0, false), now);
            QCOMPARE(hitAt(plot, now.center()).entry, entry);
            // The old centre has to miss only if the item has left it. Resizing the box from 60 by
            // 40 to 200 by 150 at the same corner keeps its old centre (130, 120) inside, so that
            // check is skipped.
            if (!now.contains(before[e].center()))
                QVERIFY(hitAt(plot, before[e].center()).entry != entry);
            changed = changed || now != before[e];
            ++e;
        }
        // At least one of the two frames must differ, or a step without effect would pass as a
        // frame correctly kept.
        QVERIFY2(changed, qPrintable(QStringLiteral("step %1 changed no frame").arg(i)));
    }
    window->closeWindow(MP::DiscardChanges);
    // Carries out pending deleteLater calls now, while the style guard still exists, rather than
    // leaving them to a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp.
MP_TEST_MAIN(tst_PlotHitTest)
#include "tst_plothittest.moc"
