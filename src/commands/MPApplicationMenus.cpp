// The menu side of the application object: the command actions, the menu
// tree, the menu states of each kind of front window, the shortcuts and the
// menus rebuilt from lists.
//
// One menu tree, owned by the application, is the source of every menu. A
// parentless menu bar is the program-wide bar only where the desktop shows
// one; elsewhere it is never shown and its shortcuts never fire, so every
// document window also shows a bar of its own that holds the same menus. The
// actions are shared, so their states, texts and shortcuts are the same in
// every bar, and a shortcut fires in the active window only.
#include "shell/MPApplication.h"
#include "commands/LayerHooks.h"

#include "shell/MPProxyStyle.h"
#include "shell/MenuCommands.h"
#include "shell/MenuLists.h"
#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "data/window/DataWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <climits>

using namespace MenuActionIds;

namespace {
// Bit flags combined in a row's flags field and tested one by one in createMenuActions. Each value
// is a power of two, so a new flag takes the next free bit, 0x800.
enum CommandFlag {
    Checkable = 0x1,
    Hidden = 0x2,
    MadeVisible = 0x4,
    AboutRole = 0x8,
    PreferencesRole = 0x10,
    // The three role flags give the action a Qt menu role. On macOS Qt uses the role to move the
    // entry into the application menu; on other platforms the entry stays in the menu that lists
    // it.
    QuitRole = 0x20,
    // Gallery plot commands are children of the menu bar, all others of the application.
    OnMenuBar = 0x40,
    // A row with a platform flag gets no action on the other platforms, so its id has nothing
    // registered there and code that looks it up must cope with null.
    WindowsOnly = 0x80,
    MacOSOnly = 0x100,
    // The two undo group flags mark rows whose action is made by the undo group instead of a plain
    // QAction. Such a row leaves slot and toggle null, because createMenuActions connects its
    // trigger separately.
    UndoGroupUndo = 0x200,
    UndoGroupRedo = 0x400
};
// The mark for a row without action data has to lie outside the values in use. The general-fit
// rows carry -1 and -2 as real data, so -1 cannot serve here as it does for NoIcon.
constexpr int NoData = INT_MIN;
constexpr int NoIcon = -1;
// Stands among command ids in the lists given to addMenuItems, which is why those lists hold int
// and not IdList. No command may have the id -1.
constexpr int Separator = -1;

// One row describes one command action. At most one of slot and toggle is set. With both null the
// row's action runs no handler of its own: the undo rows are connected to the undo group, and the
// general-fit rows are handled through the triggered signal of their submenu.
struct Command {
    IdList id;
    // Number of the menu string, turned into a string id by menuText. Two commands may share one,
    // as Undo and EditorUndo share 45.
    int text;
    // Handler for a plain command; it gets no argument.
    void (MPApplication::*slot)();
    // Handler that receives the checked state carried by the action's triggered signal.
    void (MPApplication::*toggle)(bool);
    int icon;
    // Stored as the action's data unless it is NoData, for handlers that get the action and must
    // tell which entry it was.
    int data;
    int flags;
};

using App = MPApplication;

// Every command action, menu by menu, in creation order.
const Command Commands[] = {
    {HideApplication, 6, nullptr, nullptr, NoIcon, NoData, MacOSOnly},
    {HideOthers, 7, nullptr, nullptr, NoIcon, NoData, 0},
    // Help
    {About, 0, &App::aboutDialog, nullptr, NoIcon, NoData, AboutRole},
    {HelpContents, 2, &App::Help_OpenHelp, nullptr, NoIcon, NoData, 0},
    {Tutorial, 3, &App::Help_Tutorial, nullptr, NoIcon, NoData, 0},
    {Manual, 4, &App::Help_Manual, nullptr, NoIcon, NoData, 0},
    {WebSite, 5, &App::Help_GoToLarkspurSoftware, nullptr, NoIcon, NoData, 0},
    // File
    {FileNew, 9, &App::File_NewDataWindow, nullptr, NoIcon, NoData, 0},
    {FileOpen, 10, &App::File_Open, nullptr, NoIcon, NoData, 0},
    {FileMerge, 11, &App::File_MergeData, nullptr, NoIcon, NoData, 0},
    {FileClose, 12, &App::File_Close, nullptr, NoIcon, NoData, 0},
    {FileCloseNoSave, 13, &App::File_CloseNoSave, nullptr, NoIcon, NoData, MadeVisible},
    {UpdateReturn, 14, &App::File_UpdateReturn, nullptr, NoIcon, NoData, WindowsOnly},
    {UpdateObject, 15, &App::File_UpdateObject, nullptr, NoIcon, NoData, WindowsOnly},
    {FileSave, 17, &App::File_Save, nullptr, NoIcon, NoData, 0},
    {FileSaveAs, 22, &App::File_SaveAs, nullptr, NoIcon, NoData, 0},
    {Preferences, 28, &App::preferenceDialog, nullptr, NoIcon, NoData, PreferencesRole},
    {PageSetup, 29, &App::File_PageSetup, nullptr, NoIcon, NoData, 0},
    {NewLayout, 30, &App::File_NewLayout, nullptr, NoIcon, NoData, 0},
    {Print, 31, &App::File_Print, nullptr, NoIcon, NoData, 0},
    // The text is chosen by platform at creation.
    {Quit, 36, &App::File_QuitApp, nullptr, NoIcon, NoData, QuitRole},
    {ImportNewMacros, 37, &App::File_ImportNewMacros, nullptr, NoIcon, NoData, 0},
    {ImportAppendMacros, 38, &App::File_ImportAppendMacros, nullptr, NoIcon, NoData, 0},
    {ImportStyle, 39, &App::File_ImportPlotStyle, nullptr, NoIcon, NoData, 0},
    {ImportProgramText, 40, &App::File_ImportProgramText, nullptr, NoIcon, NoData, 0},
    {ExportMacros, 41, &App::File_ExportMacros, nullptr, NoIcon, NoData, 0},
    {ExportStyle, 42, &App::File_ExportPlotStyle, nullptr, NoIcon, NoData, 0},
    {ExportProgramText, 43, &App::File_ExportProgramText, nullptr, NoIcon, NoData, 0},
    // Edit
    {Undo, 45, nullptr, nullptr, NoIcon, NoData, UndoGroupUndo},
    {Redo, 46, nullptr, nullptr, NoIcon, NoData, UndoGroupRedo},
    {EditorUndo, 45, &App::Edit_EditorUndo, nullptr, NoIcon, NoData, Hidden},
    {EditorRedo, 46, &App::Edit_EditorRedo, nullptr, NoIcon, NoData, Hidden},
    {Cut, 47, &App::Edit_Cut, nullptr, NoIcon, NoData, 0},
    {CutTitles, 48, &App::Edit_CutTitles, nullptr, NoIcon, NoData, Hidden},
    {Copy, 49, &App::Edit_Copy, nullptr, NoIcon, NoData, 0},
    {CopyTitles, 50, &App::Edit_CopyTitles, nullptr, NoIcon, NoData, Hidden},
    {Paste, 54, &App::Edit_Paste, nullptr, NoIcon, NoData, 0},
    {PasteTitles, 55, &App::Edit_PasteTitles, nullptr, NoIcon, NoData, Hidden},
    {Clear, 56, &App::Edit_Clear, nullptr, NoIcon, NoData, 0},
    {ClearTitles, 57, &App::Edit_ClearTitles, nullptr, NoIcon, NoData, 0},
    {BinaryMode, 58, nullptr, &App::Edit_ToggleBinaryTextMode, NoIcon, NoData, 0},
    {Find, 60, &App::Edit_Find, nullptr, NoIcon, NoData, 0},
    {FindAgain, 61, &App::Edit_FindAgain, nullptr, NoIcon, NoData, 0},
    {SelectAll, 62, &App::Edit_SelectAll, nullptr, NoIcon, NoData, 0},
    {Duplicate, 63, &App::Edit_Duplicate, nullptr, NoIcon, NoData, 0},
    {ClearData, 64, &App::Edit_ClearData, nullptr, NoIcon, NoData, 0},
    {CopyOleObject, 65, &App::Edit_CopyOLEObject, nullptr, NoIcon, NoData, WindowsOnly},
    {OleOptions, 66, &App::Edit_OLEObjSettings, nullptr, NoIcon, NoData, WindowsOnly},
    {EditText, 71, &App::Edit_EditNote, nullptr, NoIcon, NoData, 0},
    // Gallery
    {GalleryLine, 74, &App::Gallery_Line, nullptr, 1, 1, OnMenuBar},
    {GalleryScatter, 75, &App::Gallery_Scatter, nullptr, 2, 2, OnMenuBar},
    {GalleryDoubleY, 76, &App::Gallery_DoubleY, nullptr, 3, 7, OnMenuBar},
    {GalleryDoubleX, 77, &App::Gallery_DoubleX, nullptr, 4, 18, OnMenuBar},
    {GalleryDoubleXY, 78, &App::Gallery_DoubleXY, nullptr, 5, 19, OnMenuBar},
    {GalleryHiLo, 79, &App::Gallery_HiLo, nullptr, 6, 17, OnMenuBar},
    {GalleryStep, 80, &App::Gallery_Step, nullptr, 7, 20, OnMenuBar},
    {GalleryFill, 81, &App::Gallery_Fill, nullptr, 8, 28, OnMenuBar},
    {GalleryBubble, 82, &App::Gallery_Bubble, nullptr, 9, 29, OnMenuBar},
    {GalleryProb, 84, &App::Gallery_Prob, nullptr, 11, 5, OnMenuBar},
    {GalleryXYProb, 85, &App::Gallery_XYProb, nullptr, 12, 13, OnMenuBar},
    {GalleryHistogram, 86, &App::Gallery_Histogram, nullptr, 13, 3, OnMenuBar},
    {GalleryBox, 87, &App::Gallery_Box, nullptr, 14, 4, OnMenuBar},
    {GalleryPercentile, 88, &App::Gallery_Percentile, nullptr, 15, 12, OnMenuBar},
    {GalleryDot, 89, &App::Gallery_Dot, nullptr, 16, 24, OnMenuBar},
    {GallerySummary, 90, &App::Gallery_Summary, nullptr, 17, 25, OnMenuBar},
    {GalleryHorizBar, 92, &App::Gallery_HorizBar, nullptr, 19, 14, OnMenuBar},
    {GalleryStackBar, 93, &App::Gallery_StackBar, nullptr, 20, 15, OnMenuBar},
    {GalleryDoubleYBar, 94, &App::Gallery_DoubleYBar, nullptr, 21, 23, OnMenuBar},
    {GalleryFloatingBar, 95, &App::Gallery_FloatingBar, nullptr, 22, 27, OnMenuBar},
    {GalleryColumn, 96, &App::Gallery_Column, nullptr, 23, 10, OnMenuBar},
    {GalleryStackColumn, 97, &App::Gallery_StackColumn, nullptr, 24, 9, OnMenuBar},
    {GalleryDoubleYColumn, 98, &App::Gallery_DoubleYColumn, nullptr, 25, 22, OnMenuBar},
    {GalleryFloatingColumn, 99, &App::Gallery_FloatingColumn, nullptr, 26, 26, OnMenuBar},
    {GalleryPolar, 100, &App::Gallery_Polar, nullptr, 27, 8, OnMenuBar},
    {GalleryPie, 101, &App::Gallery_Pie, nullptr, 28, 6, OnMenuBar},
    {GalleryFunction, 102, &App::Gallery_Function, nullptr, 29, 21, OnMenuBar},
    {GalleryText, 103, &App::Gallery_Text, nullptr, 30, 16, OnMenuBar},
    {GalleryTemplate, 104, &App::Gallery_Template, nullptr, 31, 11, OnMenuBar},
    // Plot
    {MenuActionIds::AxisOptions, 106, &App::Plot_AxisOptions, nullptr, NoIcon, NoData, 0},
    {PlotOptions, 107, &App::Plot_PlotOptions, nullptr, NoIcon, NoData, 0},
    {MenuActionIds::VariableSettings, 108, &App::Plot_VariableSettings, nullptr, NoIcon, NoData, 0},
    {AutoLink, 109, nullptr, &App::Plot_AutoLink, NoIcon, NoData, Checkable},
    {UpdatePlot, 110, &App::Plot_UpdatePlot, nullptr, NoIcon, NoData, 0},
    {DisplayLegend, 112, nullptr, &App::Plot_DisplayLegend, NoIcon, NoData, Checkable},
    {DisplayTitle, 113, nullptr, &App::Plot_DisplayTitle, NoIcon, NoData, Checkable},
    {DisplayEquation, 114, nullptr, &App::Plot_DisplayEqn, NoIcon, NoData, Checkable},
    {TextOptions, 115, &App::Plot_TextOptions, nullptr, NoIcon, NoData, 0},
    {ValueLabelFormat, 116, &App::Plot_EditValueLabelFormat, nullptr, NoIcon, NoData, 0},
    {EquationLabelFormat, 117, &App::Plot_EditEqnLabelFormat, nullptr, NoIcon, NoData, 0},
    {ErrorBars, 118, nullptr, &App::Plot_ErrorBar, NoIcon, NoData, Checkable},
    {AddValues, 119, nullptr, &App::Plot_AddValues, NoIcon, NoData, Checkable},
    {OverlayMarkers, 120, nullptr, &App::Plot_OverlayMarkers, NoIcon, NoData, Checkable},
    {ExtractData, 121, &App::Plot_ExtractData, nullptr, NoIcon, NoData, 0},
    {DefineLayout, 122, &App::Plot_SavePlotLayout, nullptr, NoIcon, NoData, 0},
    {SetPlotSize, 123, &App::Plot_ShowPlotSizeDialog, nullptr, NoIcon, NoData, 0},
    {SetPlotView, 125, &App::Plot_ShowPlotViewDialog, nullptr, NoIcon, NoData, 0},
    {RulersGrids, 126, &App::Plot_ShowRulerGridDialog, nullptr, NoIcon, NoData, 0},
    {HidePlotTools, 127, &App::Plot_ShowHidePlotTools, nullptr, NoIcon, NoData, 0},
    // Data
    {OverwriteMode, 130, &App::Data_OverwriteMode, nullptr, NoIcon, NoData, Checkable},
    {InsertMode, 131, &App::Data_InsertMode, nullptr, NoIcon, NoData, Checkable},
    {AppendColumns, 132, &App::Data_AppendColumns, nullptr, NoIcon, NoData, 0},
    {InsertColumn, 133, &App::Data_InsertColumn, nullptr, NoIcon, NoData, 0},
    {DeleteColumn, 134, &App::Data_DeleteColumn, nullptr, NoIcon, NoData, 0},
    {InsertRow, 135, &App::Data_InsertRow, nullptr, NoIcon, NoData, 0},
    {DeleteRow, 136, &App::Data_DeleteRow, nullptr, NoIcon, NoData, 0},
    {AddRows, 137, &App::Data_AddRows, nullptr, NoIcon, NoData, 0},
    {CompressRows, 138, &App::Data_CompressRows, nullptr, NoIcon, NoData, 0},
    {GoToCell, 139, &App::Data_GoToCell, nullptr, NoIcon, NoData, 0},
    {ColumnFormatting, 140, nullptr, &App::Data_ShowHideColumnFormat, NoIcon, NoData, Checkable},
    {ShowPostedNote, 141, &App::Data_ShowHidePostedNote, nullptr, NoIcon, NoData, 0},
    {ShowDataTools, 144, &App::Data_ShowHideDataTools, nullptr, NoIcon, NoData, 0},
    // Functions
    {AscendingSort, 146, &App::Function_AscendingSort, nullptr, NoIcon, NoData, 0},
    {DescendingSort, 147, &App::Function_DescendingSort, nullptr, NoIcon, NoData, 0},
    {CreateSeries, 148, &App::Function_CreateSeries, nullptr, NoIcon, NoData, 0},
    {Transpose, 149, &App::Function_Transpose, nullptr, NoIcon, NoData, 0},
    {SliceData, 150, &App::Function_Slice, nullptr, NoIcon, NoData, 0},
    {BinData, 151, &App::Function_BinData, nullptr, NoIcon, NoData, 0},
    {Statistics, 152, &App::Function_SummaryStats, nullptr, NoIcon, NoData, 0},
    {StudentT, 153, &App::Function_StudentT, nullptr, NoIcon, NoData, 0},
    {Anova, 154, &App::Function_Anova, nullptr, NoIcon, NoData, 0},
    {Wilcoxon, 155, &App::Function_Wilcoxon, nullptr, NoIcon, NoData, 0},
    {KruskalWallis, 156, &App::Function_KW, nullptr, NoIcon, NoData, 0},
    {Friedman, 157, &App::Function_Friedman, nullptr, NoIcon, NoData, 0},
    {Mask, 158, &App::Function_Mask, nullptr, NoIcon, NoData, 0},
    {Unmask, 159, &App::Function_Unmask, nullptr, NoIcon, NoData, 0},
    {InvertMask, 160, &App::Function_InvertMask, nullptr, NoIcon, NoData, 0},
    // Macros
    {ShowMacros, 162, &App::Macros_ShowMacroList, nullptr, NoIcon, NoData, 0},
    {MacroLibrary, 163, &App::Macros_ShowLibrary, nullptr, NoIcon, NoData, 0},
    // Align and Object
    {AlignLeft, 167, &App::Plot_AlignLeft, nullptr, 166, NoData, 0},
    {AlignTop, 168, &App::Plot_AlignTop, nullptr, 170, NoData, 0},
    {AlignHCenter, 169, &App::Plot_AlignHCenter, nullptr, 164, NoData, 0},
    {AlignVCenter, 170, &App::Plot_AlignVCenter, nullptr, 172, NoData, 0},
    {AlignBottom, 171, &App::Plot_AlignBottom, nullptr, 162, NoData, 0},
    {AlignRight, 172, &App::Plot_AlignRight, nullptr, 168, NoData, 0},
    {ShiftUp, 173, &App::Plot_ShiftLevelUp, nullptr, NoIcon, NoData, 0},
    {BringToFront, 174, &App::Plot_ShiftToFront, nullptr, NoIcon, NoData, 0},
    {ShiftDown, 175, &App::Plot_ShiftLevelDown, nullptr, NoIcon, NoData, 0},
    {SendToBack, 176, &App::Plot_ShiftToBack, nullptr, NoIcon, NoData, 0},
    {Group, 177, &App::Plot_GroupSelection, nullptr, NoIcon, NoData, 0},
    {UnGroup, 178, &App::Plot_UnGroupSelection, nullptr, NoIcon, NoData, 0},
    {EditObject, 179, &App::Plot_EditSelectedObject, nullptr, NoIcon, NoData, 0},
    {EditColors, 180, &App::Plot_EditColorPalette, nullptr, NoIcon, NoData, 0},
    {EditArrowHeads, 181, &App::Plot_EditArrowHeads, nullptr, NoIcon, NoData, 0},
    // Curve Fit; the two general-fit entries are told apart by their data.
    {EditGeneralFit, 184, nullptr, nullptr, NoIcon, -1, 0},
    {GeneralFitLibrary, 185, nullptr, nullptr, NoIcon, -2, 0},
    {FitLinear, 187, &App::Fit_Linear, nullptr, NoIcon, NoData, Checkable},
    {FitPolynomial, 188, &App::Fit_Polynomial, nullptr, NoIcon, NoData, Checkable},
    {FitExponential, 189, &App::Fit_Exponential, nullptr, NoIcon, NoData, Checkable},
    {FitLogarithmic, 190, &App::Fit_Logarithmic, nullptr, NoIcon, NoData, Checkable},
    {FitPower, 191, &App::Fit_Power, nullptr, NoIcon, NoData, Checkable},
    {FitSmooth, 192, &App::Fit_Smooth, nullptr, NoIcon, NoData, Checkable},
    {FitWeighted, 193, &App::Fit_Weighted, nullptr, NoIcon, NoData, Checkable},
    {FitSpline, 194, &App::Fit_Spline, nullptr, NoIcon, NoData, Checkable},
    {FitInterpolate, 195, &App::Fit_Interpolate, nullptr, NoIcon, NoData, Checkable},
    {CurveFitOptions, 196, &App::Fit_Options, nullptr, NoIcon, NoData, 0},
    {ExportCurveFits, 197, &App::Fit_ExportAll, nullptr, NoIcon, NoData, 0},
    // Layout
    {NewPosition, 199, &App::Layout_NewPosition, nullptr, NoIcon, NoData, 0},
    {ArrangeLayout, 202, &App::Layout_ArrangePlots, nullptr, NoIcon, NoData, 0},
    {SetBackground, 203, &App::Layout_SetBackground, nullptr, NoIcon, NoData, 0},
    // Windows
    {ShowClipboard, 212, &App::Windows_ShowHideClipboard, nullptr, NoIcon, NoData, 0},
    {ShowMacroCalculator, 213, &App::Windows_ShowHideMacroCalc, nullptr, NoIcon, NoData, 0},
    {ShowFormulaEntry, 214, &App::Windows_ShowHideFormulaEntry, nullptr, NoIcon, NoData, 0},
    {ShowPlotScript, 215, &App::Windows_ShowHidePlotScript, nullptr, NoIcon, NoData, 0},
    {ShowHistory, 216, &App::Windows_ShowHideHistory, nullptr, NoIcon, NoData, 0},
    {ShowAllPlots, 217, &App::Windows_ShowAllPlots, nullptr, NoIcon, NoData, 0},
    {HideAllPlots, 218, &App::Windows_HideAllPlots, nullptr, NoIcon, NoData, 0},
    {CloseAllPlots, 219, &App::Windows_CloseAllPlotWindows, nullptr, NoIcon, NoData, 0},
    {CloseAllData, 220, &App::Windows_CloseAllDataWindows, nullptr, NoIcon, NoData, 0},
    {RenameWindow, 222, &App::Windows_RenameWindow, nullptr, NoIcon, NoData, 0},
};

// The data window's context-menu commands, in no menu of the bar.
const Command PopupCommands[] = {
    {PopupSummaryStats, 245, &App::Function_SummaryStats, nullptr, NoIcon, NoData, 0},
    {PopupPostedNote, 246, &App::Data_ShowHidePostedNote, nullptr, NoIcon, NoData, 0},
    {PopupPlotUpdate, 247, &App::Plot_UpdatePlot, nullptr, NoIcon, NoData, 0},
};

// The column format palette counts as a data window here, so the commands with titles stay visible
// and Undo and Redo keep following the history while the palette is in front.
bool isDataLike(MPWinType type)
{
    return type == DataWindowType || type == ColumnFormatType;
}

// A command chosen while a cell is being edited works on the cells as the
// user sees them: the typed text is entered first, as its own step.
void enterOpenCellEdits(const MPApplication &app)
{
    // The loop runs over a local copy of guarded pointers. Entering an edit may run further code,
    // and a window deleted meanwhile leaves a null pointer that the cast turns into a skipped
    // entry.
    const QVector<QPointer<QWidget>> windows = app.getDataWindowList();
    for (const QPointer<QWidget> &w : windows)
        if (auto *data = qobject_cast<DataWindow *>(w.data()))
            data->enterOpenEdit();
}

// Undo and redo drop a cell edit still open in the window whose history they
// step through: they undo the step the menu names, not the typed text.
void dropOpenCellEdit(const MPApplication &app)
{
    // With no active stack, or with the stack of a window that is not in the data window list, no
    // edit is dropped. Open edits in windows other than the one being undone stay open.
    const QUndoStack *active = app.undoGroup()->activeStack();
    for (const QPointer<QWidget> &w : app.getDataWindowList())
        if (auto *data = qobject_cast<DataWindow *>(w.data()))
            if (active && data->undoStack() == active)
                data->dropOpenEdit();
}

// Taking the table as an array reference lets one function search both command tables with their
// sizes known. The search is linear and returns the first match, so an id should appear once in a
// table. The result points into a constant static table and stays valid for the whole run.
template <std::size_t N>
const Command *findCommand(const Command (&table)[N], IdList id)
{
    for (const Command &command : table)
        if (command.id == id)
            return &command;
    return nullptr;
}

// A command run by its id from a folder below, as its action's own
// connection runs it: the handler alone, without the entry of open cell
// edits that the menu's trigger adds before it.
bool runCommandById(IdList id, bool checked)
{
    // Looks the id up in the main table first and then among the context-menu commands. It goes by
    // the tables and not by the created actions, so an action's enabled state, its visibility and
    // the platform flags have no say here; a caller that cares must check them first.
    MPApplication *app = MPApplication::instance();
    const Command *command = findCommand(Commands, id);
    if (!command)
        command = findCommand(PopupCommands, id);
    // False means that nothing was run: there is no application object, the id is in neither
    // table, or the row has no handler. Undo is such a row, since its trigger lives in a lambda in
    // createMenuActions and cannot be reached by id from here.
    if (!app || !command)
        return false;
    // The checked argument matters for toggle rows only; a slot row ignores it.
    if (command->slot)
        (app->*command->slot)();
    else if (command->toggle)
        (app->*command->toggle)(checked);
    else
        return false;
    // True says that the handler was called, not that the command succeeded, since the handlers
    // return nothing.
    return true;
}
} // namespace

// runCommandById is local to this source file, so handing out its address here is what lets code
// in other folders run a command without including the menus.
void installMenuCommandRunner()
{
    SetMenuCommandRunner(runCommandById);
}

// ---- Command actions and menus

void MPApplication::createMenuActions()
{
    // Turns the table into registered actions. It has to run before createMainMenus, because
    // addMenuItems finds actions by id and silently leaves out those it does not find. The menu
    // bar and the undo group must exist already, as actions are created from them or as their
    // children.
    for (const Command &command : Commands) {
        // A command of another platform is skipped before anything is created, so there is no
        // hidden action to take care of later.
        if (((command.flags & WindowsOnly) && !isWinOS()) || ((command.flags & MacOSOnly) && !isMacOS()))
            continue;
        // Quit is the one row whose text number is not taken from the table on Windows: 35 is used
        // there and 36 elsewhere.
        const int textId = command.id == Quit ? (isWinOS() ? 35 : 36) : command.text;
        const QString text = getMenuString(menuText(textId));
        QAction *action = nullptr;
        const bool undoOrRedo = command.flags & (UndoGroupUndo | UndoGroupRedo);
        // Undo and Redo do not go through the entry of open cell edits that the other actions get.
        // Entering the typed text first would add a new step, and Undo would then take back that
        // step and not the one its text names.
        if (undoOrRedo) {
            // The group keeps the text (Qt adds the blank itself) and state;
            // the trigger is ours.
            action = (command.flags & UndoGroupUndo) ? undoGroupObject->createUndoAction(this, text.trimmed())
                                                     : undoGroupObject->createRedoAction(this, text.trimmed());
            // Cuts only the connections from the action to the group. Those from the group to the
            // action, which update its text and enabled state, run the other way and remain.
            // Without this line one trigger would step the history twice, once through the group's
            // own connection and once through the lambda below.
            disconnect(action, nullptr, undoGroupObject, nullptr);
            const bool undo = command.flags & UndoGroupUndo;
            connect(action, &QAction::triggered, this, [this, undo] {
                // The open edit has to go before the step is taken, so that the stack changes the
                // cells with no half-typed text left over them.
                dropOpenCellEdit(*this);
                undo ? undoGroupObject->undo() : undoGroupObject->redo();
            });
        } else {
            // The parent owns the action: gallery actions are deleted with the menu bar, the
            // others with the application.
            action = new QAction(text, (command.flags & OnMenuBar) ? static_cast<QObject *>(menuBar) : this);
            // Connected before the command's own handler further down. Qt calls the slots of a
            // signal in the order they were connected, so the handler already finds the typed text
            // in the cells. Moving this connection below the handler's would make commands work on
            // the old cell contents.
            connect(action, &QAction::triggered, this, [this] { enterOpenCellEdits(*this); });
        }
        // Icon and data are set only where the row has them. GalleryLine, for example, gets icon 1
        // and data 1, while EditGeneralFit gets no icon but the data -1.
        if (command.icon != NoIcon)
            action->setIcon(getMPIcon(MPIcons::IconId(command.icon)));
        if (command.data != NoData)
            action->setData(command.data);
        if (command.flags & Checkable)
            action->setCheckable(true);
        // A hidden action is still added to its menu and bound to its handler; it waits there
        // until other code makes it visible, as setMainMenusVisible does for CutTitles.
        if (command.flags & Hidden)
            action->setVisible(false);
        if (command.flags & MadeVisible)
            action->setVisible(true);
        if (command.flags & AboutRole)
            action->setMenuRole(QAction::AboutRole);
        if (command.flags & PreferencesRole)
            action->setMenuRole(QAction::PreferencesRole);
        if (command.flags & QuitRole)
            action->setMenuRole(QAction::QuitRole);
        // On Windows this one shortcut works whichever window of the application is active, and
        // not just in a window that shows the menu holding the action.
        if (command.id == FileClose && isWinOS())
            action->setShortcutContext(Qt::ApplicationShortcut);
        // Registration makes the action reachable through getMenuItemAction, which the menu
        // building and the state code in this file rely on.
        registerAction(command.id, action);
        // A toggle handler gets the state after the click. An action that is not checkable sends
        // false on each trigger, so the handler of BinaryMode, whose row lacks Checkable, cannot
        // read the wanted mode from its argument.
        if (command.slot)
            connect(action, &QAction::triggered, this, command.slot);
        else if (command.toggle)
            connect(action, &QAction::triggered, this, command.toggle);
        // The gallery shortcut starts on Line.
        if (command.id == GalleryLine)
            registerAction(GalleryShortcut, action);
    }
}

// Only the id, text and slot of these rows are used, so a new row must have a slot; a toggle,
// icon, data value or flag given there would have no effect. Unlike the menu actions, these are
// not connected to the entry of open cell edits.
void MPApplication::createPopupMenuActions()
{
    for (const Command &command : PopupCommands) {
        auto *action = new QAction(getMenuString(menuText(command.text)), this);
        registerAction(command.id, action);
        connect(action, &QAction::triggered, this, command.slot);
    }
}

// Appends a submenu at the current end of the parent, which owns it, and files it under its menu
// id for getMenu. Call it at the point where the submenu should appear among the items.
QMenu *MPApplication::addSubmenu(QMenu *parent, MPMenuId id, MenuStrings::MenuStringId title,
                                 MenuActionIds::IdList titleCommand)
{
    QMenu *menu = parent->addMenu(getMenuString(title));
    menus.insert(id, menu);
    // The submenu's title is an action too. Filed under a command id, it can be found and changed
    // like any other command; with NoCommand it is reachable only through the menu.
    if (titleCommand != NoCommand)
        registerAction(titleCommand, menu->menuAction());
    return menu;
}

// Appends the items in the given order, after whatever the menu already holds. Long menus are
// therefore built from several calls with addSubmenu calls in between. The actions are added by
// pointer and not copied, so the menu shows their later changes.
void MPApplication::addMenuItems(QMenu *menu, std::initializer_list<int> items)
{
    for (const int item : items) {
        if (item == Separator) {
            menu->addSeparator();
            continue;
        }
        // Commands of another platform have no action and are left out.
        if (QAction *action = getMenuItemAction(IdList(item)))
            menu->addAction(action);
    }
}

// Builds the whole tree once. The order of the topMenu calls is the order on the bar, and within a
// menu the order of the calls is the order of the entries. The actions must already be registered
// by createMenuActions.
void MPApplication::createMainMenus()
{
    // Creates a menu on the bar and files it under its id, which is how the state functions below
    // find it again.
    const auto topMenu = [this](MPMenuId id, int title) {
        QMenu *menu = menuBar->addMenu(getMenuString(menuText(title)));
        menus.insert(id, menu);
        return menu;
    };
    // A style of its own draws the menu's pictures large; the application keeps it.
    const auto withLargeIcons = [this](QMenu *menu) {
        auto *style = new MPProxyStyle;
        // setStyle does not take ownership of the style. Without a parent the style object would
        // never be deleted.
        style->setParent(this);
        menu->setStyle(style);
    };
    // A list submenu starts with one placeholder entry, registered under its command id.
    const auto placeholder = [this](QMenu *menu, int text, IdList id, bool enabled) {
        // The entry is registered so that it can be found by its command id, and returned for
        // callers that connect it themselves. A list that starts empty passes false, which shows
        // its text but does not let it be chosen.
        QAction *entry = menu->addAction(getMenuString(menuText(text)));
        entry->setEnabled(enabled);
        registerAction(id, entry);
        return entry;
    };

    QMenu *file = topMenu(FileMenuId, 8);
    addMenuItems(file, {FileNew, FileOpen, FileMerge, FileClose, FileCloseNoSave, UpdateReturn, UpdateObject,
                        FileSave, FileSaveAs, Separator});
    // Added between two addMenuItems calls so that Import and Export land after the save commands
    // and before Preferences.
    addMenuItems(addSubmenu(file, ImportMenuId, menuText(26), ImportMenu),
                 {ImportNewMacros, ImportAppendMacros, Separator, ImportStyle, ImportProgramText});
    addMenuItems(addSubmenu(file, ExportMenuId, menuText(27), ExportMenu),
                 {ExportMacros, ExportStyle, ExportProgramText});
    addMenuItems(file, {Separator, Preferences, Separator, PageSetup, NewLayout, Print, Separator});
    // The submenu is created empty; no entry is put into it here.
    addSubmenu(file, RecentFilesMenuId, menuText(32), RecentFilesMenu);
    addMenuItems(file, {Separator, Quit});

    QMenu *edit = topMenu(EditMenuId, 44);
    // The plain and the editor versions of Undo and Redo stand next to each other, so switching
    // between them with Edit_ShowUndoRedo leaves the menu looking the same. The title versions of
    // Cut, Copy, Paste and Clear are placed beside their plain commands as well.
    addMenuItems(edit, {Undo, EditorUndo, Redo, EditorRedo, Separator, Cut, CutTitles, Copy, CopyTitles, Paste,
                        PasteTitles, Clear, ClearTitles, BinaryMode, Separator, Find, FindAgain, SelectAll,
                        Duplicate, Separator, ClearData, Separator});
    // addMenuItems would leave out the two commands on other platforms by itself, but it would
    // still add the separator, hence the check around the whole call.
    if (isWinOS())
        addMenuItems(edit, {CopyOleObject, OleOptions, Separator});
    addMenuItems(edit, {EditText});

    QMenu *gallery = topMenu(GalleryMenuId, 72);
    withLargeIcons(gallery);
    // The three groups are created before any item is added, which puts them at the top of the
    // gallery; they are filled further down.
    QMenu *linear = addSubmenu(gallery, LinearMenuId, menuText(73), LinearMenu);
    QMenu *stat = addSubmenu(gallery, StatMenuId, menuText(83), StatMenu);
    QMenu *bar = addSubmenu(gallery, BarMenuId, menuText(91), BarMenu);
    linear->menuAction()->setIcon(getMPIcon(MPIcons::GalleryLinearGroup));
    stat->menuAction()->setIcon(getMPIcon(MPIcons::GalleryStatGroup));
    bar->menuAction()->setIcon(getMPIcon(MPIcons::GalleryBarGroup));
    // A style set on a menu does not pass to its submenus, so each group needs the large icons set
    // for itself.
    for (QMenu *menu : {linear, stat, bar})
        withLargeIcons(menu);
    addMenuItems(linear, {GalleryLine, GalleryScatter, GalleryDoubleY, GalleryDoubleX, GalleryDoubleXY, GalleryHiLo,
                          GalleryStep, GalleryFill, GalleryBubble});
    addMenuItems(stat, {GalleryProb, GalleryXYProb, GalleryHistogram, GalleryBox, GalleryPercentile, GalleryDot,
                        GallerySummary});
    addMenuItems(bar, {GalleryHorizBar, GalleryStackBar, GalleryDoubleYBar, GalleryFloatingBar, GalleryColumn,
                       GalleryStackColumn, GalleryDoubleYColumn, GalleryFloatingColumn});
    addMenuItems(gallery, {GalleryPolar, GalleryPie, GalleryFunction, GalleryText, GalleryTemplate});

    addMenuItems(topMenu(PlotMenuId, 105),
                 {MenuActionIds::AxisOptions, PlotOptions, MenuActionIds::VariableSettings, Separator, AutoLink, UpdatePlot, DisplayLegend,
                  DisplayTitle, DisplayEquation, Separator, TextOptions, ValueLabelFormat, EquationLabelFormat,
                  Separator, ErrorBars, AddValues, OverlayMarkers, Separator, ExtractData, DefineLayout,
                  SetPlotSize, SetPlotView, RulersGrids, HidePlotTools});

    addMenuItems(topMenu(DataMenuId, 129),
                 {OverwriteMode, InsertMode, Separator, AppendColumns, InsertColumn, DeleteColumn, InsertRow,
                  DeleteRow, AddRows, CompressRows, GoToCell, Separator, ColumnFormatting, ShowPostedNote,
                  ShowDataTools});

    addMenuItems(topMenu(FunctionsMenuId, 145),
                 {AscendingSort, DescendingSort, Separator, CreateSeries, Separator, Transpose, SliceData, BinData,
                  Statistics, StudentT, Anova, Wilcoxon, KruskalWallis, Friedman, Separator, Mask, Unmask,
                  InvertMask});

    addMenuItems(topMenu(MacrosMenuId, 161), {ShowMacros, MacroLibrary, Separator});

    QMenu *object = topMenu(ObjectMenuId, 165);
    QMenu *align = addSubmenu(object, AlignMenuId, menuText(166), AlignMenu);
    withLargeIcons(align);
    addMenuItems(align, {AlignLeft, AlignTop, AlignHCenter, AlignVCenter, AlignBottom, AlignRight});
    addMenuItems(object, {Separator, ShiftUp, BringToFront, Separator, ShiftDown, SendToBack, Separator, Group,
                          UnGroup, Separator, EditObject, EditColors, EditArrowHeads});

    QMenu *curveFit = topMenu(CurveFitMenuId, 182);
    // The submenu stays empty until buildGeneralFitMenu fills it, which also adds its two fixed
    // commands.
    QMenu *general = addSubmenu(curveFit, GeneralFitMenuId, menuText(183), GeneralFitMenu);
    addMenuItems(curveFit, {Separator, FitLinear, FitPolynomial, FitExponential, FitLogarithmic, FitPower,
                            Separator, FitSmooth, FitWeighted, FitSpline, FitInterpolate, Separator,
                            CurveFitOptions, ExportCurveFits});

    QMenu *layout = topMenu(LayoutMenuId, 198);
    addMenuItems(layout, {NewPosition, Separator});
    QMenu *selectPlot = addSubmenu(layout, SelectPlotMenuId, menuText(200), SelectPlotMenu);
    // Disabled, since there is no plot to choose when the menus are built.
    placeholder(selectPlot, 201, SelectPlotEntry, false);
    addMenuItems(layout, {Separator, ArrangeLayout, Separator, SetBackground});

    QMenu *windows = topMenu(WindowsMenuId, 204);
    QMenu *hideWindow = addSubmenu(windows, HideWindowMenuId, menuText(205), HideWindowMenu);
    placeholder(hideWindow, 206, HideWindowEntry, false);
    windows->addSeparator();
    QMenu *showData = addSubmenu(windows, ShowDataMenuId, menuText(207), ShowDataMenu);
    placeholder(showData, 208, ShowDataEntry, false);
    windows->addSeparator();
    QMenu *showPlot = addSubmenu(windows, ShowPlotMenuId, menuText(209), ShowPlotMenu);
    placeholder(showPlot, 210, ShowPlotEntry, false);
    windows->addSeparator();
    // Created without a title command, so only the menu id leads to this submenu. Its title and
    // its single entry use the same string, 211.
    QMenu *showLayout = addSubmenu(windows, ShowLayoutMenuId, menuText(211));
    // Unlike the other placeholders this entry is enabled and is connected directly to its
    // handler, so it works as a command from the start.
    QAction *layoutEntry = placeholder(showLayout, 211, ShowLayoutEntry, true);
    connect(layoutEntry, &QAction::triggered, this, &MPApplication::Windows_ShowLayout);
    addMenuItems(windows, {Separator, ShowClipboard, ShowMacroCalculator, ShowFormulaEntry, ShowPlotScript,
                           ShowHistory, Separator, ShowAllPlots, HideAllPlots, CloseAllPlots, CloseAllData,
                           Separator, RenameWindow});

    QMenu *help = topMenu(HelpMenuId, 1);
    addMenuItems(help, {HelpContents, Tutorial, Manual, Separator, WebSite});
    // On macOS About moves to the application menu, so no separator is left behind.
    if (!isMacOS())
        help->addSeparator();
    addMenuItems(help, {About});

    connect(file, &QMenu::aboutToShow, this, &MPApplication::File_AboutToShow);
    // Qt hides a menu before it triggers the chosen entry. The queued connection puts the hide
    // handler off until control is back in an event loop, so it does not change any state ahead of
    // the chosen command. The same holds for the Edit menu.
    connect(file, &QMenu::aboutToHide, this, &MPApplication::File_AboutToHide, Qt::QueuedConnection);
    connect(edit, &QMenu::aboutToShow, this, &MPApplication::Edit_AboutToShow);
    connect(edit, &QMenu::aboutToHide, this, &MPApplication::Edit_AboutToHide, Qt::QueuedConnection);
    // One connection on the menu covers its present and later entries, so rebuilding the list
    // needs no new connections. The handler receives the chosen action and can tell the entries
    // apart by their data. The lists of plots and windows below work the same way.
    connect(general, &QMenu::triggered, this, &MPApplication::Fit_GeneralMenu);
    connect(layout, &QMenu::aboutToShow, this, &MPApplication::Layout_AboutToShow);
    connect(selectPlot, &QMenu::triggered, this, &MPApplication::Layout_SelectPlot);
    connect(windows, &QMenu::aboutToShow, this, &MPApplication::Windows_AboutToShow);
    connect(hideWindow, &QMenu::triggered, this, &MPApplication::Windows_SelectHideWindowFromList);
    connect(showData, &QMenu::triggered, this, &MPApplication::Windows_SelectDataWindowFromList);
    connect(showPlot, &QMenu::triggered, this, &MPApplication::Windows_SelectPlotWindowFromList);
}

// ---- Menu states by front-window type

void MPApplication::setMenuVisible(MPMenuId id, bool visible)
{
    // Visibility is set on the menu's title action, which is what a bar shows. An id without a
    // menu is ignored.
    if (QMenu *menu = getMenu(id))
        menu->menuAction()->setVisible(visible);
}

// Sets a state for single commands whatever menu they are in. Ids without an action, as for
// commands of another platform, are passed over, so callers need no platform checks.
void MPApplication::setItemsEnabled(std::initializer_list<MenuActionIds::IdList> ids, bool enabled)
{
    for (const IdList id : ids) {
        if (QAction *action = getMenuItemAction(id))
            action->setEnabled(enabled);
    }
}

// Sets each entry and goes down into submenus, so one call covers the whole branch. It overwrites
// the state of single items; finer settings have to be made after it. A null menu is accepted,
// which lets callers pass the result of getMenu directly.
void MPApplication::setAllMenuItemsEnabled(QMenu *menu, bool enabled)
{
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        item->setEnabled(enabled);
        if (item->menu())
            setAllMenuItemsEnabled(item->menu(), enabled);
    }
}

// Switches the titles only and leaves the items inside as they are, so turning the menus on again
// brings back their earlier states. File, Windows and Help are not in the list and stay usable.
void MPApplication::setMainMenusEnabled(bool enabled)
{
    for (const MPMenuId id : {EditMenuId, GalleryMenuId, PlotMenuId, DataMenuId, FunctionsMenuId, MacrosMenuId,
                              ObjectMenuId, CurveFitMenuId, LayoutMenuId}) {
        if (QMenu *menu = getMenu(id))
            menu->menuAction()->setEnabled(enabled);
    }
}

// Brings the menus in line with a new front window: first which menus and commands are seen and
// how Save is named, then what is enabled. The second step resets whole menus for most types, so
// adjustments that depend on a window's contents or selection must be made after this call.
void MPApplication::setCurrentWindowMenus(MPWinType type)
{
    setMainMenusVisible(type);
    enableMainMenuItems(type);
}

void MPApplication::setMainMenusVisible(MPWinType type)
{
    // The title commands make sense for columns only, so they are shown for a data window or the
    // column palette and hidden for any other type, including those handled by the default branch
    // below.
    for (const IdList id : {CutTitles, CopyTitles, PasteTitles, ClearTitles}) {
        if (QAction *action = getMenuItemAction(id))
            action->setVisible(isDataLike(type));
    }
    const auto showDataMenus = [this](bool on) {
        for (const MPMenuId id : {DataMenuId, FunctionsMenuId, MacrosMenuId})
            setMenuVisible(id, on);
    };
    // The text numbers of Save and Save As move together, five apart: 17 and 22 for data, 18 and
    // 23 for a plot, 19 and 24 for a layout, 20 and 25 for a plot script.
    int saveText = 17;
    int saveAsText = 22;
    switch (type) {
    case DataWindowType:
    case ColumnFormatType:
    case FormulaEntryType:
    case MacroCalculatorType:
    case PlotScriptType:
        // The windows of this group are used along with data, so they share its menus and differ
        // only in the save texts of the plot script.
        showDataMenus(true);
        setMenuVisible(ObjectMenuId, false);
        setMenuVisible(CurveFitMenuId, false);
        setMenuVisible(LayoutMenuId, false);
        if (type == PlotScriptType) {
            saveText = 20;
            saveAsText = 25;
        }
        break;
    // Object and Curve Fit replace the data menus while a plot is in front. A layout also gets
    // Object, but has the Layout menu in place of Curve Fit.
    case PlotWindowType:
        showDataMenus(false);
        setMenuVisible(ObjectMenuId, true);
        setMenuVisible(CurveFitMenuId, true);
        setMenuVisible(LayoutMenuId, false);
        saveText = 18;
        saveAsText = 23;
        break;
    case LayoutWindowType:
        showDataMenus(false);
        setMenuVisible(ObjectMenuId, true);
        setMenuVisible(CurveFitMenuId, false);
        setMenuVisible(LayoutMenuId, true);
        saveText = 19;
        saveAsText = 24;
        break;
    // Leaving the menu titles alone means that they keep the visibility given by the window that
    // was in front before.
    default:
        // The clipboard, the history palette and no window change no menu.
        break;
    }
    // Reached for each type, the default branch included, so the texts go back to 17 and 22 there
    // even though the menu titles keep their visibility.
    if (QAction *save = getMenuItemAction(FileSave))
        save->setText(getMenuString(menuText(saveText)));
    if (QAction *saveAs = getMenuItemAction(FileSaveAs))
        saveAs->setText(getMenuString(menuText(saveAsText)));
}

// Each call handles one menu, and no command stands in two of them, so none undoes the work of
// another. A new menu with states of its own needs a call here and a row in the baseline table.
// The Help menu has neither and keeps its states.
void MPApplication::enableMainMenuItems(MPWinType type)
{
    enableFileMenuItems(type);
    enableEditMenuItems(type);
    enableGalleryMenuItems(type);
    enablePlotMenuItems(type);
    enableObjectMenuItems(type);
    enableCurveFitMenuItems(type);
    enableDataMenuItems(type);
    enableFunctionMenuItems(type);
    enableMacroMenuItems(type);
    enableLayoutMenuItems(type);
    enableWindowsMenuItems(type);
}

namespace {
// What a front-window type does to a whole menu before single items change.
enum Baseline : char { Keep, On, Off };
// Bits 0 to 10 are the window types; bit 11 stands for any other value.
constexpr int TypeSlots = 12;
// The lowest twelve bits, 4095, which covers the window types and the slot for other values.
// Combined with the complement of a mask it expresses all types but a few.
constexpr unsigned AllTypes = (1u << TypeSlots) - 1;

// Maps a type to its column in the tables. A value outside the known range goes to the last slot,
// 11, instead of reading past the array. The tables are indexed by the numeric value, so adding or
// reordering window types means changing them as well.
int typeSlot(MPWinType type)
{
    return type >= DataWindowType && type <= NoWindowType ? int(type) : TypeSlots - 1;
}

// Builds the bit mask of a rule from slot numbers. For example, types({0, 7}) gives 1 + 128 = 129,
// and AllTypes & ~129 leaves 3966, the mask for every slot except 0 and 7.
constexpr unsigned types(std::initializer_list<int> list)
{
    unsigned mask = 0;
    for (const int type : list)
        mask |= 1u << type;
    return mask;
}

// The first step for one menu: what happens to all its items together for each type.
struct MenuBaseline {
    MPMenuId menu;
    // Types 0 to 10, then any other value.
    Baseline byType[TypeSlots];
};

// The second step: an exception for some of a menu's items. Types outside the mask keep what the
// baseline gave them.
struct ItemRule {
    MPMenuId menu;
    // Bit n set means that the rule holds for slot n.
    unsigned types;
    // The state given to the items when the rule matches; the rule never sets the opposite state
    // for types that do not match.
    bool enabled;
    QVector<IdList> items;
};

// One row for each menu, read by column for a given type. With type 1, for instance, the Plot row
// says On while the Data, Functions and Macros rows say Off. Keep leaves the items as the previous
// front window had them, which is not the same as On.
const MenuBaseline Baselines[] = {
    {FileMenuId, {On, On, On, On, On, On, On, On, On, On, On, On}},
    {EditMenuId, {On, On, On, On, On, On, Off, On, Keep, Off, Off, Keep}},
    {GalleryMenuId, {On, On, Off, On, On, Off, Off, On, Keep, Off, Off, Keep}},
    {PlotMenuId, {Off, On, Off, Off, Off, Off, Off, Off, Keep, Off, Off, Keep}},
    {ObjectMenuId, {On, On, On, On, On, On, Off, On, On, On, Off, On}},
    {CurveFitMenuId, {On, On, On, On, On, On, Off, On, On, On, Off, On}},
    {DataMenuId, {On, Off, Off, Off, Off, Off, Off, On, Keep, Off, Off, Keep}},
    {FunctionsMenuId, {On, Off, Off, On, On, Off, Off, On, Keep, Off, Off, Keep}},
    {MacrosMenuId, {On, Off, Off, On, On, Off, Off, On, Keep, Off, Off, Keep}},
    {LayoutMenuId, {On, On, On, On, On, On, Off, On, On, On, Off, On}},
    {WindowsMenuId, {On, On, On, On, On, On, On, On, On, On, On, On}},
};

// The single items each type changes after its baseline, in this order.
const QVector<ItemRule> &itemRules()
{
    // Built on the first call and then kept. Rules can switch items off after an On baseline or
    // back on after an Off one: for type 5 the Macros menu is switched off as a whole and its two
    // commands are then enabled again. Where two rules touch the same item for the same type, the
    // later one decides.
    static const QVector<ItemRule> rules = {
        {FileMenuId, AllTypes & ~types({0, 7}), false, {FileMerge}},
        {FileMenuId, types({3, 4, 6}), false, {FileSave, FileSaveAs}},
        {FileMenuId, types({5, 6}), false, {Print, PageSetup}},
        {EditMenuId, types({0, 7}), false, {Duplicate}},
        {EditMenuId, types({1, 2}), false,
         {Undo, Redo, Cut, Clear, Find, FindAgain, Duplicate, ClearData, BinaryMode}},
        {EditMenuId, types({3, 4}), false, {Undo, Redo, Duplicate, ClearData, BinaryMode}},
        {EditMenuId, types({5}), false,
         {Undo, Redo, Cut, Copy, Paste, Clear, Find, FindAgain, SelectAll, Duplicate, ClearData, BinaryMode}},
        {EditMenuId, AllTypes, false, {CopyOleObject, OleOptions}},
        // Only a plot window's own adjustment may offer the template.
        {GalleryMenuId, types({0, 1, 3, 4, 7}), false, {GalleryTemplate}},
        // Without a plot in front the dialogs edit the master settings.
        {PlotMenuId, types({0, 3, 4, 7}), true, {MenuActionIds::AxisOptions, PlotOptions, MenuActionIds::VariableSettings, AutoLink}},
        {PlotMenuId, types({1}), false, {ExtractData}},
        {PlotMenuId, types({2}), true, {TextOptions, SetPlotView, RulersGrids, HidePlotTools}},
        // Nothing is selected yet; the window's own adjustment follows its selection.
        {ObjectMenuId, types({1, 2}), false, {ShiftUp, BringToFront, ShiftDown, SendToBack, Group, UnGroup, EditObject}},
        {CurveFitMenuId, types({1}), false, {ExportCurveFits}},
        {MacrosMenuId, types({5}), true, {ShowMacros, MacroLibrary}},
        {WindowsMenuId, types({3, 4, 5, 6}), false, {RenameWindow}},
    };
    return rules;
}
} // namespace

// Applies the baseline and then the matching rules, and the order matters because the baseline
// overwrites each item of the menu. For type 3 the Edit menu is first enabled as a whole, then
// Undo, Redo, Duplicate, ClearData and BinaryMode are disabled, and last the two OLE commands.
void MPApplication::applyMenuRules(MPMenuId id, MPWinType type)
{
    const int slot = typeSlot(type);
    for (const MenuBaseline &baseline : Baselines) {
        // Keep skips the baseline only; rules whose mask includes the slot still apply below. On
        // slot 8, for example, the Edit items keep their states except for the OLE commands, which
        // are disabled.
        if (baseline.menu == id && baseline.byType[slot] != Keep)
            setAllMenuItemsEnabled(getMenu(id), baseline.byType[slot] == On);
    }
    for (const ItemRule &rule : itemRules()) {
        // Tests the bit of the slot and not of the raw type, so a value outside the known range
        // matches rules that include bit 11, such as those made from AllTypes.
        if (rule.menu != id || !(rule.types & (1u << slot)))
            continue;
        for (const IdList item : rule.items) {
            if (QAction *action = getMenuItemAction(item))
                action->setEnabled(rule.enabled);
        }
    }
}

void MPApplication::enableFileMenuItems(MPWinType type)
{
    applyMenuRules(FileMenuId, type);
}

void MPApplication::enableEditMenuItems(MPWinType type)
{
    applyMenuRules(EditMenuId, type);
    // The baseline has just switched Undo and Redo on without regard to the history. The group
    // updates its actions only when its own state changes, so the true state has to be read again
    // here, or both could be offered with nothing to undo.
    if (isDataLike(type)) {
        setItemsEnabled({Undo}, undoGroupObject->canUndo());
        setItemsEnabled({Redo}, undoGroupObject->canRedo());
    }
}

void MPApplication::enableGalleryMenuItems(MPWinType type)
{
    applyMenuRules(GalleryMenuId, type);
}

void MPApplication::enablePlotMenuItems(MPWinType type)
{
    applyMenuRules(PlotMenuId, type);
}

void MPApplication::enableObjectMenuItems(MPWinType type)
{
    applyMenuRules(ObjectMenuId, type);
    // The entries inside Align already have their state from the Object baseline, which goes down
    // into submenus. This enables the submenu itself for the two window types that hold objects to
    // align.
    QMenu *align = getMenu(AlignMenuId);
    if (align && (type == PlotWindowType || type == LayoutWindowType))
        align->setEnabled(true);
}

void MPApplication::enableCurveFitMenuItems(MPWinType type)
{
    applyMenuRules(CurveFitMenuId, type);
}

void MPApplication::enableDataMenuItems(MPWinType type)
{
    applyMenuRules(DataMenuId, type);
}

void MPApplication::enableFunctionMenuItems(MPWinType type)
{
    applyMenuRules(FunctionsMenuId, type);
    // These commands work on selected cells, so after the baseline they depend on the selection.
    // The other front windows in the condition have no cells of their own; the data window that
    // counts is the one found by searching the window order.
    if (type == DataWindowType || type == FormulaEntryType || type == MacroCalculatorType ||
        type == ColumnFormatType) {
        const auto *data = qobject_cast<DataWindow *>(findFrontWindowOfType(DataWindowType, true, false));
        // Without a data window the expression is false and the commands are disabled. The
        // statistics and mask commands are not in the list and keep the state the baseline gave
        // them.
        setItemsEnabled({AscendingSort, DescendingSort, CreateSeries, Transpose, SliceData, BinData},
                        data && data->hasSelection());
    }
}

void MPApplication::enableMacroMenuItems(MPWinType type)
{
    applyMenuRules(MacrosMenuId, type);
}

void MPApplication::enableLayoutMenuItems(MPWinType type)
{
    applyMenuRules(LayoutMenuId, type);
}

void MPApplication::enableWindowsMenuItems(MPWinType type)
{
    applyMenuRules(WindowsMenuId, type);
}

// Carries the stored settings over to the menu, so it must come after the actions have been
// created.
void MPApplication::setAllMenuStates()
{
    setInsertOverwriteMode(miscSettingsRecord.overwriteMode);
    Edit_SetBinaryMode(miscSettingsRecord.binaryClipboard);
}

// Stores the mode and shows it through the command's text, since the action has no check mark: 58
// for binary, 59 otherwise. If the action does not exist, the setting is left unchanged as well.
void MPApplication::Edit_SetBinaryMode(bool isBinaryMode)
{
    QAction *action = getMenuItemAction(BinaryMode);
    if (!action)
        return;
    miscSettingsRecord.binaryClipboard = isBinaryMode;
    action->setText(getMenuString(menuText(isBinaryMode ? 58 : 59)));
}

// Shows or hides one of the two pairs and does not touch the other, so changing from one to the
// other takes two calls.
void MPApplication::Edit_ShowUndoRedo(bool visible, bool editorMode)
{
    // The offset relies on the order of the ids: Undo, Redo, EditorUndo and EditorRedo must follow
    // one another in IdList, so that Undo + 2 is EditorUndo and Redo + 2 is EditorRedo. An id
    // inserted among them would make this switch the wrong commands.
    const int offset = editorMode ? 2 : 0;
    for (const IdList id : {IdList(Undo + offset), IdList(Redo + offset)}) {
        if (QAction *action = getMenuItemAction(id))
            action->setVisible(visible);
    }
}

// ---- Shortcuts

void MPApplication::clearMainMenuCmdKeys()
{
    // Covers each registered action, submenu titles and list entries included. The pointers are
    // guarded because entries of rebuilt lists may be deleted while still registered; those read
    // as null and are skipped.
    for (const QPointer<QAction> &action : qAsConst(menuActions)) {
        if (action)
            action->setShortcut(QKeySequence());
    }
}

// ---- Menus built from lists

void MPApplication::buildGeneralFitMenu(const GeneralFitTable &library)
{
    QMenu *menu = getMenu(GeneralFitMenuId);
    if (!menu)
        return;
    // The old entries go before the new ones are added, since this function may be called again
    // whenever the library changes. The action list is emptied with them so that it holds no
    // entries from the previous build.
    clearListMenu(menu);
    generalFitActions.clear();
    // The two fixed commands belong to the application and not to this menu, so the same actions
    // can be added back on each rebuild.
    addMenuItems(menu, {EditGeneralFit, GeneralFitLibrary, Separator});
    for (int i = 0; i < library.getFitCount(); ++i) {
        QAction *fit = menu->addAction(library.getFitName(i));
        fit->setCheckable(true);
        // The entry carries the fit's id and not its position. The fixed commands use -1 and -2 in
        // the same place, so an id with one of these values could not be told from them.
        fit->setData(library.getFitIdFromIndex(i));
        // Holds the fits alone, in library order, so entry i of the list belongs to fit i. The
        // fixed commands and the separator are not counted.
        generalFitActions.append(fit);
    }
}

// Adds one entry for each open plot after whatever the menu already holds; it does not clear the
// menu, so the caller must do that before a rebuild. With no plots nothing is added.
void MPApplication::buildLayoutPlotSelectionMenu(QMenu *menu, bool withShortcut)
{
    if (!menu)
        return;
    int position = 0;
    // Runs from the end of the list so that the plot added last comes first in the menu.
    for (int i = plotWindowList.size() - 1; i >= 0; --i) {
        const auto *plot = qobject_cast<PlotWindow *>(plotWindowList.at(i).data());
        if (!plot)
            continue;
        QAction *entry = menu->addAction(plot->getWindowName());
        // The data is the position among the live plots counted from the newest, not the index in
        // plotWindowList. With four list entries of which index 2 is gone, the indexes 3, 1 and 0
        // get the positions 0, 1 and 2. Code that turns the data back into a window must count the
        // same way and skip dead entries too.
        entry->setData(position);
        // The shortcut reaches the newest plot.
        if (position == 0 && withShortcut)
            registerListEntry(SelectPlotEntry, entry);
        ++position;
    }
}

// ---- Recent fonts

void MPApplication::InitRecentFontList()
{
    // Private families are fonts the system keeps for its own interface. They are left out of the
    // installed list, so a preferred font that matches one of them is not offered.
    QStringList installed;
    const QStringList families = QFontDatabase().families();
    for (const QString &family : families) {
        if (!family.isEmpty() && !QFontDatabase().isPrivateFamily(family))
            installed.append(family);
    }
    // The list starts afresh, so calling this again discards the fonts gathered since the last
    // call.
    recentFonts.clear();
    // The second choice depends on the platform; the others are the same everywhere.
    const MiscStrings::MiscStringId preferred[] = {
        MiscStrings::Misc470, isWinOS() ? MiscStrings::Misc477 : MiscStrings::Misc471, MiscStrings::Misc472,
        MiscStrings::Misc478, MiscStrings::Misc474};
    for (const MiscStrings::MiscStringId id : preferred) {
        const QString family = getMiscString(id);
        // A negative result means that the family is not installed. Such a font is passed over
        // without a message, so the list may start with fewer than the five preferred fonts.
        if (IsFontInList(family, installed) >= 0)
            AddRecentFont(family, true);
    }
    // The fonts from the preferences are added without checking that they are installed, unlike
    // the preferred ones above.
    for (const DefaultFonts::Entry entry : {DefaultFonts::General, DefaultFonts::Title, DefaultFonts::Fixed})
        AddRecentFont(defaultFontsRecord.font(entry).family(), true);
}
