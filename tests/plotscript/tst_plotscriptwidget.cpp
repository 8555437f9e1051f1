// The plot-script widget, its template and data combos and the plot-script
// window, with real data and plot windows; the selection dialog, the text
// dialog, the menus and the message boxes are answered through their hooks.

#include "ScriptRunSupport.h"

#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "shell/LibraryDialog.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ScriptSupport;

namespace
{

// Answers the selection dialog: the first columns it was given and whether
// Repeat was offered are kept; answer() may change the selection.
struct SelectionDialog {
    // Counts plot-selection requests alone, so a test can tell one dialog from none or from two.
    int asked = 0;
    bool repeatOffered = false;
    bool scriptForm = false;
    // Handed back as the result of the request. With 1 the widget goes on adding groups by itself,
    // as Repeat does; with 0 it takes the one selection as answered.
    int code = 0;
    // Works on the selection inside the request, so whatever it writes there is what the caller
    // finds afterwards. Left empty, the selection goes back as it came.
    std::function<void(PlotSelection &)> answer;
    PlotOptionDialogs::Runner previous;
    SelectionDialog()
    {
        // The lambda captures this, so the object must stay at its address until the destructor
        // has put the previous runner back. Two of them at a time have to end in reverse order, or
        // an older runner comes back too late.
        previous = PlotOptionDialogs::setRunner([this](PlotOptionDialogs::Request &r) {
            // Returning false declines the other kinds of dialog, and they are not counted.
            if (r.kind != PlotOptionDialogs::Kind::PlotSelection)
                return false;
            ++asked;
            repeatOffered = r.replotAllowed;
            scriptForm = r.scriptMode;
            if (answer)
                answer(*r.selection);
            r.code = code;
            return true;
        });
    }
    ~SelectionDialog() { PlotOptionDialogs::setRunner(previous); }
};

// The first column of each group, 1-based, for reading.
QVector<QVector<int>> columnsOf(const PlotScriptData &script)
{
    QVector<QVector<int>> out;
    for (const PlotSelection &s : script.groups) {
        QVector<int> cols;
        // Reads data group 0 of the selection and no other. Stored columns count from 0, so a
        // selection made with {0, 1} comes out as {1, 2}, the numbers the test tables use.
        for (int c = 0; c < s.columnCount(0); ++c)
            cols << s.m_columns[0][c] + 1;
        out << cols;
    }
    return out;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Runs the menus of the combos through this function while it lives.
struct MenuAnswer {
    // Plays the user: it normally triggers one of the actions. Left empty, the menu is counted and
    // nothing is chosen.
    std::function<void(QMenu &)> answer;
    int shown = 0;
    ScriptMenuHook previous;
    MenuAnswer()
    {
        // Captures this as the selection dialog does, so the same rule on lifetime holds: the hook
        // is valid until the destructor restores the previous one.
        previous = setScriptMenuHook([this](QMenu &menu, const QPoint &) {
            ++shown;
            if (answer)
                answer(menu);
        });
    }
    ~MenuAnswer() { setScriptMenuHook(previous); }
};

// Looks at the direct entries and takes the first one that opens a submenu under exactly this
// title; a plain action with the same text is passed over. The result is null when there is none,
// which actionTexts() accepts and actionWithData() does not.
QMenu *submenu(QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// A null menu gives an empty list, so a missing submenu shows up as a failed comparison in the
// test instead of a crash in the helper.
QStringList actionTexts(const QMenu *menu)
{
    QStringList out;
    if (menu)
        for (const QAction *action : menu->actions())
            out << action->text();
    return out;
}

// Compares the data as a number, and data that is no number converts to 0, so a search for 0 could
// hit an unrelated entry. The menu must not be null.
QAction *actionWithData(QMenu *menu, int value)
{
    for (QAction *action : menu->actions())
        if (action->data().toInt() == value)
            return action;
    return nullptr;
}

// A fresh script in the window: unchanged, a line-plot template, these groups.
void setScript(const PlotScriptData &script)
{
    // The changed flag is cleared last, after the calls that could set it. A flag found set later
    // in a test then comes from the step under test and not from this preparation.
    scriptWindow()->resetToDefaults();
    scriptWidget()->setAllValues(script, false);
    scriptWindow()->setWindowChanged(false);
}

} // namespace

// The message box, data dialog and file name hooks are set through global functions, so a test
// installs what it needs and leaves the removal to cleanup(). SelectionDialog and MenuAnswer undo
// their own hooks when they go out of scope.
class tst_PlotScriptWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }
    // Qt Test runs this after each test and each data row, also when a check failed and the
    // function returned early. Hooks here capture locals of the tests by reference, so none may
    // stay installed once its test has returned.
    void cleanup()
    {
        closeAllPlots();
        MPApplication::setMessageBoxHook(nullptr);
        DataDialogRunner::setHook(nullptr);
        setSaveFileDialogHook(nullptr);
    }

    void addOffersRepeat_data();
    void addOffersRepeat();
    void changeWithoutVariablesDeletesTheGroup();
    void groupsFollowTheOpenDataWindows();
    void titlesFromTheTextDialog_data();
    void titlesFromTheTextDialog();
    void saveComboEntries();
    void freshTemplateCombo();
    void templateMenu();
    void templateClosedWhileTheMenuIsOpen();
    void dataComboOffersEachDataGroup();
    void closeHidesAndKeepsTheScript();
    void controlAAddsAGroup();
    void controlAInThePrefixSelectsItsText();
    void attachedIdGoesWithTheTemplate();
    void saveCancelledTwiceKeepsTheWindow();
    void plotLimitKeepsTheTemplate();
};

void tst_PlotScriptWidget::addOffersRepeat_data()
{
    QTest::addColumn<QVector<QVector<int>>>("groups");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QVector<QVector<int>>>("after");
    // Both columns step by 2 between the last two groups, so Repeat adds {5, 6} and {7, 8}. The
    // next pair, {9, 10}, would lie past the 8 columns of the sheet.
    QTest::newRow("columns step by two") << QVector<QVector<int>>{{1, 2}, {3, 4}} << true
                                         << QVector<QVector<int>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    // The step is 0 for x and 1 for y: x stays at column 1 while y runs from 4 up to the last
    // column, 8, which makes five new groups.
    QTest::newRow("x stays, y steps") << QVector<QVector<int>>{{1, 2}, {1, 3}} << true
                                      << QVector<QVector<int>>{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}};
    // Two equal groups give a step of 0 in each column, from which a repetition would never reach
    // the end of the sheet. The dialog's own answer then adds a single group.
    QTest::newRow("no column grew") << QVector<QVector<int>>{{1, 2}, {1, 2}} << false
                                    << QVector<QVector<int>>{{1, 2}, {1, 2}, {1, 2}};
}

void tst_PlotScriptWidget::addOffersRepeat()
{
    QFETCH(QVector<QVector<int>>, groups);
    QFETCH(bool, repeat);
    QFETCH(QVector<QVector<int>>, after);
    Sheet sheet(columns(8, 5));
    PlotScriptData script;
    script.templatePlotType = 1;
    for (const QVector<int> &g : groups)
        script.groups.append(selectionOf(sheet, {g.at(0) - 1, g.at(1) - 1}));
    setScript(script);
    SelectionDialog dialog;
    QVector<int> offered;
    // The rows that offer Repeat also use it; the last one answers like a plain OK.
    dialog.code = repeat ? 1 : 0;
    dialog.answer = [&](PlotSelection &s) {
        // Without Repeat the dialog is expected to open on an empty selection, so the group count
        // is tested before the columns of group 0 are asked for.
        for (int c = 0; s.groupCount() > 0 && c < s.columnCount(0); ++c)
            offered << s.m_columns[0][c] + 1;
        // Fills the empty selection in place; with Repeat it is left alone, since the widget has
        // already stepped it.
        if (!repeat)
            s = selectionOf(sheet, {0, 1});
    };
    QSignalSpy modified(scriptWidget(), &PlotScriptWidget::scriptModified);
    scriptWidget()->getForm()->addButton->click();
    QCOMPARE(dialog.asked, 1);
    QVERIFY(dialog.scriptForm);
    QCOMPARE(dialog.repeatOffered, repeat);
    // With Repeat the dialog opens on the group that would come next. After two groups that is
    // after.at(2): {5, 6} in the first row, {1, 4} in the second.
    QCOMPARE(offered, repeat ? after.at(groups.size()) : QVector<int>());
    QCOMPARE(columnsOf(scriptWidget()->getScriptData()), after);
    QCOMPARE(scriptWidget()->getForm()->groupList->count(), after.size());
    // One click is one modification, though the first row adds two groups and the second adds
    // five.
    QCOMPARE(modified.count(), 1);
    QVERIFY(scriptWindow()->isWindowChanged());
}

void tst_PlotScriptWidget::changeWithoutVariablesDeletesTheGroup()
{
    Sheet sheet(columns(4, 5));
    PlotScriptData script = lineScript(sheet, 3);
    setScript(script);
    QListWidget *list = scriptWidget()->getForm()->groupList;
    // Row 1 is the second group, {1, 3}, the one missing from the result below. A middle group is
    // used so that a deletion at either end would be noticed.
    list->setCurrentRow(1);
    QVERIFY(scriptWidget()->getForm()->changeButton->isEnabled());
    SelectionDialog dialog;
    // Clears the selection and returns code 0, the same code as for an accepted choice. The empty
    // selection alone tells the widget to drop the group.
    dialog.answer = [](PlotSelection &s) { s.clear(); };
    scriptWidget()->getForm()->changeButton->click();
    QCOMPARE(dialog.asked, 1);
    QVERIFY(!dialog.repeatOffered);
    QCOMPARE(columnsOf(scriptWidget()->getScriptData()), (QVector<QVector<int>>{{1, 2}, {1, 4}}));
    // List names come from the position, so the former third group is now shown as Group 2.
    QCOMPARE(listTexts(list), (QStringList{"Group 1", "Group 2"}));
    QVERIFY(scriptWindow()->isWindowChanged());
}

// Ids stored by an earlier run of the program name other windows now: the
// first id met gets the front data window, the next one the next window.
void tst_PlotScriptWidget::groupsFollowTheOpenDataWindows()
{
    Sheet back(columns(3, 5));
    Sheet front(columns(3, 5));
    // Fetched once both sheets exist, because the order of this list decides which window a stale
    // id is given.
    const QVector<NameIdPair> live = app()->buildDataWindowList();
    QVERIFY(live.size() >= 2);
    PlotScriptData script;
    script.templatePlotType = 1;
    // The repeated 9001 matters: it must lead to the window chosen for it the first time, not to a
    // third one. The expected list positions are therefore 0, 1, 0.
    for (int stale : {9001, 9002, 9001}) {
        PlotSelection s = selectionOf(back, {0, 1});
        // The id is kept in two fields, and both have to be replaced together, as the loop at the
        // end checks.
        s.m_dataWindowId[0] = s.m_winRef[0] = stale;
        script.groups.append(s);
    }
    // The second argument is true here, while setScript() passes false: these ids are to be
    // matched to the open windows.
    scriptWidget()->setAllValues(script, true);
    const PlotScriptData &now = scriptWidget()->getScriptData();
    const QVector<int> expected{live.at(0).id, live.at(1).id, live.at(0).id};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(now.groups.at(i).m_dataWindowId[0], expected.at(i));
        QCOMPARE(now.groups.at(i).m_winRef[0], expected.at(i));
    }
}

void tst_PlotScriptWidget::titlesFromTheTextDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("items");
    // An empty line is a title of its own and keeps its place, so B belongs to the third group. A
    // group with an empty title is listed without quotes.
    QTest::newRow("A, empty, B") << true << "A\n\nB" << QStringList{"A", "", "B"}
                                 << QStringList{"Group 1 \"A\"", "Group 2", "Group 3 \"B\""};
    // The pair \r\n, a lone \r and a lone \n each end one line: " A " is trimmed to "A", the lone
    // \r closes an empty line, and the \n after B closes the third line without starting a fourth
    // title.
    QTest::newRow("line ends of all kinds, blanks trimmed") << true << " A \r\n\rB\n" << QStringList{"A", "", "B"}
                                                            << QStringList{"Group 1 \"A\"", "Group 2", "Group 3 \"B\""};
    // One title for three groups is allowed; the groups beyond the end of the list are shown as if
    // their title were empty.
    QTest::newRow("cancel keeps them") << false << "C" << QStringList{"old"}
                                       << QStringList{"Group 1 \"old\"", "Group 2", "Group 3"};
}

void tst_PlotScriptWidget::titlesFromTheTextDialog()
{
    QFETCH(bool, accept);
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, items);
    Sheet sheet(columns(4, 5));
    PlotScriptData script = lineScript(sheet, 3);
    script.titles = QStringList{"old"};
    setScript(script);
    QString shown, title;
    DataDialogRunner::setHook([&](QDialog &dialog) {
        auto *library = qobject_cast<LibraryDialog *>(&dialog);
        // A failing QVERIFY leaves just this lambda, not the test. The test goes on to the
        // comparisons below with title and shown still empty.
        QVERIFY(library);
        title = dialog.windowTitle();
        // Read before setText() replaces it, since this is the only moment at which the text built
        // from the old titles can be seen.
        shown = library->getEditArea()->getText();
        library->getEditArea()->setText(text, true);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
    });
    scriptWidget()->getForm()->setTitlesButton->click();
    QCOMPARE(title, QStringLiteral("Edit Script Titles"));
    // The editor gets a line end after the last title too, which is why one at the end of the text
    // must not count as another title.
    QCOMPARE(shown, QStringLiteral("old\n"));
    QCOMPARE(scriptWidget()->getScriptData().titles, titles);
    QCOMPARE(listTexts(scriptWidget()->getForm()->groupList), items);
    // The setup left the flag clear, so a cancelled dialog must not set it.
    QCOMPARE(scriptWindow()->isWindowChanged(), accept);
}

void tst_PlotScriptWidget::saveComboEntries()
{
    setScript(PlotScriptData());
    QComboBox *combo = scriptWidget()->getForm()->saveCombo;
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(6), QStringLiteral("SVG"));
    QCOMPARE(combo->itemText(7), QStringLiteral("PDF"));
    PlotScriptData script;
    script.saveType = 9;
    scriptWidget()->setAllValues(script, false);
    // Rows and save types part at the end of the list: type 9 sits in row 7, and row 6 below
    // writes type 8 into the script.
    QCOMPARE(combo->currentIndex(), 7);
    // QComboBox reports an index set from code like one picked by the user, so the new type
    // reaches the script data without a further call.
    combo->setCurrentIndex(6);
    QCOMPARE(scriptWidget()->getScriptData().saveType, 8);
    QCOMPARE(scriptWidget()->mapComboToSaveType(5), 5);
    // Type 7 leads to row 7, the row type 9 has as well. Going from type to row and back therefore
    // cannot return both of them.
    QCOMPARE(scriptWidget()->mapSaveTypeToCombo(7), 7);
}

void tst_PlotScriptWidget::freshTemplateCombo()
{
    ScriptTemplateCombo combo;
    QCOMPARE(combo.getPlotType(), 1);
    QCOMPARE(combo.getRefId(), -1);
    QVERIFY(!combo.usePlotRef());
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.itemText(0), QStringLiteral("Graphic Template"));
}

void tst_PlotScriptWidget::templateMenu()
{
    PlotWindow *line = newPlot(1);
    line->setWindowTitle(QStringLiteral("Line plot"));
    // This window and the next are there to be left out: the Plot submenu must not list types 16
    // and 21.
    newPlot(16)->setWindowTitle(QStringLiteral("Text plot"));
    newPlot(21)->setWindowTitle(QStringLiteral("Function plot"));
    PlotWindow *scatter = newPlot(2);
    scatter->setWindowTitle(QStringLiteral("Scatter plot"));
    ScriptTemplateCombo combo;
    QSignalSpy changed(&combo, &ScriptTemplateCombo::templateChanged);
    MenuAnswer menus;
    QStringList top, gallery, plots;
    menus.answer = [&](QMenu &menu) {
        top = actionTexts(&menu);
        gallery = actionTexts(submenu(menu, "Gallery"));
        plots = actionTexts(submenu(menu, "Plot"));
        // Pictures are saved just when the variable names a folder; the checks are the same with
        // and without it. popup() returns at once, where exec() would wait for a user.
        if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR")) {
            menu.popup(QPoint(0, 0));
            QMenu *sub = submenu(menu, "Plot");
            sub->popup(QPoint(menu.width(), 0));
            sub->grab().save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("template-plot-menu.png"));
            menu.grab().save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("template-menu.png"));
            sub->hide();
            menu.hide();
        }
        // Entries under Plot carry the window id as their data, entries under Gallery the plot
        // type.
        actionWithData(submenu(menu, "Plot"), line->getWindowId())->trigger();
    };
    combo.showPopup();
    QCOMPARE(menus.shown, 1);
    QCOMPARE(top, (QStringList{"Gallery", "Plot"}));
    QCOMPARE(gallery.size(), 26);
    QCOMPARE(gallery.first(), getShortPlotTypeName(1));
    // The Gallery does not follow the type numbers: its last entry is type 6, although it has 26
    // entries.
    QCOMPARE(gallery.last(), getShortPlotTypeName(6));
    // The window made last comes first, so Scatter plot stands before Line plot.
    QCOMPARE(plots, (QStringList{"Scatter plot", "Line plot"}));
    QCOMPARE(changed.count(), 1);
    // The signal carries the plot type, whether a plot window is the template, and that window's
    // id. The type is the one of the chosen window, here 1.
    QCOMPARE(changed.first(), (QVariantList{1, true, line->getWindowId()}));

    // The menu checks the choice; a Gallery type replaces the plot window.
    QStringList checked;
    menus.answer = [&](QMenu &menu) {
        for (QAction *a : submenu(menu, "Plot")->actions())
            if (a->isChecked())
                checked << a->text();
        actionWithData(submenu(menu, "Gallery"), 7)->trigger();
    };
    combo.showPopup();
    QCOMPARE(checked, QStringList{"Line plot"});
    // Choosing type 7 drops the reference completely: the flag goes to false and the id back to
    // -1, so no trace of the line plot is left.
    QCOMPARE(changed.last(), (QVariantList{7, false, -1}));
}

void tst_PlotScriptWidget::templateClosedWhileTheMenuIsOpen()
{
    PlotWindow *plot = newPlot(2);
    const int id = plot->getWindowId();
    ScriptTemplateCombo combo;
    // Type 5 differs from the type 2 of the open plot, so the signal shows whether the combo kept
    // its earlier choice or took over the closed window.
    combo.setPlotType(5, false, -1);
    QSignalSpy changed(&combo, &ScriptTemplateCombo::templateChanged);
    MenuAnswer menus;
    menus.answer = [&](QMenu &menu) {
        // Looked up before the window closes. The menu then still holds an entry whose id belongs
        // to no open window, and triggering it is the case under test.
        QAction *action = actionWithData(submenu(menu, "Plot"), id);
        plot->closeWindow(MP::DiscardChanges);
        action->trigger();
    };
    combo.showPopup();
    QCOMPARE(changed.count(), 1);
    // The signal is still sent once, with the values from before the menu, so a receiver does not
    // get the id of a window that is gone.
    QCOMPARE(changed.first(), (QVariantList{5, false, -1}));
}

void tst_PlotScriptWidget::dataComboOffersEachDataGroup()
{
    Sheet a(columns(3, 5));
    Sheet b(columns(3, 5));
    ScriptDataCombo combo;
    QCOMPARE(combo.itemText(0), QStringLiteral("Data Windows"));
    MenuAnswer menus;
    // The beep counter runs on across tests, so it is compared with its value from before the
    // call. A combo without data groups beeps once and shows no menu.
    const int beeps = GetBeepCount();
    combo.showPopup();
    QCOMPARE(menus.shown, 0);
    QCOMPARE(GetBeepCount(), beeps + 1);

    PlotSelection s;
    // The groups use the windows a, b, a. A window used twice still gets two entries, because the
    // menu is built by data group and not by window.
    addGroup(s, a, {0, 1});
    addGroup(s, b, {0, 1});
    addGroup(s, a, {0, 2});
    combo.setSelGroupInfo(s);
    QSignalSpy changed(&combo, &ScriptDataCombo::groupChanged);
    QStringList titles;
    QStringList checkedInSecond;
    menus.answer = [&](QMenu &menu) {
        titles = actionTexts(&menu);
        QMenu *second = submenu(menu, "X2 Set");
        for (QAction *action : second->actions())
            if (action->isChecked())
                checkedInSecond << action->text();
        // Moves the third group from a to b; the signal below names it by its index from 0, which
        // is 2.
        actionWithData(submenu(menu, "X3 Set"), b.id)->trigger();
    };
    combo.showPopup();
    QCOMPARE(titles, (QStringList{"X Set", "X2 Set", "X3 Set"}));
    QCOMPARE(checkedInSecond, QStringList{b.window->getWindowName()});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), (QVariantList{2, b.id}));
}

void tst_PlotScriptWidget::closeHidesAndKeepsTheScript()
{
    Sheet sheet(columns(3, 5));
    PlotWindow *templatePlot = newPlot(1);
    PlotScriptData script = lineScript(sheet, 2);
    script.plotAttached = true;
    script.attachedPlotId = templatePlot->getWindowId();
    setScript(script);
    // Set on purpose after setScript() cleared it: hiding must neither lose the flag nor take the
    // changes as saved.
    scriptWindow()->setWindowChanged(true);
    app()->Windows_ShowHidePlotScript();
    QVERIFY(scriptWindow()->isVisible());
    if (!qEnvironmentVariableIsEmpty("MP_GRAB_DIR")) {
        // A fuller script just for the picture. It has to be replaced again afterwards, since the
        // checks below count the two groups of the test's own script.
        PlotScriptData shown = lineScript(sheet, 5);
        shown.titles = QStringList{"Control", "", "Treated \"B\""};
        shown.templatePlotType = 1;
        scriptWidget()->setAllValues(shown, false);
        scriptWidget()->getForm()->groupList->setCurrentRow(2);
        scriptWindow()->grab().save(QDir(qEnvironmentVariable("MP_GRAB_DIR")).filePath("script-window.png"));
        scriptWidget()->setAllValues(script, false);
    }
    // A QPointer turns null when its object is destroyed, so the check after the events have run
    // tells a hidden window from a deleted one.
    QPointer<PlotScriptWindow> window = scriptWindow();
    // close() reports false because the window turned the close down, yet it is off the screen
    // afterwards.
    QVERIFY(!window->close());
    QCoreApplication::processEvents();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(window->isWindowChanged());
    QCOMPARE(window->getScriptWidget()->getScriptData().groups.size(), 2);
    QCOMPARE(window->getAttachedPlotId(), templatePlot->getWindowId());
    app()->Windows_ShowHidePlotScript();
    QVERIFY(window->isVisible());
    QCOMPARE(window->getScriptWidget()->getForm()->groupList->count(), 2);
    // Hidden again so that the window does not stay open over the tests that follow.
    window->hideTheWindow();
}

void tst_PlotScriptWidget::controlAAddsAGroup()
{
    Sheet sheet(columns(3, 5));
    setScript(lineScript(sheet, 1));
    SelectionDialog dialog;
    dialog.answer = [&](PlotSelection &s) { s = selectionOf(sheet, {0, 2}); };
    QListWidget *list = scriptWidget()->getForm()->groupList;
    // Sent to the list itself, which has to pass Control+A on as the Add command instead of
    // selecting its rows.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(dialog.asked, 1);
    QCOMPARE(columnsOf(scriptWidget()->getScriptData()), (QVector<QVector<int>>{{1, 2}, {1, 3}}));
    // Another key with Control is the list's own.
    QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(dialog.asked, 1);
}

void tst_PlotScriptWidget::controlAInThePrefixSelectsItsText()
{
    Sheet sheet(columns(3, 5));
    setScript(lineScript(sheet, 1));
    SelectionDialog dialog;
    dialog.answer = [&](PlotSelection &s) { s = selectionOf(sheet, {0, 2}); };
    QLineEdit *prefix = scriptWidget()->getForm()->prefixEditor;
    prefix->setText(QStringLiteral("Run"));
    // Clears any selection first, so the selected text found below can come from the key press
    // alone.
    prefix->deselect();
    QTest::keyClick(prefix, Qt::Key_A, Qt::ControlModifier);
    // The editor uses the key for itself. Were it also taken as Add, the dialog would be asked and
    // the script would grow to two groups.
    QCOMPARE(dialog.asked, 0);
    QCOMPARE(prefix->selectedText(), QStringLiteral("Run"));
    QCOMPARE(scriptWidget()->getScriptData().groups.size(), 1);
}

void tst_PlotScriptWidget::attachedIdGoesWithTheTemplate()
{
    PlotWindow *templatePlot = newPlot(1);
    const int id = templatePlot->getWindowId();
    scriptWindow()->setAttachedPlotId(id);
    QCOMPARE(scriptWindow()->getAttachedPlotId(), id);
    QVERIFY(scriptWindow()->testIsScriptPlot(id));
    QCOMPARE(app()->getScriptPlotId(), id);
    templatePlot->closeWindow(MP::DiscardChanges);
    // Closing the plot resets the id the window reports to -1, and testIsScriptPlot() stops
    // matching it.
    QCOMPARE(scriptWindow()->getAttachedPlotId(), -1);
    QVERIFY(!scriptWindow()->testIsScriptPlot(id));
    // The script data still holds the old id. Whether a template is open is thus a question for
    // the window, not for the data.
    QCOMPARE(scriptWidget()->getScriptData().attachedPlotId, id);
}

void tst_PlotScriptWidget::saveCancelledTwiceKeepsTheWindow()
{
    setScript(PlotScriptData());
    scriptWindow()->setWindowChanged(true);
    scriptWindow()->setCloseSaveOption(MP::AskSave);
    QStringList questions;
    MPApplication::setMessageBoxHook([&](QMessageBox &box) {
        questions << box.text();
        return int(QMessageBox::Save);
    });
    int nameAsked = 0;
    // An empty name stands for a cancelled file dialog.
    setSaveFileDialogHook([&](const QString &, const QString &, QString &) {
        ++nameAsked;
        return QString();
    });
    QVERIFY(!scriptWindow()->checkForSaving());
    QCOMPARE(questions, QStringList{"Save changes in \"Plot Script\" before closing?"});
    // The question is put once, the name twice: after the first cancel the file dialog comes
    // again, and the second cancel ends the attempt with false and the changes still marked.
    QCOMPARE(nameAsked, 2);
    QVERIFY(scriptWindow()->isWindowChanged());

    // Discard goes on without a save.
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
    QVERIFY(scriptWindow()->checkForSaving());
    QCOMPARE(nameAsked, 2);
}

void tst_PlotScriptWidget::plotLimitKeepsTheTemplate()
{
    PlotWindow *templatePlot = newPlot(1);
    QPointer<PlotWindow> kept = templatePlot;
    scriptWindow()->setAttachedPlotId(templatePlot->getWindowId());
    QVector<QPointer<PlotWindow>> others;
    // Opens plots until no more are allowed. The template was made first, so it is the oldest
    // window when room has to be found.
    while (PlotWindow::allowAnotherPlotWindow(0))
        others << newPlot(1);
    // A plot given up for the new one may ask about its changes; Discard lets it go without a file
    // name.
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
    QVERIFY(newPlot(1));
    // A window handed to deleteLater() lives until this event is handled, so the pointers are
    // checked after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept);
    // The oldest plot that is not the template had to make room.
    QVERIFY(!others.first());
    scriptWindow()->resetToDefaults();
}

MP_TEST_MAIN(tst_PlotScriptWidget)
#include "tst_plotscriptwidget.moc"
