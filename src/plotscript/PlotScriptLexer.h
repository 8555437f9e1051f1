#pragma once

#include <QString>

// The reader of the plot-script command language. One text is read at a
// time: the state is global and every call of initPlotScriptLex (also those
// inside the selection readers) starts anew.

// Prepares one parse of text: resets the per-parse fields of the parse
// result, sets *errorPosition to -1 and reads text's buffer in place, so the
// text must outlive the parse unchanged. The flag is not used.
void initPlotScriptLex(QString *text, int *errorPosition, bool flag);
// The next token's code; numbers and keyword values go to plotScriptALG_lval.
int plotScriptALG_lex();
// Defined by the parser.
extern double plotScriptALG_lval;
// Stores the message as the error text and the characters read so far as the
// error position; returns 0.
int plotScriptALG_error(const QString &message);
QString getPlotScriptALG_ErrorMsg();
int plotScriptALG_cleanup();
// The text of the last string token.
const QString &plotScriptLastString();
// Characters read so far of the current text.
int plotScriptScanPosition();

// Up to four selection numbers (0 where absent) from the first four tokens,
// commas between them skipped; true when none of them is a number.
bool GetSelRange(const QString &text, int &a, int &b, int &c, int &d);
// As GetSelRange after an optional "title [=] truth" clause, which sets
// withTitles (false without it); true as well on a bad clause.
bool GetDSelRange(const QString &text, bool &withTitles, int &a, int &b, int &c, int &d);
// True when the line is execute "file" or execute("file") and nothing more;
// the string goes to fileName.
bool CheckForExecute(const QString &line, QString &fileName);
