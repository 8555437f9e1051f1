#include "formula/Calculator.h"

Calculator::Calculator(QObject *parent) : QObject(parent)
{
}

void Calculator::setProgram(const CProgramData &newProgram)
{
    program = newProgram;
    emit ProgramModified();
}
