#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The baseline of the formula benchmarks: c2 = c0*2 + sin(c1) as a plain
// C++ loop over the same inputs.
inline void runPlainFormulaLoop(benchmark::State &state, const std::vector<double> &c0, const std::vector<double> &c1)
{
    std::vector<double> c2(c0.size());
    for (auto _ : state) {
        for (size_t i = 0; i < c2.size(); ++i)
            c2[i] = c0[i] * 2 + std::sin(c1[i]);
        benchmark::DoNotOptimize(c2.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(c2.size()));
}
