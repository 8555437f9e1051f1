// Message boxes of the application: every error, warning and question of the
// program goes through these, so the buttons, default and result meaning are
// fixed in one place.
#include "shell/MPApplication.h"
#include "shell/MessageAnswerHook.h"
#include "core/AtomicSave.h"
#include "core/Accessors.h"

#include <QDebug>
#include <QMessageBox>
#include <QRegularExpression>

MPApplication::MessageBoxHook MPApplication::messageBoxHook;

namespace {
MessageAnswers::Hook &answerHook()
{
    static MessageAnswers::Hook hook;
    return hook;
}

// A box with no title, no icon and no further texts, run modally.
int runMessageBox(const QString &text, QWidget *parent, QMessageBox::StandardButtons buttons,
                  QMessageBox::StandardButton defaultButton)
{
    if (answerHook())
        return answerHook()(text, buttons);
    QMessageBox box(parent);
    box.setText(text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return MPApplication::execMessageBox(box);
}

// The text with its lowest place marker replaced; a text without one stays
// as it is (and Qt is spared the warning about a missing marker).
QString withArgument(const QString &text, const QString &arg)
{
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    return text.contains(marker) ? text.arg(arg) : text;
}

// Cancel (also Escape) 1, Discard 2, anything else counts as Save, 0.
int askToSave(const QString &text, QWidget *parent)
{
    const int answer = runMessageBox(text, parent, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return 1;
    if (answer == QMessageBox::Discard)
        return 2;
    return 0;
}
} // namespace

void MessageAnswers::setHook(Hook hook)
{
    answerHook() = std::move(hook);
}

void MPApplication::setMessageBoxHook(MessageBoxHook hook)
{
    messageBoxHook = std::move(hook);
}

int MPApplication::execMessageBox(QMessageBox &box)
{
    if (messageBoxHook)
        return messageBoxHook(box);
    return box.exec();
}

void MPApplication::showErrorMessage(ErrorStrings::ErrorStringId id)
{
    showErrorMessage(getErrorString(id));
}

void MPApplication::showErrorMessage(const QString &text)
{
    runMessageBox(text, nullptr, QMessageBox::Ok, QMessageBox::Ok);
}

void MPApplication::showErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg)
{
    const QString text = withArgument(getErrorString(id), arg);
    if (id != ErrorStrings::Err19) {
        showErrorMessage(text);
        return;
    }
    // A save the user declined is no failure; one that failed says why.
    if (AtomicSave::takeLastDeclined())
        return;
    const QString cause = AtomicSave::takeLastFailureCause();
    showErrorMessage(cause.isEmpty() ? text : getMiscString(MiscStrings::Misc1204).arg(text, cause));
}

void MPApplication::generalInfoMsg(const QString &text)
{
    runMessageBox(text, nullptr, QMessageBox::Ok, QMessageBox::Ok);
}

bool MPApplication::showOkCancelMsg(const QString &text, QWidget *parent)
{
    return runMessageBox(text, parent, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool MPApplication::showYesNoMsg(const QString &text, QWidget *parent)
{
    return runMessageBox(text, parent, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

int MPApplication::showSaveWindowMessage(MiscStrings::MiscStringId id, const QString &name, QWidget *parent)
{
    return askToSave(withArgument(getMiscString(id), name), parent);
}

int MPApplication::showSaveWindowClassMessage(MiscStrings::MiscStringId id, QWidget *parent)
{
    return askToSave(getMiscString(id), parent);
}

void MPApplication::signalError()
{
    MPBeep();
}

void MPApplication::LogMsg(const QString &text)
{
    qDebug().noquote() << text;
}

