#pragma once

#include "app/MPApplication.h"
#include "support/BenchDefaults.h"

#include <benchmark/benchmark.h>

// A benchmark program's main: the program's own application, initialised
// without splash, windows, timers or start-up files, around the benchmarks.
#define MP_BENCH_MAIN()                                                                                       \
    int main(int argc, char **argv)                                                                           \
    {                                                                                                         \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                              \
        MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);                                  \
        InitializeWithDefaults(argc, argv);                                                                   \
        benchmark::RunSpecifiedBenchmarks();                                                                  \
        benchmark::Shutdown();                                                                                \
        return 0;                                                                                             \
    }
