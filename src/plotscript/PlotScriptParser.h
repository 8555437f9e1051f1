#pragma once

#include "import/TextFormatRecord.h"

#include <QString>

// The command language of plot scripts, in the part that formula scripts use:
// one command a text, a start word followed by options ("word [=] value") in
// any order. Words are case-insensitive, strings are in double quotes.
// Commands understood: "open", "loaddata", "ref_dir", "exportpict",
// "exportmeta", "save_window" and "close_options".

// Bits of ScriptParserData::exportFlags.
namespace ScriptExportFlags {
enum : int {
    FileGiven = 1 << 0,
    PostPict = 1 << 1,
    HiRes = 1 << 2,
    MinWhiteSpace = 1 << 3,
    NoColor = 1 << 4,
    Cmyk = 1 << 5,
    NoWidth = 1 << 6,
    NoHeight = 1 << 7,
    Centimeters = 1 << 8,
    Transparent = 1 << 9
};
}

// Bits of ScriptParserData::windowFlags.
namespace ScriptWindowFlags {
enum : int { FileOrSave = 1 << 0, PlotWindows = 1 << 1, DataWindows = 1 << 2 };
}

// The result of the last parse; every parse starts from the defaults.
class ScriptParserData
{
public:
    // Defaults; the text-import options are the application's current ones.
    void setDefaults();

    TextFormatRecord textFormat;
    QString fileText;
    int mergeRow = 0;
    int mergeColumn = 0;
    int exportScale = 100;
    int sizeMode = 0;
    double width = 0.0;
    double height = 0.0;
    int formatCode = 0;
    int exportFlags = 0;
    int jpegQuality = 0;
    int tiffCompression = 3;
    QString exportFileName;
    int windowNumber = 0;
    int windowFlags = 0;
};

ScriptParserData &getScriptParserData();

// Points the parser at the text and resets the parse result; the error
// position becomes -1. `flag` is kept for callers that run whole plot scripts.
void initPlotScriptLex(const QString &text, int *errorPosition, bool flag);
// Parses the prepared text as one command: 0 on success, 1 after a syntax
// error, whose position (one past the offending character) is stored.
int plotScriptALG_parse();

// Up to four numbers of a selection text (0 where absent); true when the text
// does not begin with a number. Commas may separate the numbers.
bool GetSelRange(const QString &text, int &a, int &b, int &c, int &d);
// As GetSelRange after an optional "title [=] true|false" clause, which sets
// `title` (false without the clause); true on a bad clause as well.
bool GetDSelRange(const QString &text, bool &title, int &a, int &b, int &c, int &d);
// True when the line is `execute "file"` or `execute("file")`; the quoted
// text goes to `fileName`.
bool CheckForExecute(const QString &line, QString &fileName);
