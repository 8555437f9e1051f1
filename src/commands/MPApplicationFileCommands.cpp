// The File menu commands around recent documents, calculator program texts
// and the note files they travel in.
#include "shell/MPApplication.h"

#include "core/Accessors.h"
#include "core/TextFiles.h"
#include "core/TextHelpers.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/NoteFiles.h"
#include "docfiles/OpenDocuments.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"
#include "prefs/MacroFile.h"
#include "shell/NoteFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextCodec>

using namespace MenuActionIds;

namespace {
// The largest calculator program and its texts.
constexpr int ProgramSteps = 2000;
constexpr int ProgramStrings = 100;
constexpr int ProgramTextLimit = 900000000;

void setVisibleIfThere(MPApplication &app, IdList id, bool visible)
{
    if (QAction *action = app.getMenuItemAction(id))
        action->setVisible(visible);
}
} // namespace

// ---- Menu item visibility

void MPApplication::File_ShowCloseWindow(bool visible, bool isShifted)
{
    setVisibleIfThere(*this, isShifted ? FileCloseNoSave : FileClose, visible);
}

void MPApplication::File_ShowOLEUpdatItems(bool visible)
{
    if (!isWinOS())
        return;
    setVisibleIfThere(*this, UpdateReturn, visible);
    setVisibleIfThere(*this, UpdateObject, visible);
}

void MPApplication::File_ShowSaveWindow(bool visible)
{
    setVisibleIfThere(*this, FileSave, visible);
}

// ---- Recent files

void MPApplication::File_OpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles.list.size()) {
        MPBeep();
        return;
    }
    const NamePathPair entry = recentFiles.list.at(index);
    const QString path = entry.getFileName();
    if (QFile::exists(path))
        OpenAFile(path, true, true, false);
    else
        // The entry stays: the file may come back, as on a drive not mounted now.
        showErrorMessage1Arg(ErrorStrings::Err96, path);
}

void MPApplication::File_ClearRecentHistory()
{
    recentFiles.list.clear();
}

// ---- Program text

void MPApplication::File_ImportProgramText()
{
    QString text;
    if (openNoteFile(text, ProgramTextLimit))
        return;
    CProgramData program(ProgramSteps, ProgramStrings);
    // A syntax error is reported with its line and leaves the current program.
    if (!Calculator::importProgramText(text, program))
        calculator->setProgram(program);
}

void MPApplication::File_ExportProgramText()
{
    saveNoteFile(calculator->generateProgramText());
}

// ---- Macro files

void MPApplication::File_ImportNewMacros()
{
    const QString path = runFileDialog(FileDialogKind::Open, getMiscString(MiscStrings::Misc158),
                                       fileSettingsRecord.macroFolder);
    if (!path.isEmpty())
        OpenMacroFile(path, false, true);
}

void MPApplication::File_ImportAppendMacros()
{
    const QString path = runFileDialog(FileDialogKind::Open, getMiscString(MiscStrings::Misc158),
                                       fileSettingsRecord.macroFolder);
    // The appended macros are not in any file yet.
    if (!path.isEmpty() && !OpenMacroFile(path, true, true))
        setMacroFileModified(true);
}

void MPApplication::File_ExportMacros()
{
    ::SaveMacroFile(true);
}

void MPApplication::File_ImportPlotStyle()
{
    const QString path = runFileDialog(FileDialogKind::Open, getMiscString(MiscStrings::Misc158),
                                       fileSettingsRecord.styleFolder, buildStyleOpenFilterList());
    if (!path.isEmpty())
        OpenStyleFile(path, true, true);
}

void MPApplication::File_ExportPlotStyle()
{
    // Export always asks where.
    ::SaveStyleFile(true);
}

// ---- Note files

bool MPApplication::saveNoteFile(const QString &text)
{
    const QString start = QDir(fileSettingsRecord.saveFolder).filePath(getMiscString(MiscStrings::Misc7));
    const QString path = runFileDialog(FileDialogKind::Save, getMiscString(MiscStrings::Misc159), start);
    if (path.isEmpty())
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != fileSettingsRecord.saveFolder)
        fileSettingsRecord.setSaveFileDefaultLocation(folder);
    // UTF-8 whatever the preferences say, as the import reads it; the writer
    // replaces the file only when complete and keeps the failure's cause.
    const bool written = !saveTextToFile(text, path, NoteFiles::codecForEntry(NoteFiles::Utf8, true));
    if (!written) {
        showErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
        return true;
    }
    return false;
}
