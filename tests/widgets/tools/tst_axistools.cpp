/*
 * Builds the options menu of the axis tool for plots of different types and triggers its entries,
 * then checks the plot's settings, the master settings and the number of rebuild requests.
 * AxisFixture ties together a plot, its tool, the current menu and a spy on rebuildThePlot. A
 * typical test writes a start state straight into the plot's settings, opens the menu, which is
 * built from that state, and triggers an entry found by its text. The menu has to be opened again
 * to see the effect of a choice on its ticks. Date formats also need a real data window, and
 * custom links a replaced dialog runner. The last tests cover the swap tool and the drawn face.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "support/MPTestMain.h"
#include "widgets/tools/AxisTools.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Entries are looked up by the text the program itself shows for an id, so the tests hold no
// wording of their own.
QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

QString miscText(int id)
{
    return GetMiscString(MiscStrings::MiscStringId(id));
}

// Compares the full text and returns the first match, or null if there is none. Many callers use
// the result at once, so a missing entry stops the test there.
QAction *find(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Null means either that the entry is missing or that it has no submenu. The menu test relies on
// this to tell linked axes from others; elsewhere the result goes straight into find, which needs
// a real menu.
QMenu *sub(QMenu *menu, int textId)
{
    QAction *a = find(menu, menuText(textId));
    return a ? a->menu() : nullptr;
}

// Members are destroyed in reverse order, so the spy, menu and tool are gone before the plot they
// refer to. The plot must also stay declared before the tool, whose constructor takes its pointer.
struct AxisFixture {
    std::unique_ptr<Plot> plot;
    std::unique_ptr<PlotAxisOptionsTool> tool;
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QSignalSpy> rebuilds;
    PlotSettings saved;
    AxisFixture(int type, int axis) : plot(makePlot(type)), tool(new PlotAxisOptionsTool(plot.get(), nullptr))
    {
        // Menu choices are written to the application's master settings too. This copy lets the
        // destructor put them back, so one test's choices do not become the start state of the
        // next.
        saved = MPApplication::instance()->getMasterPlotSettings();
        tool->setAxisValue(axis);
        // The spy is attached after the axis is set, so the count starts with what the test itself
        // does.
        rebuilds.reset(new QSignalSpy(plot.get(), &Plot::rebuildThePlot));
    }
    ~AxisFixture() { MPApplication::instance()->getMasterPlotSettings() = saved; }
    QMenu *open()
    {
        // The new menu is built before reset() deletes the old one. Actions kept from an earlier
        // open() are dangling after this call and have to be looked up again.
        menu.reset(tool->buildPopUpMenu());
        return menu.get();
    }
    // Returns the plot's live axis, so writes change the settings the next menu is built from. The
    // tool must have an axis, because the pointer is dereferenced unchecked; the test with axis -1
    // keeps away from it.
    Axis &axis() { return *plot->getPlotSettings().axisFromCode(tool->axisValue()); }
};

// Triggers a checkable entry into the state given, as a click does.
void choose(QAction *action, bool checked)
{
    QVERIFY(action);
    // trigger() flips a checkable action, so it is first put into the opposite state. setChecked
    // does not emit triggered, so a handler on that signal runs once, for the trigger below.
    action->setChecked(!checked);
    action->trigger();
    QCOMPARE(action->isChecked(), checked);
}

} // namespace

class tst_AxisTools : public QObject
{
    Q_OBJECT
private slots:
    void menuByPlotTypeAndAxis_data();
    void menuByPlotTypeAndAxis();
    void circleGridDisablesGrid();
    void checkedScaleSendsNoRebuild();
    void scaleSetsTickSpacing_data();
    void scaleSetsTickSpacing();
    void uncheckingAutoChangesNothing();
    void autoScaleFitsTheDataNow_data();
    void autoScaleFitsTheDataNow();
    void gridItems_data();
    void gridItems();
    void numberFormats_data();
    void numberFormats();
    void dateAndTimeFormats_data();
    void dateAndTimeFormats();
    void customLinkAlwaysAsksAndRebuilds();
    void customLinkFormula_data();
    void customLinkFormula();
    void noAxisChangesNothing();
    void swapToolOnlyReports();
    void faceNamesTheAxis();
};

void tst_AxisTools::menuByPlotTypeAndAxis_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("scale");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<bool>("ticks");
    QTest::addColumn<bool>("custom");
    // The axis codes are 0 for X, 1 for Y, 2 for Y2 and 3 for X2. On a line plot Y2 and X2 follow
    // the main axes, so they get the link submenu and lose scale, reverse, AutoScale and ticks.
    QTest::newRow("line Y2 is linked") << 1 << 2 << true << false << false << false << false << true;
    QTest::newRow("line X2 is linked") << 1 << 3 << true << false << false << false << false << true;
    // Here Y2 has a scale of its own, so the same axis code that is linked on a line plot gets the
    // full menu and no link submenu.
    QTest::newRow("double Y's Y2 is its own") << 7 << 2 << false << true << true << true << true << false;
    QTest::newRow("double X's X2 is its own") << 18 << 3 << false << true << true << true << true << false;
    QTest::newRow("line X") << 1 << 0 << false << true << true << true << true << false;
    QTest::newRow("histogram X keeps AutoScale") << 3 << 0 << false << false << true << true << true << false;
    QTest::newRow("column X") << 10 << 0 << false << false << true << false << true << false;
    QTest::newRow("stack column Y") << 9 << 1 << false << false << true << true << true << false;
    QTest::newRow("polar Y") << 8 << 1 << false << true << false << true << true << false;
    QTest::newRow("polar X2") << 8 << 3 << true << false << false << false << false << false;
    // Being linked does not imply a custom link: for box and polar plots the submenu is there, but
    // its custom entry is disabled.
    QTest::newRow("box X2 has no custom link") << 4 << 3 << true << false << false << false << false << false;
}

void tst_AxisTools::menuByPlotTypeAndAxis()
{
    QFETCH(int, type);
    QFETCH(int, axis);
    QFETCH(bool, link);
    QFETCH(bool, scale);
    QFETCH(bool, reverse);
    QFETCH(bool, autoScale);
    QFETCH(bool, ticks);
    QFETCH(bool, custom);
    AxisFixture f(type, axis);
    QMenu *menu = f.open();
    QCOMPARE(bool(sub(menu, 285)), link);
    // Entries that do not apply are disabled rather than left out, so find() must return an action
    // in every row. The link submenu differs: it is missing altogether on axes that are not
    // linked.
    QCOMPARE(find(menu, menuText(279))->isEnabled(), scale);
    QCOMPARE(find(menu, menuText(280))->isEnabled(), reverse);
    QCOMPARE(find(menu, menuText(281))->isEnabled(), autoScale);
    QCOMPARE(find(menu, menuText(282))->isEnabled(), ticks);
    QCOMPARE(find(menu, menuText(283))->isEnabled(), ticks);
    if (link)
        QCOMPARE(find(sub(menu, 285), miscText(584))->isEnabled(), custom);
    // Numbers unless the data are dates or times, which these plots lack.
    QCOMPARE(sub(menu, 284)->actions().size(), 8);
}

void tst_AxisTools::circleGridDisablesGrid()
{
    AxisFixture f(8, 1);
    // The stored grid kind 1 would normally tick the plain grid entry. With the circle grid on,
    // that entry must be disabled and unticked and the solid one ticked instead, so the flag
    // outweighs the stored kind in the display.
    f.plot->getPlotSettings().generalOptions.polarCircleGrid = 1;
    f.axis().majorTics.gridKind = 1;
    QMenu *major = sub(f.open(), 282);
    QVERIFY(!find(major, menuText(291))->isEnabled());
    QVERIFY(!find(major, menuText(291))->isChecked());
    QVERIFY(find(major, menuText(292))->isChecked());
}

void tst_AxisTools::checkedScaleSendsNoRebuild()
{
    AxisFixture f(1, 1);
    f.axis().scale = 1;
    // A full copy, so the comparison at the end covers the whole of the settings and not just the
    // scale.
    const PlotSettings before = f.plot->getPlotSettings();
    QAction *log = find(sub(f.open(), 279), menuText(287));
    QVERIFY(log->isChecked());
    // Choosing the scale that is already set has to be recognised as no change. Without that
    // check, each click on the ticked entry would cost a rebuild.
    log->trigger();
    QCOMPARE(f.rebuilds->count(), 0);
    QVERIFY(f.plot->getPlotSettings() == before);
}

void tst_AxisTools::scaleSetsTickSpacing_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The column type is short, and Qt Test demands that row values match it exactly, hence the
    // casts in the rows.
    QTest::addColumn<short>("spacing");
    QTest::addColumn<bool>("firstFlag");
    // Scales 1 to 3 are logarithmic and expect spacing 0, linear expects 1. The flag is true for
    // the X axes, codes 0 and 3, and false for Y.
    QTest::newRow("Y to log") << 1 << 0 << 1 << short(0) << false;
    QTest::newRow("X to ln") << 0 << 0 << 2 << short(0) << true;
    QTest::newRow("X2 to log2") << 3 << 0 << 3 << short(0) << true;
    QTest::newRow("Y back to linear") << 1 << 1 << 0 << short(1) << false;
}

void tst_AxisTools::scaleSetsTickSpacing()
{
    QFETCH(int, axis);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(short, spacing);
    QFETCH(bool, firstFlag);
    // A double XY plot, so that every axis has its own scale.
    AxisFixture f(19, axis);
    f.axis().scale = short(from);
    // Starts both tick settings at the opposite of what is expected. Going to log expects 0, so
    // they begin at 1, and a menu handler that left them alone would fail.
    f.axis().majorTics.spacingMethod = short(1 - spacing);
    f.axis().minorTics.spacingMethod = short(1 - spacing);
    // The scale entries have consecutive ids in the order of the scale codes: linear is 286, log2
    // is 286 + 3 = 289.
    find(sub(f.open(), 279), menuText(286 + to))->trigger();
    QCOMPARE(int(f.axis().scale), to);
    QCOMPARE(f.axis().majorTics.spacingMethod, spacing);
    QCOMPARE(f.axis().minorTics.spacingMethod, spacing);
    QCOMPARE(f.rebuilds->count(), 1);
    // The second argument of the rebuild signal is the one that tells X from Y axes here.
    QCOMPARE(f.rebuilds->at(0).at(1).toBool(), firstFlag);
    // The master style follows the plot.
    QCOMPARE(int(MPApplication::instance()->getMasterPlotSettings().axisFromCode(axis)->scale), to);
    // And with the log scale the tick spacing cannot be automatic.
    QCOMPARE(find(sub(f.open(), 282), menuText(290))->isEnabled(), to == 0);
}

void tst_AxisTools::uncheckingAutoChangesNothing()
{
    AxisFixture f(1, 1);
    // A fixed minimum makes AutoScale start out unticked, so a menu handler that wrongly acted on
    // the untick would have limits to change.
    f.axis().limits.options = ALimits::FixedMin;
    const PlotSettings before = f.plot->getPlotSettings();
    QMenu *menu = f.open();
    // choose() ticks the entry first and then triggers it off, so the handler sees an entry being
    // unticked. Both entries come from the same open menu.
    choose(find(sub(menu, 282), menuText(290)), false);
    choose(find(menu, menuText(281)), false);
    QCOMPARE(f.rebuilds->count(), 0);
    QVERIFY(f.plot->getPlotSettings() == before);
}

void tst_AxisTools::autoScaleFitsTheDataNow_data()
{
    QTest::addColumn<short>("options");
    QTest::addColumn<bool>("shownChecked");
    QTest::newRow("fixed minimum") << short(ALimits::FixedMin) << false;
    // The limit options are bits, so two fixed ends are combined with an or. The value 0, used in
    // the last row, means that both ends are automatic.
    QTest::newRow("fixed both") << short(ALimits::FixedMin | ALimits::FixedMax) << false;
    QTest::newRow("adjusted maximum") << short(ALimits::AdjustedMax) << false;
    // Chosen while checked, a click unticks it: the limits are automatic
    // already, so nothing changes and nothing is rebuilt.
    QTest::newRow("automatic already") << short(0) << true;
}

// AutoScale on fixed or adjusted limits makes them automatic and rebuilds
// the plot; on automatic limits it changes nothing. Its tick is there the
// next time the menu opens either way.
void tst_AxisTools::autoScaleFitsTheDataNow()
{
    QFETCH(short, options);
    QFETCH(bool, shownChecked);
    AxisFixture f(1, 1);
    f.axis().limits.options = options;
    QAction *autoScale = find(f.open(), menuText(281));
    QVERIFY(autoScale);
    QCOMPARE(autoScale->isChecked(), shownChecked);
    // A bare trigger instead of choose(), because the test depends on the tick the menu opened
    // with: unticked goes to ticked, and ticked to unticked.
    autoScale->trigger();
    QCOMPARE(autoScale->isChecked(), !shownChecked);
    QVERIFY(f.axis().limits.isAutoScale());
    QCOMPARE(f.rebuilds->count(), shownChecked ? 0 : 1);
    QVERIFY(MPApplication::instance()->getMasterPlotSettings().axisOptions.y.limits.isAutoScale());
    // The tick comes from the limits each time the menu is built. Even in the last row, where the
    // click just removed it, the new menu shows it again.
    QVERIFY(find(f.open(), menuText(281))->isChecked());
}

void tst_AxisTools::gridItems_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("result");
    // The grid kind is 0 for none, 1 for the plain grid and 2 for the solid one. Entries 291 and
    // 292 set 1 and 2.
    QTest::newRow("grid on") << 0 << 291 << true << 1;
    QTest::newRow("solid on") << 1 << 292 << true << 2;
    // Unticking either entry clears the grid whichever kind is stored: with 2 stored, unticking
    // the plain entry gives 0, not 1.
    QTest::newRow("unchecking grid removes a solid grid") << 2 << 291 << false << 0;
    QTest::newRow("unchecking solid removes a grid") << 1 << 292 << false << 0;
}

void tst_AxisTools::gridItems()
{
    QFETCH(int, stored);
    QFETCH(int, item);
    QFETCH(bool, checked);
    QFETCH(int, result);
    AxisFixture f(1, 0);
    f.axis().minorTics.gridKind = short(stored);
    // Entry 283 holds the minor ticks, while the circle grid test goes through 282 for the major
    // ones.
    choose(find(sub(f.open(), 283), menuText(item)), checked);
    QCOMPARE(int(f.axis().minorTics.gridKind), result);
    QCOMPARE(f.rebuilds->count(), 1);
}

void tst_AxisTools::numberFormats_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("notation");
    QTest::addColumn<short>("flags");
    QTest::addColumn<short>("options");
    // Notation codes do not follow the order of the entries: 295 to 298 give 2, 1, 0 and 3. The
    // remaining four entries set one bit each and leave the notation at its start value of 1.
    QTest::newRow("general") << 295 << 2 << short(0) << short(0);
    QTest::newRow("fixed") << 296 << 1 << short(0) << short(0);
    QTest::newRow("scientific") << 297 << 0 << short(0) << short(0);
    QTest::newRow("engineering") << 298 << 3 << short(0) << short(0);
    // Trailing zeros and thousands are kept in the flags, prefix and suffix in the options, so
    // each row names both fields and expects zero in the one it must not touch.
    QTest::newRow("trailing zeros") << 299 << 1 << short(LabelFormat::TrailingZeros) << short(0);
    QTest::newRow("thousands") << 300 << 1 << short(LabelFormat::Thousands) << short(0);
    QTest::newRow("prefix") << 301 << 1 << short(0) << short(LabelFormat::ShowPrefix);
    QTest::newRow("suffix") << 302 << 1 << short(0) << short(LabelFormat::ShowSuffix);
}

void tst_AxisTools::numberFormats()
{
    QFETCH(int, item);
    QFETCH(int, notation);
    QFETCH(short, flags);
    QFETCH(short, options);
    AxisFixture f(2, 1);
    // Clearing both bit fields first means that a bit found afterwards must come from the chosen
    // entry.
    f.axis().labelFormat.notation = 1;
    f.axis().labelFormat.flags = 0;
    f.axis().labelFormat.options = 0;
    choose(find(sub(f.open(), 284), menuText(item)), true);
    QCOMPARE(int(f.axis().labelFormat.notation), notation);
    QCOMPARE(f.axis().labelFormat.flags, flags);
    QCOMPARE(f.axis().labelFormat.options, options);
}

void tst_AxisTools::dateAndTimeFormats_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("dateColumn");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("pick");
    // Column 0 feeds X and column 1 feeds Y, as the selection in the test is set up. The stored
    // code and the pick differ in each row, so the pick is a real change.
    QTest::newRow("X of dates") << 0 << 0 << false << 3 << 13;
    QTest::newRow("X of relative times") << 0 << 0 << true << 2 << 9;
    // Y2 has no column of its own here. It is linked to Y, so the date type of column 1 decides
    // its list.
    QTest::newRow("linked Y2 follows the Y dates") << 2 << 1 << false << 0 << 8;
    QTest::newRow("Y of relative times") << 1 << 1 << true << 0 << 4;
}

// A date or relative-time column on the axis's data turns the Format
// submenu into that column kind's list, checked by the axis's code.
void tst_AxisTools::dateAndTimeFormats()
{
    QFETCH(int, axis);
    QFETCH(int, dateColumn);
    QFETCH(bool, relative);
    QFETCH(int, stored);
    QFETCH(int, pick);
    QPointer<DataWindow> data = MPApplication::instance()->createNewDataWindow(2, 3, false, false);
    QVERIFY(data);
    QVERIFY(!data->changeDataType(dateColumn, MP::DateTimeType, false));
    QCOMPARE(data->getColumnDataType(dateColumn), MP::DateTimeType);
    // A relative time is still a DateTimeType column; this extra flag is what selects the time
    // list instead of the date list.
    if (relative)
        data->getColumnInfo(dateColumn).setFlagBit(NumberFormat::RelativeTime);
    AxisFixture f(1, axis);
    PlotSelection &sel = f.plot->getPlotSelection();
    sel.init();
    // One group with two columns of the new window. The tool finds the column's type through this
    // selection, so it must be complete before the menu is opened.
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = data->getWindowId();
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    // A reference into the plot's settings, so the checks after the pick read what the menu wrote.
    LabelFormat &format = f.axis().labelFormat;
    // Both codes start at the same value, so the menu must tick that entry in either list. After
    // the pick, the format of the other kind must still hold it.
    format.dateFormat = format.timeFormat = short(stored);

    QMenu *formats = sub(f.open(), 284);
    QVERIFY(formats);
    const QVector<QString> names = relative ? getTimeFormatList() : getDateFormatList();
    QCOMPARE(names.size(), relative ? 10 : 14);
    QStringList texts;
    QVector<int> checked;
    for (QAction *a : formats->actions()) {
        texts << a->text();
        // An action's data is its format code. Collecting all ticked ones shows that exactly one
        // is ticked and that it is the stored one.
        if (a->isChecked())
            checked << a->data().toInt();
    }
    QCOMPARE(texts, QStringList(names.toList()));
    QCOMPARE(checked, QVector<int>{stored});

    // Picks by position in the list and expects that position to be stored, so list order and
    // codes must agree: entry 13 of the dates stores 13.
    choose(formats->actions().at(pick), true);
    QCOMPARE(int(relative ? format.timeFormat : format.dateFormat), pick);
    QCOMPARE(int(relative ? format.dateFormat : format.timeFormat), stored);
    QCOMPARE(f.rebuilds->count(), 1);
    data->closeWindow(MP::DiscardChanges);
}

void tst_AxisTools::customLinkAlwaysAsksAndRebuilds()
{
    AxisFixture f(1, 2);
    int asked = 0;
    // The link's formula dialog, answered with OK and its coefficients as they stand.
    const PlotOptionDialogs::Runner saved =
        PlotOptionDialogs::setRunner([&asked](PlotOptionDialogs::Request &request) {
            if (request.kind == PlotOptionDialogs::Kind::AxisFormula)
                ++asked;
            // Other dialogs are refused, so an unexpected request is neither counted nor accepted.
            return request.kind == PlotOptionDialogs::Kind::AxisFormula;
        });
    // Switching from ticks only to custom moves the labels from 2 to 1. The value is set to 2
    // again before the second choice, to show that the move belongs to the change of type and not
    // to each pick.
    f.axis().labelPlacement = 2;
    f.plot->getPlotSettings().axisOptions.y2Link.type = ALink::TicksOnly;
    find(sub(f.open(), 285), miscText(584))->trigger();
    QCOMPARE(int(f.plot->getPlotSettings().axisOptions.y2Link.type), int(ALink::Custom));
    QCOMPARE(int(f.axis().labelPlacement), 1);
    f.axis().labelPlacement = 2;
    find(sub(f.open(), 285), miscText(584))->trigger();
    // The replaced runner refers to the local counter, so the former one goes back in before the
    // function ends.
    PlotOptionDialogs::setRunner(saved);
    QCOMPARE(asked, 2);
    QCOMPARE(f.rebuilds->count(), 2);
    // Already custom: the placement is left alone.
    QCOMPARE(int(f.axis().labelPlacement), 2);
    // Going back from custom to ticks only is a plain change of type through another entry of the
    // same submenu.
    find(sub(f.open(), 285), miscText(580))->trigger();
    QCOMPARE(int(f.plot->getPlotSettings().axisOptions.y2Link.type), int(ALink::TicksOnly));
}

void tst_AxisTools::customLinkFormula_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("accept");
    QTest::newRow("Y2, linear, OK") << 2 << int(Axis::Linear) << true;
    QTest::newRow("Y2, log, cancel") << 2 << int(Axis::Log10) << false;
    QTest::newRow("X2, linear, cancel") << 3 << int(Axis::Linear) << false;
    QTest::newRow("X2, log, OK") << 3 << int(Axis::Log10) << true;
}

void tst_AxisTools::customLinkFormula()
{
    QFETCH(int, axis);
    QFETCH(int, scale);
    QFETCH(bool, accept);
    AxisFixture f(1, axis);
    f.axis().scale = short(scale);
    AxisOptions &axes = f.plot->getPlotSettings().axisOptions;
    // Taken by reference, because the test later compares the address that the dialog request
    // carries with this very link.
    ALink &link = axis == 2 ? axes.y2Link : axes.x2Link;
    link.type = ALink::TicksOnly;
    PlotOptionDialogs::Request seen;
    int runs = 0;
    const PlotOptionDialogs::Runner previous = PlotOptionDialogs::setRunner([&](PlotOptionDialogs::Request &r) {
        ++runs;
        seen = r;
        // Changes the coefficient through the request's pointer, as the dialog would on OK. On
        // cancel it stays at its initial 0, which the check below expects.
        if (accept && r.link)
            r.link->linearA = 5;
        return accept;
    });
    find(sub(f.open(), 285), miscText(584))->trigger();
    PlotOptionDialogs::setRunner(previous);
    QCOMPARE(runs, 1);
    QCOMPARE(int(seen.kind), int(PlotOptionDialogs::Kind::AxisFormula));
    // The dialog gets the plot's own link, not a copy, so an edit made through the request lands
    // in the plot directly.
    QCOMPARE(seen.link, &link);
    QCOMPARE(seen.code, axis == 3 ? 1 : 0);
    QCOMPARE(seen.linearAxis, scale == Axis::Linear);
    // Cancelling affects the coefficients alone: the link becomes custom in both cases.
    QCOMPARE(int(link.type), int(ALink::Custom));
    QCOMPARE(link.linearA, accept ? 5.0 : 0.0);
    // Rebuilt whatever the answer.
    QCOMPARE(f.rebuilds->count(), 1);
}

void tst_AxisTools::noAxisChangesNothing()
{
    AxisFixture f(1, -1);
    QVERIFY(!f.tool->getCurrentAxis());
    const PlotSettings before = f.plot->getPlotSettings();
    QMenu *menu = f.open();
    // Walks the whole menu and triggers the items of submenus as well as the plain entries. With
    // axis code -1 there is no current axis, so each handler has to cope with a null axis and
    // leave the settings and the rebuild count alone.
    for (QAction *a : menu->actions()) {
        if (QMenu *m = a->menu()) {
            for (QAction *item : m->actions())
                item->trigger();
        } else {
            a->trigger();
        }
    }
    QCOMPARE(f.rebuilds->count(), 0);
    QVERIFY(f.plot->getPlotSettings() == before);
}

void tst_AxisTools::swapToolOnlyReports()
{
    PlotAxisSwapTool tool(nullptr);
    tool.resize(tool.sizeHint());
    tool.show();
    // Swap starts ticked, so the trigger in the callback unticks it and the signal carries false.
    // The tool still reports true afterwards, since the pick is only announced and the owner has
    // to set the new state.
    tool.setValues(true, false);
    QSignalSpy swaps(&tool, &PlotAxisSwapTool::swapXYChanged);
    QSignalSpy hides(&tool, &PlotAxisSwapTool::noAxisChanged);
    PopupWatcher watcher([](QMenu *menu) {
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(menu->actions().at(0)->isChecked());
        menu->actions().at(0)->trigger();
    });
    QTest::mouseClick(&tool, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(watcher.opened, 1);
    QCOMPARE(swaps.count(), 1);
    QCOMPARE(swaps.at(0).at(0).toBool(), false);
    QCOMPARE(hides.count(), 0);
    QVERIFY(tool.swapXY());
}

void tst_AxisTools::faceNamesTheAxis()
{
    auto plot = makePlot(1);
    PlotAxisOptionsTool tool(plot.get(), nullptr);
    tool.resize(tool.sizeHint());
    QImage faces[5];
    // Index 0 holds the face without an axis, and axis codes 0 to 3 land at 1 to 4. The saved
    // images carry the same shifted numbers.
    for (int axis = -1; axis <= 3; ++axis) {
        tool.setAxisValue(axis);
        faces[axis + 1] = grabImage(&tool);
        saveGrab(&tool, QStringLiteral("axis_tool_%1").arg(axis + 1));
    }
    // Each axis letter adds ink over the icon; no axis leaves the icon alone.
    for (int i = 1; i < 5; ++i)
        QVERIFY(faces[i] != faces[0]);
    // Compares X with Y and Y2 with X2, so the letters must tell the axes apart and not merely add
    // some ink.
    QVERIFY(faces[1] != faces[2] && faces[3] != faces[4]);
}

MP_TEST_MAIN(tst_AxisTools)
#include "tst_axistools.moc"
