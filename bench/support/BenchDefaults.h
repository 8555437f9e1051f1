#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <vector>

// Pages first touched so far by the process: each costs a trap into the
// kernel, which on a virtual machine is most of what a fresh array costs.
inline long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What a pass freed goes back to the system, to be called with the timer
// paused, so that each pass of a benchmark and of its reference alike is
// given fresh pages as a first pass is, whatever the allocator would have
// kept.
inline void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Every figure is the median of five repetitions, and each repetition runs
// for at least a second, so that a slow first iteration (first touch of fresh
// pages, cold caches) is measured and thrown away instead of ending the
// measurement by itself. Flags on the command line come after these and win,
// e.g. --benchmark_repetitions=1 for a quick look.
inline void InitializeWithDefaults(int argc, char **argv)
{
    static char minTime[] = "--benchmark_min_time=1";
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char *> args{argv[0], minTime, repetitions, aggregatesOnly};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    benchmark::ReportUnrecognizedArguments(count, args.data());
}

// The main of a benchmark program that needs no application object.
#define MP_PLAIN_BENCH_MAIN()                                                                                 \
    int main(int argc, char **argv)                                                                           \
    {                                                                                                         \
        InitializeWithDefaults(argc, argv);                                                                   \
        benchmark::RunSpecifiedBenchmarks();                                                                  \
        benchmark::Shutdown();                                                                                \
        return 0;                                                                                             \
    }
