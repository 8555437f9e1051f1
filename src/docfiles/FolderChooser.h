#pragma once

#include <QString>
#include <functional>

class QWidget;

// The folder chooser: the chosen folder, or an empty text when cancelled.
QString GetDirectoryName(const QString &caption, const QString &folder, QWidget *parent);
// Tests answer it through this hook, which receives the caption and the
// start folder, instead of the user.
using FolderDialogHook = std::function<QString(const QString &caption, const QString &folder)>;
void setFolderDialogHook(FolderDialogHook hook);
