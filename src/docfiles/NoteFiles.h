#pragma once

#include <QString>

// Note files: plain texts chosen in the open and save dialogs.

// Reads the chosen file whole (at most maxChars characters, line ends made
// LF); name becomes its base name. True when nothing was read, after the
// message of a file that could not be read.
bool OpenNoteFile(QString &text, qint64 maxChars, QString &name);
// Writes the text as UTF-8 to the chosen file, suggested by name; the file is
// replaced only when every byte was written. name becomes the file's base
// name. True when nothing was written, after the message of a failed write.
bool SaveNoteFile(const QString &text, QString &name);
