#pragma once

// Runs of the general-fit library reader, the compiler and the fit on
// arbitrary bytes, shared by the fuzz targets and the test that replays
// stored inputs. A run that breaks a promise (a stored number that is
// neither finite nor the undefined marker, a failed fit that changed its
// result, a library that breaks its slot rules) counts a failure and, in a
// fuzz target, stops the program.

#include "app/MPApplication.h"
#include "core/MPException.h"
#include "curvefit/GeneralFitCompiler.h"
#include "curvefit/GeneralFitTable.h"
#include "curvefit/LevMar.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "formula/CProgramData.h"
#include "formula/Calculator.h"

#include <QByteArray>
#include <QDataStream>
#include <QPointer>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace GeneralFitFuzz
{

inline bool &stopOnFailure()
{
    static bool stop = true;
    return stop;
}

inline int &failureCount()
{
    static int count = 0;
    return count;
}

inline void fail()
{
    ++failureCount();
    if (stopOnFailure())
        std::abort();
}

struct Input {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
    double number()
    {
        static const double special[] = {0.0, 1.0, -1.0, 0.5, 2.0, 1.79e308, -1.79e308, 1e308, 1e-300, 1e150,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity()};
        const uint8_t pick = next();
        if (pick < 13)
            return special[pick];
        if (pick < 200)
            return (pick - 100) / 8.0;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | next();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QString text(int limit)
    {
        QString out;
        const int n = next() % limit;
        for (int i = 0; i < n && !done(); ++i)
            out += QChar(ushort(next() < 230 ? " m0123456789M+-*/^();=.,cxepisqrtlnogabdfE\n"[next() % 43] : next()));
        return out;
    }
};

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
    fit.equation = in.text(200);
    fit.usePartials = in.next() & 1;
    for (int k = 0; k < GeneralFit::PartialCount && !in.done(); ++k)
        fit.setFitPartial(k, in.text(40));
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

// A fit on arbitrary pairs and weights (NaN, infinities, 0, huge values),
// curve ranges and scales. Success leaves only storable numbers; failure
// leaves the fit as it was.
inline void runFit(const uint8_t *data, size_t size)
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
    fit.allowableError = std::fabs(in.number());
    QVector<WgtDataPair> pairs;
    double sumWeightedY2 = 0;
    const int n = in.next() % 40;
    for (int i = 0; i < n && !in.done(); ++i) {
        const double x = in.number(), y = in.number();
        const double w = in.next() & 1 ? in.number() : 1.0;
        pairs << WgtDataPair(x, y, w);
        sumWeightedY2 += w * y * y;
    }
    const int points = 2 + in.next() % 60;
    const double xMin = in.number(), xMax = in.number();
    const int scale = in.next() % 5;
    RegInfo reg(RegInfo::FirstGeneralFit);
    const RegInfo before = reg;
    const bool failed =
        runGeneralFit(fitWindow(), reg, fit, pairs, sumWeightedY2, points, xMin, xMax, scale, in.next() & 1, true);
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
    const Calculator &calc = *MPApplication::instance()->getCalculator();
    for (int m = 22; m <= 27; ++m)
        if (!storable(calc.getMemory(m)))
            fail();
    if (reg.coefficients.at(10) != GeneralFitUndefined && std::fabs(reg.coefficients.at(10)) > 1)
        fail();
}

} // namespace GeneralFitFuzz
