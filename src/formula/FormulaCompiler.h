#pragma once

#include <QString>

// Code generation of the formula compiler: the parser's actions append
// calculator steps to the target program set by initFormulaLex.

// Compiles the formula given to initFormulaLex. 0: compiled, ending in STOP;
// 1: failed (a syntax error has set the error position); 2: a macro call,
// one step of code 0 with the macro's index; 3: a compile-time column
// statistic failed.
int formALG_parse();

// The syntax-error message for a failed compilation, as rich text: the short
// message when the place is unknown (-1) or details are off, otherwise up to
// ten characters before the offending one, which is shown in italics.
QString formulaSyntaxMessage(const QString &formula, int errorPos, bool detailed);

// One step at the step index; a double constant (code 110) takes two.
// True when the program is full (after telling the user).
bool add_lcmd(int code, double operand);
// An alpha step for a string constant in the program's first free slot.
// True when there is no free slot or the program is full.
bool add_lstr(const QString &text);
void decCmd_Index(int n);
int getCmd_Index();
// The compile-time stack depth; raising beyond the calculator's 24 cells
// fails (true) after telling the user.
bool inc_stack(int *counter);
void dec_stack(int *counter);

// The actions of the grammar; each answers true when the parse must stop.
namespace FormulaCodegen {
bool finish();
bool number(double value);
bool push(int code, double operand);
bool plainStep(int code, double operand);
bool operation(int code, double operand, int depthChange);
void clearPending();
bool twoColumns(int code, double firstPushed, double secondPushed, int depthChange);
bool wholeRange(double extent);
bool generalFit(int code, double column);
bool columnStatistic(int statistic, int column);
void takeString();
bool nameColumn(double column);
bool loadScript();
void macroCall();
} // namespace FormulaCodegen
