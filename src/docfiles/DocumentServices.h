#pragma once

#include "resources/ErrorStrings.h"

#include <QString>
#include <functional>

namespace MP {
// Which documents an open dialog offers.
enum FileGroups { MergeDataFiles = 6, AllOpenableFiles = 9 };
} // namespace MP

// The open-file dialog: the chosen path, or an empty text when cancelled.
// It starts in the script reference folder when asked, else in the open folder.
QString OpenFile(MP::FileGroups group, bool startInRefFolder);
// Tests answer the dialog through this hook instead of the user.
using OpenFileDialogHook = std::function<QString(MP::FileGroups group, const QString &startFolder)>;
void setOpenFileDialogHook(OpenFileDialogHook hook);

// Merges a text, data or Excel file into the front data window at its current
// cell; true on failure, after its message. No reader of these files exists
// yet, so every merge fails with the read warning.
bool InsertDataFile(const QString &path, bool flag);

class DataWindow;

// Saves a changed data window to its file; true on failure or cancel, false
// when saved or unchanged. No data-file writer exists yet: a changed window
// is never reported as saved, and keeps its changes.
bool SaveData(DataWindow *window);
// The save dialog and the write; true on failure or cancel.
bool SaveDataAs(DataWindow *window);

// Makes the folder (absolute, or relative to the current one) the script
// reference folder; true when it is refused (missing, or not a folder).
bool SetRefDir(const QString &folder);

// An error message with a path in it. A path may hold characters that a
// message box would take as markup, so it is shown as literal text.
void showPathErrorMessage(ErrorStrings::ErrorStringId id, const QString &path);
