#pragma once

#include "core/MPDefs.h"

#include <QString>
#include <QStringList>

// Opening documents by path. Every function returns true on failure or
// cancellation and false on success. Data and text files open into data
// windows, and Excel workbooks one window per sheet; the plot, layout,
// plot-script, style and picture readers are
// not built yet, and opening such a file says so.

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
// On a read failure the plot-script window is reset to its defaults without a message.
bool OpenPlotScriptFile(const QString &path, bool &flag, bool show);
