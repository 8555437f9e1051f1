/*
 * Edits the caller's string through a reference, so that string must outlive the dialog; only
 * accept() writes to it, and cancelling leaves it unchanged.
 */
#include "app/RenameDialog.h"

#include "ui_RenameDialog.h"

QByteArray RenameDialog::m_geometry;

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
    // Static, so the next dialog in this run opens where this one was accepted.
    m_geometry = saveGeometry();
    QDialog::accept();
}
