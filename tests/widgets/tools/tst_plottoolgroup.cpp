/*
 * Drives the tool palette of a plot window with simulated mouse presses and with signals emitted
 * from the plot, and checks which tool becomes current, what is emitted and which icon is shown.
 * Tools go by number: 0 to 9 for the palette's own tools, with 3 for the object button, and 10 to
 * 15 for the shapes that button can stand for. Buttons with a popup are tested through a watcher,
 * made before the press, that receives the opened menu and can choose in it. Spies are created
 * after the preparing calls, so that they record the tested step alone.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "support/MPTestMain.h"
#include "widgets/popups/ToolPopups.h"
#include "widgets/tools/PlotToolGroup.h"

#include <QSignalSpy>
#include <QtTest>

namespace
{

// A visible palette on a plot of its own. The plot is declared first, so it is there when the
// palette is built and outlives it on the way out.
struct Group {
    std::unique_ptr<Plot> plot = makePlot(1);
    std::unique_ptr<PlotToolGroup> group{new PlotToolGroup(plot.get(), nullptr)};
    Group() { group->show(); }
    // Finds a button by its object name; an unknown name gives null.
    QToolButton *button(const char *name) const { return group->findChild<QToolButton *>(QLatin1String(name)); }
};

// Collects the first argument of every emission in order, so that one comparison covers both the
// number of signals and their values. The signal must have at least one argument.
QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

bool sameIcon(const QToolButton *button, int iconId)
{
    // Icons cannot be compared directly, so both are drawn at the same size and compared as
    // pictures.
    return iconImage(button->icon(), QSize(26, 20)) == iconImage(GetMPIcon(MPIcons::IconId(iconId)), QSize(26, 20));
}

} // namespace

class tst_PlotToolGroup : public QObject
{
    Q_OBJECT
private slots:
    void clickMakesCurrentEveryTime_data();
    void clickMakesCurrentEveryTime();
    void shortTextClickOpensNoMenu();
    void heldTextButtonOpensTheTextMenu();
    void heldObjectButtonChoosesTheShape();
    void canvasRequests_data();
    void canvasRequests();
    void disablingTools_data();
    void disablingTools();
    void reverseKeepsTheArrowStyle();
    void alignCellsGiveCodes_data();
    void alignCellsGiveCodes();
    void alignButtonIsNeverCurrent();
    void doubleClicksOnlyWithTheLeftButton_data();
    void doubleClicksOnlyWithTheLeftButton();
    void currentToolShowsItsSelectedIcon();
    void buttonsPaintLikeBorderlessToolButtons_data();
    void buttonsPaintLikeBorderlessToolButtons();
    void lookAtIt();
};

// The object button reports 10, the shape it starts with, and not its own number 3.
void tst_PlotToolGroup::clickMakesCurrentEveryTime_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    QTest::newRow("arrow") << "arrowTool" << 0;
    QTest::newRow("text") << "textTool" << 1;
    QTest::newRow("line") << "lineTool" << 2;
    QTest::newRow("object") << "objectTool" << 10;
    QTest::newRow("table") << "tableTool" << 4;
    QTest::newRow("eraser") << "eraserTool" << 5;
    QTest::newRow("identify") << "identTool" << 6;
    QTest::newRow("data") << "dataTool" << 8;
    QTest::newRow("zoom") << "zoomTool" << 9;
}

void tst_PlotToolGroup::clickMakesCurrentEveryTime()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    Group g;
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    PopupWatcher watcher;
    QTest::mouseClick(g.button(qPrintable(button)), Qt::LeftButton);
    // The button is already current by now, yet the click is reported again: the expected list
    // holds the tool twice.
    QTest::mouseClick(g.button(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(emitted(spy), QList<int>({tool, tool}));
    QCOMPARE(g.group->currentTool(), tool);
    // Waits past the holding time. A hold timer left running by the release would open its menu
    // here and be counted.
    QTest::qWait(PlotToolGroup::HoldMilliseconds + 100);
    QCOMPARE(watcher.opened, 0);
}

void tst_PlotToolGroup::shortTextClickOpensNoMenu()
{
    Group g;
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    PopupWatcher watcher;
    QTest::mousePress(g.button("textTool"), Qt::LeftButton);
    // Must stay well below HoldMilliseconds, or the press would count as held.
    QTest::qWait(100);
    QTest::mouseRelease(g.button("textTool"), Qt::LeftButton);
    QTest::qWait(PlotToolGroup::HoldMilliseconds + 100);
    // Press and release together make one emission.
    QCOMPARE(emitted(spy), QList<int>({1}));
    QCOMPARE(watcher.opened, 0);
}

void tst_PlotToolGroup::heldTextButtonOpensTheTextMenu()
{
    Group g;
    PopupWatcher watcher;
    QTest::mousePress(g.button("textTool"), Qt::LeftButton);
    // The menu comes from a timer, so the event loop has to run while the button is down. The
    // macro keeps it running until the menu has opened, for at most two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.opened, 1, 2000);
    QTest::mouseRelease(g.button("textTool"), Qt::LeftButton);
    const QStringList expected{GetMenuString(MenuStrings::MenuStringId(316)),
                               GetMenuString(MenuStrings::MenuStringId(317)),
                               GetMenuString(MenuStrings::MenuStringId(318)),
                               GetMenuString(MenuStrings::MenuStringId(319)),
                               GetMenuString(MenuStrings::MenuStringId(320)),
                               GetMenuString(MenuStrings::MenuStringId(321)),
                               GetMenuString(MenuStrings::MenuStringId(322))};
    // Compares titles and order together, so a swapped, extra or missing entry fails.
    QCOMPARE(watcher.titles, expected);
}

void tst_PlotToolGroup::heldObjectButtonChoosesTheShape()
{
    Group g;
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    // Runs while the popup is open. A QVERIFY that fails in here leaves only this function; the
    // test is marked as failed but goes on below.
    PopupWatcher watcher([](QMenu *menu) {
        auto *action = popupAction<ObjectWidgetAction>(menu);
        QVERIFY(action);
        // No shape is marked in the popup at first.
        QCOMPARE(action->getDefaultValue(), -1);
        emit action->currentValueChanged(2);
    });
    QTest::mousePress(g.button("objectTool"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.opened, 1, 2000);
    QTest::mouseRelease(g.button("objectTool"), Qt::LeftButton);
    // The popup gives the place of the shape, counted from 0, and the tool number is 10 more:
    // place 2 becomes tool 12.
    QCOMPARE(g.group->objectTool(), 12);
    // Asks only that 12 is among the signals, since the press itself may have reported the earlier
    // shape.
    QVERIFY(emitted(spy).contains(12));
    QCOMPARE(g.group->currentTool(), 12);
}

// A canvas that asks for tool 3 gets the shape the object button stands for, here 12. A request
// for a disabled tool, or for a number such as 16 that is no tool, changes nothing and emits
// nothing. A -1 in the disabled column leaves all tools enabled.
void tst_PlotToolGroup::canvasRequests_data()
{
    QTest::addColumn<int>("objectTool");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("emissions");
    QTest::newRow("object request takes the object tool") << 12 << -1 << 3 << 12 << QList<int>{12};
    QTest::newRow("object button disabled") << 12 << 3 << 3 << 0 << QList<int>{};
    QTest::newRow("zoom disabled") << 10 << 9 << 9 << 0 << QList<int>{};
    QTest::newRow("text") << 10 << -1 << 1 << 1 << QList<int>{1};
    QTest::newRow("id outside the tools") << 10 << -1 << 16 << 0 << QList<int>{};
}

void tst_PlotToolGroup::canvasRequests()
{
    QFETCH(int, objectTool);
    QFETCH(int, disabled);
    QFETCH(int, request);
    QFETCH(int, current);
    QFETCH(QList<int>, emissions);
    Group g;
    emit g.plot->changeObjectTool(objectTool);
    // Back to the arrow after the shape was set, so that a refused request can be told by the
    // current tool still being 0.
    g.group->setCurrentTool(0);
    if (disabled >= 0)
        emit g.plot->setPlotToolEnableState(disabled, false);
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    emit g.plot->changeCurrentTool(request);
    QCOMPARE(emitted(spy), emissions);
    QCOMPARE(g.group->currentTool(), current);
}

// A disabled tool that was current gives way to the arrow, with one signal for it. A disabled tool
// that was not current keeps its icon and emits nothing, as zoom shows with 175 instead of 176. A
// shape is the exception: 13 stays current although it is disabled.
void tst_PlotToolGroup::disablingTools_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QList<int>>("emissions");
    QTest::addColumn<int>("iconAfter");
    QTest::newRow("zoom while current") << 9 << 9 << 0 << QList<int>{0} << 176;
    QTest::newRow("zoom while the arrow is current keeps its icon") << 0 << 9 << 0 << QList<int>{} << 175;
    QTest::newRow("identify while current") << 6 << 6 << 0 << QList<int>{0} << 140;
    QTest::newRow("data selection while current") << 8 << 8 << 0 << QList<int>{0} << 143;
    QTest::newRow("object tool while current") << 13 << 13 << 13 << QList<int>{} << 154;
}

void tst_PlotToolGroup::disablingTools()
{
    QFETCH(int, current);
    QFETCH(int, disabled);
    QFETCH(int, currentAfter);
    QFETCH(QList<int>, emissions);
    QFETCH(int, iconAfter);
    Group g;
    // Numbers from 10 on are shapes of the object button and are set through their own call.
    if (current >= 10)
        g.group->setObjectTool(current);
    else
        g.group->setCurrentTool(current);
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    emit g.plot->setPlotToolEnableState(disabled, false);
    QCOMPARE(emitted(spy), emissions);
    QCOMPARE(g.group->currentTool(), currentAfter);
    QVERIFY(!g.group->isToolEnabled(disabled));
    QVERIFY(sameIcon(g.group->toolButton(disabled), iconAfter));
    // With the arrow current, its button must also show the highlighted icon, both when it took
    // over and when it was current all along.
    if (currentAfter == 0)
        QVERIFY(sameIcon(g.group->toolButton(0), 134));
}

// Value 11 from the arrow popup is passed on like a style but not remembered as one, so the popup
// still marks style 4 the next time it opens. Value -1 stands for no choice and is neither passed
// on nor remembered.
void tst_PlotToolGroup::reverseKeepsTheArrowStyle()
{
    Group g;
    QSignalSpy spy(g.group.get(), &PlotToolGroup::arrowToolSelected);
    // Differs from every value the test expects, so a popup that never opened cannot look like a
    // right answer.
    int shownStyle = -2;
    auto choose = [&](int value) {
        // A new watcher for each choice starts counting from 0 and is gone before the next press.
        PopupWatcher watcher([&](QMenu *menu) {
            auto *action = popupAction<ArrowWidgetAction>(menu);
            QVERIFY(action);
            shownStyle = action->getDefaultValue();
            emit action->currentValueChanged(value);
        });
        QTest::mousePress(g.button("lineTool"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.opened, 1, 2000);
        QTest::mouseRelease(g.button("lineTool"), Qt::LeftButton);
    };
    choose(4);
    choose(11);
    // The popup reads its mark when it opens, so this is the state left by the choice of 4. The
    // effect of 11 shows only at the third opening, below.
    QCOMPARE(shownStyle, 4);
    choose(-1);
    QCOMPARE(shownStyle, 4);
    QCOMPARE(emitted(spy), QList<int>({4, 11}));
    QCOMPARE(g.group->arrowStyle(), 4);
}

// The popup numbers its cells by place, while the signal carries a code in another order: cell 1
// gives 2, and cell 5 gives 1. The six codes are all different, so a mix-up of two cells shows.
// Cell -1 means that nothing was chosen and emits nothing.
void tst_PlotToolGroup::alignCellsGiveCodes_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("left") << 0 << QList<int>{0};
    QTest::newRow("top") << 1 << QList<int>{2};
    QTest::newRow("horizontal") << 2 << QList<int>{5};
    QTest::newRow("vertical") << 3 << QList<int>{4};
    QTest::newRow("bottom") << 4 << QList<int>{3};
    QTest::newRow("right") << 5 << QList<int>{1};
    QTest::newRow("no choice") << -1 << QList<int>{};
}

void tst_PlotToolGroup::alignCellsGiveCodes()
{
    QFETCH(int, cell);
    QFETCH(QList<int>, codes);
    Group g;
    QSignalSpy spy(g.group.get(), &PlotToolGroup::alignToolSelected);
    PopupWatcher watcher([cell](QMenu *menu) {
        auto *action = popupAction<AlignWidgetAction>(menu);
        QVERIFY(action);
        emit action->currentValueChanged(cell);
    });
    QTest::mousePress(g.button("alignTool"), Qt::LeftButton);
    QTest::mouseRelease(g.button("alignTool"), Qt::LeftButton);
    // No waiting is needed, unlike with the text, line and object buttons: the popup has opened
    // and closed by the time the press returns.
    QCOMPARE(watcher.opened, 1);
    QCOMPARE(emitted(spy), codes);
}

void tst_PlotToolGroup::alignButtonIsNeverCurrent()
{
    Group g;
    // Any tool other than the arrow will do, so that a fall back to 0 would be noticed as well.
    g.group->setCurrentTool(5);
    QSignalSpy spy(g.group.get(), &PlotToolGroup::currentToolChanged);
    PopupWatcher watcher;
    // The popup opens on the press itself, before any timer could run.
    QTest::mousePress(g.button("alignTool"), Qt::LeftButton);
    QCOMPARE(watcher.opened, 1);
    QTest::mouseRelease(g.button("alignTool"), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(g.group->currentTool(), 5);
}

void tst_PlotToolGroup::doubleClicksOnlyWithTheLeftButton_data()
{
    QTest::addColumn<int>("mouseButton");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
}

void tst_PlotToolGroup::doubleClicksOnlyWithTheLeftButton()
{
    QFETCH(int, mouseButton);
    QFETCH(int, doubleClicks);
    Group g;
    // The button is held as a plain QToolButton, which has no such signal to point to, so the
    // signal is named by a string and looked up at run time.
    QSignalSpy raw(g.button("arrowTool"), SIGNAL(buttonDblClick()));
    QSignalSpy forwarded(g.group.get(), &PlotToolGroup::arrowToolDoubleClicked);
    QTest::mouseDClick(g.button("arrowTool"), Qt::MouseButton(mouseButton));
    QCOMPARE(raw.count(), doubleClicks);
    // The palette has to pass on exactly what the button reports: one signal for the left mouse
    // button and none for the right.
    QCOMPARE(forwarded.count(), doubleClicks);
}

void tst_PlotToolGroup::currentToolShowsItsSelectedIcon()
{
    Group g;
    g.group->setCurrentTool(4);
    QVERIFY(sameIcon(g.group->toolButton(4), 138));
    // The table button is current with 138 and rests at 137; the arrow is current with 134 and
    // rests at 133.
    QVERIFY(sameIcon(g.group->toolButton(0), 133));
    // Held down, a button shows the reverse of its resting highlight.
    g.group->setToolIcon(4, true);
    QVERIFY(sameIcon(g.group->toolButton(4), 137));
    g.group->setToolIcon(0, true);
    QVERIFY(sameIcon(g.group->toolButton(0), 134));
    // Choosing a shape makes the object button current, so the table button loses its highlight in
    // the same step.
    g.group->setObjectTool(15);
    QVERIFY(sameIcon(g.group->toolButton(3), 158));
    QVERIFY(sameIcon(g.group->toolButton(4), 137));
}

void tst_PlotToolGroup::buttonsPaintLikeBorderlessToolButtons_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::newRow("current arrow") << 0 << true << false;
    QTest::newRow("text held down") << 1 << true << true;
    QTest::newRow("object") << 3 << true << false;
    QTest::newRow("disabled identify") << 6 << false << false;
    QTest::newRow("disabled zoom held down") << 9 << false << true;
}

// A tool button shows its icon as a tool button without a border would:
// no bevel, the icon in the same place, dimmed when disabled.
void tst_PlotToolGroup::buttonsPaintLikeBorderlessToolButtons()
{
    QFETCH(int, tool);
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    Group g;
    QToolButton *button = g.group->toolButton(tool);
    // Enabled and down are set on the button itself. setDown changes the look without emitting
    // pressed(), so no tool is chosen and no hold timer starts.
    button->setEnabled(enabled);
    button->setDown(down);
    // The plain button sits in a host of the same size and is shown along with it, so it is drawn
    // as a child widget just as the palette's button is.
    QWidget host;
    host.resize(button->size());
    QToolButton plain(&host);
    plain.setStyleSheet(QStringLiteral("border: 0"));
    plain.setGeometry(button->rect());
    plain.setIcon(button->icon());
    // Icon size, text and state are all copied, since any of them could move or change the picture
    // and hide the difference that is looked for.
    plain.setIconSize(button->iconSize());
    plain.setText(button->text());
    plain.setEnabled(enabled);
    plain.setDown(down);
    host.show();
    // Two empty pictures would be equal, so the button must have drawn something first.
    QVERIFY(inkCount(grabImage(button), button->rect()) > 0);
    QCOMPARE(grabImage(button), grabImage(&plain));
}

void tst_PlotToolGroup::lookAtIt()
{
    Group g;
    QCOMPARE(g.group->size(), QSize(54, 102));
    // Number 3 is left out because the object button is covered by its shapes 10 to 15; 7 is not
    // used as a tool in these tests.
    for (int tool : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15}) {
        if (tool >= 10)
            g.group->setObjectTool(tool);
        else
            g.group->setCurrentTool(tool);
        saveGrab(g.group.get(), QStringLiteral("toolgroup_%1").arg(tool));
        // Shows the icon of a held button and then takes it back, so that the next picture starts
        // from a resting one.
        g.group->setToolIcon(tool, true);
        saveGrab(g.group.get(), QStringLiteral("toolgroup_%1_held").arg(tool));
        g.group->setToolIcon(tool, false);
    }
    QVERIFY(inkCount(grabImage(g.group.get()), g.group->rect()) > 0);
}

MP_TEST_MAIN(tst_PlotToolGroup)
#include "tst_plottoolgroup.moc"
