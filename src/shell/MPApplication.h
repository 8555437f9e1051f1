#pragma once

#include "shell/DataWindowSettings.h"
#include "shell/DefaultFonts.h"
#include "shell/DefaultWindowPositions.h"
#include "shell/FileSettings.h"
#include "shell/MenuActionIds.h"
#include "shell/MenuCmdKeys.h"
#include "shell/MiscSettings.h"
#include "shell/WindowBase.h"
#include "core/ImageSettings.h"
#include "core/NumberSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/FileTypes.h"
#include "resources/MPCursors.h"
#include "resources/MPIcons.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"

#include "core/Geometry.h"
#include "core/PaperSize.h"
#include "core/RecentFiles.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <memory>

class Attributes;
class CalcEqnList;
class Calculator;
class DataWindow;
class FormulaEntry;
class GeneralFitTable;
class LayoutWindow;
class MPSplash;
class MacroCalculator;
class MPTableDefaults;
class PlotDefaults;
class PlotSettings;
class PlotScriptWindow;
class PlotWindow;
class QMenu;
class QMenuBar;
class QMessageBox;
class QUndoGroup;
class TextCodecList;
class TextFormatRecord;
class QTimer;
struct ExitSettings;
class WaitingSpinnerWidget;
class PasteboardMime;

// The program's application object: owner of the string, file-type, icon and
// cursor tables, of every program-wide settings record, of the window
// registry and the single-instance windows, and of the start-up sequence.
class MPApplication : public QApplication
{
    Q_OBJECT
public:
    // Full runs the whole start-up; InitOnly runs init() only: no splash, no
    // windows, no timers, no preferences or start-up files (tests use it).
    enum class StartupMode { Full, InitOnly };

    MPApplication(int &argc, char **argv, StartupMode mode = StartupMode::Full);
    ~MPApplication() override;

    // The services the full start-up installs for the layers below (plot
    // rebuilds, the plot dialogs, the document readers and writers, the
    // plot-script commands). A test that starts InitOnly calls it to run
    // commands as the program does.
    static void installStartupServices();

    static MPApplication *instance() { return static_cast<MPApplication *>(QCoreApplication::instance()); }

    StartupMode startupMode() const { return mode; }
    bool isAppStarted() const { return appStarted; }
    MPSplash *getSplash() const { return splash; }

    // Tables.
    QString getMenuString(MenuStrings::MenuStringId id) const;
    QString getMiscString(MiscStrings::MiscStringId id) const;
    QString getErrorString(ErrorStrings::ErrorStringId id) const;
    QIcon getMPIcon(MPIcons::IconId id) const;
    QCursor getMPCursor(MPCursors::CursorId id) const;
    QString getFileExtension(FileTypes::FileTypeId id) const;
    FileTypes::FileTypeId mapFileExtension(const QString &extension) const;
    FileTypes::FileTypeId checkFileExtension(const QString &extension, FileTypes::FileTypeId defaultId) const;
    bool recognizeFileExtension(const QString &extension) const;
    QString addFileExtension(const QString &name, FileTypes::FileTypeId id) const;
    QString replaceFileExtension(const QString &path, FileTypes::FileTypeId id) const;
    QMenuBar *getMenuBar() const { return menuBar; }
    // The action of a command, or null for an id without one.
    QAction *getMenuItemAction(MenuActionIds::IdList id) const { return menuActions.value(id).data(); }
    QMenu *getMenu(MPMenuId id) const { return menus.value(id, nullptr); }
    // The menu bar a document window shows: the application's menus, in a
    // bar of the window's own, since only the window's bar is shown here.
    static QMenuBar *getWindowMenuBar(const QWidget *window);

    // Menu states by front-window type.
    MPWinType getCurrentWindowType() const { return currentWindowType; }
    void setCurrentWindowType(MPWinType type) { currentWindowType = type; }
    void setCurrentWindowMenus(MPWinType type);
    void setMainMenusVisible(MPWinType type);
    void enableMainMenuItems(MPWinType type);
    void enableFileMenuItems(MPWinType type);
    void enableEditMenuItems(MPWinType type);
    void enableGalleryMenuItems(MPWinType type);
    void enablePlotMenuItems(MPWinType type);
    void enableObjectMenuItems(MPWinType type);
    void enableCurveFitMenuItems(MPWinType type);
    void enableDataMenuItems(MPWinType type);
    void enableFunctionMenuItems(MPWinType type);
    void enableMacroMenuItems(MPWinType type);
    void enableLayoutMenuItems(MPWinType type);
    void enableWindowsMenuItems(MPWinType type);
    static void setAllMenuItemsEnabled(QMenu *menu, bool enabled);
    void setMainMenusEnabled(bool enabled);

    // Shortcuts.
    QKeySequence getCmdKeySequence(MenuCmdKeys::MenuCmdKeyId key) const;
    MenuCmdKeys::MenuCmdKeyId getCmdKeyId(const QKeySequence &sequence) const;
    MenuCmdKeys::MenuCmdKeyId getMenuActionIdKeyAssignment(MenuActionIds::IdList id) const;
    QList<QPair<MenuActionIds::IdList, MenuCmdKeys::MenuCmdKeyId>> getCmdKeyAssignmentList() const;
    void setMenuCmdKeyTable(const MenuCmdKeys &other);
    void setMainMenuCmdKeys();
    void clearMainMenuCmdKeys();
    void changeGalleryMenuCmdKey(int plotType);

    // Menus built from lists.
    void buildGeneralFitMenu(const GeneralFitTable &library);
    void setGeneralFitMenuEnableState(bool enabled);
    void setGeneralFitItemChecked(int index, bool checked);
    void buildLayoutPlotSelectionMenu(QMenu *menu, bool withShortcut);
    void buildHideWindowList();
    void InitRecentFontList();
    void AddRecentFont(const QString &family, bool notify);
    void AddRecentFontList(const QVector<QString> &families, bool notify);
    void RebuildRecentFontMenu();

    // Message boxes: no title, no icon. Save questions answer 0 save,
    // 1 cancel, 2 discard.
    void showErrorMessage(ErrorStrings::ErrorStringId id);
    void showErrorMessage(const QString &text);
    void showErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg);
    void generalInfoMsg(const QString &text);
    bool showOkCancelMsg(const QString &text, QWidget *parent = nullptr);
    bool showYesNoMsg(const QString &text, QWidget *parent = nullptr);
    int showSaveWindowMessage(MiscStrings::MiscStringId id, const QString &name, QWidget *parent = nullptr);
    int showSaveWindowClassMessage(MiscStrings::MiscStringId id, QWidget *parent = nullptr);
    void signalError();
    void LogMsg(const QString &text);

    // Test hook: when set, message boxes are handed to it instead of being run
    // modally; it returns the button the "user" chose.
    using MessageBoxHook = std::function<int(QMessageBox &)>;
    static void setMessageBoxHook(MessageBoxHook hook);
    // Runs a prepared message box through the hook, or modally without one.
    static int execMessageBox(QMessageBox &box);

    // Settings records.
    DataWindowSettings &dataWindowDefaults() { return dataWindowSettings; }
    NumberSettings &numberSettings() { return numberSettingsRecord; }
    FileSettings &fileSettings() { return fileSettingsRecord; }
    MiscSettings &miscSettings() { return miscSettingsRecord; }
    DataStreams &dataStreams() { return miscSettingsRecord.streams; }
    const DefaultFonts &defaultFonts() const { return defaultFontsRecord; }
    ImageSettings &imageSettings(int which = 0) { return imageSettingsRecords[which == 0 ? 0 : 1]; }
    const DefaultWindowPositions &getDefaultWindowPositions() const { return windowPositions; }
    DefaultWindowPositions &defaultWindowPositions() { return windowPositions; }
    const QVector<QColor> &getDefaultColors() const { return defaultColorTable; }
    void setDefaultColors(const QVector<QColor> &colors);
    QColor getADefaultColor(short index) const;
    QVector<PlotDefaults> &plotLayoutDefaults() { return plotLayoutValues; }
    // The look of new tables.
    MPTableDefaults &tableDefaults() { return *tableDefaultsRecord; }
    PlotSettings &getMasterPlotSettings() { return *masterPlotSettings; }
    GeneralFitTable &getGeneralFitTable() { return *generalFitTable; }
    Attributes &getDefaultToolAttributes() { return *defaultToolAttributes; }
    QStringList &getRecentFonts() { return recentFonts; }
    QString &getNoteText() { return noteText; }
    bool isMetricUnits() const { return useMetricUnits; }
    bool getAutoLink() const { return autoLink; }
    bool getPlotNeedsRefresh() const { return plotNeedsRefresh; }
    bool getPlotResetIdent() const { return plotResetIdent; }
    bool getShowPlotPaperBoundary() const { return showPlotPaperBoundary; }
    bool getLimitPlotSizeToPaperBoundary() const { return limitPlotSizeToPaperBoundary; }
    bool getHidePlotOnArchive() const { return hidePlotOnArchive; }
    bool getOfferCloseAtPlotLimit() const { return offerCloseAtPlotLimit; }
    void setHidePlotOnArchive(bool on) { hidePlotOnArchive = on; }
    void setOfferCloseAtPlotLimit(bool on) { offerCloseAtPlotLimit = on; }
    bool isLayoutUpdateNeeded() const { return layoutNeedsUpdate; }
    void setLayoutNeedsUpdate(bool on) { layoutNeedsUpdate = on; }
    QUndoGroup *undoGroup() const { return undoGroupObject; }
    TextCodecList *getTextCodecList() const { return textCodecList; }
    // The text-import and export options.
    TextFormatRecord &getTextFormatRecord() { return *textFormat; }
    RecentFiles &getRecentFiles() { return recentFiles; }
    RecentFiles &getRecentLayouts() { return recentLayouts; }
    // The two page set-ups of the program (0 and 1).
    PaperSize &getPageSetup(int which) { return pageSetups[which == 0 ? 0 : 1]; }
    Calculator *getCalculator() const { return calculator; }
    CalcEqnList *getMacroList() const { return macroList; }

    // The built-in macro file is copied to a first run's preferences folder,
    // readable by all and writable only by the owner. False when the copy failed.
    static bool copyBuiltInMacroFile(const QString &source, const QString &target);

    // Long operations and the abort keys.
    void setAbortChecking(bool on) { abortChecking = on; }
    bool isAbortChecking() const { return abortChecking; }
    void clearAbortState() { abortRequested = false; }
    void setAbortState() { abortRequested = true; }
    bool checkAbortState() const { return abortRequested; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    QStringList getFileOpenQueue() const { return fileOpenQueue; }
    // Window activation and focus changes drive the window order and the menus.
    void connectWindowEvents();
    // Documents named on the command line join the queue of the desktop's documents.
    void queueCommandLineDocuments(const QStringList &arguments);
    bool processWinArgList(const QStringList &argList, bool &printIt, bool allowOleOpen = true);
    // Object embedding is not offered; plot windows rely on these answers.
    bool isPlotEmbeddedObject(int plotId) const;
    bool isPlotOleObjectInClosing(int plotId) const;
    void doPlotOleUpdate(int plotId);
    void doPlotOleUpdateReturn(int plotId);
    void doPostOlePlotClose(int plotId, bool saved);
    void setOleImageSettings(int plotId, const ImageSettings &settings);
    void doOleCopyToClipboard(int plotId, const QString &kind, const ImageSettings &settings, bool copyData);

    // Window registry.
    void addNewWindow(WindowBase *window, bool show);
    void addWindowToLists(QPointer<QWidget> window, MPWinType type);
    void removeDataWindowFromAllLists(int id);
    void removePlotWindowFromAllLists(int id);
    void removeColumnFormatPalette();
    void removeUndoViewWindow();
    static void removeWindowFromList(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list);
    static void cleanWindowList(QVector<QPointer<QWidget>> &list);
    void checkWindowOrderLists();
    void addOpenFileList(const QVector<QString> &files);
    void moveWindowToFront(QPointer<QWidget> window);
    void moveWindowToFront(QPointer<QWidget> window, MPWinType type);
    void moveWindowToBack(QPointer<QWidget> window);
    void moveWindowToBack(QPointer<QWidget> window, MPWinType type);
    static bool moveWindowToListFront(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list);
    static bool moveWindowToListBack(QPointer<QWidget> window, QVector<QPointer<QWidget>> &list);
    void setActiveWindow(WindowBase *window);
    QWidget *findFrontWindow() const;
    WindowBase *findFrontWindowBase() const;
    MPWinType findFrontWindowType() const;
    WindowBase *findFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating) const;
    WindowBase *findNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating) const;
    WindowBase *findNthPlotOrData(int n, bool visibleOnly) const;
    MPWinType getWindowType(QWidget *widget) const;
    MPWinType getWindowType(WindowBase *window) const;
    WindowBase *getWindowBase(QWidget *widget) const;
    QWidget *getWindowPtr(WindowBase *window) const;
    bool isWindowVisible(WindowBase *window) const;
    QPoint getWindowPosition(WindowBase *window) const;
    bool isArchivedDataWindow(QWidget *window) const;
    // The single window of type 2 to 8, or null.
    WindowBase *getSingleWindow(MPWinType type) const;
    LayoutWindow *getLayoutWindow() const;
    FormulaEntry *getFormulaEntryWindow() const;
    MacroCalculator *getMacroCalculatorWindow() const;
    PlotScriptWindow *getPlotScriptWindow() const;
    const QVector<QPointer<QWidget>> &getWindowOrderList() const { return windowOrderList; }
    const QVector<QPointer<QWidget>> &getDataWindowOrderList() const { return dataWindowOrderList; }
    const QVector<QPointer<QWidget>> &getPlotWindowOrderList() const { return plotWindowOrderList; }
    const QVector<QPointer<QWidget>> &getDataWindowList() const { return dataWindowList; }
    const QVector<QPointer<QWidget>> &getPlotWindowList() const { return plotWindowList; }

    // Data and plot windows.
    DataWindow *createNewDataWindow(int columns, int rows, bool show, bool reportErrors);
    DataWindow *cloneDataWindow(const DataWindow *source, bool show, bool reportErrors);
    PlotWindow *createNewPlotWin(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, bool show,
                                 bool reportErrors);
    PlotWindow *clonePlotWindow(const PlotWindow *source, bool show, bool reportErrors);
    int getDisposePlot(int excludeId) const;
    int getIdFromDataWindow(QPointer<QWidget> window) const;
    int getIdFromPlotWindow(QPointer<QWidget> window) const;
    DataWindow *getDataWindowFromId(int id) const;
    PlotWindow *getPlotWindowFromId(int id) const;
    bool plotWindowFromIdIsValid(int id) const;
    int getNextDataWindowId(QPointer<QWidget> window, bool includeHidden) const;
    int getNextDataWindowId(int id, bool includeHidden) const;
    int getNextPlotWindowID(QPointer<QWidget> window, bool includeHidden) const;
    int getNextPlotWindowID(int id, bool includeHidden) const;
    int getActivePlotWindowId() const;
    int getScriptPlotId() const;
    bool isAttachedScriptPlot(QPointer<QWidget> window) const;
    int getPlotWindowListCount() const { return plotWindowList.size(); }
    PlotWindow *getPlotWindowFromEndPosition(int n) const;
    int getPlotPositionFromLayoutList(int id) const;
    bool isWindowChanged(QPointer<QWidget> window) const;
    bool isPlotOleServer(int id) const;
    bool doCloseAllDataWindows();
    bool doCloseAllPlotWindows();
    bool closeAllDataWindows(MP::SaveOptions option);
    bool closeAllPlotWindows(MP::SaveOptions option);
    void doCloseAllVisibleWindows();
    bool areAnyDocsOpen() const;
    bool checkForModifiedDataWindows() const;
    bool checkForModifiedPlotWindows() const;
    void updateDataWindow(QPointer<QWidget> window);
    void updateDataWindow(DataWindow *window);
    void updateAllDataWindows();
    void updatePlotWindow(QPointer<QWidget> window);
    void updatePlotWindow(PlotWindow *window);
    void updateAllPlotWindows();
    void hidePlotWindow(PlotWindow *window);
    // Preference changes reach every live data window, archived ones included.
    void updateDWinDefaultRowHeight(int height);
    void updateDWinDefaultColumnWidth(int width);
    void updateAllDataWindowsEditArea();
    void updateAllEditorWindows();
    // Drops the curve fits of every data window's columns (and, once plots
    // hold fits, the front plot's) before a plot is built from a new selection.
    void clearFit(bool undoable);
    void callAutoRefresh(int dataWindowId, bool force, bool fullUpdate);
    void checkLayoutPageForUpdate(int plotId);
    bool checkLayoutPageForPlotIdMatch(int plotId) const;
    void setAutoLink(bool on);
    void setPlotNeedsRefresh(bool on) { plotNeedsRefresh = on; }
    void setPlotResetIdent(bool on) { plotResetIdent = on; }
    void setShowPlotPaperBoundary(bool on) { showPlotPaperBoundary = on; }
    void setLimitPlotSizeToPaperBoundary(bool on) { limitPlotSizeToPaperBoundary = on; }
    bool getShowPlotRulers() const { return showPlotRulers; }
    bool getShowPlotGrid() const { return showPlotGrid; }
    void setShowPlotRulers(bool on) { showPlotRulers = on; }
    void setShowPlotGrid(bool on) { showPlotGrid = on; }
    // The line tool's arrow-head style, kept with the plot style.
    int getDefaultToolArrowStyle() const { return defaultToolArrowStyle; }
    void setDefaultToolArrowStyle(int style) { defaultToolArrowStyle = style; }
    void removeCurveFitLabel(int dataWindowId, int variable, int fitKind);

    // Placement.
    QRect defaultScreenFrame() const;
    QRect getScreenFrameFromWidget(const QWidget *widget) const;
    QRect getScreenFrame(QPoint point) const;
    void validateWindowSize(WindowBase *window);
    void validateWindowPosition(WindowBase *window);
    bool isValidWindowPosition(WindowBase *window, const QPoint &point) const;
    void getWindowPadding(int &h, int &v) const;
    void getWindowOffsets(int &x, int &y) const;
    // A top-level window's outer frame, title bar and borders included. A new
    // window is framed by the window manager only after it is mapped; until
    // then the frame of another framed window of the same kind stands in.
    static QRect windowFrameGeometry(const QWidget *window);
    // Moves a top-level window so that its outer frame starts at the point.
    static void moveWindowFrame(QWidget *window, const QPoint &frameTopLeft);
    void showWindow(WindowBase *window, bool visible);
    // The multi-document frame of the Windows variant; there is none here, so
    // the frame is invalid and nothing is restored.
    QRect getMdiFrame() const;
    QRect getMdiWindowGeometry() const;
    void setMdiWindowGeometry(const QRect &saved);
    void SetFrontVisibleWindowStateNormal();

    // Windows offered by the plot-script window: template candidates (newest
    // first, no text or function plots) and data windows (front first).
    QVector<NameIdPair> buildScriptPlotList() const;
    QVector<NameIdPair> buildDataWindowList() const;

    // Quit, step by step; each bool answer is true when the quit is to be abandoned.
    bool checkSaveForExit();
    bool processExitSettings(ExitSettings &settings);
    bool checkForModifiedLayout() const;
    // The plot script counts as changed when its template plot is, since the
    // template belongs to the script and is not asked about with the plots.
    bool checkForModifiedPlotScript() const;
    bool exitCloseAllPlotWindows(MP::SaveOptions option);
    bool exitCloseAllDataWindows(MP::SaveOptions option);
    bool exitCloseLayout(MP::SaveOptions option);
    bool exitCloseScript(MP::SaveOptions option);
    void doSavePreferences();
    void setMacroFileModified(bool modified) { fileSettingsRecord.macroFileModified = modified; }
    void setStyleFileModified(bool modified) { fileSettingsRecord.styleFileModified = modified; }
    void doMPOleCloseAll() {}
    void doMPOleShutdown() {}
    bool isQuitInProgress() const { return quitInProgress; }
    // A quit asked for while a program runs waits until the run has stopped.
    bool isQuitDeferred() const { return quitDeferred; }
    // Test hook: when set, the quit's last step hands its exit code to the
    // hook instead of ending the event loop, and the program runs on.
    using QuitExitHook = std::function<void(int)>;
    static void setQuitExitHook(QuitExitHook hook);

    // Quit.
    void doQuitApp(bool save);
    // Without a visible window the menus cannot be reached, so closing the
    // last window that shows them quits, asking about changes as File > Quit does.
    void quitWhenMenusAreGone();
    bool areMenusReachable(const QWidget *leaving = nullptr) const;

    // Note files: plain texts read and written whole. A read takes at most
    // maxChars characters; a file larger than memory can safely hold (the
    // byte limit) is refused instead of read.
    enum class NoteReadResult { Read, Unreadable, TooLarge };
    static NoteReadResult readNoteText(const QString &path, QString &text, qint64 maxChars);
    static qint64 getNoteFileByteLimit();
    // Tests lower the limit to try the refusal with small files; 0 restores it.
    static void setNoteFileByteLimit(qint64 bytes);
    // The note-file open and save dialogs with their reports; true when
    // nothing was read or written.
    bool openNoteFile(QString &text, qint64 maxChars);
    bool saveNoteFile(const QString &text);

    // The Formula Entry window and the text dialogs of the Macros and Edit menus.
    // File > Open with the formula note in front (and no run): a text file
    // goes into the note. False when the note is not there to take it.
    bool openIntoFormulaNote();
    // Opens a help page under the help folder in the system browser; a page
    // that is not there is reported instead. True when it was opened.
    bool openHelpPage(const QString &page);
    // The same for a full path, which must name an installed help page or
    // manual (.htm, .html or .pdf) inside the program's help or data folder.
    bool openHelpFile(const QString &path);
    // An http or https address with a host.
    static bool isWebAddress(const QString &address);

    // Test hook: when set, the program's own file dialogs ask it for the
    // chosen path (empty for Cancel) instead of showing a dialog.
    enum class FileDialogKind { Open, Save };
    using FileDialogHook =
        std::function<QString(FileDialogKind kind, const QString &title, const QString &startPath, const QString &filters)>;
    static void setFileDialogHook(FileDialogHook hook);

    // Macros: runs one of the macro list on the front data window with a busy
    // indicator and the abort check; true when nothing ran or the run failed.
    bool doRunAMacro(int index);
    // The busy indicator of the macro that runs now, or null.
    WaitingSpinnerWidget *getMacroSpinner() const;
    // A window closed while a program works on it closes once the run is over.
    bool isCloseDeferred(const WindowBase *window) const;
    void deferWindowClose(WindowBase *window, MP::SaveOptions option);

    // The data-entry mode and the clipboard mode as menu states.
    bool isOverwriteMode() const { return miscSettingsRecord.overwriteMode; }
    void setInsertOverwriteMode(bool overwrite);
    bool isBinaryClipboard() const { return miscSettingsRecord.binaryClipboard; }

public slots:
    void setAllMenuStates();
    void Edit_SetBinaryMode(bool isBinaryMode);
    void Edit_ShowUndoRedo(bool visible, bool editorMode);
    void openStartupFiles();
    void startFirstDataWindow();
    void receiveUpdateLayout();
    void setEnglishOrMetric(bool value);
    void receiveAutoRefresh(int dWin_Id);
    void receiveWindowActivation(QWidget *window);
    void updateMenus();
    void receiveOpenFileEvent(bool printIt = false);
    void receiveInstanceStarted();
    void receivedMessage(int instanceId, QByteArray message);
    void receiveAppQuit(bool save);
    void receiveReadPreferencesError();
    void resetPreferenceFileDefaults();
    void Macros_RunAMacro(int index);
    void Edit_ShowCutCopyPaste(bool visible, bool isShifted);
    void Edit_SetCopyPlotText(bool restoreOriginal, bool selectionAvailable, bool isLayout);
    void ToolBarUndo();
    void ToolBarRedo();
    void File_ShowCloseWindow(bool visible, bool isShifted);
    void File_ShowOLEUpdatItems(bool visible);
    void File_ShowSaveWindow(bool visible);
    void File_OpenRecentFile(int index);
    void File_ClearRecentHistory();
    void Fit_CurveFitSelected(int fitKind);
    void do_showHideFormulaEntry(bool show);
    void do_showHideMacroCalc(bool show);
    void do_showHideClipboard(bool show);
    void do_showHideHistory(bool show);
    void do_showHidePlotScriptWindow(bool show);
    void showColumnFormatPalette(bool show);
    // The palette reloads from the front data window's selection.
    void updateColumnFormatPalette();
    void showCurrentPalettes(MPWinType frontType);
    void createNewFormulaEntryWin();
    void createNewMacroCalculatorWin();
    void createNewPlotScriptWin(bool show);
    LayoutWindow *createNewLayoutWin(bool show);

    // Menu commands, by menu; each acts on the front window or on the
    // application.
    void aboutDialog();
    void Help_OpenHelp();
    void Help_Tutorial();
    void Help_Manual();
    void Help_GoToLarkspurSoftware();
    void Help_FormulaEntry();
    void Help_TextSpecialFormat();
    void Help_VariableSelection();
    void Help_GenFitHelp();

    void File_AboutToShow();
    void File_AboutToHide();
    void File_NewDataWindow();
    void File_Open();
    void File_MergeData();
    void File_Close();
    void File_CloseNoSave();
    void File_Save();
    void File_SaveAs();
    void preferenceDialog();
    void File_PageSetup();
    void File_NewLayout();
    void File_Print();
    void File_QuitApp();
    void File_ImportNewMacros();
    void File_ImportAppendMacros();
    void File_ImportPlotStyle();
    void File_ImportProgramText();
    void File_ExportMacros();
    void File_ExportPlotStyle();
    void File_ExportProgramText();
    void File_UpdateReturn();
    void File_UpdateObject();

    void Edit_AboutToShow();
    void Edit_AboutToHide();
    void Edit_EditorUndo();
    void Edit_EditorRedo();
    void Edit_Cut();
    void Edit_CutTitles();
    void Edit_Copy();
    void Edit_CopyTitles();
    void Edit_Paste();
    void Edit_PasteTitles();
    void Edit_Clear();
    void Edit_ClearTitles();
    void Edit_ToggleBinaryTextMode(bool checked);
    void Edit_Find();
    void Edit_FindAgain();
    void Edit_SelectAll();
    void Edit_Duplicate();
    void Edit_ClearData();
    void Edit_EditNote();
    void Edit_CopyOLEObject();
    void Edit_OLEObjSettings();

    void Gallery_PlotSelected(int plotType, bool isTemplatePlot);
    void Gallery_Line();
    void Gallery_Scatter();
    void Gallery_DoubleY();
    void Gallery_DoubleX();
    void Gallery_DoubleXY();
    void Gallery_HiLo();
    void Gallery_Step();
    void Gallery_Fill();
    void Gallery_Bubble();
    void Gallery_Prob();
    void Gallery_XYProb();
    void Gallery_Histogram();
    void Gallery_Box();
    void Gallery_Percentile();
    void Gallery_Dot();
    void Gallery_Summary();
    void Gallery_HorizBar();
    void Gallery_StackBar();
    void Gallery_DoubleYBar();
    void Gallery_FloatingBar();
    void Gallery_Column();
    void Gallery_StackColumn();
    void Gallery_DoubleYColumn();
    void Gallery_FloatingColumn();
    void Gallery_Polar();
    void Gallery_Pie();
    void Gallery_Function();
    void Gallery_Text();
    void Gallery_Template();

    void Plot_AxisOptions();
    void Plot_PlotOptions();
    void Plot_VariableSettings();
    void Plot_AutoLink(bool checked);
    void Plot_UpdatePlot();
    void Plot_DisplayLegend(bool checked);
    void Plot_DisplayTitle(bool checked);
    void Plot_DisplayEqn(bool checked);
    void Plot_TextOptions();
    void Plot_EditValueLabelFormat();
    void Plot_EditEqnLabelFormat();
    void Plot_ErrorBar(bool checked);
    void Plot_AddValues(bool checked);
    void Plot_OverlayMarkers(bool checked);
    void Plot_ExtractData();
    void Plot_SavePlotLayout();
    void Plot_ShowPlotSizeDialog();
    void Plot_ShowPlotViewDialog();
    void Plot_ShowRulerGridDialog();
    void Plot_ShowHidePlotTools();
    void Plot_AlignLeft();
    void Plot_AlignTop();
    void Plot_AlignHCenter();
    void Plot_AlignVCenter();
    void Plot_AlignBottom();
    void Plot_AlignRight();
    void Plot_ShiftLevelUp();
    void Plot_ShiftToFront();
    void Plot_ShiftLevelDown();
    void Plot_ShiftToBack();
    void Plot_GroupSelection();
    void Plot_UnGroupSelection();
    void Plot_EditSelectedObject();
    void Plot_EditColorPalette();
    void Plot_EditArrowHeads();

    void Fit_GeneralMenu(QAction *action);
    void Fit_Linear();
    void Fit_Polynomial();
    void Fit_Exponential();
    void Fit_Logarithmic();
    void Fit_Power();
    void Fit_Smooth();
    void Fit_Weighted();
    void Fit_Spline();
    void Fit_Interpolate();
    void Fit_Options();
    void Fit_ExportAll();

    void Data_OverwriteMode();
    void Data_InsertMode();
    void Data_AppendColumns();
    void Data_InsertColumn();
    void Data_DeleteColumn();
    void Data_InsertRow();
    void Data_DeleteRow();
    void Data_AddRows();
    void Data_CompressRows();
    void Data_GoToCell();
    void Data_ShowHideColumnFormat(bool checked);
    void Data_ShowHidePostedNote();
    void Data_ShowHideDataTools();

    void Function_AscendingSort();
    void Function_DescendingSort();
    void Function_CreateSeries();
    void Function_Transpose();
    void Function_Slice();
    void Function_BinData();
    void Function_SummaryStats();
    void Function_StudentT();
    void Function_Anova();
    void Function_Wilcoxon();
    void Function_KW();
    void Function_Friedman();
    void Function_Mask();
    void Function_Unmask();
    void Function_InvertMask();

    void Macros_ShowMacroList();
    void Macros_ShowLibrary();

    void Layout_AboutToShow();
    void Layout_NewPosition();
    void Layout_SelectPlot(QAction *action);
    void Layout_ArrangePlots();
    void Layout_SetBackground();

    void Windows_AboutToShow();
    void Windows_SelectHideWindowFromList(QAction *action);
    void Windows_SelectDataWindowFromList(QAction *action);
    void Windows_SelectPlotWindowFromList(QAction *action);
    void Windows_ShowLayout();
    void Windows_ShowAllPlots();
    void Windows_HideAllPlots();
    void Windows_CloseAllPlotWindows();
    void Windows_CloseAllDataWindows();
    void Windows_ShowHideClipboard();
    void Windows_ShowHideMacroCalc();
    void Windows_ShowHideFormulaEntry();
    void Windows_ShowHidePlotScript();
    void Windows_ShowHideHistory();
    void Windows_RenameWindow();
    void Windows_OpenRecentLayout(int index);
    void Windows_ClearLayoutHistory();

signals:
    void windowActivation(QWidget *object);
    void recentFontListModified();
    void unitSystemChanged();
    void sendPlotUpdate();
    void doUpdateLayout();
    void sendAppQuit(bool save);
    void sendAutoRefresh(int dWin_Id);
    void sendOpenStartupFiles();
    void sendCreateFirstDataWindow();
    void sendReadPreferencesError();

private:
    void init();
    // Menu construction (at initialisation, in this order).
    void createMenuActions();
    void createMainMenus();
    void createPopupMenuActions();
    void registerAction(MenuActionIds::IdList id, QAction *action);
    QMenu *addSubmenu(QMenu *parent, MPMenuId id, MenuStrings::MenuStringId title,
                      MenuActionIds::IdList titleCommand = MenuActionIds::NoCommand);
    void addMenuItems(QMenu *menu, std::initializer_list<int> items);
    void installWindowMenuBar(WindowBase *window);
    void setMenuVisible(MPMenuId id, bool visible);
    void setItemsEnabled(std::initializer_list<MenuActionIds::IdList> ids, bool enabled);
    // The baseline of one menu for a front-window type, then its single items.
    void applyMenuRules(MPMenuId id, MPWinType type);
    // A list entry registered under a command id carries that command's key.
    void registerListEntry(MenuActionIds::IdList id, QAction *action);
    // The front window as the menu commands see it: visible, not floating.
    WindowBase *frontCommandWindow() const;
    void moveWindowInOrder(QPointer<QWidget> window, MPWinType type,
                           bool (*move)(QPointer<QWidget>, QVector<QPointer<QWidget>> &));
    // Runs a command on the front window; without one the command does nothing.
    template <class Operation>
    void withFrontWindow(Operation operation) const
    {
        if (WindowBase *window = frontCommandWindow())
            operation(*window);
    }
    // The front data window for a command that changes it; null, with a
    // beep, when there is none or a program works on it.
    DataWindow *frontDataWindowForCommand();
    // A Data or Functions command on the front data window; without one it beeps.
    void runDataCommand(MenuActionIds::IdList command);
    void runDeferredCloses();

    // At the plot-window limit: offers the oldest disposable plot for saving
    // and closes it. False when the user cancelled.
    bool disposeOldestPlot(int excludeId);
    // The full path of a start-up file in the preferences folder; false when
    // it does not exist (path empty when the folder cannot be made).
    bool startupFilePath(MiscStrings::MiscStringId name, FileTypes::FileTypeId type, QString &path) const;
    static bool systemUsesMetric();

    StartupMode mode;

    bool appStarted = false;
    bool openFilesPending = false;
    QStringList fileOpenQueue;
    bool layoutNeedsUpdate = false;
    bool openTimerPending = false;
    bool embeddedStart = false;
    MPSplash *splash = nullptr;
    MPWinType currentWindowType = NoWindowType;
    bool quitInProgress = false;
    bool abortChecking = false;
    bool abortRequested = false;

    QPointer<QWidget> columnFormatPalette;
    QPointer<QWidget> macroCalculatorWindow;
    QPointer<QWidget> historyWindow;
    QPointer<QWidget> formulaEntryWindow;
    QPointer<QWidget> clipboardWindow;
    QPointer<QWidget> layoutWindow;
    QPointer<QWidget> plotScriptWindow;

    QMenuBar *menuBar = nullptr;
    MenuStrings *menuStrings = nullptr;
    // Guarded, since the list submenus delete and replace their entries.
    QHash<MenuActionIds::IdList, QPointer<QAction>> menuActions;
    QHash<MPMenuId, QMenu *> menus;
    MenuCmdKeys *menuCmdKeys = nullptr;
    QVector<QPointer<QAction>> generalFitActions;

    QVector<QPointer<QWidget>> windowOrderList;
    QVector<QPointer<QWidget>> dataWindowOrderList;
    QVector<QPointer<QWidget>> plotWindowOrderList;
    QVector<QPointer<QWidget>> dataWindowList;
    QVector<QPointer<QWidget>> plotWindowList;
    QHash<int, QPointer<QWidget>> dataWindowIds;
    QHash<int, QPointer<QWidget>> plotWindowIds;

    RecentFiles recentLayouts;
    RecentFiles recentFiles;
    PaperSize pageSetups[2];

    MPIcons *icons = nullptr;
    MPCursors *cursors = nullptr;
    DataWindowSettings dataWindowSettings;
    MiscStrings *miscStrings = nullptr;
    ErrorStrings *errorStrings = nullptr;
    NumberSettings numberSettingsRecord;
    MiscSettings miscSettingsRecord;
    DefaultFonts defaultFontsRecord;
    QStringList recentFonts;
    FileSettings fileSettingsRecord;
    DefaultWindowPositions windowPositions;
    FileTypes *fileTypes = nullptr;
    QVector<QColor> defaultColorTable;
    QVector<PlotDefaults> plotLayoutValues;
    // The plot, fit, table and text-format records are held by pointer so that
    // this header needs none of their folders.
    std::unique_ptr<PlotSettings> masterPlotSettings;
    std::unique_ptr<GeneralFitTable> generalFitTable;
    std::unique_ptr<Attributes> defaultToolAttributes;
    int defaultToolArrowStyle = 0;
    bool showPlotPaperBoundary = true;
    bool limitPlotSizeToPaperBoundary = false;
    bool showPlotRulers = false;
    bool showPlotGrid = false;
    std::unique_ptr<MPTableDefaults> tableDefaultsRecord;
    ImageSettings imageSettingsRecords[2];
    bool useMetricUnits = false;
    bool autoLink = false;
    bool plotNeedsRefresh = false;
    bool plotResetIdent = true;
    bool hidePlotOnArchive = false;
    bool offerCloseAtPlotLimit = true;
    bool fileMenuShiftDown = false;
    bool editMenuShiftDown = false;
    bool editMenuEditorFocus = false;
    MPWinType fileMenuFrontType = NoWindowType;
    MPWinType editMenuFrontType = NoWindowType;
    QUndoGroup *undoGroupObject = nullptr;
    TextCodecList *textCodecList = nullptr;
    QList<PasteboardMime *> pasteboardConverters;
    std::unique_ptr<TextFormatRecord> textFormat;
    Calculator *calculator = nullptr;
    CalcEqnList *macroList = nullptr;
    QString noteText;
    QPointer<WaitingSpinnerWidget> macroSpinner;
    struct DeferredClose {
        QPointer<WindowBase> window;
        MP::SaveOptions option;
    };
    QVector<DeferredClose> deferredCloses;
    // symbol map joins here.

    static MessageBoxHook messageBoxHook;

    // Quit deferred while a program runs, and the test hook of its last step.
    bool isComputationRunning() const;
    void runDeferredQuit();
    // True when a window's close was refused while all windows closed.
    bool windowRefusedToClose() const;
    bool quitDeferred = false;
    bool deferredQuitSave = false;
    QTimer *deferredQuitTimer = nullptr;
    static QuitExitHook quitExitHook;
    // The single windows' flags at creation, by platform.
    void setSingleWindowFlags(WindowBase *window, bool palette);
};
