#pragma once

#include <QString>

class QTextCodec;

// Reads a whole text file: decoded with the codec unless a byte-order mark
// names another, at most maxChars characters, CR LF and lone CR made LF. A
// file whose text the free memory could not hold is refused before it is
// read. False on success; true when the file is missing or unreadable, too
// large for memory, or yields no text, and text is then left as it was.
bool readWholeTextFile(const QString &path, QString &text, QTextCodec *codec, qint64 maxChars);
