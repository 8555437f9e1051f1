/*
 * Works out the program's standard folders and file names and keeps the folders that dialogs and
 * scripts start from. SetDefaultFileSettings runs first, since the setters fall back on
 * defaultFolder or documentsFolder and path building uses pathSeparator. The setters replace an
 * empty or missing folder with a fallback, except that the script reference folder stays put when
 * a named folder is not found. ConvertFullPath resolves relative paths against that reference
 * folder, and ConvertPrefDirPath places files in the preference folder, creating it when needed.
 */
#include "shell/FileSettings.h"

#include "core/Accessors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Takes the first location the system lists, or an empty string if it lists none; callers test for
// empty before relying on it.
QString firstLocation(QStandardPaths::StandardLocation location)
{
    const QStringList all = QStandardPaths::standardLocations(location);
    return all.isEmpty() ? QString() : all.first();
}
} // namespace

void SetDefaultFileSettings(FileSettings &s)
{
    s.defaultOpenFileType = false;
    s.dataExitOption = s.plotExitOption = s.layoutExitOption = 1;
    s.macroExitOption = s.plotScriptExitOption = s.styleExitOption = 1;
    s.pathSeparator = GetMiscString(MiscStrings::Misc167);

    s.defaultFolder.clear();
    const QString documents = firstLocation(QStandardPaths::DocumentsLocation);
    const QString home = firstLocation(QStandardPaths::HomeLocation);
    // An account may have no Documents folder (a fresh Linux one): the file
    // dialogs then start at home rather than in a folder that is not there,
    // whose name they would offer as the file's.
    s.defaultFolder = (!documents.isEmpty() && QFileInfo(documents).isDir()) ? documents : home;
    // Gives all three a usable start, so a system that reports no home or desktop location leaves
    // them at the default folder and not empty.
    s.documentsFolder = s.homeFolder = s.desktopFolder = s.defaultFolder;
    if (!home.isEmpty())
        s.homeFolder = home;
    const QString desktop = firstLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty()) {
        s.desktopFolder = desktop;
        const QString exeDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
#if defined(Q_OS_MACOS)
        // Inside the application bundle; the manual lies beside the bundle.
        s.applicationFolder = QFileInfo(exeDir + QLatin1String("../../..")).absoluteFilePath();
        // absolutePath gives the directory part of a path, so the trailing slash is what keeps
        // "help" in the result.
        s.helpFolder = QFileInfo(exeDir + QLatin1String("../Resources/help/")).absolutePath();
        s.manualPath =
            QFileInfo(exeDir + QLatin1String("../../..") + GetMiscString(MiscStrings::Misc891)).absoluteFilePath();
#else
        if (isWinOS()) {
            s.applicationFolder = QCoreApplication::applicationDirPath();
            s.helpFolder = QCoreApplication::applicationDirPath() + QLatin1String("/help");
            s.manualPath = QCoreApplication::applicationDirPath() + GetMiscString(MiscStrings::Misc891);
        } else {
            // The program's own data folder beside its executable's folder
            // (<prefix>/bin and <prefix>/share/marigoldplot) holds the help and the manual.
            const QString dataDir = QFileInfo(exeDir + QLatin1String("../share/marigoldplot")).absoluteFilePath();
            s.applicationFolder = QCoreApplication::applicationDirPath();
            s.helpFolder = dataDir + QLatin1String("/help");
            s.manualPath = dataDir + GetMiscString(MiscStrings::Misc891);
        }
#endif
        s.tutorialPage = s.helpFolder + GetMiscString(MiscStrings::Misc892);
    }
    const QString config = firstLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) {
        if (isMacOS()) {
            s.preferenceFolderName = GetMiscString(MiscStrings::Misc888);
            s.preferenceFolder = config + QLatin1Char('/') + s.preferenceFolderName;
        } else {
            // Here the preference folder lies two levels below the configuration folder, on macOS
            // one. createPreferenceDirectory therefore has to be able to make parent folders too.
            s.preferenceFolderName = GetMiscString(MiscStrings::Misc889);
            s.preferenceFolder = config + QLatin1Char('/') + GetMiscString(MiscStrings::Misc886) +
                                 QLatin1Char('/') + s.preferenceFolderName;
        }
    }
    s.macroFileName = GetMiscString(MiscStrings::Misc15);
    // The macro, style and preferences folders are copies of preferenceFolder, so they must be set
    // after it and do not follow later changes to it.
    s.macroFolder = s.preferenceFolder;
    s.macroFileModified = false;
    s.macroFileHasLocation = true;
    s.styleFileName = GetMiscString(MiscStrings::Misc16);
    s.styleFolder = s.preferenceFolder;
    s.styleFileModified = false;
    s.styleFileHasLocation = true;
    s.preferencesFileName = GetMiscString(MiscStrings::Misc19);
    s.preferencesFolder = s.preferenceFolder;

    s.userDefaultFolder.clear();
    s.scriptRefFolder = s.openFolder = s.saveFolder = s.defaultFolder;
    s.plotScriptFolder = s.saveFolder;
    s.lastOpenFilter.clear();
    s.lastDataSaveFilter.clear();
    s.lastPlotSaveFilter.clear();
    s.lastLayoutSaveFilter.clear();
}

void FileSettings::setUserDefaultFileLocation(const QString &folder)
{
    if (folder == userDefaultFolder)
        return;
    // The folder is remembered even if it does not exist; only the working folders below fall
    // back. Passing the same folder again returns early, without a new look at the disk.
    userDefaultFolder = folder;
    if (!folder.isEmpty() && QFileInfo::exists(folder)) {
        openFolder = saveFolder = scriptRefFolder = folder;
    } else {
        openFolder = saveFolder = defaultFolder;
        scriptRefFolder = QDir::homePath();
    }
}

// Shared by the setters for the open, save, macro, script and style folders. An unchanged value
// returns before the disk is checked, so a folder that has since vanished stays set until another
// one is given.
void FileSettings::setFolderOrDefault(QString &field, const QString &folder) const
{
    if (folder == field)
        return;
    field = (folder.isEmpty() || !QFileInfo::exists(folder)) ? defaultFolder : folder;
}

void FileSettings::setOpenFileDefaultLocation(const QString &folder)
{
    setFolderOrDefault(openFolder, folder);
}

void FileSettings::setSaveFileDefaultLocation(const QString &folder)
{
    setFolderOrDefault(saveFolder, folder);
}

void FileSettings::setMacroDefaultLocation(const QString &folder)
{
    setFolderOrDefault(macroFolder, folder);
}

void FileSettings::setScriptDefaultLocation(const QString &folder)
{
    setFolderOrDefault(plotScriptFolder, folder);
}

void FileSettings::setStyleDefaultLocation(const QString &folder)
{
    setFolderOrDefault(styleFolder, folder);
}

bool FileSettings::setScriptRefDirDefaultLocation(const QString &folder)
{
    if (folder == scriptRefFolder)
        return false;
    // An empty name is a reset, not a failure: it goes back to the user's default folder or, if
    // none is set, to the documents folder.
    if (folder.isEmpty()) {
        scriptRefFolder = userDefaultFolder.isEmpty() ? documentsFolder : userDefaultFolder;
        return false;
    }
    // A relative name starts from the current reference folder, so repeated calls go deeper: from
    // /work, "data" leads to /work/data, and "data" again looks for /work/data/data.
    const QString candidate = QDir::isRelativePath(folder) ? scriptRefFolder + pathSeparator + folder : folder;
    const QFileInfo info(candidate);
    if (!info.exists() || !info.isDir())
        return true;
    scriptRefFolder = info.absoluteFilePath();
    return false;
}

// An empty path leaves fullPath untouched. Otherwise fullPath is filled in even when the answer is
// false, so callers must go by the return value.
bool FileSettings::ConvertFullPath(const QString &path, QString &fullPath, bool checkFolder) const
{
    if (path.isEmpty())
        return false;
    fullPath = QDir::isRelativePath(path) ? scriptRefFolder + pathSeparator + path : path;
    const QFileInfo info(fullPath);
    // With checkFolder the parent folder alone has to exist, which suits a file yet to be written:
    // "out/new.txt" passes once "out" is there.
    return checkFolder ? info.absoluteDir().exists() : info.exists();
}

// False has two meanings: the preference folder could not be made and fullPath is unchanged, or
// the file does not exist yet and fullPath holds where it would be.
bool FileSettings::ConvertPrefDirPath(const QString &fileName, QString &fullPath) const
{
    if (!createPreferenceDirectory())
        return false;
    fullPath = preferenceFolder + pathSeparator + fileName;
    return QFileInfo::exists(fullPath);
}

bool FileSettings::createPreferenceDirectory() const
{
    if (preferenceFolder.isEmpty())
        return false;
    if (doesPreferenceDirExist())
        return true;
    // mkpath also creates missing parent folders, which a plain mkdir would not.
    return QDir().mkpath(preferenceFolder);
}

bool FileSettings::doesPreferenceDirExist() const
{
    // isDir matters here: an ordinary file with the folder's name does not count as the folder.
    return !preferenceFolder.isEmpty() && QFileInfo(preferenceFolder).isDir();
}
