#pragma once

#include <QString>

// Folders and file names of the program: where dialogs start, where relative
// script paths resolve, the preference folder and its start-up files, and the
// quit behaviour per document category.
class FileSettings
{
public:
    void setUserDefaultFileLocation(const QString &folder);
    void setOpenFileDefaultLocation(const QString &folder);
    void setSaveFileDefaultLocation(const QString &folder);
    void setMacroDefaultLocation(const QString &folder);
    void setScriptDefaultLocation(const QString &folder);
    void setStyleDefaultLocation(const QString &folder);
    // True when the folder was not found (the reference folder then stays).
    bool setScriptRefDirDefaultLocation(const QString &folder);
    bool ConvertFullPath(const QString &path, QString &fullPath, bool checkFolder) const;
    bool ConvertPrefDirPath(const QString &fileName, QString &fullPath) const;
    bool createPreferenceDirectory() const;
    bool doesPreferenceDirExist() const;

    bool defaultOpenFileType = false;
    short dataExitOption = 1; // 0 save, 1 ask, 2 do not save
    short plotExitOption = 1;
    short layoutExitOption = 1;
    short macroExitOption = 1;
    short plotScriptExitOption = 1;
    short styleExitOption = 1;
    QString openFolder;
    QString saveFolder;
    QString userDefaultFolder;
    QString scriptRefFolder;
    QString defaultFolder;
    QString documentsFolder;
    QString homeFolder;
    QString desktopFolder;
    QString applicationFolder;
    QString helpFolder;
    QString tutorialPage;
    QString manualPath;
    QString preferenceFolderName;
    QString preferenceFolder;
    QString macroFileName;
    QString macroFolder;
    bool macroFileModified = false;
    bool macroFileHasLocation = true;
    QString styleFileName;
    QString styleFolder;
    bool styleFileModified = false;
    bool styleFileHasLocation = true;
    QString preferencesFileName;
    QString preferencesFolder;
    QString plotScriptFolder;
    QString lastOpenFilter;
    QString lastDataSaveFilter;
    QString lastPlotSaveFilter;
    QString lastLayoutSaveFilter;
    QString pathSeparator;

private:
    void setFolderOrDefault(QString &field, const QString &folder) const;
};

void SetDefaultFileSettings(FileSettings &settings);
