#pragma once

#include <QString>

#include <functional>

// Note files: plain texts read into, or written from, one piece of free text.
// The dialogs offer three encodings, one per filter entry: 0 the preferences'
// default, 1 UTF-8, 2 UTF-16 (big-endian). Every command answers true when
// nothing was read or written (cancelled, or failed after its message).

namespace NoteFiles
{
enum Entry { DefaultEncoding = 0, Utf8 = 1, Utf16 = 2 };
// The codec list index that reading (or writing) with a filter entry uses;
// -1 and unknown entries take the default.
int codecForEntry(int entry, bool writing);
} // namespace NoteFiles

// Reads the chosen file (a byte-order mark wins over the entry's encoding),
// at most maxChars characters, line ends made LF; name becomes the file's
// complete base name.
bool OpenNoteFile(QString &text, int maxChars, QString &name);
bool OpenNoteFile(QString &text, int maxChars);
// Writes the text to the file chosen in a dialog that starts at name in the
// save folder ("Untitled Text" without one); name becomes the chosen file's
// complete base name.
bool SaveNoteFile(const QString &text, QString &name);
bool SaveNoteFile(const QString &text);
// The writer: the text with the platform's line ends, in the encoding of the
// codec list index, without a byte-order mark. The file is replaced only when
// every byte was written. True on failure.
bool saveTextToFile(const QString &text, QString path, int codecIndex);

// Tests answer the note open dialog through this hook: it receives the start
// folder and the filters, sets the chosen entry and answers the path. The
// save dialog is the document commands' one (setSaveFileDialogHook).
using NoteOpenDialogHook = std::function<QString(const QString &startFolder, const QString &filters, QString &selected)>;
void setNoteOpenDialogHook(NoteOpenDialogHook hook);
