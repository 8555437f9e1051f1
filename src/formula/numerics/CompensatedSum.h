#pragma once

#include <cmath>

// A running sum that carries the rounding error of every addition
// (Neumaier's form of Kahan summation): long sums of terms of one size keep
// the digits that plain addition drops, whatever the order of the terms.
struct CompensatedSum {
    double sum = 0.0;
    double carry = 0.0;

    void add(double x)
    {
        const double t = sum + x;
        carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
        sum = t;
    }
    double value() const { return sum + carry; }
};
