/*
 * Asks for a file path through Qt's static file dialogs, or through an installed hook that then
 * replaces them completely.
 */
#include "shell/NoteFileDialog.h"

#include <QFileDialog>

namespace {
MPApplication::FileDialogHook fileDialogHook;
} // namespace

void MPApplication::setFileDialogHook(FileDialogHook hook)
{
    fileDialogHook = std::move(hook);
}

QString noteFileFilters()
{
    return QStringLiteral("Text (*.txt *.csv *.dat);;All Files (*)");
}

QString runFileDialog(MPApplication::FileDialogKind kind, const QString &title, const QString &startPath,
                      const QString &filters)
{
    // The hook's answer is returned unchanged; installing an empty hook brings the dialogs back.
    if (fileDialogHook)
        return fileDialogHook(kind, title, startPath, filters);
    if (kind == MPApplication::FileDialogKind::Open)
        return QFileDialog::getOpenFileName(nullptr, title, startPath, filters, nullptr,
                                            QFileDialog::HideNameFilterDetails);
    // Reached for every kind other than Open. A cancelled dialog returns a null string.
    return QFileDialog::getSaveFileName(nullptr, title, startPath, filters, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}
