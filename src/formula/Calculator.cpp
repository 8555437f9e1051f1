/*
 * Holds the state of the RPN calculator and carries out its commands; the ring stack moves its top
 * pointer instead of shifting 24 values. doCalcCmd passes a machine code to machineCommand, which
 * tries the one- and two-argument operations before its own switch, and signals the change if the
 * code was handled. The run requests are flags that the slots set only while a run is marked as
 * active, and setIsRunning clears them so that none carries over from an earlier run.
 */
#include "formula/Calculator.h"

#include "formula/CalcCommands.h"
#include "formula/CalcMachineOps.h"
#include "formula/CalcRandom.h"
#include "formula/numerics/NumericDefs.h"

#include <cmath>

using CalcMachine::DegreesPerRadian;

Calculator::Calculator(QObject *parent) : QObject(parent)
{
    initCStack();
    // The memories, labels and flags have no initialisers, so they are indeterminate until this
    // call and the next.
    clearCalcMemory();
    runState.reset();
}

Calculator::~Calculator() = default;

// -1 marks an absent label or position, since step index 0 is a real one. The row and column
// bounds are left as they are.
void Calculator::RunState::reset()
{
    for (int &label : labels)
        label = -1;
    entryPosition = exitPosition = -1;
    hasEntry = hasExit = false;
    rowWise = writesData = namesColumns = threeDigitAddresses = false;
    for (bool &flag : flags)
        flag = false;
}

// ---- Stack

CalcStack::CalcStack()
{
    // below leads to the next index and above to the previous one, wrapping so that cell 0 lies
    // below cell 23. Adding Size - 1 avoids a negative remainder at i = 0.
    for (int i = 0; i < Size; ++i) {
        cells[i].below = &cells[(i + 1) % Size];
        cells[i].above = &cells[(i + Size - 1) % Size];
    }
}

// Each round writes result over the next level, so it ends in x: levels 1, 2, 3 with count 2 and
// result 9 leave 9 where 3 was. A count of 0 stores nothing.
void CalcStack::drop(int count, double result)
{
    for (int i = 0; i < count; ++i)
        dropOne(result);
}

void CalcStack::pop()
{
    CStackElement *oldX = top;
    // The freed cell becomes level 23, so it takes the old level 23's value; otherwise the removed
    // x would reappear at the bottom of the stack.
    oldX->value = oldX->above->value;
    top = oldX->below;
}

void CalcStack::clear()
{
    for (CStackElement &cell : cells)
        cell.value = 0.0;
}

double CalcStack::level(int level) const
{
    if (level < 0 || level >= Size)
        return 0.0;
    const CStackElement *cell = top;
    for (int i = 0; i < level; ++i)
        cell = cell->below;
    return cell->value;
}

bool CalcStack::unary(int code, bool degrees)
{
    return CalcMachine::withUnary(code, degrees, [this](auto op) { x() = op(x()); });
}

bool CalcStack::binary(int code)
{
    // y is the left operand: with y = 8 and x = 2 the call is op(8, 2). Both are read before
    // dropOne overwrites y and moves the top.
    return CalcMachine::withBinary(code, [this](auto op) { dropOne(op(y(), x())); });
}

void Calculator::initCStack()
{
    stack.clear();
    // x also returns to cell 0, which matters to code that addresses cells by their place in the
    // ring; clearCStack leaves the top where it is.
    stack.setTopIndex(0);
}

void Calculator::clearCStack()
{
    stack.clear();
}

double Calculator::getStackValue(int level) const
{
    return stack.level(level);
}

void Calculator::pushValue(double value, bool lift)
{
    push(value, lift);
    emit StackModified();
}

// ---- Memories

void Calculator::clearCalcMemory()
{
    for (double &m : memories)
        m = 0.0;
}

void Calculator::clearAlphaMemory()
{
    for (QString &text : alphaMemories)
        text = QString();
    alphaRegister = QString();
}

QVector<double> Calculator::saveCalcMemState() const
{
    return QVector<double>(memories, memories + MemoryCount);
}

void Calculator::restoreCalcMemoryState(const QVector<double> &values)
{
    // A shorter list leaves the remaining memories unchanged, and values beyond the hundredth are
    // ignored.
    const int n = qMin(values.size(), int(MemoryCount));
    for (int i = 0; i < n; ++i)
        memories[i] = values.at(i);
}

double Calculator::getMemory(int n) const
{
    return n >= 0 && n < MemoryCount ? memories[n] : 0.0;
}

void Calculator::setMemory(int n, double value)
{
    if (n >= 0 && n < MemoryCount)
        memories[n] = value;
}

QString Calculator::getAlphaMemory(int n) const
{
    return n >= 0 && n < AlphaMemoryCount ? alphaMemories[n] : QString();
}

void Calculator::setAlphaMemory(int n, const QString &text)
{
    if (n >= 0 && n < AlphaMemoryCount)
        alphaMemories[n] = text;
}

bool Calculator::getStatusFlag(int n) const
{
    return n >= 0 && n < FlagCount && runState.flags[n];
}

// ---- Program and state

CProgramData Calculator::emptyProgram() const
{
    return CProgramData(program.getMaxSteps(), program.getMaxStrings());
}

void Calculator::setProgram(const CProgramData &newProgram)
{
    program = newProgram;
    emit ProgramModified();
}

void Calculator::clearProgram()
{
    program.clearProgramData();
}

void Calculator::clearErrorLog()
{
    errorLog = QString();
}

void Calculator::setDegRadMode(bool degrees)
{
    // Setting the current mode again is silent, so a listener that passes the new mode back from
    // its slot does not set off another signal.
    if (degrees == degreeMode)
        return;
    degreeMode = degrees;
    emit DegRadModeChanged(degrees);
}

void Calculator::setIsRunning()
{
    isRunning = true;
    singleStepRequest = runStopRequest = endRunRequest = popStackRequest = false;
}

void Calculator::endIsRunning()
{
    isRunning = false;
}

void Calculator::singleStep()
{
    if (isRunning)
        singleStepRequest = true;
}

void Calculator::runStop()
{
    // This one toggles, so two calls in a row cancel out, while the other requests stay set when
    // repeated.
    if (isRunning)
        runStopRequest = !runStopRequest;
}

void Calculator::endRunStop()
{
    if (isRunning)
        endRunRequest = true;
}

void Calculator::setPopStack()
{
    if (isRunning)
        popStackRequest = true;
}

// ---- Machine commands

double Calculator::angleIn(double value) const
{
    return CalcMachine::angleIn(value, degreeMode);
}

double Calculator::angleOut(double value) const
{
    return CalcMachine::angleOut(value, degreeMode);
}

void Calculator::to_polar(double *x, double *y, bool degrees)
{
    const double r = std::hypot(*x, *y);
    double angle;
    // On the line x = 0 the angle is set directly, and the origin is treated as pointing up: (0,
    // 0) gives radius 0 and 90 degrees, where atan2 would give 0.
    if (*x == 0.0)
        angle = *y >= 0.0 ? M_PI / 2 : -M_PI / 2;
    else
        angle = std::atan2(*y, *x);
    *x = r;
    *y = degrees ? angle * DegreesPerRadian : angle;
}

void Calculator::to_rect(double *r, double *angle, bool degrees)
{
    // Both inputs are read before either result is written, because the results replace them in
    // the same variables.
    const double a = degrees ? *angle / DegreesPerRadian : *angle;
    const double radius = *r;
    *r = radius * std::cos(a);
    *angle = radius * std::sin(a);
}

void Calculator::doCalcCmd(int code, int operand, bool lift)
{
    if (CalcCmd::commandInfo(code).machine && machineCommand(code, operand, lift))
        emit StackModified();
}

bool Calculator::unaryCommand(int code)
{
    return stack.unary(code, degreeMode);
}

bool Calculator::binaryCommand(int code)
{
    return stack.binary(code);
}

bool Calculator::machineCommand(int code, int n, bool lift)
{
    using namespace CalcCmd;
    const bool memoryIndex = n >= 0 && n < MemoryCount;
    // These calls carry the command out, not merely test for it, so a match must end here.
    if (unaryCommand(code) || binaryCommand(code))
        return true;
    switch (code) {
    case Empty:
        return true;
    case Enter:
        push(x(), true);
        return true;
    case Exchange:
        std::swap(x(), y());
        return true;
    case ToPolar:
        to_polar(&x(), &y(), degreeMode);
        return true;
    case ToRect:
        to_rect(&x(), &y(), degreeMode);
        return true;
    case Pi:
        push(M_PI, lift);
        return true;
    case Random:
        push(myrand(), lift);
        return true;
    case ClearMemory:
        clearCalcMemory();
        clearAlphaMemory();
        return true;
    case RollUp:
        // Only the top pointer moves: the old level 23 becomes x and the old x becomes y.
        stack.rollUp();
        return true;
    case RollDown:
        stack.rollDown();
        return true;
    case Sto:
        // A memory number outside 0-99 does nothing rather than reach past the memories.
        if (memoryIndex)
            memories[n] = x();
        return true;
    case Rcl:
        // An index outside the range pushes nothing, yet the command still counts as handled.
        if (memoryIndex)
            push(memories[n], lift);
        return true;
    case Fix:
    case Sci:
        fixedNotation = code == Fix;
        // The digit count is held to 0-9, so an operand of 12 gives 9.
        displayDigits = qBound(0, n, 9);
        return true;
    default:
        return false;
    }
}
