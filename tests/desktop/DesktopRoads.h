#pragma once

// The program's commands as the in-process drivers choose them on the X
// server: File > Open from the menu with its file dialog answered, and the
// modal dialogs the program runs answered once the server shows them, each
// within a bound.

#include "XDesktop.h"

#include "commands/handlers/DocumentRoads.h"
#include "docfiles/DocumentServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

inline constexpr int ReactionTimeout = 15000;

// A look taken again until two in a row agree, or the reaction time is up:
// on a loaded machine a window may still be drawing, or still coming to the
// front, when it is first looked at.
template <typename Look> auto untilTwoLooksAgree(Look look)
{
    auto shown = look();
    QElapsedTimer clock;
    clock.start();
    for (auto next = look(); next != shown && clock.elapsed() < ReactionTimeout; next = look())
        shown = next;
    return shown;
}

// File > Open, the dialog answered with the path; false when the command
// was not there to choose.
inline bool openThroughTheMenu(const QString &path)
{
    setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
    const bool chosen = chooseCommand(FileMenuId, MenuActionIds::FileOpen);
    setOpenFileDialogHook(nullptr);
    return chosen;
}

// Answers the modal dialogs the program runs while it lives, once the server
// shows each one: notes what it asked, then lets the rule answer it. A dialog
// still up after the reaction time (the rule left it alone, or its answer did
// not take) is closed and noted as unanswered, so that a question nobody
// expected fails the test instead of holding it.
class ModalAnswers : public QObject
{
public:
    using Rule = std::function<bool(QWidget *dialog)>;
    ModalAnswers(const XDesktop &desktop, Rule rule) : desktop(desktop), rule(std::move(rule))
    {
        connect(&poll, &QTimer::timeout, this, &ModalAnswers::look);
        poll.start(20);
    }

    QStringList seen;
    QStringList unanswered;

    static QString describe(const QWidget *dialog)
    {
        if (const auto *box = qobject_cast<const QMessageBox *>(dialog))
            return QStringLiteral("message: ") + box->text();
        return QString::fromLatin1(dialog->metaObject()->className());
    }

private:
    void look()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (dialog != current) {
            current = dialog;
            noted = false;
            clock.start();
        }
        if (!noted && desktop.find(dialog->winId()).id != 0) {
            noted = true;
            seen << describe(dialog);
            if (rule(dialog))
                return;
        }
        if (clock.elapsed() > ReactionTimeout) {
            unanswered << describe(dialog);
            current = nullptr;
            dialog->close();
        }
    }

    const XDesktop &desktop;
    Rule rule;
    QTimer poll;
    QPointer<QWidget> current;
    bool noted = false;
    QElapsedTimer clock;
};
