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

// The same formula with the work the program's run does beside the values,
// plainly: each row's inputs tested as filled and not masked, the old value
// and fill word of the written cell kept for undo in arrays the run makes
// (fresh pages, as the program's undo record; freed with the timer paused,
// as the program's record goes with its undo step), and the new fill word.
inline void runPlainFormulaLoopWithUndoRecord(benchmark::State &state, const std::vector<double> &c0,
                                              const std::vector<double> &c1)
{
    const size_t rows = c0.size();
    const std::vector<short> fill0(rows, 1), fill1(rows, 1);
    std::vector<double> c2(rows);
    std::vector<short> fill2(rows);
    std::vector<double> oldValues;
    std::vector<short> oldFill;
    for (auto _ : state) {
        oldValues.reserve(rows);
        oldFill.reserve(rows);
        for (size_t i = 0; i < rows; ++i) {
            if ((fill0[i] & 3) != 1 || (fill1[i] & 3) != 1)
                continue;
            oldFill.push_back(fill2[i]);
            oldValues.push_back(c2[i]);
            fill2[i] = short((fill2[i] & ~3) | 1);
            c2[i] = c0[i] * 2 + std::sin(c1[i]);
        }
        benchmark::DoNotOptimize(c2.data());
        benchmark::DoNotOptimize(oldValues.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::vector<double>().swap(oldValues);
        std::vector<short>().swap(oldFill);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rows));
}
