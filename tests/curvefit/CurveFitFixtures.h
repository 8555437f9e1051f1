/*
 * Builds coefficient vectors and data pairs for curve-fit tests and scores how closely a computed
 * number matches its reference.
 */
#pragma once

#include "core/Geometry.h"

#include <QMetaType>
#include <QVector>

#include <cmath>
#include <initializer_list>
#include <limits>

// Lets a QVariant hold the pairs; the macro must stand outside any namespace.
Q_DECLARE_METATYPE(QVector<DataPair>)

namespace CurveFitFixtures
{

constexpr double Marker = 1.79e308;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// An 11-slot coefficient vector, every slot set to fill.
inline QVector<double> freshSlots(double fill = 0.0)
{
    return QVector<double>(11, fill);
}

inline QVector<double> freshSlots(std::initializer_list<double> first)
{
    QVector<double> out(first);
    // Pads with zeros or cuts to 11: {2, 3} becomes 2, 3 and nine zeros.
    out.resize(11);
    return out;
}

// Each inner list needs at least two values, x then y; later ones are ignored.
inline QVector<DataPair> pairsOf(std::initializer_list<std::initializer_list<double>> xy)
{
    QVector<DataPair> out;
    for (const auto &p : xy)
        out << DataPair(*p.begin(), *(p.begin() + 1));
    return out;
}

inline QVector<DataPair> pairsOf(const QVector<double> &x, const QVector<double> &y)
{
    QVector<DataPair> out;
    // Stops at the shorter vector, dropping the unmatched tail.
    for (int i = 0; i < x.size() && i < y.size(); ++i)
        out << DataPair(x.at(i), y.at(i));
    return out;
}

// Relative difference, absolute against a zero reference.
inline double relativeError(double value, double expected)
{
    return expected == 0 ? std::fabs(value) : std::fabs(value - expected) / std::fabs(expected);
}

// Correct significant digits (log relative error), 15 at most.
inline double lre(double value, double expected)
{
    const double e = relativeError(value, expected);
    // An exact match skips log10(0); 1.001 against 1 scores about 3, and a relative error above 1
    // scores negative.
    return e == 0 ? 15.0 : std::min(15.0, -std::log10(e));
}

inline bool defined(double v)
{
    return std::isfinite(v) && std::fabs(v) <= Marker;
}

} // namespace CurveFitFixtures
