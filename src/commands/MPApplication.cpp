#include "shell/MPApplication.h"

#include "dialogs/data/FindText.h"
#include "shell/editor_area.h"

#include "shell/MPProxyStyle.h"
#include "commands/DesktopQuit.h"
#include "commands/LayerHooks.h"
#include "commands/MPSplash.h"
#include "commands/WindowKindHooks.h"
#include "shell/PasteboardMime.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "shell/ProgramPicture.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "plot/settings/GeneralFit.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/ImageExport.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
// --- Note files (docfiles/) ---
#include "docfiles/NoteFiles.h"
// --- end of note files ---
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "core/TextCodecList.h"
#include "dialogs/plot/PickerDialogs.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "legacy/OldPlotFile.h"
#include "legacy/OldPlotScriptFile.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"
#include "richtext/TableStyles.h"
#include "import/TextFormatRecord.h"
#include "plot/settings/GeneralFitTable.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptCommands.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptWindow.h"
#include "prefs/PreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QTimer>
#include <QUndoGroup>

MPApplication::MPApplication(int &argc, char **argv, StartupMode startupMode)
    : QApplication(argc, argv), mode(startupMode), masterPlotSettings(std::make_unique<PlotSettings>()),
      generalFitTable(std::make_unique<GeneralFitTable>()), defaultToolAttributes(std::make_unique<Attributes>()),
      tableDefaultsRecord(std::make_unique<MPTableDefaults>()), textFormat(std::make_unique<TextFormatRecord>())
{
    setApplicationName(QStringLiteral("Marigoldplot"));
    setOrganizationName(QStringLiteral("Marigoldplot"));
    const bool full = mode == StartupMode::Full;
    // Before any widget, so that every window's menu bar shares its icons.
    setStyle(new CachedIconStyle);

    // 1. Start-up state (the member initialisers clear the flags and the queue).
    // 2. The splash, kept on top once shown.
    if (full) {
        QPixmap picture(QStringLiteral(":/app/resources/app/SplashScreen.png"));
        // Without the compiled-in picture the drawn one keeps the splash visible.
        if (picture.isNull())
            picture = DrawProgramPicture(QSize(480, 240), PictureLayout::Splash);
        splash = new MPSplash(picture, Qt::WindowStaysOnTopHint);
    }
    // 3. The records default-construct as members.
    // 4. Qt's own quit on the last window would end without asking about
    // changes: the program quits itself when the last window with the menus
    // goes (quitWhenMenusAreGone), unless the desktop has a menu bar of its own.
    setQuitOnLastWindowClosed(false);
    // 5.
    installWindowKindHooks();
    installLayerHooks();
    init();
    if (!full)
        return;
    installStartupServices();
    installDesktopQuitRequests(*this);

    // 6.
    splash->show();
    QTimer::singleShot(2500, splash, &QWidget::close);

    // 7. There is no multi-document frame on this platform.
    connectWindowEvents();

    // 8.
    do_showHideFormulaEntry(false);
    do_showHideMacroCalc(false);
    createNewLayoutWin(false);
    addNewWindow(new PlotScriptWindow(nullptr), false);

    // 9. and 10.
    QString prefsPath;
    if (startupFilePath(MiscStrings::Misc19, FileTypes::PreferencesFile, prefsPath)) {
        if (OpenMPPreferencesFile(prefsPath, false))
            QTimer::singleShot(1000, this, [this] { emit sendReadPreferencesError(); });
    } else if (!prefsPath.isEmpty()) {
        // 11. A first run: start from the built-in macros unless a macro file is there already.
        QString macroPath;
        if (!startupFilePath(MiscStrings::Misc15, FileTypes::MacroFile, macroPath) && !macroPath.isEmpty())
            copyBuiltInMacroFile(getMiscString(MiscStrings::Misc893), macroPath);
    }

    // 12.
    openStartupFiles();

    // 13.
    QTimer::singleShot(1000, this, [this] { emit sendCreateFirstDataWindow(); });

    // 14.
    pasteboardConverters << new MPTiffMime << new MPPDFMime;
    // 15. Documents named on the command line wait with those the desktop hands over.
    queueCommandLineDocuments(arguments());

    // 16.
    appStarted = true;
    if (openFilesPending)
        QTimer::singleShot(300, this, [this] { receiveOpenFileEvent(false); });
}

void MPApplication::installStartupServices()
{
    installPlotRebuild();
    installPlotBuildDialogs();
    installPickerDialogs();
    // --- Layout files ---
    installLayoutFiles();
    // --- end of layout files ---
    // A save over a file another program replaced asks first.
    installSaveQuestions();
    // --- Plot files (docfiles/) ---
    installPlotFiles();
    // --- end of plot files ---
    // A plot or layout window saved under a picture's name is exported.
    installImageExport();
    // --- Plot-script files and commands (plotscript/) ---
    installPlotScriptFiles();
    installPlotScriptCommands();
    // --- end of plot-script files and commands ---
    // --- Older plot files (legacy/) ---
    OldPlotFile::installOldPlotFileHooks();
    OldPlotScriptFile::installOldPlotScriptHooks();
    // --- end of older plot files ---
}

MPApplication::~MPApplication()
{
    // QApplication's own destructor closes widgets and moves the focus; by
    // then this object is gone and must hear nothing.
    disconnect(this, &QApplication::focusChanged, this, &MPApplication::updateMenus);
    removeEventFilter(this);
    delete menuBar;
    delete icons;
    delete cursors;
    delete columnFormatPalette;
    delete historyWindow;
    delete macroCalculatorWindow;
    delete formulaEntryWindow;
    delete clipboardWindow;
    delete layoutWindow;
    delete plotScriptWindow;
    delete splash;
    qDeleteAll(pasteboardConverters);
}

void MPApplication::init()
{
    // 1.
    menuBar = nullptr;
    quitInProgress = false;
    abortChecking = false;
    abortRequested = false;
    currentWindowType = NoWindowType;

    // 2.
    menuStrings = new MenuStrings(this);
    miscStrings = new MiscStrings(this);
    errorStrings = new ErrorStrings(this);
    fileTypes = new FileTypes(this);
    icons = new MPIcons();
    cursors = new MPCursors();
    undoGroupObject = new QUndoGroup(this);
    textCodecList = new TextCodecList(this);
    calculator = new Calculator(this);
    macroList = new CalcEqnList(this);

    // 3.
    qRegisterMetaType<CalculatorEqn>("CalculatorEqn");
    qRegisterMetaTypeStreamOperators<CalculatorEqn>("CalculatorEqn");
    qRegisterMetaType<CProgramData>("CProgramData");
    qRegisterMetaTypeStreamOperators<CProgramData>("CProgramData");
    qRegisterMetaType<GeneralFit>("GeneralFit");
    qRegisterMetaTypeStreamOperators<GeneralFit>("GeneralFit");

    // 4.
    menuCmdKeys = new MenuCmdKeys(this);
    menuCmdKeys->setToDefaults();

    // 5.
    menuActions.reserve(195);

    // 6.
    SetDefaultFonts(defaultFontsRecord);
    InitRecentFontList();
    // Every text editor panel searches with the one Find dialog.
    editor_area::setFindDialogRunner(&FindText::run);
    // --- Note files (docfiles/) ---
    editor_area::installNoteFileCommands(
        [](QString &text, int maxChars, QString &name) { return OpenNoteFile(text, maxChars, name); },
        [](const QString &text, QString &name) { return SaveNoteFile(text, name); });
    // --- end of note files ---

    // 7.
    fileMenuShiftDown = editMenuShiftDown = editMenuEditorFocus = false;
    fileMenuFrontType = editMenuFrontType = NoWindowType;

    // 8.
    SetDefaultDataWindowSettings(dataWindowSettings, defaultFontsRecord);
    SetDefaultMiscSettings(miscSettingsRecord, defaultFontsRecord);
    SetDefaultNumberSettings(numberSettingsRecord);
    SetDefaultFileSettings(fileSettingsRecord);
    SetDefaultWindowPositions(windowPositions);
    SetDefaultColorValues(defaultColorTable);
    SetDefaultPlotLayoutValues(plotLayoutValues);
    SetDefaultPlotSettings(*masterPlotSettings);
    SetDefaultGeneralFitTable(*generalFitTable);
    SetDefaultImageExportSettings(imageSettingsRecords[0], 3);
    SetDefaultImageExportSettings(imageSettingsRecords[1], 3);

    // 9.
    for (PaperSize &page : pageSetups)
        page = PaperSize(QPageSize::Letter, QPageLayout::Portrait, QMargins());
    *defaultToolAttributes = Attributes();
    defaultToolArrowStyle = 0;

    // 10.
    showPlotPaperBoundary = true;
    limitPlotSizeToPaperBoundary = false;
    hidePlotOnArchive = false;
    offerCloseAtPlotLimit = true;
    showPlotRulers = false;
    showPlotGrid = false;

    // 11.
    useMetricUnits = systemUsesMetric();

    // 12.
    textFormat->setDefautValues();

    // 13. One parentless menu bar serves every window.
    menuBar = new QMenuBar(nullptr);
    if (isMacOS()) {
        // A widget does not own its style; the application does, and outlives the menu bar.
        auto *style = new MPProxyStyle;
        style->setParent(this);
        menuBar->setStyle(style);
    }

    // 14.
    createMenuActions();
    createMainMenus();
    setMainMenuCmdKeys();
    buildGeneralFitMenu(*generalFitTable);
    createPopupMenuActions();
    // The macro list was made before the menus; its entries join the Macros menu now.
    macroList->fillMenu(getMenu(MacrosMenuId));
    setAllMenuStates();

    // 15.
    setAutoLink(false);
    plotNeedsRefresh = false;
    plotResetIdent = true;

    // 16.
    recentLayouts.setMaxCount(10);

    // 17.
    installEventFilter(this);

    // 18.
    connect(macroList, &CalcEqnList::runEqn, this, &MPApplication::Macros_RunAMacro);
    connect(this, &MPApplication::doUpdateLayout, this, &MPApplication::receiveUpdateLayout);
    connect(this, &MPApplication::sendOpenStartupFiles, this, &MPApplication::openStartupFiles, Qt::QueuedConnection);
    connect(this, &MPApplication::sendCreateFirstDataWindow, this, &MPApplication::startFirstDataWindow,
            Qt::QueuedConnection);
    connect(this, &MPApplication::sendAppQuit, this, &MPApplication::receiveAppQuit, Qt::QueuedConnection);
    connect(this, &MPApplication::sendReadPreferencesError, this, &MPApplication::receiveReadPreferencesError,
            Qt::QueuedConnection);
    connect(this, &MPApplication::sendAutoRefresh, this, &MPApplication::receiveAutoRefresh, Qt::QueuedConnection);
}

bool MPApplication::systemUsesMetric()
{
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}

bool MPApplication::startupFilePath(MiscStrings::MiscStringId name, FileTypes::FileTypeId type, QString &path) const
{
    path.clear();
    return fileSettingsRecord.ConvertPrefDirPath(addFileExtension(getMiscString(name), type), path);
}

bool MPApplication::copyBuiltInMacroFile(const QString &source, const QString &target)
{
    // The copy keeps the resource's read-only mode, so the permissions are set afterwards.
    if (!QFile::copy(source, target))
        return false;
    return QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther);
}

void MPApplication::openStartupFiles()
{
    QString path;
    // 1.
    if (startupFilePath(MiscStrings::Misc15, FileTypes::MacroFile, path))
        OpenMacroFile(path, false, true);

    // A start-up file that cannot be read is kept aside before anything
    // can write over it, and named with the others in one message.
    QStringList damaged;
    const auto keepAside = [&damaged](const QString &file, MP::ErrorId error) {
        // An open the user cancelled, or that had no window to go to, read
        // nothing: the file is not damaged.
        if (error == MP::CancelledByUser || error == MP::NoWindow)
            return;
        const QString kept = AtomicSave::keepDamagedCopy(file);
        damaged << (kept.isEmpty() ? QStringLiteral("\"%1\"").arg(file)
                                   : QStringLiteral("\"%1\" (%2)").arg(file, QFileInfo(kept).fileName()));
    };

    // 2.
    LayoutWindow *layout = getLayoutWindow();
    if (startupFilePath(MiscStrings::Misc18, FileTypes::LayoutFile, path)) {
        bool flag = true;
        MP::ErrorId error = MP::ReadError;
        if (OpenLayoutFile(path, flag, error, false)) {
            keepAside(path, error);
            if (layout)
                layout->setFilePath(path);
        } else {
            // The start-up layout never shows among the recent layouts.
            recentLayouts.removeFromList(NamePathPair(path));
        }
    } else if (!path.isEmpty() && layout) {
        layout->setFilePath(path);
    }
    // Either way the path is only known, not yet written: Save still asks first.

    // 3.
    if (startupFilePath(MiscStrings::Misc16, FileTypes::StyleFile, path))
        OpenStyleFile(path, false, true);

    // 4.
    PlotScriptWindow *script = getPlotScriptWindow();
    if (startupFilePath(MiscStrings::Misc17, FileTypes::PlotScriptFile, path)) {
        bool flag = true;
        MP::ErrorId error = MP::ReadError;
        if (OpenPlotScriptFile(path, flag, error, false)) {
            keepAside(path, error);
            if (script)
                script->setFilePath(path);
        }
    } else if (!path.isEmpty() && script) {
        script->setFilePath(path);
    }
    if (!damaged.isEmpty())
        showErrorMessage(getMiscString(MiscStrings::Misc1208).arg(damaged.join(QStringLiteral(", "))));

    // 5.
    if (windowPositions.formulaEntryVisible)
        do_showHideFormulaEntry(true);
    if (windowPositions.macroCalculatorVisible)
        do_showHideMacroCalc(true);
    if (windowPositions.plotScriptVisible && script)
        script->showTheWindow();
    if (windowPositions.layoutVisible && layout)
        layout->showTheWindow();
    if (windowPositions.clipboardVisible)
        do_showHideClipboard(true);
    if (windowPositions.historyVisible)
        do_showHideHistory(true);
}

void MPApplication::startFirstDataWindow()
{
    if (findFrontWindowOfType(DataWindowType, false, false))
        return;
    if (embeddedStart)
        return;
    if (auto *plot = qobject_cast<PlotWindow *>(findFrontWindowOfType(PlotWindowType, false, false))) {
        // A plot script's template alone does not count as a document.
        PlotScriptWindow *script = getPlotScriptWindow();
        if (!script || !script->testIsScriptPlot(plot->getWindowId()))
            return;
    }
    createNewDataWindow(10, 100, true, true);
}

void MPApplication::receiveAutoRefresh(int dWin_Id)
{
    callAutoRefresh(dWin_Id, false, false);
}

void MPApplication::setAutoLink(bool on)
{
    autoLink = on;
    if (QAction *action = getMenuItemAction(MenuActionIds::AutoLink))
        action->setChecked(on);
}
