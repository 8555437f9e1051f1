// The model-only program of a general fit, which evaluates the fit at one x
// for its predicted values, and the parameters the model reads.

#include "curvefit/FitResults.h"

#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "curvefit/GeneralFit.h"
#include "formula/CProgramData.h"
#include "formula/CalcEqnList.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaRunners.h"

#include <algorithm>

namespace
{

enum { ModelLabel = 10, ModelResult = 20, ScratchSteps = 2000, ScratchStrings = 100 };
enum StepCode { SubCall = 46, Store = 32, Stop = 30, Label = 36, Return = 48, Recall = 33 };

} // namespace

// True means failure. The target is written only after the last check, so a failed build leaves it
// as it was; params may be null and is 0 on failure. The steps are a head of four (call label 10,
// store in memory 20, stop, label 10), then the model, then a return.
bool buildGeneralFitModelProgram(const GeneralFit &fit, DataWindow *window, CProgramData &program, quint32 *params)
{
    if (params)
        *params = 0;
    const NumberSettings &ns = GetConstNumberSettings();
    const MPApplication *app = MPApplication::instance();
    const CalcEqnList *list = app ? app->getMacroList() : nullptr;
    QString text;
    {
        FormulaMacros macros(list ? list->getEqnLibrary() : QString());
        text = macros.expandMacros(fit.equation.trimmed());
    }
    if (text.isEmpty())
        return true;
    // Only the first section is compiled here; evaluating the fit at one x does not need the
    // initial values in the later ones.
    const QVector<QString> sections = getFormulaSections(text.section(ns.lfChar, 0, 0), ns.separatorChar);
    if (sections.isEmpty())
        return true;
    QString model = sections.first();
    CProgramData scratch(ScratchSteps, ScratchStrings);
    int errorPosition = -1;
    // The parser and add_lcmd share the state set here, so this comes before the first add_lcmd,
    // and model and scratch must outlive the last one.
    initFormulaLex(&model, window, &scratch, &errorPosition, false);
    if (add_lcmd(SubCall, ModelLabel) || add_lcmd(Store, ModelResult) || add_lcmd(Stop, 0) ||
        add_lcmd(Label, ModelLabel))
        return true;
    enum { FixedSteps = 4 };
    if (formALG_parse() != 0)
        return true;
    // Takes back the stop that the parser closes with, so that the return goes in its place. A
    // model of five steps gives steps = 9 and total = 10.
    decCmd_Index(1);
    const int steps = getCmd_Index();
    if (steps <= FixedSteps)
        return true;
    if (add_lcmd(Return, 0))
        return true;
    const int total = getCmd_Index();
    const QByteArray bytes = scratch.getProgramData().left(total * CProgramData::StepSize);
    if (total > program.getMaxSteps() || bytes.size() < total * CProgramData::StepSize)
        return true;
    QByteArray target = program.getProgramData();
    if (target.size() < bytes.size())
        target.resize(program.getMaxSteps() * CProgramData::StepSize);
    if (target.size() < bytes.size())
        return true;
    std::copy(bytes.begin(), bytes.end(), target.begin());
    program.setProgramData(target);
    program.setStringValues(scratch.getStringValues());
    if (params) {
        for (int s = FixedSteps; s < steps; ++s) {
            const int code = scratch.getStepCode(s);
            // A double constant fills two steps; the second is raw number data and must not be
            // read as a step code.
            if (code == CProgramData::DConstCode) {
                ++s;
                continue;
            }
            const float operand = scratch.getStepOperand(s);
            // Memory k sets bit k: a model that recalls memories 1 and 3 gives 2 + 8 = 10.
            if (code == Recall && operand >= 1 && operand <= 9)
                *params |= 1u << int(operand);
        }
    }
    return false;
}

quint32 generalFitParameters(const GeneralFit &fit)
{
    // Zero also stands for a compiled model without parameters, which is built again here and
    // gives 0 again.
    if (fit.paramListPositions != 0)
        return fit.paramListPositions;
    CProgramData program(ScratchSteps, ScratchStrings);
    quint32 params = 0;
    if (buildGeneralFitModelProgram(fit, nullptr, program, &params))
        return 0;
    return params;
}

