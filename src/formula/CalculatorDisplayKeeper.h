#pragma once

#include "formula/Calculator.h"

#include <QString>

// Keeps what the calculator window shows, the stack and the text register,
// across a computation that runs programs for its own ends (a function
// plot's formula, a curve fit): the user's values are there again when this
// object goes. Memories are left alone: fits leave their results there.
class CalculatorDisplayKeeper
{
public:
    explicit CalculatorDisplayKeeper(Calculator *calculator);
    ~CalculatorDisplayKeeper();
    CalculatorDisplayKeeper(const CalculatorDisplayKeeper &) = delete;
    CalculatorDisplayKeeper &operator=(const CalculatorDisplayKeeper &) = delete;

private:
    Calculator *calc;
    double levels[Calculator::StackSize] = {};
    QString alphaRegister;
};
