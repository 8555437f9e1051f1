#pragma once

#include <QString>

// Runs a formula script (formula lines between section headers) at the
// given execute() nesting level. True on failure.
bool runFormulaScript(const QString &script, int level, bool detailed, bool report);
