/*
 * Takes a new window name from the user and applies a rename that can be undone. The dialog
 * changes only the caller's string, while the command separately snapshots the window's state and
 * switches between old and new.
 */
#include "commands/RenameDialog.h"

#include "shell/WindowBase.h"

#include "ui_RenameDialog.h"

QByteArray RenameDialog::m_geometry;

// Keeps a reference to the caller's string, which must outlive the dialog; cancelling leaves it
// untouched.
RenameDialog::RenameDialog(QString &windowName, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::RenameDialog)
    , name(windowName)
{
    ui->setupUi(this);
    ui->lineEdit->setText(name);
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

RenameDialog::~RenameDialog() = default;

QLineEdit *RenameDialog::lineEdit() const
{
    return ui->lineEdit;
}

void RenameDialog::accept()
{
    if (!ui->lineEdit->text().isEmpty())
        name = ui->lineEdit->text();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Records the old state at construction, so build it before changing the window, which must
// outlive the command.
RenameWindowCommand::RenameWindowCommand(WindowBase *target, const QString &name, const QString &text)
    : QUndoCommand(text)
    , window(target)
    , newName(name)
    , oldName(target->getWindowName())
    , oldFilePath(target->getFilePath())
    , oldHasFilePath(target->getHasFilePath())
    , oldSaveToFilePath(target->getSaveToFilePath())
    , oldChanged(target->isWindowChanged())
{
}

void RenameWindowCommand::redo()
{
    window->setWindowTitle(newName);
    window->setWindowChanged(true);
    window->clearFilePath();
}

void RenameWindowCommand::undo()
{
    // setFilePath names the window after its file, so the name comes last.
    if (oldHasFilePath)
        window->setFilePath(oldFilePath);
    window->setSaveToFilePath(oldSaveToFilePath);
    window->setWindowTitle(oldName);
    // Set last, so the mark ends as recorded whatever the setters above do to it.
    window->setWindowChanged(oldChanged);
}
