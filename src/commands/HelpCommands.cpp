// The Help menu and the help buttons: installed help pages and the manual
// open in the system browser, the web site only by an http(s) address.
#include "shell/MPApplication.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}
} // namespace

bool MPApplication::openHelpPage(const QString &page)
{
    // The page name is the program's own; the folder comes from the settings.
    return openHelpFile(fileSettingsRecord.helpFolder + page);
}

bool MPApplication::openHelpFile(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString suffix = info.suffix().toLower();
    const bool helpKind = suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
                          suffix == QLatin1String("pdf");
    // The help folder and the folder that holds it (where the manual lies).
    const QString helpFolder = fileSettingsRecord.helpFolder;
    const QString dataFolder = helpFolder.isEmpty() ? QString() : QFileInfo(helpFolder).absolutePath();
    const bool installed = !path.isEmpty() && info.isFile() && helpKind && !canonical.isEmpty() &&
                           (isInside(canonical, helpFolder) || isInside(canonical, dataFolder));
    if (!installed) {
        showErrorMessage(tr("The help page \"%1\" is not installed.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(canonical));
}

void MPApplication::Help_OpenHelp()
{
    openHelpPage(QStringLiteral("/index.htm"));
}

void MPApplication::Help_Tutorial()
{
    openHelpFile(fileSettingsRecord.tutorialPage);
}

void MPApplication::Help_Manual()
{
    openHelpFile(fileSettingsRecord.manualPath);
}

bool MPApplication::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void MPApplication::Help_GoToLarkspurSoftware()
{
    const QString address = getMiscString(MiscStrings::Misc894);
    if (!isWebAddress(address)) {
        showErrorMessage(tr("The web site address \"%1\" is not a web address.").arg(address));
        return;
    }
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void MPApplication::Help_TextSpecialFormat()
{
    openHelpPage(QStringLiteral("/filemenu/special_format_examples.htm"));
}

void MPApplication::Help_VariableSelection()
{
    openHelpPage(QStringLiteral("/gallery/variable_selection_dialog.htm"));
}

void MPApplication::Help_GenFitHelp()
{
    openHelpPage(QStringLiteral("/wkcfits/curve_fit_definition_dialog.htm"));
}
