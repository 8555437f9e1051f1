#pragma once

#include <QString>

// Runs a formula script (formula lines between section headers) at the
// given execute() nesting level. True on failure.
bool runFormulaScript(const QString &script, int level, bool detailed, bool report);
// The text of the note file an execute() line names: resolved against the
// script reference folder, or chosen by the user when it does not exist;
// empty when none was read (a read error is shown with the report flag).
QString readExecutedNote(const QString &fileName, bool report);
