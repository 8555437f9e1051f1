#pragma once

#include "shell/DefaultWindowPositions.h"
#include "shell/MiscSettings.h"
#include "shell/MenuActionIds.h"
#include "core/ImageSettings.h"
#include "core/PaperSize.h"
#include "core/RecentFiles.h"
#include "import/TextFormatRecord.h"
#include "prefs/PrefValues.h"
#include "richtext/TableStyles.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QDataStream;

// Everything the preferences file holds, read whole before any of it is
// applied, so that a damaged file changes nothing.
struct PreferencesContents
{
    bool metricUnits = false;
    bool binaryMode = true;
    bool overwriteMode = false;
    int otherTextSize = 36;
    int otherMarkerSize = 5;
    int fixedMarkerCount = 25;
    SeriesSettings series;
    SliceDialogSettings slice;
    BinDataSettings binData;
    TextFormatRecord textFormat;
    RecentFiles recentFiles;
    RecentFiles recentLayouts;
    PrefValues preferences;
    PaperSize pages[2];
    DefaultWindowPositions windows;
    ImageSettings images[2];
    // In file order, most recent first.
    QStringList recentFonts;
    MPTableDefaults tableDefaults;
    QString note;
    bool macroResultsDataOnly = false;
    bool hasCommandKeys = false;
    QList<QPair<int, int>> commandKeys;
    bool hasDialogFlags = false;
    bool dialogFlags[5] = {true, false, false, false, true};
    bool hasGeometry = false;
    bool geometryStored = false;
    QRect geometry;

    // The application's present state.
    void takeCurrent();
    // Puts every setting in force.
    void apply() const;
};

// What applying or dropping the preferences asks of the commands: the menus'
// checks after the settings they show changed, and the program's own
// defaults in place of an unreadable file. The commands install them at
// start-up; while one is empty, that step is left out.
struct PreferenceCommands
{
    std::function<void()> setAllMenuStates;
    std::function<void()> resetDefaults;
};
PreferenceCommands &preferenceCommands();

// The file's name, "MP Prefs" and the preferences extension, in the preferences folder.
QString PreferencesFileName();
// Where an unreadable preferences file is kept before the next write replaces it.
QString UnreadablePreferencesPath(const QString &path);
// What the user is told of a preferences file that could not be read: the
// settings were reset, and where the damaged file was kept.
QString PreferencesResetMessage(const QString &path);

// Reads and applies the file; false when it was read. A file that exists but
// fails to read resets the preference defaults, is kept beside itself under
// the unreadable name and is reported when showError is set; a file that
// cannot be opened changes nothing.
bool OpenMPPreferencesFile(const QString &path, bool showError);
// Writes the present settings through a file beside the target; true on
// failure, which leaves an earlier file as it was.
bool SaveMPPreferencesFile(const QString &path, bool unused = true);

// The header and body after the version word, into contents; true on failure.
bool readMPPreferences(QDataStream &stream, int version, PreferencesContents &contents);
// The whole file, version word included; true on failure.
bool doSaveMPPrefs(QDataStream &stream);
