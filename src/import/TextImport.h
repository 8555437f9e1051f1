#pragma once

#include <QString>

class DataWindow;
class QFile;

// Imports a tab- or comma-delimited text file into the window: a new window
// is filled without undo, or with insert the text goes in at the current cell
// as one undo step, which is taken back whole when it fails. The columns take
// their types from the cells, as a text paste does. 0 success, 12 failure.
// No format dialog exists yet; the file is read with the import encoding.
int readTextData(int fileType, QFile &file, DataWindow *window, bool &report, bool showDialog, bool insert);
// A whole text file in the encoding of the codec list's index (a byte-order
// mark wins), at most maxCharacters characters, line ends made LF; false on
// success, true when it is missing, unreadable or empty (text then unchanged).
bool readTextFile(const QString &path, QString &text, int codecIndex, qint64 maxCharacters);
