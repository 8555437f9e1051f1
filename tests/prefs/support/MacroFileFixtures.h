/*
 * Turns program text into parsed programs, and lists macro and general-fit names in the order
 * their shared lists hold them.
 */
#pragma once

#include "shell/ProgramSettings.h"
#include "plot/settings/GeneralFitTable.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"

#include <QStringList>

namespace MacroFileFixtures
{

inline CProgramData programOf(const QString &text)
{
    CProgramData program;
    QString error;
    // parseProgram returns true on failure. qFatal then ends the process, so a caller only ever
    // receives a program that parsed.
    if (Calculator::parseProgram(text, error, program))
        qFatal("bad test program: %s", qPrintable(error));
    return program;
}

inline QStringList macroNames()
{
    QStringList names;
    for (const CalculatorEqn &eqn : GetMacroList()->getEqnList())
        names << eqn.getEqnName();
    return names;
}

inline QStringList fitNames()
{
    const GeneralFitTable &fits = GetGeneralFitTable();
    QStringList names;
    for (int i = 0; i < fits.getFitCount(); ++i)
        names << fits.getFitName(i);
    return names;
}

} // namespace MacroFileFixtures
