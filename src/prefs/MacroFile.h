#pragma once

#include <QString>

class QDataStream;

// The macro file: the calculator's program, the macro list, the formula
// library text, the Formula Entry texts and the general-fit library. These
// functions show no message; their callers report failures.

// False on success, true on failure. Appending only adds macros and general
// fits; a replacing read also makes the file the current macro file.
bool readMacroFile(const QString &path, bool append);
// The body of a version 15 or 16 file after its version word; true on failure.
bool readBinaryMacroFileV5(QDataStream &stream, int version, bool append);
// The older layout of versions 11 to 14 after its version word; non-zero on
// failure. Both readers put nothing in force unless the whole file read well.
int readBinaryMacroFileCarbon(QDataStream &stream, int version, bool append);
// 0 on success.
int saveMacroFile(const QString &path);
// The whole file, version word included; non-zero when the stream failed.
int doSaveMacroFile(QDataStream &stream);
