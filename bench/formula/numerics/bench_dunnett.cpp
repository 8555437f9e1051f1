/*
 * Times PDunnett and QDunnett through one shared body over the same grid of cases, so the two can
 * be compared case by case.
 */
#include "formula/numerics/Dunnett.h"

#include "support/BenchDefaults.h"

#include <benchmark/benchmark.h>

// Arguments: number of groups, degrees of freedom (0 = infinite), two-sided flag.
static void DunnettArguments(benchmark::internal::Benchmark *b)
{
    // Each group count gets three two-sided cases and one one-sided case at 20 degrees of freedom:
    // 3 x 4 = 12 cases a routine.
    for (int groups : {2, 10, 50}) {
        for (int df : {0, 20, 1000})
            b->Args({groups, df, 1});
        b->Args({groups, 20, 0});
    }
}

using DunnettRoutine = double (*)(double, double, double, int, double, int *);

// x is the bound for PDunnett and the probability for QDunnett.
static void BM_Dunnett(benchmark::State &state, DunnettRoutine routine, double x)
{
    const double groups = double(state.range(0));
    const double df = double(state.range(1));
    const int twoSided = int(state.range(2));
    int err = 0;
    // The arguments are the same in each pass, so err is looked at once, after the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(routine(x, groups, df, twoSided, 0, &err));
    if (err != 0)
        state.SkipWithError("the routine reported an error");
}
BENCHMARK_CAPTURE(BM_Dunnett, PDunnett, &PDunnett, 2.5)->Apply(DunnettArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Dunnett, QDunnett, &QDunnett, 0.95)->Apply(DunnettArguments)->Unit(benchmark::kMicrosecond);
MP_PLAIN_BENCH_MAIN()
