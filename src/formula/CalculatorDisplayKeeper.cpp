#include "formula/CalculatorDisplayKeeper.h"

#include <cstring>

CalculatorDisplayKeeper::CalculatorDisplayKeeper(Calculator *calculator) : calc(calculator)
{
    if (!calc)
        return;
    for (int level = 0; level < Calculator::StackSize; ++level)
        levels[level] = calc->getStackValue(level);
    alphaRegister = calc->getAlphaRegister();
}

CalculatorDisplayKeeper::~CalculatorDisplayKeeper()
{
    if (!calc)
        return;
    bool changed = false;
    for (int level = 0; level < Calculator::StackSize && !changed; ++level) {
        // Bit for bit: a NaN the user had is the same value.
        const double now = calc->getStackValue(level);
        changed = std::memcmp(&now, &levels[level], sizeof(double)) != 0;
    }
    if (changed) {
        // A push lifts the ring by one cell; a whole turn of pushes, deepest
        // level first, puts every level back in its place.
        for (int level = Calculator::StackSize - 1; level >= 0; --level)
            calc->pushValue(levels[level], true);
    }
    calc->setAlphaRegister(alphaRegister);
}
