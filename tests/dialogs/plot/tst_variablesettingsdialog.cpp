// The variable settings dialog over real plots through the dialog runner:
// the row names, common and mixed values of several variables, the colour
// links, the pickers a plot type allows, Defaults, OK, Cancel, Preview and
// undo, and the master style.

#include "PlotDialogFixtures.h"

#include "dialogs/plot/PlotBuildDialogs.h"
#include "dialogs/plot/VariableSettingsDialog.h"
#include "plot/build/PlotRebuild.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/MarkerPickers.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

#include <numeric>

namespace
{
MPApplication *app() { return MPApplication::instance(); }

using D = VariableSettingsDialog;
using Kind = PlotOptionDialogs::Kind;

// Clears first, so the selection ends up as exactly the given rows, and an empty list leaves none.
// A row must exist in the list: item() returns null outside it.
void selectRows(D &d, const QVector<int> &rows)
{
    d.ui.variableList->clearSelection();
    for (int r : rows)
        d.ui.variableList->item(r)->setSelected(true);
}

// The 17 pickers that need a selected row. The two link check boxes are not among them. A new
// picker has to be added here to be covered by the disabled check and the width check in
// pictures().
QList<QWidget *> pickers(D &d)
{
    return {d.ui.markerCombo,      d.ui.sizeCombo,         d.ui.numMarkersCombo,   d.ui.fillPatternCombo,
            d.ui.lineStyleCombo,   d.ui.lineWidthCombo,    d.ui.lineColorCombo,    d.ui.fillColorCombo,
            d.ui.fitLineStyleCombo, d.ui.fitLineWidthCombo, d.ui.fitLineColorCombo, d.ui.xDropStyleCombo,
            d.ui.xDropWidthCombo,  d.ui.xDropColorCombo,   d.ui.yDropStyleCombo,   d.ui.yDropWidthCombo,
            d.ui.yDropColorCombo};
}

// Variables 0 and 1 differ in their line colours and agree on the rest.
void twoColours(PlotSettings &s)
{
    // The 3 is relied on further down: one test expects the plot to still hold it before OK,
    // another expects the linked fit colour of variable 0 to become it.
    s.variables[0].main.lineColor = 3;
    s.variables[1].main.lineColor = 5;
    // Copied rather than assumed equal, so the pair shares a fill colour whatever the plot started
    // with.
    s.variables[1].main.fillColor = s.variables[0].main.fillColor;
}
} // namespace

// Tests drive the dialog in two ways. Some construct it directly and read its working settings
// after each action. The others arm an Answer whose lambda acts on the dialog, then make the call
// that opens it, so the Answer has to exist before that call. Checks on the outcome mostly stand
// after the call, because a failing QVERIFY or QCOMPARE inside a lambda leaves just the lambda.
class tst_VariableSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase before any other slot, so the rebuild and the dialogs are in
        // place for tests that go through the plot or the runner.
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    void rowNamesFollowThePlotType_data()
    {
        QTest::addColumn<int>("plotType");
        // The position in the list is the row and the value is the sheet column. For the line
        // plot, row 2 is col4: column 0 and column 3 are the first columns of their groups and are
        // skipped.
        QTest::addColumn<QVector<int>>("named"); // the columns naming rows 0, 1, ...
        QTest::newRow("line skips the X column") << 1 << QVector<int>{1, 2, 4, 5};
        QTest::newRow("box names every column") << 4 << QVector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("histogram") << 3 << QVector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("probability") << 5 << QVector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("dot") << 24 << QVector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("summary column") << 25 << QVector<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("pie names none") << 6 << QVector<int>{};
        QTest::newRow("bubble skips the size columns") << 29 << QVector<int>{1, 4};
    }

    void rowNamesFollowThePlotType()
    {
        QFETCH(int, plotType);
        QFETCH(QVector<int>, named);
        Sheet sheet(QVector<QVector<double>>(6, QVector<double>{1, 2, 3}));
        Sheet closed(QVector<QVector<double>>(2, QVector<double>{1, 2}));
        for (int c = 0; c < 6; ++c)
            sheet.window->getColumnInfo(c).setColumnName(QStringLiteral("col%1").arg(c));
        PlotSelection sel;
        // Both groups pass {2}, though the second holds columns 3 to 5, so it reads as a position
        // in the group: column 2 here and column 5 there, the two a bubble plot leaves out.
        addGroup(sel, sheet, {0, 1, 2}, {2});
        // A group whose window is gone gives no rows.
        addGroup(sel, closed, {0, 1});
        // A live group after the closed one shows that the closed group leaves no gap: for a box
        // plot col3 has to land on row 3, straight after col2.
        addGroup(sel, sheet, {3, 4, 5}, {2});
        // Closed after the groups are built, so the selection still refers to the window when
        // rowNames() looks for it.
        closed.window->closeWindow(MP::DiscardChanges);
        const QStringList names = D::rowNames(sel, plotType);
        QCOMPARE(names.size(), 99);
        for (int r = 0; r < named.size(); ++r)
            QCOMPARE(names.at(r), QStringLiteral("col%1").arg(named.at(r)));
        // Rows past the named ones get a generic name counted from 1. With four named rows, row 4
        // reads "Variable #5"; for a pie this starts at row 0.
        for (int r = named.size(); r < 99; ++r)
            QCOMPARE(names.at(r), QStringLiteral("Variable #%1").arg(r + 1));
    }

    void rowsStopAt99()
    {
        // Two groups of 100 columns offer 200 names for 99 rows. Type 4 names every column, so row
        // 98 is column 98, and column 99 and the whole second group fall off.
        Sheet sheet(QVector<QVector<double>>(100, QVector<double>{1}));
        PlotSelection sel;
        QVector<int> all(100);
        std::iota(all.begin(), all.end(), 0);
        addGroup(sel, sheet, all);
        addGroup(sel, sheet, all);
        const QStringList names = D::rowNames(sel, 4);
        QCOMPARE(names.size(), 99);
        QCOMPARE(names.at(98), sheet.window->getColumnName(98));
    }

    void mixedValuesShowBlankAndAChoiceSetsAll()
    {
        PlotWin w(1, 10, twoColours);
        int mode = 0;
        D d(w.settings(), mode, 0, w.plot(), nullptr);
        selectRows(d, {0, 1});
        QVERIFY(d.ui.lineColorCombo->isEnabled());
        // -1 is the blank state: the selected variables hold 3 and 5, so there is no single colour
        // to show.
        QCOMPARE(d.ui.lineColorCombo->getColorValue(), -1);
        // What they share shows.
        QCOMPARE(d.ui.fillColorCombo->getColorValue(), int(w.settings().variables[0].main.fillColor));
        const short third = w.settings().variables[2].main.lineColor;
        // Calls the picker's slot directly, in place of a user choosing from its popup. The 9
        // differs from both starting colours, so each of the two variables has to change.
        d.ui.lineColorCombo->receiveSelectionChanged(9);
        QCOMPARE(d.getWorkingSettings().variables[0].main.lineColor, short(9));
        QCOMPARE(d.getWorkingSettings().variables[1].main.lineColor, short(9));
        QCOMPARE(d.getWorkingSettings().variables[2].main.lineColor, third);
        // Nothing reaches the plot before OK.
        QCOMPARE(w.settings().variables[0].main.lineColor, short(3));
    }

    void noSelectedRowDisablesEveryPicker()
    {
        PlotWin w(1);
        int mode = 0;
        D d(w.settings(), mode, 0, w.plot(), nullptr);
        // A copy, not a reference, since it is compared with the same working settings at the end.
        const PlotSettings before = d.getWorkingSettings();
        d.ui.variableList->clearSelection();
        for (QWidget *p : pickers(d))
            QVERIFY2(!p->isEnabled(), qPrintable(p->metaObject()->className()));
        QCOMPARE(d.ui.lineColorCombo->getColorValue(), -1);
        QCOMPARE(d.ui.markerCombo->getMarker(), -1);
        QCOMPARE(d.ui.sizeCombo->markerSize(), -1);
        QCOMPARE(d.ui.lineStyleCombo->currentIndex(), -1);
        QCOMPARE(d.ui.lineWidthCombo->currentIndex(), -1);
        QCOMPARE(d.ui.numMarkersCombo->getType(), -1);
        // Bypasses the disabled pickers and calls the setter itself. With no row selected it must
        // write nothing, and comparing the whole settings would catch a write to any variable.
        d.setCurrentVariableSettings(D::LineColor, 7);
        QVERIFY(d.getWorkingSettings() == before);
    }

    void linkedFitColourFollowsTheVariable()
    {
        PlotWin w(1, 10, twoColours);
        int mode = 0;
        // Opens on row 1, so variable 0 is not selected while the link is switched on.
        D d(w.settings(), mode, 1, w.plot(), nullptr);
        d.ui.tabs->setCurrentIndex(1);
        d.ui.linkFitToVarColorCheck->click();
        QVERIFY(!d.ui.fitLineColorCombo->isEnabled());
        QCOMPARE(d.ui.fitLineColorCombo->getColorValue(), -1);
        // Switching the link on copies colours for unselected variables too: variable 0 takes its
        // own line colour, 3.
        QCOMPARE(d.getWorkingSettings().variables[0].fit.lineColor, short(3));
        // With the link on, later choices carry over as well: line colour 11 and fill colour 12 on
        // the selected row also become its fit colours.
        d.ui.lineColorCombo->receiveSelectionChanged(11);
        d.ui.fillColorCombo->receiveSelectionChanged(12);
        const VariableSettings &v = d.getWorkingSettings().variables[1];
        QCOMPARE(v.fit.lineColor, short(11));
        QCOMPARE(v.fit.fillColor, short(12));
        // The dialog was built directly, so accept() itself has to bring the working settings,
        // link flag included, into the plot's settings.
        d.accept();
        QVERIFY(w.settings().linkFitColor);
        QCOMPARE(w.settings().variables[1].fit.lineColor, short(11));
    }

    void linkedDropColoursTakeAllLineColours()
    {
        PlotWin w(1, 10, [](PlotSettings &s) {
            for (int i = 0; i < s.variables.size(); ++i) {
                // Neighbouring variables get different colours from 0 to 12, and none equals the
                // 20 given to the drop lines. A variable that was skipped, or took another one's
                // colour such as that of row 0, therefore shows up: variable 98 must end with 7.
                s.variables[i].main.lineColor = short(i % 13);
                s.variables[i].xDrop.color = s.variables[i].yDrop.color = 20;
            }
        });
        int mode = 0;
        D d(w.settings(), mode, 0, w.plot(), nullptr);
        d.ui.linkDropToVarColorCheck->click();
        QVERIFY(!d.ui.xDropColorCombo->isEnabled());
        QVERIFY(!d.ui.yDropColorCombo->isEnabled());
        const QVector<VariableSettings> &vars = d.getWorkingSettings().variables;
        QCOMPARE(vars.size(), 99);
        // Just row 0 is selected, yet the link has to reach all 99 variables.
        for (int i = 0; i < vars.size(); ++i) {
            QCOMPARE(vars[i].xDrop.color, short(i % 13));
            QCOMPARE(vars[i].yDrop.color, short(i % 13));
        }
    }

    void dropLineStylesFollowThePlotType_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<bool>("x");
        QTest::addColumn<bool>("y");
        QTest::newRow("column") << 10 << false << true;
        QTest::newRow("pie") << 6 << false << false;
        QTest::newRow("scatter") << 2 << true << true;
        QTest::newRow("beyond the types") << 31 << false << false;
    }

    void dropLineStylesFollowThePlotType()
    {
        QFETCH(int, plotType);
        QFETCH(bool, x);
        QFETCH(bool, y);
        PlotWin w(1);
        // Set after the window is built as type 1, so the dialog reads the type under test while
        // the plot behind it stays the same. This also allows 31, which is beyond the types.
        w.settings().plotType = plotType;
        int mode = 0;
        D d(w.settings(), mode, 0, w.plot(), nullptr);
        QCOMPARE(d.ui.xDropStyleCombo->isEnabled(), x);
        QCOMPARE(d.ui.yDropStyleCombo->isEnabled(), y);
        // Ties the blank state to the disabled one: the index is -1 exactly when the style is not
        // allowed.
        QCOMPARE(d.ui.xDropStyleCombo->currentIndex() == -1, !x);
        QCOMPARE(d.ui.yDropStyleCombo->currentIndex() == -1, !y);
        // The plot type limits the drop line styles alone; the widths stay available, even for a
        // pie.
        QVERIFY(d.ui.xDropWidthCombo->isEnabled());
        QVERIFY(d.ui.yDropWidthCombo->isEnabled());
    }

    void shownMarkersFollowThePlotType_data()
    {
        // storedKind goes into every variable before opening, and shownKind is what the picker
        // must display. They differ where the type overrides the setting: a high-low plot with 1
        // stored shows 0, but with 2 stored shows 2.
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("storedKind");
        QTest::addColumn<int>("shownKind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("scatter shows all") << 2 << 0 << 2 << false;
        QTest::newRow("bubble shows all") << 29 << 1 << 2 << false;
        QTest::newRow("high-low: a count shows none") << 17 << 1 << 0 << true;
        QTest::newRow("high-low: all") << 17 << 2 << 2 << true;
        QTest::newRow("box shows the stored kind") << 4 << 3 << 3 << false;
        QTest::newRow("line") << 1 << 4 << 4 << true;
    }

    void shownMarkersFollowThePlotType()
    {
        QFETCH(int, plotType);
        QFETCH(int, storedKind);
        QFETCH(int, shownKind);
        QFETCH(bool, enabled);
        PlotWin w(1, 10, [storedKind](PlotSettings &s) {
            for (VariableSettings &v : s.variables)
                v.main.markerShow = short(storedKind);
        });
        w.settings().plotType = plotType;
        Answer answer(onDialog<D>([&](D &d) {
            QCOMPARE(d.ui.numMarkersCombo->getType(), shownKind);
            QCOMPARE(d.ui.numMarkersCombo->isEnabled(), enabled);
            // Gives OK a real change to write. Without one, the stored kinds could stay the same
            // merely because nothing was written back.
            d.ui.markerCombo->receiveSelectionChanged(4);
            d.accept();
        }));
        QVERIFY(w.plot()->CallVariableSettingsDialog(0));
        // Shown only: no stored kind changes.
        for (const VariableSettings &v : w.settings().variables)
            QCOMPARE(v.main.markerShow, short(storedKind));
    }

    void openingRowIsClamped_data()
    {
        QTest::addColumn<int>("variable");
        QTest::addColumn<int>("row");
        // The list has 99 rows, so 98 is the last. A number below 0 goes to row 0, and one in
        // range is kept.
        QTest::newRow("150") << 150 << 98;
        QTest::newRow("-3") << -3 << 0;
        QTest::newRow("4") << 4 << 4;
    }

    void openingRowIsClamped()
    {
        QFETCH(int, variable);
        QFETCH(int, row);
        PlotWin w(1);
        int current = -1;
        QList<int> selected;
        Answer answer(onDialog<D>([&](D &d) {
            // Copied into locals while the dialog is open, and compared after the call. The
            // current row and the selected rows are separate states of a list widget, so both are
            // read.
            current = d.ui.variableList->currentRow();
            for (const QListWidgetItem *item : d.ui.variableList->selectedItems())
                selected << d.ui.variableList->row(item);
            d.reject();
        }));
        QVERIFY(!w.plot()->CallVariableSettingsDialog(variable));
        QCOMPARE(current, row);
        QCOMPARE(selected, QList<int>{row});
    }

    void defaultsResetAllVariablesOnlyInTheDialog()
    {
        PlotWin w(1, 10, [](PlotSettings &s) {
            // An unusual marker size, so the reset has to take it from the plot's general options
            // to match the expected variables.
            s.generalOptions.defaultMarkerSize = 17;
            s.linkFitColor = s.linkDropColor = true;
            for (VariableSettings &v : s.variables) {
                v.main.marker = 9;
                v.yDrop.width = 4;
            }
        });
        const PlotSettings before = w.settings();
        QVector<VariableSettings> expected;
        // Starts from an empty vector, so the expected variables owe nothing to the plot's current
        // ones.
        SetVariableSettingsDefaults(expected, 17);
        Answer answer(onDialog<D>([&](D &d) {
            d.ui.defaultsButton->click();
            QVERIFY(d.getWorkingSettings().variables == expected);
            QVERIFY(!d.getWorkingSettings().linkFitColor);
            QVERIFY(!d.getWorkingSettings().linkDropColor);
            QVERIFY(!d.ui.linkFitToVarColorCheck->isChecked());
            // Defaults changes the working settings and leaves the plot alone until OK.
            QVERIFY(w.settings() == before);
            d.accept();
        }));
        QVERIFY(w.plot()->CallVariableSettingsDialog(0));
        QVERIFY(w.settings().variables == expected);
        QVERIFY(!w.settings().linkDropColor);
    }

    void withoutAPlot()
    {
        // A copy, so nothing here can reach the application's master settings.
        PlotSettings style = app()->getMasterPlotSettings();
        int mode = 0;
        D d(style, mode, 2, nullptr, nullptr);
        // With no plot there is nothing to preview on and no selection to take names from, so all
        // 99 rows carry generic names.
        QVERIFY(!d.ui.previewButton->isEnabled());
        QCOMPARE(d.ui.variableList->count(), 99);
        for (int r = 0; r < 99; ++r)
            QCOMPARE(d.ui.variableList->item(r)->text(), QStringLiteral("Variable #%1").arg(r + 1));
    }

    // Opening over a plot of a closed data window names rows only; the
    // plot's selection stays as it was, also after Cancel.
    void openingLeavesAStaleSelectionAlone()
    {
        PlotWin w(1);
        // Closing a window hands its plots a copy; a stale id stands for a
        // window gone without one.
        PlotSelection &sel = w.plot()->getPlotSelection();
        // Both references are replaced, so neither leads back to the live data window. The check
        // below confirms that no window has this id.
        sel.m_dataWindowId[0] = sel.m_winRef[0] = 987654;
        QVERIFY(!app()->getDataWindowFromId(987654));
        const int groups = sel.groupCount();
        // Makes sure that there is a group 0 to go stale; otherwise the later checks would show
        // nothing.
        QVERIFY(groups > 0);
        QStringList rows;
        Answer answer(onDialog<D>([&](D &d) {
            rows << d.ui.variableList->item(0)->text();
            d.reject();
        }));
        QVERIFY(!w.plot()->CallVariableSettingsDialog(0));
        QCOMPARE(rows, QStringList{"Variable #1"});
        QCOMPARE(sel.groupCount(), groups);
        QCOMPARE(sel.m_dataWindowId[0], 987654);
    }

    // ---- modes, OK, Cancel, Preview and undo

    void okIsOneKind2StepThatUndoes()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray itemsBefore = shownOf(*w.plot());
        // Records the rebuilds asked of the plot. It is set up before the run, so the list checked
        // below covers the whole of it.
        Rebuilds rebuilds(w.plot());
        PlotOptionDialogs::Request request;
        request.kind = Kind::VariableSettings;
        request.plot = w.plot();
        Answer answer(onDialog<D>([](D &d) {
            // Two variables and two properties change in one session, and the whole must still
            // make a single undo step.
            selectRows(d, {0, 1});
            d.ui.lineColorCombo->receiveSelectionChanged(6);
            d.ui.lineWidthCombo->setCurrentIndex(4);
            d.accept();
        }));
        QVERIFY(PlotOptionDialogs::run(request));
        QCOMPARE(request.code, 2);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(rebuilds.asked, (QVector<QPair<int, bool>>{{2, false}}));
        QUndoStack *stack = w.window->undoStack();
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Variable Settings"));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.settings().variables[1].main.lineColor, short(6));
        QCOMPARE(w.settings().variables[0].main.lineWidth, short(4));
        const QByteArray itemsAfter = shownOf(*w.plot());
        QVERIFY(itemsAfter != itemsBefore);
        // Undo has to bring back the settings and the drawn items alike, and redo the changed
        // drawing, so the items are compared as well as the stored values.
        stack->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), itemsBefore);
        stack->redo();
        QCOMPARE(shownOf(*w.plot()), itemsAfter);
        // The master settings are shared by all tests in this program, so their variables are put
        // back to the values this plot opened with.
        app()->getMasterPlotSettings().variables = before.variables;
    }

    void okWithoutChangePushesNothing()
    {
        PlotWin w(1);
        Answer answer(onDialog<D>([](D &d) {
            // Selecting rows fills the pickers with the values of those variables. That must not
            // count as an edit, so OK still returns true but leaves no undo step and no changed
            // mark.
            selectRows(d, {2, 5});
            d.accept();
        }));
        QVERIFY(w.plot()->CallVariableSettingsDialog(0));
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
    }

    void cancelWithoutPreviewChangesNothing()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = shownOf(*w.plot());
        Rebuilds rebuilds(w.plot());
        PlotOptionDialogs::Request request;
        request.kind = Kind::VariableSettings;
        request.plot = w.plot();
        Answer answer(onDialog<D>([](D &d) {
            d.ui.lineColorCombo->receiveSelectionChanged(6);
            d.ui.defaultsButton->click();
            d.reject();
        }));
        QVERIFY(!PlotOptionDialogs::run(request));
        // -1 goes with a run that asked for no rebuild. Compare the cancel after previews, which
        // ends with 2.
        QCOMPARE(request.code, -1);
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), items);
        QVERIFY(rebuilds.asked.isEmpty());
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void cancelAfterPreviewsRestoresTheOpening()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = shownOf(*w.plot());
        Rebuilds rebuilds(w.plot());
        bool previewShown = false;
        PlotOptionDialogs::Request request;
        request.kind = Kind::VariableSettings;
        request.plot = w.plot();
        Answer answer(onDialog<D>([&](D &d) {
            d.ui.lineColorCombo->receiveSelectionChanged(6);
            d.ui.previewButton->click();
            // Evaluated while the dialog is still open, because Cancel takes the previewed state
            // away again. The result is kept in a flag and checked after the run.
            previewShown = w.settings().variables[0].main.lineColor == 6 && shownOf(*w.plot()) != items;
            // A second, different preview, so that Cancel has to return to the opening state and
            // not just to the preview before.
            d.ui.markerCombo->receiveSelectionChanged(3);
            d.ui.previewButton->click();
            d.reject();
        }));
        QVERIFY(!PlotOptionDialogs::run(request));
        QVERIFY(previewShown);
        QCOMPARE(request.code, 2);
        // One rebuild for each of the two previews and one for the restore on Cancel. The code is
        // therefore 2 even though the run returns false.
        QCOMPARE(rebuilds.asked.size(), 3);
        QCOMPARE(rebuilds.asked.first(), qMakePair(2, false));
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), items);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void masterStyleMarksTheStyleFile_data()
    {
        // Serves both as the way the dialog is closed and as the expected value of each check:
        // result, modified flag and changed variable are true after OK and false after Cancel.
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void masterStyleMarksTheStyleFile()
    {
        QFETCH(bool, ok);
        const PlotSettings saved = app()->getMasterPlotSettings();
        // Cleared first, so a flag found set afterwards comes from this run.
        app()->setStyleFileModified(false);
        Answer answer(onDialog<D>([ok](D &d) {
            d.ui.markerCombo->receiveSelectionChanged(5);
            ok ? d.accept() : d.reject();
        }));
        PlotOptionDialogs::Request request;
        request.kind = Kind::VariableSettings;
        // The request names settings and no plot, which is how the master style is edited. It
        // points at the application's own object, so OK changes that directly, and the copy taken
        // above has to be written back at the end.
        request.settings = &app()->getMasterPlotSettings();
        QCOMPARE(PlotOptionDialogs::run(request), ok);
        QCOMPARE(app()->fileSettings().styleFileModified, ok);
        QCOMPARE(app()->getMasterPlotSettings().variables[0] != saved.variables[0], ok);
        app()->getMasterPlotSettings() = saved;
        app()->setStyleFileModified(false);
    }

    void pictures()
    {
        for (const int type : {1, 2}) {
            PlotWin w(type, 10, twoColours);
            int mode = 0;
            D d(w.settings(), mode, 0, w.plot(), nullptr);
            // Shown for real, so that the layout gives the widgets the sizes used by the pictures
            // and the width check.
            d.show();
            // The line plot is pictured with two variables of different line colours, so the blank
            // state appears; the scatter plot keeps the single row it opened on.
            if (type == 1)
                selectRows(d, {0, 1});
            const QStringList tabs{"variable", "fit", "drop"};
            for (int t = 0; t < 3; ++t) {
                d.ui.tabs->setCurrentIndex(t);
                keepPicture(d, QStringLiteral("variable-settings-%1-%2").arg(type == 1 ? "two" : "scatter", tabs[t]));
            }
            // Checked after the loop has brought up each tab, so the pickers of all three pages
            // have been laid out.
            for (QWidget *p : pickers(d))
                QVERIFY(p->width() >= 150);
        }
    }
};

// The include that follows is needed because the Q_OBJECT class is declared in a .cpp: its
// generated meta-object code has to be compiled in here.
MP_TEST_MAIN(tst_VariableSettingsDialog)
#include "tst_variablesettingsdialog.moc"
