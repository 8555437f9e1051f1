#pragma once

#include "app/DataWindowSettings.h"
#include "app/DefaultFonts.h"
#include "app/FileSettings.h"
#include "app/ImageSettings.h"
#include "app/MiscSettings.h"
#include "app/NumberSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/FileTypes.h"
#include "resources/MPCursors.h"
#include "resources/MPIcons.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QVector>
#include <functional>

class QMessageBox;
class QSplashScreen;
class QUndoGroup;
class QMainWindow;
class TextCodecList;

// The program's application object: owner of the string, file-type, icon and
// cursor tables and of every program-wide settings record.
class MPApplication : public QApplication
{
    Q_OBJECT
public:
    // Full runs the whole start-up; InitOnly builds the tables and settings but
    // shows no splash or window and arms no timer (tests use it).
    enum class StartupMode { Full, InitOnly };

    MPApplication(int &argc, char **argv, StartupMode mode = StartupMode::Full);
    ~MPApplication() override;

    static MPApplication *instance() { return static_cast<MPApplication *>(QCoreApplication::instance()); }

    StartupMode startupMode() const { return mode; }

    QString getMenuString(MenuStrings::MenuStringId id) const;
    QString getMiscString(MiscStrings::MiscStringId id) const;
    QString getErrorString(ErrorStrings::ErrorStringId id) const;
    void showErrorMessage(ErrorStrings::ErrorStringId id);
    void showErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg);

    QIcon getMPIcon(MPIcons::IconId id) const;
    QCursor getMPCursor(MPCursors::CursorId id) const;

    QString getFileExtension(FileTypes::FileTypeId id) const;
    FileTypes::FileTypeId mapFileExtension(const QString &extension) const;
    FileTypes::FileTypeId checkFileExtension(const QString &extension, FileTypes::FileTypeId defaultId) const;
    bool recognizeFileExtension(const QString &extension) const;
    QString addFileExtension(const QString &name, FileTypes::FileTypeId id) const;
    QString replaceFileExtension(const QString &path, FileTypes::FileTypeId id) const;

    void removeCurveFitLabel(int dataWindowId, int variable, int fitKind);

    void setAbortChecking(bool on) { abortChecking = on; }
    bool isAbortChecking() const { return abortChecking; }
    void clearAbortState() { abortRequested = false; }
    void setAbortState() { abortRequested = true; }
    bool checkAbortState() const { return abortRequested; }

    DataWindowSettings &dataWindowDefaults() { return dataWindowSettings; }
    NumberSettings &numberSettings() { return numberSettingsRecord; }
    FileSettings &fileSettings() { return fileSettingsRecord; }
    MiscSettings &miscSettings() { return miscSettingsRecord; }
    DataStreams &dataStreams() { return miscSettingsRecord.streams; }
    const DefaultFonts &defaultFonts() const { return defaultFontsRecord; }
    ImageSettings &imageSettings(int which = 0) { return imageSettingsRecords[which == 0 ? 0 : 1]; }
    const QVector<QColor> &getDefaultColors() const { return defaultColorTable; }
    void setDefaultColors(const QVector<QColor> &colors);
    QColor getADefaultColor(short index) const;
    QUndoGroup *undoGroup() const { return undoGroupObject; }
    TextCodecList *getTextCodecList() const { return textCodecList; }

    // Test hook: when set, message boxes are handed to it instead of being run
    // modally; it returns the button the "user" chose.
    using MessageBoxHook = std::function<int(QMessageBox &)>;
    static void setMessageBoxHook(MessageBoxHook hook);
    // Runs a prepared message box through the hook, or modally without one.
    static int execMessageBox(QMessageBox &box);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    void showShellWindow();

    StartupMode mode;
    bool abortChecking = false;
    bool abortRequested = false;

    MenuStrings *menuStrings = nullptr;
    MiscStrings *miscStrings = nullptr;
    ErrorStrings *errorStrings = nullptr;
    FileTypes *fileTypes = nullptr;
    MPIcons *icons = nullptr;
    MPCursors *cursors = nullptr;
    QUndoGroup *undoGroupObject = nullptr;
    TextCodecList *textCodecList = nullptr;

    QSplashScreen *splash = nullptr;
    QPointer<QMainWindow> shellWindow;

    DataWindowSettings dataWindowSettings;
    NumberSettings numberSettingsRecord;
    MiscSettings miscSettingsRecord;
    DefaultFonts defaultFontsRecord;
    FileSettings fileSettingsRecord;
    QVector<QColor> defaultColorTable;
    ImageSettings imageSettingsRecords[2];

    static MessageBoxHook messageBoxHook;
};
