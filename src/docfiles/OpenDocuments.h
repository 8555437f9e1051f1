#pragma once

#include "core/MPDefs.h"

#include <QString>
#include <QStringList>

// Opening documents by path. Every function returns true on failure or
// cancellation and false on success. Data and text files open into data
// windows, and Excel workbooks one window per sheet.

// One file, by the type of its suffix. A file without a suffix is offered as
// text when confirmNoSuffix is set. Successful opens join the recent files.
bool OpenAFile(const QString &path, bool showTextDialog, bool confirmNoSuffix, bool printIt);
// Opens each path in order until one fails; true when one did.
bool OpenFileList(QStringList &paths, bool printIt);
// A data file into a new window, or with merge into the front data window at
// its current cell. error receives the reader's result.
bool OpenBinaryDataFile(const QString &path, bool &report, MP::ErrorId &error, bool merge, bool printIt);
// A delimited text file, the same two ways.
bool OpenTextDataFile(int fileType, const QString &path, bool knownSuffix, bool &report, bool showDialog, bool merge,
                      bool printIt);
bool OpenMacroFile(const QString &path, bool append, bool reportError);
bool OpenStyleFile(const QString &path, bool applyToActivePlot, bool reportError);
// On a read failure the layout window is reset to its defaults without a message.
bool OpenLayoutFile(const QString &path, bool &flag, MP::ErrorId &error, bool show);
// Asks to save a changed script first; a cancel there opens nothing and
// fails without a message (error: cancelled). On a read failure the
// plot-script window is reset to its defaults without a message, and error
// says why, as for a layout.
bool OpenPlotScriptFile(const QString &path, bool &flag, MP::ErrorId &error, bool show);
// The script command that loads a plot-script file: the path resolved
// against the script reference folder (its folder must exist) and given the
// plot-script extension. An empty path beeps; a bad path is told. True on
// failure.
bool ExecuteLoadScript(const QString &path);
