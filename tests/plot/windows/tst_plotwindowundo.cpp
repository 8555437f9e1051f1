#include "app/MPApplication.h"
#include "app/MessageCatcher.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QMenu>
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
            QByteArray bytes;
            if (!holder.isEmpty()) {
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
    PlotWindow *window;
    Plot *plot;
    int group, groupBox, first, second, rootLabel, line;
    Fixture()
        : window(app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 6, false,
                                         false)),
          plot(window->getPlot())
    {
        window->setNoUndo(true);
        group = window->buildAddGroup(1, -1, GroupObject::UserGroup);
        groupBox = window->buildAddObject(box(plot->MapRectLowToRef(BoxLow)), group, -1, false, false);
        first = window->buildAddLabel(textLabel(QStringLiteral("first")), group, -1, false, false);
        second = window->buildAddLabel(textLabel(QStringLiteral("second")), group, -1, false, false);
        rootLabel = window->buildAddLabel(textLabel(QStringLiteral("root")), 1, -1, false, false);
        line = window->buildAddObject(PlotObject(new LineObject(QLineF(100, 100, 900, 700), Attributes())), 1, -1,
                                      false, false);
        PieInfo &pie = plot->getPlotSettings().pieInfo;
        pie.segmentRects = {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)};
        pie.handles1 = pie.handles2 = pie.handles3 = {QPointF(1, 1), QPointF(2, 2)};
        plot->recalcAllGroups(1);
        window->setNoUndo(false);
    }
    ~Fixture()
    {
        window->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

using Command = std::function<void(Fixture &)>;

} // namespace

Q_DECLARE_METATYPE(Command)

class tst_PlotWindowUndo : public QObject
{
    Q_OBJECT
private slots:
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
    void contextMenuOffersWhatWorks();
    void canvasInItsScrollArea();
};

void tst_PlotWindowUndo::doUndoRedo_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("add label") << Command([](Fixture &f) {
        f.window->buildAddLabel(textLabel(QStringLiteral("new")), f.group, f.second, true, true);
    });
    QTest::newRow("add object") << Command(
        [](Fixture &f) { f.window->buildAddObject(box(QRectF(5, 5, 50, 50)), 1, -1, false, true); });
    QTest::newRow("add group") << Command([](Fixture &f) { f.window->buildAddGroup(f.group, f.first, 2); });
    QTest::newRow("delete a label") << Command([](Fixture &f) { f.window->buildDeleteOrderListItem(f.group, f.first, true); });
    QTest::newRow("delete the last member") << Command(
        [](Fixture &f) { f.window->buildDeleteOrderListItem(f.group, f.second, true); });
    QTest::newRow("delete a group with members") << Command(
        [](Fixture &f) { f.window->buildDeleteOrderListItem(1, f.group, true); });
    QTest::newRow("edit label") << Command([](Fixture &f) {
        const PlotLabel before = *f.plot->getOrderListLabel(f.first);
        f.window->buildEditLabel(f.first, before, textLabel(QStringLiteral("edited")));
    });
    QTest::newRow("edit object") << Command([](Fixture &f) {
        const PlotObject before = f.plot->getObjects().at(f.plot->getOrderList().at(f.groupBox).index);
        f.window->buildEditObject(f.groupBox, before, box(QRectF(1, 2, 3, 4)));
    });
    QTest::newRow("move item") << Command(
        [](Fixture &f) { f.window->buildMoveOrderListItem(f.rootLabel, QPointF(30, -20), true, true); });
    QTest::newRow("resize object") << Command([](Fixture &f) {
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
        f.window->buildSetDisplayFitEqn(!f.plot->getPlotSettings().displayFitEquation);
    });
    QTest::newRow("move pie section") << Command(
        [](Fixture &f) { f.window->buildMovePieSegment(1, 1, QPointF(7, 9), false); });
    QTest::newRow("group two items") << Command([](Fixture &f) {
        const int entry = f.plot->nextOrderListItem();
        f.window->buildGroupPlotItems(1, entry, {f.group, f.rootLabel}, true, true);
        QVERIFY(f.plot->isValidGroupIndex(entry));
        QCOMPARE(f.plot->getSelectedItemList(1), QVector<int>{entry});
    });
    QTest::newRow("ungroup a user group") << Command([](Fixture &f) {
        f.window->buildUngroupPlotItem(1, f.group, true, true);
        QVERIFY(!f.plot->isValidOrderListIndex(f.group));
        QCOMPARE(f.plot->getSelectedItemList(1), (QVector<int>{f.groupBox, f.first, f.second}));
    });
    QTest::newRow("line position") << Command([](Fixture &f) {
        auto *object = static_cast<LineObject *>(f.plot->getOrderListObject(f.line));
        const QLineF before = object->getLine();
        const QLineF after(200, 300, 400, 500);
        object->setLine(after.p1(), after.p2());
        f.window->buildSetLinePosition(f.line, before, after);
    });
    QTest::newRow("select inside an edit") << Command([](Fixture &f) {
        f.window->buildSelectListItem(f.rootLabel, true);
        QVERIFY(!f.window->isWindowChanged());
    });
    QTest::newRow("saved state around a macro of edits") << Command([](Fixture &f) {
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
    QCOMPARE(f.window->undoStack()->count(), 1);
    const Model done(*f.plot);
    QVERIFY(!(done == before));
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
    Fixture withUndo;
    command(withUndo);
    Fixture f;
    f.window->setNoUndo(true);
    command(f);
    QCOMPARE(f.window->undoStack()->count(), 0);
    QCOMPARE(f.window->getUndoMacroDepth(), 0);
    QVERIFY(Model(*f.plot) == Model(*withUndo.plot));
}

void tst_PlotWindowUndo::dragStepsMerge_data()
{
    QTest::addColumn<Command>("step");
    QTest::newRow("move") << Command(
        [](Fixture &f) { f.window->buildMoveOrderListItem(f.rootLabel, QPointF(3, 4), true, true); });
    QTest::newRow("resize") << Command([](Fixture &f) {
        static int n = 0;
        f.window->buildResizeObject(f.groupBox, BoxLow, QRectF(20, 30, 200 + ++n, 100), true, true);
    });
    QTest::newRow("pie section") << Command(
        [](Fixture &f) { f.window->buildMovePieSegment(1, 0, QPointF(-2, 5), false); });
    QTest::newRow("label edit") << Command([](Fixture &f) {
        const PlotLabel before = *f.plot->getOrderListLabel(f.first);
        PlotLabel after = before;
        after.position += QPointF(1, 1);
        f.window->buildEditLabel(f.first, before, after);
    });
}

void tst_PlotWindowUndo::dragStepsMerge()
{
    QFETCH(Command, step);
    Fixture f;
    const Model before(*f.plot);
    for (int i = 0; i < 4; ++i)
        step(f);
    QCOMPARE(f.window->undoStack()->count(), 1);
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
    while (f.window->buildAddLabel(textLabel(QStringLiteral("x")), 1, -1, false, true) >= 0) {
    }
    QVERIFY(f.plot->hasTooManyLabels());
    f.window->endUndoMacro();
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(f.window->getUndoMacroDepth(), 1);
    f.window->endUndoMacro();
    QCOMPARE(messages.texts, QStringList{app()->getErrorString(ErrorStrings::Err134)});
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
    QTest::newRow("down with shift") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPointF(0, 10);
    QTest::newRow("with command, nothing") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QPointF();
}

void tst_PlotWindowUndo::arrowKeysNudgeTheSelection()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPointF, offset);
    Fixture f;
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
    const auto near = [](const QRectF &a, const QRectF &b) {
        return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 &&
               std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
    };
    QVERIFY(near(f.plot->getListItemFrame(f.rootLabel, 0, false), label.translated(offset)));
    QVERIFY(near(f.plot->getListItemFrame(f.groupBox, 4, false), inGroup.translated(offset)));
    // The group's frame follows its moved member.
    QVERIFY(near(f.plot->getListItemFrame(f.group, 0, false), f.plot->calcListItemFrame(f.group, 0, false)));
    QCOMPARE(f.plot->getListItemFrame(f.group, 0, false) != groupFrame, moves);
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
    f.window->doUndo();
    QVERIFY(Model(*f.plot) == before);
}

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

void tst_PlotWindowUndo::contextMenuOffersWhatWorks()
{
    Fixture f;
    std::unique_ptr<QMenu> menu(f.window->makePlotContextMenu());
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QVERIFY(!actions.at(1)->isEnabled());
    menu->grab().save(QDir::temp().filePath(QStringLiteral("plotcontextmenu.png")));
    actions.at(0)->trigger();
    QVERIFY(f.plot->isSelectionAvailable(3));
    QCOMPARE(f.window->undoStack()->count(), 0);
    menu.reset(f.window->makePlotContextMenu());
    QAction *duplicate = menu->actions().at(1);
    QVERIFY(duplicate->isEnabled());
    const int labels = f.plot->countObjectsInGroup(1);
    duplicate->trigger();
    QCOMPARE(f.window->undoStack()->count(), 1);
    QCOMPARE(f.plot->countObjectsInGroup(1), 2 * labels);
    f.window->doUndo();
    QCOMPARE(f.plot->countObjectsInGroup(1), labels);
}

void tst_PlotWindowUndo::canvasInItsScrollArea()
{
    Fixture f;
    QCOMPARE(f.window->getScrollArea()->widget(), static_cast<QWidget *>(f.plot));
    f.window->show();
    // The tool panel takes its strip on the left.
    const int tools = f.window->getToolArea()->sizeHint().width();
    f.window->resize(700 + tools, 500);
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 700, 500));
    f.plot->setShowRulers(true);
    f.window->resize(720 + tools, 520);
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 699, 499));
    QVERIFY(f.plot->size().width() >= 699 + 200);
    f.window->setToolsShown(false);
    f.window->resize(720, 520);
    QTRY_COMPARE(f.plot->getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 699, 499));
    f.window->grab().save(QStringLiteral("/tmp/h38/plotwindow.png"));
}

MP_TEST_MAIN(tst_PlotWindowUndo)
#include "tst_plotwindowundo.moc"
