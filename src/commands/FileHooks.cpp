/*
 * Fills the function tables through which settings, preference commands and the text import reach
 * code they do not name themselves. It needs to run before any of them is used through these
 * tables.
 */
#include "commands/FileHooks.h"

#include "docfiles/DocumentWriters.h"
#include "docfiles/NoteFiles.h"
#include "import/TextInputFormatDialog.h"
#include "prefs/MacroFile.h"
#include "prefs/PreferencesFile.h"
#include "prefs/StyleFile.h"
#include "shell/MPApplication.h"

void installFileHooks()
{
    // Bound by reference, so the assignments change the returned object itself; a copy would lose
    // them.
    SettingsFiles &files = settingsFiles();
    files.readMacros = readMacroFile;
    files.saveMacros = saveMacroFile;
    files.readStyle = readMPStyleFile;
    files.saveStyle = saveMPStyleFile;

    PreferenceCommands &preferences = preferenceCommands();
    preferences.setAllMenuStates = [] {
        if (MPApplication *app = MPApplication::instance())
            app->setAllMenuStates();
    };
    preferences.resetDefaults = [] {
        if (MPApplication *app = MPApplication::instance())
            app->resetPreferenceFileDefaults();
    };

    // A local record, complete before it is moved into the importer.
    TextFileInputFormat::FormatFiles formats;
    formats.open = [](QString &text, int maxChars, QString &name) { return OpenNoteFile(text, maxChars, name); };
    formats.save = [](const QString &text, QString &name) { return SaveNoteFile(text, name); };
    TextFileInputFormat::setFormatFiles(std::move(formats));
}
