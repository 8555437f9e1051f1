#pragma once

#include <QString>
#include <QVector>

class CProgramData;
class DataWindow;
class FormulaMacros;
class GeneralFit;

// A general fit runs as one calculator program. Its memories: 0 x; 1-9 the
// parameters; 11-19 the partial derivatives; 20 the model value; 21 the
// initial-values flag (0: not yet applied); 61-69, 81-89 and 71-79 each
// parameter's value stepped up, stepped down and the step, set by the solver
// before each run; 90 and 91 scratch.
namespace GeneralFitMemory {
enum {
    X = 0,
    FirstParameter = 1,
    FirstPartial = 11,
    Model = 20,
    InitialValuesDone = 21,
    ChiSquare = 22,
    Tolerance = 23,
    LastChange = 24,
    Passes = 25,
    ParameterCount = 26,
    DegreesOfFreedom = 27,
    FirstStatistic = 30,
    FirstPerturbed = 61,
    FirstStep = 71,
    FirstLowered = 81,
    Scratch = 90,
    LoweredValue = 91
};
} // namespace GeneralFitMemory

// Compiles the fit's text into program (an empty program, normally 2000
// steps): the initial values guarded by memory 21, the model as a
// subroutine, then the partial derivatives of every parameter the model
// reads, analytic or by central difference. Sets the fit's paramCount,
// paramListPositions and variableNames. True on failure; a syntax error
// shows its message (85 or 86), a model without steps message 141; the
// program is then partly filled and of no use.
bool extract_generalFit(DataWindow *window, GeneralFit &fit, CProgramData &program);

// The model alone: x in memory 0, the parameters in 1-9, the value left in
// memory 20. For curves and predicted values, which need no derivatives and
// must not disturb the memories above 20. Same failures as extract_generalFit.
bool extract_generalFitModel(DataWindow *window, GeneralFit &fit, CProgramData &program);

// Compiles the fit when its runtime fields are unset (a fit read from a file
// or the default library), without keeping the program. True on failure.
bool ensureGeneralFitCompiled(DataWindow *window, GeneralFit &fit);

// Replaces each name, in order, by the name the text's library macros give
// it; a failed match ends the loop.
void run_matchMacros(const QString &text, QVector<QString> &names, FormulaMacros &macros);
