/*
 * Lets another program run while the calculator is already running one. The constructor copies the
 * outer run's state and the destructor puts it back, so the object must outlive the inner run.
 * With no run in progress both do nothing.
 */
#include "formula/Calculator.h"

CalculatorNesting::CalculatorNesting(Calculator &calculator) : calc(calculator), nested(calculator.isRunning)
{
    if (!nested)
        return;
    degrees = calc.degreeMode;
    requests[0] = calc.singleStepRequest;
    requests[1] = calc.runStopRequest;
    requests[2] = calc.endRunRequest;
    requests[3] = calc.popStackRequest;
    program = calc.program;
    runState = calc.runState;
    for (int i = 0; i < Calculator::StackSize; ++i)
        stackValues[i] = calc.stack.cell(i);
    stackTopIndex = calc.stack.topIndex();
    alphaRegister = calc.alphaRegister;
    // The nested flag has already recorded that a run was active, so the destructor still knows to
    // set this again.
    calc.isRunning = false;
}

CalculatorNesting::~CalculatorNesting()
{
    if (!nested)
        return;
    calc.setDegRadMode(degrees);
    calc.singleStepRequest = requests[0];
    calc.runStopRequest = requests[1];
    calc.endRunRequest = requests[2];
    calc.popStackRequest = requests[3];
    calc.setProgram(program);
    calc.runState = runState;
    for (int i = 0; i < Calculator::StackSize; ++i)
        calc.stack.cell(i) = stackValues[i];
    calc.stack.setTopIndex(stackTopIndex);
    calc.alphaRegister = alphaRegister;
    calc.isRunning = true;
}
