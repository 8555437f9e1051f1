#pragma once

#include <QString>

class CalcDataLink;
class CProgramData;
class DataWindow;

// The formula compiler's lexer. The compiler keeps its state in
// program-wide variables, so one formula is compiled at a time:
// initFormulaLex resets everything before each compilation. The token
// numbers are those of the grammar (FormulaGrammar.tab.h).

// The value of the token just returned: a number, a column or memory number,
// a command code, a statistic number or a comparison kind.
extern double formALG_lval;

// Starts a compilation of *text (kept alive and unchanged by the caller until
// it ends) into program. The window (may be null) is the one whose columns
// the compile-time statistics read. *errorPos is set to -1 and later
// receives the character index of a syntax error.
void initFormulaLex(QString *text, DataWindow *window, CProgramData *program, int *errorPos, bool checkOnly);
// The same with the calculator's view of a window (may be null), which the
// caller keeps alive for the compilation.
void initFormulaLex(QString *text, CalcDataLink *link, CProgramData *program, int *errorPos, bool checkOnly);

// The next token; 0 once the end-of-text token has been given, and for a
// character the grammar cannot take. Never fails.
int formALG_lex();
// Records the cursor's index as the place of a syntax error; the message is
// not kept.
void formALG_error(const QString &message);
void formALG_error(const char *message);
// The index of the named macro in the application's macro list, or -1 after
// telling the user that there is none.
int ResolveMName(QString name);

// The shared compiler state, for the grammar's code generation.
namespace FormulaState {
CProgramData *program();
CalcDataLink *link();
bool checkOnly();
const QString &lastString();
// The cursor's index from the beginning of the text.
int cursorIndex();
void setErrorPosition(int position);
int errorPosition();
// Code generation state: next step index, number-pending flag, stack depth.
int &stepIndex();
bool &numberPending();
int &depth();
} // namespace FormulaState
