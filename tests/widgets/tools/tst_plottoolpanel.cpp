/*
 * Runs whole plot windows and checks how the tool panel and the canvas work together. A selection
 * made in the plot decides which tools are shown and which values they display; a pick in a tool
 * goes back into the plot's settings or objects, marks the window as changed and adds one undo
 * step. The fixture opens a window, adds objects and selects them, and a helper presses a tool and
 * chooses in its popup. Plot settings are often written directly, and the panel learns of that
 * when selectionChanged is emitted. Defaults and hooks that belong to the application outlive a
 * window, so they are put back.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/tools/AttributeTools.h"
#include "widgets/tools/AxisTools.h"
#include "widgets/tools/PlotToolGroup.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// A plot window with its panel; closed without questions at the end.
struct Window {
    // The order of the members matters: plot and panel are taken from the window in the
    // initialiser list, so the window has to be declared before them.
    PlotWindow *window;
    Plot *plot;
    PlotToolWidget *panel;
    // A copy and not a reference, so that it still holds the old values when the destructor writes
    // them back.
    PlotSettings savedStyle = app()->getMasterPlotSettings();
    explicit Window(int type)
        : window(app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), type, false,
                                         false)),
          plot(window->getPlot()), panel(window->getToolPanel())
    {
        plot->getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
        window->resize(700, 600);
        window->show();
    }
    ~Window()
    {
        window->doClose(true);
        // An object given to deleteLater goes away only when its event is delivered. Delivering
        // these events here makes sure that nothing of this window lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app()->getMasterPlotSettings() = savedStyle;
    }
    // Adds a box and returns its place in the order list. Boxes differ in fill pattern alone; pen
    // pattern and colours are the same, so a selection of two boxes has values that agree and
    // values that do not.
    int addBox(int fillPattern)
    {
        Attributes a;
        a.fillPattern = short(fillPattern);
        a.penPattern = 1;
        return plot->doAddObject(PlotObject(new LegendBoxObject(QRectF(100, 100, 800, 500), a)), 1, -1, -1, false);
    }
    // The plot frame, with an axis chosen when axis is 0..3.
    int addFrame(int axis)
    {
        auto *frame = new PlotDataObject(Attributes());
        frame->axisId = short(axis);
        const int entry = plot->doAddObject(PlotObject(frame), 1, -1, -1, false);
        // The entry is marked on a second level, which says that the pick is an axis inside the
        // frame and not the frame itself. With -1 this is left out and the frame counts as a
        // whole.
        if (axis >= 0)
            plot->getOrderList()[entry].setSelLevel1(true);
        return entry;
    }
    // A legend whose entry of variable 2 is picked.
    int addLegend()
    {
        const int group = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
        PlotLabel label;
        label.init();
        label.setText(QStringLiteral("v"));
        label.kind = PlotLabel::LegendKind;
        // The label id ties the entry to variable 2, which is the index the tests use in the
        // plot's list of variables.
        label.labelId = 2;
        const int entry = plot->doAddLabel(label, group, -1, -1, false);
        // The group remembers which of its entries is picked. The group is also what gets returned
        // and selected, not the label inside it.
        plot->getGroupObject(group)->selectedEntry = short(entry);
        return group;
    }
    void select(const QVector<int> &entries)
    {
        // The old selection goes first, so the given entries are all that is selected.
        plot->doClearSelection(1, false);
        for (int e : entries)
            plot->doSelectListItem(e, false);
        // Sent once, after the last entry is in, so that the panel works from the finished
        // selection.
        emit plot->selectionChanged();
    }
    QList<QWidget *> shownTools() const
    {
        QList<QWidget *> shown;
        // isHidden looks at the tool's own state, so the answer does not depend on whether its
        // parents are on the screen. The result keeps the order of tools().
        for (QWidget *w : tools())
            if (!w->isHidden())
                shown << w;
        return shown;
    }
    // The order is a rule, as the tests name tools by their index here: 0 is the palette, 1 to 3
    // the attribute tools, 4 and 5 those of the frame, 6 to 8 those of an axis, and 9 to 11 those
    // of a variable. A tool put in between would shift every row that follows.
    QList<QWidget *> tools() const
    {
        return {panel->toolGroup(),      panel->attribColorTool(), panel->attribPatternTool(),
                panel->attribLineTool(), panel->plotColorTool(),   panel->interiorTool(),
                panel->axisColorTool(),  panel->axisSwapTool(),    panel->axisOptionsTool(),
                panel->varColorTool(),   panel->varMarkerTool(),   panel->varLineTool()};
    }
    // Counts undone steps too, so the number is compared right after an edit and before any undo.
    int steps() const { return window->undoStack()->count(); }
};

// Presses a tool where its popup opens and picks the value in it.
void pick(QWidget *tool, const QPoint &at, int value)
{
    // The place matters because a tool can hold two values with a popup each: in the colour tools
    // (10, 6) opens the first and (44, 19) the second. If the popup has no grid, nothing is
    // chosen, and the caller's check of the value fails.
    PopupWatcher watcher([value](QMenu *menu) {
        if (auto *grid = popupAction<GridPopupAction>(menu))
            emit grid->currentValueChanged(value);
    });
    QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, at);
    // The popup has to open during the press or the release, as there is no waiting here.
    QCOMPARE(watcher.opened, 1);
}

using Setup = std::function<void(Window &)>;

} // namespace

// A type has to be known to Qt's meta-type system before it can be a column of test data. The
// macro specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class tst_PlotToolPanel : public QObject
{
    Q_OBJECT
private slots:
    void newWindowShowsTheDrawingTools();
    void toolChoiceReachesTheCanvas();
    void visibilityBySelection_data();
    void visibilityBySelection();
    void differingValuesShowTheToolsValue();
    void attributeToolEditsTheSelectionInOneStep();
    void attributeToolWithoutSelectionSetsTheTool();
    void variablePickReachesThePlotOnce();
    void optionShowsTheFirstVariable_data();
    void optionShowsTheFirstVariable();
    void gridColourOfTheSecondY();
    void uncheckingNoInteriorChangesNothing();
    void checkingNoInteriorMarksTheWindow();
    void axisScaleThroughTheToolAsksToSaveOnClose();
    void heldTextToolAppliesOneAttribute();
    void enableStatesByPlotType_data();
    void enableStatesByPlotType();
    void scrollAreaWidthAndRelayout();
    void toggleAndRulers();
    void lookAtIt();
};

void tst_PlotToolPanel::newWindowShowsTheDrawingTools()
{
    Window w(1);
    const QList<QWidget *> tools = w.tools();
    // With nothing selected, the palette and the three attribute tools are shown and no others.
    QCOMPARE(w.shownTools(), tools.mid(0, 4));
    // Without a selection the tools show the attributes that the next drawn object will get.
    const Attributes &a = w.plot->getToolAttributes();
    QCOMPARE(w.panel->attribColorTool()->color1(), int(a.foreColor));
    QCOMPARE(w.panel->attribPatternTool()->pattern1(), int(a.penPattern));
    QCOMPARE(w.panel->attribLineTool()->lineWidth(), int(a.lineThickness));
    QCOMPARE(w.panel->toolGroup()->currentTool(), 0);
    QCOMPARE(w.plot->getCurrentTool(), 0);
}

void tst_PlotToolPanel::toolChoiceReachesTheCanvas()
{
    Window w(1);
    QTest::mouseClick(w.panel->toolGroup()->toolButton(4), Qt::LeftButton);
    // The click goes to the palette alone, so the plot can know of tool 4 only through the panel's
    // connection.
    QCOMPARE(w.plot->getCurrentTool(), 4);
    // And the canvas's own request comes back through the palette.
    emit w.plot->changeCurrentTool(1);
    QCOMPARE(w.panel->toolGroup()->currentTool(), 1);
    QCOMPARE(w.plot->getCurrentTool(), 1);
}

// Each row carries a function instead of finished objects, because the objects need a window that
// exists only once the test itself runs. The plot type in the first column decides which axes
// there are: the rows use type 7 for a second Y axis and 18 for a second X axis.
void tst_PlotToolPanel::visibilityBySelection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("frameEntry");
    QTest::newRow("nothing") << 1 << Setup([](Window &) {}) << QList<int>{0, 1, 2, 3} << -1 << false;
    QTest::newRow("one object") << 1 << Setup([](Window &w) { w.select({w.addBox(1)}); })
                                << QList<int>{0, 1, 2, 3} << -1 << false;
    QTest::newRow("plot frame") << 1 << Setup([](Window &w) { w.select({w.addFrame(-1)}); })
                                << QList<int>{0, 4, 5} << -1 << false;
    // Pie is the one type here whose interior tool offers an entry for the frame.
    QTest::newRow("pie frame") << 6 << Setup([](Window &w) { w.select({w.addFrame(-1)}); })
                               << QList<int>{0, 4, 5} << -1 << true;
    QTest::newRow("Y axis") << 1 << Setup([](Window &w) { w.select({w.addFrame(1)}); })
                            << QList<int>{0, 6, 7, 8} << 1 << false;
    QTest::newRow("X axis") << 1 << Setup([](Window &w) { w.select({w.addFrame(0)}); })
                            << QList<int>{0, 6, 7, 8} << 0 << false;
    QTest::newRow("second Y axis") << 7 << Setup([](Window &w) { w.select({w.addFrame(2)}); })
                                   << QList<int>{0, 6, 7, 8} << 2 << false;
    QTest::newRow("second X axis") << 18 << Setup([](Window &w) { w.select({w.addFrame(3)}); })
                                   << QList<int>{0, 6, 7, 8} << 3 << false;
    QTest::newRow("a variable") << 1 << Setup([](Window &w) { w.select({w.addLegend()}); })
                                << QList<int>{0, 9, 10, 11} << -1 << false;
}

void tst_PlotToolPanel::visibilityBySelection()
{
    QFETCH(int, type);
    QFETCH(Setup, setup);
    QFETCH(QList<int>, shown);
    QFETCH(int, axis);
    QFETCH(bool, frameEntry);
    Window w(type);
    setup(w);
    QList<QWidget *> expected;
    // Turns the indexes of the row into widgets, in the order of tools().
    for (int i : shown)
        expected << w.tools().at(i);
    QCOMPARE(w.shownTools(), expected);
    QCOMPARE(w.panel->axisIndex(), axis);
    // The axis tool is asked only when an axis is picked. In the same way the interior tool is
    // asked only in the rows that show it.
    if (axis >= 0)
        QCOMPARE(w.panel->axisOptionsTool()->axisValue(), axis);
    if (shown.contains(5))
        QCOMPARE(w.panel->interiorTool()->isFrameAvailable(), frameEntry);
}

void tst_PlotToolPanel::differingValuesShowTheToolsValue()
{
    Window w(1);
    // Has to come before the selection, since the panel reads the value when the selection
    // changes.
    w.plot->getToolAttributes().fillPattern = 9;
    w.select({w.addBox(3), w.addBox(4)});
    // The boxes have patterns 3 and 4. The panel shows neither of them but falls back to the
    // tool's own 9.
    QCOMPARE(w.panel->attribPatternTool()->pattern2(), 9);
    // The pen patterns agree, so they show.
    QCOMPARE(w.panel->attribPatternTool()->pattern1(), 1);
}

void tst_PlotToolPanel::attributeToolEditsTheSelectionInOneStep()
{
    Window w(1);
    const int a = w.addBox(3), b = w.addBox(4);
    w.select({a, b});
    // Adding the boxes may already have marked the window, so the mark is cleared to see the
    // effect of the pick alone.
    w.window->setWindowChanged(false);
    const int before = w.steps();
    pick(w.panel->attribColorTool(), QPoint(10, 6), 33);
    // Goes through the order list on every call instead of keeping a pointer, because undo and
    // redo may put other objects in place. Attribute 3 is the colour that the first field of the
    // tool sets.
    auto fore = [&](int entry) {
        return w.plot->getObjects().at(w.plot->getOrderList().at(entry).index).getObject()->getAttributeValue(3);
    };
    QCOMPARE(fore(a), 33);
    QCOMPARE(fore(b), 33);
    // Two objects were changed, but the user made one pick, so one undo has to bring both back.
    QCOMPARE(w.steps(), before + 1);
    QVERIFY(w.window->isWindowChanged());
    w.window->undoStack()->undo();
    QCOMPARE(fore(a), 7);
    QCOMPARE(fore(b), 7);
    w.window->undoStack()->redo();
    QCOMPARE(fore(a), 33);
}

void tst_PlotToolPanel::attributeToolWithoutSelectionSetsTheTool()
{
    Window w(1);
    // The pick below also changes the application's defaults, which later windows start from, so
    // they are kept here and put back at the end.
    const Attributes savedDefaults = app()->getDefaultToolAttributes();
    const int before = w.steps();
    // In the pattern tool, (20, 14) opens the second value, which is the fill.
    pick(w.panel->attribPatternTool(), QPoint(20, 14), 5);
    QCOMPARE(int(w.plot->getToolAttributes().fillPattern), 5);
    QCOMPARE(int(app()->getDefaultToolAttributes().fillPattern), 5);
    // Setting the tool for future objects changes nothing in the plot, so there is nothing to
    // undo.
    QCOMPARE(w.steps(), before);
    app()->getDefaultToolAttributes() = savedDefaults;
}

void tst_PlotToolPanel::variablePickReachesThePlotOnce()
{
    Window w(1);
    w.select({w.addLegend()});
    // This reference serves for the direct change alone. After the pick the value is read again
    // from the plot, as the settings may have been replaced by then.
    VSettings &v = w.plot->getPlotSettings().variables[2].main;
    v.lineColor = 9;
    // Writing into the settings tells nobody, so the signal is sent by hand to make the tools read
    // them again.
    emit w.plot->selectionChanged();
    QCOMPARE(w.panel->varColorTool()->color1(), 9);
    const int before = w.steps();
    pick(w.panel->varColorTool(), QPoint(10, 6), 40);
    QCOMPARE(int(w.plot->getPlotSettings().variables[2].main.lineColor), 40);
    // Exactly one step: if the pick reached the plot by two ways, two would be counted.
    QCOMPARE(w.steps(), before + 1);
    QVERIFY(w.window->isWindowChanged());
    w.window->undoStack()->undo();
    QCOMPARE(int(w.plot->getPlotSettings().variables[2].main.lineColor), 9);
}

// Variable 2 is picked in both rows. With the option key down, the tools are to show variable 0
// instead.
void tst_PlotToolPanel::optionShowsTheFirstVariable_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("variable");
    QTest::newRow("the picked variable") << false << 2;
    QTest::newRow("option: the first variable") << true << 0;
}

// All eight values of the variable tools come from one variable setting.
void tst_PlotToolPanel::optionShowsTheFirstVariable()
{
    QFETCH(bool, option);
    QFETCH(int, variable);
    Window w(1);
    QVector<VariableSettings> &vars = w.plot->getPlotSettings().variables;
    // The two variables differ by 2 in every compared field, for example line colours 11 and 13. A
    // tool that takes even one value from the wrong variable is found out.
    for (int i : {0, 2}) {
        VSettings &v = vars[i].main;
        v.lineColor = short(11 + i);
        v.fillColor = short(21 + i);
        v.lineStyle = short(3 + i);
        v.lineWidth = short(1 + i);
        v.marker = short(5 + i);
        v.markerSize = short(7 + i);
        v.markerShow = 1;
        v.markerCount = short(4 + i);
        v.fillPattern = short(12 + i);
    }
    w.select({w.addLegend()});
    Modifiers keys;
    keys.alt = option;
    // Stands in for the keyboard, as the tools look at the keys at the moment the selection
    // changes. The selection above was made without it, so the signal is sent a second time.
    PlotWindow::setModifierQuery([keys] { return keys; });
    emit w.plot->selectionChanged();
    // The query is shared by all plot windows. It is cleared before the comparisons, since a
    // failing one would leave the test with the key still held for those that follow.
    PlotWindow::setModifierQuery(nullptr);
    const VSettings &shown = vars[variable].main;
    QCOMPARE(w.panel->varColorTool()->color1(), int(shown.lineColor));
    QCOMPARE(w.panel->varColorTool()->color2(), int(shown.fillColor));
    QCOMPARE(w.panel->varLineTool()->lineStyle(), int(shown.lineStyle));
    QCOMPARE(w.panel->varLineTool()->lineWidth(), int(shown.lineWidth));
    QCOMPARE(w.panel->varMarkerTool()->marker(), int(shown.marker));
    QCOMPARE(w.panel->varMarkerTool()->markerSize(), int(shown.markerSize));
    QCOMPARE(w.panel->varMarkerTool()->markerCount(), int(shown.markerCount));
    QCOMPARE(w.panel->varMarkerTool()->pattern(), int(shown.fillPattern));
}

void tst_PlotToolPanel::gridColourOfTheSecondY()
{
    Window w(7);
    w.select({w.addFrame(2)});
    // The lower field of the tool is the grid colour. It has to go to the second Y axis, while the
    // first one keeps its 1.
    pick(w.panel->axisColorTool(), QPoint(44, 19), 21);
    QCOMPARE(int(w.plot->getPlotSettings().axisOptions.y2.majorGridColor), 21);
    QCOMPARE(int(w.plot->getPlotSettings().axisOptions.y.majorGridColor), 1);
    pick(w.panel->axisColorTool(), QPoint(10, 6), 22);
    QCOMPARE(int(w.plot->getPlotSettings().axisOptions.y2.axisColor), 22);
    QVERIFY(w.window->isWindowChanged());
}

void tst_PlotToolPanel::uncheckingNoInteriorChangesNothing()
{
    Window w(1);
    // A colour of -1 stands for no interior, so the menu's first entry starts out checked.
    w.plot->getPlotSettings().generalOptions.interiorColor = -1;
    w.select({w.addFrame(-1)});
    // A full copy, so that a change in any other setting is noticed as well.
    const PlotSettings before = w.plot->getPlotSettings();
    w.window->setWindowChanged(false);
    // The second round shows that the first left no trace: the entry has to be checked again when
    // the menu is opened anew.
    for (int run = 0; run < 2; ++run) {
        bool wasChecked = false;
        PopupWatcher watcher([&wasChecked](QMenu *menu) {
            // Read before the trigger, because triggering a checkable entry turns its mark over.
            wasChecked = menu->actions().at(0)->isChecked();
            menu->actions().at(0)->trigger();
        });
        QTest::mouseClick(w.panel->interiorTool(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 12));
        QVERIFY(wasChecked);
    }
    QVERIFY(w.plot->getPlotSettings() == before);
    QVERIFY(!w.window->isWindowChanged());
}

void tst_PlotToolPanel::checkingNoInteriorMarksTheWindow()
{
    Window w(1);
    // Starts from a real colour, so the first entry is unchecked and choosing it has an effect,
    // unlike in the test before.
    w.plot->getPlotSettings().generalOptions.interiorColor = 4;
    w.select({w.addFrame(-1)});
    w.window->setWindowChanged(false);
    const int before = w.steps();
    PopupWatcher watcher([](QMenu *menu) { menu->actions().at(0)->trigger(); });
    QTest::mouseClick(w.panel->interiorTool(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 12));
    QCOMPARE(int(w.plot->getPlotSettings().generalOptions.interiorColor), -1);
    QVERIFY(w.window->isWindowChanged());
    // One undo step, which gives the interior back.
    QCOMPARE(w.steps(), before + 1);
    w.window->undoStack()->undo();
    QCOMPARE(int(w.plot->getPlotSettings().generalOptions.interiorColor), 4);
}

void tst_PlotToolPanel::axisScaleThroughTheToolAsksToSaveOnClose()
{
    Window w(1);
    w.select({w.addFrame(1)});
    w.window->setWindowChanged(false);
    // The caller owns the menu. It is worked through its actions without being opened; the first
    // one holds the submenu for the scale.
    std::unique_ptr<QMenu> menu(w.panel->axisOptionsTool()->buildPopUpMenu());
    QMenu *scale = menu->actions().at(0)->menu();
    // The second entry of the submenu sets scale 1 on the picked axis, here Y.
    scale->actions().at(1)->trigger();
    QCOMPARE(int(w.plot->getPlotSettings().axisOptions.y.scale), 1);
    QVERIFY(w.window->isWindowChanged());
    int questions = 0;
    // Answers in place of the user and counts the questions. Cancel keeps the window open, so the
    // fixture can still close it at the end.
    MPApplication::setMessageBoxHook([&questions](QMessageBox &) {
        ++questions;
        return int(QMessageBox::Cancel);
    });
    w.window->doClose(false);
    // The hook refers to a local counter, so it has to be taken away before the function ends and
    // before the fixture closes the window.
    MPApplication::setMessageBoxHook(nullptr);
    QCOMPARE(questions, 1);
}

void tst_PlotToolPanel::heldTextToolAppliesOneAttribute()
{
    Window w(1);
    PlotLabel label;
    label.init();
    label.setText(QStringLiteral("text"));
    label.position = QPointF(500, 600);
    // Added through the window and not through the plot as in the fixture; the step counter is
    // read only after this, so the adding does not matter.
    const int entry = w.window->buildAddLabel(label, 1, -1, false, false);
    w.select({entry});
    const int before = w.steps();
    // Finds the submenu by its title and the entry by its data, so the order of the menu does not
    // matter. Data 1 is the style that the label must have afterwards.
    PopupWatcher watcher([](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (a->text() == GetMenuString(MenuStrings::MenuStringId(318)))
                for (QAction *item : a->menu()->actions())
                    if (item->data().toInt() == 1)
                        item->trigger();
    });
    QToolButton *text = w.panel->toolGroup()->toolButton(1);
    QTest::mousePress(text, Qt::LeftButton);
    // The text menu opens only after the button has been held for a while, so the event loop has
    // to run until then.
    QTRY_COMPARE_WITH_TIMEOUT(watcher.opened, 1, 2000);
    QTest::mouseRelease(text, Qt::LeftButton);
    // The label is looked up again by its entry each time, because an undo may replace the object
    // behind it.
    QCOMPARE(int(w.plot->getOrderListLabel(entry)->getLabelAttributes().style), 1);
    QCOMPARE(w.steps(), before + 1);
    w.window->undoStack()->undo();
    QCOMPARE(int(w.plot->getOrderListLabel(entry)->getLabelAttributes().style), 0);
}

// Without plotted data all three tools are off, even for a line plot that allows them otherwise.
// With data, identify is on for the four types listed, data selection for the line alone, and zoom
// for line and histogram.
void tst_PlotToolPanel::enableStatesByPlotType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("plotted");
    QTest::addColumn<bool>("identify");
    QTest::addColumn<bool>("data");
    QTest::addColumn<bool>("zoom");
    QTest::newRow("line without data") << 1 << false << false << false << false;
    QTest::newRow("line") << 1 << true << true << true << true;
    QTest::newRow("pie") << 6 << true << true << false << false;
    QTest::newRow("histogram") << 3 << true << true << false << true;
    QTest::newRow("stack column") << 9 << true << true << false << false;
}

void tst_PlotToolPanel::enableStatesByPlotType()
{
    QFETCH(int, type);
    QFETCH(bool, plotted);
    QFETCH(bool, identify);
    QFETCH(bool, data);
    QFETCH(bool, zoom);
    Window w(type);
    // Zoom is made current first, so that the rows which disable it also show the fall back to the
    // arrow.
    w.panel->toolGroup()->setCurrentTool(9);
    // The least that counts as plotted: one group with a data window and three columns. It is
    // written straight into the plot's selection, so the states have to be recomputed by the call
    // that follows.
    if (plotted) {
        PlotSelection &sel = w.plot->getPlotSelection();
        sel.m_numGroups = 1;
        sel.m_dataWindowId[0] = 1;
        sel.m_numColumns[0] = 3;
    }
    w.window->updateToolEnableStates();
    PlotToolGroup *group = w.panel->toolGroup();
    QCOMPARE(group->isToolEnabled(6), identify);
    QCOMPARE(group->isToolEnabled(8), data);
    QCOMPARE(group->isToolEnabled(9), zoom);
    QCOMPARE(identify, w.plot->enableIdentifyTool());
    QCOMPARE(group->currentTool(), zoom ? 9 : 0);
    // The canvas has to follow the palette when a tool is taken away, or it would go on zooming
    // with the button disabled.
    QCOMPARE(w.plot->getCurrentTool(), zoom ? 9 : 0);
}

void tst_PlotToolPanel::scrollAreaWidthAndRelayout()
{
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    auto *area = new PlotToolScrollArea(&holder);
    layout->addWidget(area);
    // The state is -1 until the first report of a range, then 1 while there is something to scroll
    // and 0 while there is not.
    QCOMPARE(area->scrollState(), -1);
    holder.show();
    QCoreApplication::processEvents();
    int requests = 0;
    // Counts the layout requests that reach the holder. Returning false lets every event go on, so
    // the layout still does its work.
    struct Counter : QObject {
        int &n;
        explicit Counter(int &n) : n(n) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++n;
            return false;
        }
    } counter(requests);
    holder.installEventFilter(&counter);
    // Layout requests are posted, not sent at once. Delivering them here makes the count exact
    // before each comparison.
    auto settle = [&] { QCoreApplication::sendPostedEvents(&holder, QEvent::LayoutRequest); };
    area->vScrollRangeChanged(0, 100);
    settle();
    QCOMPARE(area->scrollState(), 1);
    const int first = requests;
    QVERIFY(first >= 1);
    area->vScrollRangeChanged(0, 50);
    settle();
    // The range went from 100 to 50, but it still scrolls, so the state is the same and no new
    // layout may be asked for.
    QCOMPARE(requests, first);
    area->vScrollRangeChanged(0, 0);
    settle();
    QCOMPARE(area->scrollState(), 0);
    QVERIFY(requests > first);
    // The minimum width loses one scroll-bar width more while nothing scrolls.
    const int s = area->verticalScrollBar()->sizeHint().width();
    // The qualified call passes over the area's own version and gives the width Qt itself would
    // ask for.
    const int base = area->QAbstractScrollArea::minimumSizeHint().width();
    // Set on the scroll bar itself, since the hint goes by the bar's present range. With a bar 16
    // wide, the hint is 48 below Qt's width now and 32 below it once the range is 50.
    area->verticalScrollBar()->setRange(0, 0);
    QCOMPARE(area->minimumSizeHint().width(), base - 3 * s);
    area->verticalScrollBar()->setRange(0, 50);
    QCOMPARE(area->minimumSizeHint().width(), base - 2 * s);
}

void tst_PlotToolPanel::toggleAndRulers()
{
    Window w(1);
    QVERIFY(w.window->areToolsShown());
    QTest::mouseClick(w.window->getHBar()->toggleButton(), Qt::LeftButton);
    QVERIFY(!w.window->areToolsShown());
    // The button's state changes along with the tools, so that its icon offers the opposite
    // action.
    QVERIFY(!w.window->getHBar()->toggleButton()->isShown());
    QTest::mouseClick(w.window->getHBar()->toggleButton(), Qt::LeftButton);
    QVERIFY(w.window->areToolsShown());
    w.plot->setShowRulers(true);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!w.window->getRuler(i)->isHidden());
    w.plot->setShowRulers(false);
    QVERIFY(w.window->getRuler(1)->isHidden());
    // The scale box zooms the canvas.
    w.window->getHBar()->setPlotScale(200);
    // At 100 % the canvas has 72 pixels to the inch, so 200 % makes 72 * 200 / 100 = 144.
    QCOMPARE(w.plot->getResolution(), 144.0);
    QVERIFY(w.window->getSizeReadout()->isHidden());
    // The cast is there because QCOMPARE wants the same type on both sides. The readout belongs to
    // the scroll area and so floats above the canvas.
    QCOMPARE(w.window->getSizeReadout()->parentWidget(), static_cast<QWidget *>(w.window->getScrollArea()));
}

void tst_PlotToolPanel::lookAtIt()
{
    // One picture of the panel and one of the window for each group of tools that a selection can
    // bring up.
    struct State {
        const char *name;
        int type;
        Setup setup;
    };
    const State states[] = {
        {"nothing", 1, [](Window &) {}},
        {"frame", 6, [](Window &w) { w.select({w.addFrame(-1)}); }},
        {"axis", 1, [](Window &w) { w.select({w.addFrame(1)}); }},
        {"variable", 1, [](Window &w) { w.select({w.addLegend()}); }},
    };
    for (const State &s : states) {
        // Lives for one pass, so each window is closed and its settings are restored before the
        // next one opens.
        Window w(s.type);
        s.setup(w);
        w.plot->setShowRulers(true);
        // Lets pending layout and paint events run first; otherwise the picture could show the
        // panel before the rulers and tools found their places.
        QCoreApplication::processEvents();
        saveGrab(w.window->getToolArea(), QStringLiteral("panel_%1").arg(QLatin1String(s.name)));
        saveGrab(w.window, QStringLiteral("window_%1").arg(QLatin1String(s.name)));
        QVERIFY(w.window->getToolArea()->width() > 0);
    }
}

MP_TEST_MAIN(tst_PlotToolPanel)
#include "tst_plottoolpanel.moc"
