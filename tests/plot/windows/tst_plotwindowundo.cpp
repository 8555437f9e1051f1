/*
 * Drives a real PlotWindow through its build… calls and checks what lands on the undo stack,
 * whether undo and redo reproduce the plot exactly, and what happens with history switched off.
 * Tests start from a Fixture, a window with known contents and an empty history, and most take a
 * Model before and after the command and compare these snapshots with the plot after undoing and
 * redoing. Data-driven tests pass Command functions that act on a Fixture, so one body can run
 * many edits. A counter fed by a hook in PlotWindow is shared by the tests and reset before each
 * one.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/MessageCatcher.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QScrollArea>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// Labels made here share one position and differ only in text, so the tests tell them apart by
// text or by entry number.
PlotLabel textLabel(const QString &text)
{
    PlotLabel label;
    label.init();
    label.setText(text);
    label.position = QPointF(500, 600);
    return label;
}

PlotObject box(const QRectF &frame = QRectF(100, 100, 800, 500))
{
    return PlotObject(new LegendBoxObject(frame, Attributes()));
}

// Where the fixture's box starts, in points.
const QRectF BoxLow(50, 60, 200, 100);

// Everything a command may change: the order list, both stores and the settings.
struct Model {
    // Selection counts as part of this state: the row "select inside an edit" in doUndoRedo_data
    // only selects an item, and doUndoRedo still demands that the model has changed.
    QVector<PListObject> list;
    QVector<QByteArray> objects;
    QVector<PlotLabel> labels;
    PlotSettings settings;

    // A free entry or slot holds nothing, whatever its leftover fields.
    explicit Model(const Plot &plot)
        : list(plot.getOrderList()), labels(plot.getLabels()), settings(plot.getPlotSettings())
    {
        for (PListObject &item : list)
            if (item.isEmpty())
                item = PListObject();
        for (PlotLabel &label : labels)
            if (label.isFree())
                label = PlotLabel();
        for (const PlotObject &holder : plot.getObjects()) {
            // An empty holder still appends an empty array, so positions here match the slots in
            // the store and an object that returns in another slot counts as a difference.
            QByteArray bytes;
            if (!holder.isEmpty()) {
                // Objects are compared by their streamed form, so a field that writeToStream
                // leaves out would not be noticed by any comparison of models.
                QDataStream out(&bytes, QIODevice::WriteOnly);
                holder.writeToStream(out, 0);
            }
            objects.append(bytes);
        }
    }
    bool operator==(const Model &o) const
    {
        return list == o.list && objects == o.objects && labels == o.labels && settings == o.settings;
    }
};

// A window whose plot holds a user group (entry 2) with a box and two labels,
// and a label in the root.
struct Fixture {
    // Must stay declared before plot: members are initialised in declaration order, and plot is
    // fetched from the window.
    PlotWindow *window;
    Plot *plot;
    int group, groupBox, first, second, rootLabel, line;
    Fixture()
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 6, false,
                                         false)),
          plot(window->getPlot())
    {
        // The contents are built without history, so the stack is empty when a test begins and its
        // count is the number of steps the test itself made.
        window->setNoUndo(true);
        // Entry 1 is the root group, which is why the tests pass 1 wherever they mean the top
        // level.
        group = window->buildAddGroup(1, -1, GroupObject::UserGroup);
        groupBox = window->buildAddObject(box(plot->MapRectLowToRef(BoxLow)), group, -1, false, false);
        first = window->buildAddLabel(textLabel(QStringLiteral("first")), group, -1, false, false);
        second = window->buildAddLabel(textLabel(QStringLiteral("second")), group, -1, false, false);
        rootLabel = window->buildAddLabel(textLabel(QStringLiteral("root")), 1, -1, false, false);
        line = window->buildAddObject(PlotObject(new LineObject(QLineF(100, 100, 900, 700), Attributes())), 1, -1,
                                      false, false);
        // The pie data is filled in by hand because the fixture has no pie plot. It describes two
        // segments with two points in each handle list, so the rows that move a pie section may
        // use segment index 0 or 1.
        PieInfo &pie = plot->getPlotSettings().pieInfo;
        pie.segmentRects = {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)};
        pie.handles1 = pie.handles2 = pie.handles3 = {QPointF(1, 1), QPointF(2, 2)};
        // Runs after the last item is in place and before any test takes a Model. Otherwise a
        // command's own recalculation could show up as a difference that its undo does not take
        // back.
        plot->recalcAllGroups(1);
        window->setNoUndo(false);
    }
    ~Fixture()
    {
        window->doClose(true);
        // Carries out pending deferred deletions at once, so that a window closed here does not
        // linger into the next test or data row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

using Command = std::function<void(Fixture &)>;

// The members of a group, in drawing order.
QVector<int> membersOf(const Plot &plot, int group)
{
    // Follows the next links from the group's first member until an entry is 0 or negative. An
    // entry that holds no group gives an empty list. The size limit ends the walk if damaged links
    // form a ring, since a group cannot have more members than the order list has entries.
    QVector<int> found;
    const auto *g = dynamic_cast<const GroupObject *>(const_cast<Plot &>(plot).getOrderListObject(group));
    for (int e = g ? g->firstMember : -1; e > 0 && found.size() < plot.getOrderList().size();
         e = plot.getOrderList().at(e).next)
        found.append(e);
    return found;
}

QString labelText(const Plot &plot, int entry)
{
    // An entry without a label gives a null string, which lets callers run this over mixed
    // members, as the search through the root's members does.
    const PlotLabel *label = plot.getOrderListLabel(entry);
    return label ? label->getText() : QString();
}

// A copy of the object an entry holds.
PlotObject objectAt(const Plot &plot, int entry)
{
    // The entry must be one that holds an object: its index is used in the object store without a
    // check, and a label's index would refer to the other store.
    return plot.getObjects().at(plot.getOrderList().at(entry).index);
}

// Unmatched macro ends seen since the test began.
int macroFaults = 0;

} // namespace

// Needed for Command to be used as a test data column, and it has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)

class tst_PlotWindowUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Set once for the whole run. The lambda captures nothing and counts in a variable at
        // namespace scope, so it stays valid after this function returns.
        PlotWindow::setMacroFaultHook([] { ++macroFaults; });
    }
    void init() { macroFaults = 0; }
    // No test may end a macro it did not begin, except the one that checks it.
    void cleanup()
    {
        // Runs after the test function has returned, when its Fixture is already gone, so faults
        // raised while the window closes are counted too.
        if (QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("unmatchedMacroEndClearsTheHistory"))
            QCOMPARE(macroFaults, 0);
    }
    void threeDeletedItemsComeBackSelected();
    void deletionInsideAVanishedGroupComesBackInTheRoot();
    void addUndoRedoKeepsTheEntry();
    void twentyMovesAreOneStep();
    void labelEdits_data();
    void labelEdits();
    void objectEditIntoAnotherTypeDoesNotMerge();
    void undoingAGroupOfThreeLeavesThemSelected();
    void plotStateUndoRemovesWhatCameSince();
    void displaySwitchTexts_data();
    void displaySwitchTexts();
    void toolPanelRefreshesAfterTheAttributes();
    void unmatchedMacroEndClearsTheHistory();
    void doUndoRedo_data();
    void doUndoRedo();
    void noUndoAppliesDirectly_data();
    void noUndoAppliesDirectly();
    void dragStepsMerge_data();
    void dragStepsMerge();
    void fullStoresReportedAtTheOutermostMacroEnd();
    void arrowKeysNudgeTheSelection_data();
    void arrowKeysNudgeTheSelection();
    void selectingIsNoEdit();
    void groupingRestoresTheSelection_data();
    void groupingRestoresTheSelection();
    void canvasInItsScrollArea();
};

void tst_PlotWindowUndo::doUndoRedo_data()
{
    // Each row must leave exactly one step on the stack and must really change the model, as
    // doUndoRedo checks both. The rows also serve noUndoAppliesDirectly, so none may depend on the
    // history being on.
    QTest::addColumn<Command>("command");
    QTest::newRow("add label") << Command([](Fixture &f) {
        f.window->buildAddLabel(textLabel(QStringLiteral("new")), f.group, f.second, true, true);
    });
    QTest::newRow("add object") << Command(
        [](Fixture &f) { f.window->buildAddObject(box(QRectF(5, 5, 50, 50)), 1, -1, false, true); });
    QTest::newRow("add group") << Command([](Fixture &f) { f.window->buildAddGroup(f.group, f.first, 2); });
    // Unselected items: an undo selects only the items deleted with reselect.
    QTest::newRow("delete a label") << Command([](Fixture &f) { f.window->buildDeleteOrderListItem(f.group, f.first, false); });
    QTest::newRow("delete the last member") << Command(
        [](Fixture &f) { f.window->buildDeleteOrderListItem(f.group, f.second, false); });
    QTest::newRow("delete a group with members") << Command(
        [](Fixture &f) { f.window->buildDeleteOrderListItem(1, f.group, false); });
    QTest::newRow("edit label") << Command([](Fixture &f) {
        const PlotLabel before = *f.plot->getOrderListLabel(f.first);
        f.window->buildEditLabel(f.first, before, textLabel(QStringLiteral("edited")));
    });
    QTest::newRow("edit object") << Command([](Fixture &f) {
        // Taken by value before the edit, because the command needs the old object after the
        // plot's slot has been given the new one.
        const PlotObject before = f.plot->getObjects().at(f.plot->getOrderList().at(f.groupBox).index);
        f.window->buildEditObject(f.groupBox, before, box(QRectF(1, 2, 3, 4)));
    });
    QTest::newRow("move item") << Command(
        [](Fixture &f) { f.window->buildMoveOrderListItem(f.rootLabel, QPointF(30, -20), true, true); });
    QTest::newRow("resize object") << Command([](Fixture &f) {
        // Moves the box by (-30, -30) and keeps its size, 200 by 100. Both frames are in points,
        // the unit of BoxLow, while the fixture had to map BoxLow before building the box.
        f.window->buildResizeObject(f.groupBox, BoxLow, QRectF(20, 30, 200, 100), true, true);
    });
    QTest::newRow("resize the page") << Command([](Fixture &f) {
        QRectF page(0, 0, 300, 250);
        QRectF port = f.plot->getPlotSettings().dimensions.portRect;
        f.plot->SetPlotFrameSize(page, port);
    });
    QTest::newRow("shift towards the front") << Command(
        [](Fixture &f) { f.window->buildShiftListOrderItem(f.group, f.groupBox, true, false); });
    QTest::newRow("shift to the front") << Command(
        [](Fixture &f) { f.window->buildShiftListOrderItem(f.group, f.groupBox, true, true); });
    QTest::newRow("shift to the back") << Command(
        [](Fixture &f) { f.window->buildShiftListOrderItem(f.group, f.second, false, true); });
    // The settings keep hide flags: passing the flag itself shows what is
    // hidden and hides what is shown.
    QTest::newRow("legend shown") << Command([](Fixture &f) {
        f.window->buildSetDisplayLegend(f.plot->getPlotSettings().displayLegend);
    });
    QTest::newRow("title shown") << Command([](Fixture &f) {
        f.window->buildSetDisplayTitle(f.plot->getPlotSettings().displayTitle);
    });
    QTest::newRow("fit equation shown") << Command([](Fixture &f) {
        // This setting is a show flag, unlike the two above, so it has to be negated. Passing it
        // as it is would change nothing, and doUndoRedo would fail on an unchanged model.
        f.window->buildSetDisplayFitEqn(!f.plot->getPlotSettings().displayFitEquation);
    });
    QTest::newRow("move pie section") << Command(
        [](Fixture &f) { f.window->buildMovePieSegment(1, 1, QPointF(7, 9), false); });
    QTest::newRow("group two items") << Command([](Fixture &f) {
        // Read before grouping, so that the entry the new group will take is known and can be
        // checked. The checks inside these lambdas leave only the lambda when they fail; the
        // failure is recorded, but the calling test runs on.
        const int entry = f.plot->nextOrderListItem();
        f.window->buildGroupPlotItems(1, entry, {f.group, f.rootLabel}, true, true);
        QVERIFY(f.plot->isValidGroupIndex(entry));
        QCOMPARE(f.plot->getSelectedItemList(1), QVector<int>{entry});
    });
    QTest::newRow("ungroup a user group") << Command([](Fixture &f) {
        f.window->buildUngroupPlotItem(1, f.group, true, true);
        // Ungrouping frees the group's entry and leaves its former members selected, listed in
        // their drawing order: box, first label, second label.
        QVERIFY(!f.plot->isValidOrderListIndex(f.group));
        QCOMPARE(f.plot->getSelectedItemList(1), (QVector<int>{f.groupBox, f.first, f.second}));
    });
    QTest::newRow("line position") << Command([](Fixture &f) {
        auto *object = static_cast<LineObject *>(f.plot->getOrderListObject(f.line));
        // The old line has to be read before setLine, because the object is changed directly and
        // the command is then told both positions of a change already made.
        const QLineF before = object->getLine();
        const QLineF after(200, 300, 400, 500);
        object->setLine(after.p1(), after.p2());
        f.window->buildSetLinePosition(f.line, before, after);
    });
    QTest::newRow("select inside an edit") << Command([](Fixture &f) {
        f.window->buildSelectListItem(f.rootLabel, true);
        // A selection recorded as a step can be undone but does not mark the window as changed.
        QVERIFY(!f.window->isWindowChanged());
    });
    QTest::newRow("saved state around a macro of edits") << Command([](Fixture &f) {
        // The macro turns saving the state, deleting and adding into one step. With history off
        // the same calls must still work, and the macro depth must be back at 0 afterwards.
        f.window->beginUndoMacro(MiscStrings::Misc515);
        f.window->buildSavePlotState();
        f.window->buildDeleteOrderListItem(1, f.group, true);
        f.window->buildAddLabel(textLabel(QStringLiteral("later")), 1, -1, false, false);
        f.window->endUndoMacro();
    });
}

void tst_PlotWindowUndo::doUndoRedo()
{
    QFETCH(Command, command);
    Fixture f;
    const Model before(*f.plot);
    command(f);
    // The count is checked before anything is undone, so a command that pushes two steps or none
    // fails here and not in a puzzling comparison further on.
    QCOMPARE(f.window->undoStack()->count(), 1);
    const Model done(*f.plot);
    QVERIFY(!(done == before));
    // The links are checked apart from the model, as two equal models could both have a broken
    // order list.
    QVERIFY(f.plot->checkOrderList().isEmpty());
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    QVERIFY(f.plot->checkOrderList().isEmpty());
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
}

void tst_PlotWindowUndo::noUndoAppliesDirectly_data()
{
    doUndoRedo_data();
}

void tst_PlotWindowUndo::noUndoAppliesDirectly()
{
    QFETCH(Command, command);
    // Runs the same command on two fixtures built alike, one with history and one without. Their
    // entry numbers agree because the contents are added in the same order, so the two models can
    // be compared directly.
    Fixture withUndo;
    command(withUndo);
    Fixture f;
    f.window->setNoUndo(true);
    command(f);
    QCOMPARE(f.window->undoStack()->count(), 0);
    QCOMPARE(f.window->getUndoMacroDepth(), 0);
    QVERIFY(!f.window->isUndoAvailable());
    QVERIFY(Model(*f.plot) == Model(*withUndo.plot));
}

void tst_PlotWindowUndo::dragStepsMerge_data()
{
    // Each row is one step of a drag and is run four times on the same fixture. The steps must
    // merge into one whose undo goes back to the state before the first of them.
    QTest::addColumn<Command>("step");
    QTest::newRow("move") << Command(
        [](Fixture &f) { f.window->buildMoveOrderListItem(f.rootLabel, QPointF(3, 4), true, true); });
    QTest::newRow("resize") << Command([](Fixture &f) {
        // Kept between calls so that each step asks for another frame: the widths are 201, 202,
        // 203 and 204. The starting frame is the same BoxLow each time, as it would be throughout
        // one drag.
        static int n = 0;
        f.window->buildResizeObject(f.groupBox, BoxLow, QRectF(20, 30, 200 + ++n, 100), true, true);
    });
    QTest::newRow("pie section") << Command(
        [](Fixture &f) { f.window->buildMovePieSegment(1, 0, QPointF(-2, 5), false); });
    QTest::newRow("label edit") << Command([](Fixture &f) {
        // Read again at each step, so the four old values differ. The merged step has to keep the
        // old value of the first and the new value of the last.
        const PlotLabel before = *f.plot->getOrderListLabel(f.first);
        PlotLabel after = before;
        after.position += QPointF(1, 1);
        f.plot->doSetPlotLabel(f.first, after);
        f.window->buildEditLabel(f.first, before, after);
    });
    QTest::newRow("select") << Command([](Fixture &f) {
        static int n = 0;
        // Alternates between two items: root label, line, root label, line. Selections therefore
        // merge even when they concern different entries, unlike label edits, where changing to
        // another label starts a new step.
        f.window->buildSelectListItem(++n % 2 ? f.rootLabel : f.line, true);
    });
    QTest::newRow("line end") << Command([](Fixture &f) {
        auto *object = static_cast<LineObject *>(f.plot->getOrderListObject(f.line));
        const QLineF before = object->getLine();
        // Each step starts from the line the previous one left, so the four together shift it by
        // (20, 28).
        const QLineF after = before.translated(5, 7);
        object->setLine(after.p1(), after.p2());
        f.window->buildSetLinePosition(f.line, before, after);
    });
    QTest::newRow("move a group") << Command(
        [](Fixture &f) { f.window->buildMoveOrderListGroup(f.group, QPointF(-4, 2)); });
}

void tst_PlotWindowUndo::dragStepsMerge()
{
    QFETCH(Command, step);
    Fixture f;
    const Model before(*f.plot);
    for (int i = 0; i < 4; ++i)
        step(f);
    QCOMPARE(f.window->undoStack()->count(), 1);
    QVERIFY(!(Model(*f.plot) == before));
    const Model done(*f.plot);
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
}

void tst_PlotWindowUndo::fullStoresReportedAtTheOutermostMacroEnd()
{
    Fixture f;
    MessageCatcher messages;
    f.window->beginUndoMacro(MiscStrings::Misc515);
    f.window->beginUndoMacro(MiscStrings::Misc515);
    // The adding itself is the loop condition: it goes on until the label store is full and the
    // call returns a negative entry. All the adds fall inside the two open macros.
    while (f.window->buildAddLabel(textLabel(QStringLiteral("x")), 1, -1, false, true) >= 0) {
    }
    QVERIFY(f.plot->hasTooManyLabels());
    // Ending the inner macro lowers the depth from 2 to 1 and has to stay silent. Only the outer
    // end reports the full store, once, and resets the flag, however many labels were added.
    f.window->endUndoMacro();
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(f.window->getUndoMacroDepth(), 1);
    f.window->endUndoMacro();
    QCOMPARE(messages.texts, QStringList{GetErrorString(ErrorStrings::Err134)});
    QVERIFY(!f.plot->hasTooManyLabels());
    QCOMPARE(f.window->undoStack()->count(), 1);
}

void tst_PlotWindowUndo::arrowKeysNudgeTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("offset");
    QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << QPointF(-1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << QPointF(0, -1);
    QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QPointF(1, 0);
    // Shift makes the step ten times as long, 10 instead of 1. Positive y points down, so the up
    // key has a negative offset.
    QTest::newRow("down with shift") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPointF(0, 10);
    // The null offset marks a row in which the key press must neither move an item nor add a step.
    QTest::newRow("with command, nothing") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QPointF();
}

void tst_PlotWindowUndo::arrowKeysNudgeTheSelection()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPointF, offset);
    Fixture f;
    // One selected item lies in the root and the other inside the group, so a single key press has
    // to move items at two levels and still make one step.
    f.plot->doSelectListItem(f.rootLabel, false);
    f.plot->doSelectListItem(f.groupBox, false);
    const Model before(*f.plot);
    const QRectF label = f.plot->getListItemFrame(f.rootLabel, 0, false);
    const QRectF inGroup = f.plot->getListItemFrame(f.groupBox, 4, false);
    const QRectF groupFrame = f.plot->getListItemFrame(f.group, 0, false);
    QTest::keyClick(f.plot, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const bool moves = !offset.isNull();
    QCOMPARE(f.window->undoStack()->count(), moves ? 1 : 0);
    QCOMPARE(f.window->isWindowChanged(), moves);
    // Compares each component within a small tolerance, so that rounding in the frame arithmetic
    // does not count as a movement.
    const auto near = [](const QRectF &a, const QRectF &b) {
        return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 &&
               std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
    };
    QVERIFY(near(f.plot->getListItemFrame(f.rootLabel, 0, false), label.translated(offset)));
    QVERIFY(near(f.plot->getListItemFrame(f.groupBox, 4, false), inGroup.translated(offset)));
    // The group's frame follows its moved member.
    QVERIFY(near(f.plot->getListItemFrame(f.group, 0, false), f.plot->calcListItemFrame(f.group, 0, false)));
    QCOMPARE(f.plot->getListItemFrame(f.group, 0, false) != groupFrame, moves);
    // Without a move the stack is empty, so there is nothing to undo or redo.
    if (!moves)
        return;
    const Model done(*f.plot);
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
}

void tst_PlotWindowUndo::groupingRestoresTheSelection_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("group") << Command([](Fixture &f) {
        // The items to group come from the selection the test made beforehand. The ungroup row
        // dissolves only the group, although the root label is selected too, and the undo must
        // still bring back both selections.
        f.window->buildGroupPlotItems(1, f.plot->nextOrderListItem(), f.plot->getSelectedItemList(1), true, true);
    });
    QTest::newRow("ungroup") << Command([](Fixture &f) { f.window->buildUngroupPlotItem(1, f.group, true, true); });
}

void tst_PlotWindowUndo::groupingRestoresTheSelection()
{
    QFETCH(Command, command);
    Fixture f;
    f.plot->doSelectListItem(f.group, false);
    f.plot->doSelectListItem(f.rootLabel, false);
    const Model before(*f.plot);
    command(f);
    const Model done(*f.plot);
    QVERIFY(!(done == before));
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
    // The second undo shows that the redo left intact what the step needs to restore the selection
    // again.
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
}

// Selecting through the plot or by mouse-style hit tests leaves no history and no changed mark, in
// contrast to buildSelectListItem, which pushes a step.
void tst_PlotWindowUndo::selectingIsNoEdit()
{
    Fixture f;
    f.plot->SelectAll();
    QVERIFY(f.plot->isSelectionAvailable(3));
    QTest::keyClick(f.plot, Qt::Key_Escape);
    QVERIFY(!f.plot->isSelectionAvailable(1));
    f.plot->rectInOrderList(1, QRectF(-1000, -1000, 5000, 5000), true, 1, -1);
    int part = -1;
    f.plot->ptInOrderList(1, f.plot->getListItemFrame(f.groupBox, 0, false).center(), part, true, -1);
    f.plot->selectListItem(f.group, true);
    f.plot->doClearSelection(1, true);
    // An arrow without a selection moves nothing.
    QTest::keyClick(f.plot, Qt::Key_Left);
    QCOMPARE(f.window->undoStack()->count(), 0);
    QVERIFY(!f.window->isWindowChanged());
}

void tst_PlotWindowUndo::canvasInItsScrollArea()
{
    Fixture f;
    QCOMPARE(f.window->getScrollArea()->widget(), static_cast<QWidget *>(f.plot));
    // The window has to be shown, because Qt holds back resize events for hidden widgets. Their
    // effect is then polled for, since a new size need not reach the canvas at once.
    f.window->show();
    // The tool panel takes its strip on the left.
    const int tools = f.window->getToolArea()->sizeHint().width();
    f.window->resize(700 + tools, 500);
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 700, 500));
    f.plot->setShowRulers(true);
    f.window->resize(720 + tools, 520);
    // With rulers on, 21 units of each direction go to them: 720 - 21 = 699 and 520 - 21 = 499.
    // Without rulers the frame above was the full 700 by 500.
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 699, 499));
    QVERIFY(f.plot->size().width() >= 699 + 200);
    f.window->setToolsShown(false);
    // With the panel hidden its width is no longer added, yet the visible frame has to come out
    // the same as before.
    f.window->resize(720, 520);
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 699, 499));
    f.window->grab().save(KeptPictures::path(QStringLiteral("plotwindow.png")));
}

void tst_PlotWindowUndo::threeDeletedItemsComeBackSelected()
{
    Fixture f;
    for (int entry : {f.rootLabel, f.line, f.group})
        f.plot->doSelectListItem(entry, false);
    const Model before(*f.plot);
    // The outer macro joins the deletions of all selected items, so a single undo brings the three
    // back.
    f.window->beginUndoMacro(MiscStrings::Misc503);
    f.plot->DeleteSelection();
    f.window->endUndoMacro();
    QCOMPARE(membersOf(*f.plot, 1).size(), 0);
    QCOMPARE(f.window->undoStack()->count(), 1);
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    QVector<int> selected = f.plot->getSelectedItemList(1);
    // Both lists are sorted because only the set of selected entries matters here, not the order
    // in which they are listed.
    std::sort(selected.begin(), selected.end());
    QVector<int> expected{f.rootLabel, f.line, f.group};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(selected, expected);
}

void tst_PlotWindowUndo::deletionInsideAVanishedGroupComesBackInTheRoot()
{
    Fixture f;
    // This step remembers a place inside the group. Its undo runs after the group is gone and has
    // to put the label into the root instead of losing it or linking it to a dead entry.
    f.window->buildDeleteOrderListItem(f.group, f.first, false);
    // The group goes without history, as a reader or a rebuild may drop it.
    f.window->setNoUndo(true);
    f.window->buildDeleteOrderListItem(1, f.group, false);
    f.window->setNoUndo(false);
    QVERIFY(!f.plot->isValidGroupIndex(f.group));
    f.window->doUndo();
    QStringList rootTexts;
    for (int entry : membersOf(*f.plot, 1))
        rootTexts << labelText(*f.plot, entry);
    QVERIFY2(rootTexts.contains(QStringLiteral("first")), qPrintable(rootTexts.join(QLatin1Char(','))));
    QVERIFY(f.plot->checkOrderList().isEmpty());
}

void tst_PlotWindowUndo::addUndoRedoKeepsTheEntry()
{
    Fixture f;
    const int entry = f.window->buildAddObject(PlotObject(new BoxObject(QRectF(10, 10, 300, 200), Attributes())), 1,
                                               -1, false, false);
    QVERIFY(entry > 0);
    const Model added(*f.plot);
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Add Box"));
    f.window->doUndo();
    QVERIFY(!membersOf(*f.plot, 1).contains(entry));
    // Another entry taken meanwhile must not move the redone box.
    f.window->doRedo();
    QVERIFY(membersOf(*f.plot, 1).contains(entry));
    // The type noted in the order list has to agree with the object found in the store, which
    // shows that the redone entry points at the right slot.
    QCOMPARE(f.plot->getOrderListObjectType(entry), objectAt(*f.plot, entry).getType());
    QVERIFY(Model(*f.plot) == added);
}

void tst_PlotWindowUndo::twentyMovesAreOneStep()
{
    Fixture f;
    const Model before(*f.plot);
    const QPointF start = f.plot->getOrderListLabel(f.first)->position;
    for (int i = 0; i < 20; ++i)
        f.window->buildMoveOrderListItem(f.first, QPointF(2, 3), true, i == 19);
    QCOMPARE(f.window->undoStack()->count(), 1);
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Move"));
    const QPointF moved = f.plot->getOrderListLabel(f.first)->position;
    const Model done(*f.plot);
    f.window->doUndo();
    // The last move's flag recomputes the holding group on undo as well.
    QVERIFY(Model(*f.plot) == before);
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
    const QPointF total = moved - start;
    QVERIFY(!total.isNull());
    // One step by the summed offset: the same distance twenty single moves make.
    f.window->doUndo();
    f.window->setNoUndo(true);
    for (int i = 0; i < 20; ++i)
        f.window->buildMoveOrderListItem(f.first, QPointF(2, 3), true, i == 19);
    f.window->setNoUndo(false);
    QCOMPARE(f.plot->getOrderListLabel(f.first)->position, moved);
}

void tst_PlotWindowUndo::labelEdits_data()
{
    // a is the label "first", b the label "second", in the order edited.
    QTest::addColumn<QString>("edits");
    QTest::addColumn<int>("steps");
    // Only the newest step can take in a further edit. For "aba" the second edit of a finds b's
    // step on top, so three steps result, while "aaa" stays one.
    QTest::newRow("three edits of one label") << "aaa" << 1;
    QTest::newRow("edits of two labels") << "ab" << 2;
    QTest::newRow("back to the first label") << "aba" << 3;
}

void tst_PlotWindowUndo::labelEdits()
{
    QFETCH(QString, edits);
    QFETCH(int, steps);
    Fixture f;
    const Model before(*f.plot);
    int n = 0;
    for (QChar which : edits) {
        const int entry = which == QLatin1Char('a') ? f.first : f.second;
        const PlotLabel was = *f.plot->getOrderListLabel(entry);
        PlotLabel now = was;
        // The running number gives each edit its own text, so no two states are alike and a step
        // undone or redone in the wrong order shows up.
        now.setText(QStringLiteral("edit %1").arg(++n));
        f.plot->doSetPlotLabel(entry, now);
        f.window->buildEditLabel(entry, was, now);
    }
    QCOMPARE(f.window->undoStack()->count(), steps);
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Edit Label"));
    const Model done(*f.plot);
    for (int i = 0; i < steps; ++i)
        f.window->doUndo();
    QCOMPARE(labelText(*f.plot, f.first), QStringLiteral("first"));
    QVERIFY(Model(*f.plot) == before);
    for (int i = 0; i < steps; ++i)
        f.window->doRedo();
    QVERIFY(Model(*f.plot) == done);
}

void tst_PlotWindowUndo::objectEditIntoAnotherTypeDoesNotMerge()
{
    Fixture f;
    const int entry = f.window->buildAddObject(PlotObject(new BoxObject(QRectF(10, 10, 300, 200), Attributes())), 1,
                                               -1, false, false);
    // Drops the step made by adding the box, so that the texts and counts below start at index 0
    // with the first edit.
    f.window->undoStack()->clear();
    const Model before(*f.plot);
    const PlotObject box = objectAt(*f.plot, entry);
    const PlotObject oval(new OvalObject(QRectF(10, 10, 300, 200), Attributes()));
    f.plot->doSetPlotObject(entry, oval);
    f.window->buildEditObject(entry, box, oval);
    // The step is named after the old object, so turning a box into an oval reads as an edit of
    // the box.
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Edit Box"));
    Attributes red;
    red.foreColor = 2;
    // The test needs the copy to have its own object. If it were shared, setting the attributes
    // would also alter oval, which is passed below as the old value.
    PlotObject redOval = oval;
    redOval.getObject()->setAttributes(red);
    f.plot->doSetPlotObject(entry, redOval);
    f.window->buildEditObject(entry, oval, redOval);
    QCOMPARE(f.window->undoStack()->count(), 2);
    QCOMPARE(f.window->undoStack()->text(1), QStringLiteral("Edit Oval"));
    // A further edit of the oval joins the oval's step.
    PlotObject blueOval = redOval;
    red.foreColor = 3;
    blueOval.getObject()->setAttributes(red);
    f.plot->doSetPlotObject(entry, blueOval);
    f.window->buildEditObject(entry, redOval, blueOval);
    QCOMPARE(f.window->undoStack()->count(), 2);
    // Goes back over both colour changes at once to the oval with default attributes; the second
    // undo then turns the oval back into the box.
    f.window->doUndo();
    QCOMPARE(objectAt(*f.plot, entry).getType(), oval.getType());
    QCOMPARE(objectAt(*f.plot, entry).getObject()->getAttributes(), Attributes());
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
}

void tst_PlotWindowUndo::undoingAGroupOfThreeLeavesThemSelected()
{
    Fixture f;
    const QVector<int> three{f.rootLabel, f.line, f.group};
    for (int entry : three)
        f.plot->doSelectListItem(entry, false);
    f.window->buildGroupPlotItems(1, f.plot->nextOrderListItem(), three, true, true);
    // The root's three members become one, the new group, and the undo has to bring all three
    // back.
    QCOMPARE(membersOf(*f.plot, 1).size(), 1);
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Group Objects"));
    f.window->doUndo();
    QVector<int> selected = f.plot->getSelectedItemList(1);
    std::sort(selected.begin(), selected.end());
    QVector<int> expected = three;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(selected, expected);
    QCOMPARE(membersOf(*f.plot, 1).size(), 3);
}

void tst_PlotWindowUndo::plotStateUndoRemovesWhatCameSince()
{
    Fixture f;
    const Model before(*f.plot);
    f.window->buildSavePlotState();
    QCOMPARE(f.window->undoStack()->text(0), QStringLiteral("Save the plot state"));
    // These changes leave no steps of their own, so undoing the saved state is the only way back.
    // It must remove the added items and also restore the deleted label.
    f.window->setNoUndo(true);
    f.window->buildAddLabel(textLabel(QStringLiteral("later")), 1, -1, false, false);
    f.window->buildAddObject(box(), f.group, -1, false, false);
    f.window->buildDeleteOrderListItem(1, f.rootLabel, false);
    f.window->setNoUndo(false);
    QVERIFY(!(Model(*f.plot) == before));
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
    QVERIFY(f.plot->checkOrderList().isEmpty());
    // Redo leaves the restored state as it is.
    f.window->doRedo();
    QVERIFY(Model(*f.plot) == before);
}

void tst_PlotWindowUndo::displaySwitchTexts_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("text");
    QTest::newRow("show legend") << 0 << true << "Display Legend";
    QTest::newRow("hide legend") << 0 << false << "Hide Legend";
    QTest::newRow("show title") << 1 << true << "Display Title";
    QTest::newRow("hide title") << 1 << false << "Hide Title";
    QTest::newRow("show equation") << 2 << true << "Display Equation";
    QTest::newRow("hide equation") << 2 << false << "Hide Equation";
}

void tst_PlotWindowUndo::displaySwitchTexts()
{
    QFETCH(int, which);
    QFETCH(bool, show);
    QFETCH(QString, text);
    Fixture f;
    // The three setters take true to mean show, although two of the settings store the opposite.
    // The lambda below turns the stored flags into the same sense.
    void (PlotWindow::*set)(bool) = which == 0   ? &PlotWindow::doSetDisplayLegend
                                    : which == 1 ? &PlotWindow::doSetDisplayTitle
                                                 : &PlotWindow::doSetDisplayEqn;
    auto shown = [&f, which] {
        const PlotSettings &s = f.plot->getPlotSettings();
        // The legend and the title are stored as hide flags.
        return which == 0 ? !s.displayLegend : which == 1 ? !s.displayTitle : s.displayFitEquation;
    };
    (f.window->*set)(!show);
    // The switch is first set to the opposite state, so that the tested call really changes
    // something. Clearing the stack then makes that call's step the first one.
    f.window->undoStack()->clear();
    QCOMPARE(shown(), !show);
    (f.window->*set)(show);
    QCOMPARE(f.window->undoStack()->text(0), text);
    QCOMPARE(shown(), show);
    f.window->doUndo();
    QCOMPARE(shown(), !show);
}

void tst_PlotWindowUndo::toolPanelRefreshesAfterTheAttributes()
{
    Fixture f;
    const PlotObject before = objectAt(*f.plot, f.groupBox);
    PlotObject after = before;
    Attributes changed = before.getObject()->getAttributes();
    changed.foreColor = short(changed.foreColor + 3);
    after.getObject()->setAttributes(changed);
    // What the panel would read each time it is told to refresh.
    QVector<short> seen;
    connect(f.window, &PlotWindow::toolPanelRefresh, f.window,
            [&] { seen.append(objectAt(*f.plot, f.groupBox).getObject()->getAttributes().foreColor); });
    f.window->beginUndoMacro(MiscStrings::Misc551);
    f.window->buildUndoRecalcGroupFrames(1);
    // A macro is undone from its last step to its first, so a refresh recorded before the edit
    // runs after it on undo. The one recorded at the end does the same for redo. Swapped, the
    // panel would read the colour from before the undo or redo.
    f.window->buildTriggerUndoToolRefresh();
    f.plot->doSetPlotObject(f.groupBox, after);
    f.window->buildEditObject(f.groupBox, before, after);
    f.window->buildTriggerRedoToolRefresh();
    f.window->endUndoMacro();
    // Forgets refreshes sent while the macro was recorded. The comparisons below then require
    // exactly one refresh for each direction, already showing the final colour.
    seen.clear();
    f.window->doUndo();
    QCOMPARE(seen, QVector<short>{before.getObject()->getAttributes().foreColor});
    seen.clear();
    f.window->doRedo();
    QCOMPARE(seen, QVector<short>{changed.foreColor});
}

void tst_PlotWindowUndo::unmatchedMacroEndClearsTheHistory()
{
    Fixture f;
    f.window->buildMoveOrderListItem(f.rootLabel, QPointF(3, 4), true, true);
    QVERIFY(f.window->isUndoAvailable());
    // No macro is open here. The call is counted as one fault and clears the whole history,
    // including the valid move, and the depth stays at 0 instead of going negative, so the next
    // pair works normally.
    f.window->endUndoMacro();
    QCOMPARE(macroFaults, 1);
    QCOMPARE(f.window->undoStack()->count(), 0);
    QCOMPARE(f.window->getUndoMacroDepth(), 0);
    // A matched pair afterwards is no fault.
    f.window->beginUndoMacro(MiscStrings::Misc511);
    f.window->buildMoveOrderListItem(f.rootLabel, QPointF(3, 4), true, true);
    f.window->endUndoMacro();
    QCOMPARE(macroFaults, 1);
    QCOMPARE(f.window->undoStack()->count(), 1);
}

// The include after this line brings in the generated meta-object code, needed because the
// Q_OBJECT class is defined in a source file and not in a header.
MP_TEST_MAIN(tst_PlotWindowUndo)
#include "tst_plotwindowundo.moc"
