// The Help menu and the help buttons: installed help pages and the manual
// open in the system browser, or where the desktop cannot open them in the
// program's own help window; the web site only by an http(s) address.
#include "shell/MPApplication.h"

#include "commands/HelpOpening.h"
#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "widgets/HelpViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
bool openOnDesktop(const QUrl &url, const std::function<void()> &failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt's opener starts xdg-open and tells only that it started; on a
    // desktop without a browser it then fails unseen. Run here, its answer
    // is heard. The process is left to run on if the program quits first:
    // xdg-open may wait for the browser it started.
    const QString platform = QGuiApplication::platformName();
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (url.isLocalFile() && !xdgOpen.isEmpty() &&
        (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))) {
        auto *process = new QProcess;
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         [process, failed](int code, QProcess::ExitStatus status) {
                             if (status != QProcess::NormalExit || code != 0)
                                 failed();
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            failed();
            process->deleteLater();
        });
        process->start(xdgOpen, {url.toLocalFile()});
        return true;
    }
#endif
    return QDesktopServices::openUrl(url);
}

HelpOpener &helpOpener()
{
    static HelpOpener opener;
    return opener;
}
} // namespace

void setHelpOpener(HelpOpener opener)
{
    helpOpener() = std::move(opener);
}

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
                           (HelpViewer::isInside(canonical, helpFolder) || HelpViewer::isInside(canonical, dataFolder));
    if (!installed) {
        showErrorMessage(tr("The help page \"%1\" is not installed.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Never nothing: a page the desktop cannot open is shown here; the
    // manual, which no window of the program shows, is named with its place.
    const bool manual = suffix == QLatin1String("pdf");
    const QString pageFolder = dataFolder;
    const auto showHere = [this, canonical, manual, pageFolder]() {
        if (manual)
            showErrorMessage(tr("The manual could not be opened: the desktop has no program for PDF files. It is "
                                "\"%1\".")
                                 .arg(QDir::toNativeSeparators(canonical)));
        else
            HelpViewer::showPage(canonical, pageFolder);
    };
    const QUrl url = QUrl::fromLocalFile(canonical);
    const bool handed = helpOpener() ? helpOpener()(url, showHere) : openOnDesktop(url, showHere);
    if (!handed)
        showHere();
    return true;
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
    if (!QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)))
        showErrorMessage(tr("The web site could not be opened: the desktop has no browser. Its address is %1.")
                             .arg(address));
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
