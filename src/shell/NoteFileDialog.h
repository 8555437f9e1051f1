#pragma once

#include "shell/MPApplication.h"

// The dialogs that pick a note or program text file to open or save; a
// test's hook (MPApplication::setFileDialogHook) answers in their place.
QString noteFileFilters();
QString runFileDialog(MPApplication::FileDialogKind kind, const QString &title, const QString &startPath,
                      const QString &filters = noteFileFilters());
