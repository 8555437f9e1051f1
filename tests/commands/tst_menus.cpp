// The command table, the menu tree as a real window's menu bar shows it, the
// menu states of each kind of front window, the shortcuts on the actions and
// the menus rebuilt from lists.
#include "shell/DataDialogRunner.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formulaui/FormulaEntry.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "commands/MenuBarReading.h"
#include "shell/MessageCatcher.h"
#include "shell/MenuCommands.h"
#include "docfiles/DocumentServices.h"
#include "support/MPTestMain.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include "formula/CalcEqnList.h"
#include "formula/CalculatorEqn.h"
#include <QVBoxLayout>

#include <memory>

using namespace MenuActionIds;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Both markers are negative, so neither can be taken for a command id, which commandOf counts from
// 0.
constexpr int Sep = -1;
constexpr int Other = -2;

// The command id of an action, Sep for a separator, Other for an entry of no command.
int commandOf(QAction *action)
{
    if (action->isSeparator())
        return Sep;
    for (int id = 0; id < NoCommand; ++id) {
        // GalleryShortcut is left out because it answers with the action of some other gallery
        // command; without this test that action could be reported under the wrong id.
        if (id != GalleryShortcut && app()->getMenuItemAction(IdList(id)) == action)
            return id;
    }
    return Other;
}

// Lists the direct entries alone. A submenu appears as the id of its title, such as ImportMenu in
// the File menu, and its contents have to be checked through its own menu id.
QList<int> commandsOf(QMenu *menu)
{
    QList<int> ids;
    for (QAction *action : menu->actions())
        ids.append(commandOf(action));
    return ids;
}

// Every item of a menu and its submenus, separators left out.
QList<QAction *> itemsOf(QMenu *menu)
{
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // The title goes in ahead of the submenu's items, and the tests count on that order: the
        // Object menu yields AlignMenu, then AlignLeft to AlignRight, then the rest.
        items.append(action);
        if (action->menu())
            items += itemsOf(action->menu());
    }
    return items;
}

// Goes through submenus too and keeps the menu's order, so the result can be compared with a
// literal list. An enabled entry without a command, such as a macro, shows up as Other.
QList<int> enabledCommands(MPMenuId id)
{
    QList<int> ids;
    for (QAction *action : itemsOf(app()->getMenu(id))) {
        if (action->isEnabled())
            ids.append(commandOf(action));
    }
    return ids;
}

// Submenu titles are tested along with their items, so one title in the wrong state is enough to
// fail. A menu without items gives true for either value of enabled.
bool allItemsEnabled(MPMenuId id, bool enabled)
{
    for (QAction *action : itemsOf(app()->getMenu(id))) {
        if (action->isEnabled() != enabled)
            return false;
    }
    return true;
}

// Both ends are included, and a last below first gives an empty list. The expected menus built
// with it therefore also require the ids between the two ends to follow one another without a gap.
QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

DataWindow *newData(bool show)
{
    return app()->createNewDataWindow(2, 2, show, false);
}

// The type is the plot type number that the gallery actions carry in their data; the default 1 is
// Line. The style and the fit library are the application's own, so a test that alters the master
// style affects later plots.
PlotWindow *newPlot(bool show, int type = 1)
{
    return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), type, show, false);
}

void closeDocuments()
{
    // The braced list holds copies of the two window lists, so closing a window cannot disturb the
    // loops even if it changes the registry. Layout, script and formula windows are not in these
    // lists and stay open.
    for (const auto &list : {app()->getDataWindowList(), app()->getPlotWindowList()}) {
        for (const QPointer<QWidget> &entry : list) {
            if (entry)
                entry->close();
        }
    }
    // Windows deleted through deleteLater() would otherwise wait for an event loop; delivering the
    // deletions here makes them happen before the next test reads the window lists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes undo and redo visible as a number. QUndoStack::push() calls redo() itself, so a pushed
// command has already raised the counter to 1. The counter is held by reference and must outlive
// the stack that owns the command.
class CountingCommand : public QUndoCommand
{
public:
    explicit CountingCommand(int &value) : QUndoCommand(QStringLiteral("count")), value(value) {}
    void redo() override { ++value; }
    void undo() override { --value; }

private:
    int &value;
};
} // namespace

// Lets QList<int> serve as a column type in the data tables, as menuTree_data needs. The macro has
// to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(QList<int>)

class tst_Menus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, failed ones included, so windows do
    // not carry over into the lists and front-window checks of the next case.
    void cleanup() { closeDocuments(); }

    // First, while no state has touched the actions yet.
    void actionsStartAsCreated()
    {
        // These five start hidden: the editor's own Undo and Redo, and the variants with titles.
        // ClearTitles below is the exception among the title commands and starts visible.
        for (const int id : {EditorUndo, EditorRedo, CutTitles, CopyTitles, PasteTitles})
            QVERIFY2(!app()->getMenuItemAction(IdList(id))->isVisible(), qPrintable(QString::number(id)));
        QVERIFY(app()->getMenuItemAction(FileCloseNoSave)->isVisible());
        QVERIFY(app()->getMenuItemAction(ClearTitles)->isVisible());
        QVERIFY(!app()->getMenuItemAction(AutoLink)->isChecked());
        // Both ids stand for an entry in a list that is rebuilt later. The placeholder for plots
        // starts disabled, while the one for the layout can be chosen from the beginning.
        QVERIFY(!app()->getMenuItemAction(SelectPlotEntry)->isEnabled());
        QVERIFY(app()->getMenuItemAction(ShowLayoutEntry)->isEnabled());
        // The data-entry mode inserts and the clipboard is binary by default.
        QVERIFY(app()->getMenuItemAction(InsertMode)->isChecked());
        QVERIFY(!app()->getMenuItemAction(OverwriteMode)->isChecked());
        QCOMPARE(app()->getMenuItemAction(BinaryMode)->text(), QStringLiteral("Binary Mode"));
    }

    void everyCommandHasAnAction()
    {
        // No command has these ids; the OLE ones exist only in the Windows build.
        const QList<int> none = {19, 128, 180, 189, CopyOleObject, OleOptions, UpdateReturn, UpdateObject};
        // Comparing the two conditions checks both directions: an id outside the list must have an
        // action and an id inside it must have none. For 19 the lookup is null and the list
        // contains it, so true equals true.
        for (int id = 0; id < NoCommand; ++id)
            QVERIFY2((app()->getMenuItemAction(IdList(id)) == nullptr) == none.contains(id),
                     qPrintable(QString::number(id)));
        // NoCommand is the end of the ids, one past the last the loop visits, and the lookup has
        // to answer null for it.
        QVERIFY(!app()->getMenuItemAction(NoCommand));
        // The gallery shortcut command is the Line command until a plot moves it.
        QCOMPARE(app()->getMenuItemAction(GalleryShortcut), app()->getMenuItemAction(GalleryLine));
    }

    void commandTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("About") << int(About) << "About Marigoldplot";
        QTest::newRow("New") << int(FileNew) << "New";
        QTest::newRow("Close/NoSave") << int(FileCloseNoSave) << "Close/NoSave";
        QTest::newRow("Quit") << int(Quit) << "Quit";
        QTest::newRow("Import title") << int(ImportMenu) << "Import";
        QTest::newRow("Recent Files title") << int(RecentFilesMenu) << "Recent Files";
        // This is the text with no active undo step; once a stack has one, the step's name is
        // added, as undoEntryNamesTheStep checks.
        QTest::newRow("Undo, nothing to undo") << int(Undo) << "Undo";
        // The trailing space belongs to the text, and the comparison is exact, so trimming the
        // action's text fails this row.
        QTest::newRow("editor Redo") << int(EditorRedo) << "Redo ";
        QTest::newRow("Paste w/Titles") << int(PasteTitles) << "Paste w/Titles";
        QTest::newRow("Linear title") << int(LinearMenu) << "Linear";
        QTest::newRow("Double Y Column") << int(GalleryDoubleYColumn) << "Double Y Column";
        QTest::newRow("Template") << int(GalleryTemplate) << "Template";
        // A doubled ampersand is drawn as a single one in a Qt menu; a single one would be taken
        // as the mark of a mnemonic and vanish from the text.
        QTest::newRow("Rulers") << int(RulersGrids) << "Rulers && Grids...";
        QTest::newRow("Set Plot View") << int(SetPlotView) << "Set Plot View...";
        QTest::newRow("Overlay Markers") << int(OverlayMarkers) << "Overlay Markers";
        QTest::newRow("Show Data Tools") << int(ShowDataTools) << "Show Data Tools";
        QTest::newRow("Kruskal-Wallis") << int(KruskalWallis) << "Kruskal-Wallis...";
        QTest::newRow("Align title") << int(AlignMenu) << "Align";
        QTest::newRow("Horizontal Center") << int(AlignHCenter) << "Horizontal Center";
        QTest::newRow("Edit General") << int(EditGeneralFit) << "Edit General...";
        QTest::newRow("fit Library") << int(GeneralFitLibrary) << "Library...";
        // This is the text from creation. Once the list has been rebuilt without plots the entry
        // reads "No Plot Windows", so this row has to run ahead of the tests that rebuild it.
        QTest::newRow("Select Plot placeholder") << int(SelectPlotEntry) << "Empty Plot List";
        QTest::newRow("Hide Window placeholder") << int(HideWindowEntry) << "Hide List";
        QTest::newRow("Show Data placeholder") << int(ShowDataEntry) << "No Data Windows";
        QTest::newRow("Show Plot placeholder") << int(ShowPlotEntry) << "No Plot Windows";
        QTest::newRow("Show Layout") << int(ShowLayoutEntry) << "Show Layout";
        QTest::newRow("Close All Data") << int(CloseAllData) << "Close All Data";
        QTest::newRow("popup statistics") << int(PopupSummaryStats) << "Summary Statistics...";
        QTest::newRow("popup note") << int(PopupPostedNote) << "Posted Note...";
        QTest::newRow("popup update") << int(PopupPlotUpdate) << "Plot Update";
        QTest::newRow("Hide") << int(HideApplication) << "Hide Marigoldplot";
        QTest::newRow("Hide Others") << int(HideOthers) << "Hide Others";
    }

    void commandTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(app()->getMenuItemAction(IdList(id))->text(), text);
    }

    void macrosMenuHoldsTheMacroList()
    {
        QMenu *macros = app()->getMenu(MacrosMenuId);
        QVERIFY(macros);
        // The macro list comes after the menu's fixed entries, so the last action is the place to
        // look. The placeholder is disabled and cannot be run as a macro.
        QCOMPARE(macros->actions().last()->text(), QStringLiteral("Empty Menu"));
        QVERIFY(!macros->actions().last()->isEnabled());

        CalculatorEqn first;
        first.setEqnName(QStringLiteral("Double It"));
        // Setting the list must rebuild the menu at once: the checks below read it without opening
        // the menu or emitting aboutToShow.
        app()->getMacroList()->setEqnList({first});
        QCOMPARE(macros->actions().last()->text(), QStringLiteral("Double It"));
        for (QAction *action : macros->actions())
            QVERIFY(action->text() != QStringLiteral("Empty Menu"));
        // Besides testing the way back to the placeholder, this empties the application's shared
        // macro list again; menuTree later expects exactly one entry after the menu's last
        // separator.
        app()->getMacroList()->setEqnList({});
        QCOMPARE(macros->actions().last()->text(), QStringLiteral("Empty Menu"));
    }

    void undoEntryNamesTheStep()
    {
        // A stack whose parent is an undo group adds itself to that group, so it needs no
        // addStack() before it is made the active one.
        QUndoStack stack(app()->undoGroup());
        app()->undoGroup()->setActiveStack(&stack);
        auto *step = new QUndoCommand(QStringLiteral("Sort"));
        // The stack takes ownership of the step here, and pushing it counts as doing it, which is
        // why the Undo entry is the first to carry the name.
        stack.push(step);
        QCOMPARE(app()->getMenuItemAction(IdList(Undo))->text(), QStringLiteral("Undo Sort"));
        // Undoing moves the step to the other side of the stack's position, so its name now
        // belongs to the Redo entry.
        stack.undo();
        QCOMPARE(app()->getMenuItemAction(IdList(Redo))->text(), QStringLiteral("Redo Sort"));
        // Without an active stack the group offers no step, so the name "Sort" does not stay with
        // the entries once this local stack is gone.
        app()->undoGroup()->setActiveStack(nullptr);
    }

    void commandSettings()
    {
        // The list is meant to be complete: the loop below also fails when a command outside it
        // turns out to be checkable, so a new toggle has to be added here.
        const QList<int> checkable = {AutoLink,    DisplayLegend, DisplayTitle, DisplayEquation, ErrorBars,
                                      AddValues,   OverwriteMode, InsertMode,   ColumnFormatting, FitLinear,
                                      FitPolynomial, FitExponential, FitLogarithmic, FitPower, FitSmooth,
                                      FitWeighted, FitSpline,     FitInterpolate, OverlayMarkers};
        for (int id = 0; id < NoCommand; ++id) {
            if (const QAction *action = app()->getMenuItemAction(IdList(id)))
                QVERIFY2(action->isCheckable() == checkable.contains(id), qPrintable(QString::number(id)));
        }
        // On macOS Qt uses these roles to move the three entries into the application menu. The
        // heuristic role checked on New is the default, under which Qt judges an entry by its
        // text.
        QCOMPARE(app()->getMenuItemAction(About)->menuRole(), QAction::AboutRole);
        QCOMPARE(app()->getMenuItemAction(Preferences)->menuRole(), QAction::PreferencesRole);
        QCOMPARE(app()->getMenuItemAction(Quit)->menuRole(), QAction::QuitRole);
        QCOMPARE(app()->getMenuItemAction(FileNew)->menuRole(), QAction::TextHeuristicRole);
        // The fits listed below these two entries carry their library ids in the same data field,
        // such as 7 in theGeneralFitMenuFollowsTheLibrary. The negative values keep the fixed
        // entries apart from such ids.
        QCOMPARE(app()->getMenuItemAction(EditGeneralFit)->data().toInt(), -1);
        QCOMPARE(app()->getMenuItemAction(GeneralFitLibrary)->data().toInt(), -2);
        // Gallery commands belong to the menu bar, the rest to the application.
        QCOMPARE(app()->getMenuItemAction(GalleryPie)->parent(), app()->getMenuBar());
        QCOMPARE(app()->getMenuItemAction(FileNew)->parent(), app());
        QCOMPARE(app()->getMenuItemAction(Undo)->parent(), app());
        for (const int id : {AlignLeft, AlignTop, AlignHCenter, AlignVCenter, AlignBottom, AlignRight, LinearMenu,
                             StatMenu, BarMenu})
            QVERIFY2(!app()->getMenuItemAction(IdList(id))->icon().isNull(), qPrintable(QString::number(id)));
    }

    // Each gallery action stores a plot type in its data, and changeGalleryMenuCmdKey finds the
    // action by the same number. The numbers do not follow the menu's order: Fill is 28 and X-Y
    // Probability 13, so neither can be computed from the command id.
    void galleryCommandsCarryTheirPlotTypes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("plotType");
        QTest::newRow("Line") << int(GalleryLine) << 1;
        QTest::newRow("Double Y") << int(GalleryDoubleY) << 7;
        QTest::newRow("Fill") << int(GalleryFill) << 28;
        QTest::newRow("Bubble") << int(GalleryBubble) << 29;
        QTest::newRow("X-Y Probability") << int(GalleryXYProb) << 13;
        QTest::newRow("Summary Column") << int(GallerySummary) << 25;
        QTest::newRow("Floating Bar") << int(GalleryFloatingBar) << 27;
        QTest::newRow("Stack Column") << int(GalleryStackColumn) << 9;
        QTest::newRow("Polar") << int(GalleryPolar) << 8;
        QTest::newRow("Text") << int(GalleryText) << 16;
        QTest::newRow("Template") << int(GalleryTemplate) << 11;
    }

    void galleryCommandsCarryTheirPlotTypes()
    {
        QFETCH(int, id);
        QFETCH(int, plotType);
        const QAction *action = app()->getMenuItemAction(IdList(id));
        QCOMPARE(action->data().toInt(), plotType);
        QVERIFY(!action->icon().isNull());
    }

    // Each row gives a menu's direct entries in order. Submenus appear as title commands and have
    // rows of their own; Sep and Other stand for separators and for entries without a command.
    void menuTree_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QList<int>>("items");
        QTest::newRow("File") << int(FileMenuId)
                              << QList<int>{FileNew, FileOpen,    FileMerge, FileClose, FileCloseNoSave,
                                            FileSave, FileSaveAs, Sep,       ImportMenu, ExportMenu,
                                            Sep,     Preferences, Sep,       PageSetup, NewLayout,
                                            Print,   Sep,         RecentFilesMenu, Sep, Quit};
        QTest::newRow("Import") << int(ImportMenuId)
                                << QList<int>{ImportNewMacros, ImportAppendMacros, Sep, ImportStyle, ImportProgramText};
        QTest::newRow("Export") << int(ExportMenuId) << QList<int>{ExportMacros, ExportStyle, ExportProgramText};
        QTest::newRow("Edit") << int(EditMenuId)
                              << QList<int>{Undo,      EditorUndo, Redo,      EditorRedo, Sep,       Cut,
                                            CutTitles, Copy,       CopyTitles, Paste,     PasteTitles, Clear,
                                            ClearTitles, BinaryMode, Sep,     Find,      FindAgain, SelectAll,
                                            Duplicate, Sep,        ClearData, Sep,       EditText};
        QTest::newRow("Gallery") << int(GalleryMenuId)
                                 << QList<int>{LinearMenu, StatMenu, BarMenu, GalleryPolar, GalleryPie, GalleryFunction,
                                               GalleryText, GalleryTemplate};
        // Writing the items as a range also fixes their order in the id list: a command inserted
        // between the two ends must appear in the menu at the same place.
        QTest::newRow("Linear") << int(LinearMenuId) << range(GalleryLine, GalleryBubble);
        QTest::newRow("Stat") << int(StatMenuId) << range(GalleryProb, GallerySummary);
        QTest::newRow("Bar") << int(BarMenuId) << range(GalleryHorizBar, GalleryFloatingColumn);
        QTest::newRow("Plot") << int(PlotMenuId)
                              << QList<int>{MenuActionIds::AxisOptions, PlotOptions, MenuActionIds::VariableSettings, Sep,
                                            AutoLink,      UpdatePlot,   DisplayLegend,    DisplayTitle,
                                            DisplayEquation, Sep,        TextOptions,      ValueLabelFormat,
                                            EquationLabelFormat, Sep,    ErrorBars,        AddValues,
                                            OverlayMarkers, Sep,         ExtractData,      DefineLayout,
                                            SetPlotSize,   SetPlotView,  RulersGrids,      HidePlotTools};
        QTest::newRow("Data") << int(DataMenuId)
                              << QList<int>{OverwriteMode, InsertMode, Sep} + range(AppendColumns, GoToCell) +
                                     QList<int>{Sep, ColumnFormatting, ShowPostedNote, ShowDataTools};
        QTest::newRow("Functions") << int(FunctionsMenuId)
                                   << QList<int>{AscendingSort, DescendingSort, Sep, CreateSeries, Sep} +
                                          range(Transpose, Friedman) + QList<int>{Sep, Mask, Unmask, InvertMask};
        // The fixed entries, then the macro list (its "Empty Menu" entry while it is empty).
        QTest::newRow("Macros") << int(MacrosMenuId) << QList<int>{ShowMacros, MacroLibrary, Sep, Other};
        QTest::newRow("Object") << int(ObjectMenuId)
                                << QList<int>{AlignMenu, Sep,   ShiftUp, BringToFront, Sep,       ShiftDown,
                                              SendToBack, Sep,  Group,   UnGroup,      Sep,       EditObject,
                                              EditColors, EditArrowHeads};
        QTest::newRow("Align") << int(AlignMenuId) << range(AlignLeft, AlignRight);
        QTest::newRow("Curve Fit") << int(CurveFitMenuId)
                                   << QList<int>{GeneralFitMenu, Sep} + range(FitLinear, FitPower) + QList<int>{Sep} +
                                          range(FitSmooth, FitInterpolate) +
                                          QList<int>{Sep, CurveFitOptions, ExportCurveFits};
        // The library's one default fit follows the two fixed entries.
        QTest::newRow("General") << int(GeneralFitMenuId) << QList<int>{EditGeneralFit, GeneralFitLibrary, Sep, Other};
        QTest::newRow("Layout") << int(LayoutMenuId)
                                << QList<int>{NewPosition, Sep, SelectPlotMenu, Sep, ArrangeLayout, Sep, SetBackground};
        // The placeholder is found as SelectPlotEntry because that id is bound to the first entry
        // of the list. The same holds for the Hide, Show Data, Show Plot and Show Layout lists
        // below.
        QTest::newRow("Select Plot") << int(SelectPlotMenuId) << QList<int>{SelectPlotEntry};
        // Other in this row is the title of the Show Layout submenu, which has a menu id but no
        // command id.
        QTest::newRow("Windows") << int(WindowsMenuId)
                                 << QList<int>{HideWindowMenu, Sep, ShowDataMenu, Sep, ShowPlotMenu, Sep, Other, Sep} +
                                        range(ShowClipboard, ShowHistory) + QList<int>{Sep} +
                                        range(ShowAllPlots, CloseAllData) + QList<int>{Sep, RenameWindow};
        QTest::newRow("Hide Window") << int(HideWindowMenuId) << QList<int>{HideWindowEntry};
        QTest::newRow("Show Data") << int(ShowDataMenuId) << QList<int>{ShowDataEntry};
        QTest::newRow("Show Plot") << int(ShowPlotMenuId) << QList<int>{ShowPlotEntry};
        QTest::newRow("Show Layout") << int(ShowLayoutMenuId) << QList<int>{ShowLayoutEntry};
        // Where About moves to the application menu no separator is left before it.
        QTest::newRow("Help") << int(HelpMenuId) << QList<int>{HelpContents, Tutorial, Manual, Sep, WebSite, About};
    }

    void menuTree()
    {
        QFETCH(int, menu);
        QFETCH(QList<int>, items);
        // The lists are compared whole, so a missing separator, an extra entry or two swapped
        // entries fail the row.
        QCOMPARE(commandsOf(app()->getMenu(MPMenuId(menu))), items);
    }

    void submenusAreRegisteredUnderTheirIds_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("parent");
        QTest::addColumn<QString>("title");
        QTest::newRow("Import") << int(ImportMenuId) << int(FileMenuId) << "Import";
        QTest::newRow("Recent Files") << int(RecentFilesMenuId) << int(FileMenuId) << "Recent Files";
        QTest::newRow("Bar") << int(BarMenuId) << int(GalleryMenuId) << "Bar";
        QTest::newRow("General") << int(GeneralFitMenuId) << int(CurveFitMenuId) << "General";
        QTest::newRow("Select Plot") << int(SelectPlotMenuId) << int(LayoutMenuId) << "Select Plot";
        QTest::newRow("Show Layout") << int(ShowLayoutMenuId) << int(WindowsMenuId) << "Show Layout";
    }

    void submenusAreRegisteredUnderTheirIds()
    {
        QFETCH(int, menu);
        QFETCH(int, parent);
        QFETCH(QString, title);
        QMenu *submenu = app()->getMenu(MPMenuId(menu));
        QCOMPARE(submenu->title(), title);
        // The submenu found by its id must be the very one hanging in the parent; a second menu
        // with the same title would pass the title check above but not this one.
        QVERIFY(app()->getMenu(MPMenuId(parent))->actions().contains(submenu->menuAction()));
        // The numbers 0 and 26 belong to no menu, and the lookup has to answer null for them.
        QVERIFY(!app()->getMenu(MPMenuId(0)));
        QVERIFY(!app()->getMenu(MPMenuId(26)));
    }

    void picturesOfTheGalleryAndAlignAreDrawnLarge()
    {
        // Qt takes the size of menu icons from this style metric. These five menus therefore need
        // a style that answers 32, while the File menu must still use the application's own style
        // object, so that its icons keep the usual size.
        for (const MPMenuId id : {GalleryMenuId, LinearMenuId, StatMenuId, BarMenuId, AlignMenuId})
            QCOMPARE(app()->getMenu(id)->style()->pixelMetric(QStyle::PM_SmallIconSize), 32);
        QCOMPARE(app()->getMenu(FileMenuId)->style(), QApplication::style());
    }

    void aDocumentWindowShowsTheSameMenus()
    {
        DataWindow *window = newData(true);
        QMenuBar *bar = MPApplication::getWindowMenuBar(window);
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        // A native bar would be handed to the platform, on macOS to the top of the screen, and
        // take no room in the window; the position checks below need one drawn inside it.
        QVERIFY(!bar->isNativeMenuBar());
        // The window's bar holds the same action objects as the application's bar, not copies. A
        // text, check mark or enabled state set through getMenuItemAction therefore shows in each
        // window without further work.
        QCOMPARE(bar->actions(), app()->getMenuBar()->actions());
        QStringList titles;
        for (QAction *action : bar->actions())
            titles.append(action->text());
        QCOMPARE(titles, (QStringList{"File", "Edit", "Gallery", "Plot", "Data", "Functions", "Macros", "Object",
                                      "Curve Fit", "Layout", "Windows", "Help"}));
        QCOMPARE(bar->actions().at(1)->menu(), app()->getMenu(EditMenuId));
        // The bar sits above the window's contents.
        QCOMPARE(window->layout()->menuBar(), bar);
        QCOMPARE(bar->geometry().top(), 0);
    }

    // The bars' extension buttons show the icon the application style has
    // for them, in each direction, made once for every window.
    void everyBarSharesOneExtensionIcon_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("right to left") << int(Qt::RightToLeft);
    }

    void everyBarSharesOneExtensionIcon()
    {
        QFETCH(int, direction);
        // The direction is set for the whole application before the windows are made, so that both
        // bars are built under it.
        QApplication::setLayoutDirection(Qt::LayoutDirection(direction));
        // The button is a private child of QMenuBar and can be reached just by the object name Qt
        // gives it. If it is not found, the null icon returned here fails the check below.
        const auto extensionIcon = [](QWidget *window) {
            auto *button = MPApplication::getWindowMenuBar(window)->findChild<QToolButton *>(
                QStringLiteral("qt_menubar_ext_button"));
            return button ? button->icon() : QIcon();
        };
        const QIcon first = extensionIcon(newPlot(false));
        const QIcon second = extensionIcon(newPlot(false));
        // Set back before the first check, because a failed one leaves the function and the
        // remaining tests would run from right to left.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        QVERIFY(!first.isNull());
        // Equal cache keys mean that both buttons share one icon. Two icons loaded separately
        // would have different keys even with identical pictures.
        QCOMPARE(second.cacheKey(), first.cacheKey());
        // What a fresh instance of the style reads from its files.
        std::unique_ptr<QStyle> fresh(QStyleFactory::create(QApplication::style()->objectName()));
        QVERIFY(fresh);
        QStyleOption option;
        // The style chooses between the arrow and its mirrored form by the direction in the
        // option, so the expected icon has to be asked for with the row's direction.
        option.direction = Qt::LayoutDirection(direction);
        const QIcon expected = fresh->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        QCOMPARE(first.availableSizes(), expected.availableSizes());
        // Compares the pixels at one size, since the expected icon comes from another style
        // instance and its cache key is bound to differ.
        QCOMPARE(first.pixmap(16).toImage(), expected.pixmap(16).toImage());
    }

    void theFileMenuOpensFromAWindowsBar()
    {
        DataWindow *window = newData(true);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Sets the menu state directly, so texts such as "Save Data" below do not depend on the
        // kind of window an earlier test left in front.
        app()->setCurrentWindowMenus(DataWindowType);
        QMenuBar *bar = MPApplication::getWindowMenuBar(window);
        QMenu *file = app()->getMenu(FileMenuId);
        // Making the title active opens its menu from the bar, as a click would, so the menu takes
        // its position from the bar and goes through its aboutToShow step.
        bar->setActiveAction(bar->actions().first());
        QTRY_VERIFY(file->isVisible());
        // The point one pixel above the menu's top left corner must lie within the bar, which
        // means the menu opens directly below it. The menu's geometry is in screen coordinates,
        // hence the mapping.
        QVERIFY(bar->geometry().contains(bar->mapFromGlobal(file->geometry().topLeft() - QPoint(0, 1))));
        QStringList texts;
        for (QAction *action : file->actions()) {
            // Hidden entries such as the title variants are left out, so the list is what a user
            // sees, with "-" for each separator.
            if (action->isVisible())
                texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        // Without Shift, Close shows and Close/NoSave waits.
        QCOMPARE(texts, (QStringList{"New", "Open...", "Merge...", "Close", "Save Data", "Save Data As...", "-",
                                     "Import", "Export", "-", "Preferences...", "-", "Page Setup...", "New Layout",
                                     "Print...", "-", "Recent Files", "-", "Quit"}));
        const QList<QAction *> recent = app()->getMenu(RecentFilesMenuId)->actions();
        // Without recent files the submenu holds one disabled entry, so it never opens empty.
        QCOMPARE(recent.size(), 1);
        QCOMPARE(recent.first()->text(), QStringLiteral("No Recent Files"));
        QVERIFY(!recent.first()->isEnabled());
        QTest::keyClick(file, Qt::Key_Escape);
        // Waits for the menu to close, since the Close commands are put back after it has gone and
        // the next check depends on that.
        QTRY_VERIFY(!file->isVisible());
        // Once closed, both Close commands are there again.
        QTRY_VERIFY(app()->getMenuItemAction(FileCloseNoSave)->isVisible());
        QVERIFY(app()->getMenuItemAction(FileClose)->isVisible());
    }

    void everyDocumentWindowButNoPaletteHasABar()
    {
        // The windows in this test are created without being shown, so the bar must already be
        // there after creation and not first appear with the window.
        QVERIFY(MPApplication::getWindowMenuBar(newPlot(false)));
        QVERIFY(MPApplication::getWindowMenuBar(app()->createNewLayoutWin(false)));
        app()->createNewPlotScriptWin(false);
        QVERIFY(MPApplication::getWindowMenuBar(app()->getPlotScriptWindow()));
        app()->do_showHideFormulaEntry(false);
        QVERIFY(MPApplication::getWindowMenuBar(app()->getFormulaEntryWindow()));
        // The two palettes are local objects that go at the end of the test; closeDocuments would
        // not find them, since it looks at the data and plot lists alone.
        WindowBase palette(nullptr, ColumnFormatType);
        WindowBase history(nullptr, HistoryType);
        app()->addNewWindow(&palette, false);
        app()->addNewWindow(&history, false);
        QVERIFY(!MPApplication::getWindowMenuBar(&palette));
        QVERIFY(!MPApplication::getWindowMenuBar(&history));
    }

    void menusByWindowType_data()
    {
        // The column holds a state set first. Some window types leave the visible menus as they
        // are, and their result can be told only from a known start.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("titleVariants");
        const QStringList dataMenus{"File", "Edit", "Gallery", "Plot", "Data", "Functions", "Macros", "Windows", "Help"};
        const QStringList plotMenus{"File", "Edit", "Gallery", "Plot", "Object", "Curve Fit", "Windows", "Help"};
        const QStringList layoutMenus{"File", "Edit", "Gallery", "Plot", "Object", "Layout", "Windows", "Help"};
        QTest::newRow("data") << 1 << 0 << dataMenus << "Save Data" << "Save Data As..." << true;
        QTest::newRow("plot") << 0 << 1 << plotMenus << "Save Graph" << "Save Graph As..." << false;
        QTest::newRow("layout") << 0 << 2 << layoutMenus << "Save Layout" << "Save Layout As..." << false;
        QTest::newRow("formula entry") << 1 << 3 << dataMenus << "Save Data" << "Save Data As..." << false;
        QTest::newRow("calculator") << 2 << 4 << dataMenus << "Save Data" << "Save Data As..." << false;
        QTest::newRow("plot script") << 1 << 5 << dataMenus << "Save Script" << "Save Script As..." << false;
        // Type 6 after a plot still shows the plot menus, yet Save returns from "Save Graph" to
        // "Save Data": the texts are set anew even where the menus are kept.
        QTest::newRow("clipboard keeps the menus") << 1 << 6 << plotMenus << "Save Data" << "Save Data As..."
                                                   << false;
        // Type 7 takes over the data window's menus together with its title variants; types 3 and
        // 4 get the same menus and Save texts but without the variants.
        QTest::newRow("palette") << 1 << 7 << dataMenus << "Save Data" << "Save Data As..." << true;
        QTest::newRow("history keeps the menus") << 2 << 8 << layoutMenus << "Save Data" << "Save Data As..."
                                                 << false;
    }

    void menusByWindowType()
    {
        QFETCH(int, before);
        QFETCH(int, type);
        QFETCH(QStringList, menus);
        QFETCH(QString, save);
        QFETCH(QString, saveAs);
        QFETCH(bool, titleVariants);
        // A data window's bar serves for each row, whatever type is set, because the bars share
        // their actions and show the same titles.
        QMenuBar *bar = MPApplication::getWindowMenuBar(newData(true));
        app()->setCurrentWindowMenus(MPWinType(before));
        app()->setCurrentWindowMenus(MPWinType(type));
        QCOMPARE(visibleTitles(bar), menus);
        QCOMPARE(app()->getMenuItemAction(FileSave)->text(), save);
        QCOMPARE(app()->getMenuItemAction(FileSaveAs)->text(), saveAs);
        // The four variants change together. ClearTitles, visible at creation, is hidden here like
        // the others for the types without titles.
        for (const int id : {CutTitles, CopyTitles, PasteTitles, ClearTitles})
            QCOMPARE(app()->getMenuItemAction(IdList(id))->isVisible(), titleVariants);
    }

    void theClipboardDisablesAllButFileAndWindows()
    {
        app()->setCurrentWindowMenus(ClipboardType);
        for (const MPMenuId id : {EditMenuId, GalleryMenuId, PlotMenuId, ObjectMenuId, CurveFitMenuId, DataMenuId,
                                  FunctionsMenuId, MacrosMenuId, LayoutMenuId})
            QVERIFY2(allItemsEnabled(id, false), qPrintable(app()->getMenu(id)->title()));
        // The list includes the items of submenus, so ImportStyle below shows that the Import
        // submenu itself still works and not just its title.
        QList<int> file = enabledCommands(FileMenuId);
        for (const int off : {FileMerge, FileSave, FileSaveAs, Print, PageSetup})
            QVERIFY(!file.contains(off));
        for (const int on : {FileNew, FileOpen, FileClose, ImportMenu, ImportStyle, Preferences, Quit})
            QVERIFY(file.contains(on));
        const QList<int> windows = enabledCommands(WindowsMenuId);
        QVERIFY(!windows.contains(RenameWindow));
        QVERIFY(windows.contains(CloseAllData));
        QVERIFY(windows.contains(ShowDataMenu));
    }

    void thePlotScriptKeepsOnlyTheMacroLists()
    {
        app()->setCurrentWindowMenus(PlotScriptType);
        // The list ends after the two fixed entries: the entry of the macro list itself, which
        // would appear as Other, has to be off.
        QCOMPARE(enabledCommands(MacrosMenuId), (QList<int>{ShowMacros, MacroLibrary}));
        QVERIFY(!app()->getMenuItemAction(Print)->isEnabled());
        QVERIFY(!app()->getMenuItemAction(PageSetup)->isEnabled());
        QVERIFY(app()->getMenuItemAction(FileSave)->isEnabled());
        // Hidden commands count as disabled until they are shown again.
        QCOMPARE(enabledCommands(EditMenuId), (QList<int>{EditText}));
        QVERIFY(allItemsEnabled(GalleryMenuId, false));
    }

    void aDataWindowWithoutSelectionLeavesTheSelectionCommandsOff()
    {
        newData(true);
        app()->setCurrentWindowMenus(DataWindowType);
        // The two sort commands, Create Series and those listed before Statistics need a selection
        // and are missing. The range also spans the separator before Mask, so the mask ids must
        // directly follow the last test.
        QCOMPARE(enabledCommands(FunctionsMenuId), range(Statistics, InvertMask));
        QVERIFY(allItemsEnabled(DataMenuId, true));
        QVERIFY(!app()->getMenuItemAction(Duplicate)->isEnabled());
        QVERIFY(app()->getMenuItemAction(Cut)->isEnabled());
        QVERIFY(app()->getMenuItemAction(FileMerge)->isEnabled());
        // With data in front just the commands that can edit the master style or the linking
        // remain; those that need an actual plot are off.
        QCOMPARE(enabledCommands(PlotMenuId), (QList<int>{MenuActionIds::AxisOptions, PlotOptions, MenuActionIds::VariableSettings, AutoLink}));
    }

    void aPlotInFrontOffersThePlotCommands()
    {
        app()->setCurrentWindowMenus(PlotWindowType);
        QList<int> plot = enabledCommands(PlotMenuId);
        QVERIFY(!plot.contains(ExtractData));
        // One less than the number of items, together with the check above, means that Extract
        // Data is the single command turned off.
        QCOMPARE(plot.size(), itemsOf(app()->getMenu(PlotMenuId)).size() - 1);
        // The Align submenu stays on with its contents, while the commands for moving, grouping
        // and editing an object are off when nothing is selected.
        QCOMPARE(enabledCommands(ObjectMenuId), (QList<int>{AlignMenu} + range(AlignLeft, AlignRight) +
                                                 QList<int>{EditColors, EditArrowHeads}));
        QVERIFY(!app()->getMenuItemAction(ExportCurveFits)->isEnabled());
        QVERIFY(app()->getMenuItemAction(FitSpline)->isEnabled());
        QVERIFY(allItemsEnabled(DataMenuId, false));
        for (const int off : {Undo, Redo, Cut, Clear, Find, FindAgain, Duplicate, ClearData, BinaryMode})
            QVERIFY2(!app()->getMenuItemAction(IdList(off))->isEnabled(), qPrintable(QString::number(off)));
        QVERIFY(app()->getMenuItemAction(Copy)->isEnabled());
        QVERIFY(!app()->getMenuItemAction(FileMerge)->isEnabled());

        // Goes straight from the plot to the layout, so the plot commands switched on above must
        // be actively switched off, and the Gallery with them.
        app()->setCurrentWindowMenus(LayoutWindowType);
        QCOMPARE(enabledCommands(PlotMenuId), (QList<int>{TextOptions, SetPlotView, RulersGrids, HidePlotTools}));
        QVERIFY(allItemsEnabled(LayoutMenuId, true));
        QVERIFY(allItemsEnabled(GalleryMenuId, false));
    }

    void theTemplateIsNeverOfferedByTheBaseline_data()
    {
        QTest::addColumn<int>("type");
        // The numbers go past the palettes used elsewhere in this class, up to 10. QTest::newRow()
        // copies the name, so the temporary string may go at the end of the statement.
        for (int type = 0; type <= 10; ++type)
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void theTemplateIsNeverOfferedByTheBaseline()
    {
        QFETCH(int, type);
        // Gives each row the same start, because some window types leave part of the menus
        // untouched and would otherwise be judged by what the previous row left.
        app()->setCurrentWindowMenus(DataWindowType);
        app()->setCurrentWindowMenus(MPWinType(type));
        QVERIFY(!app()->getMenuItemAction(GalleryTemplate)->isEnabled());
    }

    // Checked from two opposite states, as one alone could not tell leaving the menus from setting
    // them: the Data menu stays on after a data window and stays off after a plot.
    void theHistoryPaletteLeavesTheDocumentMenusAlone()
    {
        app()->setCurrentWindowMenus(DataWindowType);
        app()->setCurrentWindowMenus(HistoryType);
        QVERIFY(allItemsEnabled(DataMenuId, true));
        app()->setCurrentWindowMenus(PlotWindowType);
        app()->setCurrentWindowMenus(HistoryType);
        QVERIFY(allItemsEnabled(DataMenuId, false));
        QVERIFY(allItemsEnabled(CurveFitMenuId, true));
    }

    void undoFollowsTheUndoGroup()
    {
        // Declared before the stack and so destroyed after it, which the commands on the stack
        // need, as they refer to this counter.
        int value = 0;
        QUndoStack stack;
        app()->undoGroup()->addStack(&stack);
        app()->undoGroup()->setActiveStack(&stack);
        app()->setCurrentWindowMenus(DataWindowType);
        QVERIFY(!app()->getMenuItemAction(Undo)->isEnabled());
        stack.push(new CountingCommand(value));
        QCOMPARE(value, 1);
        // Applies the window state again with one step on the stack: Undo must come on, and Redo
        // stay off because nothing has been undone yet.
        app()->setCurrentWindowMenus(DataWindowType);
        QVERIFY(app()->getMenuItemAction(Undo)->isEnabled());
        QVERIFY(!app()->getMenuItemAction(Redo)->isEnabled());
        // The menu actions have to reach the active stack itself. The counter goes from 1 to 0
        // with Undo and back to 1 with Redo.
        app()->getMenuItemAction(Undo)->trigger();
        QCOMPARE(value, 0);
        app()->getMenuItemAction(Redo)->trigger();
        QCOMPARE(value, 1);
        // Taking out the active stack also leaves the group without one, so Undo and Redo do not
        // refer to this test's stack afterwards.
        app()->undoGroup()->removeStack(&stack);
    }

    void mainMenusEnableAsOne()
    {
        app()->setCurrentWindowMenus(DataWindowType);
        app()->setMainMenusEnabled(false);
        for (QAction *title : app()->getMenuBar()->actions()) {
            // The titles of File, Windows and Help stay enabled while the other main menus are
            // off, so files, windows and help can still be reached.
            const bool alwaysOn = title->menu() == app()->getMenu(FileMenuId) ||
                                  title->menu() == app()->getMenu(WindowsMenuId) ||
                                  title->menu() == app()->getMenu(HelpMenuId);
            QCOMPARE(title->isEnabled(), alwaysOn);
        }
        app()->setMainMenusEnabled(true);
        // A hidden menu reads as disabled until it is shown.
        for (QAction *title : app()->getMenuBar()->actions())
            QCOMPARE(title->isEnabled(), title->isVisible());
        // The Layout menu was hidden while the others were enabled; when a layout window brings it
        // up it must be enabled too, not keep the state it had while hidden.
        app()->setCurrentWindowMenus(LayoutWindowType);
        QVERIFY(app()->getMenu(LayoutMenuId)->menuAction()->isEnabled());
    }

    void theFrontWindowDrivesTheMenus()
    {
        // From here the activation of a window has to set the menus, through the application's own
        // connection; this test makes no direct call to setCurrentWindowMenus.
        app()->connectWindowEvents();
        DataWindow *data = newData(true);
        PlotWindow *plot = newPlot(true);
        QVERIFY(QTest::qWaitForWindowActive(plot));
        QMenuBar *bar = MPApplication::getWindowMenuBar(plot);
        // The window can be active before the application has dealt with the change, so the type
        // is polled for a while instead of being read once.
        QTRY_COMPARE(app()->getCurrentWindowType(), PlotWindowType);
        QCOMPARE(app()->getMenuItemAction(FileSave)->text(), QStringLiteral("Save Graph"));
        QVERIFY(!visibleTitles(bar).contains(QStringLiteral("Data")));
        data->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(data));
        QTRY_COMPARE(app()->getCurrentWindowType(), DataWindowType);
        QCOMPARE(visibleTitles(MPApplication::getWindowMenuBar(data)),
                 (QStringList{"File", "Edit", "Gallery", "Plot", "Data", "Functions", "Macros", "Windows", "Help"}));
        QCOMPARE(app()->getMenuItemAction(FileSave)->text(), QStringLiteral("Save Data"));
        // The order lists run from back to front, so the window just activated must be the last
        // entry of both the data windows' list and the common one.
        QCOMPARE(app()->getDataWindowOrderList().last(), QPointer<QWidget>(data));
        QCOMPARE(app()->getWindowOrderList().last(), QPointer<QWidget>(data));
    }

    void aFocusChangeOfTheSameKindKeepsTheMenus()
    {
        app()->connectWindowEvents();
        DataWindow *first = newData(true);
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTRY_COMPARE(app()->getCurrentWindowType(), DataWindowType);
        // A change made by hand survives a switch between windows of the same kind.
        app()->getMenuItemAction(FileSave)->setText(QStringLiteral("marked"));
        DataWindow *second = newData(true);
        QVERIFY(QTest::qWaitForWindowActive(second));
        QCOMPARE(app()->getMenuItemAction(FileSave)->text(), QStringLiteral("marked"));
        PlotWindow *plot = newPlot(true);
        QVERIFY(QTest::qWaitForWindowActive(plot));
        QTRY_COMPARE(app()->getMenuItemAction(FileSave)->text(), QStringLiteral("Save Graph"));
    }

    void activatingAPlotHandsOverItsStyleAndGalleryKey()
    {
        PlotWindow *plot = newPlot(false, 3);
        // Calls the handler directly on a window that is not shown, which keeps the test
        // independent of the window system's focus.
        app()->receiveWindowActivation(plot);
        QCOMPARE(app()->getMasterPlotSettings().plotType, 3);
        // The shortcut id follows the key to the gallery command that matches the active plot;
        // type 3 is the histogram. The old carrier must lose the key, or two commands would share
        // Ctrl+D.
        QCOMPARE(app()->getMenuItemAction(GalleryShortcut), app()->getMenuItemAction(GalleryHistogram));
        QCOMPARE(app()->getMenuItemAction(GalleryHistogram)->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        QVERIFY(app()->getMenuItemAction(GalleryLine)->shortcut().isEmpty());
        // Type 1 gives the key back to Line, which the shortcut tests below expect, and the master
        // style loses the type it took from the plot.
        app()->changeGalleryMenuCmdKey(1);
        app()->getMasterPlotSettings().plotType = 0;
    }

    void defaultShortcutsAreOnTheActions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("New") << int(FileNew) << "Ctrl+N";
        QTest::newRow("Close") << int(FileClose) << "Ctrl+W";
        QTest::newRow("Quit") << int(Quit) << "Ctrl+Q";
        QTest::newRow("Undo") << int(Undo) << "Ctrl+Z";
        // The same key as the ordinary Undo. The two do not compete while one of them is hidden,
        // because a hidden action counts as disabled and its shortcut does not fire.
        QTest::newRow("editor Undo") << int(EditorUndo) << "Ctrl+Z";
        QTest::newRow("Copy w/Titles") << int(CopyTitles) << "Ctrl+Shift+C";
        QTest::newRow("Line carries the gallery key") << int(GalleryLine) << "Ctrl+D";
        QTest::newRow("Ascending Sort") << int(AscendingSort) << "Ctrl+/";
        // The list entries have a key although they change: it belongs to the first entry and is
        // given to the new first one whenever the list is rebuilt.
        QTest::newRow("Select Plot entry") << int(SelectPlotEntry) << "Ctrl+1";
        QTest::newRow("Hide Window entry") << int(HideWindowEntry) << "Ctrl+U";
        QTest::newRow("Show Layout") << int(ShowLayoutEntry) << "Ctrl+L";
        QTest::newRow("Hide Others") << int(HideOthers) << "Ctrl+Alt+H";
        QTest::newRow("Help has none") << int(HelpContents) << "";
        QTest::newRow("Scatter has none") << int(GalleryScatter) << "";
    }

    void defaultShortcutsAreOnTheActions()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        // Portable text reads the key names the same on each platform and in each language. An
        // empty name gives an empty sequence, which is what the rows without a key compare with.
        QCOMPARE(app()->getMenuItemAction(IdList(id))->shortcut(), QKeySequence(key, QKeySequence::PortableText));
        QCOMPARE(app()->getMenuItemAction(IdList(id))->shortcutContext(), Qt::WindowShortcut);
    }

    void theGalleryKeyMoves_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("carrier");
        QTest::newRow("histogram") << 3 << int(GalleryHistogram);
        QTest::newRow("bubble") << 29 << int(GalleryBubble);
        // Type 11 is a real gallery command but never carries the key; 0 and 30 are no gallery
        // types. In these cases the key has to stay where it was, on Line.
        QTest::newRow("template changes nothing") << 11 << int(GalleryLine);
        QTest::newRow("no plot changes nothing") << 0 << int(GalleryLine);
        QTest::newRow("beyond changes nothing") << 30 << int(GalleryLine);
    }

    void theGalleryKeyMoves()
    {
        QFETCH(int, plotType);
        QFETCH(int, carrier);
        app()->changeGalleryMenuCmdKey(plotType);
        const QKeySequence key(QStringLiteral("Ctrl+D"));
        for (const int id : range(GalleryLine, GalleryTemplate)) {
            // Compares both ways: the expected carrier must have the key and each other gallery
            // command must not. Ids in the range without an action are skipped.
            if (const QAction *action = app()->getMenuItemAction(IdList(id)))
                QCOMPARE(action->shortcut() == key, id == carrier);
        }
        QCOMPARE(app()->getMenuItemAction(GalleryShortcut), app()->getMenuItemAction(IdList(carrier)));
        // Returns the key to Line after each row, since the rows that change nothing expect to
        // find it there.
        app()->changeGalleryMenuCmdKey(1);
    }

    void aNewAssignmentReplacesEveryKey()
    {
        MenuCmdKeys keys(nullptr);
        // Key number 13 is Ctrl+N, as the check below shows. The table held no other entry before,
        // so applying it also has to take the keys from New and Line.
        keys.addMenuId(FileOpen, 13);
        app()->setMenuCmdKeyTable(keys);
        QCOMPARE(app()->getMenuItemAction(FileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QVERIFY(app()->getMenuItemAction(FileNew)->shortcut().isEmpty());
        QVERIFY(app()->getMenuItemAction(GalleryLine)->shortcut().isEmpty());
        QCOMPARE(app()->getMenuActionIdKeyAssignment(FileOpen), 13);
        QCOMPARE(app()->getCmdKeyAssignmentList().size(), 1);
        // Removes the shortcuts from the actions but keeps the table, so the assignment 13 for
        // Open can still be read afterwards.
        app()->clearMainMenuCmdKeys();
        QVERIFY(app()->getMenuItemAction(FileOpen)->shortcut().isEmpty());
        QCOMPARE(app()->getMenuActionIdKeyAssignment(FileOpen), 13);
        // Restores the default keys for the tests that follow, such as those that press Ctrl+N,
        // and checks that Line gets the gallery key back with them.
        keys.setToDefaults();
        app()->setMenuCmdKeyTable(keys);
        QCOMPARE(app()->getMenuItemAction(FileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(app()->getMenuItemAction(GalleryLine)->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
        QCOMPARE(app()->getCmdKeyId(QKeySequence(QStringLiteral("Ctrl+Alt+8"))), 123);
        QCOMPARE(app()->getCmdKeySequence(122), QKeySequence());
    }

    // A folder below the commands runs a command by its id: the handler
    // itself, with the caller's state for a toggle, whether or not the menu
    // shows the command enabled.
    void commandRunByItsId()
    {
        PlotWindow *window = newPlot(true);
        // Changing the legend marks the window as changed, and closing it would then ask to save.
        // The guard runs at the end of the function, even after a failed check, and so before
        // cleanup() closes the window.
        const auto unchanged = qScopeGuard([window] { window->setWindowChanged(false); });
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        app()->getMenuItemAction(DisplayLegend)->setEnabled(false);
        // The command's check hides the legend.
        for (const bool hidden : {true, true, false, false}) {
            // Each state is passed twice in a row, because the command must take the given state:
            // a plain toggle would pass the first call and flip the legend back on the second.
            QVERIFY(RunMenuCommand(DisplayLegend, hidden));
            QCOMPARE(window->getPlot()->getPlotSettings().displayLegend, !hidden);
        }
        QVERIFY(window->isWindowChanged());
        // A submenu's title has no handler; nor has the end of the ids.
        QVERIFY(!RunMenuCommand(ImportMenu));
        QVERIFY(!RunMenuCommand(NoCommand));
    }

    void aShortcutReachesTheActiveDocumentOnly()
    {
        DataWindow *window = newData(true);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The counter is shared by the data windows of all earlier tests, so the test compares
        // with its value here and not with a fixed number.
        const int before = DataWindow::m_dataWinCount;
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(DataWindow::m_dataWinCount, before + 1);

        // A dialog of its own keys: the menu shortcut stays out of it.
        QDialog dialog;
        auto *edit = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The same key goes to a field in the active dialog. The menu actions belong to the
        // document windows, so no new data window may be made.
        QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(DataWindow::m_dataWinCount, before + 1);
    }

    void commandsWithoutAPlotInFront_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("dialog"); // the dialog it opens, cancelled; empty for none
        QTest::newRow("Plot Options") << int(PlotOptions) << "Plot Options";
        QTest::newRow("Variable Settings") << int(MenuActionIds::VariableSettings) << "Variable Settings";
        QTest::newRow("Display Legend") << int(DisplayLegend) << QString();
        QTest::newRow("Display Title") << int(DisplayTitle) << QString();
        QTest::newRow("popup update") << int(PopupPlotUpdate) << QString();
    }

    // Without a plot window in front the Plot dialogs edit the master style
    // and the display switches and Update Plot have nothing to act on: no
    // message, and a switch does not pretend to be on.
    void commandsWithoutAPlotInFront()
    {
        QFETCH(int, id);
        QFETCH(QString, dialog);
        // The Plot commands open their dialogs through what is installed here, so this has to come
        // before the action is triggered.
        installPlotBuildDialogs();
        MessageCatcher catcher;
        QStringList dialogs;
        // The hook takes the user's place: it notes the title and cancels, so trigger() returns
        // instead of waiting for someone to close the dialog.
        DataDialogRunner::setHook([&dialogs](QDialog &shown) {
            dialogs << shown.windowTitle();
            shown.reject();
        });
        QAction *action = app()->getMenuItemAction(IdList(id));
        // Whatever state earlier tests left: only the command's own answer is under test.
        action->setEnabled(true);
        const bool checked = action->isChecked();
        action->trigger();
        // The hook refers to a local list, so it is removed before that list goes away and before
        // a later test opens a dialog.
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(dialogs, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        // Triggering a checkable action flips its check mark before the handler runs. An unchanged
        // mark therefore means that the command itself put it back.
        QCOMPARE(action->isChecked(), checked);
    }

    // File > Preferences runs the dialog over the live settings and applies them on OK only.
    void preferencesCommandAppliesOnOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void preferencesCommandAppliesOnOk()
    {
        QFETCH(bool, ok);
        const short height = GetConstDataWindowDefaults().rowHeight;
        int dialogs = 0;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            ++dialogs;
            QCOMPARE(dialog.objectName(), QStringLiteral("Preferences"));
            auto *rows = dialog.findChild<QSpinBox *>(QStringLiteral("RowHeightCombo"));
            QVERIFY(rows);
            // The dialog must open with the value in use, not with a default; the new value is
            // then set four higher so that it is sure to differ.
            QCOMPARE(rows->value(), int(height));
            rows->setValue(height + 4);
            if (ok)
                dialog.accept();
            else
                dialog.reject();
        });
        app()->getMenuItemAction(Preferences)->trigger();
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(dialogs, 1);
        // After OK the setting is height + 4, after Cancel still height. The casts give both sides
        // the type int, as QCOMPARE needs and as adding to a short yields.
        QCOMPARE(int(GetConstDataWindowDefaults().rowHeight), ok ? height + 4 : int(height));
        // The settings are global, so the old height is put back for the windows of later tests.
        GetDataWindowDefaults().rowHeight = height;
    }

    void windowCommandsReachTheFrontWindow()
    {
        // Puts the menus in the state for a data window, so that Save, Find and Close are enabled
        // and their triggers have an effect.
        app()->setCurrentWindowMenus(DataWindowType);
        MessageCatcher catcher;
        DataWindow *back = newData(true);
        QVERIFY(QTest::qWaitForWindowActive(back));
        // A guarded pointer, because Close below deletes this window and the pointer turning null
        // is the proof of it.
        QPointer<DataWindow> front = newData(true);
        QVERIFY(QTest::qWaitForWindowActive(front));
        // The window commands must act on the window at the end of this list, so the test waits
        // until the new one has arrived there before it triggers any.
        QTRY_COMPARE(app()->getWindowOrderList().last(), QPointer<QWidget>(front));
        // Save of a data window never saved asks for a name (cancelled
        // here) and says nothing.
        int saveDialogs = 0;
        setSaveFileDialogHook([&saveDialogs](const QString &, const QString &, QString &) {
            ++saveDialogs;
            return QString();
        });
        app()->getMenuItemAction(FileSave)->trigger();
        setSaveFileDialogHook(nullptr);
        QCOMPARE(saveDialogs, 1);
        // Find reaches the window's cell search: its dialog is cancelled here.
        int findDialogs = 0;
        DataDialogRunner::setHook([&findDialogs](QDialog &dialog) {
            ++findDialogs;
            dialog.reject();
        });
        app()->getMenuItemAction(Find)->trigger();
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(findDialogs, 1);
        QVERIFY(catcher.texts.isEmpty());
        app()->getMenuItemAction(FileClose)->trigger();
        // Closing just schedules the deletion; delivering it here makes the guarded pointer null
        // and takes the window out of the way of the search below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(front.isNull());
        QCOMPARE(app()->findFrontWindowOfType(DataWindowType, true, false), back);
        const int before = DataWindow::m_dataWinCount;
        app()->getMenuItemAction(FileNew)->trigger();
        QCOMPARE(DataWindow::m_dataWinCount, before + 1);
        auto *made = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, false));
        // New makes a window of 10 columns and 100 rows, which also tells it from the small ones
        // that newData creates.
        QVERIFY(made && made->getColumnCount() == 10 && made->getRowCount() == 100);
    }

    void modeCommandsKeepTheirStates()
    {
        QAction *binary = app()->getMenuItemAction(BinaryMode);
        const bool start = app()->isBinaryClipboard();
        binary->trigger();
        QCOMPARE(app()->isBinaryClipboard(), !start);
        // The entry names the mode now in use, not the one a click would bring: starting from the
        // binary clipboard, the first trigger leaves "Text Mode".
        QCOMPARE(binary->text(), start ? QStringLiteral("Text Mode") : QStringLiteral("Binary Mode"));
        binary->trigger();
        QCOMPARE(app()->isBinaryClipboard(), start);
        QCOMPARE(binary->text(), start ? QStringLiteral("Binary Mode") : QStringLiteral("Text Mode"));

        // Overwrite and Insert show one state from two sides, so choosing either must also clear
        // the other's check mark. The test ends in insert mode, the state at the start of the
        // program.
        app()->getMenuItemAction(OverwriteMode)->trigger();
        QVERIFY(app()->isOverwriteMode());
        QVERIFY(app()->getMenuItemAction(OverwriteMode)->isChecked());
        QVERIFY(!app()->getMenuItemAction(InsertMode)->isChecked());
        app()->getMenuItemAction(InsertMode)->trigger();
        QVERIFY(!app()->isOverwriteMode());
        QVERIFY(!app()->getMenuItemAction(OverwriteMode)->isChecked());
        QVERIFY(app()->getMenuItemAction(InsertMode)->isChecked());

        app()->getMenuItemAction(AutoLink)->trigger();
        QVERIFY(app()->getAutoLink());
        // Changing the setting from code has to update the menu's check mark as well, not just a
        // click on the command.
        app()->setAutoLink(false);
        QVERIFY(!app()->getMenuItemAction(AutoLink)->isChecked());
    }

    void theWindowListsFollowTheRegistry()
    {
        // One window of each kind the lists tell apart: hidden, shown and archived data, then a
        // plot on screen and a later one that is not.
        DataWindow *hidden = newData(false);
        DataWindow *shown = newData(true);
        DataWindow *archived = newData(false);
        archived->setArchived(true);
        PlotWindow *older = newPlot(true);
        PlotWindow *newer = newPlot(false);
        app()->receiveWindowActivation(older);
        // The lists are rebuilt when the Windows menu is about to open; emitting the signal does
        // that without putting a menu on the screen.
        emit app()->getMenu(WindowsMenuId)->aboutToShow();

        // A hidden window is listed with two minus signs before its name, in the character set by
        // the number settings, so the test builds the mark from the same source.
        const QString mark(2, app()->numberSettings().minusSign);
        QMenu *showData = app()->getMenu(ShowDataMenuId);
        // Two entries for three data windows: the archived one is left out of the list.
        QCOMPARE(showData->actions().size(), 2);
        QCOMPARE(showData->actions().at(0)->text(), shown->getWindowName());
        QCOMPARE(showData->actions().at(1)->text(), mark + hidden->getWindowName());
        // The entry carries the window's id, so choosing it does not depend on the name or on the
        // position in the list.
        QCOMPARE(showData->actions().at(1)->data().toInt(), hidden->getWindowId());
        // The command id now leads to the first entry of the rebuilt list and no longer to the
        // placeholder from the start of the program.
        QCOMPARE(app()->getMenuItemAction(ShowDataEntry), showData->actions().at(0));
        // Plots are listed newest first, whatever their stacking.
        QMenu *showPlot = app()->getMenu(ShowPlotMenuId);
        QCOMPARE(showPlot->actions().size(), 2);
        QCOMPARE(showPlot->actions().at(0)->text(), mark + newer->getWindowName());
        QCOMPARE(showPlot->actions().at(1)->text(), older->getWindowName());
        const QList<QAction *> layout = app()->getMenu(ShowLayoutMenuId)->actions();
        QVERIFY(app()->getLayoutWindow());
        QCOMPARE(layout.size(), 1);
        QCOMPARE(layout.first()->text(), app()->getLayoutWindow()->getWindowName());
        QCOMPARE(layout.first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(app()->getMenuItemAction(ShowLayoutEntry), layout.first());

        // Choosing a hidden window from the list shows it.
        showData->actions().at(1)->trigger();
        QVERIFY(hidden->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(hidden));
        QTRY_COMPARE(app()->getWindowOrderList().last(), QPointer<QWidget>(hidden));

        // The hide list holds the visible windows, front first; its first entry carries the key.
        app()->buildHideWindowList();
        QMenu *hide = app()->getMenu(HideWindowMenuId);
        QCOMPARE(hide->actions().first()->text(), hidden->getWindowName());
        QCOMPARE(app()->getMenuItemAction(HideWindowEntry), hide->actions().first());
        QCOMPARE(hide->actions().first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
        for (QAction *entry : hide->actions()) {
            // Neither the archived window nor the plot that was never shown is on the screen, so
            // neither may be offered for hiding.
            QVERIFY(entry->text() != archived->getWindowName());
            QVERIFY(entry->text() != newer->getWindowName());
        }
        // Hiding from the list hides the window and moves it to the back.
        hide->actions().first()->trigger();
        QVERIFY(!hidden->isVisible());
        // The order lists run from back to front, so moving a window to the back makes it the
        // first entry in both.
        QCOMPARE(app()->getDataWindowOrderList().first(), QPointer<QWidget>(hidden));
        QCOMPARE(app()->getWindowOrderList().first(), QPointer<QWidget>(hidden));
    }

    void emptyWindowListsSaySo()
    {
        DataWindow *archived = newData(false);
        // An archived window still exists but is not listed, so the list must fall back to its
        // placeholder although the application has a data window.
        archived->setArchived(true);
        emit app()->getMenu(WindowsMenuId)->aboutToShow();
        const QList<QAction *> data = app()->getMenu(ShowDataMenuId)->actions();
        QCOMPARE(data.size(), 1);
        QCOMPARE(data.first()->text(), QStringLiteral("No Data Windows"));
        QVERIFY(!data.first()->isEnabled());
        const QList<QAction *> plots = app()->getMenu(ShowPlotMenuId)->actions();
        QCOMPARE(plots.size(), 1);
        QCOMPARE(plots.first()->text(), QStringLiteral("No Plot Windows"));
        QCOMPARE(app()->getMenuItemAction(ShowPlotEntry), plots.first());

        // The list for choosing a plot is rebuilt when the Layout menu is about to open, not with
        // the lists of the Windows menu.
        emit app()->getMenu(LayoutMenuId)->aboutToShow();
        const QList<QAction *> select = app()->getMenu(SelectPlotMenuId)->actions();
        QCOMPARE(select.size(), 1);
        QCOMPARE(select.first()->text(), QStringLiteral("No Plot Windows"));
        QVERIFY(!select.first()->isEnabled());
        QCOMPARE(select.first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
        // The placeholder takes over the id and the key of the list's first entry even when
        // disabled, so the command always has an action behind it.
        QCOMPARE(app()->getMenuItemAction(SelectPlotEntry), select.first());

        // Nothing visible to hide: one disabled entry carries the key.
        for (const QPointer<QWidget> &entry : app()->getWindowOrderList()) {
            if (entry)
                entry->hide();
        }
        // Built after the windows have been hidden, since the list is made from what is visible at
        // this moment.
        app()->buildHideWindowList();
        const QList<QAction *> hide = app()->getMenu(HideWindowMenuId)->actions();
        QCOMPARE(hide.size(), 1);
        QCOMPARE(hide.first()->text(), QStringLiteral("Hide List"));
        QVERIFY(!hide.first()->isEnabled());
        QCOMPARE(hide.first()->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    }

    void theLayoutListNamesPlotsByPosition()
    {
        PlotWindow *p1 = newPlot(false);
        newPlot(false);
        PlotWindow *p3 = newPlot(false);
        emit app()->getMenu(LayoutMenuId)->aboutToShow();
        const QList<QAction *> select = app()->getMenu(SelectPlotMenuId)->actions();
        QCOMPARE(select.size(), 3);
        // The newest plot comes first: of three plots the third is entry 0 and the first is entry
        // 2.
        QCOMPARE(select.at(0)->text(), p3->getWindowName());
        QCOMPARE(select.at(2)->text(), p1->getWindowName());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(select.at(i)->data().toInt(), i);
        QCOMPARE(select.at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
        QVERIFY(select.at(1)->shortcut().isEmpty());
        QCOMPARE(app()->getMenuItemAction(SelectPlotEntry), select.at(0));
        QMenu context;
        // With false the entries for a context menu get no key, and SelectPlotEntry stays on the
        // Layout menu's list. Bound to this local menu, the command would lose its action when the
        // test ends.
        app()->buildLayoutPlotSelectionMenu(&context, false);
        QCOMPARE(context.actions().size(), 3);
        QVERIFY(context.actions().at(0)->shortcut().isEmpty());
        QCOMPARE(app()->getMenuItemAction(SelectPlotEntry), select.at(0));
    }

    void theGeneralFitMenuFollowsTheLibrary()
    {
        GeneralFitTable library;
        GeneralFit fit = app()->getGeneralFitTable().getFit(0);
        // The second argument is the fit's id in the library. It becomes the menu entry's data, so
        // 7 is expected below although the fit is the second in the list.
        library.appendFit(fit, 4);
        fit.name = QStringLiteral("second");
        library.appendFit(fit, 7);
        app()->buildGeneralFitMenu(library);
        const QList<QAction *> entries = app()->getMenu(GeneralFitMenuId)->actions();
        // Five entries: the two fixed ones, a separator and the two fits, which puts the fits at
        // positions 3 and 4.
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries.at(0), app()->getMenuItemAction(EditGeneralFit));
        QCOMPARE(entries.at(4)->text(), QStringLiteral("second"));
        QCOMPARE(entries.at(4)->data().toInt(), 7);
        QVERIFY(entries.at(3)->isCheckable());
        // The argument is the position among the fits, counted from 0, not the id: 1 checks the
        // second fit, which is entry 4 of the menu.
        app()->setGeneralFitItemChecked(1, true);
        QVERIFY(entries.at(4)->isChecked());
        // Position 2 lies beyond the two fits, 0 and 1; the call has just to return.
        app()->setGeneralFitItemChecked(2, true);
        // Switches the listed fits alone: editing a fit and opening the library must stay
        // possible.
        app()->setGeneralFitMenuEnableState(false);
        QVERIFY(!entries.at(3)->isEnabled());
        QVERIFY(app()->getMenuItemAction(EditGeneralFit)->isEnabled());
        // Rebuilds the menu from the application's own library with its one fit, which makes four
        // entries again and ends the use of the local table.
        app()->buildGeneralFitMenu(app()->getGeneralFitTable());
        QCOMPARE(app()->getMenu(GeneralFitMenuId)->actions().size(), 4);
    }

    void recentFonts()
    {
        MPApplication *a = app();
        QSignalSpy spy(a, &MPApplication::recentFontListModified);
        // The list is reached by reference and replaced directly, which gives no signal; the
        // counts below start from 0.
        a->getRecentFonts() = QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
        // Alpha is already at the front, so nothing changes and no signal is sent even though one
        // was asked for.
        a->AddRecentFont(QStringLiteral("Alpha"), true);
        QCOMPARE(spy.count(), 0);
        a->AddRecentFont(QStringLiteral("Gamma"), true);
        // Gamma is moved from the end to the front and not listed twice.
        QCOMPARE(a->getRecentFonts(), (QStringList{"Gamma", "Alpha", "Beta"}));
        QCOMPARE(spy.count(), 1);
        // Names are compared with their case, so "gamma" is a new entry beside "Gamma". With false
        // as the second argument the list changes without a signal.
        a->AddRecentFont(QStringLiteral("gamma"), false);
        QCOMPARE(a->getRecentFonts(), (QStringList{"gamma", "Gamma", "Alpha", "Beta"}));
        QCOMPARE(spy.count(), 1);
        for (int i = 0; i < 15; ++i)
            a->AddRecentFont(QStringLiteral("Font %1").arg(i), false);
        // The list keeps at most 15 names. Four were there and 15 are added, so the four oldest
        // drop off the end, leaving Font 14 first and Font 0 last.
        QCOMPARE(a->getRecentFonts().size(), 15);
        QCOMPARE(a->getRecentFonts().first(), QStringLiteral("Font 14"));
        QCOMPARE(a->getRecentFonts().last(), QStringLiteral("Font 0"));
        // The names are put in front one after the other, so the last of them ends up first. The
        // whole list gives one signal, taking the count from 1 to 2.
        a->AddRecentFontList({QStringLiteral("X"), QStringLiteral("Y")}, true);
        QCOMPARE(a->getRecentFonts().mid(0, 2), (QStringList{"Y", "X"}));
        QCOMPARE(spy.count(), 2);
        // Starts the list anew, which also removes the made-up names; the first entry is then the
        // family of the default fixed font.
        a->InitRecentFontList();
        QCOMPARE(a->getRecentFonts().first(), a->defaultFonts().font(DefaultFonts::Fixed).family());
    }
    // Last among the tests: its windows move the place where the next
    // window opens, which the menus' own tests above count on.
    void aWindowsBarLaysOutItsTitlesAsAFreshBar_data()
    {
        // The column names the change made to the window before its bar is measured; the empty row
        // tests the bar as it first appears.
        QTest::addColumn<QString>("change");
        QTest::newRow("as shown") << QString();
        QTest::newRow("made narrower") << QStringLiteral("narrower");
        QTest::newRow("made wider while hidden") << QStringLiteral("wider");
        QTest::newRow("a title renamed while hidden") << QStringLiteral("renamed");
        QTest::newRow("a larger font while hidden") << QStringLiteral("font");
        QTest::newRow("hidden and shown again") << QStringLiteral("again");
        QTest::newRow("a plot window") << QStringLiteral("plot");
    }

    // A window's bar places its titles, and keeps behind its extension
    // button the ones that do not fit, as a bar made afresh at its size and
    // in its font does: when the window first shows, and after the window,
    // a title or the font changed.
    void aWindowsBarLaysOutItsTitlesAsAFreshBar()
    {
        QFETCH(QString, change);
        // The two windows have different types, so both are cast to their common base to give the
        // conditional expression one type.
        WindowBase *window = change == QLatin1String("plot") ? static_cast<WindowBase *>(newPlot(true))
                                                             : static_cast<WindowBase *>(newData(true));
        // A window's size is kept with it: changed, it would ask to be saved at the close.
        const auto unchanged = qScopeGuard([window] { window->setWindowChanged(false); });
        QMenuBar *bar = MPApplication::getWindowMenuBar(window);
        QVERIFY(bar && bar->isVisible());
        QAction *title = bar->actions().at(2);
        const QString text = title->text();
        // The title belongs to an action shared by the bars of all windows, so a new text would
        // outlast this window. The guard restores it even when a check fails.
        const auto restore = qScopeGuard([&] { title->setText(text); });
        // This is the one change made while the window is visible, so the bar has to respond to
        // the resize itself and not to a later show.
        if (change == QLatin1String("narrower"))
            window->resize(300, window->height());
        if (change == QLatin1String("wider") || change == QLatin1String("renamed") ||
            change == QLatin1String("font") || change == QLatin1String("again")) {
            // The changes in this group happen while the window is hidden, so the bar must not
            // show positions it worked out before; it has to place its titles again when shown.
            window->hide();
            if (change == QLatin1String("wider"))
                window->resize(window->width() + 200, window->height());
            if (change == QLatin1String("renamed"))
                title->setText(text + QStringLiteral(" and More Besides"));
            if (change == QLatin1String("font")) {
                QFont font = bar->font();
                font.setPointSize(font.pointSize() + 5);
                bar->setFont(font);
            }
            window->show();
        }
        // Delivers the layout and resize events still waiting, so the bar is measured in its final
        // state.
        QCoreApplication::sendPostedEvents();
        QMenuBar fresh;
        fresh.setNativeMenuBar(false);
        fresh.setFont(bar->font());
        // An action may sit in several bars at once, so lending the titles to the second bar takes
        // nothing from the window's.
        fresh.addActions(bar->actions());
        fresh.resize(bar->size());
        // Each title is compared, including those of hidden menus, so a title that keeps an old
        // place is found even when it is not on the screen.
        for (QAction *action : bar->actions())
            QCOMPARE(bar->actionGeometry(action), fresh.actionGeometry(action));
        const auto extension = [](const QMenuBar &of) {
            return of.findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        };
        QVERIFY(extension(*bar) && extension(fresh));
        // Compares isHidden() and not isVisible(): the second bar is never shown, so its button
        // would count as not visible in either case.
        QCOMPARE(extension(*bar)->isHidden(), extension(fresh)->isHidden());
        // The button's place has a meaning just when some titles do not fit, so it is compared in
        // that case alone.
        if (!extension(fresh)->isHidden())
            QCOMPARE(extension(*bar)->geometry(), extension(fresh)->geometry());
        // The height is asked of the second bar for the same width, so a larger font must have
        // made the window's bar higher as well.
        QCOMPARE(bar->height(), fresh.heightForWidth(bar->width()));
    }
};

MP_TEST_MAIN(tst_Menus)
#include "tst_menus.moc"
