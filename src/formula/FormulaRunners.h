#pragma once

#include <QChar>
#include <QString>
#include <QVector>

class DataWindow;

// Entry points that compile and run formulas. Every bool result is true on
// failure. `report` false: failures only beep; `detailed` false: a syntax
// error shows the short message without the text around the error.

// The front data window that formula runs and scripts work on: hidden ones
// count, floating windows do not; null when there is none.
DataWindow *scriptFrontDataWindow();

bool doRunFormula(DataWindow *window, QString formula, bool detailed, bool report, bool showProgram);
// `level` is the execute() nesting level; 0 from the Formula Entry window.
bool doRunFormulaBuffer(int windowId, const QString &text, int level, bool detailed, bool report);
bool doRunFormulaNote(const QString &note, int level, bool detailed, bool report);
bool doParseFormula(DataWindow *window, QString formula, bool detailed, bool report);
bool doParseFormula(QString formula, bool detailed, bool report);
QVector<QString> getFormulaSections(const QString &text, QChar separator);
void showParserErrorMsg(const QString &text, int errorPos, bool detailed, bool report);
