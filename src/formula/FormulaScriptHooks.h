#pragma once

#include <QString>
#include <functional>

// An execute() line of a formula buffer runs a note file as a formula script.
// Reading the line, fetching the note and running the script's sections stand
// above the formulas (the plot-script reader, the open dialog and the
// document and plot commands): the program installs them at start-up. While
// one is missing, execute() lines run nothing and scripts fail.
struct FormulaScriptHooks {
    // True when the line is an execute() line and nothing more; the note's
    // name goes to fileName.
    std::function<bool(const QString &line, QString &fileName)> readExecuteLine;
    // The text of the named note, or of the one the user picks when it does
    // not exist; empty when none was read.
    std::function<QString(const QString &fileName, bool report)> noteText;
    // Runs a formula script at the given execute() nesting level; true on failure.
    std::function<bool(const QString &script, int level, bool detailed, bool report)> runScript;
};
FormulaScriptHooks &formulaScriptHooks();
