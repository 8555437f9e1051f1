#pragma once

#include "core/MPDefs.h"

#include <QString>
#include <QStringList>

// Opening documents by path. Every function returns true on failure or
// cancellation and false on success.
//
// The readers of the native documents are not built yet: each of these finds
// the file, cannot read it and fails the way its caller expects (a report
// where the reader reports, a reset where it resets). None claims success.

bool OpenAFile(const QString &path, bool firstOfBatch, bool confirmNoSuffix, bool printIt);
// Opens each path in order until one fails.
void OpenFileList(QStringList &paths, bool printIt);
bool OpenMacroFile(const QString &path, bool append, bool reportError);
bool OpenStyleFile(const QString &path, bool applyToActivePlot, bool reportError);
// On a read failure the layout window is reset to its defaults without a message.
bool OpenLayoutFile(const QString &path, bool &flag, MP::ErrorId &error, bool show);
// On a read failure the plot-script window is reset to its defaults without a message.
bool OpenPlotScriptFile(const QString &path, bool &flag, bool show);
