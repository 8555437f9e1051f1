#include "docfiles/DocumentServices.h"

#include "app/FileSettings.h"
#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"

#include <QDebug>
#include <QFileDialog>

namespace {
OpenFileDialogHook &dialogHook()
{
    static OpenFileDialogHook hook;
    return hook;
}
} // namespace

void setOpenFileDialogHook(OpenFileDialogHook hook)
{
    dialogHook() = std::move(hook);
}

QString OpenFile(MP::FileGroups group, bool startInRefFolder)
{
    const FileSettings &files = GetConstFileSettings();
    const QString folder = startInRefFolder ? files.scriptRefFolder : files.openFolder;
    if (dialogHook())
        return dialogHook()(group, folder);
    return QFileDialog::getOpenFileName(nullptr, QString(), folder);
}

bool InsertDataFile(const QString &path, bool flag)
{
    Q_UNUSED(flag)
    qDebug() << "No reader to merge" << path << "in this version";
    showPathErrorMessage(ErrorStrings::Err18, path);
    return true;
}

bool SetRefDir(const QString &folder)
{
    return GetFileSettings().setScriptRefDirDefaultLocation(folder);
}

void showPathErrorMessage(ErrorStrings::ErrorStringId id, const QString &path)
{
    MPApplication *app = MPApplication::instance();
    QString text = app->getErrorString(id).toHtmlEscaped();
    text.replace(QLatin1String("%1"), path.toHtmlEscaped());
    app->showErrorMessage(QLatin1String("<qt>") + text + QLatin1String("</qt>"));
}

bool SaveData(DataWindow *window)
{
    if (!window || !window->isWindowChanged())
        return false;
    return SaveDataAs(window);
}

bool SaveDataAs(DataWindow *window)
{
    if (!window)
        return true;
    // The user is told, and the window stays as it is with its changes.
    WindowBase::notYetAction();
    return true;
}
