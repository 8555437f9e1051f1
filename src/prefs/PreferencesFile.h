#pragma once

#include <QString>

// Reads the preferences file; true on failure. A file of another version, or
// one whose contents fail to read, resets the preference values to their
// defaults and is reported when reportError is set.
bool OpenMPPreferencesFile(const QString &path, bool reportError);
