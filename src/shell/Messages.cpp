/*
 * Passes message requests on to the application object, which must therefore exist before any of
 * these calls. Only the path message does work of its own: it builds rich text from escaped parts.
 */
#include "shell/Messages.h"

#include "shell/MPApplication.h"
#include "core/AtomicSave.h"

#include <QString>

void ShowErrorMessage(const QString &text)
{
    MPApplication::instance()->showErrorMessage(text);
}

void ShowErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg)
{
    MPApplication::instance()->showErrorMessage1Arg(id, arg);
}

void GeneralInfoMsg(const QString &text)
{
    MPApplication::instance()->generalInfoMsg(text);
}

bool ShowOkCancelMsg(const QString &text, QWidget *parent)
{
    return MPApplication::instance()->showOkCancelMsg(text, parent);
}

bool ShowYesNoMsg(const QString &text, QWidget *parent)
{
    return MPApplication::instance()->showYesNoMsg(text, parent);
}

int ShowSaveWindowMessage(MiscStrings::MiscStringId id, const QString &name, QWidget *parent)
{
    return MPApplication::instance()->showSaveWindowMessage(id, name, parent);
}

QString GetErrorString(ErrorStrings::ErrorStringId id)
{
    return MPApplication::instance()->getErrorString(id);
}

void showPathErrorMessage(ErrorStrings::ErrorStringId id, const QString &path)
{
    MPApplication *app = MPApplication::instance();
    // Escaping leaves the %1 marker intact, so the escaped path can still be put in its place
    // afterwards.
    QString text = app->getErrorString(id).toHtmlEscaped();
    text.replace(QLatin1String("%1"), path.toHtmlEscaped());
    if (id == ErrorStrings::Err19) {
        // As the save message without a path: declined is silent, a failure says why.
        if (AtomicSave::takeLastDeclined())
            return;
        // Asked for only once a declined save has been ruled out.
        const QString cause = AtomicSave::takeLastFailureCause();
        // Both texts go in through one arg call, so a percent sequence inside the path is not
        // taken for a placeholder.
        if (!cause.isEmpty())
            text = app->getMiscString(MiscStrings::Misc1204).arg(text, cause.toHtmlEscaped());
    }
    app->showErrorMessage(QLatin1String("<qt>") + text + QLatin1String("</qt>"));
}
