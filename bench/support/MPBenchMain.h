#pragma once

#include "shell/MPApplication.h"
#include "support/BenchDefaults.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// What a benchmark makes once and keeps for the whole run (windows, plots,
// fonts): released by the program's main while the application still
// stands, since widgets and fonts must not outlive it.
inline std::vector<std::shared_ptr<void>> &benchKeptObjects()
{
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

template <typename T>
T &keepForRun(std::unique_ptr<T> object)
{
    T &held = *object;
    benchKeptObjects().push_back(std::shared_ptr<T>(std::move(object)));
    return held;
}

inline void releaseKeptObjects()
{
    auto &kept = benchKeptObjects();
    while (!kept.empty())
        kept.pop_back();
}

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
        releaseKeptObjects();                                                                                 \
        return 0;                                                                                             \
    }
