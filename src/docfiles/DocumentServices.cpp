/*
 * Runs the open, save and folder dialogs and returns the chosen paths, empty when cancelled. A
 * hook that is set answers in place of the matching dialog; otherwise a QFileDialog is shown. The
 * open functions take their start folder and preselected filter from the file settings and write
 * the folder and filter of a successful choice back, so one call prepares the next. The save and
 * folder dialogs work from their arguments and leave those settings alone.
 */
#include "docfiles/DocumentServices.h"

#include "shell/FileSettings.h"
#include "resources/MiscStrings.h"
#include "core/Accessors.h"
#include "docfiles/FileFilters.h"
#include "docfiles/FolderChooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {
// Handed out by reference so that the setter can assign to it and the dialog functions can call
// it. An empty std::function tests false, which selects the real dialog.
OpenFileDialogHook &openHook()
{
    static OpenFileDialogHook hook;
    return hook;
}

SaveFileDialogHook &saveHook()
{
    static SaveFileDialogHook hook;
    return hook;
}

FolderDialogHook &folderHook()
{
    static FolderDialogHook hook;
    return hook;
}

// The entry an open dialog starts with.
QString preselectedOpenFilter(MP::FileGroups group)
{
    const FileSettings &files = GetConstFileSettings();
    // The defaultOpenFileType setting wins over the remembered filter. Merging never uses the
    // remembered one: with the setting off it gets an empty text, and Qt then starts with the
    // first entry of the list.
    if ((group == MP::AllOpenableFiles || group == MP::MergeDataFiles) && files.defaultOpenFileType)
        return buildAllFilesFilter();
    if (group == MP::AllOpenableFiles)
        return files.lastOpenFilter;
    return QString();
}

// The folder and filter to remember after a choice.
void rememberOpenChoice(MP::FileGroups group, bool startInRefFolder, const QString &path, const QString &filter)
{
    FileSettings &files = GetFileSettings();
    const QString folder = QFileInfo(path).absolutePath();
    // A choice that began in the reference folder must not move the start folder of ordinary
    // opens.
    if (!startInRefFolder && folder != files.openFolder)
        files.setOpenFileDefaultLocation(folder);
    // Only AllOpenableFiles reads this filter back, so the other groups, which have lists of their
    // own, must not overwrite it.
    if (group == MP::AllOpenableFiles && !filter.isEmpty())
        files.lastOpenFilter = filter;
}
} // namespace

// Setting an empty hook brings the real dialog back.
void setOpenFileDialogHook(OpenFileDialogHook hook)
{
    openHook() = std::move(hook);
}

void setSaveFileDialogHook(SaveFileDialogHook hook)
{
    saveHook() = std::move(hook);
}

void setFolderDialogHook(FolderDialogHook hook)
{
    folderHook() = std::move(hook);
}

QString OpenFile(MP::FileGroups group, bool startInRefFolder)
{
    const FileSettings &files = GetConstFileSettings();
    const QString folder = startInRefFolder ? files.scriptRefFolder : files.openFolder;
    // Goes in as the preselected entry and comes out as the one the user left selected. A hook
    // does not receive it, so then the preselected entry is what gets remembered.
    QString filter = preselectedOpenFilter(group);
    QString path;
    if (openHook())
        path = openHook()(group, folder);
    else
        path = QFileDialog::getOpenFileName(nullptr, GetMiscString(MiscStrings::Misc158), folder,
                                            buildOpenFileFilterList(group), &filter,
                                            QFileDialog::HideNameFilterDetails);
    // A cancelled dialog leaves the remembered folder and filter as they were.
    if (!path.isEmpty())
        rememberOpenChoice(group, startInRefFolder, path, filter);
    return path;
}

QStringList OpenFiles(MP::FileGroups group, bool startInRefFolder)
{
    const FileSettings &files = GetConstFileSettings();
    const QString folder = startInRefFolder ? files.scriptRefFolder : files.openFolder;
    QString filter = preselectedOpenFilter(group);
    QStringList paths;
    if (openHook()) {
        // The hook answers a single path, so under it the list has one entry, or none when
        // cancelled.
        const QString path = openHook()(group, folder);
        if (!path.isEmpty())
            paths << path;
    } else {
        paths = QFileDialog::getOpenFileNames(nullptr, GetMiscString(MiscStrings::Misc158), folder,
                                              buildOpenFileFilterList(group), &filter,
                                              QFileDialog::HideNameFilterDetails);
    }
    // The first path stands for the whole selection when the folder is remembered.
    if (!paths.isEmpty())
        rememberOpenChoice(group, startInRefFolder, paths.first(), filter);
    return paths;
}

QString SaveFileDialog(QWidget *parent, const QString &startPath, const QString &filters, QString &selected,
                       bool completeExtension)
{
    if (saveHook()) {
        // The hook may change the entry, so the extension is worked out from it afterwards.
        const QString path = saveHook()(startPath, filters, selected);
        return completeExtension ? withFilterExtension(path, selected) : path;
    }
    QFileDialog dialog(parent, GetMiscString(MiscStrings::Misc159), startPath, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    // The dialog names its entries without their patterns; the callers and
    // the extension go by the whole entry.
    const auto wholeEntry = [&filters](const QString &shown) { return filterEntryNamed(filters, shown); };
    if (completeExtension) {
        // The dialog asks before it replaces a file under the completed name.
        dialog.setDefaultSuffix(filterExtension(wholeEntry(dialog.selectedNameFilter())));
        // The filters text is captured by reference, which holds because the dialog lives and runs
        // inside this call.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, wholeEntry](const QString &shown) {
            dialog.setDefaultSuffix(filterExtension(wholeEntry(shown)));
        });
    }
    // On cancel the caller's entry stays unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    selected = wholeEntry(dialog.selectedNameFilter());
    const QString path = dialog.selectedFiles().first();
    return completeExtension ? withFilterExtension(path, selected) : path;
}

QString GetDirectoryName(const QString &caption, const QString &folder, QWidget *parent)
{
    if (folderHook())
        return folderHook()(caption, folder);
    QFileDialog dialog(parent, caption, folder, QString());
    dialog.setFileMode(QFileDialog::Directory);
    // Unlike setOption, this replaces the whole set of options. Links are left unresolved, so the
    // path comes back as it was chosen.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    dialog.setLabelText(QFileDialog::Accept, GetMiscString(MiscStrings::Misc160));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool SetRefDir(const QString &folder)
{
    return GetFileSettings().setScriptRefDirDefaultLocation(folder);
}
