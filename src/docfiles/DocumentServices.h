#pragma once

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace MP {
// Which documents an open dialog offers.
enum FileGroups {
    TextFiles = 0,
    MacroFiles = 1,
    AppendMacroFiles = 2,
    NoteFiles = 3,
    StyleFiles = 4,
    PlotScriptFiles = 5,
    MergeDataFiles = 6,
    NoteTextFiles = 7,
    ColorPaletteFiles = 8,
    AllOpenableFiles = 9
};
} // namespace MP

// The open-file dialog: the chosen path, or an empty text when cancelled.
// It starts in the script reference folder when asked, else in the open folder.
QString OpenFile(MP::FileGroups group, bool startInRefFolder);
// The same dialog choosing several files.
QStringList OpenFiles(MP::FileGroups group, bool startInRefFolder);
// Tests answer the open dialogs through this hook instead of the user.
using OpenFileDialogHook = std::function<QString(MP::FileGroups group, const QString &startFolder)>;
void setOpenFileDialogHook(OpenFileDialogHook hook);

// The save-file dialog of the document commands: the chosen path (empty when
// cancelled) and, through selected, the chosen filter entry. With
// completeExtension a name typed without an extension takes the chosen
// entry's, as a native save panel does, so that the entry decides the kind
// of document written.
QString SaveFileDialog(QWidget *parent, const QString &startPath, const QString &filters, QString &selected,
                       bool completeExtension = false);
// Tests answer it through this hook; it receives the start path, the filters
// and the preselected entry, and may change the entry.
using SaveFileDialogHook =
    std::function<QString(const QString &startPath, const QString &filters, QString &selected)>;
void setSaveFileDialogHook(SaveFileDialogHook hook);

// Merges a text or data file into the front data window at its current cell;
// true on failure, after its message.
bool InsertDataFile(const QString &path, bool showDialog);

class DataWindow;

// Saves a changed data window to its file, or through Save As when it has
// none; true on failure or cancel, false when saved or unchanged.
bool SaveData(DataWindow *window);
// The save dialog and the write; true on failure or cancel.
bool SaveDataAs(DataWindow *window);
// The macro library to its file, asking for a name when asked or when none
// is known; true when not saved.
bool SaveMacroFile(bool ask);
// Offers to save a changed macro library; true when the user cancelled or the save failed.
bool AskSaveCurrentMacroFile();
// The style to its file, asking for a name when asked or when none is
// known; true when not saved (cancelled, or the write failed and was reported).
bool SaveStyleFile(bool ask);
// Saves a changed style where it is kept, as SaveStyleFile; false when unchanged.
bool AskSaveCurrentStyleFile();
// Installs the question a save asks before it replaces a file that another
// program changed since it was opened or saved (default No).
void installSaveQuestions();
// A copy of the name with the characters a file name may not hold replaced by '_'.
QString validateFileName(const QString &name);

// Makes the folder (absolute, or relative to the current one) the script
// reference folder; true when it is refused (missing, or not a folder).
bool SetRefDir(const QString &folder);
