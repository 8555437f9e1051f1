/*
 * Declares the hub through which the program reaches its shared state. Callers fetch the object
 * with instance(), and most settings come back as references into its private records, so an edit
 * is seen by the next reader with no write-back step. Menu items are looked up by id, and windows
 * by id, type or front-to-back order. Windows are held as QPointer, which turns null when the
 * widget is destroyed. Long operations use the abort members together: checking is switched on,
 * the event filter raises the flag, and the operation polls it.
 */
#pragma once

#include "app/DataWindowSettings.h"
#include "app/DefaultFonts.h"
#include "app/DefaultWindowPositions.h"
#include "app/FileSettings.h"
#include "app/ImageSettings.h"
#include "app/MiscSettings.h"
#include "app/NumberSettings.h"
#include "app/WindowBase.h"
#include "curvefit/GeneralFitTable.h"
#include "plot/objects/Attributes.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/FileTypes.h"
#include "resources/MPCursors.h"
#include "resources/MPIcons.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"

#include "core/PaperSize.h"
#include "core/RecentFiles.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <functional>

class CalcEqnList;
class Calculator;
class DataWindow;
class FormulaEntry;
class LayoutWindow;
class MPSplash;
class MacroCalculator;
class PlotScriptWindow;
class PlotWindow;
class QAction;
class QMenu;
class QMenuBar;
class QMessageBox;
class QUndoGroup;
class TextCodecList;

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

    // QApplication keeps the reference to argc and the argv pointer, so both must stay valid for
    // as long as this object lives.
    MPApplication(int &argc, char **argv, StartupMode mode = StartupMode::Full);
    ~MPApplication() override;

    // The cast is unchecked, so it holds only if the running application object really is an
    // MPApplication. Before one is constructed the result is null, and callers that dereference it
    // directly must run later than that.
    static MPApplication *instance() { return static_cast<MPApplication *>(QCoreApplication::instance()); }

    StartupMode startupMode() const { return mode; }
    bool isAppStarted() const { return appStarted; }
    // Null in InitOnly mode, where the constructor makes no splash.
    MPSplash *getSplash() const { return splash; }

    // Tables.
    QString getMenuString(MenuStrings::MenuStringId id) const;
    QString getMiscString(MiscStrings::MiscStringId id) const;
    // The three string getters, like the icon, cursor and file type ones, dereference tables made
    // in init(), which the constructor runs before it returns.
    QString getErrorString(ErrorStrings::ErrorStringId id) const;
    QIcon getMPIcon(MPIcons::IconId id) const;
    QCursor getMPCursor(MPCursors::CursorId id) const;
    QString getFileExtension(FileTypes::FileTypeId id) const;
    FileTypes::FileTypeId mapFileExtension(const QString &extension) const;
    FileTypes::FileTypeId checkFileExtension(const QString &extension, FileTypes::FileTypeId defaultId) const;
    bool recognizeFileExtension(const QString &extension) const;
    // Appends without looking at the name, so a name that already has an extension ends up with
    // two. Use replaceFileExtension() when the old one has to go.
    QString addFileExtension(const QString &name, FileTypes::FileTypeId id) const;
    QString replaceFileExtension(const QString &path, FileTypes::FileTypeId id) const;
    QMenuBar *getMenuBar() const { return menuBar; }
    // An id without an entry gives null and adds nothing to the hash, so callers test the pointer.
    // getMenu() follows the same rule.
    QAction *getMenuItemAction(int commandId) const { return menuActions.value(commandId, nullptr); }
    QMenu *getMenu(int menuId) const { return menus.value(menuId, nullptr); }

    // Message boxes: no title, no icon. Save questions answer 0 save,
    // 1 cancel, 2 discard.
    void showErrorMessage(ErrorStrings::ErrorStringId id);
    void showErrorMessage(const QString &text);
    // The string behind the id needs a %1 placeholder, which arg replaces; without one,
    // QString::arg() prints a warning and the argument is not shown.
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
    // Static, so it can be set before the application object exists, and it stays in force for
    // every later box until replaced. An empty function restores modal boxes.
    static void setMessageBoxHook(MessageBoxHook hook);
    // Runs a prepared message box through the hook, or modally without one.
    static int execMessageBox(QMessageBox &box);

    // Settings records.
    DataWindowSettings &dataWindowDefaults() { return dataWindowSettings; }
    // The non-const accessors here return the live record, not a copy. Code that lets the user
    // cancel an edit should change a copy and assign it back only on acceptance.
    NumberSettings &numberSettings() { return numberSettingsRecord; }
    FileSettings &fileSettings() { return fileSettingsRecord; }
    MiscSettings &miscSettings() { return miscSettingsRecord; }
    // The streams are a member of the miscellaneous settings, so replacing that whole record
    // through miscSettings() replaces them too.
    DataStreams &dataStreams() { return miscSettingsRecord.streams; }
    const DefaultFonts &defaultFonts() const { return defaultFontsRecord; }
    // Only two records exist: 0 selects the first, and every other value, negative ones included,
    // selects the second. No index can run outside the array.
    ImageSettings &imageSettings(int which = 0) { return imageSettingsRecords[which == 0 ? 0 : 1]; }
    const DefaultWindowPositions &getDefaultWindowPositions() const { return windowPositions; }
    DefaultWindowPositions &defaultWindowPositions() { return windowPositions; }
    // Read-only on purpose of the size rule: changes go through setDefaultColors(), which accepts
    // only a list of DefaultColorCount colours.
    const QVector<QColor> &getDefaultColors() const { return defaultColorTable; }
    void setDefaultColors(const QVector<QColor> &colors);
    // Takes any index; one outside the table is clamped to the nearest end instead of failing.
    QColor getADefaultColor(short index) const;
    QVector<PlotDefaults> &plotLayoutDefaults() { return plotLayoutValues; }
    PlotSettings &getMasterPlotSettings() { return masterPlotSettings; }
    GeneralFitTable &getGeneralFitTable() { return generalFitTable; }
    Attributes &getDefaultToolAttributes() { return defaultToolAttributes; }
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
    bool isLayoutUpdateNeeded() const { return layoutNeedsUpdate; }
    // Only records the state. It emits no signal, so setting it does not by itself start a layout
    // update.
    void setLayoutNeedsUpdate(bool on) { layoutNeedsUpdate = on; }
    QUndoGroup *undoGroup() const { return undoGroupObject; }
    TextCodecList *getTextCodecList() const { return textCodecList; }
    // Both recent lists are returned by reference, so additions made by the caller land in the
    // program's own list.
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
    // Checking and the abort flag are independent: switching checking off leaves a raised flag as
    // it is.
    bool isAbortChecking() const { return abortChecking; }
    // Call this before a new long operation. A flag left over from the last one would read as an
    // immediate abort, and eventFilter() also stops watching while it is set.
    void clearAbortState() { abortRequested = false; }
    // Raises the flag from code, whether or not checking is on; checkAbortState() cannot tell this
    // from a key press or a closed window.
    void setAbortState() { abortRequested = true; }
    // Only reads the flag, so it can be polled repeatedly and keeps returning true until
    // clearAbortState() runs. The flag changes through events, so a loop that polls it must also
    // let events be processed.
    bool checkAbortState() const { return abortRequested; }
    // Acts only while checking is on and no abort is pending; otherwise events go on to the base
    // class.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Returns a copy, so changing the result does not alter the queue.
    QStringList getFileOpenQueue() const { return fileOpenQueue; }

    // Window registry.
    void addNewWindow(WindowBase *window, bool show);
    void addWindowToLists(QPointer<QWidget> window, MPWinType type);
    void removeDataWindowFromAllLists(int id);
    void removePlotWindowFromAllLists(int id);
    void moveWindowToFront(QPointer<QWidget> window, MPWinType type);
    void setActiveWindow(WindowBase *window);
    WindowBase *findFrontWindowBase() const;
    WindowBase *findFrontWindowOfType(MPWinType type, bool visibleOnly, bool skipFloating) const;
    WindowBase *findNthFrontWindowOfType(int n, MPWinType type, bool visibleOnly, bool skipFloating) const;
    WindowBase *getWindowBase(QWidget *widget) const;
    QWidget *getWindowPtr(WindowBase *window) const;
    bool isWindowVisible(WindowBase *window) const;
    QPoint getWindowPosition(WindowBase *window) const;
    // The single window of type 2 to 8, or null.
    WindowBase *getSingleWindow(MPWinType type) const;
    LayoutWindow *getLayoutWindow() const;
    FormulaEntry *getFormulaEntryWindow() const;
    MacroCalculator *getMacroCalculatorWindow() const;
    PlotScriptWindow *getPlotScriptWindow() const;
    // These lists are returned by reference and change as the registry does. Copy one before a
    // loop that may open or close windows, and test each entry for null.
    const QVector<QPointer<QWidget>> &getWindowOrderList() const { return windowOrderList; }
    const QVector<QPointer<QWidget>> &getDataWindowList() const { return dataWindowList; }

    // Data and plot windows.
    DataWindow *createNewDataWindow(int columns, int rows, bool show, bool reportErrors);
    PlotWindow *createNewPlotWin(const PlotSettings &settings, const GeneralFitTable &fits, int plotType, bool show,
                                 bool reportErrors);
    DataWindow *getDataWindowFromId(int id) const;
    PlotWindow *getPlotWindowFromId(int id) const;
    int getActivePlotWindowId() const;
    void callAutoRefresh(int dataWindowId, bool force, bool fullUpdate);
    void setAutoLink(bool on);
    // This and the three plain setters after it store a flag and do nothing more: no signal is
    // sent and no plot is redrawn.
    void setPlotNeedsRefresh(bool on) { plotNeedsRefresh = on; }
    void setPlotResetIdent(bool on) { plotResetIdent = on; }
    void setShowPlotPaperBoundary(bool on) { showPlotPaperBoundary = on; }
    void setLimitPlotSizeToPaperBoundary(bool on) { limitPlotSizeToPaperBoundary = on; }
    void removeCurveFitLabel(int dataWindowId, int variable, int fitKind);

    // Placement.
    QRect defaultScreenFrame() const;

    // Quit. Until the menu bar exists, closing the last document quits.
    void doQuitApp(bool save);
    void checkQuitWithoutMenus();

public slots:
    void openStartupFiles();
    void startFirstDataWindow();
    void receiveUpdateLayout();
    void setEnglishOrMetric(bool value);
    void receiveAutoRefresh(int dWin_Id);
    void receiveWindowActivation(QWidget *window);
    void updateMenus();
    void receiveOpenFileEvent(bool printIt = false);
    void receiveAppQuit(bool save);
    void receiveReadPreferencesError();
    void resetPreferenceFileDefaults();
    void Macros_RunAMacro(int index);
    void notYetAction();
    void do_showHideFormulaEntry(bool show);
    void do_showHideMacroCalc(bool show);
    void do_showHideClipboard(bool show);
    void do_showHideHistory(bool show);
    void createNewFormulaEntryWin();
    void createNewMacroCalculatorWin();
    void createNewPlotScriptWin(bool show);
    LayoutWindow *createNewLayoutWin(bool show);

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
    // Creates the tables, fills the settings records with their defaults and installs the event
    // filter. It runs once, from the constructor, before any window is made, since the shell
    // window already asks for an icon.
    void init();
    // The full path of a start-up file in the preferences folder; false when
    // it does not exist (path empty when the folder cannot be made).
    bool startupFilePath(MiscStrings::MiscStringId name, FileTypes::FileTypeId type, QString &path) const;
    static bool systemUsesMetric();

    // Set in the constructor's initialiser list, before init() and the tests for Full mode.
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
    // Tells eventFilter() to treat closes, quits and the abort keys as requests to stop.
    bool abortChecking = false;
    // Raised by eventFilter() or setAbortState(), lowered by init() and clearAbortState().
    bool abortRequested = false;

    // The single-instance windows are guarded pointers: when such a widget is deleted its pointer
    // becomes null by itself, so a null test is enough before use.
    QPointer<QWidget> columnFormatPalette;
    QPointer<QWidget> macroCalculatorWindow;
    QPointer<QWidget> historyWindow;
    QPointer<QWidget> formulaEntryWindow;
    QPointer<QWidget> clipboardWindow;
    QPointer<QWidget> layoutWindow;
    QPointer<QWidget> plotScriptWindow;

    // Null until a menu bar is made, so callers of getMenuBar() must test it.
    QMenuBar *menuBar = nullptr;
    MenuStrings *menuStrings = nullptr;
    // Keyed by menu command id and by menu id.
    QHash<int, QAction *> menuActions;
    // getMenu() reads this with a null default, so a menu that was not registered can be asked for
    // without harm.
    QHash<int, QMenu *> menus;

    // The pointer of a deleted widget turns null, but its entry stays in the list until it is
    // removed. Code that walks these lists must therefore skip null entries, and the size may
    // exceed the number of living windows.
    QVector<QPointer<QWidget>> windowOrderList;
    QVector<QPointer<QWidget>> dataWindowOrderList;
    QVector<QPointer<QWidget>> plotWindowOrderList;
    QVector<QPointer<QWidget>> dataWindowList;
    QVector<QPointer<QWidget>> plotWindowList;
    // The same applies to the id tables: a key can outlast its window, so finding the key does not
    // prove that the window still exists.
    QHash<int, QPointer<QWidget>> dataWindowIds;
    QHash<int, QPointer<QWidget>> plotWindowIds;

    RecentFiles recentLayouts;
    RecentFiles recentFiles;
    PaperSize pageSetups[2];

    // Created in init() and deleted in the destructor, as is the cursor table below.
    MPIcons *icons = nullptr;
    MPCursors *cursors = nullptr;
    DataWindowSettings dataWindowSettings;
    MiscStrings *miscStrings = nullptr;
    ErrorStrings *errorStrings = nullptr;
    NumberSettings numberSettingsRecord;
    MiscSettings miscSettingsRecord;
    // Filled before the data window and miscellaneous settings, whose defaults are derived from
    // it.
    DefaultFonts defaultFontsRecord;
    QStringList recentFonts;
    FileSettings fileSettingsRecord;
    DefaultWindowPositions windowPositions;
    FileTypes *fileTypes = nullptr;
    // Holds DefaultColorCount entries after init(); getADefaultColor() clamps its index to that
    // count and not to the actual size, so the length must not change.
    QVector<QColor> defaultColorTable;
    QVector<PlotDefaults> plotLayoutValues;
    PlotSettings masterPlotSettings;
    GeneralFitTable generalFitTable;
    Attributes defaultToolAttributes;
    int defaultToolArrowStyle = 0;
    bool showPlotPaperBoundary = true;
    bool limitPlotSizeToPaperBoundary = false;
    // table defaults join here.
    ImageSettings imageSettingsRecords[2];
    bool useMetricUnits = false;
    bool autoLink = false;
    bool plotNeedsRefresh = false;
    bool plotResetIdent = true;
    bool hidePlotOnArchive = false;
    bool offerCloseAtPlotLimit = true;
    // Shift as it was when the File menu opened; reset when the menu hides.
    bool fileMenuShiftDown = false;
    // Shift as it was when the Edit menu opened, which decides whether the w/Titles commands are
    // shown.
    bool editMenuShiftDown = false;
    bool editMenuEditorFocus = false;
    // The front window's type, taken when the File menu opens and set back to NoWindowType when it
    // hides.
    MPWinType fileMenuFrontType = NoWindowType;
    // The same for the Edit menu. Hiding the menu reads it to know whether the plain commands must
    // be put back, so it is reset only after that.
    MPWinType editMenuFrontType = NoWindowType;
    // A QObject child of the application, so Qt deletes it and the destructor does not.
    QUndoGroup *undoGroupObject = nullptr;
    TextCodecList *textCodecList = nullptr;
    // text-import options join here with the text-codec list.
    Calculator *calculator = nullptr;
    CalcEqnList *macroList = nullptr;
    QString noteText;
    // symbol map joins here.

    static MessageBoxHook messageBoxHook;
};
