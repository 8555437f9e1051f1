#pragma once

#include "formula/CalcCommands.h"
#include "formula/numerics/NumericDefs.h"

#include <cmath>

// The machine's arithmetic on x (and y), one definition for the step-by-step
// machine and for the column loop, which applies an operation to a whole
// block of rows: withUnary and withBinary hand the operation of a command to
// apply as a function object, so a loop over it has no dispatch inside.
namespace CalcMachine
{

constexpr double DegreesPerRadian = 180.0 / M_PI;

inline double angleIn(double value, bool degrees)
{
    return degrees ? value / DegreesPerRadian : value;
}

inline double angleOut(double value, bool degrees)
{
    return degrees ? value * DegreesPerRadian : value;
}

inline double clampUnit(double x)
{
    if (x > 1.0)
        return 1.0;
    if (x < -1.0)
        return -1.0;
    return x;
}

// Calls apply(op) with op(x) the result of a one-argument command; false
// for any other code.
template <typename Apply> bool withUnary(int code, bool degrees, Apply &&apply)
{
    using namespace CalcCmd;
    switch (code) {
    case Abs: apply([](double x) { return std::fabs(x); }); return true;
    case Square: apply([](double x) { return x * x; }); return true;
    // Every negative argument is refused, not only those near -1.
    case Sqrt: apply([](double x) { return x < 0.0 ? MPLargeNumber : std::sqrt(x); }); return true;
    case Log: apply([](double x) { return x == 0.0 ? MPLargeNumber : std::log10(x); }); return true;
    case Ln: apply([](double x) { return x == 0.0 ? MPLargeNumber : std::log(x); }); return true;
    case Exp: apply([](double x) { return std::exp(x); }); return true;
    case TenPower: apply([](double x) { return std::pow(10.0, x); }); return true;
    case ToDeg: apply([](double x) { return x * 180.0 / M_PI; }); return true;
    case ToRad: apply([](double x) { return x * M_PI / 180.0; }); return true;
    case Cos: apply([degrees](double x) { return std::cos(angleIn(x, degrees)); }); return true;
    case Sin: apply([degrees](double x) { return std::sin(angleIn(x, degrees)); }); return true;
    case Tan: apply([degrees](double x) { return std::tan(angleIn(x, degrees)); }); return true;
    case InvCos: apply([degrees](double x) { return angleOut(std::acos(clampUnit(x)), degrees); }); return true;
    case InvSin: apply([degrees](double x) { return angleOut(std::asin(clampUnit(x)), degrees); }); return true;
    case InvTan: apply([degrees](double x) { return angleOut(std::atan(x), degrees); }); return true;
    case Reciprocal: apply([](double x) { return x == 0.0 ? MPLargeNumber : 1.0 / x; }); return true;
    case ChangeSign: apply([](double x) { return -x; }); return true;
    case Int: apply([](double x) { return std::trunc(x); }); return true;
    case Frac: apply([](double x) { return x - std::trunc(x); }); return true;
    default: return false;
    }
}

// Calls apply(op) with op(y, x) the result of a two-argument command, which
// drops the stack by one; false for any other code.
template <typename Apply> bool withBinary(int code, Apply &&apply)
{
    using namespace CalcCmd;
    switch (code) {
    case Add: apply([](double y, double x) { return y + x; }); return true;
    case Subtract: apply([](double y, double x) { return y - x; }); return true;
    case Multiply: apply([](double y, double x) { return y * x; }); return true;
    case Divide: apply([](double y, double x) { return x == 0.0 ? MPLargeNumber : y / x; }); return true;
    case Power: apply([](double y, double x) { return std::pow(y, x); }); return true;
    case Mod: apply([](double y, double x) { return x == 0.0 ? MPLargeNumber : std::fmod(y, x); }); return true;
    default: return false;
    }
}

} // namespace CalcMachine
