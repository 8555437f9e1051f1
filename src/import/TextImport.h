#pragma once

#include <QChar>
#include <QString>

class DataWindow;
class QIODevice;
class TextCodecList;
class TextFileBytes;
class TextImportSteps;

// Imports a text file (file type 0 txt, 1 csv, 2 dat) into the window: a new
// window is filled without undo; with insert the file goes in at the window's
// current cell, rows below shifted down, as one undo step "Merge Data". The
// format dialog is shown first when asked; it sets a csv file's delimiter to
// Comma unless the record asks for format strings, and without it the
// record's delimiter is read. The reading runs under the abort check, with
// a busy cursor. 0 success, 11 cancelled in the dialog or stopped while
// reading (the window then is as before, nothing said), 12 failed; report
// is cleared when a message was already shown.
int readTextData(int fileType, QIODevice &file, DataWindow *window, bool &report, bool showDialog, bool insert);

// The delimited importer; true on failure.
bool readUnformattedText(TextImportSteps &steps);
// Whether every quoted field of the line closes on it, by the record's rule.
bool quotesClosed(const TextImportSteps &steps, const QString &line);
// The fields of a title line named onto the staging columns.
void applyTitles(TextImportSteps &steps, const QString &line);

// The separator rule of the record's numSepChars at a position of a line:
// true where a separator starts, and at or past the line's end.
bool checkForColumnEnd(const QChar *position, const QChar *lineEnd, int numSepChars, QChar delimiter);
// Steps over a separator: one delimiter for One, else the whole run; at or
// past the line's end one further.
void skipColumnEnd(const QChar *&position, const QChar *lineEnd, int numSepChars, QChar delimiter);

// The list index of the encoding the device's first bytes show: a Unicode
// byte-order mark; with guessUtf8, UTF-8 when the first 64 KB are valid UTF-8
// and hold a multi-byte sequence. -1 when neither. The device is left at 0.
int detectTextEncoding(QIODevice &device, const TextCodecList &codecs, bool guessUtf8);
// The list index of the encoding to read the device in: as detectTextEncoding
// finds it, else Windows-1252 where chosen is UTF-8 and the file is not
// valid UTF-8, else chosen. The device is left at 0.
int chooseTextEncoding(QIODevice &device, const TextCodecList &codecs, int chosen, bool guessUtf8);
// The same on the device's bytes already read or mapped. With unchecked,
// the whole-file UTF-8 check is left to the caller: chosen comes back, and
// *unchecked says whether the check is still owed (the import's first pass
// over the bytes does it as it walks them).
int chooseTextEncoding(const TextFileBytes &file, const TextCodecList &codecs, int chosen, bool guessUtf8,
                       bool *unchecked = nullptr);
// The whole-file check that chooseTextEncoding makes: Windows-1252 where
// chosen is UTF-8 and some byte is no part of a whole UTF-8 character,
// else chosen.
int encodingForNonUtf8(const TextFileBytes &file, const TextCodecList &codecs, int chosen);

// A whole text file in the encoding of the codec list's index (a byte-order
// mark wins), at most maxCharacters characters, line ends made LF; false on
// success, true when it is missing, unreadable or empty (text then unchanged).
bool readTextFile(const QString &path, QString &text, int codecIndex, qint64 maxCharacters);
