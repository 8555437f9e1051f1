// Array helpers on a million-row column: the data-file readers and writers
// move every column through them.

#include "core/StreamHelpers.h"

#include "support/BenchDefaults.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int Rows = 1000000;

void BM_WriteDoubleArray(benchmark::State &state)
{
    const std::vector<double> values(Rows, 1.25);
    QByteArray bytes;
    bytes.reserve(Rows * 8);
    for (auto _ : state) {
        bytes.clear();
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeDoubleArray(out, values.data(), Rows);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * Rows * 8);
}

// One column of Rows values of width bytes each, read by the helper.
template <typename Value, int width, void (*read)(QDataStream &, Value *, int)>
void BM_ReadArray(benchmark::State &state)
{
    const QByteArray bytes(Rows * width, '\x3f');
    std::vector<Value> values(Rows);
    for (auto _ : state) {
        QDataStream in(bytes);
        read(in, values.data(), Rows);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(state.iterations() * Rows * width);
}

// The same values through the stream's own operator, one call per value.
void readDoublesOneByOne(QDataStream &in, double *values, int count)
{
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int i = 0; i < count; ++i)
        in >> values[i];
}

} // namespace

BENCHMARK(BM_WriteDoubleArray)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadArray, double, 8, readDoubleArray)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadArray, double, 4, readDoubleArrayAsFloat)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadArray, unsigned short, 2, readUInt16Array)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadArray, double, 8, readDoublesOneByOne)->Unit(benchmark::kMillisecond);
MP_PLAIN_BENCH_MAIN()
