#pragma once

#include <QDialog>
#include <QDialogButtonBox>

// The OK and Cancel buttons of a dialog, wired to its accept and reject.
inline QDialogButtonBox *okCancelBox(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}
