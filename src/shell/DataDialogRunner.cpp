/*
 * Hands the dialog to the shared static hook if one is set, else runs it modally.
 */
#include "shell/DataDialogRunner.h"

DataDialogRunner::Hook DataDialogRunner::hook;

void DataDialogRunner::setHook(Hook newHook)
{
    hook = std::move(newHook);
}

int DataDialogRunner::exec(QDialog &dialog)
{
    if (!hook)
        return dialog.exec();
    // A hook that neither accepts nor rejects the dialog thus answers Rejected.
    dialog.setResult(QDialog::Rejected);
    hook(dialog);
    return dialog.result();
}
