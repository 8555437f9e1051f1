#pragma once

#include <QtGlobal>

// Smoothing parameters of the weighted (locally weighted regression) fit.
class WeightInfo
{
public:
    WeightInfo() = default;
    WeightInfo(double fraction, double delta, qint32 iterations)
        : smoothFraction(fraction), smoothDelta(delta), smoothIterations(iterations)
    {
    }
    virtual ~WeightInfo() = default;
    WeightInfo(const WeightInfo &) = default;
    WeightInfo &operator=(const WeightInfo &) = default;

    bool operator==(const WeightInfo &o) const
    {
        return smoothFraction == o.smoothFraction && smoothDelta == o.smoothDelta &&
               smoothIterations == o.smoothIterations;
    }
    bool operator!=(const WeightInfo &o) const { return !(*this == o); }

    double smoothFraction = 0.0; // share of the points in each local fit
    double smoothDelta = 0.0;    // skip distance as a share of the x range
    qint32 smoothIterations = 0; // robustness iterations
};
