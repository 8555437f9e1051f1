#pragma once

// Runs of the general-fit library reader, the compiler and the fit on
// arbitrary bytes, shared by the fuzz targets and the test that replays
// stored inputs. A run that breaks a promise (a stored number that is
// neither finite nor the undefined marker, a failed fit that changed its
// result, a library that breaks its slot rules) counts a failure as the
// curve-fit fuzz body does and, in a fuzz target, stops the program.

#include "FitFuzzBody.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/MPException.h"
#include "curvefit/GeneralFitCompiler.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/LevMar.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"

#include <QByteArray>
#include <QDataStream>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace GeneralFitFuzz
{

using FitFuzz::Input;

inline void fail()
{
    FitFuzz::check(false);
}

// Text of formula characters and arbitrary ones, at most limit - 1 long.
inline QString text(Input &in, int limit)
{
    QString out;
    static const char chars[] = " m0123456789M+-*/^();=.,cxepisqrtlnogabdfE\n";
    const int n = in.next() % limit;
    for (int i = 0; i < n && in.at < in.size; ++i) {
        const uint8_t pick = in.next();
        out += QChar(ushort(pick < 230 ? chars[in.next() % (sizeof chars - 1)] : in.next()));
    }
    return out;
}

inline bool storable(double v)
{
    return std::isfinite(v) || v == GeneralFitUndefined;
}

// The library record reader: any bytes either throw or leave a library of
// at most 30 fits whose 30 slots hold valid indexes or -1.
inline void runTable(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QDataStream in(bytes);
    GeneralFitTable table;
    try {
        table.readFromStream(in);
    } catch (const MPException &) {
        return;
    }
    if (table.getFitCount() > GeneralFitTable::MaxFits)
        fail();
    for (int id = 0; id < GeneralFitTable::IdSlotCount; ++id) {
        const int index = table.getFitIndexFromId(id);
        if (index != -1 && !table.isValidIndex(index))
            fail();
    }
    for (int i = 0; i < table.getFitCount(); ++i)
        if (table.getFit(i).partials.size() != GeneralFit::PartialCount)
            fail();
}

// The compiler over arbitrary equation and partial texts: it either fails
// or leaves a program that ends in an empty step, with consistent fields.
inline void runCompiler(const uint8_t *data, size_t size)
{
    Input in{data, size};
    GeneralFit fit;
    fit.equation = text(in, 200);
    fit.usePartials = in.next() & 1;
    for (int k = 0; k < GeneralFit::PartialCount && in.at < in.size; ++k)
        fit.setFitPartial(k, text(in, 40));
    CProgramData program;
    if (extract_generalFit(nullptr, fit, program))
        return;
    int bits = 0;
    for (int k = 1; k <= GeneralFit::PartialCount; ++k)
        bits += fit.testParamListPosition(k);
    if (bits != fit.paramCount || (fit.paramListPositions & ~quint32(0x3FE)) != 0)
        fail();
    if (program.getStepCode(program.getMaxSteps() - 1) != 0 || fit.variableNames.size() != GeneralFit::PartialCount)
        fail();
}

inline DataWindow *fitWindow()
{
    static QPointer<DataWindow> window;
    if (!window)
        window = MPApplication::instance()->createNewDataWindow(2, 4, false, false);
    return window;
}

// The most pairs an input gives a fit: its count byte mod 40.
constexpr int MaxFitPairs = 39;
// A count byte from this one up gives the whole form, whatever bounds a
// caller sets for the rest, so that every count and pass limit stays
// reachable: 217 to 239 give 17 to 39 pairs.
constexpr uint8_t WholeFormCounts = 200;

// The pairs and passes an input with a smaller count byte may take.
struct FitBounds {
    int pairs = MaxFitPairs;
    int passes = GeneralFitMaxPasses;
};

// A fit on arbitrary pairs and weights (NaN, infinities, 0, huge values),
// curve ranges and scales, of at most maxPasses passes, and of at most the
// bounds most for a count byte below WholeFormCounts. Success leaves only
// storable numbers; failure leaves the fit as it was.
inline void runFit(const uint8_t *data, size_t size, int maxPasses = GeneralFitMaxPasses, FitBounds most = {})
{
    static const char *const models[] = {
        "m1 + m2 * M0; m1=1; m2=1;",
        "m1 * (1 - exp(-m2 * M0)); m1=100; m2=0.01;",
        "m1 * exp(m2 * M0); m1=1; m2=0.1;",
        "m1 / (1 + exp(m2 - m3 * M0)); m1=10; m2=1; m3=1;",
        "m1; m1=0;",
        "m1 + m2*M0 + m3*M0^2 + m4*M0^3 + m5*M0^4 + m6*M0^5 + m7*M0^6 + m8*M0^7 + m9*M0^8;",
        "M0 * 2",
    };
    Input in{data, size};
    GeneralFit fit;
    const uint8_t pick = in.next();
    fit.equation = QString::fromLatin1(models[pick % 7]);
    fit.weightData = pick & 0x80;
    fit.allowableError = std::fabs(in.number(0.0));
    QVector<WgtDataPair> pairs;
    double sumWeightedY2 = 0;
    const uint8_t countByte = in.next();
    const bool whole = countByte >= WholeFormCounts;
    const int n = whole ? countByte % (MaxFitPairs + 1) : std::min(countByte % (MaxFitPairs + 1), most.pairs);
    for (int i = 0; i < n && in.at < in.size; ++i) {
        const double x = in.number(0.0), y = in.number(0.0);
        const double w = in.next() & 1 ? in.number(0.0) : 1.0;
        pairs << WgtDataPair(x, y, w);
        sumWeightedY2 += w * y * y;
    }
    const int points = 2 + in.next() % 60;
    const double xMin = in.number(0.0), xMax = in.number(0.0);
    const int scale = in.next() % 5;
    const bool rSquared = in.next() & 1;
    // Every input starts from the same calculator, so that a fit's outcome
    // does not hang on the inputs run before it: a model without initial
    // values (the polynomial) starts from parameters the input's last
    // numbers give, 0 without them.
    Calculator &calculator = *GetCalculator();
    calculator.clearCalcMemory();
    calculator.clearCStack();
    for (int k = 1; k <= GeneralFit::PartialCount; ++k)
        calculator.setMemory(k, in.number(0.0));
    RegInfo reg(RegInfo::FirstGeneralFit);
    const RegInfo before = reg;
    const bool failed = runGeneralFit(fitWindow(), reg, fit, pairs, sumWeightedY2, points, xMin, xMax, scale,
                                      rSquared, true, whole ? maxPasses : std::min(maxPasses, most.passes));
    if (failed) {
        if (!(reg == before))
            fail();
        return;
    }
    for (double v : qAsConst(reg.coefficients))
        if (!storable(v))
            fail();
    for (double v : qAsConst(reg.errors))
        if (!storable(v))
            fail();
    for (int i = 0; i < reg.pointCount; ++i)
        if (!storable(reg.xPoints.value(i, NAN)) || !storable(reg.yPoints.value(i, NAN)))
            fail();
    // The results the calculator keeps for macros: R in memory 0, each
    // fitted parameter in its own memory, the statistics in 22 to 27.
    if (!storable(calculator.getMemory(0)))
        fail();
    for (int k = 1; k <= GeneralFit::PartialCount; ++k)
        if (fit.testParamListPosition(k) && !storable(calculator.getMemory(k)))
            fail();
    for (int m = 22; m <= 27; ++m)
        if (!storable(calculator.getMemory(m)))
            fail();
    if (reg.coefficients.at(10) != GeneralFitUndefined && std::fabs(reg.coefficients.at(10)) > 1)
        fail();
}

} // namespace GeneralFitFuzz
