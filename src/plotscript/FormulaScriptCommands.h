#pragma once

#include "core/ImageSettings.h"
#include "resources/FileTypes.h"

#include <QByteArray>
#include <QString>

class ScriptParserData;

// The section commands of formula scripts. Each takes the finished body of
// its section and returns true on failure. `detailed` and `report` are the
// script's flags: `report` false turns every message into a beep (syntax
// errors) or silence (selection errors); `detailed` false gives the short
// syntax-error message.

// "#DATA" (titles on) and "#DATA/NOTITLE": a new data window filled from the body.
bool doExecuteLoadData(const QString &body, bool titles);
bool doExecuteDataFile(const QString &body, bool detailed, bool report);
bool doExecuteMergeFile(const QString &body, bool detailed, bool report);
bool doExecuteOpenFile(const QString &body, bool detailed, bool report);
bool doExecuteSetRefDir(const QString &body, bool detailed, bool report);

// The selection commands work on the front data window (hidden ones count).
bool doExecuteSetSelection(const QString &body, bool detailed, bool report);
bool doExecuteCopySelection(const QString &body, bool detailed, bool report);
bool doExecuteCutSelection(const QString &body, bool detailed, bool report);
bool doExecutePasteSelection(const QString &body, bool detailed, bool report);
bool doExecuteClearSelection(const QString &body, bool detailed, bool report);
bool doExecuteClearDataSelection(const QString &body, bool detailed, bool report);

// The front visible plot to the clipboard, or as TIFF into `buffer` when given.
bool doExecutePICT(QByteArray *buffer = nullptr);
bool doExecutePICTOpt(const QString &body, QByteArray *buffer, bool detailed, bool report);
bool doExecuteMetaOpt(const QString &body, bool detailed, bool report);
bool doExecuteSave(const QString &body, bool detailed, bool report);
bool doExecuteCloseOptions(const QString &body, bool detailed, bool report);
// Prints the page-layout window (true) or the front visible plot window.
bool doExecutePlotPrint(bool layout);
// A "#SCRIPT" section: the body is a plot script.
bool doRunPlotScript(const QString &body, bool detailed, bool report);

// The export settings of a parsed "exportpict" (pict true) or "exportmeta"
// command, from the default export settings, and the file type it writes.
// Sizes given in centimetres are converted to inches in the parse result too.
ImageSettings buildScriptExportSettings(ScriptParserData &data, bool pict, FileTypes::FileTypeId &type);

// Defined with the script reader (FormulaScript.cpp).

// Runs one finished section of the given state and empties the body; state 0
// and the stop mark do nothing. True on failure.
bool doFormulaScriptState(QString &body, int state, QByteArray *buffer, int level, bool detailed, bool report);
// Selects rows startRow..endRow of columns startColumn..endColumn (zero-based,
// clamped to the window; a start row of -1 selects every cell) in the data
// window of that id, as one undo step; the references receive the range used.
void doSetSelectionRange(int windowId, int &startRow, int &endRow, int &startColumn, int &endColumn);
// Reads "[title [=] true|false] startRow endRow startColumn endColumn"; true on
// a syntax error, shown with the report flag.
bool doGetTitleSelectionRange(const QString &text, bool &title, int &startRow, int &endRow, int &startColumn,
                              int &endColumn, bool detailed, bool report);
